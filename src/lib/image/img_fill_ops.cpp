// The wrapper's flood fills, size-limited colour changes, colour replaces
// and colour tests: each member runs one raster operation on the wrapper's
// image, limited by its mask image, and answers the Rect it changed.
#include "lib/image/img_base.h"

#include "lib/image/image_error.h"
#include "lib/simd/image/base/raster_operation/colors/solid_extract.h"
#include "lib/simd/image/base/raster_operation/flood/solid_flood.h"
#include "lib/simd/image/base/raster_operation/flood/solid_replace_count.h"
#include "lib/simd/image/base/raster_operation/replace/color_map_replace.h"
#include "lib/simd/image/base/raster_operation/replace/color_replace.h"

#include <type_traits>

namespace Kestrova {

namespace {

// The same label goes to every error frame below, so a reported failure names the class; it does
// not tell which member failed.
constexpr const char* frameName = "ImgBase";

using SIMD::Raster::ImageSource32;
using SIMD::Raster::ImageSource8;
using SIMD::Raster::RectList;

// The two floodWhere overloads let BucketFill be written once for both pixel sizes: the type of
// the image source picks the 8-bit or the 32-bit raster call. Target, value and boundary must
// agree in pixel size, or no overload matches and the build stops.
SIMD::Rect floodWhere(ImageSource8& target, const SIMD::Point& seed, const std::uint8_t& value,
                      const ImageSource8& boundary)
{
    return SIMD::Raster::solidFill8Where(target, seed, value, boundary);
}

SIMD::Rect floodWhere(ImageSource32& target, const SIMD::Point& seed, const std::uint32_t& value,
                      const ImageSource32& boundary)
{
    return SIMD::Raster::solidFillWhere(target, seed, value, boundary);
}

// A null mask means the replace is limited by area alone. The mask is a pointer and not a
// reference so that one signature serves both the masked and the unmasked branch of
// ReplaceColorInRect.
SIMD::Rect replaceIn(ImageSource8& dst, const std::uint8_t& key, const std::uint8_t& value, const RectList& area,
                     const ImageSource8* mask)
{
    return mask ? SIMD::Raster::replaceColorInMask8(dst, key, value, area, *mask)
                : SIMD::Raster::replaceColor8(dst, key, value, area);
}

SIMD::Rect replaceIn(ImageSource32& dst, const std::uint32_t& key, const std::uint32_t& value, const RectList& area,
                     const ImageSource32* mask)
{
    return mask ? SIMD::Raster::replaceColorInMask(dst, key, value, area, *mask)
                : SIMD::Raster::replaceColor(dst, key, value, area);
}

// Here kept is the one colour that stays, the opposite role to key in replaceIn. There is no mask
// parameter, so area is the only limit on what gets written.
SIMD::Rect replaceOthers(ImageSource8& dst, const std::uint8_t& kept, const std::uint8_t& value, const RectList& area)
{
    return SIMD::Raster::replaceOtherColors8(dst, kept, value, area);
}

SIMD::Rect replaceOthers(ImageSource32& dst, const std::uint32_t& kept, const std::uint32_t& value,
                         const RectList& area)
{
    return SIMD::Raster::replaceOtherColors(dst, kept, value, area);
}

// The pixel at point, 0 outside the image.
std::uint32_t colorAt(const ImageSource32& source, const SIMD::Point& point)
{
    // The bounds test has to come before any address is formed. The answer 0 has two meanings, a
    // point outside the image and a pixel that really holds 0; BucketFillFrom and ChangeColorFrom
    // treat both as nothing to do.
    if (!source.isValid() || !source.rect().contains(point))
        return 0;
    // The stride counts bytes, so the row is found on a byte pointer and only then read as 32-bit
    // pixels. With a stride of 400, point (3, 2) is 800 bytes from the start plus 3 pixels, which
    // is byte 812. Widening y first keeps the product from overflowing 32 bits on a 64-bit build.
    const std::uint8_t* row = source.start() + std::ptrdiff_t(point.y()) * source.strideBytes();
    return reinterpret_cast<const std::uint32_t*>(row)[point.x()];
}

} // namespace

// Each member defined outside the class must repeat the full parameter list of the template. If a
// parameter is added to ImgBase, both macros have to change with it, as do the copies in the other
// files that define its members.
#define IMG_BASE_TEMPLATE template <class Image, class Pixel, class MaskImage, class MaskPixel>
#define IMG_BASE ImgBase<Image, Pixel, MaskImage, MaskPixel>

// Fills from seed in this image's own pixels. The first lambda gets the mask as its boundary, the
// second is the form for no mask; both end in the same floodWhere call, so a change to the fill
// has to be made in both.
IMG_BASE_TEMPLATE
SIMD::Rect IMG_BASE::BucketFill(const SIMD::Point& seed, const Pixel& value)
{
    return ImageError::inErrorFrame(frameName, [&] {
        return runMaskedRect([&](const auto& shield) { return floodWhere(image.source(), seed, value, shield); },
                             [&] {
                                 // floodWhere has no form without a boundary, so an empty source
                                 // takes that place. The decltype of mask.source() may be a const
                                 // reference, and remove_cvref_t strips it to the plain type that
                                 // can be constructed here, 8-bit or 32-bit as the instantiation
                                 // needs.
                                 const std::remove_cvref_t<decltype(mask.source())> none(true);
                                 return floodWhere(image.source(), seed, value, none);
                             });
    });
}

// The fill colour is not an argument: it is read from source at seed, and the flood then follows
// source while its result is written into this image.
IMG_BASE_TEMPLATE
SIMD::Rect IMG_BASE::BucketFillFrom(const SIMD::Point& seed, const SIMD::Raster::ImageARGB32& source) requires is32
{
    return ImageError::inErrorFrame(frameName, [&] {
        const std::uint32_t color = colorAt(source.source(), seed);
        // A seed outside source, or on a pixel holding 0, answers an empty Rect before this image
        // is touched.
        if (color == 0)
            return SIMD::Rect();
        return runMaskedRect(
            [&](const ImageSource32& shield) {
                return SIMD::Raster::solidFillIntoWhere(image.source(), seed, color, source.source(), shield);
            },
            [&] { return SIMD::Raster::solidFillInto(image.source(), seed, color, source.source()); });
    });
}

// Compares whole 32-bit values, alpha included, so a colour that differs only in alpha is not
// found. The mask plays no part: a colour counts even if it occurs only in masked-out pixels.
IMG_BASE_TEMPLATE
bool IMG_BASE::ContainsAnyColor(const ColorSet& colors) requires is32
{
    return ImageError::inErrorFrame(frameName, [&] {
        if (!HasBitmap())
            return false;
        // One lookup is made for each wanted colour instead of a walk over the image's set, which
        // can be far larger. The search stops at the first hit.
        const auto& used = image.colorSet();
        for (const std::uint32_t color : colors)
            if (used.count(color))
                return true;
        return false;
    });
}

// Works through scratch, a set owned by the caller, and hands its converted contents to
// ContainsAnyColor. Without a bitmap scratch keeps its old contents; otherwise it ends up as a
// copy of colors.
IMG_BASE_TEMPLATE
bool IMG_BASE::ContainsAnyPaletteColor(const std::set<PaletteColor>& colors,
                                       std::set<PaletteColor>& scratch) requires is32
{
    return ImageError::inErrorFrame(frameName, [&] {
        if (!HasBitmap())
            return false;
        // Colors and scratch must be two different sets. If they were the same object, clear would
        // empty both and the search would run on nothing.
        scratch.clear();
        scratch.insert(colors.begin(), colors.end());
        return ContainsAnyColor(ToPixelColorSet(scratch));
    });
}

// Besides the colours given by the caller, the wrapper's selectedColors goes into the operation,
// so the state of the wrapper matters as well as the arguments. The area is the whole image, and
// growCount is handed on unchanged.
IMG_BASE_TEMPLATE
SIMD::Rect IMG_BASE::ExtractColors(const ColorSet& colors, const std::int32_t& growCount) requires is32
{
    return ImageError::inErrorFrame(frameName, [&] {
        const SIMD::Rect area = imageRect();
        return runMaskedRect(
            [&](const ImageSource32& shield) {
                return SIMD::Raster::solidExtractInMask(image.source(), area, 0, colors, selectedColors, growCount,
                                                        shield);
            },
            [&] { return SIMD::Raster::solidExtract(image.source(), area, 0, colors, selectedColors, growCount); });
    });
}

// ReplaceColor and the unlimited case of ChangeColor both end here, so a change to how masks limit
// a plain replace reaches them too.
IMG_BASE_TEMPLATE
SIMD::Rect IMG_BASE::ReplaceColorInRect(const SIMD::Rect& rect, const Pixel& from, const Pixel& to)
{
    return ImageError::inErrorFrame(frameName, [&] {
        const RectList area(rect);
        // The shield is taken as auto because this member exists for both pixel sizes. Its address
        // or a null pointer tells replaceIn which raster call to use.
        return runMaskedRect([&](const auto& shield) { return replaceIn(image.source(), from, to, area, &shield); },
                             [&] { return replaceIn(image.source(), from, to, area, nullptr); });
    });
}

IMG_BASE_TEMPLATE
SIMD::Rect IMG_BASE::ReplaceColor(const Pixel& from, const Pixel& to) requires is32
{
    return ImageError::inErrorFrame(frameName, [&] { return ReplaceColorInRect(imageRect(), from, to); });
}

// Changes from into to, but only where the size limits allow it; how the two limits combine
// decides which raster operation runs.
IMG_BASE_TEMPLATE
SIMD::Rect IMG_BASE::ChangeColor(const Pixel& from, const Pixel& to, const std::uint64_t& minCount,
                                 const std::uint64_t& maxCount) requires is32
{
    return ImageError::inErrorFrame(frameName, [&] {
        // Limits that leave no range switch the size test off. With 0 and 0, or 5 and 5, every
        // pixel of colour from within the mask is replaced; with 10 and 500 the counting operation
        // below runs instead.
        if (maxCount <= minCount)
            return ReplaceColorInRect(imageRect(), from, to);
        return runMaskedRect(
            [&](const ImageSource32& shield) {
                return SIMD::Raster::solidReplaceCount(image.source(), from, to, minCount, maxCount, shield);
            },
            [&] {
                // The counting operation takes a mask argument in each call here, so an empty
                // source stands for no mask, as in BucketFill.
                const ImageSource32 none(true);
                return SIMD::Raster::solidReplaceCount(image.source(), from, to, minCount, maxCount, none);
            });
    });
}

// Copies one colour across from another image: c is read there at seed, and this image receives c
// in places where the other holds it.
IMG_BASE_TEMPLATE
SIMD::Rect IMG_BASE::ChangeColorFrom(const SIMD::Point& seed, const ImgBase& other, const std::uint64_t& minCount,
                                     const std::uint64_t& maxCount) requires is32
{
    return ImageError::inErrorFrame(frameName, [&] {
        // A transparent c would erase this image wherever the other holds 0
        // (all of an empty paste layer): that is never asked for.
        const std::uint32_t c = colorAt(other.image.source(), seed);
        if (c == 0)
            return SIMD::Rect();
        const ImageSource32& second = other.image.source();
        // The same rule as in ChangeColor: a maximum not above the minimum means no size limit.
        // The origin (0, 0) pairs each pixel with the one at the same coordinates in the other
        // image.
        if (maxCount <= minCount) {
            const RectList area(imageRect());
            const SIMD::Point origin(0, 0);
            return runMaskedRect(
                [&](const ImageSource32& shield) {
                    // The colour is passed twice on purpose: first as the key looked for in
                    // second, then as the value written into this image.
                    return SIMD::Raster::replaceColorWhereOtherEqualsInMask(image.source(), c, c, area, second, origin,
                                                                            shield);
                },
                [&] { return SIMD::Raster::replaceColorWhereOtherEquals(image.source(), c, c, area, second, origin); });
        }
        return runMaskedRect(
            [&](const ImageSource32& shield) {
                return SIMD::Raster::solidReplaceCountInto(image.source(), second, c, c, minCount, maxCount, shield);
            },
            [&] {
                const ImageSource32 none(true);
                return SIMD::Raster::solidReplaceCountInto(image.source(), second, c, c, minCount, maxCount, none);
            });
    });
}

// Each map key is a colour to look for and its mapped value the replacement. A std::map holds a
// key once, so a colour cannot have two targets.
IMG_BASE_TEMPLATE
SIMD::Rect IMG_BASE::ReplaceColorMap(const std::map<std::uint32_t, std::uint32_t>& colors) requires is32
{
    return ImageError::inErrorFrame(frameName, [&] {
        const RectList area(imageRect());
        return runMaskedRect(
            [&](const ImageSource32& shield) {
                return SIMD::Raster::replaceColorMapInMask(image.source(), colors, area, shield);
            },
            [&] { return SIMD::Raster::replaceColorMap(image.source(), colors, area); });
    });
}

// The 8-bit form works on a rect given by the caller, while the 32-bit form further down covers
// the whole image. The requires clauses keep each form to its own pixel size.
IMG_BASE_TEMPLATE
SIMD::Rect IMG_BASE::ReplaceWhereOther(const SIMD::Rect& rect, const Pixel& key, const Pixel& value,
                                       const ImgBase& other, const SIMD::Point& offset) requires(!is32)
{
    return ImageError::inErrorFrame(frameName, [&] {
        const RectList area(rect);
        const ImageSource8& second = other.image.source();
        return runMaskedRect(
            [&](const ImageSource8& shield) {
                return SIMD::Raster::replaceWhereOtherEqualsInMask8(image.source(), key, value, area, second, offset,
                                                                    shield);
            },
            [&] { return SIMD::Raster::replaceWhereOtherEquals8(image.source(), key, value, area, second, offset); });
    });
}

// Takes the same raster path as the unlimited case of ChangeColorFrom, but here key and value may
// differ and the other image may be shifted by offset.
IMG_BASE_TEMPLATE
SIMD::Rect IMG_BASE::ReplaceWhereOther(const Pixel& key, const Pixel& value, const ImgBase& other,
                                       const SIMD::Point& offset) requires is32
{
    return ImageError::inErrorFrame(frameName, [&] {
        const RectList area(imageRect());
        const ImageSource32& second = other.image.source();
        return runMaskedRect(
            [&](const ImageSource32& shield) {
                return SIMD::Raster::replaceColorWhereOtherEqualsInMask(image.source(), key, value, area, second,
                                                                        offset, shield);
            },
            [&] {
                return SIMD::Raster::replaceColorWhereOtherEquals(image.source(), key, value, area, second, offset);
            });
    });
}

IMG_BASE_TEMPLATE
SIMD::Rect IMG_BASE::ReplaceOtherColors(const Pixel& kept, const Pixel& value)
{
    return ImageError::inErrorFrame(frameName, [&] {
        const RectList area(imageRect());
        // The fill has a name because it is used twice below, once inside the masked lambda and
        // once as the unmasked one.
        const auto plain = [&] { return replaceOthers(image.source(), kept, value, area); };
        // The shield has no name because its pixels are not looked at: with or without a mask, the
        // same pixels of the whole image change.
        return runMaskedRect([&](const auto&) { return plain(); }, plain);
    });
}

#define IMG_BASE32 ImgBase<SIMD::Raster::ImageARGB32, std::uint32_t, SIMD::Raster::ImageARGB32, std::uint32_t>
#define IMG_BASE8 ImgBase<SIMD::Raster::Image8, std::uint8_t, SIMD::Raster::Image8, std::uint8_t>

// The member bodies are in a .cpp file, so other source files can link only to what is
// instantiated here. A new member needs a line for each pixel size it supports, and one with a
// requires clause can be listed only for the size that satisfies it.
template SIMD::Rect IMG_BASE8::BucketFill(const SIMD::Point&, const std::uint8_t&);
template SIMD::Rect IMG_BASE8::ReplaceColorInRect(const SIMD::Rect&, const std::uint8_t&, const std::uint8_t&);
template SIMD::Rect IMG_BASE8::ReplaceWhereOther(const SIMD::Rect&, const std::uint8_t&, const std::uint8_t&,
                                                 const ImgBase&, const SIMD::Point&);
template SIMD::Rect IMG_BASE8::ReplaceOtherColors(const std::uint8_t&, const std::uint8_t&);
template SIMD::Rect IMG_BASE32::BucketFill(const SIMD::Point&, const std::uint32_t&);
template SIMD::Rect IMG_BASE32::BucketFillFrom(const SIMD::Point&, const SIMD::Raster::ImageARGB32&);
template bool IMG_BASE32::ContainsAnyColor(const ColorSet&);
template bool IMG_BASE32::ContainsAnyPaletteColor(const std::set<PaletteColor>&, std::set<PaletteColor>&);
template SIMD::Rect IMG_BASE32::ExtractColors(const ColorSet&, const std::int32_t&);
template SIMD::Rect IMG_BASE32::ReplaceColorInRect(const SIMD::Rect&, const std::uint32_t&, const std::uint32_t&);
template SIMD::Rect IMG_BASE32::ReplaceColor(const std::uint32_t&, const std::uint32_t&);
template SIMD::Rect IMG_BASE32::ChangeColor(const std::uint32_t&, const std::uint32_t&, const std::uint64_t&,
                                            const std::uint64_t&);
template SIMD::Rect IMG_BASE32::ChangeColorFrom(const SIMD::Point&, const ImgBase&, const std::uint64_t&,
                                                const std::uint64_t&);
template SIMD::Rect IMG_BASE32::ReplaceColorMap(const std::map<std::uint32_t, std::uint32_t>&);
template SIMD::Rect IMG_BASE32::ReplaceWhereOther(const std::uint32_t&, const std::uint32_t&, const ImgBase&,
                                                  const SIMD::Point&);
template SIMD::Rect IMG_BASE32::ReplaceOtherColors(const std::uint32_t&, const std::uint32_t&);

} // namespace Kestrova
