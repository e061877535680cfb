// A docking row's free length: handed to the panes in row order from the
// first, hidden panes skipped unless the row counts them; and the manager
// giving the length a hidden pane leaves to the first pane of its row.
#include "afx/dock/docking.h"
#include "afx/dock/layout_record.h"
#include "afx/dock/panes_row.h"

#include "platform/afx/support/afx_fixture.h"

#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// A pane that takes up to `room` of what it is offered and records offers.
struct Taker {
    // A fixed cap for each offer, not a remainder: it does not shrink as offers are taken, so a
    // second offer could take as much again.
    int room;
    std::vector<int> offers;
    // The returned callback holds a pointer to this Taker, so the Taker must stay in place and
    // outlive the row it is added to.
    CDockingPanesRow::Pane pane(bool visible = true)
    {
        return {visible, [this](int offered) {
                    offers.push_back(offered);
                    // The return value is the length taken. With room 30 and an offer of 100 it
                    // takes 30, which leaves 70 for the next pane.
                    return std::min(offered, room);
                }};
    }
};

TEST(DockingPanesRow, FreeLengthGoesToThePanesInRowOrder)
{
    struct Case {
        const char* what;
        bool firstVisible;
        bool countHidden;
        int firstRoom, secondRoom, free;
        std::vector<int> firstOffers, secondOffers;
        // The length no pane took, as returned by ExpandStretchedPanes.
        int left;
    };
    // In "both full", 100 is offered to the first, which takes 30; the second is offered 70 and
    // takes 20, so 50 stays. An empty offers list means the pane's callback was not called at all,
    // which differs from an offer of 0.
    const Case cases[] = {
        {"the first takes all", true, false, 1000, 1000, 100, {100}, {}, 0},
        {"the second gets the rest", true, false, 30, 1000, 100, {100}, {70}, 0},
        {"both full: some stays", true, false, 30, 20, 100, {100}, {70}, 50},
        {"a hidden first is skipped", false, false, 1000, 1000, 100, {}, {100}, 0},
        {"a counted hidden first is offered first", false, true, 1000, 1000, 100, {100}, {}, 0},
        {"no free length offers nothing", true, false, 10, 10, 0, {}, {}, 0},
    };
    for (const Case& c : cases) {
        Taker first{c.firstRoom, {}}, second{c.secondRoom, {}};
        CDockingPanesRow row;
        row.AddPane(first.pane(c.firstVisible));
        row.AddPane(second.pane());
        row.SetCountHiddenPanes(c.countHidden);
        row.SetAvailableLength(c.free);
        EXPECT_EQ(row.ExpandStretchedPanes(), c.left) << c.what;
        EXPECT_EQ(first.offers, c.firstOffers) << c.what;
        EXPECT_EQ(second.offers, c.secondOffers) << c.what;
    }
    // With no panes to take it, the whole length comes back.
    CDockingPanesRow empty;
    empty.SetAvailableLength(50);
    EXPECT_EQ(empty.ExpandStretchedPanes(), 50);
}

TEST(DockingPanesRow, AHiddenPanesLengthGoesToTheFirstPaneOfItsRow)
{
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->LoadFrame(0));
    frame->setClientWidget(new QTextEdit);
    frame->widget()->resize(900, 700);
    CDockingManager manager(frame);
    manager.EnableDocking(CBRS_ALIGN_ANY);
    std::vector<std::unique_ptr<CDockablePane>> panes;
    for (UINT id : {2001u, 2002u, 2003u}) {
        auto pane = std::make_unique<CDockablePane>();
        ASSERT_TRUE(pane->Create(QStringLiteral("P%1").arg(id), frame, CRect(0, 0, 200, 200), true, id));
        pane->setContent(new QLabel(QStringLiteral("P%1").arg(id)));
        manager.DockPane(pane.get(), CBRS_ALIGN_LEFT);
        panes.push_back(std::move(pane));
    }
    // One column of three, top to bottom.
    frame->mainWindow()->splitDockWidget(panes[0]->dockWidget(), panes[1]->dockWidget(), Qt::Vertical);
    // This split needs the one before it: the second pane must already sit below the first for the
    // third to land under both.
    frame->mainWindow()->splitDockWidget(panes[1]->dockWidget(), panes[2]->dockWidget(), Qt::Vertical);
    frame->ActivateFrame();
    // Let the event loop settle the layout, since the heights read next are the baseline for the
    // checks after hiding.
    AfxTest::runFor(30);
    const int firstBefore = panes[0]->dockWidget()->height();
    const int lastBefore = panes[2]->dockWidget()->height();
    const int freed = panes[1]->dockWidget()->height();
    // The checks below mean something only if the first pane really is above the one to be hidden.
    ASSERT_LT(panes[0]->dockWidget()->y(), panes[1]->dockWidget()->y());

    manager.ShowPane(panes[1].get(), false, false, false);
    AfxTest::runFor(30);
    EXPECT_FALSE(panes[1]->dockWidget()->isVisible());
    EXPECT_NEAR(panes[0]->dockWidget()->height(), firstBefore + freed, 12) << "the first pane takes the length";
    EXPECT_NEAR(panes[2]->dockWidget()->height(), lastBefore, 12) << "the last keeps its own";
    // The panes go before the frame whose main window holds their dock widgets.
    panes.clear();
    frame->DestroyWindow();
}

TEST(DockLayoutRecord, ButtonListsSkipWhatIsNoCommand)
{
    // Zero is kept in both directions.
    EXPECT_EQ(DockLayoutRecord::encodeButtons({33024, 0, 57601}), QByteArray("33024,0,57601"));
    EXPECT_EQ(DockLayoutRecord::decodeButtons("33024,0,57601"), (std::vector<unsigned>{33024, 0, 57601}));
    // A space before a number is accepted, while a negative, 65536, a word and an empty entry are
    // dropped without ending the list, so the 4 is still read.
    EXPECT_EQ(DockLayoutRecord::decodeButtons("1, 2,-3,65536,abc,,4"), (std::vector<unsigned>{1, 2, 4}));
    EXPECT_TRUE(DockLayoutRecord::decodeButtons("").empty());
}

} // namespace
