// PaintDrag: the base of the shapes painted by one press, drag and release:
// PaintRect, PaintEllipse and the free outline PaintLosso. A press starts
// the operation (not with the pen's eraser end), every drag has the views
// redraw the shape under way, and a release beyond the drag threshold
// paints the shape in one flat colour inside the colour protection mask and
// commits it as one undo step; a release within the threshold aborts in
// silence. While the image set pastes, the shape copies the pasted image
// instead.
#pragma once

#include "document_view/tool/paint_tool/toolpaintobject.h"

#include "lib/simd/coordinate/coordinate_i32x4.h"

#include <vector>

namespace Kestrova {

class PaintDrag : public PaintObject {
public:
    PaintDrag(D2DView* view, D2DViewData* viewData, CRgn* region);
    ~PaintDrag() override;

    ToolKind GetToolKind() const override { return ToolKinds::PaintDrag; }
    bool UsesPaintColor() const override { return true; }
    void OnLButtonDown() override;
    bool OnLButtonDrag() override;
    void OnLButtonUp() override;
    void Cancel() override;

protected:
    // Builds the shape into region (given empty) and paints it.
    bool PaintRegion(CRgn& region) override;
};

// The paint value of a shape: the paint colour, or white (the erase
// colour) with the pen's eraser end, by the tools' colour rule.
std::uint32_t ShapePaintValue(const ToolObject& tool);

// Paints region in the tool's current image by the shapes' rule (the pasted
// image in paste mode, else ShapePaintValue inside the mask); errors go to
// text under the site's source and line.
bool PaintShapeRegion(PaintObject& tool, const CRgn& region, QString& text, const char* source, int line);

class PaintRect : public PaintDrag {
public:
    PaintRect(D2DView* view, D2DViewData* viewData, CRgn* region);
    ~PaintRect() override;
    ToolKind GetToolKind() const override { return ToolKinds::PaintRect; }
    bool MakeShapeRegion(CRgn& region) override;
};

class PaintEllipse : public PaintDrag {
public:
    PaintEllipse(D2DView* view, D2DViewData* viewData, CRgn* region);
    ~PaintEllipse() override;
    ToolKind GetToolKind() const override { return ToolKinds::PaintEllipse; }
    bool MakeShapeRegion(CRgn& region) override;
};

// Every drag point is kept (no thinning); the polygon is built on release.
class PaintLosso : public PaintDrag {
public:
    PaintLosso(D2DView* view, D2DViewData* viewData, CRgn* region);
    ~PaintLosso() override;
    ToolKind GetToolKind() const override { return ToolKinds::PaintLosso; }
    bool MakeShapeRegion(CRgn& region) override;
    bool OnLButtonDrag() override;

    std::vector<SIMD::Point> lassoPoints;

protected:
    bool BeginPaint() override;
    void EndPaint() override;
};

} // namespace Kestrova
