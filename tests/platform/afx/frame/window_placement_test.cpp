// The main frame's placement between runs: the rule that brings a window
// lying off every screen back, the store's keys, and the frame closed in
// its normal, maximised and minimised states and shown again as it was.
#include "afx/app/settings_store.h"
#include "afx/app/winapp.h"
#include "afx/frame/frame_wnd.h"
#include "afx/frame/window_placement.h"

#include "platform/afx/support/afx_fixture.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

TEST(WindowPlacement, AWindowOffEveryScreenComesBackOntoTheNearest)
{
    // Two screens side by side with different heights: the first covers x 0 to 1439, the second x
    // 1440 to 2719.
    const std::vector<QRect> screens{QRect(0, 0, 1440, 900), QRect(1440, 0, 1280, 1024)};
    struct Case {
        QRect normal;
        QRect shown;
        const char* what;
    };
    // A window that meets a screen keeps its place, even with a negative x. Otherwise it is pushed
    // in just as far as needed: the right edge of the second screen is 1440 + 1280 = 2720, so a
    // window 800 wide lands at x 1920 and keeps its y of 200. One larger than the screen is cut to
    // the screen's size.
    const Case cases[] = {
        {QRect(100, 80, 800, 600), QRect(100, 80, 800, 600), "on the first screen"},
        {QRect(1300, 50, 800, 600), QRect(1300, 50, 800, 600), "across both"},
        {QRect(-700, 100, 800, 600), QRect(-700, 100, 800, 600), "partly off, still meeting a screen"},
        {QRect(5000, 200, 800, 600), QRect(1920, 200, 800, 600), "right of everything: the second screen"},
        {QRect(-3000, -2000, 800, 600), QRect(0, 0, 800, 600), "above left: the first screen"},
        {QRect(100, 3000, 2000, 1500), QRect(0, 0, 1440, 900), "larger than its screen"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowPlacement::onScreen(c.normal, screens), c.shown) << c.what;
    EXPECT_EQ(WindowPlacement::onScreen(QRect(5000, 0, 10, 10), {}), QRect(5000, 0, 10, 10)) << "no screen known";
}

TEST(WindowPlacement, WrittenAndReadOnlyWhenWhole)
{
    // The memory store is shared by all CSettingsStore objects and outlives them, so it is emptied
    // before and after the test.
    CSettingsStore::resetMemoryStore();
    CSettingsStore store;
    // The negative x checks that the sign survives the text form of the rectangle.
    const WindowPlacement placement{QRect(-20, 30, 700, 500), SW_SHOWMAXIMIZED};
    ASSERT_TRUE(placement.write(store, QStringLiteral("Test/WindowPlacement")));
    const auto back = WindowPlacement::read(store, QStringLiteral("Test/WindowPlacement"));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->normal, placement.normal);
    EXPECT_EQ(back->showCommand, SW_SHOWMAXIMIZED);

    EXPECT_FALSE(WindowPlacement::read(store, QStringLiteral("Test/None")).has_value());
    // Too few numbers, a part that is no number, and a width of zero. The show command written
    // beside them is valid, so the rectangle alone causes the refusal.
    for (const char* rect : {"1,2,3", "a,2,3,4", "1,2,0,4"}) {
        ASSERT_TRUE(store.CreateKey(QStringLiteral("Test/Bad")));
        store.Write(QStringLiteral("MainWindowRect"), QString::fromLatin1(rect));
        store.Write(QStringLiteral("ShowCmd"), SW_SHOWNORMAL);
        EXPECT_FALSE(WindowPlacement::read(store, QStringLiteral("Test/Bad")).has_value()) << rect;
    }
    // The store still stands in Test/Bad from the loop. The rectangle is now whole, which leaves
    // the show command as the reason for the refusal.
    store.Write(QStringLiteral("MainWindowRect"), QStringLiteral("1,2,3,4"));
    store.Write(QStringLiteral("ShowCmd"), SW_SHOWMINIMIZED);
    EXPECT_FALSE(WindowPlacement::read(store, QStringLiteral("Test/Bad")).has_value()) << "never minimised";
    CSettingsStore::resetMemoryStore();
}

namespace {

// Overrides nothing, so the placement is kept and reloaded by what CWinAppEx does by itself.
struct PlacementApp : CWinAppEx {};

} // namespace

TEST(WindowPlacement, TheFrameComesBackWhereAndHowItWasClosed)
{
    AfxTest::ThreadScope scope;
    CSettingsStore::resetMemoryStore();
    PlacementApp app;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Taken relative to the real screen, because a place off every screen would be moved on reload
    // and the comparison below would fail.
    const QRect place(screen.x() + 40, screen.y() + 30, 420, 300);
    struct Case {
        const char* state;
        int showCommand;
    };
    for (const Case c :
         {Case{"normal", SW_SHOWNORMAL}, Case{"maximised", SW_SHOWMAXIMIZED}, Case{"minimised", SW_SHOWMINIMIZED}}) {
        SCOPED_TRACE(c.state);
        auto* frame = new CFrameWnd;
        ASSERT_TRUE(frame->LoadFrame(0));
        app.m_pMainWnd = frame;
        EXPECT_FALSE(app.ReloadWindowPlacement(frame)) << "nothing stored yet";
        // Set before the state changes, so that this is the normal rectangle that a maximised or
        // minimised frame goes back to.
        frame->widget()->setGeometry(place);
        frame->ActivateFrame(c.showCommand);
        AfxTest::runFor(10);
        frame->SendMessage(WM_CLOSE); // the main frame keeps its placement as it closes
        // The frame is gone once the message returns and the application has let go of it, so the
        // old pointer must not be used from here on.
        EXPECT_EQ(app.m_pMainWnd, nullptr);

        // A second frame with the same application and store plays the part of the next run.
        auto* again = new CFrameWnd;
        ASSERT_TRUE(again->LoadFrame(0));
        app.m_pMainWnd = again;
        ASSERT_TRUE(app.ReloadWindowPlacement(again));
        AfxTest::runFor(10);
        // The normal geometry is compared because the plain geometry of a maximised widget is that
        // of its maximised state.
        EXPECT_EQ(again->widget()->normalGeometry(), place);
        EXPECT_FALSE(again->widget()->isMinimized()) << "a program never starts minimised";
        EXPECT_EQ(again->widget()->isMaximized(), c.showCommand == SW_SHOWMAXIMIZED);
        again->DestroyWindow();
        app.m_pMainWnd = nullptr;
        // Emptied after each state, since the next round begins by expecting that nothing is
        // stored.
        CSettingsStore::resetMemoryStore();
    }

    // Stored off every screen: shown on one.
    CSettingsStore store;
    // Written straight to the store, which also pins the key that ReloadWindowPlacement reads.
    ASSERT_TRUE((WindowPlacement{QRect(screen.right() + 4000, 100, 300, 200), SW_SHOWNORMAL})
                    .write(store, QStringLiteral("Workspace/WindowPlacement")));
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->LoadFrame(0));
    ASSERT_TRUE(app.ReloadWindowPlacement(frame));
    // Meeting the screen is enough here; the exact place depends on the size of the screen the
    // test runs on.
    EXPECT_TRUE(screen.intersects(frame->widget()->geometry()));
    frame->DestroyWindow();
    CSettingsStore::resetMemoryStore();
}
