// Global: channel' = min(255, round(channel x 255 / peak)), halves to even,
// peak the channel's most frequent level in 150 .. 255. Tile: B, G and R'
// = min(255, trunc(value x 255 / peak)), peak the tile's most frequent luma
// in 150 .. 255, held within a tolerance of the previous tile's along a row
// of tiles.
//
// The parts of the white balance: peaks, tables, the tile grid and the tile
// run. The tile grid puts each row of tiles into one list, left to right,
// successive rows into successive lists of 128 in turn; the lists are
// shared out over the workers in runs of whole lists, so each worker walks
// whole rows of tiles and carries their running white point.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/image/base/image_source.h"

#include <cstdint>
#include <vector>

namespace SIMD::Raster {

// Among levels 255 down to 150 the one of the largest count, the lowest on
// a tie (150 when none is counted); its count goes to bestCount.
std::int32_t whiteBalancePeak(const std::uint32_t* counts, std::uint32_t& bestCount);
// Entry i = min(255, f x i rounded, halves to even), f = 255 / peak in float.
void whiteBalanceGlobalTable(std::int32_t peak, std::uint8_t (&table)[256]);
// Entry i = min(255, f x i truncated), f = 255 / peak in float.
void whiteBalanceTileTable(std::int32_t peak, std::uint8_t (&table)[256]);
// tileSize / 6.4 in float, truncated.
std::int32_t whiteBalanceTolerance(std::uint32_t tileSize);

// The tile lists of area for tiles of side tileSize (at least 1): 128 lists,
// empty from the first unused one on. A tile size beyond the area gives one
// tile covering it.
std::vector<std::vector<SIMD::Rect>> whiteBalanceTiles(const SIMD::Rect& area, std::uint32_t tileSize);

// The tile step: counts the luma of the tile's pixels (where the shield's
// word is not 0), moves whitePoint and rescales the tile's B, G and R;
// answers whether the tile changed.
bool whiteBalanceTile(ImageSource32& image, const SIMD::Rect& tile, const ImageSource32* shield,
                      std::int32_t& whitePoint, std::int32_t tolerance);

// The tile steps of the first lists (up to the first empty one), over up to
// 128 workers when parallel is set; answers whether any tile changed.
bool whiteBalanceTileRun(ImageSource32& image, const std::vector<std::vector<SIMD::Rect>>& lists,
                         const ImageSource32* shield, std::int32_t tolerance, bool parallel);

} // namespace SIMD::Raster
