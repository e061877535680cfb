// The batch build dialog offscreen over fixture cuts: the buttons per list
// and selection, a listed folder selected rather than added twice, folders
// that are no cut, removal of selected rows (at most 1000) and of all rows,
// the list and buttons through the commands;
// grabbed to PNG.
#include "dialog/build/build_dirs_dlg.h"

#include "afx/app/winapp.h"
#include "afx/dlg/controls.h"
#include "common/file/file.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"
#include "dialog/build/cut_fixture.h"
#include "dialog/build/modal_steps.h"

#include <QAbstractButton>
#include <QDialog>
#include <QListWidget>

#include <gtest/gtest.h>

#include <optional>

using namespace Kestrova;
using BuildTest::Answer;
using BuildTest::CutFixture;
using BuildTest::grab;
using BuildTest::runModal;

namespace {

// Settings, remove, clear, start.
std::vector<bool> buttons(BuildDirsDlg& d)
{
    return {d.settingsButton->IsWindowEnabled(), d.removeButton->IsWindowEnabled(), d.clearButton->IsWindowEnabled(),
            d.startButton->IsWindowEnabled()};
}

int selectedRows(BuildDirsDlg& d) { return d.list->GetSelCount(); }

} // namespace

TEST(BuildDirsDlg, NoCutGivesAnEmptyListWithTheButtonsOff)
{
    BuildDirsDlg d(true, {}, nullptr);
    runModal(d, {[&] {
                 EXPECT_EQ(d.list->GetCount(), 0);
                 EXPECT_EQ(buttons(d), (std::vector<bool>{false, false, false, false}));
                 EXPECT_NE(d.GetDlgItemText(512), LoadStringToWstr(12592));
                 d.EndModalLoop(IDCANCEL);
             }});
}

TEST(BuildDirsDlg, AddSelectRemoveAndClear)
{
    CutFixture one, two;
    one.folders({"A"});
    two.folders({"B"});
    const fos::wpath_class plain = one.root() / "plain";
    File::makeFolder(plain, File::Bound::usersOwnFile());
    BuildDirsDlg d(false, one.cut(), nullptr);
    ASSERT_EQ(d.cuts.size(), 1u);
    Answer yes(IDYES);
    runModal(d, {[&] {
                 EXPECT_EQ(d.GetDlgItemText(512), LoadStringToWstr(12592));
                 ASSERT_EQ(d.list->GetCount(), 1);
                 EXPECT_EQ(d.list->list()->item(0)->text(), one.cut().toQString());
                 EXPECT_EQ(buttons(d), (std::vector<bool>{false, false, true, true}));

                 d.AddChosen(two.cut());
                 ASSERT_EQ(d.cuts.size(), 2u);
                 EXPECT_TRUE(d.list->list()->item(1)->isSelected());
                 EXPECT_EQ(buttons(d), (std::vector<bool>{true, true, true, true}));

                 // A listed folder, in other case, selects its row and adds nothing.
                 d.AddChosen(fos::wpath_class(one.cut().toQString().toUpper()));
                 EXPECT_EQ(d.cuts.size(), 2u);
                 EXPECT_TRUE(d.list->list()->item(0)->isSelected());
                 EXPECT_FALSE(d.list->list()->item(1)->isSelected());

                 // A folder that is no cut is refused (no conversion without a frame).
                 EXPECT_FALSE(d.AddFolder(plain));
                 EXPECT_FALSE(d.AddFolder({}));
                 EXPECT_EQ(d.cuts.size(), 2u);

                 d.OnRemoveSelected();
                 ASSERT_EQ(d.cuts.size(), 1u);
                 EXPECT_EQ(d.cuts.front()->cut().dir(), two.cut());
                 EXPECT_EQ(selectedRows(d), 0);
                 EXPECT_EQ(buttons(d), (std::vector<bool>{false, false, true, true}));

                 d.OnRemoveAll();
                 EXPECT_TRUE(d.cuts.empty());
                 EXPECT_EQ(d.list->GetCount(), 0);
                 EXPECT_EQ(buttons(d), (std::vector<bool>{false, false, false, false}));
                 EXPECT_EQ(yes.texts, (QStringList{LoadStringToWstr(4183), LoadStringToWstr(4184)}));

                 d.AddChosen(one.cut());
                 grab(d, QStringLiteral("build-dirs-dialog.png"));
                 d.EndModalLoop(IDOK);
             }});
}

TEST(BuildDirsDlg, OneRemovalTakesAtMostTheFirstThousandSelectedRows)
{
    CutFixture f;
    f.folders({"A"});
    BuildDirsDlg d(true, {}, nullptr);
    for (int i = 0; i < BuildDirsDlg::maxRemoved + 1; ++i)
        d.cuts.push_back(std::make_unique<BuildOptions>(f.cut()));
    BuildOptions* last = d.cuts.back().get();
    Answer yes(IDYES);
    runModal(d, {[&] {
                 d.list->SetSel(-1, true);
                 EXPECT_EQ(selectedRows(d), BuildDirsDlg::maxRemoved + 1);
                 d.OnRemoveSelected();
                 ASSERT_EQ(d.cuts.size(), 1u);
                 EXPECT_EQ(d.cuts.front().get(), last);
                 EXPECT_EQ(selectedRows(d), 0);
                 d.EndModalLoop(IDCANCEL);
             }});
}

// The list's selection notices and the buttons' clicks reach the dialog
// through its command table: a click on a row updates the buttons, remove
// and clear ask and act, and a refused question changes nothing.
TEST(BuildDirsDlg, TheListAndTheButtonsReachTheirCommands)
{
    CutFixture one, two;
    one.folders({"A"});
    two.folders({"B"});
    BuildDirsDlg d(false, one.cut(), nullptr);
    d.AddFolder(two.cut());
    runModal(d, {[&] {
                 ASSERT_EQ(d.list->GetCount(), 2);
                 EXPECT_EQ(buttons(d), (std::vector<bool>{false, false, true, true}));
                 d.list->list()->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
                 EXPECT_EQ(buttons(d), (std::vector<bool>{true, true, true, true}));
                 {
                     Answer no(IDNO);
                     d.removeButton->button()->click();
                     d.clearButton->button()->click();
                     EXPECT_EQ(no.texts, (QStringList{LoadStringToWstr(4183), LoadStringToWstr(4184)}));
                     EXPECT_EQ(d.cuts.size(), 2u);
                 }
                 Answer yes(IDYES);
                 d.removeButton->button()->click();
                 ASSERT_EQ(d.cuts.size(), 1u);
                 EXPECT_EQ(d.cuts.front()->cut().dir(), one.cut());
                 d.clearButton->button()->click();
                 EXPECT_TRUE(d.cuts.empty());
                 EXPECT_EQ(buttons(d), (std::vector<bool>{false, false, false, false}));
                 d.EndModalLoop(IDCANCEL);
             }});
}

// "←表に追加" starts at the cut of the row the caret is on.
TEST(BuildDirsDlg, AddStartsAtTheCaretsCut)
{
    CutFixture one;
    one.folders({"A"});
    std::optional<Dialog::FileRequest> asked;
    const auto previous = Dialog::setFileDialogHook([&](const Dialog::FileRequest& request) {
        asked = request;
        return std::optional<Dialog::FileAnswer>();
    });
    BuildDirsDlg d(false, one.cut(), nullptr);
    ASSERT_EQ(d.cuts.size(), 1u);
    runModal(d, {[&] {
                 d.list->SetCaretIndex(0);
                 d.OnAdd();
                 d.EndModalLoop(IDCANCEL);
             }});
    Dialog::setFileDialogHook(previous);
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(fos::wpath_class(asked->folder), one.cut());
}
