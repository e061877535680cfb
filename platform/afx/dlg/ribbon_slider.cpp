/*
 * Maps pointer positions to slider positions and back, and draws the result with the palette's
 * colours. The layout functions compute every rectangle afresh from the bounds, so hit testing,
 * dragging and painting agree without cached geometry. Mouse input passes through HitTest to
 * moveTo, which clamps, stores the position, asks for a repaint and then sends the command. SetPos
 * and SetRange change the position without sending a command. A drag lasts from a press on the
 * thumb until the button is released.
 */
#include "afx/dlg/ribbon_slider.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace {
int side(const CRect& r) { return std::max(0, r.Height()); }
} // namespace

CRect SliderLayout::zoomOut() const
{
    if (!zoomButtons)
        return {};
    return {bounds.left, bounds.top, bounds.left + side(bounds), bounds.bottom};
}

CRect SliderLayout::zoomIn() const
{
    if (!zoomButtons)
        return {};
    return {bounds.right - side(bounds), bounds.top, bounds.right, bounds.bottom};
}

// The channel holds the thumb's centre, not its edges, so it is inset by half a thumb as well as
// by the buttons. Bounds of 100 by 22 with buttons give an inset of 24 and a half thumb of 5,
// hence a channel from 29 to 71.
CRect SliderLayout::channel() const
{
    const int inset = zoomButtons ? side(bounds) + 2 : 2;
    const int thumbHalf = std::max(2, side(bounds) / 4);
    return {bounds.left + inset + thumbHalf, bounds.top, bounds.right - inset - thumbHalf, bounds.bottom};
}

CRect SliderLayout::thumb(int pos, int minimum, int maximum) const
{
    const CRect c = channel();
    const int half = std::max(2, side(bounds) / 4);
    // At least 1, so that a range of a single value does not divide by zero; long long keeps the
    // difference and the product below from overflowing int.
    const long long span = std::max(1LL, (long long)maximum - minimum);
    const int x =
        c.left + int((long long)(std::clamp(pos, minimum, maximum) - minimum) * std::max(0, c.Width()) / span);
    return {x - half, bounds.top + 1, x + half, bounds.bottom - 1};
}

// The inverse of thumb, rounded down: in a channel from 29 to 71 over 0 to 100, x = 50 gives 21 *
// 100 / 42 = 50. Position 51 is also drawn at x = 50, so a round trip can lose a little.
int SliderLayout::positionAt(int x, int minimum, int maximum) const
{
    const CRect c = channel();
    if (c.Width() <= 0)
        return minimum;
    const long long offset = std::clamp(x - c.left, 0, c.Width());
    return int(minimum + offset * ((long long)maximum - minimum) / c.Width());
}

CMFCRibbonSlider::CMFCRibbonSlider(UINT id, int width) : id_(id) { layout_.bounds = {0, 0, width, 22}; }

void CMFCRibbonSlider::SetRange(int minimum, int maximum)
{
    // Reversed arguments are put in order because std::clamp needs its low bound first.
    min_ = std::min(minimum, maximum);
    max_ = std::max(minimum, maximum);
    pos_ = std::clamp(pos_, min_, max_);
}

void CMFCRibbonSlider::SetPos(int pos, bool redraw)
{
    pos_ = std::clamp(pos, min_, max_);
    if (redraw)
        if (CWnd* parent = GetParentWnd())
            parent->Invalidate(false);
}

int CMFCRibbonSlider::HitTest(CPoint p) const
{
    const auto inside = [&](const CRect& r) {
        return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
    };
    if (!inside(layout_.bounds))
        return -1;
    // The thumb is tested before the buttons, so it wins where a narrow control makes them
    // overlap.
    if (inside(layout_.thumb(pos_, min_, max_)))
        return 0;
    if (layout_.zoomButtons && inside(layout_.zoomIn()))
        return 2;
    if (layout_.zoomButtons && inside(layout_.zoomOut()))
        return 3;
    return 1;
}

void CMFCRibbonSlider::moveTo(int pos)
{
    pos = std::clamp(pos, min_, max_);
    if (pos == pos_)
        return;
    // The new position is stored before the command goes out, so a handler that calls GetPos reads
    // the new value.
    SetPos(pos, true);
    NotifyCommand();
}

void CMFCRibbonSlider::NotifyCommand()
{
    if (CWnd* parent = GetParentWnd())
        parent->deliver(WM_COMMAND, id_, 0, nullptr);
}

void CMFCRibbonSlider::OnLButtonDown(CPoint point)
{
    if (!enabled_)
        return;
    switch (HitTest(point)) {
    case 0: dragging_ = true; break;
    case 1: {
        // A page towards the point.
        const int target = layout_.positionAt(point.x, min_, max_);
        // The page stops at the point instead of passing it: from 50 with a page of 10, a press at
        // 90 gives 60 and a press at 55 gives 55.
        moveTo(target > pos_ ? std::min(target, pos_ + page_) : std::max(target, pos_ - page_));
        break;
    }
    case 2: moveTo(pos_ + page_); break;
    case 3: moveTo(pos_ - page_); break;
    default: break;
    }
}

void CMFCRibbonSlider::OnMouseMove(CPoint point)
{
    hot_ = HitTest(point);
    if (dragging_ && enabled_)
        moveTo(layout_.positionAt(point.x, min_, max_));
}

void CMFCRibbonSlider::OnLButtonUp(CPoint point)
{
    if (dragging_ && enabled_)
        moveTo(layout_.positionAt(point.x, min_, max_));
    // Cleared even when the element was disabled during the drag, so that enabling it again does
    // not resume the drag.
    dragging_ = false;
}

void CMFCRibbonSlider::OnDraw(QPainter& p) const
{
    const QPalette palette = QApplication::palette();
    const auto rect = [](const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); };
    const QColor ink =
        enabled_ ? palette.color(QPalette::WindowText) : palette.color(QPalette::Disabled, QPalette::WindowText);
    const QColor hotFill = palette.color(QPalette::Highlight).lighter(160);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const CRect c = layout_.channel();
    const int mid = (c.top + c.bottom) / 2;
    p.fillRect(QRect(c.left, mid - 1, std::max(0, c.Width()), 3), palette.color(QPalette::Mid));
    if (layout_.zoomButtons) {
        for (const int part : {3, 2}) {
            const CRect b = part == 2 ? layout_.zoomIn() : layout_.zoomOut();
            const QRect q = rect(b).adjusted(2, 2, -2, -2);
            if (hot_ == part)
                p.fillRect(q, hotFill);
            p.setPen(QPen(ink, 2));
            p.drawLine(q.left() + 3, q.center().y(), q.right() - 3, q.center().y());
            // Both buttons get the horizontal stroke; the vertical one turns zoom-in's into a
            // plus.
            if (part == 2)
                p.drawLine(q.center().x(), q.top() + 3, q.center().x(), q.bottom() - 3);
        }
    }
    const QRect t = rect(layout_.thumb(pos_, min_, max_));
    p.fillRect(t, hot_ == 0 ? hotFill : palette.color(QPalette::Button));
    p.setPen(ink);
    // A one-pixel outline extends one pixel past the rectangle's right and bottom, hence the
    // reduction.
    p.drawRect(t.adjusted(0, 0, -1, -1));
    p.restore();
}
