// The paint operation protocol headless: begin, steps by rectangle and by
// region, finish as one undo step that undo and redo restore, aborts (an
// abort after changing steps commits them), exceptions in a step, and the
// redisplay of the set's views.
#include "common/error/error_msg_dlg.h"
#include "common/property/main.h"
#include "document_view/tool/paint_tool/toolpaintobject.h"
#include "tool_test_support.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {

// Tests compare whole 32-bit pixels with these, so a change in the top (alpha) byte alone counts
// as a changed pixel too.
constexpr std::uint32_t grey = 0xFF808080u;
constexpr std::uint32_t blue = 0xFF0000FFu;

// A paint tool that runs a script of steps, one per ApplyPaint.
class ScriptedPaint : public PaintObject {
public:
    // Each kind fixes what the two paint forms answer for one step. The region kinds get false
    // from PaintRect, which is what sends the step on to PaintRegion; Nothing gets false from
    // both.
    enum Kind {
        ByRect,      // writes blue into the rectangle and answers it
        EmptyRect,   // paints by rectangle, changes nothing
        ByRegion,    // writes blue into the rectangle, answers it as a region
        EmptyRegion, // a region whose box is empty
        NoRegion,    // paints by region, hands back no region
        Nothing,     // neither form could paint
        Throws,      // writes blue into the rectangle, then fails
    };
    struct Step {
        Kind kind;
        SIMD::Rect rect;
    };

    ScriptedPaint(D2DView* view, D2DViewData* data) : PaintObject(view, data, &data->currentSet().maskRegion) {}
    ToolKind GetToolKind() const override { return ToolKinds::PaintBucket; }

    // Counts refused calls too, so begins tells how often the hook was reached, not how many
    // operations opened.
    bool BeginPaint() override
    {
        ++begins;
        return acceptBegin;
    }
    // Takes the next step off the script and keeps it in current, where PaintRegion finds it. So
    // this must run first in every step, and the script must not be empty, since front() has no
    // check.
    bool PaintRect(SIMD::Rect& changed) override
    {
        current = script.front();
        script.pop_front();
        switch (current.kind) {
        case ByRect:
            paint(current.rect);
            changed = current.rect;
            return true;
        // Answers true with changed left as the caller passed it; that is how a step says it ran
        // but touched no pixel.
        case EmptyRect: return true;
        case Throws:
            paint(current.rect);
            // The throw leaves before changed is set, so the step enters its rectangle in
            // dirtyRect itself. Without this the pixels already written would be missing from the
            // area the finish has to commit.
            dirtyRect = dirtyRect.united(current.rect);
            throw std::runtime_error("stamp failed");
        default: return false;
        }
    }
    // Works on the step PaintRect has just taken and pops nothing, so one ApplyPaint uses up one
    // script entry whichever form answers.
    bool PaintRegion(CRgn& region) override
    {
        switch (current.kind) {
        case ByRegion:
            paint(current.rect);
            // SIMD::Rect includes its right and bottom edge, a GDI region leaves them out, hence
            // the + 1: the rectangle 8, 8, 9, 9 becomes the region 8, 8, 10, 10 and covers the
            // same four pixels.
            region.CreateRectRgn(current.rect.left(), current.rect.top(), current.rect.right() + 1,
                                 current.rect.bottom() + 1);
            return true;
        // The region gets a valid handle but covers no pixel, unlike NoRegion, which answers true
        // and leaves the region without a handle.
        case EmptyRegion: region.CreateRectRgn(3, 3, 3, 3); return true;
        case NoRegion: return true;
        default: return false;
        }
    }
    void EndPaint() override { ++ends; }

    // Writes straight into the pixel memory, both edges included, and sets neither a changed flag
    // nor a dirty area; reporting the change is left to the calling step. Nothing is clipped, so
    // the rectangle must lie inside the image.
    void paint(const SIMD::Rect& rect)
    {
        const auto& source = image->image.source();
        for (std::int32_t y = rect.top(); y <= rect.bottom(); ++y)
            for (std::int32_t x = rect.left(); x <= rect.right(); ++x)
                reinterpret_cast<std::uint32_t*>(source.start() + std::ptrdiff_t(y) * source.strideBytes())[x] = blue;
    }

    std::deque<Step> script;
    Step current{Nothing, SIMD::Rect()};
    bool acceptBegin = true;
    int begins = 0;
    int ends = 0;
};

struct PaintFixture : ToolFixture {
    PaintFixture() : ToolFixture(16, 16, grey)
    {
        tool = std::make_unique<ScriptedPaint>(view.get(), &data);
        // EXPECT is used because ASSERT returns from the function, which a constructor does not
        // allow. The changed flag is cleared after the attach so that a test finding it set knows
        // a step did it.
        EXPECT_TRUE(tool->Attach(view.get(), false));
        set().image.image.changed() = false;
    }
    // Runs one operation of the script and finishes or aborts it.
    void run(std::deque<ScriptedPaint::Step> steps, bool abort = false)
    {
        // Taken before the move empties the deque. The loop runs by this count and not until the
        // script is empty, so it ends even if a step closes the operation and leaves entries
        // behind.
        const std::size_t count = steps.size();
        tool->script = std::move(steps);
        // A failure here returns from run only; the calling test goes on.
        ASSERT_TRUE(tool->BeginPaintOnce());
        for (std::size_t i = 0; i < count; ++i)
            tool->ApplyPaint();
        if (abort)
            tool->AbortPaint();
        else
            tool->FinishPaint();
    }
    int steps() { return set().undo.stepCount(); }
    bool allGrey()
    {
        for (std::int32_t y = 0; y < 16; ++y)
            for (std::int32_t x = 0; x < 16; ++x)
                if (pixel(x, y) != grey)
                    return false;
        return true;
    }
    // Being a member of the derived fixture, the tool is destroyed before the view and data of
    // ToolFixture that it was built on.
    std::unique_ptr<ScriptedPaint> tool;
};

} // namespace

TEST(PaintProtocol, BeginTwiceKeepsTheRunningOperation)
{
    PaintFixture f;
    ASSERT_TRUE(f.tool->BeginPaintOnce());
    EXPECT_FALSE(f.tool->IsIdle());
    f.tool->script = {{ScriptedPaint::ByRect, SIMD::Rect(1, 1, 2, 2)}};
    f.tool->ApplyPaint();
    // The second begin answers true without reaching BeginPaint again, and the rectangle gathered
    // so far survives. Were it dropped, the finish would not know about the first step's pixels.
    EXPECT_TRUE(f.tool->BeginPaintOnce());
    EXPECT_EQ(f.tool->begins, 1);
    EXPECT_TRUE(f.tool->dirtyRect.bounds() == SIMD::Rect(1, 1, 2, 2).bounds());
    f.tool->FinishPaint();
    EXPECT_TRUE(f.tool->IsIdle());
    EXPECT_EQ(f.tool->ends, 1);
    EXPECT_EQ(f.steps(), 1);
}

TEST(PaintProtocol, NothingHappensOutsideAnOperation)
{
    PaintFixture f;
    f.tool->acceptBegin = false;
    EXPECT_FALSE(f.tool->BeginPaintOnce());
    EXPECT_FALSE(f.tool->painting);
    f.tool->script = {{ScriptedPaint::ByRect, SIMD::Rect(1, 1, 2, 2)}};
    f.tool->ApplyPaint();
    f.tool->FinishPaint();
    f.tool->PaintOnce();
    // PaintRect pops an entry as its first act, so a script still holding one proves that neither
    // ApplyPaint nor PaintOnce got as far as a step.
    EXPECT_EQ(f.tool->script.size(), 1u) << "no step ran";
    EXPECT_EQ(f.view->invalidations + f.view->redraws, 0);
    EXPECT_EQ(f.view->toolBarRefreshes, 0);
    // A begin that was refused is not owed an EndPaint.
    EXPECT_EQ(f.tool->ends, 0);
    EXPECT_EQ(f.steps(), 0);
    EXPECT_TRUE(f.errors.takeIds().empty());
}

TEST(PaintProtocol, StepsThatChangeNothingLeaveNoTrace)
{
    struct Case {
        const char* name;
        ScriptedPaint::Kind kind;
        bool stillPainting, changedFlag, shapeRegion, redisplayed;
    };
    // The empty region box is the odd row: the step hands over a region with a handle, so the
    // changed flag and shapeRegion are set, yet no dirty rectangle and no redisplay follow.
    const Case cases[] = {
        {"empty rectangle", ScriptedPaint::EmptyRect, true, false, false, false},
        {"no region", ScriptedPaint::NoRegion, true, false, false, false},
        {"empty region box", ScriptedPaint::EmptyRegion, true, true, true, false},
        {"nothing painted: aborted", ScriptedPaint::Nothing, false, false, false, false},
    };
    for (const Case& c : cases) {
        PaintFixture f;
        ASSERT_TRUE(f.tool->BeginPaintOnce());
        // Read after the begin, so that whatever the attach or the begin left pending is not taken
        // for the step's work.
        const SIMD::Rect pendingBefore = f.view->pendingRect;
        // None of these kinds reads the rectangle, so a default one will do.
        f.tool->script = {{c.kind, SIMD::Rect()}};
        f.tool->ApplyPaint();
        EXPECT_EQ(f.tool->painting, c.stillPainting) << c.name;
        EXPECT_EQ(f.set().image.image.changed(), c.changedFlag) << c.name;
        EXPECT_EQ(f.tool->shapeRegion.GetSafeHandle() != nullptr, c.shapeRegion) << c.name;
        EXPECT_FALSE(f.tool->dirtyRect.isValid()) << c.name;
        EXPECT_EQ(!(f.view->pendingRect.bounds() == pendingBefore.bounds()), c.redisplayed) << c.name;
        // For the aborted row the operation is already over and this finish finds nothing to do;
        // for the others it closes an open operation that has no change to record.
        f.tool->FinishPaint();
        EXPECT_EQ(f.steps(), 0) << c.name;
        EXPECT_TRUE(f.errors.takeIds().empty()) << c.name;
    }
}

TEST(PaintProtocol, TwoStepsAreOneUndoStepThatUndoAndRedoRestore)
{
    for (const ScriptedPaint::Kind kind : {ScriptedPaint::ByRect, ScriptedPaint::ByRegion}) {
        PaintFixture f;
        f.tool->script = {{kind, SIMD::Rect(0, 0, 4, 4)}, {kind, SIMD::Rect(10, 10, 12, 12)}};
        ASSERT_TRUE(f.tool->BeginPaintOnce());
        f.tool->ApplyPaint();
        f.tool->ApplyPaint();
        if (kind == ScriptedPaint::ByRect) {
            // The union of 0 to 4 and 10 to 12 is one box from 0 to 12, which also spans the
            // untouched pixels between the two.
            EXPECT_TRUE(f.tool->dirtyRect.bounds() == SIMD::Rect(0, 0, 12, 12).bounds());
        }
        EXPECT_TRUE(f.set().image.image.changed());
        // Read after the steps, so the one extra refresh expected below belongs to the finish
        // alone.
        const int refreshes = f.view->toolBarRefreshes;
        f.tool->FinishPaint();
        EXPECT_EQ(f.view->toolBarRefreshes, refreshes + 1);
        EXPECT_FALSE(f.tool->dirtyRect.isValid());
        EXPECT_EQ(f.tool->shapeRegion.GetSafeHandle(), nullptr);
        ASSERT_EQ(f.steps(), 1) << kind;
        EXPECT_TRUE(f.set().IsModified());
        ASSERT_TRUE(f.set().Undo());
        EXPECT_TRUE(f.allGrey()) << kind;
        ASSERT_TRUE(f.set().Redo());
        EXPECT_EQ(f.pixel(0, 0), blue);
        EXPECT_EQ(f.pixel(4, 4), blue);
        EXPECT_EQ(f.pixel(12, 12), blue);
        // This pixel and (5, 0) lie inside the united box but in neither rectangle, so redo must
        // bring them back grey and not fill the box.
        EXPECT_EQ(f.pixel(7, 7), grey);
        EXPECT_EQ(f.pixel(5, 0), grey);
    }
}

// An abort after steps that changed pixels commits them as one step: else
// they lie outside the history and the next step is recorded against a
// stale copy, so that undoing it would not give back what was there.
TEST(PaintProtocol, AbortAfterChangingStepsCommitsThemAsOneStep)
{
    PaintFixture f;
    // One step of each form, so the commit on abort has to cover both the rectangle and the
    // region.
    f.run({{ScriptedPaint::ByRect, SIMD::Rect(2, 2, 3, 3)}, {ScriptedPaint::ByRegion, SIMD::Rect(8, 8, 9, 9)}}, true);
    EXPECT_FALSE(f.tool->painting);
    EXPECT_EQ(f.tool->ends, 1);
    ASSERT_EQ(f.steps(), 1);
    f.run({{ScriptedPaint::ByRect, SIMD::Rect(5, 5, 6, 6)}});
    ASSERT_EQ(f.steps(), 2);
    // Takes back only the second operation: (5, 5) turns grey while the pixels of the aborted one
    // stay blue until the next undo.
    ASSERT_TRUE(f.set().Undo());
    EXPECT_EQ(f.pixel(5, 5), grey);
    EXPECT_EQ(f.pixel(2, 2), blue) << "the aborted operation's change is its own step";
    EXPECT_EQ(f.pixel(8, 8), blue);
    ASSERT_TRUE(f.set().Undo());
    EXPECT_TRUE(f.allGrey());
    // An abort that changed nothing records nothing, and a finish after it
    // does nothing.
    f.run({{ScriptedPaint::EmptyRect, SIMD::Rect()}}, true);
    f.tool->FinishPaint();
    // Both steps are undone by now and still counted, so stepCount includes steps waiting for
    // redo. That redo is still possible shows that the empty abort recorded nothing over them.
    EXPECT_EQ(f.steps(), 2);
    EXPECT_TRUE(f.set().undo.CanRedo());
}

TEST(PaintProtocol, AFailingStepIsReportedOnceAndTheOperationStaysOpen)
{
    PaintFixture f;
    f.tool->script = {{ScriptedPaint::ByRect, SIMD::Rect(1, 1, 1, 1)}, {ScriptedPaint::Throws, SIMD::Rect(6, 6, 7, 7)}};
    ASSERT_TRUE(f.tool->BeginPaintOnce());
    f.tool->ApplyPaint();
    // Checked between the two steps, so the single report below can only come from the one that
    // throws.
    EXPECT_TRUE(f.errors.takeIds().empty());
    f.tool->ApplyPaint();
    EXPECT_EQ(f.errors.takeIds(), std::vector<unsigned>{idOpPaintTool});
    EXPECT_TRUE(f.tool->painting);
    f.tool->FinishPaint();
    // The one step spans the pixel of the good step and those written before the throw, which is
    // why a single undo gives an all grey image.
    ASSERT_EQ(f.steps(), 1);
    ASSERT_TRUE(f.set().Undo());
    EXPECT_TRUE(f.allGrey()) << "the finish committed both steps";
}

TEST(PaintProtocol, ViewsRedisplayTheWholeImageAndRepaintByState)
{
    PaintFixture f;
    RecordingView other(&f.data);
    other.isActive = false;
    f.set().views.insert(&other);
    RecordingView noDocument(&f.data);
    noDocument.withDocument = false;
    f.set().views.insert(&noDocument);
    f.run({{ScriptedPaint::ByRect, SIMD::Rect(1, 1, 2, 2)}});
    for (RecordingView* v : {f.view.get(), &other, &noDocument}) {
        // The step painted only 1 to 2, yet each view has all 16 by 16 pixels pending.
        EXPECT_TRUE(v->pendingRect.bounds() == SIMD::Rect(0, 0, 15, 15).bounds()) << "the whole image";
    }
    EXPECT_GE(f.view->redraws, 1) << "in edit state with a document: redrawn at once";
    EXPECT_EQ(other.redraws, 0);
    EXPECT_EQ(noDocument.redraws, 0);
    EXPECT_GE(other.invalidations, 1);
    EXPECT_GE(noDocument.invalidations, 1);
    // The set holds plain pointers to these local views, which are destroyed before the fixture,
    // so they must be taken out first.
    f.set().views.erase(&other);
    f.set().views.erase(&noDocument);
}

TEST(PaintProtocol, PaintFlagsAndTheUndoCopyAroundTheToolsLife)
{
    // The plain fixture is used so that the tool can end in the inner scope while the set lives on
    // to be looked at.
    ToolFixture f(8, 8, grey);
    {
        ScriptedPaint tool(f.view.get(), &f.data);
        EXPECT_EQ(tool.toolFlags & 0x21u, 0x21u);
        ASSERT_TRUE(tool.Attach(f.view.get(), false));
        // The attach gives the history its copy of the image, and the end of the tool's life drops
        // it again.
        EXPECT_TRUE(f.set().undo.previous().HasBitmap());
    }
    EXPECT_FALSE(f.set().undo.previous().HasBitmap());
}

// In paste mode a shape's region takes the paste layer (workImage, what
// floats, not a paint image's unfiltered pasteImage): the composite paste
// leaves out the pasted 0 pixels, the replace paste copies them too.
TEST(PaintProtocol, PasteInRegionCopiesThePasteLayerByThePasteSetting)
{
    // The setting is global and the loop changes it, so the old value is kept to be put back
    // afterwards.
    const bool composite = Property::theProp.toolOptions.compositePaste.get();
    for (const bool compositeOn : {true, false}) {
        PaintFixture f;
        // Filled with a third colour, so that a copy taken from this image instead of workImage
        // would show up in the pixel checks.
        makeImage(f.set().pasteImage, 16, 16, 0xFF112233u);
        ViewBitmap& pasted = f.set().workImage;
        f.set().pasteMode = true;
        ImgOption option;
        option.fillImage = true;
        option.fillValue = blue;
        pasted.Create(16, 16, &option);
        const auto& source = pasted.image.source();
        // Puts a 0 pixel at (3, 3), inside the region used below; it is the one pixel on which the
        // two paste settings differ.
        reinterpret_cast<std::uint32_t*>(source.start() + 3 * std::ptrdiff_t(source.strideBytes()))[3] = 0;
        Property::theProp.toolOptions.compositePaste.set(compositeOn);
        CRgn empty;
        EXPECT_FALSE(f.tool->PasteInRegion(empty)) << "no region";
        CRgn region;
        ASSERT_TRUE(region.CreateRectRgn(2, 2, 5, 5));
        EXPECT_TRUE(f.tool->PasteInRegion(region));
        EXPECT_EQ(f.pixel(2, 2), blue);
        EXPECT_EQ(f.pixel(4, 4), blue);
        EXPECT_EQ(f.pixel(5, 5), grey) << "the region's right and bottom are outside";
        // The composite paste skips the 0 and the grey beneath stays; the replace paste writes the
        // 0 over it.
        EXPECT_EQ(f.pixel(3, 3), compositeOn ? grey : 0u) << compositeOn;
    }
    Property::theProp.toolOptions.compositePaste.set(composite);
}
