/*
 * Adapts the shared stroke code to the pencil: it filters the paint colours, passes diameter and
 * pressure to the worker at each press, and fixes the state of the colour-protection commands. The
 * stamp images are refreshed once, when the tool is built.
 */
#include "document_view/tool/paint_tool/pen_tool/toolpaintpencil.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/res/resources.h"
#include "common/property/main.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "resource_ids.h"

namespace Kestrova {

namespace {

constexpr const char* pencilSource = "src/document_view/tool/paint_tool/pen_tool/toolpaintpencil";
constexpr int strokeLine = 196;

bool isPure(std::uint8_t channel) { return channel == 0 || channel == 255; }

// Clears the check as well, so a greyed command does not look as if it were in force.
void disable(CCmdUI* cmdUI)
{
    cmdUI->Enable(false);
    cmdUI->SetCheck(0);
}

} // namespace

// For example, (255, 0, 0) is ignored while (128, 0, 0) is not, because 128 is neither end of the
// range. White is ignored too, unless it is the transparent colour at the time.
bool IsPencilIgnoredColor(const SIMD::Bgr24u& color)
{
    if (!color.isColor())
        return false;
    const SIMD::Bgr24u transparent = transparentColor;
    if (transparent.isColor() && color == transparent)
        return false;
    return isPure(color.red()) && isPure(color.green()) && isPure(color.blue());
}

PaintPencil::PaintPencil(D2DView* view, D2DViewData* viewData, CRgn* region)
    : PenStrokeTool(view, viewData, region, pencilSource, strokeLine)
{
    toolFlags |= 4;
    normalCursor = AfxLoadCursor(IDC_PENCIL);
    alternateCursor = AfxLoadCursor(IDC_PENCIL_PROTECTED);
    // The stamps follow the current blur setting and colour.
    SIMD::updatePencilImages();
}

PaintPencil::~PaintPencil()
{
    // A pencil destroyed while it is not active, or on a line image, leaves the protection as it
    // stands.
    if (active && !lineImage)
        currentSet().image.ReleaseProtectedColor(0xFFFFFFFFu);
}

void PaintPencil::SetPaintColor(const SIMD::Bgr24u& color)
{
    // A refused colour is dropped without a report, and the previous paint colour stays.
    if (!IsPencilIgnoredColor(color))
        PenStrokeTool::SetPaintColor(color);
}

void PaintPencil::SetStrokeParameters()
{
    const Property::ToolOptionsSection& options = Property::theProp.toolOptions;
    const auto& source = currentSet().image.image.source();
    // Unlike PaintPen, no colour is passed here; pressure again takes two options, penStroke and
    // the pencil's own.
    worker_.setPencilParameters(options.pencilDiameter.get(), options.penStroke.get() && options.pencilPressure.get(),
                                float(source.width()), float(source.height()));
}

void PaintPencil::OnUpdateMaskOn(CCmdUI* cmdUI)
{
    cmdUI->Enable(true);
    cmdUI->SetCheck(1);
}

void PaintPencil::OnUpdateMaskInvert(CCmdUI* cmdUI) { disable(cmdUI); }
void PaintPencil::OnUpdateMaskOff(CCmdUI* cmdUI) { disable(cmdUI); }
void PaintPencil::OnUpdateProtectTraceColor(CCmdUI* cmdUI, const SIMD::Bgr24u&) { disable(cmdUI); }
void PaintPencil::OnUpdateProtectAllTraceColors(CCmdUI* cmdUI) { disable(cmdUI); }
void PaintPencil::OnUpdateReleaseAllTraceColors(CCmdUI* cmdUI) { disable(cmdUI); }
void PaintPencil::OnUpdateReleaseUserColorProtection(CCmdUI* cmdUI) { disable(cmdUI); }

} // namespace Kestrova
