// The time sheet window's keys and menu items, through the real window: a
// key pressed in the sheet's grid, or an item found by its text in the menu
// the frame shows while the sheet is active, gives the command written
// beside it.
#include "dialog/build/modal_steps.h"
#include "support/loop_hooks.h"
#include "support/menu_tables.h"
#include "support/server_held.h"
#include "support/window_manager.h"
#include "time_sheet/time_sheet_dlg.h"
#include "time_sheet/time_sheet_document.h"
#include "time_sheet/time_sheet_editor.h"
#include "time_sheet/time_sheet_settings_dlg.h"
#include "time_sheet/time_sheet_view.h"
#include "time_sheet/window/sheet_window_fixture.h"

#include "afx/app/run_loop.h"

#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <functional>
#include <utility>

using namespace Kestrova;
using namespace Kestrova::FrameTest;
using namespace Kestrova::Test;
using namespace Kestrova::Test::Menus;

namespace {

// The keys of a Japanese keyboard's layout: virtual key 186 (OEM_1) is the
// ':' key, 191 (OEM_2) the '/' key, 187 (OEM_PLUS) the ';' key.
constexpr Qt::Key oem1 = Qt::Key_Colon, oem2 = Qt::Key_Slash, oemPlus = Qt::Key_Semicolon;

const Key sheetKeys[] = {
    {Qt::Key_Up, none, 37461},
    {Qt::Key_Down, none, 37462},
    {Qt::Key_Left, none, 37463},
    {Qt::Key_Right, none, 37464},
    {Qt::Key_PageUp, none, 37465},
    {Qt::Key_PageDown, none, 37466},
    {Qt::Key_Home, none, 37467},
    {Qt::Key_End, none, 37468},
    {Qt::Key_Up, alt, 37469},
    {Qt::Key_Down, alt, 37470},
    {Qt::Key_A, ctrl, 32930},
    {Qt::Key_A, alt, 32944},
    {Qt::Key_Return, alt, 32945},
    {Qt::Key_Return, ctrl, 32946},
    {Qt::Key_D, ctrl, 32932},
    {Qt::Key_Asterisk, ctrl | pad, 32947},
    {oem1, ctrl, 32947},
    {Qt::Key_Slash, ctrl | pad, 32948},
    {oem2, ctrl, 32948},
    {Qt::Key_Up, shift, 32951},
    {Qt::Key_Slash, pad, 32951},
    {oem2, none, 32951},
    {Qt::Key_Down, shift, 32952},
    {Qt::Key_Asterisk, pad, 32952},
    {oem1, none, 32952},
    {Qt::Key_Left, shift, 32953},
    {Qt::Key_Right, shift, 32954},
    {Qt::Key_PageUp, shift, 32955},
    {Qt::Key_PageDown, shift, 32956},
    {Qt::Key_Home, shift, 32957},
    {Qt::Key_End, shift, 32958},
    {Qt::Key_1, ctrl, 37472},
    {Qt::Key_5, ctrl, 37476},
    {Qt::Key_9, ctrl, 37480},
    {Qt::Key_1, ctrl | pad, 37472},
    {Qt::Key_5, ctrl | pad, 37476},
    {Qt::Key_9, ctrl | pad, 37480},
    {Qt::Key_F11, shift, 32976},
    {Qt::Key_Up, ctrl | shift, 32976},
    {Qt::Key_Down, ctrl | shift, 32977},
    {Qt::Key_F12, shift, 32977},
    {Qt::Key_F11, none, 32960},
    {Qt::Key_Up, ctrl, 32960},
    {Qt::Key_Down, ctrl, 32961},
    {Qt::Key_F12, none, 32961},
    {Qt::Key_Asterisk, alt | pad, 37434},
    {oem1, alt, 37434},
    {Qt::Key_Slash, alt | pad, 37435},
    {oem2, alt, 37435},
    {Qt::Key_Insert, alt | shift, 37436},
    {Qt::Key_Insert, alt, 37437},
    {Qt::Key_Delete, alt, 37438},
    {Qt::Key_R, ctrl, 37427},
    {Qt::Key_Space, ctrl, 37427},
    {Qt::Key_Delete, none, 57635},
    {Qt::Key_X, ctrl, 57635},
    {Qt::Key_C, ctrl, 57634},
    {Qt::Key_C, shift, 32821},
    {Qt::Key_V, ctrl, 57637},
    {Qt::Key_V, shift, 32824},
    {Qt::Key_Insert, shift, 37440},
    {Qt::Key_Insert, ctrl, 37448},
    {Qt::Key_G, ctrl, 37449},
    {Qt::Key_J, ctrl, 37460},
    {Qt::Key_Space, none, 37450},
    {Qt::Key_Period, pad, 37451},
    {Qt::Key_Period, none, 37451},
    {Qt::Key_Insert, none, 37452},
    {Qt::Key_Delete, shift, 37453},
    {Qt::Key_Return, none, 37454},
    {Qt::Key_Plus, pad, 37455},
    {oemPlus, none, 37455},
    {Qt::Key_Minus, pad, 37456},
    {Qt::Key_Minus, none, 37456},
    {Qt::Key_Backspace, none, 37457},
    {Qt::Key_Escape, none, 37458},
    // The main window's keys that the sheet's table lacks.
    {Qt::Key_Z, ctrl, 57643},
    {Qt::Key_Y, ctrl, 57644},
    {Qt::Key_O, ctrl, 57601},
    {Qt::Key_S, ctrl, 57603},
    {Qt::Key_S, ctrl | shift, 32789},
    {Qt::Key_S, ctrl | alt, 32789},
    {Qt::Key_F4, ctrl, 57602},
    {Qt::Key_W, ctrl, 57602},
    {Qt::Key_W, ctrl | shift, 32791},
};

const QString view = QStringLiteral("ビュー(&V)");
const QString heights = QStringLiteral("選択範囲の高さを変更(&H)");

const std::vector<Item> sheetItems = {
    {{}, "保存(&S)", 57603},
    {{}, "コピーを名前を付けて保存(&A)...", 57611},
    {{}, "タイムシートのエクスポート(&E)...", 32787},
    {{}, "レイヤー毎の素材を AVI に保存(&R)...", 32794},
    {{}, "レイヤー毎の動画を AVI に保存(&V)...", 32795},
    {{}, "タイムシートの設定(&K)...", 37426},
    {{}, "元に戻す(&U)", 57643},
    {{}, "やり直す(&R)", 57644},
    {{}, "切り取り(&T)", 57635},
    {{}, "コピー(&C)", 57634},
    {{}, "貼り付け(&P)", 57637},
    {{}, "選択範囲のみコピー(&O)", 32821},
    {{}, "選択範囲のみ貼り付け(&S)", 32824},
    {{}, "クリップボードをクリアー(&E)", 32827},
    {{}, "空セルに置換(&X)", 37450},
    {{}, "継続線に置換(&|)", 37451},
    {{}, "セル挿入(&I)", 37452},
    {{}, "セル削除(&D)", 37453},
    {{}, "行数を指定してセル挿入(&L)...", 37448},
    {{}, "指定行へジャンプ(&G)...", 37449},
    {{}, "連番リピート入力(&J)...", 37460},
    {{selection}, "全選択(&A)", 32930},
    {{selection}, "レイヤーを選択(&Y)", 32944},
    {{selection}, "セル番号の連続範囲を選択(&C)", 32945},
    {{selection}, "セル組み合わせの連続範囲を選択(&L)", 32946},
    {{selection}, "解除(&D)", 32932},
    {{selection}, "選択範囲の終端を上へ(&U)", 32951},
    {{selection}, "選択範囲の終端を下へ(&S)", 32952},
    {{selection}, "選択範囲を２倍に(&*)", 32947},
    {{selection}, "選択範囲を半分に(&/)", 32948},
    {{selection, heights}, "高さを &1 に", 37472},
    {{selection, heights}, "高さを &2 に", 37473},
    {{selection, heights}, "高さを &3 に", 37474},
    {{selection, heights}, "高さを &4 に", 37475},
    {{selection, heights}, "高さを &5 に", 37476},
    {{selection, heights}, "高さを &6 に", 37477},
    {{selection, heights}, "高さを &7 に", 37478},
    {{selection, heights}, "高さを &8 に", 37479},
    {{selection, heights}, "高さを &9 に", 37480},
    {{selection}, "前番号まで選択(&T)", 32976},
    {{selection}, "次番号まで選択(&B)", 32977},
    {{view}, "前番号へ(&T)", 32960},
    {{view}, "次番号へ(&B)", 32961},
    {{}, "表示(&S)", 37434},
    {{}, "非表示(&H)", 37435},
    {{}, "左に新規レイヤー追加(&L)", 37436},
    {{}, "右に新規レイヤー追加(&R)", 37437},
    {{}, "削除...(&D)", 37438},
    {{}, "エンコード＆再生(&Y)...", 37427},
};

// Runs act once, as the first Return key press reaches a widget (before
// the widget takes it).
class OnFirstReturn : public QObject {
public:
    explicit OnFirstReturn(std::function<void()> act) : act_(std::move(act)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (act_ && watched->isWidgetType() && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return)
            std::exchange(act_, {})();
        return false;
    }

private:
    std::function<void()> act_;
};

class TimeSheetKeys : public SheetWindowFixture {
protected:
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // ファイル > タイムシートを新規作成 by its letters from the cut pane,
    // then OK: the new sheet's view, null when it did not open.
    TimeSheetView* newSheetByMenu()
    {
        frame->widget()->resize(900, 600);
        frame->widget()->activateWindow();
        if (!QTest::qWaitForWindowActive(frame->widget()))
            return nullptr;
        theApp.ShowCutInCutPanel(cut.cut());
        QWidget* pane = frame->GetCutPanel()->clientWidget();
        pane->setFocus(Qt::OtherFocusReason);
        settle();
        const QWidget* focused = QApplication::focusWidget();
        EXPECT_TRUE(focused && pane->isAncestorOf(focused)) << "the cut pane's list has the keyboard";
        BuildTest::whenShown<TimeSheetSettingsDlg>([](TimeSheetSettingsDlg& d) { d.OnOK(); });
        QTest::keyClick(pane, Qt::Key_F, Qt::AltModifier);
        settle();
        QWidget* fileMenu = QApplication::activePopupWidget();
        if (!fileMenu)
            return nullptr;
        const int open = theApp.GetOpenDocumentCount();
        QTest::keyClick(fileMenu, Qt::Key_T);
        for (int i = 0; i < 500 && theApp.GetOpenDocumentCount() == open; ++i)
            settle();
        settle();
        if (theApp.GetOpenDocumentCount() != open + 1)
            return nullptr;
        TimeSheetView* view = viewOf(frame->MDIGetActive()->GetActiveDocument());
        return view && view->editor() && view->bar() ? view : nullptr;
    }

    // Keys typed into the frame's window, as the user types them: they go
    // to the widget that has the keyboard.
    void type(std::initializer_list<Qt::Key> keys)
    {
        QWindow* window = frame->widget()->windowHandle();
        ASSERT_NE(window, nullptr);
        for (const Qt::Key key : keys) {
            QTest::keyClick(window, key);
            settle();
        }
    }

    LoopHooks hooks;
};

} // namespace

TEST_F(TimeSheetKeys, EachKeyAndMenuItemGivesItsCommand)
{
    CDocument* document = theApp.OpenDocumentFile(sheetPath.toQString());
    ASSERT_NE(document, nullptr);
    TimeSheetView* sheetView = viewOf(document);
    ASSERT_TRUE(sheetView && sheetView->editor());
    frame->widget()->resize(900, 600);
    frame->widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame->widget()));
    sheetView->editor()->widget()->setFocus();
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(QApplication::focusWidget(), sheetView->editor()->widget());
    checkKeys(sheetKeys);

    CMenu* bar = frame->GetShownMenu();
    ASSERT_NE(bar, nullptr);
    checkMenu(*bar, join(sharedFileItems, helpItems, tabWindowItems, settingsItems, sheetItems));
}

// The title and memo boxes own their editing keys: Back Space, Delete and the
// typed characters that the sheet's table also lists edit the text and give
// no sheet command; a letter with Alt is no text, a character with Ctrl+Alt
// (AltGr) is.
TEST_F(TimeSheetKeys, TheTextBoxesKeepTheirEditingKeys)
{
    CDocument* document = theApp.OpenDocumentFile(sheetPath.toQString());
    ASSERT_NE(document, nullptr);
    TimeSheetView* sheetView = viewOf(document);
    ASSERT_TRUE(sheetView && sheetView->bar());
    frame->widget()->resize(900, 600);
    frame->widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame->widget()));

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;            // the box's text after the key
        const char* typed = nullptr; // the key's character where the layout makes another
    };
    const Step steps[] = {
        {Qt::Key_End, none, "ab-cd"},
        {Qt::Key_Backspace, none, "ab-c"},
        {Qt::Key_Home, none, "ab-c"},
        {Qt::Key_Delete, none, "b-c"},
        {Qt::Key_Space, none, " b-c"},
        {Qt::Key_Period, none, " .b-c"},
        {Qt::Key_Semicolon, none, " .;b-c"},
        {Qt::Key_Slash, none, " .;/b-c"},
        {Qt::Key_Minus, none, " .;/-b-c"},
        // Ctrl+Alt is AltGr on some layouts: its character is text (Q
        // types "@" on a German one).
        {Qt::Key_Q, ctrl | alt, " .;/-@b-c", "@"},
        // A letter with Alt that nothing takes types nothing.
        {Qt::Key_J, alt, " .;/-@b-c"},
    };
    for (const UINT id : {TimeSheetDlg::titleId, TimeSheetDlg::memoId}) {
        SCOPED_TRACE(id);
        QLineEdit* box = sheetView->bar()->item<CEdit>(id)->edit();
        box->setFocus();
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(QApplication::focusWidget(), box);
        box->setText(QStringLiteral("ab-cd"));
        CommandWatch watch;
        for (const Step& step : steps) {
            SCOPED_TRACE(QKeySequence(step.key | step.modifiers).toString().toStdString());
            watch.take();
            if (step.typed)
                QTest::sendKeyEvent(QTest::Click, box, step.key, QString::fromUtf8(step.typed), step.modifiers);
            else
                QTest::keyClick(box, step.key, step.modifiers);
            EXPECT_TRUE(watch.take().empty());
            EXPECT_EQ(box->text(), QString::fromUtf8(step.text));
        }
    }
}

// Alt+T is the TITLE label's letter while the keyboard is in the sheet's bar
// and the タブ menu's elsewhere, each time it is pressed: twice in a row
// inside, then twice outside, then inside again (Qt's own turn-taking
// through an ambiguous letter would give it to each in turn).
TEST_F(TimeSheetKeys, TheTitleLetterIsTheBarsInsideItAndTheMenusOutside)
{
    CDocument* document = theApp.OpenDocumentFile(sheetPath.toQString());
    ASSERT_NE(document, nullptr);
    TimeSheetView* sheetView = viewOf(document);
    ASSERT_TRUE(sheetView && sheetView->bar() && sheetView->editor());
    frame->widget()->resize(900, 600);
    frame->widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame->widget()));
    auto* menuBar = frame->widget()->findChild<QMenuBar*>();
    ASSERT_NE(menuBar, nullptr);
    QAction* tabs = nullptr;
    for (QAction* action : menuBar->actions())
        if (action->isVisible() && QKeySequence::mnemonic(action->text()) == QKeySequence(Qt::ALT | Qt::Key_T))
            tabs = action;
    ASSERT_NE(tabs, nullptr);
    QLineEdit* title = sheetView->bar()->item<CEdit>(TimeSheetDlg::titleId)->edit();
    QLineEdit* memo = sheetView->bar()->item<CEdit>(TimeSheetDlg::memoId)->edit();
    QWidget* grid = sheetView->editor()->widget();
    const auto settle = [] {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    };
    const bool insideBar[] = {true, true, false, false, true};
    for (std::size_t press = 0; press < std::size(insideBar); ++press) {
        SCOPED_TRACE(press);
        QWidget* from = insideBar[press] ? static_cast<QWidget*>(memo) : grid;
        from->setFocus();
        settle();
        ASSERT_EQ(QApplication::focusWidget(), from);
        QTest::keyClick(from, Qt::Key_T, Qt::AltModifier);
        settle();
        if (insideBar[press]) {
            EXPECT_EQ(QApplication::focusWidget(), title);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_EQ(title->text(), QString());
            EXPECT_EQ(memo->text(), QString());
        } else {
            EXPECT_EQ(menuBar->activeAction(), tabs);
            EXPECT_NE(QApplication::activePopupWidget(), nullptr);
        }
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        settle();
    }
}

// A new sheet takes the keyboard from the window that had it once its
// settings are confirmed; Tab goes from the grid to the TITLE box and from
// the 再生 button back to the grid.
TEST_F(TimeSheetKeys, ANewSheetTakesTheKeysAndTabGoesRoundItsBar)
{
    TimeSheetView* sheetView = newSheetByMenu();
    ASSERT_TRUE(sheetView);
    QWidget* grid = sheetView->editor()->widget();
    EXPECT_EQ(QApplication::focusWidget(), grid) << "the new sheet's grid has the keys";
    {
        CommandWatch watch;
        EXPECT_EQ(watch.keyCommand(QApplication::focusWidget(), Qt::Key_Down, none), 37462u)
            << "Down is the sheet's cursor key";
    }

    grid->setFocus();
    settle();
    QTest::keyClick(grid, Qt::Key_Tab);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), sheetView->bar()->item<CEdit>(TimeSheetDlg::titleId)->edit());

    QWidget* play = sheetView->bar()->GetDlgItem(TimeSheetDlg::playId)->widget();
    play->setFocus();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), play);
    QTest::keyClick(play, Qt::Key_Tab);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), grid) << "Tab from 再生 goes to the grid";
}

// The frame's timers that run while the user pauses after the new sheet
// opened, the minute's tidying of the tab groups among them, leave the
// keyboard on its grid, also halfway through a number.
TEST_F(TimeSheetKeys, ANewSheetKeepsTheKeysThroughTheFramesTimers)
{
    TimeSheetView* sheetView = newSheetByMenu();
    ASSERT_TRUE(sheetView);
    QWidget* grid = sheetView->editor()->widget();
    ASSERT_EQ(QApplication::focusWidget(), grid);
    ASSERT_TRUE(frame->AreMDITabs());

    clock.advance(60000);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), grid) << "the grid keeps the keys";
    type({Qt::Key_1, Qt::Key_Return, Qt::Key_2, Qt::Key_Return, Qt::Key_1});
    clock.advance(60000);
    settle();
    type({Qt::Key_2, Qt::Key_Return});
    const TimeSheetData& sheet = sheetView->GetTimeSheetDocument()->sheet();
    EXPECT_EQ(sheet.frameCount(), 3);
    EXPECT_EQ(layerText(sheet, 0), "1,2,12");
}

// Keys typed at once after OK, while the settings dialog closes and the
// sheet is made (a fast typist, a key macro), reach the new sheet's grid in
// order: queued to the dialog's window, which had the keyboard as they
// were pressed, or to no window (the window system's focus as they are
// delivered). OK is taken as soon as the dialog shows, with the X server
// held from before the command until it returns.
TEST_F(TimeSheetKeys, KeysTypedAheadOfANewSheetReachItsGrid)
{
    for (const bool toTheDialog : {true, false}) {
        SCOPED_TRACE(toTheDialog ? "to the dialog's window" : "to the focus window");
        // An X server gives every key to a window, the one with its focus
        // as the key is pressed (the dialog's): keys to no window are the
        // offscreen platform's.
        if (!toTheDialog && Kestrova::Test::onXcb())
            continue;
        theApp.CloseAllDocuments(false);
        settle();
        frame->widget()->resize(900, 600);
        frame->widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame->widget()));
        theApp.ShowCutInCutPanel(cut.cut());
        QWidget* pane = frame->GetCutPanel()->clientWidget();
        pane->setFocus(Qt::OtherFocusReason);
        settle();
        BuildTest::whenShown<TimeSheetSettingsDlg>([toTheDialog](TimeSheetSettingsDlg& d) {
            QWindow* window = toTheDialog ? d.widget()->windowHandle() : nullptr;
            d.OnOK();
            using Queue = QWindowSystemInterface::AsynchronousDelivery;
            for (const auto& [key, text] : {std::pair{Qt::Key_1, "1"},
                                            {Qt::Key_Return, "\r"},
                                            {Qt::Key_2, "2"},
                                            {Qt::Key_Return, "\r"},
                                            {Qt::Key_3, "3"},
                                            {Qt::Key_Return, "\r"}})
                for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                    QWindowSystemInterface::handleKeyEvent<Queue>(window, type, key, Qt::NoModifier,
                                                                  QString::fromLatin1(text));
        });
        const int open = theApp.GetOpenDocumentCount();
        {
            // No window manager between the dialog's show and its end: the
            // dialog ends before it is mapped, the one case where the keys
            // could be replayed inside its close, on every run.
            const Kestrova::Test::ServerHeld held(Kestrova::Test::onXcb());
            theApp.OnNewTimeSheet();
        }
        settle();
        ASSERT_EQ(theApp.GetOpenDocumentCount(), open + 1);
        TimeSheetView* sheetView = viewOf(frame->MDIGetActive()->GetActiveDocument());
        ASSERT_TRUE(sheetView && sheetView->editor());
        EXPECT_EQ(QApplication::focusWidget(), sheetView->editor()->widget()) << "the grid has the keys";
        const TimeSheetData& sheet = sheetView->GetTimeSheetDocument()->sheet();
        EXPECT_EQ(sheet.frameCount(), 3);
        EXPECT_EQ(layerText(sheet, 0), "1,2,3");
        const QString out = QDir::temp().filePath(QStringLiteral("celvane-sheet-grabs"));
        QDir().mkpath(out);
        EXPECT_TRUE(frame->widget()->grab().save(out + (toTheDialog ? QStringLiteral("/typed-ahead-dialog.png")
                                                                    : QStringLiteral("/typed-ahead-focus.png"))));
    }
}

// Keys typed through the window system (the X server's own key events, as
// a keyboard gives them; not Qt's) at once after a new sheet's OK: ファイル >
// タイムシートを新規作成 by Alt+F and T, Return on タイムシートの設定 as soon as it
// has the keyboard, then 1 Return 2 Return 3 Return, while the dialog goes
// and the frame takes the keyboard back from the window manager: typed 80
// ms apart, or all of them sent to the dialog before the program took its
// OK (a key macro; the dialog is gone by the time they are read). Every
// sheet of many keeps every number, in order. On X11 only, with xdotool to
// press the keys in the X server.
TEST_F(TimeSheetKeys, KeysTypedThroughTheWindowSystemAfterANewSheetsOkReachItsGrid)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "the X server's keys";
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty())
        GTEST_SKIP() << "no xdotool";
    frame->widget()->resize(900, 600);
    frame->widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame->widget()));
    theApp.ShowCutInCutPanel(cut.cut());
    QProcess menu, answer;
    const auto typed = [&](QProcess& keys, const QStringList& names, int apart = 80) {
        keys.start(xdotool,
                   QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(apart)} + names);
        return keys.waitForStarted();
    };
    const auto done = [](QProcess& keys) {
        return keys.state() == QProcess::NotRunning ||
               QTest::qWaitFor([&] { return keys.state() == QProcess::NotRunning; }, 10000);
    };
    constexpr int sheets = 16;
    int kept = 0;
    std::vector<std::string> lost;
    for (int round = 0; round < sheets; ++round) {
        const bool allSentFirst = round % 2 == 0;
        SCOPED_TRACE(testing::Message() << round
                                        << (allSentFirst ? ": all sent before the OK is taken" : ": 80 ms apart"));
        theApp.CloseAllDocuments(false);
        settle();
        frame->widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame->widget()));
        QWidget* pane = frame->GetCutPanel()->clientWidget();
        pane->setFocus(Qt::OtherFocusReason);
        settle();
        const int open = theApp.GetOpenDocumentCount();
        bool answered = false;
        const QStringList numbers = {QStringLiteral("1"),      QStringLiteral("Return"), QStringLiteral("2"),
                                     QStringLiteral("Return"), QStringLiteral("3"),      QStringLiteral("Return")};
        QProcess rest;
        OnFirstReturn busyOnOk([&] {
            // The program still taking the OK while the server sends the
            // dialog the keys typed behind it (Return released first, as a
            // keyboard releases it before it is pressed again).
            answered = answer.waitForFinished(10000) && typed(rest, numbers, 10) && rest.waitForFinished(10000);
        });
        BuildTest::whenShown<TimeSheetSettingsDlg>([&](TimeSheetSettingsDlg& d) {
            // The user sees the dialog come up with the keyboard, then types.
            QWindow* window = d.widget()->windowHandle();
            EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window; }, 5000));
            if (allSentFirst) {
                qApp->installEventFilter(&busyOnOk);
                typed(answer, {QStringLiteral("Return")});
            } else {
                answered = typed(answer, QStringList{QStringLiteral("Return")} + numbers);
            }
        });
        ASSERT_TRUE(typed(menu, {QStringLiteral("alt+f"), QStringLiteral("t")}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered && theApp.GetOpenDocumentCount() == open + 1; }, 10000));
        qApp->removeEventFilter(&busyOnOk);
        ASSERT_TRUE(done(menu));
        ASSERT_TRUE(done(answer));
        ASSERT_TRUE(done(rest));
        TimeSheetView* sheetView = viewOf(frame->MDIGetActive()->GetActiveDocument());
        ASSERT_TRUE(sheetView && sheetView->editor());
        const TimeSheetData& sheet = sheetView->GetTimeSheetDocument()->sheet();
        // The keys the X server has sent are in by the time it answers.
        static_cast<void>(QTest::qWaitFor([&] { return layerText(sheet, 0) == "1,2,3"; }, 2000));
        if (layerText(sheet, 0) == "1,2,3" && sheet.frameCount() == 3)
            ++kept;
        else
            lost.push_back(std::to_string(round) + ": " + layerText(sheet, 0) + " in " +
                           std::to_string(sheet.frameCount()) + " frames");
    }
    EXPECT_EQ(kept, sheets) << testing::PrintToString(lost);
}

// ファイル > 他をすべて閉じる takes the other sheet's tab out of the strip:
// the sheet left keeps the keys.
TEST_F(TimeSheetKeys, TheSheetLeftWhenTheOthersCloseKeepsTheKeys)
{
    ASSERT_NE(theApp.OpenDocumentFile(sheetPath.toQString()), nullptr);
    TimeSheetView* sheetView = newSheetByMenu();
    ASSERT_TRUE(sheetView);
    QWidget* grid = sheetView->editor()->widget();
    ASSERT_EQ(QApplication::focusWidget(), grid);

    QTest::keyClick(grid, Qt::Key_F, Qt::AltModifier);
    settle();
    QWidget* fileMenu = QApplication::activePopupWidget();
    ASSERT_NE(fileMenu, nullptr);
    QTest::keyClick(fileMenu, Qt::Key_H);
    settle();
    ASSERT_EQ(theApp.GetOpenDocumentCount(), 1);
    EXPECT_EQ(QApplication::focusWidget(), grid) << "the grid keeps the keys";
    type({Qt::Key_1, Qt::Key_Return, Qt::Key_2, Qt::Key_Return, Qt::Key_3, Qt::Key_Return});
    EXPECT_EQ(layerText(sheetView->GetTimeSheetDocument()->sheet(), 0), "1,2,3");
}

// Ctrl+Tab and Ctrl+Shift+Tab go round the open windows, the sheet's and
// the images', from whichever has the keyboard, as tabs and as windows of
// the MDI area: the next window comes to the front with the keyboard, and
// Ctrl's release leaves it there.
TEST_F(TimeSheetKeys, CtrlTabGoesRoundTheSheetAndImageWindows)
{
    const fos::wpath_class image = cut.paint("A", "a001");
    for (const UINT mode : {UINT(ID_VIEWS_AS_WINDOWS), UINT(ID_VIEWS_AS_TABS)}) {
        SCOPED_TRACE(mode == ID_VIEWS_AS_TABS ? "tabs" : "windows");
        theApp.CloseAllDocuments(false);
        settle();
        frame->SendMessage(WM_COMMAND, mode);
        frame->widget()->resize(900, 600);
        ASSERT_NE(theApp.OpenDocumentFile(image.toQString()), nullptr);
        settle();
        CMDIChildWndEx* imageFrame = frame->MDIGetActive();
        ASSERT_NE(imageFrame, nullptr);
        auto* sheet = dynamic_cast<TimeSheetDocument*>(theApp.OpenDocumentFile(sheetPath.toQString()));
        ASSERT_NE(sheet, nullptr);
        settle();
        CMDIChildWndEx* sheetFrame = frame->MDIGetActive();
        ASSERT_NE(sheetFrame, imageFrame);
        frame->widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame->widget()));
        QWidget* grid = viewOf(sheet)->editor()->widget();
        grid->setFocus(Qt::OtherFocusReason);
        settle();
        ASSERT_EQ(QApplication::focusWidget(), grid);

        QWindow* window = frame->widget()->windowHandle();
        const struct Step {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            CMDIChildWndEx* front;
        } steps[] = {{Qt::Key_Tab, Qt::ControlModifier, imageFrame},
                     {Qt::Key_Tab, Qt::ControlModifier, sheetFrame},
                     {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, imageFrame},
                     {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, sheetFrame}};
        for (const Step& step : steps) {
            SCOPED_TRACE(QKeySequence(step.key | step.modifiers).toString().toStdString());
            // QTest presses the modifiers before the key and releases them
            // after it, each release still carrying its modifier: a last
            // release with none held leaves nothing held behind.
            QTest::keyClick(window, step.key, step.modifiers);
            QTest::keyRelease(window, Qt::Key_Control);
            settle();
            EXPECT_EQ(frame->MDIGetActive(), step.front);
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            EXPECT_TRUE(step.front->widget()->isAncestorOf(focused)) << "the front window has the keyboard";
        }
        if (mode == ID_VIEWS_AS_WINDOWS)
            grab(QStringLiteral("ctrl-tab-windows"));

        // Outside the windows (the keyboard in a pane) the keys are not theirs.
        QWidget* pane = frame->GetCutPanel()->clientWidget();
        pane->setFocus(Qt::OtherFocusReason);
        settle();
        QWidget* inPane = QApplication::focusWidget();
        ASSERT_TRUE(inPane && (inPane == pane || pane->isAncestorOf(inPane)));
        QTest::keyClick(window, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyRelease(window, Qt::Key_Control);
        settle();
        EXPECT_EQ(frame->MDIGetActive(), sheetFrame) << "Ctrl+Tab in a pane";
        EXPECT_EQ(QApplication::focusWidget(), inPane);
    }
}
