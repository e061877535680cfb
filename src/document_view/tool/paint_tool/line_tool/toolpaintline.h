// PaintLine: the click-by-click shapes. Each left click adds a vertex, the
// last vertex follows the pointer while it hovers, a right click takes the
// last vertex back (the last one aborts), and a double click ends the shape
// and paints it as one undo step. PaintLine draws an open polyline and
// PaintPolygon a closed outline, both with the pen width and no holes where
// they cross themselves; PaintPolyFill fills the inside under the even-odd
// rule. While idle the list holds the pointer's point, so the line and
// polygon show a dot of the pen width under it.
#pragma once

#include "document_view/tool/paint_tool/toolpaintobject.h"

#include "lib/simd/coordinate/coordinate_i32x4.h"

#include <vector>

namespace Kestrova {

class PaintLine : public PaintObject {
public:
    PaintLine(D2DView* view, D2DViewData* viewData, CRgn* region);
    ~PaintLine() override;

    ToolKind GetToolKind() const override { return ToolKinds::PaintLine; }
    bool UsesPaintColor() const override { return true; }
    bool MakeShapeRegion(CRgn& region) override;
    void OnHover() override;
    void OnLButtonUp() override;
    void OnRButtonUp() override;
    bool OnDoubleClick() override;
    // The polygon fill mode of the shape: WINDING, or ALTERNATE for the
    // poly-fill.
    virtual int GetLineMode() const { return WINDING; }

    // The vertices; the last entry is the moving end.
    std::vector<SIMD::Point> points;
    bool closed = false;
    bool filled = false;

protected:
    bool BeginPaint() override;
    bool PaintRegion(CRgn& region) override;
    void EndPaint() override;
};

class PaintPolygon : public PaintLine {
public:
    PaintPolygon(D2DView* view, D2DViewData* viewData, CRgn* region);
    ~PaintPolygon() override;
    ToolKind GetToolKind() const override { return ToolKinds::PaintPolygon; }
};

class PaintPolyFill : public PaintLine {
public:
    PaintPolyFill(D2DView* view, D2DViewData* viewData, CRgn* region);
    ~PaintPolyFill() override;
    ToolKind GetToolKind() const override { return ToolKinds::PaintPolyFill; }
    int GetLineMode() const override { return ALTERNATE; }
};

} // namespace Kestrova
