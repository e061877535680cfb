/*
 * Checks counting the pixels of one value and exchanging two values in place, both limited to a
 * list of rectangles. The sweep works out the count and the swapped picture with a plain loop on a
 * copy of the pixels, then calls countValue before swapColors, since the swap changes what there
 * is to count. The other tests pin the results for lists and images with nothing to work on, and
 * compare a run with one worker to a run with eight on equal pixels.
 */
#include "lib/simd/image/base/raster_operation/count_and_swap.h"

#include "lib/simd/support/raster_test_support.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace SIMD::Raster;

namespace {

// std::mt19937 gives a fixed sequence for a seed, so equal seed and size mean equal pixels; the
// serial and parallel runs depend on that.
void fillSome(ImageSource32& image, unsigned seed)
{
    std::mt19937 random(seed);
    const std::uint32_t some[] = {0xFFFFFFFFu, 0u, 0xFEFFFFFFu, 0x00FFFFFFu, 0xFF000000u, 0x12345678u};
    for (std::int32_t y = 0; y < image.height(); ++y)
        for (std::int32_t x = 0; x < image.width(); ++x)
            *image.pixel(x, y) = some[random() % 6];
}

using RasterTest::pixelsOf;

} // namespace

TEST(CountAndSwap, BothFollowThePixelRuleAtEveryWidthAndStart)
{
    ImageSource32 image(false);
    image.create(SIMD::Size(260, 3));
    for (std::int32_t width : {1, 7, 8, 9, 10, 31, 33, 34, 129, 130, 131, 200, 240}) {
        for (std::int32_t left = 0; left <= 17; ++left) {
            fillSome(image, unsigned(width * 31 + left));
            const SIMD::Rect r(left, 1, left + width - 1, 2);
            std::uint64_t expectedCount = 0;
            std::vector<std::uint32_t> expected = pixelsOf(image);
            for (std::int32_t y = 1; y <= 2; ++y)
                for (std::int32_t x = left; x < left + width; ++x) {
                    std::uint32_t& p = expected[std::size_t(y) * 260 + x];
                    expectedCount += p == 0xFFFFFFFFu;
                    // One chained choice per pixel, so a white pixel that has become 0 is not
                    // turned back, as two assignments in a row would do. The count above has to
                    // read p first.
                    p = p == 0xFFFFFFFFu ? 0u : p == 0u ? 0xFFFFFFFFu : p;
                }
            EXPECT_EQ(countValue(image, 0xFFFFFFFFu, RectList(r)), expectedCount) << width << " at " << left;
            EXPECT_TRUE(swapColors(image, 0xFFFFFFFFu, 0u, RectList(r)));
            // The whole image is compared, so a write to row 0 or to a column beside the rectangle
            // fails as well.
            ASSERT_EQ(pixelsOf(image), expected) << width << " at " << left;
        }
    }
}

TEST(CountAndSwap, ListsOverlapsAndResults)
{
    ImageSource32 image(false);
    image.create(SIMD::Size(50, 20));
    image.fill(0x00FFFFFFu);
    const std::uint32_t white = 0xFFFFFFFFu;
    EXPECT_EQ(countValue(image, white, RectList(SIMD::Rect(0, 0, 49, 19))), 0u);
    image.fill(white);
    const std::vector<SIMD::Rect> overlapping{SIMD::Rect(0, 0, 9, 9), SIMD::Rect(5, 5, 14, 14)};
    EXPECT_EQ(countValue(image, white, RectList(overlapping)), 200u);
    EXPECT_EQ(countValue(image, white, RectList(SIMD::Point(45, 0), overlapping)), 5u * 10u + 0u);
    EXPECT_EQ(countValue(image, white, RectList(std::vector<SIMD::Rect>{})), 0u);
    // The last column is 49, so nothing remains of a rectangle that starts at 60 and the result is
    // false.
    EXPECT_FALSE(swapColors(image, white, 0u, RectList(SIMD::Rect(60, 0, 70, 5))));
    EXPECT_FALSE(swapColors(image, white, 0u, RectList(std::vector<SIMD::Rect>{})));
    const std::vector<std::uint32_t> before = pixelsOf(image);
    // true says there were pixels to visit, not that one changed: the image is all white, so
    // neither 7 nor 9 occurs.
    EXPECT_TRUE(swapColors(image, 7u, 9u, RectList(SIMD::Rect(0, 0, 9, 9))));
    EXPECT_TRUE(swapColors(image, white, white, RectList(SIMD::Rect(0, 0, 9, 9))));
    EXPECT_EQ(pixelsOf(image), before);
    ImageSource32 never(false);
    EXPECT_EQ(countValue(never, white, RectList(SIMD::Rect(0, 0, 9, 9))), 0u);
    EXPECT_FALSE(swapColors(never, white, 0u, RectList(SIMD::Rect(0, 0, 9, 9))));
}

TEST(CountAndSwap, ParallelAndSerialAgreeAndCountsNeedNoNarrowTotal)
{
    ImageSource32 image(true);
    image.create(SIMD::Size(3000, 1500));
    image.fill(0xFFFFFFFFu);
    std::uint64_t counts[2];
    std::vector<std::uint32_t> swapped[2];
    for (int run = 0; run < 2; ++run) {
        RasterTest::WorkerCount workers(run == 0 ? 1 : 8);
        image.setParallel(true);
        // The swap of the first run changed the pixels, so each run starts from a fresh fill with
        // the same seed.
        fillSome(image, 77);
        counts[run] = countValue(image, 0xFFFFFFFFu, RectList(image.rect()));
        EXPECT_TRUE(swapColors(image, 0xFFFFFFFFu, 0u, RectList(image.rect())));
        swapped[run] = pixelsOf(image);
    }
    EXPECT_EQ(counts[0], counts[1]);
    EXPECT_TRUE(swapped[0] == swapped[1]);
    // A list that names the whole image many times counts past 32 bits.
    image.fill(0xFFFFFFFFu);
    const std::vector<SIMD::Rect> again(1000, image.rect());
    RasterTest::WorkerCount workers(8);
    EXPECT_EQ(countValue(image, 0xFFFFFFFFu, RectList(again)), 1000ull * 3000 * 1500);
}
