// The tables of the keys and menu items that more than one window has,
// and the checks that run a window's table through the real window (see
// command_watch.h): a key pressed where the keyboard is, or a menu item
// found by its text in the menu the frame shows and triggered, gives the
// command written beside it.
#pragma once

#include "support/command_watch.h"

#include <QApplication>
#include <QKeySequence>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Kestrova::Test::Menus {

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers alt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers pad = Qt::KeypadModifier;

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    UINT command;
};

inline std::string nameOf(const Key& k)
{
    return QKeySequence(QKeyCombination(k.modifiers & ~pad, k.key)).toString().toStdString() +
           (k.modifiers & pad ? " (pad)" : "");
}

// A menu item: the texts of its popups from the menu bar down (none: the
// item is looked for anywhere), its own text, its command.
struct Item {
    QStringList path;
    const char* text;
    UINT command;
};

inline const QString file = QStringLiteral("ファイル(&F)");
inline const QString cutMenu = QStringLiteral("カット(&C)");
inline const QString batch = QStringLiteral("複数カットでバッチ処理(&B)");
inline const QString build = QStringLiteral("ビルド(&B)");
inline const QString edit = QStringLiteral("編集(&E)");
inline const QString selection = QStringLiteral("選択範囲(&S)");
inline const QString protection = QStringLiteral("色保護(&M)");
inline const QString settings = QStringLiteral("設定(&N)");
inline const QString looks = QStringLiteral("メインウィンドウの外観(&L)");
inline const QString barSizes = QStringLiteral("「ツールバー」 のアイコンサイズ(&1)");
inline const QString panelSizes = QStringLiteral("「パネル」 のアイコンサイズ(&2)");
inline const QString toolSizes = QStringLiteral("「ツール」のアイコンサイズ(&3)");
inline const QString toolButtons = QStringLiteral("「ツール」 のボタン設定(&4)");
inline const QString optionButtons = QStringLiteral("「オプション」 のボタン設定(&5)");

// The settings popup, in the main menu and in every document's menu.
inline const std::vector<Item> settingsItems = {
    {{settings}, "タブ 形式の ビュー(&T)", 33008},
    {{settings}, "ウィンドウ 形式の ビュー(&W)", 33009},
    {{settings, looks}, "クラッシック(&1)", 37088},
    {{settings, looks}, "クラッシック・フラット(&2)", 37089},
    {{settings, looks}, "薄い銀色(&3)", 37090},
    {{settings, looks}, "薄い灰色(&4)", 37091},
    {{settings, looks}, "ルナ ブルー(&6)", 37092},
    {{settings, looks}, "ブラック(&7)", 37093},
    {{settings, looks}, "シルバー(&8)", 37094},
    {{settings, looks}, "アクア(&9)", 37095},
    {{settings, looks}, "タイプＡ(&A)", 37104},
    {{settings, looks}, "タイプＢ(&B)", 37105},
    {{settings, looks}, "タイプＣ(&C)", 37106},
    {{settings, looks}, "タイプＤ(&D)", 37107},
    {{settings, looks}, "タイプＥ(&E)", 37108},
    {{settings, barSizes}, "サイズ &1 (小)", 36880},
    {{settings, barSizes}, "サイズ &2", 36881},
    {{settings, barSizes}, "サイズ &3", 36882},
    {{settings, barSizes}, "サイズ &4", 36883},
    {{settings, barSizes}, "サイズ &5 (大)", 36884},
    {{settings, panelSizes}, "サイズ &1 (小)", 36928},
    {{settings, panelSizes}, "サイズ &2", 36929},
    {{settings, panelSizes}, "サイズ &3 (大)", 36930},
    {{settings, toolSizes}, "サイズ &1 (小)", 36912},
    {{settings, toolSizes}, "サイズ &2", 36913},
    {{settings, toolSizes}, "サイズ &3", 36914},
    {{settings, toolSizes}, "サイズ &4", 36915},
    {{settings, toolSizes}, "サイズ &5 (大)", 36916},
    {{settings, toolButtons}, "「選択範囲」 ボタンの表示(&S)", 33155},
    {{settings, toolButtons}, "「コピー・貼り付け」 ボタンの表示(&C)", 33156},
    {{settings, toolButtons}, "「色保護」 ボタンの表示(&M)", 33157},
    {{settings, toolButtons}, "上記ボタンを自動的に隠す(&H)", 33159},
    {{settings, toolButtons}, "「元に戻す」 ボタンの表示(&U)", 33153},
    {{settings, toolButtons}, "「ファイル」 ボタンの表示(&V)", 33154},
    {{settings, toolButtons}, "ドロップダウンメニューのパレット表示", 36906},
    {{settings, optionButtons}, "「元に戻す」 ボタンの表示(&U)", 33137},
    {{settings, optionButtons}, "「コピー・貼り付け」 ボタンの表示(&C)", 33138},
    {{settings, optionButtons}, "「選択範囲」 ボタンの表示(&S)", 33139},
    {{settings, optionButtons}, "「色保護」 ボタンの表示(&M)", 33140},
    {{settings, optionButtons}, "上記ボタンを自動的に隠す(&H)", 33141},
    {{settings, optionButtons}, "ドロップダウンメニューのパレット表示", 36896},
};

// The application's file items of every document's menu.
inline const std::vector<Item> sharedFileItems = {
    {{file}, "開く(&O)...", 57601},
    {{}, "履歴の消去(&R)...", 32786},
    {{}, "タイムシートを新規作成(&T)...", 32784},
    {{}, "&D 白色 (デフォルト)", 37424},
    {{}, "空セル別背景色", 37425},
    {{}, "すべてを保存(&L)", 32789},
    {{}, "すべてを閉じる(&W)", 32791},
    {{}, "他をすべて閉じる(&H)", 32792},
};

// The application's help items.
inline const std::vector<Item> helpItems = {
    {{}, "目次(&C)", 57666},
    {{}, "検索(&S)", 57668},
    {{}, "キーワード(&I)", 57667},
    {{}, "クリックした場所の説明(&P)", 57669},
    {{}, "チュートリアルを開く(&T)", 33264},
    {{}, "アップデートの確認(&U)", 33269},
    {{}, "PC情報取得⇒バグ報告掲示板(&P)", 33270},
    {{}, "バグ報告掲示板(&B)", 33271},
    {{}, "Web 版の目次(&C)", 33268},
    {{}, "バージョン情報(&V)...", 57664},
};

// The tab and window items of every document's menu.
inline const std::vector<Item> tabWindowItems = {
    {{}, "前のビュー(&P)", 33010},
    {{}, "次のビュー(&N)", 33011},
    {{}, "垂直タブ グループの新規作成(&V)", 36625},
    {{}, "水平タブ グループの新規作成(&H)", 36626},
    {{}, "前のタブ グループへ移動(&R)", 36627},
    {{}, "すべてを前のタブ グループへ移動(&P)", 36628},
    {{}, "次のタブ グループへ移動(&X)", 36629},
    {{}, "すべてを次のタブ グループへ移動(&N)", 36630},
    {{}, "名前で昇順ソート(&1)", 36634},
    {{}, "名前で逆順ソート(&2)", 36635},
    {{}, "ファイルパスで昇順ソート(&3)", 36636},
    {{}, "ファイルパスで逆順ソート(&4)", 36637},
    {{}, "実線・彩色・セルの順にソート(&5)", 36638},
    {{}, "セル・彩色・実線の順にソート(&6)", 36639},
    {{}, "ウィンドウを重ねて表示(&D)", 33002},
    {{}, "ウィンドウを上下に並べて表示(&H)", 33003},
    {{}, "ウィンドウを左右に並べて表示(&T)", 33004},
    {{}, "アイコンの整列(&A)", 33005},
    {{}, "SDIモード 有効(&S)", 33000},
    {{}, "SDIモード 自動保存(&A)", 33001},
};

template <class... Lists>
std::vector<Item> join(const Lists&... lists)
{
    std::vector<Item> all;
    (all.insert(all.end(), lists.begin(), lists.end()), ...);
    return all;
}

// Each item of bar: found by its text it carries its command (and, where
// keys names one, that key after its tab), and triggered it gives that
// command.
inline void checkMenu(CMenu& bar, const std::vector<Item>& items, const std::map<UINT, QString>& keys = {})
{
    CommandWatch watch;
    for (const Item& item : items) {
        const QString text = QString::fromUtf8(item.text);
        SCOPED_TRACE((item.path.join(u'>') + u'>' + text).toStdString());
        UINT index = 0;
        CMenu* menu = findItem(bar, item.path, text, index);
        if (!menu) {
            ADD_FAILURE() << "no such item";
            continue;
        }
        EXPECT_EQ(menu->GetMenuItemID(index), item.command);
        if (const auto key = keys.find(item.command); key != keys.end()) {
            EXPECT_EQ(menu->actionAt(index)->text().section(u'\t', 1), key->second);
        }
        EXPECT_EQ(watch.actionCommand(menu->actionAt(index)), item.command);
    }
}

// Each key pressed where the keyboard is gives its command.
template <class Keys>
void checkKeys(const Keys& keys)
{
    CommandWatch watch;
    for (const Key& k : keys) {
        SCOPED_TRACE(nameOf(k));
        EXPECT_EQ(watch.keyCommand(QApplication::focusWidget(), k.key, k.modifiers), k.command);
    }
}

} // namespace Kestrova::Test::Menus
