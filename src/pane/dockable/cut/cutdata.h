// CutData: the model of the cut open in the cut pane. It binds the cut
// folder through the main frame's CutPath, knows which image kind and
// sub-folder the list shows, the cut's sub-folders grouped by take and the
// file counts of the shown kind, and keeps the ordered list of the image
// files of the shown folder in step with the disk (entries of unchanged
// files survive a refresh, new files go to the end). The view state lives
// in the cut pane's section, which is the cut's project file.
//
// The file operations copy, move (in two phases through "$" names, so that
// names may be exchanged, with everything undone when a step fails) and
// delete the files of cels after the user's confirmations; they refuse a
// plan whose destinations exist or repeat before anything changes, and
// name in a box every file a failure left behind.
//
// The listings leave out a tree or a cel folder that is a link (they feed
// the writes); opening or rescanning the cut names each such folder once
// while the cut is open.
//
// Paths compare exactly; sets and maps order them ignoring case first.
#pragma once

#include "common/cut/cut_listing.h"
#include "common/cut/cut_path.h"
#include "common/property/cut_panel.h"
#include "pane/dockable/cut/thumbnail.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Kestrova {

class BuildPanelData;
class ColorDataAccess;

namespace CutDataTestHooks {
// Called each time the model lists its cut's folders (a rescan). Not for
// program use.
inline std::function<void()> listed;
} // namespace CutDataTestHooks

class CutData {
public:
    struct ImageEntry {
        fos::wpath_class path;
        fos::wpath_class fileName;
        QString title;
        QString altTitle;
    };
    struct TakeGroup {
        std::int32_t count = 0;
        std::set<fos::wpath_class> dirs;
    };
    using PathSet = std::set<fos::wpath_class>;
    using FileMap = std::map<fos::wpath_class, fos::wpath_class>;
    using Marks = std::map<std::int32_t, std::int32_t>;
    using NameMarks = std::map<fos::wpath_class, std::int32_t>;

    // palette and buildData may be null (models without a palette or build
    // pane): their steps are skipped.
    CutData(ColorDataAccess* palette, CutPath* cutPath, BuildPanelData* buildData);
    ~CutData();
    CutData(const CutData&) = delete;
    CutData& operator=(const CutData&) = delete;

    bool OpenCut(const fos::wpath_class& path);
    void Close();
    void Clear();
    bool Refresh(bool force);
    bool RefreshKeepingMarks(Marks& marks);
    void Rescan();
    void ValidateView();
    bool SelectGroup(const fos::wpath_class& key);
    fos::wpath_class GroupKeyOf(const fos::wpath_class& subFolder) const;
    bool DropStaleGroup();
    void StartThumbnails();

    // A path listed as a regular file a moment ago needs no check.
    void AddImage(const fos::wpath_class& path, bool check = true);
    // Throws std::out_of_range past the end.
    const ImageEntry& GetImage(std::int32_t position) const;
    bool HasImageNamed(const fos::wpath_class& name) const;
    std::int32_t PositionOf(const fos::wpath_class& name) const;
    bool ToNameMarks(NameMarks& names, const Marks& marks) const;
    bool ToPositionMarks(Marks& marks, const NameMarks& names) const;
    std::int32_t ImageCount() const { return std::int32_t(images.size()); }

    bool LoadProject();
    bool SaveProject();
    // Takes over an old project archive (versions 1 to 3): the checked cels,
    // from version 3 the view settings, and the palette; then writes the
    // project file and removes the archive.
    bool readOldProjectFile(const fos::wpath_class& path);
    // The palette of an old archive becomes the cut's: a palette file is
    // listed in the palette pane's section; an embedded palette is saved in
    // the cut folder under its titles ("palette" without), a number added
    // while the name is taken. Then the palette tab is the one shown.
    void AdoptOldPalette();

    bool CopyFiles(const FileMap& files);
    bool MoveFiles(const FileMap& files);
    bool DeleteFiles(const PathSet& files);
    bool DeleteImages(const std::set<std::int32_t>& positions);
    bool DeleteKind(int kind);

    bool IsEmpty() const { return images.empty() && imageIndex.empty(); }
    void ClearImages();
    bool HasSubFolder(const fos::wpath_class& name) const { return subFolders.count(name) > 0; }
    // A cut is open and neither a batch job nor an external job runs.
    bool IsUsable() const;
    bool SetImageTabShown(bool shown);
    bool SetColourTabShown(bool shown);
    bool SetKindAndSubFolder(int kind, const fos::wpath_class& subFolder);

    // ---- what the cut list asks ----
    // A cel of the shown folder is checked: its drawing is read-only.
    bool IsChecked(std::int32_t position) const;
    // And the last write time of its file (0 past the end), from the same
    // stat where it can.
    bool IsChecked(std::int32_t position, std::int64_t& fileTime) const;
    // The chosen thumbnail size plus cellPadding.
    SIMD::Size GetCellSize() const;
    // The cached thumbnail of a row and the file time it was made from;
    // nullptr past the end, without a thumbnail window or not cached.
    const CImage* GetThumbnailImage(std::int32_t position, std::int64_t& time);
    // The last write time of a file of the cut (fos::last_write_time's
    // form), from the cut folder held; 0 when unknown or without a cut.
    std::int64_t FileTime(const fos::wpath_class& path) const;
    std::int32_t GetFolderFileCount(const fos::wpath_class& subFolder) const;
    void SetImageKind(int kind);
    // True when the value differed.
    bool SetThumbnailSize(int index);
    bool StoreScrollPos(int position);
    // The paths of the positions below ImageCount, in order; whether any.
    bool GetImagePaths(const std::vector<std::int32_t>& positions, std::vector<fos::wpath_class>& paths) const;
    bool AnyChecked(const std::vector<std::int32_t>& positions) const;
    bool AnyUnchecked(const std::vector<std::int32_t>& positions) const;
    // Some image of the folder is not open and its read-only flag is not
    // readOnly; false when empty or not usable.
    bool HasClosedImageNotInState(bool readOnly) const;
    // The shown sub-folder belongs to the newest take group.
    bool IsLatestTakeFolder() const;
    // Sets the checked state of the drawings of the marked positions; true
    // when any changed. A drawing left as it was (a link or a file with
    // other names in its pair) is named in a box.
    bool SetCheckedForSelection(const Marks& marks, bool readOnly);
    // The same for every drawing of the cut; true when all are in that
    // state now.
    bool SetCheckedForAll(bool readOnly);
    // The cel images of the whole cut, after the model's questions; true
    // when the list should be rebuilt (the cel tab is shown).
    bool DeleteAllCelImages();

    // "title (path)" lines, at most 10, then "他 N ファイル".
    static QString FileListText(const PathSet& files);
    // The note that names linked folders left out, at most 10, then
    // "他 N フォルダー".
    static QString LinksLeftOutText(const PathSet& folders);
    // The files of files, not excluded, whose cel number is one of the
    // excluded files'.
    static PathSet SameCelFiles(const PathSet& excluded, const PathSet& files);

    // Whether Shift is held as Yes is pressed (a delete for good); tests
    // replace it.
    static std::function<bool()> shiftHeld;

    ColorDataAccess* palette;
    Property::CutPanelSection* section;
    CutPath* cutPath;
    BuildPanelData* buildData;
    Thumbnail thumbnail;
    SIMD::Size thumbMargin;
    SIMD::Size cellPadding;
    bool hasLineFiles = false;
    bool hasPaintFiles = false;
    bool hasCelFiles = false;
    fos::wpath_class currentFolder;
    QString latestTake;
    std::set<fos::wpath_class> subFolders;
    std::map<fos::wpath_class, TakeGroup> takeGroups;
    std::map<fos::wpath_class, std::int32_t> fileCounts;
    std::vector<std::unique_ptr<ImageEntry>> images;
    std::map<fos::wpath_class, std::int32_t> imageIndex;
    // The linked folders the last Rescan left out (CutPath::linkedFolders).
    PathSet linksLeftOut;

    // Counts the calls that may change the images listed (a refresh, a take
    // chosen, a close): a view's rows built since the last one show them.
    std::uint64_t listing() const { return listing_; }

private:
    std::uint64_t listing_ = 0;
    // Says so when the cut's name no longer leads to the folder opened (it
    // was moved or replaced while open), whose changes were refused.
    void tellIfReplaced() const;
    // Close(), telling a replaced folder when tellReplaced.
    void closeCut(bool tellReplaced);
    // Names in a box the folders of linksLeftOut not named yet since the
    // cut was opened.
    void nameLinksLeftOut();
    // The box of drawings whose checked state stayed.
    static void nameMarksLeft(const PathSet& left);
    PathSet linksNamed_;
    // The offered hold whose open was last refused, so that the same hold
    // offered again is not said again.
    File::Bound refusedHold_ = File::Bound::none();
    bool opening_ = false;
    // The cut's folders as the last rescan (or the open) read them.
    CutListing folders_;
    bool listedForOpen_ = false;

    // Folder key ("A" ...) to the file names of its checked cels.
    using CheckedFiles = std::map<fos::wpath_class, std::vector<fos::wpath_class>>;
    void addCheckedFiles(CheckedFiles& checked, int letter, const std::vector<std::int32_t>& numbers) const;

    fos::wpath_class kindFolder(int kind, const fos::wpath_class& sub) const;
    bool enumKindSubDirs(int kind, CutPath::NameSet& subs) const;
    bool enumKindPaths(int kind, PathSet& files, const fos::wpath_class& sub) const;
    bool hasKindFile(int kind, const fos::wpath_class& sub) const;
    void ResetThumbnails();
    // The cut's changed build settings are written.
    void saveBuildOptions();
    // The access lets its palette go and its own list is emptied.
    void closePalette();

    bool ConfirmOpenViews(PathSet& files);
    bool ConfirmCheckedCels(PathSet& files);
    bool ConfirmFilesInUse(PathSet& files);
    bool ConfirmOpenViewsForMove(const FileMap& files);
    bool ConfirmCheckedCelsForMove(const FileMap& files);
    bool RefuseFilesInUse(const FileMap& files);
    bool RefuseUnsafePlan(const FileMap& files, bool copying);
};

} // namespace Kestrova
