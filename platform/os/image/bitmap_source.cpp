/*
 * Opens an image by its leading bytes and holds what the readers share: size checks, row storage
 * and failure memory. openBitmapSource hands the stream to one reader, whose setGeometry call sets
 * the size and layout that rowBytes() and decode() rely on. Pixels come later: row() runs decode()
 * once into a GrowingSink and keeps the rows, while stream() runs it again into the caller's sink
 * and keeps nothing. Both record a CodecError or lack of memory in failure_, so a later call
 * repeats the error instead of decoding again.
 */
#include "os/image/bitmap_source.h"

#include "os/image/codec_error.h"

#include <QString>

#include <cstring>
#include <new>

namespace Kestrova::OS::Image {

void BitmapSource::fail(const std::string& reason) const { throw CodecError(stream_->name(), reason); }

// With a limit of 4096 MiB, a need of one byte more reads as 4097 MiB against 4096.
void BitmapSource::failForMemory(std::uint64_t width, std::uint64_t height, std::uint64_t needBytes) const
{
    // Whole MiB, rounded up for the need and down for what is there, so
    // that a refusal never reads as if it fitted.
    const std::uint64_t needMiB = (needBytes + (1u << 20) - 1) >> 20;
    const std::uint64_t availableMiB = limits_.maxBytes >> 20;
    fail("image too large for the memory available (" + std::to_string(width) + " x " + std::to_string(height) +
         "): it needs " + std::to_string(needMiB) + " MiB, " + std::to_string(availableMiB) + " MiB are available");
}

void BitmapSource::setGeometry(std::uint64_t width, std::uint64_t height, PixelFormat format, std::uint32_t bits)
{
    if (width == 0 || height == 0)
        fail("zero width or height");
    // The sides are checked before their product is formed, which keeps the 64-bit multiplication
    // below from wrapping under the default limits. There, 32768 x 32768 at 4 bytes is exactly
    // 2^32 and passes, as only more is refused.
    if (width > limits_.maxSide || height > limits_.maxSide)
        fail("image too large (" + std::to_string(width) + " x " + std::to_string(height) + ")");
    if (width * height * bytesPerPixel(format) > limits_.maxBytes)
        failForMemory(width, height, width * height * bytesPerPixel(format));
    width_ = std::uint32_t(width);
    height_ = std::uint32_t(height);
    format_ = format;
    bitsPerSample_ = bits;
}

namespace {

// Rows into buffers allocated as they arrive. The sink may not throw: an
// allocation that fails hands out a scratch row and is reported after.
class GrowingSink final : public RowSink {
public:
    GrowingSink(std::vector<std::unique_ptr<std::uint8_t[]>>& rows, std::size_t rowBytes)
        : rows_(rows), rowBytes_(rowBytes)
    {
    }
    std::uint8_t* rowBuffer(std::uint32_t y) noexcept override
    {
        // A row asked for again gets its existing buffer, so a decoder may return to earlier rows.
        if (y < rows_.size() && rows_[y])
            return rows_[y].get();
        // New rows are accepted only in order, so that the index in rows_ equals y. A skipped row
        // counts as a failure, just like a failed allocation.
        if (!failed_ && y == rows_.size()) {
            try {
                rows_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(rowBytes_));
                return rows_.back().get();
            } catch (const std::bad_alloc&) {
            }
        }
        failed_ = true;
        if (!scratch_)
            scratch_.reset(new (std::nothrow) std::uint8_t[rowBytes_]);
        static std::uint8_t none[1];
        return scratch_ ? scratch_.get() : none;
    }
    void rowDone(std::uint32_t) noexcept override {}
    bool failed() const { return failed_; }

private:
    std::vector<std::unique_ptr<std::uint8_t[]>>& rows_;
    std::size_t rowBytes_;
    std::unique_ptr<std::uint8_t[]> scratch_;
    bool failed_ = false;
};

} // namespace

void BitmapSource::stream(RowSink& sink)
{
    if (!failure_.empty())
        throw CodecError(stream_->name(), failure_);
    try {
        decode(sink);
    } catch (const CodecError& e) {
        failure_ = e.reason();
        throw;
    } catch (const std::bad_alloc&) {
        failure_ = "out of memory";
        throw CodecError(stream_->name(), failure_);
    }
}

const std::uint8_t* BitmapSource::row(std::uint32_t y)
{
    if (!decoded_) {
        if (!failure_.empty())
            throw CodecError(stream_->name(), failure_);
        try {
            // Reserves the row pointers only; the pixels are allocated row by row in the sink.
            rows_.reserve(height_);
            GrowingSink sink(rows_, rowBytes());
            decode(sink);
            // The sink could not throw during decode(), so its failure surfaces here and ends as
            // "out of memory".
            if (sink.failed() || rows_.size() != height_)
                throw std::bad_alloc();
        } catch (const CodecError& e) {
            failure_ = e.reason();
            // Swapping with an empty vector gives back the partial rows' memory, which clear()
            // would not do for the pointer array.
            std::vector<std::unique_ptr<std::uint8_t[]>>().swap(rows_);
            throw;
        } catch (const std::bad_alloc&) {
            failure_ = "out of memory";
            std::vector<std::unique_ptr<std::uint8_t[]>>().swap(rows_);
            throw CodecError(stream_->name(), failure_);
        }
        decoded_ = true;
    }
    if (y >= height_)
        fail("row outside the image");
    return rows_[y].get();
}

std::unique_ptr<BitmapSource> openBitmapSource(std::shared_ptr<ByteStream> stream, std::uint32_t frameIndex,
                                               const DecodeLimits& limits)
{
    std::uint8_t head[8] = {};
    const std::size_t n = stream->readAt(0, head, sizeof head);
    if (n == 0)
        throw CodecError(stream->name(), "empty file");
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n >= 4 && std::memcmp(head, png, 4) == 0)
        return openPng(std::move(stream), frameIndex, limits);
    if (n >= 4 && (std::memcmp(head, "II*\0", 4) == 0 || std::memcmp(head, "MM\0*", 4) == 0))
        return openTiff(std::move(stream), frameIndex, limits);
    if (n >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
        return openJpeg(std::move(stream), frameIndex, limits);
    if (n >= 2 && head[0] == 'B' && head[1] == 'M')
        return openBmp(std::move(stream), frameIndex, limits);
    throw CodecError(stream->name(), "not an image file of a known format");
}

std::u16string commentText(const char* bytes, std::size_t size)
{
    if (size > maxCommentBytes) {
        size = maxCommentBytes;
        // Cut before a UTF-8 sequence that the limit splits.
        while (size > 0 && (static_cast<unsigned char>(bytes[size]) & 0xC0) == 0x80)
            --size;
    }
    // Trailing terminators are dropped after the cut; zeros inside the text stay.
    while (size > 0 && bytes[size - 1] == '\0')
        --size;
    const QByteArray raw(bytes, qsizetype(size));
    // Invalid UTF-8 decodes to replacement characters, which is the sign to read the bytes as
    // Latin-1.
    QString text = QString::fromUtf8(raw);
    if (text.contains(QChar::ReplacementCharacter))
        text = QString::fromLatin1(raw);
    return text.toStdU16String();
}

} // namespace Kestrova::OS::Image
