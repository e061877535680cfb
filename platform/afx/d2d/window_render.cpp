/*
 * Renders a window's paint events through an image. The filter on the widget catches a paint
 * event, renderFrame sizes the target and delivers AFX_WM_DRAW2D between BeginDraw and EndDraw,
 * and the target's image is then painted onto the widget. CWnd::EnableD2DSupport creates and
 * deletes this support.
 */
#include "afx/d2d/window_render.h"

#include "afx/app/report.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

#include <cmath>

D2DWindowSupport::D2DWindowSupport(CWnd& wnd) : QObject(wnd.widget()), hwnd_(wnd.GetSafeHwnd())
{
    wnd.widget()->installEventFilter(this);
    // The frame covers every pixel: Qt need not clear the widget first.
    wnd.widget()->setAttribute(Qt::WA_OpaquePaintEvent);
}

D2D1_SIZE_U D2DWindowSupport::deviceSize(QSize logical, qreal ratio)
{
    // Rounds to the nearest pixel but not below 1, so an empty widget still gets a target: width
    // 101 at ratio 1.5 is 151.5, which gives 152.
    return {UINT32(std::max(1L, std::lround(logical.width() * ratio))),
            UINT32(std::max(1L, std::lround(logical.height() * ratio)))};
}

CPoint D2DWindowSupport::devicePoint(QPointF logical, qreal ratio)
{
    const QPointF p = logical * ratio;
    return {int(p.x()), int(p.y())};
}

LRESULT D2DWindowSupport::renderFrame()
{
    CWnd* wnd = CWnd::FromHandle(hwnd_);
    if (!wnd || !wnd->widget())
        return 0;
    QWidget* w = wnd->widget();
    const D2D1_SIZE_U size = deviceSize(w->size(), w->devicePixelRatioF());
    if (!target_.resize(size))
        return 0;
    target_.SetDpi({96, 96});
    target_.BeginDraw();
    const LRESULT drawn = wnd->deliver(AFX_WM_DRAW2D, 0, LPARAM(static_cast<CRenderTarget*>(&target_)), nullptr);
    target_.EndDraw();
    return drawn;
}

bool D2DWindowSupport::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint)
        return false;
    CWnd* wnd = CWnd::FromHandle(hwnd_);
    if (!wnd || watched != wnd->widget())
        return false;
    AfxCallGuardedVoid(QStringLiteral("AFX_WM_DRAW2D"), [&] { renderFrame(); });
    if (target_.IsValid()) {
        QWidget* w = wnd->widget();
        QPainter p(w);
        const QImage& image = target_.surface()->image;
        const qreal ratio = w->devicePixelRatioF();
        // Dividing by the ratio gives the logical size that covers the image's own pixels
        // unscaled: 150 pixels at 1.5 fill 100 units.
        p.drawImage(QRectF(0, 0, image.width() / ratio, image.height() / ratio), image);
    }
    // True ends the event here, so the widget's own painting does not cover the frame.
    return true;
}

void CWnd::EnableD2DSupport(bool enable)
{
    // The support finds its window by handle: it needs a created window.
    if (!widget_ || m_hWnd == nullHwnd)
        return;
    if (enable && !d2d_)
        d2d_ = new D2DWindowSupport(*this);
    else if (!enable && d2d_)
        delete d2d_.data();
}

CHwndRenderTarget* CWnd::GetRenderTarget() const
{
    return d2d_ ? &static_cast<D2DWindowSupport*>(d2d_.data())->target() : nullptr;
}

qreal CWnd::mousePointScale() const { return d2d_ && widget_ ? widget_->devicePixelRatioF() : 1.0; }
