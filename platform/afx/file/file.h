// CFile: a binary file on a POSIX descriptor; stands on no Qt class. It
// adds the framework's open modes and share modes, and failures that throw
// (or fill) a CFileException with the cause, errno and file name.
//
// Opening refuses everything but a regular file without blocking (the path
// is opened with O_NONBLOCK, checked with fstat, then switched to blocking
// reads), so a FIFO or device in a file's place is never waited on.
//
// Share modes are OFD locks over the whole file (F_OFD_SETLK; a caller that
// wants to wait adds shareWaitForLock and gets F_OFD_SETLKW):
//   shareDenyWrite         a shared lock
//   shareExclusive, shareDenyRead, shareCompat
//                          an exclusive lock; a shared one on a descriptor
//                          opened read-only, as fcntl requires
//   shareDenyNone          no lock
// A lock that another open description holds, in this process too, fails
// the open with sharingViolation. The lock ends when the descriptor is
// closed or the process ends. The locks are advisory: they keep out other
// CFile opens (and other programs that lock), not plain reads and writes;
// two read-only "exclusive" opens both succeed, since both hold shared
// locks. A file system that does not support locks opens the file unlocked
// (logged once). modeCreate truncates only after the lock was taken.
#pragma once

#include "afx/obj/exception.h"
#include "os/file/file_access.h"

#include <QString>

#include <cstdint>

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
        // Waits for a lock that another holder has, instead of failing.
        shareWaitForLock = 0x100000,
        // A file the program alone writes (a job's log in a cut folder):
        // never opened through a link (ELOOP), and one that has other names
        // is not opened for writing (EMLINK), since a hard link may be a
        // file elsewhere that writing in place would change.
        modeOwnFile = 0x200000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };
    static constexpr int hFileNull = -1;

    CFile() = default;
    // Opens or throws CFileException.
    CFile(const QString& path, unsigned openFlags);
    ~CFile() override;

    // False with error filled (when given) on failure.
    virtual bool Open(const QString& path, unsigned openFlags, CFileException* error = nullptr);
    // Open for a file inside a folder of the user's (a cut folder) that is
    // written in place: path must lie below within, and is opened by
    // OS::openWithin: no link on the way from within down nor in the file's
    // own place (ELOOP), a file with other names refused (EMLINK), a path
    // outside within too (EXDEV). Modes and share modes as Open's.
    bool OpenWithin(const QString& path, const Kestrova::OS::Bound& within, unsigned openFlags,
                    CFileException* error = nullptr);
    // Open for reading a file inside a held folder (a cut's drawing held
    // open, its share mode kept as Open keeps it): read from the folder
    // held (OS::ReadFile with within), no link on the way nor in the file's
    // place, refused (ESTALE) once the folder's name leads elsewhere.
    bool OpenReadWithin(const QString& path, const Kestrova::OS::Bound& within, unsigned openFlags,
                        CFileException* error = nullptr);
    // Reads up to count bytes; fewer only at the end of the file.
    virtual unsigned Read(void* buffer, unsigned count);
    virtual void Write(const void* buffer, unsigned count);
    virtual std::uint64_t Seek(std::int64_t offset, unsigned from);
    void SeekToBegin() { Seek(0, begin); }
    std::uint64_t SeekToEnd() { return Seek(0, end); }
    virtual std::uint64_t GetPosition() const;
    virtual std::uint64_t GetLength() const;
    virtual void SetLength(std::uint64_t length);
    // Writes what the system buffers to the device.
    virtual void Flush();
    // Closes; throws when closing reports an error.
    virtual void Close();
    // Closes and ignores every error.
    virtual void Abort();

    QString GetFilePath() const { return path_; }
    QString GetFileName() const;
    bool isOpen() const { return m_hFile != hFileNull; }
    int descriptor() const { return m_hFile; }
    // Since the last Open: whether Write or SetLength ran, and the end of
    // the content they define (the furthest byte written, or the length
    // set last, whichever came later).
    bool hasWritten() const { return written_; }
    std::uint64_t writtenEnd() const { return writtenEnd_; }

    int m_hFile = hFileNull;

protected:
    [[noreturn]] void throwOsError(int error) const;
    QString path_;

private:
    // Each open's first step: a file still open is closed (Abort) and the
    // write marks start afresh.
    void closeForOpen();
    // Open's steps once the descriptor is there: the regular-file and name
    // checks, the lock and the truncation. Closes fd on failure; 0 or errno.
    int take(int fd, const QString& path, unsigned openFlags);

    bool written_ = false;
    std::uint64_t writtenEnd_ = 0;
};
