// The source offset of a rectangle-list operation that reads a second image
// placed at an offset: destination pixel (x, y) pairs with second-image
// pixel (x + s.x, y + s.y).
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/image/base/raster_operation/rect_list.h"

namespace SIMD::Raster {

// For lists of one rectangle (types 0, 1), at is the second-image pixel of
// the rectangle's top-left corner: s = at - (left, top). For lists of
// rectangles (types 2, 3), at is the displacement itself. No clipping, no
// test of the rectangle.
SIMD::Point offsetOf(const RectList& list, const SIMD::Point& at);

} // namespace SIMD::Raster
