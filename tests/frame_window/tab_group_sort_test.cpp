// The tab orders on a tab group of test child frames: a sort puts the tabs
// in order and keeps the active one, the enable test follows what a sort
// would do, a group with a tab that offers no names is never sorted, hidden
// tabs stay in hidden places, and a failing document call is reported once
// with the tabs left alone.
#include "frame_window/support/child_frames.h"
#include "frame_window/tab_group_sort.h"

#include "main/celvane_app.h"

#include "afx/frame/mdi.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Kestrova;
using namespace TestFrames;
using enum TabSortOrder;

namespace {

// Spins a nested event loop for about ms milliseconds. A test body runs straight through without
// returning to an event loop, so layout and paint events that earlier calls posted get their turn
// here.
void runFor(int ms)
{
    QEventLoop loop;
    // The timer is set before exec and can only fire once events are processed, so even a very
    // short time ends the loop from inside and quit is not lost.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Each test gets a bare MDI frame in tab-group mode, installed as the application's main window,
// with message boxes diverted into boxes.
class TabGroupSort : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new CMDIFrameWndEx;
        ASSERT_TRUE(frame->LoadFrame(0));
        // The templates open their child frames in the application's main window, so this has to
        // be in place before the first children.image call. The old value is kept for TearDown.
        previousMain = std::exchange(Kestrova::theApp.m_pMainWnd, frame);
        frame->widget()->resize(900, 500);
        frame->ActivateFrame();
        // With a documents menu, tabs that do not fit are hidden and report an empty rectangle,
        // which the test of hidden places depends on.
        CMDITabInfo info;
        info.m_bDocumentMenu = true;
        frame->EnableMDITabbedGroups(true, info);
        // A modal box would stop the run. The hook stores the text instead and answers IDOK, so
        // tests can count the reports.
        previousHook = AfxSetMessageBoxHook([this](const QString& text, const QString&, unsigned) {
            boxes.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it is taken out before the fixture goes away. The
        // documents are closed next, while the frame that holds their child frames still exists;
        // the destructor of children would run only after the frame is destroyed.
        AfxSetMessageBoxHook(previousHook);
        children.closeAll();
        Kestrova::theApp.m_pMainWnd = previousMain;
        frame->DestroyWindow();
        runFor(5);
    }
    // Looked up afresh on each call, so no test holds a group pointer across closing and reopening
    // documents.
    CMFCTabCtrl* group() const { return frame->m_wndClientArea.GetMDITabGroups().at(0); }
    // Document titles in tab index order, which is the order a sort changes. The cast holds
    // because the tabs' windows are child frames.
    QStringList titles() const
    {
        QStringList out;
        for (int i = 0; i < group()->GetTabsNum(); ++i)
            out << static_cast<CFrameWnd*>(group()->GetTabWnd(i))->GetActiveDocument()->GetTitle();
        return out;
    }

    CMDIFrameWndEx* frame = nullptr;
    CWnd* previousMain = nullptr;
    AfxMessageBoxHook previousHook;
    std::vector<QString> boxes;
    ChildFrames children;
};

TEST_F(TabGroupSort, ASortOrdersTheTabsAndKeepsTheActiveOne)
{
    // Each new child becomes the active one, so B, opened last, is active at index 4 and has to
    // travel to index 0 in the ascending sort.
    for (const char* title : {"c", "a", "d", "b"})
        children.image(QString::fromLatin1(title));
    CMDIChildWndEx* active = ChildFrames::frameOf(children.image(QStringLiteral("B")));
    ASSERT_EQ(titles(), (QStringList{"c", "a", "d", "b", "B"}));

    EXPECT_TRUE(CanSortTabGroup(group(), TitleAscending));
    EXPECT_EQ(ApplyTabSortOrder(group(), TitleAscending), active) << "answers the tab that was active";
    // B is 0x42 and a is 0x61, so B comes before every small letter; a comparison that ignored
    // case would put it beside b.
    EXPECT_EQ(titles(), (QStringList{"B", "a", "b", "c", "d"})) << "by code unit: capitals first";
    EXPECT_EQ(group()->GetActiveWnd(), active);
    EXPECT_EQ(frame->MDIGetActive(), active);
    EXPECT_FALSE(CanSortTabGroup(group(), TitleAscending)) << "sorted: nothing would change";
    // A null answer here means that nothing had to move, not that something failed.
    EXPECT_EQ(ApplyTabSortOrder(group(), TitleAscending), nullptr);
    EXPECT_TRUE(CanSortTabGroup(group(), TitleDescending));
    ApplyTabSortOrder(group(), TitleDescending);
    EXPECT_EQ(titles(), (QStringList{"d", "c", "b", "a", "B"}));

    // The order survives the client area laying its groups out again.
    frame->m_wndClientArea.UpdateMDITabbedGroups(false);
    // The groups are rebuilt from the client area's own records, so the sort must have reached
    // those and not just the tab strip.
    EXPECT_EQ(titles(), (QStringList{"d", "c", "b", "a", "B"}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TabGroupSort, WhichOrdersAGroupAllows)
{
    struct Tab {
        const char* title;
        const char* path;
        int kind;
        bool sheet;
    };
    // sortable[o] belongs to orders[o] below, so both lists must keep the same sequence.
    struct Case {
        const char* what;
        std::vector<Tab> tabs;
        std::vector<bool> sortable; // the six orders, ascending then descending of each
    };
    // An order is allowed only if every tab has a name for it, at least two names differ and the
    // tabs would move. With the empty title, both title orders drop out, while B.png before A.png
    // still allows ascending path and kind 1 before 0 ascending kind. Paths that differ only in
    // case become one name, so neither path order is left.
    const Case cases[] = {
        {"three kinds in order",
         {{"a", "/c/A.png", 0, false}, {"b", "/c/B.png", 1, false}, {"c", "/c/C.png", 2, false}},
         {false, true, false, true, false, true}},
        {"a time sheet among them",
         {{"b", "/c/B.png", 1, false}, {"a", "/c/A.png", 0, false}, {"t", "", 3, true}},
         {false, false, false, false, false, false}},
        {"an empty title",
         {{"b", "/c/B.png", 1, false}, {"", "/c/A.png", 0, false}},
         {false, false, true, false, true, false}},
        {"an empty path", {{"b", "/c/B.png", 1, false}, {"a", "", 0, false}}, {true, false, false, false, true, false}},
        {"paths equal but for case, one kind",
         {{"b", "/c/a.png", 0, false}, {"a", "/c/A.PNG", 0, false}},
         {true, false, false, false, false, false}},
        {"one tab", {{"b", "/c/B.png", 1, false}}, {false, false, false, false, false, false}},
    };
    const TabSortOrder orders[] = {TitleAscending, TitleDescending, PathAscending,
                                   PathDescending, KindAscending,   KindDescending};
    for (const Case& c : cases) {
        // Starts each case from an empty group, since tabs of the case before would take part in
        // the sort.
        children.closeAll();
        for (const Tab& tab : c.tabs) {
            if (tab.sheet)
                children.sheet(QString::fromLatin1(tab.title));
            else
                children.image(QString::fromLatin1(tab.title), QString::fromLatin1(tab.path), tab.kind);
        }
        const QStringList before = titles();
        for (std::size_t o = 0; o < 6; ++o) {
            EXPECT_EQ(CanSortTabGroup(group(), orders[o]), c.sortable[o]) << c.what << ", order " << o;
            EXPECT_EQ(titles(), before) << "the test changes nothing";
        }
    }
    // An order that is not available is a normal answer and must not raise a report.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(TabGroupSort, HiddenTabsStayInHiddenPlaces)
{
    // Titles of one width, so that the tabs that fit stay the same.
    for (int number : {7, 3, 5, 1, 8, 2, 6, 4, 10, 9})
        children.image(QStringLiteral("cut_%1_line.png").arg(number, 2, 10, QLatin1Char('0')));
    // Narrower than the fixture's 900 pixels, so ten tabs no longer fit. The loop afterwards lets
    // the strip lay itself out before the rectangles are read.
    frame->widget()->resize(520, 300);
    runFor(20);
    const int n = group()->GetTabsNum();
    std::vector<int> shownSlots, hiddenSlots;
    for (int i = 0; i < n; ++i) {
        CRect rect;
        group()->GetTabRect(i, rect);
        (rect.IsRectEmpty() ? hiddenSlots : shownSlots).push_back(i);
    }
    // How many tabs fit depends on the font and style, so the slots are measured. Without two
    // shown tabs and one hidden tab the checks below would prove nothing.
    ASSERT_GE(shownSlots.size(), 2u);
    ASSERT_FALSE(hiddenSlots.empty());
    const QStringList before = titles();
    QStringList shownNames, hiddenNames;
    for (int i : shownSlots)
        shownNames << before[i];
    for (int i : hiddenSlots)
        hiddenNames << before[i];
    // The zero-padded numbers make text order equal number order, 02 before 10, so a plain sort
    // gives the expected names of each set.
    shownNames.sort();
    hiddenNames.sort();

    ASSERT_NE(ApplyTabSortOrder(group(), TitleAscending), nullptr);
    const QStringList after = titles();
    // The k-th smallest of the names shown before must stand in the k-th shown slot; a sort over
    // all ten tabs at once would bring hidden names in here.
    for (std::size_t k = 0; k < shownSlots.size(); ++k)
        EXPECT_EQ(after[shownSlots[k]], shownNames[qsizetype(k)]) << "shown place " << shownSlots[k];
    for (std::size_t k = 0; k < hiddenSlots.size(); ++k)
        EXPECT_EQ(after[hiddenSlots[k]], hiddenNames[qsizetype(k)]) << "hidden place " << hiddenSlots[k];
}

TEST_F(TabGroupSort, AFailingDocumentCallIsReportedOnceAndLeavesTheTabs)
{
    children.image(QStringLiteral("b"), QStringLiteral("/c/B.png"));
    // B.png stands before A.png, so without the failure this order would move the tabs; the null
    // answer and the unchanged titles come from the exception.
    ImageDocument* failing = children.image(QStringLiteral("a"), QStringLiteral("/c/A.png"));
    failing->pathThrows = true;
    EXPECT_EQ(ApplyTabSortOrder(group(), PathAscending), nullptr);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(titles(), (QStringList{"b", "a"}));
    // The enable test reads the same paths and reports the failure too, so each call that fails
    // adds one box.
    EXPECT_FALSE(CanSortTabGroup(group(), PathDescending));
    EXPECT_EQ(boxes.size(), 2u) << "one box per failed test";
    EXPECT_TRUE(CanSortTabGroup(group(), TitleAscending)) << "the title orders do not read the path";
    EXPECT_EQ(boxes.size(), 2u);
}

} // namespace
