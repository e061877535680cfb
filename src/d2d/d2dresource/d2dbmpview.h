// D2DBmpView: the view engine of the preview window D2DBmpWnd, on
// D2DToolView. In place of the tool box it makes one tool chosen by the
// tool mode (none or the hand, the eyedropper, the test bucket, the
// rectangle selection); switches turn scrolling and zoom commands, wheel
// zoom and two owner notifications on or off per preview.
//
// Fit: a preview stays fitted to its window until the user zooms or
// scrolls (the fit flag, recomputed whenever the display is rebuilt); an
// owner may instead ask for a centre and scale, applied at the next layout
// and kept inside the image. The layout runs when the client size changes:
// the zoom range becomes fit-to-window .. the maximum zoom, and a fitted
// view is fitted again.
//
// Notifications (after a left-button release, a pen lift or a wheel zoom)
// go to the owner window, which hands them to its listener: a click at an
// image point and a change of zoom or centre in tool mode 0, a change of
// the selection's bounding rectangle in tool mode 3. Timer 40 of the owner
// brings its zoom slider and navigator bar up to date 100 ms after a change
// (not while a drag holds the capture, nor while the owner is hidden or
// disabled).
#pragma once

#include "d2d/d2dresource/d2dtoolview.h"

#include "afx/d2d/d2d_types.h"
#include "lib/simd/coordinate/coordinate_f32x4.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"

#include <QCursor>

#include <cstdint>
#include <memory>
#include <optional>

namespace Kestrova {

class D2DBmpWnd;
class D2DPathGeometry;
class NavigatorBar;
class ScaleSlider;

// The tool a preview makes.
using PreviewToolMode = std::int32_t;
inline constexpr PreviewToolMode PreviewHand = 0;       // the hand while navigable, else none
inline constexpr PreviewToolMode PreviewSpoit = 1;      // the eyedropper
inline constexpr PreviewToolMode PreviewBucketTest = 2; // the test fill, trace colours shielded
inline constexpr PreviewToolMode PreviewRectSelect = 3; // the rectangle selection, centre guides

// Operation-name id of a failed creation of the view.
enum : unsigned { idOpCreateView = 6787 };

// The owner window's timer of the navigator refresh.
enum : UINT_PTR { navigatorTimerId = 40 };

class D2DBmpView : public D2DToolView {
public:
    // The slots are the owner's members, read on use: the slider and the
    // bar are made after the view and may be absent.
    D2DBmpView(D2DBmpWnd* owner, D2DViewData* viewData, std::unique_ptr<ScaleSlider>* sliderSlot,
               std::unique_ptr<NavigatorBar>* navigatorSlot);
    ~D2DBmpView() override;

    // ---- For owners ----
    // A change drops the current tool and makes the mode's tool again.
    void SetNavigable(const bool& on);
    void SetWheelZoom(const bool& on);
    // Stores the mode and prepares the current image for it; the tool
    // itself comes with the window's next image.
    void SetToolMode(const PreviewToolMode& mode);
    void StartNavigatorTimer();
    void StopNavigatorTimer();
    void ApplyZoomText();
    void OnUpdateZoomCombo(CCmdUI* cmdUI);

    // ---- Overrides of D2DView ----
    bool OnCreate() override;
    bool OnFirstActivate(const SIMD::PointF& centre, const float& scale) override;
    bool RestartView(const SIMD::PointF& centre, const float& scale) override;
    bool TransferToGpu(CRenderTarget* target) override;
    bool OnDraw2D(CRenderTarget* target) override;
    bool OnTimer(const UINT_PTR& id) override;
    void CreateTool() override;
    void ScrollByKey(const float& dx, const float& dy) override;
    void OnHScroll(const std::uint32_t& code, const std::uint32_t& position) override;
    void OnVScroll(const std::uint32_t& code, const std::uint32_t& position) override;
    void ZoomIn() override;
    void ZoomOut() override;
    void Zoom100() override;
    void OnUpdateZoomIn(CCmdUI* cmdUI) override;
    void OnUpdateZoomOut(CCmdUI* cmdUI) override;
    void OnUpdateZoom100(CCmdUI* cmdUI) override;
    void FitWidth() override;
    void FitHeight() override;
    void FitWindow() override;
    void OnUpdateFitWidth(CCmdUI* cmdUI) override;
    void OnUpdateFitHeight(CCmdUI* cmdUI) override;
    void OnUpdateFitWindow(CCmdUI* cmdUI) override;
    void OnSize() override;
    bool OnMouseWheel(const std::uint32_t& flags, const std::int16_t& delta, const CPoint& screenPoint) override;

    // ---- Overrides of D2DToolView ----
    bool OnMouseMove(const CPoint& point) override;
    bool OnLButtonUp(const CPoint& point) override;
    void OnPenUp(std::unique_ptr<SIMD::PointerSampleBatch> batch) override;

    // The notification pass: view change, selection, click; then the
    // release point is unset.
    void NotifyOwner();
    // The layout for the client's current size (nothing when it is the
    // laid-out one).
    void AdjustLayout();

    // ---- Members ----
    D2DBmpWnd* owner;
    std::unique_ptr<ScaleSlider>* sliderSlot;
    std::unique_ptr<NavigatorBar>* navigatorSlot;
    bool fit = true;
    bool navigable = false;
    bool wheelZoom = false;
    bool reportView = false;
    bool reportClick = false;
    // Shown over the image while no tool is made; none: the arrow.
    std::optional<QCursor> imageCursor;
    SIMD::SizeF laidOutSize;
    float reportedScale = 0.0f;
    SIMD::PointF reportedCentre;
    // The selection last reported: image pixels, right and bottom inclusive.
    SIMD::Rect selection;
    SIMD::PointF releasePoint;
    SIMD::PointF requestedCentre;
    float requestedScale = 0.0f;
    bool zoomRangeChanged = false;
    PreviewToolMode toolMode = PreviewHand;
    std::unique_ptr<D2DPathGeometry> outline;
    bool outlineShown = false;
    float outlineWidth = 1.0f;
    D2D1_COLOR_F outlineFill{30.0f / 255.0f, 144.0f / 255.0f, 1.0f, 0.5f};

private:
    // fit = the view shows exactly the fit to its window.
    void updateFit();
    // The outline of the current tool's shape (none when it has none).
    void updateOutline(CRenderTarget* target, QString& errorText);
    void drawOutline(CRenderTarget* target);
    void drawGuides(CRenderTarget* target);
};

} // namespace Kestrova
