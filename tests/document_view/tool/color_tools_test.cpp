// The colour replace and extract tools over the shared FindColorsRect, on a
// real paint image with its undo manager, at every processor level: one
// paint step is one undo step; a table or set that changes nothing makes
// none; flagged and transparent entries stand for the pixel 0; a selection
// limits the change; the width is read when the tool paints; a failure is
// one report under 6895 and no step.
#include "document_view/tool/paint_tool/color_tool/toolpaintextractcolors.h"
#include "document_view/tool/paint_tool/color_tool/toolpaintreplacecolors.h"

#include "failing_allocation.h"
#include "pixel_reference.h"
#include "tool_fixture.h"

#include <gtest/gtest.h>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {

constexpr std::uint32_t red = 0xFFE06070u;
constexpr std::uint32_t blue = 0xFF6090C0u;
constexpr std::uint32_t green = 0xFF40A040u;
// The tables and sets take this form, the images the opaque pixel values above. Each pair must
// describe the same colour, or the expectations no longer match the tables.
constexpr SIMD::Bgr24u redColour = SIMD::Bgr24u::fromRgb(0xE0, 0x60, 0x70);
constexpr SIMD::Bgr24u blueColour = SIMD::Bgr24u::fromRgb(0x60, 0x90, 0xC0);
constexpr SIMD::Bgr24u greenColour = SIMD::Bgr24u::fromRgb(0x40, 0xA0, 0x40);
constexpr SIMD::Bgr24u greyColour = SIMD::Bgr24u::fromRgb(0x80, 0x80, 0x80);

constexpr int w = 14, h = 9;

// Red left of column 5, green from column 9, transparent 0 between; one
// blue pixel at (10, 4).
std::vector<std::uint32_t> picture()
{
    std::vector<std::uint32_t> pixels(std::size_t(w * h));
    // Columns 0 to 4 are red, 5 to 8 transparent and 9 to 13 green. The selections in the tests
    // are cut along these borders, so a moved border changes what they cover.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[std::size_t(y * w + x)] = x < 5 ? red : x >= 9 ? green : 0u;
    // The single blue pixel replaces a green one. It shows that a table which does not name blue
    // leaves it alone.
    pixels[std::size_t(4 * w + 10)] = blue;
    return pixels;
}

// The paint view's one-shot run.
void runOnce(PaintObject& tool)
{
    // A failed ASSERT here returns from this helper only, not from the test that called it, whose
    // later checks still run. The three calls must keep this order: the operation is begun,
    // applied and then finished.
    ASSERT_TRUE(tool.BeginPaintOnce());
    tool.ApplyPaint();
    tool.FinishPaint();
}

} // namespace

// The expected image is computed pixel by pixel from the picture before the run, so a pixel the
// table does not name must keep its value. Each case changes something, which is why one step is
// expected throughout.
TEST(ColorTools, AReplacementIsOneUndoStepOfExactlyTheTablesPixels)
{
    const SIMD::Bgr24u none = SIMD::Bgr24u::none();
    struct Case {
        const char* what;
        PaintReplaceColors::ReplaceTable table;
        SIMD::Bgr24u transparent;
        bool selectLeftColumns;
        std::uint32_t (*expected)(std::uint32_t p, int x);
    };
    // The swap of red and green tells a single lookup from entries applied in turn: in turn, red
    // would become green and then red again. In the flagged and the transparent cases the
    // destination is written as pixel 0, not as an opaque colour.
    const Case cases[] = {
        {"red to blue",
         {{redColour, blueColour}},
         none,
         false,
         [](std::uint32_t p, int) { return p == red ? blue : p; }},
        {"two entries at once, each pixel looked up once",
         {{redColour, greenColour}, {greenColour, redColour}},
         none,
         false,
         [](std::uint32_t p, int) { return p == red     ? green
                                           : p == green ? red
                                                        : p; }},
        {"the transparent entry as source",
         {{none, blueColour}},
         none,
         false,
         [](std::uint32_t p, int) { return p == 0u ? blue : p; }},
        {"the transparent entry as destination",
         {{greenColour, SIMD::Bgr24u(0x01000000u)}},
         none,
         false,
         [](std::uint32_t p, int) { return p == green ? 0u : p; }},
        {"the transparent colour stands for 0",
         {{redColour, greyColour}},
         greyColour,
         false,
         [](std::uint32_t p, int) { return p == red ? 0u : p; }},
        {"inside the selection only",
         {{redColour, blueColour}, {greenColour, blueColour}},
         none,
         true,
         [](std::uint32_t p, int x) { return x <= 2 && p == red ? blue : p; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolSettingsGuard guard;
        ErrorWatch errors;
        const std::vector<std::uint32_t> before = picture();
        PaintToolFixture f(1, w, h, before);
        // Loading a paint image sets the transparent colour: the case's comes after.
        transparentColor = c.transparent;
        // Columns 0 to 2 are selected. Red in columns 3 and 4 must stay, as must all green,
        // although the table names both colours.
        if (c.selectLeftColumns)
            f.image().SelectRect(SIMD::Rect(0, 0, 2, h - 1), RegionReplace);
        CRgn region;
        PaintReplaceColors tool(f.view.get(), &f.data, &region, c.table);
        ASSERT_TRUE(f.attach(tool));
        EXPECT_EQ(tool.GetToolKind(), 0x200u);
        EXPECT_EQ(ToolObject::CommandIdOf(tool.GetToolKind()), -1);
        runOnce(tool);
        std::vector<std::uint32_t> expected = before;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                expected[std::size_t(y * w + x)] = c.expected(before[std::size_t(y * w + x)], x);
        EXPECT_EQ(pixelsOf(f.image()), expected);
        EXPECT_EQ(f.steps(), 1);
        EXPECT_TRUE(errors.takeIds().empty());
        ASSERT_TRUE(f.set().Undo());
        EXPECT_EQ(pixelsOf(f.image()), before);
    }
}

// Three different reasons for an unchanged image: no entries, no pixel of the source colour, and
// no such pixel within the selection. Each must end without a step and without an error report.
TEST(ColorTools, NothingToChangeMakesNoStep)
{
    struct Case {
        const char* what;
        PaintReplaceColors::ReplaceTable table;
        bool selectMiddle;
    };
    const Case cases[] = {
        {"an empty table", {}, false},
        {"a colour not in the image", {{blueColour, redColour}}, false},
        {"colours outside the selection", {{redColour, blueColour}, {greenColour, blueColour}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolSettingsGuard guard;
        ErrorWatch errors;
        std::vector<std::uint32_t> before = picture();
        // Turns the one blue pixel green, so that blue is really absent when the second case looks
        // for it.
        before[std::size_t(4 * w + 10)] = green;
        PaintToolFixture f(1, w, h, before);
        // Columns 5 to 8 hold only transparent pixels, so red and green exist in the image but not
        // in the selection.
        if (c.selectMiddle)
            f.image().SelectRect(SIMD::Rect(5, 0, 8, h - 1), RegionReplace);
        CRgn region;
        PaintReplaceColors tool(f.view.get(), &f.data, &region, c.table);
        ASSERT_TRUE(f.attach(tool));
        runOnce(tool);
        EXPECT_EQ(pixelsOf(f.image()), before);
        EXPECT_EQ(f.steps(), 0);
        EXPECT_FALSE(tool.painting) << "the operation was aborted";
        EXPECT_TRUE(errors.takeIds().empty());
    }
}

// The tool is compared with a direct call of the routine on a second, identical image. This checks
// that the tool passes on its set, width and selection, not that the routine itself finds the
// right pixels.
TEST(ColorTools, TheExtractionIsTheSharedRoutineWithTheWidthReadAtPaintTime)
{
    for (const bool selection : {false, true}) {
        SCOPED_TRACE(selection ? "with a selection" : "whole image");
        ToolSettingsGuard guard;
        const std::vector<std::uint32_t> before = picture();
        PaintToolFixture f(1, w, h, before);
        PaintToolFixture reference(1, w, h, before);
        if (selection) {
            f.image().SelectRect(SIMD::Rect(0, 0, 10, 5), RegionReplace);
            // The reference needs the same selection, since the routine respects it and the two
            // results would differ otherwise.
            reference.image().SelectRect(SIMD::Rect(0, 0, 10, 5), RegionReplace);
        }
        const PaintExtractColors::ColorSet colours{redColour};
        // The tool reads this variable later, so it has to outlive the tool; a temporary would not
        // do.
        std::int32_t width = 0;
        CRgn region;
        PaintExtractColors tool(f.view.get(), &f.data, &region, colours, width);
        ASSERT_TRUE(f.attach(tool));
        EXPECT_EQ(tool.GetToolKind(), 0x400u);
        EXPECT_EQ(ToolObject::CommandIdOf(tool.GetToolKind()), -1);
        // Changed after construction on purpose. A tool that had copied the 0 would give a
        // different picture from the reference, which is run with 2.
        width = 2;
        runOnce(tool);
        const SIMD::Rect changed = PaintExtractColors::FindColorsRect(reference.image(), colours, 2);
        // A valid rectangle proves that the routine changed something; without it two untouched
        // images would compare equal and the test would pass for nothing.
        ASSERT_TRUE(changed.isValid());
        EXPECT_EQ(pixelsOf(f.image()), pixelsOf(reference.image()));
        EXPECT_NE(pixelsOf(f.image()), before);
        EXPECT_EQ(f.steps(), 1);
        ASSERT_TRUE(f.set().Undo());
        EXPECT_EQ(pixelsOf(f.image()), before);
    }
}

// First the tool as a whole, then the two routines alone. In both, a failed allocation must leave
// the pixels as they were.
TEST(ColorTools, AFailureIsOneReportAndNoStep)
{
    ToolSettingsGuard guard;
    ErrorWatch errors;
    const std::vector<std::uint32_t> before = picture();
    PaintToolFixture f(1, w, h, before);
    const PaintReplaceColors::ReplaceTable table{{redColour, blueColour}};
    CRgn region;
    PaintReplaceColors tool(f.view.get(), &f.data, &region, table);
    ASSERT_TRUE(f.attach(tool));
    ASSERT_TRUE(tool.BeginPaintOnce());
    // Armed only after the operation has begun, so that the failure falls into the painting
    // itself. FinishPaint is still called and must add neither a second report nor a step.
    failNextAllocation();
    tool.ApplyPaint();
    tool.FinishPaint();
    EXPECT_EQ(errors.takeIds(), std::vector<unsigned>{idOpPaintTool});
    EXPECT_EQ(pixelsOf(f.image()), before);
    EXPECT_EQ(f.steps(), 0);

    // The routines alone answer the empty rectangle.
    failNextAllocation();
    EXPECT_FALSE(PaintReplaceColors::FindColorsRect(f.image(), table).isValid());
    const PaintExtractColors::ColorSet colours{redColour};
    // Armed again because one call covers one failure. The two routines thus give two reports; the
    // tool's earlier report was already taken out of the list.
    failNextAllocation();
    EXPECT_FALSE(PaintExtractColors::FindColorsRect(f.image(), colours, 1).isValid());
    EXPECT_EQ(errors.takeIds(), (std::vector<unsigned>{idOpPaintTool, idOpPaintTool}));
    EXPECT_EQ(pixelsOf(f.image()), before);
}

// The protection must follow the new pixel value without any further call: (1, 1) starts as
// unprotected red, is replaced by black and has to count as masked right after the run.
TEST(ColorTools, APixelReplacedByAProtectedColourIsProtectedAtOnce)
{
    ToolSettingsGuard guard;
    ErrorWatch errors;
    PaintToolFixture f(1, w, h, picture());
    f.image().SetMaskMode(MaskModeOn);
    // The precondition: if the pixel were masked from the start, the last check would prove
    // nothing.
    ASSERT_FALSE(f.image().IsMaskedOut(SIMD::Point(1, 1)));
    // Black is one of the protected trace colours.
    const PaintReplaceColors::ReplaceTable table{{redColour, SIMD::Bgr24u::fromRgb(0, 0, 0)}};
    CRgn region;
    PaintReplaceColors tool(f.view.get(), &f.data, &region, table);
    ASSERT_TRUE(f.attach(tool));
    runOnce(tool);
    EXPECT_EQ(f.steps(), 1);
    EXPECT_EQ(pixelOf(f.image(), 1, 1), 0xFF000000u);
    EXPECT_TRUE(f.image().IsMaskedOut(SIMD::Point(1, 1)));
    EXPECT_TRUE(errors.takeIds().empty());
}
