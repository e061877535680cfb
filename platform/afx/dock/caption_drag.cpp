// The drag of a pane by its caption or by its tab, with its states: pressed,
// dragging (the pane's picture following the pointer, its drop place shown),
// dropped, or ended by Escape with the pane where it was.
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

// Escape pressed in any window: the one thing it watches for.
class EscapeWatch : public QObject {
public:
    explicit EscapeWatch(std::function<void()> escaped) : escaped_(std::move(escaped)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return false;
        escaped_();
        return true;
    }

private:
    std::function<void()> escaped_;
};

// A drag by the pane's caption. Past the drag distance a see-through
// picture of a docked pane (or of one sharing a floating frame) follows the
// pointer while the pane stays where it is, so that the panes around it
// keep their places until the drop; a pane floating alone moves itself,
// inside its screen's work area. Meanwhile the place the pane would dock
// at shows in its frame's main window. Let go, the pane docks there, or
// floats where its picture was (stays floating where it is). Escape while
// the button is down ends the drag with the pane where it was: docked as
// before, in its floating frame of several panes, or floating where it
// stood; the release then docks nothing. A left press on the caption never
// reaches Qt's own dock drag, which would hand a floating pane's title to
// the window manager. The caption of a group moves the whole group: the
// other tabs follow the pane in front to where it docks or floats, in
// their order, shown or hidden as they were, the front one in front (a
// drag of one tab moves that pane alone).
class CaptionDragWatch : public QObject {
public:
    CaptionDragWatch(QDockWidget* dock, CDockablePane& pane) : QObject(dock), dock_(dock), handle_(pane.GetSafeHwnd())
    {
        setObjectName(watchName);
    }
    static inline const QString watchName = QStringLiteral("PaneCaptionDrag");
    // A drag of the pane's tab that left its group's tab bar goes on as a
    // drag by the caption, pressed at global with the pointer at the
    // caption's start.
    bool takeOver(QPoint global)
    {
        auto* pane = DynamicDowncast<CDockablePane>(CWnd::FromHandle(handle_));
        if (window_ || !pane || !pane->frame() || !movable(*pane))
            return false;
        pressed_ = true;
        escaped_ = false;
        pressAt_ = global;
        pressInDock_ = QPoint(std::min(40, dock_->width() / 2), std::max(1, pane->GetCaptionHeight() / 2));
        if (!begin(*pane, global, false)) {
            pressed_ = false;
            return false;
        }
        follow(*pane, global);
        return true;
    }
    ~CaptionDragWatch() override
    {
        delete keys_;
        delete place_;
        delete ghost_;
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return false;
        auto* pane = DynamicDowncast<CDockablePane>(CWnd::FromHandle(handle_));
        if (!pane || !pane->frame())
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        if (type == QEvent::MouseButtonPress) {
            const QPoint at = mouse->position().toPoint();
            if (mouse->button() != Qt::LeftButton || pane->HitTest(CPoint{at.x(), at.y()}) != HTCAPTION)
                return false;
            pressed_ = movable(*pane);
            escaped_ = false;
            pressAt_ = global;
            pressInDock_ = at;
            return true;
        }
        // A drag ended by Escape keeps the button's moves and its release:
        // passed on, the release would reach the main window as the end of
        // a separator drag and lay the sides out.
        if (escaped_) {
            if (type == QEvent::MouseButtonRelease && mouse->button() != Qt::LeftButton)
                return false;
            escaped_ = type != QEvent::MouseButtonRelease && (mouse->buttons() & Qt::LeftButton);
            return true;
        }
        if (!pressed_)
            return false;
        if (type == QEvent::MouseButtonRelease || !(mouse->buttons() & Qt::LeftButton)) {
            if (type == QEvent::MouseButtonRelease && mouse->button() != Qt::LeftButton)
                return false;
            finish(*pane, global);
            return true;
        }
        if (!window_ && (global - pressAt_).manhattanLength() < QApplication::startDragDistance())
            return true;
        if (!window_ && !begin(*pane, global, true)) {
            pressed_ = false;
            return true;
        }
        follow(*pane, global);
        return true;
    }

private:
    bool movable(const CDockablePane& pane) const
    {
        if (!(dock_->features() & QDockWidget::DockWidgetMovable) || pane.IsAutoHideMode() || pane.IsFrameMaximized())
            return false;
        CMultiPaneFrameWnd* held = pane.GetParentMiniFrame();
        return !held || held->EnterDragMode(nullHwnd);
    }
    bool begin(CDockablePane& pane, QPoint global, bool byCaption)
    {
        CMultiPaneFrameWnd* held = pane.GetParentMiniFrame();
        group_.clear();
        if (byCaption)
            for (CDockablePane* tab : CTabbedPane::tabsOf(&pane))
                if (tab)
                    group_.emplace_back(tab->dockWidget(), tab == &pane || !tab->dockWidget()->isHidden());
        // The drop place reckons the group as one item until the drop.
        dock_->setProperty(movesGroupName, group_.size() > 1 ? QVariant(true) : QVariant());
        // Where the pane was, for Escape.
        QMainWindow* main = pane.frame()->mainWindow();
        wasDocked_ = !pane.IsFloating();
        layoutBefore_ = wasDocked_ ? main->saveState() : QByteArray();
        frameBefore_ = held && held->GetPaneCount() > 1 ? held->GetSafeHwnd() : nullHwnd;
        // A pane floating alone moves its frame's window, or its own where
        // Qt floats it without one (a double click on its caption).
        placeBefore_ = held ? held->widget()->geometry() : dock_->isFloating() ? dock_->geometry() : QRect();
        if (!pane.IsFloating() || (held && held->GetPaneCount() > 1)) {
            // The pane stays where it is until it is let go, so that its
            // column keeps its layout and every place aimed at stays under
            // the pointer: a see-through picture of it follows the pointer.
            ghost_ = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
            ghost_->setObjectName(QStringLiteral("PaneDragPicture"));
            ghost_->setAttribute(Qt::WA_TransparentForMouseEvents);
            ghost_->setAttribute(Qt::WA_ShowWithoutActivating);
            // It shows the size the pane floats at if let go where it docks
            // nowhere (a pane of a top or bottom line as wide as it stands
            // in a side column), with the pointer on its caption.
            const QSize floats = floatingSizeOf(pane, dock_->size());
            ghost_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            ghost_->setPixmap(dock_->grab(QRect(QPoint(0, 0), floats.boundedTo(dock_->size()))));
            offset_ =
                QPoint(pressInDock_.x() < floats.width() ? pressInDock_.x() : floats.width() / 2, pressInDock_.y());
            ghost_->setGeometry(QRect(global - offset_, floats));
            ghost_->show();
            window_ = ghost_.data();
        } else {
            window_ = held ? held->widget() : dock_.data();
            if (!window_ || !window_->isWindow())
                return false;
            // The pointer keeps its place on the caption: past the frame's
            // border and the window manager's frame, if any.
            offset_ = pressInDock_;
            if (held) {
                const CRect border = held->CalcBorderSize();
                offset_ += QPoint(border.left, border.top);
            }
        }
        window_->setWindowOpacity(0.6);
        dock_->grabMouse();
        // The drop place is a window of its own above the dragged pane,
        // which would hide it where the pane cannot be drawn see-through
        // (an X11 desktop with no compositor).
        place_ = new QRubberBand(QRubberBand::Rectangle);
        place_->setObjectName(QStringLiteral("PaneDropPlace"));
        // While dragging, the keys of every window come to the drag first:
        // the keyboard is wherever it was when the drag began.
        keys_ = new EscapeWatch([this] {
            if (auto* held = DynamicDowncast<CDockablePane>(CWnd::FromHandle(handle_)))
                cancel(*held);
        });
        QCoreApplication::instance()->installEventFilter(keys_);
        return true;
    }
    // The drag's end without a drop: the window as it was, no place shown.
    void endDrag()
    {
        // It may be the key watch that ends the drag: it goes after its call.
        if (keys_) {
            QCoreApplication::instance()->removeEventFilter(keys_);
            keys_->deleteLater();
        }
        dock_->releaseMouse();
        window_->setWindowOpacity(1.0);
        window_ = nullptr;
        if (place_)
            place_->deleteLater();
        collapsed_.clear();
        delete ghost_;
    }
    // Escape: the drag ends and the pane goes back where it was.
    void cancel(CDockablePane& pane)
    {
        pressed_ = false;
        escaped_ = true;
        dock_->setProperty(movesGroupName, QVariant());
        endDrag();
        QMainWindow* main = pane.frame()->mainWindow();
        // A pane that stayed docked under its picture is where it was.
        if (wasDocked_ && !pane.IsFloating())
            return;
        if (wasDocked_) {
            // Out of the frame the drag floated it in, then the main
            // window's layout as the drag found it.
            if (CMultiPaneFrameWnd* held = pane.GetParentMiniFrame())
                held->RemovePane(&pane);
            main->restoreState(layoutBefore_);
            dock_->show();
            scheduleCaptions(pane.frame());
            return;
        }
        if (auto* before = DynamicDowncast<CMultiPaneFrameWnd>(CWnd::FromHandle(frameBefore_))) {
            if (CMultiPaneFrameWnd* held = pane.GetParentMiniFrame(); held && held != before)
                held->RemovePane(&pane);
            before->AddPane(&pane);
            return;
        }
        if (!placeBefore_.isValid())
            return;
        if (CMultiPaneFrameWnd* held = pane.GetParentMiniFrame())
            held->widget()->setGeometry(placeBefore_);
        else if (dock_->isFloating())
            dock_->setGeometry(placeBefore_);
    }
    void follow(CDockablePane& pane, QPoint global)
    {
        window_->move(global - offset_ - (window_->geometry().topLeft() - window_->pos()));
        // The picture too stands where the pane would float.
        ScreenFit::keepOnScreen(window_);
        const DropPlace drop = pane.DropPlaceAt(CPoint{global.x(), global.y()});
        if (!place_)
            return;
        const QWidget* main = pane.frame()->mainWindow();
        if (drop.kind == DropPlace::None) {
            place_->hide();
            collapsed_.show(main, {});
            return;
        }
        place_->setGeometry(QRect(main->mapToGlobal(drop.indicator.topLeft()), drop.indicator.size()));
        place_->show();
        place_->raise();
        collapsed_.show(main, drop.collapsed);
    }
    void finish(CDockablePane& pane, QPoint global)
    {
        pressed_ = false;
        if (!window_)
            return;
        // Let go where it docks nowhere, a docked pane floats where its
        // picture was.
        const bool pictured = ghost_;
        const QRect left = pictured ? ghost_->geometry() : QRect();
        const auto dropped = qScopeGuard([this] { dock_->setProperty(movesGroupName, QVariant()); });
        endDrag();
        const DropPlace drop = pane.DropPlaceAt(CPoint{global.x(), global.y()});
        if (pictured) {
            if ((drop.kind == DropPlace::None || !pane.DockAt(drop)) && !pane.FloatPane(CRect(left)))
                return;
            bringGroup(pane);
            return;
        }
        if (drop.kind != DropPlace::None && pane.DockAt(drop))
            bringGroup(pane);
    }
    // The group the caption moved, after its front pane: each other tab
    // joins it where it went, at its place in the group's order.
    void bringGroup(CDockablePane& pane)
    {
        const auto group = std::exchange(group_, {});
        QMainWindow* host = hostOf(&pane);
        if (group.size() < 2 || !host)
            return;
        // The other tabs leave their slot after the front pane docked: a
        // column they leave empty goes, and the dock area would share its
        // room among the columns that stay. Those keep the widths the drop
        // gave them, read once the dock area has laid out the drop (a new
        // column takes the width its place showed only then), or where the
        // slot the tabs still held squeezed them, the widths it asked for.
        if (QLayout* layout = host->layout())
            layout->activate();
        const QVariantMap given = pane.dockWidget()->property(dropWidthsName).toMap();
        pane.dockWidget()->setProperty(dropWidthsName, QVariant());
        QList<QDockWidget*> columns;
        QList<int> widths;
        for (const Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea})
            for (const auto& [dock, member] : panesAtSide(host, area)) {
                const bool leaves = dock != pane.dockWidget() &&
                                    std::any_of(group.begin(), group.end(),
                                                [dock = dock](const auto& tab) { return tab.first == dock; });
                if (const QDockWidget* standing = standingTabOf(host, *member); standing && !leaves) {
                    columns << dock;
                    widths << given.value(dock->objectName(), standing->width()).toInt();
                }
            }
        // The lines at the top and bottom that hold none of the group keep
        // their heights too: where the other tabs leave a line empty, the
        // dock area would share its room among the lines of its side that
        // stay, and the sides take it instead, as the drop place showed.
        // A drop into a side column gave the heights it asked them for:
        // the slot the tabs still held there may have had the dock area
        // take some of it from them since.
        const QVariantMap asked = pane.dockWidget()->property(dropLinesName).toMap();
        pane.dockWidget()->setProperty(dropLinesName, QVariant());
        const auto inGroup = [&group](const QDockWidget* dock) {
            return std::any_of(group.begin(), group.end(), [dock](const auto& tab) { return tab.first == dock; });
        };
        QList<QDockWidget*> lines;
        QList<int> heights;
        for (const Qt::DockWidgetArea area : {Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea}) {
            const auto docks = panesAtSide(host, area);
            const auto standsIn = [&](const QDockWidget* dock) { return host->rect().intersects(dock->geometry()); };
            for (const auto& [dock, member] : docks) {
                if (inGroup(dock) || !standsIn(dock))
                    continue;
                const bool holdsGroup =
                    std::any_of(docks.begin(), docks.end(), [&, lineY = dock->y()](const auto& other) {
                        return inGroup(other.first) && standsIn(other.first) && other.first->y() == lineY;
                    });
                if (!holdsGroup) {
                    lines << dock;
                    heights << asked.value(dock->objectName(), dock->height() + shownStripHeight(host, dock)).toInt();
                }
            }
        }
        // The side the front pane docked at, at the height the drop laid it
        // out at: the tabs that follow bring the minimums their old column
        // left them (their floors where it held them), which would have the
        // dock area take what this column lacks of them from the lines.
        const Qt::DockWidgetArea side = host->dockWidgetArea(pane.dockWidget());
        const bool upright = side == Qt::LeftDockWidgetArea || side == Qt::RightDockWidgetArea;
        const int sideHeight = upright && host->centralWidget() ? host->centralWidget()->height() : -1;
        bool carried = false;
        for (const auto& [dock, shown] : group) {
            CDockablePane* tab = dock ? paneOf(dock) : nullptr;
            if (!tab || tab == &pane || host->tabifiedDockWidgets(pane.dockWidget()).contains(dock))
                continue;
            if (!tab->AttachToTabWnd(&pane, DM_SHOW, false))
                continue;
            // The group's choice is its front pane's, which the drop gave.
            dock->setProperty(chosenName, QVariant());
            if (!shown)
                dock->hide();
            carried = true;
        }
        if (!carried)
            return;
        QMainWindow* const measured = host;
        host = hostOf(&pane);
        if (host && host == measured && !columns.isEmpty())
            host->resizeDocks(columns, widths, Qt::Horizontal);
        // The group is laid out as the one item its place showed, each tab
        // at the minimum the column gives it, before the lines take their
        // heights back.
        if (host && host == measured && sideHeight >= 0 && host->dockWidgetArea(pane.dockWidget()) == side)
            applySide(host, side, sideHeight);
        if (host && host == measured && !lines.isEmpty())
            host->resizeDocks(lines, heights, Qt::Vertical);
        // Qt puts each tab after the others: the pane goes back to its
        // place among them.
        if (QTabBar* bar = host ? tabBarOf(host, pane.dockWidget()) : nullptr) {
            int was = 0;
            for (const auto& [dock, shown] : group) {
                if (dock == pane.dockWidget())
                    break;
                if (shown && dock && host->tabifiedDockWidgets(pane.dockWidget()).contains(dock))
                    ++was;
            }
            for (int i = 0; i < bar->count(); ++i)
                if (reinterpret_cast<QDockWidget*>(bar->tabData(i).value<quintptr>()) == pane.dockWidget() &&
                    i != was && was < bar->count())
                    bar->moveTab(i, was);
        }
        pane.dockWidget()->raise();
        scheduleCaptions(pane.frame());
        if (host)
            shareSidesLater(host);
    }

    QPointer<QDockWidget> dock_;
    HWND handle_;
    bool pressed_ = false;
    // Escape ended the drag while the button stays down.
    bool escaped_ = false;
    QPoint pressAt_;
    QPoint pressInDock_;
    QPoint offset_;
    QPointer<QWidget> window_;
    QPointer<QRubberBand> place_;
    // The panes the drop leaves below their floors, marked beside the place.
    DockPrivate::CollapsedMarks collapsed_;
    // The picture that follows the pointer while the pane stays docked.
    QPointer<QLabel> ghost_;
    QPointer<QObject> keys_;
    // A drag by the caption: the tabs of the pane's group, in their order
    // (the pane's own among them), each with whether it was shown.
    std::vector<std::pair<QPointer<QDockWidget>, bool>> group_;
    // Where the pane was when the drag began: docked (with the main
    // window's layout then), in a floating frame of several panes, or
    // floating alone at a place (its frame's, or its own where it floats
    // without a frame).
    bool wasDocked_ = false;
    QByteArray layoutBefore_;
    HWND frameBefore_ = nullHwnd;
    QRect placeBefore_;
};

// A drag of a tab of a group: once the pointer leaves the group's tab bar
// with the button down, the tab's pane leaves the group and the drag goes
// on as one by its caption (it floats, shows where it would dock and docks
// where it is let go). A press brings its tab to the front, as the bar
// does; the bar sees none of the drag's events, so that its own press
// state never outlives the tab that leaves it.
class TabDragWatch : public QObject {
public:
    explicit TabDragWatch(QTabBar* bar) : QObject(bar), bar_(bar) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        if (type == QEvent::MouseButtonPress) {
            const int index = mouse->button() == Qt::LeftButton ? bar_->tabAt(at) : -1;
            dock_ = index >= 0 ? reinterpret_cast<QDockWidget*>(bar_->tabData(index).value<quintptr>()) : nullptr;
            if (!dock_)
                return false;
            bar_->setCurrentIndex(index);
            return true;
        }
        if (!dock_)
            return false;
        if (type == QEvent::MouseButtonRelease || !(mouse->buttons() & Qt::LeftButton)) {
            dock_ = nullptr;
            return true;
        }
        const int margin = QApplication::startDragDistance();
        if (bar_->rect().adjusted(-margin, -margin, margin, margin).contains(at))
            return true;
        const QPointer<QDockWidget> dock = std::exchange(dock_, nullptr);
        auto* watch = dock->findChild<QObject*>(CaptionDragWatch::watchName, Qt::FindDirectChildrenOnly);
        return watch && static_cast<CaptionDragWatch*>(watch)->takeOver(mouse->globalPosition().toPoint());
    }

private:
    QTabBar* bar_;
    QPointer<QDockWidget> dock_;
};

void watchCaptionDrag(QDockWidget* dock, CDockablePane& pane)
{
    dock->installEventFilter(new CaptionDragWatch(dock, pane));
}

void watchTabDrag(QTabBar* bar) { bar->installEventFilter(new TabDragWatch(bar)); }

} // namespace DockPrivate
