// Docking through the manager: a first-start layout (a top row of five bars,
// docked, tabbed, floating and auto-hidden panes) saved and restored into a
// new frame with equal places, tabs, floating frames and auto-hide; a
// damaged layout set aside with the default kept; the layout record's own
// rules; a slid-out pane grabbed to PNG, and its focus watch gone with its
// manager; where a dragged pane drops.
#include "afx/app/settings_store.h"
#include "afx/app/winapp.h"
#include "afx/bar/status_bar.h"
#include "afx/bar/toolbar.h"
#include "afx/dock/docking.h"
#include "afx/dock/multi_pane_frame.h"

#include "platform/afx/support/afx_fixture.h"
#include "support/window_manager.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Both sides of the save and load tests use this one key. A layout that fails to load is expected
// to move to the same name with "-damaged" appended, so a changed name here still serves both
// checks.
const QString layoutKey = QStringLiteral("Software\\Kestrova\\Test\\Workspace\\DockingManager");

// One frame with its bars and panes, built in the first-start layout or in
// a plain one that a restored layout must turn into the first.
struct Workspace {
    // Held by a bare pointer and ended by DestroyWindow in the destructor, with no delete here.
    CFrameWnd* frame = new CFrameWnd;
    // Members go in reverse order of declaration, so the manager outlasts the status bar, panes
    // and bars. The destructor body runs before that, hence the manager's own destructor runs
    // after the frame's DestroyWindow.
    CDockingManager manager;
    std::vector<std::unique_ptr<CMFCToolBar>> bars;
    std::map<UINT, std::unique_ptr<CDockablePane>> panes;
    CMFCStatusBar status;

    // Both modes create the same bars and the same pane ids. That is what lets a record saved from
    // one workspace be applied to another, because a record names its panes by id.
    explicit Workspace(bool firstStart)
    {
        frame->LoadFrame(0);
        frame->setClientWidget(new QTextEdit);
        frame->widget()->resize(900, 600);
        // The manager gets its frame before docking is enabled or any bar is docked, as those
        // calls have no frame argument of their own.
        manager.setFrame(frame);
        manager.EnableDocking(CBRS_ALIGN_ANY);
        manager.EnableAutoHidePanes(CBRS_ALIGN_ANY);
        // The top row: File, View, option bar, Panels, Help.
        for (UINT id : {59500u, 59501u, 59502u, 59503u, 59504u}) {
            auto bar = std::make_unique<CMFCToolBar>();
            bar->CreateEx(frame, 0, id);
            // The id gives the button its number and label: bar 59501 gets button 59601, labelled
            // "B1".
            bar->InsertButton(std::make_unique<CMFCToolBarButton>(id + 100, -1, QStringLiteral("B%1").arg(id % 100)));
            manager.DockToolBar(bar.get(), CBRS_ALIGN_TOP);
            // The manager already holds the bare pointer. Moving the unique_ptr, or the vector
            // growing, leaves the bar itself at the same address.
            bars.push_back(std::move(bar));
        }
        const UINT statusIds[] = {ID_SEPARATOR, 33792};
        status.Create(frame);
        status.SetIndicators(statusIds, 2);
        const std::pair<UINT, const char*> names[] = {{1001, "Cut"},    {1002, "Palette"}, {1003, "Colour"},
                                                      {1004, "Layers"}, {1005, "Checker"}, {1006, "Eyedropper"}};
        for (const auto& [id, name] : names) {
            auto pane = std::make_unique<CDockablePane>();
            pane->Create(QString::fromLatin1(name), frame, CRect(0, 0, 200, 200), true, id,
                         WS_CHILD | WS_VISIBLE | CBRS_LEFT);
            pane->setContent(new QLabel(QString::fromLatin1(name)));
            pane->EnableDocking(CBRS_ALIGN_ANY);
            // A low minimum leaves the layout free to give panes the sizes the tests save and
            // compare.
            pane->SetMinSize(CSize{80, 60});
            panes[id] = std::move(pane);
        }
        // The frame is shown in both modes, before the early return. Qt reports a child as visible
        // only while its ancestors are shown, so places() would otherwise read every docked pane
        // as hidden.
        frame->ActivateFrame();
        if (!firstStart)
            return;
        // The order matters from here: 1002 must be docked before 1003 can be docked next to it
        // and then become its tab. Pane 1001 is not moved and stays where its creation put it.
        manager.DockPane(panes[1002].get(), CBRS_ALIGN_RIGHT);
        panes[1003]->DockToWindow(panes[1002].get(), CBRS_ALIGN_RIGHT);
        panes[1003]->AttachToTabWnd(panes[1002].get());
        manager.DockPane(panes[1004].get(), CBRS_ALIGN_BOTTOM);
        // The rectangle is given by its edges, so the floating pane is asked to be 300 wide and
        // 200 high.
        panes[1005]->FloatPane(CRect(100, 100, 400, 300));
        manager.SetAutoHideMode(panes[1006].get(), true, CBRS_ALIGN_LEFT);
        // Qt applies layout and window changes partly through events, so the places are read only
        // after this wait.
        AfxTest::runFor(30);
    }
    ~Workspace()
    {
        // Panes and bars were created with the frame as their parent, so they are destroyed while
        // it still exists. With the frame ended first, their destructors would run against a
        // parent already torn down.
        panes.clear();
        bars.clear();
        frame->DestroyWindow();
    }
    QMainWindow* main() const { return frame->mainWindow(); }

    // The defaulted comparison covers every field, so a new field takes part in all whole-layout
    // comparisons at once. The tabs are a set of ids, which leaves their order out of the
    // comparison.
    struct Place {
        int area;
        bool floating;
        bool visible;
        unsigned autoHide;
        std::set<UINT> tabbedWith;
        QSize size;
        bool operator==(const Place&) const = default;
    };
    // Keyed by control id and free of pointers, so the result outlives its workspace and can be
    // compared with that of another one, whose pane objects differ.
    std::map<UINT, Place> places() const
    {
        std::map<UINT, Place> out;
        for (const auto& [id, pane] : panes) {
            Place place{int(main()->dockWidgetArea(pane->dockWidget())),
                        pane->IsFloating(),
                        pane->dockWidget()->isVisible(),
                        pane->autoHideSide(),
                        {},
                        QSize()};
            // Qt leaves the asked dock widget out of its own list: for the first-start pair, 1002
            // yields {1003} and 1003 yields {1002}. Each widget is mapped back to its window to
            // get the id.
            for (QDockWidget* other : main()->tabifiedDockWidgets(pane->dockWidget()))
                place.tabbedWith.insert(CWnd::FromWidget(other)->GetDlgCtrlID());
            // An auto-hidden pane keeps the invalid QSize, so whatever size its unseen dock widget
            // has cannot make two layouts differ.
            if (!pane->IsAutoHideMode())
                place.size = pane->dockWidget()->size();
            out[id] = place;
        }
        return out;
    }
    std::vector<QString> topRow() const
    {
        std::vector<std::pair<int, QString>> row;
        // The search takes in toolbars at any depth, so the name prefix, the area and the
        // visibility pick out the docked bars. Other toolbars, such as an auto-hide strip, are to
        // stay out of the row.
        for (QToolBar* bar : main()->findChildren<QToolBar*>())
            if (main()->toolBarArea(bar) == Qt::TopToolBarArea && bar->objectName().startsWith(u"ToolBar") &&
                bar->isVisible())
                row.emplace_back(bar->geometry().left(), bar->objectName());
        // Pairs sort by left edge first, which turns Qt's child order into the order seen on
        // screen; bars with an equal left edge fall back to their names.
        std::sort(row.begin(), row.end());
        std::vector<QString> names;
        for (const auto& [x, name] : row)
            names.push_back(name);
        return names;
    }
};

class Docking : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store is shared by the whole process, so a layout left by one test would otherwise
        // be found by the next.
        CSettingsStore::resetMemoryStore();
        boxes = 0;
        // The hook counts each message box and answers OK at once, so a test can check whether the
        // user was told without waiting for a click.
        previous = AfxSetMessageBoxHook([this](const QString&, const QString&, unsigned) { return ++boxes, IDOK; });
    }
    // The hook's lambda captures this fixture, so it must be gone before the fixture is destroyed.
    void TearDown() override { AfxSetMessageBoxHook(previous); }
    int boxes = 0;
    AfxMessageBoxHook previous;
};

TEST_F(Docking, TheFirstStartLayoutSurvivesARestart)
{
    std::map<UINT, Workspace::Place> saved;
    {
        // The inner scope destroys the first workspace before the second is built, so only the
        // settings store carries the layout across, as in a real restart.
        Workspace first(true);
        EXPECT_EQ(first.topRow(), (std::vector<QString>{"ToolBar59500", "ToolBar59501", "ToolBar59502", "ToolBar59503",
                                                        "ToolBar59504"}));
        saved = first.places();
        EXPECT_EQ(saved[1002].tabbedWith, std::set<UINT>{1003});
        EXPECT_TRUE(saved[1005].floating);
        EXPECT_EQ(saved[1006].autoHide, unsigned(CBRS_ALIGN_LEFT));
        EXPECT_EQ(saved[1004].area, int(Qt::BottomDockWidgetArea));
        QToolBar* strip = first.manager.autoHideStrip(CBRS_ALIGN_LEFT);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->actions().size(), 1);
        // Pane 1001 is hidden after its place was read, and the expected value is adjusted by
        // hand. Its other fields therefore still describe it as it was while shown.
        first.panes[1001]->ShowPane(false, false, false);
        saved[1001].visible = false;
        ASSERT_TRUE(first.manager.SaveState(layoutKey));
    }
    Workspace second(false);
    // Without this check the test could pass with a LoadState that does nothing.
    ASSERT_NE(second.places(), saved) << "the plain layout differs before the restore";
    ASSERT_TRUE(second.manager.LoadState(layoutKey));
    AfxTest::runFor(30);
    const auto restored = second.places();
    // Fields are compared one by one, because sizes count only for some panes and a failure should
    // name its id.
    for (const auto& [id, place] : saved) {
        const auto& got = restored.at(id);
        EXPECT_EQ(got.area, place.area) << id;
        EXPECT_EQ(got.floating, place.floating) << id;
        EXPECT_EQ(got.visible, place.visible) << id;
        EXPECT_EQ(got.autoHide, place.autoHide) << id;
        EXPECT_EQ(got.tabbedWith, place.tabbedWith) << id;
        // Sizes of panes on their own; a tab behind another keeps the size
        // it had when last shown.
        if (place.visible && !place.autoHide && place.tabbedWith.empty()) {
            // With this layout, 1001 is hidden, 1002 and 1003 are tabbed and 1006 is auto-hidden.
            // That leaves the docked 1004 and the floating 1005 to have their sizes compared.
            EXPECT_EQ(got.size, place.size) << id;
        }
    }
    // Loading a sound layout must be silent; a box here would mean it was reported as damaged.
    EXPECT_EQ(boxes, 0);
}

// The layout is saved at the close, after the frame has been hidden: the
// record still tells the shown panes (an auto-hidden one among them) from
// the hidden ones.
TEST_F(Docking, TheLayoutSavedBehindAHiddenFrameKeepsWhichPanesShow)
{
    Workspace workspace(true);
    workspace.panes[1001]->ShowPane(false, false, false);
    AfxTest::runFor(30);
    std::map<UINT, bool> shown;
    for (const auto& [id, place] : workspace.places())
        shown[id] = place.visible || place.autoHide;
    ASSERT_FALSE(shown.at(1001));
    ASSERT_TRUE(shown.at(1002));
    // From now on isVisible() is false for every pane inside the frame. A SaveState that relied on
    // it would record 1002 as hidden, so what is shown has to be known in another way.
    workspace.frame->widget()->hide();
    ASSERT_TRUE(workspace.manager.SaveState(layoutKey));
    CSettingsStoreSP maker;
    // The store is handed out by reference, so maker must stay alive for as long as the store is
    // in use.
    const std::optional<DockLayoutRecord> record = DockLayoutRecord::read(maker.Create(false, false), layoutKey);
    ASSERT_TRUE(record);
    for (const auto& [id, visible] : shown) {
        ASSERT_TRUE(record->panes.count(id)) << id;
        EXPECT_EQ(record->panes.at(id).visible, visible) << id;
    }
}

TEST_F(Docking, ADamagedLayoutIsSetAsideAndTheDefaultStays)
{
    CSettingsStoreSP maker;
    CSettingsStore& store = maker.Create(false, false);
    ASSERT_TRUE(store.CreateKey(layoutKey));
    // The version is the current one, so that the contents alone make this layout damaged.
    store.Write(QStringLiteral("Version"), DockLayoutRecord::currentVersion);
    // The length is passed because the data holds zero bytes, and a plain C string would end at
    // the first. Four escaped bytes and seven letters make 11.
    store.Write(QStringLiteral("WindowState"), QByteArray("\x00\x00\xff\x00garbage", 11));
    // The first entry is well formed and would auto-hide pane 1001. If it were applied before the
    // damage was noticed, the comparison with the earlier places would fail.
    store.Write(QStringLiteral("Panes"), QByteArray("1001:4096:1;junk;1002:x:1;"));
    store.Close();

    Workspace plain(true);
    const auto before = plain.places();
    EXPECT_FALSE(plain.manager.LoadState(layoutKey));
    AfxTest::runFor(30);
    EXPECT_EQ(boxes, 1) << "the user is told";
    EXPECT_EQ(plain.places(), before);
    EXPECT_FALSE(store.Open(layoutKey)) << "the damaged layout left its place";
    EXPECT_TRUE(store.Open(layoutKey + QStringLiteral("-damaged")));
    store.Close();

    // Another version reads as damaged too; no layout at all is not.
    DockLayoutRecord other;
    other.windowState = "x";
    // A complete record is written first and only its version is then overwritten with 99, so
    // nothing else can be the cause of the refusal.
    ASSERT_TRUE(other.write(store, layoutKey));
    store.CreateKey(layoutKey);
    store.Write(QStringLiteral("Version"), 99);
    store.Close();
    bool damaged = false;
    EXPECT_FALSE(DockLayoutRecord::read(store, layoutKey, &damaged));
    EXPECT_TRUE(damaged);
    // The flag is still true from the previous read, so this call must clear it itself. A missing
    // key returns no record, like a damaged one, and the flag is what tells the two apart.
    EXPECT_FALSE(DockLayoutRecord::read(store, QStringLiteral("Software\\None"), &damaged));
    EXPECT_FALSE(damaged);
}

TEST(DockLayoutRecord, UnknownAndMalformedPaneEntriesAreSkipped)
{
    // Fields run id, auto-hide side, visible, then height and given as a pair, then placed, then
    // width. An entry may stop after three, five, six or seven fields, so "9:0:1:90" (a height
    // alone) and the eight fields of 13 are refused, as are negative numbers, flags other than 0
    // or 1, and text. Entries 1, 2, 6, 10 and 14 remain.
    const auto panes = DockLayoutRecord::decodePanes(
        "1:0:1;2:4096:0;bad;3:1:2;4::1;5:8192:1:extra;6:0:1:250:1;7:0:1:-3:0;8:0:1:90:2;9:0:1:90;"
        "10:0:1:120:1:7;11:0:1:120:1:-2;12:0:1:120:1:x;13:0:1:120:1:7:1:2;14:0:1:120:1:7:465;"
        "15:0:1:120:1:7:-1;16:0:1:120:1:7:y;");
    // An assertion that stops the test, as at() throws for an id that was not kept.
    ASSERT_EQ(panes.size(), 5u);
    EXPECT_EQ(panes.at(10).placed, 7);
    EXPECT_EQ(panes.at(10).width, 0) << "an entry without its column's width";
    EXPECT_EQ(panes.at(14).width, 465);
    EXPECT_EQ(panes.at(14).placed, 7);
    EXPECT_EQ(panes.at(6).placed, 0) << "an entry without its placing";
    EXPECT_TRUE(panes.at(1).visible);
    EXPECT_EQ(panes.at(1).height, 0) << "an entry without a height";
    EXPECT_EQ(panes.at(2).autoHideSide, 4096u);
    EXPECT_FALSE(panes.at(2).visible);
    EXPECT_EQ(panes.at(6).height, 250);
    EXPECT_TRUE(panes.at(6).given);
    DockLayoutRecord record;
    record.panes = panes;
    // Encoding and decoding again must keep the values, including the defaults of fields an entry
    // left out: pane 1 still counts as not given.
    const auto again = DockLayoutRecord::decodePanes(record.encodePanes());
    ASSERT_EQ(again.size(), 5u);
    EXPECT_EQ(again.at(10).placed, 7);
    EXPECT_EQ(again.at(14).width, 465);
    EXPECT_EQ(again.at(6).height, 250);
    EXPECT_TRUE(again.at(6).given);
    EXPECT_FALSE(again.at(1).given);
}

TEST_F(Docking, PanesFloatOnlyCloseHidesAndTheCaptionIsHit)
{
    Workspace space(true);
    CDockablePane* cut = space.panes[1001].get();
    // The call itself must float a pane that is docked, not merely forbid the next docking; the
    // refused DockToWindow below checks the latter.
    cut->EnableDocking(0);
    EXPECT_TRUE(cut->IsFloating()) << "docking 0: the pane only floats";
    EXPECT_FALSE(cut->DockToWindow(space.panes[1004].get(), CBRS_ALIGN_LEFT));
    cut->SendMessage(WM_CLOSE);
    EXPECT_FALSE(cut->IsVisible());
    EXPECT_NE(cut->m_hWnd, nullHwnd) << "closing hides, it does not destroy";
    space.manager.ShowPane(cut, true, false, true);
    AfxTest::runFor(20);
    EXPECT_TRUE(cut->IsVisible());
    CDockablePane* layers = space.panes[1004].get();
    // The caption height is asked for, not fixed, so the hit points follow the style in use. They
    // count from the pane's own corner: half the caption's height is inside it, five pixels past
    // it is the client.
    const int caption = layers->GetCaptionHeight();
    EXPECT_GT(caption, 0);
    EXPECT_EQ(layers->HitTest(CPoint{5, caption / 2}), HTCAPTION);
    EXPECT_EQ(layers->HitTest(CPoint{5, caption + 5}), HTCLIENT);
    EXPECT_EQ(layers->HitTest(CPoint{-1, -1}), HTNOWHERE);

    // The tabbed pair: detaching one leaves both docked on their own.
    CTabbedPane tabs(space.panes[1002].get());
    EXPECT_EQ(tabs.GetTabsNum(), 2);
    EXPECT_FALSE(tabs.GetCaption().isEmpty());
    // Detaching 1003 also ends the tabbing for 1002, since a group of one has no tabs left; Qt
    // then lists no partner for it.
    EXPECT_TRUE(tabs.DetachPane(space.panes[1003].get()));
    EXPECT_TRUE(space.main()->tabifiedDockWidgets(space.panes[1002]->dockWidget()).isEmpty());

    CMenu menu;
    space.manager.fillPaneMenu(menu);
    // One item for each of the six panes, whatever their state: by now some are docked, one is
    // auto-hidden and others float.
    EXPECT_EQ(menu.GetMenuItemCount(), 6u);
}

TEST_F(Docking, GroupsFormWhereTheTargetIsAndTheirCloseButtonHidesTheFrontTab)
{
    Workspace space(true);
    CDockablePane* palette = space.panes[1002].get();
    CDockablePane* colour = space.panes[1003].get();
    // Both tabs must return the same group object, so the pointers themselves are compared.
    CTabbedPane* group = colour->GetParentTabbedPane();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(palette->GetParentTabbedPane(), group);
    EXPECT_EQ(group->GetCaptionText(), group->GetCaption()) << "a plain group's caption takes the tab's name";
    const QWidget* bar = colour->dockWidget()->titleBarWidget();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->objectName(), QStringLiteral("PaneCaption")) << "each tab keeps its full caption";
    const auto* name = bar->findChild<QLabel*>(QStringLiteral("caption"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), colour->GetWindowText());
    // Closing acts on the front tab, so 1003 is raised and confirmed as active first. Otherwise
    // the checks after the close would depend on which tab happened to be in front.
    colour->dockWidget()->raise();
    AfxTest::runFor(20);
    ASSERT_EQ(group->GetActiveTab(), colour);
    colour->dockWidget()->close();
    EXPECT_FALSE(colour->IsVisible());
    EXPECT_TRUE(palette->IsVisible()) << "the plain group hides only its front tab";

    // The checker floats in a frame of its own: a tab lands in that frame.
    CDockablePane* checker = space.panes[1005].get();
    CDockablePane* cut = space.panes[1001].get();
    ASSERT_NE(checker->GetParentMiniFrame(), nullptr);
    // The new tab joins the target where the target is, so 1001 shares the floating frame of 1005
    // and is not docked in the main window.
    ASSERT_NE(cut->AttachToTabWnd(checker), nullptr);
    EXPECT_EQ(cut->GetParentMiniFrame(), checker->GetParentMiniFrame());
    EXPECT_EQ(CTabbedPane::tabsOf(checker).size(), 2u);

    // An auto-hidden pane takes no pane.
    CDockablePane* eyedropper = space.panes[1006].get();
    EXPECT_FALSE(eyedropper->CanAcceptPane(palette));
    // A refused attachment returns null and leaves the pane where it was. A pane cannot be its own
    // target either.
    EXPECT_EQ(palette->AttachToTabWnd(eyedropper), nullptr);
    EXPECT_FALSE(palette->CanAcceptPane(palette));
}

TEST_F(Docking, AnAutoHiddenPaneSlidesOutOverTheClientAndThePinDocksIt)
{
    Workspace space(true);
    CDockablePane* eyedropper = space.panes[1006].get();
    EXPECT_FALSE(eyedropper->dockWidget()->isVisible());
    space.manager.slideOut(eyedropper);
    AfxTest::runFor(30);
    EXPECT_TRUE(eyedropper->dockWidget()->isVisible());
    // While slid out, the pane is a child of the central widget and so lies over the client
    // without taking part in the dock layout.
    EXPECT_EQ(eyedropper->dockWidget()->parentWidget(), space.main()->centralWidget());

    const QImage grab = space.frame->widget()->grab().toImage();
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-afx-grabs"));
    QDir().mkpath(out);
    EXPECT_TRUE(grab.save(out + QStringLiteral("/docking-slid-out.png")));
    // Every fifth pixel each way is enough to tell a painted frame from a blank one: at 900 by 600
    // that is 180 times 120 samples.
    std::set<QRgb> colours;
    for (int y = 0; y < grab.height(); y += 5)
        for (int x = 0; x < grab.width(); x += 5)
            colours.insert(grab.pixel(x, y));
    EXPECT_GT(colours.size(), 4u) << "not a blank grab";

    space.manager.slideIn(eyedropper);
    EXPECT_FALSE(eyedropper->dockWidget()->isVisible());
    // Slid out a second time, which also shows that sliding in leaves the pane able to return,
    // before its pin is pressed.
    space.manager.slideOut(eyedropper);
    auto* pin = eyedropper->dockWidget()->findChild<QToolButton*>(QStringLiteral("pin"));
    ASSERT_NE(pin, nullptr);
    pin->click();
    EXPECT_FALSE(eyedropper->IsAutoHideMode());
    // The pin docks the pane on the side where it was auto-hidden. The left strip still exists
    // afterwards but, having no pane left, is not shown.
    EXPECT_EQ(space.main()->dockWidgetArea(eyedropper->dockWidget()), Qt::LeftDockWidgetArea);
    EXPECT_FALSE(space.manager.autoHideStrip(CBRS_ALIGN_LEFT)->isVisible());
}

// The receivers of the application's focus changes (QObject's protected
// count, reached through a member pointer of its own class).
int focusWatchers()
{
    // No Peek object is ever made. The using-declaration only opens access: the member pointer
    // still has QObject's type, which is why it can be applied to the application object.
    struct Peek : QObject {
        using QObject::receivers;
    };
    return (qApp->*&Peek::receivers)(SIGNAL(focusChanged(QWidget*, QWidget*)));
}

// A pane slid out watches the focus to slide back in. Its workspace gone
// (the pane pinned first, or still out), the watch goes with the manager,
// though the frame's widgets may await their deletion: a focus change then
// would reach a manager that is no more.
TEST_F(Docking, ASlidOutPaneLeavesNoFocusWatchBehindItsWorkspace)
{
    for (const bool pinned : {true, false}) {
        SCOPED_TRACE(pinned ? "pinned" : "still slid out");
        // Widgets an earlier test left to deferred deletion go first, so
        // that none of their watches leaves the count meanwhile.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The count is relative, since other parts of the process may watch the focus as well.
        const int before = focusWatchers();
        {
            Workspace space(true);
            CDockablePane* eyedropper = space.panes[1006].get();
            space.manager.slideOut(eyedropper);
            ASSERT_TRUE(space.manager.isSlidOut(eyedropper));
            EXPECT_GT(focusWatchers(), before);
            if (pinned) {
                auto* pin = eyedropper->dockWidget()->findChild<QToolButton*>(QStringLiteral("pin"));
                ASSERT_NE(pin, nullptr);
                pin->click();
                ASSERT_FALSE(eyedropper->IsAutoHideMode());
                // Docking the pane drops the watch at once, while the manager is still alive.
                EXPECT_EQ(focusWatchers(), before) << "a docked pane slides nowhere";
            }
        }
        // Counted straight after the scope, with no events run in between, so a watch that went
        // only with the deferred deletion of the widgets would still show here.
        EXPECT_EQ(focusWatchers(), before);
    }
}

} // namespace

namespace {

// An application that records the workspace hooks the docking framework
// calls.
struct HookedApp : CWinAppEx {
    // The names are kept in the order of the calls, and the tests compare the whole list, so a
    // hook that is missing, repeated or out of order fails.
    std::vector<std::string> calls;
    void PreLoadState() override { calls.push_back("PreLoadState"); }
    void LoadCustomState() override { calls.push_back("LoadCustomState"); }
    void PreSaveState() override { calls.push_back("PreSaveState"); }
    void SaveCustomState() override { calls.push_back("SaveCustomState"); }
};

} // namespace

TEST_F(Docking, FloatingFramesOfSeveralPanesAreKeptWithTheLayoutBetweenTheHooks)
{
    // Nothing below passes this object to a manager; merely constructing it must make it the
    // application whose hooks are called. Declared first, it also outlives both workspaces.
    HookedApp app;
    DockLayoutRecord::FloatingFrame kept;
    {
        Workspace first(true);
        CMultiPaneFrameWnd* held = first.panes[1005]->GetParentMiniFrame();
        ASSERT_NE(held, nullptr) << "a floated pane sits in a floating frame";
        // Pane 1004 is docked at the bottom at this point, so adding it to the frame must also
        // take it out of the dock layout.
        ASSERT_TRUE(held->AddPane(first.panes[1004].get()));
        EXPECT_TRUE(first.panes[1004]->IsFloating());
        held->Maximize();
        AfxTest::runFor(20);
        // A window manager maximises in its own time.
        EXPECT_TRUE(QTest::qWaitFor([held] { return held->IsMaximized(); }, Kestrova::Test::windowManagerLimitMs));
        ASSERT_EQ(CMultiPaneFrameWnd::framesOf(first.frame).size(), 1u);
        ASSERT_TRUE(first.manager.SaveState(layoutKey));
        EXPECT_EQ(app.calls, (std::vector<std::string>{"PreSaveState", "SaveCustomState"}));
        CSettingsStoreSP maker;
        const auto record = DockLayoutRecord::read(maker.Create(false, true), layoutKey);
        ASSERT_TRUE(record && record->frames.size() == 1);
        kept = record->frames[0];
        // The order is that in which the panes entered the frame, and the load must give it back:
        // GetPane(0) is 1005 and GetPane(1) is 1004.
        EXPECT_EQ(kept.panes, (std::vector<unsigned>{1005, 1004}));
        EXPECT_TRUE(kept.maximized);
    }
    // Cleared so that the next comparison sees the calls of the load alone.
    app.calls.clear();
    Workspace second(false);
    ASSERT_TRUE(second.manager.LoadState(layoutKey));
    EXPECT_EQ(app.calls, (std::vector<std::string>{"PreLoadState", "LoadCustomState"}));
    AfxTest::runFor(30);
    const auto frames = CMultiPaneFrameWnd::framesOf(second.frame);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(QTest::qWaitFor([&frames] { return frames[0]->IsMaximized(); }, Kestrova::Test::windowManagerLimitMs));
    ASSERT_EQ(frames[0]->GetPaneCount(), 2);
    EXPECT_EQ(frames[0]->GetPane(0), second.panes[1005].get());
    EXPECT_EQ(frames[0]->GetPane(1), second.panes[1004].get());
    EXPECT_TRUE(frames[0]->IsMaximized());
    frames[0]->Restore();
    // The record holds the normal geometry next to the maximised flag. Had the maximised size been
    // saved instead, Restore would have no smaller place to return to.
    EXPECT_EQ(frames[0]->widget()->geometry(), QRect(kept.x, kept.y, kept.width, kept.height))
        << "restored to the place it had before it was maximised";

    // The hooks run also when there is no layout to load.
    app.calls.clear();
    EXPECT_FALSE(second.manager.LoadState(QStringLiteral("Software\\None")));
    EXPECT_EQ(app.calls, (std::vector<std::string>{"PreLoadState", "LoadCustomState"}));
    // A pane docked again leaves its frame; the last one out ends it.
    second.manager.DockPane(second.panes[1005].get(), CBRS_ALIGN_LEFT);
    second.manager.DockPane(second.panes[1004].get(), CBRS_ALIGN_BOTTOM);
    EXPECT_FALSE(second.panes[1004]->IsFloating());
    AfxTest::runFor(20);
    // The frames are asked for anew, because the pointers in the earlier list are no longer good
    // once the last pane has left.
    EXPECT_TRUE(CMultiPaneFrameWnd::framesOf(second.frame).empty());
}

TEST(DockLayoutRecord, FloatingFrameEntriesThatCannotBeReadAreSkipped)
{
    DockLayoutRecord record;
    // The fields are x, y, width, height, maximised and the pane ids. A negative x is valid, as a
    // screen may lie to the left of the main one.
    record.frames = {{10, 20, 300, 200, false, {7, 8}}, {-5, 0, 50, 60, true, {9}}};
    EXPECT_EQ(DockLayoutRecord::decodeFrames(record.encodeFrames()), record.frames);
    // In turn: no pane, a flag of 2, a zero width, a number too few, a letter for a number, an
    // empty id after the comma, no pane part, and a part too many.
    const char* bad[] = {"1,2,3,4,0:",  "1,2,3,4,2:5",  "1,2,0,4,0:5", "1,2,3,4:5",
                         "1,x,3,4,0:5", "1,2,3,4,0:5,", "1,2,3,4,0",   "1,2,3,4,0:5:6"};
    // Each text is decoded by itself, so an entry wrongly accepted is named in the message.
    for (const char* text : bad)
        EXPECT_TRUE(DockLayoutRecord::decodeFrames(text).empty()) << text;
    EXPECT_EQ(DockLayoutRecord::decodeFrames("junk;1,2,3,4,1:5;").size(), 1u);
}

TEST(DropPlaces, TheCaptionTakesATabTheBodyAHalfTheClientsEdgesASide)
{
    // A right-hand column of two panes (the second with a group's tab
    // strip), a pane and a group docked at the top, the client area
    // between.
    const std::vector<DropSite> sites = {{QRect(700, 50, 200, 100), 20, CBRS_ALIGN_RIGHT, {}},
                                         {QRect(700, 150, 200, 300), 20, CBRS_ALIGN_RIGHT, QRect(700, 450, 200, 20)},
                                         {QRect(100, 0, 400, 50), 20, CBRS_ALIGN_TOP, {}},
                                         // The group a dragged tab leaves.
                                         {QRect(700, 470, 200, 100), 20, CBRS_ALIGN_RIGHT, {}, false},
                                         {QRect(500, 0, 200, 30), 20, CBRS_ALIGN_TOP, QRect(500, 30, 200, 20)}};
    // The client spans x 0 to 700 and y 50 to 470. Near an edge the drop takes that whole side; at
    // (350, 250), far from all four, it finds no place.
    const QRect central(0, 50, 700, 420);
    // The dragged size sets the depth of a side, up to half of the client. On the left and right,
    // 240 is below 350 and is used as it is; at the top and bottom, 300 is cut to 210, half of
    // 420.
    const QSize dragged(240, 300);
    using K = DropPlace::Kind;
    const struct {
        // Points, sites and the client share one coordinate system. The body of a pane in the
        // right column splits at mid-height: site 1 spans y 150 to 450, so 200 lies above the
        // middle at 300 and 400 below it. A pane docked at the top splits at mid-width instead.
        QPoint at;
        // The allowed sides limit tabs and places beside a pane too, judged by the side the target
        // is docked at: without the right side, the caption at (800, 60) takes nothing.
        unsigned sides;
        // Kind, index into the sites (-1 for a side of the client), alignment and indicator. A
        // tab's indicator covers the group's tab strip as well, so site 1 gives 300 + 20 = 320 in
        // height.
        DropPlace place;
    } cases[] = {
        {{800, 60}, CBRS_ALIGN_ANY, {K::Tab, 0, 0, QRect(700, 50, 200, 100)}},
        // The top band of the column's top caption (a third of it) places
        // a pane above; a caption with a pane above it is a tab throughout.
        {{800, 50}, CBRS_ALIGN_ANY, {K::Beside, 0, CBRS_ALIGN_TOP, QRect(700, 50, 200, 50)}},
        {{800, 55}, CBRS_ALIGN_ANY, {K::Beside, 0, CBRS_ALIGN_TOP, QRect(700, 50, 200, 50)}},
        {{800, 56}, CBRS_ALIGN_ANY, {K::Tab, 0, 0, QRect(700, 50, 200, 100)}},
        {{800, 150}, CBRS_ALIGN_ANY, {K::Tab, 1, 0, QRect(700, 150, 200, 320)}},
        {{800, 460}, CBRS_ALIGN_ANY, {K::Tab, 1, 0, QRect(700, 150, 200, 320)}},
        {{800, 200}, CBRS_ALIGN_ANY, {K::Beside, 1, CBRS_ALIGN_TOP, QRect(700, 150, 200, 150)}},
        {{800, 400}, CBRS_ALIGN_ANY, {K::Beside, 1, CBRS_ALIGN_BOTTOM, QRect(700, 300, 200, 150)}},
        {{150, 30}, CBRS_ALIGN_ANY, {K::Beside, 2, CBRS_ALIGN_LEFT, QRect(100, 0, 200, 50)}},
        {{450, 30}, CBRS_ALIGN_ANY, {K::Beside, 2, CBRS_ALIGN_RIGHT, QRect(300, 0, 200, 50)}},
        // Beside a group of a line: the line's height, its tab strip's too.
        {{650, 25}, CBRS_ALIGN_ANY, {K::Beside, 4, CBRS_ALIGN_RIGHT, QRect(600, 0, 100, 50)}},
        {{650, 40}, CBRS_ALIGN_ANY, {K::Tab, 4, 0, QRect(500, 0, 200, 50)}},
        {{20, 200}, CBRS_ALIGN_ANY, {K::Side, -1, CBRS_ALIGN_LEFT, QRect(0, 50, 240, 420)}},
        {{690, 200}, CBRS_ALIGN_ANY, {K::Side, -1, CBRS_ALIGN_RIGHT, QRect(460, 50, 240, 420)}},
        {{350, 60}, CBRS_ALIGN_ANY, {K::Side, -1, CBRS_ALIGN_TOP, QRect(0, 50, 700, 210)}},
        {{350, 460}, CBRS_ALIGN_ANY, {K::Side, -1, CBRS_ALIGN_BOTTOM, QRect(0, 260, 700, 210)}},
        {{350, 250}, CBRS_ALIGN_ANY, {}},
        // The caption of the group the dragged tab leaves is its upper half.
        {{800, 475}, CBRS_ALIGN_ANY, {K::Beside, 3, CBRS_ALIGN_TOP, QRect(700, 470, 200, 50)}},
        {{800, 560}, CBRS_ALIGN_ANY, {K::Beside, 3, CBRS_ALIGN_BOTTOM, QRect(700, 520, 200, 50)}},
        // Sides the pane or the frame does not allow take nothing.
        {{800, 60}, CBRS_ALIGN_ANY & ~unsigned(CBRS_ALIGN_RIGHT), {}},
        {{690, 200}, CBRS_ALIGN_ANY & ~unsigned(CBRS_ALIGN_RIGHT), {}},
        {{800, 200}, 0, {}},
    };
    // A caption of 20 has a top band of 20 / 3 = 6 pixels: y 50 to 55 places the pane above site
    // 0, and 56 is the first to make a tab.
    for (const auto& c : cases) {
        const DropPlace found = FindDropPlace(c.at, sites, central, c.sides, dragged);
        EXPECT_EQ(found, c.place) << c.at.x() << ", " << c.at.y() << ": kind " << found.kind << " site " << found.site
                                  << " align " << found.align << " at " << found.indicator.x() << ", "
                                  << found.indicator.y() << " " << found.indicator.width() << " x "
                                  << found.indicator.height();
    }
}
