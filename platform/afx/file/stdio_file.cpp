/*
 * Reads and writes text lines on top of CFile's byte access. Reading pulls blocks of bytes into
 * buffer_, where used_ marks how far they have been consumed; ReadString cuts lines out of the
 * unread part and decodes them. The descriptor therefore stands ahead of the caller's place by the
 * unread bytes, and Read, Seek and GetPosition correct for that. Writing bypasses the buffer: the
 * text is encoded whole and handed to CFile.
 */
#include "afx/file/stdio_file.h"

#include "os/text/cp932.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

namespace {

constexpr unsigned readChunk = 64 * 1024;

} // namespace

CStdioFile::CStdioFile(const QString& path, unsigned openFlags, Encoding encoding)
{
    // Open reports through error instead of throwing, so the failure is thrown here with the same
    // cause, errno and file name.
    CFileException error;
    if (!Open(path, openFlags, encoding, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

bool CStdioFile::Open(const QString& path, unsigned openFlags, CFileException* error)
{
    return Open(path, openFlags, Encoding::SystemCodePage, error);
}

bool CStdioFile::Open(const QString& path, unsigned openFlags, Encoding encoding, CFileException* error)
{
    // State left from an earlier file must go before the new one opens: old bytes would be read as
    // its first line, and a set markChecked_ would leave its byte-order mark in the text.
    buffer_.clear();
    used_ = 0;
    markChecked_ = false;
    replacedCharacters_ = 0;
    encoding_ = encoding;
    return CFile::Open(path, openFlags, error);
}

bool CStdioFile::fillBuffer()
{
    // Consumed bytes are dropped first, so the unread ones move to index 0 and a caller holding an
    // index into buffer_ must shift it by the old used_. A line longer than one chunk makes the
    // buffer grow. False means that the file had nothing more.
    buffer_.remove(0, used_);
    used_ = 0;
    const qsizetype had = buffer_.size();
    buffer_.resize(had + readChunk);
    const unsigned n = CFile::Read(buffer_.data() + had, readChunk);
    buffer_.resize(had + n);
    return n > 0;
}

void CStdioFile::detectMark()
{
    markChecked_ = true;
    // A mark counts at offset 0 alone; after a seek or a byte read further in, the same bytes are
    // content.
    if (CFile::GetPosition() != 0)
        return;
    // The longest mark has three bytes; a shorter file ends the loop when fillBuffer returns
    // false.
    while (buffer_.size() < 3 && fillBuffer()) {}
    if (buffer_.startsWith("\xEF\xBB\xBF")) {
        encoding_ = Encoding::Utf8;
        used_ = 3;
    } else if (buffer_.startsWith("\xFF\xFE")) {
        encoding_ = Encoding::Utf16LE;
        used_ = 2;
    }
}

QString CStdioFile::decode(QByteArrayView bytes) const
{
    switch (encoding_) {
    case Encoding::Utf8: return QString::fromUtf8(bytes);
    case Encoding::Utf16LE: {
        QString text;
        text.reserve(bytes.size() / 2 + 1);
        const qsizetype units = bytes.size() / 2;
        auto at = [&](qsizetype i) { return char16_t(uchar(bytes[2 * i]) | uchar(bytes[2 * i + 1]) << 8); };
        for (qsizetype i = 0; i < units; ++i) {
            const char16_t u = at(i);
            // A valid surrogate pair is taken over whole, and a lone half becomes U+FFFD.
            if (QChar::isHighSurrogate(u) && i + 1 < units && QChar::isLowSurrogate(at(i + 1))) {
                text += QChar(u);
                text += QChar(at(++i));
            } else {
                text += QChar::isSurrogate(u) ? QChar(u'\uFFFD') : QChar(u);
            }
        }
        // An odd last byte is half a unit and also reads as U+FFFD.
        if (bytes.size() % 2)
            text += QChar(u'\uFFFD');
        return text;
    }
    case Encoding::SystemCodePage:
    default: return *Kestrova::OS::Text::decodeCp932(bytes, Kestrova::OS::Text::BadBytes::Replace);
    }
}

bool CStdioFile::ReadString(QString& line)
{
    line.clear();
    if (!markChecked_)
        detectMark();
    const bool wide = encoding_ == Encoding::Utf16LE;
    const qsizetype unit = wide ? 2 : 1;
    qsizetype scan = used_;
    for (;;) {
        // Find LF (a whole unit of it in UTF-16).
        qsizetype at = -1;
        // Stepping by whole units matters in UTF-16: the bytes 05 0A 00 30 hold 0A 00 across two
        // characters, which is no line end.
        for (qsizetype i = scan; i + unit <= buffer_.size(); i += unit) {
            if (buffer_[i] == '\n' && (!wide || buffer_[i + 1] == 0)) {
                at = i;
                break;
            }
        }
        if (at >= 0) {
            qsizetype endOfText = at;
            // The bound at used_ keeps the look back inside this line. For "ab\r\n" from 0, LF is
            // at 3, the text ends at 2 and used_ becomes 4.
            if (endOfText - unit >= used_ && buffer_[endOfText - unit] == '\r' &&
                (!wide || buffer_[endOfText - 1] == 0))
                endOfText -= unit;
            line = decode(QByteArrayView(buffer_).sliced(used_, endOfText - used_));
            used_ = at + unit;
            return true;
        }
        // The search resumes behind the units already seen. With 5 unread UTF-16 bytes it goes on
        // at 4, so the odd byte is looked at again with its partner.
        scan = used_ + ((buffer_.size() - used_) / unit) * unit;
        const qsizetype before = used_;
        if (!fillBuffer()) {
            // No bytes left means no line: a file ending in LF gives no extra empty line, while an
            // unfinished last line is still returned.
            if (buffer_.size() == used_)
                return false;
            QByteArrayView rest = QByteArrayView(buffer_).sliced(used_);
            if (rest.endsWith(wide ? QByteArrayView("\r\0", 2) : QByteArrayView("\r")))
                rest.chop(unit);
            line = decode(rest);
            used_ = buffer_.size();
            return true;
        }
        scan -= before; // fillBuffer moved the unread bytes to the front
    }
}

void CStdioFile::WriteString(const QString& text)
{
    QString lines = text;
    // Existing CR LF pairs are folded to LF first; otherwise the next step would turn them into CR
    // CR LF.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // The mark belongs to an empty file alone, so later calls and rewriting the start of a filled
    // file add none.
    const bool atStart = CFile::GetPosition() == 0 && CFile::GetLength() == 0;
    QByteArray bytes;
    switch (encoding_) {
    case Encoding::Utf8:
        if (atStart)
            bytes = "\xEF\xBB\xBF";
        bytes += lines.toUtf8();
        break;
    case Encoding::Utf16LE:
        if (atStart)
            bytes = "\xFF\xFE";
        for (QChar c : lines) {
            bytes += char(c.unicode() & 0xFF);
            bytes += char(c.unicode() >> 8);
        }
        break;
    case Encoding::SystemCodePage: bytes = Kestrova::OS::Text::encodeCp932(lines, &replacedCharacters_); break;
    }
    CFile::Write(bytes.constData(), unsigned(bytes.size()));
}

unsigned CStdioFile::Read(void* buffer, unsigned count)
{
    // Buffered bytes come first, then the file supplies the rest, so byte reads continue exactly
    // where the last line ended.
    const qsizetype buffered = std::min<qsizetype>(buffer_.size() - used_, count);
    std::memcpy(buffer, buffer_.constData() + used_, std::size_t(buffered));
    used_ += buffered;
    return unsigned(buffered) + CFile::Read(static_cast<char*>(buffer) + buffered, count - unsigned(buffered));
}

std::uint64_t CStdioFile::Seek(std::int64_t offset, unsigned from)
{
    // A relative offset counts from the caller's place, not the descriptor's. With 100 bytes
    // buffered and 30 consumed, moving by 5 becomes -65.
    if (from == current)
        offset -= std::int64_t(buffer_.size() - used_);
    buffer_.clear();
    used_ = 0;
    const std::uint64_t at = CFile::Seek(offset, from);
    // Back at the start, the mark is checked again, so the next ReadString skips it instead of
    // returning it as text.
    markChecked_ = at != 0;
    return at;
}

std::uint64_t CStdioFile::GetPosition() const { return CFile::GetPosition() - std::uint64_t(buffer_.size() - used_); }

void CStdioFile::Close()
{
    // Emptied before CFile::Close, which may throw, so no stale bytes remain either way.
    buffer_.clear();
    used_ = 0;
    CFile::Close();
}

void CStdioFile::Abort()
{
    buffer_.clear();
    used_ = 0;
    CFile::Abort();
}
