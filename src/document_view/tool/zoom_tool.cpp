/*
 * Turns a sideways left drag into continuous zooming about the press point. The press loads the
 * scale limits and current scale into the slider and saves what Cancel needs; each drag event and
 * the release then work out the scale afresh from the whole distance since the press. The zooming
 * flag ties the calls together: without a press that set it, drag, release and cancel change
 * nothing.
 */
#include "document_view/tool/zoom_tool.h"

#include "afx/res/resources.h"
#include "d2d/d2dresource/d2dview.h"
#include "resource_ids.h"

#include <algorithm>

namespace Kestrova {

namespace {

constexpr unsigned zoomCursorId = IDC_ZOOM_TOOL;

} // namespace

ZoomToolPrivate::ZoomToolPrivate()
{
    sliderMax = positions;
    sliderRange = double(positions);
}

void ZoomToolPrivate::MoveTo(const std::int32_t& x)
{
    // The offset counts from the press, not from the last move, so clamping at an end loses
    // nothing: a start of 400 and 150 pixels right gives 500, and coming back to 50 right gives
    // 450.
    position = std::clamp(startPosition + (x - startX), 0, positions);
    readSlider();
}

ZoomTool::ZoomTool(D2DView* toolView, D2DViewData* data, CRgn* region)
    : ToolObject(toolView, data, region), zoomPrivate(std::make_unique<ZoomToolPrivate>())
{
    normalCursor = AfxLoadCursor(zoomCursorId);
}

ZoomTool::~ZoomTool() = default;

void ZoomTool::OnLButtonDown()
{
    const D2DScaledBitmapData& d = view->scaledData;
    const float lower = d.minZoom != 0.0f ? d.minZoom : D2DScaledBitmapData::globalMinZoom();
    const float upper = d.maxZoom != 0.0f ? d.maxZoom : D2DScaledBitmapData::globalMaxZoom();
    const float scale = d.scale;
    // Limits that leave no room around the scale: no zoom drag.
    if (!(std::min(lower, scale) < std::max(upper, scale)))
        return;
    ZoomToolPrivate& p = *zoomPrivate;
    p.setRange(lower, scale, upper);
    p.startPosition = p.position;
    p.startX = std::int32_t(pressWindowPoint.x());
    p.startScale = scale;
    p.startCentre = d.scrollPos;
    zooming = true;
}

void ZoomTool::StepTo(float x)
{
    ZoomToolPrivate& p = *zoomPrivate;
    p.MoveTo(std::int32_t(x));
    view->ZoomAtPoint(p.toValue(p.curPos), pressWindowPoint, pressImagePoint, false);
}

bool ZoomTool::OnLButtonDrag()
{
    if (zooming)
        StepTo(currentWindowPoint.x());
    return false;
}

void ZoomTool::OnLButtonUp()
{
    if (!zooming)
        return;
    StepTo(currentWindowPoint.x());
    zooming = false;
}

void ZoomTool::Cancel()
{
    if (!zooming)
        return;
    view->SetScale(zoomPrivate->startCentre, zoomPrivate->startScale, false, true);
    zooming = false;
    ApplyCursor();
}

} // namespace Kestrova
