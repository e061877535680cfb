// PNG writer on libpng: 8-bit gray, 24-bit colour, 32-bit colour with
// straight alpha. libpng reports errors by longjmp; its calls sit in a
// plain function that holds no object with a destructor.
#include "os/image/codec_error.h"
#include "os/image/writer_rows.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace Kestrova::OS::Image {

namespace {

// One object serves as both error pointer and I/O pointer, so the callbacks and the row loop share
// this state. The sink and rows are borrowed from writePng's frame, which outlives the libpng
// structures.
struct PngWriteContext {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ByteSink* sink = nullptr;
    PageRows* rows = nullptr;
    char error[256] = {};
};

void pngWriteError(png_structp png, png_const_charp message)
{
    auto* ctx = static_cast<PngWriteContext*>(png_get_error_ptr(png));
    // The first message wins. When pngWriteData raises the error, the message is this very buffer,
    // so the test also keeps snprintf from copying it onto itself.
    if (!ctx->error[0])
        std::snprintf(ctx->error, sizeof ctx->error, "%s", message ? message : "cannot write PNG");
    // libpng requires that an error handler does not return; the jump makes pngWriteAll return 1.
    png_longjmp(png, 1);
}

void pngWriteWarning(png_structp, png_const_charp) {}

// Turns exceptions into false plus a text, because they must not unwind through libpng's C frames.
bool sinkWrite(ByteSink* sink, const void* data, std::size_t size, char* error, std::size_t errorSize)
{
    try {
        sink->write(data, size);
        return true;
    } catch (const CodecError& e) {
        // The caller's error names the file already.
        std::snprintf(error, errorSize, "%s", e.reason().c_str());
        return false;
    } catch (const std::exception& e) {
        std::snprintf(error, errorSize, "%s", e.what());
        return false;
    }
}

void pngWriteData(png_structp png, png_bytep data, png_size_t size)
{
    auto* ctx = static_cast<PngWriteContext*>(png_get_io_ptr(png));
    // The exception is caught inside sinkWrite; the jump starts out here.
    if (!sinkWrite(ctx->sink, data, size, ctx->error, sizeof ctx->error))
        png_error(png, ctx->error);
}

void pngFlush(png_structp) {}

// PerRow leaves the switch and enables all filters, so libpng picks one for each row.
int filterMask(PngFilter filter)
{
    switch (filter) {
    case PngFilter::None: return PNG_FILTER_NONE;
    case PngFilter::Sub: return PNG_FILTER_SUB;
    case PngFilter::Up: return PNG_FILTER_UP;
    case PngFilter::Average: return PNG_FILTER_AVG;
    case PngFilter::Paeth: return PNG_FILTER_PAETH;
    case PngFilter::PerRow: break;
    }
    return PNG_ALL_FILTERS;
}

int pngWriteAll(PngWriteContext& ctx, png_uint_32 width, png_uint_32 height, int colorType, int level, PngFilter filter)
{
    if (setjmp(png_jmpbuf(ctx.png)))
        return 1;
    // Sink and settings must be in place before png_write_info, which already sends bytes through
    // pngWriteData.
    png_set_write_fn(ctx.png, &ctx, pngWriteData, pngFlush);
    if (level >= 0)
        png_set_compression_level(ctx.png, level);
    png_set_filter(ctx.png, PNG_FILTER_TYPE_BASE, filterMask(filter));
    png_set_IHDR(ctx.png, ctx.info, width, height, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(ctx.png, ctx.info);
    // Rows arrive blue first while PNG stores red first; gray has no order to swap.
    if (colorType & PNG_COLOR_MASK_COLOR)
        png_set_bgr(ctx.png);
    for (png_uint_32 y = 0; y < height; ++y)
        png_write_row(ctx.png, const_cast<png_bytep>(ctx.rows->row(y)));
    png_write_end(ctx.png, nullptr);
    return 0;
}

} // namespace

void writePng(ByteSink& sink, std::uint32_t width, std::uint32_t height, const EncodePage& page,
              const EncodeSettings& s)
{
    // GrayAlpha8 and PBGRA32 also end up here, as straight BGRA32, the only kind of alpha PNG
    // stores.
    PixelFormat to = PixelFormat::BGRA32;
    int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    if (s.output == PixelFormat::Gray8)
        to = PixelFormat::Gray8, colorType = PNG_COLOR_TYPE_GRAY;
    else if (s.output == PixelFormat::BGR24 || s.output == PixelFormat::BGR32)
        to = PixelFormat::BGR24, colorType = PNG_COLOR_TYPE_RGB;
    // Built before any libpng structure exists, so an exception here leaks nothing.
    PageRows rows(page, width, to);
    PngWriteContext ctx;
    ctx.sink = &sink;
    ctx.rows = &rows;
    ctx.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &ctx, pngWriteError, pngWriteWarning);
    if (ctx.png)
        ctx.info = png_create_info_struct(ctx.png);
    // Levels outside 1 to 9 become -1, which keeps libpng's default: 0 therefore does not select
    // stored data.
    const bool ok = ctx.png && ctx.info &&
                    pngWriteAll(ctx, width, height, colorType,
                                s.deflateLevel >= 1 && s.deflateLevel <= 9 ? s.deflateLevel : -1, s.pngFilter) == 0;
    // No message means that no handler recorded one, as when a create call just returns null.
    const std::string error = ctx.error[0] ? ctx.error : "out of memory";
    // Freed before the throw, so success and failure both release the structures.
    if (ctx.png)
        png_destroy_write_struct(&ctx.png, ctx.info ? &ctx.info : nullptr);
    if (!ok)
        throw CodecError(sink.name(), error);
}

} // namespace Kestrova::OS::Image
