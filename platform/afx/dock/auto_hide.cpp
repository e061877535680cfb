// Auto-hidden panes: the strips of pane buttons at the sides, and a pane
// sliding out over the client area and back.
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

// Sets the sides that may hold hidden panes and makes the missing strips. It can be called again:
// a side that has its strip keeps it, even when the new mask leaves that side out. Without a frame
// only the mask is stored.
void CDockingManager::EnableAutoHidePanes(unsigned align)
{
    autoHide_ = align & CBRS_ALIGN_ANY;
    if (!frame_)
        return;
    for (unsigned side : {unsigned(CBRS_ALIGN_LEFT), unsigned(CBRS_ALIGN_RIGHT), unsigned(CBRS_ALIGN_TOP),
                          unsigned(CBRS_ALIGN_BOTTOM)}) {
        if (!(autoHide_ & side) || strips_[side])
            continue;
        // The side's strip of auto-hidden pane buttons (UiAutoHideDockSite).
        auto* strip = new QToolBar(frame_->mainWindow());
        strip->setObjectName(QStringLiteral("UiAutoHideDockSite%1").arg(side));
        strip->setMovable(false);
        strip->setFloatable(false);
        strip->setToolButtonStyle(Qt::ToolButtonTextOnly);
        const Qt::ToolBarArea area = side == CBRS_ALIGN_LEFT    ? Qt::LeftToolBarArea
                                     : side == CBRS_ALIGN_RIGHT ? Qt::RightToolBarArea
                                     : side == CBRS_ALIGN_TOP   ? Qt::TopToolBarArea
                                                                : Qt::BottomToolBarArea;
        frame_->mainWindow()->addToolBar(area, strip);
        // A strip stays out of sight until SetAutoHideMode puts the first button on it.
        strip->hide();
        strips_[side] = strip;
    }
}

QToolBar* CDockingManager::autoHideStrip(unsigned side) const
{
    const auto found = strips_.find(side);
    return found == strips_.end() ? nullptr : found->second.data();
}

// Moves a pane between the dock layout and a strip. A pane already in the wanted mode answers true
// with nothing done; hiding is refused before anything about the pane has changed.
bool CDockingManager::SetAutoHideMode(CDockablePane* pane, bool autoHide, unsigned side)
{
    if (!frame_ || !pane)
        return false;
    QMainWindow* main = frame_->mainWindow();
    QDockWidget* dock = pane->dockWidget();
    if (autoHide) {
        if (pane->IsAutoHideMode())
            return true;
        // Side 0 means the side the pane is docked at.
        if (!side)
            side = alignOf(main->dockWidgetArea(dock));
        QToolBar* strip = autoHideStrip(side);
        if (!strip || !(pane->paneStyle_ & AFX_CBRS_AUTOHIDE))
            return false;
        pane->leaveMiniFrame();
        // The size across the side is read before the dock leaves the layout: a left pane of 240
        // by 600 keeps 240, a bottom pane of 900 by 180 keeps 180. slideOut and the return to the
        // layout both use it.
        pane->lastWidth_ = side & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT) ? dock->width() : dock->height();
        main->removeDockWidget(dock);
        // The pane lives over the client area, hidden until it slides out.
        dock->setParent(main->centralWidget(), Qt::Widget);
        // Without a filled background the client area would show through the pane.
        dock->setAutoFillBackground(true);
        dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
        auto* title = new QWidget(dock);
        auto* row = new QHBoxLayout(title);
        row->setContentsMargins(4, 2, 2, 2);
        row->addWidget(new QLabel(dock->windowTitle(), title), 1);
        auto* pin = new QToolButton(title);
        pin->setObjectName(QStringLiteral("pin"));
        pin->setText(QStringLiteral("\u25A3"));
        pin->setAutoRaise(true);
        row->addWidget(pin);
        QWidget* caption = dock->titleBarWidget();
        // Qt does not delete the title bar it replaces, so the old caption is deleted here, once
        // control is back in the event loop.
        dock->setTitleBarWidget(title);
        if (caption)
            caption->deleteLater();
        QObject::connect(pin, &QToolButton::clicked, pin, [this, pane] { SetAutoHideMode(pane, false); });
        dock->hide();
        QAction* button = strip->addAction(dock->windowTitle());
        // The dock's object name ties the button to its pane; the way back finds the button by it.
        button->setObjectName(dock->objectName());
        button->setData(pane->GetDlgCtrlID());
        QObject::connect(button, &QAction::triggered, strip, [this, pane] { slideOut(pane); });
        if (auto* tool = qobject_cast<QToolButton*>(strip->widgetForAction(button))) {
            tool->installEventFilter(strip);
            tool->setProperty("celvanePane", pane->GetDlgCtrlID());
            // The pane comes out as soon as the button goes down. The action's trigger on release
            // calls slideOut again, which for the same pane only places and focuses it anew.
            QObject::connect(tool, &QToolButton::pressed, strip, [this, pane] { slideOut(pane); });
        }
        strip->show();
        pane->autoHideSide_ = side;
        return true;
    }
    if (!pane->IsAutoHideMode())
        return true;
    const unsigned oldSide = pane->autoHideSide_;
    // The focus watch ends before the dock changes its parent, so that a focus change on the way
    // does not slide the pane in.
    if (slid_ == pane) {
        slid_ = nullptr;
        QObject::disconnect(focusWatch_);
    }
    if (QToolBar* strip = autoHideStrip(oldSide)) {
        // actions() returns a list of its own, so removing an action does not disturb the loop.
        for (QAction* action : strip->actions())
            if (action->objectName() == dock->objectName()) {
                strip->removeAction(action);
                action->deleteLater();
            }
        // The strip goes out of sight with its last button.
        strip->setVisible(!strip->actions().isEmpty());
    }
    restoreCaption(dock);
    // Hiding took all features away; they are built again from the pane's style, movable in every
    // case.
    QDockWidget::DockWidgetFeatures features = QDockWidget::DockWidgetMovable;
    if (pane->paneStyle_ & AFX_CBRS_CLOSE)
        features |= QDockWidget::DockWidgetClosable;
    if (pane->paneStyle_ & AFX_CBRS_FLOAT)
        features |= QDockWidget::DockWidgetFloatable;
    dock->setFeatures(features);
    dock->setAutoFillBackground(false);
    dock->setParent(main);
    main->addDockWidget(areaOf(oldSide), dock);
    pane->autoHideSide_ = 0;
    // Changing the parent hides a widget, so the dock has to be shown again.
    dock->show();
    // The size can only be asked for once the dock is in the layout; with none remembered, Qt
    // chooses.
    if (pane->lastWidth_ > 0)
        main->resizeDocks({dock}, {pane->lastWidth_},
                          oldSide & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT) ? Qt::Horizontal : Qt::Vertical);
    return true;
}

// Shows a hidden pane over the client area along its side, without changing the dock layout. One
// pane is out at a time, so another one goes back first.
void CDockingManager::slideOut(CDockablePane* pane)
{
    if (!frame_ || !pane || !pane->IsAutoHideMode())
        return;
    if (slid_ && slid_ != pane)
        slideIn(slid_);
    QWidget* client = frame_->mainWindow()->centralWidget();
    QDockWidget* dock = pane->dockWidget();
    // At least 120 pixels, but no more than the client area has. On a client area of 1000 by 600,
    // a right pane remembered at 80 gets x 880, width 120 and height 600; if the client area is
    // only 100 wide, it gets x 0 and width 100.
    const int extent = std::max(pane->lastWidth_, 120);
    const QRect area = client->rect();
    QRect place;
    switch (pane->autoHideSide_) {
    case CBRS_ALIGN_LEFT: place = QRect(0, 0, std::min(extent, area.width()), area.height()); break;
    case CBRS_ALIGN_RIGHT:
        place = QRect(area.width() - std::min(extent, area.width()), 0, std::min(extent, area.width()), area.height());
        break;
    case CBRS_ALIGN_TOP: place = QRect(0, 0, area.width(), std::min(extent, area.height())); break;
    default:
        place =
            QRect(0, area.height() - std::min(extent, area.height()), area.width(), std::min(extent, area.height()));
        break;
    }
    dock->setGeometry(place);
    dock->show();
    // The dock is a sibling of the client area's other children and has to be put above them.
    dock->raise();
    slid_ = pane;
    if (dock->widget())
        dock->widget()->setFocus(Qt::OtherFocusReason);
    // Back when the focus leaves the pane for another widget of the program.
    QObject::disconnect(focusWatch_);
    focusWatch_ = QObject::connect(qApp, &QApplication::focusChanged, dock, [this, dock](QWidget*, QWidget* now) {
        // A null now means that no widget of the program has the focus, as when the user turns to
        // another program; the pane then stays out.
        if (slid_ && slid_->dockWidget() == dock && now && !dock->isAncestorOf(now) && now != dock)
            slideIn(slid_);
    });
}

// The focus watch of a slid-out pane goes with its manager: the dock it is
// bound to may outlive the manager (a frame's widgets go by deleteLater).
CDockingManager::~CDockingManager() { QObject::disconnect(focusWatch_); }

// Hides the pane but leaves its side and its strip button alone, so that it can slide out again. A
// pane that is not in auto-hide mode is left as it is.
void CDockingManager::slideIn(CDockablePane* pane)
{
    if (!pane || !pane->IsAutoHideMode())
        return;
    pane->dockWidget()->hide();
    if (slid_ == pane)
        slid_ = nullptr;
    QObject::disconnect(focusWatch_);
}
