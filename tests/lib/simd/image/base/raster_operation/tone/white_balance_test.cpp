// The white balance at every level: the peaks and both tables, the tile
// lists and tolerances, the tile step's white point along a row of tiles,
// the global step against a scalar rule, the shield's extent, serial
// against striped, the answer and the changed flag, the checks.
#include "lib/simd/image/base/raster_operation/tone/white_balance.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace SIMD::Raster;
using RasterTest::errorOf;

std::uint32_t argb(int a, int r, int g, int b) { return std::uint32_t(a << 24 | r << 16 | g << 8 | b); }

std::vector<SIMD::Rect> tilesOf(std::initializer_list<std::array<int, 4>> xywh)
{
    std::vector<SIMD::Rect> out;
    for (const auto& t : xywh)
        out.emplace_back(t[0], t[1], t[0] + t[2] - 1, t[1] + t[3] - 1);
    return out;
}

TEST(WhiteBalance, PeaksAndTables)
{
    std::uint32_t counts[256] = {};
    std::uint32_t best = 9;
    EXPECT_EQ(whiteBalancePeak(counts, best), 150);
    EXPECT_EQ(best, 0u);
    counts[149] = 1000; // below the bright levels
    counts[200] = 7;
    counts[230] = 7;
    counts[240] = 6;
    EXPECT_EQ(whiteBalancePeak(counts, best), 200); // the lower level wins a tie
    EXPECT_EQ(best, 7u);

    std::uint8_t table[256];
    whiteBalanceGlobalTable(200, table);
    EXPECT_EQ(table[100], 128); // 127.5 to even
    EXPECT_EQ(table[199], 254);
    EXPECT_EQ(table[200], 255);
    EXPECT_EQ(table[255], 255);
    whiteBalanceTileTable(200, table);
    EXPECT_EQ(table[100], 127);
    EXPECT_EQ(table[199], 253);
    EXPECT_EQ(table[200], 255);
    whiteBalanceGlobalTable(150, table);
    EXPECT_EQ(table[150], 255);
    EXPECT_EQ(table[100], 170);
    whiteBalanceGlobalTable(255, table);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(table[i], i);

    const std::pair<std::uint32_t, std::int32_t> tolerances[] = {{16, 2}, {32, 5}, {64, 10}, {128, 20}, {1, 0}};
    for (const auto& [size, tolerance] : tolerances)
        EXPECT_EQ(whiteBalanceTolerance(size), tolerance) << size;
}

TEST(WhiteBalance, TileLists)
{
    const auto lists = whiteBalanceTiles(SIMD::Rect(0, 0, 299, 199), 128);
    ASSERT_EQ(lists.size(), 128u);
    EXPECT_EQ(lists[0], tilesOf({{0, 0, 128, 128}, {128, 0, 128, 128}, {256, 0, 44, 128}}));
    EXPECT_EQ(lists[1], tilesOf({{0, 128, 128, 72}, {128, 128, 128, 72}, {256, 128, 44, 72}}));
    EXPECT_TRUE(lists[2].empty());

    // An area off the origin, exact multiples.
    const auto exact = whiteBalanceTiles(SIMD::Rect(5, 7, 36, 22), 16);
    EXPECT_EQ(exact[0], tilesOf({{5, 7, 16, 16}, {21, 7, 16, 16}}));
    EXPECT_TRUE(exact[1].empty());

    // More than 128 rows of tiles wrap round to list 0.
    const auto many = whiteBalanceTiles(SIMD::Rect(0, 0, 1, 129), 1);
    EXPECT_EQ(many[0], tilesOf({{0, 0, 1, 1}, {1, 0, 1, 1}, {0, 128, 1, 1}, {1, 128, 1, 1}}));
    EXPECT_EQ(many[1], tilesOf({{0, 1, 1, 1}, {1, 1, 1, 1}, {0, 129, 1, 1}, {1, 129, 1, 1}}));

    // Tiles larger than the area, up to the largest unsigned size, give one
    // tile over the whole area.
    for (const std::uint32_t size : {301u, 0x80000001u, 0xFFFFFFFFu}) {
        const auto one = whiteBalanceTiles(SIMD::Rect(0, 0, 299, 199), size);
        EXPECT_EQ(one[0], tilesOf({{0, 0, 300, 200}})) << size;
        EXPECT_TRUE(one[1].empty()) << size;
    }
}

TEST(WhiteBalance, TileStepWhitePointAlongARow)
{
    ImageARGB32 image(false);
    image.create(SIMD::Size(16, 16));
    const SIMD::Rect tile(0, 0, 15, 15);
    auto paint = [&](int paper, int count) {
        image.source().fill(argb(9, 100, 100, 100));
        for (int i = 0; i < count; ++i)
            image.source().row(i / 16)[i % 16] = argb(9, paper, paper, paper);
    };
    // Its own peak 200 after a white point of 240, tolerance 20: 220.
    paint(200, 200);
    std::int32_t white = 240;
    EXPECT_TRUE(whiteBalanceTile(image.source(), tile, nullptr, white, 20));
    EXPECT_EQ(white, 220);
    std::uint8_t table[256];
    whiteBalanceTileTable(220, table);
    EXPECT_EQ(image.source().row(0)[0], argb(9, table[200], table[200], table[200]));
    EXPECT_EQ(image.source().row(15)[15], argb(9, table[100], table[100], table[100]));

    // Peak 255 within the tolerance: unchanged, the white point kept.
    paint(255, 200);
    white = 250;
    EXPECT_FALSE(whiteBalanceTile(image.source(), tile, nullptr, white, 20));
    EXPECT_EQ(white, 250);
    EXPECT_EQ(image.source().row(15)[15], argb(9, 100, 100, 100));
    paint(255, 200);
    white = -1;
    EXPECT_FALSE(whiteBalanceTile(image.source(), tile, nullptr, white, 20));
    EXPECT_EQ(white, -1);

    // A tile changes only when more than 150 pixels share the peak.
    paint(200, 150);
    white = -1;
    EXPECT_FALSE(whiteBalanceTile(image.source(), tile, nullptr, white, 2));
    EXPECT_EQ(image.source().row(0)[0], argb(9, 200, 200, 200));
    paint(200, 151);
    EXPECT_TRUE(whiteBalanceTile(image.source(), tile, nullptr, white, 2));
    EXPECT_EQ(white, 200);

    // A white point far below: the peak held within the tolerance above it.
    paint(250, 200);
    white = 151;
    EXPECT_TRUE(whiteBalanceTile(image.source(), tile, nullptr, white, 2));
    EXPECT_EQ(white, 153);
}

TEST(WhiteBalance, GlobalStepScalesEachChannelToItsPaper)
{
    ImageARGB32 image(false);
    image.create(SIMD::Size(20, 10));
    image.source().fill(argb(77, 230, 220, 210));
    image.source().row(3)[4] = argb(5, 115, 110, 105);
    image.changed() = false;
    const ImageARGB32 noShield(false);
    EXPECT_TRUE(image.whiteBalance(0, noShield));
    EXPECT_TRUE(image.changed());
    EXPECT_EQ(image.source().row(0)[0], argb(77, 255, 255, 255));
    const auto scaled = [](int v, int peak) { return int(std::nearbyint(float(v) * (255.0f / float(peak)))); };
    EXPECT_EQ(image.source().row(3)[4], argb(5, scaled(115, 230), scaled(110, 220), scaled(105, 210)));

    // Now every peak is 255: nothing to do, the flag untouched.
    image.changed() = false;
    EXPECT_FALSE(image.whiteBalance(0, noShield));
    EXPECT_FALSE(image.changed());
    // Tiles of white paper leave it as it is.
    EXPECT_FALSE(image.whiteBalance(16, noShield));
    EXPECT_FALSE(image.changed());
}

TEST(WhiteBalance, TheWhitePointRunsAlongARowOfTiles)
{
    // Four tiles of 16: paper 240, paper 200, then white twice, so the
    // global peaks are 255 and only the tiles act (tolerance 2).
    ImageARGB32 image(false);
    image.create(SIMD::Size(64, 16));
    for (std::int32_t y = 0; y < 16; ++y)
        for (std::int32_t x = 0; x < 64; ++x) {
            const int v = x < 16 ? 240 : x < 32 ? 200 : 255;
            image.source().row(y)[x] = argb(3, v, v, v);
        }
    image.source().row(5)[20] = argb(4, 100, 150, 50); // ink in the second tile
    const ImageARGB32 none(false);
    image.changed() = false;
    EXPECT_TRUE(image.whiteBalance(16, none));
    EXPECT_TRUE(image.changed());
    const auto scaled = [](int v, int peak) { return std::min(255, int(float(v) * (255.0f / float(peak)))); };
    EXPECT_EQ(image.source().row(0)[0], argb(3, 255, 255, 255));
    // 200 is held at 240 - 2.
    EXPECT_EQ(image.source().row(0)[16], argb(3, scaled(200, 238), scaled(200, 238), scaled(200, 238)));
    EXPECT_EQ(image.source().row(5)[20], argb(4, scaled(100, 238), scaled(150, 238), scaled(50, 238)));
    EXPECT_EQ(image.source().row(15)[63], argb(3, 255, 255, 255));
}

// A drawing on paper whose shade drifts from tile to tile.
void paintDrifting(ImageARGB32& image, RasterTest::Random& random)
{
    for (std::int32_t y = 0; y < image.source().height(); ++y)
        for (std::int32_t x = 0; x < image.source().width(); ++x) {
            const int paper = 200 + (x / 16 + y / 16) % 40;
            const bool ink = random() % 7 == 0;
            const int v = ink ? int(random() % 120) : paper;
            image.source().row(y)[x] = argb(int(random() % 256), v, std::max(0, v - 3), std::min(255, v + 2));
        }
}

TEST(WhiteBalance, TilesSerialEqualStripedWithAndWithoutAShield)
{
    RasterTest::Random random(1813);
    const RasterTest::WorkerCount workers(8);
    for (const std::uint32_t tile : {16u, 32u, 128u})
        for (const bool withShield : {false, true}) {
            ImageARGB32 serial(false), striped(true);
            serial.create(SIMD::Size(300, 260));
            striped.create(SIMD::Size(300, 260));
            striped.source().setParallel(true);
            paintDrifting(serial, random);
            RasterTest::store(RasterTest::load(serial.source()), striped.source());
            ImageARGB32 shield(false);
            if (withShield) {
                shield.create(SIMD::Size(300, 260));
                shield.source().fill(0);
                for (std::int32_t y = 30; y < 200; ++y)
                    for (std::int32_t x = 17; x < 250; ++x)
                        shield.source().row(y)[x] = (x + y) % 5 ? 0xFFFFFFFFu : 0x1u;
            }
            const auto before = RasterTest::load(serial.source());
            EXPECT_TRUE(serial.whiteBalance(tile, shield));
            EXPECT_TRUE(striped.whiteBalance(tile, shield));
            const auto after = RasterTest::load(serial.source());
            EXPECT_EQ(after, RasterTest::load(striped.source())) << tile << " " << withShield;
            for (std::size_t i = 0; i < after.pixels.size(); ++i) {
                ASSERT_EQ(after.pixels[i] >> 24, before.pixels[i] >> 24); // alpha kept
                if (withShield) {
                    const std::int32_t x = std::int32_t(i % 300), y = std::int32_t(i / 300);
                    if (shield.source().row(y)[x] == 0) {
                        ASSERT_EQ(after.pixels[i], before.pixels[i]) << x << "," << y;
                    }
                }
            }
        }
}

TEST(WhiteBalance, ShieldsAndChecks)
{
    ImageARGB32 empty(false);
    ImageARGB32 image(false);
    image.create(SIMD::Size(8, 8));
    image.source().fill(argb(1, 100, 100, 100));
    ImageARGB32 other(false);
    other.create(SIMD::Size(8, 7));
    image.changed() = false;
    EXPECT_EQ(errorOf([&] { empty.whiteBalance(0, other); }), "whiteBalance (280) : isNull");
    EXPECT_EQ(errorOf([&] { image.whiteBalance(0, other); }), "whiteBalance (283) : shield.rect != rect");
    EXPECT_FALSE(image.changed());

    // A shield of zeros: the global step still runs (peaks 150) and answers
    // true, but changes no pixel; there are no tiles.
    ImageARGB32 zeros(false);
    zeros.create(SIMD::Size(8, 8));
    zeros.source().fill(0);
    EXPECT_TRUE(image.whiteBalance(16, zeros));
    EXPECT_TRUE(image.changed());
    EXPECT_EQ(image.source().row(7)[7], argb(1, 100, 100, 100));

    // A dark image without a shield: each peak is 150.
    image.whiteBalance(0, empty);
    EXPECT_EQ(image.source().row(7)[7], argb(1, 170, 170, 170));
}

} // namespace
