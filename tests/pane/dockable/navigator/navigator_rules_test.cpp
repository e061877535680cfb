// The navigator's rules without a window: the zoom bar's texts, list and
// typed input, the slider's logarithmic scale, the loupe's placement, the
// view frame and the zoom rectangle of a drag.
#include "d2d/d2dnaviwnd_private.h"
#include "pane/dockable/navigator/NavigatorBar.h"

#include "lib/simd/color/log_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Kestrova;

namespace {

bool same(const D2D1_RECT_F& a, const D2D1_RECT_F& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(ZoomBar, ListRunsFromTheMaximumDownWithTheLimitsOnce)
{
    const std::vector<QString> all = ZoomListItems(0.01f, 100.0f);
    ASSERT_EQ(all.size(), 42u);
    EXPECT_EQ(all.front(), QStringLiteral("10000.0 %"));
    EXPECT_EQ(all[1], QStringLiteral("8000.0 %"));
    EXPECT_EQ(all[2], QStringLiteral("6300.0 %"));
    EXPECT_EQ(all[40], QStringLiteral("1.3 %"));
    EXPECT_EQ(all.back(), QStringLiteral("1.0 %"));

    const std::vector<QString> toEight = ZoomListItems(0.01f, 8.0f);
    ASSERT_GE(toEight.size(), 3u);
    EXPECT_EQ(toEight[0], QStringLiteral("800.0 %"));
    EXPECT_EQ(toEight[1], QStringLiteral("700.0 %"));
    EXPECT_EQ(toEight[2], QStringLiteral("600.0 %"));
}

TEST(ZoomBar, ShowsOneDecimal)
{
    EXPECT_EQ(FormatZoomPercent(0.333f), QStringLiteral("33.3 %"));
    EXPECT_EQ(FormatZoomPercent(0.126f), QStringLiteral("12.6 %"));
    EXPECT_EQ(FormatZoomPercent(1.25f), QStringLiteral("125.0 %"));
}

TEST(ZoomBar, TypedTexts)
{
    struct Case {
        const char* text;
        std::optional<float> scale;
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case& c : {Case{"250", 2.5f},
                          {"12.5 %", 0.125f},
                          {"  7e1%", 0.7f},
                          {"+50", 0.5f},
                          {"abc", 0.0f},
                          {"", std::nullopt},
                          {"nan", 0.0f},
                          {"-nan", 0.0f},
                          {"inf", inf},
                          {"1e999", inf},
                          {"12,5", 0.12f}}) {
        SCOPED_TRACE(c.text);
        const std::optional<float> got = ParseZoomPercent(QString::fromLatin1(c.text));
        ASSERT_EQ(got.has_value(), c.scale.has_value());
        if (got) {
            EXPECT_FLOAT_EQ(*got, *c.scale);
        }
    }
}

// The slider's scale over a plain integer position.
struct Scale final : SIMD::LogScale {
    void setSliderPosition(const std::int32_t& p) override { position = p; }
    std::int32_t sliderPosition() override { return position; }
    std::int32_t position = 0;
};

TEST(ZoomSlider, LogarithmicPositions)
{
    Scale s;
    s.setRange(0.01f, 1.0f, 100.0f);
    s.setValue(0.01f);
    EXPECT_EQ(s.position, 0);
    s.setValue(100.0f);
    EXPECT_EQ(s.position, 1073741823);
    // Each factor of ten about a quarter, slightly beyond.
    for (const auto& [zoom, quarter] : {std::pair{0.1f, 1}, {1.0f, 2}, {10.0f, 3}}) {
        s.setValue(zoom);
        const std::int64_t at = std::int64_t(quarter) * 1073741823 / 4;
        EXPECT_GE(s.position, at);
        EXPECT_LT(s.position, at + 1073741823 / 1000);
    }
    s.position = 536870911;
    s.readSlider();
    EXPECT_FLOAT_EQ(s.toValue(s.curPos), 0.999949f);
    // Six decimals, cut: 0.3333333 is taken as 0.333333.
    EXPECT_DOUBLE_EQ(s.toPosition(0.3333333f), 50000.0 * (std::log10(0.333333) + 20.0));
    // Through the logarithm the lowest end is just below the limit, which
    // is why the slider takes the limits at its ends.
    s.position = 0;
    s.readSlider();
    EXPECT_LT(s.toValue(s.curPos), 0.01f);
}

TEST(Loupe, MagnificationOfTheIndex)
{
    for (const auto& [index, m] : {std::pair{0, 2.0f}, {1, 4.0f}, {2, 8.0f}, {3, 16.0f}, {7, 2.0f}, {-1, 2.0f}})
        EXPECT_EQ(LoupeMagnificationOf(index), m) << index;
}

TEST(Loupe, AtACornerThePartBeyondTheEdgeIsCutAway)
{
    // 200 x 100 client at 4x: 25 x 12.5 image pixels each side.
    const D2D1_RECT_F client = D2D1::RectF(0, 0, 200, 100);
    const SIMD::SizeF half(25.0f, 12.5f);
    const LoupePlacement corner = PlaceLoupe(SIMD::PointF(0, 0), half, 4.0f, client, SIMD::SizeF(640, 480));
    EXPECT_TRUE(corner.shown);
    EXPECT_TRUE(corner.outside);
    EXPECT_FLOAT_EQ(corner.target.left, 100.0f); // the pointed pixel stays at the centre
    EXPECT_FLOAT_EQ(corner.target.top, 50.0f);
    EXPECT_FLOAT_EQ(corner.source.left, 0.0f);
    EXPECT_FLOAT_EQ(corner.source.right, 25.0f);

    const LoupePlacement far = PlaceLoupe(SIMD::PointF(640, 480), half, 4.0f, client, SIMD::SizeF(640, 480));
    EXPECT_FLOAT_EQ(far.target.right, 100.0f);
    EXPECT_FLOAT_EQ(far.target.bottom, 50.0f);
    const LoupePlacement outside = PlaceLoupe(SIMD::PointF(-500, 10), half, 4.0f, client, SIMD::SizeF(640, 480));
    EXPECT_FALSE(outside.shown);
    const LoupePlacement inside = PlaceLoupe(SIMD::PointF(300, 200), half, 4.0f, client, SIMD::SizeF(640, 480));
    EXPECT_FALSE(inside.outside);
    EXPECT_TRUE(inside.shown);
}

TEST(ZoomBand, HasTheViewsAspectAndIgnoresTheDragDirection)
{
    // Picture scale 0.5; a view window of 400 x 300.
    const SIMD::SizeF scale(0.5f, 0.5f), window(400.0f, 300.0f);
    const ZoomBand a = ComputeZoomBand(D2D1::Point2F(10, 20), D2D1::Point2F(110, 40), scale, window);
    const ZoomBand b = ComputeZoomBand(D2D1::Point2F(110, 40), D2D1::Point2F(10, 20), scale, window);
    EXPECT_TRUE(same(a.drag, b.drag));
    EXPECT_TRUE(same(a.zoom, b.zoom));
    // Flat and wide: as high as the drag rectangle, narrower, centred.
    EXPECT_FLOAT_EQ(a.zoom.top, 20.0f);
    EXPECT_FLOAT_EQ(a.zoom.bottom, 40.0f);
    EXPECT_LT(a.zoom.right - a.zoom.left, 100.0f);
    EXPECT_NEAR((a.zoom.right - a.zoom.left) / (a.zoom.bottom - a.zoom.top), 4.0f / 3.0f, 0.1f);
    EXPECT_FLOAT_EQ((a.zoom.left + a.zoom.right) / 2, 60.0f);
}

TEST(ViewFrame, CentreAndHalfSizeInPicturePixels)
{
    // Image 1600 x 900 in a 320 x 180 picture (scale 0.2); the view shows
    // 800 x 600 client pixels at zoom 1 around (800, 450).
    const ViewFrame f = ComputeViewFrame(SIMD::PointF(800, 450), SIMD::SizeF(800, 600), 0.5f, SIMD::SizeF(0.2f, 0.2f));
    EXPECT_FLOAT_EQ(f.rect.left, 80.0f);
    EXPECT_FLOAT_EQ(f.rect.right, 240.0f);
    EXPECT_FLOAT_EQ(f.rect.top, 30.0f);
    EXPECT_FLOAT_EQ(f.rect.bottom, 150.0f);
    EXPECT_FLOAT_EQ(f.cross[0].y, 90.0f);
    EXPECT_FLOAT_EQ(f.cross[1].x, 160.0f);
    EXPECT_EQ(RoundEven(2.5f), 2.0f);
    EXPECT_EQ(RoundEven(3.5f), 4.0f);
}

} // namespace
