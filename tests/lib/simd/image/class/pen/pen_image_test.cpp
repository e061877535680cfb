/*
 * Checks the round pen tips and how they are stamped into an image, alone, as strokes and through
 * a mask. penTipAt turns a position and size into a tip made of row spans plus a placement, and
 * the stamping functions fill those spans. A stroke is collected as rectangles that join
 * neighbouring tips, so the tests check both that no tip is cut and that nothing is painted
 * outside the returned rectangle. Size and pressure use are shared global settings, so a
 * PenSettings object must be alive while stamping.
 */
#include "lib/simd/image/class/pen/pen_image.h"

#include "lib/simd/image/class/pen/pencil_fixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace SIMD;
using PencilTest::makeImage;
using PencilTest::pixelsOf;

namespace {

// Both ends of a span are inclusive, so "1-1, 0-2, 1-1" is a plus of 3 x 3. The row number is left
// out; the order of the spans stands for it.
std::string rowsOf(const PenTip& tip)
{
    std::string out;
    for (const TipSpan& s : tip.spans)
        out += (out.empty() ? "" : ", ") + std::to_string(s.x0) + "-" + std::to_string(s.x1);
    return out;
}

// Sets the pen for the test and restores it.
struct PenSettings {
    PenSettings(float size, bool pressure)
    {
        thePenImages().penSize_ = size;
        thePenImages().usePressure_ = pressure;
    }
    // Writes 0 and false whatever was set before, so the next test does not inherit a size.
    ~PenSettings()
    {
        thePenImages().penSize_ = 0;
        thePenImages().usePressure_ = false;
    }
};

// True if the tip that belongs to this sample is whole in the image. Parts outside the image are
// skipped, so a tip cut by the border still passes.
bool tipPainted(const Raster::ImageARGB32& image, const PointerSample& s, float size, std::uint32_t color)
{
    const PlacedPenTip placed = penTipAt(s.x, s.y, size);
    for (const TipSpan& span : placed.tip.spans)
        for (int x = span.x0; x <= span.x1; ++x) {
            const int ix = x + placed.placementX, iy = span.y + placed.placementY;
            if (ix < 0 || iy < 0 || ix >= image.source().width() || iy >= image.source().height())
                continue;
            if (image.source().row(iy)[ix] != color)
                return false;
        }
    return true;
}

} // namespace

TEST(PenTips, RowsOfTheRoundTips)
{
    const std::pair<int, const char*> cases[] = {
        {1, "0-0"},
        {2, "0-1, 0-1"},
        {3, "1-1, 0-2, 1-1"},
        {4, "1-2, 0-3, 0-3, 1-2"},
        {5, "1-3, 0-4, 0-4, 0-4, 1-3"},
        {7, "1-5, 1-5, 0-6, 0-6, 0-6, 1-5, 1-5"},
        {8, "2-5, 1-6, 0-7, 0-7, 0-7, 0-7, 1-6, 2-5"},
        {10, "3-6, 1-8, 1-8, 0-9, 0-9, 0-9, 0-9, 1-8, 1-8, 3-6"},
        {12, "3-8, 2-9, 1-10, 1-10, 0-11, 0-11, 0-11, 0-11, 1-10, 1-10, 2-9, 3-8"},
    };
    for (const auto& [size, rows] : cases) {
        const PenTip& tip = penTipAt(0, 0, float(size)).tip;
        EXPECT_EQ(rowsOf(tip), rows) << "size " << size;
        // Rectangles hold their last column and row, so size 5 spans 0 to 4. The bounds start at 0
        // because the position is kept apart from the tip.
        EXPECT_EQ(tip.bounds, Rect(0, 0, size - 1, size - 1));
    }
    // The centre is (size - 1) / 2, which falls between two pixels for even sizes.
    EXPECT_EQ(penTipAt(0, 0, 500).tip.centre.x(), 249.5f);
}

TEST(PenTips, SizeAndPlacement)
{
    struct Case {
        float x, y, size;
        int tipSize;
        Point placement;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The tip size is truncated and kept within 1..500; the placement is the position less the
    // tip's centre, truncated. 10.3 - 2 = 8.3 gives 8, 4 - 0.5 = 3.5 gives 3 for size 2.9, and 300
    // - 249.5 = 50.5 gives 50. A position that is not a number goes to the lower limit: -16777216
    // - 2.
    const Case cases[] = {
        {10.3f, 20.7f, 5, 5, Point(8, 18)},
        {1.2f, 1.2f, 5, 5, Point(0, 0)}, // toward zero, not floored
        {4, 4, 0.3f, 1, Point(4, 4)},
        {4, 4, nan, 1, Point(4, 4)},
        {4, 4, 0, 1, Point(4, 4)},
        {4, 4, 2.9f, 2, Point(3, 3)},
        {300, 300, 750, 500, Point(50, 50)},
        {nan, 3e30f, 5, 5, Point(-16777218, 16777214)}, // clamped to +-2^24 before the conversion
    };
    for (const Case& c : cases) {
        const PlacedPenTip placed = penTipAt(c.x, c.y, c.size);
        EXPECT_EQ(placed.tip.bounds.width(), c.tipSize) << c.size;
        EXPECT_EQ(placed.placement, c.placement) << c.x << "," << c.y << " size " << c.size;
        EXPECT_EQ(placed.placementX, c.placement.x());
        EXPECT_EQ(placed.placementY, c.placement.y());
    }
}

TEST(PenStamping, PointsAndStrokes)
{
    PenSettings pen(5, false);
    const std::uint32_t red = 0xFFFF0000u;
    auto image = makeImage(40, 40, [](int, int) { return 0u; });
    // The centre of a size 5 tip is 2, so it starts at column 8 and row 18 and ends 4 further on.
    EXPECT_EQ(stampPoint(*image, PointerSample(10.3f, 20.7f, 1), red), Rect(8, 18, 12, 22));
    EXPECT_TRUE(image->changed());
    EXPECT_EQ(image->source().row(18)[9], red);
    EXPECT_EQ(image->source().row(18)[8], 0u) << "the corner is outside the round tip";
    // Cleared so that the second stamp starts from an unchanged image; its rectangle must not
    // depend on whether pixels really change.
    image->changed() = false;
    EXPECT_EQ(stampPoint(*image, PointerSample(10.3f, 20.7f, 1), red), Rect(8, 18, 12, 22))
        << "over pixels already of the colour: the placed tip";

    EXPECT_FALSE(stampStroke(*image, {}, red).isValid());
    EXPECT_FALSE(stampStroke(*image, {PointerSample(5, -30, 1), PointerSample(20, -30, 1)}, red).isValid())
        << "a stroke above row 0 draws nothing";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Taken after the earlier stamps, so the comparison covers the painted tip as well as the
    // empty pixels.
    const std::vector<std::uint32_t> before = pixelsOf(*image);
    EXPECT_FALSE(stampStroke(*image, {PointerSample(nan, 5, 1), PointerSample(5, 5, nan)}, red).isValid());
    EXPECT_EQ(pixelsOf(*image), before) << "samples that are not finite are dropped";

    // A horizontal 2-pixel stroke is exactly two rows thick.
    PenSettings two(2, false);
    // The later settings object holds from here on: size 2 replaces the 5 set at the top of the
    // test.
    auto line = makeImage(40, 20, [](int, int) { return 0u; });
    std::vector<PointerSample> samples;
    for (float x = 3; x <= 30; x += 0.5f)
        samples.emplace_back(x, 10.2f, 1);
    // The centre of a size 2 tip is 0.5. Columns run from 3 - 0.5, cut to 2, to 30 - 0.5, cut to
    // 29, plus 1. Row 10.2 - 0.5 = 9.7 is cut to 9, which gives rows 9 and 10.
    EXPECT_EQ(stampStroke(*line, samples, red), Rect(2, 9, 30, 10));
    for (int y = 0; y < 20; ++y)
        for (int x = 2; x <= 30; ++x)
            EXPECT_EQ(line->source().row(y)[x] == red, y == 9 || y == 10) << x << "," << y;
}

TEST(PenStamping, RunsKeepEveryTipWhole)
{
    const std::uint32_t blue = 0xFF0000FFu;
    struct Case {
        float size;
        bool pressure;
        std::vector<PointerSample> samples;
        const char* what;
    };
    // A stroke is split into runs, and these shapes strain the split: a change of direction, a
    // turn away from the ends of a run, and a pressure above 1.
    const Case cases[] = {
        {5, false, {{10, 0, 1}, {14, 5, 1}, {18, 10, 1}, {22, 5, 1}, {26, 0, 1}}, "down and up"},
        {9, false, {{10, 20, 1}, {30, 5, 1}, {50, 30, 1}, {52, 29, 1}}, "a turning sample far from its run's ends"},
        {10, true, {{10, 10, 1.5f}, {20, 12, 1.5f}, {30, 14, 1.5f}}, "pressure 1.5 keeps whole tips"},
    };
    for (const Case& c : cases) {
        PenSettings pen(c.size, c.pressure);
        auto image = makeImage(80, 50, [](int, int) { return 0u; });
        const Rect r = stampStroke(*image, c.samples, blue);
        EXPECT_TRUE(r.isValid()) << c.what;
        // With pressure on, the tip's size is pressure times pen size, so 1.5 x 10 = 15 in the
        // last case.
        for (const PointerSample& s : c.samples)
            EXPECT_TRUE(tipPainted(*image, s, c.pressure ? s.pressure * c.size : c.size, blue))
                << c.what << " at " << s.x << "," << s.y;
        // Nothing outside the stroke's rectangle.
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 80; ++x)
                if (image->source().row(y)[x] == blue) {
                    ASSERT_TRUE(r.contains(Point(x, y))) << c.what;
                }
    }

    // The run rule: within a run every row is one span, so the row between
    // two spaced tips of a falling run is closed.
    PenSettings pen(3, false);
    std::vector<Rect> rects;
    const Rect bounds = collectStrokeRects(rects, {{5, 5, 1}, {15, 6, 1}, {25, 7, 1}}, 49);
    // Size 3 has its centre at 1, so the first tip covers 4 to 6 both ways, and the last one
    // columns 24 to 26 and rows 6 to 8.
    EXPECT_EQ(bounds, Rect(4, 4, 26, 8));
    ASSERT_GE(rects.size(), 2u);
    // Row 4 holds just the top of the first tip, one pixel at x = 5. Row 5 holds its middle, from
    // x = 4, and the top of the second tip at x = 15, joined to one span.
    EXPECT_EQ(rects[0], Rect(5, 4, 5, 4));
    EXPECT_EQ(rects[1], Rect(4, 5, 15, 5)) << "row 5 from the first tip to the second";
}

TEST(PenStamping, MaskProtectsItsPixels)
{
    PenSettings pen(7, false);
    auto image = makeImage(30, 30, [](int, int) { return 0x11111111u; });
    // Full white permits a pixel; a value one less already protects it, so the mask is no blend
    // factor.
    auto mask = makeImage(30, 30, [](int x, int) { return x < 15 ? 0xFFFFFFFFu : 0xFFFFFFFEu; });
    stampStrokeInMask(*image, *mask, {{10, 10, 1}, {20, 10, 1}}, 0u);
    for (int x = 0; x < 30; ++x)
        EXPECT_EQ(image->source().row(10)[x] == 0u, x >= 7 && x < 15) << x;
    // Without pixels the mask permits everything.
    Raster::ImageARGB32 none(false);
    stampPointInMask(*image, none, PointerSample(20, 20, 1), 0u);
    EXPECT_EQ(image->source().row(20)[20], 0u);
}
