/*
 * Holds a cut's settings files in memory as sections, keyed by path within each take, and writes
 * them back to disk. Load fills the per-take tables, the queries read them, and add, duplicate,
 * rename and delete update them once their own file step has succeeded. takeOf_ leads from a path
 * to the take whose map holds it, so it has to stay in step with sections_ and namedPaths_. A
 * take's default section lists the folders that no named file claims, which is why loading and
 * deleting both hand folders to it.
 */
#include "dialog/build/build_options.h"

#include "common/cut/replaced_notice.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/file/file.h"
#include "common/product/product.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "dialog/prop/prop_sheet_build.h"

#include "resource_ids.h"
#include <algorithm>

namespace Kestrova {

using Property::BuildSection;

namespace {

constexpr const char* s_source = "src\\dialog\\build\\BuildOptions";

// The callers that answer a bool set it inside the body as the last step, so a body cut short by
// an exception leaves the answer at its initial false.
template <class Body>
bool guarded(int line, Body&& body)
{
    return RunInErrorLadderBox(ErrorSite{s_source, line, QString(), QString()}, std::forward<Body>(body));
}

const QString s_defaultPrefix = QStringLiteral("Build");
const QString s_namedPrefix = QStringLiteral("Build_");

} // namespace

const std::array<QString, BuildOptions::takeCount>& buildFileSuffixes()
{
    // Built on the first call rather than at program start, so it does not depend on the order in
    // which other files' static objects are set up.
    static const std::array<QString, BuildOptions::takeCount> suffixes = [] {
        std::array<QString, BuildOptions::takeCount> s;
        s[0] = QStringLiteral(".ini");
        for (std::size_t t = 1; t < s.size(); ++t)
            s[t] = QStringLiteral(".R%1.ini").arg(t);
        return s;
    }();
    return suffixes;
}

namespace {
// prefix followed by each take's suffix.
std::array<QString, BuildOptions::takeCount> withSuffixes(const QString& prefix)
{
    std::array<QString, BuildOptions::takeCount> names;
    for (std::size_t t = 0; t < names.size(); ++t)
        names[t] = prefix + buildFileSuffixes()[t];
    return names;
}
} // namespace

const std::array<QString, BuildOptions::takeCount>& MakeBuildFileNames()
{
    static const auto names = withSuffixes(s_defaultPrefix);
    return names;
}

const std::array<QString, BuildOptions::takeCount>& MakeBuildFilePatterns()
{
    // Take 0 gives "Build_*.ini" and take 1 "Build_*.R1.ini". The first also matches the files of
    // the later takes, so loadTake checks the suffix length of what it finds.
    static const auto patterns = withSuffixes(s_namedPrefix + u'*');
    return patterns;
}

const QStringList& MakeOldBuildSectionNames()
{
    static const QStringList names{QStringLiteral("Celvane\\1.4\\Build"), QStringLiteral("Celvane/1.5/Build")};
    return names;
}

const QString& buildSectionName()
{
    static const QString name = QStringLiteral("Celvane/1.6/Build");
    return name;
}

QString settingsVersionNotice(std::int32_t lowest, std::int32_t own)
{
    // Versions up to 14999 are those of the old image library; the notice
    // of it is for files older than this program only.
    if (lowest < own && lowest <= 14999)
        return LoadStringToWstr(IDS_SETTINGS_FROM_VERSION_1_5) + LoadStringToWstr(IDS_BUILD_EFFECTS_CHANGED);
    // With own at 16000, a lowest of 14999 has already returned above and 15000 ends here. Equal
    // versions fall through to the empty text, on which ReportSettingsVersions shows no box.
    if (lowest < own)
        return LoadStringToWstr(IDS_SETTINGS_FROM_OLDER_VERSION);
    if (lowest > own)
        return LoadStringToWstr(IDS_SETTINGS_FROM_NEWER_VERSION);
    return QString();
}

// ------------------------------------------------------------ lifetime

BuildOptions::BuildOptions(CutPath& cut) : cut_(&cut) { Load(); }

// cut_ points into this object here, so a member-wise copy would refer to the other object's cut;
// copying has to stay deleted. A folder that setDir refuses leaves all tables empty.
BuildOptions::BuildOptions(const fos::wpath_class& cutFolder) : cut_(&ownCut_)
{
    if (ownCut_.setDir(cutFolder))
        Load();
}

BuildOptions::~BuildOptions() { Clear(); }

// Destroys the sections, so pointers handed out by the queries end here. refused_ is left alone:
// Load clears the tables after setting it and still reads it afterwards.
void BuildOptions::Clear()
{
    for (std::size_t t = 0; t < takeCount; ++t) {
        sections_[t].clear();
        takeFolders_[t].clear();
        defaultPaths_[t].clear();
        namedPaths_[t].clear();
    }
    takeOf_.clear();
    hasLineImages_ = false;
    latestTake_ = 0;
}

std::unique_ptr<BuildSection> BuildOptions::makeSection(const fos::wpath_class& path) const
{
    return std::make_unique<BuildSection>(hasLineImages_, buildSectionName(), MakeOldBuildSectionNames(), path);
}

void BuildOptions::Load(const CutListing* listing)
{
    Clear();
    refused_ = false;
    if (!cut_->isValid())
        return;
    const bool loaded = guarded(__LINE__, [&] {
        try {
            loadFiles(listing);
        } catch (...) {
            // A cut whose folder was moved or replaced refuses the seeded
            // files' writes: said below in the user's words, not as a fault.
            if (!cut_->isReplaced())
                throw;
            refused_ = true;
        }
    });
    // A load that stopped part way would leave some takes filled and others not, so both kinds of
    // failure empty the tables.
    if (!loaded || refused_)
        Clear();
    if (refused_)
        ReplacedNotice::say(cut_->dir());
}

void BuildOptions::loadFiles(const CutListing* listing)
{
    // The flag every section refers to is settled before the first one;
    // without a listing only the line folders are read whole.
    std::array<CutPath::NameSet, takeCount> folders;
    if (listing != nullptr) {
        hasLineImages_ =
            std::ranges::any_of(listing->subFolders(0), [&](const auto& sub) { return listing->has(0, sub); });
        // latestTake_ indexes the per-take arrays without a further check, so it is held within 0
        // to 9: a result of 12 would become 9, and -1 would become 0.
        latestTake_ = std::size_t(
            std::clamp(CutPath::latestTake(listing->lineAndPaintSubFolders(), folders.data(), int(takeCount)), 0,
                       int(takeCount) - 1));
    } else {
        CutPath::NameSet lineFolders;
        cut_->enumLineSubDir(lineFolders);
        hasLineImages_ = std::ranges::any_of(lineFolders, [&](const auto& sub) { return cut_->hasLineFile(sub); });
        latestTake_ = std::size_t(std::clamp(cut_->curRetake(folders.data(), int(takeCount)), 0, int(takeCount) - 1));
    }
    for (std::size_t t = 0; t < takeCount; ++t)
        takeFolders_[t].insert(folders[t].begin(), folders[t].end());

    // Ascending order matters: a missing default file is seeded from a lower take's section, which
    // has to be loaded by then. A take without cel folders gets no section, and its default path
    // stays empty.
    for (std::size_t t = 0; t <= latestTake_; ++t)
        if (!takeFolders_[t].empty())
            loadTake(t);
    // Writes the default files that were seeded.
    Save(false);
}

void BuildOptions::loadTake(std::size_t t)
{
    const fos::wpath_class defaultPath = DefaultPathOf(t);
    defaultPaths_[t] = defaultPath;
    // Registered before any lookup, because FindSectionByName searches take 0 for a path it does
    // not know. The SetTargets call at the end would otherwise miss the default of every later
    // take.
    takeOf_.emplace(defaultPath, t);
    if (!sections_[t].contains(defaultPath)) {
        auto section = makeSection(defaultPath);
        if (fos::is_regular(defaultPath)) {
            section->load();
        } else {
            // Seeded from the nearest lower take's default, else from the
            // program's initial settings for this kind of cut.
            const BuildSection* model = nullptr;
            // The condition tests lower before the decrement, so for t = 3 the body sees 2, 1 and
            // 0, and for t = 0 it never runs. Takes without cel folders have an empty default path
            // and are passed over.
            for (std::size_t lower = t; lower-- > 0 && !model;)
                if (!defaultPaths_[lower].empty())
                    model = FindSectionByName(defaultPaths_[lower]);
            if (!model)
                model = hasLineImages_ ? &Property::theProp.initialBuildLine : &Property::theProp.initialBuildPaint;
            // The model's targets may come along with the copy; SetTargets at the end gives the
            // section this take's own.
            section->copy(*model);
        }
        sections_[t].emplace(defaultPath, std::move(section));
    }

    // Named files: "Build_" + a name without blank or full stop + suffix.
    File::PathSet found;
    File::findFile(found, cut_->dir() / fos::wpath_class(MakeBuildFilePatterns()[t]));
    const qsizetype suffixLength = buildFileSuffixes()[t].size();
    for (const fos::wpath_class& path : found) {
        const QString name = path.filename().toQString();
        const qsizetype dot = name.indexOf(u'.');
        // The first full stop must begin the suffix. For take 0 the suffix has 4 characters:
        // "Build_a.ini" has 11 with the stop at 7, leaving 4, and is kept; "Build_a.R1.ini" leaves
        // 7 and is left to take 1.
        if (name.contains(u' ') || dot < 0 || name.size() - dot != suffixLength)
            continue;
        namedPaths_[t].insert(path);
    }

    // Starts as all cel folders of the take and loses those each named file lists. With A, B and C
    // on disk and a named file listing B, the default is given A and C, whatever its own file
    // said.
    FolderSet unclaimed = takeFolders_[t];
    for (const fos::wpath_class& path : namedPaths_[t]) {
        if (sections_[t].contains(path))
            continue;
        takeOf_.emplace(path, t);
        auto section = makeSection(path);
        section->load();
        for (const fos::wpath_class& folder : section->targets())
            unclaimed.erase(folder);
        sections_[t].emplace(path, std::move(section));
    }
    SetTargets(unclaimed, defaultPath);
}

// An exception from one section's save leaves the loop, so the sections after it are not written.
// The calls in the code below and in loadFiles run inside guarded.
void BuildOptions::Save(bool force)
{
    for (std::size_t t = 0; t < takeCount; ++t)
        for (auto& [path, section] : sections_[t])
            if (force || section->isChanged())
                section->save(force);
}

// ------------------------------------------------------------- queries

std::size_t BuildOptions::TakeOf(const fos::wpath_class& path) const
{
    // Answering 0 for an unknown path does no harm to a lookup, which then finds nothing in take
    // 0's map. Rename and delete cannot rely on the number alone and also ask namedPaths_.
    const auto it = takeOf_.find(path);
    return it == takeOf_.end() ? 0 : it->second;
}

// The section stays owned by the map. The pointer outlives a rename, which moves the owning
// pointer to a new key, but not a delete, Clear or Load.
BuildSection* BuildOptions::FindSectionByName(const fos::wpath_class& path) const
{
    if (path.empty())
        return nullptr;
    const SectionMap& map = sections_[TakeOf(path)];
    const auto it = map.find(path);
    return it == map.end() ? nullptr : it->second.get();
}

fos::wpath_class BuildOptions::GetSectionName(const BuildSection* section) const
{
    for (const SectionMap& map : sections_)
        for (const auto& [path, held] : map)
            if (held.get() == section)
                return path;
    return fos::wpath_class();
}

BuildSection* BuildOptions::SectionFor(const fos::wpath_class& folder) const
{
    if (folder.empty())
        return FindSectionByName(defaultPaths_[0]);
    // The take whose ".R" + n is the folder's extension, in any case.
    std::size_t take = 0;
    const std::string& name = folder.native();
    const std::size_t dot = name.rfind('.');
    // For "A.R2" the stop is at 1 and the length 4, which leaves 3, and the digit gives take 2.
    // Setting bit 0x20 turns 'R' into 'r'. "A.R0" and "A.R12" fail the test and count as take 0.
    if (dot != std::string::npos && dot > 0 && name.size() - dot == 3 && (name[dot + 1] | 0x20) == 'r' &&
        name[dot + 2] >= '1' && name[dot + 2] <= '9')
        take = std::size_t(name[dot + 2] - '0');
    // No sections are loaded above the latest take, so with latestTake_ at 1 a folder "A.R2" is
    // looked up in take 0.
    if (take > latestTake_)
        take = 0;
    // A folder outside a set's first and last name is not in it: most
    // sections are passed over with two comparisons.
    const fos::upper_less less;
    for (const auto& [path, section] : sections_[take]) {
        const FolderSet& targets = section->targets();
        // The empty test has to come first, since an empty set has no first or last element to
        // read. The comparison must order names as the set does, or folders it holds would be
        // skipped.
        if (targets.empty() || less(folder, *targets.begin()) || less(*targets.rbegin(), folder))
            continue;
        if (targets.contains(folder))
            return section.get();
    }
    // Can be null: a take without cel folders has an empty default path, for which
    // FindSectionByName answers null.
    return FindSectionByName(defaultPaths_[take]);
}

BuildOptions::TargetMap BuildOptions::MapTargetsToSections() const
{
    TargetMap map;
    for (const SectionMap& sections : sections_)
        for (const auto& [path, section] : sections)
            for (const fos::wpath_class& folder : section->targets())
                map.emplace(folder, path);
    return map;
}

bool BuildOptions::GetTargets(FolderSet& targets, const fos::wpath_class& path) const
{
    bool found = false;
    guarded(__LINE__, [&] {
        if (const BuildSection* section = FindSectionByName(path)) {
            targets = section->targets();
            found = true;
        }
    });
    return found;
}

bool BuildOptions::SetTargets(const FolderSet& targets, const fos::wpath_class& path)
{
    bool changed = false;
    guarded(__LINE__, [&] {
        if (BuildSection* section = FindSectionByName(path))
            changed = section->setTargets(targets);
    });
    return changed;
}

fos::wpath_class BuildOptions::DefaultPathOf(std::size_t take) const
{
    return cut_->dir() / fos::wpath_class(MakeBuildFileNames().at(take));
}

bool BuildOptions::EditSettings(const fos::wpath_class& path)
{
    bool ok = false;
    guarded(__LINE__, [&] {
        // Nothing is registered above the latest take, so this holds only for that take's files.
        // With latestTake_ at 2, a file of take 1 opens read-only, and OK on it saves nothing and
        // answers false.
        const bool editable = TakeOf(path) >= latestTake_;
        BuildSection* section = FindSectionByName(path);
        if (!section)
            return;
        const QString title = LoadStringToWstr(IDS_BUILD_BASIC_SETTINGS) + QStringLiteral(" - [ ") + path.leaf().str() +
                              QStringLiteral(" ]");
        Property::PropSheetBuild sheet(title, *section, &editable, nullptr);
        if (sheet.DoModal() == IDOK && editable) {
            Save(false);
            ok = true;
        }
    });
    return ok;
}

QString BuildOptions::DisplayName(const fos::wpath_class& path) const
{
    QString name;
    guarded(__LINE__, [&] {
        name = path.filename().toQString();
        if (name.startsWith(s_namedPrefix, Qt::CaseInsensitive))
            name.remove(0, s_namedPrefix.size());
        // For take 1, "Build_x.R1.ini" becomes "x". A default file has no underscore after
        // "Build", so "Build.ini" loses only its suffix and shows as "Build".
        const QString& suffix = buildFileSuffixes().at(TakeOf(path));
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            name.chop(suffix.size());
    });
    return name;
}

bool BuildOptions::HasSelectedSettings() const
{
    const fos::wpath_class& path = defaultPaths_[latestTake_];
    return cut_->isValid() && !path.empty() && sections_[latestTake_].contains(path);
}

// ------------------------------------------------------ file operations

bool BuildOptions::IsValidSettingsName(const QString& name)
{
    // Blank and full stop are barred because loadTake passes over such files: "a.b" would give
    // "Build_a.b.ini", where 6 characters follow from the first stop instead of 4, and the file
    // would be gone from the list after the next Load.
    static const QString forbidden = QStringLiteral(" .:*?\"<>|/\\");
    if (name.isEmpty() || File::chkDeviceName(name))
        return false;
    for (const QChar c : name)
        if (forbidden.contains(c) || c.category() == QChar::Other_Control || File::isInvalidFileNameChar(c))
            return false;
    return File::toValidFileName(name) == name;
}

fos::wpath_class BuildOptions::namedPathFor(const QString& name) const
{
    if (!cut_->isValid() || !IsValidSettingsName(name))
        return fos::wpath_class();
    const QString fileName = s_namedPrefix + name + buildFileSuffixes()[latestTake_];
    const fos::wpath_class path = cut_->dir() / fos::wpath_class(fileName);
    // The limit counts UTF-8 bytes, not characters. "Build_" and ".R1.ini" take 13 of the 255,
    // which leaves 242, or 80 kana of three bytes each. The parent test refuses a name that would
    // lead out of the cut's folder.
    if (fileName.toUtf8().size() > 255 || !(path.parent_path() == cut_->dir()))
        return fos::wpath_class();
    return path;
}

void BuildOptions::registerNamed(std::size_t take, const fos::wpath_class& path, std::unique_ptr<BuildSection> s)
{
    sections_[take].insert_or_assign(path, std::move(s));
    namedPaths_[take].insert(path);
    takeOf_.insert_or_assign(path, take);
}

// Leaves sections_ to the caller, because a rename moves the section out first and a delete still
// needs its targets. path must not refer to the element in namedPaths_, which the first erase
// destroys before the second one reads path.
void BuildOptions::unregisterNamed(std::size_t take, const fos::wpath_class& path)
{
    namedPaths_[take].erase(path);
    takeOf_.erase(path);
}

bool BuildOptions::addNamed(fos::wpath_class& out, const QString& name, const BuildSection* model)
{
    const fos::wpath_class path = namedPathFor(name);
    if (path.empty() || namedPaths_[latestTake_].contains(path))
        return false;
    auto section = makeSection(path);
    if (model) {
        section->copy(*model);
        // The copy takes over settings only. Its folders stay with the model, so that no two files
        // claim the same one.
        section->clearTargets();
    }
    section->setChanged(true);
    // Written before it is registered, so a failed write leaves no trace.
    section->save(true);
    registerNamed(latestTake_, path, std::move(section));
    out = path;
    Save(false);
    return true;
}

bool BuildOptions::AddSettings(fos::wpath_class& path, const QString& name)
{
    bool done = false;
    guarded(__LINE__, [&] { done = addNamed(path, name, nullptr); });
    return done;
}

bool BuildOptions::DuplicateSettings(fos::wpath_class& path, const QString& name, const fos::wpath_class& source)
{
    bool done = false;
    guarded(__LINE__, [&] {
        const BuildSection* model = FindSectionByName(source);
        // An unknown source falls back to the latest take's default. If that is not loaded either,
        // model stays null and the file is written from a newly made section.
        if (!model)
            model = FindSectionByName(defaultPaths_[latestTake_]);
        done = addNamed(path, name, model);
    });
    return done;
}

namespace {

// Moves a settings file to the trash, clearing its read-only flag first; a
// refusal puts the flag back. True when nothing is left at the path. Within
// the cut: a file reached through a linked folder is left as it is.
bool trashSettingsFile(const fos::wpath_class& path, const File::Bound& cut)
{
    // A file that is already gone counts as removed, so an entry whose file has vanished can still
    // be deleted or renamed.
    if (!fos::is_regular(path))
        return true;
    const bool readOnly = File::isReadOnly(path);
    if (readOnly)
        File::setReadOnly(path, false, cut);
    if (File::goTrash(path, cut))
        return true;
    if (readOnly)
        File::setReadOnly(path, true, cut);
    return false;
}

} // namespace

bool BuildOptions::RenameSettings(fos::wpath_class& out, const QString& name, const fos::wpath_class& oldPath)
{
    bool done = false;
    guarded(__LINE__, [&] {
        const std::size_t take = TakeOf(oldPath);
        const fos::wpath_class newPath = namedPathFor(name);
        // The names compare ignoring case, so a change from "a" to "A" finds itself among the
        // named files and is refused.
        if (take < latestTake_ || oldPath.upper_compare(defaultPaths_[take]) == 0 ||
            !namedPaths_[take].contains(oldPath) || newPath.empty() || namedPaths_[latestTake_].contains(newPath))
            return;
        const auto held = sections_[take].find(oldPath);
        if (held == sections_[take].end())
            return;
        BuildSection& section = *held->second;
        // A copy, since erasing the map entry destroys the key. It also has the stored spelling,
        // which may differ in case from oldPath.
        const fos::wpath_class keyPath = held->first;
        const bool wasChanged = section.isChanged();
        // The new file first: a failed write must not cost the old one.
        section.setPath(newPath);
        try {
            section.save(true);
        } catch (...) {
            // The section goes back to its old path and changed state before the exception travels
            // on to guarded, so memory again matches the file that is still there.
            section.setPath(keyPath);
            section.setChanged(wasChanged);
            throw;
        }
        if (!trashSettingsFile(keyPath, cut_->bound())) {
            // The copy this rename wrote, a regular file, never a link.
            File::deleteFile(newPath, cut_->bound());
            section.setPath(keyPath);
            section.setChanged(wasChanged);
            return;
        }
        // Taken out before the erase, which would otherwise destroy the section together with its
        // entry.
        std::unique_ptr<BuildSection> moved = std::move(held->second);
        sections_[take].erase(held);
        unregisterNamed(take, keyPath);
        registerNamed(latestTake_, newPath, std::move(moved));
        out = newPath;
        Save(false);
        done = true;
    });
    return done;
}

bool BuildOptions::DeleteSettings(const fos::wpath_class& path)
{
    bool done = false;
    guarded(__LINE__, [&] {
        const std::size_t take = TakeOf(path);
        if (take < latestTake_ || !namedPaths_[take].contains(path) || path.upper_compare(defaultPaths_[take]) == 0)
            return;
        const auto key = namedPaths_[take].find(path);
        // Copied because unregisterNamed erases the element that key points to.
        const fos::wpath_class keyPath = *key;
        if (!trashSettingsFile(keyPath, cut_->bound()))
            return;
        unregisterNamed(take, keyPath);
        if (const auto held = sections_[take].find(keyPath); held != sections_[take].end()) {
            // The default gets the union: with A and C of its own and B from the deleted file it
            // ends with A, B and C. The entry is erased last, as its targets are read until then.
            FolderSet targets;
            GetTargets(targets, defaultPaths_[take]);
            targets.insert(held->second->targets().begin(), held->second->targets().end());
            SetTargets(targets, defaultPaths_[take]);
            sections_[take].erase(held);
        }
        Save(false);
        done = true;
    });
    return done;
}

// ------------------------------------------------------------- versions

bool BuildOptions::SettingsVersionDiffers() const
{
    for (const SectionMap& map : sections_)
        for (const auto& [path, section] : map)
            if (section->getAppVersion() != key_Celvane_CodeVersionInt)
                return true;
    return false;
}

void BuildOptions::ReportSettingsVersions()
{
    bool any = false;
    std::int32_t lowest = 0;
    for (SectionMap& map : sections_)
        for (auto& [path, section] : map) {
            const std::int32_t v = section->getAppVersion();
            // The first section sets the value outright; compared with the initial 0, no positive
            // version could ever be the lowest. Versions 16000 and 15000 give 15000.
            lowest = any ? std::min(lowest, v) : v;
            any = true;
            // The lowest version is taken before this reset, and the reset makes a second call
            // find nothing to report.
            if (v != key_Celvane_CodeVersionInt)
                section->clearAppVersion();
        }
    if (!any)
        return;
    const QString text = settingsVersionNotice(lowest, key_Celvane_CodeVersionInt);
    if (!text.isEmpty())
        ShowMessageBox(text, 0, 0, 0);
}

} // namespace Kestrova
