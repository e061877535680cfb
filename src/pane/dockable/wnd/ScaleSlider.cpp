/*
 * Runs a ribbon slider element inside an ordinary child window and keeps it in step with the zoom
 * of a view. The window forwards size, mouse, timer and paint events to the private part, which
 * does the work. Zoom flows two ways: UpdateFromView takes the view's limits and scale into the
 * slider, and ApplyPosition turns a thumb position into a scale for the view. currentZoom
 * remembers the last value passed either way, so an unchanged scale does not move the thumb. The
 * private part ignores updates and input until Create has set its created flag.
 */
#include "pane/dockable/wnd/ScaleSlider.h"

#include "afx/dock/docking.h"
#include "common/error/ladder.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "frame_window/mainframe.h"

#include <QCursor>
#include <QDockWidget>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTabBarBase>
#include <QWidget>

namespace Kestrova {

namespace {
const char* const sourceName = "src\\pane\\dockable\\wnd\\ScaleSlider";
constexpr UINT_PTR sliderHoverTimerId = 10;
constexpr UINT hoverTimerPeriod = 100;

// The slider's own window: painting goes to the slider.
class SliderWidget : public QWidget {
public:
    // Qt does not clear an opaque widget before painting, so Paint has to cover the whole
    // rectangle. Mouse tracking delivers moves without a pressed button, which the hot part
    // depends on.
    SliderWidget(ScaleSlider& slider, QWidget* parent) : QWidget(parent), slider_(slider)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        slider_.Paint(painter);
    }

private:
    ScaleSlider& slider_;
};

// A bound view without a bitmap counts as no image, and the slider is then disabled just as with
// an empty slot.
bool hasValidImage(const D2DView* view) { return view != nullptr && view->currentSet().image.HasBitmap(); }
} // namespace

ZoomLimits ZoomLimitsOf(const D2DView* view)
{
    // Each limit is replaced on its own: a view with minZoom 0 and maxZoom 8 gets the global
    // minimum and 8 as its maximum.
    ZoomLimits limits{D2DScaledBitmapData::globalMinZoom(), D2DScaledBitmapData::globalMaxZoom()};
    if (view != nullptr) {
        if (view->scaledData.minZoom != 0.0f)
            limits.minimum = view->scaledData.minZoom;
        if (view->scaledData.maxZoom != 0.0f)
            limits.maximum = view->scaledData.maxZoom;
    }
    return limits;
}

void DummyTab::PaintBackground(QPainter& painter, const QRect& rect) const
{
    // A painter on something other than a widget gives null here; the background is then a plain
    // fill from the default palette, without a base line.
    const QWidget* widget = dynamic_cast<QWidget*>(painter.device());
    QStyle* style = widget ? widget->style() : nullptr;
    const QPalette palette = widget ? widget->palette() : QPalette();
    painter.fillRect(rect, palette.window());
    if (!style)
        return;
    // The strip's base line lies where the tabs would stand.
    QStyleOptionTabBarBase base;
    base.rect = rect;
    base.palette = palette;
    base.shape = top_ ? QTabBar::RoundedNorth : QTabBar::RoundedSouth;
    const int line = style->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, widget);
    base.tabBarRect = rect;
    base.selectedTabRect = QRect();
    // The line is at least one pixel high even if the style reports 0. QRect's bottom is the last
    // row inside, hence the + 1: for rows 0 to 19 and a line of 2, the top is 19 - 2 + 1 = 18.
    if (top_)
        base.rect = QRect(rect.left(), rect.top(), rect.width(), std::max(line, 1));
    else
        base.rect = QRect(rect.left(), rect.bottom() - std::max(line, 1) + 1, rect.width(), std::max(line, 1));
    style->drawPrimitive(QStyle::PE_FrameTabBarBase, &base, &painter, widget);
}

// ---- the private part ----------------------------------------------------------

ScaleSliderPrivate::ScaleSliderPrivate(ScaleSlider* owner_, D2DView* const* slot, UINT id, bool topTabStyle)
    : owner(owner_), viewSlot(slot), controlId(id), backgroundTab(topTabStyle)
{
    SetRange(0, sliderMax);
    SetZoomButtons(true);
    // The base class is named because this class's own SetEnabled returns at once while created is
    // false.
    CMFCRibbonSlider::SetEnabled(false);
    // Disabled, the thumb waits in the middle.
    SetPos(sliderMax / 2, false);
}

// Null until the window exists, which makes Redraw do nothing during construction.
CWnd* ScaleSliderPrivate::GetParentWnd() const { return owner && owner->GetSafeHwnd() != nullHwnd ? owner : nullptr; }

void ScaleSliderPrivate::Redraw()
{
    if (CWnd* wnd = GetParentWnd())
        wnd->Invalidate(false);
}

// With unchanged limits only the thumb is moved, and only for a new scale; changed limits set up
// the whole range again. Without a valid image the slider is disabled.
void ScaleSliderPrivate::UpdateFromView()
{
    if (!created)
        return;
    D2DView* v = view();
    if (hasValidImage(v)) {
        const ZoomLimits limits = ZoomLimitsOf(v);
        const float scale = v->scaledData.scale;
        if (limits.minimum == rangeMinimum && limits.maximum == rangeMaximum) {
            if (scale != currentZoom) {
                currentZoom = scale;
                setValue(currentZoom);
            }
        } else {
            // The scale's range must not be empty: a view whose limits are
            // equal (and equal to its zoom) leaves the slider disabled.
            const float lo = std::min(limits.minimum, scale);
            const float hi = std::max(limits.maximum, scale);
            // Limits 1 and 1 with scale 1 give lo = hi and no usable range; with scale 2 they give
            // 1 to 2 and pass. The negated test also catches a limit that is not a number.
            if (!(lo < hi)) {
                if (enabled) {
                    // With zeros stored, the next view's non-zero limits count as changed, so the
                    // range is set up afresh when the slider is enabled again.
                    rangeMinimum = currentZoom = rangeMaximum = 0.0f;
                    SetEnabled(false);
                }
                return;
            }
            rangeMaximum = limits.maximum;
            currentZoom = scale;
            rangeMinimum = limits.minimum;
            setRange(rangeMinimum, currentZoom, rangeMaximum);
        }
        if (enabled)
            Redraw();
        else
            SetEnabled(true);
        return;
    }
    if (enabled) {
        rangeMinimum = currentZoom = rangeMaximum = 0.0f;
        SetEnabled(false);
    }
}

void ScaleSliderPrivate::SetEnabled(bool flag)
{
    if (!created)
        return;
    enabled = flag;
    CMFCRibbonSlider::SetEnabled(flag);
    if (!flag) {
        // The thumb waits in the middle.
        curPos = (minPos + maxPos) / 2;
        writeSlider();
    }
    Redraw();
}

void ScaleSliderPrivate::OnLButtonDown(CPoint point)
{
    if (!created || !view() || !enabled)
        return;
    owner->SetCapture();
    // Read before SetPos moves the thumb, because ApplyPosition compares the old and new
    // positions.
    const int old = GetPos();
    pressed = true;
    SetHotPart(None);
    pressedPart = HitTest(point);
    if (pressedPart == Thumb || pressedPart == Channel) {
        // The thumb jumps under the pointer and follows it from now on.
        pressedPart = Thumb;
        SetPos(layout().positionAt(point.x, GetRangeMin(), GetRangeMax()), true);
        // Only the press asks for the jump test. Moves and the release pass false, so the picture
        // follows a dragged thumb without animation.
        ApplyPosition(old, true);
    }
}

void ScaleSliderPrivate::OnMouseMove(CPoint point)
{
    if (!created || !view())
        return;
    if (!pressed) {
        // The hot part is tracked only between presses; the press has cleared it, so a drag does
        // not start the hover timer below either.
        const int hot = HitTest(point);
        if (hot != GetHotPart()) {
            SetHotPart(hot);
            Redraw();
        }
    } else if (pressedPart == Thumb) {
        const int old = GetPos();
        SetPos(layout().positionAt(point.x, GetRangeMin(), GetRangeMax()), true);
        ApplyPosition(old, false);
    }
    if (GetHotPart() != None)
        owner->SetTimer(sliderHoverTimerId, hoverTimerPeriod);
}

void ScaleSliderPrivate::OnLButtonUp(CPoint point)
{
    if (!created || !view() || !pressed)
        return;
    D2DView* v = view();
    if (pressedPart == Thumb || pressedPart == Channel) {
        const int old = GetPos();
        SetPos(layout().positionAt(point.x, GetRangeMin(), GetRangeMax()), true);
        ApplyPosition(old, false);
    } else if (pressedPart == ZoomInButton) {
        // Released anywhere: the press chose the button.
        v->ZoomIn();
    } else if (pressedPart == ZoomOutButton) {
        v->ZoomOut();
    }
    pressed = false;
    pressedPart = None;
    // The press cleared the hot part, so it is worked out again for the place of the release.
    SetHotPart(HitTest(point));
    CWnd::ReleaseCapture();
    Redraw();
}

void ScaleSliderPrivate::OnHoverTimer()
{
    if (!created || !owner->widget())
        return;
    const QWidget* w = owner->widget();
    // Asks for the real cursor position, since a pointer that has left sends no further move to
    // this window. While it is inside, the timer simply runs on.
    if (w->rect().contains(w->mapFromGlobal(QCursor::pos())))
        return;
    owner->KillTimer(sliderHoverTimerId);
    SetHotPart(None);
    Redraw();
}

void ScaleSliderPrivate::ApplyPosition(int oldPosition, bool largeJumpTest)
{
    D2DView* v = view();
    const int p = GetPos();
    if (p == oldPosition || !v)
        return;
    // A press that takes the thumb from 100000000 to 250000000 moves it by 150000000 and is
    // animated; a move of exactly 100000000 is not.
    const bool animate = largeJumpTest && std::abs(p - oldPosition) > largeJump;
    readSlider();
    // The ends give the limits exactly, not through the logarithm.
    float z = toValue(curPos);
    if (p == GetRangeMin())
        z = rangeMinimum;
    else if (p == GetRangeMax())
        z = rangeMaximum;
    // Stored before the view is told, so an UpdateFromView with this same scale finds no
    // difference and leaves the thumb where the user put it.
    currentZoom = z;
    v->SetScale(v->scaledData.scrollPos, z, animate, true);
}

// ---- the window ----------------------------------------------------------------

IMPLEMENT_DYNAMIC(ScaleSlider, CWnd)

ScaleSlider::ScaleSlider(D2DView* const* viewSlot, UINT controlId, bool topTabStyle)
    : d_(std::make_unique<ScaleSliderPrivate>(this, viewSlot, controlId, topTabStyle))
{
}

ScaleSlider::~ScaleSlider() = default;

bool ScaleSlider::Create(CWnd* parent)
{
    bool made = false;
    RunInErrorLadderBox({sourceName, 261, {}, {}}, [&] {
        QWidget* host = parent ? parent->widget() : nullptr;
        // In a dockable pane the slider belongs inside the pane's content widget, not directly in
        // the pane's own.
        if (auto* pane = dynamic_cast<CDockablePane*>(parent); pane && pane->dockWidget()->widget())
            host = pane->dockWidget()->widget();
        auto* widget = new SliderWidget(*this, host);
        widget->setObjectName(QStringLiteral("ScaleSlider"));
        if (!CreateEx(widget, parent, d_->controlId))
            return;
        widget->show();
        d_->created = true;
        made = true;
    });
    return made;
}

void ScaleSlider::UpdateFromView()
{
    RunInErrorLadderBox({sourceName, 284, {}, {}}, [&] {
        if (d_)
            d_->UpdateFromView();
    });
}

void ScaleSlider::SetTopTabStyle(bool top)
{
    RunInErrorLadderBox({sourceName, 270, {}, {}}, [&] {
        // Only the flag changes here; the new style shows with the next paint.
        if (d_)
            d_->backgroundTab.SetLocationTop(top);
    });
}

void ScaleSlider::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    RunInErrorLadderBox({sourceName, 315, {}, {}}, [&] {
        if (d_ && GetSafeHwnd() != nullHwnd)
            d_->SetRect(CRect(0, 0, cx, cy));
    });
}

void ScaleSlider::Paint(QPainter& painter)
{
    RunInErrorLadderBox({sourceName, 336, {}, {}}, [&] {
        if (!d_ || !widget())
            return;
        const QRect client = widget()->rect();
        d_->SetRect(CRect(0, 0, client.width(), client.height()));
        d_->backgroundTab.PaintBackground(painter, client);
        // Catches a slot that was emptied without a call to UpdateFromView: the slider is disabled
        // before it is drawn. The redraw this requests does not repeat itself, as the next paint
        // finds enabled already false.
        if (!d_->view())
            d_->UpdateFromView();
        d_->OnDraw(painter);
    });
}

void ScaleSlider::OnLButtonDown(UINT flags, CPoint point)
{
    RunInErrorLadderBox({sourceName, 345, {}, {}}, [&] {
        if (widget() && !widget()->hasFocus())
            widget()->setFocus(Qt::MouseFocusReason);
        // Only a plain left press: Shift, Ctrl or another button only take
        // the focus.
        if (d_ && flags == MK_LBUTTON)
            d_->OnLButtonDown(point);
    });
}

void ScaleSlider::OnMouseMove(UINT, CPoint point)
{
    RunInErrorLadderBox({sourceName, 352, {}, {}}, [&] {
        if (d_)
            d_->OnMouseMove(point);
    });
}

void ScaleSlider::OnLButtonUp(UINT, CPoint point)
{
    RunInErrorLadderBox({sourceName, 359, {}, {}}, [&] {
        if (d_)
            d_->OnLButtonUp(point);
    });
}

void ScaleSlider::OnTimer(UINT_PTR id)
{
    RunInErrorLadderBox({sourceName, 390, {}, {}}, [&] {
        // The tick is dropped, not lost: the timer repeats, so a later tick clears the hot part.
        if (MainFrame::routingCommand)
            return;
        if (id == sliderHoverTimerId && d_)
            d_->OnHoverTimer();
        else
            CWnd::OnTimer(id);
    });
}

} // namespace Kestrova
