#include "afx/frame/mfc_tab_ctrl.h"

#include "afx/frame/tab_groups.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

IMPLEMENT_DYNAMIC(CMFCTabCtrl, CWnd)

namespace {

// Re-lays the strip out when the control changes size.
class ResizeWatch : public QObject {
public:
    ResizeWatch(QObject* parent, std::function<void()> onResize) : QObject(parent), onResize_(std::move(onResize)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            onResize_();
        return false;
    }

private:
    std::function<void()> onResize_;
};

// Tells the control about a tab released outside its strip.
class TabDropWatch : public QObject {
public:
    TabDropWatch(QTabBar* bar, CMFCTabCtrl& ctrl) : QObject(bar), bar_(bar), handle_(ctrl.GetSafeHwnd()) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* ctrl = DynamicDowncast<CMFCTabCtrl>(CWnd::FromHandle(handle_));
        if (!ctrl || mouse->button() != Qt::LeftButton)
            return false;
        if (event->type() == QEvent::MouseButtonPress) {
            const int index = bar_->tabAt(mouse->position().toPoint());
            pressed_ = index >= 0 ? ctrl->GetTabWnd(index) : nullptr;
            return false;
        }
        CWnd* pressed = std::exchange(pressed_, nullptr);
        if (!pressed || bar_->rect().contains(mouse->position().toPoint()) || !ctrl->onDroppedOutside)
            return false;
        const int index = ctrl->GetTabFromHwnd(pressed->GetSafeHwnd());
        if (index >= 0)
            ctrl->onDroppedOutside(index, mouse->globalPosition().toPoint());
        return false;
    }

private:
    QTabBar* bar_;
    HWND handle_;
    CWnd* pressed_ = nullptr;
};

// A tab bar that tells the width each tab asks for, shown or not, and
// pads its tabs by the tab margins.
class MeasuredTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;
    int wantedWidth(int index) const { return tabSizeHint(index).width(); }

protected:
    QSize tabSizeHint(int index) const override
    {
        QSize size = QTabBar::tabSizeHint(index);
        if (CMFCTabCtrl::AFX_TAB_TEXT_MARGIN >= 0) {
            // The margin on each side of the text widens the style's
            // padding; a narrower tab would clip its text, which the style
            // draws inside that padding.
            const int padding = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, this);
            size.rwidth() += std::max(0, 2 * CMFCTabCtrl::AFX_TAB_TEXT_MARGIN - padding);
        }
        if (CMFCTabCtrl::AFX_TAB_IMAGE_MARGIN > 0 && !tabIcon(index).isNull())
            size.rwidth() += CMFCTabCtrl::AFX_TAB_IMAGE_MARGIN;
        return size;
    }
};

} // namespace

int CMFCTabCtrl::AFX_TAB_TEXT_MARGIN = -1;
int CMFCTabCtrl::AFX_TAB_IMAGE_MARGIN = -1;

CMFCTabCtrl::CMFCTabCtrl() = default;
CMFCTabCtrl::~CMFCTabCtrl() = default;

bool CMFCTabCtrl::Create(Style, CWnd* parent, UINT id, Location location)
{
    auto* box = new QWidget(parent ? parent->widget() : nullptr);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* strip = new QWidget(box);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    bar_ = new MeasuredTabBar(strip);
    bar_->setDocumentMode(true);
    bar_->setExpanding(false);
    bar_->setElideMode(Qt::ElideNone);
    bar_->setUsesScrollButtons(false);
    menuButton_ = new QToolButton(strip);
    menuButton_->setArrowType(Qt::DownArrow);
    menuButton_->setAutoRaise(true);
    menuButton_->setPopupMode(QToolButton::InstantPopup);
    documentsMenu_ = new QMenu(menuButton_);
    menuButton_->setMenu(documentsMenu_);
    menuButton_->hide();
    row->addWidget(bar_, 1);
    row->addWidget(menuButton_);
    stack_ = new QStackedWidget(box);
    if (location == LOCATION_TOP) {
        column->addWidget(strip);
        column->addWidget(stack_, 1);
    } else {
        bar_->setShape(QTabBar::RoundedSouth);
        column->addWidget(stack_, 1);
        column->addWidget(strip);
    }
    QObject::connect(bar_, &QTabBar::currentChanged, box, [this](int index) {
        if (updating_)
            return;
        stack_->setCurrentIndex(index);
        placeCloseButton();
        RecalcLayout();
        if (onActivated)
            onActivated(index);
    });
    QObject::connect(bar_, &QTabBar::tabMoved, box, [this](int from, int to) {
        const HWND moved = tabs_[std::size_t(from)];
        tabs_.erase(tabs_.begin() + from);
        tabs_.insert(tabs_.begin() + to, moved);
        QWidget* page = stack_->widget(from);
        updating_ = true;
        stack_->removeWidget(page);
        stack_->insertWidget(to, page);
        stack_->setCurrentIndex(bar_->currentIndex());
        updating_ = false;
        if (onMoved)
            onMoved(from, to);
    });
    QObject::connect(documentsMenu_, &QMenu::aboutToShow, box, [this] { fillDocumentsMenu(); });
    bar_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(bar_, &QWidget::customContextMenuRequested, box, [this](const QPoint& at) {
        if (onContextMenu)
            onContextMenu(bar_->tabAt(at), bar_->mapToGlobal(at));
    });
    box->installEventFilter(new ResizeWatch(box, [this] { RecalcLayout(); }));
    if (!CreateEx(box, parent, id))
        return false;
    bar_->installEventFilter(new TabDropWatch(bar_, *this));
    return true;
}

void CMFCTabCtrl::AddTab(CWnd* wnd, const QString& label, UINT imageId, bool detachable)
{
    InsertTab(wnd, label, GetTabsNum(), imageId, detachable);
}

void CMFCTabCtrl::InsertTab(CWnd* wnd, const QString& label, int index, UINT, bool)
{
    if (!wnd || !wnd->widget())
        return;
    index = std::clamp(index, 0, GetTabsNum());
    updating_ = true;
    tabs_.insert(tabs_.begin() + index, wnd->GetSafeHwnd());
    stack_->insertWidget(index, wnd->widget());
    bar_->insertTab(index, label);
    stack_->setCurrentIndex(bar_->currentIndex());
    wnd->widget()->show();
    updating_ = false;
    placeCloseButton();
    RecalcLayout();
    if (onTabsChanged)
        onTabsChanged();
}

bool CMFCTabCtrl::RemoveTab(int index, bool recalcLayout)
{
    if (index < 0 || index >= GetTabsNum())
        return false;
    updating_ = true;
    QWidget* page = stack_->widget(index);
    stack_->removeWidget(page);
    bar_->removeTab(index);
    tabs_.erase(tabs_.begin() + index);
    stack_->setCurrentIndex(bar_->currentIndex());
    updating_ = false;
    placeCloseButton();
    if (recalcLayout)
        RecalcLayout();
    if (onTabsChanged)
        onTabsChanged();
    return true;
}

void CMFCTabCtrl::RemoveAllTabs()
{
    while (GetTabsNum() > 0)
        RemoveTab(GetTabsNum() - 1, false);
    RecalcLayout();
}

int CMFCTabCtrl::GetActiveTab() const { return tabs_.empty() ? -1 : bar_->currentIndex(); }

bool CMFCTabCtrl::SetActiveTab(int index)
{
    if (index < 0 || index >= GetTabsNum())
        return false;
    if (bar_->currentIndex() == index) {
        RecalcLayout();
        return true;
    }
    updating_ = true;
    bar_->setCurrentIndex(index);
    stack_->setCurrentIndex(index);
    updating_ = false;
    placeCloseButton();
    RecalcLayout();
    return true;
}

CWnd* CMFCTabCtrl::GetTabWnd(int index) const
{
    return index >= 0 && index < GetTabsNum() ? CWnd::FromHandle(tabs_[std::size_t(index)]) : nullptr;
}

int CMFCTabCtrl::GetTabFromHwnd(HWND hwnd) const
{
    const auto at = std::find(tabs_.begin(), tabs_.end(), hwnd);
    return at == tabs_.end() ? -1 : int(at - tabs_.begin());
}

bool CMFCTabCtrl::GetTabLabel(int index, QString& label) const
{
    if (index < 0 || index >= GetTabsNum())
        return false;
    label = bar_->tabText(index);
    return true;
}

bool CMFCTabCtrl::SetTabLabel(int index, const QString& label)
{
    if (index < 0 || index >= GetTabsNum())
        return false;
    if (bar_->tabText(index) != label) {
        bar_->setTabText(index, label);
        RecalcLayout();
    }
    return true;
}

bool CMFCTabCtrl::IsTabVisible(int index) const
{
    return index >= 0 && index < GetTabsNum() && bar_->isTabVisible(index);
}

bool CMFCTabCtrl::SetTabsOrder(const std::vector<int>& order)
{
    const int n = GetTabsNum();
    if (int(order.size()) != n)
        return false;
    std::vector<bool> named(std::size_t(n), false);
    for (int from : order) {
        if (from < 0 || from >= n || named[std::size_t(from)])
            return false;
        named[std::size_t(from)] = true;
    }
    // One move per place, each told as a dragged tab is (the bar keeps the
    // active tab, its label and its button with it).
    const std::vector<HWND> before = tabs_;
    for (int j = 0; j < n; ++j) {
        const int at = GetTabFromHwnd(before[std::size_t(order[std::size_t(j)])]);
        if (at != j)
            bar_->moveTab(at, j);
    }
    placeCloseButton();
    RecalcLayout();
    return true;
}

void CMFCTabCtrl::GetTabRect(int index, CRect& rect) const
{
    rect.SetRectEmpty();
    if (!IsTabVisible(index))
        return;
    const QRect r = bar_->tabRect(index);
    if (r.isEmpty())
        return;
    rect = CRect(QRect(bar_->mapTo(widget(), r.topLeft()), r.size()));
}

int CMFCTabCtrl::GetTabFromPoint(CPoint point) const
{
    for (int i = 0; i < GetTabsNum(); ++i) {
        CRect rect;
        GetTabRect(i, rect);
        if (rect.PtInRect(point.x, point.y))
            return i;
    }
    return -1;
}

void CMFCTabCtrl::EnableActiveTabCloseButton(bool enable)
{
    closeButton_ = enable;
    placeCloseButton();
}

void CMFCTabCtrl::EnableTabDocumentsMenu(bool enable)
{
    documentsMenuOn_ = enable;
    RecalcLayout();
}

void CMFCTabCtrl::EnableTabSwap(bool enable) { bar_->setMovable(enable); }

void CMFCTabCtrl::placeCloseButton()
{
    const int active = bar_->currentIndex();
    for (int i = 0; i < bar_->count(); ++i) {
        QWidget* old = bar_->tabButton(i, QTabBar::RightSide);
        const bool wanted = closeButton_ && i == active;
        if (wanted == (old != nullptr))
            continue;
        if (!wanted) {
            bar_->setTabButton(i, QTabBar::RightSide, nullptr);
            old->deleteLater();
            continue;
        }
        auto* button = new QToolButton(bar_);
        button->setAutoRaise(true);
        button->setIcon(bar_->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
        button->setFixedSize(16, 16);
        const HWND self = GetSafeHwnd();
        QObject::connect(button, &QToolButton::clicked, button, [self] {
            CWnd* me = CWnd::FromHandle(self);
            if (CWnd* parent = me ? me->GetParent() : nullptr)
                parent->SendMessage(WM_COMMAND, AFX_TAB_CLOSE_COMMAND, LPARAM(self));
        });
        bar_->setTabButton(i, QTabBar::RightSide, button);
    }
}

void CMFCTabCtrl::RecalcLayout()
{
    if (!bar_)
        return;
    const int count = bar_->count();
    if (!documentsMenuOn_) {
        for (int i = 0; i < count; ++i)
            bar_->setTabVisible(i, true);
        menuButton_->hide();
        return;
    }
    menuButton_->setVisible(count > 0);
    const int available = widget()->width() - menuButton_->sizeHint().width();
    std::vector<int> widths;
    for (int i = 0; i < count; ++i)
        widths.push_back(static_cast<MeasuredTabBar*>(bar_)->wantedWidth(i));
    const std::vector<bool> visible = TabStripLayout::visibleTabs(widths, available, bar_->currentIndex());
    updating_ = true;
    for (int i = 0; i < count; ++i)
        if (bar_->isTabVisible(i) != visible[std::size_t(i)])
            bar_->setTabVisible(i, visible[std::size_t(i)]);
    updating_ = false;
}

void CMFCTabCtrl::fillDocumentsMenu()
{
    documentsMenu_->clear();
    for (int i = 0; i < GetTabsNum(); ++i) {
        QAction* action = documentsMenu_->addAction(bar_->tabText(i));
        action->setCheckable(true);
        action->setChecked(i == GetActiveTab());
        QObject::connect(action, &QAction::triggered, documentsMenu_, [this, i] {
            SetActiveTab(i);
            if (onActivated)
                onActivated(i);
        });
    }
}
