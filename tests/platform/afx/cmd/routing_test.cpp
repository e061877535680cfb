// Command routing and update passes on a fixture of plain command targets:
// an application, a document, a view, a child frame, panes, a status bar
// and a main frame whose OnCmdMsg offers commands in nine steps, as the
// program's main frame does.
#include "afx/app/report.h"
#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/command_route.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One log shared by the handlers and panes below. It is global, so it outlives a fixture and must
// be cleared before a routing whose entries are examined; the handler that ran is then the last
// entry.
std::vector<std::string> calls;

// Every fixture class answers command 100 + its own number, and records the
// calls it gets.
struct TestApp : CCmdTarget {
    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    void OnAppCommand() { calls.push_back("app"); }
    void OnShared() { calls.push_back("app shared"); }
    // Seen in the update pass for 150: the application also has a command handler for that id, yet
    // the item ends disabled because this handler has already decided.
    void OnUpdateShared(CCmdUI* ui) { ui->Enable(false); }
    bool OnRecent(UINT id) { return calls.push_back("recent " + std::to_string(id)), true; }
};

struct TestDocument : CCmdTarget {
    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    void OnDocument() { calls.push_back("document"); }
};

struct TestView : CCmdTarget {
    TestDocument* document = nullptr;
    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override
    {
        return ViewRoute{*this, document}.route(id, code, extra, info);
    }
    void OnView() { calls.push_back("view"); }
    void OnUpdateView(CCmdUI* ui) { ui->SetCheck(1); }
    // Gives the update back to the routing, so a target further along can answer: 150 goes on to
    // the application and 106 to the child frame.
    void OnUpdatePassOn(CCmdUI* ui) { ui->ContinueRouting(); }
    void OnThrow() { throw std::runtime_error("handler failed"); }
};

struct TestChildFrame : CCmdTarget {
    TestView* view = nullptr;
    TestApp* app = nullptr;
    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override
    {
        // A child frame's chain is its view (and through it the document), then its own map, then
        // the application. The main frame is not part of it, so 105 sent to a child is refused.
        return FrameRoute{*this, nullptr, view, app}.route(id, code, extra, info);
    }
    void OnChild() { calls.push_back("child"); }
    void OnUpdateChild(CCmdUI* ui) { ui->SetCheck(2); }
};

struct TestPane : CCmdTarget {
    std::string name;
    UINT id = 0;
    explicit TestPane(std::string n, UINT handled) : name(std::move(n)), id(handled) {}
    // Logs the question before deciding, so a test can count offers as well as handled commands.
    // Codes other than CN_COMMAND are declined, which means a pane takes no part in update
    // handlers.
    bool OnCmdMsg(UINT cmd, int code, void*, AFX_CMDHANDLERINFO* info) override
    {
        calls.push_back("ask " + name);
        if (cmd != id || code != CN_COMMAND)
            return false;
        // A caller that passes info only wants to know who would handle the command: the pane
        // names itself as the target and leaves its bare name out of the log, the sign that it
        // ran.
        if (info)
            info->pTarget = this;
        else
            calls.push_back(name);
        return true;
    }
};

// The main frame's nine steps: routing flag, routing frame, active child,
// pane context menus, own map, focused pane (not the cut pane), cut pane,
// status bar, application.
struct TestMainFrame : CCmdTarget {
    TestChildFrame* activeChild = nullptr;
    TestPane paneMenus{"pane menus", 300};
    std::vector<TestPane*> panes;
    TestPane* focused = nullptr;
    TestPane* cutPane = nullptr;
    TestPane statusBar{"status bar", 301};
    TestApp* app = nullptr;
    static inline bool routingCommand = false;
    // Copies taken inside OnFrame, because the flag and the routing frame are both reset by the
    // time OnCmdMsg has returned to the test.
    bool flagSeenInHandler = false;
    CCmdTarget* routingFrameSeen = nullptr;

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    void OnFrame()
    {
        flagSeenInHandler = routingCommand;
        routingFrameSeen = AfxGetRoutingFrame();
        calls.push_back("frame");
    }

    bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override
    {
        // Raises the flag while its member is initialised and lowers it in the destructor, so each
        // early return below, and an exception from a handler, leaves it false.
        struct Flag {
            bool previous = std::exchange(routingCommand, true);
            ~Flag() { routingCommand = false; }
        } flag;
        // Makes this frame the answer of AfxGetRoutingFrame for the handlers called below; leaving
        // the function, by return or by throw, puts the previous frame back.
        RoutingFrameScope scope(this);
        // The child's chain ends at the application, so the application's ids are taken here,
        // ahead of this frame's own map: 101 is in both maps and runs the application's handler.
        if (activeChild && activeChild->OnCmdMsg(id, code, extra, info))
            return true;
        if (paneMenus.OnCmdMsg(id, code, extra, info))
            return true;
        // Looks in this frame's map directly; calling OnCmdMsg on itself here would start the nine
        // steps again without end.
        if (CommandRoute::ownMap(*this, id, code, extra, info))
            return true;
        // A focused pane is matched by pointer, so a null focus or a focus on something outside
        // the list asks nobody. The cut pane is left out because the next step asks it whatever
        // has the focus; otherwise it would be asked twice.
        for (TestPane* pane : panes)
            if (pane == focused && pane != cutPane)
                if (pane->OnCmdMsg(id, code, extra, info))
                    return true;
        if (cutPane && cutPane->OnCmdMsg(id, code, extra, info))
            return true;
        if (statusBar.OnCmdMsg(id, code, extra, info))
            return true;
        // Reached with an active child too, but it matters most without one, when no earlier step
        // has offered the command to the application.
        return app && app->OnCmdMsg(id, code, extra, info);
    }
};

const MessageMap* TestApp::GetThisMessageMap()
{
    // Static, as the map returned by pointer refers to these entries after the call ends. The two
    // entries for 150 differ in their code, one for the command and one for its update. The range
    // is inclusive and holds 16 ids: 57631 is in, 57632 is not.
    static constexpr MessageMapEntry entries[] = {
        onCommand<&TestApp::OnAppCommand>(101),
        onCommand<&TestApp::OnShared>(150),
        onUpdate<&TestApp::OnUpdateShared>(150),
        onCommandRangeEx<&TestApp::OnRecent>(57616, 57631),
    };
    static constexpr MessageMap map{&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}

const MessageMap* TestDocument::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {onCommand<&TestDocument::OnDocument>(102)};
    static constexpr MessageMap map{&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}

const MessageMap* TestView::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        onCommand<&TestView::OnView>(103),        onUpdate<&TestView::OnUpdateView>(103),
        onUpdate<&TestView::OnUpdatePassOn>(150),
        onCommand<&TestView::OnView>(106), // its child frame's command too: the view is asked first
        onUpdate<&TestView::OnUpdatePassOn>(106), onCommand<&TestView::OnThrow>(199),
    };
    static constexpr MessageMap map{&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}

const MessageMap* TestChildFrame::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        onCommand<&TestChildFrame::OnChild>(104),
        onCommand<&TestChildFrame::OnChild>(106),
        onUpdate<&TestChildFrame::OnUpdateChild>(106),
    };
    static constexpr MessageMap map{&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}

const MessageMap* TestMainFrame::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        onCommand<&TestMainFrame::OnFrame>(105),
        onCommand<&TestMainFrame::OnFrame>(101), // the application's id: the child's chain reaches it first
    };
    static constexpr MessageMap map{&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}

class Routing : public ::testing::Test {
protected:
    // Wires the targets with plain pointers that own nothing; the fixture's members live as long
    // as the test. The focus stays null, so a test that needs a focused pane sets it itself.
    void SetUp() override
    {
        calls.clear();
        view.document = &document;
        child.view = &view;
        child.app = &app;
        frame.activeChild = &child;
        frame.panes = {&cut, &checker, &convert};
        frame.cutPane = &cut;
        frame.app = &app;
    }
    // Without info the command runs; with info the same path is walked but the handler is just
    // reported.
    bool route(UINT id, AFX_CMDHANDLERINFO* info = nullptr) { return frame.OnCmdMsg(id, CN_COMMAND, nullptr, info); }

    TestApp app;
    TestDocument document;
    TestView view;
    TestChildFrame child;
    TestPane cut{"cut", 200};
    TestPane checker{"checker", 201};
    TestPane convert{"convert", 202};
    TestMainFrame frame;
};

} // namespace

TEST_F(Routing, EachTargetGetsItsCommandsInTheNineStepOrder)
{
    const struct {
        UINT id;
        const char* handledBy;
    } cases[] = {
        {103, "view"},       {102, "document"}, {104, "child"}, {101, "app"}, // through the child's chain first
        {300, "pane menus"}, {105, "frame"},    {200, "cut"},   {301, "status bar"},
        {106, "view"}, // the view's and its child frame's: the view is asked first
    };
    // The last entry is compared because panes asked on the way leave theirs before it: 200 gives
    // "ask pane menus", "ask cut", "cut".
    for (const auto& c : cases) {
        calls.clear();
        EXPECT_TRUE(route(c.id)) << c.id;
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), c.handledBy) << c.id;
    }
    EXPECT_FALSE(TestMainFrame::routingCommand) << "cleared after the routing";
    EXPECT_EQ(AfxGetRoutingFrame(), nullptr);
}

TEST_F(Routing, FlagAndRoutingFrameHoldDuringTheHandler)
{
    frame.activeChild = nullptr;
    EXPECT_TRUE(route(105));
    EXPECT_TRUE(frame.flagSeenInHandler);
    EXPECT_EQ(frame.routingFrameSeen, &frame);
}

TEST_F(Routing, FocusedPaneAskedOnceCutPaneAlways)
{
    // The loop over the panes skips the focused cut pane and the step after it asks, hence one
    // entry. An id that nobody handles makes the routing pass through all the steps.
    frame.focused = &cut;
    EXPECT_FALSE(route(999));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ask cut"), 1) << "the focused cut pane is asked once";
    calls.clear();
    frame.focused = &checker;
    EXPECT_TRUE(route(201));
    calls.clear();
    frame.focused = nullptr; // focus on a control inside a pane matches no pane
    EXPECT_FALSE(route(201));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ask checker"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ask cut"), 1);
}

TEST_F(Routing, AskingFormRunsNothing)
{
    for (UINT id : {103u, 102u, 101u, 105u, 200u}) {
        calls.clear();
        AFX_CMDHANDLERINFO info;
        EXPECT_TRUE(route(id, &info)) << id;
        EXPECT_NE(info.pTarget, nullptr);
        // A search for "ask " from position 0 yields 0 just when the entry starts with it, so a
        // bare name or a handler's entry fails here.
        for (const std::string& call : calls)
            EXPECT_EQ(call.rfind("ask ", 0), 0u) << "ran " << call;
    }
    AFX_CMDHANDLERINFO info;
    EXPECT_FALSE(route(4242, &info));
    EXPECT_EQ(info.pTarget, nullptr);
}

TEST_F(Routing, RangeEntriesAndDefaultChainOfAChildFrame)
{
    EXPECT_TRUE(child.OnCmdMsg(57620, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(calls.back(), "recent 57620");
    EXPECT_FALSE(child.OnCmdMsg(57632, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(child.OnCmdMsg(105, CN_COMMAND, nullptr, nullptr)) << "the main frame is not on a child's chain";
}

TEST_F(Routing, ThrowingHandlerReportedOnceAndRoutingFrameRestored)
{
    int reports = 0;
    auto previous = AfxSetReportHook([&](std::exception_ptr, const QString&) { ++reports; });
    // An outer routing frame that differs from both null and the main frame, so the check after
    // the throw can tell a restored value from one merely cleared.
    RoutingFrameScope outer(&child);
    // The guard stands outside the routing: the view's exception first unwinds the main frame's
    // OnCmdMsg, running its destructors, and then reaches the report hook once.
    AfxCallGuardedVoid(QStringLiteral("WM_COMMAND"), [&] { route(199); });
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(AfxGetRoutingFrame(), &child) << "the previous routing frame is back";
    EXPECT_FALSE(TestMainFrame::routingCommand);
    // The hook refers to the local counter, so it has to be replaced before this function returns.
    AfxSetReportHook(previous);
}

namespace {

// An item that records what an update pass set on it.
struct RecordingItem : CCmdUI {
    // Minus one means never set, which keeps an untouched state apart from a disabled or unchecked
    // item with 0.
    int enabled = -1;
    int checked = -1;
    int touches = 0;
    void Enable(bool on) override
    {
        // Tells DoUpdate that a handler has settled the enabled state. Without it the default step
        // would look for a command handler and enable 150 again, since the application has one.
        m_bEnableChanged = true;
        if (enabled != int(on))
            ++touches;
        enabled = on;
    }
    void SetCheck(int check) override
    {
        if (checked != check)
            ++touches;
        checked = check;
    }
};

} // namespace

TEST_F(Routing, UpdatePassStatesAndUnhandledItemsDisabled)
{
    struct Case {
        UINT id;
        int enabled;
        int checked;
    } cases[] = {
        {103, 1, 1},    // the view's update handler checks it; its command handler enables it
        {150, 0, -1},   // the view passes the update on, the application disables it
        {106, 1, 2},    // the view passes the update on, its child frame's handler checks it
        {102, 1, -1},   // no update handler, a command handler: enabled
        {57617, 1, -1}, // a range command handler
        {4242, 0, -1},  // nobody handles it: disabled
    };
    for (const Case& c : cases) {
        // A new item for each case, so that no state is carried over and the -1 values in the
        // table mean what they say.
        RecordingItem item;
        item.m_nID = c.id;
        item.DoUpdate(&frame, true);
        EXPECT_EQ(item.enabled, c.enabled) << c.id;
        EXPECT_EQ(item.checked, c.checked) << c.id;
    }
}
