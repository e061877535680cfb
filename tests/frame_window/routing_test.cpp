// The frame's nine routing places, their order, the routing flag and what
// it silences, and the undo switch.
#include "frame_fixture.h"

#include "undo/undomanager.h"

#include "afx/cmd/cmd_ui.h"

#include <QEventLoop>

#include <QTimer>
#include <algorithm>

namespace Kestrova::FrameTest {
namespace {

// The tests send this id to reach the last place, since the application is what answers it here.
constexpr UINT ID_APP_EXIT = 57665;

// The frame with a recording focus pane (3990), a recording cut panel
// (3120) and, on request, a recording active child.
class Routing : public FrameFixture {
protected:
    // The panes are registered before start(). The cut entry already in the frame is dropped
    // first, so the recorder is the one entry registered under cutPanelId and place 7 leads to it.
    void SetUp() override
    {
        FrameFixture::SetUp();
        dropCutPanel(frame->d());
        frame->d().registerBar(testPaneEntry(cut, MainFramePrivate::cutPanelId, 33168));
        frame->d().registerBar(testPaneEntry(other, 3990, 33176));
        ASSERT_TRUE(start());
    }
    // Call it after SetUp, since the child needs the started frame as its parent. A failing ASSERT
    // leaves just this helper and not the calling test, which would then go on with a child that
    // is null or not active.
    void openChild()
    {
        child = new RecordingChild;
        ASSERT_TRUE(child->LoadFrame(0, WS_CHILD, frame));
        child->MDIActivate();
        ASSERT_EQ(frame->MDIGetActive(), child);
    }
    // The handler that would run (the asking form runs nothing).
    // How often a recorder was asked for id.
    static long asked(const std::vector<UINT>& record, UINT id) { return std::count(record.begin(), record.end(), id); }
    // Passing an info block makes OnCmdMsg look the handler up instead of running it. info.pTarget
    // is read only after a true answer, and an id that nobody takes gives nullptr. The code
    // matters too: the status bar is found with CN_UPDATE_COMMAND_UI, not with the default.
    CCmdTarget* target(UINT id, int code = CN_COMMAND)
    {
        AFX_CMDHANDLERINFO info;
        return frame->OnCmdMsg(id, code, nullptr, &info) ? info.pTarget : nullptr;
    }
    RecordingPane cut;
    RecordingPane other;
    RecordingChild* child = nullptr;
};

TEST_F(Routing, AnUnhandledCommandAsksEveryPlaceAndAnswersFalse)
{
    openChild();
    // Place 6 depends on the focus, so the pane has to be visible and hold the focus. Qt applies
    // setFocus only once the window is active, which is why the window is activated before the
    // command is sent.
    other.dockWidget()->show();
    other.widget()->setFocus();
    QApplication::setActiveWindow(frame->widget());
    // With no info block this is the running form. No place handles 40999, so the command passes
    // through the whole route, and each recorder must have been asked exactly once.
    EXPECT_FALSE(frame->OnCmdMsg(40999, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(asked(child->asked, 40999), 1) << "place 3";
    EXPECT_EQ(asked(cut.asked, 40999), 1) << "place 7";
    EXPECT_EQ(asked(other.asked, 40999), 1) << "place 6";
    EXPECT_FALSE(MainFrame::routingCommand);
}

TEST_F(Routing, EachPlaceAnswersInItsTurn)
{
    // The frame's own map (place 5) before the panels.
    EXPECT_EQ(target(32818), frame);
    // Asking stops at the first answer. A count of 0 therefore shows that the frame's map comes
    // before the cut panel, where a wrong order would leave 1.
    EXPECT_EQ(asked(cut.asked, 32818), 0);
    // The status bar (place 8) after the cut panel (place 7).
    EXPECT_EQ(target(ID_INDICATOR_POSITION, CN_UPDATE_COMMAND_UI), &frame->GetStatusBar());
    // Here the count of 1 shows the reverse: the cut panel was asked and declined before the
    // status bar answered. The three ids differ, so their counts stay apart without clearing the
    // record.
    EXPECT_EQ(asked(cut.asked, ID_INDICATOR_POSITION), 1);
    // The application last (place 9).
    EXPECT_EQ(target(ID_APP_EXIT), &theApp);
    EXPECT_EQ(asked(cut.asked, ID_APP_EXIT), 1);
}

TEST_F(Routing, WithAnActiveChildTheApplicationAnswersThroughTheChild)
{
    openChild();
    EXPECT_EQ(target(ID_APP_EXIT), &theApp);
    // The target is the application, yet the child recorded the question, so the child passed it
    // on itself. Without a child the same id reaches the application through the cut panel, as the
    // test above shows.
    EXPECT_EQ(asked(child->asked, ID_APP_EXIT), 1);
    EXPECT_EQ(asked(cut.asked, ID_APP_EXIT), 0) << "answered in place 3, before the panels";
}

TEST_F(Routing, TheFocusedPanelItselfIsAskedOnceAndTheCutPanelAlways)
{
    // Only the exact focus widget counts for place 6. With the other pane focused, it handles
    // 40001 and the cut panel is never reached (1, 0). With a child control of that pane focused,
    // the pane is passed over and the cut panel handles the command (0, 1).
    struct Case {
        const char* focus;
        int otherHandled;
        int cutHandled;
    };
    for (const Case& c : {Case{"other panel", 1, 0}, Case{"control inside it", 0, 1}, Case{"cut panel", 0, 1}}) {
        SCOPED_TRACE(c.focus);
        other.handled = cut.handled = 0;
        cut.asked.clear();
        QWidget* focus = std::string(c.focus) == "cut panel" ? cut.widget() : other.widget();
        // The control is created in each round but shown in one, and in the other two it stays
        // hidden and out of the way. Being a local, it is destroyed before its parent pane, which
        // drops it from its list of children.
        QWidget inside(focus);
        if (std::string(c.focus) == "control inside it") {
            inside.show();
            focus = &inside;
        }
        focus->setFocusPolicy(Qt::StrongFocus);
        other.dockWidget()->show();
        cut.dockWidget()->show();
        frame->widget()->activateWindow();
        QApplication::setActiveWindow(frame->widget());
        focus->setFocus();
        QApplication::processEvents();
        // The expected counts mean nothing if the focus landed elsewhere, so the test stops here
        // in that case.
        ASSERT_EQ(QApplication::focusWidget(), focus);
        EXPECT_TRUE(frame->OnCmdMsg(40001, CN_COMMAND, nullptr, nullptr));
        EXPECT_EQ(other.handled, c.otherHandled);
        EXPECT_EQ(cut.handled, c.cutHandled);
        // A focused cut panel could be reached both as the focused pane and as the cut panel. The
        // expected count of 1 rules out a second question, and 0 in the first case shows that the
        // other pane's answer ended the route.
        EXPECT_EQ(asked(cut.asked, 40001), c.cutHandled) << "the cut panel is asked once, focused or not";
    }
}

TEST_F(Routing, AThrowingHandlerIsReportedAndTheFlagCleared)
{
    // The exception does not leave OnCmdMsg: it becomes a message box, and the command counts as
    // unhandled. If the flag stayed set, later commands would be taken for nested ones.
    EXPECT_FALSE(frame->OnCmdMsg(40002, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(MainFrame::routingCommand);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("pane failed"))) << boxes[0].toStdString();
    EXPECT_EQ(AfxGetRoutingFrame(), nullptr) << "the routing frame is restored";
}

TEST_F(Routing, ANestedRoutingOfTheSameCommandAnswersFalse)
{
    // Starts as true so that the false expected below can come only from the inner call. If the
    // question never appeared, the test would fail.
    bool nested = true;
    std::function<void()> inner;
    // A modal loop inside a command: the frame's and status bar's timers
    // do nothing until the command returns.
    const int before = frame->GetStatusBar().refreshCount();
    boxAnswer = [&](const QString&, unsigned) {
        nested = frame->OnCmdMsg(32818, CN_COMMAND, nullptr, nullptr);
        EXPECT_TRUE(MainFrame::routingCommand);
        // Six seconds cover two of the status bar's three-second cycles, so an unchanged count is
        // not a matter of too short a wait.
        clock.advance(6000);
        EXPECT_EQ(frame->GetStatusBar().refreshCount(), before) << "timers idle while a command routes";
        return IDNO;
    };
    // The box appears only when undo is being switched off. With undo already off, boxAnswer would
    // never run and nothing nested would be tested.
    ASSERT_TRUE(undoEnabled);
    EXPECT_TRUE(frame->OnCmdMsg(32818, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(nested);
    EXPECT_FALSE(MainFrame::routingCommand);
    clock.advance(3000);
    EXPECT_GT(frame->GetStatusBar().refreshCount(), before);
}

TEST_F(Routing, PaneMenuCommandsShowAndHideTheirPane)
{
    // Shown first, so the first command must hide the pane and the second must show it again.
    other.dockWidget()->show();
    EXPECT_TRUE(frame->OnCmdMsg(3990, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(other.IsVisible());
    EXPECT_TRUE(frame->OnCmdMsg(3990, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(other.IsVisible());
}

// The undo switch: switching off asks first; No keeps every history, Yes
// clears them; switching on asks nothing.
TEST_F(Routing, UndoSwitchAsksOnlyWhenSwitchingOff)
{
    struct Case {
        bool startOn;
        int answer;
        bool endOn;
        std::size_t questions;
    };
    for (const Case& c : {Case{true, IDNO, true, 1}, Case{true, IDYES, false, 1}, Case{false, IDYES, true, 0}}) {
        SCOPED_TRACE(testing::Message() << c.startOn << " " << c.answer);
        SetUndoEnabled(c.startOn);
        // Set after the starting state is in place, so whatever is read back below is the work of
        // ToggleUndo.
        Property::theProp.mainSection.undoDataExists.set(true);
        boxes.clear();
        boxAnswer = [&](const QString&, unsigned) { return c.answer; };
        frame->ToggleUndo();
        EXPECT_EQ(undoEnabled, c.endOn);
        EXPECT_EQ(boxes.size(), c.questions);
        // For on and Yes this gives false || false, so the mark must be gone. For on and No, endOn
        // is true, and for off to on it is true as well, so the mark must survive.
        EXPECT_EQ(Property::theProp.mainSection.undoDataExists.get(), c.endOn || !c.startOn)
            << "only switching off clears the histories";
    }
    // The switch is global and outlives the frame of this test, so it is put back for the tests
    // that follow.
    SetUndoEnabled(true);
}

TEST_F(Routing, UndoSwitchUpdateFollowsTheSetting)
{
    struct Ui : CCmdUI {
        void Enable(bool on) override { enabled = on; }
        void SetCheck(int check) override { checked = check; }
        bool enabled = true;
        // Neither expected value is -1, so an update that never calls SetCheck shows up as a
        // mismatch.
        int checked = -1;
    };
    // Each call starts from a new Ui, so no state from an earlier update can pass for an answer.
    auto update = [&] {
        Ui ui;
        ui.m_nID = 32818;
        frame->OnCmdMsg(32818, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        return std::pair(ui.enabled, ui.checked);
    };
    SetUndoEnabled(true);
    EXPECT_EQ(update(), std::pair(true, 0));
    SetUndoEnabled(false);
    EXPECT_EQ(update(), std::pair(true, 1)) << "checked while undo is paused";
    // Undo is still switched off here, so the missing check mark comes from the count of 0, which
    // outranks the setting and also disables the command.
    Property::theProp.mainSection.undoCount.set(0);
    EXPECT_EQ(update(), std::pair(false, 0));
    Property::theProp.mainSection.undoCount.set(30);
    SetUndoEnabled(true);
}

} // namespace
} // namespace Kestrova::FrameTest
