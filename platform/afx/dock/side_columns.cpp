// The side columns laid out by their solver as panes come and go, needs
// change, separators are dragged and the window changes size; the sides'
// widths shared in a narrow window.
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
#include <QResizeEvent>
#include <QRubberBand>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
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

namespace {
// Set while a layout of main's sides is posted.
constexpr const char* sidesPostedName = "celvaneSidesPosted";
bool sidesLaidOutLater(const QMainWindow* main) { return main->property(sidesPostedName).toBool(); }

// A tab behind its group's front one, out of the window where the dock
// area put it (its right edge where Qt puts every hidden tab's), takes a
// width keeping that edge: the dock area's next layout, which puts it back
// there at its new width, then moves it nowhere.
void resizeBehind(QDockWidget* tab, int width)
{
    tab->setGeometry(QRect(QPoint(tab->geometry().right() + 1 - width, tab->y()), QSize(width, tab->height())));
}
} // namespace

// The sides of main laid out again once the dock area has placed the panes
// that came or went there: once, however many changes ask for it before
// the event loop gets to it.
void shareSidesLater(QMainWindow* main)
{
    if (!main || !main->isVisible() || sidesLaidOutLater(main))
        return;
    main->setProperty(sidesPostedName, true);
    const QPointer<QMainWindow> window(main);
    QTimer::singleShot(0, main, [window] {
        if (!window)
            return;
        window->setProperty(sidesPostedName, QVariant());
        applySides(window);
    });
}

} // namespace DockPrivate

namespace DockPrivate {

// The panes docked and shown at a side of main. A dock in main's layout is
// main's own child (the layout takes it so), so the search goes no deeper:
// the tool bars' buttons and the panes' contents are thousands of widgets,
// and a pane in a floating frame or hidden beside the client area is in no
// side of main.
std::vector<std::pair<QDockWidget*, CDockablePane*>> panesAtSide(QMainWindow* main, Qt::DockWidgetArea area)
{
    std::vector<std::pair<QDockWidget*, CDockablePane*>> side;
    for (QDockWidget* dock : main->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!dock->isVisible() || dock->isFloating() || main->dockWidgetArea(dock) != area)
            continue;
        if (auto* pane = DynamicDowncast<CDockablePane>(CWnd::FromWidget(dock)))
            side.emplace_back(dock, pane);
    }
    return side;
}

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

int shownStripHeight(QMainWindow* main, const QDockWidget* dock)
{
    const QTabBar* strip = tabBarOf(main, dock);
    return strip && strip->isVisible() ? strip->height() : 0;
}

int captionsHeight(const SideColumn& column, int separator)
{
    int height = separator * int(column.entries.size() - 1);
    for (const ColumnSlot& slot : column.entries)
        height += slot.item.caption;
    return height;
}

Qt::DockWidgetArea areaLeftBy(QMainWindow* main, QDockWidget* own)
{
    return own->isFloating() ? Qt::NoDockWidgetArea : main->dockWidgetArea(own);
}

QDockWidget* standingTabOf(QMainWindow* main, const CDockablePane& pane)
{
    const std::vector<CDockablePane*> group = CTabbedPane::tabsOf(&pane);
    if (group.size() < 2)
        return pane.dockWidget();
    for (const CDockablePane* tab : group)
        if (tab && tab->dockWidget()->isVisible() && main->rect().intersects(tab->dockWidget()->geometry()))
            return tab->dockWidget();
    return nullptr;
}

int chosenOf(const QDockWidget* dock) { return std::max(0, dock->property(chosenName).toInt()); }

int placedOf(const QDockWidget* dock) { return std::max(0, dock->property(placedName).toInt()); }

void markPlaced(QDockWidget* dock, int stamp)
{
    static int last = 0;
    if (stamp <= 0)
        stamp = ++last;
    last = std::max(last, stamp);
    dock->setProperty(placedName, stamp);
}

// A pane as an item of its column: its caption and least rows, its caption
// and every row, how more height serves it, the height the user chose, its
// caption alone.
ColumnItem itemOf(const CDockablePane& pane)
{
    const int caption = pane.GetCaptionHeight();
    const int floor = caption + std::max(0, pane.GetLeastHeight());
    ColumnItem item{floor, std::max(floor, caption + std::max(0, pane.GetNeededHeight())), extraOf(pane),
                    chosenOf(pane.dockWidget()), caption};
    for (const int whole : pane.GetWholeHeights())
        item.wholes.push_back(caption + whole);
    for (const int first : pane.GetFirstHeights())
        item.firsts.push_back(caption + first);
    return item;
}

ColumnItem slotItem(const ColumnSlot& slot, const std::function<ColumnItem(const CDockablePane&)>& answer)
{
    // Every tab keeps its floor, so that any of them comes forward usable;
    // what the group shows, and what more height does for it, are its
    // front tab's.
    ColumnItem item;
    for (const auto& [dock, pane] : slot.tabs) {
        const ColumnItem one = answer(*pane);
        item.floor = std::max(item.floor, one.floor);
        if (dock == slot.front) {
            item.full = one.full;
            item.extra = one.extra;
            item.wholes = one.wholes;
            item.firsts = one.firsts;
        }
        item.chosen = std::max(item.chosen, one.chosen);
        item.caption = std::max(item.caption, one.caption);
    }
    item.full = std::max(item.full, item.floor);
    item.floor += slot.strip;
    item.full += slot.strip;
    item.caption += slot.strip;
    for (int& whole : item.wholes)
        whole += slot.strip;
    for (int& first : item.firsts)
        first += slot.strip;
    if (item.chosen > 0)
        item.chosen += slot.strip;
    return item;
}

namespace {

// The tab strip of dock's group where it shows in main's window.
const QTabBar* stripInWindow(QMainWindow* main, const QDockWidget* dock)
{
    const QTabBar* bar = tabBarOf(main, dock);
    return bar && bar->isVisible() && main->rect().intersects(bar->geometry()) ? bar : nullptr;
}

} // namespace

// The columns docked at a side of main, by their left edges, each slot's
// item stated (leaveOut: a pane not counted, as a dragged one).
std::vector<SideColumn> columnsAt(QMainWindow* main, Qt::DockWidgetArea area, const QDockWidget* leaveOut)
{
    std::map<int, SideColumn> byLeft;
    std::map<QDockWidget*, std::pair<int, std::size_t>> slotOfFirst; // a group's first tab: its column, slot
    for (const auto& [dock, pane] : panesAtSide(main, area)) {
        if (leaveOut && movesWith(dock, leaveOut))
            continue;
        const std::vector<CDockablePane*> group = CTabbedPane::tabsOf(pane);
        // A group stands where its standing tab does, or where its strip
        // shows while its column gives it too little height for a tab.
        const QDockWidget* standing = standingTabOf(main, *pane);
        const QTabBar* shownStrip = standing ? nullptr : stripInWindow(main, dock);
        const int x = standing ? standing->x() : shownStrip ? shownStrip->x() : dock->x();
        SideColumn& column = byLeft[x];
        column.left = x;
        QDockWidget* first = group.empty() || !group.front() ? dock : group.front()->dockWidget();
        const auto found = slotOfFirst.find(first);
        ColumnSlot* slot = nullptr;
        if (found != slotOfFirst.end() && found->second.first == x && found->second.second < column.entries.size()) {
            slot = &column.entries[found->second.second];
        } else {
            slotOfFirst[first] = {x, column.entries.size()};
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
            QDockWidget* standing = standingTabOf(main, *slot.tabs.front().second);
            const QTabBar* shownStrip = standing ? nullptr : stripInWindow(main, slot.front);
            if (!standing)
                standing = slot.front;
            slot.place = shownStrip ? shownStrip->geometry() : standing->geometry();
            if (const QTabBar* strip = tabBarOf(main, standing); strip && strip->isVisible() && !shownStrip)
                slot.place = slot.place.united(strip->geometry());
            // A group's floor holds its tab strip whole.
            slot.strip =
                bar && slot.tabs.size() > 1 ? (bar->isVisible() ? bar->height() : bar->sizeHint().height()) : 0;
            // A tab behind stands out of the window at the width it last
            // showed at (Qt leaves it so); it answers at its column's,
            // which it comes forward at (a table that wraps by width).
            const int width = shownStrip ? shownStrip->width() : standing->width();
            slot.item = slotItem(slot, [&](const CDockablePane& tab) {
                return tab.dockWidget() != standing && tab.dockWidget()->width() != width ? itemAtWidth(tab, width)
                                                                                          : itemOf(tab);
            });
        }
        std::sort(column.entries.begin(), column.entries.end(),
                  [](const ColumnSlot& a, const ColumnSlot& b) { return a.place.top() < b.place.top(); });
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

bool movesGroup(const QDockWidget* own) { return own && own->property(movesGroupName).toBool(); }

bool movesWith(const QDockWidget* dock, const QDockWidget* own)
{
    if (dock == own)
        return true;
    if (!movesGroup(own))
        return false;
    const CDockablePane* pane = paneOf(const_cast<QDockWidget*>(own));
    const std::vector<CDockablePane*> group = CTabbedPane::tabsOf(pane);
    return std::any_of(group.begin(), group.end(),
                       [dock](const CDockablePane* tab) { return tab && tab->dockWidget() == dock; });
}

std::vector<std::pair<QDockWidget*, CDockablePane*>> movingTabs(QDockWidget* own)
{
    std::vector<std::pair<QDockWidget*, CDockablePane*>> tabs;
    CDockablePane* pane = paneOf(own);
    if (!pane)
        return tabs;
    tabs.emplace_back(own, pane);
    if (movesGroup(own))
        for (CDockablePane* tab : CTabbedPane::tabsOf(pane))
            if (tab && tab != pane && tab->dockWidget() && tab->dockWidget()->isVisible())
                tabs.emplace_back(tab->dockWidget(), tab);
    return tabs;
}

std::vector<ColumnItem> itemsOf(const SideColumn& column)
{
    std::vector<ColumnItem> items;
    for (const ColumnSlot& slot : column.entries)
        items.push_back(slot.item);
    return items;
}

} // namespace DockPrivate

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

namespace DockPrivate {

// A pane's least content width while its row cannot hold its panes at
// their minimum widths (-1: its whole minimum), its minimum updated when
// that changes.
void squeeze(CDockablePane& pane, int narrowed)
{
    QDockWidget* dock = pane.dockWidget();
    if (!dock->property(squeezedWidthName).isValid() || dock->property(squeezedWidthName).toInt() != narrowed) {
        dock->setProperty(squeezedWidthName, narrowed);
        pane.UpdateMinimum();
        // The dock states its new minimum to the dock area now, not once its
        // posted layout request comes round, so that the columns are laid
        // out at the widths the dock area narrows them to. Laid out at the
        // widths before, a group kept the floor its tab behind has there:
        // no resize tells a tab behind, so no changed need lays the column
        // out again once it narrows.
        if (QLayout* own = dock->layout())
            own->activate();
    }
}

// The widths a restored layout gives back to the columns of the sides, or
// to the panes of a line, once the room holds them all (a column or pane
// the layout did not know keeps its own width), until the user changes
// the layout.
class RestoredWidths {
public:
    // One column (or one place of a line): its panes, and the least width
    // they share.
    void add(const std::vector<CDockablePane*>& panes, int least)
    {
        int restored = 0;
        for (const CDockablePane* pane : panes)
            restored = std::max(restored, pane->dockWidget()->property(restoredWidthName).toInt());
        // The pane that stands in the window: a tab behind keeps the width
        // it last showed at.
        QDockWidget* front = panes.front()->dockWidget();
        for (const CDockablePane* pane : panes)
            if (pane->dockWidget()->isVisible() && main_->rect().intersects(pane->dockWidget()->geometry())) {
                front = pane->dockWidget();
                break;
            }
        total_ += restored > 0 ? std::max(restored, least) : front->width();
        if (restored > 0) {
            docks_ << front;
            widths_ << std::max(restored, least);
            for (const CDockablePane* pane : panes)
                tabs_.emplace_back(pane->dockWidget(), front);
        }
    }
    void apply(int room) const
    {
        if (docks_.isEmpty() || total_ > room)
            return;
        for (int i = 0; i < docks_.size(); ++i)
            if (docks_[i]->width() != widths_[i]) {
                main_->resizeDocks(docks_, widths_, Qt::Horizontal);
                if (QLayout* layout = main_->layout())
                    layout->activate();
                break;
            }
        // A group's tabs behind its standing one stand out of the window
        // at the size they last had, which Qt leaves them (after a restart
        // not their group's), and the dock area holds the whole group to
        // each tab's minimum, which follows the tab's width (a table that
        // wraps): a tab behind narrower than its group would hold the
        // group above the height it was left at. They take the width their
        // group shows at too: the one the dock area gave, which a line
        // alone across the window has whatever width it was restored at.
        // Taking the width asked for instead, a tab behind would swap
        // between that and its group's at every layout of the sides, each
        // swap changing its needs and asking for the next layout.
        for (const auto& [tab, front] : tabs_)
            if (!main_->rect().intersects(tab->geometry()) && tab->width() != front->width())
                resizeBehind(tab, front->width());
    }

    explicit RestoredWidths(QMainWindow* main) : main_(main) {}

private:
    QMainWindow* main_;
    QList<QDockWidget*> docks_;
    QList<int> widths_;
    std::vector<std::pair<QDockWidget*, QDockWidget*>> tabs_; // a tab and the pane standing for it
    long long total_ = 0;
};

int sideColumnsRoom(const QMainWindow* main, std::size_t columns)
{
    // The client area keeps its least width (a pixel): columns shared out of
    // the whole width would ask the dock area for more than the window, and
    // it would take the pixel from one column or another as its last sizes
    // fall, a restart's too, where a pane that wraps by width stands a row
    // higher or lower.
    const QWidget* central = main->centralWidget();
    return main->width() - separatorOf(main) * int(columns) -
           (central && columns > 0 ? std::max(0, central->minimumWidth()) : 0);
}

// Places side by side (the columns of the sides, or the panes of a line),
// each its panes: narrowed by ShareSideWidths while room cannot hold them
// at their minimum widths, each place at its panes' widest, and given the
// widths of a restored layout back from their narrowed least whenever room
// holds them, so that the widths a narrow window showed (the pixels the
// dock area gave one place over its share among them) come back over a
// restart.
void shareWidths(QMainWindow* main, const std::vector<std::vector<CDockablePane*>>& places, int room)
{
    std::vector<int> widths;
    for (const std::vector<CDockablePane*>& panes : places) {
        int width = 0;
        for (const CDockablePane* pane : panes)
            width = std::max(width, int(pane->GetMinSize().cx));
        widths.push_back(width);
    }
    const std::vector<int> shares = ShareSideWidths(room, widths);
    RestoredWidths restored(main);
    for (std::size_t i = 0; i < places.size(); ++i) {
        for (CDockablePane* pane : places[i])
            squeeze(*pane, shares[i] < widths[i] ? shares[i] : -1);
        restored.add(places[i], std::min(shares[i], widths[i]));
    }
    restored.apply(room);
}

// The columns of the left and right sides, narrowed while the window cannot
// hold them at their minimum widths: Qt would otherwise lay one side's docks
// over the other's. The central view gives way first.
void applyWidths(QMainWindow* main)
{
    std::vector<std::vector<CDockablePane*>> columns;
    for (const Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea}) {
        std::map<int, std::vector<CDockablePane*>> byLeft;
        // A group's tabs behind its standing one take its column's width,
        // and make no column.
        for (const auto& [dock, pane] : panesAtSide(main, area))
            if (const QDockWidget* standing = standingTabOf(main, *pane))
                byLeft[standing->x()].push_back(pane);
        for (auto& [x, panes] : byLeft)
            columns.push_back(std::move(panes));
    }
    shareWidths(main, columns, sideColumnsRoom(main, columns.size()));
}

// The panes of each line at the top and bottom, side by side, narrowed
// while the window cannot hold them at their minimum widths (Qt would lay
// the last ones beyond the window's edge), until the user changes the
// layout. A group counts once, at its standing tab's place, and its tabs
// share its width.
void shareLineWidths(QMainWindow* main)
{
    const int separator = separatorOf(main);
    for (const Qt::DockWidgetArea area : {Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea}) {
        std::map<int, std::map<int, std::vector<CDockablePane*>>> lines; // top, left: the panes there
        for (const auto& [dock, pane] : panesAtSide(main, area))
            if (const QDockWidget* standing = standingTabOf(main, *pane))
                lines[standing->y()][standing->x()].push_back(pane);
        for (auto& [top, line] : lines) {
            std::vector<std::vector<CDockablePane*>> places;
            for (auto& [left, panes] : line)
                places.push_back(std::move(panes));
            shareWidths(main, places, main->width() - separator * int(places.size() - 1));
        }
    }
}

void forgetRestoredWidths(QMainWindow* main)
{
    for (QDockWidget* dock : main->findChildren<QDockWidget*>())
        dock->setProperty(restoredWidthName, QVariant());
}

// Each column of the side laid out by ColumnLayout: every item gets its
// height (the dock area leaves their sum as it is), and each pane's minimum
// keeps its floor, or, collapsed while the column cannot hold every floor,
// the first blocks it shows whole, so that Qt never lays a dock over its
// neighbour.
void applySide(QMainWindow* main, Qt::DockWidgetArea area, int height)
{
    // The docks at the sizes the dock area was last given (a drop's, a
    // restored layout's), not at those of the last pass.
    if (QLayout* layout = main->layout())
        layout->activate();
    QList<QDockWidget*> docks;
    QList<int> heights;
    for (SideColumn& column : columnsAt(main, area)) {
        if (height >= 0)
            column.room = height - separatorOf(main) * int(column.entries.size() - 1);
        const std::vector<int> solved = ColumnLayout::Solve(column.room, itemsOf(column));
        for (std::size_t i = 0; i < column.entries.size(); ++i) {
            const ColumnSlot& slot = column.entries[i];
            const int body = std::max(1, solved[i] - slot.strip);
            for (const auto& [dock, pane] : slot.tabs) {
                const int content = std::max(0, body - pane->GetCaptionHeight());
                // Collapsed, it holds the first blocks it shows whole; the
                // rest of what the column gives it, left once the floors are
                // met, gives way first where the window grows lower.
                int floor = -1;
                if (content < std::max(0, pane->GetLeastHeight())) {
                    floor = 0;
                    for (const int first : pane->GetFirstHeights())
                        if (first <= content)
                            floor = std::max(floor, first);
                }
                if (!dock->property(contentFloorName).isValid() || dock->property(contentFloorName).toInt() != floor) {
                    dock->setProperty(contentFloorName, floor);
                    pane->UpdateMinimum();
                }
                dock->setProperty(laidName, body);
                const QString key = needKey(*pane);
                dock->setProperty(laidNeedName, key);
                noteLaidKey(dock, key);
            }
            // The dock area sizes a group as a whole, its tab strip with it.
            docks << slot.front;
            heights << (slot.strip > 0 ? std::max(1, solved[i]) : body);
        }
    }
    if (!docks.isEmpty())
        main->resizeDocks(docks, heights, Qt::Vertical);
}

std::vector<LinePlace> linePlacesOf(QMainWindow* main)
{
    std::vector<LinePlace> places;
    std::map<QDockWidget*, std::size_t> byStanding;
    // Shown ones: not hidden themselves, as the layout is also saved once
    // the frame is hidden at the close.
    const auto shown = [main](QDockWidget* dock) {
        const Qt::DockWidgetArea area = main->dockWidgetArea(dock);
        return !dock->isHidden() && !dock->isFloating() &&
               (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea);
    };
    // Docked ones are main's own children (see panesAtSide).
    for (QDockWidget* dock : main->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const CDockablePane* pane = paneOf(dock);
        if (!pane || !shown(dock))
            continue;
        QDockWidget* standing = nullptr;
        const std::vector<CDockablePane*> group = CTabbedPane::tabsOf(pane);
        if (group.size() < 2)
            standing = dock;
        for (const CDockablePane* tab : group)
            if (!standing && tab && shown(tab->dockWidget()) && main->rect().intersects(tab->dockWidget()->geometry()))
                standing = tab->dockWidget();
        if (!standing)
            continue;
        const auto [at, added] = byStanding.try_emplace(standing, places.size());
        if (added) {
            LinePlace place;
            place.standing = standing;
            place.strip = shownStripHeight(main, standing);
            places.push_back(std::move(place));
        }
        LinePlace& place = places[at->second];
        place.tabs.push_back(dock);
        place.chosen = std::max(place.chosen, chosenOf(dock));
    }
    return places;
}

int usableLineHeight(const std::vector<std::pair<const LinePlace*, int>>& places)
{
    int usable = 0;
    for (const auto& [place, width] : places) {
        int floor = 0, full = 0;
        for (QDockWidget* tab : place->tabs) {
            const CDockablePane* pane = paneOf(tab);
            if (!pane)
                continue;
            const ColumnItem item = itemAtWidth(*pane, width);
            floor = std::max(floor, item.floor);
            if (tab == place->standing) {
                if (item.extra == ColumnItem::Extra::Serves)
                    return 0;
                full = item.full;
            }
        }
        usable = std::max(usable, std::max(floor, full) + place->strip);
    }
    return usable;
}

int cornerColumnsLack(QMainWindow* main, Qt::DockWidgetArea side, const QDockWidget* leaveOut)
{
    int lack = noColumnsLack;
    for (const SideColumn& column : cornerColumns(main, alignOf(side), leaveOut)) {
        int floors = separatorOf(main) * int(column.entries.size() - 1);
        for (const ColumnSlot& slot : column.entries)
            floors += slot.item.floor;
        lack = std::max(lack, floors - column.room);
    }
    return lack;
}

std::pair<int, int> lineOf(QMainWindow* main, const LinePlace& place)
{
    return {int(main->dockWidgetArea(place.standing)), place.standing->y()};
}

std::map<std::pair<int, int>, int> lineChoices(QMainWindow* main, const std::vector<LinePlace>& places)
{
    std::map<std::pair<int, int>, int> choices;
    for (const LinePlace& place : places) {
        if (place.chosen <= 0)
            continue;
        const int choice = place.chosen + place.strip;
        const auto [at, added] = choices.try_emplace(lineOf(main, place), choice);
        if (!added)
            at->second = std::min(at->second, choice);
    }
    return choices;
}

namespace {
// Set on a main window by its lines' last layout: the lines as it left
// them, in the room it had (linesState).
constexpr const char* linesLaidName = "celvaneLinesLaid";

// What the lines' layout reads of the lines at the top and bottom and of
// the room they share: the window's size and least height, the client
// area's place and least height, and each line with its panes, its
// height, its choice and its floor (where its panes stand along it is no
// part of it).
QString linesState(QMainWindow* main, const std::vector<LinePlace>& places)
{
    struct Line {
        int height = 0, floor = 0;
        QStringList names;
    };
    std::map<std::pair<int, int>, Line> lines;
    for (const LinePlace& place : places) {
        Line& line = lines[lineOf(main, place)];
        line.height = std::max(line.height, place.standing->height() + place.strip);
        for (QDockWidget* tab : place.tabs) {
            line.floor = std::max(line.floor, QWidgetItem(tab).minimumSize().height() + place.strip);
            line.names << tab->objectName();
        }
    }
    const std::map<std::pair<int, int>, int> choices = lineChoices(main, places);
    const QLayout* layout = main->layout();
    QWidget* central = main->centralWidget();
    QString state = QStringLiteral("%1x%2 %3")
                        .arg(main->width())
                        .arg(main->height())
                        .arg(layout ? layout->totalMinimumSize().height() : 0);
    if (central)
        state += QStringLiteral(" %1+%2 %3")
                     .arg(central->y())
                     .arg(central->height())
                     .arg(QWidgetItem(central).minimumSize().height());
    for (auto& [key, line] : lines) {
        line.names.sort();
        const auto choice = choices.find(key);
        state += QStringLiteral("; %1 %2: %3 %4 %5 %6")
                     .arg(key.first)
                     .arg(key.second)
                     .arg(line.height)
                     .arg(choice == choices.end() ? 0 : choice->second)
                     .arg(line.floor)
                     .arg(line.names.join(u','));
    }
    return state;
}

// A line of a side as asked for at a layout: its places, the height it
// asks for (its new one, else the one it stood at) and its floor.
struct AskedLine {
    std::vector<const LinePlace*> places;
    int ask = 0;
    int floor = 0;
};

// The lines of a side asked for more than its room share what they lack as
// one list (ColumnLayout::ShareLines), as the drop places reckon them. The
// dock area shrinks them so only where it holds them in one list: where it
// nests them (lines docked above or below a pane of a line keep a box of
// their own inside the side's), it shares the side's room between the
// boxes first and the lines would end elsewhere than the place showed.
// Each line takes its share of the room the dock area gave the side, which
// it then keeps whatever the nesting.
void shareSideLines(QMainWindow* main, Qt::DockWidgetArea area, const std::vector<AskedLine>& lines)
{
    if (lines.size() < 2)
        return;
    std::vector<int> asks, floors, now;
    int room = 0, asked = 0, floorSum = 0;
    for (const AskedLine& line : lines) {
        int height = 0;
        for (const LinePlace* place : line.places)
            height = std::max(height, place->standing->height() + place->strip);
        now.push_back(height);
        floors.push_back(line.floor);
        asks.push_back(std::max(line.ask, line.floor));
        room += height;
        asked += asks.back();
        floorSum += line.floor;
    }
    // Room for every ask leaves nothing to share; a side held below its
    // floors is the window's to level.
    if (asked <= room || floorSum > room)
        return;
    const std::vector<int> shares =
        ColumnLayout::ShareLines(asks, floors, lines.size(), area == Qt::TopDockWidgetArea, room);
    if (shares == now)
        return;
    QList<QDockWidget*> docks;
    QList<int> heights;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        docks << lines[i].places.front()->standing;
        heights << shares[i];
    }
    main->resizeDocks(docks, heights, Qt::Vertical);
    if (QLayout* layout = main->layout())
        layout->activate();
}
} // namespace

// The lines of panes at the top and bottom keep the heights the user chose
// for them (a drop, a separator dragged, a restored layout): a window shown
// smaller first squeezes a line, and the dock area would hand what the line
// gave up to the client area and the side columns once the window grows.
// A group is sized once, through its standing tab, its strip with it.
void applyLines(QMainWindow* main)
{
    QLayout* layout = main->layout();
    // A pane of a line keeps its floor whole: a minimum its column lowered
    // before it moved here is not the line's.
    for (const Qt::DockWidgetArea area : {Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea})
        for (const auto& [dock, pane] : panesAtSide(main, area))
            if (dock->property(contentFloorName).isValid() && dock->property(contentFloorName).toInt() >= 0) {
                dock->setProperty(contentFloorName, -1);
                pane->UpdateMinimum();
            }
    if (layout)
        layout->activate();
    shareLineWidths(main);
    if (layout)
        layout->activate();
    // A tab behind the front one of a group in a line stands out of the
    // window at the width it last showed at, where the dock area reads its
    // minimum: it takes the width its group stands at, which it comes
    // forward at, so that the line's minimum holds every tab's floor there
    // (a pane that wraps by width stands higher in a narrower line).
    for (const LinePlace& place : linePlacesOf(main))
        for (QDockWidget* tab : place.tabs)
            if (tab != place.standing && tab->width() != place.standing->width() &&
                !main->rect().intersects(tab->geometry()))
                resizeBehind(tab, place.standing->width());
    // A pane's floor follows its width (a bar that wraps): one just docked
    // into a line states the minimum of the width it came at until its own
    // layout has run, and the line would be asked for that.
    for (const Qt::DockWidgetArea area : {Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea})
        for (const auto& [dock, pane] : panesAtSide(main, area)) {
            if (QLayout* own = dock->layout())
                own->activate();
            pane->UpdateMinimum();
            const QString key = needKey(*pane);
            dock->setProperty(laidNeedName, key);
            noteLaidKey(dock, key);
        }
    if (layout)
        layout->activate();
    QList<QDockWidget*> docks;
    QList<int> heights;
    const std::vector<LinePlace> places = linePlacesOf(main);
    // A line is never asked for less than its floor, the highest minimum of
    // its panes: a pane's choice made in another line (it was hidden there,
    // or that line has since grown) can be lower, and the dock area, asked
    // for less than a line's minimum, squeezes every line of its side down
    // to theirs, a new line too, the client area taking the rest.
    // A group's is its tabs' highest, the tabs behind too: the dock area
    // holds the group at the greatest of their minimums, and a line asked
    // for less would hold the other lines of its side below their choices.
    std::map<std::pair<int, int>, int> floors; // by side and top
    for (const LinePlace& place : places) {
        int& floor = floors[lineOf(main, place)];
        for (QDockWidget* tab : place.tabs)
            floor = std::max(floor, QWidgetItem(tab).minimumSize().height() + place.strip);
    }
    // A line's places ask for one height, the line's choice: asked for
    // several, the dock area would give the line the last one asked.
    const std::map<std::pair<int, int>, int> choices = lineChoices(main, places);
    for (const LinePlace& place : places) {
        const auto choice = choices.find(lineOf(main, place));
        if (place.chosen <= 0 || choice == choices.end())
            continue;
        const int height = std::max(choice->second, floors[lineOf(main, place)]);
        if (height - place.strip != place.standing->height()) {
            docks << place.standing;
            heights << height;
        }
    }
    // Lines that stand as the last layout left them, with the same panes,
    // choices and floors in the same room, stand at the shares it gave
    // them: asked again, the dock area would share their room anew from the
    // heights they stand at, and a line no height was chosen for would give
    // another part of its height to the lines held below their choices at
    // every layout, where a drop place shows the lines as they stand.
    const bool asLaid = main->property(linesLaidName).toString() == linesState(main, places);
    if (!docks.isEmpty() && !asLaid) {
        // The lines of each side in the window, top to bottom, as asked for.
        std::map<std::pair<int, int>, AskedLine> asked;
        for (const LinePlace& place : places) {
            if (!main->rect().intersects(place.standing->geometry()))
                continue;
            AskedLine& line = asked[lineOf(main, place)];
            line.places.push_back(&place);
            line.ask = std::max(line.ask, place.standing->height() + place.strip);
            line.floor = floors[lineOf(main, place)];
        }
        for (qsizetype i = 0; i < docks.size(); ++i)
            for (const LinePlace& place : places)
                if (place.standing == docks[i] && asked.count(lineOf(main, place)))
                    asked[lineOf(main, place)].ask = heights[i];
        main->resizeDocks(docks, heights, Qt::Vertical);
        if (layout)
            layout->activate();
        for (const Qt::DockWidgetArea area : {Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea}) {
            std::vector<AskedLine> side;
            for (const auto& [key, line] : asked)
                if (key.first == int(area))
                    side.push_back(line);
            shareSideLines(main, area, side);
        }
    }
    // The dock area resizes docks, and keeps which tab stands.
    for (const LinePlace& place : places)
        for (QDockWidget* tab : place.tabs)
            tab->setProperty(laidName, place.standing->height());
    noteLinesLaid(main);
}

void noteLinesLaid(QMainWindow* main) { main->setProperty(linesLaidName, linesState(main, linePlacesOf(main))); }

bool linesStandAsLaid(QMainWindow* main)
{
    return main->property(linesLaidName).toString() == linesState(main, linePlacesOf(main));
}

namespace {
// Whether the dock reaches into another docked pane: a line the dock area
// cuts below its panes' minimums leaves its docks at their minimums, over
// the line beyond it. Its height then reads its minimum, not its line's.
bool overlapsAnother(QMainWindow* main, const QDockWidget* dock)
{
    if (!main->rect().intersects(dock->geometry()))
        return false;
    for (QDockWidget* other : main->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (other != dock && other->isVisible() && !other->isFloating() &&
            main->dockWidgetArea(other) != Qt::NoDockWidgetArea && other->geometry().intersects(dock->geometry()))
            return true;
    return false;
}
} // namespace

void sidePanesGiveWay(QMainWindow* main)
{
    for (const Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea})
        for (const auto& [dock, pane] : panesAtSide(main, area)) {
            dock->setProperty(contentFloorName, 0);
            pane->UpdateMinimum();
            // The dock states its lower minimum to the dock area now, not
            // once its posted layout request comes round.
            if (QLayout* own = dock->layout())
                own->activate();
        }
}

// A line the side panes' minimums hold below the height chosen for it (a
// restored layout, a window grown, a pane come into a side column), or
// push past the window's edge (a new line where the columns kept their
// floors), or cut below its panes' minimums (the window over the least
// height its layout states, the dock area still gives the side columns
// their floors and cuts the highest line), takes its height inside the
// window: those minimums follow their columns' layout at the room the
// lines left them before, so they would keep the line short, out of the
// window or under its panes. The side panes give way to
// their captions while the line takes its height, and the columns are laid
// out again in the room it leaves.
void releaseHeldLines(QMainWindow* main)
{
    const QLayout* layout = main->layout();
    bool held = layout && layout->totalMinimumSize().height() > main->height();
    const std::vector<LinePlace> places = linePlacesOf(main);
    const std::map<std::pair<int, int>, int> choices = lineChoices(main, places);
    for (const LinePlace& place : places) {
        const auto choice = choices.find(lineOf(main, place));
        held = held || (choice != choices.end() && choice->second > place.standing->height() + place.strip) ||
               overlapsAnother(main, place.standing);
    }
    if (!held)
        return;
    sidePanesGiveWay(main);
    applyLines(main);
    for (const Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea})
        applySide(main, area);
}

int roomForLines(QMainWindow* main, const QDockWidget* leaveOut)
{
    QWidget* central = main->centralWidget();
    // The lines start where the first top line stands, leaveOut's too: a
    // line it leaves stays there (a group keeps a tab in it), and one it
    // held alone goes, the lines after it and the client area moving up
    // into its room.
    int above = central ? central->y() : 0;
    for (const auto& [dock, pane] : panesAtSide(main, Qt::TopDockWidgetArea))
        if (main->rect().intersects(dock->geometry()))
            above = std::min(above, dock->y());
    int below = 0;
    if (const auto* bar = main->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly); bar && bar->isVisible())
        below = main->height() - bar->y();
    int client = central ? QWidgetItem(central).minimumSize().height() : 0;
    for (const Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea})
        for (const SideColumn& column : columnsAt(main, area, leaveOut))
            client = std::max(client, captionsHeight(column, separatorOf(main)));
    return main->height() - above - below - client;
}

int linesLack(QMainWindow* main, const std::vector<std::pair<int, int>>& sidesAndFloors, const QDockWidget* leaveOut)
{
    std::map<int, int> perSide;
    int height = 0;
    for (const auto& [side, floor] : sidesAndFloors) {
        ++perSide[side];
        height += floor;
    }
    for (const auto& [side, count] : perSide)
        height += count * separatorOf(main);
    return height - roomForLines(main, leaveOut);
}

// A window lower than its lines' floors, the client area's least height
// and the side columns' captions together (a pane shown into a full side,
// a smaller screen): the dock area would lay the lines out below their
// panes' minimums, the panes reaching over the next line or out of the
// window. The lines give the height they lack instead, the highest first,
// down to one height (ColumnLayout::LevelLines), and each pane of a line
// held below its floor takes the line's height as its minimum, so that
// its blocks give way whole inside it.
void fitLinesToWindow(QMainWindow* main)
{
    QLayout* layout = main->layout();
    if (!layout)
        return;
    layout->activate();
    const std::vector<LinePlace> places = linePlacesOf(main);
    // The lines in the window's order: the top ones, then the bottom ones.
    std::map<std::pair<int, int>, std::vector<const LinePlace*>> lines;
    for (const LinePlace& place : places)
        if (main->rect().intersects(place.standing->geometry()))
            lines[{int(main->dockWidgetArea(place.standing)), place.standing->y()}].push_back(&place);
    // A group the dock area holds too low for any tab (the lines squeezed
    // below their floors, as a line's lowered floors are restored) has no
    // tab in the window, only its strip: it counts in the line its strip
    // stands in, at the foot of its place, and is levelled with it. Left
    // out, it would keep its whole floor and stand over the lines beyond.
    std::vector<LinePlace> stripOnly;
    {
        std::vector<const QDockWidget*> placed;
        for (const LinePlace& place : places)
            placed.insert(placed.end(), place.tabs.begin(), place.tabs.end());
        std::map<const QTabBar*, std::size_t> byStrip;
        for (const Qt::DockWidgetArea area : {Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea})
            for (const auto& [dock, pane] : panesAtSide(main, area)) {
                if (dock->isHidden() || dock->isFloating() ||
                    std::find(placed.begin(), placed.end(), dock) != placed.end())
                    continue;
                const QTabBar* strip = stripInWindow(main, dock);
                if (!strip)
                    continue;
                const auto [at, added] = byStrip.try_emplace(strip, stripOnly.size());
                if (added) {
                    LinePlace place;
                    place.standing = dock;
                    place.strip = strip->height();
                    stripOnly.push_back(std::move(place));
                }
                stripOnly[at->second].tabs.push_back(dock);
            }
        for (const auto& [strip, index] : byStrip) {
            const LinePlace& place = stripOnly[index];
            const int area = int(main->dockWidgetArea(place.standing));
            // The line the strip's foot stands in: the nearest one above it
            // with no place across the strip's width (a line's places stand
            // side by side), else a line of the group's own.
            const QRect span = strip->geometry();
            std::pair<int, int> key{area, span.y()};
            for (const auto& [line, inLine] : lines) {
                if (line.first != area || line.second > span.bottom())
                    continue;
                const bool across = std::any_of(inLine.begin(), inLine.end(), [&span](const LinePlace* other) {
                    return other->standing->x() <= span.right() && other->standing->geometry().right() >= span.x();
                });
                key = across ? std::pair<int, int>{area, span.y()} : line;
            }
            lines[key].push_back(&place);
        }
    }
    std::vector<int> floors, captions;
    std::vector<std::pair<int, int>> sidesAndFloors;
    for (const auto& [key, line] : lines) {
        int floor = 0, caption = 0;
        for (const LinePlace* place : line)
            for (QDockWidget* tab : place->tabs)
                if (const CDockablePane* pane = paneOf(tab)) {
                    floor = std::max(floor, QWidgetItem(tab).minimumSize().height() + place->strip);
                    caption = std::max(caption, pane->GetCaptionHeight() + place->strip);
                }
        floors.push_back(floor);
        captions.push_back(caption);
        sidesAndFloors.emplace_back(key.first, floor);
    }
    const int lack = linesLack(main, sidesAndFloors, nullptr);
    if (lack <= 0)
        return;
    const std::vector<int> heights = ColumnLayout::LevelLines(floors, captions, lack);
    QList<QDockWidget*> docks;
    QList<int> sizes;
    std::size_t i = 0;
    for (const auto& [key, line] : lines) {
        const int height = heights[i++];
        for (const LinePlace* place : line) {
            for (QDockWidget* tab : place->tabs)
                if (CDockablePane* pane = paneOf(tab)) {
                    const int content = std::max(0, height - place->strip - pane->GetCaptionHeight());
                    if (content < std::max(0, pane->GetLeastHeight())) {
                        tab->setProperty(contentFloorName, content);
                        pane->UpdateMinimum();
                        if (QLayout* own = tab->layout())
                            own->activate();
                    }
                    tab->setProperty(laidName, height - place->strip);
                }
            docks << place->standing;
            sizes << height;
        }
    }
    layout->activate();
    main->resizeDocks(docks, sizes, Qt::Vertical);
    layout->activate();
    for (const Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea})
        applySide(main, area);
}

// One pass over main's docks: the sides' widths, the lines, the side
// columns, the lines the columns held short, and the lines a window too
// low for their floors holds below them.
void applySides(QMainWindow* main)
{
    applyWidths(main);
    applyLines(main);
    for (const Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea})
        applySide(main, area);
    releaseHeldLines(main);
    fitLinesToWindow(main);
}

// Lays the sides out again as the window changes size, and takes the
// heights the user gave the panes by dragging a side's separators as their
// chosen ones.
class SideShares : public QObject {
public:
    explicit SideShares(QMainWindow* main) : QObject(main), main_(main) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only these events matter; the others include the child events a
        // window sends as it is destroyed, when it is no main window any more.
        const QEvent::Type type = event->type();
        if (type != QEvent::Resize && type != QEvent::LayoutRequest && type != QEvent::MouseButtonRelease)
            return false;
        // The client area changes height without the window as a bar
        // comes, goes or wraps (a paint image opened shows its own tools):
        // the side columns are laid out in the room they then have (the
        // dock area alone takes the difference from one pane). The lines
        // at the top and bottom keep theirs.
        if (watched == main_ && type != QEvent::MouseButtonRelease)
            if (QWidget* central = main_->centralWidget(); central != central_) {
                if (central_)
                    central_->removeEventFilter(this);
                central_ = central;
                if (central)
                    central->installEventFilter(this);
            }
        if (watched == central_ && watched != main_) {
            if (event->type() == QEvent::Resize && !columnsPosted_ &&
                static_cast<QResizeEvent*>(event)->oldSize().height() != central_->height()) {
                columnsPosted_ = true;
                post([this] {
                    columnsPosted_ = false;
                    for (const Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea})
                        applySide(main_, area);
                });
            }
            return false;
        }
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
        QTimer::singleShot(0, main_, [window, step = std::move(step)] {
            if (window)
                step();
        });
    }
    void applySides() { DockPrivate::applySides(main_); }
    // A column whose heights differ from its last layout's had a separator
    // dragged: each of its items keeps the height the user left it at, or
    // where it shows no more there than at a lower height it states, that
    // one (the band above it going across the separator).
    void takeChoices()
    {
        forgetRestoredWidths(main_);
        for (const Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea})
            for (const SideColumn& column : columnsAt(main_, area)) {
                bool moved = false;
                std::vector<int> heights, laidHeights;
                for (const ColumnSlot& slot : column.entries) {
                    const QVariant laid = slot.front->property(laidName);
                    moved = moved || (laid.isValid() && laid.toInt() != slot.front->height());
                    heights.push_back(slot.front->height() + slot.strip);
                    laidHeights.push_back((laid.isValid() ? laid.toInt() : slot.front->height()) + slot.strip);
                }
                if (!moved)
                    continue;
                const std::vector<int> chosen = ColumnLayout::LetGo(heights, laidHeights, itemsOf(column));
                for (std::size_t i = 0; i < column.entries.size(); ++i)
                    for (const auto& tab : column.entries[i].tabs)
                        tab.first->setProperty(chosenName, std::max(1, chosen[i] - column.entries[i].strip));
            }
        // A line at the top or bottom keeps the height its separator was
        // dragged to, every tab of a group the one its standing tab shows.
        for (const LinePlace& place : linePlacesOf(main_)) {
            const QVariant laid = place.standing->property(laidName);
            if (laid.isValid() && laid.toInt() != place.standing->height())
                for (QDockWidget* tab : place.tabs)
                    tab->setProperty(chosenName, place.standing->height());
        }
    }
    QMainWindow* main_;
    QPointer<QWidget> central_;
    bool columnsPosted_ = false;
};

void watchSideShares(QMainWindow* main) { main->installEventFilter(new SideShares(main)); }

} // namespace DockPrivate

void CDockingManager::ShareSideHeight(QMainWindow* main, Qt::DockWidgetArea area)
{
    applyWidths(main);
    applyLines(main);
    applySide(main, area);
}
