// The view's layout, zoom and scrolling: the shown image size, the fit
// scales, the first layout, the zoom core with its animation, the zoom
// commands, the scroll bars, key and wheel scrolling.
#include "d2d/d2dresource/d2dview.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/d2d/window_render.h"
#include "afx/wnd/wnd.h"
#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/property/main.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "d2d/d2dresource/d2dviewdata.h"

#include <QCursor>

#include <algorithm>
#include <cmath>

namespace Kestrova {

namespace {

constexpr const char* zoomSource = "src/d2d/d2dresource/d2dview_zoom";

// Runs body and returns the error text, empty on success. The context, such as the image title,
// goes into the report to tell which image was involved; commands that need none pass an empty
// string.
template <class Body>
QString ladder(int line, const QString& context, Body&& body)
{
    QString text;
    try {
        body();
    } catch (...) {
        ErrorLadder::reportCurrent(text, ErrorSite{zoomSource, line, context, QString()});
    }
    return text;
}

} // namespace

// The size in image pixels on which layout and zoom are based. It is 0 x 0 when nothing is shown,
// which OnFirstActivate takes as not ready yet.
SIMD::Size D2DView::ShownImageSize() const
{
    if (viewData->isCompose_) {
        // An explicit compose size wins only when both sides are positive; otherwise the size
        // comes from the images.
        if (viewData->composeSize.width() > 0 && viewData->composeSize.height() > 0)
            return viewData->composeSize;
        std::int32_t w = 0, h = 0;
        for (const auto& context : viewData->contexts) {
            const D2DViewBitmap& set = context->current();
            if (!set.HasImage())
                continue;
            // Width and height grow separately, so the result holds every image but may match
            // none: 800 x 200 and 300 x 600 give 800 x 600.
            w = std::max(w, std::int32_t(set.width));
            h = std::max(h, std::int32_t(set.height));
        }
        return SIMD::Size(w, h);
    }
    const D2DViewBitmap& set = currentSet();
    if (!set.HasImage())
        return SIMD::Size(0, 0);
    return SIMD::Size(std::int32_t(set.width), std::int32_t(set.height));
}

// Scales both resample limits down for images whose longer side exceeds 1920: at 3840 the factor
// is 1920 / 3840 = 0.5. Smaller images leave the limits alone.
void D2DView::ApplyLargeImageRule(const SIMD::Size& size)
{
    const float longer = float(std::max(size.width(), size.height()));
    if (longer > 1920.0f) {
        scaledData.resampleLimitHigh *= 1920.0f / longer;
        scaledData.resampleLimitLow *= 1920.0f / longer;
        scaledData.layoutDirty = true;
    }
}

// The drawable size in device pixels, not in Qt's logical ones. Without a window or widget it is 0
// x 0.
D2D1_SIZE_U D2DView::ClientDeviceSize() const
{
    D2D1_SIZE_U client{};
    if (ownerWnd != nullptr && ownerWnd->widget() != nullptr) {
        const QWidget* widget = ownerWnd->widget();
        client = D2DWindowSupport::deviceSize(widget->size(), widget->devicePixelRatioF());
    }
    // Bars standing over the owner's right and bottom edges are not client.
    const std::uint32_t bar = std::uint32_t(std::max(0, scrollBarThickness));
    // The vertical bar, index 1, takes width, and the horizontal one below takes height. The
    // comparison guards the unsigned subtraction: a client narrower than the bar becomes 0 instead
    // of wrapping round.
    if (scrollBars[1].visible)
        client.width = client.width > bar ? client.width - bar : 0;
    if (scrollBars[0].visible)
        client.height = client.height > bar ? client.height - bar : 0;
    return client;
}

// Derives everything that depends on the client size. The image size must be set before this call,
// because the fit scales divide by it.
void D2DView::UpdateClientGeometry()
{
    const D2D1_SIZE_U client = ClientDeviceSize();
    const float cw = float(client.width);
    const float ch = float(client.height);
    scaledData.clientSize = SIMD::SizeF(cw, ch);
    scaledData.clientCentre = SIMD::PointF(cw / 2.0f, ch / 2.0f);
    scaledData.clientRectF = D2D1::RectF(0, 0, cw + 1.0f, ch + 1.0f);
    scaledData.fitWidthScale = scaledData.ClampScale(cw / scaledData.imageSize.width());
    scaledData.fitHeightScale = scaledData.ClampScale(ch / scaledData.imageSize.height());
    // The smaller scale shows the whole image: a 1000 x 500 client and a 2000 x 2000 image give
    // 0.5 and 0.25, so 0.25 is used, limits permitting.
    scaledData.fitWindowScale =
        scaledData.fitHeightScale > scaledData.fitWidthScale ? scaledData.fitWidthScale : scaledData.fitHeightScale;
    scaledData.layoutDirty = true;
    OnViewChanged();
}

// Gives the view its first layout, at the caller's position and scale or else fitted to the
// window. Once the view is initialized it returns true and changes nothing.
bool D2DView::OnFirstActivate(const SIMD::PointF& scrollPos, const float& scale)
{
    if (!notInitialized)
        return true;
    bool result = false;
    const QString text = ladder(__LINE__, currentSet().title, [&] {
        const SIMD::Size size = ShownImageSize();
        // Leaves notInitialized set, so a later call can try again once there is an image.
        if (size.width() == 0 || size.height() == 0)
            return;
        notInitialized = false;
        if (!isActive && !SetEditState(true))
            return;
        ApplyLargeImageRule(size);
        // The order matters: the image size feeds the fit scales in UpdateClientGeometry, and
        // those feed the scale chosen below.
        scaledData.SetImageSize(size.width(), size.height());
        UpdateClientGeometry();
        scaledData.UpdateLayout();
        // All three values must be positive for the caller's position to count. A position of (0,
        // 0) therefore leads to the window fit, even with a valid scale.
        const bool given = scale > 0.0f && scrollPos.x() > 0.0f && scrollPos.y() > 0.0f;
        applyScaleAndCentre(given ? scrollPos : scaledData.imageCentre, given ? scale : scaledData.fitWindowScale);
        // A fitted view stays pending, so each OnSize fits it again until SetScale ends that. A
        // given position is kept through size changes.
        firstFitPending = !given;
        engineFit = !given;
        // Registers the view with the current bitmap set of each context.
        for (const auto& context : viewData->contexts)
            context->current().views.insert(this);
        Invalidate();
        result = true;
    });
    if (!text.isEmpty()) {
        theErrDlg.Append(idOpFirstActivate, text);
        return false;
    }
    return result;
}

// Takes over a changed image size without choosing a new zoom; scale and centre stay as they were.
bool D2DView::UpdateImageGeometry()
{
    const QString text = ladder(__LINE__, currentSet().title, [&] {
        // With the sync on, the view adopts the mask state that SetBlackMaskForKind stored for
        // this kind.
        if (Property::theProp.mainSection.blackMaskSync.get())
            blackMask = blackMaskByKind[std::size_t(std::clamp(ShownKind(), 0, 3))];
        const SIMD::Size size = ShownImageSize();
        ApplyLargeImageRule(size);
        scaledData.SetImageSize(size.width(), size.height());
        // A zero size does not match a real client size, so the next UpdateScrollBars rebuilds
        // ranges and pages even if the window kept its size.
        scrollBarClientSize = SIMD::SizeF(0, 0);
        currentSet().UpdateGpuUsage(false);
        Invalidate();
    });
    if (!text.isEmpty()) {
        theErrDlg.Append(idOpFirstActivate, text);
        return false;
    }
    return true;
}

bool D2DView::CloseImage()
{
    const QString text = ladder(__LINE__, currentSet().title, [&] {
        scaledData.SetImageSize(0, 0);
        scrollBarClientSize = SIMD::SizeF(0, 0);
        ReleaseDeviceBitmaps();
    });
    if (!text.isEmpty()) {
        theErrDlg.Append(idOpCloseImage, text);
        return false;
    }
    return true;
}

// Notes the change. Only a pending first fit is handled at once; otherwise the flag stays set
// until TakeSizeChange clears it.
void D2DView::OnSize()
{
    sizeChanged = true;
    if (firstFitPending)
        TakePendingFit();
}

// Fits the image to the present client size. firstFitPending stays set, so further size changes
// during the opening of the window fit again.
void D2DView::TakePendingFit()
{
    UpdateClientGeometry();
    sizeChanged = false;
    applyScaleAndCentre(scaledData.imageCentre, scaledData.fitWindowScale);
    // Marks the position as the view's own choice, which lets TakeSizeChange go on fitting it
    // later.
    engineFit = true;
    OnViewResized();
}

// Applies a size change after the first layout. A view still standing exactly on its fit is fitted
// again; one the user has moved or zoomed keeps its scale and centre.
void D2DView::TakeSizeChange()
{
    // The old fit scale has to be compared before UpdateClientGeometry replaces it; against the
    // new one, a fitted view would look like a changed one.
    const float fitScale = scaledData.fitWindowScale;
    // A scroll since the fit moved the centre: the view is the user's now.
    engineFit = engineFit && scaledData.scale == fitScale && scaledData.scrollPos.x() == scaledData.imageCentre.x() &&
                scaledData.scrollPos.y() == scaledData.imageCentre.y();
    UpdateClientGeometry();
    sizeChanged = false;
    if (engineFit)
        applyScaleAndCentre(scaledData.imageCentre, scaledData.fitWindowScale);
    OnViewResized();
}

// ---- The zoom core ----

void D2DView::applyScaleAndCentre(const SIMD::PointF& centre, float scale)
{
    scaledData.SetScaleValue(scaledData.ClampScale(scale));
    scaledData.scrollPos = SIMD::PointF(std::clamp(centre.x(), 0.0f, scaledData.imageSize.width()),
                                        std::clamp(centre.y(), 0.0f, scaledData.imageSize.height()));
    scaledData.layoutDirty = true;
}

// The path that zoom commands, scroll bars, keys and wheel all take. scrollPos is the image point
// at the middle of the client area, so scrolling is a call with the scale unchanged.
void D2DView::SetScale(const SIMD::PointF& centre, const float& scale, const bool& animate, const bool& redrawNow)
{
    // A zoom of the user's or of another view ends a pending first fit.
    firstFitPending = false;
    engineFit = false;
    const float target = scaledData.ClampScale(scale);
    // Animation needs the user setting, the caller's wish, an immediate redraw and a window; if
    // one is missing, the view jumps straight to the target.
    if (Property::theProp.mainSection.animateView.get() && animate && redrawNow && ownerWnd != nullptr) {
        const bool captured = CWnd::GetCapture() != nullptr;
        // While the capture is held, OnTimer neither steps the outlines nor ends the hover. A
        // capture that was already there, as in a drag, is left in place at the end.
        if (!captured)
            ownerWnd->SetCapture();
        const QPoint cursor = QCursor::pos();
        const float s0 = scaledData.scale;
        const SIMD::PointF c0 = scaledData.scrollPos;
        const bool fixedCentre = c0.x() == centre.x() && c0.y() == centre.y();
        // Draws k = 0 to 7/8; the exact target comes from the code after the loop, free of
        // interpolation rounding.
        for (int i = 0; i < 8; ++i) {
            const float k = float(i) / 8.0f;
            const float sk = s0 * (1.0f - k) + target * k;
            SIMD::PointF ck = centre;
            if (!fixedCentre) {
                // The centre moves linearly in client distances.
                ck = SIMD::PointF((c0.x() * s0 * (1.0f - k) + centre.x() * target * k) / sk,
                                  (c0.y() * s0 * (1.0f - k) + centre.y() * target * k) / sk);
            }
            applyScaleAndCentre(ck, sk);
            Redraw();
            // Moving the mouse cuts the animation short, and the view goes directly to the target.
            if (QCursor::pos() != cursor)
                break;
        }
        if (!captured)
            CWnd::ReleaseCapture();
    }
    // Runs in every case, so an interrupted animation ends in the same place as a complete one.
    applyScaleAndCentre(centre, target);
    if (redrawNow)
        Redraw();
    else
        Invalidate();
}

// Zooms so that imagePoint lies under clientPoint. The centre is worked out with the scale as
// passed, before SetScale clamps it, so the caller should pass a clamped scale; otherwise the
// point shifts.
void D2DView::ZoomAtPoint(const float& scale, const SIMD::PointF& clientPoint, const SIMD::PointF& imagePoint,
                          const bool& animate)
{
    const QString text = ladder(__LINE__, QString(), [&] {
        // With the client centre at 400, a client point at 600, scale 2 and image point 500, the
        // centre is 500 - 200 / 2 = 400. The point then lies 100 image pixels, or 200 client
        // pixels, right of the middle.
        const SIMD::PointF centre(imagePoint.x() - (clientPoint.x() - scaledData.clientCentre.x()) / scale,
                                  imagePoint.y() - (clientPoint.y() - scaledData.clientCentre.y()) / scale);
        SetScale(centre, scale, animate, true);
    });
    AddError(idOpZoomAtPoint, text, true);
}

// Finds the centre and scale that show rect. With fit the whole rect is visible; without it the
// rect fills the client area and may be cut on one axis. On failure it returns false and the
// outputs are not to be used.
bool D2DView::CalcCenterAndScale(const SIMD::RectF& rect, const bool& fit, SIMD::PointF& centre, float& scale)
{
    const QString text = ladder(__LINE__, QString(), [&] {
        // Sorting the edges lets a rect be dragged in any direction.
        const float l = std::min(rect.left(), rect.right()), r = std::max(rect.left(), rect.right());
        const float t = std::min(rect.top(), rect.bottom()), b = std::max(rect.top(), rect.bottom());
        float cx = (l + r) / 2.0f, cy = (t + b) / 2.0f;
        const float sx = scaledData.clientSize.width() / (r - l);
        const float sy = scaledData.clientSize.height() / (b - t);
        // For an 800 x 600 client and a 400 x 100 rect the scales are 2 and 6: fit takes 2, fill
        // takes 6.
        const float wanted = fit ? std::min(sx, sy) : std::max(sx, sy);
        const float s = scaledData.ClampScale(wanted);
        if (s < wanted) {
            // The clamp shows more than asked: keep that view inside the image.
            const float hx = scaledData.clientSize.width() / (2.0f * s);
            const float hy = scaledData.clientSize.height() / (2.0f * s);
            float lx = cx - hx, rx = cx + hx, ty = cy - hy, by = cy + hy;
            // Takes a 400 wide client, a 1000 wide image, scale 4 and a rect centre at 5: the view
            // would span -45 to 55, so it moves to 0 to 100 and the centre becomes 50.
            if (lx < 0) {
                rx -= lx;
                lx = 0;
            }
            if (ty < 0) {
                by -= ty;
                ty = 0;
            }
            // The same at the far edge: both sides move by the overshoot, which keeps the width of
            // the view. The top and bottom are treated alike.
            const float overX = rx - scaledData.imageSize.width();
            if (overX > 0) {
                lx -= overX;
                rx -= overX;
            }
            const float overY = by - scaledData.imageSize.height();
            if (overY > 0) {
                ty -= overY;
                by -= overY;
            }
            cx = (lx + rx) / 2.0f;
            cy = (ty + by) / 2.0f;
        }
        centre = SIMD::PointF(cx, cy);
        scale = s;
    });
    if (!text.isEmpty()) {
        AddError(idOpCenterAndScale, text, true);
        return false;
    }
    return true;
}

// Tells which image area ZoomToRect would show for the same rect, without changing the view. If
// the calculation fails, the rect comes back unchanged.
SIMD::RectF D2DView::CalcVisibleRect(const SIMD::RectF& rect, const bool& fit)
{
    SIMD::PointF centre;
    float scale = 1.0f;
    if (!CalcCenterAndScale(rect, fit, centre, scale))
        return rect;
    const float hx = scaledData.clientSize.width() / (2.0f * scale);
    const float hy = scaledData.clientSize.height() / (2.0f * scale);
    return SIMD::RectF(centre.x() - hx, centre.y() - hy, centre.x() + hx, centre.y() + hy);
}

void D2DView::ZoomToRect(const SIMD::RectF& rect, const bool& animate, const bool& fitInside)
{
    const QString text = ladder(__LINE__, QString(), [&] {
        SIMD::PointF centre;
        float scale = 1.0f;
        if (CalcCenterAndScale(rect, fitInside, centre, scale))
            SetScale(centre, scale, animate, true);
    });
    AddError(idOpZoomToRect, text, true);
}

// Kind 1 and 2 match the modifier values that PreTranslateMessage passes; any other kind gets the
// line step. The steps are kept current by UpdateScrollBars.
float D2DView::GetScrollStep(const std::int32_t& kind) const
{
    if (kind == 1)
        return scaledData.shiftStep;
    if (kind == 2)
        return scaledData.ctrlStep;
    return scaledData.lineStep;
}

// ---- Zoom commands ----

void D2DView::ZoomIn()
{
    SetScale(scaledData.scrollPos, D2DScaledBitmapData::StepZoomIn(scaledData.scale, 1), true, true);
}

void D2DView::ZoomOut()
{
    SetScale(scaledData.scrollPos, D2DScaledBitmapData::StepZoomOut(scaledData.scale, 1), true, true);
}

void D2DView::Zoom100() { SetScale(scaledData.scrollPos, 1.0f, true, true); }

// Centres the image horizontally and keeps the vertical position, so the reader stays at the same
// height. FitHeight does the reverse.
void D2DView::FitWidth()
{
    const QString text = ladder(__LINE__, QString(), [&] {
        SetScale(SIMD::PointF(scaledData.imageCentre.x(), scaledData.scrollPos.y()), scaledData.fitWidthScale, true,
                 true);
    });
    AddError(idOpFitWidth, text, true);
}

void D2DView::FitHeight()
{
    const QString text = ladder(__LINE__, QString(), [&] {
        SetScale(SIMD::PointF(scaledData.scrollPos.x(), scaledData.imageCentre.y()), scaledData.fitHeightScale, true,
                 true);
    });
    AddError(idOpFitHeight, text, true);
}

void D2DView::FitWindow()
{
    SetScale(scaledData.imageCentre, scaledData.fitWindowScale, true, true);
    // Reads the fit values again after the redraws in SetScale, so the view ends on the fit as it
    // stands now, even if it changed meanwhile.
    applyScaleAndCentre(scaledData.imageCentre, scaledData.fitWindowScale);
    Invalidate();
}

namespace {

// A zoom limit of 0 in the view's data means that it has none of its own, and the global limit
// applies. effectiveMin follows the same rule.
float effectiveMax(const D2DScaledBitmapData& data)
{
    return data.maxZoom != 0.0f ? data.maxZoom : D2DScaledBitmapData::globalMaxZoom();
}
float effectiveMin(const D2DScaledBitmapData& data)
{
    return data.minZoom != 0.0f ? data.minZoom : D2DScaledBitmapData::globalMinZoom();
}

// For commands that do something once and have no lasting state, hence never a check mark.
void enableUnchecked(CCmdUI* cmdUI, bool enabled)
{
    cmdUI->Enable(enabled);
    cmdUI->SetCheck(0);
}

} // namespace

void D2DView::OnUpdateZoomIn(CCmdUI* cmdUI) { enableUnchecked(cmdUI, scaledData.scale < effectiveMax(scaledData)); }
void D2DView::OnUpdateZoomOut(CCmdUI* cmdUI) { enableUnchecked(cmdUI, scaledData.scale > effectiveMin(scaledData)); }
void D2DView::OnUpdateZoom100(CCmdUI* cmdUI) { enableUnchecked(cmdUI, scaledData.scale != 1.0f); }

void D2DView::OnUpdateFitWindow(CCmdUI* cmdUI)
{
    const auto& d = scaledData;
    // Greyed out only when scale and centre both sit exactly on the fit; after a small scroll the
    // command is available again.
    enableUnchecked(cmdUI, !(d.scale == d.fitWindowScale && d.scrollPos.x() == d.imageCentre.x() &&
                             d.scrollPos.y() == d.imageCentre.y()));
}

void D2DView::OnUpdateFitWidth(CCmdUI* cmdUI)
{
    const auto& d = scaledData;
    // Only the horizontal centre counts, because FitWidth leaves the vertical position alone.
    enableUnchecked(cmdUI, !(d.scale == d.fitWidthScale && d.scrollPos.x() == d.imageCentre.x()));
}

void D2DView::OnUpdateFitHeight(CCmdUI* cmdUI)
{
    const auto& d = scaledData;
    enableUnchecked(cmdUI, !(d.scale == d.fitHeightScale && d.scrollPos.y() == d.imageCentre.y()));
}

// ---- Scroll bars ----

void D2DView::ApplyScrollBarMode()
{
    if (showScrollBars) {
        scrollBars[0].visible = scrollBars[1].visible = true;
        UpdateScrollBars();
        return;
    }
    // Forgetting the client size makes the next UpdateScrollBars with bars shown fill in the
    // ranges that are wiped here.
    scrollBarClientSize = SIMD::SizeF(0, 0);
    scrollBars[0] = ViewScrollBar{};
    scrollBars[1] = ViewScrollBar{};
}

void D2DView::UpdateScrollBars()
{
    auto& d = scaledData;
    // Without scroll bars the keys still scroll: keep their steps at the
    // current scale and client size.
    if (!showScrollBars) {
        d.UpdateScrollSteps();
        return;
    }
    const bool sameClient =
        d.clientSize.width() == scrollBarClientSize.width() && d.clientSize.height() == scrollBarClientSize.height();
    // Pages and key steps follow the scale as well as the client size, so
    // keys and pages move by the current scale's distances.
    if (sameClient && d.scale == scrollStepScale_) {
        scrollBars[0].position = std::int32_t(d.scrollPos.x());
        scrollBars[1].position = std::int32_t(d.scrollPos.y());
        return;
    }
    scrollBarClientSize = d.clientSize;
    scrollStepScale_ = d.scale;
    d.UpdateScrollSteps();
    scrollBars[0].minimum = 0;
    // The usual scroll bar rule lets the thumb reach maximum - page + 1. With a right edge of 1000
    // and a page of 200 the maximum is 1199, so the thumb goes up to 1000, the last position the
    // centre can take.
    scrollBars[0].maximum = d.imageRect.right() + d.pageWidth - 1;
    scrollBars[0].page = d.pageWidth;
    scrollBars[0].position = std::int32_t(d.scrollPos.x());
    scrollBars[1].minimum = 0;
    scrollBars[1].maximum = d.imageRect.bottom() + d.pageHeight - 1;
    scrollBars[1].page = d.pageHeight;
    scrollBars[1].position = std::int32_t(d.scrollPos.y());
}

void D2DView::ToggleScrollBars()
{
    showScrollBars = !showScrollBars;
    // Painting is held back while the bars change, then one Redraw shows the finished state.
    if (ownerWnd != nullptr)
        ownerWnd->SetRedraw(false);
    ApplyScrollBarMode();
    if (ownerWnd != nullptr) {
        ownerWnd->SetRedraw(true);
        Redraw();
    }
}

void D2DView::OnUpdateToggleScrollBars(CCmdUI* cmdUI)
{
    cmdUI->Enable(true);
    cmdUI->SetCheck(showScrollBars ? 1 : 0);
}

// ---- Scrolling ----

void D2DView::OnHScroll(const std::uint32_t& code, const std::uint32_t& position)
{
    const QString text = ladder(__LINE__, QString(), [&] {
        SIMD::PointF p = scaledData.scrollPos;
        bool animate = false;
        switch (code) {
        // Moves by one image pixel, whatever the zoom; the larger jumps below are animated.
        case ScrollCode::lineUp: p.setX(p.x() - 1); break;
        case ScrollCode::lineDown: p.setX(p.x() + 1); break;
        case ScrollCode::pageUp:
            p.setX(p.x() - float(scaledData.pageWidth));
            animate = true;
            break;
        case ScrollCode::pageDown:
            p.setX(p.x() + float(scaledData.pageWidth));
            animate = true;
            break;
        case ScrollCode::thumbPosition:
        // These codes close a scroll whose movement has already been handled, so nothing is left
        // to do.
        case ScrollCode::endScroll: return;
        // Tracking is not animated, so the picture keeps up with the thumb. The bar's position is
        // the image coordinate of the centre, so it needs no conversion.
        case ScrollCode::thumbTrack: p.setX(float(position)); break;
        case ScrollCode::top:
            p.setX(0);
            animate = true;
            break;
        case ScrollCode::bottom:
            p.setX(scaledData.imageSize.width() - 1);
            animate = true;
            break;
        default: break;
        }
        // The position may lie outside the image here; applyScaleAndCentre clamps it.
        SetScale(p, scaledData.scale, animate, true);
        Redraw();
    });
    AddError(idOpHScroll, text, true);
}

void D2DView::OnVScroll(const std::uint32_t& code, const std::uint32_t& position)
{
    const QString text = ladder(__LINE__, QString(), [&] {
        SIMD::PointF p = scaledData.scrollPos;
        bool animate = false;
        switch (code) {
        case ScrollCode::lineUp: p.setY(p.y() - 1); break;
        case ScrollCode::lineDown: p.setY(p.y() + 1); break;
        case ScrollCode::pageUp:
            p.setY(p.y() - float(scaledData.pageHeight));
            animate = true;
            break;
        case ScrollCode::pageDown:
            p.setY(p.y() + float(scaledData.pageHeight));
            animate = true;
            break;
        case ScrollCode::thumbTrack: p.setY(float(position)); break;
        case ScrollCode::top:
            p.setY(0);
            animate = true;
            break;
        case ScrollCode::bottom:
            p.setY(scaledData.imageSize.height() - 1);
            animate = true;
            break;
        // Here this also covers thumbPosition and endScroll, which the horizontal handler lists by
        // name.
        default: return;
        }
        SetScale(p, scaledData.scale, animate, true);
        Redraw();
    });
    AddError(idOpVScroll, text, true);
}

// The steps are image distances added to the centre. Key scrolling is not animated, so a held key
// does not queue up animations.
void D2DView::ScrollByKey(const float& dx, const float& dy)
{
    const QString text = ladder(__LINE__, QString(), [&] {
        const SIMD::PointF p(scaledData.scrollPos.x() + dx, scaledData.scrollPos.y() + dy);
        SetScale(p, scaledData.scale, false, true);
        Invalidate();
    });
    AddError(idOpScrollByKey, text, true);
}

// Zooms around the pointer. False means that the pointer is outside or there is no window; a zoom
// already at its limit still returns true, so the wheel turn counts as handled.
bool D2DView::OnMouseWheel(const std::uint32_t& flags, const std::int16_t& delta, const CPoint& screenPoint)
{
    bool inside = true;
    const QString text = ladder(__LINE__, QString(), [&] {
        if (ownerWnd == nullptr || ownerWnd->widget() == nullptr || !IsPointInClient(screenPoint)) {
            inside = false;
            return;
        }
        const QWidget* widget = ownerWnd->widget();
        const qreal ratio = widget->devicePixelRatioF();
        // Qt maps in logical pixels while the layout uses device pixels: a local point of 100 at
        // ratio 1.5 becomes 150.
        const QPointF local = QPointF(widget->mapFromGlobal(QPoint(screenPoint.x, screenPoint.y))) * ratio;
        const SIMD::PointF client(float(local.x()), float(local.y()));
        const float s = scaledData.ClampScale(scaledData.ZoomByWheel(scaledData.scale, flags, delta));
        // Nothing to do at the zoom limit; this also skips the layout and the redraw.
        if (s == scaledData.scale)
            return;
        // The rectangles read below must belong to the current scale and centre, so the layout is
        // brought up to date first.
        scaledData.UpdateLayout();
        const auto& d = scaledData;
        // Maps the pointer back to the image: with a source left of 50, a display left of 10,
        // client x 110 and an inverse scale of 0.5, the image x is 50 + 100 * 0.5 = 100.
        const SIMD::PointF q(d.sourceRect.left + (client.x() - d.displayRect.left) * d.inverseScale,
                             d.sourceRect.top + (client.y() - d.displayRect.top) * d.inverseScale);
        // Passes the clamped scale, as ZoomAtPoint needs, and no animation, so quick wheel turns
        // follow one another directly.
        ZoomAtPoint(s, client, q, false);
    });
    AddError(idOpMouseWheel, text, true);
    return inside;
}

} // namespace Kestrova
