// The selection tools and the colour protection tool through a recording
// view over a real paint image: every select mode with and without a
// selection for the shape tools and the wand, results emptied to no
// selection, the select-mode commands, the wand's click and drag; the mask
// tool's toggles, its double click, its drag, and the selection put aside
// while it is current.
#include "document_view/tool/mask_tool/toolmask.h"
#include "document_view/tool/toolrgnobject.h"

#include "common/property/main.h"
#include "d2d/d2dresource/d2dpath.h"
#include "pixel_reference.h"
#include "shape_reference.h"
#include "support/recording_cmd_ui.h"
#include "tool_fixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {

// Not a pure colour, so a click of the mask tool on it changes the selected colours and not the
// protected ones.
constexpr std::uint32_t blue = 0xFF6090C0u;
// Width and height differ, so swapped axes give a wrong grid instead of passing unnoticed.
constexpr int W = 12, H = 10;

// A point a quarter into the pixel, which gives (x, y) whether the coordinate is cut or rounded.
SIMD::PointF at(int x, int y) { return SIMD::PointF(float(x) + 0.25f, float(y) + 0.25f); }

// A blue block over x 3 to 8, y 2 to 6: the wand's area at (5, 4) is the
// rectangle tool's drag from (3, 2) to (8, 6).
std::vector<std::uint32_t> blockPicture()
{
    // Pixels are row-major, y * W + x. The rest stays 0, so the block of 6 by 5 pixels is one
    // connected area with no other pixel of its colour.
    std::vector<std::uint32_t> pixels(std::size_t(W * H), 0u);
    for (int y = 2; y <= 6; ++y)
        for (int x = 3; x <= 8; ++x)
            pixels[std::size_t(y * W + x)] = blue;
    return pixels;
}

// Turns the current selection into flags that can be compared with a computed grid.
Grid selectionGrid(ViewBitmap& image)
{
    // No selection is given as an all-false grid, and the region is not read. A test that must
    // tell no selection from an empty one asks HasValidSelection itself.
    if (!HasValidSelection(image))
        return Grid(std::size_t(W * H), false);
    return regionGrid(image.selection, W, H);
}

// Works out pixel by pixel what a select mode should give, where s is the existing selection and r
// the new shape. Both grids must have the same size and mode must be 0 to 5, as neither is
// checked.
Grid combine(const Grid& s, const Grid& r, int mode)
{
    Grid out(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool a = s[i], b = r[i];
        // The index is the mode number. A pixel in both gives 1, 1, 0, 0, 1, 0; one only in the
        // new shape gives 1, 1, 0, 1, 0, 1; one only in the old selection gives 0, 1, 1, 0, 0, 1.
        const bool results[6] = {b, a || b, a && !b, b && !a, a && b, a != b};
        out[i] = results[mode];
    }
    return out;
}

} // namespace

// Runs 2 tools, 6 modes and 4 existing selections, 48 combinations, each against a grid worked out
// by combine. Rectangle and wand pick the same block, so one expected shape serves both.
TEST(RegionTools, EverySelectModeWithAndWithoutASelection)
{
    // The grid's right and bottom are exclusive, 9 and 7, where SIMD::Rect names the same block
    // with the inclusive corners 8 and 6.
    const Grid shape = rectGrid(W, H, 3, 2, 9, 7);
    struct Existing {
        const char* what;
        bool any;
        Grid grid;
    };
    // Chosen for their overlap with the block: none at all, partial (columns 3 to 5), complete,
    // and apart. The same block under subtract, and the strip apart from it under intersect, leave
    // nothing and so test the change to no selection.
    const Existing existings[] = {
        {"no selection", false, Grid(std::size_t(W * H), false)},
        {"left half", true, rectGrid(W, H, 0, 0, 6, 10)},
        {"the same block", true, shape},
        {"apart from the block", true, rectGrid(W, H, 10, 0, 12, 10)},
    };
    for (const bool wand : {false, true})
        for (int mode = 0; mode < 6; ++mode)
            for (const Existing& e : existings) {
                SCOPED_TRACE(::testing::Message()
                             << (wand ? "wand" : "rectangle") << " mode " << mode << " " << e.what);
                ToolSettingsGuard guard;
                Property::theProp.toolOptions.selectMode.set(mode);
                PaintToolFixture f(1, W, H, blockPicture());
                f.windowScale = 4.0f;
                // Finds the rectangle from the grid: the block itself, then the left half, known
                // by its set pixel (0, 0), else the strip on the right. A new entry in existings
                // needs a branch here, and the ASSERT below catches a mismatch.
                if (e.any)
                    f.image().SelectRect(e.grid == shape ? SIMD::Rect(3, 2, 8, 6)
                                         : e.grid[0]     ? SIMD::Rect(0, 0, 5, 9)
                                                         : SIMD::Rect(10, 0, 11, 9),
                                         RegionReplace);
                ASSERT_EQ(selectionGrid(f.image()), e.grid);
                const std::vector<std::uint32_t> before = pixelsOf(f.image());
                CRgn region;
                std::unique_ptr<RgnObject> tool;
                if (wand)
                    tool = std::make_unique<RgnWand>(f.view.get(), &f.data, &region);
                else
                    tool = std::make_unique<RgnRect>(f.view.get(), &f.data, &region);
                ASSERT_TRUE(f.attach(*tool));
                if (wand) {
                    // Any pixel of the block would do, as the wand takes the whole connected area.
                    f.click(*tool, at(5, 4), at(5, 4));
                } else {
                    f.press(*tool, at(3, 2));
                    f.drag(*tool, at(8, 6));
                    f.release(*tool, at(8, 6));
                }
                // With no selection the two tools differ only in mode 4: intersecting with nothing
                // leaves the wand nothing, while the rectangle still selects its shape. In mode 2
                // both end empty, and in the other modes both give the shape.
                Grid expected = combine(e.grid, shape, mode);
                // Without a selection the shapes replace (subtract does
                // nothing); the wand combines with no selection as it is.
                if (!e.any && !wand)
                    expected = mode == 2 ? e.grid : shape;
                EXPECT_EQ(selectionGrid(f.image()), expected);
                const bool any = std::find(expected.begin(), expected.end(), true) != expected.end();
                // Checked apart from the grid, because a selection emptied by the operation must
                // be gone and not remain as an empty region. Bit 0x8 of toolFlags has to follow
                // it.
                EXPECT_EQ(HasValidSelection(f.image()), any);
                EXPECT_EQ((tool->toolFlags & 0x8) != 0, any);
                EXPECT_TRUE(tool->IsIdle());
                // The tool's own mode goes back to 0 after the operation, while the option keeps
                // the chosen mode for the next one.
                EXPECT_EQ(tool->selectMode, 0);
                EXPECT_EQ(Property::theProp.toolOptions.selectMode.get(), mode);
                EXPECT_EQ(pixelsOf(f.image()), before) << "selection tools paint nothing";
                EXPECT_EQ(f.steps(), 0);
            }
}

// Compares the ellipse and the lasso with the reference grids, the lasso also while it is being
// drawn, and checks that a mere click clears.
TEST(RegionTools, TheShapesOfTheSelectionToolsAreThoseOfThePaintTools)
{
    struct Case {
        const char* what;
        std::function<std::unique_ptr<RgnObject>(PaintToolFixture&, CRgn&)> make;
        // The first vertex is pressed, the others are dragged to in order, and the last is also
        // where the button is released.
        std::vector<Vertex> path;
        Grid expected;
    };
    // A path that crosses itself near (5.5, 4.5). The closing edge runs from (1, 8) back to (1,
    // 1), so the left and right lobes are inside and the wedges above and below are outside.
    const std::vector<Vertex> bowTie{{1, 1}, {10, 8}, {10, 1}, {1, 8}};
    // The ellipse is dragged up and to the left, so the press gives its right and bottom and the
    // corners have to be put in order. The all-false grid of the last case also marks it as a
    // click for the loop below.
    const Case cases[] = {
        {"ellipse backwards",
         [](PaintToolFixture& f, CRgn& r) { return std::make_unique<RgnEllipse>(f.view.get(), &f.data, &r); },
         {{8, 7}, {2, 1}},
         ellipseGrid(W, H, 2, 1, 10, 9)},
        {"lasso", [](PaintToolFixture& f, CRgn& r) { return std::make_unique<RgnLosso>(f.view.get(), &f.data, &r); },
         bowTie, evenOddGrid(W, H, bowTie)},
        {"a click leaves no selection",
         [](PaintToolFixture& f, CRgn& r) { return std::make_unique<RgnRect>(f.view.get(), &f.data, &r); },
         {{4, 4}, {5, 5}},
         Grid(std::size_t(W * H), false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolSettingsGuard guard;
        Property::theProp.toolOptions.selectMode.set(0);
        PaintToolFixture f(1, W, H);
        f.windowScale = 4.0f;
        CRgn region;
        const std::unique_ptr<RgnObject> tool = c.make(f, region);
        ASSERT_TRUE(f.attach(*tool));
        f.press(*tool, at(c.path.front().first, c.path.front().second));
        for (std::size_t i = 1; i < c.path.size(); ++i)
            f.drag(*tool, at(c.path[i].first, c.path[i].second));
        // True for the lasso alone. The preview is asked for before the release, when the
        // operation is still open, and must already match the final selection.
        if (c.path.size() > 2) {
            CRgn preview;
            ASSERT_TRUE(tool->MakeShapeRegion(preview));
            EXPECT_EQ(regionGrid(preview, W, H), c.expected) << "the outline under way";
        }
        // A click: the release lies within the threshold of the press.
        if (c.expected == Grid(std::size_t(W * H), false))
            f.releaseMovedBy(*tool, at(c.path.back().first, c.path.back().second), {3.0f, 3.0f});
        else
            f.release(*tool, at(c.path.back().first, c.path.back().second));
        EXPECT_EQ(selectionGrid(f.image()), c.expected);
        EXPECT_TRUE(tool->IsIdle());
    }
}

// Tests areas one pixel wide, where an error of one at an edge would lose or widen the result, and
// then a drag, which must not select.
TEST(RegionTools, TheWandTakesOneSpeckOrOneThinLineAndADragScrolls)
{
    ToolSettingsGuard guard;
    Property::theProp.toolOptions.selectMode.set(0);
    std::vector<std::uint32_t> pixels(std::size_t(W * H), 0u);
    pixels[std::size_t(3 * W + 2)] = blue;
    for (int y = 0; y < H; ++y)
        pixels[std::size_t(y * W + 9)] = blue;
    PaintToolFixture f(1, W, H, pixels);
    f.windowScale = 4.0f;
    CRgn region;
    RgnWand tool(f.view.get(), &f.data, &region);
    ASSERT_TRUE(f.attach(tool));
    CRgn none;
    // The wand reports false instead of filling the region, so a caller has to check the result
    // before using it.
    EXPECT_FALSE(tool.MakeShapeRegion(none)) << "the wand has no preview";
    f.click(tool, at(2, 3), at(2, 3));
    EXPECT_EQ(selectionGrid(f.image()), rectGrid(W, H, 2, 3, 3, 4));
    f.click(tool, at(9, 5), at(9, 5));
    // In mode 0 the second click replaces, so the speck is no longer selected.
    EXPECT_EQ(selectionGrid(f.image()), rectGrid(W, H, 9, 0, 10, 10));
    // A drag beyond the threshold ends the operation and arms the hand.
    const Grid kept = selectionGrid(f.image());
    // The press lies on the background and not on the kept line, so a drag wrongly treated as a
    // click would change the selection.
    f.press(tool, at(5, 5));
    f.drag(tool, at(9, 9));
    // Asked before the release: passing the threshold already ends the operation, and the release
    // that follows must find nothing to do.
    EXPECT_TRUE(tool.IsIdle());
    EXPECT_EQ(tool.handState, HandArmed);
    f.release(tool, at(9, 9));
    EXPECT_EQ(selectionGrid(f.image()), kept);
}

TEST(RegionTools, ExactlyTheCurrentSelectModeCommandIsChecked)
{
    ToolSettingsGuard guard;
    PaintToolFixture f(1, W, H);
    CRgn region;
    RgnRect tool(f.view.get(), &f.data, &region);
    ASSERT_TRUE(f.attach(tool));
    using Update = void (RgnObject::*)(CCmdUI*);
    using Command = void (ToolObject::*)();
    struct Row {
        Command command;
        Update update;
    };
    // Pairs each command with the handler that shows its state. A new mode needs a row here, or
    // its check mark goes untested.
    const std::vector<Row> rows{{&ToolObject::OnSelectModeNew, &RgnObject::OnUpdateSelectModeNew},
                                {&ToolObject::OnSelectModeAdd, &RgnObject::OnUpdateSelectModeAdd},
                                {&ToolObject::OnSelectModeSubtract, &RgnObject::OnUpdateSelectModeSubtract},
                                {&ToolObject::OnSelectModeOutside, &RgnObject::OnUpdateSelectModeOutside},
                                {&ToolObject::OnSelectModeIntersect, &RgnObject::OnUpdateSelectModeIntersect},
                                {&ToolObject::OnSelectModeXor, &RgnObject::OnUpdateSelectModeXor}};
    for (const Row& chosen : rows) {
        (tool.*chosen.command)();
        int checks = 0;
        for (const Row& row : rows) {
            RecordingUI ui;
            (tool.*row.update)(&ui);
            EXPECT_TRUE(ui.enabled);
            // Rows are told apart by address, which works because both loops take references into
            // the same vector. A copy in either loop would never match.
            EXPECT_EQ(ui.checked, &row == &chosen ? 1 : 0);
            checks += ui.checked;
        }
        EXPECT_EQ(checks, 1);
    }
    // Without a selection tool the base disables them.
    RecordingUI ui;
    // Set to true first, so the base handler has to clear it.
    ui.enabled = true;
    // The qualified name skips virtual dispatch and reaches the base version, although the object
    // is a selection tool.
    tool.ToolObject::OnUpdateSelectModeNew(&ui);
    EXPECT_FALSE(ui.enabled);
}

// ---- The mask tool ----

TEST(MaskTool, ClicksToggleProtectionOfPureColoursAndSelectionOfOthers)
{
    constexpr std::uint32_t pureRed = 0xFFFF0000u;
    constexpr std::uint32_t black = 0xFF000000u;
    constexpr std::uint32_t mauve = 0xFFE06070u;
    // toggled is the colour the click should act on, which can differ from the pixel. pure tells
    // whether it is looked for among the protected or the selected colours.
    struct Case {
        const char* what;
        std::uint32_t pixel;
        bool whiteTransparent;
        std::uint32_t toggled;
        bool pure;
    };
    // A pixel of 0 shows why both columns are needed: while white is transparent the click selects
    // the value 0, and with no transparent colour it toggles the protection of 0xFF000000.
    const Case cases[] = {
        {"a red trace line", pureRed, true, pureRed, true},
        {"unpainted white, not transparent", 0xFFFFFFFFu, false, 0xFFFFFFFFu, true},
        {"a colour that is not pure", mauve, true, mauve, false},
        {"a transparent pixel while white is transparent", 0u, true, 0u, false},
        {"a transparent pixel with no transparent colour reads as black", 0u, false, black, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolSettingsGuard guard;
        std::vector<std::uint32_t> pixels(std::size_t(W * H), blue);
        pixels[std::size_t(4 * W + 4)] = c.pixel;
        PaintToolFixture f(1, W, H, pixels);
        f.windowScale = 4.0f;
        if (!c.whiteTransparent)
            transparentColor = SIMD::Bgr24u::none();
        // The tool writes its display into the region of the fixture's set, so the test can
        // compare that region with the mask of the image.
        CRgn& shown = f.set().maskRegion;
        MaskTool tool(f.view.get(), &f.data, &shown);
        ASSERT_TRUE(f.attach(tool));
        ViewBitmap& image = f.image();
        // Asks the image anew at each call, so the same lambda serves before the click and after
        // each of the two.
        const auto hasIt = [&] {
            return c.pure ? image.HasProtectedColor(c.toggled) : image.HasSelectedColor(c.toggled);
        };
        // A colour may be protected from the start, so the test expects a change and then a
        // return, not a fixed direction.
        const bool first = hasIt();
        const auto protectedBefore = image.protectedColors;
        f.click(tool, at(4, 4), at(4, 4));
        EXPECT_NE(hasIt(), first);
        if (!c.pure) {
            EXPECT_EQ(image.protectedColors, protectedBefore) << "other colours are selected only";
        }
        // The display shows the masked pixels.
        CRgn masked;
        // The mask computed by the image is the reference: the region on display must be brought
        // up to date by the click itself.
        image.GetMaskRegion(masked, false);
        EXPECT_EQ(regionGrid(shown, W, H), regionGrid(masked, W, H));
        f.click(tool, at(4, 4), at(4, 4));
        EXPECT_EQ(hasIt(), first);
    }
}

TEST(MaskTool, ADoubleClickReleasesTheUserColoursAndADragTogglesNothing)
{
    ToolSettingsGuard guard;
    constexpr std::uint32_t mauve = 0xFFE06070u;
    std::vector<std::uint32_t> pixels(std::size_t(W * H), blue);
    pixels[0] = mauve;
    PaintToolFixture f(1, W, H, pixels);
    f.windowScale = 4.0f;
    MaskTool tool(f.view.get(), &f.data, &f.set().maskRegion);
    ASSERT_TRUE(f.attach(tool));
    f.click(tool, at(0, 0), at(0, 0));
    ASSERT_TRUE(f.image().HasSelectedColor(mauve));
    // Copied after the click and before the double click, which must clear the user's colours and
    // leave this list as it is.
    const auto traceProtection = f.image().protectedColors;
    tool.HandleDoubleClick();
    EXPECT_FALSE(f.image().HasSelectedColor(mauve));
    EXPECT_EQ(f.image().protectedColors, traceProtection);
    // A drag beyond the threshold scrolls; a small move still toggles.
    f.press(tool, at(5, 5));
    // Four image pixels at a scale of 4 are 16 window pixels each way, far more than the move of 2
    // that still counts as a click below.
    f.drag(tool, at(9, 9));
    f.release(tool, at(9, 9));
    EXPECT_FALSE(f.image().HasSelectedColor(blue));
    f.press(tool, at(5, 5));
    f.releaseMovedBy(tool, at(5, 5), {2.0f, 2.0f});
    EXPECT_TRUE(f.image().HasSelectedColor(blue));
    // Outside the image nothing changes.
    const auto selectedBefore = f.image().selectedColors;
    // x = 14 lies beyond the last column, 11, so there is no pixel whose colour could be toggled.
    f.click(tool, at(W + 2, 1), at(W + 2, 1));
    EXPECT_EQ(f.image().selectedColors, selectedBefore);
}

// Attaching the mask tool hides the selection and destroying the tool brings it back, so the
// selection is read before, during and after the inner scope.
TEST(MaskTool, PutsTheSelectionAsideAndDisablesTheClipboard)
{
    ToolSettingsGuard guard;
    PaintToolFixture f(1, W, H);
    f.image().SelectRect(SIMD::Rect(2, 2, 6, 5), RegionReplace);
    const Grid before = selectionGrid(f.image());
    {
        MaskTool tool(f.view.get(), &f.data, &f.set().maskRegion);
        ASSERT_TRUE(f.attach(tool));
        EXPECT_FALSE(HasValidSelection(f.image()));
        EXPECT_EQ(tool.GetToolKind(), 3u);
        using Update = void (MaskTool::*)(CCmdUI*);
        for (const Update update :
             {&MaskTool::OnUpdateEditCut, &MaskTool::OnUpdateEditCopy, &MaskTool::OnUpdateEditCopySelection,
              &MaskTool::OnUpdateEditPaste, &MaskTool::OnUpdateEditPasteSelection,
              &MaskTool::OnUpdatePasteModeComposite, &MaskTool::OnUpdatePasteModeReplace,
              &MaskTool::OnUpdateClearClipboard, &MaskTool::OnUpdateSelectAll}) {
            RecordingUI ui;
            // Starts enabled, so a handler that leaves it alone fails.
            ui.enabled = true;
            (tool.*update)(&ui);
            EXPECT_FALSE(ui.enabled);
            EXPECT_EQ(ui.checked, 0);
        }
        // The command refuses as well, so cutting does not depend on the disabled menu entry
        // alone.
        EXPECT_FALSE(tool.OnEditCut());
    }
    EXPECT_EQ(selectionGrid(f.image()), before);
    // A null handle means the region object holds no GDI region any more: the mask display ends
    // with the tool.
    EXPECT_EQ(f.set().maskRegion.GetSafeHandle(), nullptr);
}
