/*
 * Maps a cut folder to the images and files in it, and holds that folder while it is in use.
 * setDir and openDir bind the object to a normalised folder name (dir_) and a File::Bound
 * (bound_); the folder and file listings then read through that bound where the path lies inside
 * the cut. openDir also enters its bound in a process-wide table under a mutex, from which a later
 * setDir on the same folder takes it. The static functions judge folders and take image paths
 * apart by name and need no bound object.
 */
#include "common/cut/cut_path.h"

#include "common/file/file.h"
#include "common/strings/text.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

namespace Kestrova {

namespace {

using fos::wpath_class;
using fos::wpath_string;

// Taken from the ownPlaces table, so the name is changed there. The table is a static inside its
// function and is therefore built in time for this file-scope initialiser.
const wpath_class kProjectFile = CutPath::ownPlace(CutPlace::ProjectFile);
const wpath_class kOldMarker("Celvane.cut");
const wpath_class kOldArchiveU("TolmiProjectU.dat");
const wpath_class kOldArchive("TolmiProject.dat");
const wpath_class kThumbnailDir = CutPath::ownPlace(CutPlace::Thumbnails);

bool isTakeExtension(const wpath_string& ext)
{
    const QString& e = ext.str();
    // Exactly one digit from 1 to 9 in either case of R: ".R1" and ".r9" pass, while ".R0" and
    // ".R10" do not. latestTake relies on this when it reads the digit at index 2.
    return e.size() == 3 && e[0] == u'.' && (e[1] == u'R' || e[1] == u'r') && e[2] >= u'1' && e[2] <= u'9';
}

bool isCelFolderName(const wpath_class& name)
{
    // "A" and "A.R1" are cel folders; "A.bak" is not, since its extension names no take.
    const wpath_string ext = name.extension();
    return !name.stem().empty() && (ext.empty() || isTakeExtension(ext));
}

const char16_t* imageExtension(bool cel) { return cel ? u".tif" : u".png"; }

// A folder of the cut's own: a folder itself, not a link to one.
bool isOwnFolder(const wpath_class& folder)
{
    // lstat reports a link itself and does not follow it, so a link to a folder fails S_ISDIR
    // here.
    struct stat st {};
    return !folder.empty() && ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The path lies in the held cut folder, where it is read from the hold; a
// name climbing out of it (a cel name with "..") is read as named, and the
// callers refuse it.
bool readsHeld(const File::Bound& bound, const wpath_class& path)
{
    if (!bound.isHeld())
        return false;
    // The comparison is made on the path text alone. With the hold on /p/cut, /p/cut/_Line/A gives
    // "_Line/A" and is read from the hold, while /p/cut/_Line/../../x gives "../x" and is not.
    const std::filesystem::path relative =
        path.path().lexically_normal().lexically_relative(std::filesystem::path(bound.folder()).lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

// A file's status, from the hold where it lies in the held cut, else as
// named.
bool statAsHeld(const File::Bound& bound, const wpath_class& path, struct stat& st)
{
    return readsHeld(bound, path) ? OS::statWithin(path.native(), bound, st) : ::stat(path.c_str(), &st) == 0;
}

// A folder of the cut's own, taken from the held cut folder where it is
// held (no link followed), whatever the cut's name leads to now.
bool isOwnFolder(const wpath_class& folder, const File::Bound& bound)
{
    // Outside the hold this falls back to the overload that looks at the name on disk.
    if (!readsHeld(bound, folder))
        return isOwnFolder(folder);
    struct stat st {};
    return !folder.empty() && OS::statWithin(folder.native(), bound, st) && S_ISDIR(st.st_mode);
}

// A link that leads to a folder.
bool isLinkedFolder(const wpath_class& path)
{
    // lstat shows that the path is a link and stat shows what it leads to; a dangling link fails
    // the second call and is not reported.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) == 0 &&
           S_ISDIR(st.st_mode);
}

} // namespace

// ownPlace indexes this table by the enum's value, so the entries must stand in the order of
// CutPlace. An entry inserted in one and not in the other would shift the names behind it.
const std::vector<CutPlaceEntry>& CutPath::ownPlaces()
{
    using S = CutPlaceShape;
    static const std::vector<CutPlaceEntry> places{
        {CutPlace::ProjectFile, S::File, u"Cut.ini"},         {CutPlace::BuildSettings, S::File, u"Build.ini"},
        {CutPlace::ExportSettings, S::File, u"Export.ini"},   {CutPlace::Thumbnails, S::Folder, u"_Thumbnail"},
        {CutPlace::LineImages, S::CelFolders, u"_Line"},      {CutPlace::PaintImages, S::CelFolders, u"_Paint"},
        {CutPlace::CelImages, S::CelFolders, u"_Cell"},       {CutPlace::ExportImages, S::CelFolders, u"_Export"},
        {CutPlace::ImportTrace, S::Folder, u"_Log"},          {CutPlace::BuildLog, S::File, u"BuildError.txt"},
        {CutPlace::ImportLog, S::File, u"ImportError.txt"},   {CutPlace::ExportLog, S::File, u"ExportError.txt"},
        {CutPlace::ExtractLog, S::File, u"ExtractError.txt"}, {CutPlace::ReplaceLog, S::File, u"ReplaceError.txt"},
    };
    return places;
}

// at() throws std::out_of_range for a place that has no entry in the table.
wpath_class CutPath::ownPlace(CutPlace place) { return wpath_class(ownPlaces().at(std::size_t(place)).path); }

bool CutPath::insideTree(const wpath_class& folder)
{
    // The folder itself is tested first, then its parents. For /p/cut/_Line/A the second step
    // finds _Line below a cut root and answers true; a folder named _Line below an ordinary folder
    // does not count. The root is its own parent, which ends the climb.
    for (wpath_class up = folder; !up.empty() && up != up.parent_path(); up = up.parent_path()) {
        const wpath_class leaf = up.filename();
        if ((leaf == lineDirName() || leaf == paintDirName() || leaf == cellDirName()) &&
            (isCutRoot(up.parent_path()) || isOld3CutRoot(up.parent_path())))
            return true;
    }
    return false;
}

// The name also stands in ownPlaces for LineImages, and the two have to agree; the same holds for
// the paint and cel names below.
const wpath_class& CutPath::lineDirName()
{
    static const wpath_class name("_Line");
    return name;
}

const wpath_class& CutPath::paintDirName()
{
    static const wpath_class name("_Paint");
    return name;
}

const wpath_class& CutPath::cellDirName()
{
    static const wpath_class name("_Cell");
    return name;
}

namespace {

// The open cuts' holds by their folders' names.
std::mutex openCutsMutex;
// Callers hold openCutsMutex for as long as they use the map or an iterator into it. The keys have
// the form that ownName gives.
std::map<wpath_class, File::Bound>& openCuts()
{
    static std::map<wpath_class, File::Bound> cuts;
    return cuts;
}

// "cut/" names cut.
wpath_class ownName(const wpath_class& folder)
{
    // lexically_normal keeps a trailing slash, which leaves an empty filename, so the parent is
    // the folder meant: "/p/./cut/" becomes "/p/cut". Without one spelling per folder, the lookups
    // in openCuts would miss.
    wpath_class own = folder.path().lexically_normal();
    if (own.filename().empty())
        own = own.parent_path();
    return own;
}

} // namespace

// The copy shares the folder and the hold but not the open state, so the table entry stays with
// the object that called openDir. Self-assignment is skipped because leaveOpen would withdraw the
// object's own entry.
CutPath& CutPath::operator=(const CutPath& other)
{
    if (this != &other) {
        leaveOpen();
        dir_ = other.dir_;
        bound_ = other.bound_;
    }
    return *this;
}

CutPath::~CutPath() { leaveOpen(); }

// Has to run before dir_ or bound_ changes, since both are needed to find the entry. An entry that
// has meanwhile been replaced by a different hold on the same name is left alone. A second call
// does nothing.
void CutPath::leaveOpen()
{
    if (!open_)
        return;
    open_ = false;
    std::lock_guard lock(openCutsMutex);
    const auto found = openCuts().find(dir_);
    if (found != openCuts().end() && found->second.holdsSame(bound_))
        openCuts().erase(found);
}

void CutPath::clear()
{
    leaveOpen();
    dir_.clear();
    bound_ = File::Bound::none();
}

// Prefers the hold of a cut that is open under this name, so that all its readers see the same
// folder even if the name now leads elsewhere. Otherwise a new hold is taken, outside the lock.
// Failure is answered with none() and not with an exception.
File::Bound CutPath::boundOf(const wpath_class& folder)
{
    const wpath_class own = ownName(folder);
    {
        std::lock_guard lock(openCutsMutex);
        const auto found = openCuts().find(own);
        if (found != openCuts().end())
            return found->second;
    }
    try {
        // Held once, from the name, and only while the name leads there.
        File::Bound bound = File::Bound::held(own);
        return bound.nameLeadsHere() ? bound : File::Bound::none();
    } catch (const OS::FileError&) {
        return File::Bound::none();
    }
}

// Any existing folder passes, with or without cut files in it, unless it lies inside a cut's image
// tree. The answer is the normalised name, or empty for a refusal.
wpath_class CutPath::cutName(const wpath_class& folder)
{
    if (folder.empty() || !fos::is_directory(folder))
        return {};
    wpath_class own = ownName(folder);
    return insideTree(own) ? wpath_class() : own;
}

// Binds for reading without entering the open table. The old binding is dropped first, so after a
// refusal the object is unbound and does not keep its previous cut.
bool CutPath::setDir(const wpath_class& folder)
{
    clear();
    const wpath_class own = cutName(folder);
    if (own.empty())
        return false;
    bound_ = boundOf(own);
    if (!bound_.isHeld())
        return false;
    dir_ = own;
    return true;
}

namespace {

// The hold a document's open offers to the cut's open, on this thread.
thread_local const File::Bound* takenHold = nullptr;

} // namespace

// When set, it runs in openDir after the folder name has been accepted and before a hold is
// chosen.
std::function<void(const wpath_class& folder)> CutPath::beforeOpenDirHook;

// Stores a pointer to the caller's bound, which must outlive this object. The earlier offer is
// kept and put back by the destructor, so offers can nest on one thread as long as they end in
// reverse order.
CutPath::TakenHold::TakenHold(const File::Bound& bound) : previous_(std::exchange(takenHold, &bound)) {}

CutPath::TakenHold::~TakenHold() { takenHold = previous_; }

const File::Bound* CutPath::offeredHold() { return takenHold; }

// Unlike setDir, this takes its hold from the thread's offer or from the name, not from the table,
// and then registers it for others. error is written in one case alone, ESTALE; the other refusals
// leave it as it was, so a caller should initialise it.
bool CutPath::openDir(const wpath_class& folder, int* error)
{
    clear();
    const wpath_class own = cutName(folder);
    if (own.empty())
        return false;
    if (beforeOpenDirHook)
        beforeOpenDirHook(own);
    File::Bound bound = File::Bound::none();
    if (takenHold != nullptr && takenHold->isHeld() &&
        ownName(wpath_class(std::filesystem::path(takenHold->folder()))) == own) {
        // An offer is used just when its folder has the same normalised name; an offer for another
        // cut is passed over.
        bound = *takenHold;
    } else {
        try {
            bound = File::Bound::held(own);
        } catch (const OS::FileError&) {
            return false;
        }
    }
    // Held once, from the name: the name must lead there still, or the
    // folder was exchanged on the way and nothing of it is the user's cut.
    if (!bound.nameLeadsHere()) {
        if (error != nullptr)
            *error = ESTALE;
        return false;
    }
    bound_ = bound;
    dir_ = own;
    // insert_or_assign replaces the entry of an earlier open of the same folder. open_ marks this
    // object as the one that must withdraw the entry, which leaveOpen does.
    std::lock_guard lock(openCutsMutex);
    openCuts().insert_or_assign(own, bound_);
    open_ = true;
    return true;
}

wpath_class CutPath::thumbnailDir() const { return isValid() ? dir_ / kThumbnailDir : wpath_class(); }

// Recognises the layout in which the line, paint or composite folders lie inside _Cell and not
// beside it. Links do not count as any of these folders.
bool CutPath::isOld3CutRoot(const wpath_class& folder)
{
    const wpath_class cell = folder / cellDirName();
    return isOwnFolder(cell) && (isOwnFolder(cell / wpath_class("_Composite")) || isOwnFolder(cell / lineDirName()) ||
                                 isOwnFolder(cell / paintDirName()));
}

// The nested layout is excluded first, so a folder is never both kinds of root. A _Cell folder
// alone does not make a cut, while the project file alone does.
bool CutPath::isCutRoot(const wpath_class& folder)
{
    if (folder.empty() || isOld3CutRoot(folder))
        return false;
    return fos::is_regular(folder / kProjectFile) || fos::is_directory(folder / lineDirName()) ||
           fos::is_directory(folder / paintDirName());
}

// One of three names is enough. The marker may be a file or a folder, but the two archives must be
// regular files.
bool CutPath::isOldCutRoot(const wpath_class& folder)
{
    return fos::exists(folder / kOldMarker) || fos::is_regular(folder / kOldArchiveU) ||
           fos::is_regular(folder / kOldArchive);
}

// Finds the cut a path belongs to by climbing: /p/cut/_Line/A/a001.png answers /p/cut. Where no
// parent is a cut, the path itself is the answer if it is a folder, else an empty path.
wpath_class CutPath::toCutDir(const wpath_class& path)
{
    if (path.empty())
        return {};
    wpath_class p = path.path().lexically_normal();
    if (p.filename().empty())
        p = p.parent_path();
    for (wpath_class up = p; !up.empty(); up = up.parent_path()) {
        // In the nested layout _Cell itself holds _Line and so looks like a cut root; insideTree
        // rejects it and the climb goes on to the folder above.
        if (fos::is_directory(up) && (isCutRoot(up) || isOld3CutRoot(up) || isOldCutRoot(up)) && !insideTree(up))
            return up;
        // The root directory is its own parent, so without this the loop would not end.
        if (up == up.parent_path())
            break;
    }
    return fos::is_directory(p) ? p : wpath_class();
}

// The current project file is named whether or not it exists, because a new cut has yet to write
// it. An old archive is answered just when it is a regular file, and kOldArchiveU wins when both
// are present.
wpath_class CutPath::projectFile(bool old) const
{
    if (!isValid())
        return {};
    if (!old)
        return dir_ / kProjectFile;
    if (fos::is_regular(dir_ / kOldArchiveU))
        return dir_ / kOldArchiveU;
    if (fos::is_regular(dir_ / kOldArchive))
        return dir_ / kOldArchive;
    return {};
}

// Both names are tried even if the first cannot be moved to the trash. An absent file is no
// failure, so a cut without old files answers true.
bool CutPath::removeOldProjectFiles() const
{
    if (!isValid())
        return false;
    bool ok = true;
    for (const wpath_class& name : {kOldArchiveU, kOldArchive}) {
        const wpath_class file = dir_ / name;
        if (fos::exists(file) && !File::goTrash(file, bound_))
            ok = false;
    }
    return ok;
}

// Builds the name without looking at the disk; callers that need a real folder check it
// themselves.
wpath_class CutPath::treeDir(Tree t) const
{
    if (!isValid())
        return {};
    switch (t) {
    case Tree::Line: return dir_ / lineDirName();
    case Tree::Paint: return dir_ / paintDirName();
    case Tree::Cell: return dir_ / cellDirName();
    }
    return {};
}

// Adds to subs without emptying it, so line and paint folders can be gathered into one set by two
// calls. The answer tells whether this tree had a cel folder, also when its name was in subs
// already.
bool CutPath::enumSubDir(Tree t, NameSet& subs, PathSet* linked) const
{
    if (!isValid())
        return false;
    const wpath_class tree = treeDir(t);
    // A tree that is a link is not entered: it is reported as a whole, and the folders behind it
    // are not listed.
    if (!isOwnFolder(tree, bound_)) {
        if (linked && isLinkedFolder(tree))
            linked->insert(tree);
        return false;
    }
    File::PathSet folders;
    // The overload with the bound reads from the held folder; the other one resolves the name on
    // disk again.
    const bool held = readsHeld(bound_, tree);
    if (linked) {
        File::PathSet links;
        File::findFolder(folders, tree / wpath_class("*"), links, held ? &bound_ : nullptr);
        // Links pass the same name test as folders, so a link that could not be a cel folder
        // anyway is not reported.
        for (const wpath_class& link : links)
            if (isCelFolderName(link.filename()))
                linked->insert(link);
    } else if (held) {
        File::findFolder(folders, tree / wpath_class("*"), bound_);
    } else {
        File::findFolder(folders, tree / wpath_class("*"));
    }
    bool added = false;
    for (const wpath_class& f : folders) {
        const wpath_class name = f.filename();
        if (isCelFolderName(name)) {
            subs.insert(name);
            added = true;
        }
    }
    return added;
}

CutPath::PathSet CutPath::linkedFolders() const
{
    PathSet links;
    for (const Tree t : {Tree::Line, Tree::Paint, Tree::Cell}) {
        // The folder names are collected because enumSubDir needs a set to fill, and are then
        // dropped.
        NameSet subs;
        enumSubDir(t, subs, &links);
    }
    return links;
}

bool CutPath::enumLineSubDir(NameSet& subs, PathSet* linked) const { return enumSubDir(Tree::Line, subs, linked); }
bool CutPath::enumPaintSubDir(NameSet& subs, PathSet* linked) const { return enumSubDir(Tree::Paint, subs, linked); }
bool CutPath::enumCellSubDir(NameSet& subs, PathSet* linked) const { return enumSubDir(Tree::Cell, subs, linked); }

wpath_class CutPath::lineDir(const wpath_class& sub) const
{
    const wpath_class d = treeDir(Tree::Line) / sub;
    // An empty sub would name the tree itself, so it is refused; the same test stands in the paint
    // and cel versions.
    return !sub.empty() && fos::is_directory(d) ? d : wpath_class();
}

wpath_class CutPath::paintDir(const wpath_class& sub) const
{
    const wpath_class d = treeDir(Tree::Paint) / sub;
    return !sub.empty() && fos::is_directory(d) ? d : wpath_class();
}

wpath_class CutPath::cellDir(const wpath_class& sub) const
{
    const wpath_class d = treeDir(Tree::Cell) / sub;
    return !sub.empty() && fos::is_directory(d) ? d : wpath_class();
}

// Names where the image would be, present or not. Any folder in name is dropped and its extension
// replaced: sub "A" with "x/a001.tif" gives _Line/A/a001.png. A name whose stem has a dot must
// come with its extension, or the part after the dot is lost.
wpath_class CutPath::linePath(const wpath_class& sub, const wpath_class& name) const
{
    if (!isValid())
        return {};
    return treeDir(Tree::Line) / sub / (name.filename().replace_extension(imageExtension(false)));
}

wpath_class CutPath::paintPath(const wpath_class& sub, const wpath_class& name) const
{
    if (!isValid())
        return {};
    return treeDir(Tree::Paint) / sub / (name.filename().replace_extension(imageExtension(false)));
}

wpath_class CutPath::cellPath(const wpath_class& sub, const wpath_class& name) const
{
    if (!isValid())
        return {};
    // Cel images are TIFF, so this is the one of the three that asks for the .tif extension.
    return treeDir(Tree::Cell) / sub / (name.filename().replace_extension(imageExtension(true)));
}

// Works on the path text alone: /p/cut/_Cell/A/a001.tif turned to Line gives
// /p/cut/_Line/A/a001.png. The image must lie two levels below the cut, in a cel folder of one of
// the three trees, or the answer is empty. Its own extension is not checked, which isLine and its
// kin do separately.
wpath_class CutPath::toKindPath(const wpath_class& image, Tree t)
{
    const wpath_class sub = image.parent_path();
    const wpath_class tree = sub.parent_path();
    const wpath_class treeName = tree.filename();
    if (image.filename().empty() || !isCelFolderName(sub.filename()) ||
        !(treeName == lineDirName() || treeName == paintDirName() || treeName == cellDirName()))
        return {};
    const wpath_class cut = tree.parent_path();
    const wpath_class& name = t == Tree::Line ? lineDirName() : t == Tree::Paint ? paintDirName() : cellDirName();
    return cut / name / sub.filename() / image.filename().replace_extension(imageExtension(t == Tree::Cell));
}

wpath_class CutPath::treeFileCutDir(const wpath_class& file)
{
    const wpath_class sub = file.parent_path();
    const wpath_class treeName = sub.parent_path().filename();
    if (file.filename().empty() || !isCelFolderName(sub.filename()) ||
        !(treeName == lineDirName() || treeName == paintDirName() || treeName == cellDirName()))
        return {};
    return sub.parent_path().parent_path();
}

wpath_class CutPath::toLinePath(const wpath_class& image) { return toKindPath(image, Tree::Line); }
wpath_class CutPath::toPaintPath(const wpath_class& image) { return toKindPath(image, Tree::Paint); }
wpath_class CutPath::toCellPath(const wpath_class& image) { return toKindPath(image, Tree::Cell); }

// Serves the path and the name listings; either set may be null, and both are added to without
// being emptied. True means that files were found, not that they were new to the sets.
bool CutPath::enumFiles(Tree t, const wpath_class& sub, PathSet* paths, NameSet* names) const
{
    // The tree and the cel folder are checked one after the other, because a link at either level
    // would lead out of the cut.
    if (!isValid() || sub.empty() || !isOwnFolder(treeDir(t), bound_) || !isOwnFolder(treeDir(t) / sub, bound_))
        return false;
    File::PathSet files;
    const wpath_class pattern = treeDir(t) / sub / wpath_class(t == Tree::Cell ? "*.tif" : "*.png");
    if (readsHeld(bound_, pattern.parent_path()))
        File::findFile(files, pattern, bound_);
    else
        File::findFile(files, pattern);
    for (const wpath_class& f : files) {
        if (paths)
            paths->insert(f);
        if (names)
            names->insert(f.filename());
    }
    return !files.empty();
}

bool CutPath::enumLinePath(PathSet& files, const wpath_class& sub) const
{
    return enumFiles(Tree::Line, sub, &files, nullptr);
}
bool CutPath::enumPaintPath(PathSet& files, const wpath_class& sub) const
{
    return enumFiles(Tree::Paint, sub, &files, nullptr);
}
bool CutPath::enumCellPath(PathSet& files, const wpath_class& sub) const
{
    return enumFiles(Tree::Cell, sub, &files, nullptr);
}
bool CutPath::enumLineName(NameSet& names, const wpath_class& sub) const
{
    return enumFiles(Tree::Line, sub, nullptr, &names);
}
bool CutPath::enumPaintName(NameSet& names, const wpath_class& sub) const
{
    return enumFiles(Tree::Paint, sub, nullptr, &names);
}
bool CutPath::enumCellName(NameSet& names, const wpath_class& sub) const
{
    return enumFiles(Tree::Cell, sub, nullptr, &names);
}

bool CutPath::hasLineFile(const wpath_class& sub) const { return countFiles(Tree::Line, sub) > 0; }
bool CutPath::hasPaintFile(const wpath_class& sub) const { return countFiles(Tree::Paint, sub) > 0; }
bool CutPath::hasCellFile(const wpath_class& sub) const { return countFiles(Tree::Cell, sub) > 0; }

// An empty sub counts the whole tree by calling itself once for each cel folder. Those names are
// never empty, so the recursion goes no deeper. The has functions above count in the same way, so
// they read the full listing to answer yes or no.
int CutPath::countFiles(Tree t, const wpath_class& sub) const
{
    if (!isValid())
        return 0;
    if (!sub.empty()) {
        PathSet files;
        enumFiles(t, sub, &files, nullptr);
        return int(files.size());
    }
    NameSet subs;
    enumSubDir(t, subs, nullptr);
    int total = 0;
    for (const wpath_class& s : subs)
        total += countFiles(t, s);
    return total;
}

int CutPath::countLineFile(const wpath_class& sub) const { return countFiles(Tree::Line, sub); }
int CutPath::countPaintFile(const wpath_class& sub) const { return countFiles(Tree::Paint, sub); }
int CutPath::countCellFile(const wpath_class& sub) const { return countFiles(Tree::Cell, sub); }

// toLinePath is used as a shape test here: it is empty unless the path has the tree, cel folder
// and file levels. Comparing the tree with this cut's own then rejects an image of another cut,
// and of the paint and cel trees.
bool CutPath::isLine(const wpath_class& image) const
{
    return isValid() && !toLinePath(image).empty() && image.parent_path().parent_path() == treeDir(Tree::Line) &&
           File::hasExt(image, u".png");
}

bool CutPath::isPaint(const wpath_class& image) const
{
    return isValid() && !toPaintPath(image).empty() && image.parent_path().parent_path() == treeDir(Tree::Paint) &&
           File::hasExt(image, u".png");
}

bool CutPath::isCell(const wpath_class& image) const
{
    return isValid() && !toCellPath(image).empty() && image.parent_path().parent_path() == treeDir(Tree::Cell) &&
           File::hasExt(image, u".tif");
}

// Looks at the last component, so a bare name and a full path both work. "A.R1" gives ".R1", with
// the case as written; "A" and "A.bak" give an empty string.
wpath_string CutPath::takeExtension(const wpath_class& sub)
{
    const wpath_string ext = sub.filename().extension();
    return isTakeExtension(ext) ? ext : wpath_string();
}

// Takes are compared as text, which orders them rightly because they have one digit and are put in
// upper case first. The folders A, B.r2 and C.R1 give ".R2"; no take at all gives an empty string.
wpath_string CutPath::curExtension(const NameSet& subs)
{
    wpath_string best;
    for (const wpath_class& s : subs) {
        const wpath_string ext = takeExtension(s).upper_string();
        if (!ext.empty() && (best.empty() || ext.compare(best) > 0))
            best = ext;
    }
    return best;
}

// With folders A and B.R1 the current take is .R1, so an image in A is not current although A has
// no newer version. In a cut without takes, an image in a plain folder is current.
bool CutPath::isCurExtension(const wpath_class& image) const
{
    NameSet subs;
    enumLineSubDir(subs);
    enumPaintSubDir(subs);
    return takeExtension(image.parent_path()).upper_compare(curExtension(subs)) == 0;
}

// takeFolders, when given, must point to at least count sets, as latestTake indexes it by take
// number.
int CutPath::curRetake(NameSet* takeFolders, int count) const
{
    NameSet subs;
    enumLineSubDir(subs);
    enumPaintSubDir(subs);
    return latestTake(subs, takeFolders, count);
}

int CutPath::latestTake(const NameSet& subs, NameSet* takeFolders, int count)
{
    int latest = 0;
    for (const wpath_class& s : subs) {
        const wpath_string ext = takeExtension(s);
        // A folder without a take extension is take 0, and ".R3" is 3.
        const int take = ext.empty() ? 0 : ext.str()[2].unicode() - u'0';
        // A take beyond the array is not stored but still counts for the answer: with count = 2,
        // A.R3 goes into no set and the result is 3.
        if (take < count && takeFolders)
            takeFolders[take].insert(s);
        latest = std::max(latest, take);
    }
    return latest;
}

// Gives two forms at once: for _Line/A.R1/a001.png the title is "A.R1 a001" and altTitle is
// "a001". Without a parent folder both are the stem.
wpath_string CutPath::toTitle(const wpath_class& image, wpath_string& altTitle)
{
    altTitle = image.stem().string();
    const QString folder = image.parent_path().filename().toQString();
    return folder.isEmpty() ? altTitle.str() : folder + u' ' + altTitle.str();
}

wpath_string CutPath::toTitle(const wpath_class& image)
{
    wpath_string alt;
    return toTitle(image, alt);
}

// Keeps the extension and joins with a slash, unlike toTitle: A.R1/a001.png.
wpath_string CutPath::toName(const wpath_class& image)
{
    const QString folder = image.parent_path().filename().toQString();
    const QString name = image.filename().toQString();
    return folder.isEmpty() ? name : folder + u'/' + name;
}

// Drops what stands before the first digit and the leading zeros of that number, and keeps the
// rest: "a001b" becomes "1b". A stem without digits gives an empty string.
wpath_string CutPath::toNumber(const wpath_class& image)
{
    const QString stem = image.filename().stem().toQString();
    qsizetype i = 0;
    while (i < stem.size() && !stem[i].isDigit())
        ++i;
    if (i == stem.size())
        return {};
    qsizetype end = i;
    while (end < stem.size() && stem[end].isDigit())
        ++end;
    QString digits = stem.mid(i, end - i);
    // The last digit is kept even when it is a zero, so "a000" gives "0" and not an empty number.
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    return digits + stem.mid(end);
}

wpath_string CutPath::toNormalDot(const wpath_string& text)
{
    QString t = text.str();
    // U+FF0E is the fullwidth full stop. The take test compares with the ASCII dot, so a name
    // written with the wide one would not show its take.
    t.replace(QChar(0xFF0E), u'.');
    return t;
}

// True needs at least one existing image and no writable one: a read-only line image beside a
// writable paint image answers false, and so does a drawing without images. The owner's write bit
// is what counts, not whether this process could write.
bool CutPath::isReadOnly(const wpath_class& sub, const wpath_class& name) const
{
    // One stat a file tells both whether it is a file and its write bit:
    // the cut list asks this of every row at each state update.
    bool any = false;
    for (const wpath_class& f : {linePath(sub, name), paintPath(sub, name)}) {
        struct stat st {};
        if (f.empty() || !statAsHeld(bound_, f, st) || !S_ISREG(st.st_mode))
            continue;
        if (st.st_mode & S_IWUSR)
            return false;
        any = true;
    }
    return any;
}

// Gives the same answer as the shorter overload and also the time of the shown image, whose status
// is read once and used for both. imageTime is 0 when image is empty or cannot be read. An image
// outside the pair, such as a cel, supplies its time and has no say in the answer.
bool CutPath::isReadOnly(const wpath_class& sub, const wpath_class& name, const wpath_class& image,
                         std::int64_t& imageTime) const
{
    struct stat shown {};
    const bool read = !image.empty() && statAsHeld(bound_, image, shown);
    imageTime = read ? fos::file_time(shown) : 0;
    // The image first: a writable one answers alone.
    wpath_class pair[2] = {linePath(sub, name), paintPath(sub, name)};
    if (pair[1] == image)
        std::swap(pair[0], pair[1]);
    bool any = false;
    for (const wpath_class& f : pair) {
        struct stat st {};
        // For the shown image the status taken above decides and is reused; the other one is read
        // here.
        if (f == image ? !read : !statAsHeld(bound_, f, st))
            continue;
        if (f == image)
            st = shown;
        if (!S_ISREG(st.st_mode))
            continue;
        if (st.st_mode & S_IWUSR)
            return false;
        any = true;
    }
    return any;
}

// Works on the line and paint images as a pair and reports the reason for a failure in errno.
// left, when given, collects the images refused as links or for having several names. True also
// covers a pair that had the wanted state already.
bool CutPath::setReadOnly(const wpath_class& sub, const wpath_class& name, bool readOnly, PathSet* left) const
{
    // Both images are looked at before either changes: a link in one place
    // or a file with other names there leaves the pair as it is.
    std::vector<wpath_class> pair;
    // The loop goes on after a refusal so that left gets both images; with two refusals errno
    // carries the second.
    int refusal = 0;
    for (const wpath_class& f : {linePath(sub, name), paintPath(sub, name)}) {
        struct stat st {};
        if (f.empty())
            continue;
        if (::lstat(f.c_str(), &st) != 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                continue; // this image is missing
            refusal = errno;
        } else if (S_ISLNK(st.st_mode)) {
            refusal = ELOOP;
        } else if (!S_ISREG(st.st_mode)) {
            refusal = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        } else if (st.st_nlink > 1) {
            refusal = EMLINK;
        } else {
            pair.push_back(f);
            continue;
        }
        if (left && (refusal == ELOOP || refusal == EMLINK))
            left->insert(f);
    }
    if (refusal != 0) {
        errno = refusal;
        return false;
    }
    if (pair.empty()) {
        errno = ENOENT;
        return false;
    }
    // A mark refused on the way (a linked folder: ELOOP) takes back the one
    // made before it.
    std::vector<wpath_class> changed;
    for (const wpath_class& f : pair) {
        // Images already in the wanted state stay out of changed, so taking back does not touch a
        // mark that this call did not make.
        if (File::isReadOnly(f) == readOnly)
            continue;
        if (File::setReadOnly(f, readOnly, bound_)) {
            changed.push_back(f);
            continue;
        }
        // errno is saved before the earlier marks are taken back, because those calls may
        // overwrite it.
        const int error = errno;
        if (left && (error == ELOOP || error == EMLINK))
            left->insert(f);
        for (const wpath_class& done : changed)
            File::setReadOnly(done, !readOnly, bound_);
        errno = error;
        return false;
    }
    return true;
}

// A refused pair does not stop the run; the others are still changed and the answer is false at
// the end.
bool CutPath::setReadOnlyAll(bool readOnly, PathSet* left) const
{
    NameSet subs;
    enumLineSubDir(subs);
    enumPaintSubDir(subs);
    bool ok = true;
    for (const wpath_class& s : subs) {
        // Line and paint names go into one set, since setReadOnly handles both images of a name:
        // a001.png present in both trees is processed once.
        NameSet names;
        enumLineName(names, s);
        enumPaintName(names, s);
        for (const wpath_class& n : names)
            if (!setReadOnly(s, n, readOnly, left))
                ok = false;
    }
    return ok;
}

// Answers whether some image differs from the asked state, not whether they all have it:
// chkReadOnlyAll(true) is true as soon as one writable image is found. A cut without images
// answers false for either value.
bool CutPath::chkReadOnlyAll(bool readOnly) const
{
    NameSet subs;
    enumLineSubDir(subs);
    enumPaintSubDir(subs);
    for (const wpath_class& s : subs) {
        PathSet files;
        enumLinePath(files, s);
        enumPaintPath(files, s);
        for (const wpath_class& f : files)
            if (File::isReadOnly(f) != readOnly)
                return true;
    }
    return false;
}

} // namespace Kestrova
