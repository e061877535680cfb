// Paint documents in the real main frame, used as a user does, from the
// menu bar and the keys: images shown as windows of the MDI area (a size of
// their own, the program's icon, the cascade), the navigator's picture
// after a tab closed, one mnemonic a menu, the frame's file keys, and the
// help commands, which say that the help file is missing.
#include "frame_fixture.h"

#include "common/property/main.h"
#include "d2d/d2dnaviwnd.h"
#include "document_view/tolmiview.h"
#include "document_view/tolmiviewprivate.h"
#include "document_view/tool/toolobject.h"
#include "pane/dockable/navigator/NavigatorPanel.h"
#include "support/event_pump.h"
#include "support/image_set_fixture.h"

#include "afx/app/run_loop.h"
#include "afx/doc/doc_manager.h"
#include "afx/doc/document.h"
#include "afx/res/resources.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointingDevice>
#include <QTest>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

#include <QScreen>
#include <algorithm>
#include <set>
#include <vector>

#include "resource_ids.h"

namespace Kestrova::FrameTest {
namespace {

class DocumentWindows : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        // Keys reach the windows through the message loop's translation.
        RunLoop::install(theApp);
        frame->widget()->resize(1200, 800);
        Kestrova::Test::settleEvents(20);
        theApp.AddImageTemplates();
        for (const char* name : {"a0001.png", "a0002.png"})
            Kestrova::Test::writeImage(cut.paint(QString::fromLatin1(name)), 1, 640, 480, 0xFFFFFFFFu);
    }
    void TearDown() override
    {
        // QTest releases a modifier key with its modifier still set (the
        // state before the release), so Qt goes on reporting Ctrl held
        // after Ctrl+W until another key comes: a release with none held
        // ends the test, or the tests after it would drag with Ctrl.
        if (frame && frame->widget())
            QTest::keyRelease(frame->widget(), Qt::Key_Control);
        RunLoop::uninstall();
        theApp.ClearModifiedFlags();
        theApp.CloseAllDocuments(false);
        delete theApp.m_pDocManager;
        theApp.m_pDocManager = nullptr;
        FrameFixture::TearDown();
    }
    CDocument* open(const char* name)
    {
        CDocument* document = theApp.OpenDocumentFile(cut.paint(QString::fromLatin1(name)).toQString());
        Kestrova::Test::settleEvents(30);
        return document;
    }
    // The active image's view with the keyboard, as after a click into it.
    QWidget* focusedView()
    {
        frame->widget()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame->widget()));
        CMDIChildWndEx* child = frame->MDIGetActive();
        CView* view = child ? child->GetActiveView() : nullptr;
        if (!view)
            return nullptr;
        view->widget()->setFocus();
        QCoreApplication::sendPostedEvents();
        return view->widget();
    }
    QAction* menuBarMenu(const QString& title) const
    {
        for (QAction* top : frame->d().menuBar.menuBar()->actions())
            if (top->menu() && top->text() == title)
                return top;
        return nullptr;
    }
    // Chooses the item of the menu bar's menu, as a click on it does.
    void choose(const QString& menuTitle, const QString& itemText)
    {
        QAction* top = menuBarMenu(menuTitle);
        ASSERT_NE(top, nullptr) << menuTitle.toStdString();
        Q_EMIT top->menu()->aboutToShow();
        for (QAction* item : top->menu()->actions())
            if (item->text() == itemText) {
                ASSERT_TRUE(item->isEnabled()) << itemText.toStdString();
                item->trigger();
                Kestrova::Test::settleEvents(30);
                return;
            }
        FAIL() << "no item " << itemText.toStdString() << " in " << menuTitle.toStdString();
    }
    QMdiArea* area() const { return frame->m_wndClientArea.mdiArea(); }
    // The boxes that said the help file is missing.
    int helpBoxes() const
    {
        return int(std::count_if(boxes.begin(), boxes.end(),
                                 [](const QString& box) { return box.contains(QStringLiteral("ヘルプ ファイル")); }));
    }

    Kestrova::Test::CutFixture cut;
};

TEST_F(DocumentWindows, AnImageWindowHasItsOwnSizeAndTheProgramsIconAndTheCascadeRestoresIt)
{
    ASSERT_NE(open("a0001.png"), nullptr);
    choose(QStringLiteral("設定(&N)"), QStringLiteral("ウィンドウ 形式の ビュー(&W)"));
    ASSERT_FALSE(frame->AreMDITabs());
    const QList<QMdiSubWindow*> windows = area()->subWindowList();
    ASSERT_EQ(windows.size(), 1);
    QMdiSubWindow* window = windows.front();
    const QSize room = area()->viewport()->size();
    const auto sensible = [&](const char* when) {
        EXPECT_GE(window->width(), room.width() / 2) << when;
        EXPECT_GE(window->height(), room.height() / 2) << when;
        EXPECT_TRUE(area()->viewport()->rect().contains(window->geometry())) << when;
        ASSERT_NE(window->widget(), nullptr);
        EXPECT_GT(window->widget()->height(), room.height() / 3) << when << ": the image shows";
    };
    sensible("switched to windows");
    const QIcon program = frame->widget()->windowIcon();
    ASSERT_FALSE(program.isNull());
    const QImage bitmap = AfxLoadBitmap(IDB_APP_ICON);
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_EQ(program.availableSizes(), QList<QSize>{bitmap.size()}) << "the program's bitmap";
    EXPECT_EQ(window->windowIcon().cacheKey(), program.cacheKey()) << "the program's icon, not the toolkit's";
    grab(QStringLiteral("window-mode"));

    // Made as small as its title bar, the cascade brings it back.
    window->resize(120, 28);
    choose(QStringLiteral("ウィンドウ(&W)"), QStringLiteral("ウィンドウを重ねて表示(&D)"));
    sensible("after the cascade");
    grab(QStringLiteral("window-mode-cascade"));
}

// An image window behind another, its view keeping the eyedropper, comes
// to the front at a press on it: the mouse's and the pen tip's alike,
// although the eyedropper takes the pen's press itself. The press picks
// the colour there once.
TEST_F(DocumentWindows, APressOnAWindowBehindBringsItToTheFrontByMouseAndByPen)
{
    CDocument* behind = open("a0001.png");
    CDocument* front = open("a0002.png");
    ASSERT_TRUE(behind && front);
    choose(QStringLiteral("設定(&N)"), QStringLiteral("ウィンドウ 形式の ビュー(&W)"));
    ASSERT_FALSE(frame->AreMDITabs());
    const auto viewOf = [](CDocument* document) {
        POSITION at = document->GetFirstViewPosition();
        return DynamicDowncast<TolmiView>(document->GetNextView(at));
    };
    TolmiView* behindView = viewOf(behind);
    TolmiView* frontView = viewOf(front);
    ASSERT_TRUE(behindView && frontView);
    CFrameWnd* behindFrame = behindView->GetParentFrame();
    // Side by side, overlapping: the left one's left part shows.
    for (QMdiSubWindow* window : area()->subWindowList())
        window->setGeometry(window->widget() == behindFrame->widget() ? QRect(0, 0, 500, 420)
                                                                      : QRect(300, 0, 500, 420));
    static std::vector<WPARAM> picked;
    ToolObject::frameMessageHook = [](UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_PICKED_COLOR)
            picked.push_back(wParam);
    };
    QPointingDevice device(QStringLiteral("activating pen"), 4391, QInputDevice::DeviceType::Stylus,
                           QPointingDevice::PointerType::Pen, QInputDevice::Capability::Pressure, 1, 3);
    ulong time = 800000;
    for (const bool pen : {false, true}) {
        SCOPED_TRACE(pen ? "pen" : "mouse");
        // The window behind with the eyedropper, which it keeps when the
        // other window comes to the front.
        frame->MDIActivate(behindFrame);
        Kestrova::Test::settleEvents(20);
        frame->OnCmdMsg(ID_TOOL_SPOIT, CN_COMMAND, nullptr, nullptr);
        Kestrova::Test::settleEvents(20);
        frame->MDIActivate(frontView->GetParentFrame());
        Kestrova::Test::settleEvents(20);
        ASSERT_EQ(frame->MDIGetActive(), frontView->GetParentFrame());
        ToolObject* kept = behindView->GetPrivate()->currentTool;
        ASSERT_NE(kept, nullptr);
        ASSERT_EQ(kept->GetToolKind(), ToolKinds::SpoitTool);
        frame->widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame->widget()));
        picked.clear();
        QWidget* view = behindView->widget();
        QWidget* top = view->window();
        const QPoint at = view->mapTo(top, QPoint(60 + (pen ? 20 : 0), 80));
        if (pen) {
            const auto tablet = [&](Qt::MouseButtons buttons, qreal pressure) {
                QWindowSystemInterface::handleTabletEvent(top->windowHandle(), time += 20, &device, QPointF(at),
                                                          QPointF(top->mapToGlobal(at)), buttons, pressure, 0, 0, 0, 0,
                                                          0, Qt::NoModifier);
                QWindowSystemInterface::flushWindowSystemEvents();
            };
            tablet(Qt::NoButton, 0);
            tablet(Qt::LeftButton, 0.5);
            tablet(Qt::NoButton, 0);
        } else {
            QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
        }
        Kestrova::Test::settleEvents(30);
        EXPECT_EQ(frame->MDIGetActive(), behindFrame) << "brought to the front";
        EXPECT_EQ(picked.size(), 1u) << "the colour there is picked";
        grab(QString::fromLatin1(pen ? "press-behind-pen" : "press-behind-mouse"));
    }
    ToolObject::frameMessageHook = nullptr;
}

// Two 4:3 images in tabs; the navigator shows the active one at its shape,
// also after the other tab closed.
TEST_F(DocumentWindows, TheNavigatorKeepsThePicturesShapeAfterATabCloses)
{
    NavigatorPanel* navigator = frame->GetNavigatorPanel();
    ASSERT_NE(navigator, nullptr);
    ASSERT_NE(open("a0001.png"), nullptr);
    ASSERT_NE(open("a0002.png"), nullptr);
    ASSERT_TRUE(navigator->dockWidget()->isVisible());
    const auto aspect = [&] {
        const QWidget* picture = navigator->navigatorWindow()->widget();
        return picture->height() > 0 ? double(picture->width()) / double(picture->height()) : 0.0;
    };
    EXPECT_NEAR(aspect(), 4.0 / 3.0, 0.03) << "two tabs";
    QWidget* view = focusedView();
    ASSERT_NE(view, nullptr);
    QTest::keyClick(view, Qt::Key_F4, Qt::ControlModifier);
    Kestrova::Test::settleEvents(50);
    ASSERT_EQ(theApp.GetOpenDocumentCount(), 1);
    ASSERT_NE(navigator->boundView(), nullptr);
    EXPECT_NEAR(aspect(), 4.0 / 3.0, 0.03) << "after the tab closed";
    grab(QStringLiteral("navigator-after-tab-close"));
}

// Each menu the menu bar shows has a mnemonic no other shown menu has, so
// Alt and a letter opens one menu: the frame's own, a paint image's as tabs
// and as windows.
TEST_F(DocumentWindows, EveryShownMenuHasAMnemonicOfItsOwn)
{
    const auto mnemonics = [&](const char* where) {
        std::multiset<QChar> seen;
        for (QAction* top : frame->d().menuBar.menuBar()->actions()) {
            if (!top->menu() || !top->isVisible())
                continue;
            const QString text = top->text();
            const qsizetype at = text.indexOf(u'&');
            ASSERT_GE(at, 0) << where << ": " << text.toStdString();
            const QChar key = text.at(at + 1).toUpper();
            EXPECT_EQ(seen.count(key), 0u)
                << where << ": " << text.toStdString() << " shares &" << QString(key).toStdString();
            seen.insert(key);
        }
    };
    mnemonics("no document");
    ASSERT_NE(open("a0001.png"), nullptr);
    ASSERT_TRUE(frame->AreMDITabs());
    mnemonics("an image as a tab");
    choose(QStringLiteral("設定(&N)"), QStringLiteral("ウィンドウ 形式の ビュー(&W)"));
    mnemonics("an image as a window");
}

// The frame's keys for the open images: Ctrl+W closes the active one,
// Ctrl+Alt+S saves them all (after G and a click painted one), Ctrl+Shift+W
// closes them all.
TEST_F(DocumentWindows, TheFramesFileKeysCloseAndSaveTheImages)
{
    ASSERT_NE(open("a0001.png"), nullptr);
    ASSERT_NE(open("a0002.png"), nullptr);
    ASSERT_EQ(theApp.GetOpenDocumentCount(), 2);
    QTest::keyClick(focusedView(), Qt::Key_W, Qt::ControlModifier);
    Kestrova::Test::settleEvents(50);
    EXPECT_EQ(theApp.GetOpenDocumentCount(), 1) << "Ctrl+W";

    CDocument* painted = open("a0002.png");
    ASSERT_NE(painted, nullptr);
    Property::theProp.toolOptions.setSelect(SIMD::Bgr24u::fromRgb(200, 30, 30));
    QWidget* view = focusedView();
    ASSERT_NE(view, nullptr);
    QTest::keyClick(view, Qt::Key_G);
    Kestrova::Test::settleEvents(20);
    QWidget* top = view->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, view->mapTo(top, view->rect().center()));
    Kestrova::Test::settleEvents(50);
    ASSERT_TRUE(painted->IsModified()) << "the bucket painted the image";
    const QByteArray before = Kestrova::Test::fileBytes(cut.paint(QStringLiteral("a0002.png")));
    QTest::keyClick(focusedView(), Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    Kestrova::Test::settleEvents(50);
    EXPECT_FALSE(painted->IsModified()) << "Ctrl+Alt+S saved it";
    EXPECT_NE(Kestrova::Test::fileBytes(cut.paint(QStringLiteral("a0002.png"))), before);

    QTest::keyClick(focusedView(), Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    Kestrova::Test::settleEvents(50);
    EXPECT_EQ(theApp.GetOpenDocumentCount(), 0) << "Ctrl+Shift+W";
}

// No help file ships: every way to ask for help says that it is missing,
// once each.
TEST_F(DocumentWindows, EveryHelpCommandSaysTheHelpFileIsMissing)
{
    ASSERT_NE(open("a0001.png"), nullptr);
    QWidget* view = focusedView();
    ASSERT_NE(view, nullptr);
    // Plain F1 with the pointer over the image, then over the frame's menu
    // bar: no pane answers there, the frame asks for help.
    QWidget* menuBar = frame->d().menuBar.menuBar();
    // The bar's free end, on the screen where the frame is wider than it.
    const QPoint barEnd = menuBar->mapToGlobal(QPoint(menuBar->width() - 4, 4));
    const QPoint menuBarEnd(std::min(barEnd.x(), menuBar->screen()->geometry().right() - 4), barEnd.y());
    const struct {
        const char* where;
        QPoint point;
    } places[] = {{"the image", view->mapToGlobal(view->rect().center())}, {"the menu bar", menuBarEnd}};
    int asked = 0;
    for (const auto& place : places) {
        QCursor::setPos(place.point);
        ASSERT_EQ(QCursor::pos(), place.point) << place.where;
        ASSERT_EQ(frame->PaneHelpIdAt(place.point), 0u) << place.where;
        QTest::keyClick(focusedView(), Qt::Key_F1);
        Kestrova::Test::settleEvents(20);
        EXPECT_EQ(helpBoxes(), ++asked) << "F1 over " << place.where;
    }

    choose(QStringLiteral("ヘルプ(&H)"), QStringLiteral("キーワード(&I)"));
    EXPECT_EQ(helpBoxes(), 3) << "ヘルプ > キーワード";
    choose(QStringLiteral("ヘルプ(&H)"), QStringLiteral("目次(&C)"));
    EXPECT_EQ(helpBoxes(), 4) << "ヘルプ > 目次";

    // Shift+F1, then a click on the image.
    QTest::keyClick(focusedView(), Qt::Key_F1, Qt::ShiftModifier);
    Kestrova::Test::settleEvents(20);
    ASSERT_TRUE(frame->IsInHelpMode());
    QWidget* top = view->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, view->mapTo(top, view->rect().center()));
    Kestrova::Test::settleEvents(30);
    EXPECT_FALSE(frame->IsInHelpMode());
    EXPECT_EQ(helpBoxes(), 5) << "Shift+F1 and a click";

    // A dialog's ヘルプ button, and F1 in the dialog.
    QString dialogTitle;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialogTitle.isEmpty())
            return;
        dialogTitle = dialog->windowTitle();
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            if (button->text() == QStringLiteral("ヘルプ"))
                button->click();
        QTest::keyClick(dialog, Qt::Key_F1);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    poll.start(10);
    choose(QStringLiteral("ビュー(&V)"), QStringLiteral("ビルドの設定(&O)..."));
    poll.stop();
    EXPECT_TRUE(dialogTitle.startsWith(QStringLiteral("ビルドの設定"))) << dialogTitle.toStdString();
    EXPECT_EQ(helpBoxes(), 7) << "the dialog's ヘルプ button and F1";
}

} // namespace
} // namespace Kestrova::FrameTest
