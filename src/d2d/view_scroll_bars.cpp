// The scroll-bar widgets of a view window: placement, values, actions.
#include "d2d/view_scroll_bars.h"

#include <QStyle>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace Kestrova {

void ViewScrollBars::Attach(QWidget* host, ScrollHandler onScroll)
{
    host_ = host;
    onScroll_ = std::move(onScroll);
    corner_ = new QWidget(host);
    corner_->setAutoFillBackground(true);
    corner_->setBackgroundRole(QPalette::Window);
    corner_->hide();
    for (int i = 0; i < 2; ++i) {
        auto* bar = new QScrollBar(i == 0 ? Qt::Horizontal : Qt::Vertical, host);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
        bars_[std::size_t(i)] = bar;
        QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this, bar, i](int action) {
            if (syncing_ || !onScroll_)
                return;
            std::uint32_t code = 0;
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: code = ScrollCode::lineDown; break;
            case QAbstractSlider::SliderSingleStepSub: code = ScrollCode::lineUp; break;
            case QAbstractSlider::SliderPageStepAdd: code = ScrollCode::pageDown; break;
            case QAbstractSlider::SliderPageStepSub: code = ScrollCode::pageUp; break;
            case QAbstractSlider::SliderToMinimum: code = ScrollCode::top; break;
            case QAbstractSlider::SliderToMaximum: code = ScrollCode::bottom; break;
            case QAbstractSlider::SliderMove: code = ScrollCode::thumbTrack; break;
            default: return;
            }
            onScroll_(i == 1, code, std::uint32_t(std::max(0, bar->sliderPosition())));
        });
    }
}

std::int32_t ViewScrollBars::Thickness() const
{
    if (!host_)
        return 0;
    const int extent = host_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, host_);
    return std::int32_t(std::lround(extent * host_->devicePixelRatioF()));
}

namespace {

// Raises w over the host's other children unless none of them but the
// given ones lies above it. Raising repaints what lies under w, here the
// view, whose paint syncs the bars: an unneeded raise would paint the view
// again and again.
void raiseOverOthers(QWidget* w, std::initializer_list<const QObject*> ours)
{
    const QObjectList& children = w->parentWidget()->children();
    for (qsizetype i = children.indexOf(w) + 1; i < children.size(); ++i)
        if (children[i]->isWidgetType() && std::find(ours.begin(), ours.end(), children[i]) == ours.end()) {
            w->raise();
            return;
        }
}

} // namespace

void ViewScrollBars::Sync(const std::array<ViewScrollBar, 2>* values)
{
    if (!host_ || !bars_[0] || !bars_[1] || !corner_)
        return;
    syncing_ = true;
    const int extent = host_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, host_);
    for (std::size_t i = 0; i < 2; ++i) {
        QScrollBar* bar = bars_[i];
        if (!values || !(*values)[i].visible) {
            bar->hide();
            continue;
        }
        const ViewScrollBar& v = (*values)[i];
        // The engine's maximum counts the page (the system's convention);
        // the widget's maximum is the last position.
        const int page = std::max(1, v.page);
        const int last = std::max(v.minimum, v.maximum - page + 1);
        bar->setPageStep(page);
        bar->setRange(v.minimum, last);
        bar->setSliderPosition(v.position);
        bar->setValue(v.position);
        bar->setEnabled(last > v.minimum);
        // The corner stays free while the other bar is shown too.
        const int corner = (*values)[1 - i].visible ? extent : 0;
        if (i == 0)
            bar->setGeometry(0, host_->height() - extent, std::max(0, host_->width() - corner), extent);
        else
            bar->setGeometry(host_->width() - extent, 0, extent, std::max(0, host_->height() - corner));
        bar->show();
        raiseOverOthers(bar, {bars_[0], bars_[1], corner_});
    }
    if (bars_[0]->isVisibleTo(host_) && bars_[1]->isVisibleTo(host_)) {
        corner_->setGeometry(host_->width() - extent, host_->height() - extent, extent, extent);
        corner_->show();
        raiseOverOthers(corner_, {bars_[0], bars_[1], corner_});
    } else {
        corner_->hide();
    }
    syncing_ = false;
}

} // namespace Kestrova
