// The bounding rectangles inside a mask image against the narrowing of four
// reference extents (the masked reference), over the list types, placed
// second images, masks with stray values and smaller masks, serial and
// parallel; the fallback of a mask image that is not valid; a small
// selection.
#include "lib/simd/image/base/raster_operation/extent/bounding_rect.h"

#include "lib/simd/image/base/raster_operation/extent/extent_test_support.h"
#include "lib/simd/support/kernel_sweep.h"
#include "lib/simd/support/raster_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace SIMD::Raster;
using namespace ExtentTest;

// Each entry wraps one function in a lambda of a common signature, so the sweep can run them all
// with the same arguments. A form passes on only what it needs: the plain ones drop the mask m,
// the ones without a second image drop the placement o. The mask image has the pixel size of the
// target, even where the second image is wider.
const BoundingForm boundingForms[] = {
    {"boundingRectExactPlainInMask", "ExactPlainInMask",
     [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
         (void)m;
         (void)o;
         return boundingRectExactPlainInMask(*i.target32, std::uint32_t(v), l, *i.mask32);
     }},
    {"boundingRectEqualInMask8", "EqualInMask8",
     [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
         (void)m;
         (void)o;
         // The casts keep the low byte, so value 0x12345678 becomes 0x78 and mask 0x00FFFFFF
         // becomes 0xFF, a full byte mask.
         return boundingRectEqualInMask8(*i.target8, std::uint8_t(v), std::uint8_t(m), l, *i.mask8);
     }},
    {"boundingRectEqualPlainInMask8", "EqualPlainInMask8",
     [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
         (void)m;
         (void)o;
         return boundingRectEqualPlainInMask8(*i.target8, std::uint8_t(v), l, *i.mask8);
     }},
    {"boundingRectEqualInMask", "EqualInMask",
     [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
         (void)m;
         (void)o;
         return boundingRectEqualInMask(*i.target32, std::uint32_t(v), std::uint32_t(m), l, *i.mask32);
     }},
    {"boundingRectEqualPlainInMask", "EqualPlainInMask",
     [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
         (void)m;
         (void)o;
         return boundingRectEqualPlainInMask(*i.target32, std::uint32_t(v), l, *i.mask32);
     }},
    {"boundingRectOtherAInMask", "OtherAInMask",
     [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
         (void)m;
         (void)o;
         // Target and mask have 8 bits but the second image has 32, so m is narrowed and v keeps
         // its full width.
         return boundingRectOtherAInMask(*i.target8, std::uint32_t(v), std::uint8_t(m), l, *i.second32, o, *i.mask8);
     }},
    {"boundingRectOtherAPlainInMask", "OtherAPlainInMask",
     [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
         (void)m;
         (void)o;
         return boundingRectOtherAPlainInMask(*i.target8, std::uint32_t(v), l, *i.second32, o, *i.mask8);
     }},
    {"boundingRectOtherBInMask8", "OtherB8InMask",
     [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
         (void)m;
         (void)o;
         // The second string of this entry puts the 8 before InMask, the function name puts it
         // last, so neither can be built from the other by adding or cutting a prefix.
         return boundingRectOtherBInMask8(*i.target8, std::uint8_t(v), std::uint8_t(m), l, *i.second8, o, *i.mask8);
     }},
    {"boundingRectOtherBPlainInMask8", "OtherB8PlainInMask",
     [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
         (void)m;
         (void)o;
         return boundingRectOtherBPlainInMask8(*i.target8, std::uint8_t(v), l, *i.second8, o, *i.mask8);
     }},
    {"boundingRectOtherBMixedInMask", "OtherBMixedInMask",
     [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
         (void)m;
         (void)o;
         return boundingRectOtherBMixedInMask(*i.target8, std::uint32_t(v), std::uint8_t(m), l, *i.second32, o,
                                              *i.mask8);
     }},
    {"boundingRectOtherBMixedPlainInMask", "OtherBMixedPlainInMask",
     [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
         (void)m;
         (void)o;
         return boundingRectOtherBMixedPlainInMask(*i.target8, std::uint32_t(v), l, *i.second32, o, *i.mask8);
     }},
    {"boundingRectOtherBInMask", "OtherBInMask",
     [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
         (void)m;
         (void)o;
         return boundingRectOtherBInMask(*i.target32, std::uint32_t(v), std::uint32_t(m), l, *i.second32, o, *i.mask32);
     }},
    {"boundingRectOtherBPlainInMask", "OtherBPlainInMask",
     [](Images& i, std::uint32_t v, std::uint32_t m, const RectList& l, const SIMD::Point& o) {
         (void)m;
         (void)o;
         return boundingRectOtherBPlainInMask(*i.target32, std::uint32_t(v), l, *i.second32, o, *i.mask32);
     }},
};

// One trial's data, held twice: as grids, which the reference reads, and as images, which the
// tested functions read. The two must hold the same pixels, or a comparison says nothing. The
// target images serve both sides, as the reference takes them too.
struct Scene {
    Pixels pixels;
    Grid<std::uint8_t> mask8;
    Grid<std::uint32_t> mask32;
    std::unique_ptr<Image8> target8, second8, maskImage8;
    std::unique_ptr<Image32> target32, second32, maskImage32;
    // Hands out plain pointers; the Scene keeps ownership and has to outlive the result. The order
    // is target, second, mask, each with 8 bits before 32.
    Images images()
    {
        return {target8.get(), target32.get(), second8.get(), second32.get(), maskImage8.get(), maskImage32.get()};
    }

    // Computes one reference extent by choosing the images and grids that fit the form's pixel
    // sizes. f is taken by value because exact may be cleared for this call only.
    std::int32_t extent(Form f, std::uint32_t value, std::uint32_t mask, const RectList& list, const SIMD::Point& at)
    {
        const Compare c = compareOf(f, value, mask);
        const std::uint32_t ones = f.targetBytes == 1 ? 0xFFu : 0xFFFFFFFFu;
        // The mask is judged in the target's width. 0x00FFFFFF cut to a byte is 0xFF, all ones, so
        // a byte target is held to the plain form's rule; on a 32-bit target the same mask is
        // partial and exact stays as it was. 0x0000000F is partial in both.
        if (f.second && ((mask & ones) == 0 || (mask & ones) == ones))
            f.exact = false; // the plain form's block edges
        // Without a second image the target's own grid supplies the values to test.
        if (!f.second)
            return f.targetBytes == 1 ? reference(f, *target8, pixels.target8, c, list, at, &mask8)
                                      : reference(f, *target32, pixels.target32, c, list, at, &mask32);
        // A byte target can be paired with a second image of either size, so keyBytes decides; a
        // 32-bit target has only the 32-bit one.
        if (f.targetBytes == 1)
            return f.keyBytes == 1 ? reference(f, *target8, pixels.second8, c, list, at, &mask8)
                                   : reference(f, *target8, pixels.second32, c, list, at, &mask8);
        return reference(f, *target32, pixels.second32, c, list, at, &mask32);
    }
};

Scene makeScene(RasterTest::Random& random, Pixels pixels, std::int32_t maskWidth, std::int32_t maskHeight,
                bool parallel)
{
    // The initializers follow the member order. The masks start fully set and the six images stay
    // null until the grids are final. The parameter pixels is moved from here, so the code below
    // reads s.pixels.
    Scene s{std::move(pixels),
            Grid<std::uint8_t>(maskWidth, maskHeight, 0xFF),
            Grid<std::uint32_t>(maskWidth, maskHeight, 0xFFFFFFFFu),
            nullptr,
            nullptr,
            nullptr,
            nullptr,
            nullptr,
            nullptr};
    // Holes and stray values that never count.
    const std::uint8_t stray8[] = {0x00, 0x80, 0xFE};
    // Even 0x00FFFFFF, with three of its four bytes set, must not count: a mask pixel selects only
    // when all its bits are set.
    const std::uint32_t stray32[] = {0x00FFFFFFu, 0xFF000000u, 0u};
    for (std::size_t i = 0; i < s.mask8.pixels.size(); ++i)
        if (random() % 4 == 0) {
            // About a quarter of the cells are changed, at the same index in both masks, which
            // works because they share one size. The stray values are drawn separately, so the two
            // masks agree on where the holes are but not on what is in them.
            s.mask8.pixels[i] = stray8[random() % 3];
            s.mask32.pixels[i] = stray32[random() % 3];
        }
    // Built after the holes are in the grids, so images and grids match. Only the targets take the
    // parallel flag.
    s.target8 = RasterTest::makeImage(s.pixels.target8, parallel);
    s.second8 = RasterTest::makeImage(s.pixels.second8, false);
    s.target32 = RasterTest::makeImage(s.pixels.target32, parallel);
    s.second32 = RasterTest::makeImage(s.pixels.second32, false);
    s.maskImage8 = RasterTest::makeImage(s.mask8, false);
    s.maskImage32 = RasterTest::makeImage(s.mask32, false);
    return s;
}

TEST(BoundingRectInMask, MatchesNarrowedReference)
{
    const std::uint32_t values[] = {0u, 0xFF000000u, 0x12345678u};
    const std::uint32_t masks[] = {0u, 0xFFFFFFFFu, 0x0000000Fu, 0x00FFFFFFu};
    const SIMD::Point placements[] = {SIMD::Point(0, 0), SIMD::Point(-7, 3), SIMD::Point(13, -5)};
    const std::vector<RasterTest::ListCase> cases = listTypeCases();
    // Picks value, mask, density and mask size by remainders, a pattern that repeats after 12
    // trials. Some choices are tied together: the smaller mask comes only with 0xFF000000, and
    // rareValue only with the masks 0 and 0x0000000F.
    int trial = 0;
    for (int workers : RasterTest::workerCounts()) {
        RasterTest::WorkerCount count(workers);
        for (const auto& c : cases)
            for (const SIMD::Point& at : placements) {
                // With several workers only the whole image at the placement (13, -5) is run.
                // Skipped cases leave trial alone, so they use up no seed. The std::string makes
                // this a comparison of text instead of pointers.
                if (workers > 1 && (at.x() != 13 || std::string(c.name) != "whole image"))
                    continue;
                RasterTest::Random random(std::uint32_t(700 + trial));
                const std::uint32_t value = values[trial % 3];
                const std::uint32_t mask = masks[trial % 4];
                const bool rareValue = trial % 2 == 0;
                const bool smaller = trial % 3 == 1;
                ++trial;
                // sparsePixels is an argument, so it draws from random before the body of
                // makeScene draws the holes. A smaller mask of 111 x 27 leaves columns 111 to 149
                // and rows 27 to 39 of the image without a mask pixel.
                Scene scene = makeScene(random, sparsePixels(random, 150, 40, value, rareValue, 401),
                                        smaller ? 111 : 150, smaller ? 27 : 40, workers > 1);
                Images images = scene.images();
                for (const BoundingForm& b : boundingForms) {
                    // The reference gets the same unnarrowed value and mask as the tested form;
                    // each side cuts them to its pixel size itself.
                    const SIMD::Rect expected = referenceBounds(scene, b, value, mask, c.list, at);
                    ASSERT_EQ(b.run(images, value, mask, c.list, at), expected)
                        << b.name << " " << c.name << " workers " << workers << " mask " << std::hex << mask;
                }
            }
    }
}

// A mask image that is not valid: exactly the form without InMask.
TEST(BoundingRectInMask, InvalidMaskGivesTheUnmaskedForm)
{
    RasterTest::Random random(4);
    Pixels pixels = sparsePixels(random, 90, 20, 0x12345678u, false, 53);
    auto target8 = RasterTest::makeImage(pixels.target8, false);
    auto target32 = RasterTest::makeImage(pixels.target32, false);
    auto second8 = RasterTest::makeImage(pixels.second8, false);
    auto second32 = RasterTest::makeImage(pixels.second32, false);
    // Constructed but never created, which is what makes these masks not valid.
    Image8 none8(false);
    Image32 none32(false);
    const RectList list(SIMD::Rect(2, 1, 85, 18));
    const SIMD::Point at(1, 1);
    // As bytes these are 0x00, 0x0F and 0xFF, so the 8-bit forms see an empty, a partial and a
    // full mask, while the 32-bit forms see an empty and two partial ones.
    for (std::uint32_t mask : {0u, 0x0Fu, 0x00FFFFFFu}) {
        const std::uint32_t v = 0x12345678u;
        const std::uint8_t m8 = std::uint8_t(mask);
        // Both sides are library calls, so this checks that they agree, not that the rectangle is
        // right; the sweep above does that for the masked forms.
        EXPECT_EQ(boundingRectExactPlainInMask(*target32, v, list, none32), boundingRectExactPlain(*target32, v, list));
        EXPECT_EQ(boundingRectEqualInMask8(*target8, 0x78, m8, list, none8),
                  boundingRectEqual8(*target8, 0x78, m8, list));
        EXPECT_EQ(boundingRectEqualInMask(*target32, v, mask, list, none32),
                  boundingRectEqual(*target32, v, mask, list));
        EXPECT_EQ(boundingRectOtherAInMask(*target8, v, m8, list, *second32, at, none8),
                  boundingRectOtherA(*target8, v, m8, list, *second32, at));
        EXPECT_EQ(boundingRectOtherBInMask8(*target8, 0x78, m8, list, *second8, at, none8),
                  boundingRectOtherB8(*target8, 0x78, m8, list, *second8, at));
        EXPECT_EQ(boundingRectOtherBMixedInMask(*target8, v, m8, list, *second32, at, none8),
                  boundingRectOtherBMixed(*target8, v, m8, list, *second32, at));
        EXPECT_EQ(boundingRectOtherBInMask(*target32, v, mask, list, *second32, at, none32),
                  boundingRectOtherB(*target32, v, mask, list, *second32, at));
    }
}

// A small selection: only the pixels under the set part of the mask count,
// also when others differ elsewhere; a mask of 0x80 everywhere gives the
// empty Rect.
TEST(BoundingRectInMask, SmallSelection)
{
    Grid<std::uint32_t> grid(200, 120, 1);
    Grid<std::uint32_t> mask(200, 120, 0);
    for (std::int32_t y = 40; y < 60; ++y)
        for (std::int32_t x = 70; x < 90; ++x)
            mask.at(x, y) = 0xFFFFFFFFu;
    // These two pixels are the opposite corners of the first expected rectangle.
    grid.at(75, 45) = 2;
    grid.at(88, 58) = 2;
    grid.at(10, 10) = 2; // outside the selection
    auto image = RasterTest::makeImage(grid, false);
    auto maskImage = RasterTest::makeImage(mask, false);
    const RectList all(SIMD::Rect(0, 0, 199, 119));
    // This form bounds the pixels that differ from the value 1. Counting the one at (10, 10) too
    // would pull the left and top edges to 10.
    EXPECT_EQ(boundingRectExactPlainInMask(*image, 1, all, *maskImage), SIMD::Rect(75, 45, 88, 58));
    // This form bounds the pixels equal to 1. The two changed pixels lie inside the selection, so
    // its border is still all 1 and the result is the full selection, 70 to 89 by 40 to 59.
    EXPECT_EQ(boundingRectEqualPlainInMask(*image, 1, all, *maskImage), SIMD::Rect(70, 40, 89, 59));
    auto stray = RasterTest::makeImage(Grid<std::uint32_t>(200, 120, 0x80808080u), false);
    // Two selected pixels would differ from 1 if 0x80 counted as set, so an empty result shows
    // that a half-set mask selects nothing.
    EXPECT_EQ(boundingRectExactPlainInMask(*image, 1, all, *stray), SIMD::Rect());
}

} // namespace
