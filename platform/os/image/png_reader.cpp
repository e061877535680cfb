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
            h.commentSize = text[i].compression >= PNG_ITXT_COMPRESSION_NONE ? text[i].itxt_length : text[i].text_length;
            break;
        }
    }
    return 0;
}

// Sets the transforms that give 8- or 16-bit gray, gray+alpha, BGR or BGRA
// samples (16-bit little-endian). 0 on success.
int pngPrepare(PngContext& ctx, int interlace)
{
    if (setjmp(png_jmpbuf(ctx.png)))
        return 1;
    png_set_expand(ctx.png);
    png_set_bgr(ctx.png);
    png_set_swap(ctx.png);
    if (interlace != PNG_INTERLACE_NONE)
        png_set_interlace_handling(ctx.png);
    png_read_update_info(ctx.png, ctx.info);
    return 0;
}

void narrow16(const std::uint8_t* wide, std::uint8_t* out, std::size_t samples)
{
    for (std::size_t i = 0; i < samples; ++i)
        out[i] = sample16To8(std::uint16_t(wide[2 * i] | (wide[2 * i + 1] << 8)));
}

// An interlaced image needs every row at once. 0 on success.
int pngReadWhole(PngContext& ctx, png_bytep* rows)
{
    if (setjmp(png_jmpbuf(ctx.png)))
        return 1;
    png_read_image(ctx.png, rows);
    return 0;
}

// A plain image row by row into the sink; 16-bit rows pass through wide.
int pngReadRows(PngContext& ctx, RowSink& sink, png_uint_32 height, std::uint8_t* wide, std::size_t samples)
{
    if (setjmp(png_jmpbuf(ctx.png)))
        return 1;
    for (png_uint_32 y = 0; y < height; ++y) {
        std::uint8_t* out = sink.rowBuffer(y);
        png_read_row(ctx.png, wide ? wide : out, nullptr);
        if (wide)
            narrow16(wide, out, samples);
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

// Walks the chunk headers up to the image data: a chunk that claims more
// bytes than the file holds means a cut file, and libpng would otherwise
// allocate what the header claims before finding out.
std::string checkChunkLengths(ByteStream& stream)
{
    const std::uint64_t size = stream.size();
    std::uint64_t at = 8;
    while (at + 8 <= size) {
        std::uint8_t head[8];
        if (stream.readAt(at, head, 8) != 8)
            return "truncated";
        const std::uint64_t length = (std::uint64_t(head[0]) << 24) | (head[1] << 16) | (head[2] << 8) | head[3];
        if (length > 0x7FFFFFFFu || at + 12 + length > size)
            return "truncated";
        if (std::memcmp(head + 4, "IDAT", 4) == 0 || std::memcmp(head + 4, "IEND", 4) == 0)
            return "";
        at += 12 + length;
    }
    return at >= size ? "truncated" : "";
}

class PngSource final : public BitmapSource {
public:
    PngSource(std::shared_ptr<ByteStream> stream, const DecodeLimits& limits)
        : BitmapSource(Container::Png, std::move(stream), limits)
    {
        if (const std::string cut = checkChunkLengths(*stream_); !cut.empty())
            fail(cut);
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
        sixteen_ = h.bitDepth == 16;
        interlace_ = h.interlace;
        setGeometry(h.width, h.height, f, std::uint32_t(h.bitDepth));
        // A 16-bit frame is decoded whole at 16 bits first.
        if (sixteen_ && std::uint64_t(rowBytes()) * 2 * height_ > limits_.maxBytes)
            fail("image too large for the memory available");
    }

protected:
    void decode(RowSink& sink) override
    {
        const std::size_t samples = rowBytes();
        const std::size_t stored = sixteen_ ? samples * 2 : samples;
        std::vector<std::uint8_t> frame, wide;
        std::vector<png_bytep> rows;
        if (interlace_ != PNG_INTERLACE_NONE) {
            frame.resize(stored * height_);
            rows.resize(height_);
            for (std::uint32_t y = 0; y < height_; ++y)
                rows[y] = frame.data() + std::size_t(y) * stored;
        } else if (sixteen_) {
            wide.resize(stored);
        }
        PngContext ctx;
        ctx.stream = stream_.get();
        PngHeader h;
        bool ok = pngCreate(ctx, limits_.maxSide) && pngReadHeader(ctx, h) == 0 && h.width == width_ &&
                  h.height == height_ && pngPrepare(ctx, interlace_) == 0;
        if (ok && interlace_ != PNG_INTERLACE_NONE) {
            ok = pngReadWhole(ctx, rows.data()) == 0;
            for (std::uint32_t y = 0; ok && y < height_; ++y) {
                std::uint8_t* out = sink.rowBuffer(y);
                if (sixteen_)
                    narrow16(rows[y], out, samples);
                else
                    std::memcpy(out, rows[y], samples);
                sink.rowDone(y);
            }
        } else if (ok) {
            ok = pngReadRows(ctx, sink, height_, sixteen_ ? wide.data() : nullptr, samples) == 0;
        }
        const std::string error = ok ? "" : pngReason(ctx, "image changed while reading");
        pngDestroy(ctx);
        if (!ok)
            fail(error);
    }

private:
    bool sixteen_ = false;
    int interlace_ = 0;
};

} // namespace

std::unique_ptr<BitmapSource> openPng(std::shared_ptr<ByteStream> stream, std::uint32_t frameIndex, const DecodeLimits& limits)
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
