/*
 * Checks a recent-file history that works on a list it is given through setList, over real files
 * in a temporary folder. The fixture points the application's settings folder there and replaces
 * the message box by a hook that records each question and returns a preset answer. The tests then
 * look up paths, build the menu and clear the list, and also try each of these with no list bound.
 */
#include "pane/dockable/wnd/file_history.h"

#include "afx/app/winapp.h"
#include "afx/doc/recent_file_list.h"
#include "afx/wnd/menu.h"
#include "main/celvane_app.h"
#include "support/recording_cmd_ui.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Kestrova {
namespace {

constexpr UINT firstCommand = 33026;

// A recent list of the cut pane's command range over three files of a
// temporary settings folder, the last one deleted after it was listed.
struct HistoryFixture : ::testing::Test {
    QTemporaryDir folder;
    // Copied while the fixture is constructed, before SetUp overwrites the global that TearDown
    // has to put back.
    fos::wpath_class oldSettingsFolder = theApp.settingsFolder;
    CRecentFileList list{firstCommand - ID_FILE_MRU_FILE1, QStringLiteral("Test"), QStringLiteral("File%d"), 16};
    std::vector<QString> asked;
    AfxMessageBoxHook oldHook;
    int answer = IDNO;

    void SetUp() override
    {
        theApp.settingsFolder = fos::wpath_class(folder.path());
        // The newest entry goes to the front, so adding in this order gives a.txt at 0, b.txt at 1
        // and gone.txt at 2.
        for (const char* name : {"gone.txt", "b.txt", "a.txt"}) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            list.Add(file.fileName());
        }
        ASSERT_TRUE(QFile::remove(folder.filePath(QStringLiteral("gone.txt"))));
        oldHook = AfxSetMessageBoxHook([this](const QString& text, const QString&, unsigned) {
            asked.push_back(text);
            return answer;
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it must be taken out before the fixture is destroyed.
        AfxSetMessageBoxHook(oldHook);
        theApp.settingsFolder = oldSettingsFolder;
    }
};

TEST_F(HistoryFixture, ExistingPathsOnly)
{
    FileHistory history;
    fos::wpath_class path;
    EXPECT_FALSE(history.GetExistingPath(0, path)); // no list yet
    history.setList(&list);
    EXPECT_TRUE(history.GetExistingPath(0, path));
    EXPECT_EQ(path.toQString(), folder.filePath(QStringLiteral("a.txt")));
    EXPECT_FALSE(history.GetExistingPath(2, path)); // deleted
    EXPECT_FALSE(history.GetExistingPath(3, path)); // empty slot
    EXPECT_FALSE(history.GetExistingPath(16, path));
    // Converts to the largest 32-bit value, which the range check has to refuse just like 16, the
    // first index past the list.
    EXPECT_FALSE(history.GetExistingPath(std::uint32_t(-1), path));
    EXPECT_EQ(list[2], folder.filePath(QStringLiteral("gone.txt"))); // untouched
}

TEST_F(HistoryFixture, MenuDropsMissingEntriesAndLeavesTheWorkingFolder)
{
    FileHistory history;
    history.setList(&list);
    const QString working = QDir::currentPath();
    CMenu menu;
    menu.AppendMenu(0, firstCommand, QStringLiteral("履歴から開く"));
    Kestrova::Test::RecordingUI ui(firstCommand);
    ui.m_pMenu = &menu;
    ui.m_nIndex = 0;
    // Unlike the path lookup, updating the menu does empty the entry of a missing file. The single
    // placeholder item gives way to the two files that remain, numbered from the first command.
    history.UpdateMenu(&ui);
    EXPECT_EQ(QDir::currentPath(), working);
    EXPECT_EQ(list.m_strCurrentFolder, folder.path());
    EXPECT_EQ(list.m_nMaxDisplayLength, 256);
    EXPECT_TRUE(list[2].isEmpty());
    ASSERT_EQ(menu.GetMenuItemCount(), 2u);
    EXPECT_EQ(menu.GetMenuItemID(0), firstCommand);
    EXPECT_EQ(menu.GetMenuItemID(1), firstCommand + 1);
    EXPECT_TRUE(menu.actionAt(0)->text().contains(QStringLiteral("a.txt")));

    // A popup item, or no list, is disabled.
    CMenu sub;
    Kestrova::Test::RecordingUI popup(firstCommand);
    // Set beforehand, so that a false afterwards can come only from the update.
    popup.enabled = true;
    popup.m_pSubMenu = &sub;
    history.UpdateMenu(&popup);
    EXPECT_FALSE(popup.enabled);
    FileHistory unbound;
    Kestrova::Test::RecordingUI none(firstCommand);
    none.enabled = true;
    unbound.UpdateMenu(&none);
    EXPECT_FALSE(none.enabled);
}

TEST_F(HistoryFixture, ClearAsksAndOnlyYesEmpties)
{
    // The argument selects the wording about cuts, while the default-constructed history below
    // asks about files.
    FileHistory cut(5889);
    cut.setList(&list);
    Kestrova::Test::RecordingUI ui(33042);
    cut.UpdateClearCommand(&ui);
    EXPECT_TRUE(ui.enabled);

    answer = IDNO;
    cut.ClearWithPrompt();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], QStringLiteral("最近使ったカットの履歴を消去します。よろしいですか？"));
    EXPECT_FALSE(list[0].isEmpty());

    FileHistory other;
    other.setList(&list);
    answer = IDYES;
    other.ClearWithPrompt();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], QStringLiteral("最近使ったファイルの履歴を消去します。よろしいですか？"));
    for (int i = 0; i < list.GetSize(); ++i)
        EXPECT_TRUE(list[i].isEmpty()) << i;
    // Both histories share one list, so clearing through the other one disables this one's command
    // too.
    cut.UpdateClearCommand(&ui);
    EXPECT_FALSE(ui.enabled);

    // An empty first entry disables the command even with later entries.
    list[1] = folder.filePath(QStringLiteral("b.txt"));
    ui.enabled = true;
    cut.UpdateClearCommand(&ui);
    EXPECT_FALSE(ui.enabled);
    FileHistory unbound;
    // With no list it returns before asking, so the count of questions stays at 2.
    unbound.ClearWithPrompt();
    EXPECT_EQ(asked.size(), 2u);
}

} // namespace
} // namespace Kestrova
