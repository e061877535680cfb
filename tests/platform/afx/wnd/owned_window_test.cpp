// Windows the program makes for another window stay above it: the error
// window, a modeless dialog and a floating tool bar, each made with an
// owner, are windows of their owner's (transient for it on X11, the hint
// the window manager stacks by), and the owner, maximised and activated
// over them, does not cover them. An entry that arrives for a hidden or
// covered error window shows it and brings it forward.
#include "afx/app/winapp.h"
#include "afx/bar/toolbar.h"
#include "afx/dlg/dialog.h"
#include "afx/dlg/property_sheet.h"
#include "afx/frame/frame_wnd.h"
#include "common/error/error_msg_dlg.h"

#include "platform/afx/support/afx_fixture.h"
#include "support/modal_run.h"
#include "support/window_manager.h"
#include "support/x11_stacking.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QToolBar>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>

using namespace Kestrova;
using Kestrova::Test::stackingIndex;
using Kestrova::Test::xcbConnection;
using Kestrova::Test::xWindow;

namespace {

// The window the X property WM_TRANSIENT_FOR of widget's window names.
xcb_window_t transientFor(const QWidget* widget)
{
    xcb_connection_t* connection = xcbConnection();
    const auto reply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>(
        xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, xWindow(widget), XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
            nullptr),
        &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) < int(sizeof(xcb_window_t)))
        return 0;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// Whether over's window stands above under's: always on a platform without
// a window manager, where nothing stacks.
bool above(const QWidget* over, const QWidget* under)
{
    if (!Kestrova::Test::onXcb())
        return true;
    const int a = stackingIndex(over), b = stackingIndex(under);
    return a >= 0 && b >= 0 && a > b;
}

// window made active by the window manager, and the X server's answer to a
// request after it: the stacking its activation changed has been made.
bool activate(QWidget* window)
{
    window->raise();
    window->activateWindow();
    if (!Kestrova::Test::waitUntilActive(window))
        return false;
    if (xcb_connection_t* connection = xcbConnection())
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    QCoreApplication::processEvents();
    return true;
}

Resources::DialogTemplate paletteTemplate()
{
    Resources::DialogTemplate t;
    t.caption = QStringLiteral("カラーパレット");
    t.rect = QRect(0, 0, 160, 80);
    t.controls.push_back({IDOK, QStringLiteral("DEFPUSHBUTTON"), QStringLiteral("OK"), 0, {100, 60, 50, 14}, {}});
    return t;
}

struct TestApp : CWinApp {};

class OwnedWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->LoadFrame(0));
        frame->SetTitle(QStringLiteral("Celvane"));
        frame->setClientWidget(new QLabel(QStringLiteral("client")));
        frame->widget()->resize(640, 400);
        theErrDlg.TakeAllMessages();
    }
    void TearDown() override
    {
        theErrDlg.TakeAllMessages();
        if (QDialog* window = theErrDlg.window())
            window->hide();
        AfxTest::runFor(20);
        frame->DestroyWindow();
        AfxTest::runFor(20);
    }
    // The frame maximised, as a user's is, and shown.
    bool showFrame()
    {
        frame->widget()->showMaximized();
        return Kestrova::Test::waitUntilManaged(frame->widget());
    }
    static bool errorWindowShown()
    {
        return AfxTest::runUntil([] { return theErrDlg.HasWindow() && theErrDlg.window()->isVisible(); }, 30000) &&
               Kestrova::Test::waitUntilManaged(theErrDlg.window());
    }
    // The window, and on xcb the whole screen as the window manager
    // stacked it.
    static void grab(QWidget* window, const QString& name)
    {
        const QString out = QDir::temp().filePath(QStringLiteral("celvane-afx-grabs"));
        QDir().mkpath(out);
        window->grab().save(out + u'/' + name + QStringLiteral(".png"));
        if (Kestrova::Test::onXcb())
            QGuiApplication::primaryScreen()->grabWindow(0).save(out + u'/' + name + QStringLiteral("-screen.png"));
    }
    AfxTest::ThreadScope scope;
    CFrameWnd* frame = nullptr;
};

} // namespace

TEST_F(OwnedWindows, StayAboveTheirOwnerWhenItIsActivated)
{
    ASSERT_TRUE(showFrame());
    CDialog palette(paletteTemplate(), frame);
    CMFCToolBar bar;
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
    } cases[] = {
        {"the error window",
         [&]() -> QWidget* {
             theErrDlg.Create(frame->widget());
             theErrDlg.Append(6895, QStringLiteral("画像処理中に例外が発生しました"));
             return errorWindowShown() ? theErrDlg.window() : nullptr;
         }},
        {"a modeless dialog", [&]() -> QWidget* { return palette.Create(0, frame) ? palette.widget() : nullptr; }},
        {"a floating tool bar",
         [&]() -> QWidget* {
             if (!bar.CreateEx(frame, 0, 59401))
                 return nullptr;
             for (UINT id = 40001; id < 40005; ++id)
                 bar.InsertButton(std::make_unique<CMFCToolBarButton>(id, -1, QStringLiteral("B%1").arg(id)));
             return bar.FloatPane(CRect(200, 150, 200, 150)) ? bar.toolBar() : nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* window = c.make();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isWindow());
        ASSERT_TRUE(Kestrova::Test::waitUntilManaged(window));
        ASSERT_NE(window->windowHandle(), nullptr);
        EXPECT_EQ(window->windowHandle()->transientParent(), frame->widget()->windowHandle());
        if (Kestrova::Test::onXcb()) {
            EXPECT_EQ(transientFor(window), xWindow(frame->widget())) << "the window manager knows its owner";
        }
        ASSERT_TRUE(activate(frame->widget()));
        EXPECT_TRUE(above(window, frame->widget())) << "the activated owner does not cover it";
    }
    grab(frame->widget(), QStringLiteral("owned-windows-frame"));
    palette.DestroyWindow();
}

// Entries that arrive for a window the user closed, or one another window
// came over, show it again above them; the active window keeps the focus.
TEST_F(OwnedWindows, AnEntryShowsTheErrorWindowAndBringsItForward)
{
    ASSERT_TRUE(showFrame());
    ASSERT_TRUE(theErrDlg.Create(frame->widget()));
    theErrDlg.Append(6895, QStringLiteral("ファイルが存在しません。"));
    ASSERT_TRUE(errorWindowShown());
    QDialog* window = theErrDlg.window();

    // Closed by the user: the next entry shows it over the frame.
    window->hide();
    ASSERT_TRUE(AfxTest::runUntil([&] { return !window->isVisible(); }));
    ASSERT_TRUE(activate(frame->widget()));
    theErrDlg.Append(6895, QStringLiteral("2"));
    ASSERT_TRUE(errorWindowShown());
    EXPECT_TRUE(AfxTest::runUntil([&] { return above(window, frame->widget()); }, 30000));

    // Covered by another window of the program (one of the frame's own),
    // which the user works in: the next entry brings it over that one.
    QDialog cover(frame->widget());
    cover.setWindowTitle(QStringLiteral("cover"));
    cover.setGeometry(window->geometry().adjusted(-20, -20, 20, 20));
    cover.show();
    ASSERT_TRUE(Kestrova::Test::waitUntilManaged(&cover));
    ASSERT_TRUE(activate(&cover));
    ASSERT_TRUE(above(&cover, window)) << "the error window is covered";
    theErrDlg.Append(6895, QStringLiteral("3"));
    EXPECT_TRUE(AfxTest::runUntil([&] { return above(window, &cover); }, 30000)) << "it comes forward";
    EXPECT_TRUE(window->isVisible());
    AfxTest::runFor(50);
    EXPECT_NE(QApplication::activeWindow(), window) << "without taking the focus";
    grab(window, QStringLiteral("owned-error-window"));
}

// A wizard made with no owner, as the import is started from the menu, is
// the main window's like any other dialog: a dialog that it opens in turn
// (also the main window's) does not bring the main window over it, and the
// main window activated does not cover it either.
TEST_F(OwnedWindows, AWizardWithNoOwnerStaysAboveTheMainWindow)
{
    TestApp app;
    app.m_pMainWnd = frame;
    ASSERT_TRUE(showFrame());
    CPropertyPage page(paletteTemplate());
    CPropertySheet wizard(QStringLiteral("インポート - カットの新規作成"));
    wizard.AddPage(&page);
    wizard.SetWizardMode();
    CDialog asked(paletteTemplate(), nullptr);
    Kestrova::Test::runModal(
        wizard, {[&] {
            QWidget* window = wizard.widget();
            ASSERT_TRUE(Kestrova::Test::waitUntilManaged(window));
            ASSERT_NE(window->windowHandle(), nullptr);
            EXPECT_EQ(window->windowHandle()->transientParent(), frame->widget()->windowHandle());
            if (Kestrova::Test::onXcb()) {
                EXPECT_EQ(transientFor(window), xWindow(frame->widget())) << "the window manager knows its owner";
            }
            ASSERT_TRUE(asked.Create(0, nullptr));
            ASSERT_TRUE(Kestrova::Test::waitUntilManaged(asked.widget()));
            ASSERT_TRUE(activate(asked.widget()));
            EXPECT_TRUE(above(window, frame->widget())) << "a dialog of the main window leaves it below the wizard";
            asked.DestroyWindow();
            ASSERT_TRUE(activate(frame->widget()));
            EXPECT_TRUE(above(window, frame->widget())) << "the activated main window does not cover it";
            grab(frame->widget(), QStringLiteral("owned-wizard-frame"));
        }});
    app.m_pMainWnd = nullptr;
}

namespace {

// Asks the window manager to minimise widget's window, as its title bar's
// button does (ICCCM's WM_CHANGE_STATE to IconicState).
void askToMinimise(const QWidget* widget)
{
    xcb_connection_t* connection = xcbConnection();
    const char name[] = "WM_CHANGE_STATE";
    const auto atom = std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)>(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof(name) - 1, name), nullptr), &std::free);
    ASSERT_NE(atom, nullptr);
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xWindow(widget);
    event.type = atom->atom;
    event.data.data32[0] = 3; // IconicState
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

// Whether a window was minimised at some time while this lives.
struct SeenMinimised : QObject {
    explicit SeenMinimised(QWidget* window) { window->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange && static_cast<QWidget*>(watched)->isMinimized())
            seen = true;
        return false;
    }
    bool seen = false;
};

} // namespace

// The error window or a modeless dialog minimised by its own title bar's
// button (which gives it the keyboard first) comes back at once, with its
// owner, which the window manager minimises with it: nothing would be left
// on the screen to bring them back. The owner's own minimise stands.
TEST_F(OwnedWindows, AnOwnedWindowMinimisedByItselfComesBackWithItsOwner)
{
    if (!Kestrova::Test::onXcb())
        GTEST_SKIP() << "a window manager minimises";
    ASSERT_TRUE(showFrame());
    CDialog palette(paletteTemplate(), frame);
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
    } cases[] = {
        {"the error window",
         [&]() -> QWidget* {
             theErrDlg.Create(frame->widget());
             theErrDlg.Append(6895, QStringLiteral("画像処理中に例外が発生しました"));
             return errorWindowShown() ? theErrDlg.window() : nullptr;
         }},
        {"a modeless dialog", [&]() -> QWidget* { return palette.Create(0, frame) ? palette.widget() : nullptr; }},
    };
    QWidget* owner = frame->widget();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* window = c.make();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(Kestrova::Test::waitUntilManaged(window));
        EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint)) << "no minimise asked for";
        ASSERT_TRUE(activate(window));
        SeenMinimised minimised(window);
        askToMinimise(window);
        ASSERT_TRUE(AfxTest::runUntil([&] { return minimised.seen; }, 30000)) << "the window manager minimised it";
        EXPECT_TRUE(AfxTest::runUntil([&] { return !window->isMinimized() && !owner->isMinimized(); }, 10000))
            << "back on the screen, its owner too";
        EXPECT_TRUE(Kestrova::Test::waitUntilManaged(window));
        // The window manager gives the window back the keyboard as it maps
        // it again, in its own time: the owner activated before that would
        // lose the keyboard to it again.
        EXPECT_TRUE(Kestrova::Test::waitUntilActive(window)) << "the keyboard back on it";
    }
    // The frame minimised by itself stays so, its windows with it.
    ASSERT_TRUE(activate(owner));
    SeenMinimised minimised(owner);
    askToMinimise(owner);
    ASSERT_TRUE(AfxTest::runUntil([&] { return minimised.seen; }, 30000));
    AfxTest::runFor(200);
    EXPECT_TRUE(owner->isMinimized()) << "the frame's own minimise stands";
    owner->showMaximized();
    ASSERT_TRUE(AfxTest::runUntil([&] { return !owner->isMinimized(); }, 30000));
    palette.DestroyWindow();
}
