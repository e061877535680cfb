// The frame's docking: its sides, panes and bars docked, shown and hidden,
// the pane menu and the groups' front tabs.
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

// --- manager -----------------------------------------------------------------

QDockWidget* CDockingManager::dockOf(const CDockablePane* pane) const { return pane ? pane->dockWidget() : nullptr; }

// The sides are stored even without a frame, so DockPane already honours them; the window setup
// waits for a call that has one. A later call replaces the sides, while the side watcher and the
// menu handler are installed once per window.
void CDockingManager::EnableDocking(unsigned align)
{
    docking_ = align & CBRS_ALIGN_ANY;
    if (!frame_)
        return;
    QMainWindow* main = frame_->mainWindow();
    // DropPlaceAt and DockAt know only the main window, not this manager, so they read the allowed
    // sides from this property and combine them with the pane's own. It has to stay equal to
    // docking_.
    main->setProperty("celvaneDockSides", docking_);
    main->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks | QMainWindow::AllowNestedDocks);
    if (!main->property("celvaneSideShares").toBool()) {
        main->setProperty("celvaneSideShares", true);
        watchSideShares(main);
    }
    watchEmptyStrips(main);
    // A right click over the docking area (a pane's caption, a dock
    // separator) asks the frame for the toolbar menu instead of Qt's list.
    if (main->contextMenuPolicy() == Qt::CustomContextMenu)
        return;
    main->setContextMenuPolicy(Qt::CustomContextMenu);
    // The handler keeps the handle, not a pointer, and looks the frame up at each click; when the
    // lookup finds none, the click does nothing. With main as its context, the connection ends
    // with the window.
    const HWND handle = frame_->GetSafeHwnd();
    QObject::connect(main, &QWidget::customContextMenuRequested, main, [main, handle](const QPoint& at) {
        CWnd* frame = CWnd::FromHandle(handle);
        // No child under the point means the window's own surface, such as a separator. Otherwise
        // the parents are walked up to main, so a click deep inside a dock or toolbar counts, and
        // one in the client area finds neither and is dropped.
        QWidget* under = main->childAt(at);
        bool docking = !under || under == main;
        for (QWidget* w = under; w && w != main && !docking; w = w->parentWidget())
            docking = qobject_cast<QDockWidget*>(w) || qobject_cast<QToolBar*>(w);
        if (!frame || !docking)
            return;
        const QPoint global = main->mapToGlobal(at);
        // The screen point travels as two 16-bit words, y high and x low: (300, 200) becomes 200 *
        // 65536 + 300 = 13107500. On a screen left of the primary one x may be -10, sent as 65526,
        // so the receiver must read each word as signed.
        frame->SendMessage(AFX_WM_TOOLBARMENU, 0, LPARAM((quint32(quint16(global.y())) << 16) | quint16(global.x())));
    });
}

void CDockingManager::DockPane(CDockablePane* pane, unsigned align)
{
    if (!frame_ || !pane)
        return;
    // An align of 0 stands for the pane's own allowed sides. The result is cut to the frame's
    // sides, or to all four while docking_ is 0.
    unsigned side = align ? align : pane->align_;
    side &= docking_ ? docking_ : CBRS_ALIGN_ANY;
    // The first allowed side in this order wins: left and bottom together dock at the left. Where
    // no side is left after the cut, the pane stays where it is.
    for (unsigned one :
         {unsigned(CBRS_ALIGN_LEFT), unsigned(CBRS_ALIGN_RIGHT), unsigned(CBRS_ALIGN_TOP), unsigned(CBRS_ALIGN_BOTTOM)})
        if (side & one) {
            pane->dockAtSide(one);
            return;
        }
}

void CDockingManager::DockToolBar(CMFCToolBar* bar, unsigned align, bool newRow)
{
    if (!frame_ || !bar)
        return;
    const Qt::ToolBarArea area = align & CBRS_ALIGN_LEFT     ? Qt::LeftToolBarArea
                                 : align & CBRS_ALIGN_RIGHT  ? Qt::RightToolBarArea
                                 : align & CBRS_ALIGN_BOTTOM ? Qt::BottomToolBarArea
                                                             : Qt::TopToolBarArea;
    // The break has to come before the bar: both are appended at the end of the area, so the bar
    // then opens the new row.
    if (newRow)
        frame_->mainWindow()->addToolBarBreak(area);
    frame_->mainWindow()->addToolBar(area, bar->toolBar());
}

void CDockingManager::ShowPane(CDockablePane* pane, bool show, bool delay, bool activate)
{
    if (!pane)
        return;
    // An auto-hidden pane slides over the client area and holds no length in a row, so nothing is
    // shared out here.
    if (pane->IsAutoHideMode()) {
        if (show)
            slideOut(pane);
        else
            slideIn(pane);
        return;
    }
    // A docked pane that hides leaves its length to its row.
    QDockWidget* dock = pane->dockWidget();
    // Side, length and place are read before the pane hides, as the dock area may give its room
    // away afterwards. A pane already hidden, or floating, frees nothing.
    const bool leaves = !show && frame_ && dock->isVisible() && !dock->isFloating();
    const Qt::DockWidgetArea area = leaves ? frame_->mainWindow()->dockWidgetArea(dock) : Qt::NoDockWidgetArea;
    const bool vertical = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
    const int freed = vertical ? dock->height() : dock->width();
    const QRect place = dock->geometry();
    pane->ShowPane(show, delay, activate);
    if (!leaves || area == Qt::NoDockWidgetArea)
        return;
    // The row: the visible docks of the area in the pane's column (or line),
    // in row order.
    std::vector<QDockWidget*> row;
    for (CDockablePane* other : panes()) {
        QDockWidget* d = other->dockWidget();
        if (d == dock || !d->isVisible() || d->isFloating() || frame_->mainWindow()->dockWidgetArea(d) != area)
            continue;
        const QRect g = d->geometry();
        // Overlap across the row decides, not equal edges. With the hidden pane at x 0 to 199, one
        // at 0 to 199 shares its column, while one starting at 204 behind a separator does not,
        // since 204 < 199 fails.
        const bool sameLine = vertical ? (g.left() < place.right() && place.left() < g.right())
                                       : (g.top() < place.bottom() && place.top() < g.bottom());
        if (sameLine)
            row.push_back(d);
    }
    std::sort(row.begin(), row.end(),
              [vertical](QDockWidget* a, QDockWidget* b) { return vertical ? a->y() < b->y() : a->x() < b->x(); });
    if (row.empty())
        return;
    CDockingPanesRow rowRule;
    QList<int> sizes;
    for (QDockWidget* d : row) {
        const int length = vertical ? d->height() : d->width();
        const int most = vertical ? d->maximumHeight() : d->maximumWidth();
        sizes << length;
        const int at = int(sizes.size()) - 1;
        // Each callback takes what its pane can hold and answers that amount: at length 200 with a
        // maximum of 250, an offer of 80 gives 50. It keeps an index, not a reference to the
        // element, because sizes still grows in this loop and may move its storage.
        rowRule.AddPane({true, [&sizes, at, length, most](int offered) {
                             const int taken = std::min(offered, std::max(0, most - length));
                             sizes[at] += taken;
                             return taken;
                         }});
    }
    rowRule.SetAvailableLength(freed);
    // The callbacks fill in sizes, so this must run before resizeDocks reads them.
    rowRule.ExpandStretchedPanes();
    frame_->mainWindow()->resizeDocks(QList<QDockWidget*>(row.begin(), row.end()), sizes,
                                      vertical ? Qt::Vertical : Qt::Horizontal);
}

void CDockingManager::fillPaneMenu(CMenu& menu) const
{
    for (CDockablePane* pane : panes()) {
        // The command id is the pane's window id, from which ProcessPaneContextMenuCommand finds
        // the dock again.
        menu.AppendMenu(MF_STRING | (pane->IsVisible() ? unsigned(MF_CHECKED) : 0u), pane->GetDlgCtrlID(),
                        pane->GetWindowText());
        if (QAction* action = menu.actionAt(menu.GetMenuItemCount() - 1)) {
            action->setCheckable(true);
            action->setChecked(pane->IsVisible());
        }
    }
}

bool CDockingManager::ProcessPaneContextMenuCommand(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    if ((code != CN_COMMAND && code != CN_UPDATE_COMMAND_UI) || !frame_ || !frame_->widget())
        return false;
    // Every routed command and update asks here: one look among the frame's
    // own children by the dock's name ("Pane<id>"), no walk of the tree.
    static thread_local QString name;
    // The buffer outlives the call, so it is set anew before the id is added; id 120 gives
    // "Pane120".
    name = QStringLiteral("Pane");
    name += QString::number(id);
    auto* dock = frame_->widget()->findChild<QDockWidget*>(name, Qt::FindDirectChildrenOnly);
    if (CDockablePane* pane = dock ? paneOf(dock) : nullptr) {
        // With info given, the caller only asks whether the command has a handler, so the pane
        // must not be toggled.
        if (info)
            return true;
        if (code == CN_UPDATE_COMMAND_UI) {
            auto* ui = static_cast<CCmdUI*>(extra);
            ui->Enable(true);
            ui->SetCheck(pane->IsVisible() ? 1 : 0);
        } else {
            // A pane the user shows is the one placed last in its column.
            if (!pane->IsVisible())
                markPlaced(dock);
            ShowPane(pane, !pane->IsVisible(), false, true);
        }
        return true;
    }
    return false;
}

std::vector<CDockablePane*> CDockingManager::panes() const
{
    std::vector<CDockablePane*> all;
    if (!frame_)
        return all;
    // A page inside another window (made without a frame) is not the
    // frame's: it neither docks nor shows on its own.
    for (QDockWidget* dock : frame_->widget()->findChildren<QDockWidget*>())
        if (CDockablePane* pane = paneOf(dock); pane && pane->frame())
            all.push_back(pane);
    // Sorting by window id keeps the pane menu in the same order however the docks were created or
    // moved.
    std::sort(all.begin(), all.end(),
              [](CDockablePane* a, CDockablePane* b) { return a->GetDlgCtrlID() < b->GetDlgCtrlID(); });
    return all;
}

std::vector<CDockablePane*> CDockingManager::FrontTabs() const
{
    std::vector<CDockablePane*> fronts;
    if (restoredFronts_) {
        const std::vector<CDockablePane*> all = panes();
        // Handles are resolved at each call, and one that no longer leads to a pane of this frame
        // is left out.
        for (const HWND handle : *restoredFronts_)
            if (auto* pane = DynamicDowncast<CDockablePane>(CWnd::FromHandle(handle));
                pane && std::find(all.begin(), all.end(), pane) != all.end())
                fronts.push_back(pane);
        return fronts;
    }
    QMainWindow* main = frame_ ? frame_->mainWindow() : nullptr;
    if (!main)
        return fronts;
    // Qt makes the tab bars of docked groups direct children of the main window, so tab bars
    // deeper in the client area are not searched.
    for (const QTabBar* bar : main->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (bar->count() < 2 || bar->currentIndex() < 0)
            continue;
        // Qt keeps the address of a tab's dock in the tab's data; a bar without such data gives
        // null and is passed over.
        auto* dock = reinterpret_cast<QDockWidget*>(bar->tabData(bar->currentIndex()).value<quintptr>());
        const std::vector<CDockablePane*> all = panes();
        if (CDockablePane* pane = dock ? paneOf(dock) : nullptr;
            pane && std::find(all.begin(), all.end(), pane) != all.end())
            fronts.push_back(pane);
    }
    return fronts;
}

void CDockingManager::RaiseTabs(const std::vector<CDockablePane*>& fronts)
{
    // From here on FrontTabs reads the tab bars again. A caller showing panes after a restore
    // therefore takes FrontTabs first, shows them, and passes that list here last.
    restoredFronts_.reset();
    const std::vector<CDockablePane*> all = panes();
    // Each pointer is looked up among the present panes before it is used, so a pane gone since
    // the list was taken is skipped. Hidden panes and those without a group have no tab to bring
    // forward.
    for (CDockablePane* pane : fronts)
        if (std::find(all.begin(), all.end(), pane) != all.end() && !pane->dockWidget()->isHidden() &&
            pane->GetParentTabbedPane())
            pane->dockWidget()->raise();
}
