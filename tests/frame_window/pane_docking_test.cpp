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

#include "pane/dockable/build/build_panel.h"
#include "pane/dockable/color/colorpanel.h"
#include "pane/dockable/cut/cutdatawnd.h"
#include "pane/dockable/cut/cuttabwnd.h"
#include "pane/dockable/cut/cuttabwnd_private.h"
#include "pane/dockable/navigator/NavigatorPanel.h"
#include "pane/dockable/palette/palettepanel.h"
#include "support/event_pump.h"
#include "support/image_set_fixture.h"

#include "afx/doc/doc_manager.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "resource_ids.h"

namespace Kestrova::FrameTest {
namespace {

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
    QDockWidget* picker() const { return frame->GetColorPanel()->dockWidget(); }
    QDockWidget* navigator() const { return frame->GetNavigatorPanel()->dockWidget(); }
    QDockWidget* build() const { return frame->d().buildPanel->dockWidget(); }
    // The window a dock stands in: the main frame's, or its floating one.
    static QWidget* windowOf(QDockWidget* dock) { return dock->window(); }
    QString name(const char* what) const
    {
        return QStringLiteral("dock-%1-%2x%3")
            .arg(QLatin1String(what))
            .arg(GetParam().width())
            .arg(GetParam().height());
    }

    // A left-button drag from a point of dock's caption to a point of the
    // main window, the events going to the window pressed in (as the
    // system's implicit grab sends them); during is called over the target.
    void drag(QDockWidget* dock, QPoint inMain, const std::function<void()>& during = {}, int steps = 8)
    {
        QWidget* pressed = windowOf(dock);
        QWindow* window = pressed->windowHandle();
        ASSERT_NE(window, nullptr);
        // The pointer's path on the screen; the window it was pressed in
        // may move under it.
        const QPoint from = dock->mapToGlobal(QPoint(40, captionHeight(dock) / 2));
        const QPoint to = main()->mapToGlobal(inMain);
        const auto send = [&](QPoint at, Qt::MouseButtons buttons, Qt::MouseButton button, QEvent::Type type) {
            QWindowSystemInterface::handleMouseEvent(window, pressed->mapFromGlobal(at), at, buttons, button, type);
            Kestrova::Test::settleEvents(1);
        };
        send(from, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
        for (int step = 1; step <= steps; ++step)
            send(from + (to - from) * step / steps, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
        if (during)
            during();
        send(to, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
        Kestrova::Test::settleEvents(20);
    }
    static int captionHeight(QDockWidget* dock) { return dock->widget()->geometry().top(); }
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
    // Every shown dock, docked or floating, has its caption with its name,
    // and no docked one lies over another or out of the window.
    void captionsAndPlaces(const char* when) const
    {
        std::vector<QDockWidget*> docked;
        for (QDockWidget* dock : frame->widget()->findChildren<QDockWidget*>()) {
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
    // The docks of dock's column, top to bottom (a group's tabs once).
    std::vector<QDockWidget*> columnOf(QDockWidget* dock) const
    {
        std::vector<QDockWidget*> column;
        for (QDockWidget* other : shownDocks())
            if (other->x() == dock->x() && other->width() == dock->width() && !other->visibleRegion().isEmpty())
                column.push_back(other);
        std::sort(column.begin(), column.end(), [](QDockWidget* a, QDockWidget* b) { return a->y() < b->y(); });
        return column;
    }
    // The dock stands where its drop place showed, but for the separator
    // beside it.
    void tookPlace(QDockWidget* dock, const QRect& shown, const char* when) const
    {
        const int separator = main()->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, main());
        const QRect place = dock->geometry();
        const std::string what = std::string(when) + ": " + std::to_string(place.width()) + " x " +
                                 std::to_string(place.height()) + " at " + std::to_string(place.x()) + "," +
                                 std::to_string(place.y()) + ", shown " + std::to_string(shown.width()) + " x " +
                                 std::to_string(shown.height()) + " at " + std::to_string(shown.x()) + "," +
                                 std::to_string(shown.y());
        EXPECT_NEAR(place.left(), shown.left(), separator) << what;
        EXPECT_NEAR(place.top(), shown.top(), separator) << what;
        EXPECT_NEAR(place.right(), shown.right(), separator) << what;
        EXPECT_NEAR(place.bottom(), shown.bottom(), separator) << what;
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
        // The half, or what the picker's rows need where that is more.
        const auto* dragged = DynamicDowncast<CDockablePane>(CWnd::FromWidget(picker()));
        EXPECT_LE(shown.height(),
                  std::max(nav.height() / 2 + 1, dragged->GetCaptionHeight() + dragged->GetNeededHeight()));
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
    // its caption into the middle.
    if (floating->height() > area.height() / 3) {
        const int third = area.height() / 3;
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
    drag(dragged, onCaption, [&] {
        for (const auto& [dock, place] : before)
            EXPECT_EQ(dock->geometry(), place) << dock->windowTitle().toStdString() << " moved under the pointer";
        EXPECT_TRUE(dropPlace().contains(aimed->geometry())) << "the aimed pane's caption takes a tab";
    });
    EXPECT_TRUE(main()->tabifiedDockWidgets(dragged).contains(aimed))
        << dragged->windowTitle().toStdString() << " is no tab of " << aimed->windowTitle().toStdString();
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
    EXPECT_GE(picker()->widget()->height(), dragged->GetNeededHeight()) << "the picker shows its rows";
    for (QDockWidget* dock : columnOf(build())) {
        auto* pane = DynamicDowncast<CDockablePane>(CWnd::FromWidget(dock));
        ASSERT_NE(pane, nullptr);
        EXPECT_GE(dock->widget()->height(), pane->GetNeededHeight()) << dock->windowTitle().toStdString();
    }
    captionsAndPlaces("the picker below the build pane");
}

// The frame as the user has it: a cut of three drawings open, the checker
// and the fifth palette shown from the view menu.
class DockedSizes : public PaneDocking {
protected:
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
        frame->GetCutPanel()->OpenCut(fos::wpath_class(cut.dir().filePath(QStringLiteral("cut"))));
        Kestrova::Test::settleEvents(50);
        frame->OnCmdMsg(ID_VIEW_CHECKER_PANE, CN_COMMAND, nullptr, nullptr);
        frame->OnCmdMsg(ID_VIEW_PALETTE_PANE_5, CN_COMMAND, nullptr, nullptr);
        Kestrova::Test::settleEvents(50);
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
    // The cut pane keeps its list's bars and at least one whole row, and
    // every pane of its column what its rows need, but for the one dropped,
    // which takes the place its drop showed.
    void cutPaneKeepsItsRows(const char* when, QDockWidget* dropped = nullptr)
    {
        ASSERT_GT(cutList().GetItemCount(), 0) << when;
        EXPECT_GE(cutRows(), 1) << when << ": the cut pane is " << cutDock()->height() << " px high";
        for (QDockWidget* dock : columnOf(cutDock())) {
            auto* pane = DynamicDowncast<CDockablePane>(CWnd::FromWidget(dock));
            ASSERT_NE(pane, nullptr);
            if (dock != dropped) {
                EXPECT_GE(dock->widget()->height(), pane->GetNeededHeight())
                    << when << ": " << dock->windowTitle().toStdString() << " lacks its rows";
            }
        }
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
    // manager maximises it.
    void restart()
    {
        frame->OnClose();
        frame = new MainFrame;
        theApp.m_pMainWnd = frame;
        ASSERT_TRUE(start());
        frame->widget()->resize(GetParam() * 2 / 3);
        Kestrova::Test::settleEvents(20);
        resizeFrame();
        if (theApp.GetCurrentCutDir().empty())
            frame->GetCutPanel()->OpenCut(fos::wpath_class(cut.dir().filePath(QStringLiteral("cut"))));
        Kestrova::Test::settleEvents(50);
    }
    using Heights = std::vector<std::pair<QString, int>>;
    // The docks of dock's column by name, top to bottom, with their heights.
    Heights heightsOf(QDockWidget* dock) const
    {
        Heights heights;
        for (QDockWidget* other : columnOf(dock))
            heights.emplace_back(other->objectName(), other->height());
        return heights;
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
    void openFirstRow()
    {
        QAbstractItemView* view = cutList().view();
        ASSERT_TRUE(view && view->model()->rowCount() > 0);
        const QRect row = view->visualRect(view->model()->index(0, 0));
        const QPoint at = view->viewport()->mapToGlobal(row.center());
        QWidget* top = view->window();
        QWindow* window = top->windowHandle();
        ulong stamp = 1000;
        const auto send = [&](Qt::MouseButtons buttons, QEvent::Type type) {
            QWindowSystemInterface::handleMouseEvent(window, stamp += 20, top->mapFromGlobal(at), at, buttons,
                                                     Qt::LeftButton, type);
            Kestrova::Test::settleEvents(1);
        };
        for (int click = 0; click < 2; ++click) {
            send(Qt::LeftButton, QEvent::MouseButtonPress);
            send(Qt::NoButton, QEvent::MouseButtonRelease);
        }
        Kestrova::Test::settleEvents(50);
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
        QWindow* window = main()->window()->windowHandle();
        const auto send = [&](QPoint point, Qt::MouseButtons buttons, Qt::MouseButton button, QEvent::Type type) {
            const QPoint global = main()->mapToGlobal(point);
            QWindowSystemInterface::handleMouseEvent(window, main()->window()->mapFromGlobal(global), global, buttons,
                                                     button, type);
            Kestrova::Test::settleEvents(1);
        };
        send(from, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
        for (int step = 1; step <= 8; ++step)
            send(from + (to - from) * step / 8, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
        send(to, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
        Kestrova::Test::settleEvents(20);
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

// The colour picker dropped below the build pane in a full column, where
// it gets less than its rows need, and a restart: every pane of the
// column comes back at the height it was left at.
TEST_P(DockedSizes, APictureDroppedBelowItsRowsComesBackAtItsHeight)
{
    const QRect aimed = build()->geometry();
    drag(picker(), QPoint(aimed.center().x(), aimed.bottom() - aimed.height() / 4));
    ASSERT_FALSE(picker()->isFloating());
    ASSERT_EQ(picker()->x(), build()->x()) << "in the build pane's column";
    const Heights left = heightsOf(build());
    restart();
    grab(name("sizes-picker-restarted"));
    // At 960 x 600 the column cannot hold every pane's rows: its squeeze
    // may hand a few pixels from one pane to another.
    sameHeights(heightsOf(build()), left, 4, "after a restart");
}

// A fast drag (two moves) drops as a slow one does.
TEST_P(DockedSizes, AFastDropTakesThePlaceShown) { dropBelowTheCutPane(navigator(), 2, "sizes-fast-drop"); }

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

INSTANTIATE_TEST_SUITE_P(Sizes, DockedSizes, testing::Values(QSize(960, 600), QSize(1440, 900)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

INSTANTIATE_TEST_SUITE_P(Sizes, PaneDocking, testing::Values(QSize(960, 600), QSize(1440, 900)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

} // namespace
} // namespace Kestrova::FrameTest
