// The movie library: the AVI writer on libavformat, libavcodec and
// libswscale, and the list of the encoders the AVI muxer takes, offered
// through the library's one entry, CelvaneAviCodecs.
#include "os/video/avi_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace Kestrova::OS::Video {

namespace {

constexpr const char* writerName = "AVI writer";
// The marker at the end of a raw stream's extradata that tells the muxer
// the rows come bottom-up, so the format keeps a positive height.
constexpr char bottomUp[9] = {'B', 'o', 't', 't', 'o', 'm', 'U', 'p', '\0'};
constexpr int ioBufferSize = 1 << 16;

std::string libraryText(int code)
{
    // av_strerror writes a generic text for a code it does not know, so its result needs no check.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

[[noreturn]] void fail(const std::string& what, int code)
{
    throw VideoError(writerName, what + " (" + libraryText(code) + ")");
}

[[noreturn]] void fail(const std::string& what) { throw VideoError(writerName, what); }

// The muxer writes and seeks back to patch its header counts.
int writeToDescriptor(void* opaque, std::uint8_t* data, int size)
{
    const int fd = *static_cast<int*>(opaque);
    int done = 0;
    // write may take fewer bytes than asked, so the loop goes on from the first byte not yet
    // taken. A call interrupted by a signal is repeated; other errors go back to libavformat as a
    // negative code.
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, std::size_t(size - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return AVERROR(errno);
        }
        done += int(n);
    }
    return size;
}

std::int64_t seekDescriptor(void* opaque, std::int64_t offset, int whence)
{
    const int fd = *static_cast<int*>(opaque);
    // AVSEEK_SIZE asks for the file's size, not for a move. The old offset is restored because the
    // muxer's next write continues there.
    if (whence & AVSEEK_SIZE) {
        const off_t here = ::lseek(fd, 0, SEEK_CUR);
        const off_t end = ::lseek(fd, 0, SEEK_END);
        if (here < 0 || end < 0 || ::lseek(fd, here, SEEK_SET) < 0)
            return AVERROR(errno);
        return end;
    }
    // AVSEEK_FORCE is libavformat's own flag; lseek would refuse a whence that still holds it.
    const off_t at = ::lseek(fd, off_t(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : std::int64_t(at);
}

// Both codes take the raw path in open, and encoderOfCode answers none for them.
bool isUncompressed(std::uint32_t codec) { return codec == 0 || codec == fourCC('D', 'I', 'B', ' '); }

const AVOutputFormat* aviFormat() { return av_guess_format("avi", nullptr, nullptr); }

AviEncoderInfo describe(const AVCodec& encoder, std::uint32_t codec)
{
    AviEncoderInfo info;
    info.name = encoder.name ? encoder.name : "";
    info.longName = encoder.long_name ? encoder.long_name : info.name;
    info.codec = codec;
    // Intra-only codecs have no key-frame interval or rate control of
    // their own; every lossy codec here takes a fixed quantiser.
    const AVCodecDescriptor* d = avcodec_descriptor_get(encoder.id);
    const bool intraOnly = d && (d->props & AV_CODEC_PROP_INTRA_ONLY);
    // A codec with both a lossy and a lossless mode counts as lossy and keeps its quality setting.
    // Without a descriptor all three uses stay true.
    const bool lossless = d && (d->props & AV_CODEC_PROP_LOSSLESS) && !(d->props & AV_CODEC_PROP_LOSSY);
    info.usesQuality = !lossless;
    info.usesKeyFrames = !intraOnly;
    info.usesDataRate = !lossless;
    return info;
}

// Holds the library objects of one movie. The pointers start null and the free functions accept
// null, so a throw halfway through open releases just what was made. The descriptor is borrowed
// and is not closed here. Its field's address is handed to the I/O callbacks, so the object must
// stay where it was allocated.
struct WriterState {
    int descriptor = -1;
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVStream* stream = nullptr;
    AVCodecContext* encoder = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    AviStreamFormat settings;
    bool headerWritten = false;

    ~WriterState()
    {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&encoder);
        if (format) {
            // The I/O context belongs to this struct, so it is detached from the format and freed
            // separately below.
            format->pb = nullptr;
            avformat_free_context(format);
        }
        if (io) {
            // The buffer is freed through the context because libavformat may have replaced the
            // one allocated in open. Nothing is flushed here: bytes still buffered are dropped
            // unless finish ran.
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }

    // Every packet the encoder has ready goes to the muxer.
    void drain()
    {
        for (;;) {
            const int r = avcodec_receive_packet(encoder, packet);
            // EAGAIN means the encoder wants another frame first, EOF that it has been flushed and
            // is empty. Both end the loop normally.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return;
            if (r < 0)
                fail("encoding failed", r);
            // The encoder counts in units of 1 / frameRate, but avformat_write_header may have
            // given the stream another time base.
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = 0;
            const int w = av_write_frame(format, packet);
            // av_write_frame leaves the packet with its caller, so it is released before the
            // result is looked at, on failure too.
            av_packet_unref(packet);
            if (w < 0)
                fail("writing a sample failed", w);
        }
    }
};

std::optional<AviEncoderInfo> encoderOfCode(std::uint32_t codec);

class FfmpegAviWriter final : public AviWriter {
public:
    void open(int descriptor, const AviStreamFormat& format) override;
    bool isOpen() const override { return state_ != nullptr; }
    void writeFrame(std::int64_t position, std::int64_t count, const std::uint8_t* rows, std::size_t stride) override;
    void finish() override;
    void close() override { state_.reset(); }

private:
    // Null until open has succeeded and again after close. finish leaves it set, so isOpen stays
    // true until close or the next open.
    std::unique_ptr<WriterState> state_;
};

// Builds the new state in a local and moves it into state_ only once the header is written. The
// former movie is closed first, so a failing open leaves the writer closed, not on the old file.
void FfmpegAviWriter::open(int descriptor, const AviStreamFormat& settings)
{
    close();
    if (settings.width <= 0 || settings.height <= 0 || settings.frameRate <= 0)
        fail("empty frame size or frame rate");
    if (settings.bitCount != 32 && settings.bitCount != 24)
        fail("rows must be 24 or 32 bits");
    auto s = std::make_unique<WriterState>();
    s->descriptor = descriptor;
    s->settings = settings;
    int r = avformat_alloc_output_context2(&s->format, nullptr, "avi", nullptr);
    if (r < 0 || !s->format)
        fail("no AVI muxer", r);
    // The buffer must come from av_malloc, as libavformat may reallocate it. Until the context
    // exists nothing else owns it, hence the explicit av_free below.
    auto* buffer = static_cast<unsigned char*>(av_malloc(ioBufferSize));
    if (!buffer)
        fail("out of memory");
    s->io = avio_alloc_context(buffer, ioBufferSize, 1, &s->descriptor, nullptr, writeToDescriptor, seekDescriptor);
    if (!s->io) {
        av_free(buffer);
        fail("out of memory");
    }
    s->format->pb = s->io;
    // Tells libavformat that the caller supplied pb and will dispose of it.
    s->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    s->stream = avformat_new_stream(s->format, nullptr);
    s->packet = av_packet_alloc();
    if (!s->stream || !s->packet)
        fail("out of memory");
    // One tick is one frame: at 24 frames per second position 48 lies at two seconds. The muxer
    // takes this as a wish and may settle on another base when the header is written.
    s->stream->time_base = AVRational{1, settings.frameRate};
    s->stream->avg_frame_rate = AVRational{settings.frameRate, 1};
    if (!settings.title.empty())
        av_dict_set(&s->stream->metadata, "title", settings.title.c_str(), 0);
    AVCodecParameters* par = s->stream->codecpar;
    if (isUncompressed(settings.codec)) {
        par->codec_type = AVMEDIA_TYPE_VIDEO;
        par->codec_id = AV_CODEC_ID_RAWVIDEO;
        par->codec_tag = 0;
        par->format = settings.bitCount == 32 ? AV_PIX_FMT_BGRA : AV_PIX_FMT_BGR24;
        par->bits_per_coded_sample = settings.bitCount;
        par->width = settings.width;
        par->height = settings.height;
        // Allocated by the library's allocator because the stream's parameters free it. The zeroed
        // padding is required behind extradata but is not counted in extradata_size.
        par->extradata = static_cast<std::uint8_t*>(av_mallocz(sizeof bottomUp + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!par->extradata)
            fail("out of memory");
        std::memcpy(par->extradata, bottomUp, sizeof bottomUp);
        par->extradata_size = int(sizeof bottomUp);
    } else {
        const auto info = encoderOfCode(settings.codec);
        if (!info)
            fail("no encoder for the code");
        const AVCodec* codec = avcodec_find_encoder_by_name(info->name.c_str());
        s->encoder = avcodec_alloc_context3(codec);
        if (!s->encoder)
            fail("out of memory");
        AVCodecContext* e = s->encoder;
        e->width = settings.width;
        e->height = settings.height;
        e->time_base = AVRational{1, settings.frameRate};
        e->framerate = AVRational{settings.frameRate, 1};
        // The encoder's first listed format; encoderOfCode has already checked that swscale can
        // produce it.
        e->pix_fmt = codec->pix_fmts ? codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
        e->codec_tag = settings.codec;
        // Without B-frames packets leave the encoder in the order the frames went in, which suits
        // AVI, as it stores no presentation times.
        e->max_b_frames = 0;
        if (settings.keyFrameInterval > 0)
            e->gop_size = settings.keyFrameInterval;
        if (settings.dataRate > 0)
            e->bit_rate = std::int64_t(settings.dataRate) * 8;
        // A given quality fixes the quantiser even beside a data rate. Quality 7500 gives 1 + 2500
        // * 30 / 10000 = 8, passed on as 8 * FF_QP2LAMBDA.
        if (settings.quality >= 0 || settings.dataRate <= 0) {
            e->flags |= AV_CODEC_FLAG_QSCALE;
            e->global_quality = FF_QP2LAMBDA * quantiserOfQuality(settings.quality);
        }
        // MJPEG's full-range formats need the flag that allows them.
        e->strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL;
        // Like the other settings, this flag has to be in place before avcodec_open2, which reads
        // them.
        if (s->format->oformat->flags & AVFMT_GLOBALHEADER)
            e->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        r = avcodec_open2(e, codec, nullptr);
        if (r < 0)
            fail("the encoder cannot be opened", r);
        r = avcodec_parameters_from_context(par, e);
        if (r < 0)
            fail("the encoder's parameters cannot be read", r);
        // Set again after the copy from the encoder, so the file carries the very code the caller
        // chose.
        par->codec_tag = settings.codec;
        // This one frame is reused for every picture; writeFrame fills it anew each time.
        s->frame = av_frame_alloc();
        if (!s->frame)
            fail("out of memory");
        s->frame->format = e->pix_fmt;
        s->frame->width = e->width;
        s->frame->height = e->height;
        r = av_frame_get_buffer(s->frame, 0);
        if (r < 0)
            fail("out of memory", r);
        const AVPixelFormat from = settings.bitCount == 32 ? AV_PIX_FMT_BGRA : AV_PIX_FMT_BGR24;
        // Source and target have the same size, so only the pixel format changes.
        s->scaler = sws_getContext(e->width, e->height, from, e->width, e->height, e->pix_fmt, SWS_BILINEAR, nullptr,
                                   nullptr, nullptr);
        if (!s->scaler)
            fail("no conversion to the encoder's pixel format");
    }
    // The header comes last because the muxer needs the finished stream parameters, including the
    // extradata an encoder produces when opened.
    r = avformat_write_header(s->format, nullptr);
    if (r < 0)
        fail("the header cannot be written", r);
    s->headerWritten = true;
    state_ = std::move(s);
}

void FfmpegAviWriter::writeFrame(std::int64_t position, std::int64_t count, const std::uint8_t* rows,
                                 std::size_t stride)
{
    if (!state_)
        fail("not open");
    WriterState& s = *state_;
    // The least stride accepted: a row 5 pixels wide at 24 bits has 15 bytes.
    const std::size_t rowBytes = std::size_t(s.settings.width) * std::size_t(s.settings.bitCount / 8);
    if (!rows || stride < rowBytes)
        fail("rows shorter than the frame");
    if (!s.encoder) {
        // Raw rows as they come; the packet only points at them.
        std::vector<std::uint8_t> packed;
        const std::uint8_t* data = rows;
        const std::size_t size = rowBytes * std::size_t(s.settings.height);
        // The muxer takes the frame as one block, so rows with a gap are first copied together:
        // with 15 bytes used of a stride of 16, row 2 moves from offset 32 to 30.
        if (stride != rowBytes) {
            packed.resize(size);
            for (std::int32_t y = 0; y < s.settings.height; ++y)
                std::memcpy(packed.data() + std::size_t(y) * rowBytes, rows + std::size_t(y) * stride, rowBytes);
            data = packed.data();
        }
        s.packet->data = const_cast<std::uint8_t*>(data);
        s.packet->size = int(size);
        s.packet->pts = s.packet->dts = position;
        // A count of 0 or less is written as one tick.
        s.packet->duration = std::max<std::int64_t>(count, 1);
        // Each raw frame is complete in itself, so playback can start at any of them.
        s.packet->flags = AV_PKT_FLAG_KEY;
        s.packet->stream_index = 0;
        const int r = av_write_frame(s.format, s.packet);
        // The packet never owned the rows. Its pointer is cleared so that it does not outlast the
        // caller's memory or packed.
        s.packet->data = nullptr;
        s.packet->size = 0;
        av_packet_unref(s.packet);
        if (r < 0)
            fail("writing a sample failed", r);
        return;
    }
    // The encoder may still hold a reference to the previous picture; in that case the frame gets
    // a new buffer instead of being overwritten.
    int r = av_frame_make_writable(s.frame);
    if (r < 0)
        fail("out of memory", r);
    // The last row first, upward: the encoder takes the top row first.
    const std::uint8_t* top = rows + std::size_t(s.settings.height - 1) * stride;
    const std::uint8_t* const source[4] = {top, nullptr, nullptr, nullptr};
    // The negative stride makes swscale walk backwards through the rows: with height 480 and
    // stride 2560 it starts at offset 479 * 2560 = 1226240 and ends at 0.
    const int sourceStride[4] = {-int(stride), 0, 0, 0};
    sws_scale(s.scaler, source, sourceStride, 0, s.settings.height, s.frame->data, s.frame->linesize);
    s.frame->pts = position;
    s.frame->pkt_duration = std::max<std::int64_t>(count, 1);
    r = avcodec_send_frame(s.encoder, s.frame);
    if (r < 0)
        fail("encoding failed", r);
    // Emptying the encoder after each frame leaves it ready to accept the next one.
    s.drain();
}

void FfmpegAviWriter::finish()
{
    if (!state_)
        fail("not open");
    WriterState& s = *state_;
    if (s.encoder) {
        // A null frame tells the encoder that no more input follows, so it releases the packets it
        // held back. They must reach the muxer before the trailer, whose index covers them.
        const int r = avcodec_send_frame(s.encoder, nullptr);
        if (r < 0 && r != AVERROR_EOF)
            fail("encoding failed", r);
        s.drain();
    }
    int r = av_write_trailer(s.format);
    if (r < 0)
        fail("the index cannot be written", r);
    // The last bytes may still sit in the I/O buffer. avio_flush returns nothing, so a failed
    // write shows only in the context's error field.
    avio_flush(s.io);
    if (s.io->error < 0)
        fail("writing failed", s.io->error);
}

std::vector<AviEncoderInfo> videoEncoders()
{
    std::vector<AviEncoderInfo> list;
    const AVOutputFormat* avi = aviFormat();
    if (!avi)
        return list;
    void* walk = nullptr;
    while (const AVCodec* c = av_codec_iterate(&walk)) {
        if (!av_codec_is_encoder(c) || c->type != AVMEDIA_TYPE_VIDEO || c->id == AV_CODEC_ID_RAWVIDEO)
            continue;
        // A code selects a codec, whose default encoder writes it: other
        // encoders of the same codec (hardware ones) are not offered.
        if ((c->capabilities & AV_CODEC_CAP_EXPERIMENTAL) || avcodec_find_encoder(c->id) != c)
            continue;
        // The query answers 0 for a codec the format cannot store and a negative value when it
        // does not know, so only 1 passes.
        if (avformat_query_codec(avi, c->id, FF_COMPLIANCE_NORMAL) != 1)
            continue;
        const unsigned tag = av_codec_get_tag(avi->codec_tag, c->id);
        if (tag == 0)
            continue;
        // Only encoders that take packed or planar frames swscale can make.
        if (c->pix_fmts == nullptr || !sws_isSupportedOutput(c->pix_fmts[0]))
            continue;
        list.push_back(describe(*c, tag));
    }
    // Encoders with equal long names keep the library's order. The comparison is by byte, so
    // capitals sort before small letters.
    std::stable_sort(list.begin(), list.end(),
                     [](const AviEncoderInfo& a, const AviEncoderInfo& b) { return a.longName < b.longName; });
    return list;
}

// Goes from code to codec to default encoder. It checks the pixel format as videoEncoders does,
// but not the experimental flag or the muxer query, so it can accept an encoder that the list
// omits.
std::optional<AviEncoderInfo> encoderOfCode(std::uint32_t codec)
{
    const AVOutputFormat* avi = aviFormat();
    if (!avi || isUncompressed(codec))
        return std::nullopt;
    const AVCodecID id = av_codec_get_id(avi->codec_tag, codec);
    if (id == AV_CODEC_ID_NONE || id == AV_CODEC_ID_RAWVIDEO)
        return std::nullopt;
    const AVCodec* c = avcodec_find_encoder(id);
    if (!c || c->type != AVMEDIA_TYPE_VIDEO || c->pix_fmts == nullptr || !sws_isSupportedOutput(c->pix_fmts[0]))
        return std::nullopt;
    // Keeps the caller's code, not the table's first tag for the codec, since several codes can
    // share one codec.
    return describe(*c, codec);
}

class FfmpegAviCodecs final : public AviCodecs {
public:
    std::unique_ptr<AviWriter> makeWriter() const override { return std::make_unique<FfmpegAviWriter>(); }
    std::vector<AviEncoderInfo> encoders() const override { return videoEncoders(); }
    std::optional<AviEncoderInfo> encoderForCode(std::uint32_t codec) const override { return encoderOfCode(codec); }
};

} // namespace

} // namespace Kestrova::OS::Video

// The object is built on the first call and belongs to the library: callers must not delete it,
// nor use it once the library is unloaded.
extern "C" [[gnu::visibility("default")]] const Kestrova::OS::Video::AviCodecs* CelvaneAviCodecs()
{
    static const Kestrova::OS::Video::FfmpegAviCodecs codecs;
    return &codecs;
}
