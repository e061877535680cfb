// D2DSpoitView: the engine of a reference-image window, on D2DToolView. Its
// one tool is the zoom eyedropper (SpoitZoomTool): a click picks the colour
// under the pointer into the pane's SignalColor; at the fitted zoom a drag
// shows a zoom rectangle and its release zooms to it; zoomed in, a drag
// scrolls by hand.
//
// The engine switches between its two modes by itself: every transfer that
// rebuilds the display sets the fitted mode exactly when the zoom equals the
// fit scale, and the hand-scroll mode to its opposite. The lower end of the
// zoom range it reports (the slider's) is the fit scale; a zoom below it is
// still allowed. The pane's slider and zoom bar follow every change.
#pragma once

#include "d2d/d2d_brush.h"
#include "d2d/d2dresource/d2dtoolview.h"

#include <cstdint>

namespace Kestrova {

class NavigatorBar;
class ScaleSlider;
class SignalColor;

class D2DSpoitView : public D2DToolView {
public:
    D2DSpoitView(CWnd* ownerWnd, D2DViewData* viewData, SignalColor* colorReceiver, ScaleSlider* slider,
                 NavigatorBar* zoomBar);
    ~D2DSpoitView() override;

    // The engine's initialisation at the window's creation; false after a
    // reported failure.
    bool CreateView();
    // Centre and zoom all positive are applied; anything else fits.
    bool OnFirstActivate(const SIMD::PointF& centre, const float& zoom) override;
    void OnViewResized() override;
    bool TransferToGpu(CRenderTarget* target) override;
    bool OnDraw2D(CRenderTarget* target) override;
    // Makes and installs the zoom eyedropper at once (no tool command).
    void CreateTool() override;

    SignalColor* m_colorReceiver;
    ScaleSlider* m_slider;
    NavigatorBar* m_zoomBar;
    bool m_fitted = false;
    // Bytes, as the tool reads and writes them.
    std::uint8_t m_handScroll = 0;
    std::uint8_t m_showZoomRects = 0;
    D2D1_RECT_F m_dragRect{};
    D2D1_RECT_F m_targetRect{};
    SIMD::SizeF m_lastSize;
    D2DSolidColorBrush m_shadeBrush;
    D2DSolidColorBrush m_lightBrush;
    D2DSolidColorBrush m_lineBrush;

private:
    // The slider follows the zoom and the zoom bar shows it.
    void RefreshZoomControls();
    // The text of a failure, with the current image's path.
    template <class Body>
    QString spoitGuarded(int line, Body&& body);
};

} // namespace Kestrova
