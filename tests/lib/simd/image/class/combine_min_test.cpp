// The minimum-combining merge at every level against per-byte minimums
// computed here: equal sizes, smaller, wider-but-shorter and taller
// sources (grown pixels take the source where it covers them, 255
// elsewhere), the alpha-keeping mask, the checks, and a
// grown buffer that cannot be had (the destination keeps its pixels).
#include "lib/simd/image/class/combine_min.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>

namespace {

using namespace SIMD::Raster;
using RasterTest::Grid;

// Lays dst over a canvas of all-ones pixels big enough for both grids, then lowers the part under
// src byte by byte. Bytes are compared separately, so 0x10203040 with 0x20102050 gives 0x10102040,
// which is neither input. A mask of 0 means every bit, as with 0xFFFFFFFF.
template <class Pixel>
Grid<Pixel> referenceMerge(const Grid<Pixel>& dst, const Grid<Pixel>& src, std::uint32_t mask)
{
    // The outer cast is needed for 8-bit pixels: ~ promotes to int and yields -1, which the cast
    // brings back to 255. Starting at the maximum makes the minimum equal to src wherever dst has
    // no pixel.
    Grid<Pixel> out(std::max(dst.width, src.width), std::max(dst.height, src.height), Pixel(~Pixel(0)));
    for (std::int32_t y = 0; y < dst.height; ++y)
        for (std::int32_t x = 0; x < dst.width; ++x)
            out.at(x, y) = dst.at(x, y);
    for (std::int32_t y = 0; y < src.height; ++y)
        for (std::int32_t x = 0; x < src.width; ++x) {
            Pixel minimum = 0;
            for (unsigned b = 0; b < sizeof(Pixel); ++b) {
                const unsigned shift = 8 * b;
                // Shifts bind tighter than &, so each side is one byte moved down to 0..255 before
                // the comparison.
                const Pixel lane = Pixel(std::min(out.at(x, y) >> shift & 0xFF, src.at(x, y) >> shift & 0xFF));
                minimum = Pixel(minimum | Pixel(lane << shift));
            }
            const Pixel m = mask == 0 ? Pixel(~Pixel(0)) : Pixel(mask);
            // Bits outside the mask come from the canvas. With mask 0x00FFFFFF, 0x80506070 merged
            // with 0x10FF2030 gives 0x80502030; in grown pixels the alpha stays 0xFF whatever the
            // source holds.
            out.at(x, y) = Pixel((minimum & m) | (out.at(x, y) & ~m));
        }
    return out;
}

template <class Image, class Pixel>
std::unique_ptr<Image> imageOf(const Grid<Pixel>& grid, bool parallel)
{
    auto image = std::make_unique<Image>(parallel);
    image->create(SIMD::Size(grid.width, grid.height));
    RasterTest::store(grid, image->source());
    // Cleared last, because filling the image leaves the flag set; from here on a raised flag
    // comes from the call under test.
    image->changed() = false;
    return image;
}

TEST(ResizeCombineMin, EveryLevelTakesTheMinimum)
{
    RasterTest::Random random(57105);
    // The results are 37 x 9, 140 x 133, 70 x 20, 5 x 150 and 131 x 129. In the 70 x 20 one,
    // columns 33 to 69 of rows 5 to 19 lie in neither input and must read 255.
    const SIMD::Size pairs[][2] = {
        {{37, 9}, {37, 9}}, {{140, 133}, {61, 7}}, {{33, 20}, {70, 5}}, {{5, 3}, {1, 150}}, {{1, 1}, {131, 129}}};
    for (const auto& pair : pairs)
        for (const int workers : RasterTest::workerCounts()) {
            SCOPED_TRACE(testing::Message() << pair[0].width() << " x " << pair[0].height() << " from "
                                            << pair[1].width() << " x " << pair[1].height() << ", " << workers);
            RasterTest::WorkerCount scope(workers);
            const auto d8 = RasterTest::randomGrid8(random, pair[0].width(), pair[0].height());
            const auto s8 = RasterTest::randomGrid8(random, pair[1].width(), pair[1].height());
            auto dst8 = imageOf<Image8>(d8, workers > 1);
            const auto src8 = imageOf<Image8>(s8, workers > 1);
            resizeCombineMin(*dst8, *src8);
            EXPECT_EQ(RasterTest::load(dst8->source()), referenceMerge(d8, s8, 0));
            EXPECT_TRUE(dst8->changed());

            const auto d32 = RasterTest::randomGrid32(random, pair[0].width(), pair[0].height());
            const auto s32 = RasterTest::randomGrid32(random, pair[1].width(), pair[1].height());
            for (const std::uint32_t mask : {0u, 0xFFFFFFFFu, 0x00FFFFFFu, 0x0000FF00u}) {
                // The merge writes into its destination, so each mask needs a fresh copy of d32.
                auto dst32 = imageOf<ImageARGB32>(d32, workers > 1);
                const auto src32 = imageOf<ImageARGB32>(s32, workers > 1);
                resizeCombineMin(*dst32, *src32, mask);
                EXPECT_EQ(RasterTest::load(dst32->source()), referenceMerge(d32, s32, mask)) << std::hex << mask;
            }
        }
}

TEST(ResizeCombineMin, ChangedFlagAndChecks)
{
    // Nothing smaller in the source and no growth: the pixels stay.
    auto dst = imageOf<ImageARGB32>(Grid<std::uint32_t>(10, 4, 0x10203040u), false);
    // The source covers columns 0 to 5 only; columns 6 to 9 must survive because they are outside
    // it.
    const auto brighter = imageOf<ImageARGB32>(Grid<std::uint32_t>(6, 4, 0xFFFFFFFFu), false);
    resizeCombineMin(*dst, *brighter, 0x00FFFFFFu);
    EXPECT_EQ(RasterTest::load(dst->source()), Grid<std::uint32_t>(10, 4, 0x10203040u));

    Image8 null(false), nullSrc(false);
    const auto some = imageOf<Image8>(Grid<std::uint8_t>(3, 3, 9), false);
    const std::string noDst = RasterTest::errorOf([&] { resizeCombineMin(null, *some); });
    // rfind with position 0 tests for a prefix. The text between the parentheses is left out of
    // both comparisons, so the number there may change.
    EXPECT_EQ(noDst.rfind("resizeCombineMin (", 0), 0u) << noDst;
    EXPECT_NE(noDst.find(") : isNull"), std::string::npos) << noDst;
    // The destination is valid here, so the error can only concern the source.
    auto kept = imageOf<Image8>(Grid<std::uint8_t>(3, 3, 9), false);
    const std::string noSrc = RasterTest::errorOf([&] { resizeCombineMin(*kept, nullSrc); });
    EXPECT_NE(noSrc.find(") : src.isNull"), std::string::npos) << noSrc;
    EXPECT_FALSE(kept->changed());
    EXPECT_FALSE(null.changed());
}

TEST(ResizeCombineMin, FailedGrowthKeepsThePixels)
{
    // 70000 wide and 70000 tall together is a buffer no image can state.
    const Grid<std::uint8_t> wide(70000, 1, 40);
    // Each image alone takes 70000 pixels, but the merged size takes the larger extent both ways:
    // 70000 x 70000 is 4,900,000,000 bytes, more than 32 bits can count.
    auto dst8 = imageOf<Image8>(wide, false);
    const auto tall8 = imageOf<Image8>(Grid<std::uint8_t>(1, 70000, 3), false);
    EXPECT_THROW(resizeCombineMin(*dst8, *tall8), std::bad_alloc);
    // Stops the test before load would read an image without pixels.
    ASSERT_TRUE(dst8->source().isValid());
    EXPECT_EQ(RasterTest::load(dst8->source()), wide);
    // imageOf cleared the flag, so the failed call itself raised it, although the pixels are the
    // old ones.
    EXPECT_TRUE(dst8->changed());

    const Grid<std::uint32_t> wide32(70000, 1, 0x11223344u);
    auto dst32 = imageOf<ImageARGB32>(wide32, false);
    // A source of 0 would pull the colour bytes of any merged pixel down to 0, so even a partial
    // merge before the throw would show.
    const auto tall32 = imageOf<ImageARGB32>(Grid<std::uint32_t>(1, 70000, 0), false);
    EXPECT_THROW(resizeCombineMin(*dst32, *tall32, 0x00FFFFFFu), std::bad_alloc);
    ASSERT_TRUE(dst32->source().isValid());
    EXPECT_EQ(RasterTest::load(dst32->source()), wide32);
}

} // namespace
