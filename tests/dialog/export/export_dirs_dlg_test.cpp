// The batch export dialog offscreen over fixture cuts: the start folder,
// adding (a listed cut reopens its settings, folders that are no cut of
// this layout are refused), the common-folder marks and Start with and
// without the common folder, a sub-folder that cannot be made, cancelled
// settings, removal; grabbed to PNG.
#include "dialog/export/export_dirs_dlg.h"

#include "afx/app/winapp.h"
#include "afx/dlg/controls.h"
#include "common/file/file.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"
#include "dialog/build/modal_steps.h"
#include "dialog/export/export_dlg.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace Kestrova;
using BuildTest::Answer;
using BuildTest::grab;
using BuildTest::runModal;
using BuildTest::whenShown;

namespace {

// Makes the parent folders and then an empty file; a file already there is emptied. The ASSERT
// needs a void function and leaves just this helper, so a failed open marks the test as failed but
// lets it run on.
void touch(const fos::wpath_class& path)
{
    File::makeFolder(path.parent_path(), File::Bound::usersOwnFile());
    QFile f(path.toQString());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

struct DirsFixture : ::testing::Test {
    QTemporaryDir dir;
    Property::MainSection& main = Property::theProp.mainSection;

    void SetUp() override
    {
        // The settings belong to the whole process and a confirmed dialog writes them, so each
        // test starts from the same state: no common folder, none remembered.
        main.exportOneFolder.set(false);
        main.exportBatchFolder.set(fos::wpath_class());
    }
    fos::wpath_class root() const { return fos::wpath_class(dir.path()); }
    // A cut of this layout with one cel image in each of folders.
    fos::wpath_class cut(const char* name, std::initializer_list<const char*> folders = {"A"}) const
    {
        const fos::wpath_class c = root() / name;
        // An empty Cut.ini is enough for a folder to pass as a cut. With an empty folders list
        // that is all there is, which gives a cut without cel images.
        touch(c / "Cut.ini");
        for (const char* f : folders)
            touch(c / "_Cell" / f / "a001.tif");
        return c;
    }
    // The export dialog the next add or change opens ends with result,
    // after an optional edit of its settings.
    static void answerExport(int result, std::function<void(CExportDlg&)> edit = {})
    {
        // Both captures are copies, because the callback runs when the dialog is shown and may
        // outlast this call. Register it before the AddChosen or ChangeSettings that opens the
        // dialog. EndModalLoop ends the dialog directly, not through its OnOK or OnCancel, so the
        // result is what the test asks for.
        whenShown<CExportDlg>([result, edit](CExportDlg& d) {
            if (edit)
                edit(d);
            d.EndModalLoop(result);
        });
    }
};

// Reads the texts as the list shows them, so a mark appended to a row's path is part of the
// result.
QStringList rows(ExportDirsDlg& d)
{
    QStringList texts;
    for (int i = 0; i < d.list->GetCount(); ++i)
        texts << d.list->list()->item(i)->text();
    return texts;
}

// Start, change, remove, clear.
std::vector<bool> buttons(ExportDirsDlg& d)
{
    return {d.startButton->IsWindowEnabled(), d.changeButton->IsWindowEnabled(), d.removeButton->IsWindowEnabled(),
            d.clearButton->IsWindowEnabled()};
}

void setOneFolder(ExportDirsDlg& d, bool on)
{
    // The box is set before its handler is called, the order that a click on it gives.
    d.CheckDlgButton(1536, on ? BST_CHECKED : BST_UNCHECKED);
    d.OnOneFolder();
}

} // namespace

TEST_F(DirsFixture, StartFolderWithoutCelImagesGivesAnEmptyList)
{
    const fos::wpath_class empty = cut("empty", {});
    // An existing cut without cel images and an empty path must both open the dialog with nothing
    // listed and no button enabled.
    for (const fos::wpath_class& start : {empty, fos::wpath_class()}) {
        ExportDirsDlg d(start, nullptr);
        EXPECT_TRUE(d.cuts.empty());
        runModal(d, {[&] {
                     EXPECT_EQ(d.list->GetCount(), 0);
                     EXPECT_EQ(buttons(d), (std::vector<bool>{false, false, false, false}));
                     d.EndModalLoop(IDCANCEL);
                 }});
    }
}

TEST_F(DirsFixture, AddChangeRemoveAndRefusedFolders)
{
    // The last three are refused, each for its own reason: bare is a cut without cel images, old
    // holds TolmiProjectU.dat in place of Cut.ini, and plain holds neither.
    const fos::wpath_class one = cut("one"), two = cut("two"), bare = cut("bare", {});
    const fos::wpath_class old = root() / "old", plain = root() / "plain";
    touch(old / "TolmiProjectU.dat");
    File::makeFolder(plain, File::Bound::usersOwnFile());
    ExportDirsDlg d(one, nullptr);
    ASSERT_EQ(d.cuts.size(), 1u);
    // Answers the message boxes with Yes for as long as it lives and collects their texts, which
    // the refusals below are checked by.
    Answer boxes(IDYES);
    runModal(d, {[&] {
                     EXPECT_EQ(rows(d), QStringList{one.toQString()});
                     // Rows but no selection: only Start.
                     EXPECT_EQ(buttons(d), (std::vector<bool>{true, false, false, false}));

                     answerExport(IDOK, [](CExportDlg& e) {
                         EXPECT_EQ(e.fromBatch, 1);
                         EXPECT_EQ(e.commonFolder, 0);
                         // Serves as a mark: the next step finds it in d.cuts[1], which shows that
                         // the settings edited in the export dialog are the ones listed.
                         e.model.settings().setUpdateAll(true);
                     });
                     // The chosen folder lies two levels below the cut, yet the row must show the
                     // cut itself: two/_Cell/A is traced back to two.
                     d.AddChosen(two / "_Cell" / "A");
                 },
                 [&] {
                     ASSERT_EQ(d.cuts.size(), 2u);
                     EXPECT_TRUE(d.cuts[1]->isUpdateAll());
                     EXPECT_EQ(rows(d), (QStringList{one.toQString(), two.toQString()}));
                     EXPECT_TRUE(d.list->list()->item(1)->isSelected());
                     // The added row is selected, which is what enables change and remove here;
                     // with rows but no selection they were disabled.
                     EXPECT_EQ(buttons(d), (std::vector<bool>{true, true, true, true}));

                     // A folder inside a listed cut opens that cut's
                     // settings; cancelled, they stay as they were.
                     Export::Settings* before = d.cuts[0].get();
                     answerExport(IDCANCEL, [](CExportDlg& e) { e.model.settings().setUpdateAll(true); });
                     d.AddChosen(one / "_Cell");
                     EXPECT_EQ(d.cuts.size(), 2u);
                     // The same object is expected, not just equal values: the export dialog
                     // edited a copy, and cancelling dropped it together with its
                     // setUpdateAll(true).
                     EXPECT_EQ(d.cuts[0].get(), before);
                     EXPECT_FALSE(d.cuts[0]->isUpdateAll());
                 },
                 [&] {
                     // Confirmed, the copy takes the row's place.
                     answerExport(IDOK, [](CExportDlg& e) { e.model.settings().setUpdateAll(true); });
                     d.AddChosen(one);
                 },
                 [&] {
                     EXPECT_EQ(d.cuts.size(), 2u);
                     EXPECT_TRUE(d.cuts[0]->isUpdateAll());
                     EXPECT_TRUE(d.list->list()->item(0)->isSelected());
                     // The add had left row 1 selected. Reopening row 0 must move the selection
                     // there, not add to it.
                     EXPECT_EQ(d.list->GetSelCount(), 1);
                     // two was added after one, yet the setting now names one: choosing a listed
                     // cut again counts as adding it last.
                     EXPECT_EQ(Property::theProp.mainSection.lastAddedCutFolder.get(), one);

                     // A cancelled add lists nothing.
                     const fos::wpath_class three = cut("three");
                     answerExport(IDCANCEL);
                     d.AddChosen(three);
                 },
                 [&] {
                     EXPECT_EQ(d.cuts.size(), 2u);
                     // Emptied so that the comparison below sees the three refusals and nothing
                     // from earlier steps. No answerExport is registered for them, since a refused
                     // folder is turned down with a message box.
                     boxes.texts.clear();
                     d.AddChosen(bare);
                     d.AddChosen(old);
                     d.AddChosen(plain);
                     EXPECT_EQ(d.cuts.size(), 2u);
                     // The texts follow the order of the calls. For old and plain the refused
                     // folder comes first, then a blank line and the message that names the
                     // deciding file.
                     EXPECT_EQ(boxes.texts,
                               (QStringList{LoadStringToWstr(16625),
                                            old.toQString() + "\n\n" + to_CString1(16629, "TolmiProjectU.dat"),
                                            plain.toQString() + "\n\n" + to_CString1(16628, "Cut.ini")}));

                     // Index -1 selects all rows; taking row 0 out again leaves row 1, so the
                     // removal drops two and keeps one.
                     d.list->SetSel(-1, true);
                     d.list->SetSel(0, false);
                     d.OnRemoveSelected();
                     ASSERT_EQ(d.cuts.size(), 1u);
                     EXPECT_EQ(d.cuts[0]->dir(), one);
                     // rowFlags runs parallel to cuts, one flag for each row, so a removal has to
                     // shrink both or the flags would belong to the wrong cuts.
                     EXPECT_EQ(d.rowFlags.size(), 1u);
                     EXPECT_EQ(rows(d), QStringList{one.toQString()});
                     d.list->SetSel(0, true);
                     // The row was selected from code, so the buttons are brought in line by hand
                     // before the picture is taken.
                     d.SetButtons();
                     grab(d, QStringLiteral("export-dirs-dialog.png"));
                     d.OnRemoveAll();
                     EXPECT_TRUE(d.cuts.empty());
                     EXPECT_EQ(buttons(d), (std::vector<bool>{false, false, false, false}));
                     d.EndModalLoop(IDCANCEL);
                 }});
}

TEST_F(DirsFixture, CommonFolderGivesEachCutItsSubFolder)
{
    const fos::wpath_class one = cut("one"), two = cut("two");
    const fos::wpath_class out = root() / "out";
    File::makeFolder(out, File::Bound::usersOwnFile());
    // Has to be set before the dialog is made: the row listed by the constructor already carries
    // flag 1, the mark of settings made for the common folder.
    main.exportOneFolder.set(true);
    ExportDirsDlg d(one, nullptr);
    ASSERT_EQ(d.rowFlags, std::vector<int>{1});
    Answer boxes(IDOK);
    const std::intptr_t result = runModal(d, {[&] {
                                                  EXPECT_TRUE(d.folderEdit->IsWindowEnabled());
                                                  answerExport(IDOK, [](CExportDlg& e) {
                                                      EXPECT_EQ(e.commonFolder, 1);
                                                      // With a common folder the path is not chosen per
                                                      // cut, so the export dialog's own path field is
                                                      // disabled.
                                                      EXPECT_FALSE(e.GetDlgItem(775)->IsWindowEnabled());
                                                  });
                                                  d.AddChosen(two);
                                              },
                                              [&] {
                                                  ASSERT_EQ(d.rowFlags, (std::vector<int>{1, 1}));
                                                  // No folder yet.
                                                  d.OnOK();
                                                  // The first OnOK stops at this message and leaves
                                                  // the dialog open, so the second one, with the
                                                  // folder filled in, can go through in the same step.
                                                  EXPECT_EQ(boxes.texts, QStringList{LoadStringToWstr(16626)});
                                                  d.SetDlgItemText(592, out.toQString());
                                                  d.OnOK();
                                              }});
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(main.exportOneFolder.get());
    EXPECT_EQ(main.exportBatchFolder.get(), out);
    // Start makes one sub-folder per cut, named after the cut's own folder: root/one exports to
    // root/out/one and root/two to root/out/two.
    for (const fos::wpath_class& c : {one, two}) {
        EXPECT_TRUE(File::chkFolder(out / c.leaf(), 0)) << c.toQString().toStdString();
        // Read back from disk into a new object, which proves that Start wrote the file and did
        // not just change the settings in memory.
        Export::Settings written(c / "Export.ini");
        ASSERT_TRUE(written.readSettings());
        EXPECT_EQ(written.exportFullPath(), out / c.leaf());
    }
}

TEST_F(DirsFixture, RowsSetForTheCommonFolderNeedConfirmingWithoutIt)
{
    const fos::wpath_class one = cut("one"), two = cut("two");
    main.exportOneFolder.set(true);
    main.exportBatchFolder.set(root() / "out");
    ExportDirsDlg d(one, nullptr);
    Answer boxes(IDOK);
    const std::intptr_t result =
        runModal(d, {[&] {
                         answerExport(IDOK);
                         d.AddChosen(two);
                     },
                     [&] {
                         // The same string marks a row and is the text of the box that refuses
                         // Start while a row still carries the mark.
                         const QString mark = QStringLiteral(" (%1)").arg(LoadStringToWstr(16544));
                         setOneFolder(d, false);
                         EXPECT_FALSE(d.folderEdit->IsWindowEnabled());
                         EXPECT_EQ(rows(d), (QStringList{one.toQString() + mark, two.toQString() + mark}));
                         // The selection survives the refill.
                         EXPECT_TRUE(d.list->list()->item(1)->isSelected());
                         // Switching back on takes the marks away without confirming anything, and
                         // switching off brings them back: the mark comes from the row's flag
                         // together with the switch, and the flag stays 1 throughout.
                         setOneFolder(d, true);
                         EXPECT_EQ(rows(d), (QStringList{one.toQString(), two.toQString()}));
                         setOneFolder(d, false);
                         d.OnOK();
                         EXPECT_EQ(boxes.texts, QStringList{LoadStringToWstr(16544)});
                         answerExport(IDOK, [](CExportDlg& e) { EXPECT_EQ(e.commonFolder, 0); });
                         d.ChangeSettings(0);
                     },
                     [&] {
                         // Confirming row 0 clears its flag alone. Row 1 still has 1, so the next
                         // OnOK is refused as well and the count of boxes goes from one to two.
                         EXPECT_EQ(d.rowFlags, (std::vector<int>{0, 1}));
                         d.OnOK();
                         EXPECT_EQ(boxes.texts.size(), 2);
                         answerExport(IDOK);
                         d.ChangeSettings(1);
                     },
                     [&] {
                         EXPECT_EQ(rows(d), (QStringList{one.toQString(), two.toQString()}));
                         d.OnOK();
                     }});
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(main.exportOneFolder.get());
    // The folder was set to root/out before the dialog opened; starting without the common folder
    // also clears the remembered one.
    EXPECT_TRUE(main.exportBatchFolder.get().empty());
    for (const fos::wpath_class& c : {one, two})
        EXPECT_TRUE(fos::is_regular(c / "Export.ini"));
}

TEST_F(DirsFixture, SubFolderThatCannotBeMadeKeepsTheDialogOpen)
{
    const fos::wpath_class one = cut("one");
    const fos::wpath_class out = root() / "out";
    // A file where the cut's sub-folder would go.
    touch(out / "one");
    main.exportOneFolder.set(true);
    ExportDirsDlg d(one, nullptr);
    Answer boxes(IDOK);
    const std::intptr_t result =
        runModal(d, {[&] {
                     d.SetDlgItemText(592, out.toQString());
                     d.OnOK();
                     EXPECT_EQ(boxes.texts, QStringList{LoadStringToWstr(16627) + (out / "one").toQString()});
                     EXPECT_EQ(d.cuts.size(), 1u);
                     // The folder is tried before anything is saved: when it fails, the cut gets
                     // no Export.ini.
                     EXPECT_FALSE(fos::is_regular(one / "Export.ini"));
                 }});
    // Neither OnOK nor the step has ended the dialog, so the result is neither IDOK nor IDCANCEL.
    EXPECT_EQ(result, -2);
}

TEST_F(DirsFixture, FolderFieldRefusesTypedAndPastedCharacters)
{
    main.exportOneFolder.set(true);
    ExportDirsDlg d({}, nullptr);
    runModal(d, {[&] {
                 QLineEdit* edit = d.folderEdit->edit();
                 // The field inserts the event's text, not its key code, so code 0 is enough to
                 // type a star.
                 QKeyEvent star(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("*"));
                 QApplication::sendEvent(edit, &star);
                 EXPECT_EQ(edit->text(), QString());
                 edit->setText(QStringLiteral("/tmp/a"));
                 // setText() is no user edit for Qt and emits no textEdited, so the check is
                 // called by hand. Accepting "/tmp/a" makes it the text that the refused one below
                 // falls back to.
                 EXPECT_TRUE(d.AcceptFolderText(QStringLiteral("/tmp/a")));
                 // A pasted text with a refused character is refused whole.
                 edit->setText(QStringLiteral("/tmp/a?b"));
                 EXPECT_FALSE(d.AcceptFolderText(QStringLiteral("/tmp/a?b")));
                 EXPECT_EQ(edit->text(), QStringLiteral("/tmp/a"));
                 // One balloon for the typed star and one for the pasted question mark; the
                 // accepted text raised none.
                 EXPECT_EQ(d.folderEdit->balloonCount(), 2);
                 EXPECT_EQ(d.folderEdit->lastBalloon().title, LoadStringToWstr(4291));
                 d.EndModalLoop(IDCANCEL);
             }});
}

// "←表に追加" starts at the cut folder added last; with none remembered, at
// the cut the dialog was opened on.
TEST_F(DirsFixture, AddStartsAtTheLastAddedCutElseAtTheOpenCut)
{
    const fos::wpath_class one = cut("one"), two = cut("two");
    for (const auto& [remembered, expected] : {std::pair{fos::wpath_class(), one}, std::pair{two, two}}) {
        SCOPED_TRACE(remembered.toQString().toStdString());
        main.lastAddedCutFolder.set(remembered);
        std::optional<Dialog::FileRequest> asked;
        // The hook records the request and returns an empty answer, which stands for a cancelled
        // folder dialog, so OnAdd adds nothing.
        const auto previous = Dialog::setFileDialogHook([&](const Dialog::FileRequest& request) {
            asked = request;
            return std::optional<Dialog::FileAnswer>();
        });
        ExportDirsDlg d(one, nullptr);
        runModal(d, {[&] {
                     d.OnAdd();
                     d.EndModalLoop(IDCANCEL);
                 }});
        // Put back before the ASSERT below, which would leave the test on failure, and before
        // asked goes out of scope, since the hook holds it by reference.
        Dialog::setFileDialogHook(previous);
        ASSERT_TRUE(asked.has_value());
        EXPECT_EQ(asked->kind, Dialog::FileRequest::Kind::Folder);
        EXPECT_EQ(fos::wpath_class(asked->folder), expected);
    }
    // SetUp does not reset this setting, so the test clears it for those that follow.
    main.lastAddedCutFolder.set(fos::wpath_class());
}
