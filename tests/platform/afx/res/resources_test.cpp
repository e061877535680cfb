/*
 * Exercises resource handling from both ends: short texts given to the parser, and resources that
 * the test program loads by number. In the text tests Resources::parse fills a ResourceSet passed
 * in by the caller, or throws a ResourceError whose message starts with file and line; checkNames
 * and idHeader then work on the filled set. The loading tests expect particular ids, texts, counts
 * and positions, so an edit to the resource data has to be matched here. The last two tests change
 * state that outlives a call, namely the list of checked files, the digest hook and the key
 * modifiers, and put it back at their end.
 */
#include "afx/res/resources.h"

#include "afx/app/winapp.h"
#include "afx/bar/status_bar.h"
#include "afx/bar/toolbar.h"
#include "afx/dlg/property_sheet.h"
#include "afx/doc/recent_file_list.h"
#include "afx/frame/frame_wnd.h"
#include "afx/frame/mdi.h"
#include "afx/res/resource_text.h"
#include "afx/wnd/input_keys.h"
#include "afx/wnd/wnd.h"

#include <QAction>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

TEST(ResourceText, BrokenStatementsFailWithTheirFileAndLine)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"MENU 128\n  ITEM 0 \"zero\"\nEND\n", "ui.res:2: bad command id \"0\""},
        {"MENU 128\n  ITEM 70000 \"big\"\nEND\n", "ui.res:2: bad command id \"70000\""},
        {"# c\n\nMENU 12x\nEND\n", "ui.res:3: bad id \"12x\""},
        {"MENU 5\n  ITEM 1 \"open\n", "ui.res:2: the text has no closing quote"},
        {"MENU 5\n  ITEM 1 \"a\"\n", "ui.res:1: MENU has no END"},
        {"MENU 5\nEND\nMENU 5\nEND\n", "ui.res:3: menu 5 is defined twice"},
        {"ACCELERATORS 1\n  KEY 5 \"Ctrl+Nonsense\"\nEND\n", "ui.res:2: bad keys \"Ctrl+Nonsense\""},
        {"BITMAP 4608 \"pencil/4608.bmp\"\n", "ui.res:1: a bitmap is a PNG file: \"pencil/4608.bmp\""},
        {"DIALOG 100 \"d\" 0 0 10\nEND\n", "ui.res:1: a word is missing"},
        {"WINDOW 1\n", "ui.res:1: unknown statement \"WINDOW\""},
        {"TOOLBAR 1 16 16\n  BUTTON 2 3\nEND\n", "ui.res:2: unexpected \"3\""},
    };
    for (const auto& c : cases) {
        // A new set for each case, because several texts define menu 5 and a menu left over from
        // one text could count as a second definition in the next.
        Resources::ResourceSet set;
        try {
            // Reaching the next line means that nothing was thrown. ADD_FAILURE does not end the
            // test, so the remaining cases still run and one run shows every text that was wrongly
            // accepted.
            Resources::parse(c.text, QStringLiteral("ui.res"), set);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Resources::ResourceError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

// Menu, accelerator table and toolbar share the number 7 here without a clash, since the set keeps
// a separate map for each kind. Only a repeat within one kind is an error, as with the menu
// defined twice in the test above.
TEST(ResourceText, EveryKindReadsBack)
{
    Resources::ResourceSet set;
    // The doubled backslash puts a backslash and a t into the resource text, and the parser turns
    // these two characters into one tab, which is what the item's text is compared with below.
    Resources::parse("MENU 7\n POPUP \"a\"\n  ITEM 10 \"x\\ty\"\n  SEPARATOR\n END\nEND\n"
                     "ACCELERATORS 7\n KEY 10 \"Ctrl+Shift+O\"\nEND\n"
                     "TOOLBAR 7 24 20\n BUTTON 10\n SEPARATOR\nEND\n"
                     "DIALOG 300 \"設定\" 0 0 200 100\n CONTROL 1 BUTTON \"OK\" 0x50010001 10 80 50 14\nEND\n"
                     "CURSOR 200 \"cursors/pen.png\" 3 4\nBITMAP 4608 \"pencil/4608.png\"\n",
                     QStringLiteral("t.res"), set);
    // An assertion that ends the test, because the next lines index the first menu entry.
    ASSERT_EQ(set.menus.at(7).size(), 1u);
    EXPECT_EQ(set.menus.at(7)[0].children[0].text, QStringLiteral("x\ty"));
    EXPECT_EQ(set.menus.at(7)[0].children[1].kind, Resources::MenuItem::Kind::Separator);
    EXPECT_EQ(set.accelerators.at(7)[0].keys, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    // A toolbar separator takes a place of its own in the button list, stored as id 0. The parser
    // refuses 0 as the command of a menu ITEM, so the value is free to serve as a mark.
    EXPECT_EQ(set.toolbars.at(7).buttons, (std::vector<unsigned>{10, 0}));
    EXPECT_EQ(set.dialogs.at(300).controls[0].style, 0x50010001u);
    // The four numbers are left, top, width and height, not two corners: 10 80 50 14 gives a
    // rectangle 50 wide and 14 high.
    EXPECT_EQ(set.dialogs.at(300).controls[0].rect, QRect(10, 80, 50, 14));
    EXPECT_EQ(set.cursors.at(200).hotSpot, QPoint(3, 4));
    EXPECT_EQ(set.bitmaps.at(4608), QStringLiteral("pencil/4608.png"));
}

namespace {

// Reads texts as the checker does: resource texts, then (after a line
// "--strings") a string table, then the names' check.
void readAndCheck(const char* text, Resources::ResourceSet& set)
{
    const QByteArray all(text);
    // The marker is 10 characters long with its line break, which is the 10 skipped below. The
    // string table therefore starts a text of its own, and its line numbers begin at 1 again under
    // ja.txt.
    const qsizetype split = all.indexOf("--strings\n");
    // Without a marker indexOf gives -1, and the whole text is read as resource text with no
    // string table.
    Resources::parse(split < 0 ? all : all.left(split), QStringLiteral("ui.res"), set);
    if (split >= 0)
        Resources::parseStringNames(all.mid(split + 10), QStringLiteral("ja.txt"), set);
    // Runs after both texts are in the set, so that names can be compared across them: a string 11
    // called ID_A is refused when ui.res already gave ID_A to command 10.
    Resources::checkNames(set);
}

} // namespace

TEST(ResourceText, NamesReadAfterTheirIds)
{
    Resources::ResourceSet set;
    // The name after an id is optional, and the text mixes both forms on purpose: 57601 appears
    // with ID_FILE_OPEN and again bare, which is no conflict. 57602 and 4193 never get a name and
    // so must not show up in the generated header.
    readAndCheck("MENU 128 IDR_MAINFRAME\n POPUP \"a\"\n  ITEM 57601 ID_FILE_OPEN \"開く\"\n  ITEM 57601 \"bare\"\n"
                 "  ITEM 57648 ID_WINDOW_NEW \"新規\"\n END\nEND\n"
                 "ACCELERATORS 128 IDR_MAINFRAME\n KEY 57601 ID_FILE_OPEN \"Ctrl+O\"\n KEY 57602 \"Ctrl+S\"\nEND\n"
                 "TOOLBAR 394 IDR_TOOLBOX 24 20\n BUTTON 32856 ID_TOOL_BUCKET\n BUTTON 57601\nEND\n"
                 "DIALOG 200 IDD_RENAME \"名前\" 0 0 100 50\n"
                 " CONTROL 1001 IDC_NAME EDIT \"\" 0 1 2 3 4\n CONTROL 1 IDOK BUTTON \"OK\" 0 1 2 3 4\n"
                 " CONTROL 65535 STATIC \"x\" 0 1 2 3 4\nEND\n"
                 "CURSOR 4096 IDC_CROSS \"c.png\" 1 2\nBITMAP 4608 IDB_PENCIL \"p.png\"\n"
                 "--strings\n"
                 "4097\tIDS_CPU_UNSUPPORTED\tCPU %1\n4193\t黒\n32856\tID_TOOL_BUCKET\tバケツ\n",
                 set);
    EXPECT_EQ(set.menus.at(128)[0].children[0].id, 57601u);
    EXPECT_EQ(set.menus.at(128)[0].children[0].text, QStringLiteral("開く"));
    // The name stands between the toolbar's id and its size; 24 read back as the width shows that
    // it was not taken for one of the numbers.
    EXPECT_EQ(set.toolbars.at(394).buttonWidth, 24);
    EXPECT_EQ(set.toolbars.at(394).buttons, (std::vector<unsigned>{32856, 57601}));
    EXPECT_EQ(set.dialogs.at(200).caption, QStringLiteral("名前"));
    // The kind is also a bare word, so the parser has to tell it from a name. "1 IDOK BUTTON" has
    // a name and a kind, "65535 STATIC" has a kind only, and both must give the right kind.
    EXPECT_EQ(set.dialogs.at(200).controls[0].kind, QStringLiteral("EDIT"));
    EXPECT_EQ(set.dialogs.at(200).controls[1].kind, QStringLiteral("BUTTON"));
    EXPECT_EQ(set.dialogs.at(200).controls[2].kind, QStringLiteral("STATIC"));
    EXPECT_EQ(set.cursors.at(4096).file, QStringLiteral("c.png"));
    EXPECT_EQ(set.bitmaps.at(4608), QStringLiteral("p.png"));

    // One line a name, by kind then number; the class library's names
    // (ID_WINDOW_NEW, IDOK) and a string's command name are not repeated.
    const QByteArray header = Resources::idHeader(set, {QStringLiteral("resources/ui/a.res")});
    EXPECT_TRUE(header.contains("// resources/ui/a.res\n#pragma once\n")) << header.constData();
    const QByteArray body = header.mid(header.indexOf("#pragma once\n") + 13);
    // Within a group the order is by number and not by place in the text: ID_TOOL_BUCKET (32856)
    // comes before ID_FILE_OPEN (57601), although the menu with ID_FILE_OPEN is read first.
    EXPECT_EQ(body, QByteArray("\n// Commands: menu items, keys and toolbar buttons\n"
                               "constexpr unsigned ID_TOOL_BUCKET = 32856;\n"
                               "constexpr unsigned ID_FILE_OPEN = 57601;\n"
                               "\n// Menus, accelerator tables and toolbars\n"
                               "constexpr unsigned IDR_MAINFRAME = 128;\n"
                               "constexpr unsigned IDR_TOOLBOX = 394;\n"
                               "\n// Strings\n"
                               "constexpr unsigned IDS_CPU_UNSUPPORTED = 4097;\n"
                               "\n// Dialogs\n"
                               "constexpr unsigned IDD_RENAME = 200;\n"
                               "\n// Dialog controls\n"
                               "constexpr unsigned IDC_NAME = 1001;\n"
                               "\n// Cursors\n"
                               "constexpr unsigned IDC_CROSS = 4096;\n"
                               "\n// Bitmaps\n"
                               "constexpr unsigned IDB_PENCIL = 4608;\n"));
}

TEST(ResourceText, BadNamesFailWithTheirFileAndLine)
{
    // For a conflict the message gives the later place first and then the place where the name or
    // number was first seen. A string may carry a command's name only with the command's number:
    // 32856 as ID_TOOL_BUCKET passes in the test above, 11 as ID_A fails here. Cursors and
    // controls share the prefix IDC_, so IDC_PEN is refused for both kinds even though both uses
    // have the number 300.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        // Form.
        {"MENU 128 idr_main\nEND\n", "ui.res:1: bad name \"idr_main\""},
        {"MENU 5\n ITEM 10 ID_Open \"a\"\nEND\n", "ui.res:2: bad name \"ID_Open\""},
        {"MENU 5\n ITEM 10 ID_A ID_B \"a\"\nEND\n", "ui.res:2: a quoted text is missing"},
        {"DIALOG 9 \"d\" 0 0 1 1\n CONTROL 7 IDC-X EDIT \"\" 0 1 2 3 4\nEND\n", "ui.res:2: bad name \"IDC-X\""},
        {"--strings\n4097\tids_x\ttext\n", "ja.txt:1: bad name \"ids_x\""},
        {"--strings\n# c\n4097\tIDS_X\ta\tb\n", "ja.txt:2: a tab in the text: write it as \\t"},
        // Prefix of the kind.
        {"MENU 5 ID_MAIN\nEND\n",
         "ui.res:1: the name \"ID_MAIN\" of menu, accelerator table or toolbar 5 does not start with IDR_"},
        {"TOOLBAR 5 16 16\n BUTTON 10 IDS_BUCKET\nEND\n",
         "ui.res:2: the name \"IDS_BUCKET\" of command 10 does not start with ID_"},
        {"DIALOG 9 IDC_X \"d\" 0 0 1 1\nEND\n", "ui.res:1: the name \"IDC_X\" of dialog 9 does not start with IDD_"},
        {"CURSOR 4096 IDB_CROSS \"c.png\" 1 1\n",
         "ui.res:1: the name \"IDB_CROSS\" of cursor 4096 does not start with IDC_"},
        {"BITMAP 4608 IDC_PENCIL \"p.png\"\n",
         "ui.res:1: the name \"IDC_PENCIL\" of bitmap 4608 does not start with IDB_"},
        {"--strings\n4097\tID_CPU\ttext\n", "ja.txt:1: the name \"ID_CPU\" of string 4097 does not start with IDS_"},
        {"MENU 5\n ITEM 10 ID_A \"a\"\nEND\n--strings\n11\tID_A\ttext\n",
         "ja.txt:1: \"ID_A\" names 11 here and 10 at ui.res:2"},
        // One name, one number, one kind.
        {"MENU 5\n ITEM 10 ID_A \"a\"\n ITEM 11 ID_A \"b\"\nEND\n",
         "ui.res:3: \"ID_A\" names 11 here and 10 at ui.res:2"},
        {"MENU 5\n ITEM 10 ID_A \"a\"\nEND\nACCELERATORS 5\n KEY 10 ID_B \"F5\"\nEND\n",
         "ui.res:5: command 10 is named \"ID_B\" here and \"ID_A\" at ui.res:2"},
        {"MENU 5 IDR_MAIN\nEND\nTOOLBAR 5 IDR_TOOLS 16 16\nEND\n",
         "ui.res:3: menu, accelerator table or toolbar 5 is named \"IDR_TOOLS\" here and \"IDR_MAIN\" at ui.res:1"},
        {"CURSOR 300 IDC_PEN \"c.png\" 1 1\nDIALOG 9 \"d\" 0 0 1 1\n CONTROL 300 IDC_PEN EDIT \"\" 0 1 2 3 4\nEND\n",
         "ui.res:3: \"IDC_PEN\" names a control here and a cursor at ui.res:1"},
        {"--strings\n4097\tIDS_A\ta\n4097\tIDS_B\tb\n",
         "ja.txt:2: string 4097 is named \"IDS_B\" here and \"IDS_A\" at ja.txt:1"},
        // The class library's names keep their numbers.
        {"MENU 5\n ITEM 57649 ID_WINDOW_NEW \"a\"\nEND\n",
         "ui.res:2: \"ID_WINDOW_NEW\" is the class library's name of 57648, not 57649"},
        {"DIALOG 9 \"d\" 0 0 1 1\n CONTROL 2 IDOK BUTTON \"\" 0 1 2 3 4\nEND\n",
         "ui.res:2: \"IDOK\" is the class library's name of 1, not 2"},
    };
    for (const auto& c : cases) {
        Resources::ResourceSet set;
        try {
            readAndCheck(c.text, set);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Resources::ResourceError& e) {
            // The text is printed with a mismatch because many cases fail at the same line of
            // ui.res, and the message alone would not tell which case it was.
            EXPECT_STREQ(e.what(), c.error) << c.text;
        }
    }
}

// The checker's list of the class library's names holds to its headers.
TEST(ResourceText, PlatformNamesAreTheClassLibrarys)
{
    // Pairs each spelled name with the value the headers give it, so a constant that changes in a
    // header without a change in the checker's list fails below. A name added to that list needs
    // an entry here as well.
    const std::map<std::string, unsigned> defined = {
        {"IDOK", IDOK},
        {"IDCANCEL", IDCANCEL},
        {"IDABORT", IDABORT},
        {"IDRETRY", IDRETRY},
        {"IDIGNORE", IDIGNORE},
        {"IDYES", IDYES},
        {"IDNO", IDNO},
        {"ID_SEPARATOR", ID_SEPARATOR},
        {"AFX_IDW_STATUS_BAR", AFX_IDW_STATUS_BAR},
        {"AFX_IDW_TOOLBAR", AFX_IDW_TOOLBAR},
        {"AFX_IDW_MENUBAR", AFX_IDW_MENUBAR},
        {"AFX_IDW_FIRST_USER_TOOLBAR", AFX_IDW_FIRST_USER_TOOLBAR},
        {"AFX_IDW_LAST_USER_TOOLBAR", AFX_IDW_LAST_USER_TOOLBAR},
        {"ID_APPLY_NOW", ID_APPLY_NOW},
        {"ID_WIZBACK", ID_WIZBACK},
        {"ID_WIZNEXT", ID_WIZNEXT},
        {"ID_WIZFINISH", ID_WIZFINISH},
        {"ID_FILE_MRU_FILE1", ID_FILE_MRU_FILE1},
        {"ID_FILE_MRU_LAST", ID_FILE_MRU_LAST},
        {"AFX_IDW_PANE_FIRST", AFX_IDW_PANE_FIRST},
        {"AFX_IDS_IDLEMESSAGE", AFX_IDS_IDLEMESSAGE},
        {"ID_WINDOW_NEW", ID_WINDOW_NEW},
        {"ID_WINDOW_ARRANGE", ID_WINDOW_ARRANGE},
        {"ID_WINDOW_CASCADE", ID_WINDOW_CASCADE},
        {"ID_WINDOW_TILE_HORZ", ID_WINDOW_TILE_HORZ},
        {"ID_WINDOW_TILE_VERT", ID_WINDOW_TILE_VERT},
    };
    // The loop below only finds names that the checker lists and this map lacks. Comparing the
    // sizes catches the opposite case, a name in the map that the checker's list has lost.
    EXPECT_EQ(Resources::platformNames().size(), defined.size());
    for (const Resources::PlatformName& p : Resources::platformNames()) {
        // Has to end the test on an unknown name, since at() in the next line would throw for it.
        ASSERT_TRUE(defined.count(p.name)) << p.name;
        EXPECT_EQ(defined.at(p.name), p.id) << p.name;
    }
}

TEST(Resources, TheLaunchersMenusAndStringsLoadByNumber)
{
    auto menu = AfxLoadMenu(128);
    ASSERT_NE(menu, nullptr);
    CMenu* file = menu->GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetMenuItemID(0), 57601u);
    // A number without a menu gives a null pointer rather than an empty menu, so callers can test
    // for it. The bitmap loader below signals the same case with a null image.
    EXPECT_EQ(AfxLoadMenu(4242), nullptr);
    ASSERT_NE(AfxLoadAccelerators(128), nullptr);
    EXPECT_EQ(AfxLoadString(4305), QStringLiteral("起動時のエラー"));
    EXPECT_TRUE(AfxLoadBitmap(1).isNull());
}

TEST(Resources, TheContextMenusToolbarsDialogsAndBitmapsAreEntered)
{
    // The context menus of the context-menu manager's table (300 has no
    // items in the launcher's description and is not entered).
    for (UINT id : {288u, 289u, 290u, 291u, 292u, 293u, 298u, 299u, 304u, 311u, 315u, 319u,
                    323u, 327u, 331u, 335u, 340u, 341u, 342u, 343u, 347u, 348u, 349u}) {
        auto menu = AfxLoadMenu(id);
        ASSERT_NE(menu, nullptr) << id;
        ASSERT_NE(menu->GetSubMenu(0), nullptr) << id << " shows its first popup";
        EXPECT_GT(menu->GetSubMenu(0)->GetMenuItemCount(), 0u) << id;
    }
    auto drop = AfxLoadMenu(299);
    // These ids are not in ascending order, 36629 and 36630 standing before 36627 and 36628, so
    // the loop also shows that items keep their order from the description.
    const UINT dropItems[] = {36625, 36626, 36629, 36630, 36627, 36628};
    for (UINT i = 0; i < 6; ++i)
        EXPECT_EQ(drop->GetSubMenu(0)->GetMenuItemID(i), dropItems[i]);
    auto build = AfxLoadMenu(347);
    EXPECT_EQ(build->GetSubMenu(0)->actionAt(0)->text(), QStringLiteral("ビルドの設定..."));

    const auto& set = AfxResources();
    // Checked first because at() throws for a missing number, which would hide the plain reason
    // for the failure.
    ASSERT_EQ(set.toolbars.count(394), 1u);
    EXPECT_EQ(set.toolbars.at(394).buttons.size(), 63u) << "the tool box by position";
    // Positions count from 0 and include separators, which are stored as 0, so adding or removing
    // a separator shifts the buttons behind it. Index 62 is the last of the 63 entries.
    EXPECT_EQ(set.toolbars.at(394).buttons[28], 32866u);
    EXPECT_EQ(set.toolbars.at(394).buttons[62], 32802u);
    EXPECT_EQ(set.toolbars.at(382).buttons.size(), 21u);

    ASSERT_EQ(set.dialogs.count(5972), 1u);
    const Resources::DialogTemplate& rename = set.dialogs.at(5972);
    EXPECT_EQ(rename.caption, QStringLiteral("分類名を変更"));
    EXPECT_EQ(rename.rect.size(), QSize(227, 60));
    // The count guards the index below. Controls are addressed by their place in the template, so
    // a control inserted ahead of the second one breaks the next two checks.
    ASSERT_EQ(rename.controls.size(), 5u);
    EXPECT_EQ(rename.controls[1].id, 592u);
    // The field starts at 7 and is 213 wide, ending at 220, which leaves the same margin of 7 in
    // the dialog's width of 227.
    EXPECT_EQ(rename.controls[1].rect, QRect(7, 18, 213, 14));
    for (UINT id : {5648u, 5969u, 5970u, 5971u})
        EXPECT_EQ(set.dialogs.count(id), 1u) << id;

    // The pencil stamps load by number.
    const QImage pencil = AfxLoadBitmap(4608);
    // Needed beside the comparison that follows: two null images compare equal, so without this
    // check the test would pass if neither image could be loaded.
    EXPECT_FALSE(pencil.isNull());
    EXPECT_EQ(pencil, QImage(QStringLiteral(":/celvane/bitmaps/4608.png")));
    EXPECT_FALSE(AfxLoadBitmap(4638).isNull());
}

TEST(Resources, BundlesRegisterOnlyWhenTheManifestListsThem)
{
    QTemporaryDir dir;
    const QString rcc = QStringLiteral("/usr/lib/qt6/libexec/rcc");
    QByteArray bundle;
    if (QFile::exists(rcc)) {
        QFile qrc(dir.filePath(QStringLiteral("b.qrc")));
        qrc.open(QIODevice::WriteOnly);
        // The prefix becomes part of the path inside the bundle, so x.txt is found at
        // /bundle/x.txt below the root the bundle is registered under.
        qrc.write("<RCC><qresource prefix=\"/bundle\"><file>x.txt</file></qresource></RCC>");
        qrc.close();
        QFile x(dir.filePath(QStringLiteral("x.txt")));
        x.open(QIODevice::WriteOnly);
        x.write("bundled");
        x.close();
        QProcess::execute(rcc, {QStringLiteral("--binary"), qrc.fileName(), QStringLiteral("-o"),
                                dir.filePath(QStringLiteral("icons/icon24.rcc"))});
        QDir(dir.path()).mkpath(QStringLiteral("icons"));
        QProcess::execute(rcc, {QStringLiteral("--binary"), qrc.fileName(), QStringLiteral("-o"),
                                dir.filePath(QStringLiteral("icons/icon24.rcc"))});
        QFile made(dir.filePath(QStringLiteral("icons/icon24.rcc")));
        if (made.open(QIODevice::ReadOnly))
            bundle = made.readAll();
    }
    // Covers both a machine without rcc and a run of rcc that made no file; in either case the
    // test is skipped and does not fail.
    if (bundle.isEmpty())
        GTEST_SKIP() << "no rcc to make a bundle";
    const QByteArray digest = QCryptographicHash::hash(bundle, QCryptographicHash::Sha256);
    // Relative to the folder given to AfxSetCheckedFiles. The same string is the key in the list
    // of checked files and the argument for registering, so the two have to agree.
    const QString name = QStringLiteral("icons/icon24.rcc");
    // A registered bundle stays for the process: each run maps it under a
    // root of its own, which nothing holds before.
    static int run = 0;
    const QString root = QStringLiteral("/resources-test-%1").arg(++run);
    const QString inside = u':' + root + QStringLiteral("/bundle/x.txt");

    // From here each step changes one thing: no entry, then an entry whose size is one too large,
    // then the right size with a wrong digest of 32 bytes, the length of a SHA-256. Only the entry
    // with both values right may register.
    AfxSetCheckedFiles(dir.path(), {});
    EXPECT_FALSE(AfxRegisterResourceBundle(name, root)) << "not listed";
    AfxSetCheckedFiles(dir.path(), {{name, bundle.size() + 1, digest}});
    EXPECT_FALSE(AfxRegisterResourceBundle(name, root)) << "size differs";
    AfxSetCheckedFiles(dir.path(), {{name, bundle.size(), QByteArray(32, 'x')}});
    EXPECT_FALSE(AfxRegisterResourceBundle(name, root)) << "digest differs";
    // Must come before the successful registration, as it shows that the three refusals left
    // nothing mapped under the root.
    EXPECT_FALSE(QFile::exists(inside));
    AfxSetCheckedFiles(dir.path(), {{name, bundle.size(), digest}});
    EXPECT_TRUE(AfxRegisterResourceBundle(name, root));
    QFile registered(inside);
    ASSERT_TRUE(registered.open(QIODevice::ReadOnly));
    EXPECT_EQ(registered.readAll(), QByteArray("bundled"));

    // A check that keeps the bytes hands them to the registration: the
    // bundle is registered as it was checked, without reading or hashing
    // the file again, also when the file changed since. Kept bytes that are
    // let go leave the registration to check the file as it is.
    static int digests = 0;
    // Set back by hand because the initializer of a static runs once in a process, and a repeated
    // run of the test would otherwise start from the old count. It is static so that the lambda
    // below can count without capturing anything.
    digests = 0;
    AfxSetCheckedFileDigest([](const unsigned char* data, std::size_t size, unsigned char* digest) {
        ++digests;
        const QByteArray d = QCryptographicHash::hash(
            QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)), QCryptographicHash::Sha256);
        // The hook writes its result into the caller's buffer, and the 32 bytes copied are the
        // full length of a SHA-256.
        std::memcpy(digest, d.constData(), 32);
    });
    // A failed ASSERT returns from the test at once; the guard takes the hook out on that path
    // too, so later tests do not run with it.
    const auto unhook = qScopeGuard([] { AfxSetCheckedFileDigest(nullptr); });
    AfxSetCheckedFiles(dir.path(), {{name, bundle.size(), digest}});
    // The second argument asks for the checked bytes to be kept, which is what lets the
    // registration further down succeed after the file has changed.
    ASSERT_TRUE(AfxVerifyCheckedFile(name, true));
    EXPECT_EQ(digests, 1) << "the check takes the digest it was handed";
    QByteArray changed = bundle;
    // Flips one bit of the last byte. The size stays the same, so the changed file can only be
    // told from the listed one by its digest.
    changed[changed.size() - 1] = char(changed[changed.size() - 1] ^ 0x01);
    QFile rewrite(dir.filePath(name));
    ASSERT_TRUE(rewrite.open(QIODevice::WriteOnly | QIODevice::Truncate));
    rewrite.write(changed);
    rewrite.close();
    // A new root is needed because the bundle registered earlier still occupies the first one.
    const QString keptRoot = QStringLiteral("/resources-test-%1").arg(++run);
    EXPECT_TRUE(AfxRegisterResourceBundle(name, keptRoot));
    EXPECT_EQ(digests, 1) << "registered from the checked bytes";
    QFile fromKept(u':' + keptRoot + QStringLiteral("/bundle/x.txt"));
    ASSERT_TRUE(fromKept.open(QIODevice::ReadOnly));
    EXPECT_EQ(fromKept.readAll(), QByteArray("bundled"));
    // Taken once: a second registration checks the changed file and refuses.
    EXPECT_FALSE(AfxRegisterResourceBundle(name, QStringLiteral("/resources-test-%1").arg(++run)));
    // The count going from 1 to 2 shows that this attempt hashed the file on disk, the kept bytes
    // having been used up by the registration before it.
    EXPECT_EQ(digests, 2);
    ASSERT_FALSE(AfxVerifyCheckedFile(name, true)) << "the changed file fails its check";
    // Puts the original bytes back so that the check below passes and keeps them once more, ready
    // to be released.
    ASSERT_TRUE(rewrite.open(QIODevice::WriteOnly | QIODevice::Truncate));
    rewrite.write(bundle);
    rewrite.close();
    ASSERT_TRUE(AfxVerifyCheckedFile(name, true));
    AfxReleaseKeptCheckedFiles();
    ASSERT_TRUE(rewrite.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // With the changed file on disk, the last registration could succeed only from kept bytes. Its
    // refusal therefore shows that the release really dropped them.
    rewrite.write(changed);
    rewrite.close();
    EXPECT_FALSE(AfxRegisterResourceBundle(name, QStringLiteral("/resources-test-%1").arg(++run)))
        << "let go: the file is checked again";
    // Empties the list of checked files, which would otherwise still name a folder that is deleted
    // when the test ends.
    AfxSetCheckedFiles(QString(), {});
}

namespace {

// A window that records the commands an accelerator sends it.
struct CommandRecorder : CWnd {
    bool OnCommand(WPARAM w, LPARAM) override
    {
        // The command id is the low 16 bits of the parameter. In Windows messages the high word
        // tells where the command came from, so it is masked off before the comparison.
        commands.push_back(UINT(w & 0xFFFF));
        return true;
    }
    std::vector<UINT> commands;
};

} // namespace

// The image frames' tables (line, paint, cel, reference) send their view
// commands; numeric-pad keys are keys of their own, not the main
// keyboard's digits and plus.
TEST(Resources, ImageFrameKeysAndTheNumericPad)
{
    // Qt reports the same key code for a digit on the pad and on the main keyboard; the second
    // argument tells them apart. Key_0 gives VK_NUMPAD0 with true and the character '0' with
    // false.
    EXPECT_EQ(InputKeys::virtualKey(Qt::Key_0, true), VK_NUMPAD0);
    EXPECT_EQ(InputKeys::virtualKey(Qt::Key_7, true), VK_NUMPAD0 + 7);
    EXPECT_EQ(InputKeys::virtualKey(Qt::Key_0, false), UINT('0'));
    EXPECT_EQ(InputKeys::virtualKey(Qt::Key_Plus, true), VK_ADD);
    EXPECT_EQ(InputKeys::virtualKey(Qt::Key_Plus, false), VK_OEM_PLUS);
    // On a Japanese keyboard the semicolon and the plus sign share one key, so both Qt keys have
    // to give VK_OEM_PLUS, while the colon has a key of its own, VK_OEM_1.
    EXPECT_EQ(InputKeys::virtualKey(Qt::Key_Semicolon, false), VK_OEM_PLUS);
    EXPECT_EQ(InputKeys::virtualKey(Qt::Key_Colon, false), VK_OEM_1);
    EXPECT_EQ(InputKeys::virtualKey(Qt::Key_Slash, false), VK_OEM_2);
    EXPECT_EQ(InputKeys::virtualKey(Qt::Key_Slash, true), VK_DIVIDE);
    EXPECT_EQ(InputKeys::virtualKey(Qt::Key_Home, true), VK_HOME) << "the pad's Home without Num Lock";

    CommandRecorder target;
    ASSERT_TRUE(target.CreateEx(new QWidget));
    struct Case {
        UINT vk;
        Qt::KeyboardModifiers modifiers;
        UINT command; // 0: not translated
    };
    // The rows with command 0 are the main keyboard's counterparts of pad keys: Ctrl with the
    // pad's 0 sends 32970, Ctrl with the main 0 sends nothing. Adding Alt on the pad selects 32969
    // instead, so modifiers have to match exactly. VK_F1 + 8 is F9.
    const Case cases[] = {
        {VK_ADD, Qt::ControlModifier, 32967},
        {VK_OEM_PLUS, Qt::ControlModifier, 0},
        {VK_SUBTRACT, Qt::ControlModifier, 32968},
        {VK_NUMPAD0, Qt::ControlModifier, 32970},
        {VK_NUMPAD0, Qt::ControlModifier | Qt::AltModifier, 32969},
        {UINT('0'), Qt::ControlModifier, 0},
        {VK_HOME, Qt::NoModifier, 32970},
        {VK_HOME, Qt::ControlModifier, 32971},
        {VK_INSERT, Qt::NoModifier, 32996},
        {VK_DELETE, Qt::NoModifier, 32999},
        {VK_F1 + 8, Qt::NoModifier, 32997},
        {UINT('A'), Qt::NoModifier, 32973},
        {UINT('G'), Qt::NoModifier, 32856},
        {UINT('P'), Qt::NoModifier, 32853},
    };
    // The same cases run against all four tables, so a key changed in one of them has to be
    // changed in the others or be taken out of the shared list.
    for (unsigned id : {272u, 273u, 274u, 275u}) {
        const auto* table = AfxLoadAccelerators(id);
        ASSERT_NE(table, nullptr) << id;
        for (const Case& c : cases) {
            // The key message has no field for modifiers; the translation takes them from
            // InputKeys, so they must be set before the call.
            InputKeys::setModifiers(c.modifiers);
            target.commands.clear();
            const MSG msg{target.GetSafeHwnd(), WM_KEYDOWN, c.vk, 0, 0, {}};
            EXPECT_EQ(AfxTranslateAccelerator(&target, *table, &msg), c.command != 0) << id << " " << c.vk;
            // Delivers events waiting in Qt's queue, so that a command sent by way of the queue
            // has arrived before the comparison.
            QCoreApplication::sendPostedEvents();
            // Compares the whole list, so a command sent twice fails as well as a wrong one, and a
            // key without a command must leave the list empty.
            EXPECT_EQ(target.commands, c.command ? std::vector<UINT>{c.command} : std::vector<UINT>{}) << id;
        }
    }
    // The modifiers are shared state: Ctrl or Alt left set here would change how later tests
    // translate their keys.
    InputKeys::setModifiers(Qt::NoModifier);
    target.DestroyWindow();
}
