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
// Each scan of a progressive file is a pass over the blocks of the
// components it holds: the scans times the blocks may be at most this many
// times the blocks (plus a fixed amount for small images), so that the
// work stays linear in the image's size. Progressive writers use about
// ten scans.
constexpr std::uint64_t maxScanPassesPerBlock = 32;
constexpr std::uint64_t freeScanBlocks = std::uint64_t(1) << 24;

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
    // The first comment, up to one byte over the cap (so that commentText
    // knows it cuts the text); later comments are skipped, not kept.
    char comment[maxCommentBytes + 1] = {};
    std::size_t commentSize = 0;
    bool sawComment = false;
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

unsigned jpegNextByte(j_decompress_ptr d)
{
    if (d->src->bytes_in_buffer == 0)
        (*d->src->fill_input_buffer)(d);
    --d->src->bytes_in_buffer;
    return *d->src->next_input_byte++;
}

// The COM marker handler: keeps the first comment only.
boolean jpegComment(j_decompress_ptr d)
{
    JpegContext* ctx = contextOf(reinterpret_cast<j_common_ptr>(d));
    long length = long(jpegNextByte(d) << 8);
    length |= long(jpegNextByte(d));
    length -= 2;
    const bool keep = !ctx->sawComment;
    ctx->sawComment = true;
    while (keep && length > 0 && ctx->commentSize < sizeof ctx->comment) {
        ctx->comment[ctx->commentSize++] = char(jpegNextByte(d));
        --length;
    }
    if (length > 0)
        (*d->src->skip_input_data)(d, length);
    return TRUE;
}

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
    jpeg_set_marker_processor(&ctx->cinfo, JPEG_COM, jpegComment);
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

// The start-of-scan markers of the file, counted in one pass without
// decoding: segments are skipped by their lengths, entropy-coded data up to
// the next marker (its 0xFF bytes are followed by 0 or a restart number).
std::uint64_t countScans(ByteStream& stream)
{
    const std::uint64_t size = stream.size();
    std::uint64_t at = 2, scans = 0;
    std::uint8_t buffer[65536];
    std::uint64_t bufferAt = 0;
    std::size_t fill = 0;
    const auto byteAt = [&](std::uint64_t offset) -> int {
        if (offset < bufferAt || offset >= bufferAt + fill) {
            bufferAt = offset;
            fill = stream.readAt(offset, buffer, sizeof buffer);
            if (fill == 0)
                return -1;
        }
        return buffer[offset - bufferAt];
    };
    bool entropy = false;
    while (at < size) {
        const int b = byteAt(at);
        if (b < 0)
            break;
        if (b != 0xFF) {
            ++at;
            continue;
        }
        const int m = byteAt(at + 1);
        if (m < 0)
            break;
        if (m == 0xFF) {
            ++at;
            continue;
        }
        if (m == 0x00 || (m >= 0xD0 && m <= 0xD7) || (!entropy && m == 0x01)) {
            at += 2;
            continue;
        }
        if (m == 0xD9)
            break;
        const int hi = byteAt(at + 2), lo = byteAt(at + 3);
        if (hi < 0 || lo < 0)
            break;
        at += 2 + std::uint64_t((hi << 8) | lo);
        entropy = m == 0xDA;
        if (entropy)
            ++scans;
    }
    return scans;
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
        if (ctx->commentSize > 0)
            comment_ = commentText(ctx->comment, ctx->commentSize);
        const bool progressive = ctx->cinfo.progressive_mode;
        // 8 x 8 blocks of every component, as the decoder allocates them.
        std::uint64_t blocks = 0;
        for (int c = 0; c < ctx->cinfo.num_components; ++c) {
            const jpeg_component_info& comp = ctx->cinfo.comp_info[c];
            const std::uint64_t cw =
                (w * std::uint64_t(comp.h_samp_factor) + 8 * std::uint64_t(ctx->cinfo.max_h_samp_factor) - 1) /
                (8 * std::uint64_t(ctx->cinfo.max_h_samp_factor));
            const std::uint64_t ch =
                (h * std::uint64_t(comp.v_samp_factor) + 8 * std::uint64_t(ctx->cinfo.max_v_samp_factor) - 1) /
                (8 * std::uint64_t(ctx->cinfo.max_v_samp_factor));
            blocks += (cw + std::uint64_t(comp.h_samp_factor)) * (ch + std::uint64_t(comp.v_samp_factor));
        }
        jpegEnd(ctx.get());
        if (progressive) {
            // The decoder keeps every coefficient of the image: 64 of 2 bytes a block.
            decoderBytes_ = blocks * 64 * sizeof(JCOEF);
            const std::uint64_t scans = countScans(*stream_);
            if (scans > std::uint64_t(maxScans) || scans * blocks > maxScanPassesPerBlock * blocks + freeScanBlocks)
                fail("too many scans (" + std::to_string(scans) + ") for the image's size");
        }
        if (space == JCS_CMYK || space == JCS_YCCK)
            fail("unsupported JPEG colour space (CMYK)");
        gray_ = space == JCS_GRAYSCALE;
        setGeometry(w, h, gray_ ? PixelFormat::Gray8 : PixelFormat::BGR24, 8);
        if (std::uint64_t(rowBytes()) * height_ + decoderBytes_ > limits_.maxBytes)
            failForMemory(width_, height_, std::uint64_t(rowBytes()) * height_ + decoderBytes_);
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

std::unique_ptr<BitmapSource> openJpeg(std::shared_ptr<ByteStream> stream, std::uint32_t frameIndex,
                                       const DecodeLimits& limits)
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
