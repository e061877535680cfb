// The colour-map replaces: inside an area of a 32-bit destination, every
// pixel whose key colour (its own, or a source image's pixel placed at a
// position) is a key of a ColorMap takes that key's colour, whole. Each
// pixel is looked up once, in its state before the call: with A to B and
// B to C a pixel of colour A becomes B. Mask forms write only where the
// mask image holds 0xFFFFFFFF; any other mask value selects nothing. A mask
// image that is not valid runs the form without one.
//
// Results: the in-place forms return the bound of the pixels with a key
// colour (boundingRectOfColors, ...InMask), the source forms the area's
// RectList::boundingRect; the empty Rect (0, 0, -1, -1) when nothing was
// processed or an image is not valid. Only std::bad_alloc is thrown, before
// any pixel is written.
#pragma once

#include "lib/simd/image/base/image_source.h"
#include "lib/simd/image/base/raster_operation/extent/color_set_extent.h"
#include "lib/simd/image/base/raster_operation/rect_list.h"

#include <cstdint>

namespace SIMD::Raster {

// The last-colour cache of one part: slot 0 keyed by the destination's
// colour, slot 1 by a source image's.
struct ColorMapCache {
    bool found[2] = {false, false};
    std::uint32_t value[2] = {0, 0};
    std::uint32_t last[2] = {0, 0};
};

SIMD::Rect replaceColorMap(ImageSource32& dst, const ColorMap& colors, const RectList& area);
SIMD::Rect replaceColorMapInMask(ImageSource32& dst, const ColorMap& colors, const RectList& area,
                                 const ImageSource32& mask);
SIMD::Rect replaceColorMapAtInMask(ImageSource32& dst, const ColorMap& colors, const RectList& area,
                                   const ImageSource32& source, const SIMD::Point& at, const ImageSource32& mask);
SIMD::Rect replaceColorMapAt(ImageSource32& dst, const ColorMap& colors, const RectList& area,
                             const ImageSource32& source, const SIMD::Point& at);

} // namespace SIMD::Raster
