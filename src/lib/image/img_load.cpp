// The image wrapper's loads: a file (through its bitmap source), a bitmap
// source, and a packed 32-bit DIB. The 32-bit load decides how
// transparency comes in by the view mode: mode 0 reads a gray drawing as
// alpha, other modes keep premultiplied alpha and may exchange opaque white
// with transparent 0 (always in mode 1; on request when white covers more
// than a tenth of an image without alpha). Pixels are in before the option
// and transparentColor are written; a failed copy leaves no image.
#include "lib/image/img_base.h"

#include "common/error/error_msg_dlg.h"
#include "common/strings/text.h"
#include "lib/image/image_error.h"
#include "lib/image/packed_dib.h"
#include "lib/simd/image/base/raster_operation/colors/swap_colors.h"
#include "lib/simd/image/base/raster_operation/count/count_value.h"
#include "lib/simd/image/base/raster_operation/load_store/load_store.h"
#include "resource_ids.h"

#include <stdexcept>

namespace Kestrova {

namespace {

constexpr const char* frameName = "ImgBase";
constexpr unsigned textNoPath = IDS_IMAGE_PATH_NOT_SET;
constexpr unsigned textMissing = 4597;
constexpr unsigned textNotRegular = 4598;

// A null pointer and the WIC value for "don't care" are treated alike: in both cases copyPixelsIn
// uses its own default format.
bool isGiven(const GUID* format) { return format && !(*format == GUID_WICPixelFormatDontCare); }

// The whole source into image's buffer in format.
template <class Source>
void copyWhole(IWICBitmapSource* source, const GUID& format, Source& image, IWICImagingFactory* factory)
{
    // The rectangle is taken from the target image, not from the source, so the image must already
    // have been created in the size of the source. Stride and byte size describe the target buffer
    // too, and format has to fit them.
    const WICRect rect{0, 0, image.width(), image.height()};
    WIC::CopyPixels(source, format, rect, image.strideBytes(), std::uint64_t(image.byteSize()), image.start(), factory);
}

} // namespace

#define IMG_BASE_TEMPLATE template <class Image, class Pixel, class MaskImage, class MaskPixel>
#define IMG_BASE ImgBase<Image, Pixel, MaskImage, MaskPixel>

// The null bound makes loadFrom use the plain stat and the unbounded file reader.
IMG_BASE_TEMPLATE
void IMG_BASE::Load(const fos::wpath_class& loadPath, ImgOption* option, const GUID* pixelFormat)
{
    loadFrom(loadPath, nullptr, option, pixelFormat);
}

// Only the address of within is handed on, which is enough because loadFrom uses it before
// returning.
IMG_BASE_TEMPLATE
void IMG_BASE::Load(const fos::wpath_class& loadPath, const File::Bound& within, ImgOption* option,
                    const GUID* pixelFormat)
{
    loadFrom(loadPath, &within, option, pixelFormat);
}

// Each failed check first appends a text for the user to theErrDlg and then throws. The image is
// first touched in LoadBitmapSource, so an empty path, a missing file or an unreadable one leaves
// the present image as it was.
IMG_BASE_TEMPLATE
void IMG_BASE::loadFrom(const fos::wpath_class& loadPath, const File::Bound* within, ImgOption* option,
                        const GUID* pixelFormat)
{
    ImageError::inErrorFrame(frameName, [&] {
        if (loadPath.empty()) {
            theErrDlg.Append(ImageError::imageFailureId, to_wstring(textNoPath));
            throw std::invalid_argument("path.empty");
        }
        struct stat st {};
        // Plain stat follows symbolic links, so a link to a regular file passes the next check as
        // well. With a bound, the lookup and the later read both get the same bound.
        const bool found = within ? OS::statWithin(loadPath.native(), *within, st) : ::stat(loadPath.c_str(), &st) == 0;
        if (!found) {
            theErrDlg.Append(ImageError::imageFailureId, QString(loadPath.string()) + "\n" + to_wstring(textMissing));
            throw std::invalid_argument("!exists(path)");
        }
        // Directories, pipes and devices exist too, so finding the path is not enough; they are
        // turned away before the reader opens them.
        if (!S_ISREG(st.st_mode)) {
            theErrDlg.Append(ImageError::imageFailureId,
                             QString(loadPath.string()) + "\n" + to_wstring(textNotRegular));
            throw std::invalid_argument("!is_regular(path)");
        }
        // The bitmap source belongs to data, and only a raw pointer is passed on below. So data
        // must live until LoadBitmapSource returns.
        WIC::Data data;
        const std::uint32_t frame = option ? option->frameIndex : 0;
        const GUID* vendor = option ? option->vendor : nullptr;
        IWICImagingFactory* factory = option ? option->factory : nullptr;
        if (within)
            WIC::GetFileInfo(data, loadPath, *within, frame, vendor, factory);
        else
            WIC::GetFileInfo(data, loadPath, frame, vendor, factory);
        LoadBitmapSource(data.source.get(), option, pixelFormat);
    });
}

// Size and alpha are read before Create, so a null source or a failing GetSize throws while the
// old image is still untouched.
IMG_BASE_TEMPLATE
void IMG_BASE::LoadBitmapSource(IWICBitmapSource* source, ImgOption* option, const GUID* pixelFormat)
{
    ImageError::inErrorFrame(frameName, [&] {
        if (!source)
            throw std::invalid_argument("!pBitmapSource");
        std::uint32_t width = 0, height = 0;
        const HRESULT size = source->GetSize(&width, &height);
        // The cast fixes the thrown type as long, so a handler must catch long to receive the
        // HRESULT.
        if (FAILED(size))
            throw long(size);
        const bool hasAlpha = WIC::HasAlpha(source, option ? option->factory : nullptr);
        // Without an option from the caller a local one is used, so the steps below need no null
        // tests; what they write to it is lost on return. A caller who passes an option can read
        // the white decision back from it.
        ImgOption own;
        ImgOption& used = option ? *option : own;
        Create(width, height, &used);
        try {
            copyPixelsIn(source, used, pixelFormat, hasAlpha);
        } catch (...) {
            // Undefined pixels never stay behind.
            image.release();
            throw;
        }
    });
}

IMG_BASE_TEMPLATE
void IMG_BASE::copyPixelsIn(IWICBitmapSource* source, ImgOption& option, const GUID* pixelFormat, bool hasAlpha)
{
    // The test is made at compile time, since the 32-bit branch uses calls that do not fit an
    // 8-bit image. An 8-bit load takes the caller's format, or gray if none is given, and ignores
    // viewMode and hasAlpha.
    if constexpr (!is32) {
        copyWhole(source, isGiven(pixelFormat) ? *pixelFormat : GUID_WICPixelFormat8bppGray, image.source(),
                  option.factory);
    } else {
        auto& pixels = image.source();
        const SIMD::Raster::RectList whole(imageRect());
        // This mode comes before the format test, so a pixelFormat given by the caller has no
        // effect in it. The gray copy needs a buffer of its own because its pixels are one byte
        // wide and the target's are four.
        if (option.viewMode == 0) {
            SIMD::Raster::Image8 gray(pixels.parallelFlag());
            gray.create(pixels.size());
            copyWhole(source, GUID_WICPixelFormat8bppGray, gray.source(), option.factory);
            if (!SIMD::Raster::load32_A000(pixels, imageRect(), gray.source().rawBuffer(), SIMD::Point(0, 0), nullptr))
                throw std::runtime_error("!d_.load32_A000");
            image.changed() = true;
            image.premultiplied() = true;
            return;
        }
        // A format named by the caller is copied as it comes: no white exchange, and neither the
        // option nor transparentColor is written.
        if (isGiven(pixelFormat)) {
            copyWhole(source, *pixelFormat, pixels, option.factory);
            return;
        }
        copyWhole(source, GUID_WICPixelFormat32bppPBGRA, pixels, option.factory);
        image.premultiplied() = true;
        bool whiteToTransparent = false;
        if (option.viewMode == 1)
            whiteToTransparent = true;
        else if (!hasAlpha && option.whiteToTransparent) {
            // Widening both factors first keeps the product from overflowing 32 bits. For 200 by
            // 100 pixels the limit is 2000, so 2001 white pixels trigger the exchange and 2000 do
            // not. Below ten pixels the division gives 0, and a single white pixel is enough.
            const std::uint64_t area = std::uint64_t(pixels.width()) * std::uint64_t(pixels.height());
            whiteToTransparent = SIMD::Raster::countValue(pixels, 0xFFFFFFFFu, whole) > area / 10;
        }
        // The exchange goes both ways: pixels that were transparent 0 become opaque white. Both
        // values are valid in premultiplied form, so the flag set above still holds.
        if (whiteToTransparent && SIMD::Raster::swapColors(pixels, 0xFFFFFFFFu, 0u, whole))
            image.changed() = true;
        // The caller's request is overwritten with what was really done.
        option.whiteToTransparent = whiteToTransparent;
        // GetColorAt reports this colour for transparent pixels: white after an exchange,
        // otherwise black, since it drops the top byte.
        transparentColor = PaletteColor(whiteToTransparent ? 0x00FFFFFFu : 0xFF000000u);
    }
}

IMG_BASE_TEMPLATE
void IMG_BASE::LoadDIB(HGLOBAL* hDIB) requires is32
{
    ImageError::inErrorFrame(frameName, [&] {
        if (!hDIB || !*hDIB)
            throw std::invalid_argument("!hDIB");
        // The old bitmap goes before the DIB is checked, so a DIB that fails a check below leaves
        // the wrapper without an image.
        if (HasBitmap())
            Destroy(true);
        TolmiDIB dib;
        dib.Lock(*hDIB);
        if (!dib.IsValid())
            throw std::runtime_error("!dib.IsValid");
        if (dib.GetBitmapBit() != 32)
            throw std::invalid_argument("dib.GetBitmapBit() != 32");
        // The row description comes from dib, which therefore has to stay in scope until the
        // pixels are loaded.
        const SIMD::Raster::RawBuffer rows = dib.GetRawBuffer();
        image.create(SIMD::Size(rows.width, rows.height));
        try {
            const std::uint32_t unused = 0;
            if (SIMD::Raster::load32_ARGB(image.source(), imageRect(), rows, SIMD::Point(0, 0), &unused)) {
                // Colours of a DIB are taken as not multiplied by alpha, unlike those of the
                // default file load.
                image.premultiplied() = false;
                image.changed() = true;
            }
        } catch (...) {
            // The image was created before the copy, so a throw here would otherwise leave a
            // bitmap with undefined pixels.
            image.release();
            throw;
        }
    });
}

#define IMG_BASE32 ImgBase<SIMD::Raster::ImageARGB32, std::uint32_t, SIMD::Raster::ImageARGB32, std::uint32_t>
#define IMG_BASE8 ImgBase<SIMD::Raster::Image8, std::uint8_t, SIMD::Raster::Image8, std::uint8_t>

// Load and LoadBitmapSource exist for both pixel sizes, LoadDIB only for 32 bits because of its
// requires clause.
template void IMG_BASE8::Load(const fos::wpath_class&, ImgOption*, const GUID*);
template void IMG_BASE8::LoadBitmapSource(IWICBitmapSource*, ImgOption*, const GUID*);
template void IMG_BASE32::Load(const fos::wpath_class&, ImgOption*, const GUID*);
template void IMG_BASE8::Load(const fos::wpath_class&, const File::Bound&, ImgOption*, const GUID*);
template void IMG_BASE32::Load(const fos::wpath_class&, const File::Bound&, ImgOption*, const GUID*);
template void IMG_BASE8::loadFrom(const fos::wpath_class&, const File::Bound*, ImgOption*, const GUID*);
template void IMG_BASE32::loadFrom(const fos::wpath_class&, const File::Bound*, ImgOption*, const GUID*);
template void IMG_BASE32::LoadBitmapSource(IWICBitmapSource*, ImgOption*, const GUID*);
template void IMG_BASE32::LoadDIB(HGLOBAL*);
template void IMG_BASE8::copyPixelsIn(IWICBitmapSource*, ImgOption&, const GUID*, bool);
template void IMG_BASE32::copyPixelsIn(IWICBitmapSource*, ImgOption&, const GUID*, bool);

} // namespace Kestrova
