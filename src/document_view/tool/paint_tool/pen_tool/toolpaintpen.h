// The round-tip pens: PaintPen (never created itself) draws a stroke of
// round tips of the pen width in the paint colour, with the tip size
// following the pen's pressure while the pressure option is on and the
// input comes from a pen; the eraser end, or the erase option, stamps 0.
// PaintTracePen (the colour pencil for trace lines) and PaintSolidBrush
// (the solid brush) differ from it only in their kind and cursors.
#pragma once

#include "document_view/tool/paint_tool/pen_tool/pen_stroke_tool.h"

namespace Kestrova {

class PaintPen : public PenStrokeTool<SIMD::PenImages> {
public:
    PaintPen(D2DView* view, D2DViewData* viewData, CRgn* region);
    ~PaintPen() override;

    ToolKind GetToolKind() const override { return 0x200000; }

protected:
    void SetStrokeParameters() override;
};

class PaintTracePen : public PaintPen {
public:
    PaintTracePen(D2DView* view, D2DViewData* viewData, CRgn* region);
    ~PaintTracePen() override;

    ToolKind GetToolKind() const override { return 0x400000; }
};

class PaintSolidBrush : public PaintPen {
public:
    PaintSolidBrush(D2DView* view, D2DViewData* viewData, CRgn* region);
    ~PaintSolidBrush() override;

    ToolKind GetToolKind() const override { return 0x600000; }
};

} // namespace Kestrova
