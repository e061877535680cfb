// Floating panes: a pane floated alone in a frame of its own, and the
// maximise and restore of a floating pane that may not dock.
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

// The floating frame of a pane that may not dock: a double click maximises
// or restores it, and a maximised one is not dragged by its caption.
class FloatingFrameWatch : public QObject {
public:
    FloatingFrameWatch(QDockWidget* dock, CDockablePane& pane) : QObject(dock), dock_(dock), handle_(pane.GetSafeHwnd())
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The type first: other events also come while the dock is destroyed.
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
            type != QEvent::Move && type != QEvent::Resize)
            return false;
        auto* pane = DynamicDowncast<CDockablePane>(CWnd::FromHandle(handle_));
        if (!pane)
            return false;
        // Inside a floating frame of several panes, a double click on the
        // caption is the frame's.
        if (CMultiPaneFrameWnd* held = pane->GetParentMiniFrame()) {
            if (type != QEvent::MouseButtonDblClick ||
                static_cast<QMouseEvent*>(event)->position().y() >= pane->GetCaptionHeight())
                return false;
            held->OnLButtonDblClk(0, CPoint());
            return true;
        }
        if (!dock_->isFloating())
            return false;
        const bool maximized = dock_->isMaximized();
        if (type == QEvent::Resize) {
            // Floated where it was docked, the pane takes its floating
            // minimum only as its layout runs, after Qt has shown and placed
            // it: at its final size, it stands inside its screen's work area
            // again (as it does when its content grows). Not while it is
            // maximised or asked to be.
            const auto normal = [](const QWidget* w) {
                return !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
            };
            if (dock_->isVisible() && normal(dock_))
                QTimer::singleShot(0, dock_, [dock = QPointer<QDockWidget>(dock_), normal] {
                    if (dock && dock->isFloating() && dock->isVisible() && normal(dock))
                        ScreenFit::keepOnScreen(dock);
                });
            return false;
        }
        if (type == QEvent::Move) {
            // A move of the maximised floating pane that it did not make
            // itself (maximising puts it at its screen's corner) restores it.
            const QScreen* screen = dock_->screen();
            if (maximized && screen && dock_->frameGeometry().topLeft() != screen->availableGeometry().topLeft())
                dock_->showNormal();
            return false;
        }
        if (type == QEvent::MouseButtonDblClick) {
            if (maximized)
                dock_->showNormal();
            else if (pane->GetEnabledAlignment() == 0)
                dock_->showMaximized();
            else
                return false; // Qt docks it back
            return true;
        }
        const auto* mouse = static_cast<QMouseEvent*>(event);
        return maximized && mouse->position().y() < pane->GetCaptionHeight();
    }

private:
    QDockWidget* dock_;
    HWND handle_;
};

void watchFloatingFrame(QDockWidget* dock, CDockablePane& pane)
{
    dock->installEventFilter(new FloatingFrameWatch(dock, pane));
}

QSize floatingSizeOf(const CDockablePane& pane, QSize docked)
{
    QDockWidget* dock = pane.dockWidget();
    const QMainWindow* main = pane.frame() ? pane.frame()->mainWindow() : nullptr;
    const Qt::DockWidgetArea area =
        main && dock && !dock->isFloating() ? main->dockWidgetArea(dock) : Qt::NoDockWidgetArea;
    const CSize least = pane.GetMinSize();
    QSize size = docked;
    if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea)
        size.setWidth(std::min(docked.width(), std::max(1, int(least.cx))));
    // Floating, the pane keeps its whole minimum under its caption, inside
    // its frame's border, beside the separator of the frame's empty centre;
    // no larger than the work area.
    const int separator = main ? separatorOf(main) : 0;
    size = size.expandedTo(QSize(int(least.cx), pane.GetCaptionHeight() + int(least.cy)) +
                           QSize(2 * floatingBorder + separator, 2 * floatingBorder));
    if (const QSize room = ScreenFit::room(pane.frame() ? pane.frame()->widget() : dock); !room.isEmpty())
        size = size.boundedTo(room);
    return size;
}

} // namespace DockPrivate

bool CDockablePane::FloatPane(const CRect& rect)
{
    if (!(paneStyle_ & AFX_CBRS_FLOAT) && align_)
        return false;
    // A height chosen at the side it leaves is not the one it takes when
    // it docks again.
    dockWidget()->setProperty(chosenName, QVariant());
    if (frame_)
        forgetRestoredWidths(frame_->mainWindow());
    // The column or line it leaves is laid out anew once the dock area has
    // taken it out, as when it hides: the dock area alone would share the
    // room it gives back in proportion.
    QMainWindow* const leaves = frame_ && !IsFloating() ? frame_->mainWindow() : nullptr;
    const auto layOutWhatItLeaves = qScopeGuard([leaves] { shareSidesLater(leaves); });
    // The keyboard stays where it was: with the pane, in its new window, or
    // outside it. Qt would pass it on to the next field of the window the
    // pane leaves (another pane's).
    // The frame's window keeps its own focus child too: with none, Qt would
    // give the first field of the window (another pane's) the keyboard when
    // the window is active again.
    // Only a field of the pane that the user gave the keyboard (one that
    // takes it by a click or Tab) takes its new window active: the pane's
    // content, given the keyboard as the pane showed, waits there for the
    // user's click, and the window the pane left stays the active one.
    const QPointer<QWidget> had = QApplication::focusWidget();
    const QPointer<QDockWidget> dock = dockWidget();
    const QPointer<QWidget> top = frame_ ? frame_->widget() : nullptr;
    const QPointer<QWidget> topHad = top ? top->focusWidget() : nullptr;
    // A field of a docked pane holding the keyboard gives it to the
    // frame's window before the pane moves out: Qt would pass it on to the
    // next field first, whose focus has effects of its own (a property
    // grid's editor makes its row the current one) even where it is taken
    // back.
    if (leaves && top && had && dock && dock->isAncestorOf(had))
        top->setFocus(Qt::OtherFocusReason);
    const auto keepKeyboard = qScopeGuard([had, dock, top, topHad] {
        if (top && (!topHad || (dock && dock->isAncestorOf(topHad))) && top->focusWidget() != top &&
            (!top->focusWidget() || !dock || !dock->isAncestorOf(top->focusWidget())))
            top->setFocus(Qt::OtherFocusReason);
        else if (top && topHad && topHad != top->focusWidget() && !(dock && dock->isAncestorOf(topHad)))
            topHad->setFocus(Qt::OtherFocusReason);
        // The new window may take the keyboard as it shows, after this.
        const bool withPane = had && dock && dock->isAncestorOf(had);
        const bool goesAlong = withPane && had->focusPolicy() != Qt::NoFocus;
        QTimer::singleShot(0, dock ? static_cast<QObject*>(dock) : qApp, [had, dock, top, withPane, goesAlong] {
            QWidget* now = QApplication::focusWidget();
            if (goesAlong || !dock || !now || !dock->isAncestorOf(now))
                return;
            QWidget* back = had && !withPane ? had.data() : top.data();
            if (!back)
                return;
            back->window()->activateWindow();
            back->setFocus(Qt::OtherFocusReason);
        });
        if (!had || !dock || had->hasFocus())
            return;
        if (goesAlong)
            had->window()->activateWindow();
        had->setFocus(Qt::OtherFocusReason);
    });
    if (CMultiPaneFrameWnd* held = GetParentMiniFrame()) {
        if (held->GetPaneCount() == 1) {
            if (!rect.IsRectEmpty())
                held->widget()->setGeometry(rect.toQRect());
            ScreenFit::keepOnScreen(held->widget());
            return true;
        }
        // A frame it shares hands it straight to its new one (AddPane).
    }
    auto* made = DynamicDowncast<CMultiPaneFrameWnd>(GetMiniFrameRTC() ? GetMiniFrameRTC()->CreateObject() : nullptr);
    if (!made) {
        // No frame class: Qt's own floating dock, out of the frame it shares.
        leaveMiniFrame();
        dockWidget()->setFloating(true);
        if (!rect.IsRectEmpty())
            dockWidget()->setGeometry(rect.toQRect());
        ScreenFit::keepOnScreen(dockWidget());
        return true;
    }
    QRect place = rect.toQRect();
    if (place.isEmpty())
        place = QRect(dockWidget()->mapToGlobal(QPoint(0, 0)), floatingSizeOf(*this, dockWidget()->size()));
    // No larger than the work area (less the window manager's frame), so
    // that the frame fits inside it.
    if (const QSize room = ScreenFit::room(frame_ ? frame_->widget() : dockWidget()); !room.isEmpty())
        place.setSize(place.size().boundedTo(room));
    made->setAutoDelete(true);
    if (!made->Create(frame_, CRect(place)) || !made->AddPane(this)) {
        if (made->GetSafeHwnd() != nullHwnd)
            made->DestroyWindow();
        else
            delete made;
        return false;
    }
    // The pane's floating minimum may grow the frame as it lays out: it
    // stands inside the work area at the size it takes, now and once the
    // show's layout is done.
    QWidget* window = made->widget();
    if (QLayout* layout = window->layout())
        layout->activate();
    window->resize(window->size().expandedTo(window->minimumSizeHint()));
    ScreenFit::keepOnScreen(window);
    QTimer::singleShot(0, window, [held = QPointer<QWidget>(window)] {
        if (held)
            ScreenFit::keepOnScreen(held);
    });
    return true;
}
