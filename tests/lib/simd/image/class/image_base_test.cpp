// The image classes: create, copy, crop, swap and release rules with what a
// failed operation leaves behind, the colour cache, the temporary colour
// and the list of rectangles.
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"

#include "lib/simd/support/kernel_sweep.h"
#include "lib/simd/support/raster_test_support.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace SIMD::Raster;
using RasterTest::Grid;
using RasterTest::invalidArgumentText;

Grid<std::uint32_t> numbered(std::int32_t w, std::int32_t h)
{
    Grid<std::uint32_t> grid(w, h);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            grid.at(x, y) = 0xFF000000u | std::uint32_t(y << 12 | x);
    return grid;
}

void fill(ImageARGB32& image, const Grid<std::uint32_t>& grid)
{
    image.create(SIMD::Size(grid.width, grid.height));
    RasterTest::store(grid, image.source());
}

TEST(ImageBase, CreateOnAnImageWithPixelsThrowsAndLeavesItReleased)
{
    ImageARGB32 image(true);
    fill(image, numbered(10, 10));
    EXPECT_TRUE(image.changed());
    EXPECT_EQ(invalidArgumentText([&] { image.create(SIMD::Size(5, 5)); }), "ImageSource (206) : create: start_");
    EXPECT_FALSE(image.source().isValid());
    EXPECT_FALSE(image.changed());
    EXPECT_TRUE(image.colorSet().empty());

    Image8 small(true);
    EXPECT_EQ(invalidArgumentText([&] { small.create(SIMD::Size(0, 3)); }),
              "ImageSource (209) : create: size.isEmpty()");
    EXPECT_FALSE(small.source().isValid());
    small.create(SIMD::Size(3, 3));
    EXPECT_TRUE(small.source().isValid());
}

TEST(ImageBase, CopyFromGivesEqualPixelsOrFailsReleased)
{
    for (const bool parallel : {false, true}) {
        RasterTest::WorkerCount workers(parallel ? 4 : 1);
        ImageARGB32 source(true);
        fill(source, numbered(150, 133));
        ImageARGB32 copy(true);
        copy.copyFrom(source);
        EXPECT_EQ(RasterTest::load(copy.source()), numbered(150, 133));
        EXPECT_TRUE(copy.changed());

        Image8 source8(true), copy8(true);
        RasterTest::Random random(4);
        const Grid<std::uint8_t> grid8 = RasterTest::randomGrid8(random, 141, 130);
        source8.create(SIMD::Size(grid8.width, grid8.height));
        RasterTest::store(grid8, source8.source());
        copy8.copyFrom(source8);
        EXPECT_EQ(RasterTest::load(copy8.source()), grid8);

        // Into an image that holds pixels: the error of create, and released.
        EXPECT_EQ(invalidArgumentText([&] { copy.copyFrom(source); }), "ImageSource (206) : create: start_");
        EXPECT_FALSE(copy.source().isValid());
        EXPECT_FALSE(copy.changed());
    }
}

TEST(ImageBase, CropKeepsThePartInsideOrThrowsUnchanged)
{
    ImageARGB32 image(true);
    fill(image, numbered(100, 50));
    image.crop(SIMD::Rect(10, 5, 19, 14));
    ASSERT_EQ(image.source().width(), 10);
    ASSERT_EQ(image.source().height(), 10);
    EXPECT_EQ(*image.source().pixel(0, 0), numbered(100, 50).at(10, 5));
    EXPECT_EQ(*image.source().pixel(9, 9), numbered(100, 50).at(19, 14));
    EXPECT_TRUE(image.changed());

    ImageARGB32 whole(true);
    fill(whole, numbered(100, 50));
    whole.crop(SIMD::Rect(0, 0, 99, 49));
    EXPECT_EQ(RasterTest::load(whole.source()), numbered(100, 50));

    for (const SIMD::Rect& outside : {SIMD::Rect(90, 0, 100, 0), SIMD::Rect(-1, 0, 5, 5), SIMD::Rect(5, 5, 4, 4)}) {
        ImageARGB32 kept(true);
        fill(kept, numbered(100, 50));
        kept.changed() = false;
        EXPECT_EQ(invalidArgumentText([&] { kept.crop(outside); }), "ImageBase (129) : !isValid(rect)");
        EXPECT_EQ(RasterTest::load(kept.source()), numbered(100, 50));
        EXPECT_FALSE(kept.changed());
    }

    // The cropped buffer takes the parallel rule with the request set.
    RasterTest::WorkerCount workers(4);
    ImageARGB32 serial(true);
    fill(serial, numbered(300, 300));
    serial.source().setParallel(false);
    serial.crop(SIMD::Rect(10, 10, 149, 149));
    EXPECT_TRUE(serial.source().parallelFlag());
    EXPECT_EQ(*serial.source().pixel(139, 139), numbered(300, 300).at(149, 149));
}

TEST(ImageBase, SwapAndRelease)
{
    ImageARGB32 a(true), b(true);
    fill(a, numbered(4, 3));
    fill(b, Grid<std::uint32_t>(2, 2, 0xFF0000FFu));
    b.changed() = false;
    const auto colorsOfB = b.colorSet();
    a.swap(b);
    EXPECT_EQ(RasterTest::load(a.source()), Grid<std::uint32_t>(2, 2, 0xFF0000FFu));
    EXPECT_EQ(RasterTest::load(b.source()), numbered(4, 3));
    EXPECT_FALSE(a.changed());
    EXPECT_TRUE(b.changed());
    EXPECT_EQ(a.colorSet(), colorsOfB);

    a.release();
    EXPECT_FALSE(a.source().isValid());
    EXPECT_FALSE(a.changed());

    // A view never frees or changes the memory it describes.
    std::vector<std::uint32_t> memory(8 * 4, 0xFF123456u);
    auto* start = reinterpret_cast<std::uint8_t*>(memory.data());
    ImageARGB32 view(start, start + 32 * 4, 32, SIMD::Size(8, 4), true);
    EXPECT_TRUE(view.source().isValid());
    EXPECT_TRUE(view.walkBoundsValid());
    EXPECT_EQ(view.walkRight(), 7);
    EXPECT_EQ(view.walkBottom(), 3);
    view.release();
    EXPECT_TRUE(view.source().isValid());
    EXPECT_EQ(memory, std::vector<std::uint32_t>(8 * 4, 0xFF123456u));

    // A view and a creatable image are never swapped; both stay as they were.
    ImageARGB32 owned(true);
    fill(owned, numbered(3, 3));
    EXPECT_EQ(invalidArgumentText([&] { owned.swap(view); }),
              "ImageSource (259) : swap: can_create_ != pObj->can_create_");
    EXPECT_EQ(RasterTest::load(owned.source()), numbered(3, 3));
    EXPECT_TRUE(owned.changed());
    EXPECT_EQ(view.source().width(), 8);

    // A view cannot take a cropped buffer: the crop throws and the view
    // keeps its memory, its flag and its cache.
    view.changed() = true;
    EXPECT_NE(invalidArgumentText([&] { view.crop(SIMD::Rect(1, 1, 3, 2)); }), "");
    EXPECT_EQ(view.source().width(), 8);
    EXPECT_TRUE(view.changed());
}

TEST(ImageBase, ColorSetIsCollectedAgainAfterAChangeAndWhileEmpty)
{
    ImageARGB32 image(true);
    fill(image, Grid<std::uint32_t>(2, 2));
    *image.source().pixel(0, 0) = 0xFF000000u;
    *image.source().pixel(1, 0) = 0xFFFFFFFFu;
    *image.source().pixel(0, 1) = 0xFF000000u;
    *image.source().pixel(1, 1) = 0x00000000u;
    EXPECT_EQ(image.colorSet(), (std::set<std::uint32_t>{0xFF000000u, 0xFFFFFFFFu}));
    EXPECT_FALSE(image.changed());

    // A write that does not set the flag leaves the old set; one that does
    // makes the next read collect again.
    *image.source().pixel(1, 1) = 0xFF00FF00u;
    EXPECT_EQ(image.colorSet(), (std::set<std::uint32_t>{0xFF000000u, 0xFFFFFFFFu}));
    image.changed() = true;
    EXPECT_EQ(image.colorSet(), (std::set<std::uint32_t>{0xFF000000u, 0xFF00FF00u, 0xFFFFFFFFu}));

    // An image of 0 alone gives an empty set, so every read collects.
    ImageARGB32 zero(true);
    fill(zero, Grid<std::uint32_t>(40, 30, 0));
    EXPECT_TRUE(zero.colorSet().empty());
    *zero.source().pixel(3, 3) = 0xFF0000FFu;
    EXPECT_EQ(zero.colorSet(), (std::set<std::uint32_t>{0xFF0000FFu}));

    ImageARGB32 empty(true);
    EXPECT_TRUE(empty.colorSet().empty());

    // The colours of a large noisy image, serial and parallel.
    RasterTest::Random random(6);
    const Grid<std::uint32_t> noise = RasterTest::randomGrid32(random, 257, 190);
    std::set<std::uint32_t> expected(noise.pixels.begin(), noise.pixels.end());
    expected.erase(0u);
    for (const int count : {1, 4}) {
        RasterTest::WorkerCount workers(count);
        ImageARGB32 noisy(true);
        fill(noisy, noise);
        EXPECT_EQ(noisy.colorSet(), expected);
    }
}

TEST(ImageBase, MakeTempColorFindsAnAbsentColour)
{
    ImageARGB32 image(true);
    fill(image, Grid<std::uint32_t>(4, 4, 0xFF010101u));
    std::uint32_t out = 0;
    EXPECT_TRUE(image.MakeTempColor(out, 0xFFFFFFFFu, 0xFF010101u));
    EXPECT_EQ(out, 0xFF010103u);
    *image.source().pixel(0, 0) = 0xFF010103u;
    image.changed() = true;
    EXPECT_TRUE(image.MakeTempColor(out, 0xFFFFFFFFu, 0xFF010101u));
    EXPECT_EQ(out, 0xFF010105u);

    // A narrow mask whose every candidate is present: false at once, out
    // unchanged.
    Grid<std::uint32_t> four(4, 1);
    for (std::uint32_t i = 0; i < 4; ++i)
        four.at(std::int32_t(i), 0) = 0xFF000000u | i;
    ImageARGB32 full(true);
    fill(full, four);
    out = 0x12345678u;
    EXPECT_FALSE(full.MakeTempColor(out, 0x00000003u, 0xFF000000u));
    EXPECT_EQ(out, 0x12345678u);
    EXPECT_FALSE(full.MakeTempColor(out, 0u, 0xFF000002u));
    EXPECT_TRUE(full.MakeTempColor(out, 0x00000007u, 0xFF000000u));
    EXPECT_EQ(out, 0xFF000004u);

    // 0 is never in the colour set, but a 0 pixel still counts as present.
    Grid<std::uint32_t> withZero(3, 1);
    withZero.at(0, 0) = 0;
    withZero.at(1, 0) = 1;
    withZero.at(2, 0) = 3;
    ImageARGB32 zeros(true);
    fill(zeros, withZero);
    EXPECT_TRUE(zeros.MakeTempColor(out, 0xFFu, 0u));
    EXPECT_EQ(out, 2u);

    // A wide mask on noise answers a colour that the image does not hold.
    RasterTest::Random random(12);
    const Grid<std::uint32_t> noise = RasterTest::randomGrid32(random, 200, 150, {});
    ImageARGB32 noisy(true);
    fill(noisy, noise);
    EXPECT_TRUE(noisy.MakeTempColor(out, 0xFFFFFFFFu, 0xFF010101u));
    EXPECT_EQ(std::count(noise.pixels.begin(), noise.pixels.end(), out), 0);
    EXPECT_EQ(out & 0xFF010101u, 0xFF010101u);
}

TEST(ImageBase, RectListOfRectsKeepsTheValidOnes)
{
    const RectList list = makeRectListOfRects(SIMD::Point(3, 4),
                                              {SIMD::Rect(0, 0, 9, 9), SIMD::Rect(5, 5, 4, 4), SIMD::Rect(2, 2, 2, 2)});
    EXPECT_EQ(list.type, RectList::RectsWithOffset);
    EXPECT_EQ(list.offset.x(), 3);
    EXPECT_EQ(list.offset.y(), 4);
    EXPECT_FALSE(list.rect.isValid());
    ASSERT_EQ(list.rects.size(), 2u);
    EXPECT_EQ(list.rects[0].toRECT().right, 9);
    EXPECT_EQ(list.rects[1].toRECT().left, 2);
}

} // namespace
