/*
 * Turns a click into a picked colour, posted to the main frame or handed to a SignalColor, and
 * turns a drag in the zoom tool into a zoom. Both tools work from the press and current points
 * that ToolObject stores before it calls their handlers, and its drag threshold tells a click from
 * a drag. The zoom tool draws nothing itself: it writes a flag and two rectangles lent through
 * SetLinks, then asks the view to redraw. Until those links are set, or while the view is zoomed
 * in, a drag goes to ToolObject's hand.
 */
#include "document_view/tool/spoit_tool.h"

#include "afx/res/resources.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/frame_calls.h"
#include "document_view/tool/shape_region.h"
#include "document_view/tool/signal_color.h"
#include "resource_ids.h"

#include <algorithm>
#include <cmath>

namespace Kestrova {

namespace {

constexpr unsigned cursorSpoit = IDC_EYEDROPPER;
constexpr unsigned cursorZoom = IDC_LOUPE;

// The drag rectangle as floats with its edges in order.
SIMD::RectF orderedRect(const SIMD::Rect& r)
{
    // GetDragRect keeps the direction of a plain drag, so left may exceed right: from x 50 back to
    // 20 it gives left 51 and right 20, ordered here to 20 and 51.
    const float x0 = float(r.left()), x1 = float(r.right());
    const float y0 = float(r.top()), y1 = float(r.bottom());
    return SIMD::RectF(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
}

// Each edge on a pixel centre, so a 1-pixel stroke covers whole pixels.
float snapped(float v) { return std::trunc(v) + 0.5f; }

D2D1_RECT_F snappedRect(const SIMD::RectF& r)
{
    return D2D1_RECT_F{snapped(r.left()), snapped(r.top()), snapped(r.right()), snapped(r.bottom())};
}

// Image coordinates to the view's window coordinates at its current zoom.
SIMD::RectF toWindow(const D2DView& view, const SIMD::RectF& r)
{
    // scrollPos is the image point shown at clientCentre. With scrollPos.x 100, scale 2 and
    // clientCentre.x 400, image x 130 lands on window x 460.
    const D2DScaledBitmapData& d = view.scaledData;
    const auto x = [&](float v) { return (v - d.scrollPos.x()) * d.scale + d.clientCentre.x(); };
    const auto y = [&](float v) { return (v - d.scrollPos.y()) * d.scale + d.clientCentre.y(); };
    return SIMD::RectF(x(r.left()), y(r.top()), x(r.right()), y(r.bottom()));
}

} // namespace

// ---- SpoitTool ----

SpoitTool::SpoitTool(D2DView* toolView, D2DViewData* data, CRgn* region) : ToolObject(toolView, data, region)
{
    normalCursor = AfxLoadCursor(cursorSpoit);
}

SpoitTool::~SpoitTool() = default;

void SpoitTool::OnLButtonUp()
{
    if (IsBeyondDragThreshold())
        return;
    if (replacePreview || extractPreview) {
        // The picture as it was before the preview, whatever the selection.
        std::uint32_t colour = 0;
        // A point without a colour ends in the beep, before either the main frame or the
        // conversion has been told anything.
        if (!backupImage->GetColorAt(colour, ImagePixel(currentImagePoint), -1)) {
            RefusalBeep();
            return;
        }
        PostPickedColor(colour);
        FrameCalls::takeConvertColor(replacePreview, extractPreview, colour & 0x00FFFFFFu);
        return;
    }
    PickColorAtCurrentPoint();
}

// ---- SpoitZoomTool ----

SpoitZoomTool::SpoitZoomTool(D2DView* toolView, D2DViewData* data, CRgn* region)
    : ToolObject(toolView, data, region), spoitCursor(AfxLoadCursor(cursorSpoit)), zoomCursor(AfxLoadCursor(cursorZoom))
{
    normalCursor = spoitCursor;
}

SpoitZoomTool::~SpoitZoomTool() = default;

void SpoitZoomTool::SetLinks(const std::uint8_t* zoomedInFlag, std::uint8_t* rubberBandFlag, D2D1_RECT_F* drag,
                             D2D1_RECT_F* zoom, SignalColor* colourReceiver)
{
    zoomedIn = zoomedInFlag;
    rubberBand = rubberBandFlag;
    dragRect = drag;
    zoomRect = zoom;
    receiver = colourReceiver;
}

// The receiver is not required here: without one the band still works, and a click ends in the
// beep.
bool SpoitZoomTool::linksSet() const { return zoomedIn && rubberBand && dragRect && zoomRect; }

// Writes through the links unchecked, so linksSet() must hold first; bandAllowed() includes that
// test.
void SpoitZoomTool::ClearRects()
{
    *zoomRect = D2D1_RECT_F{};
    *dragRect = *zoomRect;
}

void SpoitZoomTool::HideBand()
{
    ClearRects();
    *rubberBand = 0;
    normalCursor = spoitCursor;
    ChooseCursor();
}

void SpoitZoomTool::OnLButtonDown()
{
    // A press always starts with the band hidden.
    if (linksSet()) {
        *rubberBand = 0;
        ClearRects();
    }
}

bool SpoitZoomTool::OnLButtonDrag()
{
    if (bandAllowed()) {
        UpdateRubberBand();
        return false;
    }
    return ToolObject::OnLButtonDrag();
}

void SpoitZoomTool::UpdateRubberBand()
{
    // Dragging back within the threshold withdraws the band, so the release then counts as a
    // click.
    if (!IsBeyondDragThreshold()) {
        ClearRects();
        *rubberBand = 0;
        normalCursor = spoitCursor;
    } else {
        SIMD::Rect drag;
        GetDragRect(drag);
        SIMD::RectF area = orderedRect(drag);
        // Snapped in image pixels before scaling, so the drag frame runs through image pixel
        // centres; the zoom frame below is snapped in window pixels instead.
        area = SIMD::RectF(snapped(area.left()), snapped(area.top()), snapped(area.right()), snapped(area.bottom()));
        const SIMD::RectF windowDrag = toWindow(*view, area);
        *dragRect = D2D1_RECT_F{windowDrag.left(), windowDrag.top(), windowDrag.right(), windowDrag.bottom()};
        // The area a zoom to the band would show, at the view's aspect.
        *zoomRect = snappedRect(toWindow(*view, view->CalcVisibleRect(area, false)));
        *rubberBand = 1;
        normalCursor = zoomCursor;
    }
    view->Redraw();
    ChooseCursor();
}

void SpoitZoomTool::OnLButtonUp()
{
    if (bandAllowed()) {
        if (IsBeyondDragThreshold()) {
            // The release point can differ from that of the last drag event, so the band is worked
            // out once more.
            UpdateRubberBand();
            ClearRects();
            SIMD::Rect drag;
            GetDragRect(drag);
            // The zoom takes the ordered drag rectangle itself, without the half-pixel shift used
            // for drawing.
            view->ZoomToRect(orderedRect(drag), true, false);
            HideBand();
            return;
        }
        HideBand();
    }
    if (!IsBeyondDragThreshold() && receiver) {
        std::uint32_t colour = 0;
        if (image->GetColorAt(colour, ImagePixel(currentImagePoint), -1)) {
            // The answer is ignored: picking the held colour again notifies nobody, yet counts as
            // a successful pick and must not beep.
            receiver->SetColor(colour);
            return;
        }
    }
    RefusalBeep();
}

void SpoitZoomTool::Cancel()
{
    if (bandAllowed())
        HideBand();
}

} // namespace Kestrova
