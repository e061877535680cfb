// MaskTool: the colour protection tool. A click toggles the protection of
// the colour under the pointer: a pure colour (each of red, green and blue
// 0 or 255) in the protected-colour set, any other in the selected-colour
// set; a double click releases the colours set this way. Every view
// outlines the masked pixels in its mask display. While the tool is
// current the image's selection is put aside; leaving the tool gives it
// back.
#pragma once

#include "document_view/tool/toolobject.h"

namespace Kestrova {

class MaskTool : public ToolObject {
public:
    // Sets tool flag 0x20.
    MaskTool(D2DView* view, D2DViewData* viewData, CRgn* region);
    // The saved selection back into the image, the mask display cleared.
    ~MaskTool() override;

    ToolKind GetToolKind() const override { return ToolKinds::MaskTool; }
    void NotifyPageImage(const bool& activated) override;
    bool OnEditUndo() override;
    bool OnEditRedo() override;
    bool OnEditCopy() override { return false; }
    bool OnEditCopySelection() override { return false; }
    bool OnEditCut() override { return false; }
    bool OnEditPaste() override { return false; }
    bool OnEditPasteSelection() override { return false; }
    void OnPasteModeComposite() override {}
    void OnPasteModeReplace() override {}
    bool OnClearClipboard() override { return false; }
    void OnUpdateEditCut(CCmdUI* cmdUI) override;
    void OnUpdateEditCopy(CCmdUI* cmdUI) override;
    void OnUpdateEditCopySelection(CCmdUI* cmdUI) override;
    void OnUpdateEditPaste(CCmdUI* cmdUI) override;
    void OnUpdateEditPasteSelection(CCmdUI* cmdUI) override;
    void OnUpdatePasteModeComposite(CCmdUI* cmdUI) override;
    void OnUpdatePasteModeReplace(CCmdUI* cmdUI) override;
    void OnUpdateClearClipboard(CCmdUI* cmdUI) override;
    void OnProtectTraceColor(const SIMD::Bgr24u& colour) override;
    void OnProtectAllTraceColors() override;
    void OnReleaseAllTraceColors() override;
    void OnReleaseUserColorProtection() override;
    void OnUpdateSelectAll(CCmdUI* cmdUI) override;
    bool Activate() override;
    void OnLButtonUp() override;
    bool OnDoubleClick() override;

    // The masked pixels shown in every view's mask display.
    void Refresh();

    CRgn savedSelection;
};

} // namespace Kestrova
