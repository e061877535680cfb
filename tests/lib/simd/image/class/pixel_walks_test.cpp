// The walker bounds and the pixel walks of the 32-bit image on small
// fixtures.
#include "lib/simd/image/class/image_argb32.h"

#include "lib/simd/support/kernel_sweep.h"
#include "lib/simd/support/raster_test_support.h"

#include <gtest/gtest.h>

#include <limits>
#include <new>

#include <string>
#include <vector>

namespace {

using namespace SIMD::Raster;
using RasterTest::invalidArgumentText;

constexpr std::uint32_t white = 0xFFFFFFFFu;
constexpr std::uint32_t black = 0xFF000000u;
constexpr std::uint32_t mark = 0xFF00FF00u;

// An image drawn from rows of text: '.' white, '#' black, 'o' red.
class Drawing {
public:
    explicit Drawing(const std::vector<std::string>& rows) : image(true)
    {
        image.create(SIMD::Size(std::int32_t(rows[0].size()), std::int32_t(rows.size())));
        for (std::int32_t y = 0; y < std::int32_t(rows.size()); ++y)
            for (std::int32_t x = 0; x < std::int32_t(rows[0].size()); ++x)
                *image.source().pixel(x, y) = rows[y][x] == '#' ? black : rows[y][x] == 'o' ? 0xFFFF0000u : white;
        image.initWalkBounds();
    }
    std::uint32_t at(std::int32_t x, std::int32_t y) { return *image.source().pixel(x, y); }
    std::int32_t count(std::uint32_t colour)
    {
        std::int32_t n = 0;
        for (std::int32_t y = 0; y < image.source().height(); ++y)
            for (std::int32_t x = 0; x < image.source().width(); ++x)
                n += at(x, y) == colour;
        return n;
    }
    ImageARGB32 image;
};

TEST(WalkBounds, InitAndFit)
{
    Drawing d({"..........", "..........", "..........", "..........", ".......#..", "..........", "..........",
               ".........."});
    const ImageARGB32& image = d.image;
    EXPECT_TRUE(image.walkBoundsValid());
    EXPECT_EQ(image.walkWidth(), 10);
    EXPECT_EQ(image.walkHeight(), 8);
    EXPECT_EQ(image.walkBound(ImageARGB32::WalkLower)[0], -1);
    EXPECT_EQ(image.walkBound(ImageARGB32::WalkUpper)[1], 8);
    EXPECT_EQ(image.walkBound(ImageARGB32::Multipliers)[1], image.source().stridePixels());
    EXPECT_EQ(image.walkPixelXY(3, 2), image.source().pixel(3, 2));

    d.image.fitWalkBounds(0);
    EXPECT_EQ(image.walkLeft(), 7);
    EXPECT_EQ(image.walkRight(), 7);
    EXPECT_EQ(image.walkTop(), 4);
    EXPECT_EQ(image.walkBottom(), 4);
    EXPECT_EQ(image.walkWidth(), 1);
    EXPECT_EQ(image.walkHeight(), 1);
    EXPECT_TRUE(image.insideWalkBounds({7, 4}));
    EXPECT_FALSE(image.insideWalkBounds({6, 4}));
    EXPECT_FALSE(image.insideWalkBounds({7, 5}));

    d.image.fitWalkBounds(2);
    EXPECT_EQ(image.walkLeft(), 5);
    EXPECT_EQ(image.walkRight(), 9);
    EXPECT_EQ(image.walkTop(), 2);
    EXPECT_EQ(image.walkBottom(), 6);

    // The black form also turns every drawn pixel black.
    Drawing red({"....", ".o..", "...#"});
    red.image.fitWalkBoundsToBlack(0);
    EXPECT_EQ(red.at(1, 1), black);
    EXPECT_EQ(red.image.walkLeft(), 1);
    EXPECT_EQ(red.image.walkBottom(), 2);
    EXPECT_EQ(red.count(black), 2);

    // Nothing drawn: an empty walk area, except on a 1 x 1 image.
    Drawing blank({"....", "...."});
    blank.image.fitWalkBounds(0);
    EXPECT_EQ(blank.image.walkLeft(), 3);
    EXPECT_EQ(blank.image.walkRight(), 0);
    EXPECT_LE(blank.image.walkWidth(), 0);
    for (std::int32_t x = 0; x < 4; ++x)
        EXPECT_FALSE(blank.image.insideWalkBounds({x, 0}));
    Drawing one({"."});
    one.image.fitWalkBounds(0);
    EXPECT_TRUE(one.image.insideWalkBounds({0, 0}));

    // Copying takes the other image's bounds when the rectangles agree.
    Drawing other({"..........", "..........", "..........", "..........", "..........", "..........", "..........",
                   ".........."});
    other.image.copyWalkBounds(d.image, 0);
    EXPECT_EQ(other.image.walkLeft(), 5);
    EXPECT_EQ(other.image.walkBottom(), 6);
}

TEST(PixelWalks, ReachRightNeedsMoreThanLimitPixels)
{
    for (const int length : {9, 10}) {
        Drawing d(
            {std::string(12, '.'), std::string(length, '#') + std::string(12 - length, '.'), std::string(12, '.')});
        point_vector buffer(36);
        WalkPoint start{0, 1};
        const bool reached = d.image.reachRight(start, mark, black, buffer, 8);
        EXPECT_EQ(reached, length == 10);
        if (reached) {
            EXPECT_EQ(start, (WalkPoint{9, 1}));
        } else {
            EXPECT_EQ(start, (WalkPoint{0, 1}));
            EXPECT_EQ(buffer.size(), 9u);
        }
        // The start and the first two added pixels hold the key again.
        EXPECT_EQ(d.at(0, 1), black);
        EXPECT_EQ(d.at(1, 1), black);
        EXPECT_EQ(d.at(2, 1), black);
        EXPECT_EQ(d.at(3, 1), mark);
        EXPECT_EQ(d.at(length - 1, 1), mark);
    }

    Drawing edge({"...#", "...#"});
    point_vector buffer(8);
    WalkPoint start{3, 0};
    EXPECT_FALSE(edge.image.reachRight(start, mark, black, buffer, 1));
    EXPECT_EQ(buffer.size(), 1u);
}

TEST(PixelWalks, TheOtherReachesFollowTheirDirection)
{
    // A diagonal line down to the left, walked from its top right end.
    Drawing d({".....#", "....#.", "...#..", "..#...", ".#....", "#....."});
    point_vector buffer(36);
    WalkPoint start{5, 0};
    EXPECT_TRUE(d.image.reachLeft(start, mark, black, buffer, 3));
    EXPECT_EQ(start, (WalkPoint{1, 4}));

    Drawing again({".....#", "....#.", "...#..", "..#...", ".#....", "#....."});
    start = {5, 0};
    EXPECT_TRUE(again.image.reachDown(start, mark, black, buffer, 4));
    EXPECT_EQ(start, (WalkPoint{0, 5}));

    Drawing up({"#.", "#.", "#.", "#."});
    start = {0, 3};
    EXPECT_FALSE(up.image.reachUp(start, mark, black, buffer, 3));
    start = {0, 3};
    Drawing up2({"#.", "#.", "#.", "#."});
    EXPECT_TRUE(up2.image.reachUp(start, mark, black, buffer, 2));
    EXPECT_EQ(start, (WalkPoint{0, 0}));
}

TEST(PixelWalks, RegionFillsCountTheirNeighbours)
{
    Drawing single({"...", ".#.", "..."});
    point_vector buffer(9);
    EXPECT_EQ(single.image.fill4Count({1, 1}, mark, black, buffer), 1u);
    EXPECT_EQ(single.at(1, 1), mark);

    // A diagonal chain is one region for the 8-form only.
    const std::vector<std::string> chain = {"#....", ".#...", "..#..", "...#.", "....#"};
    Drawing four(chain), eight(chain);
    point_vector big(25);
    EXPECT_EQ(four.image.fill4Count({0, 0}, mark, black, big), 1u);
    EXPECT_EQ(four.count(mark), 1);
    EXPECT_EQ(eight.image.fill8Count({0, 0}, mark, black, big), 5u);
    EXPECT_EQ(eight.count(mark), 5);
    EXPECT_EQ(big.at(0), (WalkPoint{0, 0}));
    EXPECT_EQ(big.at(4), (WalkPoint{4, 4}));

    // A region of white around a ring stops at the ring.
    Drawing ring({".....", ".###.", ".#.#.", ".###.", "....."});
    EXPECT_EQ(ring.image.fill4Count({0, 0}, mark, white, big), 16u);
    EXPECT_EQ(ring.at(2, 2), white);
    ring.image.fill4({2, 2}, mark, white, big);
    EXPECT_EQ(ring.at(2, 2), mark);
}

TEST(PixelWalks, ExtendRayPaintsTheGapUpToItsLimit)
{
    // Line end (5, 2) coming from (2, 2); a white gap of five pixels.
    Drawing wide({"..............", "..............", "..####.....#..", "..............", ".............."});
    wide.image.extendRay({5, 2}, {2, 2}, 3, mark, white);
    EXPECT_EQ(wide.count(mark), 3);
    EXPECT_EQ(wide.at(6, 2), mark);
    EXPECT_EQ(wide.at(8, 2), mark);

    // A gap of two pixels: both painted, and the ray stops at the line
    // beyond.
    Drawing narrow({"........#.....", "........#.....", "..####..#.....", "........#.....", "........#....."});
    narrow.image.extendRay({5, 2}, {2, 2}, 3, mark, white);
    EXPECT_EQ(narrow.count(mark), 2);
    EXPECT_EQ(narrow.at(6, 2), mark);
    EXPECT_EQ(narrow.at(7, 2), mark);

    // From the border outwards nothing is painted; two equal points give no
    // direction.
    Drawing border({"####..", "......"});
    border.image.extendRay({0, 0}, {3, 0}, 3, mark, white);
    EXPECT_EQ(border.count(mark), 0);
    border.image.extendRay({3, 0}, {3, 0}, 3, mark, white);
    EXPECT_EQ(border.count(mark), 0);
}

// Walks cannot run past their buffer or the image: a mark equal to the key,
// a buffer smaller than the walk area and a start outside it are refused
// before any pixel changes, and bounds made for another buffer are made
// again.
TEST(PixelWalks, RefuseWhatCouldOverrunTheBuffer)
{
    RasterTest::AssertionCatcher catcher;
    Drawing d({"###", "###", "###"});
    point_vector small(4), enough(9);
    EXPECT_EQ(invalidArgumentText([&] {
                  d.image.fill4Count({0, 0}, black, black, enough);
              }).find("mark == key") != std::string::npos,
              true);
    EXPECT_NE(invalidArgumentText([&] { d.image.fill8Count({0, 0}, mark, black, small); }), "");
    WalkPoint start{0, 0};
    EXPECT_NE(invalidArgumentText([&] { d.image.reachRight(start, mark, black, small, 2); }), "");
    EXPECT_EQ(d.count(black), 9);
    EXPECT_EQ(d.image.fill4Count({5, 5}, mark, black, enough), 0u);
    WalkPoint outside{3, 1};
    EXPECT_FALSE(d.image.reachLeft(outside, mark, black, enough, 0));
    EXPECT_EQ(outside, (WalkPoint{3, 1}));
    EXPECT_EQ(d.image.fill8Count({-1, 0}, mark, black, enough), 0u);
    EXPECT_EQ(d.count(black), 9);
    EXPECT_EQ(d.image.fill8Count({1, 1}, mark, black, enough), 9u);

    // A new, larger buffer: the old bounds no longer describe it.
    d.image.release();
    d.image.create(SIMD::Size(5, 2));
    for (std::int32_t y = 0; y < 2; ++y)
        for (std::int32_t x = 0; x < 5; ++x)
            *d.image.source().pixel(x, y) = black;
    point_vector ten(10);
    EXPECT_EQ(d.image.fill4Count({4, 1}, mark, black, ten), 10u);
    EXPECT_TRUE(catcher.reports().empty());

    // The buffer itself reports a push beyond its capacity and drops it.
    point_vector one(1);
    one.push({1, 1});
    one.push({2, 2});
    EXPECT_EQ(one.size(), 1u);
    EXPECT_EQ(catcher.reports().size(), 1u);

    // The largest capacity cannot hold its extra point: refused, not wrapped
    // to an empty array that pushes would overrun.
    EXPECT_THROW(point_vector(std::numeric_limits<std::uint64_t>::max()), std::bad_array_new_length);
    // Nor one whose byte count wraps: a capacity of 2^61 points is 2^64 bytes.
    EXPECT_THROW(point_vector(std::uint64_t(1) << 61), std::bad_array_new_length);
    EXPECT_THROW(point_vector(std::numeric_limits<std::uint64_t>::max() / 8), std::bad_array_new_length);
}

} // namespace
