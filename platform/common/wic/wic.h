// The imaging helpers of common: file information, pixel copies with
// conversion, comments, sizes and multi-page encoding, over the codec layer
// of os/image (PNG, TIFF, JPEG and BMP in; PNG, TIFF, BMP, TGA and PSD out).
//
// Pixel formats name the byte layouts of os/image (B, G, R, A in memory):
// 8bppGray, 24bppBGR, 32bppBGR (fourth byte carries nothing; written 255),
// 32bppBGRA (straight alpha) and 32bppPBGRA (premultiplied, the raster
// library's rule). Conversions between them are those of
// os/image/pixel_convert.h. Decoder vendor and imaging factory are kept as
// opaque values for stored settings; on this platform they select nothing.
#pragma once

#include "common/file/file.h"
#include "common/fos/wpath.h"
#include "os/types/hresult.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace Kestrova {

namespace OS::Image {
class BitmapSource;
}

struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
    friend bool operator==(const GUID&, const GUID&) = default;
};

// Pixel formats; DontCare means "no format given".
extern const GUID GUID_WICPixelFormatDontCare;
extern const GUID GUID_WICPixelFormat8bppGray;
extern const GUID GUID_WICPixelFormat24bppBGR;
extern const GUID GUID_WICPixelFormat32bppBGR;
extern const GUID GUID_WICPixelFormat32bppBGRA;
extern const GUID GUID_WICPixelFormat32bppPBGRA;
// The codec vendor that stored settings name by default.
extern const GUID GUID_VendorMicrosoft;

// A rectangle of a source: left, top, width, height.
struct WICRect {
    std::int32_t X = 0, Y = 0, Width = 0, Height = 0;
};

// Kept for the callers' signatures; nothing on this platform needs one.
class IWICImagingFactory;

// One decoded frame of an image file. Shared by the file-information
// records that hold it; rows are decoded on the first copy.
class IWICBitmapSource {
public:
    explicit IWICBitmapSource(std::unique_ptr<OS::Image::BitmapSource> source);
    ~IWICBitmapSource();
    IWICBitmapSource(const IWICBitmapSource&) = delete;
    IWICBitmapSource& operator=(const IWICBitmapSource&) = delete;

    // The frame's size; E_POINTER for a null argument.
    HRESULT GetSize(std::uint32_t* width, std::uint32_t* height) const;

    OS::Image::BitmapSource& frame() { return *source_; }
    const OS::Image::BitmapSource& frame() const { return *source_; }
    std::mutex& mutex() { return mutex_; }

private:
    std::unique_ptr<OS::Image::BitmapSource> source_;
    std::mutex mutex_;
};

namespace WIC {

// File information of one frame of an image file.
struct Data {
    std::shared_ptr<IWICBitmapSource> source; // the decoder's bitmap source
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t frameIndex = 0;
    std::uint32_t frameCount = 0;
    bool hasAlpha = false; // the frame carries an alpha channel (or a transparent colour)
    // The file is a PNG, the container of line and paint images: such a
    // file can be moved under a ".png" name unchanged, any other file is
    // decoded and encoded again.
    bool isPng = false;
    GUID pixelFormat = GUID_WICPixelFormatDontCare; // the layout the frame decodes to
    std::uint32_t bitsPerSample = 0;                // the file's own sample depth
    // What the decoder allocates of its own beside the caller's pixels
    // (counted by the memory check of GetFileInfoAndMsgBox).
    std::uint64_t decoderBytes = 0;

    // Releases the bitmap source and clears the record.
    void Release() { *this = Data(); }
};

// One page to encode: rows of the source pixel format, first row at
// buffer, stride bytes apart, size bytes readable; name is the page name.
struct BitmapData {
    std::uint32_t stride = 0;
    std::uint32_t size = 0;
    const std::uint8_t* buffer = nullptr;
    QString name;
};

// Encode type: the deflate effort of PNG and deflate-compressed TIFF,
// 1 (fastest) to 9 (smallest); 0 and other values take zlib's default.
enum class EncodeType : std::int32_t { Default = 0, DeflateFastest = 1, DeflateSmallest = 9 };
// Compression type of TIFF files (PNG, BMP, TGA and PSD ignore it):
// 0 LZW with horizontal differencing, 1 none, 4 LZW, 5 PackBits, 6 deflate
// with horizontal differencing, 7 LZW with horizontal differencing; other
// values are refused ("unsupported compression type").
enum class CompressionType : std::int32_t {
    Default = 0,
    None = 1,
    LZW = 4,
    PackBits = 5,
    Deflate = 6,
    LZWPredictor = 7
};

// PNG row filter (other formats ignore it): 0 the encoder's choice per
// row, 1 none, 2 sub, 3 up, 4 average, 5 Paeth for every row; other values
// take 0.
enum class PngFilter : std::int32_t { PerRow = 0, None = 1, Sub = 2, Up = 3, Average = 4, Paeth = 5 };

struct EncodeBitmapOption {
    bool flag = false; // kept for stored settings; selects nothing
    std::int32_t encodeType = 0;
    std::int32_t compressionType = 0;
    const GUID* vendor = nullptr;
    IWICImagingFactory* factory = nullptr;
    std::int32_t pngFilter = 0;
};

// Reads the file information of frame frameIndex of path: the header only,
// pixels are decoded on the first copy. The file's type is told by its
// first bytes. Throws ImageFileError ("not an image file of a known
// format", "truncated", "image too large", "no such frame", "cannot open ...").
void GetFileInfo(Data& data, const fos::wpath_class& path, std::uint32_t frameIndex = 0, const GUID* vendor = nullptr,
                 IWICImagingFactory* factory = nullptr);
// The same for a file below a held folder, read relative to that folder
// (OS::ReadFile with within); usersOwnFile reads path as named. A folder
// whose name no longer leads to the folder held throws ImageFileError with
// File::errorReason(ESTALE).
void GetFileInfo(Data& data, const fos::wpath_class& path, const File::Bound& within, std::uint32_t frameIndex = 0,
                 const GUID* vendor = nullptr, IWICImagingFactory* factory = nullptr);
// The same for frame 0 without throwing: on failure appends the message
// and a line feed to errorText, clears data and answers false.
bool GetFileInfo(Data& data, const fos::wpath_class& path, QString& errorText, const GUID* vendor = nullptr,
                 IWICImagingFactory* factory = nullptr);

// File information for a load that must fit in memory: reads as
// GetFileInfo; then refuses when width x height x missingBytesPerPixel plus
// memoryReserve exceed the memory available. A refusal (or a file that
// cannot be read) is told to the user in an error box, data is cleared and
// the answer is false. The box names what the load needs, what is free and
// what is missing; estimateBytesPerPixel (what the image costs once shown)
// takes no part in the check.
bool GetFileInfoAndMsgBox(Data& data, const fos::wpath_class& path, std::uint32_t missingBytesPerPixel,
                          std::uint32_t estimateBytesPerPixel, std::uint64_t memoryReserve, std::uint32_t frameIndex,
                          const GUID* vendor, IWICImagingFactory* factory);
bool GetFileInfoAndMsgBox(Data& data, const fos::wpath_class& path, const File::Bound& within,
                          std::uint32_t missingBytesPerPixel, std::uint32_t estimateBytesPerPixel,
                          std::uint64_t memoryReserve, std::uint32_t frameIndex, const GUID* vendor,
                          IWICImagingFactory* factory);
// The same check for each file of paths (frame 0); the files that fail go
// into failures, and one error box lists them all. False when any failed.
bool GetFileInfoAndMsgBox(const std::set<fos::wpath_class>& paths, std::set<fos::wpath_class>& failures,
                          std::uint32_t missingBytesPerPixel, std::uint32_t estimateBytesPerPixel,
                          std::uint64_t memoryReserve, std::uint32_t frameIndex, const GUID* vendor,
                          IWICImagingFactory* factory);

// Whether the source's pixel format carries alpha. Throws
// std::invalid_argument for a null source.
bool HasAlpha(IWICBitmapSource* source, IWICImagingFactory* factory);

// Copies rect of the source, converted to pixelFormat, into buffer: row i
// of rect goes to buffer + i * stride (a negative stride writes rows
// upwards from buffer, for bottom-up DIBs); size is the total byte size
// the rows may span, checked as (height - 1) * |stride| + width * bytes
// per pixel, in 64 bits (a 32768 x 32768 32-bit frame is 4 GiB). DontCare copies in the source's own layout. Throws
// std::invalid_argument for bad arguments and ImageFileError for a file
// that fails to decode.
void CopyPixels(IWICBitmapSource* source, const GUID& pixelFormat, const WICRect& rect, std::int32_t stride,
                std::uint64_t size, std::uint8_t* buffer, IWICImagingFactory* factory);

// The width and height of frame 0 of path, from its header. Throws ImageFileError.
void GetImageSize(const fos::wpath_class& path, std::uint32_t& width, std::uint32_t& height);

// The comment (PNG, JPEG) or page name (TIFF) of the record's frame; false
// when it has none.
bool ReadComment(const Data& data, QString& comment);

// Writes pages to path in the format of its extension (".png", ".tif" or
// ".tiff", ".bmp", ".tga", ".psd", any case) through a temporary file that
// replaces path only when complete. Rows are declared in sourceFormat; the
// file holds outputFormat (DontCare: the source format). PNG, BMP and TGA
// take the first page; TIFF stores every page with its name as the page
// name; PSD stores every page as a named layer (first on top) and the first
// page as the merged image. parallel is accepted for the callers; rows are
// converted on the calling thread. Throws std::invalid_argument for bad
// arguments and ImageFileError (or File::WriteError) for failures.
// within is the folder the caller keeps the file in (a cut folder, or an
// output folder the user chose): the file is written below it alone, never
// through a link (File::AtomicFile). File::Bound::usersOwnFile() is for a
// file that is the user's own, in no cut: it is written through a link as
// usual.
void EncodeBitmapToFile(const fos::wpath_class& path, std::uint32_t width, std::uint32_t height,
                        const std::vector<BitmapData>& pages, const GUID& sourceFormat, const GUID& outputFormat,
                        const EncodeBitmapOption* option, bool parallel, const File::Bound& within);

} // namespace WIC
} // namespace Kestrova
