// The main frame's MDI tab groups with test child frames: the view mode and
// its setting, next and previous view, moving all tabs to a neighbour group
// (also when a move fails), the sort commands, the tab context menu's
// flags, the visible-view snapshot and the tab-group view helpers, and a
// grab of two tab groups.
#include "frame_fixture.h"
#include "frame_window/support/child_frames.h"

#include "common/app/app_base.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/wnd/menu.h"

#include <QAction>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>

namespace Kestrova::FrameTest {
namespace {

using TestFrames::ChildFrames;

// Lets posted layout and paint events run for about ms milliseconds before the test reads
// rectangles or takes a picture.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// What a command's update handler asked for. The defaults stand for a handler that never spoke:
// enabled, and -1 for no check state set, which differs from 0 for explicitly unchecked.
struct UpdateState {
    bool enabled = true;
    int checked = -1;
    bool operator==(const UpdateState&) const = default;
};

// Runs the started main frame with test documents. Commands and their updates go straight to the
// frame's OnCmdMsg, and the results are read back from the tab groups, the active child and the
// settings.
class Tabs : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        frame->widget()->resize(900, 600);
        // Most tests here reason about tab groups from their first line, so a start in window view
        // ends them at once.
        ASSERT_TRUE(frame->AreMDITabs()) << "tab groups by default";
    }
    void TearDown() override
    {
        // The documents close while the frame that holds their child frames still exists; the base
        // class takes the frame down afterwards.
        children.closeAll();
        FrameFixture::TearDown();
    }
    // Asks for a command's state as a menu or toolbar would, with a stub that records the calls
    // and touches no real item.
    UpdateState update(UINT id)
    {
        struct Ui : CCmdUI {
            void Enable(bool on) override { state.enabled = on; }
            void SetCheck(int check) override { state.checked = check; }
            // Radio marks and check marks land in the same field, so tests need not know which one
            // a handler uses.
            void SetRadio(bool on) override { state.checked = on ? 1 : 0; }
            UpdateState state;
        } ui;
        ui.m_nID = id;
        // The answer is not looked at: an id that nobody handles leaves the defaults, so an
        // enabled state alone does not show that a handler ran.
        frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        return ui.state;
    }
    // Sends the command without asking for its state first. Tests use this to send disabled
    // commands and see that the handler refuses by itself.
    void command(UINT id) { frame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    CMDIClientAreaWnd& client() const { return frame->m_wndClientArea; }
    // A reference to the live list, which grows and shrinks as tabs move between groups.
    const std::vector<CMFCTabCtrl*>& groups() const { return client().GetMDITabGroups(); }
    // Opens image documents from left to right, without path and with kind 0. The last one opened
    // is the active one.
    std::vector<CDocument*> open(std::initializer_list<const char*> titles)
    {
        std::vector<CDocument*> documents;
        for (const char* title : titles)
            documents.push_back(children.image(QString::fromUtf8(title)));
        return documents;
    }
    // The titles of each group's tabs.
    std::vector<QStringList> layout() const
    {
        std::vector<QStringList> out;
        for (CMFCTabCtrl* group : groups()) {
            out.emplace_back();
            for (int i = 0; i < group->GetTabsNum(); ++i)
                out.back() << static_cast<CFrameWnd*>(group->GetTabWnd(i))->GetActiveDocument()->GetTitle();
        }
        return out;
    }
    // Empty when no child is active or the active one has no document, so a failed lookup shows as
    // a title mismatch and not as a crash.
    QString activeTitle() const
    {
        CMDIChildWndEx* child = frame->MDIGetActive();
        return child && child->GetActiveDocument() ? child->GetActiveDocument()->GetTitle() : QString();
    }
    void activate(CDocument* document) { client().SetActiveTab(ChildFrames::frameOf(document)->GetSafeHwnd()); }

    ChildFrames children;
};

TEST_F(Tabs, TheViewModeSwitchesAndIsStored)
{
    auto& settings = Property::frameSettings();
    open({"a", "b", "c"});
    // 33008 chooses tab view and 33009 window view. They act as a radio pair: the mode in force is
    // checked and the other one is not.
    EXPECT_EQ(update(33008), (UpdateState{true, 1}));
    EXPECT_EQ(update(33009), (UpdateState{true, 0}));

    command(33009);
    EXPECT_FALSE(frame->AreMDITabs());
    EXPECT_FALSE(settings.tabbedDocumentView.get());
    // In window view the same three children are subwindows of the MDI area; none is lost or
    // closed by the switch.
    EXPECT_EQ(client().mdiArea()->subWindowList().size(), 3);
    EXPECT_EQ(activeTitle(), QStringLiteral("c"));
    EXPECT_TRUE(ViewActivationEnabled);
    // Preset to the opposite of the expected value, so a call that does not write to it fails the
    // check.
    bool maximized = true;
    frame->MDIGetActive(&maximized);
    EXPECT_FALSE(maximized) << "maximised only in single-view mode";
    EXPECT_EQ(update(33008), (UpdateState{true, 0}));
    EXPECT_EQ(update(33009), (UpdateState{true, 1}));
    EXPECT_EQ(update(33002), (UpdateState{true, -1})) << "arranging windows needs window view";

    command(33008);
    EXPECT_TRUE(frame->AreMDITabs());
    EXPECT_TRUE(settings.tabbedDocumentView.get());
    EXPECT_EQ(layout(), (std::vector<QStringList>{{"a", "b", "c"}}));
    EXPECT_EQ(update(33002).enabled, false);

    // Two groups: window view is refused.
    client().MDITabNewGroup(true);
    // Window view has no groups to put the tabs back into, so with two of them the command is
    // disabled, and sending it anyway must change nothing.
    ASSERT_EQ(groups().size(), 2u);
    EXPECT_EQ(update(33009), (UpdateState{false, 0}));
    command(33009);
    EXPECT_TRUE(frame->AreMDITabs());
    EXPECT_EQ(groups().size(), 2u);
    EXPECT_EQ(update(33008), (UpdateState{true, 1})) << "never disabled";

    // Tab view chosen in tab view changes nothing, not even the setting.
    settings.tabbedDocumentView.set(false);
    // The setting is made to disagree with the mode on purpose. Had the command stored its choice
    // again, the value would now be true.
    command(33008);
    EXPECT_FALSE(settings.tabbedDocumentView.get());
    // Brings the setting back in step with the mode the frame is really in.
    settings.tabbedDocumentView.set(true);
}

TEST_F(Tabs, WindowViewMaximisesTheActiveChildInSingleViewMode)
{
    auto& settings = Property::frameSettings();
    open({"a", "b"});
    // Has to be set before the switch, because going to window view is the moment when the child
    // is maximised.
    settings.sdiMode.set(true);
    command(33009);
    // Starts as false here, the reverse of the test above, so that true can only come from the
    // frame.
    bool maximized = false;
    EXPECT_EQ(activeTitle(), QStringLiteral("b"));
    frame->MDIGetActive(&maximized);
    EXPECT_TRUE(maximized);
    settings.sdiMode.set(false);
    command(33008);
}

TEST_F(Tabs, NextAndPreviousViewWrapAndSkipHiddenTabs)
{
    const std::vector<CDocument*> docs = open({"a", "b", "c"});
    EXPECT_EQ(update(33011).enabled, true);
    // 33011 goes to the next view and 33010 to the previous one. c was opened last and is active
    // at the end of the strip, so the first step already wraps around to a.
    command(33011);
    EXPECT_EQ(activeTitle(), QStringLiteral("a")) << "after the last the first";
    command(33010);
    EXPECT_EQ(activeTitle(), QStringLiteral("c")) << "before the first the last";
    command(33010);
    EXPECT_EQ(activeTitle(), QStringLiteral("b"));
    // The command takes a snapshot of the visible views for the switch; left behind, it would keep
    // pointers to views that may be closed later.
    EXPECT_TRUE(frame->d().visibleViews.empty()) << "the snapshot is cleared after the switch";

    // A group of one tab: nothing to switch to.
    activate(docs[2]);
    // Moves the active tab, c, into a new group of its own. Next and previous stay within a group,
    // so both have nowhere to go although a and b are still open.
    command(36625);
    ASSERT_EQ(groups().size(), 2u);
    EXPECT_EQ(update(33011).enabled, false);
    EXPECT_EQ(update(33010).enabled, false);
    // Sent although disabled: the handler must not jump into the other group.
    command(33011);
    EXPECT_EQ(activeTitle(), QStringLiteral("c"));
}

TEST_F(Tabs, NextViewStepsOverTheShownTabsOnly)
{
    std::vector<CDocument*> docs;
    for (int i = 0; i < 10; ++i)
        docs.push_back(children.image(QStringLiteral("cut_%1_paint.png").arg(i, 2, 10, QLatin1Char('0'))));
    // Room for a few of the ten tabs beside the first start's docked panes
    // (the frame does not grow to fit them).
    frame->widget()->resize(800, 524);
    // The hidden tabs are known only once the strip has been laid out at the new size.
    runFor(20);
    // Starts the walk at the first shown tab. The rectangles are read after this, so the list
    // describes the strip that the commands will step through.
    activate(docs[0]);
    CMFCTabCtrl* group = groups().at(0);
    std::vector<int> shown;
    for (int i = 0; i < group->GetTabsNum(); ++i) {
        CRect rect;
        group->GetTabRect(i, rect);
        // An empty rectangle marks a tab that the strip has no room for.
        if (!rect.IsRectEmpty())
            shown.push_back(i);
    }
    ASSERT_GE(shown.size(), 2u);
    // If all ten tabs fitted, stepping over the shown ones would look the same as stepping over
    // all of them.
    ASSERT_LT(shown.size(), 10u) << "some tabs hidden";
    // The remainder brings the last step back to the start: with three shown tabs the steps land
    // on entries 1, 2 and 0 of the list.
    for (std::size_t step = 1; step <= shown.size(); ++step) {
        command(33011);
        EXPECT_EQ(group->GetActiveTab(), shown[step % shown.size()]) << "step " << step;
    }
    // The loop ended on the first shown tab, so going back must wrap to the last shown one and not
    // to the hidden tab with the highest index.
    command(33010);
    EXPECT_EQ(group->GetActiveTab(), shown.back()) << "before the first shown tab the last";
}

TEST_F(Tabs, NextViewInWindowView)
{
    open({"a", "b", "c"});
    command(33009);
    // Without tab groups the step goes through the child windows, with the same wrap from c to a
    // and back.
    command(33011);
    EXPECT_EQ(activeTitle(), QStringLiteral("a"));
    EXPECT_TRUE(frame->d().visibleViews.empty());
    command(33010);
    EXPECT_EQ(activeTitle(), QStringLiteral("c"));
    command(33008);
}

TEST_F(Tabs, MovingAllTabsRemovesTheSourceGroup)
{
    const std::vector<CDocument*> docs = open({"a", "b", "c", "d"});
    command(36625); // d into a new group after the first
    ASSERT_EQ(layout(), (std::vector<QStringList>{{"a", "b", "c"}, {"d"}}));
    // 36630 moves all tabs to the next group and 36628 all to the previous one. d is active in the
    // second and last group, so only the way back is open.
    EXPECT_EQ(update(36630).enabled, false) << "the last group has no next";
    EXPECT_EQ(update(36628).enabled, true);

    // b is chosen because it is neither first nor last in its group; the move has to carry the
    // active tab along and not simply leave an end tab active.
    activate(docs[1]);
    EXPECT_EQ(update(36630).enabled, true);
    EXPECT_EQ(update(36628).enabled, false) << "the first group has no previous";
    command(36630);
    // The target group keeps d in front and receives a, b, c in their old sequence. The emptied
    // source group disappears, which is why the next-group command is disabled again afterwards.
    EXPECT_EQ(layout(), (std::vector<QStringList>{{"d", "a", "b", "c"}})) << "behind the tabs that were there";
    EXPECT_EQ(activeTitle(), QStringLiteral("b"));
    EXPECT_EQ(groups().at(0)->GetActiveWnd(), ChildFrames::frameOf(docs[1]));
    // View activation is held back during the move and must be switched on again at its end.
    EXPECT_TRUE(ViewActivationEnabled);
    EXPECT_TRUE(frame->d().visibleViews.empty());
    EXPECT_EQ(update(36630).enabled, false);
    EXPECT_TRUE(boxes.empty());

    // And back: move one tab to a new horizontal group, then all previous.
    command(36626);
    // b was still active, so it is the one tab taken out. The later move appends it at the end, so
    // it does not return to its old place between a and c.
    ASSERT_EQ(layout(), (std::vector<QStringList>{{"d", "a", "c"}, {"b"}}));
    command(36628);
    EXPECT_EQ(layout(), (std::vector<QStringList>{{"d", "a", "c", "b"}}));
}

TEST_F(Tabs, AFailureWhileMovingLeavesTheTabsSplit)
{
    const std::vector<CDocument*> docs = open({"a", "b", "c", "d"});
    command(36625);
    activate(docs[0]);
    // Makes the next request for b's frame text throw, and only that one; the flag clears itself,
    // so later calls work normally.
    ChildFrames::frameOf(docs[1])->failFrameText = true;
    command(36630);
    // The tabs move one at a time from the left. a already stands behind d when b fails, so b and
    // c stay where they were; the step that was done is kept and not rolled back.
    EXPECT_EQ(layout(), (std::vector<QStringList>{{"b", "c"}, {"d", "a"}}));
    EXPECT_EQ(boxes.size(), 1u) << "reported once";
    EXPECT_EQ(activeTitle(), QStringLiteral("a")) << "the moved active tab is active";
    EXPECT_TRUE(ViewActivationEnabled);
    // Drawing is locked while tabs move. The unlock has to happen on the failing path too, or the
    // frame would stay frozen.
    EXPECT_TRUE(frame->widget()->updatesEnabled()) << "drawing unlocked";
}

TEST_F(Tabs, SortCommandsFollowTheActiveGroup)
{
    const std::vector<CDocument*> docs = open({"c", "a", "b"});
    activate(docs[0]);
    // c, a, b is sorted neither way, so both title orders, 36634 ascending and 36635 descending,
    // would change something.
    EXPECT_EQ(update(36634).enabled, true);
    EXPECT_EQ(update(36635).enabled, true);
    command(36634);
    EXPECT_EQ(layout(), (std::vector<QStringList>{{"a", "b", "c"}}));
    EXPECT_EQ(activeTitle(), QStringLiteral("c")) << "the active tab stays active";
    // Enabled means that the sort would move a tab, so the order just applied is no longer
    // offered.
    EXPECT_EQ(update(36634).enabled, false);
    command(36635);
    EXPECT_EQ(layout(), (std::vector<QStringList>{{"c", "b", "a"}}));
    // The image documents were all opened with kind 0, so the kind orders have just one name to
    // sort.
    EXPECT_EQ(update(36638).enabled, false) << "one kind";

    // A time sheet among the tabs: no order is offered.
    children.sheet(QStringLiteral("sheet"));
    // Covers all six sort commands: one tab without names blocks every order, not just the one it
    // lacks a name for.
    for (UINT id = 36634; id <= 36639; ++id)
        EXPECT_EQ(update(id).enabled, false) << id;

    // Window view: every sort disabled and doing nothing.
    children.closeAll();
    // z, y would be sortable in tab view, so the disabled state below comes from the window view
    // alone.
    open({"z", "y"});
    command(33009);
    EXPECT_EQ(update(36634).enabled, false);
    // Sent although disabled. The order is checked after the return to tab view, where a sort that
    // had taken place would show as y, z.
    command(36634);
    command(33008);
    EXPECT_EQ(layout(), (std::vector<QStringList>{{"z", "y"}}));
}

TEST_F(Tabs, TheTabMenuGetsTheGroupsFlags)
{
    std::vector<std::pair<UINT, bool>> items;
    int shown = 0;
    // Stands in for the real popup, which would wait for the user. It counts the calls and notes
    // the state of the tab commands, starting afresh for each menu.
    const auto previous = AppBase::setPopupMenuHook([&](CMenu& menu, CPoint) {
        ++shown;
        items.clear();
        for (QAction* action : menu.menu()->actions())
            if (UINT id = CMenu::commandOf(action); id >= 36624 && id <= 36639)
                items.emplace_back(id, action->isEnabled());
        return 0u;
    });
    // Answers false for a command that is missing from the menu as well as for a disabled one.
    const auto enabledOf = [&](UINT id) {
        for (const auto& [item, enabled] : items)
            if (item == id)
                return enabled;
        return false;
    };

    // Window view: no active group, no menu, and the answer is still true.
    open({"b"});
    command(33009);
    EXPECT_TRUE(frame->OnShowMDITabContextMenu(QPoint(10, 10), 0, false));
    // The handler reports the request as dealt with even when there is no menu to show.
    EXPECT_EQ(shown, 0);
    command(33008);

    // One tab: nothing to sort, close or send.
    EXPECT_TRUE(frame->OnShowMDITabContextMenu(QPoint(10, 10), 0, false));
    ASSERT_EQ(shown, 1);
    // With a single tab no order can change anything and there is no other tab to act on. Flags of
    // 0 say that the client area allows no group moves either.
    for (UINT id : {36624u, 36631u, 36632u, 36634u, 36635u, 36636u, 36637u, 36638u, 36639u})
        EXPECT_FALSE(enabledOf(id)) << id;

    // b, a: the ascending orders of title and path would change it.
    children.image(QStringLiteral("a"));
    // This time the flags are the client area's own, as they would be for a real right click on
    // the strip.
    EXPECT_TRUE(frame->OnShowMDITabContextMenu(QPoint(10, 10), client().GetMDITabsContextMenuAllowedItems(), false));
    ASSERT_EQ(shown, 2);
    EXPECT_TRUE(enabledOf(36634));
    EXPECT_FALSE(enabledOf(36635)) << "already descending";
    EXPECT_FALSE(enabledOf(36636)) << "no paths";
    EXPECT_FALSE(enabledOf(36638)) << "one kind";
    // The hook refers to local variables of this test, so it has to be replaced before they go out
    // of scope.
    AppBase::setPopupMenuHook(previous);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Tabs, TabGroupViewHelpers)
{
    const std::vector<CDocument*> docs = open({"a", "b", "c"});
    children.sheet(QStringLiteral("sheet"));
    // Each test document has one view, so the first one in its list is the one its tab shows.
    const auto viewOf = [](CDocument* document) {
        POSITION pos = document->GetFirstViewPosition();
        return document->GetNextView(pos);
    };

    // Every tab's view, in group and tab order; hidden behind another tab
    // is every frame but the shown one of each group.
    std::vector<CView*> views;
    EXPECT_TRUE(frame->CollectTabViews(views));
    // The time sheet counts too: collecting takes every tab's view, whether or not it is an image
    // view.
    ASSERT_EQ(views.size(), 4u);
    EXPECT_EQ(views[0], viewOf(docs[0]));
    EXPECT_EQ(views[2], viewOf(docs[2]));
    activate(docs[1]);
    // Before b leaves, the hidden views a and c are made to follow it. Each has exactly one entry,
    // so activating b beforehand did not trigger this already.
    command(36625); // b alone in the second group
    for (CDocument* hidden : {docs[0], docs[2]})
        EXPECT_EQ(static_cast<TestFrames::ImageView*>(viewOf(hidden))->followed, (std::vector<CView*>{viewOf(docs[1])}))
            << "the group's hidden views took the shown one's zoom before the move";
    EXPECT_FALSE(frame->IsChildFrameHidden(ChildFrames::frameOf(docs[1])));
    EXPECT_TRUE(frame->IsChildFrameHidden(ChildFrames::frameOf(docs[0])));
    EXPECT_EQ(frame->GetActiveImageView(), viewOf(docs[1]));
    // With b gone the first group holds a, c and the sheet, which puts the sheet at index 2. The
    // count is checked first, so an unexpected layout ends in the assertion below and not in a
    // read past the tabs.
    CDocument* sheet = groups()[0]->GetTabsNum() == 3
                           ? static_cast<CFrameWnd*>(groups()[0]->GetTabWnd(2))->GetActiveDocument()
                           : nullptr;
    ASSERT_NE(sheet, nullptr);
    activate(sheet);
    EXPECT_EQ(frame->GetActiveImageView(), nullptr) << "a time sheet is no image view";

    // The snapshot: each group's shown image view; a group showing the time
    // sheet has none.
    frame->UpdateVisibleViews();
    // A reference into the frame's data, so later updates show through it without asking again.
    const auto& snapshot = frame->d().visibleViews;
    // The first group is showing the sheet and gets no entry; only the second group, with b, is
    // recorded.
    EXPECT_EQ(snapshot.size(), 1u);
    EXPECT_EQ(snapshot.at(groups()[1]), viewOf(docs[1]));
    // A view is no predecessor of itself, so the lookup answers null when asked about the view it
    // has recorded.
    EXPECT_EQ(frame->GetPreviousVisibleView(viewOf(docs[1])), nullptr) << "the recorded view itself";
    EXPECT_EQ(frame->GetPreviousVisibleView(nullptr), nullptr);
    // Now the first group shows an image view too, and the next update gives each group an entry.
    activate(docs[0]);
    frame->UpdateVisibleViews();
    ASSERT_EQ(snapshot.size(), 2u);
    // c is hidden in the first group, where a is recorded, so a is the view that c would take over
    // from.
    EXPECT_EQ(frame->GetPreviousVisibleView(viewOf(docs[2])), viewOf(docs[0])) << "the group's recorded view";
    EXPECT_EQ(frame->FindOtherVisibleView(viewOf(docs[2])), viewOf(docs[0])) << "the group's shown image view";
    EXPECT_EQ(frame->FindOtherVisibleView(viewOf(docs[1])), nullptr) << "alone in its group";
    frame->ClearVisibleViews();
    EXPECT_EQ(frame->GetPreviousVisibleView(viewOf(docs[2])), nullptr) << "an empty snapshot";

    // The hidden image views of each group follow its shown one; the time
    // sheet is left alone.
    const auto followed = [&](CDocument* document) -> std::vector<CView*>& {
        return static_cast<TestFrames::ImageView*>(viewOf(document))->followed;
    };
    // Drops the entries left by the group move above, so that only the call below is measured.
    for (CDocument* document : docs)
        followed(document).clear();
    frame->SyncHiddenTabViews();
    // c is the only hidden image view: a and b are the ones shown in their groups, and the sheet
    // is not an image view.
    EXPECT_EQ(followed(docs[2]), (std::vector<CView*>{viewOf(docs[0])}));
    EXPECT_TRUE(followed(docs[0]).empty());
    EXPECT_TRUE(followed(docs[1]).empty());

    std::int32_t width = 0, height = 0;
    frame->GetMDIClientSize(width, height);
    EXPECT_EQ(width, client().widget()->width());
    EXPECT_EQ(height, client().widget()->height());
    // Rules out that both sides agree merely because neither has a size yet.
    EXPECT_GT(width, 0);

    // Window view: no frame is hidden and no tab lists views.
    activate(docs[1]);
    // Joins the two groups again, since window view is refused as long as there are two.
    command(36628);
    command(33009);
    EXPECT_FALSE(frame->IsChildFrameHidden(ChildFrames::frameOf(docs[0])));
    // views still held the four entries from the start, so the empty list shows that the call
    // clears it even when it answers false.
    EXPECT_FALSE(frame->CollectTabViews(views));
    EXPECT_TRUE(views.empty());
    frame->UpdateVisibleViews();
    EXPECT_TRUE(frame->d().visibleViews.empty()) << "no maximised child";
    MaximizeMDIChild(ChildFrames::frameOf(docs[0]));
    frame->UpdateVisibleViews();
    ASSERT_EQ(frame->d().visibleViews.size(), 1u);
    // Window view has no tab group to use as the key, so the maximised child's view is stored
    // under null.
    EXPECT_EQ(frame->d().visibleViews.at(nullptr), viewOf(docs[0]));
    command(33008);
}

TEST_F(Tabs, TwoTabGroupsGrabbed)
{
    for (const char* title : {"cut01_line.png", "cut01_paint.png", "cut01_cel.png", "cut02_line.png"})
        children.image(QString::fromUtf8(title));
    // The sheet is opened last and is therefore active, so the next command puts it alone into the
    // second group and leaves the four images in the first.
    children.sheet(QStringLiteral("cut01.tsh"));
    command(36625);
    // Gives both groups time to lay out and paint before the picture is taken.
    runFor(30);
    const QImage picture(grab(QStringLiteral("tab-groups")));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(groups().size(), 2u);
}

} // namespace
} // namespace Kestrova::FrameTest
