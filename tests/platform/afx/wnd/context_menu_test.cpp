// Context menus by name: the application's 24 menus registered in table
// order, names and resources refused twice, a popup shown at a point with
// its owner's update pass and its choice sent to the owner, and a tracked
// popup answering its choice without sending it; a chosen item is one
// command.
#include "afx/app/settings_store.h"
#include "afx/app/winapp.h"
#include "afx/frame/frame_wnd.h"
#include "afx/res/resources.h"
#include "afx/wnd/context_menu.h"

#include "platform/afx/support/afx_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct MenuOwner : CFrameWnd {
    std::vector<UINT> commands;
    void OnRename() { commands.push_back(33376); }
    static const MessageMap* GetThisMessageMap()
    {
        static constexpr MessageMapEntry entries[] = {onCommand<&MenuOwner::OnRename>(33376)};
        static constexpr MessageMap map{&CFrameWnd::GetThisMessageMap, entries};
        return &map;
    }
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
};

struct TestApp : CWinAppEx {};

TEST(ContextMenus, TheApplicationsMenusRegisterByNameInOrder)
{
    TestApp app;
    ASSERT_TRUE(app.InitContextMenuManager());
    ASSERT_EQ(app.GetContextMenuManager(), &AfxGetContextMenuManager());
    // Registration on a manager of its own (the application's is shared by
    // every test of this program).
    CContextMenuManager menus;
    // Name string, menu resource (every menu but 300, which the launcher
    // does not describe).
    const std::pair<UINT, UINT> table[] = {{5440, 288}, {5441, 289}, {5442, 298}, {5443, 299}, {5444, 290}, {5445, 291},
                                           {5446, 292}, {5447, 293}, {5456, 304}, {5463, 311}, {5467, 315}, {5471, 319},
                                           {5475, 323}, {5479, 327}, {5483, 331}, {5487, 335}, {5492, 340}, {5493, 341},
                                           {5494, 342}, {5495, 343}, {5515, 347}, {5516, 348}, {5517, 349}};
    for (const auto& [name, menu] : table)
        EXPECT_TRUE(menus.AddMenu(name, menu)) << menu;
    EXPECT_FALSE(menus.AddMenu(5450, 300)) << "no such menu";
    const QStringList names = menus.GetMenuNames();
    ASSERT_EQ(names.size(), 23);
    EXPECT_EQ(names.front(), QStringLiteral("01. メインウィンドウ"));
    EXPECT_EQ(names[2], QStringLiteral("03. → MDI タブ"));
    EXPECT_EQ(names.back(), QStringLiteral("24. → → サブ・リスト上"));
    EXPECT_EQ(menus.GetMenuByName(QStringLiteral("16. → パレット")), 331u);
    EXPECT_FALSE(menus.AddMenu(QStringLiteral("other"), 331)) << "a resource once";
    EXPECT_FALSE(menus.AddMenu(QStringLiteral("01. メインウィンドウ"), 301)) << "a name once";

    // The popup is the resource's first popup; a flat menu is its own.
    auto tab = CContextMenuManager::LoadPopup(298);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->GetMenuItemID(0), 57603u);
    EXPECT_EQ(tab->GetMenuItemID(1), 0u);
    EXPECT_EQ(CContextMenuManager::LoadPopup(301)->GetMenuItemID(0), 57616u);
    auto table340 = CContextMenuManager::LoadPopup(340);
    ASSERT_NE(table340->GetSubMenu(3), nullptr) << "nested popups are copied";
    EXPECT_EQ(table340->GetSubMenu(3)->GetMenuItemID(0), 33440u);
}

TEST(ContextMenus, AShownPopupUpdatesThroughItsOwnerAndSendsTheChoice)
{
    AfxTest::ThreadScope scope;
    CContextMenuManager manager;
    auto* owner = new MenuOwner;
    ASSERT_TRUE(owner->LoadFrame(0));
    owner->ActivateFrame();
    std::vector<bool> enabled;
    const CContextMenuManager::Hook previous = CContextMenuManager::setHook([&](CMenu& menu, CPoint) -> UINT {
        EXPECT_TRUE(CContextMenuManager::IsTracking());
        for (const QAction* action : menu.menu()->actions())
            enabled.push_back(action->isEnabled());
        return 33376;
    });
    EXPECT_EQ(manager.ShowPopupMenu(331, 40, 40, owner), 33376u);
    ASSERT_EQ(enabled.size(), 8u);
    EXPECT_TRUE(enabled[0]) << "the owner handles 33376";
    EXPECT_FALSE(enabled[1]) << "nobody handles 33377";
    AfxTest::runUntil([&] { return !owner->commands.empty(); });
    EXPECT_EQ(owner->commands, std::vector<UINT>{33376}) << "the choice is posted to the owner";
    EXPECT_EQ(manager.ShowPopupMenu(4242, 0, 0, owner), 0u) << "no such menu";
    // A returned command is not sent.
    EXPECT_EQ(manager.ShowPopupMenu(331, 40, 40, owner, true), 33376u);
    AfxTest::runFor(10);
    EXPECT_EQ(owner->commands.size(), 1u);

    // The item chosen in the menu (which triggers it, as the menu's own
    // loop does) is one command too, and a returned one none. Twice, a
    // tab's "閉じる" closed the next tab as well.
    CContextMenuManager::setHook([&](CMenu& menu, CPoint) -> UINT {
        QAction* chosen = menu.actionAt(0);
        chosen->trigger();
        return CMenu::commandOf(chosen);
    });
    for (const bool returned : {false, true}) {
        owner->commands.clear();
        EXPECT_EQ(manager.ShowPopupMenu(331, 40, 40, owner, returned), 33376u);
        AfxTest::runFor(10);
        EXPECT_EQ(owner->commands, returned ? std::vector<UINT>{} : std::vector<UINT>{33376})
            << (returned ? "returned" : "posted");
    }
    CContextMenuManager::setHook(previous);
    EXPECT_FALSE(CContextMenuManager::IsTracking());
    owner->DestroyWindow();
}

TEST(ContextMenus, ACustomisedMenuShowsAndIsKeptInTheStore)
{
    AfxTest::ThreadScope scope;
    CSettingsStore::resetMemoryStore();
    using Item = CContextMenuManager::MenuItem;
    CContextMenuManager manager;
    ASSERT_TRUE(manager.AddMenu(5442, 298));
    ASSERT_TRUE(manager.AddMenu(5492, 340));
    const std::vector<Item> original = manager.GetMenuItems(298);
    ASSERT_GE(original.size(), 2u);
    EXPECT_EQ(original[0].id, 57603u);
    EXPECT_EQ(original[1], (Item{0, {}})) << "a separator";
    EXPECT_EQ(manager.GetMenuItems(340)[3].id, CContextMenuManager::popupItem) << "a popup is one item";
    EXPECT_TRUE(manager.GetMenuItems(331).empty()) << "not registered here";
    EXPECT_FALSE(manager.SetMenuItems(331, {{33376, QStringLiteral("x")}}));

    // 298 becomes: a new command, a separator, the first original item.
    const std::vector<Item> changed{{33376, QStringLiteral("名前の変更")}, {0, {}}, original[0]};
    ASSERT_TRUE(manager.SetMenuItems(298, changed));
    // 340 keeps only its popup, moved to the front, and one command.
    const std::vector<Item> popupFirst{manager.GetMenuItems(340)[3], manager.GetMenuItems(340)[0]};
    ASSERT_TRUE(manager.SetMenuItems(340, popupFirst));
    std::vector<UINT> shown;
    const CContextMenuManager::Hook previous = CContextMenuManager::setHook([&](CMenu& menu, CPoint) -> UINT {
        shown.clear();
        for (UINT i = 0; i < menu.GetMenuItemCount(); ++i)
            shown.push_back(menu.GetSubMenu(i) ? CContextMenuManager::popupItem : menu.GetMenuItemID(i));
        return 0;
    });
    manager.ShowPopupMenu(298, 0, 0, nullptr, true);
    EXPECT_EQ(shown, (std::vector<UINT>{33376, 0, 57603})) << "shown as customised";
    manager.ShowPopupMenu(340, 0, 0, nullptr, true);
    EXPECT_EQ(shown, (std::vector<UINT>{CContextMenuManager::popupItem, popupFirst[1].id}));
    EXPECT_EQ(manager.popupOf(340)->GetSubMenu(0)->GetMenuItemID(0), 33440u) << "the popup is copied whole";

    // Kept and loaded into a new manager with the same menus.
    ASSERT_TRUE(manager.SaveState(QStringLiteral("Workspace")));
    CContextMenuManager next;
    next.AddMenu(5442, 298);
    next.AddMenu(5492, 340);
    ASSERT_TRUE(next.LoadState(QStringLiteral("Workspace")));
    EXPECT_EQ(next.GetMenuItems(298), changed);
    EXPECT_EQ(next.GetMenuItems(340), popupFirst);

    // A reset menu is stored as its resource; a damaged entry is skipped.
    next.ResetMenu(298);
    EXPECT_FALSE(next.IsCustomized(298));
    EXPECT_EQ(next.GetMenuItems(298), original);
    ASSERT_TRUE(next.SaveState(QStringLiteral("Workspace")));
    CSettingsStoreSP maker;
    CSettingsStore& store = maker.Create(false, false);
    ASSERT_TRUE(store.CreateKey(QStringLiteral("Workspace/ContextMenuManager")));
    store.Write(QStringLiteral("Menu340"), QByteArray("x\tbroken\n"));
    store.Close();
    ASSERT_TRUE(manager.LoadState(QStringLiteral("Workspace")));
    EXPECT_FALSE(manager.IsCustomized(298));
    EXPECT_FALSE(manager.IsCustomized(340)) << "the damaged entry leaves the resource's items";
    manager.ShowPopupMenu(298, 0, 0, nullptr, true);
    EXPECT_EQ(shown.front(), 57603u);
    CContextMenuManager::setHook(previous);
    CSettingsStore::resetMemoryStore();
}

} // namespace
