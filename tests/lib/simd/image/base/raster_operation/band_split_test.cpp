#include "lib/simd/image/base/raster_operation/band_split.h"

#include "lib/simd/support/raster_test_support.h"

#include <gtest/gtest.h>

#include <vector>

using namespace SIMD::Raster;

namespace {

std::vector<int> heightsOf(const std::vector<SIMD::Rect>& bands)
{
    std::vector<int> heights;
    for (const SIMD::Rect& b : bands)
        heights.push_back(b.bottom() - b.top() + 1);
    return heights;
}

// Bands of one rectangle cover it exactly, in order, with its columns.
void expectCover(const std::vector<SIMD::Rect>& bands, const SIMD::Rect& r)
{
    ASSERT_FALSE(bands.empty());
    int next = r.top();
    for (const SIMD::Rect& b : bands) {
        EXPECT_EQ(b.left(), r.left());
        EXPECT_EQ(b.right(), r.right());
        EXPECT_EQ(b.top(), next);
        next = b.bottom() + 1;
    }
    EXPECT_EQ(next, r.bottom() + 1);
}

} // namespace

TEST(BandSplit, PlanRectBands)
{
    struct Case {
        int workers, rows;
        std::vector<int> heights;
    } cases[] = {{8, 1000, std::vector<int>(8, 125)}, {3, 1000, {333, 333, 334}}, {8, 5, {1, 1, 1, 1, 1}}};
    for (const Case& c : cases) {
        RasterTest::WorkerCount workers(c.workers);
        std::vector<SIMD::Rect> bands(128);
        const SIMD::Rect r(4, 10, 50, 10 + c.rows - 1);
        const int n = planRectBands(bands.data(), 128, r);
        bands.resize(std::size_t(n));
        EXPECT_EQ(heightsOf(bands), c.heights);
        expectCover(bands, r);
    }
}

TEST(BandSplit, SplitRectIntoBands)
{
    struct Case {
        int rows, n;
        std::vector<int> heights;
    } cases[] = {
        {100, 8, {14, 14, 14, 14, 14, 14, 14, 2}},
        {35, 8, {5, 5, 5, 5, 5, 5, 5}},
        {32, 8, {4, 4, 4, 4, 4, 4, 4, 4}},
        {34, 8, {4, 4, 4, 4, 4, 4, 4, 4, 2}},
        {13, 8, {13}},
        {50, 1, {50}},
        {1000, 8, {142, 142, 142, 142, 142, 142, 142, 6}},
    };
    for (const Case& c : cases) {
        std::vector<SIMD::Rect> out;
        const SIMD::Rect r(0, 7, 9, 7 + c.rows - 1);
        splitRectIntoBands(out, r, c.n);
        EXPECT_EQ(heightsOf(out), c.heights) << c.rows << " rows, " << c.n;
        expectCover(out, r);
    }
    std::vector<SIMD::Rect> none;
    splitRectIntoBands(none, SIMD::Rect(0, 5, 9, 4), 8);
    EXPECT_TRUE(none.empty());
}

TEST(BandSplit, SplitRectsByCores)
{
    RasterTest::WorkerCount workers(8);
    const std::vector<SIMD::Rect> many(8, SIMD::Rect(0, 0, 9, 999));
    std::vector<SIMD::Rect> out;
    EXPECT_EQ(&splitRectsByCores(out, many, 8), &many);
    EXPECT_TRUE(out.empty());

    const std::vector<SIMD::Rect> two{SIMD::Rect(0, 0, 9, 30), SIMD::Rect(0, 40, 9, 71)};
    const std::vector<SIMD::Rect>& split = splitRectsByCores(out, two, 8);
    EXPECT_EQ(&split, &out);
    EXPECT_EQ(heightsOf(split), (std::vector<int>{31, 4, 4, 4, 4, 4, 4, 4, 4}));
}

// The column form: strips of w / (n - 1) columns from the left, one strip
// of the rest; the height decides whether a rectangle is cut.
TEST(BandSplit, SplitRectIntoStrips)
{
    struct Case {
        SIMD::Rect rect;
        int n;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {SIMD::Rect(0, 0, 99, 31), 8, {14, 14, 14, 14, 14, 14, 14, 2}},
        {SIMD::Rect(10, 5, 23, 9), 6, {2, 2, 2, 2, 2, 2, 2}},
        {SIMD::Rect(0, 0, 2, 9), 4, {3}},
        {SIMD::Rect(0, 0, 49, 9), 2, {50}},
        {SIMD::Rect(0, 0, 49, 9), 1, {50}},
        {SIMD::Rect(5, 0, 4, 9), 8, {}},
    };
    for (const Case& c : cases) {
        std::vector<SIMD::Rect> strips;
        splitRectIntoStrips(strips, c.rect, c.n);
        std::vector<int> widths;
        int next = c.rect.left();
        for (const SIMD::Rect& s : strips) {
            widths.push_back(s.right() - s.left() + 1);
            EXPECT_EQ(s.left(), next);
            EXPECT_EQ(s.top(), c.rect.top());
            EXPECT_EQ(s.bottom(), c.rect.bottom());
            next = s.right() + 1;
        }
        EXPECT_EQ(widths, c.widths) << c.rect.left() << " " << c.rect.right() << " n " << c.n;
    }
    // An invalid rectangle goes on whole.
    std::vector<SIMD::Rect> strips;
    splitRectIntoStrips(strips, SIMD::Rect(SIMD::unsetCoordinate, 0, 40, 9), 8);
    ASSERT_EQ(strips.size(), 1u);
}

TEST(BandSplit, SplitRectsByCoresIntoColumns)
{
    RasterTest::WorkerCount workers(8);
    const std::vector<SIMD::Rect> tall{SIMD::Rect(0, 0, 99, 31)};
    std::vector<SIMD::Rect> out;
    const auto& cut = splitRectsByCores<CutAxis::Columns>(out, tall, 8);
    ASSERT_EQ(cut.size(), 8u);
    EXPECT_EQ(cut[7], SIMD::Rect(98, 0, 99, 31));
    // 31 rows (below 4 x 8) stay whole, however wide.
    const std::vector<SIMD::Rect> low{SIMD::Rect(0, 0, 999, 30)};
    std::vector<SIMD::Rect> none;
    EXPECT_EQ(splitRectsByCores<CutAxis::Columns>(none, low, 8).size(), 1u);
    // Enough rectangles for the threads: the list itself.
    const std::vector<SIMD::Rect> many(8, SIMD::Rect(0, 0, 99, 99));
    std::vector<SIMD::Rect> unused;
    EXPECT_EQ(&splitRectsByCores<CutAxis::Columns>(unused, many, 8), &many);
}
