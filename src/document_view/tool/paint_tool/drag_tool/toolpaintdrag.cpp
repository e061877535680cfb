/*
 * Paints a shape drawn with one press, drag and release. PaintDrag owns the mouse sequence and the
 * painting, while each derived shape supplies only its region through MakeShapeRegion. The press
 * begins the operation, drags redraw the views, and the release either applies and finishes it or
 * aborts it. The painting flag ties these handlers together: without an operation under way, drag,
 * release and cancel do nothing. The lasso also collects its points between BeginPaint and
 * EndPaint.
 */
#include "document_view/tool/paint_tool/drag_tool/toolpaintdrag.h"

#include "afx/res/resources.h"
#include "common/error/error_msg_dlg.h"
#include "common/property/main.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "document_view/tool/paint_tool/tool_error_site.h"
#include "document_view/tool/shape_region.h"
#include "resource_ids.h"

namespace Kestrova {

namespace {

constexpr const char* dragSource = "src/document_view/tool/paint_tool/drag_tool/toolpaintdrag";
constexpr int paintLine = 57;

} // namespace

std::uint32_t ShapePaintValue(const ToolObject& tool)
{
    const SIMD::Bgr24u colour = tool.penInverted ? SIMD::Bgr24u(0x00FFFFFFu) : tool.prop.toolOptions.paint.get();
    return ToPixelColor(colour);
}

// True means that the fill ran to its end, or that PasteInRegion said it painted; it does not
// promise that a pixel changed value. A fill that fails leaves painted false, since the flag is
// set only after FillRegion returns.
bool PaintShapeRegion(PaintObject& tool, const CRgn& region, QString& text, const char* source, int line)
{
    bool painted = false;
    RunToolStep(text, tool.currentSet(), source, line, [&] {
        if (tool.currentSet().pasteMode) {
            painted = tool.PasteInRegion(region);
            return;
        }
        tool.image->FillRegion(region, ShapePaintValue(tool));
        painted = true;
    });
    return painted;
}

// ---- PaintDrag ----

PaintDrag::PaintDrag(D2DView* view, D2DViewData* viewData, CRgn* region) : PaintObject(view, viewData, region) {}

PaintDrag::~PaintDrag() = default;

void PaintDrag::OnLButtonDown()
{
    if (!penInverted)
        BeginPaintOnce();
}

bool PaintDrag::OnLButtonDrag()
{
    if (painting)
        RepaintViews();
    return false;
}

void PaintDrag::OnLButtonUp()
{
    // A press with the inverted pen begins nothing, so its release must not apply or abort
    // anything.
    if (!painting)
        return;
    if (IsBeyondDragThreshold()) {
        ApplyPaint();
        FinishPaint();
    } else {
        AbortPaint();
    }
}

void PaintDrag::Cancel()
{
    if (painting)
        AbortPaint();
}

// Works in two steps, building the shape and then painting it, and the second runs only when the
// first both succeeded and gave a shape. They share one text, which goes to the error window only
// when nothing was painted.
bool PaintDrag::PaintRegion(CRgn& region)
{
    QString text;
    bool painted = false;
    const bool built =
        RunToolStep(text, currentSet(), dragSource, paintLine, [&] { painted = MakeShapeRegion(region); });
    if (built && painted)
        painted = PaintShapeRegion(*this, region, text, dragSource, paintLine);
    if (!painted)
        theErrDlg.Append(idOpPaintTool, text);
    return painted;
}

// ---- The shapes ----

PaintRect::PaintRect(D2DView* view, D2DViewData* viewData, CRgn* region) : PaintDrag(view, viewData, region)
{
    normalCursor = AfxLoadCursor(IDC_RECT_FILL);
    alternateCursor = AfxLoadCursor(IDC_RECT_FILL_PROTECTED);
}

PaintRect::~PaintRect() = default;

bool PaintRect::MakeShapeRegion(CRgn& region) { return MakeRectShape(*this, region); }

PaintEllipse::PaintEllipse(D2DView* view, D2DViewData* viewData, CRgn* region) : PaintDrag(view, viewData, region)
{
    normalCursor = AfxLoadCursor(IDC_ELLIPSE_FILL);
    alternateCursor = AfxLoadCursor(IDC_ELLIPSE_FILL_PROTECTED);
}

PaintEllipse::~PaintEllipse() = default;

bool PaintEllipse::MakeShapeRegion(CRgn& region) { return MakeEllipseShape(*this, region); }

PaintLosso::PaintLosso(D2DView* view, D2DViewData* viewData, CRgn* region) : PaintDrag(view, viewData, region)
{
    normalCursor = AfxLoadCursor(IDC_LASSO_FILL);
    alternateCursor = AfxLoadCursor(IDC_LASSO_FILL_PROTECTED);
}

PaintLosso::~PaintLosso() = default;

bool PaintLosso::MakeShapeRegion(CRgn& region) { return MakeLassoShape(*this, lassoPoints, region); }

bool PaintLosso::OnLButtonDrag()
{
    // The point is added before the base handler asks for a redraw, so the views can already
    // include it. A press followed by three drags leaves four points.
    if (painting)
        lassoPoints.push_back(ImagePixel(currentImagePoint));
    return PaintDrag::OnLButtonDrag();
}

bool PaintLosso::BeginPaint()
{
    // Points left from an earlier outline would join the new polygon, so the list restarts with
    // the press point as its first corner.
    lassoPoints.clear();
    lassoPoints.push_back(ImagePixel(pressImagePoint));
    return true;
}

void PaintLosso::EndPaint() { lassoPoints.clear(); }

} // namespace Kestrova
