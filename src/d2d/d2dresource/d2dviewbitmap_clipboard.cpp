// The image set's selection and mask displays, the paste flags, copy, cut
// and the entry into and exit from the paste-and-transfer mode.
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/error/result.h"
#include "d2d/d2dresource/d2dpath.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewbitmap_private.h"
#include "d2d/d2dresource/frame_calls.h"
#include "main/celvane_app.h"
#include "resource_ids.h"

namespace Kestrova {

namespace {

// Sends the image set's selection and mask outlines to its views, works out which clipboard
// actions are open, and carries them out. Copy, cut and the region copy trust flags left by the
// last CheckPastable, so a change of clipboard, selection, mode or write access needs another run
// of it. Entering and leaving paste mode follow one order: drop the active tool, switch the mode,
// rebuild the views' bitmaps, send the outline, give the tool back, recompute the flags.
constexpr const char* pathSource = "src\\d2d\\d2dresource\\d2dpath";

} // namespace

// The outline displays of the views take the region as a rectangle list
// (no region clears them); a list that cannot be made leaves every display as
// it was. A display that fails keeps its view's rebuild flag set, so the next
// paint takes the area again.
void D2DViewBitmap::showRegion(const CRgn& region, const bool& mask)
{
    auto displayOf = [mask](D2DView* view) { return mask ? view->maskDisplay.get() : view->selectDisplay.get(); };
    // The explicit bool& matters: a plain lambda would return a copy, and the view's own flag
    // could not be changed through it.
    auto flagOf = [mask](D2DView* view) -> bool& { return mask ? view->maskDisplayDirty : view->selectDisplayDirty; };
    QString errorText;
    RunInErrorLadder(errorText, {pathSource, __LINE__, QString(), QString()}, [&] {
        // A copy of the set keeps the loop valid even if a view is added or removed meanwhile.
        const std::set<D2DView*> shown = views;
        if (!region.GetSafeHandle()) {
            for (D2DView* view : shown)
                view->SetSelectionDisplay(displayOf(view), flagOf(view), nullptr);
            return;
        }
        RGNDATA* list = nullptr;
        if (!IsSucceededFuncAddMsg(RegionToRectList(list, region, errorText), errorText, pathSource, __LINE__))
            return;
        // The inner ladder catches a failing view, so the list is still freed below.
        RunInErrorLadder(errorText, {pathSource, __LINE__, QString(), QString()}, [&] {
            for (D2DView* view : shown)
                view->SetSelectionDisplay(displayOf(view), flagOf(view), list);
        });
        FreeRectList(list, errorText);
    });
    theErrDlg.Append(IDS_OP_VIEW_SELECTION_DISPLAY, errorText);
}

void D2DViewBitmap::SetSelectionRegion(const CRgn& region) { showRegion(region, false); }

void D2DViewBitmap::SetMaskRegion(const CRgn& region) { showRegion(region, true); }

// Unlike SetMaskRegion, a null region clears nothing here and returns false. The result is true
// once at least one view's mask display has shrunk.
bool D2DViewBitmap::ShrinkMaskRegion(const CRgn& region)
{
    if (!region.GetSafeHandle())
        return false;
    QString errorText;
    RGNDATA* list = nullptr;
    bool shrunk = false;
    if (IsSucceededFuncAddMsg(RegionToRectList(list, region, errorText), errorText, pathSource, __LINE__)) {
        RunInErrorLadder(errorText, {pathSource, __LINE__, QString(), QString()}, [&] {
            const std::set<D2DView*> shown = views;
            // The call stands left of the ||, so it runs for each view; with shrunk first, views
            // after the first success would be skipped.
            for (D2DView* view : shown)
                shrunk = view->ShrinkSelectionDisplay(view->maskDisplay.get(), list) || shrunk;
        });
        FreeRectList(list, errorText);
    }
    theErrDlg.Append(IDS_OP_VIEW_SELECTION_DISPLAY, errorText);
    return shrunk;
}

void D2DViewBitmap::SetClipboardInfo(const std::int32_t& width, const std::int32_t& height,
                                     const std::int32_t& bitDepth)
{
    // Stored before the loop, because CheckPastable compares these values with each set's own
    // size.
    clipboardWidth = width;
    clipboardHeight = height;
    clipboardBitDepth = bitDepth;
    for (D2DViewBitmap* set : liveViewBitmaps)
        set->CheckPastable();
}

void D2DViewBitmap::CheckPastable()
{
    QString errorText;
    const bool ok = ladder(errorText, __LINE__,
                           [&] { canCopy = !pasteMode && image.selectionState != 1 && HasValidSelection(image); });
    // If the selection test fails, all five flags go off, so no stale permission survives.
    if (!ok) {
        theErrDlg.Append(IDS_OP_VIEW_CHECK_PASTABLE, errorText);
        canCopy = canCut = pasteFits = canPasteRegion = canPaste = false;
        return;
    }
    canCut = canCopy && !pasteMode && !readOnly;
    pasteFits = false;
    // Size and depth must match exactly: a 1920x1080 line set takes a 1920x1080 clipboard image of
    // 8 bits, a paint set of that size only one of 24.
    if ((isLine || isPaint) && !pasteMode && !readOnly && std::uint32_t(clipboardWidth) == width &&
        std::uint32_t(clipboardHeight) == height && clipboardBitDepth == (isLine ? 8 : 24))
        pasteFits = true;
    // A region paste needs no matching size or kind.
    canPasteRegion = !pasteMode && !readOnly && theApp.clipboardRegion != nullptr;
    canPaste = pasteFits || canPasteRegion;
}

bool D2DViewBitmap::Copy()
{
    if (!canCopy)
        return false;
    QString errorText;
    bool copied = false;
    ladder(errorText, __LINE__, [&] {
        // Without a main frame, copied stays false with no error text, and the flags are
        // recomputed below.
        if (FrameCalls::hasMainFrame()) {
            FrameCalls::copyImageToClipboard(image);
            copied = true;
        }
    });
    if (copied)
        return true;
    theErrDlg.Append(IDS_OP_VIEW_COPY, errorText);
    CheckPastable();
    return false;
}

bool D2DViewBitmap::CopySelectionOnly()
{
    if (!canCopy)
        return false;
    QString errorText;
    const bool ok = ladder(errorText, __LINE__, [&] {
        CRgn copy;
        image.GetSelectionRegion(copy, false);
        ClearClipboard();
        // Detach gives up the handle; otherwise copy's destructor would delete the region just
        // passed on.
        theApp.SetClipboardRegion(copy.Detach());
        for (D2DViewBitmap* set : liveViewBitmaps)
            set->CheckPastable();
    });
    theErrDlg.Append(IDS_OP_VIEW_COPY_SELECTION, errorText);
    return ok;
}

bool D2DViewBitmap::Cut()
{
    if (!canCut)
        return false;
    QString errorText;
    bool cut = false;
    ladder(errorText, __LINE__, [&] {
        // Nothing is erased unless the copy succeeded and a clipboard region exists.
        if (!Copy() || !theApp.clipboardRegion)
            return;
        // Clipped to the image: columns 90 to 119 on a 100-pixel-wide image become 90 to 99. A
        // selection wholly outside ends the cut, though the copy has already been made.
        const SIMD::Rect rect =
            image.RegionBoundingRect(image.selection.GetSafeHandle()).intersected(image.image.source().rect());
        if (!rect.isValid())
            return;
        image.FillSelection();
        if (isPaint && !readOnly && !image.selectedColors.empty())
            image.UpdateMask(rect);
        AddUndo(rect);
        cut = true;
    });
    theErrDlg.Append(IDS_OP_VIEW_CUT, errorText);
    return cut;
}

bool D2DViewBitmap::ClearClipboard()
{
    FrameCalls::clearClipboard();
    return true;
}

void D2DViewBitmap::EnterPasteMode()
{
    if (!editable || !pasteFits)
        return;
    // The view makes the tool of its paste state afterwards.
    D2DView* const toolView = dropActiveTool();
    // This may back out without setting pasteMode, for example when no clipboard image arrives;
    // the steps below run either way, so the tool is given back.
    BeginPasteMode();
    reloadViewBitmaps();
    SetSelectionRegion(image.selection);
    refreshViews();
    giveToolBack(toolView);
    CheckPastable();
}

void D2DViewBitmap::CommitPendingToolEdit()
{
    if (!pasteMode)
        return;
    D2DView* const toolView = dropActiveTool();
    // Clears the mode and destroys both layers without writing them to the image. Failed paste
    // steps also leave through here.
    EndPasteMode();
    // No view keeps a paste bitmap over the freed layer.
    reloadViewBitmaps();
    SetSelectionRegion(image.selection);
    refreshViews();
    giveToolBack(toolView);
    // Runs last because the flags depend on pasteMode, which is off by now.
    CheckPastable();
}

} // namespace Kestrova
