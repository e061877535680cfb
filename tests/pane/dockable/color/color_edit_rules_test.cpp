// The plain rules of the colour editor's windows: the entry strip's
// layout, loading and applying; the swatch's texts, bands and clicks; the
// picker's, bar's and grey picker's geometry; the colour-space commands.
#include "d2d/d2dcolorwnd.h"
#include "d2d/d2dresource/d2dcolorpicker.h"
#include "lib/simd/color/color32fx4.h"
#include "pane/dockable/color/color_space_bar.h"
#include "pane/dockable/color/coloreditwnd.h"
#include "pane/dockable/color/colorpalettedlg.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Kestrova {
namespace {

// Checks the colour windows' free functions and layout structs with plain numbers, without
// creating a window. Colours are filled through setRgb and go into the entry and text functions,
// whose return value, texts and resulting channels are compared. CountingColour turns notification
// on and counts the changed() calls, which shows that a refused entry leaves the colour alone. The
// geometry tests pass a width and height and compare the rectangles or values that come back,
// mostly at the edges where a rule switches.
struct CountingColour : SIMD::Color32fx4 {
    CountingColour() : SIMD::Color32fx4(false, false) { notify = true; }
    void changed() override { ++changes; }
    int changes = 0;
};

// refresh() runs only if setRGBA returns true. Alpha is always 255, and the channels are given as
// 0 to 255.
void setRgb(SIMD::Color32fx4& c, int r, int g, int b)
{
    if (c.color.setRGBA(std::int32_t(r), std::int32_t(g), std::int32_t(b), 255))
        c.refresh();
}

TEST(ColorEditRules, RgbEntryRefusesTheFirstBadChannel)
{
    struct Case {
        std::array<QString, 3> texts;
        unsigned message;
    };
    // Channels are tested from left to right and the first bad one names the message: 6256 red,
    // 6257 green, 6258 blue. The second case has three bad channels and still yields 6256. Empty
    // text, letters and fractions are refused like values out of range.
    const Case cases[] = {
        {{"10", "256", "30"}, 6257}, {{"-1", "256", "999"}, 6256}, {{"1", "2", "300"}, 6258},
        {{"", "2", "3"}, 6256},      {{"1", "x", "3"}, 6257},      {{"1", "2", "3.5"}, 6258},
    };
    for (const Case& c : cases) {
        CountingColour colour;
        setRgb(colour, 40, 50, 60);
        // Filling the colour may itself notify, so the count starts again before the call under
        // test.
        colour.changes = 0;
        EXPECT_EQ(ApplyColorEditFields(colour, true, 8, c.texts), c.message) << c.texts[0].toStdString();
        EXPECT_EQ(colour.changes, 0);
        EXPECT_EQ(colour.color.rgba.green8(), 50);
    }
    CountingColour colour;
    // A return of 0 means accepted, and both ends of the range, 0 and 255, are allowed. The mode
    // is 0 here and 8 above: with the RGB flag set the texts are read as RGB in either case.
    EXPECT_EQ(ApplyColorEditFields(colour, true, 0, {"0", "128", "255"}), 0u);
    EXPECT_EQ(colour.color.rgba.red8(), 0);
    EXPECT_EQ(colour.color.rgba.green8(), 128);
    EXPECT_EQ(colour.color.rgba.blue8(), 255);
    EXPECT_GT(colour.changes, 0);
    // The same bytes again are accepted too.
    EXPECT_EQ(ApplyColorEditFields(colour, true, 0, {"0", "128", "255"}), 0u);
}

TEST(ColorEditRules, ModelEntryByModeAndChannel)
{
    struct Case {
        std::uint32_t mode;
        std::array<QString, 3> texts;
        unsigned message;
    };
    // The first two channels share their messages between the models, 6259 (as in modes 8 and 16)
    // and 6260. The third has one per model: 6261 in mode 10, 6262 in 13, 6263 in 18. The first
    // channel ends at 360, the others run from 0 to 100.
    const Case cases[] = {
        {8, {"361", "50", "50"}, 6259},   {9, {"10", "150", "50"}, 6260},  {10, {"10", "50", "100.5"}, 6261},
        {13, {"10", "50", "-0.1"}, 6262}, {18, {"10", "50", "101"}, 6263}, {16, {"", "50", "50"}, 6259},
    };
    for (const Case& c : cases) {
        CountingColour colour;
        EXPECT_EQ(ApplyColorEditFields(colour, false, c.mode, c.texts), c.message) << c.mode;
        EXPECT_EQ(colour.changes, 0);
    }
    // Hue 360 is the hue 1.0, which the models read as red.
    CountingColour colour;
    // Starts from blue, so that a red result can only come from the entry.
    setRgb(colour, 0, 0, 255);
    EXPECT_EQ(ApplyColorEditFields(colour, false, 8, {"360", "100", "100"}), 0u);
    EXPECT_EQ(colour.color.rgba.red8(), 255);
    EXPECT_EQ(colour.color.rgba.green8(), 0);
    EXPECT_EQ(colour.color.rgba.blue8(), 0);
}

TEST(ColorEditRules, LoadingByFlagAndModel)
{
    SIMD::Color32fx4 colour(false, false);
    setRgb(colour, 255, 0, 0);
    // The flag wins over the mode: with it set, mode 9 still loads whole RGB values.
    const ColorEditFields rgb = LoadColorEditFields(colour, true, 9);
    EXPECT_EQ(rgb.label, "RGB");
    EXPECT_TRUE(rgb.integer);
    EXPECT_EQ(rgb.values[0], 255);
    struct Case {
        std::uint32_t mode;
        const char* label;
        double third;
    };
    // Pure red tells the models apart by the third value: the largest channel gives V = 100, while
    // the mean of largest and smallest gives L = 50. Saturation is 100 in both.
    for (const Case& c : {Case{9, "HSV", 100.0}, Case{14, "HSL", 50.0}}) {
        const ColorEditFields f = LoadColorEditFields(colour, false, c.mode);
        EXPECT_EQ(f.label, c.label);
        EXPECT_FALSE(f.integer);
        EXPECT_NEAR(f.values[1], 100.0, 1e-3);
        EXPECT_NEAR(f.values[2], c.third, 1e-3) << c.label;
        EXPECT_EQ(f.maxima[0], 360);
    }
    EXPECT_EQ(LoadColorEditFields(colour, false, 17).label, "HSI");
}

TEST(ColorEditRules, LayoutUnitsFromTwoHundredFiftyOnePixels)
{
    const ColorEditLayout narrow = ColorEditLayout::of(250, 30, 1.0f, false);
    EXPECT_FALSE(narrow.unitLabels);
    EXPECT_TRUE(narrow.units[0].IsRectEmpty());
    const ColorEditLayout wide = ColorEditLayout::of(251, 30, 1.0f, false);
    EXPECT_TRUE(wide.unitLabels);
    EXPECT_FALSE(wide.units[2].IsRectEmpty());
    EXPECT_FALSE(ColorEditLayout::of(400, 30, 1.0f, true).unitLabels) << "RGB shows no units";
    // 251 wide: fw = (251 - 54 - 30 - 12 - 4) / 3 = 50.
    EXPECT_EQ(wide.fields[0], CRect(24, 7, 74, 23));
    EXPECT_EQ(wide.units[0], CRect(76, 12, 84, 23));
    EXPECT_EQ(wide.fields[1].left, 86);
    // The button is placed from the last unit label, 18 wide, and centred in the height of 30 with
    // 5 above and below.
    EXPECT_EQ(wide.confirm, CRect(wide.units[2].right + 2, 5, wide.units[2].right + 20, 25));
    EXPECT_EQ(wide.cancel.left, wide.confirm.right + 2);
    EXPECT_EQ(wide.largeFont, 15);
    EXPECT_EQ(ColorEditLayout::of(251, 30, 1.5f, false).smallFont, 13);
}

TEST(ColorWndRules, TextsByMode)
{
    SIMD::Color32fx4 colour(false, false);
    setRgb(colour, 200, 100, 50);
    // The last argument selects one line or one line per channel. Numbers are padded to three
    // places, hence the two spaces before 50.
    EXPECT_EQ(FormatColorWndTexts(colour, 1, true).rgb, "RGB: 200, 100,  50");
    EXPECT_TRUE(FormatColorWndTexts(colour, 2, true).model.isEmpty());
    EXPECT_EQ(FormatColorWndTexts(colour, 1, false).rgb, "R: 200\nG: 100\nB:  50");
    // For 200, 100, 50: V = 200 / 255 = 78.4%, S = 150 / 200 = 75%, and the hue is 60 * (100 - 50)
    // / 150 = 20 degrees.
    EXPECT_EQ(FormatColorWndTexts(colour, 8, true).model, QString::fromUtf8("HSV: 20.0°, 75.0%, 78.4%"));
    EXPECT_TRUE(FormatColorWndTexts(colour, 13, false).model.startsWith("H: 20.0°\nS: "));
    EXPECT_TRUE(FormatColorWndTexts(colour, 18, true).model.startsWith("HSI: "));
}

TEST(ColorWndRules, BandsAndClicks)
{
    // Height 30 gives bands of 10 for the reference and RGB texts; the model text ends at 27 and
    // leaves 3 below it.
    const ColorWndLayout l = ColorWndLayout::of(90, 30);
    EXPECT_EQ(l.reference.bottom, 10.0f);
    EXPECT_EQ(l.rgb.bottom, 20.0f);
    EXPECT_EQ(l.model.top, 20.0f);
    EXPECT_EQ(l.model.bottom, 27.0f);
    EXPECT_EQ(l.centreHit, CRect(0, 5, 90, 25));
    // The limit holds for each axis on its own: a move of 4 by 4 is still a click, although it is
    // longer than the 5 along one axis that is refused, in either direction.
    EXPECT_TRUE(IsSwatchClick({10, 10}, {14, 14}));
    EXPECT_FALSE(IsSwatchClick({10, 10}, {15, 10}));
    EXPECT_FALSE(IsSwatchClick({10, 10}, {10, 5}));
}

TEST(PickerRules, PointsAndMarkers)
{
    float xv = -1, yv = -1;
    // Inside the 7-pixel margin: the horizontal channel 0, the vertical 1.
    PickerPointValue(xv, yv, 3, 6, 200, 200);
    EXPECT_EQ(xv, 0.0f);
    EXPECT_EQ(yv, 0.0f);
    // Points outside the window are clamped, so a drag that leaves it ends at 1 rather than
    // beyond.
    PickerPointValue(xv, yv, 500, 500, 200, 200);
    EXPECT_EQ(xv, 1.0f);
    EXPECT_EQ(yv, 1.0f);
    // The margins leave 200 - 14 = 186 pixels, so the middle lies 93 behind the margin.
    PickerPointValue(xv, yv, 100, 7 + 93, 200, 200);
    EXPECT_FLOAT_EQ(yv, 0.5f);
    // The marker is 10 wide around its point: x = 7 + 0.5 * 186 = 100 gives 95 to 105, and y = 7
    // gives a top of 2.
    const D2D1_RECT_F m = PickerMarker(0.5f, 0.0f, 200, 200);
    EXPECT_EQ(m.left, 95.0f);
    EXPECT_EQ(m.top, 2.0f);
    EXPECT_EQ(m.right - m.left, 10.0f);
    EXPECT_EQ(BarPointValue(0, 200), 0.0f);
    EXPECT_FLOAT_EQ(BarPointValue(7 + 93, 200), 0.5f);
    // Along the bar the marker is centred on the value's point, 7 - 5 = 2; across it, it fills the
    // height of 30 less 2 on each side.
    const D2D1_RECT_F h = BarMarker(0.0f, 200, 30, true);
    EXPECT_EQ(h.left, 2.0f);
    EXPECT_EQ(h.top, 2.0f);
    EXPECT_EQ(h.bottom, 28.0f);
    const D2D1_RECT_F v = BarMarker(1.0f, 30, 200, false);
    EXPECT_EQ(v.bottom, 198.0f);
    EXPECT_EQ(v.right, 28.0f);
    // The left button has to be the only flag set; another button or a modifier key makes the
    // press something else.
    EXPECT_TRUE(IsPlainLeftPress(MK_LBUTTON));
    EXPECT_FALSE(IsPlainLeftPress(MK_LBUTTON | MK_CONTROL));
    EXPECT_FALSE(IsPlainLeftPress(MK_LBUTTON | MK_RBUTTON));
}

TEST(PickerRules, GreyCellsAndInfoBox)
{
    GrayscaleLayout g;
    g.layOut(160, 400);
    // Greys fall from 255 in rows of 8, 32 rows in all. 156 / 8 and 396 / 32 are cut to cells of
    // 19 by 12 here, inside a margin of 2.
    EXPECT_EQ(g.cells[255], CRect(2, 2, 21, 14)) << "white at the top left";
    EXPECT_EQ(g.cells[0].right, 158);
    EXPECT_EQ(g.greyAt(0, 0, 160, 400), 255) << "the margin clamps to the nearest cell";
    EXPECT_EQ(g.greyAt(159, 399, 160, 400), 0);
    // Grey 200 lies in the upper half: the box goes to the bottom.
    EXPECT_TRUE(g.select(200, 160, 400));
    EXPECT_EQ(g.kind, 1);
    EXPECT_EQ(g.box, CRect(20, 310, 140, 390));
    // select returns whether the box was placed anew. Grey 130 is in row (255 - 130) / 8 = 15,
    // still in the upper half like 200, so the box stays.
    EXPECT_FALSE(g.select(130, 160, 400)) << "same kind: nothing placed";
    EXPECT_TRUE(g.select(50, 160, 400));
    EXPECT_EQ(g.box.top, 10);
    EXPECT_EQ(g.oldSwatch, CRect(22, 12, 98, 50));
    // Short window: the box sits beside, away from the selected column
    // (255 is in the left half of its row, 251 in the right).
    GrayscaleLayout s;
    s.layOut(160, 120);
    EXPECT_TRUE(s.select(255, 160, 120));
    EXPECT_EQ(s.kind, 3);
    EXPECT_EQ(s.box, CRect(90, 34, 150, 84));
    // 251 is four cells after 255, in column 4 of 0 to 7 and so in the right half: the box changes
    // to the left side.
    EXPECT_TRUE(s.select(251, 160, 120));
    EXPECT_EQ(s.kind, 2);
    EXPECT_EQ(s.box.left, 10);
}

// The grey table's least height is the least at which each of its 32 rows
// is a whole row: every cell at least the least cell height, at the pane
// widths of the side columns and a wide one.
TEST(PickerRules, GreyTableRowsWholeFromItsLeastHeight)
{
    auto thinnest = [](int w, int h) {
        GrayscaleLayout g;
        g.layOut(w, h);
        // The pane's height is a start value that no cell exceeds.
        int least = h;
        for (const CRect& cell : g.cells)
            least = std::min(least, cell.Height());
        return least;
    };
    for (const int w : {180, 238, 465}) {
        SCOPED_TRACE(w);
        EXPECT_GE(GrayscaleLayout::leastHeight, 2 + 50 + 2) << "the short info box whole";
        // A run of 80 heights is tried because the division into rows is rounded, and a height
        // that works does not prove the next one does.
        for (int h = GrayscaleLayout::leastHeight; h < GrayscaleLayout::leastHeight + 80; ++h)
            EXPECT_GE(thinnest(w, h), GrayscaleLayout::leastCellHeight) << "rows cut at " << h;
        EXPECT_LT(thinnest(w, GrayscaleLayout::leastHeight - 1), GrayscaleLayout::leastCellHeight)
            << "the least height is the least that holds the rows";
    }
}

TEST(ColorSpaceRules, CommandsAndStates)
{
    // The mode is the command id less 33538, so 33550 gives 12. Mode 0 is valid, which is why the
    // absence of a mode is an empty optional; ids inside the range, such as 33541, can have none.
    EXPECT_EQ(ColorSpaceModeOf(33550), 12u);
    EXPECT_EQ(ColorSpaceModeOf(33538), 0u);
    EXPECT_FALSE(ColorSpaceModeOf(33541).has_value());
    EXPECT_FALSE(ColorSpaceModeOf(ID_COLOR_PICKER_GRAYSCALE).has_value());
    const auto checked = ColorSpaceButtonStateOf(33551, 13, false);
    ASSERT_TRUE(checked);
    EXPECT_TRUE(checked->enabled);
    EXPECT_TRUE(checked->checked);
    // Grey mode disables the colour-space button of the current mode, while the grey button stays
    // enabled and checked, so the mode can still be left through it.
    const auto grey = ColorSpaceButtonStateOf(33551, 13, true);
    EXPECT_FALSE(grey->enabled);
    const auto mono = ColorSpaceButtonStateOf(ID_COLOR_PICKER_GRAYSCALE, 13, true);
    EXPECT_TRUE(mono->enabled);
    EXPECT_TRUE(mono->checked);
    // An id that is not one of the bar's commands gives no state at all, which differs from a
    // disabled one.
    EXPECT_FALSE(ColorSpaceButtonStateOf(1, 13, true));
}

TEST(ColorDialogRules, PlacementInTheWorkArea)
{
    const QRect area(0, 0, 1000, 800);
    // The position -1, -1 centres the window: (1000 - 200) / 2 = 400 and (800 - 100) / 2 = 350.
    EXPECT_EQ(PlaceInWorkArea({200, 100}, {-1, -1}, true, area).topLeft(), QPoint(400, 350));
    // With the flag set the point is the top right corner, otherwise the top left. QRect counts
    // its right edge as inside, so this window covers 301 to 500.
    EXPECT_EQ(PlaceInWorkArea({200, 100}, {500, 300}, true, area).topRight(), QPoint(500, 300));
    EXPECT_EQ(PlaceInWorkArea({200, 100}, {500, 300}, false, area).topLeft(), QPoint(500, 300));
    // Hung by its right corner at 100 the window would begin left of the area, and from 780 it
    // would end at 880; it is pushed back to 0 and to 800 - 100 = 700.
    EXPECT_EQ(PlaceInWorkArea({200, 100}, {100, 780}, true, area).topLeft(), QPoint(0, 700));
}

} // namespace
} // namespace Kestrova
