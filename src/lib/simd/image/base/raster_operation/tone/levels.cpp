/*
 * Fills two kinds of 256-entry lookup table from a pair of byte bounds, one entry for each
 * possible byte value, so the cost does not depend on an image.
 */
#include "lib/simd/image/base/raster_operation/tone/levels.h"

#include "lib/simd/block/block32_float.h"

#include <algorithm>

namespace SIMD::Raster {

void levelStretchTable(std::uint8_t m1, std::uint8_t m2, std::uint8_t (&table)[256])
{
    const int lo = std::min(m1, m2), hi = std::max(m1, m2);
    // Taken first, because equal bounds would divide by zero below.
    if (lo == hi) {
        std::fill(table, table + 256, std::uint8_t(0));
        table[lo] = std::uint8_t(lo);
        return;
    }
    // Bounds 50 and 150 give f = 2.55, and v = 100 gives 127.5, stored as 127.
    const float f = 255.0f / float(hi - lo);
    for (int v = 0; v < 256; ++v) {
        if (v < lo) {
            table[v] = 0;
        } else if (v >= hi) {
            table[v] = 255;
        } else {
            const float x = float(v - lo) * f;
            table[v] = x > 255.0f ? std::uint8_t(255) : std::uint8_t(Block::truncateToInt32(x));
        }
    }
}

void levelDetectionTable(std::uint8_t low, std::uint8_t high, std::uint8_t (&table)[256])
{
    for (int v = 0; v < 256; ++v)
        table[v] = v >= low && v <= high ? 0 : 255;
}

} // namespace SIMD::Raster
