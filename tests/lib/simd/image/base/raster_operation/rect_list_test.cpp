// The covered rectangle of a RectList and its clipping to a rectangle.
#include "lib/simd/image/base/raster_operation/rect_list.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using namespace SIMD::Raster;

// Takes the rectangle first and the offset second, the reverse of the constructor's order, and
// gives the OneRectWithOffset form.
RectList withOffset(const SIMD::Rect& r, const SIMD::Point& offset) { return RectList(offset, r); }

TEST(RectList, BoundingRect)
{
    struct Case {
        const char* name;
        RectList list;
        SIMD::Rect expected;
    };
    // Right and bottom edges are inclusive, so (7, 0, 7, 99) is a valid one-pixel column that
    // widens the union, while (5, 5, 4, 4) is invalid and is skipped. An empty list with an offset
    // still has its empty bound moved: less the offset (4, 5), the expected (4, 5, 3, 4) is (0, 0,
    // -1, -1).
    const Case cases[] = {
        {"type 0", RectList(SIMD::Rect(1, 2, 3, 4)), SIMD::Rect(1, 2, 3, 4)},
        {"type 1", withOffset(SIMD::Rect(0, 0, 9, 9), SIMD::Point(100, 50)), SIMD::Rect(100, 50, 109, 59)},
        {"type 2",
         RectList(std::vector<SIMD::Rect>{SIMD::Rect(7, 0, 7, 99), SIMD::Rect(5, 5, 4, 4), SIMD::Rect(20, 10, 30, 20)}),
         SIMD::Rect(7, 0, 30, 99)},
        {"type 3", RectList(SIMD::Point(-3, 2), std::vector<SIMD::Rect>{SIMD::Rect(0, 0, 9, 9)}),
         SIMD::Rect(-3, 2, 6, 11)},
        {"type 2 empty", RectList(std::vector<SIMD::Rect>{}), SIMD::Rect()},
        {"type 3 empty", RectList(SIMD::Point(4, 5), std::vector<SIMD::Rect>{}), SIMD::Rect(4, 5, 3, 4)},
        // Moved as a run moves it: held in range, never wrapping.
        {"held in range", withOffset(SIMD::Rect(0, 0, 9, 9), SIMD::Point(INT_MAX, 0)),
         SIMD::Rect(INT_MAX, 0, INT_MAX, 9)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.list.boundingRect(), c.expected) << c.name;
    // The type-3 constructor keeps only valid rectangles; unitedRects skips
    // invalid ones wherever they stand.
    RectList raw(std::vector<SIMD::Rect>{});
    // Set directly, so that the invalid entries get past the constructors and reach unitedRects.
    raw.rects = {SIMD::Rect(5, 5, 4, 4), SIMD::Rect(1, 1, 2, 2), SIMD::Rect(), SIMD::Rect(8, 0, 9, 1)};
    EXPECT_EQ(raw.unitedRects(), SIMD::Rect(1, 0, 9, 2));
    RectList other(SIMD::Rect(1, 1, 2, 2));
    // A type outside the four list forms has no bound, even though rect still holds a valid
    // rectangle.
    other.type = 7;
    EXPECT_EQ(other.boundingRect(), SIMD::Rect());
}

TEST(RectList, OneRectangleIsStoredUnchanged)
{
    // Kind 0, no offset, no list storage, and the rectangle as given: the
    // single-rectangle form neither tests nor reorders it (the list forms
    // filter, this one does not).
    const SIMD::Rect cases[] = {SIMD::Rect(10, 20, 30, 40), SIMD::Rect(30, 20, 10, 40), SIMD::Rect(5, 9, 5, 1),
                                SIMD::Rect(-7, -7, -7, -7)};
    // Two of these are reversed, one in x and one in y, and must come back as given.
    for (const SIMD::Rect& r : cases) {
        const RectList list(r);
        EXPECT_EQ(list.type, RectList::OneRect);
        EXPECT_EQ(list.offset, SIMD::Point(0, 0));
        EXPECT_EQ(list.rect, r);
        EXPECT_TRUE(list.rects.empty());
        EXPECT_EQ(list.rects.capacity(), 0u) << "no list storage for one rectangle";
    }
}

TEST(RectList, ClipRectList)
{
    const RectList one(SIMD::Rect(0, 0, 9, 9));
    RectList clipped = clipRectList(one, SIMD::Rect(5, 5, 20, 20));
    EXPECT_EQ(clipped.type, RectList::OneRect);
    EXPECT_EQ(clipped.rect, SIMD::Rect(5, 5, 9, 9));
    EXPECT_EQ(clipped.offset, SIMD::Point(0, 0));

    // Only validity is checked here; the coordinates of an empty intersection are left open.
    EXPECT_FALSE(clipRectList(one, SIMD::Rect(50, 50, 60, 60)).boundingRect().isValid());
    // The two share just the corner pixel (10, 10), which inclusive edges keep as a 1 by 1
    // rectangle.
    EXPECT_EQ(clipRectList(RectList(SIMD::Rect(0, 0, 10, 10)), SIMD::Rect(10, 10, 20, 20)).rect,
              SIMD::Rect(10, 10, 10, 10));

    const RectList moved = withOffset(SIMD::Rect(0, 0, 9, 9), SIMD::Point(100, 50));
    // The clip is given in moved coordinates, while the stored rectangle stays relative to the
    // offset: left 105 - 100 = 5, top 55 - 50 = 5.
    clipped = clipRectList(moved, SIMD::Rect(105, 55, 200, 200));
    EXPECT_EQ(clipped.type, RectList::OneRectWithOffset);
    EXPECT_EQ(clipped.offset, SIMD::Point(100, 50));
    EXPECT_EQ(clipped.rect, SIMD::Rect(5, 5, 9, 9));
    EXPECT_EQ(clipped.boundingRect(), SIMD::Rect(105, 55, 109, 59));

    RectList list(std::vector<SIMD::Rect>{});
    list.rects = {SIMD::Rect(0, 0, 9, 9), SIMD::Rect(5, 5, 4, 4), SIMD::Rect(50, 50, 60, 60)};
    // The invalid entry and the one outside the clip are both dropped, not kept as empty
    // rectangles.
    clipped = clipRectList(list, SIMD::Rect(5, 0, 30, 30));
    EXPECT_EQ(clipped.type, RectList::Rects);
    EXPECT_EQ(clipped.rects, std::vector<SIMD::Rect>{SIMD::Rect(5, 0, 9, 9)});

    const RectList offsetList(SIMD::Point(10, 0),
                              std::vector<SIMD::Rect>{SIMD::Rect(0, 0, 9, 9), SIMD::Rect(20, 0, 29, 9)});
    // Less the offset the clip is (5, 0, 22, 5), which cuts the first rectangle on the left and
    // the second on the right.
    clipped = clipRectList(offsetList, SIMD::Rect(15, 0, 32, 5));
    EXPECT_EQ(clipped.offset, SIMD::Point(10, 0));
    EXPECT_EQ(clipped.rects, (std::vector<SIMD::Rect>{SIMD::Rect(5, 0, 9, 5), SIMD::Rect(20, 0, 22, 5)}));

    // A clip that is not valid leaves no area; the offset is still copied.
    clipped = clipRectList(moved, SIMD::Rect(5, 0, 4, 9));
    EXPECT_EQ(clipped.offset, SIMD::Point(100, 50));
    EXPECT_FALSE(clipped.boundingRect().isValid());
    // Read as plain numbers, this clip would cover both moved rectangles, yet the expected list is
    // empty.
    clipped = clipRectList(offsetList, SIMD::Rect(INT_MIN, 0, 40, 40));
    EXPECT_TRUE(clipped.rects.empty());

    RectList strange(SIMD::Rect(0, 0, 9, 9));
    // An unknown type is carried over to the result, but no rectangle is.
    strange.type = 9;
    clipped = clipRectList(strange, SIMD::Rect(0, 0, 5, 5));
    EXPECT_EQ(clipped.type, 9);
    EXPECT_EQ(clipped.rect, SIMD::Rect());
    EXPECT_TRUE(clipped.rects.empty());
}

} // namespace
