// The menu buttons (≡▾) of the panes in the real main frame: each is
// enabled, a click on it drops its menu built from the resource with its
// separators and popups, and the items, also those of the popups, show the
// pane's states (check and radio marks) when they open. Each opened menu is
// grabbed. Tab reaches each button, and Space or Return opens its menu.
#include "frame_window/frame_fixture.h"

#include "common/app/app_base.h"
#include "common/property/color_panel.h"
#include "main/recent_file_lists.h"
#include "pane/dockable/build/build_panel_settings.h"
#include "pane/dockable/palette/colordata.h"
#include "pane/dockable/palette/palettepanel.h"
#include "pane/dockable/panel_base.h"
#include "resource_ids.h"
#include "support/event_pump.h"
#include "support/image_set_fixture.h"
#include "support/loop_hooks.h"

#include "afx/bar/toolbar.h"
#include "afx/doc/recent_file_list.h"
#include "afx/wnd/menu.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QDockWidget>
#include <QEventLoop>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <map>
#include <utility>
#include <vector>

using namespace Kestrova;
using namespace Kestrova::FrameTest;

namespace {

// Each call makes sure the folder exists before it returns the path, so the grabs can be saved
// without a check of their own. The path is fixed, and a later run writes over grabs of the same
// name.
QString grabFolder()
{
    const QString folder = QDir::tempPath() + QStringLiteral("/celvane-frame-grabs");
    QDir().mkpath(folder);
    return folder;
}

// What one opened menu held.
struct Opened {
    // Stays false when no menu was open as the timer fired. The maps below are then empty, so
    // tests look at this first.
    bool shown = false;
    // Filled from every action of the menu, separators and popup titles included, while checked
    // holds the plain items alone.
    std::map<UINT, bool> enabled; // command -> not grey
    int separators = 0;
    // An item that cannot be checked is entered as false, so count(id) tells whether the menu has
    // the item and at(id) whether it is marked.
    std::map<UINT, bool> checked;      // command -> its check mark
    // The count is the popup's whole action list, so its separators add to it.
    std::map<QString, int> popupItems; // popup title -> its item count
    std::map<QString, std::map<UINT, bool>> popupChecked;
    std::map<QString, std::map<UINT, bool>> popupEnabled;
};

// Adds one entry per plain item to checked; separators and popup titles get none. Pass null for
// separators where their number does not matter, as for the popups.
void record(const QMenu& menu, std::map<UINT, bool>& checked, int* separators)
{
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            if (separators)
                ++*separators;
            continue;
        }
        if (!action->menu())
            checked[CMenu::commandOf(action)] = action->isCheckable() && action->isChecked();
    }
}

// Clicks the button as the user does; while its menu runs, every popup of
// it is opened in turn, recorded and grabbed, and the menu is closed.
Opened clickAndRead(QToolButton* button, const QString& name)
{
    Opened seen;
    // Armed before the click, because a menu that runs its own event loop holds mouseClick until
    // it closes, and the reading has to happen from inside that loop. The lambda writes to locals
    // by reference, so it must have run before this function returns.
    QTimer::singleShot(100, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        seen.shown = true;
        record(*menu, seen.checked, &seen.separators);
        // A second pass over the same actions, since record keeps check marks but no enabled
        // state.
        for (const QAction* action : menu->actions())
            seen.enabled[CMenu::commandOf(action)] = action->isEnabled();
        menu->grab().save(grabFolder() + QStringLiteral("/pane-menu-%1.png").arg(name));
        for (QAction* action : menu->actions()) {
            QMenu* popup = action->menu();
            if (!popup)
                continue;
            // popup() shows the menu and returns at once, where exec() would block here. Showing
            // emits aboutToShow, the point at which items can be filled in or updated, so the
            // count and states are read after it and not before.
            popup->popup(menu->mapToGlobal(menu->actionGeometry(action).topRight()));
            QApplication::processEvents();
            seen.popupItems[action->text()] = int(popup->actions().size());
            // The index creates the entry even for a popup without plain items, so a title's
            // presence in popupChecked means that the popup was opened.
            record(*popup, seen.popupChecked[action->text()], nullptr);
            for (const QAction* item : popup->actions())
                seen.popupEnabled[action->text()][CMenu::commandOf(item)] = item->isEnabled();
            popup->grab().save(grabFolder() + QStringLiteral("/pane-menu-%1-%2.png").arg(name, action->text()));
            // Closed before the next one opens, so that one popup at a time stands beside the
            // menu.
            popup->close();
        }
        // Ends the menu's run, which lets a click that waits for it return.
        menu->close();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    // Covers a click that returns while the menu is still up: the events that run here let the
    // timer fire while seen and name still exist.
    Kestrova::Test::settleEvents(150);
    return seen;
}

// Presses the key on the focused button and reports whether a menu ran;
// the menu is closed as soon as it shows.
bool keyOpensMenu(QToolButton* button, Qt::Key key)
{
    bool shown = false;
    QTimer watch;
    // Looks for a popup on each timeout instead of once, since it is not known how many turns of
    // the event loop pass before the menu shows.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shown = true;
            menu->close();
        }
    });
    // Interval 0 fires on each pass of the event loop, also of a loop that the menu runs inside
    // keyClick. Started after the key, it could not close such a menu.
    watch.start(0);
    QTest::keyClick(button, key);
    Kestrova::Test::settleEvents(20);
    watch.stop();
    // Catches a menu that came up after the last timeout, so that the next key press starts with
    // no popup open. It does not count as shown.
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
        menu->close();
    return shown;
}

// Counts the ids that are present and marked; an id the menu lacks counts as unmarked. With 33088
// false, 33089 true and 33090 false the result is 1, so a test for exactly 1 fails on an empty
// group as well as on two marks.
int checkedAmong(const std::map<UINT, bool>& checked, const std::vector<UINT>& ids)
{
    int n = 0;
    for (UINT id : ids)
        if (const auto it = checked.find(id); it != checked.end() && it->second)
            ++n;
    return n;
}

class PaneMenuButtons : public FrameFixture {
protected:
    void SetUp() override
    {
        // The application's recent lists, two cuts in the cut list; the
        // panes bind them as the frame makes them.
        theApp.CreateRecentFileLists();
        ASSERT_NE(theApp.recentCutFolders, nullptr);
        ClearRecentFileList(theApp.recentCutFolders);
        writeImage(other.paint("a0001.png"), 1, 64, 48, 0xFFFFFFFFu);
        // The order of the two Add calls matters: the cut added last heads the list, which leaves
        // this one as the second entry, the one the first test picks from the history.
        theApp.recentCutFolders->Add(other.dir().filePath(QStringLiteral("cut")));
        theApp.recentCutFolders->Add(cut.dir().filePath(QStringLiteral("cut")));
        FrameFixture::SetUp();
        // Set before start(), so that the frame comes up with it; TearDown resets the whole
        // section for the tests that follow.
        Property::colorPanelSection().grayscaleMode.set(true);
        ASSERT_TRUE(start());
        frame->widget()->resize(1200, 860);
        Kestrova::Test::settleEvents(20);
        writeImage(cut.paint("a0001.png"), 1, 64, 48, 0xFFFFFFFFu);
        // Opens the cut whose image was just written. The other cut stays in the history alone
        // until a test chooses it.
        frame->GetCutPanel()->OpenCut(fos::wpath_class(cut.dir().filePath(QStringLiteral("cut"))));
        Kestrova::Test::settleEvents(30);
    }
    void TearDown() override
    {
        // Needs the frame, so it comes before the base class's TearDown.
        frame->GetCutPanel()->CloseCut();
        FrameFixture::TearDown();
        // The panes bind these lists, so they are deleted after the base class's TearDown. The
        // loop goes over the addresses of the pointers: exchange sets each one to null and hands
        // the old list to delete, which accepts null for a list that was not made.
        for (CRecentFileList** list :
             {&theApp.m_pRecentFileList, &theApp.recentCutFolders, &theApp.recentCheckerSets, &theApp.recentPalettes,
              &theApp.recentReferenceImages, &theApp.recentConvertTables0, &theApp.recentConvertTables1,
              &theApp.recentConvertTables2, &theApp.recentCutTimeSheets, &theApp.recentTimeSheetColors})
            delete std::exchange(*list, nullptr);
        Property::colorPanelSection().reset();
    }
    static void writeImage(const fos::wpath_class& path, int kind, int w, int h, std::uint32_t colour)
    {
        Kestrova::Test::writeImage(path, kind, w, h, colour);
    }
    // The button of the command in the pane, after the bars' idle update.
    QToolButton* menuButton(PanelBase& pane, UINT id) const
    {
        // The search below takes visible buttons, so the pane has to be shown and the events
        // handled first.
        pane.ShowPane(true, false, true);
        Kestrova::Test::settleEvents(20);
        // A button is known by the command id in its default action's data. The result is null
        // when no visible button carries the id, and callers assert on that.
        for (QToolButton* b : pane.dockWidget()->findChildren<QToolButton*>())
            if (b->isVisible() && b->defaultAction() && b->defaultAction()->data().toUInt() == id) {
                // Brings the enabled state up to date before a test reads it. A button whose
                // parent is not such a bar is returned as it stands.
                if (auto* bar = dynamic_cast<CMFCToolBar*>(CWnd::FromWidget(b->parentWidget())))
                    bar->OnIdleUpdateCmdUI();
                return b;
            }
        return nullptr;
    }

    Kestrova::Test::CutFixture cut;
    Kestrova::Test::CutFixture other;
};

TEST_F(PaneMenuButtons, EachOpensItsWholeMenuWithThePanesMarks)
{
    const struct Case {
        const char* name;
        // Goes to FindPaneByCommand to get the pane, while button is the id that menuButton looks
        // for inside that pane.
        UINT toggle;
        UINT button;
        // The popups the menu must hold, with the radio groups in them that
        // must show one mark ("" for the menu itself).
        std::vector<QString> popups;
        // One entry per group, so a popup with two groups is listed twice, as 表示 is in the cut
        // case.
        std::vector<std::pair<QString, std::vector<UINT>>> radios;
        // Items that must be marked in the menu itself; the popups are not searched for them.
        std::vector<UINT> checked;
    } cases[] = {
        {"cut",
         33168,
         33280,
         {QStringLiteral("履歴から開く"), QStringLiteral("表示")},
         {{QStringLiteral("表示"), {33088, 33089, 33090}}, {QStringLiteral("表示"), {33093, 33094}}},
         {}},
        {"build", 33169, 33286, {}, {}, {}},
        {"checker",
         33175,
         33287,
         {QStringLiteral("履歴から開く"), QStringLiteral("タブのファイル名表示")},
         {{QStringLiteral("タブのファイル名表示"), {33713, 33714, 33715, 33716, 33717, 33718, 33719}}},
         {}},
        {"color", 33174, 33282, {}, {{QString(), {33559, 33560, 33561}}}, {33558}},
        {"navigator", 33170, 33283, {}, {{QString(), {33409, 33410, 33411, 33412}}}, {}},
        {"palette",
         33184,
         33281,
         {QStringLiteral("履歴から開く"), QStringLiteral("タブのファイル名表示"), QStringLiteral("表示")},
         {{QStringLiteral("タブのファイル名表示"), {33392, 33393, 33394, 33395, 33396, 33397, 33398}}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* pane = dynamic_cast<PanelBase*>(frame->FindPaneByCommand(c.toggle));
        ASSERT_NE(pane, nullptr);
        QToolButton* button = menuButton(*pane, c.button);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isEnabled()) << "the menu button is not grey";
        const Opened seen = clickAndRead(button, QString::fromUtf8(c.name));
        // Goes on to the next pane instead of ending the test, and skips the lookups below, which
        // would find empty maps.
        if (!seen.shown) {
            ADD_FAILURE() << "a click opens no menu";
            continue;
        }
        EXPECT_GT(seen.separators, 0);
        // A fatal check, because at() on the next line throws for a missing key.
        ASSERT_EQ(seen.checked.count(33327), 1u) << "ドッキング可能 ends every pane menu";
        EXPECT_EQ(seen.checked.at(33327), pane->GetEnabledAlignment() != 0) << "checked while the pane may dock";
        for (const QString& popup : c.popups) {
            ASSERT_EQ(seen.popupItems.count(popup), 1u) << popup.toStdString();
            EXPECT_GT(seen.popupItems.at(popup), 0) << popup.toStdString() << " opens its items";
        }
        // The two are the folders that SetUp added to the list it had cleared.
        if (c.button == 33280) {
            EXPECT_EQ(seen.popupItems.at(QStringLiteral("履歴から開く")), 2) << "the recent cuts, one item each";
        }
        for (const auto& [popup, ids] : c.radios) {
            // An empty title selects the menu's own items: the colour case looks for 33559 to
            // 33561 in seen.checked, the checker case for its seven ids in the popup's map.
            const std::map<UINT, bool>& in = popup.isEmpty() ? seen.checked : seen.popupChecked.at(popup);
            EXPECT_EQ(checkedAmong(in, ids), 1) << "one mark in the group of " << ids.front();
        }
        for (UINT id : c.checked)
            EXPECT_TRUE(seen.checked.count(id) && seen.checked.at(id)) << id;
    }

    // Choosing the other cut in the cut menu's history opens it.
    QToolButton* cutMenu = menuButton(*frame->GetCutPanel(), 33280);
    ASSERT_NE(cutMenu, nullptr);
    // Armed before the click for the same reason as in clickAndRead; this one acts on the menu
    // instead of recording it.
    QTimer::singleShot(100, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            if (QMenu* popup = action->menu(); popup && action->text() == QStringLiteral("履歴から開く")) {
                popup->popup(menu->mapToGlobal(menu->actionGeometry(action).topRight()));
                QApplication::processEvents();
                // Walked after the popup has opened, when its entries are in place. The text "2 "
                // picks the second recent cut, and the loop stops at the first match so that one
                // cut is opened.
                for (QAction* entry : popup->actions())
                    if (entry->text().contains(QStringLiteral("2 "))) {
                        entry->trigger();
                        break;
                    }
                popup->close();
            }
        menu->close();
    });
    QTest::mouseClick(cutMenu, Qt::LeftButton);
    Kestrova::Test::settleEvents(150);
    // SetUp opened the first cut, so the directory is the other one just when the entry's command
    // has run.
    EXPECT_EQ(theApp.GetCurrentCutDir(), fos::wpath_class(other.dir().filePath(QStringLiteral("cut"))))
        << "the recent cut chosen in the popup";
}

// The build pane's two menus, the menu button's and the right click's,
// offer the same items in the same states: 基本設定... is enabled with a
// cut open, and 表の説明文を非表示にする is checked exactly while the
// description is hidden.
TEST_F(PaneMenuButtons, TheBuildPanesMenusAgreeWithItsState)
{
    auto* pane = dynamic_cast<PanelBase*>(frame->FindPaneByCommand(33169));
    ASSERT_NE(pane, nullptr);
    auto& shown = Property::buildPanelSection().descriptionShown;
    // The setting outlives the pane's menus, so its first value is kept and put back at the end.
    const bool was = shown.get();
    // A press on a child of the pane gives it the keyboard before the
    // right click's menu.
    CWnd* child = CWnd::FromWidget(pane->clientWidget()->findChild<QComboBox*>());
    ASSERT_NE(child, nullptr);
    for (const bool description : {true, false}) {
        // The command flips the setting, so it is sent just when the state differs. With the
        // description shown at first, the first pass sends nothing and the second sends it once.
        if (shown.get() != description)
            pane->OnCmdMsg(ID_BUILD_HIDE_TABLE_NOTES, CN_COMMAND, nullptr, nullptr);
        ASSERT_EQ(shown.get(), description);
        QToolButton* button = menuButton(*pane, 33286);
        ASSERT_NE(button, nullptr);
        const Opened fromButton = clickAndRead(button, QStringLiteral("build"));
        ASSERT_TRUE(fromButton.shown);
        Opened fromClick;
        // The hook gets the finished menu in place of a user and returns 0, which stands for no
        // choice. It copies the states out while the menu is at hand.
        const auto previous = AppBase::setPopupMenuHook([&](CMenu& menu, CPoint) -> UINT {
            fromClick.shown = true;
            record(*menu.menu(), fromClick.checked, nullptr);
            for (const QAction* action : menu.menu()->actions())
                fromClick.enabled[CMenu::commandOf(action)] = action->isEnabled();
            return 0;
        });
        child->widget()->setFocus(Qt::MouseFocusReason);
        const QPoint at = pane->clientWidget()->mapToGlobal(QPoint(4, 4));
        // The cursor stands where the message says, so code that asks for either gets the same
        // point.
        QCursor::setPos(at);
        pane->OnContextMenu(child, CPoint{at.x(), at.y()});
        // Put back before the assertion below, which leaves the test when it fails; the hook
        // refers to fromClick, a local of this pass.
        AppBase::setPopupMenuHook(previous);
        ASSERT_TRUE(fromClick.shown);
        const struct {
            const char* menu;
            const Opened& seen;
        } menus[] = {{"menu button", fromButton}, {"right click", fromClick}};
        for (const auto& m : menus) {
            SCOPED_TRACE(std::string(m.menu) + (description ? ", description shown" : ", description hidden"));
            for (const UINT id : {UINT(ID_BUILD_HIDE_TABLE_NOTES), UINT(ID_BUILD_BASIC_SETTINGS)}) {
                ASSERT_EQ(m.seen.enabled.count(id), 1u) << id;
                EXPECT_TRUE(m.seen.enabled.at(id)) << id << " is grey";
            }
            // The mark is the reverse of the setting: with description true the item must be
            // unmarked, with false marked.
            EXPECT_EQ(m.seen.checked.at(ID_BUILD_HIDE_TABLE_NOTES), !description) << "the hide item's mark";
            EXPECT_FALSE(m.seen.checked.at(ID_BUILD_BASIC_SETTINGS));
        }
    }
    if (shown.get() != was)
        pane->OnCmdMsg(ID_BUILD_HIDE_TABLE_NOTES, CN_COMMAND, nullptr, nullptr);
}

// The palette's menu button, 表示: the three layouts and the two sort
// orders are enabled, each group with one mark (the list's layout and
// order), only while a list is open; with none they are grey, unmarked.
TEST_F(PaneMenuButtons, ThePalettesViewPopupMarksItsLayoutAndOrder)
{
    auto* pane = dynamic_cast<PalettePanel*>(frame->FindPaneByCommand(33184));
    ASSERT_NE(pane, nullptr);
    // Removed with its contents when the test ends, so the palette's tabs are closed before that.
    QTemporaryDir folder;
    const fos::wpath_class file(folder.filePath(QStringLiteral("colours.KPL")));
    ColorData data;
    data.GetGroup(data.FindOrAddGroup(QStringLiteral("A")))
        .AddEntry(SIMD::Bgr24u::fromRgb(1, 2, 3).value, QStringLiteral("a"));
    ASSERT_TRUE(data.SaveTo(file));
    const std::vector<UINT> layouts = {ID_PALETTE_VIEW_VERTICAL, ID_PALETTE_VIEW_VERTICAL_COMPACT,
                                       ID_PALETTE_VIEW_HORIZONTAL};
    const std::vector<UINT> orders = {ID_PALETTE_SORT_ASCENDING, ID_PALETTE_SORT_DESCENDING};
    // The pass without a list has to come first, as the second pass opens the file and leaves it
    // open.
    for (const bool listOpen : {false, true}) {
        SCOPED_TRACE(listOpen ? "a list open" : "no list");
        if (listOpen) {
            ASSERT_TRUE(pane->OpenPaletteFile(file));
            Kestrova::Test::settleEvents(20);
        }
        QToolButton* button = menuButton(*pane, 33281);
        ASSERT_NE(button, nullptr);
        const Opened seen = clickAndRead(button, QStringLiteral("palette-view"));
        ASSERT_TRUE(seen.shown);
        const QString view = QStringLiteral("表示");
        ASSERT_EQ(seen.popupChecked.count(view), 1u);
        const std::map<UINT, bool>& marks = seen.popupChecked.at(view);
        const std::map<UINT, bool>& enabled = seen.popupEnabled.at(view);
        for (const std::vector<UINT>* group : {&layouts, &orders}) {
            EXPECT_EQ(checkedAmong(marks, *group), listOpen ? 1 : 0) << "one mark in a group";
            // at() throws if the popup lacks the command, so a missing item fails the test too.
            for (UINT id : *group)
                EXPECT_EQ(enabled.at(id), listOpen) << id;
        }
    }
    // The next frame restores no tab of a file that goes with the folder.
    pane->CloseAllTabs();
    Kestrova::Test::settleEvents(20);
}

TEST_F(PaneMenuButtons, TabReachesEachAndSpaceOrReturnOpensIt)
{
    const Kestrova::Test::LoopHooks hooks;
    const struct Case {
        const char* name;
        UINT toggle;
        UINT button;
    } cases[] = {{"cut", 33168, 33280},   {"build", 33169, 33286},     {"checker", 33175, 33287},
                 {"color", 33174, 33282}, {"navigator", 33170, 33283}, {"palette", 33184, 33281}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* pane = dynamic_cast<PanelBase*>(frame->FindPaneByCommand(c.toggle));
        ASSERT_NE(pane, nullptr);
        QToolButton* button = menuButton(*pane, c.button);
        ASSERT_NE(button, nullptr);
        // focusWidget() reports a widget of the active window, so the window is activated before
        // the pane gets the focus.
        frame->widget()->activateWindow();
        pane->clientWidget()->setFocus(Qt::OtherFocusReason);
        Kestrova::Test::settleEvents(5);
        // The limit of 80 steps ends the search when the Tab order does not lead to the button. A
        // step with no focused widget sends no key but still counts.
        for (int i = 0; i < 80 && QApplication::focusWidget() != button; ++i)
            if (QWidget* focused = QApplication::focusWidget()) {
                QTest::keyClick(focused, Qt::Key_Tab);
                QApplication::processEvents();
            }
        ASSERT_EQ(QApplication::focusWidget(), button) << "Tab stops on the menu button";
        // keyOpensMenu leaves no popup open, so Return is tried from the same state as Space.
        EXPECT_TRUE(keyOpensMenu(button, Qt::Key_Space));
        EXPECT_TRUE(keyOpensMenu(button, Qt::Key_Return));
    }
}

} // namespace
