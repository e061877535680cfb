// The bucket, the bucket test and the colour change through a recording
// view over a real paint image and its undo manager, at every processor
// level: the click rule, the refusals (a beep, no undo step), the fills
// against the plain 4-connected reference, the pen's eraser end, the paste
// mode, and each click as one undo step that undo and redo restore.
#include "document_view/tool/paint_tool/bucket_tool/toolpaintbucket.h"
#include "document_view/tool/paint_tool/bucket_tool/toolpaintbuckettest.h"
#include "document_view/tool/paint_tool/bucket_tool/toolpaintcolorchange.h"

#include "common/os/system.h"
#include "pixel_reference.h"
#include "tool_fixture.h"

#include <gtest/gtest.h>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {

// Paint colours apart from the trace colours (which a paint image protects),
// and black, a protected trace colour.
constexpr std::uint32_t red = 0xFFE06070u;
constexpr std::uint32_t blue = 0xFF6090C0u;
constexpr std::uint32_t green = 0xFF40A040u;
constexpr std::uint32_t black = 0xFF000000u;
// The bucket test fills with this value. One test also places it in the picture beforehand, to
// show that grey which was already there is not taken for the tool's own fill.
constexpr std::uint32_t grey = 0xFF808080u;
// The two spellings of one colour must stay equal: the tool option takes the Bgr24u form, while
// the pixels read back carry opaque alpha, so E0 60 70 is expected as 0xFFE06070. Changing one
// without the other fails the fills.
constexpr SIMD::Bgr24u redColour = SIMD::Bgr24u::fromRgb(0xE0, 0x60, 0x70);
constexpr SIMD::Bgr24u greenColour = SIMD::Bgr24u::fromRgb(0x40, 0xA0, 0x40);

// w x h of 0 (unpainted: white loads as transparent) with the pixels of
// marks set.
std::vector<std::uint32_t> picture(int w, int h, std::initializer_list<std::tuple<int, int, std::uint32_t>> marks)
{
    // Rows lie one after the other without padding, so (x, y) is element y * w + x; in an 8 wide
    // picture (2, 1) is element 10.
    std::vector<std::uint32_t> pixels(std::size_t(w * h), 0u);
    // Marks are written in list order, so a later mark on the same pixel wins. Coordinates are not
    // checked and must lie inside w x h.
    for (const auto& [x, y, v] : marks)
        pixels[std::size_t(y * w + x)] = v;
    return pixels;
}

// Writes an option shared by all tools, so a test creates its ToolSettingsGuard first and calls
// this afterwards.
void setPaint(SIMD::Bgr24u colour) { Property::theProp.toolOptions.paint.set(colour); }

} // namespace

// The release is compared with the press in window units, on each axis by itself: a move of (9.9,
// -9.9) is about 14 long and still fills, while (10, 0) does not. The limit grows with the DPI
// scale, 10 at 1.0 and 15 at 1.5, and the limit itself already counts as a drag.
TEST(BucketTool, AClickWithinTheThresholdFillsOnceAndUndoAndRedoRestoreIt)
{
    struct Case {
        float scale;
        SIMD::PointF windowMove;
        bool fills;
    };
    const Case cases[] = {
        {1.0f, {9.0f, 9.0f}, true},    {1.0f, {9.9f, -9.9f}, true},  {1.0f, {10.0f, 0.0f}, false},
        {1.0f, {0.0f, -10.0f}, false}, {1.5f, {14.9f, 14.9f}, true}, {1.5f, {15.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.scale << " (" << c.windowMove.x() << ", " << c.windowMove.y() << ")");
        ToolSettingsGuard guard;
        OS::setDpiMul(c.scale, c.scale);
        setPaint(redColour);
        // A black outline splits the image: the fill stays on the seed's side.
        std::vector<std::uint32_t> pixels(40 * 30, 0u);
        // The line runs through all 30 rows at column 20. A gap of one pixel would let the fill
        // reach the right side.
        for (int y = 0; y < 30; ++y)
            pixels[std::size_t(y * 40 + 20)] = black;
        PaintToolFixture f(1, 40, 30, pixels);
        CRgn region;
        PaintBucket tool(f.view.get(), &f.data, &region);
        ASSERT_TRUE(f.attach(tool));
        EXPECT_EQ(tool.GetToolKind(), 0x10u);
        EXPECT_EQ(ToolObject::CommandIdOf(tool.GetToolKind()), 32856);
        // The reference is read back from the image and not taken from the input vector, so it
        // holds what loading made of the pixels.
        const std::vector<std::uint32_t> before = pixelsOf(f.image());
        f.press(tool, {5.5f, 5.5f});
        // The press point is given in image coordinates and the move in window units, which lets
        // the case state the threshold directly.
        f.releaseMovedBy(tool, {5.5f, 5.5f}, c.windowMove);
        // A drag must be told apart from a refusal: both leave the image and the undo stack alone,
        // but only a refusal beeps.
        if (!c.fills) {
            EXPECT_EQ(pixelsOf(f.image()), before);
            EXPECT_EQ(f.steps(), 0);
            EXPECT_EQ(f.beeps(), 0) << "a drag is no refused click";
            continue;
        }
        std::vector<std::uint32_t> expected = before;
        // The seed (5.5, 5.5) lies in column 5, so columns 0 to 19 of every row turn red, 600
        // pixels, and the line and all to its right keep their values.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 20; ++x)
                expected[std::size_t(y * 40 + x)] = red;
        EXPECT_EQ(pixelsOf(f.image()), expected);
        EXPECT_EQ(f.steps(), 1);
        EXPECT_TRUE(tool.IsIdle());
        // Undo and redo are compared as whole images, so a pixel changed outside the recorded step
        // would show as well.
        ASSERT_TRUE(f.set().Undo());
        EXPECT_EQ(pixelsOf(f.image()), before);
        ASSERT_TRUE(f.set().Redo());
        EXPECT_EQ(pixelsOf(f.image()), expected);
    }
}

// The expected image comes from a simple flood over the same pixels with the same barriers, so a
// difference points to the tool's fill and not to a picture drawn by hand. Each seed lies in an
// area that can be filled, hence one step and no beep in every case.
TEST(BucketTool, FillsTheFourConnectedAreaUnderTheMaskLikeThePlainReference)
{
    ToolSettingsGuard guard;
    setPaint(redColour);
    // Two blue areas that touch only at a corner; black trace lines (a
    // protected colour of a paint image) with one black pixel inside the
    // white area; a selection that leaves the bottom rows out.
    const int w = 33, h = 21;
    std::vector<std::uint32_t> pixels(std::size_t(w * h), 0u);
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x)
            pixels[std::size_t(y * w + x)] = blue;
    // This block starts at (6, 6), diagonal to the first block's last pixel (5, 5). A fill that
    // also went over corners would join the two.
    for (int y = 6; y < 9; ++y)
        for (int x = 6; x < 9; ++x)
            pixels[std::size_t(y * w + x)] = blue;
    // Column 17 is closed from top to bottom, so the seeds at x = 12 and x = 25 must fill separate
    // sides.
    for (int y = 0; y < h; ++y)
        pixels[std::size_t(y * w + 17)] = black;
    pixels[std::size_t(10 * w + 12)] = black;
    struct Case {
        SIMD::PointF seed;
        bool selection;
    };
    for (const Case& c : {Case{{3.2f, 3.9f}, false}, Case{{7.0f, 7.0f}, false}, Case{{12.0f, 3.0f}, false},
                          Case{{12.0f, 3.0f}, true}, Case{{-0.4f, 15.0f}, true}, Case{{25.0f, 1.0f}, true}}) {
        SCOPED_TRACE(::testing::Message() << c.seed.x() << "," << c.seed.y() << (c.selection ? " selected" : ""));
        PaintToolFixture f(1, w, h, pixels);
        // Both corners belong to the rectangle: it covers columns 0 to 32 and rows 0 to 17, and
        // leaves out rows 18 to 20.
        const SIMD::Rect selected(0, 0, w - 1, h - 4);
        if (c.selection)
            f.image().SelectRect(selected, RegionReplace);
        CRgn region;
        PaintBucket tool(f.view.get(), &f.data, &region);
        ASSERT_TRUE(f.attach(tool));
        f.click(tool, c.seed, c.seed);
        // Protected black and unselected pixels are barriers to the flood, not just pixels skipped
        // when writing. An area reachable only through them therefore stays unfilled.
        const auto allowed = [&](int x, int y) {
            const std::uint32_t p = pixels[std::size_t(y * w + x)];
            return p != black && (!c.selection || selected.contains(SIMD::Point(x, y)));
        };
        // -0.4 is truncated toward zero: column 0.
        const std::vector<bool> area = floodReference(pixels, w, h, int(c.seed.x()), int(c.seed.y()), allowed);
        std::vector<std::uint32_t> expected = pixels;
        for (std::size_t i = 0; i < area.size(); ++i)
            if (area[i])
                expected[i] = red;
        EXPECT_EQ(pixelsOf(f.image()), expected);
        EXPECT_EQ(f.steps(), 1);
        EXPECT_EQ(f.beeps(), 0);
    }
}

// Every row ends with the same image, no undo step and an idle tool; only the number of beeps
// differs. The last row repeats the first with the view's flag off, which silences the refusal but
// does not lift it.
TEST(BucketTool, RefusedClicksBeepAndLeaveNoStep)
{
    struct Case {
        const char* what;
        SIMD::PointF seed;
        SIMD::Bgr24u paint;
        bool inverted;
        bool beepFlag;
        int beeps;
    };
    // The picture: red at (1, 1), black (protected) at (2, 1), the rest 0.
    const Case cases[] = {
        {"the paint colour itself", {1.0f, 1.0f}, redColour, false, true, 1},
        {"a protected trace line", {2.0f, 1.0f}, redColour, false, true, 1},
        {"outside the image", {8.0f, 1.0f}, redColour, false, true, 1},
        {"above the image", {3.0f, -1.0f}, redColour, false, true, 1},
        {"the eraser end on a transparent pixel while white is transparent", {4.0f, 4.0f}, redColour, true, true, 1},
        {"the same without the view's beep flag", {1.0f, 1.0f}, redColour, false, false, 0},
    };
    // Outside is judged after truncation. The image is 8 wide, so x = 8 is the first column past
    // it, and y = -1 stays -1, whereas -0.4 would become row 0 and count as inside.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolSettingsGuard guard;
        setPaint(c.paint);
        PaintToolFixture f(1, 8, 6, picture(8, 6, {{1, 1, red}, {2, 1, black}}));
        f.view->beepEnabled = c.beepFlag ? 1 : 0;
        CRgn region;
        PaintBucket tool(f.view.get(), &f.data, &region);
        ASSERT_TRUE(f.attach(tool));
        const std::vector<std::uint32_t> before = pixelsOf(f.image());
        // Set after the tool is attached and before the press, so that the click runs as the
        // eraser end. With red as the paint colour, only this flag makes the transparent pixel a
        // refusal.
        tool.penInverted = c.inverted;
        f.click(tool, c.seed, c.seed);
        EXPECT_EQ(pixelsOf(f.image()), before);
        EXPECT_EQ(f.steps(), 0);
        EXPECT_EQ(f.beeps(), c.beeps);
        EXPECT_TRUE(tool.IsIdle());
    }
}

// Two ways lead to the same fill value: the pen's eraser end, whatever the paint colour, and a
// paint colour of none. All 24 blue pixels form one area, so the whole image must become 0.
TEST(BucketTool, TheEraserEndAndAColourlessPaintFillWithZero)
{
    for (const bool inverted : {true, false}) {
        ToolSettingsGuard guard;
        // In the eraser round the paint is red, so a tool that missed the flag would leave red
        // pixels and not zeros.
        setPaint(inverted ? redColour : SIMD::Bgr24u::none());
        PaintToolFixture f(1, 6, 4, std::vector<std::uint32_t>(24, blue));
        CRgn region;
        PaintBucket tool(f.view.get(), &f.data, &region);
        ASSERT_TRUE(f.attach(tool));
        tool.penInverted = inverted;
        f.click(tool, {2.0f, 2.0f}, {2.0f, 2.0f});
        EXPECT_EQ(pixelsOf(f.image()), std::vector<std::uint32_t>(24, 0u));
        EXPECT_EQ(f.steps(), 1);
        // Only the first round proves the reset, because the second starts with the flag already
        // false.
        EXPECT_FALSE(tool.penInverted) << "the commit ends the eraser's operation";
    }
}

// The counterpart of the refused eraser click: there white is the transparent colour and the click
// beeps. Here the click passes the colour test, but writing 0 over 0 changes no pixel, so no undo
// step may remain.
TEST(BucketTool, WithoutATransparentColourTheEraserOnZeroChangesNothingAndLeavesNoStep)
{
    ToolSettingsGuard guard;
    setPaint(redColour);
    PaintToolFixture f(1, 6, 4, std::vector<std::uint32_t>(24, 0u));
    // Must come after the fixture, since loading a paint image sets the transparent colour and
    // would overwrite this value.
    transparentColor = SIMD::Bgr24u::none();
    CRgn region;
    PaintBucket tool(f.view.get(), &f.data, &region);
    ASSERT_TRUE(f.attach(tool));
    tool.penInverted = true;
    f.click(tool, {2.0f, 2.0f}, {2.0f, 2.0f});
    EXPECT_EQ(f.beeps(), 0) << "0 reads as black, which is not the fill colour";
    EXPECT_EQ(f.steps(), 0);
    EXPECT_TRUE(tool.IsIdle());
}

// In paste mode the clicked value and its area are read from the pasted layer and copied into the
// image; the paint colour plays no part, so red must not appear. A transparent pasted pixel is
// refused with a beep, while the eraser end does nothing and stays silent.
TEST(BucketTool, InPasteModeAClickCopiesThePastedAreaOfItsValue)
{
    struct Case {
        const char* what;
        SIMD::PointF seed;
        bool inverted;
        bool copies;
        int beeps;
        bool selection = false;
    };
    // The selection leaves out column 2 of the pasted area, which then
    // keeps its blue.
    const SIMD::Rect selected(0, 0, 1, 5);
    const Case cases[] = {
        {"a coloured pasted pixel", {1.0f, 1.0f}, false, true, 0},
        {"a transparent pasted pixel", {6.0f, 4.0f}, false, false, 1},
        {"the eraser end", {1.0f, 1.0f}, true, false, 0},
        {"a coloured pasted pixel under a selection", {1.0f, 1.0f}, false, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolSettingsGuard guard;
        setPaint(redColour);
        PaintToolFixture f(1, 8, 6, std::vector<std::uint32_t>(48, blue));
        // The pasted layer: a green area (0..2, 0..2) with a green pixel
        // apart at (5, 0); 0 elsewhere.
        f.set().workImage.CopyFrom(f.image(), true);
        // Overwrites the copy just made, so the layer and the image differ at every pixel: green
        // or 0 against blue.
        setPixels(f.set().workImage, picture(8, 6,
                                             {{0, 0, green},
                                              {1, 0, green},
                                              {2, 0, green},
                                              {0, 1, green},
                                              {1, 1, green},
                                              {2, 1, green},
                                              {5, 0, green}}));
        // The selection is made on the target image and after the layer was copied from it, so it
        // is the target's selection that limits the paste.
        if (c.selection)
            f.image().SelectRect(selected, RegionReplace);
        f.set().pasteMode = true;
        CRgn region;
        PaintBucket tool(f.view.get(), &f.data, &region);
        ASSERT_TRUE(f.attach(tool));
        tool.penInverted = c.inverted;
        f.click(tool, c.seed, c.seed);
        std::vector<std::uint32_t> expected(48, blue);
        // The six green pixels of rows 0 and 1 are connected and are copied; (5, 0) has the same
        // value but is not connected and stays blue. Under the selection of columns 0 and 1 only
        // four of the six arrive.
        if (c.copies)
            for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}})
                if (!c.selection || selected.contains(SIMD::Point(x, y)))
                    expected[std::size_t(y * 8 + x)] = green;
        EXPECT_EQ(pixelsOf(f.image()), expected);
        EXPECT_EQ(f.steps(), c.copies ? 1 : 0);
        EXPECT_EQ(f.beeps(), c.beeps);
        f.set().pasteMode = false;
    }
}

// One tool takes four clicks in a row, and each expectation depends on the state the click before
// left behind. The order is therefore part of the test: fill left, fill right, refuse, then click
// outside.
TEST(BucketTestTool, EachClickPutsTheLastAreaBackAndGreyThatWasThereStays)
{
    ToolSettingsGuard guard;
    // Two white areas split by a black column, and a grey pixel walled in
    // by black inside the left area's bounding rectangle.
    const int w = 12, h = 6;
    std::vector<std::uint32_t> pixels(std::size_t(w * h), 0xFFFFFFFFu);
    for (int y = 0; y < h; ++y)
        pixels[std::size_t(y * w + 6)] = black;
    // These four black pixels close off (3, 2) on all four sides. It is the grey pixel that a
    // restore by colour over the whole rectangle would wrongly turn white.
    pixels[std::size_t(2 * w + 2)] = black;
    pixels[std::size_t(2 * w + 4)] = black;
    pixels[std::size_t(1 * w + 3)] = black;
    pixels[std::size_t(3 * w + 3)] = black;
    pixels[std::size_t(2 * w + 3)] = grey; // walled in
    PaintToolFixture f(3, w, h, pixels);
    CRgn region;
    PaintBucketTest tool(f.view.get(), &f.data, &region);
    ASSERT_TRUE(f.attach(tool));
    EXPECT_EQ(tool.GetToolKind(), 0x30u);
    EXPECT_EQ(ToolObject::CommandIdOf(tool.GetToolKind()), -1);
    EXPECT_FALSE(tool.UsesPaintColor());

    // Starts from the original picture each time, so a comparison with one grey area also demands
    // that every earlier area has its old colour back.
    const auto greyWhere = [&](const std::function<bool(int, int)>& grey_) {
        std::vector<std::uint32_t> e = pixels;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (grey_(x, y))
                    e[std::size_t(y * w + x)] = grey;
        return e;
    };
    // The white test leaves out the four wall pixels and the grey one: 31 of the 36 pixels left of
    // the line.
    const auto leftArea = [&](int x, int y) { return x < 6 && pixels[std::size_t(y * w + x)] == 0xFFFFFFFFu; };
    const auto rightArea = [&](int x, int) { return x > 6; };

    f.click(tool, {0.5f, 0.5f}, {0.5f, 0.5f});
    EXPECT_EQ(pixelsOf(f.image()), greyWhere(leftArea));
    // The tool keeps the area's old value and its bounding rectangle, both ends included (columns
    // 0 to 5, rows 0 to 5). They are what the next click needs to put the area back.
    EXPECT_EQ(tool.savedColor(), 0xFFFFFFFFu);
    EXPECT_EQ(tool.previousTestRect(), SIMD::Rect(0, 0, 5, 5));

    f.click(tool, {9.0f, 2.0f}, {9.0f, 2.0f});
    // The walled-in grey pixel lies in the first area's rectangle: it stays.
    EXPECT_EQ(pixelsOf(f.image()), greyWhere(rightArea));

    // Into the grey area itself: refused.
    f.click(tool, {10.0f, 2.0f}, {10.0f, 2.0f});
    // A refused click must not put the area back: the right side is still grey afterwards, and one
    // beep is counted.
    EXPECT_EQ(f.beeps(), 1);
    EXPECT_EQ(pixelsOf(f.image()), greyWhere(rightArea));

    // Outside: the test passes (0), the area goes back, nothing is filled.
    const int stepsBefore = f.steps();
    // Unlike the bucket, a click outside is no refusal here. The beep count stays at 1, the saved
    // rectangle becomes invalid and no undo step is added.
    f.click(tool, {-3.0f, 2.0f}, {-3.0f, 2.0f});
    EXPECT_EQ(pixelsOf(f.image()), pixels);
    EXPECT_FALSE(tool.previousTestRect().isValid());
    EXPECT_EQ(f.steps(), stepsBefore);
    EXPECT_EQ(f.beeps(), 1);
}

// The limits are checked against literals first, because the loop below computes its expectation
// with the same function and could not notice a wrong limit. After that the tool is compared with
// the plain reference for each mode.
TEST(ColorChangeTool, ModesAndCountsAgainstThePlainReference)
{
    EXPECT_EQ(ChangeColorCountsOf(0, 5).maxCount, 0u);
    // 7 stands for a mode outside the listed ones and gets the same upper limit as mode 0.
    EXPECT_EQ(ChangeColorCountsOf(7, 5).maxCount, 0u);
    EXPECT_EQ(ChangeColorCountsOf(1, 5).minCount, 4u);
    EXPECT_EQ(ChangeColorCountsOf(1, 5).maxCount, ~std::uint64_t(0));
    EXPECT_EQ(ChangeColorCountsOf(1, 0).minCount, ~std::uint64_t(0)) << "N - 1 wraps: no size test";
    EXPECT_EQ(ChangeColorCountsOf(2, 5).minCount, 0u);
    EXPECT_EQ(ChangeColorCountsOf(2, 5).maxCount, 6u);
    EXPECT_EQ(ChangeColorCountsOf(2, 0).maxCount, 1u);

    // Red areas of 1, 4, 5, 6 and 40 pixels, apart from each other; a red
    // pixel on the protected black line is no red of the picture.
    const int w = 24, h = 12;
    std::vector<std::uint32_t> pixels(std::size_t(w * h), 0u);
    const auto put = [&](int x, int y) { pixels[std::size_t(y * w + x)] = red; };
    // The sizes 4, 5 and 6 surround the N of 5 used below, so a limit that is off by one changes
    // the wrong area and shows.
    put(1, 1);
    for (int x = 4; x < 8; ++x)
        put(x, 1);
    for (int x = 10; x < 15; ++x)
        put(x, 1);
    for (int x = 1; x < 4; ++x)
        for (int y = 4; y < 6; ++y)
            put(x, y);
    for (int x = 6; x < 16; ++x)
        for (int y = 4; y < 8; ++y)
            put(x, y);
    for (int x = 0; x < w; ++x)
        pixels[std::size_t(10 * w + x)] = black;
    struct Case {
        std::int32_t mode, count;
        SIMD::PointF seed; // the clicked area need not qualify
    };
    // A click only picks the colour, as the seeds show: mode 1 with N = 5 is clicked on the single
    // pixel, and mode 2 with N = 5 inside the area of 40. An N of 1000000 lies far above the 288
    // pixels of the image.
    for (const Case& c : {Case{0, 5, {1, 1}}, Case{1, 5, {1, 1}}, Case{2, 5, {8, 5}}, Case{1, 0, {8, 5}},
                          Case{2, 0, {1, 1}}, Case{2, 1000000, {1, 4}}}) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " N " << c.count);
        ToolSettingsGuard guard;
        setPaint(greenColour);
        Property::theProp.toolOptions.changeColorMode.set(c.mode);
        Property::theProp.toolOptions.changeColorPixels.set(c.count);
        PaintToolFixture f(1, w, h, pixels);
        CRgn region;
        PaintColorChange tool(f.view.get(), &f.data, &region);
        ASSERT_TRUE(f.attach(tool));
        EXPECT_EQ(ToolObject::CommandIdOf(tool.GetToolKind()), 32857);
        f.click(tool, c.seed, c.seed);
        const ChangeColorCounts counts = ChangeColorCountsOf(c.mode, c.count);
        // The reference gets no mask: it changes red only, and the protected row is black, so no
        // pixel it would change is protected.
        const std::vector<std::uint32_t> expected =
            changeReference(pixels, w, h, red, green, counts.minCount, counts.maxCount, [](int, int) { return true; });
        EXPECT_EQ(pixelsOf(f.image()), expected);
        // A combination that matches no area must leave no step, so the number of steps follows
        // from the reference.
        EXPECT_EQ(f.steps(), expected == pixels ? 0 : 1);
        if (expected != pixels) {
            ASSERT_TRUE(f.set().Undo());
            EXPECT_EQ(pixelsOf(f.image()), pixels);
        }
    }
}

TEST(ColorChangeTool, ATransparentPixelWithoutATransparentColourChangesTheTransparentPixels)
{
    // Without a transparent colour 0 reads as black, but the key is the
    // pixel's own value: the opaque black stays and the zeros change.
    ToolSettingsGuard guard;
    setPaint(greenColour);
    PaintToolFixture f(1, 6, 2, picture(6, 2, {{0, 0, black}, {5, 1, black}, {3, 0, red}}));
    // With the mask off, protection cannot be what keeps the black pixels; only the comparison
    // with the clicked pixel's own value can.
    f.image().SetMaskMode(MaskModeOff);
    transparentColor = SIMD::Bgr24u::none();
    CRgn region;
    PaintColorChange tool(f.view.get(), &f.data, &region);
    ASSERT_TRUE(f.attach(tool));
    f.click(tool, {1.0f, 1.0f}, {1.0f, 1.0f});
    std::vector<std::uint32_t> expected(12, green);
    // In a picture 6 wide, elements 0, 11 and 3 are (0, 0), (5, 1) and (3, 0), the three marked
    // pixels. The other nine were 0 and turn green.
    expected[0] = black;
    expected[11] = black;
    expected[3] = red;
    EXPECT_EQ(pixelsOf(f.image()), expected);
    EXPECT_EQ(f.steps(), 1);
}

TEST(ColorChangeTool, TheBucketsRefusalAndThePasteForm)
{
    ToolSettingsGuard guard;
    setPaint(redColour);
    PaintToolFixture f(1, 6, 2, picture(6, 2, {{0, 0, red}, {4, 1, blue}, {5, 1, blue}}));
    CRgn region;
    PaintColorChange tool(f.view.get(), &f.data, &region);
    ASSERT_TRUE(f.attach(tool));
    // The clicked pixel already has the paint colour, so the tool refuses like the bucket. The
    // same tool then takes the paste click, which shows that a refusal leaves it usable.
    f.click(tool, {0.0f, 0.0f}, {0.0f, 0.0f});
    EXPECT_EQ(f.beeps(), 1);
    EXPECT_EQ(f.steps(), 0);
    // Paste mode: the pasted image's areas of its value at the seed.
    const std::vector<std::uint32_t> before = pixelsOf(f.image());
    f.set().workImage.CopyFrom(f.image(), true);
    setPixels(f.set().workImage, picture(6, 2, {{2, 0, green}, {2, 1, green}, {5, 0, green}}));
    f.set().pasteMode = true;
    f.click(tool, {2.0f, 0.0f}, {2.0f, 0.0f});
    std::vector<std::uint32_t> expected = before;
    // Elements 2 and 8 are the connected pair (2, 0) and (2, 1), and 5 is the separate pixel (5,
    // 0). The bucket would copy only the pair; this tool copies every area of that value.
    expected[2] = expected[8] = expected[5] = green;
    EXPECT_EQ(pixelsOf(f.image()), expected);
    EXPECT_EQ(f.steps(), 1);
    f.set().pasteMode = false;
}
