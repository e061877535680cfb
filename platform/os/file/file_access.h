// The one way the program opens, reads and replaces files that may come
// from elsewhere. Reading: only regular files, opened without blocking (a
// FIFO, socket, device or folder in a file's place is refused with an error
// naming the path, never waited on), and never more bytes than the caller
// states. Locks: never through a link, never truncating a file this call
// did not create. Replacing: the new content goes to a temporary file in
// the target's folder (unnamed where the file system allows it) and is
// renamed over the target only when complete; a target that does not
// exist yet gets the unnamed file linked straight under its name.
#pragma once

#include <sys/stat.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace Kestrova::OS {

// A file that cannot be opened, read or replaced. what() is
// "<path>: <reason>"; error() the errno of the failing call (or the one
// that describes the refusal: EISDIR, ENODEV, EFBIG, ELOOP, ...).
class FileError : public std::runtime_error {
public:
    FileError(const std::string& path, const std::string& reason, int error);
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }
    int error() const { return error_; }

private:
    std::string path_;
    std::string reason_;
    int error_;
};

class Bound;

// An open regular file, read at explicit offsets.
class ReadFile {
public:
    // Opens path with O_NONBLOCK, O_NOCTTY and O_CLOEXEC, following links,
    // then fstat()s the descriptor and refuses anything but a regular file;
    // throws FileError (ENOENT when missing, so callers can tell "absent"
    // from "refused").
    explicit ReadFile(const std::string& path);
    // The same for a file below a held folder: opened relative to the
    // folder held (openFolderWithin), no link followed on the way nor in the
    // file's place (ELOOP), and refused (ESTALE) when the folder's name no
    // longer leads to the folder held, so that the file read is the held
    // folder's and the folder named. With usersOwnFile, path as named;
    // with none, refused (EINVAL).
    ReadFile(const std::string& path, const Bound& within);
    ReadFile(ReadFile&& other) noexcept;
    ReadFile& operator=(ReadFile&&) = delete;
    ReadFile(const ReadFile&) = delete;
    ~ReadFile();

    // Up to size bytes at offset, short only at the end; throws FileError.
    std::size_t readAt(std::uint64_t offset, void* data, std::size_t size) const;
    // The whole file. A file larger than maxBytes is refused (EFBIG) before
    // anything is read, and again if it grows past maxBytes meanwhile.
    std::string readAll(std::size_t maxBytes) const;

    int descriptor() const { return fd_; }
    // The size when opened.
    std::uint64_t size() const { return std::uint64_t(status_.st_size); }
    const struct stat& status() const { return status_; }
    const std::string& path() const { return path_; }
    // Hands the descriptor over to the caller, who closes it.
    int release();

private:
    void openNamed();
    // Takes the status of fd_ and refuses anything but a regular file.
    void keepOpenedFile();
    std::string path_;
    int fd_ = -1;
    struct stat status_ {};
};

// ReadFile(path).readAll(maxBytes).
std::string readFileBounded(const std::string& path, std::size_t maxBytes);

// Opens or creates a lock file for reading and writing, without following
// a link (O_NOFOLLOW) and without blocking; refuses anything but a regular
// file owned by this user. created tells whether this call made the file,
// so that only then may its content be replaced. Throws FileError.
int openLockFile(const std::string& path, bool& created);

// Where a change may land. Every changing function below takes one, and
// none has a default:
// - a folder of the user's (a cut folder, or an output folder the user
//   chose) that the changed path lies lexically below, held: opened once
//   (when the cut is opened, or at the start of the job for a folder the
//   user chose) and carried with the cut or the job. Each folder from the
//   held one down to the path's own is opened without following a link
//   (openat2 with RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS where the kernel
//   has it, else one openat with O_NOFOLLOW per name), and the change is
//   made relative to it, so every change descends from that very folder.
//   The folder may have been reached through a link when it was held; once
//   its name no longer leads to it (moved, or replaced by a link or another
//   folder), its changes are refused (ESTALE) at the check before each.
// - usersOwnFile(): the user's own file outside any cut (a document saved
//   through a save dialog, the profile, the autosave), in its own folder as
//   named. Each such call is listed in tools/fs-change-allowlist.
// - none(): no folder; every change is refused (EINVAL), never taken as
//   "anywhere".
class Bound {
public:
    // Opens folder now, following a link, and holds it; throws FileError
    // naming it (EINVAL for an empty name).
    static Bound held(const std::string& folder);
    // Holds folder opened from its parent (as named) without following a
    // link: a link in its place is refused (ELOOP). Throws FileError.
    static Bound heldWithoutLink(const std::string& folder);
    static Bound usersOwnFile();
    static Bound none();

    bool isUsersOwnFile() const { return usersOwn_; }
    bool isHeld() const { return held_ != nullptr; }
    // Both hold the one descriptor (one was copied from the other).
    bool holdsSame(const Bound& other) const { return held_ && held_ == other.held_; }
    const std::string& folder() const { return folder_; }
    // A new descriptor (O_RDONLY | O_DIRECTORY) of the held folder, which
    // the caller closes; throws FileError naming path.
    int open(const std::string& path) const;
    // Whether the folder's name leads to the held folder still (the same
    // device and inode when opened by its name afresh). Once it has been
    // found leading elsewhere, the hold and every copy of it stay stale:
    // false from then on, even if the name leads back here later.
    bool nameLeadsHere() const;
    // Throws FileError (ESTALE) naming path unless nameLeadsHere().
    void confirmName(const std::string& path) const;

private:
    friend void confirmHeldFolder(int folder, const std::string& path, const Bound& within);
    Bound() = default;
    static Bound holding(const std::string& folder, int fd);
    // The descriptor and its stale mark, shared by every copy (the
    // thumbnail worker's among them).
    struct Held {
        explicit Held(int descriptor) : fd(descriptor) {}
        ~Held();
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        const int fd;
        mutable std::atomic<bool> stale{false};
    };
    std::string folder_;
    std::shared_ptr<const Held> held_;
    bool usersOwn_ = false;
    bool noLink_ = false;
};

// Answers a descriptor (O_RDONLY | O_DIRECTORY) of path's folder, opened
// from within down as Bound says (with usersOwnFile, the folder as named),
// which the caller closes; throws FileError naming path: EXDEV when it
// lies outside within, ELOOP when a folder on the way is a link, ENOENT
// when one is missing, EINVAL for an empty bound.
int openFolderWithin(const std::string& path, const Bound& within);

// A descriptor (O_RDONLY | O_DIRECTORY) of folder itself, at or below
// within, opened from within down as openFolderWithin opens a file's
// folder; the caller closes it. Throws FileError naming folder.
int openFolderItselfWithin(const std::string& folder, const Bound& within);

// The status of the entry at path, taken in its folder opened from within
// down (openFolderWithin) and never through a link, not even in the
// entry's own place (a link answers as a link); within's own folder
// answers the held folder's status. With usersOwnFile, path as named
// (stat). What is read is the held folder's, whatever its name leads to
// now: the reads of a listing show the folder held. false with errno set
// (ENOENT, ELOOP for a linked folder on the way, EXDEV outside within,
// EINVAL for an empty bound).
bool statWithin(const std::string& path, const Bound& within, struct stat& status);

// Between the check and the change: runs testHooks::beforeChange, then
// throws FileError (ESTALE) when within's name no longer leads to the
// folder it holds, and opens path's folder from within once more and
// throws FileError (ELOOP) unless it is the folder held on folder, so that
// a folder swapped for a link meanwhile is refused and said; either failure
// leaves within stale (Bound::nameLeadsHere) for good. The change
// itself is made relative to the held folder, which no later swap can
// redirect.
void confirmHeldFolder(int folder, const std::string& path, const Bound& within);

// Makes folder and every missing folder between within and it, each by
// mkdirat on the folder above, opened from within down without following a
// link: nothing is made outside within, not even an empty folder, and a
// folder swapped for a link meanwhile is not followed. folder lies
// lexically at or below within, which must exist. Throws FileError naming
// folder: EXDEV outside within, ELOOP for a link on the way, ENOTDIR for a
// file in a folder's place. With usersOwnFile, the folders as named.
void makeFolderWithin(const std::string& folder, const Bound& within);

// Opens a file below within (openFolderWithin) to be written in place;
// flags as open(2) takes them (O_RDWR or O_WRONLY, O_CREAT, O_APPEND, ...).
// The held folder is confirmed (confirmHeldFolder) before the open.
// Never through a link (ELOOP); only a regular file with a single name:
// another hard link may be a file outside within, which an in-place write
// would change (EMLINK). O_TRUNC cuts the file only after these checks.
// Throws FileError.
int openWithin(const std::string& path, const Bound& within, int flags, mode_t mode = 0644);

// Writes a file so that a failure never destroys the previous one.
class AtomicReplace {
public:
    // FollowLink replaces the file a symbolic link points to, in that
    // file's folder, and keeps the link (a dangling link is an error);
    // ReplaceLink puts a new file in the place of a link, FIFO or other
    // non-folder (for files the program alone writes, where nothing
    // planted there may be written through or waited on).
    enum class Links { FollowLink, ReplaceLink };

    // Resolves the target and creates the temporary file; throws FileError.
    // With a folder as within, the target must lie below it
    // (openFolderWithin) and a link in its place is replaced, never followed
    // (links is then ReplaceLink); the folder is held open until the rename,
    // which is made in it, and refused (ELOOP) when the folder was swapped
    // meanwhile (confirmHeldFolder). links counts only with usersOwnFile.
    AtomicReplace(const std::string& target, Links links, const Bound& within);
    AtomicReplace(const AtomicReplace&) = delete;
    AtomicReplace& operator=(const AtomicReplace&) = delete;
    // Without commit() the temporary file goes and the target stays.
    ~AtomicReplace();

    // Appends bytes; throws FileError.
    void write(const void* data, std::size_t size);
    // Flushes, gives the file the target's permission bits (a new file the
    // usual ones under the process mask) and renames it over the target;
    // throws FileError.
    void commit();

    // The descriptor of the temporary file, for libraries that write
    // through their own calls.
    int descriptor() const { return fd_; }
    // The path given, and the file that is replaced (the link's target; a
    // path through /proc/self/fd to the held folder, with within).
    const std::string& target() const { return target_; }
    const std::string& replacedPath() const { return replaced_; }
    // A path through which the temporary file can be opened while it is
    // written (/proc/self/fd/N for an unnamed one).
    std::string temporaryPath() const;

private:
    // Resolves replaced_ and creates the temporary file.
    void prepare(Links links);
    [[noreturn]] void fail(const std::string& reason, int error) const;

    std::string target_;
    std::string replaced_;
    std::string folder_;
    std::string named_; // the temporary's name, once it has one
    int fd_ = -1;
    int folderFd_ = -1; // the held folder, with within
    Bound within_;
    bool committed_ = false;
};

// The part of a file's name that a file kept beside it copies, when
// extraBytes more make the side file's name: the name itself when the
// whole fits in the file system's 255 bytes, else its start (cut between
// UTF-8 characters) and "~" with the first sideNameDigestBytes of the
// SHA-256 of the whole name in hex, so that the side file's name fits and
// no other name shares it.
constexpr std::size_t sideNameDigestBytes = 16;
std::string sideName(const std::string& name, std::size_t extraBytes);

// The temporary files that replace a file of this name are named
// "." + stem + temporaryMark + six letters or digits, at most 255 bytes:
// a form the user's own files do not take, so that only the program's
// temporaries are ever swept. temporaryPrefix is everything before the
// six letters.
constexpr char temporaryMark[] = ".celvane-tmp.";
std::string temporaryPrefix(const std::string& name);

// Temporary files older than an hour that an interrupted AtomicReplace of
// target left beside it (temporaryPrefix and six letters or digits, regular
// files owned by this user); removed by every replace. Answers how many
// went.
int removeStaleTemporaries(const std::string& target);

// Hooks through which tests make the rare failures happen.
namespace testHooks {
// AtomicReplace::commit fails with EIO, replacing nothing, while set.
extern bool failCommit;
// Called with the changed path by confirmHeldFolder, between the check and
// the change, so that a test can swap a folder for a link there.
extern std::function<void(const std::string& path)> beforeChange;
// Called with the path by every ReadFile before it opens the file, so that
// a test can exchange a folder between a hold and the read.
extern std::function<void(const std::string& path)> beforeRead;
} // namespace testHooks

// Gives the file at from the name to, both lying below within (each folder
// opened by openFolderWithin, so no link on the way is followed), never
// replacing what to names (EEXIST) and never moving a link's target: the
// name itself moves. Throws FileError naming from.
void renameWithin(const std::string& from, const std::string& to, const Bound& within);

// Removes the regular file at path below within (openFolderWithin), never
// through a link: a link or anything else but a regular file in its place
// stays (EINVAL, EISDIR for a folder). A missing file is no error: answers
// whether a file went. Throws FileError.
bool removeFileWithin(const std::string& path, const Bound& within);

} // namespace Kestrova::OS
