// PaintPencil: the pencil of the line images. A stroke of pencil stamps of
// the pencil diameter raises the alpha of the pixels it covers (the eraser
// end, or the erase option, lowers it); the stamps follow the pressure
// while the pencil's pressure option is on and the input comes from a pen.
// The pencil draws grey only: black, white and the pure trace colours are
// refused as its paint colour, and colour protection is off while it is
// the current tool.
#pragma once

#include "document_view/tool/paint_tool/pen_tool/pen_stroke_tool.h"

#include "os/types/bgr24u.h"

namespace Kestrova {

// True for a colour the pencil leaves alone: a colour (top byte 0) that is
// not the transparent colour while that is set, each of whose red, green
// and blue is 0 or 255.
bool IsPencilIgnoredColor(const SIMD::Bgr24u& color);

class PaintPencil : public PenStrokeTool<SIMD::PencilImages> {
public:
    PaintPencil(D2DView* view, D2DViewData* viewData, CRgn* region);
    ~PaintPencil() override;

    ToolKind GetToolKind() const override { return 0x100000; }
    void SetPaintColor(const SIMD::Bgr24u& color) override;

    // Colour protection is not available with the pencil: the commands do
    // nothing, mask-on shows enabled and checked, the others disabled.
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
    void OnUpdateProtectTraceColor(CCmdUI* cmdUI, const SIMD::Bgr24u& color) override;
    void OnUpdateProtectAllTraceColors(CCmdUI* cmdUI) override;
    void OnUpdateReleaseAllTraceColors(CCmdUI* cmdUI) override;
    void OnUpdateReleaseUserColorProtection(CCmdUI* cmdUI) override;

protected:
    void SetStrokeParameters() override;
};

} // namespace Kestrova
