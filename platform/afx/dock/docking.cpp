#include "afx/dock/docking.h"

#include "afx/app/settings_store.h"
#include "afx/app/winapp.h"
#include "afx/bar/toolbar.h"
#include "afx/cmd/cmd_ui.h"
#include "afx/dlg/screen_fit.h"
#include "afx/dock/column_layout.h"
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

IMPLEMENT_DYNAMIC(CDockablePane, CWnd)
IMPLEMENT_DYNCREATE(CTabbedPane, CObject)

const CRuntimeClass* CDockablePane::m_pTabbedControlBarRTC = RUNTIME_CLASS(CTabbedPane);
const CRuntimeClass* CDockablePane::m_pMiniFrameRTC = RUNTIME_CLASS(CMultiPaneFrameWnd);

namespace {

// The content height a docked pane's minimum keeps (-1: its floor's), set
// by its column's last layout: below its floor only while the column
// cannot hold every floor, so that Qt never lays a dock over its neighbour.
constexpr const char* contentFloorName = "celvaneContentFloor";
// The height the user chose for a pane at its side: a separator dragged
// there, or the drop that docked it there. It stays over hiding and
// showing and over a restart, until the pane floats or docks elsewhere.
constexpr const char* chosenName = "celvaneChosenHeight";
// The height the column's last layout gave a pane, so that a separator
// drag is told from it.
constexpr const char* laidName = "celvaneLaidHeight";
// The floor, full height and picture state the column's last layout used.
constexpr const char* laidNeedName = "celvaneLaidNeed";
// The content width a docked pane may keep (-1: its whole minimum), set
// while the window cannot hold both sides' columns at their widths.
constexpr const char* squeezedWidthName = "celvaneSqueezedWidth";

void applySide(QMainWindow* main, Qt::DockWidgetArea area);
void applyWidths(QMainWindow* main);

// Whether more height serves a pane, as it says.
ColumnItem::Extra extraOf(const CDockablePane& pane)
{
    return pane.TakesExtraHeight() ? ColumnItem::Extra::Serves : ColumnItem::Extra::None;
}

// What the column's layout reads of a pane, to tell when it changed.
QString needKey(const CDockablePane& pane)
{
    return QStringLiteral("%1:%2:%3").arg(pane.GetLeastHeight()).arg(pane.GetNeededHeight()).arg(int(extraOf(pane)));
}

Qt::DockWidgetArea areaOf(unsigned align)
{
    if (align & CBRS_ALIGN_LEFT)
        return Qt::LeftDockWidgetArea;
    if (align & CBRS_ALIGN_RIGHT)
        return Qt::RightDockWidgetArea;
    if (align & CBRS_ALIGN_TOP)
        return Qt::TopDockWidgetArea;
    if (align & CBRS_ALIGN_BOTTOM)
        return Qt::BottomDockWidgetArea;
    return Qt::NoDockWidgetArea;
}

unsigned alignOf(Qt::DockWidgetArea area)
{
    switch (area) {
    case Qt::LeftDockWidgetArea: return CBRS_ALIGN_LEFT;
    case Qt::RightDockWidgetArea: return CBRS_ALIGN_RIGHT;
    case Qt::TopDockWidgetArea: return CBRS_ALIGN_TOP;
    case Qt::BottomDockWidgetArea: return CBRS_ALIGN_BOTTOM;
    default: return 0;
    }
}

Qt::DockWidgetAreas areasOf(unsigned align)
{
    Qt::DockWidgetAreas areas;
    for (unsigned side :
         {unsigned(CBRS_ALIGN_LEFT), unsigned(CBRS_ALIGN_RIGHT), unsigned(CBRS_ALIGN_TOP), unsigned(CBRS_ALIGN_BOTTOM)})
        if (align & side)
            areas |= areaOf(side);
    return areas;
}

CDockablePane* paneOf(QDockWidget* dock) { return DynamicDowncast<CDockablePane>(CWnd::FromWidget(dock)); }

QMainWindow* mainOf(const CDockablePane* pane) { return pane->frame() ? pane->frame()->mainWindow() : nullptr; }

// The main window the pane docks in: its frame's, or the inner one of the
// floating frame that holds it; null while auto-hidden.
QMainWindow* hostOf(const CDockablePane* pane)
{
    return pane->GetSafeHwnd() != nullHwnd ? qobject_cast<QMainWindow*>(pane->dockWidget()->parentWidget()) : nullptr;
}

const QString groupCaptionName = QStringLiteral("GroupCaption");

// A right click on a pane's caption goes to the pane first: a pane that
// shows its own menu takes the event, else it goes on to the frame, which
// shows its toolbar menu.
class CaptionMenuWatch : public QObject {
public:
    CaptionMenuWatch(QDockWidget* dock, CDockablePane& pane) : QObject(dock), handle_(pane.GetSafeHwnd()) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ContextMenu)
            return false;
        auto* pane = DynamicDowncast<CDockablePane>(CWnd::FromHandle(handle_));
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        if (!pane || pane->HitTest(CPoint{menu->pos().x(), menu->pos().y()}) != HTCAPTION)
            return false;
        return pane->OnShowControlBarMenu(CPoint{menu->globalPos().x(), menu->globalPos().y()});
    }

private:
    HWND handle_;
};

const QString captionName = QStringLiteral("PaneCaption");

// The caption bar of a pane, docked or floating: its name and a close
// button. It is the layer's own bar, never a window manager's title, so a
// pane keeps its caption wherever it stands (Qt leaves the title of a
// floating dock to the window manager, and there may be none). Mouse
// presses that its button does not take go on to the dock, whose drag
// watch moves the pane by them. In a group whose caption does not take the
// tab's name it is a lower bar (named GroupCaption).
class PaneCaption : public QWidget {
public:
    explicit PaneCaption(QDockWidget* dock) : QWidget(dock), dock_(dock)
    {
        auto* row = new QHBoxLayout(this);
        const int margin = style()->pixelMetric(QStyle::PM_DockWidgetTitleMargin, nullptr, dock);
        row->setContentsMargins(margin + 2, 0, 2, 0);
        row->setSpacing(2);
        text_ = new QLabel(dock->windowTitle(), this);
        text_->setObjectName(QStringLiteral("caption"));
        // A long name is cut at the pane's edge; it never widens the pane.
        text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(text_, 1);
        close_ = new QToolButton(this);
        close_->setObjectName(QStringLiteral("close"));
        close_->setAutoRaise(true);
        close_->setFocusPolicy(Qt::NoFocus);
        close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, dock));
        close_->setVisible(dock->features() & QDockWidget::DockWidgetClosable);
        row->addWidget(close_);
        QObject::connect(close_, &QToolButton::clicked, dock, [dock] { dock->close(); });
        QObject::connect(dock, &QDockWidget::windowTitleChanged, text_, &QLabel::setText);
        QObject::connect(dock, &QDockWidget::featuresChanged, close_,
                         [button = close_](QDockWidget::DockWidgetFeatures features) {
                             button->setVisible(features & QDockWidget::DockWidgetClosable);
                         });
        setHeight(fullHeight(), false);
    }
    // The full height, as Qt's own dock title has it: the name's line or
    // the title button (the style's small icon in its margins), whichever
    // is higher, in the style's title margins.
    int fullHeight() const
    {
        const QStyle* look = dock_->style();
        const int margin = look->pixelMetric(QStyle::PM_DockWidgetTitleMargin, nullptr, dock_);
        const int side = look->pixelMetric(QStyle::PM_SmallIconSize, nullptr, close_);
        const QSize icon = close_->icon().actualSize(QSize(side, side));
        const int button = 2 * look->pixelMetric(QStyle::PM_DockWidgetTitleBarButtonMargin, nullptr, close_) +
                           std::max(icon.width(), icon.height());
        return std::max(button + 2, dock_->fontMetrics().height() + 2 * margin);
    }
    // The dock lays its title out at the hint's height.
    QSize sizeHint() const override { return {QWidget::sizeHint().width(), height_}; }
    QSize minimumSizeHint() const override { return {0, height_}; }
    // A bar height high; grouped, a group's lower bar, whose name takes a
    // font small enough for its line to fit.
    void setHeight(int height, bool grouped)
    {
        setObjectName(grouped ? groupCaptionName : captionName);
        height_ = height;
        setFixedHeight(height);
        close_->setFixedSize(std::max(1, height - 2), std::max(1, height - 2));
        QFont font = dock_->font();
        const int room = std::max(1, height - 2);
        for (int step = 0; step < 40 && QFontMetrics(font).height() > room && font.pointSizeF() > 1.0; ++step)
            font.setPointSizeF(font.pointSizeF() - 0.5);
        text_->setFont(font);
    }

private:
    QDockWidget* dock_;
    QLabel* text_;
    QToolButton* close_;
    int height_ = 0;
};

PaneCaption* captionOf(const QDockWidget* dock)
{
    QWidget* bar = dock->titleBarWidget();
    return bar && (bar->objectName() == captionName || bar->objectName() == groupCaptionName)
               ? static_cast<PaneCaption*>(bar)
               : nullptr;
}

// The pane's own caption on its dock, at its full height (again after a
// group's lower bar or an auto-hidden pane's title).
void restoreCaption(QDockWidget* dock)
{
    if (PaneCaption* own = captionOf(dock)) {
        own->setHeight(own->fullHeight(), false);
        return;
    }
    QWidget* old = dock->titleBarWidget();
    dock->setTitleBarWidget(new PaneCaption(dock));
    if (old)
        old->deleteLater();
}

// The height of the dock's own caption (also kept as a property of the
// dock for the tests of the groups' heights).
int standardCaptionHeight(QDockWidget* dock)
{
    const PaneCaption* own = captionOf(dock);
    const int margin = dock->style()->pixelMetric(QStyle::PM_DockWidgetTitleMargin, nullptr, dock);
    const int height = own ? own->fullHeight() : dock->fontMetrics().height() + 2 * margin;
    dock->setProperty("celvaneCaptionHeight", height);
    return height;
}

// The captions of every pane that docks in host, after a group formed,
// broke, changed its front tab or showed or hid a tab.
void watchTabBars(QMainWindow* host);

void refreshCaptions(QMainWindow* host)
{
    watchTabBars(host);
    std::vector<CTabbedPane*> done;
    for (QDockWidget* dock : host->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        CDockablePane* pane = paneOf(dock);
        if (!pane || pane->IsAutoHideMode())
            continue;
        if (CTabbedPane* group = pane->GetParentTabbedPane()) {
            if (std::find(done.begin(), done.end(), group) == done.end()) {
                done.push_back(group);
                group->RecalcLayout();
            }
            continue;
        }
        if (const PaneCaption* caption = captionOf(dock); caption && caption->objectName() == groupCaptionName)
            restoreCaption(dock);
    }
}

// One refresh of the frame's captions and its floating frames', after the
// events that moved the panes.
void scheduleCaptions(CFrameWnd* frame)
{
    if (!frame || !frame->widget() || frame->widget()->property("celvaneCaptionsDue").toBool())
        return;
    frame->widget()->setProperty("celvaneCaptionsDue", true);
    const HWND handle = frame->GetSafeHwnd();
    QTimer::singleShot(0, frame->widget(), [handle] {
        auto* owner = DynamicDowncast<CFrameWnd>(CWnd::FromHandle(handle));
        if (!owner)
            return;
        owner->widget()->setProperty("celvaneCaptionsDue", false);
        refreshCaptions(owner->mainWindow());
        for (CMultiPaneFrameWnd* held : CMultiPaneFrameWnd::framesOf(owner))
            if (held->inner())
                refreshCaptions(held->inner());
    });
}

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
            type != QEvent::Move)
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

// The sides of main laid out again once the dock area has placed the panes
// that came or went there.
void shareSidesLater(QMainWindow* main)
{
    if (!main || !main->isVisible())
        return;
    const QPointer<QMainWindow> window(main);
    QTimer::singleShot(0, main, [window] {
        if (!window)
            return;
        applyWidths(window);
        for (const Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea})
            applySide(window, area);
    });
}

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
// the window manager.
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
        pressAt_ = global;
        pressInDock_ = QPoint(std::min(40, dock_->width() / 2), std::max(1, pane->GetCaptionHeight() / 2));
        if (!begin(*pane, global)) {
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
            pressAt_ = global;
            pressInDock_ = at;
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
        if (!window_ && !begin(*pane, global)) {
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
    bool begin(CDockablePane& pane, QPoint global)
    {
        CMultiPaneFrameWnd* held = pane.GetParentMiniFrame();
        // Where the pane was, for Escape.
        QMainWindow* main = pane.frame()->mainWindow();
        wasDocked_ = !pane.IsFloating();
        layoutBefore_ = wasDocked_ ? main->saveState() : QByteArray();
        frameBefore_ = held && held->GetPaneCount() > 1 ? held->GetSafeHwnd() : nullHwnd;
        placeBefore_ = held ? held->widget()->geometry() : QRect();
        if (!pane.IsFloating() || (held && held->GetPaneCount() > 1)) {
            // The pane stays where it is until it is let go, so that its
            // column keeps its layout and every place aimed at stays under
            // the pointer: a see-through picture of it follows the pointer.
            ghost_ = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
            ghost_->setObjectName(QStringLiteral("PaneDragPicture"));
            ghost_->setAttribute(Qt::WA_TransparentForMouseEvents);
            ghost_->setAttribute(Qt::WA_ShowWithoutActivating);
            ghost_->setPixmap(dock_->grab());
            ghost_->setGeometry(QRect(global - pressInDock_, dock_->size()));
            ghost_->show();
            window_ = ghost_.data();
            offset_ = pressInDock_;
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
        delete ghost_;
    }
    // Escape: the drag ends and the pane goes back where it was.
    void cancel(CDockablePane& pane)
    {
        pressed_ = false;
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
        if (CMultiPaneFrameWnd* held = pane.GetParentMiniFrame(); held && placeBefore_.isValid())
            held->widget()->setGeometry(placeBefore_);
    }
    void follow(CDockablePane& pane, QPoint global)
    {
        window_->move(global - offset_ - (window_->geometry().topLeft() - window_->pos()));
        if (!ghost_)
            ScreenFit::keepOnScreen(window_);
        const DropPlace drop = pane.DropPlaceAt(CPoint{global.x(), global.y()});
        if (!place_)
            return;
        if (drop.kind == DropPlace::None) {
            place_->hide();
            return;
        }
        const QWidget* main = pane.frame()->mainWindow();
        place_->setGeometry(QRect(main->mapToGlobal(drop.indicator.topLeft()), drop.indicator.size()));
        place_->show();
        place_->raise();
    }
    void finish(CDockablePane& pane, QPoint global)
    {
        pressed_ = false;
        if (!window_)
            return;
        // Let go where it docks nowhere, a docked pane floats where its
        // picture was.
        const bool pictured = ghost_;
        const QRect left = pictured ? QRect(ghost_->pos(), ghost_->size()) : QRect();
        endDrag();
        const DropPlace drop = pane.DropPlaceAt(CPoint{global.x(), global.y()});
        if (pictured) {
            if (drop.kind != DropPlace::None && pane.DockAt(drop))
                return;
            if (pane.FloatPane(CRect(left)))
                shareSidesLater(pane.frame()->mainWindow());
            return;
        }
        if (drop.kind != DropPlace::None)
            pane.DockAt(drop);
    }

    QPointer<QDockWidget> dock_;
    HWND handle_;
    bool pressed_ = false;
    QPoint pressAt_;
    QPoint pressInDock_;
    QPoint offset_;
    QPointer<QWidget> window_;
    QPointer<QRubberBand> place_;
    // The picture that follows the pointer while the pane stays docked.
    QPointer<QLabel> ghost_;
    QPointer<QObject> keys_;
    // Where the pane was when the drag began: docked (with the main
    // window's layout then), in a floating frame of several panes, or
    // floating alone at a place.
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
            bar->installEventFilter(new TabDragWatch(bar));
            QObject::connect(bar, &QTabBar::currentChanged, bar, [bar] { placeTabCloseButton(bar); });
        }
}

} // namespace

// --- pane ------------------------------------------------------------------

CDockablePane::CDockablePane() = default;

CDockablePane::~CDockablePane()
{
    if (CMultiPaneFrameWnd* held = GetParentMiniFrame())
        held->RemovePane(this);
}

void CDockablePane::leaveMiniFrame()
{
    if (CMultiPaneFrameWnd* held = GetParentMiniFrame())
        held->RemovePane(this);
}

bool CDockablePane::Create(const QString& caption, CWnd* parent, const CRect& rect, bool, UINT id, unsigned style,
                           unsigned paneStyle)
{
    frame_ = dynamic_cast<CFrameWnd*>(parent);
    const bool page = parent && !frame_;
    paneStyle_ = page ? 0 : paneStyle;
    auto* dock = new QDockWidget(caption, parent ? parent->widget() : nullptr);
    dock->setObjectName(QStringLiteral("Pane%1").arg(id));
    QDockWidget::DockWidgetFeatures features =
        page ? QDockWidget::NoDockWidgetFeatures : QDockWidget::DockWidgetMovable;
    if (paneStyle_ & AFX_CBRS_CLOSE)
        features |= QDockWidget::DockWidgetClosable;
    if (paneStyle_ & AFX_CBRS_FLOAT)
        features |= QDockWidget::DockWidgetFloatable;
    dock->setFeatures(features);
    dock->setWidget(new QWidget(dock));
    if (!rect.IsRectEmpty())
        dock->resize(rect.Width(), rect.Height());
    dock->setTitleBarWidget(new PaneCaption(dock));
    if (!CreateEx(dock, parent, id))
        return false;
    // The caption's drag watch runs after the floating frame's rules.
    dock->installEventFilter(new CaptionDragWatch(dock, *this));
    dock->installEventFilter(new FloatingFrameWatch(dock, *this));
    dock->installEventFilter(new CaptionMenuWatch(dock, *this));
    const HWND frameHandle = frame_ ? frame_->GetSafeHwnd() : nullHwnd;
    const auto captions = [frameHandle] {
        scheduleCaptions(DynamicDowncast<CFrameWnd>(CWnd::FromHandle(frameHandle)));
    };
    QObject::connect(dock, &QDockWidget::dockLocationChanged, dock, captions);
    QObject::connect(dock, &QDockWidget::visibilityChanged, dock, captions);

    QObject::connect(dock, &QDockWidget::topLevelChanged, dock, captions);
    const HWND self = GetSafeHwnd();
    QObject::connect(dock, &QDockWidget::topLevelChanged, dock, [self](bool floating) {
        auto* pane = dynamic_cast<CDockablePane*>(CWnd::FromHandle(self));
        if (!pane)
            return;
        pane->applyMinSize();
        // Floating on its own (a double click on its caption), the pane
        // stands inside its screen's work area.
        if (floating)
            ScreenFit::keepOnScreen(pane->dockWidget());
    });
    const unsigned side = style & CBRS_ALIGN_ANY;
    if (frame_ && side && !(style & CBRS_FLOATING))
        frame_->mainWindow()->addDockWidget(areaOf(side), dock);
    dock->setVisible(style & WS_VISIBLE);
    return true;
}

QDockWidget* CDockablePane::dockWidget() const { return static_cast<QDockWidget*>(widget()); }

void CDockablePane::EnableGripper(bool enable)
{
    QDockWidget* dock = dockWidget();
    if (!dock)
        return;
    if (enable) {
        restoreCaption(dock);
        return;
    }
    QWidget* old = dock->titleBarWidget();
    dock->setTitleBarWidget(new QWidget(dock));
    if (old)
        old->deleteLater();
}

void CDockablePane::setContent(QWidget* content)
{
    QWidget* old = dockWidget()->widget();
    dockWidget()->setWidget(content);
    if (old && old != content)
        old->deleteLater();
    SetMinSize(minSize_);
}

void CDockablePane::EnableDocking(unsigned align)
{
    align_ = align & CBRS_ALIGN_ANY;
    dockWidget()->setAllowedAreas(align_ ? areasOf(align_) : Qt::NoDockWidgetArea);
    if (!align_ && !IsFloating())
        dockWidget()->setFloating(true);
}

void CDockablePane::SetMinSize(CSize size)
{
    minSize_ = size;
    applyMinSize();
}

void CDockablePane::applyMinSize()
{
    if (!dockWidget())
        return;
    const CSize size = GetMinSize();
    // Docked panes share their side's height: a pane gives way down to its
    // floor (the rows it cannot be used without), and below it only as far
    // as its column's layout says, so a pane that shows takes its room from
    // the others' and the client area instead of growing the window or
    // covering its neighbours. A floating pane keeps its whole minimum.
    QWidget* content = dockWidget()->widget();
    if (!content)
        return;
    int height = IsFloating() ? size.cy : std::max(0, GetLeastHeight());
    int width = size.cx;
    const QVariant floor = dockWidget()->property(contentFloorName);
    if (!IsFloating() && floor.isValid() && floor.toInt() >= 0)
        height = std::min(height, floor.toInt());
    const QVariant narrowed = dockWidget()->property(squeezedWidthName);
    if (!IsFloating() && narrowed.isValid() && narrowed.toInt() >= 0)
        width = std::min(width, narrowed.toInt());
    if (content->minimumSize() == QSize(width, height))
        return;
    content->setMinimumSize(width, height);
}

void CDockablePane::UpdateNeededHeight()
{
    applyMinSize();
    // A changed floor, full height or picture lays the column out again,
    // once the change is laid out in the pane.
    QMainWindow* main = frame_ ? frame_->mainWindow() : nullptr;
    QDockWidget* dock = dockWidget();
    if (!main || !dock || !main->isVisible() || !dock->isVisible() || dock->isFloating())
        return;
    const Qt::DockWidgetArea area = main->dockWidgetArea(dock);
    if (area != Qt::LeftDockWidgetArea && area != Qt::RightDockWidgetArea)
        return;
    const QVariant laid = dock->property(laidNeedName);
    if (laid.isValid() && laid.toString() == needKey(*this))
        return;
    shareSideLater();
}

void CDockablePane::shareSideLater()
{
    QMainWindow* main = frame_ ? frame_->mainWindow() : nullptr;
    if (!main || !main->isVisible())
        return;
    const Qt::DockWidgetArea area = main->dockWidgetArea(dockWidget());
    if (area != Qt::LeftDockWidgetArea && area != Qt::RightDockWidgetArea)
        return;
    const QPointer<QMainWindow> window(main);
    QTimer::singleShot(0, main, [window, area] {
        if (!window)
            return;
        applyWidths(window);
        applySide(window, area);
    });
}

namespace {

// The panes docked and shown at a side of main.
std::vector<std::pair<QDockWidget*, CDockablePane*>> panesAtSide(QMainWindow* main, Qt::DockWidgetArea area)
{
    std::vector<std::pair<QDockWidget*, CDockablePane*>> side;
    for (QDockWidget* dock : main->findChildren<QDockWidget*>()) {
        if (!dock->isVisible() || dock->isFloating() || main->dockWidgetArea(dock) != area)
            continue;
        if (auto* pane = DynamicDowncast<CDockablePane>(CWnd::FromWidget(dock)))
            side.emplace_back(dock, pane);
    }
    return side;
}

} // namespace

namespace {

// One item of a side column: a pane, or the panes of a group (its tab strip
// below them), the front one in the column's place.
struct ColumnSlot {
    std::vector<std::pair<QDockWidget*, CDockablePane*>> tabs;
    QDockWidget* front = nullptr;
    int strip = 0;
    ColumnItem item;
};

// A column of a side: its items top to bottom, its top and the height they
// share (separators excluded).
struct SideColumn {
    std::vector<ColumnSlot> entries;
    int top = 0;
    int room = 0;
    int left = 0;
};

int separatorOf(const QMainWindow* main)
{
    return main->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main);
}

// The tab strip that shows dock's group in main, or null.
QTabBar* tabBarOf(QMainWindow* main, const QDockWidget* dock)
{
    for (QTabBar* bar : main->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (bar->count() < 2)
            continue;
        for (int i = 0; i < bar->count(); ++i)
            if (reinterpret_cast<QDockWidget*>(bar->tabData(i).value<quintptr>()) == dock)
                return bar;
    }
    return nullptr;
}

int chosenOf(const QDockWidget* dock) { return std::max(0, dock->property(chosenName).toInt()); }

// A pane as an item of its column: its caption and least rows, its caption
// and every row, how more height serves it, the height the user chose.
ColumnItem itemOf(const CDockablePane& pane)
{
    const int caption = pane.GetCaptionHeight();
    const int floor = caption + std::max(0, pane.GetLeastHeight());
    return {floor, std::max(floor, caption + std::max(0, pane.GetNeededHeight())), extraOf(pane),
            chosenOf(pane.dockWidget())};
}

// The columns docked at a side of main, by their left edges, each slot's
// item stated (leaveOut: a pane not counted, as a dragged one).
std::vector<SideColumn> columnsAt(QMainWindow* main, Qt::DockWidgetArea area, const QDockWidget* leaveOut = nullptr)
{
    std::map<int, SideColumn> byLeft;
    std::map<QDockWidget*, std::size_t> slotOfFirst;
    for (const auto& [dock, pane] : panesAtSide(main, area)) {
        if (dock == leaveOut)
            continue;
        SideColumn& column = byLeft[dock->x()];
        column.left = dock->x();
        const std::vector<CDockablePane*> group = CTabbedPane::tabsOf(pane);
        QDockWidget* first = group.empty() || !group.front() ? dock : group.front()->dockWidget();
        const auto found = slotOfFirst.find(first);
        ColumnSlot* slot = nullptr;
        if (found != slotOfFirst.end() && found->second < column.entries.size() &&
            column.entries[found->second].tabs.front().first->x() == dock->x()) {
            slot = &column.entries[found->second];
        } else {
            slotOfFirst[first] = column.entries.size();
            column.entries.emplace_back();
            slot = &column.entries.back();
        }
        slot->tabs.emplace_back(dock, pane);
    }
    std::vector<SideColumn> columns;
    const QWidget* central = main->centralWidget();
    for (auto& [x, column] : byLeft) {
        for (ColumnSlot& slot : column.entries) {
            slot.front = slot.tabs.front().first;
            QTabBar* bar = tabBarOf(main, slot.front);
            if (bar && bar->currentIndex() >= 0)
                if (auto* shown = reinterpret_cast<QDockWidget*>(bar->tabData(bar->currentIndex()).value<quintptr>()))
                    for (const auto& tab : slot.tabs)
                        if (tab.first == shown)
                            slot.front = shown;
            // A group's floor holds its tab strip whole.
            slot.strip =
                bar && slot.tabs.size() > 1 ? (bar->isVisible() ? bar->height() : bar->sizeHint().height()) : 0;
            ColumnItem item;
            for (const auto& [dock, pane] : slot.tabs) {
                const ColumnItem one = itemOf(*pane);
                item.floor = std::max(item.floor, one.floor);
                item.full = std::max(item.full, one.full);
                item.extra = std::max(item.extra, one.extra);
                item.chosen = std::max(item.chosen, one.chosen);
            }
            item.floor += slot.strip;
            item.full += slot.strip;
            if (item.chosen > 0)
                item.chosen += slot.strip;
            slot.item = item;
        }
        std::sort(column.entries.begin(), column.entries.end(),
                  [](const ColumnSlot& a, const ColumnSlot& b) { return a.front->y() < b.front->y(); });
        // The side runs from the top dock area to the bottom one, as the
        // central widget does.
        column.top = central ? central->y() : (column.entries.empty() ? 0 : column.entries.front().front->y());
        int total = 0;
        for (const ColumnSlot& slot : column.entries)
            total += slot.front->height() + slot.strip;
        const int height = central ? central->height() : total;
        column.room = height - separatorOf(main) * int(column.entries.size() - 1);
        columns.push_back(std::move(column));
    }
    return columns;
}

std::vector<ColumnItem> itemsOf(const SideColumn& column)
{
    std::vector<ColumnItem> items;
    for (const ColumnSlot& slot : column.entries)
        items.push_back(slot.item);
    return items;
}

} // namespace

std::vector<int> ShareSideWidths(int room, const std::vector<int>& widths)
{
    long long total = 0;
    for (const int w : widths)
        total += std::max(0, w);
    if (total <= room)
        return widths;
    std::vector<int> shares;
    shares.reserve(widths.size());
    for (const int w : widths)
        shares.push_back(int(std::max(0LL, static_cast<long long>(room)) * std::max(0, w) / total));
    return shares;
}

namespace {

// The columns of the left and right sides narrowed by ShareSideWidths while
// the window cannot hold them at their minimum widths: Qt would otherwise
// lay one side's docks over the other's. The central view gives way first.
void applyWidths(QMainWindow* main)
{
    std::vector<std::vector<CDockablePane*>> columns;
    std::vector<int> widths;
    for (const Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea}) {
        std::map<int, std::vector<CDockablePane*>> byLeft;
        for (const auto& [dock, pane] : panesAtSide(main, area))
            byLeft[dock->x()].push_back(pane);
        for (auto& [x, panes] : byLeft) {
            int width = 0;
            for (const CDockablePane* pane : panes)
                width = std::max(width, int(pane->GetMinSize().cx));
            columns.push_back(std::move(panes));
            widths.push_back(width);
        }
    }
    const int separator = main->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main);
    const int room = main->width() - separator * int(columns.size());
    const std::vector<int> shares = ShareSideWidths(room, widths);
    for (std::size_t i = 0; i < columns.size(); ++i)
        for (CDockablePane* pane : columns[i]) {
            QDockWidget* dock = pane->dockWidget();
            const int narrowed = shares[i] < widths[i] ? shares[i] : -1;
            if (!dock->property(squeezedWidthName).isValid() || dock->property(squeezedWidthName).toInt() != narrowed) {
                dock->setProperty(squeezedWidthName, narrowed);
                pane->UpdateMinimum();
            }
        }
}

// Each column of the side laid out by ColumnLayout: every item gets its
// height (the dock area leaves their sum as it is), and each pane's minimum
// keeps its floor, or what its column gives it while the column cannot
// hold every floor, so that Qt never lays a dock over its neighbour.
void applySide(QMainWindow* main, Qt::DockWidgetArea area)
{
    // The docks at the sizes the dock area was last given (a drop's, a
    // restored layout's), not at those of the last pass.
    if (QLayout* layout = main->layout())
        layout->activate();
    QList<QDockWidget*> docks;
    QList<int> heights;
    for (const SideColumn& column : columnsAt(main, area)) {
        const std::vector<int> solved = ColumnLayout::Solve(column.room, itemsOf(column));
        for (std::size_t i = 0; i < column.entries.size(); ++i) {
            const ColumnSlot& slot = column.entries[i];
            const int body = std::max(1, solved[i] - slot.strip);
            for (const auto& [dock, pane] : slot.tabs) {
                const int content = std::max(0, body - pane->GetCaptionHeight());
                const int floor = content < std::max(0, pane->GetLeastHeight()) ? content : -1;
                if (!dock->property(contentFloorName).isValid() || dock->property(contentFloorName).toInt() != floor) {
                    dock->setProperty(contentFloorName, floor);
                    pane->UpdateMinimum();
                }
                dock->setProperty(laidName, body);
                dock->setProperty(laidNeedName, needKey(*pane));
            }
            docks << slot.front;
            heights << body;
        }
    }
    if (!docks.isEmpty())
        main->resizeDocks(docks, heights, Qt::Vertical);
}

// Lays the sides out again as the window changes size, and takes the
// heights the user gave the panes by dragging a side's separators as their
// chosen ones.
class SideShares : public QObject {
public:
    explicit SideShares(QMainWindow* main) : QObject(main), main_(main) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != main_)
            return false;
        if (event->type() == QEvent::Resize)
            post([this] { applySides(); });
        else if (event->type() == QEvent::MouseButtonRelease)
            post([this] {
                takeChoices();
                applySides();
            });
        return false;
    }

private:
    void post(std::function<void()> step)
    {
        const QPointer<QMainWindow> window(main_);
        QTimer::singleShot(0, this, [window, step = std::move(step)] {
            if (window)
                step();
        });
    }
    void applySides()
    {
        applyWidths(main_);
        for (const Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea})
            applySide(main_, area);
    }
    // A column whose heights differ from its last layout's had a separator
    // dragged: each of its items keeps the height the user left it at.
    void takeChoices()
    {
        for (const Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea})
            for (const SideColumn& column : columnsAt(main_, area)) {
                bool moved = false;
                for (const ColumnSlot& slot : column.entries) {
                    const QVariant laid = slot.front->property(laidName);
                    moved = moved || (laid.isValid() && laid.toInt() != slot.front->height());
                }
                if (!moved)
                    continue;
                for (const ColumnSlot& slot : column.entries)
                    for (const auto& tab : slot.tabs)
                        tab.first->setProperty(chosenName, slot.front->height());
            }
    }
    QMainWindow* main_;
};

} // namespace

void CDockingManager::ShareSideHeight(QMainWindow* main, Qt::DockWidgetArea area)
{
    applyWidths(main);
    applySide(main, area);
}

bool CDockablePane::DockToWindow(CDockablePane* target, unsigned align)
{
    if (!target || !(align_ & align & CBRS_ALIGN_ANY) || !target->CanAcceptPane(this))
        return false;
    CMultiPaneFrameWnd* held = target->GetParentMiniFrame();
    if (held && !held->CanBeDockedToPane(this))
        return false;
    if (GetParentMiniFrame() != held)
        leaveMiniFrame();
    if (held && !GetParentMiniFrame() && !held->AddPane(this))
        return false;
    QMainWindow* main = held ? held->inner() : mainOf(this);
    if (!main)
        return false;
    const Qt::Orientation orientation = align & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT) ? Qt::Horizontal : Qt::Vertical;
    if (dockWidget()->isFloating())
        dockWidget()->setFloating(false);
    if (main->dockWidgetArea(dockWidget()) == Qt::NoDockWidgetArea)
        main->addDockWidget(main->dockWidgetArea(target->dockWidget()), dockWidget());
    // Qt puts the new dock after the target; before it, the two swap places.
    if (align & (CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP)) {
        main->splitDockWidget(target->dockWidget(), dockWidget(), orientation);
        main->splitDockWidget(dockWidget(), target->dockWidget(), orientation);
    } else {
        main->splitDockWidget(target->dockWidget(), dockWidget(), orientation);
    }
    return true;
}

CTabbedPane* CDockablePane::AttachToTabWnd(CDockablePane* target, unsigned, bool setActive)
{
    if (!target || target == this || !mainOf(this) || !target->CanAcceptPane(this))
        return nullptr;
    // Qt tabs docks only inside one main window: a target floating on its
    // own first moves into a floating frame.
    if (target->IsFloating() && !target->GetParentMiniFrame()) {
        const QDockWidget* dock = target->dockWidget();
        if (!target->FloatPane(CRect(QRect(dock->mapToGlobal(QPoint(0, 0)), dock->size()))) ||
            !target->GetParentMiniFrame())
            return nullptr;
    }
    CMultiPaneFrameWnd* held = target->GetParentMiniFrame();
    if (held && !held->CanBeDockedToPane(this))
        return nullptr;
    QMainWindow* host = held ? held->inner() : mainOf(this);
    if (!held && host->dockWidgetArea(target->dockWidget()) == Qt::NoDockWidgetArea)
        return nullptr;
    if (GetParentMiniFrame() != held)
        leaveMiniFrame();
    if (held && !GetParentMiniFrame() && !held->AddPane(this))
        return nullptr;
    dockWidget()->setFloating(false);
    host->tabifyDockWidget(target->dockWidget(), dockWidget());
    dockWidget()->show();
    if (setActive)
        dockWidget()->raise();
    scheduleCaptions(frame_);
    return GetParentTabbedPane();
}

CTabbedPane* CDockablePane::GetParentTabbedPane() const
{
    const std::vector<CDockablePane*> tabs = CTabbedPane::tabsOf(this);
    if (tabs.size() < 2)
        return nullptr;
    CDockablePane* keeper = tabs.front();
    const CRuntimeClass* kind = GetTabbedPaneRTC() ? GetTabbedPaneRTC() : RUNTIME_CLASS(CTabbedPane);
    if (!keeper->tabbedPane_ || !keeper->tabbedPane_->IsKindOf(kind)) {
        CObject* made = kind->CreateObject();
        auto* group = DynamicDowncast<CTabbedPane>(made);
        if (!group) {
            delete made;
            group = new CTabbedPane;
        }
        keeper->tabbedPane_.reset(group);
    }
    keeper->tabbedPane_->member_ = keeper;
    return keeper->tabbedPane_.get();
}

bool CDockablePane::CanAcceptPane(const CDockablePane* other) const
{
    return other && other != this && GetSafeHwnd() != nullHwnd && !IsAutoHideMode() &&
           (IsInFloatingMultiPaneFrameWnd() || !IsFloating());
}

void CDockablePane::OnClose()
{
    if (CTabbedPane* group = GetParentTabbedPane())
        group->OnPressCloseButton();
    else
        OnPressCloseButton();
}

bool CDockablePane::FloatPane(const CRect& rect)
{
    if (!(paneStyle_ & AFX_CBRS_FLOAT) && align_)
        return false;
    // A height chosen at the side it leaves is not the one it takes when
    // it docks again.
    dockWidget()->setProperty(chosenName, QVariant());
    // The keyboard stays where it was: with the pane, in its new window, or
    // outside it. Qt would pass it on to the next field of the window the
    // pane leaves (another pane's).
    // The frame's window keeps its own focus child too: with none, Qt would
    // give the first field of the window (another pane's) the keyboard when
    // the window is active again.
    const QPointer<QWidget> had = QApplication::focusWidget();
    const QPointer<QDockWidget> dock = dockWidget();
    const QPointer<QWidget> top = frame_ ? frame_->widget() : nullptr;
    const QPointer<QWidget> topHad = top ? top->focusWidget() : nullptr;
    const auto keepKeyboard = qScopeGuard([had, dock, top, topHad] {
        if (top && (!topHad || (dock && dock->isAncestorOf(topHad))) && top->focusWidget() != top &&
            (!top->focusWidget() || !dock || !dock->isAncestorOf(top->focusWidget())))
            top->setFocus(Qt::OtherFocusReason);
        else if (top && topHad && topHad != top->focusWidget() && !(dock && dock->isAncestorOf(topHad)))
            topHad->setFocus(Qt::OtherFocusReason);
        // The new window may take the keyboard as it shows, after this.
        const bool withPane = had && dock && dock->isAncestorOf(had);
        QTimer::singleShot(0, dock ? static_cast<QObject*>(dock) : qApp, [had, dock, top, withPane] {
            QWidget* now = QApplication::focusWidget();
            if (withPane || !dock || !now || !dock->isAncestorOf(now))
                return;
            QWidget* back = had ? had.data() : top.data();
            if (!back)
                return;
            back->window()->activateWindow();
            back->setFocus(Qt::OtherFocusReason);
        });
        if (!had || !dock || had->hasFocus())
            return;
        if (withPane)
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
        held->RemovePane(this);
    }
    auto* made = DynamicDowncast<CMultiPaneFrameWnd>(GetMiniFrameRTC() ? GetMiniFrameRTC()->CreateObject() : nullptr);
    if (!made) {
        // No frame class: Qt's own floating dock.
        dockWidget()->setFloating(true);
        if (!rect.IsRectEmpty())
            dockWidget()->setGeometry(rect.toQRect());
        ScreenFit::keepOnScreen(dockWidget());
        return true;
    }
    QRect place = rect.toQRect();
    if (place.isEmpty())
        place = QRect(dockWidget()->mapToGlobal(QPoint(0, 0)), dockWidget()->size());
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
    ScreenFit::keepOnScreen(made->widget());
    return true;
}

namespace {

// The tab strip that shows dock's group in main, or an empty rectangle.
QRect tabStripOf(QMainWindow* main, const QDockWidget* dock)
{
    for (const QTabBar* bar : main->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!bar->isVisible())
            continue;
        for (int i = 0; i < bar->count(); ++i)
            if (reinterpret_cast<QDockWidget*>(bar->tabData(i).value<quintptr>()) == dock)
                return bar->geometry();
    }
    return {};
}

} // namespace

DropPlace FindDropPlace(QPoint at, const std::vector<DropSite>& sites, const QRect& central, unsigned sides,
                        QSize dragged)
{
    for (std::size_t i = 0; i < sites.size(); ++i) {
        const DropSite& site = sites[i];
        if (!(sides & site.side))
            continue;
        const QRect& place = site.place;
        const int index = int(i);
        if (site.tabStrip.contains(at) || (place.contains(at) && at.y() < place.top() + site.caption))
            return {DropPlace::Tab, index, 0, place.united(site.tabStrip)};
        if (!place.contains(at))
            continue;
        if (site.side & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) {
            // Above or below, by the half of the pane under the caption.
            const int middle = place.top() + site.caption + (place.height() - site.caption) / 2;
            const int half = place.height() / 2;
            if (at.y() < middle)
                return {DropPlace::Beside, index, CBRS_ALIGN_TOP,
                        QRect(place.left(), place.top(), place.width(), half)};
            return {DropPlace::Beside, index, CBRS_ALIGN_BOTTOM,
                    QRect(place.left(), place.top() + half, place.width(), place.height() - half)};
        }
        const int half = place.width() / 2;
        if (at.x() < place.left() + half)
            return {DropPlace::Beside, index, CBRS_ALIGN_LEFT, QRect(place.left(), place.top(), half, place.height())};
        return {DropPlace::Beside, index, CBRS_ALIGN_RIGHT,
                QRect(place.left() + half, place.top(), place.width() - half, place.height())};
    }
    if (!central.contains(at))
        return {};
    const int bandX = std::max(1, central.width() / 6);
    const int bandY = std::max(1, central.height() / 6);
    const int width = std::min(dragged.width(), central.width() / 2);
    const int height = std::min(dragged.height(), central.height() / 2);
    const struct {
        unsigned side;
        bool near;
        QRect strip;
    } edges[] = {
        {CBRS_ALIGN_LEFT, at.x() < central.left() + bandX,
         QRect(central.left(), central.top(), width, central.height())},
        {CBRS_ALIGN_RIGHT, at.x() > central.right() - bandX,
         QRect(central.right() + 1 - width, central.top(), width, central.height())},
        {CBRS_ALIGN_TOP, at.y() < central.top() + bandY, QRect(central.left(), central.top(), central.width(), height)},
        {CBRS_ALIGN_BOTTOM, at.y() > central.bottom() - bandY,
         QRect(central.left(), central.bottom() + 1 - height, central.width(), height)},
    };
    for (const auto& edge : edges)
        if (edge.near && (sides & edge.side))
            return {DropPlace::Side, -1, edge.side, edge.strip};
    return {};
}

std::vector<CDockablePane*> CDockablePane::DropSites() const
{
    std::vector<CDockablePane*> sites;
    QMainWindow* main = mainOf(this);
    if (!main)
        return sites;
    for (QDockWidget* dock : main->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        CDockablePane* pane = paneOf(dock);
        if (pane && pane != this && dock->isVisible() && !dock->isFloating() &&
            main->dockWidgetArea(dock) != Qt::NoDockWidgetArea && pane->CanAcceptPane(this))
            sites.push_back(pane);
    }
    return sites;
}

DropPlace CDockablePane::DropPlaceAt(CPoint screen) const
{
    QMainWindow* main = mainOf(this);
    if (!main || !main->isVisible() || !align_)
        return {};
    const QPoint at = main->mapFromGlobal(QPoint(screen.x, screen.y));
    if (!main->rect().contains(at))
        return {};
    std::vector<DropSite> sites;
    for (CDockablePane* pane : DropSites()) {
        QDockWidget* dock = pane->dockWidget();
        sites.push_back(
            {dock->geometry(), pane->GetCaptionHeight(), alignOf(main->dockWidgetArea(dock)), tabStripOf(main, dock)});
    }
    const QWidget* central = main->centralWidget();
    const unsigned sides = align_ & main->property("celvaneDockSides").toUInt();
    DropPlace place = FindDropPlace(at, sites, central ? central->geometry() : QRect(), sides, dockWidget()->size());
    if (place.kind == DropPlace::Beside && (sites[std::size_t(place.site)].side & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)))
        place.indicator = besidePlace(place, sites[std::size_t(place.site)].place);
    if (place.kind != DropPlace::Side)
        return place;
    // A new line is no narrower than the pane may be.
    const QSize least = dockWidget()->minimumSizeHint();
    if (place.align & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT))
        place.indicator.setWidth(std::max(place.indicator.width(), least.width()));
    else
        place.indicator.setHeight(std::max(place.indicator.height(), least.height()));
    if (place.align & CBRS_ALIGN_RIGHT)
        place.indicator.moveRight(central->geometry().right());
    else if (place.align & CBRS_ALIGN_BOTTOM)
        place.indicator.moveBottom(central->geometry().bottom());
    if (!(place.align & (CBRS_ALIGN_RIGHT | CBRS_ALIGN_BOTTOM)))
        return place;
    // A new line of panes at a side goes after the lines there: next to the
    // client area at the left and top, at the window's edge at the right and
    // bottom, where the place then shows.
    const Qt::DockWidgetArea area = areaOf(place.align);
    int edge = -1;
    for (QDockWidget* dock : main->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (dock != dockWidget() && dock->isVisible() && !dock->isFloating() && main->dockWidgetArea(dock) == area)
            edge =
                std::max(edge, area == Qt::RightDockWidgetArea ? dock->geometry().right() : dock->geometry().bottom());
    if (edge < 0)
        return place;
    if (area == Qt::RightDockWidgetArea)
        place.indicator.moveRight(edge);
    else
        place.indicator.moveBottom(edge);
    return place;
}

namespace {

// What a drop beside the pane target of a side column chooses: the heights
// the dropped pane and the pane beside take (0: the pane beside keeps no
// choice), and the column with the dropped pane in its place, laid out.
struct BesideDrop {
    int mine = 0;
    int theirs = 0;
    std::vector<ColumnItem> items;
    std::vector<int> heights;
    int index = 0;
    int top = 0;
};

std::optional<BesideDrop> besideDrop(QMainWindow* main, const CDockablePane& dropped, const CDockablePane& target,
                                     bool above)
{
    QDockWidget* aimed = target.dockWidget();
    for (const SideColumn& column : columnsAt(main, main->dockWidgetArea(aimed), dropped.dockWidget())) {
        const auto at = std::find_if(column.entries.begin(), column.entries.end(), [aimed](const ColumnSlot& slot) {
            return std::any_of(slot.tabs.begin(), slot.tabs.end(),
                               [aimed](const auto& tab) { return tab.first == aimed; });
        });
        if (at == column.entries.end())
            continue;
        const int separator = separatorOf(main);
        const int beside = at->front->height() + at->strip;
        BesideDrop drop;
        ColumnItem mine = itemOf(dropped);
        drop.mine = ColumnLayout::DropChoice(beside, mine);
        mine.chosen = drop.mine;
        drop.items = itemsOf(column);
        const std::size_t site = std::size_t(at - column.entries.begin());
        if (drop.items[site].chosen > 0) {
            drop.items[site].chosen = std::max(drop.items[site].floor, beside - drop.mine - separator);
            drop.theirs = std::max(1, drop.items[site].chosen - at->strip);
        }
        drop.index = int(site) + (above ? 0 : 1);
        drop.items.insert(drop.items.begin() + drop.index, mine);
        drop.heights = ColumnLayout::Solve(column.room - separator, drop.items);
        drop.top = column.top;
        for (int i = 0; i < drop.index; ++i)
            drop.top += drop.heights[std::size_t(i)] + separator;
        return drop;
    }
    return std::nullopt;
}

} // namespace

QRect CDockablePane::besidePlace(const DropPlace& place, const QRect& site) const
{
    // The place the column's layout gives the pane dropped there.
    const std::vector<CDockablePane*> sites = DropSites();
    const CDockablePane* target = sites[std::size_t(place.site)];
    QMainWindow* main = mainOf(this);
    const std::optional<BesideDrop> drop = besideDrop(main, *this, *target, place.align & CBRS_ALIGN_TOP);
    if (!drop)
        return place.indicator;
    return QRect(site.left(), drop->top, site.width(), drop->heights[std::size_t(drop->index)]);
}

bool CDockablePane::DockAt(const DropPlace& place)
{
    QMainWindow* main = mainOf(this);
    const std::vector<CDockablePane*> sites = DropSites();
    CDockablePane* target =
        place.site >= 0 && place.site < int(sites.size()) ? sites[std::size_t(place.site)] : nullptr;
    // The choices of a drop beside a pane of a side column, measured on the
    // panes as they stand before the drop, as its place showed them.
    QDockWidget* aimed = target ? target->dockWidget() : nullptr;
    const bool upright = place.kind == DropPlace::Side ? (place.align & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0
                                                       : (place.align & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
    const bool column = main && aimed && place.kind == DropPlace::Beside && upright &&
                        (main->dockWidgetArea(aimed) == Qt::LeftDockWidgetArea ||
                         main->dockWidgetArea(aimed) == Qt::RightDockWidgetArea);
    const std::optional<BesideDrop> choice =
        column ? besideDrop(main, *this, *target, place.align & CBRS_ALIGN_TOP) : std::nullopt;
    const int aimedWidth = aimed ? aimed->width() : 0;
    bool docked = false;
    switch (place.kind) {
    case DropPlace::Side:
        docked = main && (align_ & place.align & main->property("celvaneDockSides").toUInt());
        if (docked)
            dockAtSide(place.align, true);
        break;
    case DropPlace::Beside: docked = DockToWindow(target, place.align); break;
    case DropPlace::Tab: docked = AttachToTabWnd(target) != nullptr; break;
    case DropPlace::None: break;
    }
    if (!docked)
        return false;
    QDockWidget* dock = dockWidget();
    dock->show();
    dock->setProperty(chosenName, QVariant());
    if (choice) {
        dock->setProperty(chosenName, choice->mine);
        if (choice->theirs > 0)
            for (CDockablePane* tab : CTabbedPane::tabsOf(target))
                tab->dockWidget()->setProperty(chosenName, choice->theirs);
        // Laid out at once, so that the pane is where its place showed
        // before anything else moves the column.
        applySide(main, main->dockWidgetArea(dock));
    } else if (main && place.kind == DropPlace::Beside && aimed && main->dockWidgetArea(dock) != Qt::NoDockWidgetArea) {
        // Beside a pane of a top or bottom line: half of its length.
        const int separator = separatorOf(main);
        const int mine = std::max(1, place.indicator.width());
        main->resizeDocks({dock, aimed}, {mine, std::max(1, aimedWidth - mine - separator)}, Qt::Horizontal);
    } else if (main && place.kind == DropPlace::Side) {
        main->resizeDocks({dock}, {std::max(1, upright ? place.indicator.width() : place.indicator.height())},
                          upright ? Qt::Horizontal : Qt::Vertical);
    }
    shareSidesLater(main);
    scheduleCaptions(frame_);
    return true;
}

void CDockablePane::dockAtSide(unsigned side, bool newLine)
{
    QMainWindow* main = mainOf(this);
    if (!main)
        return;
    leaveMiniFrame();
    dockWidget()->setFloating(false);
    // Across the side's own direction, a dock starts a line of its own after
    // the lines there; along it, it goes at the end of the side's line.
    const bool across = side & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    if (newLine)
        main->addDockWidget(areaOf(side), dockWidget(), across ? Qt::Horizontal : Qt::Vertical);
    else
        main->addDockWidget(areaOf(side), dockWidget());
}

bool CDockablePane::IsFloating() const { return GetParentMiniFrame() != nullptr || dockWidget()->isFloating(); }

CMultiPaneFrameWnd* CDockablePane::GetParentMiniFrame() const
{
    return DynamicDowncast<CMultiPaneFrameWnd>(CWnd::FromHandle(miniFrame_));
}

bool CDockablePane::IsFrameMaximized() const
{
    if (CMultiPaneFrameWnd* held = GetParentMiniFrame())
        return held->IsMaximized();
    return IsFloating() && dockWidget()->isMaximized();
}

void CDockablePane::ShowPane(bool show, bool, bool activate)
{
    QDockWidget* dock = dockWidget();
    if (!show && dock->isVisible() && !dock->isFloating())
        lastWidth_ = align_ & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM) && !(align_ & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT))
                         ? dock->height()
                         : dock->width();
    // A pane that shows beside panes already docked on its side joins them
    // at the side's width: the room comes from the client area as little
    // as the panes there need, not as much as the newcomer would like.
    int sideWidth = 0;
    QMainWindow* main = frame_ ? frame_->mainWindow() : nullptr;
    const Qt::DockWidgetArea area = main ? main->dockWidgetArea(dock) : Qt::NoDockWidgetArea;
    const bool sideArea = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
    if (show && main && !dock->isVisible() && !dock->isFloating() && sideArea)
        for (QDockWidget* other : main->findChildren<QDockWidget*>())
            if (other != dock && other->isVisible() && !other->isFloating() && main->dockWidgetArea(other) == area)
                sideWidth = std::max(sideWidth, other->width());
    dock->setVisible(show);
    // A floating frame shows with its panes, over the frame, and goes with
    // the last of them.
    if (CMultiPaneFrameWnd* held = GetParentMiniFrame())
        held->ShowWithPanes(show);
    if (sideWidth > 0)
        main->resizeDocks({dock}, {sideWidth}, Qt::Horizontal);
    // A pane that comes or goes at a side lays its column out again, once
    // the dock area has placed it; a height the user chose for it stays.
    if (sideArea && !dock->isFloating())
        shareSideLater();
    if (show && activate) {
        dock->raise();
        if (QWidget* content = dock->widget())
            content->setFocus(Qt::OtherFocusReason);
    }
}
bool CDockablePane::IsVisible() const { return IsAutoHideMode() || dockWidget()->isVisible(); }

QString CDockablePane::GetWindowText() const { return dockWidget()->windowTitle(); }

void CDockablePane::SetWindowText(const QString& text) { dockWidget()->setWindowTitle(text); }

int CDockablePane::GetCaptionHeight() const
{
    const QDockWidget* dock = dockWidget();
    const QWidget* content = dock->widget();
    if (!content || !content->isVisible())
        return dock->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, dock);
    return content->geometry().top();
}

int CDockablePane::HitTest(CPoint point) const
{
    const QRect all = dockWidget()->rect();
    if (!all.contains(point.x, point.y))
        return HTNOWHERE;
    return point.y < GetCaptionHeight() ? HTCAPTION : HTCLIENT;
}

void CDockablePane::OnPressCloseButton() { ShowPane(false, false, false); }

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

// --- manager -----------------------------------------------------------------

QDockWidget* CDockingManager::dockOf(const CDockablePane* pane) const { return pane ? pane->dockWidget() : nullptr; }

void CDockingManager::EnableDocking(unsigned align)
{
    docking_ = align & CBRS_ALIGN_ANY;
    if (!frame_)
        return;
    QMainWindow* main = frame_->mainWindow();
    main->setProperty("celvaneDockSides", docking_);
    main->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks | QMainWindow::AllowNestedDocks);
    if (!main->property("celvaneSideShares").toBool()) {
        main->setProperty("celvaneSideShares", true);
        main->installEventFilter(new SideShares(main));
    }
    // A right click over the docking area (a pane's caption, a dock
    // separator) asks the frame for the toolbar menu instead of Qt's list.
    if (main->contextMenuPolicy() == Qt::CustomContextMenu)
        return;
    main->setContextMenuPolicy(Qt::CustomContextMenu);
    const HWND handle = frame_->GetSafeHwnd();
    QObject::connect(main, &QWidget::customContextMenuRequested, main, [main, handle](const QPoint& at) {
        CWnd* frame = CWnd::FromHandle(handle);
        QWidget* under = main->childAt(at);
        bool docking = !under || under == main;
        for (QWidget* w = under; w && w != main && !docking; w = w->parentWidget())
            docking = qobject_cast<QDockWidget*>(w) || qobject_cast<QToolBar*>(w);
        if (!frame || !docking)
            return;
        const QPoint global = main->mapToGlobal(at);
        frame->SendMessage(AFX_WM_TOOLBARMENU, 0, LPARAM((quint32(quint16(global.y())) << 16) | quint16(global.x())));
    });
}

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
        strip->hide();
        strips_[side] = strip;
    }
}

QToolBar* CDockingManager::autoHideStrip(unsigned side) const
{
    const auto found = strips_.find(side);
    return found == strips_.end() ? nullptr : found->second.data();
}

void CDockingManager::DockPane(CDockablePane* pane, unsigned align)
{
    if (!frame_ || !pane)
        return;
    unsigned side = align ? align : pane->align_;
    side &= docking_ ? docking_ : CBRS_ALIGN_ANY;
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
    if (newRow)
        frame_->mainWindow()->addToolBarBreak(area);
    frame_->mainWindow()->addToolBar(area, bar->toolBar());
}

void CDockingManager::ShowPane(CDockablePane* pane, bool show, bool delay, bool activate)
{
    if (!pane)
        return;
    if (pane->IsAutoHideMode()) {
        if (show)
            slideOut(pane);
        else
            slideIn(pane);
        return;
    }
    // A docked pane that hides leaves its length to its row.
    QDockWidget* dock = pane->dockWidget();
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
        rowRule.AddPane({true, [&sizes, at, length, most](int offered) {
                             const int taken = std::min(offered, std::max(0, most - length));
                             sizes[at] += taken;
                             return taken;
                         }});
    }
    rowRule.SetAvailableLength(freed);
    rowRule.ExpandStretchedPanes();
    frame_->mainWindow()->resizeDocks(QList<QDockWidget*>(row.begin(), row.end()), sizes,
                                      vertical ? Qt::Vertical : Qt::Horizontal);
}

void CDockingManager::fillPaneMenu(CMenu& menu) const
{
    for (CDockablePane* pane : panes()) {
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
    name = QStringLiteral("Pane");
    name += QString::number(id);
    auto* dock = frame_->widget()->findChild<QDockWidget*>(name, Qt::FindDirectChildrenOnly);
    if (CDockablePane* pane = dock ? paneOf(dock) : nullptr) {
        if (info)
            return true;
        if (code == CN_UPDATE_COMMAND_UI) {
            auto* ui = static_cast<CCmdUI*>(extra);
            ui->Enable(true);
            ui->SetCheck(pane->IsVisible() ? 1 : 0);
        } else {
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
    std::sort(all.begin(), all.end(),
              [](CDockablePane* a, CDockablePane* b) { return a->GetDlgCtrlID() < b->GetDlgCtrlID(); });
    return all;
}

std::vector<CDockablePane*> CDockingManager::FrontTabs() const
{
    std::vector<CDockablePane*> fronts;
    QMainWindow* main = frame_ ? frame_->mainWindow() : nullptr;
    if (!main)
        return fronts;
    for (const QTabBar* bar : main->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (bar->count() < 2 || bar->currentIndex() < 0)
            continue;
        auto* dock = reinterpret_cast<QDockWidget*>(bar->tabData(bar->currentIndex()).value<quintptr>());
        const std::vector<CDockablePane*> all = panes();
        if (CDockablePane* pane = dock ? paneOf(dock) : nullptr;
            pane && std::find(all.begin(), all.end(), pane) != all.end())
            fronts.push_back(pane);
    }
    return fronts;
}

void CDockingManager::RaiseTabs(const std::vector<CDockablePane*>& fronts) const
{
    const std::vector<CDockablePane*> all = panes();
    for (CDockablePane* pane : fronts)
        if (std::find(all.begin(), all.end(), pane) != all.end() && !pane->dockWidget()->isHidden() &&
            pane->GetParentTabbedPane())
            pane->dockWidget()->raise();
}

bool CDockingManager::SetAutoHideMode(CDockablePane* pane, bool autoHide, unsigned side)
{
    if (!frame_ || !pane)
        return false;
    QMainWindow* main = frame_->mainWindow();
    QDockWidget* dock = pane->dockWidget();
    if (autoHide) {
        if (pane->IsAutoHideMode())
            return true;
        if (!side)
            side = alignOf(main->dockWidgetArea(dock));
        QToolBar* strip = autoHideStrip(side);
        if (!strip || !(pane->paneStyle_ & AFX_CBRS_AUTOHIDE))
            return false;
        pane->leaveMiniFrame();
        pane->lastWidth_ = side & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT) ? dock->width() : dock->height();
        main->removeDockWidget(dock);
        // The pane lives over the client area, hidden until it slides out.
        dock->setParent(main->centralWidget(), Qt::Widget);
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
        dock->setTitleBarWidget(title);
        if (caption)
            caption->deleteLater();
        QObject::connect(pin, &QToolButton::clicked, pin, [this, pane] { SetAutoHideMode(pane, false); });
        dock->hide();
        QAction* button = strip->addAction(dock->windowTitle());
        button->setObjectName(dock->objectName());
        button->setData(pane->GetDlgCtrlID());
        QObject::connect(button, &QAction::triggered, strip, [this, pane] { slideOut(pane); });
        if (auto* tool = qobject_cast<QToolButton*>(strip->widgetForAction(button))) {
            tool->installEventFilter(strip);
            tool->setProperty("celvanePane", pane->GetDlgCtrlID());
            QObject::connect(tool, &QToolButton::pressed, strip, [this, pane] { slideOut(pane); });
        }
        strip->show();
        pane->autoHideSide_ = side;
        return true;
    }
    if (!pane->IsAutoHideMode())
        return true;
    const unsigned oldSide = pane->autoHideSide_;
    if (slid_ == pane)
        slid_ = nullptr;
    if (QToolBar* strip = autoHideStrip(oldSide)) {
        for (QAction* action : strip->actions())
            if (action->objectName() == dock->objectName()) {
                strip->removeAction(action);
                action->deleteLater();
            }
        strip->setVisible(!strip->actions().isEmpty());
    }
    restoreCaption(dock);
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
    dock->show();
    if (pane->lastWidth_ > 0)
        main->resizeDocks({dock}, {pane->lastWidth_},
                          oldSide & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT) ? Qt::Horizontal : Qt::Vertical);
    return true;
}

void CDockingManager::slideOut(CDockablePane* pane)
{
    if (!frame_ || !pane || !pane->IsAutoHideMode())
        return;
    if (slid_ && slid_ != pane)
        slideIn(slid_);
    QWidget* client = frame_->mainWindow()->centralWidget();
    QDockWidget* dock = pane->dockWidget();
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
    dock->raise();
    slid_ = pane;
    if (dock->widget())
        dock->widget()->setFocus(Qt::OtherFocusReason);
    // Back when the focus leaves the pane for another widget of the program.
    QObject::disconnect(focusWatch_);
    focusWatch_ = QObject::connect(qApp, &QApplication::focusChanged, dock, [this, dock](QWidget*, QWidget* now) {
        if (slid_ && slid_->dockWidget() == dock && now && !dock->isAncestorOf(now) && now != dock)
            slideIn(slid_);
    });
}

void CDockingManager::slideIn(CDockablePane* pane)
{
    if (!pane || !pane->IsAutoHideMode())
        return;
    pane->dockWidget()->hide();
    if (slid_ == pane)
        slid_ = nullptr;
    QObject::disconnect(focusWatch_);
}

namespace {

// The application's workspace hooks around one load or save of the layout:
// the first on entry, the second on every way out.
class WorkspaceHooks {
public:
    WorkspaceHooks(void (CWinAppEx::*before)(), void (CWinAppEx::*after)())
        : app_(DynamicDowncast<CWinAppEx>(AfxGetApp())), after_(after)
    {
        if (app_)
            (app_->*before)();
    }
    ~WorkspaceHooks()
    {
        if (app_)
            (app_->*after_)();
    }
    WorkspaceHooks(const WorkspaceHooks&) = delete;
    WorkspaceHooks& operator=(const WorkspaceHooks&) = delete;

private:
    CWinAppEx* app_;
    void (CWinAppEx::*after_)();
};

} // namespace

bool CDockingManager::SaveState(const QString& key)
{
    if (!frame_)
        return false;
    const WorkspaceHooks hooks(&CWinAppEx::PreSaveState, &CWinAppEx::SaveCustomState);
    DockLayoutRecord record;
    // Auto-hidden panes are outside the main window: their sides are kept
    // in the pane entries. A pane shows unless it was hidden itself: the
    // frame is hidden already when the layout is saved at the close.
    record.windowState = frame_->mainWindow()->saveState(DockLayoutRecord::currentVersion);
    for (CDockablePane* pane : panes())
        record.panes[pane->GetDlgCtrlID()] =
            DockLayoutRecord::PaneState{pane->autoHideSide_, pane->IsAutoHideMode() || !pane->dockWidget()->isHidden(),
                                        chosenOf(pane->dockWidget()), chosenOf(pane->dockWidget()) > 0};
    // Floating frames of several panes are outside the main window too.
    record.frames = floatingFrames();
    CSettingsStoreSP maker;
    if (!record.write(maker.Create(false, false), key))
        return false;
    // The bars' buttons, and the user toolbars a restore has to make first.
    if (auto* mdi = DynamicDowncast<CMDIFrameWndEx>(frame_))
        mdi->m_Impl.SaveUserToolbars(key);
    for (CMFCToolBar* bar : CMFCToolBar::GetAllToolbars())
        if (bar->frame() == frame_)
            bar->SaveState(key);
    CKeyboardManager::SaveState(key);
    return true;
}

bool CDockingManager::LoadState(const QString& key)
{
    if (!frame_)
        return false;
    const WorkspaceHooks hooks(&CWinAppEx::PreLoadState, &CWinAppEx::LoadCustomState);
    // The user's keys belong to the workspace whether or not it has a
    // docking layout yet.
    CKeyboardManager::LoadState(key);
    CSettingsStoreSP maker;
    CSettingsStore& store = maker.Create(false, false);
    bool damaged = false;
    std::optional<DockLayoutRecord> record = DockLayoutRecord::read(store, key, &damaged);
    const auto tellDamaged = [&] {
        DockLayoutRecord::setAside(store, key);
        AfxMessageBox(
            QStringLiteral("保存されたウィンドウ配置を読み込めなかったため、別名で残して既定の配置を使います。"),
            MB_ICONWARNING | MB_OK);
    };
    if (!record) {
        if (damaged)
            tellDamaged();
        return false;
    }
    // Auto-hidden panes dock again for the restore; a restore that fails
    // puts the present layout back as it was.
    // User toolbars exist before the window state places them; each bar
    // takes its buttons (a bar that keeps no state ignores them).
    if (auto* mdi = DynamicDowncast<CMDIFrameWndEx>(frame_))
        mdi->m_Impl.LoadUserToolbars(key);
    bool barDamaged = false;
    for (CMFCToolBar* bar : CMFCToolBar::GetAllToolbars())
        if (bar->frame() == frame_) {
            bar->LoadState(key);
            barDamaged = barDamaged || bar->stateDamaged();
        }
    if (barDamaged)
        AfxMessageBox(
            QStringLiteral("保存されたツールバーのボタンを読み込めなかったため、別名で残して既定のボタンを使います。"),
            MB_ICONWARNING | MB_OK);
    std::vector<CDockablePane*> all = panes();
    std::vector<std::pair<CDockablePane*, unsigned>> hidden;
    for (CDockablePane* pane : all)
        if (pane->IsAutoHideMode())
            hidden.emplace_back(pane, pane->autoHideSide_);
    // Panes in floating frames go back to the main window first, so the
    // restore finds every pane there.
    const std::vector<DockLayoutRecord::FloatingFrame> presentFrames = floatingFrames();
    for (CMultiPaneFrameWnd* held : CMultiPaneFrameWnd::framesOf(frame_))
        held->DockPanesBack();
    const QByteArray present = frame_->mainWindow()->saveState(DockLayoutRecord::currentVersion);
    std::vector<int> widths;
    for (const auto& entry : hidden) {
        widths.push_back(entry.first->lastWidth_);
        SetAutoHideMode(entry.first, false);
    }
    // The heights the user chose come back with the layout; the columns'
    // layout gives the panes their heights from them, at the window's size
    // whenever it reaches it. A record of heights that were no choice
    // (given unset) leaves the column to its layout.
    for (CDockablePane* pane : all) {
        const auto found = record->panes.find(pane->GetDlgCtrlID());
        QDockWidget* dock = pane->dockWidget();
        dock->setProperty(chosenName, QVariant());
        dock->setProperty(laidName, QVariant());
        if (found != record->panes.end() && found->second.given && found->second.height > 0)
            dock->setProperty(chosenName, found->second.height);
    }
    if (!frame_->mainWindow()->restoreState(record->windowState, DockLayoutRecord::currentVersion)) {
        frame_->mainWindow()->restoreState(present, DockLayoutRecord::currentVersion);
        for (std::size_t i = 0; i < hidden.size(); ++i) {
            SetAutoHideMode(hidden[i].first, true, hidden[i].second);
            hidden[i].first->lastWidth_ = widths[i];
        }
        placeFloatingFrames(presentFrames, all);
        tellDamaged();
        return false;
    }
    for (CDockablePane* pane : all) {
        const auto found = record->panes.find(pane->GetDlgCtrlID());
        if (found == record->panes.end())
            continue; // a pane the layout does not know keeps its place
        if (found->second.autoHideSide)
            SetAutoHideMode(pane, true, found->second.autoHideSide);
    }
    placeFloatingFrames(record->frames, all);
    return true;
}

std::vector<DockLayoutRecord::FloatingFrame> CDockingManager::floatingFrames() const
{
    std::vector<DockLayoutRecord::FloatingFrame> frames;
    for (CMultiPaneFrameWnd* held : CMultiPaneFrameWnd::framesOf(frame_)) {
        if (held->GetPaneCount() == 0)
            continue;
        const QRect place = held->normalPlace();
        DockLayoutRecord::FloatingFrame entry{place.x(),      place.y(),           place.width(),
                                              place.height(), held->IsMaximized(), {}};
        for (int i = 0; i < held->GetPaneCount(); ++i)
            entry.panes.push_back(held->GetPane(i)->GetDlgCtrlID());
        frames.push_back(std::move(entry));
    }
    return frames;
}

void CDockingManager::placeFloatingFrames(const std::vector<DockLayoutRecord::FloatingFrame>& frames,
                                          const std::vector<CDockablePane*>& all)
{
    for (const DockLayoutRecord::FloatingFrame& entry : frames) {
        CMultiPaneFrameWnd* held = nullptr;
        for (unsigned id : entry.panes) {
            const auto pane =
                std::find_if(all.begin(), all.end(), [id](CDockablePane* p) { return UINT(p->GetDlgCtrlID()) == id; });
            if (pane == all.end() || (*pane)->IsAutoHideMode() || (*pane)->GetParentMiniFrame())
                continue; // a pane the frame no longer has, or placed already
            if (!held) {
                if (!(*pane)->FloatPane(CRect(entry.x, entry.y, entry.x + entry.width, entry.y + entry.height)))
                    continue;
                held = (*pane)->GetParentMiniFrame();
                if (!held)
                    break;
            } else {
                held->AddPane(*pane);
            }
        }
        if (held && entry.maximized)
            held->Maximize();
    }
}
