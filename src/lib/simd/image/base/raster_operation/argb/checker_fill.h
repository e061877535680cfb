// pixel (x, y) = first when (x mod 2c < c) == (y mod 2c < c), else second.
//
// A two-colour board of square cells of side c, the top-left cell first;
// x counts from the row's first pixel over the whole stride (the padding
// continues the board) and y is the image row, so stripes join seamlessly.
#pragma once

#include "lib/simd/coordinate/scan_line.h"
#include "lib/simd/image/base/image_source.h"

#include <cstdint>

namespace SIMD::Raster {

// Paints the rows of band; cell is at least 1.
void checkerRows(ImageSource32& image, const SIMD::ScanY& band, std::uint32_t first, std::uint32_t second,
                 std::int32_t cell);

} // namespace SIMD::Raster
