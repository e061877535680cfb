/*
 * Runs the multi-window part of a frame: a client area holds the child frames either as tabs in
 * split groups or as sub windows of a QMdiArea, and one flag picks between them. Children are kept
 * as window handles, in a group model while tabbed and in a creation-order list otherwise, and the
 * tab strips are rebuilt from that model. Activation, whether from a click, a message, a command
 * or a closing child, ends in one routine that tells both children and their views, moves the
 * keyboard and then refreshes the main frame's menu and title. A second flag mutes the callbacks
 * of strips and area while the code itself rearranges them. A child joins the area after its frame
 * is loaded and leaves it during its own destruction.
 */
#include "afx/frame/mdi.h"

#include "afx/app/winapp.h"
#include "afx/bar/toolbar.h"
#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/command_route.h"
#include "afx/doc/doc_template.h"
#include "afx/doc/view.h"
#include "afx/frame/windows_dialog.h"
#include "afx/wnd/input_keys.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

IMPLEMENT_DYNAMIC(CMDIClientAreaWnd, CWnd)
IMPLEMENT_DYNAMIC(CMDIFrameWndEx, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWndEx, CFrameWnd)

namespace {

// The lists hold handles, not pointers, so a stored handle is turned back here at each use. The
// result is null when the window behind it is not a child frame, and callers skip such entries.
CMDIChildWndEx* childOf(HWND hwnd) { return DynamicDowncast<CMDIChildWndEx>(CWnd::FromHandle(hwnd)); }

// The active child's view takes the keyboard, as an activated frame hands
// its focus to its active view: the child's keys work at once.
void focusActiveView(CMDIChildWndEx* child)
{
    // Without a child, a view or a view's widget the focus stays where it is.
    if (CView* view = child ? child->GetActiveView() : nullptr)
        if (QWidget* w = view->widget())
            w->setFocus(Qt::OtherFocusReason);
}

// The distance between two windows of a cascade: one title bar.
int cascadeStep(const QWidget* sub)
{
    QStyle* style = sub->style();
    return style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub) +
           style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
}

} // namespace

// Place and size of window index among count, wrapping to the first corner when the steps run out.
// An area of 1000 x 800 with 3 windows and step 30 gives 750 x 600; there is room for 250 / 30 = 8
// steps across and 200 / 30 = 6 down, so 7 places, and index 7 lands on place 0 again.
QRect MDICascadeRect(const QRect& area, int index, int count, int step)
{
    // The step divides below, so it must not be zero or negative.
    step = std::max(step, 1);
    const int last = std::max(count, 1) - 1;
    // Three quarters of the area, less when many windows need room for their steps, but not under
    // half. With 20 windows, step 30 and width 1000: min(750, 1000 - 570) is 430, so the half,
    // 500, wins.
    const int width = std::max(std::min(area.width() * 3 / 4, area.width() - step * last), area.width() / 2);
    const int height = std::max(std::min(area.height() * 3 / 4, area.height() - step * last), area.height() / 2);
    // The tighter of the two directions decides, so that the last place still fits in both. The +
    // 1 counts the corner itself, and at least one place keeps the modulo below valid.
    const int places = std::max(1, std::min((area.width() - width) / step, (area.height() - height) / step) + 1);
    const int at = std::max(index, 0) % places;
    return QRect(area.x() + at * step, area.y() + at * step, width, height);
}

// --- client area ---------------------------------------------------------

CMDIClientAreaWnd::CMDIClientAreaWnd() = default;
CMDIClientAreaWnd::~CMDIClientAreaWnd() = default;

// Both pages, the splitter for tabs and the QMdiArea, exist from the start, and the stack shows
// one of them. The area begins untabbed; a later mode change moves the children from one page to
// the other.
bool CMDIClientAreaWnd::Create(CWnd* frame)
{
    pages_ = new QStackedWidget(frame ? frame->widget() : nullptr);
    splitter_ = new QSplitter(Qt::Horizontal, pages_);
    splitter_->setChildrenCollapsible(false);
    mdiArea_ = new QMdiArea(pages_);
    pages_->addWidget(splitter_);
    pages_->addWidget(mdiArea_);
    pages_->setCurrentWidget(mdiArea_);
    // Clicks on sub windows come in here. The signal is ignored while the code moves windows
    // itself, and a null sub window is ignored too, so active_ keeps its child when the area
    // reports no active window. With pages_ as context the connection ends with that widget.
    QObject::connect(mdiArea_, &QMdiArea::subWindowActivated, pages_, [this](QMdiSubWindow* sub) {
        if (tabbed_ || rebuilding_ || !sub || !sub->widget())
            return;
        if (CWnd* wnd = CWnd::FromWidget(sub->widget()))
            setActive(wnd->GetSafeHwnd());
    });
    return CreateEx(pages_, frame, 0);
}

// Tab order, group by group, while tabbed; otherwise the order in which the windows were added.
std::vector<CMDIChildWndEx*> CMDIClientAreaWnd::children() const
{
    std::vector<CMDIChildWndEx*> all;
    for (HWND hwnd : tabbed_ ? model_.allChildren() : windowOrder_)
        if (CMDIChildWndEx* child = childOf(hwnd))
            all.push_back(child);
    return all;
}

std::vector<CMDIChildWndEx*> CMDIClientAreaWnd::childrenLastShownFirst() const
{
    std::vector<CMDIChildWndEx*> all;
    if (tabbed_) {
        for (HWND hwnd : model_.lastShownFirst())
            if (CMDIChildWndEx* child = childOf(hwnd))
                all.push_back(child);
        return all;
    }
    // The stacking order lists the topmost window last, so it is walked from the back to give the
    // most recently raised one first.
    const QList<QMdiSubWindow*> stack = mdiArea_->subWindowList(QMdiArea::StackingOrder);
    for (auto at = stack.rbegin(); at != stack.rend(); ++at)
        if (QWidget* widget = (*at)->widget())
            if (auto* child = DynamicDowncast<CMDIChildWndEx>(CWnd::FromWidget(widget)))
                all.push_back(child);
    return all;
}

CMDIChildWndEx* CMDIClientAreaWnd::activeChild() const { return childOf(active_); }

// Null for a child that has no sub window, which is the case while it is shown as a tab.
QMdiSubWindow* CMDIClientAreaWnd::subWindowOf(CMDIChildWndEx* child) const
{
    for (QMdiSubWindow* sub : mdiArea_->subWindowList())
        if (sub->widget() == child->widget())
            return sub;
    return nullptr;
}

// The common end of every activation. A null handle means that no child is left to activate.
void CMDIClientAreaWnd::setActive(HWND child)
{
    // Strips, area and callers may report the same child more than once; repeats stop here, so a
    // view hears of one activation once.
    if (active_ == child)
        return;
    CMDIChildWndEx* previous = childOf(active_);
    // Stored before anyone is told: handlers that ask for the active child get the new one, and a
    // nested call for the same child returns at once.
    active_ = child;
    // As MDI activation does, the child that lost it tells its active view
    // first, then the new one tells its own.
    CMDIChildWndEx* now = childOf(child);
    if (previous)
        previous->OnMDIActivate(false, now, previous);
    if (CView* view = previous ? previous->GetActiveView() : nullptr)
        view->OnActivateView(false, view, view);
    if (now) {
        now->OnMDIActivate(true, now, previous);
        if (CView* view = now->GetActiveView())
            view->OnActivateView(true, view, view);
        focusActiveView(now);
    } else if (CWnd* frame = GetParent(); frame && frame->widget()) {
        // The last child took the keyboard with it: the frame takes it, so
        // its menus' keys work without a click.
        QWidget* top = frame->widget()->window();
        top->activateWindow();
        top->setFocus(Qt::OtherFocusReason);
    }
    // Menu and title come last, as both are worked out from the active child and its document.
    if (auto* frame = DynamicDowncast<CMDIFrameWndEx>(GetParent()))
        frame->OnUpdateFrameMenu();
    if (auto* frame = DynamicDowncast<CFrameWnd>(GetParent()))
        frame->OnUpdateFrameTitle(true);
}

// Takes a loaded frame, since both its handle and its widget are needed. The tabbed branch marks
// the child active in the model but leaves active_ alone; the notifications come with the later
// activateChild.
void CMDIClientAreaWnd::addChild(CMDIChildWndEx* child)
{
    const HWND hwnd = child->GetSafeHwnd();
    if (tabbed_) {
        model_.add(hwnd);
        model_.activate(hwnd);
        rebuildGroups();
    } else {
        windowOrder_.push_back(hwnd);
        // The new window is not in the area yet, hence the + 1. With two windows present, count is
        // 3 and the new one gets index 2.
        const int count = int(mdiArea_->subWindowList().size()) + 1;
        addSubWindow(child, count - 1, count);
    }
}

// Wraps the child's widget in a sub window without showing it; activateChild or the mode switch
// does that.
QMdiSubWindow* CMDIClientAreaWnd::addSubWindow(CMDIChildWndEx* child, int index, int count)
{
    // The frame's icon, as a window of the system shows its class's icon
    // (none: the application's), read before the window moves into the
    // area.
    const QIcon icon = child->widget()->windowIcon();
    QMdiSubWindow* sub = mdiArea_->addSubWindow(child->widget());
    sub->setWindowIcon(icon);
    sub->setWindowTitle(child->GetFrameText());
    // A child frame has no size of its own: it takes the cascade's.
    sub->setGeometry(MDICascadeRect(mdiArea_->viewport()->rect(), index, count, cascadeStep(sub)));
    return sub;
}

// Takes a child out of the layout while its widget still exists, then passes the activation on if
// it was the active one.
void CMDIClientAreaWnd::removeChild(CMDIChildWndEx* child)
{
    const HWND hwnd = child->GetSafeHwnd();
    if (tabbed_) {
        // A child that the model does not know changes nothing, so a second removal is harmless.
        if (!model_.remove(hwnd))
            return;
        rebuildGroups();
        // The closing child hands over as an activation does, so the frame
        // hears of it also when no child is left.
        if (active_ == hwnd)
            setActive(model_.activeChild());
        return;
    }
    windowOrder_.erase(std::remove(windowOrder_.begin(), windowOrder_.end(), hwnd), windowOrder_.end());
    if (QMdiSubWindow* sub = subWindowOf(child)) {
        // Taking the sub window out can make the area activate another one. The signal is muted so
        // that the successor is chosen once, below, after the lists are in order.
        rebuilding_ = true;
        // The child's widget leaves before the sub window ends, or it would be deleted along with
        // it as its Qt child. It is parked under pages_ in the meantime.
        sub->setWidget(nullptr);
        child->widget()->setParent(pages_);
        mdiArea_->removeSubWindow(sub);
        // Deleted later, because an event of this very sub window may still be running.
        sub->deleteLater();
        rebuilding_ = false;
    }
    if (active_ == hwnd) {
        QMdiSubWindow* next = mdiArea_->activeSubWindow();
        CWnd* wnd = next && next->widget() ? CWnd::FromWidget(next->widget()) : nullptr;
        // The area's own choice comes first, then the window added last. The closing child left
        // windowOrder_ above, so back() cannot be that child; with no window left, the null handle
        // sends the keyboard to the main frame.
        setActive(wnd ? wnd->GetSafeHwnd() : windowOrder_.empty() ? nullHwnd : windowOrder_.back());
    }
}

// Brings a child to the front and gives it the keyboard. showCommand matters for sub windows; a
// tab ignores it.
void CMDIClientAreaWnd::activateChild(CMDIChildWndEx* child, int showCommand)
{
    const HWND hwnd = child->GetSafeHwnd();
    if (tabbed_) {
        if (!model_.activate(hwnd))
            return;
        // The pair is group number and tab index. The group number also indexes groupCtrls_,
        // because rebuildGroups keeps the strips in the order of the model's groups.
        const auto [g, i] = model_.find(hwnd);
        groupCtrls_[std::size_t(g)]->SetActiveTab(i);
        child->widget()->show();
    } else if (QMdiSubWindow* sub = subWindowOf(child)) {
        // Any other value, such as the default -1, shows the window in the state it already has.
        if (showCommand == SW_SHOWMAXIMIZED)
            sub->showMaximized();
        else if (showCommand == SW_SHOWNORMAL || showCommand == SW_RESTORE)
            sub->showNormal();
        else
            sub->show();
        child->widget()->show();
        // setActiveSubWindow raises the same signal as a click. It is muted so that the activation
        // goes through the single setActive call below.
        rebuilding_ = true;
        mdiArea_->setActiveSubWindow(sub);
        rebuilding_ = false;
    }
    setActive(hwnd);
    // Needed besides the focus call in setActive, which returns early when the child is active
    // already; activating it again still brings the keyboard back to its view.
    focusActiveView(child);
}

void CMDIClientAreaWnd::updateLabel(CMDIChildWndEx* child)
{
    if (tabbed_) {
        const auto [g, i] = model_.find(child->GetSafeHwnd());
        // The title can change before the child has joined a group, which gives a negative group
        // number, or while the strips are behind the model. In both cases the label waits for the
        // next rebuild, which sets the text anew.
        if (g >= 0 && std::size_t(g) < groupCtrls_.size())
            groupCtrls_[std::size_t(g)]->SetTabLabel(i, child->GetFrameText());
    } else if (QMdiSubWindow* sub = subWindowOf(child)) {
        sub->setWindowTitle(child->GetFrameText());
    }
}

// True when each strip holds exactly its group's children in the same order. The active tab is not
// compared; the short path of rebuildGroups sets it anyway.
bool CMDIClientAreaWnd::stripsShowGroups() const
{
    const auto& groups = model_.groups();
    if (groupCtrls_.size() != groups.size())
        return false;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // Handles that no longer name a child are left out, just as rebuildGroups adds no tab for
        // them; otherwise the counts would differ.
        std::vector<HWND> shown;
        for (HWND hwnd : groups[g].tabs)
            if (childOf(hwnd))
                shown.push_back(hwnd);
        const CMFCTabCtrl* ctrl = groupCtrls_[g];
        if (ctrl->GetTabsNum() != int(shown.size()))
            return false;
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (const CWnd* tab = ctrl->GetTabWnd(int(i)); !tab || tab->GetSafeHwnd() != shown[i])
                return false;
    }
    return true;
}

// Makes the strips follow the model. Call it after every change of model_ or info_. When the tabs
// already match, it refreshes settings, labels and active tabs in place; otherwise it empties all
// strips and fills them again.
void CMDIClientAreaWnd::rebuildGroups()
{
    const auto& groups = model_.groups();
    if (stripsShowGroups()) {
        // The strips show the groups already: taking their tabs out would
        // hide the active child, and its keyboard with it.
        rebuilding_ = true;
        // Vertical groups stand side by side, divided by an upright line; QSplitter calls that
        // arrangement Qt::Horizontal.
        splitter_->setOrientation(model_.vertical() ? Qt::Horizontal : Qt::Vertical);
        for (std::size_t g = 0; g < groups.size(); ++g) {
            CMFCTabCtrl* ctrl = groupCtrls_[g];
            ctrl->EnableActiveTabCloseButton(info_.m_bActiveTabCloseButton);
            ctrl->EnableTabDocumentsMenu(info_.m_bDocumentMenu);
            ctrl->EnableTabSwap(info_.m_bEnableTabSwap);
            for (int i = 0; i < ctrl->GetTabsNum(); ++i)
                if (auto* child = DynamicDowncast<CMDIChildWndEx>(ctrl->GetTabWnd(i)))
                    ctrl->SetTabLabel(i, child->GetFrameText());
            ctrl->SetActiveTab(groups[g].active);
        }
        rebuilding_ = false;
        return;
    }
    // The children leave their strips and come back, which hides the one
    // with the keyboard: the widget that had it gets it again.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    // Focus is restored only if it was inside the pages, so a rebuild does not pull the keyboard
    // out of a tool bar or dock.
    const bool focusInside = focus && pages_->isAncestorOf(focus);
    rebuilding_ = true;
    // Emptied before any strip is destroyed, so the child frames are not inside a window that
    // ends.
    for (CMFCTabCtrl* ctrl : groupCtrls_)
        ctrl->RemoveAllTabs();
    // Strips are reused from the front and just the difference is destroyed or made: going from 3
    // groups to 2 ends the last strip and refills the other two.
    while (ownedCtrls_.size() > groups.size()) {
        ownedCtrls_.back()->DestroyWindow();
        ownedCtrls_.pop_back();
    }
    while (ownedCtrls_.size() < groups.size()) {
        auto ctrl = std::make_unique<CMFCTabCtrl>();
        ctrl->Create(info_.m_style, this, 0, info_.m_tabLocation);
        splitter_->addWidget(ctrl->widget());
        ownedCtrls_.push_back(std::move(ctrl));
    }
    groupCtrls_.clear();
    splitter_->setOrientation(model_.vertical() ? Qt::Horizontal : Qt::Vertical);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        CMFCTabCtrl* ctrl = ownedCtrls_[g].get();
        groupCtrls_.push_back(ctrl);
        ctrl->EnableActiveTabCloseButton(info_.m_bActiveTabCloseButton);
        ctrl->EnableTabDocumentsMenu(info_.m_bDocumentMenu);
        ctrl->EnableTabSwap(info_.m_bEnableTabSwap);
        for (HWND hwnd : groups[g].tabs)
            if (CMDIChildWndEx* child = childOf(hwnd))
                ctrl->AddTab(child, child->GetFrameText());
        ctrl->SetActiveTab(groups[g].active);
        // The callbacks are set anew on each full rebuild, so g names the strip's present group.
        // The user's choice goes to the model first, then through setActive. Calls made during a
        // rebuild are dropped, as the model is the source then.
        ctrl->onActivated = [this, g](int index) {
            if (rebuilding_ || g >= model_.groups().size() || index < 0)
                return;
            const auto& tabs = model_.groups()[g].tabs;
            if (std::size_t(index) < tabs.size()) {
                model_.activate(tabs[std::size_t(index)]);
                setActive(tabs[std::size_t(index)]);
            }
        };
        // The strip has moved the tab itself; the model repeats the move so that tab indexes keep
        // meaning the same child.
        ctrl->onMoved = [this, g](int from, int to) { model_.moveWithin(int(g), from, to); };
        ctrl->onTabsChanged = [this, g, ctrl] {
            // A tab added or removed through the control itself.
            if (rebuilding_)
                return;
            // Here the direction is reversed: the strip is the source, and the model takes over
            // its tabs and its active index.
            std::vector<HWND> tabs;
            for (int i = 0; i < ctrl->GetTabsNum(); ++i)
                if (CWnd* tab = ctrl->GetTabWnd(i))
                    tabs.push_back(tab->GetSafeHwnd());
            model_.setTabs(int(g), std::move(tabs), ctrl->GetActiveTab());
        };
        ctrl->onDroppedOutside = [this, ctrl](int index, QPoint global) {
            // After the release: the move rebuilds the groups, this strip too.
            const HWND self = GetSafeHwnd();
            const HWND group = ctrl->GetSafeHwnd();
            // Handles are carried instead of pointers, because the area or the strip may be
            // destroyed before the timer fires. If either lookup fails, the drop is ignored.
            QTimer::singleShot(0, pages_, [self, group, index, global] {
                auto* area = DynamicDowncast<CMDIClientAreaWnd>(CWnd::FromHandle(self));
                auto* from = DynamicDowncast<CMFCTabCtrl>(CWnd::FromHandle(group));
                if (area && from)
                    area->dropTab(from, index, global);
            });
        };
        // A right click on a tab activates it first, so commands of the menu act on that tab.
        // Beside the tabs index is negative and the active child stays.
        ctrl->onContextMenu = [this, ctrl](int index, QPoint global) {
            if (index >= 0)
                if (CWnd* tab = ctrl->GetTabWnd(index))
                    if (auto* child = DynamicDowncast<CMDIChildWndEx>(tab))
                        activateChild(child);
            if (auto* frame = DynamicDowncast<CMDIFrameWndEx>(GetParent()))
                frame->OnShowMDITabContextMenu(global, GetMDITabsContextMenuAllowedItems(), false);
        };
    }
    if (!groups.empty()) {
        QList<int> sizes;
        // Equal shares along the split: a width of 900 with 3 groups gives 300 each. A splitter
        // not laid out yet may have no size, so each share is at least 1.
        const int total = model_.vertical() ? splitter_->width() : splitter_->height();
        for (std::size_t g = 0; g < groups.size(); ++g)
            sizes << std::max(1, total / int(groups.size()));
        splitter_->setSizes(sizes);
    }
    // Unmuted before the focus returns, with strips and model in step again.
    rebuilding_ = false;
    // The guarded pointer turns null if the widget was deleted meanwhile. A widget that is now
    // hidden or disabled does not get the keyboard back.
    if (focusInside && focus && focus->isVisible() && focus->isEnabled() && QApplication::focusWidget() != focus)
        focus->setFocus(Qt::OtherFocusReason);
}

// Switches between tabs and sub windows, carrying over all children and the active one. If the
// mode stays the same, only the new settings are taken, and shown at once when tabbed.
void CMDIClientAreaWnd::EnableMDITabbedGroups(bool enable, const CMDITabInfo& info)
{
    info_ = info;
    if (enable == tabbed_) {
        if (tabbed_)
            rebuildGroups();
        return;
    }
    // Read before tabbed_ changes, since children() chooses its list by that flag.
    const std::vector<CMDIChildWndEx*> all = children();
    const HWND active = active_;
    rebuilding_ = true;
    if (enable) {
        for (CMDIChildWndEx* child : all) {
            if (QMdiSubWindow* sub = subWindowOf(child)) {
                // As in removeChild, the child's widget is taken out first so that it outlives its
                // sub window.
                sub->setWidget(nullptr);
                child->widget()->setParent(pages_);
                mdiArea_->removeSubWindow(sub);
                sub->deleteLater();
            }
        }
        windowOrder_.clear();
        model_.clear();
        for (CMDIChildWndEx* child : all)
            model_.add(child->GetSafeHwnd());
        // Adding children may set the model's active tab; the child that was active before is put
        // back before the strips are built.
        model_.activate(active);
        tabbed_ = true;
        pages_->setCurrentWidget(splitter_);
        rebuildGroups();
    } else {
        for (CMFCTabCtrl* ctrl : groupCtrls_)
            ctrl->RemoveAllTabs();
        tabbed_ = false;
        model_.clear();
        // With the model emptied there are no groups, so the rebuild destroys the strips of the
        // old mode.
        rebuildGroups();
        pages_->setCurrentWidget(mdiArea_);
        for (std::size_t i = 0; i < all.size(); ++i) {
            CMDIChildWndEx* child = all[i];
            windowOrder_.push_back(child->GetSafeHwnd());
            // Each window gets its place in the cascade by its position in the old tab order.
            QMdiSubWindow* sub = addSubWindow(child, int(i), int(all.size()));
            sub->show();
            child->widget()->show();
        }
    }
    rebuilding_ = false;
    // Cleared so that activateChild below counts as a real change; with the old handle still
    // stored, setActive would return early and skip views, menu and title.
    active_ = nullHwnd;
    if (CMDIChildWndEx* child = childOf(active))
        activateChild(child);
}

void CMDIClientAreaWnd::MDITabNewGroup(bool vertical)
{
    // The model answers whether anything changed; a refused split leaves the strips untouched.
    if (tabbed_ && model_.newGroup(vertical))
        rebuildGroups();
}

void CMDIClientAreaWnd::MDITabMoveToNextGroup(bool next)
{
    if (tabbed_ && model_.moveToNextGroup(next)) {
        rebuildGroups();
        setActive(model_.activeChild());
    }
}

// Dissolves one group. The last remaining group cannot be removed, and a strip that is not one of
// the area's is ignored.
void CMDIClientAreaWnd::RemoveTabGroup(CMFCTabCtrl* group, bool)
{
    const auto at = std::find(groupCtrls_.begin(), groupCtrls_.end(), group);
    if (!tabbed_ || at == groupCtrls_.end() || model_.groups().size() < 2)
        return;
    // The strip's position in groupCtrls_ is its group number in the model.
    model_.removeGroup(int(at - groupCtrls_.begin()));
    rebuildGroups();
    setActive(model_.activeChild());
}

// Ends a drag that left its strip. A release over another group moves the tab there and activates
// it; anywhere else, the dragged tab's own group included, the frame is asked for a context menu.
void CMDIClientAreaWnd::dropTab(CMFCTabCtrl* group, int index, QPoint global)
{
    CWnd* tab = group ? group->GetTabWnd(index) : nullptr;
    if (!tabbed_ || !tab)
        return;
    const HWND moved = tab->GetSafeHwnd();
    for (std::size_t g = 0; g < groupCtrls_.size(); ++g) {
        CMFCTabCtrl* target = groupCtrls_[g];
        QWidget* box = target->widget();
        const QPoint local = box->mapFromGlobal(global);
        if (target == group || !box->rect().contains(local))
            continue;
        const QPoint onStrip = target->tabBar()->mapFromGlobal(global);
        // Over a tab, its index is the place to insert at; over the page or the empty end of the
        // strip it is -1.
        const int before = target->tabBar()->rect().contains(onStrip) ? target->tabBar()->tabAt(onStrip) : -1;
        model_.moveTab(moved, int(g), before);
        model_.activate(moved);
        rebuildGroups();
        setActive(moved);
        return;
    }
    if (auto* frame = DynamicDowncast<CMDIFrameWndEx>(GetParent()))
        frame->OnShowMDITabContextMenu(global, GetMDITabsContextMenuAllowedItems(), true);
}

void CMDIClientAreaWnd::UpdateMDITabbedGroups(bool)
{
    if (tabbed_)
        rebuildGroups();
}

// False when the handle is not a child frame or, while tabbed, is in no group.
bool CMDIClientAreaWnd::SetActiveTab(HWND hwnd)
{
    CMDIChildWndEx* child = childOf(hwnd);
    if (!child || (tabbed_ && model_.find(hwnd).first < 0))
        return false;
    activateChild(child);
    return true;
}

// Null while the children are sub windows, and when the active child is in no group.
CMFCTabCtrl* CMDIClientAreaWnd::FindActiveTabWndByActiveChild() const
{
    if (!tabbed_)
        return nullptr;
    const int g = model_.find(active_).first;
    return g >= 0 && std::size_t(g) < groupCtrls_.size() ? groupCtrls_[std::size_t(g)] : nullptr;
}

// Answers the MDI client messages, so code that sends them works in both modes.
LRESULT CMDIClientAreaWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam, const MessagePayload* payload)
{
    switch (message) {
    case WM_MDIACTIVATE:
        if (CMDIChildWndEx* child = childOf(HWND(wParam)))
            activateChild(child);
        return 0;
    case WM_MDIGETACTIVE: return LRESULT(active_);
    case WM_MDIMAXIMIZE:
        // A tab shows its child at full size already.
        if (CMDIChildWndEx* child = childOf(HWND(wParam)); child && !tabbed_)
            activateChild(child, SW_SHOWMAXIMIZED);
        return 0;
    // A nonzero lParam means the previous window. With tabs the walk stays inside the active group
    // and wraps at its ends.
    case WM_MDINEXT: {
        const bool previous = lParam != 0;
        if (tabbed_) {
            const int g = model_.activeGroup();
            if (g < 0)
                return 0;
            const auto& group = model_.groups()[std::size_t(g)];
            const int n = int(group.tabs.size());
            if (n < 2)
                return 0;
            // Going back adds n - 1 instead of subtracting 1, which keeps the sum from turning
            // negative: with 3 tabs and tab 0 active, (0 + 2) % 3 is tab 2, and forward from tab 2
            // is (2 + 1) % 3 = 0.
            const int next = (group.active + (previous ? n - 1 : 1)) % n;
            if (CMDIChildWndEx* child = childOf(group.tabs[std::size_t(next)]))
                activateChild(child);
        } else {
            // The area changes its active window and its signal then leads to setActive, so that
            // signal must not be muted here.
            if (previous)
                mdiArea_->activatePreviousSubWindow();
            else
                mdiArea_->activateNextSubWindow();
        }
        return 0;
    }
    default: return CWnd::WindowProc(message, wParam, lParam, payload);
    }
}

bool CMDIClientAreaWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word is the command; lParam carries the handle of the strip whose button was
    // pressed. WM_CLOSE is posted, not sent, so the strip finishes its click before closing the
    // child rebuilds or destroys it.
    if ((wParam & 0xFFFF) == AFX_TAB_CLOSE_COMMAND) {
        // The active tab's close button: that tab's frame is asked to close.
        if (auto* ctrl = DynamicDowncast<CMFCTabCtrl>(CWnd::FromHandle(HWND(lParam))))
            if (CWnd* child = ctrl->GetActiveWnd())
                child->PostMessage(WM_CLOSE);
        return true;
    }
    return CWnd::OnCommand(wParam, lParam);
}

void CMDIClientAreaWnd::OnDestroy()
{
    // A copy, because each destroyed child calls removeChild, which changes these lists during the
    // loop. The handles are looked up one by one, as an earlier child's end may have taken a later
    // one with it.
    std::vector<HWND> handles = tabbed_ ? model_.allChildren() : windowOrder_;
    for (HWND hwnd : handles)
        if (CWnd* child = CWnd::FromHandle(hwnd))
            child->DestroyWindow();
    // The strips end after the children, since removing a child still rebuilds them. groupCtrls_
    // only points into ownedCtrls_ and is cleared with them.
    for (auto& ctrl : ownedCtrls_)
        ctrl->DestroyWindow();
    groupCtrls_.clear();
}

// --- MDI frame -----------------------------------------------------------

CMDIFrameWndEx::CMDIFrameWndEx() = default;
CMDIFrameWndEx::~CMDIFrameWndEx() = default;

// Commands without an entry here go on to the map of CFrameWnd. The arrange, cascade and tile
// commands share one handler and one update handler through their id range.
const MessageMap* CMDIFrameWndEx::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        onCommand<&CMDIFrameWndEx::OnWindowNew>(ID_WINDOW_NEW),
        onCommandRangeEx<&CMDIFrameWndEx::OnMDIWindowCmd>(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT),
        onUpdateRange<&CMDIFrameWndEx::OnUpdateMDIWindowCmd>(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT),
        onMessage<&CMDIFrameWndEx::OnToolbarCreateNew>(AFX_WM_CREATETOOLBAR),
        onUpdate<&CMDIFrameWndEx::OnUpdateToolbarList>(AFX_IDW_TOOLBAR),
    };
    static constexpr MessageMap map{&CFrameWnd::GetThisMessageMap, entries};
    return &map;
}

// Shows no menu by default. The last argument is true after a tab was dropped outside the other
// groups and false for a right click on a strip.
bool CMDIFrameWndEx::OnShowMDITabContextMenu(QPoint, unsigned, bool) { return false; }

// Stores the settings; the list itself is made by OnUpdateToolbarList whenever the menu's entry is
// updated.
void CMDIFrameWndEx::EnablePaneMenu(bool enable, UINT customizeCommand, const QString& customizeLabel,
                                    UINT toolbarsEntry, bool, bool toolbarsOnly)
{
    paneMenu_ = enable;
    paneMenuEntry_ = toolbarsEntry;
    customizeCommand_ = customizeCommand;
    customizeLabel_ = customizeLabel;
    paneMenuToolbarsOnly_ = toolbarsOnly;
}

// Rebuilds the list of bars and panes in the menu on each update, so new, renamed or hidden ones
// show correctly. An update that does not come from a menu, or a list that is not enabled for this
// entry, is passed on.
void CMDIFrameWndEx::OnUpdateToolbarList(CCmdUI* cmdUI)
{
    if (!paneMenu_ || paneMenuEntry_ != AFX_IDW_TOOLBAR || !cmdUI->m_pMenu) {
        cmdUI->ContinueRouting();
        return;
    }
    CMenu* menu = cmdUI->m_pMenu;
    QMenu* qmenu = menu->menu();
    QAction* entry = menu->actionAt(cmdUI->m_nIndex);
    if (!qmenu || !entry)
        return;
    // The entry stays, hidden, as the list's place; last pass's list goes.
    static const char* const listItem = "celvaneToolbarList";
    entry->setVisible(false);
    // Items of the list carry a property, by which they are told from the menu's own. actions()
    // returns a copy, so removing inside the loop is allowed.
    for (QAction* action : qmenu->actions())
        if (action->property(listItem).toBool()) {
            qmenu->removeAction(action);
            action->deleteLater();
        }
    const QList<QAction*> items = qmenu->actions();
    const qsizetype at = items.indexOf(entry);
    // New items go in front of the action that follows the hidden entry, which keeps their order.
    // When the entry is last this is null, and insertAction then appends.
    QAction* before = at + 1 < items.size() ? items[at + 1] : nullptr;
    const auto add = [&](const QString& text, bool shown, QWidget* target) {
        auto* action = new QAction(text, qmenu);
        action->setCheckable(true);
        action->setChecked(shown);
        action->setProperty(listItem, true);
        QPointer<QWidget> watched = target;
        // The bar or dock may be deleted while its menu item still exists; the guarded pointer
        // makes the click do nothing then.
        QObject::connect(action, &QAction::triggered, action, [watched](bool on) {
            if (watched)
                watched->setVisible(on);
        });
        qmenu->insertAction(before, action);
    };
    // GetAllToolbars also covers other frames, hence the check of the owner. isVisibleTo tells
    // whether the bar would show inside this frame, so the tick is right even while the frame
    // itself is hidden.
    for (CMFCToolBar* bar : CMFCToolBar::GetAllToolbars())
        if (bar->frame() == this && bar->toolBar() && bar->AllowShowOnList())
            add(bar->GetWindowText(), bar->toolBar()->isVisibleTo(widget()), bar->toolBar());
    if (!paneMenuToolbarsOnly_)
        for (QDockWidget* dock : widget()->findChildren<QDockWidget*>())
            add(dock->windowTitle(), dock->isVisibleTo(widget()), dock);
    if (customizeCommand_) {
        qmenu->insertSeparator(before)->setProperty(listItem, true);
        // Taken after the separator went in, so the command lands between it and the following
        // action. Without a following action the index is -1 and the command is appended.
        const qsizetype place = qmenu->actions().indexOf(before);
        menu->InsertMenu(UINT(place < 0 ? qmenu->actions().size() : place), MF_BYPOSITION | MF_STRING,
                         customizeCommand_, customizeLabel_);
        const QList<QAction*> now = qmenu->actions();
        // The command is marked like the rest of the list, or each update would add one more.
        now[place < 0 ? now.size() - 1 : place]->setProperty(listItem, true);
    }
}

// lParam points to a QString that belongs to the sender and is read during the call; null stands
// for an empty name.
LRESULT CMDIFrameWndEx::OnToolbarCreateNew(WPARAM, LPARAM lParam)
{
    const auto* name = reinterpret_cast<const QString*>(lParam);
    return LRESULT(m_Impl.CreateNewToolBar(name ? *name : QString()));
}

void CMDIFrameWndEx::ShowWindowsDialog()
{
    CMFCWindowsManagerDialog dialog(this);
    dialog.exec();
}

// The context goes unused: this frame has no view of its own, as views live in the child frames.
bool CMDIFrameWndEx::OnCreateClient(CCreateContext*)
{
    if (!m_wndClientArea.Create(this))
        return false;
    setClientWidget(m_wndClientArea.widget());
    return true;
}

CMDIChildWndEx* CMDIFrameWndEx::MDIGetActive(bool* maximized) const
{
    CMDIChildWndEx* child = m_wndClientArea.activeChild();
    if (maximized) {
        // A tab never counts as maximised, and without an active child the answer is false too.
        QMdiSubWindow* sub = child && !AreMDITabs() ? m_wndClientArea.mdiArea()->activeSubWindow() : nullptr;
        *maximized = sub && sub->isMaximized();
    }
    return child;
}

// Sent as a message so that it takes the same way as WM_MDIACTIVATE from elsewhere. A null child
// is ignored.
void CMDIFrameWndEx::MDIActivate(CWnd* child)
{
    if (child)
        m_wndClientArea.SendMessage(WM_MDIACTIVATE, WPARAM(child->GetSafeHwnd()));
}

void CMDIFrameWndEx::MDINext() { m_wndClientArea.SendMessage(WM_MDINEXT, 0, 0); }
void CMDIFrameWndEx::MDIPrev() { m_wndClientArea.SendMessage(WM_MDINEXT, 0, 1); }

void CMDIFrameWndEx::MDIMaximize(CWnd* child)
{
    if (auto* c = DynamicDowncast<CMDIChildWndEx>(child))
        m_wndClientArea.activateChild(c, SW_SHOWMAXIMIZED);
}

// While tabbed, restore and maximise both come down to activating the child, since activateChild
// ignores the show command there.
void CMDIFrameWndEx::MDIRestore(CWnd* child)
{
    if (auto* c = DynamicDowncast<CMDIChildWndEx>(child))
        m_wndClientArea.activateChild(c, SW_RESTORE);
}

void CMDIFrameWndEx::MDICascade()
{
    // As the system's cascade: every window that is not minimised comes
    // back to its normal state and takes its place and the cascade's size.
    QMdiArea* area = m_wndClientArea.mdiArea();
    QList<QMdiSubWindow*> windows;
    // The list runs from the bottom window to the top one, so the top window gets the last place,
    // and raising in this order keeps it on top.
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder))
        if (sub->isVisible() && !sub->isMinimized())
            windows << sub;
    const QRect space = area->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        windows[i]->showNormal();
        windows[i]->setGeometry(MDICascadeRect(space, i, n, cascadeStep(windows[i])));
        windows[i]->raise();
    }
}

void CMDIFrameWndEx::MDITile(bool horizontal)
{
    // Horizontal: one above the other, full width; vertical: side by side.
    QMdiArea* area = m_wndClientArea.mdiArea();
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : area->subWindowList())
        if (sub->isVisible() && !sub->isMinimized())
            windows << sub;
    // Also keeps the divisions by n below from dividing by zero.
    if (windows.isEmpty())
        return;
    const QRect space = area->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        windows[i]->showNormal();
        if (horizontal) {
            const int h = space.height() / n;
            // The last window takes the rest of the division: a height of 700 for 3 windows gives
            // 233, 233 and 234, leaving no gap at the bottom.
            windows[i]->setGeometry(0, i * h, space.width(), i == n - 1 ? space.height() - i * h : h);
        } else {
            const int w = space.width() / n;
            windows[i]->setGeometry(i * w, 0, i == n - 1 ? space.width() - i * w : w, space.height());
        }
    }
}

void CMDIFrameWndEx::MDIIconArrange()
{
    // Minimised windows in a row along the bottom edge.
    QMdiArea* area = m_wndClientArea.mdiArea();
    int x = 0;
    for (QMdiSubWindow* sub : area->subWindowList()) {
        if (!sub->isMinimized())
            continue;
        sub->move(x, area->viewport()->height() - sub->height());
        x += sub->width();
    }
}

// With tabs there is nothing to arrange: the command counts as handled and does nothing, and its
// update handler shows it disabled.
bool CMDIFrameWndEx::OnMDIWindowCmd(UINT id)
{
    if (AreMDITabs())
        return true;
    switch (id) {
    case ID_WINDOW_ARRANGE: MDIIconArrange(); break;
    case ID_WINDOW_CASCADE: MDICascade(); break;
    case ID_WINDOW_TILE_HORZ: MDITile(true); break;
    case ID_WINDOW_TILE_VERT: MDITile(false); break;
    default: return false;
    }
    return true;
}

void CMDIFrameWndEx::OnUpdateMDIWindowCmd(CCmdUI* cmdUI) { cmdUI->Enable(!AreMDITabs() && MDIGetActive()); }

// Opens another frame on the active child's document. A child without a document, or a document
// without a template, gives no new window.
void CMDIFrameWndEx::OnWindowNew()
{
    CMDIChildWndEx* active = MDIGetActive();
    CDocument* document = active ? active->GetActiveDocument() : nullptr;
    CDocTemplate* docTemplate = document ? document->GetDocTemplate() : nullptr;
    if (!docTemplate)
        return;
    if (CFrameWnd* frame = docTemplate->CreateNewFrame(document, active))
        docTemplate->InitialUpdateFrame(frame, document);
}

void CMDIFrameWndEx::EnableMDITabbedGroups(bool enable, const CMDITabInfo& info)
{
    m_wndClientArea.EnableMDITabbedGroups(enable, info);
    // The client area now shows its other page, so the frame's layout is worked out again.
    RecalcLayout();
}

// Shows the menu of the active child's document template, or the frame's own when there is no such
// menu. It runs at each activation.
void CMDIFrameWndEx::OnUpdateFrameMenu()
{
    CMenu* wanted = GetMenu();
    if (CMDIChildWndEx* child = MDIGetActive())
        if (CDocument* document = child->GetActiveDocument())
            if (CDocTemplate* docTemplate = document->GetDocTemplate(); docTemplate && docTemplate->GetSharedMenu())
                wanted = docTemplate->GetSharedMenu();
    // Refilling the bar is skipped when the right menu is shown already, as when switching between
    // two documents of one template.
    if (!wanted || wanted == GetShownMenu() || !widget())
        return;
    // A template's menu serves the frame that shows it.
    wanted->attachOwner(this);
    shownMenu_ = wanted;
    QMenuBar* bar = mainWindow()->menuBar();
    // The wrapper is used only if it stands for this very menu bar; a plain QMenuBar takes over
    // the menu's actions directly.
    if (auto* menuBar = DynamicDowncast<CMFCMenuBar>(CWnd::FromWidget(bar)); menuBar && menuBar->widget() == bar) {
        menuBar->CreateFromMenu(wanted);
    } else {
        bar->clear();
        bar->addActions(wanted->menu()->actions());
    }
}

CFrameWnd* CMDIFrameWndEx::GetActiveFrame()
{
    CMDIChildWndEx* child = MDIGetActive();
    return child ? static_cast<CFrameWnd*>(child) : this;
}

// The document text comes first: with the text Plan and the title App the result is Plan - App.
// Without the FWS_ADDTOTITLE style or an active document it is the title alone.
QString CMDIFrameWndEx::GetFrameText() const
{
    CMDIChildWndEx* child = MDIGetActive();
    CDocument* document = child ? child->GetActiveDocument() : nullptr;
    if (!(m_dwStyle & FWS_ADDTOTITLE) || !document)
        return m_strTitle;
    const QString documentText = DocRules::frameTitle(document->GetTitle(), child->m_nWindow);
    return m_strTitle.isEmpty() ? documentText : documentText + QStringLiteral(" - ") + m_strTitle;
}

// The active child is looked up on each call, so commands follow the activation without any
// registration; it is null when no child is open.
bool CMDIFrameWndEx::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info)
{
    return FrameRoute{*this, MDIGetActive(), nullptr, AfxGetApp()}.route(id, code, extra, info);
}

// The base class goes first, so an accelerator for the same keys wins over the switching of tabs.
// A negative GetKeyState means that the key is down; with Alt held the keys are left alone.
bool CMDIFrameWndEx::PreTranslateMessage(MSG* msg)
{
    if (CFrameWnd::PreTranslateMessage(msg))
        return true;
    // Ctrl+Tab and Ctrl+Shift+Tab (which Qt names Backtab) that no table
    // took, while the keyboard is in the active tab: its child asks for the
    // next or previous window, as from its window menu. A window of the MDI
    // area has the same keys from the area itself.
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_TAB || !AreMDITabs() || GetKeyState(VK_CONTROL) >= 0 ||
        GetKeyState(VK_MENU) < 0)
        return false;
    CMDIChildWndEx* child = MDIGetActive();
    const QWidget* focus = QApplication::focusWidget();
    // With the keyboard in a dock, a bar or another window, the key is not taken from it.
    if (!child || !focus || (focus != child->widget() && !child->widget()->isAncestorOf(focus)))
        return false;
    child->SendMessage(WM_SYSCOMMAND, GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW, 0);
    return true;
}

// --- MDI child -----------------------------------------------------------

CMDIChildWndEx::CMDIChildWndEx() = default;
CMDIChildWndEx::~CMDIChildWndEx() = default;

// The child is a QMainWindow as well, so it can hold bars and docks of its own inside a tab or a
// sub window.
QMainWindow* CMDIChildWndEx::CreateFrameWidget(QWidget* parent)
{
    auto* window = new QMainWindow(parent, Qt::Widget);
    return window;
}

bool CMDIChildWndEx::LoadFrame(UINT id, unsigned style, CWnd* parent, CCreateContext* context)
{
    CWinApp* app = AfxGetApp();
    // Without a parent the application's main window is tried; either must be a CMDIFrameWndEx.
    mdiFrame_ = DynamicDowncast<CMDIFrameWndEx>(parent ? parent : app ? app->m_pMainWnd : nullptr);
    if (!mdiFrame_) {
        // PostNcDestroy deletes this object, so nothing may touch a member afterwards, and the
        // caller must drop its pointer when false comes back.
        PostNcDestroy(); // no MDI frame to live in: the frame ends as a failed load does
        return false;
    }
    if (!CFrameWnd::LoadFrame(id, style | WS_CHILD, &mdiFrame_->m_wndClientArea, context))
        return false;
    // Joins the area after the load, because handle and widget are needed there. The title
    // follows, when there is a tab or a sub window to label.
    mdiFrame_->m_wndClientArea.addChild(this);
    OnUpdateFrameTitle(true);
    return true;
}

void CMDIChildWndEx::ActivateFrame(int showCommand)
{
    if (mdiFrame_)
        mdiFrame_->m_wndClientArea.activateChild(this, showCommand);
}

void CMDIChildWndEx::MDIActivate()
{
    if (mdiFrame_)
        mdiFrame_->MDIActivate(this);
}

QString CMDIChildWndEx::GetFrameText() const
{
    // GetActiveDocument is not const, hence the cast; nothing is changed through it here.
    CDocument* document = const_cast<CMDIChildWndEx*>(this)->GetActiveDocument();
    if (!document || !(m_dwStyle & FWS_ADDTOTITLE))
        return m_strTitle;
    return DocRules::frameTitle(document->GetTitle(), m_nWindow);
}

// A new title spreads outwards: the child's widget, then its tab or sub window, then the main
// frame, whose title contains the active document's name.
void CMDIChildWndEx::OnUpdateFrameTitle(bool)
{
    if (QWidget* w = widget())
        w->setWindowTitle(GetFrameText());
    if (mdiFrame_) {
        mdiFrame_->m_wndClientArea.updateLabel(this);
        mdiFrame_->OnUpdateFrameTitle(true);
    }
}

void CMDIChildWndEx::OnSize(UINT type, int cx, int cy)
{
    CFrameWnd::OnSize(type, cx, cy);
    if (mdiFrame_)
        mdiFrame_->OnUpdateFrameTitle(true);
}

const std::vector<Resources::Accelerator>* CMDIChildWndEx::GetDefaultAccelerator()
{
    return CFrameWnd::GetDefaultAccelerator();
}

void CMDIChildWndEx::OnDestroy()
{
    // The base handler runs before the child leaves the area. removeChild still reads the handle
    // and the widget, so both must be valid at this point.
    CFrameWnd::OnDestroy();
    if (mdiFrame_)
        mdiFrame_->m_wndClientArea.removeChild(this);
}

bool CMDIFrameWndEx::OnShowCustomizePane(CMenu* menu, UINT toolbarId)
{
    return m_Impl.AddDefaultButtonsToCustomizePane(menu, toolbarId);
}
