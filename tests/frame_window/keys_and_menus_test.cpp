// The keys and the menu items of the main frame and of the four image
// windows, through the real windows: a key pressed where the user presses
// it, or a menu item found by its text in the menu the frame shows (and
// triggered), gives the command written beside it; the tool keys and the
// tool box's and option bar's menu items also do what their command does.
#include "frame_window/frame_fixture.h"

#include "common/property/frame_settings.h"
#include "d2d/d2dresource/d2dtoolview.h"
#include "document_view/tolmiview.h"
#include "document_view/tolmiviewprivate.h"
#include "document_view/tool/toolobject.h"
#include "pane/toolbar/optionbar.h"
#include "pane/toolbar/toolbox.h"
#include "support/command_watch.h"
#include "support/image_set_fixture.h"
#include "support/image_view_templates.h"
#include "support/loop_hooks.h"
#include "support/menu_tables.h"

#include "afx/app/run_loop.h"
#include "afx/doc/doc_manager.h"
#include "afx/wnd/context_menu.h"

#include <QApplication>
#include <QtTest/QTest>

#include <map>

namespace Kestrova::FrameTest {
namespace {

using Kestrova::Test::CommandWatch;
using namespace Kestrova::Test;
using namespace Kestrova::Test::Menus;

// The main window's keys.
const Key frameKeys[] = {
    {Qt::Key_Z, ctrl, 57643},   {Qt::Key_Y, ctrl, 57644},         {Qt::Key_O, ctrl, 57601},
    {Qt::Key_S, ctrl, 57603},   {Qt::Key_S, ctrl | shift, 32789}, {Qt::Key_S, ctrl | alt, 32789},
    {Qt::Key_F4, ctrl, 57602},  {Qt::Key_W, ctrl, 57602},         {Qt::Key_W, ctrl | shift, 32791},
    {Qt::Key_F1, shift, 57669}, {Qt::Key_F5, ctrl, 33074},        {Qt::Key_F5, none, 33075},
    {Qt::Key_F7, none, 32965},  {Qt::Key_N, ctrl, 33024},         {Qt::Key_F8, none, 33077},
    {Qt::Key_F6, none, 32963},
};

// The keys of the four image windows, while the keyboard is in the image.
// The tool letters are those of the resources' design (docs/architecture).
const Key imageKeys[] = {
    {Qt::Key_Insert, none, 32996},
    {Qt::Key_Delete, none, 32999},
    {Qt::Key_F9, none, 32997},
    {Qt::Key_F10, none, 32998},
    {Qt::Key_F11, none, 32960},
    {Qt::Key_F12, none, 32961},
    {Qt::Key_PageUp, none, 32967},
    {Qt::Key_PageDown, none, 32968},
    {Qt::Key_Home, none, 32970},
    {Qt::Key_End, none, 32969},
    {Qt::Key_A, none, 32973},
    {Qt::Key_Home, ctrl, 32971},
    {Qt::Key_End, ctrl, 32972},
    {Qt::Key_Plus, ctrl | pad, 32967},
    {Qt::Key_Minus, ctrl | pad, 32968},
    {Qt::Key_0, ctrl | pad, 32970},
    {Qt::Key_0, ctrl | alt | pad, 32969},
    {Qt::Key_H, none, 32867},
    {Qt::Key_I, none, 32866},
    {Qt::Key_Z, none, 32865},
    {Qt::Key_M, none, 32848},
    {Qt::Key_E, none, 32849},
    {Qt::Key_L, none, 32850},
    {Qt::Key_W, none, 32851},
    {Qt::Key_K, none, 32852},
    {Qt::Key_P, none, 32853},
    {Qt::Key_C, none, 32854},
    {Qt::Key_B, none, 32855},
    {Qt::Key_G, none, 32856},
    {Qt::Key_R, none, 32857},
    {Qt::Key_U, none, 32858},
    {Qt::Key_O, none, 32859},
    {Qt::Key_F, none, 32860},
    {Qt::Key_N, none, 32861},
    {Qt::Key_Y, none, 32862},
    {Qt::Key_T, none, 32863},
    {Qt::Key_D, none, 32864},
};

// The tool each tool command installs, by its kind, and the image windows
// that offer it (bit 0 line, 1 paint, 2 cel, 3 reference).
struct Tool {
    // The value that ties a row to its key: checkImageWindow looks it up among the commands of
    // imageKeys, so each row here needs a key there or the lookup's assertion ends the check.
    UINT command;
    // Compared as a whole with GetToolKind(), not bit by bit. The kinds in the table all differ,
    // so a key that does nothing leaves the previous row's kind current and is noticed.
    ToolKind kind;
    // A mask, tested against the single bit of the window being checked; a row whose mask lacks
    // that bit is skipped for that window, without any check that its key does nothing there.
    unsigned offeredBy;
};
// One bit for each kind of image window, so that a row can name several: lineImage | paintImage is
// 3, and 3 & celImage is 0, which leaves that row out for the cel image. everyImage is the sum 1 +
// 2 + 4 + 8.
constexpr unsigned lineImage = 1, paintImage = 2, celImage = 4, otherImage = 8, everyImage = 15;
// Rows are tried in this order, each starting from the tool the one before it installed. Command
// 32854 has a key in imageKeys but no row here, so for it only the command is checked.
const Tool tools[] = {
    {32848, 0x4000000, lineImage | paintImage},
    {32849, 0x1000000, lineImage | paintImage},
    {32850, 0x2000000, lineImage | paintImage},
    {32851, 0x5000000, paintImage},
    {32852, 0x3, paintImage},
    {32853, 0x100000, lineImage},
    {32855, 0x600000, lineImage | paintImage},
    {32856, 0x10, paintImage},
    {32857, 0x20, paintImage},
    {32858, 0x5000, lineImage | paintImage},
    {32859, 0x2000, lineImage | paintImage},
    {32860, 0x4000, lineImage | paintImage},
    {32861, 0x10000, lineImage | paintImage},
    {32862, 0x30000, lineImage | paintImage},
    {32863, 0x20000, lineImage | paintImage},
    {32864, 0x3000, lineImage | paintImage},
    {32865, 0x4, everyImage},
    {32866, 0x2, everyImage},
    {32867, 0x1, everyImage},
};

// The application's items of the main menu and of every image's menu
// that the time sheet's menu lacks.
const std::vector<Item> applicationItems = {
    {{}, "実線を彩色画像へ転写して開く...", 32963},
    {{file}, "セル画像を作成して開く...", 32965},
    {{cutMenu}, "新規作成(&N)...", 33024},
    {{cutMenu}, "動画素材をインポート(&I)...", 33056},
    {{cutMenu}, "セル画像をエクスポート(&E)...", 33077},
    {{cutMenu, batch}, "動画素材をインポート(&I)...", 33120},
    {{cutMenu, batch}, "セル画像を作成(&R)...", 33121},
    {{cutMenu, batch}, "セル画像を更新(&U)...", 33122},
    {{cutMenu, batch}, "セル画像をエクスポート(&E)...", 33123},
    {{build}, "すべてのセル画像を作成(&R)...", 33074},
    {{build}, "すべてのセル画像を更新(&B)...", 33075},
    {{build}, "選択番号のセル画像を作成(&E)...", 33072},
    {{build}, "選択番号のセル画像を更新(&U)...", 33073},
};

// The items every image's menu adds to the tabs and windows of every
// document's menu.
const std::vector<Item> imageWindowItems = {
    {{}, "実線画像を開く(&I)", 32962},     {{}, "彩色画像を開く(&P)", 32964},
    {{}, "セル画像を開く(&E)", 32966},     {{}, "黒マスク表示(&M)", 32973},
    {{}, "黒マスク表示の同期(&Y)", 32974}, {{}, "現在のウィンドウを登録(&P)", 32996},
    {{}, "新しいビュー(&V)", 33012},       {{}, "タブグループの画像をチェッカーに送る(&C)", 36624},
};

// The edit and selection items of the line and the paint image.
const std::vector<Item> editItems = {
    {{edit}, "元に戻す(&U)", 57643},
    {{edit}, "やり直す(&R)", 57644},
    {{edit}, "元に戻さない(&D)...", 32818},
    {{edit}, "切り取り(&T)", 57635},
    {{edit}, "コピー(&C)", 57634},
    {{edit}, "貼り付け(&P)", 57637},
    {{edit}, "転写モードで貼り付け(&M)", 32823},
    {{edit}, "選択範囲のみコピー(&O)", 32821},
    {{edit}, "選択範囲のみ貼り付け(&S)", 32824},
    {{edit}, "合成貼り付けモード(&B)", 32825},
    {{edit}, "置換張り付けモード(&L)", 32826},
    {{edit}, "クリップボードをクリアー(&E)", 32827},
    {{selection}, "有効(&O)", 32928},
    {{selection}, "無効化(&F)", 32929},
    {{selection}, "全選択(&A)", 32930},
    {{selection}, "反転(&I)", 32931},
    {{selection}, "解除(&D)", 32932},
    {{selection}, "１ピクセル拡張(&E)", 32933},
    {{selection}, "１ピクセル縮小(&C)", 32934},
    {{selection}, "拡張・縮小(&R)...", 32935},
    {{selection}, "新規範囲の選択(&S)", 32936},
    {{selection}, "追加範囲の選択(&V)", 32937},
    {{selection}, "解除範囲の選択(&>)", 32938},
    {{selection}, "選択範囲外から選択(&<)", 32939},
    {{selection}, "交わる範囲の選択(&^)", 32940},
    {{selection}, "交わらない範囲の選択(&+)", 32941},
};

// The colour protection of the paint image.
const std::vector<Item> protectionItems = {
    {{protection}, "有効(&O)", 32896},
    {{protection}, "反転有効(&I)", 32897},
    {{protection}, "無効化(&F)", 32898},
    {{protection}, "トレス線…赤を保護(&R)", 32899},
    {{protection}, "トレス線…緑を保護(&G)", 32900},
    {{protection}, "トレス線…青を保護(&B)", 32901},
    {{protection}, "トレス線…シアンを保護(&C)", 32902},
    {{protection}, "トレス線…マゼンタを保護(&M)", 32903},
    {{protection}, "トレス線…黄を保護(&Y)", 32904},
    {{protection}, "トレス線…黒を保護(&K)", 32905},
    {{protection}, "トレス線…すべてを保護(&A)", 32906},
    {{protection}, "トレス線…すべてを解除(&Z)", 32907},
    {{protection}, "ユーザ指定色の保護を解除(&X)", 32908},
};

// The keys shown after the tab of the items that have one.
const std::map<UINT, QString> shownKeys = {
    {33074, QStringLiteral("Ctrl+F5")}, {33075, QStringLiteral("F5")},     {32965, QStringLiteral("F7")},
    {32963, QStringLiteral("F6")},      {33024, QStringLiteral("Ctrl+N")}, {33077, QStringLiteral("F8")},
};

// Runs each test on a started frame with real image files on disk. The tests either use the frame
// alone or open one image through openImage, which also puts the keyboard into its view; the key
// checks depend on that focus.
class KeysAndMenus : public FrameFixture {
protected:
    // The base part comes first because start() and the frame belong to it. The image templates
    // are added before any test opens a file, and the focus is taken last, once nothing else is
    // left to prepare.
    void SetUp() override
    {
        FrameFixture::SetUp();
        // The lines below use the frame, so a failed start has to leave here. GoogleTest then
        // skips the test body but still runs TearDown.
        ASSERT_TRUE(start());
        frame->widget()->resize(1000, 700);
        theApp.AddImageTemplates();
        // The second argument of writeImage runs 0 line, 1 paint, 2 cel, 3 reference, the same
        // order as the bits of offeredBy. Cel images are written as .tif and the others as .png,
        // and the tests must ask for the same endings.
        for (const char* name : {"a0001", "a0002", "a0003"}) {
            const QString n = QString::fromLatin1(name);
            Kestrova::Test::writeImage(cut.line(n + QStringLiteral(".png")), 0, 64, 48, 0u);
            Kestrova::Test::writeImage(cut.paint(n + QStringLiteral(".png")), 1, 64, 48, 0xFFFFFFFFu);
            Kestrova::Test::writeImage(cut.cel(n + QStringLiteral(".tif")), 2, 64, 48, 0xFF3080C0u);
        }
        Kestrova::Test::writeImage(cut.other(QStringLiteral("reference.png")), 3, 64, 48, 0xFF808080u);
        focusFrame();
    }
    // Takes things down in the reverse sense of SetUp: documents first, then the manager that
    // holds their templates, then the pointers that outlive a test, and the base fixture last.
    void TearDown() override
    {
        // Must come before the closing, so that documents touched by the commands the test ran no
        // longer count as modified when they are closed.
        theApp.ClearModifiedFlags();
        theApp.CloseAllDocuments(false);
        // Only after all documents are closed, since they were opened through its templates. The
        // pointer is set to null at once, so that nothing later reaches the deleted object.
        delete theApp.m_pDocManager;
        theApp.m_pDocManager = nullptr;
        // These two are static and would otherwise carry a view and a tab group of this test into
        // the next one, after both are gone.
        TolmiView::lastActiveView = nullptr;
        TolmiView::lastActiveTabGroup = nullptr;
        FrameFixture::TearDown();
    }
    // Waits until the window system reports the window active, because keyboard focus inside an
    // inactive window doesn't count for QApplication::focusWidget(). A timeout is recorded as a
    // failure, but the caller goes on.
    void focusFrame()
    {
        frame->widget()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame->widget()));
    }
    // Gives the view of the opened image with the keyboard in it, or null when the document
    // doesn't open or no view is found for the path. Callers have to check for null before using
    // the result.
    TolmiView* openImage(const fos::wpath_class& path)
    {
        if (!theApp.OpenDocumentFile(path.toQString()))
            return nullptr;
        // Lets the work that opening has queued run before the view is looked up and given the
        // focus.
        Kestrova::Test::pumpEvents();
        TolmiView* view = theApp.FindOpenImageView(path);
        if (view) {
            // The frame is made active again first, since opening may have moved the activation;
            // only then can the view's widget become the application's focus widget.
            focusFrame();
            view->widget()->setFocus();
            // Delivers what the focus change has posted, so that the caller sees the settled
            // state.
            QCoreApplication::sendPostedEvents();
        }
        return view;
    }
    // Asks the frame for its menu on every call, so the items are compared with the menu that
    // belongs to the window active at that moment. The assertion leaves only this helper, not the
    // test that called it.
    void checkMenu(const std::vector<Item>& items)
    {
        CMenu* bar = frame->GetShownMenu();
        ASSERT_NE(bar, nullptr);
        Kestrova::Test::Menus::checkMenu(*bar, items, shownKeys);
    }
    // The image window whose view has the keyboard: its keys, its menu, and
    // the tool that each tool key installs where the window offers it.
    void checkImageWindow(const fos::wpath_class& path, unsigned kind, const std::vector<Item>& items)
    {
        TolmiView* view = openImage(path);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), view->widget());
        // Goes through the whole key table for every kind of window, also the tool keys the window
        // doesn't offer. The offeredBy mask matters only for the installed tool, further down.
        checkKeys(imageKeys);
        // Looks at the focus a second time, because the commands just given could have moved it
        // and the menu below depends on the active window.
        ASSERT_EQ(QApplication::focusWidget(), view->widget());
        checkMenu(items);
        // Here the commands have to reach their handlers, as the loop reads the tool that each one
        // installed.
        CommandWatch running(true);
        for (const Tool& tool : tools) {
            // For the cel image kind is 4: a mask of 3 gives 0 and is skipped, while everyImage
            // gives 4, so only the last three rows are tried.
            if (!(tool.offeredBy & kind))
                continue;
            // Finds the key by its command, so that the key is written down only once, in
            // imageKeys. The end pointer means no match and must be ruled out before it is
            // dereferenced.
            const Key* key = std::find_if(std::begin(imageKeys), std::end(imageKeys),
                                          [&](const Key& k) { return k.command == tool.command; });
            ASSERT_NE(key, std::end(imageKeys));
            SCOPED_TRACE(nameOf(*key));
            QTest::keyClick(view->widget(), key->key, key->modifiers);
            // The result is dropped, since checkKeys has already compared the commands. Taking it
            // keeps one key's command from being left over for the next.
            running.take();
            // Read again after each key, because a command may put another tool object in place of
            // the last one.
            const ToolObject* current = view->GetPrivate()->currentTool;
            ASSERT_NE(current, nullptr);
            // An expectation rather than an assertion, so one wrong tool doesn't hide the rest. On
            // the cel image the kinds expected in turn are 0x4, 0x2 and 0x1.
            EXPECT_EQ(current->GetToolKind(), tool.kind);
        }
    }

    // Built with the fixture object, before SetUp runs, which writes the images to the paths it
    // gives. Being declared before hooks, it is destroyed after them.
    Kestrova::Test::CutFixture cut;
    LoopHooks hooks;
};

} // namespace

// No image is opened, so the keys go to the frame itself and its menu is expected without the tab,
// image window and edit items.
TEST_F(KeysAndMenus, TheMainWindow)
{
    checkKeys(frameKeys);
    checkMenu(join(sharedFileItems, applicationItems, helpItems, settingsItems));
}

// The tool box's and the option bar's own menus: each item gives its
// command and switches its own setting, no other.
TEST_F(KeysAndMenus, TheToolBoxAndOptionBarMenus)
{
    // A reference to the live settings: the tables below keep addresses inside it, so reading
    // through them after a command shows what the command changed.
    Property::FrameSection& s = Property::frameSettings();
    struct Switch {
        const char* text;
        UINT command;
        // Serves both to read the value and, by its address, to tell which entry of the combined
        // list is expected to change.
        Property::_DataBool* setting;
    };
    const Switch toolBox[] = {
        {"「選択範囲」 ボタン", 33155, &s.toolBoxSelectionButtons},
        {"「コピー・貼り付け」 ボタン", 33156, &s.toolBoxCopyPasteButtons},
        {"「色保護」 ボタン", 33157, &s.toolBoxColorProtectButtons},
        {"上記ボタンを自動的に隠す", 33159, &s.toolBoxAutoHideButtons},
        {"「元に戻す」 ボタン", 33153, &s.toolBoxUndoButtons},
        {"「ファイル」 ボタン", 33154, &s.toolBoxFileButtons},
        {"ドロップダウンメニューのパレット表示", 36906, &s.toolBoxDropDownPalette},
    };
    // Several texts are the same as in the tool box's table but have other commands, 33139 here
    // against 33155 for the selection buttons. The command therefore also shows that the right
    // bar's menu came up.
    const Switch optionBar[] = {
        {"「元に戻す」 ボタン", 33137, &s.optionBarUndoButtons},
        {"「コピー・貼り付け」 ボタン", 33138, &s.optionBarCopyPasteButtons},
        {"「選択範囲」 ボタン", 33139, &s.optionBarSelectionButtons},
        {"「色保護」 ボタン", 33140, &s.optionBarColorProtectButtons},
        {"上記ボタンを自動的に隠す", 33141, &s.optionBarAutoHideButtons},
        {"ドロップダウンメニューのパレット表示", 36896, &s.optionBarDropDownPalette},
    };
    // Holds the settings of both bars in one list, so a tool box item that switched an option bar
    // setting would be noticed too, and the other way round.
    std::vector<Property::_DataBool*> all;
    for (const Switch& w : toolBox)
        all.push_back(w.setting);
    for (const Switch& w : optionBar)
        all.push_back(w.setting);
    // An image open, so that every item is enabled.
    ASSERT_NE(openImage(cut.paint(QStringLiteral("a0001.png"))), nullptr);
    // Opens the bar's menu once, picks the item with the text of w through a hook in place of the
    // user, and compares all settings with their values from just before. Nothing is switched back
    // afterwards, which is harmless because each call takes its own snapshot.
    auto check = [&](CWnd* bar, const Switch& w, const std::vector<std::pair<const char*, UINT>>& sizes) {
        SCOPED_TRACE(QString::fromUtf8(w.text).toStdString());
        QString chosenText = QString::fromUtf8(w.text);
        std::vector<QString> texts;
        // Stays 0 if the hook isn't called or no item has the text, and the comparison with
        // w.command then fails.
        UINT shown = 0;
        // The hook receives the menu about to be shown and returns the command to choose. It
        // captures locals of this call by reference, so it must be replaced by the previous hook
        // before they go out of scope.
        const auto previous = CContextMenuManager::setHook([&](CMenu& menu, CPoint) -> UINT {
            // Collects every item before the search, which returns at its first match and would
            // cut the list short. An entry is the command, a space and the text, such as "36913
            // サイズ 2". Separators have the ID 0 and are left out.
            for (UINT i = 0; i < menu.GetMenuItemCount(); ++i)
                if (menu.GetMenuItemID(i) != 0)
                    texts.push_back(QString::number(menu.GetMenuItemID(i)) + u' ' +
                                    Kestrova::Test::itemText(menu.actionAt(i)));
            for (UINT i = 0; i < menu.GetMenuItemCount(); ++i)
                if (menu.GetMenuItemID(i) != 0 && Kestrova::Test::itemText(menu.actionAt(i)) == chosenText)
                    return shown = menu.GetMenuItemID(i);
            return 0;
        });
        std::vector<bool> before;
        for (const Property::_DataBool* setting : all)
            before.push_back(setting->get());
        CommandWatch running(true);
        // Sent, not posted, so the message has been handled when the call returns. The position is
        // packed as the message expects it, x in the low word and y in the high word: 20 | (20 <<
        // 16) is 0x140014.
        frame->SendMessage(AFX_WM_TOOLBARMENU, WPARAM(bar->GetSafeHwnd()), LPARAM(20 | (20 << 16)));
        running.take();
        CContextMenuManager::setHook(previous);
        EXPECT_EQ(shown, w.command);
        // For the first tool box item, entry 0 must be the opposite of its earlier value and every
        // other entry unchanged. The bool() turns the proxy element of vector<bool> into a plain
        // bool, so both branches have the same type.
        for (std::size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(all[i]->get(), all[i] == w.setting ? !before[i] : bool(before[i])) << "setting " << i;
        // The size items are only looked for in the list, not chosen. Number and text are compared
        // together, because both bars use the same size texts with different commands.
        for (const auto& [text, command] : sizes)
            EXPECT_NE(std::find(texts.begin(), texts.end(), QString::number(command) + u' ' + QString::fromUtf8(text)),
                      texts.end())
                << text;
    };
    const std::vector<std::pair<const char*, UINT>> toolSizes = {{"サイズ 1 (小)", 36912},
                                                                 {"サイズ 2", 36913},
                                                                 {"サイズ 3", 36914},
                                                                 {"サイズ 4", 36915},
                                                                 {"サイズ 5 (大)", 36916}};
    const std::vector<std::pair<const char*, UINT>> barSizes = {{"サイズ 1 (小)", 36880},
                                                                {"サイズ 2", 36881},
                                                                {"サイズ 3", 36882},
                                                                {"サイズ 4", 36883},
                                                                {"サイズ 5 (大)", 36884}};
    for (const Switch& w : toolBox)
        check(frame->d().toolBox.get(), w, toolSizes);
    // These passes start with the tool box settings as the first loop left them, each switched
    // once.
    for (const Switch& w : optionBar)
        check(frame->d().optionBar.get(), w, barSizes);
}

// The edit items are expected but not the colour protection. The tool loop leaves out the four
// rows marked for the paint image alone.
TEST_F(KeysAndMenus, TheLineImage)
{
    checkImageWindow(
        cut.line(QStringLiteral("a0002.png")), lineImage,
        join(sharedFileItems, applicationItems, helpItems, tabWindowItems, imageWindowItems, editItems, settingsItems));
}

// The only image whose menu is expected to have the protection items. Of the tool rows only 32853,
// marked for the line image alone, is skipped.
TEST_F(KeysAndMenus, ThePaintImage)
{
    checkImageWindow(cut.paint(QStringLiteral("a0002.png")), paintImage,
                     join(sharedFileItems, applicationItems, helpItems, tabWindowItems, imageWindowItems, editItems,
                          protectionItems, settingsItems));
}

// Neither edit nor protection items are listed, and only the three tools offered by every window
// are tried.
TEST_F(KeysAndMenus, TheCelImage)
{
    checkImageWindow(
        cut.cel(QStringLiteral("a0002.tif")), celImage,
        join(sharedFileItems, applicationItems, helpItems, tabWindowItems, imageWindowItems, settingsItems));
}

// Expects the same items and tools as the cel image, but for a file from cut.other and with bit 8
// as the kind.
TEST_F(KeysAndMenus, TheReferenceImage)
{
    checkImageWindow(
        cut.other(QStringLiteral("reference.png")), otherImage,
        join(sharedFileItems, applicationItems, helpItems, tabWindowItems, imageWindowItems, settingsItems));
}

} // namespace Kestrova::FrameTest
