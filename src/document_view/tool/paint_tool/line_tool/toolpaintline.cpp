/*
 * Collects clicked image pixels in points and, on a double click, turns them into one painted
 * region. The mouse handlers branch on the base protocol's painting flag: idle, a click starts a
 * shape; running, it extends one. ApplyPaint comes back here through PaintRegion, which gets its
 * area from MakeShapeRegion, and EndPaint then puts the list back to its idle state. The
 * subclasses only set closed or filled and their cursors, so all three shapes share this path.
 */
#include "document_view/tool/paint_tool/line_tool/toolpaintline.h"

#include "afx/res/resources.h"
#include "common/error/error_msg_dlg.h"
#include "common/property/main.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "document_view/tool/paint_tool/drag_tool/toolpaintdrag.h"
#include "document_view/tool/paint_tool/tool_error_site.h"
#include "document_view/tool/shape_region.h"
#include "resource_ids.h"

#include <set>

namespace Kestrova {

namespace {

constexpr const char* lineSource = "src/document_view/tool/paint_tool/line_tool/toolpaintline";
constexpr int shapeLine = 109;
constexpr int paintLine = 212;
constexpr std::uint32_t flagStrokeTool = 0x2;

} // namespace

PaintLine::PaintLine(D2DView* view, D2DViewData* viewData, CRgn* region)
    : PaintObject(view, viewData, region), points{SIMD::Point(0, 0)}
{
    toolFlags |= flagStrokeTool;
    normalCursor = AfxLoadCursor(IDC_POLYLINE);
    alternateCursor = AfxLoadCursor(IDC_POLYLINE);
}

PaintLine::~PaintLine() = default;

PaintPolygon::PaintPolygon(D2DView* view, D2DViewData* viewData, CRgn* region) : PaintLine(view, viewData, region)
{
    closed = true;
    normalCursor = AfxLoadCursor(IDC_POLYGON);
    alternateCursor = AfxLoadCursor(IDC_POLYGON);
}

PaintPolygon::~PaintPolygon() = default;

PaintPolyFill::PaintPolyFill(D2DView* view, D2DViewData* viewData, CRgn* region) : PaintLine(view, viewData, region)
{
    filled = true;
    // The PaintLine constructor has already set this flag, so it has to be cleared here in the
    // body.
    toolFlags &= ~flagStrokeTool;
    normalCursor = AfxLoadCursor(IDC_POLYGON_FILL);
    alternateCursor = AfxLoadCursor(IDC_POLYGON_FILL);
}

PaintPolyFill::~PaintPolyFill() = default;

bool PaintLine::MakeShapeRegion(CRgn& region)
{
    bool made = false;
    QString text;
    RunToolStep(text, currentSet(), lineSource, shapeLine, [&] {
        made = MakeLineShape(points, closed, filled, prop.toolOptions.penWidth.get(), GetLineMode(), region);
    });
    theErrDlg.Append(idOpPaintTool, text);
    return made;
}

void PaintLine::OnHover()
{
    // back() on an empty vector is undefined, so this guard must stay ahead of it.
    if (points.empty())
        return;
    points.back() = ImagePixel(currentImagePoint);
    RepaintViews();
}

void PaintLine::OnLButtonUp()
{
    if (IsBeyondDragThreshold())
        return;
    if (!painting) {
        if (penInverted)
            return;
        BeginPaintOnce();
    } else {
        // The old moving end stays where it is and the new entry becomes the moving one: {A, B}
        // plus a click at C gives {A, B, C}, and hovering then shifts only C.
        points.push_back(ImagePixel(currentImagePoint));
    }
    for (D2DView* shown : std::set<D2DView*>(currentSet().views))
        shown->Invalidate();
}

void PaintLine::OnRButtonUp()
{
    if (painting && !IsBeyondDragThreshold()) {
        // With {A, B}, a first right click leaves {A}; a second empties the list and aborts, after
        // which EndPaint refills it with the pointer's pixel.
        points.pop_back();
        if (points.empty())
            AbortPaint();
        for (D2DView* shown : std::set<D2DView*>(currentSet().views))
            shown->Invalidate();
        return;
    }
    PaintObject::OnRButtonUp();
}

bool PaintLine::OnDoubleClick()
{
    if (!painting)
        return false;
    if (points.empty()) {
        AbortPaint();
        return true;
    }
    points.push_back(ImagePixel(currentImagePoint));
    if (closed || filled)
        points.push_back(ImagePixel(pressImagePoint));
    // ApplyPaint may abort when no region can be made or painted; painting is then false and
    // FinishPaint returns at once.
    ApplyPaint();
    FinishPaint();
    return true;
}

bool PaintLine::BeginPaint()
{
    points = {ImagePixel(pressImagePoint), ImagePixel(currentImagePoint)};
    return true;
}

// Runs after a finish and after an abort alike, so the list holds one point again when the tool
// goes idle.
void PaintLine::EndPaint() { points = {ImagePixel(currentImagePoint)}; }

bool PaintLine::PaintRegion(CRgn& region)
{
    bool painted = MakeShapeRegion(region);
    QString text;
    // Painting is tried only with a region that was made; a false result makes ApplyPaint abort
    // the operation.
    if (painted)
        painted = PaintShapeRegion(*this, region, text, lineSource, paintLine);
    theErrDlg.Append(idOpPaintTool, text);
    return painted;
}

} // namespace Kestrova
