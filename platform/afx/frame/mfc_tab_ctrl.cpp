/*
 * Builds a tab control from a QTabBar strip and a QStackedWidget of pages, and keeps them in step
 * with a list of window handles, so that one index means the same tab in all three. User actions
 * arrive as signals of the bar and leave through the owner's callbacks. Changes made in code set
 * updating_ meanwhile, so they are not reported as activations. Nearly every change ends in
 * RecalcLayout, which caps widths, decides which tabs show and drops placed edges. Create must
 * come first, since most methods use the bar unchecked.
 */
#include "afx/frame/mfc_tab_ctrl.h"

#include "afx/frame/tab_groups.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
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
    // The watcher belongs to parent and goes with it, so a callback that captures the control
    // lives as long as the watched box.
    ResizeWatch(QObject* parent, std::function<void()> onResize) : QObject(parent), onResize_(std::move(onResize)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Show counts as well as Resize because settleLayout does nothing while the box is hidden;
        // the first layout in final form can happen when it appears.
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
    // Keeps the control's handle rather than its address: each mouse event looks the control up
    // again and does nothing once it is gone. The handle is read here, so the control must already
    // be created.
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
            // Remembers the window and not the index, because dragging along the strip can reorder
            // the tabs before the button is released. A press beside the tabs stores null, and the
            // release is then ignored.
            pressed_ = index >= 0 ? ctrl->GetTabWnd(index) : nullptr;
            return false;
        }
        // Taking the value and clearing it at once makes one press serve at most one release.
        CWnd* pressed = std::exchange(pressed_, nullptr);
        if (!pressed || bar_->rect().contains(mouse->position().toPoint()) || !ctrl->onDroppedOutside)
            return false;
        // The window's index is looked up afresh, and is -1 if its tab was removed during the
        // drag. An event filter runs before the watched object, so the owner hears of the drop
        // before the bar has handled the release.
        const int index = ctrl->GetTabFromHwnd(pressed->GetSafeHwnd());
        if (index >= 0)
            ctrl->onDroppedOutside(index, mouse->globalPosition().toPoint());
        return false;
    }

private:
    QTabBar* bar_;
    // Looked up through CWnd::FromHandle on each press and release.
    HWND handle_;
    CWnd* pressed_ = nullptr;
};

// The per-tab values the control keeps in the tab's data, so that they
// move with the tab: the label of an icon-only tab and the owner's placed
// left and right edges.
struct TabExtra {
    // The full text, kept here because the bar's own text is empty while the tab shows its icon
    // alone.
    QString label;
    bool iconOnly = false;
    bool alwaysTip = false;
    // While true, left and right replace the natural width; they are measured from the bar's left
    // edge, not the control's.
    bool placed = false;
    int left = 0;
    int right = 0;
};

// A tab without stored data gives the defaults: no label, not icon-only, not placed. The keys must
// match those setExtra writes.
TabExtra extraOf(const QTabBar* bar, int index)
{
    TabExtra extra;
    const QVariantMap map = bar->tabData(index).toMap();
    if (map.isEmpty())
        return extra;
    extra.label = map.value(QStringLiteral("label")).toString();
    extra.iconOnly = map.value(QStringLiteral("iconOnly")).toBool();
    extra.alwaysTip = map.value(QStringLiteral("alwaysTip")).toBool();
    extra.placed = map.value(QStringLiteral("placed")).toBool();
    extra.left = map.value(QStringLiteral("left")).toInt();
    extra.right = map.value(QStringLiteral("right")).toInt();
    return extra;
}

// Replaces the whole record, so a caller changing one value must start from extraOf or the others
// fall back to their defaults.
void setExtra(QTabBar* bar, int index, const TabExtra& extra)
{
    QVariantMap map;
    map.insert(QStringLiteral("label"), extra.label);
    map.insert(QStringLiteral("iconOnly"), extra.iconOnly);
    map.insert(QStringLiteral("alwaysTip"), extra.alwaysTip);
    map.insert(QStringLiteral("placed"), extra.placed);
    map.insert(QStringLiteral("left"), extra.left);
    map.insert(QStringLiteral("right"), extra.right);
    bar->setTabData(index, map);
}

// A tab bar that tells the width each tab asks for, shown or not, and
// pads its tabs by the tab margins. A tab the owner placed is as wide as
// the distance to the next placed tab's left edge (the last one: its own
// width), so the strip draws the placed edges.
class MeasuredTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;
    // Goes through the tabSizeHint below, so a placed tab answers its placed width; naturalWidth
    // leaves the placement out.
    int wantedWidth(int index) const { return tabSizeHint(index).width(); }
    int naturalWidth(int index) const
    {
        // Names the base class on purpose: this class's tabSizeHint calls naturalWidth, and a
        // virtual call here would never end.
        QSize size = QTabBar::tabSizeHint(index);
        if (CMFCTabCtrl::AFX_TAB_TEXT_MARGIN >= 0) {
            // The margin on each side of the text widens the style's
            // padding; a narrower tab would clip its text, which the style
            // draws inside that padding.
            const int padding = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, this);
            // Adds just what the style's padding lacks. With a margin of 6 and a padding of 8 the
            // tab grows by 2 * 6 - 8 = 4; with a margin of 3 the difference is negative and the
            // tab keeps its width.
            size.rwidth() += std::max(0, 2 * CMFCTabCtrl::AFX_TAB_TEXT_MARGIN - padding);
        }
        if (CMFCTabCtrl::AFX_TAB_IMAGE_MARGIN > 0 && !tabIcon(index).isNull())
            size.rwidth() += CMFCTabCtrl::AFX_TAB_IMAGE_MARGIN;
        if (maxWidth > 0)
            size.setWidth(std::min(size.width(), maxWidth));
        return size.width();
    }
    // Lays the tabs out again after a change of the hints.
    void relayout() { setElideMode(elideMode()); }
    // Zero means no cap; capTabWidths sets it.
    int maxWidth = 0;

protected:
    QSize tabSizeHint(int index) const override
    {
        QSize size = QTabBar::tabSizeHint(index);
        size.setWidth(naturalWidth(index));
        const TabExtra extra = extraOf(this, index);
        if (extra.placed) {
            int width = extra.right - extra.left;
            // For a tab placed at 10 to 60 whose neighbour is placed at 64, the width is 64 - 10 =
            // 54, so the gap of 4 is drawn as part of this tab. Without a placed neighbour it is
            // 60 - 10 = 50.
            if (index + 1 < count())
                if (const TabExtra next = extraOf(this, index + 1); next.placed)
                    width = next.left - extra.left;
            // Edges that coincide or cross would give a width of zero or less; one pixel is the
            // least a tab gets.
            size.setWidth(std::max(1, width));
        }
        return size;
    }
    // The minimum equals the wanted size, so the bar does not squeeze tabs when space is short;
    // RecalcLayout hides some instead when the documents menu is on.
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
};

} // namespace

// Shared by all tab controls. A negative value leaves the style's spacing alone; for the image
// margin zero does too.
int CMFCTabCtrl::AFX_TAB_TEXT_MARGIN = -1;
int CMFCTabCtrl::AFX_TAB_IMAGE_MARGIN = -1;

CMFCTabCtrl::CMFCTabCtrl() = default;
CMFCTabCtrl::~CMFCTabCtrl() = default;

// Builds the widgets first, then connects them, then attaches the box as the control's window. The
// connections use the box as context, so they end with it.
bool CMFCTabCtrl::Create(Style, CWnd* parent, UINT id, Location location)
{
    auto* box = new QWidget(parent ? parent->widget() : nullptr);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* strip = new QWidget(box);
    strip_ = strip;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    bar_ = new MeasuredTabBar(strip);
    bar_->setDocumentMode(true);
    bar_->setExpanding(false);
    bar_->setElideMode(Qt::ElideMiddle);
    // No scroll arrows: tabs that do not fit are reached through the documents menu, when it is
    // enabled.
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
        // Inserting, removing or hiding tabs can change the bar's current tab as a side effect.
        // Those changes run with updating_ set and stop here, so onActivated is not told of them.
        if (updating_)
            return;
        stack_->setCurrentIndex(index);
        placeCloseButton();
        RecalcLayout();
        if (onActivated)
            onActivated(index);
    });
    QObject::connect(bar_, &QTabBar::tabMoved, box, [this](int from, int to) {
        // Brings the handles and pages into the order the bar already has. Moving tab 0 to 2 in A
        // B C: the erase leaves B C, the insert at 2 gives B C A. The target index counts after
        // the removal, for the stack as well.
        const HWND moved = tabs_[std::size_t(from)];
        tabs_.erase(tabs_.begin() + from);
        tabs_.insert(tabs_.begin() + to, moved);
        QWidget* page = stack_->widget(from);
        updating_ = true;
        stack_->removeWidget(page);
        stack_->insertWidget(to, page);
        // Taking the current page out makes the stack choose another, so the bar's choice is put
        // back.
        stack_->setCurrentIndex(bar_->currentIndex());
        updating_ = false;
        if (onMoved)
            onMoved(from, to);
    });
    QObject::connect(documentsMenu_, &QMenu::aboutToShow, box, [this] { fillDocumentsMenu(); });
    bar_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(bar_, &QWidget::customContextMenuRequested, box, [this](const QPoint& at) {
        // The index is -1 for a click on the strip beside the tabs; the owner gets that call too.
        if (onContextMenu)
            onContextMenu(bar_->tabAt(at), bar_->mapToGlobal(at));
    });
    box->installEventFilter(new ResizeWatch(box, [this] {
        RecalcLayout();
        settleLayout();
    }));
    if (!CreateEx(box, parent, id))
        return false;
    // Comes after CreateEx because the watcher reads the control's handle in its constructor.
    bar_->installEventFilter(new TabDropWatch(bar_, *this));
    return true;
}

void CMFCTabCtrl::AddTab(CWnd* wnd, const QString& label, UINT imageId, bool detachable)
{
    InsertTab(wnd, label, GetTabsNum(), imageId, detachable);
}

// Does nothing for a window without a widget. An index out of range is clamped: 9 with three tabs
// appends at 3. An imageId beyond the image list gives a tab without an icon.
void CMFCTabCtrl::InsertTab(CWnd* wnd, const QString& label, int index, UINT imageId, bool)
{
    if (!wnd || !wnd->widget())
        return;
    index = std::clamp(index, 0, GetTabsNum());
    updating_ = true;
    tabs_.insert(tabs_.begin() + index, wnd->GetSafeHwnd());
    // When the owner places the pages, they stay out of the stack and the tabs are a mere
    // selector.
    if (!ownerPlacesPages_)
        stack_->insertWidget(index, wnd->widget());
    if (imageId < icons_.size())
        bar_->insertTab(index, icons_[imageId], label);
    else
        bar_->insertTab(index, label);
    TabExtra extra;
    extra.label = label;
    setExtra(bar_, index, extra);
    if (!ownerPlacesPages_) {
        // A tab inserted before the active one shifts the bar's current index, and the stack has
        // to follow it.
        stack_->setCurrentIndex(bar_->currentIndex());
        wnd->widget()->show();
    }
    updating_ = false;
    showStrip();
    placeCloseButton();
    RecalcLayout();
    settleLayout();
    if (onTabsChanged)
        onTabsChanged();
}

// Takes the tab away but leaves its window alive: the stack gives up the page without deleting it.
// The bar picks the next active tab itself and onActivated is not called, so an owner that cares
// asks GetActiveTab from onTabsChanged.
bool CMFCTabCtrl::RemoveTab(int index, bool recalcLayout)
{
    if (index < 0 || index >= GetTabsNum())
        return false;
    updating_ = true;
    if (!ownerPlacesPages_) {
        QWidget* page = stack_->widget(index);
        stack_->removeWidget(page);
    }
    bar_->removeTab(index);
    tabs_.erase(tabs_.begin() + index);
    if (!ownerPlacesPages_)
        stack_->setCurrentIndex(bar_->currentIndex());
    updating_ = false;
    showStrip();
    placeCloseButton();
    if (recalcLayout)
        RecalcLayout();
    settleLayout();
    if (onTabsChanged)
        onTabsChanged();
    return true;
}

void CMFCTabCtrl::RemoveAllTabs()
{
    // Removing from the end keeps the remaining indices valid; RecalcLayout is held back until all
    // are gone, while onTabsChanged still runs for each tab.
    while (GetTabsNum() > 0)
        RemoveTab(GetTabsNum() - 1, false);
    RecalcLayout();
}

int CMFCTabCtrl::GetActiveTab() const { return tabs_.empty() ? -1 : bar_->currentIndex(); }

// Activates without calling onActivated, since updating_ silences the bar's signal; a caller that
// wants the owner told must do so itself, as the documents menu does. Choosing the tab already
// active succeeds and just lays the strip out.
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
    settleLayout();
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
    const TabExtra extra = extraOf(bar_, index);
    label = extra.iconOnly ? extra.label : bar_->tabText(index);
    return true;
}

bool CMFCTabCtrl::SetTabLabel(int index, const QString& label)
{
    if (index < 0 || index >= GetTabsNum())
        return false;
    TabExtra extra = extraOf(bar_, index);
    if (extra.label != label) {
        extra.label = label;
        setExtra(bar_, index, extra);
    }
    // An icon-only tab keeps its empty text, and the new label goes to its tooltip. Otherwise the
    // comparison avoids a new layout when nothing changed.
    if (extra.iconOnly) {
        bar_->setTabToolTip(index, label);
    } else if (bar_->tabText(index) != label) {
        bar_->setTabText(index, label);
        RecalcLayout();
    }
    return true;
}

bool CMFCTabCtrl::SetTabIconOnly(int index, bool iconOnly, bool alwaysShowToolTip)
{
    if (index < 0 || index >= GetTabsNum())
        return false;
    TabExtra extra = extraOf(bar_, index);
    // For a tab already icon-only the bar's text is empty, and reading it would lose the label;
    // the stored one is kept then.
    if (!extra.iconOnly)
        extra.label = bar_->tabText(index);
    extra.iconOnly = iconOnly;
    extra.alwaysTip = alwaysShowToolTip;
    setExtra(bar_, index, extra);
    bar_->setTabText(index, iconOnly ? QString() : extra.label);
    bar_->setTabToolTip(index, iconOnly || alwaysShowToolTip ? extra.label : QString());
    return true;
}

bool CMFCTabCtrl::IsTabIconOnly(int index) const
{
    return index >= 0 && index < GetTabsNum() && extraOf(bar_, index).iconOnly;
}

// The rectangle is in the control's coordinates and is stored relative to the bar: with the bar at
// x = 4, edges 10 and 60 become 6 and 56. An empty rectangle ends the placement. The vertical
// edges are not used.
void CMFCTabCtrl::SetTabRect(int index, const CRect& rect)
{
    if (index < 0 || index >= GetTabsNum())
        return;
    TabExtra extra = extraOf(bar_, index);
    const QPoint origin = bar_->mapTo(widget(), QPoint(0, 0));
    const bool placed = !rect.IsRectEmpty();
    const int left = rect.left - origin.x();
    const int right = rect.right - origin.x();
    // The same placement again leaves the strip alone: its relayout
    // measures every tab, and owners place all tabs on each layout.
    if (extra.placed == placed && (!placed || (extra.left == left && extra.right == right)))
        return;
    extra.placed = placed;
    extra.left = left;
    extra.right = right;
    setExtra(bar_, index, extra);
    static_cast<MeasuredTabBar*>(bar_)->relayout();
}

int CMFCTabCtrl::GetTabNaturalWidth(int index) const
{
    return index >= 0 && index < GetTabsNum() ? static_cast<MeasuredTabBar*>(bar_)->naturalWidth(index) : 0;
}

// The page area in the control's coordinates; empty before the control is created.
void CMFCTabCtrl::GetWndArea(CRect& rect) const
{
    rect.SetRectEmpty();
    if (!stack_ || !widget())
        return;
    const QRect area = stack_->geometry();
    rect = CRect(QRect(stack_->parentWidget()->mapTo(widget(), area.topLeft()), area.size()));
}

void CMFCTabCtrl::HideNoTabs(bool hide)
{
    hideNoTabs_ = hide;
    showStrip();
}

void CMFCTabCtrl::showStrip()
{
    if (strip_)
        strip_->setVisible(!hideNoTabs_ || GetTabsNum() > 0);
}

void CMFCTabCtrl::settleLayout()
{
    // The strip is as tall as its tabs (no height without one), and a new
    // tab or close button changes that only at the layout pass the event
    // loop runs later, one level of the strip at a time. A shown control
    // takes its final layout now, so that it is drawn with its strip.
    QWidget* box = widget();
    if (!box || !box->isVisible() || !box->layout())
        return;
    // The inner row goes first, so that the box's column then reads the strip's new height; the
    // other way round it would lay out with the old one.
    if (QLayout* row = strip_ ? strip_->layout() : nullptr)
        row->activate();
    box->layout()->activate();
}

// Zero or less removes the owner's limit and leaves the third of the screen. Before Create the
// value is just kept, and the first RecalcLayout applies it.
void CMFCTabCtrl::SetTabMaxWidth(int width)
{
    maxTabWidth_ = std::max(0, width);
    if (bar_)
        capTabWidths();
}

void CMFCTabCtrl::SetTabBorderSize(int size, bool redraw)
{
    borderSize_ = size;
    if (redraw && widget())
        widget()->update();
}

// Tabs already inserted keep the icons they have; InsertTab reads the new list.
void CMFCTabCtrl::SetImageList(std::vector<QIcon> icons) { icons_ = std::move(icons); }

bool CMFCTabCtrl::IsTabVisible(int index) const
{
    return index >= 0 && index < GetTabsNum() && bar_->isTabVisible(index);
}

// order[j] is the present index of the tab that shall stand at place j. It must name each tab
// exactly once; anything else is refused before a tab has moved.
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
        // Looks the tab up again because earlier moves shifted it; moveTab's signal has updated
        // tabs_ by then. With A B C and the order 2, 0, 1, C moves from 2 to 0, giving C A B, and
        // the other two already stand right.
        const int at = GetTabFromHwnd(before[std::size_t(order[std::size_t(j)])]);
        if (at != j)
            bar_->moveTab(at, j);
    }
    placeCloseButton();
    RecalcLayout();
    return true;
}

// Gives an empty rectangle for a hidden tab or a wrong index.
void CMFCTabCtrl::GetTabRect(int index, CRect& rect) const
{
    rect.SetRectEmpty();
    if (!IsTabVisible(index))
        return;
    const QRect r = bar_->tabRect(index);
    if (r.isEmpty())
        return;
    rect = CRect(QRect(bar_->mapTo(widget(), r.topLeft()), r.size()));
    if (const TabExtra extra = extraOf(bar_, index); extra.placed) {
        const int origin = bar_->mapTo(widget(), QPoint(0, 0)).x();
        // The owner's own edges are answered, not the drawn ones: a tab placed at 10 to 60 with
        // its neighbour at 64 is drawn up to 64 but reported as ending at 60.
        rect.left = extra.left + origin;
        rect.right = extra.right + origin;
    }
}

// Takes control coordinates. Hidden tabs have empty rectangles and cannot be hit; a point in a gap
// gives -1.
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

// Leaves the button on the active tab alone, or on none when the feature is off. Tabs already in
// the right state are skipped, so repeated calls do not recreate the button.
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
            // Deleted later because the parent handles a click before the button's signal has
            // returned, and that can lead back here.
            old->deleteLater();
            continue;
        }
        auto* button = new QToolButton(bar_);
        button->setAutoRaise(true);
        button->setIcon(bar_->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
        button->setFixedSize(16, 16);
        const HWND self = GetSafeHwnd();
        // The control does not close anything itself: the parent gets the command with this
        // control's handle in lParam. Since the button sits on the active tab, that is the tab
        // meant. The handle is looked up at the click, and a control or parent that is gone ends
        // it quietly.
        QObject::connect(button, &QToolButton::clicked, button, [self] {
            CWnd* me = CWnd::FromHandle(self);
            if (CWnd* parent = me ? me->GetParent() : nullptr)
                parent->SendMessage(WM_COMMAND, AFX_TAB_CLOSE_COMMAND, LPARAM(self));
        });
        bar_->setTabButton(i, QTabBar::RightSide, button);
    }
}

// Clears the owner's placements, so they last until the next RecalcLayout and must then be set
// again through SetTabRect. The bar is measured anew just once, and not at all when no tab was
// placed.
void CMFCTabCtrl::AdjustTabs()
{
    bool dropped = false;
    for (int i = 0; i < GetTabsNum(); ++i)
        if (TabExtra extra = extraOf(bar_, i); extra.placed) {
            extra.placed = false;
            setExtra(bar_, i, extra);
            dropped = true;
        }
    if (dropped)
        static_cast<MeasuredTabBar*>(bar_)->relayout();
}

void CMFCTabCtrl::capTabWidths()
{
    // No tab is wider than a third of the screen (nor than SetTabMaxWidth's
    // width): a long name is elided, in the middle so that its extension
    // shows, instead of widening the window to the strip's widest tab,
    // which the strip always shows when it is the active one.
    const QScreen* screen = widget()->screen();
    const int third = std::max(1, (screen ? screen->availableGeometry().width() : 1536) / 3);
    // With 1920 pixels available the third is 640: an owner's limit of 200 gives 200, one of 900
    // gives 640. Without a screen the third is 1536 / 3 = 512.
    const int cap = maxTabWidth_ > 0 ? std::min(maxTabWidth_, third) : third;
    auto* measured = static_cast<MeasuredTabBar*>(bar_);
    if (measured->maxWidth != cap) {
        measured->maxWidth = cap;
        measured->relayout();
    }
}

void CMFCTabCtrl::RecalcLayout()
{
    if (!bar_)
        return;
    const int count = bar_->count();
    capTabWidths();
    if (!documentsMenuOn_) {
        for (int i = 0; i < count; ++i)
            bar_->setTabVisible(i, true);
        menuButton_->hide();
        AdjustTabs();
        return;
    }
    menuButton_->setVisible(count > 0);
    // The size hint is used because a button shown just now may not have its final size yet.
    const int available = widget()->width() - menuButton_->sizeHint().width();
    std::vector<int> widths;
    // Hidden tabs are measured too; otherwise they could not come back when the control grows.
    // This comes before AdjustTabs, so placed widths still count here.
    for (int i = 0; i < count; ++i)
        widths.push_back(static_cast<MeasuredTabBar*>(bar_)->wantedWidth(i));
    const std::vector<bool> visible = TabStripLayout::visibleTabs(widths, available, bar_->currentIndex());
    // Hiding the current tab can make the bar select another; the flag keeps that from reaching
    // the owner as an activation.
    updating_ = true;
    for (int i = 0; i < count; ++i)
        if (bar_->isTabVisible(i) != visible[std::size_t(i)])
            bar_->setTabVisible(i, visible[std::size_t(i)]);
    updating_ = false;
    AdjustTabs();
}

// Filled afresh at each opening, so the indices the actions capture match the tabs of that moment.
// Tabs hidden for lack of room are listed as well, which is how the user reaches them.
void CMFCTabCtrl::fillDocumentsMenu()
{
    documentsMenu_->clear();
    for (int i = 0; i < GetTabsNum(); ++i) {
        QAction* action = documentsMenu_->addAction(bar_->tabText(i));
        action->setCheckable(true);
        action->setChecked(i == GetActiveTab());
        QObject::connect(action, &QAction::triggered, documentsMenu_, [this, i] {
            // SetActiveTab is silent, so the owner is told here, as after a click on the tab.
            SetActiveTab(i);
            if (onActivated)
                onActivated(i);
        });
    }
}
