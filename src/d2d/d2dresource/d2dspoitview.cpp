// The reference-image engine: its modes, its zoom range that starts at the
// fit scale, the zoom rectangles and its one tool.
#include "d2d/d2dresource/d2dspoitview.h"

#include "afx/d2d/render_target.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"
#include "document_view/tool/spoit_tool.h"
#include "pane/dockable/navigator/NavigatorBar.h"
#include "pane/dockable/wnd/ScaleSlider.h"

#include <algorithm>
#include <memory>

namespace Kestrova {

namespace {

constexpr const char* spoitViewSource = "src\\d2d\\d2dresource\\d2dspoitview";
constexpr unsigned idOpCreateView = 6787;
// The lowest zoom the engine takes while it sets its range.
constexpr float lowestZoom = 0.01f;

// A maxZoom of 0 means that the view has no limit of its own; the process-wide maximum then
// counts.
float effectiveMaxZoom(const D2DScaledBitmapData& d)
{
    return d.maxZoom != 0.0f ? d.maxZoom : D2DScaledBitmapData::globalMaxZoom();
}

} // namespace

// Runs the body in the error ladder and returns the failure text; callers take an empty text as
// success. The path is looked up only when currentIndex lies inside contexts, so a failure before
// an image is there can still be reported, just without a path.
template <class Body>
QString D2DSpoitView::spoitGuarded(int line, Body&& body)
{
    QString text;
    QString path;
    if (!viewData->contexts.empty() && viewData->currentIndex < viewData->contexts.size())
        path = currentSet().path.toQString();
    RunInErrorLadder(text, ErrorSite{spoitViewSource, line, QString(), path}, std::forward<Body>(body));
    return text;
}

D2DSpoitView::D2DSpoitView(CWnd* owner, D2DViewData* data, SignalColor* colorReceiver, ScaleSlider* slider,
                           NavigatorBar* zoomBar)
    : D2DToolView(owner, data, false), m_colorReceiver(colorReceiver), m_slider(slider), m_zoomBar(zoomBar),
      m_shadeBrush(nullptr, D2D1_COLOR_F{128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f}),
      m_lightBrush(nullptr, D2D1_COLOR_F{1.0f, 1.0f, 1.0f, 1.0f}),
      m_lineBrush(nullptr, D2D1_COLOR_F{0.0f, 0.0f, 1.0f, 1.0f})
{
    // The brushes are constructed with a null target; OnDraw2D creates them at the first draw that
    // shows the zoom rectangles.
    m_shadeBrush.SetOpacity(0.5f);
    m_lightBrush.SetOpacity(0.5f);
    // The picked tool of a reference image is no tool of the documents.
    rememberTools = false;
    // A zoom below the fit scale stays possible; the fit scale is only the
    // lower end of the range the slider shows.
    scaledData.ignoreMinZoom = true;
}

D2DSpoitView::~D2DSpoitView() = default;

void D2DSpoitView::RefreshZoomControls()
{
    // A control may be absent or have no window yet, and is then left out.
    if (m_slider != nullptr && m_slider->GetSafeHwnd() != nullHwnd)
        m_slider->UpdateFromView();
    if (m_zoomBar != nullptr && m_zoomBar->GetSafeHwnd() != nullHwnd)
        m_zoomBar->ShowZoom();
}

bool D2DSpoitView::CreateView()
{
    bool ready = false;
    const QString text = spoitGuarded(__LINE__, [&] { ready = Initialize(); });
    if (!text.isEmpty()) {
        theErrDlg.Append(idOpCreateView, text);
        return false;
    }
    return ready;
}

bool D2DSpoitView::OnFirstActivate(const SIMD::PointF& centre, const float& zoom)
{
    bool result = false;
    const QString text = spoitGuarded(__LINE__, [&] {
        // Set before OnViewResized below, which reads it to choose between fitting and keeping the
        // zoom. Centre (0, 50) with zoom 1 counts as fitted, because all three values must be
        // above 0.
        m_fitted = !(centre.x() > 0.0f && centre.y() > 0.0f && zoom > 0.0f);
        result = D2DToolView::OnFirstActivate(centre, zoom);
        // The range and the fit follow the window from the start.
        if (result)
            OnViewResized();
    });
    if (!text.isEmpty()) {
        theErrDlg.Append(idOpFirstActivate, text);
        return false;
    }
    return result;
}

void D2DSpoitView::OnViewResized()
{
    D2DScaledBitmapData& d = scaledData;
    // An unchanged client size ends here, so repeated calls neither touch the zoom nor refresh the
    // controls.
    if (d.clientSize.width() == m_lastSize.width() && d.clientSize.height() == m_lastSize.height())
        return;
    m_lastSize = d.clientSize;
    const float upper = effectiveMaxZoom(d);
    // minZoom may still hold the fit scale of the previous size. It goes down to 0.01 first, so
    // that the geometry update below works under the wide range and not under the old fit.
    if (d.minZoom != lowestZoom || d.maxZoom != upper) {
        d.minZoom = lowestZoom;
        d.maxZoom = upper;
        d.SetScaleValue(d.ClampScale(d.scale));
    }
    // The fit scales again under the range just set (the client size is in
    // whole device pixels already).
    UpdateClientGeometry();
    // The new fit scale becomes the reported minimum. With ignoreMinZoom set, the clamp does not
    // lift a smaller zoom: at a fit of 0.5 a scale of 0.3 stays 0.3.
    if (d.minZoom != d.fitWindowScale) {
        d.minZoom = d.fitWindowScale;
        d.SetScaleValue(d.ClampScale(d.scale));
    }
    // A fitted view stays fitted as the window changes. The scroll point is brought back into the
    // image: (900, 100) in an 800 x 600 image becomes (800, 100).
    if (m_fitted) {
        d.SetScaleValue(d.ClampScale(d.fitWindowScale));
        d.scrollPos = SIMD::PointF(std::clamp(d.scrollPos.x(), 0.0f, d.imageSize.width()),
                                   std::clamp(d.scrollPos.y(), 0.0f, d.imageSize.height()));
    }
    // The new client size needs a new layout even when none of the branches above set the scale.
    d.layoutDirty = true;
    RefreshZoomControls();
}

bool D2DSpoitView::TransferToGpu(CRenderTarget* target)
{
    bool result = false;
    const QString text = spoitGuarded(__LINE__, [&] {
        // Taken before the base transfer, because that call may clear these flags.
        const bool rebuild = scaledData.layoutDirty || fullBitmapDirty || scaledBitmapDirty || redrawAll;
        if (!D2DToolView::TransferToGpu(target))
            return;
        if (rebuild) {
            // An exact comparison is meant: at a fit of 0.5, a scale of 0.5 gives fitted mode and
            // m_handScroll 0, while 0.51 gives m_handScroll 1.
            m_fitted = scaledData.fitWindowScale == scaledData.scale;
            RefreshZoomControls();
            m_handScroll = m_fitted ? 0 : 1;
        }
        result = true;
    });
    if (!text.isEmpty()) {
        AddError(idOpTransferToGpu, text, false);
        return false;
    }
    return result;
}

bool D2DSpoitView::OnDraw2D(CRenderTarget* target)
{
    bool result = false;
    const QString text = spoitGuarded(__LINE__, [&] {
        if (!D2DToolView::OnDraw2D(target))
            return;
        if (m_showZoomRects != 0) {
            for (D2DSolidColorBrush* brush : {&m_shadeBrush, &m_lightBrush, &m_lineBrush})
                if (!brush->IsValid())
                    brush->Create(target);
            // The order matters: the blue line of width 1 goes last, over the half-transparent
            // white one of width 3, and leaves a light edge of 1 on both sides of it.
            target->DrawRectangle(m_dragRect, &m_shadeBrush, 3.0f);
            target->DrawRectangle(m_targetRect, &m_lightBrush, 3.0f);
            target->DrawRectangle(m_targetRect, &m_lineBrush, 1.0f);
        }
        result = true;
    });
    if (!text.isEmpty()) {
        AddError(idOpShowOnGpu, text, false);
        DrawErrorMessages(target, false);
        return false;
    }
    return result;
}

void D2DSpoitView::CreateTool()
{
    std::unique_ptr<SpoitZoomTool> tool;
    const QString text = spoitGuarded(__LINE__, [&] {
        // The tool gets its links before SetTool, which attaches it at once. Until release the
        // unique_ptr frees it if something throws. Command 0 without remembering keeps it out of
        // the shared tool tables.
        tool = std::make_unique<SpoitZoomTool>(this, viewData, &currentSet().maskRegion);
        tool->SetLinks(&m_handScroll, &m_showZoomRects, &m_dragRect, &m_targetRect, m_colorReceiver);
        SetTool(tool.release(), 0, false);
    });
    if (!text.isEmpty()) {
        AddError(idOpCreateTool, text, true);
        StartErrorTimer();
    }
}

} // namespace Kestrova
