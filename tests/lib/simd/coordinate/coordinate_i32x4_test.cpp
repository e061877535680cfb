/*
 * Pins down the lane layout and arithmetic of the four-lane integer coordinates, from the aligned
 * blocks beneath them up to rectangle algebra and the drag-shape builders. Edges are inclusive
 * throughout, so a span from 0 to 9 is 10 wide. Validity and equality depend on the type, because
 * points, column spans, row bands and lines differ in which lanes they treat as significant.
 * Larger groups run from tables of cases, with a trace or a label naming the failing entry, and
 * the remaining checks go through expectLanes, which compares raw lanes rather than accessors.
 */
#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/coordinate/scan_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

namespace SIMD {
// Failure messages show the four lanes.
inline void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "(" << r.left() << ", " << r.top() << ", " << r.right() << ", " << r.bottom() << ")";
}
} // namespace SIMD

namespace {

using SIMD::Point;
using SIMD::Rect;
using SIMD::ScanLine;
using SIMD::ScanX;
using SIMD::ScanY;
using SIMD::Size;

// The tests below fix this as the lowest 32-bit value: 2147483647 + 1 wraps to it, and negating it
// gives it back.
constexpr std::int32_t U = SIMD::unsetCoordinate;

void expectLanes(const SIMD::CoordinateI32x4& c, std::int32_t l0, std::int32_t l1, std::int32_t l2, std::int32_t l3)
{
    // These are non-fatal checks, so one bad result reports its wrong lanes together. A failure
    // points into this helper, which is why the table loop that calls it sets a trace first.
    EXPECT_EQ(c.lane(0), l0);
    EXPECT_EQ(c.lane(1), l1);
    EXPECT_EQ(c.lane(2), l2);
    EXPECT_EQ(c.lane(3), l3);
}

TEST(RegisterWrappers, BlocksAreAlignedToTheirSizeWhereverTheyLive)
{
    // Heap storage is the demanding case, since a 32-byte alignment can exceed what plain operator
    // new promises; the types themselves have to carry the requirement.
    auto ymm = std::make_unique<SIMD::TypeYmmI>();
    auto xmm = std::make_unique<SIMD::TypeXmmF>();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(ymm->data()) % 32, 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(xmm->data()) % 16, 0u);

    // Inside coordinates kept in a vector, at odd positions.
    std::vector<Rect> rects(7);
    for (const Rect& r : rects)
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(r.block().data()) % 16, 0u);
    // Element 1 is looked at instead of element 0, so the size of Rect has to keep the alignment
    // as well as the start of the allocation.
    auto heapRects = std::make_unique<Rect[]>(3);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(heapRects[1].block().data()) % 16, 0u);
}

TEST(RegisterWrappers, CopyOwnsItsOwnBlock)
{
    Rect a(1, 2, 3, 4);
    Rect b = a;
    // Writing to the copy must leave the source at left = 1; a shared block would show 9 there.
    b.setLeft(9);
    EXPECT_EQ(a.left(), 1);
    EXPECT_NE(a.block().data(), b.block().data());
    b = Rect(5, 6, 7, 8);
    EXPECT_EQ(a.left(), 1);
    EXPECT_EQ(b.bottom(), 8);

    // Assigning through a two-point base copies the lanes and keeps the
    // class's own significant lanes: a band stays a band.
    ScanY band(1, 2);
    SIMD::Point2Base& asBase = band;
    asBase = Rect(9, 3, 0, 4);
    // The assigned lanes have left 9 and right 0, which would be invalid for a Rect. The band
    // judges just top 3 and bottom 4, so it is valid.
    EXPECT_TRUE(band.isValid());
    EXPECT_EQ(band.top(), 3);
}

TEST(CoordinateInit, HoldsTheConstantPatterns)
{
    const auto& t = SIMD::coordinateInit;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t.invalidCoordinate[i], U);
        EXPECT_EQ(t.minusOnes[i], -1);
        EXPECT_EQ(t.laneMaskAll[i], -1);
        EXPECT_EQ(t.ones[i], 1);
    }
    // The two entries hold equal values but must remain separate objects with their own addresses.
    EXPECT_NE(&t.minusOnes, static_cast<const void*>(&t.laneMaskAll));
    // The empty pattern puts right and bottom one below left and top, so a width of -1 - 0 + 1
    // comes out as 0 while the ordering check reports it invalid.
    expectLanes(Rect(t.emptyRect[0], t.emptyRect[1], t.emptyRect[2], t.emptyRect[3]), 0, 0, -1, -1);
    EXPECT_FALSE(Rect(t.emptyRect[0], t.emptyRect[1], t.emptyRect[2], t.emptyRect[3]).isValid());

    // Rows here pair by index with the pointers in entries, so both arrays have to be reordered or
    // extended together, along with the loop bound.
    const std::int32_t masks[][4] = {{-1, -1, 0, 0}, {-1, 0, -1, 0}, {0, -1, 0, -1}, {-1, -1, -1, 0}};
    const SIMD::TypeXmmI* entries[] = {&t.laneMaskXY, &t.laneMaskX, &t.laneMaskY, &t.laneMaskLine};
    for (int m = 0; m < 4; ++m)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ((*entries[m])[i], masks[m][i]) << "mask " << m << " lane " << i;

    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&t.quadZero) % 32, 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&t.floatTwo) % 16, 0u);
}

TEST(IntegerCoordinates, ConstructionAndRecords)
{
    // Default construction gives the empty pattern even for Point and Size, while building from
    // two values repeats the second one in lanes 2 and 3.
    expectLanes(Point(), 0, 0, -1, -1);
    expectLanes(Size(), 0, 0, -1, -1);
    expectLanes(Rect(), 0, 0, -1, -1);
    expectLanes(ScanX(), 0, 0, -1, -1);
    expectLanes(Point(3, 4), 3, 4, 4, 4);
    expectLanes(Point(SIMD::POINT{5, 6}), 5, 6, 6, 6);
    expectLanes(Size(7, 8), 7, 8, 8, 8);
    expectLanes(Size(SIMD::SIZE{1, 2}), 1, 2, 2, 2);
    // The far edges are position + size - 1: 2 + 4 - 1 = 5 and 3 + 5 - 1 = 7.
    expectLanes(Rect(Point(2, 3), Size(4, 5)), 2, 3, 5, 7);
    expectLanes(Rect(Size(4, 5)), 0, 0, 3, 4);

    // fromRECT treats the record's right and bottom as exclusive and subtracts 1, so 10 becomes
    // the inclusive edge 9. A record with equal edges therefore turns into a reversed, invalid
    // rectangle of width 0.
    expectLanes(Rect::fromRECT({0, 0, 10, 10}), 0, 0, 9, 9);
    const Rect emptyRecord = Rect::fromRECT({5, 6, 5, 6});
    expectLanes(emptyRecord, 5, 6, 4, 5);
    EXPECT_FALSE(emptyRecord.isValid());
    EXPECT_EQ(emptyRecord.width(), 0);
    // right - 1 wraps like the record does.
    expectLanes(Rect::fromRECT({U, U, U, U}), U, U, 2147483647, 2147483647);

    // toRECT hands out the inclusive edges unchanged, so it does not invert fromRECT: the 9
    // written here would come back as 8.
    const SIMD::RECT out = Rect(0, 0, 9, 9).toRECT();
    EXPECT_EQ(out.right, 9);
    EXPECT_EQ(out.bottom, 9);
    const SIMD::POINT p = Point(-3, 7).toPOINT();
    EXPECT_EQ(p.x, -3);
    EXPECT_EQ(p.y, 7);
    const SIMD::SIZE s = Size(11, 12).toSIZE();
    EXPECT_EQ(s.cx, 11);
    EXPECT_EQ(s.cy, 12);
}

TEST(IntegerCoordinates, RectValidityAndEmptiness)
{
    struct Case {
        Rect rect;
        bool valid;
        bool empty;
        std::int32_t width;
        std::int32_t height;
    };
    // A rectangle is valid when no lane is unset and neither axis is reversed. isEmpty is stricter
    // and also holds for a single column or row, so (0, 0, 9, 0) is both valid and empty. Width
    // and height are the raw right - left + 1 with wrapping, even for invalid input: 3 to -5 gives
    // -7, and U to 10 gives -2147483637.
    const Case cases[] = {
        {Rect(), false, true, 0, 0},
        {Rect(5, 5, 5, 5), true, true, 1, 1},
        {Rect(0, 0, 9, 0), true, true, 10, 1},
        {Rect(0, 0, 9, 9), true, false, 10, 10},
        {Rect(3, 3, -5, -5), false, true, -7, -7},
        {Rect(0, 0, -1, 5), false, true, 0, 6},
        {Rect(U, 0, 10, 10), false, true, -2147483637, 11},
        {Rect(0, 0, 10, U), false, true, 11, U + 1},
        {Rect(-100, -100, -50, -50), true, false, 51, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.rect));
        EXPECT_EQ(c.rect.isValid(), c.valid);
        EXPECT_EQ(c.rect.isEmpty(), c.empty);
        EXPECT_EQ(c.rect.width(), c.width);
        EXPECT_EQ(c.rect.height(), c.height);
        // size() has to carry the same unclamped numbers, negative ones included, so an invalid
        // rectangle does not yield a zero size.
        EXPECT_EQ(c.rect.size().width(), c.width);
        EXPECT_EQ(c.rect.size().height(), c.height);
    }
}

TEST(IntegerCoordinates, SizeEmptinessAndPointValidity)
{
    // Unlike Rect, a Size of one by one is not empty; zero, negative or unset on either axis makes
    // it so.
    EXPECT_FALSE(Size(1, 1).isEmpty());
    EXPECT_TRUE(Size(0, 5).isEmpty());
    EXPECT_TRUE(Size(5, -1).isEmpty());
    EXPECT_TRUE(Size(U, 5).isEmpty());
    EXPECT_TRUE(Size().isEmpty());

    EXPECT_TRUE(Point(0, 0).isValid());
    // Negative positions are ordinary points. The unset value, not the sign, marks a lane as
    // missing.
    EXPECT_TRUE(Point(-1, -1).isValid());
    EXPECT_FALSE(Point(U, 0).isValid());
    EXPECT_FALSE(Point(0, U).isValid());
    // Lanes 2 and 3 of a point are not significant.
    Point p(1, 2);
    p.setLane(2, U);
    p.setLane(3, U);
    EXPECT_TRUE(p.isValid());
}

TEST(IntegerCoordinates, SpanValidityUsesTheirOwnLanes)
{
    // Equal ends are valid because both are inclusive: 3 to 3 is one column.
    EXPECT_TRUE(ScanX(3, 3).isValid());
    EXPECT_FALSE(ScanX(4, 3).isValid());
    EXPECT_FALSE(ScanX(U, 3).isValid());
    EXPECT_FALSE(ScanX().isValid());
    // The y lanes of a column span carry nothing: ordered or unset, they
    // do not matter.
    EXPECT_TRUE(ScanX(Rect(0, U, 5, U)).isValid());
    EXPECT_TRUE(ScanX(Rect(0, 9, 5, 1)).isValid());

    EXPECT_TRUE(ScanY(2, 7).isValid());
    EXPECT_FALSE(ScanY(7, 2).isValid());
    EXPECT_FALSE(ScanY(U, 2).isValid());
    EXPECT_FALSE(ScanY(2, U).isValid());
    EXPECT_FALSE(ScanY().isValid());
    // The mirror case for bands: x lanes that are reversed or unset have no say, and only 2 <= 7
    // counts.
    EXPECT_TRUE(ScanY(Rect(9, 2, 1, 7)).isValid());
    EXPECT_TRUE(ScanY(Rect(U, 2, U, 7)).isValid());

    // The arguments are left, row, right, and the row is repeated in lane 3. Validity reads lanes
    // 0 to 2, so clearing that repeated row below does no harm.
    expectLanes(ScanLine(1, 5, 8), 1, 5, 8, 5);
    EXPECT_TRUE(ScanLine(1, 5, 1).isValid());
    EXPECT_FALSE(ScanLine(2, 5, 1).isValid());
    EXPECT_FALSE(ScanLine(1, U, 8).isValid());
    EXPECT_FALSE(ScanLine().isValid());
    ScanLine lastLaneUnset(1, 5, 8);
    lastLaneUnset.setLane(3, U);
    EXPECT_TRUE(lastLaneUnset.isValid());
}

TEST(IntegerCoordinates, EqualityReadsTheSecondOperandsLanes)
{
    EXPECT_TRUE(Rect(1, 2, 3, 4) == Rect(1, 2, 3, 4));
    EXPECT_FALSE(Rect(1, 2, 3, 4) == Rect(1, 2, 3, 5));
    // A point compares x and y only.
    EXPECT_TRUE(Rect(1, 2, 30, 40) == Point(1, 2));
    // The right operand's type picks the lanes, so equality is not symmetric. With a Rect on the
    // right all four lanes count, and the point's 1, 2, 2, 2 differs from 1, 2, 30, 40.
    EXPECT_FALSE(Point(1, 2) == Rect(1, 2, 30, 40));
    // With a band on the right, top 2 and bottom 4 decide, and the left and right values 9 and 8
    // are ignored.
    EXPECT_TRUE(Rect(9, 2, 8, 4) == ScanY(2, 4));
    EXPECT_TRUE(Rect(1, 2, 3, 4) != Rect(0, 2, 3, 4));
}

TEST(IntegerCoordinates, PointArithmeticWraps)
{
    expectLanes(Point(1, 2) + Point(10, 20), 11, 22, 22, 22);
    expectLanes(Point(1, 2) - Point(10, 20), -9, -18, -18, -18);
    expectLanes(-Point(3, -4), -3, 4, 4, 4);
    // The lowest value has no positive counterpart in 32 bits, so negation wraps back to it.
    expectLanes(-Point(U, 0), U, 0, 0, 0);
    expectLanes(Point(2147483647, 0) + Point(1, 0), U, 0, 0, 0);
    // The offset must apply x to lanes 0 and 2 and y to lanes 1 and 3. Adding the point's stored
    // lanes 10, -10, -10, -10 directly would make right -7 instead of 13.
    expectLanes(Rect(1, 2, 3, 4).offset(Point(10, -10)), 11, -8, 13, -6);
}

TEST(IntegerCoordinates, Containment)
{
    const Rect r(0, 0, 9, 9);
    const Rect single(5, 5, 5, 5);
    struct Case {
        const char* what;
        bool actual;
        bool expected;
    };
    // Passing true asks for strict containment, where touching an edge fails: 9 is inside 0 to 9
    // but not strictly. Invalid rectangles contain nothing and are contained in nothing. containsX
    // accepts a Rect whose y lanes are reversed, yet refuses one with an unset y lane; wrapping
    // such lanes in a ScanX makes them irrelevant.
    const Case cases[] = {
        {"point inside", r.contains(Point(3, 4)), true},
        {"point on edge", r.contains(Point(9, 0)), true},
        {"point on edge, strict", r.contains(Point(9, 5), true), false},
        {"point inside, strict", r.contains(Point(1, 8), true), true},
        {"point outside", r.contains(Point(10, 5)), false},
        {"single contains its pixel", single.contains(Point(5, 5)), true},
        {"single, strict", single.contains(Point(5, 5), true), false},
        {"unset x outside everything", Rect(U + 1, U + 1, 2147483647, 2147483647).contains(Point(U, 0)), false},
        {"unset rect contains nothing", Rect(U, 0, 9, 9).contains(Point(1, 1)), false},
        {"invalid rect contains nothing", Rect(9, 0, 0, 9).contains(Point(5, 5)), false},
        {"rect inside", r.contains(Rect(2, 2, 7, 7)), true},
        {"same rect", r.contains(r), true},
        {"same rect, strict", r.contains(r, true), false},
        {"rect inside, strict", r.contains(Rect(1, 1, 8, 8), true), true},
        {"rect overlapping", r.contains(Rect(5, 5, 10, 9)), false},
        {"invalid rect argument", r.contains(Rect(5, 5, 4, 4)), false},
        {"bounds of reversed rect", r.contains(Rect(3, 3, -5, -5).bounds()), false},
        {"containsX from a rect with top > bottom", r.containsX(Rect(2, 8, 7, 1)), true},
        {"containsX with left > right", r.containsX(ScanX(7, 2)), false},
        {"containsX with unset lane", r.containsX(Rect(2, U, 7, 1)), false},
        {"containsX of an unset y lane of a ScanX", r.containsX(ScanX(Rect(2, U, 7, U))), true},
        {"containsX strict edge", r.containsX(ScanX(0, 5), true), false},
        {"containsX too wide", r.containsX(ScanX(-1, 5)), false},
        {"containsY", r.containsY(ScanY(0, 9)), true},
        {"containsY strict", r.containsY(ScanY(0, 9), true), false},
        {"containsY reversed", r.containsY(ScanY(5, 4)), false},
        {"containsY from a rect with left > right", r.containsY(Rect(8, 2, 1, 7)), true},
        {"containsLine", r.containsLine(ScanLine(1, 1, 8), true), true},
        {"containsLine edge", r.containsLine(ScanLine(0, 1, 8)), true},
        {"containsLine edge, strict", r.containsLine(ScanLine(0, 1, 8), true), false},
        {"containsLine row outside", r.containsLine(ScanLine(1, 10, 8)), false},
        {"containsLine reversed", r.containsLine(ScanLine(8, 1, 1)), false},
        {"containsLine of invalid rect", Rect().containsLine(ScanLine(0, 0, 0)), false},
    };
    // The results were computed while the table was being built, so the label is what identifies a
    // failing entry.
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(IntegerCoordinates, IntersectionAndUnion)
{
    struct Case {
        Rect a;
        Rect b;
        Rect intersection;
        Rect unionRect;
    };
    // Sharing one inclusive edge pixel counts as overlap, as at (9, 9), whereas 9 next to 10 does
    // not. In a union an invalid operand gives way to the other; when both are invalid the second
    // is returned as it stands, reversed lanes included.
    const Case cases[] = {
        {Rect(0, 0, 9, 9), Rect(10, 0, 20, 9), Rect(), Rect(0, 0, 20, 9)},
        {Rect(0, 0, 9, 9), Rect(9, 9, 20, 20), Rect(9, 9, 9, 9), Rect(0, 0, 20, 20)},
        {Rect(0, 0, 9, 9), Rect(2, 3, 4, 5), Rect(2, 3, 4, 5), Rect(0, 0, 9, 9)},
        {Rect(0, 0, 9, 9), Rect(-5, 4, 3, 30), Rect(0, 4, 3, 9), Rect(-5, 0, 9, 30)},
        {Rect(), Rect(3, 3, -5, -5), Rect(), Rect(3, 3, -5, -5)},
        {Rect(0, 0, 9, 9), Rect(), Rect(), Rect(0, 0, 9, 9)},
        {Rect(U, 0, 9, 9), Rect(0, 0, 9, 9), Rect(), Rect(0, 0, 9, 9)},
        {Rect(0, 0, 9, 9), Rect(0, 0, 9, U), Rect(), Rect(0, 0, 9, 9)},
        {Rect(0, 0, 9, 9), Rect(0, 10, 9, 20), Rect(), Rect(0, 0, 9, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.a) + " with " + testing::PrintToString(c.b));
        const Rect i = c.a.intersected(c.b);
        const Rect u = c.a.united(c.b);
        EXPECT_EQ(c.a.intersects(c.b), c.intersection.isValid());
        // Comparing lanes rather than validity requires a missed intersection to be exactly the
        // default rectangle, not just some invalid one.
        for (int lane = 0; lane < 4; ++lane) {
            EXPECT_EQ(i.lane(lane), c.intersection.lane(lane)) << "intersection lane " << lane;
            EXPECT_EQ(u.lane(lane), c.unionRect.lane(lane)) << "union lane " << lane;
        }
    }
}

TEST(IntegerCoordinates, UnitedListSkipsInvalidEntries)
{
    EXPECT_TRUE(Rect::unitedList({}) == Rect());
    EXPECT_TRUE(Rect::unitedList({Rect(), Rect(3, 3, -5, -5), Rect(U, 0, 1, 1)}) == Rect());
    // The default entry is skipped instead of pulling the cover towards 0. The rest take the
    // smallest left and top, -3 and 5, and the largest right and bottom, 6 and 12.
    const Rect cover = Rect::unitedList({Rect(5, 5, 6, 6), Rect(), Rect(-3, 8, 2, 12)});
    expectLanes(cover, -3, 5, 6, 12);
    // The rectangle it is called on takes no part.
    const Rect caller(-100, -100, 100, 100);
    expectLanes(caller.unitedList({Rect(1, 1, 2, 2)}), 1, 1, 2, 2);
}

TEST(IntegerCoordinates, BoundsKeepsTheLanesAsStored)
{
    // Reversed edges are not swapped into order and unset lanes are not replaced, so callers still
    // have to check validity.
    expectLanes(Rect(3, 3, -5, -5).bounds(), 3, 3, -5, -5);
    expectLanes(Rect(U, 1, 2, 3).bounds(), U, 1, 2, 3);
}

TEST(IntegerCoordinates, DragShapeBuilders)
{
    struct Case {
        const char* what;
        // A plain function pointer works because the lambdas capture nothing; an entry cannot
        // refer to locals of the test.
        void (*build)(Rect&);
        std::int32_t l, t, r, b;
    };
    // Squares use the smaller of the two distances, each side keeping its drag direction: 6 across
    // and 30 up gives side 6, hence top 10 - 6 = 4. Centred shapes mirror that reach around the
    // centre. With limits, the nearer limit on an axis caps both sides: top limit 8 leaves 2 above
    // centre 10, so y spans 8 to 12 although the lower limit is 40.
    const Case cases[] = {
        {"square toward up-right", [](Rect& r) { r.setSquareFrom(Point(10, 10), Point(16, -20)); }, 10, 4, 16, 10},
        {"square one step back stays empty", [](Rect& r) { r.setSquareFrom(Point(10, 10), Point(9, 9)); }, 10, 10, 9,
         9},
        {"square two steps back is ordered", [](Rect& r) { r.setSquareFrom(Point(10, 10), Point(8, 8)); }, 8, 8, 10,
         10},
        {"square along one axis is one pixel", [](Rect& r) { r.setSquareFrom(Point(10, 10), Point(10, 30)); }, 10, 10,
         10, 10},
        {"centred square", [](Rect& r) { r.setCentredSquare(Point(10, 10), Point(13, 20)); }, 7, 7, 13, 13},
        {"centred square toward up-left", [](Rect& r) { r.setCentredSquare(Point(10, 10), Point(6, 3)); }, 6, 6, 14,
         14},
        {"centred", [](Rect& r) { r.setCentred(Point(10, 10), Point(15, 30)); }, 5, -10, 15, 30},
        {"centred within",
         [](Rect& r) { r.setCentredWithin(Point(10, 10), Point(15, 30), Point(8, 8), Point(12, 40)); }, 8, 8, 12, 12},
        {"centred square within",
         [](Rect& r) { r.setCentredSquareWithin(Point(10, 10), Point(15, 30), Point(8, 8), Point(12, 40)); }, 8, 8, 12,
         12},
        {"centred square within, no x difference",
         [](Rect& r) { r.setCentredSquareWithin(Point(10, 10), Point(10, 20), Point(8, 8), Point(12, 40)); }, 10, 10,
         10, 10},
        {"centred square within, unclamped",
         [](Rect& r) { r.setCentredSquareWithin(Point(10, 10), Point(7, 14), Point(0, 0), Point(40, 40)); }, 7, 7, 13,
         13},
    };
    for (const Case& c : cases) {
        // Starting from four distinct values exposes a builder that leaves a lane unwritten.
        Rect r(1, 2, 3, 4);
        c.build(r);
        SCOPED_TRACE(c.what);
        expectLanes(r, c.l, c.t, c.r, c.b);
    }
}

} // namespace
