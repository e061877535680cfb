// Panes dragged by their captions in the real main frame, through Qt's own
// input path (mouse events to the shown windows): the colour picker, alone
// in the left-hand column at a first start, dropped over the right-hand
// column docks beside a pane there or as a tab on its caption, with the
// place shown while it is dragged; let go elsewhere it floats inside the
// work area with its caption, moves by it and docks again. Every docked
// pane keeps its caption with its name throughout. The column a pane is
// dragged from keeps its layout until the drop; a dropped pane takes the
// place its drop place showed, beside a pane or in the band beside a
// column, after a slow or a fast drag; the cut pane keeps a whole row of
// its list through drops, a paint image opened and a restart, which keeps
// the sizes left.
#include "frame_fixture.h"

#include "common/property/color_panel.h"
#include "dialog/build/modal_steps.h"

#include "d2d/d2dnaviwnd.h"
#include "pane/dockable/build/build_panel.h"
#include "pane/dockable/build/build_panel_private.h"
#include "pane/dockable/color/colorpanel.h"
#include "pane/dockable/convert/convertpanel.h"
#include "pane/dockable/cut/cutdatawnd.h"
#include "pane/dockable/cut/cuttabwnd.h"
#include "pane/dockable/cut/cuttabwnd_private.h"
#include "pane/dockable/navigator/NavigatorPanel.h"
#include "pane/dockable/palette/colordata.h"
#include "pane/dockable/palette/palettepanel.h"
#include "support/event_pump.h"
#include "support/image_set_fixture.h"
#include "support/loop_hooks.h"
#include "support/mouse_drag.h"
#include "support/x11_stacking.h"
#include "time_sheet/time_sheet_settings_dlg.h"

#include "afx/doc/doc_manager.h"
#include "afx/dock/dock_private.h"
#include "afx/dock/multi_pane_frame.h"
#include "afx/frame/mfc_tab_ctrl.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QApplication>
#include <QDockWidget>
#include <QHoverEvent>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "resource_ids.h"

namespace Kestrova::FrameTest {
namespace {

// A place as the failure messages give it: "w x h at x,y".
std::string placeText(const QRect& r)
{
    return std::to_string(r.width()) + " x " + std::to_string(r.height()) + " at " + std::to_string(r.x()) + "," +
           std::to_string(r.y());
}

// A side pane as the room checks see it: its height, its floor, the height
// at which it shows all it has, whether more height serves it, and for a
// pane of whole rows held below its full height, the height up to which
// it shows more (0: its full one).
struct ColumnItem {
    std::string name;
    int height = 0;
    int floor = 0;
    int full = 0;
    bool served = false;
    int shows = 0;
    // The heights below its floor at which it shows its first blocks whole.
    std::vector<int> firsts{};
    // Its caption (0: not known), and the heights above its floor at which
    // its rows show more than at any below.
    int caption = 0;
    std::vector<int> wholes{};
};

// The heights a side pane states, ascending: its caption, its first
// heights, its floor, its whole heights and its full height.
std::vector<int> statedHeights(const ColumnItem& item)
{
    std::vector<int> stated{item.caption, item.floor, item.full};
    stated.insert(stated.end(), item.firsts.begin(), item.firsts.end());
    if (!item.served)
        stated.insert(stated.end(), item.wholes.begin(), item.wholes.end());
    std::sort(stated.begin(), stated.end());
    stated.erase(std::unique(stated.begin(), stated.end()), stated.end());
    return stated;
}

// The band a side pane holds above the greatest of its stated heights at
// or below its height, where it shows no more there (0: it shows more at
// every pixel of its height, or stands above its full height).
int bandOf(const ColumnItem& item)
{
    const std::vector<int> stated = statedHeights(item);
    const int h = item.height;
    if (item.caption <= 0 || h <= stated.front() || h >= stated.back())
        return 0;
    if (h >= item.floor && (item.served || item.wholes.empty()))
        return 0;
    return h - *(std::upper_bound(stated.begin(), stated.end(), h) - 1);
}

// Whether a side pane shows more given extra pixels more. A pane that more
// height serves below its full height may answer otherwise at it (a
// palette whose lines all show there), and the column keeps it at its full
// height either way: at it, it counts as showing no more.
bool showsMoreWith(const ColumnItem& item, int extra)
{
    if (extra <= 0 || item.caption <= 0)
        return false;
    const int h = item.height;
    if (h >= item.floor && h < item.full - 1 && (item.served || item.wholes.empty()))
        return true;
    if (item.served && h >= item.full - 1)
        return false;
    const std::vector<int> stated = statedHeights(item);
    const auto above = std::upper_bound(stated.begin(), stated.end(), h);
    return above != stated.end() && *above <= h + extra;
}

// No pane of a column between two of its stated heights, showing a band
// with nothing in it, beside a pane that would show more with that band (2
// px either way for the dock area's rounding), but for a pane below its
// floor beside one at its own: that one takes nothing above its floor
// while another is below its own.
void expectNoBandANeighbourCouldShow(const std::vector<ColumnItem>& column, const std::string& when)
{
    for (std::size_t i = 0; i < column.size(); ++i) {
        const int band = bandOf(column[i]);
        if (band <= 2)
            continue;
        for (const std::size_t j : {i - 1, i + 1})
            if (j < column.size() &&
                !(column[i].height < column[i].floor - 1 && column[j].height >= column[j].floor - 1)) {
                EXPECT_FALSE(showsMoreWith(column[j], band - 2))
                    << when << ": " << column[i].name << " is " << column[i].height << " px, a band of " << band
                    << " over the height it shows the same at, beside " << column[j].name << " at " << column[j].height
                    << " px, which would show more with it";
            }
    }
}

// The greatest of pane's whole heights (offset added) up to height, where
// height is below its full one; 0 where it shows more at every height.
int wholeUpTo(const CDockablePane& pane, int height, int offset)
{
    if (height >= offset + pane.GetNeededHeight())
        return 0;
    int shows = 0;
    for (const int whole : pane.GetWholeHeights())
        if (offset + whole <= height)
            shows = std::max(shows, offset + whole);
    return shows;
}

// No pane of a column below its floor while another holds more than it can
// show: above its full height, or above the whole height its rows show at.
void expectNoPaneBelowItsFloorBesideUnusedRoom(const std::vector<ColumnItem>& column, const std::string& when)
{
    const ColumnItem* below = nullptr;
    const ColumnItem* over = nullptr;
    for (const ColumnItem& item : column) {
        if (item.height < item.floor - 1)
            below = &item;
        const int shows = item.shows > 0 ? std::min(item.shows, item.full) : item.full;
        if (!item.served && item.height > shows + 1)
            over = &item;
    }
    EXPECT_FALSE(below && over) << when << ": " << below->name << " is " << below->height << " px, below its floor of "
                                << below->floor << ", while " << over->name << " holds " << over->height
                                << " px and shows all it can at "
                                << (over->shows > 0 ? std::min(over->shows, over->full) : over->full);
}

// No pane of a column below its floor while another stands above its own:
// a height chosen for one (a drop's share, a separator let go) comes only
// from room left once the floors are met (a pixel either way for the dock
// area's rounding).
void expectNoPaneBelowItsFloorWhileAnotherIsAboveItsOwn(const std::vector<ColumnItem>& column, const std::string& when)
{
    const ColumnItem* below = nullptr;
    const ColumnItem* above = nullptr;
    for (const ColumnItem& item : column) {
        if (item.height < item.floor - 1)
            below = &item;
        if (item.height > item.floor + 1)
            above = &item;
    }
    EXPECT_FALSE(below && above) << when << ": " << below->name << " is " << below->height << " px, below its floor of "
                                 << below->floor << ", while " << above->name << " is " << above->height
                                 << " px, over its floor of " << above->floor;
}

// No open pane of a column holds room above its floor that would show a
// collapsed pane's next first blocks whole (a pixel either way for the
// dock area's rounding).
void expectCollapsedPanesShowTheirFirstBlocks(const std::vector<ColumnItem>& column, const std::string& when)
{
    int aboveFloors = 0;
    for (const ColumnItem& item : column)
        if (item.height >= item.floor - 1)
            aboveFloors += std::max(0, item.height - item.floor);
    for (const ColumnItem& item : column) {
        if (item.height >= item.floor - 1)
            continue;
        for (const int first : item.firsts)
            if (first > item.height + 1) {
                EXPECT_GT(first - item.height, aboveFloors - 2)
                    << when << ": " << item.name << " is " << item.height << " px and would show its blocks at "
                    << first << " while the open panes hold " << aboveFloors << " px above their floors";
                break;
            }
    }
}

class PaneDocking : public FrameFixture, public testing::WithParamInterface<QSize> {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        resizeFrame();
        ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::LeftDockWidgetArea) << "the picker starts at the left";
        ASSERT_EQ(main()->dockWidgetArea(navigator()), Qt::RightDockWidgetArea);
        ASSERT_EQ(main()->dockWidgetArea(build()), Qt::RightDockWidgetArea);
    }
    // The frame at the test's size: a window manager applies it later.
    void resizeFrame()
    {
        frame->widget()->resize(GetParam());
        Kestrova::Test::settleEvents(20);
        for (int round = 0; round < 100 && frame->widget()->size() != GetParam(); ++round)
            Kestrova::Test::settleEvents(10);
        Kestrova::Test::settleEvents(20);
    }
    QMainWindow* main() const { return frame->mainWindow(); }
    // Every dock of the frame (docked, floating, in a floating frame, hidden
    // beside the client area, a page inside a pane) in the order
    // findChildren gives them. The tool bars hold no dock and their buttons
    // and actions are most of the frame's objects, so the walk leaves them
    // out.
    std::vector<QDockWidget*> frameDocks() const
    {
        std::vector<QDockWidget*> docks;
        const std::function<void(const QObject*)> walk = [&](const QObject* parent) {
            for (QObject* child : parent->children()) {
                if (qobject_cast<QToolBar*>(child))
                    continue;
                if (auto* dock = qobject_cast<QDockWidget*>(child))
                    docks.push_back(dock);
                walk(child);
            }
        };
        walk(frame->widget());
        return docks;
    }
    QDockWidget* picker() const { return frame->GetColorPanel()->dockWidget(); }
    QDockWidget* navigator() const { return frame->GetNavigatorPanel()->dockWidget(); }
    QDockWidget* build() const { return frame->d().buildPanel->dockWidget(); }
    // The window a dock stands in: the main frame's, or its floating one.
    static QWidget* windowOf(QDockWidget* dock) { return dock->window(); }
    // The pictures of the window are for whoever reads a failure: saved
    // once a check of the test has failed, or at every grab with
    // CELVANE_DOCK_GRABS set, and otherwise neither drawn nor written
    // (drawing and writing them took a sixth of a table of drops' time).
    // No check reads them.
    static bool grabsWanted() { return qEnvironmentVariableIsSet("CELVANE_DOCK_GRABS") || HasFailure(); }
    QString grab(const QString& name) const { return grabsWanted() ? FrameFixture::grab(name) : QString(); }
    QString name(const char* what) const
    {
        return QStringLiteral("dock-%1-%2x%3")
            .arg(QLatin1String(what))
            .arg(GetParam().width())
            .arg(GetParam().height());
    }

    // A left click on a tab of bar, through Qt's input path.
    static void clickTabAt(QTabBar* bar, int index)
    {
        Kestrova::Test::clickOnScreen(bar->window()->windowHandle(), bar->mapToGlobal(bar->tabRect(index).center()));
        Kestrova::Test::settleEvents(20);
    }

    // The shown tab strip of the main window that holds dock's tab, and the
    // tab's index; {null, -1} where none does.
    std::pair<QTabBar*, int> tabOf(const QDockWidget* dock)
    {
        for (QTabBar* bar : main()->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
            for (int i = 0; bar->isVisible() && i < bar->count(); ++i)
                if (reinterpret_cast<QDockWidget*>(bar->tabData(i).value<quintptr>()) == dock)
                    return {bar, i};
        return {nullptr, -1};
    }
    // body united with the strip of dock's tab where it is a tab of a group.
    QRect withStripOf(QRect body, const QDockWidget* dock)
    {
        const auto [bar, index] = tabOf(dock);
        return bar ? body.united(bar->geometry()) : body;
    }
    // A left click on dock's tab, through Qt's input path.
    void clickTab(QDockWidget* dock)
    {
        if (const auto [bar, index] = tabOf(dock); bar)
            clickTabAt(bar, index);
    }

    // A left-button drag of dock alone to a point of the main window, from
    // a point of its caption, or of its tab where it is a tab of a group
    // (the group's caption moves the whole group), the events going to the
    // window pressed in (as the system's implicit grab sends them); during
    // is called over the target.
    void drag(QDockWidget* dock, QPoint inMain, const std::function<void()>& during = {}, int steps = 8)
    {
        if (const auto [bar, index] = tabOf(dock); bar && bar->count() > 1)
            return dragFrom(bar, bar->mapToGlobal(bar->tabRect(index).center()), inMain, during, steps);
        dragCaption(dock, inMain, during, steps);
    }
    // The same drag from a point of dock's caption: a group's moves the
    // whole group.
    void dragCaption(QDockWidget* dock, QPoint inMain, const std::function<void()>& during = {}, int steps = 8)
    {
        dragFrom(dock, dock->mapToGlobal(QPoint(40, captionHeight(dock) / 2)), inMain, during, steps);
    }
    // Two left clicks on dock's caption, close enough in time for a double
    // click.
    void doubleClickCaption(QDockWidget* dock)
    {
        QWidget* top = dock->window();
        QWindow* window = top->windowHandle();
        ASSERT_NE(window, nullptr);
        Kestrova::Test::doubleClickOnScreen(window, dock->mapToGlobal(QPoint(40, captionHeight(dock) / 2)));
        Kestrova::Test::settleEvents(20);
    }
    void dragFrom(QWidget* pressedOn, QPoint from, QPoint inMain, const std::function<void()>& during, int steps)
    {
        QWindow* window = pressedOn->window()->windowHandle();
        ASSERT_NE(window, nullptr);
        // The pointer's path on the screen; the window it was pressed in
        // may move under it.
        Kestrova::Test::dragOnScreen(
            window, from, main()->mapToGlobal(inMain),
            [&] {
                if (during)
                    during();
                return true;
            },
            steps);
    }
    static int captionHeight(QDockWidget* dock) { return dock->widget()->geometry().top(); }
    // A docked pane's floor: its least height under its caption.
    static int floorOf(QDockWidget* dock) { return captionHeight(dock) + DockPrivate::paneOf(dock)->GetLeastHeight(); }
    // The heights a docked pane states, ascending: its caption, its first
    // heights, its floor, its whole heights and its full height.
    static std::vector<int> statedHeightsOf(QDockWidget* dock)
    {
        const auto* pane = DynamicDowncast<CDockablePane>(CWnd::FromWidget(dock));
        if (!pane)
            return {};
        const int caption = captionHeight(dock);
        const int floor = caption + std::max(0, pane->GetLeastHeight());
        ColumnItem item;
        item.caption = caption;
        item.floor = floor;
        item.full = std::max(floor, caption + pane->GetNeededHeight());
        item.served = pane->TakesExtraHeight();
        for (const int first : pane->GetFirstHeights())
            item.firsts.push_back(caption + first);
        for (const int whole : pane->GetWholeHeights())
            item.wholes.push_back(caption + whole);
        return statedHeights(item);
    }
    // A point of the right (or left) half of dock's body, just under its
    // caption: a drop there docks beside it.
    static QPoint rightHalf(QDockWidget* dock)
    {
        const QRect aimed = dock->geometry();
        return QPoint(aimed.right() - aimed.width() / 4, aimed.top() + captionHeight(dock) + 8);
    }
    static QPoint leftHalf(QDockWidget* dock)
    {
        const QRect aimed = dock->geometry();
        return QPoint(aimed.left() + aimed.width() / 4, aimed.top() + captionHeight(dock) + 8);
    }
    // A left-button drag between two points of the main window (a separator
    // between panes or columns pulled), the events going to its window;
    // during is called at the last move, before the release.
    void pull(QPoint from, QPoint to, int steps = 8, const std::function<void()>& during = {})
    {
        Kestrova::Test::dragOnScreen(
            main()->window()->windowHandle(), main()->mapToGlobal(from), main()->mapToGlobal(to),
            [&] {
                if (during)
                    during();
                return true;
            },
            steps);
    }
    // The place the drop place shows, in the main window's coordinates;
    // empty when none shows. It is a window of its own, so that the dragged
    // pane's window never hides it.
    QRect dropPlace() const
    {
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (shown->objectName() == QStringLiteral("PaneDropPlace") && shown->isVisible())
                return QRect(main()->mapFromGlobal(shown->geometry().topLeft()), shown->size());
        return {};
    }
    // The bands shown beside the drop place over the panes the drop leaves
    // below their floors, in the main window's coordinates, top down.
    std::vector<QRect> collapsedMarks() const
    {
        std::vector<QRect> marks;
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (shown->objectName() == QStringLiteral("PaneDropCollapsed") && shown->isVisible())
                marks.emplace_back(main()->mapFromGlobal(shown->geometry().topLeft()), shown->size());
        std::sort(marks.begin(), marks.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
        return marks;
    }
    // The window as the user sees it during a drag: the drop place and its
    // bands drawn over it (windows of their own, which a grab of the frame
    // leaves out).
    void grabDropPlace(const QString& grabbed) const
    {
        if (!grabsWanted())
            return;
        // On a desktop, the screen shows them as drawn there.
        if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
            const QRect window = frame->widget()->frameGeometry();
            frame->widget()
                ->screen()
                ->grabWindow(0, window.x(), window.y(), window.width(), window.height())
                .save(grab(grabbed));
            return;
        }
        QPixmap picture = frame->widget()->grab();
        QPainter painter(&picture);
        for (QWidget* shown : QApplication::topLevelWidgets())
            if ((shown->objectName() == QStringLiteral("PaneDropPlace") ||
                 shown->objectName() == QStringLiteral("PaneDropCollapsed")) &&
                shown->isVisible())
                painter.drawPixmap(frame->widget()->mapFromGlobal(shown->geometry().topLeft()), shown->grab());
        painter.end();
        picture.save(grab(grabbed));
    }
    // Every shown dock, docked or floating, has its caption with its name,
    // and no docked one lies over another or out of the window.
    void captionsAndPlaces(const char* when) const
    {
        std::vector<QDockWidget*> docked;
        for (QDockWidget* dock : frameDocks()) {
            if (!dock->isVisible() || dock->visibleRegion().isEmpty())
                continue; // hidden, or a tab behind the front one
            const std::string what = std::string(when) + ": " + dock->windowTitle().toStdString();
            const QWidget* bar = dock->titleBarWidget();
            const auto* text = bar ? bar->findChild<QLabel*>(QStringLiteral("caption")) : nullptr;
            EXPECT_TRUE(text && text->isVisible() && text->text() == dock->windowTitle()) << what << ": no caption";
            EXPECT_GT(captionHeight(dock), 0) << what;
            if (dock->parentWidget() == main() && !dock->isFloating())
                docked.push_back(dock);
        }
        for (QDockWidget* a : docked) {
            EXPECT_TRUE(main()->rect().contains(a->geometry())) << when << ": " << a->windowTitle().toStdString();
            for (QDockWidget* b : docked)
                if (a != b) {
                    EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                        << when << ": " << a->windowTitle().toStdString() << " covers "
                        << b->windowTitle().toStdString();
                }
        }
    }
    // The docks shown in the main window, docked.
    std::vector<QDockWidget*> shownDocks() const
    {
        std::vector<QDockWidget*> shown;
        for (QDockWidget* dock : main()->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (dock->isVisible() && !dock->isFloating() && main()->dockWidgetArea(dock) != Qt::NoDockWidgetArea)
                shown.push_back(dock);
        return shown;
    }
    // What the right column's shown panes take at their captions, a
    // separator below each.
    int rightColumnCaptions() const
    {
        const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main());
        int captions = 0;
        for (QDockWidget* dock : shownDocks())
            if (main()->dockWidgetArea(dock) == Qt::RightDockWidgetArea && main()->rect().intersects(dock->geometry()))
                captions += captionHeight(dock) + separator;
        return captions;
    }
    // Where each shown dock stands, by name.
    std::map<QString, QRect> shownPlaces() const
    {
        std::map<QString, QRect> out;
        for (QDockWidget* dock : shownDocks())
            out[dock->objectName()] = dock->geometry();
        return out;
    }
    // The docks of dock's column, top to bottom (a group's tabs once); a
    // pane of a top or bottom line as wide as the column and above it is
    // none of it.
    std::vector<QDockWidget*> columnOf(QDockWidget* dock) const
    {
        std::vector<QDockWidget*> column;
        for (QDockWidget* other : shownDocks())
            if (other->x() == dock->x() && other->width() == dock->width() && !other->visibleRegion().isEmpty() &&
                main()->dockWidgetArea(other) == main()->dockWidgetArea(dock))
                column.push_back(other);
        std::sort(column.begin(), column.end(), [](QDockWidget* a, QDockWidget* b) { return a->y() < b->y(); });
        return column;
    }
    // The dock stands where its drop place showed, but for the separator
    // beside it.
    void tookPlace(QDockWidget* dock, const QRect& shown, const char* when) const
    {
        tookPlace(dock->geometry(), shown, when);
    }
    void tookPlace(const QRect& place, const QRect& shown, const char* when) const
    {
        const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main());
        const std::string what = std::string(when) + ": " + placeText(place) + ", shown " + placeText(shown);
        EXPECT_NEAR(place.left(), shown.left(), separator) << what;
        EXPECT_NEAR(place.top(), shown.top(), separator) << what;
        EXPECT_NEAR(place.right(), shown.right(), separator) << what;
        EXPECT_NEAR(place.bottom(), shown.bottom(), separator) << what;
    }
    // dragged dropped at a point of target's body (beside it): it docks in
    // target's line, where the drop place showed during the drag.
    void dropsBeside(QDockWidget* dragged, QDockWidget* target, QPoint at, const char* grabbed, const char* when)
    {
        QRect shown;
        drag(dragged, at, [&] { shown = dropPlace(); });
        grab(name(grabbed));
        ASSERT_FALSE(shown.isEmpty()) << when << ": no drop place";
        ASSERT_EQ(dragged->y(), target->y()) << when;
        tookPlace(dragged, shown, when);
    }
    // dragged dropped at the client area's right or left edge, as a new
    // column of that side, where its place showed.
    void dropsInANewColumn(QDockWidget* dragged, bool right, const char* grabbed, const char* when)
    {
        const QRect client = main()->centralWidget()->geometry();
        QRect shown;
        drag(dragged, QPoint(right ? client.right() - 4 : client.left() + 4, client.center().y()),
             [&] { shown = dropPlace(); });
        grab(name(grabbed));
        ASSERT_FALSE(shown.isEmpty()) << when << ": no drop place";
        ASSERT_EQ(main()->dockWidgetArea(dragged), right ? Qt::RightDockWidgetArea : Qt::LeftDockWidgetArea) << when;
        tookPlace(dragged, shown, when);
    }
    // In a window 960 px wide, first and then atEdge dropped at the client
    // area's foot: two lines at the bottom, atEdge's at the window's edge.
    void twoBottomLines(QDockWidget* first, QDockWidget* atEdge)
    {
        const auto client = [&] { return main()->centralWidget()->geometry(); };
        frame->widget()->resize(960, 900);
        Kestrova::Test::settleEvents(50);
        for (QDockWidget* dock : {first, atEdge}) {
            drag(dock, QPoint(client().center().x(), client().bottom() - 4));
            ASSERT_EQ(main()->dockWidgetArea(dock), Qt::BottomDockWidgetArea) << dock->windowTitle().toStdString();
        }
        ASSERT_GT(atEdge->y(), first->geometry().bottom())
            << atEdge->windowTitle().toStdString() << "'s line at the window's edge";
    }
    // A floating window lies inside its screen's work area.
    static void insideWorkArea(QWidget* window, const char* when)
    {
        ASSERT_TRUE(window->isWindow()) << when;
        const QRect area = window->screen()->availableGeometry();
        EXPECT_TRUE(area.contains(window->frameGeometry()))
            << when << ": (" << window->frameGeometry().x() << ", " << window->frameGeometry().y() << ") "
            << window->frameGeometry().width() << " x " << window->frameGeometry().height() << " outside "
            << area.width() << " x " << area.height();
    }
    void grabFloating(QWidget* window, const char* what) const
    {
        if (!grabsWanted())
            return;
        window->grab().save(grab(name(what)).replace(QStringLiteral(".png"), QStringLiteral("-window.png")));
    }
};

TEST_P(PaneDocking, DroppedOnAPaneOfTheRightColumnTheyDockBesideItOrAsATab)
{
    // The lower half of the navigator's body: below it, the place shown.
    const QRect nav = navigator()->geometry();
    const QPoint below(nav.center().x(), nav.bottom() - nav.height() / 4);
    drag(picker(), below, [&] {
        const QRect shown = dropPlace();
        ASSERT_FALSE(shown.isEmpty()) << "no drop place while dragging";
        EXPECT_TRUE(shown.contains(below));
        EXPECT_TRUE(nav.contains(shown)) << "the place lies in the navigator's half";
        // At least the picker's floor, and the navigator above it keeps
        // its own; the empty navigator's room goes to the picker, whose
        // picture more height serves.
        const auto* dragged = DynamicDowncast<CDockablePane>(CWnd::FromWidget(picker()));
        const auto* beside = DynamicDowncast<CDockablePane>(CWnd::FromWidget(navigator()));
        ASSERT_TRUE(dragged && beside);
        EXPECT_GE(shown.height(), dragged->GetCaptionHeight() + dragged->GetLeastHeight());
        EXPECT_GE(shown.height(),
                  std::min(nav.height() / 2, nav.height() - beside->GetCaptionHeight() - beside->GetLeastHeight()));
        EXPECT_GE(shown.top() - nav.top(), beside->GetCaptionHeight() + beside->GetLeastHeight())
            << "the navigator keeps its floor";
        grab(name("beside-dragging"));
    });
    EXPECT_TRUE(dropPlace().isEmpty()) << "the place goes with the drag";
    ASSERT_FALSE(picker()->isFloating());
    EXPECT_EQ(main()->dockWidgetArea(picker()), Qt::RightDockWidgetArea);
    EXPECT_EQ(picker()->x(), navigator()->x()) << "in the navigator's column";
    EXPECT_GT(picker()->y(), navigator()->y()) << "below it";
    EXPECT_TRUE(main()->tabifiedDockWidgets(picker()).isEmpty());
    grab(name("beside"));
    captionsAndPlaces("beside the navigator");

    // On the build pane's caption: a tab of it.
    const QRect top = build()->geometry();
    drag(picker(), QPoint(top.center().x(), top.top() + captionHeight(build()) / 2), [&] {
        const QRect shown = dropPlace();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_TRUE(shown.contains(top)) << "the whole pane takes the tab";
    });
    EXPECT_EQ(main()->dockWidgetArea(picker()), Qt::RightDockWidgetArea);
    EXPECT_TRUE(main()->tabifiedDockWidgets(picker()).contains(build())) << "a tab of the build pane";
    grab(name("tabbed"));
    captionsAndPlaces("tabbed with the build pane");

    // Out of the group again: the build pane, alone, has its full caption.
    const QRect lower = navigator()->geometry();
    drag(picker(), QPoint(lower.center().x(), lower.bottom() - 10));
    EXPECT_TRUE(main()->tabifiedDockWidgets(build()).isEmpty());
    EXPECT_EQ(build()->titleBarWidget()->objectName(), QStringLiteral("PaneCaption"));
    EXPECT_EQ(captionHeight(build()), captionHeight(navigator()));
    captionsAndPlaces("out of the group");
}

TEST_P(PaneDocking, LetGoElsewhereTheyFloatInsideTheWorkAreaMoveByTheCaptionAndDockAgain)
{
    // Let go in the client area away from its edges, where the pane would
    // reach past the screen (it is smaller than the window).
    const QRect client = main()->centralWidget()->geometry();
    const QPoint away = client.center() + QPoint(client.width() / 8, client.height() / 8);
    drag(picker(), away, [&] { EXPECT_TRUE(dropPlace().isEmpty()) << "no place to dock there"; });
    ASSERT_TRUE(frame->GetColorPanel()->IsFloating());
    QWidget* floating = windowOf(picker());
    ASSERT_NE(floating, frame->widget());
    EXPECT_EQ(floating->windowTitle(), picker()->windowTitle()) << "the window manager names it as its caption";
    insideWorkArea(floating, "let go");
    captionsAndPlaces("floating");
    grabFloating(floating, "floating");

    // Its caption moves it, by as much as the pointer.
    // Towards the middle of the work area, where there is room, with the
    // pointer in the middle of the client area, away from its docking
    // bands (the frame need not fill the screen: a window manager places
    // it where it likes).
    const QRect area = floating->screen()->availableGeometry();
    // A pane that floats at its docked height may fill the work area's
    // height (the picker takes its column's extra height), its caption
    // then at the top, in the frame's docking band: made a third as tall
    // first, as its user would by its border, so that it has room to move
    // its caption into the middle. No border takes it below its floor,
    // which on a small screen is more than a third.
    const int third = std::max(area.height() / 3, floating->minimumHeight());
    if (floating->height() > third) {
        floating->resize(floating->width(), third);
        ASSERT_TRUE(QTest::qWaitFor([&] { return floating->height() == third; }, Kestrova::Test::windowManagerLimitMs));
    }
    const QRect before = floating->frameGeometry();
    const QPoint grip = picker()->mapToGlobal(QPoint(40, captionHeight(picker()) / 2));
    const QRect middle(main()->mapToGlobal(client.topLeft() + QPoint(client.width() / 4, client.height() / 4)),
                       client.size() / 2);
    const int towards = before.center().y() > area.center().y() ? -80 : 80;
    int down = 0;
    for (const int y : {towards, -towards, middle.center().y() - grip.y()})
        if (area.contains(before.translated(0, y)) && middle.contains(QPoint(middle.center().x(), grip.y() + y))) {
            down = y;
            break;
        }
    const QPoint by(before.center().x() > area.center().x() ? -120 : 120, down);
    drag(picker(), main()->mapFromGlobal(picker()->mapToGlobal(QPoint(40, captionHeight(picker()) / 2)) + by));
    ASSERT_TRUE(frame->GetColorPanel()->IsFloating());
    EXPECT_EQ(windowOf(picker())->frameGeometry().topLeft(), before.topLeft() + by);
    insideWorkArea(windowOf(picker()), "moved");

    // Dropped on the navigator, it docks beside it again.
    const QRect nav = navigator()->geometry();
    drag(picker(), QPoint(nav.center().x(), nav.top() + captionHeight(navigator()) + 20));
    ASSERT_FALSE(frame->GetColorPanel()->IsFloating());
    EXPECT_EQ(main()->dockWidgetArea(picker()), Qt::RightDockWidgetArea);
    EXPECT_LT(picker()->y(), navigator()->y()) << "above the navigator";
    grab(name("docked-again"));
    captionsAndPlaces("docked again");
}

// Aimed at before the press, a pane's caption is still there at the drop:
// the column the dragged pane stands in keeps its layout while it is
// dragged, and the pane lets go onto that caption as a tab.
TEST_P(PaneDocking, TheColumnKeepsItsLayoutUntilTheDrop)
{
    frame->OnCmdMsg(ID_VIEW_CHECKER_PANE, CN_COMMAND, nullptr, nullptr);
    frame->OnCmdMsg(ID_VIEW_PALETTE_PANE_5, CN_COMMAND, nullptr, nullptr);
    Kestrova::Test::settleEvents(50);
    const std::vector<QDockWidget*> right = columnOf(navigator());
    ASSERT_GE(right.size(), 3u);
    QDockWidget* dragged = right[0];
    QDockWidget* aimed = right[1];
    std::vector<std::pair<QDockWidget*, QRect>> before;
    for (QDockWidget* dock : shownDocks())
        if (dock != dragged)
            before.emplace_back(dock, dock->geometry());
    const QPoint onCaption(aimed->geometry().center().x(), aimed->y() + captionHeight(aimed) / 2);
    QRect shown;
    drag(dragged, onCaption, [&] {
        for (const auto& [dock, place] : before)
            EXPECT_EQ(dock->geometry(), place) << dock->windowTitle().toStdString() << " moved under the pointer";
        shown = dropPlace();
    });
    EXPECT_TRUE(main()->tabifiedDockWidgets(dragged).contains(aimed))
        << dragged->windowTitle().toStdString() << " is no tab of " << aimed->windowTitle().toStdString();
    // The place shown is the group's as the drop lays the column out: the
    // column without the dragged pane, the group in the aimed pane's slot.
    const QRect group =
        withStripOf(main()->rect().intersects(aimed->geometry()) ? aimed->geometry() : dragged->geometry(), aimed);
    const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main());
    const std::string what = "the group " + std::to_string(group.height()) + " px at " + std::to_string(group.y()) +
                             ", shown " + std::to_string(shown.height()) + " px at " + std::to_string(shown.y());
    EXPECT_NEAR(group.top(), shown.top(), separator) << what;
    EXPECT_NEAR(group.bottom(), shown.bottom(), separator) << what;
    EXPECT_NEAR(group.left(), shown.left(), separator) << what;
    EXPECT_NEAR(group.right(), shown.right(), separator) << what;
    captionsAndPlaces("tabbed on the caption aimed at");
}

// Let go in the band beside a column, the pane docks in a column of its
// own where the drop place showed it, at either side.
TEST_P(PaneDocking, TheBandBesideAColumnDocksWhereItsPlaceShows)
{
    const QRect client = main()->centralWidget()->geometry();
    struct Case {
        const char* what;
        QDockWidget* dragged;
        QPoint at;
    } cases[] = {
        {"right of the left column", navigator(), QPoint(client.left() + 6, client.center().y())},
        {"left of the right column", picker(), QPoint(client.right() - 6, client.center().y())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QRect shown;
        drag(c.dragged, c.at, [&] { shown = dropPlace(); });
        ASSERT_FALSE(shown.isEmpty());
        ASSERT_FALSE(c.dragged->isFloating());
        tookPlace(c.dragged, shown, c.what);
        EXPECT_EQ(columnOf(c.dragged).size(), 1u) << "a column of its own";
        captionsAndPlaces(c.what);
    }
}

// The only pane left at the left side dragged into the band beside its own
// column: its column goes with it, so the new line is shown, and docks,
// at the window's edge rather than at the client area's.
TEST_P(PaneDocking, TheLeftSidesOnlyPaneDraggedBesideItselfDocksWhereShown)
{
    const auto leftDocks = [&] {
        std::vector<QDockWidget*> left;
        for (QDockWidget* dock : shownDocks())
            if (main()->dockWidgetArea(dock) == Qt::LeftDockWidgetArea)
                left.push_back(dock);
        return left;
    };
    std::vector<QDockWidget*> left = leftDocks();
    ASSERT_FALSE(left.empty());
    for (std::size_t i = 1; i < left.size(); ++i) {
        auto* pane = DynamicDowncast<CDockablePane>(CWnd::FromWidget(left[i]));
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(pane->DockToWindow(frame->d().buildPanel.get(), CBRS_ALIGN_BOTTOM));
        Kestrova::Test::settleEvents(20);
    }
    left = leftDocks();
    ASSERT_EQ(left.size(), 1u);
    const QRect client = main()->centralWidget()->geometry();
    QRect shown;
    drag(left[0], QPoint(client.left() + 6, client.center().y()), [&] { shown = dropPlace(); });
    grab(name("left-alone-beside-itself"));
    ASSERT_FALSE(shown.isEmpty());
    ASSERT_FALSE(left[0]->isFloating());
    EXPECT_EQ(main()->dockWidgetArea(left[0]), Qt::LeftDockWidgetArea);
    tookPlace(left[0], shown, "the left side's only pane");
    captionsAndPlaces("the left side's only pane");
}

// The colour picker dropped on the lower half of the build pane, with the
// checker and the fifth palette shown below the navigator: the build pane
// has little to give above its rows, so the place shown is what the
// picker's rows need, taken from the others above their own, and the
// picker docks there; every pane of the column keeps its rows.
TEST_P(PaneDocking, APaneDroppedBesideAPaneWithLittleToGiveTakesItsRowsFromTheColumn)
{
    frame->OnCmdMsg(ID_VIEW_CHECKER_PANE, CN_COMMAND, nullptr, nullptr);
    frame->OnCmdMsg(ID_VIEW_PALETTE_PANE_5, CN_COMMAND, nullptr, nullptr);
    Kestrova::Test::settleEvents(50);
    const QRect aimed = build()->geometry();
    auto* dragged = DynamicDowncast<CDockablePane>(CWnd::FromWidget(picker()));
    ASSERT_NE(dragged, nullptr);
    QRect shown;
    drag(picker(), QPoint(aimed.center().x(), aimed.bottom() - aimed.height() / 4), [&] { shown = dropPlace(); });
    grab(name("picker-below-build"));
    ASSERT_FALSE(picker()->isFloating());
    EXPECT_EQ(picker()->x(), build()->x()) << "in the build pane's column";
    EXPECT_GT(picker()->y(), build()->y()) << "below it";
    tookPlace(picker(), shown, "the picker below the build pane");
    EXPECT_GE(picker()->widget()->height(), dragged->GetLeastHeight()) << "the picker shows the rows it needs";
    // Every pane keeps its floor; a pane below its need while another
    // shows more than its own has no more to want.
    bool belowNeed = false, overFull = false;
    for (QDockWidget* dock : columnOf(build())) {
        auto* pane = DynamicDowncast<CDockablePane>(CWnd::FromWidget(dock));
        ASSERT_NE(pane, nullptr);
        const int content = dock->widget()->height();
        EXPECT_GE(content, pane->GetLeastHeight()) << dock->windowTitle().toStdString();
        belowNeed = belowNeed || content < pane->GetNeededHeight() - 1;
        overFull = overFull || (!pane->TakesExtraHeight() && content > pane->GetNeededHeight() + 1);
    }
    EXPECT_FALSE(belowNeed && overFull) << "a pane lacks its rows beside one above its own";
    captionsAndPlaces("the picker below the build pane");
}

// The right column as a user leaves it: the grey colour picker dropped on
// the build pane's lower half with the checker and the fifth palette
// shown, the build pane dropped on the picker's caption (a tab of it) and
// its tab dragged to the top edge of the column, where it docks above the
// picker; at 960 x 600 the build pane, no cut open, is left a few pixels
// under its caption. A restart at the same size, whose window reaches its
// size late (shown smaller first, as a window manager maximises it), gives
// every pane of the column the height it was left at, and before and after
// it each pane lays its blocks out whole inside it or hides them (no strip
// of the build pane's toolbar under its caption).
TEST_P(PaneDocking, TheColumnComesBackAtItsHeightsAfterARestart)
{
    // The frame maximised on a screen of the test's size, under a window
    // manager's title bar of 21 px (openbox's).
    const QSize size = GetParam() - QSize(0, 21);
    const auto reach = [&] {
        frame->widget()->resize(size);
        for (int round = 0; round < 100 && frame->widget()->size() != size; ++round)
            Kestrova::Test::settleEvents(10);
        Kestrova::Test::settleEvents(20);
    };
    reach();
    // The picker's grey mode is a setting later tests' frames would read.
    const auto colour = qScopeGuard([] { Property::colorPanelSection().grayscaleMode.set(false); });
    if (!Property::colorPanelSection().grayscaleMode.get())
        frame->GetColorPanel()->OnCmdMsg(ID_COLOR_PICKER_GRAYSCALE, CN_COMMAND, nullptr, nullptr);
    frame->OnCmdMsg(ID_VIEW_CHECKER_PANE, CN_COMMAND, nullptr, nullptr);
    frame->OnCmdMsg(ID_VIEW_PALETTE_PANE_5, CN_COMMAND, nullptr, nullptr);
    Kestrova::Test::settleEvents(50);
    const QRect aimed = build()->geometry();
    drag(picker(), QPoint(aimed.center().x(), aimed.bottom() - aimed.height() / 4));
    ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::RightDockWidgetArea);
    const QRect caption = picker()->geometry();
    drag(build(), QPoint(caption.center().x(), caption.top() + captionHeight(picker()) / 2));
    ASSERT_TRUE(main()->tabifiedDockWidgets(build()).contains(picker())) << "a tab of the picker";
    const auto [strip, index] = tabOf(build());
    ASSERT_NE(strip, nullptr);
    const QPoint edge(build()->x() + build()->width() / 2, build()->y() + 4);
    {
        QWindow* window = strip->window()->windowHandle();
        ASSERT_NE(window, nullptr);
        Kestrova::Test::dragOnScreen(window, strip->mapToGlobal(strip->tabRect(index).center()),
                                     main()->mapToGlobal(edge));
    }
    ASSERT_TRUE(main()->tabifiedDockWidgets(build()).isEmpty()) << "the build pane left the group";
    ASSERT_EQ(columnOf(picker()).front(), build()) << "docked above the picker";
    const auto heights = [&] {
        std::vector<std::pair<std::string, int>> out;
        for (QDockWidget* dock : columnOf(build()))
            out.emplace_back(dock->windowTitle().toStdString(), dock->height());
        return out;
    };
    // Each pane of the column lays its blocks out whole inside it or hides
    // them (a block inside a scroll area, or placed empty, counts hidden).
    const auto blocksWhole = [&](const char* when) {
        for (QDockWidget* dock : columnOf(build())) {
            QWidget* content = dock->widget();
            if (!content || !content->isVisible())
                continue;
            for (QWidget* child : content->findChildren<QWidget*>()) {
                if (!child->isVisibleTo(content) || child->isWindow() || child->size().isEmpty())
                    continue;
                // Hidden inside a scroll area or a block placed empty; told
                // once, for the outermost block cut.
                bool hidden = false;
                for (QWidget* up = child->parentWidget(); up && up != content && !hidden; up = up->parentWidget())
                    hidden = qobject_cast<QAbstractScrollArea*>(up) != nullptr || up->size().isEmpty() ||
                             !content->rect().contains(QRect(up->mapTo(content, QPoint(0, 0)), up->size()));
                const QRect place(child->mapTo(content, QPoint(0, 0)), child->size());
                EXPECT_TRUE(hidden || content->rect().contains(place))
                    << when << ": " << dock->windowTitle().toStdString() << "'s " << child->metaObject()->className()
                    << " at " << place.y() << ", " << place.height() << " px high, in its content of "
                    << content->height() << " px";
            }
        }
    };
    const auto left = heights();
    grab(name("column-left"));
    blocksWhole("as left");

    frame->OnClose();
    frame = new MainFrame;
    theApp.m_pMainWnd = frame;
    ASSERT_TRUE(start());
    frame->widget()->resize(size * 2 / 3);
    Kestrova::Test::settleEvents(20);
    reach();
    Kestrova::Test::settleEvents(50);
    grab(name("column-restarted"));
    const auto back = heights();
    ASSERT_EQ(back.size(), left.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(back[i].first, left[i].first);
        EXPECT_NEAR(back[i].second, left[i].second, 4) << left[i].first;
    }
    blocksWhole("after a restart");
}

// The frame as the user has it: a cut of three drawings open, the checker
// and the fifth palette shown from the view menu.
class DockedSizes : public PaneDocking {
protected:
    // The table of drops whose place the other columns decide, in slices
    // of one test each (beside the table).
    static constexpr std::size_t dropSlices = 8;
    void dropsWhereOtherColumnsDecide(std::size_t slice);
    // The build pane dropped as a new top line below a line of no chosen
    // height, with the cut pane in a bottom line or none (beside the tests).
    void newTopLineBelowALineOfNoChosenHeight(bool cutLineBelow);
    // The colour picker's caption dropped on the build pane's lower half,
    // the window grabbed once it has settled where grabbed names it.
    void dropThePickerOnTheBuildPane(const char* grabbed = nullptr)
    {
        const QRect aimed = build()->geometry();
        drag(picker(), QPoint(aimed.center().x(), aimed.bottom() - aimed.height() / 4));
        ASSERT_FALSE(picker()->isFloating());
        if (grabbed) {
            Kestrova::Test::settleEvents(50);
            grab(name(grabbed));
        }
    }
    // A separator pulled from one point to another, then the window made
    // lower (fifths of its height): the heights the docks had once the
    // separator was let go, for checking that the lower window holds them
    // below; beforeLowering runs between the two.
    std::vector<int> pullThenLower(QPoint from, QPoint to, int fifths, std::initializer_list<QDockWidget*> docks,
                                   const std::function<void()>& beforeLowering = {})
    {
        pull(from, to);
        Kestrova::Test::settleEvents(20);
        std::vector<int> chosen;
        for (QDockWidget* dock : docks)
            chosen.push_back(dock->height());
        if (beforeLowering)
            beforeLowering();
        frame->widget()->resize(GetParam().width(), GetParam().height() * fifths / 5);
        Kestrova::Test::settleEvents(50);
        return chosen;
    }
    // The build pane and the palette beside it in a line at the bottom, the
    // cut pane in one at the top pulled high, then the window made lower:
    // the top line's height as it stands, which the lower window holds below
    // the one chosen for it (held); beforeLowering runs once the lines stand.
    void buildLineBelowAHeldCutLine(int& held, const std::function<void()>& beforeLowering = {})
    {
        const auto client = [&] { return main()->centralWidget()->geometry(); };
        drag(build(), QPoint(client().center().x(), client().bottom() - 4));
        const QRect whole = build()->geometry();
        drag(palette(), QPoint(whole.right() - whole.width() / 4, whole.top() + captionHeight(build()) + 8));
        drag(cutDock(), QPoint(client().center().x(), client().top() + 4));
        ASSERT_EQ(main()->dockWidgetArea(build()), Qt::BottomDockWidgetArea);
        ASSERT_EQ(palette()->y(), build()->y());
        ASSERT_EQ(main()->dockWidgetArea(cutDock()), Qt::TopDockWidgetArea);
        if (beforeLowering)
            beforeLowering();
        const QPoint under(client().center().x(), client().top() - 3);
        const int chosen = pullThenLower(under, QPoint(under.x(), client().bottom()), 4, {cutDock()})[0];
        ASSERT_LT(cutDock()->height(), chosen) << "the lower window holds the top line below its height";
        held = cutDock()->height();
    }
    // The palette in a line at the top, the build pane in one at the bottom
    // and the cut pane with the checker beside it in a line below that, at
    // the window's edge.
    void dockPaletteOverBuildAndCutLines()
    {
        const auto client = [&] { return main()->centralWidget()->geometry(); };
        QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
        drag(palette(), QPoint(client().center().x(), client().top() + 4));
        drag(build(), QPoint(client().center().x(), client().bottom() - 4));
        drag(cutDock(), QPoint(client().center().x(), client().bottom() - 4));
        drag(checker, rightHalf(cutDock()));
        ASSERT_EQ(main()->dockWidgetArea(palette()), Qt::TopDockWidgetArea);
        ASSERT_EQ(main()->dockWidgetArea(build()), Qt::BottomDockWidgetArea);
        ASSERT_EQ(main()->dockWidgetArea(cutDock()), Qt::BottomDockWidgetArea);
        ASSERT_EQ(checker->y(), cutDock()->y());
        ASSERT_GT(cutDock()->y(), build()->geometry().bottom()) << "the cut pane's line at the window's edge";
    }
    // The separator between the cut pane and the checker beside it pulled
    // as far left as the cut pane's least width lets it: its bars and tiles
    // wrap into more rows.
    void narrowCutPaneBesideChecker()
    {
        QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
        const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main());
        const int y = checker->y() + checker->height() / 2;
        pull(QPoint(checker->x() - separator / 2, y),
             QPoint(cutDock()->x() + int(DockPrivate::paneOf(cutDock())->GetMinSize().cx) + separator / 2, y));
        Kestrova::Test::settleEvents(20);
    }
    // The colour-replace pane shown, in the right column (dropped on the
    // build pane's lower part where it stands elsewhere); null without one.
    QDockWidget* replaceInTheRightColumn()
    {
        ConvertPanel* replace = frame->GetConvertPanel1();
        if (!replace)
            return nullptr;
        if (!replace->IsVisible()) {
            frame->OnCmdMsg(UINT(replace->GetDlgCtrlID()), CN_COMMAND, nullptr, nullptr);
            Kestrova::Test::settleEvents(30);
        }
        QDockWidget* table = replace->dockWidget();
        if (main()->dockWidgetArea(table) != Qt::RightDockWidgetArea || table->isFloating()) {
            const QRect below = build()->geometry();
            drag(table, QPoint(below.center().x(), below.bottom() - below.height() / 5));
        }
        return table;
    }
    // The cut pane, the checker and the palette, each dropped at the client
    // area's bottom edge: three lines at the bottom.
    void threeBottomLines()
    {
        for (QDockWidget* dock : {cutDock(), frame->GetCheckerPanel()->dockWidget(), palette()}) {
            const QRect client = main()->centralWidget()->geometry();
            drag(dock, QPoint(client.center().x(), client.bottom() - 6));
        }
    }
    // The window made lower by steps of 40 px down to its own least height,
    // each step checked by atEach.
    void lowerToItsLeast(const std::function<void()>& atEach = {})
    {
        for (int height = frame->widget()->height(); height >= frame->widget()->minimumHeight(); height -= 40) {
            frame->widget()->resize(frame->widget()->width(), height);
            Kestrova::Test::settleEvents(30);
            if (atEach)
                atEach();
        }
    }
    // Where the blocks of a pane's client end: the bottom of its lowest
    // shown block.
    static int blocksBottom(QWidget* client)
    {
        int bottom = 0;
        for (QWidget* child : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisibleTo(client) && !child->geometry().isEmpty())
                bottom = std::max(bottom, child->geometry().bottom() + 1);
        return bottom;
    }
    void SetUp() override
    {
        PaneDocking::SetUp();
        if (HasFatalFailure())
            return;
        theApp.AddImageTemplates();
        // Each drawing in every tree, so that the list shows three rows
        // whichever image kind an earlier test of this program left the
        // cut pane's settings at (opening a cel image shows the cels).
        for (const char* name : {"a0001", "a0002", "a0003"}) {
            const QString stem = QString::fromLatin1(name);
            Kestrova::Test::writeImage(cut.line(stem + QStringLiteral(".png")), 0, 640, 480, 0u);
            Kestrova::Test::writeImage(cut.paint(stem + QStringLiteral(".png")), 1, 640, 480, 0xFFFFFFFFu);
            Kestrova::Test::writeImage(cut.cel(stem + QStringLiteral(".tif")), 2, 640, 480, 0xFF3080C0u);
        }
        showTheUsersPanes();
    }
    // The cut open (unless withoutCut), the checker and the fifth palette
    // shown.
    void showTheUsersPanes(bool withoutCut = false)
    {
        if (!withoutCut)
            frame->GetCutPanel()->OpenCut(fos::wpath_class(cut.dir().filePath(QStringLiteral("cut"))));
        Kestrova::Test::settleEvents(50);
        // The view menu's commands switch them: a start may show them.
        if (!frame->GetCheckerPanel()->IsVisible())
            frame->OnCmdMsg(ID_VIEW_CHECKER_PANE, CN_COMMAND, nullptr, nullptr);
        if (!frame->d().palettePanels.back()->IsVisible())
            frame->OnCmdMsg(ID_VIEW_PALETTE_PANE_5, CN_COMMAND, nullptr, nullptr);
        Kestrova::Test::settleEvents(50);
    }
    // The program closed and started again as at its first start (no
    // stored layout), with the user's panes shown (and no cut open, as a
    // new user's first start has none, with withoutCut).
    void firstStart(bool withoutCut = false)
    {
        if (withoutCut)
            frame->GetCutPanel()->CloseCut();
        startAfresh();
        if (HasFatalFailure())
            return;
        resizeFrame();
        showTheUsersPanes(withoutCut);
    }
    // A first start with the colour picker dropped on the navigator's
    // lower half: five panes in the right column.
    void startWithFivePanesAtTheRight()
    {
        firstStart();
        if (HasFatalFailure())
            return;
        const QRect aimed = navigator()->geometry();
        drag(picker(), QPoint(aimed.center().x(), aimed.bottom() - aimed.height() / 4));
        ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::RightDockWidgetArea);
        ASSERT_EQ(columnOf(build()).size(), 5u) << "five panes at the right";
    }
    // A first start, then a case's steps; false where either failed.
    bool startedThen(const std::function<void()>& steps)
    {
        firstStart();
        if (HasFatalFailure())
            return false;
        steps();
        return !HasFatalFailure();
    }
    // The program closed and started again with no stored layout.
    void startAfresh()
    {
        frame->OnClose();
        Property::frameSettings().reset();
        Property::SettingsStoreUI::Release();
        CSettingsStore::resetMemoryStore();
        frame = new MainFrame;
        theApp.m_pMainWnd = frame;
        ASSERT_TRUE(start());
    }
    void TearDown() override
    {
        if (CutPanel* pane = frame ? frame->GetCutPanel() : nullptr; pane && pane->GetSafeHwnd() != nullHwnd)
            pane->CloseCut();
        theApp.CloseAllDocuments(false);
        delete theApp.m_pDocManager;
        theApp.m_pDocManager = nullptr;
        PaneDocking::TearDown();
    }
    QDockWidget* cutDock() const { return frame->GetCutPanel()->dockWidget(); }
    QDockWidget* palette() const { return frame->d().palettePanels.back()->dockWidget(); }
    ListCtrl& cutList() const { return frame->GetCutPanel()->tabWnd().d().view.listWindow().list(); }
    // The whole rows of tiles the cut list shows.
    int cutRows() const
    {
        const QAbstractItemView* view = cutList().view();
        const int tile = cutList().GetTileSize().height();
        return view && view->isVisible() && tile > 0 ? view->viewport()->height() / tile : 0;
    }
    // The cut pane keeps its list's bars and at least one whole row where
    // the column holds every pane's rows (or where the pane states them as
    // its floor), and every pane of its column what its rows need, but for
    // the one dropped, which takes the place its drop showed; where the
    // column cannot hold every pane's rows, no pane is below its floor
    // while another holds more than its rows.
    void cutPaneKeepsItsRows(const char* when, QDockWidget* dropped = nullptr)
    {
        ASSERT_GT(cutList().GetItemCount(), 0) << when;
        const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main());
        const std::vector<QDockWidget*> column = columnOf(cutDock());
        int full = separator * int(column.size() - 1), floors = full;
        for (QDockWidget* dock : column) {
            auto* pane = DynamicDowncast<CDockablePane>(CWnd::FromWidget(dock));
            ASSERT_NE(pane, nullptr);
            full += captionHeight(dock) + std::max(pane->GetLeastHeight(), pane->GetNeededHeight());
            floors += captionHeight(dock) + std::max(0, pane->GetLeastHeight());
        }
        const bool holdsAll = full <= main()->centralWidget()->height();
        // A column that cannot hold every floor lets them all give way.
        const bool holdsFloors = floors <= main()->centralWidget()->height();
        if (holdsAll || (holdsFloors && frame->GetCutPanel()->GetLeastHeight() > 0)) {
            EXPECT_GE(cutRows(), 1) << when << ": the cut pane is " << cutDock()->height() << " px high";
        }
        bool belowFloor = false, overFull = false;
        for (QDockWidget* dock : column) {
            auto* pane = DynamicDowncast<CDockablePane>(CWnd::FromWidget(dock));
            const int content = dock->widget()->height();
            belowFloor = belowFloor || content < pane->GetLeastHeight() - 1;
            if (holdsFloors) {
                EXPECT_GE(content, pane->GetLeastHeight() - 1)
                    << when << ": " << dock->windowTitle().toStdString() << " below its floor";
            }
            overFull = overFull || (!pane->TakesExtraHeight() && content > pane->GetNeededHeight() + 1);
            if (holdsAll && dock != dropped) {
                EXPECT_GE(content, pane->GetNeededHeight())
                    << when << ": " << dock->windowTitle().toStdString() << " lacks its rows";
            }
        }
        EXPECT_FALSE(belowFloor && overFull) << when << ": a pane below its floor beside one above its rows";
    }
    // Drops dragged on the cut pane's lower half (in steps moves); the pane
    // takes the place shown, the cut pane keeps a row.
    void dropBelowTheCutPane(QDockWidget* dragged, int steps, const char* when)
    {
        const QRect cutPlace = cutDock()->geometry();
        QRect shown;
        drag(
            dragged, QPoint(cutPlace.center().x(), cutPlace.bottom() - cutPlace.height() / 4),
            [&] { shown = dropPlace(); }, steps);
        grab(name(when));
        ASSERT_FALSE(dragged->isFloating()) << when;
        EXPECT_EQ(dragged->x(), cutDock()->x()) << when << ": in the cut pane's column";
        EXPECT_GT(dragged->y(), cutDock()->y()) << when << ": below it";
        tookPlace(dragged, shown, when);
        cutPaneKeepsItsRows(when, dragged);
    }
    // The program closed and started again from the layout it saved; the
    // window shows smaller first and reaches its size later, as a window
    // manager maximises it. beforeShown is called once the bars are
    // restored (the last cut reopened), before the frame shows.
    void restart(const std::function<void()>& beforeShown = {})
    {
        frame->OnClose();
        frame = new MainFrame;
        theApp.m_pMainWnd = frame;
        ASSERT_TRUE(create());
        frame->RestoreBars();
        if (beforeShown)
            beforeShown();
        frame->ShowMainWindow();
        ASSERT_TRUE(Kestrova::Test::waitUntilFramed(frame->widget()));
        frame->widget()->resize(GetParam() * 2 / 3);
        Kestrova::Test::settleEvents(20);
        resizeFrame();
        if (theApp.GetCurrentCutDir().empty())
            frame->GetCutPanel()->OpenCut(fos::wpath_class(cut.dir().filePath(QStringLiteral("cut"))));
        Kestrova::Test::settleEvents(50);
    }
    using Heights = std::vector<std::pair<QString, int>>;
    // Every docked pane that shows, by name, with its height.
    Heights shownHeights() const
    {
        Heights heights;
        for (QDockWidget* dock : shownDocks())
            if (!dock->visibleRegion().isEmpty())
                heights.emplace_back(dock->objectName(), dock->height());
        std::sort(heights.begin(), heights.end());
        return heights;
    }
    // The docks of dock's column by name, top to bottom, with their heights.
    Heights heightsOf(QDockWidget* dock) const
    {
        Heights heights;
        for (QDockWidget* other : columnOf(dock))
            heights.emplace_back(other->objectName(), other->height());
        return heights;
    }
    // A column settled from the heights a separator was let go at: each
    // pane where it was let go, or, where it stood between two of the
    // heights it states, at the lower one, its band given to a pane that
    // then stands higher; the column's height the same.
    void settledFrom(const Heights& settled, const Heights& during, const std::string& when) const
    {
        ASSERT_EQ(settled.size(), during.size()) << when;
        long long before = 0, after = 0;
        for (std::size_t i = 0; i < during.size(); ++i) {
            EXPECT_EQ(settled[i].first, during[i].first) << when;
            before += during[i].second;
            after += settled[i].second;
            const int now = settled[i].second, then = during[i].second;
            if (std::abs(now - then) <= 1 || now > then)
                continue;
            QDockWidget* dock = nullptr;
            for (QDockWidget* each : shownDocks())
                if (each->objectName() == during[i].first)
                    dock = each;
            ASSERT_NE(dock, nullptr) << when << ": " << during[i].first.toStdString();
            const std::vector<int> stated = statedHeightsOf(dock);
            EXPECT_TRUE(std::any_of(stated.begin(), stated.end(), [&](int h) { return std::abs(h - now) <= 1; }))
                << when << ": " << during[i].first.toStdString() << " let go at " << then << " px came down to " << now
                << ", no height it states";
        }
        EXPECT_NEAR(after, before, 2) << when << ": the column's height";
    }
    // The column came back as it was left, each pane within tolerance.
    static void sameHeights(const Heights& restored, const Heights& left, int tolerance, const std::string& when)
    {
        ASSERT_EQ(restored.size(), left.size()) << when;
        for (std::size_t i = 0; i < left.size(); ++i) {
            EXPECT_EQ(restored[i].first, left[i].first) << when;
            EXPECT_NEAR(restored[i].second, left[i].second, tolerance) << when << ": " << left[i].first.toStdString();
        }
    }
    // A double click on the cut list's first row, which opens its drawing.
    void openFirstRow() { openRow(0); }
    // The cut list shows row whole, so that a double click can reach it.
    bool rowShown(int row) const
    {
        const QAbstractItemView* view = cutList().view();
        return view && view->isVisible() && row < view->model()->rowCount() &&
               view->viewport()->rect().contains(view->visualRect(view->model()->index(row, 0)));
    }
    // A double click on a row of the cut list, which opens its drawing (or
    // brings the drawing's tab to the front where it is open). The list is
    // scrolled to the row first, as the user would: a row scrolled out of
    // the list lies under the pane's other controls.
    void openRow(int index)
    {
        QAbstractItemView* view = cutList().view();
        ASSERT_TRUE(view && view->model()->rowCount() > index);
        view->scrollTo(view->model()->index(index, 0));
        Kestrova::Test::settleEvents(5);
        const QRect row = view->visualRect(view->model()->index(index, 0));
        // A list collapsed to nothing shows no row to click.
        if (!view->viewport()->rect().contains(row.center()))
            return;
        Kestrova::Test::doubleClickOnScreen(view->window()->windowHandle(),
                                            view->viewport()->mapToGlobal(row.center()));
        Kestrova::Test::settleEvents(50);
    }
    // The tab strip of the client area's documents, where it shows.
    QTabBar* clientTabs() const
    {
        for (QTabBar* bar : main()->centralWidget()->findChildren<QTabBar*>())
            if (bar->isVisible())
                return bar;
        return nullptr;
    }
    // The client area's tab at index where the user can click it: shown,
    // and not under a pane that slid over the client area (a click there
    // would press that pane's buttons).
    bool clientTabReachable(int index) const
    {
        const QTabBar* bar = clientTabs();
        if (!bar || index >= bar->count())
            return false;
        const QPoint centre = bar->tabRect(index).center();
        const QWidget* top = bar->window();
        return bar->rect().contains(centre) && top->childAt(bar->mapTo(top, centre)) == bar;
    }
    // A click on the client area's tab at index, which brings its document
    // to the front.
    void clickClientTab(int index)
    {
        ASSERT_TRUE(clientTabReachable(index)) << "the client area's tab " << index << " shows";
        clickTabAt(clientTabs(), index);
        Kestrova::Test::settleEvents(30);
    }

    Kestrova::Test::CutFixture cut;
};

// The first layout with a cut of three drawings, the checker and a palette
// shown: the cut list shows a whole row.
TEST_P(DockedSizes, TheFirstLayoutGivesTheCutListARow)
{
    grab(name("sizes-first"));
    cutPaneKeepsItsRows("the first layout");
}

// The cut list's window given the height of its bars and a part of its
// first row, as a column that cannot hold every pane's floor may leave a
// pane it could not open: the list shows whole rows or none, never a strip
// of a row.
TEST_P(DockedSizes, TheCutListShowsWholeRowsOrNone)
{
    CutDataWnd& wnd = frame->GetCutPanel()->tabWnd().d().view.listWindow();
    QWidget* window = wnd.widget();
    ASSERT_NE(window, nullptr);
    const int tile = cutList().GetTileSize().height();
    ASSERT_GT(tile, 4);
    const int oneRow = wnd.NeededHeight();
    ASSERT_GT(oneRow, tile);
    for (const int height : {oneRow - tile + 3, oneRow - tile / 2, oneRow - 1, oneRow, oneRow + tile / 2}) {
        window->resize(window->width(), height);
        Kestrova::Test::settleEvents(5);
        const QAbstractItemView* view = cutList().view();
        ASSERT_NE(view, nullptr);
        const int shown = cutList().widget()->isVisibleTo(window) ? cutList().widget()->height() : 0;
        const std::string what = "the list window " + std::to_string(height) + " px high, one row at " +
                                 std::to_string(oneRow) + ": its list " + std::to_string(shown) + " px";
        if (height < oneRow) {
            EXPECT_EQ(shown, 0) << what;
        } else {
            EXPECT_GE(cutRows(), 1) << what;
        }
    }
}

// The cut list's window narrower than its tiles, where its list scrolls
// sideways, and wide enough for them, first too low for a row (its list
// hidden, as a drop place measures a pane at another width), then at the
// height it needs for a row: that height is the same read at once, while
// the list is hidden and once the list has laid its tiles out there, and
// holds the row whole beside the scroll bar.
TEST_P(DockedSizes, TheCutListsNeedHoldsItsSidewaysScrollBarAtEveryWidth)
{
    CutDataWnd& wnd = frame->GetCutPanel()->tabWnd().d().view.listWindow();
    QWidget* window = wnd.widget();
    ASSERT_NE(window, nullptr);
    const QSize was = window->size();
    const int tile = cutList().GetTileSize().width();
    ASSERT_GT(tile, 40);
    const struct {
        int width;
        bool sideways;
    } cases[] = {{tile - 10, true}, {tile + 60, false}, {tile - 10, true}};
    for (const auto& c : cases) {
        const std::string what =
            "the list window " + std::to_string(c.width) + " px wide, its tiles " + std::to_string(tile) + ": ";
        window->resize(c.width, 10);
        const int hidden = wnd.NeededHeight();
        window->resize(c.width, hidden);
        const int atOnce = wnd.NeededHeight();
        QAbstractItemView* view = cutList().view();
        ASSERT_NE(view, nullptr);
        view->doItemsLayout();
        Kestrova::Test::settleEvents(5);
        EXPECT_EQ(view->horizontalScrollBar()->isVisibleTo(view), c.sideways) << what << "the scroll bar";
        EXPECT_EQ(hidden, wnd.NeededHeight()) << what << "the need read with the list hidden";
        EXPECT_EQ(atOnce, wnd.NeededHeight()) << what << "the need read at once";
        EXPECT_GE(cutRows(), 1) << what << "at " << window->height() << " px";
    }
    window->resize(was);
    Kestrova::Test::settleEvents(5);
}

// The build pane dropped on the cut pane's lower half takes the half
// shown, the cut pane keeps a row, and a restart from the saved layout
// keeps the sizes left.
TEST_P(DockedSizes, APaneDroppedOnTheCutPaneTakesThePlaceShownAndARestartKeepsIt)
{
    dropBelowTheCutPane(build(), 8, "sizes-build-dropped");
    const Heights left = heightsOf(cutDock());
    restart();
    grab(name("sizes-restarted"));
    cutPaneKeepsItsRows("after a restart", build());
    sameHeights(heightsOf(cutDock()), left, 2, "after a restart");
}

// The separator between the build pane and the navigator, alone in their
// column, dragged by the mouse to where the build pane ends at a share of
// the column; the heights left come back after a restart whose window
// reaches its size late, and the column is filled to its bottom.
TEST_P(DockedSizes, HeightsLeftAtTheSeparatorComeBackAfterARestart)
{
    frame->OnCmdMsg(ID_VIEW_CHECKER_PANE, CN_COMMAND, nullptr, nullptr);
    frame->OnCmdMsg(ID_VIEW_PALETTE_PANE_5, CN_COMMAND, nullptr, nullptr);
    Kestrova::Test::settleEvents(50);
    ASSERT_EQ(columnOf(build()), (std::vector<QDockWidget*>{build(), navigator()}));
    // Low in the column, near the navigator's least, then back up halfway
    // to the build pane's least.
    for (const int pass : {0, 1}) {
        const std::string when = pass == 0 ? "the build pane made tall" : "the build pane made shorter";
        const std::vector<QDockWidget*> column = columnOf(build());
        ASSERT_EQ(column.size(), 2u) << when;
        const QRect upper = build()->geometry(), lower = navigator()->geometry();
        const QRect room = main()->centralWidget()->geometry();
        const QPoint from((upper.left() + upper.right()) / 2, (upper.bottom() + lower.top() + 1) / 2);
        const int least = build()->minimumSizeHint().height();
        const QPoint to(from.x(), pass == 0 ? room.bottom() - navigator()->minimumSizeHint().height() - 20
                                            : upper.top() + (least + upper.height()) / 2);
        pull(from, to);
        // Within the panes' least heights (at 960 x 600 the cut's build
        // rows and the navigator's bars fill the column).
        EXPECT_LE(std::abs(build()->geometry().bottom() - to.y()), std::abs(to.y() - from.y()) + 2) << when;
        const Heights left = heightsOf(build());
        restart();
        grab(name(pass == 0 ? "sizes-separator-low" : "sizes-separator-high"));
        const Heights restored = heightsOf(build());
        sameHeights(restored, left, 2, when);
        const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main());
        int filled = separator * int(restored.size() - 1);
        for (const auto& [dock, height] : restored)
            filled += height;
        EXPECT_EQ(filled, main()->centralWidget()->height()) << when << ": the column ends at its bottom";
    }
}

// A paint image opened and closed, then a restart at the same size: the
// status bar fills its panes (the memory readout, the message) as the
// image opens, and the room it leaves the docks stays as at a start, so
// the client area and every side pane come back to the pixel (a column
// whose floors just fit would collapse a pane for one pixel less).
TEST_P(DockedSizes, APaintImageOpenedAndClosedLeavesTheDocksTheRoomARestartGives)
{
    const auto status = [&] { return main()->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly); };
    ASSERT_NE(status(), nullptr);
    const int started = status()->height();
    openFirstRow();
    ASSERT_FALSE(frame->GetNavigatorPanel()->IsPictureEmpty()) << "the double click opened the drawing";
    Kestrova::Test::settleEvents(50);
    EXPECT_EQ(status()->height(), started) << "the status bar with a paint image open";
    theApp.CloseAllDocuments(false);
    Kestrova::Test::settleEvents(30);
    const QRect client = main()->centralWidget()->geometry();
    const Heights left = shownHeights();
    restart();
    grab(name("sizes-image-closed-restarted"));
    EXPECT_EQ(status()->height(), started) << "the status bar after a restart";
    EXPECT_EQ(main()->centralWidget()->geometry(), client) << "the client area after a restart";
    sameHeights(shownHeights(), left, 0, "after a restart");
}

// The colour picker dropped below the build pane in a full column, where
// it gets less than its rows need, and a restart: every pane of the
// column comes back at the height it was left at. With a drawing open
// before the drop and opened again after the restart, the build pane
// shows its cel's rows, which at 960 x 600 leave it its caption alone:
// the restart opens the same panes, the picker first as the pane placed
// last, and the column comes back to the pixel.
TEST_P(DockedSizes, APictureDroppedBelowItsRowsComesBackAtItsHeight)
{
    for (const bool drawing : {false, true}) {
        const std::string when = drawing ? "a drawing open" : "no drawing open";
        SCOPED_TRACE(when);
        if (drawing) {
            firstStart();
            if (HasFatalFailure())
                return;
            openFirstRow();
            ASSERT_NE(frame->MDIGetActive(), nullptr) << "the drawing opened";
        }
        const QRect aimed = build()->geometry();
        drag(picker(), QPoint(aimed.center().x(), aimed.bottom() - aimed.height() / 4));
        ASSERT_FALSE(picker()->isFloating());
        ASSERT_EQ(picker()->x(), build()->x()) << "in the build pane's column";
        const Heights left = heightsOf(build());
        grab(name(drawing ? "sizes-picker-dropped-drawing" : "sizes-picker-dropped"));
        // The program's close closes the drawing with its frame.
        if (drawing) {
            theApp.CloseAllDocuments(false);
            Kestrova::Test::settleEvents(30);
        }
        restart();
        if (drawing) {
            openFirstRow();
            ASSERT_NE(frame->MDIGetActive(), nullptr) << "the drawing opened again";
        }
        grab(name(drawing ? "sizes-picker-restarted-drawing" : "sizes-picker-restarted"));
        // At 960 x 600 the column cannot hold every pane's rows: its squeeze
        // may hand a few pixels from one pane to another.
        sameHeights(heightsOf(build()), left, drawing ? 1 : 4, "after a restart, " + when);
    }
}

// The palette dropped at the client area's bottom edge, a line of its own
// as high as its place showed, and a restart whose window reaches its size
// late: the line and every side column come back at their heights (the
// window first shown smaller had squeezed the line to its least, and the
// room it gave up went to the side columns).
TEST_P(DockedSizes, ALineDroppedAtTheBottomKeepsItsHeightOverARestart)
{
    const QRect central = main()->centralWidget()->geometry();
    QRect shown;
    drag(palette(), QPoint(central.center().x(), central.bottom() - 4), [&] { shown = dropPlace(); });
    ASSERT_EQ(main()->dockWidgetArea(palette()), Qt::BottomDockWidgetArea);
    grab(name("sizes-bottom-line"));
    const Heights left = shownHeights();
    restart();
    grab(name("sizes-bottom-line-restarted"));
    sameHeights(shownHeights(), left, 4, "after a restart");
}

// The navigator dropped at the client area's bottom edge, a line of its
// own pulled down to the navigator's floor, then a paint image opened,
// which raises the line to the navigator's floor with a picture, and
// closed again: the line goes back to the height chosen for it, and the
// side columns to theirs, as a restart gives them (the line kept the
// picture's height until the restart).
TEST_P(DockedSizes, ALineRaisedForAPictureGoesBackToItsHeightOnceTheImageCloses)
{
    const QRect central = main()->centralWidget()->geometry();
    drag(navigator(), QPoint(central.center().x(), central.bottom() - 4));
    ASSERT_EQ(main()->dockWidgetArea(navigator()), Qt::BottomDockWidgetArea);
    // The separator above the line pulled down as far as it goes: the line
    // at the navigator's floor without a picture.
    const QPoint from(navigator()->geometry().center().x(), navigator()->y() - 2);
    pull(from, QPoint(from.x(), main()->height() - 2));
    Kestrova::Test::settleEvents(20);
    const int chosen = navigator()->height();
    const Heights left = shownHeights();
    openFirstRow();
    ASSERT_FALSE(frame->GetNavigatorPanel()->IsPictureEmpty()) << "the double click opened the drawing";
    Kestrova::Test::settleEvents(50);
    ASSERT_GT(navigator()->height(), chosen) << "the line raised to the navigator's floor with a picture";
    theApp.CloseAllDocuments(false);
    Kestrova::Test::settleEvents(30);
    grab(name("sizes-bottom-navigator-image-closed"));
    sameHeights(shownHeights(), left, 0, "the image closed");
    restart();
    sameHeights(shownHeights(), left, 4, "after a restart");
}

// A line at the bottom whose height the user chose at its separator, then
// a start at a window of another size, which gives the line another height
// (a short window squeezes it, a narrow one may raise it to its panes'
// floors at their narrower widths), and a start at the first size again:
// the line and every side column come back as the user left them, since
// the saved layout keeps the height chosen, not the one the other window
// gave it.
TEST_P(DockedSizes, ALineKeepsItsChosenHeightOverAStartAtAnotherSize)
{
    const QRect central = main()->centralWidget()->geometry();
    drag(palette(), QPoint(central.center().x(), central.bottom() - 4));
    ASSERT_EQ(main()->dockWidgetArea(palette()), Qt::BottomDockWidgetArea);
    // The separator above the line pulled up to a third of the window.
    const QPoint from(palette()->geometry().center().x(), palette()->y() - 2);
    pull(from, QPoint(from.x(), main()->height() * 2 / 3));
    Kestrova::Test::settleEvents(20);
    ASSERT_GT(palette()->height(), main()->height() / 4) << "the line pulled up";
    grab(name("sizes-line-chosen"));
    const Heights left = shownHeights();
    struct Case {
        const char* what;
        QSize other;
    } cases[] = {
        {"a short window", QSize(GetParam().width(), 420)},
        {"a narrow window", QSize(760, GetParam().height())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame->OnClose();
        frame = new MainFrame;
        theApp.m_pMainWnd = frame;
        ASSERT_TRUE(start());
        frame->widget()->resize(c.other);
        Kestrova::Test::settleEvents(50);
        restart();
        grab(name("sizes-line-chosen-restarted"));
        sameHeights(shownHeights(), left, 4, std::string("after ") + c.what + " and a start at the first size");
    }
}

// A line held below the height chosen for it, in a window too short for
// its lines, takes that height back as far as a drop frees room: the pane
// of the line next to the client area, dropped beside a pane of the line
// at the window's edge, leaves its line's room, and the place shown is
// the line at the height it takes.
TEST_P(DockedSizes, ALineHeldBelowItsHeightTakesItBackWhereADropFreesRoom)
{
    QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    drag(checker, QPoint(client().center().x(), client().bottom() - 4));
    drag(cutDock(), QPoint(client().center().x(), client().bottom() - 4));
    ASSERT_EQ(main()->dockWidgetArea(checker), Qt::BottomDockWidgetArea);
    ASSERT_EQ(main()->dockWidgetArea(cutDock()), Qt::BottomDockWidgetArea);
    ASSERT_GT(cutDock()->y(), checker->geometry().bottom()) << "the cut pane's line at the window's edge";
    // The separator over the lines pulled up, then the window made
    // shorter than its lines.
    const QPoint from(client().center().x(), client().bottom() + 3);
    const int chosen = pullThenLower(from, QPoint(from.x(), main()->height() / 6), 3, {cutDock()})[0];
    ASSERT_LT(cutDock()->height(), chosen) << "the short window holds the line below its height";
    dropsBeside(checker, cutDock(), rightHalf(cutDock()), "sizes-held-line-drop", "dropped beside the cut pane");
}

// Two lines at the bottom pulled high, then the window made too short for
// them: both stand below the heights chosen for them, the dock area sharing
// what they lack, and the client area has nothing to give. A pane dropped
// beside the cut pane of the outer line, from the inner line or moved along
// the outer one, takes the place shown: the lines share what they lack as
// before, the line the pane leaves at the height it stood at. So does the
// navigator moved along the outer line where the colour picker joined it
// after the pull and chose no height: the line keeps the height chosen for
// it, not the one it stands at. And so does the picker moved along that
// line after a restart in the short window, which kept the height it stood
// at as its choice, the least of the line's: the line keeps that choice,
// though the panes staying chose more, also in a window made taller after
// the restart, whose client area could give the line half of what they
// chose beyond it, or all of it.
TEST_P(DockedSizes, ADropBetweenLinesHeldBelowTheirHeightsTakesThePlaceShown)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    struct Case {
        const char* what;
        std::function<QDockWidget*()> dragged;
        bool along;       // moved left of the cut pane in its own line
        bool pickerJoins; // the picker dropped beside the navigator after the pull
        bool restarts;    // a restart in the short window before the drop
        int taller;       // then the window taller by as many halves of what the cut pane's choice lacks
        const char* grabbed;
    } cases[] = {
        {"from the inner line", [&] { return palette(); }, false, false, false, 0, "sizes-held-lines-across"},
        {"along the outer line", [&] { return navigator(); }, true, false, false, 0, "sizes-held-lines-along"},
        {"along the outer line beside a pane with no choice", [&] { return navigator(); }, true, true, false, 0,
         "sizes-held-lines-along-unchosen"},
        {"along the outer line with the least choice of it", [&] { return picker(); }, true, true, true, 0,
         "sizes-held-lines-along-least"},
        {"along the outer line with the least choice of it, the client area with half of what the others chose more",
         [&] { return picker(); }, true, true, true, 1, "sizes-held-lines-along-least-taller"},
        {"along the outer line with the least choice of it, the client area with all the others chose more",
         [&] { return picker(); }, true, true, true, 4, "sizes-held-lines-along-least-tallest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        firstStart();
        if (HasFatalFailure())
            return;
        QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
        // The inner line: the checker and the palette; the outer one, at
        // the window's edge: the cut pane and the navigator.
        drag(checker, QPoint(client().center().x(), client().bottom() - 4));
        drag(palette(), rightHalf(checker));
        drag(cutDock(), QPoint(client().center().x(), client().bottom() - 4));
        drag(navigator(), rightHalf(cutDock()));
        ASSERT_EQ(palette()->y(), checker->y());
        ASSERT_GT(cutDock()->y(), checker->geometry().bottom()) << "the cut pane's line at the window's edge";
        // The separator over the lines pulled up, then the window made
        // shorter than its lines.
        const QPoint from(client().center().x(), client().bottom() + 3);
        const std::vector<int> chosen =
            pullThenLower(from, QPoint(from.x(), main()->height() / 6), 3, {checker, cutDock()}, [&] {
                if (c.pickerJoins)
                    drag(picker(), rightHalf(navigator()));
            });
        const int inner = chosen[0], outer = chosen[1];
        if (c.restarts) {
            const int held = picker()->height();
            restart();
            if (HasFatalFailure())
                return;
            frame->widget()->resize(GetParam().width(), GetParam().height() * 3 / 5);
            Kestrova::Test::settleEvents(50);
            checker = frame->GetCheckerPanel()->dockWidget();
            ASSERT_EQ(DockPrivate::chosenOf(picker()), held) << "the height the picker stood at, kept as its choice";
            ASSERT_EQ(DockPrivate::chosenOf(cutDock()), outer);
        }
        if (c.taller > 0) {
            const int lack = outer - cutDock()->height();
            frame->widget()->resize(GetParam().width(), frame->widget()->height() + lack * c.taller / 2);
            Kestrova::Test::settleEvents(50);
        }
        ASSERT_EQ(navigator()->y(), cutDock()->y());
        if (c.pickerJoins) {
            ASSERT_EQ(picker()->y(), cutDock()->y());
        }
        ASSERT_LT(cutDock()->height(), outer) << "the outer line below the height its cut pane chose";
        if (c.taller > 0) {
            // The outer line stands at the picker's choice, the least of its
            // places', where the client area could give it more.
            ASSERT_GT(client().height(), QWidgetItem(main()->centralWidget()).minimumSize().height());
        } else {
            ASSERT_LT(checker->height(), inner) << "the short window holds the inner line below its height";
        }
        const int line = cutDock()->height();
        dropsBeside(c.dragged(), cutDock(), c.along ? leftHalf(cutDock()) : rightHalf(cutDock()), c.grabbed,
                    "dropped beside the cut pane");
        if (c.taller > 0) {
            EXPECT_EQ(cutDock()->height(), line) << "the line keeps its choice";
        }
    }
}

// A line at the top and one at the bottom each pulled high, then the window
// made too short for both: each stands below the height chosen for it, the
// dock area sharing what they lack, and the client area has nothing to
// give. A pane moved along the bottom line changes no line's height: it
// takes the place shown, at the height its line stands at, not one lowered
// by what the top line would take back alone.
TEST_P(DockedSizes, APaneMovedAlongALineHeldWithTheLineAcrossTakesThePlaceShown)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
    drag(checker, QPoint(client().center().x(), client().top() + 4));
    drag(cutDock(), QPoint(client().center().x(), client().bottom() - 4));
    drag(navigator(), rightHalf(cutDock()));
    ASSERT_EQ(main()->dockWidgetArea(checker), Qt::TopDockWidgetArea);
    ASSERT_EQ(navigator()->y(), cutDock()->y());
    pull(QPoint(client().center().x(), client().top() - 3), QPoint(client().center().x(), client().center().y()));
    Kestrova::Test::settleEvents(20);
    const int top = checker->height();
    const QPoint from(client().center().x(), client().bottom() + 3);
    const int bottom = pullThenLower(from, QPoint(from.x(), client().top() + 10), 3, {cutDock()})[0];
    ASSERT_LT(checker->height(), top) << "the short window holds the top line below its height";
    ASSERT_LT(cutDock()->height(), bottom) << "and the bottom one";
    dropsBeside(navigator(), cutDock(), leftHalf(cutDock()), "sizes-held-across-along", "moved left of the cut pane");
}

// The build pane in a line at the top with an eyedropper pane's line below
// it, the navigator in a line at the bottom and the cut pane alone in one at
// the window's edge, every other pane hidden, the lines built in a window
// 900 px high; the window then made lower until the build pane's and the
// navigator's lines stand below the heights chosen for them by as much as
// the cut pane's line frees. The cut pane dropped beside the eyedropper
// pane leaves that room to them, but the line it joins first grows to the
// cut pane's floor at its new width: the lines of both sides share what
// they then lack, and the cut pane lands where its place showed, not where
// both choices served whole would put it.
TEST_P(DockedSizes, APaneRaisingTheLineItJoinsBesideHeldLinesAcrossTakesThePlaceShown)
{
    QDockWidget* spoit = frame->d().spoitPanels.front()->dockWidget();
    const std::set<QDockWidget*> wanted{build(), navigator(), cutDock(), spoit};
    for (CDockablePane* pane : frame->GetDockingManager().panes())
        if (pane->IsVisible() != (wanted.count(pane->dockWidget()) > 0)) {
            frame->OnCmdMsg(UINT(pane->GetDlgCtrlID()), CN_COMMAND, nullptr, nullptr);
            Kestrova::Test::settleEvents(30);
        }
    frame->widget()->resize(GetParam().width(), 900);
    Kestrova::Test::settleEvents(50);
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    drag(build(), QPoint(client().center().x(), client().top() + 4));
    drag(navigator(), QPoint(client().center().x(), client().bottom() - 4));
    drag(cutDock(), QPoint(client().center().x(), client().bottom() - 4));
    drag(spoit, QPoint(client().center().x(), client().top() + 4));
    ASSERT_EQ(main()->dockWidgetArea(build()), Qt::TopDockWidgetArea);
    ASSERT_GT(spoit->y(), build()->geometry().bottom()) << "the eyedropper pane's line next to the client area";
    ASSERT_EQ(main()->dockWidgetArea(navigator()), Qt::BottomDockWidgetArea);
    ASSERT_GT(cutDock()->y(), navigator()->geometry().bottom()) << "the cut pane's line at the window's edge";
    const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main());
    const auto frees = [&] { return cutDock()->height() + separator; };
    const auto lacks = [&] {
        return DockPrivate::chosenOf(build()) - build()->height() + DockPrivate::chosenOf(navigator()) -
               navigator()->height();
    };
    // The client area gives first, then the lines.
    for (int round = 0; round < 4 && lacks() < frees(); ++round) {
        frame->widget()->resize(GetParam().width(), frame->widget()->height() - (frees() - lacks()));
        Kestrova::Test::settleEvents(50);
    }
    ASSERT_LT(build()->height(), DockPrivate::chosenOf(build())) << "the top line below its height";
    ASSERT_LT(navigator()->height(), DockPrivate::chosenOf(navigator())) << "the bottom line below its height";
    ASSERT_EQ(lacks(), frees()) << "the lines lack what the cut pane's line frees";
    const int line = spoit->height();
    dropsBeside(cutDock(), spoit, rightHalf(spoit), "sizes-held-lines-across-raised",
                "dropped beside the eyedropper pane");
    EXPECT_GT(cutDock()->height(), line) << "the line grew to the cut pane's floor";
}

// The colour-extract pane with the colour picker beside it in a line at
// the bottom, the checker alone in one at the window's edge and the palette
// alone in one at the top, in a window 960 px wide; both bottom lines pulled
// high, then the window made lower until the extract pane stands at its
// floor, its line held below its choice, the checker's above its floor.
// The palette dropped beside the extract pane narrows it, whose table wraps
// into a floor higher than the height it stands at by more than the
// palette's line frees: the line takes its floor whole, the checker's line
// giving the rest, and the palette lands where its place showed, not where
// the freed room alone would have the line stand.
TEST_P(DockedSizes, APaneNarrowingAHeldLineToAFloorAboveWhatItsLineFreesTakesThePlaceShown)
{
    ASSERT_NE(frame->GetConvertPanel2(), nullptr);
    QDockWidget* extract = frame->GetConvertPanel2()->dockWidget();
    QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
    const std::set<QDockWidget*> wanted{extract, picker(), checker, palette()};
    for (CDockablePane* pane : frame->GetDockingManager().panes())
        if (pane->IsVisible() != (wanted.count(pane->dockWidget()) > 0)) {
            frame->OnCmdMsg(UINT(pane->GetDlgCtrlID()), CN_COMMAND, nullptr, nullptr);
            Kestrova::Test::settleEvents(30);
        }
    frame->widget()->resize(960, 900);
    Kestrova::Test::settleEvents(50);
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    drag(extract, QPoint(client().center().x(), client().bottom() - 4));
    drag(picker(), rightHalf(extract));
    drag(checker, QPoint(client().center().x(), client().bottom() - 4));
    drag(palette(), QPoint(client().center().x(), client().top() + 4));
    ASSERT_EQ(main()->dockWidgetArea(extract), Qt::BottomDockWidgetArea);
    ASSERT_EQ(picker()->y(), extract->y());
    ASSERT_GT(checker->y(), extract->geometry().bottom()) << "the checker's line at the window's edge";
    ASSERT_EQ(main()->dockWidgetArea(palette()), Qt::TopDockWidgetArea);
    const int x = client().center().x();
    pull(QPoint(x, client().bottom() + 3), QPoint(x, client().top() + 40));
    pull(QPoint(x, checker->y() - 3), QPoint(x, checker->y() - 3 - 200));
    Kestrova::Test::settleEvents(20);
    // The lines share what the window lacks in proportion to their
    // choices: a lower window brings the extract pane's line to its floor
    // first.
    for (int round = 0; round < 8 && extract->height() > floorOf(extract); ++round) {
        frame->widget()->resize(960, frame->widget()->height() - 2 * (extract->height() - floorOf(extract)));
        Kestrova::Test::settleEvents(50);
    }
    ASSERT_EQ(extract->height(), floorOf(extract)) << "the extract pane at its floor";
    ASSERT_LT(extract->height(), DockPrivate::chosenOf(extract)) << "its line below its height";
    ASSERT_GT(checker->height(), floorOf(checker)) << "the checker's line above its floor";
    const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main());
    const int frees = palette()->height() + separator;
    const int stood = extract->height(), checkerStood = checker->height();
    dropsBeside(palette(), extract, rightHalf(extract), "sizes-held-line-narrowed-past-freed",
                "dropped beside the extract pane");
    EXPECT_GT(extract->height(), stood + frees) << "the line grew to its floor by more than the palette's line freed";
    EXPECT_LT(checker->height(), checkerStood) << "the checker's line gave the rest";
}

// The cut pane in a line at the bottom; the build pane and the checker in
// a top line pulled high; the palette left alone in a top line next to the
// client area (dropped beside the picker there, the picker floated again,
// so that no height was chosen for the line); then the window made lower:
// the build pane's line stands below its choice, the palette's above its
// floor. The checker moved along its line changes no line's height: laid
// out again, the lines keep the shares they stand at, where each layout
// would have the palette's line give another part of its height to the
// held line. The checker takes the place shown, and the palette's line
// keeps its height.
TEST_P(DockedSizes, APaneMovedAlongAHeldLineBesideALineOfNoChosenHeightTakesThePlaceShown)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
    drag(cutDock(), QPoint(client().center().x(), client().bottom() - 2));
    drag(build(), QPoint(client().center().x(), client().top() + 2));
    drag(checker, rightHalf(build()));
    ASSERT_EQ(main()->dockWidgetArea(cutDock()), Qt::BottomDockWidgetArea);
    ASSERT_EQ(main()->dockWidgetArea(build()), Qt::TopDockWidgetArea);
    ASSERT_EQ(checker->y(), build()->y());
    const QPoint under(client().center().x(), client().top() - 3);
    pull(under, QPoint(under.x(), under.y() + GetParam().height() / 5));
    Kestrova::Test::settleEvents(20);
    drag(picker(), QPoint(client().center().x(), client().top() + 2));
    const QRect aimed = picker()->geometry();
    drag(palette(), QPoint(aimed.right() - aimed.width() / 4, aimed.center().y()));
    drag(picker(), client().center());
    ASSERT_TRUE(frame->GetColorPanel()->IsFloating());
    ASSERT_EQ(main()->dockWidgetArea(palette()), Qt::TopDockWidgetArea);
    ASSERT_GT(palette()->y(), build()->geometry().bottom()) << "the palette's line next to the client area";
    ASSERT_EQ(DockPrivate::chosenOf(palette()), 0) << "a height chosen for the palette's line";
    frame->widget()->resize(GetParam().width(), GetParam().height() * 9 / 10);
    Kestrova::Test::settleEvents(50);
    ASSERT_LT(build()->height(), DockPrivate::chosenOf(build()))
        << "the lower window holds the build pane's line below its height";
    const int line = palette()->height();
    ASSERT_GT(line, floorOf(palette())) << "the palette's line at its floor";
    dropsBeside(checker, build(), leftHalf(build()), "sizes-held-along-beside-unchosen",
                "moved left of the build pane");
    EXPECT_EQ(palette()->height(), line) << "the palette's line lost height to the held line";
}

// Two lines at the top: the palette's at the window's edge, pulled high,
// and next to the client area the cut pane, pulled as narrow as it may be
// (its bars and tiles wrap into more rows), beside the checker. The window
// made lower holds the palette's line below its height and the cut pane's
// at the cut pane's floor. The cut pane moved right of the checker widens
// and its floor falls: the lines share what they lack anew, the palette's
// takes back what the other spares, and the drop takes the place shown.
TEST_P(DockedSizes, APaneWhoseFloorFallsAlongItsLineTakesThePlaceShownBesideAHeldLine)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
    drag(palette(), QPoint(client().center().x(), client().top() + 4));
    ASSERT_EQ(main()->dockWidgetArea(palette()), Qt::TopDockWidgetArea);
    const QPoint under(client().center().x(), client().top() - 3);
    pull(under, QPoint(under.x(), client().bottom() - 20));
    Kestrova::Test::settleEvents(20);
    const int chosen = palette()->height();
    drag(cutDock(), QPoint(client().center().x(), client().top() + 4));
    drag(checker, rightHalf(cutDock()));
    ASSERT_EQ(main()->dockWidgetArea(cutDock()), Qt::TopDockWidgetArea);
    ASSERT_EQ(checker->y(), cutDock()->y());
    ASSERT_GT(cutDock()->y(), palette()->geometry().bottom()) << "the cut pane's line next to the client area";
    narrowCutPaneBesideChecker();
    const int narrowFloor = floorOf(cutDock());
    frame->widget()->resize(GetParam().width(), GetParam().height() * 4 / 5);
    Kestrova::Test::settleEvents(50);
    const int held = palette()->height();
    ASSERT_LT(held, chosen) << "the lower window holds the palette's line below its height";
    ASSERT_LE(cutDock()->height(), narrowFloor + 1) << "and the cut pane's line at the cut pane's floor";
    dropsBeside(cutDock(), checker, rightHalf(checker), "sizes-floor-falls-along", "moved right of the checker");
    ASSERT_LT(floorOf(cutDock()), narrowFloor) << "the cut pane's floor falls as it widens";
    EXPECT_GT(palette()->height(), held) << "the palette's line takes back what the cut pane's spares";
}

// Two lines at the bottom in a window 960 px wide: the palette's next to
// the client area, pulled high, and the build pane's at the window's edge,
// pulled down to its floor, where its blocks stand in four narrow columns
// (its layer block's kind row wraps), or to a little above it. The window
// made lower holds the palette's line below its height and the build
// pane's at that floor. The checker dropped from its side column beside the
// build pane narrows it to three wider columns and its floor falls: the
// lines share what they lack anew, the palette's takes back what the build
// pane's spares, and the drop takes the place shown. So too where the
// build pane's line stands below its own choice and the checker's leaving
// lowers the captions the client row keeps: the room that frees serves the
// build pane's line whole, yet the lines still share anew, as they stood
// above their shares.
TEST_P(DockedSizes, APaneDroppedIntoALineWhoseFloorFallsTakesThePlaceShownBesideAHeldLine)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main());
    const struct Case {
        const char* what;
        bool columnOfThree; // the picker dropped into the right column, whose captions then hold the client row
        int aboveFloor;     // the build pane's separator let go this far above its floor (0: at the window's foot)
        int height;         // the lower window's height (0: three fifths of the size's)
        const char* grabbed;
    } cases[] = {
        {"the build pane's line at its choice", false, 0, 0, "sizes-floor-falls-beside"},
        {"the build pane's line below its choice, the checker's caption leaving the client row", true, 15, 480,
         "sizes-floor-falls-beside-caption"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        firstStart();
        if (HasFatalFailure())
            return;
        QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
        ASSERT_EQ(main()->dockWidgetArea(checker), Qt::RightDockWidgetArea);
        ASSERT_NO_FATAL_FAILURE(twoBottomLines(palette(), build()));
        if (c.columnOfThree) {
            const QRect aimed = navigator()->geometry();
            drag(picker(), QPoint(aimed.center().x(), aimed.bottom() - aimed.height() / 4));
            ASSERT_EQ(columnOf(checker).size(), 3u) << "the navigator, the picker and the checker at the right";
        }
        const QPoint above(client().center().x(), client().bottom() + 3);
        pull(above, QPoint(above.x(), client().top() + 10));
        const int wideFloor = floorOf(build());
        const QPoint between(client().center().x(), build()->y() - 3);
        pull(between, QPoint(between.x(), c.aboveFloor > 0 ? between.y() + build()->height() - wideFloor - c.aboveFloor
                                                           : main()->height() - 2));
        Kestrova::Test::settleEvents(20);
        const int chosen = palette()->height();
        frame->widget()->resize(960, c.height > 0 ? c.height : GetParam().height() * 3 / 5);
        Kestrova::Test::settleEvents(50);
        const int held = palette()->height();
        ASSERT_LT(held, chosen) << "the lower window holds the palette's line below its height";
        ASSERT_LE(build()->height(), wideFloor + 1) << "and the build pane's line at the build pane's floor";
        if (c.columnOfThree) {
            ASSERT_LT(build()->height(), DockPrivate::chosenOf(build())) << "below the height chosen for it";
            ASSERT_EQ(client().height() + separator, rightColumnCaptions()) << "the right column's captions";
        }
        dropsBeside(checker, build(), leftHalf(build()), c.grabbed, "dropped left of the build pane");
        ASSERT_LT(floorOf(build()), wideFloor) << "the build pane's floor falls as it narrows";
        EXPECT_GT(palette()->height(), held) << "the palette's line takes back what the build pane's spares";
    }
}

// Two lines at the bottom in a window 960 px wide: the build pane's next to
// the client area, with the checker beside it, pulled down to its floor,
// and the palette's at the window's edge, pulled high. The checker moved
// out (floated, or into a line of its own at the window's edge), the build
// pane widens and its line grows to its wider floor, above the height
// chosen for it; the window made lower holds the palette's line below its
// choice. The checker dropped back beside the build pane brings the line
// down to its choice, and the room that gives goes to the palette's line,
// which the line aimed at moves with: the drop takes the place shown,
// where that room serves the palette's choice in part or, the window
// lowered only a little, whole.
TEST_P(DockedSizes, ALineComingDownToItsChoiceAsAPaneJoinsItTakesThePlaceShownBesideAHeldLine)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const struct Case {
        const char* what;
        bool ownLine; // the checker moved into a line of its own, not floated
        int lack;     // the window lowered until the palette's line lacks this much
        const char* grabbed;
    } cases[] = {
        {"floated, the palette's line far below its choice", false, 40, "sizes-line-down-to-choice"},
        {"floated, the palette's line a little below its choice", false, 8, "sizes-line-down-to-choice-fits"},
        {"from a line of its own, the palette's line far below its choice", true, 40, "sizes-line-down-alone"},
        {"from a line of its own, the palette's line a little below its choice", true, 8, "sizes-line-down-alone-fits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        firstStart();
        if (HasFatalFailure())
            return;
        QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
        ASSERT_NO_FATAL_FAILURE(twoBottomLines(build(), palette()));
        drag(checker, leftHalf(build()));
        ASSERT_EQ(checker->y(), build()->y());
        const QPoint above(client().center().x(), client().bottom() + 3);
        pull(above, QPoint(above.x(), client().top() + 10));
        const QPoint between(client().center().x(), build()->geometry().bottom() + 3);
        pull(between, QPoint(between.x(), build()->y() + 10));
        Kestrova::Test::settleEvents(20);
        const int narrowFloor = build()->height();
        ASSERT_LE(narrowFloor, floorOf(build()) + 1) << "the build pane's line pulled down to its floor";
        const int chosen = palette()->height();
        if (c.ownLine) {
            drag(checker, QPoint(client().center().x(), client().bottom() - 4));
            ASSERT_GT(checker->y(), palette()->geometry().bottom()) << "the checker's line at the window's edge";
        } else {
            drag(checker, client().center());
            ASSERT_TRUE(frame->GetCheckerPanel()->IsFloating());
        }
        ASSERT_GT(build()->height(), narrowFloor) << "the build pane's line grows to its floor as it widens";
        // Lowered by 10 px while the client area gives them, then by what
        // the palette's line lacks short of lack.
        const auto lower = [&](int by) {
            frame->widget()->resize(960, std::max(frame->widget()->minimumHeight(), frame->widget()->height() - by));
            Kestrova::Test::settleEvents(20);
        };
        while (palette()->height() >= chosen && frame->widget()->height() > frame->widget()->minimumHeight())
            lower(10);
        while (palette()->height() > chosen - c.lack && frame->widget()->height() > frame->widget()->minimumHeight())
            lower(palette()->height() - (chosen - c.lack));
        Kestrova::Test::settleEvents(50);
        const int held = palette()->height(), wide = build()->height();
        ASSERT_LE(held, chosen - c.lack) << "the lower window holds the palette's line below its height";
        ASSERT_GT(wide, DockPrivate::chosenOf(build())) << "and the build pane's line above its own";
        dropsBeside(checker, build(), leftHalf(build()), c.grabbed, "dropped left of the build pane");
        EXPECT_LT(build()->height(), wide) << "the build pane's line comes down to its choice";
        EXPECT_GT(palette()->height(), held) << "the palette's line takes back what the build pane's gives";
    }
}

// Three lines at the top (the cut and build panes, the picker and the
// checker, the palette alone next to the client area) and the navigator's
// at the bottom, no side column left: the cut pane's line and the bottom
// one pulled high, then the window made lower, holds both below the heights
// chosen for them. The palette dropped beside the checker frees its line's
// room, which serves the top line's choice but not the bottom one's too: the
// dock area shares it among the lines of both sides, and the drop takes the
// place shown.
TEST_P(DockedSizes, APaneLeavingItsLineBesideLinesHeldWithTheLineAcrossTakesThePlaceShown)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const auto atTop = [&] { return QPoint(client().center().x(), client().top() + 4); };
    QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
    drag(cutDock(), atTop());
    drag(build(), rightHalf(cutDock()));
    drag(picker(), atTop());
    drag(checker, rightHalf(picker()));
    drag(palette(), atTop());
    drag(navigator(), QPoint(client().center().x(), client().bottom() - 4));
    ASSERT_EQ(build()->y(), cutDock()->y());
    ASSERT_EQ(checker->y(), picker()->y());
    ASSERT_GT(picker()->y(), cutDock()->y());
    ASSERT_GT(palette()->y(), picker()->y()) << "the palette's line next to the client area";
    ASSERT_EQ(main()->dockWidgetArea(navigator()), Qt::BottomDockWidgetArea);
    const int x = client().center().x();
    pull(QPoint(x, cutDock()->geometry().bottom() + 3), QPoint(x, cutDock()->geometry().bottom() + 150));
    Kestrova::Test::settleEvents(20);
    const int top = cutDock()->height();
    const QPoint from(x, client().bottom() + 3);
    const int bottom = pullThenLower(from, QPoint(x, client().top() + 10), 4, {navigator()})[0];
    ASSERT_LT(cutDock()->height(), top) << "the lower window holds the top line below its height";
    ASSERT_LT(navigator()->height(), bottom) << "and the bottom one";
    dropsBeside(palette(), checker, rightHalf(checker), "sizes-held-lines-both-sides", "dropped beside the checker");
}

// A line at the top pulled high over a line at the bottom that its panes'
// floors hold (the build pane's bar wraps more beside the palette), then the
// window made lower: the top line stands below its height. The palette
// dropped beside the top line's pane leaves the build pane the whole bottom
// line, where its bar wraps less: the dock area then shares what the two
// sides lack between them, and the drop takes the place shown.
TEST_P(DockedSizes, APaneLeavingALineHeldAtItsFloorsForATopLineTakesThePlaceShown)
{
    int held = 0;
    buildLineBelowAHeldCutLine(held);
    if (HasFatalFailure())
        return;
    dropsBeside(palette(), cutDock(), rightHalf(cutDock()), "sizes-held-floors-top-drop",
                "dropped beside the cut pane");
}

// Two lines at the bottom: the build pane's next to the client area, pulled
// high, and at the window's edge the cut pane's, pulled as narrow as it may
// be beside the checker (its bars and tiles wrap into more rows); at the
// top the palette's, pulled high too. The window made lower holds the build
// pane's line and the palette's below their heights, the palette's at its
// minimum, and leaves the client area nothing to give. The checker dropped
// beside the build pane leaves the cut pane the whole line, where its floor
// falls: the dock area shares what that line spares among the held lines of
// both sides, so at 1440 x 900 the palette's line takes back part of it and
// the build pane's line moves down by as much; the drop takes the place
// shown.
TEST_P(DockedSizes, APaneLeavingALineWhoseFloorFallsForAHeldLineTakesThePlaceShownBesideAHeldLineAcross)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
    dockPaletteOverBuildAndCutLines();
    if (HasFatalFailure())
        return;
    const int x = client().center().x();
    pull(QPoint(x, client().top() - 3), QPoint(x, client().center().y()));
    Kestrova::Test::settleEvents(20);
    const int top = palette()->height();
    narrowCutPaneBesideChecker();
    const int narrowFloor = floorOf(cutDock());
    const QPoint from(x, client().bottom() + 3);
    const int bottom = pullThenLower(from, QPoint(x, client().top() + 10), 4, {build()})[0];
    ASSERT_LT(palette()->height(), top) << "the lower window holds the palette's line below its height";
    ASSERT_LT(build()->height(), bottom) << "and the build pane's";
    dropsBeside(checker, build(), rightHalf(build()), "sizes-floor-falls-held-across", "dropped beside the build pane");
    EXPECT_LT(floorOf(cutDock()), narrowFloor) << "the cut pane's floor falls as it widens";
}

// The same lines, the cut pane's narrowed beside the checker, in a window
// made half again as high, where the build pane's line and the palette's
// are pulled higher and the colour picker is dropped beside the build pane
// (it brings no chosen height). The window back at its size holds both
// lines below their heights, and the build pane hidden leaves the picker's
// line with no chosen height, above its floor. The checker dropped beside
// the picker leaves the cut pane the whole line, where its floor falls: the
// lines share their room anew, the picker's giving its part of what the
// held lines lack, and the drop takes the place shown; were the picker's
// line asked at the lines' next layouts for the height it is left at, it
// would give its part again at each of them.
TEST_P(DockedSizes, APaneDroppedBesideALineOfNoChosenHeightThatGivesToHeldLinesTakesThePlaceShown)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
    dockPaletteOverBuildAndCutLines();
    if (HasFatalFailure())
        return;
    narrowCutPaneBesideChecker();
    const int height = GetParam().height();
    frame->widget()->resize(GetParam().width(), height * 3 / 2);
    Kestrova::Test::settleEvents(50);
    const int x = client().center().x();
    pull(QPoint(x, client().bottom() + 3), QPoint(x, client().bottom() + 3 - height / 4));
    pull(QPoint(x, client().top() - 3), QPoint(x, client().top() - 3 + height / 6));
    Kestrova::Test::settleEvents(20);
    drag(picker(), rightHalf(build()));
    ASSERT_EQ(picker()->y(), build()->y()) << "the picker beside the build pane";
    resizeFrame();
    frame->OnCmdMsg(UINT(DockPrivate::paneOf(build())->GetDlgCtrlID()), CN_COMMAND, nullptr, nullptr);
    Kestrova::Test::settleEvents(30);
    ASSERT_FALSE(build()->isVisible());
    ASSERT_LT(palette()->height(), DockPrivate::chosenOf(palette())) << "the window holds the palette's line lower";
    ASSERT_LT(cutDock()->height(), DockPrivate::chosenOf(cutDock())) << "and the cut pane's";
    ASSERT_EQ(DockPrivate::chosenOf(picker()), 0) << "no height chosen for the picker's line";
    ASSERT_GT(picker()->height(), floorOf(picker())) << "the picker's line above its floor";
    const int stood = picker()->height();
    dropsBeside(checker, picker(), rightHalf(picker()), "sizes-unchosen-line-gives", "dropped beside the picker");
    EXPECT_LT(picker()->height(), stood) << "the picker's line gives its part to the held lines";
}

// Three lines at the bottom, the checker's, the colour picker's and the
// cut pane's at the window's edge, in a window made twice as high: the
// separator over them pulled up near the client area's top, then the one
// under the checker's line down as far as the picker's floor lets it,
// which leaves the checker's line about twice the cut pane's choice. The
// window back at its size holds both lines below their heights. The
// picker dropped beside the cut pane frees its line's room, which serves
// neither choice whole: the lines' layout shares the side's room in
// proportion to what the lines ask, not in equal parts of what they lack.
TEST_P(DockedSizes, APaneLeavingItsLineForOneOfTwoHeldLinesOfUnequalChoicesTakesThePlaceShown)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
    for (QDockWidget* dock : {checker, picker(), cutDock()}) {
        drag(dock, QPoint(client().center().x(), client().bottom() - 4));
        ASSERT_EQ(main()->dockWidgetArea(dock), Qt::BottomDockWidgetArea) << dock->windowTitle().toStdString();
    }
    ASSERT_GT(picker()->y(), checker->geometry().bottom());
    ASSERT_GT(cutDock()->y(), picker()->geometry().bottom()) << "the cut pane's line at the window's edge";
    const int height = GetParam().height();
    frame->widget()->resize(GetParam().width(), height * 2);
    Kestrova::Test::settleEvents(50);
    const int x = client().center().x();
    pull(QPoint(x, client().bottom() + 3), QPoint(x, client().top() + 20));
    pull(QPoint(x, picker()->y() - 3), QPoint(x, picker()->geometry().bottom() - 10));
    Kestrova::Test::settleEvents(20);
    resizeFrame();
    ASSERT_LT(checker->height(), DockPrivate::chosenOf(checker)) << "the window holds the checker's line lower";
    ASSERT_LT(cutDock()->height(), DockPrivate::chosenOf(cutDock())) << "and the cut pane's";
    const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main());
    ASSERT_LT(picker()->height() + separator, DockPrivate::chosenOf(checker) - checker->height() +
                                                  DockPrivate::chosenOf(cutDock()) - cutDock()->height())
        << "the picker's line frees less than the two lines lack";
    dropsBeside(picker(), cutDock(), rightHalf(cutDock()), "sizes-held-lines-unequal", "dropped beside the cut pane");
}

// The same lines beside a group of the navigator and the colour picker in
// the right column, which the lower window leaves at its captions, then
// the palette dropped on the group's caption: the bottom line's floor falls
// to the build pane's alone and the lines share their room anew, so the
// column moves by what the top line takes or gives. The group stands where
// its place showed, and the checker, collapsed below it, where its mark was.
TEST_P(DockedSizes, APaneLeavingALineHeldAtItsFloorsForAGroupInAColumnTakesThePlaceShown)
{
    const auto onCaption = [&](QDockWidget* dock) {
        return QPoint(dock->geometry().center().x(), dock->y() + captionHeight(dock) / 2);
    };
    int held = 0;
    buildLineBelowAHeldCutLine(held, [&] { drag(picker(), onCaption(navigator())); });
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(main()->tabifiedDockWidgets(navigator()).contains(picker())) << "no group in the right column";
    QRect shown;
    std::vector<QRect> marks;
    drag(palette(), onCaption(picker()), [&] {
        shown = dropPlace();
        marks = collapsedMarks();
    });
    grab(name("sizes-held-floors-group-drop"));
    ASSERT_FALSE(shown.isEmpty()) << "no drop place";
    ASSERT_TRUE(main()->tabifiedDockWidgets(picker()).contains(palette())) << "no tab of the group";
    tookPlace(withStripOf(palette()->geometry(), palette()), shown, "the group with the palette");
    // The checker stands at its caption below the group, where its mark was.
    QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
    ASSERT_EQ(checker->height(), captionHeight(checker)) << "the checker open";
    ASSERT_EQ(marks.size(), 1u);
    tookPlace(checker, marks.front(), "the checker's mark");
    captionsAndPlaces("the palette in the group");
}

// The same lines, the palette dropped above or below the colour picker,
// which stands alone in the left column at its caption and a band of its
// body: the bottom line's floor falls to the build pane's alone, and the
// lines share their room anew, so the column moves by what the top line
// takes or gives. The palette stands where its place showed, and the
// picker, collapsed beside it, where its mark was.
TEST_P(DockedSizes, APaneLeavingALineHeldAtItsFloorsBesideAPaneInAColumnTakesThePlaceShown)
{
    const struct Case {
        const char* what;
        bool above;
        const char* grabbed;
    } cases[] = {
        {"above the picker", true, "sizes-held-floors-above-picker"},
        {"below the picker", false, "sizes-held-floors-below-picker"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        firstStart();
        if (HasFatalFailure())
            return;
        int held = 0;
        buildLineBelowAHeldCutLine(held);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::LeftDockWidgetArea);
        const QRect aimed = picker()->geometry();
        const int body = captionHeight(picker());
        ASSERT_GT(aimed.height(), body + 8) << "no body of the picker to drop on";
        const int y = c.above ? aimed.top() + body + 2 : aimed.bottom() - 2;
        QRect shown;
        std::vector<QRect> marks;
        drag(palette(), QPoint(aimed.center().x(), y), [&] {
            shown = dropPlace();
            marks = collapsedMarks();
        });
        grab(name(c.grabbed));
        ASSERT_FALSE(shown.isEmpty()) << "no drop place";
        ASSERT_EQ(columnOf(picker()), c.above ? (std::vector<QDockWidget*>{palette(), picker()})
                                              : (std::vector<QDockWidget*>{picker(), palette()}));
        tookPlace(palette(), shown, c.what);
        ASSERT_LT(picker()->height(), floorOf(picker())) << "the picker collapsed";
        ASSERT_EQ(marks.size(), 1u) << "one pane marked collapsed";
        tookPlace(picker(), marks.front(), "the picker's mark");
        EXPECT_NE(cutDock()->height(), held) << "the lines share what they lack anew";
        captionsAndPlaces(c.what);
    }
}

// The same lines, the palette dropped at an edge of the client area as a
// new column instead: the build pane's line, which the palette's floor no
// longer holds, shares what the lines lack with the top line anew, the
// client row between them having nothing to give, and the new column moves
// with what the top line takes or gives, as its place shows.
TEST_P(DockedSizes, APaneLeavingALineHeldAtItsFloorsForANewColumnTakesThePlaceShown)
{
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right ? "at the right" : "at the left");
        firstStart();
        if (HasFatalFailure())
            return;
        int held = 0;
        buildLineBelowAHeldCutLine(held);
        if (HasFatalFailure())
            return;
        dropsInANewColumn(palette(), right,
                          right ? "sizes-held-floors-new-right-column" : "sizes-held-floors-new-left-column",
                          "a new column");
        if (HasFatalFailure())
            return;
        EXPECT_NE(cutDock()->height(), held) << "the lines share what they lack anew";
    }
}

// Every pane in a line of three at the top or at the bottom, the top
// line's separator pulled down until the client row stands at its least,
// lower than a caption: a pane of either line dropped at an edge of the
// client area as a new column has the dock area take what its caption
// lacks from the lines, and lands where its place showed, caption and all.
// Shown at the client row's height, the place had no caption.
TEST_P(DockedSizes, ANewColumnInAClientRowLowerThanACaptionTakesThePlaceShown)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const auto checker = [&] { return frame->GetCheckerPanel()->dockWidget(); };
    const struct {
        const char* what;
        const char* grabbed;
        std::function<QDockWidget*()> dragged;
        bool right;
    } cases[] = {
        {"the navigator out of the top line, at the right", "sizes-low-row-new-column-top", [&] { return navigator(); },
         true},
        {"the picker out of the bottom line, at the left", "sizes-low-row-new-column-bottom", [&] { return picker(); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        firstStart();
        if (HasFatalFailure())
            return;
        drag(build(), QPoint(client().center().x(), client().top() + 4));
        drag(navigator(), rightHalf(build()));
        drag(checker(), rightHalf(navigator()));
        drag(cutDock(), QPoint(client().center().x(), client().bottom() - 4));
        drag(picker(), rightHalf(cutDock()));
        drag(palette(), rightHalf(picker()));
        for (QDockWidget* dock : {build(), navigator(), checker()})
            ASSERT_EQ(main()->dockWidgetArea(dock), Qt::TopDockWidgetArea) << dock->windowTitle().toStdString();
        for (QDockWidget* dock : {cutDock(), picker(), palette()})
            ASSERT_EQ(main()->dockWidgetArea(dock), Qt::BottomDockWidgetArea) << dock->windowTitle().toStdString();
        const QPoint separator(build()->geometry().center().x(), build()->geometry().bottom() + 3);
        pull(separator, separator + QPoint(0, client().height()), 6);
        Kestrova::Test::settleEvents(20);
        ASSERT_LT(client().height(), captionHeight(c.dragged())) << "the client row lower than a caption";
        dropsInANewColumn(c.dragged(), c.right, c.grabbed, "a new column");
        if (HasFatalFailure())
            return;
        EXPECT_GE(c.dragged()->height(), captionHeight(c.dragged())) << "the new column shows its caption";
        captionsAndPlaces(c.what);
    }
}

// The palette and the checker as a group beside the build pane in a bottom
// line, under a top line a lower window holds below its choice, the window
// then so low that the client row is lower than the group's caption and tab
// strip: the group moved whole by its caption to a new left column grows
// the row to them, the lines giving what it lacks, and lands where its place
// showed.
TEST_P(DockedSizes, AGroupLeavingALineForANewColumnInALowClientRowTakesThePlaceShown)
{
    int held = 0;
    buildLineBelowAHeldCutLine(held);
    if (HasFatalFailure())
        return;
    QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
    const QRect aimed = palette()->geometry();
    drag(checker, QPoint(aimed.center().x(), aimed.top() + captionHeight(palette()) / 2));
    ASSERT_TRUE(main()->tabifiedDockWidgets(palette()).contains(checker)) << "no group of the palette";
    ASSERT_EQ(main()->dockWidgetArea(checker), Qt::BottomDockWidgetArea);
    QDockWidget* front = main()->rect().intersects(checker->geometry()) ? checker : palette();
    const QTabBar* strip = DockPrivate::tabBarOf(main(), front);
    ASSERT_TRUE(strip);
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    for (int height = frame->widget()->height();
         client().height() >= captionHeight(front) + strip->height() && height >= frame->widget()->minimumHeight();
         height -= 20) {
        frame->widget()->resize(frame->widget()->width(), height);
        Kestrova::Test::settleEvents(30);
    }
    ASSERT_LT(client().height(), captionHeight(front) + strip->height()) << "the client row stays higher";
    QRect shown;
    dragCaption(front, QPoint(client().left() + 4, client().center().y()), [&] { shown = dropPlace(); });
    ASSERT_FALSE(shown.isEmpty()) << "no drop place";
    ASSERT_EQ(main()->dockWidgetArea(front), Qt::LeftDockWidgetArea);
    ASSERT_EQ(main()->tabifiedDockWidgets(front).size(), 1) << "the group came apart";
    const QTabBar* bar = DockPrivate::tabBarOf(main(), front);
    tookPlace(bar && bar->isVisible() ? front->geometry().united(bar->geometry()) : front->geometry(), shown,
              "the group in a new column");
    captionsAndPlaces("the group in a new column");
}

// A top line of the build pane, pulled 700 px wide, the picker and the
// navigator, a paint image open (more height serves the navigator's
// picture); at the right the checker, the palette and the cut pane, in a
// window made so low that the column is short of its floors. The picker
// dropped below the checker leaves the line to the other two, which widen
// into its room: the build pane's blocks stand in four narrower columns
// there and its floor rises, and the line comes down for the column no
// lower than that floor. The picker takes the place shown, and the cut
// pane, collapsed below it, stands where its mark was.
TEST_P(DockedSizes, APaneLeavingATopLineForAShortColumnLeavesTheLineTheFloorItsPanesWidenTo)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const auto lowerQuarterOf = [](QDockWidget* dock) {
        const QRect place = dock->geometry();
        return QPoint(place.center().x(), place.bottom() - place.height() / 4);
    };
    const int least = int(frame->GetNavigatorPanel()->GetMinSize().cx);
    if (main()->width() < 700 + 2 * (least + 6))
        GTEST_SKIP() << "no line of three beside a build pane 700 px wide";
    QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
    drag(build(), QPoint(client().center().x(), client().top() + 4));
    drag(picker(), rightHalf(build()));
    drag(navigator(), rightHalf(picker()));
    ASSERT_EQ(main()->dockWidgetArea(build()), Qt::TopDockWidgetArea);
    ASSERT_EQ(picker()->y(), build()->y());
    ASSERT_EQ(navigator()->y(), build()->y());
    drag(cutDock(), lowerQuarterOf(palette()));
    ASSERT_EQ(columnOf(checker), (std::vector<QDockWidget*>{checker, palette(), cutDock()}));
    openFirstRow();
    ASSERT_FALSE(frame->GetNavigatorPanel()->IsPictureEmpty()) << "the double click opened the drawing";
    const QPoint between(build()->geometry().right() + 3, build()->y() + build()->height() / 2);
    pull(between, between + QPoint(700 - build()->width(), 0), 6);
    Kestrova::Test::settleEvents(20);
    ASSERT_EQ(build()->width(), 700);
    const int narrowFloor = floorOf(build());
    frame->widget()->resize(GetParam().width(), GetParam().height() * 7 / 10);
    Kestrova::Test::settleEvents(50);
    ASSERT_LT(cutDock()->height(), floorOf(cutDock())) << "the column short of its floors";
    QRect shown;
    std::vector<QRect> marks;
    drag(picker(), lowerQuarterOf(checker), [&] {
        shown = dropPlace();
        marks = collapsedMarks();
    });
    grab(name("sizes-line-left-for-short-column"));
    ASSERT_FALSE(shown.isEmpty()) << "no drop place";
    ASSERT_EQ(columnOf(checker), (std::vector<QDockWidget*>{checker, picker(), palette(), cutDock()}));
    ASSERT_GT(floorOf(build()), narrowFloor) << "the build pane's floor rises as it widens";
    EXPECT_EQ(build()->height(), floorOf(build())) << "the line down to the build pane's floor";
    tookPlace(picker(), shown, "the picker below the checker");
    ASSERT_EQ(marks.size(), 1u) << "one pane marked collapsed";
    tookPlace(cutDock(), marks.front(), "the cut pane's mark");
    captionsAndPlaces("the picker below the checker");
}

// A pane leaving a top line of three for the right column: the two that
// stay widen into its room as the dock area shares it, in proportion to
// their widths from the left, each rounded to the nearest pixel, and the
// drop place reckons their floors at those widths (the cut list's tiles,
// one fewer to a row a pixel narrower, stand a row higher). The build pane
// is narrowed (the others stand at their least widths) until its exact
// share is past half a pixel, then short of it: a share cut down instead
// loses a pixel in one of the two, whichever pane is counted first.
TEST_P(DockedSizes, PanesStayingInALineTakeTheWidthsTheDropPlaceReckons)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const auto lowerQuarterOf = [](QDockWidget* dock) {
        const QRect place = dock->geometry();
        return QPoint(place.center().x(), place.bottom() - place.height() / 4);
    };
    drag(build(), QPoint(client().center().x(), client().top() + 4));
    drag(picker(), rightHalf(build()));
    const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main());
    // The left one's share of the line's room in 1/256 pixels past a whole
    // pixel, its right edge moved by d.
    const auto past = [&](int d) {
        const int room = navigator()->geometry().right() + 1 - build()->x() - separator;
        return (long long)room * 256 * (build()->width() + d) / (build()->width() + picker()->width()) % 256;
    };
    const struct Case {
        const char* what;
        bool beyondHalf;
    } cases[] = {{"the left share past half a pixel", true}, {"the left share short of half a pixel", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drag(navigator(), rightHalf(picker()));
        ASSERT_EQ(main()->dockWidgetArea(build()), Qt::TopDockWidgetArea);
        ASSERT_EQ(picker()->y(), build()->y());
        ASSERT_EQ(navigator()->y(), build()->y());
        int d = 0;
        while (d > -20 && ((past(d) >= 128) != c.beyondHalf || past(d) == 0))
            --d;
        ASSERT_GT(d, -20) << "no place for the separator";
        const QPoint between(build()->geometry().right() + separator / 2 + 1, build()->y() + build()->height() / 2);
        if (d < 0) {
            pull(between, between + QPoint(d, 0), 4);
            Kestrova::Test::settleEvents(20);
        }
        ASSERT_EQ(past(0) >= 128, c.beyondHalf) << "the separator at " << build()->width();
        const std::map<const QDockWidget*, int> widths = DockPrivate::widthsAfterLeaving(main(), navigator());
        ASSERT_EQ(widths.size(), 2u);
        drag(navigator(), lowerQuarterOf(palette()));
        ASSERT_EQ(main()->dockWidgetArea(navigator()), main()->dockWidgetArea(palette())) << "in the right column";
        EXPECT_EQ(build()->width(), widths.at(build())) << "the build pane";
        EXPECT_EQ(picker()->width(), widths.at(picker())) << "the colour picker";
    }
}

// A pane leaving a top line beside a group for a new line next to the
// client area: the group stays over its tab strip, and the new line starts
// below that strip, as the place shows.
TEST_P(DockedSizes, APaneLeavingATopLineBesideAGroupForANewLineTakesThePlaceShown)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    drag(cutDock(), QPoint(client().center().x(), client().top() + 4));
    ASSERT_EQ(main()->dockWidgetArea(cutDock()), Qt::TopDockWidgetArea);
    drag(palette(), QPoint(cutDock()->geometry().center().x(), cutDock()->y() + captionHeight(cutDock()) / 2));
    ASSERT_TRUE(main()->tabifiedDockWidgets(cutDock()).contains(palette())) << "a group in the top line";
    // The dropped tab stands in front.
    drag(picker(), rightHalf(palette()));
    ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::TopDockWidgetArea);
    ASSERT_EQ(picker()->y(), palette()->y()) << "beside the group";
    QRect shown;
    drag(picker(), QPoint(client().center().x(), client().top() + 4), [&] { shown = dropPlace(); });
    grab(name("sizes-top-line-beside-group-new-line"));
    ASSERT_FALSE(shown.isEmpty()) << "no drop place";
    ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::TopDockWidgetArea);
    ASSERT_GT(picker()->y(), palette()->y()) << "a line of its own";
    tookPlace(picker(), shown, "a new top line below the group's");
}

// A pane alone in a column at the left that is not the one next to the
// client area (or in a line at the top) dropped at that edge of the client
// area as a new one: its column goes, the ones after it move over into its
// room, and the new one stands next to the client area where they end, as
// the place shows.
TEST_P(DockedSizes, APaneLeavingAnOuterColumnForANewOneTakesThePlaceShown)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    // Within the band of the client area's edge, which three columns at
    // the left leave narrow at the smallest size.
    const auto leftEdge = [&] {
        return QPoint(client().left() + std::clamp(client().width() / 6 - 1, 0, 4), client().center().y());
    };
    const auto topEdge = [&] { return QPoint(client().center().x(), client().top() + 4); };
    struct Case {
        const char* what;
        const char* grabbed;
        Qt::DockWidgetArea area;
        std::function<QPoint()> edge;
        std::function<QDockWidget*()> dragged, inner;
    } cases[] = {
        // The cut pane and the picker start in the outer column.
        {"a column at the left", "sizes-outer-column-left", Qt::LeftDockWidgetArea, leftEdge,
         [&] { return navigator(); }, [&] { return build(); }},
        {"a line at the top", "sizes-outer-line-top", Qt::TopDockWidgetArea, topEdge, [&] { return picker(); },
         [&] { return navigator(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        firstStart();
        if (HasFatalFailure())
            return;
        const bool left = c.area == Qt::LeftDockWidgetArea;
        const auto at = [left](QDockWidget* dock) { return left ? dock->x() : dock->y(); };
        QDockWidget* dragged = c.dragged();
        QDockWidget* inner = c.inner();
        drag(dragged, c.edge());
        drag(inner, c.edge());
        ASSERT_EQ(main()->dockWidgetArea(dragged), c.area);
        ASSERT_EQ(main()->dockWidgetArea(inner), c.area);
        ASSERT_GT(at(inner), at(dragged)) << "the other pane next to the client area";
        for (QDockWidget* dock : shownDocks()) {
            if (dock != dragged && main()->dockWidgetArea(dock) == c.area) {
                ASSERT_NE(at(dock), at(dragged)) << "alone in its own: " << dock->windowTitle().toStdString();
            }
        }
        QRect shown;
        drag(dragged, c.edge(), [&] { shown = dropPlace(); });
        grab(name(c.grabbed));
        ASSERT_FALSE(shown.isEmpty());
        ASSERT_EQ(main()->dockWidgetArea(dragged), c.area);
        EXPECT_GT(at(dragged), at(inner)) << "next to the client area";
        tookPlace(dragged, shown, "dropped as a new one");
    }
}

// The checker and the palette each dropped at the client area's left edge:
// four side columns, which at 960 x 600 the window cannot hold at their
// minimum widths. Each stands at its share, and the dock area gives the
// pixel the shares leave to the right column. The picker dropped on the
// navigator's lower half (the cut pane keeps the picker's column) is shown
// at the right column's place and width, to the pixel, and docks there: a
// pane measured a pixel narrower than it docks may wrap a row, and its
// place shown then lies a row off the one it takes. With the checker at
// the right edge instead, the right side's two columns share that pixel
// (the inner one has it); the picker, dropped first in a line at the top
// where it keeps its own least width, joins the outer one at its share:
// its least width would have the dock area take the inner column's pixel.
// With the picker first in a column of its own at the left, five columns
// stand at their shares; its drop leaves four, still at their shares of
// what the client area's pixel and the separators leave, and the place
// shows the right column at the width and place the drop gives it. The
// picker in front of the build pane in the top line, the group moved by
// its caption: the build pane follows at the column's narrowed width, not
// its own least width, which would widen the column past its place. The
// same group dropped beside the cut pane, a group with the replace table
// hidden behind it: the picker docks in a layout of the dock area that
// still holds it at its own least width, and the build pane, following,
// reads the column's width from it; the column keeps the width shown.
TEST_P(DockedSizes, ADropInColumnsAtTheirSharesShowsTheWidthTheColumnKeeps)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const auto leftEdge = [&] {
        return QPoint(client().left() + std::clamp(client().width() / 6 - 1, 0, 4), client().center().y());
    };
    const auto rightEdge = [&] {
        return QPoint(client().right() - std::clamp(client().width() / 6 - 1, 0, 4), client().center().y());
    };
    QDockWidget* checker = nullptr;
    // Where the picker stands before the checker and the palette move.
    enum class From { OuterColumn, TopLine, OwnColumn, TopLineGroup };
    struct Case {
        const char* what;
        const char* grabbed;
        From from;
        std::function<QDockWidget*()> aimed;
        Qt::DockWidgetArea area;
        bool aimedHidesATab = false;
    } cases[] = {
        {"from the outer left column to the right one", "sizes-drop-in-shared-columns", From::OuterColumn,
         [&] { return navigator(); }, Qt::RightDockWidgetArea},
        {"from a top line to a right column", "sizes-drop-in-shared-columns-from-line", From::TopLine,
         [&] { return checker; }, Qt::RightDockWidgetArea},
        {"from a left column it holds alone to the right one", "sizes-drop-in-shared-columns-from-own", From::OwnColumn,
         [&] { return navigator(); }, Qt::RightDockWidgetArea},
        {"a group from a top line to a right column", "sizes-drop-in-shared-columns-group-from-line",
         From::TopLineGroup, [&] { return checker; }, Qt::RightDockWidgetArea},
        {"a group from a top line to a group with a hidden tab", "sizes-drop-in-shared-columns-group-to-hidden",
         From::TopLineGroup, [&] { return cutDock(); }, Qt::LeftDockWidgetArea, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        firstStart();
        if (HasFatalFailure())
            return;
        const bool group = c.from == From::TopLineGroup;
        const bool fromTopLine = c.from == From::TopLine || group;
        if (group) {
            const QRect beside = build()->geometry();
            drag(picker(), QPoint(beside.center().x(), beside.top() + captionHeight(build()) / 2));
            ASSERT_TRUE(main()->tabifiedDockWidgets(picker()).contains(build())) << "no group of the build pane";
            dragCaption(picker(), QPoint(client().center().x(), client().top() + 4));
            ASSERT_TRUE(main()->tabifiedDockWidgets(picker()).contains(build())) << "the group came apart";
            ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::TopDockWidgetArea);
        } else if (fromTopLine) {
            drag(picker(), QPoint(client().center().x(), client().top() + 4));
            ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::TopDockWidgetArea);
        } else if (c.from == From::OwnColumn) {
            drag(picker(), leftEdge());
            ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::LeftDockWidgetArea);
            ASSERT_NE(picker()->x(), cutDock()->x()) << "a column of its own";
        }
        checker = frame->GetCheckerPanel()->dockWidget();
        for (QDockWidget* dock : {checker, palette()}) {
            drag(dock, fromTopLine && dock == checker ? rightEdge() : leftEdge());
            ASSERT_EQ(main()->dockWidgetArea(dock),
                      fromTopLine && dock == checker ? Qt::RightDockWidgetArea : Qt::LeftDockWidgetArea);
        }
        ASSERT_EQ(main()->dockWidgetArea(picker()), fromTopLine ? Qt::TopDockWidgetArea : Qt::LeftDockWidgetArea);
        ASSERT_EQ(main()->dockWidgetArea(cutDock()), Qt::LeftDockWidgetArea);
        ASSERT_EQ(main()->dockWidgetArea(navigator()), Qt::RightDockWidgetArea);
        if (c.aimedHidesATab) {
            QDockWidget* table = replaceInTheRightColumn();
            ASSERT_NE(table, nullptr);
            const QRect caption = c.aimed()->geometry();
            drag(table, QPoint(caption.center().x(), caption.top() + captionHeight(c.aimed()) / 2));
            ASSERT_TRUE(main()->tabifiedDockWidgets(table).contains(c.aimed()));
            table->hide();
            Kestrova::Test::settleEvents(30);
        }
        const QRect aimed = c.aimed()->geometry();
        QRect shown;
        const QPoint to(aimed.center().x(), aimed.bottom() - aimed.height() / 4);
        if (group)
            dragCaption(picker(), to, [&] { shown = dropPlace(); });
        else
            drag(picker(), to, [&] { shown = dropPlace(); });
        grab(name(c.grabbed));
        ASSERT_FALSE(shown.isEmpty());
        ASSERT_EQ(main()->dockWidgetArea(picker()), c.area);
        if (group) {
            ASSERT_TRUE(main()->tabifiedDockWidgets(picker()).contains(build())) << "the group came apart";
        }
        // The column the picker leaves goes, and the others widen.
        if (c.from != From::OwnColumn) {
            EXPECT_EQ(picker()->x(), aimed.x()) << "the column stays where it stood";
            EXPECT_EQ(picker()->width(), aimed.width());
        }
        EXPECT_EQ(shown.left(), picker()->x());
        EXPECT_EQ(shown.width(), picker()->width());
        // A group stands there with its strip.
        const QTabBar* strip = DockPrivate::tabBarOf(main(), picker());
        tookPlace(strip && strip->isVisible() ? picker()->geometry().united(strip->geometry()) : picker()->geometry(),
                  shown, "dropped in the column");
    }
}

// A line at the bottom pulled high, then the window made too short for it:
// it stands below the height chosen for it, the client area has nothing to
// give, and a line at the top stands at the floor of its tab group, the
// group's strip in it (at 1280 x 800 and 1440 x 900; at 960 x 600 the
// checker's floor holds it). The group's front tab dropped beside the
// checker takes the place shown: the top line's floor falls with the
// strip, and the bottom line takes back what the top line then gives. The
// navigator, in a bottom line of its own, then dropped beside the palette
// takes the place shown too: the room its line leaves goes to both lines
// held below their heights, in equal parts.
TEST_P(DockedSizes, ADropThatLowersATopLinesFloorShowsWhatTheHeldLineAcrossTakes)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
    // The bottom line: the cut pane; the top line: the build pane, with the
    // palette as a tab in front of it, and the checker.
    drag(cutDock(), QPoint(client().center().x(), client().bottom() - 4));
    drag(build(), QPoint(client().center().x(), client().top() + 4));
    QRect aimed = build()->geometry();
    drag(checker, QPoint(aimed.right() - aimed.width() / 4, aimed.center().y()));
    aimed = build()->geometry();
    drag(palette(), QPoint(aimed.center().x(), aimed.top() + captionHeight(build()) / 2));
    ASSERT_EQ(main()->dockWidgetArea(cutDock()), Qt::BottomDockWidgetArea);
    ASSERT_EQ(main()->dockWidgetArea(build()), Qt::TopDockWidgetArea);
    ASSERT_EQ(palette()->y(), checker->y()) << "the group beside the checker";
    ASSERT_TRUE(main()->tabifiedDockWidgets(palette()).contains(build())) << "no group of the palette";
    // The separator over the bottom line pulled up, then the window made
    // shorter than its lines.
    const QPoint from(client().center().x(), client().bottom() + 3);
    const int chosen = pullThenLower(from, QPoint(from.x(), client().top() + 10), 3, {cutDock()})[0];
    ASSERT_LT(cutDock()->height(), chosen) << "the short window holds the bottom line below its height";
    aimed = checker->geometry();
    QRect shown;
    drag(palette(), QPoint(aimed.right() - aimed.width() / 4, aimed.center().y()), [&] { shown = dropPlace(); });
    grab(name("sizes-top-floor-lowered"));
    ASSERT_FALSE(shown.isEmpty());
    ASSERT_FALSE(main()->tabifiedDockWidgets(palette()).contains(build())) << "the palette stayed in the group";
    ASSERT_EQ(palette()->y(), checker->y()) << "beside the checker";
    tookPlace(palette(), shown, "beside the checker");
    captionsAndPlaces("beside the checker");
    // The navigator in a bottom line of its own, then dropped beside the
    // palette: its line's room goes to the lines held below their heights.
    drag(navigator(), QPoint(client().center().x(), client().bottom() - 1));
    ASSERT_EQ(main()->dockWidgetArea(navigator()), Qt::BottomDockWidgetArea);
    aimed = palette()->geometry();
    drag(navigator(), QPoint(aimed.right() - aimed.width() / 4, aimed.center().y()), [&] { shown = dropPlace(); });
    ASSERT_FALSE(shown.isEmpty());
    ASSERT_EQ(navigator()->y(), palette()->y()) << "beside the palette";
    tookPlace(navigator(), shown, "the navigator beside the palette");
    captionsAndPlaces("the navigator beside the palette");
}

// A line at the bottom and one at the top, each pulled high, then held a
// little below the height chosen by a window lowered past what the client
// area has to give, the client row at the side columns' captions (at
// 960 x 600 the build pane's floor is its full height at the bottom, and
// only the top line is held). The checker, dropped from the right column
// beside the top line's cut pane, frees its caption's room in that row: the
// client area gives that up first, as the dock area shrinks its box, and
// only what it still lacks comes from the lines, so the place shows the top
// line at the height it takes back.
TEST_P(DockedSizes, APaneLeavingAColumnForATopLineShowsWhatTheClientGivesTheHeldLines)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main());
    QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
    drag(cutDock(), QPoint(client().center().x(), client().top() + 4));
    drag(build(), QPoint(client().center().x(), client().bottom() - 4));
    ASSERT_EQ(main()->dockWidgetArea(cutDock()), Qt::TopDockWidgetArea);
    ASSERT_EQ(main()->dockWidgetArea(build()), Qt::BottomDockWidgetArea);
    ASSERT_EQ(main()->dockWidgetArea(checker), Qt::RightDockWidgetArea);
    ASSERT_GT(columnOf(checker).size(), 1u) << "the checker alone in its column";
    const QPoint over(client().center().x(), client().bottom() + 3);
    pull(over, over - QPoint(0, 60));
    Kestrova::Test::settleEvents(20);
    const QPoint under(client().center().x(), client().top() - 3);
    pull(under, under + QPoint(0, 60));
    Kestrova::Test::settleEvents(20);
    // The client row down to the side columns' captions, and 24 px more.
    int captions = 0;
    for (QDockWidget* dock : shownDocks()) {
        const Qt::DockWidgetArea area = main()->dockWidgetArea(dock);
        if (area != Qt::LeftDockWidgetArea && area != Qt::RightDockWidgetArea)
            continue;
        int column = -separator;
        for (QDockWidget* other : columnOf(dock))
            column += captionHeight(other) + separator;
        captions = std::max(captions, column);
    }
    const int top = cutDock()->height();
    frame->widget()->resize(GetParam().width(), frame->widget()->height() - (client().height() - captions) - 24);
    Kestrova::Test::settleEvents(50);
    ASSERT_LT(cutDock()->height(), top) << "the lower window holds the top line below its height";
    dropsBeside(checker, cutDock(), rightHalf(cutDock()), "sizes-held-lines-client-gives", "beside the cut pane");
    captionsAndPlaces("beside the cut pane");
}

// The cut pane in a top line pulled to its floor and the room a caption of
// the right column frees, the build pane as a tab in front of the palette
// in a bottom line (whose choice, the palette's, is below the build pane's
// floor), then the window lowered until the client row is at the side
// columns' captions, the top line at its floor below its choice and the
// bottom line levelled 12 px below its floor. The checker, dropped from the
// right column beside the cut pane, frees its caption's room in that row,
// all the top line lacks: the bottom line takes its floor back first, as
// the lines' layout gives every pane its floor whole before a choice is
// served, and the top line grows by what is left, as its place shows.
TEST_P(DockedSizes, ADropBesideAHeldTopLineShowsTheLevelledLineAcrossTakeItsFloorBackFirst)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main());
    QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
    drag(cutDock(), QPoint(client().center().x(), client().top() + 4));
    drag(palette(), QPoint(client().center().x(), client().bottom() - 4));
    const QRect aimed = palette()->geometry();
    drag(build(), QPoint(aimed.center().x(), aimed.top() + captionHeight(palette()) / 2));
    ASSERT_EQ(main()->dockWidgetArea(cutDock()), Qt::TopDockWidgetArea);
    ASSERT_EQ(main()->dockWidgetArea(build()), Qt::BottomDockWidgetArea);
    ASSERT_TRUE(main()->tabifiedDockWidgets(palette()).contains(build())) << "no group of the palette";
    ASSERT_EQ(main()->dockWidgetArea(checker), Qt::RightDockWidgetArea);
    QDockWidget* front = main()->rect().intersects(build()->geometry()) ? build() : palette();
    ASSERT_TRUE(DockPrivate::tabBarOf(main(), front));
    // The dock area may hand the group another bar as it lays out.
    const auto strip = [&] {
        const QTabBar* bar = DockPrivate::tabBarOf(main(), front);
        return bar ? bar->height() : 0;
    };
    const auto bottomLine = [&] { return front->height() + strip(); };
    const int bottomFloor = std::max(floorOf(build()), floorOf(palette())) + strip();
    const int freed = captionHeight(checker) + separator;
    const QPoint under(client().center().x(), client().top() - 3);
    pull(under, under + QPoint(0, floorOf(cutDock()) + freed - cutDock()->height()));
    Kestrova::Test::settleEvents(20);
    ASSERT_EQ(cutDock()->height(), floorOf(cutDock()) + freed) << "the top line pulled";
    constexpr int levelled = 12;
    ASSERT_GT(bottomFloor - levelled, floorOf(cutDock())) << "the bottom line's floor no higher than the top line's";
    const int captions = rightColumnCaptions() - separator;
    frame->widget()->resize(GetParam().width(), frame->widget()->height() - (client().height() - captions) - freed -
                                                    (bottomLine() - bottomFloor) - levelled);
    Kestrova::Test::settleEvents(50);
    ASSERT_EQ(cutDock()->height(), floorOf(cutDock())) << "the top line at its floor";
    ASSERT_EQ(bottomLine(), bottomFloor - levelled) << "the bottom line levelled below its floor";
    dropsBeside(checker, cutDock(), rightHalf(cutDock()), "sizes-levelled-line-across", "beside the cut pane");
    EXPECT_EQ(bottomLine(), bottomFloor) << "the bottom line's floor taken back";
    EXPECT_EQ(cutDock()->height(), floorOf(cutDock()) + freed - levelled) << "the top line's part of the room";
    captionsAndPlaces("beside the cut pane");
}

// A line at the top of two panes pulled high, so that each keeps the
// line's height as chosen, then the picker dropped on the navigator's
// caption: the group the two form asks for that height and its tab strip,
// the palette beside it for the height alone, and the line stands at the
// palette's. The palette dropped beside the build pane, in a line under
// it, leaves the group the height the line stood at, the navigator's tab
// behind too, and the drop takes the place shown.
TEST_P(DockedSizes, APaneLeavingAGroupsLineLeavesEveryTabTheLinesHeight)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const auto topEdge = [&] { return QPoint(client().center().x(), client().top() + 4); };
    drag(navigator(), topEdge());
    QRect aimed = navigator()->geometry();
    drag(palette(), QPoint(aimed.right() - aimed.width() / 4, aimed.center().y()));
    ASSERT_EQ(main()->dockWidgetArea(navigator()), Qt::TopDockWidgetArea);
    ASSERT_EQ(palette()->y(), navigator()->y()) << "beside the navigator";
    const QPoint from(client().center().x(), client().top() - 3);
    pull(from, QPoint(from.x(), from.y() + client().height() / 3));
    Kestrova::Test::settleEvents(20);
    aimed = navigator()->geometry();
    drag(picker(), QPoint(aimed.center().x(), aimed.top() + captionHeight(navigator()) / 2));
    ASSERT_TRUE(main()->tabifiedDockWidgets(picker()).contains(navigator())) << "no group of the picker";
    const Heights grouped = shownHeights();
    restart();
    sameHeights(shownHeights(), grouped, 4, "the group over a restart");
    drag(build(), topEdge());
    ASSERT_EQ(main()->dockWidgetArea(build()), Qt::TopDockWidgetArea);
    ASSERT_GT(build()->y(), palette()->y()) << "a line of its own, under the group's";
    aimed = build()->geometry();
    dropsBeside(palette(), build(), QPoint(aimed.left() + aimed.width() / 4, aimed.center().y()),
                "sizes-group-line-left", "beside the build pane");
    captionsAndPlaces("beside the build pane");
}

// A line at the bottom of the build pane, the palette and the cut pane, the
// picker dropped on the build pane's caption so that the build pane stands
// behind it, holding the line at its floor with the group's strip; the cut
// pane dragged into the right column, which lacks room: the line stays
// where the build pane's floor holds it, so the cut pane docks where its
// place showed (the place reckoned the group at its front tab's floor).
TEST_P(DockedSizes, APaneLeavingALineBesideAGroupHeldByATabBehindTakesThePlaceShown)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    drag(build(), QPoint(client().center().x(), client().bottom() - 4));
    ASSERT_EQ(main()->dockWidgetArea(build()), Qt::BottomDockWidgetArea);
    drag(palette(), rightHalf(build()));
    drag(cutDock(), rightHalf(palette()));
    ASSERT_EQ(palette()->y(), build()->y()) << "the palette beside the build pane";
    ASSERT_EQ(cutDock()->y(), build()->y()) << "the cut pane beside the palette";
    const QRect aimed = build()->geometry();
    drag(picker(), QPoint(aimed.center().x(), aimed.top() + captionHeight(build()) / 2));
    ASSERT_TRUE(main()->tabifiedDockWidgets(picker()).contains(build())) << "no group of the picker";
    ASSERT_FALSE(main()->rect().intersects(build()->geometry())) << "the build pane behind the picker";
    QDockWidget* lowest = nullptr;
    for (QDockWidget* dock : shownDocks())
        if (main()->dockWidgetArea(dock) == Qt::RightDockWidgetArea && !dock->visibleRegion().isEmpty() &&
            (!lowest || dock->y() > lowest->y()))
            lowest = dock;
    ASSERT_NE(lowest, nullptr) << "no right column";
    const QRect below = lowest->geometry();
    QRect shown;
    drag(cutDock(), QPoint(below.center().x(), below.bottom() - below.height() / 4), [&] { shown = dropPlace(); });
    grab(name("sizes-line-group-behind-left"));
    ASSERT_FALSE(shown.isEmpty()) << "no drop place";
    ASSERT_EQ(main()->dockWidgetArea(cutDock()), Qt::RightDockWidgetArea);
    tookPlace(cutDock(), shown, "the cut pane dropped below the right column");
}

// Two lines at the bottom, the palette's at its floor and the cut pane's
// under it pulled high, then the window made shorter than the cut pane's
// line and the right column's captions need: the captions hold the client
// row, and the cut pane's line stands below its height. The navigator,
// dragged out of the column beside the palette or into a new column at the
// right, frees its caption's room there: the cut pane's line takes it back
// as the dock area lays the lines out again, and moves the palette's line
// away from the edge as the place shows. So does the palette's own line,
// which it held alone, as the palette leaves it for a new column, a place
// above the right column or a tab of the navigator there. With a line at
// the top pulled high too, and the window made lower still, the top line
// stands below its height as well: the dock area shares the room the
// navigator frees between the two sides, and the place shows the cut
// pane's line taking its side's part of it, not all of it. Where the
// palette's line is held below its height too, the bottom's two lines and
// the top one still share it by side, in equal parts, not one part a line.
TEST_P(DockedSizes, APaneLeavingASideColumnLetsTheHeldLinesTakeTheRoomItFrees)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const auto newColumn = [&](QDockWidget* dragged, const char* grabbed, const char* when) {
        QRect shown;
        drag(dragged, QPoint(client().right() - 4, client().center().y()), [&] { shown = dropPlace(); });
        grab(name(grabbed));
        ASSERT_FALSE(shown.isEmpty()) << "no drop place";
        ASSERT_EQ(main()->dockWidgetArea(dragged), Qt::RightDockWidgetArea);
        for (QDockWidget* dock : shownDocks()) {
            if (dock != dragged && main()->dockWidgetArea(dock) == Qt::RightDockWidgetArea) {
                ASSERT_NE(dock->x(), dragged->x()) << "alone: " << dock->windowTitle().toStdString();
            }
        }
        tookPlace(dragged, shown, when);
    };
    const auto besidePalette = [&](const char* grabbed, const char* when) {
        const QRect aimed = palette()->geometry();
        dropsBeside(navigator(), palette(), QPoint(aimed.right() - aimed.width() / 4, aimed.center().y()), grabbed,
                    when);
    };
    struct Case {
        const char* what;
        const char* grabbed;
        std::function<void()> drop;
        bool topLine = false;     // the checker a line at the top, pulled high
        int lower = 30;           // what the lines lack once the window is lowered
        bool paletteFloor = true; // the palette's line pulled down to its floor
    } cases[] = {
        {"beside the palette", "sizes-held-line-column-freed",
         [&] { besidePalette("sizes-held-line-column-freed", "beside the palette"); }},
        // Alone in a new column, the navigator needs no more of the client
        // row than its caption.
        {"a new column at the right", "sizes-held-line-new-column",
         [&] { newColumn(navigator(), "sizes-held-line-new-column", "a new column at the right"); }},
        // The palette's line goes, and the cut pane's takes its room.
        {"the palette's line for a new column", "sizes-held-line-left-alone",
         [&] { newColumn(palette(), "sizes-held-line-left-alone", "the palette's line for a new column"); }},
        // So it does where the palette joins the right column, which stands
        // at its captions (above its top pane, or a tab of a pane): that
        // column gets only what the cut pane's line leaves of the room.
        {"the palette's line for a place above the right column", "sizes-held-line-alone-above",
         [&] {
             QDockWidget* first = columnOf(navigator()).front();
             const QRect aimed = first->geometry();
             QRect shown;
             drag(palette(), QPoint(aimed.center().x(), aimed.top() + 1), [&] { shown = dropPlace(); });
             grab(name("sizes-held-line-alone-above"));
             ASSERT_FALSE(shown.isEmpty()) << "no drop place";
             ASSERT_EQ(main()->dockWidgetArea(palette()), Qt::RightDockWidgetArea);
             ASSERT_TRUE(main()->tabifiedDockWidgets(palette()).isEmpty()) << "a tab";
             ASSERT_LT(palette()->y(), first->y()) << "not above " << first->windowTitle().toStdString();
             tookPlace(palette(), shown, "the palette's line for a place above the right column");
         }},
        {"the palette's line for a tab of the navigator", "sizes-held-line-alone-tab",
         [&] {
             const QRect aimed = navigator()->geometry();
             QRect shown;
             drag(palette(), QPoint(aimed.center().x(), aimed.top() + captionHeight(navigator()) / 2),
                  [&] { shown = dropPlace(); });
             grab(name("sizes-held-line-alone-tab"));
             ASSERT_FALSE(shown.isEmpty()) << "no drop place";
             ASSERT_TRUE(main()->tabifiedDockWidgets(palette()).contains(navigator())) << "no group";
             tookPlace(withStripOf(palette()->geometry(), palette()), shown,
                       "the palette's line for a tab of the navigator");
         }},
        {"beside the palette, a top line held too", "sizes-held-lines-both-sides-column-freed",
         [&] { besidePalette("sizes-held-lines-both-sides-column-freed", "beside the palette, a top line held"); },
         true, 80},
        // Both lines at the bottom held and the top one: the dock area
        // shares the caption the navigator frees between the two sides in
        // equal parts, not between the three lines.
        {"a new column at the right, both bottom lines and a top line held", "sizes-held-lines-three-new-column",
         [&] {
             newColumn(navigator(), "sizes-held-lines-three-new-column",
                       "a new column at the right, both bottom lines and a top line held");
         },
         true, 80, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        firstStart();
        if (HasFatalFailure())
            return;
        QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
        if (c.topLine) {
            drag(checker, QPoint(client().center().x(), client().top() + 4));
            ASSERT_EQ(main()->dockWidgetArea(checker), Qt::TopDockWidgetArea);
            pull(QPoint(client().center().x(), client().top() - 3),
                 QPoint(client().center().x(), client().top() + client().height() * 2 / 3));
            Kestrova::Test::settleEvents(20);
        }
        const int topChosen = c.topLine ? checker->height() : 0;
        drag(palette(), QPoint(client().center().x(), client().bottom() - 4));
        drag(cutDock(), QPoint(client().center().x(), client().bottom() - 4));
        ASSERT_EQ(main()->dockWidgetArea(cutDock()), Qt::BottomDockWidgetArea);
        ASSERT_EQ(main()->dockWidgetArea(palette()), Qt::BottomDockWidgetArea);
        ASSERT_GT(cutDock()->y(), palette()->y()) << "the cut pane's line at the window's edge";
        const QPoint over(client().center().x(), client().bottom() + 3);
        pull(over, QPoint(over.x(), client().top() + client().height() / 4));
        Kestrova::Test::settleEvents(20);
        if (c.paletteFloor) {
            const QPoint between(client().center().x(), cutDock()->y() - 3);
            pull(between, QPoint(between.x(), palette()->y()));
            Kestrova::Test::settleEvents(20);
        }
        const int paletteChosen = palette()->height();
        // The client row at the right column's captions, and a little less.
        const int captions = rightColumnCaptions();
        const int tall = cutDock()->height();
        frame->widget()->resize(GetParam().width(), GetParam().height() - (client().height() - captions) - c.lower);
        Kestrova::Test::settleEvents(50);
        ASSERT_LT(cutDock()->height(), tall) << "the shorter window holds the cut pane's line below its height";
        if (c.topLine) {
            ASSERT_LT(checker->height(), topChosen) << "and the top line below its own";
        }
        if (!c.paletteFloor) {
            ASSERT_LT(palette()->height(), paletteChosen) << "and the palette's line below its own";
        }
        ASSERT_GT(cutDock()->height(), frame->GetCutPanel()->GetLeastHeight()) << "above its floor";
        ASSERT_EQ(main()->dockWidgetArea(navigator()), Qt::RightDockWidgetArea);
        c.drop();
        if (HasFatalFailure())
            return;
        captionsAndPlaces(c.what);
    }
}

// Lines at the top and bottom held below their floors by a window too low
// for them, both asked for more: a pane leaving the right column for a new
// column frees a caption of the client row. Where that holds both floors,
// the lines take them back from it first; where it does not, the window
// still levels the lines, the one with the higher floor taking the room
// while the other stays at its own (equal parts would raise that one above
// its floor, the other still below its own), as its drop place shows.
TEST_P(DockedSizes, ANewColumnBesideLinesBelowTheirFloorsShowsTheFloorsTakenBack)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent);
    const struct {
        const char* what;
        const char* grabbed;
        bool levelled; // the freed caption less than the floors lack
    } cases[] = {
        {"the floors taken back", "sizes-new-column-lines-floors", false},
        {"the lines still levelled", "sizes-new-column-lines-levelled", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        firstStart();
        if (HasFatalFailure())
            return;
        drag(palette(), QPoint(client().center().x(), client().top() + 4));
        drag(cutDock(), QPoint(client().center().x(), client().bottom() - 4));
        ASSERT_EQ(main()->dockWidgetArea(palette()), Qt::TopDockWidgetArea);
        ASSERT_EQ(main()->dockWidgetArea(cutDock()), Qt::BottomDockWidgetArea);
        // The top line asked for much more than the bottom one.
        const QPoint under(client().center().x(), client().top() - 3);
        pull(under, QPoint(under.x(), client().top() + client().height() / 2));
        Kestrova::Test::settleEvents(20);
        const int captions = rightColumnCaptions();
        const int aboveFloors = palette()->height() - floorOf(palette()) + cutDock()->height() - floorOf(cutDock());
        const int freed = captionHeight(navigator()) + separator;
        const int lack = c.levelled ? freed + 12 : 20;
        frame->widget()->resize(GetParam().width(),
                                GetParam().height() - (client().height() - captions) - aboveFloors - lack);
        Kestrova::Test::settleEvents(50);
        ASSERT_LT(std::min(palette()->height() - floorOf(palette()), cutDock()->height() - floorOf(cutDock())), 0)
            << "a line below its floor";
        dropsInANewColumn(navigator(), true, c.grabbed, "a new column beside lines below their floors");
        if (HasFatalFailure())
            return;
        captionsAndPlaces("a new column beside lines below their floors");
    }
}

// A top line of the palette and the cut pane, whose floor holds it, and a
// bottom line of the build pane pulled high, then the window made lower
// than the lines' floors and the right column's captions need: the window
// levels the bottom line below its floor, the top line at its own. The cut
// pane dragged to the client area's right edge leaves the top line to the
// palette's floor, and the lines share the room anew, the bottom line
// taking its floor back from the top one: the new column moves up with the
// client row, as its place shows.
TEST_P(DockedSizes, APaneLeavingALevelledTopLineForANewColumnTakesThePlaceShown)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main());
    drag(palette(), QPoint(client().center().x(), client().top() + 4));
    drag(cutDock(), rightHalf(palette()));
    drag(build(), QPoint(client().center().x(), client().bottom() - 4));
    ASSERT_EQ(main()->dockWidgetArea(palette()), Qt::TopDockWidgetArea);
    ASSERT_EQ(cutDock()->y(), palette()->y()) << "the cut pane beside the palette";
    ASSERT_EQ(main()->dockWidgetArea(build()), Qt::BottomDockWidgetArea);
    const QPoint over(client().center().x(), client().bottom() + 3);
    pull(over, over - QPoint(0, 60));
    Kestrova::Test::settleEvents(20);
    const int captions = rightColumnCaptions() - separator;
    // Short of the floors by less than the bottom line's stands above the
    // top line's: the window levels the highest line first.
    ASSERT_GT(floorOf(build()), floorOf(cutDock())) << "the build pane's floor over the cut pane's";
    const int lack = std::clamp((floorOf(build()) - floorOf(cutDock())) / 2, 1, 20);
    const int aboveFloors = cutDock()->height() - floorOf(cutDock()) + build()->height() - floorOf(build());
    frame->widget()->resize(GetParam().width(),
                            frame->widget()->height() - (client().height() - captions) - aboveFloors - lack);
    Kestrova::Test::settleEvents(50);
    ASSERT_LT(build()->height(), floorOf(build())) << "the bottom line levelled below its floor";
    ASSERT_GE(cutDock()->height(), floorOf(cutDock())) << "the top line at its floor";
    dropsInANewColumn(cutDock(), true, "sizes-levelled-top-line-new-column", "a new column from a levelled top line");
    if (HasFatalFailure())
        return;
    captionsAndPlaces("a new column from a levelled top line");
}

// A top line of the palette and the cut pane, whose floor holds it, and a
// bottom line of the build pane alone, dropped on the checker's caption and
// the checker hidden, so that no height is chosen for it; the colour picker
// below the navigator in the right column. The window made lower than the
// lines' floors and the column's captions need levels the lines, the build
// pane's below its floor. The cut pane dropped on the navigator's caption
// leaves the top line to the palette's floor: the lines' layout gives the
// build pane its whole floor back out of that room, and the column, which
// needs the group's tab strip too, moves up by what the top line gives
// beyond it. Reckoned as the levelled line stands, the place showed the
// group and the picker's band lower by what that line takes back.
TEST_P(DockedSizes, APaneLeavingALineForAGroupBesideALevelledLineOfNoChoiceTakesThePlaceShown)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const auto onCaption = [&](QDockWidget* dock) {
        return QPoint(dock->geometry().center().x(), dock->y() + captionHeight(dock) / 2);
    };
    QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
    drag(palette(), QPoint(client().center().x(), client().top() + 4));
    drag(cutDock(), rightHalf(palette()));
    drag(checker, QPoint(client().center().x(), client().bottom() - 4));
    drag(build(), onCaption(checker));
    ASSERT_TRUE(main()->tabifiedDockWidgets(build()).contains(checker)) << "no group of the checker";
    frame->OnCmdMsg(UINT(frame->GetCheckerPanel()->GetDlgCtrlID()), CN_COMMAND, nullptr, nullptr);
    Kestrova::Test::settleEvents(30);
    const QRect below = navigator()->geometry();
    drag(picker(), QPoint(below.center().x(), below.bottom() - below.height() / 4));
    ASSERT_EQ(cutDock()->y(), palette()->y()) << "the cut pane beside the palette";
    ASSERT_EQ(main()->dockWidgetArea(build()), Qt::BottomDockWidgetArea);
    ASSERT_EQ(DockPrivate::chosenOf(build()), 0) << "a height chosen for the bottom line";
    ASSERT_EQ(columnOf(navigator()), (std::vector<QDockWidget*>{navigator(), picker()}));
    const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main());
    const int captions = rightColumnCaptions() - separator;
    const int aboveFloors = cutDock()->height() - floorOf(cutDock()) + build()->height() - floorOf(build());
    frame->widget()->resize(GetParam().width(),
                            frame->widget()->height() - (client().height() - captions) - aboveFloors - 10);
    Kestrova::Test::settleEvents(50);
    ASSERT_LT(build()->height(), floorOf(build())) << "the bottom line levelled below its floor";
    QRect shown;
    std::vector<QRect> marks;
    drag(cutDock(), onCaption(navigator()), [&] {
        shown = dropPlace();
        marks = collapsedMarks();
    });
    grabDropPlace(name("sizes-levelled-line-group-drop"));
    ASSERT_FALSE(shown.isEmpty()) << "no drop place";
    ASSERT_TRUE(main()->tabifiedDockWidgets(navigator()).contains(cutDock())) << "no tab of the navigator's group";
    EXPECT_EQ(build()->height(), floorOf(build())) << "the bottom line takes its floor back";
    tookPlace(withStripOf(cutDock()->geometry(), cutDock()), shown, "the group with the cut pane");
    ASSERT_LT(picker()->height(), floorOf(picker())) << "the picker open below the group";
    ASSERT_EQ(marks.size(), 1u) << "one pane marked collapsed";
    tookPlace(picker(), marks.front(), "the picker's mark");
    captionsAndPlaces("the cut pane in the navigator's group");
}

// Two lines at the top, the picker's pulled high at the window's edge and
// the cut pane's under it, then the window made a little lower than their
// floors and the right column's captions need: the lines stand levelled
// below their floors. The navigator dropped beside the picker frees its
// caption's room in the client row, enough for both floors: each line
// takes its floor back before the picker's line takes any of its height,
// as the place shows.
TEST_P(DockedSizes, ADropBesideALineWhereTheLinesTakeTheirFloorsBackTakesThePlaceShown)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const auto topBand = [&] { return QPoint(client().center().x(), client().top() + 4); };
    const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent);
    drag(picker(), topBand());
    const QPoint under(client().center().x(), client().top() - 3);
    pull(under, QPoint(under.x(), client().top() + client().height() / 2));
    Kestrova::Test::settleEvents(20);
    drag(cutDock(), topBand());
    ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::TopDockWidgetArea);
    ASSERT_EQ(main()->dockWidgetArea(cutDock()), Qt::TopDockWidgetArea);
    ASSERT_GT(cutDock()->y(), picker()->geometry().bottom()) << "the picker's line at the window's edge";
    // Every line at its floor and the client row at the captions, then
    // less by nearly what the navigator's caption frees.
    const int captions = rightColumnCaptions() - separator;
    const int aboveFloors = picker()->height() - floorOf(picker()) + cutDock()->height() - floorOf(cutDock());
    const int freed = captionHeight(navigator()) + separator;
    frame->widget()->resize(GetParam().width(),
                            GetParam().height() - (client().height() - captions) - aboveFloors - (freed - 2));
    Kestrova::Test::settleEvents(50);
    ASSERT_LT(cutDock()->height(), floorOf(cutDock())) << "the lines levelled below their floors";
    const QRect aimed = picker()->geometry();
    dropsBeside(navigator(), picker(), QPoint(aimed.right() - aimed.width() / 4, aimed.center().y()),
                "sizes-lines-floors-back", "beside the picker");
    captionsAndPlaces("beside the picker, the lines' floors taken back");
}

// Two lines at the bottom: the colour-replace pane and the palette in the
// inner one, the navigator in the outer one, in a group whose other tab
// (the checker) is hidden, so that no height is chosen for that line. The
// picker dropped beside the colour-replace pane narrows it, and its table
// wraps into more rows: the inner line grows to that floor out of the
// client row, the side columns giving way, and the outer line keeps its
// height, as the place showed (the dock area, told the floor only once the
// pane is laid out at its new width, would take the growth from the outer
// line).
TEST_P(DockedSizes, ADropThatRaisesALineToANarrowedFloorTakesThePlaceShownOverALineWithNoChoice)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    QDockWidget* replace = replaceInTheRightColumn();
    ASSERT_NE(replace, nullptr);
    QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
    drag(replace, QPoint(client().center().x(), client().bottom() - 4));
    drag(palette(), rightHalf(replace));
    // The line pulled down to its floor, so that a narrower table raises it.
    const QPoint over(client().center().x(), client().bottom() + 3);
    pull(over, QPoint(over.x(), main()->height() - 4));
    Kestrova::Test::settleEvents(20);
    drag(checker, QPoint(client().center().x(), client().bottom() - 4));
    const QRect caption = checker->geometry();
    drag(navigator(), QPoint(caption.x() + 40, caption.y() + captionHeight(checker) / 2));
    frame->OnCmdMsg(UINT(frame->GetCheckerPanel()->GetDlgCtrlID()), CN_COMMAND, nullptr, nullptr);
    Kestrova::Test::settleEvents(30);
    ASSERT_EQ(main()->dockWidgetArea(replace), Qt::BottomDockWidgetArea);
    ASSERT_EQ(palette()->y(), replace->y());
    ASSERT_EQ(main()->dockWidgetArea(navigator()), Qt::BottomDockWidgetArea);
    ASSERT_GT(navigator()->y(), replace->geometry().bottom()) << "the navigator's line at the window's edge";
    ASSERT_EQ(DockPrivate::chosenOf(navigator()), 0) << "no height chosen for the outer line";
    const int outer = navigator()->height();
    const int before = replace->height();
    dropsBeside(picker(), replace, rightHalf(replace), "sizes-narrowed-floor-line", "beside the colour-replace pane");
    EXPECT_GT(replace->height(), before) << "the narrowed table raises its line";
    EXPECT_EQ(navigator()->height(), outer) << "the outer line keeps its height";
    captionsAndPlaces("beside the colour-replace pane");
}

// A line at the bottom pulled high, then a pane that comes into the right
// column (dropped there, or shown again from its menu), which can no longer
// hold every floor beside the line: the line keeps its height, the column
// keeps some panes at their captions, and a restart gives back the same
// heights (the side panes' minimums, taken anew from their floors, would
// otherwise hold the line lower).
TEST_P(DockedSizes, ALineBesideACollapsedColumnKeepsItsHeightOverARestart)
{
    const auto menu = [&](CDockablePane* pane) {
        frame->OnCmdMsg(UINT(pane->GetDlgCtrlID()), CN_COMMAND, nullptr, nullptr);
        Kestrova::Test::settleEvents(30);
    };
    struct Case {
        const char* what;
        const char* grabbed;
        std::function<void()> before; // before the line is pulled
        std::function<void()> steps;
    } cases[] = {
        {"the picker dropped below the build pane", "sizes-line-beside-dropped", [] {},
         [&] {
             const QRect aimed = build()->geometry();
             drag(picker(), QPoint(aimed.center().x(), aimed.bottom() - aimed.height() / 4));
             ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::RightDockWidgetArea);
         }},
        {"the navigator hidden, then shown again", "sizes-line-beside-shown", [&] { menu(frame->GetNavigatorPanel()); },
         [&] {
             menu(frame->GetNavigatorPanel());
             ASSERT_TRUE(frame->GetNavigatorPanel()->IsVisible());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        firstStart();
        if (HasFatalFailure())
            return;
        const QRect central = main()->centralWidget()->geometry();
        drag(palette(), QPoint(central.center().x(), central.bottom() - 4));
        ASSERT_EQ(main()->dockWidgetArea(palette()), Qt::BottomDockWidgetArea);
        c.before();
        const QPoint from(palette()->geometry().center().x(), palette()->y() - 2);
        pull(from, QPoint(from.x(), main()->height() / 4));
        Kestrova::Test::settleEvents(20);
        const int line = palette()->height();
        c.steps();
        if (HasFatalFailure())
            return;
        grab(name(c.grabbed));
        EXPECT_NEAR(palette()->height(), line, 2) << "the line keeps the height pulled";
        const Heights left = shownHeights();
        restart();
        grab(name((std::string(c.grabbed) + "-restarted").c_str()));
        sameHeights(shownHeights(), left, 4, "after a restart");
    }
}

// Two columns at the left (the cut pane in the outer one, the picker in the
// inner one), one of them hidden, then the checker docked at the left by
// the docking manager: the dock area lays it under both columns, across the
// side. The hidden pane shown again comes back into the one column there,
// above the pane shown (or below it, shown from the inner column), not
// beside it under the checker's span, and a pane dropped on the upper part
// of the other pane's body docks above it where its place showed.
TEST_P(DockedSizes, APaneShownWhereItsColumnWentJoinsTheColumnAndADropThereTakesThePlaceShown)
{
    const auto menu = [&](CDockablePane* pane) {
        frame->OnCmdMsg(UINT(pane->GetDlgCtrlID()), CN_COMMAND, nullptr, nullptr);
        Kestrova::Test::settleEvents(30);
    };
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    struct Case {
        const char* what;
        const char* grabbed;
        std::function<CDockablePane*()> hidden;
        std::function<QDockWidget*()> stays;
        bool above; // the hidden pane comes back above the pane that stays
    } cases[] = {
        {"the outer column's pane", "sizes-shown-outer-column", [&] { return frame->GetCutPanel(); },
         [&] { return picker(); }, true},
        {"the inner column's pane", "sizes-shown-inner-column", [&] { return frame->GetColorPanel(); },
         [&] { return cutDock(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        firstStart();
        if (HasFatalFailure())
            return;
        drag(picker(), QPoint(client().left() + 4, client().center().y()));
        ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::LeftDockWidgetArea);
        ASSERT_GT(picker()->x(), cutDock()->geometry().right()) << "two columns at the left";
        menu(c.hidden());
        ASSERT_FALSE(c.hidden()->IsVisible());
        QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
        frame->GetDockingManager().DockPane(frame->GetCheckerPanel(), CBRS_ALIGN_LEFT);
        Kestrova::Test::settleEvents(30);
        ASSERT_EQ(main()->dockWidgetArea(checker), Qt::LeftDockWidgetArea);
        menu(c.hidden());
        ASSERT_TRUE(c.hidden()->IsVisible());
        QDockWidget* shownAgain = c.hidden()->dockWidget();
        QDockWidget* stays = c.stays();
        const auto names = [](const std::vector<QDockWidget*>& docks) {
            std::vector<std::string> out;
            for (const QDockWidget* dock : docks)
                out.push_back(dock->windowTitle().toStdString());
            return out;
        };
        EXPECT_EQ(names(columnOf(stays)), names(c.above ? std::vector<QDockWidget*>{shownAgain, stays, checker}
                                                        : std::vector<QDockWidget*>{stays, shownAgain, checker}))
            << "one column: " << shownAgain->width() << " x " << shownAgain->height() << " at " << shownAgain->x()
            << "," << shownAgain->y() << " beside " << stays->width() << " x " << stays->height() << " at "
            << stays->x() << "," << stays->y();
        captionsAndPlaces("shown again");
        QRect shown;
        const QRect aimed = stays->geometry();
        drag(navigator(), QPoint(aimed.center().x(), aimed.top() + aimed.height() / 3), [&] { shown = dropPlace(); });
        grab(name(c.grabbed));
        ASSERT_FALSE(shown.isEmpty()) << "no drop place";
        ASSERT_EQ(main()->dockWidgetArea(navigator()), Qt::LeftDockWidgetArea);
        EXPECT_LT(navigator()->y(), stays->y()) << "above the pane aimed at";
        tookPlace(navigator(), shown, "dropped above the pane that stayed");
        captionsAndPlaces("dropped");
    }
}

// A side column whose width the user changed (two columns at the right,
// the inner one made wide; a group's column narrowed or widened with a
// tab behind), and a restart whose window reaches its size late (shown
// smaller first, the columns squeezed): every side column comes back at
// its width, and its panes at their heights (a pane's rows depend on its
// width).
TEST_P(DockedSizes, AWideSideColumnKeepsItsWidthOverARestart)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const auto rightBand = [&] { return QPoint(client().right() - 6, client().center().y()); };
    // The side columns as the user sees them: each shown pane's left edge,
    // width and height, by name.
    using Places = std::vector<std::pair<QString, QRect>>;
    const auto sides = [&] {
        Places places;
        for (QDockWidget* dock : shownDocks()) {
            const Qt::DockWidgetArea area = main()->dockWidgetArea(dock);
            if ((area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) && !dock->visibleRegion().isEmpty())
                places.emplace_back(dock->objectName(), dock->geometry());
        }
        std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return places;
    };
    const auto checker = [&] { return frame->GetCheckerPanel()->dockWidget(); };
    // The separator left of the right column pulled left by up to by px.
    const auto widenRight = [&](int by) {
        const QPoint from(client().right() + 4, client().center().y());
        pull(from, from - QPoint(std::max(0, std::min(by, client().width() - 60)), 0), 6);
    };
    // The colour-replace pane shown in the right column, then (after
    // before) the checker dropped on its caption: a group, the
    // colour-replace pane behind.
    const auto replaceBehindChecker = [&](const std::function<void()>& before) -> QDockWidget* {
        QDockWidget* table = replaceInTheRightColumn();
        if (!table)
            return nullptr;
        if (before)
            before();
        const QRect aimed = table->geometry();
        drag(checker(), QPoint(aimed.center().x(), aimed.top() + captionHeight(table) / 2));
        const bool behind = main()->tabifiedDockWidgets(checker()).contains(table) && table->visibleRegion().isEmpty();
        EXPECT_TRUE(behind) << "the colour-replace pane is not behind the checker";
        return behind ? table : nullptr;
    };
    struct Case {
        const char* what;
        const char* grabbed;
        std::function<void()> steps;
    } cases[] = {
        // The picker in a column of its own at the window's edge, the
        // separator left of the inner column pulled to the left.
        {"widened at its separator", "sizes-wide-column-pulled",
         [&] {
             drag(picker(), rightBand());
             ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::RightDockWidgetArea);
             const QPoint from(client().right() + 4, client().center().y());
             pull(from, from - QPoint(std::min(150, client().width() - 20), 0), 6);
         }},
        // The outer column's only pane floated: the inner column keeps
        // the side's width; a new column at the edge beside it.
        {"left wide by a column that went", "sizes-wide-column-left",
         [&] {
             drag(picker(), rightBand());
             ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::RightDockWidgetArea);
             drag(picker(), client().center());
             ASSERT_TRUE(frame->GetColorPanel()->IsFloating());
             drag(palette(), rightBand());
             ASSERT_EQ(main()->dockWidgetArea(palette()), Qt::RightDockWidgetArea);
         }},
        // A tab behind in a group keeps its width while its column's
        // changes; the colour-replace pane's table wraps by width, so its
        // floor, which the group holds, follows the width too. Narrowed
        // with the tab behind: the column comes back at the width it
        // shows, not at the tab's.
        {"narrowed with a tab behind", "sizes-wide-column-narrowed-behind",
         [&] {
             QDockWidget* table = replaceBehindChecker([&] { widenRight(150); });
             ASSERT_NE(table, nullptr);
             const int wide = table->width();
             const QPoint from(client().right() + 4, client().center().y());
             pull(from, from + QPoint(100, 0), 6);
             ASSERT_LT(checker()->width(), wide - 50) << "the column was not narrowed";
         }},
        // Widened with the tab behind: the group holds the floor that tab
        // has at the column's width, as after a restart.
        {"widened with a tab behind", "sizes-wide-column-widened-behind",
         [&] {
             ASSERT_NE(replaceBehindChecker({}), nullptr);
             widenRight(client().width() - 60);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!startedThen(c.steps))
            return;
        grab(name(c.grabbed));
        const Places left = sides();
        restart();
        grab(name((std::string(c.grabbed) + "-restarted").c_str()));
        const Places back = sides();
        ASSERT_EQ(back.size(), left.size());
        for (std::size_t i = 0; i < left.size(); ++i) {
            const std::string what = left[i].first.toStdString();
            EXPECT_EQ(back[i].first, left[i].first);
            EXPECT_NEAR(back[i].second.x(), left[i].second.x(), 2) << what;
            EXPECT_NEAR(back[i].second.width(), left[i].second.width(), 2) << what;
            EXPECT_NEAR(back[i].second.height(), left[i].second.height(), 4) << what;
        }
    }
}

// A tab behind in a group keeps the width of the last layout that showed
// it (a start at another size leaves it so), and the colour-replace pane's
// table wraps by width. Its group's front tab dragged below the group: the
// colour-replace pane comes to the front at the column's width, and the
// place shown reads its answers there, as the drop lays it out.
TEST_P(DockedSizes, APaneDraggedOutOfItsGroupTakesThePlaceShownBesideTheTabLeft)
{
    const auto checker = [&] { return frame->GetCheckerPanel()->dockWidget(); };
    ConvertPanel* replace = frame->GetConvertPanel1();
    ASSERT_NE(replace, nullptr);
    if (!replace->IsVisible()) {
        frame->OnCmdMsg(UINT(replace->GetDlgCtrlID()), CN_COMMAND, nullptr, nullptr);
        Kestrova::Test::settleEvents(30);
    }
    QDockWidget* table = replace->dockWidget();
    ASSERT_TRUE(table->isVisible());
    if (main()->dockWidgetArea(table) != Qt::RightDockWidgetArea || table->isFloating()) {
        const QRect below = build()->geometry();
        drag(table, QPoint(below.center().x(), below.bottom() - below.height() / 5));
    }
    ASSERT_EQ(main()->dockWidgetArea(table), Qt::RightDockWidgetArea);
    const QRect aimed = table->geometry();
    drag(checker(), QPoint(aimed.center().x(), aimed.top() + captionHeight(table) / 2));
    ASSERT_TRUE(main()->tabifiedDockWidgets(checker()).contains(table)) << "no group of the checker";
    ASSERT_TRUE(table->visibleRegion().isEmpty()) << "the colour-replace pane is not behind";
    // The column widened, the pane behind left at its narrower width.
    const int narrow = table->width();
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const QPoint from(client().right() + 4, client().center().y());
    pull(from, from - QPoint(std::max(0, client().width() - 60), 0), 6);
    ASSERT_GT(checker()->width(), narrow + 100) << "the column was not widened";
    table->resize(narrow, table->height());
    const QRect group = checker()->geometry();
    QRect shown;
    drag(checker(), QPoint(group.center().x(), group.bottom() - group.height() / 5), [&] { shown = dropPlace(); });
    ASSERT_FALSE(shown.isEmpty());
    ASSERT_FALSE(main()->tabifiedDockWidgets(checker()).contains(table)) << "the checker stayed in the group";
    tookPlace(checker(), shown, "below the colour-replace pane it left");
    captionsAndPlaces("below the colour-replace pane it left");
    grab(name("sizes-out-of-group-below"));
}

// A group's caption moves the whole group: the fifth palette in front of
// the checker, dragged by its caption to the band beside the left column,
// makes a new column of both where its place showed, the palette in front
// and the tabs in their order; let go over the client area, the group
// floats, both tabs in one window.
TEST_P(DockedSizes, AGroupsCaptionMovesTheWholeGroup)
{
    QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
    ASSERT_TRUE(checker->isVisible() && palette()->isVisible());
    const QRect aimed = checker->geometry();
    drag(palette(), QPoint(aimed.center().x(), aimed.top() + captionHeight(checker) / 2));
    ASSERT_TRUE(main()->tabifiedDockWidgets(checker).contains(palette())) << "no group of the checker";
    ASSERT_FALSE(palette()->visibleRegion().isEmpty()) << "the palette is not in front";
    const auto order = [&] {
        std::vector<std::string> names;
        for (const CDockablePane* tab : CTabbedPane::tabsOf(frame->GetCheckerPanel()))
            names.push_back(tab->GetWindowText().toStdString());
        return names;
    };
    const std::vector<std::string> before = order();
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(before.back(), palette()->windowTitle().toStdString()) << "the palette is not the second tab";

    const QRect client = main()->centralWidget()->geometry();
    QRect shown;
    dragCaption(palette(), QPoint(client.left() + 6, client.center().y()), [&] { shown = dropPlace(); });
    grab(name("sizes-group-moved"));
    ASSERT_FALSE(shown.isEmpty()) << "no drop place";
    EXPECT_EQ(main()->dockWidgetArea(palette()), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(main()->tabifiedDockWidgets(palette()).contains(checker))
        << "the checker left in the " << (main()->dockWidgetArea(checker) == Qt::RightDockWidgetArea ? "right" : "")
        << " column";
    EXPECT_FALSE(palette()->visibleRegion().isEmpty()) << "the palette is not in front";
    EXPECT_EQ(order(), before);
    const auto [strip, index] = tabOf(palette());
    ASSERT_NE(strip, nullptr) << "no tab strip";
    EXPECT_EQ(strip->currentIndex(), index) << "the strip shows another tab in front";
    // The group with its tab strip where its place showed, but for the
    // separator.
    const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main());
    const QRect group = palette()->geometry().united(strip->geometry());
    for (const auto& [took, place] :
         {std::pair{group.left(), shown.left()}, std::pair{group.top(), shown.top()},
          std::pair{group.right(), shown.right()}, std::pair{group.bottom(), shown.bottom()}})
        EXPECT_NEAR(took, place, separator)
            << group.width() << " x " << group.height() << " at " << group.x() << "," << group.y() << ", shown "
            << shown.width() << " x " << shown.height() << " at " << shown.x() << "," << shown.y();
    captionsAndPlaces("the group in a new column");
    // The order and the front tab outlive a restart.
    frame->OnClose();
    frame = new MainFrame;
    theApp.m_pMainWnd = frame;
    ASSERT_TRUE(start());
    resizeFrame();
    EXPECT_EQ(order(), before) << "after a restart";
    EXPECT_FALSE(palette()->visibleRegion().isEmpty()) << "the palette is not in front after a restart";

    dragCaption(palette(), main()->centralWidget()->geometry().center());
    const CDockablePane* front = frame->d().palettePanels.back().get();
    ASSERT_TRUE(front->IsFloating()) << "let go over the client area";
    EXPECT_EQ(frame->GetCheckerPanel()->GetParentMiniFrame(), front->GetParentMiniFrame())
        << "the checker is not in the palette's window";
    EXPECT_EQ(order(), before);
    EXPECT_FALSE(palette()->visibleRegion().isEmpty()) << "the palette is not in front";
}

// A group moved by its caption out of a widened column into a new one at
// the client area's left edge, where the window cannot hold the new column
// at the width the group stood at: the group takes the narrower width its
// place showed, not the one it had in the column it left.
TEST_P(DockedSizes, AGroupMovedIntoANewColumnTakesTheWidthShown)
{
    QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
    ASSERT_TRUE(checker->isVisible() && palette()->isVisible());
    const QRect aimed = checker->geometry();
    drag(palette(), QPoint(aimed.center().x(), aimed.top() + captionHeight(checker) / 2));
    ASSERT_TRUE(main()->tabifiedDockWidgets(checker).contains(palette())) << "no group of the checker";
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    // Widened so far that the client area cannot keep its least width
    // beside a second column that wide.
    const QPoint from(client().right() + 3, client().center().y());
    pull(from, from - QPoint(std::max(150, (client().width() - 400) / 2 + 20), 0), 6);
    const int was = palette()->width();
    QRect shown;
    dragCaption(palette(), QPoint(client().left() + 6, client().center().y()), [&] { shown = dropPlace(); });
    ASSERT_FALSE(shown.isEmpty()) << "no drop place";
    ASSERT_LT(shown.width(), was) << "the place shows the width the group stood at";
    ASSERT_TRUE(main()->tabifiedDockWidgets(palette()).contains(checker)) << "the group came apart";
    EXPECT_EQ(main()->dockWidgetArea(palette()), Qt::LeftDockWidgetArea);
    const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main());
    const QRect took = palette()->geometry();
    for (const auto& [edge, place] : {std::pair{took.left(), shown.left()}, std::pair{took.right(), shown.right()}})
        EXPECT_NEAR(edge, place, separator)
            << took.width() << " x " << took.height() << " at " << took.x() << "," << took.y() << ", shown "
            << shown.width() << " x " << shown.height() << " at " << shown.x() << "," << shown.y() << " (it stood "
            << was << " wide)";
    captionsAndPlaces("the group in a new column");
}

// A group moved by its caption below a pane of a column docks where its
// place showed, its tab strip and every tab's floor counted, the slot it
// left gone: the fifth palette in front of the checker, below the cut pane
// at the left and below the build pane at the right, from the right column,
// from a column the group stands in alone (that column goes, and the
// columns that stay keep the widths their places showed), from the window
// it floats in (its strip there is that window's, not the main window's)
// and from a line at the top or bottom it holds alone (the line goes, its
// tab strip with it); from such a line into a new column at the client
// area's left edge too (no target).
TEST_P(DockedSizes, AGroupDroppedBelowAPaneTakesThePlaceShown)
{
    QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
    ASSERT_TRUE(checker->isVisible() && palette()->isVisible());
    const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main());
    enum class From { Column, OwnColumn, Floating, TopLine, BottomLine };
    struct Case {
        QDockWidget* target;
        From from;
        const char* what;
    };
    for (const Case& c :
         {Case{cutDock(), From::Column, "below the cut pane"}, Case{build(), From::Column, "below the build pane"},
          Case{cutDock(), From::OwnColumn, "below the cut pane from a column of its own"},
          Case{build(), From::OwnColumn, "below the build pane from a column of its own"},
          Case{cutDock(), From::Floating, "below the cut pane from floating"},
          Case{build(), From::Floating, "below the build pane from floating"},
          Case{cutDock(), From::TopLine, "below the cut pane from a top line of its own"},
          Case{build(), From::BottomLine, "below the build pane from a bottom line of its own"},
          Case{nullptr, From::TopLine, "into a new column from a top line of its own"},
          Case{nullptr, From::BottomLine, "into a new column from a bottom line of its own"}}) {
        const char* what = c.what;
        if (!main()->tabifiedDockWidgets(checker).contains(palette())) {
            const QRect aimed = checker->geometry();
            drag(palette(), QPoint(aimed.center().x(), aimed.top() + captionHeight(checker) / 2));
            ASSERT_TRUE(main()->tabifiedDockWidgets(checker).contains(palette())) << what << ": no group";
        }
        if (c.from == From::OwnColumn) {
            const QRect client = main()->centralWidget()->geometry();
            dragCaption(palette(), QPoint(client.left() + 6, client.center().y()));
            ASSERT_EQ(columnOf(palette()), std::vector<QDockWidget*>{palette()}) << what << ": no column of the group";
        } else if (c.from == From::Floating) {
            dragCaption(palette(), main()->centralWidget()->geometry().center());
            const CDockablePane* front = frame->d().palettePanels.back().get();
            ASSERT_TRUE(front->IsFloating() &&
                        frame->GetCheckerPanel()->GetParentMiniFrame() == front->GetParentMiniFrame())
                << what << ": the group does not float";
        } else if (c.from == From::TopLine || c.from == From::BottomLine) {
            const QRect client = main()->centralWidget()->geometry();
            const bool top = c.from == From::TopLine;
            dragCaption(palette(), QPoint(client.center().x(), top ? client.top() + 6 : client.bottom() - 6));
            ASSERT_EQ(main()->dockWidgetArea(palette()), top ? Qt::TopDockWidgetArea : Qt::BottomDockWidgetArea)
                << what << ": no line of the group";
            ASSERT_TRUE(main()->tabifiedDockWidgets(palette()).contains(checker)) << what << ": no group in the line";
        }
        QPoint at;
        if (c.target) {
            ASSERT_TRUE(c.target->isVisible()) << what;
            const QRect below = c.target->geometry();
            at = QPoint(below.center().x(), below.bottom() - below.height() / 5);
        } else {
            const QRect client = main()->centralWidget()->geometry();
            at = QPoint(client.left() + 6, client.center().y());
        }
        QRect shown;
        dragCaption(palette(), at, [&] { shown = dropPlace(); });
        if (c.from == From::Column)
            grab(name((std::string("sizes-group-") + (c.target == build() ? "below-build" : "below-cut")).c_str()));
        ASSERT_FALSE(shown.isEmpty()) << what << ": no drop place";
        ASSERT_TRUE(main()->tabifiedDockWidgets(palette()).contains(checker)) << what << ": the group came apart";
        if (c.target) {
            EXPECT_EQ(main()->dockWidgetArea(palette()), main()->dockWidgetArea(c.target)) << what;
            EXPECT_GT(palette()->y(), c.target->y()) << what;
        } else {
            EXPECT_EQ(main()->dockWidgetArea(palette()), Qt::LeftDockWidgetArea) << what;
        }
        QTabBar* strip = nullptr;
        for (QTabBar* bar : main()->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
            for (int i = 0; bar->isVisible() && i < bar->count(); ++i)
                if (reinterpret_cast<QDockWidget*>(bar->tabData(i).value<quintptr>()) == palette())
                    strip = bar;
        ASSERT_NE(strip, nullptr) << what << ": no tab strip";
        const QRect group = palette()->geometry().united(strip->geometry());
        for (const auto& [took, place] :
             {std::pair{group.left(), shown.left()}, std::pair{group.top(), shown.top()},
              std::pair{group.right(), shown.right()}, std::pair{group.bottom(), shown.bottom()}})
            EXPECT_NEAR(took, place, separator)
                << what << ": " << group.width() << " x " << group.height() << " at " << group.x() << "," << group.y()
                << ", shown " << shown.width() << " x " << shown.height() << " at " << shown.x() << "," << shown.y();
        captionsAndPlaces(what);
    }
}

// A group moved by its caption out of a top line of its own into a new
// column at the client area's left edge, below a top line that has no height
// chosen for it (the navigator came beside the picker's new line, and the
// picker was hidden): the group's line goes as its other tab follows, and
// the sides take its room, as the place shows; the line above keeps its
// height.
TEST_P(DockedSizes, AGroupLeavingItsTopLineBelowALineOfNoChosenHeightTakesThePlaceShown)
{
    QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    drag(picker(), QPoint(client().center().x(), client().top() + 4));
    ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::TopDockWidgetArea);
    drag(navigator(), rightHalf(picker()));
    ASSERT_EQ(main()->dockWidgetArea(navigator()), Qt::TopDockWidgetArea);
    ASSERT_EQ(navigator()->y(), picker()->y()) << "beside the picker";
    frame->GetColorPanel()->ShowPane(false, false, false);
    Kestrova::Test::settleEvents(50);
    const QRect aimed = checker->geometry();
    drag(palette(), QPoint(aimed.center().x(), aimed.top() + captionHeight(checker) / 2));
    ASSERT_TRUE(main()->tabifiedDockWidgets(checker).contains(palette())) << "no group of the checker";
    dragCaption(palette(), QPoint(client().center().x(), client().top() + 4));
    ASSERT_EQ(main()->dockWidgetArea(palette()), Qt::TopDockWidgetArea);
    ASSERT_TRUE(main()->tabifiedDockWidgets(palette()).contains(checker)) << "the group came apart";
    ASSERT_GT(palette()->y(), navigator()->y()) << "no line of the group's own";
    Kestrova::Test::settleEvents(50);
    const int line = navigator()->height();
    QRect shown;
    dragCaption(palette(), QPoint(client().left() + 6, client().center().y()), [&] { shown = dropPlace(); });
    grab(name("sizes-group-from-top-line-below-unchosen"));
    ASSERT_FALSE(shown.isEmpty()) << "no drop place";
    ASSERT_EQ(main()->dockWidgetArea(palette()), Qt::LeftDockWidgetArea);
    ASSERT_TRUE(main()->tabifiedDockWidgets(palette()).contains(checker)) << "the group came apart";
    const auto [strip, index] = tabOf(palette());
    ASSERT_NE(strip, nullptr) << "no tab strip";
    tookPlace(palette()->geometry().united(strip->geometry()), shown, "the group in a new column");
    EXPECT_EQ(navigator()->height(), line) << "the line above";
    captionsAndPlaces("the group in a new column");
}

// A group of three tabs in the right column with one of them hidden: every
// tab that stays answers the same group in the same order, so that the
// column takes the group for one slot whichever tab it asks.
TEST_P(DockedSizes, EveryTabOfAGroupWithAHiddenTabAnswersOneOrder)
{
    QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
    QDockWidget* table = replaceInTheRightColumn();
    ASSERT_NE(table, nullptr);
    ConvertPanel* replace = frame->GetConvertPanel1();
    ASSERT_EQ(main()->dockWidgetArea(table), Qt::RightDockWidgetArea);
    for (QDockWidget* joining : {checker, navigator()}) {
        const QRect aimed =
            table->isVisible() && !table->visibleRegion().isEmpty() ? table->geometry() : checker->geometry();
        drag(joining, QPoint(aimed.center().x(), aimed.top() + captionHeight(table) / 2));
        ASSERT_TRUE(main()->tabifiedDockWidgets(joining).contains(table))
            << joining->windowTitle().toStdString() << " did not join the group";
    }
    navigator()->hide();
    Kestrova::Test::settleEvents(30);
    ASSERT_TRUE(navigator()->isHidden());
    const std::vector<CDockablePane*> order = CTabbedPane::tabsOf(replace);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(CTabbedPane::tabsOf(frame->GetCheckerPanel()), order) << "the checker answers another order";
    captionsAndPlaces("a group with a hidden tab");
}

// Four panes dropped into a bottom line one beside the other, each on the
// right half of the last: the line shares the window's width, so that
// every pane stays inside the window beside its neighbours, no lower than
// the line, and a restart keeps the line as it was.
TEST_P(DockedSizes, ABottomLineOfFourPanesStaysInsideTheWindow)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    // The frame's panes, again after the restart.
    const auto panes = [&] {
        return std::vector<QDockWidget*>{frame->GetCheckerPanel()->dockWidget(), navigator(), picker(), palette()};
    };
    std::vector<QDockWidget*> line = panes();
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::string when = "drop " + std::to_string(i + 1) + ": " + line[i]->windowTitle().toStdString();
        QPoint at(client().center().x(), client().bottom() - 6);
        if (i > 0) {
            at = rightHalf(line[i - 1]);
        }
        drag(line[i], at);
        ASSERT_EQ(main()->dockWidgetArea(line[i]), Qt::BottomDockWidgetArea) << when;
        captionsAndPlaces(when.c_str());
        for (std::size_t j = 0; j <= i; ++j) {
            EXPECT_EQ(line[j]->y(), line[0]->y())
                << when << ": " << line[j]->windowTitle().toStdString() << " out of the line";
            if (j > 0) {
                EXPECT_GT(line[j]->x(), line[j - 1]->geometry().right()) << when << ": in the order dropped";
            }
        }
    }
    grab(name("sizes-bottom-four"));
    std::vector<QRect> left;
    for (QDockWidget* dock : line)
        left.push_back(dock->geometry());
    restart();
    grab(name("sizes-bottom-four-restarted"));
    captionsAndPlaces("after a restart");
    line = panes();
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::string what = line[i]->windowTitle().toStdString();
        EXPECT_NEAR(line[i]->x(), left[i].x(), 2) << "after a restart: " << what;
        EXPECT_NEAR(line[i]->width(), left[i].width(), 2) << "after a restart: " << what;
        EXPECT_NEAR(line[i]->height(), left[i].height(), 4) << "after a restart: " << what;
    }
}

// The cut pane in a bottom line of six panes, narrow there (and at wider
// windows less narrow): whatever page tab is clicked in front, the strip
// shows every tab's whole icon inside it, one after the other, rather than
// slivers of icons laid over each other.
TEST_P(DockedSizes, TheCutPanesTabsStayApartInANarrowBottomLine)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    CutTabWnd& tabs = frame->GetCutPanel()->tabWnd();
    const std::vector<QDockWidget*> line{
        frame->GetCheckerPanel()->dockWidget(), cutDock(), navigator(), palette(), build(), picker()};
    for (std::size_t i = 0; i < line.size(); ++i) {
        QPoint at(client().center().x(), client().bottom() - 6);
        if (i > 0) {
            at = rightHalf(line[i - 1]);
        }
        drag(line[i], at);
        ASSERT_EQ(main()->dockWidgetArea(line[i]), Qt::BottomDockWidgetArea) << line[i]->windowTitle().toStdString();
    }
    QTabBar* bar = tabs.tabBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_GE(bar->count(), 3);
    ASSERT_LT(cutDock()->width(), client().width() / 3) << "the cut pane is not narrow";
    // The style draws a tab's icon after its padding.
    const int iconRight =
        bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar) / 2 + bar->iconSize().width();
    for (int front = 0; front < bar->count(); ++front) {
        const std::string when =
            "page " + std::to_string(front) + " in front, the pane " + std::to_string(cutDock()->width()) + " px wide";
        clickTabAt(bar, front);
        ASSERT_EQ(tabs.GetActiveTab(), front) << when << ": the click did not bring the tab in front";
        grab(name(("sizes-cut-tabs-bottom-line-" + std::to_string(front)).c_str()));
        const QRect strip(bar->mapTo(cutDock(), QPoint(0, 0)), bar->size());
        EXPECT_LE(strip.right(), cutDock()->rect().right()) << when << ": the strip passes the pane";
        // What the strip shows of each tab: up to the next tab's left edge.
        for (int i = 0; i < bar->count(); ++i) {
            const QRect shown = bar->tabRect(i);
            EXPECT_LE(shown.right(), bar->width() - 1) << when << ": tab " << i << " past the strip";
            EXPECT_GE(shown.width(), iconRight)
                << when << ": tab " << i << " shows " << shown.width() << " px, not its whole icon";
            if (i > 0) {
                EXPECT_GT(shown.left(), bar->tabRect(i - 1).left()) << when << ": tab " << i << " out of order";
            }
        }
    }
}

// Seven panes dropped into a bottom line one beside the other, the cut
// pane last: the line is narrower than their minimum widths, so it shares
// its width, and the dock area gives the last pane the pixels the even
// shares leave (at 1280 and 1440 px). The cut list's rows follow its
// width. A restart whose window reaches its size late gives every pane of
// the line its width back, and with it every docked pane its height.
TEST_P(DockedSizes, ALineNarrowedToItsSharesKeepsItsWidthsOverARestart)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    // The frame's panes, again after the restart.
    const auto panes = [&] {
        return std::vector<QDockWidget*>{navigator(),
                                         frame->d().spoitPanels[0]->dockWidget(),
                                         frame->d().spoitPanels[1]->dockWidget(),
                                         frame->d().spoitPanels[2]->dockWidget(),
                                         frame->d().palettePanels[0]->dockWidget(),
                                         palette(),
                                         cutDock()};
    };
    std::vector<QDockWidget*> line = panes();
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::string when = "drop " + std::to_string(i + 1) + ": " + line[i]->windowTitle().toStdString();
        if (CDockablePane* pane = DockPrivate::paneOf(line[i]); pane && !pane->IsVisible()) {
            frame->OnCmdMsg(UINT(pane->GetDlgCtrlID()), CN_COMMAND, nullptr, nullptr);
            Kestrova::Test::settleEvents(30);
        }
        drag(line[i], i == 0 ? QPoint(client().center().x(), client().bottom() - 6) : rightHalf(line[i - 1]));
        ASSERT_EQ(main()->dockWidgetArea(line[i]), Qt::BottomDockWidgetArea) << when;
        ASSERT_EQ(line[i]->y(), line[0]->y()) << when << ": out of the line";
    }
    int least = 0;
    for (QDockWidget* dock : line)
        least += int(DockPrivate::paneOf(dock)->GetMinSize().cx);
    ASSERT_GT(least, main()->width()) << "the line is not narrowed";
    grab(name("sizes-bottom-seven"));
    std::vector<QRect> left;
    for (QDockWidget* dock : line)
        left.push_back(dock->geometry());
    const Heights heights = shownHeights();
    restart();
    grab(name("sizes-bottom-seven-restarted"));
    captionsAndPlaces("after a restart");
    line = panes();
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::string what = "after a restart: " + line[i]->windowTitle().toStdString();
        EXPECT_NEAR(line[i]->x(), left[i].x(), 1) << what;
        EXPECT_NEAR(line[i]->width(), left[i].width(), 1) << what;
        EXPECT_NEAR(line[i]->height(), left[i].height(), 1) << what;
    }
    sameHeights(shownHeights(), heights, 1, "after a restart");
}

// A window made lower by steps of a few pixels, its panes in lines at the
// bottom and the top: a few pixels over the least height its layout
// states, the dock area, holding the side columns at their floors, cuts
// the highest line below its panes' minimums, and a pane of it lies over
// the line beyond. The side columns give way to the lines instead.
TEST_P(DockedSizes, AWindowMadeLowerLeavesNoLineUnderItsPanes)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const auto bottomBand = [&] { return QPoint(client().center().x(), client().bottom() - 6); };
    const auto topBand = [&] { return QPoint(client().center().x(), client().top() + 6); };
    const auto checker = [&] { return frame->GetCheckerPanel()->dockWidget(); };
    const struct {
        const char* what;
        const char* grabbed;
        std::vector<std::pair<std::function<QDockWidget*()>, std::function<QPoint()>>> drops;
    } cases[] = {
        {"two bottom lines", "lower-two-lines", {{[&] { return cutDock(); }, bottomBand}, {checker, bottomBand}}},
        {"a bottom and a top line",
         "lower-bottom-top",
         {{[&] { return cutDock(); }, bottomBand}, {[&] { return navigator(); }, topBand}}},
        {"three bottom lines",
         "lower-three-lines",
         {{[&] { return cutDock(); }, bottomBand}, {checker, bottomBand}, {[&] { return palette(); }, bottomBand}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        firstStart();
        if (HasFatalFailure())
            return;
        for (const auto& [dragged, at] : c.drops)
            drag(dragged(), at());
        // Each step a few pixels over the minimum the layout states at the
        // height before.
        for (int over = 1; over < 30; over += 4) {
            main()->layout()->invalidate();
            const int least = main()->layout()->minimumSize().height();
            frame->widget()->resize(frame->widget()->width(), least + over);
            Kestrova::Test::settleEvents(30);
            const std::string when = std::string(c.what) + " at " + std::to_string(frame->widget()->height()) +
                                     " px, " + std::to_string(over) + " over the least " + std::to_string(least);
            captionsAndPlaces(when.c_str());
        }
        grab(name(c.grabbed));
    }
}

// A window made lower than its lines' floors, the client area's least
// height and the side columns' captions together: the lines give way from
// the highest down, none under its panes or out of the window, and a pane
// dropped beside one of them takes the place shown, its line as low as the
// others. The dock area would cut the lines below their panes' minimums,
// the panes reaching over the next line.
TEST_P(DockedSizes, AWindowLowerThanItsLinesLevelsThemAndADropTakesThePlaceShown)
{
    threeBottomLines();
    // Down to the window's own least height, by steps.
    lowerToItsLeast([&] {
        const std::string when = "at " + std::to_string(frame->widget()->height()) + " px";
        captionsAndPlaces(when.c_str());
    });
    grab(name("lower-than-lines"));
    // The navigator beside the palette, in the right half of its line, in
    // the window at its least.
    const QRect aimed = palette()->geometry();
    dropsBeside(navigator(), palette(), QPoint(aimed.right() - aimed.width() / 4, aimed.center().y()),
                "lower-than-lines-dropped", "beside the palette in a low window");
    captionsAndPlaces("after the drop in a low window");
}

// A window at its least height under the bottom lines and a top line or
// two: a pane leaving a top line for a place beside a pane of a bottom
// line takes the place shown, the lines levelled only by what the window
// then lacks. The front tab of a top group leaves the group in its place,
// without its strip; a pane that held the first top line alone leaves its
// room to the lines, the top line after it moving up into it. Reckoned
// without the group, with its strip, or with the lines' room starting
// under the line that goes, the place showed the lines levelled lower than
// the dock area lays them out.
TEST_P(DockedSizes, APaneLeavingATopLineForALowWindowsBottomLineTakesThePlaceShown)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const auto topBand = [&] { return QPoint(client().center().x(), client().top() + 4); };
    const struct {
        const char* what;
        const char* grabbed;
        bool group; // the build pane a tab of the navigator's group, else a top line of its own under it
    } cases[] = {
        {"the front tab of a top group", "low-window-top-group", true},
        {"the pane of the first of two top lines", "low-window-first-top-line", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        firstStart();
        if (HasFatalFailure())
            return;
        threeBottomLines();
        drag(navigator(), topBand());
        ASSERT_EQ(main()->dockWidgetArea(navigator()), Qt::TopDockWidgetArea);
        if (c.group) {
            const QRect top = navigator()->geometry();
            drag(build(), QPoint(top.center().x(), top.top() + captionHeight(navigator()) / 2));
            ASSERT_TRUE(main()->tabifiedDockWidgets(build()).contains(navigator())) << "no group at the top";
        } else {
            drag(build(), topBand());
            ASSERT_EQ(main()->dockWidgetArea(build()), Qt::TopDockWidgetArea);
            ASSERT_GT(build()->y(), navigator()->geometry().bottom()) << "the build pane's line under the navigator's";
        }
        lowerToItsLeast();
        captionsAndPlaces("in a low window");
        grab(name(c.grabbed));
        QDockWidget* front = c.group && !build()->visibleRegion().isEmpty() ? build() : navigator();
        QDockWidget* stays = front == build() ? navigator() : build();
        dropsBeside(front, palette(), rightHalf(palette()), (std::string(c.grabbed) + "-dropped").c_str(),
                    "beside the palette in a low window");
        ASSERT_EQ(main()->dockWidgetArea(stays), Qt::TopDockWidgetArea);
        captionsAndPlaces("after the drop in a low window");
    }
}

// A window at its least height under the bottom lines and three top
// lines: the pane that held the first top line alone, dropped beside the
// pane of the third, takes the place shown. Its line goes, the second
// moves up into its room and the third after it; counted from the second
// line's top as it stood, the place showed the third line a line's height
// lower than the drop left it.
TEST_P(DockedSizes, APaneLeavingTheFirstOfThreeTopLinesInALowWindowForTheThirdTakesThePlaceShown)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const auto topBand = [&] { return QPoint(client().center().x(), client().top() + 4); };
    for (QDockWidget* dock : {navigator(), build(), picker()}) {
        drag(dock, topBand());
        ASSERT_EQ(main()->dockWidgetArea(dock), Qt::TopDockWidgetArea) << dock->windowTitle().toStdString();
    }
    threeBottomLines();
    ASSERT_LT(navigator()->y(), build()->y());
    ASSERT_LT(build()->y(), picker()->y());
    lowerToItsLeast();
    captionsAndPlaces("in a low window");
    grab(name("low-window-three-top-lines"));
    dropsBeside(navigator(), picker(), rightHalf(picker()), "low-window-three-top-lines-dropped",
                "beside the picker in the third top line of a low window");
    captionsAndPlaces("after the drop in a low window");
}

// The checker in a line of its own pulled across the client area, the
// build pane and the palette in lines of their own across from it, the
// window then made lower until it levels the build pane's line some 30 px
// below its floor: the palette leaving its line for a place beside the
// checker frees the room in which the build pane's line takes its floor
// back, before any choice is served, and the checker's line grows only by
// what the floors leave. Counted at the height the window levelled it to,
// the build pane's line seemed to give its part of what the choices lack,
// and the place showed the checker's line 33 px higher than the drop left
// it, at the top and at the bottom alike.
TEST_P(DockedSizes, ADropBesideAHeldLineShowsALevelledLineAcrossTakingItsFloorBack)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const auto band = [&](bool top) {
        return QPoint(client().center().x(), top ? client().top() + 4 : client().bottom() - 4);
    };
    for (const bool top : {true, false}) {
        SCOPED_TRACE(top ? "the checker's line at the top" : "the checker's line at the bottom");
        firstStart();
        if (HasFatalFailure())
            return;
        QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
        const std::set<QDockWidget*> wanted{checker, build(), palette()};
        for (CDockablePane* pane : frame->GetDockingManager().panes())
            if (pane->IsVisible() != (wanted.count(pane->dockWidget()) > 0)) {
                frame->OnCmdMsg(UINT(pane->GetDlgCtrlID()), CN_COMMAND, nullptr, nullptr);
                Kestrova::Test::settleEvents(30);
            }
        drag(checker, band(top));
        drag(build(), band(!top));
        drag(palette(), band(!top));
        const Qt::DockWidgetArea across = top ? Qt::BottomDockWidgetArea : Qt::TopDockWidgetArea;
        ASSERT_EQ(main()->dockWidgetArea(checker), top ? Qt::TopDockWidgetArea : Qt::BottomDockWidgetArea);
        ASSERT_EQ(main()->dockWidgetArea(build()), across);
        ASSERT_EQ(main()->dockWidgetArea(palette()), across);
        ASSERT_NE(palette()->y(), build()->y()) << "the palette in a line of its own";
        const QPoint over(client().center().x(), top ? client().top() - 3 : client().bottom() + 3);
        pull(over, QPoint(over.x(), top ? client().bottom() : client().top()));
        Kestrova::Test::settleEvents(30);
        const int chosen = checker->height();
        const int floor = captionHeight(build()) + frame->d().buildPanel->GetLeastHeight();
        for (int height = frame->widget()->height() - 10;
             height >= frame->widget()->minimumHeight() && build()->height() > floor - 30; height -= 10) {
            frame->widget()->resize(frame->widget()->width(), height);
            Kestrova::Test::settleEvents(30);
        }
        ASSERT_LE(build()->height(), floor - 30) << "the window levels the build pane's line below its floor";
        ASSERT_LT(checker->height(), chosen) << "the window holds the checker's line below its choice";
        dropsBeside(palette(), checker, rightHalf(checker), top ? "levelled-across-top" : "levelled-across-bottom",
                    "beside the checker");
        EXPECT_GE(build()->height(), floor) << "the build pane's line takes its floor back";
        captionsAndPlaces("beside the checker");
    }
}

// A pane dropped as a tab on the caption of a bottom line's pane: the
// group stands in the line at one height (its tab strip under its panes,
// a pane whose floor is higher than the line raising it), and a restart
// gives the line and every side column back their heights. The tabs'
// heights counted one by one would size the group twice, the strip left
// out of one of them.
TEST_P(DockedSizes, ATabGroupInABottomLineKeepsItsHeightOverARestart)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const std::function<QDockWidget*()> checker = [&] { return frame->GetCheckerPanel()->dockWidget(); };
    const std::function<QDockWidget*()> thePalette = [&] { return palette(); };
    const std::function<QDockWidget*()> theNavigator = [&] { return navigator(); };
    const std::function<QDockWidget*()> theCut = [&] { return cutDock(); };
    // The colour-replace pane's table wraps by width: behind the checker
    // in a line of three, it comes back from the restart at its group's
    // width, not at a narrower one where its floor would hold the line
    // higher than it was left and the side columns lower.
    const std::function<QDockWidget*()> theReplace = [&] {
        ConvertPanel* replace = frame->GetConvertPanel1();
        if (!replace->IsVisible()) {
            frame->OnCmdMsg(UINT(replace->GetDlgCtrlID()), CN_COMMAND, nullptr, nullptr);
            Kestrova::Test::settleEvents(30);
        }
        return replace->dockWidget();
    };
    const std::function<QDockWidget*()> thePicker = [&] { return picker(); };
    struct Case {
        const char* what;
        std::function<QDockWidget*()> line, tab;
        // Dropped one after the other beside the line's last pane.
        std::vector<std::function<QDockWidget*()>> beside{};
    } cases[] = {
        {"the checker on the palette", thePalette, checker},
        {"the cut pane, higher than the line, on the navigator", theNavigator, theCut},
        {"the checker on the colour-replace pane beside two", theReplace, checker, {theNavigator, thePicker}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        firstStart();
        if (HasFatalFailure())
            return;
        drag(c.line(), QPoint(client().center().x(), client().bottom() - 4));
        ASSERT_EQ(main()->dockWidgetArea(c.line()), Qt::BottomDockWidgetArea);
        QDockWidget* last = c.line();
        for (const auto& next : c.beside) {
            drag(next(), rightHalf(last));
            ASSERT_EQ(main()->dockWidgetArea(next()), Qt::BottomDockWidgetArea);
            ASSERT_EQ(next()->y(), c.line()->y()) << next()->windowTitle().toStdString() << " out of the line";
            last = next();
        }
        const QRect aimed = c.line()->geometry();
        QRect shown;
        drag(c.tab(), QPoint(aimed.center().x(), aimed.top() + captionHeight(c.line()) / 2),
             [&] { shown = dropPlace(); });
        ASSERT_TRUE(main()->tabifiedDockWidgets(c.tab()).contains(c.line())) << "no tab of the line's pane";
        grab(name("sizes-line-group"));
        // The group stands where its place showed, its strip with it.
        const QTabBar* strip = DockPrivate::tabBarOf(main(), c.tab());
        const QRect group = strip ? c.tab()->geometry().united(strip->geometry()) : c.tab()->geometry();
        const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main());
        for (const auto& [edge, was, is] :
             {std::tuple{"left", shown.left(), group.left()}, std::tuple{"top", shown.top(), group.top()},
              std::tuple{"right", shown.right(), group.right()}, std::tuple{"bottom", shown.bottom(), group.bottom()}})
            EXPECT_NEAR(is, was, separator) << "the group's " << edge << " edge, " << group.height()
                                            << " px high, shown " << shown.height() << " px";
        const Heights left = shownHeights();
        restart();
        grab(name("sizes-line-group-restarted"));
        captionsAndPlaces("after a restart");
        sameHeights(shownHeights(), left, 4, "after a restart");
    }
}

// A pane of a bottom line let go over the client area floats at its own
// size (as wide as it stands in a side column, not the line's width),
// wholly on its screen, and the keyboard stays in the cut list.
TEST_P(DockedSizes, APaneFloatedFromABottomLineTakesItsOwnSizeOnItsScreen)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const auto bottomBand = [&] { return QPoint(client().center().x(), client().bottom() - 6); };
    // The frame's panes, again after each first start.
    const std::function<QDockWidget*()> checker = [&] { return frame->GetCheckerPanel()->dockWidget(); };
    const std::function<QDockWidget*()> thePalette = [&] { return palette(); };
    struct Case {
        const char* what;
        std::vector<std::pair<std::function<QDockWidget*()>, std::function<QPoint()>>> drops;
    } cases[] = {
        {"alone in the line", {{thePalette, bottomBand}}},
        {"beside another pane of the line",
         {{checker, bottomBand}, {thePalette, [&] { return rightHalf(checker()); }}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        firstStart();
        if (HasFatalFailure())
            return;
        for (const auto& [dock, at] : c.drops) {
            QDockWidget* dragged = dock();
            drag(dragged, at());
            ASSERT_EQ(main()->dockWidgetArea(dragged), Qt::BottomDockWidgetArea);
        }
        QAbstractItemView* list = cutList().view();
        ASSERT_NE(list, nullptr);
        list->setFocus(Qt::OtherFocusReason);
        Kestrova::Test::settleEvents(10);
        const QPointer<QWidget> had = QApplication::focusWidget();
        const QRect away = client();
        drag(palette(), QPoint(away.left() + away.width() / 3, away.top() + away.height() / 3));
        Kestrova::Test::settleEvents(20);
        auto* pane = DynamicDowncast<CDockablePane>(CWnd::FromWidget(palette()));
        ASSERT_TRUE(pane && pane->IsFloating());
        QWidget* window = palette()->window();
        grabFloating(window, "sizes-floated-from-line");
        const int own = int(pane->GetMinSize().cx);
        EXPECT_GE(palette()->width(), own) << "the pane is " << palette()->width() << " px wide";
        EXPECT_LE(window->width(), own + 12) << "the floating frame is " << window->width() << " x " << window->height()
                                             << ", the pane's own width " << own;
        insideWorkArea(window, c.what);
        EXPECT_EQ(QApplication::focusWidget(), had.data()) << "the keyboard left the cut list";
    }
}

// The cut pane docked as a line of its own at the bottom, then floated,
// comes back over a restart floating where it was left, on its screen and
// shown: its window on the screen, and the pane menu's one command hides it.
TEST_P(DockedSizes, ACutPaneFloatedFromABottomLineComesBackFloatingAndShown)
{
    const QRect central = main()->centralWidget()->geometry();
    drag(cutDock(), QPoint(central.center().x(), central.bottom() - 4));
    ASSERT_EQ(main()->dockWidgetArea(cutDock()), Qt::BottomDockWidgetArea);
    const QRect client = main()->centralWidget()->geometry();
    drag(cutDock(), QPoint(client.left() + client.width() / 3, client.top() + client.height() / 3));
    CutPanel* pane = frame->GetCutPanel();
    ASSERT_TRUE(pane->IsFloating());
    const QRect left = cutDock()->window()->geometry();
    // Its window waits for the frame: shown first, the window manager
    // would stack it under the frame that shows after it.
    restart([&] {
        ASSERT_FALSE(frame->widget()->isVisible());
        ASSERT_FALSE(theApp.GetCurrentCutDir().empty()) << "the cut was not reopened";
        EXPECT_FALSE(cutDock()->window()->isVisible()) << "a floating pane shows before its frame";
    });
    grab(name("sizes-cut-floated-restarted"));
    pane = frame->GetCutPanel();
    ASSERT_TRUE(pane->IsFloating()) << "docked again";
    ASSERT_TRUE(pane->IsVisible());
    QWidget* window = cutDock()->window();
    ASSERT_NE(window, frame->widget());
    grabFloating(window, "sizes-cut-floated-restarted");
    EXPECT_TRUE(window->isVisible()) << "the pane counts as shown, its window is hidden";
    EXPECT_TRUE(cutDock()->isVisible());
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return window->windowHandle()->isExposed(); }, Kestrova::Test::windowManagerLimitMs))
        << "not on the screen";
    EXPECT_EQ(window->geometry(), left) << "where it was left";
    insideWorkArea(window, "after a restart");
    // Kept over the frame by the window manager, and standing over it.
    EXPECT_EQ(window->windowHandle()->transientParent(), frame->widget()->windowHandle()) << "not kept over the frame";
    if (Kestrova::Test::onXcb()) {
        using Kestrova::Test::stackingIndex;
        EXPECT_TRUE(QTest::qWaitFor([&] { return stackingIndex(window) > stackingIndex(frame->widget()); },
                                    Kestrova::Test::windowManagerLimitMs))
            << "stacked at " << stackingIndex(window) << ", the frame at " << stackingIndex(frame->widget());
        if (grabsWanted())
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                grab(name("sizes-cut-floated-restarted"))
                    .replace(QStringLiteral(".png"), QStringLiteral("-screen.png")));
    }
    // Shown, the panel menu's command hides it at once.
    ASSERT_TRUE(frame->OnCmdMsg(pane->GetToggleCommandId(), CN_COMMAND, nullptr, nullptr));
    Kestrova::Test::settleEvents(20);
    EXPECT_FALSE(pane->IsVisible()) << "one press did not hide it";
    EXPECT_FALSE(window->isVisible());
}

// The see-through picture that follows the pointer while a docked pane is
// dragged shows the pane at the size it floats at, where it floats: for a
// pane of a bottom line its own size, not the line's width.
TEST_P(DockedSizes, ThePictureOfADraggedPaneShowsWhereAndHowLargeItFloats)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const std::function<QDockWidget*()> checker = [&] { return frame->GetCheckerPanel()->dockWidget(); };
    const std::function<QDockWidget*()> thePalette = [&] { return palette(); };
    struct Case {
        const char* what;
        std::function<QDockWidget*()> dragged;
        bool fromBottomLine;
    } cases[] = {
        {"a pane of a bottom line", thePalette, true},
        {"a pane of the right-hand column", checker, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        firstStart();
        if (HasFatalFailure())
            return;
        if (c.fromBottomLine) {
            drag(c.dragged(), QPoint(client().center().x(), client().bottom() - 6));
            ASSERT_EQ(main()->dockWidgetArea(c.dragged()), Qt::BottomDockWidgetArea);
        }
        QRect picture;
        drag(c.dragged(), QPoint(client().left() + client().width() / 3, client().top() + client().height() / 3), [&] {
            for (QWidget* shown : QApplication::topLevelWidgets())
                if (shown->objectName() == QStringLiteral("PaneDragPicture") && shown->isVisible()) {
                    picture = shown->geometry();
                    if (grabsWanted())
                        shown->grab().save(
                            grab(name(c.fromBottomLine ? "sizes-picture-from-line" : "sizes-picture-from-column"))
                                .replace(QStringLiteral(".png"), QStringLiteral("-picture.png")));
                }
        });
        ASSERT_FALSE(picture.isEmpty()) << "no picture followed the pointer";
        Kestrova::Test::settleEvents(20);
        auto* pane = DynamicDowncast<CDockablePane>(CWnd::FromWidget(c.dragged()));
        ASSERT_TRUE(pane && pane->IsFloating());
        QWidget* window = c.dragged()->window();
        grabFloating(window, "sizes-floated-as-pictured");
        const QRect floated = window->geometry();
        const std::string what = "the picture " + placeText(picture) + ", the floating frame " + placeText(floated);
        EXPECT_EQ(picture.width(), floated.width()) << what;
        EXPECT_EQ(picture.height(), floated.height()) << what;
        EXPECT_EQ(picture.x(), floated.x()) << what;
        EXPECT_EQ(picture.y(), floated.y()) << what;
        EXPECT_TRUE(window->screen()->availableGeometry().contains(picture)) << what;
    }
}

// A line at the bottom shown and hidden from the view menu: the side
// columns, whose room it changes, are laid out anew each time (the dock
// area alone would share the room it gave or took in proportion), so that
// laying them out again changes nothing.
TEST_P(DockedSizes, ALineShownOrHiddenLaysTheSideColumnsOut)
{
    const QRect central = main()->centralWidget()->geometry();
    drag(palette(), QPoint(central.center().x(), central.bottom() - 4));
    ASSERT_EQ(main()->dockWidgetArea(palette()), Qt::BottomDockWidgetArea);
    for (const bool shown : {false, true}) {
        const std::string when = shown ? "the line shown again" : "the line hidden";
        frame->OnCmdMsg(ID_VIEW_PALETTE_PANE_5, CN_COMMAND, nullptr, nullptr);
        Kestrova::Test::settleEvents(50);
        ASSERT_EQ(palette()->isVisible(), shown) << when;
        grab(name(shown ? "sizes-line-shown-again" : "sizes-line-hidden"));
        const Heights cutColumn = heightsOf(cutDock()), buildColumn = heightsOf(build());
        for (const Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea})
            CDockingManager::ShareSideHeight(main(), area);
        Kestrova::Test::settleEvents(20);
        sameHeights(heightsOf(cutDock()), cutColumn, 0, when + ", the cut pane's column");
        sameHeights(heightsOf(build()), buildColumn, 0, when + ", the build pane's column");
        cutPaneKeepsItsRows(when.c_str());
    }
}

// A floating frame of several panes whose panes' minimums need more height
// than the work area has (saved on a taller screen, or its panes grown
// since) comes back at the next start whole on the screen: the panes it
// cannot hold there float in a frame of their own.
TEST_P(DockedSizes, AFloatingFrameTooHighForTheScreenComesBackWholeOnIt)
{
    std::vector<CDockablePane*> panes;
    for (QDockWidget* dock : {frame->GetCheckerPanel()->dockWidget(), palette(), navigator(), picker(), build()})
        if (CDockablePane* pane = DockPrivate::paneOf(dock); pane && dock->isVisible())
            panes.push_back(pane);
    ASSERT_GE(panes.size(), 4u);
    const QRect area = frame->widget()->screen()->availableGeometry();
    ASSERT_TRUE(panes[0]->FloatPane(CRect(area.left() + 40, area.top() + 20, area.left() + 290, area.top() + 300)));
    CMultiPaneFrameWnd* held = panes[0]->GetParentMiniFrame();
    ASSERT_NE(held, nullptr);
    for (std::size_t i = 1; i < panes.size(); ++i)
        ASSERT_TRUE(held->AddPane(panes[i]));
    Kestrova::Test::settleEvents(30);
    ASSERT_GT(held->widget()->minimumSizeHint().height(), area.height()) << "the panes fit the screen in one frame";
    std::vector<int> ids;
    for (const CDockablePane* pane : panes)
        ids.push_back(pane->GetDlgCtrlID());
    restart();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == frame->widget() || !window->isVisible() || !window->findChild<QDockWidget*>())
            continue;
        const QRect place = window->frameGeometry();
        const QRect screen = window->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(place))
            << "a floating frame at " << place.x() << "," << place.y() << " " << place.width() << " x "
            << place.height() << " off its screen of " << screen.width() << " x " << screen.height();
    }
    int floating = 0;
    for (const CDockablePane* pane : frame->GetDockingManager().panes())
        if (std::find(ids.begin(), ids.end(), pane->GetDlgCtrlID()) != ids.end())
            floating += pane->IsFloating() && pane->dockWidget()->isVisible() ? 1 : 0;
    EXPECT_EQ(floating, int(ids.size())) << "a pane of the frame came back docked or hidden";
}

// The checker floated out of the right-hand column, by a drag let go over
// the client area, by FloatPane and by a double click on its caption: the
// column it left is laid out anew (the dock area alone would share the
// room it gave back in proportion), so that laying the sides out again
// changes no height.
TEST_P(DockedSizes, APaneFloatedFromASideColumnLaysItsColumnOut)
{
    const auto checker = [&] { return frame->GetCheckerPanel()->dockWidget(); };
    // The separator under the checker dragged up, so that every pane of
    // the column keeps a height the user chose.
    const auto separatorUp = [&] {
        const std::vector<QDockWidget*> column = columnOf(build());
        const auto at = std::find(column.begin(), column.end(), checker());
        ASSERT_TRUE(at != column.end() && at + 1 != column.end()) << "a pane below the checker";
        const QRect upper = checker()->geometry(), lower = (*(at + 1))->geometry();
        const QPoint from(upper.center().x(), (upper.bottom() + lower.top() + 1) / 2);
        const QPoint to = from - QPoint(0, 100);
        pull(from, to, 6);
    };
    const auto dragAway = [&] {
        const QRect client = main()->centralWidget()->geometry();
        drag(checker(), QPoint(client.left() + client.width() / 3, client.top() + client.height() / 3));
    };
    struct Case {
        const char* what;
        bool separatorFirst;
        std::function<void()> floatIt;
    } cases[] = {
        {"dragged over the client area", false, dragAway},
        {"dragged over the client area after a separator drag", true, dragAway},
        {"by FloatPane", false, [&] { ASSERT_TRUE(frame->GetCheckerPanel()->FloatPane(CRect())); }},
        {"by a double click on its caption", false, [&] { doubleClickCaption(checker()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        firstStart();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(main()->dockWidgetArea(checker()), Qt::RightDockWidgetArea);
        ASSERT_GT(columnOf(build()).size(), std::size_t(1));
        if (c.separatorFirst)
            separatorUp();
        if (HasFatalFailure())
            return;
        c.floatIt();
        Kestrova::Test::settleEvents(50);
        if (!frame->GetCheckerPanel()->IsFloating())
            continue; // a double click that does not float it leaves the column as it was
        grab(name("sizes-floated-from-column"));
        const Heights cutColumn = heightsOf(cutDock()), buildColumn = heightsOf(build());
        for (const Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea})
            CDockingManager::ShareSideHeight(main(), area);
        Kestrova::Test::settleEvents(20);
        sameHeights(heightsOf(cutDock()), cutColumn, 0, std::string(c.what) + ", the cut pane's column");
        sameHeights(heightsOf(build()), buildColumn, 0, std::string(c.what) + ", the build pane's column");
    }
}

// Two groups, the cut pane on the build pane and the picker on the
// navigator, each with either tab brought in front by a click on its tab:
// each keeps its front tab over a restart, which reopens the cut.
TEST_P(DockedSizes, EveryGroupKeepsItsFrontTabOverARestart)
{
    const auto onCaptionOf = [&](QDockWidget* dock) {
        return QPoint(dock->geometry().center().x(), dock->geometry().top() + captionHeight(dock) / 2);
    };
    const auto inFront = [](QDockWidget* dock) { return dock->isVisible() && !dock->visibleRegion().isEmpty(); };
    const struct {
        const char* what;
        const char* grabbed;
        std::function<QDockWidget*()> cutGroupFront, pickerGroupFront;
    } cases[] = {
        {"the cut pane and the navigator in front", "sizes-fronts-restarted", [&] { return cutDock(); },
         [&] { return navigator(); }},
        // The cut reopened at the start shows its pane with activation.
        {"the build pane and the picker in front", "sizes-fronts-restarted-other", [&] { return build(); },
         [&] { return picker(); }},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!std::exchange(first, false))
            firstStart();
        drag(cutDock(), onCaptionOf(build()));
        ASSERT_TRUE(main()->tabifiedDockWidgets(cutDock()).contains(build()));
        drag(picker(), onCaptionOf(navigator()));
        ASSERT_TRUE(main()->tabifiedDockWidgets(picker()).contains(navigator()));
        QDockWidget* cutFront = c.cutGroupFront();
        QDockWidget* pickerFront = c.pickerGroupFront();
        clickTab(cutFront);
        clickTab(pickerFront);
        ASSERT_TRUE(inFront(cutFront));
        ASSERT_TRUE(inFront(pickerFront));
        restart();
        Kestrova::Test::settleEvents(30);
        grab(name(c.grabbed));
        EXPECT_TRUE(inFront(c.pickerGroupFront())) << "the picker's group changed its front tab";
        EXPECT_TRUE(inFront(c.cutGroupFront())) << "the cut pane's group changed its front tab";
    }
}

// A restart from the saved layout, the window not touched after its show:
// as the start's first idle comes, every docked bar and every dock in view
// stands where it was left, each group with the tab in front the user
// clicked (the cut reopened at the start shows its pane with activation,
// and the panes shown before the window shows come after the restore of
// the window's layout).
TEST_P(DockedSizes, ARestartsFirstIdleShowsTheDocksBarsAndFrontTabsAsLeft)
{
    const auto onCaptionOf = [&](QDockWidget* dock) {
        return QPoint(dock->geometry().center().x(), dock->geometry().top() + captionHeight(dock) / 2);
    };
    // The docked bars and the docks in view by name with their geometry,
    // and each group's tab strip by its front tab.
    const auto places = [&] {
        std::vector<std::pair<QString, QRect>> out;
        for (const QToolBar* bar : main()->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
            if (bar->isVisible() && !bar->isWindow())
                out.emplace_back(bar->objectName(), bar->geometry());
        for (const QDockWidget* dock : main()->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (dock->isVisible() && !dock->isFloating() && !dock->visibleRegion().isEmpty())
                out.emplace_back(dock->objectName(), dock->geometry());
        for (const QTabBar* bar : main()->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
            if (bar->isVisible() && bar->count() > 1)
                out.emplace_back(QStringLiteral("tabs, in front: ") +
                                     reinterpret_cast<QDockWidget*>(bar->tabData(bar->currentIndex()).value<quintptr>())
                                         ->objectName(),
                                 bar->geometry());
        out.emplace_back(QStringLiteral("client"), main()->centralWidget()->geometry());
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return out;
    };
    const auto describe = [](const std::vector<std::pair<QString, QRect>>& list) {
        std::string text;
        for (const auto& [name, r] : list)
            text += name.toStdString() + " " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
                    std::to_string(r.width()) + "x" + std::to_string(r.height()) + "\n";
        return text;
    };
    drag(cutDock(), onCaptionOf(build()));
    ASSERT_TRUE(main()->tabifiedDockWidgets(cutDock()).contains(build()));
    drag(picker(), onCaptionOf(navigator()));
    ASSERT_TRUE(main()->tabifiedDockWidgets(picker()).contains(navigator()));
    clickTab(build());
    clickTab(picker());
    Kestrova::Test::settleEvents(30);
    const auto left = places();
    frame->OnClose();
    frame = new MainFrame;
    theApp.m_pMainWnd = frame;
    ASSERT_TRUE(start());
    for (int round = 0; round < 100 && frame->widget()->size() != GetParam(); ++round)
        Kestrova::Test::settleEvents(10);
    Kestrova::Test::settleEvents(30);
    const auto shown = places();
    EXPECT_EQ(left, shown) << "left:\n" << describe(left) << "at the restart's first idle:\n" << describe(shown);
}

// The cut pane in a group with the build pane, either tab in front, and a
// restart from the saved layout: the group is whole with the same front
// tab as soon as the start has returned and its events have run once, not
// only after a timer of the cut pane or the frame (a minute) or the user's
// next input has run a layout.
TEST_P(DockedSizes, TheCutPanesGroupIsWholeAsTheStartReturns)
{
    const Kestrova::Test::LoopHooks hooks;
    const auto onCaptionOf = [&](QDockWidget* dock) {
        return QPoint(dock->geometry().center().x(), dock->geometry().top() + captionHeight(dock) / 2);
    };
    const auto inFront = [](QDockWidget* dock) { return dock->isVisible() && !dock->visibleRegion().isEmpty(); };
    // The tab strip that holds dock's tab, and the tab's index there.
    const auto tabOf = [&](QDockWidget* dock) -> std::pair<QTabBar*, int> {
        for (QTabBar* bar : main()->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
            for (int i = 0; bar->isVisible() && i < bar->count(); ++i)
                if (reinterpret_cast<QDockWidget*>(bar->tabData(i).value<quintptr>()) == dock)
                    return {bar, i};
        return {nullptr, -1};
    };
    const struct {
        const char* what;
        std::function<QDockWidget*()> front, behind;
    } cases[] = {
        {"the cut pane in front", [&] { return cutDock(); }, [&] { return build(); }},
        {"the build pane in front", [&] { return build(); }, [&] { return cutDock(); }},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!std::exchange(first, false))
            firstStart();
        drag(cutDock(), onCaptionOf(build()));
        ASSERT_TRUE(main()->tabifiedDockWidgets(cutDock()).contains(build()));
        // A click on the front pane's tab, through Qt's input path.
        const auto [bar, index] = tabOf(c.front());
        ASSERT_NE(bar, nullptr);
        clickTabAt(bar, index);
        ASSERT_TRUE(inFront(c.front()));

        frame->OnClose();
        frame = new MainFrame;
        theApp.m_pMainWnd = frame;
        ASSERT_TRUE(start());
        QApplication::processEvents();
        const std::string grabbed =
            c.front() == cutDock() ? "sizes-cut-group-at-start" : "sizes-cut-group-at-start-other";
        grab(name(grabbed.c_str()));
        // At once, and again after the minute timers of the start (the cut
        // list's refresh, the frame's tab cleanup) have run.
        for (const char* when : {"as the start returns", "a minute later"}) {
            EXPECT_TRUE(main()->tabifiedDockWidgets(cutDock()).contains(build())) << when << ": a tab is missing";
            EXPECT_TRUE(inFront(c.front())) << when << ": another tab is in front";
            EXPECT_FALSE(inFront(c.behind())) << when;
            const auto [frontBar, frontIndex] = tabOf(c.front());
            const auto [behindBar, behindIndex] = tabOf(c.behind());
            ASSERT_NE(frontBar, nullptr) << when << ": no tab of the front pane";
            EXPECT_EQ(frontBar, behindBar) << when << ": the tabs are not in one strip";
            EXPECT_EQ(frontBar->currentIndex(), frontIndex) << when;
            EXPECT_NE(frontIndex, behindIndex) << when;
            clock.advance(61000);
            Kestrova::Test::settleEvents(20);
        }
        grab(name((grabbed + "-minute").c_str()));
    }
}

// Tab groups as the user makes and breaks them, each from a first start:
// a pane dropped beside a group docks beside it and the group stays whole;
// a tab dragged out of its group shows its drop place as a caption does
// and docks there; a pane dropped as a tab from a column that goes takes
// the place shown where its column will stand; a group's strip stays
// whole and shows each tab's name (cut short only where the strip cannot
// hold them all, each tab a few letters at least), and its caption keeps
// the panes' caption font.
TEST_P(DockedSizes, TabGroupsTakeThePlacesShownAndShowTheirNames)
{
    using Point = std::function<QPoint()>;
    using Dock = std::function<QDockWidget*()>;
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const auto captionOf = [&](Dock dock) -> Point {
        return [this, dock] {
            const QRect aimed = dock()->geometry();
            return QPoint(aimed.center().x(), aimed.top() + captionHeight(dock()) / 2);
        };
    };
    const auto lowerHalf = [](Dock dock) -> Point {
        return [dock] {
            const QRect aimed = dock()->geometry();
            return QPoint(aimed.center().x(), aimed.bottom() - aimed.height() / 4);
        };
    };
    const auto upperHalf = [this](Dock dock) -> Point {
        return [this, dock] {
            const QRect aimed = dock()->geometry();
            return QPoint(aimed.center().x(), aimed.top() + captionHeight(dock()) + 6);
        };
    };
    const Point rightBand = [&] { return QPoint(client().right() - 6, client().center().y()); };
    // The strip that shows dock's group, and the group's place with it.
    const auto stripOf = [this](QDockWidget* dock) -> QTabBar* {
        for (QTabBar* bar : main()->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
            for (int i = 0; bar->isVisible() && i < bar->count(); ++i)
                if (reinterpret_cast<QDockWidget*>(bar->tabData(i).value<quintptr>()) == dock)
                    return bar;
        return nullptr;
    };
    // The group's front pane: the one whose dock shows.
    const auto frontOf = [&](QDockWidget* dock) {
        for (QDockWidget* tab : main()->tabifiedDockWidgets(dock))
            if (!tab->visibleRegion().isEmpty())
                return tab;
        return dock;
    };
    const auto groupPlace = [&](QDockWidget* dock) {
        const QTabBar* bar = stripOf(dock);
        const QRect front = frontOf(dock)->geometry();
        return bar ? front.united(bar->geometry()) : front;
    };
    const auto grouped = [&](QDockWidget* a, QDockWidget* b) { return main()->tabifiedDockWidgets(a).contains(b); };
    // A left-button drag of dock's tab out of its strip to a point of the
    // main window.
    const auto dragTab = [&](QDockWidget* dock, QPoint inMain, QRect& shown) {
        QTabBar* bar = stripOf(dock);
        ASSERT_NE(bar, nullptr) << dock->windowTitle().toStdString() << " is in no group";
        int index = -1;
        for (int i = 0; i < bar->count(); ++i)
            if (reinterpret_cast<QDockWidget*>(bar->tabData(i).value<quintptr>()) == dock)
                index = i;
        Kestrova::Test::dragOnScreen(bar->window()->windowHandle(), bar->mapToGlobal(bar->tabRect(index).center()),
                                     main()->mapToGlobal(inMain), [&] {
                                         shown = dropPlace();
                                         return true;
                                     });
    };
    // Each of the group's tabs shows its name whole where the strip holds
    // every name, else as many leading letters (up to three) as the strip
    // could show of every name with half a letter's padding each side,
    // inside the strip, which is as high as it asks; the group's caption
    // has the panes' caption font.
    const auto namesReadable = [&](QDockWidget* dock, const std::string& when) {
        QTabBar* bar = stripOf(dock);
        ASSERT_NE(bar, nullptr) << when;
        EXPECT_GE(bar->height(), bar->sizeHint().height()) << when << ": the strip is cut";
        const QFontMetrics metrics = bar->fontMetrics();
        const auto buttonsOf = [&](int i) {
            int width = 0;
            for (const QTabBar::ButtonPosition side : {QTabBar::LeftSide, QTabBar::RightSide})
                if (const QWidget* button = bar->tabButton(i, side); button && !button->isHidden())
                    width += button->width() + 4;
            return width;
        };
        // The strip's room for every name cut to its first letters.
        const auto fits = [&](int letters) {
            int sum = 0;
            for (int i = 0; i < bar->count(); ++i) {
                const QString name = bar->tabText(i);
                sum += metrics.horizontalAdvance(
                           letters <= 0 || name.size() <= letters ? name : name.left(letters) + QChar(0x2026)) +
                       metrics.averageCharWidth() + buttonsOf(i);
            }
            return sum <= bar->width();
        };
        const bool holdsAll = fits(0);
        int could = 0;
        for (int letters = 1; letters <= 3; ++letters)
            if (fits(letters))
                could = letters;
        // The text a tab paints, as the strip elides it.
        struct Peek : QTabBar {
            using QTabBar::initStyleOption;
        };
        const auto paintOptions = &Peek::initStyleOption;
        for (int i = 0; i < bar->count(); ++i) {
            const QRect tab = bar->tabRect(i);
            const QString name = bar->tabText(i);
            QStyleOptionTab painted;
            (bar->*paintOptions)(&painted, i);
            const int shown = painted.text == name ? int(name.size()) : int(painted.text.size()) - 1;
            const std::string what = when + ": the tab " + name.toStdString() + " " + std::to_string(tab.width()) +
                                     " px at " + std::to_string(tab.x()) + " in a strip of " +
                                     std::to_string(bar->width()) + " shows " + painted.text.toStdString();
            EXPECT_TRUE(bar->rect().contains(tab)) << what << " reaches out of the strip";
            EXPECT_GE(shown, holdsAll ? int(name.size()) : std::min(could, int(name.size()))) << what;
        }
        const auto fontOf = [](QDockWidget* d) {
            const QWidget* caption = d->titleBarWidget();
            const auto* text = caption ? caption->findChild<QLabel*>(QStringLiteral("caption")) : nullptr;
            return text ? text->font().pointSizeF() : -1.0;
        };
        EXPECT_EQ(fontOf(frontOf(dock)), fontOf(picker())) << when << ": the group's caption font";
    };
    // The middle of the strip of the build pane's group.
    const Point onBuildsStrip = [&] {
        const QTabBar* bar = stripOf(build());
        return bar ? bar->geometry().center() : QPoint();
    };
    // The navigator dropped on the build pane's group: a tab of it, where
    // the group's place showed.
    const auto navigatorInBuildsGroup = [&](const QRect& shown, const std::string& when) {
        ASSERT_TRUE(grouped(navigator(), build())) << when;
        const QRect place = groupPlace(navigator());
        EXPECT_TRUE(main()->rect().contains(shown)) << when << ": the place shown reaches out of the window";
        EXPECT_NEAR(place.top(), shown.top(), 6) << when;
        EXPECT_NEAR(place.left(), shown.left(), 6) << when;
        EXPECT_NEAR(place.right(), shown.right(), 6) << when;
    };
    struct Step {
        Dock dragged;
        Point at;
        bool byTab = false; // by its tab out of its group, else by its caption
        bool whole = false; // by its group's caption, the group moved whole
    };
    struct Case {
        const char* what;
        const char* grabbed;
        std::vector<Step> before; // the groups made, by captions dropped on captions
        Step step;
        std::function<void(const QRect& shown, const std::string& when)> check;
    } cases[] = {
        {"a pane dropped below a group",
         "tabs-below-group",
         {{[&] { return cutDock(); }, captionOf([&] { return build(); })}},
         {[&] { return picker(); }, lowerHalf([&] { return frontOf(build()); })},
         [&](const QRect& shown, const std::string& when) {
             EXPECT_TRUE(main()->tabifiedDockWidgets(picker()).isEmpty()) << when << ": the picker became a tab";
             EXPECT_TRUE(grouped(build(), cutDock())) << when << ": the group broke";
             EXPECT_GT(picker()->y(), frontOf(build())->y()) << when;
             tookPlace(picker(), shown, when.c_str());
         }},
        // The tab that went on to float leaves the pane it was grouped
        // with a pane of its own, which a drop beside it stays beside.
        {"a pane dropped below a pane whose tab went floating",
         "tabs-below-floated-tab",
         {{[&] { return cutDock(); }, captionOf([&] { return build(); })},
          {[&] { return cutDock(); }, [&] { return client().center(); }}},
         {[&] { return picker(); }, lowerHalf([&] { return build(); })},
         [&](const QRect& shown, const std::string& when) {
             EXPECT_TRUE(main()->tabifiedDockWidgets(picker()).isEmpty()) << when << ": the picker became a tab";
             EXPECT_GT(picker()->y(), build()->y()) << when;
             tookPlace(picker(), shown, when.c_str());
         }},
        {"a pane dropped above a group",
         "tabs-above-group",
         {{[&] { return cutDock(); }, captionOf([&] { return build(); })},
          {[&] { return navigator(); }, captionOf([&] { return frontOf(build()); })}},
         {[&] { return picker(); }, upperHalf([&] { return frontOf(build()); })},
         [&](const QRect& shown, const std::string& when) {
             EXPECT_TRUE(main()->tabifiedDockWidgets(picker()).isEmpty()) << when << ": the picker became a tab";
             EXPECT_TRUE(grouped(build(), cutDock()) && grouped(build(), navigator())) << when << ": the group broke";
             EXPECT_LT(picker()->y(), frontOf(build())->y()) << when;
             tookPlace(picker(), shown, when.c_str());
         }},
        {"a tab dragged out to the top of its group's place",
         "tabs-out-to-top",
         {{[&] { return build(); }, captionOf([&] { return cutDock(); })}},
         {[&] { return build(); }, upperHalf([&] { return frontOf(cutDock()); }), true},
         [&](const QRect& shown, const std::string& when) {
             EXPECT_TRUE(main()->tabifiedDockWidgets(build()).isEmpty()) << when << ": still a tab";
             EXPECT_LT(build()->y(), cutDock()->y()) << when << ": above the pane it left";
             tookPlace(build(), shown, when.c_str());
             // The panes below it keep their floors.
             cutPaneKeepsItsRows(when.c_str(), build());
         }},
        {"a tab dragged out to the top of the right column",
         "tabs-out-to-top-right",
         {{[&] { return cutDock(); }, captionOf([&] { return build(); })}},
         {[&] { return build(); }, upperHalf([&] { return frontOf(cutDock()); }), true},
         [&](const QRect& shown, const std::string& when) {
             EXPECT_TRUE(main()->tabifiedDockWidgets(build()).isEmpty()) << when << ": still a tab";
             EXPECT_EQ(main()->dockWidgetArea(build()), Qt::RightDockWidgetArea) << when;
             EXPECT_LT(build()->y(), cutDock()->y()) << when << ": above the pane it left";
             tookPlace(build(), shown, when.c_str());
             cutPaneKeepsItsRows(when.c_str(), build());
         }},
        // At the column's top edge the pointer is over the group's own
        // caption: the tab leaves the group for a place of its own above
        // it, not one back in the group it leaves.
        {"a tab dragged out to the top edge of the right column",
         "tabs-out-to-column-top",
         {{[&] { return cutDock(); }, captionOf([&] { return build(); })}},
         {[&] { return build(); }, [&] { return frontOf(cutDock())->geometry().topLeft() + QPoint(60, 3); }, true},
         [&](const QRect& shown, const std::string& when) {
             EXPECT_TRUE(main()->tabifiedDockWidgets(build()).isEmpty()) << when << ": still a tab";
             EXPECT_EQ(main()->dockWidgetArea(build()), Qt::RightDockWidgetArea) << when;
             EXPECT_LT(build()->y(), cutDock()->y()) << when << ": above the pane it left";
             tookPlace(build(), shown, when.c_str());
             const auto* pane = DynamicDowncast<CDockablePane>(CWnd::FromWidget(build()));
             ASSERT_NE(pane, nullptr);
             EXPECT_GE(build()->widget()->height(), pane->GetLeastHeight()) << when << ": below its floor";
             cutPaneKeepsItsRows(when.c_str(), build());
         }},
        {"a tab dragged out below another pane",
         "tabs-out-below",
         {{[&] { return build(); }, captionOf([&] { return cutDock(); })}},
         {[&] { return build(); }, lowerHalf([&] { return navigator(); }), true},
         [&](const QRect& shown, const std::string& when) {
             EXPECT_TRUE(main()->tabifiedDockWidgets(build()).isEmpty()) << when << ": still a tab";
             EXPECT_GT(build()->y(), navigator()->y()) << when;
             tookPlace(build(), shown, when.c_str());
         }},
        {"a tab from a column that goes",
         "tabs-column-goes",
         {{[&] { return navigator(); }, rightBand}},
         {[&] { return navigator(); }, captionOf([&] { return build(); })},
         [&](const QRect& shown, const std::string& when) {
             ASSERT_TRUE(grouped(navigator(), build())) << when;
             const QRect place = groupPlace(navigator());
             EXPECT_NEAR(place.left(), shown.left(), 6) << when;
             EXPECT_NEAR(place.right(), shown.right(), 6) << when;
         }},
        // The strip belongs to every tab of the group: whichever tab is in
        // front, the place shown is the group's own.
        {"a pane dropped on the strip of a group at the right",
         "tabs-onto-strip-right",
         {{[&] { return cutDock(); }, captionOf([&] { return build(); })}},
         {[&] { return navigator(); }, onBuildsStrip},
         navigatorInBuildsGroup},
        {"a pane dropped on the strip of a group at the left",
         "tabs-onto-strip-left",
         {{[&] { return build(); }, captionOf([&] { return cutDock(); })}},
         {[&] { return navigator(); }, onBuildsStrip},
         navigatorInBuildsGroup},
        {"a group of three",
         "tabs-three",
         {{[&] { return cutDock(); }, captionOf([&] { return build(); })}},
         {[&] { return navigator(); }, captionOf([&] { return frontOf(build()); })},
         [&](const QRect&, const std::string& when) { namesReadable(build(), when); }},
        {"a group of five",
         "tabs-five",
         {{[&] { return cutDock(); }, captionOf([&] { return build(); })},
          {[&] { return navigator(); }, captionOf([&] { return frontOf(build()); })},
          {[&] { return palette(); }, captionOf([&] { return frontOf(build()); })}},
         {[&] { return frame->GetCheckerPanel()->dockWidget(); }, captionOf([&] { return frontOf(build()); })},
         [&](const QRect&, const std::string& when) { namesReadable(build(), when); }},
        {"a group of two",
         "tabs-two",
         {},
         {[&] { return cutDock(); }, captionOf([&] { return build(); })},
         [&](const QRect&, const std::string& when) { namesReadable(build(), when); }},
        {"a group of two in a column that cannot hold every floor",
         "tabs-two-full-column",
         {{[&] { return cutDock(); }, captionOf([&] { return build(); })},
          {[&] { return picker(); }, lowerHalf([&] { return navigator(); })}},
         {[&] { return frame->GetCheckerPanel()->dockWidget(); }, upperHalf([&] { return frontOf(build()); })},
         [&](const QRect&, const std::string& when) { namesReadable(build(), when); }},
        // The group answers for its front tab: the build pane behind the
        // cut pane keeps no room, which goes to the picker below.
        {"a group whose front tab shows all its rows, a picture below it",
         "tabs-front-answers",
         {{[&] { return cutDock(); }, captionOf([&] { return build(); })}},
         {[&] { return picker(); }, lowerHalf([&] { return navigator(); })},
         [&](const QRect& shown, const std::string& when) {
             tookPlace(picker(), shown, when.c_str());
             ASSERT_TRUE(grouped(build(), cutDock())) << when;
             ASSERT_EQ(frontOf(build()), cutDock()) << when << ": the cut pane in front";
             const CutPanel* pane = frame->GetCutPanel();
             ASSERT_FALSE(pane->TakesExtraHeight()) << when << ": the cut list shows every row";
             EXPECT_LE(cutDock()->widget()->height(), pane->GetNeededHeight() + 1)
                 << when << ": the cut pane holds room under its rows, the picker " << picker()->widget()->height()
                 << " px";
         }},
        {"a group of two at the left",
         "tabs-two-left",
         {},
         {[&] { return build(); }, captionOf([&] { return cutDock(); })},
         [&](const QRect&, const std::string& when) { namesReadable(cutDock(), when); }},
        // The tabs moved with a group give up the heights chosen for them,
        // as the dragged one does: the checker's, chosen by its drop below
        // the build pane, no longer sizes the group it joins.
        {"a group moved whole onto a pane, a tab behind it sized by a drop",
         "tabs-group-onto-pane",
         {{[&] { return frame->GetCheckerPanel()->dockWidget(); }, lowerHalf([&] { return build(); })},
          {[&] { return palette(); }, captionOf([&] { return frame->GetCheckerPanel()->dockWidget(); })}},
         {[&] { return palette(); }, captionOf([&] { return navigator(); }), false, true},
         [&](const QRect& shown, const std::string& when) {
             ASSERT_TRUE(grouped(palette(), navigator()) && grouped(palette(), frame->GetCheckerPanel()->dockWidget()))
                 << when << ": not one group";
             const QRect place = groupPlace(palette());
             for (const auto& [took, edge] :
                  {std::pair{place.left(), shown.left()}, std::pair{place.top(), shown.top()},
                   std::pair{place.right(), shown.right()}, std::pair{place.bottom(), shown.bottom()}})
                 EXPECT_NEAR(took, edge, 6) << when << ": the group " << place.width() << " x " << place.height()
                                            << " at " << place.x() << "," << place.y() << ", shown " << shown.width()
                                            << " x " << shown.height() << " at " << shown.x() << "," << shown.y();
         }},
    };
    // A case's fatal failure ends that case alone.
    const auto run = [&](const Case& c) {
        for (const Step& step : c.before) {
            drag(step.dragged(), step.at());
            ASSERT_FALSE(step.dragged()->isFloating()) << c.what;
        }
        QRect shown;
        QDockWidget* dragged = c.step.dragged();
        // The widths the shown panes stand at before the drop.
        std::map<QDockWidget*, int> widths;
        for (QDockWidget* dock : shownDocks())
            if (!dock->visibleRegion().isEmpty())
                widths[dock] = dock->width();
        if (c.step.byTab)
            dragTab(dragged, c.step.at(), shown);
        else if (c.step.whole)
            dragCaption(dragged, c.step.at(), [&] { shown = dropPlace(); });
        else
            drag(dragged, c.step.at(), [&] { shown = dropPlace(); });
        grab(name(c.grabbed));
        // A drop as a tab keeps the width of the column it joins.
        for (QDockWidget* tab : main()->tabifiedDockWidgets(dragged))
            if (const auto was = widths.find(tab); was != widths.end() && tab != dragged) {
                EXPECT_EQ(frontOf(dragged)->width(), was->second)
                    << c.what << ": the column of " << tab->windowTitle().toStdString() << " was " << was->second
                    << " px wide";
            }
        ASSERT_FALSE(shown.isEmpty()) << c.what << ": no drop place";
        ASSERT_FALSE(dragged->isFloating()) << c.what;
        c.check(shown, c.what);
        captionsAndPlaces(c.what);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        firstStart();
        if (!frame->widget()->isVisible())
            return;
        run(c);
    }
}

// Qt's dock area keeps the strip of a group that broke, hidden and with no
// tabs, and may show it again once a later change is laid out (a drop of a
// tabbed pane onto a pane of a bottom line, where which of its strips it
// shows last follows their addresses). Shown where its group stood, over
// the strip of a group there, it took the presses meant for that group's
// tabs: a strip with no tabs is hidden again, and a click on a tab brings
// that tab to the front.
TEST_P(DockedSizes, AStripLeftWithNoTabsLeavesTheClicksToTheGroupUnderIt)
{
    const auto checker = [&] { return frame->GetCheckerPanel()->dockWidget(); };
    const auto onCaption = [&](QDockWidget* dock) {
        const QRect aimed = dock->geometry();
        return QPoint(aimed.center().x(), aimed.top() + captionHeight(dock) / 2);
    };
    const auto emptyStrips = [&] {
        std::vector<QTabBar*> bars;
        for (QTabBar* bar : main()->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
            if (bar->count() == 0)
                bars.push_back(bar);
        return bars;
    };
    // Two groups, and the second broken: its strip waits in Qt's pool.
    drag(checker(), onCaption(navigator()));
    ASSERT_TRUE(main()->tabifiedDockWidgets(checker()).contains(navigator())) << "no group of the checker";
    drag(palette(), onCaption(build()));
    ASSERT_TRUE(main()->tabifiedDockWidgets(palette()).contains(build())) << "no group of the fifth palette";
    const QRect left = picker()->geometry();
    drag(palette(), QPoint(left.center().x(), left.bottom() - left.height() / 4));
    ASSERT_FALSE(main()->tabifiedDockWidgets(palette()).contains(build())) << "the fifth palette stayed in its group";
    const std::vector<QTabBar*> empty = emptyStrips();
    ASSERT_FALSE(empty.empty()) << "no strip left in the pool";
    QTabBar* strip = nullptr;
    for (QTabBar* bar : main()->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
        for (int i = 0; bar->isVisible() && i < bar->count(); ++i)
            if (reinterpret_cast<QDockWidget*>(bar->tabData(i).value<quintptr>()) == checker())
                strip = bar;
    ASSERT_NE(strip, nullptr) << "the checker's group shows no strip";
    // As Qt's dock area shows it: in its last place, above the strip there.
    empty.front()->setGeometry(strip->geometry());
    empty.front()->show();
    empty.front()->raise();
    Kestrova::Test::settleEvents(20);
    for (QTabBar* bar : emptyStrips())
        EXPECT_FALSE(bar->isVisible()) << "a strip with no tabs is shown at " << bar->x() << "," << bar->y();
    QWindow* window = main()->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    for (int round = 0; round < 2; ++round) {
        const int behind = strip->currentIndex() == 0 ? 1 : 0;
        Kestrova::Test::clickOnScreen(window, strip->mapToGlobal(strip->tabRect(behind).center()));
        Kestrova::Test::settleEvents(10);
        EXPECT_EQ(strip->currentIndex(), behind) << "a click on the tab behind left it behind (round " << round << ")";
    }
    grab(name("sizes-empty-strip"));
}

// A fast drag (two moves) drops as a slow one does.
TEST_P(DockedSizes, AFastDropTakesThePlaceShown) { dropBelowTheCutPane(navigator(), 2, "sizes-fast-drop"); }

// A docked pane dragged by its caption and let go over its own place (the
// top of its column, its caption, its body), with a cut open and with
// none, shows the place it holds and stays docked there, its column as it
// was; it never floats.
TEST_P(DockedSizes, APaneLetGoOverItsOwnPlaceStaysDockedThere)
{
    const struct {
        const char* what;
        std::function<QDockWidget*()> dock;
        std::function<QPoint(const QRect&)> at;
    } cases[] = {
        {"the build pane at the top edge of its column", [&] { return build(); },
         [](const QRect& r) { return QPoint(r.center().x(), r.top() + 1); }},
        {"the build pane on its own caption", [&] { return build(); },
         [&](const QRect& r) { return QPoint(r.right() - 40, r.top() + captionHeight(build()) / 2); }},
        {"the navigator on its own body", [&] { return navigator(); },
         [](const QRect& r) { return QPoint(r.center().x(), r.center().y()); }},
    };
    for (const auto& c : cases)
        for (const bool withoutCut : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (withoutCut ? ", no cut open" : ", a cut open"));
            firstStart(withoutCut);
            if (HasFatalFailure())
                return;
            QDockWidget* dock = c.dock();
            ASSERT_EQ(main()->dockWidgetArea(dock), Qt::RightDockWidgetArea);
            const std::vector<QDockWidget*> column = columnOf(dock);
            const Heights before = heightsOf(dock);
            const QRect place = dock->geometry();
            QRect shown;
            drag(dock, c.at(place), [&] { shown = dropPlace(); });
            grab(name(dock == build() ? "own-place-build" : "own-place-navigator"));
            EXPECT_FALSE(shown.isEmpty()) << "no drop place shows";
            ASSERT_FALSE(dock->isFloating()) << "it floats";
            EXPECT_EQ(main()->dockWidgetArea(dock), Qt::RightDockWidgetArea);
            EXPECT_EQ(columnOf(dock), column) << "the column's panes or their order changed";
            if (!shown.isEmpty())
                tookPlace(dock, shown, c.what);
            sameHeights(heightsOf(dock), before, 0, c.what);
            captionsAndPlaces(c.what);
        }
}

// Drops whose place the window's other columns decide, each from a first
// start: every drop takes the place its drop place showed. Slice n runs
// the cases n, n + dropSlices, n + 2 * dropSlices and so on, one test for
// each slice, so that the table spreads over the test entries instead of
// holding one of them for a minute.
void DockedSizes::dropsWhereOtherColumnsDecide(std::size_t slice)
{
    ASSERT_LT(slice, dropSlices);
    using Target = std::function<QPoint()>;
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const Target topBand = [&] { return QPoint(client().center().x(), client().top() + 6); };
    const Target leftBand = [&] { return QPoint(client().left() + 6, client().center().y()); };
    const Target bottomBand = [&] { return QPoint(client().center().x(), client().bottom() - 6); };
    const Target rightBand = [&] { return QPoint(client().right() - 6, client().center().y()); };
    const auto rightHalf = [](std::function<QDockWidget*()> dock) -> Target {
        return [dock] { return PaneDocking::rightHalf(dock()); };
    };
    const auto leftHalf = [](std::function<QDockWidget*()> dock) -> Target {
        return [dock] { return PaneDocking::leftHalf(dock()); };
    };
    const auto lowerHalf = [](std::function<QDockWidget*()> dock) -> Target {
        return [dock] {
            const QRect aimed = dock()->geometry();
            return QPoint(aimed.center().x(), aimed.bottom() - aimed.height() / 4);
        };
    };
    const auto captionOf = [&](std::function<QDockWidget*()> dock) -> Target {
        return [this, dock] {
            const QRect aimed = dock()->geometry();
            return QPoint(aimed.center().x(), aimed.top() + captionHeight(dock()) / 2);
        };
    };
    // The shown tab of dock's group.
    const auto frontOf = [&](std::function<QDockWidget*()> dock) -> std::function<QDockWidget*()> {
        return [this, dock] {
            for (QDockWidget* tab : main()->tabifiedDockWidgets(dock()))
                if (!tab->visibleRegion().isEmpty())
                    return tab;
            return dock();
        };
    };
    // The separator right of the left side's column pulled by the mouse.
    const auto widenLeftSideBy = [&](int by) {
        return [&, by] {
            const QPoint from(client().left() - 3, client().center().y()), to = from + QPoint(by, 0);
            pull(from, to, 6);
        };
    };
    const auto widenLeftSide = widenLeftSideBy(150);
    // The fifth palette hidden or shown again from its menu.
    const auto togglePalette = [&] {
        frame->OnCmdMsg(ID_VIEW_PALETTE_PANE_5, CN_COMMAND, nullptr, nullptr);
        Kestrova::Test::settleEvents(50);
    };
    // The build pane and the picker in a top line, the build pane 700 px
    // wide (the checker after them where a third pane fits: widened to the
    // whole of a 1440 px line, the build pane's four columns would be wide
    // enough again), the line pulled down to its floor, its height kept.
    int outerLine = 0;
    const auto outerLineAtItsFloor = [&] {
        QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
        const int least = int(frame->GetCheckerPanel()->GetMinSize().cx);
        if (main()->width() >= 700 + 2 * (least + 6)) {
            drag(checker, PaneDocking::rightHalf(picker()));
            ASSERT_EQ(checker->y(), build()->y());
        }
        const QPoint between(build()->geometry().right() + 3, build()->y() + build()->height() / 2);
        pull(between, between + QPoint(700 - build()->width(), 0), 6);
        Kestrova::Test::settleEvents(20);
        const QPoint under(client().center().x(), client().top() - 3);
        pull(under, QPoint(under.x(), build()->y() + captionHeight(build())), 6);
        Kestrova::Test::settleEvents(20);
        outerLine = build()->height();
    };
    const auto outerLineGrew = [&] {
        ASSERT_GT(build()->height(), outerLine) << "the outer line grew to the build pane's floor";
    };
    // The checker let go over the client area: it floats.
    const auto floatChecker = [&] {
        QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
        drag(checker, client().center());
        ASSERT_TRUE(frame->GetCheckerPanel()->IsFloating());
    };
    struct Drop {
        std::function<QDockWidget*()> dragged;
        Target at;
        bool tab = false;                // onto a caption: a tab of that pane
        bool restart = false;            // the frame started again after it
        std::function<void()> then = {}; // done after it
    };
    struct Case {
        const char* what;
        const char* grabbed;
        std::vector<Drop> drops;
        std::function<void()> before = {};
        std::function<bool()> applies = {};
        // The pane stands exactly where its place showed, to the pixel.
        bool exact = false;
    };
    // The cut pane, the checker and the palette in a top line, the
    // navigator in a bottom line, the window made height px high: the picker,
    // alone in the left column, and the build pane stand at the client
    // row's height. The palette is then let go just above the picker's
    // foot, below its caption.
    const auto belowThePickerInALowWindow = [&](int height) {
        return std::vector<Drop>{
            {[&] { return cutDock(); }, topBand},
            {[&] { return frame->GetCheckerPanel()->dockWidget(); }, rightHalf([&] { return cutDock(); })},
            {[&] { return palette(); }, rightHalf([&] { return frame->GetCheckerPanel()->dockWidget(); })},
            {[&] { return navigator(); }, bottomBand, false, false,
             [&, height] {
                 frame->widget()->resize(frame->widget()->width(), height);
                 Kestrova::Test::settleEvents(40);
             }},
            {[&] { return palette(); },
             [&] { return picker()->geometry().bottomLeft() + QPoint(picker()->width() / 2, -1); }}};
    };
    const Case cases[] = {
        // The side columns keep their floors under a new top line, which
        // spans their corners.
        {"a new top line over full side columns", "drops-top-line", {{[&] { return picker(); }, topBand}}},
        // The dock area would keep the width of the column that goes.
        {"beside a pane, from a column held alone",
         "drops-column-goes",
         {{[&] { return navigator(); }, leftBand}, {[&] { return navigator(); }, lowerHalf([&] { return picker(); })}}},
        // Four columns where three fit: each narrowed to its share.
        {"a new left line in a window too narrow for the columns",
         "drops-narrowed-line",
         {{[&] { return navigator(); }, leftBand}, {[&] { return build(); }, leftBand}}},
        // The column dragged from goes: the others widen and move over.
        {"beside a pane of a narrowed column, from a column held alone",
         "drops-narrowed-column-goes",
         {{[&] { return navigator(); }, leftBand},
          {[&] { return build(); }, leftBand},
          {[&] { return navigator(); }, lowerHalf([&] { return build(); })}}},
        // A group's tabs behind its front one are no columns of their own.
        {"beside a pane of a narrowed column with a group at its side, from a column held alone",
         "drops-narrowed-group",
         {{[&] { return navigator(); }, leftBand},
          {[&] { return build(); }, leftBand},
          {[&] { return cutDock(); }, captionOf([&] { return picker(); }), true},
          {[&] { return navigator(); }, lowerHalf([&] { return build(); })}}},
        // The left side goes with the pane: the line takes its corner.
        {"a new top line from the left side's only pane",
         "drops-top-line-from-side",
         {{[&] { return cutDock(); }, lowerHalf([&] { return build(); })}, {[&] { return picker(); }, topBand}}},
        // The top line goes with the pane: the column takes its room.
        {"beside a pane, from a top line held alone",
         "drops-top-line-goes",
         {{[&] { return picker(); }, topBand}, {[&] { return picker(); }, lowerHalf([&] { return navigator(); })}}},
        // The new line keeps the width shown beside a wider line.
        {"a new left line beside a widened line",
         "drops-line-beside-wide",
         {{[&] { return navigator(); }, leftBand}},
         widenLeftSide},
        // Where the client area cannot hold it, the line beside gives it
        // the room it lacks.
        {"a new left line beside a line wider than the client area leaves",
         "drops-line-beside-wider",
         {{[&] { return navigator(); }, leftBand}},
         widenLeftSideBy(250)},
        // A group stands where its front tab does, whichever tab is first.
        {"beside a pane of a column with a group",
         "drops-beside-group",
         {{[&] { return cutDock(); }, captionOf([&] { return build(); }), true},
          {[&] { return picker(); }, lowerHalf([&] { return navigator(); })}}},
        // Its tabs behind the front one stand outside the window.
        {"a new top line over a side with a group",
         "drops-top-line-over-group",
         {{[&] { return picker(); }, captionOf([&] { return cutDock(); }), true},
          {[&] { return palette(); }, topBand}}},
        // The line grows to the dropped pane's floor.
        {"beside a pane of a top line lower than the pane's floor",
         "drops-beside-low-line",
         {{[&] { return frame->GetCheckerPanel()->dockWidget(); }, topBand},
          {[&] { return picker(); },
           [&] {
               const QRect line = frame->GetCheckerPanel()->dockWidget()->geometry();
               return QPoint(line.left() + line.width() / 4, line.center().y() + 4);
           }}}},
        // Half of the pane aimed at is narrower than the dropped pane
        // (where the window holds four panes side by side).
        {"beside a narrow pane of a bottom line",
         "drops-beside-narrow-line",
         {{[&] { return frame->GetCheckerPanel()->dockWidget(); }, bottomBand},
          {[&] { return navigator(); }, rightHalf([&] { return frame->GetCheckerPanel()->dockWidget(); })},
          {[&] { return picker(); }, rightHalf([&] { return navigator(); })},
          {[&] { return palette(); }, rightHalf([&] { return picker(); })}},
         {},
         [&] { return main()->width() >= 4 * picker()->width() + 3 * 6; }},
        // Where the window cannot hold the line's panes at their least
        // widths, each at its share: the place shows the share it takes.
        {"beside a pane of a narrowed bottom line",
         "drops-beside-narrowed-line",
         {{[&] { return frame->GetCheckerPanel()->dockWidget(); }, bottomBand},
          {[&] { return navigator(); }, rightHalf([&] { return frame->GetCheckerPanel()->dockWidget(); })},
          {[&] { return picker(); }, rightHalf([&] { return navigator(); })},
          {[&] { return palette(); }, rightHalf([&] { return picker(); })}},
         {},
         {},
         true},
        {"beside a pane of a column with a group, the other tab in front",
         "drops-beside-group-other",
         {{[&] { return build(); }, captionOf([&] { return navigator(); }), true},
          {[&] { return picker(); }, lowerHalf([&] { return palette(); })}}},
        // The pane aimed at keeps its least width: the dropped one starts
        // after it, where half of it is narrower than the dropped pane.
        {"beside a pane of a bottom line, right of one too narrow for both",
         "drops-beside-line-after-least",
         {{[&] { return frame->GetCheckerPanel()->dockWidget(); }, bottomBand},
          {[&] { return navigator(); }, rightHalf([&] { return frame->GetCheckerPanel()->dockWidget(); })},
          {[&] { return palette(); }, rightHalf([&] { return frame->GetCheckerPanel()->dockWidget(); })}}},
        // The pane's floor at the width of the line it makes across the
        // window, lower than at its column's.
        {"a new bottom line of the cut pane", "drops-bottom-cut", {{[&] { return cutDock(); }, bottomBand}}},
        {"a new top line of the cut pane", "drops-top-cut", {{[&] { return cutDock(); }, topBand}}},
        {"a new top line of the build pane", "drops-top-build", {{[&] { return build(); }, topBand}}},
        // A group of a bottom line stands over its tab strip: the pane
        // dropped beside it takes the line's height, the strip's with it.
        {"beside a group of a bottom line",
         "drops-beside-line-group",
         {{[&] { return frame->GetCheckerPanel()->dockWidget(); }, bottomBand},
          {[&] { return navigator(); }, captionOf([&] { return frame->GetCheckerPanel()->dockWidget(); }), true},
          {[&] { return picker(); }, rightHalf(frontOf([&] { return navigator(); }))}}},
        // The pane leaves its own line: the pane aimed at takes its room.
        {"beside the next pane of its own bottom line",
         "drops-beside-own-line",
         {{[&] { return frame->GetCheckerPanel()->dockWidget(); }, bottomBand},
          {[&] { return navigator(); }, rightHalf([&] { return frame->GetCheckerPanel()->dockWidget(); })},
          {[&] { return frame->GetCheckerPanel()->dockWidget(); }, rightHalf([&] { return navigator(); })}}},
        // The group stays in its line when its front tab leaves it: the
        // column keeps its room.
        {"beside a pane of a column, the front tab of a top line's group",
         "drops-tab-of-top-line",
         {{[&] { return cutDock(); }, topBand},
          {[&] { return build(); }, captionOf([&] { return cutDock(); }), true},
          {frontOf([&] { return cutDock(); }), lowerHalf([&] { return picker(); })}}},
        // A new line at the right or bottom from the outer line there,
        // which the pane held alone: the line stands where it stood.
        {"a new right line from the right side's outer line",
         "drops-right-line-again",
         {{[&] { return picker(); }, rightBand}, {[&] { return picker(); }, rightBand}}},
        {"a new bottom line from the bottom line",
         "drops-bottom-line-again",
         {{[&] { return cutDock(); }, bottomBand}, {[&] { return cutDock(); }, bottomBand}}},
        // The top line goes with the pane: the new column takes its room.
        {"a new right line from a top line held alone",
         "drops-right-line-from-top",
         {{[&] { return navigator(); }, topBand}, {[&] { return navigator(); }, rightBand}}},
        // A line at the top or bottom keeps its height where a column
        // beside it takes a pane: the column's floors give way first. (In
        // the column of four at 960 x 600 the pane dropped under the last
        // one ends as a tab of it, a fault of its own.)
        {"beside a pane of a column over a bottom line",
         "drops-column-over-line",
         {{[&] { return cutDock(); }, bottomBand}, {[&] { return picker(); }, lowerHalf([&] { return palette(); })}},
         {},
         [&] { return main()->height() > 600; }},
        // A line no height was chosen for (the pane the user dropped there
        // floated out of the group it made): the build pane, higher at its
        // column's width than the line, keeps the height shown at its width
        // there, the group's strip with it.
        {"beside a group of a top line no height was chosen for, from a column",
         "drops-beside-unchosen-top-group",
         {{[&] { return frame->GetCheckerPanel()->dockWidget(); }, topBand},
          {[&] { return cutDock(); }, captionOf([&] { return frame->GetCheckerPanel()->dockWidget(); }), true},
          {[&] { return palette(); }, captionOf([&] { return cutDock(); }), true, false, floatChecker},
          {[&] { return build(); }, leftHalf(frontOf([&] { return palette(); }))}}},
        // The pane aimed at, narrowed, may need a higher line.
        {"beside the build pane of a bottom line",
         "drops-beside-line-build",
         {{[&] { return build(); }, bottomBand}, {[&] { return palette(); }, rightHalf([&] { return build(); })}}},
        // The line the pane leaves to another keeps its height.
        {"beside a pane of a column, from a top line of two",
         "drops-from-top-line-of-two",
         {{[&] { return navigator(); }, topBand},
          {[&] { return picker(); }, rightHalf([&] { return navigator(); })},
          {[&] { return picker(); }, lowerHalf([&] { return palette(); })}}},
        // The tab behind the dragged front tab of a line's group stands in
        // its place: the pane dropped on its own half shares that place,
        // also where the tab behind was never laid out there (a restart).
        {"beside the tab behind it in its own group of a top line",
         "drops-beside-own-group-top",
         {{[&] { return frame->GetCheckerPanel()->dockWidget(); }, topBand},
          {[&] { return navigator(); }, captionOf([&] { return frame->GetCheckerPanel()->dockWidget(); }), true},
          {frontOf([&] { return navigator(); }), leftHalf(frontOf([&] { return navigator(); }))}}},
        {"beside the tab behind it in its own group of a top line, restarted",
         "drops-beside-own-group-restarted",
         {{[&] { return frame->GetCheckerPanel()->dockWidget(); }, topBand},
          {[&] { return navigator(); }, captionOf([&] { return frame->GetCheckerPanel()->dockWidget(); }), true, true},
          {frontOf([&] { return navigator(); }), leftHalf(frontOf([&] { return navigator(); }))}}},
        {"beside the tab behind it in its own group of a bottom line",
         "drops-beside-own-group-bottom",
         {{[&] { return build(); }, bottomBand},
          {[&] { return picker(); }, captionOf([&] { return build(); }), true},
          {frontOf([&] { return picker(); }), rightHalf(frontOf([&] { return picker(); }))}}},
        // The front tab of a line's group dropped beside another pane of
        // that line: the group stays in its place, so the pane aimed at
        // keeps its width and gives the dropped one half of it.
        {"beside another pane of its own bottom line, the front tab of a group there",
         "drops-group-tab-beside-own-line",
         {{[&] { return frame->GetCheckerPanel()->dockWidget(); }, bottomBand},
          {[&] { return navigator(); }, rightHalf([&] { return frame->GetCheckerPanel()->dockWidget(); })},
          {[&] { return picker(); }, captionOf([&] { return navigator(); }), true},
          {frontOf([&] { return navigator(); }), leftHalf([&] { return frame->GetCheckerPanel()->dockWidget(); })}}},
        {"beside another pane of its own top line, the front tab of a group there",
         "drops-group-tab-beside-own-top-line",
         {{[&] { return frame->GetCheckerPanel()->dockWidget(); }, topBand},
          {[&] { return navigator(); }, leftHalf([&] { return frame->GetCheckerPanel()->dockWidget(); })},
          {[&] { return picker(); }, captionOf([&] { return navigator(); }), true},
          {frontOf([&] { return navigator(); }), rightHalf([&] { return frame->GetCheckerPanel()->dockWidget(); })}}},
        // In a line too narrow for its panes at their least widths the
        // group counts among the panes sharing it.
        {"beside another pane of its own narrowed bottom line, the front tab of a group there",
         "drops-group-tab-beside-own-narrowed-line",
         {{[&] { return frame->GetCheckerPanel()->dockWidget(); }, bottomBand},
          {[&] { return navigator(); }, rightHalf([&] { return frame->GetCheckerPanel()->dockWidget(); })},
          {[&] { return picker(); }, rightHalf([&] { return navigator(); })},
          {[&] { return palette(); }, rightHalf([&] { return picker(); })},
          {[&] { return build(); }, captionOf([&] { return palette(); }), true},
          {frontOf([&] { return palette(); }), leftHalf([&] { return navigator(); })}}},
        // The first pane of a line moved further along it: the line still
        // starts at the window's edge.
        {"the first pane of a bottom line of four moved along it",
         "drops-first-of-line-along",
         {{[&] { return frame->GetCheckerPanel()->dockWidget(); }, bottomBand},
          {[&] { return navigator(); }, rightHalf([&] { return frame->GetCheckerPanel()->dockWidget(); })},
          {[&] { return picker(); }, rightHalf([&] { return navigator(); })},
          {[&] { return palette(); }, rightHalf([&] { return picker(); })},
          {[&] { return frame->GetCheckerPanel()->dockWidget(); }, rightHalf([&] { return navigator(); })}}},
        // Left of a pane whose half is narrower than the dropped pane: the
        // pane aimed at keeps its least width, the panes before give room.
        {"beside a pane of a bottom line, left of one too narrow for both",
         "drops-beside-line-before-least",
         {{[&] { return frame->GetCheckerPanel()->dockWidget(); }, bottomBand},
          {[&] { return navigator(); }, rightHalf([&] { return frame->GetCheckerPanel()->dockWidget(); })},
          {[&] { return palette(); }, rightHalf([&] { return navigator(); })},
          {[&] { return picker(); }, leftHalf([&] { return palette(); })}}},
        // From a line nearer the window's edge the dragged pane held alone:
        // that line goes, and the line aimed at moves into its room.
        {"beside a pane of the bottom line, from the line at the edge held alone",
         "drops-beside-line-from-edge-bottom",
         {{[&] { return frame->GetCheckerPanel()->dockWidget(); }, bottomBand},
          {[&] { return navigator(); }, bottomBand},
          {[&] { return navigator(); }, rightHalf([&] { return frame->GetCheckerPanel()->dockWidget(); })}}},
        {"beside a pane of the top line, from the line at the edge held alone",
         "drops-beside-line-from-edge-top",
         {{[&] { return navigator(); }, topBand},
          {[&] { return frame->GetCheckerPanel()->dockWidget(); }, topBand},
          {[&] { return navigator(); }, rightHalf([&] { return frame->GetCheckerPanel()->dockWidget(); })}}},
        // The outer of three bottom lines grows to the floor of the pane it
        // narrows, over the lower height chosen at its own drop: the side
        // columns give way to it.
        {"beside a pane of the outer of full bottom lines",
         "drops-beside-outer-of-full-lines",
         {{[&] { return cutDock(); }, bottomBand},
          {[&] { return frame->GetCheckerPanel()->dockWidget(); }, bottomBand},
          {[&] { return build(); }, bottomBand},
          {[&] { return palette(); }, rightHalf([&] { return build(); })}}},
        // A group's floor is its highest tab's, the one behind too: its
        // line grows by that, less what the client area gives.
        {"beside a group of the outer of full bottom lines",
         "drops-beside-group-of-full-lines",
         {{[&] { return cutDock(); }, bottomBand},
          {[&] { return frame->GetCheckerPanel()->dockWidget(); }, bottomBand},
          {[&] { return navigator(); }, bottomBand},
          {[&] { return build(); }, bottomBand},
          {[&] { return palette(); }, captionOf([&] { return build(); }), true},
          {[&] { return picker(); }, rightHalf(frontOf([&] { return build(); }))}}},
        // Right of a pane after its least width: the panes after the new
        // one give it their room.
        {"beside a pane of a full bottom line, the panes after it narrowed",
         "drops-beside-full-line",
         {{[&] { return frame->GetCheckerPanel()->dockWidget(); }, bottomBand},
          {[&] { return navigator(); }, rightHalf([&] { return frame->GetCheckerPanel()->dockWidget(); })},
          {[&] { return picker(); }, rightHalf([&] { return navigator(); })},
          {[&] { return palette(); }, rightHalf([&] { return picker(); })},
          {[&] { return build(); }, rightHalf([&] { return navigator(); })}},
         {},
         [&] { return main()->width() >= 5 * picker()->width() + 4 * 6; }},
        // A pane narrowed to its share in a line too narrow for its panes
        // makes a new line at its own least width: it leaves the narrowing
        // behind.
        {"a new right line from a narrowed bottom line",
         "drops-right-line-from-narrowed",
         {{[&] { return palette(); }, rightBand}},
         [&] {
             // Every pane in a bottom line, each at its share where the
             // window cannot hold six least widths (at 960 and 1280 wide).
             drag(build(), bottomBand());
             for (const auto& [dragged, aimed] : std::vector<std::pair<QDockWidget*, QDockWidget*>>{
                      {cutDock(), build()},
                      {frame->GetCheckerPanel()->dockWidget(), cutDock()},
                      {navigator(), frame->GetCheckerPanel()->dockWidget()},
                      {palette(), navigator()},
                      {picker(), palette()}})
                 drag(dragged, rightHalf([aimed] { return aimed; })());
         }},
        // Right of a pane whose right half holds the dropped pane but would
        // leave the pane aimed at below its least width: it keeps that
        // width, and the pane after it gives the room.
        {"beside a pane of a top line, right of one whose half leaves it too narrow",
         "drops-beside-line-half-too-narrow",
         {{[&] { return frame->GetCheckerPanel()->dockWidget(); }, topBand},
          {[&] { return navigator(); }, rightHalf([&] { return frame->GetCheckerPanel()->dockWidget(); }), false, false,
           [&] {
               // The separator moved so that the checker's right half is
               // just the palette's least width, and the checker would keep
               // less than its own beside it.
               const QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
               const int least = int(frame->d().palettePanels.back()->GetMinSize().cx);
               const QPoint from(checker->geometry().right() + 3, checker->y() + checker->height() / 2);
               pull(from, from + QPoint(2 * least - 1 - checker->width(), 0), 6);
               Kestrova::Test::settleEvents(20);
               ASSERT_EQ(checker->width(), 2 * least - 1);
           }},
          {[&] { return palette(); }, rightHalf([&] { return frame->GetCheckerPanel()->dockWidget(); })}}},
        // A group of a bottom line left with one tab, the other hidden
        // from its menu: the strip the dock area stops using stays shown
        // outside the window and shows nothing of the pane left.
        {"beside the pane left of a bottom line's group, its other tab hidden",
         "drops-beside-group-tab-hidden",
         {{[&] { return frame->GetCheckerPanel()->dockWidget(); }, bottomBand},
          {[&] { return navigator(); }, captionOf([&] { return frame->GetCheckerPanel()->dockWidget(); }), true, false,
           [&] {
               CDockablePane* hidden = frame->GetNavigatorPanel();
               frame->OnCmdMsg(UINT(hidden->GetDlgCtrlID()), CN_COMMAND, nullptr, nullptr);
               Kestrova::Test::settleEvents(30);
               ASSERT_FALSE(hidden->IsVisible());
           }},
          {[&] { return palette(); }, rightHalf([&] { return frame->GetCheckerPanel()->dockWidget(); })}}},
        // A group at the window's edge stands over its tab strip: a new
        // line there goes under the strip.
        {"a new bottom line under a group of the bottom line",
         "drops-bottom-line-under-group",
         {{[&] { return frame->GetCheckerPanel()->dockWidget(); }, bottomBand},
          {[&] { return navigator(); }, captionOf([&] { return frame->GetCheckerPanel()->dockWidget(); }), true},
          {[&] { return palette(); }, bottomBand}}},
        // The window too low for the client area to give the bottom line
        // what it grows by: the top line gives what it has over its floor,
        // as the dock area shares the shortfall with it.
        {"beside a pane of a bottom line in a low window, under a top line over its floor",
         "drops-beside-line-low-window",
         {{[&] { return navigator(); }, topBand},
          {[&] { return build(); }, bottomBand, false, false,
           [&] {
               frame->widget()->resize(frame->widget()->width(), 400);
               Kestrova::Test::settleEvents(40);
           }},
          {[&] { return palette(); }, rightHalf([&] { return build(); })}}},
        // A window too low for the top line beside the client row holds the
        // line below its height. The checker leaving the column of four for
        // the column of one lowers the captions the row needs: the line
        // takes that back, and the column aimed at moves down by it.
        {"beside a pane of a column, from a fuller column under a held top line",
         "drops-beside-under-held-line",
         {{[&] { return build(); }, topBand},
          {[&] { return cutDock(); }, lowerHalf([&] { return navigator(); }), false, false,
           [&] {
               frame->widget()->resize(frame->widget()->width(), 340);
               Kestrova::Test::settleEvents(40);
           }},
          {[&] { return frame->GetCheckerPanel()->dockWidget(); }, lowerHalf([&] { return picker(); })}}},
        // The inner line, at a height chosen lower than the dropped pane's
        // floor, keeps the height it grows to; the outer line the pane
        // leaves keeps its own.
        {"beside a pane of the inner bottom line, from the outer one",
         "drops-beside-inner-line",
         {{[&] { return palette(); }, bottomBand},
          {[&] { return build(); }, bottomBand},
          {[&] { return picker(); }, leftHalf([&] { return build(); })},
          {[&] { return picker(); }, leftHalf([&] { return palette(); })}}},
        // The line grows to the floors every pane of it has at the width the
        // drop leaves it, not only the pane aimed at: the build pane made
        // narrower needs a higher line, also below its least width where
        // the window cannot hold the line's panes at theirs.
        {"beside a pane of a bottom line, the build pane narrowed beside it",
         "drops-line-narrows-build",
         {{[&] { return build(); }, bottomBand},
          {[&] { return cutDock(); }, rightHalf([&] { return build(); })},
          {[&] { return palette(); }, rightHalf([&] { return cutDock(); })},
          {[&] { return picker(); }, leftHalf([&] { return build(); })},
          {[&] { return navigator(); }, rightHalf([&] { return cutDock(); })}}},
        {"beside a pane of a top line, the panes before and after it narrowed",
         "drops-line-narrows-others",
         {{[&] { return frame->GetCheckerPanel()->dockWidget(); }, topBand},
          {[&] { return build(); }, rightHalf([&] { return frame->GetCheckerPanel()->dockWidget(); })},
          {[&] { return palette(); }, leftHalf([&] { return frame->GetCheckerPanel()->dockWidget(); })},
          {[&] { return navigator(); }, leftHalf([&] { return palette(); })},
          {[&] { return cutDock(); }, rightHalf([&] { return frame->GetCheckerPanel()->dockWidget(); })}}},
        // A pane hidden from a line keeps the height chosen for it there,
        // lower than the line's floor once the line has grown for another
        // pane; shown again it stands in that line at the line's height,
        // and a new line at the edge keeps the height shown.
        {"a new bottom line beside a line that grew while one of its panes was hidden",
         "drops-bottom-line-beside-grown",
         {{[&] { return palette(); }, bottomBand},
          {[&] { return navigator(); }, rightHalf([&] { return palette(); }), false, false, togglePalette},
          {[&] { return build(); }, rightHalf([&] { return navigator(); }), false, false, togglePalette},
          {[&] { return picker(); }, bottomBand}}},
        // The outer top line pulled high, then the window made lower: it
        // stands below its height. The palette leaving the bottom line for
        // the inner top line leaves the build pane the whole line, where its
        // bar wraps less: the dock area gives the outer line what the bottom
        // line then spares, and the inner line moves down by that.
        {"beside a pane of the inner top line, from a bottom line its floors hold, the outer line held",
         "drops-beside-inner-top-line-outer-held",
         {{[&] { return build(); }, bottomBand},
          {[&] { return palette(); }, rightHalf([&] { return build(); })},
          {[&] { return cutDock(); }, topBand, false, false,
           [&] {
               const QPoint under(client().center().x(), client().top() - 3);
               pull(under, QPoint(under.x(), client().bottom()));
               Kestrova::Test::settleEvents(20);
           }},
          {[&] { return frame->GetCheckerPanel()->dockWidget(); }, topBand, false, false,
           [&] {
               frame->widget()->resize(frame->widget()->width(), frame->widget()->height() * 4 / 5);
               Kestrova::Test::settleEvents(50);
           }},
          {[&] { return palette(); }, rightHalf([&] { return frame->GetCheckerPanel()->dockWidget(); })}}},
        // The cut pane in front of a top line's group whose build pane
        // behind holds the line over the height chosen for the cut pane: a
        // new top line keeps the height shown, the group asked for no less
        // than the build pane's floor.
        {"a new top line under a group held over its choice by a tab behind",
         "drops-top-line-under-group-held",
         {{[&] { return cutDock(); }, topBand},
          {[&] { return build(); }, captionOf([&] { return cutDock(); }), true, false, [&] { clickTab(cutDock()); }},
          {[&] { return picker(); }, topBand}}},
        // A window too low for the client row to give a new top line its
        // height and separator: the dock area takes what the row lacks from
        // the lines of both sides, and the top line over its floor moves the
        // new line up by what it gives.
        {"a new top line in a low window, from a bottom line of two, under a top line over its floor",
         "drops-top-line-low-window",
         {{[&] { return navigator(); }, topBand},
          {[&] { return frame->GetCheckerPanel()->dockWidget(); }, bottomBand},
          {[&] { return palette(); }, rightHalf([&] { return frame->GetCheckerPanel()->dockWidget(); }), false, false,
           [&] {
               frame->widget()->resize(frame->widget()->width(), 330);
               Kestrova::Test::settleEvents(40);
           }},
          {[&] { return palette(); }, topBand}}},
        // The build pane tabbed on the navigator's top line, the navigator
        // then hidden: the line stands over its floor, in its strip's room,
        // with no height chosen for it. In a window lowered till the client
        // area is about 300 px high, a new top line at its floor leaves the
        // cut pane's column short of its floor, though not of its caption:
        // the dock area takes that from the top line, which keeps what it
        // gives, and the new line stands higher by as much (29 px at
        // 960 x 600).
        {"a new top line under a top line over its floor with no height chosen, a side column short of its floor",
         "drops-top-line-under-unchosen",
         {{[&] { return navigator(); }, topBand},
          {[&] { return build(); }, captionOf([&] { return navigator(); }), true, false,
           [&] {
               frame->OnCmdMsg(ID_VIEW_NAVIGATOR_PANE, CN_COMMAND, nullptr, nullptr);
               Kestrova::Test::settleEvents(40);
               ASSERT_FALSE(navigator()->isVisible());
               const int lower = client().height() - 300;
               if (lower > 0)
                   frame->widget()->resize(frame->widget()->width(), frame->widget()->height() - lower);
               Kestrova::Test::settleEvents(40);
           }},
          {[&] { return picker(); }, topBand}}},
        // A top line of the navigator and the palette, its separator pulled:
        // both chose the line's height. The picker dropped on the navigator
        // makes a group whose choice, its strip on top, is above the line,
        // which the palette's choice holds. The palette leaving for a new
        // column leaves the group the height the line stands at, as shown.
        {"a new right line from a top line beside a group held by the pane's choice",
         "drops-right-line-from-top-beside-group",
         {{[&] { return navigator(); }, topBand},
          {[&] { return palette(); }, rightHalf([&] { return navigator(); }), false, false,
           [&] {
               const QPoint under(client().center().x(), client().top() - 3);
               pull(under, QPoint(under.x(), client().top() + client().height() / 3));
               Kestrova::Test::settleEvents(20);
           }},
          {[&] { return picker(); }, captionOf([&] { return navigator(); }), true},
          {[&] { return palette(); }, rightBand}}},
        // A window too low for the captions of a column of two once the
        // palette leaves the top line for a place below the picker: the line
        // gives nothing, so the window levels the lines for the captions,
        // and the column moves up by what the top line gives (at 400 px 11,
        // at 420 px 1).
        {"beside the only pane of a left column in a window 400 px high, from a top line of three",
         "drops-beside-left-column-400",
         belowThePickerInALowWindow(400),
         {},
         {},
         true},
        {"beside the only pane of a left column in a window 420 px high, from a top line of three",
         "drops-beside-left-column-420",
         belowThePickerInALowWindow(420),
         {},
         {},
         true},
        // The build pane's floor follows its width: 700 px wide its blocks
        // stand in three columns, and widened into the room the picker
        // leaves, in four narrower ones, where its layer block needs more
        // height. The outer top line, pulled down to its floor, grows to the
        // build pane's new one, the client area giving the room, and the
        // inner line the picker joins moves down by as much.
        {"beside a pane of the inner top line, from the outer one whose build pane widens to a higher floor",
         "drops-beside-inner-top-line-outer-grows",
         {{[&] { return build(); }, topBand},
          {[&] { return picker(); }, rightHalf([&] { return build(); }), false, false, outerLineAtItsFloor},
          {[&] { return navigator(); }, topBand},
          {[&] { return picker(); }, rightHalf([&] { return navigator(); }), false, false, outerLineGrew}}},
        // The same outer line left for a new top line, next to the client
        // area: the line grows as the build pane widens, and the new line
        // stands lower by as much.
        {"a new top line from the outer one whose build pane widens to a higher floor",
         "drops-top-line-outer-grows",
         {{[&] { return build(); }, topBand},
          {[&] { return picker(); }, rightHalf([&] { return build(); }), false, false, outerLineAtItsFloor},
          {[&] { return picker(); }, topBand, false, false, outerLineGrew}}},
    };
    for (std::size_t index = slice; index < std::size(cases); index += dropSlices) {
        const Case& c = cases[index];
        SCOPED_TRACE(c.what);
        firstStart();
        if (HasFatalFailure())
            return;
        if (c.applies && !c.applies())
            continue;
        if (c.before)
            c.before();
        int step = 0;
        for (const Drop& drop : c.drops) {
            const std::string when = std::string(c.what) + ", drop " + std::to_string(++step);
            QDockWidget* dragged = drop.dragged();
            QRect shown;
            drag(dragged, drop.at(), [&] { shown = dropPlace(); });
            ASSERT_FALSE(shown.isEmpty())
                << when << ": the client area " << client().x() << "," << client().y() << " " << client().width()
                << " x " << client().height() << ", " << dragged->windowTitle().toStdString()
                << (dragged->isFloating() ? " floating" : " docked") << " at " << main()->dockWidgetArea(dragged);
            ASSERT_FALSE(dragged->isFloating()) << when;
            if (drop.tab)
                ASSERT_FALSE(main()->tabifiedDockWidgets(dragged).isEmpty()) << when;
            else
                tookPlace(dragged, shown, when.c_str());
            if (c.exact) {
                EXPECT_EQ(dragged->geometry(), shown)
                    << when << ": " << dragged->width() << " x " << dragged->height() << " at " << dragged->x() << ","
                    << dragged->y() << ", shown " << shown.width() << " x " << shown.height() << " at " << shown.x()
                    << "," << shown.y();
            }
            captionsAndPlaces(when.c_str());
            if (drop.restart) {
                restart();
                Kestrova::Test::settleEvents(30);
            }
            if (drop.then) {
                drop.then();
                if (HasFatalFailure())
                    return;
            }
        }
        grab(name(c.grabbed));
    }
}

// One for each of the dropSlices slices: together they run every case.
TEST_P(DockedSizes, DropsTakeThePlaceShownWhereOtherColumnsDecideIt1) { dropsWhereOtherColumnsDecide(0); }
TEST_P(DockedSizes, DropsTakeThePlaceShownWhereOtherColumnsDecideIt2) { dropsWhereOtherColumnsDecide(1); }
TEST_P(DockedSizes, DropsTakeThePlaceShownWhereOtherColumnsDecideIt3) { dropsWhereOtherColumnsDecide(2); }
TEST_P(DockedSizes, DropsTakeThePlaceShownWhereOtherColumnsDecideIt4) { dropsWhereOtherColumnsDecide(3); }
TEST_P(DockedSizes, DropsTakeThePlaceShownWhereOtherColumnsDecideIt5) { dropsWhereOtherColumnsDecide(4); }
TEST_P(DockedSizes, DropsTakeThePlaceShownWhereOtherColumnsDecideIt6) { dropsWhereOtherColumnsDecide(5); }
TEST_P(DockedSizes, DropsTakeThePlaceShownWhereOtherColumnsDecideIt7) { dropsWhereOtherColumnsDecide(6); }
TEST_P(DockedSizes, DropsTakeThePlaceShownWhereOtherColumnsDecideIt8) { dropsWhereOtherColumnsDecide(7); }

// A line at the top held below the height chosen for it by a start at a
// short window takes the room the pane of a bottom line it held alone
// leaves, dropped beside a pane of the top line after it: the place shown
// is where that line then stands.
TEST_P(DockedSizes, ADropThatFreesALineShowsTheHeldLinesAtTheirHeights)
{
    QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    drag(build(), QPoint(client().center().x(), client().top() + 4));
    drag(checker, QPoint(client().center().x(), client().top() + 4));
    drag(palette(), QPoint(client().center().x(), client().bottom() - 4));
    ASSERT_EQ(main()->dockWidgetArea(build()), Qt::TopDockWidgetArea);
    ASSERT_EQ(main()->dockWidgetArea(checker), Qt::TopDockWidgetArea);
    ASSERT_EQ(main()->dockWidgetArea(palette()), Qt::BottomDockWidgetArea);
    const int chosen = build()->height();
    frame->OnClose();
    frame = new MainFrame;
    theApp.m_pMainWnd = frame;
    ASSERT_TRUE(start());
    frame->widget()->resize(GetParam().width(), 420);
    Kestrova::Test::settleEvents(50);
    if (theApp.GetCurrentCutDir().empty())
        frame->GetCutPanel()->OpenCut(fos::wpath_class(cut.dir().filePath(QStringLiteral("cut"))));
    Kestrova::Test::settleEvents(50);
    checker = frame->GetCheckerPanel()->dockWidget();
    ASSERT_LT(build()->height(), chosen) << "the top line held below its height";
    QRect shown;
    drag(palette(), rightHalf(checker), [&] { shown = dropPlace(); });
    grab(name("sizes-drop-frees-held-line"));
    ASSERT_EQ(main()->dockWidgetArea(palette()), Qt::TopDockWidgetArea);
    tookPlace(palette(), shown, "beside the checker of the second top line");
}

// The palette dropped into the cut pane's column first, a paint image
// opened by a double click on the cut list: the cut list keeps its row.
TEST_P(DockedSizes, APaintImageOpenedAfterADropLeavesTheCutListARow)
{
    dropBelowTheCutPane(palette(), 8, "sizes-palette-dropped");
    openFirstRow();
    ASSERT_FALSE(frame->GetNavigatorPanel()->IsPictureEmpty()) << "the double click opened the drawing";
    grab(name("sizes-paint-open"));
    cutPaneKeepsItsRows("a paint image opened", palette());
}

// The user's panes with a cut open, in the window at the test's size and
// maximised under a window manager (its title bar off the height), and a
// paint image opened by a double click on the cut list: the navigator,
// open at its floor or more, shows the picture (its zoom slider gives way
// first), and no pane of the column is below its floor while another
// holds room it cannot show.
TEST_P(DockedSizes, APaintImageOpenedShowsTheNavigatorsPictureWhereverItOpens)
{
    for (const int titleBar : {0, 21}) {
        const std::string when = "the window at " + std::to_string(GetParam().width()) + " x " +
                                 std::to_string(GetParam().height() - titleBar) + ", a paint image open";
        SCOPED_TRACE(when);
        if (titleBar > 0) {
            firstStart();
            if (HasFatalFailure())
                return;
            frame->widget()->resize(GetParam() - QSize(0, titleBar));
            Kestrova::Test::settleEvents(50);
        }
        openFirstRow();
        NavigatorPanel& pane = *frame->GetNavigatorPanel();
        ASSERT_FALSE(pane.IsPictureEmpty()) << "the double click opened the drawing";
        ASSERT_EQ(main()->dockWidgetArea(navigator()), Qt::RightDockWidgetArea);
        grab(name(titleBar > 0 ? "navigator-picture-maximised" : "navigator-picture"));
        const int content = navigator()->widget()->height();
        const std::string at = "the navigator at " + std::to_string(content) + " (floor " +
                               std::to_string(pane.GetLeastHeight()) + ", need " +
                               std::to_string(pane.GetNeededHeight()) + ")";
        if (content >= pane.GetLeastHeight()) {
            const QWidget* picture = pane.navigatorWindow()->widget();
            EXPECT_TRUE(picture->isVisibleTo(navigator()) && picture->height() >= PanelBase::MinimumPictureHeight())
                << at << " shows no picture";
        }
        std::vector<ColumnItem> items;
        for (QDockWidget* dock : columnOf(navigator())) {
            const auto* one = DynamicDowncast<CDockablePane>(CWnd::FromWidget(dock));
            ASSERT_NE(one, nullptr);
            items.push_back({dock->windowTitle().toStdString(), dock->widget()->height(),
                             std::max(0, one->GetLeastHeight()),
                             std::max(one->GetLeastHeight(), one->GetNeededHeight()),
                             one->TakesExtraHeight() && !one->IsPictureEmpty()});
        }
        expectNoPaneBelowItsFloorBesideUnusedRoom(items, when);
    }
}

// The colour picker, in its colour and its grey mode, dropped on the build
// pane's lower half with the user's panes shown: every pane of the column
// shows its floor where the column holds the floors, and none stands
// between its caption and its floor; the picker claims no more than its
// rows use.
TEST_P(DockedSizes, ThePickerDroppedBelowTheBuildPaneLeavesTheColumnItsRows)
{
    Property::colorPanelSection().grayscaleMode.set(false);
    const QRect aimed = build()->geometry();
    QRect shown;
    drag(picker(), QPoint(aimed.center().x(), aimed.bottom() - aimed.height() / 4), [&] { shown = dropPlace(); });
    ASSERT_FALSE(picker()->isFloating());
    ASSERT_EQ(picker()->x(), build()->x()) << "in the build pane's column";
    for (const bool grey : {false, true}) {
        SCOPED_TRACE(grey ? "grey" : "colour");
        if (Property::colorPanelSection().grayscaleMode.get() != grey)
            frame->GetColorPanel()->OnCmdMsg(ID_COLOR_PICKER_GRAYSCALE, CN_COMMAND, nullptr, nullptr);
        Kestrova::Test::settleEvents(50);
        grab(name(grey ? "sizes-grey-picker-below-build" : "sizes-picker-below-build"));
        // Each pane open at its floor or more, or its caption alone (but
        // for one closed pane holding what no open one can use); what the
        // open ones hold above their floors would not open a closed one.
        int spare = 0, leastClosed = INT_MAX, closedWithRoom = 0;
        for (QDockWidget* dock : columnOf(build())) {
            auto* pane = DynamicDowncast<CDockablePane>(CWnd::FromWidget(dock));
            ASSERT_NE(pane, nullptr);
            const int content = dock->widget()->height(), floor = pane->GetLeastHeight();
            const std::string title = dock->windowTitle().toStdString() + " at " + std::to_string(content);
            if (content >= floor) {
                spare += content - floor;
            } else {
                closedWithRoom += content > 0;
                leastClosed = std::min(leastClosed, floor);
            }
        }
        EXPECT_LE(closedWithRoom, 1) << "closed panes standing between their captions and their floors";
        EXPECT_LT(spare, leastClosed) << "the open panes hold a closed pane's floor above their own";
        EXPECT_GE(picker()->widget()->height(), frame->GetColorPanel()->GetLeastHeight()) << "the pane dropped opens";
    }
    // Started again in the grey mode: the picker's windows lie whole inside
    // its content or are hidden.
    restart();
    grab(name("sizes-grey-picker-restarted"));
    QWidget* content = picker()->widget();
    ASSERT_NE(content, nullptr);
    for (QWidget* child : content->findChildren<QWidget*>()) {
        if (!child->isVisibleTo(content) || child->isWindow() || child->size().isEmpty())
            continue;
        bool scrolled = false;
        for (QWidget* up = child->parentWidget(); up && up != content && !scrolled; up = up->parentWidget())
            scrolled = qobject_cast<QAbstractScrollArea*>(up) != nullptr || up->size().isEmpty();
        const QRect place(child->mapTo(content, QPoint(0, 0)), child->size());
        EXPECT_TRUE(scrolled || content->rect().contains(place))
            << child->metaObject()->className() << " at " << place.y() << "+" << place.height() << " in "
            << content->height();
    }
    Property::colorPanelSection().grayscaleMode.set(false);
}

// A first start of a new user, with no cut open and with one, and the
// colour picker then dropped on the build pane's lower half: in the right
// column no pane is below its floor while another holds more than it can
// show (an empty picture shows nothing, so more height does not serve
// it), and the picker takes the place shown.
TEST_P(DockedSizes, NoPaneIsLeftBelowItsFloorWhileAnotherHoldsRoomItCannotShow)
{
    const auto column = [&](const std::string& when) {
        std::vector<ColumnItem> items;
        for (QDockWidget* dock : columnOf(build())) {
            const auto* pane = DynamicDowncast<CDockablePane>(CWnd::FromWidget(dock));
            ASSERT_NE(pane, nullptr) << when;
            const int content = dock->widget()->height();
            items.push_back({dock->windowTitle().toStdString(), content, std::max(0, pane->GetLeastHeight()),
                             std::max(pane->GetLeastHeight(), pane->GetNeededHeight()),
                             pane->TakesExtraHeight() && !pane->IsPictureEmpty(), wholeUpTo(*pane, content, 0)});
        }
        expectNoPaneBelowItsFloorBesideUnusedRoom(items, when);
    };
    // The first start, the picker's mode, and how far above the build
    // pane's bottom the picker is let go, in eighths of the pane.
    const struct {
        bool withoutCut;
        bool grey;
        int eighths;
    } cases[] = {{true, true, 1}, {true, true, 3}, {true, false, 2}, {false, true, 1}, {false, false, 3}};
    const auto colour = qScopeGuard([] { Property::colorPanelSection().grayscaleMode.set(false); });
    for (const auto& c : cases) {
        const std::string start = std::string(c.withoutCut ? "a first start with no cut" : "a first start with a cut") +
                                  (c.grey ? ", the picker grey" : ", the picker in colour") + ", let go " +
                                  std::to_string(c.eighths) + "/8 above the build pane's bottom";
        SCOPED_TRACE(start);
        firstStart(c.withoutCut);
        if (HasFatalFailure())
            return;
        if (Property::colorPanelSection().grayscaleMode.get() != c.grey)
            frame->GetColorPanel()->OnCmdMsg(ID_COLOR_PICKER_GRAYSCALE, CN_COMMAND, nullptr, nullptr);
        Kestrova::Test::settleEvents(50);
        ASSERT_EQ(main()->dockWidgetArea(build()), Qt::RightDockWidgetArea);
        grab(name(c.withoutCut ? "floors-first-no-cut" : "floors-first-cut"));
        column(start);
        const QRect aimed = build()->geometry();
        QRect shown;
        drag(picker(), QPoint(aimed.center().x(), aimed.bottom() - aimed.height() * c.eighths / 8),
             [&] { shown = dropPlace(); });
        grab(name(c.withoutCut ? "floors-picker-no-cut" : "floors-picker-cut"));
        ASSERT_FALSE(picker()->isFloating());
        ASSERT_EQ(picker()->x(), build()->x()) << "in the build pane's column";
        tookPlace(picker(), shown, "the picker on the build pane's lower half");
        column(start + ", the picker dropped on the build pane's lower half");
    }
}

// A new user's first start in a maximised window (no cut open), the
// checker shown from the view menu and then, once it has laid out, the
// fifth palette, with no palette file open (it has its bars alone to show)
// or with one opened before or after it is shown: the palette has its
// rows (a line of colours where a file is open) while the navigator's
// empty picture and the checker's empty body above it hold room they
// cannot show, and no pane of the column is below its floor or short of
// its need beside one that holds more than it shows.
TEST_P(DockedSizes, APaneShownFromItsMenuTakesItsRowsFromRoomTheColumnCannotShow)
{
    QTemporaryDir folder;
    const fos::wpath_class file(folder.filePath(QStringLiteral("Skin.kpl")));
    {
        ColorData colours;
        ColorGroup& group = colours.GetGroup(colours.FindOrAddGroup(QStringLiteral("Skin")));
        for (int i = 0; i < 30; ++i)
            group.AddEntry(0x102030u + std::uint32_t(i) * 0x050403u, QStringLiteral("c%1").arg(i));
        ASSERT_TRUE(colours.SaveTo(file));
    }
    enum class Opened { never, beforeShown, afterShown };
    const struct {
        const char* what;
        Opened opened;
    } cases[] = {{"no palette file open", Opened::never},
                 {"a palette file opened before the pane is shown", Opened::beforeShown},
                 {"a palette file opened after the pane is shown", Opened::afterShown}};
    // No later frame restores a tab of this test's file.
    const auto closePalettes = [&] {
        for (const auto& pane : frame->d().palettePanels)
            pane->CloseAllTabs();
        Kestrova::Test::settleEvents(20);
    };
    const auto closed = qScopeGuard(closePalettes);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        closePalettes();
        frame->GetCutPanel()->CloseCut();
        startAfresh();
        if (HasFatalFailure())
            return;
        // Maximised under a window manager's title bar of 21 px (openbox's).
        const QSize size = GetParam() - QSize(0, 21);
        frame->widget()->resize(size);
        for (int round = 0; round < 100 && frame->widget()->size() != size; ++round)
            Kestrova::Test::settleEvents(10);
        Kestrova::Test::settleEvents(50);
        PalettePanel& pane5 = *frame->d().palettePanels.back();
        // Hidden first, as a fresh profile has them, then shown one by one.
        if (frame->GetCheckerPanel()->IsVisible())
            frame->OnCmdMsg(ID_VIEW_CHECKER_PANE, CN_COMMAND, nullptr, nullptr);
        if (pane5.IsVisible())
            frame->OnCmdMsg(ID_VIEW_PALETTE_PANE_5, CN_COMMAND, nullptr, nullptr);
        Kestrova::Test::settleEvents(50);
        if (c.opened == Opened::beforeShown) {
            ASSERT_TRUE(pane5.OpenPaletteFile(file));
        }
        frame->OnCmdMsg(ID_VIEW_CHECKER_PANE, CN_COMMAND, nullptr, nullptr);
        Kestrova::Test::settleEvents(50);
        frame->OnCmdMsg(ID_VIEW_PALETTE_PANE_5, CN_COMMAND, nullptr, nullptr);
        Kestrova::Test::settleEvents(50);
        if (c.opened == Opened::afterShown) {
            ASSERT_TRUE(pane5.OpenPaletteFile(file));
            Kestrova::Test::settleEvents(50);
        }
        grab(name(c.opened == Opened::never         ? "palette-shown-empty"
                  : c.opened == Opened::beforeShown ? "palette-shown-open-before"
                                                    : "palette-shown-open-after"));
        ASSERT_EQ(main()->dockWidgetArea(palette()), Qt::RightDockWidgetArea);
        const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main());
        std::vector<ColumnItem> items;
        std::string heights;
        int needs = 0;
        for (QDockWidget* dock : columnOf(palette())) {
            const auto* pane = DynamicDowncast<CDockablePane>(CWnd::FromWidget(dock));
            ASSERT_NE(pane, nullptr);
            const int content = dock->widget()->height();
            const int need = std::max(pane->GetLeastHeight(), pane->GetNeededHeight());
            items.push_back({dock->windowTitle().toStdString(), content, std::max(0, pane->GetLeastHeight()), need,
                             pane->TakesExtraHeight() && !pane->IsPictureEmpty()});
            heights += " " + dock->windowTitle().toStdString() + " " + std::to_string(content) + "/" +
                       std::to_string(pane->GetLeastHeight()) + "/" + std::to_string(pane->GetNeededHeight());
            needs += captionHeight(dock) + need + separator;
        }
        SCOPED_TRACE("content/floor/need:" + heights);
        expectNoPaneBelowItsFloorBesideUnusedRoom(items, c.what);
        const auto lacking = std::find_if(items.begin(), items.end(),
                                          [](const ColumnItem& item) { return item.height < item.full - 1; });
        const auto over = std::find_if(items.begin(), items.end(), [](const ColumnItem& item) {
            return !item.served && item.height > item.full + 1;
        });
        EXPECT_FALSE(lacking != items.end() && over != items.end()) << "a pane short of its need beside room unused";
        // The column holds every pane's rows: the palette has its own.
        if (needs - separator <= main()->centralWidget()->height()) {
            EXPECT_GE(palette()->widget()->height(), pane5.GetNeededHeight() - 1) << "the palette lacks its rows";
        }
        EXPECT_GE(palette()->widget()->height(), pane5.GetLeastHeight() - 1) << "the palette below its floor";
    }
}

// The colour picker dropped on the build pane's lower half with the
// user's panes shown: the build pane keeps no blank band under its blocks
// that would hold another line of a list of it that shows fewer lines
// than it has (its blocks take the room they are given in the order the
// user needs them, whole).
TEST_P(DockedSizes, ThePickerDroppedOnTheBuildPaneLeavesItNoBlankBandUnderItsBlocks)
{
    dropThePickerOnTheBuildPane("picker-on-build-band");
    if (HasFatalFailure())
        return;
    BuildPanel& pane = *frame->d().buildPanel;
    BuildPanelPrivate& d = pane.privatePart();
    QWidget* client = pane.clientWidget();
    const int bottom = blocksBottom(client);
    const int band = client->height() - bottom;
    const std::string at = "the build pane at " + std::to_string(client->height()) + " (floor " +
                           std::to_string(pane.GetLeastHeight()) + ", need " + std::to_string(pane.GetNeededHeight()) +
                           "), a band of " + std::to_string(band) + " under its blocks";
    // Each block that shows less than its every line: the room its next
    // line takes (a block that shows nothing, its fixed rows and a line
    // after a divider).
    const BlockHeights full = pane.FullBlockHeights(), fixedRows = pane.LayoutNeeds(0, 1).blocks;
    const auto nextLine = [&](const CRect& rows, int every, int fixed, int line) {
        return rows.Height() >= every ? INT_MAX : rows.Height() > 0 ? line : fixed + line + d.dividerThickness;
    };
    const auto gridLine = [](const PropertyGridCtrl& grid) { return grid.HeightForRows(1) - grid.HeightForRows(0); };
    const struct {
        const char* block;
        int next;
    } blocks[] = {
        {"layer list", nextLine(d.layerRows.rect(), full.layer, fixedRows.layer, d.layerList.tileHeight)},
        {"effect grid",
         nextLine(d.effectGridRows.rect(), full.effectGrid, d.effectGrid.HeightForRows(0), gridLine(d.effectGrid))},
        {"colour list", nextLine(d.colorRows.rect(), full.color, fixedRows.color, d.colorList.tileHeight)},
        {"colour grid",
         nextLine(d.colorGridRows.rect(), full.colorGrid, d.colorGrid.HeightForRows(0), gridLine(d.colorGrid))},
    };
    for (const auto& [block, next] : blocks) {
        EXPECT_LT(band, next) << at << ": the " << block << " shows less than its every line";
    }
}

// The colour picker dropped on the build pane's lower half, the user's
// panes shown, and the fifth palette then floated: the build pane's effect
// grid, which holds the properties of the layer chosen, shows its rows
// before the colour block of that layer, which has no colour list, takes
// a line; a grid shown shows at least a row, from its first where it has
// room for all; and the grid's current row stays (the keyboard the palette
// held passes through no field of the build pane).
TEST_P(DockedSizes, ThePickerDroppedOnTheBuildPaneLeavesItsEffectGridItsRows)
{
    dropThePickerOnTheBuildPane("picker-on-build-effect-grid");
    if (HasFatalFailure())
        return;
    BuildPanel& pane = *frame->d().buildPanel;
    BuildPanelPrivate& d = pane.privatePart();
    ASSERT_GT(d.effectGrid.GetPropertyCount(), 0) << "the chosen layer's properties";
    ASSERT_EQ(d.colorList.dataInterface, nullptr) << "the chosen layer has no colour list";
    const auto check = [&](const std::string& when) {
        const int grid = d.effectGridRows.rect().Height(), colourBlock = d.colorRows.rect().Height();
        const std::string at = when + ", the build pane at " + std::to_string(pane.clientWidget()->height()) +
                               ": the effect grid " + std::to_string(grid) + " high, the colour block " +
                               std::to_string(colourBlock);
        if (colourBlock > 0) {
            EXPECT_GE(grid, pane.FullBlockHeights().effectGrid)
                << at << ": an empty colour line before the grid's rows";
        }
        if (grid > 0) {
            EXPECT_GE(grid, d.effectGrid.HeightForRows(1)) << at;
        }
        if (grid >= pane.FullBlockHeights().effectGrid) {
            EXPECT_EQ(d.effectGrid.GetScrollPos(), 0) << at << ": its first row scrolled off";
        }
    };
    check("the picker dropped");
    const CMFCPropertyGridProperty* current = d.effectGrid.GetCurSel();
    ASSERT_NE(current, nullptr);
    const QString currentName = current->GetName();
    // The fifth palette floated by its caption over the view area gives
    // the column room.
    const QRect client = main()->centralWidget()->geometry();
    drag(palette(), client.center() - QPoint(client.width() / 8, client.height() / 8));
    ASSERT_TRUE(frame->d().palettePanels.back()->IsFloating()) << "let go over the view area";
    Kestrova::Test::settleEvents(50);
    grab(name("picker-on-build-palette-floated"));
    check("the palette floated");
    ASSERT_NE(d.effectGrid.GetCurSel(), nullptr);
    EXPECT_EQ(d.effectGrid.GetCurSel()->GetName(), currentName)
        << "the grid's current row moved by the keyboard passing through its field";
}

// A window maximised under a panel of the desktop, at the heights it
// then has.
class MaximisedSizes : public DockedSizes {};

// The colour picker dropped on the build pane's lower half, the user's
// panes shown: the build pane keeps no band under its blocks that none of
// them can take whole while the picker, which more height serves, stands
// below its full height, and its layer list shows its rows; a restart
// keeps it so.
TEST_P(MaximisedSizes, ThePickerDroppedOnTheBuildPaneLeavesItNoRoomItsBlocksCannotUse)
{
    dropThePickerOnTheBuildPane();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(picker()->x(), build()->x()) << "in the build pane's column";
    const auto check = [&](const char* when) {
        Kestrova::Test::settleEvents(50);
        grab(name(when));
        BuildPanel& pane = *frame->d().buildPanel;
        BuildPanelPrivate& d = pane.privatePart();
        QWidget* client = pane.clientWidget();
        const int bottom = blocksBottom(client);
        // The blocks end 2 pixels above the pane's bottom.
        const int band = client->height() - 2 - bottom;
        const CDockablePane* colour = frame->GetColorPanel();
        const int picture = picker()->widget()->height();
        const std::string at = std::string(when) + ": the build pane at " + std::to_string(client->height()) +
                               " (floor " + std::to_string(pane.GetLeastHeight()) + ", need " +
                               std::to_string(pane.GetNeededHeight()) + "), a band of " + std::to_string(band) +
                               " under its blocks; the picker at " + std::to_string(picture) + " (need " +
                               std::to_string(colour->GetNeededHeight()) + ")";
        EXPECT_TRUE(d.layerList.widget()->isVisibleTo(client) &&
                    d.layerList.view()->viewport()->height() >= d.layerList.tileHeight)
            << at << ": the layer list shows no row";
        if (picture < colour->GetNeededHeight()) {
            EXPECT_LE(band, 1) << at;
        }
    };
    check("picker-on-build-walk");
    restart();
    check("picker-on-build-walk-restarted");
}

// The build pane dropped above the cut pane, the separator between them
// dragged so that the cut pane is left between its floor and the height at
// which it shows every row, and the build pane hidden, which leaves the
// column room to share: the column lays itself out once and then stays,
// the cut pane at the height the user left it at, or higher by the band
// the build pane gave up where it was let go between two of its heights
// (a pane whose answers moved with its height had the column give it room
// and take it back without end).
TEST_P(DockedSizes, TheCutPaneSizedBelowItsRowsSettlesWhereTheUserLeftIt)
{
    const QRect cutPlace = cutDock()->geometry();
    drag(build(), QPoint(cutPlace.center().x(), cutPlace.top() + cutPlace.height() / 4));
    ASSERT_FALSE(build()->isFloating());
    ASSERT_EQ(columnOf(cutDock()).front(), build()) << "above the cut pane";
    const CutPanel* pane = frame->GetCutPanel();
    const int floor = captionHeight(cutDock()) + pane->GetLeastHeight();
    const int need = captionHeight(cutDock()) + pane->GetNeededHeight();
    ASSERT_LT(floor + 8, need) << "the cut list has rows to hide";
    const int aim = (floor + need) / 2;
    const QRect place = cutDock()->geometry();
    const QPoint from(place.center().x(), (build()->geometry().bottom() + place.top() + 1) / 2);
    const QPoint to(from.x(), from.y() + place.height() - aim);
    Heights during;
    // Where the column cannot hold every floor (the picker under the cut
    // pane collapsed), the build pane and the cut pane stand at their
    // floors: no pane above its floor while another is below its own, so
    // the separator has no room to move.
    int floors = 0, room = 0;
    for (QDockWidget* dock : columnOf(cutDock())) {
        floors += captionHeight(dock) + DynamicDowncast<CDockablePane>(CWnd::FromWidget(dock))->GetLeastHeight();
        room += dock->height();
    }
    const bool shortOfFloors = floors > room + 1;
    pull(from, to, 8, [&] { during = heightsOf(cutDock()); });
    const auto cutAt = std::find_if(during.begin(), during.end(),
                                    [&](const auto& entry) { return entry.first == cutDock()->objectName(); });
    ASSERT_TRUE(cutAt != during.end());
    if (shortOfFloors) {
        EXPECT_NEAR(cutAt->second, floor, 2) << "the cut pane at its floor in a column short of its floors";
        return;
    }
    ASSERT_NEAR(cutAt->second, aim, 2) << "the cut pane where the separator left it";
    Kestrova::Test::settleEvents(20);
    settledFrom(heightsOf(cutDock()), during, "let go");
    // Where the build pane stood between two of its heights, its band went
    // to the cut pane.
    const int chosen = cutDock()->height();
    ASSERT_GE(chosen, aim - 2) << "the cut pane where the separator left it, or higher";
    frame->OnCmdMsg(UINT(frame->d().buildPanel->GetDlgCtrlID()), CN_COMMAND, nullptr, nullptr);
    Kestrova::Test::settleEvents(20);
    ASSERT_FALSE(build()->isVisible());
    grab(name("sizes-cut-below-its-rows"));
    const Heights left = heightsOf(cutDock());
    for (int round = 0; round < 4; ++round) {
        Kestrova::Test::settleEvents(20);
        sameHeights(heightsOf(cutDock()), left, 0, "over further events, round " + std::to_string(round));
    }
    EXPECT_NEAR(cutDock()->height(), chosen, 2) << "the cut pane keeps the height the user left it at";
    cutPaneKeepsItsRows("sized below its rows", cutDock());
}

// A separator of a right column that cannot hold every pane's floor, let
// go where the panes' floors allow, in two states a user reaches: the
// picker dropped on the build pane, the cut pane and the checker in a top
// line and the palette floating (the build pane left with little more than
// its caption, the separator under it pulled down into the room the
// navigator's empty picture held), and the checker and the picker dropped
// on the build pane (the separator under the navigator pulled up, the
// palette below it collapsed), with the cut pane in the column too where
// the window is high enough for the navigator to give some of its room.
// The column settles where it was let go (a pane left between two of the
// heights it states at the lower one, its band across the separator), and
// stays so over further events, another pane shown and hidden (or hidden
// and shown) and a restart.
TEST_P(DockedSizes, ASeparatorLetGoBesideACollapsedPaneStaysWhereTheUserLeftIt)
{
    const auto checker = [&] { return frame->GetCheckerPanel()->dockWidget(); };
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const auto dropOnLowerHalf = [&](QDockWidget* dragged, QDockWidget* onto) {
        const QRect aimed = onto->geometry();
        drag(dragged, QPoint(aimed.center().x(), aimed.bottom() - aimed.height() / 4));
        ASSERT_EQ(main()->dockWidgetArea(dragged), Qt::RightDockWidgetArea);
    };
    const struct {
        const char* what;
        std::function<void()> arrange;
        std::function<QDockWidget*()> above;
        int by;
        std::function<CDockablePane*()> elsewhere;
        const char* grabbed;
        // The least window height at which the floors leave the separator
        // room to move (where they do not all fit, every open pane stands
        // at its floor).
        int least = 0;
    } cases[] = {
        {"the separator under the build pane pulled down, the cut pane and the checker in a top line",
         [&] {
             drag(cutDock(), QPoint(client().center().x(), client().top() + 2));
             ASSERT_EQ(main()->dockWidgetArea(cutDock()), Qt::TopDockWidgetArea);
             const QRect line = cutDock()->geometry();
             drag(checker(), QPoint(line.right() - 10, line.center().y()));
             ASSERT_EQ(main()->dockWidgetArea(checker()), Qt::TopDockWidgetArea);
             drag(palette(), client().center());
             ASSERT_TRUE(frame->d().palettePanels.back()->IsFloating());
             dropOnLowerHalf(picker(), build());
         },
         // Below 800 px the build pane's floor is met before the picker's
         // (the column's order): the separator under it has no room to move.
         [&] { return build(); }, 80, [&]() -> CDockablePane* { return frame->d().palettePanels.back().get(); },
         "sep-under-build", 800},
        {"the separator under the navigator pulled up, the palette below it",
         [&] {
             dropOnLowerHalf(checker(), build());
             dropOnLowerHalf(picker(), build());
         },
         // Below 800 px the navigator stands at its floor beside the
         // collapsed palette.
         [&] { return navigator(); }, -70, [&]() -> CDockablePane* { return frame->GetCutPanel(); },
         "sep-under-navigator", 800},
        {"the separator under the navigator pulled up, the cut pane in the column too",
         [&] {
             dropOnLowerHalf(checker(), build());
             dropOnLowerHalf(cutDock(), build());
             dropOnLowerHalf(picker(), build());
         },
         // Below 900 px the six floors do not fit and the navigator stands
         // at its floor beside the collapsed palette.
         [&] { return navigator(); }, -70, [&]() -> CDockablePane* { return frame->d().palettePanels.front().get(); },
         "sep-under-navigator-six", 900},
    };
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const auto& c = cases[n];
        SCOPED_TRACE(c.what);
        if (n > 0) {
            firstStart();
            if (HasFatalFailure())
                return;
        }
        c.arrange();
        if (HasFatalFailure())
            return;
        QDockWidget* above = c.above();
        const std::vector<QDockWidget*> column = columnOf(above);
        const auto at = std::find(column.begin(), column.end(), above);
        ASSERT_TRUE(at != column.end() && at + 1 != column.end()) << "a pane below it";
        const QRect upper = above->geometry();
        const QPoint from(upper.center().x(), (upper.bottom() + (*(at + 1))->y() + 1) / 2);
        const Heights before = heightsOf(above);
        Heights during;
        pull(from, from + QPoint(0, c.by), 8, [&] { during = heightsOf(above); });
        if (GetParam().height() < c.least) {
            // No pane beside the separator stands above its floor while
            // another is below its own: it stays where it was.
            Kestrova::Test::settleEvents(30);
            sameHeights(heightsOf(above), before, 1, "the separator pulled in a column short of its floors");
            continue;
        }
        ASSERT_NE(during, before) << "the separator moved";
        Kestrova::Test::settleEvents(30);
        grab(name(c.grabbed));
        settledFrom(heightsOf(above), during, "let go");
        const Heights left = heightsOf(above);
        Kestrova::Test::settleEvents(30);
        sameHeights(heightsOf(above), left, 1, "over further events");
        CDockablePane* elsewhere = c.elsewhere();
        const bool shown = elsewhere->IsVisible();
        for (int toggle = 0; toggle < 2; ++toggle) {
            frame->OnCmdMsg(UINT(elsewhere->GetDlgCtrlID()), CN_COMMAND, nullptr, nullptr);
            Kestrova::Test::settleEvents(30);
        }
        ASSERT_EQ(elsewhere->IsVisible(), shown);
        sameHeights(heightsOf(above), left, 1,
                    shown ? "another pane hidden and shown" : "another pane shown and hidden");
        restart();
        if (HasFatalFailure())
            return;
        grab(name((std::string(c.grabbed) + "-restarted").c_str()));
        sameHeights(heightsOf(c.above()), left, 4, "after a restart");
    }
}

// The calls posted to a main window (its layouts) but for its captions'
// refreshes (each ends by clearing the frame's "captions due"), and the
// layouts of its dock area asked for (requests).
struct PostedLayouts : QObject {
    int count = 0;
    int requests = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++requests;
        if (event->type() == QEvent::MetaCall)
            ++count;
        else if (event->type() == QEvent::DynamicPropertyChange &&
                 static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "celvaneCaptionsDue" &&
                 !watched->property("celvaneCaptionsDue").toBool())
            --count;
        return false;
    }
};

// Steps that change what the side columns hold, each asking for their
// layout from many places (the pane itself, the panes whose needs change,
// the line or column it leaves): the sides are laid out once for all of
// them. Counted are the calls posted to the main window but for its
// captions' refreshes (each ends by clearing the frame's "captions due").
TEST_P(DockedSizes, AStepLaysTheSidesOutOnce)
{
    const struct {
        const char* what;
        std::function<void()> step;
    } cases[] = {
        {"the checker hidden from the view menu",
         [&] { frame->OnCmdMsg(ID_VIEW_CHECKER_PANE, CN_COMMAND, nullptr, nullptr); }},
        {"the checker and the palette hidden and shown again",
         [&] {
             for (int pass = 0; pass < 2; ++pass) {
                 frame->OnCmdMsg(ID_VIEW_CHECKER_PANE, CN_COMMAND, nullptr, nullptr);
                 frame->OnCmdMsg(ID_VIEW_PALETTE_PANE_5, CN_COMMAND, nullptr, nullptr);
             }
         }},
        {"the checker floated by FloatPane", [&] { ASSERT_TRUE(frame->GetCheckerPanel()->FloatPane(CRect())); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        firstStart();
        if (HasFatalFailure())
            return;
        PostedLayouts posted;
        main()->installEventFilter(&posted);
        c.step();
        Kestrova::Test::settleEvents(50);
        main()->removeEventFilter(&posted);
        EXPECT_LE(posted.count, 1) << "the sides laid out " << posted.count << " times";
        cutPaneKeepsItsRows(c.what);
    }
}

// A caption drag ended by Escape leaves the sides as they were, past drop
// places at widths other than the pane's (a new line at the bottom or the
// top, a new column at the left): the pane measured there for its floor
// asks no layout of its column, which would come once the drag has ended
// and move the panes Escape left where they were; the release that follows
// Escape is the drag's, not the end of a separator drag that the sides take
// their heights from. Counted are the calls posted to the main window but
// for its captions' refreshes.
TEST_P(DockedSizes, ACaptionDragEndedByEscapeLaysNoSideOut)
{
    const auto places = [&] { return shownPlaces(); };
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const struct {
        const char* what;
        std::function<QPoint()> at;
    } cases[] = {
        {"a new line at the bottom", [&] { return QPoint(client().center().x(), client().bottom() - 4); }},
        {"a new line at the top", [&] { return QPoint(client().center().x(), client().top() + 4); }},
        {"a new column at the left", [&] { return QPoint(client().left() + 4, client().center().y()); }},
    };
    firstStart();
    if (HasFatalFailure())
        return;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = places();
        PostedLayouts posted;
        main()->installEventFilter(&posted);
        drag(palette(), c.at(), [&] {
            EXPECT_FALSE(dropPlace().isEmpty()) << "no drop place shows";
            QWindow* window = palette()->window()->windowHandle();
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                QWindowSystemInterface::handleKeyEvent(window, type, Qt::Key_Escape, Qt::NoModifier);
            Kestrova::Test::settleEvents(1);
        });
        Kestrova::Test::settleEvents(50);
        main()->removeEventFilter(&posted);
        EXPECT_EQ(posted.count, 0) << "the sides laid out " << posted.count << " times";
        EXPECT_EQ(places(), before) << "a pane moved";
    }
}

// A pane floating alone, dragged by its caption over a drop place or
// over the client area and ended by Escape, stands where it stood: both
// when it floats in a frame of its own (a drag let go over the client
// area) and when Qt floats it without a frame (a double click on its
// caption); the docked panes stay as they were.
TEST_P(DockedSizes, ACaptionDragEndedByEscapeLeavesAFloatingPaneWhereItStood)
{
    const auto checker = [&] { return frame->GetCheckerPanel()->dockWidget(); };
    const auto docked = [&] { return shownPlaces(); };
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const struct {
        const char* what;
        bool inFrame;
        std::function<void()> floatIt;
    } floats[] = {
        {"in a frame of its own", true,
         [&] {
             drag(checker(), QPoint(client().left() + client().width() / 3, client().top() + client().height() / 3));
         }},
        {"on its own, by a double click", false, [&] { doubleClickCaption(checker()); }},
    };
    const struct {
        const char* what;
        bool placeShows;
        std::function<QPoint()> at;
    } targets[] = {
        {"over the lower half of the cut pane", true,
         [&] { return QPoint(cutDock()->geometry().center().x(), cutDock()->geometry().bottom() - 20); }},
        {"over the client area", false, [&] { return client().center(); }},
    };
    for (const auto& f : floats)
        for (const auto& t : targets) {
            SCOPED_TRACE(std::string(f.what) + ", " + t.what);
            firstStart();
            if (HasFatalFailure())
                return;
            f.floatIt();
            Kestrova::Test::settleEvents(50);
            const CDockablePane* pane = frame->GetCheckerPanel();
            ASSERT_TRUE(pane->IsFloating());
            ASSERT_EQ(pane->GetParentMiniFrame() != nullptr, f.inFrame);
            const QRect before = checker()->window()->geometry();
            const auto sides = docked();
            drag(checker(), t.at(), [&] {
                EXPECT_EQ(!dropPlace().isEmpty(), t.placeShows)
                    << "the drop place shown: " << dropPlace().x() << "," << dropPlace().y();
                EXPECT_NE(checker()->window()->geometry(), before) << "the pane did not follow the pointer";
                QWindow* window = checker()->window()->windowHandle();
                for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                    QWindowSystemInterface::handleKeyEvent(window, type, Qt::Key_Escape, Qt::NoModifier);
                Kestrova::Test::settleEvents(1);
            });
            Kestrova::Test::settleEvents(50);
            EXPECT_TRUE(pane->IsFloating()) << "the release after Escape docked the pane";
            EXPECT_EQ(pane->GetParentMiniFrame() != nullptr, f.inFrame);
            const QRect after = checker()->window()->geometry();
            EXPECT_EQ(after, before) << "the pane stands at " << after.x() << "," << after.y() << " " << after.width()
                                     << " x " << after.height() << ", not at " << before.x() << "," << before.y() << " "
                                     << before.width() << " x " << before.height();
            EXPECT_EQ(docked(), sides) << "a docked pane moved";
        }
}

// The palette's group with the checker floating in a frame, moved by the
// palette's caption (the group goes whole) or by its tab dragged out of
// the strip (the palette goes alone) and let go where it docks nowhere: it
// floats in a frame of its own, and the docked panes stay where they were.
TEST_P(DockedSizes, APaneFloatedOutOfAFrameOfSeveralLeavesTheDockedPanes)
{
    const auto checker = [&] { return frame->GetCheckerPanel()->dockWidget(); };
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "the group by its caption" : "the palette by its tab");
        firstStart();
        if (HasFatalFailure())
            return;
        const QRect aimed = checker()->geometry();
        drag(palette(), QPoint(aimed.center().x(), aimed.top() + captionHeight(checker()) / 2));
        ASSERT_TRUE(main()->tabifiedDockWidgets(checker()).contains(palette())) << "no group of the checker";
        dragCaption(palette(), client().center());
        const CDockablePane* pane = DockPrivate::paneOf(palette());
        const CMultiPaneFrameWnd* held = pane->GetParentMiniFrame();
        ASSERT_TRUE(held && frame->GetCheckerPanel()->GetParentMiniFrame() == held) << "the group does not float";
        QTabBar* strip = nullptr;
        int tab = -1;
        for (QTabBar* bar : held->inner()->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
            for (int i = 0; bar->isVisible() && i < bar->count(); ++i)
                if (reinterpret_cast<QDockWidget*>(bar->tabData(i).value<quintptr>()) == palette())
                    std::tie(strip, tab) = std::pair(bar, i);
        ASSERT_NE(strip, nullptr) << "no tab strip in the frame";
        const auto before = shownPlaces();
        // Let go over the quarter of the client area farthest from the
        // frame, away from the client's edges.
        const QRect window(main()->mapFromGlobal(held->widget()->geometry().topLeft()), held->widget()->size());
        const QRect inside = client().adjusted(client().width() / 4, client().height() / 4, -client().width() / 4,
                                               -client().height() / 4);
        const QPoint at(window.center().x() > client().center().x() ? inside.left() : inside.right(),
                        window.center().y() > client().center().y() ? inside.top() : inside.bottom());
        if (whole)
            dragCaption(palette(), at);
        else
            dragFrom(strip, strip->mapToGlobal(strip->tabRect(tab).center()), at, {}, 8);
        Kestrova::Test::settleEvents(50);
        ASSERT_TRUE(pane->IsFloating()) << "it docked";
        ASSERT_NE(pane->GetParentMiniFrame(), nullptr);
        EXPECT_EQ(frame->GetCheckerPanel()->GetParentMiniFrame() == pane->GetParentMiniFrame(), whole)
            << "the checker " << (whole ? "stayed behind" : "came along");
        const auto after = shownPlaces();
        EXPECT_EQ(after.size(), before.size());
        for (const auto& [name, place] : before) {
            const QDockWidget* dock = main()->findChild<QDockWidget*>(name, Qt::FindDirectChildrenOnly);
            const std::string title = dock ? dock->windowTitle().toStdString() : name.toStdString();
            const auto now = after.find(name);
            ASSERT_NE(now, after.end()) << title << " went";
            EXPECT_EQ(now->second, place)
                << title << " stands " << now->second.width() << " x " << now->second.height() << " at "
                << now->second.x() << "," << now->second.y() << ", not " << place.width() << " x " << place.height()
                << " at " << place.x() << "," << place.y();
        }
    }
}

// A pane that more height does not serve (an empty picture, a pane that
// shows all it has), alone or in front of a group, holds no more than it
// shows while another pane of its column lacks room for what it has: the
// room it cannot use goes to the panes that can. A group shows its front
// tab: a tab behind it needing more does not make the group hold it.
TEST_P(DockedSizes, RoomAPaneCannotUseGoesToThePanesOfItsColumnThatCan)
{
    const auto checker = [&] { return frame->GetCheckerPanel()->dockWidget(); };
    const auto onCaptionOf = [&](QDockWidget* dock) {
        return QPoint(dock->geometry().center().x(), dock->y() + captionHeight(dock) / 2);
    };
    const auto lowerHalfOf = [](QDockWidget* dock) {
        return QPoint(dock->geometry().center().x(), dock->geometry().bottom() - dock->height() / 4);
    };
    const struct {
        const char* what;
        const char* grabbed;
        std::function<void()> steps;
    } cases[] = {
        {"the first layout", "room-first", [] {}},
        {"the checker tabbed on the build pane", "room-checker-on-build",
         [&] { drag(checker(), onCaptionOf(build())); }},
        {"the checker tabbed on the navigator", "room-checker-on-navigator",
         [&] { drag(checker(), onCaptionOf(navigator())); }},
        {"the checker dropped below the build pane", "room-checker-below-build",
         [&] { drag(checker(), lowerHalfOf(build())); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        firstStart();
        if (HasFatalFailure())
            return;
        c.steps();
        grab(name(c.grabbed));
        std::vector<int> seen; // the columns' left edges
        for (QDockWidget* dock : shownDocks()) {
            const Qt::DockWidgetArea area = main()->dockWidgetArea(dock);
            if ((area != Qt::LeftDockWidgetArea && area != Qt::RightDockWidgetArea) ||
                dock->visibleRegion().isEmpty() || std::count(seen.begin(), seen.end(), dock->x()) > 0)
                continue;
            seen.push_back(dock->x());
            const QDockWidget* over = nullptr;
            const QDockWidget* lacking = nullptr;
            for (QDockWidget* shown : columnOf(dock)) {
                const auto* pane = DynamicDowncast<CDockablePane>(CWnd::FromWidget(shown));
                ASSERT_NE(pane, nullptr);
                const int content = shown->widget()->height();
                const int need = std::max(pane->GetLeastHeight(), pane->GetNeededHeight());
                if ((!pane->TakesExtraHeight() || pane->IsPictureEmpty()) && content > need + 1)
                    over = shown;
                if (content < need - 1)
                    lacking = shown;
            }
            EXPECT_FALSE(over && lacking)
                << (over ? over->windowTitle().toStdString() : "") << " holds " << (over ? over->widget()->height() : 0)
                << " px it cannot use while " << (lacking ? lacking->windowTitle().toStdString() : "") << " has "
                << (lacking ? lacking->widget()->height() : 0) << " px";
        }
    }
}

// A new line at the top or bottom, made of a pane of the right-hand column
// (where the column's layout may have given it less than its floor): the
// line is as high as its pane needs at the line's width (no higher: a
// fixed share of the window would leave most of it empty), no lower than
// its floor, where its place showed; and the pane's minimum is the line's
// own, its floor whole, not the one narrowed for the column it left.
TEST_P(DockedSizes, ANewLineTakesTheHeightItsPaneNeedsAndItsOwnMinimum)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const std::function<QDockWidget*()> checker = [&] { return frame->GetCheckerPanel()->dockWidget(); };
    const std::function<QDockWidget*()> thePalette = [&] { return palette(); };
    const std::function<QDockWidget*()> theNavigator = [&] { return navigator(); };
    // The cut pane dropped below the build pane: the right-hand column
    // cannot hold every floor, and gives some panes less than theirs.
    const auto fullColumn = [&] {
        const QRect aimed = build()->geometry();
        drag(cutDock(), QPoint(aimed.center().x(), aimed.bottom() - aimed.height() / 4));
        ASSERT_EQ(cutDock()->x(), build()->x()) << "in the build pane's column";
    };
    // A pane of that column whose minimum is below its floor.
    const std::function<QDockWidget*()> narrowed = [&]() -> QDockWidget* {
        for (QDockWidget* dock : columnOf(build()))
            if (const auto* pane = DynamicDowncast<CDockablePane>(CWnd::FromWidget(dock));
                pane && dock->widget()->minimumHeight() < pane->GetLeastHeight())
                return dock;
        return nullptr;
    };
    const struct {
        const char* what;
        std::function<QDockWidget*()> dragged;
        bool top;
        std::function<void()> before = {};
    } cases[] = {
        {"the palette at the bottom", thePalette, false},
        {"the checker at the bottom", checker, false},
        {"the navigator at the bottom", theNavigator, false},
        {"the palette at the top", thePalette, true},
        {"a pane narrowed below its floor at the bottom", narrowed, false, fullColumn},
        {"a pane narrowed below its floor at the top", narrowed, true, fullColumn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        firstStart();
        if (HasFatalFailure())
            return;
        if (c.before)
            c.before();
        if (HasFatalFailure())
            return;
        QDockWidget* dragged = c.dragged();
        if (!dragged)
            continue; // the column holds every floor at this size
        ASSERT_EQ(main()->dockWidgetArea(dragged), Qt::RightDockWidgetArea);
        const QPoint at(client().center().x(), c.top ? client().top() + 6 : client().bottom() - 6);
        QRect shown;
        drag(dragged, at, [&] { shown = dropPlace(); });
        ASSERT_EQ(main()->dockWidgetArea(dragged), c.top ? Qt::TopDockWidgetArea : Qt::BottomDockWidgetArea);
        grab(name(c.top ? "lines-new-top" : "lines-new-bottom"));
        tookPlace(dragged, shown, c.what);
        const auto* pane = DynamicDowncast<CDockablePane>(CWnd::FromWidget(dragged));
        ASSERT_NE(pane, nullptr);
        const int content = dragged->widget()->height();
        const int least = std::max(0, pane->GetLeastHeight());
        const int need = std::max(least, pane->GetNeededHeight());
        const std::string what = std::string(c.what) + ": the line's content " + std::to_string(content) +
                                 " px high, the pane's floor " + std::to_string(least) + ", its need " +
                                 std::to_string(need) + ", its minimum " +
                                 std::to_string(dragged->widget()->minimumHeight());
        EXPECT_LE(content, need + 1) << what;
        EXPECT_GE(content, least - 1) << what;
        EXPECT_EQ(dragged->widget()->minimumHeight(), least) << what;
        captionsAndPlaces(c.what);
    }
}

// Panes dropped one after another as new lines at the bottom and the top,
// until the lines leave the side columns less than their floors: each new
// line stands where its place showed, inside the window, and the columns
// beside the client area give way to it rather than push it past the
// window's edge.
TEST_P(DockedSizes, NewLinesAtTheTopAndBottomTakeThePlacesShownAsTheColumnsGiveWay)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const struct {
        const char* what;
        std::function<QDockWidget*()> dragged;
        bool top;
    } drops[] = {
        {"the picker at the bottom", [&] { return picker(); }, false},
        {"the palette at the bottom", [&] { return palette(); }, false},
        {"the build pane at the bottom", [&] { return build(); }, false},
        {"the checker at the top", [&] { return frame->GetCheckerPanel()->dockWidget(); }, true},
        {"the navigator at the top", [&] { return navigator(); }, true},
    };
    for (const auto& d : drops) {
        SCOPED_TRACE(d.what);
        QDockWidget* dragged = d.dragged();
        const QPoint at(client().center().x(), d.top ? client().top() + 2 : client().bottom() - 2);
        QRect shown;
        drag(dragged, at, [&] { shown = dropPlace(); });
        ASSERT_FALSE(shown.isEmpty());
        ASSERT_EQ(main()->dockWidgetArea(dragged), d.top ? Qt::TopDockWidgetArea : Qt::BottomDockWidgetArea);
        tookPlace(dragged, shown, d.what);
        captionsAndPlaces(d.what);
    }
    grab(name("lines-stacked"));
}

// The build pane floated, the palette left alone in a top line (dropped
// beside the picker there, the picker floated again, so that no height was
// chosen for the line), then the build pane dropped as a new top line. At
// 960 x 600, with the cut pane in a bottom line, the client row cannot give
// the line its height even with the side panes at their captions, and the
// right column then lacks its floors too; with no line at the bottom it
// gives it down to the captions but not above the columns' floors, and the
// build pane comes at its floating width, where its bar wraps higher than
// the line's height. The dock area holds the columns' floors and takes what
// they lack from the palette's line, which keeps it: the line lands where
// its place showed, and no pane of a column is below its floor while the
// palette's line stands above its own.
void DockedSizes::newTopLineBelowALineOfNoChosenHeight(bool cutLineBelow)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    drag(build(), client().center());
    ASSERT_TRUE(frame->d().buildPanel->IsFloating());
    if (cutLineBelow) {
        drag(cutDock(), QPoint(client().center().x(), client().bottom() - 2));
        ASSERT_EQ(main()->dockWidgetArea(cutDock()), Qt::BottomDockWidgetArea);
    }
    drag(picker(), QPoint(client().center().x(), client().top() + 2));
    ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::TopDockWidgetArea);
    const QRect aimed = picker()->geometry();
    drag(palette(), QPoint(aimed.right() - aimed.width() / 4, aimed.center().y()));
    ASSERT_EQ(palette()->y(), picker()->y()) << "beside the picker";
    drag(picker(), client().center());
    ASSERT_TRUE(frame->GetColorPanel()->IsFloating());
    QRect shown;
    drag(build(), QPoint(client().center().x(), client().top() + 2), [&] { shown = dropPlace(); });
    grab(name(cutLineBelow ? "sizes-new-top-line-over-floors" : "sizes-new-top-line-alone-over-floors"));
    ASSERT_FALSE(shown.isEmpty());
    ASSERT_EQ(main()->dockWidgetArea(build()), Qt::TopDockWidgetArea);
    tookPlace(build(), shown, "the build pane as a new top line");
    const auto* line = DynamicDowncast<CDockablePane>(CWnd::FromWidget(palette()));
    ASSERT_NE(line, nullptr);
    std::vector<QDockWidget*> sides{navigator()};
    if (!cutLineBelow)
        sides.push_back(cutDock());
    if (palette()->widget()->height() > line->GetLeastHeight() + 1)
        for (QDockWidget* side : sides)
            for (QDockWidget* dock : columnOf(side)) {
                const auto* pane = DynamicDowncast<CDockablePane>(CWnd::FromWidget(dock));
                ASSERT_NE(pane, nullptr);
                EXPECT_GE(dock->widget()->height(), pane->GetLeastHeight() - 1)
                    << dock->windowTitle().toStdString() << " below its floor while the palette's line is "
                    << palette()->height() << " px high";
            }
    captionsAndPlaces("the build pane as a new top line");
}

TEST_P(DockedSizes, ANewTopLineBelowALineOfNoChosenHeightTakesThePlaceShownOverTheColumnsFloors)
{
    newTopLineBelowALineOfNoChosenHeight(true);
}

TEST_P(DockedSizes, ANewTopLineBelowALineOfNoChosenHeightAloneTakesThePlaceShownOverTheColumnsFloors)
{
    newTopLineBelowALineOfNoChosenHeight(false);
}

// The build pane floated, the palette alone in a line at the bottom (or at
// the top, above the cut pane's), the cut pane in a top line; the cut
// pane's line pulled down, the palette's pulled higher, and the window then
// made lower, which holds the cut pane's line below the height chosen for
// it. The palette dragged to the client area's top edge as a new top line
// next to the client area: its old line goes, its room leaves the client
// row more than the palette's new line takes, and the cut pane's line takes
// its height back out of that. The palette lands where its place showed,
// under the cut pane's line as it then stands.
TEST_P(DockedSizes, ANewTopLineFromALineItHeldAloneTakesThePlaceShownUnderALineTakingItsHeightBack)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    for (const bool fromTop : {false, true}) {
        SCOPED_TRACE(fromTop ? "from a top line" : "from a bottom line");
        firstStart();
        if (HasFatalFailure())
            return;
        drag(build(), client().center());
        ASSERT_TRUE(frame->d().buildPanel->IsFloating());
        drag(palette(), QPoint(client().center().x(), fromTop ? client().top() + 4 : client().bottom() - 4));
        drag(cutDock(), QPoint(client().center().x(), client().top() + 4));
        ASSERT_EQ(main()->dockWidgetArea(palette()), fromTop ? Qt::TopDockWidgetArea : Qt::BottomDockWidgetArea);
        ASSERT_EQ(main()->dockWidgetArea(cutDock()), Qt::TopDockWidgetArea);
        ASSERT_NE(palette()->y(), cutDock()->y()) << "the palette in a line of its own";
        // The cut pane's line pulled down, then the palette's higher; above
        // the cut pane's line, the palette's takes that from it, and the cut
        // pane's is pulled down again.
        const auto underCut = [&] { return QPoint(client().center().x(), client().top() - 3); };
        pull(underCut(), underCut() + QPoint(0, 150));
        const QPoint paletteEdge(client().center().x(),
                                 fromTop ? palette()->geometry().bottom() + 3 : palette()->y() - 3);
        pull(paletteEdge, paletteEdge + QPoint(0, fromTop ? 150 : -150));
        if (fromTop)
            pull(underCut(), underCut() + QPoint(0, 150));
        const int chosen = cutDock()->height();
        frame->widget()->resize(GetParam().width(), GetParam().height() * 3 / 5);
        Kestrova::Test::settleEvents(50);
        ASSERT_LT(cutDock()->height(), chosen) << "the lower window holds the cut pane's line below its height";
        const int held = cutDock()->height();
        QRect shown;
        dragCaption(palette(), QPoint(client().center().x(), client().top() + 4), [&] { shown = dropPlace(); });
        grab(name(fromTop ? "sizes-new-top-line-from-a-top-line" : "sizes-new-top-line-from-a-bottom-line"));
        ASSERT_FALSE(shown.isEmpty()) << "no drop place";
        ASSERT_EQ(main()->dockWidgetArea(palette()), Qt::TopDockWidgetArea);
        ASSERT_GT(palette()->y(), cutDock()->y()) << "next to the client area";
        EXPECT_GT(cutDock()->height(), held) << "the cut pane's line takes its height back";
        tookPlace(palette(), shown, "the palette as a new top line");
        captionsAndPlaces("the palette as a new top line");
    }
}

// The cut pane in a line at the bottom, the palette alone in a top line of
// no chosen height (dropped beside the picker there, the picker floated and
// docked back at the left), the bottom line's separator pulled up until the
// client row holds the right column's floors with a few pixels to spare,
// then the picker dropped as a new top line. The right column then lacks
// its floors, which the lines at the top and bottom give as the dock area
// shares it: the bottom line takes its share back as the side panes give
// way to their captions, and the palette's line keeps what it gave. Asked
// for its height while the side panes still held their floors, the bottom
// line took part of it from the palette's line, and the picker landed 32 px
// above its place at 1280 x 800.
TEST_P(DockedSizes, ANewTopLineBelowALineOfNoChosenHeightOverAPulledBottomLineTakesThePlaceShown)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main());
    drag(cutDock(), QPoint(client().center().x(), client().bottom() - 4));
    ASSERT_EQ(main()->dockWidgetArea(cutDock()), Qt::BottomDockWidgetArea);
    drag(picker(), QPoint(client().center().x(), client().top() + 4));
    ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::TopDockWidgetArea);
    drag(palette(), rightHalf(picker()));
    ASSERT_EQ(palette()->y(), picker()->y()) << "beside the picker";
    drag(picker(), client().center());
    ASSERT_TRUE(frame->GetColorPanel()->IsFloating());
    drag(picker(), QPoint(client().left() + 4, client().center().y()));
    ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::LeftDockWidgetArea);
    ASSERT_EQ(DockPrivate::chosenOf(palette()), 0) << "no height chosen for the palette's line";
    int floors = -separator;
    for (QDockWidget* dock : columnOf(navigator()))
        floors += floorOf(dock) + separator;
    constexpr int spare = 5;
    if (client().height() < floors + spare)
        GTEST_SKIP() << "the client row lower than the right column's floors";
    const QPoint over(client().center().x(), client().bottom() + separator / 2 + 1);
    pull(over, QPoint(over.x(), over.y() - (client().height() - floors - spare)));
    const int pulled = cutDock()->height();
    ASSERT_GT(pulled, floorOf(cutDock())) << "the bottom line pulled above its floor";
    QRect shown;
    drag(picker(), QPoint(client().center().x(), client().top() + 4), [&] { shown = dropPlace(); });
    grab(name("sizes-new-top-line-over-a-held-line"));
    ASSERT_FALSE(shown.isEmpty());
    ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::TopDockWidgetArea);
    ASSERT_GT(picker()->y(), palette()->y()) << "below the palette's line";
    tookPlace(picker(), shown, "the picker as a new top line");
    EXPECT_EQ(cutDock()->height(), pulled) << "the bottom line at the height it was pulled to";
    captionsAndPlaces("the picker as a new top line");
}

// The build pane, whose bar wraps, floated at a side column's width and
// dropped as a new line at the top, and a restart: the line takes the
// place shown, not the taller floor the bar had at its floating width, and
// every side column keeps the heights its layout gives it in the room the
// line leaves, those a restart gives back.
TEST_P(DockedSizes, ANewTopLineOfAWrappingBarLeavesTheColumnsTheirRoom)
{
    const QRect central = main()->centralWidget()->geometry();
    drag(build(), central.center());
    ASSERT_TRUE(frame->d().buildPanel->IsFloating());
    QRect shown;
    drag(build(), QPoint(central.center().x(), central.top() + 2), [&] { shown = dropPlace(); });
    ASSERT_FALSE(shown.isEmpty());
    ASSERT_EQ(main()->dockWidgetArea(build()), Qt::TopDockWidgetArea);
    grab(name("sizes-wrapping-top-line"));
    tookPlace(build(), shown, "dropped");
    const Heights left = shownHeights();
    restart();
    grab(name("sizes-wrapping-top-line-restarted"));
    sameHeights(shownHeights(), left, 4, "after a restart");
}

// The user's five panes at the right (the picker dropped below the
// navigator), the cut pane dropped as a new line at the top, then the
// checker dropped beside it there: each drop takes the place shown, and
// the line is no higher than the greatest height at which its panes show
// everything (more height serves none of them) while a pane of a side
// column stands below its floor; where the window holds every floor, each
// side pane keeps its own. The checker dragged back into the column leaves
// the cut pane's line as low as it shows everything where the column lacks
// room, and a restart gives the same heights.
TEST_P(DockedSizes, ATopLineBesideFivePanesTakesNoMoreThanItsPanesShow)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const auto checker = [&] { return frame->GetCheckerPanel()->dockWidget(); };
    const auto paneOf = [](QDockWidget* dock) { return DynamicDowncast<CDockablePane>(CWnd::FromWidget(dock)); };
    // The line's panes (at its top), the side panes below their floors.
    const auto lineUsesItsHeight = [&](const std::vector<QDockWidget*>& line, const std::string& when) {
        int usable = 0;
        bool served = false;
        std::string heights;
        for (QDockWidget* dock : line) {
            const CDockablePane* pane = paneOf(dock);
            ASSERT_NE(pane, nullptr) << when;
            usable = std::max(usable, captionHeight(dock) + std::max(pane->GetLeastHeight(), pane->GetNeededHeight()));
            served = served || (pane->TakesExtraHeight() && !pane->IsPictureEmpty());
            heights += " " + dock->windowTitle().toStdString() + " " + std::to_string(dock->height());
        }
        std::string below;
        int floors = 0, sidePanes = 0;
        for (QDockWidget* dock : columnOf(build())) {
            const CDockablePane* pane = paneOf(dock);
            ASSERT_NE(pane, nullptr) << when;
            floors += captionHeight(dock) + std::max(0, pane->GetLeastHeight());
            ++sidePanes;
            if (dock->widget()->height() < pane->GetLeastHeight() - 1)
                below += " " + dock->windowTitle().toStdString() + " " + std::to_string(dock->widget()->height()) +
                         "/" + std::to_string(pane->GetLeastHeight());
        }
        const std::string what = when + ": the line" + heights + ", usable at " + std::to_string(usable) +
                                 "; side panes below their floors (content/floor):" + below;
        if (!served && !below.empty()) {
            EXPECT_LE(line.front()->height(), usable + 1) << what;
        }
        // The right column's floors and separators, in the room it would
        // have with the line at the height its panes use (a line over the
        // column gives it what the line holds above that).
        const std::vector<QDockWidget*> column = columnOf(build());
        const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main());
        const int asked = floors + separator * (sidePanes - 1);
        int room = column.back()->geometry().bottom() + 1 - column.front()->y();
        if (column.front()->y() > line.front()->geometry().bottom())
            room += std::max(0, line.front()->height() - usable);
        if (!served && asked <= room) {
            EXPECT_TRUE(below.empty()) << what << " (the column's floors take " << asked << " of " << room << " px)";
        }
    };
    // The checker dragged back into the right column: below its bottom pane,
    // or at its top edge, above its top one.
    const struct {
        const char* what;
        const char* grabbed;
        bool top;
    } backs[] = {{"the checker back below the column's bottom pane", "sizes-top-line-checker-back-bottom", false},
                 {"the checker back above the column's top pane", "sizes-top-line-checker-back-top", true}};
    for (const auto& back : backs) {
        SCOPED_TRACE(back.what);
        startWithFivePanesAtTheRight();
        if (HasFatalFailure())
            return;
        QRect shown;
        drag(cutDock(), QPoint(client().center().x(), client().top() + 4), [&] { shown = dropPlace(); });
        grab(name("sizes-top-line-cut"));
        ASSERT_FALSE(shown.isEmpty());
        ASSERT_EQ(main()->dockWidgetArea(cutDock()), Qt::TopDockWidgetArea);
        tookPlace(cutDock(), shown, "the cut pane as a top line");
        lineUsesItsHeight({cutDock()}, "the cut pane as a top line");
        QRect aimed = cutDock()->geometry();
        drag(checker(), QPoint(aimed.right() - aimed.width() / 4, aimed.center().y()), [&] { shown = dropPlace(); });
        grab(name("sizes-top-line-cut-checker"));
        ASSERT_FALSE(shown.isEmpty());
        ASSERT_EQ(main()->dockWidgetArea(checker()), Qt::TopDockWidgetArea);
        ASSERT_EQ(checker()->y(), cutDock()->y()) << "beside the cut pane";
        tookPlace(checker(), shown, "the checker beside the cut pane");
        lineUsesItsHeight({cutDock(), checker()}, "the checker beside the cut pane");
        captionsAndPlaces("the checker beside the cut pane");
        // The cut pane, alone in its line again, shows everything at a
        // lower height.
        const std::vector<QDockWidget*> column = columnOf(build());
        aimed = (back.top ? column.front() : column.back())->geometry();
        drag(checker(),
             back.top ? QPoint(aimed.center().x(), aimed.top() + 1)
                      : QPoint(aimed.center().x(), aimed.bottom() - aimed.height() / 4),
             [&] { shown = dropPlace(); });
        grab(name(back.grabbed));
        ASSERT_FALSE(shown.isEmpty());
        ASSERT_EQ(main()->dockWidgetArea(checker()), Qt::RightDockWidgetArea);
        ASSERT_TRUE(main()->tabifiedDockWidgets(checker()).isEmpty()) << "became a tab";
        EXPECT_EQ(columnOf(build()).front() == checker(), back.top) << "at the column's top";
        tookPlace(checker(), shown, back.what);
        lineUsesItsHeight({cutDock()}, back.what);
        captionsAndPlaces(back.what);
        const Heights left = shownHeights();
        restart();
        sameHeights(shownHeights(), left, 4, std::string(back.what) + ", after a restart");
    }
}

// The user's five panes at the right, the cut pane dropped as a new line
// at the top, then the checker dropped beside it (its right half, or its
// left half): the cut pane's tiles and bars wrap into more rows as it
// narrows, so half of its width would raise the line to the cut pane's
// floor there. The drop splits the line so that it stands lowest: the cut
// pane keeps the width at which its floor is no higher than the checker's,
// the checker the rest, no narrower than its least width; the drop takes
// the place shown, the checker shows no empty band under its rows, and
// the right column below the line keeps every pane's floor where the room
// holds them.
TEST_P(DockedSizes, ADropBesideAWrappingTopLinePaneSplitsTheLineSoItStandsLowest)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const auto checker = [&] { return frame->GetCheckerPanel()->dockWidget(); };
    const auto paneOf = [](QDockWidget* dock) { return DynamicDowncast<CDockablePane>(CWnd::FromWidget(dock)); };
    const auto floorOf = [&](QDockWidget* dock) {
        return captionHeight(dock) + std::max(0, paneOf(dock)->GetLeastHeight());
    };
    const struct {
        const char* what;
        const char* grabbed;
        bool right;
    } drops[] = {{"the checker beside the cut pane's right half", "sizes-top-line-split-right", true},
                 {"the checker beside the cut pane's left half", "sizes-top-line-split-left", false}};
    for (const auto& d : drops) {
        SCOPED_TRACE(d.what);
        startWithFivePanesAtTheRight();
        if (HasFatalFailure())
            return;
        drag(cutDock(), QPoint(client().center().x(), client().top() + 4));
        ASSERT_EQ(main()->dockWidgetArea(cutDock()), Qt::TopDockWidgetArea);
        const int lineWidth = cutDock()->width();
        QRect shown;
        drag(checker(), d.right ? rightHalf(cutDock()) : leftHalf(cutDock()), [&] { shown = dropPlace(); });
        grab(name(d.grabbed));
        ASSERT_FALSE(shown.isEmpty());
        ASSERT_EQ(main()->dockWidgetArea(checker()), Qt::TopDockWidgetArea);
        ASSERT_EQ(checker()->y(), cutDock()->y()) << "beside the cut pane";
        EXPECT_EQ(checker()->x() > cutDock()->x(), d.right);
        tookPlace(checker(), shown, d.what);
        const CDockablePane* checking = paneOf(checker());
        const int least = int(checking->GetMinSize().cx);
        const std::string what = std::string(d.what) + ": the line " + std::to_string(lineWidth) +
                                 " px wide, the cut pane " + std::to_string(cutDock()->width()) + " px wide, floor " +
                                 std::to_string(floorOf(cutDock())) + ", the checker " +
                                 std::to_string(checker()->width()) + " px wide (least " + std::to_string(least) +
                                 "), floor " + std::to_string(floorOf(checker())) + ", the line " +
                                 std::to_string(cutDock()->height()) + " px high";
        EXPECT_GE(checker()->width(), least - 1) << what;
        // The checker takes no more than half of the line.
        EXPECT_LE(checker()->width(), lineWidth / 2 + 1) << what;
        const int lineFloor = std::max(floorOf(cutDock()), floorOf(checker()));
        captionsAndPlaces(d.what);
        // Nothing stands in the line under the checker's rows where the
        // column below stands short of its floors.
        std::string short_;
        int floors = 0, room = 0;
        const std::vector<QDockWidget*> column = columnOf(build());
        for (QDockWidget* dock : column) {
            floors += floorOf(dock);
            if (dock->widget()->height() < paneOf(dock)->GetLeastHeight() - 1)
                short_ += " " + dock->windowTitle().toStdString() + " " + std::to_string(dock->widget()->height()) +
                          "/" + std::to_string(paneOf(dock)->GetLeastHeight());
        }
        const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main());
        floors += separator * int(column.size() - 1);
        room = column.back()->geometry().bottom() + 1 - column.front()->y();
        if (column.front()->y() > cutDock()->geometry().bottom())
            room += std::max(0, cutDock()->height() - std::max(floorOf(cutDock()), floorOf(checker())));
        if (!short_.empty()) {
            EXPECT_LE(cutDock()->height(), std::max(floorOf(cutDock()), floorOf(checker())) + 1)
                << what << "; below their floors:" << short_;
        }
        if (floors <= room) {
            EXPECT_TRUE(short_.empty()) << what << "; below their floors:" << short_ << " (the column's floors take "
                                        << floors << " of " << room << " px)";
        }
        // The separator between them pulled until the checker is as narrow
        // as it may be: the line's floor comes no lower, so the drop's split
        // was the lowest.
        const QRect line = cutDock()->geometry().united(checker()->geometry());
        const int y = checker()->y() + checker()->height() / 2;
        const QPoint from = d.right ? QPoint(checker()->x() - separator / 2, y)
                                    : QPoint(checker()->geometry().right() + 1 + separator / 2, y);
        const QPoint to =
            d.right ? QPoint(line.right() - least - separator / 2, y) : QPoint(line.left() + least + separator / 2, y);
        pull(from, to);
        Kestrova::Test::settleEvents(20);
        EXPECT_LE(checker()->width(), least + separator) << d.what << ": the separator pulled";
        EXPECT_GE(std::max(floorOf(cutDock()), floorOf(checker())), lineFloor - 1)
            << what << "; the checker " << checker()->width() << " px wide once the separator is pulled, the cut pane "
            << cutDock()->width() << " px wide, floor " << floorOf(cutDock());
    }
}

// Drops on a side column that cannot show every pane whole, each from a
// first start with the navigator closed: the dropped pane takes the place
// shown, at least its floor and, where that leaves a pane of the column
// below its floor, no more than half of the pane it was dropped beside;
// no pane is left below its floor while another holds more than it shows.
TEST_P(DockedSizes, DropsOnAFullColumnGiveTheDroppedPaneItsShareAndNoMore)
{
    using Target = std::function<QPoint()>;
    using Dock = std::function<QDockWidget*()>;
    // The column's top and bottom panes, as they stand when dragged to.
    const auto topOf = [this] { return columnOf(build()).front(); };
    // The lowest that shows more than its caption: a drop on a caption
    // makes a tab.
    const auto bottomOf = [this] {
        const std::vector<QDockWidget*> column = columnOf(build());
        for (auto at = column.rbegin(); at != column.rend(); ++at)
            if ((*at)->widget()->height() > 0)
                return *at;
        return column.back();
    };
    const auto upperPart = [](Dock dock) -> Target {
        return [dock] {
            const QRect aimed = dock()->geometry();
            return QPoint(aimed.center().x(), aimed.top() + aimed.height() / 4);
        };
    };
    const auto lowerPart = [](Dock dock) -> Target {
        return [dock] {
            const QRect aimed = dock()->geometry();
            return QPoint(aimed.center().x(), aimed.bottom() - aimed.height() / 4);
        };
    };
    // The column's top edge: the first pixel row of its top pane's caption.
    const auto topEdge = [](Dock dock) -> Target {
        return [dock] {
            const QRect aimed = dock()->geometry();
            return QPoint(aimed.center().x(), aimed.top());
        };
    };
    struct Drop {
        Dock dragged;
        Dock aimed; // the pane dropped beside
        Target at;
    };
    struct Case {
        const char* what;
        const char* grabbed;
        std::vector<Drop> drops;
    } cases[] = {
        {"the cut pane at the column's top, then the picker at its bottom",
         "share-cut-top-picker-bottom",
         {{[&] { return cutDock(); }, topOf, upperPart(topOf)},
          {[&] { return picker(); }, bottomOf, lowerPart(bottomOf)}}},
        {"the picker at the column's top", "share-picker-top", {{[&] { return picker(); }, topOf, upperPart(topOf)}}},
        // Over the top pane's caption, at the column's edge: above it, not
        // a tab of it.
        {"the cut pane at the column's top edge",
         "share-cut-top-edge",
         {{[&] { return cutDock(); }, topOf, topEdge(topOf)}}},
        {"the picker at the column's top edge",
         "share-picker-top-edge",
         {{[&] { return picker(); }, topOf, topEdge(topOf)}}},
    };
    const auto paneOf = [](QDockWidget* dock) { return DynamicDowncast<CDockablePane>(CWnd::FromWidget(dock)); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        firstStart();
        if (HasFatalFailure())
            return;
        if (frame->GetNavigatorPanel()->IsVisible())
            frame->OnCmdMsg(ID_VIEW_NAVIGATOR_PANE, CN_COMMAND, nullptr, nullptr);
        Kestrova::Test::settleEvents(20);
        ASSERT_FALSE(navigator()->isVisible()) << c.what;
        int step = 0;
        for (const Drop& drop : c.drops) {
            const std::string when = std::string(c.what) + ", drop " + std::to_string(++step);
            QDockWidget* dragged = drop.dragged();
            QDockWidget* aimed = drop.aimed();
            const int besideBefore = aimed->height();
            QRect shown;
            drag(dragged, drop.at(), [&] { shown = dropPlace(); });
            grab(name(c.grabbed) + QStringLiteral("-%1").arg(step));
            ASSERT_FALSE(shown.isEmpty()) << when << ": no drop place";
            ASSERT_FALSE(dragged->isFloating()) << when;
            ASSERT_TRUE(main()->tabifiedDockWidgets(dragged).isEmpty()) << when << ": became a tab";
            tookPlace(dragged, shown, when.c_str());
            const std::vector<QDockWidget*> column = columnOf(dragged);
            const auto aimedAt = std::find(column.begin(), column.end(), aimed);
            const auto mineAt = std::find(column.begin(), column.end(), dragged);
            ASSERT_TRUE(aimedAt != column.end() && mineAt != column.end()) << when << ": in the aimed pane's column";
            EXPECT_EQ(std::abs(aimedAt - mineAt), 1) << when << ": next to the pane aimed at";
            bool belowFloor = false, overFull = false;
            std::string heights;
            for (QDockWidget* dock : columnOf(dragged)) {
                CDockablePane* pane = paneOf(dock);
                ASSERT_NE(pane, nullptr) << when;
                const int content = dock->widget()->height();
                heights += " " + dock->windowTitle().toStdString() + " " + std::to_string(content) + "/" +
                           std::to_string(pane->GetLeastHeight());
                belowFloor = belowFloor || content < pane->GetLeastHeight() - 1;
                overFull = overFull || (!pane->TakesExtraHeight() && content > pane->GetNeededHeight() + 1);
            }
            const std::string what = when + ": content/floor" + heights;
            EXPECT_FALSE(belowFloor && overFull) << what << ": a pane below its floor beside one above its rows";
            CDockablePane* mine = paneOf(dragged);
            // The dropped pane takes its floor where the floors of the
            // column's order leave it room; else it stands collapsed, as
            // its place showed, beside no pane above its floor.
            if (dragged->widget()->height() < mine->GetLeastHeight() - 1)
                for (QDockWidget* dock : columnOf(dragged)) {
                    EXPECT_LE(dock->widget()->height(), paneOf(dock)->GetLeastHeight() + 1)
                        << what << ": the dropped pane below its floor beside " << dock->windowTitle().toStdString();
                }
            if (belowFloor) {
                const int share = std::max(captionHeight(dragged) + mine->GetLeastHeight(), besideBefore / 2);
                EXPECT_LE(dragged->height(), share + 2)
                    << what << ": the dropped pane takes more than half of the " << besideBefore << " px beside it";
            }
            captionsAndPlaces(when.c_str());
        }
    }
}

// The fifth palette floating in a maximised frame (the window manager's
// 960 x 579 and the like), its caption dragged back over the foot of the
// right-hand column at a run of heights: let go, it takes the place shown
// while it was dragged (a group's place with its strip where it became a
// tab), and docked, it is floated again for the next height.
TEST_P(DockedSizes, AFloatingPaneDraggedBackOverTheColumnsFootTakesThePlaceShown)
{
    frame->widget()->resize(GetParam() - QSize(0, 21));
    Kestrova::Test::settleEvents(30);
    QDockWidget* dock = palette();
    const CDockablePane* pane = frame->d().palettePanels.back().get();
    ASSERT_TRUE(dock->isVisible());
    const QRect client = main()->centralWidget()->geometry();
    const QPoint away = client.center() - QPoint(client.width() / 6, client.height() / 6);
    const auto stripOf = [this](QDockWidget* of) -> QTabBar* {
        for (QTabBar* bar : main()->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
            for (int i = 0; bar->isVisible() && i < bar->count(); ++i)
                if (reinterpret_cast<QDockWidget*>(bar->tabData(i).value<quintptr>()) == of)
                    return bar;
        return nullptr;
    };
    // The foot of the right-hand column: the lowest bottom of its panes.
    const auto columnFoot = [&] {
        QPoint foot;
        for (QDockWidget* other : shownDocks())
            if (other != dock && main()->dockWidgetArea(other) == Qt::RightDockWidgetArea &&
                !other->visibleRegion().isEmpty() && other->geometry().bottom() > foot.y())
                foot = QPoint(other->geometry().center().x(), other->geometry().bottom());
        return foot;
    };
    for (int up = 2; up <= 70; up += 4) {
        drag(dock, away);
        ASSERT_TRUE(pane->IsFloating()) << up << " px above the foot: not floated";
        const QPoint foot = columnFoot();
        ASSERT_GT(foot.y(), 0);
        QRect shown;
        drag(dock, foot - QPoint(0, up), [&] { shown = dropPlace(); });
        const std::string when = name("float-back-foot").toStdString() + ", " + std::to_string(up) +
                                 " px above the foot at " + std::to_string(foot.y()) + ", shown " +
                                 std::to_string(shown.width()) + " x " + std::to_string(shown.height()) + " at " +
                                 std::to_string(shown.x()) + "," + std::to_string(shown.y());
        if (shown.isEmpty())
            continue;
        ASSERT_FALSE(pane->IsFloating()) << when << ": let go over a place shown, it floats";
        QRect taken = dock->geometry();
        const QTabBar* bar = stripOf(dock);
        if (bar) {
            for (QDockWidget* tab : main()->tabifiedDockWidgets(dock))
                if (!tab->visibleRegion().isEmpty())
                    taken = tab->geometry();
            taken = taken.united(bar->geometry());
        }
        const std::string took = when + ", taken " + (bar ? "as a tab " : "") + std::to_string(taken.width()) + " x " +
                                 std::to_string(taken.height()) + " at " + std::to_string(taken.x()) + "," +
                                 std::to_string(taken.y());
        EXPECT_NEAR(taken.top(), shown.top(), 6) << took;
        EXPECT_NEAR(taken.bottom(), shown.bottom(), 6) << took;
        EXPECT_NEAR(taken.left(), shown.left(), 6) << took;
        EXPECT_NEAR(taken.right(), shown.right(), 6) << took;
        if (HasFailure()) {
            grab(name("float-back-foot"));
            return;
        }
    }
}

// The colour-replace pane floated lower than its floor at its column's
// width, then a restart: its table's row is hidden, the tab window placed
// empty while the table keeps the width it was made at. Dragged back below
// a pane of the column, it takes the place shown, at the floor it answers
// docked there.
TEST_P(DockedSizes, AConvertPaneFloatedBelowItsFloorTakesThePlaceShownBackInItsColumn)
{
    QDockWidget* table = replaceInTheRightColumn();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(main()->dockWidgetArea(table), Qt::RightDockWidgetArea);
    CDockablePane* replace = frame->GetConvertPanel1();
    const int width = table->width();
    const int floor = replace->GetCaptionHeight() + replace->GetLeastHeight();
    const QRect area = frame->widget()->screen()->availableGeometry();
    // Floated from a window too low for the column's floors, where it
    // stands collapsed and holds no more than its caption.
    frame->widget()->resize(GetParam().width(), 480);
    Kestrova::Test::settleEvents(30);
    ASSERT_TRUE(replace->FloatPane(
        CRect(area.left() + 40, area.top() + 20, area.left() + 40 + width, area.top() + 20 + floor * 3 / 4)));
    Kestrova::Test::settleEvents(30);
    frame->widget()->resize(GetParam());
    // The picker out of the left column, which keeps the cut pane alone.
    ASSERT_TRUE(frame->GetColorPanel()->FloatPane(
        CRect(area.left() + 300, area.top() + 20, area.left() + 300 + width, area.top() + 320)));
    Kestrova::Test::settleEvents(30);
    restart();
    replace = frame->GetConvertPanel1();
    table = replace->dockWidget();
    ASSERT_TRUE(replace->IsFloating());
    const auto* stack = table->widget()->findChild<QStackedWidget*>();
    ASSERT_NE(stack, nullptr);
    ASSERT_TRUE(stack->parentWidget()->geometry().isEmpty()) << "the table's row shows in the low frame";
    const QRect aimed = cutDock()->geometry();
    QRect shown;
    drag(table, QPoint(aimed.center().x(), aimed.bottom() - aimed.height() / 5), [&] { shown = dropPlace(); });
    ASSERT_FALSE(shown.isEmpty()) << "no drop place";
    ASSERT_FALSE(replace->IsFloating());
    tookPlace(table, shown, "the colour-replace pane back below the cut pane");
    grab(name("sizes-low-floating-table-back"));
}

// The keyboard in the cut list, or in a field of the pane dragged, from a
// first start: a drop, as a tab or beside a pane, leaves it there. Qt
// passed it on to the next field of the window (the build pane's) once the
// dragged pane left its place.
TEST_P(DockedSizes, ADropLeavesTheKeyboardWhereItWas)
{
    using Dock = std::function<QDockWidget*()>;
    const auto checker = [this] { return frame->GetCheckerPanel()->dockWidget(); };
    const auto captionOf = [this](Dock dock) {
        return [this, dock] {
            const QRect aimed = dock()->geometry();
            return QPoint(aimed.center().x(), aimed.top() + captionHeight(dock()) / 2);
        };
    };
    const auto lowerHalf = [](Dock dock) {
        return [dock] {
            const QRect aimed = dock()->geometry();
            return QPoint(aimed.center().x(), aimed.bottom() - aimed.height() / 4);
        };
    };
    // The first field of dock's content that takes the keyboard.
    const auto fieldOf = [](QDockWidget* dock) -> QWidget* {
        for (QWidget* child : dock->widget()->findChildren<QWidget*>())
            if (child->isVisible() && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus))
                return child;
        return nullptr;
    };
    struct Case {
        const char* what;
        Dock dragged;
        std::function<QPoint()> at;
        bool inDragged; // the keyboard in the dragged pane, else in the cut list
        bool tab;
    } cases[] = {
        {"the checker as a tab of the picker", checker, captionOf([&] { return picker(); }), false, true},
        {"the checker, holding the keyboard, as a tab of the picker", checker, captionOf([&] { return picker(); }),
         true, true},
        {"the picker as a tab of the build pane", [&] { return picker(); }, captionOf([&] { return build(); }), false,
         true},
        {"the checker below the picker", checker, lowerHalf([&] { return picker(); }), false, false},
        {"the checker, holding the keyboard, below the picker", checker, lowerHalf([&] { return picker(); }), true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        firstStart();
        if (HasFatalFailure())
            return;
        frame->widget()->activateWindow();
        Kestrova::Test::settleEvents(10);
        QDockWidget* dragged = c.dragged();
        QWidget* holder = c.inDragged ? fieldOf(dragged) : cutList().view();
        ASSERT_NE(holder, nullptr) << c.what;
        holder->setFocus(Qt::OtherFocusReason);
        Kestrova::Test::settleEvents(10);
        ASSERT_EQ(QApplication::focusWidget(), holder) << c.what;
        drag(dragged, c.at());
        Kestrova::Test::settleEvents(20);
        ASSERT_FALSE(dragged->isFloating()) << c.what;
        ASSERT_EQ(main()->tabifiedDockWidgets(dragged).isEmpty(), !c.tab) << c.what;
        QWidget* now = QApplication::focusWidget();
        QDockWidget* in = nullptr;
        for (QWidget* up = now; up && !in; up = up->parentWidget())
            in = qobject_cast<QDockWidget*>(up);
        EXPECT_EQ(now, holder) << c.what << ": the keyboard went to "
                               << (now ? now->metaObject()->className() : "nothing") << " of "
                               << (in ? in->windowTitle().toStdString() : std::string("no pane"));
    }
}

// A frame closed with the pointer resting on a separator between panes: Qt's
// main window keeps that separator as a place in its dock layout until the
// pointer leaves, and the leave that follows the close (the window unmapped
// under the pointer) came once the panes were gone, looking the place up in
// a layout that no longer held it (a crash on xcb). The close lets the
// separator go while the panes stand, and its cursor with it.
TEST_P(DockedSizes, AFrameClosedOverASeparatorLetsItGoWhileItsPanesStand)
{
    const QRect above = build()->geometry();
    const QPoint on(above.center().x(), above.bottom() + 2);
    QHoverEvent move(QEvent::HoverMove, on, main()->mapToGlobal(on), on - QPoint(0, 20));
    QCoreApplication::sendEvent(main(), &move);
    ASSERT_EQ(main()->cursor().shape(), Qt::SplitVCursor) << "the pointer rests on the separator under ビルド";
    const QPointer<QMainWindow> closed(main());
    frame->OnClose();
    ASSERT_TRUE(closed) << "the window waits for its deferred deletion";
    EXPECT_NE(closed->cursor().shape(), Qt::SplitVCursor) << "the closed window still holds the separator";
    frame = new MainFrame;
    theApp.m_pMainWnd = frame;
    ASSERT_TRUE(start());
}

// The frame driven through random steps from a seed: a caption or a tab
// dragged to a random place and let go, Escape during a drag, a separator
// dragged, a pane shown or hidden from its menu, a paint image opened and
// closed, a restart from the saved layout and a start at another size.
// After every step: no pane of a side column is below its floor while
// another holds more than it shows; every pane's widgets lie inside its
// content or are hidden; a drop took the place shown (a tab drop, its
// group's place), whose bands marked every other pane of its column the
// drop left below its floor, and none more; Escape left every
// pane where it was; every floating pane lies on its screen; a restart at
// the same size gives each pane its height within 4 px. A failure names
// the seed and the step (CELVANE_DOCK_SEED runs one seed again).
class DockSequence : public DockedSizes {
protected:
    // One item of a side column as the user sees it: a pane, or a group's
    // front pane with its tab strip.
    static CDockablePane* paneOf(QDockWidget* dock) { return DynamicDowncast<CDockablePane>(CWnd::FromWidget(dock)); }
    QTabBar* stripOf(QDockWidget* dock) const
    {
        for (QTabBar* bar : main()->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
            if (bar->isVisible() && bar->count() > 1)
                for (int i = 0; i < bar->count(); ++i)
                    if (reinterpret_cast<QDockWidget*>(bar->tabData(i).value<quintptr>()) == dock)
                        return bar;
        return nullptr;
    }
    // A tab's least and needed heights at width, as the column's layout
    // reads them: a tab behind its group stands out of the window at the
    // width it last showed at (Qt leaves it so), while it comes forward at
    // its column's.
    static std::pair<int, int> heightsAtWidth(QDockWidget* tab, int width)
    {
        const ::ColumnItem item = DockPrivate::itemAtWidth(*paneOf(tab), width);
        return {item.floor - item.caption, item.full - item.caption};
    }
    // The columns at the left and right, each top to bottom.
    std::vector<std::vector<ColumnItem>> sideColumns() const
    {
        std::map<std::pair<int, int>, std::vector<std::pair<int, ColumnItem>>> byLeft;
        for (QDockWidget* dock : shownDocks()) {
            const Qt::DockWidgetArea area = main()->dockWidgetArea(dock);
            if ((area != Qt::LeftDockWidgetArea && area != Qt::RightDockWidgetArea) || dock->visibleRegion().isEmpty())
                continue;
            ColumnItem item;
            item.name = dock->windowTitle().toStdString();
            item.height = dock->height();
            int strip = 0;
            std::vector<QDockWidget*> tabs{dock};
            if (QTabBar* bar = stripOf(dock)) {
                strip = bar->height();
                tabs.clear();
                for (int i = 0; i < bar->count(); ++i)
                    if (auto* tab = reinterpret_cast<QDockWidget*>(bar->tabData(i).value<quintptr>());
                        tab && tab->isVisible())
                        tabs.push_back(tab);
            }
            for (QDockWidget* tab : tabs) {
                const CDockablePane* pane = paneOf(tab);
                const int caption = captionHeight(tab);
                const auto [least, needed] = heightsAtWidth(tab, dock->width());
                item.floor = std::max(item.floor, caption + std::max(0, least));
                item.full = std::max(item.full, caption + std::max(item.floor - caption, needed));
                item.served = item.served || (pane->TakesExtraHeight() && !pane->IsPictureEmpty());
            }
            if (tabs.size() == 1) {
                item.shows = wholeUpTo(*paneOf(dock), item.height, captionHeight(dock));
                for (const int first : paneOf(dock)->GetFirstHeights())
                    item.firsts.push_back(captionHeight(dock) + first);
                item.caption = captionHeight(dock);
                for (const int whole : paneOf(dock)->GetWholeHeights())
                    item.wholes.push_back(captionHeight(dock) + whole);
            }
            item.height += strip;
            item.floor += strip;
            item.full += strip;
            byLeft[{int(area), dock->x()}].emplace_back(dock->y(), item);
        }
        std::vector<std::vector<ColumnItem>> columns;
        for (auto& [key, items] : byLeft) {
            std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            std::vector<ColumnItem> column;
            for (const auto& entry : items)
                column.push_back(entry.second);
            columns.push_back(std::move(column));
        }
        return columns;
    }
    // The checks that hold after every step.
    void holds(const std::string& when)
    {
        // At rest the window lays nothing out: a layout that asks for the
        // next (a tab behind whose needs swap with the width it is given, a
        // strip the dock area shows again as it is hidden) would keep the
        // processor busy while the user does nothing. Some rounds of the
        // event loop after the step's settle: a layout without end asks in
        // each.
        {
            PostedLayouts posted;
            main()->installEventFilter(&posted);
            for (int round = 0; round < 40; ++round) {
                QCoreApplication::sendPostedEvents();
                QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
            }
            main()->removeEventFilter(&posted);
            EXPECT_LE(posted.count + posted.requests, 8)
                << when << ": the window at rest laid out " << posted.count << " times and asked for "
                << posted.requests << " layouts in 40 rounds of the event loop";
        }
        captionsAndPlaces(when.c_str());
        for (const std::vector<ColumnItem>& column : sideColumns()) {
            expectNoPaneBelowItsFloorBesideUnusedRoom(column, when);
            expectNoPaneBelowItsFloorWhileAnotherIsAboveItsOwn(column, when);
            expectCollapsedPanesShowTheirFirstBlocks(column, when);
        }
        // A strip with no tabs shown in the window would take the clicks
        // meant for the strip of a group under it.
        for (QTabBar* bar : main()->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
            EXPECT_FALSE(bar->isVisible() && bar->count() == 0 && main()->rect().intersects(bar->geometry()))
                << when << ": a strip with no tabs shown at " << bar->x() << "," << bar->y();
        for (QDockWidget* dock : frameDocks()) {
            const CDockablePane* pane = paneOf(dock);
            QWidget* content = dock->widget();
            // A pane that states its floor lays its blocks out whole or hides
            // them, at any height it is given.
            if (!pane || !pane->frame() || !dock->isVisible() || dock->visibleRegion().isEmpty() || !content ||
                !content->isVisible() || pane->GetLeastHeight() <= 0)
                continue;
            for (QWidget* child : content->findChildren<QWidget*>()) {
                if (!child->isVisibleTo(content) || child->isWindow() || child->size().isEmpty())
                    continue;
                // Inside a scroll area, or a block placed empty (a bar that
                // gave way clips what it holds to nothing).
                bool scrolled = false;
                for (QWidget* up = child->parentWidget(); up && up != content && !scrolled; up = up->parentWidget())
                    scrolled = qobject_cast<QAbstractScrollArea*>(up) != nullptr || up->size().isEmpty();
                if (scrolled)
                    continue;
                const QRect place(child->mapTo(content, QPoint(0, 0)), child->size());
                EXPECT_TRUE(content->rect().contains(place))
                    << when << ": " << dock->windowTitle().toStdString() << "'s " << child->metaObject()->className()
                    << " " << child->objectName().toStdString() << " at " << place.x() << "," << place.y() << " "
                    << place.width() << " x " << place.height() << " outside its content of " << content->width()
                    << " x " << content->height();
            }
        }
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window == frame->widget() || !window->isVisible() || !window->findChild<QDockWidget*>())
                continue;
            const QRect area = window->screen()->availableGeometry();
            EXPECT_TRUE(area.contains(window->frameGeometry()))
                << when << ": a floating window at " << window->frameGeometry().x() << ","
                << window->frameGeometry().y() << " " << window->frameGeometry().width() << " x "
                << window->frameGeometry().height() << " off its screen of " << area.x() << "," << area.y() << " "
                << area.width() << " x " << area.height() << " (" << window->objectName().toStdString() << ")";
        }
    }
    // The bands the drop place showed (marks) lie where the drop left the
    // other panes of the dropped pane's column below their floors, one for
    // each of them, a group with its tab strip, each edge within slack
    // pixels.
    void markedTheCollapsed(QDockWidget* dropped, const std::vector<QRect>& marks, const char* when,
                            int slack = 0) const
    {
        std::vector<QRect> collapsed;
        std::string which;
        for (QDockWidget* dock : columnOf(dropped)) {
            if (dock == dropped)
                continue;
            for (const std::vector<ColumnItem>& column : sideColumns())
                for (const ColumnItem& item : column)
                    if (item.name == dock->windowTitle().toStdString() && item.height < item.floor) {
                        collapsed.emplace_back(dock->x(), dock->y(), dock->width(), item.height);
                        which += " " + item.name + " " + placeText(collapsed.back()) + " (floor " +
                                 std::to_string(item.floor) + ")";
                    }
        }
        std::string shown;
        for (const QRect& mark : marks)
            shown += " " + placeText(mark);
        const auto near = [slack](const QRect& a, const QRect& b) {
            return std::abs(a.left() - b.left()) <= slack && std::abs(a.top() - b.top()) <= slack &&
                   std::abs(a.right() - b.right()) <= slack && std::abs(a.bottom() - b.bottom()) <= slack;
        };
        EXPECT_TRUE(marks.size() == collapsed.size() && std::equal(marks.begin(), marks.end(), collapsed.begin(), near))
            << when << ": below their floors:" << which << "; marked:" << shown;
    }
    // A drag let go where a drop place showed: the pane docked there (a
    // tab dropped into a group of a side column, its group with its strip),
    // and the bands beside the place marked the panes the drop left below
    // their floors (where marks are given), each edge within slack pixels.
    // A group in a top or bottom line is not compared: its place there
    // does not yet give every case its height.
    void droppedAsShown(QDockWidget* dock, const QRect& shown, const std::optional<std::vector<QRect>>& marks,
                        const std::string& when, int slack = 0) const
    {
        if (shown.isEmpty() || dock->isFloating() || main()->dockWidgetArea(dock) == Qt::NoDockWidgetArea)
            return;
        // A pane that ends as a tab behind another is out of the window:
        // its group stands where the front tab does.
        QDockWidget* standing = dock;
        if (!main()->rect().intersects(dock->geometry())) {
            standing = nullptr;
            for (QDockWidget* tab : main()->tabifiedDockWidgets(dock))
                if (!tab->isHidden() && main()->rect().intersects(tab->geometry()))
                    standing = tab;
            ASSERT_TRUE(standing) << when << ": " << dock->windowTitle().toStdString() << " docked outside the window";
        }
        if (main()->tabifiedDockWidgets(dock).isEmpty()) {
            tookPlace(dock, shown, when.c_str());
        } else if (const Qt::DockWidgetArea area = main()->dockWidgetArea(dock);
                   area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) {
            const QTabBar* bar = stripOf(standing);
            const QRect group = bar ? standing->geometry().united(bar->geometry()) : standing->geometry();
            const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main());
            const std::string what = when + ": the group " + std::to_string(group.width()) + " x " +
                                     std::to_string(group.height()) + " at " + std::to_string(group.x()) + "," +
                                     std::to_string(group.y()) + ", shown " + std::to_string(shown.width()) + " x " +
                                     std::to_string(shown.height()) + " at " + std::to_string(shown.x()) + "," +
                                     std::to_string(shown.y());
            EXPECT_NEAR(group.left(), shown.left(), separator) << what;
            EXPECT_NEAR(group.top(), shown.top(), separator) << what;
            EXPECT_NEAR(group.right(), shown.right(), separator) << what;
            EXPECT_NEAR(group.bottom(), shown.bottom(), separator) << what;
        }
        if (marks)
            markedTheCollapsed(dock, *marks, when.c_str(), slack);
    }
    // What the user can drag: every shown pane that is docked in front or
    // floating.
    std::vector<QDockWidget*> draggable() const
    {
        std::vector<QDockWidget*> docks;
        for (QDockWidget* dock : frameDocks()) {
            const CDockablePane* pane = paneOf(dock);
            if (pane && pane->frame() && dock->isVisible() && !dock->visibleRegion().isEmpty() &&
                !pane->IsAutoHideMode())
                docks.push_back(dock);
        }
        std::sort(docks.begin(), docks.end(),
                  [](QDockWidget* a, QDockWidget* b) { return a->objectName() < b->objectName(); });
        return docks;
    }
    std::map<QString, std::pair<bool, QRect>> places() const
    {
        std::map<QString, std::pair<bool, QRect>> out;
        for (QDockWidget* dock : frameDocks())
            if (paneOf(dock) && paneOf(dock)->frame())
                out[dock->objectName()] = {paneOf(dock)->IsFloating(), dock->isVisible() ? dock->geometry() : QRect()};
        return out;
    }
    // A press, moves and (unless escaped) a release, the events going to
    // the window pressed in; the place shown at the last move (and the
    // bands shown beside it, into marks).
    QRect press(QWidget* in, QPoint from, QPoint to, bool escape, std::vector<QRect>* marks = nullptr)
    {
        QPointer<QWindow> window = in->window()->windowHandle();
        if (!window)
            return {};
        // A press may make the pressed widget's window anew (a floating
        // dock made a window of its own as its drag starts): the events go
        // on to the window holding the mouse, as the window system sends
        // them there.
        const QPointer<QWidget> pressed = in;
        const auto send = [&](QPoint at, Qt::MouseButtons buttons, Qt::MouseButton button, QEvent::Type type) {
            if (!window) {
                QWidget* holder = QWidget::mouseGrabber() ? QWidget::mouseGrabber() : pressed.data();
                window = holder ? holder->window()->windowHandle() : nullptr;
            }
            if (!window)
                return;
            Kestrova::Test::sendOnScreen(window, at, buttons, button, type);
        };
        Kestrova::Test::pressOnScreen(window, from);
        for (int step = 1; step <= 6; ++step)
            send(from + (to - from) * step / 6, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
        const QRect shown = dropPlace();
        if (marks)
            *marks = collapsedMarks();
        if (escape && window) {
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                QWindowSystemInterface::handleKeyEvent(window, type, Qt::Key_Escape, Qt::NoModifier);
            Kestrova::Test::settleEvents(1);
        }
        send(to, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
        Kestrova::Test::settleEvents(20);
        return shown;
    }
    // A start at size from the layout the last close saved.
    void startAt(QSize size)
    {
        frame->OnClose();
        frame = new MainFrame;
        theApp.m_pMainWnd = frame;
        ASSERT_TRUE(start());
        frame->widget()->resize(size);
        Kestrova::Test::settleEvents(20);
        for (int round = 0; round < 100 && frame->widget()->size() != size; ++round)
            Kestrova::Test::settleEvents(10);
        if (theApp.GetCurrentCutDir().empty())
            frame->GetCutPanel()->OpenCut(fos::wpath_class(cut.dir().filePath(QStringLiteral("cut"))));
        Kestrova::Test::settleEvents(50);
    }
    std::vector<std::pair<std::string, int>> allHeights() const
    {
        std::vector<std::pair<std::string, int>> out;
        for (const std::vector<ColumnItem>& column : sideColumns())
            for (const ColumnItem& item : column)
                out.emplace_back(item.name, item.height);
        return out;
    }
    // Every pane of the side columns stands where it stood and at the height
    // it had, within 4 px.
    static void expectHeightsBack(const std::vector<std::pair<std::string, int>>& back,
                                  const std::vector<std::pair<std::string, int>>& before, const std::string& when)
    {
        ASSERT_EQ(back.size(), before.size()) << when;
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(back[i].first, before[i].first) << when;
            EXPECT_NEAR(back[i].second, before[i].second, 4) << when << ": " << before[i].first;
        }
    }

    // The shown panes' places, the client area's and the window's size, for
    // a trace.
    std::string layout() const
    {
        const auto rect = [](const QRect& r) {
            return std::to_string(r.width()) + " x " + std::to_string(r.height()) + " at " + std::to_string(r.x()) +
                   "," + std::to_string(r.y());
        };
        const QWidget* client = main()->centralWidget();
        std::string out = "  window " + rect(main()->rect()) + ", client " + rect(client->geometry()) + " (least " +
                          std::to_string(client->minimumSizeHint().width()) + " x " +
                          std::to_string(client->minimumSizeHint().height()) + ", hint " +
                          std::to_string(client->sizeHint().width()) + " x " +
                          std::to_string(client->sizeHint().height()) + ", min " +
                          std::to_string(client->minimumWidth()) + ")";
        for (QDockWidget* dock : draggable()) {
            const char* where = dock->isFloating() || paneOf(dock)->IsFloating() ? "floating"
                                : !main()->tabifiedDockWidgets(dock).isEmpty()   ? "tabbed"
                                                                                 : "docked";
            out += "\n  " + dock->windowTitle().toStdString() + " " + where + " " +
                   std::to_string(int(main()->dockWidgetArea(dock))) + " " + rect(dock->geometry());
            for (QDockWidget* tab : main()->tabifiedDockWidgets(dock))
                out += " [" + tab->windowTitle().toStdString() + (tab->isHidden() ? " hidden]" : "]");
        }
        return out + "\n";
    }
    // The steps of one seed; answers false once a check failed.
    void run(unsigned seed, int steps, bool trace = false)
    {
        std::mt19937 random(seed);
        const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        const QSize sizes[] = {{960, 600}, {1280, 800}, {1440, 900}};
        QSize size = GetParam();
        bool imageOpen = false;
        for (int step = 0; step < steps && !HasFailure(); ++step) {
            if (trace)
                std::cout << layout();
            const int kind = pick(0, 99);
            std::string when = "seed " + std::to_string(seed) + " step " + std::to_string(step) + " at " +
                               std::to_string(size.width()) + "x" + std::to_string(size.height()) + ": ";
            const std::vector<QDockWidget*> docks = draggable();
            const QRect all = main()->rect();
            const QPoint anywhere(pick(all.left() + 2, all.right() - 2), pick(all.top() + 2, all.bottom() - 2));
            if (kind < 30 && !docks.empty()) {
                QDockWidget* dock = docks[std::size_t(pick(0, int(docks.size()) - 1))];
                when += "the caption of " + dock->windowTitle().toStdString() + " dragged";
                const QPoint from = dock->mapToGlobal(QPoint(std::min(40, dock->width() / 2), captionHeight(dock) / 2));
                std::vector<QRect> marks;
                const auto before = places();
                const QRect shown = press(dock, from, main()->mapToGlobal(anywhere), false, &marks);
                // A group's caption moves the group whole: it stands with
                // its strip where its place showed. Let go over its own
                // place, nothing moved and nothing is marked. The marks are
                // checked within a pixel, which a column's share of the
                // side's width may round by.
                droppedAsShown(dock, shown, places() != before ? marks : std::optional<std::vector<QRect>>(), when, 1);
            } else if (kind < 38) {
                std::vector<std::pair<QTabBar*, int>> tabs;
                for (QTabBar* bar : main()->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
                    if (bar->isVisible() && bar->count() > 1)
                        for (int i = 0; i < bar->count(); ++i)
                            tabs.emplace_back(bar, i);
                if (tabs.empty())
                    continue;
                // The dock area reuses its tab bars in an order of their
                // addresses: the tabs are picked in the order they stand in,
                // so that a seed takes the same steps in every run.
                const auto at = [](const std::pair<QTabBar*, int>& tab) {
                    const QPoint p = tab.first->mapToParent(tab.first->tabRect(tab.second).center());
                    return std::pair(p.y(), p.x());
                };
                std::sort(tabs.begin(), tabs.end(), [&](const auto& a, const auto& b) { return at(a) < at(b); });
                const auto [bar, index] = tabs[std::size_t(pick(0, int(tabs.size()) - 1))];
                when += "a tab dragged";
                press(bar, bar->mapToGlobal(bar->tabRect(index).center()), main()->mapToGlobal(anywhere), false);
            } else if (kind < 46 && !docks.empty()) {
                QDockWidget* dock = docks[std::size_t(pick(0, int(docks.size()) - 1))];
                when += "Escape while dragging " + dock->windowTitle().toStdString();
                const auto before = places();
                const QPoint from = dock->mapToGlobal(QPoint(std::min(40, dock->width() / 2), captionHeight(dock) / 2));
                press(dock, from, main()->mapToGlobal(anywhere), true);
                EXPECT_EQ(places(), before) << when << ": a pane moved";
            } else if (kind < 62) {
                // A separator between two panes of a side column.
                std::vector<std::pair<QDockWidget*, QDockWidget*>> pairs;
                for (QDockWidget* upper : shownDocks())
                    for (QDockWidget* lower : shownDocks()) {
                        const Qt::DockWidgetArea area = main()->dockWidgetArea(upper);
                        if ((area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) &&
                            main()->dockWidgetArea(lower) == area && upper->x() == lower->x() &&
                            !upper->visibleRegion().isEmpty() && !lower->visibleRegion().isEmpty() &&
                            lower->y() > upper->geometry().bottom() && lower->y() - upper->geometry().bottom() < 12)
                            pairs.emplace_back(upper, lower);
                    }
                if (pairs.empty())
                    continue;
                const auto [upper, lower] = pairs[std::size_t(pick(0, int(pairs.size()) - 1))];
                when += "the separator under " + upper->windowTitle().toStdString() + " dragged";
                const QPoint from(upper->x() + upper->width() / 2, (upper->geometry().bottom() + lower->y() + 1) / 2);
                const int upperBefore = upper->height();
                press(main(), main()->mapToGlobal(from), main()->mapToGlobal(from + QPoint(0, pick(-200, 200))), false);
                Kestrova::Test::settleEvents(20);
                // The two panes beside the separator, where it moved.
                for (const std::vector<ColumnItem>& column : sideColumns())
                    if (std::abs(upper->height() - upperBefore) > 1)
                        for (std::size_t i = 0; i + 1 < column.size(); ++i)
                            if (column[i].name == upper->windowTitle().toStdString() &&
                                column[i + 1].name == lower->windowTitle().toStdString())
                                expectNoBandANeighbourCouldShow({column[i], column[i + 1]}, when);
            } else if (kind < 78) {
                std::vector<CDockablePane*> panes = frame->GetDockingManager().panes();
                if (panes.empty())
                    continue;
                CDockablePane* pane = panes[std::size_t(pick(0, int(panes.size()) - 1))];
                when += std::string(pane->IsVisible() ? "hidden: " : "shown: ") + pane->GetWindowText().toStdString();
                frame->OnCmdMsg(UINT(pane->GetDlgCtrlID()), CN_COMMAND, nullptr, nullptr);
                Kestrova::Test::settleEvents(30);
            } else if (kind < 84) {
                if (imageOpen) {
                    when += "the paint image closed";
                    theApp.CloseAllDocuments(false);
                    imageOpen = false;
                } else if (frame->GetCutPanel()->IsVisible() && cutList().view() && cutList().view()->isVisible() &&
                           !cutList().view()->visibleRegion().isEmpty() && cutRows() > 0) {
                    when += "a paint image opened";
                    openFirstRow();
                    imageOpen = !frame->GetNavigatorPanel()->IsPictureEmpty();
                    // A second drawing where its row shows, then the first
                    // image's tab brought to the front and back: the view
                    // in front takes no room from the docks.
                    if (imageOpen && rowShown(1)) {
                        Kestrova::Test::settleEvents(30);
                        holds(when);
                        openRow(1);
                        if (clientTabReachable(0) && clientTabReachable(1)) {
                            Kestrova::Test::settleEvents(30);
                            holds(when + ", a second image opened");
                            clickClientTab(0);
                            holds(when + ", the first image's tab brought to the front");
                            if (clientTabReachable(1)) {
                                clickClientTab(1);
                                when += ", the second image's tab brought back to the front";
                            }
                        }
                    }
                } else {
                    continue;
                }
                Kestrova::Test::settleEvents(30);
            } else if (kind < 92) {
                // The image closed first: the restart reopens the cut alone.
                when += "a restart";
                theApp.CloseAllDocuments(false);
                imageOpen = false;
                Kestrova::Test::settleEvents(30);
                const auto left = allHeights();
                const bool cutShown = frame->GetCutPanel()->IsVisible();
                startAt(size);
                if (HasFatalFailure())
                    return;
                // Opening a cut shows the cut pane, the start's reopening of
                // the last cut too: a user who had hidden it hides it again,
                // and the columns compare with the same panes shown.
                if (!cutShown && frame->GetCutPanel()->IsVisible()) {
                    frame->OnCmdMsg(UINT(frame->GetCutPanel()->GetDlgCtrlID()), CN_COMMAND, nullptr, nullptr);
                    Kestrova::Test::settleEvents(30);
                }
                const auto back = allHeights();
                const auto names = [](const auto& heights) {
                    std::string all;
                    for (const auto& [name, height] : heights)
                        all += name + " " + std::to_string(height) + "; ";
                    return all;
                };
                EXPECT_EQ(back.size(), left.size())
                    << when << ": the columns changed from " << names(left) << "to " << names(back);
                for (std::size_t i = 0; i < std::min(back.size(), left.size()); ++i) {
                    EXPECT_EQ(back[i].first, left[i].first) << when;
                    EXPECT_NEAR(back[i].second, left[i].second, 4) << when << ": " << left[i].first;
                }
            } else {
                const QSize other = sizes[pick(0, 2)];
                when += "a start at " + std::to_string(other.width()) + "x" + std::to_string(other.height());
                theApp.CloseAllDocuments(false);
                imageOpen = false;
                startAt(other);
                if (HasFatalFailure())
                    return;
                size = other;
            }
            if (trace)
                std::cout << when << "\n";
            holds(when);
            if (trace && HasFailure())
                std::cout << "after it:\n" << layout();
        }
    }
};

// The user's five panes at the right of the window (the build pane, the
// navigator, the picker dropped on one of the panes there, the checker and
// the fifth palette), a paint image opened, the palette floated and docked
// back, a restart: after each step no pane is below its floor while
// another holds room it shows nothing with (a pane of whole rows above its
// rows, too), every pane's blocks are whole or hidden, and the restart
// gives the same heights.
TEST_P(DockSequence, FivePanesAtTheRightKeepTheirRowsOverDropsAnImageAndARestart)
{
    const auto checker = [&] { return frame->GetCheckerPanel()->dockWidget(); };
    const struct {
        const char* onto;
        std::function<QDockWidget*()> pane;
    } cases[] = {{"the build pane", [&] { return build(); }},
                 {"the navigator", [&] { return navigator(); }},
                 {"the checker", checker}};
    for (const auto& c : cases) {
        const std::string start = std::string("the picker dropped on ") + c.onto;
        SCOPED_TRACE(start);
        firstStart();
        if (HasFatalFailure())
            return;
        const auto step = [&](const char* what, const char* grabbed) {
            Kestrova::Test::settleEvents(30);
            grab(name(grabbed));
            holds(start + ", " + what);
        };
        const QRect aimed = c.pane()->geometry();
        drag(picker(), QPoint(aimed.center().x(), aimed.bottom() - aimed.height() / 4));
        ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::RightDockWidgetArea);
        step("the picker dropped", "five-right-picker");
        openFirstRow();
        ASSERT_FALSE(frame->GetNavigatorPanel()->IsPictureEmpty()) << "the double click opened the drawing";
        step("a paint image opened", "five-right-image");
        drag(palette(), main()->centralWidget()->geometry().center());
        ASSERT_TRUE(frame->d().palettePanels.back()->IsFloating());
        step("the palette floated", "five-right-palette-floated");
        const QRect under = checker()->geometry();
        drag(palette(), QPoint(under.center().x(), under.bottom() - under.height() / 4));
        ASSERT_EQ(main()->dockWidgetArea(palette()), Qt::RightDockWidgetArea);
        step("the palette docked back", "five-right-palette-back");
        theApp.CloseAllDocuments(false);
        step("the paint image closed", "five-right-image-closed");
        const auto left = allHeights();
        startAt(GetParam());
        if (HasFatalFailure())
            return;
        step("a restart", "five-right-restart");
        expectHeightsBack(allHeights(), left, "after a restart");
        openFirstRow();
        step("a paint image opened after the restart", "five-right-restart-image");
    }
}

// The five panes at the right (the picker dropped on the build pane's
// lower half) as a user meets them: a paint image opened from the cut
// pane's paint page, a new time sheet in front (the navigator's picture
// empty, its floor lower), then a click on the paint image's tab. After
// each step no pane is below its floor while another is above its own, and
// the paint image back in front lays the column out as when it opened:
// the same document in front in the same window gives the same floors.
TEST_P(DockSequence, FivePanesAtTheRightComeBackForThePaintImageAfterATimeSheet)
{
    firstStart();
    if (HasFatalFailure())
        return;
    dropThePickerOnTheBuildPane();
    Kestrova::Test::settleEvents(30);
    ASSERT_EQ(columnOf(build()).size(), 5u) << "five panes at the right";
    CutTabWnd& pages = frame->GetCutPanel()->tabWnd();
    clickTabAt(pages.tabBar(), pages.d().tabOfKind.at(CutTabWndPrivate::paintKind));
    ASSERT_EQ(pages.d().ActivePageKind(), int(CutTabWndPrivate::paintKind));
    openFirstRow();
    Kestrova::Test::settleEvents(30);
    CMDIChildWndEx* image = frame->MDIGetActive();
    ASSERT_NE(image, nullptr) << "the double click opened the paint image";
    ASSERT_FALSE(frame->GetNavigatorPanel()->IsPictureEmpty());
    grab(name("five-right-walk-image"));
    holds("the paint image opened");
    const auto opened = allHeights();

    BuildTest::whenShown<TimeSheetSettingsDlg>([](TimeSheetSettingsDlg& d) { d.OnOK(); });
    theApp.OnNewTimeSheet();
    Kestrova::Test::settleEvents(30);
    ASSERT_NE(frame->MDIGetActive(), image) << "the new time sheet in front";
    grab(name("five-right-walk-sheet"));
    holds("a new time sheet in front");

    CMFCTabCtrl* group = nullptr;
    int tab = -1;
    for (CMFCTabCtrl* each : frame->m_wndClientArea.GetMDITabGroups())
        for (int i = 0; i < each->GetTabsNum(); ++i)
            if (each->GetTabWnd(i) == image) {
                group = each;
                tab = i;
            }
    ASSERT_NE(group, nullptr) << "the paint image's tab";
    clickTabAt(group->tabBar(), tab);
    Kestrova::Test::settleEvents(30);
    ASSERT_EQ(frame->MDIGetActive(), image) << "the paint image in front again";
    grab(name("five-right-walk-image-again"));
    holds("the paint image in front again");
    expectHeightsBack(allHeights(), opened, "the paint image in front again");
}

// Four side columns: the cut pane, the build pane with the picker in front
// of it and the checker below, the fifth palette, and the navigator at the
// right; at 960 x 600 the window narrows them below their widths, and the
// group stands at its floor, which the build pane behind states higher at
// the narrowed width (its blocks wrap). The group's floor is read at the
// width it stands at, not at the one its dock had before the narrowing
// reached it: after the drops and after each restart no pane is below its
// floor while another is above its own, and a restart gives every pane its
// height back.
TEST_P(DockSequence, AGroupInNarrowedColumnsKeepsItsFloorOverDropsAndRestarts)
{
    const auto toTheClientsLeftEdge = [&](QDockWidget* dock) {
        const QRect client = main()->centralWidget()->geometry();
        drag(dock, QPoint(client.left() + 6, client.center().y()));
    };
    toTheClientsLeftEdge(build());
    ASSERT_EQ(main()->dockWidgetArea(build()), Qt::LeftDockWidgetArea);
    const QRect caption = build()->geometry();
    drag(picker(), QPoint(caption.center().x(), caption.top() + captionHeight(build()) / 2));
    ASSERT_TRUE(main()->tabifiedDockWidgets(picker()).contains(build())) << "a tab of the build pane";
    clickTab(picker());
    QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
    const QRect group = picker()->geometry();
    drag(checker, QPoint(group.center().x(), group.bottom() - group.height() / 5));
    ASSERT_EQ(columnOf(checker), (std::vector<QDockWidget*>{picker(), checker})) << "the checker below the group";
    toTheClientsLeftEdge(palette());
    ASSERT_EQ(main()->dockWidgetArea(palette()), Qt::LeftDockWidgetArea);
    Kestrova::Test::settleEvents(30);
    holds("the columns made");
    for (const char* when : {"a restart", "a second restart"}) {
        const auto left = allHeights();
        startAt(GetParam());
        if (HasFatalFailure())
            return;
        grab(name("narrowed-group-restart"));
        holds(when);
        expectHeightsBack(allHeights(), left, when);
    }
}

// Drops on and from the five panes at the right (the build pane, the
// picker dropped on its lower half, the navigator, the checker and the
// fifth palette), each from a first start: where the floors do not all
// fit (at 960 x 600) they are met in the column's order before any height
// a drop chose, so no pane is below its floor while another stands above
// its own, with no image open or a paint image open after the drop, and
// the dropped pane takes the place its drop showed, a caption alone where
// that is what the drop gives it (a drop on a caption, its group's place),
// the panes it leaves below their floors marked.
TEST_P(DockSequence, DropsOnFivePanesAtTheRightMeetTheFloorsBeforeTheDropsShare)
{
    // Under the caption (a drop on it makes a group).
    const auto upperHalf = [](QDockWidget* dock) {
        const QRect aimed = dock->geometry();
        return QPoint(aimed.center().x(), aimed.top() + captionHeight(dock) + 6);
    };
    const auto lowerHalf = [](QDockWidget* dock) {
        const QRect aimed = dock->geometry();
        return QPoint(aimed.center().x(), aimed.bottom() - aimed.height() / 4);
    };
    // On the caption (a drop there makes a group).
    const auto caption = [](QDockWidget* dock) {
        const QRect aimed = dock->geometry();
        return QPoint(aimed.center().x(), aimed.top() + captionHeight(dock) / 2);
    };
    const struct {
        const char* what;
        std::function<QDockWidget*()> dragged;
        std::function<QPoint()> at;
        bool least = false;       // three bottom lines made, the window as low as it goes
        bool pickerFirst = false; // the picker dropped on the build pane first, dragged or not
    } cases[] = {
        {"the picker dropped on the build pane's lower half", [&] { return picker(); },
         [&] { return lowerHalf(build()); }},
        {"the build pane dropped on the navigator's upper half", [&] { return build(); },
         [&] { return upperHalf(navigator()); }},
        {"the build pane dropped on the cut pane's lower half", [&] { return build(); },
         [&] { return lowerHalf(cutDock()); }},
        {"the fifth palette dropped on the cut pane's lower half", [&] { return palette(); },
         [&] { return lowerHalf(cutDock()); }},
        // The picker holds the height its drop beside the build pane chose,
        // which it gives up as a tab: the group keeps its tabs' choices.
        {"the picker dropped on the navigator's caption", [&] { return picker(); },
         [&] { return caption(navigator()); }, false, true},
        {"the picker dropped on the fifth palette's caption", [&] { return picker(); },
         [&] { return caption(palette()); }, false, true},
        // Under three bottom lines in a window at its least the column holds
        // no more than its captions: the group's strip takes its room from
        // the lines.
        {"the picker dropped on the navigator's caption under three bottom lines in a window at its least",
         [&] { return picker(); }, [&] { return caption(navigator()); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string grabbed = "five-right-floors-place-" + std::to_string(&c - cases);
        firstStart();
        if (HasFatalFailure())
            return;
        if (c.dragged() != picker() || c.pickerFirst) {
            dropThePickerOnTheBuildPane();
            Kestrova::Test::settleEvents(30);
            ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::RightDockWidgetArea);
        }
        if (c.least) {
            threeBottomLines();
            lowerToItsLeast();
        }
        QDockWidget* dragged = c.dragged();
        QRect shown;
        std::vector<QRect> marks;
        drag(dragged, c.at(), [&] {
            shown = dropPlace();
            marks = collapsedMarks();
            grabDropPlace(name(grabbed.c_str()));
        });
        Kestrova::Test::settleEvents(30);
        grab(name("five-right-floors"));
        ASSERT_FALSE(shown.isEmpty()) << c.what << ": no drop place";
        ASSERT_FALSE(dragged->isFloating()) << c.what;
        droppedAsShown(dragged, shown, marks, c.what);
        holds(c.what);
        openFirstRow();
        Kestrova::Test::settleEvents(30);
        holds(std::string(c.what) + ", a paint image opened");
    }
}

// A group of two in the right column (the fifth palette dropped on the
// checker's caption) beside the navigator's picture, the window made so
// high that the column stands a few pixels short of its floors, the
// group's tab strip counted in its floor: the column lays out as one that
// cannot hold every floor, and no pane is below its floor while another
// stands above its own.
TEST_P(DockSequence, AColumnAFewPixelsShortOfItsFloorsCountsAGroupsStrip)
{
    firstStart();
    if (HasFatalFailure())
        return;
    QDockWidget* checker = frame->GetCheckerPanel()->dockWidget();
    const QRect aimed = checker->geometry();
    drag(palette(), QPoint(aimed.center().x(), aimed.top() + captionHeight(checker) / 2));
    Kestrova::Test::settleEvents(30);
    ASSERT_TRUE(main()->tabifiedDockWidgets(checker).contains(palette())) << "the palette joined the checker";
    openFirstRow();
    Kestrova::Test::settleEvents(30);
    ASSERT_FALSE(frame->GetNavigatorPanel()->IsPictureEmpty());
    const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main());
    // The right column's height and floors, separators included.
    const auto standing = [&] {
        for (const std::vector<ColumnItem>& column : sideColumns())
            for (const ColumnItem& item : column)
                if (item.name == checker->windowTitle().toStdString() ||
                    item.name == palette()->windowTitle().toStdString()) {
                    int height = separator * int(column.size() - 1), floors = height;
                    for (const ColumnItem& each : column) {
                        height += each.height;
                        floors += each.floor;
                    }
                    return std::pair{height, floors};
                }
        return std::pair{0, 0};
    };
    for (const int shortBy : {3, 8}) {
        const std::string when = "the column " + std::to_string(shortBy) + " px short of its floors";
        for (int round = 0; round < 4; ++round) {
            const auto [height, floors] = standing();
            ASSERT_GT(floors, 0) << when << ": the group stands in a side column";
            if (height == floors - shortBy)
                break;
            frame->widget()->resize(GetParam().width(), frame->widget()->height() - (height - floors + shortBy));
            Kestrova::Test::settleEvents(50);
        }
        const auto [height, floors] = standing();
        ASSERT_NEAR(height, floors - shortBy, 1) << when;
        grab(name("group-short-of-floors"));
        holds(when);
    }
}

// The cut pane in front of the build pane, the group in the left column
// at its floor (its separator let go there) above the picker, which holds
// the rest; the checker and the palette dropped into new side columns in
// a window 960 px wide, the last drop narrowing every column below the
// build pane's least width, where its rows wrap and its floor rises. The
// columns are laid out at the widths the drop narrows them to, and the
// group takes its higher floor from the picker (laid out at the widths
// before, it stayed below it while the picker stood above its own). The
// last column at the right, where the drop lays out only its own side, or
// at the left.
TEST_P(DockSequence, ColumnsNarrowedByADropMeetTheFloorsOfTheirNewWidths)
{
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const auto leftEdge = [&] { return QPoint(client().left() + 3, client().center().y()); };
    const auto rightEdge = [&] { return QPoint(client().right() - 3, client().center().y()); };
    const auto groupItem = [&] {
        for (const std::vector<ColumnItem>& column : sideColumns())
            for (const ColumnItem& item : column)
                if (item.name == cutDock()->windowTitle().toStdString())
                    return item;
        return ColumnItem{};
    };
    const struct {
        const char* what;
        bool lastAtTheLeft;
    } cases[] = {{"the last column at the right", false}, {"the last column at the left", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        firstStart();
        if (HasFatalFailure())
            return;
        frame->widget()->resize(960, GetParam().height());
        Kestrova::Test::settleEvents(50);
        const QRect cutPlace = cutDock()->geometry();
        drag(build(), QPoint(cutPlace.center().x(), cutPlace.top() + captionHeight(cutDock()) / 2));
        ASSERT_TRUE(main()->tabifiedDockWidgets(cutDock()).contains(build())) << "the build pane joined the cut pane";
        clickTab(cutDock());
        ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::LeftDockWidgetArea);
        ASSERT_GT(picker()->y(), cutDock()->y()) << "the picker below the group";
        const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main());
        const ColumnItem grouped = groupItem();
        const QPoint under(picker()->x() + picker()->width() / 2, picker()->y() - (separator + 1) / 2);
        pull(under, under - QPoint(0, grouped.height - grouped.floor));
        Kestrova::Test::settleEvents(30);
        const ColumnItem atFloor = groupItem();
        ASSERT_NEAR(atFloor.height, atFloor.floor, 1) << "the group at its floor";
        drag(frame->GetCheckerPanel()->dockWidget(), leftEdge());
        ASSERT_EQ(main()->dockWidgetArea(frame->GetCheckerPanel()->dockWidget()), Qt::LeftDockWidgetArea);
        drag(palette(), c.lastAtTheLeft ? leftEdge() : rightEdge());
        ASSERT_FALSE(palette()->isFloating());
        Kestrova::Test::settleEvents(30);
        grab(name("narrowed-columns-floors"));
        const ColumnItem narrowed = groupItem();
        ASSERT_LT(cutDock()->width(), cutPlace.width()) << "the columns narrowed";
        ASSERT_GT(narrowed.floor, atFloor.floor) << "the build pane's floor rose at the narrowed width";
        holds(std::string("the palette dropped, ") + c.what);
    }
}

// The separator under or above the build pane pulled so that it stands
// between two of the heights it states: collapsed, 24 px past the first
// blocks it shows (too little for the next ones); open, 22 px over a whole
// row of its layer list (less than a row). Let go, it keeps the greatest
// height it states at or below that, and the band goes to a pane that
// shows more with it; a restart gives the same column. The columns: the
// five panes at the right (the navigator, the picker, the build pane, the
// checker and the fifth palette) with the build pane or the picker placed
// last, and the build pane with the picker dropped on it, the cut pane and
// the checker in a top line and the palette floating (collapsed at 960 x
// 600).
TEST_P(DockSequence, ASeparatorLetGoBetweenTheBuildPanesRowsKeepsAWholeHeight)
{
    const auto lowerQuarterOf = [](QDockWidget* dock) {
        const QRect place = dock->geometry();
        return QPoint(place.center().x(), place.bottom() - place.height() / 4);
    };
    const auto buildItem = [&] {
        for (const std::vector<ColumnItem>& column : sideColumns())
            for (const ColumnItem& item : column)
                if (item.name == build()->windowTitle().toStdString())
                    return item;
        return ColumnItem{};
    };
    const auto checker = [&] { return frame->GetCheckerPanel()->dockWidget(); };
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    // The five panes with the build pane placed last, which opens it
    // first, or with the picker placed last; the picker dropped on the
    // build pane, the cut pane and the checker in a top line and the
    // palette floating.
    const std::function<void()> buildLast = [&] {
        drag(picker(), lowerQuarterOf(navigator()));
        ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::RightDockWidgetArea);
        drag(build(), lowerQuarterOf(picker()));
        ASSERT_GT(build()->y(), picker()->y()) << "the build pane below the picker";
    };
    const std::function<void()> pickerLast = [&] {
        drag(build(), lowerQuarterOf(navigator()));
        ASSERT_EQ(main()->dockWidgetArea(build()), Qt::RightDockWidgetArea);
        drag(picker(), lowerQuarterOf(navigator()));
        ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::RightDockWidgetArea);
        ASSERT_GT(build()->y(), picker()->y()) << "the build pane below the picker";
    };
    const std::function<void()> collapsed = [&] {
        drag(cutDock(), QPoint(client().center().x(), client().top() + 2));
        ASSERT_EQ(main()->dockWidgetArea(cutDock()), Qt::TopDockWidgetArea);
        const QRect line = cutDock()->geometry();
        drag(checker(), QPoint(line.right() - 10, line.center().y()));
        ASSERT_EQ(main()->dockWidgetArea(checker()), Qt::TopDockWidgetArea);
        drag(palette(), client().center());
        ASSERT_TRUE(frame->d().palettePanels.back()->IsFloating());
        drag(picker(), lowerQuarterOf(build()));
        ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::RightDockWidgetArea);
    };
    const struct {
        const char* what;
        const std::function<void()>& arrange;
        bool under;
        const char* grabbed;
    } cases[] = {
        {"the build pane placed last, the separator under it", buildLast, true, "sep-under-open-build"},
        {"the build pane placed last, the separator above it", buildLast, false, "sep-above-open-build"},
        {"the picker placed last, the separator under the build pane", pickerLast, true, "sep-under-build"},
        {"the picker placed last, the separator above the build pane", pickerLast, false, "sep-above-build"},
        {"a top line, the picker on the build pane, the separator under it", collapsed, true,
         "sep-under-collapsed-build"},
        {"a top line, the picker on the build pane, the separator above it", collapsed, false,
         "sep-above-collapsed-build"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!startedThen(c.arrange))
            return;
        Kestrova::Test::settleEvents(30);
        const std::vector<QDockWidget*> column = columnOf(build());
        const auto at = std::find(column.begin(), column.end(), build());
        ASSERT_TRUE(at != column.end()) << layout();
        if (c.under ? at + 1 == column.end() : at == column.begin())
            continue; // no pane across that separator (the build pane at the column's top)
        // Collapsed, it is pulled 24 px past the first blocks it shows (or
        // its caption), too little for the next; open, to 22 px over a
        // whole row of its list.
        const ColumnItem before = buildItem();
        const std::vector<int> statedBefore = statedHeights(before);
        int aim = before.height + 24;
        if (const auto next = std::upper_bound(statedBefore.begin(), statedBefore.end(), before.height + 1);
            next != statedBefore.end())
            aim = std::min(aim, *next - 2);
        if (before.height >= before.floor - 1) {
            int row = 0;
            for (const int whole : before.wholes)
                if (whole + 22 < before.full && whole + 22 <= before.height + 150)
                    row = whole;
            if (row == 0)
                continue; // the column opens no row of the list
            aim = row + 22;
        }
        QDockWidget* neighbour = c.under ? *(at + 1) : *(at - 1);
        const QRect place = build()->geometry();
        const int y = c.under ? (place.bottom() + neighbour->y() + 1) / 2
                              : (neighbour->geometry().bottom() + place.top() + 1) / 2;
        const int by = c.under ? aim - build()->height() : build()->height() - aim;
        int during = 0;
        pull(QPoint(place.center().x(), y), QPoint(place.center().x(), y + by), 8, [&] { during = build()->height(); });
        if (during == before.height)
            continue; // the floors hold the separator
        Kestrova::Test::settleEvents(30);
        const std::string when = std::string(c.what) + ", let go at " + std::to_string(during) + " px";
        grab(name(c.grabbed));
        const ColumnItem left = buildItem();
        const std::vector<int> stated = statedHeights(left);
        const bool onStated =
            std::any_of(stated.begin(), stated.end(), [&](int h) { return std::abs(h - left.height) <= 1; });
        EXPECT_TRUE(onStated || bandOf(left) <= 1) << when << ": the build pane at " << left.height << " px, "
                                                   << bandOf(left) << " px over the height it shows the same at";
        EXPECT_LE(left.height, during + 1) << when << ": the build pane grew past where it was let go";
        holds(when);
        for (const std::vector<ColumnItem>& side : sideColumns())
            expectNoBandANeighbourCouldShow(side, when);
        const Heights settled = heightsOf(build());
        restart();
        if (HasFatalFailure())
            return;
        sameHeights(heightsOf(build()), settled, 4, when + ", after a restart");
    }
}

// The picker dropped on the build pane, the cut pane and the checker in a
// top line, a paint image open: the separator under the build pane pulled
// down 80 px, as far as the panes below give (the navigator and the
// palette, down to their floors), short of the build pane's next whole
// row. Let go, the build pane shows no more than before, and every pane
// below gets back what it gave: none grows that the drag left alone (the
// picture across the separator took it once, the separator going back up
// while the panes under it stayed short).
TEST_P(DockSequence, ASeparatorPulledShortOfTheNextRowLeavesThePanesBelowAsTheyWere)
{
    const auto lowerQuarterOf = [](QDockWidget* dock) {
        const QRect place = dock->geometry();
        return QPoint(place.center().x(), place.bottom() - place.height() / 4);
    };
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const auto checker = [&] { return frame->GetCheckerPanel()->dockWidget(); };
    if (!startedThen([&] {
            drag(picker(), lowerQuarterOf(build()));
            ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::RightDockWidgetArea);
            drag(cutDock(), QPoint(client().center().x(), client().top() + 4));
            ASSERT_EQ(main()->dockWidgetArea(cutDock()), Qt::TopDockWidgetArea);
            const QRect line = cutDock()->geometry();
            drag(checker(), QPoint(line.right() - line.width() / 4, line.center().y()));
            ASSERT_EQ(main()->dockWidgetArea(checker()), Qt::TopDockWidgetArea);
            openFirstRow();
            ASSERT_FALSE(frame->GetNavigatorPanel()->IsPictureEmpty()) << "the double click opened the drawing";
        }))
        return;
    Kestrova::Test::settleEvents(30);
    const Heights before = heightsOf(build());
    const QRect place = build()->geometry();
    const QPoint from(place.center().x(), place.bottom() + 2);
    Heights during;
    pull(from, from + QPoint(0, 80), 8, [&] { during = heightsOf(build()); });
    Kestrova::Test::settleEvents(30);
    grab(name("sep-pulled-short-of-a-row"));
    const Heights settled = heightsOf(build());
    const std::vector<QDockWidget*> column = columnOf(build());
    ASSERT_EQ(settled.size(), before.size());
    ASSERT_EQ(during.size(), before.size());
    ASSERT_EQ(column.size(), before.size());
    const std::size_t at = std::size_t(std::find(column.begin(), column.end(), build()) - column.begin());
    ASSERT_LT(at, column.size());
    const std::string when =
        "the separator under ビルド let go " + std::to_string(during[at].second - before[at].second) + " px lower";
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (i == at)
            continue;
        EXPECT_LE(settled[i].second, std::max(before[i].second, during[i].second) + 1)
            << when << ": " << column[i]->windowTitle().toStdString() << " grew from " << before[i].second << " to "
            << settled[i].second << " px, left at " << during[i].second << " by the drag";
    }
    if (std::abs(settled[at].second - before[at].second) <= 1)
        sameHeights(settled, before, 1, when + ", the build pane as it was");
    holds(when);
}

// The navigator, the grey picker dropped below it, the build pane below
// that, the checker and the fifth palette (floated and docked back last)
// at the right; a paint image opened and closed, a restart. The floors no
// longer fit: the build pane, collapsed, shows its toolbar in the room the
// open panes' floors leave rather than a bare caption, the navigator
// without its picture holds no more than it shows, and the picture back
// brings back every height it had.
TEST_P(DockSequence, APaneCollapsedAfterARestartWithNoPictureShowsItsToolbar)
{
    firstStart();
    if (HasFatalFailure())
        return;
    const auto colour = qScopeGuard([] { Property::colorPanelSection().grayscaleMode.set(false); });
    if (!Property::colorPanelSection().grayscaleMode.get())
        frame->GetColorPanel()->OnCmdMsg(ID_COLOR_PICKER_GRAYSCALE, CN_COMMAND, nullptr, nullptr);
    Kestrova::Test::settleEvents(50);
    const auto lowerQuarterOf = [](QDockWidget* dock) {
        const QRect place = dock->geometry();
        return QPoint(place.center().x(), place.bottom() - place.height() / 4);
    };
    drag(picker(), lowerQuarterOf(navigator()));
    ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::RightDockWidgetArea);
    drag(build(), lowerQuarterOf(picker()));
    ASSERT_GT(build()->y(), picker()->y()) << "the build pane below the picker";
    openFirstRow();
    ASSERT_FALSE(frame->GetNavigatorPanel()->IsPictureEmpty()) << "the double click opened the drawing";
    drag(palette(), main()->centralWidget()->geometry().center());
    ASSERT_TRUE(frame->d().palettePanels.back()->IsFloating());
    drag(palette(), lowerQuarterOf(frame->GetCheckerPanel()->dockWidget()));
    ASSERT_EQ(main()->dockWidgetArea(palette()), Qt::RightDockWidgetArea);
    Kestrova::Test::settleEvents(30);
    const auto withPicture = allHeights();
    theApp.CloseAllDocuments(false);
    Kestrova::Test::settleEvents(30);
    restart();
    if (HasFatalFailure())
        return;
    Kestrova::Test::settleEvents(30);
    grab(name("collapsed-toolbar-restart"));
    const std::string when = "a restart with no picture";
    holds(when);
    const auto* pane = DynamicDowncast<CDockablePane>(CWnd::FromWidget(build()));
    ASSERT_NE(pane, nullptr);
    QWidget* content = build()->widget();
    if (content->height() < pane->GetLeastHeight()) {
        const std::vector<int> firsts = pane->GetFirstHeights();
        ASSERT_FALSE(firsts.empty()) << "the build pane states its toolbar's height";
        EXPECT_GE(content->height(), firsts.front()) << when << ": the build pane is a bare caption";
        EXPECT_GT(blocksBottom(content), 0) << when << ": the build pane shows no toolbar";
    }
    openFirstRow();
    Kestrova::Test::settleEvents(30);
    holds("the picture opened after the restart");
    expectHeightsBack(allHeights(), withPicture, "the picture back");
}

// A pane leaving a top line of three for a bottom line of four, where the
// window is too low for the lines' floors: the panes it leaves at the top
// widen into its room and wrap into less height, which the bottom line
// takes for the floor its narrowed panes need. The place shows that height.
TEST_P(DockSequence, APaneLeavingATopLineForALowBottomLineTakesThePlaceShown)
{
    const auto dockTitled = [&](const char* title) -> QDockWidget* {
        for (QDockWidget* dock : frameDocks())
            if (paneOf(dock) && dock->windowTitle() == QString::fromUtf8(title))
                return dock;
        return nullptr;
    };
    const char* const bottom[] = {"カット", "色指定３", "色指定４", "色検索"};
    std::set<QString> wanted{QString::fromUtf8("ナビゲータ"), QString::fromUtf8("ビルド"),
                             QString::fromUtf8("パレット４"), QString::fromUtf8("色指定２")};
    for (const char* title : bottom)
        wanted.insert(QString::fromUtf8(title));
    for (CDockablePane* pane : frame->GetDockingManager().panes())
        if (pane->IsVisible() != (wanted.count(pane->GetWindowText()) > 0)) {
            frame->OnCmdMsg(UINT(pane->GetDlgCtrlID()), CN_COMMAND, nullptr, nullptr);
            Kestrova::Test::settleEvents(30);
        }
    const auto client = [&] { return main()->centralWidget()->geometry(); };
    const auto line = [&](const auto& titles, QPoint first) {
        QDockWidget* before = nullptr;
        for (const char* title : titles) {
            QDockWidget* dock = dockTitled(title);
            ASSERT_NE(dock, nullptr) << title;
            drag(dock, before ? rightHalf(before) : first);
            ASSERT_FALSE(dock->isFloating()) << title;
            before = dock;
        }
    };
    // The build pane narrowed to a third of the line, where it wraps.
    QDockWidget* dragged = dockTitled("パレット４");
    ASSERT_NE(dragged, nullptr);
    const char* const top[] = {"ビルド", "パレット４"};
    line(top, QPoint(client().center().x(), client().top() + 4));
    ASSERT_FALSE(HasFatalFailure());
    QDockWidget* other = dockTitled("色指定２");
    ASSERT_NE(other, nullptr);
    drag(other, rightHalf(build()));
    ASSERT_EQ(other->y(), build()->y());
    const QPoint between(build()->geometry().right() + 3, build()->y() + build()->height() / 2);
    pull(between, between - QPoint(build()->width() - 300, 0));
    drag(navigator(), QPoint(client().center().x(), client().bottom() - 6));
    ASSERT_EQ(main()->dockWidgetArea(navigator()), Qt::BottomDockWidgetArea);
    line(bottom, QPoint(client().center().x(), client().bottom() - 6));
    ASSERT_FALSE(HasFatalFailure());
    captionsAndPlaces("the lines built");
    QDockWidget* aimed = dockTitled(bottom[2]);
    dropsBeside(dragged, aimed, rightHalf(aimed), "sequence-top-to-low-bottom", "dropped beside the fourth colour");
    holds("dropped beside the fourth colour");
}

// The walk's five panes at the right (the navigator, the grey picker below
// it, the build pane below that, the checker and the fifth palette), in the
// window at the test's size and maximised under a window manager's title
// bar: two drawings opened from the cut list, each image's tab brought to
// the front in turn and back. The paint view takes its room from the
// client area alone: the client area keeps its place and its least height,
// the side columns keep the heights the first image left them (the
// navigator's picture is the same at either tab) and every check of a
// step holds; closing the images gives back the heights from before.
TEST_P(DockSequence, AnImagesTabBroughtToTheFrontTakesNoRoomFromTheDocks)
{
    const auto lowerQuarterOf = [](QDockWidget* dock) {
        const QRect place = dock->geometry();
        return QPoint(place.center().x(), place.bottom() - place.height() / 4);
    };
    const auto clientLeast = [&] { return QWidgetItem(main()->centralWidget()).minimumSize().height(); };
    for (const int titleBar : {0, 21}) {
        const std::string at = "the window at " + std::to_string(GetParam().width()) + " x " +
                               std::to_string(GetParam().height() - titleBar);
        SCOPED_TRACE(at);
        firstStart();
        if (HasFatalFailure())
            return;
        if (titleBar > 0) {
            frame->widget()->resize(GetParam() - QSize(0, titleBar));
            Kestrova::Test::settleEvents(50);
        }
        drag(picker(), lowerQuarterOf(navigator()));
        ASSERT_EQ(main()->dockWidgetArea(picker()), Qt::RightDockWidgetArea);
        drag(build(), lowerQuarterOf(picker()));
        ASSERT_GT(build()->y(), picker()->y()) << "the build pane below the picker";
        Kestrova::Test::settleEvents(30);
        const auto before = allHeights();
        const QRect client = main()->centralWidget()->geometry();
        const int least = clientLeast();
        ASSERT_TRUE(rowShown(0) && rowShown(1)) << "the cut list shows two rows";
        openRow(0);
        ASSERT_FALSE(frame->GetNavigatorPanel()->IsPictureEmpty()) << "the double click opened the drawing";
        holds(at + ", an image opened");
        const auto withImage = allHeights();
        openRow(1);
        ASSERT_NE(clientTabs(), nullptr);
        ASSERT_EQ(clientTabs()->count(), 2) << "the second drawing opened as a tab";
        const struct {
            const char* what;
            std::function<void()> act;
            int front;
        } steps[] = {{"the second image opened in front", [] {}, 1},
                     {"the first image's tab brought to the front", [&] { clickClientTab(0); }, 0},
                     {"the second image's tab brought to the front", [&] { clickClientTab(1); }, 1},
                     {"the first image brought to the front from its row", [&] { openRow(0); }, 0}};
        for (const auto& step : steps) {
            const std::string when = at + ", " + step.what;
            step.act();
            if (HasFatalFailure())
                return;
            ASSERT_NE(clientTabs(), nullptr) << when;
            EXPECT_EQ(clientTabs()->currentIndex(), step.front) << when << ": the tab in front";
            grab(name(titleBar > 0 ? "image-tab-front-maximised" : "image-tab-front"));
            EXPECT_EQ(main()->centralWidget()->geometry(), client) << when << ": the client area moved";
            EXPECT_EQ(clientLeast(), least) << when << ": the client area's least height";
            EXPECT_EQ(allHeights(), withImage) << when << ": the side columns' heights";
            holds(when);
        }
        theApp.CloseAllDocuments(false);
        Kestrova::Test::settleEvents(30);
        EXPECT_EQ(main()->centralWidget()->geometry(), client) << at << ", the images closed: the client area";
        EXPECT_EQ(allHeights(), before) << at << ", the images closed: the side columns' heights";
        holds(at + ", the images closed");
    }
}

// Each size's seeds run from a first start, at about 0.1 to 0.25 s a step on
// either platform. A failing seed is printed: run it again alone (300 steps,
// or CELVANE_DOCK_STEPS) with CELVANE_DOCK_SEED, and CELVANE_DOCK_TRACE=1 for
// a trace of its steps and the panes' places.
TEST_P(DockSequence, RandomStepsKeepEveryPaneUsableAndWhereTheUserPutIt)
{
    // CELVANE_DOCK_STEPS: the steps of each seed, fewer where a step takes
    // longer.
    const int stepsPerSeed = qEnvironmentVariableIsSet("CELVANE_DOCK_STEPS")
                                 ? std::max(1, qEnvironmentVariableIntValue("CELVANE_DOCK_STEPS"))
                                 : 300;
    if (const QByteArray again = qgetenv("CELVANE_DOCK_SEED"); !again.isEmpty()) {
        run(again.toUInt(), stepsPerSeed, qEnvironmentVariableIsSet("CELVANE_DOCK_TRACE"));
        return;
    }
    // Seeds of their own per size and platform, so that the runs explore
    // different ways, each from a first start: some 2,700 steps on each
    // platform over the three sizes. CELVANE_DOCK_SEED_INDEX runs one of a
    // size's seeds alone, so that ctest runs them side by side.
    constexpr unsigned seedsPerSize = 3;
    const unsigned base =
        (unsigned(GetParam().width()) * 7u + (QGuiApplication::platformName() == u"xcb" ? 1u : 0u)) * 10u;
    unsigned first = base;
    unsigned end = base + seedsPerSize;
    if (qEnvironmentVariableIsSet("CELVANE_DOCK_SEED_INDEX")) {
        const unsigned index = unsigned(qEnvironmentVariableIntValue("CELVANE_DOCK_SEED_INDEX"));
        ASSERT_LT(index, seedsPerSize) << "CELVANE_DOCK_SEED_INDEX names one of a size's seeds";
        first = base + index;
        end = first + 1;
    }
    for (unsigned seed = first; seed < end && !HasFailure(); ++seed) {
        // Each seed from the state a test starts from, so that a failing
        // seed printed below runs the same steps again alone.
        if (seed != first) {
            TearDown();
            SetUp();
            if (HasFatalFailure())
                return;
        }
        run(seed, stepsPerSeed);
        if (HasFailure())
            std::cout << "failing seed: CELVANE_DOCK_SEED=" << seed << "\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Walk, MaximisedSizes, testing::Values(QSize(1280, 779), QSize(1440, 879)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

INSTANTIATE_TEST_SUITE_P(Sizes, DockSequence, testing::Values(QSize(960, 600), QSize(1280, 800), QSize(1440, 900)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

INSTANTIATE_TEST_SUITE_P(Sizes, DockedSizes, testing::Values(QSize(960, 600), QSize(1280, 800), QSize(1440, 900)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

INSTANTIATE_TEST_SUITE_P(Sizes, PaneDocking, testing::Values(QSize(960, 600), QSize(1440, 900)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

} // namespace
} // namespace Kestrova::FrameTest
