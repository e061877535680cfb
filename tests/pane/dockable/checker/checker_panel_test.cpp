// The checker pane on the real main frame: its registration and bars, the
// files the frame and the cut list send it, picked colours, the question
// before closing, the wheel and the layout by width.
#include "frame_window/frame_fixture.h"
#include "support/child_rects.h"

#include "pane/dockable/checker/CheckerPanel.h"
#include "pane/dockable/checker/CheckerTabView.h"
#include "pane/dockable/checker/CheckerTabWnd.h"
#include "pane/dockable/cut/cutdatawnd.h"
#include "pane/dockable/navigator/NavigatorBar.h"
#include "pane/dockable/panel_base.h"
#include "pane/dockable/wnd/ScaleSlider.h"
#include "pane/dockable/wnd/basedatawnd.h"

#include "support/image_set_fixture.h"

#include "afx/bar/toolbar.h"
#include "afx/doc/doc_manager.h"
#include "afx/wnd/input_keys.h"
#include "common/property/checker_panel.h"
#include "d2d/d2dresource/d2dview.h"
#include "d2d/d2dspoitwnd.h"
#include "document_view/tolmidocument.h"
#include "document_view/tolmiview.h"
#include "document_view/tolmiviewprivate.h"
#include "document_view/tool/signal_color.h"
#include "document_view/tool/toolobject.h"
#include "frame_window/childframe.h"
#include "lib/image/img_base.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QDockWidget>
#include <QEventLoop>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <set>

namespace Kestrova::FrameTest {
namespace {

// Records the colours posted to the main window.
struct PostRecorder : CWnd {
    PostRecorder() { CreateEx(new QWidget, nullptr, 0); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam, const MessagePayload* payload) override
    {
        if (message == 1594 || message == 1595)
            posted.emplace_back(message, std::uint32_t(wParam));
        return CWnd::WindowProc(message, wParam, lParam, payload);
    }
    std::vector<std::pair<UINT, std::uint32_t>> posted;
};

class CheckerPanelTest : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        Property::checkerPanelSection().reset();
        ASSERT_TRUE(start());
        pane = frame->GetCheckerPanel();
        ASSERT_NE(pane, nullptr);
        ASSERT_NE(pane->GetSafeHwnd(), nullHwnd);
    }
    void TearDown() override
    {
        FrameFixture::TearDown();
        Property::checkerPanelSection().reset();
    }
    std::vector<fos::wpath_class> paints(int count)
    {
        std::vector<fos::wpath_class> out;
        for (int i = 1; i <= count; ++i) {
            out.push_back(cut.paint(QStringLiteral("A%1.png").arg(i, 4, 10, QLatin1Char('0'))));
            Kestrova::Test::writeImage(out.back(), 1, 64, 48, 0xFF000000u | std::uint32_t(i * 60) << 8);
        }
        return out;
    }

    Kestrova::Test::CutFixture cut;
    CheckerPanel* pane = nullptr;
};

TEST_F(CheckerPanelTest, RegisteredWithItsBarsAndCombos)
{
    EXPECT_EQ(frame->FindPaneByCommand(33175), pane);
    QComboBox* rate = GetToolBarComboBox(&pane->toolBar(), 33690);
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->currentText(), QStringLiteral("30 fps"));
    ASSERT_EQ(rate->count(), 9);
    EXPECT_EQ(rate->itemText(1), QStringLiteral("24 fps"));
    EXPECT_EQ(rate->itemData(8).toInt(), 1);
    EXPECT_NE(GetToolBarComboBox(&pane->playBar(), 33691), nullptr);
    // A typed rate is clamped and shown back.
    const struct {
        const char* typed;
        int rate;
    } cases[] = {{"12", 12}, {"abc", 1}, {"0", 1}, {"500", 60}};
    for (const auto& c : cases) {
        rate->setEditText(QString::fromLatin1(c.typed));
        pane->OnCmdMsg(33690, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(Property::checkerPanelSection().frameRate.get(), c.rate) << c.typed;
        EXPECT_EQ(rate->currentText(), FrameRateText(c.rate));
    }
}

TEST_F(CheckerPanelTest, FilesFromTheFrameAndTheCutListOpenOneTab)
{
    const auto images = paints(3);
    pane->ShowPane(false, false, false);
    ASSERT_TRUE(frame->d().openCheckerFiles);
    frame->d().openCheckerFiles(images);
    EXPECT_TRUE(pane->IsVisible());
    ASSERT_EQ(pane->tabWnd().GetTabsNum(), 1);
    ASSERT_TRUE(CutDataWnd::handOverToChecker);
    CutDataWnd::handOverToChecker(images);
    EXPECT_EQ(pane->tabWnd().GetTabsNum(), 1);
    EXPECT_EQ(pane->boundView(), pane->tabWnd().activeView()->view());
    // The picture list shows the tab's pictures.
    QComboBox* pictures = GetToolBarComboBox(&pane->playBar(), 33691);
    ASSERT_NE(pictures, nullptr);
    EXPECT_EQ(pictures->count(), 3);
    pane->tabWnd().activeView()->GoToPicture(2);
    EXPECT_EQ(pictures->currentIndex(), 2);
    pictures->setCurrentIndex(1);
    pane->OnCmdMsg(33691, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(pane->tabWnd().activeView()->current(), 1);
    // Nothing that exists: the pane stays as it was.
    pane->ShowPane(false, false, false);
    pane->OpenFiles(std::vector<fos::wpath_class>{cut.paint(QStringLiteral("none.png"))});
    EXPECT_FALSE(pane->IsVisible());
    const QString path = grab(QStringLiteral("checker-pane"));
    pane->ShowPane(true, false, true);
    QApplication::processEvents();
    pane->dockWidget()->grab().save(QDir::tempPath() + QStringLiteral("/celvane-frame-grabs/checker-pane-only.png"));
    EXPECT_FALSE(path.isEmpty());
}

TEST_F(CheckerPanelTest, TwoTabsShowTheirStripAtOnce)
{
    // Opened while the pane is hidden: the strip must be laid out when the
    // pane shows, not at some later pass of the event loop.
    pane->ShowPane(false, false, false);
    const auto images = paints(3);
    pane->OpenFiles({images[2], images[0]});
    pane->OpenFiles(images);
    pane->ShowPane(true, false, true);
    QApplication::processEvents();
    CheckerTabWnd& tabs = pane->tabWnd();
    ASSERT_EQ(tabs.GetTabsNum(), 2);
    const QTabBar* bar = tabs.tabBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_GE(bar->height(), bar->sizeHint().height());
    const QPoint barBottom = bar->mapTo(tabs.widget(), QPoint(0, bar->height()));
    EXPECT_GE(tabs.stack()->geometry().top(), barBottom.y()) << "the pages cover the strip";
    for (int i = 0; i < 2; ++i) {
        CRect rect;
        tabs.GetTabRect(i, rect);
        EXPECT_FALSE(rect.IsRectEmpty()) << i;
    }
    // The loop of the active tab shows on its slider.
    CheckerTabView* view = tabs.activeView();
    ASSERT_NE(view, nullptr);
    view->GoToPicture(0);
    view->ToggleRewindMark();
    view->GoToPicture(1);
    view->ToggleTurnBackMark();
    QApplication::processEvents();
    int start = -1, end = -1;
    view->slider().GetSelection(start, end);
    EXPECT_TRUE(view->slider().hasSelection());
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 1));
    const QString folder = QDir::tempPath() + QStringLiteral("/celvane-frame-grabs");
    QDir().mkpath(folder);
    EXPECT_TRUE(pane->dockWidget()->grab().save(folder + QStringLiteral("/checker-pane-two-tabs.png")));
}

TEST_F(CheckerPanelTest, PickedColoursArePostedPureOnesNotKept)
{
    PostRecorder recorder;
    theApp.m_pMainWnd = &recorder;
    transparentColor = PaletteColor::none();
    SignalColor& signal = pane->colorReceiver();
    const std::uint32_t brown = 0x00204080u, red = 0x000000FFu;
    signal.SetColor(brown);
    signal.SetColor(brown); // the held colour: nothing
    signal.SetColor(red);   // pure: posted, not kept
    pane->OnTransparentColorMode();
    signal.SetColor(0x00102030u);
    QApplication::processEvents();
    theApp.m_pMainWnd = frame;
    pane->OnTransparentColorMode();
    const std::vector<std::pair<UINT, std::uint32_t>> expected = {{1594, brown}, {1594, red}, {1595, 0x00102030u}};
    EXPECT_EQ(recorder.posted, expected);
    ASSERT_FALSE(pane->recentColors().empty());
    EXPECT_EQ(pane->recentColors().front().value, brown);
    EXPECT_EQ(pane->recentColors().size(), 1u);
}

TEST_F(CheckerPanelTest, QueryCloseAsksForModifiedSets)
{
    EXPECT_TRUE(pane->QueryClose());
    pane->OpenFiles(paints(2));
    pane->ShowPane(false, false, false);
    boxAnswer = [](const QString&, unsigned) { return int(IDCANCEL); };
    EXPECT_FALSE(pane->QueryClose());
    EXPECT_TRUE(pane->IsVisible()) << "shown before it asks";
    boxAnswer = [](const QString&, unsigned) { return int(IDNO); };
    EXPECT_TRUE(pane->QueryClose());
}

TEST_F(CheckerPanelTest, TheWheelZoomsTheBoundViewOverThePane)
{
    const QWidget* dock = pane->dockWidget();
    pane->ShowPane(true, false, true);
    QApplication::processEvents();
    QPoint inside = dock->mapToGlobal(dock->rect().center());
    EXPECT_FALSE(pane->OnMouseWheel(0, 120, CPoint{inside.x(), inside.y()})) << "no view bound";
    pane->OpenFiles(paints(2));
    ASSERT_NE(pane->boundView(), nullptr);
    QApplication::processEvents();
    inside = dock->mapToGlobal(dock->rect().center());
    const CPoint point{inside.x(), inside.y()};
    EXPECT_FALSE(pane->OnMouseWheel(MK_LBUTTON, 120, point));
    EXPECT_FALSE(pane->OnMouseWheel(0, 0, point));
    const QPoint outside = dock->mapToGlobal(QPoint(-50, -50));
    EXPECT_FALSE(pane->OnMouseWheel(0, 120, CPoint{outside.x(), outside.y()}));
    EXPECT_TRUE(pane->OnMouseWheel(0, 120, point));
}

// A rectangle dragged in the paint view of a file the checker shows: when
// a new tab opens at that picture, or the playback steps onto it, the view
// finishes the rectangle where the pointer is; the rest of the drag draws
// nothing.
TEST_F(CheckerPanelTest, ShowingAPictureFinishesTheDragOfItsActiveView)
{
    const auto pump = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    theApp.AddImageTemplates();
    const std::vector<fos::wpath_class> images = paints(2);
    ASSERT_NE(theApp.OpenDocumentFile(images[1].toQString()), nullptr);
    TolmiView* view = theApp.FindOpenImageView(images[1]);
    ASSERT_NE(view, nullptr);
    auto* child = dynamic_cast<CMDIChildWndEx*>(view->GetParentFrame());
    ASSERT_NE(child, nullptr);
    child->MDIActivate();
    pump(30);
    TolmiViewPrivate& engine = *view->GetPrivate();
    ASSERT_TRUE(engine.isActive);
    view->OnCmdMsg(32858, CN_COMMAND, nullptr, nullptr);
    ASSERT_NE(engine.tool(), nullptr);
    ASSERT_EQ(engine.tool()->GetToolKind(), ToolKinds::PaintRect);
    D2DViewBitmap& set = engine.currentSet();
    QWidget* widget = view->widget();
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    const QPoint centre = widget->rect().center();
    // Each drag over pixels of its own, so that each rectangle changes some.
    const auto drag = [&](QPoint from) {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, from + QPoint(20, 15), Qt::LeftButton);
        ASSERT_TRUE(engine.leftDrag);
    };
    const auto finished = [&](const char* how, std::int32_t steps) {
        SCOPED_TRACE(how);
        EXPECT_FALSE(engine.leftDrag) << "the drag does not go on over the new picture";
        EXPECT_EQ(set.undo.stepCount(), steps + 1) << "the rectangle is drawn, one step";
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        // The rest of the drag and its release draw nothing more.
        send(QEvent::MouseMove, centre + QPoint(45, 35), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, centre + QPoint(45, 35), Qt::NoButton);
        EXPECT_EQ(set.undo.stepCount(), steps + 1);
    };

    // A new tab that starts at the file.
    drag(centre - QPoint(40, 30));
    std::int32_t steps = set.undo.stepCount();
    pane->OpenFiles({images[1], images[0]});
    ASSERT_EQ(pane->tabWnd().activeView()->current(), 0);
    finished("a new tab", steps);

    // The playback steps from the other file onto it.
    pane->OpenFiles({images[0], images[1]});
    ASSERT_EQ(pane->tabWnd().activeView()->current(), 0);
    child->MDIActivate();
    pump(30);
    drag(centre);
    ASSERT_TRUE(engine.isActive);
    steps = set.undo.stepCount();
    Property::checkerPanelSection().frameRate.set(10);
    pane->OnCmdMsg(33707, CN_COMMAND, nullptr, nullptr);
    clock.advance(100);
    pane->OnCmdMsg(33708, CN_COMMAND, nullptr, nullptr);
    ASSERT_EQ(pane->tabWnd().activeView()->current(), 1);
    finished("a step of the playback", steps);
    grab(QStringLiteral("checker-drag-finished"));

    theApp.ClearModifiedFlags();
    theApp.CloseAllDocuments(false);
    delete theApp.m_pDocManager;
    theApp.m_pDocManager = nullptr;
}

TEST_F(CheckerPanelTest, F1OverThePaneOpensItsHelpId)
{
    pane->OpenFiles(paints(2));
    pane->ShowPane(true, false, true);
    QApplication::processEvents();
    CheckerTabView* view = pane->tabWnd().activeView();
    ASSERT_NE(view, nullptr);
    const auto centreOf = [](const CWnd& w) { return w.widget()->mapToGlobal(w.widget()->rect().center()); };
    const struct {
        const char* what;
        QPoint at;
        std::uint32_t id;
    } cases[] = {
        {"tool bar", centreOf(pane->toolBar()), 0x10000u | pane->toolBar().GetDlgCtrlID()},
        {"play bar", centreOf(pane->playBar()), 0x10000u | pane->playBar().GetDlgCtrlID()},
        {"image", centreOf(view->imageWnd()), 0x10000u | view->imageWnd().GetDlgCtrlID()},
        {"slider", centreOf(view->slider()), 0x10000u | view->slider().GetDlgCtrlID()},
        {"nowhere", QPoint(-5000, -5000), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frame->CheckerPanelHelpId(c.at), c.id) << c.what;
        EXPECT_EQ(frame->PaneHelpIdAt(c.at), c.id) << c.what;
    }
    EXPECT_NE(cases[2].id, 0x10000u) << "the image window has an id";

    // F1 over the pane is taken (the help opens for the id; no help file
    // ships, which the application passes over silently); over no pane,
    // and another key, it is not.
    MSG key{};
    key.message = WM_KEYDOWN;
    key.wParam = VK_F1;
    QCursor::setPos(cases[0].at);
    ASSERT_EQ(QCursor::pos(), cases[0].at);
    EXPECT_TRUE(frame->PreTranslateMessage(&key));
    QCursor::setPos(QPoint(-5000, -5000));
    EXPECT_FALSE(frame->OnPaneHelpKey(key));
    key.wParam = VK_F1 + 1;
    QCursor::setPos(cases[0].at);
    EXPECT_FALSE(frame->OnPaneHelpKey(key));

    // A hidden pane answers nothing where it was.
    pane->ShowPane(false, false, false);
    QApplication::processEvents();
    EXPECT_EQ(frame->CheckerPanelHelpId(cases[0].at), 0u);
}

TEST_F(CheckerPanelTest, LayoutKindFollowsTheWidth)
{
    pane->AdjustLayout();
    const int kind = pane->layoutKind();
    EXPECT_GE(kind, 0);
    EXPECT_EQ(pane->zoomSlider().privatePart()->backgroundTab.IsLocationTop(), kind == 0);
}

// The pane's windows, floating, over a sweep of widths that crosses each
// layout kind, pinned as one digest.
TEST_F(CheckerPanelTest, PlacementsOverWidthsStayPinned)
{
    pane->FloatPane(CRect(40, 40, 40 + 420, 40 + 420));
    pane->dockWidget()->show();
    TestSupport::PlacementDigest digest;
    std::set<int> kinds;
    std::string last;
    for (int width = 60; width < 900; width += 29) {
        pane->dockWidget()->resize(width, 420);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        pane->AdjustLayout();
        kinds.insert(pane->layoutKind());
        last = TestSupport::childRects(*pane->clientWidget());
        digest.add(std::to_string(width) + ' ' + last);
    }
    EXPECT_EQ(kinds.size(), 3u) << "the sweep crosses every kind";
    EXPECT_EQ(digest.value(), 1499698263u) << "last placement: " << last;
}

TEST(CheckerLayout, KindByWidth)
{
    // Slider 119, zoom bar 200, play bar 150.
    const struct {
        int width;
        int kind;
    } cases[] = {{470, 1}, {469, 2}, {320, 2}, {319, 0}, {100, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CheckerLayoutKind(c.width, 119, 200, 150), c.kind) << c.width;
}

} // namespace
} // namespace Kestrova::FrameTest
