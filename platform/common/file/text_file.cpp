/*
 * Opens and closes text files and binary files for callers that own the file object. Text is
 * edited in place, in an encoding guessed from the bytes on disk. A binary file is edited as a
 * temporary copy: opening copies the old content and files the copy under the object's address in
 * a table shared by both calls, and closing either commits the copy over the target or drops it. A
 * binary file therefore has to be closed through BinFileClose for its writes to reach the target.
 */
#include "common/file/text_file.h"

#include "common/error/error_ids.h"
#include "common/error/error_msg_dlg.h"

#include "os/file/file_access.h"

#include <QStringDecoder>

#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Kestrova {

namespace {

// The operating-system layer's file calls, named once.
namespace fileio = ::Kestrova::OS;

// Enough of any text file the program reads to tell its encoding.
constexpr std::size_t kMaxTextBytes = 256u << 20;

// The order of tests matters: byte order marks come first, then pure ASCII, which fits several
// encodings and so keeps the one asked for, as an empty file does. Only then does a strict UTF-8
// decode decide. A lone byte E9 before a space, for example, is invalid UTF-8 and gives
// SystemCodePage.
CStdioFile::Encoding detectEncoding(const fos::wpath_class& path, CStdioFile::Encoding asked)
{
    std::string bytes;
    try {
        bytes = fileio::readFileBounded(path.native(), kMaxTextBytes);
    } catch (const fileio::FileError&) {
        return asked; // missing: created in the encoding asked for
    }
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return CStdioFile::Encoding::Utf8;
    if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0)
        return CStdioFile::Encoding::Utf16LE;
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; });
    if (ascii)
        return asked;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(utf8(QByteArrayView(bytes.data(), qsizetype(bytes.size()))));
    return utf8.hasError() ? CStdioFile::Encoding::SystemCodePage : CStdioFile::Encoding::Utf8;
}

// An entry enters the table only once its copy is open in the CFile, so replace is never null
// there and stillOpen may use it unchecked.
struct PendingBinary {
    std::unique_ptr<fileio::AtomicReplace> replace;
    std::string target;
    bool existed = false;
    int fileDescriptor = -1; // the CFile's own descriptor of the copy
};

// The CFile still holds the copy: its descriptor is open on the same file.
bool stillOpen(const PendingBinary& p)
{
    // Device and inode are compared because a closed descriptor's number can be reused for an
    // unrelated file.
    struct stat mine {
    }, theirs{};
    return ::fstat(p.replace->descriptor(), &mine) == 0 && ::fstat(p.fileDescriptor, &theirs) == 0 &&
           mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

// Guards the table only; copying, comparing and committing run outside the lock.
std::mutex pendingLock;
std::map<const CFile*, PendingBinary> pending;

// The path the file object reports stays the caller's path, not the
// temporary file's.
struct PathAccess : CFile {
    // The member pointer named through the derived struct has type QString CFile::*, so it works
    // on a plain CFile too.
    static QString& pathOf(CFile& file) { return file.*(&PathAccess::path_); }
};

// A failed or short read counts as different, so in doubt the new content is committed.
bool sameContent(int a, const std::string& target)
{
    try {
        fileio::ReadFile old(target);
        struct stat st {};
        if (::fstat(a, &st) != 0 || std::uint64_t(st.st_size) != old.size())
            return false;
        std::vector<char> x(1 << 16), y(1 << 16);
        for (std::uint64_t at = 0; at < old.size();) {
            // A 100000-byte file is compared as 65536 and then 34464 bytes.
            const std::size_t n = std::size_t(std::min<std::uint64_t>(x.size(), old.size() - at));
            if (::pread(a, x.data(), n, off_t(at)) != ssize_t(n) || old.readAt(at, y.data(), n) != n ||
                std::memcmp(x.data(), y.data(), n) != 0)
                return false;
            at += n;
        }
        return true;
    } catch (const fileio::FileError&) {
        return false;
    }
}

} // namespace

bool TxtFileOpen(CStdioFile& file, const fos::wpath_class& path, CStdioFile::Encoding encoding)
{
    if (path.empty())
        return false;
    const CStdioFile::Encoding found = detectEncoding(path, encoding);
    // modeNoTruncate keeps existing content, while modeCreate still makes a missing file.
    return file.Open(path.toQString(),
                     CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::shareExclusive |
                         CFile::typeText,
                     found);
}

void TxtFileClose(CStdioFile& file)
{
    if (!file.isOpen())
        return;
    const QString path = file.GetFilePath();
    const qsizetype replaced = file.replacedCharacters();
    file.Close();
    // The text is written; tell the user which file lost characters.
    if (replaced > 0)
        theErrDlg.Append(ErrorText::textLacksCodePage, path);
}

bool BinFileOpen(CFile& file, const fos::wpath_class& path, const File::Bound& within)
{
    if (path.empty())
        return false;
    {
        // Writes abandoned without BinFileClose (the file object closed or
        // gone) release their copies here.
        std::lock_guard guard(pendingLock);
        // A new CFile may sit at the address of an earlier one, whose entry must not be taken for
        // its own.
        pending.erase(&file);
        std::erase_if(pending, [](const auto& entry) { return !stillOpen(entry.second); });
    }
    try {
        PendingBinary state;
        state.target = path.native();
        state.replace =
            std::make_unique<fileio::AtomicReplace>(state.target, fileio::AtomicReplace::Links::FollowLink, within);
        try {
            fileio::ReadFile old(state.target);
            state.existed = true;
            std::vector<char> buffer(1 << 16);
            for (std::uint64_t at = 0; at < old.size();) {
                const std::size_t n = old.readAt(at, buffer.data(), buffer.size());
                if (n == 0)
                    break;
                state.replace->write(buffer.data(), n);
                at += n;
            }
        } catch (const fileio::FileError& e) {
            // ENOENT only means a new file, so existed stays false and the copy starts empty.
            if (e.error() != ENOENT)
                return false;
        }
        if (!file.Open(QString::fromStdString(state.replace->temporaryPath()), CFile::modeReadWrite))
            return false;
        PathAccess::pathOf(file) = path.toQString();
        state.fileDescriptor = file.m_hFile;
        std::lock_guard guard(pendingLock);
        pending[&file] = std::move(state);
        return true;
    } catch (const fileio::FileError&) {
        return false;
    }
}

bool BinFileClose(CFile& file)
{
    PendingBinary state;
    {
        std::lock_guard guard(pendingLock);
        const auto it = pending.find(&file);
        if (it == pending.end()) {
            if (file.isOpen())
                file.Close();
            return true;
        }
        // Moved out under the lock, so the entry is gone however the close ends.
        state = std::move(it->second);
        pending.erase(it);
    }
    try {
        file.Flush();
        // This descriptor belongs to replace, not to the CFile, so it still works after the Close
        // below.
        const int fd = state.replace->descriptor();
        // Nothing written (a load): the old file stays as it is. Otherwise
        // the new content ends where the writes ended, whatever the old file
        // held past that point.
        const bool written = file.hasWritten();
        const std::uint64_t end = file.writtenEnd();
        file.Close();
        if (!written)
            return true;
        // If the old file had 100 bytes and the writes ended at 40, the 60 copied bytes after them
        // are cut off here.
        if (::ftruncate(fd, off_t(end)) != 0)
            return false;
        // Rewriting identical content leaves the existing target untouched.
        if (!state.existed || !sameContent(fd, state.target))
            state.replace->commit();
        return true;
    } catch (const fileio::FileError&) {
        file.Abort();
        return false;
    } catch (CFileException* e) {
        e->Delete();
        file.Abort();
        return false;
    }
}

} // namespace Kestrova
