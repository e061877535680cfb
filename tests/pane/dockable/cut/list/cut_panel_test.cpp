// The cut pane on the real application and frame under the offscreen
// platform, over fixture cuts: opening, switching and closing cuts through
// its tab window, the current cut it makes, the tab strip's compact mode,
// the image view's commands, the shell's answers to the frame, and a grab.
#include "pane/dockable/build/build_panel.h"
#include "pane/dockable/cut/cutpanel.h"

#include "pane/dockable/cut/cutdatawnd.h"
#include "pane/dockable/cut/cuttabview.h"
#include "pane/dockable/cut/cuttabwnd.h"
#include "pane/dockable/cut/cuttabwnd_private.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/doc/recent_file_list.h"
#include "afx/wnd/menu.h"
#include "common/cut/cell_data.h"
#include "common/property/file_dialog.h"
#include "common/property/main.h"
#include "dialog/build/build_dlg.h"
#include "frame_window/frame_fixture.h"
#include "frame_window/icon_dll.h"
#include "main/celvane_app.h"
#include "main/recent_file_lists.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>

#include <set>
#include <tuple>
#include <utility>

#include <gtest/gtest.h>

using namespace Kestrova;
using Kestrova::FrameTest::FrameFixture;

namespace {

// A cut folder with PNG images under _Line, _Paint and _Cell.
class Cut {
public:
    explicit Cut(bool lines = true, const QString& name = QStringLiteral("cut")) : name_(name)
    {
        if (lines)
            image(QStringLiteral("_Line/A/a0001.png"), Qt::red);
        image(QStringLiteral("_Paint/A/a0001.png"), Qt::green);
        image(QStringLiteral("_Paint/A/a0002.png"), Qt::blue);
    }
    QString root() const { return dir_.filePath(name_); }
    fos::wpath_class dir() const { return fos::wpath_class(root()); }
    fos::wpath_class image(const QString& relative, QColor colour) const
    {
        const QString file = root() + u'/' + relative;
        QDir().mkpath(QFileInfo(file).path());
        QImage picture(64, 36, QImage::Format_ARGB32);
        picture.fill(Qt::white);
        QPainter(&picture).fillRect(QRect(16, 9, 32, 18), colour);
        picture.save(file, "PNG");
        return fos::wpath_class(file);
    }

private:
    QTemporaryDir dir_;
    QString name_;
};

struct Ui : CCmdUI {
    explicit Ui(UINT id, CMenu* menu = nullptr)
    {
        m_nID = id;
        m_pMenu = menu;
    }
    void Enable(bool on) override { enabled = on; }
    void SetCheck(int on) override { checked = on; }
    bool enabled = false;
    int checked = -1;
};

class CutPanelTest : public FrameFixture {
protected:
    void SetUp() override
    {
        // The pane's history takes the application's list as it is built.
        recentList =
            std::make_unique<CRecentFileList>(0, QStringLiteral("Recent Cut Folders"), QStringLiteral("File%d"), 16);
        oldList = std::exchange(theApp.recentCutFolders, recentList.get());
        FrameFixture::SetUp();
        ASSERT_TRUE(start());
        frame->widget()->resize(1100, 760);
        pane = frame->GetCutPanel();
        ASSERT_NE(pane, nullptr);
        ASSERT_NE(pane->GetSafeHwnd(), nullHwnd);
    }
    void TearDown() override
    {
        if (pane && pane->GetSafeHwnd() != nullHwnd)
            pane->CloseCut();
        FrameFixture::TearDown();
        theApp.recentCutFolders = oldList;
        recentListSections()[1]->path.reset();
    }
    CutTabWnd& tabs() const { return pane->tabWnd(); }
    CutTabWndPrivate& d() const { return tabs().d(); }
    // The pane's side (or its own window, floating) made width wide.
    void widen(int width) const
    {
        QDockWidget* dock = pane->dockWidget();
        if (dock->isFloating())
            dock->resize(width, 420);
        else
            frame->mainWindow()->resizeDocks({dock}, {width}, Qt::Horizontal);
        QCoreApplication::processEvents();
    }
    std::vector<int> kinds() const
    {
        std::vector<int> out;
        for (const auto& [tab, kind] : d().kindOfTab)
            out.push_back(kind);
        return out;
    }
    Ui update(UINT id, CMenu* menu = nullptr)
    {
        Ui ui(id, menu);
        ui.DoUpdate(&tabs(), false);
        return ui;
    }
    bool command(UINT id) { return tabs().OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    // The cuts outlive the pane's closing in TearDown.
    Cut& makeCut(bool lines = true, const QString& name = QStringLiteral("cut"))
    {
        cuts.push_back(std::make_unique<Cut>(lines, name));
        return *cuts.back();
    }

    std::vector<std::unique_ptr<Cut>> cuts;
    std::unique_ptr<CRecentFileList> recentList;
    CRecentFileList* oldList = nullptr;
    CutPanel* pane = nullptr;
};

} // namespace

TEST_F(CutPanelTest, OpeningMakesTheCurrentCut)
{
    Cut& cut = makeCut();
    EXPECT_TRUE(theApp.GetCurrentCutDir().empty());
    EXPECT_EQ(tabs().HelpIdAt(QPoint()), 0x10000 + 3123) << "no tabs before a cut";
    pane->OpenCut(cut.dir());
    EXPECT_EQ(theApp.GetCurrentCutDir(), cut.dir());
    EXPECT_TRUE(frame->d().currentCut.isValid());
    EXPECT_TRUE(pane->IsVisible()) << "opening shows the pane";
    frame->RefreshTitle();
    EXPECT_TRUE(frame->widget()->windowTitle().contains(QStringLiteral("cut")))
        << frame->widget()->windowTitle().toStdString();
    EXPECT_EQ(kinds(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(recentList->operator[](0), cut.root());

    // The open cut again: no save, no reload, no rebuild of the tabs.
    tabs().SetTabLabel(0, QStringLiteral("kept"));
    pane->OpenCut(cut.dir());
    QString label;
    tabs().GetTabLabel(0, label);
    EXPECT_EQ(label, QStringLiteral("kept"));

    // Closing leaves no current cut and hides the pane; the last cut is the
    // one the next start opens.
    pane->SaveState();
    EXPECT_EQ(recentListSections()[1]->path.get(), cut.dir());
    pane->CloseCut();
    EXPECT_TRUE(theApp.GetCurrentCutDir().empty());
    EXPECT_FALSE(pane->IsVisible());
    pane->RestoreState();
    EXPECT_EQ(theApp.GetCurrentCutDir(), cut.dir());
}

TEST_F(CutPanelTest, GoneLastCutResetsTheSetting)
{
    recentListSections()[1]->path.set(fos::wpath_class(QDir::tempPath() + QStringLiteral("/celvane-no-such-cut")));
    pane->RestoreState();
    EXPECT_TRUE(theApp.GetCurrentCutDir().empty());
    EXPECT_TRUE(recentListSections()[1]->path.get().empty());
}

TEST_F(CutPanelTest, CutWithoutLineImagesHasFourTabs)
{
    Cut& cut = makeCut(false);
    pane->OpenCut(cut.dir());
    EXPECT_EQ(kinds(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(d().kindOfTab.at(0), 1) << "tab 0 is the paint tab";
    const int before = tabs().GetActiveTab();
    EXPECT_TRUE(command(33097));
    EXPECT_EQ(tabs().GetActiveTab(), before) << "the line page command is ignored";
    Ui plain = update(33097);
    EXPECT_FALSE(plain.enabled);
    EXPECT_EQ(plain.checked, 0);
    CMenu menu;
    menu.AppendMenu(MF_STRING, 33097, QStringLiteral("line"));
    menu.AppendMenu(MF_STRING, 33098, QStringLiteral("paint"));
    update(33097, &menu);
    EXPECT_EQ(menu.GetMenuItemCount(), 1) << "its menu item is removed";
    // Every page command of a present tab selects its page and checks it.
    for (UINT id = 33098; id <= 33101; ++id) {
        EXPECT_TRUE(command(id));
        EXPECT_EQ(d().ActivePageKind(), int(id - 33097));
        EXPECT_EQ(update(id).checked, 1);
    }
}

TEST_F(CutPanelTest, RecentCutMovesToTheTop)
{
    Cut& first = makeCut(true, QStringLiteral("first"));
    Cut& second = makeCut(true, QStringLiteral("second"));
    pane->OpenCut(first.dir());
    pane->OpenCut(second.dir());
    EXPECT_EQ((*recentList)[0], second.root());
    EXPECT_EQ((*recentList)[1], first.root());
    // Entry 0 is the open cut: nothing changes.
    EXPECT_TRUE(command(33026));
    EXPECT_EQ(theApp.GetCurrentCutDir(), second.dir());
    EXPECT_EQ((*recentList)[0], second.root());
    EXPECT_TRUE(command(33027));
    EXPECT_EQ(theApp.GetCurrentCutDir(), first.dir());
    EXPECT_EQ((*recentList)[0], first.root());
    EXPECT_EQ((*recentList)[1], second.root());
    EXPECT_TRUE((*recentList)[2].isEmpty()) << "moved, not added";
    // An entry past the list does nothing.
    EXPECT_TRUE(command(33041));
    EXPECT_EQ(theApp.GetCurrentCutDir(), first.dir());
    // The rebuild for the new cut kept the three page windows alive.
    EXPECT_NE(d().view.GetSafeHwnd(), nullHwnd);
    EXPECT_NE(d().palettePanel.GetSafeHwnd(), nullHwnd);
    EXPECT_NE(d().referencePanel.GetSafeHwnd(), nullHwnd);
    EXPECT_EQ(tabs().GetTabWnd(0), &d().view);
    EXPECT_EQ(tabs().GetTabWnd(4), &d().palettePanel);
}

TEST_F(CutPanelTest, OpenedDocumentsFollowTheImageTabs)
{
    Cut& cut = makeCut();
    Cut& other = makeCut(true, QStringLiteral("other"));
    pane->OpenCut(cut.dir());
    // With the palette tab current another cut's document switches nothing.
    tabs().OnSelectPage(33101);
    ASSERT_TRUE(tabs().IsPaletteTabActive());
    pane->SelectFile(other.dir() / fos::wpath_class("_Paint/A/a0001.png"));
    EXPECT_EQ(theApp.GetCurrentCutDir(), cut.dir());
    // From an image tab: the document's kind and row, unrecorded.
    tabs().OnSelectPage(33097);
    ASSERT_EQ(d().ActivePageKind(), 0);
    pane->SelectFile(cut.dir() / fos::wpath_class("_Paint/A/a0002.png"));
    EXPECT_EQ(d().ActivePageKind(), 1);
    EXPECT_EQ(d().cut.section->imageKind.get(), 1);
    EXPECT_TRUE(d().recordPageChange) << "the next tab change records again";
    ListCtrl& list = d().view.listWindow().list();
    ASSERT_EQ(list.GetSelectedCount(), 1u);
    // A document of another cut switches the cut.
    pane->SelectFile(other.dir() / fos::wpath_class("_Paint/A/a0002.png"));
    EXPECT_EQ(theApp.GetCurrentCutDir(), other.dir());
}

TEST_F(CutPanelTest, TimersRefreshOnceAndPauseForJobs)
{
    Cut& cut = makeCut();
    pane->OpenCut(cut.dir());
    EXPECT_EQ(clock.interval(tabs(), CutTabWnd::refreshTimer), 60000u);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(command(33096));
    EXPECT_EQ(clock.interval(tabs(), CutTabWnd::viewTimer), 10u);
    clock.advance(10);
    EXPECT_EQ(clock.interval(tabs(), CutTabWnd::viewTimer), 0u) << "one tick for ten titles";

    // After the build settings were saved for a job the minute's refresh
    // waits until the refresh after the job.
    pane->SaveBuildOptions();
    EXPECT_TRUE(d().skipPeriodicRefresh);
    ASSERT_EQ(d().cut.ImageCount(), 1) << "the line images are shown";
    cut.image(QStringLiteral("_Line/A/a0002.png"), Qt::yellow);
    clock.advance(60000);
    EXPECT_EQ(d().cut.ImageCount(), 1);
    EXPECT_TRUE(d().skipPeriodicRefresh);
    frame->RefreshCutPanels();
    EXPECT_FALSE(d().skipPeriodicRefresh);
    EXPECT_EQ(d().cut.ImageCount(), 2);
    pane->CloseCut();
    EXPECT_EQ(clock.interval(tabs(), CutTabWnd::refreshTimer), 0u);
}

// カット > 新規作成 with a cut open: the build settings are saved before the
// import job, which pauses the minute's refresh, and the job's end opens the
// new cut. A drawing saved into it from outside is listed at the next
// minute.
TEST_F(CutPanelTest, ANewCutOpenedAfterItsImportJobIsRefreshedEveryMinute)
{
    Cut& open = makeCut();
    Cut& made = makeCut(true, QStringLiteral("new"));
    pane->OpenCut(open.dir());
    theApp.SaveCutBuildOptions();
    ASSERT_TRUE(d().skipPeriodicRefresh);
    theApp.batchCutDir = made.dir();
    theApp.OnBatchJobDone(0, 0);
    ASSERT_EQ(theApp.GetCurrentCutDir(), made.dir());
    const std::int32_t listed = d().cut.ImageCount();
    made.image(QStringLiteral("_Line/A/a0002.png"), Qt::yellow);
    made.image(QStringLiteral("_Paint/A/a0003.png"), Qt::yellow);
    clock.advance(60000);
    EXPECT_EQ(d().cut.ImageCount(), listed + 1) << "the drawing saved from outside";
}

TEST_F(CutPanelTest, DropsAndHelpIds)
{
    Cut& cut = makeCut();
    const QString palette = QDir(cut.root()).filePath(QStringLiteral("colours.tolmi_palette"));
    const fos::wpath_class picture = cut.dir() / fos::wpath_class("_Paint/A/a0001.png");
    EXPECT_FALSE(pane->OpenDroppedPalette(fos::wpath_class(palette))) << "no cut, no drop";
    EXPECT_FALSE(pane->OpenDroppedImage(picture)) << "no cut, no drop";
    pane->OpenCut(cut.dir());
    ASSERT_FALSE(pane->IsColourTabActive());
    EXPECT_TRUE(pane->OpenDroppedImage(picture));
    EXPECT_TRUE(pane->IsColourTabActive()) << "the picture opens on the colour-designation page";
    EXPECT_TRUE(d().referencePanel.IsWindowVisible());
    EXPECT_FALSE(d().view.IsWindowVisible());
    struct Case {
        UINT page;
        int helpId;
    };
    for (const Case& c :
         {Case{33097, 98633}, Case{33098, 98634}, Case{33099, 98635}, Case{33100, 98636}, Case{33101, 98637}}) {
        tabs().OnSelectPage(c.page);
        // A point over no child window of the list.
        EXPECT_EQ(pane->HelpIdAt(QPoint(-5000, -5000)), c.helpId) << c.page;
        EXPECT_EQ(pane->IsPaletteTabActive(), c.page == 33101);
        EXPECT_EQ(pane->IsColourTabActive(), c.page == 33100);
    }
    EXPECT_EQ(frame->CutPanelHelpId(QPoint(-5000, -5000)), 0) << "not over the pane";
    // Colour entries are found only while the palette page is current.
    tabs().OnSelectPage(33098);
    EXPECT_EQ(pane->FindColorEntry(QPoint(0, 0), 0, nullptr), nullptr);
}

TEST_F(CutPanelTest, TheStripTurnsCompactBelowItsWidth)
{
    Cut& cut = makeCut();
    pane->OpenCut(cut.dir());
    CutTabWndPrivate& p = d();
    ASSERT_EQ(p.labelWidths.size(), 5u);
    ASSERT_EQ(p.fullWidths.size(), 5u);
    int total = p.tabWidth;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(p.fullWidths[std::size_t(i)], p.labelWidths[std::size_t(i)] + p.iconTabWidth);
        total += p.fullWidths[std::size_t(i)] - p.tabWidth;
    }
    EXPECT_EQ(p.totalWidth, total);

    p.UpdateTabMode(p.totalWidth, true);
    EXPECT_FALSE(p.compactTabs) << "exactly the width shows every label";
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(tabs().IsTabIconOnly(i));
    p.UpdateTabMode(p.totalWidth - 1, true);
    tabs().RecalcLayout();
    ASSERT_TRUE(p.compactTabs);
    const int active = tabs().GetActiveTab();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tabs().IsTabIconOnly(i), i != active) << i;
    // The unchanged width decides nothing, even when the mode is stale.
    p.compactTabs = false;
    p.UpdateTabMode(p.totalWidth - 1, false);
    EXPECT_FALSE(p.compactTabs);
    p.UpdateTabMode(p.totalWidth - 1, true);

    // The label follows the active tab.
    const int next = (active + 1) % 5;
    tabs().OnSelectPage(33097 + UINT(p.kindOfTab.at(next)));
    ASSERT_EQ(tabs().GetActiveTab(), next);
    // The new page's list may bring the pane another height from its
    // column, and that layout the pane's real width: the narrow one again.
    p.UpdateTabMode(p.totalWidth - 1, true);
    tabs().RecalcLayout();
    EXPECT_FALSE(tabs().IsTabIconOnly(next));
    EXPECT_TRUE(tabs().IsTabIconOnly(active));
    QString label;
    tabs().GetTabLabel(active, label);
    EXPECT_EQ(label, p.labels[std::size_t(p.kindOfTab.at(active))]) << "an icon-only tab keeps its label";
    // Five compact tabs: the active one its label plus the icon tab, the
    // others the icon tab, each overlapping the next by tabWidth.
    std::vector<CRect> rects(5);
    for (int i = 0; i < 5; ++i)
        tabs().GetTabRect(i, rects[std::size_t(i)]);
    for (int i = 0; i < 5; ++i) {
        const int width = i == next ? p.labelWidths[std::size_t(i)] + p.iconTabWidth : p.iconTabWidth;
        EXPECT_EQ(rects[std::size_t(i)].Width(), width) << i;
        if (i > 0) {
            EXPECT_EQ(rects[std::size_t(i)].left, rects[std::size_t(i - 1)].right - p.tabWidth) << i;
        }
    }
    // Wide again: every label back.
    p.UpdateTabMode(p.totalWidth + 50, false);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(tabs().IsTabIconOnly(i));

    // A cut without line images: the widths of the four tabs only.
    Cut& paintOnly = makeCut(false, QStringLiteral("paint"));
    pane->OpenCut(paintOnly.dir());
    EXPECT_EQ(p.labelWidths.size(), 4u);
    EXPECT_EQ(p.fullWidths.size(), 4u);
}

// The room the style leaves for a tab's label in the strip as drawn.
int labelRoomOf(const QTabBar& bar, int index)
{
    QStyleOptionTab option;
    option.initFrom(&bar);
    option.rect = bar.tabRect(index);
    option.text = bar.tabText(index);
    option.icon = bar.tabIcon(index);
    option.iconSize = bar.iconSize();
    option.shape = bar.shape();
    option.documentMode = bar.documentMode();
    return bar.style()->subElementRect(QStyle::SE_TabBarTabText, &option, &bar).width();
}

// The tab margins the application sets at start-up (a 9-point font at
// 100 %), in place before the pane's strip is made.
class CutPanelWithAppMargins : public CutPanelTest {
protected:
    void SetUp() override
    {
        saved_ = {CMFCTabCtrl::AFX_TAB_TEXT_MARGIN, CMFCTabCtrl::AFX_TAB_IMAGE_MARGIN};
        CMFCTabCtrl::AFX_TAB_TEXT_MARGIN = CMFCTabCtrl::AFX_TAB_IMAGE_MARGIN = tabMarginFor(9, 1.0f);
        CutPanelTest::SetUp();
    }
    void TearDown() override
    {
        CutPanelTest::TearDown();
        std::tie(CMFCTabCtrl::AFX_TAB_TEXT_MARGIN, CMFCTabCtrl::AFX_TAB_IMAGE_MARGIN) = saved_;
    }

private:
    std::pair<int, int> saved_;
};

// Every label shown in the strip is whole: in the wide strip each tab's,
// in the compact one the active tab's, whichever tab that is.
TEST_F(CutPanelWithAppMargins, TheShownLabelsFitTheirTabs)
{
    ASSERT_GT(CMFCTabCtrl::AFX_TAB_TEXT_MARGIN, 0);
    Cut& cut = makeCut();
    pane->OpenCut(cut.dir());
    widen(std::max(640, d().totalWidth + 40));
    QCoreApplication::processEvents();
    QTabBar* bar = tabs().tabBar();
    ASSERT_NE(bar, nullptr);
    const QFontMetrics metrics(bar->font());
    const auto expectWhole = [&](int i, const char* mode) {
        QString label;
        tabs().GetTabLabel(i, label);
        EXPECT_GE(labelRoomOf(*bar, i), metrics.horizontalAdvance(label))
            << mode << " tab " << i << " " << label.toStdString();
    };
    ASSERT_FALSE(d().compactTabs);
    for (int i = 0; i < tabs().GetTabsNum(); ++i)
        expectWhole(i, "wide");

    d().UpdateTabMode(d().totalWidth - 1, true);
    tabs().RecalcLayout();
    ASSERT_TRUE(d().compactTabs);
    const QString folder = QDir::tempPath() + QStringLiteral("/celvane-cut-panel");
    QDir().mkpath(folder);
    for (int i = 0; i < tabs().GetTabsNum(); ++i) {
        tabs().OnSelectPage(33097 + UINT(d().kindOfTab.at(i)));
        QCoreApplication::processEvents();
        ASSERT_EQ(tabs().GetActiveTab(), i);
        expectWhole(i, "compact");
        bar->grab().save(folder + QStringLiteral("/compact-strip-%1.png").arg(i));
    }
    // At the pane's first width even the compact strip is wider than the
    // pane: the tabs overlap more, and the active one stays whole inside.
    widen(pane->GetDefaultSize().cx);
    QCoreApplication::processEvents();
    for (int i = 0; i < tabs().GetTabsNum(); ++i) {
        tabs().OnSelectPage(33097 + UINT(d().kindOfTab.at(i)));
        QCoreApplication::processEvents();
        ASSERT_EQ(tabs().GetActiveTab(), i);
        expectWhole(i, "narrow compact");
        const QRect shown = bar->tabRect(i);
        EXPECT_GE(shown.left(), 0) << i;
        EXPECT_LE(shown.right(), bar->width() - 1) << "tab " << i << " leaves the strip";
        bar->grab().save(folder + QStringLiteral("/narrow-strip-%1.png").arg(i));
    }
}

TEST_F(CutPanelTest, AllCelCommandsOfTheView)
{
    CutTabView& view = d().view;
    EXPECT_FALSE(view.widget()->autoFillBackground()) << "the view paints no background";
    EXPECT_FALSE(view.OnCmdMsg(40999, CN_COMMAND, nullptr, nullptr)) << "nobody handles it";
    auto enabled = [&](UINT id) {
        Ui ui(id);
        ui.DoUpdate(pane, false);
        return ui.enabled;
    };
    EXPECT_FALSE(enabled(33074));
    EXPECT_FALSE(enabled(33075));
    EXPECT_FALSE(enabled(33076));
    Cut& cut = makeCut();
    pane->OpenCut(cut.dir());
    EXPECT_TRUE(enabled(33074));
    EXPECT_TRUE(enabled(33075));
    EXPECT_FALSE(enabled(33076)) << "no cel images";
    EXPECT_FALSE(enabled(33077));
    cut.image(QStringLiteral("_Cell/A/a0001.tif"), Qt::black);
    pane->Refresh();
    EXPECT_TRUE(enabled(33076));
    // The build pane hands the three commands to the cut pane.
    auto buildPaneEnabled = [&](UINT id) {
        Ui ui(id);
        ui.DoUpdate(frame->d().buildPanel.get(), false);
        return ui.enabled;
    };
    for (UINT id : {33074u, 33075u, 33076u})
        EXPECT_TRUE(buildPaneEnabled(id)) << id;
    EXPECT_TRUE(update(33077).enabled);
    EXPECT_TRUE(update(33043).enabled);
    theApp.externalJobProcess = 1234;
    for (UINT id : {33074u, 33075u, 33076u}) {
        EXPECT_FALSE(enabled(id)) << id;
        EXPECT_FALSE(buildPaneEnabled(id)) << id;
    }
    EXPECT_FALSE(update(33043).enabled);
    theApp.externalJobProcess = 0;

    // The pane's build, and the list's build of selected cels, reach the
    // application's build, whose target dialog is cancelled here.
    Property::theProp.mainSection.skipBuildTargetDialog.set(false);
    int dialogs = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = dynamic_cast<BuildDlg*>(CWnd::FromWidget(w)); dlg && w->isVisible()) {
                ++dialogs;
                dlg->EndModalLoop(IDCANCEL);
            }
    });
    watch.start(10);
    pane->OnBuildCels();
    EXPECT_EQ(dialogs, 1);
    ASSERT_TRUE(CutDataWnd::handOverBuild);
    CellData cels(cut.dir());
    cels.add(cut.dir() / fos::wpath_class("_Paint/A/a0001.png"));
    CutDataWnd::handOverBuild(false, cels);
    EXPECT_EQ(dialogs, 2);
    watch.stop();
}

TEST_F(CutPanelTest, ShellAnswersTheFrame)
{
    EXPECT_EQ(pane->GetPanelId(), 3120u);
    EXPECT_EQ(pane->GetToggleCommandId(), 33168u);
    EXPECT_EQ(pane->GetMenuId(), 319u);
    EXPECT_EQ(pane->GetDockSideStyle(), 0x1400u);
    ASSERT_FALSE(pane->IsFloating());
    EXPECT_EQ(pane->GetMinSize().cy, 0) << "docked, as short as the user likes";
    EXPECT_GT(pane->PanelBase::GetMinSize().cy, 0);
    Cut& cut = makeCut();
    pane->OpenCut(cut.dir());
    const QPoint inside = pane->dockWidget()->mapToGlobal(pane->dockWidget()->rect().center());
    EXPECT_FALSE(pane->OnMouseWheel(MK_RBUTTON, 120, CPoint(inside.x(), inside.y())));
    EXPECT_FALSE(pane->OnMouseWheel(0, 120, CPoint(-5000, -5000)));
    EXPECT_FALSE(pane->OnMouseWheel(0, 0, CPoint(inside.x(), inside.y())));
    EXPECT_TRUE(pane->OnMouseWheel(0, -120, CPoint(inside.x(), inside.y())));
    // Toolbars that cannot load leave the layout as it was.
    const int rows = pane->layout().rowCount();
    ASSERT_GT(rows, 0);
    IconDLL missing(0);
    missing.module.clear();
    EXPECT_FALSE(pane->LoadToolBar(missing));
    EXPECT_EQ(pane->layout().rowCount(), rows);
    // The thumbnail worker stops with the window the frame's closing ends.
    pane->DestroyThumbnailWindow();
    EXPECT_FALSE(d().cut.thumbnail.hasWorker());
    EXPECT_EQ(d().cut.thumbnail.GetSafeHwnd(), nullHwnd);
}

TEST_F(CutPanelTest, GrabOfThePane)
{
    Cut& cut = makeCut();
    pane->OpenCut(cut.dir());
    QWidget* dock = pane->dockWidget();
    widen(std::max(640, d().totalWidth + 40));
    QCoreApplication::processEvents();
    EXPECT_FALSE(d().compactTabs);
    const QImage wide = dock->grab().toImage();
    const QString folder = QDir::tempPath() + QStringLiteral("/celvane-cut-panel");
    QDir().mkpath(folder);
    wide.save(folder + QStringLiteral("/wide.png"));
    d().UpdateTabMode(d().totalWidth - 1, true);
    tabs().RecalcLayout();
    const QImage compact = dock->grab().toImage();
    compact.save(folder + QStringLiteral("/compact.png"));
    // Not blank: the strip and the rows draw more than one colour.
    for (const QImage* image : {&wide, &compact}) {
        std::set<QRgb> colours;
        for (int y = 0; y < image->height(); y += 3)
            for (int x = 0; x < image->width(); x += 3)
                colours.insert(image->pixel(x, y));
        EXPECT_GT(colours.size(), 8u);
    }
}
