// JPEG reader on libjpeg-turbo: gray and colour (YCbCr, RGB) baseline and
// progressive files. libjpeg reports errors by longjmp, so its calls sit in
// plain functions below that hold no object with a destructor.
#include "os/image/bitmap_source.h"
#include "os/image/codec_error.h"

#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>

namespace Kestrova::OS::Image {

namespace {

// A progressive file may carry thousands of tiny scans that each cost a
// pass over the whole image; more than this many is refused.
constexpr int maxScans = 256;

struct JpegContext {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    jpeg_source_mgr src;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    ByteStream* stream = nullptr;
    std::uint64_t offset = 0;
    JOCTET buffer[16384];
    char error[JMSG_LENGTH_MAX + 32] = {};
    bool created = false;
};

JpegContext* contextOf(j_common_ptr c) { return static_cast<JpegContext*>(c->client_data); }

void jpegErrorExit(j_common_ptr c)
{
    JpegContext* ctx = contextOf(c);
    if (!ctx->error[0])
        (*c->err->format_message)(c, ctx->error);
    std::longjmp(ctx->jump, 1);
}

void jpegOutputMessage(j_common_ptr) {}

void jpegInitSource(j_decompress_ptr) {}

boolean jpegFill(j_decompress_ptr d)
{
    JpegContext* ctx = contextOf(reinterpret_cast<j_common_ptr>(d));
    const std::size_t n = ctx->stream->readAt(ctx->offset, ctx->buffer, sizeof ctx->buffer);
    if (n == 0) {
        std::snprintf(ctx->error, sizeof ctx->error, "truncated");
        std::longjmp(ctx->jump, 1);
    }
    ctx->offset += n;
    ctx->src.next_input_byte = ctx->buffer;
    ctx->src.bytes_in_buffer = n;
    return TRUE;
}

void jpegSkip(j_decompress_ptr d, long count)
{
    JpegContext* ctx = contextOf(reinterpret_cast<j_common_ptr>(d));
    if (count <= 0)
        return;
    std::size_t left = std::size_t(count);
    if (left <= ctx->src.bytes_in_buffer) {
        ctx->src.next_input_byte += left;
        ctx->src.bytes_in_buffer -= left;
        return;
    }
    left -= ctx->src.bytes_in_buffer;
    ctx->offset += left;
    ctx->src.bytes_in_buffer = 0;
    ctx->src.next_input_byte = ctx->buffer;
}

void jpegTerm(j_decompress_ptr) {}

void jpegProgress(j_common_ptr c)
{
    auto* d = reinterpret_cast<j_decompress_ptr>(c);
    if (d->input_scan_number > maxScans) {
        JpegContext* ctx = contextOf(c);
        std::snprintf(ctx->error, sizeof ctx->error, "too many scans");
        std::longjmp(ctx->jump, 1);
    }
}

// Creates the decompressor and reads the header. 0 on success.
int jpegStart(JpegContext* ctx, std::uint64_t maxMemory)
{
    if (setjmp(ctx->jump))
        return 1;
    ctx->cinfo.err = jpeg_std_error(&ctx->err);
    ctx->err.error_exit = jpegErrorExit;
    ctx->err.output_message = jpegOutputMessage;
    ctx->cinfo.client_data = ctx;
    jpeg_create_decompress(&ctx->cinfo);
    ctx->created = true;
    ctx->cinfo.mem->max_memory_to_use = long(maxMemory > 0x7FFFFFFFFFFFull ? 0x7FFFFFFFFFFFull : maxMemory);
    ctx->src.init_source = jpegInitSource;
    ctx->src.fill_input_buffer = jpegFill;
    ctx->src.skip_input_data = jpegSkip;
    ctx->src.resync_to_restart = jpeg_resync_to_restart;
    ctx->src.term_source = jpegTerm;
    ctx->src.bytes_in_buffer = 0;
    ctx->src.next_input_byte = nullptr;
    ctx->cinfo.src = &ctx->src;
    ctx->progress.progress_monitor = jpegProgress;
    ctx->cinfo.progress = &ctx->progress;
    // One byte above the cap, so that commentText knows it cuts the text.
    jpeg_save_markers(&ctx->cinfo, JPEG_COM, unsigned(maxCommentBytes + 1));
    jpeg_read_header(&ctx->cinfo, TRUE);
    return 0;
}

// Decodes every row into the sink. 0 on success.
int jpegDecode(JpegContext* ctx, RowSink& sink, bool gray)
{
    if (setjmp(ctx->jump))
        return 1;
    ctx->cinfo.out_color_space = gray ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_start_decompress(&ctx->cinfo);
    while (ctx->cinfo.output_scanline < ctx->cinfo.output_height) {
        const JDIMENSION y = ctx->cinfo.output_scanline;
        JSAMPROW row = sink.rowBuffer(y);
        jpeg_read_scanlines(&ctx->cinfo, &row, 1);
        sink.rowDone(y);
    }
    jpeg_finish_decompress(&ctx->cinfo);
    return 0;
}

void jpegEnd(JpegContext* ctx)
{
    if (ctx->created)
        jpeg_destroy_decompress(&ctx->cinfo);
    ctx->created = false;
}

class JpegSource final : public BitmapSource {
public:
    JpegSource(std::shared_ptr<ByteStream> stream, const DecodeLimits& limits)
        : BitmapSource(Container::Jpeg, std::move(stream), limits)
    {
        auto ctx = std::make_unique<JpegContext>();
        ctx->stream = stream_.get();
        if (jpegStart(ctx.get(), limits_.maxBytes) != 0) {
            const std::string error = ctx->error;
            jpegEnd(ctx.get());
            fail(error.empty() ? "invalid JPEG file" : error);
        }
        const J_COLOR_SPACE space = ctx->cinfo.jpeg_color_space;
        const std::uint64_t w = ctx->cinfo.image_width, h = ctx->cinfo.image_height;
        for (jpeg_saved_marker_ptr m = ctx->cinfo.marker_list; m; m = m->next) {
            if (m->marker == JPEG_COM && m->data_length > 0) {
                comment_ = commentText(reinterpret_cast<const char*>(m->data), m->data_length);
                break;
            }
        }
        jpegEnd(ctx.get());
        if (space == JCS_CMYK || space == JCS_YCCK)
            fail("unsupported JPEG colour space (CMYK)");
        gray_ = space == JCS_GRAYSCALE;
        setGeometry(w, h, gray_ ? PixelFormat::Gray8 : PixelFormat::BGR24, 8);
    }

protected:
    void decode(RowSink& sink) override
    {
        auto ctx = std::make_unique<JpegContext>();
        ctx->stream = stream_.get();
        bool ok = jpegStart(ctx.get(), limits_.maxBytes) == 0;
        ok = ok && ctx->cinfo.image_width == width_ && ctx->cinfo.image_height == height_ &&
             jpegDecode(ctx.get(), sink, gray_) == 0;
        const std::string error = ctx->error;
        jpegEnd(ctx.get());
        if (!ok)
            fail(error.empty() ? "invalid JPEG file" : error);
    }

private:
    bool gray_ = false;
};

} // namespace

std::unique_ptr<BitmapSource> openJpeg(std::shared_ptr<ByteStream> stream, std::uint32_t frameIndex, const DecodeLimits& limits)
{
    std::uint8_t head[3] = {};
    const std::size_t n = stream->readAt(0, head, 3);
    if (n == 0)
        throw CodecError(stream->name(), "empty file");
    if (n < 3 || head[0] != 0xFF || head[1] != 0xD8 || head[2] != 0xFF)
        throw CodecError(stream->name(), n < 3 ? "truncated" : "not a JPEG file");
    if (frameIndex != 0)
        throw CodecError(stream->name(), "no such frame");
    return std::make_unique<JpegSource>(std::move(stream), limits);
}

} // namespace Kestrova::OS::Image
