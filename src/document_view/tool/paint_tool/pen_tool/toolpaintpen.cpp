/*
 * Gives the round-tip pens what the shared stroke code leaves open: a tool flag, a report site,
 * cursors, and the colour, width and pressure taken from the options.
 */
#include "document_view/tool/paint_tool/pen_tool/toolpaintpen.h"

#include "afx/res/resources.h"
#include "common/property/main.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "resource_ids.h"

namespace Kestrova {

namespace {

constexpr const char* penSource = "src/document_view/tool/paint_tool/pen_tool/toolpaintpen";
constexpr int strokeLine = 144;

} // namespace

PaintPen::PaintPen(D2DView* view, D2DViewData* viewData, CRgn* region)
    : PenStrokeTool(view, viewData, region, penSource, strokeLine)
{
    toolFlags |= 2;
}

PaintPen::~PaintPen() = default;

// Called at each press, before the operation begins, so a colour or width changed in mid-stroke
// waits for the next press.
void PaintPen::SetStrokeParameters()
{
    const Property::ToolOptionsSection& options = Property::theProp.toolOptions;
    worker_.setColor(ToPixelColor(options.paint.get()));
    const auto& source = currentSet().image.image.source();
    // Pressure needs both options: with penStroke on and penPressure off the worker gets false.
    // The image size is read anew, as the image may differ between strokes.
    worker_.setPenParameters(float(options.penWidth.get()), options.penStroke.get() && options.penPressure.get(),
                             float(source.width()), float(source.height()));
}

PaintTracePen::PaintTracePen(D2DView* view, D2DViewData* viewData, CRgn* region) : PaintPen(view, viewData, region)
{
    normalCursor = AfxLoadCursor(IDC_PENCIL);
    alternateCursor = AfxLoadCursor(IDC_PENCIL_PROTECTED);
}

PaintTracePen::~PaintTracePen() = default;

PaintSolidBrush::PaintSolidBrush(D2DView* view, D2DViewData* viewData, CRgn* region) : PaintPen(view, viewData, region)
{
    normalCursor = AfxLoadCursor(IDC_BRUSH);
    alternateCursor = AfxLoadCursor(IDC_BRUSH_PROTECTED);
}

PaintSolidBrush::~PaintSolidBrush() = default;

} // namespace Kestrova
