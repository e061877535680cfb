// swapColors against its scalar rule over the widths x start sweep, lists
// and results, serial and parallel.
#include "lib/simd/image/base/raster_operation/colors/swap_colors.h"

#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace SIMD::Raster;
using RasterTest::pixelsOf;

namespace {

// Holds both colours of each swap form below, and 0xFEFFFFFF, which no form names: it differs from
// white in one bit and must stay as it is.
const std::vector<std::uint32_t> someWords{0xFFFFFFFFu, 0u, 0xFEFFFFFFu, 0x00FFFFFFu, 0xFF000000u, 0x12345678u};

} // namespace

struct SwapForm {
    const char* name;
    std::uint32_t a, b;
};

// The scalar rule: inside the moved and clipped rectangles a becomes b and b
// becomes a; true when some rectangle is not empty.
bool referenceSwap(const SwapForm& form, RasterTest::Grid<std::uint32_t>& pixels, const RectList& list)
{
    const SIMD::Point offset = RasterTest::listOffsetOf(list);
    bool any = false;
    for (const SIMD::Rect& r : RasterTest::rectsOf(list)) {
        // Widened to 64 bits before the offset is added, so the sum cannot overflow. The edges are
        // inclusive, which is why the right and bottom limits are width - 1 and height - 1.
        const std::int64_t left = std::max<std::int64_t>(std::int64_t(r.left()) + offset.x(), 0);
        const std::int64_t top = std::max<std::int64_t>(std::int64_t(r.top()) + offset.y(), 0);
        const std::int64_t right = std::min<std::int64_t>(std::int64_t(r.right()) + offset.x(), pixels.width - 1);
        const std::int64_t bottom = std::min<std::int64_t>(std::int64_t(r.bottom()) + offset.y(), pixels.height - 1);
        if (left > right || top > bottom)
            continue;
        // Set for a rectangle that has pixels, whether or not one of them holds a or b.
        any = true;
        for (std::int64_t y = top; y <= bottom; ++y)
            for (std::int64_t x = left; x <= right; ++x) {
                std::uint32_t& p = pixels.at(std::int32_t(x), std::int32_t(y));
                // One expression decides from the old value; two separate ifs would turn a into b
                // and straight back into a. Where rectangles overlap, the swap is applied once for
                // each: white becomes 0 and then white again.
                p = p == form.a ? form.b : p == form.b ? form.a : p;
            }
    }
    return any;
}

// The last form swaps a colour with itself, so the pixels must stay unchanged while the result
// still follows the rectangles.
const std::vector<SwapForm> swapForms{{"white and transparent", 0xFFFFFFFFu, 0u},
                                      {"two colours", 0x00FFFFFFu, 0x12345678u},
                                      {"one colour with itself", 0xFF000000u, 0xFF000000u}};

TEST(SwapColors, FollowsThePixelRuleAtEveryWidthAndStart)
{
    ImageSource32 image(false);
    // Wide enough for the largest case: start 17 plus width 240 ends before column 257. Row 0 lies
    // outside each rectangle.
    image.create(SIMD::Size(260, 3));
    for (std::int32_t width : {1, 7, 8, 9, 10, 31, 33, 34, 129, 130, 131, 200, 240}) {
        for (std::int32_t left = 0; left <= 17; ++left) {
            // left stays below 31, so each pair of width and start gets a seed of its own.
            RasterTest::fillFromPalette(image, unsigned(width * 31 + left), someWords);
            const SIMD::Rect r(left, 1, left + width - 1, 2);
            std::vector<std::uint32_t> expected = pixelsOf(image);
            for (std::int32_t y = 1; y <= 2; ++y)
                for (std::int32_t x = left; x < left + width; ++x) {
                    // 260 is the image width from above; the two must change together.
                    std::uint32_t& p = expected[std::size_t(y) * 260 + x];
                    p = p == 0xFFFFFFFFu ? 0u : p == 0u ? 0xFFFFFFFFu : p;
                }
            EXPECT_TRUE(swapColors(image, 0xFFFFFFFFu, 0u, RectList(r)));
            // The whole image is compared, so a write outside the rectangle fails as well.
            ASSERT_EQ(pixelsOf(image), expected) << width << " at " << left;
        }
    }
}

// Every form over the harness sweep: the widths x start columns and the
// four list types with offsets and clipping, serial and parallel.
TEST(SwapColors, MatchesTheScalarRuleOverTheSweep)
{
    RasterTest::Random random(41);
    // run and rule return callables that hold the list by reference, so the list must outlive
    // them; the calls below use them while it is still in scope.
    auto run = [](const RectList& list) {
        return [&list](const SwapForm& form, ImageSource32& image) { return swapColors(image, form.a, form.b, list); };
    };
    auto rule = [](const RectList& list) {
        return [&list](const SwapForm& form, RasterTest::Grid<std::uint32_t>& pixels) {
            return referenceSwap(form, pixels, list);
        };
    };
    RasterTest::forEachWidthAndStart(RasterTest::sweepWidths(), 40, [&](std::int32_t width, std::int32_t start) {
        // Nine columns to the right of the rectangle, the start columns to its left and row 0
        // above it must come through untouched.
        RasterTest::Grid<std::uint32_t> before(start + width + 9, 3);
        before.pixels = RasterTest::randomRuns<std::uint32_t>(before.pixels.size(), someWords, random);
        const RectList list(SIMD::Rect(start, 1, start + width - 1, 2));
        RasterTest::expectMatchesReference(swapForms, before, run(list), rule(list),
                                           "width " + std::to_string(width) + " start " + std::to_string(start));
    });
    RasterTest::Grid<std::uint32_t> scene(150, 40);
    scene.pixels = RasterTest::randomRuns<std::uint32_t>(scene.pixels.size(), someWords, random);
    for (int workers : RasterTest::workerCounts()) {
        RasterTest::WorkerCount count(workers);
        for (const RasterTest::ListCase& c : RasterTest::rectListCases()) {
            RasterTest::expectMatchesReference(swapForms, scene, run(c.list), rule(c.list), c.name);
            // A fatal failure inside a helper ends only that helper, so the loop has to look for
            // it and stop here.
            if (testing::Test::HasFatalFailure())
                return;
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
    // Neither 7 nor 9 occurs in the white image: the result is true because the rectangle meets
    // the image, and no pixel changes.
    EXPECT_TRUE(swapColors(image, 7u, 9u, RectList(SIMD::Rect(0, 0, 9, 9))));
    EXPECT_TRUE(swapColors(image, white, white, RectList(SIMD::Rect(0, 0, 9, 9))));
    EXPECT_EQ(pixelsOf(image), before);
    // An image that was never created has no pixels to meet, so the call returns false.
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
        // Filled again with the same seed, so both runs start from equal pixels. Without this the
        // second run would swap the first one's output back.
        RasterTest::fillFromPalette(image, 77, someWords);
        EXPECT_TRUE(swapColors(image, 0xFFFFFFFFu, 0u, RectList(image.rect())));
        swapped[run] = pixelsOf(image);
    }
    EXPECT_TRUE(swapped[0] == swapped[1]);
}
