// PNG reader on libpng: every colour type and depth, interlaced or not.
// libpng reports errors by longjmp, so every libpng call sits in a plain
// function below that holds no object with a destructor across the jump.
#include "os/image/bitmap_source.h"
#include "os/image/codec_error.h"
#include "os/image/pixel_convert.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace Kestrova::OS::Image {

namespace {

struct PngContext {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ByteStream* stream = nullptr;
    std::uint64_t offset = 0;
    char error[200] = {};
    char warning[200] = {};
};

struct PngHeader {
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    bool hasTrns = false;
    const char* comment = nullptr; // points into libpng's text, valid until the context ends
    std::size_t commentSize = 0;
};

void pngError(png_structp png, png_const_charp message)
{
    auto* ctx = static_cast<PngContext*>(png_get_error_ptr(png));
    std::snprintf(ctx->error, sizeof ctx->error, "%s", message ? message : "invalid PNG file");
    png_longjmp(png, 1);
}

// Warnings are kept, not printed: libpng explains a refused header in a
// warning before its error.
void pngWarning(png_structp png, png_const_charp message)
{
    auto* ctx = static_cast<PngContext*>(png_get_error_ptr(png));
    if (!ctx->warning[0] && message)
        std::snprintf(ctx->warning, sizeof ctx->warning, "%s", message);
}

void pngRead(png_structp png, png_bytep data, png_size_t size)
{
    auto* ctx = static_cast<PngContext*>(png_get_io_ptr(png));
    const std::size_t n = ctx->stream->readAt(ctx->offset, data, size);
    ctx->offset += n;
    if (n != size)
        png_error(png, "truncated");
}

// Creates the libpng structures with our handlers and limits; false when
// libpng cannot allocate them.
bool pngCreate(PngContext& ctx, std::uint32_t maxSide)
{
    ctx.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &ctx, pngError, pngWarning);
    if (!ctx.png)
        return false;
    ctx.info = png_create_info_struct(ctx.png);
    if (!ctx.info)
        return false;
    png_set_read_fn(ctx.png, &ctx, pngRead);
    png_set_user_limits(ctx.png, maxSide, maxSide);
    png_set_chunk_cache_max(ctx.png, 256);
    png_set_chunk_malloc_max(ctx.png, 8u << 20);
    // Ancillary chunks with a bad CRC are skipped, not trusted.
    png_set_crc_action(ctx.png, PNG_CRC_DEFAULT, PNG_CRC_WARN_DISCARD);
    // Only the comment is read of the ancillary chunks: the others are not
    // even allocated.
    static const png_byte ignored[] = "iCCP\0sPLT\0eXIf\0zTXt\0hIST\0";
    png_set_keep_unknown_chunks(ctx.png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(ctx.png, PNG_HANDLE_CHUNK_NEVER, ignored, int((sizeof ignored - 1) / 5));
    return true;
}

void pngDestroy(PngContext& ctx)
{
    if (ctx.png)
        png_destroy_read_struct(&ctx.png, ctx.info ? &ctx.info : nullptr, nullptr);
    ctx.png = nullptr;
    ctx.info = nullptr;
}

// Reads the signature and the chunks up to the image data. 0 on success.
int pngReadHeader(PngContext& ctx, PngHeader& h)
{
    if (setjmp(png_jmpbuf(ctx.png)))
        return 1;
    png_read_info(ctx.png, ctx.info);
    png_get_IHDR(ctx.png, ctx.info, &h.width, &h.height, &h.bitDepth, &h.colorType, &h.interlace, nullptr, nullptr);
    h.hasTrns = png_get_valid(ctx.png, ctx.info, PNG_INFO_tRNS) != 0;
    png_textp text = nullptr;
    int count = 0;
    png_get_text(ctx.png, ctx.info, &text, &count);
    for (int i = 0; i < count; ++i) {
        if (text[i].key && std::strcmp(text[i].key, "Comment") == 0 && text[i].text) {
            h.comment = text[i].text;
            h.commentSize =
                text[i].compression >= PNG_ITXT_COMPRESSION_NONE ? text[i].itxt_length : text[i].text_length;
            break;
        }
    }
    return 0;
}

// Sets the transforms that give 8-bit gray, gray+alpha, BGR or BGRA
// samples. libpng's scaling of 16-bit samples, (v * 255 + 32895) >> 16, is
// (v + 128) / 257 for every v, so no 16-bit row or frame is ever held.
// 0 on success.
int pngPrepare(PngContext& ctx, int interlace)
{
    if (setjmp(png_jmpbuf(ctx.png)))
        return 1;
    png_set_expand(ctx.png);
    png_set_bgr(ctx.png);
    png_set_scale_16(ctx.png);
    if (interlace != PNG_INTERLACE_NONE)
        png_set_interlace_handling(ctx.png);
    png_read_update_info(ctx.png, ctx.info);
    return 0;
}

// An interlaced image needs every row at once. 0 on success.
int pngReadWhole(PngContext& ctx, png_bytep* rows)
{
    if (setjmp(png_jmpbuf(ctx.png)))
        return 1;
    png_read_image(ctx.png, rows);
    return 0;
}

// A plain image row by row into the sink.
int pngReadRows(PngContext& ctx, RowSink& sink, png_uint_32 height)
{
    if (setjmp(png_jmpbuf(ctx.png)))
        return 1;
    for (png_uint_32 y = 0; y < height; ++y) {
        std::uint8_t* out = sink.rowBuffer(y);
        png_read_row(ctx.png, out, nullptr);
        sink.rowDone(y);
    }
    return 0;
}

// libpng's own messages for the cases callers tell apart, in our words.
std::string pngReason(const PngContext& ctx, const char* fallback)
{
    const std::string e = ctx.error[0] ? ctx.error : fallback;
    const std::string w = ctx.warning;
    if (w.find("exceeds user limit") != std::string::npos)
        return "image too large";
    if (w.find("width is zero") != std::string::npos || w.find("height is zero") != std::string::npos)
        return "zero width or height";
    if (e.find("exceeds user limit") != std::string::npos)
        return "image too large";
    if (e.find("width is zero") != std::string::npos || e.find("height is zero") != std::string::npos)
        return "zero width or height";
    if (e.find("Not enough image data") != std::string::npos || e.find("Read Error") != std::string::npos)
        return "truncated (" + e + ")";
    if (e == "truncated")
        return e;
    return "invalid PNG file (" + e + ")";
}

// Deflate expands at most 1032 times: a stream smaller than that share of
// the image's bytes cannot hold the image.
constexpr std::uint64_t deflateMaxRatio = 1032;

std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// The filtered bytes the image data inflates to, from the IHDR chunk's
// fields; an interlaced image has up to seven passes of filter bytes and
// partial bytes.
std::uint64_t inflatedSize(const std::uint8_t* ihdr)
{
    const std::uint64_t width = bigEndian32(ihdr), height = bigEndian32(ihdr + 4);
    const unsigned depth = ihdr[8], type = ihdr[9], interlace = ihdr[12];
    const unsigned channels = type == 2 ? 3 : type == 4 ? 2 : type == 6 ? 4 : 1;
    const std::uint64_t row = (width * channels * depth + 7) / 8 + 1;
    return row * height + (interlace ? 14 * height + 7 : 0);
}

// Walks every chunk header: a chunk that claims more bytes than the file
// holds means a cut file (libpng would otherwise allocate what the header
// claims before finding out). The image data's compressed bytes are
// checked against what the image needs: too few to inflate to the image
// is a cut file, far more (libpng inflates all of it, also after the last
// row) is refused before any of it is inflated.
std::string checkChunks(ByteStream& stream)
{
    const std::uint64_t size = stream.size();
    std::uint64_t at = 8, compressed = 0, needed = 0;
    bool image = false;
    while (at + 8 <= size) {
        std::uint8_t head[8];
        if (stream.readAt(at, head, 8) != 8)
            return "truncated";
        const std::uint64_t length = bigEndian32(head);
        if (length > 0x7FFFFFFFu || at + 12 + length > size)
            return "truncated";
        if (at == 8 && std::memcmp(head + 4, "IHDR", 4) == 0 && length == 13) {
            std::uint8_t ihdr[13];
            if (stream.readAt(at + 8, ihdr, 13) != 13)
                return "truncated";
            needed = inflatedSize(ihdr);
        }
        if (std::memcmp(head + 4, "IDAT", 4) == 0) {
            image = true;
            compressed += length;
        }
        if (std::memcmp(head + 4, "IEND", 4) == 0)
            break;
        at += 12 + length;
    }
    if (!image)
        return at >= size ? "truncated" : "";
    if (needed > 0 && compressed * deflateMaxRatio + 64 < needed)
        return "truncated (too little image data for the declared size)";
    // A stored (uncompressed) stream is the largest a writer makes: a
    // little over the image's bytes. Twice that plus 64 KiB is generous.
    if (needed > 0 && compressed > 2 * needed + 65536)
        return "invalid PNG file (far more image data than the image needs)";
    return "";
}

class PngSource final : public BitmapSource {
public:
    PngSource(std::shared_ptr<ByteStream> stream, const DecodeLimits& limits)
        : BitmapSource(Container::Png, std::move(stream), limits)
    {
        if (const std::string bad = checkChunks(*stream_); !bad.empty())
            fail(bad);
        PngContext ctx;
        ctx.stream = stream_.get();
        PngHeader h;
        const bool ok = pngCreate(ctx, limits_.maxSide) && pngReadHeader(ctx, h) == 0;
        const std::string error = ok ? "" : pngReason(ctx, "out of memory");
        if (ok && h.comment)
            comment_ = commentText(h.comment, h.commentSize);
        pngDestroy(ctx);
        if (!ok)
            fail(error);
        const bool alpha = h.hasTrns || (h.colorType & PNG_COLOR_MASK_ALPHA);
        const bool gray = !(h.colorType & PNG_COLOR_MASK_COLOR);
        PixelFormat f = gray ? (alpha ? PixelFormat::GrayAlpha8 : PixelFormat::Gray8)
                             : (alpha ? PixelFormat::BGRA32 : PixelFormat::BGR24);
        interlace_ = h.interlace;
        setGeometry(h.width, h.height, f, std::uint32_t(h.bitDepth));
        // An interlaced frame is decoded whole first.
        decoderBytes_ = interlace_ != PNG_INTERLACE_NONE ? std::uint64_t(rowBytes()) * height_ : 0;
        if (std::uint64_t(rowBytes()) * height_ + decoderBytes_ > limits_.maxBytes)
            failForMemory(width_, height_, std::uint64_t(rowBytes()) * height_ + decoderBytes_);
    }

protected:
    void decode(RowSink& sink) override
    {
        const std::size_t samples = rowBytes();
        std::vector<std::uint8_t> frame;
        std::vector<png_bytep> rows;
        if (interlace_ != PNG_INTERLACE_NONE) {
            frame.resize(samples * height_);
            rows.resize(height_);
            for (std::uint32_t y = 0; y < height_; ++y)
                rows[y] = frame.data() + std::size_t(y) * samples;
        }
        PngContext ctx;
        ctx.stream = stream_.get();
        PngHeader h;
        bool ok = pngCreate(ctx, limits_.maxSide) && pngReadHeader(ctx, h) == 0 && h.width == width_ &&
                  h.height == height_ && pngPrepare(ctx, interlace_) == 0;
        if (ok && interlace_ != PNG_INTERLACE_NONE) {
            ok = pngReadWhole(ctx, rows.data()) == 0;
            for (std::uint32_t y = 0; ok && y < height_; ++y) {
                std::memcpy(sink.rowBuffer(y), rows[y], samples);
                sink.rowDone(y);
            }
        } else if (ok) {
            ok = pngReadRows(ctx, sink, height_) == 0;
        }
        const std::string error = ok ? "" : pngReason(ctx, "image changed while reading");
        pngDestroy(ctx);
        if (!ok)
            fail(error);
    }

private:
    int interlace_ = 0;
};

} // namespace

std::unique_ptr<BitmapSource> openPng(std::shared_ptr<ByteStream> stream, std::uint32_t frameIndex,
                                      const DecodeLimits& limits)
{
    std::uint8_t sig[8] = {};
    const std::size_t n = stream->readAt(0, sig, 8);
    if (n == 0)
        throw CodecError(stream->name(), "empty file");
    if (n < 8 || png_sig_cmp(sig, 0, 8) != 0)
        throw CodecError(stream->name(), n < 8 ? "truncated" : "not a PNG file");
    if (frameIndex != 0)
        throw CodecError(stream->name(), "no such frame");
    return std::make_unique<PngSource>(std::move(stream), limits);
}

} // namespace Kestrova::OS::Image
