// The pen and pencil tools with the real stroke worker, through a recording
// view over real paint and line images and their undo managers: a stroke
// from press to release is one undo step that undo and redo restore, also
// when the release comes while the worker still stamps, when a second
// button ends it, and when a step fails half way (the stroke so far is
// kept as one step and the worker stamps nothing after it). Also run
// under ThreadSanitizer by tools/tsan.
#include "document_view/tool/paint_tool/pen_tool/toolpaintpen.h"
#include "document_view/tool/paint_tool/pen_tool/toolpaintpencil.h"
#include "support/recording_cmd_ui.h"

#include "afx/cmd/cmd_ui.h"
#include "common/error/error_msg_dlg.h"
#include "lib/simd/image/class/pen/pencil_fixture.h"
#include "pixel_reference.h"
#include "tool_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {

// A paint colour apart from the trace colours, which a paint image protects.
constexpr std::uint32_t red = 0xFFE06070u;
// The same colour as red in the form the tool options take. A stamped pixel carries it with alpha
// 0xFF, so the two constants must change together.
constexpr SIMD::Bgr24u redColour = SIMD::Bgr24u::fromRgb(0xE0, 0x60, 0x70);
// An opaque background that equals neither red nor 0, so a stamped pixel and an erased one both
// differ from it.
constexpr std::uint32_t sky = 0xFF6090C0u;

using RecordingUI = Kestrova::Test::RecordingUI;

// The stamp sets, built once as the main window does at start-up.
void buildStamps()
{
    // The initialiser of a function-local static runs once per process, however many tests call
    // buildStamps(). Each pen and pencil test calls it first, so a test can also run alone or in
    // another order.
    static const bool built = [] {
        PencilTest::installDrawingLoader();
        Property::ToolOptionsSection& options = Property::theProp.toolOptions;
        // init receives the addresses of the option values, not copies. They belong to the global
        // theProp, so the pointers outlive this lambda, and both update calls come after the
        // images have been given them.
        SIMD::thePencilImages().init(4624, 4638, 4608, 4622, &options.pencilBlur.get(), &options.pencilBlur.minimum(),
                                     &options.pencilBlur.maximum(), &options.paint.get());
        SIMD::updatePencilImages();
        SIMD::updatePenImages();
        return true;
    }();
    (void)built;
}

// The bounding rectangle of the pixels that differ between a and b.
SIMD::Rect changedRect(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int w)
{
    // A default rectangle counts as invalid and stays so when no pixel differs, which is why
    // callers check isValid() before they read a size.
    SIMD::Rect r;
    // b must be at least as long as a, and w must be the width of the row-major image. With w =
    // 40, index 620 is x = 620 % 40 = 20 and y = 620 / 40 = 15.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            // Corners are inclusive: the single pixel (20, 15) is the rectangle (20, 15, 20, 15),
            // and united() then grows the result around it.
            const SIMD::Rect one(int(i % std::size_t(w)), int(i / std::size_t(w)), int(i % std::size_t(w)),
                                 int(i / std::size_t(w)));
            r = r.isValid() ? r.united(one) : one;
        }
    return r;
}

// Counts differing pixels by adding the comparison as 0 or 1. The same length rule holds as in
// changedRect.
int countChanged(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

// Makes count evenly spaced samples on the line, leaving out from and ending exactly on to. The
// start is left out because the press or the batch before it has already delivered that point, so
// batches can be chained without a doubled sample.
std::unique_ptr<SIMD::PointerSampleBatch> penBatch(SIMD::PointF from, SIMD::PointF to, int count, float pressure)
{
    auto batch = std::make_unique<SIMD::PointerSampleBatch>();
    // Starting at 1 gives t = 1/count up to 1. From (20, 20) to (60, 20) with 40 samples, x runs
    // 21, 22, and so on to 60. A count of 0 gives an empty batch and never reaches the division.
    for (int i = 1; i <= count; ++i) {
        const float t = float(i) / float(count);
        batch->emplace_back(from.x() + (to.x() - from.x()) * t, from.y() + (to.y() - from.y()) * t, pressure);
    }
    return batch;
}

// The solid brush with a step that fails once the stroke is drawing.
class FailingBrush : public PaintSolidBrush {
public:
    using PaintSolidBrush::PaintSolidBrush;
    // 2 is the stroke state that the click test reads between press and release. Setting -1 later
    // turns the failure off, so the same tool object can draw a normal stroke.
    int failAtState = 2;

protected:
    bool StrokeStep(SIMD::Rect& rect) override
    {
        // The real step runs before the throw, so its stamps may already be on their way to the
        // image when the exception leaves. The undo step kept by the abort has to cover those
        // pixels too.
        const bool result = PaintSolidBrush::StrokeStep(rect);
        // The state is read after the base step, so it is the state that step left behind, not the
        // one it was entered with.
        if (strokeState_ == failAtState)
            throw std::runtime_error("stroke step failed");
        return result;
    }
};

} // namespace

// Pins the numeric kinds, the command ids derived from them and the flag bits. Other code can
// depend on these values, so a change here is a change of interface and not of detail.
TEST(PenTool, KindsCommandsAndThePenFlags)
{
    buildStamps();
    ToolSettingsGuard guard;
    PaintToolFixture f(1, 16, 16);
    // Each tool gets a region of its own. They are declared before the tools because locals are
    // destroyed in reverse order, so the pointer a tool holds stays valid through its destructor.
    CRgn r1, r2, r3;
    PaintTracePen trace(f.view.get(), &f.data, &r1);
    PaintSolidBrush brush(f.view.get(), &f.data, &r2);
    PaintPencil pencil(f.view.get(), &f.data, &r3);
    EXPECT_EQ(trace.GetToolKind(), 0x400000u);
    EXPECT_EQ(brush.GetToolKind(), 0x600000u);
    EXPECT_EQ(pencil.GetToolKind(), 0x100000u);
    // The lookup is a static function of the kind alone, so it needs no tool that is attached or
    // current.
    EXPECT_EQ(ToolObject::CommandIdOf(trace.GetToolKind()), 32854);
    EXPECT_EQ(ToolObject::CommandIdOf(brush.GetToolKind()), 32855);
    EXPECT_EQ(ToolObject::CommandIdOf(pencil.GetToolKind()), 32853);
    // The casts give the braced list one element type. Pointers to three different classes would
    // leave the type of the list undeducible.
    for (ToolObject* tool :
         {static_cast<ToolObject*>(&trace), static_cast<ToolObject*>(&brush), static_cast<ToolObject*>(&pencil)}) {
        EXPECT_TRUE(tool->IsPenTool());
        EXPECT_TRUE(tool->UsesPaintColor());
    }
    // Masked, so that the other bits of toolFlags may change without failing the test.
    EXPECT_EQ(brush.toolFlags & 2u, 2u);
    EXPECT_EQ(pencil.toolFlags & 4u, 4u);
}

// Press and release at one point must still stamp. The test checks the state on both sides of the
// release, then size, place and colour of the tip, and last the whole image through undo and redo.
TEST(PenTool, AClickWithoutMovementIsOneTipAndOneStepThatUndoAndRedoRestore)
{
    buildStamps();
    ToolSettingsGuard guard;
    Property::theProp.toolOptions.paint.set(redColour);
    Property::theProp.toolOptions.penWidth.set(9);
    PaintToolFixture f(1, 40, 30);
    CRgn region;
    PaintSolidBrush tool(f.view.get(), &f.data, &region);
    ASSERT_TRUE(f.attach(tool));
    // Taken after attach, so the comparison shows what the stroke did and not what attaching the
    // tool may have done.
    const std::vector<std::uint32_t> before = pixelsOf(f.image());
    f.press(tool, {20.0f, 15.0f});
    EXPECT_FALSE(tool.IsIdle());
    // The stroke is under way as soon as the press returns, before any movement. The release must
    // bring the state back to 0 and leave the tool idle.
    EXPECT_EQ(tool.strokeState(), 2);
    f.release(tool, {20.0f, 15.0f});
    EXPECT_EQ(tool.strokeState(), 0);
    EXPECT_TRUE(tool.IsIdle());
    const std::vector<std::uint32_t> after = pixelsOf(f.image());
    EXPECT_EQ(f.steps(), 1);
    // A round tip of 9 pixels about the point, all of the paint colour.
    const SIMD::Rect changed = changedRect(before, after, 40);
    ASSERT_TRUE(changed.isValid());
    // For a width of 9 the bounds 8 to 10 leave one pixel either way for how the round tip falls
    // on the pixel grid.
    EXPECT_LE(changed.width(), 10);
    EXPECT_GE(changed.width(), 8);
    EXPECT_TRUE(changed.contains(SIMD::Point(20, 15)));
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i] != before[i]) {
            // Exact equality also demands hard edges: a pixel blended with the background would
            // fail. ASSERT leaves the test at the first wrong pixel instead of reporting each one.
            ASSERT_EQ(after[i], red);
        }
    }
    // Whole images are compared, so a pixel the step failed to record would show after Undo, and
    // one it failed to keep would show after Redo.
    ASSERT_TRUE(f.set().Undo());
    EXPECT_EQ(pixelsOf(f.image()), before);
    ASSERT_TRUE(f.set().Redo());
    EXPECT_EQ(pixelsOf(f.image()), after);
}

// Runs the same horizontal stroke with mouse and pen and compares the height of the changed area,
// which is the tip size across the stroke.
TEST(PenTool, TipsFollowThePressureOnlyWithAPenAndThePressureOption)
{
    buildStamps();
    struct Case {
        bool penStroke, pressureOption;
        bool smaller;
    };
    // Height of the first full-size stroke, against which the second is compared. The two cases
    // that are not smaller must therefore draw equally high.
    int full = 0;
    for (const Case c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(::testing::Message() << c.penStroke << c.pressureOption);
        // Made afresh for each case and before the options are set, so it surrounds all the
        // changes of that case.
        ToolSettingsGuard guard;
        Property::ToolOptionsSection& options = Property::theProp.toolOptions;
        options.paint.set(redColour);
        options.penWidth.set(21);
        options.penStroke.set(c.penStroke);
        options.penPressure.set(c.pressureOption);
        PaintToolFixture f(1, 80, 40);
        CRgn region;
        PaintSolidBrush tool(f.view.get(), &f.data, &region);
        ASSERT_TRUE(f.attach(tool));
        const std::vector<std::uint32_t> before = pixelsOf(f.image());
        // Pen samples at a quarter of the full pressure (the mouse's are 1).
        const SIMD::PointerSample down(20.0f, 20.0f, 0.25f);
        // The mouse case passes a default sample and no batch, so the pressure of 0.25 reaches the
        // tool only in the pen cases.
        f.press(tool, {20.0f, 20.0f}, c.penStroke ? down : SIMD::PointerSample());
        f.drag(tool, {60.0f, 20.0f}, c.penStroke ? penBatch({20, 20}, {60, 20}, 40, 0.25f) : nullptr);
        f.release(tool, {60.0f, 20.0f});
        const SIMD::Rect changed = changedRect(before, pixelsOf(f.image()), 80);
        ASSERT_TRUE(changed.isValid());
        EXPECT_EQ(f.steps(), 1);
        if (!c.smaller) {
            // The first case stores its height and the next one reuses it. 0 can mean not yet set
            // because isValid() was asserted above.
            full = full == 0 ? changed.height() : full;
            EXPECT_EQ(changed.height(), full);
            EXPECT_GE(changed.height(), 20);
        } else {
            // Under half of the width of 21. The bound shows that pressure shrinks the tip without
            // fixing the exact pressure curve.
            EXPECT_LT(changed.height(), 10);
        }
    }
}

// An inverted pen erases to 0 for one stroke. The stroke itself must clear the flag, so that the
// following one paints again without help from the caller.
TEST(PenTool, TheEraserEndStampsZeroAndTheNextStrokeDrawsAgain)
{
    buildStamps();
    ToolSettingsGuard guard;
    Property::theProp.toolOptions.paint.set(redColour);
    Property::theProp.toolOptions.penWidth.set(5);
    // The 600 pixels are 30 * 20; the vector has to match the image size given beside it.
    PaintToolFixture f(1, 30, 20, std::vector<std::uint32_t>(600, sky));
    CRgn region;
    PaintSolidBrush tool(f.view.get(), &f.data, &region);
    ASSERT_TRUE(f.attach(tool));
    const std::vector<std::uint32_t> before = pixelsOf(f.image());
    // Set before the press, so that the flag is already in force when the stroke starts.
    tool.penInverted = true;
    f.press(tool, {10.0f, 10.0f});
    f.release(tool, {10.0f, 10.0f});
    std::vector<std::uint32_t> erased = pixelsOf(f.image());
    ASSERT_GT(countChanged(before, erased), 0);
    for (std::size_t i = 0; i < erased.size(); ++i) {
        if (erased[i] != before[i]) {
            // Erased means the whole value is 0, colour bits as well as alpha.
            ASSERT_EQ(erased[i], 0u);
        }
    }
    // The test never resets the flag itself, so this shows that the finished stroke did.
    EXPECT_FALSE(tool.penInverted);
    // Ten pixels from the first point with tips of 5, so the two tips do not overlap and comparing
    // with erased isolates the second stroke.
    f.press(tool, {20.0f, 10.0f});
    f.release(tool, {20.0f, 10.0f});
    const std::vector<std::uint32_t> drawn = pixelsOf(f.image());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i] != erased[i]) {
            ASSERT_EQ(drawn[i], red);
        }
    }
    EXPECT_EQ(f.steps(), 2);
}

// Hands the worker far more samples than a short stroke has and releases at once. The release must
// wait for the stamping to end before the undo step is closed, or late pixels would lie outside
// the step.
TEST(PenTool, AReleaseWhileTheWorkerStampsWaitsAndTheStepCoversTheStroke)
{
    buildStamps();
    ToolSettingsGuard guard;
    Property::ToolOptionsSection& options = Property::theProp.toolOptions;
    options.paint.set(redColour);
    options.penWidth.set(31);
    options.penStroke.set(true);
    PaintToolFixture f(1, 400, 300);
    CRgn region;
    PaintSolidBrush tool(f.view.get(), &f.data, &region);
    ASSERT_TRUE(f.attach(tool));
    const std::vector<std::uint32_t> before = pixelsOf(f.image());
    f.press(tool, {20.0f, 20.0f}, SIMD::PointerSample(20.0f, 20.0f, 1.0f));
    // Long pen batches handed over and released at once: the worker is
    // still stamping when the release comes.
    SIMD::PointF at(20.0f, 20.0f);
    for (int i = 0; i < 12; ++i) {
        // The path zigzags inside the 400 by 300 image: i = 0 gives (50, 20), i = 1 gives (80,
        // 43), and i = 11 gives (20, 273), since 12 * 30 % 360 is 0.
        const SIMD::PointF next(20.0f + float((i + 1) * 30 % 360), 20.0f + float(i * 23 % 260));
        f.drag(tool, next, penBatch(at, next, 200, 1.0f));
        // The next batch starts where this one ended, which keeps the stroke connected.
        at = next;
    }
    // The release brings 200 samples of its own, so they too have to be stamped before the step is
    // complete.
    f.release(tool, at, penBatch(at, {380.0f, 280.0f}, 200, 1.0f));
    // Read without an explicit wait: the test relies on release returning only when the worker has
    // finished with the image.
    const std::vector<std::uint32_t> after = pixelsOf(f.image());
    EXPECT_EQ(f.steps(), 1);
    // One round tip of 31 covers about 755 pixels, so more than 5000 proves that the moves were
    // drawn and not just a few tips.
    EXPECT_GT(countChanged(before, after), 5000);
    ASSERT_TRUE(f.set().Undo());
    EXPECT_EQ(pixelsOf(f.image()), before) << "the step covers every stamped pixel";
    ASSERT_TRUE(f.set().Redo());
    EXPECT_EQ(pixelsOf(f.image()), after);
}

// CancelOperation stands in for the second button. For a pen it keeps the stroke instead of
// discarding it, so one step must exist although no release was sent.
TEST(PenTool, ASecondButtonCommitsTheStrokeAsARelease)
{
    buildStamps();
    ToolSettingsGuard guard;
    Property::theProp.toolOptions.paint.set(redColour);
    PaintToolFixture f(1, 60, 40);
    CRgn region;
    PaintTracePen tool(f.view.get(), &f.data, &region);
    ASSERT_TRUE(f.attach(tool));
    const std::vector<std::uint32_t> before = pixelsOf(f.image());
    f.press(tool, {10.0f, 10.0f});
    f.drag(tool, {30.0f, 20.0f});
    tool.CancelOperation();
    EXPECT_TRUE(tool.IsIdle());
    EXPECT_EQ(tool.strokeState(), 0);
    EXPECT_EQ(f.steps(), 1);
    ASSERT_TRUE(f.set().Undo());
    EXPECT_EQ(pixelsOf(f.image()), before);
}

TEST(PenTool, AWidthAbove500StampsTipsOf500)
{
    buildStamps();
    ToolSettingsGuard guard;
    Property::theProp.toolOptions.paint.set(redColour);
    Property::theProp.toolOptions.penWidth.set(750);
    // Large enough for a tip of 500 about (320, 320), which spans roughly 70 to 570. An unlimited
    // tip of 750 would change the full width of 640 and break the upper bound.
    PaintToolFixture f(1, 640, 640);
    CRgn region;
    PaintSolidBrush tool(f.view.get(), &f.data, &region);
    ASSERT_TRUE(f.attach(tool));
    const std::vector<std::uint32_t> before = pixelsOf(f.image());
    f.press(tool, {320.0f, 320.0f});
    f.release(tool, {320.0f, 320.0f});
    const SIMD::Rect changed = changedRect(before, pixelsOf(f.image()), 640);
    EXPECT_GE(changed.width(), 495);
    EXPECT_LE(changed.width(), 502);
}

// Follows a failure through its whole course: the abort, the kept step, input that still arrives
// afterwards, the undo, and a normal stroke with the same tool and worker.
TEST(PenTool, AFailingStepKeepsTheStrokeSoFarAsOneStepAndStopsTheWorker)
{
    buildStamps();
    ToolSettingsGuard guard;
    // Created before the stroke so that the error reported by the failing step is collected.
    ErrorWatch errors;
    Property::theProp.toolOptions.paint.set(redColour);
    Property::theProp.toolOptions.penWidth.set(7);
    Property::theProp.toolOptions.penStroke.set(true);
    PaintToolFixture f(1, 200, 100);
    CRgn region;
    FailingBrush tool(f.view.get(), &f.data, &region);
    ASSERT_TRUE(f.attach(tool));
    const std::vector<std::uint32_t> before = pixelsOf(f.image());
    f.press(tool, {10.0f, 50.0f}, SIMD::PointerSample(10.0f, 50.0f, 1.0f));
    f.drag(tool, {190.0f, 50.0f}, penBatch({10, 50}, {190, 50}, 400, 1.0f));
    // The failed step aborted the operation; the abort kept what was stamped.
    EXPECT_TRUE(tool.IsIdle());
    const std::vector<std::uint32_t> afterAbort = pixelsOf(f.image());
    EXPECT_EQ(f.steps(), 1);
    EXPECT_GT(countChanged(before, afterAbort), 0);
    const std::vector<unsigned> ids = errors.takeIds();
    // Looks for the id among all those collected, so a further report would not fail the test.
    EXPECT_NE(std::find(ids.begin(), ids.end(), 6895u), ids.end());
    // Nothing is stamped after the abort: later moves and the release do
    // not reach the worker.
    f.drag(tool, {150.0f, 80.0f}, penBatch({190, 50}, {150, 80}, 100, 1.0f));
    f.release(tool, {150.0f, 80.0f});
    // Waiting first makes the comparison meaningful: a stamp still queued would otherwise land
    // after the pixels were read.
    tool.worker().waitUntilDrained();
    EXPECT_EQ(pixelsOf(f.image()), afterAbort);
    EXPECT_EQ(f.steps(), 1);
    ASSERT_TRUE(f.set().Undo());
    EXPECT_EQ(pixelsOf(f.image()), before) << "the kept step covers the whole stroke so far";
    // The worker stays ready for the next stroke.
    tool.failAtState = -1;
    f.press(tool, {50.0f, 20.0f});
    f.release(tool, {50.0f, 20.0f});
    // Undo left the failed stroke as a step that could be redone. The new stroke takes its place,
    // so the count is 1 and not 2.
    EXPECT_EQ(f.steps(), 1) << "the undone step was replaced";
    EXPECT_NE(pixelsOf(f.image()), before);
}

TEST(PencilTool, PureColoursAreRefusedAsItsPaintColour)
{
    buildStamps();
    ToolSettingsGuard guard;
    // With no transparent colour set, white is judged like the other pure colours. The end of the
    // test sets white as transparent and expects the opposite answer.
    transparentColor = SIMD::Bgr24u::none();
    struct Case {
        std::uint32_t colour;
        bool ignored;
    };
    // The refused values have each colour channel at 0 or 255. 0x0000FE misses by one, and
    // 0xFF000000 and 0x01FFFFFF show that the top byte is compared as well, so they are not taken
    // for black and white.
    const Case cases[] = {{0x000000, true},  {0xFFFFFF, true},  {0x0000FF, true},    {0x00FF00, true},
                          {0xFF0000, true},  {0xFFFF00, true},  {0xFF00FF, true},    {0x00FFFF, true},
                          {0x404040, false}, {0x0000FE, false}, {0xFF000000, false}, {0x01FFFFFF, false}};
    PaintToolFixture f(0, 16, 16);
    CRgn region;
    PaintPencil pencil(f.view.get(), &f.data, &region);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.colour);
        EXPECT_EQ(IsPencilIgnoredColor(SIMD::Bgr24u(c.colour)), c.ignored);
        // A known colour is put in first, so a refusal shows as this value left in place. An
        // accepted colour is stored unchanged, top byte included.
        Property::theProp.toolOptions.paint.set(SIMD::Bgr24u(0x00123456));
        pencil.SetPaintColor(SIMD::Bgr24u(c.colour));
        EXPECT_EQ(Property::theProp.toolOptions.paint.get().value, c.ignored ? 0x00123456u : c.colour);
    }
    // The transparent colour is no pure colour to the pencil.
    transparentColor = SIMD::Bgr24u(0x00FFFFFF);
    EXPECT_FALSE(IsPencilIgnoredColor(SIMD::Bgr24u(0x00FFFFFF)));
}

TEST(PencilTool, ProtectionCommandsDoNothingAndOnlyMaskOnShowsEnabled)
{
    buildStamps();
    ToolSettingsGuard guard;
    PaintToolFixture f(1, 16, 16);
    CRgn region;
    PaintPencil pencil(f.view.get(), &f.data, &region);
    ASSERT_TRUE(f.attach(pencil));
    // Mode and protected colours are copied after attach, so only the commands below can make a
    // difference.
    const MaskMode mode = f.image().maskMode;
    const auto protectedBefore = f.image().protectedColors;
    pencil.OnMaskOff();
    pencil.OnMaskInvert();
    pencil.OnProtectTraceColor(SIMD::Bgr24u::fromRgb(255, 0, 0));
    pencil.OnReleaseAllTraceColors();
    pencil.OnProtectAllTraceColors();
    pencil.OnReleaseUserColorProtection();
    pencil.OnMaskOn();
    EXPECT_EQ(f.image().maskMode, mode);
    EXPECT_EQ(f.image().protectedColors, protectedBefore);
    using Update = void (PaintPencil::*)(CCmdUI*);
    // The handler with a colour parameter does not fit this pointer type and is checked separately
    // after the loop.
    struct Row {
        Update update;
        bool enabled;
        int checked;
    };
    const Row rows[] = {
        {&PaintPencil::OnUpdateMaskOn, true, 1},
        {&PaintPencil::OnUpdateMaskInvert, false, 0},
        {&PaintPencil::OnUpdateMaskOff, false, 0},
        {&PaintPencil::OnUpdateProtectAllTraceColors, false, 0},
        {&PaintPencil::OnUpdateReleaseAllTraceColors, false, 0},
        {&PaintPencil::OnUpdateReleaseUserColorProtection, false, 0},
    };
    for (const Row& row : rows) {
        RecordingUI ui;
        // Starts as the opposite of the expected value, so a handler that does nothing fails.
        ui.enabled = !row.enabled;
        (pencil.*row.update)(&ui);
        EXPECT_EQ(ui.enabled, row.enabled);
        EXPECT_EQ(ui.checked, row.checked);
    }
    RecordingUI ui;
    ui.enabled = true;
    pencil.OnUpdateProtectTraceColor(&ui, SIMD::Bgr24u::fromRgb(255, 0, 0));
    EXPECT_FALSE(ui.enabled);
    EXPECT_EQ(ui.checked, 0);
}

TEST(PencilTool, LeavingAPaintImageReleasesWhiteAndALineImageKeepsIt)
{
    buildStamps();
    // 1 makes a paint image and 0 a line image.
    for (const std::int32_t kind : {1, 0}) {
        ToolSettingsGuard guard;
        PaintToolFixture f(kind, 8, 8);
        f.image().ProtectColor(0xFFFFFFFFu);
        ASSERT_TRUE(f.image().HasProtectedColor(0xFFFFFFFFu));
        {
            // The inner scope destroys the pencil before the check below. Its destruction is what
            // leaves the image; no other call is made for it.
            CRgn region;
            PaintPencil pencil(f.view.get(), &f.data, &region);
            ASSERT_TRUE(f.attach(pencil));
        }
        EXPECT_EQ(f.image().HasProtectedColor(0xFFFFFFFFu), kind == 0) << "kind " << kind;
    }
}

// Draws on a line image, where the pencil works on alpha, and then erases at a point of the same
// stroke.
TEST(PencilTool, AStrokeOnALineImageRaisesAlphaAsOneStepThatUndoAndRedoRestore)
{
    buildStamps();
    ToolSettingsGuard guard;
    Property::theProp.toolOptions.pencilDiameter.set(3.0f);
    PaintToolFixture f(0, 64, 48);
    CRgn region;
    PaintPencil tool(f.view.get(), &f.data, &region);
    ASSERT_TRUE(f.attach(tool));
    const std::vector<std::uint32_t> before = pixelsOf(f.image());
    f.press(tool, {10.0f, 10.0f});
    f.drag(tool, {30.0f, 20.0f});
    f.drag(tool, {50.0f, 35.0f});
    f.release(tool, {52.0f, 36.0f});
    const std::vector<std::uint32_t> after = pixelsOf(f.image());
    EXPECT_EQ(f.steps(), 1);
    // The path is about 50 pixels long, so more than 20 changed pixels shows a line and not just
    // two end tips of diameter 3.
    ASSERT_GT(countChanged(before, after), 20);
    for (std::size_t i = 0; i < after.size(); ++i)
        ASSERT_GE(after[i] >> 24, before[i] >> 24) << "the pencil only raises alpha";
    ASSERT_TRUE(f.set().Undo());
    EXPECT_EQ(pixelsOf(f.image()), before);
    ASSERT_TRUE(f.set().Redo());
    EXPECT_EQ(pixelsOf(f.image()), after);
    // The eraser end lowers it again.
    tool.penInverted = true;
    // (30, 20) is a corner of the stroke, where alpha has been raised, so the eraser has something
    // to lower.
    f.press(tool, {30.0f, 20.0f});
    f.release(tool, {30.0f, 20.0f});
    const std::vector<std::uint32_t> erased = pixelsOf(f.image());
    EXPECT_GT(countChanged(after, erased), 0);
    for (std::size_t i = 0; i < erased.size(); ++i)
        ASSERT_LE(erased[i] >> 24, after[i] >> 24);
    // Redo put the first step back in force, so the eraser stroke is added after it.
    EXPECT_EQ(f.steps(), 2);
}
