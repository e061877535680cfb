/*
 * Holds what the cut pane lists: the image folders of the open cut, their grouping by take, and
 * the images of one kind in one subfolder. OpenCut binds the folder, reads its listing, loads the
 * project settings and refreshes; closeCut saves and then empties that state. In Refresh, Rescan
 * rebuilds folders and groups, ValidateView repairs the stored choice, and the image list and its
 * name index are then brought in line. Copying, moving and deleting first ask or refuse, then work
 * through the hold on the cut's folder, and tell the application once files may have changed.
 * ReplacedNotice keeps a replaced folder from being reported repeatedly within one action.
 */
#include "pane/dockable/cut/cutdata.h"

#include "afx/app/winapp.h"
#include "afx/doc/recent_file_list.h"
#include "afx/file/file.h"
#include "common/cut/replaced_notice.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/error/progress_dlg.h"
#include "common/file/file.h"
#include "common/property/settings_store_ini.h"
#include "common/strings/string_table.h"
#include "dialog/build/build_options.h"
#include "main/celvane_app.h"
#include "pane/dockable/build/build_data.h"
#include "pane/dockable/palette/colordatas.h"
#include "resource_ids.h"

#include <QGuiApplication>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace Kestrova {

namespace {

constexpr const char* source = "src\\pane\\dockable\\cut\\cutdata";
// Keeps the message boxes at a readable height however many files are affected.
constexpr std::size_t listLines = 10;

enum : unsigned {
    idsOtherFiles = 5904,
    idsCancelled = 5905,
    idsOpenViews = 5906,
    idsOpenViewsForMove = 5907,
    idsCheckedCels = 5908,
    idsCheckedCelsForMove = 5909,
    idsFilesInUse = 5910,
    idsConfirmDelete = 5911,
    idsDeleted = 5912,
    idsConfirmMove = 5913,
    idsMoved = 5914,
    idsConfirmCopy = 5915,
    idsCopied = 5916,
    idsNoImages = 6001,
    idsNotCutFolder = 6002,
    idsNothingToDelete = 6003,
    idsDeleteFailed = 6004,
    idsSourceInUse = 6005,
    idsMoveFolderFailed = 6006,
    idsTemporaryNameFailed = 6007,
    idsMoveFailed = 6008,
    idsCopyFolderFailed = 6009,
    idsCopyFailedFiles = 6010,
    idsUnsafePlan = 6011,
    idsLeftBehind = 6012,
    idsLinksLeftOut = 6014,
    idsOtherFolders = 6015,
};
constexpr unsigned styleYesNo = MB_YESNO | MB_ICONQUESTION;
constexpr unsigned styleYesNoCancel = MB_YESNOCANCEL | MB_ICONQUESTION;
constexpr unsigned styleInformation = MB_OK | MB_ICONINFORMATION;
constexpr unsigned styleError = MB_OK | MB_ICONERROR;

// The argument is filled in unless it is a null string, which is the default. An empty but
// non-null string still replaces the placeholder.
int box(unsigned id, unsigned style, const QString& argument = {})
{
    QString text = LoadStringToWstr(id);
    if (!argument.isNull())
        text = text.arg(argument);
    return ShowMessageBox(text, style, boxIconForType);
}

void cancelled() { box(idsCancelled, styleInformation); }

// The first listLines of lines, then the others message with how many of
// total were left out.
template <typename Lines>
QString cappedList(const Lines& lines, std::size_t total, unsigned others)
{
    // With 13 lines and a total of 13, ten are printed and the closing message names the other 3.
    // With ten or fewer and a matching total, no closing message is added.
    QString text;
    std::size_t taken = 0;
    for (const QString& line : lines) {
        if (taken == listLines)
            break;
        text += line;
        ++taken;
    }
    if (total > taken)
        text += LoadStringToWstr(others).arg(total - taken) + u'\n';
    return text;
}

bool isDirectory(const fos::wpath_class& folder) { return fos::is_directory(folder); }

bool isEmptyFolder(const fos::wpath_class& folder)
{
    // The directory test comes first, so a folder that is missing does not count as empty and is
    // not offered for removal.
    return isDirectory(folder) && !File::existsFile(folder / fos::wpath_class("*.*"));
}

void removeEmptyFolders(const CutData::PathSet& folders, const File::Bound& cut)
{
    for (const auto& folder : folders)
        if (isEmptyFolder(folder))
            File::removeFolder(folder, cut);
}

// The folders a failed operation made, taken back from the held cut even
// once its name leads elsewhere; the deepest first.
void takeBackFolders(const CutData::PathSet& made, const File::Bound& cut)
{
    // Relies on the set's order putting a parent before its children, so that walking it backwards
    // reaches the children first.
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        File::takeBackFolder(*it, cut);
}

// One step of the progress window when it exists.
class ProgressScope {
public:
    ProgressScope(const QString& status, int steps)
    {
        // Without a window the steps do nothing, and the file operation runs on as usual.
        created_ = dialog_.Create(theApp.m_pMainWnd ? theApp.m_pMainWnd->widget() : nullptr);
        if (!created_)
            return;
        // The user cannot stop an operation halfway; its questions are asked before this window
        // appears.
        dialog_.SetCancelButton(false);
        dialog_.SetStatus(status, true);
        dialog_.SetRange(0, steps);
        dialog_.StepIt(true);
        dialog_.StepIt(true);
    }
    void step()
    {
        if (created_)
            dialog_.StepIt(true);
    }

private:
    ProgressDlg dialog_{0};
    bool created_ = false;
};

// Whether another program holds the file open (its sharing lock). A file
// that cannot be opened for another reason (no permission, immutable, gone)
// is not in use: its change is tried, and a refusal names the reason the
// system gave. This program's own lock (an image set a pane still shows;
// the documents were closed by the checks before) lets the file go first,
// since the probe cannot tell it from another program's.
bool isInUse(const fos::wpath_class& file)
{
    theApp.ReleaseImageFileHandle(file);
    CFile probe;
    CFileException error;
    // Opened for writing without modeCreate, so the probe leaves the content alone. Only a sharing
    // violation counts as in use; another cause gives false.
    if (!probe.Open(file.toQString(), CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary, &error))
        return error.m_cause == CFileException::sharingViolation;
    probe.Abort();
    return false;
}

CutData::PathSet sourcesOf(const CutData::FileMap& files)
{
    CutData::PathSet sources;
    for (const auto& [from, to] : files)
        sources.insert(from);
    return sources;
}

// A set, so many files in one folder give that folder once.
CutData::PathSet parentsOf(const CutData::PathSet& files)
{
    CutData::PathSet folders;
    for (const auto& file : files)
        folders.insert(file.parent_path());
    return folders;
}

// Asks about the files of set that meet test; with No the files and the
// rest of their cels leave the set. False: stop.
template <class Test, class OnYes>
bool confirmSet(CutData::PathSet& set, unsigned id, bool withCancel, Test&& test, OnYes&& onYes)
{
    // Serves two kinds of question. With Cancel offered, Yes runs onYes on each hit and keeps the
    // set whole, while No takes the hits out. Without Cancel, Yes takes them out and No stops.
    CutData::PathSet hit;
    for (const auto& file : set)
        if (test(file))
            hit.insert(file);
    if (hit.empty())
        return true;
    const int answer = box(id, withCancel ? styleYesNoCancel : styleYesNo, CutData::FileListText(hit));
    const bool dropOnYes = !withCancel; // the in-use check: Yes leaves them out
    if (answer == IDYES && !dropOnYes) {
        for (const auto& file : hit)
            onYes(file);
        return true;
    }
    if ((answer == IDNO && withCancel) || (answer == IDYES && dropOnYes)) {
        // The remaining images with the same title go too, so a drawing is not half processed. If
        // only the line image of a cel is hit and its paint image is in the set, both leave it and
        // other cels stay.
        const CutData::PathSet rest = CutData::SameCelFiles(hit, set);
        for (const auto& file : hit)
            set.erase(file);
        for (const auto& file : rest)
            set.erase(file);
        return true;
    }
    // Reached by Cancel, or by No to the question without Cancel. The set is left as it was, but
    // the caller must give up.
    cancelled();
    return false;
}

// The files of sources that meet test; Yes runs onYes on each, No stops.
template <class Test, class OnYes>
bool confirmSources(const CutData::FileMap& files, unsigned id, Test&& test, OnYes&& onYes)
{
    // A move cannot leave single files out as confirmSet does: either each hit is dealt with or
    // the whole move ends. The second half of each pair, the destination, plays no part here.
    CutData::PathSet hit;
    for (const auto& [from, to] : files)
        if (test(from))
            hit.insert(from);
    if (hit.empty())
        return true;
    if (box(id, styleYesNo, CutData::FileListText(hit)) != IDYES) {
        cancelled();
        return false;
    }
    for (const auto& file : hit)
        onYes(file);
    return true;
}

} // namespace

// Asks the system for the keys held at this moment instead of using the state of the last event
// handled. It is a replaceable function object, so the answer can be supplied from elsewhere.
std::function<bool()> CutData::shiftHeld = [] {
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0;
};

CutData::CutData(ColorDataAccess* paletteAccess, CutPath* path, BuildPanelData* build)
    : palette(paletteAccess), section(&Property::cutPanelSection()), cutPath(path), buildData(build), thumbnail(path)
{
    const int s = iconSizes[0];
    // A sixteenth of the icon size times four, rounded, then halved by integer division. Size 24
    // gives 6.5, cut to 6, so a margin of 3 and a padding of 6; size 20 gives 5.5, cut to 5, so 2
    // and 4.
    const int m = int(4.0f * float(s) / 16.0f + 0.5f) / 2;
    thumbMargin = SIMD::Size(m, m);
    cellPadding = SIMD::Size(2 * m, 2 * m);
}

CutData::~CutData() { ClearImages(); }

// False while a batch job or an external job runs, even with a valid cut.
bool CutData::IsUsable() const
{
    return cutPath != nullptr && cutPath->isValid() && theApp.runningBatchJob == nullptr &&
           theApp.externalJobProcess == 0;
}

void CutData::closePalette()
{
    if (palette == nullptr)
        return;
    palette->Close();
    // An embedded palette of an old archive is read into the access's own
    // list; it leaves with the cut, so the next one starts empty.
    ColorData& own = palette->current();
    own.DeleteGroups();
    own.path.clear();
    // Reset last, so that emptying the list does not leave it marked as changed.
    own.modified = false;
}

void CutData::saveBuildOptions()
{
    if (buildData != nullptr && buildData->options() != nullptr)
        buildData->options()->Save(false);
}

// Kinds 0, 1 and 2 are line, paint and cel images, here and in the three methods below. Another
// kind gives an empty path or false.
fos::wpath_class CutData::kindFolder(int kind, const fos::wpath_class& sub) const
{
    switch (kind) {
    case 0: return cutPath->lineDir(sub);
    case 1: return cutPath->paintDir(sub);
    case 2: return cutPath->cellDir(sub);
    default: return {};
    }
}

bool CutData::enumKindSubDirs(int kind, CutPath::NameSet& subs) const
{
    switch (kind) {
    case 0: return cutPath->enumLineSubDir(subs);
    case 1: return cutPath->enumPaintSubDir(subs);
    case 2: return cutPath->enumCellSubDir(subs);
    default: return false;
    }
}

bool CutData::enumKindPaths(int kind, PathSet& files, const fos::wpath_class& sub) const
{
    switch (kind) {
    case 0: return cutPath->enumLinePath(files, sub);
    case 1: return cutPath->enumPaintPath(files, sub);
    case 2: return cutPath->enumCellPath(files, sub);
    default: return false;
    }
}

bool CutData::hasKindFile(int kind, const fos::wpath_class& sub) const
{
    switch (kind) {
    case 0: return cutPath->hasLineFile(sub);
    case 1: return cutPath->hasPaintFile(sub);
    case 2: return cutPath->hasCellFile(sub);
    default: return false;
    }
}

// Releases the store before the kinds are cleared. The file operations call this before they touch
// a file, and closeCut once the cut is gone.
void CutData::ResetThumbnails()
{
    thumbnail.ReleaseStore();
    for (int kind = 0; kind < Thumbnail::kindCount; ++kind)
        thumbnail.ClearKind(kind);
}

bool CutData::OpenCut(const fos::wpath_class& path)
{
    if (path.empty() || theApp.runningBatchJob != nullptr)
        return false;
    // Each step of the open refused for a folder exchanged on the way says
    // nothing once one has said it.
    const ReplacedNotice action;
    bool result = false;
    RunInErrorLadderBox({source, 520, {}, path.toQString()}, [&] {
        // Works on the cut's own folder, whatever path within or around it was given; a path that
        // leads to no cut ends the open without a box here.
        const fos::wpath_class folder = CutPath::toCutDir(path);
        if (folder.empty() || !File::chkFolder(folder, 0))
            return;
        if (cutPath->isValid()) {
            // The open cut again does nothing, unless its name now leads to
            // another folder: then the cut is opened anew where it leads.
            if (cutPath->dir() == folder && !cutPath->isReplaced()) {
                result = true;
                return;
            }
            // Opened again because its folder was replaced: the user knows.
            closeCut(cutPath->dir() != folder);
        }
        // A cut of the current layout has nothing to upgrade.
        std::vector<fos::wpath_class> upgraded;
        // The first test short-circuits, so the upgrade is tried only on a folder that is not yet
        // a cut root. A failed upgrade ends the open.
        if (!CutPath::isCutRoot(folder) && !theApp.UpgradeOldCut(folder, upgraded))
            return;
        int error = 0;
        if (!cutPath->openDir(folder, &error)) {
            // A name exchanged on the way to its hold: said, nothing opened.
            // The document's hold offered again (each time its view is
            // shown) stays refused; that is said once.
            const File::Bound* offered = CutPath::offeredHold();
            const bool saidBefore = offered != nullptr && offered->holdsSame(refusedHold_);
            // Replaced only after saidBefore was read, otherwise each refusal would look like a
            // repeated one. Without an offered hold the memory is emptied.
            refusedHold_ = offered != nullptr ? *offered : File::Bound::none();
            if (error != ESTALE)
                ShowMessageBox(LoadStringToWstr(idsNotCutFolder).arg(folder.toQString()), MB_OK, 0);
            else if (!saidBefore)
                ReplacedNotice::say(folder);
            return;
        }
        // One reading of the cel folders serves the build settings and the
        // first refresh.
        folders_.read(*cutPath);
        if (buildData != nullptr)
            buildData->Reload(fos::wpath_class(), &folders_);
        // Without a project file of either form there are no stored settings, so the image tab is
        // switched on to give the user something to see.
        if (!LoadProject())
            section->imageTabShown.set(true);
        // The linked folders are named once, after the refresh, in the box
        // that refuses an empty cut when it comes.
        linksNamed_.clear();
        // The first flag keeps Rescan from showing its box about linked folders, the second from
        // reading the folders again. Both are lifted right after this one refresh.
        opening_ = true;
        listedForOpen_ = true;
        Refresh(false);
        listedForOpen_ = false;
        opening_ = false;
        // The name and the linked folders go into the text before Close empties the cut. The open
        // then reports false.
        if (subFolders.empty()) {
            QString text = LoadStringToWstr(idsNoImages).arg(folder.toQString());
            if (!linksLeftOut.empty())
                text += QStringLiteral("\n\n") + LinksLeftOutText(linksLeftOut);
            ShowMessageBox(text, MB_OK, 0);
            Close();
            return;
        }
        nameLinksLeftOut();
        // Older takes of line and paint images become read-only, each
        // drawing's pair whole.
        CutPath::NameSet older;
        if (hasLineFiles)
            older.insert(folders_.subFolders(0).begin(), folders_.subFolders(0).end());
        if (hasPaintFiles)
            older.insert(folders_.subFolders(1).begin(), folders_.subFolders(1).end());
        const QString take = CutPath::curExtension(older).str();
        if (!older.empty() && !take.isEmpty()) {
            PathSet left;
            for (const auto& sub : older) {
                // Folders of the current take stay writable. With takes A and B and B as the
                // current one, only the images in A's folders are marked.
                if (CutPath::takeExtension(sub).str().compare(take, Qt::CaseInsensitive) == 0)
                    continue;
                // A set of names from both kinds, so a drawing with a line and a paint image is
                // handled once, as a pair.
                CutPath::NameSet names;
                if (hasLineFiles)
                    names.insert(folders_.names(0, sub).begin(), folders_.names(0, sub).end());
                if (hasPaintFiles)
                    names.insert(folders_.names(1, sub).begin(), folders_.names(1, sub).end());
                for (const auto& name : names)
                    cutPath->setReadOnly(sub, name, true, &left);
            }
            // Images that could not be marked are gathered over the whole loop and shown in one
            // box; they do not make the open fail.
            nameMarksLeft(left);
        }
        // Reached only after a successful open, so refused or empty cuts do not enter the recent
        // list.
        if (theApp.recentCutFolders != nullptr)
            theApp.recentCutFolders->Add(folder.toQString());
        cutPath->removeOldProjectFiles();
        result = true;
    });
    return result;
}

void CutData::Close() { closeCut(true); }

void CutData::closeCut(bool tellReplaced)
{
    // A cut whose folder was moved or replaced keeps its settings and
    // project file unwritten (each would be refused): said once.
    if (cutPath->isReplaced()) {
        if (tellReplaced)
            tellIfReplaced();
    } else {
        // Saving has to come before Clear, which empties the section that SaveProject writes, and
        // before the path is cleared, since that names the project file.
        saveBuildOptions();
        SaveProject();
    }
    Clear();
    closePalette();
    cutPath->clear();
    if (buildData != nullptr)
        buildData->Reset();
    ResetThumbnails();
}

void CutData::Clear()
{
    // The number moves on with Clear, SelectGroup and Refresh, even when a refresh finds nothing
    // new, so it says that the list may have changed, not that it did.
    ++listing_;
    RunInErrorLadderBox({source, 107, {}, {}}, [&] {
        hasLineFiles = hasPaintFiles = hasCelFiles = false;
        currentFolder.clear();
        subFolders.clear();
        folders_.clear();
        takeGroups.clear();
        fileCounts.clear();
        ClearImages();
        section->clear();
    });
}

void CutData::ClearImages()
{
    if (IsEmpty())
        return;
    // The list and the index are emptied together, because the index holds positions in the list.
    images.clear();
    imageIndex.clear();
}

fos::wpath_class CutData::GroupKeyOf(const fos::wpath_class& subFolder) const
{
    // An empty subfolder stands for the group now selected. Otherwise the key is a star and the
    // take in capitals: take b gives *B, and a folder without a take gives a bare star. That keeps
    // it apart from the empty key, which stands for all folders.
    if (subFolder.empty())
        return section->currentGroup.get();
    return fos::wpath_class(QStringLiteral("*") + CutPath::takeExtension(subFolder).str().toUpper());
}

void CutData::Rescan()
{
    RunInErrorLadderBox({source, 283, {}, {}}, [&] {
        // Emptied before the validity test, so that a closed cut also ends with no folders.
        subFolders.clear();
        linksLeftOut.clear();
        if (!cutPath->isValid())
            return;
        if (CutDataTestHooks::listed)
            CutDataTestHooks::listed();
        // The open reads the folders before the build settings load.
        if (!listedForOpen_)
            folders_.read(*cutPath);
        linksLeftOut = folders_.linkedFolders();
        for (int k = 0; k < CutListing::kindCount; ++k)
            subFolders.insert(folders_.subFolders(k).begin(), folders_.subFolders(k).end());
        latestTake.clear();
        hasLineFiles = hasPaintFiles = hasCelFiles = false;
        takeGroups.clear();
        fileCounts.clear();
        if (!opening_)
            nameLinksLeftOut();
        if (subFolders.empty())
            return;
        // Only images of the kind on show are counted, so the numbers of groups and folders change
        // with the kind.
        const int kind = section->imageKind.get();
        std::int32_t total = 0;
        for (const auto& sub : subFolders) {
            const QString ext = CutPath::takeExtension(sub).str();
            // The highest take in text order wins, ignoring case. Folders with no take, a and B
            // give B, and folders without a take never set it.
            if (!ext.isEmpty() && ext.compare(latestTake, Qt::CaseInsensitive) > 0)
                latestTake = ext.toUpper();
            if (!hasLineFiles && folders_.has(0, sub))
                hasLineFiles = true;
            if (!hasPaintFiles && folders_.has(1, sub))
                hasPaintFiles = true;
            const std::int32_t n = folders_.count(kind, sub);
            fileCounts[sub] = n;
            TakeGroup& group = takeGroups[GroupKeyOf(sub)];
            group.count += n;
            group.dirs.insert(sub);
            total += n;
        }
        section->cutHasLineFiles.set(hasLineFiles);
        // The empty key is the group of all folders. With 3 images under the bare star and 5 under
        // *B its count is 8.
        TakeGroup& all = takeGroups[fos::wpath_class()];
        all.count = total;
        all.dirs = subFolders;
        // A stored group that the cut does not have falls back to all folders.
        if (takeGroups.count(section->currentGroup.get()) == 0)
            section->currentGroup.set({});
        // A second pass, since the latest take is known only after the first. Cel images that
        // exist just in older takes leave the flag false, which also blocks DeleteAllCelImages.
        for (const auto& sub : subFolders) {
            if (CutPath::takeExtension(sub).str().compare(latestTake, Qt::CaseInsensitive) == 0 &&
                folders_.has(2, sub)) {
                hasCelFiles = true;
                break;
            }
        }
    });
}

void CutData::ValidateView()
{
    RunInErrorLadderBox({source, 310, {}, {}}, [&] {
        // A valid cut without line images starts at paint, so kind 0 is moved to 1. A kind above 2
        // goes to the lowest allowed as well.
        const int lowest = cutPath->isValid() && !hasLineFiles ? 1 : 0;
        const int kind = section->imageKind.get();
        if (kind < lowest || kind > 2)
            section->imageKind.set(lowest);
        const fos::wpath_class current = section->currentSubFolder.get();
        // A folder that still exists is kept. With no folders at all the stored name stays
        // untouched.
        if (HasSubFolder(current) || subFolders.empty())
            return;
        if (current.empty()) {
            section->currentSubFolder.set(*subFolders.begin());
            return;
        }
        // The next in order, or the last before it.
        const auto after = std::find_if(subFolders.begin(), subFolders.end(),
                                        [&](const fos::wpath_class& s) { return s.upper_compare(current) > 0; });
        // With folders A, C and D and a stored B, the choice moves to C. A stored E has nothing
        // after it and goes back to D through the loop below.
        if (after != subFolders.end()) {
            section->currentSubFolder.set(*after);
            return;
        }
        fos::wpath_class before;
        for (const auto& s : subFolders)
            if (s.upper_compare(current) < 0)
                before = s;
        // Nothing lies before the name only if upper_compare finds it equal to each folder
        // although HasSubFolder did not accept it; the last folder is then taken.
        section->currentSubFolder.set(before.empty() ? *subFolders.rbegin() : before);
    });
}

bool CutData::SelectGroup(const fos::wpath_class& key)
{
    ++listing_;
    bool changed = false;
    RunInErrorLadderBox({source, 148, {}, {}}, [&] {
        if (key == section->currentGroup.get())
            return;
        section->currentGroup.set(key);
        const auto group = takeGroups.find(key);
        // The shown folder stays when it already belongs to the chosen group. A group without
        // folders changes only the key.
        if (!(GroupKeyOf(section->currentSubFolder.get()) == key) && group != takeGroups.end() &&
            !group->second.dirs.empty()) {
            // The first folder is the fallback; the loop prefers the first one holding images of
            // the shown kind. With counts 0 and 4 the second folder is chosen.
            fos::wpath_class chosen = *group->second.dirs.begin();
            for (const auto& dir : group->second.dirs) {
                const auto count = fileCounts.find(dir);
                if (count != fileCounts.end() && count->second > 0) {
                    chosen = dir;
                    break;
                }
            }
            section->currentSubFolder.set(chosen);
        }
        Refresh(false);
        changed = true;
    });
    return changed;
}

bool CutData::DropStaleGroup()
{
    const fos::wpath_class key = section->currentGroup.get();
    const auto group = takeGroups.find(key);
    // A group is stale when it is unknown or does not contain the shown folder. The empty key
    // covers all folders and never is. The result tells whether the group was reset.
    if (key.empty() || (group != takeGroups.end() && group->second.dirs.count(section->currentSubFolder.get()) > 0))
        return false;
    section->currentGroup.set({});
    return true;
}

void CutData::StartThumbnails() { thumbnail.UpdateCache(section->imageKind.get(), section->currentSubFolder.get()); }

namespace {
// The state the list was last built for: one cut pane per process.
struct LastRefresh {
    fos::wpath_class cutFolder;
    // Matches no real kind, so the first refresh cannot take the shortcut.
    int kind = -1;
    fos::wpath_class subFolder;
    std::int64_t writeTime = 0;
};
LastRefresh& lastRefresh()
{
    // Lives as long as the process, and Clear does not reset it. Refresh therefore also checks
    // that folders are listed before it trusts these values.
    static LastRefresh last;
    return last;
}
} // namespace

// Brings the list in line with the disk, keeping entries that are still valid; new images are
// appended, so positions need not follow the order of names. Without force it returns early if
// cut, kind, folder and write time are unchanged, and then true means only that a stale group was
// dropped.
bool CutData::Refresh(bool force)
{
    ++listing_;
    bool result = false;
    RunInErrorLadderBox({source, 407, {}, {}}, [&] {
        LastRefresh& last = lastRefresh();
        const int kind = section->imageKind.get();
        const fos::wpath_class sub = section->currentSubFolder.get();
        if (!force && !subFolders.empty() && !currentFolder.empty() && !sub.empty() &&
            last.cutFolder == cutPath->dir() && kind == last.kind && last.subFolder == sub &&
            FileTime(currentFolder) == last.writeTime) {
            result = DropStaleGroup();
            return;
        }
        Rescan();
        ValidateView();
        // Read again, because ValidateView may have changed both the kind and the subfolder.
        const int shownKind = section->imageKind.get();
        const fos::wpath_class shownSub = section->currentSubFolder.get();
        currentFolder = folders_.folder(shownKind, shownSub);
        PathSet files;
        for (const auto& name : folders_.names(shownKind, shownSub))
            files.emplace_hint(files.end(), currentFolder / name);
        // Entries from another cut, kind or folder are dropped as a whole. The comparison needs
        // the old values, so it stands before they are overwritten.
        if (!images.empty() &&
            (!(last.cutFolder == cutPath->dir()) || shownKind != last.kind || !(last.subFolder == shownSub)))
            ClearImages();
        last.cutFolder = cutPath->dir();
        last.kind = shownKind;
        last.subFolder = shownSub;
        last.writeTime = FileTime(currentFolder);
        // An empty folder is a valid result: the list is emptied and true returned, without
        // starting any thumbnails.
        if (files.empty()) {
            ClearImages();
            result = true;
            return;
        }
        // Runs backwards, so an erase does not disturb the entries still to be tested. With A, B,
        // C and D listed and B gone, C moves to position 1 and D to 2, and the index is rewritten
        // for both.
        for (std::int32_t i = std::int32_t(images.size()) - 1; i >= 0; --i) {
            if (files.count(images[std::size_t(i)]->path) > 0)
                continue;
            imageIndex.erase(images[std::size_t(i)]->fileName);
            images.erase(images.begin() + i);
            for (std::size_t j = std::size_t(i); j < images.size(); ++j)
                imageIndex[images[j]->fileName] = std::int32_t(j);
        }
        // Listed as regular files (or links to them) a moment ago.
        for (const auto& file : files)
            if (imageIndex.count(file.filename()) == 0)
                AddImage(file, false);
        // Follows the update of the image list and passes the listing just read, which spares
        // another reading.
        thumbnail.UpdateCache(shownKind, shownSub, &folders_);
        if (takeGroups.count(section->currentGroup.get()) == 0)
            section->currentGroup.set({});
        DropStaleGroup();
        result = true;
    });
    return result;
}

bool CutData::RefreshKeepingMarks(Marks& marks)
{
    bool changed = false;
    RunInErrorLadderBox({source, 536, {}, {}}, [&] {
        NameMarks names;
        // Positions lose their meaning in a refresh, so the marks travel by file name. A mark on C
        // at position 2 comes back at 1 if B has gone, and marks on images that vanished are
        // dropped.
        const bool named = ToNameMarks(names, marks);
        changed = Refresh(true);
        if (named)
            ToPositionMarks(marks, names);
        else
            marks.clear();
        if (changed)
            saveBuildOptions();
    });
    return changed;
}

void CutData::AddImage(const fos::wpath_class& path, bool check)
{
    // Refresh skips this test, since its names come from a listing just made.
    if (check && !fos::is_regular(path))
        return;
    QString dropped;
    // A failure goes into a text that nobody reads: the image is left out of the list, but no box
    // appears and the refresh goes on.
    RunInErrorLadder(dropped, {"src\\pane\\dockable\\cut\\cutdata.h", 311, {}, path.toQString()}, [&] {
        auto entry = std::make_unique<ImageEntry>();
        entry->path = path;
        entry->fileName = path.filename();
        fos::wpath_string alt;
        entry->title = CutPath::toTitle(path, alt).str();
        entry->altTitle = alt.str();
        // Copied first, because the entry is moved into the list before the index needs its name.
        const fos::wpath_class name = entry->fileName;
        images.push_back(std::move(entry));
        try {
            imageIndex[name] = std::int32_t(images.size() - 1);
        } catch (...) {
            // Takes the entry back when the index cannot grow, so that list and index still agree,
            // then lets the ladder handle the error.
            images.pop_back();
            throw;
        }
    });
}

const CutData::ImageEntry& CutData::GetImage(std::int32_t position) const
{
    // Unlike the methods that skip unknown positions, this one throws, as it has to return a
    // reference.
    if (position < 0 || std::size_t(position) >= images.size())
        throw std::out_of_range("CutData::GetImage");
    return *images[std::size_t(position)];
}

bool CutData::HasImageNamed(const fos::wpath_class& name) const { return imageIndex.count(name) > 0; }

// Throws for a name that is not listed; ask HasImageNamed first.
std::int32_t CutData::PositionOf(const fos::wpath_class& name) const { return imageIndex.at(name); }

bool CutData::ToNameMarks(NameMarks& names, const Marks& marks) const
{
    names.clear();
    // Positions outside the list are ignored. The result is false when no mark could be named.
    for (const auto& [position, mark] : marks)
        if (position >= 0 && std::size_t(position) < images.size())
            names[images[std::size_t(position)]->fileName] = mark;
    return !names.empty();
}

bool CutData::ToPositionMarks(Marks& marks, const NameMarks& names) const
{
    marks.clear();
    for (const auto& [name, mark] : names) {
        const auto found = imageIndex.find(name);
        if (found != imageIndex.end())
            marks[found->second] = mark;
    }
    return !marks.empty();
}

bool CutData::SetImageTabShown(bool shown)
{
    const bool changed = section->imageTabShown.get() != shown;
    section->imageTabShown.set(shown);
    return changed;
}

bool CutData::SetColourTabShown(bool shown)
{
    const bool changed = section->colourTabShown.get() != shown;
    section->colourTabShown.set(shown);
    return changed;
}

bool CutData::SetKindAndSubFolder(int kind, const fos::wpath_class& subFolder)
{
    section->imageKind.set(kind);
    // Both values are set before the single refresh, so no mixture of new kind and old folder is
    // ever listed.
    section->currentSubFolder.set(subFolder);
    return Refresh(false);
}

bool CutData::LoadProject()
{
    bool result = false;
    RunInErrorLadderBox({source, 428, {}, {}}, [&] {
        const fos::wpath_class path = cutPath->projectFile(false);
        // The cut's palette tabs are kept relative to its folder.
        section->palettePanel.setFolder(cutPath->dir());
        // Without a current project file the old form is tried. False means that neither could be
        // read.
        if (path.empty() || !fos::exists(fos::status(path))) {
            const fos::wpath_class old = cutPath->projectFile(true);
            result = !old.empty() && readOldProjectFile(old);
            return;
        }
        Property::SettingsStoreINI store(path, Property::SettingsStoreINI::Read, QString());
        section->load(store);
        result = true;
    });
    return result;
}

bool CutData::SaveProject()
{
    bool result = false;
    if (cutPath->isReplaced()) {
        tellIfReplaced();
        return false;
    }
    RunInErrorLadderBox({source, 444, {}, {}}, [&] {
        const fos::wpath_class path = cutPath->projectFile(false);
        if (path.empty())
            return;
        Property::SettingsStoreINI store(path, Property::SettingsStoreINI::Write, QString(), cutPath->bound());
        section->save(store);
        // Closed inside the ladder and before the result is set, so an error thrown while closing
        // counts as not saved.
        store.close();
        result = true;
    });
    // Checked again after a failure, since the folder may have been replaced between the first
    // test and the write.
    if (!result)
        tellIfReplaced();
    return result;
}

QString CutData::FileListText(const PathSet& files)
{
    QString text;
    RunInErrorLadderBox({source, 642, {}, {}}, [&] {
        // One line per name and tree, ordered by them.
        std::map<QString, QString> lines;
        for (const auto& file : files) {
            // The key is the file name and the folder two levels up. For LINE/a/x.tga it is x.tga
            // with LINE, so x.tga in LINE/b falls on the same line, and the first of them in order
            // is the one shown.
            const QString key = file.filename().toQString() + u'\n' + file.parent_path().parent_path().leaf().str();
            lines.emplace(key, CutPath::toTitle(file).str() + QStringLiteral(" (") + file.toQString() +
                                   QStringLiteral(")\n"));
        }
        std::vector<QString> ordered;
        for (const auto& [key, line] : lines)
            ordered.push_back(line);
        text = cappedList(ordered, files.size(), idsOtherFiles);
    });
    return text;
}

CutData::PathSet CutData::SameCelFiles(const PathSet& excluded, const PathSet& files)
{
    std::set<QString> titles;
    // Files belong together by title, not by folder or type. The excluded files themselves are not
    // returned.
    for (const auto& file : excluded)
        titles.insert(CutPath::toTitle(file).str());
    PathSet same;
    for (const auto& file : files)
        if (excluded.count(file) == 0 && titles.count(CutPath::toTitle(file).str()) > 0)
            same.insert(file);
    return same;
}

bool CutData::ConfirmOpenViews(PathSet& files)
{
    // Yes saves and closes the documents, so the files on disk are current before the operation
    // goes on.
    return confirmSet(
        files, idsOpenViews, true, [](const fos::wpath_class& f) { return theApp.FindOpenDocument(f) != nullptr; },
        [](const fos::wpath_class& f) { theApp.SaveAndCloseDocumentOfFile(f); });
}

bool CutData::ConfirmCheckedCels(PathSet& files)
{
    // Yes lifts the read-only mark within the cut's hold; No spares these images and the rest of
    // their cels.
    return confirmSet(
        files, idsCheckedCels, true, [](const fos::wpath_class& f) { return File::isReadOnly(f); },
        [this](const fos::wpath_class& f) { File::setReadOnly(f, false, cutPath->bound()); });
}

bool CutData::ConfirmFilesInUse(PathSet& files)
{
    return confirmSet(files, idsFilesInUse, false, isInUse, [](const fos::wpath_class&) {});
}

bool CutData::ConfirmOpenViewsForMove(const FileMap& files)
{
    return confirmSources(
        files, idsOpenViewsForMove, [](const fos::wpath_class& f) { return theApp.FindOpenDocument(f) != nullptr; },
        [](const fos::wpath_class& f) { theApp.SaveAndCloseDocumentOfFile(f); });
}

bool CutData::ConfirmCheckedCelsForMove(const FileMap& files)
{
    return confirmSources(
        files, idsCheckedCelsForMove, [](const fos::wpath_class& f) { return File::isReadOnly(f); },
        [this](const fos::wpath_class& f) { File::setReadOnly(f, false, cutPath->bound()); });
}

bool CutData::RefuseFilesInUse(const FileMap& files)
{
    // Offers no choice, unlike ConfirmFilesInUse: one locked source stops the whole move, so a set
    // is not torn apart.
    PathSet used;
    for (const auto& [from, to] : files)
        if (isInUse(from))
            used.insert(from);
    if (used.empty())
        return true;
    box(idsSourceInUse, styleError, FileListText(used));
    return false;
}

bool CutData::RefuseUnsafePlan(const FileMap& files, bool copying)
{
    // Copies and moves never replace: a destination that exists (and, for a
    // move, is no source of the plan) or that two sources share is refused
    // before anything changes.
    PathSet offending;
    std::map<fos::wpath_class, int> targets;
    for (const auto& [from, to] : files) {
        // The second source that aims at the same destination makes the count 2 and the plan is
        // refused.
        if (++targets[to] > 1)
            offending.insert(to);
        // When moving A to B and B to C, B exists but is a source itself and will be vacated, so
        // it is allowed. The same plan as a copy is refused.
        if (fos::exists(fos::status(to)) && (copying || files.count(to) == 0))
            offending.insert(to);
    }
    if (offending.empty())
        return true;
    box(idsUnsafePlan, styleError, FileListText(offending));
    return false;
}

bool CutData::CopyFiles(const FileMap& files)
{
    const ReplacedNotice action;
    bool result = false;
    const bool ran = RunInErrorLadderBox({source, 1193, {}, {}}, [&] {
        WaitCursor wait(true);
        // Comes before the question, so the user is not asked to confirm a copy that cannot run.
        if (!RefuseUnsafePlan(files, true))
            return;
        if (box(idsConfirmCopy, styleYesNo, QString::number(files.size())) != IDYES) {
            cancelled();
            return;
        }
        // The steps are one for each file and four fixed ones around the folder and notification
        // work.
        ProgressScope progress(QStringLiteral("Copying files."), int(files.size()) + 4);
        ResetThumbnails();
        progress.step();
        // Every destination lies in the cut: its folders are made and its
        // files copied within the cut alone, never through a link.
        const File::Bound cut = cutPath->bound();
        PathSet folders;
        for (const auto& [from, to] : files)
            folders.insert(to.parent_path());
        progress.step();
        for (const auto& folder : folders) {
            if (!File::makeFolder(folder, cut)) {
                // Kept at once, because the clean-up below may overwrite errno.
                const int error = errno;
                removeEmptyFolders(folders, cut);
                // If the cut's folder was replaced, the call at the end names that cause, and a
                // second box would only repeat the failure.
                if (error != ESTALE || !cutPath->isReplaced())
                    box(idsCopyFolderFailed, styleError);
                return;
            }
        }
        // One failed copy does not stop the others. Copies that succeeded stay, and the failed
        // sources are listed together at the end.
        PathSet failed;
        for (const auto& [from, to] : files) {
            progress.step();
            if (!File::copyFile(from, to, cut))
                failed.insert(from);
        }
        progress.step();
        theApp.NotifyCutFilesChanged();
        progress.step();
        if (!failed.empty()) {
            box(idsCopyFailedFiles, styleError, FileListText(failed));
            return;
        }
        box(idsCopied, styleInformation);
        result = true;
    });
    // Work cut short may still have changed files, so the panes are told here as well.
    if (!ran)
        theApp.NotifyCutFilesChanged();
    if (!result)
        tellIfReplaced();
    return result;
}

bool CutData::MoveFiles(const FileMap& files)
{
    const ReplacedNotice action;
    bool result = false;
    const bool ran = RunInErrorLadderBox({source, 1114, {}, {}}, [&] {
        WaitCursor wait(true);
        // The order matters: the plan is checked before any document is closed, and documents are
        // closed before the in-use test, which their own locks could otherwise trip.
        if (!RefuseUnsafePlan(files, false) || !ConfirmOpenViewsForMove(files) || !ConfirmCheckedCelsForMove(files) ||
            !RefuseFilesInUse(files))
            return;
        if (box(idsConfirmMove, styleYesNo, QString::number(files.size())) != IDYES) {
            cancelled();
            return;
        }
        ResetThumbnails();
        const int kind = section->imageKind.get();
        // Taken before the move, so that the files that left the shown folder can be recognised
        // afterwards.
        const fos::wpath_class current = kindFolder(kind, section->currentSubFolder.get());
        const PathSet sources = parentsOf(sourcesOf(files));
        // Every destination, and every temporary name beside a source, lies
        // in the cut: made and moved into within the cut alone.
        const File::Bound cut = cutPath->bound();
        PathSet destinations;
        for (const auto& [from, to] : files)
            destinations.insert(to.parent_path());
        // Three files going from one folder to another make 1 + 1 + 2 * 3 + 2 = 10 steps, as each
        // file is moved twice.
        ProgressScope progress(QStringLiteral("Moving files."),
                               int(sources.size() + destinations.size() + 2 * files.size() + 2));
        PathSet made;
        for (const auto& folder : destinations) {
            progress.step();
            // Asked before the folder is made, since only folders made here may be taken back
            // after a failure.
            const bool existed = isDirectory(folder);
            if (!File::makeFolder(folder, cut)) {
                const int error = errno;
                removeEmptyFolders(destinations, cut);
                takeBackFolders(made, cut);
                // A replaced cut folder is said once, as the end says it.
                if (error != ESTALE || !cutPath->isReplaced())
                    box(idsMoveFolderFailed, styleError);
                return;
            }
            if (!existed)
                made.insert(folder);
        }
        // A failure names in theErrDlg and in the box every file that could
        // not go back.
        const auto failWith = [&](unsigned id, PathSet leftBehind) {
            removeEmptyFolders(destinations, cut);
            takeBackFolders(made, cut);
            theApp.NotifyCutFilesChanged();
            if (leftBehind.empty()) {
                box(id, styleError);
                return;
            }
            for (const auto& file : leftBehind)
                theErrDlg.Append(idsLeftBehind, file.toQString());
            ShowMessageBox(LoadStringToWstr(id) + QStringLiteral("\n\n") +
                               LoadStringToWstr(idsLeftBehind).arg(FileListText(leftBehind)),
                           styleError, boxIconForType);
        };
        // Each file first gets a temporary name beside its source, so that chains and swaps work.
        // For A to B and B to A, the files become A$ and B$, and only then B and A; moving
        // directly would meet an occupied name.
        FileMap temporaries; // source -> "$" name
        const auto undoFirstPhase = [&](PathSet& leftBehind) {
            for (const auto& [from, temporary] : temporaries)
                if (!File::moveFile(temporary, from, cut))
                    leftBehind.insert(temporary);
        };
        for (const auto& [from, to] : files) {
            progress.step();
            // A source that is gone or no regular file is passed over, and the second phase skips
            // it because it has no temporary name.
            if (!fos::is_regular(from))
                continue;
            fos::wpath_class temporary(from.toQString() + u'$');
            // If A$ is taken the next try is A$$, and so on until a free name is found.
            while (fos::exists(fos::status(temporary)))
                temporary = fos::wpath_class(temporary.toQString() + u'$');
            if (!File::moveFile(from, temporary, cut)) {
                PathSet leftBehind;
                undoFirstPhase(leftBehind);
                failWith(idsTemporaryNameFailed, leftBehind);
                return;
            }
            // Noted only after the move succeeded, so the undo touches nothing but files that were
            // really renamed.
            temporaries[from] = temporary;
        }
        FileMap placed; // "$" name -> destination
        for (const auto& [from, to] : files) {
            progress.step();
            const auto temporary = temporaries.find(from);
            if (temporary == temporaries.end())
                continue;
            if (!File::moveFile(temporary->second, to, cut)) {
                // Goes back in the reverse order of the phases: placed files return to their
                // temporary names first, then these return to the sources. In a swap, going
                // straight back would run into the other file.
                PathSet leftBehind;
                for (const auto& [name, destination] : placed)
                    if (!File::moveFile(destination, name, cut))
                        leftBehind.insert(destination);
                undoFirstPhase(leftBehind);
                failWith(idsMoveFailed, leftBehind);
                return;
            }
            placed[temporary->second] = to;
        }
        for (const auto& folder : sources) {
            progress.step();
            // Source folders that still hold other files stay.
            if (isEmptyFolder(folder))
                File::removeFolder(folder, cut);
        }
        // The list follows the moved files.
        if (!hasKindFile(kind, section->currentSubFolder.get())) {
            for (const auto& [from, to] : files) {
                if (from.parent_path() == current) {
                    section->currentSubFolder.set(to.parent_path().filename());
                    break;
                }
            }
        }
        progress.step();
        theApp.NotifyCutFilesChanged();
        progress.step();
        box(idsMoved, styleInformation);
        result = true;
    });
    if (!ran)
        theApp.NotifyCutFilesChanged();
    if (!result)
        tellIfReplaced();
    return result;
}

bool CutData::DeleteFiles(const PathSet& files)
{
    // Nothing to delete ends quietly, without a question or a notice.
    if (files.empty())
        return false;
    const ReplacedNotice action;
    bool result = false;
    const bool ran = RunInErrorLadderBox({source, 903, {}, {}}, [&] {
        WaitCursor wait(true);
        PathSet remaining = files;
        // Works on a copy, since each check may take files out. The in-use test is last, when the
        // user's open documents have been closed and read-only marks lifted.
        if (!ConfirmOpenViews(remaining) || !ConfirmCheckedCels(remaining) || !ConfirmFilesInUse(remaining))
            return;
        if (remaining.empty()) {
            box(idsNothingToDelete, styleError);
            return;
        }
        if (box(idsConfirmDelete, styleYesNo, FileListText(remaining)) != IDYES) {
            cancelled();
            return;
        }
        // Read as Yes is pressed: Shift deletes for good.
        const bool forGood = shiftHeld();
        const PathSet folders = parentsOf(remaining);
        ProgressScope progress(QStringLiteral("Deleting files."), int(folders.size()) + 2);
        ResetThumbnails();
        progress.step();
        // Only what lies in the cut goes: a file reached through a linked
        // folder, or outside the cut, is refused and stays.
        const File::Bound cut = cutPath->bound();
        // Each file refused is named with its reason.
        QString refused;
        int stale = 0; // refused because the cut's folder was replaced
        int count = 0;
        // A refused file does not stop the rest, and files already deleted are not brought back.
        // errno holds the reason of the refusal and is read straight after it.
        for (const auto& file : remaining) {
            if (forGood ? File::deleteFile(file, cut) : File::goTrash(file, cut, nullptr))
                continue;
            ++count;
            stale += errno == ESTALE ? 1 : 0;
            refused += file.toQString() + QStringLiteral(": ") + File::errorReason(errno) + u'\n';
        }
        if (!refused.isEmpty()) {
            // Every file refused for the folder replaced: said once, naming
            // the folder, rather than once a file. Otherwise the list says
            // each reason. Either way the refresh's steps and the end say
            // the replacement no more.
            const bool onlyReplaced = stale == count && cutPath->isReplaced();
            if (onlyReplaced)
                tellIfReplaced();
            else if (stale > 0)
                ReplacedNotice::markSaid();
            progress.step();
            theApp.NotifyCutFilesChanged();
            progress.step();
            if (!onlyReplaced)
                ShowMessageBox(LoadStringToWstr(idsDeleteFailed) + QStringLiteral("\n\n") + refused, styleError,
                               boxIconForType);
            return;
        }
        // Reached only when no file was refused; the folders of the deleted files are then removed
        // too.
        for (const auto& folder : folders) {
            progress.step();
            File::removeFolder(folder, cut);
        }
        progress.step();
        theApp.NotifyCutFilesChanged();
        progress.step();
        box(idsDeleted, styleInformation);
        result = true;
    });
    if (!ran)
        theApp.NotifyCutFilesChanged();
    if (!result)
        tellIfReplaced();
    return result;
}

bool CutData::DeleteImages(const std::set<std::int32_t>& positions)
{
    PathSet files;
    const bool ran = RunInErrorLadderBox({source, 927, {}, {}}, [&] {
        // Positions become paths before anything is deleted, because the list may be rebuilt on
        // the way. Positions outside the list are skipped.
        for (std::int32_t position : positions)
            if (position >= 0 && std::size_t(position) < images.size())
                files.insert(images[std::size_t(position)]->path);
    });
    if (!ran) {
        theApp.NotifyCutFilesChanged();
        return false;
    }
    return DeleteFiles(files);
}

bool CutData::DeleteKind(int kind)
{
    PathSet files;
    bool ready = false;
    RunInErrorLadderBox({source, 613, {}, {}}, [&] {
        WaitCursor wait(true);
        saveBuildOptions();
        CutPath::NameSet subs;
        if (!enumKindSubDirs(kind, subs))
            return;
        CutPath::NameSet latest;
        for (const auto& sub : subs) {
            const QString ext = CutPath::takeExtension(sub).str();
            // Folders without a take belong to the selection along with those of the latest one.
            // With no take, A and B present and B the latest, only A's images are spared.
            if (ext.isEmpty() || ext.compare(latestTake, Qt::CaseInsensitive) == 0)
                latest.insert(sub);
        }
        if (latest.empty())
            return;
        thumbnail.ClearKind(kind);
        for (const auto& sub : latest)
            enumKindPaths(kind, files, sub);
        ready = true;
    });
    // DeleteFiles has its own ladder and asks its own questions, so it runs after this one has
    // ended.
    return ready && DeleteFiles(files);
}

} // namespace Kestrova

// ---- what the cut list asks ----

namespace Kestrova {

bool CutData::IsChecked(std::int32_t position) const
{
    // An unknown position or a missing cut reads as not checked, so callers that look for
    // unchecked images must test the range themselves.
    if (position < 0 || position >= ImageCount() || !cutPath)
        return false;
    return cutPath->isReadOnly(section->currentSubFolder.get(), images[std::size_t(position)]->fileName);
}

bool CutData::IsChecked(std::int32_t position, std::int64_t& fileTime) const
{
    fileTime = 0;
    if (position < 0 || position >= ImageCount() || !cutPath)
        return false;
    const ImageEntry& entry = *images[std::size_t(position)];
    // Fetches the mark and the write time in one call; the time is 0 if the position is unknown.
    return cutPath->isReadOnly(section->currentSubFolder.get(), entry.fileName, entry.path, fileTime);
}

SIMD::Size CutData::GetCellSize() const
{
    // The stored size index is clamped to the five sizes. A thumbnail of 96 by 72 with a padding
    // of 4 makes a cell of 100 by 76.
    const SIMD::Size& size = thumbnail.sizes()[std::size_t(std::clamp(section->thumbnailSize.get(), 0, 4))];
    return SIMD::Size(size.width() + cellPadding.width(), size.height() + cellPadding.height());
}

std::int64_t CutData::FileTime(const fos::wpath_class& path) const
{
    // Gives 0 without a valid cut, so it can be called at any time.
    return cutPath != nullptr && cutPath->isValid() ? File::lastWriteTime(path, cutPath->bound()) : 0;
}

const CImage* CutData::GetThumbnailImage(std::int32_t position, std::int64_t& time)
{
    time = 0;
    // There is no picture until the thumbnail object has its window; the time is then 0 and the
    // caller gets null.
    if (position < 0 || position >= ImageCount() || thumbnail.GetSafeHwnd() == nullHwnd)
        return nullptr;
    const ImageEntry& entry = *images[std::size_t(position)];
    return thumbnail.GetThumbnail(currentFolder, section->imageKind.get(), position, entry.fileName, entry.path,
                                  section->thumbnailSize.get(), time);
}

std::int32_t CutData::GetFolderFileCount(const fos::wpath_class& subFolder) const
{
    const auto found = fileCounts.find(subFolder);
    return found == fileCounts.end() ? 0 : found->second;
}

void CutData::SetImageKind(int kind)
{
    section->imageKind.set(kind);
    Refresh(false);
}

bool CutData::SetThumbnailSize(int index)
{
    const int before = section->thumbnailSize.get();
    section->thumbnailSize.set(index);
    // Compares what the setting really holds, so a value that it adjusts back to the old one does
    // not count as a change. The same goes for the scroll position below.
    return section->thumbnailSize.get() != before;
}

bool CutData::StoreScrollPos(int position)
{
    const int before = section->scrollPos.get();
    section->scrollPos.set(position);
    return section->scrollPos.get() != before;
}

bool CutData::GetImagePaths(const std::vector<std::int32_t>& positions, std::vector<fos::wpath_class>& paths) const
{
    paths.clear();
    // Keeps the order of the request and drops positions that are not in the list.
    for (const std::int32_t p : positions)
        if (p >= 0 && p < ImageCount())
            paths.push_back(images[std::size_t(p)]->path);
    return !paths.empty();
}

bool CutData::AnyChecked(const std::vector<std::int32_t>& positions) const
{
    return std::any_of(positions.begin(), positions.end(),
                       [&](std::int32_t p) { return p >= 0 && p < ImageCount() && IsChecked(p); });
}

bool CutData::AnyUnchecked(const std::vector<std::int32_t>& positions) const
{
    // The range test is needed here: IsChecked gives false for an unknown position, which would
    // otherwise pass for an unchecked image.
    return std::any_of(positions.begin(), positions.end(),
                       [&](std::int32_t p) { return p >= 0 && p < ImageCount() && !IsChecked(p); });
}

bool CutData::HasClosedImageNotInState(bool readOnly) const
{
    if (IsEmpty() || !IsUsable())
        return false;
    return std::any_of(images.begin(), images.end(), [&](const std::unique_ptr<ImageEntry>& e) {
        // Images with an open document are left out. Asked with true, it finds out whether some
        // closed image is still writable.
        return !theApp.FindOpenDocument(e->path) && File::isReadOnly(e->path) != readOnly;
    });
}

bool CutData::IsLatestTakeFolder() const
{
    if (takeGroups.empty())
        return false;
    const auto found = takeGroups.find(GroupKeyOf(section->currentSubFolder.get()));
    // The groups are sorted by key, so the last one is the highest take. The empty key and the
    // bare star come before the keys that carry a take.
    return found != takeGroups.end() && found->first == takeGroups.rbegin()->first;
}

void CutData::nameMarksLeft(const PathSet& left)
{
    if (!left.empty())
        box(IDS_CUT_MARK_LEFT, styleError, FileListText(left));
}

void CutData::tellIfReplaced() const
{
    if (cutPath != nullptr && cutPath->isReplaced())
        ReplacedNotice::say(cutPath->dir());
}

bool CutData::SetCheckedForSelection(const Marks& marks, bool readOnly)
{
    bool any = false;
    PathSet left; // the images that kept their drawings as they were
    // Only the positions of the marks count, not their values. Unknown positions are skipped.
    for (const auto& [position, state] : marks) {
        if (position < 0 || position >= ImageCount())
            continue;
        const ImageEntry& entry = *images[std::size_t(position)];
        if (cutPath->setReadOnly(section->currentSubFolder.get(), entry.fileName, readOnly, &left))
            any = true;
    }
    nameMarksLeft(left);
    // The replaced folder is mentioned only if something did not work: nothing was changed or some
    // images were left.
    if (!any || !left.empty())
        tellIfReplaced();
    return any;
}

bool CutData::SetCheckedForAll(bool readOnly)
{
    PathSet left;
    const bool all = cutPath->setReadOnlyAll(readOnly, &left);
    nameMarksLeft(left);
    if (!all)
        tellIfReplaced();
    return all;
}

QString CutData::LinksLeftOutText(const PathSet& folders)
{
    // Each folder gets a line of its own, and a long list is capped like the file lists, with a
    // closing text for folders.
    std::vector<QString> lines;
    for (const auto& folder : folders)
        lines.push_back(folder.toQString() + u'\n');
    return LoadStringToWstr(idsLinksLeftOut).arg(cappedList(lines, folders.size(), idsOtherFolders));
}

void CutData::nameLinksLeftOut()
{
    PathSet fresh;
    // The insert succeeds only for a folder not named before, so later refreshes speak up just for
    // new links. OpenCut empties the memory for each cut it opens.
    for (const auto& folder : linksLeftOut)
        if (linksNamed_.insert(folder).second)
            fresh.insert(folder);
    if (!fresh.empty())
        ShowMessageBox(LinksLeftOutText(fresh), styleInformation, boxIconForType);
}

bool CutData::DeleteAllCelImages()
{
    if (!IsUsable() || !hasCelFiles)
        return false;
    DeleteKind(2);
    // Tells whether the cel images are what the pane shows now, not whether anything was deleted;
    // it is the same after a cancelled delete.
    return section->imageTabShown.get() && section->imageKind.get() == 2;
}

} // namespace Kestrova
