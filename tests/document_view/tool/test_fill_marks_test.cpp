// The bucket test's record of the pixels one fill wrote: the marks equal
// the 4-connected area under the mask, and the restore puts back exactly
// those pixels, never another pixel of the fill's colour.
#include "document_view/tool/paint_tool/bucket_tool/test_fill_marks.h"

#include "lib/image/view_bitmap.h"
#include "pixel_reference.h"
#include "support/image_set_fixture.h"

#include <gtest/gtest.h>

#include <random>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {

constexpr std::uint32_t grey = 0xFF808080u;

// A w x h image of three colours in random blobs (so areas of one colour
// touch at corners), with grey pixels scattered in.
void randomPicture(ViewBitmap& bitmap, int w, int h, unsigned seed)
{
    makeImage(bitmap, std::uint32_t(w), std::uint32_t(h), 0xFFFFFFFFu);
    std::mt19937 random(seed);
    const std::uint32_t colours[] = {0xFFFFFFFFu, 0xFF000000u, 0xFFFF0000u, grey};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixelOf(bitmap, x, y) = colours[random() % 16 < 11 ? 0 : random() % 4];
}

} // namespace

TEST(TestFillMarks, MarksAreTheAreaUnderTheMaskAndTheRestorePutsBackOnlyThem)
{
    struct Case {
        int w, h;
        bool withMask; // a selection rectangle, so the wrapper has a mask image
    };
    for (const Case c : {Case{1, 1, false}, Case{37, 23, false}, Case{37, 23, true}, Case{130, 67, true}}) {
        for (unsigned seed = 1; seed <= 6; ++seed) {
            ViewBitmap bitmap;
            randomPicture(bitmap, c.w, c.h, seed * 31u + unsigned(c.w));
            const SIMD::Rect selected(c.w / 5, c.h / 4, c.w - 2, c.h - 1);
            if (c.withMask)
                bitmap.SelectRect(selected, RegionReplace);
            const auto allowed = [&](int x, int y) { return !c.withMask || selected.contains(SIMD::Point(x, y)); };
            const std::vector<std::uint32_t> before = pixelsOf(bitmap);
            std::mt19937 random(seed);
            const int sx = int(random() % unsigned(c.w)), sy = int(random() % unsigned(c.h));
            const std::uint32_t seedValue = before[std::size_t(sy * c.w + sx)];
            if (seedValue == grey)
                continue;

            TestFillMarks marks;
            const SIMD::Rect marked = marks.Mark(bitmap, SIMD::Point(sx, sy));
            const std::vector<bool> area = floodReference(before, c.w, c.h, sx, sy, allowed);
            const SIMD::Rect filled = bitmap.BucketFill(SIMD::Point(sx, sy), grey);
            EXPECT_EQ(marked, filled) << c.w << "x" << c.h << " seed " << seed;
            for (std::size_t i = 0; i < area.size(); ++i)
                ASSERT_EQ(pixelsOf(bitmap)[i], area[i] ? grey : before[i]) << i;

            // The grey pixels that were there before the fill survive.
            marks.Restore(bitmap, grey, seedValue);
            EXPECT_EQ(pixelsOf(bitmap), before) << c.w << "x" << c.h << " seed " << seed;
            EXPECT_FALSE(marks.marked().isValid());
            // Dropped marks restore nothing.
            bitmap.BucketFill(SIMD::Point(sx, sy), grey);
            EXPECT_FALSE(marks.Restore(bitmap, grey, seedValue).isValid());
        }
    }
}

TEST(TestFillMarks, ARepaintedMarkedPixelIsLeftAndASeedOutsideMarksNothing)
{
    ViewBitmap bitmap;
    makeImage(bitmap, 9, 5, 0xFFFFFFFFu);
    TestFillMarks marks;
    EXPECT_FALSE(marks.Mark(bitmap, SIMD::Point(-1, 2)).isValid());
    EXPECT_FALSE(marks.Mark(bitmap, SIMD::Point(9, 0)).isValid());
    ASSERT_EQ(marks.Mark(bitmap, SIMD::Point(4, 2)), SIMD::Rect(0, 0, 8, 4));
    bitmap.BucketFill(SIMD::Point(4, 2), grey);
    pixelOf(bitmap, 3, 3) = 0xFF00FF00u;
    EXPECT_EQ(marks.Restore(bitmap, grey, 0xFFFFFFFFu), SIMD::Rect(0, 0, 8, 4));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(pixelOf(bitmap, x, y), x == 3 && y == 3 ? 0xFF00FF00u : 0xFFFFFFFFu) << x << "," << y;
}
