/*
 * Opens, reads, locks, replaces, renames and removes files, for the most part relative to a held
 * folder, so that a folder swapped under its name is noticed. A Bound carries either a folder
 * descriptor or the mark of a user's own file; openTreeWithin turns it and a path into a folder
 * descriptor, and the operations then reach the last name through it. Changes in a held folder
 * call confirmHeldFolder shortly before they act. AtomicReplace collects the new content in a
 * temporary file and gives it the target's name in commit. Most failures are thrown as FileError
 * with an errno.
 */
#include "os/file/file_access.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <linux/openat2.h>
#include <random>
#include <sys/syscall.h>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace Kestrova::OS {

namespace testHooks {
// Makes commit fail with EIO before it changes anything.
bool failCommit = false;
// Called at the start of confirmHeldFolder, between the opening of a folder and its comparison,
// which lets a test swap the folder at that moment.
std::function<void(const std::string& path)> beforeChange;
std::function<void(const std::string& path)> beforeRead;
} // namespace testHooks

namespace {

std::string withErrno(const char* what, int error) { return std::string(what) + " (" + std::strerror(error) + ")"; }

// The reason a file of this type is refused, and the errno that says it.
std::pair<std::string, int> refusalOf(mode_t mode)
{
    // None of these errnos may be 0, since keepRegularFile takes 0 to mean that there is no
    // refusal.
    if (S_ISDIR(mode))
        return {"is a folder, not a file", EISDIR};
    if (S_ISFIFO(mode))
        return {"is a FIFO, not a regular file", EINVAL};
    if (S_ISSOCK(mode))
        return {"is a socket, not a regular file", EINVAL};
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return {"is a device, not a regular file", ENODEV};
    return {"is not a regular file", EINVAL};
}

// Closes fd and throws when the file open on it is no regular file, or when
// further, given its status, names a reason (an errno other than 0).
template <typename Further>
void keepRegularFile(int fd, const std::string& path, Further further)
{
    struct stat st {};
    std::pair<std::string, int> refusal;
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        refusal = {withErrno("cannot read its status", e), e};
    } else if (!S_ISREG(st.st_mode)) {
        refusal = refusalOf(st.st_mode);
    } else {
        // Runs only once the file is known to be regular, so further may also act on it, as
        // openWithin does when it cuts the file.
        refusal = further(st);
    }
    if (refusal.second != 0) {
        ::close(fd);
        throw FileError(path, refusal.first, refusal.second);
    }
}

// The process's file-creation mask, read without changing it: umask() can
// only be read by setting it, which would briefly give files that other
// threads create in between the permissions of an empty mask.
mode_t processUmask()
{
    // A line longer than the buffer arrives in pieces, which does no harm because only a piece
    // starting with "Umask:" matches. The value is octal: "0022" is read as 022. Where the file or
    // the line is missing, 022 is assumed.
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found)
            return mode_t(mask) & 0777;
    }
    return 022;
}

std::string folderOf(const std::string& path)
{
    // "a" gives ".", "/a" gives "/" and "/x/a" gives "/x", so the result can always be opened as a
    // folder name.
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    // A path that ends in a slash gives an empty name.
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The reason for an errno, in the program's words where the system's are
// unclear: a name past the file system's limit is the name's own fault.
std::string reasonOf(const char* what, int error)
{
    return error == ENAMETOOLONG ? std::string("the name is too long") : withErrno(what, error);
}

void syncFolder(const std::string& folder)
{
    // Errors are ignored: the change in the folder has already been made and cannot be taken back
    // here.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

constexpr char randomLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// Used both to make names and to recognise them; temporaryName and isTemporaryNameOf must agree on
// it, or left-over files are no longer found.
constexpr std::size_t randomCount = 6;

// The prefix, then six random letters or digits.
std::string temporaryName(const std::string& folder, const std::string& name)
{
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::string suffix(randomCount, 'x');
    // The array's size counts the closing NUL, so 1 is taken off and the index runs from 0 to 61.
    for (char& c : suffix)
        c = randomLetters[random() % (sizeof randomLetters - 1)];
    return folder + "/" + temporaryPrefix(name) + suffix;
}

bool isTemporaryNameOf(const std::string& entry, const std::string& name)
{
    const std::string prefix = temporaryPrefix(name);
    // The exact length and prefix are both required, so a file whose name merely begins like a
    // temporary is left alone.
    if (entry.size() != prefix.size() + randomCount || entry.compare(0, prefix.size(), prefix) != 0)
        return false;
    return entry.find_first_not_of(randomLetters, prefix.size()) == std::string::npos;
}

} // namespace

std::string sideName(const std::string& name, std::size_t extraBytes)
{
    constexpr std::size_t nameMax = 255;
    // extraBytes is what the caller will add around the name; the sum must stay within 255 bytes,
    // the usual limit for one name.
    if (name.size() + extraBytes <= nameMax)
        return name;
    // A name this long keeps its start and gains a digest of the whole, so
    // that two long names with the same start never share a side file.
    const QByteArray digest =
        QCryptographicHash::hash(QByteArrayView(name.data(), qsizetype(name.size())), QCryptographicHash::Sha256)
            .left(sideNameDigestBytes)
            .toHex();
    const std::string tail = "~" + digest.toStdString();
    // With a tail of t bytes, a 250-byte name and extraBytes 10 keep at most 245 - t bytes. The
    // min stops the unsigned subtraction from wrapping when the additions alone pass 255; then
    // nothing of the name is kept. name[keep] is the first byte dropped, so a continuation byte
    // there means the cut would split a character.
    std::size_t keep = nameMax - std::min(nameMax, extraBytes + tail.size());
    // Cut between characters, never inside a UTF-8 sequence.
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    return name.substr(0, keep) + tail;
}

std::string temporaryPrefix(const std::string& name)
{
    // The leading dot, the mark without its NUL and the random letters: everything temporaryName
    // adds to the name within the folder.
    constexpr std::size_t decoration = 1 + sizeof temporaryMark - 1 + randomCount;
    return "." + sideName(name, decoration) + temporaryMark;
}

// Path and reason are also kept apart, so a caller can throw the reason again under another path,
// as commit does through fail.
FileError::FileError(const std::string& path, const std::string& reason, int error)
    : std::runtime_error(path.empty() ? reason : path + ": " + reason), path_(path), reason_(reason), error_(error)
{
}

// ------------------------------------------------------------------ reading

ReadFile::ReadFile(const std::string& path) : path_(path) { openNamed(); }

void ReadFile::openNamed()
{
    if (testHooks::beforeRead)
        testHooks::beforeRead(path_);
    // Without O_NONBLOCK, opening a FIFO would wait for a writer before keepOpenedFile could
    // refuse it. Links are followed here, unlike in the constructor that takes a held folder.
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0) {
        const int e = errno;
        throw FileError(path_, reasonOf("cannot open", e), e);
    }
    keepOpenedFile();
}

ReadFile::ReadFile(const std::string& path, const Bound& within) : path_(path)
{
    if (within.isUsersOwnFile()) {
        openNamed();
        return;
    }
    if (testHooks::beforeRead)
        testHooks::beforeRead(path);
    // Throws on its own when the folder cannot be reached; no descriptor is open yet at that
    // point.
    const int folder = openFolderWithin(path, within);
    // A path ending in a slash has an empty file name after normalisation and is answered with
    // EISDIR.
    const std::string name = std::filesystem::path(path).lexically_normal().filename().native();
    fd_ = name.empty() ? -1 : ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
    // errno means something only when the open failed; after a success e is not looked at.
    int e = name.empty() ? EISDIR : errno;
    struct stat st {};
    if (fd_ < 0 && (e == ELOOP || e == ENOTDIR) && ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(st.st_mode))
        e = ELOOP;
    ::close(folder);
    if (fd_ < 0)
        throw FileError(path, e == ELOOP ? std::string("is a symbolic link") : reasonOf("cannot open", e), e);
    // What is read is the held folder's file, and that folder is still the
    // one the name leads to: what is shown under the name is what is held.
    if (!within.nameLeadsHere()) {
        ::close(fd_);
        // Certain to throw: the failed check above has marked the hold stale, so asking again
        // cannot succeed even if the name leads back by now.
        within.confirmName(path);
    }
    keepOpenedFile();
}

void ReadFile::keepOpenedFile()
{
    // Called from constructors, and a constructor that throws runs no destructor. Each failure
    // here therefore closes fd_ itself before throwing.
    const std::string& path = path_;
    if (::fstat(fd_, &status_) != 0) {
        const int e = errno;
        ::close(fd_);
        throw FileError(path, withErrno("cannot read its status", e), e);
    }
    if (!S_ISREG(status_.st_mode)) {
        ::close(fd_);
        const auto [reason, e] = refusalOf(status_.st_mode);
        throw FileError(path, reason, e);
    }
    // Reads of a regular file never block; the flag only guarded the open.
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

ReadFile::ReadFile(ReadFile&& other) noexcept : path_(std::move(other.path_)), fd_(other.fd_), status_(other.status_)
{
    // The descriptor has one owner; without this both objects would close it.
    other.fd_ = -1;
}

ReadFile::~ReadFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

int ReadFile::release()
{
    // The caller now owns the descriptor and must close it. The object can no longer read, and its
    // destructor leaves the descriptor alone.
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

std::size_t ReadFile::readAt(std::uint64_t offset, void* data, std::size_t size) const
{
    // pread may deliver less than asked, so the loop goes on until size bytes are there or the
    // file ends. A result below size therefore means the end of the file: 10 bytes asked at offset
    // 95 of a 100-byte file return 5. The descriptor's own position is not moved.
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd_, static_cast<char*>(data) + done, size - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int e = errno;
            throw FileError(path_, withErrno("cannot read", e), e);
        }
        if (n == 0)
            break;
        done += std::size_t(n);
    }
    return done;
}

std::string ReadFile::readAll(std::size_t maxBytes) const
{
    const auto tooLarge = [&] {
        return FileError(path_, "is larger than " + std::to_string(maxBytes) + " bytes", EFBIG);
    };
    if (size() > maxBytes)
        throw tooLarge();
    std::string bytes(std::size_t(size()), '\0');
    // A file that shrank since it was opened gives fewer bytes; the string is cut to what was
    // read, and the search for growth is skipped.
    bytes.resize(readAt(0, bytes.data(), bytes.size()));
    // A file that grew meanwhile: one byte more than allowed tells.
    if (bytes.size() == size()) {
        // With maxBytes 10 and size() 8, a file grown to 12 bytes delivers 4 more here, and 8 + 4
        // exceeds 10, so EFBIG is thrown. The loop also reads files that report size 0 yet have
        // content, as those under /proc do.
        char more[4096];
        for (;;) {
            const std::size_t n = readAt(bytes.size(), more, sizeof more);
            if (n == 0)
                break;
            if (bytes.size() + n > maxBytes)
                throw tooLarge();
            bytes.append(more, n);
        }
    }
    return bytes;
}

std::string readFileBounded(const std::string& path, std::size_t maxBytes) { return ReadFile(path).readAll(maxBytes); }

// ------------------------------------------------------------------- locks

int openLockFile(const std::string& path, bool& created)
{
    created = false;
    // O_EXCL lets exactly one process create the file, which is how created can be told truly. The
    // second open has no O_CREAT and only takes a file that already exists.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd >= 0) {
        created = true;
    } else if (errno == EEXIST) {
        fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    }
    if (fd < 0) {
        const int e = errno;
        throw FileError(path,
                        e == ELOOP ? std::string("is a symbolic link, not a lock file")
                                   : reasonOf("cannot open the lock file", e),
                        e);
    }
    keepRegularFile(fd, path, [](const struct stat& st) -> std::pair<std::string, int> {
        // An existing lock file must belong to the effective user; keepRegularFile closes the
        // descriptor when it does not.
        if (st.st_uid != ::geteuid())
            return {"the lock file belongs to another user", EPERM};
        return {};
    });
    return fd;
}

// ------------------------------------------------------- within a folder

Bound::Held::~Held() { ::close(fd); }

Bound Bound::holding(const std::string& folder, int fd)
{
    // Takes ownership of fd. Copies of the Bound share one Held, and with it the descriptor and
    // the stale mark; the descriptor is closed when the last copy goes.
    Bound bound;
    bound.folder_ = folder;
    bound.held_ = std::make_shared<const Held>(fd);
    return bound;
}

Bound Bound::held(const std::string& folder)
{
    if (folder.empty())
        throw FileError(folder, "has no folder it must lie in", EINVAL);
    // A link in the folder's own name is followed here; heldWithoutLink refuses it.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        throw FileError(folder, withErrno("cannot open the folder", e), e);
    }
    return holding(folder, fd);
}

namespace {

// The folder's name in its parent (the parent as named), without
// following a link in the last place: -1 with errno set.
int openLastWithoutLink(const std::string& folder)
{
    // "x/cut/" is normalised with an empty last part, so the parent "x/cut" is taken to get "cut"
    // as the name. A bare "cut" has no parent, and "." stands in for it.
    std::filesystem::path normal = std::filesystem::path(folder).lexically_normal();
    if (normal.has_parent_path() && normal.filename().empty())
        normal = normal.parent_path();
    const std::string parent = normal.has_parent_path() ? normal.parent_path().native() : std::string(".");
    const int above = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (above < 0)
        return -1;
    // For a link, O_DIRECTORY together with O_NOFOLLOW can fail with ENOTDIR, just as for a plain
    // file. The status of the entry tells the two apart, and a link is reported as ELOOP.
    const int fd = ::openat(above, normal.filename().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int e = errno;
    struct stat st {};
    if (fd < 0 && e == ENOTDIR && ::fstatat(above, normal.filename().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(st.st_mode))
        errno = ELOOP;
    else
        errno = e;
    // close may change errno, which the callers read after a -1.
    const int kept = errno;
    ::close(above);
    errno = kept;
    return fd;
}

} // namespace

Bound Bound::heldWithoutLink(const std::string& folder)
{
    if (folder.empty())
        throw FileError(folder, "has no folder it must lie in", EINVAL);
    const int fd = openLastWithoutLink(folder);
    if (fd < 0) {
        const int e = errno;
        throw FileError(folder, e == ELOOP ? std::string("is a symbolic link") : withErrno("cannot open the folder", e),
                        e);
    }
    Bound bound = holding(folder, fd);
    // Makes nameLeadsHere open the name the same way: a link later put in the folder's place
    // counts as a replacement even if it leads to the same folder.
    bound.noLink_ = true;
    return bound;
}

Bound Bound::usersOwnFile()
{
    Bound bound;
    bound.usersOwn_ = true;
    return bound;
}

// Neither held nor the user's own: open refuses it with EINVAL and nameLeadsHere answers false.
Bound Bound::none() { return Bound(); }

int Bound::open(const std::string& path) const
{
    if (usersOwn_ || !held_)
        throw FileError(path, "has no folder it must lie in", EINVAL);
    // The caller gets a duplicate of its own to close, so openTreeWithin can close descriptors as
    // it descends without ending the hold.
    const int fd = ::fcntl(held_->fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        const int e = errno;
        throw FileError(path, withErrno("cannot open its folder", e), e);
    }
    return fd;
}

bool Bound::nameLeadsHere() const
{
    // Without a held folder there is nothing to compare: a user's own file passes, an empty Bound
    // does not.
    if (!held_)
        return usersOwn_;
    if (held_->stale.load())
        return false;
    const int fd = noLink_ ? openLastWithoutLink(folder_) : ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat now {
    }, kept{};
    // Device and inode together identify the folder, whatever its name. A failed open or status
    // counts as different, so a folder that cannot be opened for a moment also ends the hold for
    // good.
    const bool same = fd >= 0 && ::fstat(fd, &now) == 0 && ::fstat(held_->fd, &kept) == 0 &&
                      now.st_dev == kept.st_dev && now.st_ino == kept.st_ino;
    if (fd >= 0)
        ::close(fd);
    // A name that led elsewhere once may lead back by the next check: the
    // hold never trusts it again.
    if (!same)
        held_->stale.store(true);
    return same;
}

void Bound::confirmName(const std::string& path) const
{
    if (!nameLeadsHere())
        throw FileError(path, "the folder " + folder_ + " was moved or replaced while it was open", ESTALE);
}

namespace {

// The folder as named, for the user's own files; with create, made first
// with its parents.
int openOwnFolder(const std::filesystem::path& folder, const std::string& path, bool create)
{
    const std::string named = folder.empty() ? std::string(".") : folder.native();
    if (create) {
        std::error_code ec;
        // The error code is dropped because the open below fails too if the folder is still
        // missing, and its errno is the one reported.
        std::filesystem::create_directories(named, ec);
    }
    const int fd = ::open(named.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        throw FileError(path, reasonOf(create ? "cannot make the folder" : "cannot open its folder", e), e);
    }
    return fd;
}

// Opens the folder name in parent without following a link: -1 with error
// set, ELOOP where a link stands in its place.
int openSubFolder(int parent, const char* name, int& error)
{
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Copied on success as well; it has a meaning only when -1 is returned.
    error = errno;
    struct stat st {};
    if (fd < 0 && (error == ENOTDIR || error == ELOOP) && ::fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(st.st_mode))
        error = ELOOP;
    return fd;
}

// Opens folder (lexically below within, or within itself) by descending
// from within without following a link; with create, a missing folder on
// the way is made by mkdirat on the folder above, so nothing is made
// outside within. Errors name path.
int openTreeWithin(const std::filesystem::path& folder, const Bound& within, const std::string& path, bool create)
{
    namespace fs = std::filesystem;
    if (within.isUsersOwnFile())
        return openOwnFolder(folder.lexically_normal(), path, create);
    if (!within.isHeld())
        throw FileError(path, "has no folder it must lie in", EINVAL);
    fs::path root = fs::path(within.folder()).lexically_normal();
    if (root.has_parent_path() && root.filename().empty())
        root = root.parent_path(); // "cut/" is "cut"
    fs::path normal = folder.lexically_normal();
    if (normal.has_parent_path() && normal.filename().empty())
        normal = normal.parent_path();
    // Purely by name: below "/data/cut", the folder "/data/cut/a/b" gives "a/b", while
    // "/data/cut/../x" is first normalised to "/data/x" and gives "../x", which is refused with
    // EXDEV. The result is empty when one path is absolute and the other relative.
    const fs::path relative = normal.lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..")
        throw FileError(path, "lies outside the folder " + within.folder(), EXDEV);
    int fd = within.open(path);
    // The bound itself was asked for, and its duplicate is already the answer. Nothing is created
    // in this case, even with create.
    if (relative == ".")
        return fd;
    if (!create) {
        // The whole way at once where the kernel can: no link, nothing
        // above the bound. Any refusal is told by the walk below.
        struct open_how how {};
        how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
        how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
        // A failure, for example on a kernel without openat2, leaves fd open as the starting point
        // of the walk.
        const int reached = int(::syscall(SYS_openat2, fd, relative.c_str(), &how, sizeof how));
        if (reached >= 0) {
            ::close(fd);
            return reached;
        }
    }
    // Only for the messages; the walk itself goes by descriptors, one part at a time.
    fs::path reached = root;
    for (const fs::path& part : relative) {
        if (part == "." || part.empty())
            continue;
        reached /= part;
        // mkdirat makes no folder through a link: a link in the way is
        // EEXIST, and the open below refuses it.
        if (create && ::mkdirat(fd, part.c_str(), 0777) != 0 && errno != EEXIST) {
            const int e = errno;
            ::close(fd);
            throw FileError(path, reasonOf(("cannot make the folder " + reached.string()).c_str(), e), e);
        }
        int e = 0;
        // The folder above is closed as soon as the next one is open or refused, so just one
        // descriptor is held at a time and none is left when the throw below is reached.
        const int next = openSubFolder(fd, part.c_str(), e);
        ::close(fd);
        if (next < 0)
            throw FileError(path,
                            e == ELOOP     ? "its folder " + reached.string() + " is a symbolic link"
                            : e == ENOTDIR ? reached.string() + " is not a folder"
                                           : withErrno("cannot open its folder", e),
                            e);
        fd = next;
    }
    return fd;
}

} // namespace

int openFolderWithin(const std::string& path, const Bound& within)
{
    // The parent is taken from the normalised name, so the bound's own path lies outside here: its
    // parent is above the bound. statWithin therefore treats that path separately.
    return openTreeWithin(std::filesystem::path(path).lexically_normal().parent_path(), within, path, false);
}

int openFolderItselfWithin(const std::string& folder, const Bound& within)
{
    return openTreeWithin(std::filesystem::path(folder).lexically_normal(), within, folder, false);
}

bool statWithin(const std::string& path, const Bound& within, struct stat& status)
{
    namespace fs = std::filesystem;
    // A user's own file is looked up through links; below a held folder, a link in the last place
    // is described itself. On false, errno holds the reason in each branch.
    if (within.isUsersOwnFile())
        return ::stat(path.c_str(), &status) == 0;
    if (!within.isHeld() || path.empty()) {
        errno = EINVAL;
        return false;
    }
    fs::path normal = fs::path(path).lexically_normal();
    if (normal.has_parent_path() && normal.filename().empty())
        normal = normal.parent_path();
    fs::path root = fs::path(within.folder()).lexically_normal();
    if (root.has_parent_path() && root.filename().empty())
        root = root.parent_path();
    int folder = -1;
    try {
        // The bound itself is opened directly, since openFolderWithin would ask for its parent and
        // be refused.
        folder = normal.lexically_relative(root) == "." ? within.open(path) : openFolderWithin(normal.native(), within);
    } catch (const FileError& e) {
        errno = e.error();
        return false;
    }
    const bool itself = normal.lexically_relative(root) == ".";
    const int done =
        itself ? ::fstat(folder, &status) : ::fstatat(folder, normal.filename().c_str(), &status, AT_SYMLINK_NOFOLLOW);
    const int e = errno;
    ::close(folder);
    // Restored because close may have changed it and the caller reads errno after a false.
    errno = e;
    return done == 0;
}

void confirmHeldFolder(int folder, const std::string& path, const Bound& within)
{
    if (testHooks::beforeChange)
        testHooks::beforeChange(path);
    if (within.isUsersOwnFile())
        return;
    // First the bound's own name is checked, then below the path's folder is opened anew from the
    // bound and compared with the descriptor the caller works on. The first check sees a swapped
    // bound, the second a swapped folder further down.
    within.confirmName(path);
    int again = -1;
    try {
        again = openFolderWithin(path, within);
    } catch (const FileError& e) {
        // A link where the folder was a moment ago: swapped meanwhile.
        if (e.error() == ELOOP)
            within.held_->stale.store(true);
        // folder still belongs to the caller, which closes it on this and every other throw from
        // here.
        throw;
    }
    struct stat held {
    }, now{};
    const bool same = ::fstat(folder, &held) == 0 && ::fstat(again, &now) == 0 && held.st_dev == now.st_dev &&
                      held.st_ino == now.st_ino;
    ::close(again);
    if (!same) {
        // The mark is shared by all copies of the Bound, so later checks through any of them fail
        // with ESTALE.
        within.held_->stale.store(true);
        throw FileError(path, "its folder was replaced while it was worked on", ELOOP);
    }
}

void makeFolderWithin(const std::string& folder, const Bound& within)
{
    namespace fs = std::filesystem;
    fs::path normal = fs::path(folder).lexically_normal();
    if (normal.has_parent_path() && normal.filename().empty())
        normal = normal.parent_path();
    if (within.isUsersOwnFile()) {
        ::close(openOwnFolder(normal, folder, true));
        return;
    }
    const fs::path root = fs::path(within.folder()).lexically_normal();
    // For the bound itself nothing is made; opening it only shows that it can be reached.
    if (normal == root || normal.lexically_relative(root) == ".") {
        ::close(openTreeWithin(normal, within, folder, true));
        return;
    }
    // The folders above made and held; the last one made in the held one.
    const int above = openTreeWithin(normal.parent_path(), within, folder, true);
    const std::string name = normal.filename().native();
    try {
        // Checked between opening the parent and making the folder, so that it is not made in a
        // folder that has been moved away.
        confirmHeldFolder(above, folder, within);
    } catch (...) {
        ::close(above);
        throw;
    }
    // A name already taken is not an error yet: an existing folder makes the call succeed, while a
    // link or a file in its place is refused by the open below.
    if (::mkdirat(above, name.c_str(), 0777) != 0 && errno != EEXIST) {
        const int e = errno;
        ::close(above);
        throw FileError(folder, reasonOf("cannot make the folder", e), e);
    }
    int e = 0;
    const int made = openSubFolder(above, name.c_str(), e);
    ::close(above);
    if (made < 0)
        throw FileError(folder,
                        e == ELOOP     ? std::string("is a symbolic link")
                        : e == ENOTDIR ? std::string("is not a folder")
                                       : withErrno("cannot open the folder", e),
                        e);
    ::close(made);
}

int openWithin(const std::string& path, const Bound& within, int flags, mode_t mode)
{
    // Cut only once the file is known to be this folder's alone.
    const bool truncate = (flags & O_TRUNC) != 0;
    // Opened and confirmed before the file is touched, since flags may contain O_CREAT and the
    // open itself can then change the folder.
    const int folder = openFolderWithin(path, within);
    try {
        confirmHeldFolder(folder, path, within);
    } catch (...) {
        ::close(folder);
        throw;
    }
    // O_TRUNC is held back because the open would cut the file before its type and link count are
    // known. O_NONBLOCK keeps a FIFO from blocking the open and is taken off again at the end.
    const int fd = ::openat(folder, nameOf(path).c_str(),
                            (flags & ~O_TRUNC) | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    const int e = errno;
    ::close(folder);
    if (fd < 0)
        throw FileError(path, e == ELOOP ? std::string("is a symbolic link") : reasonOf("cannot open", e), e);
    keepRegularFile(fd, path, [&](const struct stat& st) -> std::pair<std::string, int> {
        // With a second hard link, writing in place would change the content under the other name
        // too, which may lie in another folder. The test applies whatever access flags asks for.
        if (st.st_nlink > 1)
            return {"has other names (hard links); it is not written in place", EMLINK};
        // Done inside the check, so that keepRegularFile closes the descriptor when the cut fails.
        if (truncate && ::ftruncate(fd, 0) != 0) {
            const int e = errno;
            return {withErrno("cannot cut", e), e};
        }
        return {};
    });
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Now blocking again, and owned by the caller.
    return fd;
}

// --------------------------------------------------------------- replacing

int removeStaleTemporaries(const std::string& target)
{
    const std::string folder = folderOf(target);
    const std::string name = nameOf(target);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    // A younger temporary may belong to a process that is still writing it; one unchanged for an
    // hour is taken as left over.
    const std::time_t hourAgo = std::time(nullptr) - 3600;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryNameOf(entry->d_name, name))
            continue;
        struct stat st {};
        // Only regular files of the effective user are removed, and a link is judged as itself,
        // not by its target. A file that cannot be examined or removed is passed over without an
        // error.
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid() && st.st_mtime < hourAgo && ::unlinkat(::dirfd(dir), entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

AtomicReplace::AtomicReplace(const std::string& target, Links links, const Bound& within)
    : target_(target), replaced_(target), within_(within)
{
    if (!within.isUsersOwnFile()) {
        // The held folder is named through the process's descriptor table:
        // every later step reaches that very folder.
        folderFd_ = openFolderWithin(target, within);
        replaced_ = "/proc/self/fd/" + std::to_string(folderFd_) + "/" + nameOf(target);
        // Overrides the caller's choice: with a held folder a link is replaced, never followed,
        // because its target could lie outside that folder.
        links = Links::ReplaceLink;
    }
    try {
        prepare(links);
    } catch (...) {
        // The destructor does not run after a throwing constructor. fd_ needs no care here, since
        // prepare throws only while it has no temporary open.
        if (folderFd_ >= 0)
            ::close(folderFd_);
        throw;
    }
}

void AtomicReplace::prepare(Links links)
{
    struct stat st {};
    if (::lstat(replaced_.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode) && links == Links::FollowLink) {
            char resolved[PATH_MAX];
            if (!::realpath(target_.c_str(), resolved)) {
                const int e = errno;
                fail(e == ENOENT ? std::string("is a link to a file that does not exist")
                                 : withErrno("cannot resolve the link", e),
                     e);
            }
            // From here on the link's target is the file replaced, so the link itself survives the
            // rename. target_ keeps the caller's name for the messages.
            replaced_ = resolved;
            if (::stat(replaced_.c_str(), &st) != 0)
                fail(withErrno("cannot read the status of the link's target", errno), errno);
        }
        // In the program's own files anything but a folder is replaced.
        if (!S_ISREG(st.st_mode) && !(links == Links::ReplaceLink && !S_ISDIR(st.st_mode))) {
            // Reached by folders in either mode, and by devices, sockets and FIFOs when links are
            // followed.
            const auto [reason, e] = refusalOf(st.st_mode);
            fail(reason, e);
        }
    } else if (errno != ENOENT) {
        const int e = errno;
        fail(reasonOf("cannot read its status", e), e);
    }
    // The temporary goes into the folder of the file replaced, because neither a hard link nor a
    // rename can cross file systems.
    folder_ = folderOf(replaced_);
    removeStaleTemporaries(replaced_);
    // An unnamed file leaves nothing behind when the process is killed;
    // it gets a name only to be renamed over the target.
    fd_ = ::open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd_ >= 0)
        return;
    // These three errnos can mean that the file system or kernel has no O_TMPFILE, and a named
    // temporary is tried instead. Any other error would strike the named file as well and is
    // reported at once.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        const int e = errno;
        fail(reasonOf("cannot create a temporary file", e), e);
    }
    // O_EXCL refuses a name already in use, and EEXIST leads to a new random one; any other error
    // ends the attempts.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        named_ = temporaryName(folder_, nameOf(replaced_));
        fd_ = ::open(named_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        const int e = errno;
        named_.clear();
        fail(withErrno("cannot create a temporary file", e), e);
    }
}

AtomicReplace::~AtomicReplace()
{
    if (fd_ >= 0)
        ::close(fd_);
    // An unnamed temporary vanishes with its descriptor; a named one must be unlinked unless
    // commit gave it away. This comes before folderFd_ is closed, because named_ runs through that
    // descriptor's /proc path when a folder is held.
    if (!committed_ && !named_.empty())
        ::unlink(named_.c_str());
    if (folderFd_ >= 0)
        ::close(folderFd_);
}

std::string AtomicReplace::temporaryPath() const
{
    // The /proc name is valid only while fd_ is open, so it must not be used after commit.
    return named_.empty() ? "/proc/self/fd/" + std::to_string(fd_) : named_;
}

void AtomicReplace::write(const void* data, std::size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // A write may take only part of the data; p and size then move on by n. An interrupted
        // call is repeated with nothing lost.
        const ssize_t n = ::write(fd_, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(withErrno("cannot write", errno), errno);
        }
        p += n;
        size -= std::size_t(n);
    }
}

void AtomicReplace::commit()
{
    if (testHooks::failCommit)
        fail(withErrno("cannot replace", EIO), EIO);
    if (folderFd_ >= 0) {
        try {
            // The folder was opened when the object was made, perhaps long ago, so it is confirmed
            // again just before the new file appears in it.
            confirmHeldFolder(folderFd_, target_, within_);
        } catch (const FileError& e) {
            fail(e.reason(), e.error());
        }
    }
    struct stat st {};
    // A new file gets the usual permissions (the temporary is 0600).
    mode_t mode = 0666 & ~processUmask();
    // An existing file passes its permission bits on to its replacement. For a new file with umask
    // 022 the mode stays 0666 & ~022, which is 0644.
    if (::stat(replaced_.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        mode = st.st_mode & 07777;
    if (::fchmod(fd_, mode) != 0)
        fail(withErrno("cannot set permissions", errno), errno);
    // The content must reach the disk before the name does; otherwise a crash after the rename
    // could leave the target's name on incomplete data.
    if (::fsync(fd_) != 0)
        fail(withErrno("cannot flush", errno), errno);
    if (named_.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        // A new file is linked straight under its name, whole: a kill can
        // then leave nothing of it under any other name.
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, replaced_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            ::close(std::exchange(fd_, -1));
            committed_ = true;
            syncFolder(folder_);
            return;
        }
        // EEXIST means the target already exists, and linkat does not replace. The file then needs
        // a temporary name that rename can move over the target.
        if (errno != EEXIST)
            fail(reasonOf("cannot name the temporary file", errno), errno);
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = temporaryName(folder_, nameOf(replaced_));
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                // Set only after the link exists, so the destructor removes this name if a later
                // step fails.
                named_ = std::move(name);
                break;
            }
            if (errno != EEXIST)
                fail(withErrno("cannot name the temporary file", errno), errno);
        }
        if (named_.empty())
            fail(withErrno("cannot name the temporary file", EEXIST), EEXIST);
    }
    const int closed = ::close(fd_);
    // Cleared whether or not the close succeeded, so the destructor does not close the number a
    // second time.
    fd_ = -1;
    if (closed != 0)
        fail(withErrno("cannot close", errno), errno);
    // The rename swaps the file in one step: others see the old content or the new, never a
    // mixture. If it fails, committed_ is still false and the destructor removes the temporary.
    if (::rename(named_.c_str(), replaced_.c_str()) != 0)
        fail(withErrno("cannot replace", errno), errno);
    committed_ = true;
    // The rename itself reaches the disk with the folder.
    syncFolder(folder_);
}

// Does not return. The error names target_ as the caller gave it, not the /proc path or the
// resolved link.
void AtomicReplace::fail(const std::string& reason, int error) const { throw FileError(target_, reason, error); }

// ------------------------------------------------------ renames, removals

void renameWithin(const std::string& from, const std::string& to, const Bound& within)
{
    const int source = openFolderWithin(from, within);
    int target = -1;
    try {
        // Both folders are opened before either is confirmed, which leaves little time between the
        // checks and the rename. target stays -1 if its opening throws, and the handler then
        // closes only source.
        target = openFolderWithin(to, within);
        confirmHeldFolder(source, from, within);
        confirmHeldFolder(target, to, within);
    } catch (...) {
        ::close(source);
        if (target >= 0)
            ::close(target);
        throw;
    }
    const std::string fromName = nameOf(from), toName = nameOf(to);
    // An existing file under the new name is not replaced; the call fails with EEXIST instead.
    int done = ::renameat2(source, fromName.c_str(), target, toName.c_str(), RENAME_NOREPLACE);
    // A file system without RENAME_NOREPLACE: a second name made where none
    // is (linkat never replaces), then the first one dropped.
    if (done != 0 && errno == EINVAL) {
        done = ::linkat(source, fromName.c_str(), target, toName.c_str(), 0);
        // If the old name cannot be dropped, the new one is taken away again, so that a failed
        // rename does not leave the file under two names. errno is kept from the first failure for
        // the message.
        if (done == 0 && ::unlinkat(source, fromName.c_str(), 0) != 0) {
            const int e = errno;
            ::unlinkat(target, toName.c_str(), 0);
            errno = e;
            done = -1;
        }
    }
    // Saved before the two closes, which may change errno.
    const int e = errno;
    ::close(source);
    ::close(target);
    if (done != 0)
        throw FileError(from, reasonOf(("cannot rename to " + to).c_str(), e), e);
}

bool removeFileWithin(const std::string& path, const Bound& within)
{
    const int folder = openFolderWithin(path, within);
    const std::string name = nameOf(path);
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        const int e = errno;
        ::close(folder);
        // A missing file is no error: false tells the caller that nothing was removed. The same
        // answer comes when the file disappears between this look and the unlink.
        if (e == ENOENT)
            return false;
        throw FileError(path, reasonOf("cannot read its status", e), e);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(folder);
        // Links are refused rather than removed; refusalOf has no text of its own for them.
        const auto [reason, e] =
            S_ISLNK(st.st_mode) ? std::pair<std::string, int>{"is a symbolic link", EINVAL} : refusalOf(st.st_mode);
        throw FileError(path, reason, e);
    }
    try {
        confirmHeldFolder(folder, path, within);
    } catch (...) {
        ::close(folder);
        throw;
    }
    // The name is resolved in the folder confirmed just above, and unlinkat without flags does not
    // remove a folder that took the file's place meanwhile.
    const int removed = ::unlinkat(folder, name.c_str(), 0);
    const int e = errno;
    ::close(folder);
    if (removed != 0 && e != ENOENT)
        throw FileError(path, reasonOf("cannot remove", e), e);
    return removed == 0;
}

} // namespace Kestrova::OS
