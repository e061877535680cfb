// The wrapper's pixel operations and point queries: each member runs one
// raster operation on the wrapper's image, limited by its mask image.
#include "lib/image/img_base.h"

#include "lib/image/image_error.h"
#include "lib/image/packed_dib.h"
#include "lib/simd/image/base/raster_operation/combine/combine_at.h"
#include "lib/simd/image/base/raster_operation/copy/offset_copy.h"
#include "lib/simd/image/base/raster_operation/fill/fill.h"
#include "lib/simd/image/base/raster_operation/invert/invert.h"
#include "lib/simd/image/base/raster_operation/keyed/keyed_copy.h"
#include "lib/simd/image/base/raster_operation/noise/noise.h"
#include "lib/simd/image/base/raster_operation/rotate/rotate.h"

#include <stdexcept>

namespace Kestrova {

namespace {

constexpr const char* frameName = "ImgBase";

using SIMD::Raster::ImageSource32;
using SIMD::Raster::ImageSource8;
using SIMD::Raster::RectList;

// There is no bounds test here: the caller must have checked that point lies inside source. The
// result type follows the source, so the same helper reads image pixels and mask pixels.
template <class Source>
auto pixelAt(const Source& source, const SIMD::Point& point)
{
    using Pixel = typename Source::Pixel;
    // Rows are stepped in bytes and pixels in units of Pixel. For point (3, 2) and a stride of 400
    // the row starts at byte 800; a 32-bit pixel is then at byte 812, an 8-bit one at 803.
    const std::uint8_t* row = source.start() + std::ptrdiff_t(point.y()) * source.strideBytes();
    return reinterpret_cast<const Pixel*>(row)[point.x()];
}

} // namespace

#define IMG_BASE_TEMPLATE template <class Image, class Pixel, class MaskImage, class MaskPixel>
#define IMG_BASE ImgBase<Image, Pixel, MaskImage, MaskPixel>

// ---- 8-bit operations ----

IMG_BASE_TEMPLATE
bool IMG_BASE::Fill(const Pixel& value) requires(!is32)
{
    // The mask goes to the operation without a validity test, so the in-mask fill also gets the
    // empty mask of a wrapper that has none. This member opens no error frame, so an exception
    // passes straight to the caller.
    const bool ran = SIMD::Raster::fillInMask8(image.source(), value, 0, RectList(imageRect()), mask.source());
    // The image is marked as changed only if the operation reports that it ran. Members that use
    // the raster calls directly must do this themselves.
    if (ran)
        image.changed() = true;
    return ran;
}

IMG_BASE_TEMPLATE
bool IMG_BASE::MinWith(const SIMD::Raster::Image8& other, const SIMD::Point& offset,
                       const std::uint8_t& channelMask) requires(!is32)
{
    // Covers the whole image by way of MinAt. The two error frames nest, since MinAt can also be
    // called on its own.
    return ImageError::inErrorFrame(frameName, [&] { return MinAt(imageRect(), other, offset, channelMask); });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::MinAt(const SIMD::Rect& rect, const SIMD::Raster::Image8& other, const SIMD::Point& offset,
                     const std::uint8_t& channelMask) requires(!is32)
{
    // Combines the pixels in rect with those of other, shifted by offset; channelMask is handed on
    // in both branches. The area is built before the lambdas, which hold it by reference.
    return ImageError::inErrorFrame(frameName, [&] {
        const RectList area(rect);
        return runMasked(
            [&](const ImageSource8& shield) {
                return SIMD::Raster::minAtInMask8(image.source(), channelMask, area, other.source(), offset, shield);
            },
            [&] { return SIMD::Raster::minAt8(image.source(), channelMask, area, other.source(), offset); });
    });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::Invert() requires(!is32)
{
    // Same pattern as Fill: mask passed untested, changed mark set only after a run, no error
    // frame.
    const bool ran = SIMD::Raster::invertInMask8(image.source(), 0, RectList(imageRect()), mask.source());
    if (ran)
        image.changed() = true;
    return ran;
}

IMG_BASE_TEMPLATE
void IMG_BASE::Remap(const std::uint8_t* lookUp) requires(!is32)
{
    // The table is indexed by pixel value, so lookUp must point to 256 entries, one for each value
    // an 8-bit pixel can have.
    ImageError::inErrorFrame(frameName, [&] {
        if (mask.source().isValid())
            image.remap8(lookUp, mask.source());
        else
            image.remap8(lookUp);
    });
}

IMG_BASE_TEMPLATE
void IMG_BASE::AddNoise(const std::int32_t& range) requires(!is32)
{
    ImageError::inErrorFrame(frameName, [&] {
        // The noise operation takes the image itself and not its source, unlike most calls here.
        const SIMD::Raster::NoiseOptions options{range};
        if (mask.source().isValid()) {
            SIMD::Raster::addNoise8(image, options, mask.source());
        } else {
            // addNoise8 is called with a mask argument in both cases, so an empty source stands
            // for no mask.
            const SIMD::Raster::ImageSource8 none(true);
            SIMD::Raster::addNoise8(image, options, none);
        }
    });
}

// ---- 32-bit operations ----

IMG_BASE_TEMPLATE
void IMG_BASE::FillSelection() requires is32
{
    ImageError::inErrorFrame(frameName, [&] {
        // A CRgn without a handle means nothing is selected. The early return then leaves the
        // image alone; it does not fall back to filling everything.
        if (!HasBitmap() || !selection.GetSafeHandle())
            return;
        // overRegion supplies the selection as a rectangle list, so the raster fill needs to know
        // nothing about GDI regions. The lambda's result tells it whether the fill ran.
        overRegion(selection, [&](const RectList& area) {
            const bool ran = SIMD::Raster::fillInMask(image.source(), eraseValue, 0, area, mask.source());
            if (ran)
                image.changed() = true;
            return ran;
        });
    });
}

IMG_BASE_TEMPLATE
void IMG_BASE::EraseWhereColors(const SIMD::Raster::ImageARGB32& other, const ColorSet& colors) requires is32
{
    // Colours are looked up in other, but eraseValue is written into this image.
    // EraseWhereOtherColors is the complement: for the same colors, a pixel of other that is in
    // the set counts here and one that is not in the set counts there.
    ImageError::inErrorFrame(frameName, [&] {
        if (!HasBitmap())
            return;
        const RectList area(imageRect());
        // A zero offset pairs each pixel with the one at the same coordinates in other.
        const SIMD::Point origin(0, 0);
        // The result is dropped because this member returns nothing; a caller cannot tell whether
        // a pixel was erased.
        runMasked(
            [&](const ImageSource32& shield) {
                return SIMD::Raster::fillWhereOtherOnColorsInMask(image.source(), eraseValue, 0, area, other.source(),
                                                                  &colors, origin, shield);
            },
            [&] {
                return SIMD::Raster::fillWhereOtherOnColors(image.source(), eraseValue, 0, area, other.source(),
                                                            &colors, origin);
            });
    });
}

IMG_BASE_TEMPLATE
void IMG_BASE::EraseWhereOtherColors(const SIMD::Raster::ImageARGB32& other, const ColorSet& colors) requires is32
{
    // Erases where other holds a colour that is not in colors. With an empty set no colour is
    // excepted, whereas EraseWhereColors finds no match with such a set.
    ImageError::inErrorFrame(frameName, [&] {
        if (!HasBitmap())
            return;
        const RectList area(imageRect());
        const SIMD::Point origin(0, 0);
        runMasked(
            [&](const ImageSource32& shield) {
                return SIMD::Raster::fillWhereOtherExceptColorsInMask(image.source(), eraseValue, 0, area,
                                                                      other.source(), &colors, origin, shield);
            },
            [&] {
                return SIMD::Raster::fillWhereOtherExceptColors(image.source(), eraseValue, 0, area, other.source(),
                                                                &colors, origin);
            });
    });
}

IMG_BASE_TEMPLATE
void IMG_BASE::EraseViewModeColors() requires is32
{
    // Here the image's own pixels are tested, not those of a second image: a pixel whose colour is
    // in viewModeColors becomes eraseValue, within the mask.
    ImageError::inErrorFrame(frameName, [&] {
        const RectList area(imageRect());
        runMasked(
            [&](const ImageSource32& shield) {
                return SIMD::Raster::fillOnColorsInMask(image.source(), eraseValue, 0, &viewModeColors, area, shield);
            },
            [&] { return SIMD::Raster::fillOnColors(image.source(), eraseValue, 0, &viewModeColors, area); });
    });
}

IMG_BASE_TEMPLATE
void IMG_BASE::ClearExceptViewModeColors() requires is32
{
    // Not the exact mirror of EraseViewModeColors: this one writes 0 instead of eraseValue, and it
    // does not use the mask, so masked-out pixels are cleared as well.
    ImageError::inErrorFrame(frameName, [&] {
        if (SIMD::Raster::fillExceptColors(image.source(), 0, 0, &viewModeColors, RectList(imageRect())))
            image.changed() = true;
    });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::CopyImageAt(const SIMD::Raster::ImageARGB32& other, const SIMD::Point& offset) requires is32
{
    // The four rectangle and region copies below and this one all end in copyInto; they differ
    // only in the area they pass and in whether transparent pixels are skipped.
    return ImageError::inErrorFrame(frameName, [&] { return CopyRectAt(imageRect(), other, offset); });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::CopyRectAt(const SIMD::Rect& rect, const SIMD::Raster::ImageARGB32& other,
                          const SIMD::Point& offset) requires is32
{
    return ImageError::inErrorFrame(frameName, [&] { return copyInto(RectList(rect), other, offset, false); });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::CopyRegionAt(const CRgn& region, const SIMD::Raster::ImageARGB32& other,
                            const SIMD::Point& offset) requires is32
{
    return ImageError::inErrorFrame(frameName, [&] {
        // The region is turned into rectangles first, and the result is that of overRegion.
        return overRegion(region, [&](const RectList& area) { return copyInto(area, other, offset, false); });
    });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::CopyRectAtTransparent(const SIMD::Rect& rect, const SIMD::Raster::ImageARGB32& other,
                                     const SIMD::Point& offset) requires is32
{
    // The last argument is the only difference from CopyRectAt: with true, transparent pixels of
    // other leave this image's pixels standing.
    return ImageError::inErrorFrame(frameName, [&] { return copyInto(RectList(rect), other, offset, true); });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::CopyRegionAtTransparent(const CRgn& region, const SIMD::Raster::ImageARGB32& other,
                                       const SIMD::Point& offset) requires is32
{
    return ImageError::inErrorFrame(frameName, [&] {
        return overRegion(region, [&](const RectList& area) { return copyInto(area, other, offset, true); });
    });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::copyInto(const RectList& area, const SIMD::Raster::ImageARGB32& other, const SIMD::Point& offset,
                        bool skipTransparent) requires is32
{
    // Two choices meet here, masked or not and skipping transparent pixels or not, which gives
    // four raster calls. A new copy mode has to be added to both lambdas, or it would work only
    // with a mask or only without one.
    return runMasked(
        [&](const ImageSource32& shield) {
            return skipTransparent
                       ? SIMD::Raster::copyAtTransparentInMask(image.source(), 0, area, other.source(), offset, shield)
                       : SIMD::Raster::copyAtInMask(image.source(), 0, area, other.source(), offset, shield);
        },
        [&] {
            return skipTransparent ? SIMD::Raster::copyAtTransparent(image.source(), 0, area, other.source(), offset)
                                   : SIMD::Raster::copyAt(image.source(), 0, area, other.source(), offset);
        });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::FillRects(const std::vector<SIMD::Rect>& rects, const Pixel& value) requires is32
{
    // One call handles all rectangles, so the changed mark is set once for the whole list.
    // FillRegion relies on the returned flag.
    const bool ran = SIMD::Raster::fillInMask(image.source(), value, 0, RectList(rects), mask.source());
    if (ran)
        image.changed() = true;
    return ran;
}

IMG_BASE_TEMPLATE
bool IMG_BASE::FillRegion(const CRgn& region, const Pixel& value) requires is32
{
    return ImageError::inErrorFrame(frameName, [&] {
        std::vector<SIMD::Rect> rects;
        // The order matters: FillRects runs only if the region's rectangles could be read. If that
        // fails the answer is false and no pixel is written.
        return GetRgnData(rects, region) && FillRects(rects, value);
    });
}

IMG_BASE_TEMPLATE
void IMG_BASE::IntensityDetect(const std::uint8_t& low, const std::uint8_t& high) requires is32
{
    // The mask is passed on whether or not it is valid, as in Fill.
    ImageError::inErrorFrame(frameName, [&] { image.intensityDetect(low, high, mask.source()); });
}

IMG_BASE_TEMPLATE
void IMG_BASE::Rotate(const std::int32_t& angle, const bool& expand, const std::uint32_t& background,
                      const std::int16_t& kind) requires is32
{
    ImageError::inErrorFrame(frameName, [&] {
        // The angle comes in hundredths of a degree: 4500 becomes 45.0 and 9000 becomes 90.0. The
        // division is done in float, so an angle such as 150 keeps its half degree and gives 1.5.
        const float degrees = float(angle) / 100.0f;
        // Only kind 4 selects rotate type 3; every other value, unknown ones included, falls back
        // to type 1.
        const SIMD::Raster::RotateType type{kind == 4 ? 3 : 1};
        // The image is both source and target, so the turn replaces its contents. The mask is not
        // passed and does not hold pixels in place.
        SIMD::Raster::rotate(image, image, degrees, type, expand, background);
    });
}

// ---- Point queries, used colours, clipboard ----

IMG_BASE_TEMPLATE
bool IMG_BASE::GetPixelInMask(Pixel& out, const SIMD::Point& point, const std::int32_t& maskChoice) const requires is32
{
    // The caller's out is written only when the answer is true; after false it keeps its old
    // value.
    return ImageError::inErrorFrame(frameName, [&] {
        if (!HasBitmap() || !imageRect().contains(point))
            return false;
        // A choice of -2 stands for the wrapper's own maskMode, and a resulting -1 turns the mask
        // test off. So -2 with maskMode at -1 reads the pixel regardless of the mask, while 0
        // applies a valid mask whatever maskMode says.
        const std::int32_t choice = maskChoice == -2 ? maskMode : maskChoice;
        if (choice != -1 && mask.source().isValid()) {
            // The mask may be smaller than the image. A point outside it counts as mask value 0
            // and passes only if maskOnValue is 0.
            const MaskPixel inMask = mask.source().rect().contains(point) ? pixelAt(mask.source(), point) : 0;
            if (inMask != maskOnValue)
                return false;
        }
        out = pixelAt(image.source(), point);
        return true;
    });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::GetColorAt(std::uint32_t& out, const SIMD::Point& point,
                          const std::int32_t& maskChoice) const requires is32
{
    // Gives the colour in the Windows order, with red in the lowest byte and the top byte zero.
    // The bytes are taken as stored, so in a premultiplied image a half transparent pixel gives
    // its darkened colour.
    return ImageError::inErrorFrame(frameName, [&] {
        Pixel pixel = 0;
        if (!GetPixelInMask(pixel, point, maskChoice))
            return false;
        std::uint32_t color = 0;
        // A value up to 0x00FFFFFF has an alpha byte of 0, so the pixel is fully transparent
        // whatever its other bytes hold. The configured transparent colour is reported in its
        // place.
        if (pixel <= 0x00FFFFFFu) {
            const PaletteColor transparent = transparentColor;
            color = transparent.isColor() ? transparent.value : 0xFF000000u;
        } else {
            // Red and blue change places and green stays: pixel 0xFF112233 gives 0x11 + 0x2200 +
            // 0x330000, which is 0x332211.
            color = (pixel >> 16 & 0xFFu) | (pixel & 0xFF00u) | (pixel & 0xFFu) << 16;
        }
        // Clears the top byte, so the fallback 0xFF000000 comes out as 0, plain black.
        out = color & 0x00FFFFFFu;
        return true;
    });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::IsMaskedOut(const SIMD::Point& point) const requires is32
{
    // Without a mask only points outside the image count as masked out. With one, the mask's own
    // rectangle decides and the image's is not tested. Unlike GetPixelInMask, this member does not
    // look at maskMode.
    if (!mask.source().isValid())
        return !imageRect().contains(point);
    const MaskPixel inMask = mask.source().rect().contains(point) ? pixelAt(mask.source(), point) : 0;
    return inMask != maskOnValue;
}

IMG_BASE_TEMPLATE
bool IMG_BASE::UsedColors(std::set<PaletteColor>& out) requires is32
{
    return ImageError::inErrorFrame(frameName, [&] {
        if (HasBitmap()) {
            // Straight from the cached set into a new output, which
            // replaces the caller's only when some colour is left.
            std::set<PaletteColor> found;
            // The value 0 and the view mode colours are not reported as used. Different pixel
            // values may convert to the same palette colour, which the set then holds once.
            for (const std::uint32_t value : image.colorSet())
                if (value != 0 && viewModeColors.count(value) == 0)
                    found.insert(ToPaletteColor(value));
            if (!found.empty())
                out.swap(found);
        }
        // The answer describes out, not this image: if nothing was found but out already held
        // colours on entry, they stay there and the answer is true.
        return !out.empty();
    });
}

IMG_BASE_TEMPLATE
bool IMG_BASE::RectToRegion(CRgn& region, const SIMD::Rect& rect) const requires is32
{
    return ImageError::inErrorFrame(frameName, [&] {
        // Right and bottom of a SIMD::Rect are the last pixels inside it, while a GDI region ends
        // before its right and bottom edge. A rect from 0 to 9 therefore becomes a region from 0
        // to 10, ten pixels wide; without the + 1 the last column and row would be lost.
        return region.Attach(::CreateRectRgn(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1));
    });
}

IMG_BASE_TEMPLATE
HGLOBAL IMG_BASE::CreateDIB(const std::uint8_t& topDown) requires is32
{
    return ImageError::inErrorFrame(frameName, [&] {
        if (!HasBitmap())
            throw std::runtime_error("!HasBitmap");
        const auto rows = image.source().rawBuffer();
        // View mode 0 gives an 8-bit DIB, mode 1 a 24-bit one without room for alpha, and every
        // other mode 32 bits. LoadDIB accepts only 32 bits, so it can take back only the last
        // kind.
        const std::int32_t bitCount = viewMode == 0 ? 8 : viewMode == 1 ? 24 : 32;
        // Only the exact value 1 asks for top-down rows; 0 and any other number pass false.
        return CreateDIBfrom32Image(rows.posY0, rows.stride, rows.width, rows.height, bitCount, topDown == 1, false,
                                    image.source().parallelFlag());
    });
}

#define IMG_BASE32 ImgBase<SIMD::Raster::ImageARGB32, std::uint32_t, SIMD::Raster::ImageARGB32, std::uint32_t>
#define IMG_BASE8 ImgBase<SIMD::Raster::Image8, std::uint8_t, SIMD::Raster::Image8, std::uint8_t>

// These lists decide which members other source files can link to. Members that require 32 bits
// can appear only under IMG_BASE32, and those that exclude it only under IMG_BASE8; a signature
// changed above has to be changed here as well.
template bool IMG_BASE8::Fill(const std::uint8_t&);
template bool IMG_BASE8::MinWith(const SIMD::Raster::Image8&, const SIMD::Point&, const std::uint8_t&);
template bool IMG_BASE8::MinAt(const SIMD::Rect&, const SIMD::Raster::Image8&, const SIMD::Point&, const std::uint8_t&);
template bool IMG_BASE8::Invert();
template void IMG_BASE8::Remap(const std::uint8_t*);
template void IMG_BASE8::AddNoise(const std::int32_t&);
template void IMG_BASE32::FillSelection();
template void IMG_BASE32::EraseWhereColors(const SIMD::Raster::ImageARGB32&, const ColorSet&);
template void IMG_BASE32::EraseWhereOtherColors(const SIMD::Raster::ImageARGB32&, const ColorSet&);
template void IMG_BASE32::EraseViewModeColors();
template void IMG_BASE32::ClearExceptViewModeColors();
template bool IMG_BASE32::CopyImageAt(const SIMD::Raster::ImageARGB32&, const SIMD::Point&);
template bool IMG_BASE32::CopyRectAt(const SIMD::Rect&, const SIMD::Raster::ImageARGB32&, const SIMD::Point&);
template bool IMG_BASE32::CopyRegionAt(const CRgn&, const SIMD::Raster::ImageARGB32&, const SIMD::Point&);
template bool IMG_BASE32::CopyRectAtTransparent(const SIMD::Rect&, const SIMD::Raster::ImageARGB32&,
                                                const SIMD::Point&);
template bool IMG_BASE32::CopyRegionAtTransparent(const CRgn&, const SIMD::Raster::ImageARGB32&, const SIMD::Point&);
template bool IMG_BASE32::copyInto(const RectList&, const SIMD::Raster::ImageARGB32&, const SIMD::Point&, bool);
template bool IMG_BASE32::FillRects(const std::vector<SIMD::Rect>&, const std::uint32_t&);
template bool IMG_BASE32::FillRegion(const CRgn&, const std::uint32_t&);
template void IMG_BASE32::IntensityDetect(const std::uint8_t&, const std::uint8_t&);
template void IMG_BASE32::Rotate(const std::int32_t&, const bool&, const std::uint32_t&, const std::int16_t&);
template bool IMG_BASE32::GetPixelInMask(std::uint32_t&, const SIMD::Point&, const std::int32_t&) const;
template bool IMG_BASE32::GetColorAt(std::uint32_t&, const SIMD::Point&, const std::int32_t&) const;
template bool IMG_BASE32::IsMaskedOut(const SIMD::Point&) const;
template bool IMG_BASE32::UsedColors(std::set<PaletteColor>&);
template bool IMG_BASE32::RectToRegion(CRgn&, const SIMD::Rect&) const;
template HGLOBAL IMG_BASE32::CreateDIB(const std::uint8_t&);

} // namespace Kestrova
