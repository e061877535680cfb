// The bounding rectangles against the narrowing of four reference extents,
// for all 22 forms over the four list types and the placed second image;
// the edge setters; the worked examples; and the pairing of a list of
// rectangles, which keeps the caller's offset in every search.
#include "lib/simd/image/base/raster_operation/extent/bounding_rect.h"

#include "lib/simd/image/base/raster_operation/extent/extent_test_support.h"
#include "lib/simd/support/kernel_sweep.h"
#include "lib/simd/support/raster_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using namespace SIMD::Raster;
using namespace ExtentTest;

// Each row wraps one bounding function in a common signature, so a single loop can drive them all.
// The second string is the tail shared by four searches in the forms table of extent_reference.h:
// "Plain8" stands behind findTop, findBottom, findLeft and findRight to give findTopPlain8 and its
// siblings. Keep it in step with that table, not with the name of the bounding function, as the
// two differ in several rows.
const BoundingForm boundingForms[] = {
    {"boundingRect8", "8",
     [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
         // The 8-bit rows cut value and mask to their low byte, as compareOf does for the
         // reference. Value 0x12345678 becomes 0x78, and mask 0x00FFFFFF becomes 0xFF, which takes
         // every bit of an 8-bit pixel.
         return boundingRect8(*i.target8, std::uint8_t(v), std::uint8_t(m), l);
     }},
    {"boundingRectPlain8", "Plain8",
     [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
         // The plain rows leave the mask parameter unnamed: whatever mask a trial draws, whole
         // pixels are compared.
         return boundingRectPlain8(*i.target8, std::uint8_t(v), l);
     }},
    {"boundingRect", "",
     [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
         return boundingRect(*i.target32, v, m, l);
     }},
    {"boundingRectPlain", "Plain",
     [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
         return boundingRectPlain(*i.target32, v, l);
     }},
    {"boundingRectExact8", "Exact8",
     [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
         return boundingRectExact8(*i.target8, std::uint8_t(v), std::uint8_t(m), l);
     }},
    {"boundingRectExactPlain8", "ExactPlain8",
     [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
         return boundingRectExactPlain8(*i.target8, std::uint8_t(v), l);
     }},
    {"boundingRectOf", "Exact",
     [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
         // This function's name does not show its tail: it is paired with the Exact searches,
         // which report the true left and right columns instead of block edges.
         return boundingRectOf(*i.target32, v, m, l);
     }},
    {"boundingRectExactPlain", "ExactPlain",
     [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
         return boundingRectExactPlain(*i.target32, v, l);
     }},
    {"boundingRectEqual8", "Equal8",
     [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
         return boundingRectEqual8(*i.target8, std::uint8_t(v), std::uint8_t(m), l);
     }},
    {"boundingRectEqualPlain8", "EqualPlain8",
     [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
         return boundingRectEqualPlain8(*i.target8, std::uint8_t(v), l);
     }},
    {"boundingRectEqual", "Equal",
     [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point&) {
         return boundingRectEqual(*i.target32, v, m, l);
     }},
    {"boundingRectEqualPlain", "EqualPlain",
     [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point&) {
         return boundingRectEqualPlain(*i.target32, v, l);
     }},
    {"boundingRectOtherA8", "OtherA8",
     [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
         return boundingRectOtherA8(*i.target8, std::uint8_t(v), std::uint8_t(m), l, *i.second8, o);
     }},
    {"boundingRectOtherAPlain8", "OtherA8Plain",
     [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) {
         // The function name ends in Plain8 while the searches end in 8Plain, so the tail cannot
         // be cut out of the function name.
         return boundingRectOtherAPlain8(*i.target8, std::uint8_t(v), l, *i.second8, o);
     }},
    {"boundingRectOtherA", "OtherA",
     [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
         // The searched image is 8-bit and the tested second image 32-bit. The value therefore
         // keeps its 32 bits, while the mask has the width of the searched pixels and is cut to a
         // byte.
         return boundingRectOtherA(*i.target8, v, std::uint8_t(m), l, *i.second32, o);
     }},
    {"boundingRectOtherAPlain", "OtherAPlain",
     [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) {
         return boundingRectOtherAPlain(*i.target8, v, l, *i.second32, o);
     }},
    {"boundingRectOtherB8", "OtherB8",
     [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
         return boundingRectOtherB8(*i.target8, std::uint8_t(v), std::uint8_t(m), l, *i.second8, o);
     }},
    {"boundingRectOtherBPlain8", "OtherB8Plain",
     [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) {
         return boundingRectOtherBPlain8(*i.target8, std::uint8_t(v), l, *i.second8, o);
     }},
    {"boundingRectOtherBMixed", "OtherBMixed",
     [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
         return boundingRectOtherBMixed(*i.target8, v, std::uint8_t(m), l, *i.second32, o);
     }},
    {"boundingRectOtherBMixedPlain", "OtherBMixedPlain",
     [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) {
         return boundingRectOtherBMixedPlain(*i.target8, v, l, *i.second32, o);
     }},
    {"boundingRectOtherB", "OtherB",
     [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
         // Both images are 32-bit here, so neither the value nor the mask is cut.
         return boundingRectOtherB(*i.target32, v, m, l, *i.second32, o);
     }},
    {"boundingRectOtherBPlain", "OtherBPlain",
     [](Images& i, std::uint32_t v, std::uint32_t, const RectList& l, const SIMD::Point& o) {
         return boundingRectOtherBPlain(*i.target32, v, l, *i.second32, o);
     }},
};

// The reference extent of one search form on the scene.
struct Scene {
    // The grids stay beside the images made from them because the reference reads pixel values
    // from the grids and asks the image only for its size and row addresses.
    Pixels pixels;
    // The scene owns the images and images() lends out raw pointers to them, so an Images value
    // must not be used after its scene is gone.
    std::unique_ptr<Image8> target8, second8;
    std::unique_ptr<Image32> target32, second32;
    // Only four of the six pointers are filled; the two mask pointers keep their null defaults, so
    // no InMask form may run on this result.
    Images images() { return {target8.get(), target32.get(), second8.get(), second32.get()}; }

    // Chooses the grid whose pixels are compared, which follows the form: the searched image
    // itself, or the second image in the width given by keyBytes. The image passed along is the
    // searched one in each case, since the blocks of the grained forms are placed from its row
    // addresses.
    std::int32_t extent(const Form& f, std::uint32_t value, std::uint32_t mask, const RectList& list,
                        const SIMD::Point& at)
    {
        const Compare c = compareOf(f, value, mask);
        // For these forms the searched pixels are also the tested ones. The placement is passed
        // but has no effect, because reference() uses it only when second is set.
        if (!f.second)
            return f.targetBytes == 1 ? reference(f, *target8, pixels.target8, c, list, at)
                                      : reference(f, *target32, pixels.target32, c, list, at);
        // An 8-bit searched image can be paired with a second image of either width, so keyBytes
        // decides between the two grids.
        if (f.targetBytes == 1)
            return f.keyBytes == 1 ? reference(f, *target8, pixels.second8, c, list, at)
                                   : reference(f, *target8, pixels.second32, c, list, at);
        return reference(f, *target32, pixels.second32, c, list, at);
    }
};

Scene makeScene(Pixels pixels, bool parallel)
{
    // The grids are moved into the scene first. The images below must be built from s.pixels, as
    // the parameter has been moved from.
    Scene s{std::move(pixels), nullptr, nullptr, nullptr, nullptr};
    s.target8 = RasterTest::makeImage(s.pixels.target8, false);
    s.second8 = RasterTest::makeImage(s.pixels.second8, false);
    s.target32 = RasterTest::makeImage(s.pixels.target32, false);
    s.second32 = RasterTest::makeImage(s.pixels.second32, false);
    // The parallel flag is set on the searched images only; the second images are left as
    // makeImage returns them.
    s.target8->parallelFlag() = parallel;
    s.target32->parallelFlag() = parallel;
    return s;
}

TEST(BoundingRect, MatchesNarrowedReference)
{
    const std::uint32_t values[] = {0u, 0xFF000000u, 0x12345678u};
    // The masks 0 and all ones both mean that every bit is compared. 0x0F is partial at both
    // widths, while 0x00FFFFFF is partial for 32-bit pixels but turns into all ones when cut to a
    // byte.
    const std::uint32_t masks[] = {0u, 0xFFFFFFFFu, 0x0000000Fu, 0x00FFFFFFu};
    const SIMD::Point placements[] = {SIMD::Point(0, 0), SIMD::Point(-7, 3), SIMD::Point(13, -5)};
    const std::vector<RasterTest::ListCase> cases = listTypeCases();
    int trial = 0;
    for (int workers : RasterTest::workerCounts()) {
        RasterTest::WorkerCount count(workers);
        for (const auto& c : cases)
            for (const SIMD::Point& at : placements) {
                // The parallel pass: one placement of the rectangle that is
                // cut.
                if (workers > 1 && (at.x() != 13 || std::string(c.name) != "whole image"))
                    continue;
                // The seed follows the trial number, so a failing trial can be repeated with the
                // same pixels. Combinations skipped above do not advance the number, so a change
                // to the skip rule changes the pixels of later trials.
                RasterTest::Random random(std::uint32_t(500 + trial));
                // The cycles of values and masks have lengths 3 and 4, so twelve trials in a row
                // go through every pair. Trial 5, for example, takes value 0x12345678 (5 % 3 = 2)
                // and mask 0xFFFFFFFF (5 % 4 = 1).
                const std::uint32_t value = values[trial % 3];
                const std::uint32_t mask = masks[trial % 4];
                // Even trials make the value the rare pixel and odd trials make the other pixels
                // rare, so both the equal and the differing forms meet sparse images.
                const bool rareValue = trial % 2 == 0;
                ++trial;
                // With 150 x 40 = 6000 pixels and a rarity of 401, about 15 pixels of a grid are
                // drawn as rare ones.
                Scene scene = makeScene(sparsePixels(random, 150, 40, value, rareValue, 401), workers > 1);
                Images images = scene.images();
                for (const BoundingForm& b : boundingForms) {
                    const SIMD::Rect expected = referenceBounds(scene, b, value, mask, c.list, at);
                    // The assertion ends the test at the first mismatch. The worker count is
                    // printed before std::hex is applied, so it stays decimal and only the mask
                    // appears in hexadecimal.
                    ASSERT_EQ(b.run(images, value, mask, c.list, at), expected)
                        << b.name << " " << c.name << " workers " << workers << " mask " << std::hex << mask;
                }
            }
    }
}

TEST(BoundingRect, EdgeSetters)
{
    SIMD::Rect r(10, 20, 50, 60);
    // INT_MIN is the searches' answer for "nothing found". The setter reports false and leaves the
    // rectangle as it was.
    EXPECT_FALSE(applyTopExtent(r, INT_MIN));
    EXPECT_EQ(r, SIMD::Rect(10, 20, 50, 60));
    // Edges are inclusive, so moving the bottom onto the top at 20 leaves one valid row. A right
    // edge of 9 against a left edge of 10, tried below, leaves no column and is refused.
    EXPECT_TRUE(applyBottomExtent(r, 20));
    EXPECT_EQ(r, SIMD::Rect(10, 20, 50, 20));
    EXPECT_FALSE(applyRightExtent(r, 9));

    SIMD::Rect w(10, 20, 50, 60);
    SIMD::Point at(3, 4);
    // The point is computed anew as the rectangle's new top-left corner plus the displacement: (15
    // - 10, 20 - 20) = (5, 0). Its old value (3, 4) plays no part.
    EXPECT_TRUE(applyLeftExtentAt(w, at, SIMD::Point(-10, -20), 15));
    EXPECT_EQ(at, SIMD::Point(5, 0));
    // Moving the bottom does not change the corner, yet the point is written again, now as (15,
    // 20) plus (0, 0).
    EXPECT_TRUE(applyBottomExtentAt(w, at, SIMD::Point(0, 0), 20));
    EXPECT_EQ(at, SIMD::Point(15, 20));
    EXPECT_FALSE(applyTopExtentAt(w, at, SIMD::Point(0, 0), INT_MIN));
    // The bottom is now 20, so a top of 21 would empty the rectangle. The refused call must leave
    // the point alone too.
    EXPECT_FALSE(applyTopExtentAt(w, at, SIMD::Point(0, 0), 21));
    EXPECT_EQ(at, SIMD::Point(15, 20));
    // With an unset left edge the setter fails, although a top of 1 lies between the other two row
    // edges, 0 and 5.
    SIMD::Rect unset(SIMD::unsetCoordinate, 0, 5, 5);
    EXPECT_FALSE(applyTopExtent(unset, 1));
}

TEST(BoundingRect, WorkedExamples)
{
    // Two rectangles of a type 2 list; (15, 5) lies between them.
    Grid<std::uint32_t> grid(40, 12, 0);
    grid.at(5, 5) = 1;
    grid.at(25, 8) = 1;
    grid.at(15, 5) = 1;
    auto image = RasterTest::makeImage(grid, false);
    const RectList two(std::vector<SIMD::Rect>{SIMD::Rect(0, 0, 9, 9), SIMD::Rect(20, 0, 29, 9)});
    // The pixels that differ from 0 are what count. The first rectangle supplies the top and left
    // edges, the second the bottom and right ones, so the results of both must be merged.
    EXPECT_EQ(boundingRectExactPlain(*image, 0, two), SIMD::Rect(5, 5, 25, 8));
    // An all-ones mask must give the same answer as the plain form.
    EXPECT_EQ(boundingRectOf(*image, 0, 0xFFFFFFFFu, two), SIMD::Rect(5, 5, 25, 8));
    // One pixel.
    Grid<std::uint8_t> one(30, 10, 0);
    // The call below passes mask 0. It means all bits, not no bits: if no bits were compared, the
    // 3 could not differ from 0 and nothing would be found.
    one.at(12, 7) = 3;
    auto image8 = RasterTest::makeImage(one, false);
    EXPECT_EQ(boundingRectExact8(*image8, 0, 0, RectList(SIMD::Rect(0, 0, 29, 9))), SIMD::Rect(12, 7, 12, 7));
    // A list with an offset answers in image coordinates.
    Grid<std::uint8_t> big(120, 70, 0);
    // The offset (100, 50) moves the rectangle to columns 100 to 109 and rows 50 to 59, which hold
    // both pixels.
    big.at(103, 52) = 1;
    big.at(107, 58) = 1;
    auto bigImage = RasterTest::makeImage(big, false);
    EXPECT_EQ(boundingRectExactPlain8(*bigImage, 0, RectList(SIMD::Point(100, 50), SIMD::Rect(0, 0, 9, 9))),
              SIMD::Rect(103, 52, 107, 58));
    // Nothing found, an invalid list or image: the empty Rect.
    EXPECT_EQ(boundingRectExactPlain8(*image8, 0, RectList(SIMD::Rect(0, 0, 5, 5))), SIMD::Rect(0, 0, -1, -1));
    EXPECT_EQ(boundingRectExactPlain8(*image8, 0, RectList(SIMD::Rect())), SIMD::Rect());
    ImageSource8 none(false);
    EXPECT_EQ(boundingRectEqual8(none, 0, 0x0F, RectList(SIMD::Rect(0, 0, 5, 5))), SIMD::Rect());
    // Pixels differing only in the top byte count as equal under 0x00FFFFFF.
    Grid<std::uint32_t> alpha(16, 4, 0x00102030u);
    alpha.at(3, 1) = 0x7F102030u;
    alpha.at(9, 2) = 0x7F102030u;
    // This pixel differs in its low byte, 0x31 against 0x30, and so fails under the mask as well.
    // The expected rectangle still begins at (0, 0), because the rest of row 0 and of column 0
    // match.
    alpha.at(0, 0) = 0x7F102031u;
    auto alphaImage = RasterTest::makeImage(alpha, false);
    EXPECT_EQ(boundingRectEqual(*alphaImage, 0xFF102030u, 0x00FFFFFFu, RectList(SIMD::Rect(0, 0, 15, 3))),
              SIMD::Rect(0, 0, 15, 3));
    // Without a mask the top byte counts, so (3, 1) is the one match in columns 0 to 5. Those six
    // columns cannot hold an 8-pixel block, so left and right are exact.
    EXPECT_EQ(boundingRectEqualPlain(*alphaImage, 0x7F102030u, RectList(SIMD::Rect(0, 0, 5, 3))),
              SIMD::Rect(3, 1, 3, 1));
}

// A type 0 list pairs destination (x, y) with second-image (x - 10, y - 10)
// in all four searches, as the offset follows the narrowed rectangle.
TEST(BoundingRect, SecondImageOffsetFollowsOneRectangle)
{
    // The searched image holds no match of its own: this form tests the second image only, and the
    // target contributes its size and row addresses.
    Grid<std::uint32_t> target(64, 64, 0);
    Grid<std::uint32_t> second(64, 64, 0);
    second.at(13, 12) = 7; // destination (23, 22)
    second.at(29, 25) = 7; // destination (39, 35)
    auto targetImage = RasterTest::makeImage(target, false);
    auto secondImage = RasterTest::makeImage(second, false);
    // The left match is column 23, in the block 16 to 23, so the left edge becomes 16. The right
    // match is column 39, which already ends the block 32 to 39.
    const SIMD::Rect expected(16, 22, 39, 35); // columns at the 8-pixel blocks
    EXPECT_EQ(
        boundingRectOtherBPlain(*targetImage, 7, RectList(SIMD::Rect(10, 10, 50, 50)), *secondImage, SIMD::Point(0, 0)),
        expected);
}

// A list of rectangles takes the offset as a displacement: when the top
// search moves the rectangle, the later searches still pair every pixel
// as the first did.
TEST(BoundingRect, ListOfRectanglesKeepsTheCallersOffset)
{
    Grid<std::uint32_t> target(64, 64, 0);
    Grid<std::uint32_t> second(64, 64, 0);
    // The list starts at (0, 0), so both readings of the offset agree in the top search. They part
    // once the top moves to row 20: measured from the moved corner, row 20 would be paired with
    // second-image row 0 and the match lost.
    second.at(40, 20) = 7;
    second.at(45, 30) = 7;
    auto targetImage = RasterTest::makeImage(target, false);
    auto secondImage = RasterTest::makeImage(second, false);
    const RectList list(std::vector<SIMD::Rect>{SIMD::Rect(0, 0, 63, 63)});
    // Column 40 starts a block and is reported as it is, while column 45 is widened to 47, the end
    // of the block 40 to 47.
    EXPECT_EQ(boundingRectOtherBPlain(*targetImage, 7, list, *secondImage, SIMD::Point(0, 0)),
              SIMD::Rect(40, 20, 47, 30));
    EXPECT_EQ(boundingRectOtherB(*targetImage, 7, 0x00FFFFFFu, list, *secondImage, SIMD::Point(0, 0)),
              SIMD::Rect(40, 20, 47, 30));
}

} // namespace
