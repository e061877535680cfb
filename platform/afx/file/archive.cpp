/*
 * Moves typed values, strings and raw bytes between the caller and a CFile through one buffer.
 * When loading, begin_ to end_ are the bytes read from the file but not yet handed out; when
 * storing, the first end_ bytes wait to be written. The integer, float and string operators end in
 * readExactly or Write, and failures leave as exceptions. A storing archive should be closed
 * explicitly, since the destructor swallows errors from its last flush.
 */
#include "afx/file/archive.h"

#include "os/text/cp932.h"

#include <algorithm>
#include <cstring>
#include <utility>

// A bufferSize below 128, negative ones included, becomes 128; the maximum is taken as int before
// the conversion to an unsigned size.
CArchive::CArchive(CFile* file, unsigned mode, int bufferSize)
    : file_(file), mode_(mode), buffer_(std::size_t(std::max(bufferSize, 128)))
{
    if (!file_ || !file_->isOpen())
        AfxThrowArchiveException(CArchiveException::genericException);
}

CArchive::~CArchive()
{
    if (detached_ || (mode_ & bNoFlushOnDelete))
        return;
    // An exception must not leave a destructor. CException arrives by pointer and is released with
    // Delete.
    try {
        Flush();
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
}

QString CArchive::fileName() const { return file_ ? file_->GetFilePath() : QString(); }

void CArchive::throwArchive(int cause) const { AfxThrowArchiveException(cause, fileName()); }

unsigned CArchive::Read(void* buffer, unsigned count)
{
    if (!IsLoading())
        throwArchive(CArchiveException::writeOnly);
    auto* out = static_cast<char*>(buffer);
    unsigned done = 0;
    while (done < count) {
        // The file is read only once the buffer is used up, so buffered bytes come out before
        // later ones.
        if (begin_ == end_) {
            // Large reads go straight to the caller's memory.
            if (count - done >= buffer_.size())
                return done + file_->Read(out + done, count - done);
            begin_ = 0;
            end_ = file_->Read(buffer_.data(), unsigned(buffer_.size()));
            if (end_ == 0)
                break;
        }
        const std::size_t n = std::min<std::size_t>(end_ - begin_, count - done);
        std::memcpy(out + done, buffer_.data() + begin_, n);
        begin_ += n;
        done += unsigned(n);
    }
    return done;
}

void CArchive::readExactly(void* buffer, unsigned count)
{
    // Values wholly in the buffer are copied directly; others go through Read, which can refill
    // midway. On endOfFile, the bytes that were left have already been consumed.
    if (begin_ + count <= end_) {
        std::memcpy(buffer, buffer_.data() + begin_, count);
        begin_ += count;
        return;
    }
    if (Read(buffer, count) != count)
        throwArchive(CArchiveException::endOfFile);
}

void CArchive::Write(const void* buffer, unsigned count)
{
    if (IsLoading())
        throwArchive(CArchiveException::readOnly);
    const auto* in = static_cast<const char*>(buffer);
    if (end_ + count <= buffer_.size()) {
        std::memcpy(buffer_.data() + end_, in, count);
        end_ += count;
        return;
    }
    // Waiting bytes go out first, so a large block written directly lands after them.
    Flush();
    if (count >= buffer_.size()) {
        file_->Write(in, count);
        return;
    }
    std::memcpy(buffer_.data(), in, count);
    end_ = count;
}

void CArchive::Flush()
{
    if (IsLoading() || detached_ || end_ == 0)
        return;
    // end_ is cleared before the write, so if that throws, the destructor's flush does not write
    // the same bytes again.
    const std::size_t n = std::exchange(end_, 0);
    file_->Write(buffer_.data(), unsigned(n));
}

void CArchive::Close()
{
    if (detached_)
        return;
    // Must come before detached_ is set, as Flush does nothing on a detached archive.
    Flush();
    detached_ = true;
}

void CArchive::Abort()
{
    end_ = begin_ = 0;
    detached_ = true;
}

std::uint64_t CArchive::bytesLeft() const
{
    const std::uint64_t length = file_->GetLength();
    const std::uint64_t at = file_->GetPosition();
    // The file's position is already past the buffered bytes, so both parts are added. With 10000
    // bytes in the file, 4096 buffered and 96 of them consumed, 4000 + 5904 = 9904 are left.
    return (end_ - begin_) + (length > at ? length - at : 0);
}

void CArchive::RequireBytes(std::uint64_t count, std::uint64_t itemBytes)
{
    // Dividing avoids the overflow that count * itemBytes could have. An item size of 0 passes
    // unchecked.
    if (itemBytes != 0 && count > bytesLeft() / itemBytes)
        throwArchive(CArchiveException::endOfFile);
}

CArchive& CArchive::operator>>(bool& v)
{
    std::int32_t stored;
    get(stored);
    v = stored != 0;
    return *this;
}

void CArchive::writeLength(std::uint64_t length)
{
    // 300 is written as FF 2C 01. 0xFFFE itself takes the 32-bit form, because as a 16-bit value
    // it would read back as the UTF-16 mark.
    if (length < 0xFF) {
        put(std::uint8_t(length));
    } else if (length < 0xFFFE) {
        put(std::uint8_t(0xFF));
        put(std::uint16_t(length));
    } else {
        put(std::uint8_t(0xFF));
        put(std::uint16_t(0xFFFF));
        if (length < 0xFFFFFFFF) {
            put(std::uint32_t(length));
        } else {
            put(std::uint32_t(0xFFFFFFFF));
            put(std::uint64_t(length));
        }
    }
}

std::uint64_t CArchive::readLength(bool& wide)
{
    wide = false;
    std::uint8_t byteLength;
    get(byteLength);
    if (byteLength < 0xFF)
        return byteLength;
    std::uint16_t wordLength;
    get(wordLength);
    // The text "AB" is stored as FF FE FF 02 41 00 42 00: the first three bytes are the mark, and
    // 02 is the length in code units.
    if (wordLength == 0xFFFE) {
        // The mark of UTF-16 text; the length follows from its start.
        wide = true;
        get(byteLength);
        if (byteLength < 0xFF)
            return byteLength;
        get(wordLength);
    }
    if (wordLength < 0xFFFF)
        return wordLength;
    std::uint32_t longLength;
    get(longLength);
    if (longLength < 0xFFFFFFFF)
        return longLength;
    std::uint64_t hugeLength;
    get(hugeLength);
    return hugeLength;
}

CArchive& CArchive::operator<<(const QString& text)
{
    put(std::uint8_t(0xFF));
    put(std::uint16_t(0xFFFE));
    writeLength(std::uint64_t(text.size()));
    // QChar holds UTF-16 code units in the machine's order, little-endian.
    Write(text.constData(), unsigned(text.size() * 2));
    return *this;
}

CArchive& CArchive::operator>>(QString& text)
{
    bool wide = false;
    const std::uint64_t length = readLength(wide);
    // For a damaged length the doubling may wrap, which is defined for unsigned values; the
    // separate limit on length below catches that case.
    const std::uint64_t bytes = wide ? length * 2 : length;
    // Checked before allocating: a damaged length never reserves memory the
    // file cannot fill, and never exceeds what a string can hold.
    if ((wide && length > (std::uint64_t(1) << 62)) || bytes > 0x7FFFFFF0u ||
        (bytes > end_ - begin_ && bytes > bytesLeft()))
        throwArchive(CArchiveException::endOfFile);
    if (wide) {
        // Read into a local and moved afterwards, so text keeps its old value if the read throws.
        QString read(qsizetype(length), Qt::Uninitialized);
        readExactly(read.data(), unsigned(bytes));
        text = std::move(read);
    } else {
        QByteArray read(qsizetype(length), Qt::Uninitialized);
        readExactly(read.data(), unsigned(bytes));
        text = *Kestrova::OS::Text::decodeCp932(read, Kestrova::OS::Text::BadBytes::Replace);
    }
    return *this;
}
