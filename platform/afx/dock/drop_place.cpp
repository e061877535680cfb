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
    if (place.align & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) {
        // A line at the top or bottom spans the corners its side holds, over
        // the columns at the left and right there.
        const bool top = place.align & CBRS_ALIGN_TOP;
        const Qt::DockWidgetArea line = top ? Qt::TopDockWidgetArea : Qt::BottomDockWidgetArea;
        const bool leftCorner = main->corner(top ? Qt::TopLeftCorner : Qt::BottomLeftCorner) == line;
        const bool rightCorner = main->corner(top ? Qt::TopRightCorner : Qt::BottomRightCorner) == line;
        int left = central->geometry().left(), right = central->geometry().right();
        for (QDockWidget* dock : main->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (dock == dockWidget() || !dock->isVisible() || dock->isFloating())
                continue;
            const Qt::DockWidgetArea area = main->dockWidgetArea(dock);
            if ((area == Qt::LeftDockWidgetArea && leftCorner) || area == line)
                left = std::min(left, dock->geometry().left());
            if ((area == Qt::RightDockWidgetArea && rightCorner) || area == line)
                right = std::max(right, dock->geometry().right());
        }
        place.indicator.setLeft(left);
        place.indicator.setRight(right);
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
            return place;
        const bool left = area == Qt::LeftDockWidgetArea;
        const int separator = main->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main);
        int edge = left ? dockWidget()->geometry().left() : dockWidget()->geometry().top();
        for (QDockWidget* dock : main->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (dock != dockWidget() && dock->isVisible() && !dock->isFloating() && main->dockWidgetArea(dock) == area)
                edge = std::max(edge, (left ? dock->geometry().right() : dock->geometry().bottom()) + 1 + separator);
        if (left)
            place.indicator.moveLeft(std::min(edge, place.indicator.left()));
        else
            place.indicator.moveTop(std::min(edge, place.indicator.top()));
        return place;
    }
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
        // The dropped pane is the one placed last.
        for (ColumnItem& item : drop.items)
            item.lead = false;
        mine.lead = true;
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

} // namespace DockPrivate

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
    markPlaced(dock);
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
