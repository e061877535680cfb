// Saving wrappers: one file whose pages are the wrappers of one size and
// view mode. The view mode and the requested bits choose the pixel format
// the rows are declared in and the one the file holds; view modes 0 and 1
// of the 32-bit wrapper save converted rows (gray from alpha, transparent 0
// as white), every other page is the image's own buffer. The 8-bit
// wrapper's rows are one byte a pixel in every view mode and are declared
// as 8-bit gray.
#include "lib/image/img_base.h"

#include "lib/image/image_error.h"
#include "lib/simd/image/base/raster_operation/extent/extent_search.h"
#include "lib/simd/image/base/raster_operation/load_store/load_store.h"

#include <climits>
#include <stdexcept>

namespace Kestrova {

namespace {

constexpr const char* frameName = "ImgBase";

// Null and the "don't care" format mean the same: the caller leaves the choice to the save.
bool isGiven(const GUID* format) { return format && !(*format == GUID_WICPixelFormatDontCare); }

// The first entry with an image: its size, view mode and parallel flag.
template <class Wrapper>
Wrapper* firstWithImage(const std::vector<Wrapper*>& bitmaps)
{
    for (Wrapper* bitmap : bitmaps)
        if (bitmap && bitmap->HasBitmap())
            return bitmap;
    return nullptr;
}

template <class Wrapper>
bool isPageOf(const Wrapper* bitmap, const Wrapper& first)
{
    // The view mode must match too, because one source format is declared for the rows of all
    // pages. The first wrapper passes its own test, so it is always a page.
    return bitmap && bitmap->HasBitmap() && bitmap->image.source().width() == first.image.source().width() &&
           bitmap->image.source().height() == first.image.source().height() && bitmap->viewMode == first.viewMode;
}

WIC::BitmapData ownRows(const auto& source, const QString& name)
{
    // Passes a pointer to the wrapper's own pixels, so the wrapper must stay alive and unchanged
    // until the encoder is done.
    return WIC::BitmapData{std::uint32_t(source.strideBytes()), std::uint32_t(source.byteSize()), source.start(), name};
}

void requireSize(std::int32_t width, std::int32_t height, std::int32_t bits)
{
    // Also catches a list without any image: width and height then still hold their initial 0. The
    // code after this call relies on it when it dereferences first.
    if (width == 0 || height == 0 || bits == 0)
        throw std::invalid_argument("width == 0 || height == 0 || bits == 0");
}

} // namespace

const GUID& ChooseSavePixelFormat(SIMD::Raster::ImageARGB32& image, const bool& alphaCheck)
{
    // Without alphaCheck the answer describes the rows as they lie in memory, where premultiplied
    // and straight alpha must be told apart.
    if (!alphaCheck)
        return image.premultiplied() ? GUID_WICPixelFormat32bppPBGRA : GUID_WICPixelFormat32bppBGRA;
    const std::uint32_t opaque = 0xFF000000u;
    const std::int32_t row =
        SIMD::Raster::findTop(image.source(), opaque, opaque, SIMD::Raster::RectList(image.source().rect()));
    // INT_MIN is the search's answer for no row found, and the file then does without an alpha
    // channel. This choice ignores premultiplied: such an image can be declared as PBGRA in memory
    // and still be stored as BGRA.
    return row != INT_MIN ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR;
}

void SaveBitmaps(const fos::wpath_class& savePath, const std::vector<ImgBase32*>& bitmaps, const std::int32_t& bits,
                 const WIC::EncodeBitmapOption* option, const GUID* sourceFormat, const GUID* outputFormat,
                 const File::Bound& within)
{
    ImageError::inErrorFrame(frameName, [&] {
        ImgBase32* first = firstWithImage(bitmaps);
        // Bits 0 means that the view mode picks the depth below; any other value is kept and must
        // be 8, 24 or 32.
        std::int32_t width = 0, height = 0, chosenBits = bits;
        GUID source = GUID_WICPixelFormatDontCare, output = GUID_WICPixelFormatDontCare;
        if (first) {
            width = first->image.source().width();
            height = first->image.source().height();
            // The source format must describe the rows handed over further down: one gray byte for
            // mode 0, four bytes without alpha for mode 1, the image's own pixels otherwise. A
            // sourceFormat from the caller therefore counts only in the other modes. In mode 1
            // with bits 0, 32bppBGR rows go into a 24bppBGR file.
            switch (first->viewMode) {
            case 0:
                source = GUID_WICPixelFormat8bppGray;
                chosenBits = chosenBits ? chosenBits : 8;
                break;
            case 1:
                source = GUID_WICPixelFormat32bppBGR;
                chosenBits = chosenBits ? chosenBits : 24;
                break;
            default:
                source = isGiven(sourceFormat) ? *sourceFormat : ChooseSavePixelFormat(first->image, false);
                chosenBits = chosenBits ? chosenBits : 32;
                break;
            }
            // outputFormat counts only for 32 bits. Without it the first page decides for the
            // whole file, so a request for 32 bits can still end in 24bppBGR.
            if (chosenBits == 8)
                output = GUID_WICPixelFormat8bppGray;
            else if (chosenBits == 24)
                output = GUID_WICPixelFormat24bppBGR;
            else if (chosenBits == 32)
                output = isGiven(outputFormat) ? *outputFormat : ChooseSavePixelFormat(first->image, true);
            else
                throw std::invalid_argument("invalidate output bits");
        }
        requireSize(width, height, chosenBits);

        // Converted rows live until the encoder has read them.
        std::vector<std::vector<std::uint8_t>> converted;
        std::vector<WIC::BitmapData> pages;
        for (ImgBase32* bitmap : bitmaps) {
            if (!isPageOf<ImgBase32>(bitmap, *first))
                continue;
            const auto& pixels = bitmap->image.source();
            // The rectangle's right and bottom edges are inclusive, hence the minus one.
            const SIMD::Rect rect(0, 0, width - 1, height - 1);
            if (first->viewMode == 0 || first->viewMode == 1) {
                const std::int32_t bytesPerPixel = first->viewMode == 0 ? 1 : 4;
                // Converted rows are packed without padding: a width of 101 gives 101 bytes a row
                // in mode 0 and 404 in mode 1.
                const std::int32_t stride = width * bytesPerPixel;
                // Multiplied in 64 bits, so that the product itself cannot overflow a 32-bit
                // integer.
                const std::uint64_t size = std::uint64_t(stride) * std::uint64_t(height);
                // The outer vector may move its elements when it grows, but a moved vector keeps
                // its heap buffer, so the row pointers already stored in pages stay valid. The
                // reference rows itself is used only within this pass.
                std::vector<std::uint8_t>& rows = converted.emplace_back(std::size_t(size));
                const SIMD::Raster::RawBuffer raw(rows.data(), stride, bytesPerPixel, std::uint32_t(size), width,
                                                  height);
                if (first->viewMode == 0) {
                    SIMD::Raster::store8_A000(raw, rect, pixels, SIMD::Point(0, 0), nullptr);
                } else {
                    const std::uint32_t white = 0x00FFFFFFu;
                    SIMD::Raster::store32_0RGB(raw, rect, pixels, SIMD::Point(0, 0), &white, nullptr);
                }
                pages.push_back(WIC::BitmapData{std::uint32_t(stride), std::uint32_t(size), rows.data(), bitmap->path});
            } else {
                pages.push_back(ownRows(pixels, bitmap->path));
            }
        }
        if (pages.empty())
            throw std::runtime_error("bitmaps.empty");
        // The encoder reads the rows during this call, while converted is still in scope. The
        // first wrapper's parallel flag applies to every page.
        WIC::EncodeBitmapToFile(savePath, std::uint32_t(width), std::uint32_t(height), pages, source, output, option,
                                first->image.source().parallelFlag(), within);
    });
}

void SaveBitmaps8(const fos::wpath_class& savePath, const std::vector<ImgBase8*>& bitmaps, const std::int32_t& bits,
                  const WIC::EncodeBitmapOption* option, const GUID* sourceFormat, const GUID* outputFormat,
                  const File::Bound& within)
{
    ImageError::inErrorFrame(frameName, [&] {
        const ImgBase8* first = firstWithImage(bitmaps);
        std::int32_t width = 0, height = 0, chosenBits = bits;
        GUID source = GUID_WICPixelFormatDontCare, output = GUID_WICPixelFormatDontCare;
        if (first) {
            width = first->image.source().width();
            height = first->image.source().height();
            // One byte a pixel whatever the view mode: 8-bit gray rows.
            const bool ownFormat = first->viewMode != 0 && first->viewMode != 1 && isGiven(sourceFormat);
            // A format from the caller is taken only outside view modes 0 and 1, as in the 32-bit
            // save.
            source = ownFormat ? *sourceFormat : GUID_WICPixelFormat8bppGray;
            chosenBits = chosenBits ? chosenBits : 8;
            // As in SaveBitmaps, outputFormat is looked at only for 32 bits, and a depth other
            // than 8, 24 or 32 throws before anything is written.
            if (chosenBits == 8)
                output = GUID_WICPixelFormat8bppGray;
            else if (chosenBits == 24)
                output = GUID_WICPixelFormat24bppBGR;
            else if (chosenBits == 32)
                output = isGiven(outputFormat) ? *outputFormat : GUID_WICPixelFormat8bppGray;
            else
                throw std::invalid_argument("invalidate output bits");
        }
        requireSize(width, height, chosenBits);
        std::vector<WIC::BitmapData> pages;
        // No page needs converted rows here, so each one points straight into its wrapper's
        // buffer.
        for (const ImgBase8* bitmap : bitmaps)
            if (isPageOf<ImgBase8>(bitmap, *first))
                pages.push_back(ownRows(bitmap->image.source(), bitmap->path));
        if (pages.empty())
            throw std::runtime_error("bitmaps.empty");
        WIC::EncodeBitmapToFile(savePath, std::uint32_t(width), std::uint32_t(height), pages, source, output, option,
                                first->image.source().parallelFlag(), within);
    });
}

void SaveBitmap(ImgBase32* bitmap, const fos::wpath_class& savePath, const std::int32_t& bits,
                const WIC::EncodeBitmapOption* option, const GUID* sourceFormat, const GUID* outputFormat,
                const File::Bound& within)
{
    // A null or empty wrapper makes a list without an image, which ends in the invalid_argument of
    // requireSize.
    SaveBitmaps(savePath, std::vector<ImgBase32*>{bitmap}, bits, option, sourceFormat, outputFormat, within);
}

void SaveBitmap8(ImgBase8* bitmap, const fos::wpath_class& savePath, const std::int32_t& bits,
                 const WIC::EncodeBitmapOption* option, const GUID* sourceFormat, const GUID* outputFormat,
                 const File::Bound& within)
{
    // Goes through the list version, so one mask and many pages follow the same format rules.
    SaveBitmaps8(savePath, std::vector<ImgBase8*>{bitmap}, bits, option, sourceFormat, outputFormat, within);
}

} // namespace Kestrova
