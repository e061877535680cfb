/*
 * Paints a two-colour checkerboard over a band of rows by building two row patterns and copying
 * one into each row.
 */
#include "lib/simd/image/base/raster_operation/argb/checker_fill.h"

#include <algorithm>
#include <vector>

namespace SIMD::Raster {

void checkerRows(ImageSource32& image, const SIMD::ScanY& band, std::uint32_t first, std::uint32_t second,
                 std::int32_t cell)
{
    const std::int32_t perRow = image.strideBytes() / 4;
    // Widened before doubling so a large cell cannot overflow; cell must be at least 1, as period
    // is a divisor.
    const std::int64_t period = 2 * std::int64_t(cell);
    // The two row patterns, built once: rows of a first-colour half and
    // rows of a second-colour half.
    std::vector<std::uint32_t> even(static_cast<std::size_t>(perRow)), odd(static_cast<std::size_t>(perRow));
    for (std::int32_t x = 0; x < perRow; ++x) {
        const bool firstColumn = x % period < cell;
        even[std::size_t(x)] = firstColumn ? first : second;
        odd[std::size_t(x)] = firstColumn ? second : first;
    }
    for (std::int32_t y = band.top(); y <= band.bottom(); ++y) {
        // With cell 8, rows 0 to 7 take even and 8 to 15 odd. The copy fills the whole stride,
        // padding included.
        const std::vector<std::uint32_t>& pattern = y % period < cell ? even : odd;
        std::copy(pattern.begin(), pattern.end(), image.row(y));
    }
}

} // namespace SIMD::Raster
