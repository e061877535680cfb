// Toolbar customisation on a frame: tooltips with the frame's keys, prompts
// in pane 0, the buttons kept with the layout (a damaged list ignored),
// buttons moved by Alt-drag and removed off every bar in customisation
// mode, the reset to the resource, user toolbars made through the frame and
// made again by a restored layout, and the customise dialog (categories
// from the menu, a command dragged onto a bar, the frame told of the mode)
// grabbed to PNG.
#include "afx/app/settings_store.h"
#include "afx/bar/customize_dialog.h"
#include "afx/bar/status_bar.h"
#include "afx/bar/toolbar.h"
#include "afx/dock/docking.h"
#include "afx/frame/mdi.h"
#include "afx/res/keyboard_manager.h"
#include "afx/res/resources.h"
#include "afx/wnd/context_menu.h"
#include "afx/wnd/menu.h"

#include "platform/afx/support/afx_fixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDockWidget>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <set>

namespace {

// Prefix of the settings keys the layout tests write. A bar's own list sits under this plus
// "-ToolBar" and its control id, for example "-ToolBar59500", and the tests below open such keys
// directly to plant bad lists.
const QString layoutKey = QStringLiteral("Software\\Kestrova\\Test\\Workspace\\Customize");

// An MDI frame with the palette pane's keys that records the framework's
// registered messages.
struct CustomFrame : CMDIFrameWndEx {
    // Each entry is a message and its WPARAM, in order of arrival. Tests that look at back()
    // accept earlier entries; those that count entries rely on starting from an empty list.
    std::vector<std::pair<UINT, WPARAM>> messages;
    // 33354 has two keys so that a tooltip can show either the first alone or both. The order
    // matters, as Ctrl+Z is the one expected when just one is shown.
    std::vector<Resources::Accelerator> keys{{33354, QKeySequence(QStringLiteral("Ctrl+Z"))},
                                             {33354, QKeySequence(QStringLiteral("Ctrl+Alt+Z"))},
                                             {33355, QKeySequence(QStringLiteral("Ctrl+Y"))}};
    const std::vector<Resources::Accelerator>* GetDefaultAccelerator() override { return &keys; }
    // The comma expression records the message and then yields 0 as the result. The two handlers
    // below work in the same way.
    LRESULT OnReset(WPARAM w, LPARAM) { return messages.emplace_back(AFX_WM_RESETTOOLBAR, w), 0; }
    LRESULT OnCustomize(WPARAM w, LPARAM) { return messages.emplace_back(AFX_WM_CUSTOMIZETOOLBAR, w), 0; }
    LRESULT OnToolbarMenu(WPARAM w, LPARAM) { return messages.emplace_back(AFX_WM_TOOLBARMENU, w), 0; }
    // Chains to the base frame's map, so messages not listed here still reach CMDIFrameWndEx. The
    // tables are static because the returned pointer outlives the call.
    static const MessageMap* GetThisMessageMap()
    {
        static constexpr MessageMapEntry entries[] = {
            onMessage<&CustomFrame::OnReset>(AFX_WM_RESETTOOLBAR),
            onMessage<&CustomFrame::OnCustomize>(AFX_WM_CUSTOMIZETOOLBAR),
            onMessage<&CustomFrame::OnToolbarMenu>(AFX_WM_TOOLBARMENU),
        };
        static constexpr MessageMap map{&CMDIFrameWndEx::GetThisMessageMap, entries};
        return &map;
    }
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
};

// Owns the bars and tracks the frames of one test. A test that restores a layout makes a second
// frame beside the first, which plays the part of the next run of the program.
class Customize : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store is emptied before the frame is made, so a layout saved by an earlier test
        // cannot reach this one.
        CSettingsStore::resetMemoryStore();
        frame = makeFrame();
    }
    void TearDown() override
    {
        // These three switches are static and shared by the whole process. They are turned off
        // here because a failed ASSERT leaves a test before it can do so itself.
        CMFCToolBar::EnableQuickCustomization(false);
        CMFCToolBar::SetCustomizeMode(false);
        CKeyboardManager::ShowAllAccelerators(false);
        // The bars go before the frames they were created on; with the order reversed they would
        // outlive their parent windows.
        bars.clear();
        for (CustomFrame* f : frames)
            f->DestroyWindow();
        // Lets queued events run while this test still owns the loop, so that they do not spill
        // into the next one.
        AfxTest::runFor(10);
    }
    // Also called by tests for a further frame. The member named frame keeps pointing at the first
    // one, and TearDown destroys each frame listed here.
    CustomFrame* makeFrame()
    {
        auto* f = new CustomFrame;
        // EXPECT and not ASSERT: the fatal form returns without a value, so it does not compile in
        // a function that returns a pointer.
        EXPECT_TRUE(f->LoadFrame(128));
        f->widget()->resize(760, 360);
        f->ActivateFrame();
        frames.push_back(f);
        return f;
    }
    // Makes a bar with control id "id" filled from toolbar resource "resource". The two numbers
    // are used apart later: the saved layout goes by the control id, while the reset message
    // carries the resource id. The pointer returned is borrowed from bars and is valid until
    // TearDown.
    CMFCToolBar* bar(CustomFrame* f, UINT id, UINT resource)
    {
        auto made = std::make_unique<CMFCToolBar>();
        EXPECT_TRUE(made->CreateEx(f, 0, id));
        EXPECT_TRUE(made->LoadToolBar(resource));
        made->SetWindowText(QStringLiteral("Bar %1").arg(id));
        bars.push_back(std::move(made));
        return bars.back().get();
    }
    // The Qt widget that shows a button, needed to send it mouse and status tip events. Qt gives
    // null for an action that is not on the toolbar, so the index must be that of a button still
    // on this bar.
    static QWidget* buttonWidget(CMFCToolBar* b, int index)
    {
        return b->toolBar()->widgetForAction(b->GetButton(index)->action());
    }

    std::vector<CustomFrame*> frames;
    CustomFrame* frame = nullptr;
    // Held by unique_ptr so that the pointers handed out by bar() stay good when the vector grows.
    std::vector<std::unique_ptr<CMFCToolBar>> bars;
};

TEST_F(Customize, TooltipsCarryTheKeysAndPromptsGoToPaneZero)
{
    CMFCToolBar* palette = bar(frame, 59500, 480);
    // The expectations below go by position, so this pins the resource's order first: index 2 is
    // 33354, which has keys, and index 4 is a command without any, whose tooltip therefore has no
    // brackets.
    ASSERT_EQ(palette->GetItemID(2), 33354u);
    EXPECT_EQ(palette->GetButton(2)->action()->toolTip(), QStringLiteral("元に戻す (Ctrl+Z)"));
    EXPECT_EQ(palette->GetButton(4)->action()->toolTip(), QStringLiteral("分類名を変更..."));
    CKeyboardManager::ShowAllAccelerators(true, QStringLiteral("; "));
    // The text is asked for again through tooltipFor, with the separator just set between the two
    // keys of 33354.
    EXPECT_EQ(palette->tooltipFor(33354), QStringLiteral("元に戻す (Ctrl+Z; Ctrl+Alt+Z)"));

    CMFCStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    // ID_SEPARATOR comes first, which makes pane 0 the message pane that prompts are written to.
    const UINT indicators[] = {ID_SEPARATOR, 33792};
    status.SetIndicators(indicators, 2);
    // The pointer over a button, then off it.
    palette->GetButton(2)->action()->showStatusText(buttonWidget(palette, 2));
    EXPECT_EQ(status.GetPaneText(0), QStringLiteral("パレットの状態を元に戻す"));
    // Qt sends an empty status tip when the pointer leaves a widget. Pane 0 must then go back to
    // the idle prompt instead of turning blank.
    QStatusTipEvent off{QString()};
    QApplication::sendEvent(buttonWidget(palette, 2), &off);
    EXPECT_EQ(status.GetPaneText(0), QStringLiteral("F1キーでヘルプが表示されます"));

    // Menu items carry their prompts as status tips once a window owns them.
    auto menu = AfxLoadMenu(331);
    ASSERT_NE(menu, nullptr);
    menu->attachOwner(frame);
    EXPECT_EQ(menu->GetSubMenu(0)->actionAt(0)->statusTip(), QStringLiteral("現在表示中の色の分類名を変更します"));
}

TEST_F(Customize, ButtonsAreKeptWithTheLayoutAndADamagedListIsIgnored)
{
    CMFCToolBar* upper = bar(frame, 59500, 480);
    CMenu menu;
    menu.AppendMenu(MF_STRING, 33360, QStringLiteral("縦"));
    // ReplaceButton takes a function that makes the button, not a finished button. The SetButtons
    // call further down checks that the same id gives a menu button again after a rebuild.
    upper->ReplaceButton(33281, [&] { return std::make_unique<CMFCToolBarMenuButton>(33281, &menu, -1); });
    upper->RemoveButton(3);                         // 33355
    // GetCount() is 8 here, after the removal, and so names the place past the last button. The
    // index is counted with the moved button still on the bar.
    upper->MoveButton(0, upper, upper->GetCount()); // the menu button to the end
    upper->InsertSeparator(1);
    const std::vector<UINT> edited = upper->buttonCommands();
    // The nine resource buttons start with 33281, 33345, 33354, 33355. Taking out 33355 leaves
    // eight, 33281 goes to the end, and the separator, listed as 0, lands after 33345, which makes
    // nine entries again.
    ASSERT_EQ(edited, (std::vector<UINT>{33345, 0, 33354, 33376, 33377, 33379, 33380, 33378, 33281}));
    CDockingManager manager(frame);
    ASSERT_TRUE(manager.SaveState(layoutKey));

    CustomFrame* second = makeFrame();
    // The bar has to exist with the same control id before LoadState, since its saved list is
    // found by that id.
    CMFCToolBar* again = bar(second, 59500, 480);
    CDockingManager restore(second);
    ASSERT_TRUE(restore.LoadState(layoutKey));
    EXPECT_EQ(again->buttonCommands(), edited);

    // A menu button stays one when its bar is rebuilt.
    upper->SetButtons({33281, 33354});
    EXPECT_NE(dynamic_cast<CMFCToolBarMenuButton*>(upper->GetButton(0)), nullptr);

    // Unknown entries are skipped; a list with no command keeps the bar.
    CSettingsStoreSP maker;
    CSettingsStore& store = maker.Create(false, false);
    ASSERT_TRUE(store.CreateKey(layoutKey + QStringLiteral("-ToolBar59500")));
    // Of the five entries "x" is no number, the third is empty and 99999 is no known command. That
    // leaves 33354 and 33355, in the order written, and the load still counts as a success.
    store.Write(QStringLiteral("Buttons"), QByteArray("33354,x,,99999,33355"));
    store.Close();
    EXPECT_TRUE(again->LoadState(layoutKey));
    EXPECT_EQ(again->buttonCommands(), (std::vector<UINT>{33354, 33355}));
    // The store was closed above, so the key is opened again before its list is overwritten.
    store.CreateKey(layoutKey + QStringLiteral("-ToolBar59500"));
    store.Write(QStringLiteral("Buttons"), QByteArray("garbage;;"));
    store.Close();
    EXPECT_FALSE(again->LoadState(layoutKey));
    EXPECT_TRUE(again->stateDamaged());
    // Still the list from the load before: a refused list must not clear the bar or leave it half
    // filled.
    EXPECT_EQ(again->buttonCommands(), (std::vector<UINT>{33354, 33355}));
    QByteArray aside;
    ASSERT_TRUE(store.Open(layoutKey + QStringLiteral("-ToolBar59500-damaged"))) << "the damaged list is set aside";
    EXPECT_TRUE(store.Read(QStringLiteral("Buttons"), aside));
    store.Close();
    EXPECT_EQ(aside, QByteArray("garbage;;"));
    // The list is moved and not copied. With the first key gone, a later load does not run into
    // the same damage again.
    EXPECT_FALSE(store.Open(layoutKey + QStringLiteral("-ToolBar59500")));
}

// The customise entry is the bar's own last button: a layout holds only the
// buttons before it, and a restored bar keeps it last, hidden as it was.
TEST_F(Customize, TheCustomiseEntryStaysLastAndHiddenThroughTheLayout)
{
    CMFCToolBar* upper = bar(frame, 59500, 480);
    const std::vector<UINT> buttons = upper->buttonCommands();
    upper->EnableCustomizeButton(true, 36865, QStringLiteral("カスタマイズ"));
    // The entry is hidden through its action, which leaves it on the bar; CommandToIndex must
    // still find it afterwards.
    upper->GetButton(upper->CommandToIndex(36865))->action()->setVisible(false);
    // The list is the same as before the entry was added, so the entry does not show up in what
    // buttonCommands reports.
    EXPECT_EQ(upper->buttonCommands(), buttons);
    CDockingManager manager(frame);
    ASSERT_TRUE(manager.SaveState(layoutKey));

    CustomFrame* second = makeFrame();
    CMFCToolBar* again = bar(second, 59500, 480);
    // The layout does not hold the entry, so the second bar is given its own, hidden likewise,
    // before the restore. The checks after LoadState then show that rebuilding the buttons neither
    // moves it nor makes it visible.
    again->EnableCustomizeButton(true, 36865, QStringLiteral("カスタマイズ"));
    again->GetButton(again->CommandToIndex(36865))->action()->setVisible(false);
    CDockingManager restore(second);
    ASSERT_TRUE(restore.LoadState(layoutKey));
    EXPECT_EQ(again->buttonCommands(), buttons);
    ASSERT_EQ(again->CommandToIndex(36865), again->GetCount() - 1);
    EXPECT_FALSE(again->GetButton(again->GetCount() - 1)->action()->isVisible());

    // A list naming the entry elsewhere does not move it.
    again->SetButtons({36865, 33354});
    // The list put 36865 first, yet 33354 ends at index 0 and the entry at index 1, still hidden.
    EXPECT_EQ(again->CommandToIndex(36865), 1);
    EXPECT_FALSE(again->GetButton(1)->action()->isVisible());
}

TEST_F(Customize, TheCustomiseButtonsPaneAddsAndRemovesDefaultButtonsAndResets)
{
    CMFCToolBar* upper = bar(frame, 59500, 480);
    upper->EnableCustomizeButton(true, 36865, QStringLiteral("カスタマイズ"));
    const std::vector<UINT> original = upper->resourceCommands();
    ASSERT_GE(original.size(), 3u);
    const UINT second = original[1];
    // One element for each time the pane opens, holding the id and check mark of its items as they
    // were before the choice took effect.
    std::vector<std::vector<std::pair<UINT, bool>>> panes;
    UINT choice = 0;
    // Stands in for the popup: it notes the items and returns the id the user would have picked.
    // It works on locals of this test by reference, so it must not stay installed after the test
    // ends.
    auto previous = CMFCToolBar::setCustomizePaneHook([&](CMenu& pane) {
        std::vector<std::pair<UINT, bool>> items;
        for (UINT i = 0; i < pane.GetMenuItemCount(); ++i)
            items.emplace_back(pane.GetMenuItemID(i), pane.actionAt(i)->isChecked());
        panes.push_back(items);
        return choice;
    });
    // Sets the answer first, then opens the pane, as the hook reads choice while the pane is up.
    const auto press = [&](UINT chosen) {
        choice = chosen;
        // The customise entry's button, as the user presses it: the pane
        // opens after the button's signal.
        upper->GetButton(upper->CommandToIndex(36865))->action()->trigger();
        AfxTest::runFor(10);
    };
    // The update pass keeps the entry enabled though nobody handles 36865.
    upper->OnUpdateCmdUI(frame, true);
    EXPECT_TRUE(upper->GetButton(upper->CommandToIndex(36865))->action()->isEnabled());

    // The first press takes the button off. The pane was noted before that, which is why all
    // default buttons are still expected to be checked in panes[0].
    press(second);
    ASSERT_EQ(panes.size(), 1u);
    ASSERT_EQ(panes[0].size(), original.size() + 3) << "default buttons, separator, reset, customise";
    for (std::size_t i = 0; i < original.size(); ++i)
        EXPECT_EQ(panes[0][i], std::make_pair(original[i], true)) << "each default button, checked while shown";
    EXPECT_EQ(panes[0][original.size()].first, 0u);
    EXPECT_EQ(panes[0][original.size() + 1].first, CMFCToolBar::customizePaneReset);
    EXPECT_EQ(panes[0][original.size() + 2].first, 36865u);
    EXPECT_EQ(upper->CommandToIndex(second), -1) << "taken off the bar";
    EXPECT_EQ(upper->CommandToIndex(36865), upper->GetCount() - 1) << "the entry stays last";

    press(second);
    // The second pane, at index 1, is looked at in its second row, which is original[1]. The same
    // press then puts the button back on the bar.
    EXPECT_FALSE(panes[1][1].second) << "unchecked while off the bar";
    const std::vector<UINT> shown = upper->buttonCommands();
    // The place is checked relative to original[0] and not by a fixed index, so what matters is
    // that the button follows its neighbour from the resource.
    const auto firstAt = std::find(shown.begin(), shown.end(), original[0]);
    ASSERT_NE(firstAt, shown.end());
    ASSERT_NE(firstAt + 1, shown.end());
    EXPECT_EQ(*(firstAt + 1), second) << "back at its place, after the button before it";

    // Takes a button off so that the reset has something to bring back.
    press(original[0]);
    ASSERT_EQ(upper->CommandToIndex(original[0]), -1);
    frame->messages.clear();
    press(CMFCToolBar::customizePaneReset);
    EXPECT_NE(upper->CommandToIndex(original[0]), -1) << "the reset gives the resource's buttons back";
    ASSERT_FALSE(frame->messages.empty());
    // The WPARAM is the resource id 480, not the bar's control id 59500.
    EXPECT_EQ(frame->messages.back(), (std::pair<UINT, WPARAM>{AFX_WM_RESETTOOLBAR, 480}));
    // Puts the former hook back, as the one above refers to variables that end with this scope.
    CMFCToolBar::setCustomizePaneHook(previous);
}

TEST_F(Customize, AltDragMovesButtonsAndOffEveryBarInCustomizationModeRemovesThem)
{
    CMFCToolBar* upper = bar(frame, 59500, 480);
    CMFCToolBar* lower = bar(frame, 59501, 481);
    // The break followed by addToolBar places the lower bar on a row of its own, so a drop point
    // on one bar cannot fall on the other.
    frame->mainWindow()->addToolBarBreak();
    frame->mainWindow()->addToolBar(lower->toolBar());
    // The positions below are read from the live layout, which needs the event loop to run first.
    AfxTest::runFor(20);
    const int upperCount = upper->GetCount();
    const int lowerCount = lower->GetCount();
    // Sends just a press and a release. Both go to the button that was pressed, as Qt does while a
    // mouse button is held, so the release point is mapped into its coordinates and may lie far
    // outside it.
    const auto dragTo = [&](CMFCToolBar* from, int index, QPoint global, Qt::KeyboardModifiers keys) {
        QWidget* w = buttonWidget(from, index);
        QTest::mousePress(w, Qt::LeftButton, keys, w->rect().center());
        QTest::mouseRelease(w, Qt::LeftButton, keys, w->mapFromGlobal(global));
        AfxTest::runFor(10);
    };
    // Without quick customisation Alt-drag is a click.
    const QPoint lowerStart = lower->toolBar()->mapToGlobal(
        lower->toolBar()->actionGeometry(lower->GetButton(0)->action()).topLeft() + QPoint(1, 4));
    // Index 2 of the upper bar is 33354, the button followed through the rest of this test.
    dragTo(upper, 2, lowerStart, Qt::AltModifier);
    EXPECT_EQ(upper->GetCount(), upperCount);

    CMFCToolBar::EnableQuickCustomization(true);
    // The same drag once more, with the switch on. The drop point is still good because the
    // refused drag left both bars as they were.
    dragTo(upper, 2, lowerStart, Qt::AltModifier);
    EXPECT_EQ(upper->GetCount(), upperCount - 1);
    ASSERT_EQ(lower->GetCount(), lowerCount + 1);
    EXPECT_EQ(lower->GetItemID(0), 33354u) << "before the button under the pointer";
    EXPECT_EQ(upper->CommandToIndex(33354), -1);

    // Ctrl copies.
    dragTo(lower, 0, upper->toolBar()->mapToGlobal(QPoint(upper->toolBar()->width() - 2, 4)),
           Qt::AltModifier | Qt::ControlModifier);
    EXPECT_EQ(lower->GetItemID(0), 33354u);
    // The drop was two pixels from the right edge of the bar, so the copy goes to the end, while
    // the lower bar keeps its own button.
    EXPECT_EQ(upper->GetItemID(upper->GetCount() - 1), 33354u);

    // Off every bar: nothing without the customise dialog, removed with it.
    const QPoint nowhere = frame->widget()->mapToGlobal(QPoint(380, 300));
    dragTo(lower, 0, nowhere, Qt::AltModifier);
    EXPECT_EQ(lower->GetItemID(0), 33354u);
    CMFCToolBar::SetCustomizeMode(true);
    // No modifier is held here: in customisation mode a plain drag is enough.
    dragTo(lower, 0, nowhere, {});
    EXPECT_EQ(lower->CommandToIndex(33354), -1);
}

TEST_F(Customize, UserToolbarsAreMadeResetAndRestored)
{
    CMFCToolBar* upper = bar(frame, 59500, 480);
    // Emptied first, so that the nine buttons counted below can have come from nowhere but the
    // reset.
    upper->RemoveAllButtons();
    EXPECT_TRUE(upper->RestoreOriginalState());
    EXPECT_EQ(upper->GetCount(), 9);
    ASSERT_FALSE(frame->messages.empty());
    EXPECT_EQ(frame->messages.back(), (std::pair<UINT, WPARAM>{AFX_WM_RESETTOOLBAR, 480}));

    std::vector<CMFCToolBar*> made;
    // Eleven requests, one more than the ten ids from 59432 to 59441, so that the last has to be
    // refused.
    for (int i = 0; i < 11; ++i) {
        QString name = QStringLiteral("Mine %1").arg(i);
        // The frame gets the address of the name and answers with the bar, or null when no id is
        // left. SendMessage returns after the handler has run, so a local string lives long
        // enough.
        made.push_back(reinterpret_cast<CMFCToolBar*>(frame->SendMessage(AFX_WM_CREATETOOLBAR, 0, LPARAM(&name))));
    }
    ASSERT_NE(made[0], nullptr);
    EXPECT_EQ(made[0]->GetDlgCtrlID(), 59432u);
    EXPECT_EQ(made[9]->GetDlgCtrlID(), 59441u);
    EXPECT_EQ(made[10], nullptr) << "ten user toolbars at most";
    EXPECT_TRUE(made[0]->IsUserDefined());
    EXPECT_FALSE(upper->IsUserDefined());
    EXPECT_FALSE(made[0]->CanBeRestored());
    // 33386 goes in before the lower number 33385, so the restored list shows that order is kept
    // and not sorted.
    made[0]->InsertButton(std::make_unique<CMFCToolBarButton>(33386, -1));
    made[0]->InsertButton(std::make_unique<CMFCToolBarButton>(33385, -1));
    // Frees slot 1 and with it id 59433, which the next request is expected to take in place of a
    // new one.
    EXPECT_TRUE(frame->m_Impl.DeleteToolBar(made[1]));
    EXPECT_EQ(frame->m_Impl.GetUserToolBarByIndex(1), nullptr);
    QString name = QStringLiteral("Again");
    auto* reused = reinterpret_cast<CMFCToolBar*>(frame->SendMessage(AFX_WM_CREATETOOLBAR, 0, LPARAM(&name)));
    ASSERT_NE(reused, nullptr);
    EXPECT_EQ(reused->GetDlgCtrlID(), 59433u) << "the freed id";

    CDockingManager manager(frame);
    ASSERT_TRUE(manager.SaveState(layoutKey));
    // No user toolbar is made on this frame by hand; the ones counted below come from LoadState.
    CustomFrame* second = makeFrame();
    CDockingManager restore(second);
    ASSERT_TRUE(restore.LoadState(layoutKey));
    // Ten were made, one was deleted and one was made in its place.
    EXPECT_EQ(second->m_Impl.userToolbarCount(), 10);
    CMFCToolBar* first = second->m_Impl.GetUserToolBarByIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetWindowText(), QStringLiteral("Mine 0"));
    EXPECT_EQ(first->buttonCommands(), (std::vector<UINT>{33386, 33385}));
    EXPECT_EQ(second->m_Impl.GetUserToolBarByIndex(1)->GetWindowText(), QStringLiteral("Again"));
}

TEST_F(Customize, TheDialogListsCommandsByMenuAndDropsThemOnBars)
{
    CMFCToolBar* upper = bar(frame, 59500, 480);
    AfxTest::runFor(20);
    auto* dialog = new CMFCToolBarsCustomizeDialog(frame);
    const QStringList categories = dialog->GetCategories();
    ASSERT_GE(categories.size(), 3);
    EXPECT_EQ(categories.front(), QStringLiteral("ファイル(F)"));
    EXPECT_EQ(categories.back(), QStringLiteral("すべてのコマンド"));
    const std::vector<UINT> file = dialog->commandsOf(categories.front());
    ASSERT_GE(file.size(), 3u);
    EXPECT_EQ(file[0], 57601u);
    EXPECT_NE(std::find(file.begin(), file.end(), 57616u), file.end()) << "submenus' commands count";
    const std::vector<UINT> all = dialog->commandsOf(categories.back());
    // A set drops duplicates, so equal sizes mean that no id occurs twice, even where a command is
    // in more than one menu.
    EXPECT_EQ(std::set<UINT>(all.begin(), all.end()).size(), all.size()) << "each command once";

    // Creating the dialog is what turns customisation mode on and sends the frame a 1; closing it
    // sends a 0.
    ASSERT_TRUE(dialog->Create());
    EXPECT_TRUE(CMFCToolBar::IsCustomizeMode());
    EXPECT_EQ(frame->messages.back(), (std::pair<UINT, WPARAM>{AFX_WM_CUSTOMIZETOOLBAR, 1}));

    // A command dragged from the list onto the bar.
    dialog->categoryList()->setCurrentRow(0);
    QListWidget* list = dialog->commandList();
    const QRect row = list->visualItemRect(list->item(0));
    // Near the right end of the bar, past its buttons, so the dropped command is expected to be
    // the last one.
    const QPoint onBar = upper->toolBar()->mapToGlobal(QPoint(upper->toolBar()->width() - 3, 5));
    // Item views in Qt take mouse events on their viewport, so press and release are sent there
    // and the row's centre needs no conversion.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, list->viewport()->mapFromGlobal(onBar));
    EXPECT_EQ(upper->GetItemID(upper->GetCount() - 1), 57601u);

    CMFCToolBar* mine = dialog->newToolbar(QStringLiteral("My bar"));
    ASSERT_NE(mine, nullptr);
    // The resource bar and the new one.
    EXPECT_EQ(dialog->toolbarList()->count(), 2);
    EXPECT_TRUE(dialog->renameToolbar(mine, QStringLiteral("Renamed")));
    // A bar from a resource can be reset but neither renamed nor deleted; for upper both calls
    // answer false.
    EXPECT_FALSE(dialog->renameToolbar(upper, QStringLiteral("No")));
    EXPECT_TRUE(dialog->resetToolbar(upper));
    // Back to nine, so the reset also took off the command dropped above.
    EXPECT_EQ(upper->GetCount(), 9);
    EXPECT_FALSE(dialog->deleteToolbar(upper));

    dialog->pages()->setCurrentIndex(0);
    AfxTest::runFor(30);
    const QImage grab = dialog->grab().toImage();
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-afx-grabs"));
    QDir().mkpath(out);
    EXPECT_TRUE(grab.save(out + QStringLiteral("/customize-dialog.png")));
    // Looks at one pixel in nine. A page that failed to paint would have next to no different
    // colours.
    std::set<QRgb> colours;
    for (int y = 0; y < grab.height(); y += 3)
        for (int x = 0; x < grab.width(); x += 3)
            colours.insert(grab.pixel(x, y));
    EXPECT_GT(colours.size(), 4u) << "not a blank grab";

    EXPECT_TRUE(dialog->deleteToolbar(mine));
    dialog->close();
    // Gives the close time to take effect before the mode and the last message are checked.
    AfxTest::runFor(10);
    EXPECT_FALSE(CMFCToolBar::IsCustomizeMode());
    EXPECT_EQ(frame->messages.back(), (std::pair<UINT, WPARAM>{AFX_WM_CUSTOMIZETOOLBAR, 0}));
}

TEST_F(Customize, ARightClickOverABarOrAPaneCaptionAsksTheFrameForTheToolbarMenu)
{
    CMFCToolBar* upper = bar(frame, 59500, 480);
    CDockingManager manager(frame);
    manager.EnableDocking(CBRS_ALIGN_ANY);
    CDockablePane pane;
    ASSERT_TRUE(pane.Create(QStringLiteral("Cut"), frame, CRect(0, 0, 200, 200), true, 1001));
    pane.setContent(new QLabel(QStringLiteral("Cut")));
    manager.DockPane(&pane, CBRS_ALIGN_LEFT);
    AfxTest::runFor(20);
    const auto rightClick = [](QWidget* w, QPoint at) {
        // Carries the point both in the widget's coordinates and on the screen, as a real right
        // click does.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &event);
    };
    rightClick(upper->toolBar(), QPoint(4, 4));
    // The exact count shows that nothing was recorded earlier and that one click gives one
    // request, not two.
    ASSERT_EQ(frame->messages.size(), 1u);
    EXPECT_EQ(frame->messages[0], (std::pair<UINT, WPARAM>{AFX_WM_TOOLBARMENU, WPARAM(upper->GetSafeHwnd())}));
    // Half the caption's height keeps the point inside the caption and off the pane's content.
    rightClick(pane.dockWidget(), QPoint(6, pane.GetCaptionHeight() / 2));
    ASSERT_EQ(frame->messages.size(), 2u);
    // A pane sends 0 where a toolbar sends its window handle, so a handler can tell the two apart.
    EXPECT_EQ(frame->messages[1], (std::pair<UINT, WPARAM>{AFX_WM_TOOLBARMENU, 0}));
}

} // namespace

namespace {

// Saves a grab for a person to look at; false for a blank one.
bool saveGrab(QWidget* widget, const QString& name)
{
    const QImage grab = widget->grab().toImage();
    const QString out = QDir::temp().filePath(QStringLiteral("celvane-afx-grabs"));
    QDir().mkpath(out);
    std::set<QRgb> colours;
    for (int y = 0; y < grab.height(); y += 3)
        for (int x = 0; x < grab.width(); x += 3)
            colours.insert(grab.pixel(x, y));
    // The save comes first in the condition, so a blank picture is still written and can be looked
    // at after the failure. A failed save also gives false.
    return grab.save(out + QStringLiteral("/") + name) && colours.size() > 4;
}

// Searches all levels below the page and compares the whole label, with its "&" mnemonic, so
// callers must spell that too. Gives null when no button matches.
QPushButton* buttonNamed(QWidget* page, const QString& text)
{
    for (QPushButton* button : page->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace

TEST_F(Customize, TheKeyboardPageAssignsAndRemovesKeysOfTheFramesTable)
{
    // Key tables are held outside the dialog and the frame, so changes left by another test are
    // dropped before the defaults are checked.
    CKeyboardManager::ResetAll();
    auto* dialog = new CMFCToolBarsCustomizeDialog(frame);
    ASSERT_TRUE(dialog->Create());
    KeyboardCustomizePage* page = dialog->keyboardPage();
    ASSERT_NE(page, nullptr);
    dialog->pages()->setCurrentWidget(page);
    AfxTest::runFor(20);
    // The same number that makeFrame passes to LoadFrame.
    EXPECT_EQ(page->tableId(), 128u);
    // The category with all commands, so that rowOf can find an id whatever menu it belongs to.
    page->categoryBox()->setCurrentText(QStringLiteral("すべてのコマンド"));
    // Looks a command up by the id stored in its row, since the visible text is no reliable key.
    // Gives -1 when it is not listed.
    const auto rowOf = [&](UINT id) {
        for (int i = 0; i < page->commandList()->count(); ++i)
            if (page->commandList()->item(i)->data(Qt::UserRole).toUInt() == id)
                return i;
        return -1;
    };
    ASSERT_GE(rowOf(57601), 0);
    page->commandList()->setCurrentRow(rowOf(57601));
    // Compared in the platform's own spelling, which is how the page shows keys and which differs
    // between systems.
    const QString ctrlO = QKeySequence(QStringLiteral("Ctrl+O")).toString(QKeySequence::NativeText);
    const QString ctrlZ = QKeySequence(QStringLiteral("Ctrl+Z")).toString(QKeySequence::NativeText);
    ASSERT_EQ(page->keyList()->count(), 1);
    EXPECT_EQ(page->keyList()->item(0)->text(), ctrlO);

    // A key that another command has: the page says whose it is, and
    // assigning moves it.
    page->keyEdit()->setKeySequence(QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_TRUE(page->assignedLabel()->text().startsWith(QStringLiteral("現在の割り当て: ")));
    QPushButton* assign = buttonNamed(page, QStringLiteral("割り当て(&A)"));
    ASSERT_NE(assign, nullptr);
    QTest::mouseClick(assign, Qt::LeftButton);
    // The new key is added behind the one the command already had, not put in its place.
    EXPECT_EQ(page->keysOf(57601), (QStringList{ctrlO, ctrlZ}));
    EXPECT_TRUE(page->keysOf(57643).isEmpty()) << "the key left the command that had it";
    EXPECT_TRUE(page->keyEdit()->keySequence().isEmpty());
    EXPECT_TRUE(saveGrab(dialog, QStringLiteral("customize-keyboard.png")));

    // The chosen key removed through its button.
    page->keyList()->setCurrentRow(0);
    QTest::mouseClick(buttonNamed(page, QStringLiteral("削除(&R)")), Qt::LeftButton);
    // Row 0 was Ctrl+O, so the key assigned above is the one left.
    EXPECT_EQ(page->keysOf(57601), QStringList{ctrlZ});
    EXPECT_FALSE(page->assignKey(57601, QKeySequence())) << "an empty key is no key";
    QTest::mouseClick(buttonNamed(page, QStringLiteral("すべてリセット(&S)")), Qt::LeftButton);
    EXPECT_EQ(page->keysOf(57601), QStringList{ctrlO});
    // After the reset the table counts as unchanged, beyond merely having the old keys again.
    EXPECT_FALSE(CKeyboardManager::IsCustomized(128));
    dialog->close();
    AfxTest::runFor(10);
}

TEST_F(Customize, TheContextMenuEditorChangesTheChosenMenu)
{
    CContextMenuManager& menus = AfxGetContextMenuManager();
    menus.AddMenu(5483, 331); // already there when another test registered it
    // The menu manager is shared by the whole process, so edits from another test are undone
    // before the original items are noted.
    menus.ResetMenu(331);
    const auto original = menus.GetMenuItems(331);
    ASSERT_FALSE(original.empty());
    auto* dialog = new CMFCToolBarsCustomizeDialog(frame);
    ASSERT_TRUE(dialog->Create());
    ContextMenuEditor* editor = dialog->contextMenuEditor();
    ASSERT_NE(editor, nullptr);
    dialog->pages()->setCurrentIndex(2);
    AfxTest::runFor(20);
    const QList<QListWidgetItem*> names =
        dialog->menuList()->findItems(QStringLiteral("16. → パレット"), Qt::MatchExactly);
    ASSERT_EQ(names.size(), 1);
    dialog->menuList()->setCurrentItem(names[0]);
    EXPECT_EQ(editor->currentMenu(), 331u);
    EXPECT_EQ(editor->itemList()->count(), int(original.size()));
    EXPECT_GT(editor->commandBox()->count(), 3) << "every command of the frame's menu";

    // The command chosen in the box goes before the chosen item.
    editor->commandBox()->setCurrentIndex(editor->commandBox()->findData(57601u));
    // With the first row chosen, "before the chosen item" means the very front, which is what
    // front() checks below.
    editor->itemList()->setCurrentRow(0);
    QTest::mouseClick(buttonNamed(editor, QStringLiteral("コマンドの追加(&A)")), Qt::LeftButton);
    ASSERT_TRUE(menus.IsCustomized(331));
    EXPECT_EQ(menus.GetMenuItems(331).front().id, 57601u);
    EXPECT_EQ(menus.GetMenuItems(331).size(), original.size() + 1);
    EXPECT_TRUE(editor->insertSeparator());
    EXPECT_EQ(menus.GetMenuItems(331).back().id, 0u);
    // The added command and the separator make two more than the original; the list on the page
    // has to follow the manager's.
    EXPECT_EQ(editor->itemList()->count(), int(original.size() + 2));
    EXPECT_TRUE(saveGrab(dialog, QStringLiteral("customize-context-menu.png")));
    // The last row is the separator just added. Row 99 lies past the end and must be refused
    // without a change.
    EXPECT_TRUE(editor->removeItem(editor->itemList()->count() - 1));
    EXPECT_FALSE(editor->removeItem(99));
    EXPECT_FALSE(editor->insertCommand(0)) << "no command";
    QTest::mouseClick(buttonNamed(editor, QStringLiteral("このメニューのリセット(&T)")), Qt::LeftButton);
    EXPECT_FALSE(menus.IsCustomized(331));
    // Compares the whole items and not just their number, so the order and contents must be back
    // as well.
    EXPECT_EQ(menus.GetMenuItems(331), original);
    dialog->close();
    AfxTest::runFor(10);
}
