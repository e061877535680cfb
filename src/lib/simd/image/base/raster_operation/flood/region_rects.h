// A pixel is listed when its word differs from the value (regionRectsExcept) or equals it (regionRectsEqual).
//
// Rectangle lists of the listed pixels of a 32-bit image, the raw material
// of selection regions. Each row is cut into maximal runs of listed pixels;
// a run with the same left and right ends as the rectangle whose last row is
// directly above it extends that rectangle, any other starts a new one. The
// rectangles are exclusive on the right and bottom, as region data takes
// them. An image with the parallel flag is cut into one band per worker,
// each listed into its own map; rectangles never cross a band border.
//
// Each listing answers true when it listed a rectangle; with an image that
// is not valid, or a limiting Rect that is valid but misses the image, it
// answers false and leaves the caller's bands as they were. An invalid
// limit lists the whole image.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/image/base/image_source.h"

#include <cstdint>
#include <map>
#include <vector>

namespace SIMD::Raster {

// Columns left .. right - 1 of rows top .. bottom - 1.
struct RegionRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
    bool operator==(const RegionRect&) const = default;
};

// The rectangles of one band under the key (last row << 32) | left column,
// compared unsigned: ordered by last row, then by left column.
using RegionRectMap = std::map<std::uint64_t, RegionRect>;
// One map per band, from the top.
using RegionRectBands = std::vector<RegionRectMap>;

inline std::uint64_t regionRectKey(std::int32_t lastRow, std::int32_t left)
{
    return (std::uint64_t(std::uint32_t(lastRow)) << 32) | std::uint32_t(left);
}

// The listing of one image against one value.
struct RegionRectScan {
    const ImageSource32& image_;
    std::uint32_t value_;

    // area is clipped to the image already.
    bool listExcept(RegionRectBands& bands, const SIMD::Rect& area) const;
    bool listEqual(RegionRectBands& bands, const SIMD::Rect& area) const;
};

bool regionRectsExcept(RegionRectBands& bands, const ImageSource32& image, const std::uint32_t& value,
                       const SIMD::Rect& limit);
bool regionRectsEqual(RegionRectBands& bands, const ImageSource32& image, const std::uint32_t& value,
                      const SIMD::Rect& limit);

// The rectangles of the region 4-connected to seed through pixels of the
// seed's colour (the magic wand's region), limited to clip when clip is
// valid. False, with bands as they were, when the seed lies outside the
// image or a valid clip misses the region.
bool fillRegionRects(RegionRectBands& bands, const ImageSource32& image, const SIMD::Point& seed,
                     const SIMD::Rect& clip);

} // namespace SIMD::Raster
