/*
 * Turns clicks into changes of the image's protected and selected colours and keeps the displayed
 * mask in step with them. Undo, redo, page changes and the trace colour commands run the base
 * class first and then end, like a click, in Refresh, which reads the masked region back from the
 * image and hands it to the current set. Activate and the destructor form a pair around this: the
 * first stores the selection in savedSelection, the second returns it and clears the mask display.
 */
#include "document_view/tool/mask_tool/toolmask.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/res/resources.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "document_view/tool/paint_tool/tool_error_site.h"
#include "document_view/tool/shape_region.h"
#include "resource_ids.h"

#include <utility>

namespace Kestrova {

namespace {

constexpr const char* maskSource = "src/document_view/tool/mask_tool/toolmask";
constexpr int clickLine = 147;
constexpr int destroyLine = 60;
constexpr std::uint32_t flagUsesUndo = 0x20;

void disable(CCmdUI* cmdUI)
{
    cmdUI->Enable(false);
    cmdUI->SetCheck(0);
}

bool isPureByte(std::uint32_t byte) { return byte == 0 || byte == 255; }

} // namespace

MaskTool::MaskTool(D2DView* view, D2DViewData* viewData, CRgn* region) : ToolObject(view, viewData, region)
{
    normalCursor = AfxLoadCursor(IDC_COLOR_PROTECT);
    alternateCursor = AfxLoadCursor(IDC_COLOR_PROTECT_PROTECTED);
    toolFlags |= flagUsesUndo;
}

MaskTool::~MaskTool()
{
    QString text;
    // The ladder keeps a failure from leaving the destructor; its text is appended to the error
    // dialog instead.
    RunInErrorLadder(text, {maskSource, destroyLine, QString(), QString()}, [&] {
        WaitCursor wait;
        D2DViewBitmap& set = currentSet();
        // No handle means no selection was put aside, and the image's selection is then left as it
        // is. Otherwise the image gets it first, because the set is given the image's resulting
        // selection.
        if (savedSelection.GetSafeHandle() != nullptr) {
            image->CombineSelection(savedSelection, RegionReplace);
            set.SetSelectionRegion(image->selection);
        }
        if (creatorRegion)
            creatorRegion->DeleteObject();
        set.SetMaskRegion(set.maskRegion);
    });
    theErrDlg.Append(idOpPaintTool, text);
}

bool MaskTool::Activate()
{
    image->GetSelectionRegion(savedSelection, true);
    Refresh();
    return true;
}

void MaskTool::Refresh()
{
    WaitCursor wait;
    D2DViewBitmap& set = currentSet();
    // The region handed over by the tool's creator is preferred; the set's own mask region serves
    // when there is none.
    CRgn& shown = creatorRegion ? *creatorRegion : set.maskRegion;
    CRgn masked;
    if (image->GetMaskRegion(masked, false) && masked.GetSafeHandle() != nullptr)
        shown = std::move(masked);
    else
        shown.DeleteObject();
    // Runs in both cases, so a mask that has become empty also removes the old outline.
    set.SetMaskRegion(shown);
}

void MaskTool::NotifyPageImage(const bool& activated)
{
    ToolObject::NotifyPageImage(activated);
    Refresh();
}

bool MaskTool::OnEditUndo()
{
    // The base call must come first, since Refresh reads the colours as the undo left them. The
    // refresh follows even when nothing was undone.
    const bool changed = ToolObject::OnEditUndo();
    Refresh();
    return changed;
}

bool MaskTool::OnEditRedo()
{
    const bool changed = ToolObject::OnEditRedo();
    Refresh();
    return changed;
}

void MaskTool::OnProtectTraceColor(const SIMD::Bgr24u& colour)
{
    ToolObject::OnProtectTraceColor(colour);
    Refresh();
}

void MaskTool::OnProtectAllTraceColors()
{
    ToolObject::OnProtectAllTraceColors();
    Refresh();
}

void MaskTool::OnReleaseAllTraceColors()
{
    ToolObject::OnReleaseAllTraceColors();
    Refresh();
}

void MaskTool::OnReleaseUserColorProtection()
{
    ToolObject::OnReleaseUserColorProtection();
    Refresh();
}

bool MaskTool::OnDoubleClick()
{
    OnReleaseUserColorProtection();
    return true;
}

void MaskTool::OnLButtonUp()
{
    QString text;
    bool read = false;
    RunToolStep(text, currentSet(), maskSource, clickLine, [&] {
        WaitCursor wait;
        std::uint32_t colour = 0;
        if (!image->GetColorAt(colour, ImagePixel(currentImagePoint), -1))
            return;
        read = true;
        const bool transparent = transparentColor.isColor() && colour == transparentColor.value;
        // 0x00FF00 has the bytes 0, 255 and 0 and goes to the protected colours; 0x00FF80 has a
        // byte of 128 and goes to the selected ones. A colour equal to the transparent colour is
        // never treated as pure, even when its bytes are.
        const bool pure =
            !transparent && isPureByte(colour & 0xFF) && isPureByte((colour >> 8) & 0xFF) && isPureByte(colour >> 16);
        const std::uint32_t pixel = ToPixelColor(SIMD::Bgr24u(colour));
        if (pure) {
            if (image->HasProtectedColor(pixel))
                image->ReleaseProtectedColor(pixel);
            else
                image->ProtectColor(pixel);
        } else if (image->HasSelectedColor(pixel)) {
            image->ReleaseSelectedColor(pixel);
        } else {
            image->SelectColor(pixel);
        }
        Refresh();
    });
    // A click outside the image reports nothing.
    if (read || !text.isEmpty())
        theErrDlg.Append(idOpPaintTool, text);
}

// These updates match the edit handlers that the header answers with false or an empty body.
// Select All is the exception: here it is only disabled.
void MaskTool::OnUpdateEditCut(CCmdUI* cmdUI) { disable(cmdUI); }
void MaskTool::OnUpdateEditCopy(CCmdUI* cmdUI) { disable(cmdUI); }
void MaskTool::OnUpdateEditCopySelection(CCmdUI* cmdUI) { disable(cmdUI); }
void MaskTool::OnUpdateEditPaste(CCmdUI* cmdUI) { disable(cmdUI); }
void MaskTool::OnUpdateEditPasteSelection(CCmdUI* cmdUI) { disable(cmdUI); }
void MaskTool::OnUpdatePasteModeComposite(CCmdUI* cmdUI) { disable(cmdUI); }
void MaskTool::OnUpdatePasteModeReplace(CCmdUI* cmdUI) { disable(cmdUI); }
void MaskTool::OnUpdateClearClipboard(CCmdUI* cmdUI) { disable(cmdUI); }
void MaskTool::OnUpdateSelectAll(CCmdUI* cmdUI) { disable(cmdUI); }

} // namespace Kestrova
