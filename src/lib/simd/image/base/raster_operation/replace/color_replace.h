// The colour replaces: inside an area of the destination, every pixel whose
// tested pixel passes a key test takes a fixed value, whole. The tested
// pixel is the destination's own (replaceColor..., replaceOtherColors...)
// or a second image's pixel placed at a position (replaceWhereOther...,
// replaceColorWhereOther...); the test is equality with the key or any
// difference from it, over whole pixels. Mask forms write only where the
// mask image (the destination's pixel type, no offset) holds all ones; any
// other mask value selects nothing. A mask image that is not valid runs the
// form without one.
//
// Placement: for a list of one rectangle (types 0, 1) position is the
// second-image pixel of the rectangle's top-left corner; for lists of
// rectangles (types 2, 3) it is the displacement itself. Pixels without a
// second-image pixel are neither tested nor written.
//
// Every replace first bounds the passing pixels by an extent search and
// works only inside that bound. The result is the bounding rectangle, in
// destination coordinates, of the pixels that passed and were written (a
// pixel that already held the value counts); the empty Rect (0, 0, -1, -1)
// when none did or an image is not valid. Only std::bad_alloc is thrown,
// before any pixel is written.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/coordinate/register_types.h"
#include "lib/simd/image/base/image_source.h"
#include "lib/simd/image/base/raster_operation/raster_operation.h"
#include "lib/simd/image/base/raster_operation/rect_list.h"

#include <cstdint>
#include <vector>

namespace SIMD::Raster {

// The operation object of one replace: destination pixels Pixel, tested
// pixels TestedPixel (the destination's own type, or a second image's).
template <class Pixel_, class TestedPixel_ = Pixel_>
struct ColorReplaceOperation {
    using Pixel = Pixel_;
    using TestedPixel = TestedPixel_;
    using Image = ImageSource<Pixel, 1>;
    using TestedImage = ImageSource<TestedPixel, 1>;
    using Binding = RasterOperation<ColorReplaceOperation, Image, std::int32_t, TestedImage>;

    // Binds dst; the channel mask is 0 (whole pixels). Throws
    // std::bad_alloc, before any pixel is written.
    ColorReplaceOperation(Image& dst, const TestedPixel& keyValue, const Pixel& fillValue);
    ColorReplaceOperation(const ColorReplaceOperation&) = delete;
    ColorReplaceOperation& operator=(const ColorReplaceOperation&) = delete;

    ColorReplaceOperation* self;
    Binding operation;
    Image& image;
    Pixel value;
    std::int32_t channelMask = 0; // 0: no channel mask
    Pixel effectiveMask;          // at the destination type
    TestedPixel testedMask;       // at the tested type
    Pixel maskedKey;              // key AND effectiveMask (the low byte over 32-bit keys)
    TestedPixel key;              // key AND testedMask: what the kernels compare with
    Pixel maskValue;              // the mask-image value that selects a pixel
    bool singleKey = true;        // the conditional write's one-key path
    std::vector<TestedPixel> orderedKeys;
    SIMD::TypeYmmI valueWide;       // value in every lane
    SIMD::TypeYmmI maskedKeyWide;   // maskedKey in every lane
    SIMD::TypeYmmI keyWide;         // key in every tested lane
    SIMD::TypeYmmI channelMaskWide; // effectiveMask in every lane
    SIMD::TypeYmmI testedMaskWide;  // testedMask in every tested lane
    SIMD::TypeYmmI onesWide;        // 32 bytes of 0xFF
};

extern template struct ColorReplaceOperation<std::uint8_t>;
extern template struct ColorReplaceOperation<std::uint32_t>;
extern template struct ColorReplaceOperation<std::uint8_t, std::uint32_t>;

// The destination's own pixels: equal to the key, or differing from it.
SIMD::Rect replaceColor8(ImageSource8& dst, const std::uint8_t& key, const std::uint8_t& value, const RectList& area);
SIMD::Rect replaceColorInMask8(ImageSource8& dst, const std::uint8_t& key, const std::uint8_t& value,
                               const RectList& area, const ImageSource8& mask);
SIMD::Rect replaceOtherColors8(ImageSource8& dst, const std::uint8_t& key, const std::uint8_t& value,
                               const RectList& area);
SIMD::Rect replaceColor(ImageSource32& dst, const std::uint32_t& key, const std::uint32_t& value, const RectList& area);
SIMD::Rect replaceColorInMask(ImageSource32& dst, const std::uint32_t& key, const std::uint32_t& value,
                              const RectList& area, const ImageSource32& mask);
SIMD::Rect replaceOtherColors(ImageSource32& dst, const std::uint32_t& key, const std::uint32_t& value,
                              const RectList& area);

// A second image's pixels.
SIMD::Rect replaceWhereOtherDiffers8(ImageSource8& dst, const std::uint8_t& key, const std::uint8_t& value,
                                     const RectList& area, const ImageSource8& second, const SIMD::Point& position);
SIMD::Rect replaceWhereOtherDiffers(ImageSource8& dst, const std::uint32_t& key, const std::uint8_t& value,
                                    const RectList& area, const ImageSource32& second, const SIMD::Point& position);
SIMD::Rect replaceWhereOtherDiffersInMask(ImageSource8& dst, const std::uint32_t& key, const std::uint8_t& value,
                                          const RectList& area, const ImageSource32& second,
                                          const SIMD::Point& position, const ImageSource8& mask);
SIMD::Rect replaceWhereOtherEquals8(ImageSource8& dst, const std::uint8_t& key, const std::uint8_t& value,
                                    const RectList& area, const ImageSource8& second, const SIMD::Point& position);
SIMD::Rect replaceWhereOtherEqualsInMask8(ImageSource8& dst, const std::uint8_t& key, const std::uint8_t& value,
                                          const RectList& area, const ImageSource8& second, const SIMD::Point& position,
                                          const ImageSource8& mask);
SIMD::Rect replaceWhereOtherEquals(ImageSource8& dst, const std::uint32_t& key, const std::uint8_t& value,
                                   const RectList& area, const ImageSource32& second, const SIMD::Point& position);
SIMD::Rect replaceWhereOtherEqualsInMask(ImageSource8& dst, const std::uint32_t& key, const std::uint8_t& value,
                                         const RectList& area, const ImageSource32& second, const SIMD::Point& position,
                                         const ImageSource8& mask);
SIMD::Rect replaceColorWhereOtherEquals(ImageSource32& dst, const std::uint32_t& key, const std::uint32_t& value,
                                        const RectList& area, const ImageSource32& second, const SIMD::Point& position);
SIMD::Rect replaceColorWhereOtherEqualsInMask(ImageSource32& dst, const std::uint32_t& key, const std::uint32_t& value,
                                              const RectList& area, const ImageSource32& second,
                                              const SIMD::Point& position, const ImageSource32& mask);

} // namespace SIMD::Raster
