/*
 * Checks points, sizes and rectangles held in four float or double lanes. A rectangle uses the
 * lanes as left, top, right and bottom; a point or size uses the first two, and the results here
 * repeat the second in lanes 2 and 3. Conversions to integer types truncate and put a marker where
 * a value does not fit. The set operations depend on validity: a rectangle with a NaN or with
 * reversed edges contains nothing, intersects nothing and is passed over when rectangles are
 * united.
 */
#include "lib/simd/coordinate/coordinate_f32x4.h"
#include "lib/simd/coordinate/coordinate_f64.h"
#include "lib/simd/coordinate/float_coordinate_rules.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using SIMD::PointD;
using SIMD::PointF;
using SIMD::RectD;
using SIMD::RectF;
using SIMD::SizeD;
using SIMD::SizeF;

// Stored by the integer conversions for NaN, infinities and values out of range. It equals
// -2147483648, so that one value cannot be told from the marker.
constexpr std::int32_t U = SIMD::unsetCoordinate;
const float nanF = std::numeric_limits<float>::quiet_NaN();
const float infF = std::numeric_limits<float>::infinity();
const double nanD = std::numeric_limits<double>::quiet_NaN();
const double infD = std::numeric_limits<double>::infinity();

// Compares with ==, so +0 and -0 count as equal and a NaN lane fails even where NaN is wanted.
void expectLanes(const SIMD::CoordinateF32x4& c, float l0, float l1, float l2, float l3)
{
    EXPECT_EQ(c.lane(0), l0);
    EXPECT_EQ(c.lane(1), l1);
    EXPECT_EQ(c.lane(2), l2);
    EXPECT_EQ(c.lane(3), l3);
}

void expectLanes(const SIMD::CoordinateF64x4& c, double l0, double l1, double l2, double l3)
{
    EXPECT_EQ(c.lane(0), l0);
    EXPECT_EQ(c.lane(1), l1);
    EXPECT_EQ(c.lane(2), l2);
    EXPECT_EQ(c.lane(3), l3);
}

TEST(FloatCoordinates, NaNTestOnTheTableMasks)
{
    const auto& t = SIMD::coordinateInit;
    // Takes the masks from the shared table, so the table's entries are tested together with the
    // rule that uses them.
    const auto isNaN = [&](float v) {
        return SIMD::FloatCoordinateRules::isNaNLane(v, t.floatExponentMask[0], t.floatMantissaMask[0]);
    };
    const auto isNaND = [&](double v) {
        return SIMD::FloatCoordinateRules::isNaNLane(v, t.quadExponentMask[0], t.quadMantissaMask[0]);
    };
    // A NaN has all exponent bits set and a nonzero mantissa, whatever its sign. Infinity has the
    // full exponent but a zero mantissa, and a subnormal has a mantissa but a zero exponent, so
    // both halves of the test are needed.
    EXPECT_TRUE(isNaN(nanF));
    EXPECT_TRUE(isNaN(-nanF));
    EXPECT_TRUE(isNaN(std::numeric_limits<float>::signaling_NaN()));
    EXPECT_FALSE(isNaN(infF));
    EXPECT_FALSE(isNaN(-infF));
    EXPECT_FALSE(isNaN(std::bit_cast<float>(1u))); // smallest positive subnormal
    EXPECT_FALSE(isNaN(0.0f));
    EXPECT_FALSE(isNaN(-0.0f));
    EXPECT_TRUE(isNaND(nanD));
    EXPECT_FALSE(isNaND(infD));
    EXPECT_FALSE(isNaND(std::bit_cast<double>(std::uint64_t{1})));

    // The masks are compared as bits because == on floats would mislead: the sign mask is -0,
    // which equals 0, and a lane of all ones is a NaN, which equals nothing.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(t.floatSignMask[2]), 0x80000000u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(t.floatLaneMaskXY[1]), 0xFFFFFFFFu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(t.floatLaneMaskXY[2]), 0u);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(t.doubleExponentMask[1]), 0x7FF0000000000000ull);
    EXPECT_EQ(t.quadTwo[3], 2.0);
}

TEST(FloatCoordinates, ConversionsToIntegersTruncateAndMarkWhatDoesNotFit)
{
    struct Case {
        double value;
        std::int32_t expected;
    };
    // Truncation toward zero comes before the range check: 2147483647.9 still fits as 2147483647,
    // while 2147483648.0 does not. At the lower end -2147483648.9 truncates to -2147483648, which
    // is the marker itself.
    const Case cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {-0.5, 0},
        {2147483647.0, 2147483647},
        {2147483647.9, 2147483647},
        {2147483648.0, U},
        {3e9, U},
        {-2147483648.0, U},
        {-2147483648.9, U},
        {-2147483649.0, U},
        {-3e9, U},
        {nanD, U},
        {infD, U},
        {-infD, U},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // -2147483648 truncates to itself: the marker and the value agree.
        EXPECT_EQ(PointD(c.value, 0).toPOINT().x, c.expected);
        EXPECT_EQ(SizeD(0, c.value).toSIZE().cy, c.expected);
        EXPECT_EQ(RectD(0, 0, 0, c.value).toRECT().bottom, c.expected);
        const float f = static_cast<float>(c.value);
        // The float types are checked only where the float holds the table's value exactly.
        // 2147483647.0 becomes 2147483648 as a float and would rightly give the marker instead.
        // NaN needs its own condition because it never equals itself.
        if (static_cast<double>(f) == c.value || std::isnan(c.value)) {
            EXPECT_EQ(PointF(f, 0).toPOINT().x, c.expected);
            EXPECT_EQ(SizeF(f, 1).toSIZE().cx, c.expected);
            EXPECT_EQ(RectF(f, 0, 0, 0).toRECT().left, c.expected);
        }
    }
    // The largest float below 2^31 still fits.
    EXPECT_EQ(PointF(2147483520.0f, 0).toPOINT().x, 2147483520);

    const SIMD::POINT p = PointF(2.9f, -2.9f).toPOINT();
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, -2);
    const SIMD::POINT q = PointF(nanF, 3e9f).toPOINT();
    EXPECT_EQ(q.x, U);
    EXPECT_EQ(q.y, U);
}

TEST(FloatCoordinates, ConversionsFromIntegers)
{
    // 2^24 + 1 has no float of its own and lies midway between 16777216 and 16777218; the tie goes
    // to the even mantissa, 16777216.
    const PointF p = PointF::fromPOINT({16777217, -3});
    EXPECT_EQ(p.x(), 16777216.0f);
    EXPECT_EQ(p.lane(2), -3.0f);
    EXPECT_EQ(p.lane(3), -3.0f);
    // Ties go to the even float.
    EXPECT_EQ(PointF::fromPOINT({16777219, 0}).x(), 16777220.0f);
    // A double holds every 32-bit integer exactly. The marker gets no special treatment on the way
    // in: it becomes the plain number -2147483648, not NaN.
    EXPECT_EQ(PointD::fromPOINT({16777217, U}).x(), 16777217.0);
    EXPECT_EQ(PointD::fromPOINT({16777217, U}).y(), -2147483648.0);
    EXPECT_EQ(SizeF::fromSIZE({7, 8}).height(), 8.0f);
    EXPECT_EQ(SizeD::fromSIZE({7, 8}).width(), 7.0);

    expectLanes(RectF::fromRECT({0, 0, 10, 10}), 0, 0, 10, 10);
    expectLanes(RectD::fromRECT({-1, 2, 3, 4}), -1, 2, 3, 4);
    const SIMD::RECT back = RectF(0.5f, 1.9f, 10.0f, -0.1f).toRECT();
    EXPECT_EQ(back.left, 0);
    EXPECT_EQ(back.top, 1);
    EXPECT_EQ(back.right, 10);
    EXPECT_EQ(back.bottom, 0);
}

TEST(FloatCoordinates, PointArithmetic)
{
    // All four lanes are added, and since lanes 2 and 3 repeat y they stay in step: 2 + 5 = 7 in
    // each.
    expectLanes(PointF(1, 2) + PointF(3, 5), 4, 7, 7, 7);
    expectLanes(PointF(1, 2) - PointF(3, 5), -2, -3, -3, -3);
    expectLanes((PointF(1, 2) + PointF(4, 7)).halved(), 2.5f, 4.5f, 4.5f, 4.5f);
    expectLanes(SizeF(5, 3).halved(), 2.5f, 1.5f, 1.5f, 1.5f);
    const PointF negated = -PointF(0.0f, -2.0f);
    // -0 equals +0, so only the sign bit shows that negation flips the sign; subtracting from 0
    // would give +0.
    EXPECT_TRUE(std::signbit(negated.x()));
    EXPECT_EQ(negated.y(), 2.0f);

    const PointD d = (PointD(1, 2) + PointD(4, 7)).halved();
    EXPECT_EQ(d.x(), 2.5);
    EXPECT_EQ(d.y(), 4.5);
    EXPECT_EQ((-PointD(1, -2)).y(), 2.0);
    EXPECT_EQ((PointD(1, 2) - PointD(4, 7)).x(), -3.0);
    EXPECT_EQ(SizeD(9, 3).halved().width(), 4.5);
}

TEST(FloatCoordinates, Validity)
{
    // Valid means no NaN, left <= right and top <= bottom. Equal edges and infinite ones are
    // allowed, so the default rectangle of four zeros is valid.
    EXPECT_TRUE(RectF().isValid());
    expectLanes(RectF(), 0, 0, 0, 0);
    EXPECT_TRUE(RectF(1, 1, 1, 1).isValid());
    EXPECT_TRUE(RectF(0, 0, infF, 1).isValid());
    EXPECT_FALSE(RectF(0, 0, nanF, 1).isValid());
    EXPECT_FALSE(RectF(2, 0, 1, 1).isValid());
    EXPECT_FALSE(RectF(0, 2, 1, 1).isValid());
    EXPECT_TRUE(PointF().isValid());
    EXPECT_TRUE(PointF(infF, -infF).isValid());
    EXPECT_FALSE(PointF(nanF, 0).isValid());
    // Lanes 2 and 3 of a point are not significant.
    PointF p(1, 2);
    p.setLane(3, nanF);
    EXPECT_TRUE(p.isValid());

    EXPECT_TRUE(RectD().isValid());
    EXPECT_FALSE(RectD(0, nanD, 1, 1).isValid());
    EXPECT_FALSE(RectD(0, 0, -1, 1).isValid());
    EXPECT_TRUE(PointD().isValid());
    EXPECT_FALSE(PointD(0, nanD).isValid());
}

TEST(FloatCoordinates, RectFContainment)
{
    const RectF r(0, 0, 9, 9);
    const RectF withNaN(0, nanF, 9, 9);
    struct Case {
        const char* what;
        bool actual;
        bool expected;
    };
    // Edges belong to the rectangle unless the strict flag is set, so the all-zero rectangle holds
    // the origin, but not strictly. containsX compares only left and right and containsY only top
    // and bottom, so the other pair may be reversed, yet a NaN in an unused lane still gives
    // false. containsLine goes by left, right and top: with a bottom of 0, which lies on the edge,
    // the line still passes the strict test.
    const Case cases[] = {
        {"empty value contains the origin", RectF().contains(PointF(0, 0)), true},
        {"empty value, strict", RectF().contains(PointF(0, 0), true), false},
        {"point on the closed edge", r.contains(PointF(9, 9)), true},
        {"point just outside", r.contains(PointF(9.5f, 1)), false},
        {"point on the edge, strict", r.contains(PointF(9, 1), true), false},
        {"NaN point", r.contains(PointF(nanF, 1)), false},
        {"right at infinity", RectF(0, 0, infF, 9).contains(PointF(1e30f, 1)), true},
        {"NaN rect contains nothing", withNaN.contains(PointF(1, 1)), false},
        {"rect inside", r.contains(RectF(1, 1, 8, 8), true), true},
        {"rect equal, strict", r.contains(r, true), false},
        {"invalid rect argument", r.contains(RectF(5, 5, 4, 4)), false},
        {"containsX", r.containsX(RectF(1, 5, 8, 5), true), true},
        {"containsX with top > bottom", r.containsX(RectF(1, 6, 8, 5)), true},
        {"containsX reversed", r.containsX(RectF(8, 5, 1, 5)), false},
        {"containsX with NaN lane", r.containsX(RectF(1, nanF, 8, 5)), false},
        {"containsY", r.containsY(RectF(3, 0, 2, 9)), true},
        {"containsY, strict", r.containsY(RectF(3, 0, 2, 9), true), false},
        {"containsLine", r.containsLine(RectF(1, 1, 8, 0)), true},
        {"containsLine, strict", r.containsLine(RectF(1, 1, 8, 0), true), true},
        {"containsLine on the edge", r.containsLine(RectF(0, 1, 8, 0)), true},
        {"containsLine on the edge, strict", r.containsLine(RectF(0, 1, 8, 0), true), false},
        {"containsLine reversed", r.containsLine(RectF(8, 1, 1, 0)), false},
        {"intersects sharing a corner", r.intersects(RectF(9, 9, 20, 20)), true},
        {"intersects with a NaN rect", r.intersects(withNaN), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(FloatCoordinates, RectFSetOperations)
{
    const RectF r(0, 0, 9, 9);
    const RectF withNaN(0, nanF, 9, 9);
    // Taking the larger left and smaller right would give 9.5 and 9, a reversed rectangle. Without
    // an overlap the result is all zeros instead, which looks the same as two rectangles meeting
    // at the origin; intersects tells the two cases apart.
    expectLanes(r.intersected(RectF(9.5f, 0, 20, 9)), 0, 0, 0, 0);
    // Sharing a corner counts as an overlap, and the result is a valid rectangle of zero size.
    expectLanes(r.intersected(RectF(9, 9, 20, 20)), 9, 9, 9, 9);
    expectLanes(r.intersected(RectF(-1, 2, 3, 30)), 0, 2, 3, 9);
    expectLanes(r.intersected(withNaN), 0, 0, 0, 0);
    expectLanes(r.united(RectF(-1, 2, 3, 30)), -1, 0, 9, 30);
    // An invalid argument is ignored and this rectangle comes back as it was.
    expectLanes(r.united(withNaN), 0, 0, 9, 9);
    const RectF fromInvalid = withNaN.united(RectF(5, 6, 7, 8));
    expectLanes(fromInvalid, 5, 6, 7, 8);
    // This invalid: the argument as it is, even when it is invalid too.
    const RectF bothInvalid = RectF(3, 3, 1, 1).united(RectF(4, 4, 2, 2));
    expectLanes(bothInvalid, 4, 4, 2, 2);

    expectLanes(RectF::unitedList({}), 0, 0, 0, 0);
    expectLanes(RectF::unitedList({withNaN, RectF(2, 2, 1, 1)}), 0, 0, 0, 0);
    // The union has to start from the first valid entry. Starting from a zero rectangle would pull
    // the top from 5 down to 0.
    expectLanes(RectF::unitedList({RectF(5, 5, 6, 6), withNaN, RectF(-3, 8, 2, 12)}), -3, 5, 6, 12);
}

TEST(FloatCoordinates, RectDFamily)
{
    // The horizontal and vertical ranges do not overlap, so mixing up the axes changes the answers
    // below.
    const RectD tall(0, 100, 9, 109);
    // The point is read as a span, not as a place: x is its start and y its end, so this asks
    // whether 1 to 8 lies within 0 to 9. A reversed span such as (8, 1) is refused, and a size is
    // read the same way.
    EXPECT_TRUE(tall.containsX(PointD(1, 8), true));
    EXPECT_FALSE(tall.containsY(PointD(1, 8)));
    EXPECT_TRUE(tall.containsY(PointD(100, 109)));
    EXPECT_FALSE(tall.containsY(PointD(100, 109), true));
    EXPECT_FALSE(tall.containsX(PointD(8, 1)));
    EXPECT_FALSE(tall.containsX(PointD(nanD, 8)));
    EXPECT_TRUE(tall.containsX(SizeD(0, 9)));

    const RectD r(0, 0, 9, 9);
    EXPECT_TRUE(r.containsLine(RectD(1, 1, 8, 1), true));
    EXPECT_TRUE(r.containsLine(RectD(0, 1, 8, 1)));
    // The strict test fails on the left end alone, 0 against the rectangle's left edge of 0.
    EXPECT_FALSE(r.containsLine(RectD(0, 1, 8, 1), true));
    EXPECT_FALSE(r.containsLine(RectD(8, 1, 1, 1)));
    EXPECT_FALSE(r.containsLine(RectD(1, 1, 8, nanD)));
    EXPECT_TRUE(r.contains(PointD(9, 0)));
    EXPECT_FALSE(r.contains(PointD(9, 0), true));
    EXPECT_TRUE(RectD(0, 0, infD, 1).contains(PointD(1e300, 1)));
    EXPECT_TRUE(r.contains(RectD(1, 1, 2, 2), true));

    EXPECT_TRUE(r.intersects(RectD(9, 9, 20, 20)));
    expectLanes(r.intersected(RectD(9, 9, 20, 20)), 9, 9, 9, 9);
    expectLanes(r.intersected(RectD(9.5, 0, 20, 9)), 0, 0, 0, 0);
    expectLanes(r.united(RectD(nanD, 0, 1, 1)), 0, 0, 9, 9);
    expectLanes(RectD(nanD, 0, 1, 1).united(r), 0, 0, 9, 9);
    // The middle entry has its right edge left of its left edge, so it is invalid and skipped.
    // Counted in, it would pull the top down to 0.
    expectLanes(RectD::unitedList({RectD(5, 5, 6, 6), RectD(1, 1, 0, 0), RectD(-3, 8, 2, 12)}), -3, 5, 6, 12);
    expectLanes(RectD::unitedList({RectD(1, 1, 0, 0)}), 0, 0, 0, 0);
    // Aligned 256-bit loads and stores fault on an address that is not a multiple of 32, so the
    // type itself must carry the alignment, even for a local variable like this one.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(r.block().data()) % 32, 0u);
}

} // namespace
