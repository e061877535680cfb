/*
 * Ties a toolbar that Qt has floated to a frame object and answers geometry questions about it
 * from the live widget. Create accepts one bar, once; the hit test, the caption and the pane
 * counts then fetch its QToolBar again on each call, so no measurement is cached and a missing
 * widget gives an empty answer.
 */
#include "afx/bar/pane_frame.h"

#include "afx/bar/toolbar.h"

#include <QStyle>
#include <QStyleOptionToolBar>
#include <QToolBar>

IMPLEMENT_DYNCREATE(CPaneFrameWnd, CObject)

bool CPaneFrameWnd::Create(CMFCToolBar* bar)
{
    const QToolBar* widget = bar ? bar->toolBar() : nullptr;
    if (!widget || !widget->isWindow() || bar_)
        return false;
    bar_ = bar;
    return true;
}

QRect CPaneFrameWnd::captionRect() const
{
    const QToolBar* bar = bar_ ? bar_->toolBar() : nullptr;
    if (!bar || !bar->isMovable())
        return {};
    QStyleOptionToolBar option;
    option.initFrom(bar);
    option.features = QStyleOptionToolBar::Movable;
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    const QRect local = bar->style()->subElementRect(QStyle::SE_ToolBarHandle, &option, bar);
    return local.isValid() ? QRect(bar->mapToGlobal(local.topLeft()), local.size()) : QRect();
}

int CPaneFrameWnd::HitTest(CPoint point, bool detectCaption) const
{
    const QToolBar* bar = bar_ ? bar_->toolBar() : nullptr;
    if (!bar || !bar->isVisible())
        return HTNOWHERE;
    const QPoint at(point.x, point.y);
    const QRect window(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    if (!window.contains(at))
        return HTNOWHERE;
    // Asked before the border, since the handle can reach into the edge strip: there the handle
    // wins.
    if (captionRect().contains(at))
        return detectCaption ? HTCAPTION : HTCLIENT;
    // At least 1 pixel: with a style whose frame width is 0, the outermost pixels still answer
    // HTBORDER.
    const int edge = qMax(1, bar->style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, bar));
    if (!window.adjusted(edge, edge, -edge, -edge).contains(at))
        return HTBORDER;
    return HTCLIENT;
}

int CPaneFrameWnd::GetPaneCount() const { return bar_ && bar_->toolBar() ? 1 : 0; }

int CPaneFrameWnd::GetVisiblePaneCount() const
{
    return bar_ && bar_->toolBar() && bar_->toolBar()->isVisible() ? 1 : 0;
}

bool CPaneFrameWnd::CalcExpectedDockedRect(CPoint, CRect& rect, bool& tab) const
{
    rect = CRect();
    tab = false;
    return false;
}
