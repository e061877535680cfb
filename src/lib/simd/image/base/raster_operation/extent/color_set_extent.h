// A pixel counts when its whole 32-bit value (alpha included) is a key of
// the colour map, and, in the InMask forms, its mask-image pixel at the
// same position is 0xFFFFFFFF.
//
// The colour-set extent searches: inside a RectList of a 32-bit image, the
// extreme row (bottom: largest, top: smallest) or column (left: smallest,
// right: largest) holding a counting pixel, in image coordinates after the
// list's offset and the clipping to the image (and to the mask image);
// INT_MIN when none counts, the image is not valid, the map has no keys or
// the list covers nothing. Columns are exact. A mask image that is not
// valid gives the search without it.
//
// The map is read by reference, never copied; only its keys are read. A
// lookup happens only when the tested colour changes (a one-colour cache,
// primed at every row start of the row searches and at the start of a
// rectangle's column search), and a block of eight pixels of one colour is
// decided by one lookup. Nothing but std::bad_alloc is thrown.
#pragma once

#include "lib/simd/coordinate/register_types.h"
#include "lib/simd/image/base/image_source.h"
#include "lib/simd/image/base/raster_operation/raster_operation.h"
#include "lib/simd/image/base/raster_operation/rect_list.h"

#include <cstdint>
#include <limits>
#include <map>

namespace SIMD::Raster {

// A colour map: packed 32-bit colour to 32-bit colour, keys in unsigned
// order.
using ColorMap = std::map<std::uint32_t, std::uint32_t>;

// The colour looked up last and whether it is a key.
struct ColorSetCache {
    bool hit = false;
    std::uint32_t color = 0;
};

// The record of a colour-set search, the framework's statistics of its
// runs: the extent (INT_MIN while nothing is found) and a cache. A part's
// record is merged into the caller's by +=, keeping the larger (bottom,
// right) or the smaller (top, left) extent; caches are never merged.
struct ColorExtentRecord {
    static constexpr std::int32_t none = std::numeric_limits<std::int32_t>::min();

    std::int32_t extent = none;
    ColorSetCache cache;
    bool keepsLarger = false;

    ColorExtentRecord& operator+=(const ColorExtentRecord& part)
    {
        if (part.extent != none && (extent == none || (keepsLarger ? part.extent > extent : part.extent < extent)))
            extent = part.extent;
        return *this;
    }
};

// The colour-map operation object: the colour-map replaces build it bound
// to the written image, the colour-set searches to the searched one (which
// they only read).
struct ColorMapReplace {
    using Pixel = std::uint32_t;
    using SecondPixel = std::uint32_t;
    using Image = ImageSource32;
    using SecondImage = const ImageSource32;
    using Binding = RasterOperation<ColorMapReplace, Image, ColorExtentRecord>;

    ColorMapReplace(Image& target, const ColorMap& colorMap);
    ColorMapReplace(const ColorMapReplace&) = delete;
    ColorMapReplace& operator=(const ColorMapReplace&) = delete;

    ColorMapReplace* self;
    Binding operation;
    Image* image;
    const ColorMap* colors;      // the caller's map, not owned
    std::int32_t maskSetValue;   // -1: the mask pixel 0xFFFFFFFF selects
    SIMD::TypeYmmI maskSetBlock; // maskSetValue in every lane
};

std::int32_t findBottomInColors(const ImageSource32& image, const ColorMap& colors, const RectList& rects);
std::int32_t findLeftInColors(const ImageSource32& image, const ColorMap& colors, const RectList& rects);
std::int32_t findRightInColors(const ImageSource32& image, const ColorMap& colors, const RectList& rects);
std::int32_t findTopInColors(const ImageSource32& image, const ColorMap& colors, const RectList& rects);

std::int32_t findBottomInColorsInMask(const ImageSource32& image, const ColorMap& colors, const RectList& rects,
                                      const ImageSource32& maskImage);
std::int32_t findLeftInColorsInMask(const ImageSource32& image, const ColorMap& colors, const RectList& rects,
                                    const ImageSource32& maskImage);
std::int32_t findRightInColorsInMask(const ImageSource32& image, const ColorMap& colors, const RectList& rects,
                                     const ImageSource32& maskImage);
std::int32_t findTopInColorsInMask(const ImageSource32& image, const ColorMap& colors, const RectList& rects,
                                   const ImageSource32& maskImage);

} // namespace SIMD::Raster
