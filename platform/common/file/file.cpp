#include "common/file/file.h"

#include "common/error/error_ids.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/message_box.h"
#include "common/strings/string_table.h"
#include "common/strings/text.h"

#include "os/file/file_access.h"

#include <QDateTime>
#include <QStandardPaths>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <type_traits>
#include <vector>

namespace Kestrova::File {

Bound Bound::chosenFolder(const fos::wpath_class& folder)
{
    if (!folder.empty() && !fos::is_directory(folder)) {
        // The user's choice, made as named.
        std::error_code ec;
        std::filesystem::create_directories(folder.native(), ec);
    }
    return held(folder);
}

QString errorReason(int error)
{
    if (error == ESTALE)
        return LoadStringToWstr(ErrorText::boundFolderReplaced);
    return QString::fromLocal8Bit(std::strerror(error));
}

namespace testHooks {
std::int64_t failCopyAfterBytes = -1;
bool forceCrossDevice = false;
std::set<int> failMoveCalls;
int moveCalls = 0;
} // namespace testHooks

namespace {

using fos::wpath_class;

char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// "*" any run, "?" one character (one UTF-8 sequence), ASCII case ignored.
bool matchPattern(const char* p, const char* n)
{
    const char* star = nullptr;
    const char* resume = nullptr;
    auto nextChar = [](const char* s) {
        ++s;
        while ((static_cast<unsigned char>(*s) & 0xC0) == 0x80)
            ++s;
        return s;
    };
    while (*n) {
        if (*p == '*') {
            star = p++;
            resume = n;
        } else if (*p == '?') {
            ++p;
            n = nextChar(n);
        } else if (*p && asciiUpper(*p) == asciiUpper(*n)) {
            ++p;
            ++n;
        } else if (star) {
            p = star + 1;
            n = resume = nextChar(resume);
        } else {
            return false;
        }
    }
    while (*p == '*')
        ++p;
    return *p == 0;
}

bool isUtf8(const std::string& bytes)
{
    const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    if (std::all_of(bytes.begin(), bytes.end(), ascii))
        return true;
    return QString::fromUtf8(bytes).toUtf8().toStdString() == bytes;
}

QString escapedBytes(const std::string& bytes)
{
    QString out;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '\\')
            out.append(QChar(c));
        else
            out.append(QStringLiteral("\\x%1").arg(c, 2, 16, QChar(u'0')));
    }
    return out;
}

void reportNonUtf8Name(const std::string& folder, const std::string& name)
{
    static std::mutex lock;
    static std::set<std::string> reported;
    const std::string full = folder + "/" + name;
    {
        std::lock_guard guard(lock);
        if (!reported.insert(full).second)
            return;
    }
    theErrDlg.Append(ErrorText::fileNameNotUtf8, escapedBytes(full));
}

enum class Want { Any, Files, Folders };

// Lists the entries of pattern's folder whose names match its last part.
// With a held folder as within, the folder is the held one's (opened from
// it down, no link followed on the way). With Want::Folders, onLink is
// given the links to folders it leaves out.
template <typename Visit, typename OnLink = std::nullptr_t>
bool scan(const wpath_class& pattern, Want want, Visit visit, const Bound* within = nullptr, OnLink onLink = nullptr)
{
    if (pattern.empty())
        return false;
    std::string folder = pattern.parent_path().native();
    const std::string mask = pattern.filename().native();
    if (folder.empty())
        folder = ".";
    // "*.*" takes names without a dot as well.
    const bool all = mask == "*.*" || mask == "*";
    const bool held = within != nullptr && !within->isUsersOwnFile();
    DIR* dir = nullptr;
    if (held) {
        int fd = -1;
        try {
            fd = OS::openFolderItselfWithin(folder, *within);
        } catch (const OS::FileError& e) {
            errno = e.error();
            return false;
        }
        dir = ::fdopendir(fd);
        if (!dir) {
            const int e = errno;
            ::close(fd);
            errno = e;
        }
    } else {
        dir = ::opendir(folder.c_str());
    }
    if (!dir)
        return false;
    bool any = false;
    const int dfd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        if (!all && !matchPattern(mask.c_str(), name.c_str()))
            continue;
        if (!isUtf8(name)) {
            reportNonUtf8Name(folder, name);
            continue;
        }
        if (want != Want::Any) {
            // The entry's own kind from the folder when the file system
            // gives it; a link or an unknown kind is looked up.
            if (e->d_type == DT_REG) {
                if (want == Want::Folders)
                    continue;
                any = true;
                visit(name);
                continue;
            }
            if (e->d_type == DT_DIR) {
                if (want == Want::Files)
                    continue;
                any = true;
                visit(name);
                continue;
            }
            struct stat own {};
            if (::fstatat(dfd, name.c_str(), &own, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (want == Want::Folders && !S_ISDIR(own.st_mode)) {
                // A link to a folder is not followed.
                if constexpr (!std::is_same_v<OnLink, std::nullptr_t>) {
                    struct stat target {};
                    if (S_ISLNK(own.st_mode) && ::fstatat(dfd, name.c_str(), &target, 0) == 0 &&
                        S_ISDIR(target.st_mode))
                        onLink(name);
                }
                continue;
            }
            if (want == Want::Files) {
                struct stat target = own;
                if (S_ISLNK(own.st_mode) && ::fstatat(dfd, name.c_str(), &target, 0) != 0)
                    continue;
                if (!S_ISREG(target.st_mode))
                    continue;
            }
        }
        any = true;
        visit(name);
    }
    ::closedir(dir);
    return any;
}

// Name split around its last run of digits: prefix, number text, suffix.
struct Numbered {
    std::string prefix, digits, suffix;
};

bool splitNumbered(const std::string& name, Numbered& out)
{
    const std::size_t last = name.find_last_of("0123456789");
    if (last == std::string::npos)
        return false;
    std::size_t first = last;
    while (first > 0 && name[first - 1] >= '0' && name[first - 1] <= '9')
        --first;
    out = {name.substr(0, first), name.substr(first, last + 1 - first), name.substr(last + 1)};
    return true;
}

bool sameIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiUpper(x) == asciiUpper(y); });
}

wpath_class numberedNeighbour(const wpath_class& file, const wpath_class& pattern, bool next)
{
    Numbered self;
    if (!splitNumbered(file.filename().native(), self))
        return {};
    PathSet files;
    findFile(files, file.parent_path() / pattern);
    std::vector<wpath_class> row;
    for (const wpath_class& p : files) {
        Numbered other;
        if (splitNumbered(p.filename().native(), other) && sameIgnoringAsciiCase(other.prefix, self.prefix) &&
            sameIgnoringAsciiCase(other.suffix, self.suffix))
            row.push_back(p);
    }
    row.push_back(file);
    std::sort(row.begin(), row.end());
    row.erase(std::unique(row.begin(), row.end()), row.end());
    const auto at = std::find(row.begin(), row.end(), file);
    if (next)
        return at + 1 != row.end() ? *(at + 1) : wpath_class();
    return at != row.begin() ? *(at - 1) : wpath_class();
}

int renameNoReplace(int fromFolder, const char* from, int toFolder, const char* to)
{
    return int(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, RENAME_NOREPLACE));
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// A path's entry in its folder: the folder opened from the bound down
// without following a link (OS::openFolderWithin; with usersOwnFile, as
// named) and held, and the entry's own name, so that what is done to the
// entry is done in that folder and no other.
class Entry {
public:
    Entry(const wpath_class& path, const Bound& within) : within_(within)
    {
        std::filesystem::path p = path.path().lexically_normal();
        if (p.filename().empty())
            p = p.parent_path(); // "cut/A/" names A
        path_ = p.native();
        name_ = p.filename().native();
        if (path.empty() || name_.empty() || name_ == "." || name_ == "..") {
            error_ = path.empty() ? ENOENT : EINVAL;
            return;
        }
        try {
            folder_ = OS::openFolderWithin(path_, within);
        } catch (const OS::FileError& e) {
            error_ = e.error();
        }
    }
    ~Entry()
    {
        if (folder_ >= 0)
            ::close(folder_);
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    // The entry's own status (a link as a link); false with errno set when
    // the folder was refused or the entry is missing.
    bool status(struct stat& st) const
    {
        return opened() && ::fstatat(folder_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    }
    // Whether the folder was opened; errno set when it was refused.
    bool opened() const
    {
        if (error_ != 0)
            errno = error_;
        return error_ == 0;
    }
    // Between the check and the change: the held folder is still the one
    // the path names (OS::confirmHeldFolder); false with errno set.
    bool confirmed() const
    {
        if (!opened())
            return false;
        try {
            OS::confirmHeldFolder(folder_, path_, within_);
        } catch (const OS::FileError& e) {
            errno = e.error();
            return false;
        }
        return true;
    }
    int folder() const { return folder_; }
    const char* name() const { return name_.c_str(); }
    const std::string& path() const { return path_; }

private:
    const Bound within_;
    std::string path_;
    std::string name_;
    int folder_ = -1;
    int error_ = 0;
};

// Whether path lies lexically at or below the folder bound names.
bool liesWithin(const wpath_class& path, const Bound& bound)
{
    if (bound.isUsersOwnFile() || bound.folder().empty())
        return false;
    const std::filesystem::path relative =
        path.path().lexically_normal().lexically_relative(std::filesystem::path(bound.folder()).lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

// Copies every byte of in to out; false with errno set.
bool copyBytes(int in, int out, std::uint64_t size)
{
    std::uint64_t done = 0;
    const std::int64_t failAt = testHooks::failCopyAfterBytes;
    while (done < size) {
        std::size_t chunk = std::size_t(std::min<std::uint64_t>(size - done, 1u << 30));
        if (failAt >= 0) {
            if (done >= std::uint64_t(failAt)) {
                errno = EIO;
                return false;
            }
            chunk = std::size_t(std::min<std::uint64_t>(chunk, std::uint64_t(failAt) - done));
        }
        ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, chunk, 0);
        if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
            char buffer[1 << 16];
            n = ::read(in, buffer, std::min(chunk, sizeof buffer));
            for (ssize_t put = 0; n > 0 && put < n;) {
                const ssize_t w = ::write(out, buffer + put, std::size_t(n - put));
                if (w < 0) {
                    if (errno == EINTR)
                        continue;
                    return false;
                }
                put += w;
            }
        }
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break; // the source shrank
        done += std::uint64_t(n);
    }
    return true;
}

} // namespace

bool existsFile(const wpath_class& pattern)
{
    return scan(pattern, Want::Any, [](const std::string&) {});
}

namespace {

// Full paths of the names, sorted first so the set takes them in order;
// with linked, the links to folders too.
bool findPaths(PathSet& found, const wpath_class& pattern, Want want, const Bound* within = nullptr,
               PathSet* linked = nullptr)
{
    const std::string folder = pattern.parent_path().native();
    const auto fullPath = [&](const std::string& name) {
        std::string full;
        full.reserve(folder.size() + 1 + name.size());
        full = folder;
        if (!full.empty() && full.back() != '/')
            full += '/';
        full += name;
        return wpath_class(std::filesystem::path(std::move(full)));
    };
    std::vector<wpath_class> paths;
    const auto visit = [&](const std::string& name) { paths.push_back(fullPath(name)); };
    const bool any =
        linked ? scan(pattern, want, visit, within, [&](const std::string& name) { linked->insert(fullPath(name)); })
               : scan(pattern, want, visit, within);
    std::sort(paths.begin(), paths.end());
    for (wpath_class& p : paths)
        found.emplace_hint(found.end(), std::move(p));
    return any;
}

} // namespace

bool findFile(PathSet& found, const wpath_class& pattern) { return findPaths(found, pattern, Want::Files); }

bool findFolder(PathSet& found, const wpath_class& pattern) { return findPaths(found, pattern, Want::Folders); }

bool findFolder(PathSet& found, const wpath_class& pattern, PathSet& linked, const Bound* within)
{
    return findPaths(found, pattern, Want::Folders, within, &linked);
}

bool findFile(PathSet& found, const wpath_class& pattern, const Bound& within)
{
    return findPaths(found, pattern, Want::Files, &within);
}

bool findFolder(PathSet& found, const wpath_class& pattern, const Bound& within)
{
    return findPaths(found, pattern, Want::Folders, &within);
}

bool findFileNames(std::set<fos::wpath_string>& names, const wpath_class& pattern)
{
    return scan(pattern, Want::Files, [&](const std::string& name) { names.insert(QString::fromUtf8(name)); });
}

wpath_class findPreviousFile(const wpath_class& file, const wpath_class& pattern)
{
    return numberedNeighbour(file, pattern, false);
}
wpath_class findNextFile(const wpath_class& file, const wpath_class& pattern)
{
    return numberedNeighbour(file, pattern, true);
}

bool hasExt(const wpath_class& path, const fos::wpath_string& ext)
{
    QString want = ext.str();
    if (!want.isEmpty() && !want.startsWith(u'.'))
        want.prepend(u'.');
    return path.extension().upper_compare(want) == 0;
}

bool chkFolder(const wpath_class& folder, int mode)
{
    const bool isFolder = fos::is_directory(folder);
    if (mode == 0)
        return isFolder;
    int error = ENOTDIR;
    if (isFolder) {
        if (::access(folder.c_str(), W_OK | X_OK) == 0)
            return true;
        error = errno;
    } else if (!fos::exists(folder)) {
        error = ENOENT;
    }
    const QString text = LoadStringToWstr(ErrorText::folderNotWritable) + QStringLiteral("\n") +
                         QString::fromLocal8Bit(std::strerror(error));
    ShowPathAndMessageBox(folder.toQString(), text, 0x10 /* MB_OK | MB_ICONERROR */, boxIconForType);
    errno = error;
    return false;
}

bool makeFolder(const wpath_class& folder, const Bound& within)
{
    if (folder.empty()) {
        errno = ENOENT;
        return false;
    }
    try {
        OS::makeFolderWithin(folder.native(), within);
    } catch (const OS::FileError& e) {
        errno = e.error();
        return false;
    }
    if (fos::is_directory(folder))
        return true;
    errno = EEXIST;
    return false;
}

namespace {

// The empty folder entry names, removed from the folder that holds it;
// byName first asks that within's name still leads to the held folder.
bool removeFolderEntry(const Entry& entry, bool byName)
{
    struct stat st {};
    if (!entry.status(st))
        return false;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return (!byName || entry.confirmed()) && ::unlinkat(entry.folder(), entry.name(), AT_REMOVEDIR) == 0;
}

} // namespace

bool removeFolder(const wpath_class& folder, const Bound& within)
{
    return removeFolderEntry(Entry(folder, within), true);
}

bool takeBackFolder(const wpath_class& folder, const Bound& within)
{
    return removeFolderEntry(Entry(folder, within), false);
}

namespace {

// The bound a source is taken from: the destination's when it lies there
// (no link on the way is followed), else its own folder as the caller
// named it, a place of the user's own that is only read.
Bound sourceBound(const wpath_class& from, const Bound& within)
{
    return liesWithin(from, within) ? within : Bound::usersOwnFile();
}

// Copies the regular file open on in (status st) to a new name in the held
// folder of to, which must not exist: written to a temporary file there and
// linked into place only when complete, so a failure leaves no partial
// file. Confirms the held folders just before the link.
bool copyInto(int in, const struct stat& st, const Entry& to, const Entry* from)
{
    struct stat probe {};
    if (::fstatat(to.folder(), to.name(), &probe, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    const mode_t mode = st.st_mode & 07777;
    std::string named;
    int fd = ::openat(to.folder(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0) {
        named = OS::temporaryPrefix(to.name()) + "XXXXXX";
        std::string full = "/proc/self/fd/" + std::to_string(to.folder()) + "/" + named;
        fd = ::mkostemp(full.data(), O_CLOEXEC);
        if (fd < 0)
            return false;
        named = full.substr(full.rfind('/') + 1);
    }
    Descriptor out(fd);
    auto discard = [&] {
        const int error = errno;
        if (!named.empty())
            ::unlinkat(to.folder(), named.c_str(), 0);
        errno = error;
        return false;
    };
    if (!copyBytes(in, out.get(), std::uint64_t(st.st_size)))
        return discard();
    ::fchmod(out.get(), mode);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out.get(), times);
    if (::fsync(out.get()) != 0)
        return discard();
    if ((from && !from->confirmed()) || !to.confirmed())
        return discard();
    // link never replaces: an existing destination answers EEXIST.
    int linked;
    if (named.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(out.get());
        linked = ::linkat(AT_FDCWD, self.c_str(), to.folder(), to.name(), AT_SYMLINK_FOLLOW);
    } else {
        linked = ::linkat(to.folder(), named.c_str(), to.folder(), to.name(), 0);
    }
    if (linked != 0)
        return discard();
    if (!named.empty())
        ::unlinkat(to.folder(), named.c_str(), 0);
    return true;
}

// Opens the regular file name in folder for reading (a link followed only
// when follow); false with errno set.
int openSource(const Entry& from, bool follow, struct stat& st)
{
    const int fd =
        ::openat(from.folder(), from.name(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = error;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

bool copyFile(const wpath_class& from, const wpath_class& to, const Bound& within)
{
    if (from.empty() || to.empty()) {
        errno = ENOENT;
        return false;
    }
    const Entry target(to, within);
    if (!target.opened())
        return false;
    const Bound fromBound = sourceBound(from, within);
    const Entry source(from, fromBound);
    if (!source.opened())
        return false;
    struct stat st {};
    // A source of the user's own may be a link; one inside the bound never.
    const Descriptor in(openSource(source, fromBound.isUsersOwnFile(), st));
    if (in.get() < 0)
        return false;
    return copyInto(in.get(), st, target, fromBound.isUsersOwnFile() ? nullptr : &source);
}

bool replaceFile(const wpath_class& from, const wpath_class& to, const Bound& within)
{
    const Entry source(from, within);
    const Entry target(to, within);
    struct stat st {};
    if (!source.status(st) || !target.opened())
        return false;
    if (!source.confirmed() || !target.confirmed())
        return false;
    return ::renameat(source.folder(), source.name(), target.folder(), target.name()) == 0;
}

bool moveFile(const wpath_class& from, const wpath_class& to, const Bound& within)
{
    if (testHooks::failMoveCalls.count(++testHooks::moveCalls) > 0) {
        errno = EIO;
        return false;
    }
    if (from.empty() || to.empty()) {
        errno = ENOENT;
        return false;
    }
    const Entry source(from, sourceBound(from, within));
    struct stat st {};
    if (!source.status(st))
        return false;
    const Entry target(to, within);
    if (!target.opened())
        return false;
    int moved = -1;
    if (testHooks::forceCrossDevice) {
        errno = EXDEV;
    } else {
        if (!source.confirmed() || !target.confirmed())
            return false;
        moved = renameNoReplace(source.folder(), source.name(), target.folder(), target.name());
        if (moved != 0 && (errno == EINVAL || errno == ENOSYS) && !S_ISDIR(st.st_mode)) {
            // A file system without the no-replace rename: link, then unlink.
            moved = ::linkat(source.folder(), source.name(), target.folder(), target.name(), 0);
            if (moved == 0)
                ::unlinkat(source.folder(), source.name(), 0);
        }
    }
    if (moved == 0)
        return true;
    if (errno != EXDEV || !S_ISREG(st.st_mode))
        return false;
    struct stat opened {};
    const Descriptor in(openSource(source, false, opened));
    if (in.get() < 0 || !copyInto(in.get(), opened, target, &source))
        return false;
    if (::unlinkat(source.folder(), source.name(), 0) != 0) {
        const int error = errno;
        ::unlinkat(target.folder(), target.name(), 0);
        errno = error;
        return false;
    }
    return true;
}

bool goTrash(const wpath_class& path, const Bound& within, CWnd* owner)
{
    wpath_class inTrash;
    return goTrash(path, within, inTrash, owner);
}

namespace {

// The user's trash (the freedesktop rules: $XDG_DATA_HOME/Trash with
// files/ and info/), made when missing; false with errno set.
struct Trash {
    wpath_class folder;
    int files = -1, info = -1;
    ~Trash()
    {
        for (int fd : {files, info})
            if (fd >= 0)
                ::close(fd);
    }
    bool open()
    {
        const wpath_class dataHome(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
        if (dataHome.empty()) {
            errno = ENOENT;
            return false;
        }
        std::error_code ec;
        std::filesystem::create_directories(dataHome.path(), ec);
        folder = dataHome / wpath_class("Trash");
        const Descriptor trash(openMade(AT_FDCWD, folder.c_str()));
        if (trash.get() < 0)
            return false;
        files = openMade(trash.get(), "files");
        info = files < 0 ? -1 : openMade(trash.get(), "info");
        return info >= 0;
    }
    static int openMade(int at, const char* name)
    {
        if (::mkdirat(at, name, 0700) != 0 && errno != EEXIST)
            return -1;
        return ::openat(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
};

// "a.png", then "a.2.png", "a.3.png", ...
std::string trashName(const std::string& name, int n)
{
    if (n == 1)
        return name;
    const auto dot = name.rfind('.');
    const std::string number = "." + std::to_string(n);
    return dot == std::string::npos || dot == 0 ? name + number : name.substr(0, dot) + number + name.substr(dot);
}

// A new record holding text, not yet under any name in info/: an unnamed
// file where the file system has them, else a temporary name of its own
// (tempName), written whole and synced. It is locked (flock) until the
// caller closes it, so that no other trash takes its record for one left
// by a kill. Answers the descriptor, -1 with errno set.
int writeUnnamedRecord(const Trash& trash, const QByteArray& text, std::string& tempName)
{
    tempName.clear();
    int fd = ::openat(trash.info, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, 0600);
    for (int n = 0;
         fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL || errno == EEXIST) && n < 1000; ++n) {
        tempName = ".trashinfo-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp";
        fd = ::openat(trash.info, tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    }
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX) != 0 || ::write(fd, text.constData(), std::size_t(text.size())) != text.size() ||
        ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        if (!tempName.empty())
            ::unlinkat(trash.info, tempName.c_str(), 0);
        errno = error;
        return -1;
    }
    return fd;
}

// Puts the record open on fd under infoName; never replaces a record
// (EEXIST).
int linkRecord(const Trash& trash, int fd, const std::string& tempName, const std::string& infoName)
{
    if (!tempName.empty())
        return ::linkat(trash.info, tempName.c_str(), trash.info, infoName.c_str(), 0);
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), trash.info, infoName.c_str(), AT_SYMLINK_FOLLOW);
}

// Removes the record infoName when a trash killed before its move left it:
// no file of its name in files/ and no trash under way holding its lock.
// Answers whether it went.
bool clearStaleRecord(const Trash& trash, const std::string& candidate, const std::string& infoName)
{
    const Descriptor record(::openat(trash.info, infoName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat held {
    }, named{}, file{};
    if (record.get() < 0 || ::fstat(record.get(), &held) != 0 || !S_ISREG(held.st_mode) ||
        ::flock(record.get(), LOCK_EX | LOCK_NB) != 0)
        return false;
    // Under the lock: a trash that finished meanwhile has its file in place.
    if (::fstatat(trash.files, candidate.c_str(), &file, AT_SYMLINK_NOFOLLOW) == 0 ||
        ::fstatat(trash.info, infoName.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_ino != held.st_ino ||
        named.st_dev != held.st_dev)
        return false;
    return ::unlinkat(trash.info, infoName.c_str(), 0) == 0;
}

// The record of a file in the trash, put in place whole before the file
// moves, and only under a name that no record and no file in files/ has,
// so that no two trashed files share a name; a record whose file never
// came (its trash was killed before the move) gives its name back. The
// record stays locked until the caller closes record, after the move.
// Answers the name in files/, empty with errno set on failure.
std::string writeTrashInfo(const Trash& trash, const std::string& name, const std::string& original, int& record)
{
    record = -1;
    // The name's own bytes, percent-encoded: also a name that is no UTF-8
    // leads back to its file.
    const QByteArray text =
        "[Trash Info]\nPath=" + QByteArray::fromStdString(original).toPercentEncoding("/") +
        "\nDeletionDate=" + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toUtf8() +
        "\n";
    std::string tempName;
    const int fd = writeUnnamedRecord(trash, text, tempName);
    if (fd < 0)
        return {};
    const auto taken = [&](const std::string& candidate) {
        struct stat st {};
        return ::fstatat(trash.files, candidate.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    };
    std::string placed;
    int error = EEXIST;
    for (int n = 1; n < 10000 && placed.empty(); ++n) {
        const std::string candidate = trashName(name, n);
        const std::string infoName = candidate + ".trashinfo";
        if (taken(candidate))
            continue;
        bool linked = linkRecord(trash, fd, tempName, infoName) == 0;
        // A record that is not a kill's (its trash under way, or its file
        // in place) keeps its name: on to the next.
        if (!linked && errno == EEXIST) {
            if (clearStaleRecord(trash, candidate, infoName))
                linked = linkRecord(trash, fd, tempName, infoName) == 0;
            else
                errno = EEXIST;
        }
        if (!linked) {
            if (errno == EEXIST)
                continue;
            error = errno;
            break;
        }
        // A file that came into files/ meanwhile under this name keeps it.
        if (taken(candidate)) {
            ::unlinkat(trash.info, infoName.c_str(), 0);
            continue;
        }
        placed = candidate;
    }
    if (!tempName.empty())
        ::unlinkat(trash.info, tempName.c_str(), 0);
    if (placed.empty()) {
        ::close(fd);
        errno = error;
        return {};
    }
    record = fd;
    return placed;
}

// Copies the entry into files/ as name, for a trash on another file
// system: a regular file by its bytes, a link as a link. false with errno.
bool copyToTrash(const Entry& from, const struct stat& st, const Trash& trash, const std::string& name)
{
    if (S_ISLNK(st.st_mode)) {
        std::string target(std::size_t(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
        const ssize_t n = ::readlinkat(from.folder(), from.name(), target.data(), target.size());
        if (n < 0)
            return false;
        target.resize(std::size_t(n));
        return ::symlinkat(target.c_str(), trash.files, name.c_str()) == 0;
    }
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EXDEV : EINVAL;
        return false;
    }
    struct stat opened {};
    const Descriptor in(openSource(from, false, opened));
    if (in.get() < 0)
        return false;
    const Descriptor out(::openat(trash.files, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                  opened.st_mode & 07777));
    if (out.get() < 0)
        return false;
    if (!copyBytes(in.get(), out.get(), std::uint64_t(opened.st_size)) || ::fsync(out.get()) != 0) {
        const int error = errno;
        ::unlinkat(trash.files, name.c_str(), 0);
        errno = error;
        return false;
    }
    const struct timespec times[2] = {opened.st_atim, opened.st_mtim};
    ::futimens(out.get(), times);
    return true;
}

} // namespace

bool goTrash(const wpath_class& path, const Bound& within, wpath_class& inTrash, CWnd*)
{
    inTrash.clear();
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    const Entry entry(path, within);
    struct stat st {};
    if (!entry.status(st))
        return false;
    Trash trash;
    if (!trash.open())
        return false;
    std::string original = entry.path();
    if (!original.empty() && original.front() != '/')
        original = (std::filesystem::current_path() / original).lexically_normal().native();
    int recordFd = -1;
    const std::string name = writeTrashInfo(trash, entry.name(), original, recordFd);
    if (name.empty())
        return false;
    // Locked until the move is done or the record dropped.
    const Descriptor record(recordFd);
    const auto dropInfo = [&] {
        const int error = errno;
        ::unlinkat(trash.info, (name + ".trashinfo").c_str(), 0);
        errno = error;
        return false;
    };
    if (!entry.confirmed())
        return dropInfo();
    // The move from the held folder; across file systems a copy, and the
    // entry removed from the held folder once the copy is whole.
    if (renameNoReplace(entry.folder(), entry.name(), trash.files, name.c_str()) != 0) {
        if (errno != EXDEV || !copyToTrash(entry, st, trash, name))
            return dropInfo();
        if (::unlinkat(entry.folder(), entry.name(), 0) != 0) {
            const int error = errno;
            ::unlinkat(trash.files, name.c_str(), 0);
            errno = error;
            return dropInfo();
        }
    }
    inTrash = trash.folder / wpath_class("files") / wpath_class(std::filesystem::path(name));
    return true;
}

bool restoreFromTrash(const wpath_class& inTrash, const wpath_class& path, const Bound& within)
{
    // From the user's trash back into the folder within holds.
    if (inTrash.empty() || !moveFile(inTrash, path, within))
        return false;
    // The trash's record of the file: info/<name>.trashinfo beside files/.
    const wpath_class info = inTrash.parent_path().parent_path() / wpath_class("info") /
                             wpath_class(std::filesystem::path(inTrash.filename().native() + ".trashinfo"));
    ::unlink(info.c_str());
    return true;
}

bool goTrash(const PathSet& paths, const Bound& within, CWnd* owner)
{
    bool all = true;
    int error = 0;
    for (const wpath_class& p : paths) {
        if (!goTrash(p, within, owner)) {
            all = false;
            error = errno;
        }
    }
    if (!all)
        errno = error;
    return all;
}

bool deleteFile(const wpath_class& path, const Bound& within)
{
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    try {
        if (OS::removeFileWithin(path.native(), within))
            return true;
        errno = ENOENT;
    } catch (const OS::FileError& e) {
        errno = e.error();
    }
    return false;
}

bool hasNameTooLong(const wpath_class& path)
{
    constexpr std::size_t nameMax = 255;
    for (const std::filesystem::path& part : path.path())
        if (part.native().size() > nameMax)
            return true;
    return false;
}

bool isReadOnly(const wpath_class& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR);
}

bool isReadOnly(const wpath_class& path, const Bound& within)
{
    struct stat st {};
    return !path.empty() && OS::statWithin(path.native(), within, st) && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR);
}

std::int64_t lastWriteTime(const wpath_class& path, const Bound& within)
{
    struct stat st {};
    if (path.empty() || !OS::statWithin(path.native(), within, st))
        return 0;
    return fos::file_time(st);
}

bool setReadOnly(const wpath_class& path, bool readOnly, const Bound& within)
{
    const Entry entry(path, within);
    struct stat st {};
    if (!entry.status(st))
        return false;
    // The entry itself, held so that the file checked is the file changed.
    const Descriptor file(::openat(entry.folder(), entry.name(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (file.get() < 0 || ::fstat(file.get(), &st) != 0)
        return false;
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISLNK(st.st_mode) ? ELOOP : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    if (st.st_nlink > 1) {
        errno = EMLINK;
        return false;
    }
    const mode_t mode = readOnly ? (st.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (st.st_mode | S_IWUSR);
    if ((mode & 07777) == (st.st_mode & 07777))
        return true;
    if (!entry.confirmed())
        return false;
    // A descriptor opened with O_PATH takes no fchmod; its /proc name is
    // the held file itself, not a path looked up again.
    const std::string self = "/proc/self/fd/" + std::to_string(file.get());
    return ::chmod(self.c_str(), mode & 07777) == 0;
}

wpath_class toComplatePath(const wpath_class& base, const wpath_class& path)
{
    if (path.empty())
        return base.path().lexically_normal();
    if (path.path().is_absolute())
        return path.path().lexically_normal();
    return (base.path() / path.path()).lexically_normal();
}

wpath_class toRelativePath(const wpath_class& base, const wpath_class& path)
{
    const std::filesystem::path b = base.path().lexically_normal();
    const std::filesystem::path p = path.path().lexically_normal();
    auto bi = b.begin();
    auto pi = p.begin();
    for (; bi != b.end() && pi != p.end(); ++bi, ++pi) {
        if (bi->empty() && std::next(bi) == b.end())
            break; // base ended in "/"
        if (*bi != *pi)
            return path;
    }
    if (bi != b.end() && !(bi->empty() && std::next(bi) == b.end()))
        return path;
    std::filesystem::path rel;
    for (; pi != p.end(); ++pi)
        rel /= *pi;
    return rel.empty() ? std::filesystem::path(".") : rel;
}

const QString& fileNameInvalidChars()
{
    static const QString chars = QStringLiteral("\\/:*?\"<>|");
    return chars;
}

bool isInvalidFileNameChar(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F || fileNameInvalidChars().contains(c);
}

bool chkDeviceName(const QString& name)
{
    QString stem = name.section(u'.', 0, 0);
    while (stem.endsWith(u' '))
        stem.chop(1);
    stem = stem.toUpper();
    if (stem == u"CON" || stem == u"PRN" || stem == u"AUX" || stem == u"NUL")
        return true;
    return stem.size() == 4 && (stem.startsWith(u"COM") || stem.startsWith(u"LPT")) && stem[3] >= u'1' &&
           stem[3] <= u'9';
}

QString toValidFileName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (QChar c : name)
        out.append(isInvalidFileNameChar(c) ? QChar(u'_') : c);
    auto dropTrailing = [](QString& s) {
        while (!s.isEmpty() && (s.endsWith(u'.') || s.endsWith(u' ')))
            s.chop(1);
    };
    dropTrailing(out);
    if (chkDeviceName(out)) {
        const qsizetype dot = out.indexOf(u'.');
        out.insert(dot < 0 ? out.size() : dot, u'_');
    }
    // At most 255 UTF-8 bytes, cut between characters.
    while (out.toUtf8().size() > 255) {
        out.chop(out.size() >= 2 && out[out.size() - 1].isLowSurrogate() ? 2 : 1);
        dropTrailing(out);
    }
    if (out.isEmpty())
        out = QStringLiteral("_");
    return out;
}

} // namespace Kestrova::File
