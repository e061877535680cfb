// Creation, the first start's layout and cascade, restoring and showing by
// the visibility settings, saving them, customisation mode and the stamps.
#include "frame_fixture.h"

#include "lib/simd/image/class/pen/pencil_image.h"

#include "afx/bar/customize_dialog.h"

#include "support/screen_area.h"

#include <QApplication>
#include <QDockWidget>
#include <QEventLoop>
#include <QFileInfo>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace Kestrova::FrameTest {
namespace {

QToolBar* barOf(MainFrame& frame, UINT id)
{
    auto* bar = dynamic_cast<CMFCToolBar*>(frame.FindPaneByCommand(id));
    return bar ? bar->toolBar() : nullptr;
}

using Creation = FrameFixture;

TEST_F(Creation, FirstStartTopRowIsFileViewPanelsHelp)
{
    ASSERT_TRUE(start());
    std::vector<std::pair<int, UINT>> row;
    for (UINT id = 3088; id <= 3103; ++id) {
        QToolBar* bar = barOf(*frame, id);
        ASSERT_NE(bar, nullptr) << id;
        if (!bar->isWindow() && bar->isVisible() && frame->mainWindow()->toolBarArea(bar) == Qt::TopToolBarArea)
            row.emplace_back(bar->geometry().x(), id);
    }
    std::sort(row.begin(), row.end());
    std::vector<UINT> order;
    for (const auto& [x, id] : row)
        order.push_back(id);
    EXPECT_EQ(order, (std::vector<UINT>{3088, 3093, 3100, 3101}));
    EXPECT_TRUE(frame->widget()->isVisible());
    EXPECT_EQ(frame->widget()->windowOpacity(), 1.0);
    const QString path = grab(QStringLiteral("first-start"));
    EXPECT_FALSE(QImage(path).isNull());
}

TEST_F(Creation, CascadeStepsTenRightTwentyDownAndWrapsFortyBelowTheRowStart)
{
    struct Case {
        QRect area;
        int count;
        std::vector<QPoint> expected;
    };
    const Case cases[] = {
        {QRect(100, 50, 200, 200), 3, {{100, 50}, {110, 70}, {120, 90}}},
        // The fourth bar would lie below the area (y 110 > 94): it starts
        // 40 below the first row's start, at the left edge.
        {QRect(100, 50, 200, 45), 4, {{100, 50}, {110, 70}, {120, 90}, {100, 90}}},
        {QRect(0, 0, 15, 500), 3, {{0, 0}, {10, 20}, {0, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.area.width() << "x" << c.area.height());
        EXPECT_EQ(MainFrame::CascadePositions(c.area, c.count), c.expected);
    }
}

TEST_F(Creation, TheFirstToolBoxPlaceLeavesThePanesAndTheViewsMiddleWhenTheWorkAreaHasRoom)
{
    struct Case {
        const char* name;
        QRect box, frame;
        QRect documents;
        QRect workArea;
        QPoint expected;
    };
    const QRect screen(0, 0, 1440, 900);
    const QRect small(0, 0, 960, 579);
    // At 960 x 600 the documents lie left of the panes (x 700 on).
    const QRect smallFrame(0, 0, 960, 579), smallDocuments(0, 60, 700, 480);
    const Case cases[] = {
        // The reported start: a 116 x 315 box at 801,33 over the panes on
        // the right; it moves inside the documents, clear of the middle.
        {"into the documents", {801, 33, 116, 315}, smallFrame, smallDocuments, small, {584, 60}},
        {"already in the documents", {20, 80, 116, 315}, smallFrame, smallDocuments, small, {20, 80}},
        // Over the middle: the nearest edge of the documents that clears it
        // (the top and bottom edges keep it across the middle).
        {"to the nearer side edge", {300, 100, 116, 315}, smallFrame, smallDocuments, small, {584, 100}},
        {"a wide box to the top edge", {226, 320, 900, 35}, {0, 0, 1200, 800}, {0, 60, 1000, 700}, screen, {100, 60}},
        // Panes on both sides leave the documents too narrow to keep the
        // middle clear: inside them all the same, over no pane.
        {"over the middle, not a pane", {801, 33, 116, 315}, smallFrame, {246, 60, 152, 318}, small, {282, 60}},
        // The documents reach below the work area: inside both.
        {"documents partly off the area", {801, 400, 116, 315}, {0, 0, 960, 700}, {0, 60, 700, 600}, small, {584, 264}},
        {"below a top panel", {10, 0, 116, 315}, {0, 24, 960, 555}, {0, 84, 700, 480}, {0, 24, 960, 555}, {10, 84}},
        // The documents too narrow for the box: beside the frame, below it.
        {"below the frame", {226, 320, 900, 35}, {-54, -20, 960, 600}, {0, 40, 700, 500}, screen, {226, 580}},
        // No room below: above the frame.
        {"above the frame", {300, 500, 900, 35}, {0, 300, 960, 600}, {0, 375, 700, 300}, screen, {300, 265}},
        // Neither below nor above: right of it, its y kept.
        {"right of the frame", {100, 400, 300, 200}, {0, 0, 960, 900}, {0, 150, 250, 600}, screen, {960, 400}},
        // A frame that fills the work area: the cascade place stays.
        {"no room", {226, 320, 900, 35}, screen, {0, 60, 800, 700}, screen, {226, 320}},
        // The kept x moves in so that the box stays inside the work area.
        {"x kept inside", {800, 320, 900, 35}, {0, 0, 960, 600}, {500, 75, 800, 500}, screen, {540, 600}},
        // Larger than the work area: its top-left corner.
        {"larger than the work area", {50, 40, 1600, 1000}, {0, 0, 960, 600}, {0, 60, 700, 500}, screen, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainFrame::FirstToolBoxPlace(c.box, c.frame, c.documents, c.workArea), c.expected) << c.name;
}

// The first start on a 960 x 600 screen: the tool box shows inside the
// documents, over none of the panes docked around them.
TEST_F(Creation, AFirstStartOnASmallScreenShowsTheToolBoxInTheDocumentsClearOfThePanes)
{
    ScreenArea small(QRect(0, 0, 960, 600), QRect(0, 0, 960, 579));
    ASSERT_TRUE(start());
    // A window manager places the frame by the real screen, which may be
    // larger than this one: the frame may reach past the faked work area,
    // as it never does on a real 960 x 600 screen. It goes where a window
    // manager there puts it, centred in the work area (the box follows the
    // frame as it follows any placing).
    QWidget* window = frame->widget();
    const QRect area = small.screen()->availableGeometry();
    QRect placed = window->frameGeometry();
    placed.moveCenter(area.center());
    window->move(placed.topLeft());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window->frameGeometry() == placed; }, Kestrova::Test::windowManagerLimitMs));
    ASSERT_TRUE(area.contains(window->frameGeometry()));
    QToolBar* bar = frame->GetToolBox()->toolBar();
    ASSERT_TRUE(bar->isWindow());
    frame->ShowToolBoxForFirstStart();
    for (int i = 0; i < 20 && !bar->isVisible(); ++i)
        QApplication::processEvents();
    ASSERT_TRUE(bar->isVisible());
    const QRect box(bar->pos(), bar->size());
    QWidget* view = frame->m_wndClientArea.widget();
    const QRect documents(view->mapToGlobal(QPoint(0, 0)), view->size());
    EXPECT_TRUE(documents.contains(box)) << "box " << box.x() << "," << box.y() << " " << box.width() << "x"
                                         << box.height() << ", documents " << documents.x() << "," << documents.y()
                                         << " " << documents.width() << "x" << documents.height();
    int panes = 0;
    for (QDockWidget* dock : frame->mainWindow()->findChildren<QDockWidget*>()) {
        if (!dock->isVisible() || dock->isFloating())
            continue;
        ++panes;
        const QRect pane(dock->mapToGlobal(QPoint(0, 0)), dock->size());
        EXPECT_FALSE(pane.intersects(box)) << dock->windowTitle().toStdString();
    }
    EXPECT_GT(panes, 0) << "the first start docks panes around the documents";
    grab(QStringLiteral("first-start-960x600"));
}

TEST_F(Creation, AFirstStartMovesTheToolBoxOffTheViewsMiddle)
{
    ASSERT_TRUE(start());
    frame->widget()->resize(560, 360);
    frame->widget()->move(0, 0);
    QApplication::processEvents();
    QToolBar* bar = frame->GetToolBox()->toolBar();
    ASSERT_TRUE(bar->isWindow());
    QWidget* view = frame->m_wndClientArea.widget();
    const QPoint middle = view->mapToGlobal(view->rect().center());
    // The cascade may put it over the middle, as it did on a larger screen:
    // across the centre, or across the middle just below the centre pixel.
    for (const int down : {-bar->height() / 2, 6}) {
        bar->move(middle - QPoint(bar->width() / 2, -down));
        frame->PlaceToolBoxForFirstStart();
        const QRect placed(bar->pos(), bar->size());
        EXPECT_FALSE(placed.contains(middle)) << down;
        const QRect area = bar->screen()->availableGeometry();
        const QRect frameRect = frame->widget()->frameGeometry();
        EXPECT_TRUE(area.contains(placed)) << down;
        if (area.bottom() - frameRect.bottom() >= bar->height())
            EXPECT_GE(placed.top(), frameRect.bottom() + 1) << "below the frame, where there is room: " << down;
        else
            EXPECT_FALSE(placed.intersects(frameRect)) << "beside the frame, with no room below it: " << down;
    }
}

// A window manager places the frame as it maps it, after the cascade was
// laid out at the frame's first place: the box follows the frame there
// before it takes its first place, instead of staying at the old spot
// (over a pane, or half off the screen).
TEST_F(Creation, AFirstStartsToolBoxFollowsTheFrameToWhereItWasPlaced)
{
    ASSERT_TRUE(start());
    QToolBar* bar = frame->GetToolBox()->toolBar();
    ASSERT_TRUE(bar->isWindow());
    bar->hide();
    // The box's cascade place from the frame as it stood when the cascade
    // was laid out. A window manager has placed the frame since, as it
    // mapped it; the box still stands where the cascade put it.
    ASSERT_TRUE(frame->d().cascadeFrameOrigin.has_value());
    const QPoint cascadeOffset = bar->pos() - *frame->d().cascadeFrameOrigin;
    // Then the frame goes elsewhere, the same place on every screen.
    QWidget* window = frame->widget();
    const QPoint to = bar->screen()->availableGeometry().topLeft() + QPoint(120, 90);
    window->resize(560, 360);
    window->move(to);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window->frameGeometry().topLeft() == to && window->size() == QSize(560, 360); },
                        Kestrova::Test::windowManagerLimitMs));
    const QRect frameRect = window->frameGeometry();
    QWidget* view = frame->m_wndClientArea.widget();
    const QRect documents(view->mapToGlobal(QPoint(0, 0)), view->size());
    const QPoint expected = MainFrame::FirstToolBoxPlace(QRect(frameRect.topLeft() + cascadeOffset, bar->size()),
                                                         frameRect, documents, bar->screen()->availableGeometry());

    // There it lies over the navigator's controls: it goes below them,
    // where the screen has room.
    int below = expected.y();
    for (const QDockWidget* dock : frame->mainWindow()->findChildren<QDockWidget*>())
        if (const QRect controls(dock->widget()->mapToGlobal(QPoint(0, 0)), dock->widget()->size());
            dock->isVisible() && !dock->isFloating() && controls.intersects(QRect(expected, bar->size())))
            below = std::max(below, controls.bottom() + 1);
    if (below + bar->height() - 1 > bar->screen()->availableGeometry().bottom())
        GTEST_SKIP() << "the screen has no room below the controls";

    frame->ShowToolBoxForFirstStart();
    for (int i = 0; i < 5 && !bar->isVisible(); ++i)
        QApplication::processEvents();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->pos(), QPoint(expected.x(), below));
}

TEST_F(Creation, FloatingBarsStartHiddenInTheCascadeFromTheAreaCorner)
{
    ASSERT_TRUE(start());
    const QRect frameRect = frame->widget()->frameGeometry();
    const QRect area = frame->FloatingArea();
    EXPECT_EQ(area.left() - frameRect.left(), frameRect.width() / 6);
    EXPECT_EQ(area.top() - frameRect.top(), frameRect.height() / 6);
    // Toolbar 2 is the first of the cascade (the checker panel would come
    // before it), toolbar 3 the next.
    QToolBar* second = barOf(*frame, 3089);
    QToolBar* third = barOf(*frame, 3090);
    ASSERT_TRUE(second->isWindow());
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(third->pos() - second->pos(), QPoint(10, 20));
}

TEST_F(Creation, AFailingToolbarGivesItsNameAndTheToolbarText)
{
    for (BarEntry& entry : frame->d().bars)
        if (entry.windowId == 3090)
            entry.create = [](MainFrame&) { return false; };
    EXPECT_FALSE(create());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].startsWith(AfxLoadString(5856) + u'|')) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(AfxLoadString(5857) + u'\n' + AfxLoadString(3090) + AfxLoadString(5861) +
                                  QStringLiteral("\n\n") + AfxLoadString(4964)))
        << boxes[0].toStdString();
}

TEST_F(Creation, AFailingThirdPanelGivesItsNameAndThePanelText)
{
    RecordingPane panes[3];
    for (int i = 0; i < 3; ++i) {
        BarEntry entry = testPaneEntry(panes[i], 3200 + UINT(i), 33170 + UINT(i));
        entry.nameId = 3101 + UINT(i);
        if (i == 2)
            entry.create = [](MainFrame&) { return false; };
        frame->d().registerBar(std::move(entry));
    }
    EXPECT_FALSE(create());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].contains(AfxLoadString(3103) + AfxLoadString(5863))) << boxes[0].toStdString();
}

TEST_F(Creation, VisibilitySettingsSurviveARestartForEveryMainToolbar)
{
    auto& settings = Property::frameSettings();
    settings.toolBarShown.set(1, true);  // toolbar 2, floating
    settings.toolBarShown.set(15, true); // toolbar 16, floating
    ASSERT_TRUE(start());
    EXPECT_TRUE(barOf(*frame, 3089)->isVisible());
    EXPECT_TRUE(barOf(*frame, 3103)->isVisible());
    EXPECT_FALSE(barOf(*frame, 3090)->isVisible());
    barOf(*frame, 3103)->hide();
    frame->SaveBarStates();
    EXPECT_TRUE(settings.toolBarShown.get(1));
    EXPECT_FALSE(settings.toolBarShown.get(15));
    EXPECT_FALSE(settings.toolBarShown.get(2));
}

TEST_F(Creation, ARegisteredPaneIsCreatedDockedToggledAndSaved)
{
    // Ids that no pane of the frame uses.
    RecordingPane pane;
    bool shown = false;
    bool shownActive = true;
    frame->d().registerBar(testPaneEntry(pane, 3990, 33177, BarEntry::Place::Docked, &shown, &shownActive));
    ASSERT_TRUE(start());
    ASSERT_NE(pane.GetSafeHwnd(), nullHwnd);
    EXPECT_FALSE(pane.IsFloating());
    EXPECT_EQ(frame->mainWindow()->dockWidgetArea(pane.dockWidget()), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(pane.IsVisible()) << "shown active by its setting";
    EXPECT_EQ(frame->FindPaneByCommand(33177), &pane);

    struct Ui : CCmdUI {
        void Enable(bool on) override { enabled = on; }
        void SetCheck(int check) override { checked = check; }
        bool enabled = false;
        int checked = -1;
    };
    auto checked = [&] {
        Ui ui;
        ui.m_nID = 33177;
        frame->OnCmdMsg(33177, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        EXPECT_TRUE(ui.enabled);
        return ui.checked;
    };
    EXPECT_EQ(checked(), 1);
    EXPECT_TRUE(frame->OnCmdMsg(33177, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(pane.IsVisible());
    EXPECT_EQ(checked(), 0);
    frame->SaveBarStates();
    EXPECT_FALSE(shownActive);
    EXPECT_FALSE(shown);
    frame->OnCmdMsg(33177, CN_COMMAND, nullptr, nullptr);
    frame->SaveBarStates();
    EXPECT_TRUE(shownActive);
    EXPECT_FALSE(shown);
    // A command with no pane is disabled without a check mark.
    Ui none;
    none.m_nID = 33176;
    none.enabled = true;
    frame->OnCmdMsg(33176, CN_UPDATE_COMMAND_UI, &none, nullptr);
    EXPECT_FALSE(none.enabled);
}

TEST_F(Creation, AfterShowingThePencilStampsHoldInk)
{
    ASSERT_TRUE(start());
    SIMD::PencilImages& stamps = SIMD::thePencilImages();
    ASSERT_TRUE(stamps.isInit());
    bool ink = false;
    for (std::int32_t size = 0; size < 15 && !ink; ++size)
        for (std::int32_t k = 0; k < 81 && !ink; ++k)
            for (std::int32_t r = 0; r < 15; ++r)
                for (std::int32_t c = 0; c < 15; ++c)
                    ink = ink || stamps.effective(size, k).at(c, r) != 0;
    EXPECT_TRUE(ink);
    EXPECT_NE(clock.interval(*frame, tabCleanupTimerId), 0u);
    EXPECT_EQ(clock.interval(*frame, tabCleanupTimerId), 60000u);
    EXPECT_EQ(clock.interval(*frame, backgroundHintTimerId), 1000u);
}

TEST_F(Creation, CustomisationModeShowsOnlyBarsWithTheirCustomiseEntry)
{
    Property::theProp.mainSection.customizeMode.set(true);
    delete frame;
    theApp.m_pMainWnd = nullptr; // the panes' constructors may look for the main window
    frame = new MainFrame;
    theApp.m_pMainWnd = frame;
    RecordingPane pane;
    bool shownActive = true;
    frame->d().registerBar(testPaneEntry(pane, 3990, 33177, BarEntry::Place::Docked, nullptr, &shownActive));
    SIMD::setPencilBitmapLoader({});
    ASSERT_TRUE(start());
    EXPECT_EQ(frame->d().customizeText, AfxLoadString(18688));
    CMFCToolBar* file = dynamic_cast<CMFCToolBar*>(frame->FindPaneByCommand(3088));
    const int index = file->CommandToIndex(36865);
    ASSERT_GE(index, 0);
    EXPECT_TRUE(file->GetButton(index)->action()->isVisible());
    EXPECT_FALSE(pane.IsVisible());
    EXPECT_EQ(clock.interval(*frame, tabCleanupTimerId), 0u) << "no timers in customisation mode";
    EXPECT_THROW(SIMD::loadPencilBitmap(4608), SIMD::PencilResourceError) << "no stamps were built";
}

// In customisation mode a bar's customise entry, chosen in its pane, opens
// the customise dialog; choosing it again brings that one to the front.
TEST_F(Creation, TheCustomiseEntryOpensTheCustomiseDialogOnce)
{
    Property::theProp.mainSection.customizeMode.set(true);
    delete frame;
    theApp.m_pMainWnd = nullptr;
    frame = new MainFrame;
    theApp.m_pMainWnd = frame;
    SIMD::setPencilBitmapLoader({});
    ASSERT_TRUE(start());
    auto previous = CMFCToolBar::setCustomizePaneHook([](CMenu&) { return ID_TOOLBAR_CUSTOMIZE; });
    CMFCToolBar* file = dynamic_cast<CMFCToolBar*>(frame->FindPaneByCommand(3088));
    const auto choose = [&] {
        // As the user presses it: the pane opens after the button's signal.
        file->GetButton(file->CommandToIndex(ID_TOOLBAR_CUSTOMIZE))->action()->trigger();
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    };
    const auto dialogs = [&] {
        QList<CMFCToolBarsCustomizeDialog*> shown;
        for (auto* dialog : frame->widget()->findChildren<CMFCToolBarsCustomizeDialog*>())
            if (dialog->isVisible())
                shown << dialog;
        return shown;
    };
    choose();
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_TRUE(CMFCToolBar::IsCustomizeMode()) << "buttons move while it is open";
    choose();
    EXPECT_EQ(dialogs().size(), 1);
    dialogs().front()->grab().save(
        QFileInfo(grab(QStringLiteral("customise-frame"))).dir().filePath(QStringLiteral("customise-dialog.png")));
    dialogs().front()->close();
    EXPECT_FALSE(CMFCToolBar::IsCustomizeMode());
    CMFCToolBar::setCustomizePaneHook(previous);
}

TEST_F(Creation, OutsideCustomisationTheCustomiseButtonIsHidden)
{
    ASSERT_TRUE(create());
    CMFCToolBar* file = dynamic_cast<CMFCToolBar*>(frame->FindPaneByCommand(3088));
    const int index = file->CommandToIndex(36865);
    ASSERT_GE(index, 0);
    EXPECT_FALSE(file->GetButton(index)->action()->isVisible());
}

} // namespace
} // namespace Kestrova::FrameTest

namespace Kestrova::FrameTest {
namespace {

TEST_F(Creation, ASavedLayoutReplacesTheFirstStartsAtTheNextStart)
{
    RecordingPane pane;
    frame->d().registerBar(testPaneEntry(pane, 3990, 33177));
    ASSERT_TRUE(start());
    frame->mainWindow()->addDockWidget(Qt::RightDockWidgetArea, pane.dockWidget());
    ASSERT_EQ(frame->mainWindow()->dockWidgetArea(pane.dockWidget()), Qt::RightDockWidgetArea);
    const HWND handle = frame->GetSafeHwnd();
    frame->OnClose();
    ASSERT_EQ(CWnd::FromHandle(handle), nullptr) << "closed: the frame ended with its window";
    frame = nullptr;

    frame = new MainFrame;
    theApp.m_pMainWnd = frame;
    RecordingPane again;
    frame->d().registerBar(testPaneEntry(again, 3990, 33177));
    ASSERT_TRUE(start());
    EXPECT_EQ(frame->mainWindow()->dockWidgetArea(again.dockWidget()), Qt::RightDockWidgetArea);
}

} // namespace
} // namespace Kestrova::FrameTest
