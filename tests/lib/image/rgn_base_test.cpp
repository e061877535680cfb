// The region layer: region data into Rects in data order, growth (one
// pixel, the image border, two bands, any part count), bands into one
// region, the part ranges, and failures that never leave half a region.
#include "support/image_test_support.h"

#include "lib/image/rgn_base.h"
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/base/raster_operation/raster_operation.h"

#include <gtest/gtest.h>

#include <climits>

using namespace imagetest;
using Kestrova::impl_GetExpandRgnData;
using Kestrova::impl_GetRgnRects;
using Kestrova::regionFromRectRange;
using Layer = Kestrova::RgnBase<std::uint32_t, 0>;

namespace {

// Sets the worker count for one test and restores it.
class WorkerCount {
public:
    // The old count is read in the initializer list, before the body overwrites it. The count is
    // shared by the whole process, so two of these must nest, not overlap.
    explicit WorkerCount(std::int32_t count) : saved_(SIMD::coreCount().load()) { SIMD::coreCount() = count; }
    // Runs on an early return too, so a failed ASSERT in a test does not pass its worker count on
    // to the next test.
    ~WorkerCount() { SIMD::coreCount() = saved_; }

private:
    std::int32_t saved_;
};

// The dilation of grid by a square of side 2d + 1, cut to the grid.
Grid dilated(const Grid& grid, std::int32_t d)
{
    Grid out(grid.width, grid.height);
    // The break leaves only the dx loop; the !out.at(x, y) condition then ends the dy loop. With d
    // = 0 a pixel looks only at itself, so the grid comes back unchanged. With a negative d the
    // loops do not run and the result is empty, so this model cannot check shrinking.
    for (std::int32_t y = 0; y < grid.height; ++y)
        for (std::int32_t x = 0; x < grid.width; ++x)
            for (std::int32_t dy = -d; dy <= d && !out.at(x, y); ++dy)
                for (std::int32_t dx = -d; dx <= d; ++dx) {
                    const std::int32_t sx = x + dx, sy = y + dy;
                    // The bounds are tested before grid.at, so a neighbour off the grid counts as
                    // unset and is not read.
                    if (sx >= 0 && sy >= 0 && sx < grid.width && sy < grid.height && grid.at(sx, sy)) {
                        out.at(x, y) = 1;
                        break;
                    }
                }
    return out;
}

// A repeatable pseudo-random grid: the same size and seed give the same cells, so a failure can be
// reproduced.
Grid scattered(std::int32_t w, std::int32_t h, std::uint32_t seed)
{
    Grid grid(w, h);
    for (auto& c : grid.cells) {
        // Unsigned arithmetic wraps by definition, so the sequence needs no overflow check.
        seed = seed * 1664525u + 1013904223u;
        // The top byte is below 40 in 40 of 256 cases, which sets about 16 percent of the cells.
        c = (seed >> 24) < 40;
    }
    return grid;
}

} // namespace

TEST(RgnBase, RegionDataBecomesInclusiveRectsInDataOrder)
{
    CRgn empty;
    ASSERT_TRUE(empty.CreateRectRgn(0, 0, 0, 0));
    // The list starts with a stale rectangle, so the empty result below shows that the call clears
    // what it was given.
    std::vector<SIMD::Rect> rects{SIMD::Rect(1, 1, 2, 2)};
    EXPECT_EQ(Layer::impl_GetRgnData(rects, empty), S_OK);
    EXPECT_TRUE(rects.empty());

    CRgn one;
    ASSERT_TRUE(one.CreateRectRgn(2, 3, 10, 8));
    ASSERT_EQ(Layer::impl_GetRgnData(rects, one), S_OK);
    ASSERT_EQ(rects.size(), 1u);
    // RECT ends are exclusive and SIMD::Rect ends are inclusive: right 10 becomes 9 and bottom 8
    // becomes 7.
    EXPECT_EQ(rects[0], SIMD::Rect(2, 3, 9, 7));

    // A CRgn without a handle is a failure, while the empty region above is a success with no
    // rectangles.
    CRgn none;
    EXPECT_EQ(Layer::impl_GetRgnData(rects, none), E_FAIL);

    // Many rectangles: the same list, in the data's order, on 1 and 8 workers.
    CRgn many;
    regionOf(many, scattered(300, 200, 7));
    // Called with no buffer, GetRegionData returns the number of bytes needed; the second call
    // fills them.
    std::vector<unsigned char> bytes(GetRegionData(many, 0, nullptr));
    GetRegionData(many, std::uint32_t(bytes.size()), reinterpret_cast<RGNDATA*>(bytes.data()));
    RGNDATAHEADER header;
    std::memcpy(&header, bytes.data(), 32);
    ASSERT_GT(header.nCount, 1000u);
    for (const std::int32_t workers : {1, 8}) {
        const WorkerCount count(workers);
        // The list is reused from one worker count to the next, so the size check also fails if a
        // call appends instead of replacing.
        ASSERT_EQ(Layer::impl_GetRgnData(rects, many), S_OK);
        ASSERT_EQ(rects.size(), header.nCount);
        for (std::uint32_t i = 0; i < header.nCount; ++i) {
            RECT r;
            // Rectangle i starts after the 32 byte header at 16 bytes apiece, so rectangle 2 is at
            // byte 64.
            std::memcpy(&r, bytes.data() + 32 + 16 * std::size_t(i), 16);
            ASSERT_EQ(rects[i], SIMD::Rect(r.left, r.top, r.right - 1, r.bottom - 1)) << i << " on " << workers;
        }
    }
}

TEST(RgnBase, GrowthDilatesAndClipsToTheImage)
{
    struct Case {
        const char* name;
        std::vector<RECT> rects;
        std::int32_t distance;
    };
    // Growing the two bands by 1 gives (0, 0, 5, 3) and (5, 1, 10, 4): they now share rows 1 and 2
    // and meet at column 5, so the result has to be split into new bands. The far border case
    // grows to (15, 1, 20, 14), with only the right side cut.
    const std::vector<Case> cases = {
        {"one pixel inside", {{5, 5, 6, 6}}, 1},
        {"one pixel at the corner", {{0, 0, 1, 1}}, 1},
        {"touching the far border", {{17, 3, 20, 12}}, 2},
        {"two bands", {{0, 0, 4, 2}, {6, 2, 9, 3}}, 1},
        {"distance 0 keeps the pixels", {{3, 3, 7, 5}, {8, 9, 9, 10}}, 0},
    };
    for (const Case& c : cases) {
        CRgn source;
        regionOfRects(source, c.rects);
        const Grid before = gridOf(source, 20, 14);
        for (const bool parallel : {false, true})
            for (const std::int32_t workers : {1, 8}) {
                const WorkerCount count(workers);
                CRgn grown;
                ASSERT_EQ(impl_GetExpandRgnData(grown, source, c.distance, 20, 14, parallel), S_OK) << c.name;
                const Grid after = gridOf(grown, 20, 14);
                // Checked apart from the cells, because the expected grid is cut at the border and
                // has no cell for a pixel beyond it.
                EXPECT_FALSE(after.outside) << c.name;
                EXPECT_EQ(after, dilated(before, c.distance)) << c.name << " parallel " << parallel;
            }
    }
    // The largest distance cannot wrap a coordinate round: the whole image.
    {
        CRgn dot, grown;
        ASSERT_TRUE(dot.CreateRectRgn(3, 3, 4, 4));
        // Adding this distance to the right edge 4 would overflow a 32 bit integer, so the sum has
        // to be limited before or while it is made.
        ASSERT_EQ(impl_GetExpandRgnData(grown, dot, INT_MAX, 20, 14, false), S_OK);
        EXPECT_EQ(gridOf(grown, 20, 14), Grid(20, 14, 1));
    }
    // The worked cases.
    CRgn dot, grown;
    ASSERT_TRUE(dot.CreateRectRgn(5, 5, 6, 6));
    ASSERT_EQ(impl_GetExpandRgnData(grown, dot, 1, 20, 20, false), S_OK);
    RECT box;
    grown.GetRgnBox(&box);
    EXPECT_EQ(box.left, 4);
    EXPECT_EQ(box.right, 7);
    // At the corner the left and top edges would be -1 and are cut to 0, while right and bottom
    // grow from 1 to 2.
    ASSERT_TRUE(dot.CreateRectRgn(0, 0, 1, 1));
    ASSERT_EQ(impl_GetExpandRgnData(grown, dot, 1, 20, 20, true), S_OK);
    grown.GetRgnBox(&box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 2);
    EXPECT_EQ(box.bottom, 2);
}

TEST(RgnBase, GrowthOfManyRectanglesAgreesOnEveryPartCount)
{
    CRgn source;
    const Grid pixels = scattered(160, 120, 3);
    regionOf(source, pixels);
    // Computed once from the pixels, not from a region, so all worker counts and both modes are
    // held to one independent answer.
    const Grid expected = dilated(pixels, 2);
    for (const std::int32_t workers : {1, 3, 8}) {
        const WorkerCount count(workers);
        for (const bool parallel : {false, true}) {
            CRgn grown;
            ASSERT_EQ(impl_GetExpandRgnData(grown, source, 2, 160, 120, parallel), S_OK);
            EXPECT_EQ(gridOf(grown, 160, 120), expected) << workers << " workers, parallel " << parallel;
        }
    }
}

// A negative distance shrinks each rectangle of the region data (its bands).
TEST(RgnBase, NegativeGrowthDropsRectanglesItTurnsOver)
{
    CRgn source;
    // With distance -2 the first square becomes (2, 2, 8, 8). The second would run from 22 to 20,
    // so it is dropped instead of being turned into a rectangle with swapped edges.
    regionOfRects(source, {{0, 0, 10, 10}, {20, 20, 22, 22}});
    CRgn shrunk;
    ASSERT_EQ(impl_GetExpandRgnData(shrunk, source, -2, 40, 40, false), S_OK);
    Grid expected(40, 40);
    for (std::int32_t y = 2; y < 8; ++y)
        for (std::int32_t x = 2; x < 8; ++x)
            expected.at(x, y) = 1;
    EXPECT_EQ(gridOf(shrunk, 40, 40), expected);
}

TEST(RgnBase, GrowthFailuresLeaveNoRegion)
{
    CRgn none, out;
    // Even distance 0, which changes no pixel, reports a source without a handle as E_FAIL.
    EXPECT_EQ(impl_GetExpandRgnData(out, none, 0, 10, 10, false), E_FAIL);
    EXPECT_EQ(impl_GetExpandRgnData(out, none, 3, 10, 10, false), E_FAIL);
    CRgn empty;
    ASSERT_TRUE(empty.CreateRectRgn(0, 0, 0, 0));
    // An empty source has a handle but no rectangles to grow. It gives the same code as a failed
    // region call, so callers cannot tell the two apart by the result.
    EXPECT_EQ(impl_GetExpandRgnData(out, empty, 1, 10, 10, true), E_OUTOFMEMORY);
    EXPECT_EQ(out.GetSafeHandle(), nullptr);

    CRgn source;
    regionOf(source, scattered(60, 40, 11));
    for (const Call call : {Call::ExtCreateRegion, Call::CombineRgn, Call::CreateRectRgn, Call::GetRegionData})
        for (const bool parallel : {false, true}) {
            const WorkerCount count(4);
            // The target holds a real region before the fault is set, so the null handle at the
            // end shows that the failure removed it. The order matters: CreateRectRgn is itself
            // one of the calls made to fail.
            ASSERT_TRUE(out.CreateRectRgn(0, 0, 1, 1));
            failCall(call);
            EXPECT_EQ(impl_GetExpandRgnData(out, source, 1, 60, 40, parallel), E_OUTOFMEMORY)
                << int(call) << " parallel " << parallel;
            clearFaults();
            EXPECT_EQ(out.GetSafeHandle(), nullptr);
        }
}

TEST(RgnBase, RectangleRangesBecomeOneRegion)
{
    std::vector<unsigned char> bytes(32 + 16 * 3);
    // Header size 32, type 1 for rectangles, 3 rectangles in 48 bytes; the bounding box is left at
    // zero.
    const RGNDATAHEADER header{32, 1, 3, 48, {}};
    const RECT rects[3] = {{0, 0, 2, 1}, {5, 0, 6, 1}, {0, 4, 3, 6}};
    std::memcpy(bytes.data(), &header, 32);
    std::memcpy(bytes.data() + 32, rects, 48);
    const auto* data = reinterpret_cast<const RGNDATA*>(bytes.data());
    CRgn out;
    // The range is half open: 1 to 1 is empty, and 2 to 4 runs past the three rectangles. Both are
    // refused, as is null data.
    EXPECT_EQ(regionFromRectRange(out, data, 1, 1), E_FAIL);
    EXPECT_EQ(regionFromRectRange(out, data, 2, 4), E_FAIL);
    EXPECT_EQ(regionFromRectRange(out, nullptr, 0, 1), E_FAIL);
    // Takes rectangles 1 and 2 only, so the pixels of rectangle 0 at the top left must stay unset.
    ASSERT_EQ(regionFromRectRange(out, data, 1, 3), S_OK);
    Grid expected(8, 8);
    expected.at(5, 0) = 1;
    for (std::int32_t y = 4; y < 6; ++y)
        for (std::int32_t x = 0; x < 3; ++x)
            expected.at(x, y) = 1;
    EXPECT_EQ(gridOf(out, 8, 8), expected);
}

TEST(RgnBase, BandsBecomeOneRegionInBandOrder)
{
    using SIMD::Raster::RegionRect;
    using SIMD::Raster::RegionRectBands;
    using SIMD::Raster::regionRectKey;
    QString errors;
    CRgn out;
    ASSERT_TRUE(out.CreateRectRgn(1, 1, 2, 2));
    // No bands, or bands without rectangles, give false without an error text and do not touch the
    // target. A caller needs the text to tell this from a failure.
    EXPECT_FALSE(impl_GetRgnRects(out, RegionRectBands(), errors));
    EXPECT_FALSE(impl_GetRgnRects(out, RegionRectBands(3), errors));
    EXPECT_NE(out.GetSafeHandle(), nullptr) << "left as it was";
    EXPECT_TRUE(errors.isEmpty());

    // The middle band stays empty and must be passed over without ending the walk.
    RegionRectBands bands(3);
    bands[0][regionRectKey(1, 0)] = RegionRect{0, 0, 4, 2};
    bands[2][regionRectKey(2, 0)] = RegionRect{0, 2, 4, 3};
    ASSERT_TRUE(impl_GetRgnRects(out, bands, errors));
    EXPECT_TRUE(errors.isEmpty());
    RECT box;
    // The two rectangles span the same columns and meet at row 2, so they join into the single
    // rectangle (0, 0, 4, 3).
    EXPECT_EQ(out.GetRgnBox(&box), SIMPLEREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 4);
    EXPECT_EQ(box.bottom, 3);

    // A failing region leaves none and says why.
    failCall(Call::ExtCreateRegion);
    // The target still holds the region built above; unlike the empty input, a failure takes it
    // away.
    EXPECT_FALSE(impl_GetRgnRects(out, bands, errors));
    clearFaults();
    EXPECT_EQ(out.GetSafeHandle(), nullptr);
    EXPECT_FALSE(errors.isEmpty());
}

TEST(RgnBase, PartRangesCoverTheTotal)
{
    std::int64_t begin[4], end[4];
    EXPECT_EQ(SIMD::Raster::partRanges(begin, end, 4, 2, 10), 4);
    // Each end is the next begin, so nothing is skipped or counted twice. The first three parts
    // take 2 and the last takes the remaining 4.
    const std::int64_t firsts[4] = {0, 2, 4, 6}, lasts[4] = {2, 4, 6, 10};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(begin[k], firsts[k]);
        EXPECT_EQ(end[k], lasts[k]);
    }
}
