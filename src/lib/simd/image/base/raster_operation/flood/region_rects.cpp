// The region rectangle lists: runs found a block at a time, each run joined
// to the rectangle above it through one walk along the map's previous row
// per row (keys grow along a row, so new rectangles go to the map's end).
#include "lib/simd/image/base/raster_operation/flood/region_rects.h"

#include "lib/simd/block/block32.h"
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/base/raster_operation/band_split.h"
#include "lib/simd/image/base/raster_operation/flood/solid_flood.h"

namespace SIMD::Raster {

namespace {

using namespace SIMD::Block;

template <bool ListsEqual>
struct BandLister {
    BandLister(std::uint32_t value) : value_(value), valueBlock_(broadcast<std::uint32_t>(value)) {}

    bool listed(std::uint32_t pixel) const { return (pixel == value_) == ListsEqual; }

    // The first column from x on, at most right + 1, whose listing is
    // wanted.
    std::int32_t findFrom(const std::uint32_t* row, std::int32_t x, std::int32_t right, bool wanted) const
    {
        constexpr std::int32_t step = pixelsPerBlock<std::uint32_t>;
        // The lanes sought are those equal to the value when the wanted
        // listing is the equal one.
        const bool seekEqual = wanted == ListsEqual;
        while (std::int64_t(x) + step - 1 <= right) {
            const Block32 equal = equalLanes<std::uint32_t>(loadUnaligned(row + x), valueBlock_);
            const std::int32_t lane =
                firstSelectedLane<std::uint32_t>(seekEqual ? equal : bitXor(equal, broadcast<std::uint32_t>(~0u)));
            if (lane >= 0)
                return x + lane;
            x += step;
        }
        while (x <= right && listed(row[x]) != wanted)
            ++x;
        return x;
    }

    void list(const ImageSource32& image, RegionRectMap& map, const SIMD::Rect& band) const
    {
        const std::int32_t right = band.right();
        for (std::int32_t y = band.top(); y <= band.bottom(); ++y) {
            const std::uint32_t* row = image.row(y);
            // The rectangles whose last row is y - 1, walked left to right
            // as the runs of row y are found.
            auto above = map.lower_bound(regionRectKey(y - 1, 0));
            std::int32_t x = band.left();
            while (true) {
                const std::int32_t x0 = findFrom(row, x, right, true);
                if (x0 > right)
                    break;
                const std::int32_t x1 = findFrom(row, x0 + 1, right, false);
                const std::uint64_t aboveKey = regionRectKey(y - 1, x0);
                while (above != map.end() && above->first < aboveKey)
                    ++above;
                if (above != map.end() && above->first == aboveKey && above->second.right == x1) {
                    RegionRect grown = above->second;
                    grown.bottom = y + 1;
                    above = map.erase(above);
                    map.emplace_hint(map.end(), regionRectKey(y, x0), grown);
                } else {
                    map.emplace_hint(map.end(), regionRectKey(y, x0), RegionRect{x0, y, x1, y + 1});
                }
                // The pixel at x1, if any, is not listed.
                x = x1 + 1;
            }
        }
    }

    std::uint32_t value_;
    Block32 valueBlock_;
};

// The bands of area: one per worker on an image with the parallel flag,
// else one (a band count from the area's size that is 1 below 2^31 pixels
// a row).
template <bool ListsEqual>
bool listBands(const ImageSource32& image, std::uint32_t value, RegionRectBands& bands, const SIMD::Rect& area)
{
    const std::int64_t w = area.width();
    const std::int64_t h = area.height();
    std::uint64_t n = std::uint64_t(w * h) / 2147483647u / std::uint64_t(h);
    if (n == 0)
        n = 1;
    if (image.parallelFlag()) {
        const std::uint64_t c = std::uint64_t(coreCount().load());
        n = n < c ? c : n + n % c;
    }
    const BandLister<ListsEqual> lister(value);
    std::vector<SIMD::Rect> cut;
    if (n > 1)
        splitRectIntoBands(cut, area, std::int32_t(n < std::uint64_t(maxParts) ? n : maxParts));
    if (cut.empty())
        cut.push_back(area);
    RegionRectBands result(cut.size());
    const auto listOne = [&](std::int32_t i) { lister.list(image, result[std::size_t(i)], cut[std::size_t(i)]); };
    if (cut.size() > 1 && image.parallelFlag()) {
        parallelFor(std::int32_t(cut.size()), listOne);
    } else {
        for (std::size_t i = 0; i < cut.size(); ++i)
            listOne(std::int32_t(i));
    }
    bool any = false;
    for (const RegionRectMap& map : result)
        any = any || !map.empty();
    bands = std::move(result);
    return any;
}

// The area an entry lists: the image's Rect under an invalid limit, else
// its overlap with the limit (not valid when they miss).
SIMD::Rect listedArea(const ImageSource32& image, const SIMD::Rect& limit)
{
    return limit.isValid() ? image.rect().intersected(limit) : image.rect();
}

} // namespace

bool RegionRectScan::listExcept(RegionRectBands& bands, const SIMD::Rect& area) const
{
    if (!image_.isValid() || !area.isValid())
        return false;
    return listBands<false>(image_, value_, bands, area);
}

bool RegionRectScan::listEqual(RegionRectBands& bands, const SIMD::Rect& area) const
{
    if (!image_.isValid() || !area.isValid())
        return false;
    return listBands<true>(image_, value_, bands, area);
}

bool regionRectsExcept(RegionRectBands& bands, const ImageSource32& image, const std::uint32_t& value,
                       const SIMD::Rect& limit)
{
    if (!image.isValid())
        return false;
    return RegionRectScan{image, value}.listExcept(bands, listedArea(image, limit));
}

bool regionRectsEqual(RegionRectBands& bands, const ImageSource32& image, const std::uint32_t& value,
                      const SIMD::Rect& limit)
{
    if (!image.isValid())
        return false;
    return RegionRectScan{image, value}.listEqual(bands, listedArea(image, limit));
}

bool fillRegionRects(RegionRectBands& bands, const ImageSource32& image, const SIMD::Point& seed,
                     const SIMD::Rect& clip)
{
    if (!image.isValid() || !image.containsPoint(seed))
        return false;
    ImageSource32 work(true);
    work.create(image.size());
    work.fill(0);
    constexpr std::uint32_t inRegion = 255;
    SIMD::Rect region = solidFillInto(work, seed, inRegion, image);
    // A region one column wide or one row high is listed like any other.
    if (!region.isValid())
        return false;
    if (clip.isValid()) {
        region = region.intersected(clip);
        if (!region.isValid())
            return false;
    }
    return regionRectsEqual(bands, work, inRegion, region);
}

} // namespace SIMD::Raster
