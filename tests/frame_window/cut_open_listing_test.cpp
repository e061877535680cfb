// A cut opened in the cut pane of the real main frame is listed once: the
// open lists its folders, and the notice it gives the other panes and the
// sheets does not make the cut pane list them again; its list window builds
// its rows, each checking its file, once, also when the cut opens before
// the frame is first shown, and a resize lays the rows out again without
// building them anew.
#include "frame_window/frame_fixture.h"

#include "pane/dockable/cut/cutdata.h"
#include "pane/dockable/cut/cutdatawnd.h"
#include "pane/dockable/cut/cutpanel.h"
#include "pane/dockable/cut/cuttabview.h"
#include "pane/dockable/cut/cuttabwnd.h"
#include "pane/dockable/cut/cuttabwnd_private.h"
#include "support/event_pump.h"
#include "support/image_set_fixture.h"

using namespace Kestrova;
using namespace Kestrova::FrameTest;
using namespace Kestrova::Test;

namespace {

class CutOpenListing : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        if (shownFirst()) {
            ASSERT_TRUE(start());
        } else {
            ASSERT_TRUE(create());
            frame->RestoreBars();
        }
        settleEvents(20);
        pane = frame->GetCutPanel();
        ASSERT_NE(pane, nullptr);
        for (int i = 1; i <= 4; ++i)
            writeImage(cut.paint(QStringLiteral("a%1.png").arg(i, 4, 10, QLatin1Char('0'))), 1, 16, 12, 0xFFFFFFFFu);
        CutDataTestHooks::listed = [this] { ++listings; };
        CutDataWndTestHooks::rowsBuilt = [this] { ++rowBuilds; };
    }
    void TearDown() override
    {
        CutDataTestHooks::listed = nullptr;
        CutDataWndTestHooks::rowsBuilt = nullptr;
        if (pane && pane->GetSafeHwnd() != nullHwnd)
            pane->CloseCut();
        FrameFixture::TearDown();
    }
    virtual bool shownFirst() const { return true; }
    int takeListings() { return std::exchange(listings, 0); }
    int takeRowBuilds() { return std::exchange(rowBuilds, 0); }
    QStringList rowNames()
    {
        QStringList names;
        for (const auto& [cel, row] : pane->tabWnd().d().view.listWindow().rows())
            names << row.name.toQString();
        return names;
    }

    CutFixture cut;
    CutPanel* pane = nullptr;
    int listings = 0;
    int rowBuilds = 0;
};

// The start opens the last cut while the frame is hidden, at the hidden
// pane's width.
class CutOpenListingHidden : public CutOpenListing {
protected:
    bool shownFirst() const override { return false; }
};

} // namespace

TEST_F(CutOpenListing, AnOpenListsTheCutOnce)
{
    const fos::wpath_class folder(cut.dir().filePath(QStringLiteral("cut")));
    pane->OpenCut(folder);
    settleEvents(30);
    ASSERT_TRUE(pane->IsVisible());
    EXPECT_EQ(takeListings(), 1) << "the open lists the cut once, not once more for its own notice";
    EXPECT_EQ(takeRowBuilds(), 1) << "the rows the open's layout built are the ones shown";
    // The same cut again: nothing to list.
    pane->OpenCut(folder);
    settleEvents(30);
    EXPECT_EQ(takeListings(), 0);
    // A refresh the user asks for lists it, once.
    pane->Refresh();
    settleEvents(30);
    EXPECT_EQ(takeListings(), 1);
    // Another cut: listed once too.
    CutFixture other;
    writeImage(other.paint(QStringLiteral("b0001.png")), 1, 16, 12, 0xFFFFFFFFu);
    takeRowBuilds();
    pane->OpenCut(fos::wpath_class(other.dir().filePath(QStringLiteral("cut"))));
    settleEvents(30);
    EXPECT_EQ(takeListings(), 1);
    EXPECT_EQ(takeRowBuilds(), 1);
    EXPECT_EQ(rowNames(), QStringList{QStringLiteral("b0001.png")}) << "the rows are the new cut's";
}

TEST_F(CutOpenListingHidden, ACutOpenedBeforeTheFrameShowsBuildsItsRowsOnce)
{
    pane->OpenCut(fos::wpath_class(cut.dir().filePath(QStringLiteral("cut"))));
    settleEvents(30);
    frame->ShowMainWindow();
    ASSERT_TRUE(Kestrova::Test::waitUntilFramed(frame->widget()));
    settleEvents(30);
    ASSERT_TRUE(pane->IsVisible());
    EXPECT_EQ(takeListings(), 1);
    EXPECT_EQ(takeRowBuilds(), 1) << "the rows built while hidden are the ones shown";
    const QStringList names{QStringLiteral("a0001.png"), QStringLiteral("a0002.png"), QStringLiteral("a0003.png"),
                            QStringLiteral("a0004.png")};
    EXPECT_EQ(rowNames(), names);
    // Narrower and wider: the view lays the same rows out again.
    CutDataWnd& list = pane->tabWnd().d().view.listWindow();
    for (const int width : {list.widget()->width() - 40, list.widget()->width() + 60}) {
        list.widget()->resize(width, list.widget()->height());
        settleEvents(10);
        EXPECT_EQ(takeRowBuilds(), 0) << "at " << width << " px";
        EXPECT_EQ(rowNames(), names);
        EXPECT_EQ(list.list().GetItemCount(), 4);
    }
}
