/*
 * Carries a paint operation from its start to its undo record. ApplyPaint asks the subclass for a
 * rectangle first and for a region second, and gathers the results in dirtyRect and shapeRegion,
 * which AbortPaint reads to decide whether there is anything to commit. ApplyPaint can itself
 * abort, so a caller must not assume that painting is still true after it.
 */
#include "document_view/tool/paint_tool/toolpaintobject.h"

#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/property/main.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"

#include <set>

namespace Kestrova {

namespace {

constexpr const char* paintSource = "src/document_view/tool/paint_tool/toolpaintobject";
constexpr int lineApplyPaint = 83;
constexpr int lineDestroy = 40;

constexpr std::uint32_t flagPaintTool = 0x01;
constexpr std::uint32_t flagUsesUndo = 0x20;

} // namespace

PaintObject::PaintObject(D2DView* ownerView, D2DViewData* data, CRgn* region) : ToolObject(ownerView, data, region)
{
    toolFlags |= flagPaintTool | flagUsesUndo;
}

PaintObject::~PaintObject()
{
    QString text;
    // The call sits in the error ladder because an exception leaving a destructor would end the
    // program.
    RunInErrorLadder(text, {paintSource, lineDestroy, QString(), QString()}, [&] { currentSet().HoldUndoData(false); });
    theErrDlg.Append(idOpPaintTool, text);
}

void PaintObject::ResetOperationArea()
{
    // A null handle afterwards means that no step has added a region yet, which ApplyPaint and
    // AbortPaint both test.
    shapeRegion.DeleteObject();
    dirtyRect = SIMD::Rect();
}

bool PaintObject::BeginPaintOnce()
{
    if (painting)
        return true;
    if (!BeginPaint())
        return false;
    // Set only once BeginPaint has agreed, so a refusal leaves the tool idle and the old area
    // untouched.
    painting = true;
    ResetOperationArea();
    return true;
}

void PaintObject::ApplyPaint()
{
    if (!painting)
        return;
    QString text;
    const D2DViewBitmap& named = currentSet();
    RunInErrorLadder(text, {paintSource, lineApplyPaint, named.title, named.path.toQString()}, [&] {
        SIMD::Rect changed;
        if (PaintRect(changed)) {
            // An invalid rectangle is a step that changed nothing; the operation goes on and the
            // image is not marked changed.
            if (changed.isValid()) {
                image->image.changed() = true;
                dirtyRect = dirtyRect.united(changed);
                RedisplayViews();
            }
            return;
        }
        CRgn region;
        if (!PaintRegion(region)) {
            AbortPaint();
            return;
        }
        // True without a region handle also means success with nothing painted, not a reason to
        // abort.
        if (region.GetSafeHandle() == nullptr)
            return;
        image->image.changed() = true;
        if (shapeRegion.GetSafeHandle() != nullptr) {
            shapeRegion.CombineRgn(&shapeRegion, &region, RGN_OR);
        } else {
            // CombineRgn needs an existing destination region, so a dummy rectangle is made and
            // then wholly overwritten by the copy.
            shapeRegion.CreateRectRgn(0, 0, 10, 10);
            shapeRegion.CombineRgn(&region, nullptr, RGN_COPY);
        }
        RECT box{};
        const int kind = region.GetRgnBox(&box);
        if (kind != ERROR && kind != NULLREGION && !IsRectEmpty(&box))
            RedisplayViews();
    });
    theErrDlg.Append(idOpPaintTool, text);
}

void PaintObject::FinishPaint()
{
    if (!painting)
        return;
    // EndPaint and the cleared flag come before the commit, so code reached from there sees an
    // idle tool. The area is reset last, so that it still describes the whole operation while
    // CommitPaint runs.
    EndPaint();
    painting = false;
    RepaintViews();
    CommitPaint();
    ResetOperationArea();
    if (view)
        view->UpdateToolBars();
}

void PaintObject::AbortPaint()
{
    // Pixels that earlier steps changed stay changed: they become one undo
    // step, or the next step's record would start from a stale copy of the
    // image. An operation that changed nothing records nothing.
    bool changed = dirtyRect.isValid();
    // The region is examined only if no rectangle was recorded; one that exists but is empty
    // counts as no change.
    if (!changed && shapeRegion.GetSafeHandle() != nullptr) {
        RECT box{};
        const int kind = shapeRegion.GetRgnBox(&box);
        changed = kind != ERROR && kind != NULLREGION && !IsRectEmpty(&box);
    }
    if (changed)
        CommitPaint();
    ResetOperationArea();
    EndPaint();
    painting = false;
    RepaintViews();
}

// If an operation is already under way, BeginPaintOnce returns true and this adds a step to that
// one and finishes it.
void PaintObject::PaintOnce()
{
    if (!BeginPaintOnce())
        return;
    ApplyPaint();
    FinishPaint();
}

bool PaintObject::PasteInRegion(const CRgn& region)
{
    if (region.GetSafeHandle() == nullptr)
        return false;
    // The paste layer: what floats over the view, filtered as shown.
    const auto& pasted = currentSet().workImage.image;
    if (prop.toolOptions.compositePaste.get())
        return image->CopyRegionAtTransparent(region, pasted, SIMD::Point(0, 0));
    return image->CopyRegionAt(region, pasted, SIMD::Point(0, 0));
}

void PaintObject::RedisplayViews()
{
    const auto& source = image->image.source();
    // The right and bottom edges are inclusive: a 100 by 50 image gives (0, 0, 99, 49).
    const SIMD::Rect whole(0, 0, source.width() - 1, source.height() - 1);
    // Loops over a copy, so the walk stays valid if a redraw alters the set of views.
    for (D2DView* shown : std::set<D2DView*>(currentSet().views))
        shown->RedrawImageRect(whole, !(shown->isActive && shown->GetDocument() != nullptr));
}

void PaintObject::RepaintViews() { RefreshRegisteredViews(); }

} // namespace Kestrova
