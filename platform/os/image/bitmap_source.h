// A decoded image of one frame of a file: its size, the file's frame
// count, its layout, whether it carries alpha, the frame's comment or page
// name, and its rows, decoded on first demand into one of the 8-bit
// layouts of pixel_format.h.
#pragma once

#include "os/image/byte_stream.h"
#include "os/image/pixel_format.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kestrova::OS::Image {

enum class Container : std::uint8_t { Png, Tiff, Jpeg, Bmp };

// What a reader may allocate for a file. Sizes are checked from the file's
// header before anything is allocated for its pixels.
struct DecodeLimits {
    std::uint32_t maxSide = 32768;                   // width or height above: "image too large"
    std::uint64_t maxBytes = std::uint64_t(1) << 32; // decoded frame (and work buffers) above: "image too large"
};

// Most frames a multi-page file is taken to have; later frames are ignored.
constexpr std::uint32_t maxFrames = 1024;
// Longest comment or page name kept, in bytes of the file.
constexpr std::size_t maxCommentBytes = 4096;

// Where a decoder puts a frame's rows: row y (in the source's format())
// is written at rowBuffer(y), then rowDone(y) is called, for y = 0, 1, ...
// in order. Neither may throw: decoders call them between C library calls.
class RowSink {
public:
    virtual std::uint8_t* rowBuffer(std::uint32_t y) noexcept = 0;
    virtual void rowDone(std::uint32_t y) noexcept = 0;

protected:
    ~RowSink() = default;
};

class BitmapSource {
public:
    virtual ~BitmapSource() = default;
    BitmapSource(const BitmapSource&) = delete;
    BitmapSource& operator=(const BitmapSource&) = delete;

    Container container() const { return container_; }
    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    std::uint32_t frameCount() const { return frameCount_; }
    std::uint32_t frameIndex() const { return frameIndex_; }
    // The layout of row(); the file's own samples may have been 1 to 16 bits.
    PixelFormat format() const { return format_; }
    std::uint32_t bitsPerSample() const { return bitsPerSample_; }
    bool hasAlpha() const { return carriesAlpha(format_); }
    // The frame's comment (PNG "Comment", JPEG comment) or page name (TIFF), UTF-16.
    const std::u16string& comment() const { return comment_; }
    const std::string& name() const { return stream_->name(); }

    // Row y of the frame in format(); decodes the whole frame on the first
    // call, allocating rows as they arrive (a file that declares a large
    // frame but holds little costs what it holds). Throws CodecError; a
    // failed decode fails again on every call.
    const std::uint8_t* row(std::uint32_t y);
    std::size_t rowBytes() const { return std::size_t(width_) * bytesPerPixel(format_); }
    // What the decoder allocates of its own while decoding the frame
    // (whole-frame work buffers, coefficient buffers), beside the rows it
    // hands on: a memory check adds this to the caller's pixels.
    std::uint64_t decoderBytes() const { return decoderBytes_; }
    // Whether row() has the frame decoded already.
    bool decoded() const { return decoded_; }
    // Decodes the frame once more straight into sink, without keeping it
    // (a copy into a caller's buffer needs no second frame in memory).
    // Throws CodecError.
    void stream(RowSink& sink);

protected:
    BitmapSource(Container c, std::shared_ptr<ByteStream> stream, const DecodeLimits& limits)
        : container_(c), stream_(std::move(stream)), limits_(limits)
    {
    }
    // Checks the header's size against the limits; throws "image too large"
    // or "zero width or height".
    void setGeometry(std::uint64_t width, std::uint64_t height, PixelFormat format, std::uint32_t bits);
    // Hands every row of the frame to sink, top to bottom.
    virtual void decode(RowSink& sink) = 0;
    [[noreturn]] void fail(const std::string& reason) const;
    // Refuses a frame whose pixels and work buffers (needBytes) exceed
    // limits().maxBytes, with the figures: "image too large for the memory
    // available (W x H): it needs N MiB, M MiB are available".
    [[noreturn]] void failForMemory(std::uint64_t width, std::uint64_t height, std::uint64_t needBytes) const;

    Container container_;
    std::shared_ptr<ByteStream> stream_;
    DecodeLimits limits_;
    std::uint32_t width_ = 0, height_ = 0;
    std::uint32_t frameCount_ = 1, frameIndex_ = 0;
    PixelFormat format_ = PixelFormat::BGRA32;
    std::uint32_t bitsPerSample_ = 8;
    std::u16string comment_;
    std::uint64_t decoderBytes_ = 0;

private:
    std::vector<std::unique_ptr<std::uint8_t[]>> rows_;
    bool decoded_ = false;
    std::string failure_;
};

// Each reader checks its signature ("not a PNG file" ...) and header and
// throws CodecError; frameIndex beyond the file's frames: "no such frame".
std::unique_ptr<BitmapSource> openPng(std::shared_ptr<ByteStream> stream, std::uint32_t frameIndex,
                                      const DecodeLimits& limits);
std::unique_ptr<BitmapSource> openTiff(std::shared_ptr<ByteStream> stream, std::uint32_t frameIndex,
                                       const DecodeLimits& limits);
std::unique_ptr<BitmapSource> openJpeg(std::shared_ptr<ByteStream> stream, std::uint32_t frameIndex,
                                       const DecodeLimits& limits);
std::unique_ptr<BitmapSource> openBmp(std::shared_ptr<ByteStream> stream, std::uint32_t frameIndex,
                                      const DecodeLimits& limits);
// Picks the reader by the file's first bytes (not by its name).
std::unique_ptr<BitmapSource> openBitmapSource(std::shared_ptr<ByteStream> stream, std::uint32_t frameIndex,
                                               const DecodeLimits& limits);

// Latin-1 or UTF-8 bytes of a file to UTF-16 (UTF-8 when valid), cut at
// maxCommentBytes before a character the cap splits. Readers hand over up
// to maxCommentBytes + 1 bytes, so that a text cut at the cap is seen as cut.
std::u16string commentText(const char* bytes, std::size_t size);

} // namespace Kestrova::OS::Image
