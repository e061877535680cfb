// The Direct2D support of a window (CWnd::EnableD2DSupport): an event
// filter on the window's QWidget that renders each paint event into the
// window's CHwndRenderTarget through AFX_WM_DRAW2D and copies the pixels to
// the widget one to one in device pixels.
#pragma once

#include "afx/d2d/render_target.h"
#include "afx/wnd/wnd.h"

#include <QObject>
#include <QPointF>
#include <QSize>

// The class library's Direct2D messages: fixed numbers of ours beside the
// registered messages of cmd/message_types.h. AFX_WM_DRAW2D: wParam 0,
// lParam the CRenderTarget*; nonzero answers that the window drew.
enum : UINT { AFX_WM_DRAW2D = 0xC180, AFX_WM_RECREATED2DRESOURCES = 0xC181 };

class D2DWindowSupport : public QObject {
public:
    explicit D2DWindowSupport(CWnd& wnd);
    CHwndRenderTarget& target() { return target_; }
    // The target's pixels for a window of logical size at a device pixel
    // ratio (at least one pixel a side), and a logical point in them.
    static D2D1_SIZE_U deviceSize(QSize logical, qreal ratio);
    static CPoint devicePoint(QPointF logical, qreal ratio);

    // One frame now (the paint event's work, also for tests): sizes the
    // target, sends AFX_WM_DRAW2D between BeginDraw and EndDraw; the
    // message's answer.
    LRESULT renderFrame();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window by its handle: the widget (and this filter) may outlive
    // the window object by an event or two.
    HWND hwnd_;
    CHwndRenderTarget target_;
};
