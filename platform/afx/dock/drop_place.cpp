// Where a dragged pane would dock: the drop rule, the place shown and the
// drop itself.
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
#include <QPainter>
#include <QPointer>
#include <QRubberBand>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetItem>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <utility>

using namespace DockPrivate;

namespace DockPrivate {

// The tab strip that shows dock's group in main, or an empty rectangle. A
// bar the dock area no longer uses it leaves shown outside the window (at
// -600,-530), still listing the group's last tab: that one shows nothing.
QRect tabStripOf(QMainWindow* main, const QDockWidget* dock)
{
    for (const QTabBar* bar : main->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!bar->isVisible() || !main->rect().intersects(bar->geometry()))
            continue;
        for (int i = 0; i < bar->count(); ++i)
            if (reinterpret_cast<QDockWidget*>(bar->tabData(i).value<quintptr>()) == dock)
                return bar->geometry();
    }
    return {};
}

std::optional<QRect> tabDropPlace(QMainWindow* main, const CDockablePane& dropped, const CDockablePane& target,
                                  int left, int width, std::vector<DropPlace::Collapsed>* collapsed,
                                  int* laidAt = nullptr);
int newStripHeight(QMainWindow* main, const QDockWidget* aimed);
int movedStripOf(QMainWindow* main, const CDockablePane& dropped);

int stripAfterTabDrop(QMainWindow* main, const CDockablePane& target, const QDockWidget* own);

} // namespace DockPrivate

DropPlace FindDropPlace(QPoint at, const std::vector<DropSite>& sites, const QRect& central, unsigned sides,
                        QSize dragged)
{
    for (std::size_t i = 0; i < sites.size(); ++i) {
        const DropSite& site = sites[i];
        if (!(sides & site.side))
            continue;
        const QRect& place = site.place;
        const int index = int(i);
        // The top pane of a side column has no pane above it whose lower
        // half would place a pane there: the top band of its caption does.
        if ((site.side & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) && place.contains(at) &&
            at.y() < place.top() + std::max(3, site.caption / 3) &&
            std::none_of(sites.begin(), sites.end(), [&](const DropSite& other) {
                return &other != &site && !other.place.isEmpty() && other.side == site.side &&
                       other.place.left() == place.left() && other.place.bottom() < place.top();
            }))
            return {DropPlace::Beside, index, CBRS_ALIGN_TOP,
                    QRect(place.left(), place.top(), place.width(), place.height() / 2)};
        if (site.tabStrip.contains(at) ||
            (site.captionTakesTab && place.contains(at) && at.y() < place.top() + site.caption))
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
        // Beside a pane of a line: the line's height, a group's tab strip
        // with it.
        const QRect line = place.united(site.tabStrip);
        const int half = place.width() / 2;
        if (at.x() < place.left() + half)
            return {DropPlace::Beside, index, CBRS_ALIGN_LEFT, QRect(place.left(), line.top(), half, line.height())};
        return {DropPlace::Beside, index, CBRS_ALIGN_RIGHT,
                QRect(place.left() + half, line.top(), place.width() - half, line.height())};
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

namespace DockPrivate {

// A tab of own's group that stays docked once own leaves it (the group
// stays where it stands), or null; none where own moves its whole group.
QDockWidget* tabStayingFor(QDockWidget* own)
{
    if (movesGroup(own))
        return nullptr;
    if (const CDockablePane* pane = paneOf(own))
        for (const CDockablePane* tab : CTabbedPane::tabsOf(pane))
            if (tab && tab != pane && tab->dockWidget()->isVisible() && !tab->dockWidget()->isFloating())
                return tab->dockWidget();
    return nullptr;
}

// Whether the pane is the only one shown in its line of panes at the top or
// bottom (docked elsewhere or floating: false), so that its line goes when
// it leaves. A tab of a group with other tabs shown leaves the group there.
// The panes of a line share its top (a pane whose minimum holds it taller
// than its line ends lower), or in a bottom line, where a group stands over
// its tab strip, its bottom.
bool holdsLineAlone(QMainWindow* main, QDockWidget* own)
{
    const Qt::DockWidgetArea from = areaLeftBy(main, own);
    if (from != Qt::TopDockWidgetArea && from != Qt::BottomDockWidgetArea)
        return false;
    if (tabStayingFor(own))
        return false;
    for (QDockWidget* dock : main->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (dock != own && dock->isVisible() && !dock->isFloating() && main->dockWidgetArea(dock) == from &&
            (dock->y() == own->y() ||
             (from == Qt::BottomDockWidgetArea && dock->geometry().bottom() == own->geometry().bottom())))
            return false;
    return true;
}

// The height a line at the top or bottom that own held alone gives back
// once it goes, its separator with it: a group moved whole takes its tab
// strip along, and the line held that too.
int heldLineFrees(QMainWindow* main, const QDockWidget* own)
{
    return own->geometry().united(tabStripOf(main, own)).height() + separatorOf(main);
}

// Whether aimed is a tab behind own in own's group: the group stays in
// own's place once own has left it, so aimed stands there.
bool standsInPlaceOf(QMainWindow* main, QDockWidget* aimed, QDockWidget* own)
{
    const CDockablePane* pane = paneOf(aimed);
    return aimed != own && pane && standingTabOf(main, *pane) == own;
}

// The height of the tab strip of target's group once the dragged pane own
// has joined it: the strip it shows, else the one the drop makes.
int stripAfterTabDrop(QMainWindow* main, const CDockablePane& target, const QDockWidget* own)
{
    QDockWidget* standing = target.dockWidget();
    if (standsInPlaceOf(main, standing, const_cast<QDockWidget*>(own)))
        standing = const_cast<QDockWidget*>(own);
    const QRect strip = tabStripOf(main, standing);
    return strip.isEmpty() ? newStripHeight(main, target.dockWidget()) : strip.height();
}

// The panes of aimed's line at the top or bottom, left to right (a group
// once, by its front tab), at the places they take once own has left the
// line: the pane before own, else the one after it, takes its room; a tab
// behind own in its group takes own's place, as does a tab that stays in
// the group own leaves (the group stays where it stands).
std::vector<std::pair<QDockWidget*, QRect>> lineAfter(QMainWindow* main, QDockWidget* aimed, QDockWidget* own)
{
    std::vector<std::pair<QDockWidget*, QRect>> line;
    const bool behind = standsInPlaceOf(main, aimed, own);
    QDockWidget* standing = behind ? own : aimed;
    const Qt::DockWidgetArea area = main->dockWidgetArea(standing);
    if (area != Qt::TopDockWidgetArea && area != Qt::BottomDockWidgetArea)
        return line;
    for (QDockWidget* dock : main->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (dock->isVisible() && !dock->isFloating() && main->dockWidgetArea(dock) == area &&
            dock->y() == standing->y() && main->rect().intersects(dock->geometry()))
            line.emplace_back(behind && dock == own ? aimed : dock, dock->geometry());
    std::sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.second.left() < b.second.left(); });
    const auto mine = std::find_if(line.begin(), line.end(), [own](const auto& entry) { return entry.first == own; });
    if (mine == line.end())
        return line;
    if (QDockWidget* stays = tabStayingFor(own)) {
        mine->first = stays;
        return line;
    }
    const QRect left = mine->second;
    const auto at = line.erase(mine);
    if (at != line.begin())
        std::prev(at)->second.setRight(left.right());
    else if (at != line.end())
        at->second.setLeft(left.left());
    return line;
}

// The widths the panes of own's line at the top or bottom take once own has
// left it: the dock area widens them in proportion to their widths to fill
// the line's length, from its left end, each part rounded as it runs (a
// pixel off where a pane wraps by width would give it another floor). A
// group own leaves a tab in keeps its place.
std::map<const QDockWidget*, int> widthsAfterLeaving(QMainWindow* main, QDockWidget* own)
{
    std::map<const QDockWidget*, int> widths;
    const Qt::DockWidgetArea area = main->dockWidgetArea(own);
    std::vector<QDockWidget*> staying;
    int left = own->x(), right = own->geometry().right(), length = 0;
    for (QDockWidget* dock : main->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (dock != own && dock->isVisible() && !dock->isFloating() && main->dockWidgetArea(dock) == area &&
            dock->y() == own->y() && main->rect().intersects(dock->geometry())) {
            staying.push_back(dock);
            left = std::min(left, dock->x());
            right = std::max(right, dock->geometry().right());
            length += dock->width();
        }
    if (staying.empty() || length <= 0 || tabStayingFor(own))
        return widths;
    std::sort(staying.begin(), staying.end(),
              [](const QDockWidget* a, const QDockWidget* b) { return a->x() < b->x(); });
    const int room = right + 1 - left - separatorOf(main) * int(staying.size() - 1);
    std::vector<int> now;
    for (const QDockWidget* dock : staying)
        now.push_back(dock->width());
    const std::vector<int> grown = ColumnLayout::Grow(now, room);
    for (std::size_t i = 0; i < staying.size(); ++i)
        widths[staying[i]] = grown[i];
    return widths;
}

// The pane as an item of a column or line width wide: its floor and full
// height as it answers laid out at that width (a bar that wraps, a list's
// rows of tiles), so that the place shown before the drop is the one the
// pane takes once docked at its new width. The pane is laid out at that
// width and back before anything is painted.
ColumnItem itemAtWidth(const CDockablePane& pane, int width)
{
    QDockWidget* dock = pane.dockWidget();
    QWidget* content = dock ? dock->widget() : nullptr;
    if (!content || !content->isVisible() || width <= 0)
        return itemOf(pane);
    const int contentWidth = std::max(1, width - (dock->width() - content->width()));
    if (contentWidth == content->width())
        return itemOf(pane);
    const QRect was = content->geometry();
    // Back at its width the pane answers as before: the answers at the
    // other width ask for no layout, which would come after the drag (one
    // ended by Escape too) and move its column.
    dock->setProperty(measuredName, true);
    // Narrower than its minimum, where the window cannot hold its line at
    // the panes' least widths: the minimum gives way as it will there.
    const QSize least = content->minimumSize();
    if (contentWidth < least.width())
        content->setMinimumSize(contentWidth, least.height());
    content->resize(contentWidth, was.height());
    const ColumnItem item = itemOf(pane);
    content->setGeometry(was);
    if (content->minimumSize() != least)
        content->setMinimumSize(least);
    dock->setProperty(measuredName, QVariant());
    return item;
}

// Where a side column stands once a drop has taken the dragged pane out of
// the column it held (a column it held alone goes) and, for a new line,
// added one: where the window cannot hold the columns at their minimum
// widths, each at its share (ShareSideWidths, of the room applyWidths
// shares as it narrows them, sideColumnsRoom), else at its width, no
// narrower than its minimum; side by side from the window's edge.
struct ColumnPlace {
    Qt::DockWidgetArea area = Qt::NoDockWidgetArea;
    int x = -1; // its left edge now (-1: the new line)
    int left = 0;
    int width = 0;
    int least = 0;
    bool squeezed = false;
};

std::vector<ColumnPlace> columnPlacesAfter(QMainWindow* main, QDockWidget* own, unsigned newLine)
{
    const QWidget* centralWidget = main->centralWidget();
    const QRect central = centralWidget ? centralWidget->geometry() : QRect();
    const int separator = separatorOf(main);
    std::vector<ColumnPlace> places;
    std::vector<int> least;
    // The columns as they stand now, own in its place: their least widths
    // and the widths the dock area gave them.
    std::vector<int> leastNow;
    std::map<std::pair<int, int>, int> standingWidths; // area, x: width
    int origin = central.left(), end = central.right();
    for (const Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea}) {
        std::map<int, std::pair<int, int>> byLeft; // x: least width, width
        std::map<int, int> leastByLeftNow;
        for (const auto& [dock, pane] : panesAtSide(main, area)) {
            // A group's tabs behind its front one stand outside the window.
            if (!main->rect().intersects(dock->geometry()))
                continue;
            if (area == Qt::LeftDockWidgetArea)
                origin = std::min(origin, dock->x());
            else
                end = std::max(end, dock->geometry().right());
            int& atLeastNow = leastByLeftNow[dock->x()];
            atLeastNow = std::max(atLeastNow, int(pane->GetMinSize().cx));
            int& standing = standingWidths[{int(area), dock->x()}];
            standing = std::max(standing, dock->width());
            if (dock == own)
                continue;
            auto& [atLeast, width] = byLeft[dock->x()];
            atLeast = std::max(atLeast, int(pane->GetMinSize().cx));
            width = std::max(width, dock->width());
        }
        for (const auto& [x, widths] : byLeft) {
            places.push_back({area, x, 0, std::max(widths.first, widths.second), widths.first});
            least.push_back(widths.first);
        }
        for (const auto& [x, atLeast] : leastByLeftNow)
            leastNow.push_back(atLeast);
        if (newLine & alignOf(area)) {
            const CDockablePane* pane = paneOf(own);
            const int atLeast = pane ? int(pane->GetMinSize().cx) : own->minimumSizeHint().width();
            places.push_back({area, -1, 0, atLeast, atLeast});
            least.push_back(atLeast);
        }
    }
    const int room = sideColumnsRoom(main, places.size());
    const std::vector<int> shares = ShareSideWidths(room, least);
    for (std::size_t i = 0; i < places.size(); ++i)
        if (shares[i] < least[i]) {
            places[i].width = shares[i];
            places[i].squeezed = true;
        }
    // Where the columns stay the same ones, each at the share it has now,
    // the dock area has no cause to move them: they keep the places it
    // gave them, the pixels the shares leave included (one column is a
    // pixel wider than its share), so that the panes are measured at the
    // widths they will have.
    const bool squeezed = std::any_of(places.begin(), places.end(), [](const ColumnPlace& p) { return p.squeezed; });
    if (squeezed && leastNow.size() == places.size() && ShareSideWidths(room, leastNow) == shares &&
        std::all_of(places.begin(), places.end(), [](const ColumnPlace& p) { return p.x >= 0; })) {
        for (ColumnPlace& place : places) {
            place.left = place.x;
            place.width = standingWidths[{int(place.area), place.x}];
        }
        return places;
    }
    int left = origin;
    for (ColumnPlace& place : places)
        if (place.area == Qt::LeftDockWidgetArea) {
            place.left = left;
            left += place.width + separator;
        }
    int right = end + 1;
    for (auto place = places.rbegin(); place != places.rend(); ++place)
        if (place->area == Qt::RightDockWidgetArea) {
            place->left = right - place->width;
            right = place->left - separator;
        }
    return places;
}

// A line at the top or bottom as a drop finds it, each height with its
// groups' tab strips: the height it stands at, its floor at the widths its
// panes take once the drop is made, its floor at the widths they have now,
// and the height chosen for it (0: none), the least its places chose, as a
// pane whose choice is lower holds the line there. A group's floor is its
// tabs' highest, the tabs behind too: the dock area holds the group at the
// greatest of their minimums.
struct LineModel {
    // whole: the floor with every pane's floor whole, as the lines' layout
    // gives them back (applyLines) where a window too low for the floors
    // held them lower (fitLinesToWindow); floor: as they state it now.
    int now = 0, floor = 0, floorNow = 0, whole = 0, chosen = 0;
    // Takes in a place of the line; widths: the panes the drop widens, the
    // others keep the floors they state as they stand.
    void add(const LinePlace& place, const std::map<const QDockWidget*, int>& widths = {})
    {
        now = std::max(now, place.standing->height() + place.strip);
        const auto width = widths.find(place.standing);
        int standing = QWidgetItem(place.standing).minimumSize().height();
        int least = 0, wholeLeast = 0;
        for (QDockWidget* tab : place.tabs) {
            const int tabNow = QWidgetItem(tab).minimumSize().height();
            standing = std::max(standing, tabNow);
            const CDockablePane* pane = paneOf(tab);
            const int tabLeast = pane && width != widths.end() ? itemAtWidth(*pane, width->second).floor : tabNow;
            least = std::max(least, tabLeast);
            wholeLeast =
                std::max(wholeLeast, pane && width == widths.end()
                                         ? std::max(tabLeast, itemAtWidth(*pane, place.standing->width()).floor)
                                         : tabLeast);
        }
        if (place.tabs.empty())
            least = wholeLeast = standing;
        floor = std::max(floor, least + place.strip);
        whole = std::max(whole, wholeLeast + place.strip);
        floorNow = std::max(floorNow, standing + place.strip);
        if (place.chosen > 0)
            chosen = chosen > 0 ? std::min(chosen, place.chosen + place.strip) : place.chosen + place.strip;
    }
};

// The height each line of places stands at and its floor at the width it
// stands at, by top, a group's strip with them.
std::pair<std::map<int, int>, std::map<int, int>> standingLines(const std::vector<LinePlace>& places)
{
    std::map<int, int> heights, floors;
    for (const LinePlace& line : places) {
        int& height = heights[line.standing->y()];
        height = std::max(height, line.standing->height() + line.strip);
        int& floor = floors[line.standing->y()];
        for (QDockWidget* tab : line.tabs)
            if (const CDockablePane* pane = paneOf(tab))
                floor = std::max(floor, itemAtWidth(*pane, line.standing->width()).floor + line.strip);
    }
    return {heights, floors};
}

// The lines of both sides as ColumnLayout::ShareLines takes them, after the
// items already in asks and floors: each asked for its choice or the height
// it stands at, with its floor, the height it stands at added to room. A
// line the dock area already holds below its floor stands at what it has;
// any other takes at least its floor at its new widths, where a pane that
// widens may wrap into more height, and its panes' floors whole where the
// room holds every line's so: a window that held them lower levels the
// lines only while they do not fit (fitLinesToWindow).
void askLines(const std::map<int, LineModel>& lines, const std::map<int, LineModel>& acrossLines,
              std::vector<int>& asks, std::vector<int>& floors, int& room)
{
    const std::size_t first = floors.size();
    std::vector<const LineModel*> others;
    std::vector<int> wholes = floors;
    int wholeSum = std::accumulate(floors.begin(), floors.end(), 0);
    for (const std::map<int, LineModel>* side : {&lines, &acrossLines})
        for (const auto& [y, line] : *side) {
            const bool held = line.now < line.floorNow;
            others.push_back(&line);
            floors.push_back(held ? std::min(line.floor, line.now) : line.floor);
            wholes.push_back(held ? std::min(line.whole, line.now) : line.whole);
            wholeSum += wholes.back();
            room += line.now;
        }
    if (wholeSum <= room)
        floors = wholes;
    else {
        // The lines' layout gives the floors back whole and the window
        // levels them again for what they then lack (fitLinesToWindow): a
        // line levelled lower before takes back all that room leaves it.
        const std::vector<int> levelled =
            ColumnLayout::LevelLines(wholes, std::vector<int>(wholes.size(), 0), wholeSum - room);
        for (std::size_t i = first; i < floors.size(); ++i)
            floors[i] = std::max(floors[i], levelled[i]);
    }
    for (std::size_t i = 0; i < others.size(); ++i)
        asks.push_back(std::max(others[i]->chosen > 0 ? others[i]->chosen : others[i]->now, floors[first + i]));
}

// How much the line at the top or bottom that own leaves grows, where it
// stays (0 for one own held alone, which goes, and for the line aimedTop
// names at the side area, which own moves along): its panes widen into
// own's room, where a pane whose rows follow the width may state a higher
// floor, and the lines' layout asks the line for no less than that floor
// (applyLines) above the height it stands at, which the drop keeps as its
// choice (DockAt). A line the window holds below its floor keeps what it
// has, as askLines counts it.
int leftLineGrows(QMainWindow* main, QDockWidget* own, Qt::DockWidgetArea area, int aimedTop)
{
    const Qt::DockWidgetArea leaves = areaLeftBy(main, own);
    if ((leaves != Qt::TopDockWidgetArea && leaves != Qt::BottomDockWidgetArea) || holdsLineAlone(main, own) ||
        (leaves == area && own->y() == aimedTop))
        return 0;
    const std::map<const QDockWidget*, int> widened = widthsAfterLeaving(main, own);
    if (widened.empty())
        return 0;
    LineModel line;
    for (const LinePlace& place : linePlacesOf(main))
        if (place.standing != own && main->dockWidgetArea(place.standing) == leaves &&
            place.standing->y() == own->y() && main->rect().intersects(place.standing->geometry()))
            line.add(place, widened);
    return line.now < line.floorNow ? 0 : std::max(0, line.floor - line.now);
}

// The side columns that span the corners of the lines at the side given by
// align (top or bottom), whose corners their sides hold, as they stand with
// own left out.
std::vector<SideColumn> cornerColumns(QMainWindow* main, unsigned align, const QDockWidget* own)
{
    const bool top = align & CBRS_ALIGN_TOP;
    const Qt::DockWidgetArea line = areaOf(align);
    std::vector<SideColumn> columns;
    for (const Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea}) {
        const Qt::Corner corner = area == Qt::LeftDockWidgetArea ? (top ? Qt::TopLeftCorner : Qt::BottomLeftCorner)
                                                                 : (top ? Qt::TopRightCorner : Qt::BottomRightCorner);
        if (main->corner(corner) != line)
            continue;
        for (SideColumn& column : columnsAt(main, area, own))
            columns.push_back(std::move(column));
    }
    return columns;
}

// How much of grown, the height the lines at the side given by align (top
// or bottom) take more of the client area, the client and the side columns
// beside it cannot give, the columns' panes squeezed down to their
// captions: the dock area takes that from the other lines of that side.
int lackBesideClient(QMainWindow* main, QDockWidget* own, unsigned align, int grown)
{
    QWidget* central = main->centralWidget();
    if (!central)
        return 0;
    const int separator = separatorOf(main);
    // A line at the top or bottom the dragged pane held alone goes.
    const Qt::DockWidgetArea leaves = areaLeftBy(main, own);
    if ((leaves == Qt::TopDockWidgetArea || leaves == Qt::BottomDockWidgetArea) && holdsLineAlone(main, own))
        grown -= heldLineFrees(main, own);
    int least = QWidgetItem(central).minimumSize().height();
    for (const SideColumn& column : cornerColumns(main, align, own)) {
        int heights = separator * int(column.entries.size() - 1);
        for (const ColumnSlot& slot : column.entries)
            heights +=
                std::min(QWidgetItem(slot.front).minimumSize().height(), slot.tabs.front().second->GetCaptionHeight()) +
                slot.strip;
        least = std::max(least, heights);
    }
    return grown <= 0 ? 0 : std::max(0, grown - std::max(0, central->height() - least));
}

// The height a line at the side given by align (top or bottom), the only
// line there, gets of the height ask a drop asks for it (now: its height
// before the drop; floor: its floor after it; chosen: the height chosen for
// it, 0 for none), where the lines at the other side stand below the
// heights chosen for them or below their floors whole: they are asked for
// those heights again at those floors (applyLines), as is the line itself
// where it too stands below its choice, a line the dragged pane held alone
// there leaving its room, and where the window cannot hold what its top
// area, client area and bottom area are asked for, the dock area takes
// what they lack from the client area first, down to its least height or
// the side columns' captions (its box counts it at its minimum, as it
// stretches), then from the line and the lines across in equal shares,
// each down to its minimum (ShrinkShares): the line down to its floor, the
// lines across down to theirs.
int heightBesideHeldLinesAcross(QMainWindow* main, QDockWidget* own, unsigned align, int lineTop, int ask, int now,
                                int floor, int chosen)
{
    const QWidget* central = main->centralWidget();
    if (!central)
        return ask;
    const Qt::DockWidgetArea area = areaOf(align);
    const Qt::DockWidgetArea across = area == Qt::TopDockWidgetArea ? Qt::BottomDockWidgetArea : Qt::TopDockWidgetArea;
    const int separator = separatorOf(main);
    const bool ownGoes = !own->isFloating() && main->dockWidgetArea(own) == across && holdsLineAlone(main, own);
    std::map<int, LineModel> lines; // across, by top
    int freed = 0;
    for (const LinePlace& place : linePlacesOf(main)) {
        const Qt::DockWidgetArea at = main->dockWidgetArea(place.standing);
        if (!main->rect().intersects(place.standing->geometry()))
            continue;
        const bool holdsOwn = std::find(place.tabs.begin(), place.tabs.end(), own) != place.tabs.end();
        // Another line at this side, or the dragged pane leaving a line
        // across that stays: the drop changes more than these lines.
        if ((at == area && place.standing->y() != lineTop) || (at == across && holdsOwn && !ownGoes))
            return ask;
        if (at != across)
            continue;
        if (holdsOwn) {
            freed = place.standing->height() + place.strip + separator;
            continue;
        }
        lines[place.standing->y()].add(place);
    }
    int least = QWidgetItem(const_cast<QWidget*>(central)).minimumSize().height();
    for (const unsigned side : {unsigned(CBRS_ALIGN_TOP), unsigned(CBRS_ALIGN_BOTTOM)})
        for (const SideColumn& column : cornerColumns(main, side, own))
            least = std::max(least, captionsHeight(column, separator));
    const int spare = std::max(0, central->height() - least);
    // Held below its own choice, the line asks for that choice too, and
    // gives its share from there: counted from the place's height alone,
    // the lines across would seem to take what the line keeps. A line
    // across that a window too low levelled below its floor takes that
    // floor back first, whatever it chose (askLines).
    const int asked = std::max(ask, chosen);
    std::vector<int> asks{asked}, floors{floor};
    int room = now + freed + spare;
    askLines({}, lines, asks, floors, room);
    int lack = 0, slackAcross = 0;
    std::size_t i = 1;
    for (const auto& [top, line] : lines) {
        lack += std::max(0, asks[i] - line.now);
        slackAcross += std::max(0, asks[i] - floors[i]);
        ++i;
    }
    const int overdraft = asked - now + lack - freed;
    if (lack <= 0 || overdraft <= 0)
        return ask;
    const int fromClient = std::min(overdraft, spare);
    const std::array<int, 2> taken = ShrinkShares<2>(overdraft - fromClient, {std::max(0, asked - floor), slackAcross});
    return std::min(ask, asked - taken[0]);
}

// Below, beside the drop into a side column.
int topLinesGiveToColumn(QMainWindow* main, QDockWidget* own, Qt::DockWidgetArea column, int lack, int comesDown,
                         int* taken = nullptr, int floorsLack = 0, int* gives = nullptr);

// What the lines at the top and bottom standing at heights gain of room
// once those held below their choices are asked for what they lack (lacks;
// 0 for the others): the lines' layout asks each for its height and lack,
// and the dock area shares what they are asked for beyond their room and
// room as it shrinks its boxes (ColumnLayout::ShareLines: the first split
// lines at one side, the top where firstIsTop), each down to its floor, a
// line that lacks nothing giving its part too. Where even the floors do
// not fit, no line gives below the height it stands at. No room freed
// leaves the lines at the shares the dock area gave them.
std::vector<int> heldLinesGains(const std::vector<int>& heights, const std::vector<int>& lacks,
                                const std::vector<int>& floors, std::size_t split, bool firstIsTop, int room)
{
    std::vector<int> gains(heights.size(), 0);
    if (room <= 0)
        return gains;
    std::vector<int> asks, lineFloors;
    int total = room, floorSum = 0;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        asks.push_back(heights[i] + lacks[i]);
        lineFloors.push_back(std::min(asks.back(), floors[i]));
        total += heights[i];
        floorSum += lineFloors.back();
    }
    if (floorSum > total)
        lineFloors = heights;
    const std::vector<int> shares = ColumnLayout::ShareLines(asks, lineFloors, split, firstIsTop, total);
    for (std::size_t i = 0; i < heights.size(); ++i)
        gains[i] = shares[i] - heights[i];
    return gains;
}

// What the lines at the top and at the bottom held below the heights chosen
// for them (or their floors) take back of the client row once a column at
// the left or right holds the dragged pane at newColumn (a new column's
// caption, a group's strip with it; the captions of a column it joins):
// the row then needs no more than the least height of the client and the
// captions of every column beside it, the dragged pane's left out of its
// column (releaseHeldLines, applyLines, fitLinesToWindow); freed: the room a
// line the dragged pane held alone gives the client row as it goes. Where
// that room cannot serve every choice, the lines of the sides that lack
// share it as the lines' layout does (heldLinesGains), as a drop beside a
// line's pane shares it. A line the dragged pane leaves where other
// panes stay keeps the height it stands at as chosen (DockAt), its panes
// at the widths they widen to: it takes back no more than its floor there.
std::pair<int, int> heldLinesTakeBack(QMainWindow* main, QDockWidget* own, int newColumn, int freed = 0)
{
    QWidget* central = main->centralWidget();
    if (!central)
        return {0, 0};
    const int separator = separatorOf(main);
    int least = std::max(QWidgetItem(central).minimumSize().height(), newColumn);
    for (const unsigned side : {unsigned(CBRS_ALIGN_TOP), unsigned(CBRS_ALIGN_BOTTOM)})
        for (const SideColumn& column : cornerColumns(main, side, own)) {
            int heights = separator * int(column.entries.size() - 1);
            for (const ColumnSlot& slot : column.entries)
                heights += std::min(QWidgetItem(slot.front).minimumSize().height(),
                                    slot.tabs.front().second->GetCaptionHeight()) +
                           slot.strip;
            least = std::max(least, heights);
        }
    const int room = std::max(0, central->height() + freed - least);
    if (room <= 0)
        return {0, 0};
    std::vector<LinePlace> places;
    for (LinePlace& line : linePlacesOf(main)) {
        const Qt::DockWidgetArea area = main->dockWidgetArea(line.standing);
        if ((area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea) &&
            std::find(line.tabs.begin(), line.tabs.end(), own) == line.tabs.end() &&
            main->rect().intersects(line.standing->geometry()))
            places.push_back(std::move(line));
    }
    std::map<std::pair<int, int>, int> choices = lineChoices(main, places);
    const Qt::DockWidgetArea leaves = areaLeftBy(main, own);
    std::map<const QDockWidget*, int> widened;
    if ((leaves == Qt::TopDockWidgetArea || leaves == Qt::BottomDockWidgetArea) && !holdsLineAlone(main, own)) {
        choices[{int(leaves), own->y()}] = own->height() + shownStripHeight(main, own);
        widened = widthsAfterLeaving(main, own);
    }
    // A line is asked for its choice, and no less than its floor: a window
    // too low for the floors levels the lines below them (fitLinesToWindow)
    // and gives them back as the client row needs less.
    std::map<std::pair<int, int>, int> heights, floors, captions; // by side and top, strips with them
    for (const LinePlace& line : places) {
        int& height = heights[lineOf(main, line)];
        height = std::max(height, line.standing->height() + line.strip);
        const auto width = widened.find(line.standing);
        int& floor = floors[lineOf(main, line)];
        int& caption = captions[lineOf(main, line)];
        for (QDockWidget* tab : line.tabs)
            if (const CDockablePane* pane = paneOf(tab)) {
                floor = std::max(
                    floor, itemAtWidth(*pane, width != widened.end() ? width->second : line.standing->width()).floor +
                               line.strip);
                caption = std::max(caption, pane->GetCaptionHeight() + line.strip);
            }
    }
    // Where even the lines' floors do not fit in what they stand at and the
    // room, the window stays too low for them and levels them anew, the
    // highest first (fitLinesToWindow): equal parts would raise a line above
    // its floor while another stays below its own.
    int standing = room, floorsSum = 0;
    for (const auto& [key, height] : heights) {
        standing += height;
        floorsSum += floors[key];
    }
    if (floorsSum > standing) {
        std::vector<int> lineFloors, lineCaptions;
        for (const auto& [key, height] : heights) {
            lineFloors.push_back(floors[key]);
            lineCaptions.push_back(captions[key]);
        }
        const std::vector<int> levelled = ColumnLayout::LevelLines(lineFloors, lineCaptions, floorsSum - standing);
        std::pair<int, int> taken{0, 0};
        std::size_t i = 0;
        for (const auto& [key, height] : heights)
            (key.first == int(Qt::TopDockWidgetArea) ? taken.first : taken.second) += levelled[i++] - height;
        return taken;
    }
    // The lines of a side where one is held take part, the top's first (the
    // map's order); the dock area gives the other side's nothing of the room.
    std::map<std::pair<int, int>, int> lineLacks;
    std::map<int, int> sideLacks;
    for (const auto& [key, height] : heights) {
        const auto choice = choices.find(key);
        const int lack = std::max(0, std::max(choice == choices.end() ? 0 : choice->second, floors[key]) - height);
        lineLacks[key] = lack;
        sideLacks[key.first] += lack;
    }
    std::vector<bool> tops;
    std::vector<int> lineHeights, lacks, lineFloors;
    for (const auto& [key, height] : heights) {
        if (sideLacks[key.first] <= 0)
            continue;
        tops.push_back(key.first == int(Qt::TopDockWidgetArea));
        lineHeights.push_back(height);
        lacks.push_back(lineLacks[key]);
        lineFloors.push_back(floors[key]);
    }
    if (lacks.empty())
        return {0, 0};
    const auto split = std::size_t(std::count(tops.begin(), tops.end(), true));
    const std::vector<int> gains = heldLinesGains(lineHeights, lacks, lineFloors, split, true, room);
    std::pair<int, int> taken{0, 0};
    for (std::size_t i = 0; i < gains.size(); ++i)
        (tops[i] ? taken.first : taken.second) += gains[i];
    return taken;
}

// A new line at the top or bottom (place, floor its floor at the line's
// width) where the client row cannot give its height and its separator (the
// client area at its least height, the side columns beside it at their
// captions): the dock area takes what the row lacks from the lines of both
// sides, each asked for its choice or the height it stands at, as it shrinks
// its boxes (ColumnLayout::ShareLines, as a drop beside a line's pane shares
// them). The line the dragged pane leaves keeps the height it stands at as
// chosen (DockAt), its panes at the widths they widen to; one it held alone
// goes, and one that grows to the floor of its widened panes takes that
// of the row first (leftLineGrows). A new top line stands next to the
// client area, so the lines there move it by what they give or take; a new
// bottom line ends at the window's edge.
//
// Where the row cannot give that above the floors of the side columns
// beside the client area (floorsLack: what the columns lack of their floors
// once the new line stands at its own), whether or not it could down to its
// captions, the dock area, whose side panes' minimums hold their floors as
// it fits the new line in, takes that lack from the lines of both sides
// just as it shares them; a line with a chosen height takes it back once
// the side panes give way to their captions (releaseHeldLines), a line
// without one keeps what it gave, so such a line moves a new top line up
// by its share of the floors' lack.
DropPlace sharedWithLines(QMainWindow* main, const CDockablePane& dragged, int floor, DropPlace place,
                          int floorsLack = 0)
{
    QDockWidget* own = dragged.dockWidget();
    const int separator = separatorOf(main);
    const int need = place.indicator.height() + separator;
    const int grows = leftLineGrows(main, own, Qt::NoDockWidgetArea, 0);
    const int lack = lackBesideClient(main, own, place.align, need + grows);
    const bool top = place.align & CBRS_ALIGN_TOP;
    const Qt::DockWidgetArea leaves = areaLeftBy(main, own);
    const bool toFloors = lack <= 0 && top && floorsLack > 0;
    // A line the dragged pane held alone goes, at either side: where its
    // room leaves the client row more than its least once the new line
    // stands, the lines held below their choices take that back as the
    // lines' release lays them out (heldLinesTakeBack), and a new top line,
    // next to the client area, moves down by the top's part.
    const int gone =
        (leaves == Qt::TopDockWidgetArea || leaves == Qt::BottomDockWidgetArea) && holdsLineAlone(main, own)
            ? heldLineFrees(main, own)
            : 0;
    const int takenAbove = lack <= 0 && top && gone > 0 ? heldLinesTakeBack(main, own, 0, gone - need).first : 0;
    if (lack <= 0 && !toFloors) {
        if (top && leaves == Qt::TopDockWidgetArea)
            place.indicator.translate(0, grows);
        place.indicator.translate(0, takenAbove);
        return place;
    }
    const Qt::DockWidgetArea area = areaOf(place.align);
    const Qt::DockWidgetArea across = top ? Qt::BottomDockWidgetArea : Qt::TopDockWidgetArea;
    const bool leavesLine =
        (leaves == Qt::TopDockWidgetArea || leaves == Qt::BottomDockWidgetArea) && !holdsLineAlone(main, own);
    std::map<const QDockWidget*, int> widened;
    if (leavesLine)
        widened = widthsAfterLeaving(main, own);
    std::map<int, LineModel> lines, acrossLines; // by top
    for (const LinePlace& line : linePlacesOf(main)) {
        const Qt::DockWidgetArea at = main->dockWidgetArea(line.standing);
        if ((at != area && at != across) || line.standing == own || !main->rect().intersects(line.standing->geometry()))
            continue;
        (at == area ? lines : acrossLines)[line.standing->y()].add(line, widened);
    }
    if (leavesLine) {
        std::map<int, LineModel>& side = leaves == area ? lines : acrossLines;
        if (const auto left = side.find(own->y()); left != side.end())
            left->second.chosen = own->height();
    }
    // The new line's and the lines' shares of the room the client row gives.
    const auto sharesIn = [&](int room) {
        std::vector<int> asks{need}, floors{std::min(need, floor + separator)};
        askLines(lines, acrossLines, asks, floors, room);
        return ColumnLayout::ShareLines(asks, floors, lines.size() + 1, top, room);
    };
    // What the client row gives (down to its captions, or to the columns'
    // floors), and what the lines stand at.
    const int floorRoom = need + grows - floorsLack;
    constexpr int all = 1 << 20;
    const std::vector<int> heights =
        sharesIn(toFloors ? floorRoom : all - lackBesideClient(main, own, place.align, all));
    // The shares of the row given down to the columns' floors, which the
    // lines without a choice keep.
    const std::vector<int> kept = !toFloors && top && floorsLack > 0 ? sharesIn(floorRoom) : heights;
    int nearer = 0;
    std::size_t i = 1;
    for (const auto& [y, line] : lines) {
        if (!toFloors || line.chosen <= 0)
            nearer += line.now - (line.chosen <= 0 ? kept[i] : heights[i]);
        ++i;
    }
    // The heights the place leaves the lines at, which the drop asks the
    // dock area for (DockAt): where the columns' floors hold, those of the
    // lines that chose no height (the others take their choices back as
    // the side panes give way); where the row cannot give the new line its
    // height, every line's, since the dock area, asked for the heights they
    // stand at, would share what the row lacks from those, not from the
    // choices of the lines held below them, and the lines' layout leaves
    // the lines as the drop laid them while the client area stays at its
    // least (noteLinesLaid).
    std::size_t at = 1;
    for (const auto* side : {&lines, &acrossLines}) {
        const int sideArea = int(side == &lines ? area : across);
        for (const auto& [y, line] : *side) {
            if (!toFloors || line.chosen <= 0)
                place.keptLines.push_back({sideArea, y, line.chosen <= 0 ? kept[at] : heights[at]});
            ++at;
        }
    }
    if (toFloors) {
        // The new line keeps the height shown as its choice, and the line
        // the pane leaves grows to its floor out of the row.
        place.indicator.translate(0, (leaves == Qt::TopDockWidgetArea ? grows : 0) - std::max(0, nearer) + takenAbove);
        return place;
    }
    const int height = std::max(1, heights[0] - separator);
    if (top) {
        place.indicator.moveTop(place.indicator.top() - nearer);
        place.indicator.setHeight(height);
    } else
        place.indicator.setTop(place.indicator.bottom() + 1 - height);
    return place;
}

// A new line's place as the window will hold it. At the left or right, the
// sides' columns are narrowed as applyWidths narrows them while the window
// cannot hold them at their minimum widths, the new one among them. At the
// top or bottom, a line that spans a side's corner takes its height from
// the columns there, which keep their floors (ColumnLayout's), so it is no
// higher than they leave.
DropPlace fittedLine(QMainWindow* main, const CDockablePane& dragged, DropPlace place)
{
    const QWidget* centralWidget = main->centralWidget();
    if (!centralWidget)
        return place;
    const QRect central = centralWidget->geometry();
    QDockWidget* own = dragged.dockWidget();
    const int separator = separatorOf(main);
    if (place.align & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) {
        const std::vector<ColumnPlace> after =
            columnPlacesAfter(main, own, place.align & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT));
        const auto line = std::find_if(after.begin(), after.end(), [](const ColumnPlace& c) { return c.x < 0; });
        // Squeezed, the new line stands at its share among the others.
        if (line == after.end() || !line->squeezed) {
            // Where the window cannot hold the sides and the client area at
            // the widths they have, the dock area takes what it lacks from
            // the client area, down to its least width, then from the left
            // and right sides in equal shares, each down to its least width
            // (as Qt's box layouts shrink); the new line next to the client
            // area moves with the lines of its side that give their share.
            QWidgetItem client(const_cast<QWidget*>(centralWidget));
            int overdraft = central.width() - main->width();
            std::array<int, 2> slack{};
            for (const ColumnPlace& column : after) {
                const int width = column.x < 0 ? place.indicator.width() : column.width;
                overdraft += width + separator;
                slack[column.area == Qt::LeftDockWidgetArea ? 0 : 1] += std::max(0, width - column.least);
            }
            overdraft -= std::max(0, central.width() - client.minimumSize().width());
            if (overdraft > 0) {
                const std::array<int, 2> taken = ShrinkShares(overdraft, slack);
                if ((place.align & CBRS_ALIGN_LEFT) && place.indicator.left() == central.left())
                    place.indicator.moveLeft(place.indicator.left() - taken[0]);
                else if ((place.align & CBRS_ALIGN_RIGHT) && place.indicator.right() == central.right())
                    place.indicator.moveLeft(place.indicator.left() + taken[1]);
            }
            return place;
        }
        place.indicator.setLeft(line->left);
        place.indicator.setWidth(line->width);
        return place;
    }
    const bool top = place.align & CBRS_ALIGN_TOP;
    // What the sides beside the client area hold after the drop: the new
    // line and its separator come out of their height, and a line the
    // dragged pane held alone at that side goes back to them.
    const Qt::DockWidgetArea line = areaOf(place.align);
    int sideRoom = central.height() - place.indicator.height() - separator;
    if (!own->isFloating() && main->dockWidgetArea(own) == line && holdsLineAlone(main, own))
        sideRoom += heldLineFrees(main, own);
    // A line the pane leaves that grows to its floor takes its growth too.
    sideRoom -= leftLineGrows(main, own, Qt::NoDockWidgetArea, 0);
    int lack = 0;
    for (const SideColumn& column : cornerColumns(main, place.align, own)) {
        int floors = separator * int(column.entries.size() - 1);
        for (const ColumnSlot& slot : column.entries)
            floors += slot.item.floor;
        lack = std::max(lack, floors - sideRoom);
    }
    const int floor = itemAtWidth(dragged, place.indicator.width()).floor;
    if (lack > 0) {
        // Docked at a side, the pane gives way down to its floor.
        const int height = std::max(floor, place.indicator.height() - lack);
        lack -= place.indicator.height() - height;
        if (top)
            place.indicator.setHeight(height);
        else
            place.indicator.setTop(place.indicator.bottom() + 1 - height);
    }
    // What the columns still lack of their floors the lines give, as the
    // dock area shares it.
    return sharedWithLines(main, dragged, floor, place, lack);
}

// A line at the top or bottom as a drop beside its pane aimed leaves it:
// its panes left to right (a group once, at its front tab) with their
// least widths, the dropped one (own) before or after the pane aimed at.
// Where the window cannot hold them at those widths, each takes its share
// (ShareSideWidths, as shareLineWidths narrows them) and the last the
// pixels the shares leave, so that the place shown is the one the drop
// gives.
struct LineAfterDrop {
    std::vector<QDockWidget*> docks;
    std::vector<int> widths;
    std::vector<int> now;  // the widths they stand at (the dropped pane's: 0)
    std::size_t index = 0; // the dropped pane's
    int left = 0;
    bool narrowed = false;
};

LineAfterDrop lineAfterDrop(QMainWindow* main, const CDockablePane& dropped, QDockWidget* aimed, bool after)
{
    QDockWidget* own = dropped.dockWidget();
    // A tab behind own in its group stands in own's place, as does the
    // group own leaves, by a tab that stays in it.
    const bool behind = standsInPlaceOf(main, aimed, own);
    QDockWidget* standing = behind ? own : aimed;
    QDockWidget* inOwnPlace = behind ? aimed : tabStayingFor(own);
    std::map<int, std::pair<QDockWidget*, int>> byLeft;
    // The line starts where its first pane does, the dragged one too.
    int start = standing->x();
    for (const auto& [dock, pane] : panesAtSide(main, main->dockWidgetArea(standing))) {
        if (dock->y() != standing->y() || dock->visibleRegion().isEmpty())
            continue;
        start = std::min(start, dock->x());
        if (dock == own && !inOwnPlace)
            continue;
        int least = dock == own ? 0 : int(pane->GetMinSize().cx);
        for (const CDockablePane* tab : CTabbedPane::tabsOf(pane))
            if (tab && tab->dockWidget() != own)
                least = std::max(least, int(tab->GetMinSize().cx));
        byLeft[dock->x()] = {dock == own ? inOwnPlace : dock, least};
    }
    LineAfterDrop line;
    line.left = start;
    for (const auto& [x, dock] : byLeft) {
        if (dock.first == aimed && !after)
            line.index = line.docks.size();
        line.docks.push_back(dock.first);
        line.widths.push_back(dock.second);
        line.now.push_back(dock.first->width());
        if (dock.first == aimed && after)
            line.index = line.docks.size();
    }
    line.docks.insert(line.docks.begin() + std::ptrdiff_t(line.index), own);
    line.widths.insert(line.widths.begin() + std::ptrdiff_t(line.index), int(dropped.GetMinSize().cx));
    line.now.insert(line.now.begin() + std::ptrdiff_t(line.index), 0);
    const int room = main->width() - separatorOf(main) * int(line.docks.size() - 1);
    long long total = 0;
    for (const int width : line.widths)
        total += width;
    line.narrowed = total > room;
    if (line.narrowed) {
        line.widths = ShareSideWidths(room, line.widths);
        int shared = 0;
        for (const int width : line.widths)
            shared += width;
        line.widths.back() += room - shared;
    }
    return line;
}

// The least width a pane of a line keeps once own has left it: its
// group's, own's aside.
int leastWidthStaying(QDockWidget* dock, const QDockWidget* own)
{
    const CDockablePane* pane = paneOf(dock);
    if (!pane)
        return dock->minimumSizeHint().width();
    int least = dock == own ? 0 : int(pane->GetMinSize().cx);
    for (const CDockablePane* tab : CTabbedPane::tabsOf(pane))
        if (tab && tab->dockWidget() != own)
            least = std::max(least, int(tab->GetMinSize().cx));
    return least;
}

// The panes of one side of a dropped pane in a line, at widths, given room:
// each keeps its width where they fit; else the pane at raised first takes
// its least width, then the panes above their least widths give what is
// short evenly, each down to its least width, as the dock area shrinks
// them; where not even their least widths fit, each takes its share
// (ShareSideWidths). What the room has over their widths goes to the pane
// at raised.
std::vector<int> fitSideOfDrop(std::vector<int> widths, const std::vector<int>& least, int room, std::size_t raised)
{
    if (widths.empty())
        return widths;
    room = std::max(0, room);
    long long leastSum = 0;
    for (const int w : least)
        leastSum += w;
    if (leastSum > room) {
        std::vector<int> shares = ShareSideWidths(room, least);
        int shared = 0;
        for (const int w : shares)
            shared += w;
        shares.back() += room - shared;
        return shares;
    }
    widths[raised] = std::max(widths[raised], least[raised]);
    long long over = -room;
    for (const int w : widths)
        over += w;
    if (over < 0) {
        widths[raised] += int(-over);
        return widths;
    }
    // Evenly from those with most to give: the one with least to give
    // first gives all it has where that is less than an even part.
    std::vector<std::size_t> giving;
    for (std::size_t i = 0; i < widths.size(); ++i)
        if (widths[i] > least[i])
            giving.push_back(i);
    std::stable_sort(giving.begin(), giving.end(),
                     [&](std::size_t a, std::size_t b) { return widths[a] - least[a] < widths[b] - least[b]; });
    for (std::size_t next = 0; next < giving.size() && over > 0; ++next) {
        const std::size_t i = giving[next];
        const auto count = static_cast<long long>(giving.size() - next);
        const long long even = (over + count - 1) / count;
        const long long part = std::min<long long>(even, widths[i] - least[i]);
        widths[i] -= int(part);
        over -= part;
    }
    return widths;
}

// The tabs of pane's group that stay shown once own has left it.
std::vector<const CDockablePane*> tabsStaying(const CDockablePane* pane, const QDockWidget* own)
{
    std::vector<const CDockablePane*> staying;
    for (const CDockablePane* tab : CTabbedPane::tabsOf(pane))
        if (tab && tab->dockWidget() != own && !tab->dockWidget()->isHidden())
            staying.push_back(tab);
    return staying;
}

// The floor of dock, a pane of a line own is dropped in, at width: its
// group's tabs own aside, each shown one's floor, with the group's tab
// strip where two tabs stay in it.
int lineFloorAtWidth(QMainWindow* main, QDockWidget* dock, QDockWidget* own, int width)
{
    const CDockablePane* pane = paneOf(dock);
    if (!pane)
        return 0;
    if (dock == own)
        return itemAtWidth(*pane, width).floor;
    const std::vector<const CDockablePane*> tabs = tabsStaying(pane, own);
    if (tabs.empty())
        return itemAtWidth(*pane, width).floor;
    int floor = 0;
    for (const CDockablePane* tab : tabs)
        floor = std::max(floor, itemAtWidth(*tab, width).floor);
    const QRect strip = tabStripOf(main, standsInPlaceOf(main, dock, own) ? own : dock);
    return floor + (tabs.size() > 1 ? strip.height() : 0);
}

// The widths a drop beside the pane aimed of a line at the top or bottom
// gives the panes of the line (staying: as lineAfter has them once own has
// left it), the dropped one at the place shown: the panes left of it share
// the room from the line's start, those right of it the room to its end,
// the pane aimed at keeping what the place leaves it of its width and the
// others their widths (fitSideOfDrop). Where the dropped pane's width
// would raise the line to the floor of the pane aimed at (a bar or list
// that wraps as it narrows), the pane aimed at keeps the width at which
// the line stands lowest (ColumnLayout::KeptWidthBesideDrop) and the
// dropped pane takes the rest; placed, where given, is the place the
// dropped pane takes then. Every pane is given its width, so that the
// line's floor at these widths is the one the drop gives.
std::vector<std::pair<QDockWidget*, int>>
lineWidthsAfterDrop(QMainWindow* main, QDockWidget* own, QDockWidget* aimed,
                    const std::vector<std::pair<QDockWidget*, QRect>>& staying, const QRect place, bool before,
                    QRect* placed = nullptr)
{
    if (placed)
        *placed = place;
    std::vector<std::pair<QDockWidget*, int>> out;
    const auto found =
        std::find_if(staying.begin(), staying.end(), [aimed](const auto& entry) { return entry.first == aimed; });
    if (found == staying.end())
        return out;
    const int separator = separatorOf(main);
    int start = INT_MAX, end = 0;
    for (const auto& [dock, rect] : staying) {
        start = std::min(start, rect.left());
        end = std::max(end, rect.right() + 1);
    }
    // The place's own line starts where its first pane does, the dragged
    // one too.
    start = std::min(start, place.left());
    const std::size_t at = std::size_t(found - staying.begin());
    // The panes left and right of the place, the pane aimed at among them.
    const std::size_t split = before ? at : at + 1;
    const auto side = [&](std::size_t from, std::size_t to, int room) {
        std::vector<int> widths, least;
        std::size_t raised = from < to ? (before ? 0 : to - from - 1) : 0;
        for (std::size_t i = from; i < to; ++i) {
            const auto& [dock, rect] = staying[i];
            int width = rect.width();
            if (dock == aimed)
                width = before ? rect.right() - place.right() - separator : place.left() - separator - rect.left();
            widths.push_back(std::max(0, width));
            least.push_back(leastWidthStaying(dock, own));
        }
        const int count = int(to - from);
        const std::vector<int> fitted = fitSideOfDrop(widths, least, room - separator * std::max(0, count - 1), raised);
        for (std::size_t i = from; i < to; ++i)
            out.emplace_back(staying[i].first, std::max(1, fitted[i - from]));
    };
    side(0, split, place.left() - separator - start);
    out.emplace_back(own, std::max(1, place.width()));
    side(split, staying.size(), end - (place.right() + 1 + separator));
    // The pane aimed at and the dropped one share their two widths so that
    // the line stands lowest; the others keep theirs. The drop gives the
    // widths its place showed: the panes answer otherwise once the drop has
    // moved them. A group keeps its tabs behind the front one at the width
    // they last showed at, so widening it lowers nothing the dock area holds.
    const std::size_t mine = split, theirs = before ? split + 1 : split - 1;
    const CDockablePane* dropped = paneOf(own);
    if (!placed || !dropped || theirs >= out.size() || out[theirs].first != aimed)
        return out;
    if (const CDockablePane* pane = paneOf(aimed); pane && tabsStaying(pane, own).size() > 1)
        return out;
    int others = 0;
    for (std::size_t i = 0; i < out.size(); ++i)
        if (i != mine && i != theirs)
            others = std::max(others, lineFloorAtWidth(main, out[i].first, own, out[i].second));
    const int total = out[mine].second + out[theirs].second;
    const int kept = ColumnLayout::KeptWidthBesideDrop(
        total, out[theirs].second, int(dropped->GetMinSize().cx), others,
        [&](int width) { return lineFloorAtWidth(main, aimed, own, width); },
        [&](int width) { return lineFloorAtWidth(main, own, own, width); });
    const int wider = kept - out[theirs].second;
    if (wider <= 0)
        return out;
    out[theirs].second = kept;
    out[mine].second = total - kept;
    if (before)
        placed->setRight(place.right() - wider);
    else
        placed->setLeft(place.left() + wider);
    return out;
}

} // namespace DockPrivate

// A line's place where the window, once the pane is dropped, is lower
// than its lines' floors, the client area's least height and the side
// columns' captions together: the lines are levelled then
// (fitLinesToWindow), so the place takes its line's levelled height, and
// the lines nearer the window's edge move it by what they give.
DropPlace levelledLinePlace(QMainWindow* main, const CDockablePane& dragged, const CDockablePane* aimed,
                            DropPlace place)
{
    QDockWidget* own = dragged.dockWidget();
    if (!own || place.indicator.isEmpty())
        return place;
    const bool newLine = place.kind == DropPlace::Side && (place.align & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM));
    QDockWidget* aimedDock = aimed ? aimed->dockWidget() : nullptr;
    const Qt::DockWidgetArea aimedArea = aimedDock ? main->dockWidgetArea(aimedDock) : Qt::NoDockWidgetArea;
    const bool inLine = (place.kind == DropPlace::Beside || place.kind == DropPlace::Tab) &&
                        (aimedArea == Qt::TopDockWidgetArea || aimedArea == Qt::BottomDockWidgetArea);
    if (!newLine && !inLine)
        return place;
    const Qt::DockWidgetArea area = newLine ? areaOf(place.align) : aimedArea;
    const bool bottom = area == Qt::BottomDockWidgetArea;
    const int separator = separatorOf(main);
    struct Line {
        int floor = 0, caption = 0;
        bool target = false;
    };
    // The lines by side and top, their floors as their panes state them
    // once the pane is dropped (a floor a level window lowered counts
    // whole). The panes of the line the pane leaves widen into its room,
    // where a pane that wraps by width stands lower: their floors count at
    // those widths.
    std::map<std::pair<int, int>, Line> lines;
    const int aimedTop = inLine ? (standsInPlaceOf(main, aimedDock, own) ? own->y() : aimedDock->y()) : -1;
    const Qt::DockWidgetArea leaves = areaLeftBy(main, own);
    const std::map<const QDockWidget*, int> widened =
        leaves == Qt::TopDockWidgetArea || leaves == Qt::BottomDockWidgetArea ? widthsAfterLeaving(main, own)
                                                                              : std::map<const QDockWidget*, int>();
    for (const LinePlace& line : linePlacesOf(main)) {
        if (!main->rect().intersects(line.standing->geometry()))
            continue;
        const Qt::DockWidgetArea at = main->dockWidgetArea(line.standing);
        const auto wider = widened.find(line.standing);
        Line& into = lines[{int(at), line.standing->y()}];
        into.target = into.target || (at == area && line.standing->y() == aimedTop);
        // A group the dragged tab leaves with one tab shown loses its strip.
        const bool leaving = std::find(line.tabs.begin(), line.tabs.end(), own) != line.tabs.end();
        const auto others = std::count_if(line.tabs.begin(), line.tabs.end(),
                                          [own](const QDockWidget* tab) { return tab != own && !tab->isHidden(); });
        const int strip = leaving && others < 2 ? 0 : line.strip;
        for (QDockWidget* tab : line.tabs)
            if (tab != own)
                if (const CDockablePane* pane = paneOf(tab)) {
                    const ColumnItem item = itemAtWidth(*pane, wider != widened.end() ? wider->second : tab->width());
                    into.floor = std::max(into.floor, item.floor + strip);
                    into.caption = std::max(into.caption, item.caption + strip);
                }
    }
    // A line the dragged pane held alone goes.
    for (auto it = lines.begin(); it != lines.end();)
        it = it->second.floor == 0 && !it->second.target ? lines.erase(it) : std::next(it);
    const ColumnItem item = itemAtWidth(dragged, place.indicator.width());
    Line* target = nullptr;
    if (newLine) {
        // At the window's edge at the bottom, next to the client area at
        // the top.
        const int top = bottom ? std::numeric_limits<int>::max() : std::numeric_limits<int>::max() - 1;
        target = &lines[{int(area), top}];
        target->target = true;
    } else
        for (auto& [key, line] : lines)
            if (line.target)
                target = &line;
    if (!target)
        return place;
    const int strip = place.kind == DropPlace::Tab ? stripAfterTabDrop(main, *aimed, own) : 0;
    // Beside a pane of a line, the line's panes take new widths, and their
    // floors there are the line's, not the ones they state as they stand.
    if (place.kind == DropPlace::Beside && place.lineFloor > 0)
        target->floor = 0;
    target->floor = std::max({target->floor, item.floor + strip, place.lineFloor});
    target->caption = std::max(target->caption, item.caption + strip);
    std::vector<int> lineFloors, captions;
    std::vector<std::pair<int, int>> sidesAndFloors;
    for (const auto& [key, line] : lines) {
        lineFloors.push_back(line.floor);
        captions.push_back(line.caption);
        sidesAndFloors.emplace_back(key.first, line.floor);
    }
    const int lack = linesLack(main, sidesAndFloors, own);
    if (lack <= 0)
        return place;
    const std::vector<int> heights = ColumnLayout::LevelLines(lineFloors, captions, lack);
    // The side's edges: the bottom lines end over the status bar, the top
    // ones start under the bars, where the first top line stands, the
    // dragged pane's too: a line it held alone goes and the lines after it
    // move up into its room.
    int before = 0, height = 0;
    std::size_t i = 0;
    bool past = false;
    for (const auto& [key, line] : lines) {
        const int h = heights[i++];
        if (key.first != int(area))
            continue;
        if (&line == target) {
            height = h;
            past = true;
        } else if (bottom ? past : !past)
            before += h + separator;
    }
    if (bottom) {
        int edge = main->height();
        if (const auto* bar = main->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
            bar && bar->isVisible())
            edge = bar->y();
        place.indicator.setBottom(edge - 1 - before);
        place.indicator.setTop(place.indicator.bottom() + 1 - height);
    } else {
        int edge = place.indicator.top();
        for (const auto& [dock, pane] : panesAtSide(main, area))
            if (main->rect().intersects(dock->geometry()))
                edge = std::min(edge, dock->y());
        place.indicator.moveTop(edge + before);
        place.indicator.setHeight(height);
    }
    return place;
}

DropPlace CDockablePane::DropPlaceAt(CPoint screen) const
{
    QMainWindow* main = mainOf(this);
    if (!main)
        return {};
    const DropPlace place = dropPlaceAsLinesStand(screen);
    const std::vector<CDockablePane*> panes = place.site >= 0 ? DropSites() : std::vector<CDockablePane*>{};
    return levelledLinePlace(
        main, *this,
        place.site >= 0 && std::size_t(place.site) < panes.size() ? panes[std::size_t(place.site)] : nullptr, place);
}

namespace {
// Where the room a drop beside a line's pane frees (freed: a line the
// dragged pane held alone goes, or the client row keeps fewer captions
// once it has left a side column) cannot serve every choice of the lines
// held below them once the line aimed at has grown to the floor its panes
// have at their new widths (the room gives that first), the lines' layout
// asks every line for its choice again and shares what they are asked for
// beyond their room as the dock area shrinks its boxes
// (ColumnLayout::ShareLines): the lines of this side, by top at the heights
// they stand at (heights; lacks: what those at tops lack of their choices,
// floors), are asked for their choices, the one aimed at (at aimedTop) for
// its own (lacks) or the height the place grew it to (grownTo), the others
// for what they stand at, and share their room in proportion to those asks;
// where the lines across stand below the heights chosen for them too, the
// two sides share it in equal parts first. Gives what the lines nearer the
// window's edge grow by and the line aimed at's height; none where the
// drop frees nothing (the lines keep the shares the dock area gave them:
// asked again for the same room, it gives them the same), where the pane
// leaves a line across that stays (the drop changes more than these
// lines), or where the line aimed at stands alone at its side
// (heightBesideHeldLinesAcross shares it then).
std::optional<std::pair<int, int>> sharedWithHeldLines(QMainWindow* main, QDockWidget* own, unsigned side, int aimedTop,
                                                       const std::map<int, int>& heights, const std::vector<int>& tops,
                                                       const std::vector<int>& lacks, const std::map<int, int>& floors,
                                                       int aimedFloor, int grownTo, int freed)
{
    const bool bottom = side & CBRS_ALIGN_BOTTOM;
    const Qt::DockWidgetArea area = areaOf(side);
    const Qt::DockWidgetArea across = bottom ? Qt::TopDockWidgetArea : Qt::BottomDockWidgetArea;
    if (freed <= 0)
        return std::nullopt;
    std::vector<LinePlace> places;
    bool alone = true;
    for (LinePlace& line : linePlacesOf(main)) {
        if (!main->rect().intersects(line.standing->geometry()))
            continue;
        const Qt::DockWidgetArea at = main->dockWidgetArea(line.standing);
        alone = alone && !(at == area && line.standing->y() != aimedTop);
        const bool holdsOwn = std::find(line.tabs.begin(), line.tabs.end(), own) != line.tabs.end();
        if (at == across && holdsOwn && !holdsLineAlone(main, own))
            return std::nullopt;
        if (at == across && !holdsOwn)
            places.push_back(std::move(line));
    }
    if (alone || !heights.count(aimedTop))
        return std::nullopt;
    std::vector<int> asks, lineFloors;
    int room = freed;
    for (const auto& [top, height] : heights) {
        const auto held = std::find(tops.begin(), tops.end(), top);
        int ask = held == tops.end() ? height : height + lacks[std::size_t(held - tops.begin())];
        if (top == aimedTop)
            ask = std::max(ask, grownTo);
        asks.push_back(ask);
        lineFloors.push_back(std::min(ask, top == aimedTop ? aimedFloor : floors.at(top)));
        room += height;
    }
    const std::size_t split = asks.size();
    // The lines across take part only where they lack too: else the dock
    // area gives them nothing of this side's room.
    const std::map<std::pair<int, int>, int> choices = lineChoices(main, places);
    auto [acrossHeights, acrossFloors] = standingLines(places);
    std::vector<int> acrossAsks, acrossLineFloors;
    int acrossRoom = 0, acrossLack = 0;
    for (const auto& [top, height] : acrossHeights) {
        const auto choice = choices.find(std::make_pair(int(across), top));
        const int lack =
            std::max(0, std::max(choice == choices.end() ? 0 : choice->second, acrossFloors[top]) - height);
        acrossLack += lack;
        acrossAsks.push_back(height + lack);
        acrossLineFloors.push_back(std::min(acrossAsks.back(), acrossFloors[top]));
        acrossRoom += height;
    }
    if (acrossLack > 0) {
        asks.insert(asks.end(), acrossAsks.begin(), acrossAsks.end());
        lineFloors.insert(lineFloors.end(), acrossLineFloors.begin(), acrossLineFloors.end());
        room += acrossRoom;
    }
    if (std::accumulate(asks.begin(), asks.end(), 0) <= room ||
        std::accumulate(lineFloors.begin(), lineFloors.end(), 0) > room)
        return std::nullopt;
    const std::vector<int> shares = ColumnLayout::ShareLines(asks, lineFloors, split, !bottom, room);
    int nearer = 0, grown = 0;
    std::size_t i = 0;
    for (const auto& [top, height] : heights) {
        if (top == aimedTop)
            grown = shares[i];
        else if (bottom ? top > aimedTop : top < aimedTop)
            nearer += shares[i] - height;
        ++i;
    }
    return std::make_pair(nearer, grown);
}
} // namespace

DropPlace CDockablePane::dropPlaceAsLinesStand(CPoint screen) const
{
    QMainWindow* main = mainOf(this);
    if (!main || !main->isVisible() || !align_)
        return {};
    const QPoint at = main->mapFromGlobal(QPoint(screen.x, screen.y));
    if (!main->rect().contains(at))
        return {};
    std::vector<DropSite> sites;
    const std::vector<CDockablePane*> group = CTabbedPane::tabsOf(this);
    const bool wholeGroup = movesGroup(dockWidget());
    for (CDockablePane* pane : DropSites()) {
        QDockWidget* dock = pane->dockWidget();
        // A tab behind the dragged one of its group stands in its place: the
        // group stays there once the dragged tab leaves it, unless the
        // whole group moves (its tabs are no places then).
        const bool behind = !wholeGroup && !main->rect().intersects(dock->geometry()) &&
                            std::find(group.begin(), group.end(), pane) != group.end() &&
                            main->rect().intersects(dockWidget()->geometry());
        QDockWidget* standing = behind ? dockWidget() : dock;
        // Another group's tabs behind its front one stand outside the
        // window: none is a place (the sites keep DropSites' order), the
        // front one stands for the group and its strip.
        const bool hidden = !behind && !main->rect().intersects(dock->geometry());
        // The dragged tab's own group: its caption is no tab place, since
        // the tab would only go back where it came from.
        sites.push_back({hidden ? QRect() : standing->geometry(), pane->GetCaptionHeight(),
                         alignOf(main->dockWidgetArea(dock)), hidden ? QRect() : tabStripOf(main, standing), !behind});
    }
    const QWidget* central = main->centralWidget();
    const unsigned sides = align_ & main->property("celvaneDockSides").toUInt();
    DropPlace place = FindDropPlace(at, sites, central ? central->geometry() : QRect(), sides, dockWidget()->size());
    // Over its own place, where no other place is, a docked pane stays
    // where it is: a user dragging it back where it was expects it there,
    // not floating. A tab of a group stands in its group's place, which
    // the group keeps once the tab leaves it.
    if (place.kind == DropPlace::None && !IsFloating() && main->dockWidgetArea(dockWidget()) != Qt::NoDockWidgetArea &&
        (group.size() <= 1 || wholeGroup) && dockWidget()->geometry().contains(at))
        return {DropPlace::Stay, -1, 0,
                wholeGroup ? dockWidget()->geometry().united(tabStripOf(main, dockWidget()))
                           : dockWidget()->geometry()};
    if (place.kind == DropPlace::Tab && (sites[std::size_t(place.site)].side & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT))) {
        // The group stands where its column will once a column the dragged
        // pane held alone has gone.
        const DropSite& site = sites[std::size_t(place.site)];
        for (const ColumnPlace& column : columnPlacesAfter(main, dockWidget(), 0))
            if (column.area == areaOf(site.side) && column.x == site.place.left()) {
                place.indicator.moveLeft(column.left);
                place.indicator.setWidth(column.width);
            }
        // It shows the group's place once the dropped pane is a tab of
        // it, which grows to the floor of every tab and its strip.
        const CDockablePane* target = DropSites()[std::size_t(place.site)];
        const std::vector<CDockablePane*> theirs = CTabbedPane::tabsOf(target);
        if (std::find(theirs.begin(), theirs.end(), this) == theirs.end())
            if (const std::optional<QRect> joined = tabDropPlace(main, *this, *target, place.indicator.left(),
                                                                 place.indicator.width(), &place.collapsed))
                place.indicator = *joined;
    } else if (place.kind == DropPlace::Tab) {
        // Into a group of a top or bottom line: the line grows to the
        // floor of every tab the group shows at its width, the dropped
        // pane's among them, its tab strip with it (the one the drop makes
        // where the pane aimed at stood alone), away from the window's
        // edge.
        const CDockablePane* target = DropSites()[std::size_t(place.site)];
        // Dragged out of the same line, the pane leaves its length to the
        // panes that stay, the group among them (widthsAfterLeaving).
        QDockWidget* own = dockWidget();
        QDockWidget* aimed = target->dockWidget();
        if (!own->isFloating() && main->dockWidgetArea(own) == main->dockWidgetArea(aimed) && own->y() == aimed->y()) {
            const std::map<const QDockWidget*, int> widened = widthsAfterLeaving(main, own);
            if (const auto it = widened.find(aimed); it != widened.end()) {
                int left = own->x();
                for (const auto& [dock, width] : widened)
                    left = std::min(left, dock->x());
                for (const auto& [dock, width] : widened)
                    if (dock->x() < aimed->x())
                        left += width + separatorOf(main);
                place.indicator.setLeft(left);
                place.indicator.setWidth(it->second);
            }
        }
        const int width = place.indicator.width();
        int floor = itemAtWidth(*this, width).floor;
        std::vector<const CDockablePane*> tabs;
        for (const CDockablePane* tab : CTabbedPane::tabsOf(target))
            if (tab && tab != this && !tab->dockWidget()->isHidden())
                tabs.push_back(tab);
        if (tabs.empty())
            tabs.push_back(target);
        for (const CDockablePane* tab : tabs)
            floor = std::max(floor, itemAtWidth(*tab, width).floor);
        const int strip = stripAfterTabDrop(main, *target, own);
        // The line is asked for the least height its places chose, a
        // group's strip on top of its choice: a strip the drop makes
        // raises what the group asks for by its height.
        const auto lineAsks = [&](bool after) {
            int asked = 0;
            for (const LinePlace& line : linePlacesOf(main)) {
                if (!main->rect().intersects(line.standing->geometry()) ||
                    main->dockWidgetArea(line.standing) != main->dockWidgetArea(aimed) ||
                    line.standing->y() != aimed->y())
                    continue;
                const bool joined = std::find(line.tabs.begin(), line.tabs.end(), aimed) != line.tabs.end();
                if (after && !joined && std::find(line.tabs.begin(), line.tabs.end(), own) != line.tabs.end())
                    continue;
                if (line.chosen > 0) {
                    const int choice = line.chosen + (after && joined ? strip : line.strip);
                    asked = asked > 0 ? std::min(asked, choice) : choice;
                }
            }
            return asked;
        };
        const int before = lineAsks(false), after = lineAsks(true);
        const int grown =
            std::max(floor + strip, before > 0 && after > before ? place.indicator.height() + after - before : 0);
        if (grown > place.indicator.height()) {
            if (sites[std::size_t(place.site)].side & CBRS_ALIGN_BOTTOM)
                place.indicator.setTop(place.indicator.bottom() + 1 - grown);
            else
                place.indicator.setHeight(grown);
        }
    } else if (place.kind == DropPlace::Beside &&
               (sites[std::size_t(place.site)].side & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)))
        place.indicator = besidePlace(place, sites[std::size_t(place.site)].place, &place.collapsed);
    else if (place.kind == DropPlace::Beside) {
        // Beside a pane of a top or bottom line: no narrower than the
        // dropped pane may be, from the edge of the half aimed at (the
        // panes of the line give it the rest), and right of the pane aimed
        // at, after that pane's own least width; the line grows to the
        // dropped pane's floor, from the edge of the window it stands at.
        // The line's panes stand where they will once the dragged pane has
        // left the line.
        const std::vector<CDockablePane*> panes = DropSites();
        const auto after = lineAfter(main, panes[std::size_t(place.site)]->dockWidget(), dockWidget());
        for (std::size_t i = 0; i < sites.size(); ++i)
            for (const auto& [dock, rect] : after)
                if (panes[i]->dockWidget() == dock) {
                    sites[i].place.setLeft(rect.left());
                    sites[i].place.setRight(rect.right());
                }
        const QRect aimedAfter = sites[std::size_t(place.site)].place;
        const int half = aimedAfter.width() / 2;
        if (place.align & CBRS_ALIGN_LEFT)
            place.indicator.setLeft(aimedAfter.left());
        else
            place.indicator.setLeft(aimedAfter.left() + half);
        place.indicator.setWidth(place.align & CBRS_ALIGN_LEFT ? half : aimedAfter.width() - half);
        const int least = int(GetMinSize().cx);
        // The half aimed at is narrower than the dropped pane, or leaves
        // the pane aimed at less than its own least width beside it.
        const int beside = (place.align & CBRS_ALIGN_LEFT ? aimedAfter.right() - place.indicator.right()
                                                          : place.indicator.left() - aimedAfter.left()) -
                           separatorOf(main);
        if (place.indicator.width() < least || beside < int(panes[std::size_t(place.site)]->GetMinSize().cx)) {
            // The pane aimed at keeps its least width beside it.
            const QRect aimed = sites[std::size_t(place.site)].place;
            const int separator = separatorOf(main);
            const int kept =
                std::max(int(panes[std::size_t(place.site)]->GetMinSize().cx), aimed.width() - least - separator);
            if (place.align & CBRS_ALIGN_RIGHT) {
                // The panes after it keep their least widths up to the
                // line's end, so it starts no later than they leave.
                int end = aimed.right(), after = 0;
                for (std::size_t i = 0; i < sites.size(); ++i)
                    if (sites[i].side == sites[std::size_t(place.site)].side && sites[i].place.top() == aimed.top() &&
                        sites[i].place.left() > aimed.left()) {
                        end = std::max(end, sites[i].place.right());
                        after += int(panes[i]->GetMinSize().cx) + separator;
                    }
                place.indicator.setLeft(std::min(aimed.left() + kept + separator, end + 1 - after - least));
                place.indicator.setWidth(least);
            } else {
                // The panes before it keep their least widths from the
                // line's start, so it ends no sooner than they leave.
                int start = aimed.left(), before = 0;
                for (std::size_t i = 0; i < sites.size(); ++i)
                    if (sites[i].side == sites[std::size_t(place.site)].side && sites[i].place.top() == aimed.top() &&
                        sites[i].place.right() < aimed.left()) {
                        start = std::min(start, sites[i].place.left());
                        before += int(panes[i]->GetMinSize().cx) + separator;
                    }
                const int right = std::max(aimed.right() - kept - separator, start - 1 + before + least);
                place.indicator.setLeft(right + 1 - least);
                place.indicator.setWidth(least);
            }
        }
        // A line too narrow for its panes at their least widths gives each
        // its share.
        const LineAfterDrop line = lineAfterDrop(main, *this, DropSites()[std::size_t(place.site)]->dockWidget(),
                                                 place.align & CBRS_ALIGN_RIGHT);
        if (line.narrowed) {
            int left = line.left;
            for (std::size_t i = 0; i < line.index; ++i)
                left += line.widths[i] + separatorOf(main);
            place.indicator.setLeft(left);
            place.indicator.setWidth(line.widths[line.index]);
        }
        // Every pane of the line at the width the drop gives it, where its
        // floor (its group's tab strip too) may need a higher line: the
        // pane aimed at keeps the rest of its width, or where that would
        // raise the line to its floor, the width at which the line stands
        // lowest (the place shows it), the others give what the dropped
        // pane takes beyond it.
        const DropSite& site = sites[std::size_t(place.site)];
        std::vector<std::pair<QDockWidget*, int>> widths;
        if (line.narrowed)
            for (std::size_t i = 0; i < line.docks.size(); ++i)
                widths.emplace_back(line.docks[i], line.widths[i]);
        else
            widths = lineWidthsAfterDrop(main, dockWidget(), panes[std::size_t(place.site)]->dockWidget(), after,
                                         place.indicator, place.align & CBRS_ALIGN_LEFT, &place.indicator);
        int floor = itemAtWidth(*this, place.indicator.width()).floor;
        // The height chosen for the line (a drop, a separator dragged, a
        // restored layout), its groups' strips with it: the least its
        // panes chose, as a pane whose choice is lower holds the line there.
        int chosen = 0;
        for (const auto& [dock, width] : widths) {
            const CDockablePane* pane = dock == dockWidget() ? nullptr : paneOf(dock);
            if (!pane)
                continue;
            // A group keeps its tab strip only where two tabs stay in it
            // once the dragged pane has left it; each tab it shows keeps
            // its floor. A hidden tab is no item of the dock area's: its
            // floor and its choice are not the line's.
            int tabsLeft = 0, floorThere = 0, chosenThere = 0;
            for (const CDockablePane* tab : CTabbedPane::tabsOf(pane))
                if (tab && tab != this && !tab->dockWidget()->isHidden()) {
                    ++tabsLeft;
                    floorThere = std::max(floorThere, itemAtWidth(*tab, width).floor);
                    chosenThere = std::max(chosenThere, chosenOf(tab->dockWidget()));
                }
            if (tabsLeft == 0) {
                floorThere = itemAtWidth(*pane, width).floor;
                chosenThere = chosenOf(dock);
            }
            const QRect strip = tabStripOf(main, standsInPlaceOf(main, dock, dockWidget()) ? dockWidget() : dock);
            const int stripHeight = tabsLeft > 1 ? strip.height() : 0;
            floor = std::max(floor, floorThere + stripHeight);
            if (chosenThere > 0)
                chosen = chosen > 0 ? std::min(chosen, chosenThere + stripHeight) : chosenThere + stripHeight;
        }
        place.lineFloor = floor;
        // A line held above its choice by the floors its panes have at the
        // widths they stand at now comes down to that choice, or to its
        // floor at the widths the drop gives them, as the lines' layout asks
        // it once the pane is in (applyLines). The pane dropped brings no
        // choice of its own (DockAt clears it); a group moved whole brings
        // its other tabs' choices, and a line the pane leaves (along it, or
        // a tab beside its own group) keeps the height it stands at as
        // chosen (DockAt).
        QDockWidget* const aimedTab = panes[std::size_t(place.site)]->dockWidget();
        const bool leavesThisLine =
            !IsFloating() && main->dockWidgetArea(dockWidget()) == areaOf(site.side) &&
            (dockWidget()->y() == aimedTab->y() || standsInPlaceOf(main, aimedTab, dockWidget()));
        // What the line gives as it comes down, for the lines held below
        // their choices to take back.
        int comesDown = 0;
        if (chosen > 0 && !leavesThisLine && movingTabs(dockWidget()).size() < 2 &&
            std::max(chosen, floor) < place.indicator.height()) {
            const int lowered = std::max(chosen, floor);
            comesDown = place.indicator.height() - lowered;
            if (site.side & CBRS_ALIGN_BOTTOM)
                place.indicator.setTop(place.indicator.bottom() + 1 - lowered);
            else
                place.indicator.setHeight(lowered);
        }
        // The line asked for asked pixels (its choice where the window holds
        // it below that, else its floor where the drop raises it), where the
        // client area and the columns beside it cannot give all it lacks:
        // the drop lays the lines out again, each asked for its choice, and
        // the dock area shares what they are asked for beyond their room
        // among them (ColumnLayout::ShareLines), so the line takes what the
        // lines beside it give up (the line the dragged pane leaves needs
        // less at the widths its panes take then), lines standing above
        // their choices first, and gives its share of what they lack.
        // Asked anew, the line keeps its height and the lines are shared
        // only where the line the dragged pane leaves can give (its floor at
        // its panes' new widths is below the height it stands at), the line
        // aimed at can (below), or the pane joins it from elsewhere, and the
        // lines are asked for more than their room: the lines held below
        // their choices take what it gives as the dock area shares it, or
        // where it grows to its floor there beyond what the client area and
        // the columns beside it can give.
        const int lineTop = standsInPlaceOf(main, panes[std::size_t(place.site)]->dockWidget(), dockWidget())
                                ? dockWidget()->y()
                                : panes[std::size_t(place.site)]->dockWidget()->y();
        const int leftGrows = leftLineGrows(main, dockWidget(), areaOf(site.side), lineTop);
        // Moved along its own line, the pane changes no line's height: the
        // dock area shares nothing anew, and a line held below its choice
        // stays as it stands. But a line its floor held above its share
        // gives where that floor falls at the widths the drop gives its
        // panes: the cut pane moved along it, whose bars and tiles wrap into
        // fewer rows wider, or the build pane narrowed beside a pane dropped
        // in from elsewhere, whose blocks stand in fewer, wider columns.
        const bool alongOwnLine = !IsFloating() && main->dockWidgetArea(dockWidget()) == areaOf(site.side) &&
                                  dockWidget()->y() == panes[std::size_t(place.site)]->dockWidget()->y();
        LineModel aimedLine;
        for (const LinePlace& line : linePlacesOf(main))
            if (main->dockWidgetArea(line.standing) == areaOf(site.side) && line.standing->y() == lineTop &&
                main->rect().intersects(line.standing->geometry()))
                aimedLine.add(line);
        const bool aimedLineGives = aimedLine.now <= aimedLine.floorNow && floor < aimedLine.now;
        const auto shareWithLines = [&](int asked, bool anew, bool squeezedFirst) {
            const int grown = asked - place.indicator.height();
            // The line the dragged pane leaves takes its growth of the
            // client row too.
            const int lack = lackBesideClient(main, dockWidget(), site.side, grown + leftGrows);
            QDockWidget* own = dockWidget();
            const bool bottom = site.side & CBRS_ALIGN_BOTTOM;
            const Qt::DockWidgetArea area = areaOf(site.side);
            const Qt::DockWidgetArea across = bottom ? Qt::TopDockWidgetArea : Qt::BottomDockWidgetArea;
            const int aimedTop = standsInPlaceOf(main, panes[std::size_t(place.site)]->dockWidget(), own)
                                     ? own->y()
                                     : panes[std::size_t(place.site)]->dockWidget()->y();
            // The panes of the line the dragged pane leaves, at this side or
            // the other, widen to fill its length once it has gone.
            const Qt::DockWidgetArea leaves = areaLeftBy(main, own);
            const bool leavesLine = leaves == across || (leaves == area && own->y() != aimedTop);
            std::map<const QDockWidget*, int> widened;
            if (leavesLine)
                widened = widthsAfterLeaving(main, own);
            std::map<int, LineModel> lines, acrossLines; // by top
            bool acrossGives = false, acrossTakes = false;
            for (const LinePlace& line : linePlacesOf(main)) {
                const Qt::DockWidgetArea at = main->dockWidgetArea(line.standing);
                if (!main->rect().intersects(line.standing->geometry()))
                    continue;
                if (at == across) {
                    // The other side's lines would give their share too
                    // (the line the dragged pane leaves down to its floor at
                    // its panes' new widths), or take one where held below
                    // their choices, or below their floors whole where the
                    // window levelled them (the drop gives the floors back
                    // whole, applyLines).
                    LineModel model;
                    model.add(line, widened);
                    acrossGives = acrossGives ||
                                  line.standing->height() > QWidgetItem(line.standing).minimumSize().height() + 1 ||
                                  (widened.count(line.standing) && model.floor < model.now);
                    acrossTakes = acrossTakes || line.chosen > line.standing->height() || model.whole > model.now;
                }
                if ((at != area && at != across) || line.standing == own || line.standing->y() == aimedTop)
                    continue;
                (at == across ? acrossLines : lines)[line.standing->y()].add(line, widened);
            }
            // The line the dragged pane leaves keeps the height it stands
            // at as chosen (DockAt).
            bool leftGives = false;
            if (leavesLine) {
                std::map<int, LineModel>& side = leaves == across ? acrossLines : lines;
                if (const auto left = side.find(own->y()); left != side.end()) {
                    left->second.chosen = own->height();
                    leftGives = left->second.floor < left->second.now;
                }
            }
            // A pane joining the line from elsewhere changes its panes and
            // floors, so the lines' layout asks every line anew (applyLines)
            // and the held lines take their share from it too.
            leftGives = leftGives || aimedLineGives || !alongOwnLine;
            if (anew && !leftGives && lack <= 0)
                return false;
            // The dock area shares what the two sides lack between them too:
            // where the other side's lines can give, they take part, and so
            // do they where one of them stands below its choice (the drop
            // asks every line for its choice again, releaseHeldLines).
            if (!acrossGives && !acrossTakes && !(anew && leaves == across) && !(leftGrows > 0 && leaves == across))
                acrossLines.clear();
            if (lack > 0 || anew) {
                std::vector<int> asks{asked}, floors{floor};
                // What the client area and the columns beside it give, and
                // what the line aimed at gives as it comes down.
                constexpr int all = 1 << 20;
                int room = place.indicator.height() + comesDown + all - lackBesideClient(main, own, site.side, all);
                askLines(lines, acrossLines, asks, floors, room);
                const int askedAll = std::accumulate(asks.begin(), asks.end(), 0);
                if (anew && askedAll <= room)
                    return false;
                if (squeezedFirst) {
                    // The drop gives the line that height at once, the other
                    // lines asked for the heights they stand at (DockAt): the
                    // dock area takes what the client row cannot give from
                    // them as it shares it, and the lines' next layout asks
                    // those with a chosen height for it again from the
                    // shares that left them, the others for those shares.
                    std::vector<int> standing{asked};
                    std::size_t at = 1;
                    for (const auto* side : {&lines, &acrossLines})
                        for (const auto& [y, line] : *side)
                            standing.push_back(std::max(line.now, floors[at++]));
                    const std::vector<int> squeezed =
                        ColumnLayout::ShareLines(standing, floors, lines.size() + 1, !bottom, room);
                    at = 1;
                    for (const auto* side : {&lines, &acrossLines})
                        for (const auto& [y, line] : *side) {
                            if (line.chosen <= 0)
                                asks[at] = std::max(squeezed[at], floors[at]);
                            ++at;
                        }
                }
                const std::vector<int> heights =
                    ColumnLayout::ShareLines(asks, floors, lines.size() + 1, !bottom, room);
                // The lines nearer the window's edge move the line by what
                // they give.
                int nearer = 0;
                std::size_t i = 1;
                for (const auto& [top, line] : lines) {
                    if (bottom ? top > aimedTop : top < aimedTop)
                        nearer += line.now - heights[i];
                    ++i;
                }
                if (bottom) {
                    const int edge = place.indicator.bottom() + nearer;
                    place.indicator.setTop(edge + 1 - heights[0]);
                    place.indicator.setBottom(edge);
                } else {
                    place.indicator.moveTop(place.indicator.top() - nearer);
                    place.indicator.setHeight(heights[0]);
                }
                return true;
            }
            return false;
        };
        bool shared = false;
        if (!holdsLineAlone(main, dockWidget()) && CTabbedPane::tabsOf(this).size() < 2) {
            if (chosen > place.indicator.height() && floor <= place.indicator.height() && !alongOwnLine)
                // Held below its choice, the line takes what it lacks of
                // the client row; but held there by a floor that falls at
                // its new widths, it stood above its share, and the lines
                // asked for their choices share their room anew.
                shared =
                    shareWithLines(chosen, false, false) || (aimedLineGives && shareWithLines(chosen, true, false));
            else if (floor > place.indicator.height())
                // The line grows to its floor at least, the lines beside it
                // back to their choices where the room holds them.
                shared = shareWithLines(std::max(floor, chosen), false, floor >= chosen);
            else if (!alongOwnLine)
                // Left by the dragged pane, a line whose panes widen gives
                // the lines held below their choices what it then spares,
                // and so does the line aimed at where its floor falls.
                shared = shareWithLines(place.indicator.height(), true, false);
            else if (aimedLineGives) {
                // So does the line the pane moves along, asked for the height
                // it stands at or its choice, the pane's own among its
                // places' (DockAt keeps the greater as chosen).
                const int mine = chosenOf(dockWidget());
                const int lineChosen = chosen > 0 && mine > 0 ? std::min(chosen, mine) : std::max(chosen, mine);
                shared = shareWithLines(std::max(place.indicator.height(), lineChosen), true, false);
            }
        }
        // Moved along its own line, the pane stays one of its places: the
        // line asks for the least choice among them (lineChoices), the
        // pane's own too (DockAt keeps it), so the choices of the places
        // beside it hold the line no higher than that.
        int lineChosen = chosen;
        if (alongOwnLine && chosenOf(dockWidget()) > 0)
            lineChosen = lineChosen > 0 ? std::min(lineChosen, chosenOf(dockWidget())) : chosenOf(dockWidget());
        // A line the window holds below its chosen height takes it back as
        // far as the room the drop frees (a line the dragged pane held
        // alone at that side goes) and what the client area and the
        // columns beside it can give let it (lackBesideClient), after the
        // floor the line the dragged pane leaves grows to.
        if (!shared && lineChosen > place.indicator.height()) {
            const int grown = lineChosen - place.indicator.height();
            floor = std::max(floor,
                             place.indicator.height() + grown -
                                 std::min(grown, lackBesideClient(main, dockWidget(), site.side, grown + leftGrows)));
        }
        // What the lines nearer the window's edge give the line aimed at
        // for its floor, which has moved it towards the edge.
        int edgeGives = 0;
        if (!shared && place.indicator.height() < floor) {
            // The line grows into the client area; what the client and the
            // columns beside it cannot give, the lines nearer the window's
            // edge do, so the line moves that much towards it.
            const int lack = lackBesideClient(main, dockWidget(), site.side, floor - place.indicator.height());
            if (site.side & CBRS_ALIGN_BOTTOM)
                place.indicator.setTop(place.indicator.bottom() + 1 - floor);
            else
                place.indicator.setHeight(floor);
            if (lack > 0) {
                // The lines nearer the edge give down to their captions, the
                // lines nearer the client area down to their minimums, and
                // the lines at the window's other side, with which the dock
                // area shares what this side lacks, down to theirs; the
                // height none of them can give the line does not take.
                const bool bottom = site.side & CBRS_ALIGN_BOTTOM;
                const int y = standsInPlaceOf(main, panes[std::size_t(place.site)]->dockWidget(), dockWidget())
                                  ? dockWidget()->y()
                                  : panes[std::size_t(place.site)]->dockWidget()->y();
                std::map<int, std::pair<int, int>> outer, inner; // by top: height, least height
                for (const auto& [dock, pane] : panesAtSide(main, areaOf(site.side))) {
                    if (!main->rect().intersects(dock->geometry()) || dock->y() == y)
                        continue;
                    // The group the dragged tab leaves stays where it
                    // stands, its other tabs' floors in it (the tabs
                    // behind stand outside the window).
                    std::vector<const CDockablePane*> standing{pane};
                    if (dock == dockWidget()) {
                        if (!tabStayingFor(dock))
                            continue;
                        standing.clear();
                        for (const CDockablePane* tab : CTabbedPane::tabsOf(pane))
                            if (tab && tab != this && !tab->dockWidget()->isHidden())
                                standing.push_back(tab);
                    }
                    const bool nearer = bottom ? dock->y() > y : dock->y() < y;
                    auto& [height, least] = (nearer ? outer : inner)[dock->y()];
                    height = std::max(height, dock->height());
                    for (const CDockablePane* tab : standing) {
                        const int minimum = QWidgetItem(tab->dockWidget()).minimumSize().height();
                        least = std::max(least, nearer ? std::min(minimum, tab->GetCaptionHeight()) : minimum);
                    }
                }
                const auto roomOf = [](const std::map<int, std::pair<int, int>>& lines) {
                    int room = 0;
                    for (const auto& [top, line] : lines)
                        room += std::max(0, line.first - line.second);
                    return room;
                };
                std::map<int, std::pair<int, int>> across;
                for (const auto& [dock, pane] :
                     panesAtSide(main, bottom ? Qt::TopDockWidgetArea : Qt::BottomDockWidgetArea)) {
                    if (dock == dockWidget() || !main->rect().intersects(dock->geometry()))
                        continue;
                    auto& [height, least] = across[dock->y()];
                    height = std::max(height, dock->height());
                    least = std::max(least, QWidgetItem(dock).minimumSize().height());
                }
                const int taken = std::min(lack, roomOf(outer));
                edgeGives = taken;
                place.indicator.translate(0, (bottom ? 1 : -1) * taken);
                const int unreachable = std::max(0, lack - taken - roomOf(inner) - roomOf(across));
                if (bottom)
                    place.indicator.setTop(place.indicator.top() + unreachable);
                else
                    place.indicator.setHeight(std::max(1, place.indicator.height() - unreachable));
            }
        }
        // A line nearer the window's edge that the dragged pane held alone
        // goes, and the line aimed at moves into its room.
        QDockWidget* own = dockWidget();
        const QDockWidget* aimedDock = panes[std::size_t(place.site)]->dockWidget();
        const bool bottom = site.side & CBRS_ALIGN_BOTTOM;
        if (!own->isFloating() && main->dockWidgetArea(own) == areaOf(site.side) && holdsLineAlone(main, own) &&
            (bottom ? own->y() > aimedDock->y() : own->y() < aimedDock->y()))
            place.indicator.translate(0, (bottom ? 1 : -1) * heldLineFrees(main, own));
        // One it leaves there that grows to its floor moves the line aimed
        // at away from the edge by as much; shared, the sharing has moved it.
        if (!shared && leftGrows > 0 && main->dockWidgetArea(own) == areaOf(site.side) &&
            (bottom ? own->y() > aimedDock->y() : own->y() < aimedDock->y()))
            place.indicator.translate(0, (bottom ? -1 : 1) * leftGrows);
        // The room the drop frees (a line the dragged pane held alone goes;
        // a pane leaving a side column lowers the captions the client row
        // keeps, lackBesideClient; the line aimed at comes down to its
        // choice), less what a line it leaves grows by to its floor, lets
        // the lines of this side that stand below the heights chosen for
        // them take those heights (applyLines, then releaseHeldLines): all
        // of them where the room holds them, else the lines of the side
        // share their room as the lines' layout shares it, in proportion
        // to what each is asked for (sharedWithHeldLines; the one held line
        // takes what the room gives where no other line shares it). A line
        // takes the least choice of its places (lineChoices). The lines
        // nearer the edge move the line aimed at away from it, and that line
        // grows.
        // Where the lines are shared anew (shareWithLines), that sharing
        // holds them already.
        const bool alone = holdsLineAlone(main, own);
        if (alone || !shared) {
            const QDockWidget* aimedStanding =
                standsInPlaceOf(main, panes[std::size_t(place.site)]->dockWidget(), own) ? own : aimedDock;
            constexpr int asked = 1 << 20;
            int freed = asked - lackBesideClient(main, own, site.side, asked + leftGrows);
            std::vector<LinePlace> places;
            for (LinePlace& line : linePlacesOf(main))
                if (main->dockWidgetArea(line.standing) == areaOf(site.side) &&
                    std::find(line.tabs.begin(), line.tabs.end(), own) == line.tabs.end() &&
                    main->rect().intersects(line.standing->geometry()))
                    places.push_back(std::move(line));
            const std::map<std::pair<int, int>, int> choices = lineChoices(main, places);
            auto [heights, floors] = standingLines(places);
            // The line aimed at stands at the height it comes down to, and
            // what it gives is freed room.
            if (const auto aimedHeight = heights.find(aimedStanding->y());
                aimedHeight != heights.end() && comesDown > 0) {
                aimedHeight->second -= comesDown;
                freed += comesDown;
            }
            const int mineNow = heights.count(aimedStanding->y()) ? heights[aimedStanding->y()] : 0;
            std::vector<int> tops, lacks;
            // The line aimed at: what it lacks, and the part of that up to
            // its floor.
            int mine = 0, ownFloor = 0;
            for (const auto& [top, height] : heights) {
                const auto choice = choices.find(std::make_pair(int(areaOf(site.side)), top));
                // The line the dragged pane leaves keeps the height it
                // stands at as chosen (DockAt).
                const bool left =
                    !own->isFloating() && main->dockWidgetArea(own) == areaOf(site.side) && top == own->y();
                // A window too low for the floors held the line below its
                // own (fitLinesToWindow): the lines' layout gives each pane
                // of a line its floor whole again (applyLines), the line
                // aimed at at the widths the drop gives its panes (which
                // the place has grown to already), before any choice is
                // served.
                const bool aimed = top == aimedStanding->y();
                const int floor = aimed ? place.lineFloor : floors[top];
                const int chosenLine = choice == choices.end() ? 0 : choice->second;
                const int lack = left ? 0 : (aimed ? chosenLine : std::max(chosenLine, floor)) - height;
                if (lack <= 0)
                    continue;
                tops.push_back(top);
                lacks.push_back(lack);
                if (aimed) {
                    mine = lack;
                    ownFloor = std::clamp(floor - height, 0, lack);
                    lacks.back() -= ownFloor;
                }
            }
            // What the line aimed at grows beyond its choice (its floor at
            // its new widths) the room gives first. Up to that floor it
            // grows whatever the room holds: its panes' minimums hold it
            // there (the place has grown it so, the lines nearer the edge
            // giving what the room lacks), and the held lines share only
            // what is left.
            const int beyond = mineNow > 0 ? std::max(0, place.indicator.height() - mineNow - mine) : 0;
            const int room = std::max(0, freed - beyond - ownFloor);
            if (!lacks.empty()) {
                // Where the room cannot serve every choice and no other line
                // shares it (below), the lines of the side share it as the
                // lines' layout does (heldLinesGains), the line aimed at
                // from the floor it has taken.
                std::vector<int> lineTops, lineHeights, lineLacks, lineFloors;
                for (const auto& [top, height] : heights) {
                    const auto held = std::find(tops.begin(), tops.end(), top);
                    const bool aimed = top == aimedStanding->y();
                    lineTops.push_back(top);
                    lineHeights.push_back(height + (aimed ? ownFloor : 0));
                    lineLacks.push_back(held == tops.end() ? 0 : lacks[std::size_t(held - tops.begin())]);
                    lineFloors.push_back(aimed ? place.lineFloor : floors[top]);
                }
                const std::vector<int> gains =
                    heldLinesGains(lineHeights, lineLacks, lineFloors, lineTops.size(), !bottom, room);
                int nearer = 0, gained = 0;
                for (std::size_t i = 0; i < lineTops.size(); ++i) {
                    if (lineTops[i] == aimedStanding->y())
                        gained = ownFloor + gains[i];
                    else if (bottom ? lineTops[i] > aimedStanding->y() : lineTops[i] < aimedStanding->y())
                        nearer += gains[i];
                }
                // Grown to its whole choice before, the line aimed at stands
                // at its part now.
                int grown = mineNow + gained;
                if (mine == 0 || beyond > 0)
                    grown = std::max(grown, place.indicator.height());
                // Where the room cannot serve every choice, the lines'
                // layout shares it among the lines of the side in
                // proportion to their asks, and among those of both sides
                // where the lines across are held below their choices too.
                // The shares run from the heights the lines stand at: what
                // the lines nearer the edge gave for the line's floor is
                // among them, and the place has moved by it already.
                if (const auto shares =
                        sharedWithHeldLines(main, own, site.side, aimedStanding->y(), heights, tops, lacks, floors,
                                            place.lineFloor, place.indicator.height(), freed)) {
                    nearer = shares->first + edgeGives;
                    grown = shares->second;
                }
                place.indicator.translate(0, (bottom ? -1 : 1) * nearer);
                if (grown != place.indicator.height()) {
                    if (bottom)
                        place.indicator.setTop(place.indicator.bottom() + 1 - grown);
                    else
                        place.indicator.setHeight(grown);
                }
            }
        }
        // The lines across held below their heights take back what this
        // line's floor lets it give and share the room it is asked for.
        const QDockWidget* lineStanding =
            standsInPlaceOf(main, panes[std::size_t(place.site)]->dockWidget(), own) ? own : aimedDock;
        const int lineNow = lineStanding->geometry().united(tabStripOf(main, lineStanding)).height();
        if (!shared) {
            const int kept =
                heightBesideHeldLinesAcross(main, own, site.side, lineStanding->y(), place.indicator.height(), lineNow,
                                            place.lineFloor, lineChosen);
            if (bottom)
                place.indicator.setTop(place.indicator.bottom() + 1 - kept);
            else
                place.indicator.setHeight(kept);
        }
    }
    if (place.kind != DropPlace::Side)
        return place;
    // A new line is no narrower than the pane may be, and no lower than
    // its floor at the line's width.
    if (place.align & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) {
        // At its own least width: a share it was narrowed to in a line too
        // narrow for its panes stays behind with that line (and where the
        // sides cannot hold the new line, fittedLine gives it its share).
        place.indicator.setWidth(
            std::max({place.indicator.width(), dockWidget()->minimumSizeHint().width(), int(GetMinSize().cx)}));
        // A line at the top or bottom the pane held alone goes: the sides
        // take its room.
        const bool alone = holdsLineAlone(main, dockWidget());
        const int gone = alone ? heldLineFrees(main, dockWidget()) : 0;
        if (alone && main->dockWidgetArea(dockWidget()) == Qt::TopDockWidgetArea)
            place.indicator.setTop(place.indicator.top() - gone);
        else if (alone)
            place.indicator.setBottom(place.indicator.bottom() + gone);
        // The lines held below their choices take back what the client row
        // no longer needs, the room the line gone gives it too.
        const int newColumn =
            std::min(QWidgetItem(dockWidget()).minimumSize().height(), GetCaptionHeight()) + movedStripOf(main, *this);
        const auto [top, bottom] = heldLinesTakeBack(main, dockWidget(), newColumn, gone);
        place.indicator.setTop(place.indicator.top() + top);
        place.indicator.setBottom(place.indicator.bottom() - bottom);
        // Left by the pane, a line that stays no longer holds its floor:
        // where the client row has nothing to give, the lines held below
        // their choices are asked for them again and share what they lack
        // with that line (releaseHeldLines), which the column moves with.
        // A client row lower than the new column's least (a group's caption
        // and tab strip) grows to it: the lines give what it lacks too.
        const Qt::DockWidgetArea leaves = areaLeftBy(main, dockWidget());
        if (top == 0 && bottom == 0 && !alone &&
            (leaves == Qt::TopDockWidgetArea || leaves == Qt::BottomDockWidgetArea)) {
            const bool left = place.align & CBRS_ALIGN_LEFT;
            const bool rowSpans =
                main->corner(left ? Qt::TopLeftCorner : Qt::TopRightCorner) == Qt::TopDockWidgetArea &&
                main->corner(left ? Qt::BottomLeftCorner : Qt::BottomRightCorner) == Qt::BottomDockWidgetArea;
            const int lack = rowSpans ? std::max(0, newColumn - place.indicator.height()) : 0;
            int taken = 0;
            int topTakes = -topLinesGiveToColumn(main, dockWidget(), areaOf(place.align), lack, 0, &taken);
            if (lack > 0 && taken == 0) {
                // No line held below its choice: the lines give the lack
                // above their floors, the top its part.
                topTakes = -topLinesGiveToColumn(main, dockWidget(), areaOf(place.align), lack, 0, nullptr);
                taken = -lack;
            }
            place.indicator.setTop(place.indicator.top() + topTakes);
            place.indicator.setBottom(place.indicator.bottom() - (taken - topTakes));
        }
        // A client row lower than the new column's caption: the dock area
        // takes what the caption lacks from the lines at the top and bottom
        // (the line the pane leaves at its panes' new widths), and the column
        // moves up by the top's part.
        if (const int lack = newColumn - place.indicator.height(); lack > 0) {
            const int topGives = topLinesGiveToColumn(main, dockWidget(), areaOf(place.align), lack, 0);
            place.indicator.setTop(place.indicator.top() - topGives);
            place.indicator.setBottom(place.indicator.bottom() + (lack - topGives));
        }
    }
    if (place.align & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) {
        // A line at the top or bottom spans the corners its side holds, over
        // the columns at the left and right there.
        const bool top = place.align & CBRS_ALIGN_TOP;
        const Qt::DockWidgetArea line = top ? Qt::TopDockWidgetArea : Qt::BottomDockWidgetArea;
        const bool leftCorner = main->corner(top ? Qt::TopLeftCorner : Qt::BottomLeftCorner) == line;
        const bool rightCorner = main->corner(top ? Qt::TopRightCorner : Qt::BottomRightCorner) == line;
        int left = central->geometry().left(), right = central->geometry().right();
        for (QDockWidget* dock : main->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // The dragged pane counts too: where it leaves a side, the line
            // takes the corner it held. A group's tabs behind its front one
            // stand outside the window.
            if (!dock->isVisible() || dock->isFloating() || !main->rect().intersects(dock->geometry()))
                continue;
            const Qt::DockWidgetArea area = main->dockWidgetArea(dock);
            if ((area == Qt::LeftDockWidgetArea && leftCorner) || area == line)
                left = std::min(left, dock->geometry().left());
            if ((area == Qt::RightDockWidgetArea && rightCorner) || area == line)
                right = std::max(right, dock->geometry().right());
        }
        place.indicator.setLeft(left);
        place.indicator.setRight(right);
        // As high as the pane needs at the line's width (no more than half
        // the client area), no lower than its floor there.
        const ColumnItem item = itemAtWidth(*this, place.indicator.width());
        place.indicator.setHeight(std::max(item.floor, std::min(item.full, central->height() / 2)));
    }
    if (place.align & CBRS_ALIGN_RIGHT)
        place.indicator.moveRight(central->geometry().right());
    else if (place.align & CBRS_ALIGN_BOTTOM)
        place.indicator.moveBottom(central->geometry().bottom());
    if (!(place.align & (CBRS_ALIGN_RIGHT | CBRS_ALIGN_BOTTOM))) {
        // Dragged from a line of this side, the pane leaves it: the client
        // area then starts after the lines left there (or where the side
        // starts, where the dragged pane's was its only line), and so does
        // the new line.
        const Qt::DockWidgetArea area = areaOf(place.align);
        if (dockWidget()->isFloating() || main->dockWidgetArea(dockWidget()) != area)
            return fittedLine(main, *this, place);
        const bool left = area == Qt::LeftDockWidgetArea;
        const int separator = main->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main);
        QDockWidget* own = dockWidget();
        int edge = left ? own->geometry().left() : own->geometry().top();
        // A column the pane held alone goes, and the columns after it move
        // over into its room; so does a line at the top.
        bool alone = left ? !tabStayingFor(own) : holdsLineAlone(main, own), after = false;
        const QRect ownStrip = tabStripOf(main, own);
        for (QDockWidget* dock : main->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (dock != own && dock->isVisible() && !dock->isFloating() && main->dockWidgetArea(dock) == area) {
                // A group of a top line stands over its tab strip, which the
                // line holds too; the strip of own's group stays only where
                // two of its shown tabs stay in it.
                QRect strip;
                if (!left && main->rect().intersects(dock->geometry())) {
                    strip = tabStripOf(main, dock);
                    const CDockablePane* pane = paneOf(dock);
                    if (!strip.isEmpty() && strip == ownStrip &&
                        (movesGroup(own) || !pane || tabsStaying(pane, own).size() < 2))
                        strip = {};
                }
                edge = std::max(edge, (left ? dock->geometry().right() : dock->geometry().united(strip).bottom()) + 1 +
                                          separator);
                // A group's tabs behind its front one stand outside the window.
                if (!main->rect().intersects(dock->geometry()))
                    continue;
                if (left && dock->x() == own->x())
                    alone = false;
                after = after || (left ? dock->x() > own->x() : dock->y() > own->y());
            }
        if (alone && after)
            edge -= left ? own->width() + separator : heldLineFrees(main, own);
        if (left)
            place.indicator.moveLeft(std::min(edge, place.indicator.left()));
        else
            place.indicator.moveTop(std::min(edge, place.indicator.top()));
        return fittedLine(main, *this, place);
    }
    // A new line of panes at a side goes after the lines there: next to the
    // client area at the left and top, at the window's edge at the right and
    // bottom, where the place then shows. The outer edge stays where it is
    // when the dragged pane leaves the outer line there. A group of a bottom
    // line ends under its tab strip.
    const Qt::DockWidgetArea area = areaOf(place.align);
    int edge = -1;
    for (QDockWidget* dock : main->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (dock->isVisible() && !dock->isFloating() && main->dockWidgetArea(dock) == area &&
            main->rect().intersects(dock->geometry()))
            edge = std::max(edge, area == Qt::RightDockWidgetArea
                                      ? dock->geometry().right()
                                      : dock->geometry().united(tabStripOf(main, dock)).bottom());
    if (edge < 0)
        return fittedLine(main, *this, place);
    if (area == Qt::RightDockWidgetArea)
        place.indicator.moveRight(edge);
    else
        place.indicator.moveBottom(edge);
    return fittedLine(main, *this, place);
}

namespace DockPrivate {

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
    // The column as it stands once the dragged pane has left it.
    SideColumn column;
    int height = 0; // the column's, separators and all
    // What the line the dropped pane leaves gives the column (lineGivesOnLeaving).
    int lineGives = 0;
};

// The side column that holds aimed as it stands once own has left it, a
// top or bottom line own held alone gone (the column takes its room), and
// the index of aimed's slot in it.
std::optional<std::pair<SideColumn, std::size_t>> columnAfterLeaving(QMainWindow* main, QDockWidget* aimed,
                                                                     QDockWidget* own)
{
    for (const SideColumn& column : columnsAt(main, main->dockWidgetArea(aimed), own)) {
        const auto at = std::find_if(column.entries.begin(), column.entries.end(), [aimed](const ColumnSlot& slot) {
            return std::any_of(slot.tabs.begin(), slot.tabs.end(),
                               [aimed](const auto& tab) { return tab.first == aimed; });
        });
        if (at == column.entries.end())
            continue;
        SideColumn after = column;
        if (holdsLineAlone(main, own)) {
            const int freed = heldLineFrees(main, own);
            after.room += freed;
            if (main->dockWidgetArea(own) == Qt::TopDockWidgetArea)
                after.top -= freed;
        }
        return std::make_pair(std::move(after), std::size_t(at - column.entries.begin()));
    }
    return std::nullopt;
}

// What the line at the top or bottom the dragged pane (own) leaves, where
// other panes stay in it, gives a side column in its side's corners (the
// column area) that lacks lack pixels for its floors once the pane is
// dropped there: the panes staying, at the widths they take once it has
// gone, may show everything at a lower height than the pane needed, and
// the line comes down to it as far as the columns lack room
// (ColumnLayout::LineHeight); DockAt leaves the line that height.
int lineGivesOnLeaving(QMainWindow* main, QDockWidget* own, Qt::DockWidgetArea column, int lack)
{
    if (own->isFloating() || CTabbedPane::tabsOf(paneOf(own)).size() > 1)
        return 0;
    const Qt::DockWidgetArea leaves = main->dockWidgetArea(own);
    if ((leaves != Qt::TopDockWidgetArea && leaves != Qt::BottomDockWidgetArea) || holdsLineAlone(main, own))
        return 0;
    const bool top = leaves == Qt::TopDockWidgetArea;
    const Qt::Corner corner = column == Qt::LeftDockWidgetArea ? (top ? Qt::TopLeftCorner : Qt::BottomLeftCorner)
                                                               : (top ? Qt::TopRightCorner : Qt::BottomRightCorner);
    if ((column != Qt::LeftDockWidgetArea && column != Qt::RightDockWidgetArea) || main->corner(corner) != leaves)
        return 0;
    const std::vector<LinePlace> places = linePlacesOf(main);
    std::vector<std::pair<const LinePlace*, int>> staying;
    for (const LinePlace& place : places)
        if (place.standing != own && main->dockWidgetArea(place.standing) == leaves && place.standing->y() == own->y())
            staying.emplace_back(&place, place.standing->width());
    if (staying.empty())
        return 0;
    const std::map<const QDockWidget*, int> widths = widthsAfterLeaving(main, own);
    for (auto& [place, width] : staying)
        if (const auto wider = widths.find(place->standing); wider != widths.end())
            width = wider->second;
    // The drop leaves the line's panes the height it stands at as chosen.
    const int now = own->height();
    int usable = usableLineHeight(staying);
    // Several panes staying share the line's length as the dock area
    // likes: each keeps at least the floor it states at its width now, and
    // the floor of the width it widens to, which it states before the drop
    // gives the line its height (a pane whose rows wrap by width, the build
    // pane's blocks in more columns, may stand higher wider).
    if (staying.size() > 1) {
        LineModel line;
        for (const auto& [place, width] : staying)
            line.add(*place, widths);
        usable = std::max({usable, line.floor, line.floorNow});
    }
    if (usable <= 0 || now <= usable)
        return 0;
    lack = std::max(lack, cornerColumnsLack(main, leaves, own));
    return now - ColumnLayout::LineHeight(now, now, usable, lack);
}

// What the lines at the top give of lack, the height a side column (the
// column area) needs more than its room for its captions once the dragged
// pane (own) is dropped there: the dock area takes it from the lines at the
// top and bottom over the corners of that side in equal parts, each down to
// its minimum (ShrinkShares), the line own leaves at the floors its panes
// have at the widths they widen to; where a line stands below its choice,
// or below its whole floor (a window too low for the floors levelled it,
// a height chosen for it or not), the lines are asked for their choices
// again, each for no less than its whole floor where the floors then fit
// (askLines: the lines' layout gives them back whole), and share all they
// lack (ColumnLayout::ShareLines); what they cannot give above their
// floors the window takes from those, the highest line first
// (ColumnLayout::LevelLines). The column moves up by what the top gives.
// The line own leaves stands lower by comesDown, what it already gave the
// column as its panes widened (lineGivesOnLeaving), and gives only from
// there. With no lack, the lines move only where the window levels them
// below their floors: the line own leaves has its floor at its panes' new
// widths, and the window levels the lines anew, the top's change (which
// may be negative: the top takes back what the bottom gives) moving the
// column.
//
// With taken, lack may be the negated room the client row has beyond its
// least once the drop is made (0: none, the lines trade only among
// themselves): only lines held below their choices or their whole floors
// take of it, as the drop's layout asks them again (releaseHeldLines,
// applyLines), and taken is what they take in all (the top's part is the
// negated answer). With no lack they share anew only the room they stand
// at, at the floors the drop leaves them: the line own leaves may hold the
// others no longer.
//
// With floorsLack (what the minimums of the columns beside the client area
// lack of its row once the drop is made, beyond lack) and gives, where no
// line is held and the lines' floors fit: the dock area takes that lack
// from the lines as it fits the drop in; a line with a chosen height takes
// it back once the side panes give way to their captions, so the lines
// without one give it, each down to its floor, the two sides in equal parts
// (ColumnLayout::ShareLines), and keep what they gave. Where those give at
// least lack, gives is all they give the column and the answer the top's
// part of it; else gives is lack, given as without floorsLack.
int topLinesGiveToColumn(QMainWindow* main, QDockWidget* own, Qt::DockWidgetArea column, int lack, int comesDown,
                         int* taken, int floorsLack, int* gives)
{
    if (taken)
        *taken = 0;
    if (gives)
        *gives = std::max(0, lack);
    if ((lack < 0 && !taken) || (column != Qt::LeftDockWidgetArea && column != Qt::RightDockWidgetArea))
        return 0;
    const bool left = column == Qt::LeftDockWidgetArea;
    if (main->corner(left ? Qt::TopLeftCorner : Qt::TopRightCorner) != Qt::TopDockWidgetArea ||
        main->corner(left ? Qt::BottomLeftCorner : Qt::BottomRightCorner) != Qt::BottomDockWidgetArea)
        return 0;
    const std::map<const QDockWidget*, int> widened =
        !own->isFloating() && (main->dockWidgetArea(own) == Qt::TopDockWidgetArea ||
                               main->dockWidgetArea(own) == Qt::BottomDockWidgetArea)
            ? widthsAfterLeaving(main, own)
            : std::map<const QDockWidget*, int>();
    std::map<std::pair<int, int>, LineModel> lines; // by side and top
    // Each line's whole floor and caption, as the window levels them.
    std::map<std::pair<int, int>, std::pair<int, int>> wholes;
    for (const LinePlace& place : linePlacesOf(main)) {
        if (place.standing == own || !main->rect().intersects(place.standing->geometry()))
            continue;
        lines[lineOf(main, place)].add(place, widened);
        auto& [floor, caption] = wholes[lineOf(main, place)];
        const auto wider = widened.find(place.standing);
        const int width = wider != widened.end() ? wider->second : place.standing->width();
        for (QDockWidget* tab : place.tabs)
            if (const CDockablePane* pane = paneOf(tab)) {
                floor = std::max(floor, itemAtWidth(*pane, width).floor + place.strip);
                caption = std::max(caption, pane->GetCaptionHeight() + place.strip);
            }
    }
    const auto leaves = own->isFloating() ? lines.end() : lines.find({int(main->dockWidgetArea(own)), own->y()});
    if (leaves != lines.end()) {
        leaves->second.now -= std::max(0, comesDown);
        // The drop leaves that line the height it then stands at as chosen.
        leaves->second.chosen = leaves->second.now;
    }
    std::array<int, 2> slack{};
    int floors = 0, kept = -lack;
    bool held = false;
    for (const auto& [key, line] : lines) {
        slack[key.first == int(Qt::TopDockWidgetArea) ? 0 : 1] += std::max(0, line.now - line.floor);
        floors += line.floor;
        kept += line.now;
        // A line the window levelled below its floor is asked for it whole
        // again (applyLines), as one held below its choice is for that.
        held = held || line.chosen > line.now || line.whole > line.now;
    }
    if (lack == 0 && kept >= floors && !taken)
        return 0;
    if (kept >= floors && held) {
        // A line held below its choice or its whole floor is asked for it
        // again as the drop lays the lines out (applyLines), and the dock
        // area shares what the lines then lack in their room between the
        // two sides (ColumnLayout::ShareLines): the top gives its half of
        // all they lack, not of what the column lacks alone, where a line
        // that held the others below them can give once its panes widen.
        std::map<int, LineModel> tops, bottoms; // by top
        for (const auto& [key, line] : lines)
            (key.first == int(Qt::TopDockWidgetArea) ? tops : bottoms)[key.second] = line;
        std::vector<int> asks, lineFloors;
        int room = -lack;
        askLines(tops, bottoms, asks, lineFloors, room);
        const bool lacking = std::accumulate(asks.begin(), asks.end(), 0) > room;
        if (lacking || taken) {
            const std::vector<int> heights =
                lacking ? ColumnLayout::ShareLines(asks, lineFloors, tops.size(), true, room) : asks;
            int given = 0;
            std::size_t i = 0;
            for (const auto& [y, line] : tops)
                given += line.now - heights[i++];
            if (taken) {
                i = 0;
                for (const auto& [y, line] : tops)
                    *taken += heights[i++] - line.now;
                for (const auto& [y, line] : bottoms)
                    *taken += heights[i++] - line.now;
            }
            return given;
        }
    }
    if (taken)
        return 0;
    if (kept >= floors && !held && gives && floorsLack > lack) {
        // The lines with a chosen height take it back, so the lines without
        // one give all of floorsLack they have above their floors.
        std::map<int, LineModel> tops, bottoms; // by top
        for (const auto& [key, line] : lines)
            if (line.chosen <= 0)
                (key.first == int(Qt::TopDockWidgetArea) ? tops : bottoms)[key.second] = line;
        std::vector<int> asks, lineFloors;
        int room = 0;
        for (const std::map<int, LineModel>* side : {&tops, &bottoms})
            for (const auto& [y, line] : *side) {
                asks.push_back(line.now);
                lineFloors.push_back(std::min(line.floor, line.now));
                room += line.now;
            }
        const std::vector<int> heights =
            ColumnLayout::ShareLines(asks, lineFloors, tops.size(), true, room - floorsLack);
        int top = 0, all = 0;
        std::size_t i = 0;
        for (const std::map<int, LineModel>* side : {&tops, &bottoms})
            for (const auto& [y, line] : *side) {
                all += line.now - heights[i];
                top += side == &tops ? line.now - heights[i] : 0;
                ++i;
            }
        if (all >= lack) {
            *gives = all;
            return top;
        }
    }
    if (kept >= floors)
        return ShrinkShares<2>(lack, slack)[0];
    // Where the lines cannot give it above their floors, the window levels
    // them below those, the highest first (fitLinesToWindow).
    std::vector<int> lineFloors, captions;
    int wholeFloors = 0;
    for (const auto& [key, line] : lines) {
        lineFloors.push_back(std::max(line.floor, wholes[key].first));
        captions.push_back(std::min(wholes[key].second, lineFloors.back()));
        wholeFloors += lineFloors.back();
    }
    const std::vector<int> heights = ColumnLayout::LevelLines(lineFloors, captions, wholeFloors - kept);
    int given = 0;
    std::size_t i = 0;
    for (const auto& [key, line] : lines) {
        if (key.first == int(Qt::TopDockWidgetArea))
            given += line.now - heights[i];
        ++i;
    }
    return given;
}

// The height of the tab strip a pane that stands alone gets once a pane
// is dropped on it: that of a strip the window shows, else what a strip
// of the window's style and font asks for.
int newStripHeight(QMainWindow* main, const QDockWidget* aimed)
{
    for (const QTabBar* bar : main->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
        if (bar->isVisible() && bar->count() > 1 && main->rect().intersects(bar->geometry()))
            return bar->height();
    QTabBar bar;
    bar.setStyle(main->style());
    bar.setFont(main->font());
    bar.setDocumentMode(main->documentMode());
    bar.setDrawBase(true);
    bar.addTab(aimed->windowTitle());
    bar.addTab(aimed->windowTitle());
    return bar.sizeHint().height();
}

// The height of the tab strip a group the dropped pane moves whole keeps
// where it docks: the strip it shows in the window now, else (a floating
// group, whose strip is its own window's) the one the window gives a new
// group (0: it moves alone).
int movedStripOf(QMainWindow* main, const CDockablePane& dropped)
{
    QDockWidget* own = dropped.dockWidget();
    if (movingTabs(own).size() < 2)
        return 0;
    const QTabBar* bar = tabBarOf(main, own);
    return !bar ? newStripHeight(main, own) : bar->isVisible() ? bar->height() : bar->sizeHint().height();
}

// What the drag moves as an item of a column width wide: the dropped pane,
// or the group it moves whole, which counts as its slot does once docked.
ColumnItem movedItemAtWidth(QMainWindow* main, const CDockablePane& dropped, int width)
{
    ColumnSlot slot;
    slot.tabs = movingTabs(dropped.dockWidget());
    if (slot.tabs.size() < 2)
        return itemAtWidth(dropped, width);
    slot.front = dropped.dockWidget();
    slot.strip = movedStripOf(main, dropped);
    return slotItem(slot, [&](const CDockablePane& tab) { return itemAtWidth(tab, width); });
}

// Where the dragged pane (own) leaves a side column or floats in, what the
// lines at the top and bottom held below the heights asked for them take
// back of the client row once the column aimed at stands at captions (its
// items' captions and the separators between them): the column own leaves
// no longer needs its caption, and a line at the top or bottom own held
// alone gives the row its room as it goes (heldLinesTakeBack), which
// columnAfterLeaving gave the column whole. The column aimed at moves down
// by the top's part and loses both from its room.
void heldLinesTakeBackBeside(QMainWindow* main, QDockWidget* own, int captions, SideColumn& column)
{
    const Qt::DockWidgetArea leaves = areaLeftBy(main, own);
    const bool leavesLine = leaves == Qt::TopDockWidgetArea || leaves == Qt::BottomDockWidgetArea;
    if (leavesLine && !holdsLineAlone(main, own))
        return;
    const auto [top, bottom] = heldLinesTakeBack(main, own, captions, leavesLine ? heldLineFrees(main, own) : 0);
    column.top += top;
    column.room -= top + bottom;
}

std::optional<BesideDrop> besideDrop(QMainWindow* main, const CDockablePane& dropped, const CDockablePane& target,
                                     bool above, int width)
{
    std::optional<std::pair<SideColumn, std::size_t>> found =
        columnAfterLeaving(main, target.dockWidget(), dropped.dockWidget());
    if (!found)
        return std::nullopt;
    auto& [after, site] = *found;
    const ColumnSlot* at = &after.entries[site];
    const int separator = separatorOf(main);
    const int beside = at->place.height();
    BesideDrop drop;
    // Its floor and full height at the column's width; a group moved whole
    // is one item, every tab's floor and its strip counted.
    ColumnItem mine = movedItemAtWidth(main, dropped, width);
    const int choice = ColumnLayout::DropChoice(beside, mine);
    mine.chosen = choice;
    drop.mine = choice - movedStripOf(main, dropped);
    // Each slot answers at the column's width: a tab behind keeps the
    // width of the last layout that showed it, and comes to the front
    // where the dragged pane leaves its group.
    for (ColumnSlot& slot : after.entries)
        slot.item = slotItem(slot, [&](const CDockablePane& tab) { return itemAtWidth(tab, width); });
    drop.items = itemsOf(after);
    if (drop.items[site].chosen > 0) {
        drop.items[site].chosen = std::max(drop.items[site].floor, beside - choice - separator);
        drop.theirs = std::max(1, drop.items[site].chosen - at->strip);
    }
    drop.index = int(site) + (above ? 0 : 1);
    drop.items.insert(drop.items.begin() + drop.index, mine);
    // Where the column's captions do not fit in its room, the lines at
    // the top and bottom give way to them (fitLinesToWindow).
    int captions = 0;
    for (const ColumnItem& item : drop.items)
        captions += item.caption;
    heldLinesTakeBackBeside(main, dropped.dockWidget(), captions + separator * int(drop.items.size() - 1), after);
    int room = std::max(after.room - separator, captions);
    // A line the pane leaves may give the column room its panes do not use.
    int floors = separator * int(drop.items.size() - 1);
    for (const ColumnItem& item : drop.items)
        floors += item.floor;
    const int given =
        lineGivesOnLeaving(main, dropped.dockWidget(), main->dockWidgetArea(target.dockWidget()), floors - room);
    // What that line gives comes to the client row as it stands: the lines
    // give way to the captions only for what they still lack after it.
    const int rowGives = after.room - separator + given;
    room = std::max(rowGives, captions);
    if (given > 0 && main->dockWidgetArea(dropped.dockWidget()) == Qt::TopDockWidgetArea)
        after.top -= given;
    // Where the row is still short of the captions, the window levels the
    // lines for them: the column, and the panes it marks, move up by what
    // the top gives.
    // Where the pane leaves a line of several that the window levels below
    // the floors, the lines are levelled anew at the floors the line then
    // has: the column moves by what the top gives or takes back.
    const Qt::DockWidgetArea leaves = areaLeftBy(main, dropped.dockWidget());
    if (captions > rowGives)
        after.top -= topLinesGiveToColumn(main, dropped.dockWidget(), main->dockWidgetArea(target.dockWidget()),
                                          captions - rowGives, given);
    else {
        if (given > 0) {
            // The line the pane leaves frees room a line across held below its
            // choice takes back as the drop lays the lines out (releaseHeldLines),
            // down to the least the client row needs: the captions of every
            // column beside it, this one's with the dropped pane in it.
            const int separators = separator * int(drop.items.size() - 1);
            int least = captions + separators;
            if (QWidget* central = main->centralWidget())
                least = std::max(least, QWidgetItem(central).minimumSize().height());
            for (const Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea})
                for (const SideColumn& other : columnsAt(main, area, dropped.dockWidget())) {
                    if (std::any_of(other.entries.begin(), other.entries.end(), [&](const ColumnSlot& slot) {
                            return std::any_of(slot.tabs.begin(), slot.tabs.end(),
                                               [&](const auto& tab) { return tab.first == target.dockWidget(); });
                        }))
                        continue;
                    least = std::max(least, captionsHeight(other, separator));
                }
            const int spare = rowGives - (least - separators);
            if (spare > 0) {
                int taken = 0;
                const int topGives = topLinesGiveToColumn(
                    main, dropped.dockWidget(), main->dockWidgetArea(target.dockWidget()), -spare, given, &taken);
                if (taken > 0) {
                    after.top -= topGives;
                    room = std::max(rowGives - std::min(taken, spare), captions);
                }
            }
        }
        if ((leaves == Qt::TopDockWidgetArea || leaves == Qt::BottomDockWidgetArea) &&
            !holdsLineAlone(main, dropped.dockWidget())) {
            after.top -=
                topLinesGiveToColumn(main, dropped.dockWidget(), main->dockWidgetArea(target.dockWidget()), 0, given);
            // Left by the pane, a line that stays no longer holds its floor:
            // where it gives the column nothing, the lines held below their
            // choices are asked for them again and share their room anew at
            // the floors the drop leaves them (releaseHeldLines), which the
            // column moves with, as for a tab drop or a new column.
            if (given == 0) {
                int taken = 0;
                after.top -= topLinesGiveToColumn(main, dropped.dockWidget(), main->dockWidgetArea(target.dockWidget()),
                                                  0, 0, &taken);
            }
        }
    }
    drop.lineGives = given;
    drop.heights = ColumnLayout::Solve(room, drop.items);
    drop.top = after.top;
    drop.column = after;
    drop.height = room + separator * int(after.entries.size());
    for (int i = 0; i < drop.index; ++i)
        drop.top += drop.heights[std::size_t(i)] + separator;
    return drop;
}

// The places heights give the items of column (its slots, with the
// dropped pane's item at skip, which the drop place itself shows, where
// dropped) laid from top down at left, width, where they are below their
// floors.
std::vector<DropPlace::Collapsed> collapsedPlaces(const SideColumn& column, const std::vector<ColumnItem>& items,
                                                  const std::vector<int>& heights, int left, int width, int separator,
                                                  std::size_t skip, bool dropped)
{
    std::vector<DropPlace::Collapsed> places;
    int top = column.top;
    for (std::size_t i = 0; i < items.size() && i < heights.size(); ++i) {
        const std::size_t slot = dropped && i > skip ? i - 1 : i;
        if (i != skip && heights[i] < items[i].floor && slot < column.entries.size()) {
            const ColumnSlot& at = column.entries[slot];
            const QDockWidget* front = at.front ? at.front : at.tabs.empty() ? nullptr : at.tabs.front().first;
            places.push_back({QRect(left, top, width, heights[i]), front ? front->windowTitle() : QString()});
        }
        top += heights[i] + separator;
    }
    return places;
}

// The least height the dock area holds slot of a side column at: each
// tab's floor (floorOf), or the lower minimum a column that collapsed it
// left it (it carries that into another column until that one lays it
// out), its group's strip on top.
int heldMinimumOf(const ColumnSlot& slot, const std::function<int(const CDockablePane&)>& floorOf)
{
    int least = 0;
    for (const auto& [dock, pane] : slot.tabs) {
        int floor = floorOf(*pane);
        if (const QVariant lowered = dock->property(contentFloorName); lowered.isValid() && lowered.toInt() >= 0)
            floor = std::min(floor, pane->GetCaptionHeight() + lowered.toInt());
        least = std::max(least, floor);
    }
    return least + slot.strip;
}

// The place the column gives the group that the dropped pane joins as its
// front tab: every tab keeps its floor, what the group shows is the
// dropped pane's, its strip with it; the column's layout gives the rest.
// laidAt, where given, is the column's height (separators and all) the
// place lays it out at, where its captions fit in its room (else -1: the
// lines give way to them).
std::optional<QRect> tabDropPlace(QMainWindow* main, const CDockablePane& dropped, const CDockablePane& target,
                                  int left, int width, std::vector<DropPlace::Collapsed>* collapsed, int* laidAt)
{
    QDockWidget* aimed = target.dockWidget();
    QDockWidget* own = dropped.dockWidget();
    std::optional<std::pair<SideColumn, std::size_t>> found = columnAfterLeaving(main, aimed, own);
    if (!found)
        return std::nullopt;
    auto& [after, site] = *found;
    const int separator = separatorOf(main);
    ColumnSlot& joined = after.entries[site];
    if (joined.strip <= 0)
        joined.strip = newStripHeight(main, aimed);
    for (const auto& tab : movingTabs(own))
        joined.tabs.push_back(tab);
    joined.front = own;
    // The drop clears the heights chosen for the dropped pane and the tabs
    // moved with it (DockAt, the group carried): the group keeps the
    // choices of the tabs it had.
    std::map<const CDockablePane*, int> floorsAtWidth;
    for (ColumnSlot& slot : after.entries)
        slot.item = slotItem(slot, [&](const CDockablePane& tab) {
            ColumnItem item = itemAtWidth(tab, width);
            floorsAtWidth[&tab] = item.floor;
            if (movesWith(tab.dockWidget(), own))
                item.chosen = 0;
            return item;
        });
    const std::vector<ColumnItem> items = itemsOf(after);
    // Where the column's captions do not fit in its room, the lines at the
    // top and bottom give way to them (fitLinesToWindow): each item keeps
    // its caption, the group its strip too.
    int captions = 0;
    for (const ColumnItem& item : items)
        captions += item.caption;
    heldLinesTakeBackBeside(main, own, captions + separator * int(items.size() - 1), after);
    int room = std::max(after.room, captions);
    if (laidAt)
        *laidAt = captions > after.room ? -1 : after.room + separator * int(items.size() - 1);
    // The column moves up by what the top gives, the panes it marks too.
    // Where the pane leaves a line of several, that line's floor falls to
    // its other panes': where a line stands below its choice, the lines are
    // asked again as the drop lays them out (releaseHeldLines) and share
    // their room anew at those floors, one levelled below its floor taking
    // it whole where the room holds every floor so, and the column moves by
    // what the top takes.
    const Qt::DockWidgetArea leaves = areaLeftBy(main, own);
    if (captions > after.room) {
        // What the minimums of the columns of the client row lack of it: the
        // lines without a chosen height give the column all the dock area
        // takes of them for it.
        const int row = after.room + separator * int(items.size() - 1);
        int floorsLack = -after.room;
        for (const ColumnSlot& slot : after.entries)
            floorsLack += heldMinimumOf(slot, [&](const CDockablePane& tab) { return floorsAtWidth[&tab]; });
        for (const Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea})
            for (const SideColumn& other : columnsAt(main, area, own)) {
                if (std::any_of(other.entries.begin(), other.entries.end(), [&](const ColumnSlot& slot) {
                        return std::any_of(slot.tabs.begin(), slot.tabs.end(),
                                           [&](const auto& tab) { return tab.first == aimed; });
                    }))
                    continue;
                int floors = separator * int(other.entries.size() - 1) - row;
                for (const ColumnSlot& slot : other.entries)
                    floors += heldMinimumOf(slot, [](const CDockablePane& tab) { return itemOf(tab).floor; });
                floorsLack = std::max(floorsLack, floors);
            }
        int gives = 0;
        after.top -= topLinesGiveToColumn(main, own, main->dockWidgetArea(aimed), captions - after.room, 0, nullptr,
                                          floorsLack, &gives);
        room = std::max(captions, after.room + gives);
    } else if ((leaves == Qt::TopDockWidgetArea || leaves == Qt::BottomDockWidgetArea) && !holdsLineAlone(main, own)) {
        int taken = 0;
        after.top -= topLinesGiveToColumn(main, own, main->dockWidgetArea(aimed), 0, 0, &taken);
    }
    const std::vector<int> heights = ColumnLayout::Solve(room, items);
    int top = after.top;
    for (std::size_t i = 0; i < site; ++i)
        top += heights[i] + separator;
    if (collapsed)
        *collapsed = collapsedPlaces(after, items, heights, left, width, separator, site, false);
    return QRect(left, top, width, heights[site]);
}

namespace {

// A pane the drop leaves below its floor, as it will stand: its caption's
// text on the window's colour, framed in the colour of the drop place, so
// that it reads as a caption to be, not as a second place.
class CollapsedBand : public QWidget {
public:
    CollapsedBand()
        : QWidget(nullptr,
                  Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput)
    {
        setObjectName(QStringLiteral("PaneDropCollapsed"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setTitle(const QString& title)
    {
        if (title_ != title) {
            title_ = title;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QPalette& colours = palette();
        painter.fillRect(rect(), colours.color(QPalette::Window));
        const int frame = 2;
        painter.setPen(QPen(colours.color(QPalette::Highlight), frame));
        painter.drawRect(rect().adjusted(frame / 2, frame / 2, -frame / 2, -frame / 2));
        const int line = fontMetrics().height() + 2 * frame;
        const QRect text = QRect(0, 0, width(), std::min(height(), line)).adjusted(2 * frame + 2, 0, -2 * frame, 0);
        painter.setPen(colours.color(QPalette::WindowText));
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(title_, Qt::ElideRight, text.width()));
    }

private:
    QString title_;
};

} // namespace

void CollapsedMarks::show(const QWidget* main, const std::vector<DropPlace::Collapsed>& places)
{
    while (bands_.size() > places.size()) {
        delete bands_.back();
        bands_.pop_back();
    }
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (i == bands_.size())
            bands_.emplace_back(new CollapsedBand);
        auto* band = static_cast<CollapsedBand*>(bands_[i].data());
        if (!band)
            continue;
        band->setTitle(places[i].title);
        band->setFont(main->font());
        band->setGeometry(QRect(main->mapToGlobal(places[i].place.topLeft()), places[i].place.size()));
        band->show();
        band->raise();
    }
}

void CollapsedMarks::clear()
{
    for (QPointer<QWidget>& band : bands_)
        delete band;
    bands_.clear();
}

} // namespace DockPrivate

QRect CDockablePane::besidePlace(const DropPlace& place, const QRect& site,
                                 std::vector<DropPlace::Collapsed>* collapsed) const
{
    // The place the column's layout gives the pane dropped there.
    const std::vector<CDockablePane*> sites = DropSites();
    const CDockablePane* target = sites[std::size_t(place.site)];
    QMainWindow* main = mainOf(this);
    // The column aimed at stands where the drop leaves it: a column the
    // dragged pane held alone goes, and the columns narrowed for a narrow
    // window take their widths again where the rest fit.
    int left = site.left(), width = site.width();
    const Qt::DockWidgetArea area = main->dockWidgetArea(target->dockWidget());
    for (const ColumnPlace& column : columnPlacesAfter(main, dockWidget(), 0))
        if (column.area == area && column.x == site.left()) {
            left = column.left;
            width = column.width;
        }
    const std::optional<BesideDrop> drop = besideDrop(main, *this, *target, place.align & CBRS_ALIGN_TOP, width);
    if (!drop)
        return place.indicator;
    if (collapsed)
        *collapsed = collapsedPlaces(drop->column, drop->items, drop->heights, left, width, separatorOf(main),
                                     std::size_t(drop->index), true);
    return QRect(left, drop->top, width, drop->heights[std::size_t(drop->index)]);
}

bool CDockablePane::DockAt(const DropPlace& place)
{
    // Let go over its own place, a docked pane is where it was.
    if (place.kind == DropPlace::Stay)
        return !IsFloating() && mainOf(this) && mainOf(this)->dockWidgetArea(dockWidget()) != Qt::NoDockWidgetArea;
    // The keyboard stays where it was, with the pane dropped or outside
    // it: Qt passes it on to the next field of the window (another pane's)
    // as the pane leaves its place.
    const QPointer<QWidget> had = QApplication::focusWidget();
    const auto keepKeyboard = qScopeGuard([had] {
        if (had && had->isVisible() && !had->hasFocus())
            had->setFocus(Qt::OtherFocusReason);
    });
    QMainWindow* main = mainOf(this);
    if (main)
        forgetRestoredWidths(main); // the drop gives the columns their widths
    // Whether the lines stood as their last layout left them (read before
    // the drop changes their places, widths and choices).
    const bool linesWereLaid = main && linesStandAsLaid(main);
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
        column ? besideDrop(main, *this, *target, place.align & CBRS_ALIGN_TOP, place.indicator.width()) : std::nullopt;
    // Onto a group of a side column: the column's height its place laid it
    // out at (-1: none to keep).
    int tabColumnHeight = -1;
    if (main && aimed && place.kind == DropPlace::Tab &&
        (main->dockWidgetArea(aimed) == Qt::LeftDockWidgetArea ||
         main->dockWidgetArea(aimed) == Qt::RightDockWidgetArea)) {
        const std::vector<CDockablePane*> theirs = CTabbedPane::tabsOf(target);
        if (std::find(theirs.begin(), theirs.end(), this) == theirs.end())
            tabDropPlace(main, *this, *target, place.indicator.left(), place.indicator.width(), nullptr,
                         &tabColumnHeight);
    }
    // The pane aimed at stands where its group does: a tab behind keeps the
    // width of the last layout that showed it, and a tab behind the dragged
    // pane stands in the dragged pane's place.
    const QDockWidget* aimedStanding = main && target ? standingTabOf(main, *target) : nullptr;
    const int aimedWidth = aimedStanding ? aimedStanding->width() : aimed ? aimed->width() : 0;
    // Beside a pane of a top or bottom line: the line's height before the
    // drop, its group's tab strip with it.
    const int lineBefore =
        main && aimedStanding ? aimedStanding->geometry().united(tabStripOf(main, aimedStanding)).height() : 0;
    // Beside a pane of a top or bottom line: the line as it stands once the
    // pane has left it.
    const auto staying = main && aimed && place.kind == DropPlace::Beside && !column
                             ? lineAfter(main, aimed, dockWidget())
                             : std::vector<std::pair<QDockWidget*, QRect>>();
    // Beside a pane of a top or bottom line: the line's widths after it.
    const LineAfterDrop line = main && aimed && place.kind == DropPlace::Beside && !upright &&
                                       (main->dockWidgetArea(aimed) == Qt::TopDockWidgetArea ||
                                        main->dockWidgetArea(aimed) == Qt::BottomDockWidgetArea)
                                   ? lineAfterDrop(main, *this, aimed, place.align & CBRS_ALIGN_RIGHT)
                                   : LineAfterDrop{};
    // The widths of the sides' columns as the place showed them: a pane
    // that leaves a column it stood in alone leaves its width to the dock
    // area, which would widen the columns that stay over it. A tab behind
    // in a group takes the width its group stands at: it keeps the width
    // of the last layout that showed it.
    QList<QDockWidget*> sideDocks;
    QList<int> sideWidths;
    if (main)
        for (const Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea})
            for (const auto& [dock, pane] : panesAtSide(main, area))
                if (const QDockWidget* standing = standingTabOf(main, *pane); dock != dockWidget() && standing) {
                    sideDocks << dock;
                    sideWidths << standing->width();
                }
    // The lines at the top and bottom keep their heights, as the place
    // shown had them: the dock area would otherwise take the room a column
    // lacks for its floors from them, and give a line the pane leaves to
    // others (a group's other tabs, the panes beside it) the height of what
    // stays there, or drop the tab strip of a group that becomes one pane.
    // The dock area sizes a group as a whole, its tab strip with it.
    const auto lineHeightOf = [main](const QDockWidget* other) {
        return other->height() + tabStripOf(main, other).height();
    };
    std::vector<std::pair<QDockWidget*, int>> lines;
    if (main)
        for (const Qt::DockWidgetArea area : {Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea})
            for (const auto& [other, pane] : panesAtSide(main, area))
                if (other != dockWidget() && main->rect().intersects(other->geometry()))
                    lines.emplace_back(other, lineHeightOf(other));
    // A new line's place may leave the lines lower than they stand: they
    // are asked for the heights it leaves them, not those they stood at.
    std::map<const QDockWidget*, int> keptByPlace;
    if (main)
        for (const auto& [other, height] : lines) {
            const int area = int(main->dockWidgetArea(other));
            const int y = other->y();
            for (const DropPlace::KeptLine& kept : place.keptLines)
                if (kept.area == area && kept.y == y)
                    keptByPlace[other] = kept.height;
        }
    QList<QDockWidget*> stay;
    int lineHeight = 0;
    // The height chosen for the line the pane leaves, its own choice among
    // its places' (lineChoices), strips with them; 0: none.
    int lineChosen = 0;
    const Qt::DockWidgetArea leaves =
        !main || dockWidget()->isFloating() ? Qt::NoDockWidgetArea : main->dockWidgetArea(dockWidget());
    if ((leaves == Qt::TopDockWidgetArea || leaves == Qt::BottomDockWidgetArea) &&
        !holdsLineAlone(main, dockWidget())) {
        const std::vector<CDockablePane*> group = CTabbedPane::tabsOf(this);
        lineHeight = dockWidget()->height() + shownStripHeight(main, dockWidget());
        const std::vector<LinePlace> places = linePlacesOf(main);
        const std::map<std::pair<int, int>, int> choices = lineChoices(main, places);
        for (const LinePlace& line : places)
            if (std::find(line.tabs.begin(), line.tabs.end(), dockWidget()) != line.tabs.end())
                if (const auto chosen = choices.find(lineOf(main, line)); chosen != choices.end())
                    lineChosen = chosen->second;
        // Into a side column that lacks room for its floors, the line keeps
        // no more than its other panes show things at, as the place showed.
        if (choice)
            lineHeight -= choice->lineGives;
        for (const auto& [dock, pane] : panesAtSide(main, leaves))
            if (dock != dockWidget() &&
                (dock->y() == dockWidget()->y() || std::find(group.begin(), group.end(), pane) != group.end()))
                stay << dock;
    }
    // The panes the drop moves, read before it: a group moved whole leaves
    // its group as its front pane docks, and the other tabs follow after.
    const std::vector<std::pair<QDockWidget*, CDockablePane*>> moving = movingTabs(dockWidget());
    // Beside a pane of the line it stands in, the pane stays one of that
    // line's places.
    const bool alongOwnLine = lineHeight > 0 && aimed && place.kind == DropPlace::Beside &&
                              main->dockWidgetArea(aimed) == leaves && aimed->y() == dockWidget()->y();
    // What a place of the line the pane leaves keeps as its choice where the
    // pane moves along that line: the line's height or the height chosen for
    // it, whichever is more, less the place's tab strip.
    const auto keptAlong = [&](const QDockWidget* at) {
        return std::max(1, std::max(lineHeight, lineChosen) - shownStripHeight(main, at));
    };
    // Moved along its own line to where its place showed the line as it
    // stands: no line's height changes (the place shares nothing anew).
    const bool alongAsItStands = alongOwnLine && aimedStanding && place.indicator.top() == aimedStanding->y() &&
                                 place.indicator.height() == lineBefore;
    bool lineAtShownHeight = false;
    bool docked = false;
    switch (place.kind) {
    case DropPlace::Side:
        docked = main && (align_ & place.align & main->property("celvaneDockSides").toUInt());
        if (docked)
            dockAtSide(place.align, true);
        break;
    case DropPlace::Beside: docked = DockToWindow(target, place.align); break;
    case DropPlace::Tab: docked = AttachToTabWnd(target) != nullptr; break;
    case DropPlace::Stay:
    case DropPlace::None: break;
    }
    if (!docked)
        return false;
    QDockWidget* dock = dockWidget();
    dock->show();
    markPlaced(dock);
    dock->setProperty(chosenName, QVariant());
    if (main) {
        // A new line at the left or right takes the width shown; the dock
        // area would otherwise share it with the line beside it.
        const Qt::DockWidgetArea area = main->dockWidgetArea(dock);
        if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) {
            const bool joins = place.kind != DropPlace::Side && aimed && main->dockWidgetArea(aimed) == area;
            sideDocks << dock;
            sideWidths << (place.kind == DropPlace::Side ? std::max(1, place.indicator.width())
                           : joins                       ? aimedWidth
                                                         : dock->width());
            // Joining a column the window narrows below its panes' least
            // width, the moved panes take the column's narrowed least width:
            // their own would have the dock area widen the column past the
            // width shown, out of the column beside it, and a pane whose
            // rows wrap by width would answer another floor there. The dock
            // takes its content's new minimum only as its own layout runs:
            // till then the dock area would hold the pane at the old one,
            // wider than its column, the width the group's other tabs read
            // as they follow.
            if (joins)
                for (const auto& [tab, pane] : moving)
                    if (tab->property(squeezedWidthName) != aimed->property(squeezedWidthName)) {
                        tab->setProperty(squeezedWidthName, aimed->property(squeezedWidthName));
                        pane->UpdateMinimum();
                        if (QLayout* own = tab->layout())
                            own->activate();
                    }
        }
        if (!sideDocks.isEmpty())
            main->resizeDocks(sideDocks, sideWidths, Qt::Horizontal);
        // A group moved whole: its other tabs still hold their slot, and
        // the dock area squeezes these widths into what that leaves; they
        // come back once those tabs have followed.
        QVariantMap given;
        if (moving.size() > 1)
            for (qsizetype i = 0; i < sideDocks.size(); ++i)
                given.insert(sideDocks[i]->objectName(), sideWidths[i]);
        dock->setProperty(dropWidthsName, given.isEmpty() ? QVariant() : QVariant(given));
        dock->setProperty(dropLinesName, QVariant());
    }
    if (choice) {
        dock->setProperty(chosenName, choice->mine);
        if (choice->theirs > 0)
            for (CDockablePane* tab : CTabbedPane::tabsOf(target))
                tab->dockWidget()->setProperty(chosenName, choice->theirs);
        // Laid out at once, so that the pane is where its place showed
        // before anything else moves the column: at the height the place
        // had it, with the line the pane left at its height.
        applySide(main, main->dockWidgetArea(dock), choice->height);
    } else if (main && place.kind == DropPlace::Beside && aimed && main->dockWidgetArea(dock) != Qt::NoDockWidgetArea) {
        if (line.narrowed) {
            // Beside a pane of a top or bottom line: half of its length, or in
            // a line too narrow for its panes, the line's shares.
            const int separator = separatorOf(main);
            const int mine = std::max(1, place.indicator.width());
            // Every pane of the line is given its width, so that the dock area
            // has no pixels left to hand out as it likes.
            std::vector<int> widths = line.widths;
            if (line.narrowed) {
                applyLines(main); // the panes' least widths narrowed to their shares first
            } else {
                widths = line.now;
                widths[line.index] = mine;
                for (std::size_t i = 0; i < line.docks.size(); ++i)
                    if (line.docks[i] == aimed)
                        widths[i] = std::max(1, aimedWidth - mine - separator);
            }
            main->resizeDocks(QList<QDockWidget*>(line.docks.begin(), line.docks.end()),
                              QList<int>(widths.begin(), widths.end()), Qt::Horizontal);
        } else {
            // Beside a pane of a top or bottom line: the place shown, every
            // pane of the line at the width its place reckoned with.
            const std::vector<std::pair<QDockWidget*, int>> widths =
                lineWidthsAfterDrop(main, dock, aimed, staying, place.indicator, place.align & CBRS_ALIGN_LEFT);
            QList<QDockWidget*> docks;
            QList<int> sizes;
            for (const auto& [other, width] : widths) {
                docks << other;
                sizes << width;
            }
            if (!docks.isEmpty()) {
                main->resizeDocks(docks, sizes, Qt::Horizontal);
            } else {
                const int separator = separatorOf(main);
                const int mine = std::max(1, place.indicator.width());
                main->resizeDocks({dock, aimed}, {mine, std::max(1, aimedWidth - mine - separator)}, Qt::Horizontal);
            }
        }
        // A line that grows to the floors of the panes the drop narrows
        // takes the height shown as chosen: a lower height chosen before
        // would hold it under them, and the side columns give way to it. A
        // line held below a higher height chosen for it keeps that choice:
        // the lines of its side share what they lack as the place showed.
        // A line of other panes no height was chosen for that its place
        // shows lower than it stood gave its part of what the lines held
        // below their choices lack, asked for the height it stood at as they
        // shared their room: it keeps that height as chosen, as a line the
        // pane leaves does, so that the lines' next layouts ask it for the
        // same and it stays at its share; asked for the height it is left
        // at, it would give its part again at each of them while they lack.
        // A place's choice is the highest of its shown tabs', its strip on
        // top, and the line's the least of its places' (lineChoices).
        int heldAt = 0;
        for (const auto& [other, rect] : staying) {
            int theirs = chosenOf(other);
            if (const CDockablePane* pane = paneOf(other))
                for (const CDockablePane* tab : CTabbedPane::tabsOf(pane))
                    if (tab && tab != this && tab->dockWidget() && !tab->dockWidget()->isHidden())
                        theirs = std::max(theirs, chosenOf(tab->dockWidget()));
            if (theirs <= 0)
                continue;
            theirs += shownStripHeight(main, other);
            heldAt = heldAt > 0 ? std::min(heldAt, theirs) : theirs;
        }
        const Qt::DockWidgetArea lineArea = main->dockWidgetArea(dock);
        const bool inLine = lineArea == Qt::TopDockWidgetArea || lineArea == Qt::BottomDockWidgetArea;
        const bool grows = place.indicator.height() > lineBefore && heldAt <= place.indicator.height();
        const bool gave =
            heldAt <= 0 && place.indicator.height() < lineBefore && !alongOwnLine && aimedStanding != dockWidget();
        if (inLine && (grows || gave)) {
            const int height = std::max(1, grows ? place.indicator.height() : lineBefore);
            dock->setProperty(chosenName, height);
            for (const auto& [other, rect] : staying) {
                const int body = std::max(1, height - shownStripHeight(main, other));
                if (const CDockablePane* pane = paneOf(other))
                    for (CDockablePane* tab : CTabbedPane::tabsOf(pane))
                        if (tab && tab->dockWidget() && tab != this)
                            tab->dockWidget()->setProperty(chosenName, body);
                other->setProperty(chosenName, body);
            }
        }
        // A line takes the height its place showed at once, but for one
        // held below a higher choice, whose side shares what its lines lack
        // as the place showed. The dock area sized the line for the pane's
        // minimum at the width it came at (a bar that wraps stands higher
        // when narrow): one no height was chosen for would keep that
        // height, taking what it lacks from the side columns; one that
        // grows, or stands at its choice, left to the lines' next layout to
        // take it, would be raised to it (or to the dropped pane's floor at
        // its new width) out of the other lines of its side as much as out
        // of the client row its place grew it from.
        if (inLine && (grows || heldAt <= lineBefore))
            lineAtShownHeight = true;
    } else if (main && place.kind == DropPlace::Side && !upright) {
        // A new line at the top or bottom keeps the height shown, also once
        // the pane's floor at its new width has replaced the one it had.
        // The pane states that floor before the line is sized: held at the
        // floor of the width it came at (a bar that wraps stands higher
        // when narrow), the line would take the lines beside it down, and
        // what it gives back as it falls to the height shown would go to
        // the client row, not to a line that chose no height.
        const int height = std::max(1, place.indicator.height());
        dock->setProperty(chosenName, height);
        QLayout* layout = main->layout();
        if (layout)
            layout->activate(); // the pane at the line's width
        if (QLayout* own = dock->layout())
            own->activate();
        UpdateMinimum();
        if (layout)
            layout->activate();
        main->resizeDocks({dock}, {height}, Qt::Vertical);
    }
    // Onto a group of a side column, the column is laid out at once at the
    // height its place had it: each tab docks at its whole floor as its
    // minimum, and the dock area would take what the column's minimums
    // then lack from the lines at the top and bottom, which keep their
    // heights as the place showed.
    if (tabColumnHeight >= 0)
        applySide(main, main->dockWidgetArea(dock), tabColumnHeight);
    // A new column at the left or right too low for the dropped pane's
    // floor is laid out at once at the height shown, the pane collapsed to
    // the first blocks it shows whole there: docked at its whole floor as
    // its minimum, it would have the dock area take what the column lacks
    // from the lines at the top and bottom, which keep their heights as the
    // place showed. The dock takes its content's lowered minimum as its own
    // layout runs.
    if (main && place.kind == DropPlace::Side && upright &&
        QWidgetItem(dock).minimumSize().height() > place.indicator.height()) {
        applySide(main, main->dockWidgetArea(dock), place.indicator.height());
        if (QLayout* own = dock->layout())
            own->activate();
    }
    if (main && (!lines.empty() || !stay.isEmpty())) {
        if (QLayout* layout = main->layout())
            layout->activate();
        // The panes staying in the line the pane left widen into its room,
        // and state the floors of their new widths before the line is
        // given the height that reckoned with them.
        if (choice && choice->lineGives > 0) {
            for (QDockWidget* other : stay)
                if (CDockablePane* pane = paneOf(other)) {
                    if (QLayout* own = other->layout())
                        own->activate();
                    pane->UpdateMinimum();
                }
            if (QLayout* layout = main->layout())
                layout->activate();
        }
        // Beside a pane of a top or bottom line, the panes of that line state
        // the floors of their new widths now (a table that wraps stands higher
        // narrower), the dropped one its whole floor (its column's lowered
        // minimum is not the line's): stated at the lines' next layout, they
        // would raise the line out of the other lines of its side, which the
        // dock area shrinks first, where its place grew it into the client
        // row. The other lines then take back the heights they stood at.
        const Qt::DockWidgetArea lineArea = main->dockWidgetArea(dock);
        const bool besideLine =
            !staying.empty() && (lineArea == Qt::TopDockWidgetArea || lineArea == Qt::BottomDockWidgetArea);
        if (besideLine) {
            std::vector<std::pair<QDockWidget*, CDockablePane*>> inLine = moving;
            for (const auto& [other, rect] : staying)
                if (CDockablePane* pane = paneOf(other)) {
                    const std::vector<CDockablePane*> tabs = CTabbedPane::tabsOf(pane);
                    if (tabs.empty())
                        inLine.emplace_back(other, pane);
                    for (CDockablePane* tab : tabs)
                        if (tab && tab != this && tab->dockWidget() && !tab->dockWidget()->isHidden())
                            inLine.emplace_back(tab->dockWidget(), tab);
                }
            for (const auto& [tab, pane] : inLine) {
                if (tab->property(contentFloorName).isValid() && tab->property(contentFloorName).toInt() >= 0)
                    tab->setProperty(contentFloorName, -1);
                if (QLayout* own = tab->layout())
                    own->activate();
                pane->UpdateMinimum();
            }
            if (QLayout* layout = main->layout())
                layout->activate();
        }
        QList<QDockWidget*> docks;
        QList<int> heights, now;
        const Qt::DockWidgetArea joined = main->dockWidgetArea(dock);
        for (const auto& [other, height] : lines) {
            const Qt::DockWidgetArea area = main->dockWidgetArea(other);
            if (!other->isVisible() || other->isFloating() || stay.contains(other) ||
                (area != Qt::TopDockWidgetArea && area != Qt::BottomDockWidgetArea) ||
                (area == joined && other->y() == dock->y()))
                continue;
            docks << other;
            const auto kept = keptByPlace.find(other);
            heights << (kept != keptByPlace.end() ? kept->second : height);
            now << lineHeightOf(other);
        }
        for (QDockWidget* other : stay)
            if (lineHeight > 0 && other->isVisible() && !other->isFloating() && main->dockWidgetArea(other) == leaves) {
                const int strip = shownStripHeight(main, other);
                const int height = std::max(1, lineHeight - strip);
                // Moved along its own line, the pane leaves the line the
                // height chosen for it, above the one it is held at: its
                // place showed the line as its side shares that. A group's
                // choice is its highest tab's (linePlacesOf), so a tab behind
                // takes the line's height too, not an older choice of its own.
                // A place that chose no height takes the line's choice: the
                // height it stands at would lower the line's, the least of
                // its places', and the lines would share their room anew.
                const bool joined = main->dockWidgetArea(dock) == leaves && other->y() == dock->y();
                const int kept = keptAlong(other);
                std::vector<CDockablePane*> tabs = CTabbedPane::tabsOf(paneOf(other));
                if (tabs.empty())
                    tabs.push_back(paneOf(other));
                for (CDockablePane* tab : tabs)
                    if (tab && tab != this && tab->dockWidget())
                        tab->dockWidget()->setProperty(chosenName,
                                                       joined ? std::max(kept, chosenOf(tab->dockWidget())) : height);
                other->setProperty(chosenName, joined ? std::max(kept, chosenOf(other)) : height);
                // The dock area sizes a group whole, its strip with it: asked
                // for its body's height, the group would hold the line a strip
                // lower (the last dock asked sets the line's height). A new
                // line's place may leave the line lower, at its share.
                docks << other;
                const auto share = keptByPlace.find(other);
                heights << (share != keptByPlace.end() ? share->second : height + strip);
                now << other->height() + strip;
            }
        // Moved along its own line, the pane takes the height its places
        // keep as its own choice: the line asks for the least choice of its
        // places, and without one the pane would leave that to the staying
        // places, which may have chosen more, and the lines would share
        // their room anew, where its place showed the line as it stands.
        if (alongOwnLine && chosenOf(dock) == 0) {
            const int kept = keptAlong(dock);
            for (const auto& [tab, pane] : moving)
                tab->setProperty(chosenName, kept);
        }
        bool moved = false;
        for (qsizetype i = 0; i < docks.size(); ++i)
            moved = moved || now[i] != heights[i];
        if (moved) {
            // Beside a pane of a line, the side columns give way down to
            // their captions while the other lines take their heights back,
            // as the place reckoned what the client row gives
            // (lackBesideClient), and are laid out in the room left. So too
            // where the place gave a line the share of the columns' lack it
            // keeps: the lines take their shares as the place reckoned them,
            // whatever minimums the side panes stand at (held at their
            // floors, the dock area would take the lack from the lines a
            // second time; below them, it would give the lines their old
            // heights and take the lack from the columns).
            const bool giveWay = besideLine || !keptByPlace.empty();
            if (giveWay)
                sidePanesGiveWay(main);
            main->resizeDocks(docks, heights, Qt::Vertical);
            if (choice)
                applySide(main, main->dockWidgetArea(dock));
            if (giveWay) {
                if (QLayout* layout = main->layout())
                    layout->activate();
                for (const Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea})
                    applySide(main, area);
            }
        }
        // A group moved whole into a side column: the heights asked for here,
        // which the lines take back once its other tabs have followed.
        if (moving.size() > 1 && (joined == Qt::LeftDockWidgetArea || joined == Qt::RightDockWidgetArea)) {
            QVariantMap asked;
            for (qsizetype i = 0; i < docks.size(); ++i)
                asked.insert(docks[i]->objectName(), heights[i]);
            dock->setProperty(dropLinesName, asked);
        }
    }
    // A new line at the top or bottom: the lines its fit held below the
    // heights chosen for them take those back now, the side panes giving
    // way to their captions, as its place reckons. Asked for them at the
    // lines' next layout, while the side panes still hold their floors,
    // they would take part of it from the lines that chose no height,
    // which keep what they gave the new line. Where the client area is
    // down to its least height, the row has nothing left to give back: the
    // lines stand at the shares the dock area has just given them from
    // their asks, as their layout shares them, and asked again from the
    // heights they stand at, a line that chose no height would give another
    // part of its height to a line its share held below its choice.
    if (main && place.kind == DropPlace::Side && !upright) {
        if (QLayout* layout = main->layout())
            layout->activate();
        if (QWidget* central = main->centralWidget();
            central && central->height() <= QWidgetItem(central).minimumSize().height())
            noteLinesLaid(main);
        releaseHeldLines(main);
    }
    if (lineAtShownHeight) {
        // The other lines at the top and bottom keep the heights they stand
        // at, as the place showed them: the dock area, raising the line to
        // the pane's floor at its new width or to the height shown, would
        // take what it grows by from them as much as from the client row.
        const int shown = std::max(1, place.indicator.height());
        QList<QDockWidget*> docks{dock};
        QList<int> heights{shown};
        QList<int> strips{shownStripHeight(main, dock)};
        const Qt::DockWidgetArea lineArea = main->dockWidgetArea(dock);
        for (const LinePlace& other : linePlacesOf(main))
            if (main->rect().intersects(other.standing->geometry()) &&
                (main->dockWidgetArea(other.standing) != lineArea || other.standing->y() != dock->y())) {
                docks << other.standing;
                heights << other.standing->height() + other.strip;
                strips << other.strip;
            }
        const auto standsAsAsked = [&] {
            for (qsizetype i = 0; i < docks.size(); ++i)
                if (docks[i]->height() + strips[i] != heights[i])
                    return false;
            return true;
        };
        if (QLayout* own = dock->layout())
            own->activate();
        UpdateMinimum();
        if (QLayout* layout = main->layout())
            layout->activate();
        main->resizeDocks(docks, heights, Qt::Vertical);
        // The side columns laid out while the line stood lower (its other
        // lines taking their heights back) may hold their panes' floors
        // now, where the place left them collapsed: the dock area would
        // take the line's height for them. They give way to their captions
        // while the lines take their heights, and are laid out in the room
        // they leave.
        if (QLayout* layout = main->layout())
            layout->activate();
        if (!standsAsAsked()) {
            sidePanesGiveWay(main);
            main->resizeDocks(docks, heights, Qt::Vertical);
            if (QLayout* layout = main->layout())
                layout->activate();
            for (const Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea})
                applySide(main, area);
        }
    }
    // Moved along its own line where the lines stood as laid, they stand
    // as its place showed them: the drop changed only what the lines'
    // layout reads of that line (its panes' widths and floors, the choice
    // its places keep), and asked again from the heights they stand at, a
    // line that chose no height would give another part of its height to
    // the lines held below their choices.
    if (alongAsItStands && linesWereLaid && dock->y() == place.indicator.top() &&
        lineHeightOf(dock) == place.indicator.height())
        noteLinesLaid(main);
    shareSidesLater(main);
    scheduleCaptions(frame_);
    return true;
}
