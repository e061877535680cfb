// The zoom state of a view: table steps, wheel turns (small turns gathered),
// limits from the settings, the layout of image and margins in the client
// area, the scroll steps and the transform product.
#include "d2d/d2dresource/d2dscaledbitmapdata.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Kestrova;

namespace {

// The zoom limits are static and shared by the whole test program, so a test that changes them
// must put 1 to 10000 percent back however it ends, a failed ASSERT included. Otherwise later
// tests that expect 0.01 and 100 would depend on the order of the run.
struct LimitsGuard {
    ~LimitsGuard() { D2DScaledBitmapData::UpdateZoomLimits(1, 10000); }
};

void expectRect(const D2D1_RECT_F& r, float l, float t, float rr, float b)
{
    EXPECT_FLOAT_EQ(r.left, l);
    EXPECT_FLOAT_EQ(r.top, t);
    EXPECT_FLOAT_EQ(r.right, rr);
    EXPECT_FLOAT_EQ(r.bottom, b);
}

} // namespace

TEST(ZoomSteps, StepToTheNextTableEntryAndStopAtTheEnds)
{
    struct Case {
        float from;
        bool in;
        std::uint32_t steps;
        float expected;
    };
    // 0.7 lies between two entries and goes to its neighbours, 0.75 and 0.6. Steps beyond an end
    // are dropped, so 80 with three steps stops at 100, while 1000, already above the table, stays
    // as it is instead of falling back to 100.
    const Case cases[] = {
        {1.0f, true, 1, 1.25f},    {1.0f, false, 1, 0.75f},  {100.0f, true, 1, 100.0f},   {0.01f, false, 1, 0.01f},
        {0.013f, false, 2, 0.01f}, {80.0f, true, 3, 100.0f}, {0.7f, true, 1, 0.75f},      {0.7f, false, 1, 0.6f},
        {1.0f, true, 0, 1.0f},     {0.5f, true, 2, 0.75f},   {1000.0f, true, 1, 1000.0f},
    };
    for (const Case& c : cases) {
        const float got =
            c.in ? D2DScaledBitmapData::StepZoomIn(c.from, c.steps) : D2DScaledBitmapData::StepZoomOut(c.from, c.steps);
        // Exact comparison works because a result is either a table entry or the unchanged input.
        EXPECT_EQ(got, c.expected) << c.from << (c.in ? " in " : " out ") << c.steps;
    }
}

TEST(ZoomSteps, WheelStepsPerNotchAndGathersSmallTurns)
{
    struct Case {
        std::vector<std::int16_t> turns;
        std::uint32_t flags;
        float expected; // from 1.0
    };
    // Negative turns zoom in, and 120 makes one step. With flag 0x0004 a turn of 60 is already one
    // step, so -120 makes two: 1.0 to 1.25 to 1.6. Seven turns of -15 add up to only -105 and do
    // nothing; the eighth reaches -120.
    const Case cases[] = {
        {{-120}, 0, 1.25f},
        {{-120}, 0x0004, 1.6f},
        {{120}, 0, 0.75f},
        {{60}, 0, 1.0f},
        {{60}, 0x0004, 0.75f},
        {{-240}, 0, 1.6f},
        {{-240}, 0x0004, 2.5f},
        {{-15, -15, -15, -15, -15, -15, -15}, 0, 1.0f},
        {{-15, -15, -15, -15, -15, -15, -15, -15}, 0, 1.25f},
        // A turn the other way starts from 0: 100 up then 100 down steps nothing.
        {{100, -100}, 0, 1.0f},
        // The rest is kept: 100 + 100 steps once, 80 left, + 80 steps again.
        {{100, 100, 80}, 0, 0.6f},
    };
    for (const Case& c : cases) {
        // The unused part of a turn is held in the object, so each case needs a new one, or the
        // rest of one case would count in the next.
        D2DScaledBitmapData data;
        float s = 1.0f;
        for (std::int16_t turn : c.turns)
            s = data.ZoomByWheel(s, c.flags, turn);
        EXPECT_EQ(s, c.expected) << "turns " << c.turns.size() << " first " << c.turns.front();
    }
}

TEST(ZoomLimits, SettingsAreClampedAndAppliedToLaidOutStates)
{
    // Declared before the two states, so it is destroyed after them and the limits go back only
    // once they are gone.
    LimitsGuard guard;
    struct Case {
        std::int32_t minPercent, maxPercent;
        float min, max;
    };
    // Percentages become factors by dividing by 100. A minimum above the maximum (50, 40) gives
    // the full range, 20000 is cut to 100.0, and 0 is raised to 0.01.
    const Case cases[] = {
        {50, 40, 0.01f, 100.0f},
        {1, 20000, 0.01f, 100.0f},
        {0, 500, 0.01f, 5.0f},
        {10, 400, 0.1f, 4.0f},
    };
    for (const Case& c : cases) {
        D2DScaledBitmapData::UpdateZoomLimits(c.minPercent, c.maxPercent);
        EXPECT_FLOAT_EQ(D2DScaledBitmapData::globalMinZoom(), c.min) << c.minPercent;
        EXPECT_FLOAT_EQ(D2DScaledBitmapData::globalMaxZoom(), c.max) << c.maxPercent;
    }

    D2DScaledBitmapData shown, hidden;
    // The client size is the only difference between the two states; it makes this one count as
    // laid out.
    shown.clientSize = SIMD::SizeF(100, 100);
    shown.SetScaleValue(8.0f);
    hidden.SetScaleValue(8.0f);
    // The new maximum of 400 percent is below the current 8.0, so the scale is pulled down to 4.0
    // and its inverse must follow, to 0.25.
    D2DScaledBitmapData::UpdateZoomLimits(20, 400);
    EXPECT_FLOAT_EQ(shown.minZoom, 0.2f);
    EXPECT_FLOAT_EQ(shown.maxZoom, 4.0f);
    EXPECT_FLOAT_EQ(shown.scale, 4.0f);
    EXPECT_FLOAT_EQ(shown.inverseScale, 0.25f);
    EXPECT_EQ(hidden.scale, 8.0f); // not laid out: left alone
    EXPECT_EQ(hidden.minZoom, 0.0f);
    // minZoom keeps its first value; maxZoom follows the setting.
    D2DScaledBitmapData::UpdateZoomLimits(40, 1000);
    EXPECT_FLOAT_EQ(shown.minZoom, 0.2f);
    EXPECT_FLOAT_EQ(shown.maxZoom, 10.0f);
}

TEST(ZoomClamp, MinimumFirstUnlessIgnored)
{
    D2DScaledBitmapData data;
    // No range has been set on this state, so it is held to 0.01 and 100.
    EXPECT_EQ(data.ClampScale(1000.0f), 100.0f);
    EXPECT_EQ(data.ClampScale(0.0f), 0.01f);
    EXPECT_EQ(data.ClampScale(0.7f), 0.7f);
    // The flag lifts only the lower bound: 0.001 passes, but 3.0 is still cut to the maximum of
    // 2.0 below.
    data.ignoreMinZoom = true;
    EXPECT_EQ(data.ClampScale(0.001f), 0.001f);
    data.minZoom = 0.5f;
    data.maxZoom = 2.0f;
    EXPECT_EQ(data.ClampScale(3.0f), 2.0f);
    data.ignoreMinZoom = false;
    EXPECT_EQ(data.ClampScale(0.1f), 0.5f);
}

TEST(ScaledLayout, SmallImageCentredInWideClient)
{
    D2DScaledBitmapData data;
    data.SetImageSize(100, 100);
    data.clientSize = SIMD::SizeF(300, 100);
    data.clientCentre = SIMD::PointF(150, 50);
    // The scroll position is the image point shown at the client centre. At scale 1 the image's
    // left edge is therefore at 150 - 50 = 100.
    data.scrollPos = SIMD::PointF(50, 50);
    data.UpdateLayout();
    expectRect(data.sourceRect, 0, 0, 100, 100);
    expectRect(data.displayRect, 100, 0, 200, 100);
    // An ASSERT, because the entries are read next. The third strip has no height: the display
    // ends at 100, exactly where the client does.
    ASSERT_EQ(data.marginCount, 3);
    expectRect(data.marginRects[0], 0, 0, 100, 100);
    expectRect(data.marginRects[1], 200, 0, 300, 100);
    expectRect(data.marginRects[2], 100, 100, 200, 100);
    // Image point (0, 0) lands at the display rectangle's corner.
    const D2D1_POINT_2F corner = D2D1::TransformPoint(data.imageToClient, {0, 0});
    EXPECT_FLOAT_EQ(corner.x, 100);
    EXPECT_FLOAT_EQ(corner.y, 0);
    EXPECT_EQ(data.originTransform, D2D1::Translation(100, 0));
    EXPECT_FALSE(data.layoutDirty);
}

TEST(ScaledLayout, ZoomedInPartAndIntermediateTargets)
{
    D2DScaledBitmapData data;
    data.SetImageSize(1000, 800);
    data.clientSize = SIMD::SizeF(200, 100);
    data.clientCentre = SIMD::PointF(100, 50);
    data.scrollPos = SIMD::PointF(500.4f, 400.6f);
    // At scale 2 the 200 x 100 client covers 100 x 50 image pixels, so the origin is the scroll
    // position less (50, 25).
    data.SetScaleValue(2.0f);
    data.UpdateLayout();
    // Origin (450.4, 375.6) rounds to whole pixels: (450, 376).
    expectRect(data.sourceRect, 450, 376, 550, 426);
    expectRect(data.displayRect, 0, 0, 200, 100);
    // The right and bottom tests include equality: two empty strips.
    ASSERT_EQ(data.marginCount, 2);
    expectRect(data.marginRects[0], 200, 0, 200, 100);
    expectRect(data.marginRects[1], 0, 100, 200, 100);
    EXPECT_EQ(data.stage1PixelSize.width, 0u); // scale 2: no intermediate target

    // This also marks the layout dirty again; writing scrollPos directly does not.
    data.SetScaleValue(0.3f);
    data.scrollPos = SIMD::PointF(500, 400);
    data.UpdateLayout();
    // Rounded up, so that a fractional width still gets a whole pixel.
    EXPECT_EQ(data.stage1PixelSize.width, UINT32(std::ceil(data.displayRect.right * 2)));
    EXPECT_GT(data.stage2PixelSize.width, 0u);
    EXPECT_FLOAT_EQ(data.stage2Size.width, data.stage1Size.width * 2);
}

TEST(ScaledLayout, NothingHappensUnlessDirty)
{
    D2DScaledBitmapData data;
    data.SetImageSize(10, 10);
    data.clientSize = SIMD::SizeF(10, 10);
    data.clientCentre = SIMD::PointF(5, 5);
    data.scrollPos = SIMD::PointF(5, 5);
    data.UpdateLayout();
    const D2D1_RECT_F before = data.displayRect;
    data.scale = 4.0f; // without the derive step
    data.UpdateLayout();
    expectRect(data.displayRect, before.left, before.top, before.right, before.bottom);
}

TEST(ScaledLayout, ScrollStepsFollowScale)
{
    D2DScaledBitmapData data;
    data.clientSize = SIMD::SizeF(801, 600);
    data.SetScaleValue(2.0f);
    data.UpdateScrollSteps();
    // 801 / 2 is 400.5, cut to 400, less one; the height gives 600 / 2 - 1 = 299.
    EXPECT_EQ(data.pageWidth, 399);
    EXPECT_EQ(data.pageHeight, 299);
    EXPECT_FLOAT_EQ(data.lineStep, 10.0f);
    EXPECT_FLOAT_EQ(data.shiftStep, 20.0f);
    EXPECT_FLOAT_EQ(data.ctrlStep, 100.0f);
}

TEST(ScaledLayout, ResetKeepsIgnoreMinZoomAndRegistration)
{
    D2DScaledBitmapData data;
    data.ignoreMinZoom = true;
    data.SetScaleValue(3.0f);
    data.SetImageSize(5, 5);
    // Scale and image go back to their initial state, but the flag stays and the object remains
    // listed once among the live states.
    data.Reset();
    EXPECT_TRUE(data.ignoreMinZoom);
    EXPECT_EQ(data.scale, 1.0f);
    EXPECT_FALSE(data.imageRect.isValid());
    EXPECT_EQ(D2DScaledBitmapData::liveScaledBitmaps().count(&data), 1u);
}

TEST(Transforms, ProductIsFirstThenSecond)
{
    D2D1_MATRIX_3X2_F out;
    // The order matters: scaling first would take (1, 1) to (5, 9) instead.
    D2DScaledBitmapData::MultiplyTransform(out, D2D1::Translation(3, 4), D2D1::Scale(2, 5));
    const D2D1_POINT_2F p = D2D1::TransformPoint(out, {1, 1});
    EXPECT_FLOAT_EQ(p.x, 8);  // (1 + 3) * 2
    EXPECT_FLOAT_EQ(p.y, 25); // (1 + 4) * 5
}
