// A selected pixel d becomes v, or (d AND NOT c) OR (v AND c) under a channel mask c.
//
// The colour-keyed copy: one value is written into the destination wherever
// a second image of the same pixel type, placed at an offset, shows a colour
// of a key set (fillWhereOtherOnColors and its forms) or a colour outside it
// (fillWhereOtherExceptColors and its forms), optionally only where a mask
// image holds all ones. Nothing of the second image is copied. Colours are
// whole values, alpha included. A missing or empty key set holds no colour:
// the On forms then write nothing, the Except forms every selected pixel
// that has a second-image pixel.
//
// Placement: for a list of one rectangle (types 0, 1) offset is the
// second-image pixel of the rectangle's top-left corner; for lists of
// rectangles (types 2, 3) it is the displacement from destination to second
// image. Rectangles are moved by the list's own offset (types 1, 3) and
// clipped to the destination, the second image and the mask image.
//
// A channel mask of 0 or all ones runs the Plain form; a mask image that is
// not valid runs the form without one. The result says that the write ran:
// false when the destination or the second image is not valid or the list
// holds no rectangle, or (mask-image forms) when no rectangle meets the mask
// image; true otherwise, whether or not a pixel changed. A second or mask
// image that shares memory with the destination is read as it was before
// the write began.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/coordinate/register_types.h"
#include "lib/simd/image/base/image_source.h"
#include "lib/simd/image/base/raster_operation/raster_operation.h"
#include "lib/simd/image/base/raster_operation/rect_list.h"

#include <cstdint>
#include <set>
#include <vector>

namespace SIMD::Raster {

// The operation object of one keyed copy call, for 8-bit or 32-bit pixels.
template <class Pixel>
struct KeyedCopy {
    using Image = ImageSource<Pixel, 1>;
    using ColorSet = std::set<Pixel>;
    using Binding = RasterOperation<KeyedCopy, Image>;

    // Binds dst; channel is the channel mask (all ones in the Plain forms).
    // One key colour travels as key with singleKey; two or more as
    // keyColors and orderedKeys; none (a missing or empty set) as neither.
    // Throws std::bad_alloc, before any pixel is written.
    KeyedCopy(Image& dst, const Pixel& fillValue, const Pixel& channel, const ColorSet* keys);
    KeyedCopy(const KeyedCopy&) = delete;
    KeyedCopy& operator=(const KeyedCopy&) = delete;

    KeyedCopy* self;
    Binding operation;
    Image& image;
    Pixel channelMask;
    Pixel value;
    bool singleKey = false;
    Pixel key = 0;
    const ColorSet* keyColors = nullptr;
    std::vector<Pixel> orderedKeys; // keyColors' colours in ascending order
    Pixel maskValue;                // the mask-image value that selects a pixel
    SIMD::TypeYmmI valueWide;       // value in every lane
    SIMD::TypeYmmI keyWide;         // key in every lane
    SIMD::TypeYmmI channelMaskWide; // channelMask in every lane
};

extern template struct KeyedCopy<std::uint8_t>;
extern template struct KeyedCopy<std::uint32_t>;

using KeySet8 = std::set<std::uint8_t>;
using KeySet32 = std::set<std::uint32_t>;

// Key-absent: written where the second image's pixel is not a key colour.
bool fillWhereOtherExceptColorsInMask(ImageSource32& dst, const std::uint32_t& value,
                                      const std::uint32_t& channelMask, const RectList& list,
                                      const ImageSource32& other, const KeySet32* keyColors,
                                      const SIMD::Point& offset, const ImageSource32& maskImage);
bool fillWhereOtherExceptColors(ImageSource32& dst, const std::uint32_t& value, const std::uint32_t& channelMask,
                                const RectList& list, const ImageSource32& other, const KeySet32* keyColors,
                                const SIMD::Point& offset);
bool fillWhereOtherExceptColorsPlainInMask(ImageSource32& dst, const std::uint32_t& value, const RectList& list,
                                           const ImageSource32& other, const KeySet32* keyColors,
                                           const SIMD::Point& offset, const ImageSource32& maskImage);
bool fillWhereOtherExceptColorsPlain(ImageSource32& dst, const std::uint32_t& value, const RectList& list,
                                     const ImageSource32& other, const KeySet32* keyColors,
                                     const SIMD::Point& offset);
bool fillWhereOtherExceptColors8(ImageSource8& dst, const std::uint8_t& value, const std::uint8_t& channelMask,
                                 const RectList& list, const ImageSource8& other, const KeySet8* keyColors,
                                 const SIMD::Point& offset);
bool fillWhereOtherExceptColorsPlain8(ImageSource8& dst, const std::uint8_t& value, const RectList& list,
                                      const ImageSource8& other, const KeySet8* keyColors,
                                      const SIMD::Point& offset);

// Key-present: written where the second image's pixel is a key colour.
bool fillWhereOtherOnColorsInMask(ImageSource32& dst, const std::uint32_t& value, const std::uint32_t& channelMask,
                                  const RectList& list, const ImageSource32& other, const KeySet32* keyColors,
                                  const SIMD::Point& offset, const ImageSource32& maskImage);
bool fillWhereOtherOnColors(ImageSource32& dst, const std::uint32_t& value, const std::uint32_t& channelMask,
                            const RectList& list, const ImageSource32& other, const KeySet32* keyColors,
                            const SIMD::Point& offset);
bool fillWhereOtherOnColorsPlainInMask(ImageSource32& dst, const std::uint32_t& value, const RectList& list,
                                       const ImageSource32& other, const KeySet32* keyColors,
                                       const SIMD::Point& offset, const ImageSource32& maskImage);
bool fillWhereOtherOnColorsPlain(ImageSource32& dst, const std::uint32_t& value, const RectList& list,
                                 const ImageSource32& other, const KeySet32* keyColors, const SIMD::Point& offset);
bool fillWhereOtherOnColors8(ImageSource8& dst, const std::uint8_t& value, const std::uint8_t& channelMask,
                             const RectList& list, const ImageSource8& other, const KeySet8* keyColors,
                             const SIMD::Point& offset);
bool fillWhereOtherOnColorsPlain8(ImageSource8& dst, const std::uint8_t& value, const RectList& list,
                                  const ImageSource8& other, const KeySet8* keyColors, const SIMD::Point& offset);

} // namespace SIMD::Raster
