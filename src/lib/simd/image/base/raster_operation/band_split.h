// Cutting rectangles into horizontal bands or vertical strips for worker
// threads.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"

#include <cstdint>
#include <vector>

namespace SIMD::Raster {

// Writes at most capacity bands of rect (not empty) into bands, sized by
// partitionRows: equal bands from the top, the last one taking the rest.
// Answers the number written; entries after them are left as they were.
std::int32_t planRectBands(SIMD::Rect* bands, const std::int32_t& capacity, const SIMD::Rect& rect);

// The axis a rectangle is cut along: Rows cuts it into horizontal bands
// (splitRectIntoBands), Columns into vertical strips (splitRectIntoStrips).
enum class CutAxis { Rows, Columns };

// When in holds fewer rectangles than threads (counting those already in
// out), appends every rectangle of in to out, those at least 4 x threads
// rows high cut along Axis for coreCount workers (also in the column form
// the height decides), and answers out; otherwise answers in itself. A
// rectangle that is not valid goes on whole.
template <CutAxis Axis = CutAxis::Rows>
const std::vector<SIMD::Rect>& splitRectsByCores(std::vector<SIMD::Rect>& out, const std::vector<SIMD::Rect>& in,
                                                 const std::int32_t& threads);

extern template const std::vector<SIMD::Rect>&
splitRectsByCores<CutAxis::Rows>(std::vector<SIMD::Rect>&, const std::vector<SIMD::Rect>&, const std::int32_t&);
extern template const std::vector<SIMD::Rect>&
splitRectsByCores<CutAxis::Columns>(std::vector<SIMD::Rect>&, const std::vector<SIMD::Rect>&, const std::int32_t&);

// Appends to out the bands of h / (n - 1) rows of rect, from the top, and
// one band of the remaining rows; rect whole when n <= 1 or the bands
// would be a row or less; nothing when rect has no rows.
std::vector<SIMD::Rect>& splitRectIntoBands(std::vector<SIMD::Rect>& out, const SIMD::Rect& rect,
                                            const std::int32_t& n);

// Appends to out the strips of w / (n - 1) columns of rect, from the left,
// and one strip of the remaining columns; rect whole when n <= 1, when it
// is not valid or when the strips would be a column or less; nothing when
// rect has no columns.
std::vector<SIMD::Rect>& splitRectIntoStrips(std::vector<SIMD::Rect>& out, const SIMD::Rect& rect,
                                             const std::int32_t& n);

} // namespace SIMD::Raster
