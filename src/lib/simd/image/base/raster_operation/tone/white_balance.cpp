/*
 * Supplies the steps of a white balance that scales levels so that a frequent bright one becomes
 * 255. For the tiled form, whiteBalanceTiles lays out the grid, and whiteBalanceTileRun shares its
 * lists among workers and calls whiteBalanceTile on each tile. That function counts luma, finds
 * the peak, builds a table and rewrites the tile in place. The white point passes from tile to
 * tile, so tiles in a row must be visited left to right.
 */
#include "lib/simd/image/base/raster_operation/tone/white_balance.h"

#include "lib/simd/block/block32_float.h"
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/base/raster_operation/raster_operation.h"
#include "lib/simd/image/base/raster_operation/tone/histogram.h"

#include <algorithm>
#include <cstring>

namespace SIMD::Raster {

std::int32_t whiteBalancePeak(const std::uint32_t* counts, std::uint32_t& bestCount)
{
    std::int32_t peak = 255;
    bestCount = 0;
    // Because of >=, a later and therefore lower level takes a tie: equal counts at 240 and 200
    // give 200. The result stays in 150 .. 255, so the table functions can divide by it.
    for (std::int32_t level = 255; level >= 150; --level)
        if (counts[level] >= bestCount) {
            peak = level;
            bestCount = counts[level];
        }
    return peak;
}

// For peak 200, f is 1.275: level 50 gives 63.75 and becomes 64, where whiteBalanceTileTable gives
// 63, and level 220 is held to 255. peak must not be 0.
void whiteBalanceGlobalTable(std::int32_t peak, std::uint8_t (&table)[256])
{
    const float f = 255.0f / float(peak);
    for (int i = 0; i < 256; ++i)
        table[i] = std::uint8_t(std::min(255, Block::roundToInt32(f * float(i))));
}

void whiteBalanceTileTable(std::int32_t peak, std::uint8_t (&table)[256])
{
    const float f = 255.0f / float(peak);
    for (int i = 0; i < 256; ++i)
        table[i] = std::uint8_t(std::min(255, Block::truncateToInt32(f * float(i))));
}

// Size 100 gives 15. Sizes up to 6 give 0, which ties later tiles of a row to the running white
// point.
std::int32_t whiteBalanceTolerance(std::uint32_t tileSize) { return Block::truncateToInt32(float(tileSize) / 6.4f); }

std::vector<std::vector<SIMD::Rect>> whiteBalanceTiles(const SIMD::Rect& area, std::uint32_t tileSize)
{
    auto lists = std::vector<std::vector<SIMD::Rect>>(std::size_t(maxParts));
    // 64-bit steps: a tile size near 2^32 neither wraps nor overflows, it
    // just leaves one tile over the whole area.
    const std::int64_t s = std::max<std::int64_t>(1, tileSize);
    const std::int64_t left = area.left(), top = area.top(), right = area.right(), bottom = area.bottom();
    const auto tileRow = [&](std::int64_t y, std::int64_t h, std::vector<SIMD::Rect>& list) {
        std::int64_t x = left;
        // right and bottom are inclusive. For columns 0 .. 249 and s = 100 the loop adds 0 .. 99
        // and 100 .. 199, and the narrower 200 .. 249 follows after it.
        for (; x <= right - s + 1; x += s)
            list.emplace_back(std::int32_t(x), std::int32_t(y), std::int32_t(x + s - 1), std::int32_t(y + h - 1));
        if (x <= right)
            list.emplace_back(std::int32_t(x), std::int32_t(y), std::int32_t(right), std::int32_t(y + h - 1));
    };
    std::size_t k = 0;
    std::int64_t y = top;
    for (; y <= bottom - s + 1; y += s) {
        tileRow(y, s, lists[k]);
        // Past the last list the rows start again at the first, so one list can hold several rows
        // of tiles.
        k = (k + 1) % lists.size();
    }
    if (y <= bottom)
        tileRow(y, bottom - y + 1, lists[k]);
    return lists;
}

bool whiteBalanceTile(ImageSource32& image, const SIMD::Rect& tile, const ImageSource32* shield,
                      std::int32_t& whitePoint, std::int32_t tolerance)
{
    std::uint32_t counts[256];
    std::memset(counts, 0, sizeof counts);
    for (std::int32_t y = tile.top(); y <= tile.bottom(); ++y) {
        const std::uint32_t* const row = image.row(y);
        const std::uint32_t* const guard = shield ? shield->row(y) : nullptr;
        for (std::int32_t x = tile.left(); x <= tile.right(); ++x)
            if (!guard || guard[x] != 0)
                ++counts[lumaOf(row[x])];
    }
    std::uint32_t best = 0;
    std::int32_t peak = whiteBalancePeak(counts, best);
    // At least 151 pixels must share the peak level, so a 12 x 12 tile (144 pixels) never changes.
    // whitePoint keeps its value for the next tile.
    if (best <= 150)
        return false;
    // -1 means no earlier tile in this row has set a white point. With whitePoint 200 and
    // tolerance 15, a peak of 240 becomes 215 and one of 170 becomes 185.
    if (whitePoint != -1) {
        if (peak < whitePoint - tolerance)
            peak = std::max(whitePoint - tolerance, 150);
        else if (whitePoint + tolerance < peak)
            peak = std::min(whitePoint + tolerance, 255);
    }
    // A peak of 255 would give a table that maps each level to itself.
    if (peak == 255)
        return false;
    whitePoint = peak;
    std::uint8_t table[256];
    whiteBalanceTileTable(peak, table);
    // Needs a second pass, since the table depends on the counts of the whole tile. The shield
    // test must match the one used for counting.
    for (std::int32_t y = tile.top(); y <= tile.bottom(); ++y) {
        std::uint32_t* const row = image.row(y);
        const std::uint32_t* const guard = shield ? shield->row(y) : nullptr;
        for (std::int32_t x = tile.left(); x <= tile.right(); ++x) {
            if (guard && guard[x] == 0)
                continue;
            const std::uint32_t p = row[x];
            row[x] = (p & 0xFF000000u) | std::uint32_t(table[p >> 16 & 0xFF]) << 16 |
                     std::uint32_t(table[p >> 8 & 0xFF]) << 8 | table[p & 0xFF];
        }
    }
    return true;
}

bool whiteBalanceTileRun(ImageSource32& image, const std::vector<std::vector<SIMD::Rect>>& lists,
                         const ImageSource32* shield, std::int32_t tolerance, bool parallel)
{
    // Lists fill from the front, so the first empty one ends the work.
    std::int64_t used = 0;
    while (used < std::int64_t(lists.size()) && !lists[std::size_t(used)].empty())
        ++used;
    if (used == 0)
        return false;
    std::int64_t begin[maxParts], end[maxParts];
    const std::int32_t parts = partitionRange(begin, end, parallel ? maxParts : 1, used);
    bool changed = false;
    parallelFor(parts, [&](std::int32_t part) {
        bool partChanged = false;
        for (std::int64_t i = begin[part]; i < end[part]; ++i) {
            std::int32_t whitePoint = -1, previousTop = -1;
            for (const SIMD::Rect& tile : lists[std::size_t(i)]) {
                // A new top means a new row of tiles. Resetting here keeps the white point of one
                // row out of the next one in the same list.
                if (tile.top() != previousTop) {
                    previousTop = tile.top();
                    whitePoint = -1;
                }
                // |= still calls whiteBalanceTile once partChanged is true; a short-circuiting ||
                // would skip the remaining tiles.
                partChanged |= whiteBalanceTile(image, tile, shield, whitePoint, tolerance);
            }
        }
        // changed is shared by the workers; the local flag means each part enters the critical
        // section at most once.
        if (partChanged) {
#pragma omp critical
            changed = true;
        }
    });
    return changed;
}

} // namespace SIMD::Raster
