/*
 * Checks how pointer samples become the points of a stroke, from the filter for single points up
 * to whole strokes. The free functions append to a list the caller owns and compare a new point
 * with the last one in it, so the order of calls matters. CatmullRom gathers samples, and build()
 * hands out the points they allow and uses the samples up. In lookahead mode the last segment
 * waits for a further sample or the end marker; in immediate mode the next sample is guessed, so
 * segments come out at once. The expected points lie a quarter of setParameters' first argument
 * apart.
 */
#include "lib/simd/image/class/pen/catmull_rom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace SIMD;

namespace {

// Wide enough that the segment tests lose no point to the limits; x = 2000 in the emit test lies
// outside on purpose.
const StrokeBounds wide{-1000.0f, 1000.0f, 1000.0f};

// Keeps order and count, so comparing two results also catches doubled or missing points. It says
// nothing about y or pressure.
std::vector<float> xsOf(const StrokePoints& points)
{
    std::vector<float> xs;
    for (const PointerSample& p : points)
        xs.push_back(p.x);
    return xs;
}

} // namespace

TEST(StrokeSmoothing, LineSegmentSpacing)
{
    struct Case {
        PointerSample a, b;
        float spacing;
        std::vector<float> xs;
        const char* what;
    };
    // The step is pressure times spacing with a floor of 0.5, which keeps zero pressure from
    // giving a step of zero. The two end samples are kept even at pressure 0, while interior
    // points pass the pressure test and are dropped there.
    const Case cases[] = {
        {{10, 5, 1}, {20, 5, 1}, 2.0f, {10, 12, 14, 16, 18, 20}, "pressure 1, spacing 2"},
        {{10, 5, 0.2f}, {20, 5, 1}, 10.0f, {10, 12, 14, 16, 18, 20}, "step 0.2 x 10 = 2, not 10"},
        {{10, 5, 1}, {10.3f, 5, 1}, 2.0f, {10, 10.3f}, "closer than 0.5: the two samples"},
        {{10, 5, 1}, {10, 5, 1}, 2.0f, {10}, "equal samples: one"},
        {{10, 5, 0}, {20, 5, 0}, 2.0f, {10, 20}, "zero pressure: step 0.5, interior dropped"},
    };
    for (const Case& c : cases) {
        // A new list for each case: a point equal to the last one in the list is dropped, so
        // leftovers could swallow a first point.
        StrokePoints out;
        lineSegment(out, c.a, c.b, c.spacing, wide);
        EXPECT_EQ(xsOf(out), c.xs) << c.what;
    }
}

TEST(StrokeSmoothing, EmitKeepsFiniteInteriorPointsAndDropsBadPressure)
{
    StrokePoints out;
    emitPoint(out, 0.0f, 0.0f, 1.0f, wide);
    ASSERT_EQ(out.size(), 1u) << "x and y of 0 are kept";
    emitPoint(out, std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f, wide);
    emitPoint(out, 1.0f, std::numeric_limits<float>::infinity(), 1.0f, wide);
    emitPoint(out, 1.0f, 1.0f, 0.0f, wide);
    // 1e-40 is greater than zero but below the smallest normal float, about 1.2e-38, and counts as
    // bad pressure like 0.
    emitPoint(out, 1.0f, 1.0f, 1e-40f, wide);
    emitPoint(out, 2000.0f, 1.0f, 1.0f, wide);
    emitPoint(out, 0.0f, 0.0f, 1.0f, wide);
    EXPECT_EQ(out.size(), 1u) << "not finite, bad pressure, outside, or the same as the last";
    // Differs from the last point in y alone, which is enough to be kept.
    emitSample(out, PointerSample(0.0f, 0.5f, 1.0f), wide);
    EXPECT_EQ(out.size(), 2u);
    EXPECT_EQ(out.back().isMouse, 0);

    // A stroke along row 0 keeps its interior.
    StrokePoints row;
    lineSegment(row, PointerSample(0, 0, 1), PointerSample(8, 0, 1), 2.0f, StrokeBounds{-4, 100, 100});
    EXPECT_EQ(xsOf(row), (std::vector<float>{0, 2, 4, 6, 8}));
}

TEST(StrokeSmoothing, CurveBases)
{
    // Collinear, equally spaced samples stay on the line between P1 and P2.
    StrokePoints out;
    // The curve runs from the second to the third point; the outer two only shape it. Here that is
    // (10, 5) to (20, 10), so y = x / 2 must hold throughout.
    curveSegment(out, catmullRomBasis(), {0, 0, 1}, {10, 5, 1}, {20, 10, 1}, {30, 15, 1}, 1.0f, wide);
    ASSERT_GT(out.size(), 5u);
    for (const PointerSample& p : out) {
        EXPECT_NEAR(p.y, p.x / 2.0f, 1e-4f);
        EXPECT_GE(p.x, 10.0f);
        EXPECT_LE(p.x, 20.0f);
    }
    // The start basis ignores P0, the end basis P3.
    StrokePoints a, b, c, d;
    // Within each pair the calls differ just in the point that the basis must give no weight: P0
    // for a and b, P3 for c and d.
    curveSegment(a, startBasis(), {0, 0, 1}, {10, 5, 1}, {20, 12, 1}, {25, 30, 1}, 1.0f, wide);
    curveSegment(b, startBasis(), {-50, 90, 1}, {10, 5, 1}, {20, 12, 1}, {25, 30, 1}, 1.0f, wide);
    curveSegment(c, endBasis(), {0, 0, 1}, {10, 5, 1}, {20, 12, 1}, {25, 30, 1}, 1.0f, wide);
    curveSegment(d, endBasis(), {0, 0, 1}, {10, 5, 1}, {20, 12, 1}, {-70, 3, 1}, 1.0f, wide);
    EXPECT_EQ(xsOf(a), xsOf(b));
    EXPECT_EQ(xsOf(c), xsOf(d));
    // Pressure runs linearly along the chord.
    StrokePoints p;
    curveSegment(p, catmullRomBasis(), {0, 0, 1}, {10, 0, 1}, {20, 0, 0.5f}, {30, 0, 1}, 4.0f, wide);
    ASSERT_GE(p.size(), 3u);
    // Pressure falls by 0.5 over a chord of 10, so 0.05 per unit. The second point lies 2 units
    // along, a step of 4 x 0.5, and has pressure 0.9.
    EXPECT_FLOAT_EQ(p[1].pressure, 1.0f - 0.05f * 2.0f);
}

TEST(StrokeCurve, LookaheadMode)
{
    // No reset comes first, so this also relies on lookahead being the mode of a new curve.
    CatmullRom curve(100, 100);
    curve.setParameters(10, 100, 100);
    for (float x : {10.0f, 20.0f, 30.0f, 40.0f})
        curve.addSample(PointerSample(x, 5, 1));
    // Four samples give the segments 10 to 20 and 20 to 30. The one from 30 to 40 has no sample
    // after it yet, so it needs the marker.
    StrokePoints open = curve.build();
    ASSERT_FALSE(open.empty());
    EXPECT_EQ(open.back().x, 30.0f) << "without the marker the last segment waits";
    curve.endStroke();
    StrokePoints closed = curve.build();
    open.insert(open.end(), closed.begin() + 1, closed.end()); // closed starts at (30, 5) again
    // From 10 to 40 in steps of 10 / 4 = 2.5 makes 12 steps and 13 points. The assertion stops the
    // test before the loop if the two parts were joined with a gap or a doubled point.
    ASSERT_EQ(open.size(), 13u);
    for (std::size_t i = 0; i < open.size(); ++i) {
        EXPECT_FLOAT_EQ(open[i].x, 10.0f + 2.5f * float(i));
        EXPECT_EQ(open[i].y, 5.0f);
    }

    // All four samples and the marker in one build: the same 13 points.
    curve.reset(true);
    for (float x : {10.0f, 20.0f, 30.0f, 40.0f})
        curve.addSample(PointerSample(x, 5, 1));
    curve.endStroke();
    EXPECT_EQ(curve.build().size(), 13u);
    EXPECT_TRUE(curve.build().empty()) << "building again without samples gives nothing";

    // One sample and the marker: that sample alone. Three samples: only the
    // first segment.
    curve.reset(true);
    curve.addSample(PointerSample(7, 7, 1));
    curve.endStroke();
    ASSERT_EQ(curve.build().size(), 1u);
    curve.reset(true);
    for (float x : {10.0f, 20.0f, 30.0f})
        curve.addSample(PointerSample(x, 5, 1));
    // The segment from 20 to 30 is held back, as no marker was added.
    EXPECT_EQ(curve.build().back().x, 20.0f);
    EXPECT_FALSE(curve.pushBatch(static_cast<PointerSampleBatch*>(nullptr)));
}

TEST(StrokeCurve, ImmediateMode)
{
    CatmullRom curve(100, 100);
    curve.setParameters(10, 100, 100);
    curve.reset(false);
    EXPECT_FALSE(curve.isLookahead());
    curve.addSample(PointerSample(10, 5, 1));
    // isEmpty tells whether samples wait for a build: false after addSample, true again once build
    // has taken them.
    EXPECT_FALSE(curve.isEmpty());
    ASSERT_EQ(curve.build().size(), 1u) << "the first sample alone";
    EXPECT_TRUE(curve.isEmpty());
    curve.addSample(PointerSample(20, 5, 1));
    // With two samples there is no bend to guess from, so the segment is straight. It begins again
    // at 10, the point the build before already returned.
    EXPECT_EQ(xsOf(curve.build()), (std::vector<float>{10, 12.5f, 15, 17.5f, 20}));
    curve.addSample(PointerSample(30, 5, 1));
    const StrokePoints third = curve.build();
    // Extrapolated next sample (35, 5): the segment stays on y = 5 and
    // reaches 30.
    ASSERT_FALSE(third.empty());
    EXPECT_EQ(third.back().x, 30.0f);
    for (const PointerSample& p : third)
        EXPECT_EQ(p.y, 5.0f);
    curve.addSample(PointerSample(30, 5, 1));
    // At most the shared starting point may come back; a segment of length zero must not add a row
    // of equal points.
    const StrokePoints repeated = curve.build();
    EXPECT_LE(repeated.size(), 1u) << "a repeated sample adds nothing new";
    // Out of bounds: dropped.
    curve.reset(false);
    curve.addSample(PointerSample(-50, 5, 1));
    EXPECT_TRUE(curve.build().empty());
}

TEST(StrokeCurve, ImmediateExtrapolationUsesTheGuessedSample)
{
    // With a bend, the immediate curve differs from the straight segment,
    // and equals the Catmull-Rom segment through the guessed next sample.
    const PointerSample s0(10, 5, 1), s1(20, 5, 1), s2(30, 15, 1);
    CatmullRom curve(100, 100);
    curve.setParameters(4, 100, 100);
    curve.reset(false);
    for (const PointerSample& s : {s0, s1, s2})
        curve.addSample(s);
    const StrokePoints built = curve.build();
    // The image size of 100 widened by the first parameter, 4, on all sides. These have to match
    // the curve's own limits for the lists to agree.
    const StrokeBounds bounds{-4, 104, 104};
    StrokePoints raw;
    emitSample(raw, s0, bounds);
    lineSegment(raw, s0, s1, 1.0f, bounds);
    // The guess adds, per axis, the square of the last move over the sum of the last two: x gives
    // 100 / (10 + 10) = 5, y gives 100 / (0 + 10) = 10. The guessed sample is (35, 25).
    const float ex = 10.0f * 10.0f / 20.0f, ey = 10.0f * 10.0f / 10.0f;
    curveSegment(raw, catmullRomBasis(), s0, s1, s2, PointerSample(30 + ex, 15 + ey, 1), 1.0f, bounds);
    StrokePoints expected{raw.front()};
    // The raw points go through lineSegment once more, pair by pair, as the built stroke is
    // resampled too. Joints do not double, because a point equal to the last is dropped.
    for (std::size_t i = 1; i < raw.size(); ++i)
        lineSegment(expected, raw[i - 1], raw[i], 1.0f, bounds);
    // Must hold before the loop, which indexes both lists by the size of one.
    ASSERT_EQ(built.size(), expected.size());
    for (std::size_t i = 0; i < built.size(); ++i) {
        EXPECT_EQ(built[i].x, expected[i].x);
        EXPECT_EQ(built[i].y, expected[i].y);
    }
}
