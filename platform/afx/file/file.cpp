/*
 * Opens regular files through POSIX calls, with the sharing mode expressed as a whole-file lock,
 * and reads, writes and seeks on the descriptor. The three open calls differ in how they get a
 * descriptor; all hand it to take, which checks, locks and perhaps empties the file before the
 * object adopts it. Open calls report failure as false plus an optional CFileException, while
 * later operations throw. written_ and writtenEnd_ record whether the file was changed and how
 * far, and start afresh with each open.
 */
#include "afx/file/file.h"

#include "os/file/file_access.h"
#include "os/text/file_name.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

int accessFlags(unsigned openFlags)
{
    // Read-write is tested before write, and neither flag means read-only.
    if (openFlags & CFile::modeReadWrite)
        return O_RDWR;
    if (openFlags & CFile::modeWrite)
        return O_WRONLY;
    return O_RDONLY;
}

// F_RDLCK, F_WRLCK, or F_UNLCK for none.
short lockKind(unsigned openFlags, int access)
{
    switch (openFlags & 0x70) {
    case CFile::shareDenyNone: return F_UNLCK;
    case CFile::shareDenyWrite: return F_RDLCK;
    // The remaining sharing modes ask for an exclusive lock, but a write lock needs a descriptor
    // open for writing, so read-only opens take a shared one.
    default: return access == O_RDONLY ? F_RDLCK : F_WRLCK;
    }
}

// 0, or the errno of a failed lock; a file system without locks answers 0
// and is logged once.
int lockWholeFile(int fd, short kind, bool wait, const QString& path)
{
    if (kind == F_UNLCK)
        return 0;
    // Zeroed because open file description locks require l_pid to be 0.
    struct flock lock {};
    lock.l_type = kind;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    // Length 0 means to the end of the file, however far it grows.
    lock.l_len = 0;
    for (;;) {
        // These locks belong to the open file description, not the process, so two CFile objects
        // in one program conflict too, and closing one does not drop the other's lock.
        if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0)
            return 0;
        const int error = errno;
        if (error == EINTR)
            continue;
        // Either errno can mean that another holder has the lock; they are merged so that opened
        // need test only EAGAIN.
        if (error == EAGAIN || error == EACCES)
            return EAGAIN;
        if (error == ENOLCK || error == EINVAL || error == EOPNOTSUPP) {
            static std::atomic<bool> logged{false};
            if (!logged.exchange(true))
                std::fprintf(stderr, "%s: the file system does not lock files; opened without a share lock\n",
                             path.toLocal8Bit().constData());
            return 0;
        }
        return error;
    }
}

} // namespace

CFile::CFile(const QString& path, unsigned openFlags)
{
    CFileException error;
    if (!Open(path, openFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile()
{
    // Abort rather than Close, because Close can throw.
    if (isOpen())
        Abort();
}

namespace {

// An open's outcome: true for 0, else false with error (when given) saying
// why, a lock held elsewhere as a sharing violation.
bool opened(int os, const QString& path, CFileException* error)
{
    if (os != 0 && error) {
        error->m_cause = os == EAGAIN ? CFileException::sharingViolation : CFileException::OsErrorToException(os);
        error->m_lOsError = os;
        error->m_strFileName = path;
    }
    return os == 0;
}

} // namespace

bool CFile::Open(const QString& path, unsigned openFlags, CFileException* error)
{
    auto fail = [&](int os) { return opened(os, path, error); };
    // The file held before is closed even if the new open then fails.
    closeForOpen();
    if (path.isEmpty())
        return fail(ENOENT);
    const int access = accessFlags(openFlags);
    // O_CLOEXEC always: no program this one starts inherits a file.
    int flags = access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // O_TRUNC is not used: take empties the file after the lock is granted, so a file locked
    // elsewhere keeps its contents.
    if (openFlags & modeCreate)
        flags |= O_CREAT;
    if (openFlags & modeOwnFile)
        flags |= O_NOFOLLOW;
    // The name's own bytes, also where they are no UTF-8.
    const QByteArray native = Kestrova::OS::Text::encodeFileName(path);
    int fd;
    // A signal can interrupt open, so EINTR is retried. The process's umask narrows the 0666
    // permissions of a new file.
    do
        fd = ::open(native.constData(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fail(errno);
    // On failure take has already closed the descriptor.
    if (const int os = take(fd, path, openFlags))
        return fail(os);
    return true;
}

bool CFile::OpenWithin(const QString& path, const Kestrova::OS::Bound& within, unsigned openFlags,
                       CFileException* error)
{
    closeForOpen();
    int os = 0;
    try {
        const int flags = accessFlags(openFlags) | ((openFlags & modeCreate) ? O_CREAT : 0);
        const int fd =
            Kestrova::OS::openWithin(Kestrova::OS::Text::encodeFileName(path).toStdString(), within, flags, 0666);
        // A FileError from openWithin skips this line, so take sees only a descriptor that was
        // opened.
        os = take(fd, path, openFlags);
    } catch (const Kestrova::OS::FileError& e) {
        os = e.error();
    }
    return opened(os, path, error);
}

bool CFile::OpenReadWithin(const QString& path, const Kestrova::OS::Bound& within, unsigned openFlags,
                           CFileException* error)
{
    closeForOpen();
    int os = 0;
    // Write access or creation is refused with EINVAL before the path is touched.
    if (accessFlags(openFlags) != O_RDONLY || (openFlags & modeCreate)) {
        os = EINVAL;
    } else {
        try {
            Kestrova::OS::ReadFile file(Kestrova::OS::Text::encodeFileName(path).toStdString(), within);
            // The descriptor passes to take, which either stores it or closes it.
            os = take(file.release(), path, openFlags);
        } catch (const Kestrova::OS::FileError& e) {
            os = e.error();
        }
    }
    return opened(os, path, error);
}

void CFile::closeForOpen()
{
    if (isOpen())
        Abort();
    written_ = false;
    writtenEnd_ = 0;
}

// Takes over fd in either case: 0 means the object now holds it, an errno that it was closed. The
// order matters: the file type is checked while the descriptor is still non-blocking, the lock
// comes next, and truncation waits for the lock. The members are set last, so a failure leaves the
// object closed.
int CFile::take(int fd, const QString& path, unsigned openFlags)
{
    const int access = accessFlags(openFlags);
    struct stat status {};
    // If fstat fails, the zeroed status is no directory and the result is EINVAL.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int os = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return os;
    }
    // A link count of 2 or more means the same contents have another name, which a write here
    // would change as well.
    if ((openFlags & modeOwnFile) && access != O_RDONLY && status.st_nlink > 1) {
        ::close(fd);
        return EMLINK;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (const int os = lockWholeFile(fd, lockKind(openFlags, access), openFlags & shareWaitForLock, path)) {
        ::close(fd);
        return os;
    }
    if ((openFlags & modeCreate) && !(openFlags & modeNoTruncate) && access != O_RDONLY && ::ftruncate(fd, 0) != 0) {
        const int os = errno;
        ::close(fd);
        return os;
    }
    m_hFile = fd;
    path_ = path;
    return 0;
}

void CFile::throwOsError(int error) const { CFileException::ThrowOsError(error, path_); }

unsigned CFile::Read(void* buffer, unsigned count)
{
    if (!isOpen())
        throwOsError(EBADF);
    auto* out = static_cast<char*>(buffer);
    unsigned done = 0;
    while (done < count) {
        // read may return fewer bytes than asked for, so the loop goes on until count is reached
        // or 0 marks the end of the file.
        const ssize_t n = ::read(m_hFile, out + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwOsError(errno);
        }
        if (n == 0)
            break;
        done += unsigned(n);
    }
    return done;
}

void CFile::Write(const void* buffer, unsigned count)
{
    if (!isOpen())
        throwOsError(EBADF);
    const auto* in = static_cast<const char*>(buffer);
    unsigned done = 0;
    while (done < count) {
        // A short write continues from the first unwritten byte. If a later pass throws, the
        // earlier bytes are already in the file, but written_ and writtenEnd_ are not updated.
        const ssize_t n = ::write(m_hFile, in + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwOsError(errno);
        }
        done += unsigned(n);
    }
    if (count == 0)
        return;
    written_ = true;
    // The furthest end is kept: after writing 100 bytes, seeking to 0 and writing 10, the position
    // is 10 but writtenEnd_ stays 100.
    writtenEnd_ = std::max(writtenEnd_, GetPosition());
}

std::uint64_t CFile::Seek(std::int64_t offset, unsigned from)
{
    if (!isOpen())
        throwOsError(EBADF);
    // A value of from other than current or end counts from the beginning.
    const int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    const off_t at = ::lseek(m_hFile, off_t(offset), whence);
    if (at < 0)
        AfxThrowFileException(CFileException::badSeek, errno, path_);
    return std::uint64_t(at);
}

std::uint64_t CFile::GetPosition() const
{
    if (!isOpen())
        throwOsError(EBADF);
    // Moving by 0 from the current position reports it without changing it.
    const off_t at = ::lseek(m_hFile, 0, SEEK_CUR);
    if (at < 0)
        throwOsError(errno);
    return std::uint64_t(at);
}

std::uint64_t CFile::GetLength() const
{
    if (!isOpen())
        throwOsError(EBADF);
    struct stat status {};
    if (::fstat(m_hFile, &status) != 0)
        throwOsError(errno);
    return std::uint64_t(status.st_size);
}

void CFile::SetLength(std::uint64_t length)
{
    if (!isOpen())
        throwOsError(EBADF);
    if (::ftruncate(m_hFile, off_t(length)) != 0)
        throwOsError(errno);
    written_ = true;
    // Assigned rather than raised to a maximum, since shortening the file also drops written
    // bytes. The file position does not move.
    writtenEnd_ = length;
}

void CFile::Flush()
{
    if (!isOpen())
        return;
    // EINVAL and EROFS mean the file cannot be synchronised at all, and count as nothing to do.
    if (::fdatasync(m_hFile) != 0 && errno != EINVAL && errno != EROFS)
        throwOsError(errno);
}

void CFile::Close()
{
    if (!isOpen())
        return;
    // The handle is cleared before close, so even when this throws, the object is closed and the
    // destructor does not close that number again. EINTR is accepted, not retried: Linux has
    // already released the descriptor, and its number may belong to another file.
    const int fd = std::exchange(m_hFile, hFileNull);
    if (::close(fd) != 0 && errno != EINTR)
        throwOsError(errno);
}

void CFile::Abort()
{
    // The result of close is ignored, so this can run in the destructor and before a new open.
    if (isOpen())
        ::close(std::exchange(m_hFile, hFileNull));
}

QString CFile::GetFileName() const { return QFileInfo(path_).fileName(); }
