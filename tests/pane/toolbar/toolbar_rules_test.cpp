// The rules of the colour-select buttons, the tool box and the option bar,
// headless over plain button lists and recorded controls.
#include "pane/toolbar/color_select_bar_private.h"
#include "pane/toolbar/option_bar_private.h"
#include "pane/toolbar/toolbox_private.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace Kestrova {
namespace {

using S = Property::ToolOptionsSection;

// ---- colour-select buttons ------------------------------------------------

// Four pictures of w × h in a strip, every pixel a key of the given bytes.
struct Strip {
    // The size of one picture; the strip itself is 4 * w pixels wide, with no padding between
    // rows.
    int w, h;
    std::vector<std::uint8_t> pixels;
    // Bytes lie in the order blue, green, red, alpha. A 4 x 4 strip has 64 pixels, so 256 bytes.
    Strip(int w_, int h_, std::array<std::uint8_t, 4> bgra) : w(w_), h(h_), pixels(std::size_t(w_ * 4 * h_) * 4)
    {
        for (std::size_t i = 0; i < pixels.size(); i += 4)
            std::copy(bgra.begin(), bgra.end(), pixels.begin() + std::ptrdiff_t(i));
    }
    // The stride is four pictures of w pixels at 4 bytes, so 16 * w. The well points into pixels:
    // the strip must outlive it, and the vector must not reallocate while it is in use.
    PictureWell well() { return {pixels.data(), std::ptrdiff_t(w) * 16, w * 4, h}; }
    const std::uint8_t* at(int picture, int x, int y) const
    {
        // Picture 3, x 1, y 5 with w = 4 is pixel 5 * 16 + 3 * 4 + 1 = 93, so byte 372. Index 2 of
        // the result is red.
        return &pixels[std::size_t(y * w * 4 + picture * w + x) * 4];
    }
};

// The tests name buttons by position: 0 finishing, 1 trace, 2 trace switch, 3 transparent. The
// image numbers match the order of the pictures in a Strip. The menu mark on the switch matters to
// RepairSwitchButton, which reports an error once it is gone.
BarButtons colorButtons()
{
    std::vector<BarButton> b(4);
    const int commands[] = {ID_FINISH_COLOR, ID_TRACE_COLOR, ID_TRACE_COLOR_SWITCH, ID_TRANSPARENT_COLOR};
    for (int i = 0; i < 4; ++i) {
        b[std::size_t(i)].command = commands[i];
        b[std::size_t(i)].image = i;
    }
    b[2].menu = true;
    return BarButtons(b);
}

// The section and the palette flag are handed to the bar's constructor, so they have to be
// declared before it. The constructor then finds the buttons and finishes the rebuild, after which
// the trace button shows and the switch is hidden.
struct ColorBar {
    S section;
    Property::_DataBool palette{nullptr, "palette", true};
    BarButtons buttons = colorButtons();
    ColorSelectBarPrivate bar{section, &palette};
    ColorBar()
    {
        EXPECT_TRUE(bar.FindButtons(buttons));
        bar.FinishRebuild(buttons);
    }
};

TEST(ColorSelectBar, RecolourScalesByAlphaAndKeepsIt)
{
    ColorBar f;
    f.section.setSelect(SIMD::Bgr24u::fromRgb(200, 100, 0));
    // Equal blue and green mark the pixel as a key. At alpha 128 the colour 200, 100, 0 becomes
    // 200 * 128 / 255 = 100, 100 * 128 / 255 = 50 and 0, while alpha stays 128. The red of the key
    // does not scale the result.
    Strip strip(4, 4, {10, 10, 128, 128});
    PictureWell well = strip.well();
    EXPECT_TRUE(f.bar.DrawColorPictures(f.buttons, well, 4, 4, false));
    const std::uint8_t* p = strip.at(0, 1, 1);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 50);
    EXPECT_EQ(p[2], 100);
    EXPECT_EQ(p[3], 128);
}

TEST(ColorSelectBar, KeyToleranceAndTheTransparentKeyRow)
{
    // |B − G| = 1: recoloured in every picture but the finishing one.
    for (int picture = 0; picture < 4; ++picture) {
        // A new bar for every picture, because a bar keeps the templates of the first strip it
        // draws and would not draw again for unchanged colours.
        ColorBar f;
        f.section.setSelect(SIMD::Bgr24u::fromRgb(1, 2, 3));
        f.section.setLine(SIMD::Bgr24u::fromRgb(1, 2, 3));
        f.section.setBg(SIMD::Bgr24u::fromRgb(1, 2, 3));
        Strip strip(4, 10, {11, 10, 200, 255});
        PictureWell well = strip.well();
        f.bar.DrawColorPictures(f.buttons, well, 4, 10, false);
        // Red starts at 200, so a 1 proves that the pixel was recoloured. The bottom row is read
        // because the transparent picture takes its colour only low down. The finishing picture
        // must keep its pixel, as it wants blue and green exactly equal.
        EXPECT_EQ(strip.at(picture, 0, 9)[2] == 1, picture != 0) << picture;
    }
    // The transparent picture: only from the row above the first key row of
    // its lowest three tenths.
    ColorBar f;
    f.section.setBg(SIMD::Bgr24u::fromRgb(7, 7, 7));
    Strip strip(4, 10, {10, 10, 200, 255});
    // A red of 5 stops a pixel from being a key. The lowest three tenths of ten rows are rows 7 to
    // 9. Row 7 has no key in column 0, so the first key row is 8 and recolouring starts one above
    // it, at row 7. Column 1 holds keys in every row, which is why the checks read there.
    for (int y = 0; y < 8; ++y) // rows 0..7 no key in column 0, keys elsewhere
        strip.pixels[std::size_t(y * 16 + 3 * 4) * 4 + 2] = 5;
    PictureWell well = strip.well();
    f.bar.DrawColorPictures(f.buttons, well, 4, 10, false);
    EXPECT_EQ(strip.at(3, 1, 5)[2], 200); // above row 7: untouched
    EXPECT_EQ(strip.at(3, 1, 7)[2], 7);
    EXPECT_EQ(strip.at(3, 1, 9)[2], 7);
}

TEST(ColorSelectBar, DrawsOnlyWhenAColourOrTheSizeChanged)
{
    ColorBar f;
    Strip strip(4, 4, {10, 10, 128, 255});
    PictureWell well = strip.well();
    EXPECT_TRUE(f.bar.DrawColorPictures(f.buttons, well, 4, 4, false));
    // Overwriting the strip makes a skipped draw visible, since the 0x55 bytes survive it. The
    // size is unchanged, so the vector keeps its buffer and the well stays valid.
    strip.pixels.assign(strip.pixels.size(), 0x55);
    EXPECT_FALSE(f.bar.DrawColorPictures(f.buttons, well, 4, 4, false));
    EXPECT_EQ(strip.at(0, 0, 0)[2], 0x55);
    // Another colour starts again from the kept template, not the strip.
    f.section.setSelect(SIMD::Bgr24u::fromRgb(9, 9, 9));
    EXPECT_TRUE(f.bar.DrawColorPictures(f.buttons, well, 4, 4, false));
    // A 9 here means that the key pixels came back from the template: the strip held only 0x55
    // when the draw began.
    EXPECT_EQ(strip.at(0, 0, 0)[2], 9);
    // A new icon size retakes the templates from the strip.
    Strip larger(6, 6, {20, 20, 100, 255});
    PictureWell well6 = larger.well();
    EXPECT_TRUE(f.bar.DrawColorPictures(f.buttons, well6, 6, 6, false));
    // Pixel 5, 5 lies outside a 4 x 4 picture, so the old templates could not have supplied it.
    // The colours did not change before this draw; the new size alone causes it.
    EXPECT_EQ(larger.at(0, 5, 5)[2], 9);
    EXPECT_EQ(larger.at(1, 5, 5)[2], f.section.line.get().red());
}

TEST(ColorSelectBar, TraceSwitchReplacesTraceButtonOnlyOnAPaintImageInTraceMode)
{
    ColorBar f;
    EXPECT_TRUE(f.buttons.IsVisible(1));
    EXPECT_FALSE(f.buttons.IsVisible(2));
    f.section.setMode(S::ModeTraceLine);
    f.section.setCanvas(S::CanvasPaint);
    // The last argument tells whether there is a view. Without one the trace button stays, even
    // though mode and canvas both ask for the switch.
    EXPECT_FALSE(f.bar.SwapTraceButtons(f.buttons, false)) << "no view keeps 32801";
    EXPECT_TRUE(f.bar.SwapTraceButtons(f.buttons, true));
    EXPECT_FALSE(f.buttons.IsVisible(1));
    EXPECT_TRUE(f.buttons.IsVisible(2));
    // The return value reports a change, so a second call in the same state gives false.
    EXPECT_FALSE(f.bar.SwapTraceButtons(f.buttons, true));
    f.section.setCanvas(S::CanvasLine);
    // The mode is still trace-line; the line canvas alone brings the plain trace button back.
    EXPECT_TRUE(f.bar.SwapTraceButtons(f.buttons, true));
    EXPECT_TRUE(f.buttons.IsVisible(1));
    EXPECT_FALSE(f.buttons.IsVisible(2));
    // The switch is repaired once, then in order.
    EXPECT_TRUE(f.bar.RepairSwitchButton(f.buttons));
    EXPECT_FALSE(f.bar.RepairSwitchButton(f.buttons));
    EXPECT_EQ(f.buttons.at(2)->paletteRows, 2);
    // Without its menu mark the switch cannot be repaired. The call returns false, just as it does
    // when there is nothing to repair, so only the error line tells the two apart.
    f.buttons.at(2)->menu = false;
    EXPECT_FALSE(f.bar.RepairSwitchButton(f.buttons));
    EXPECT_EQ(f.bar.errors.TakeErrorText(), QStringLiteral("ColorSelect : error(195)\n"));
}

TEST(ColorSelectBar, UpdateHandlersByImageKind)
{
    // The expected values are valid, enabled and checked, in that order. A kind outside 0 to 2 is
    // not valid and leaves an error line whose number tells which command's handling met it. A
    // known kind that the command does not serve is valid but disabled, with no error.
    struct Case {
        int command, canvas, mode;
        ColorButtonUpdate expected;
        const char* error;
    };
    const Case cases[] = {
        {ID_FINISH_COLOR, 0, 0, {true, false, false}, ""},
        {ID_FINISH_COLOR, 1, 0, {true, true, true}, ""},
        {ID_FINISH_COLOR, 1, 1, {true, true, false}, ""},
        {ID_FINISH_COLOR, 2, 0, {true, false, false}, ""},
        {ID_FINISH_COLOR, 3, 0, {false, false, false}, "ColorSelect : error(590)\n"},
        {ID_TRACE_COLOR, 0, 1, {true, true, true}, ""},
        {ID_TRACE_COLOR_SWITCH, 1, 1, {true, true, true}, ""},
        {ID_TRACE_COLOR, 2, 1, {true, false, false}, ""},
        {ID_TRACE_COLOR_SWITCH, -1, 1, {false, false, false}, "ColorSelect : error(608)\n"},
        {ID_TRANSPARENT_COLOR, 0, 2, {true, true, true}, ""},
        {ID_TRANSPARENT_COLOR, 2, 2, {true, true, false}, ""},
        {ID_TRANSPARENT_COLOR, 7, 2, {false, false, false}, "ColorSelect : error(626)\n"},
    };
    for (const Case& c : cases) {
        // Fresh for every case, so that a line left by one case cannot show up in the next.
        BarErrorText errors(QStringLiteral("ColorSelect"));
        const ColorButtonUpdate u = ColorSelectBarPrivate::UpdateFor(c.command, c.canvas, c.mode, &errors);
        EXPECT_EQ(u.valid, c.expected.valid) << c.command << " kind " << c.canvas;
        EXPECT_EQ(u.enabled, c.expected.enabled) << c.command << " kind " << c.canvas;
        EXPECT_EQ(u.checked, c.expected.checked) << c.command << " kind " << c.canvas;
        EXPECT_EQ(errors.TakeErrorText(), QString::fromLatin1(c.error));
    }
}

TEST(ColorSelectBar, PressesAndCommands)
{
    ColorBar f;
    // Finishing mode: a press on 32800 picks; on 32802 of a paint image it
    // goes on as the command, which sets mode 2; then a press picks.
    f.section.setCanvas(S::CanvasPaint);
    // No mode has been set yet: this relies on a new section starting in finishing mode.
    EXPECT_EQ(f.bar.PressPick(f.buttons, 0), ColorPick::Finishing);
    // None means that the press opens no dialog and carries on as an ordinary command. The next
    // check plays that second half by calling OnColorCommand, which switches the mode.
    EXPECT_EQ(f.bar.PressPick(f.buttons, 3), ColorPick::None);
    EXPECT_EQ(f.bar.OnColorCommand(ID_TRANSPARENT_COLOR), ColorPick::None);
    EXPECT_EQ(f.section.mode.get(), S::ModeTransparent);
    EXPECT_EQ(f.bar.PressPick(f.buttons, 3), ColorPick::Transparent);
    // Trace-line mode picks the trace colour on a line image only.
    f.section.setMode(S::ModeTraceLine);
    // On a paint image neither the press nor the command picks, though the mode already matches.
    // The same two calls pick once the canvas is a line image.
    EXPECT_EQ(f.bar.PressPick(f.buttons, 1), ColorPick::None);
    EXPECT_EQ(f.bar.OnColorCommand(ID_TRACE_COLOR), ColorPick::None);
    f.section.setCanvas(S::CanvasLine);
    EXPECT_EQ(f.bar.PressPick(f.buttons, 1), ColorPick::TraceLine);
    EXPECT_EQ(f.bar.OnColorCommand(ID_TRACE_COLOR), ColorPick::TraceLine);
    // Other images take the transparent colour whatever the mode; a
    // disabled button takes no press.
    f.section.setCanvas(S::CanvasOther);
    EXPECT_EQ(f.bar.PressPick(f.buttons, 3), ColorPick::Transparent);
    f.buttons.Disable(3);
    EXPECT_EQ(f.bar.PressPick(f.buttons, 3), ColorPick::None);
    // Index 9 is past the four buttons, and the answer is None as for a disabled one.
    EXPECT_EQ(f.bar.PressPick(f.buttons, 9), ColorPick::None);
}

TEST(BarErrorText, LinesAfterDescriptions)
{
    BarErrorText t(QStringLiteral("OptionBar"));
    EXPECT_FALSE(t.HasErrorText());
    t.AddDescription(QStringLiteral("bad thing"));
    t.AddErrorLine(493);
    t.AddErrorLine(7);
    // Taking the text also empties it, which the last check confirms. Tests that end with an
    // empty-text check depend on this.
    EXPECT_EQ(t.TakeErrorText(), QStringLiteral("bad thing\nOptionBar : error(493)\nOptionBar : error(7)\n"));
    EXPECT_FALSE(t.HasErrorText());
}

// ---- tool box ---------------------------------------------------------------

BarButtons toolBoxButtons()
{
    std::vector<BarButton> b(63);
    for (int i = 0; i < 63; ++i) {
        b[std::size_t(i)].command = 1000 + i;
        b[std::size_t(i)].image = i;
    }
    // The menu marks go on before the list reaches the fixture, whose constructor has
    // RecordMenuImages take the images of these buttons and expects it to succeed.
    for (const auto& slot : ToolBoxPrivate::kMenuButtons)
        b[std::size_t(slot.index)].menu = true;
    return BarButtons(b);
}

// Holds one tool box with its section and groups, so that repeated refreshes act on the state the
// last one left. Selection and mask switches are set to 0 to give the cases a known start,
// whatever a new section holds.
struct ToolBoxFixture {
    S section;
    BarButtons buttons = toolBoxButtons();
    ToolBoxPrivate box{section};
    ToolBoxGroups groups;
    ToolBoxFixture()
    {
        EXPECT_TRUE(box.RecordMenuImages(buttons));
        section.selectionOff.set(0);
        section.maskMode.set(0);
    }
    bool refresh(const ToolBoxView* view)
    {
        // The repair runs first and its result is kept. ApplyTool then stands on the left of the
        // ||, so it runs in any case; with the operands swapped, a repair would skip it.
        const bool repaired = box.RepairMenuButtons(buttons, groups.dropDownPalette);
        return box.ApplyTool(buttons, view, groups) || repaired;
    }
    // Both ends are included, and the indices come out in rising order, so whole groups can be
    // compared with a list.
    std::vector<int> shown(int first, int last) const
    {
        std::vector<int> out;
        for (int i = first; i <= last; ++i)
            if (buttons.IsVisible(i))
                out.push_back(i);
        return out;
    }
};

TEST(ToolBox, NoViewShowsPaintToolsWithoutTheEditGroups)
{
    ToolBoxFixture f;
    // A leftover check mark: a refresh without a view has to clear it along with setting the
    // visibility.
    f.buttons.at(20)->style = BarButtonChecked;
    EXPECT_TRUE(f.refresh(nullptr));
    EXPECT_EQ(f.buttons.at(20)->style, 0u);
    EXPECT_EQ(f.shown(0, 3), std::vector<int>{});
    EXPECT_EQ(f.shown(4, 10), (std::vector<int>{4, 5, 6, 7, 8, 9, 10}));
    EXPECT_FALSE(f.buttons.IsVisible(16));
    EXPECT_TRUE(f.buttons.IsVisible(18));
    EXPECT_EQ(f.shown(35, 58), std::vector<int>{});
    EXPECT_FALSE(f.refresh(nullptr)) << "an unchanged refresh touches nothing";
}

TEST(ToolBox, FollowsTheImageKind)
{
    ToolBoxFixture f;
    ToolBoxView paint{.imageKind = 1, .toolKind = 0x10, .hasSelectionRegion = true, .hasSelectedColors = true};
    EXPECT_TRUE(f.refresh(&paint));
    // Indices 11 to 30 are twenty buttons; without 16 and 17 there are 18.
    EXPECT_EQ(f.shown(11, 30).size(), 18u); // neither the pencil nor the colour pencil
    EXPECT_FALSE(f.buttons.IsVisible(16));
    EXPECT_EQ(f.shown(53, 58), (std::vector<int>{53, 56, 57, 58}));
    // The false return says only that no change was reported. Comparing with a full copy also
    // catches a change made without a report.
    const BarButtons before = f.buttons;
    EXPECT_FALSE(f.refresh(&paint));
    EXPECT_TRUE(f.buttons == before);

    ToolBoxView line = paint;
    line.imageKind = 0;
    EXPECT_TRUE(f.refresh(&line));
    for (int i : {14, 15, 17, 19, 20})
        EXPECT_FALSE(f.buttons.IsVisible(i)) << i;
    for (int i : {16, 18})
        EXPECT_TRUE(f.buttons.IsVisible(i)) << i;
    EXPECT_EQ(f.shown(53, 58), std::vector<int>{});

    ToolBoxView cel = paint;
    cel.imageKind = 2;
    EXPECT_TRUE(f.refresh(&cel));
    EXPECT_EQ(f.shown(11, 34), (std::vector<int>{28, 29, 30, 31, 32, 33, 34}));
    EXPECT_EQ(f.shown(35, 58), std::vector<int>{});
    EXPECT_EQ(f.shown(0, 3), (std::vector<int>{0, 1, 2, 3}));

    // Trace-line mode: the colour pencil replaces the solid brush.
    f.section.setMode(S::ModeTraceLine);
    // The last refresh was for kind 2, so this one has to bring the paint tools back as well as
    // swap 18 for 17.
    EXPECT_TRUE(f.refresh(&paint));
    EXPECT_TRUE(f.buttons.IsVisible(17));
    EXPECT_FALSE(f.buttons.IsVisible(18));
}

TEST(ToolBox, GroupsBySelectionProtectionAndAutoHide)
{
    // The groups are 35 to 42, 43 to 52 and 53 to 58. selectionOff chooses between 35 and 36 at
    // the head of the first. maskMode chooses the head of the last: 0 gives 53, 1 gives 55 and 2
    // gives 54. Without auto-hide the groups stay visible and buttons that cannot act are disabled
    // instead.
    struct Case {
        int toolKind, selectionOff, maskMode;
        bool autoHide, hasSelection, canPaste, hasColors;
        std::vector<int> selection, paste, protection;
        std::vector<int> disabled;
    };
    const std::vector<int> all35{35, 37, 38, 39, 40, 41, 42};
    const std::vector<int> paste{43, 44, 45, 46, 47, 48, 49, 50, 51, 52};
    const Case cases[] = {
        {0x10, 0, 0, false, true, true, true, all35, paste, {53, 56, 57, 58}, {}},
        {0x10, 1, 2, false, true, true, true, {36, 37, 38, 39, 40, 41, 42}, paste, {54, 56, 57, 58}, {}},
        {0x10, 0, 1, false, true, true, true, all35, paste, {55, 56, 57, 58}, {57}},
        {0x10, 0, 0, false, false, false, false, all35, paste, {53, 56, 57, 58}, {35, 53, 57}},
        // Auto-hide: each group only while its condition holds.
        {0x10, 0, 0, true, false, false, false, {}, {}, {}, {}},
        {0x10, 0, 0, true, true, true, true, all35, paste, {53, 56, 57, 58}, {}},
        // The colour-protect tool: no selection and nothing to paste; the
        // dot-dust tool: no selected colours.
        {0x3, 0, 0, true, true, true, true, {}, {}, {53, 56, 57, 58}, {}},
        {0x3000, 0, 0, true, true, true, true, all35, paste, {}, {}},
    };
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        // A new fixture per row keeps the visibility and the styles of one case from helping the
        // next to pass.
        ToolBoxFixture f;
        f.groups.autoHide = c.autoHide;
        f.section.selectionOff.set(c.selectionOff);
        f.section.maskMode.set(c.maskMode);
        ToolBoxView view{.imageKind = 1,
                         .toolKind = c.toolKind,
                         .hasSelectionRegion = c.hasSelection,
                         .canPaste = c.canPaste,
                         .hasSelectedColors = c.hasColors};
        f.refresh(&view);
        EXPECT_EQ(f.shown(35, 42), c.selection) << n;
        EXPECT_EQ(f.shown(43, 52), c.paste) << n;
        EXPECT_EQ(f.shown(53, 58), c.protection) << n;
        // Only the listed buttons are tested for the disabled style; an empty list does not prove
        // that the others are enabled.
        for (int i : c.disabled)
            EXPECT_TRUE(f.buttons.at(i)->style & BarButtonDisabled) << n << " " << i;
    }
}

// ---- option bar ---------------------------------------------------------------

BarButtons optionBarButtons()
{
    std::vector<BarButton> b(82);
    for (int i = 0; i < 82; ++i)
        b[std::size_t(i)].command = 2000 + i;
    b[8].command = ID_CURRENT_TOOL;
    // Buttons 62 to 81 are a hidden table from tool command to picture, which the tool button at 8
    // draws on. Command 32855 is entry 7, so button 69 with image 107.
    for (int i = 0; i < 20; ++i) {
        b[std::size_t(62 + i)].command = 32848 + i;
        b[std::size_t(62 + i)].image = 100 + i;
        b[std::size_t(62 + i)].visible = false;
    }
    return BarButtons(b);
}

// Controls that keep their texts, selections and checks.
struct RecordedControls : OptionControls {
    // A text that was never set stands for a missing control, and editText returns false for it. A
    // selection that was never set is different: the control is there with nothing chosen, so
    // selection gives -1 and returns true.
    std::map<int, QString> texts;
    std::map<int, int> selections;
    std::map<int, bool> checks;
    bool editText(int command, QString& text) const override
    {
        const auto found = texts.find(command);
        if (found == texts.end())
            return false;
        text = found->second;
        return true;
    }
    bool setEditText(int command, const QString& text) override
    {
        texts[command] = text;
        return true;
    }
    bool selection(int command, int& index) const override
    {
        const auto found = selections.find(command);
        index = found == selections.end() ? -1 : found->second;
        return true;
    }
    bool selectItem(int command, int index) override
    {
        selections[command] = index;
        return true;
    }
    bool setCheck(int command, bool checked) override
    {
        checks[command] = checked;
        return true;
    }
};

TEST(OptionBar, ReadsTheLeadingNumber)
{
    EXPECT_EQ(ReadLeadingInt(QStringLiteral("37 px")), 37);
    EXPECT_EQ(ReadLeadingInt(QStringLiteral("x")), 0);
    EXPECT_EQ(ReadLeadingInt(QStringLiteral(" -4")), -4);
    // Too many digits for an int stop at the largest one instead of wrapping round.
    EXPECT_EQ(ReadLeadingInt(QStringLiteral("99999999999")), INT_MAX);
    EXPECT_DOUBLE_EQ(ReadLeadingDouble(QStringLiteral("2.5 px")), 2.5);
    // NaN passes through the reader, so the clamp behind it has to deal with it, as the pencil
    // diameter cases check.
    EXPECT_TRUE(std::isnan(ReadLeadingDouble(QStringLiteral("nan"))));
}

TEST(OptionBar, HandlersStoreAndShowWhatTheSectionKept)
{
    S section;
    OptionBarPrivate bar(section);
    RecordedControls c;
    // A handler reads the text, stores the number in the section, then writes back what the
    // section holds. The checks therefore look at the stored value, the rewritten text or both.
    c.texts[ID_BRUSH_WIDTH] = QStringLiteral("37 px");
    bar.OnBrushWidth(c);
    EXPECT_EQ(section.penWidth.get(), 37);
    // One pen width for both fields; "x" reads 0, which the section lifts.
    c.texts[ID_TRACE_PEN_WIDTH] = QStringLiteral("x");
    bar.OnTracePenWidth(c);
    EXPECT_EQ(section.penWidth.get(), section.penWidth.minimum());
    EXPECT_EQ(c.texts[ID_TRACE_PEN_WIDTH], QStringLiteral("%1 px").arg(section.penWidth.minimum()));

    // One value below the minimum, one that compares with nothing and one infinite: all three end
    // at 1.0 and are shown with one decimal.
    for (const char* typed : {"0.2", "nan", "-inf"}) {
        c.texts[ID_PENCIL_DIAMETER] = QString::fromLatin1(typed);
        bar.OnPencilDiameter(c);
        EXPECT_EQ(section.pencilDiameter.get(), 1.0f) << typed;
        EXPECT_EQ(c.texts[ID_PENCIL_DIAMETER], QStringLiteral("1.0 px")) << typed;
    }
    c.texts[ID_PENCIL_BLUR] = QStringLiteral("99");
    bar.OnPencilBlur(c);
    EXPECT_EQ(c.texts[ID_PENCIL_BLUR], QStringLiteral("16"));

    // With nothing chosen the index is -1, which is stored as 0. Further down, index 5 for the
    // material is held to 2, so both ends of a selection are covered.
    c.selections[ID_CHANGE_COLOR_MODE] = -1;
    bar.OnChangeColorMode(c);
    EXPECT_EQ(section.changeColorMode.get(), 0);
    c.selections[ID_CHANGE_COLOR_MODE] = 1;
    bar.OnChangeColorMode(c);
    EXPECT_EQ(section.changeColorMode.get(), 1);

    c.texts[ID_PASTE_TRANSPARENCY] = QStringLiteral("250 %");
    bar.OnPasteTransparency(c);
    EXPECT_EQ(c.texts[ID_PASTE_TRANSPARENCY], QStringLiteral("100 %"));
    c.selections[ID_PASTE_MATERIAL] = 5;
    bar.OnPasteMaterial(c);
    EXPECT_EQ(section.pasteFilter.get(), 2);

    // A missing control reads 0 and leaves an error line.
    c.texts.erase(ID_CHANGE_COLOR_PIXELS);
    bar.OnChangeColorPixels(c);
    EXPECT_EQ(section.changeColorPixels.get(), 0);
    EXPECT_EQ(bar.errors.TakeErrorText(), QStringLiteral("OptionBar : error(36646)\n"));
}

TEST(OptionBar, PressureTogglesThePencilsOrThePensSetting)
{
    S section;
    OptionBarPrivate bar(section);
    RecordedControls c;
    BarButtons buttons = optionBarButtons();
    OptionBarView pen{.hasTool = true, .toolKind = 0x600000, .toolCommand = 32855, .isPenTool = true, .penInput = true};
    // This update has to come before OnPressure: it tells the bar which tool is active, and so
    // which of the two pressure settings the button changes. Both settings are on at the start.
    bar.UpdateVisibility(buttons, c, &pen, {});
    EXPECT_TRUE(buttons.IsVisible(13));
    bar.OnPressure(c);
    EXPECT_FALSE(section.penPressure.get());
    EXPECT_TRUE(section.pencilPressure.get());
    EXPECT_FALSE(c.checks[ID_PRESSURE]);

    OptionBarView pencil = pen;
    pencil.toolKind = 0x100000;
    pencil.toolCommand = 32853;
    bar.UpdateVisibility(buttons, c, &pencil, {});
    EXPECT_TRUE(bar.pencilMode());
    // The pen's setting was just turned off, yet the check comes back on, because the update shows
    // the pencil's own setting.
    EXPECT_TRUE(c.checks[ID_PRESSURE]);
    bar.OnPressure(c);
    EXPECT_FALSE(section.pencilPressure.get());
    EXPECT_FALSE(section.penPressure.get());

    // Mouse input: no pressure button.
    pencil.penInput = false;
    bar.UpdateVisibility(buttons, c, &pencil, {});
    EXPECT_FALSE(buttons.IsVisible(13));
}

TEST(OptionBar, FollowsTheTool)
{
    S section;
    OptionBarPrivate bar(section);
    RecordedControls c;
    BarButtons buttons = optionBarButtons();
    EXPECT_TRUE(bar.UpdateVisibility(buttons, c, nullptr, {}));
    // With a view, an unchanged second call returns false, as the loop below checks. Without one,
    // it returns true again.
    EXPECT_TRUE(bar.UpdateVisibility(buttons, c, nullptr, {})) << "no view: always re-laid out";
    for (int i = 9; i <= 61; ++i)
        EXPECT_FALSE(buttons.IsVisible(i)) << i;

    struct Case {
        int toolKind, toolCommand;
        std::vector<int> shown; // of 9 .. 24
    };
    const Case cases[] = {
        {0x400000, 32854, {10}},     {0x600000, 32855, {9}},  {0x10000, 32861, {9}},
        {0x100000, 32853, {11, 12}}, {0x20, 32857, {14, 15}}, {0x4000000, 32848, {19, 20, 21, 22, 23, 24}},
        {0x10, 32856, {}},
    };
    section.changeColorMode.set(1);
    for (const Case& k : cases) {
        // Pen input is left unset, so the pressure button at 13 stays hidden even for the pencil,
        // which shows 11 and 12 only.
        OptionBarView view{.hasTool = true, .toolKind = k.toolKind, .toolCommand = k.toolCommand};
        bar.UpdateVisibility(buttons, c, &view, {});
        std::vector<int> shown;
        for (int i = 9; i <= 24; ++i)
            if (buttons.IsVisible(i))
                shown.push_back(i);
        EXPECT_EQ(shown, k.shown) << std::hex << k.toolKind;
        // The picture follows the command: 32861 - 32848 = 13, so image 113.
        EXPECT_EQ(buttons.at(8)->image, 100 + (k.toolCommand - 32848));
        const BarButtons before = buttons;
        EXPECT_FALSE(bar.UpdateVisibility(buttons, c, &view, {})) << std::hex << k.toolKind;
        EXPECT_TRUE(buttons == before);
    }
    // The tool button falls back to the section's tool command, then the
    // bucket.
    OptionBarView noCommand{.hasTool = true, .toolKind = 0x2, .toolCommand = -1};
    section.toolCommand.set(32866);
    bar.UpdateVisibility(buttons, c, &noCommand, {});
    EXPECT_EQ(buttons.at(8)->image, 100 + 18);
    section.toolCommand.set(0);
    bar.UpdateVisibility(buttons, c, &noCommand, {});
    EXPECT_EQ(buttons.at(8)->image, 100 + 8);
}

TEST(OptionBar, GroupsByImageAndSwitches)
{
    S section;
    OptionBarPrivate bar(section);
    RecordedControls c;
    BarButtons buttons = optionBarButtons();
    // Takes one index per group as a sign for the whole group. It captures buttons by reference,
    // so after the assignment from b2 further down it reads the new list.
    const auto shown = [&](std::initializer_list<int> leads) {
        std::vector<int> out;
        for (int i : leads)
            if (buttons.IsVisible(i))
                out.push_back(i);
        return out;
    };
    // Paste mode on a line image: transparency and end, no material.
    OptionBarView line{.hasTool = true,
                       .toolKind = 0x10,
                       .toolCommand = 32856,
                       .imageKind = 0,
                       .pasteMode = true,
                       .canCopy = true,
                       .canPaste = true,
                       .maskMode = 0};
    bar.UpdateVisibility(buttons, c, nullptr, {});
    bar.UpdateVisibility(buttons, c, &line, {});
    EXPECT_EQ(shown({16, 17, 18}), (std::vector<int>{17, 18}));
    EXPECT_EQ(shown({7, 25, 34, 38, 46, 50}), (std::vector<int>{7, 25, 34, 38}));
    // A time sheet: no selection or protection, no paste-mode buttons.
    OptionBarView sheet = line;
    sheet.imageKind = 1;
    sheet.timeSheet = true;
    sheet.pasteMode = false;
    // A new bar, and a list with 5 to 61 hidden: whatever shows afterwards was turned on by this
    // one update, not left over from the paste-mode view.
    OptionBarPrivate fresh(section);
    BarButtons b2 = optionBarButtons();
    b2.SetRange(5, 61, false);
    fresh.UpdateVisibility(b2, c, &sheet, {});
    buttons = b2;
    EXPECT_EQ(shown({7, 25, 34, 38, 46, 50}), (std::vector<int>{7, 34, 38}));
    // Within the group led by 38, a time sheet keeps 42, 44 and 45 and loses the other four tested
    // here.
    EXPECT_EQ(shown({39, 40, 41, 42, 43, 44, 45}), (std::vector<int>{42, 44, 45}));
    EXPECT_EQ(shown({16, 17, 18}), std::vector<int>{});
    // Hide unusable: undo needs a history, protection needs it on; the
    // eraser hides all four.
    OptionBarGroups hide{.hideUnusable = true};
    OptionBarView paint{.hasTool = true, .toolKind = 0x10, .toolCommand = 32856, .imageKind = 1, .maskMode = 1};
    // With no undo history 7 stays hidden, and mask mode 1 shows 46 but not 50. The next update
    // changes both inputs, which adds 7 and 50.
    bar.UpdateVisibility(buttons, c, &paint, hide);
    EXPECT_EQ(shown({7, 25, 34, 38, 46, 50}), (std::vector<int>{46}));
    paint.hasUndoHistory = true;
    paint.maskMode = 0;
    bar.UpdateVisibility(buttons, c, &paint, hide);
    EXPECT_EQ(shown({7, 25, 34, 38, 46, 50}), (std::vector<int>{7, 46, 50}));
    paint.toolKind = 0x3000;
    bar.UpdateVisibility(buttons, c, &paint, hide);
    EXPECT_EQ(shown({7, 25, 34, 38, 46, 50}), std::vector<int>{});
}

} // namespace
} // namespace Kestrova
