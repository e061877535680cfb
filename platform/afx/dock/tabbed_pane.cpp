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
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QRubberBand>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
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

void watchTabBars(QMainWindow* host)
{
    for (QTabBar* bar : host->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
        if (!bar->property("celvaneTabDrag").toBool()) {
            bar->setProperty("celvaneTabDrag", true);
            // Every tab inside the strip: the names are cut short (with an
            // ellipsis, a few letters kept) only where the strip cannot hold
            // them, rather than tabs scrolled out of sight.
            bar->setElideMode(Qt::ElideRight);
            bar->setUsesScrollButtons(false);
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
    // The tab bar that shows the group gives the order.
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
