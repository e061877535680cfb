// Context menus by name: the application's 24 menus registered in table
// order, names and resources refused twice, a popup shown at a point with
// its owner's update pass and its choice sent to the owner, and a tracked
// popup answering its choice without sending it.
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
    const std::pair<UINT, UINT> table[] = {
        {5440, 288}, {5441, 289}, {5442, 298}, {5443, 299}, {5444, 290}, {5445, 291}, {5446, 292}, {5447, 293},
        {5456, 304}, {5463, 311}, {5467, 315}, {5471, 319}, {5475, 323}, {5479, 327}, {5483, 331}, {5487, 335},
        {5492, 340}, {5493, 341}, {5494, 342}, {5495, 343}, {5515, 347}, {5516, 348}, {5517, 349}};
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
    CContextMenuManager::setHook(previous);
    EXPECT_FALSE(CContextMenuManager::IsTracking());
    owner->DestroyWindow();
}

} // namespace
