// The region rectangle lists against a scalar listing with the same merge
// rule, the coverage of what they list (every listed pixel once, nothing
// else), the worked examples, limits, bands, and the magic wand's region.
#include "lib/simd/image/base/raster_operation/flood/region_rects.h"

#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <vector>

using namespace SIMD::Raster;
using RasterTest::Grid;

namespace {

// The scalar rule: maximal runs per row, a run with the ends of the
// rectangle whose last row is directly above extends it.
RegionRectMap referenceList(const Grid<std::uint32_t>& g, std::uint32_t value, bool equal, const SIMD::Rect& area)
{
    // Each entry is keyed by its rectangle's last row and left column, so a key names the one
    // rectangle that can grow into the next row at that column. RegionRect leaves out its right
    // and bottom edge, while SIMD::Rect includes them, hence the <= in the loops here.
    RegionRectMap map;
    for (std::int32_t y = area.top(); y <= area.bottom(); ++y) {
        std::int32_t x = area.left();
        while (x <= area.right()) {
            // With equal set, pixels that hold value are listed; without it, pixels that differ
            // from value are. The same test serves both modes.
            if ((g.at(x, y) == value) != equal) {
                ++x;
                continue;
            }
            const std::int32_t x0 = x;
            // The bound is tested before the pixel is read. x stops one past the run, so it is
            // both the run's open right edge and the place where the search for the next run goes
            // on.
            while (x <= area.right() && (g.at(x, y) == value) == equal)
                ++x;
            auto above = map.find(regionRectKey(y - 1, x0));
            // In the first row of the area y - 1 lies outside it, so whatever the lookup gave is
            // not used. The left edges agree through the key, and the right edge must be compared:
            // under [0, 4) a run [0, 2) starts a new rectangle.
            if (y > area.top() && above != map.end() && above->second.right == x) {
                // The rectangle is copied out first because erasing the entry ends the life of
                // what the iterator points to.
                RegionRect r = above->second;
                map.erase(above);
                r.bottom = y + 1;
                // The grown rectangle moves to the key of its new last row, so the next row finds
                // it. Two rows of [0, 4) give {0, 0, 4, 1} under row 0, then {0, 0, 4, 2} under
                // row 1.
                map.emplace(regionRectKey(y, x0), r);
            } else {
                map.emplace(regionRectKey(y, x0), RegionRect{x0, y, x, y + 1});
            }
        }
    }
    return map;
}

// How many rectangles of bands cover each pixel.
Grid<int> coverage(const RegionRectBands& bands, std::int32_t w, std::int32_t h)
{
    // Counts rather than flags are kept, so that overlapping rectangles show up as 2, within a
    // band or between bands.
    Grid<int> count(w, h, 0);
    for (const RegionRectMap& map : bands)
        for (const auto& [key, r] : map) {
            // The key has to name the last covered row, which is bottom - 1 because bottom is
            // exclusive.
            EXPECT_EQ(key, regionRectKey(r.bottom - 1, r.left));
            for (std::int32_t y = r.top; y < r.bottom; ++y)
                for (std::int32_t x = r.left; x < r.right; ++x)
                    ++count.at(x, y);
        }
    return count;
}

// Compares the coverage count of every pixel of g with 1 if it should be listed and 0 otherwise,
// so gaps, overlaps and pixels outside area all fail. A failed ASSERT leaves just this helper; a
// caller that must stop has to ask HasFatalFailure itself.
void expectCoversExactly(const RegionRectBands& bands, const Grid<std::uint32_t>& g, std::uint32_t value, bool equal,
                         const SIMD::Rect& area, const std::string& where)
{
    const Grid<int> count = coverage(bands, g.width, g.height);
    for (std::int32_t y = 0; y < g.height; ++y)
        for (std::int32_t x = 0; x < g.width; ++x) {
            const bool inside = x >= area.left() && x <= area.right() && y >= area.top() && y <= area.bottom();
            const int expected = inside && (g.at(x, y) == value) == equal ? 1 : 0;
            ASSERT_EQ(count.at(x, y), expected) << where << " at " << x << "," << y;
        }
}

const std::uint32_t background = 0xFFFFFFFFu, ink = 0xFF000000u;

} // namespace

TEST(RegionRects, FollowTheScalarListingAtEveryWidthAndLimit)
{
    // The fixed seed makes the sequence of pictures and limits repeatable.
    RasterTest::Random random(107);
    for (std::int32_t w : RasterTest::sweepWidths()) {
        const std::int32_t h = 1 + std::int32_t(random() % 6);
        Grid<std::uint32_t> g(w, h);
        const std::vector<std::uint32_t> runs = RasterTest::randomRuns(
            std::size_t(w) * h, std::vector<std::uint32_t>{background, background, ink, 7u}, random);
        g.pixels = runs;
        // Rows that repeat the row above, so rectangles grow.
        for (std::int32_t y = 1; y < h; y += 2)
            for (std::int32_t x = 0; x < w; ++x)
                g.at(x, y) = g.at(x, y - 1);
        auto image = RasterTest::makeImage(g, false);
        const std::int32_t l = std::int32_t(random() % std::uint32_t(w));
        // The limits are none at all, one from column l past the right edge, and one that starts
        // left of the image and ends below it. As l is below w and h / 2 below h, each valid one
        // meets the image: with w = 10, h = 4, l = 3 the areas are columns 3 to 9 of all rows, and
        // columns 0 to 3 of rows 2 and 3.
        for (const SIMD::Rect& limit :
             {SIMD::Rect(), SIMD::Rect(l, 0, w + 5, h - 1), SIMD::Rect(-3, h / 2, l, h + 2)}) {
            // The expected area treats an invalid limit as the whole image and clips a valid one
            // to the image.
            const SIMD::Rect area = limit.isValid() ? image->rect().intersected(limit) : image->rect();
            for (bool equal : {false, true}) {
                RegionRectBands bands;
                const bool any = equal ? regionRectsEqual(bands, *image, background, limit)
                                       : regionRectsExcept(bands, *image, background, limit);
                const std::string where = "width " + std::to_string(w) + (equal ? " equal" : " except");
                const RegionRectMap expected = referenceList(g, background, equal, area);
                ASSERT_EQ(bands.size(), 1u) << where;
                // The return value tells whether anything was listed; the single band is there
                // even when it is empty.
                ASSERT_EQ(any, !expected.empty()) << where;
                // This compares keys as well as rectangles, so a right rectangle under a stale key
                // fails too.
                ASSERT_EQ(bands[0], expected) << where;
                expectCoversExactly(bands, g, background, equal, area, where);
                // A fatal failure inside the helper does not end this test, so the sweep is
                // stopped here.
                ASSERT_FALSE(testing::Test::HasFatalFailure());
            }
        }
    }
}

TEST(RegionRects, WorkedExamples)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::int32_t, std::int32_t>> runs; // one run [a, b) per row
        // The entries stand in the map's iteration order, by last row and then by left column.
        std::vector<std::pair<std::uint64_t, RegionRect>> expected;
    };
    // Rows merge only if both ends agree. The staircase keeps its left edge but changes its right
    // one, so every row stays apart; in the offset case the left edges 1 and 2 differ, so the
    // lookup for the second row finds nothing.
    const std::vector<Case> cases{
        {"rows [0, 4), [0, 4), [0, 2)",
         {{0, 4}, {0, 4}, {0, 2}},
         {{regionRectKey(1, 0), {0, 0, 4, 2}}, {regionRectKey(2, 0), {0, 2, 2, 3}}}},
        {"a staircase",
         {{0, 1}, {0, 2}, {0, 3}},
         {{regionRectKey(0, 0), {0, 0, 1, 1}},
          {regionRectKey(1, 0), {0, 1, 2, 2}},
          {regionRectKey(2, 0), {0, 2, 3, 3}}}},
        {"one column range over many rows", {{2, 5}, {2, 5}, {2, 5}, {2, 5}}, {{regionRectKey(3, 2), {2, 0, 5, 4}}}},
        {"offset by a column",
         {{1, 4}, {2, 5}},
         {{regionRectKey(0, 1), {1, 0, 4, 1}}, {regionRectKey(1, 2), {2, 1, 5, 2}}}},
    };
    for (const Case& c : cases) {
        Grid<std::uint32_t> g(6, std::int32_t(c.runs.size()), background);
        for (std::size_t y = 0; y < c.runs.size(); ++y)
            for (std::int32_t x = c.runs[y].first; x < c.runs[y].second; ++x)
                g.at(x, std::int32_t(y)) = ink;
        auto image = RasterTest::makeImage(g, false);
        RegionRectBands bands;
        EXPECT_TRUE(regionRectsExcept(bands, *image, background, SIMD::Rect())) << c.name;
        ASSERT_EQ(bands.size(), 1u);
        // Copying the map into a vector makes the comparison cover the order of iteration too.
        const std::vector<std::pair<std::uint64_t, RegionRect>> listed(bands[0].begin(), bands[0].end());
        EXPECT_EQ(listed, c.expected) << c.name;
    }
    // Two equal runs split by one failing pixel, both going on: two
    // rectangles growing side by side.
    Grid<std::uint32_t> split(9, 3, ink);
    // Column 4 cuts each row into [0, 4) and [5, 9). Both rectangles end in row 2, and their left
    // edges keep the keys apart.
    for (std::int32_t y = 0; y < 3; ++y)
        split.at(4, y) = background;
    auto image = RasterTest::makeImage(split, false);
    RegionRectBands bands;
    EXPECT_TRUE(regionRectsEqual(bands, *image, ink, SIMD::Rect()));
    const std::vector<std::pair<std::uint64_t, RegionRect>> listed(bands[0].begin(), bands[0].end());
    const std::vector<std::pair<std::uint64_t, RegionRect>> expected{{regionRectKey(2, 0), {0, 0, 4, 3}},
                                                                     {regionRectKey(2, 5), {5, 0, 9, 3}}};
    EXPECT_EQ(listed, expected);
}

TEST(RegionRects, LimitsAndInvalidImages)
{
    Grid<std::uint32_t> g(10, 10, background);
    g.at(3, 3) = ink;
    auto image = RasterTest::makeImage(g, false);
    // Two bands with an arbitrary entry serve as a marker: a call that replaces the output leaves
    // one band, and a call that refuses leaves these two.
    RegionRectBands untouched(2);
    untouched[1].emplace(5, RegionRect{1, 2, 3, 4});
    // An invalid limit lists the whole image.
    for (const SIMD::Rect& invalid :
         {SIMD::Rect(), SIMD::Rect(5, 0, 4, 9), SIMD::Rect(SIMD::unsetCoordinate, 0, 9, 9)}) {
        RegionRectBands bands = untouched;
        EXPECT_TRUE(regionRectsExcept(bands, *image, background, invalid));
        ASSERT_EQ(bands.size(), 1u);
        // The single ink pixel is the one thing that differs from background, so the whole image
        // yields one rectangle.
        EXPECT_EQ(bands[0].size(), 1u);
    }
    // A valid limit that misses the image, an image without buffer, and a
    // limit with nothing listed inside.
    RegionRectBands bands = untouched;
    EXPECT_FALSE(regionRectsExcept(bands, *image, background, SIMD::Rect(20, 0, 30, 9)));
    EXPECT_EQ(bands, untouched);
    ImageSource32 none(false);
    EXPECT_FALSE(regionRectsEqual(bands, none, background, SIMD::Rect()));
    EXPECT_EQ(bands, untouched);
    // This limit lies inside the image but misses the ink at (3, 3). The result is false as above,
    // yet the old bands are replaced by one empty band, so false alone does not mean that the
    // output was left as it was.
    EXPECT_FALSE(regionRectsExcept(bands, *image, background, SIMD::Rect(4, 4, 9, 9)));
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_TRUE(bands[0].empty());
}

TEST(RegionRects, EightBandsCoverWhatOneBandCovers)
{
    RasterTest::Random random(8);
    Grid<std::uint32_t> g(300, 200, background);
    // A shape 100 rows high across the band borders, and noise.
    for (std::int32_t y = 40; y < 140; ++y)
        for (std::int32_t x = 50; x < 120; ++x)
            g.at(x, y) = ink;
    for (int i = 0; i < 2000; ++i)
        g.at(std::int32_t(random() % 300), std::int32_t(random() % 200)) = 7u;
    RegionRectBands one;
    {
        // The inner scope ends this worker count and its image before the count of eight is set
        // up.
        RasterTest::WorkerCount workers(1);
        auto image = RasterTest::makeImage(g, true);
        EXPECT_TRUE(regionRectsExcept(one, *image, background, SIMD::Rect()));
    }
    ASSERT_EQ(one.size(), 1u);
    RasterTest::WorkerCount workers(8);
    auto image = RasterTest::makeImage(g, true);
    ASSERT_TRUE(image->parallelFlag());
    RegionRectBands eight;
    EXPECT_TRUE(regionRectsExcept(eight, *image, background, SIMD::Rect()));
    ASSERT_EQ(eight.size(), 8u);
    // Coverage is compared instead of the maps, because a rectangle that crosses a band border is
    // listed in pieces, one per band.
    EXPECT_EQ(coverage(eight, 300, 200), coverage(one, 300, 200));
    expectCoversExactly(eight, g, background, false, image->rect(), "eight bands");
    // Each band's rectangles lie within its rows: the bands of 200 / 7 rows.
    const std::int32_t bandRows = 200 / 7;
    // 200 / 7 gives 28 rows, so seven bands take rows 0 to 195 and the eighth takes the remaining
    // 4.
    for (std::size_t i = 0; i < eight.size(); ++i) {
        EXPECT_FALSE(eight[i].empty()) << i;
        for (const auto& [key, r] : eight[i]) {
            EXPECT_GE(r.top, std::int32_t(i) * bandRows) << i;
            // For the last band 8 * 28 is 224, which is cut to the image height of 200.
            EXPECT_LE(r.bottom, std::min<std::int32_t>(200, std::int32_t(i + 1) * bandRows)) << i;
        }
    }
}

TEST(RegionRects, FillRegionListsTheSeedsRegion)
{
    // A ring around a hole of another colour, a one-pixel line and column,
    // a lone pixel; the wand lists each as it is.
    Grid<std::uint32_t> g(40, 30, background);
    // The ring spans columns 5 to 19 and rows 5 to 14 and is 3 pixels thick; the hole of colour 5
    // fills columns 8 to 16 of rows 8 to 11.
    for (std::int32_t y = 5; y < 15; ++y)
        for (std::int32_t x = 5; x < 20; ++x)
            g.at(x, y) = (y < 8 || y >= 12 || x < 8 || x >= 17) ? ink : 5u;
    for (std::int32_t x = 2; x < 38; ++x)
        g.at(x, 20) = ink;
    g.at(30, 25) = ink;
    for (std::int32_t y = 1; y < 13; ++y)
        g.at(35, y) = ink;
    auto image = RasterTest::makeImage(g, false);
    struct Case {
        const char* name;
        SIMD::Point seed;
        SIMD::Rect clip;
        SIMD::Rect area; // the pixels expected, those of ink inside
    };
    // The ink shapes do not touch, so each seed reaches one of them, and the area is that shape's
    // bounding box, cut by the clip if there is one.
    const std::vector<Case> cases{
        {"ring", SIMD::Point(6, 6), SIMD::Rect(), SIMD::Rect(5, 5, 19, 14)},
        {"ring clipped", SIMD::Point(6, 6), SIMD::Rect(0, 0, 10, 10), SIMD::Rect(5, 5, 10, 10)},
        {"one-pixel line", SIMD::Point(10, 20), SIMD::Rect(), SIMD::Rect(2, 20, 37, 20)},
        {"one-pixel column", SIMD::Point(35, 3), SIMD::Rect(), SIMD::Rect(35, 1, 35, 12)},
        {"one pixel", SIMD::Point(30, 25), SIMD::Rect(), SIMD::Rect(30, 25, 30, 25)},
    };
    for (const Case& c : cases) {
        RegionRectBands bands;
        EXPECT_TRUE(fillRegionRects(bands, *image, c.seed, c.clip)) << c.name;
        // Only the pixels of the expected area are copied, so ink of the other shapes counts as
        // background. The hole comes along with its colour 5, which is not ink and therefore must
        // stay uncovered.
        Grid<std::uint32_t> only(40, 30, background);
        for (std::int32_t y = c.area.top(); y <= c.area.bottom(); ++y)
            for (std::int32_t x = c.area.left(); x <= c.area.right(); ++x)
                only.at(x, y) = g.at(x, y);
        expectCoversExactly(bands, only, ink, true, c.area, c.name);
    }
    RegionRectBands untouched(1);
    untouched[0].emplace(1, RegionRect{0, 0, 1, 1});
    RegionRectBands bands = untouched;
    // Column 40 is one past the last column of the image. The same bands go through all three
    // refused calls, so the comparison at the end covers each of them.
    EXPECT_FALSE(fillRegionRects(bands, *image, SIMD::Point(40, 0), SIMD::Rect()));
    EXPECT_FALSE(fillRegionRects(bands, *image, SIMD::Point(-1, 3), SIMD::Rect()));
    // A valid clip that misses the region lists nothing.
    EXPECT_FALSE(fillRegionRects(bands, *image, SIMD::Point(6, 6), SIMD::Rect(25, 0, 39, 10)));
    EXPECT_EQ(bands, untouched);
}
