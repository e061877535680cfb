// Image8's gradient fill (right-angle and angled paths, widening, last
// position, the area clipped to the image) and its drawn-pixel bounds with
// the neighbourhood and whole-image helpers.
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace {

using namespace SIMD::Raster;
using RasterTest::Grid;

void fill(Image8& image, const Grid<std::uint8_t>& grid)
{
    image.create(SIMD::Size(grid.width, grid.height));
    RasterTest::store(grid, image.source());
}

Grid<std::uint8_t> pixels(const Image8& image) { return RasterTest::load(image.source()); }

const SIMD::Rect noArea(INT_MIN, INT_MIN, INT_MIN, INT_MIN);

TEST(FillGradient, RowsOfTheWorkedExample)
{
    Image8 image(false);
    Grid<std::uint8_t> grid(6, 10, 255);
    grid.at(4, 4) = 17; // not a key pixel: never changed
    fill(image, grid);
    ASSERT_TRUE(image.fillGradient(200, 0, 0, 0, 100, 255, SIMD::Rect(0, 2, 5, 7)));
    const int rows[10] = {0, 0, 0, 40, 80, 120, 160, 200, 200, 200};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(image.source().row(y)[x], x == 4 && y == 4 ? 17 : rows[y]) << x << "," << y;
    EXPECT_TRUE(image.changed());
}

TEST(FillGradient, DirectionsExtentsAndRefusals)
{
    // Key pixels in rows 3 .. 6 of a 10 x 10 image; the ends of the ramp sit
    // on the first and last key rows (columns) without an area.
    Grid<std::uint8_t> keys(10, 10, 0);
    for (int y = 3; y <= 6; ++y)
        for (int x = 3; x <= 6; ++x)
            keys.at(x, y) = 255;
    struct Row {
        int angle;
        bool alongRows;
        bool firstAtLow; // the first value lies at the top or left
    };
    for (const Row& r :
         {Row{0, true, false}, Row{360, true, false}, Row{180, true, true}, Row{-180, true, true}, Row{90, false, true},
          Row{-270, false, true}, Row{270, false, false}, Row{-90, false, false}}) {
        Image8 image(false);
        fill(image, keys);
        ASSERT_TRUE(image.fillGradient(200, 50, r.angle, 0, 100, 255, noArea)) << r.angle;
        auto at = [&](int p) { return r.alongRows ? image.source().row(p)[4] : image.source().row(4)[p]; };
        EXPECT_EQ(at(3), r.firstAtLow ? 200 : 50) << r.angle;
        EXPECT_EQ(at(6), r.firstAtLow ? 50 : 200) << r.angle;
        EXPECT_EQ(image.source().row(0)[0], 0);
    }
    // One key row at 0 degrees, one key column at 90, and a last position of
    // 0 at a right angle: false, nothing changed.
    Grid<std::uint8_t> line(8, 8, 0);
    for (int x = 0; x < 8; ++x)
        line.at(x, 2) = 255;
    Image8 image(false);
    fill(image, line);
    EXPECT_FALSE(image.fillGradient(200, 0, 0, 0, 100, 255, noArea));
    EXPECT_FALSE(image.fillGradient(200, 0, 90, 0, 100, 255, SIMD::Rect(3, 3, 3, 3)));
    EXPECT_FALSE(image.fillGradient(200, 0, 0, 0, 0, 255, SIMD::Rect(0, 0, 7, 7)));
    EXPECT_FALSE(image.fillGradient(200, 0, 30, 0, 100, 9, noArea));
    EXPECT_EQ(pixels(image), line);
}

TEST(FillGradient, WideningAtTheBorder)
{
    // Key rows 6 .. 9 of 10, filled upwards with a minimum width of 8: the
    // high end lies on the bottom row, so the low end stays and the ramp
    // runs on below the image: the bottom row falls short of the first
    // value.
    Grid<std::uint8_t> keys(4, 10, 0);
    for (int y = 6; y < 10; ++y)
        for (int x = 0; x < 4; ++x)
            keys.at(x, y) = 255;
    Image8 image(false);
    fill(image, keys);
    ASSERT_TRUE(image.fillGradient(240, 0, 0, 8, 100, 255, noArea));
    EXPECT_EQ(image.source().row(6)[0], 0);
    EXPECT_EQ(image.source().row(9)[0], 90); // 3 of 8 steps of 30
}

TEST(FillGradient, AngledPathAndTheClippedArea)
{
    Grid<std::uint8_t> keys(20, 20, 255);
    Image8 image(false);
    fill(image, keys);
    ASSERT_TRUE(image.fillGradient(200, 0, 45, 0, 100, 255, SIMD::Rect(0, 0, 19, 19)));
    // 45 degrees: the first value at the bottom left, the second at the top
    // right.
    EXPECT_EQ(image.source().row(19)[0], 200);
    EXPECT_EQ(image.source().row(0)[19], 0);
    const Grid<std::uint8_t> whole = pixels(image);
    // An area reaching outside the image gives the result of the area
    // clipped to it, and reads and writes nothing outside.
    Image8 other(false);
    fill(other, keys);
    ASSERT_TRUE(other.fillGradient(200, 0, 45, 0, 100, 255, SIMD::Rect(-50, -7, 400, 19)));
    EXPECT_EQ(pixels(other), whole);
    // A last position of 0 at another angle: only the two end values.
    other.release();
    fill(other, keys);
    ASSERT_TRUE(other.fillGradient(200, 0, 30, 0, 0, 255, noArea));
    for (std::uint8_t p : pixels(other).pixels)
        EXPECT_TRUE(p == 0 || p == 200);
}

TEST(DrawnPixelBounds, BoundsMinimaAndStretch)
{
    Grid<std::uint8_t> grid(16, 8, 255);
    grid.at(3, 4) = 100;
    grid.at(10, 2) = 30;
    Image8 image(false);
    fill(image, grid);
    image.computeBounds();
    EXPECT_EQ(image.boundsLeft(), 3);
    EXPECT_EQ(image.boundsRight(), 10);
    EXPECT_EQ(image.boundsTop(), 2);
    EXPECT_EQ(image.boundsBottom(), 4);
    EXPECT_EQ(image.boundsWidth(), 8);
    EXPECT_EQ(image.boundsHeight(), 3);
    EXPECT_EQ(image.boundsBefore()[0], 2);
    EXPECT_EQ(image.boundsBefore()[1], 1);
    EXPECT_EQ(image.boundsAfter()[0], 11);
    EXPECT_EQ(image.boundsAfter()[1], 5);
    EXPECT_TRUE(image.boundsContain(SIMD::Point(3, 2)));
    EXPECT_FALSE(image.boundsContain(SIMD::Point(11, 3)));
    EXPECT_TRUE(image.imageContains(SIMD::Point(15, 7)));
    EXPECT_FALSE(image.imageContains(SIMD::Point(16, 0)));
    EXPECT_EQ(image.minimumIn(SIMD::Point(0, 0), SIMD::Point(5, 7)), 100);
    EXPECT_EQ(image.minimumIn(SIMD::Point(0, 0), SIMD::Point(15, 7)), 30);
    EXPECT_EQ(image.minimumIn(SIMD::Point(12, 0), SIMD::Point(15, 7)), 255);
    EXPECT_EQ(image.pixelAt(SIMD::Point(10, 2)), image.source().row(2) + 10);

    std::uint8_t p = 177;
    Image8::stretchAboveMinimum(&p, 100);
    EXPECT_EQ(p, 126);
    p = 255;
    Image8::stretchAboveMinimum(&p, 100);
    EXPECT_EQ(p, 254);
    p = 254;
    Image8::stretchAboveMinimum(&p, 254);
    EXPECT_EQ(p, 0);
    p = 77;
    Image8::stretchAboveMinimum(&p, 0);
    EXPECT_EQ(p, 77);

    // Wide rows are searched a block at a time from each end: pixels on
    // either side of a block edge, and rows of no multiple of a block.
    for (std::int32_t w : {63, 64, 65, 130, 200})
        for (std::int32_t x : {0, 1, 62, 63, 64, 65, 127, 128, 199}) {
            if (x >= w)
                continue;
            Grid<std::uint8_t> g(w, 3, 255);
            g.at(x, 1) = 0;
            if (x + 2 < w)
                g.at(x + 2, 2) = 254;
            Image8 wide(false);
            fill(wide, g);
            wide.computeBounds();
            EXPECT_EQ(wide.boundsLeft(), x) << w << " " << x;
            EXPECT_EQ(wide.boundsRight(), x + 2 < w ? x + 2 : x) << w << " " << x;
            EXPECT_EQ(wide.boundsTop(), 1);
            EXPECT_EQ(wide.boundsBottom(), x + 2 < w ? 2 : 1);
        }

    // All white: no point inside, every square 255.
    Image8 white(false);
    fill(white, Grid<std::uint8_t>(5, 5, 255));
    white.computeBounds();
    EXPECT_FALSE(white.boundsContain(SIMD::Point(2, 2)));
    EXPECT_EQ(white.minimumIn(SIMD::Point(0, 0), SIMD::Point(4, 4)), 255);

    // Taking bounds over: the same rectangle copies, another size or unset
    // bounds compute this image's own.
    Image8 copy(false);
    fill(copy, grid);
    copy.takeBoundsFrom(image);
    EXPECT_EQ(copy.boundsRight(), 10);
    Image8 small(false);
    Grid<std::uint8_t> smallGrid(4, 4, 255);
    smallGrid.at(1, 1) = 0;
    fill(small, smallGrid);
    small.takeBoundsFrom(image);
    EXPECT_EQ(small.boundsRight(), 1);
    Image8 unset(false);
    fill(unset, grid);
    copy.takeBoundsFrom(unset);
    EXPECT_EQ(copy.boundsLeft(), 3);
}

TEST(DrawnPixelBounds, MaskAroundBlackAndUniteWhite)
{
    Grid<std::uint8_t> grid(7, 5, 0xF7);
    grid.at(3, 2) = 0;
    Image8 image(false);
    fill(image, grid);
    image.resetBounds();
    image.maskAroundBlack(1);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            const bool near = x >= 2 && x <= 4 && y >= 1 && y <= 3;
            EXPECT_EQ(image.source().row(y)[x], x == 3 && y == 2 ? 0 : near ? 0x07 : 0xF7) << x << "," << y;
        }

    Grid<std::uint8_t> a(3, 1), b(3, 1);
    a.pixels = {255, 10, 20};
    b.pixels = {30, 255, 40};
    Image8 first(false), second(false);
    fill(first, a);
    fill(second, b);
    first.uniteWhite(second);
    EXPECT_EQ(pixels(first).pixels, (std::vector<std::uint8_t>{255, 255, 20}));
    EXPECT_EQ(pixels(second).pixels, (std::vector<std::uint8_t>{255, 255, 0}));
    // A smaller other image: nothing changes.
    Image8 big(false), tiny(false);
    fill(big, Grid<std::uint8_t>(4, 4, 255));
    fill(tiny, Grid<std::uint8_t>(2, 4, 7));
    big.uniteWhite(tiny);
    EXPECT_EQ(pixels(tiny), Grid<std::uint8_t>(2, 4, 7));
    EXPECT_EQ(pixels(big), Grid<std::uint8_t>(4, 4, 255));
}

TEST(DrawnPixelBounds, WholeImageHelpers)
{
    Grid<std::uint8_t> g(3, 2);
    g.pixels = {1, 2, 255, 4, 2, 6};
    Image8 image(false), other(false), wrong(false);
    fill(image, g);
    Grid<std::uint8_t> o(3, 2);
    o.pixels = {9, 0, 9, 0, 9, 9};
    fill(other, o);
    fill(wrong, Grid<std::uint8_t>(2, 2, 5));

    EXPECT_FALSE(image.clearWhereOtherDiffers(9, wrong));
    EXPECT_FALSE(image.maxWith(wrong));
    EXPECT_FALSE(image.replaceValueFrom(2, wrong));
    EXPECT_EQ(pixels(image), g);

    image.replaceValue(7, 2);
    EXPECT_EQ(pixels(image).pixels, (std::vector<std::uint8_t>{1, 7, 255, 4, 7, 6}));
    EXPECT_TRUE(image.replaceValueFrom(7, other));
    EXPECT_EQ(pixels(image).pixels, (std::vector<std::uint8_t>{1, 0, 255, 4, 9, 6}));
    EXPECT_TRUE(image.maxWith(other));
    EXPECT_EQ(pixels(image).pixels, (std::vector<std::uint8_t>{9, 0, 255, 4, 9, 9}));
    EXPECT_TRUE(image.clearWhereOtherDiffers(9, other));
    EXPECT_EQ(pixels(image).pixels, (std::vector<std::uint8_t>{9, 0, 255, 0, 9, 9}));
    image.keepWhite();
    EXPECT_EQ(pixels(image).pixels, (std::vector<std::uint8_t>{0, 0, 255, 0, 0, 0}));
    image.fillValue(3);
    EXPECT_EQ(pixels(image), Grid<std::uint8_t>(3, 2, 3));

    image.copyOverlap(wrong);
    EXPECT_EQ(pixels(image).pixels, (std::vector<std::uint8_t>{5, 5, 3, 5, 5, 3}));
    wrong.copyOverlap(other);
    EXPECT_EQ(pixels(wrong).pixels, (std::vector<std::uint8_t>{9, 0, 0, 9}));

    ImageARGB32 argb(false);
    argb.create(SIMD::Size(3, 2));
    RasterTest::Grid<std::uint32_t> words(3, 2);
    words.pixels = {0, 1, 0xFF000000u, 0, 0, 7};
    RasterTest::store(words, argb.source());
    image.maskFromARGB(argb);
    EXPECT_EQ(pixels(image).pixels, (std::vector<std::uint8_t>{0, 255, 255, 0, 0, 255}));
    wrong.maskFromARGB(argb);
    EXPECT_EQ(pixels(wrong).pixels, (std::vector<std::uint8_t>{9, 0, 0, 9}));
}

} // namespace
