// countValue against its scalar rule over the widths x start sweep, lists
// with overlaps, serial and parallel, and totals past 32 bits.
#include "lib/simd/image/base/raster_operation/count/count_value.h"

#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <vector>

using namespace SIMD::Raster;
using RasterTest::pixelsOf;

namespace {

// 0xFEFFFFFF differs from 0xFFFFFFFF in one bit and 0x00FFFFFF only in the top byte, so a compare
// that looks at part of a word counts too many.
const std::vector<std::uint32_t> someWords{0xFFFFFFFFu, 0u, 0xFEFFFFFFu, 0x00FFFFFFu, 0xFF000000u, 0x12345678u};

} // namespace

TEST(CountValue, FollowsThePixelRuleAtEveryWidthAndStart)
{
    ImageSource32 image(false);
    image.create(SIMD::Size(260, 3));
    for (std::int32_t width : {1, 7, 8, 9, 10, 31, 33, 34, 129, 130, 131, 200, 240}) {
        for (std::int32_t left = 0; left <= 17; ++left) {
            // left stays below 31, so width * 31 + left differs for every pair of the sweep: width
            // 7 gives 217 to 234, width 8 starts at 248.
            RasterTest::fillFromPalette(image, unsigned(width * 31 + left), someWords);
            // Right and bottom are inclusive, hence the - 1 here and the y <= 2 below. The
            // furthest column is 17 + 240 - 1 = 256, inside the 260, so no rectangle is clipped.
            const SIMD::Rect r(left, 1, left + width - 1, 2);
            std::uint64_t expectedCount = 0;
            const std::vector<std::uint32_t> before = pixelsOf(image);
            for (std::int32_t y = 1; y <= 2; ++y)
                for (std::int32_t x = left; x < left + width; ++x)
                    expectedCount += before[std::size_t(y) * 260 + x] == 0xFFFFFFFFu;
            EXPECT_EQ(countValue(image, 0xFFFFFFFFu, RectList(r)), expectedCount) << width << " at " << left;
            ASSERT_EQ(pixelsOf(image), before) << width << " at " << left;
        }
    }
}

TEST(CountValue, ListsOverlapsAndInvalidImages)
{
    ImageSource32 image(false);
    image.create(SIMD::Size(50, 20));
    image.fill(0x00FFFFFFu);
    const std::uint32_t white = 0xFFFFFFFFu;
    EXPECT_EQ(countValue(image, white, RectList(SIMD::Rect(0, 0, 49, 19))), 0u);
    image.fill(white);
    const std::vector<SIMD::Rect> overlapping{SIMD::Rect(0, 0, 9, 9), SIMD::Rect(5, 5, 14, 14)};
    // Overlaps count once per rectangle: 100 + 100, though the two cover only 175 different
    // pixels.
    EXPECT_EQ(countValue(image, white, RectList(overlapping)), 200u);
    // The point shifts both rectangles by 45: the first keeps columns 45 to 49 of its ten, the
    // second starts at column 50 and has nothing left.
    EXPECT_EQ(countValue(image, white, RectList(SIMD::Point(45, 0), overlapping)), 5u * 10u + 0u);
    EXPECT_EQ(countValue(image, white, RectList(std::vector<SIMD::Rect>{})), 0u);
    ImageSource32 never(false);
    EXPECT_EQ(countValue(never, white, RectList(SIMD::Rect(0, 0, 9, 9))), 0u);
}

TEST(CountValue, ParallelAndSerialAgreeAndCountsNeedNoNarrowTotal)
{
    ImageSource32 image(true);
    image.create(SIMD::Size(3000, 1500));
    image.fill(0xFFFFFFFFu);
    std::uint64_t counts[2];
    for (int run = 0; run < 2; ++run) {
        RasterTest::WorkerCount workers(run == 0 ? 1 : 8);
        image.setParallel(true);
        RasterTest::fillFromPalette(image, 77, someWords);
        counts[run] = countValue(image, 0xFFFFFFFFu, RectList(image.rect()));
    }
    EXPECT_EQ(counts[0], counts[1]);
    // A list that names the whole image many times counts past 32 bits.
    image.fill(0xFFFFFFFFu);
    const std::vector<SIMD::Rect> again(1000, image.rect());
    RasterTest::WorkerCount workers(8);
    // 4,500,000,000 would wrap to 205,032,704 in 32 bits; the ull on the first factor makes the
    // expected product 64 bits wide too.
    EXPECT_EQ(countValue(image, 0xFFFFFFFFu, RectList(again)), 1000ull * 3000 * 1500);
}
