// swapColors against its scalar rule over the widths x start sweep, lists
// and results, serial and parallel.
#include "lib/simd/image/base/raster_operation/colors/swap_colors.h"

#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <vector>

using namespace SIMD::Raster;
using RasterTest::pixelsOf;

namespace {

const std::vector<std::uint32_t> someWords{0xFFFFFFFFu, 0u, 0xFEFFFFFFu, 0x00FFFFFFu, 0xFF000000u, 0x12345678u};

} // namespace

TEST(SwapColors, FollowsThePixelRuleAtEveryWidthAndStart)
{
    ImageSource32 image(false);
    image.create(SIMD::Size(260, 3));
    for (std::int32_t width : {1, 7, 8, 9, 10, 31, 33, 34, 129, 130, 131, 200, 240}) {
        for (std::int32_t left = 0; left <= 17; ++left) {
            RasterTest::fillFromPalette(image, unsigned(width * 31 + left), someWords);
            const SIMD::Rect r(left, 1, left + width - 1, 2);
            std::vector<std::uint32_t> expected = pixelsOf(image);
            for (std::int32_t y = 1; y <= 2; ++y)
                for (std::int32_t x = left; x < left + width; ++x) {
                    std::uint32_t& p = expected[std::size_t(y) * 260 + x];
                    p = p == 0xFFFFFFFFu ? 0u : p == 0u ? 0xFFFFFFFFu : p;
                }
            EXPECT_TRUE(swapColors(image, 0xFFFFFFFFu, 0u, RectList(r)));
            ASSERT_EQ(pixelsOf(image), expected) << width << " at " << left;
        }
    }
}

TEST(SwapColors, ListsAndResults)
{
    ImageSource32 image(false);
    image.create(SIMD::Size(50, 20));
    const std::uint32_t white = 0xFFFFFFFFu;
    image.fill(white);
    EXPECT_FALSE(swapColors(image, white, 0u, RectList(SIMD::Rect(60, 0, 70, 5))));
    EXPECT_FALSE(swapColors(image, white, 0u, RectList(std::vector<SIMD::Rect>{})));
    const std::vector<std::uint32_t> before = pixelsOf(image);
    EXPECT_TRUE(swapColors(image, 7u, 9u, RectList(SIMD::Rect(0, 0, 9, 9))));
    EXPECT_TRUE(swapColors(image, white, white, RectList(SIMD::Rect(0, 0, 9, 9))));
    EXPECT_EQ(pixelsOf(image), before);
    ImageSource32 never(false);
    EXPECT_FALSE(swapColors(never, white, 0u, RectList(SIMD::Rect(0, 0, 9, 9))));
}

TEST(SwapColors, ParallelAndSerialAgree)
{
    ImageSource32 image(true);
    image.create(SIMD::Size(3000, 1500));
    std::vector<std::uint32_t> swapped[2];
    for (int run = 0; run < 2; ++run) {
        RasterTest::WorkerCount workers(run == 0 ? 1 : 8);
        image.setParallel(true);
        RasterTest::fillFromPalette(image, 77, someWords);
        EXPECT_TRUE(swapColors(image, 0xFFFFFFFFu, 0u, RectList(image.rect())));
        swapped[run] = pixelsOf(image);
    }
    EXPECT_TRUE(swapped[0] == swapped[1]);
}
