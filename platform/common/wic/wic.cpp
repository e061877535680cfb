/*
 * Opens image files as frames, copies their pixels into caller buffers and writes bitmaps out,
 * behind WIC's types. readFileInfo fills a Data and moves the opened frame into its source, from
 * which CopyPixels later takes the rows. The GetFileInfoAndMsgBox forms add a memory check and
 * tell the user of a failure in a message box. EncodeBitmapToFile goes the other way and picks the
 * file format from the extension. All three workers turn codec errors into ImageFileError, while
 * wrong arguments to CopyPixels and EncodeBitmapToFile throw std::invalid_argument.
 */
#include "common/wic/wic.h"

#include "common/error/error.h"
#include "common/file/atomic_file.h"
#include "common/os/system.h"
#include "common/product/product.h"
#include "os/image/bitmap_source.h"
#include "os/image/codec_error.h"
#include "os/image/image_writer.h"
#include "os/image/pixel_convert.h"

#include <QFile>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace Kestrova {

namespace {
// Our own identifiers: values matter only inside the process (and in
// stored settings, where the vendor is kept as it came).
constexpr GUID formatGuid(std::uint8_t n)
{
    return {0x6c3e2a10, 0x51b4, 0x4d7e, {0x9a, 0x13, 0x2f, 0x80, 0x55, 0x1c, 0x7b, n}};
}
} // namespace

const GUID GUID_WICPixelFormatDontCare = formatGuid(0);
const GUID GUID_WICPixelFormat8bppGray = formatGuid(1);
const GUID GUID_WICPixelFormat24bppBGR = formatGuid(2);
const GUID GUID_WICPixelFormat32bppBGR = formatGuid(3);
const GUID GUID_WICPixelFormat32bppBGRA = formatGuid(4);
const GUID GUID_WICPixelFormat32bppPBGRA = formatGuid(5);
// Its last byte is the same as DontCare's; the first field, ending in 11 and not 10, keeps the two
// apart.
const GUID GUID_VendorMicrosoft = {0x6c3e2a11, 0x51b4, 0x4d7e, {0x9a, 0x13, 0x2f, 0x80, 0x55, 0x1c, 0x7b, 0x00}};

IWICBitmapSource::IWICBitmapSource(std::unique_ptr<OS::Image::BitmapSource> source) : source_(std::move(source)) {}
// Defined here, where BitmapSource is a complete type that the unique_ptr can delete.
IWICBitmapSource::~IWICBitmapSource() = default;

HRESULT IWICBitmapSource::GetSize(std::uint32_t* width, std::uint32_t* height) const
{
    // Both pointers are tested before either is written, so a failed call changes nothing.
    if (!width || !height)
        return E_POINTER;
    *width = source_->width();
    *height = source_->height();
    return S_OK;
}

namespace WIC {

namespace {

using OS::Image::PixelFormat;

QString fromLocal(const std::string& s) { return QString::fromStdString(s); }

// Keeps only the codec's reason and joins it to the path the caller wants named.
[[noreturn]] void rethrowCodec(const OS::Image::CodecError& e, const QString& path)
{
    throw ImageFileError(path, QString::fromStdString(e.reason()));
}

// Gives nothing for DontCare too, so a caller that accepts it must test for it first.
std::optional<PixelFormat> toPixelFormat(const GUID& g)
{
    if (g == GUID_WICPixelFormat8bppGray)
        return PixelFormat::Gray8;
    if (g == GUID_WICPixelFormat24bppBGR)
        return PixelFormat::BGR24;
    if (g == GUID_WICPixelFormat32bppBGR)
        return PixelFormat::BGR32;
    if (g == GUID_WICPixelFormat32bppBGRA)
        return PixelFormat::BGRA32;
    if (g == GUID_WICPixelFormat32bppPBGRA)
        return PixelFormat::PBGRA32;
    return std::nullopt;
}

// The caller-visible format a decoded layout is copied in when no format is given.
PixelFormat ownLayout(PixelFormat decoded)
{
    // GrayAlpha8 has no identifier of its own; BGRA32 is also what toGuid reports for it, so a
    // copy with DontCare matches Data::pixelFormat.
    switch (decoded) {
    case PixelFormat::GrayAlpha8: return PixelFormat::BGRA32;
    default: return decoded;
    }
}

GUID toGuid(PixelFormat f)
{
    switch (f) {
    case PixelFormat::Gray8: return GUID_WICPixelFormat8bppGray;
    case PixelFormat::BGR24: return GUID_WICPixelFormat24bppBGR;
    case PixelFormat::BGR32: return GUID_WICPixelFormat32bppBGR;
    case PixelFormat::GrayAlpha8:
    case PixelFormat::BGRA32: return GUID_WICPixelFormat32bppBGRA;
    case PixelFormat::PBGRA32: return GUID_WICPixelFormat32bppPBGRA;
    }
    // Reached only by a value outside the enumerators above.
    return GUID_WICPixelFormatDontCare;
}

// MemAvailable of /proc/meminfo in bytes, when the kernel tells it.
std::optional<std::uint64_t> availableMemory()
{
    std::uint64_t total = 0, free = 0;
    if (!OS::chkFreeMemory(total, free))
        return std::nullopt;
    return free;
}

OS::Image::DecodeLimits decodeLimits()
{
    OS::Image::DecodeLimits limits;
    limits.maxSide = std::uint32_t(key_Celvane_MaxBitmapPixel);
    // When free memory is unknown, maxBytes keeps the default of DecodeLimits.
    if (const auto free = availableMemory())
        limits.maxBytes = *free;
    return limits;
}

// Rows of a frame being decoded, converted into the caller's rectangle as
// they arrive. Rows of the file's own layout that fill whole rows of the
// buffer are decoded in place.
class CopySink final : public OS::Image::RowSink {
public:
    // Decoding in place needs equal layouts and a rectangle as wide as the frame, since the
    // decoder writes whole rows. BGR32 goes through convertRow even when the layouts agree. The
    // scratch row is needed in direct mode as well, for rows above or below the rectangle.
    CopySink(const OS::Image::BitmapSource& frame, PixelFormat to, const WICRect& rect, std::uint8_t* buffer,
             std::int32_t stride)
        : from_(frame.format()), to_(to), rect_(rect), buffer_(buffer), stride_(stride),
          direct_(from_ == to_ && to_ != PixelFormat::BGR32 && rect.X == 0 &&
                  std::uint32_t(rect.Width) == frame.width()),
          scratch_(frame.rowBytes())
    {
    }
    // Tells the decoder where to put row y: in the caller's buffer when direct, else in the
    // scratch row, which the next row overwrites.
    std::uint8_t* rowBuffer(std::uint32_t y) noexcept override
    {
        return direct_ && inside(y) ? target(y) : scratch_.data();
    }
    void rowDone(std::uint32_t y) noexcept override
    {
        // Converts only the rectangle's part of the row: with X = 5 and a BGR24 frame it starts 15
        // bytes in. Direct rows are already in place, and rows outside are dropped.
        if (!direct_ && inside(y))
            OS::Image::convertRow(from_, scratch_.data() + std::size_t(rect_.X) * OS::Image::bytesPerPixel(from_), to_,
                                  target(y), std::size_t(rect_.Width));
    }

private:
    bool inside(std::uint32_t y) const
    {
        return y >= std::uint32_t(rect_.Y) && y < std::uint32_t(rect_.Y + rect_.Height);
    }
    std::uint8_t* target(std::uint32_t y) const
    {
        // Valid only for rows that inside accepts. With Y = 10 and a stride of 400, row 12 lands
        // at buffer + 800; a negative stride puts later rows at lower addresses, so buffer is
        // always the rectangle's first row.
        return buffer_ + std::ptrdiff_t(y - std::uint32_t(rect_.Y)) * stride_;
    }

    // Members are initialised in this order, and direct_ reads from_ and to_, so it must stay
    // after them.
    PixelFormat from_, to_;
    WICRect rect_;
    std::uint8_t* buffer_;
    std::int32_t stride_;
    bool direct_;
    std::vector<std::uint8_t> scratch_;
};

// Rounds up: 1 byte gives 1 MiB, 1048577 bytes give 2, and 0 stays 0.
std::uint64_t mibOf(std::uint64_t bytes) { return (bytes + (1u << 20) - 1) >> 20; }

// The memory check of GetFileInfoAndMsgBox; an empty text when the load fits.
// The text gives what the load needs, what is free and the difference, all
// three in whole MiB, so the figures the user reads add up.
QString memoryRefusal(const Data& data, std::uint32_t missing, std::uint64_t reserve)
{
    // Widened before multiplying, so the product is not cut to 32 bits.
    const std::uint64_t pixels = std::uint64_t(data.width) * data.height;
    // For example, 1000 x 1000 pixels at 4 missing bytes, with no decoder bytes or reserve, need
    // 4000000 bytes. With 3000000 free the text says 4 MiB needed, 3 free and 1 missing.
    const std::uint64_t need = pixels * missing + data.decoderBytes + reserve;
    const auto free = availableMemory();
    // Unknown free memory lets the load through.
    if (!free || need <= *free)
        return {};
    const std::uint64_t needMiB = mibOf(need), freeMiB = std::min(mibOf(*free), needMiB);
    return QStringLiteral("not enough memory to open the image (%1 x %2): it needs %3 MiB, %4 MiB are free, %5 MiB "
                          "are missing")
        .arg(data.width)
        .arg(data.height)
        .arg(needMiB)
        .arg(freeMiB)
        .arg(needMiB - freeMiB);
}

// The file information of path, read as named without within, else relative
// to the folder held.
void readFileInfo(Data& data, const fos::wpath_class& path, const File::Bound* within, std::uint32_t frameIndex)
{
    // Drops what an earlier call left, so even an empty path ends with released data.
    data.Release();
    const QString name = path.toQString();
    if (path.empty())
        throw ImageFileError(name, QStringLiteral("no file name"));
    try {
        auto stream =
            within ? OS::Image::openFileStream(path.native(), *within) : OS::Image::openFileStream(path.native());
        auto frame = OS::Image::openBitmapSource(std::move(stream), frameIndex, decodeLimits());
        // All fields are read before the last step moves the frame into data.source; after that
        // the local pointer is empty.
        data.width = frame->width();
        data.height = frame->height();
        data.frameIndex = frame->frameIndex();
        data.frameCount = frame->frameCount();
        data.hasAlpha = frame->hasAlpha();
        data.isPng = frame->container() == OS::Image::Container::Png;
        data.pixelFormat = toGuid(frame->format());
        data.bitsPerSample = frame->bitsPerSample();
        data.decoderBytes = frame->decoderBytes();
        data.source = std::make_shared<IWICBitmapSource>(std::move(frame));
    } catch (const OS::Image::CodecError& e) {
        // Some fields may already be set, so the data is released before the error leaves; the
        // other handlers do the same.
        data.Release();
        rethrowCodec(e, name);
    } catch (const OS::FileError& e) {
        // The folder held was moved or replaced: said in the user's words.
        data.Release();
        throw ImageFileError(name, File::errorReason(e.error()));
    } catch (const std::bad_alloc&) {
        data.Release();
        throw;
    }
}

} // namespace

// The vendor and the factory are accepted but play no part.
void GetFileInfo(Data& data, const fos::wpath_class& path, std::uint32_t frameIndex, const GUID*, IWICImagingFactory*)
{
    readFileInfo(data, path, nullptr, frameIndex);
}

void GetFileInfo(Data& data, const fos::wpath_class& path, const File::Bound& within, std::uint32_t frameIndex,
                 const GUID*, IWICImagingFactory*)
{
    readFileInfo(data, path, &within, frameIndex);
}

bool GetFileInfo(Data& data, const fos::wpath_class& path, QString& errorText, const GUID* vendor,
                 IWICImagingFactory* factory)
{
    try {
        GetFileInfo(data, path, 0, vendor, factory);
        return true;
    } catch (const ImageFileError& e) {
        // Appends one line to errorText and keeps what it held, so a caller can gather the errors
        // of several files. This form reads frame 0.
        errorText += QString::fromStdString(e.what()) + QLatin1Char('\n');
    } catch (const std::bad_alloc&) {
        errorText += path.toQString() + QStringLiteral(": out of memory\n");
    }
    data.Release();
    return false;
}

namespace {

bool fileInfoAndMsgBox(Data& data, const fos::wpath_class& path, const File::Bound* within,
                       std::uint32_t missingBytesPerPixel, std::uint64_t memoryReserve, std::uint32_t frameIndex)
{
    QString message;
    try {
        // The memory check comes after opening because it needs the size and decoderBytes that
        // readFileInfo fills in.
        readFileInfo(data, path, within, frameIndex);
        const QString refusal = memoryRefusal(data, missingBytesPerPixel, memoryReserve);
        if (refusal.isEmpty())
            return true;
        message = path.toQString() + QLatin1Char('\n') + refusal;
    } catch (const ImageFileError& e) {
        message = e.path() + QLatin1Char('\n') + e.reason();
    } catch (const std::bad_alloc&) {
        message = path.toQString() + QStringLiteral("\nout of memory");
    }
    // A refused image is released as well, and before the box opens, so the frame is not held
    // while the user reads.
    data.Release();
    ErrMessageBox(message);
    return false;
}

} // namespace

bool GetFileInfoAndMsgBox(Data& data, const fos::wpath_class& path, std::uint32_t missingBytesPerPixel,
                          std::uint32_t /*estimateBytesPerPixel*/, std::uint64_t memoryReserve,
                          std::uint32_t frameIndex, const GUID*, IWICImagingFactory*)
{
    return fileInfoAndMsgBox(data, path, nullptr, missingBytesPerPixel, memoryReserve, frameIndex);
}

bool GetFileInfoAndMsgBox(Data& data, const fos::wpath_class& path, const File::Bound& within,
                          std::uint32_t missingBytesPerPixel, std::uint32_t /*estimateBytesPerPixel*/,
                          std::uint64_t memoryReserve, std::uint32_t frameIndex, const GUID*, IWICImagingFactory*)
{
    return fileInfoAndMsgBox(data, path, &within, missingBytesPerPixel, memoryReserve, frameIndex);
}

bool GetFileInfoAndMsgBox(const std::set<fos::wpath_class>& paths, std::set<fos::wpath_class>& failures,
                          std::uint32_t missingBytesPerPixel, std::uint32_t /*estimateBytesPerPixel*/,
                          std::uint64_t memoryReserve, std::uint32_t frameIndex, const GUID* vendor,
                          IWICImagingFactory* factory)
{
    QString message;
    // Each path is judged alone: its Data goes at the end of the round, so the needs of several
    // files are not added up. One bad file does not stop the rest, and all reasons end up in a
    // single box.
    for (const fos::wpath_class& path : paths) {
        Data data;
        QString reason;
        try {
            GetFileInfo(data, path, frameIndex, vendor, factory);
            reason = memoryRefusal(data, missingBytesPerPixel, memoryReserve);
        } catch (const ImageFileError& e) {
            reason = e.reason();
        } catch (const std::bad_alloc&) {
            reason = QStringLiteral("out of memory");
        }
        if (!reason.isEmpty()) {
            // Adds to the caller's set without clearing it first.
            failures.insert(path);
            message += path.toQString() + QLatin1Char('\n') + reason + QLatin1Char('\n');
        }
    }
    if (message.isEmpty())
        return true;
    ErrMessageBox(message.trimmed());
    return false;
}

// Answers from the opened frame and copies no pixels; a null source throws.
bool HasAlpha(IWICBitmapSource* source, IWICImagingFactory*)
{
    if (!source)
        throw std::invalid_argument("WIC::HasAlpha: !source");
    return source->frame().hasAlpha();
}

void CopyPixels(IWICBitmapSource* source, const GUID& pixelFormat, const WICRect& rect, std::int32_t stride,
                std::uint64_t size, std::uint8_t* buffer, IWICImagingFactory*)
{
    if (!source)
        throw std::invalid_argument("WIC::CopyPixels: !source");
    OS::Image::BitmapSource& frame = source->frame();
    PixelFormat to;
    // DontCare means the frame's own layout, except that GrayAlpha8 is widened to BGRA32.
    if (pixelFormat == GUID_WICPixelFormatDontCare)
        to = ownLayout(frame.format());
    else if (const auto f = toPixelFormat(pixelFormat))
        to = *f;
    else
        throw std::invalid_argument("WIC::CopyPixels: unsupported pixel format");
    // The signs are tested first, as a negative value would turn huge when cast; the 64-bit sums
    // cannot wrap.
    if (rect.X < 0 || rect.Y < 0 || rect.Width < 0 || rect.Height < 0 ||
        std::uint64_t(rect.X) + std::uint64_t(rect.Width) > frame.width() ||
        std::uint64_t(rect.Y) + std::uint64_t(rect.Height) > frame.height())
        throw std::invalid_argument("WIC::CopyPixels: rectangle outside the image");
    // An empty rectangle copies nothing and returns before the buffer is looked at, so the buffer
    // may be null here.
    if (rect.Width == 0 || rect.Height == 0)
        return;
    const std::uint64_t line = std::uint64_t(rect.Width) * OS::Image::bytesPerPixel(to);
    // The stride's size without its sign, widened before negating because the lowest 32-bit value
    // has no positive counterpart.
    const std::uint64_t step = stride < 0 ? std::uint64_t(-std::int64_t(stride)) : std::uint64_t(stride);
    if (!buffer)
        throw std::invalid_argument("WIC::CopyPixels: !buffer");
    // A single row never steps to a next one, so its stride does not matter.
    if (step < line && rect.Height > 1)
        throw std::invalid_argument("WIC::CopyPixels: stride smaller than a row");
    // The last row needs only its pixels, not a full stride: 10 x 3 pixels of BGR24 with a stride
    // of 32 need 2 * 32 + 30 = 94 bytes.
    if (std::uint64_t(rect.Height - 1) * step + line > size)
        throw std::invalid_argument("WIC::CopyPixels: buffer too small");

    const std::size_t from = OS::Image::bytesPerPixel(frame.format());
    // Held from the decoded() test to the last row, so threads that copy from the same source take
    // turns.
    std::lock_guard lock(source->mutex());
    try {
        if (!frame.decoded()) {
            // Straight from the file into the buffer: no second frame in memory.
            CopySink sink(frame, to, rect, buffer, stride);
            frame.stream(sink);
            return;
        }
        // A frame that is already decoded is read from memory; the source row is counted from
        // rect.Y and the target row from 0.
        for (std::int32_t y = 0; y < rect.Height; ++y) {
            const std::uint8_t* src = frame.row(std::uint32_t(rect.Y + y)) + std::size_t(rect.X) * from;
            std::uint8_t* dst = buffer + std::ptrdiff_t(y) * stride;
            OS::Image::convertRow(frame.format(), src, to, dst, std::size_t(rect.Width));
        }
    } catch (const OS::Image::CodecError& e) {
        // No path is passed to this function, so the message uses the name the codec error
        // carries.
        rethrowCodec(e, fromLocal(e.name()));
    }
}

void GetImageSize(const fos::wpath_class& path, std::uint32_t& width, std::uint32_t& height)
{
    // The local Data lets go of its source on return; a file that cannot be read throws, and width
    // and height stay untouched.
    Data data;
    GetFileInfo(data, path);
    width = data.width;
    height = data.height;
}

bool ReadComment(const Data& data, QString& comment)
{
    // Cleared first, so false always comes with an empty comment, whether the source or the
    // comment is missing.
    comment.clear();
    if (!data.source)
        return false;
    comment = QString::fromStdU16String(data.source->frame().comment());
    return !comment.isEmpty();
}

void EncodeBitmapToFile(const fos::wpath_class& path, std::uint32_t width, std::uint32_t height,
                        const std::vector<BitmapData>& pages, const GUID& sourceFormat, const GUID& outputFormat,
                        const EncodeBitmapOption* option, bool, const File::Bound& within)
{
    const QString name = path.toQString();
    if (path.empty())
        throw std::invalid_argument("WIC::EncodeBitmapToFile: path.empty");
    if (pages.empty())
        throw std::invalid_argument("WIC::EncodeBitmapToFile: pages.empty");
    // The source format must be a real one, as it describes the bytes in the pages; DontCare is
    // refused here but for the output means the same format as the source.
    const auto from = toPixelFormat(sourceFormat);
    if (!from)
        throw std::invalid_argument("WIC::EncodeBitmapToFile: unsupported source pixel format");
    OS::Image::EncodeSettings settings;
    if (outputFormat == GUID_WICPixelFormatDontCare)
        settings.output = *from;
    else if (const auto to = toPixelFormat(outputFormat))
        settings.output = *to;
    else
        throw std::invalid_argument("WIC::EncodeBitmapToFile: unsupported output pixel format");
    if (width == 0 || height == 0)
        throw ImageFileError(name, QStringLiteral("zero width or height"));
    // The same limit that decodeLimits sets for reading, so a larger side is refused before any
    // file is made.
    if (width > std::uint32_t(key_Celvane_MaxBitmapPixel) || height > std::uint32_t(key_Celvane_MaxBitmapPixel))
        throw ImageFileError(name, QStringLiteral("image too large"));

    // Lowered before comparing, so .TIFF and .tiff choose the same format; an unknown extension
    // throws before the file is touched.
    const QString ext = path.extension().str().toLower();
    OS::Image::FileFormat format;
    if (ext == u".png")
        format = OS::Image::FileFormat::Png;
    else if (ext == u".tif" || ext == u".tiff")
        format = OS::Image::FileFormat::Tiff;
    else if (ext == u".bmp" || ext == u".dib")
        format = OS::Image::FileFormat::Bmp;
    else if (ext == u".tga")
        format = OS::Image::FileFormat::Tga;
    else if (ext == u".psd")
        format = OS::Image::FileFormat::Psd;
    else
        throw ImageFileError(name, QStringLiteral("unsupported file extension"));

    if (option) {
        // Only 1 to 9 is taken as a deflate level; another value leaves the default of
        // EncodeSettings, and so does a pngFilter outside 1 to 5.
        if (option->encodeType >= 1 && option->encodeType <= 9)
            settings.deflateLevel = option->encodeType;
        settings.tiffCompression = OS::Image::TiffCompression(option->compressionType);
        if (option->pngFilter >= 1 && option->pngFilter <= 5)
            settings.pngFilter = OS::Image::PngFilter(option->pngFilter);
    }
    std::vector<OS::Image::EncodePage> encodePages;
    encodePages.reserve(pages.size());
    // Page order is kept, and all pages share one width, height and source format; only rows,
    // stride, size and name are their own.
    for (const BitmapData& p : pages) {
        OS::Image::EncodePage e;
        e.rows = p.buffer;
        e.stride = p.stride;
        e.byteSize = p.size;
        e.format = *from;
        e.name = p.name.toStdU16String();
        encodePages.push_back(std::move(e));
    }
    try {
        // The caller's folder bounds the write.
        File::AtomicFile file(path.path(), within);
        // Writes through the descriptor of the atomic file, which therefore has to outlive the
        // sink.
        OS::Image::ByteSink sink(file.descriptor(), path.native());
        OS::Image::encodeImage(format, sink, width, height, encodePages, settings);
        // Reached only when every page was encoded; an exception on the way skips the commit.
        file.commit();
    } catch (const OS::Image::CodecError& e) {
        rethrowCodec(e, name);
    }
}

} // namespace WIC
} // namespace Kestrova
