// The palette pane: its two bars in one row or two, the help hit test, a
// failing toolbar load, the wheel rules, the room a pane without a palette
// asks for, and a pane with a palette open.
#include "pane/dockable/palette/palettepanel.h"

#include "colordatawnd_fixture.h"

#include "frame_window/icon_dll.h"
#include "frame_window/support/icon_bundles.h"
#include "main/celvane_app.h"
#include "pane/dockable/palette/palettetabview.h"
#include "pane/dockable/palette/palettetabwnd.h"
#include "platform/afx/support/afx_fixture.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/wnd/context_menu.h"
#include "afx/wnd/menu.h"
#include "common/os/system.h"
#include "common/property/palette_panel.h"

#include <QDir>
#include <QDockWidget>
#include <QImage>
#include <QTextEdit>
#include <QToolBar>

using namespace Kestrova;
using namespace PaletteTest;

namespace {

// Stands in for the pane under test and records two calls that the tests could not otherwise see.
// Each wheel turn is counted before the base handles it, and each request for a pane menu is noted
// by its id. The base's real menu opens just when realMenus is set, so a right click or a menu
// command in a test leaves an id behind and opens nothing.
struct CountingPanel : PalettePanel {
    using PalettePanel::PalettePanel;
    // Counts on entry, so a turn that the base forwards to a child and that comes back here would
    // make the count 2 within one outer call.
    bool OnMouseWheel(UINT flags, short delta, CPoint point) override
    {
        ++wheels;
        return PalettePanel::OnMouseWheel(flags, delta, point);
    }
    void ShowPaneMenu(UINT menuId, CPoint at) override
    {
        menus.push_back(menuId);
        if (realMenus)
            PalettePanel::ShowPaneMenu(menuId, at);
    }
    // Off by default. The test that turns it on first installs a context menu hook, which picks a
    // command in place of a user.
    bool realMenus = false;
    int wheels = 0;
    std::vector<UINT> menus;
};

class PalettePanelTest : public ColorDataWndTest {
protected:
    // The order matters: the bundle list has to be in place before LoadToolBar, because a size
    // without a bundle makes the load fail, and the pane is created on a frame that is already
    // loaded. The tests start with a floating pane that has its buttons but no palette.
    void SetUp() override
    {
        ColorDataWndTest::SetUp();
        OS::setDpiMul(1, 1);
        TestIcons::listBundles({iconSizes[0]});
        frame->LoadFrame(0);
        frame->setClientWidget(new QTextEdit);
        frame->widget()->resize(900, 600);
        frame->ActivateFrame();
        pane = std::make_unique<CountingPanel>(section, 3264, 33184, &registry);
        ASSERT_TRUE(pane->CreatePanel(frame));
        pane->RefreshPanel();
        ASSERT_TRUE(pane->LoadToolBar(IconDLL(0)));
        // A docked QDockWidget takes its size from the main window's layout. Floating, the pane
        // keeps the widths that resizeClient gives it.
        pane->FloatPane(CRect(40, 40, 40 + 600, 40 + 400));
        frame->widget()->show();
        AfxTest::runFor(30);
    }
    // Reverse of SetUp: the pane goes before the frame it was created on, and the multiplier is
    // set once more because it outlives the fixture.
    void TearDown() override
    {
        pane->DestroyWindow();
        pane.reset();
        frame->DestroyWindow();
        OS::setDpiMul(0, 0);
        ColorDataWndTest::TearDown();
    }
    // Events run before AdjustLayout so that the new width has reached the child widgets. After
    // the call, layoutMode() and the bars' positions belong to this width.
    void resizeClient(int width)
    {
        pane->dockWidget()->resize(width, 400);
        AfxTest::runFor(20);
        pane->AdjustLayout();
    }
    // In global coordinates, which the pane's help hit test and wheel handler are given in these
    // tests.
    static QPoint centreOf(const QWidget* w) { return w->mapToGlobal(w->rect().center()); }

    // Stands before frame because members are initialised in order, and frame's initialiser
    // already creates a window object.
    AfxTest::ThreadScope scope;
    CFrameWnd* frame = new CFrameWnd;
    // Declared before pane, which is built on it, so it is also destroyed after it.
    Property::PalettePanelSection section{QStringLiteral("Test/PalettePanel")};
    std::unique_ptr<CountingPanel> pane;
};

// The widths come from the bars' own size hints, so the test holds for any style or font. With
// hints of 200 and 150 the pane would be 390 wide (mode 1), then 340 (mode 0), then 410 (mode 1
// again), which also checks the way back.
TEST_F(PalettePanelTest, BarsShareARowWhenThereIsRoom)
{
    const int upper = pane->upperBar().toolBar()->sizeHint().width();
    const int lower = pane->lowerBar().toolBar()->sizeHint().width();
    // A bar without buttons could report no width, and the sums below would then prove nothing
    // about sharing a row.
    ASSERT_GT(upper, 0);
    resizeClient(upper + lower + 40);
    EXPECT_EQ(pane->layoutMode(), 1);
    EXPECT_EQ(pane->lowerBar().toolBar()->y(), pane->upperBar().toolBar()->y());
    resizeClient(upper + lower - 10);
    EXPECT_EQ(pane->layoutMode(), 0) << "too narrow for both: the lower bar goes to the bottom";
    EXPECT_GT(pane->lowerBar().toolBar()->y(), pane->tabWnd().widget()->y());
    resizeClient(upper + lower + 60);
    EXPECT_EQ(pane->layoutMode(), 1);

    // A load that fails (no bundle of that size) keeps the layout.
    TestIcons::listBundles({});
    // With the bundle list emptied the load has to report failure and leave the one-row layout of
    // the last resize in place: mode 1 with two grid rows.
    EXPECT_FALSE(pane->LoadToolBar(IconDLL(2)));
    EXPECT_EQ(pane->layoutMode(), 1);
    EXPECT_EQ(pane->layout().rowCount(), 2);
}

TEST_F(PalettePanelTest, HelpOverTheLowerBarAndTheWheelRules)
{
    // Taken while no tab is open, so the answer can come from nothing but the lower bar: its id
    // 3270 on top of 0x10000.
    const QPoint overLower = centreOf(pane->lowerBar().toolBar());
    EXPECT_EQ(pane->HelpIdFromPoint(overLower), 0x10000 + 3270) << "the tab window answers 0 without tabs";
    EXPECT_EQ(pane->HelpIdFromPoint(QPoint(-5000, -5000)), 0);

    // From here on a list exists. The events that follow let it take its place, since the centre
    // computed next is a position on the screen.
    ASSERT_TRUE(pane->OpenPaletteFile(fos::wpath_class(path)));
    AfxTest::runFor(20);
    const QWidget* list = pane->tabWnd().activeView()->listWnd().items().widget();
    const QPoint overList = centreOf(list);
    EXPECT_EQ(pane->HelpIdFromPoint(overList), 0x10000 + int(ColorDataWnd::idList));
    struct Case {
        UINT flags;
        short delta;
        QPoint at;
        bool handled;
    };
    const Case cases[] = {
        {0, 120, overList, true},
        {0, 0, overList, false},               // no turn
        {MK_LBUTTON, 120, overList, false},    // a button held
        {MK_MBUTTON, -120, overList, false},   // a button held
        {0, 120, QPoint(-5000, -5000), false}, // outside the pane
    };
    for (const Case& c : cases) {
        // Reset for each case, so the count checked below is the test's own direct call and
        // nothing else.
        pane->wheels = 0;
        EXPECT_EQ(pane->OnMouseWheel(c.flags, c.delta, CPoint{c.at.x(), c.at.y()}), c.handled) << c.flags;
        EXPECT_EQ(pane->wheels, 1) << "a forwarded turn never comes back to the pane";
    }
}

TEST_F(PalettePanelTest, ThePaneMenuWorksOnTheActiveTab)
{
    ASSERT_TRUE(pane->OpenPaletteFile(fos::wpath_class(path)));
    std::map<UINT, bool> enabled;
    // Runs when the menu is already built and updated: it notes which items are enabled, then
    // returns a command id as if the user had chosen it. Entries without an action are passed
    // over.
    const auto previous = CContextMenuManager::setHook([&](CMenu& menu, CPoint) -> UINT {
        for (UINT i = 0; i < menu.GetMenuItemCount(); ++i)
            if (const QAction* action = menu.actionAt(i))
                enabled[CMenu::commandOf(action)] = action->isEnabled();
        return 33361; // horizontal scroll view
    });
    pane->realMenus = true;
    pane->OnCmdMsg(33281, CN_COMMAND, nullptr, nullptr);
    // Put back before the test ends, since the hook refers to the local map.
    CContextMenuManager::setHook(previous);
    AfxTest::runFor(20);
    // The map gives false for an id that was not in the menu, so these three checks also prove
    // that the items are there.
    EXPECT_TRUE(enabled[33345]) << "open";
    EXPECT_TRUE(enabled[33346]) << "close";
    EXPECT_TRUE(enabled[33377]) << "add a colour";
    EXPECT_FALSE(enabled[33379]) << "nothing selected";
    EXPECT_EQ(pane->tabWnd().activeView()->listWnd().viewMode, 2) << "the chosen command reached the list";
}

// A pane without a palette (a fresh profile opens none) has only its two
// bars to show: it needs their rows alone, in either arrangement, and no
// more height serves it; the first palette it opens adds at least one
// whole line of colours to its floor.
TEST_F(PalettePanelTest, WithoutAPaletteThePaneAsksForItsBarsAlone)
{
    ASSERT_EQ(pane->tabWnd().GetTabsNum(), 0);
    const int upper = pane->upperBar().toolBar()->sizeHint().width();
    const int lower = pane->lowerBar().toolBar()->sizeHint().width();
    const int upperHeight = pane->upperBar().toolBar()->sizeHint().height();
    const int lowerHeight = pane->lowerBar().toolBar()->sizeHint().height();
    // One row is as high as the taller bar, two rows are as high as both together. Bars of 24 and
    // 30 would give 30 and 54.
    const struct {
        const char* name;
        int width, mode, bars;
    } cases[] = {
        {"one row", upper + lower + 40, 1, std::max(upperHeight, lowerHeight)},
        {"two rows", upper + lower - 10, 0, upperHeight + lowerHeight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resizeClient(c.width);
        ASSERT_EQ(pane->layoutMode(), c.mode);
        EXPECT_EQ(pane->GetNeededHeight(), c.bars) << "the bars' rows alone";
        EXPECT_LE(pane->GetLeastHeight(), c.bars);
        EXPECT_FALSE(pane->TakesExtraHeight());
    }
    // Measured in the two-row arrangement that the last case left. The width stays the same from
    // here on, so any growth comes from the palette.
    const int bars = pane->GetLeastHeight();
    ASSERT_TRUE(pane->OpenPaletteFile(fos::wpath_class(path)));
    AfxTest::runFor(20);
    pane->AdjustLayout();
    ASSERT_NE(pane->tabWnd().activeView(), nullptr);
    const int tile = pane->tabWnd().activeView()->listWnd().items().GetTileSize().height();
    // With a tile height of 0 the last check would pass without any room for colours.
    ASSERT_GT(tile, 0);
    EXPECT_GE(pane->GetLeastHeight(), bars + tile) << "a whole line of colours";
}

TEST_F(PalettePanelTest, PaneWithAPaletteGrab)
{
    Property::theProp.toolOptions.select.set(SIMD::Bgr24u::fromRgb(200, 100, 50));
    ASSERT_TRUE(pane->OpenPaletteFile(fos::wpath_class(path)));
    EXPECT_EQ(section.size(), 1);
    EXPECT_EQ(pane->GetColorName(rgb(200, 100, 50), true), QStringLiteral("skin"));
    // The same colour with its top byte set has to find no name, so the lookup may not mask that
    // byte away.
    EXPECT_TRUE(pane->GetColorName(rgb(200, 100, 50) | 0x01000000u, true).isEmpty()) << "a flag byte: no colour";
    // A right click on the list opens the pane's context menu.
    ListCtrl& list = pane->tabWnd().activeView()->listWnd().items();
    list.OnContextMenu(&list, CPoint{10, 10});
    AfxTest::runFor(20);
    // realMenus is off here, so the click leaves just the menu's id. The list is cumulative: the
    // menu button adds 358 to it further down.
    EXPECT_EQ(pane->menus, (std::vector<UINT>{331}));
    // The menu button is enabled and shows the pane menu.
    struct EnableUI : CCmdUI {
        // Keeps the state in a field, as there is no control behind this update.
        void Enable(bool on) override { enabled = on; }
        bool enabled = false;
    } ui;
    ui.m_nID = 33281;
    EXPECT_TRUE(pane->OnCmdMsg(33281, CN_UPDATE_COMMAND_UI, &ui, nullptr));
    EXPECT_TRUE(ui.enabled);
    pane->OnCmdMsg(33281, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(pane->menus, (std::vector<UINT>{331, 358}));
    // Commands reach the active tab's list through the pane.
    EXPECT_TRUE(pane->OnCmdMsg(33361, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(pane->tabWnd().activeView()->listWnd().viewMode, 2);
    pane->OnCmdMsg(33362, CN_COMMAND, nullptr, nullptr);
    AfxTest::runFor(50);
    pane->RelayoutNow();
    AfxTest::runFor(20);
    const QImage image = pane->dockWidget()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-palette-grabs"));
    QDir().mkpath(out);
    // Left in the temp folder for a look by eye under a fixed name, so the next run replaces it.
    // No check depends on it.
    image.save(QDir(out).filePath(QStringLiteral("palette_panel.png")));
    // Looks for one pixel of exactly the colour named "skin" and stops at the first hit. A solid
    // swatch gives an exact match, blended edges would not.
    bool skin = false;
    for (int y = 0; y < image.height() && !skin; ++y)
        for (int x = 0; x < image.width() && !skin; ++x)
            skin = image.pixel(x, y) == qRgb(200, 100, 50);
    EXPECT_TRUE(skin);
}

} // namespace
