// The tab window of an eyedropper pane offscreen over PNG files: open (the
// same file twice gives two tabs; missing files are refused), close and
// close-all with the pane's current view following, the tab labels by
// mode, the stored tabs with centre and zoom (missing files kept until the
// next store, out-of-range active indices, values that are not finite),
// the recent list, the help hit test, and the swatch beside or above the
// image by the tab's height.
#include "pane/dockable/spoit/spoittabwnd.h"

#include "afx/doc/recent_file_list.h"
#include "common/property/spoit_panel.h"
#include "d2d/d2dresource/d2dspoitview.h"
#include "d2d/d2dspoitwnd.h"
#include "document_view/tool/signal_color.h"
#include "main/celvane_app.h"
#include "pane/dockable/spoit/spoittabview.h"
#include "pane/toolbar/d2dspoitcolorwnd.h"
#include "resource_ids.h"
#include "support/recording_cmd_ui.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTabBar>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

using namespace Kestrova;

namespace {

// Despite the name it records nothing: it accepts each colour by answering true, which is enough
// for tabs that need a receiver.
class RecordingSignal : public SignalColor {
protected:
    bool OnSignalColor(const std::uint32_t&) override { return true; }
};

// A plain struct built inside each test. It puts the tab window into a shown host of 300 by 320,
// because visibility and hit tests need real windows.
struct TabFixture {
    TabFixture()
    {
        host.CreateEx(new QWidget, nullptr, 1);
        host.widget()->resize(300, 320);
        EXPECT_TRUE(tabs.Create(&host));
        tabs.widget()->setGeometry(0, 0, 300, 320);
        host.widget()->show();
        QCoreApplication::processEvents();
    }
    // The tabs go first, then their window, then the host that is its parent. The section and the
    // view slot are members and still exist while this body runs.
    ~TabFixture()
    {
        tabs.CloseAllTabs();
        tabs.DestroyWindow();
        host.DestroyWindow();
    }
    fos::wpath_class png(const QString& name, int w = 80, int h = 60) const
    {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(qRgb(0x30, 0x80, 0xC0));
        const QString path = tmp.path() + u'/' + name;
        image.save(path);
        return fos::wpath_class(path);
    }
    QString label(int i) const
    {
        QString text;
        tabs.GetTabLabel(i, text);
        return text;
    }
    void command(UINT id) { tabs.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    QTemporaryDir tmp;
    Property::SpoitPanelSection section{QStringLiteral("Test/SpoitPanel")};
    D2DView* current = nullptr;
    RecordingSignal signal;
    CWnd host;
    // This has to stay the last member. It takes the addresses of the section, the slot and the
    // signal, so it must be built after them and destroyed before them.
    SpoitTabWnd tabs{&section, &current, nullptr, nullptr, &signal};
};

// A centre of (-1, -1) together with a zoom of 0 asks for the image to be fitted to the window,
// which the tests read back as m_fitted.
QPointF fit() { return QPointF(-1, -1); }

} // namespace

TEST(SpoitTabWnd, OpenCloseAndTheBoundView)
{
    TabFixture f;
    const auto a = f.png(QStringLiteral("alpha.png"));
    EXPECT_FALSE(f.tabs.OpenTab(fos::wpath_class(), fit(), 0));
    EXPECT_FALSE(f.tabs.OpenTab(fos::wpath_class(f.tmp.path() + QStringLiteral("/none.png")), fit(), 0));
    // The folder exists, so a check for existence alone would let it through.
    EXPECT_FALSE(f.tabs.OpenTab(fos::wpath_class(f.tmp.path()), fit(), 0)) << "a folder";
    EXPECT_EQ(f.tabs.GetTabsNum(), 0);
    EXPECT_FALSE(f.tabs.tabBar()->isVisible()) << "no tab area without tabs";

    ASSERT_TRUE(f.tabs.OpenTab(a, fit(), 0));
    ASSERT_TRUE(f.tabs.OpenTab(a, fit(), 0)) << "the same file again is another tab";
    EXPECT_EQ(f.tabs.GetTabsNum(), 2);
    EXPECT_EQ(f.tabs.views().size(), 2u);
    EXPECT_TRUE(f.tabs.tabBar()->isVisible());
    EXPECT_EQ(f.tabs.GetActiveTab(), 1);
    ASSERT_NE(f.tabs.activeView(), nullptr);
    // The slot belongs to the pane, and the tab window keeps it pointed at the active tab's view.
    // It is checked again after each close, since a stale pointer here would lead to a destroyed
    // view.
    EXPECT_EQ(f.current, f.tabs.activeView()->GetSpoitView());
    EXPECT_TRUE(f.tabs.activeView()->GetSpoitView()->m_fitted);
    // Opening a tab stores the list at once, with no separate save.
    EXPECT_EQ(f.section.size(), 2);
    EXPECT_EQ(f.section.activeTab(), 1);
    EXPECT_EQ(f.tabs.activeView()->swatch().label(), QStringLiteral("alpha.png"));

    Kestrova::Test::RecordingUI ui(ID_SPOIT_CLOSE);
    f.tabs.OnCmdMsg(ui.m_nID, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    EXPECT_TRUE(ui.enabled);
    // The command closes the active tab, number 1, and leaves the other open although it shows the
    // same file.
    f.command(ID_SPOIT_CLOSE);
    EXPECT_EQ(f.tabs.GetTabsNum(), 1);
    EXPECT_EQ(f.tabs.views().size(), 1u);
    ASSERT_NE(f.tabs.activeView(), nullptr) << "the other tab becomes active";
    EXPECT_EQ(f.current, f.tabs.activeView()->GetSpoitView());
    EXPECT_EQ(f.section.size(), 1);

    f.command(ID_SPOIT_CLOSE_ALL);
    EXPECT_EQ(f.tabs.GetTabsNum(), 0);
    EXPECT_TRUE(f.tabs.views().empty());
    EXPECT_EQ(f.current, nullptr);
    EXPECT_EQ(f.section.size(), 0);
    EXPECT_EQ(f.section.activeTab(), -1);
    Kestrova::Test::RecordingUI after(ID_SPOIT_CLOSE_ALL);
    f.tabs.OnCmdMsg(after.m_nID, CN_UPDATE_COMMAND_UI, &after, nullptr);
    EXPECT_FALSE(after.enabled);
    // Closing with no tab stores nothing.
    f.section.add(a, QPointF(1, 1), 1.0f);
    // The section now holds one entry while no tab is open. If closing stored the tabs anyway, the
    // empty list would overwrite that entry and the size would be 0.
    f.tabs.CloseActiveTab();
    EXPECT_EQ(f.section.size(), 1);
}

TEST(SpoitTabWnd, LabelsFollowTheMode)
{
    TabFixture f;
    ASSERT_TRUE(f.tabs.OpenTab(f.png(QStringLiteral("ab.png")), fit(), 0));
    ASSERT_TRUE(f.tabs.OpenTab(f.png(QStringLiteral("abc.png")), fit(), 0));
    struct Case {
        UINT command;
        const char* first;
        const char* second;
    };
    // Labels leave out the extension. For ab and abc, 33602 keeps the first two letters and gives
    // ab twice, 33604 keeps the last letter and gives b and c, and 33601 keeps only the first.
    // 33600 and 33606 give the same labels for names this short.
    const Case cases[] = {
        {33600, "ab", "abc"}, {33602, "ab", "ab"}, {33604, "b", "c"}, {33606, "ab", "abc"}, {33601, "a", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        f.command(c.command);
        EXPECT_EQ(f.label(0), QString::fromLatin1(c.first));
        EXPECT_EQ(f.label(1), QString::fromLatin1(c.second));
        Kestrova::Test::RecordingUI ui(c.command);
        f.tabs.OnCmdMsg(c.command, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    }
    // The commands write the mode to the section, and the last row, 33601, leaves it at 1.
    EXPECT_EQ(f.section.tabLabelMode.get(), 1);
}

TEST(SpoitTabWnd, RestoreSkipsMissingFilesAndKeepsThemUntilTheNextStore)
{
    TabFixture f;
    const auto a = f.png(QStringLiteral("a.png"), 200, 100);
    const auto b = f.png(QStringLiteral("b.png"));
    const fos::wpath_class missing(f.tmp.path() + QStringLiteral("/gone.png"));
    // Three entries cover the cases: a good one with its own centre and zoom, a file that does not
    // exist, and an existing file whose numbers are unusable.
    f.section.add(a, QPointF(150, 40), 4.0f);
    f.section.add(missing, QPointF(1, 1), 1.0f);
    f.section.add(b, QPointF(NAN, 3), INFINITY);
    f.section.setActiveTab(0);
    f.tabs.RestoreState();
    ASSERT_EQ(f.tabs.GetTabsNum(), 2);
    // Opening a tab normally stores the list. During a restore that must not happen, or the entry
    // of a file that is only out of reach for now would be lost.
    EXPECT_EQ(f.section.size(), 3) << "the restore does not rewrite the list";
    // b.png was opened last, so being on tab 0 shows that the stored index was applied after the
    // tabs were opened.
    EXPECT_EQ(f.tabs.GetActiveTab(), 0);
    D2DSpoitView* first = f.tabs.activeView()->GetSpoitView();
    EXPECT_FLOAT_EQ(first->scaledData.scale, 4.0f);
    EXPECT_FLOAT_EQ(first->scaledData.scrollPos.x(), 150.0f);
    EXPECT_FALSE(first->m_fitted);
    // The switch and its notice are two calls here. The tab is checked as the active one after
    // both, and the change is what leads to the next store.
    f.tabs.SetActiveTab(1);
    f.tabs.FireChangeActiveTab(1);
    EXPECT_TRUE(f.tabs.activeView()->GetSpoitView()->m_fitted) << "values not finite read as a fit";
    // The change of tab stored the list: the missing file is gone now.
    ASSERT_EQ(f.section.size(), 2);
    fos::wpath_class path;
    QPointF centre;
    float zoom = 0;
    ASSERT_TRUE(f.section.get(0, path, centre, zoom));
    EXPECT_EQ(path, a);
    // The centre and zoom have gone from the section to the view and back without loss.
    EXPECT_FLOAT_EQ(float(centre.x()), 150.0f);
    EXPECT_FLOAT_EQ(zoom, 4.0f);
    // The restored indices count only the tabs that opened, so b.png is number 1 although its
    // entry was the third.
    EXPECT_EQ(f.section.activeTab(), 1);

    // Stored active indices outside the tabs leave the control's choice.
    for (const int active : {-1, 2, 7}) {
        // With two tabs the valid indices are 0 and 1, so 2 is the first one too large. The count
        // staying at 2 in each round also shows that a restore replaces the open tabs and does not
        // add to them.
        SCOPED_TRACE(active);
        f.section.setActiveTab(active);
        f.tabs.RestoreState();
        EXPECT_EQ(f.tabs.GetTabsNum(), 2);
        EXPECT_EQ(f.tabs.GetActiveTab(), 1) << "the last opened";
    }
}

TEST(SpoitTabWnd, RecentEntriesOfDeletedFilesDoNothing)
{
    TabFixture f;
    CRecentFileList list(0, QStringLiteral("Test Recent References"), QStringLiteral("File%d"), 16, 40);
    // The application's pointer is borrowed for the test and put back at the end, because the list
    // is a local object.
    CRecentFileList* previous = std::exchange(theApp.recentReferenceImages, &list);
    const auto a = f.png(QStringLiteral("kept.png"));
    const auto b = f.png(QStringLiteral("deleted.png"));
    ASSERT_TRUE(f.tabs.OpenTab(a, fit(), 0));
    ASSERT_TRUE(f.tabs.OpenTab(b, fit(), 0));
    ASSERT_GE(list.GetSize(), 2);
    // The newest file comes first, so deleted.png is entry 0 and kept.png is entry 1.
    EXPECT_EQ(list[0], b.toQString());
    f.command(ID_SPOIT_CLOSE_ALL);
    QFile::remove(b.toQString());
    f.command(ID_SPOIT_RECENT_FIRST);
    EXPECT_EQ(f.tabs.GetTabsNum(), 0);
    // The dead entry keeps its place after the failed command, so the next ID still reaches
    // kept.png.
    f.command(ID_SPOIT_RECENT_FIRST + 1);
    EXPECT_EQ(f.tabs.GetTabsNum(), 1);
    EXPECT_EQ(f.tabs.activeView()->GetPath(), a);
    f.tabs.CloseAllTabs();
    theApp.recentReferenceImages = previous;
}

TEST(SpoitTabWnd, SwatchBesideOrAboveAndTheHelpHitTest)
{
    TabFixture f;
    ASSERT_TRUE(f.tabs.OpenTab(f.png(QStringLiteral("tall.png")), fit(), 0));
    SpoitTabView* view = f.tabs.activeView();
    ASSERT_NE(view, nullptr);
    const int narrow = view->narrowHeight();
    // The size is the first value scaled by the second over 9, rounded down, then multiplied by
    // the third. For 200, 9 and 1.0 that stays 200.
    EXPECT_EQ(narrow, ScaledPanelSize(200, 9, 1.0f));
    EXPECT_EQ(ScaledPanelSize(200, 9, 1.0f), 200);
    EXPECT_EQ(ScaledPanelSize(36, 10, 1.5f), 60) << "floor(10 * 36 / 9) * 1.5";
    struct Case {
        int height;
        bool beside;
    };
    // The two heights sit on either side of the limit: at 199 the swatch stands beside the image,
    // and at exactly 200 it moves above.
    for (const Case c : {Case{narrow - 1, true}, Case{narrow, false}}) {
        SCOPED_TRACE(c.height);
        view->widget()->resize(240, c.height);
        view->OnSize(0, 240, c.height);
        const QRect swatch = view->swatch().widget()->geometry();
        const QRect image = view->imageWnd().widget()->geometry();
        if (c.beside) {
            EXPECT_EQ(swatch, QRect(0, 0, ScaledPanelSize(36, 9, 1.0f), c.height));
            // QRect::right() is the last column inside, so a swatch 36 wide ends at 35 and the
            // image starts at 36, with no gap or overlap.
            EXPECT_EQ(image.left(), swatch.right() + 1);
        } else {
            EXPECT_EQ(swatch, QRect(0, 0, 240, ScaledPanelSize(24, 9, 1.0f)));
            EXPECT_EQ(image.top(), swatch.bottom() + 1);
        }
        EXPECT_EQ(view->layoutHeight(), c.height);
    }
    // Back in its page for the hit test.
    f.tabs.PlaceActiveView();
    const QWidget* swatch = view->swatch().widget();
    const QWidget* image = view->imageWnd().widget();
    // The numbers are 0x10000 plus the ID of the part: 3225 for the swatch, 3226 for the image and
    // 3223 for the tab bar.
    EXPECT_EQ(f.tabs.HelpIdFromPoint(swatch->mapToGlobal(QPoint(2, 2))), 0x10C99u);
    EXPECT_EQ(f.tabs.HelpIdFromPoint(image->mapToGlobal(QPoint(5, 5))), 0x10C9Au);
    EXPECT_EQ(f.tabs.HelpIdFromPoint(f.tabs.tabBar()->mapToGlobal(QPoint(1, 1))), 0x10C97u);
    EXPECT_EQ(f.tabs.HelpIdFromPoint(f.tabs.widget()->mapToGlobal(QPoint(-5, -5))), 0u);
}

TEST(SpoitTabWndLife, GoingDownWithItsFrameKeepsTheStoredTabs)
{
    QTemporaryDir tmp;
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(qRgb(10, 20, 30));
    const QString path = tmp.path() + QStringLiteral("/kept.png");
    image.save(path);
    Property::SpoitPanelSection section{QStringLiteral("Test/SpoitPanelLife")};
    D2DView* current = nullptr;
    CWnd host;
    host.CreateEx(new QWidget, nullptr, 1);
    {
        // The tab window lives in its own block so that its destructor has run too before the
        // checks, while the section, the slot and the host outlive it.
        SpoitTabWnd tabs{&section, &current, nullptr, nullptr, nullptr};
        ASSERT_TRUE(tabs.Create(&host));
        ASSERT_TRUE(tabs.OpenTab(fos::wpath_class(path), QPointF(-1, -1), 0));
        ASSERT_TRUE(tabs.OpenTab(fos::wpath_class(path), QPointF(-1, -1), 0));
        ASSERT_EQ(section.size(), 2);
        // The window is destroyed without closing the tabs first. Closing them would store an
        // empty list, and the tabs would not come back at the next start.
        tabs.DestroyWindow();
    }
    EXPECT_EQ(section.size(), 2);
    EXPECT_EQ(current, nullptr) << "the pane's slot holds no engine of a gone tab";
    host.DestroyWindow();
}
