// Cutting rectangles into horizontal bands for worker threads.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"

#include <cstdint>
#include <vector>

namespace SIMD::Raster {

// Writes at most capacity bands of rect (not empty) into bands, sized by
// partitionRows: equal bands from the top, the last one taking the rest.
// Answers the number written; entries after them are left as they were.
std::int32_t planRectBands(SIMD::Rect* bands, const std::int32_t& capacity, const SIMD::Rect& rect);

// When in holds fewer rectangles than threads (counting those already in
// out), appends every rectangle of in to out, those at least 4 x threads
// rows high as bands for coreCount workers, and answers out; otherwise
// answers in itself.
const std::vector<SIMD::Rect>& splitRectsByCores(std::vector<SIMD::Rect>& out, const std::vector<SIMD::Rect>& in,
                                                 const std::int32_t& threads);

// Appends to out the bands of h / (n - 1) rows of rect, from the top, and
// one band of the remaining rows; rect whole when n <= 1 or the bands
// would be a row or less; nothing when rect has no rows.
std::vector<SIMD::Rect>& splitRectIntoBands(std::vector<SIMD::Rect>& out, const SIMD::Rect& rect,
                                            const std::int32_t& n);

} // namespace SIMD::Raster
