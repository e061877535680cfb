// File helpers of common: existence and search with wildcards, numbered
// neighbours, folders, copy and move that never replace a destination, the
// trash, the read-only flag, relative paths, and the file name rules that
// keep names usable on every system the files are exchanged with.
//
// Failures answer false with errno set (EEXIST for an existing
// destination); nothing here throws for a file system error.
//
// Every change takes a Bound, never by default (OS::Bound): a cut folder or
// a folder the user chose, that the changed paths lie below, or
// Bound::usersOwnFile() for the user's own file outside any cut. With a
// folder, the folders from the bound down are opened without following a
// link and held, the checks are made in the held folder, and the change is
// made relative to it (renameat, unlinkat, linkat, mkdirat, a chmod of the
// held file): a path reached through a linked folder is refused (ELOOP),
// one outside the bound too (EXDEV), an empty bound as well (EINVAL), and
// a folder swapped for a link between the check and the change is refused
// too (ELOOP, OS::confirmHeldFolder), its change never made outside. Searches put
// "*" and "?" in the last component only, ignore ASCII case, take "*.*" as
// everything, never list "." or "..", and never follow a link to a folder,
// so a link loop cannot make them run forever. A name on disk that is no
// UTF-8 is skipped and named once in theErrDlg, its bytes escaped.
#pragma once

#include "common/fos/wpath.h"

#include "os/file/file_access.h"

#include <QString>

#include <cstdint>
#include <set>

class CWnd;

namespace Kestrova::File {

using PathSet = std::set<fos::wpath_class>;

// OS::Bound on the program's paths: a held folder or the user's own file.
class Bound : public OS::Bound {
public:
    Bound(const OS::Bound& bound) : OS::Bound(bound) {}
    // The folder opened now and held (for a job on a folder the user chose,
    // or a cut when it is opened); throws OS::FileError.
    static Bound held(const fos::wpath_class& folder) { return OS::Bound::held(folder.native()); }
    // An output folder the user chose, made as named (with the folders
    // above it) when missing, then held; throws OS::FileError.
    static Bound chosenFolder(const fos::wpath_class& folder);
    static Bound usersOwnFile() { return OS::Bound::usersOwnFile(); }
    static Bound none() { return OS::Bound::none(); }
};

// The user is told this (a short reason) for a change refused because the
// folder it was bound to was moved or replaced while it was open (ESTALE);
// any other error reads as the system says it.
QString errorReason(int error);

// Anything (file or folder) matches the pattern.
bool existsFile(const fos::wpath_class& pattern);
// Adds the full paths of the matching files (regular files, also through a
// link) or folders (not links); true when something matched.
bool findFile(PathSet& found, const fos::wpath_class& pattern);
bool findFolder(PathSet& found, const fos::wpath_class& pattern);
// And the full paths of the matching links to folders, which it leaves
// out, into linked: one reading of the folder for both; with within, the
// folder is listed from that hold as below.
bool findFolder(PathSet& found, const fos::wpath_class& pattern, PathSet& linked, const Bound* within = nullptr);
// The same in a held folder's tree (within): the folder listed is the one
// reached from the held folder down (OS::openFolderItselfWithin, no link
// followed on the way), whatever its name leads to now. With usersOwnFile,
// as above.
bool findFile(PathSet& found, const fos::wpath_class& pattern, const Bound& within);
bool findFolder(PathSet& found, const fos::wpath_class& pattern, const Bound& within);
// Adds the names of the matching files.
bool findFileNames(std::set<fos::wpath_string>& names, const fos::wpath_class& pattern);
// The file whose name has the same text around its last run of digits and
// the next lower (higher) number, in path order among the folder's files
// whose names match pattern (a wildcard name); empty when there is none.
fos::wpath_class findPreviousFile(const fos::wpath_class& file, const fos::wpath_class& pattern = u"*");
fos::wpath_class findNextFile(const fos::wpath_class& file, const fos::wpath_class& pattern = u"*");
// The path's extension equals ext ignoring case (ext with or without dot).
bool hasExt(const fos::wpath_class& path, const fos::wpath_string& ext);

// Mode 0: the folder exists (quiet). Mode -1: it exists and can be written
// into, else a box names the folder and the reason.
bool chkFolder(const fos::wpath_class& folder, int mode);
// Creates the folder with its parents; true when it exists afterwards.
// folder lies at or below within (a cut folder, or an output folder the
// user chose, made as named when missing), and every folder from within
// down is made and opened without following a link (OS::makeFolderWithin):
// nothing is made outside within (ELOOP for a link on the way, EXDEV
// outside, ENOTDIR for a file in a folder's place).
bool makeFolder(const fos::wpath_class& folder, const Bound& within);
// Removes an empty folder; a folder with content stays (false, ENOTEMPTY),
// a link in its place too (ENOTDIR).
bool removeFolder(const fos::wpath_class& folder, const Bound& within);
// Takes back an empty folder the caller's own operation made below within:
// removed from the held folder, where it was made, even once within's name
// leads elsewhere (the operation is refused from then on); never through a
// link. A folder with content stays (false, ENOTEMPTY).
bool takeBackFolder(const fos::wpath_class& folder, const Bound& within);

// Copies a regular file to a path that does not exist (else EEXIST): the
// copy is written to a temporary file in the destination's held folder and
// linked into place only when complete, so a failure leaves no partial
// file. Keeps the source's permission bits and last write time. A source
// inside within is taken from its held folder and is never a link; one
// outside is the user's own, read from its folder as named.
bool copyFile(const fos::wpath_class& from, const fos::wpath_class& to, const Bound& within);
// Moves a file or folder to a path that does not exist (else EEXIST),
// from the held folder to the held folder, the source taken as copyFile's;
// across file systems a file is copied and the source removed only after
// the copy is complete.
bool moveFile(const fos::wpath_class& from, const fos::wpath_class& to, const Bound& within);
// Moves a file over an existing target, the one move that replaces (a
// file's converted name inside its cut), from the held folder to the held
// folder: a link in the target's place is replaced, never followed.
bool replaceFile(const fos::wpath_class& from, const fos::wpath_class& to, const Bound& within);
// Moves to the user's trash (the freedesktop rules: $XDG_DATA_HOME/Trash,
// its record info/<name>.trashinfo put in place whole first under a name no
// other has, one left by a trash killed before its move given back, the
// file renamed from its held folder into files/ under the same name; a
// trash on another file system gets a copy and the file is removed from
// the held folder once the copy is whole). false with errno set when the
// trash refuses. Never deletes instead: deleting for good is for the
// caller to ask. A link goes as itself, never what it points to.
bool goTrash(const fos::wpath_class& path, const Bound& within, CWnd* owner = nullptr);
bool goTrash(const PathSet& paths, const Bound& within, CWnd* owner = nullptr);
// The same for one file, telling where in the trash it went.
bool goTrash(const fos::wpath_class& path, const Bound& within, fos::wpath_class& inTrash, CWnd* owner = nullptr);
// Puts a file that goTrash moved to inTrash back at path (which must not
// exist) below within, the folder it goes back into (a link on the way is
// never followed), and drops the trash's record of it; false with errno
// set.
bool restoreFromTrash(const fos::wpath_class& inTrash, const fos::wpath_class& path, const Bound& within);
// Deletes a regular file for good (OS::removeFileWithin: never a link or
// what it points to); false with errno set (ENOENT when missing, EISDIR
// for a folder, EINVAL or ENODEV for anything else).
bool deleteFile(const fos::wpath_class& path, const Bound& within);

// The write bits: read-only has no owner write bit; a missing file is not
// read-only. Setting clears every write bit; clearing gives the owner one.
// Only a regular file of one name is marked: a link in its place (ELOOP)
// and a file with other names (EMLINK; another name may be a file outside
// the cut) are left as they are.
bool isReadOnly(const fos::wpath_class& path);
// The same for a regular file below within, taken from the held folder
// (OS::statWithin: no link followed, a link is not read-only).
bool isReadOnly(const fos::wpath_class& path, const Bound& within);
// The last write time (as fos::last_write_time) of the entry at path below
// within, from the held folder (OS::statWithin); 0 when it cannot be read.
std::int64_t lastWriteTime(const fos::wpath_class& path, const Bound& within);
bool setReadOnly(const fos::wpath_class& path, bool readOnly, const Bound& within);

// Whether a part of the path (its file name or a folder's) is longer than
// the file system's 255 bytes, so that no file can have it.
bool hasNameTooLong(const fos::wpath_class& path);

// path joined to base unless it is absolute, with "." and ".." resolved.
fos::wpath_class toComplatePath(const fos::wpath_class& base, const fos::wpath_class& path);
// path relative to base when it lies inside base; otherwise path unchanged.
fos::wpath_class toRelativePath(const fos::wpath_class& base, const fos::wpath_class& path);

// The characters no file name may hold: \ / : * ? " < > | (control
// characters are refused as well).
const QString& fileNameInvalidChars();
bool isInvalidFileNameChar(QChar c);
// CON, PRN, AUX, NUL, COM1..COM9, LPT1..LPT9 in any case, with or without
// an extension.
bool chkDeviceName(const QString& name);
// A name every system accepts: invalid characters become "_", trailing dots
// and spaces go, a reserved name gets "_" after its stem, never "", "." or
// "..", at most 255 UTF-8 bytes.
QString toValidFileName(const QString& name);

// Hooks through which tests make the rare failures happen.
namespace testHooks {
// copyFile fails with EIO after this many bytes (negative: never).
extern std::int64_t failCopyAfterBytes;
// moveFile takes every rename as crossing file systems.
extern bool forceCrossDevice;
// moveFile counts its calls in moveCalls and fails with EIO (moving
// nothing) on the calls whose numbers failMoveCalls holds.
extern std::set<int> failMoveCalls;
extern int moveCalls;
} // namespace testHooks

} // namespace Kestrova::File
