// The pane foundations on a test pane: a toolbar, a combo box, a report
// list and the picked-colour swatch in rows, in a frame with docking.
#include "pane/dockable/panel_base.h"

#include "afx/cmd/cmd_ui.h"
#include "afx/res/resources.h"
#include "common/os/system.h"
#include "common/property/main.h"
#include "frame_window/icon_dll.h"
#include "frame_window/support/icon_bundles.h"
#include "lib/list/list_ctrl.h"
#include "main/celvane_app.h"
#include "pane/dockable/wnd/combo_box.h"
#include "pane/dockable/wnd/tabctrl.h"
#include "pane/toolbar/d2dspoitcolorwnd.h"
#include "platform/afx/support/afx_fixture.h"
#include "resource_ids.h"
#include "support/recording_cmd_ui.h"

#include "afx/dlg/controls.h"
#include "afx/dock/docking.h"
#include "afx/wnd/context_menu.h"
#include "afx/wnd/menu.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTabBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Kestrova {
namespace {

// A PanelBase with real child windows whose overrides note what the base class calls. Tests read
// the calls back from steps and menus, and steer the pane through barsGone and realPanelMenu.
class TestPane : public PanelBase {
public:
    explicit TestPane(Property::_DataBool* dockable, UINT id = 3232) : PanelBase(dockable), id_(id) {}
    UINT GetPanelId() const override { return id_; }
    UINT GetToggleCommandId() const override { return 33174; }
    UINT GetMenuId() const override { return 327; }
    // The base must succeed first, since the children need the pane's client widget. A failure of
    // the base or of a child's creation returns -1 at once.
    int OnCreate(CREATESTRUCT* cs) override
    {
        if (PanelBase::OnCreate(cs) == -1)
            return -1;
        if (!bar.Create(this))
            return -1;
        if (!combo.Create(this, 3240, false))
            return -1;
        // The pane stays the window parent of the combo box, but its widget moves into the client
        // area, so its geometry is in the same coordinates as the other rows. The list and the
        // swatch are treated alike.
        combo.widget()->setParent(clientWidget());
        for (const char* name : {"Group A", "Group B"})
            combo.AddString(QString::fromLatin1(name));
        combo.SetCurSel(0);
        if (!list.Create(this, 3241))
            return -1;
        list.widget()->setParent(clientWidget());
        list.InsertColumn(0, QString(), 0, 40);
        list.InsertColumn(1, QString(), 0, 40);
        if (!swatch.Create(this, 3242))
            return -1;
        swatch.widget()->setParent(clientWidget());
        swatch.SetLabel(QStringLiteral("仕上げ色"));
        // Qt hides a widget when setParent gives it a new parent, so the reparented children need
        // an explicit show.
        for (CWnd* child : std::initializer_list<CWnd*>{&bar, &combo, &list, &swatch})
            child->widget()->show();
        return 0;
    }
    // The children are members of this object, so their windows are ended here, before the base
    // tears down the pane that holds them.
    void OnDestroy() override
    {
        list.DestroyWindow();
        swatch.DestroyWindow();
        combo.DestroyWindow();
        bar.DestroyWindow();
        PanelBase::OnDestroy();
    }
    void RecalcPanelLayout() override
    {
        // Each call is recorded, but the rows are added only while the layout is empty. A second
        // call therefore doesn't add them twice, and new rows need ResetLayoutForToolBars to empty
        // the layout first.
        ++recalcs;
        steps.emplace_back("layout");
        if (layout().rowCount() > 0)
            return;
        // The toolbar row takes its height from the bar's own size hint, unlike the fixed heights
        // of the combo box and the swatch.
        const QSize barSize = bar.toolBar()->sizeHint();
        AddLayoutRow(row(&bar, LayoutRow::Top, barSize.height(), 2));
        AddLayoutRow(row(&combo, LayoutRow::Top, 24, 2));
        AddLayoutRow(row(&swatch, LayoutRow::Bottom, 60, 2));
        AddLayoutRow(row(&list, LayoutRow::Fill, 0, 0));
    }
    // Builds a row of one window: only the first window slot is set, and the other fields keep the
    // defaults of LayoutRow.
    static LayoutRow row(CWnd* wnd, std::uint32_t edge, int height, int gap)
    {
        LayoutRow r;
        r.windows[0] = wnd;
        r.edge = edge;
        r.height = height;
        r.gap = gap;
        return r;
    }
    void UpdateMinSize() override
    {
        // The step is noted before the base runs, so steps keeps the order in which the calls
        // began even if the base makes further calls.
        steps.emplace_back("min size");
        PanelBase::UpdateMinSize();
    }
    std::vector<PanelToolBar*> GetToolBars() override
    {
        // An empty list stands for a pane without toolbars; LoadToolBar must then return false and
        // leave the layout alone.
        if (barsGone)
            return {};
        return {&bar};
    }
    void ResetLayoutForToolBars() override
    {
        steps.emplace_back("reset");
        PanelBase::ResetLayoutForToolBars();
    }
    void OnToolBarsLoaded() override { steps.emplace_back("loaded"); }
    // Recorded with menu id 0, which tells it apart from ShowPaneMenu, where the pane's own menu
    // id 327 is recorded. With realPanelMenu set, the base's menu is built instead and nothing is
    // recorded here.
    void ShowPanelMenu(CPoint screen) override
    {
        if (realPanelMenu)
            PanelBase::ShowPanelMenu(screen);
        else
            menus.push_back({0, screen});
    }
    void ShowPaneMenu(UINT menuId, CPoint screen) override { menus.push_back({menuId, screen}); }

    PanelToolBar bar{448, 4544, 3233, 356};
    ComboBox combo;
    ListCtrl list;
    D2DSpoitColorWnd swatch;
    int recalcs = 0;
    bool barsGone = false;
    bool realPanelMenu = false;
    std::vector<std::string> steps;
    std::vector<std::pair<UINT, CPoint>> menus;

private:
    UINT id_;
};

// Gives each test a fresh frame and ends it in order. Members are built from the top and destroyed
// in reverse, so scope exists before the frame is made and outlives the panes.
struct PaneFixture : ::testing::Test {
    AfxTest::ThreadScope scope;
    CFrameWnd* frame = new CFrameWnd;
    // The switch that make() hands to a pane when the test names no other, so such panes share one
    // value.
    Property::_DataBool dockable{nullptr, QStringLiteral("dockable"), true};
    std::vector<std::unique_ptr<TestPane>> panes;
    // Read while the fixture is constructed, before a test can change the selected colour. The
    // property is global, so TearDown has to put this value back for the tests that follow.
    SIMD::Bgr24u oldColour = Property::theProp.toolOptions.select.get();

    void SetUp() override
    {
        // Fixes the scale at 1, so that sizes in pixels don't depend on the screen the tests run
        // on.
        OS::setDpiMul(1, 1);
        frame->LoadFrame(0);
        frame->setClientWidget(new QTextEdit);
        frame->widget()->resize(900, 600);
        frame->ActivateFrame();
    }
    void TearDown() override
    {
        // The panes' windows go before the frame that hosts them, and the objects go only after
        // their windows.
        for (auto& pane : panes)
            pane->DestroyWindow();
        panes.clear();
        frame->DestroyWindow();
        OS::setDpiMul(0, 0);
        Property::theProp.toolOptions.setSelect(oldColour);
    }
    // Creates, refreshes and lays out a pane, so a test starts from one whose rows are already
    // placed. The reference stays valid when more panes are made: the vector moves its
    // unique_ptrs, not the panes. Panes that share a frame are given different ids.
    TestPane& make(UINT id = 3232, Property::_DataBool* item = nullptr)
    {
        panes.push_back(std::make_unique<TestPane>(item ? item : &dockable, id));
        EXPECT_TRUE(panes.back()->CreatePanel(frame));
        panes.back()->RefreshPanel();
        panes.back()->AdjustLayout();
        return *panes.back();
    }
};

TEST_F(PaneFixture, DefaultAndMinimumSizesFollowTheScreenScale)
{
    // Set before make(), so the pane is created at this scale. The expected 357, 450 and 300 are
    // 238, 300 and 200 times 1.5.
    OS::setDpiMul(1.5f, 1.5f);
    TestPane& pane = make();
    EXPECT_EQ(pane.GetDefaultSize().cx, 357);
    EXPECT_EQ(pane.GetDefaultSize().cy, 450);
    EXPECT_EQ(pane.GetMinSize().cx, 357);
    EXPECT_EQ(pane.GetMinSize().cy, 300);
    EXPECT_EQ(pane.GetLastWidth(), 357) << "the width it takes when it docks again";
    EXPECT_EQ(pane.GetWindowText(), AfxLoadString(3232));
}

TEST_F(PaneFixture, DockableSwitchFloatsDockedPanesAndKeepsAFloatingFrame)
{
    TestPane& docked = make(3232);
    // A switch of its own, so that toggling the first pane leaves this one dockable, and the other
    // way round.
    Property::_DataBool secondItem{nullptr, QStringLiteral("dockable"), true};
    TestPane& alone = make(3296, &secondItem);
    AfxTest::runFor(20);
    Kestrova::Test::RecordingUI ui(ID_PANE_DOCKABLE);
    docked.OnUpdateDockableSwitch(&ui);
    EXPECT_TRUE(ui.enabled);
    EXPECT_EQ(ui.checked, 1);

    // A docked pane floats; the item keeps the switch.
    ASSERT_FALSE(docked.IsFloating());
    // The first call turns the shared item from true to false, which removes the docking sides and
    // floats the pane. The second call turns it back and restores the sides; where the pane then
    // stands isn't checked.
    docked.OnDockableSwitch();
    EXPECT_FALSE(dockable.get());
    EXPECT_EQ(docked.GetEnabledAlignment(), 0u);
    EXPECT_TRUE(docked.IsFloating());
    docked.OnUpdateDockableSwitch(&ui);
    EXPECT_EQ(ui.checked, 0);
    docked.OnDockableSwitch();
    EXPECT_TRUE(dockable.get());
    EXPECT_EQ(docked.GetEnabledAlignment(), unsigned(CBRS_ALIGN_ANY));

    // The only pane of a floating frame stays in that frame.
    ASSERT_TRUE(alone.FloatPane(CRect(100, 100, 400, 400)));
    // Kept to compare by address later: the same frame object has to survive the switch, not
    // merely a frame like it.
    CMultiPaneFrameWnd* held = alone.GetParentMiniFrame();
    ASSERT_NE(held, nullptr);
    EXPECT_NE(dynamic_cast<PanelFrame*>(held), nullptr) << "floating frames are panel frames";
    alone.OnDockableSwitch();
    EXPECT_EQ(alone.GetParentMiniFrame(), held);
    EXPECT_FALSE(secondItem.get());

    // The active tab of a group leaves it; the other tab stays docked.
    TestPane& first = make(3216);
    // Both tabs and the first pane share the fixture's item, which is true again after the two
    // switches above. The next switch makes it false for all three, yet it moves only the pane it
    // is called on, so first stays docked.
    TestPane& second = make(3217);
    ASSERT_NE(second.AttachToTabWnd(&first), nullptr);
    AfxTest::runFor(20);
    ASSERT_EQ(CTabbedPane::tabsOf(&first).size(), 2u);
    second.OnDockableSwitch();
    EXPECT_TRUE(second.IsFloating());
    EXPECT_FALSE(first.IsFloating());
}

TEST_F(PaneFixture, DockableSwitchTakesAPaneOutOfASharedFrameWhereItWas)
{
    // secondItem is a copy, hence a separate switch: turning it off leaves firstItem's own value
    // alone.
    Property::_DataBool firstItem{nullptr, QStringLiteral("dockable"), true}, secondItem = firstItem;
    TestPane& first = make(3296, &firstItem);
    TestPane& second = make(3216, &secondItem);
    ASSERT_TRUE(first.FloatPane(CRect(300, 200, 600, 700)));
    CMultiPaneFrameWnd* shared = first.GetParentMiniFrame();
    ASSERT_NE(shared, nullptr);
    // Moves the second pane out of the main frame into the floating frame of the first, so the two
    // share it.
    ASSERT_TRUE(shared->AddPane(&second));
    AfxTest::runFor(20);
    // Taken in screen coordinates before the switch, because the dock widget gets another parent
    // and its local position would mean nothing afterwards. Only the top left corner is compared.
    const QRect was(second.dockWidget()->mapToGlobal(QPoint(0, 0)), second.dockWidget()->size());
    second.OnDockableSwitch();
    EXPECT_FALSE(secondItem.get());
    // Its own frame, where the pane stood on the screen; the other pane
    // keeps the shared one.
    ASSERT_NE(second.GetParentMiniFrame(), nullptr);
    EXPECT_NE(second.GetParentMiniFrame(), shared);
    EXPECT_EQ(second.GetParentMiniFrame()->widget()->geometry().topLeft(), was.topLeft());
    EXPECT_EQ(first.GetParentMiniFrame(), shared);
    EXPECT_EQ(shared->GetPaneCount(), 1);
}

// With the item false no docking side is enabled, and a double click toggles between maximised and
// normal instead of docking the frame: the first call maximises it, the second restores it.
TEST_F(PaneFixture, NonDockableFloatingFrameMaximisesOnADoubleClick)
{
    Property::_DataBool item{nullptr, QStringLiteral("dockable"), false};
    TestPane& pane = make(3232, &item);
    ASSERT_EQ(pane.GetEnabledAlignment(), 0u);
    ASSERT_TRUE(pane.FloatPane(CRect(50, 50, 350, 450)));
    CMultiPaneFrameWnd* held = pane.GetParentMiniFrame();
    ASSERT_NE(held, nullptr);
    held->OnLButtonDblClk(0, CPoint{10, 5});
    EXPECT_TRUE(held->IsMaximized());
    EXPECT_FALSE(held->CanBeDockedToPane(&pane));
    held->OnLButtonDblClk(0, CPoint{10, 5});
    EXPECT_FALSE(held->IsMaximized());
}

// Three right clicks but two menus: the caption gives the entry with id 0, the list gives the
// pane's menu 327, and the gap adds nothing.
TEST_F(PaneFixture, RightClicksOnTheCaptionAChildOrNothing)
{
    TestPane& pane = make();
    frame->widget()->show();
    // Lets pending events run, so the docked geometry has settled before global points are
    // computed from it.
    AfxTest::runFor(20);
    QDockWidget* dock = pane.dockWidget();
    const QPoint onCaption(20, pane.GetCaptionHeight() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, onCaption, dock->mapToGlobal(onCaption));
    QApplication::sendEvent(dock, &event);
    const QPoint onList = pane.list.widget()->mapToGlobal(QPoint(10, 10));
    pane.OnContextMenu(&pane.list, CPoint{onList.x(), onList.y()});
    // The gap under the toolbar belongs to no child.
    const QWidget* client = pane.clientWidget();
    // QRect::bottom() is the last row inside the bar, so adding 2 gives the second row below it.
    // For a bar 30 high at the top, bottom() is 29 and the point is at 31, within the gap of 2
    // (rows 30 and 31).
    const QPoint gap = client->mapToGlobal(QPoint(5, pane.bar.widget()->geometry().bottom() + 2));
    pane.OnContextMenu(&pane, CPoint{gap.x(), gap.y()});
    ASSERT_EQ(pane.menus.size(), 2u);
    EXPECT_EQ(pane.menus[0].first, 0u) << "the application's pane menu";
    EXPECT_EQ(pane.menus[1].first, 327u);
}

TEST_F(PaneFixture, TheCaptionMenuIsTheHandedDockingManagersPaneMenu)
{
    TestPane& pane = make(3232);
    // A second pane in the same frame, so the menu can be seen to list the frame's panes and not
    // just the one clicked.
    make(3296);
    pane.realPanelMenu = true;
    std::vector<std::vector<UINT>> shown;
    // Stands in for showing the menu: the ids are copied while the menu exists, and returning 0
    // means that no command was picked.
    const auto previous = CContextMenuManager::setHook([&](CMenu& menu, CPoint) -> UINT {
        std::vector<UINT> ids;
        for (UINT i = 0; i < menu.GetMenuItemCount(); ++i)
            ids.push_back(menu.GetMenuItemID(int(i)));
        shown.push_back(ids);
        return 0;
    });
    // None handed (a page inside another window): no menu, the click taken.
    EXPECT_TRUE(pane.OnShowControlBarMenu(CPoint{10, 10}));
    EXPECT_TRUE(shown.empty());
    CDockingManager docking(frame);
    pane.SetDockingManager(&docking);
    EXPECT_TRUE(pane.OnShowControlBarMenu(CPoint{10, 10}));
    // Put back before the ASSERT below, which would leave the test early and keep a hook that
    // refers to the local vector.
    CContextMenuManager::setHook(previous);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (std::vector<UINT>{3232, 3296})) << "the frame's panes";
}

TEST_F(PaneFixture, SecondLayoutMovesNothingUntilCleared)
{
    TestPane& pane = make();
    pane.clientWidget()->resize(300, 400);
    pane.AdjustLayout();
    const QRect listPlace = pane.list.widget()->geometry();
    EXPECT_EQ(listPlace.width(), 300);
    // Puts the list where no layout would place it. The client size hasn't changed since the last
    // layout, so AdjustLayout has to leave it there, while RelayoutNow works the rows out afresh.
    pane.list.widget()->setGeometry(1, 1, 5, 5);
    pane.AdjustLayout();
    EXPECT_EQ(pane.list.widget()->geometry(), QRect(1, 1, 5, 5));
    pane.RelayoutNow();
    EXPECT_EQ(pane.list.widget()->geometry(), listPlace);
}

TEST_F(PaneFixture, LoadToolBarLaysTheRowsOutAgainOnlyAfterEveryBarLoaded)
{
    TestIcons::listBundles({iconSizes[0]});
    TestPane& pane = make();
    // make() has already recorded steps of its own; only those of LoadToolBar count from here.
    pane.steps.clear();
    ASSERT_TRUE(pane.LoadToolBar(IconDLL(0)));
    // The order matters: the reset empties the rows, and only then does the layout step add them
    // again, as RecalcPanelLayout returns early while rows exist. The pane hears of the loaded
    // bars last.
    EXPECT_EQ(pane.steps, (std::vector<std::string>{"reset", "min size", "layout", "loaded"}));
    EXPECT_EQ(pane.layout().rowCount(), 4) << "the rows placed again";
    ASSERT_GT(pane.bar.GetLockedImages()->GetCount(), 0);

    // A size without a bundle, or a pane whose bars are gone: false, and
    // the layout stays.
    TestIcons::listBundles({});
    pane.steps.clear();
    EXPECT_FALSE(pane.LoadToolBar(IconDLL(2)));
    pane.barsGone = true;
    EXPECT_FALSE(pane.LoadToolBar(IconDLL(0)));
    // Covers both failed calls: neither got as far as the reset, so the four rows are still those
    // of the first load.
    EXPECT_TRUE(pane.steps.empty());
    EXPECT_EQ(pane.layout().rowCount(), 4);

    pane.barsGone = false;
    pane.ClearToolBarImages();
    EXPECT_EQ(pane.bar.GetLockedImages()->GetCount(), 0);
    EXPECT_EQ(pane.bar.GetLockedDisabledImages()->GetCount(), 0);
}

TEST_F(PaneFixture, ToolBarFirstButtonBecomesTheMenuButtonOnlyWithAMenu)
{
    TestPane& pane = make();
    ASSERT_GT(pane.bar.GetCount(), 0);
    // The pane's bar is built with menu 356 and the plain one below with 0. Button 0 keeps command
    // 33282 in both; only its class differs.
    EXPECT_NE(dynamic_cast<CMFCToolBarMenuButton*>(pane.bar.GetButton(0)), nullptr);
    EXPECT_EQ(pane.bar.GetItemID(0), 33282u);
    EXPECT_TRUE(pane.bar.IsLocked());
    // As in MFC, a false value sends the bar's commands to its owner, here the pane, rather than
    // through the frame.
    EXPECT_FALSE(pane.bar.m_bRouteCommandsViaFrame);
    EXPECT_EQ(pane.bar.widget()->parentWidget(), pane.clientWidget());

    PanelToolBar plain(448, 4544, 3233, 0);
    // A COLORREF holds red in its lowest byte, so 0xFF is pure red and not blue.
    plain.backColor = 0x000000FFu; // red
    ASSERT_TRUE(plain.Create(&pane));
    plain.widget()->resize(200, 30);
    const QImage face = plain.widget()->grab().toImage();
    // Sampled near the right edge, to read the bar's face rather than a button.
    EXPECT_EQ(QColor(face.pixel(face.width() - 3, 2)), QColor(255, 0, 0));
    EXPECT_EQ(dynamic_cast<CMFCToolBarMenuButton*>(plain.GetButton(0)), nullptr);
    EXPECT_EQ(plain.GetItemID(0), 33282u);
    // Command 33282 exists on this bar but isn't a combo box button, so the lookups have to return
    // null instead of a button of another kind.
    EXPECT_EQ(GetToolBarComboButton(&plain, 33282), nullptr);
    EXPECT_EQ(GetToolBarComboBox(&plain, 1), nullptr);
    plain.DestroyWindow();
}

TEST_F(PaneFixture, APressOnAToolBarButtonGivesThePaneTheKeyboard)
{
    TestPane& pane = make();
    frame->widget()->show();
    QCoreApplication::processEvents();
    QWidget* elsewhere = frame->widget()->findChild<QTextEdit*>();
    ASSERT_NE(elsewhere, nullptr);
    QToolButton* button = nullptr;
    // Takes the first button that can be pressed plainly. One with a menu is passed over, as a
    // press could open the menu and wait in it.
    for (QToolButton* b : pane.bar.toolBar()->findChildren<QToolButton*>())
        if (b->isVisible() && b->isEnabled() && !b->menu() && b->defaultAction() && !button)
            button = b;
    ASSERT_NE(button, nullptr);
    for (QWidget* pressed : {static_cast<QWidget*>(button), static_cast<QWidget*>(pane.bar.toolBar())}) {
        // Focus is moved away in each round; otherwise the second round would pass on the focus
        // left by the first.
        elsewhere->setFocus();
        // focusWidget() of the window names the child that would have the focus, so the check
        // holds even if the desktop never activates the window.
        ASSERT_EQ(frame->widget()->focusWidget(), elsewhere);
        const QPoint at = pressed == button ? button->rect().center() : QPoint(1, 1);
        QMouseEvent press(QEvent::MouseButtonPress, at, pressed->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(pressed, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, pressed->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(pressed, &release);
        EXPECT_EQ(frame->widget()->focusWidget(), pane.clientWidget()) << pressed->metaObject()->className();
    }
}

TEST(TabbedPaneRules, CaptionFollowsTheVisibleTabs)
{
    AfxTest::ThreadScope scope;
    CFrameWnd* frame = new CFrameWnd;
    frame->LoadFrame(0);
    frame->setClientWidget(new QTextEdit);
    std::vector<std::unique_ptr<CDockablePane>> panes;
    for (UINT id : {4001u, 4002u, 4003u}) {
        panes.push_back(std::make_unique<CDockablePane>());
        panes.back()->Create(QStringLiteral("Tab%1").arg(id), frame, CRect(0, 0, 200, 200), true, id,
                             WS_CHILD | WS_VISIBLE | CBRS_RIGHT);
    }
    frame->ActivateFrame();
    // The class of a tab group is chosen when the group is made, so this is set before the first
    // AttachToTabWnd. It is a static member shared by all panes, hence the reset at the end of the
    // test.
    CDockablePane::m_pTabbedControlBarRTC = RUNTIME_CLASS(TabbedPane);
    ASSERT_NE(panes[1]->AttachToTabWnd(panes[0].get()), nullptr);
    CTabbedPane* made = panes[2]->AttachToTabWnd(panes[0].get());
    auto* group = dynamic_cast<TabbedPane*>(made);
    ASSERT_NE(group, nullptr) << "the layer makes the groups of the panes' class";
    EXPECT_EQ(panes[1]->GetParentTabbedPane(), made) << "one object per group";
    ASSERT_EQ(group->GetTabsNum(), 3);
    AfxTest::runFor(20);
    const int full = panes[0]->dockWidget()->property("celvaneCaptionHeight").toInt();
    ASSERT_GT(full, 0);
    // Gives one number per pane: the height of its group caption, or 0 when it has another title
    // bar or none. A single comparison thus checks both the kind and the height.
    const auto bareHeights = [&] {
        std::vector<int> heights;
        for (auto& pane : panes) {
            const QWidget* bar = pane->dockWidget()->titleBarWidget();
            heights.push_back(bar && bar->objectName() == QStringLiteral("GroupCaption") ? bar->height() : 0);
        }
        return heights;
    };
    // Four fifths of a caption, but never below the name's line: every
    // caption shows its name in the dock's font.
    const int line = panes[0]->dockWidget()->fontMetrics().height() + 2;
    // With a full caption of 21, 21 * 4 / 5 is 16 in whole numbers; a font whose line comes to 18
    // would raise that to 18.
    EXPECT_EQ(bareHeights(), std::vector<int>(3, std::max(full * 4 / 5, line))) << "three visible tabs: bare captions";
    for (auto& pane : panes) {
        const QWidget* bar = pane->dockWidget()->titleBarWidget();
        const auto* name = bar ? bar->findChild<QLabel*>(QStringLiteral("caption")) : nullptr;
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->font(), pane->dockWidget()->font()) << "the group's caption in the panes' caption font";
    }
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-pane-grabs"));
    QDir().mkpath(out);
    const QImage grab = frame->widget()->grab().toImage();
    ASSERT_FALSE(grab.isNull());
    // The picture is only for looking at; the result of the save isn't checked, so a folder that
    // can't be written doesn't fail the test.
    grab.save(QDir(out).filePath(QStringLiteral("tab-group.png")));

    // Hides the tab without taking it out of the group, so the count of visible tabs drops to two
    // while the group lives on.
    panes[1]->ShowPane(false, false, false);
    AfxTest::runFor(20);
    EXPECT_EQ(group->GetVisibleTabsNum(), 2);
    EXPECT_EQ(group->GetCaptionHeight(21), 16);
    EXPECT_TRUE(group->GetCaptionText().isEmpty());
    // Leaves one visible tab. The group then returns the full 21 it was given and the name of that
    // tab, where with two tabs it gave 16 and an empty text.
    panes[2]->ShowPane(false, false, false);
    AfxTest::runFor(20);
    EXPECT_EQ(group->GetCaptionHeight(21), 21);
    EXPECT_EQ(group->GetCaptionText(), QStringLiteral("Tab4001"));
    EXPECT_EQ(bareHeights(), std::vector<int>(3, 0)) << "one visible tab: its own caption with its name";

    // The close button of a tab closes the whole group.
    panes[1]->ShowPane(true, false, false);
    // Two tabs are visible again at this point, so a count of 0 shows that closing one dock hid
    // the other as well.
    panes[0]->dockWidget()->close();
    EXPECT_EQ(group->GetVisibleTabsNum(), 0);
    CDockablePane::m_pTabbedControlBarRTC = RUNTIME_CLASS(CTabbedPane);
    for (auto& pane : panes)
        pane->DestroyWindow();
    frame->DestroyWindow();
}

TEST(TabCtrlClose, ActiveTabClosesOnlyWithAWindowAndIsAlwaysHandled)
{
    // Counts the calls instead of closing, so the test can tell a handled command from a close
    // that was really asked for.
    struct Tabs : TabCtrl {
        void CloseActiveTab() override { ++closed; }
        int closed = 0;
    };
    CWnd parent;
    parent.CreateEx(new QWidget);
    Tabs tabs;
    ASSERT_TRUE(tabs.Create(CMFCTabCtrl::STYLE_FLAT, &parent, 3300));
    // With no page there is nothing to close, yet the command still reports itself handled.
    EXPECT_TRUE(tabs.OnCommand(AFX_TAB_CLOSE_COMMAND, LPARAM(tabs.GetSafeHwnd())));
    EXPECT_EQ(tabs.closed, 0);
    CWnd page;
    page.CreateEx(new QWidget);
    tabs.AddTab(&page, QStringLiteral("page"));
    EXPECT_TRUE(tabs.OnCommand(AFX_TAB_CLOSE_COMMAND, LPARAM(tabs.GetSafeHwnd())));
    EXPECT_EQ(tabs.closed, 1);
    // The page leaves the tabs before its window is destroyed, so the control doesn't keep a
    // window that is gone.
    tabs.RemoveAllTabs();
    page.DestroyWindow();
    tabs.DestroyWindow();
    parent.DestroyWindow();
}

// A press and a release of a button at a point of a widget.
void click(QWidget* widget, Qt::MouseButton button, QPoint at)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Qt reports the buttons still down after the event, so the release names its button but
        // holds none.
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

TEST(TabCtrlFocus, ALeftClickOnATabTakesTheKeyboardToTheStrip)
{
    CWnd parent;
    auto* top = new QWidget;
    top->resize(300, 200);
    parent.CreateEx(top);
    auto* other = new QLineEdit(top);
    // Below the tab control, which ends at 140, so the clicks on the strip can't land on the line
    // edit.
    other->move(0, 150);
    TabCtrl tabs;
    ASSERT_TRUE(tabs.Create(CMFCTabCtrl::STYLE_FLAT, &parent, 3300));
    tabs.widget()->setGeometry(0, 0, 300, 140);
    CWnd first, second;
    first.CreateEx(new QWidget);
    second.CreateEx(new QWidget);
    tabs.AddTab(&first, QStringLiteral("first"));
    tabs.AddTab(&second, QStringLiteral("second"));
    top->show();
    other->setFocus();
    ASSERT_EQ(top->focusWidget(), other);
    QTabBar* strip = tabs.tabBar();
    const QPoint at = strip->tabRect(1).center();
    click(strip, Qt::LeftButton, at);
    EXPECT_EQ(tabs.GetActiveTab(), 1);
    EXPECT_EQ(top->focusWidget(), strip);
    // The right button leaves the keyboard where it is.
    other->setFocus();
    // Aimed at the tab that isn't active. Only the focus is checked; which tab is active
    // afterwards is left open.
    click(strip, Qt::RightButton, strip->tabRect(0).center());
    EXPECT_EQ(top->focusWidget(), other);
    tabs.RemoveAllTabs();
    first.DestroyWindow();
    second.DestroyWindow();
    tabs.DestroyWindow();
    parent.DestroyWindow();
}

TEST_F(PaneFixture, TestPaneGrab)
{
    TestIcons::listBundles({iconSizes[0]});
    // Set before the pane is made, so the swatch pixel further down has a known colour to match.
    // TearDown restores the old one.
    Property::theProp.toolOptions.setSelect(SIMD::Bgr24u::fromRgb(255, 200, 0));
    D2DSpoitColorWnd::UpdateAll();
    TestPane& pane = make();
    ASSERT_TRUE(pane.LoadToolBar(IconDLL(0)));
    pane.list.SetRows({{{QStringLiteral("赤"), QStringLiteral("255, 0, 0")}, true, 1, true},
                       {{QStringLiteral("黄色"), QStringLiteral("255, 255, 0")}, true, 2, true},
                       {{QStringLiteral("肌色"), QStringLiteral("250, 210, 180")}, true, 3, true}},
                      false);
    pane.FloatPane(CRect(40, 40, 40 + 260, 40 + 360));
    frame->widget()->show();
    AfxTest::runFor(50);
    // Floating changes the pane's size, so the rows are placed afresh once those events have run,
    // and a second run lets the result paint before the grab.
    pane.RelayoutNow();
    AfxTest::runFor(20);
    const QImage image = pane.dockWidget()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    image.save(QDir(QStringLiteral(CELVANE_BIN_DIR)).filePath(QStringLiteral("pane_test.png")));

    // The swatch at the bottom shows the finishing colour.
    const QPoint swatch = pane.swatch.widget()->mapTo(pane.dockWidget(), QPoint(3, 3));
    // The image is a grab of the whole dock widget, so points in a child are first mapped to the
    // dock's coordinates.
    EXPECT_EQ(QColor(image.pixel(swatch)), QColor(255, 200, 0));
    // The toolbar shows images: more than one colour across its buttons.
    const QRect bar = QRect(pane.bar.widget()->mapTo(pane.dockWidget(), QPoint(0, 0)), pane.bar.widget()->size());
    std::set<QRgb> barColours;
    // Reads one pixel row through the middle of the bar. A face without images would give only a
    // few colours, so more than three means that images are drawn.
    for (int x = bar.left(); x < bar.right(); ++x)
        barColours.insert(image.pixel(x, bar.center().y()));
    EXPECT_GT(barColours.size(), 3u);
    // The list shows its rows' text: dark pixels inside it.
    const QRect list = QRect(pane.list.widget()->mapTo(pane.dockWidget(), QPoint(0, 0)), pane.list.widget()->size());
    int dark = 0;
    // Adds 1 for each pixel with a grey value under 100 in the 60 by 40 corner of the list. Of
    // those 2400 pixels more than 10 must be dark, which a blank list wouldn't reach.
    for (int y = list.top(); y < list.top() + 40; ++y)
        for (int x = list.left(); x < list.left() + 60; ++x)
            dark += qGray(image.pixel(x, y)) < 100;
    EXPECT_GT(dark, 10);
    EXPECT_GT(pane.bar.GetCount(), 3);
    // The flat combo box: its field in the base colour beside the text.
    const QPoint field = pane.combo.widget()->mapTo(pane.dockWidget(), QPoint(pane.combo.widget()->width() / 2, 12));
    // Sampled at half the width, past the end of the short text "Group A", and at 12, the middle
    // of the row's height of 24.
    EXPECT_EQ(image.pixel(field), pane.combo.widget()->palette().color(QPalette::Base).rgb());
}

} // namespace
} // namespace Kestrova

namespace Kestrova {
namespace {

TEST_F(PaneFixture, OtherButtonsDoubleClicksOnThePaneAreSwallowed)
{
    TestPane& pane = make();
    QDockWidget* dock = pane.dockWidget();
    // Three pixels above the lower edge, well away from the caption, where a left double click
    // would have a meaning of its own.
    const QPointF at(5, dock->height() - 3);
    struct Case {
        Qt::MouseButton button;
        bool swallowed;
    };
    for (const Case c : {Case{Qt::RightButton, true}, Case{Qt::MiddleButton, true}, Case{Qt::XButton1, true},
                         Case{Qt::LeftButton, false}}) {
        // A new event for each button, since the accepted flag starts out true and would carry
        // over. Still true afterwards means the pane took the click; the left button's is false
        // because it reached the dock, which ignored it.
        QMouseEvent click(QEvent::MouseButtonDblClick, at, dock->mapToGlobal(at), c.button, c.button, Qt::NoModifier);
        QApplication::sendEvent(dock, &click);
        // Passed on, the dock's own handling ignores a double click off its
        // caption.
        EXPECT_EQ(click.isAccepted(), c.swallowed) << int(c.button);
    }
}

} // namespace
} // namespace Kestrova
