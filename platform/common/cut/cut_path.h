// CutPath: a cut folder and the paths of its images.
//
// Layout (docs/architecture/platform-common.md, "The cut folder"):
//   <cut>/Cut.ini                  the project file
//   <cut>/_Line/<cel folder>/*.png line images
//   <cut>/_Paint/<cel folder>/*.png paint images
//   <cut>/_Cell/<cel folder>/*.tif cel images
//   <cut>/_Thumbnail/              the thumbnail cache
// A cel folder is a cel name ("A") for the first take, or the cel name with
// a take extension ".R1" to ".R9" in any case; other folders of a tree are
// not cel folders. The drawings of one cel number share their stem (a001)
// across the three trees.
//
// The older layouts stay apart: version 3 kept "_Composite", "_Line" or
// "_Paint" inside "_Cell" (isOld3CutRoot), older ones "Celvane.cut",
// "TolmiProjectU.dat" or "TolmiProject.dat" in the cut folder.
//
// The listings (cel folders, images) never enter a link: a tree or a cel
// folder that is a link to a folder lists nothing, so that what a delete, a
// move or a copy takes from them lies in the cut; linkedFolders names what
// they leave out. A held cut's listings, its cel folders' checks and its
// read-only checks are read from the folder held (File::findFile with the
// bound, OS::statWithin), whatever the cut's name leads to now. A link in the place of a version-3 folder is no
// version-3 folder.
#pragma once

#include "common/file/file.h"
#include "common/fos/wpath.h"

#include <functional>
#include <set>
#include <vector>

namespace Kestrova {

// The largest number of drawings one cel holds.
inline constexpr int key_CellNoMax = 999;

// The places the program writes in a cut folder. Every write there (files
// replaced whole through File::AtomicFile, folders made by File::makeFolder,
// files written in place through OS::openWithin) names the cut folder, or
// the output folder the user chose, as its bound: no folder on the way is
// followed through a link, a link in a file's place is replaced, never
// written through.
enum class CutPlace {
    ProjectFile,    // "Cut.ini"
    BuildSettings,  // "Build.ini" (a take's "Build.R1.ini" beside it)
    ExportSettings, // "Export.ini"
    Thumbnails,     // "_Thumbnail/", the thumbnail cache
    LineImages,     // "_Line/<cel folder>/*.png"
    PaintImages,    // "_Paint/<cel folder>/*.png"
    CelImages,      // "_Cell/<cel folder>/*.tif", made by the build
    ExportImages,   // "_Export/<cel folder>/*", the export's usual folder
    ImportTrace,    // "_Log/", the import's trace logs
    BuildLog,       // "BuildError.txt"
    ImportLog,      // "ImportError.txt"
    ExportLog,      // "ExportError.txt"
    ExtractLog,     // "ExtractError.txt"
    ReplaceLog,     // "ReplaceError.txt"
};

// How a place lies in the cut: a file replaced whole, a folder the program
// makes and keeps its files in, or a tree of cel folders holding images.
enum class CutPlaceShape { File, Folder, CelFolders };

struct CutPlaceEntry {
    CutPlace place;
    CutPlaceShape shape;
    const char16_t* path; // under the cut folder
};

class CutPath {
public:
    // Every place of CutPlace, in its order.
    static const std::vector<CutPlaceEntry>& ownPlaces();
    // The place's path under a cut folder ("BuildError.txt", "_Export").
    static fos::wpath_class ownPlace(CutPlace place);
    // A cut folder's place.
    static fos::wpath_class ownPlace(const fos::wpath_class& cut, CutPlace place) { return cut / ownPlace(place); }

    using PathSet = std::set<fos::wpath_class>;
    using NameSet = std::set<fos::wpath_class>;

    CutPath() = default;
    explicit CutPath(const fos::wpath_class& folder) { setDir(folder); }
    // A copy shares the hold, but is not the open cut.
    CutPath(const CutPath& other) : dir_(other.dir_), bound_(other.bound_) {}
    CutPath& operator=(const CutPath& other);
    ~CutPath();

    // Binds to an existing folder that is not inside one of the trees, and
    // holds it (bound()): the open cut's own hold when folder names the
    // open cut, else the folder opened now.
    bool setDir(const fos::wpath_class& folder);
    bool isValid() const { return !dir_.empty(); }
    const fos::wpath_class& dir() const { return dir_; }
    void clear();

    // Binds to folder as the open cut: held now (through a link, where the
    // link leads now), or the hold a TakenHold in scope offers for that
    // name, and until this CutPath is cleared or bound elsewhere every
    // CutPath and every boundOf() on that folder's name shares this hold,
    // so that every job on the open cut descends from the folder held when
    // it was opened. A name that no longer leads to the hold right after it
    // is refused: false, with ESTALE in error when given.
    bool openDir(const fos::wpath_class& folder, int* error = nullptr);
    // While alive, an openDir() of the folder this bound holds (by its
    // name) takes this hold instead of opening the name once more: the cut
    // of a document opened is the folder the document was opened from.
    // Called by tests with the cut's name in openDir() before the cut is
    // held, so that a test can exchange the folder there.
    static std::function<void(const fos::wpath_class& folder)> beforeOpenDirHook;
    class TakenHold {
    public:
        explicit TakenHold(const File::Bound& bound);
        ~TakenHold();
        TakenHold(const TakenHold&) = delete;
        TakenHold& operator=(const TakenHold&) = delete;

    private:
        const File::Bound* previous_;
    };
    // The hold a TakenHold offers on this thread now, or nullptr.
    static const File::Bound* offeredHold();
    // The held cut folder every change in this cut is bound to; refuses
    // every change (File::Bound::none) when unbound.
    const File::Bound& bound() const { return bound_; }
    // The hold of the cut folder named folder: the open cut's when it is
    // that one, else folder opened now; File::Bound::none() (every change
    // refused) when it cannot be opened.
    static File::Bound boundOf(const fos::wpath_class& folder);
    // The cut's name no longer leads to the folder held (it was moved or
    // replaced while open).
    bool isReplaced() const { return isValid() && !bound_.nameLeadsHere(); }

    // Folder names of the trees.
    static const fos::wpath_class& lineDirName();
    static const fos::wpath_class& paintDirName();
    static const fos::wpath_class& cellDirName();
    fos::wpath_class thumbnailDir() const;

    // The cut folder of the current layout: "Cut.ini", or a "_Line" or
    // "_Paint" tree, unless it is a version 3 cut.
    static bool isCutRoot(const fos::wpath_class& folder);
    static bool isOld3CutRoot(const fos::wpath_class& folder);
    // A cut folder of a layout older than version 3 (its cut files).
    static bool isOldCutRoot(const fos::wpath_class& folder);
    // The nearest cut folder (any layout) at or above path; a folder in no
    // cut is itself (a new cut); otherwise empty.
    static fos::wpath_class toCutDir(const fos::wpath_class& path);

    // false: "Cut.ini"; true: the old archive that exists ("TolmiProjectU.dat"
    // before "TolmiProject.dat"), else empty.
    fos::wpath_class projectFile(bool old) const;
    // Moves the two old archives to the trash.
    bool removeOldProjectFiles() const;

    // Cel folders of a tree added to set; false when there are none. With
    // linked, the tree's part of linkedFolders is added there from the same
    // reading of the tree.
    bool enumLineSubDir(NameSet& subs, PathSet* linked = nullptr) const;
    bool enumPaintSubDir(NameSet& subs, PathSet* linked = nullptr) const;
    bool enumCellSubDir(NameSet& subs, PathSet* linked = nullptr) const;
    // The linked folders the listings leave out, by their paths: a tree
    // that is a link to a folder, and in each tree of the cut's own a cel
    // folder that is one.
    PathSet linkedFolders() const;

    // The existing folder of a cel folder in a tree; empty when missing.
    fos::wpath_class lineDir(const fos::wpath_class& sub) const;
    fos::wpath_class paintDir(const fos::wpath_class& sub) const;
    fos::wpath_class cellDir(const fos::wpath_class& sub) const;

    // The image of that kind with name's stem in a cel folder (exists or
    // not): ".png" in the line and paint trees, ".tif" in the cel tree.
    fos::wpath_class linePath(const fos::wpath_class& sub, const fos::wpath_class& name) const;
    fos::wpath_class paintPath(const fos::wpath_class& sub, const fos::wpath_class& name) const;
    fos::wpath_class cellPath(const fos::wpath_class& sub, const fos::wpath_class& name) const;
    // The image of that kind of the drawing a line, paint or cel image path
    // belongs to; empty for a path in no tree.
    static fos::wpath_class toLinePath(const fos::wpath_class& image);
    static fos::wpath_class toPaintPath(const fos::wpath_class& image);
    static fos::wpath_class toCellPath(const fos::wpath_class& image);
    // The cut folder of a path in one of its trees, "<cut>/<tree>/<cel
    // folder>/<file>", told by the names alone; empty for a path in no tree.
    // Such a file is the cut's own and is written only inside that folder.
    static fos::wpath_class treeFileCutDir(const fos::wpath_class& file);

    // Image files of a cel folder: full paths or names.
    bool enumLinePath(PathSet& files, const fos::wpath_class& sub) const;
    bool enumPaintPath(PathSet& files, const fos::wpath_class& sub) const;
    bool enumCellPath(PathSet& files, const fos::wpath_class& sub) const;
    bool enumLineName(NameSet& names, const fos::wpath_class& sub) const;
    bool enumPaintName(NameSet& names, const fos::wpath_class& sub) const;
    bool enumCellName(NameSet& names, const fos::wpath_class& sub) const;
    bool hasLineFile(const fos::wpath_class& sub) const;
    bool hasPaintFile(const fos::wpath_class& sub) const;
    bool hasCellFile(const fos::wpath_class& sub) const;
    // In a cel folder, or with an empty one in the whole cut.
    int countLineFile(const fos::wpath_class& sub = {}) const;
    int countPaintFile(const fos::wpath_class& sub = {}) const;
    int countCellFile(const fos::wpath_class& sub = {}) const;

    // isReadOnly, and the last write time of image (as fos::last_write_time)
    // from the same stat where image is one of the two the check reads: a
    // list row's two answers from one stat of its file where the drawing is
    // writable.
    bool isReadOnly(const fos::wpath_class& sub, const fos::wpath_class& name, const fos::wpath_class& image,
                    std::int64_t& imageTime) const;

    // The image is one of this cut's line, paint or cel images (by place and
    // extension; it need not exist).
    bool isLine(const fos::wpath_class& image) const;
    bool isPaint(const fos::wpath_class& image) const;
    bool isCell(const fos::wpath_class& image) const;

    // The take extension of a cel folder (".R1" as written), "" without.
    static fos::wpath_string takeExtension(const fos::wpath_class& sub);
    // The greatest take extension among subs, upper case; "" when none.
    static fos::wpath_string curExtension(const NameSet& subs);
    // The image's cel folder carries the cut's current take.
    bool isCurExtension(const fos::wpath_class& image) const;
    // Fills takeFolders[k] with the cel folders (line and paint trees) of
    // take k (0 = no extension) for k below count; the latest take.
    int curRetake(NameSet* takeFolders, int count) const;
    // The latest take among cel folders subs, each put in takeFolders[take]
    // for the takes below count (0 without an extension).
    static int latestTake(const NameSet& subs, NameSet* takeFolders, int count);

    // "A.R1 a001": cel folder and stem, equal for the three images of one
    // drawing; altTitle gets the stem alone.
    static fos::wpath_string toTitle(const fos::wpath_class& image, fos::wpath_string& altTitle);
    static fos::wpath_string toTitle(const fos::wpath_class& image);
    // "A.R1/a001.png": cel folder and file name.
    static fos::wpath_string toName(const fos::wpath_class& image);
    // "a012b.png" -> "12b": the number without its leading zeros, and its
    // letters; "" for a name without a digit.
    static fos::wpath_string toNumber(const fos::wpath_class& image);
    // Turns the full-width full stop into ".".
    static fos::wpath_string toNormalDot(const fos::wpath_string& text);

    // Checked state of a drawing: the read-only flag of its line and paint
    // images (every one that exists, at least one).
    bool isReadOnly(const fos::wpath_class& sub, const fos::wpath_class& name) const;
    // A drawing's pair is marked whole or not at all: when either image is
    // a link, has other names (ELOOP, EMLINK) or cannot be marked, neither
    // changes, false, and left gets the images that kept the drawing back.
    // false with ENOENT when neither image exists.
    bool setReadOnly(const fos::wpath_class& sub, const fos::wpath_class& name, bool readOnly,
                     PathSet* left = nullptr) const;
    // Every drawing of the cut (true when each is in that state now), left
    // as setReadOnly's; chkReadOnlyAll: some line or paint image's flag
    // differs from readOnly (setReadOnlyAll would change it).
    bool setReadOnlyAll(bool readOnly, PathSet* left = nullptr) const;
    bool chkReadOnlyAll(bool readOnly) const;

private:
    enum class Tree { Line, Paint, Cell };
    // The folder is a tree of a cut above it, or inside one.
    static bool insideTree(const fos::wpath_class& folder);
    // The folder's own name where it can be a cut (a folder, not a tree of
    // a cut or inside one); empty otherwise.
    static fos::wpath_class cutName(const fos::wpath_class& folder);
    fos::wpath_class treeDir(Tree t) const;
    bool enumSubDir(Tree t, NameSet& subs, PathSet* linked) const;
    bool enumFiles(Tree t, const fos::wpath_class& sub, PathSet* paths, NameSet* names) const;
    int countFiles(Tree t, const fos::wpath_class& sub) const;
    static fos::wpath_class toKindPath(const fos::wpath_class& image, Tree t);

    // Gives up being the open cut.
    void leaveOpen();

    fos::wpath_class dir_;
    File::Bound bound_ = File::Bound::none();
    bool open_ = false;
};

} // namespace Kestrova
