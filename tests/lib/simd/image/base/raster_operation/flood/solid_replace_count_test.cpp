// The size-limited colour change against a naive labelling of the colour's
// 4-connected regions, with and without a mask, serial and parallel; the
// bounds, the mask's reach, the into form and the refused calls.
#include "lib/simd/image/base/raster_operation/flood/solid_replace_count.h"

#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <vector>

using namespace SIMD::Raster;
using RasterTest::Grid;

namespace {

// The naive rule: label the regions of colour in src, keep those with a
// pixel inside the mask (every one without a mask) whose size lies strictly
// between the bounds, recolour them in dst; their bounding Rect.
SIMD::Rect referenceReplace(Grid<std::uint32_t>& dst, const Grid<std::uint32_t>& src, std::uint32_t colour,
                            std::uint32_t newColour, std::uint64_t minimum, std::uint64_t maximum,
                            const Grid<std::uint32_t>* mask)
{
    // Doubles as the visited marker: -1 means not reached yet, so each pixel of the colour joins
    // exactly one region.
    Grid<int> label(src.width, src.height, -1);
    SIMD::Rect result;
    int next = 0;
    for (std::int32_t y = 0; y < src.height; ++y)
        for (std::int32_t x = 0; x < src.width; ++x) {
            if (src.at(x, y) != colour || label.at(x, y) >= 0)
                continue;
            std::vector<std::pair<std::int32_t, std::int32_t>> region, pending{{x, y}};
            // The label is set when a pixel is queued, not when it is popped. Otherwise a pixel
            // with two queued neighbours could enter pending twice and region.size() would count
            // too much.
            label.at(x, y) = next;
            bool inMask = false;
            while (!pending.empty()) {
                const auto [px, py] = pending.back();
                pending.pop_back();
                region.emplace_back(px, py);
                // One all-ones mask pixel anywhere in the region is enough, and the flag then
                // stays set. Without a mask the first pixel sets it.
                inMask = inMask || !mask || mask->at(px, py) == 0xFFFFFFFFu;
                // Only the four edge neighbours count, so regions touching at a corner stay apart.
                // contains() comes first because at() must not be asked for a position outside the
                // grid.
                for (const auto& [nx, ny] : {std::pair{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}})
                    if (src.contains(nx, ny) && src.at(nx, ny) == colour && label.at(nx, ny) < 0) {
                        label.at(nx, ny) = next;
                        pending.emplace_back(nx, ny);
                    }
            }
            ++next;
            // Both bounds are exclusive: with 2 and 5, sizes 3 and 4 pass. The labels of a
            // rejected region remain, so it is not walked again.
            if (!inMask || region.size() <= minimum || region.size() >= maximum)
                continue;
            for (const auto& [px, py] : region) {
                dst.at(px, py) = newColour;
                // Corners are inclusive, so a Rect with equal corners covers one pixel. When no
                // region is accepted, result stays a default Rect.
                result = result.united(SIMD::Rect(px, py, px, py));
            }
        }
    return result;
}

// Compares edges only, so a call that changes nothing must return the same edges as a default
// Rect.
bool sameRect(const SIMD::Rect& a, const SIMD::Rect& b)
{
    return a.left() == b.left() && a.top() == b.top() && a.right() == b.right() && a.bottom() == b.bottom();
}

const std::uint32_t colour = 0xFF3366FFu, other = 0xFFFFFFFFu, newColour = 0xFF00FF00u;

} // namespace

TEST(SolidReplaceCount, FollowsTheNaiveLabelling)
{
    RasterTest::Random random(106);
    for (int workers : RasterTest::workerCounts()) {
        RasterTest::WorkerCount count(workers);
        for (const auto& [w, h] : {std::pair{37, 23}, {70, 50}, {200, 180}}) {
            for (int round = 0; round < 4; ++round) {
                Grid<std::uint32_t> src = RasterTest::randomGrid32(random, w, h, {colour, colour, other, 0u});
                Grid<std::uint32_t> maskGrid = RasterTest::randomGrid32(random, w, h, {0xFFFFFFFFu, 0u, 0u});
                // minimum is 0 to 3 and maximum lies 1 to 30 above it, so the bounds are never
                // refused. With a gap of 1, such as 2 and 3, no size fits and nothing may change.
                const std::uint64_t minimum = random() % 4, maximum = minimum + 1 + random() % 30;
                for (bool withMask : {false, true}) {
                    // Built anew for each mask setting, because solidReplaceCount changes the
                    // image in place.
                    auto image = RasterTest::makeImage(src, true);
                    auto mask = RasterTest::makeImage(maskGrid, true);
                    ImageSource32 none(false);
                    const SIMD::Rect result =
                        solidReplaceCount(*image, colour, newColour, minimum, maximum, withMask ? *mask : none);
                    Grid<std::uint32_t> expected = src;
                    const SIMD::Rect expectedRect = referenceReplace(expected, src, colour, newColour, minimum, maximum,
                                                                     withMask ? &maskGrid : nullptr);
                    const std::string where = std::to_string(w) + "x" + std::to_string(h) + " workers " +
                                              std::to_string(workers) + (withMask ? " mask" : "");
                    ASSERT_TRUE(sameRect(result, expectedRect)) << where;
                    ASSERT_EQ(RasterTest::load(*image), expected) << where;
                }
            }
        }
    }
}

TEST(SolidReplaceCount, BoundsAreExclusiveAndTheMaskChoosesWholeRegions)
{
    // Regions of 1 to 6 pixels in one row each, apart.
    Grid<std::uint32_t> src(10, 12, other);
    // A region of n pixels lies in row 2 * (n - 1), which leaves a row of the other colour between
    // neighbours.
    for (std::int32_t size = 1; size <= 6; ++size)
        for (std::int32_t x = 0; x < size; ++x)
            src.at(x, 2 * (size - 1)) = colour;
    auto image = RasterTest::makeImage(src, false);
    ImageSource32 none(false);
    // Sizes 3 and 4 pass, in rows 4 and 6. The longer one reaches x 3, hence (0, 4, 3, 6).
    EXPECT_TRUE(sameRect(solidReplaceCount(*image, colour, newColour, 2, 5, none), SIMD::Rect(0, 4, 3, 6)));
    for (std::int32_t size = 1; size <= 6; ++size)
        EXPECT_EQ(*image->pixel(0, 2 * (size - 1)), size == 3 || size == 4 ? newColour : colour) << size;

    // The mask touches the 4-pixel region at one pixel and misses the
    // 3-pixel one: the first changes whole, the second not at all.
    auto again = RasterTest::makeImage(src, false);
    Grid<std::uint32_t> maskGrid(10, 12, 0u);
    // The last pixel of the 4-pixel region, which covers x 0 to 3 in row 6.
    maskGrid.at(3, 6) = 0xFFFFFFFFu;
    auto mask = RasterTest::makeImage(maskGrid, false);
    EXPECT_TRUE(sameRect(solidReplaceCount(*again, colour, newColour, 2, 5, *mask), SIMD::Rect(0, 6, 3, 6)));
    EXPECT_EQ(*again->pixel(0, 6), newColour);
    EXPECT_EQ(*again->pixel(0, 4), colour);

    // A single accepted pixel gives its one-pixel Rect.
    auto single = RasterTest::makeImage(src, false);
    EXPECT_TRUE(sameRect(solidReplaceCount(*single, colour, newColour, 0, 2, none), SIMD::Rect(0, 0, 0, 0)));
}

TEST(SolidReplaceCount, IntoFormAndRefusedCalls)
{
    Grid<std::uint32_t> src(8, 4, other);
    // Three pixels joined through (2, 1). Their bounding Rect also holds (1, 2), which is not in
    // the region and must keep its value.
    src.at(1, 1) = src.at(2, 1) = src.at(2, 2) = colour;
    auto source = RasterTest::makeImage(src, false);
    // A value found nowhere in the source, so a copied source pixel would show up in the
    // comparison below.
    Grid<std::uint32_t> before(8, 4, 0x11111111u);
    auto dst = RasterTest::makeImage(before, false);
    ImageSource32 none(false);
    EXPECT_TRUE(sameRect(solidReplaceCountInto(*dst, *source, colour, newColour, 1, 4, none), SIMD::Rect(1, 1, 2, 2)));
    Grid<std::uint32_t> expected = before;
    expected.at(1, 1) = expected.at(2, 1) = expected.at(2, 2) = newColour;
    EXPECT_EQ(RasterTest::load(*dst), expected);
    EXPECT_EQ(RasterTest::load(*source), src);

    auto wider = RasterTest::makeImage(Grid<std::uint32_t>(9, 4, 0u), false);
    auto target = RasterTest::makeImage(before, false);
    // An image, target or mask of another size (9 columns against 8) and an invalid image each
    // give an invalid Rect.
    EXPECT_FALSE(solidReplaceCountInto(*target, *wider, colour, newColour, 1, 4, none).isValid());
    EXPECT_FALSE(solidReplaceCount(*source, colour, newColour, 1, 4, *wider).isValid());
    EXPECT_FALSE(solidReplaceCount(none, colour, newColour, 1, 4, none).isValid());
    {
        RasterTest::AssertionCatcher catcher;
        // Equal bounds are refused too, and this refusal reports exactly one assertion, read while
        // the catcher is still alive.
        EXPECT_FALSE(solidReplaceCount(*source, colour, newColour, 4, 4, none).isValid());
        ASSERT_EQ(RasterTest::AssertionCatcher::reports().size(), 1u);
        EXPECT_EQ(RasterTest::AssertionCatcher::reports()[0].condition, "min_pixel_count_ < max_pixel_count_");
    }
    // The refused calls must leave the pixels as they were, in the separate target as well as in
    // the source.
    EXPECT_EQ(RasterTest::load(*target), before);
    EXPECT_EQ(RasterTest::load(*source), src);
}
