// The colour region tool of the line transfer on a real paint image: the
// selected pixels take the line colour, old line-colour pixels outside
// them the erase colour, both one undo step; white paints the selection
// with the paint colour; a selection switched off still bounds the fills.
#include "document_view/tool/paint_tool/color_tool/toolpaintcolorrgn.h"

#include "d2d/d2dresource/d2dpath.h"

#include "pixel_reference.h"
#include "tool_fixture.h"

#include <gtest/gtest.h>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {

constexpr std::uint32_t blue = 0xFF0000FFu;
constexpr std::uint32_t green = 0xFF00FF00u;
constexpr std::uint32_t yellow = 0xFFFFFF00u;
constexpr SIMD::Bgr24u blueColour = SIMD::Bgr24u::fromRgb(0, 0, 255);
constexpr SIMD::Bgr24u greenColour = SIMD::Bgr24u::fromRgb(0, 255, 0);
constexpr SIMD::Bgr24u yellowColour = SIMD::Bgr24u::fromRgb(255, 255, 0);
constexpr SIMD::Bgr24u white = SIMD::Bgr24u(0x00FFFFFFu);

constexpr int w = 20, h = 12;

// Old blue lines in column 3 and row 9; the new lines are the selection:
// column 10 (rows 0..11) and the old column's pixels (3, 0..4).
std::vector<std::uint32_t> oldPicture()
{
    std::vector<std::uint32_t> pixels(std::size_t(w * h), 0u);
    for (int y = 0; y < h; ++y)
        pixels[std::size_t(y * w + 3)] = blue;
    for (int x = 0; x < w; ++x)
        pixels[std::size_t(9 * w + x)] = blue;
    return pixels;
}

bool onNewLine(int x, int y) { return x == 10 || (x == 3 && y <= 4); }

void selectNewLines(ViewBitmap& image)
{
    image.SelectRect(SIMD::Rect(10, 0, 10, h - 1), RegionReplace);
    image.SelectRect(SIMD::Rect(3, 0, 3, 4), RegionUnion);
}

} // namespace

TEST(ColorRgnTool, TheLineTransferInOneStepWithEveryColourCase)
{
    struct Case {
        const char* what;
        SIMD::Bgr24u line, erase;
        bool selectionOff;
        // The expected pixel at (x, y) of the old picture p.
        std::uint32_t (*expected)(int x, int y, std::uint32_t p);
        bool selectionKept;
    };
    const Case cases[] = {
        {"line blue, erase green", blueColour, greenColour, false,
         [](int x, int y, std::uint32_t p) { return onNewLine(x, y) ? blue
                                                    : p == blue     ? green
                                                                    : p; }, false},
        {"erase equal to line", blueColour, blueColour, false,
         [](int x, int y, std::uint32_t p) { return onNewLine(x, y) ? blue : p; }, false},
        {"selection switched off", blueColour, greenColour, true,
         [](int x, int y, std::uint32_t p) { return onNewLine(x, y) ? blue
                                                    : p == blue     ? green
                                                                    : p; }, false},
        {"white erase paints the paint colour", blueColour, white, false,
         [](int x, int y, std::uint32_t p) { return onNewLine(x, y) ? yellow : p; }, true},
        {"white line paints the paint colour", white, greenColour, true,
         [](int x, int y, std::uint32_t p) { return onNewLine(x, y) ? yellow : p; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolSettingsGuard guard;
        Property::theProp.toolOptions.paint.set(yellowColour);
        const std::vector<std::uint32_t> pixels = oldPicture();
        PaintToolFixture f(1, w, h, pixels);
        // The line transfer forces the mask mode to 1 around the run.
        f.image().SetMaskMode(MaskModeOff);
        selectNewLines(f.image());
        if (c.selectionOff)
            f.image().SetSelectionActive(1);
        CRgn region;
        PaintColorRgn tool(f.view.get(), &f.data, &region, c.line, c.erase);
        ASSERT_TRUE(f.attach(tool));
        EXPECT_EQ(tool.GetToolKind(), 0x100u);
        EXPECT_EQ(ToolObject::CommandIdOf(tool.GetToolKind()), -1);
        tool.PaintOnce();
        std::vector<std::uint32_t> expected = pixels;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                expected[std::size_t(y * w + x)] = c.expected(x, y, pixels[std::size_t(y * w + x)]);
        EXPECT_EQ(pixelsOf(f.image()), expected);
        EXPECT_EQ(f.steps(), 1);
        EXPECT_EQ(HasValidSelection(f.image()), c.selectionKept);
        ASSERT_TRUE(f.set().Undo());
        EXPECT_EQ(pixelsOf(f.image()), pixels);
        ASSERT_TRUE(f.set().Redo());
        EXPECT_EQ(pixelsOf(f.image()), expected);
    }
}

TEST(ColorRgnTool, NoStaleLinePixelAndNoSelection)
{
    ToolSettingsGuard guard;
    // Every old line pixel lies under the new lines: the erase fill finds
    // nothing, the line fill alone is the step.
    std::vector<std::uint32_t> pixels(std::size_t(w * h), 0u);
    for (int y = 0; y < h; ++y)
        pixels[std::size_t(y * w + 10)] = blue;
    {
        PaintToolFixture f(1, w, h, pixels);
        f.image().SetMaskMode(MaskModeOff);
        selectNewLines(f.image());
        CRgn region;
        PaintColorRgn tool(f.view.get(), &f.data, &region, blueColour, greenColour);
        ASSERT_TRUE(f.attach(tool));
        tool.PaintOnce();
        std::vector<std::uint32_t> expected = pixels;
        for (int y = 0; y <= 4; ++y)
            expected[std::size_t(y * w + 3)] = blue;
        EXPECT_EQ(pixelsOf(f.image()), expected);
        EXPECT_EQ(f.steps(), 1);
    }
    // Without a selection and without a stale pixel nothing is painted.
    {
        PaintToolFixture f(1, w, h, std::vector<std::uint32_t>(std::size_t(w * h), 0u));
        f.image().SetMaskMode(MaskModeOff);
        CRgn region;
        PaintColorRgn tool(f.view.get(), &f.data, &region, blueColour, greenColour);
        ASSERT_TRUE(f.attach(tool));
        tool.PaintOnce();
        EXPECT_EQ(f.steps(), 0);
        EXPECT_TRUE(tool.IsIdle());
    }
}
