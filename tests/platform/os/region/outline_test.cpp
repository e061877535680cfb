// Outlines: the loops of a ring and of two corner-touching squares, and on
// random regions the loops filled even-odd give the region back.
#include "region_grid.h"

#include <cerrno>
#include <random>

using namespace regiontest;

namespace {

using Loop = std::vector<POINT>;

// Lets a test write the corners it expects as a braced list in place.
Loop loop(std::initializer_list<POINT> points) { return Loop(points); }

// Compares corner by corner from index 0, so the same cycle begun at another corner, or walked the
// other way round, counts as different. The ring test thereby also fixes the starting corner and
// the direction.
bool same(const Loop& a, const Loop& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    return true;
}

std::string text(const std::vector<Loop>& loops)
{
    std::string s;
    for (const Loop& l : loops) {
        for (const POINT& p : l)
            s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
        s += "\n";
    }
    return s;
}

// Twice the signed area (positive: clockwise on screen, y down).
long long area2(const Loop& l)
{
    // Shoelace sum. The square (0,0), (3,0), (3,3), (0,3) gives 0 + 9 + 9 + 0 = 18, twice its 9
    // pixels.
    long long a = 0;
    for (std::size_t i = 0; i < l.size(); ++i) {
        const POINT& p = l[i];
        // The modulo pairs the last corner with the first, because a loop does not repeat its
        // starting point.
        const POINT& q = l[(i + 1) % l.size()];
        // The cast comes before the multiplication, so products of far-off coordinates are formed
        // in 64 bits and cannot overflow an int.
        a += (long long)p.x * q.y - (long long)q.x * p.y;
    }
    return a;
}

} // namespace

TEST(RegionOutline, RingHasAClockwiseOuterLoopAndACounterClockwiseHole)
{
    Owned ring(CreateRectRgn(0, 0, 10, 10));
    Owned hole(CreateRectRgn(3, 4, 7, 8));
    ASSERT_EQ(CombineRgn(ring, ring, hole, RGN_DIFF), COMPLEXREGION);
    std::vector<Loop> loops;
    ASSERT_TRUE(GetRgnOutline(ring, loops));
    ASSERT_EQ(loops.size(), 2u) << text(loops);
    // The outer loop comes first and starts at its top left corner. The hole starts at its top
    // right corner and runs left, so its signed area is negative.
    EXPECT_TRUE(same(loops[0], loop({{0, 0}, {10, 0}, {10, 10}, {0, 10}}))) << text(loops);
    EXPECT_TRUE(same(loops[1], loop({{7, 4}, {3, 4}, {3, 8}, {7, 8}}))) << text(loops);
    // The sums are 200 and -32; half of their total is 84, the 100 pixels of the square less the
    // 16 of the hole.
    EXPECT_GT(area2(loops[0]), 0);
    EXPECT_LT(area2(loops[1]), 0);
}

TEST(RegionOutline, CornerTouchingSquaresStaySeparate)
{
    for (bool falling : {true, false}) {
        Owned a(CreateRectRgn(0, 0, 3, 3));
        // The squares share only the point (3,3) on the falling diagonal, or (3,0) on the rising
        // one, so both ways of meeting at a corner are traced.
        Owned b(falling ? CreateRectRgn(3, 3, 6, 6) : CreateRectRgn(3, -3, 6, 0));
        ASSERT_NE(CombineRgn(a, a, b, RGN_OR), ERROR);
        std::vector<Loop> loops;
        ASSERT_TRUE(GetRgnOutline(a, loops));
        // A trace that ran on through the shared corner would give one loop of eight points
        // instead of two of four.
        ASSERT_EQ(loops.size(), 2u) << text(loops);
        for (const Loop& l : loops) {
            EXPECT_EQ(l.size(), 4u) << text(loops);
            EXPECT_EQ(area2(l), 18) << text(loops);
        }
    }
}

TEST(RegionOutline, LoopsFilledEvenOddGiveTheRegionBack)
{
    // The right and bottom edges are exclusive, so coordinates up to 34 never put a pixel outside
    // this window.
    const Grid window(-2, -2, 34, 34);
    std::mt19937 rng(10205);
    std::uniform_int_distribution<int> coord(-2, 34);
    for (int round = 0; round < 60; ++round) {
        Owned region(CreateRectRgn(0, 0, 0, 0));
        for (int i = 0; i < 2 + round % 12; ++i) {
            // C++ leaves the order of these four draws open, which does no harm here: corners may
            // come in any order.
            Owned part(CreateRectRgn(coord(rng), coord(rng), coord(rng), coord(rng)));
            // Every third part is combined by XOR, which cuts holes and corner contacts where it
            // overlaps earlier parts; OR alone would make them rarer.
            CombineRgn(region, region, part, i % 3 == 2 ? RGN_XOR : RGN_OR);
        }
        std::vector<Loop> loops;
        ASSERT_TRUE(GetRgnOutline(region, loops));
        Owned rebuilt(CreateRectRgn(0, 0, 0, 0));
        long long area = 0;
        for (const Loop& l : loops) {
            // Corners only: consecutive points alternate horizontal and
            // vertical steps.
            ASSERT_EQ(l.size() % 2, 0u);
            // Edges with an even index must be horizontal and those with an odd index vertical.
            // The wrap-around includes the closing edge, and a step of zero length fails either
            // way.
            for (std::size_t i = 0; i < l.size(); ++i) {
                const POINT& p = l[i];
                const POINT& q = l[(i + 1) % l.size()];
                EXPECT_TRUE(i % 2 == 0 ? (p.y == q.y && p.x != q.x) : (p.x == q.x && p.y != q.y)) << text(loops);
            }
            Owned filled(CreatePolygonRgn(l.data(), int(l.size()), ALTERNATE));
            // XOR across the loops is the even-odd rule: a pixel in a hole is covered by the outer
            // loop and by the hole's loop, and so cancels out.
            CombineRgn(rebuilt, rebuilt, filled, RGN_XOR);
            area += area2(l);
        }
        EXPECT_EQ(gridOf(rebuilt, window), gridOf(region, window)) << text(loops);
        // Outer loops minus holes: twice the pixel count.
        EXPECT_EQ(area, 2LL * gridOf(region, window).count());
    }
}

TEST(RegionOutline, EmptyAndMissingRegions)
{
    Owned empty(CreateRectRgn(0, 0, 0, 0));
    // The list starts with one stale loop, so finding it empty afterwards proves that the call
    // clears its output.
    std::vector<Loop> loops{Loop{}};
    EXPECT_TRUE(GetRgnOutline(empty, loops));
    EXPECT_TRUE(loops.empty());
    errno = 0;
    EXPECT_FALSE(GetRgnOutline(nullptr, loops));
    EXPECT_EQ(errno, EINVAL);
}

TEST(RegionOutline, LargeRegionsFarApartGiveTheRegionBack)
{
    // Thousands of corners, over columns whose high bits differ, with
    // pixels touching at corners everywhere.
    std::mt19937 rng(11110);
    std::bernoulli_distribution on(0.5);
    std::vector<RECT> rects;
    // Dividing the offset by -4 moves the blocks to rows from 17500, 0 and -16384. They share no
    // row or column, and the import receives them bottom block first.
    for (int offset : {-70000, 0, 65536})
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x)
                if (on(rng))
                    rects.push_back({offset + x, y - offset / 4, offset + x + 1, y - offset / 4 + 1});
    std::vector<unsigned char> bytes(32 + 16 * rects.size());
    const RGNDATAHEADER h{32, 1, std::uint32_t(rects.size()), std::uint32_t(16 * rects.size()), {}};
    std::memcpy(bytes.data(), &h, 32);
    std::memcpy(bytes.data() + 32, rects.data(), 16 * rects.size());
    Owned region(ExtCreateRegion(nullptr, std::uint32_t(bytes.size()), reinterpret_cast<const RGNDATA*>(bytes.data())));
    ASSERT_NE(region.h, nullptr);

    std::vector<Loop> loops;
    ASSERT_TRUE(GetRgnOutline(region, loops));
    std::size_t corners = 0;
    long long area = 0;
    Owned rebuilt(CreateRectRgn(0, 0, 0, 0));
    for (const Loop& l : loops) {
        corners += l.size();
        Owned filled(CreatePolygonRgn(l.data(), int(l.size()), ALTERNATE));
        CombineRgn(rebuilt, rebuilt, filled, RGN_XOR);
        area += area2(l);
    }
    EXPECT_GT(corners, 10000u);
    // Each rectangle is one distinct pixel, so twice the area is twice their number.
    EXPECT_EQ(area, 2LL * (long long)rects.size());
    // A grid over this range would need about 4.6 billion cells, so equality is tested by XOR
    // instead: two equal regions leave nothing.
    EXPECT_EQ(CombineRgn(rebuilt, rebuilt, region, RGN_XOR), NULLREGION);
}
