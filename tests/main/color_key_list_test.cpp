// Colour-key list files: the bytes on disk, the reader's rules, and a load
// that changes the lists only after the whole file was read.
#include "main/color_key_list.h"

#include "common/error/error_msg_dlg.h"
#include "common/ui/file_dialogs.h"

#include "afx/app/winapp.h"
#include "afx/dlg/controls.h"
#include "afx/wnd/menu.h"
#include "common/app/app_base.h"

#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Kestrova;

namespace {

// File dialogs and message boxes are answered by hooks here, so a save and the load after it both
// use the one file at path and no window waits for a user.
class ColorKeyFiles : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath(QStringLiteral("keys.csv"));
        // path is read through this when the hook runs, so the hook must not outlive the fixture;
        // TearDown puts the old one back.
        previousDialog = Dialog::setFileDialogHook([this](const Dialog::FileRequest&) {
            return std::optional<Dialog::FileAnswer>(Dialog::FileAnswer{{path}, 0});
        });
        previousBox = AfxSetMessageBoxHook([this](const QString& text, const QString&, unsigned type) {
            boxes.push_back(text);
            // The low four bits of type hold the button set and the icon sits above them, so a
            // yes/no question with an icon still matches: 0x24 & 0xF is 4, MB_YESNO. Any other box
            // gets IDOK.
            return (type & 0xF) == MB_YESNO ? answer : IDOK;
        });
        // theErrDlg is shared by the whole program; emptying it before and after keeps one test's
        // messages out of another's checks.
        theErrDlg.TakeAllMessages();
    }
    void TearDown() override
    {
        Dialog::setFileDialogHook(previousDialog);
        AfxSetMessageBoxHook(previousBox);
        theErrDlg.TakeAllMessages();
    }
    // A failed ASSERT_TRUE returns from this helper only, which is why it must return void. The
    // bytes reach the disk when out is closed at the end of the scope.
    void write(const QByteArray& bytes)
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    QByteArray read() const
    {
        // A missing file and an empty one both give an empty array.
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    QString path;
    // Read at the time of the question, so a test sets it just before the load it is meant for.
    int answer = IDYES;
    std::vector<QString> boxes;
    Dialog::FileDialogHook previousDialog;
    AfxMessageBoxHook previousBox;
};

} // namespace

TEST_F(ColorKeyFiles, ASavedListIsCp932WithCrLfAndLoadsBackWithoutDuplicates)
{
    const std::vector<std::uint32_t> colors = {0xFFFFFF, 0xFF0000, 0xFF, 0x000000};
    const QStringList names = {QStringLiteral("白"), QStringLiteral("赤"), QStringLiteral("blue"),
                               QStringLiteral("黒")};
    ASSERT_EQ(SaveColorKeyList(colors, names, nullptr), 1);
    const QByteArray bytes = read();
    // 94 92 are the CP932 bytes of 白. The name comes before the colour, which is lower-case hex
    // without padding: 0xFF is "ff" and black is "0".
    EXPECT_TRUE(bytes.startsWith(QByteArray("\"\x94\x92\",\"ffffff\"\r\n"))) << bytes.toHex().toStdString();
    EXPECT_TRUE(bytes.contains("\"blue\",\"ff\"\r\n"));
    EXPECT_TRUE(bytes.endsWith("\",\"0\"\r\n"));
    EXPECT_EQ(bytes.count('\n'), 4);

    std::vector<std::uint32_t> loadedColors = colors;
    QStringList loadedNames = names;
    // Yes adds the file's pairs to the lists. All four are there already, so nothing may grow.
    answer = IDYES;
    ASSERT_EQ(LoadColorKeyList(loadedColors, loadedNames, 0xFFFFFF, QStringLiteral("白"), nullptr), 1);
    EXPECT_EQ(loadedColors, colors) << "every pair is present already";
    EXPECT_EQ(loadedNames, names);

    answer = IDNO;
    // No replaces the lists: 0x123456 must vanish, the pair to keep goes in first, and the file's
    // own 白 is then a duplicate, which leaves four entries and not five.
    loadedColors = {0x123456};
    loadedNames = {QStringLiteral("old")};
    ASSERT_EQ(LoadColorKeyList(loadedColors, loadedNames, 0xFFFFFF, QStringLiteral("白"), nullptr), 1);
    EXPECT_EQ(loadedColors, colors) << "No: the pair to keep first, then the file's (白 once)";
    EXPECT_EQ(loadedNames, names);
}

TEST_F(ColorKeyFiles, NamesWithCommasAndQuotesComeBackAsTheyWere)
{
    const std::vector<std::uint32_t> colors = {1, 2, 3, 4, 5, 6};
    // Split at bare commas, "a,b" would turn into two fields and shift the colour. The last name
    // even contains quote, comma, quote, the very sequence that parts two quoted fields.
    const QStringList names = {QStringLiteral("a,b"), QStringLiteral("say \"hi\""), QStringLiteral("two,,commas"),
                               QStringLiteral("\""),  QStringLiteral(""),           QStringLiteral(",\",\",")};
    ASSERT_EQ(SaveColorKeyList(colors, names, nullptr), 1);
    std::vector<std::uint32_t> loadedColors;
    QStringList loadedNames;
    answer = IDNO;
    // With colour -1 and an empty name no pair is put in front, so the result is the file's six
    // pairs alone.
    ASSERT_EQ(LoadColorKeyList(loadedColors, loadedNames, -1, QString(), nullptr), 1);
    EXPECT_EQ(loadedColors, colors);
    EXPECT_EQ(loadedNames, names);
}

TEST_F(ColorKeyFiles, TheReaderTakesEveryFormOfLineAndSkipsEmptyOnes)
{
    // Ten lines, three of them empty: the first, the third and the last. The other seven give the
    // entries expected below, quoted or bare, with two fields or three.
    write("\r\n\"red\",\"ff0000\"\r\n\r\ngreen,00ff00\r\n\"title\",\"name\",\"ff\"\r\nx,0x10\r\n"
          "\"dup\",\"1\"\r\n\"dup\",\"2\"\r\n\"dup\",\"1\"\r\n\r\n");
    CStdioFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::typeText));
    struct Entry {
        QString title;
        QString name;
        unsigned color;
    };
    // A line of two fields gets the title "(no title)"; with three the first is the title. Colours
    // are hex with or without 0x, so 0x10 is 16.
    const Entry expected[] = {
        {"(no title)", "red", 0xFF0000}, {"(no title)", "green", 0x00FF00}, {"title", "name", 0xFF},
        {"(no title)", "x", 0x10},       {"(no title)", "dup", 1},          {"(no title)", "dup", 2},
        {"(no title)", "dup", 1},
    };
    int lines = 0;
    for (const Entry& e : expected) {
        QString title, name;
        unsigned color = 0;
        // lines belongs to the caller and runs on from call to call, skipped lines included.
        ASSERT_EQ(ReadColorCsvLine(file, title, name, color, lines), 1);
        EXPECT_EQ(title, e.title);
        EXPECT_EQ(name, e.name);
        EXPECT_EQ(color, e.color);
    }
    QString title, name;
    unsigned color = 0;
    // The last empty line is taken by this call, raising the count from 9 to 10 before the end of
    // the file gives 0.
    EXPECT_EQ(ReadColorCsvLine(file, title, name, color, lines), 0);
    EXPECT_EQ(lines, 10) << "empty lines are counted too";
    file.Close();

    std::vector<std::uint32_t> colors;
    QStringList names;
    answer = IDNO;
    // Seven entries become six: the second dup with colour 1 is dropped, dup with colour 2 stays.
    ASSERT_EQ(LoadColorKeyList(colors, names, -1, QString(), nullptr), 1);
    EXPECT_EQ(names, (QStringList{"red", "green", "name", "x", "dup", "dup"}))
        << "the same name with another colour is taken, the same pair once";
}

TEST_F(ColorKeyFiles, ABadLineShowsTheErrorAndLeavesTheListAsItWas)
{
    // In turn: one above the largest colour 0xFFFFFF, one field, four fields, digits that are not
    // hex, and no digits.
    const QByteArray bad[] = {"\"a\",\"1000000\"\r\n", "no comma\r\n", "a,b,c,ff\r\n", "a,zz\r\n", "a,\r\n"};
    for (const QByteArray& line : bad) {
        // The good line comes first, so a load that stored pairs while reading would leave "first"
        // in the lists and fail the checks.
        write("\"first\",\"1\"\r\n" + line);
        // No is tried as well because it replaces the lists: a bad file must not cost the user the
        // old entries.
        for (int choice : {IDYES, IDNO}) {
            std::vector<std::uint32_t> colors = {7};
            QStringList names = {QStringLiteral("kept")};
            answer = choice;
            boxes.clear();
            EXPECT_EQ(LoadColorKeyList(colors, names, 0xFFFFFF, QStringLiteral("白"), nullptr), 0) << line.data();
            EXPECT_EQ(colors, std::vector<std::uint32_t>{7}) << line.data();
            EXPECT_EQ(names, QStringList{QStringLiteral("kept")});
            ASSERT_EQ(boxes.size(), 2u) << "the question, then the error box";
            EXPECT_TRUE(boxes[1].contains(QStringLiteral("パレットファイル"))) << boxes[1].toStdString();
        }
    }
}

TEST_F(ColorKeyFiles, CancelsAndUnwritableCharactersAreTold)
{
    answer = IDCANCEL;
    write("\"a\",\"1\"\r\n");
    std::vector<std::uint32_t> colors = {7};
    QStringList names = {QStringLiteral("kept")};
    EXPECT_EQ(LoadColorKeyList(colors, names, -1, QString(), nullptr), 0);
    EXPECT_EQ(names, QStringList{QStringLiteral("kept")});

    // An empty optional is a cancelled dialog. previousDialog was kept in SetUp, so replacing the
    // hook in mid-test does not disturb TearDown.
    Dialog::setFileDialogHook([](const Dialog::FileRequest&) { return std::optional<Dialog::FileAnswer>(); });
    EXPECT_EQ(LoadColorKeyList(colors, names, -1, QString(), nullptr), 0);
    EXPECT_EQ(SaveColorKeyList(colors, names, nullptr), 0);
    EXPECT_EQ(read(), QByteArray("\"a\",\"1\"\r\n")) << "a cancelled save writes nothing";

    Dialog::setFileDialogHook([this](const Dialog::FileRequest&) {
        return std::optional<Dialog::FileAnswer>(Dialog::FileAnswer{{path}, 0});
    });
    // The snowman has no CP932 form: the save still succeeds with ? in its place, and the loss is
    // told through theErrDlg.
    ASSERT_EQ(SaveColorKeyList({0x10}, {QStringLiteral("snow ☃")}, nullptr), 1);
    EXPECT_EQ(read(), QByteArray("\"snow ?\",\"10\"\r\n"));
    EXPECT_TRUE(theErrDlg.TakeAllMessages().contains(QStringLiteral("CP932")));
}

TEST(ShowMenuBelow, TheMenuDropsFromTheButtonsBottomCornerOnePixelUp)
{
    QWidget window;
    window.resize(300, 200);
    auto button = CStatic::make(QStringLiteral("設定(&C)"), nullptr, 1280);
    button->widget()->setParent(&window);
    button->widget()->setGeometry(40, 30, 80, 24);
    window.show();
    CMenu menu;
    menu.AppendMenu(0, 33779, QStringLiteral("CSV読み込み"));
    std::vector<CPoint> shownAt;
    auto previous = AppBase::setPopupMenuHook([&](CMenu&, CPoint screen) {
        shownAt.push_back(screen);
        return UINT(0);
    });
    // The button is 24 pixels high with rows 0 to 23, so its last row is y 23, one above the lower
    // edge.
    const QPoint bottomLeft = button->widget()->mapToGlobal(QPoint(0, 23));
    ShowMenuBelow(button.get(), &menu, nullptr);
    button->widget()->setLayoutDirection(Qt::RightToLeft);
    ShowMenuBelow(button.get(), &menu, nullptr);
    ShowMenuBelow(button.get(), nullptr, nullptr);
    // The hook holds shownAt by reference and must be gone before the test returns.
    AppBase::setPopupMenuHook(previous);
    ASSERT_EQ(shownAt.size(), 2u) << "no menu, nothing shown";
    EXPECT_EQ(shownAt[0].x, bottomLeft.x());
    EXPECT_EQ(shownAt[0].y, bottomLeft.y());
    // Right to left, the menu's right edge meets the button's: with a menu 100 wide and the button
    // 80, it starts 20 pixels left of the button.
    EXPECT_EQ(shownAt[1].x, button->widget()->mapToGlobal(QPoint(80, 0)).x() - menu.menu()->sizeHint().width())
        << "its top-right corner at the bottom-right corner";
    EXPECT_EQ(shownAt[1].y, bottomLeft.y());
}
