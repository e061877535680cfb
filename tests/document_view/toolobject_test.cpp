// The tool base headless: kinds and commands, activation, the temporary
// hand and pick states, the pointer entries' readout and picks, the drag
// rectangle, the protection, selection and clipboard commands with their
// updates, and the commit's mask refresh.
#include "afx/cmd/cmd_ui.h"
#include "afx/res/resources.h"
#include "common/property/main.h"
#include "frame_window/mainframe.h"
#include "support/recording_cmd_ui.h"
#include "tool_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {

constexpr std::uint32_t white = 0xFFFFFFFFu;
constexpr std::uint32_t grey = 0xFF808080u;
constexpr std::uint32_t black = 0xFF000000u;

using RecordingUI = Kestrova::Test::RecordingUI;

// A tool of a chosen kind that records its hooks and exposes the base's
// protected helpers.
class ProbeTool : public ToolObject {
public:
    // The tool takes the current set's own mask region, so the set must outlive it. Bucket is the
    // default kind because it has a tool button and gives up its modifier keys to the temporary
    // states, unlike the zoom kinds.
    ProbeTool(D2DView* view, D2DViewData* data, ToolKind kind = ToolKinds::PaintBucket)
        : ToolObject(view, data, &data->currentSet().maskRegion), kind_(kind)
    {
    }
    ToolKind GetToolKind() const override { return kind_; }
    bool IsIdle() const override { return idle; }
    bool Activate() override { return accept; }
    // Each hook appends its name and a space, so one string comparison checks which hooks ran, how
    // often and in what order.
    void OnLButtonDown() override { hooks += "down "; }
    void OnLButtonUp() override { hooks += "up "; }
    void OnHover() override { hooks += "hover "; }
    void Cancel() override { hooks += "cancel "; }
    bool OnDoubleClick() override
    {
        hooks += "double ";
        return true;
    }
    using ToolObject::ResizeSelection;

    bool idle = true;
    bool accept = true;
    std::string hooks;

private:
    ToolKind kind_;
};

// The member initialisers read the settings when the guard is made, so it has to be declared
// before a test changes them. The status readout flag is not saved but cleared, as it is static
// and would carry over to the next test.
struct SettingsGuard {
    bool cross = Property::theProp.mainSection.crossCursor.get();
    bool hide = Property::theProp.mainSection.hideProtectMark.get();
    SIMD::Bgr24u paint = Property::theProp.toolOptions.paint.get();
    bool composite = Property::theProp.toolOptions.compositePaste.get();
    ~SettingsGuard()
    {
        Property::theProp.mainSection.crossCursor.set(cross);
        Property::theProp.mainSection.hideProtectMark.set(hide);
        Property::theProp.toolOptions.setPaint(paint);
        Property::theProp.toolOptions.compositePaste.set(composite);
        ToolObject::statusReadout = false;
    }
};

SIMD::PointF at(float x, float y) { return SIMD::PointF(x, y); }

bool sameCursor(const QCursor& a, const QCursor& b)
{
    if (a.shape() != b.shape())
        return false;
    // Standard shapes are equal once their shape matches. Every bitmap cursor reports the same
    // shape, so those also need their hot spot and picture compared.
    return a.shape() != Qt::BitmapCursor ||
           (a.hotSpot() == b.hotSpot() && a.pixmap().toImage() == b.pixmap().toImage());
}

} // namespace

TEST(ToolBase, KindsMapToTheirToolCommandsAndTheOthersToMinusOne)
{
    // The kinds with a button run through 20 consecutive commands, 32848 to 32867. A kind without
    // one must give -1, and so must 0 and a value with all bits set.
    const std::pair<ToolKind, std::int32_t> rows[] = {
        {ToolKinds::RgnRect, 32848},
        {ToolKinds::RgnEllipse, 32849},
        {ToolKinds::RgnLosso, 32850},
        {ToolKinds::RgnWand, 32851},
        {ToolKinds::MaskTool, 32852},
        {ToolKinds::PaintPencil, 32853},
        {ToolKinds::PaintTracePen, 32854},
        {ToolKinds::PaintSolidBrush, 32855},
        {ToolKinds::PaintBucket, 32856},
        {ToolKinds::PaintColorChange, 32857},
        {ToolKinds::PaintRect, 32858},
        {ToolKinds::PaintEllipse, 32859},
        {ToolKinds::PaintLosso, 32860},
        {ToolKinds::PaintLine, 32861},
        {ToolKinds::PaintPolygon, 32862},
        {ToolKinds::PaintPolyFill, 32863},
        {ToolKinds::PaintEraser, 32864},
        {ToolKinds::ZoomTool, 32865},
        {ToolKinds::SpoitTool, 32866},
        {ToolKinds::HandTool, 32867},
        // No tool-box button.
        {ToolKinds::SpoitZoomTool, -1},
        {ToolKinds::PaintBucketTest, -1},
        {ToolKinds::PaintColorRgn, -1},
        {ToolKinds::PaintReplaceColors, -1},
        {ToolKinds::PaintExtractColors, -1},
        {ToolKinds::ToolObject, -1},
        {ToolKinds::PaintObject, -1},
        {ToolKinds::PaintPen, -1},
        {0u, -1},
        {0xFFFFFFFFu, -1},
    };
    for (const auto& [kind, command] : rows)
        EXPECT_EQ(ToolObject::CommandIdOf(kind), command) << std::hex << kind;
}

// Each row attaches a new tool, first to no view and then to the real one. Attaching puts the
// cross cursor in place of the normal one if that option is on, and drops the alternate cursor if
// protection marks are hidden.
TEST(ToolBase, AttachSetsBoundsCommandAndCursorsByTheViewOptions)
{
    SettingsGuard settings;
    ToolFixture f(24, 16, grey);
    struct Case {
        bool cross, hide, hasAlternate, activate;
        bool active, normalIsCross, alternateLeft;
    };
    const Case cases[] = {
        {false, false, true, true, true, false, true}, {true, false, true, true, true, true, true},
        {true, false, false, true, true, true, false}, // no alternate cursor stays none
        {false, true, true, true, true, false, false}, {true, true, true, true, true, true, false},
        {true, true, true, false, false, false, true}, // refused: cursors untouched
    };
    const QCursor cross = AfxLoadCursor(4096);
    for (const Case& c : cases) {
        Property::theProp.mainSection.crossCursor.set(c.cross);
        Property::theProp.mainSection.hideProtectMark.set(c.hide);
        ProbeTool tool(nullptr, &f.data);
        tool.accept = c.activate;
        if (c.hasAlternate)
            tool.alternateCursor = QCursor(Qt::ForbiddenCursor);
        EXPECT_FALSE(tool.Attach(nullptr, false)) << "a null view is refused";
        EXPECT_EQ(tool.view, nullptr);
        // The line flag comes from the argument and not from the image, which is a paint image
        // here. View, command and bounds are expected even in the row where Activate refuses; such
        // a tool differs in being inactive and keeping its own cursors.
        EXPECT_EQ(tool.Attach(f.view.get(), true), c.active);
        EXPECT_EQ(tool.active, c.active);
        EXPECT_TRUE(tool.lineImage);
        EXPECT_EQ(tool.view, f.view.get());
        EXPECT_EQ(tool.toolCommand, 32856);
        // The maximum point is the size less one, so 24 x 16 gives (23, 15).
        EXPECT_EQ(tool.imageMaxPoint.x(), 23.0f);
        EXPECT_EQ(tool.imageMaxPoint.y(), 15.0f);
        EXPECT_EQ(tool.toolFlags & 0x40u, 0u) << "no backup picture";
        EXPECT_EQ(sameCursor(*tool.normalCursor, cross), c.normalIsCross);
        EXPECT_EQ(tool.alternateCursor.has_value(), c.alternateLeft);
    }
}

// The inner braces end each tool's life before the check that follows. The first tool was attached
// and takes the undo copy with it; the second is built on the same view but not attached, so its
// destructor must leave the copy alone.
TEST(ToolBase, DeletingAToolThatWasNeverActivatedLeavesTheUndoCopy)
{
    ToolFixture f(8, 8, grey);
    {
        ProbeTool tool(f.view.get(), &f.data);
        ASSERT_TRUE(tool.Attach(f.view.get(), false));
    }
    EXPECT_FALSE(f.set().undo.previous().HasBitmap()) << "an active tool drops the copy";
    // The first tool dropped the copy, so it is made again here; without it the last check would
    // have nothing to find.
    ASSERT_TRUE(f.set().InitUndo());
    ASSERT_TRUE(f.set().HoldUndoData(true));
    ASSERT_TRUE(f.set().undo.previous().HasBitmap());
    {
        ProbeTool tool(f.view.get(), &f.data);
    }
    EXPECT_TRUE(f.set().undo.previous().HasBitmap());
}

// Each row is one event on the same tool; the states after it.
TEST(ToolBase, TemporaryStatesFollowKeysPressesAndReleases)
{
    SettingsGuard settings;
    ToolFixture f(40, 30, grey);
    enum Event { Key, Hover, Down, Drag, Up, Double, CancelOp, Busy, Idle };
    struct Row {
        Event event;
        // A sum of modifier bits: 1 is Shift, 2 is Ctrl and 4 is Alt. Shift alone arms the hand,
        // while the rows with 2, 3 and 5 turn on the pick state, so Ctrl or Alt wins over Shift.
        std::int32_t code;
        ToolKind kind; // the tool of the row (a change makes a new tool)
        bool consumed;
        std::int32_t hand;
        bool pick;
        const char* hooks; // hooks called so far on this tool
    };
    const ToolKind bucket = ToolKinds::PaintBucket, zoom = ToolKinds::ZoomTool;
    // The rows depend on each other, so inserting or moving one changes what the later ones must
    // expect. A cancel during a temporary state just ends that state; the next cancel, with none
    // active, reaches the tool. A double click in the pick state likewise ends it without calling
    // the tool's hook.
    const Row rows[] = {
        {Key, 1, bucket, true, HandArmed, false, ""},
        {Key, 1, bucket, true, HandArmed, false, ""},
        {Down, 1, bucket, true, HandGrabbing, false, ""},
        {Drag, 1, bucket, true, HandGrabbing, false, ""},
        {Up, 1, bucket, true, HandNone, false, ""}, // the release ends it with Shift held
        {Hover, 1, bucket, false, HandArmed, false, ""},
        {Key, 0, bucket, false, HandNone, false, ""},
        {Key, 2, bucket, true, HandNone, true, ""},
        {Key, 5, bucket, true, HandNone, true, ""},
        {Down, 2, bucket, true, HandNone, true, ""},
        {Double, 2, bucket, true, HandNone, false, ""},
        {Key, 3, bucket, true, HandNone, true, ""},
        {CancelOp, 3, bucket, false, HandNone, false, ""},
        {Key, 1, bucket, true, HandArmed, false, ""},
        {CancelOp, 1, bucket, false, HandNone, false, ""},
        {CancelOp, 0, bucket, false, HandNone, false, "cancel "},
        {Busy, 0, bucket, false, HandNone, false, "cancel "},
        {Key, 1, bucket, false, HandNone, false, "cancel "}, // a busy tool keeps its keys
        {Key, 2, bucket, false, HandNone, false, "cancel "},
        {Idle, 0, bucket, false, HandNone, false, "cancel "},
        {Down, 0, bucket, false, HandNone, false, "cancel down "},
        {Up, 0, bucket, false, HandNone, false, "cancel down up "},
        {Key, 2, zoom, false, HandNone, false, ""}, // zoom tools keep Ctrl and Alt
        {Hover, 6, zoom, false, HandNone, false, "hover "},
        {Key, 1, zoom, true, HandArmed, false, "hover "},
    };
    std::unique_ptr<ProbeTool> tool;
    ToolKind kindOfTool = 0;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        // A change of kind starts a new tool, whose hook record and states are empty again; rows
        // of one kind must therefore stay together.
        if (!tool || kindOfTool != r.kind) {
            tool = std::make_unique<ProbeTool>(f.view.get(), &f.data, r.kind);
            ASSERT_TRUE(tool->Attach(f.view.get(), false));
            kindOfTool = r.kind;
        }
        bool consumed = false;
        switch (r.event) {
        case Key: consumed = tool->HandleKeyState(r.code, at(5, 5), at(5, 5)); break;
        case Hover:
            tool->HandleHover(r.code, at(5, 5), at(5, 5));
            consumed = r.consumed; // the hooks column tells whether the hover reached the tool
            break;
        case Down: consumed = tool->HandleLButtonDown(r.code, at(5, 5), at(5, 5), SIMD::PointerSample()); break;
        case Drag: consumed = tool->HandleLButtonDrag(r.code, at(6, 6), at(6, 6), nullptr); break;
        case Up:
            tool->HandleLButtonUp(r.code, at(6, 6), at(6, 6), nullptr);
            // Whether the release was consumed is read from the absence of "up" in the record. The
            // record accumulates, so after the first release that reaches a tool, a later one on
            // that tool could not be shown as consumed.
            consumed = tool->hooks.find("up") == std::string::npos;
            break;
        case Double: consumed = tool->HandleDoubleClick(); break;
        case CancelOp: tool->CancelOperation(); break;
        case Busy: tool->idle = false; break;
        case Idle: tool->idle = true; break;
        }
        EXPECT_EQ(consumed, r.consumed) << "row " << i;
        EXPECT_EQ(tool->handState, r.hand) << "row " << i;
        EXPECT_EQ(tool->pickState, r.pick) << "row " << i;
        EXPECT_EQ(tool->hooks, r.hooks) << "row " << i;
    }
}

// Cursor 4100 belongs to the armed hand, 4101 to the grabbing one and 4102 to the pick state.
// After the release the arrow is back although the code still says Shift, because the hand stays
// off until the next key or hover event.
TEST(ToolBase, TemporaryStatesShowTheirCursors)
{
    ToolFixture f(40, 30, grey);
    ProbeTool tool(f.view.get(), &f.data);
    ASSERT_TRUE(tool.Attach(f.view.get(), false));
    tool.HandleKeyState(1, at(5, 5), at(5, 5));
    EXPECT_TRUE(sameCursor(*tool.currentCursor, AfxLoadCursor(4100)));
    tool.HandleLButtonDown(1, at(5, 5), at(5, 5), SIMD::PointerSample());
    EXPECT_TRUE(sameCursor(*tool.currentCursor, AfxLoadCursor(4101)));
    tool.HandleLButtonUp(1, at(5, 5), at(5, 5), nullptr);
    EXPECT_EQ(tool.currentCursor->shape(), Qt::ArrowCursor);
    tool.HandleKeyState(2, at(5, 5), at(5, 5));
    EXPECT_TRUE(sameCursor(*tool.currentCursor, AfxLoadCursor(4102)));
}

TEST(ToolBase, AlternateCursorMarksProtectedPixels)
{
    ToolFixture f(10, 10, grey);
    f.setPixel(2, 2, black); // a trace colour, protected on a paint image
    ProbeTool tool(f.view.get(), &f.data);
    // Set before Attach, which decides by the view options whether the alternate cursor stays.
    tool.alternateCursor = QCursor(Qt::ForbiddenCursor);
    ASSERT_TRUE(tool.Attach(f.view.get(), false));
    ASSERT_TRUE(f.set().image.HasProtectedColor(black));
    // setPixel writes straight into the image memory, so the mask knows nothing of the black pixel
    // until it is rebuilt here.
    f.set().image.UpdateMask(f.set().image.image.source().rect());
    // The point (2.9, 2.1) falls in pixel (2, 2), the black one. Outside the image the sides
    // differ: x = 12 to the right shows the alternate cursor, x = -0.5 to the left does not.
    for (const auto& [x, y, forbidden] :
         {std::tuple{5.5f, 5.5f, false}, {2.9f, 2.1f, true}, {12.0f, 3.0f, true}, {-0.5f, 3.0f, false}}) {
        tool.HandleHover(0, at(x, y), at(x, y));
        EXPECT_EQ(tool.currentCursor->shape() == Qt::ForbiddenCursor, forbidden) << x << "," << y;
    }
}

TEST(ToolBase, HandDragMovesTheCentreAgainstThePointerOverTheScale)
{
    ToolFixture f(200, 100, grey);
    f.view->scaledData.SetScaleValue(2.0f);
    f.view->scaledData.scrollPos = at(100, 50);
    ProbeTool tool(f.view.get(), &f.data);
    ASSERT_TRUE(tool.Attach(f.view.get(), false));
    tool.HandleKeyState(1, at(40, 40), at(60, 30));
    tool.HandleLButtonDown(1, at(40, 40), at(60, 30), SIMD::PointerSample());
    // Counted after the press, so a redraw caused by the press is not taken for one of the drag's.
    const int redraws = f.view->redraws;
    tool.HandleLButtonDrag(1, at(70, 20), at(75, 20), nullptr);
    // The pointer moved (30, -20) in the window, which is (15, -10) in the image at scale 2. The
    // centre moves the opposite way: 100 - 15 = 85 and 50 + 10 = 60.
    EXPECT_FLOAT_EQ(f.view->scaledData.scrollPos.x(), 85.0f);
    EXPECT_FLOAT_EQ(f.view->scaledData.scrollPos.y(), 60.0f);
    EXPECT_FLOAT_EQ(f.view->scaledData.scale, 2.0f);
    EXPECT_GE(f.view->redraws, redraws + 2) << "the pan redraws at once, then every view of the set";
    EXPECT_TRUE(f.view->tracked.empty()) << "a consumed drag tracks nothing";
}

TEST(ToolBase, HoverReadoutCoversTheLastColumnAndClearsOnceOutside)
{
    SettingsGuard settings;
    ToolFixture f(20, 10, grey);
    ProbeTool tool(f.view.get(), &f.data);
    ASSERT_TRUE(tool.Attach(f.view.get(), false));
    // The flag is static and may be left on by an earlier tool, so the test puts it in a known
    // state first.
    ToolObject::statusReadout = false;
    tool.HandleHover(0, at(1, 1), at(19.0f, 9.0f));
    EXPECT_TRUE(ToolObject::statusReadout) << "x = w - 1 is inside";
    // The limit is the maximum point (19, 9) and not the image's far edge, so the right part of
    // the last column, from just above 19 to 20, gives no readout.
    tool.HandleHover(0, at(1, 1), at(19.5f, 9.0f));
    EXPECT_FALSE(ToolObject::statusReadout) << "x = w - 0.5 is beyond the maximum point";
    // The view is told of both hovers, the one beyond the limit included; just the readout depends
    // on the position.
    ASSERT_EQ(f.view->tracked.size(), 2u);
    EXPECT_EQ(f.view->tracked[1].x(), 19.5f);
    EXPECT_EQ(tool.hooks, "hover hover ");
}

TEST(ToolBase, RightClickPicksWithinTheThresholdAndBeepsWhereNoPixelIs)
{
    ToolFixture f(20, 10, grey);
    f.setPixel(3, 3, white);
    f.setPixel(4, 3, 0xFF102030u);
    ProbeTool tool(f.view.get(), &f.data);
    ASSERT_TRUE(tool.Attach(f.view.get(), false));
    struct Case {
        float moveX;
        SIMD::PointF point;
        bool posted;
        WPARAM colour;
        int beeps;
    };
    // The colour is posted with red in the low byte, so the pixel 0xFF102030 arrives as 0x302010.
    // The image is 20 wide, which makes x = 20 the first position without a pixel.
    const Case cases[] = {
        {9.0f, at(3.5f, 3.5f), true, 0xFFFFFFu, 0}, // white is a colour, not "none"
        {9.99f, at(4.2f, 3.0f), true, 0x302010u, 0},
        {10.0f, at(3.5f, 3.5f), false, 0, 0}, // the threshold itself is a drag
        {0.0f, at(20.0f, 3.0f), false, 0, 1}, // the far edge has no pixel
        {0.0f, at(25.0f, -4.0f), false, 0, 1},
    };
    for (const Case& c : cases) {
        // The fixture's recorder lives through all the cases, so its messages and beeps are
        // cleared before each one.
        f.frame.messages.clear();
        f.frame.beeps = 0;
        tool.HandleRButtonDown(0, at(100, 100), c.point);
        tool.HandleRButtonUp(0, at(100 + c.moveX, 100), c.point);
        ASSERT_EQ(f.frame.messages.size(), c.posted ? 1u : 0u) << c.moveX;
        if (c.posted) {
            EXPECT_EQ(f.frame.messages[0].message, UINT(WM_PICKED_COLOR));
            EXPECT_EQ(f.frame.messages[0].wParam, c.colour);
            EXPECT_EQ(f.frame.messages[0].lParam, 0);
        }
        EXPECT_EQ(f.frame.beeps, c.beeps);
    }
    f.view->beepEnabled = 0;
    tool.HandleRButtonDown(0, at(100, 100), at(30, 3));
    tool.HandleRButtonUp(0, at(100, 100), at(30, 3));
    // The single beep is the one left by the last case of the loop, as the counter was not cleared
    // after it. The click at (30, 3) lies outside the image and would have made it 2.
    EXPECT_EQ(f.frame.beeps, 1) << "no beep while the view's flag is clear";
}

// In the pick state there is no drag threshold: the window point moves by up to 50 and each event
// still picks. The press and the two drags post three messages though all pixels are grey, so
// repeats are not filtered. The release at x = 22 has no pixel and beeps, and it ends the state
// even with Ctrl held.
TEST(ToolBase, PickStatePostsOnPressEveryDragAndRelease)
{
    ToolFixture f(20, 10, grey);
    ProbeTool tool(f.view.get(), &f.data);
    ASSERT_TRUE(tool.Attach(f.view.get(), false));
    ASSERT_TRUE(tool.HandleKeyState(2, at(0, 0), at(1, 1)));
    EXPECT_TRUE(tool.HandleLButtonDown(2, at(0, 0), at(1, 1), SIMD::PointerSample()));
    EXPECT_TRUE(tool.HandleLButtonDrag(2, at(5, 0), at(2, 1), nullptr));
    EXPECT_TRUE(tool.HandleLButtonDrag(2, at(9, 0), at(3, 1), nullptr));
    tool.HandleLButtonUp(2, at(50, 0), at(22, 1), nullptr);
    EXPECT_EQ(f.frame.messages.size(), 3u);
    EXPECT_EQ(f.frame.beeps, 1) << "the release outside the image";
    EXPECT_FALSE(tool.pickState);
    EXPECT_EQ(tool.hooks, "");
}

TEST(ToolBase, StrokeSamplesPassToTheToolUntilTheRelease)
{
    ToolFixture f(20, 10, grey);
    struct Counting : ProbeTool {
        using ProbeTool::ProbeTool;
        // Looks at the batches while the hook runs, since the base empties the list afterwards; a
        // check after the release would find nothing.
        void OnLButtonUp() override { seen = sampleBatches.size(); }
        std::size_t seen = 0;
    } tool(f.view.get(), &f.data);
    ASSERT_TRUE(tool.Attach(f.view.get(), false));
    tool.HandleLButtonDown(0, at(0, 0), at(1, 1), SIMD::PointerSample(1.0f, 1.0f, 0.5f));
    EXPECT_EQ(tool.pressSample.isMouse, 0);
    EXPECT_EQ(tool.pressSample.pressure, 0.5f);
    tool.HandleLButtonDrag(0, at(1, 0), at(2, 1), std::make_unique<SIMD::PointerSampleBatch>(3));
    tool.HandleLButtonUp(0, at(2, 0), at(3, 1), std::make_unique<SIMD::PointerSampleBatch>(2));
    // Batches are counted, not the samples in them: one from the drag and one from the release.
    // The release must therefore store its batch before it calls the hook.
    EXPECT_EQ(tool.seen, 2u) << "the final batch arrives before the hook";
    EXPECT_TRUE(tool.sampleBatches.empty());
    // The release puts back a default sample, which counts as a mouse, so the pen's pressure does
    // not reach the next press.
    EXPECT_EQ(tool.pressSample.isMouse, 1);
}

// The distance is taken from the press to the latest pointer position, here set by a hover. At
// 9.99 across the double click reaches the tool; at 10 down it is refused, and the record gains no
// second "double".
TEST(ToolBase, DoubleClickReachesTheToolOnlyWithinTheThreshold)
{
    ToolFixture f(20, 10, grey);
    ProbeTool tool(f.view.get(), &f.data);
    ASSERT_TRUE(tool.Attach(f.view.get(), false));
    tool.HandleLButtonDown(0, at(10, 10), at(1, 1), SIMD::PointerSample());
    tool.HandleHover(0, at(19.99f, 10), at(1, 1));
    EXPECT_TRUE(tool.HandleDoubleClick());
    tool.HandleHover(0, at(10, 20), at(1, 1));
    EXPECT_FALSE(tool.HandleDoubleClick());
    EXPECT_EQ(tool.hooks, "down hover double hover ");
}

TEST(ToolBase, DragRectangleByModifierCode)
{
    ToolFixture f(40, 30, grey);
    ProbeTool tool(f.view.get(), &f.data);
    ASSERT_TRUE(tool.Attach(f.view.get(), false));
    struct Case {
        SIMD::PointF press, current;
        std::int32_t code;
        SIMD::Rect expected;
    };
    // The press stays the first corner, so left may exceed right. The smaller end is rounded down
    // and the larger goes to the next whole number: 10.2 to 5 gives 11 and 5. Codes 1 and 4 make a
    // square of the shorter side. Two or more modifiers centre the shape on the press, and code 2
    // in the sum lifts the clamp, except in code 3.
    const Case cases[] = {
        {at(10.2f, 10.7f), at(5.0f, 20.0f), 0, SIMD::Rect(11, 10, 5, 21)},
        {at(7.5f, 8.5f), at(7.5f, 8.5f), 0, SIMD::Rect(8, 9, 7, 8)}, // one point: edges not reordered
        {at(10, 10), at(50, 40), 2, SIMD::Rect(10, 10, 51, 41)},     // Ctrl: unclamped
        {at(10, 10), at(50, 40), 0, SIMD::Rect(10, 10, 40, 30)},
        {at(-5, -5), at(50, 50), 0, SIMD::Rect()},             // both outside
        {at(40, 30), at(-3, -3), 0, SIMD::Rect(40, 30, 0, 0)}, // the far edge counts as inside
        {at(10, 10), at(20, 15), 1, SIMD::Rect(10, 10, 16, 16)},
        {at(10, 10), at(20, 15), 4, SIMD::Rect(10, 10, 16, 16)},
        {at(10, 10), at(20, 15), 3, SIMD::Rect(0, 4, 20, 16)},
        {at(10, 10), at(20, 15), 6, SIMD::Rect(-1, 4, 21, 16)},
        {at(10, 10), at(20, 15), 7, SIMD::Rect(4, 4, 16, 16)},
        {at(3, 10), at(20, 25), 5, SIMD::Rect(0, 7, 6, 13)},
        {at(3, 10), at(20, 25), 7, SIMD::Rect(-13, -6, 19, 26)},
    };
    for (const Case& c : cases) {
        // The three inputs are set directly, without pointer events, so the temporary states can't
        // take the modifier codes for themselves.
        tool.pressImagePoint = c.press;
        tool.currentImagePoint = c.current;
        tool.modifierCode = c.code;
        // Filled with unrelated numbers, so a case in which the rectangle is not written fails,
        // including the empty result when both points are outside.
        SIMD::Rect out(1, 2, 3, 4);
        const SIMD::Rect result = tool.GetDragRect(out);
        EXPECT_TRUE(result.bounds() == c.expected.bounds()) << c.code << ": " << result.left() << "," << result.top()
                                                            << "," << result.right() << "," << result.bottom();
        EXPECT_TRUE(out.bounds() == result.bounds());
    }
}

TEST(ToolCommands, MaskModesAndTheirChecksFollowTheImage)
{
    ToolFixture f(8, 8, grey);
    ProbeTool tool(f.view.get(), &f.data);
    ASSERT_TRUE(tool.Attach(f.view.get(), false));
    struct Row {
        void (ToolObject::*command)();
        MaskMode mode;
    };
    // On comes last, so no row starts in the mode it sets and each command has a change to make.
    const Row rows[] = {{&ToolObject::OnMaskOff, MaskModeOff},
                        {&ToolObject::OnMaskInvert, MaskModeInvert},
                        {&ToolObject::OnMaskOn, MaskModeOn}};
    for (const Row& r : rows) {
        const int refreshes = f.view->toolBarRefreshes;
        const int invalidations = f.view->invalidations;
        // Cleared before the command, so the flag being set afterwards is the command's own work.
        f.view->scaledBitmapDirty = false;
        (tool.*r.command)();
        EXPECT_EQ(f.set().image.maskMode, r.mode);
        EXPECT_EQ(Property::theProp.toolOptions.maskMode.get(), r.mode);
        EXPECT_TRUE(f.view->scaledBitmapDirty);
        EXPECT_EQ(f.view->invalidations, invalidations + 1);
        EXPECT_EQ(f.view->toolBarRefreshes, refreshes + 1);
        RecordingUI on, invert, off;
        tool.OnUpdateMaskOn(&on);
        tool.OnUpdateMaskInvert(&invert);
        tool.OnUpdateMaskOff(&off);
        EXPECT_EQ(on.checked, r.mode == MaskModeOn ? 1 : 0);
        EXPECT_EQ(invert.checked, r.mode == MaskModeInvert ? 1 : 0);
        EXPECT_EQ(off.checked, r.mode == MaskModeOff ? 1 : 0);
        EXPECT_TRUE(on.enabled && invert.enabled && off.enabled);
    }
    // The update copies the image's mode into the settings.
    f.set().image.SetMaskMode(MaskModeOff);
    // The image's mode was changed behind the settings' back, and asking for the state of one menu
    // item is enough to bring them into line.
    RecordingUI ui;
    tool.OnUpdateMaskOn(&ui);
    EXPECT_EQ(Property::theProp.toolOptions.maskMode.get(), MaskModeOff);
}

TEST(ToolCommands, TraceColourProtectionRowsOverMaskModes)
{
    ToolFixture f(8, 8, grey);
    ProbeTool tool(f.view.get(), &f.data);
    ASSERT_TRUE(tool.Attach(f.view.get(), false));
    ViewBitmap& image = f.set().image;
    const SIMD::Bgr24u red = SIMD::Bgr24u(0x0000FFu);
    const std::uint32_t redPixel = 0xFFFF0000u;
    // A paint image starts with the trace colours protected, mask mode 0.
    ASSERT_TRUE(image.HasProtectedColor(redPixel));
    // The command is a toggle: red starts out protected, so this first call releases it, both as a
    // protected and as a selected colour.
    tool.OnProtectTraceColor(red);
    EXPECT_FALSE(image.HasProtectedColor(redPixel));
    EXPECT_FALSE(image.HasSelectedColor(redPixel));
    struct Row {
        MaskMode mode;
        bool redProtected;
        bool traceEnabled, traceChecked, protectAll, releaseAll;
    };
    // In invert mode the check is reversed: red shows as protected when it is not in the list. The
    // two group commands swap their limits in the same way. With every trace colour listed,
    // "protect all" has nothing to do in the normal mode, and "release all" has nothing to do in
    // the inverted one.
    const Row rows[] = {
        {MaskModeOn, false, true, false, true, true},     {MaskModeOn, true, true, true, false, true},
        {MaskModeInvert, false, true, true, true, true},  {MaskModeInvert, true, true, false, true, false},
        {MaskModeOff, false, false, false, false, false}, {MaskModeOff, true, false, false, false, false},
    };
    for (const Row& r : rows) {
        image.SetMaskMode(r.mode);
        // Toggles just when the state differs from the row's, as a second call would undo the
        // first. This also means the toggle has to work in every mask mode, even where the menu
        // item is disabled.
        if (image.HasProtectedColor(redPixel) != r.redProtected)
            tool.OnProtectTraceColor(red);
        ASSERT_EQ(image.HasProtectedColor(redPixel), r.redProtected);
        RecordingUI trace, all, release;
        tool.OnUpdateProtectTraceColor(&trace, red);
        tool.OnUpdateProtectAllTraceColors(&all);
        tool.OnUpdateReleaseAllTraceColors(&release);
        EXPECT_EQ(trace.enabled, r.traceEnabled) << r.mode << r.redProtected;
        EXPECT_EQ(trace.checked, r.traceChecked ? 1 : 0) << r.mode << r.redProtected;
        EXPECT_EQ(all.enabled, r.protectAll) << r.mode << r.redProtected;
        EXPECT_EQ(release.enabled, r.releaseAll) << r.mode << r.redProtected;
        EXPECT_EQ(all.checked, 0);
    }
    image.SetMaskMode(MaskModeOn);
    tool.OnReleaseAllTraceColors();
    EXPECT_TRUE(image.protectedColors.empty());
    tool.OnProtectAllTraceColors();
    EXPECT_EQ(image.protectedColors.size(), 7u);
    RecordingUI all;
    tool.OnUpdateProtectAllTraceColors(&all);
    EXPECT_FALSE(all.enabled) << "nothing left to protect";
}

TEST(ToolCommands, ProtectionToggleOfAUserSelectedColourAndItsRelease)
{
    ToolFixture f(8, 8, grey);
    ProbeTool tool(f.view.get(), &f.data);
    ASSERT_TRUE(tool.Attach(f.view.get(), false));
    ViewBitmap& image = f.set().image;
    const std::uint32_t greenPixel = 0xFF00FF00u;
    // Green is a trace colour and starts out protected, so it has to be released before it can be
    // chosen as a user colour.
    tool.OnProtectTraceColor(SIMD::Bgr24u(0x00FF00u)); // release the trace green
    ASSERT_TRUE(image.SelectColor(greenPixel));        // chosen with the protection tool
    ASSERT_TRUE(image.SelectColor(grey));
    tool.OnProtectTraceColor(SIMD::Bgr24u(0x00FF00u));
    EXPECT_FALSE(image.HasProtectedColor(greenPixel)) << "a selected colour does not become protected";
    EXPECT_TRUE(image.HasSelectedColor(greenPixel));
    RecordingUI ui;
    tool.OnUpdateReleaseUserColorProtection(&ui);
    EXPECT_TRUE(ui.enabled);
    tool.OnReleaseUserColorProtection();
    EXPECT_FALSE(image.HasSelectedColor(grey));
    // Equal counts mean that no selected colour is left beyond the protected ones, which is also
    // why the command is disabled next.
    EXPECT_EQ(image.selectedColors.size(), image.protectedColors.size());
    tool.OnUpdateReleaseUserColorProtection(&ui);
    EXPECT_FALSE(ui.enabled);
}

TEST(ToolCommands, ProtectAllTraceColorsReleasesTheRestAndRebuildsTheMask)
{
    ToolFixture f(6, 4, grey);
    ViewBitmap& image = f.set().image;
    f.setPixel(1, 1, grey);
    f.setPixel(2, 1, 0xFFFF00FFu); // magenta
    image.ReleaseAllProtectedColors();
    // Grey is not a trace colour. It is made the one protected colour so that the call below has
    // something to release as well as the trace colours to add.
    image.ProtectColor(grey);
    ProtectAllTraceColors(image);
    EXPECT_FALSE(image.HasProtectedColor(grey));
    for (const SIMD::Bgr24u& colour : traceColors)
        EXPECT_TRUE(image.HasProtectedColor(ToPixelColor(colour))) << std::hex << colour.value;
    // Magenta was written directly and no mask update is asked for here, so the pixel can be
    // masked just because ProtectAllTraceColors rebuilt the mask.
    EXPECT_TRUE(image.IsMaskedOut(SIMD::Point(2, 1)));
    EXPECT_FALSE(image.IsMaskedOut(SIMD::Point(1, 1)));
}

TEST(ToolCommands, SelectionCommandsShowTheSelectionAndGrowByN)
{
    ToolFixture f(40, 30, grey);
    ProbeTool tool(f.view.get(), &f.data);
    ASSERT_TRUE(tool.Attach(f.view.get(), false));
    ViewBitmap& image = f.set().image;
    RecordingUI ui;
    // Without a selection the call returns false and makes none. The same holds after the release
    // near the end, where OnSelectionGrow must fail.
    EXPECT_FALSE(tool.ResizeSelection(5, true)) << "no selection: nothing happens";
    tool.OnUpdateSelectionGrow(&ui);
    EXPECT_FALSE(ui.enabled);
    ASSERT_TRUE(image.SelectRect(SIMD::Rect(10, 10, 14, 14), RegionReplace));
    tool.OnUpdateSelectionGrow(&ui);
    EXPECT_TRUE(ui.enabled);
    const int refreshes = f.view->toolBarRefreshes;
    EXPECT_TRUE(tool.ResizeSelection(5, true));
    EXPECT_EQ(f.view->toolBarRefreshes, refreshes + 1);
    // Rectangles include their last row and column. The selection from 10 to 14 is 5 pixels wide
    // and grows by 5 on each side, to 5 up to 19, or 15 pixels.
    const SIMD::Rect grown = image.RegionBoundingRect(image.selection);
    EXPECT_TRUE(grown.bounds() == SIMD::Rect(5, 5, 19, 19).bounds())
        << grown.left() << "," << grown.top() << "," << grown.right() << "," << grown.bottom();
    EXPECT_TRUE(tool.OnSelectionShrink());
    tool.OnSelectionOff();
    // State 1 is a selection switched off and 0 one in force. Switching it off keeps it, unlike
    // the release further down, so it can be switched on again.
    EXPECT_EQ(image.selectionState, 1u);
    tool.OnUpdateSelectionOff(&ui);
    EXPECT_EQ(ui.checked, 1);
    tool.OnSelectionOn();
    EXPECT_EQ(image.selectionState, 0u);
    tool.OnSelectionRelease();
    EXPECT_FALSE(tool.OnSelectionGrow());
    tool.OnSelectModeIntersect();
    EXPECT_EQ(Property::theProp.toolOptions.selectMode.get(), 4);
    tool.OnUpdateSelectModeXor(&ui);
    // No selection is left at this point, so there is nothing to combine with and the item is
    // disabled.
    EXPECT_FALSE(ui.enabled);
    EXPECT_EQ(ui.checked, 0);
    // No guard restores the select mode here, so the test sets it to new itself; otherwise
    // intersect would carry over into the tests that follow.
    tool.OnSelectModeNew();
}

TEST(ToolCommands, UndoRefreshesTheToolBarsOnlyWhenItChangedSomething)
{
    ToolFixture f(8, 8, grey);
    ProbeTool tool(f.view.get(), &f.data);
    ASSERT_TRUE(tool.Attach(f.view.get(), false));
    RecordingUI ui;
    tool.OnUpdateEditUndo(&ui);
    EXPECT_FALSE(ui.enabled);
    EXPECT_FALSE(tool.OnEditUndo());
    EXPECT_EQ(f.view->toolBarRefreshes, 0);
    f.setPixel(1, 1, black);
    // The step is added after the pixel was changed, and undo still brings grey back. The old
    // pixels thus come from a copy taken earlier, and the rectangle tells which part of it belongs
    // to the step.
    f.set().AddUndo(SIMD::Rect(1, 1, 1, 1));
    tool.OnUpdateEditUndo(&ui);
    EXPECT_TRUE(ui.enabled);
    EXPECT_TRUE(tool.OnEditUndo());
    // Still 1 after a refused undo and a successful one: the refused call must not refresh the
    // tool bars.
    EXPECT_EQ(f.view->toolBarRefreshes, 1);
    EXPECT_EQ(f.pixel(1, 1), grey);
    tool.OnUpdateEditRedo(&ui);
    EXPECT_TRUE(ui.enabled);
    EXPECT_TRUE(tool.OnEditRedo());
    EXPECT_EQ(f.pixel(1, 1), black);
}

TEST(ToolCommands, PasteModeSettingAndItsChecks)
{
    SettingsGuard settings;
    ToolFixture f(8, 8, grey);
    ProbeTool tool(f.view.get(), &f.data);
    ASSERT_TRUE(tool.Attach(f.view.get(), false));
    tool.OnPasteModeReplace();
    EXPECT_FALSE(Property::theProp.toolOptions.compositePaste.get());
    EXPECT_EQ(f.view->toolBarRefreshes, 1);
    RecordingUI composite, replace;
    tool.OnUpdatePasteModeComposite(&composite);
    EXPECT_FALSE(composite.enabled) << "no fitting clipboard image";
    EXPECT_EQ(composite.checked, 0);
    // Set by hand in place of a real clipboard image. It enables the item but leaves the check
    // alone, which follows the setting.
    f.set().pasteFits = true;
    tool.OnUpdatePasteModeComposite(&composite);
    tool.OnUpdatePasteModeReplace(&replace);
    EXPECT_TRUE(composite.enabled);
    EXPECT_EQ(composite.checked, 0);
    EXPECT_EQ(replace.checked, 1);
    tool.OnPasteModeComposite();
    EXPECT_TRUE(Property::theProp.toolOptions.compositePaste.get());
}

// The commit refreshes the mask for the colour the operation put down: with
// the pen's eraser end and no painted colour that is white (the pixel 0 on
// a paint image, whose white is transparent), so such pixels of a mask
// built on that value become protected.
TEST(ToolCommands, CommitRefreshesTheMaskForThePaintedColour)
{
    SettingsGuard settings;
    struct Case {
        bool penInverted;
        SIMD::Bgr24u painted;
        bool maskedAfter;
    };
    const Case cases[] = {
        {true, SIMD::Bgr24u::none(), true},     // the eraser end: white
        {false, SIMD::Bgr24u::none(), false},   // the paint colour (black, not selected)
        {false, SIMD::Bgr24u(0xFFFFFFu), true}, // a recorded colour wins
    };
    for (const Case& c : cases) {
        ToolFixture f(8, 8, grey);
        ViewBitmap& image = f.set().image;
        const std::uint32_t erased = ToPixelColor(SIMD::Bgr24u(0xFFFFFFu));
        Property::theProp.toolOptions.setPaint(SIMD::Bgr24u(0x000000u));
        // Clears the trace colours too, so the erased value becomes the one protected colour and
        // black is not among them. In the second case the refresh is then made for black and
        // leaves the pixel at (2, 2) unmasked.
        image.ReleaseAllProtectedColors();
        ASSERT_TRUE(image.ProtectColor(erased));
        ProbeTool tool(f.view.get(), &f.data);
        ASSERT_TRUE(tool.Attach(f.view.get(), false));
        f.setPixel(2, 2, erased); // painted behind the mask's back
        // The mask still shows the state before the write. This makes sure that a masked pixel
        // after the commit is the commit's doing.
        ASSERT_FALSE(image.IsMaskedOut(SIMD::Point(2, 2)));
        tool.penInverted = c.penInverted;
        tool.paintedColors[0] = c.painted;
        // The corners are inclusive, so this is the single pixel (2, 2), not an empty rectangle.
        tool.dirtyRect = SIMD::Rect(2, 2, 2, 2);
        tool.CommitPaint();
        EXPECT_EQ(image.IsMaskedOut(SIMD::Point(2, 2)), c.maskedAfter) << c.penInverted << c.painted.value;
        // The eraser flag and the recorded colour hold for one operation. If the commit kept them,
        // the next stroke would refresh the mask for the wrong colour.
        EXPECT_FALSE(tool.penInverted);
        EXPECT_EQ(tool.paintedColors[0], SIMD::Bgr24u::none());
        EXPECT_EQ(f.set().undo.stepCount(), 1);
    }
}
