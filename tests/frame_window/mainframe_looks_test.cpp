// The main frame's looks, images, menus and customisation on a started
// frame, with the icon bundles listed as the launcher would and the
// frame's timers on the test clock.
#include "frame_window/frame_fixture.h"
#include "frame_window/support/icon_bundles.h"

#include "afx/draw/visual_manager.h"
#include "afx/res/resources.h"
#include "common/error/error_msg_dlg.h"
#include "common/strings/string_table.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <array>

namespace Kestrova::FrameTest {

namespace {

// Calls the main frame's handlers directly, as a command or message would, then reads the outcome
// from the frame settings, the application palette, the shared toolbar images and the frame's own
// data. A look is recognised by its window colour, compared with that of a freshly made visual
// manager. Work the frame puts on a timer is brought on by advancing the clock. The icon sizes and
// the palette belong to the whole process, so the fixture saves them before the base set-up and
// puts them back after the base tear-down. Menu entries are found by command number or exact text,
// not by position.
class FrameLooks : public FrameFixture {
protected:
    void SetUp() override
    {
        // This copies the array, so the later overwrite leaves the saved values alone. It compiles
        // only while iconSizes holds exactly five ints; a sixth size means changing saved_ and the
        // lists here too.
        saved_ = std::to_array(iconSizes);
        const int sizes[5] = {16, 20, 24, 32, 40};
        std::copy(std::begin(sizes), std::end(sizes), iconSizes);
        TestIcons::listBundles({16, 20, 24, 32, 40});
        savedPalette_ = QApplication::palette();
        // The base set-up comes last, so whatever it builds already finds the test's sizes and
        // bundles.
        FrameFixture::SetUp();
    }
    void TearDown() override
    {
        // Mirrors SetUp: the base tear-down still runs with the sizes, palette and bundles the
        // test used, and only then are the shared values put back.
        FrameFixture::TearDown();
        GetGlobalData().SetHighContrastMode(0);
        QApplication::setPalette(savedPalette_);
        std::copy(saved_.begin(), saved_.end(), iconSizes);
        AfxSetCheckedFiles(QString(), {});
        IconDLL::resetForTests();
        // A refused bundle's report shows the error window: it must not keep
        // the focus from later tests.
        Kestrova::theErrDlg.entries().clear();
        // The window is asked for only when there is one, since most runs report no error.
        if (Kestrova::theErrDlg.HasWindow())
            Kestrova::theErrDlg.window()->hide();
    }
    static QColor window() { return QApplication::palette().color(QPalette::Window); }
    static QColor windowOfStyle(const CRuntimeClass* kind)
    {
        // The manager is made only to read its palette and is destroyed on return; the installed
        // one is not touched. The cast is unchecked, so the class passed in must support dynamic
        // creation and derive from CMFCVisualManager.
        std::unique_ptr<CObject> made(kind->CreateObject());
        return static_cast<CMFCVisualManager*>(made.get())->basePalette().color(QPalette::Window);
    }
    // The appearance submenu of the frame's menu.
    CMenu* appearanceMenu()
    {
        CMenu* menu = frame->GetMenu();
        // Searches the popups of each top-level menu for one whose first command is 37088. That
        // holds only until updateItems swaps in the high contrast group, which starts with 37104,
        // so look the menu up before updating it. Without a frame menu the loop does not run and
        // the result is null.
        for (UINT i = 0; menu && i < menu->GetMenuItemCount(); ++i)
            if (CMenu* popup = menu->GetSubMenu(i))
                for (UINT j = 0; j < popup->GetMenuItemCount(); ++j)
                    if (CMenu* sub = popup->GetSubMenu(j); sub && sub->GetMenuItemID(0) == 37088)
                        return sub;
        return nullptr;
    }
    QAction* menuBarItem(const QString& text) const
    {
        // The text must match in full, including the mnemonic such as "(&T)". The first match
        // wins, and null means the bar has no such entry.
        for (QAction* action : frame->d().menuBar.menuBar()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    std::array<int, 5> saved_{};
    QPalette savedPalette_;
};

} // namespace

TEST_F(FrameLooks, ABurstOfSettingsMessagesRefreshesOnceAndRepaintsASecondAfterTheLast)
{
    ASSERT_TRUE(start());
    auto& settings = Property::frameSettings();
    // Style 3 is the VS2008 look and style 1, set later, the OfficeXP one. The setting alone
    // changes nothing on screen; the message does.
    settings.windowStyle.set(3);
    frame->OnSettingChange();
    EXPECT_EQ(window(), windowOfStyle(RUNTIME_CLASS(CMFCVisualManagerVS2008))) << "the first message refreshes";
    EXPECT_EQ(frame->d().settingsChangeTimer, UINT_PTR(16));
    for (int i = 0; i < 2; ++i) {
        clock.advance(200);
        // Changing the style inside the burst makes an unwanted refresh visible: the window colour
        // would turn to that of style 1.
        settings.windowStyle.set(1);
        frame->OnSettingChange();
        EXPECT_EQ(window(), windowOfStyle(RUNTIME_CLASS(CMFCVisualManagerVS2008))) << "no refresh within the burst";
        EXPECT_EQ(clock.interval(*frame, 16), 1000u);
    }
    // The messages came at 0, 200 and 400 ms, so the timer must end at 1400. Had it kept running
    // from the first message, it would be gone at 1000, well before this check at 1399.
    clock.advance(999);
    EXPECT_EQ(frame->d().settingsChangeTimer, UINT_PTR(16));
    clock.advance(1);
    EXPECT_EQ(frame->d().settingsChangeTimer, UINT_PTR(0)) << "repainted one second after the last";
    // With the timer back at 0 this message counts as the first of a new burst, so it refreshes at
    // once and picks up style 1.
    frame->OnSettingChange();
    EXPECT_EQ(window(), windowOfStyle(RUNTIME_CLASS(CMFCVisualManagerOfficeXP)));
}

TEST_F(FrameLooks, ARefreshRebuildsTheImagesOnlyWhenTheDarkFlagOrTheSizesChanged)
{
    ASSERT_TRUE(start());
    // A cache key identifies the image data itself: a rebuilt strip gets a new key even if its
    // pixels are equal, so an unchanged key proves nothing was rebuilt.
    const qint64 shown = CMFCToolBar::GetImages().strip().cacheKey();
    const qint64 menus = CMFCToolBar::GetMenuImages().strip().cacheKey();
    // Empty strips would share the key 0 and make the comparisons below pass without images.
    ASSERT_GT(CMFCToolBar::GetImages().GetCount(), 0);
    frame->OnSettingChange();
    EXPECT_EQ(CMFCToolBar::GetImages().strip().cacheKey(), shown) << "nothing changed: the images stay";
    EXPECT_EQ(CMFCToolBar::GetMenuImages().strip().cacheKey(), menus);
    EXPECT_FALSE(frame->d().darkThemeApplied);

    // The black look darkens the palette: the images follow at once.
    frame->OnStyleCommand(37093);
    EXPECT_TRUE(frame->d().darkThemeApplied);
    // The copy keeps these pixels even after the toolbar's strip is replaced by the next command.
    const QImage whitened = CMFCToolBar::GetImages().strip();
    EXPECT_NE(whitened.cacheKey(), shown);
    EXPECT_EQ(whitened.pixel(0, 0), 0xFFFFFFFFu) << "normal images laid over white";
    EXPECT_EQ(qAlpha(CMFCToolBar::GetDisabledImages().strip().pixel(0, 0)), 0) << "disabled ones left";
    // Leaving the black look must rebuild from the bundles: the corner pixel, opaque white a
    // moment ago, is transparent again.
    frame->OnStyleCommand(37094);
    EXPECT_FALSE(frame->d().darkThemeApplied);
    EXPECT_EQ(qAlpha(CMFCToolBar::GetImages().strip().pixel(0, 0)), 0);
}

TEST_F(FrameLooks, StylesOutsideTheRangeAndCommandsOfTheOtherContrastChangeNothing)
{
    ASSERT_TRUE(start());
    auto& settings = Property::frameSettings();
    frame->ApplyWindowStyle(2);
    EXPECT_EQ(settings.windowStyle.get(), 2);
    // Styles run from 0 to 7, one for each command from 37088 to 37095, so 8 is the first value
    // past the end. Both the setting and the palette must stay with style 2.
    for (int style : {9, -1, 8}) {
        frame->ApplyWindowStyle(style);
        EXPECT_EQ(settings.windowStyle.get(), 2) << style;
        EXPECT_EQ(window(), windowOfStyle(RUNTIME_CLASS(CMFCVisualManagerVS2005))) << style;
    }
    // Outside high contrast its commands do nothing; under it the normal ones.
    frame->OnHighContrastStyleCommand(37105);
    EXPECT_EQ(settings.highContrastWindowStyle.get(), 0);
    frame->OnStyleCommand(37093);
    // The style is the command's distance from 37088: 37093 gives 5.
    EXPECT_EQ(settings.windowStyle.get(), 5);
    // From here the frame is in high contrast. Command 37095 would store 7, but the normal style
    // stays 5, while 37105 stores 37105 - 37104 = 1 in the separate high contrast setting.
    settings.highContrastScheme.set(1);
    frame->OnStyleCommand(37095);
    EXPECT_EQ(settings.windowStyle.get(), 5);
    frame->OnHighContrastStyleCommand(37105);
    EXPECT_EQ(settings.highContrastWindowStyle.get(), 1);
    EXPECT_EQ(window(), QColor(Qt::black));
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), CMFCVisualManagerOfficeXP().highContrastAccent(true));
}

TEST_F(FrameLooks, TheAppearanceMenuKeepsTheGroupOfItsContrastMode)
{
    struct Case {
        int scheme;
        std::vector<UINT> items;
        UINT checked;
    };
    // The checked command is the group's first number plus the stored style: 6 in the normal
    // group, 3 in the high contrast one.
    const Case cases[] = {
        {0, {37088, 37089, 37090, 37091, 37092, 37093, 37094, 37095}, 37088 + 6},
        {2, {37104, 37105, 37106, 37107, 37108}, 37104 + 3},
    };
    for (const Case& c : cases) {
        // Settings are reset before the frame is created, so the second round does not start in
        // the first one's scheme or styles.
        Property::frameSettings().reset();
        ASSERT_TRUE(create());
        Property::frameSettings().highContrastScheme.set(c.scheme);
        Property::frameSettings().windowStyle.set(6);
        // Both styles are set in both rounds and differ, so a check mark taken from the wrong
        // setting would land on another item.
        Property::frameSettings().highContrastWindowStyle.set(3);
        CMenu* menu = appearanceMenu();
        ASSERT_NE(menu, nullptr);
        menu->updateItems(frame);
        std::vector<UINT> items;
        for (UINT i = 0; i < menu->GetMenuItemCount(); ++i)
            items.push_back(menu->GetMenuItemID(i));
        EXPECT_EQ(items, c.items) << c.scheme;
        for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
            QAction* item = menu->actionAt(i);
            EXPECT_TRUE(item->isEnabled());
            // Comparing both ways for each item also catches a second check mark, not just a
            // missing one.
            EXPECT_EQ(item->isChecked(), menu->GetMenuItemID(i) == c.checked) << menu->GetMenuItemID(i);
        }
        frame->DestroyWindow();
        // The destroyed frame is replaced in both pointers, so the next round creates a new window
        // and its menu again starts with 37088.
        frame = new MainFrame;
        theApp.m_pMainWnd = frame;
    }
}

TEST_F(FrameLooks, SingleViewModeIsRefusedWithTheQuestion)
{
    ASSERT_TRUE(start());
    auto& settings = Property::frameSettings();
    // Stands in for the user's click. Answering No must leave the setting off, although the
    // question was shown.
    boxAnswer = [](const QString&, unsigned) { return IDNO; };
    frame->OnToggleSdiMode();
    EXPECT_FALSE(settings.sdiMode.get());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("SDI")));
    boxAnswer = [](const QString&, unsigned) { return IDYES; };
    frame->OnToggleSdiMode();
    EXPECT_TRUE(settings.sdiMode.get());
    frame->OnToggleSdiMode();
    EXPECT_FALSE(settings.sdiMode.get());
    // Three toggles give two boxes: one refused, one accepted, and none for switching off.
    EXPECT_EQ(boxes.size(), 2u) << "switching off asks nothing";
}

TEST_F(FrameLooks, TitleFromTheSettingsAndTheFrame)
{
    ASSERT_TRUE(start());
    Property::frameSettings().titleText.set(QStringLiteral("Studio A"));
    const unsigned long long pending = theApp.recoveryTimerId;
    theApp.recoveryTimerId = ~0ull;
    frame->OnUpdateFrameTitle(true);
    // The call only starts the timer; the title is written when that runs out, within the 3 ms
    // advanced below.
    EXPECT_EQ(frame->d().titleTimer, UINT_PTR(15));
    clock.advance(3);
    EXPECT_EQ(frame->d().titleTimer, UINT_PTR(0));
    EXPECT_EQ(frame->widget()->windowTitle(), QStringLiteral("Studio A - ") + frame->GetTitle());
    // theApp outlives the test, so its value goes back. Only EXPECT checks stand in between, so a
    // failed one does not skip this line.
    theApp.recoveryTimerId = pending;
}

TEST_F(FrameLooks, AMissingBundleKeepsTheImagesAndTheSizeCommandAnswersFalse)
{
    // Replaces the fixture's list before the frame starts. Size 20 stays in iconSizes but has no
    // bundle, so choosing it must fail.
    TestIcons::listBundles({16, 24, 32, 40});
    auto& settings = Property::frameSettings();
    settings.toolbarIconSize.set(0);
    settings.toolIconSize.set(0);
    ASSERT_TRUE(start());
    ASSERT_TRUE(frame->ApplyToolbarIconSize());
    const int count = CMFCToolBar::GetImages().GetCount();
    ASSERT_GT(count, 0);
    EXPECT_EQ(CMFCToolBar::GetImages().GetImageSize().cx, 16);
    // The setting is an index into the sizes: 0 is 16, 1 is the missing 20, 2 is 24. The choice is
    // stored even though its images cannot be loaded.
    frame->OnToolbarIconSize(36881);
    EXPECT_EQ(settings.toolbarIconSize.get(), 1);
    EXPECT_FALSE(frame->ApplyToolbarIconSize());
    EXPECT_EQ(CMFCToolBar::GetImages().GetCount(), count);
    EXPECT_EQ(CMFCToolBar::GetImages().GetImageSize().cx, 16) << "the old images stay";
    frame->OnToolbarIconSize(36882);
    EXPECT_EQ(CMFCToolBar::GetImages().GetImageSize().cx, 24);
    // A button is 7 pixels wider than its icon, so 24 gives 31.
    EXPECT_EQ(frame->d().toolBarButtonSize.cx, 24 + 7);
    // Menus always take the smallest size.
    EXPECT_EQ(CMFCToolBar::GetMenuImages().GetImageSize().cx, 16);
    grab(QStringLiteral("frame-icons-24"));
}

TEST_F(FrameLooks, TabAndWindowMenusFollowTheViewMode)
{
    ASSERT_TRUE(start());
    CMenu* menu = frame->GetMenu();
    ASSERT_NE(menu, nullptr);
    auto tabs = std::make_unique<CMenu>();
    tabs->AppendMenu(MF_STRING, 36633, QStringLiteral("すべてのタブ(&T)..."));
    menu->AppendPopup(QStringLiteral("タブ(&T)"), std::move(tabs));
    // The menu bar has to be rebuilt to show the popup just added to the menu.
    frame->d().menuBar.ResetMenu();
    // Going off, on and off again checks the switch in both directions and leaves the frame out of
    // tab mode for the last step.
    for (bool tabMode : {false, true, false}) {
        frame->SetViewMode(tabMode, true);
        frame->UpdateTabMenus();
        ASSERT_NE(menuBarItem(QStringLiteral("タブ(&T)")), nullptr);
        EXPECT_EQ(menuBarItem(QStringLiteral("タブ(&T)"))->isVisible(), tabMode);
        EXPECT_EQ(menuBarItem(QStringLiteral("ウィンドウ(&W)"))->isVisible(), !tabMode);
        EXPECT_TRUE(menuBarItem(QStringLiteral("ツール(&O)"))->isVisible()) << "neither the Tab nor the Window menu";
    }
    // A menu already set up for the mode is left alone.
    menuBarItem(QStringLiteral("ウィンドウ(&W)"))->setVisible(false);
    // The entry was hidden by hand while the mode stayed the same. If the update set visibility
    // each time, it would show the entry again.
    frame->UpdateTabMenus();
    EXPECT_FALSE(menuBarItem(QStringLiteral("ウィンドウ(&W)"))->isVisible());
}

TEST_F(FrameLooks, UserToolbarsGetTheCustomiseEntryAndResetsGiveHistoryDropDowns)
{
    ASSERT_TRUE(start());
    const QString name = QStringLiteral("Mine");
    // The handler follows the message form: the name travels as a pointer in the LPARAM, so it
    // must live through the call, and the new bar comes back as a number to be cast.
    auto* made = reinterpret_cast<CMFCToolBar*>(frame->OnCreateToolbar(0, LPARAM(&name)));
    ASSERT_NE(made, nullptr);
    const int customize = made->CommandToIndex(36865);
    ASSERT_GE(customize, 0);
    EXPECT_EQ(made->GetButton(customize)->m_strText, LoadStringToWstr(18688));

    // A bar with the open button: its first one becomes the file history's
    // drop-down; a bar with neither keeps its buttons.
    for (CMFCToolBar* bar : frame->d().allToolBars) {
        const std::vector<UINT> before = bar->buttonCommands();
        // The index is taken before the reset and used after it, which works because the reset
        // keeps the commands and their order.
        const int open = bar->CommandToIndex(57601);
        frame->OnResetToolbar(bar->GetResourceID(), 0);
        EXPECT_EQ(bar->buttonCommands(), before) << bar->GetResourceID();
        if (open >= 0) {
            // The cast tells the replaced button from a plain one, which would give null here
            // although its command is the same.
            auto* button = dynamic_cast<CMFCToolBarMenuButton*>(bar->GetButton(open));
            ASSERT_NE(button, nullptr) << bar->GetResourceID();
            ASSERT_NE(button->dropDown(), nullptr);
            ASSERT_FALSE(button->dropDown()->actions().isEmpty());
            EXPECT_EQ(button->dropDown()->actions().first()->text(), QStringLiteral("ファイル履歴"));
        }
    }
    EXPECT_EQ(frame->OnResetToolbar(394, 0), 0);
}

TEST_F(FrameLooks, ButtonGroupSwitchesAndTheirMenuState)
{
    ASSERT_TRUE(start());
    auto& settings = Property::frameSettings();
    struct Case {
        UINT id;
        Property::_DataBool* setting;
        bool enabledWithoutDocument;
    };
    const Case cases[] = {
        {33153, &settings.toolBoxUndoButtons, false},         {33154, &settings.toolBoxFileButtons, true},
        {33155, &settings.toolBoxSelectionButtons, false},    {33156, &settings.toolBoxCopyPasteButtons, false},
        {33157, &settings.toolBoxColorProtectButtons, false}, {33159, &settings.toolBoxAutoHideButtons, true},
        {33137, &settings.optionBarUndoButtons, false},       {33141, &settings.optionBarAutoHideButtons, true},
    };
    for (const Case& c : cases) {
        // Compared with the value found, so the test does not depend on the defaults.
        const bool before = c.setting->get();
        frame->OnBarButtonSetting(c.id);
        EXPECT_EQ(c.setting->get(), !before) << c.id;
        // Records what the update handler reports instead of changing a real menu item. The check
        // starts at -1, which matches neither 0 nor 1, so a handler that never sets it fails.
        struct State : CCmdUI {
            void Enable(bool on) override { enabled = on; }
            void SetCheck(int check) override { checked = check; }
            bool enabled = false;
            int checked = -1;
        } state;
        state.m_nID = c.id;
        frame->OnUpdateBarButtonSetting(&state);
        // No document is open in this test, so only the file and auto-hide groups may be enabled.
        EXPECT_EQ(state.enabled, c.enabledWithoutDocument) << c.id;
        EXPECT_EQ(state.checked, c.setting->get() ? 1 : 0) << c.id;
    }
    const bool palette = settings.toolBoxDropDownPalette.get();
    frame->OnToggleToolBoxPalette();
    EXPECT_NE(settings.toolBoxDropDownPalette.get(), palette);
}

} // namespace Kestrova::FrameTest
