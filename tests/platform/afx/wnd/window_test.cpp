// Windows on widgets: creation order, timers, idle counts, pre-translation
// of input, Esc over a shortcut, Ctrl+digit as a character, and a frame
// with an open menu grabbed to PNG.
#include "afx/wnd/input_keys.h"
#include "afx/wnd/menu.h"
#include "afx/wnd/wnd.h"

#include "platform/afx/support/afx_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Shared log for the window and thread hooks, so that one vector shows the order across several
// objects. It outlives each test, so a test that reads it clears it first.
std::vector<std::string> events;

// Refuses its own creation by returning -1 from OnCreate. OnDestroy logs, which lets the test tell
// that the half-made window was still torn down.
struct RefusingWindow : CWnd {
    int OnCreate(CREATESTRUCT*) override { return -1; }
    void OnDestroy() override { events.push_back("destroy"); }
};

struct TimerWindow : CWnd {
    std::vector<UINT_PTR> ticks;
    // Milliseconds OnTimer blocks after it has recorded its tick; with 0 it returns at once.
    int sleepMs = 0;
    void OnTimer(UINT_PTR id) override
    {
        ticks.push_back(id);
        if (sleepMs)
            QThread::msleep(sleepMs);
    }
};

struct KeyWindow : CWnd {
    std::string name;
    bool swallow = false;
    std::vector<UINT> keys, chars;
    explicit KeyWindow(std::string n) : name(std::move(n)) {}
    // Logs each key-down before deciding on it, so a window appears in the log even when it
    // swallows the key. Messages other than key-downs are never claimed.
    bool PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN)
            events.push_back("pre " + name);
        return swallow && msg->message == WM_KEYDOWN;
    }
    void OnKeyDown(UINT vk, UINT, UINT) override { keys.push_back(vk); }
    void OnChar(UINT ch, UINT, UINT) override { chars.push_back(ch); }
};

struct KeyThread : AfxTest::RecordingThread {
    // The base runs first and its answer is only passed on. The entry is written whether or not
    // the key was handled, so a swallowed key still ends its log with "pre application".
    bool PreTranslateMessage(MSG* msg) override
    {
        const bool handled = CWinThread::PreTranslateMessage(msg);
        if (msg->message == WM_KEYDOWN)
            events.push_back("pre application");
        return handled;
    }
};

} // namespace

TEST(Window, OnCreateMinusOneRefusesAndDestroys)
{
    events.clear();
    RefusingWindow wnd;
    EXPECT_FALSE(wnd.CreateEx(new QWidget));
    EXPECT_EQ(wnd.GetSafeHwnd(), nullHwnd);
    EXPECT_EQ(events, std::vector<std::string>{"destroy"});
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(new QWidget));
    // Kept in a local because the last lookup needs the old handle value after the window is gone.
    const HWND hwnd = plain.GetSafeHwnd();
    EXPECT_EQ(CWnd::FromHandle(hwnd), &plain);
    EXPECT_EQ(CWnd::FromWidget(plain.widget()), &plain);
    plain.DestroyWindow();
    EXPECT_EQ(CWnd::FromHandle(hwnd), nullptr) << "handles are not reused";
}

// A window made a child of a locked window (a pane floated while a layout
// is restored) takes the lock's "no updates" from its parent, which the
// unlock does not pass on to windows of their own: the unlock lets every
// such window paint again, but for one its owner turned off itself.
TEST(Window, UnlockingLetsTheWindowsMadeDuringTheLockPaint)
{
    CWnd frame;
    auto* top = new QWidget;
    ASSERT_TRUE(frame.CreateEx(top));
    top->resize(300, 200);
    top->show();
    // First of two nested locks. The depth goes 1, 2, 1, 0 through the test, and updates come back
    // only at 0.
    ASSERT_TRUE(frame.LockWindowUpdate());
    // Created as a plain child and made a window afterwards. The order matters: a child takes over
    // the parent's disabled updates when it is made, a widget that starts as a window does not.
    auto* floated = new QWidget(top);
    floated->setWindowFlags(Qt::Tool);
    auto* own = new QWidget(top);
    own->setWindowFlags(Qt::Tool);
    auto* inside = new QWidget(floated);
    // A window from the start, so it inherits nothing from the locked parent; its updates are off
    // only through the explicit call that follows.
    auto* kept = new QWidget(top, Qt::Tool);
    kept->setUpdatesEnabled(false);
    ASSERT_FALSE(floated->updatesEnabled()) << "a window made under the lock";
    // Updates are already off here by inheritance, so the visible state does not change. Qt
    // records an explicit call apart from an inherited state, and that difference must keep this
    // window off after the unlock.
    own->setUpdatesEnabled(false);
    frame.LockWindowUpdate();
    frame.UnlockWindowUpdate();
    EXPECT_FALSE(floated->updatesEnabled()) << "a nested lock still holds";
    frame.UnlockWindowUpdate();
    EXPECT_TRUE(top->updatesEnabled());
    EXPECT_TRUE(floated->updatesEnabled()) << "a window floated during the lock";
    EXPECT_TRUE(inside->updatesEnabled()) << "a child of that window";
    EXPECT_FALSE(own->updatesEnabled()) << "a window its owner turned off";
    EXPECT_FALSE(kept->updatesEnabled()) << "a window its owner turned off";
    frame.DestroyWindow();
}

TEST(Window, TimersRestartKillDieWithTheWindowAndBuildNoBacklog)
{
    // Declared before the window, so it is destroyed after it.
    AfxTest::ThreadScope scope;
    TimerWindow wnd;
    ASSERT_TRUE(wnd.CreateEx(new QWidget));
    // Left alone, this timer would tick about six times in the 120 ms run below (120 / 20). An
    // empty tick list therefore shows that the second call replaced it instead of adding another.
    wnd.SetTimer(5, 20);
    wnd.SetTimer(5, 100000); // the same id restarts with the new interval
    wnd.SetTimer(6, 10);
    EXPECT_TRUE(wnd.KillTimer(6));
    // The first call already removed timer 6, so a second kill finds nothing and says so.
    EXPECT_FALSE(wnd.KillTimer(6));
    AfxTest::runFor(120);
    EXPECT_TRUE(wnd.ticks.empty());

    wnd.sleepMs = 40; // a handler slower than its 5 ms timer
    wnd.SetTimer(7, 5);
    // With 40 ms spent in each call, 400 ms has room for about 10 ticks, and the upper bound of 12
    // leaves some slack. One queued tick per 5 ms interval would give about 80. The low lower
    // bound keeps the test passing on a slow machine.
    AfxTest::runFor(400);
    wnd.KillTimer(7);
    EXPECT_GE(wnd.ticks.size(), 2u);
    EXPECT_LE(wnd.ticks.size(), 12u) << "ticks do not pile up behind a slow handler";

    wnd.ticks.clear();
    wnd.sleepMs = 0;
    wnd.SetTimer(8, 5);
    // No events are handled between SetTimer and this call, so the timer has had no chance to
    // tick. The 60 ms run that follows spans twelve of its intervals.
    wnd.DestroyWindow();
    AfxTest::runFor(60);
    EXPECT_TRUE(wnd.ticks.empty()) << "timers end with their window";

    // Static because the callback is a plain function pointer: a lambda converts to one only
    // without captures, and it can use a static variable without capturing it.
    static std::vector<UINT_PTR> windowless;
    const TIMERPROC proc = [](HWND, UINT, UINT_PTR id, unsigned) { windowless.push_back(id); };
    // Both calls pass the id 1, which is not kept for a timer without a window. The returned ids
    // are the ones KillTimer needs.
    const UINT_PTR a = SetTimer(nullHwnd, 1, 5, proc);
    const UINT_PTR b = SetTimer(nullHwnd, 1, 5, proc);
    EXPECT_NE(a, b) << "window-less timers get a fresh id";
    AfxTest::runUntil([] { return windowless.size() >= 2; }, 2000);
    EXPECT_TRUE(KillTimer(nullHwnd, a));
    EXPECT_TRUE(KillTimer(nullHwnd, b));
    EXPECT_FALSE(windowless.empty());
}

TEST(Window, IdleCountsRestartAfterPostsButNotAfterTimers)
{
    AfxTest::ThreadScope scope;
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(new QWidget));
    AfxTest::runFor(30);
    EXPECT_EQ(scope.thread.idleCounts, (std::vector<long>{0, 1, 2})) << "counts rise while more is wanted";
    // Emptied so that the next check sees only idle calls made from here on, while the second
    // window is created and its timer ticks.
    scope.thread.idleCounts.clear();
    TimerWindow ticking;
    ASSERT_TRUE(ticking.CreateEx(new QWidget));
    ticking.SetTimer(1, 5);
    AfxTest::runUntil([&] { return ticking.ticks.size() >= 3; });
    ticking.KillTimer(1);
    EXPECT_TRUE(scope.thread.idleCounts.empty()) << "timer ticks do not start idle again";
    // The plain window has no handler for this message; being posted is enough. Idle then begins
    // again at 0 rather than going on from 2.
    wnd.PostMessage(WM_APP + 9);
    AfxTest::runFor(30);
    EXPECT_EQ(scope.thread.idleCounts, (std::vector<long>{0, 1, 2})) << "a posted message does";
}

TEST(Window, PreTranslationFromTheTargetUpThenTheApplication)
{
    KeyThread thread;
    // The loop is given a thread that lives on this test's stack, so it must be uninstalled before
    // the function returns.
    RunLoop::install(thread);
    KeyWindow main("main"), view("view");
    auto* top = new QWidget;
    ASSERT_TRUE(main.CreateEx(top));
    // Its widget is a child of the main window's widget, and that parent chain is the path
    // pre-translation climbs from the target.
    ASSERT_TRUE(view.CreateEx(new QWidget(top)));
    thread.m_pMainWnd = &main;
    top->show();
    view.widget()->setFocusPolicy(Qt::StrongFocus);
    view.widget()->setFocus();

    events.clear();
    QTest::keyClick(view.widget(), Qt::Key_B);
    // A click is a press and a release, but the hooks log key-downs only, hence one entry for
    // each.
    EXPECT_EQ(events, (std::vector<std::string>{"pre view", "pre main", "pre application"}));
    EXPECT_EQ(view.keys, std::vector<UINT>{'B'});

    events.clear();
    // The parent swallows the key, not the target. The view is still asked first, yet its
    // OnKeyDown does not run.
    main.swallow = true;
    QTest::keyClick(view.widget(), Qt::Key_C);
    EXPECT_EQ(events, (std::vector<std::string>{"pre view", "pre main", "pre application"}));
    EXPECT_EQ(view.keys, std::vector<UINT>{'B'}) << "a pre-translated key is not delivered";
    main.swallow = false;

    // Ctrl+'0' reaches OnChar as 48; Ctrl+A as its control code.
    view.chars.clear();
    // Ctrl+A arrives as 'A' - 64 = 65 - 64 = 1. The digit has no such control code here and keeps
    // its own character value, 48.
    QTest::keyClick(view.widget(), Qt::Key_0, Qt::ControlModifier);
    QTest::keyClick(view.widget(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view.chars, (std::vector<UINT>{48, 1}));

    // Esc goes to the focused view before a shortcut of the frame.
    int shortcutRuns = 0;
    auto* escape = new QAction(top);
    escape->setShortcut(Qt::Key_Escape);
    // This context covers focus anywhere in the window, so the shortcut could fire while the view
    // has focus. A count of 0 thus means that the view took the key first.
    escape->setShortcutContext(Qt::WindowShortcut);
    top->addAction(escape);
    QObject::connect(escape, &QAction::triggered, [&] { ++shortcutRuns; });
    view.keys.clear();
    QTest::keyClick(view.widget(), Qt::Key_Escape);
    EXPECT_EQ(view.keys, std::vector<UINT>{VK_ESCAPE});
    EXPECT_EQ(shortcutRuns, 0);
    // The windows are declared after the thread and so die before it; the pointer is dropped first
    // so that it never refers to a dead window.
    thread.m_pMainWnd = nullptr;
    RunLoop::uninstall();
}

// Keys the window system hands over in one batch are taken in their
// order: Return's command is posted, as an accelerator's is, and the
// characters queued behind it wait for it ("1 Return 2" is 1, then the
// command, then 2, never 12 and then the command).
TEST(Window, KeysBehindAPostedCommandWaitForIt)
{
    struct Typing : CWnd {
        std::vector<std::string> seen;
        bool PreTranslateMessage(MSG* msg) override
        {
            if (msg->message != WM_KEYDOWN || msg->wParam != VK_RETURN)
                return false;
            // Posted, not sent: the command has not run when this function returns, which creates
            // the gap that the following characters must not slip through. Returning true consumes
            // Return, so no "\r" shows up in the log.
            PostMessage(WM_COMMAND, 40001, 0);
            return true;
        }
        bool OnCommand(WPARAM wParam, LPARAM) override
        {
            seen.push_back("command " + std::to_string(wParam));
            return true;
        }
        void OnChar(UINT ch, UINT, UINT) override { seen.push_back(std::string(1, char(ch))); }
    };
    KeyThread thread;
    RunLoop::install(thread);
    Typing typing;
    auto* top = new QWidget;
    ASSERT_TRUE(typing.CreateEx(top));
    thread.m_pMainWnd = &typing;
    top->setFocusPolicy(Qt::StrongFocus);
    top->show();
    top->activateWindow();
    // Focus set on a widget takes effect only in an active window, so the test waits for
    // activation before it relies on focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    top->setFocus();
    using Queue = QWindowSystemInterface::AsynchronousDelivery;
    // Four keys with press and release put eight events into the queue before any is handled.
    // Synchronous delivery would finish each key before the next arrived and would not test the
    // order.
    for (const auto& [key, text] :
         {std::pair{Qt::Key_1, "1"}, {Qt::Key_Return, "\r"}, {Qt::Key_2, "2"}, {Qt::Key_Return, "\r"}})
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QWindowSystemInterface::handleKeyEvent<Queue>(top->windowHandle(), type, key, Qt::NoModifier,
                                                          QString::fromLatin1(text));
    // Posted commands and the keys held back behind them may need several turns of the loop. A
    // fixed number of passes means a lost key fails the test instead of hanging it.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(typing.seen, (std::vector<std::string>{"1", "command 40001", "2", "command 40001"}));
    thread.m_pMainWnd = nullptr;
    RunLoop::uninstall();
}

TEST(Window, KeyStateFollowsInput)
{
    KeyThread thread;
    RunLoop::install(thread);
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(new QWidget));
    wnd.widget()->show();
    QTest::keyPress(wnd.widget(), Qt::Key_Shift);
    // The high bit means the key is down, which makes the signed result negative. The low bit
    // holds the toggle state and may stay set after the release, so the sign is tested and not
    // equality with zero.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_NE(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
    QTest::keyRelease(wnd.widget(), Qt::Key_Shift);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    RunLoop::uninstall();
}

namespace {

struct MenuFrame : CWnd {
    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    int opened = 0;
    void OnOpen() { ++opened; }
    void OnUpdateGrid(CCmdUI* ui) { ui->SetCheck(1); }
    // Called for both ids of the range, so one pass marks 33009 and clears the mark of 33008.
    void OnUpdateMode(CCmdUI* ui) { ui->SetRadio(ui->m_nID == 33009); }
    void OnMode(UINT) {}
    void OnUpdateRecent(CCmdUI* ui)
    {
        // A recent-file list: its entries take the item's place.
        CMenu* menu = ui->m_pMenu;
        // The index stays put because each deletion moves the next item into its place. The first
        // pass removes the single placeholder, a later one the three entries inserted before, so
        // the list does not grow.
        while (ui->m_nIndex < menu->GetMenuItemCount() && menu->GetMenuItemID(ui->m_nIndex) >= 57616 &&
               menu->GetMenuItemID(ui->m_nIndex) <= 57631)
            menu->DeleteMenu(ui->m_nIndex, MF_BYPOSITION);
        // Inserts ids 57616 to 57618 at consecutive positions. Both %1 marks in the text take the
        // same number, so the first entry reads "&1 /home/u/cut1.png".
        for (UINT i = 0; i < 3; ++i)
            menu->InsertMenu(ui->m_nIndex + i, MF_BYPOSITION, 57616 + i,
                             QStringLiteral("&%1 /home/u/cut%1.png").arg(i + 1));
    }
    bool OnRecent(UINT) { return true; }
};

const MessageMap* MenuFrame::GetThisMessageMap()
{
    // Id 32786 has no entry on purpose: the test expects its menu item to be disabled. The array
    // is static because the map returned to callers refers to it after this function ends.
    static constexpr MessageMapEntry entries[] = {
        onCommand<&MenuFrame::OnOpen>(57601),
        onUpdate<&MenuFrame::OnUpdateGrid>(32974),
        onCommand<&MenuFrame::OnOpen>(32974),
        onUpdateRange<&MenuFrame::OnUpdateMode>(33008, 33009),
        onCommandRange<&MenuFrame::OnMode>(33008, 33009),
        onUpdate<&MenuFrame::OnUpdateRecent>(57616),
        onCommandRangeEx<&MenuFrame::OnRecent>(57616, 57631),
    };
    static constexpr MessageMap map{&CWnd::GetThisMessageMap, entries};
    return &map;
}

} // namespace

TEST(Window, MenuUpdatePassAndGrabOfTheOpenMenu)
{
    AfxTest::ThreadScope scope;
    MenuFrame frame;
    auto* window = new QMainWindow;
    window->resize(520, 360);
    ASSERT_TRUE(frame.CreateEx(window));
    CMenu file(window->menuBar()->addMenu(QStringLiteral("ファイル(&F)")));
    file.AppendMenu(MF_STRING, 57601, QStringLiteral("開く(&O)...\tCtrl+O"));
    file.AppendMenu(MF_STRING, 32974, QStringLiteral("黒マスク表示の同期(&Y)"));
    file.AppendMenu(MF_SEPARATOR);
    file.AppendMenu(MF_STRING, 33008, QStringLiteral("タブ表示"));
    file.AppendMenu(MF_STRING, 33009, QStringLiteral("ウィンドウ表示"));
    file.AppendMenu(MF_SEPARATOR);
    file.AppendMenu(MF_STRING, 57616, QStringLiteral("最近使ったファイル"));
    file.AppendMenu(MF_STRING, 32786, QStringLiteral("履歴の消去(&R)..."));
    file.attachOwner(&frame);
    window->show();

    file.updateItems(&frame);
    // Eight items were appended; the update removes one and inserts three, 8 - 1 + 3 = 10. The
    // recent entries sit at 6 to 8, which moves the last item from 7 to 9.
    ASSERT_EQ(file.GetMenuItemCount(), 10u) << "three recent entries in place of one item";
    EXPECT_TRUE(file.actionAt(0)->isEnabled());
    EXPECT_TRUE(file.actionAt(1)->isChecked());
    EXPECT_FALSE(file.actionAt(3)->isChecked());
    EXPECT_TRUE(file.actionAt(4)->isChecked());
    EXPECT_EQ(file.GetMenuItemID(6), 57616u);
    EXPECT_EQ(file.GetMenuItemID(8), 57618u);
    EXPECT_FALSE(file.actionAt(9)->isEnabled()) << "no handler: disabled";

    // A second pass: the recent list refills itself, every other item keeps
    // its state and is not touched.
    int changes = 0;
    // Leaves out the separators at 2 and 5, and the recent entries at 6 to 8, whose actions are
    // deleted and made anew by each pass.
    for (UINT i : {0u, 1u, 3u, 4u, 9u})
        QObject::connect(file.actionAt(i), &QAction::changed, [&] { ++changes; });
    file.updateItems(&frame);
    EXPECT_EQ(file.GetMenuItemCount(), 10u);
    EXPECT_EQ(changes, 0);

    // A chosen item reaches the owner's handler, posted.
    file.actionAt(0)->trigger();
    EXPECT_EQ(frame.opened, 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(frame.opened, 1);

    // popup returns at once, where exec would block until the menu closes. The short run
    // afterwards lets the menu be shown and painted before it is grabbed.
    file.menu()->popup(window->mapToGlobal(QPoint(10, 30)));
    AfxTest::runFor(50);
    const QImage grab = file.menu()->grab().toImage();
    const QString dir = QDir::temp().filePath(QStringLiteral("celvane-afx-grabs"));
    QDir().mkpath(dir);
    EXPECT_TRUE(grab.save(dir + QStringLiteral("/menu.png")));
    EXPECT_TRUE(window->grab().save(dir + QStringLiteral("/frame.png")));
    // Not a blank grab: more than one colour, and dark text pixels.
    ASSERT_FALSE(grab.isNull());
    int dark = 0;
    // The top-left pixel is the reference colour; a single pixel that differs from it is enough to
    // set varied.
    const QRgb first = grab.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < grab.height(); ++y)
        for (int x = 0; x < grab.width(); ++x) {
            const QRgb p = grab.pixel(x, y);
            varied |= p != first;
            // Grey values run from 0 to 255, and those below 96 count as dark.
            dark += qGray(p) < 96 ? 1 : 0;
        }
    EXPECT_TRUE(varied);
    EXPECT_GT(dark, 50);
    file.menu()->hide();
}
