// The AVI movie of a sheet: the temporary file, the stream on the platform's
// AVI writer, the frame format and the compressor's name.
#include "time_sheet/movie_encoder.h"

#include "common/error/ladder.h"
#include "common/strings/string_table.h"
#include "common/video/avi_codecs.h"
#include "os/file/file_access.h"
#include "os/video/avi_writer.h"
#include "resource_ids.h"
#include "time_sheet/movie_frames.h"

namespace Kestrova {

namespace {

// Encodes frames into a file that takes the target's place only at Commit. The order is Open,
// WriteBitmap for the frames, then Commit; each returns an empty string on success and the message
// to show otherwise. writer_ writes through the descriptor of file_, so the writer is released
// first wherever both go. The free functions settle codec, bit depth and name rules.
constexpr const char* sourceName = "src\\time_sheet\\MovieEncoder";

QString reasonOf(const std::exception& e) { return QString::fromUtf8(e.what()); }

} // namespace

bool IsUncompressedCode(std::uint32_t codec) { return codec == 0 || codec == kMovieCodecDib; }

// Dots are refused only as the whole name, so "a..b" passes. Empty text passes too, so callers
// that need a name test for that themselves.
bool MovieNamePartOk(const QString& text)
{
    return !text.contains(u'/') && !text.contains(u'\\') && text != u"." && text != u"..";
}

// 32 bits when background is 2 or the code is uncompressed, 24 for every other case.
std::int32_t MovieBitCount(const MovieSettings& settings)
{
    return settings.background == 2 || IsUncompressedCode(settings.codec) ? 32 : 24;
}

std::uint32_t MovieSettings::FillBitmapInfoHeader(BITMAPINFOHEADER& header) const
{
    header.biPlanes = 1;
    header.biWidth = frameSize.width();
    header.biHeight = frameSize.height();
    header.biBitCount = std::uint16_t(MovieBitCount(*this));
    const std::uint64_t bits = std::uint64_t(std::max(frameSize.width(), 0)) * header.biBitCount;
    // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits are 120 bits, which rounds up
    // to 4 words or 16 bytes. The 64-bit product keeps a large width from overflowing before the
    // division.
    const std::uint32_t rowSize = std::uint32_t(((bits + 31) / 32) * 4);
    // A negative height counts as 0 here, while biHeight keeps the value as given.
    header.biSizeImage = rowSize * std::uint32_t(std::max(frameSize.height(), 0));
    header.biCompression = 0;
    return rowSize;
}

QString GetCompressorName(std::uint32_t codec)
{
    // An uncompressed code needs no codec, so no movie library.
    std::optional<OS::Video::AviEncoderInfo> encoder;
    if (!IsUncompressedCode(codec)) {
        try {
            encoder = Video::aviCodecs().encoderForCode(codec);
        } catch (const OS::Video::VideoError&) {
            // Said when a movie is made; no encoder is known here.
        }
    }
    // Reached for an uncompressed code, for a library that could not be used and for a code no
    // encoder answers to; all three get the same text.
    if (!encoder)
        return LoadStringToWstr(IDS_MOVIE_ALL_FRAMES_UNCOMPRESSED);
    return QString::fromStdString(encoder->longName);
}

MovieEncoder::MovieEncoder() = default;

MovieEncoder::~MovieEncoder() { Close(); }

bool MovieEncoder::IsOpen() const { return writer_ != nullptr; }

// The writer goes first because it was opened on the descriptor that file_ owns. Closing twice
// does no harm.
void MovieEncoder::Close()
{
    writer_.reset();
    file_.reset();
}

QString MovieEncoder::Open(const fos::wpath_class& path, const File::Bound& within, std::int32_t frameCount,
                           const MovieSettings& settings)
{
    // Opening again drops a movie that was not committed.
    Close();
    QString text;
    RunInErrorLadder(text, {sourceName, __LINE__, {}, path.toQString()}, [&] {
        try {
            file_ = std::make_unique<OS::AtomicReplace>(path.native(), OS::AtomicReplace::Links::ReplaceLink, within);
        } catch (const OS::FileError& e) {
            text = MakeReasonText(IDS_AVI_FILE_CREATE_FAILED, reasonOf(e));
            return;
        }
        OS::Video::AviStreamFormat format;
        format.width = settings.frameSize.width();
        format.height = settings.frameSize.height();
        format.frameRate = settings.frameRate;
        format.frameCount = frameCount;
        format.codec = settings.codec;
        format.bitCount = MovieBitCount(settings);
        format.quality = settings.quality;
        format.keyFrameInterval = settings.keyFrameInterval;
        format.dataRate = settings.dataRate;
        format.title = "Time Sheet Movie";
        std::unique_ptr<OS::Video::AviWriter> writer;
        try {
            // The first movie loads the movie library; one that is missing
            // or refused is said here, as this movie's failure.
            writer = Video::aviCodecs().makeWriter();
            writer->open(file_->descriptor(), format);
        } catch (const OS::Video::VideoError& e) {
            text = MakeReasonText(IsUncompressedCode(settings.codec) ? IDS_AVI_STREAM_CREATE_FAILED
                                                                     : IDS_AVI_STREAM_COMPRESS_FAILED,
                                  reasonOf(e));
            return;
        }
        // Handed over only after open succeeded, so IsOpen is never true for a stream that failed
        // to start.
        writer_ = std::move(writer);
    });
    // file_ may already exist when the writer fails, so both are released together.
    if (!text.isEmpty())
        Close();
    return text;
}

QString MovieEncoder::WriteBitmap(std::int32_t position, std::int32_t count, const MovieFrame* frame)
{
    if (frame == nullptr)
        return QStringLiteral("wicBitmap is null");
    // The buffer has to hold every row at full stride, the last one included: stride 16 and height
    // 10 need 160 bytes.
    if (frame->width <= 0 || frame->height <= 0 || frame->rows.size() < frame->stride * std::size_t(frame->height))
        return LoadStringToWstr(IDS_MOVIE_BITMAP_SIZE_FAILED);
    if (!writer_)
        return QStringLiteral("psDst_ is null");
    QString text;
    RunInErrorLadder(text, {sourceName, __LINE__, {}, {}}, [&] {
        try {
            writer_->writeFrame(position, count, frame->rows.data(), frame->stride);
        } catch (const OS::Video::VideoError& e) {
            text = MakeReasonText(IDS_ENCODER_OUTPUT_FAILED, reasonOf(e));
        }
    });
    // A failed frame leaves the encoder open; it is up to the caller to stop and not commit.
    return text;
}

QString MovieEncoder::Commit()
{
    if (!writer_)
        return QStringLiteral("psDst_ is null");
    QString text;
    RunInErrorLadder(text, {sourceName, __LINE__, {}, {}}, [&] {
        try {
            // The order matters: finish completes the movie, the writer lets go of the descriptor,
            // and only then does the file replace the target. An exception from finish skips
            // commit, so the target is not replaced by a partial movie.
            writer_->finish();
            writer_.reset();
            file_->commit();
        } catch (const OS::Video::VideoError& e) {
            text = MakeReasonText(IDS_ENCODER_OUTPUT_FAILED, reasonOf(e));
        } catch (const OS::FileError& e) {
            text = MakeReasonText(IDS_AVI_FILE_CREATE_FAILED, reasonOf(e));
        }
    });
    // Closes on success and failure alike, so a second Commit finds no writer and returns an error
    // text.
    Close();
    return text;
}

} // namespace Kestrova
