// PaintEraser: the dot-dust tool, a lasso fill that outlines in every
// view's mask display each pixel that differs from the erase value, so
// that specks of colour are easy to find and paint over. While it is
// current the tool-options mode is 2 and, on a paint image, colour
// protection is off; the colour-protection commands are disabled. Leaving
// it restores the mode and, on a paint image, turns protection on.
#pragma once

#include "document_view/tool/paint_tool/drag_tool/toolpaintdrag.h"

#include <cstdint>

namespace Kestrova {

class PaintEraser : public PaintLosso {
public:
    PaintEraser(D2DView* view, D2DViewData* viewData, CRgn* region);
    ~PaintEraser() override;

    ToolKind GetToolKind() const override { return ToolKinds::PaintEraser; }
    bool OnEditUndo() override;
    bool OnEditRedo() override;
    bool OnEditCut() override;
    bool OnEditPaste() override;
    void OnPasteModeComposite() override;
    void OnPasteModeReplace() override;
    void OnMaskOn() override {}
    void OnMaskInvert() override {}
    void OnMaskOff() override {}
    void OnProtectTraceColor(const SIMD::Bgr24u&) override {}
    void OnProtectAllTraceColors() override {}
    void OnReleaseAllTraceColors() override {}
    void OnReleaseUserColorProtection() override {}
    void OnUpdateMaskOn(CCmdUI* cmdUI) override;
    void OnUpdateMaskInvert(CCmdUI* cmdUI) override;
    void OnUpdateMaskOff(CCmdUI* cmdUI) override;
    void OnUpdateProtectTraceColor(CCmdUI* cmdUI, const SIMD::Bgr24u& colour) override;
    void OnUpdateProtectAllTraceColors(CCmdUI* cmdUI) override;
    void OnUpdateReleaseAllTraceColors(CCmdUI* cmdUI) override;
    void OnUpdateReleaseUserColorProtection(CCmdUI* cmdUI) override;
    bool Activate() override;

    // The outline of every pixel that differs from the erase value, shown
    // in every view's mask display.
    void ShowPaintedArea();

    std::int32_t savedMode = 0;
    bool displayChanged = false;

protected:
    // True when the fill painted; the mask display shrinks by the region.
    bool PaintRegion(CRgn& region) override;
    void EndPaint() override;
};

} // namespace Kestrova
