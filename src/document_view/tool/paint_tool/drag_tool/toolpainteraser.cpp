/*
 * Extends the lasso fill with an outline of the painted area, kept in step with the image.
 * Activate switches the tool mode and the mask and shows the first outline; the destructor puts
 * the mode back. After a fill, PaintRegion shrinks the outline and EndPaint rebuilds it from the
 * pixels, with displayChanged carrying the request between them. Undo, redo, cut, paste and the
 * paste mode commands rebuild it too, and the mask commands stay disabled while the tool handles
 * their updates.
 */
#include "document_view/tool/paint_tool/drag_tool/toolpainteraser.h"

#include "afx/cmd/cmd_ui.h"
#include "common/error/error_msg_dlg.h"
#include "common/property/main.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "document_view/tool/paint_tool/tool_error_site.h"

#include <utility>

namespace Kestrova {

namespace {

constexpr const char* eraserSource = "src/document_view/tool/paint_tool/drag_tool/toolpainteraser";
constexpr int showLine = 60;
constexpr std::int32_t dustMode = 2;

void disable(CCmdUI* cmdUI)
{
    cmdUI->Enable(false);
    cmdUI->SetCheck(0);
}

} // namespace

PaintEraser::PaintEraser(D2DView* view, D2DViewData* viewData, CRgn* region) : PaintLosso(view, viewData, region) {}

PaintEraser::~PaintEraser()
{
    prop.toolOptions.setMode(savedMode);
    // Tests the same lineImage condition as Activate, so the mask mode is left alone when Activate
    // did not touch it.
    if (!lineImage)
        image->SetMaskMode(MaskModeOn);
}

bool PaintEraser::Activate()
{
    // The mode must be read before the next line overwrites it, as the destructor restores it from
    // here.
    savedMode = prop.toolOptions.mode.get();
    prop.toolOptions.setMode(dustMode);
    if (!lineImage)
        image->SetMaskMode(MaskModeOff);
    ShowPaintedArea();
    return true;
}

void PaintEraser::ShowPaintedArea()
{
    QString text;
    D2DViewBitmap& set = currentSet();
    RunToolStep(text, set, eraserSource, showLine, [&] {
        // The outline goes into the creator's region when there is one, otherwise into the set's
        // own mask region. It is a reference, so the changes below write straight to that region.
        CRgn& shown = creatorRegion ? *creatorRegion : set.maskRegion;
        const std::uint32_t erase = ToPixelColor(SIMD::Bgr24u(0x00FFFFFFu));
        // Collected in a local region, so the old outline stays untouched until the search has
        // returned. When no area is found, the outline is deleted instead of being left out of
        // date.
        CRgn painted;
        if (image->GetRegionExcept(painted, erase, true) && painted.GetSafeHandle() != nullptr)
            shown = std::move(painted);
        else
            shown.DeleteObject();
        set.SetMaskRegion(shown);
    });
    theErrDlg.Append(idOpPaintTool, text);
}

bool PaintEraser::PaintRegion(CRgn& region)
{
    if (!PaintLosso::PaintRegion(region))
        return false;
    // The outline update may fail (no view ready): the fill still painted
    // and must still become an undo step.
    displayChanged = currentSet().ShrinkMaskRegion(region);
    return true;
}

void PaintEraser::EndPaint()
{
    PaintLosso::EndPaint();
    // The flag is cleared after the rebuild, so an operation that ends without a fill does not
    // search the image again.
    if (displayChanged) {
        ShowPaintedArea();
        displayChanged = false;
    }
}

bool PaintEraser::OnEditUndo()
{
    // The base call must come first, because ShowPaintedArea reads the pixels it leaves behind.
    // The outline is rebuilt even when the base reports no change.
    const bool changed = PaintLosso::OnEditUndo();
    ShowPaintedArea();
    return changed;
}

bool PaintEraser::OnEditRedo()
{
    const bool changed = PaintLosso::OnEditRedo();
    ShowPaintedArea();
    return changed;
}

bool PaintEraser::OnEditCut()
{
    const bool changed = PaintLosso::OnEditCut();
    ShowPaintedArea();
    return changed;
}

bool PaintEraser::OnEditPaste()
{
    const bool changed = PaintLosso::OnEditPaste();
    ShowPaintedArea();
    return changed;
}

void PaintEraser::OnPasteModeComposite()
{
    PaintLosso::OnPasteModeComposite();
    ShowPaintedArea();
}

void PaintEraser::OnPasteModeReplace()
{
    PaintLosso::OnPasteModeReplace();
    ShowPaintedArea();
}

void PaintEraser::OnUpdateMaskOn(CCmdUI* cmdUI) { disable(cmdUI); }
void PaintEraser::OnUpdateMaskInvert(CCmdUI* cmdUI) { disable(cmdUI); }
void PaintEraser::OnUpdateMaskOff(CCmdUI* cmdUI) { disable(cmdUI); }
void PaintEraser::OnUpdateProtectTraceColor(CCmdUI* cmdUI, const SIMD::Bgr24u&) { disable(cmdUI); }
void PaintEraser::OnUpdateProtectAllTraceColors(CCmdUI* cmdUI) { disable(cmdUI); }
void PaintEraser::OnUpdateReleaseAllTraceColors(CCmdUI* cmdUI) { disable(cmdUI); }
void PaintEraser::OnUpdateReleaseUserColorProtection(CCmdUI* cmdUI) { disable(cmdUI); }

} // namespace Kestrova
