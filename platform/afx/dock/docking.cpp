// The pane: its creation, content, minimum, docking beside and as a tab,
// showing and hiding, and its caption's hit test.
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

#include <QAbstractEventDispatcher>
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

IMPLEMENT_DYNAMIC(CDockablePane, CWnd)
IMPLEMENT_DYNCREATE(CTabbedPane, CObject)
const CRuntimeClass* CDockablePane::m_pTabbedControlBarRTC = RUNTIME_CLASS(CTabbedPane);
const CRuntimeClass* CDockablePane::m_pMiniFrameRTC = RUNTIME_CLASS(CMultiPaneFrameWnd);

namespace DockPrivate {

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

namespace {
// Counts the times the event loop waited for events: a settle is what runs
// between two waits (the posted layouts a step starts, and theirs).
int settleRound()
{
    static int round = 0;
    static const bool watched = [] {
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
            QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [] { ++round; });
        return true;
    }();
    Q_UNUSED(watched);
    return round;
}
constexpr const char* settleRoundName = "celvaneSettleRound";
constexpr const char* settleKeysName = "celvaneSettleKeys";
} // namespace

void noteLaidKey(QDockWidget* dock, const QString& key)
{
    const int round = settleRound();
    QStringList keys;
    if (dock->property(settleRoundName).toInt() == round)
        keys = dock->property(settleKeysName).toStringList();
    if (!keys.contains(key))
        keys << key;
    dock->setProperty(settleRoundName, round);
    dock->setProperty(settleKeysName, keys);
}

bool laidBeforeInThisSettle(const QDockWidget* dock, const QString& key)
{
    return dock->property(settleRoundName).toInt() == settleRound() &&
           dock->property(settleKeysName).toStringList().contains(key);
}

} // namespace DockPrivate

// --- pane ------------------------------------------------------------------

CDockablePane::CDockablePane() = default;

CDockablePane::~CDockablePane()
{
    if (CMultiPaneFrameWnd* held = GetParentMiniFrame())
        held->RemovePane(this);
    // The manager's focus watch of a slid-out pane is bound to its dock,
    // which the window's destructor deletes after this one has run: the
    // focus leaving the pane's content as it goes would reach a pane that
    // is no more.
    if (QDockWidget* dock = dockWidget())
        QObject::disconnect(qApp, &QApplication::focusChanged, dock, nullptr);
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
    watchCaptionDrag(dock, *this);
    watchFloatingFrame(dock, *this);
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
        // stands inside its screen's work area, and the column or line it
        // left is laid out anew.
        if (floating) {
            ScreenFit::keepOnScreen(pane->dockWidget());
            if (pane->frame())
                shareSidesLater(pane->frame()->mainWindow());
        }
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
    if (const QDockWidget* measured = dockWidget(); measured && measured->property(measuredName).toBool())
        return;
    applyMinSize();
    // A changed floor, full height, picture or whole heights lays the
    // column out again, once the change is laid out in the pane; in a line
    // at the top or bottom, the line: a floor that fell gives the line back
    // the height chosen for it, which a higher floor had raised it above.
    QMainWindow* main = frame_ ? frame_->mainWindow() : nullptr;
    QDockWidget* dock = dockWidget();
    if (!main || !dock || !main->isVisible() || !dock->isVisible() || dock->isFloating())
        return;
    if (main->dockWidgetArea(dock) == Qt::NoDockWidgetArea)
        return;
    const QVariant laid = dock->property(laidNeedName);
    const QString key = needKey(*this);
    if (laid.isValid() && laid.toString() == key)
        return;
    // A guard: answers that move with the height given (they should not)
    // would have the column lay itself out again without end.
    if (laidBeforeInThisSettle(dock, key))
        return;
    shareSidesLater(main);
}

void CDockablePane::shareSideLater()
{
    // One layout of the sides for every pane that asks before it runs.
    QMainWindow* main = frame_ ? frame_->mainWindow() : nullptr;
    const Qt::DockWidgetArea area = main ? main->dockWidgetArea(dockWidget()) : Qt::NoDockWidgetArea;
    if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea)
        shareSidesLater(main);
}

namespace {

void clearPlaceHoldersOfPanesAway(QMainWindow* main)
{
    std::vector<QString> away;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* dock = qobject_cast<QDockWidget*>(widget); dock && paneOf(dock) && !dock->objectName().isEmpty() &&
                                                             dock->parentWidget() != main &&
                                                             main->dockWidgetArea(dock) == Qt::NoDockWidgetArea)
            away.push_back(dock->objectName());
    if (away.empty())
        return;
    Qt::DockWidgetArea spare = Qt::TopDockWidgetArea;
    for (const Qt::DockWidgetArea area :
         {Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea, Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea}) {
        const auto docks = main->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly);
        if (std::none_of(docks.begin(), docks.end(), [&](QDockWidget* dock) {
                return !dock->isFloating() && main->dockWidgetArea(dock) == area;
            })) {
            spare = area;
            break;
        }
    }
    for (const QString& name : away) {
        QDockWidget stand;
        stand.setObjectName(name);
        stand.hide();
        main->addDockWidget(spare, &stand);
        main->removeDockWidget(&stand);
    }
}

// The docked pane that dock stands beside inside one column of its side (a
// pane of the side spans both), or null. Qt shows a hidden dock at its
// place holder, which may split the pane now at that place across, though
// the column the dock stood in is gone: the side's columns are then no
// longer columns of whole panes.
QDockWidget* nestedBeside(QMainWindow* main, QDockWidget* dock)
{
    const Qt::DockWidgetArea area = main->dockWidgetArea(dock);
    std::vector<QDockWidget*> docked;
    for (QDockWidget* other : main->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (other != dock && other->isVisible() && !other->isFloating() && main->dockWidgetArea(other) == area &&
            main->rect().intersects(other->geometry()))
            docked.push_back(other);
    const QRect mine = dock->geometry();
    QDockWidget* beside = nullptr;
    int nearest = 0;
    for (QDockWidget* other : docked) {
        const QRect theirs = other->geometry();
        if (theirs.top() > mine.bottom() || mine.top() > theirs.bottom() || theirs.intersects(mine))
            continue;
        const int left = std::min(mine.left(), theirs.left());
        const int right = std::max(mine.right(), theirs.right());
        if (std::none_of(docked.begin(), docked.end(), [&](QDockWidget* spanning) {
                return spanning != other && spanning->x() <= left && spanning->geometry().right() >= right;
            }))
            continue;
        const int apart = std::abs(theirs.center().x() - mine.center().x());
        if (!beside || apart < nearest) {
            beside = other;
            nearest = apart;
        }
    }
    return beside;
}

} // namespace

bool CDockablePane::DockToWindow(CDockablePane* target, unsigned align)
{
    if (!target || !(align_ & align & CBRS_ALIGN_ANY) || !target->CanAcceptPane(this))
        return false;
    CMultiPaneFrameWnd* held = target->GetParentMiniFrame();
    if (held && !held->CanBeDockedToPane(this))
        return false;
    // Into another floating frame it goes straight (AddPane).
    if (!held)
        leaveMiniFrame();
    else if (GetParentMiniFrame() != held && !held->AddPane(this))
        return false;
    QMainWindow* main = held ? held->inner() : mainOf(this);
    if (!main)
        return false;
    const Qt::Orientation orientation = align & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT) ? Qt::Horizontal : Qt::Vertical;
    if (dockWidget()->isFloating())
        dockWidget()->setFloating(false);
    if (main->dockWidgetArea(dockWidget()) == Qt::NoDockWidgetArea)
        main->addDockWidget(main->dockWidgetArea(target->dockWidget()), dockWidget());
    // Qt tabs a dock split beside a tab of a group: the group is taken down
    // to one tab, the pane split beside that, and the other tabs go back in
    // their order, each shown or hidden as it was, the front one in front.
    // The pane itself leaves the group first, when it is one of its tabs.
    std::vector<CDockablePane*> group;
    for (CDockablePane* tab : CTabbedPane::tabsOf(target))
        if (tab && tab != this)
            group.push_back(tab);
    QDockWidget* front = nullptr;
    if (QTabBar* bar = tabBarOf(main, target->dockWidget()); bar && bar->currentIndex() >= 0)
        front = reinterpret_cast<QDockWidget*>(bar->tabData(bar->currentIndex()).value<quintptr>());
    // Removed, a dock leaves a place holder in its group, which keeps the
    // group tabbed; docked again at the side, it takes that away.
    const auto takeOut = [main](QDockWidget* dock) {
        const Qt::DockWidgetArea area = main->dockWidgetArea(dock);
        main->removeDockWidget(dock);
        main->addDockWidget(area, dock);
    };
    if (main->tabifiedDockWidgets(target->dockWidget()).contains(dockWidget())) {
        takeOut(dockWidget());
        dockWidget()->show();
    }
    // A pane that went on to float in a frame of its own (or anywhere out
    // of this window) left a place holder in the group it was a tab of,
    // which keeps the group tabbed as well, though one tab shows: the pane
    // would join it as a tab. A stand-in of the same name docked and taken
    // out again clears it; the stand-in's own place holder is left where
    // it groups nothing (an area holding no docks, where there is one).
    if (!held)
        clearPlaceHoldersOfPanesAway(main);
    std::vector<std::pair<QDockWidget*, bool>> others;
    for (std::size_t i = 1; i < group.size(); ++i) {
        QDockWidget* other = group[i]->dockWidget();
        others.emplace_back(other, !other->isHidden());
        takeOut(other);
    }
    QDockWidget* anchor = group.empty() ? target->dockWidget() : group.front()->dockWidget();
    // Qt puts the new dock after the target; before it, the two swap places.
    if (align & (CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP)) {
        main->splitDockWidget(anchor, dockWidget(), orientation);
        main->splitDockWidget(dockWidget(), anchor, orientation);
    } else {
        main->splitDockWidget(anchor, dockWidget(), orientation);
    }
    for (const auto& [other, shown] : others) {
        main->tabifyDockWidget(anchor, other);
        other->setVisible(shown);
    }
    if (!others.empty() && front && front != dockWidget())
        front->raise();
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
    // Into another floating frame it goes straight (AddPane).
    if (!held)
        leaveMiniFrame();
    else if (GetParentMiniFrame() != held && !held->AddPane(this))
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
    // Docked ones are main's own children.
    if (show && main && !dock->isVisible() && !dock->isFloating() && sideArea)
        for (QDockWidget* other : main->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (other != dock && other->isVisible() && !other->isFloating() && main->dockWidgetArea(other) == area)
                sideWidth = std::max(sideWidth, other->width());
    dock->setVisible(show);
    // A floating frame shows with its panes, over the frame, and goes with
    // the last of them.
    if (CMultiPaneFrameWnd* held = GetParentMiniFrame())
        held->ShowWithPanes(show);
    // Shown beside a pane inside a column, it joins that column above or
    // below the pane, on the side it stood at: the side's panes stay in
    // columns, which the layout and the drop places reckon by. A tab shown
    // back in its group stays there. A hidden window is not laid out yet.
    if (show && main && main->isVisible() && sideArea && !dock->isFloating() &&
        main->tabifiedDockWidgets(dock).isEmpty()) {
        if (QLayout* layout = main->layout())
            layout->activate();
        if (QDockWidget* beside = nestedBeside(main, dock))
            if (CDockablePane* pane = paneOf(beside))
                DockToWindow(pane, dock->x() < beside->x() ? CBRS_ALIGN_TOP : CBRS_ALIGN_BOTTOM);
    }
    if (sideWidth > 0)
        main->resizeDocks({dock}, {sideWidth}, Qt::Horizontal);
    // A pane that comes or goes at a side lays its column out again, once
    // the dock area has placed it; a height the user chose for it stays.
    // One of a line at the top or bottom changes the room of both sides'
    // columns.
    if (sideArea && !dock->isFloating())
        shareSideLater();
    else if (main && !dock->isFloating() && area != Qt::NoDockWidgetArea)
        shareSidesLater(main);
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
