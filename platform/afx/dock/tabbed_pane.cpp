// The groups of panes tabbed together: their tabs, front tab, captions and
// close buttons.
#include "afx/dock/docking.h"

#include "afx/app/settings_store.h"
#include "afx/app/winapp.h"
#include "afx/bar/toolbar.h"
#include "afx/cmd/cmd_ui.h"
#include "afx/dlg/screen_fit.h"
#include "afx/dock/column_layout.h"
#include "afx/dock/dock_private.h"
#include "afx/dock/multi_pane_frame.h"
#include "afx/dock/panes_row.h"
#include "afx/frame/mdi.h"
#include "afx/res/keyboard_manager.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QRubberBand>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <utility>

using namespace DockPrivate;

namespace DockPrivate {

const QString tabCloseName = QStringLiteral("ActiveTabClose");

// The close button on the front tab of a group's tab strip, while the
// strip's group asks for it (the bar's celvaneActiveTabClose): moved to the
// front tab as it changes, so that only that tab shows one.
void placeTabCloseButton(QTabBar* bar)
{
    const bool wanted = bar->property("celvaneActiveTabClose").toBool();
    const int front = bar->currentIndex();
    for (int i = 0; i < bar->count(); ++i) {
        QWidget* button = bar->tabButton(i, QTabBar::RightSide);
        const bool ours = button && button->objectName() == tabCloseName;
        if (ours && (!wanted || i != front)) {
            bar->setTabButton(i, QTabBar::RightSide, nullptr);
            button->deleteLater();
        }
    }
    if (!wanted || front < 0 || bar->tabButton(front, QTabBar::RightSide))
        return;
    auto* close = new QToolButton(bar);
    close->setObjectName(tabCloseName);
    close->setAutoRaise(true);
    close->setFocusPolicy(Qt::NoFocus);
    close->setIcon(bar->style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, bar));
    const int side = std::max(8, bar->fontMetrics().height());
    close->setFixedSize(side, side);
    QObject::connect(close, &QToolButton::clicked, bar, [bar, close] {
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabButton(i, QTabBar::RightSide) == close) {
                auto* dock = reinterpret_cast<QDockWidget*>(bar->tabData(i).value<quintptr>());
                if (CDockablePane* pane = dock ? paneOf(dock) : nullptr)
                    pane->OnPressCloseButton();
                return;
            }
    });
    bar->setTabButton(front, QTabBar::RightSide, close);
}

// The look of a group's tab strip: each tab as wide as its name with the
// style's padding where the strip holds every name so, else with the least
// padding (half an average letter each side, or the style's own where that
// is less); where the strip cannot hold every name even so, the longest
// names are cut first, each to as much as the strip leaves them, down to
// their first letter and an ellipsis. So short names stay whole, and the
// strip never asks its column for more width than a letter a tab (Qt's own
// least tab keeps two letters and three dots with the style's padding,
// which widened a column of four or five tabs).
class GroupTabStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        const auto* bar = qobject_cast<const QTabBar*>(widget);
        if (metric != PM_TabBarTabHSpace || !bar)
            return base;
        long long names = 0;
        for (int i = 0; i < bar->count(); ++i)
            names += textWidth(*bar, bar->tabText(i)) + base + buttonsOf(*bar, i);
        return names <= bar->width() ? base : leastPadding(*bar, base);
    }
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        const QSize hint = QProxyStyle::sizeFromContents(type, option, size, widget);
        const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
        const auto* bar = qobject_cast<const QTabBar*>(widget);
        if (type != CT_TabBarTab || !tab || !bar || tab->tabIndex < 0 || tab->tabIndex >= bar->count() ||
            (tab->shape != QTabBar::RoundedNorth && tab->shape != QTabBar::RoundedSouth &&
             tab->shape != QTabBar::TriangularNorth && tab->shape != QTabBar::TriangularSouth))
            return hint;
        const auto textWidth = [bar](const QString& text) { return GroupTabStyle::textWidth(*bar, text); };
        // What a tab holds besides its name: the style's frame, the padding
        // and its buttons.
        const int frame = hint.width() - size.width();
        const auto fixedOf = [&](int i) {
            return frame + pixelMetric(PM_TabBarTabHSpace, option, widget) + buttonsOf(*bar, i);
        };
        const int least0 = leastPadding(*bar, QProxyStyle::pixelMetric(PM_TabBarTabHSpace, option, widget));
        const auto least = [&](int i) {
            return frame + least0 + buttonsOf(*bar, i) + textWidth(bar->tabText(i).left(1) + QChar(0x2026));
        };
        // Qt measures a tab's least size with its name cut to two letters
        // and three dots for the while.
        const int index = tab->tabIndex;
        if (const QString name = bar->tabText(index); name.size() == 5 && name.endsWith(QLatin1String("...")))
            return {least(index), hint.height()};
        std::vector<int> names;
        int room = bar->width();
        long long total = 0;
        for (int i = 0; i < bar->count(); ++i) {
            names.push_back(textWidth(bar->tabText(i)));
            room -= fixedOf(i);
            total += names.back();
        }
        if (bar->width() <= 0 || total <= room)
            return hint;
        // The widest name the tabs can show so that they fill the strip:
        // the names wider than that are cut, the others stay whole.
        int low = 0, high = *std::max_element(names.begin(), names.end());
        while (low < high) {
            const int cap = (low + high + 1) / 2;
            long long sum = 0;
            for (const int width : names)
                sum += std::min(width, cap);
            if (sum <= room)
                low = cap;
            else
                high = cap - 1;
        }
        return {std::max(least(index), fixedOf(index) + std::min(names[std::size_t(index)], low)), hint.height()};
    }

private:
    static int textWidth(const QTabBar& bar, const QString& text)
    {
        return bar.fontMetrics().size(Qt::TextShowMnemonic, text).width();
    }
    static int leastPadding(const QTabBar& bar, int base)
    {
        return std::min(base, bar.fontMetrics().averageCharWidth());
    }
    // The width of a tab's buttons, with the room the bar leaves beside each.
    static int buttonsOf(const QTabBar& bar, int index)
    {
        int width = 0;
        for (const QTabBar::ButtonPosition side : {QTabBar::LeftSide, QTabBar::RightSide})
            if (const QWidget* button = bar.tabButton(index, side); button && !button->isHidden())
                width += button->width() + 4;
        return width;
    }
};

// Qt's dock area hands the strip of a group that breaks back to its pool,
// hidden and with no tabs, but once a change is laid out it shows every
// strip it uses, and a strip that showing an earlier one retires may still
// come after it: shown with no tabs where its group last stood, it lies
// over the strip of the group laid out there and takes the presses meant
// for its tabs (which strip comes first follows their addresses, so it goes
// either way). A strip with no tab shows nothing: it is hidden again.
// One the dock area parks out of the window (after a restart, a group's
// strip may stay so) takes no presses, and the dock area shows it again at
// every layout: hidden, it would lay the window out again without end.
class EmptyStripWatch : public QObject {
public:
    explicit EmptyStripWatch(QMainWindow* host) : QObject(host), host_(host) {}
    static void hideIfEmpty(QTabBar* bar)
    {
        if (bar->count() == 0 && bar->isVisible() && bar->parentWidget() &&
            bar->parentWidget()->rect().intersects(bar->geometry()))
            bar->hide();
    }
    // Each strip the dock area makes is watched from its first showing on.
    void watch(QTabBar* bar)
    {
        if (bar->parent() != host_ || bar->property(watchedName).toBool())
            return;
        bar->setProperty(watchedName, true);
        bar->installEventFilter(this);
        hideIfEmpty(bar);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == host_) {
            if (event->type() == QEvent::ChildPolished)
                if (auto* bar = qobject_cast<QTabBar*>(static_cast<QChildEvent*>(event)->child()))
                    watch(bar);
            return false;
        }
        // Later, not inside its showing: the dock area may give the strip
        // tabs again before then.
        if (event->type() == QEvent::Show)
            if (auto* bar = qobject_cast<QTabBar*>(watched); bar && bar->count() == 0)
                QTimer::singleShot(0, bar, [bar] { hideIfEmpty(bar); });
        return false;
    }

private:
    static constexpr const char* watchedName = "celvaneEmptyStripWatch";
    QMainWindow* host_;
};

void watchEmptyStrips(QMainWindow* host)
{
    if (host->property("celvaneEmptyStrips").toBool())
        return;
    host->setProperty("celvaneEmptyStrips", true);
    auto* watch = new EmptyStripWatch(host);
    host->installEventFilter(watch);
    for (QTabBar* bar : host->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
        watch->watch(bar);
}

void watchTabBars(QMainWindow* host)
{
    watchEmptyStrips(host);
    for (QTabBar* bar : host->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
        if (!bar->property("celvaneTabDrag").toBool()) {
            bar->setProperty("celvaneTabDrag", true);
            // Every tab inside the strip: the names are cut short (with an
            // ellipsis, a few letters kept) only where the strip cannot hold
            // them, rather than tabs scrolled out of sight.
            bar->setElideMode(Qt::ElideRight);
            bar->setUsesScrollButtons(false);
            // Over the application's own style (a proxy without a base
            // would take the desktop's).
            static GroupTabStyle* const look = [] {
                auto* style = new GroupTabStyle(QStyleFactory::create(QApplication::style()->name()));
                style->setParent(qApp);
                return style;
            }();
            bar->setStyle(look);
            watchTabDrag(bar);
            QObject::connect(bar, &QTabBar::currentChanged, bar, [bar] { placeTabCloseButton(bar); });
            // The group shows another tab: its column is laid out for it.
            QObject::connect(bar, &QTabBar::currentChanged, bar, [host = QPointer<QMainWindow>(host)] {
                if (host && DynamicDowncast<CFrameWnd>(CWnd::FromWidget(host)))
                    shareSidesLater(host);
            });
        }
}

} // namespace DockPrivate

// --- tabbed pane -------------------------------------------------------------

std::vector<CDockablePane*> CTabbedPane::tabsOf(const CDockablePane* pane)
{
    std::vector<CDockablePane*> tabs;
    if (!pane)
        return tabs;
    QMainWindow* main = hostOf(pane);
    QList<QDockWidget*> group = main ? main->tabifiedDockWidgets(pane->dockWidget()) : QList<QDockWidget*>();
    if (group.isEmpty())
        return {const_cast<CDockablePane*>(pane)};
    group.prepend(pane->dockWidget());
    // The tab bar that shows the group gives the order. It leaves out a
    // hidden tab, which follows in the window's order of its docks, so that
    // every tab of the group answers the same order.
    for (QTabBar* bar : main->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        std::vector<CDockablePane*> ordered;
        for (int i = 0; i < bar->count(); ++i) {
            auto* dock = reinterpret_cast<QDockWidget*>(bar->tabData(i).value<quintptr>());
            if (!group.contains(dock))
                break;
            ordered.push_back(paneOf(dock));
        }
        if (int(ordered.size()) == group.size())
            return ordered;
        if (ordered.empty() || int(ordered.size()) != bar->count())
            continue;
        // The group's docks are in main's layout, so main's own children.
        for (QDockWidget* dock : main->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (group.contains(dock) && dock->isHidden() &&
                std::find(ordered.begin(), ordered.end(), paneOf(dock)) == ordered.end())
                ordered.push_back(paneOf(dock));
        if (int(ordered.size()) == group.size())
            return ordered;
    }
    for (QDockWidget* dock : group)
        tabs.push_back(paneOf(dock));
    return tabs;
}

CDockablePane* CTabbedPane::GetTab(int index) const
{
    const auto tabs = tabsOf(member_);
    return index >= 0 && index < int(tabs.size()) ? tabs[std::size_t(index)] : nullptr;
}

int CTabbedPane::GetVisibleTabsNum() const
{
    int visible = 0;
    for (CDockablePane* tab : tabsOf(member_))
        if (tab && tab->IsVisible())
            ++visible;
    return visible;
}

CDockablePane* CTabbedPane::GetActiveTab() const
{
    CDockablePane* shown = nullptr;
    for (CDockablePane* tab : tabsOf(member_)) {
        if (!tab || !tab->dockWidget()->isVisible())
            continue;
        if (!tab->dockWidget()->visibleRegion().isEmpty())
            return tab;
        if (!shown)
            shown = tab;
    }
    return shown;
}

QString CTabbedPane::GetCaption() const
{
    if (CDockablePane* tab = GetActiveTab())
        return tab->GetWindowText();
    return member_ ? member_->GetWindowText() : QString();
}

void CTabbedPane::RecalcLayout()
{
    if (QMainWindow* host = member_ ? hostOf(member_) : nullptr)
        if (QTabBar* bar = tabBarOf(host, member_->dockWidget())) {
            bar->setProperty("celvaneActiveTabClose", IsActiveTabCloseButton());
            placeTabCloseButton(bar);
        }
    const bool ownCaptions = CanSetCaptionTextToTabName();
    for (CDockablePane* tab : tabsOf(member_)) {
        if (!tab || tab->IsAutoHideMode())
            continue;
        QDockWidget* dock = tab->dockWidget();
        PaneCaption* caption = captionOf(dock);
        if (!caption)
            continue; // a page without a caption
        if (ownCaptions)
            restoreCaption(dock);
        else
            caption->setHeight(std::max(1, GetCaptionHeight(standardCaptionHeight(dock))), true);
    }
}

void CTabbedPane::OnPressCloseButton()
{
    if (CDockablePane* tab = GetActiveTab())
        tab->OnPressCloseButton();
}

bool CTabbedPane::DetachPane(CDockablePane* pane)
{
    QMainWindow* main = pane ? hostOf(pane) : nullptr;
    if (!main || tabsOf(pane).size() < 2)
        return false;
    const Qt::DockWidgetArea area = main->dockWidgetArea(pane->dockWidget());
    main->removeDockWidget(pane->dockWidget());
    main->addDockWidget(area, pane->dockWidget());
    pane->dockWidget()->show();
    if (member_ == pane)
        member_ = nullptr;
    scheduleCaptions(pane->frame());
    return true;
}
