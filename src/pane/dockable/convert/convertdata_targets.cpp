// The target half of ConvertData: the cut's cels (latest take only) with
// their check marks, the usable paint files of the checked cels, the output
// cel names and the output plan built from them.
#include "pane/dockable/convert/convertdata.h"

#include "pane/toolbar/clamp_setting.h"

#include "common/cut/cut_path.h"
#include "common/error/message_box.h"
#include "common/file/file.h"
#include "common/property/convert_panel.h"
#include "common/property/main.h"
#include "common/strings/text.h"

#include <sys/stat.h>

namespace Kestrova {

namespace {

constexpr unsigned idUsedAsInput = 6389;
constexpr unsigned idUsedAsOutput = 6390;
constexpr unsigned idNotACelName = 7746;

// Case is ignored, so Ab and AB count as the same folder, as they would on a file system that
// folds case.
bool sameName(const fos::wpath_class& a, const fos::wpath_class& b) { return a.upper_compare(b) == 0; }

// A name that is one folder name as every system takes it.
bool isValidFolderName(const QString& name)
{
    // A name that File would have to alter is refused instead of being corrected silently. Device
    // names are asked about separately, and an empty name is never valid.
    return !name.isEmpty() && File::toValidFileName(name) == name && !File::chkDeviceName(name);
}

// Only the ASCII digits 0 to 9 count. For the stem A_0012 the result is 2, and for a stem without
// digits it is -1.
qsizetype firstDigit(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] >= u'0' && text[i] <= u'9')
            return i;
    return -1;
}

// CutPath's line and cel paths of the images of one folder differ only in
// their stems: asked of CutPath once per folder, then put together by stem
// (the plan walks its files folder by folder).
class KindPaths {
public:
    // Only the folder of image decides whether CutPath is asked again. For a second image of the
    // same folder, the remembered directory and extension are joined with the new stem.
    void paths(const fos::wpath_class& image, const QString& stem, fos::wpath_class& line, fos::wpath_class& cel)
    {
        const fos::wpath_class folder = image.parent_path();
        // The test for an empty folder matters on the first call: folder_ starts empty, so a path
        // without a folder would otherwise match it and get the unset results.
        if (folder.empty() || folder != folder_) {
            folder_ = folder;
            line_ = CutPath::toLinePath(image);
            cel_ = CutPath::toCellPath(image);
            lineDir_ = line_.parent_path();
            celDir_ = cel_.parent_path();
            lineExt_ = line_.extension().str();
            celExt_ = cel_.extension().str();
        }
        // An empty answer from CutPath stays empty for the whole folder. Joined with the stem, it
        // would turn into a relative path that looks real.
        line = line_.empty() ? fos::wpath_class() : lineDir_ / fos::wpath_class(stem + lineExt_);
        cel = cel_.empty() ? fos::wpath_class() : celDir_ / fos::wpath_class(stem + celExt_);
    }

private:
    fos::wpath_class folder_, line_, cel_, lineDir_, celDir_;
    QString lineExt_, celExt_;
};

} // namespace

bool ConvertData::IsUsableFile(const fos::wpath_class& file)
{
    // One stat answers both (read-only: no owner write bit, as File has it).
    struct stat st {};
    return !file.empty() && ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) != 0;
}

void ConvertData::SetTargetMode(int mode)
{
    if (mode == targetMode)
        return;
    // The member takes the clamped value before the setting is written, so an out-of-range mode
    // reaches neither of them.
    targetMode = ClampedToLimits(mode, section->targetMode.minimum(), section->targetMode.maximum());
    section->targetMode.set(targetMode);
    ClampSettingValue(section->targetMode);
    UpdateModified();
    // The cels come first, because RefreshFiles walks the checked cels to find their files.
    RefreshCels();
    RefreshFiles();
}

// Tells whether there was anything to drop, which RefreshCels passes on as its own changed result.
bool ConvertData::emptyTargets()
{
    if (cels.empty() && outputNames.empty() && files.empty())
        return false;
    cels.clear();
    outputNames.clear();
    files.clear();
    jobs.clear();
    hasLineImages = false;
    return true;
}

// Brings the cels in line with the paint folders on disk. A cel that is still there keeps its
// mark, a vanished one takes its files and output name with it, and a new one starts unchecked.
// True means the target data changed.
bool ConvertData::RefreshCels()
{
    if (targetMode < 2 || !cut || !cut->isValid())
        return emptyTargets();
    CutPath::NameSet lineSubs;
    if (cut->enumLineSubDir(lineSubs))
        for (const fos::wpath_class& s : lineSubs)
            if (cut->hasLineFile(s)) {
                hasLineImages = true;
                break;
            }
    CutPath::NameSet subs;
    if (!cut->enumPaintSubDir(subs))
        return emptyTargets();

    // Latest take: the greatest take extension; folders without one stay.
    const fos::wpath_string latest = CutPath::curExtension(subs);
    std::erase_if(subs, [&](const fos::wpath_class& s) {
        const fos::wpath_string ext = CutPath::takeExtension(s);
        return !ext.empty() && ext.upper_compare(latest) != 0;
    });

    bool changed = false;
    bool checksChanged = false;
    // The names are collected first, because erasing from cels inside a loop over cels would
    // invalidate the loop's iterator.
    std::vector<fos::wpath_class> vanished;
    for (const auto& [cel, checked] : cels)
        if (!subs.count(cel))
            vanished.push_back(cel);
    // The checks below refresh the files once, at the end.
    for (const fos::wpath_class& cel : vanished) {
        // The call stands left of the || so that it runs even when checksChanged is already true.
        // It must also come before the erase: checkCel does nothing for a cel it can't find, and
        // the files would stay behind.
        checksChanged = checkCel(cel, false) || checksChanged;
        cels.erase(cel);
        outputNames.erase(cel);
        changed = true;
    }
    // emplace leaves an existing entry alone, so a known cel keeps its check mark.
    for (const fos::wpath_class& s : subs)
        if (cels.emplace(s, false).second)
            changed = true;
    if (targetMode == 2) {
        // Collected first here too, since checkCel takes a cel without usable paint files out of
        // the map.
        std::vector<fos::wpath_class> unchecked;
        for (const auto& [cel, checked] : cels)
            if (!checked)
                unchecked.push_back(cel);
        for (const fos::wpath_class& cel : unchecked)
            if (checkCel(cel, true))
                changed = checksChanged = true;
    }
    if (checksChanged)
        RefreshFiles();
    // An output name can clash with a cel that has just been checked, so the names are tested
    // again after the marks have settled.
    if (changed)
        PruneOutputNames();
    return changed;
}

// True means that something changed, not that the cel is now checked: a cel without usable files
// is removed by the attempt to check it.
bool ConvertData::SetCelChecked(const fos::wpath_class& cel, bool check)
{
    if (!checkCel(cel, check))
        return false;
    RefreshFiles();
    return true;
}

// Changes the mark, the cel's files and, if need be, its output name, but doesn't call
// RefreshFiles. That is left to the callers, so that RefreshCels can change many cels and refresh
// once.
bool ConvertData::checkCel(const fos::wpath_class& cel, bool check)
{
    const auto it = cels.find(cel);
    if (it == cels.end() || it->second == check)
        return false;
    it->second = check;
    if (check) {
        CutPath::PathSet paint;
        if (cut)
            cut->enumPaintPath(paint, cel);
        bool any = false;
        for (const fos::wpath_class& f : paint)
            if (IsUsableFile(f)) {
                // A file that is already listed keeps its own mark, because emplace doesn't
                // overwrite.
                files.emplace(f, true);
                any = true;
            }
        // A cel without usable paint files cannot stay checked.
        if (!any) {
            cels.erase(cel);
            outputNames.erase(cel);
        }
    } else {
        // A file belongs to the cel its folder is named after: a file in folder A goes when cel A
        // is unchecked.
        std::erase_if(files, [&](const auto& entry) { return entry.first.parent_path().filename() == cel; });
    }
    return true;
}

bool ConvertData::RefreshFiles()
{
    // Files that have gone or become read-only since they were listed are dropped before new ones
    // are looked for.
    bool changed = 0 != std::erase_if(files, [](const auto& entry) { return !IsUsableFile(entry.first); });
    if (cut && cut->isValid())
        for (const auto& [cel, checked] : cels) {
            if (!checked)
                continue;
            CutPath::PathSet paint;
            cut->enumPaintPath(paint, cel);
            // The lookup comes first and spares a second stat for the files that just passed the
            // test above.
            for (const fos::wpath_class& f : paint)
                if (!files.count(f) && IsUsableFile(f)) {
                    files.emplace(f, true);
                    changed = true;
                }
        }
    // Targets 2 and 3 take every listed file, so marks that were cleared one by one under another
    // target are set again.
    if (targetMode == 2 || targetMode == 3)
        for (auto& [file, checked] : files)
            if (!checked) {
                checked = true;
                changed = true;
            }
    if (changed)
        RebuildJobs();
    return changed;
}

bool ConvertData::SetFileChecked(const fos::wpath_class& file, bool check)
{
    const auto it = files.find(file);
    if (it == files.end() || it->second == check)
        return false;
    it->second = check;
    RebuildJobs();
    return true;
}

bool ConvertData::SetOutputName(const fos::wpath_class& cel, const fos::wpath_class& name)
{
    // Giving a cel the name it already has ends here without a message. Further down, the search
    // for used outputs would find the cel's own entry and report it.
    if (const auto it = outputNames.find(cel); it != outputNames.end() && sameName(it->second, name))
        return false;
    // Typed or pasted, the name becomes a folder beside the input cels.
    const QString text = name.toQString();
    if (!isValidFolderName(text)) {
        ShowMessageBox(to_wstring1(idNotACelName, text), MB_OK | MB_ICONERROR);
        return false;
    }
    // Only checked cels block the name, since these are the ones the run reads. If an unchecked
    // cel of that name is checked later, PruneOutputNames drops the output.
    for (const auto& [c, checked] : cels)
        if (checked && sameName(c, name)) {
            ShowPathAndMessageBox(name.stem().toQString(), idUsedAsInput, MB_OK | MB_ICONERROR);
            return false;
        }
    // Two cels writing into one folder could meet in one file: A0001 and B0001 would both become
    // C0001.
    for (const auto& [c, output] : outputNames)
        if (sameName(output, name)) {
            ShowPathAndMessageBox(name.stem().toQString(), idUsedAsOutput, MB_OK | MB_ICONERROR);
            return false;
        }
    outputNames[cel] = name;
    RebuildJobs();
    return true;
}

bool ConvertData::PruneOutputNames()
{
    if (!outputToOtherCel || targetMode < 2)
        return false;
    std::vector<fos::wpath_class> removed;
    // Every name is judged against the full map and erased only afterwards, so the result doesn't
    // depend on the order. If A and B both go to C, both lose their output.
    for (const auto& [cel, output] : outputNames) {
        const auto c = cels.find(cel);
        bool drop = c == cels.end() || !c->second;
        // An output into a cel that the run also reads (checked after the
        // name was given) would be written while it is converted.
        for (const auto& [input, checked] : cels) {
            if (drop)
                break;
            drop = checked && sameName(input, output);
        }
        for (const auto& [other, otherOutput] : outputNames) {
            if (drop)
                break;
            if (other == cel)
                continue;
            // A cel that is another cel's output can't have an output itself. With A to B and B to
            // C, both go when B is checked: the first because B is read, the second because B is
            // written.
            drop = sameName(otherOutput, output) || sameName(otherOutput, cel);
        }
        if (drop)
            removed.push_back(cel);
    }
    for (const fos::wpath_class& cel : removed)
        outputNames.erase(cel);
    if (removed.empty())
        return false;
    RebuildJobs();
    return true;
}

// Builds the plan anew from the checked files whose cel has an output name. Files that don't fit
// the rules below are left out without a message.
void ConvertData::RebuildJobs()
{
    if (!outputToOtherCel || targetMode < 2)
        return;
    jobs.clear();
    const fos::wpath_class paintTree = cut ? cut->dir() / CutPath::paintDirName() : fos::wpath_class();
    const std::int32_t prefixCase = Property::theProp.mainSection.fileNamePrefixCase.get();
    // Only into a cel folder of this cut's paint tree: each output name is
    // checked once.
    std::map<fos::wpath_class, bool> validOutputs;
    // Input and output have a cache each. The two folders alternate within the loop, so a shared
    // cache would be replaced at every call.
    KindPaths inputKinds, outputKinds;
    for (const auto& [cel, output] : outputNames)
        validOutputs[output] = isValidFolderName(output.toQString());
    for (const auto& [file, checked] : files) {
        if (!checked)
            continue;
        const fos::wpath_class celFolder = file.parent_path();
        const fos::wpath_class celName = celFolder.filename();
        if (celName.empty())
            continue;
        const auto named = outputNames.find(celName);
        if (named == outputNames.end() || named->second.empty())
            continue;
        const fos::wpath_class& output = named->second;
        const fos::wpath_class root = celFolder.parent_path();
        const QString stem = file.stem().toQString();
        if (root.empty() || stem.isEmpty())
            continue;
        // The file must lie exactly one folder below the paint directory, since the output folder
        // is made beside the cel's folder.
        if (paintTree.empty() || root != paintTree || !validOutputs[output])
            continue;
        // The number starts at the first digit, and everything before it gives way to the output
        // name. With output B, A_0012 becomes B0012. A stem without a digit has no number to carry
        // over and is skipped.
        const qsizetype k = firstDigit(stem);
        if (k < 0)
            continue;
        QString name = output.stem().toQString() + stem.mid(k) + file.extension().str();
        // The case setting applies to the whole file name, extension included, while the folder
        // keeps the spelling the user gave it.
        if (prefixCase == 1)
            name = String::lower(name);
        else if (prefixCase == 2)
            name = String::upper(name);
        ConvertJobPaths paths;
        paths.outputPaint = root / output / fos::wpath_class(name);
        inputKinds.paths(file, stem, paths.sourceLine, paths.sourceCel);
        outputKinds.paths(paths.outputPaint, fos::wpath_class(name).stem().toQString(), paths.outputLine,
                          paths.outputCel);
        // files and jobs share their order: each entry goes at the end.
        jobs.emplace_hint(jobs.end(), file, std::move(paths));
    }
}

// Unlike RefreshCels, this forgets the marks and output names, so each cel starts as if seen for
// the first time.
void ConvertData::ResetTargets()
{
    cels.clear();
    outputNames.clear();
    files.clear();
    jobs.clear();
    hasLineImages = false;
    if (RefreshCels())
        RebuildJobs();
}

bool ConvertData::CollectTargetFiles(std::vector<fos::wpath_class>& out) const
{
    out.clear();
    if (!cut || !cut->isValid() || targetMode < 2 || targetMode > 4)
        return false;
    if (targetMode == 4) {
        // Under target 4 the list is the user's own choice. Each file is tested again, as it may
        // have changed on disk since it was listed.
        for (const auto& [file, checked] : files)
            if (checked && IsUsableFile(file))
                out.push_back(file);
        return !out.empty();
    }
    CutPath::PathSet found;
    if (targetMode == 2) {
        CutPath::NameSet subs;
        cut->enumPaintSubDir(subs);
        for (const fos::wpath_class& s : subs)
            cut->enumPaintPath(found, s);
    } else {
        // The folders are read anew, so images added since the last RefreshFiles are included.
        for (const auto& [cel, checked] : cels)
            if (checked)
                cut->enumPaintPath(found, cel);
    }
    for (const fos::wpath_class& f : found)
        if (IsUsableFile(f))
            out.push_back(f);
    return !out.empty();
}

bool ConvertData::HasTargets() const
{
    if (!cut || !cut->isValid())
        return false;
    switch (targetMode) {
    case 2:
        for (const auto& [cel, checked] : cels)
            if (cut->hasPaintFile(cel))
                return true;
        return false;
    case 3:
        for (const auto& [cel, checked] : cels)
            if (checked && cut->hasPaintFile(cel))
                return true;
        return false;
    case 4:
        // The marks alone decide here, without a look at the disk, so CollectTargetFiles can still
        // come back empty.
        for (const auto& [file, checked] : files)
            if (checked)
                return true;
        return false;
    default: return false;
    }
}

// One existing file is enough for true. An empty plan gives false.
bool ConvertData::AnyOutputExists() const
{
    for (const auto& [input, paths] : jobs)
        if ((!paths.outputLine.empty() && fos::exists(paths.outputLine)) ||
            (!paths.outputPaint.empty() && fos::exists(paths.outputPaint)))
            return true;
    return false;
}

// Unchecked cels need no name, so the answer is also true when no cel is checked.
bool ConvertData::AllOutputNamesSet() const
{
    for (const auto& [cel, checked] : cels) {
        if (!checked)
            continue;
        const auto it = outputNames.find(cel);
        if (it == outputNames.end() || it->second.empty())
            return false;
    }
    return true;
}

} // namespace Kestrova
