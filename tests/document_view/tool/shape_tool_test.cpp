// The shape paint tools through a recording view over a real paint image
// and its undo manager, at every processor level: each shape's pixels
// against the plain rules of shape_reference.h, the gestures (the drag
// threshold, the pen's eraser end, paste mode, right clicks), the dust
// tool's outline and settings, and each finished shape as one undo step.
#include "document_view/tool/paint_tool/drag_tool/toolpaintdrag.h"
#include "document_view/tool/paint_tool/drag_tool/toolpainteraser.h"
#include "document_view/tool/paint_tool/line_tool/toolpaintline.h"

#include "common/property/main.h"
#include "pixel_reference.h"
#include "shape_reference.h"
#include "support/recording_cmd_ui.h"
#include "tool_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {

// The pixel value that redColour paints: the same three channels E0, 60, 70 under an alpha of FF.
// The tests set one and compare against the other, so they must change together.
constexpr std::uint32_t red = 0xFFE06070u;
constexpr std::uint32_t blue = 0xFF6090C0u;
constexpr SIMD::Bgr24u redColour = SIMD::Bgr24u::fromRgb(0xE0, 0x60, 0x70);
// Large enough that no tested shape is clipped: the furthest vertices reach 24 and the widest pen
// adds 2.5.
constexpr int W = 30, H = 30;

// The quarter keeps a point inside pixel (x, y) whether it is truncated or rounded: 6.25 gives 6
// either way. At a window scale of 4 it becomes a whole number, 25.
SIMD::PointF at(int x, int y) { return SIMD::PointF(float(x) + 0.25f, float(y) + 0.25f); }

// The line tools' gesture: a click on each vertex with a hover before it,
// then a double click on the last.
void clickVertices(PaintToolFixture& f, ToolObject& tool, const std::vector<Vertex>& vertices)
{
    for (const auto& [x, y] : vertices) {
        // The window point is the image point times the scale, so both describe one pointer
        // position.
        tool.HandleHover(0, SIMD::PointF(at(x, y).x() * f.windowScale, at(x, y).y() * f.windowScale), at(x, y));
        f.click(tool, at(x, y), at(x, y));
    }
    // The double click carries no position: the last vertex has already been placed by its own
    // click, and this only ends the shape.
    tool.HandleDoubleClick();
}

void dragShape(PaintToolFixture& f, ToolObject& tool, const std::vector<Vertex>& path)
{
    // The path must hold at least one vertex, since front and back of an empty vector are
    // undefined. Vertex 0 is the press, so the drags start at index 1, and the release repeats the
    // last vertex and adds no movement.
    f.press(tool, at(path.front().first, path.front().second));
    for (std::size_t i = 1; i < path.size(); ++i)
        f.drag(tool, at(path[i].first, path[i].second));
    f.release(tool, at(path.back().first, path.back().second));
}

using MakeTool = std::function<std::unique_ptr<ToolObject>(PaintToolFixture&, CRgn&)>;

// Gives the case table a way to name a tool type before any fixture exists. The tool is built
// later, inside the loop, from that case's own fixture and region, and it is handed plain pointers
// to both.
template <class T>
MakeTool make()
{
    return [](PaintToolFixture& f, CRgn& region) { return std::make_unique<T>(f.view.get(), &f.data, &region); };
}

// The corners of a star in drawing order, so that its edges cross and the middle is enclosed
// twice. For pixel (15, 14) the reference finds edges to the right at about 18.2 and 20.6, two
// toggles, so the middle is a hole under the even-odd rule.
const std::vector<Vertex> pentagram{{15, 5}, {21, 23}, {6, 12}, {24, 12}, {9, 23}};

} // namespace

TEST(ShapeTools, EachShapePaintsTheRegionRuleOnceAndUndoRestoresIt)
{
    // points is the gesture and expected its result, worked out without the tool. drag selects
    // dragShape over clickVertices and has to suit the tool's kind.
    struct Case {
        const char* what;
        MakeTool tool;
        bool drag;
        std::vector<Vertex> points;
        int penWidth;
        Grid expected;
    };
    // A drag from (2, 3) to (6, 8) includes the release pixel, so the rectangle ends at 7 and 9,
    // exclusive: 5 by 6 pixels. The ellipse's box is one larger again, ending at 8 and 10. The
    // line of width 2 tests the tie rule: rows 4 and 6 both lie exactly 1 from row 5, and only row
    // 4 is taken, as ties go straight up.
    const Case cases[] = {
        {"rectangle", make<PaintRect>(), true, {{2, 3}, {6, 8}}, 3, rectGrid(W, H, 2, 3, 7, 9)},
        {"rectangle backwards", make<PaintRect>(), true, {{6, 8}, {2, 3}}, 3, rectGrid(W, H, 2, 3, 7, 9)},
        {"ellipse", make<PaintEllipse>(), true, {{2, 3}, {6, 8}}, 3, ellipseGrid(W, H, 2, 3, 8, 10)},
        {"ellipse backwards: the same box",
         make<PaintEllipse>(),
         true,
         {{6, 8}, {2, 3}},
         3,
         ellipseGrid(W, H, 2, 3, 8, 10)},
        {"lasso crossing itself: even-odd holes",
         make<PaintLosso>(),
         true,
         {pentagram[0], pentagram[1], pentagram[2], pentagram[3], pentagram[4]},
         3,
         evenOddGrid(W, H, pentagram)},
        {"polyline of width 1",
         make<PaintLine>(),
         false,
         {{2, 5}, {20, 5}, {20, 14}},
         1,
         strokeGrid(W, H, {{2, 5}, {20, 5}, {20, 14}}, false, 1)},
        {"polyline of width 2",
         make<PaintLine>(),
         false,
         {{2, 5}, {20, 5}},
         2,
         strokeGrid(W, H, {{2, 5}, {20, 5}}, false, 2)},
        {"polyline of width 5",
         make<PaintLine>(),
         false,
         {{3, 4}, {20, 5}, {8, 20}},
         5,
         strokeGrid(W, H, {{3, 4}, {20, 5}, {8, 20}}, false, 5)},
        {"polyline crossing itself: no holes",
         make<PaintLine>(),
         false,
         {{2, 2}, {22, 22}, {22, 2}, {2, 22}},
         3,
         strokeGrid(W, H, {{2, 2}, {22, 22}, {22, 2}, {2, 22}}, false, 3)},
        {"polygon outline",
         make<PaintPolygon>(),
         false,
         {{3, 3}, {24, 6}, {10, 22}},
         3,
         strokeGrid(W, H, {{3, 3}, {24, 6}, {10, 22}}, true, 3)},
        {"poly-fill crossing itself: even-odd holes", make<PaintPolyFill>(), false, pentagram, 3,
         evenOddGrid(W, H, pentagram)},
        {"a lone double click: a dot of the pen width",
         make<PaintLine>(),
         false,
         {{9, 9}},
         5,
         strokeGrid(W, H, {{9, 9}}, false, 5)},
        {"a polygon's lone double click",
         make<PaintPolygon>(),
         false,
         {{9, 9}},
         4,
         strokeGrid(W, H, {{9, 9}}, false, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stands before the first change to the shared tool options and, being declared first, is
        // destroyed after the fixture and the tool.
        ToolSettingsGuard guard;
        Property::theProp.toolOptions.paint.set(redColour);
        Property::theProp.toolOptions.penWidth.set(c.penWidth);
        PaintToolFixture f(1, W, H);
        // Window points four times the image's: every drag passes the
        // threshold, every click stays within it.
        f.windowScale = 4.0f;
        // Declared before the tool, which is given its address, so that it is destroyed after the
        // tool.
        CRgn region;
        const std::unique_ptr<ToolObject> tool = c.tool(f, region);
        ASSERT_TRUE(f.attach(*tool));
        // Taken after attaching, so the comparisons below measure the gesture and its undo alone.
        const std::vector<std::uint32_t> before = pixelsOf(f.image());
        if (c.drag)
            dragShape(f, *tool, c.points);
        else
            clickVertices(f, *tool, c.points);
        EXPECT_TRUE(tool->IsIdle());
        // The whole image is compared, so a stray pixel outside the shape fails as surely as a
        // missing one inside it.
        const std::vector<std::uint32_t> expected = paintedWith(before, c.expected, red);
        EXPECT_EQ(pixelsOf(f.image()), expected);
        // With a single step recorded, the one Undo below has to bring back every pixel, and the
        // one Redo has to repeat the entire shape.
        EXPECT_EQ(f.steps(), 1);
        ASSERT_TRUE(f.set().Undo());
        EXPECT_EQ(pixelsOf(f.image()), before);
        ASSERT_TRUE(f.set().Redo());
        EXPECT_EQ(pixelsOf(f.image()), expected);
    }
}

TEST(ShapeTools, TheIdleLineShowsADotAndThePolyFillNone)
{
    ToolSettingsGuard guard;
    Property::theProp.toolOptions.penWidth.set(5);
    PaintToolFixture f(1, W, H);
    CRgn region;
    PaintLine line(f.view.get(), &f.data, &region);
    PaintPolyFill fill(f.view.get(), &f.data, &region);
    ASSERT_TRUE(f.attach(line));
    ASSERT_TRUE(f.attach(fill));
    // The casts give both pointers one type, without which the braced list could not be deduced.
    for (ToolObject* tool : {static_cast<ToolObject*>(&line), static_cast<ToolObject*>(&fill)})
        tool->HandleHover(0, at(12, 7), at(12, 7));
    CRgn shape;
    // The hover alone supplies the point; nothing has been clicked. At width 5 the dot is the 21
    // pixels whose centres lie within 2.5 of the centre of (12, 7).
    ASSERT_TRUE(line.MakeShapeRegion(shape));
    EXPECT_EQ(regionGrid(shape, W, H), strokeGrid(W, H, {{12, 7}}, false, 5));
    EXPECT_FALSE(fill.MakeShapeRegion(shape)) << "a one-point poly-fill list has no shape";
    // While its first segment follows the pointer, the poly-fill shows the
    // one-pixel line whatever the pen width.
    fill.HandleLButtonDown(0, at(4, 4), at(4, 4), SIMD::PointerSample());
    fill.HandleLButtonUp(0, at(4, 4), at(4, 4), nullptr);
    // After one click the list holds the clicked vertex and a second point that this hover moves,
    // so the shape is the segment from (4, 4) to (14, 9).
    fill.HandleHover(0, at(14, 9), at(14, 9));
    ASSERT_FALSE(fill.IsIdle());
    ASSERT_TRUE(fill.MakeShapeRegion(shape));
    // The expected width is 1 although the pen width is still 5 here, which is what tells the
    // preview line from a pen stroke.
    EXPECT_EQ(regionGrid(shape, W, H), strokeGrid(W, H, {{4, 4}, {14, 9}}, false, 1));
    // A width below 1 builds no stroke.
    line.points = {SIMD::Point(3, 3), SIMD::Point(9, 3)};
    Property::theProp.toolOptions.penWidth.set(1);
    EXPECT_TRUE(line.MakeShapeRegion(shape));
    // With no points left there is nothing to build from, and the call reports that by returning
    // false.
    line.points.clear();
    EXPECT_FALSE(line.MakeShapeRegion(shape));
    // The drag shapes have none while idle.
    PaintRect rect(f.view.get(), &f.data, &region);
    ASSERT_TRUE(f.attach(rect));
    EXPECT_FALSE(rect.MakeShapeRegion(shape));
}

TEST(ShapeTools, DragsWithinTheThresholdAndTheEraserEndStartNothing)
{
    for (const bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "eraser end" : "small drag");
        ToolSettingsGuard guard;
        Property::theProp.toolOptions.paint.set(redColour);
        PaintToolFixture f(1, W, H);
        // The eraser case uses the large scale so that its drag would pass the threshold; only the
        // inverted pen can then explain why nothing is painted. The other case keeps scale 1,
        // where the distance itself is too short.
        f.windowScale = inverted ? 4.0f : 1.0f;
        CRgn region;
        PaintRect tool(f.view.get(), &f.data, &region);
        ASSERT_TRUE(f.attach(tool));
        const std::vector<std::uint32_t> before = pixelsOf(f.image());
        tool.penInverted = inverted;
        // (2, 3) to (6, 8) moves 4 and 5 window pixels at scale 1.
        f.press(tool, at(2, 3));
        // An ordinary press already takes the tool out of idle, before the threshold is known. An
        // inverted press is refused at once.
        EXPECT_EQ(tool.IsIdle(), inverted);
        f.drag(tool, at(6, 8));
        f.release(tool, at(6, 8));
        EXPECT_EQ(pixelsOf(f.image()), before);
        EXPECT_EQ(f.steps(), 0);
        // The small drag must also end idle, so the release clears the press even though no shape
        // came of it.
        EXPECT_TRUE(tool.IsIdle());
    }
}

TEST(ShapeTools, ALineFinishedWithTheEraserEndPaintsTheEraseValue)
{
    struct Case {
        SIMD::Bgr24u transparent;
        std::uint32_t erase;
    };
    // With white as the transparent colour, erasing stores 0; with no transparent colour it stores
    // opaque white.
    for (const Case& c : {Case{SIMD::Bgr24u(0x00FFFFFFu), 0u}, Case{SIMD::Bgr24u::none(), 0xFFFFFFFFu}}) {
        ToolSettingsGuard guard;
        Property::theProp.toolOptions.penWidth.set(1);
        // Starts from solid blue so that both erase values show; on a cleared image, writing 0
        // would change nothing.
        PaintToolFixture f(1, W, H, std::vector<std::uint32_t>(std::size_t(W * H), blue));
        transparentColor = c.transparent;
        f.windowScale = 4.0f;
        CRgn region;
        PaintLine tool(f.view.get(), &f.data, &region);
        ASSERT_TRUE(f.attach(tool));
        tool.penInverted = true;
        f.click(tool, at(2, 2), at(2, 2));
        EXPECT_TRUE(tool.IsIdle()) << "the eraser end starts no line";
        // The line has to be started with the normal end. Turning the pen over afterwards shows
        // that its state at the finish decides the value painted.
        tool.penInverted = false;
        f.click(tool, at(2, 2), at(2, 2));
        tool.penInverted = true;
        clickVertices(f, tool, {{12, 2}});
        // At width 1 the line covers row 2 from x = 2 to x = 12, both ends included: 11 pixels.
        EXPECT_EQ(pixelsOf(f.image()), paintedWith(std::vector<std::uint32_t>(std::size_t(W * H), blue),
                                                   strokeGrid(W, H, {{2, 2}, {12, 2}}, false, 1), c.erase));
        EXPECT_EQ(f.steps(), 1);
    }
}

TEST(ShapeTools, InPasteModeTheShapeCopiesThePasteLayer)
{
    for (const bool composite : {true, false}) {
        SCOPED_TRACE(composite ? "composite" : "replace");
        ToolSettingsGuard guard;
        PaintToolFixture f(1, 8, 6, std::vector<std::uint32_t>(48, blue));
        f.windowScale = 4.0f;
        // The pasted image: red but for a transparent column 3.
        std::vector<std::uint32_t> pasted(48, red);
        for (int y = 0; y < 6; ++y)
            pasted[std::size_t(y * 8 + 3)] = 0;
        // The layer is workImage; a paint image's unfiltered copy is not
        // what the shape takes.
        f.set().workImage.CopyFrom(f.image(), true);
        // The copy above gives the layer the image's form, then the pasted pixels replace its
        // content. pasteImage is left without them, so red in the result can only have come from
        // workImage.
        setPixels(f.set().workImage, pasted);
        f.set().pasteImage.CopyFrom(f.image(), true);
        f.set().pasteMode = true;
        Property::theProp.toolOptions.compositePaste.set(composite);
        CRgn region;
        PaintRect tool(f.view.get(), &f.data, &region);
        ASSERT_TRUE(f.attach(tool));
        // Covers columns 1 to 5 and rows 1 to 4, 20 pixels. Of these, 16 turn red in both modes;
        // the 4 in column 3 stay blue when compositing and become 0 when replacing.
        dragShape(f, tool, {{1, 1}, {5, 4}});
        std::vector<std::uint32_t> expected(48, blue);
        for (int y = 1; y <= 4; ++y)
            for (int x = 1; x <= 5; ++x)
                if (x != 3 || !composite)
                    expected[std::size_t(y * 8 + x)] = pasted[std::size_t(y * 8 + x)];
        EXPECT_EQ(pixelsOf(f.image()), expected);
        EXPECT_EQ(f.steps(), 1);
        // Paste mode is switched off while the tool and the fixture still exist, so neither is
        // destroyed with it on.
        f.set().pasteMode = false;
    }
}

TEST(ShapeTools, RightClicksTakeVerticesBackAndDragsAddNone)
{
    ToolSettingsGuard guard;
    PaintToolFixture f(1, W, H);
    f.windowScale = 4.0f;
    CRgn region;
    PaintLine tool(f.view.get(), &f.data, &region);
    ASSERT_TRUE(f.attach(tool));
    const std::vector<std::uint32_t> before = pixelsOf(f.image());
    f.click(tool, at(2, 2), at(2, 2));
    f.click(tool, at(8, 2), at(8, 2));
    // Two clicked vertices and one more point that follows the pointer.
    ASSERT_EQ(tool.points.size(), 3u);
    // A drag beyond the threshold adds no vertex.
    f.press(tool, at(8, 2));
    f.drag(tool, at(18, 12));
    f.release(tool, at(18, 12));
    EXPECT_EQ(tool.points.size(), 3u);
    tool.CancelOperation();
    EXPECT_FALSE(tool.IsIdle()) << "cancel leaves the polyline under way";
    for (int i = 0; i < 3; ++i) {
        // Three right clicks, one for each point in the list, bring the tool back to idle. Since
        // the line is not finished, the image and the undo list stay untouched.
        tool.HandleRButtonDown(0, at(8, 2), at(8, 2));
        tool.HandleRButtonUp(0, at(8, 2), at(8, 2));
    }
    EXPECT_TRUE(tool.IsIdle());
    EXPECT_EQ(pixelsOf(f.image()), before);
    EXPECT_EQ(f.steps(), 0);
}

TEST(ShapeTools, ANaNPointCountsAsBeyondTheThreshold)
{
    ToolSettingsGuard guard;
    PaintToolFixture f(1, W, H);
    CRgn region;
    PaintRect tool(f.view.get(), &f.data, &region);
    ASSERT_TRUE(f.attach(tool));
    // The two window points are set directly, because only their distance matters here and no
    // press is needed.
    tool.pressWindowPoint = SIMD::PointF(5.0f, 5.0f);
    tool.currentWindowPoint = SIMD::PointF(std::numeric_limits<float>::quiet_NaN(), 5.0f);
    // Every ordered comparison with NaN is false, so a plain test for a distance greater than the
    // threshold would answer no. The required yes calls for the negated form: not within the
    // threshold.
    EXPECT_TRUE(tool.IsBeyondDragThreshold());
    // A distance of zero is the opposite check, so that a function returning true for everything
    // fails.
    tool.currentWindowPoint = SIMD::PointF(5.0f, 5.0f);
    EXPECT_FALSE(tool.IsBeyondDragThreshold());
}

// ---- The dust tool ----

TEST(DustTool, OutlinesThePaintedPixelsAndRebuildsAfterUndoAndRedo)
{
    ToolSettingsGuard guard;
    const int w = 12, h = 10;
    std::vector<std::uint32_t> pixels(std::size_t(w * h), 0u);
    for (const auto& [x, y] : {Vertex{2, 2}, {3, 2}, {9, 7}, {5, 5}})
        pixels[std::size_t(y * w + x)] = red;
    // Four painted pixels in three specks, one of them two pixels wide, on a background of 0.
    PaintToolFixture f(1, w, h, pixels);
    f.windowScale = 4.0f;
    // The dust is painted over with the paint colour; white is transparent.
    Property::theProp.toolOptions.paint.set(SIMD::Bgr24u(0x00FFFFFFu));
    // Marks the pixels that are not 0, which is the area the dust outline is expected to cover.
    const auto differ = [&](const std::vector<std::uint32_t>& now) {
        Grid in(now.size());
        for (std::size_t i = 0; i < now.size(); ++i)
            in[i] = now[i] != 0;
        return in;
    };
    {
        // The inner scope ends the tool's life before the mask region is checked for having been
        // cleared. The region belongs to the fixture's set and outlives the tool.
        PaintEraser tool(f.view.get(), &f.data, &f.set().maskRegion);
        ASSERT_TRUE(f.attach(tool));
        EXPECT_EQ(regionGrid(f.set().maskRegion, w, h), differ(pixels));
        // A lasso round the speck at (5, 5): no view has a mask display, so
        // the outline update fails; the fill is still one undo step.
        dragShape(f, tool, {{4, 4}, {7, 4}, {7, 7}, {4, 7}});
        std::vector<std::uint32_t> erased = pixels;
        // The lasso's corners enclose pixels 4 to 6 both ways, nine in all. Eight are already 0,
        // so the speck is the only pixel that changes.
        erased[std::size_t(5 * w + 5)] = 0;
        EXPECT_EQ(pixelsOf(f.image()), erased);
        EXPECT_EQ(f.steps(), 1);
        EXPECT_TRUE(f.image().image.changed());
        // Undo goes through the tool and not straight to the undo manager, because the outline has
        // to be rebuilt along with the pixels.
        tool.OnEditUndo();
        EXPECT_EQ(pixelsOf(f.image()), pixels);
        EXPECT_EQ(regionGrid(f.set().maskRegion, w, h), differ(pixels));
        tool.OnEditRedo();
        // The redo removes the speck at (5, 5) again, so the outline must lose it too and keep the
        // other two.
        EXPECT_EQ(regionGrid(f.set().maskRegion, w, h), differ(erased));
    }
    EXPECT_EQ(f.set().maskRegion.GetSafeHandle(), nullptr) << "leaving the tool clears the mask display";
    PaintToolFixture blank(1, w, h);
    PaintEraser tool(blank.view.get(), &blank.data, &blank.set().maskRegion);
    ASSERT_TRUE(blank.attach(tool));
    // An image with nothing painted gives an empty outline, not one round the whole image.
    EXPECT_EQ(regionGrid(blank.set().maskRegion, w, h), Grid(std::size_t(w * h), false));
}

TEST(DustTool, DisablesProtectionAndLeavesProtectionOnWithTheModeRestored)
{
    for (const std::int32_t kind : {1, 0}) {
        SCOPED_TRACE(kind == 1 ? "paint image" : "line image");
        ToolSettingsGuard guard;
        Property::ToolOptionsSection& options = Property::theProp.toolOptions;
        // Kept so that the last line of the loop can put back the mode that was set before this
        // test changed it.
        const std::int32_t savedMode = options.mode.get();
        options.setMode(1);
        PaintToolFixture f(kind, 8, 6);
        // Invert differs from both Off and On, so for the paint image each change, on entering and
        // on leaving the tool, is visible.
        f.image().SetMaskMode(MaskModeInvert);
        {
            PaintEraser tool(f.view.get(), &f.data, &f.set().maskRegion);
            ASSERT_TRUE(f.attach(tool));
            EXPECT_EQ(options.mode.get(), 2);
            // Only the paint image has its protection switched off; the line image keeps the mode
            // it had.
            EXPECT_EQ(f.image().maskMode, kind == 1 ? MaskModeOff : MaskModeInvert);
            // Taken while the tool is active, so the comparison after the three commands shows
            // that they do nothing, not merely that they cancel out.
            const auto protectedBefore = f.image().protectedColors;
            tool.OnMaskOn();
            tool.OnProtectTraceColor(SIMD::Bgr24u::fromRgb(255, 0, 0));
            tool.OnReleaseAllTraceColors();
            EXPECT_EQ(f.image().protectedColors, protectedBefore);
            EXPECT_EQ(f.image().maskMode, kind == 1 ? MaskModeOff : MaskModeInvert);
            using Update = void (PaintEraser::*)(CCmdUI*);
            for (const Update update :
                 {&PaintEraser::OnUpdateMaskOn, &PaintEraser::OnUpdateMaskInvert, &PaintEraser::OnUpdateMaskOff,
                  &PaintEraser::OnUpdateProtectAllTraceColors, &PaintEraser::OnUpdateReleaseAllTraceColors,
                  &PaintEraser::OnUpdateReleaseUserColorProtection}) {
                RecordingUI ui;
                // Enabled beforehand, so that finding it disabled proves the handler did it.
                ui.enabled = true;
                (tool.*update)(&ui);
                EXPECT_FALSE(ui.enabled);
                EXPECT_EQ(ui.checked, 0);
            }
            RecordingUI ui;
            ui.enabled = true;
            // Checked apart from the loop because this handler also takes a colour and does not
            // fit the member pointer type.
            tool.OnUpdateProtectTraceColor(&ui, SIMD::Bgr24u::fromRgb(255, 0, 0));
            EXPECT_FALSE(ui.enabled);
        }
        EXPECT_EQ(options.mode.get(), 1);
        // Leaving sets the paint image to On, not back to the Invert it started with. The tool
        // mode, by contrast, returns to its earlier value of 1.
        EXPECT_EQ(f.image().maskMode, kind == 1 ? MaskModeOn : MaskModeInvert);
        options.setMode(savedMode);
    }
}

TEST(ShapeTools, ModifiersMakeSquaresAndCentredShapesOfOneBox)
{
    // Codes 1 (square from the press), 6 (centred) and 7 (centred square):
    // the rectangle covers the drag rectangle, the ellipse the same box
    // with 1 added to right and bottom.
    for (const std::int32_t code : {1, 6, 7}) {
        SCOPED_TRACE(code);
        ToolSettingsGuard guard;
        PaintToolFixture f(1, W, H);
        CRgn region;
        PaintRect rect(f.view.get(), &f.data, &region);
        PaintEllipse ellipse(f.view.get(), &f.data, &region);
        for (PaintDrag* tool : {static_cast<PaintDrag*>(&rect), static_cast<PaintDrag*>(&ellipse)}) {
            ASSERT_TRUE(f.attach(*tool));
            f.press(*tool, at(12, 12));
            // The point and the code are set directly, with no drag event, so the drag threshold
            // plays no part. The pointer is 4 across and 9 down from the press, unequal so that a
            // square has to come from the modifier.
            tool->currentImagePoint = at(16, 21);
            tool->modifierCode = code;
        }
        SIMD::Rect drag;
        rect.GetDragRect(drag);
        // The drag rectangle may have its sides in either order, while the reference grids need
        // left below right and top below bottom.
        const int l = std::min(drag.left(), drag.right()), r = std::max(drag.left(), drag.right());
        const int t = std::min(drag.top(), drag.bottom()), b = std::max(drag.top(), drag.bottom());
        // Code 6 centres without squaring, so its unequal sides are kept.
        if (code != 6) {
            EXPECT_EQ(r - l, b - t) << "a square";
        }
        CRgn shape;
        ASSERT_TRUE(rect.MakeShapeRegion(shape));
        EXPECT_EQ(regionGrid(shape, W, H), rectGrid(W, H, l, t, r, b));
        ASSERT_TRUE(ellipse.MakeShapeRegion(shape));
        EXPECT_EQ(regionGrid(shape, W, H), ellipseGrid(W, H, l, t, r + 1, b + 1));
        // Both drags are dropped before the tools are destroyed, since no release ends them.
        rect.Cancel();
        ellipse.Cancel();
    }
}
