// The running sums of the box passes: whole sums of the 2b + 1 values around
// each output along a line, the ends repeated. The values are bytes, so the
// sums are exact (below 2^24 for every radius boxRadii gives) and equal
// float running sums or direct sums alike.
#pragma once

#include "lib/simd/block/block_level.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace SIMD::Raster {
inline namespace CELVANE_BLOCK_LEVEL {

// Along one line of length L: at(k) reads value k (0 <= k < L), put(x, sum)
// takes output x.
template <class At, class Put>
void boxLine(std::int32_t length, std::int32_t b, At at, Put put)
{
    const auto value = [&](std::int64_t k) {
        return std::int64_t(at(std::int32_t(std::clamp<std::int64_t>(k, 0, length - 1))));
    };
    // The window of output 0: b copies of v(0), then v(0 .. b) with the part
    // past the end taken as v(L - 1).
    const std::int32_t inside = std::min(b, length - 1);
    std::int64_t sum = std::int64_t(b) * value(0) + std::int64_t(b - inside) * value(length - 1);
    for (std::int32_t k = 0; k <= inside; ++k)
        sum += value(k);
    for (std::int32_t x = 0; x < length; ++x) {
        if (x > 0)
            sum += value(std::int64_t(x) + b) - value(std::int64_t(x) - b - 1);
        put(x, sum);
    }
}

// Down n adjacent byte columns at once, row by row (rows of height rows,
// row(y) the address of the first column in row y): emit(y, sums) takes the
// n sums of output row y.
template <class Row, class Emit>
void boxColumns(std::int32_t n, std::int32_t height, std::int32_t b, Row row, Emit emit)
{
    const auto at = [&](std::int64_t y) { return row(std::int32_t(std::clamp<std::int64_t>(y, 0, height - 1))); };
    std::vector<std::int64_t> sums(std::size_t(n), 0);
    const std::int32_t inside = std::min(b, height - 1);
    for (std::int32_t i = 0; i < n; ++i)
        sums[std::size_t(i)] = std::int64_t(b) * at(0)[i] + std::int64_t(b - inside) * at(height - 1)[i];
    for (std::int32_t y = 0; y <= inside; ++y)
        for (std::int32_t i = 0; i < n; ++i)
            sums[std::size_t(i)] += at(y)[i];
    for (std::int32_t y = 0; y < height; ++y) {
        if (y > 0) {
            const std::uint8_t* const entering = at(std::int64_t(y) + b);
            const std::uint8_t* const leaving = at(std::int64_t(y) - b - 1);
            for (std::int32_t i = 0; i < n; ++i)
                sums[std::size_t(i)] += entering[i] - leaving[i];
        }
        emit(y, sums.data());
    }
}

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Raster
