#include "pane/dockable/palette/colordata.h"

#include "pane/dockable/palette/color_edit_answers.h"

#include "lib/image/img_base.h"
#include "main/color_key_list.h"

#include "common/cut/cut_path.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/os/font.h"
#include "common/strings/string_table.h"

#include "afx/file/archive.h"
#include "afx/file/file.h"
#include "afx/obj/exception.h"

#include "resource_ids.h"

#include "os/file/file_access.h"
#include "os/text/cp932.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\pane\\dockable\\palette\\colordata";

constexpr unsigned idPaletteFile = IDS_PALETTE_FILE;
constexpr unsigned idChangedElsewhere = 6025;
constexpr unsigned idHeldElsewhere = 6020;
constexpr unsigned idSharedFileMissing = 6131;
constexpr unsigned idLinkedFileNotWritten = 24671;
constexpr unsigned idLinkNotWritten = 24673;

constexpr int openAttempts = 10;
constexpr unsigned openRetryMilliseconds = 100;
constexpr std::size_t maxCsvFileBytes = 64u << 20;
constexpr qsizetype maxCsvLineUnits = 64 * 1024;
// A stored group takes its count (4) and an empty string (at least 1).
constexpr std::uint64_t minStoredItemBytes = 5;

enum CsvEncoding { csvCp932 = 0, csvUtf8 = 1, csvUtf16 = 2 };

ColorEditAnswers defaultAnswers;
ColorEditAnswers* currentAnswers = &defaultAnswers;
ColorData::SleepHook sleepHook;
ColorData::WriteHook writeHook;

const QString& emptyName()
{
    static const QString empty;
    return empty;
}

// The 100 ns steps since 1601 of fos::last_write_time, from a descriptor.
std::int64_t descriptorWriteTime(int fd)
{
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return 0;
    constexpr std::int64_t epochDifference = 11644473600LL;
    return (std::int64_t(st.st_mtim.tv_sec) + epochDifference) * 10'000'000 + st.st_mtim.tv_nsec / 100;
}

// The whole content of the open file, read from offset 0 without moving it.
QByteArray readAll(CFile& f, std::size_t maxBytes)
{
    const std::uint64_t length = f.GetLength();
    if (length > maxBytes)
        AfxThrowArchiveException(CArchiveException::badIndex, f.GetFilePath());
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(f.descriptor(), bytes.data() + done, length - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            AfxThrowFileException(CFileException::OsErrorToException(errno), errno, f.GetFilePath());
        if (n == 0)
            break;
        done += std::size_t(n);
    }
    bytes.resize(qsizetype(done));
    return bytes;
}

// Writes bytes over the file from offset 0, cuts what is left of a longer
// old content and flushes them to the device. Writing over the old blocks
// before cutting spares the file system freeing and allocating them again.
void replaceContent(CFile& f, const QByteArray& bytes)
{
    f.SeekToBegin();
    constexpr qsizetype chunk = 1 << 20;
    for (qsizetype at = 0; at < bytes.size(); at += chunk) {
        const qsizetype n = std::min(chunk, bytes.size() - at);
        if (writeHook)
            writeHook(std::uint64_t(at), std::size_t(n));
        f.Write(bytes.constData() + at, unsigned(n));
    }
    f.SetLength(std::uint64_t(bytes.size()));
    f.Flush();
}

// ---- the write journal ----
// A palette is written in place (other instances hold it open under the
// shared-edit lock), so a write cut short would leave old and new bytes
// mixed. The new content therefore first goes whole into a journal beside
// the file, written aside and renamed into place, and the journal goes
// once the file holds it. Whoever locks the file next and finds a journal
// for it writes its content over the file: a kill at any moment leaves the
// old palette (no journal yet) or the new one (the journal completes it).
//
// The journal belongs to the file itself, not to the name it was reached
// by: it lies in the folder of the file the held descriptor is (links
// resolved), under that file's name, and names the file inside. It is
// applied only to that regular file, only while the file holds the old
// content, the new one, or the mix of both that an interrupted write
// leaves (the journal keeps the old content to tell), and only when its
// content reads as a palette. Anything else under the journal's name is
// left alone; a journal of this program that does not fit is left too, and
// the user is told once why it was not applied.
//
// The journal: "CVJRNL02", the header's length (4 bytes), the file's name
// (length in 2 bytes, then its bytes), the new content's length (8) and
// SHA-256 (32), the old content's length (8) and SHA-256 (32), the SHA-256
// of all the header before it; then the new content and the old one.
// Numbers are little endian. "CVJRNL01" journals of earlier builds name no
// file and are never applied.

constexpr char journalMagic[] = "CVJRNL02";
constexpr char oldJournalMagic[] = "CVJRNL01";
constexpr std::size_t magicBytes = 8;
constexpr std::size_t digestBytes = 32;
constexpr std::size_t nameMaxBytes = 255;
// The header's length without the name.
constexpr std::size_t fixedHeaderBytes = magicBytes + 4 + 2 + 8 + digestBytes + 8 + digestBytes + digestBytes;
// Larger than any palette the program writes; a larger content is written
// in place without a journal.
constexpr std::uint64_t maxJournalPartBytes = std::uint64_t(256) << 20;

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string leafOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

QByteArray sha256(QByteArrayView bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

void putNumber(QByteArray& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += char(value >> (8 * i));
}

std::uint64_t numberAt(const QByteArray& bytes, std::size_t at, int count)
{
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value |= std::uint64_t(static_cast<unsigned char>(bytes[qsizetype(at) + i])) << (8 * i);
    return value;
}

// Whether size bytes at offset were read whole.
bool readExactly(int fd, char* data, std::size_t size, std::uint64_t offset)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data + done, size - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

// The SHA-256 of size bytes at offset, read a block at a time; nothing when
// they cannot all be read.
std::optional<QByteArray> digestAt(int fd, std::uint64_t offset, std::uint64_t size)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray block(qsizetype(std::min<std::uint64_t>(size, 1u << 20)), Qt::Uninitialized);
    for (std::uint64_t done = 0; done < size;) {
        const std::size_t n = std::size_t(std::min<std::uint64_t>(size - done, std::uint64_t(block.size())));
        if (!readExactly(fd, block.data(), n, offset + done))
            return std::nullopt;
        hash.addData(QByteArrayView(block.constData(), qsizetype(n)));
        done += n;
    }
    return hash.result();
}

[[noreturn]] void throwFileError(const OS::FileError& e, const QString& filePath)
{
    AfxThrowFileException(CFileException::OsErrorToException(e.error()), e.error(), filePath);
}

// A palette file opened at the file a link of the user's leads to still
// reports the name the list knows it by (its form, its own path's checks).
class PaletteFile : public CFile {
public:
    void setReportedPath(const QString& reported) { path_ = reported; }
};

void syncFolderOf(const std::string& path)
{
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// The path of the regular file that the descriptor holds, as its folder
// lists it now; nothing when the name no longer leads to that very file
// (removed, renamed, or replaced by another).
std::optional<std::string> heldFilePath(int fd)
{
    char buffer[PATH_MAX];
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(self.c_str(), buffer, sizeof buffer);
    if (n <= 0 || std::size_t(n) >= sizeof buffer || buffer[0] != '/')
        return std::nullopt;
    const std::string path(buffer, std::size_t(n));
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) != 0 || ::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) ||
        held.st_dev != named.st_dev || held.st_ino != named.st_ino)
        return std::nullopt;
    return path;
}

std::string journalPathOf(const std::string& filePath)
{
    return folderOf(filePath) + "/." + OS::sideName(leafOf(filePath), 9) + ".journal";
}

QByteArray journalHeader(const std::string& name, const QByteArray& content, const QByteArray& previous)
{
    QByteArray header(journalMagic, magicBytes);
    putNumber(header, fixedHeaderBytes + name.size(), 4);
    putNumber(header, name.size(), 2);
    header.append(name.data(), qsizetype(name.size()));
    putNumber(header, std::uint64_t(content.size()), 8);
    header += sha256(content);
    putNumber(header, std::uint64_t(previous.size()), 8);
    header += sha256(previous);
    header += sha256(header);
    return header;
}

// Whether the held file has names beside the one it was opened by (a hard
// link, which may lie in a folder of another owner). Such a file is written
// neither through a journal (applying it would be refused) nor in place
// (that would change the other names' bytes too).
bool hasOtherNames(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1;
}

// Shows why the file was not written; answers whether it was refused.
bool refuseFileWithOtherNames(CFile& f)
{
    if (!hasOtherNames(f.descriptor()))
        return false;
    ShowPathAndMessageBox(f.GetFilePath(), idLinkedFileNotWritten, MB_OK);
    return true;
}

// Whether the file's bytes are a state that writing content over previous
// leaves at some point: previous, or the first k bytes of content written
// over previous (the file as long as the longer of previous and those k
// bytes), or content itself.
bool isStateOfWrite(const QByteArray& now, const QByteArray& content, const QByteArray& previous)
{
    if (now == content)
        return true;
    qsizetype common = 0; // bytes the file shares with the new content's start
    const qsizetype shorter = std::min(now.size(), content.size());
    while (common < shorter && now[common] == content[common])
        ++common;
    if (now.size() > previous.size())
        return common == now.size();
    if (now.size() != previous.size())
        return false;
    qsizetype from = now.size(); // the old bytes stand from here to the end
    while (from > 0 && now[from - 1] == previous[from - 1])
        --from;
    return from <= common;
}

} // namespace

// What a journal beside the held file asks for.
struct ColorData::JournalFinding {
    enum class Kind {
        None,    // no journal of this program for this file
        Done,    // the file holds the journal's content already
        Apply,   // content is the file's content
        Ignored, // a journal that does not fit; reason says why
    };
    Kind kind = Kind::None;
    std::string path;
    // The journal file's path, device, inode, time and size: one notice
    // each.
    std::string identity;
    QByteArray content;
    QString reason;
};

namespace {

QString journalReason(unsigned id, const QString& argument = {})
{
    const QString text = LoadStringToWstr(id);
    return argument.isEmpty() ? text : text.arg(argument);
}

} // namespace

std::optional<std::string> ColorData::heldPath(CFile& f) const
{
    const std::optional<std::string> held = heldFilePath(f.descriptor());
    if (!held || place_.path.empty())
        return held;
    return place_.path.native();
}

// The journal of the held file, written aside and renamed into place; its
// path. Nothing when there is none to write: the folder takes no new files
// though the file may be written (a shared folder of fixed content), a
// folder holds the journal's name, or the content is past a journal's
// size. Then the write goes in place alone, as it may.
std::optional<std::string> ColorData::writeJournal(CFile& f, const QByteArray& content,
                                                   const QByteArray& previous) const
{
    const std::optional<std::string> held = heldPath(f);
    if (!held || leafOf(*held).size() > nameMaxBytes || std::uint64_t(content.size()) > maxJournalPartBytes ||
        std::uint64_t(previous.size()) > maxJournalPartBytes)
        return std::nullopt;
    const std::string journal = journalPathOf(*held);
    try {
        OS::AtomicReplace out(journal, OS::AtomicReplace::Links::ReplaceLink, place_.bound);
        const QByteArray header = journalHeader(leafOf(*held), content, previous);
        out.write(header.constData(), std::size_t(header.size()));
        out.write(content.constData(), std::size_t(content.size()));
        out.write(previous.constData(), std::size_t(previous.size()));
        out.commit();
    } catch (const OS::FileError& e) {
        if (e.error() == EACCES || e.error() == EPERM || e.error() == EISDIR)
            return std::nullopt;
        throwFileError(e, f.GetFilePath());
    }
    return journal;
}

// Removes the journal at that path when a regular file lies there, within
// the held file's folder bound.
void ColorData::removeJournalAt(const std::string& journal) const
{
    try {
        if (!OS::removeFileWithin(journal, place_.bound))
            return;
    } catch (const OS::FileError& e) {
        if (e.error() == EINVAL || e.error() == EISDIR)
            return;
        throwFileError(e, QFile::decodeName(journal.c_str()));
    }
    syncFolderOf(journal);
}

bool ColorData::tellRefusedWrite(const fos::wpath_class& filePath, int error)
{
    if (error != EMLINK && error != ELOOP)
        return false;
    ShowPathAndMessageBox(filePath.toQString(), error == EMLINK ? idLinkedFileNotWritten : idLinkNotWritten, MB_OK);
    return true;
}

ColorData::WritePlace ColorData::WritePlaceOf(const fos::wpath_class& filePath, const fos::wpath_class& within)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path file = fs::absolute(filePath.path(), error).lexically_normal();
    if (!within.empty()) {
        const fs::path relative = file.lexically_relative(fs::absolute(within.path(), error).lexically_normal());
        if (!relative.empty() && relative != "." && *relative.begin() != "..")
            return {fos::wpath_class(file), within, CutPath::boundOf(within)};
    }
    // The user's choice: a link to a shared palette is followed; a file not
    // there yet keeps its name in its folder.
    fs::path resolved = fs::canonical(file, error);
    if (error)
        resolved = file;
    File::Bound bound = File::Bound::none();
    try {
        bound = File::Bound::held(fos::wpath_class(resolved.parent_path()));
    } catch (const OS::FileError&) {
    }
    return {fos::wpath_class(resolved), fos::wpath_class(resolved.parent_path()), bound};
}

ColorData::JournalFinding ColorData::findJournal(CFile& f, bool archive) const
{
    using Kind = JournalFinding::Kind;
    JournalFinding found;
    const std::optional<std::string> held = heldPath(f);
    if (!held)
        return found;
    found.path = journalPathOf(*held);
    const auto ignored = [&](unsigned id, const QString& argument = {}) {
        found.kind = Kind::Ignored;
        found.reason = journalReason(id, argument);
        return found;
    };
    // Never through a link, never waiting on a FIFO: what is no regular
    // file is no journal.
    const int fd = ::open(found.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return found;
    const struct Closing {
        int fd;
        ~Closing() { ::close(fd); }
    } closing{fd};
    struct stat st {
    }, heldStatus{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return found;
    found.identity = found.path + ":" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" +
                     std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + ":" +
                     std::to_string(st.st_size);
    const std::uint64_t size = std::uint64_t(st.st_size);
    // The kind and the header first: only a journal whose parts add up to
    // its size is read on.
    QByteArray start(qsizetype(std::min<std::uint64_t>(size, magicBytes + 4)), Qt::Uninitialized);
    if (!readExactly(fd, start.data(), std::size_t(start.size()), 0))
        return found;
    if (start.startsWith(QByteArrayView(oldJournalMagic, magicBytes)))
        return ignored(IDS_PALETTE_JOURNAL_NAMES_NO_FILE);
    if (!start.startsWith(QByteArrayView(journalMagic, magicBytes)))
        return found;
    // Applying it would write the journal's bytes into every other name of
    // the file too, some of which may lie in folders of other owners.
    if (::fstat(f.descriptor(), &heldStatus) != 0 || heldStatus.st_nlink > 1)
        return ignored(IDS_PALETTE_JOURNAL_LINKED_FILE);
    if (start.size() < qsizetype(magicBytes + 4))
        return ignored(IDS_PALETTE_JOURNAL_DAMAGED);
    const std::uint64_t headerBytes = numberAt(start, magicBytes, 4);
    if (headerBytes < fixedHeaderBytes || headerBytes > fixedHeaderBytes + nameMaxBytes || headerBytes > size)
        return ignored(IDS_PALETTE_JOURNAL_DAMAGED);
    QByteArray header(qsizetype(headerBytes), Qt::Uninitialized);
    if (!readExactly(fd, header.data(), std::size_t(headerBytes), 0))
        return ignored(IDS_PALETTE_JOURNAL_DAMAGED);
    const std::size_t nameBytes = std::size_t(numberAt(header, magicBytes + 4, 2));
    if (fixedHeaderBytes + nameBytes != headerBytes ||
        sha256(QByteArrayView(header).first(qsizetype(headerBytes - digestBytes))) !=
            QByteArrayView(header).last(qsizetype(digestBytes)))
        return ignored(IDS_PALETTE_JOURNAL_DAMAGED);
    std::size_t at = magicBytes + 4 + 2;
    const QByteArray name = header.mid(qsizetype(at), qsizetype(nameBytes));
    at += nameBytes;
    const std::uint64_t contentBytes = numberAt(header, at, 8);
    const QByteArray contentDigest = header.mid(qsizetype(at + 8), digestBytes);
    at += 8 + digestBytes;
    const std::uint64_t previousBytes = numberAt(header, at, 8);
    const QByteArray previousDigest = header.mid(qsizetype(at + 8), digestBytes);
    if (contentBytes > maxJournalPartBytes || previousBytes > maxJournalPartBytes ||
        headerBytes + contentBytes + previousBytes != size)
        return ignored(IDS_PALETTE_JOURNAL_DAMAGED);
    if (name.toStdString() != leafOf(*held))
        return ignored(IDS_PALETTE_JOURNAL_OTHER_FILE, QFile::decodeName(name));
    // The file's own state first, from its length alone: a write of
    // content over previous leaves the file as long as one of them or
    // between them. Nothing the journal claims is held before that fits.
    const std::uint64_t length = f.GetLength();
    if (length != contentBytes && length != previousBytes && !(length > previousBytes && length <= contentBytes))
        return ignored(IDS_PALETTE_JOURNAL_FILE_CHANGED);
    // Then the parts' digests, a block at a time: a journal that claims
    // large parts it does not hold (a sparse file) costs no memory.
    if (digestAt(fd, headerBytes, contentBytes) != contentDigest ||
        digestAt(fd, headerBytes + contentBytes, previousBytes) != previousDigest)
        return ignored(IDS_PALETTE_JOURNAL_DAMAGED);
    QByteArray content(qsizetype(contentBytes), Qt::Uninitialized);
    QByteArray previous(qsizetype(previousBytes), Qt::Uninitialized);
    if (!readExactly(fd, content.data(), std::size_t(contentBytes), headerBytes) ||
        !readExactly(fd, previous.data(), std::size_t(previousBytes), headerBytes + contentBytes) ||
        sha256(content) != contentDigest || sha256(previous) != previousDigest)
        return ignored(IDS_PALETTE_JOURNAL_DAMAGED);
    const QByteArray now = readAll(f, std::size_t(length));
    if (now == content) {
        found.kind = Kind::Done;
        return found;
    }
    if (!isStateOfWrite(now, content, previous))
        return ignored(IDS_PALETTE_JOURNAL_FILE_CHANGED);
    if (!ReadsAsPalette(content, archive))
        return ignored(IDS_PALETTE_JOURNAL_NO_PALETTE);
    found.kind = Kind::Apply;
    found.content = std::move(content);
    return found;
}

namespace {

int detectCsvEncoding(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return csvUtf8;
    if (bytes.startsWith("\xFF\xFE"))
        return csvUtf16;
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; }))
        return csvCp932;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(utf8(bytes));
    return utf8.hasError() ? csvCp932 : csvUtf8;
}

QString decodeCsv(const QByteArray& bytes, int encoding)
{
    switch (encoding) {
    case csvUtf8: return QString::fromUtf8(QByteArrayView(bytes).sliced(bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0));
    case csvUtf16: {
        QStringDecoder utf16(QStringDecoder::Utf16LE);
        return utf16(QByteArrayView(bytes).sliced(2));
    }
    default: return *OS::Text::decodeCp932(bytes, OS::Text::BadBytes::Replace);
    }
}

QByteArray encodeCsv(const QString& text, int encoding)
{
    switch (encoding) {
    case csvUtf8: return text.isEmpty() ? QByteArray() : "\xEF\xBB\xBF" + text.toUtf8();
    case csvUtf16: {
        if (text.isEmpty())
            return {};
        QByteArray bytes("\xFF\xFE");
        for (QChar c : text) {
            bytes += char(c.unicode() & 0xFF);
            bytes += char(c.unicode() >> 8);
        }
        return bytes;
    }
    default: return OS::Text::encodeCp932(text);
    }
}

QString quotedField(const QString& text)
{
    QString doubled = text;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

// The shape of a drag image: columns and rows for n cells.
std::pair<int, int> dragGrid(std::size_t n)
{
    switch (n) {
    case 1: return {1, 1};
    case 2: return {1, 2};
    case 3: return {1, 3};
    case 4: return {2, 2};
    case 5:
    case 6: return {2, 3};
    case 7:
    case 8: return {2, 4};
    default: break;
    }
    int k = 3;
    while (k < 99 && std::size_t(k) * std::size_t(k) < n)
        ++k;
    return {k, k};
}

// A memory file under CFile, for an archive's bytes built before the real
// file is touched.
class MemoryDescriptor {
public:
    MemoryDescriptor()
    {
        file_.m_hFile = ::memfd_create("palette", MFD_CLOEXEC);
        if (file_.m_hFile < 0)
            AfxThrowFileException(CFileException::OsErrorToException(errno), errno);
    }
    ~MemoryDescriptor() { file_.Abort(); }
    CFile& file() { return file_; }

private:
    CFile file_;
};

} // namespace

std::uint16_t MakeNameKey(const QString& name)
{
    std::uint16_t key = 0;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'\u3000')
            continue;
        switch (u) {
        case u'(':
        case u',':
        case u'-':
        case u'<':
        case u'[':
        case u'{':
        case u'\uFF08':
        case u'\uFF0C':
        case u'\uFF0D':
        case u'\uFF1C':
        case u'\uFF3B':
        case u'\uFF5B': return key;
        default: key ^= u;
        }
    }
    return key;
}

bool IsReservedColor(std::uint32_t color)
{
    if ((color & 0xFF000000u) != 0)
        return false;
    if (transparentColor.isColor() && color == transparentColor.value)
        return false;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t channel = (color >> shift) & 0xFF;
        if (channel != 0 && channel != 0xFF)
            return false;
    }
    return true;
}

// ---- ColorGroup ----

std::int32_t ColorGroup::AddEntry(std::uint32_t color, const QString& entryName)
{
    entries.emplace_back(color, entryName);
    return count() - 1;
}

std::int32_t ColorGroup::FindEntry(std::uint32_t color, const QString& entryName) const
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].color == color && entries[i].name == entryName)
            return std::int32_t(i);
    return -1;
}

const ColorEntry& ColorGroup::GetEntry(std::int32_t index) const
{
    if (index < 0 || index >= count())
        throw std::out_of_range("ColorGroup: entry " + std::to_string(index) + " of " + std::to_string(count()));
    return entries[std::size_t(index)];
}

void ColorGroup::SetEntry(std::int32_t index, std::uint32_t color, const QString& entryName)
{
    ColorEntry& entry = const_cast<ColorEntry&>(GetEntry(index));
    entry.color = color;
    entry.SetName(entryName);
}

void ColorGroup::RemoveEntry(std::int32_t index)
{
    GetEntry(index);
    entries.erase(entries.begin() + index);
}

void ColorGroup::Clear()
{
    name.clear();
    entries.clear();
}

// ---- history ----

void ColorListHistory::Push(const ColorGroups& groups, std::int32_t groupIndex,
                            const std::map<std::int32_t, std::int32_t>& selection, bool advance)
{
    auto state = std::make_unique<ColorListState>();
    state->groups = groups;
    state->groupIndex = groupIndex;
    state->selection = selection;
    EditHistory<ColorListState>::Push(std::move(state), advance);
}

// ---- ColorData: groups and views ----

ColorData::ColorData() : itemWidth(OS::Font::g_panelPoint * 48 / 9), itemHeight(OS::Font::g_panelPoint * 24 / 9) {}

ColorData::~ColorData()
{
    if (file)
        file->Abort();
}

std::int32_t ColorData::FindGroup(const QString& name) const
{
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (groups[i].name == name)
            return std::int32_t(i);
    return -1;
}

std::int32_t ColorData::FindOrAddGroup(const QString& name)
{
    const std::int32_t found = FindGroup(name);
    if (found >= 0)
        return found;
    groups.push_back(ColorGroup{name, {}});
    return std::int32_t(groups.size()) - 1;
}

const ColorGroup& ColorData::GetGroup(std::int32_t index) const
{
    if (!IsValidGroup(index))
        throw std::out_of_range("ColorData: group " + std::to_string(index) + " of " + std::to_string(groups.size()));
    return groups[std::size_t(index)];
}

ColorGroup& ColorData::GetGroup(std::int32_t index)
{
    return const_cast<ColorGroup&>(std::as_const(*this).GetGroup(index));
}

bool ColorData::IsValidEntry(std::int32_t groupIndex, std::int32_t entryIndex) const
{
    return IsValidGroup(groupIndex) && entryIndex >= 0 && entryIndex < groups[std::size_t(groupIndex)].count();
}

void ColorData::GetGroupNames(QStringList& names) const
{
    for (const ColorGroup& group : groups)
        names.push_back(group.name);
}

QString ColorData::GetTitle() const
{
    if (path.empty())
        return {};
    const QString leaf = path.leaf();
    return leaf.isEmpty() ? path.toQString() : leaf;
}

void ColorData::RemoveGroup(std::int32_t index)
{
    GetGroup(index);
    groups.erase(groups.begin() + index);
}

void ColorData::ClampGroupIndex(std::int32_t& index) const
{
    if (groups.empty())
        index = -1;
    else
        index = std::clamp(index, 0, std::int32_t(groups.size()) - 1);
}

void ColorData::CopyGroups(const ColorGroups& source)
{
    ColorGroups copy = source; // a failing copy leaves the list as it was
    groups.insert(groups.end(), std::make_move_iterator(copy.begin()), std::make_move_iterator(copy.end()));
}

std::int32_t ColorData::AddLabelledGroup()
{
    QString label;
    for (int number = 1; number <= 98; ++number) {
        label = QString::asprintf("(group %02d)", number);
        if (FindGroup(label) < 0)
            break;
    }
    return FindOrAddGroup(label);
}

void ColorData::BuildNameIndex(std::int32_t groupIndex)
{
    currentGroupNames.clear();
    otherGroupNames.clear();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        auto& names = std::int32_t(g) == groupIndex ? currentGroupNames : otherGroupNames;
        for (const ColorEntry& entry : groups[g].entries)
            names.try_emplace(entry.color, entry.name);
    }
}

const QString& ColorData::LookUpName(std::uint32_t color, bool inCurrentGroup) const
{
    const auto& names = inCurrentGroup ? currentGroupNames : otherGroupNames;
    const auto it = names.find(color);
    return it == names.end() ? emptyName() : it->second;
}

bool ColorData::MakeDragImage(ColorDragImage& image, std::int32_t groupIndex,
                              const std::vector<std::int32_t>& indices) const
{
    image = {};
    if (!IsValidGroup(groupIndex) || indices.empty() || itemWidth <= 0 || itemHeight <= 0)
        return false;
    const auto [columns, rows] = dragGrid(indices.size());
    const std::size_t cells = std::min(indices.size(), std::size_t(columns) * std::size_t(rows));
    image.width = columns * itemWidth;
    image.height = rows * itemHeight;
    image.pixels.assign(std::size_t(image.width) * std::size_t(image.height), 0);
    const ColorGroup& group = GetGroup(groupIndex);
    for (std::size_t i = 0; i < cells; ++i) {
        const std::uint32_t c = group.GetEntry(indices[i]).color;
        const std::uint32_t pixel = 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
        const int x0 = int(i % std::size_t(columns)) * itemWidth;
        const int y0 = int(i / std::size_t(columns)) * itemHeight;
        for (int y = y0; y < y0 + itemHeight; ++y)
            std::fill_n(image.pixels.begin() + std::ptrdiff_t(y) * image.width + x0, itemWidth, pixel);
    }
    return true;
}

// ---- files ----

bool ColorData::IsArchivePath(const fos::wpath_class& filePath)
{
    const QString extension = filePath.extension().str();
    return extension.compare(QStringLiteral(".tolmi_palette"), Qt::CaseInsensitive) == 0 ||
           extension.compare(QStringLiteral(".kpl"), Qt::CaseInsensitive) == 0;
}

void ColorData::openLockedOnce(const fos::wpath_class& filePath, bool create)
{
    file.reset();
    place_ = {};
    // Written in place, so opened within its bound; read anywhere.
    const WritePlace place = create ? WritePlaceOf(filePath, within) : WritePlace{};
    for (int attempt = 1;; ++attempt) {
        auto opened = std::make_unique<PaletteFile>();
        CFileException error;
        if (create ? opened->OpenWithin(place.path.toQString(), place.bound,
                                        CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate |
                                            CFile::shareExclusive | CFile::typeBinary,
                                        &error)
                   : opened->Open(filePath.toQString(), CFile::modeRead | CFile::shareExclusive | CFile::typeBinary,
                                  &error)) {
            opened->setReportedPath(filePath.toQString());
            file = std::move(opened);
            place_ = place;
            return;
        }
        if (error.m_cause != CFileException::sharingViolation || attempt == openAttempts)
            AfxThrowFileException(error.m_cause, error.m_lOsError, filePath.toQString());
        if (sleepHook)
            sleepHook(openRetryMilliseconds);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(openRetryMilliseconds));
    }
}

void ColorData::openLocked(const fos::wpath_class& filePath, bool create, bool overwriting)
{
    openLockedOnce(filePath, create);
    journalContent_.reset();
    lastOpen_ = {};
    // A journal under the lock is one a writer left when it was stopped:
    // its content is the palette. A read-only open writes nothing and
    // reads that content instead of the file's; the next edit completes it.
    JournalFinding found = findJournal(*file, IsArchivePath(filePath));
    switch (found.kind) {
    case JournalFinding::Kind::None: return;
    case JournalFinding::Kind::Ignored:
        if (!overwriting)
            tellIgnoredJournal(filePath, found);
        return;
    case JournalFinding::Kind::Done:
        if (create)
            removeJournalAt(found.path);
        return;
    case JournalFinding::Kind::Apply:
        if (!create) {
            journalContent_ = std::move(found.content);
            return;
        }
        lastOpen_.completed = true;
        lastOpen_.timeBefore = descriptorWriteTime(file->descriptor());
        lastOpen_.digest = sha256(found.content);
        replaceContent(*file, found.content);
        removeJournalAt(found.path);
        return;
    }
}

void ColorData::tellIgnoredJournal(const fos::wpath_class& filePath, const JournalFinding& found)
{
    static std::set<std::string> told;
    if (!told.insert(found.identity).second)
        return;
    const QString text =
        LoadStringToWstr(IDS_PALETTE_JOURNAL_IGNORED).arg(found.reason, QFile::decodeName(found.path.c_str()));
    ShowPathAndMessageBox(filePath.toQString(), text, MB_OK, MB_ICONWARNING);
}

bool ColorData::OpenFile(const fos::wpath_class& filePath)
{
    if (filePath.empty())
        return false;
    return RunInErrorLadderBox({sourceName, __LINE__, {}, filePath.toQString()}, [&] { openLocked(filePath, true); });
}

bool ColorData::CloseFile()
{
    if (!file)
        return false;
    return RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        std::unique_ptr<CFile> closing = std::move(file);
        // The time of this instance's own write is read before the lock
        // ends; a later time on disk is somebody else's.
        if (sameFile(closing->GetFilePath()))
            if (const std::int64_t t = descriptorWriteTime(closing->descriptor()))
                lastWriteTime = t;
        closing->Close();
    });
}

bool ColorData::readLocked()
{
    CFile& f = *file;
    const bool own = sameFile(f.GetFilePath());
    if (journalContent_) {
        readContent(*journalContent_, IsArchivePath(f.GetFilePath()));
        if (own)
            readJournalDigest_ = sha256(*journalContent_);
        return true;
    }
    if (own)
        readJournalDigest_.clear();
    if (IsArchivePath(f.GetFilePath())) {
        f.SeekToBegin();
        CArchive archive(&f, CArchive::load);
        try {
            Serialize(archive);
        } catch (...) {
            archive.Abort();
            throw;
        }
        archive.Close();
    } else {
        const QByteArray bytes = readAll(f, maxCsvFileBytes);
        csvEncoding_ = detectCsvEncoding(bytes);
        readCsv(bytes);
    }
    return true;
}

void ColorData::readContent(const QByteArray& bytes, bool archive)
{
    if (!archive) {
        if (std::size_t(bytes.size()) > maxCsvFileBytes)
            AfxThrowArchiveException(CArchiveException::badIndex, LoadStringToWstr(idPaletteFile));
        csvEncoding_ = detectCsvEncoding(bytes);
        readCsv(bytes);
        return;
    }
    MemoryDescriptor memory;
    memory.file().Write(bytes.constData(), unsigned(bytes.size()));
    memory.file().SeekToBegin();
    CArchive reader(&memory.file(), CArchive::load);
    try {
        Serialize(reader);
    } catch (...) {
        reader.Abort();
        throw;
    }
    reader.Close();
}

bool ColorData::ReadsAsPalette(const QByteArray& bytes, bool archive)
{
    ColorData probe;
    try {
        probe.readContent(bytes, archive);
    } catch (CException* e) {
        e->Delete();
        return false;
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool ColorData::ReadFile()
{
    if (!file)
        return false;
    return RunInErrorLadderBox({sourceName, __LINE__, {}, file->GetFilePath()}, [&] { readLocked(); });
}

void ColorData::readCsv(const QByteArray& bytes)
{
    const QString text = decodeCsv(bytes, csvEncoding_);
    qsizetype at = 0;
    QString title;
    QString name;
    unsigned color = 0;
    while (at < text.size()) {
        qsizetype end = text.indexOf(u'\n', at);
        if (end < 0)
            end = text.size();
        QStringView line = QStringView(text).sliced(at, end - at);
        at = end + 1;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        if (line.size() > maxCsvLineUnits)
            AfxThrowArchiveException(CArchiveException::badIndex, LoadStringToWstr(idPaletteFile));
        ParseColorCsvLine(line.toString(), title, name, color);
        if (title.isEmpty() || name.isEmpty())
            continue;
        color &= 0x00FFFFFFu;
        if (IsReservedColor(color))
            continue;
        ColorGroup& group = groups[std::size_t(FindOrAddGroup(title))];
        if (group.FindEntry(color, name) < 0)
            group.AddEntry(color, name);
    }
}

QByteArray ColorData::csvBytes() const
{
    QString text;
    for (const ColorGroup& group : groups)
        for (const ColorEntry& entry : group.entries)
            text += quotedField(group.name) + u',' + quotedField(entry.name) + u',' +
                    quotedField(QString::number(entry.color & 0x00FFFFFFu, 16)) + QStringLiteral("\r\n");
    return encodeCsv(text, csvEncoding_);
}

QByteArray ColorData::archiveBytes() const
{
    MemoryDescriptor memory;
    {
        CArchive archive(&memory.file(), CArchive::store);
        const_cast<ColorData*>(this)->Serialize(archive);
        archive.Close();
    }
    return readAll(memory.file(), std::size_t(-1));
}

bool ColorData::WriteFile()
{
    if (!file || refuseFileWithOtherNames(*file))
        return false;
    return RunInErrorLadderBox({sourceName, __LINE__, {}, file->GetFilePath()}, [&] {
        CFile& f = *file;
        const QByteArray content = IsArchivePath(f.GetFilePath()) ? archiveBytes() : csvBytes();
        const QByteArray previous = readAll(f, std::size_t(-1));
        // A journal that cannot be written leaves the file untouched.
        const std::optional<std::string> journal = writeJournal(f, content, previous);
        try {
            replaceContent(f, content);
        } catch (...) {
            // The failure is reported with the system's text; the file gets
            // its old bytes back the same way, and then the journal goes.
            // Should that fail too, the journal stays to complete the new
            // content at the next open.
            try {
                replaceContent(f, previous);
                if (journal)
                    removeJournalAt(*journal);
            } catch (CException* e) {
                e->Delete();
            } catch (...) {
            }
            throw;
        }
        if (journal)
            removeJournalAt(*journal);
    });
}

bool ColorData::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        archive << std::uint16_t(1);
        StoreGroups(archive);
        return true;
    }
    std::uint16_t version = 0;
    archive >> version;
    if (version != 1)
        AfxThrowArchiveException(CArchiveException::badIndex, LoadStringToWstr(idPaletteFile));
    LoadGroups(archive);
    return true;
}

void ColorData::LoadGroups(CArchive& archive)
{
    std::int32_t groupCount = 0;
    archive >> groupCount;
    groupCount = std::max(groupCount, 0);
    archive.RequireBytes(std::uint64_t(groupCount), minStoredItemBytes);
    for (std::int32_t g = 0; g < groupCount; ++g) {
        std::int32_t entryCount = 0;
        QString groupName;
        archive >> entryCount >> groupName;
        entryCount = std::max(entryCount, 0);
        archive.RequireBytes(std::uint64_t(entryCount), minStoredItemBytes);
        ColorGroup* group = nullptr;
        if (entryCount > 0 && !groupName.isEmpty())
            group = &groups[std::size_t(FindOrAddGroup(groupName))];
        for (std::int32_t e = 0; e < entryCount; ++e) {
            QString entryName;
            std::uint32_t color = 0;
            archive >> entryName >> color;
            color &= 0x00FFFFFFu;
            if (!group || entryName.isEmpty() || IsReservedColor(color) || group->FindEntry(color, entryName) >= 0)
                continue;
            group->AddEntry(color, entryName);
        }
    }
}

void ColorData::StoreGroups(CArchive& archive) const
{
    archive << std::int32_t(groups.size());
    for (const ColorGroup& group : groups) {
        archive << std::int32_t(group.entries.size()) << group.name;
        for (const ColorEntry& entry : group.entries)
            archive << entry.name << entry.color;
    }
}

bool ColorData::LoadFrom(const fos::wpath_class& filePath, QString* failure)
{
    if (filePath.empty())
        return false;
    bool read = false;
    const auto body = [&] {
        openLocked(filePath, false);
        try {
            read = readLocked();
        } catch (...) {
            file->Abort();
            file.reset();
            throw;
        }
    };
    const ErrorSite site{sourceName, __LINE__, {}, filePath.toQString()};
    if (failure)
        RunInErrorLadder(*failure, site, body);
    else
        RunInErrorLadderBox(site, body);
    if (file)
        CloseFile();
    return read;
}

bool ColorData::Reload(QString* failure)
{
    if (path.empty() || !LoadFrom(path, failure))
        return false;
    modified = false;
    return true;
}

bool ColorData::SaveTo(const fos::wpath_class& filePath)
{
    if (filePath.empty())
        return false;
    int refused = 0;
    if (!RunInErrorLadderBox({sourceName, __LINE__, {}, filePath.toQString()}, [&] {
            try {
                openLocked(filePath, true, true);
            } catch (CFileException* e) {
                if (e->m_lOsError != EMLINK && e->m_lOsError != ELOOP)
                    throw;
                refused = e->m_lOsError;
                e->Delete();
            }
        }))
        return false;
    if (refused != 0) {
        tellRefusedWrite(filePath, refused);
        return false;
    }
    const bool written = WriteFile();
    CloseFile();
    return written;
}

bool ColorData::SaveIfModified()
{
    if (!modified)
        return true;
    if (path.empty())
        return false;
    bool locked = false;
    if (!BeginEdit(locked))
        return false;
    const bool nested = editDepth_ > 1;
    EndEdit(locked);
    // The outermost edit wrote the list; an inner one leaves that to it.
    return nested || !modified;
}

void ColorData::SetPath(const fos::wpath_class& newPath)
{
    if (newPath == path)
        return;
    path = newPath;
    modified = true;
}

// ---- shared editing ----

bool ColorData::IsUpToDate(bool notify)
{
    if (path.empty() || !fos::is_regular(path))
        return true;
    if (fos::last_write_time(path) == lastWriteTime)
        return true;
    if (notify) {
        ShowMessageBox(idChangedElsewhere, MB_OK);
        answers().PostRefresh();
    }
    return false;
}

bool ColorData::BeginEdit(bool& locked)
{
    locked = false;
    if (editDepth_ > 0) {
        ++editDepth_;
        locked = true;
        return true;
    }
    if (!IsUpToDate(true))
        return false;
    if (path.empty())
        return true;
    // Only a file that was there can have been written by somebody else;
    // a new one gets its first time from this edit.
    const bool existed = fos::is_regular(path);
    for (;;) {
        CFileException failure;
        bool opened = false;
        try {
            openLocked(path, true);
            opened = true;
        } catch (CFileException* e) {
            failure.m_cause = e->m_cause;
            failure.m_lOsError = e->m_lOsError;
            failure.m_strFileName = e->m_strFileName;
            e->Delete();
        }
        if (opened) {
            // A write that landed while the lock was awaited: refused. So
            // is a journal the open completed that is not the content this
            // list was read from (another instance's save, cut short).
            const std::int64_t seen =
                lastOpen_.completed ? lastOpen_.timeBefore : descriptorWriteTime(file->descriptor());
            const bool otherContent = lastOpen_.completed && lastOpen_.digest != readJournalDigest_;
            if (existed && (seen != lastWriteTime || otherContent)) {
                file->Abort();
                file.reset();
                ShowMessageBox(idChangedElsewhere, MB_OK);
                answers().PostRefresh();
                return false;
            }
            // An edit that could not be written is not begun.
            if (refuseFileWithOtherNames(*file)) {
                file->Abort();
                file.reset();
                return false;
            }
            if (lastOpen_.completed)
                lastWriteTime = descriptorWriteTime(file->descriptor());
            editDepth_ = 1;
            locked = true;
            return true;
        }
        if (tellRefusedWrite(path, failure.m_lOsError))
            return false;
        if (failure.m_cause != CFileException::sharingViolation) {
            if (!fos::is_regular(path))
                AskRetryLock(path);
            else
                RunInErrorLadderBox({sourceName, __LINE__, {}, path.toQString()}, [&] {
                    AfxThrowFileException(failure.m_cause, failure.m_lOsError, failure.m_strFileName);
                });
            return false;
        }
        if (AskRetryLock(path))
            return false;
    }
}

void ColorData::EndEdit(bool locked)
{
    if (!locked)
        return;
    if (editDepth_ > 1) {
        --editDepth_;
        return;
    }
    editDepth_ = 0;
    if (!file)
        return;
    if (modified && WriteFile())
        modified = false;
    CloseFile();
}

bool ColorData::AskRetryLock(const fos::wpath_class& filePath)
{
    if (fos::is_regular(filePath))
        return ShowMessageBox(idHeldElsewhere, MB_YESNO) != IDNO;
    ShowPathAndMessageBox(filePath.toQString(), idSharedFileMissing, MB_OK);
    return true;
}

bool ColorData::Refresh()
{
    if (busy)
        return false;
    if (IsUpToDate(false))
        return modified;
    // Read into a new list and take it only when the whole file was read:
    // a failed read keeps the content and the old time, so edits stay
    // refused until a refresh succeeds.
    ColorData fresh;
    fresh.path = path;
    if (!fresh.Reload())
        return false;
    groups = std::move(fresh.groups);
    lastWriteTime = fresh.lastWriteTime;
    csvEncoding_ = fresh.csvEncoding_;
    readJournalDigest_ = std::move(fresh.readJournalDigest_);
    modified = false;
    return true;
}

bool ColorData::RefreshKeepingSelection(std::int32_t groupIndex, std::map<std::int32_t, std::int32_t>& selection)
{
    if (busy)
        return false;
    const SelectedEntries saved = CollectSelection(groupIndex, selection);
    const bool result = Refresh();
    selection = RestoreSelection(groupIndex, saved);
    return result;
}

ColorData::SelectedEntries ColorData::CollectSelection(std::int32_t groupIndex,
                                                       const std::map<std::int32_t, std::int32_t>& selection) const
{
    SelectedEntries saved;
    for (const auto& [index, state] : selection)
        if (IsValidEntry(groupIndex, index))
            saved.emplace_back(GetGroup(groupIndex).GetEntry(index), state);
    return saved;
}

std::map<std::int32_t, std::int32_t> ColorData::RestoreSelection(std::int32_t groupIndex,
                                                                 const SelectedEntries& entries) const
{
    std::map<std::int32_t, std::int32_t> selection;
    if (!IsValidGroup(groupIndex))
        return selection;
    const ColorGroup& group = GetGroup(groupIndex);
    for (const auto& [entry, state] : entries)
        if (const std::int32_t found = group.FindEntry(entry.color, entry.name); found >= 0)
            selection.emplace(found, state);
    return selection;
}

// ---- history ----

bool ColorData::CanUndo() { return IsUpToDate(false) && history.CanUndo(); }
bool ColorData::CanRedo() { return IsUpToDate(false) && history.CanRedo(); }

bool ColorData::Undo(std::int32_t& groupIndex, std::map<std::int32_t, std::int32_t>& selection)
{
    return stepTo(false, groupIndex, selection);
}

bool ColorData::Redo(std::int32_t& groupIndex, std::map<std::int32_t, std::int32_t>& selection)
{
    return stepTo(true, groupIndex, selection);
}

bool ColorData::stepTo(bool forward, std::int32_t& groupIndex, std::map<std::int32_t, std::int32_t>& selection)
{
    if (forward ? !history.CanRedo() : !history.CanUndo())
        return false;
    // The edit comes first: a file another instance wrote, or one held,
    // keeps both the list and the history where they are.
    bool locked = false;
    if (!BeginEdit(locked))
        return false;
    bool done = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, path.toQString()}, [&] {
        const ColorListState& step = forward ? history.Redo() : history.Undo();
        DeleteGroups();
        CopyGroups(step.groups);
        modified = true;
        groupIndex = step.groupIndex;
        selection = step.selection;
        done = true;
    });
    EndEdit(locked);
    return done;
}

std::int32_t ColorData::GetEntryCount(std::int32_t groupIndex) const
{
    return IsValidGroup(groupIndex) ? GetGroup(groupIndex).count() : 0;
}

// ---- hooks ----

ColorEditAnswers& ColorData::answers() { return *currentAnswers; }

ColorEditAnswers* ColorData::setAnswers(ColorEditAnswers* replacement)
{
    ColorEditAnswers* previous = currentAnswers;
    currentAnswers = replacement ? replacement : &defaultAnswers;
    return previous == &defaultAnswers ? nullptr : previous;
}

ColorData::SleepHook ColorData::setSleepHook(SleepHook hook) { return std::exchange(sleepHook, std::move(hook)); }

ColorData::WriteHook ColorData::setWriteHook(WriteHook hook) { return std::exchange(writeHook, std::move(hook)); }

} // namespace Kestrova
