// The import wizard's working pages offscreen: a whole import from an empty
// cut to the settings file the import job reads, the pages passed over
// both ways, the drawings page's formats and folder search, the cel names'
// rules, the cell-number page's checks, the overwrite tick, the line
// colour written at Finish, the stored position, and the batch import
// dialog's list.
#include "d2d/d2dbmpwnd.h"
#include "dialog/build/build_options.h"
#include "dialog/import/data/import_data.h"
#include "dialog/import/data/import_list_helpers.h"
#include "dialog/import/import_dirs_dlg.h"
#include "dialog/import/import_wizard.h"
#include "dialog/import/importpreviewdlg.h"

#include "../build/modal_steps.h"
#include "import_keys.h"
#include "import_wizard_fixture.h"
#include "support/screen_area.h"

#include "afx/dlg/controls.h"
#include "common/error/error_msg_dlg.h"
#include "common/os/font.h"
#include "common/property/build_section.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Kestrova;
using BuildTest::runModal;
using ImportTest::Boxes;
using ImportTest::grab;
using ImportTest::Wizard;

namespace {

// QLineEdit::setText emits textChanged but not textEdited, which Qt keeps for changes made by the
// user. The second signal is therefore emitted by hand, so that handlers bound to typing run;
// without it the page would keep the state it had for the old text.
void type(CEdit* edit, const QString& value)
{
    edit->edit()->setText(value);
    Q_EMIT edit->edit()->textEdited(value);
}

// QAbstractButton::click() does nothing on a disabled button, so a test that presses through here
// also relies on the page having enabled the button beforehand.
void click(CButton* button) { button->button()->click(); }

// Compares names exactly, case included, and returns the first match. The index holds for the
// present order of the cels alone, so look it up again after cels were added or deleted. Several
// callers cast the result straight to std::size_t, where -1 would become a huge index; they must
// know that the cel exists.
std::int32_t cellIndex(const ImportData& data, const QString& name)
{
    for (std::size_t i = 0; i < data.data.cells.size(); ++i)
        if (data.data.cells[i].name == name)
            return std::int32_t(i);
    return -1;
}

// Selects the row of the unplaced drawing path alone.
void selectDrawing(CImportPageCellNo& page, const ImportData& data, const fos::wpath_class& path)
{
    // Row -1 stands for all rows, as in an MFC multiple-selection list, so whatever the page had
    // selected is dropped first. The item data of a row is its index in unplacedFiles, not the row
    // number. If the path is listed twice both rows get selected, and if it is not listed nothing
    // is.
    page.drawingList->SetSel(-1, false);
    for (int row = 0; row < page.drawingList->GetCount(); ++row)
        if (data.data.unplacedFiles.at(page.drawingList->GetItemData(row)).path == path)
            page.drawingList->SetSel(row, true);
    // The handler is called directly, so the page takes up the new selection without depending on
    // a notification from SetSel.
    page.OnDrawingSelChanged();
}

} // namespace

// The steps follow one another inside the wizard's modal loop. A step ends with the press that
// turns the page, and the step after it checks which page came up. The values written along the
// way are compared at the end with what a second ImportData reads from the saved file.
TEST(ImportPages, AWholeImportFromAnEmptyCutWritesTheSettingsTheJobReads)
{
    Wizard f;
    const fos::wpath_class a1 = f.scratch.image(QStringLiteral("scan/A/a001.png"));
    const fos::wpath_class a2 = f.scratch.image(QStringLiteral("scan/A/a002.png"));
    // The path is not kept because just the folder name counts later: K is offered as a new cel on
    // the cel page, while this drawing stays unplaced to the end.
    f.scratch.image(QStringLiteral("scan/K/k001.png"));
    // The wizard works on this object itself and not on a copy, which is why the steps can look
    // into data.data after a press. It is declared before the wizard so that it is destroyed after
    // it.
    ImportData data(f.cut());
    ImportWizard wizard(data);
    // Pages that are passed over are counted too. With a cut folder given, index 0 is the settings
    // page, 1 the files, 2 the cels and 3 the cell numbers; other tests jump to these indexes with
    // SetActivePage.
    ASSERT_EQ(wizard.GetPageCount(), 8);
    // Takes the place of the message boxes: a step sets the answer beforehand and looks up the
    // shown text afterwards. It is created before the wizard runs, since a real box would hold up
    // the step that caused it.
    Boxes boxes;
    const auto result = runModal(
        wizard, {
                    [&] {},
                    [&] { EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT)); },
                    [&] {
                        ASSERT_EQ(wizard.GetActivePage(), &wizard.pageFiles);
                        CImportPageFiles& page = wizard.pageFiles;
                        EXPECT_FALSE(page.clearButton->IsWindowEnabled());
                        page.AddDrawingFiles({a1, a2, f.scratch.path(QStringLiteral("scan/K/k001.png"))}, QString());
                        ASSERT_EQ(page.list->GetCount(), 3);
                        // Clear depends on the list having rows, Delete on a row being selected.
                        // Files that were just added are not selected, so the two buttons differ
                        // here.
                        EXPECT_TRUE(page.clearButton->IsWindowEnabled());
                        EXPECT_FALSE(page.deleteButton->IsWindowEnabled());
                        grab(wizard, QStringLiteral("import-page-files.png"));
                        EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT));
                    },
                    [&] {
                        ASSERT_EQ(wizard.GetActivePage(), &wizard.pageCell);
                        CImportPageCell& page = wizard.pageCell;
                        // A is a cel already; K is offered from the drawings' folders.
                        ASSERT_EQ(page.folderList->GetCount(), 1);
                        EXPECT_EQ(page.folderList->list()->item(0)->text(), QStringLiteral("K"));
                        page.folderList->SetSel(0, true);
                        // The buttons are brought up to date after the selection made from code;
                        // if button 2 were still disabled, the click below would do nothing.
                        page.UpdateCelButtons();
                        // Button 2 turns the selected folder names into cels. K joins
                        // data.data.cells and leaves the offered list, whose count drops from 1 to
                        // 0.
                        click(page.buttons[2]);
                        EXPECT_GE(cellIndex(data, QStringLiteral("K")), 0);
                        EXPECT_EQ(page.folderList->GetCount(), 0);
                        grab(wizard, QStringLiteral("import-page-cell.png"));
                        EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT));
                    },
                    [&] {
                        ASSERT_EQ(wizard.GetActivePage(), &wizard.pageCellNo);
                        CImportPageCellNo& page = wizard.pageCellNo;
                        // Nothing numbered yet: Next is refused with 9713.
                        EXPECT_FALSE(wizard.PressButton(PSBTN_NEXT));
                        EXPECT_TRUE(boxes.saw(LoadStringToWstr(9713)));
                        // The combo is addressed by item data, which is the cel's index in
                        // data.data.cells. A is looked up by name again because K has been added
                        // since, and a row number or an older index need not fit any more.
                        selectComboItemByData(*page.cellCombo, cellIndex(data, QStringLiteral("A")));
                        page.OnCellChanged();
                        page.drawingList->SetSel(-1, false);
                        for (int row = 0; row < page.drawingList->GetCount(); ++row) {
                            // The row leads to its drawing through the item data, and the name of
                            // the parent folder decides: a001 and a002 lie in A and get selected,
                            // k001 lies in K and does not.
                            const auto& file = data.data.unplacedFiles.at(page.drawingList->GetItemData(row));
                            if (file.path.parent_path().filename().toQString() == QStringLiteral("A"))
                                page.drawingList->SetSel(row, true);
                        }
                        page.OnDrawingSelChanged();
                        // With false the call numbers the selected drawings and leaves the rest.
                        // The placed files move from unplacedFiles into the cel's entries: three
                        // were added, two go to A, so one remains, and Next is still accepted with
                        // that one left over.
                        page.OnAddSelected(false);
                        EXPECT_EQ(data.data.cells[std::size_t(cellIndex(data, QStringLiteral("A")))].entries.size(),
                                  2u);
                        EXPECT_EQ(page.entryCountText, QStringLiteral("2"));
                        EXPECT_EQ(data.data.unplacedFiles.size(), 1u);
                        // The number and parent lists stand their tabs at two stops.
                        EXPECT_EQ(page.numberList->TabStops().size(), 2u);
                        EXPECT_EQ(page.parentList->TabStops().size(), 2u);
                        grab(wizard, QStringLiteral("import-page-cellno.png"));
                        EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT));
                    },
                    [&] {
                        // No compositing, nothing to overwrite: both pages passed over.
                        EXPECT_EQ(wizard.GetActivePage(), &wizard.pageDigitalize);
                        // The count is 8, so this reads index 4, the page directly behind the cell
                        // numbers at index 3. It stays in the wizard's list and is merely marked
                        // as not shown.
                        EXPECT_FALSE(wizard.shownPages()[std::size_t(wizard.GetPageCount() - 4)]);
                        EXPECT_TRUE(wizard.PressButton(PSBTN_BACK));
                    },
                    [&] {
                        EXPECT_EQ(wizard.GetActivePage(), &wizard.pageCellNo);
                        EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT));
                    },
                    [&] {
                        EXPECT_EQ(wizard.GetActivePage(), &wizard.pageDigitalize);
                        EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT));
                    },
                    [&] {
                        EXPECT_EQ(wizard.GetActivePage(), &wizard.pageLast);
                        // The window is moved directly before Finish to a place the test can
                        // recognise. The position is stored as "x,y", hence "40,30" below.
                        wizard.widget()->move(40, 30);
                        EXPECT_TRUE(wizard.PressButton(PSBTN_FINISH));
                    },
                });
    EXPECT_EQ(result, ID_WIZFINISH);
    EXPECT_EQ(Property::theProp.mainSection.importWizardPos.get(), QStringLiteral("40,30"));
    // The job's own reading of the file.
    ImportData job(f.cut());
    job.data.settingsPath = data.data.settingsPath;
    ASSERT_TRUE(job.data.Load(true));
    const std::int32_t a = cellIndex(job, QStringLiteral("A"));
    ASSERT_GE(a, 0);
    ASSERT_EQ(job.data.cells[std::size_t(a)].entries.size(), 2u);
    // The order matters as well as the number of entries: a001 has to come back as the first entry
    // and a002 as the second, as they were placed.
    EXPECT_EQ(job.data.cells[std::size_t(a)].entries[0].source.path, a1);
    EXPECT_EQ(job.data.cells[std::size_t(a)].entries[1].source.path, a2);
    // A cel without any drawing is written and read back too. It adds nothing to the import, so
    // the count below is 2, the two entries of A.
    EXPECT_GE(cellIndex(job, QStringLiteral("K")), 0);
    EXPECT_EQ(job.data.CountImportItems(), 2);
}

TEST(ImportPages, WithBothShowFlagsOffNextGoesToTheCellNumbersAndBackReturns)
{
    Wizard f;
    {
        // Writes a settings file into the cut through an object of its own, so that the wizard
        // created afterwards has a row 0 to select in its load list. The scope ends before the
        // second ImportData is made, and nothing but the file is passed on.
        ImportData first(f.cut());
        first.data.settingsPath = f.file("Import_std.ini");
        ASSERT_TRUE(first.data.Save());
    }
    ImportData data(f.cut());
    ImportWizard wizard(data);
    CImportPageIni& page = wizard.pageIni;
    Boxes boxes;
    // Registered before the wizard runs. A save-as dialog opened by a button press has a modal
    // loop of its own, and the press would not return until something closes that dialog.
    BuildTest::whenShown<ImportPageIniSaveAsDlg>([](ImportPageIniSaveAsDlg& dlg) { dlg.OnOK(); });
    const auto result = runModal(wizard, {
                                             [&] {},
                                             [&] {
                                                 // The mode and the file are chosen first and taken
                                                 // up by OnModeRadio; the two boxes are unticked
                                                 // last, so that nothing done while taking up the
                                                 // file can set them again.
                                                 page.rereadRadio->button()->click();
                                                 page.loadPanel.list->SetCurSel(0);
                                                 page.OnModeRadio();
                                                 page.loadPanel.CheckDlgButton(1536, BST_UNCHECKED);
                                                 page.loadPanel.CheckDlgButton(1537, BST_UNCHECKED);
                                             },
                                             [&] { EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT)); },
                                             [&] {
                                                 // EXPECT_FALSE over an "or" asks for both flags to
                                                 // be off. With both off Next goes from index 0
                                                 // straight to 3, and Back makes the same jump the
                                                 // other way.
                                                 EXPECT_FALSE(data.data.showFilesPage || data.data.showCellsPage);
                                                 EXPECT_EQ(wizard.GetActivePage(), &wizard.pageCellNo);
                                                 EXPECT_TRUE(wizard.PressButton(PSBTN_BACK));
                                             },
                                             [&] {
                                                 EXPECT_EQ(wizard.GetActivePage(), &wizard.pageIni);
                                                 // The answer has to stand before the press, because
                                                 // a question that Cancel raises is put and answered
                                                 // inside PressButton.
                                                 boxes.answers = {IDYES};
                                                 wizard.PressButton(PSBTN_CANCEL);
                                             },
                                         });
    EXPECT_EQ(result, IDCANCEL);
}

TEST(ImportPages, FormatsComeFromTheFileDialogFilters)
{
    // Five filters give three formats. The extensions lose their "*." and keep their case, so png
    // and PNG are two; in the text the patterns are joined with ", ". A bare "*" gives an empty
    // extension list and a text without brackets. "(*.bmp)" has no name and ends the list, so
    // "Late" is never reached. The ids count from 0, which makes TIFF number 1.
    const auto formats = ParseImportFormats({QStringLiteral("Images (*.png *.PNG)"), QStringLiteral("TIFF (*.tif)"),
                                             QStringLiteral("All files (*)"), QStringLiteral("(*.bmp)"),
                                             QStringLiteral("Late (*.jpg)")});
    ASSERT_EQ(formats.size(), 3u); // an empty name ends the list
    EXPECT_EQ(formats[0].extensions, QStringList({QStringLiteral("png"), QStringLiteral("PNG")}));
    EXPECT_EQ(formats[0].text, QStringLiteral("Images (*.png, *.PNG)"));
    EXPECT_EQ(formats[1].id, 1u);
    EXPECT_EQ(formats[2].text, QStringLiteral("All files"));
    EXPECT_TRUE(formats[2].extensions.isEmpty());
    // A long name is cut to 99 characters and the pattern part is added afterwards. Of the 120
    // letters 99 stay, " (*.png)" has 8 characters, so the text is 107 long.
    const QString longName(120, u'n');
    EXPECT_EQ(ParseImportFormats({longName + QStringLiteral(" (*.png)")})[0].text.size(), 99 + 8);
}

TEST(ImportPages, AFolderIsSearchedWithItsSubFoldersOneLevelDownAndEmptyFoldersAreReported)
{
    Wizard f;
    f.scratch.image(QStringLiteral("scan/top.png"));
    f.scratch.image(QStringLiteral("scan/A/a1.png"));
    f.scratch.image(QStringLiteral("scan/A/deep/d1.png"));
    // The folder exists and has a file in it, but no image. For the search below it therefore
    // counts as empty.
    f.scratch.file(QStringLiteral("empty/x.txt"), "x");
    ImportData data(f.cut());
    data.data.showFilesPage = true;
    ImportWizard wizard(data);
    CImportPageFiles& page = wizard.pageFiles;
    Property::theProp.importFileDialog.filterIndex.set(0);
    // The hook captures this variable by reference. Changing it later in the step makes the same
    // hook answer with the other folder, without installing a second one.
    QString folder = f.scratch.path(QStringLiteral("scan")).toQString();
    // Answers the file dialog in place of a user. The hook is global and refers to locals of this
    // test, so the former hook has to be put back before the test ends.
    const auto previous = Dialog::setFileDialogHook([&](const Dialog::FileRequest&) {
        return std::optional<Dialog::FileAnswer>(Dialog::FileAnswer{{folder}, 0});
    });
    Boxes boxes;
    const auto result = runModal(wizard, {
                                             [&] { wizard.SetActivePage(1); },
                                             [&] {
                                                 ASSERT_EQ(wizard.GetActivePage(), &page);
                                                 page.includeSubFolders = true;
                                                 // Writes the member into the check box, as MFC's
                                                 // UpdateData does with false. If the box kept its
                                                 // old state, a handler that reads the controls back
                                                 // would lose the value set above.
                                                 page.UpdateData(false);
                                                 page.OnAddFolder();
                                                 // Of the three images below scan, d1.png lies two
                                                 // levels down and is left out even with sub-folders
                                                 // included.
                                                 EXPECT_EQ(data.data.unplacedFiles.size(), 2u); // top.png and A/a1.png
                                                 // The same file again is listed twice.
                                                 page.AddDrawingFiles({data.data.unplacedFiles[0].path}, QString());
                                                 EXPECT_EQ(page.list->GetCount(), 3);
                                                 // The two rows have a gap between them, so a
                                                 // deletion that lets the removal of the first shift
                                                 // the index of the second would go wrong. Two of the
                                                 // three rows go and one drawing is left.
                                                 page.list->SetSel(0, true);
                                                 page.list->SetSel(2, true);
                                                 page.OnListSelChanged();
                                                 EXPECT_TRUE(page.deleteButton->IsWindowEnabled());
                                                 page.OnDeleteSelected();
                                                 EXPECT_EQ(data.data.unplacedFiles.size(), 1u);
                                                 EXPECT_TRUE(boxes.saw(LoadStringToWstr(9232)));
                                                 folder = f.scratch.path(QStringLiteral("empty")).toQString();
                                                 page.includeSubFolders = false;
                                                 page.UpdateData(false);
                                                 // The error dialog is a global object and may
                                                 // already hold entries, so the test compares with
                                                 // the number found here and expects exactly one
                                                 // more.
                                                 const std::size_t before = theErrDlg.entries().size();
                                                 page.OnAddFolder();
                                                 EXPECT_EQ(theErrDlg.entries().size(), before + 1);
                                                 EXPECT_EQ(data.data.unplacedFiles.size(), 1u);
                                                 page.OnClearList();
                                                 EXPECT_TRUE(data.data.unplacedFiles.empty());
                                                 EXPECT_FALSE(page.clearButton->IsWindowEnabled());
                                                 boxes.answers = {IDYES};
                                                 wizard.PressButton(PSBTN_CANCEL);
                                             },
                                         });
    Dialog::setFileDialogHook(previous);
    EXPECT_EQ(result, IDCANCEL);
}

TEST(ImportPages, CelNamesLoseForbiddenCharactersAndCaseDuplicatesCannotBeAdded)
{
    // The cleaning function is static and can be tried without a wizard. The full stop and the
    // colon drop out of "B.c:d" and leave "Bcd". "CON" is a device name reserved by Windows and is
    // cleaned away completely, and an empty name stays empty.
    struct Case {
        const char16_t* typed;
        const char16_t* cleaned;
    };
    for (const Case& c : {Case{u"A", u"A"}, Case{u"B.c:d", u"Bcd"}, Case{u"CON", u""}, Case{u"", u""}})
        EXPECT_EQ(CImportPageCell::CleanCellName(QString::fromUtf16(c.typed)), QString::fromUtf16(c.cleaned));

    Wizard f;
    ImportData data(f.cut());
    data.data.showCellsPage = true;
    ImportWizard wizard(data);
    CImportPageCell& page = wizard.pageCell;
    // This is a global setting, so it is set back to 0 behind the modal run. With the value 2 the
    // example file name below comes out in upper case although the name was typed in lower case.
    Property::theProp.mainSection.fileNamePrefixCase.set(2);
    Boxes boxes;
    const auto result =
        runModal(wizard, {
                             [&] { wizard.SetActivePage(2); },
                             [&] {
                                 ASSERT_EQ(wizard.GetActivePage(), &page);
                                 type(page.nameEdit, QStringLiteral("a"));
                                 // The cut has a cel A and the typed name is "a". The comparison
                                 // for duplicates ignores case, so the add button stays disabled.
                                 EXPECT_FALSE(page.buttons[0]->IsWindowEnabled()); // A exists
                                 type(page.nameEdit, QStringLiteral("b"));
                                 EXPECT_EQ(page.exampleEdit->edit()->text(), QStringLiteral("B001.PNG"));
                                 type(page.nameEdit, QStringLiteral("x*y"));
                                 EXPECT_TRUE(page.buttons[0]->IsWindowEnabled());
                                 // Button 0 adds the cel under its cleaned name, "x*y" as "xy".
                                 // cellIndex compares case exactly, so finding "xy" also shows
                                 // that the case setting changed the example and not the stored
                                 // name.
                                 click(page.buttons[0]);
                                 EXPECT_GE(cellIndex(data, QStringLiteral("xy")), 0);
                                 // A typed forbidden character never reaches the edit.
                                 MSG msg{};
                                 // The message is built by hand and given to the page as it would
                                 // be on its way to the edit. A true result means, as in MFC, that
                                 // the message has been dealt with and is not passed on, so the
                                 // character cannot arrive. The balloon's text ends with the list
                                 // of forbidden characters.
                                 msg.hwnd = page.nameEdit->m_hWnd;
                                 msg.message = WM_CHAR;
                                 msg.wParam = WPARAM(u'?');
                                 EXPECT_TRUE(page.PreTranslateMessage(&msg));
                                 EXPECT_TRUE(page.nameEdit->lastBalloon().text.endsWith(
                                     Property::theProp.mainSection.cellNameInvalidChars.get()));
                                 type(page.nameEdit, QString());
                                 EXPECT_TRUE(page.exampleEdit->edit()->text().isEmpty());
                                 // Every cel deleted: Next asks for one.
                                 page.cellList->SetSel(-1, true);
                                 // Button 3 deletes the selected cels, here all of them. The
                                 // refusal below depends on data.data.cells being empty: with at
                                 // least one cel in the list this page lets Next through in the
                                 // other tests.
                                 click(page.buttons[3]);
                                 EXPECT_TRUE(data.data.cells.empty());
                                 EXPECT_FALSE(wizard.PressButton(PSBTN_NEXT));
                                 EXPECT_TRUE(boxes.saw(LoadStringToWstr(9584)));
                                 grab(wizard, QStringLiteral("import-page-cell-empty.png"));
                                 wizard.PressButton(PSBTN_CANCEL);
                             },
                         });
    Property::theProp.mainSection.fileNamePrefixCase.set(0);
    EXPECT_EQ(result, IDCANCEL);
}

TEST(ImportPages, ButtonsTakeTheDialogFontOnAPageWithAFontOfItsOwn)
{
    Wizard f;
    ImportData data(f.cut());
    data.data.showFilesPage = true;
    data.data.showCellsPage = true;
    // A missing number to composite onto keeps the compositing page.
    data.data.cells[std::size_t(cellIndex(data, QStringLiteral("A")))].InsertEntries(0, 1);
    data.data.switches.useCompositing = true;
    // A screen that holds the wizard at those fonts, which keep their sizes
    // (a smaller screen would take a smaller scale for all the pages).
    ScreenArea screen(QRect(0, 0, 2560, 1600), QRect(0, 0, 2560, 1560));
    ImportWizard wizard(data);
    // A dialog font of its own for this test, a larger one for the pages.
    const QFont previous = OS::Font::g_dialog;
    const QString face = QApplication::font().family();
    // Three sizes have to be different so that a mix-up shows. With an application font of 9
    // points the dialog font has 11 and the pages have 17; a button at 17 would have inherited the
    // font of its page.
    OS::Font::g_dialog = QFont(face, QApplication::font().pointSize() + 2);
    const int large = OS::Font::g_dialog.pointSize() + 6;
    // Pairs a page with the control ids of the buttons that must keep the dialog font. A button
    // added to one of these pages is checked only if its id is entered in the table below.
    struct Case {
        CPropertyPage* page;
        std::vector<UINT> buttons;
    };
    const Case cases[] = {
        {&wizard.pageFiles, {2384, 2385, 2386, 2387}},
        {&wizard.pageCell, {2384, 2385, 2386, 2387, 2388, 2389}},
        {&wizard.pageCellNo, {2384, 2385, 2386, 2387, 2388, 2389, 2390, 2391, 2392}},
        {&wizard.pageCombine, {2384, 2385}},
        {&wizard.pageLast, {2384}},
    };
    for (const Case& c : cases)
        OS::Font::SetDialogFont(c.page, face.toStdWString(), large);
    Boxes boxes;
    std::vector<std::function<void()>> steps;
    // The lambdas run after this loop has ended. Capturing c by reference still works because c is
    // itself a reference to an element of cases, and that array lives until the end of the test.
    // If the loop variable were a copy, the steps would refer to an object that is gone.
    for (const Case& c : cases)
        steps.push_back([&] {
            // SetActivePage wants an index while the table holds pointers, so the page is searched
            // for. The assertion behind the loop catches a page that was not found or that refused
            // to become active.
            for (int i = 0; i < wizard.GetPageCount(); ++i)
                if (wizard.GetPage(i) == c.page)
                    wizard.SetActivePage(i);
            ASSERT_EQ(wizard.GetActivePage(), c.page);
            EXPECT_EQ(c.page->widget()->font().pointSize(), large) << "the page keeps its own font";
            for (const UINT id : c.buttons) {
                const CWnd* button = c.page->GetDlgItem(id);
                ASSERT_TRUE(button) << id;
                // The page itself has just been checked to have the large size; its buttons must
                // have the size and the family of g_dialog instead, 11 points against 17 in the
                // example above.
                EXPECT_EQ(button->widget()->font().pointSize(), OS::Font::g_dialog.pointSize()) << id;
                EXPECT_EQ(button->widget()->font().family(), OS::Font::g_dialog.family()) << id;
            }
        });
    steps.push_back([&] { wizard.PressButton(PSBTN_CANCEL); });
    const auto result = runModal(wizard, steps);
    // The fonts were registered under the addresses of the pages, and the pages go away with the
    // wizard at the end of this test. They are taken out while the pointers still refer to living
    // pages.
    for (const Case& c : cases)
        OS::Font::ForgetDialogFont(c.page);
    OS::Font::g_dialog = previous;
    EXPECT_EQ(result, IDCANCEL);
}

TEST(ImportPages, CellNumberCountsStayInRangeAndCompositingNeedsAChildOrAGap)
{
    Wizard f;
    const fos::wpath_class a1 = f.scratch.image(QStringLiteral("scan/a001.png"));
    const fos::wpath_class p1 = f.scratch.image(QStringLiteral("scan/bg.png"));
    ImportData data(f.cut());
    // The drawings are put into the data directly, which makes the files page unnecessary. The
    // test can then jump to the cell numbers at index 3.
    data.data.unplacedFiles = {ImportFileRef{a1}, ImportFileRef{p1}};
    ImportWizard wizard(data);
    CImportPageCellNo& page = wizard.pageCellNo;
    Boxes boxes;
    const auto result = runModal(
        wizard,
        {
            [&] { wizard.SetActivePage(3); },
            [&] {
                ASSERT_EQ(wizard.GetActivePage(), &page);
                struct Case {
                    CEdit* edit;
                    const char* typed;
                    const char* shown;
                };
                // Shows the limits of the two counts. For missingCount 0 is raised to 1, 250 is
                // lowered to 100 and 42 stays; missingParentCount ends at 40, so 41 becomes 40.
                // The text is read back directly after typing, so the correction has to happen in
                // the handler of the edit and not on leaving the field or on Next.
                for (const Case& c : {Case{page.missingCount, "0", "1"}, Case{page.missingCount, "250", "100"},
                                      Case{page.missingCount, "42", "42"}, Case{page.missingParentCount, "41", "40"}}) {
                    type(c.edit, QString::fromUtf8(c.typed));
                    EXPECT_EQ(c.edit->edit()->text(), QString::fromUtf8(c.shown)) << c.typed;
                }
                // Compositing on with nothing to composite: off again without a question.
                click(page.compositingCheck);
                EXPECT_TRUE(data.data.switches.useCompositing);
                EXPECT_TRUE(page.parentList->IsWindowEnabled());
                // One drawing numbered, the other a composite parent.
                selectComboItemByData(*page.cellCombo, cellIndex(data, QStringLiteral("A")));
                page.OnCellChanged();
                selectDrawing(page, data, a1);
                page.OnAddSelected(false);
                // The first drawing has been numbered and is out of unplacedFiles, so the rows and
                // their item data have changed. The second is looked up by its path again instead
                // of by an earlier row.
                selectDrawing(page, data, p1);
                page.OnAddParents();
                EXPECT_TRUE(data.HasParents());
                // Remembers how many boxes there were, so that mid(before) holds just those raised
                // by the next press. Comparing with a list of one text demands that Next shows
                // exactly this box and no other. It is refused because there is a parent but
                // neither a child nor a missing number to composite onto.
                const int before = int(boxes.texts.size());
                EXPECT_FALSE(wizard.PressButton(PSBTN_NEXT));
                EXPECT_EQ(boxes.texts.mid(before), QStringList{LoadStringToWstr(9714)});
                // Unticking now asks 9600; No keeps everything.
                boxes.answers = {IDNO};
                click(page.compositingCheck);
                EXPECT_TRUE(boxes.saw(LoadStringToWstr(9600)));
                EXPECT_TRUE(data.data.switches.useCompositing);
                EXPECT_TRUE(data.HasParents());
                boxes.answers = {IDYES};
                click(page.compositingCheck);
                EXPECT_FALSE(data.data.switches.useCompositing);
                EXPECT_FALSE(data.HasParents());
                grab(wizard, QStringLiteral("import-page-cellno-checks.png"));
                wizard.PressButton(PSBTN_CANCEL);
            },
        });
    EXPECT_EQ(result, IDCANCEL);
}

TEST(ImportPages, TheOverwriteTickHoldsOnlyForTheListItWasGivenTo)
{
    Wizard f;
    const fos::wpath_class a1 = f.scratch.image(QStringLiteral("scan/a001.png"));
    const fos::wpath_class a2 = f.scratch.image(QStringLiteral("scan/a002.png"));
    ImportData data(f.cut());
    const std::int32_t a = cellIndex(data, QStringLiteral("A"));
    data.data.unplacedFiles = {ImportFileRef{a1}, ImportFileRef{a2}};
    // The list {0, 1} holds indexes into unplacedFiles, and the result is the number of entries
    // made. An assertion is used because the code below indexes entries 0 and 1.
    ASSERT_EQ(data.data.AddEntriesFromFiles(a, 0, {0, 1}), 2);
    // Both drawings would overwrite a paint image of the cut.
    for (std::int32_t e = 0; e < 2; ++e) {
        // Puts a file where each entry would be written. The folder is made first, since
        // QImage::save does not create directories. The pixels are never filled in, because the
        // check asks for the existence of the file and not for its content.
        const QString target = data.data.GetPaintPath(a, e).toQString();
        QDir().mkpath(QFileInfo(target).path());
        QImage(2, 2, QImage::Format_ARGB32).save(target, "PNG");
    }
    ImportWizard wizard(data);
    CImportPageCheckWrite& page = wizard.pageCheckWrite;
    Boxes boxes;
    const auto result = runModal(wizard, {
                                             [&] { wizard.SetActivePage(3); },
                                             [&] { EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT)); },
                                             [&] {
                                                 ASSERT_EQ(wizard.GetActivePage(), &page);
                                                 EXPECT_EQ(page.list->GetCount(), 2);
                                                 EXPECT_FALSE(data.data.overwriteAll);
                                                 // Without the tick the page does not let Next
                                                 // through and raises its box. The tick is set right
                                                 // after, on the same page, and the same press then
                                                 // succeeds.
                                                 EXPECT_FALSE(wizard.PressButton(PSBTN_NEXT));
                                                 EXPECT_TRUE(boxes.saw(LoadStringToWstr(10240)));
                                                 page.CheckDlgButton(1536, BST_CHECKED);
                                                 grab(wizard, QStringLiteral("import-page-checkwrite.png"));
                                                 EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT));
                                             },
                                             [&] {
                                                 EXPECT_EQ(wizard.GetActivePage(), &wizard.pageDigitalize);
                                                 EXPECT_TRUE(wizard.PressButton(PSBTN_BACK));
                                             },
                                             [&] {
                                                 // The same list: still ticked.
                                                 EXPECT_EQ(wizard.GetActivePage(), &page);
                                                 EXPECT_TRUE(data.data.overwriteAll);
                                                 EXPECT_TRUE(wizard.PressButton(PSBTN_BACK));
                                             },
                                             [&] {
                                                 ASSERT_EQ(wizard.GetActivePage(), &wizard.pageCellNo);
                                                 // The entry stays in the cel, but with its flags
                                                 // cleared it no longer counts as a drawing to be
                                                 // written. The list shrinks from two files to one,
                                                 // and since the tick was given for the list of two,
                                                 // it is taken back. Going back and forth without a
                                                 // change, as above, keeps it.
                                                 data.data.cells[std::size_t(a)].entries[1].flags = 0;
                                                 EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT));
                                             },
                                             [&] {
                                                 EXPECT_EQ(wizard.GetActivePage(), &page);
                                                 EXPECT_EQ(page.list->GetCount(), 1);
                                                 EXPECT_FALSE(data.data.overwriteAll);
                                                 wizard.PressButton(PSBTN_CANCEL);
                                             },
                                         });
    EXPECT_EQ(result, IDCANCEL);
}

TEST(ImportPages, TheLineColourSeedsAReusableLineEffectOrANewOne)
{
    using Property::BuildSection;
    const std::uint32_t red = 0x0000FFu;
    // setUp fills an empty section; the other two members describe the section after seeding. For
    // -1 the colour checks are left out, because no row is expected to carry the colour.
    struct Case {
        const char* name;
        std::function<void(BuildSection&)> setUp;
        int lineEffects; // afterwards
        int coloured;    // row that carries the colour, -1 none
    };
    const std::vector<Case> cases = {
        {"an unset enabled line effect is reused",
         [](BuildSection& s) {
             // The convert effect becomes row 0 and the line effect row 1. A colour of 0 counts as
             // unset, so seeding fills in this row and adds none: still one line effect, coloured
             // at row 1.
             s.setEffect({Property::EffectParam(Property::EffectConvert)}), s.addLineEffect(true, SIMD::Bgr24u(0));
         },
         1, 1},
        {"the same colour is written again",
         [&](BuildSection& s) {
             s.setEffect({Property::EffectParam(Property::EffectConvert)}), s.addLineEffect(true, SIMD::Bgr24u(red));
         },
         1, 1},
        {"another colour: a new line effect over the paint layer",
         [](BuildSection& s) {
             // The line effect here already has a different colour and must not be overwritten. A
             // new one is placed at row 0, in front of the convert effect, so there are two line
             // effects and the colour is found at row 0.
             s.setEffect({Property::EffectParam(Property::EffectConvert)});
             s.addLineEffect(true, SIMD::Bgr24u(0x00FF00u));
         },
         2, 0},
        {"no paint layer: nothing changes",
         [](BuildSection& s) { s.setEffect({}), s.addLineEffect(false, SIMD::Bgr24u(0x00FF00u)); }, 1, -1},
    };
    for (const Case& c : cases) {
        const bool withLine = true;
        BuildSection section(withLine, QStringLiteral("x"), {}, fos::wpath_class());
        c.setUp(section);
        SeedLineSelectColor(&section, red);
        int lines = 0;
        // Counts over all rows and not just the coloured one, so a line effect that was added
        // without need, or one that was lost, shows up in the number.
        for (int row = 0; row < section.effectCount(); ++row)
            lines += section.isLineEffect(row) ? 1 : 0;
        EXPECT_EQ(lines, c.lineEffects) << c.name;
        if (c.coloured >= 0) {
            EXPECT_EQ(section.selectEffectColor(c.coloured), SIMD::Bgr24u(red)) << c.name;
            EXPECT_TRUE(section.isSelectEffectOK(c.coloured)) << c.name;
        }
    }
    SeedLineSelectColor(nullptr, red); // no section: nothing
}

TEST(ImportPages, TheCompositingPageShowsOnlyWhenUsedAndPutsItemsIntoTheSelectedSlip)
{
    Wizard f;
    const fos::wpath_class a1 = f.scratch.image(QStringLiteral("scan/a001.png"));
    const fos::wpath_class a2 = f.scratch.image(QStringLiteral("scan/a002.png"));
    const fos::wpath_class bg = f.scratch.image(QStringLiteral("scan/bg.png"));
    ImportData data(f.cut());
    const std::int32_t a = cellIndex(data, QStringLiteral("A"));
    data.data.unplacedFiles = {ImportFileRef{a1}, ImportFileRef{a2}, ImportFileRef{bg}};
    ASSERT_EQ(data.data.AddEntriesFromFiles(a, 0, {0, 1}), 2);
    // Placing a1 and a2 took them out of unplacedFiles. The background was third in the list and
    // is now at index 0, which is why {0} means bg here.
    ASSERT_EQ(data.data.AddParentsFromFiles(a, 0, {0}), 1);
    // Marks the second entry as the one to be composited. It is the slip that the page lists and
    // that receives the item further down.
    data.data.cells[std::size_t(a)].entries[1].flags |= ImportFlagComposite;
    data.data.switches.useCompositing = true;
    ImportWizard wizard(data);
    CImportPageCombine& page = wizard.pageCombine;
    Boxes boxes;
    const auto result = runModal(wizard, {
                                             [&] { wizard.SetActivePage(3); },
                                             [&] { EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT)); },
                                             [&] {
                                                 ASSERT_EQ(wizard.GetActivePage(), &page);
                                                 // A child exists and a parent: neither option is changed.
                                                 EXPECT_FALSE(data.data.switches.compositeMissing);
                                                 ASSERT_GE(page.slipList->GetCount(), 1);
                                                 // The page may have selected a row itself when it
                                                 // was entered, so the selection is cleared before
                                                 // row 0 is chosen. OnSlipSelChanged then brings the
                                                 // list of composable items in line with that slip.
                                                 page.slipList->SetSel(-1, false);
                                                 page.slipList->SetSel(0, true);
                                                 page.OnSlipSelChanged();
                                                 ASSERT_GE(page.composableList->GetCount(), 1);
                                                 page.composableList->SetSel(0, true);
                                                 page.OnItemSelChanged(1);
                                                 EXPECT_TRUE(page.addButton->IsWindowEnabled());
                                                 page.OnAdd();
                                                 const ImportCellEntry& slip =
                                                     data.data.cells[std::size_t(a)].entries[1];
                                                 // An item can be linked as a cell or as a parent,
                                                 // and the test does not care which one came first in
                                                 // the list. The expression fails only if both link
                                                 // lists of the slip are empty.
                                                 EXPECT_FALSE(slip.cellLinks.empty() && slip.parentLinks.empty());
                                                 EXPECT_GE(page.compositeList->GetCount(), 1);
                                                 EXPECT_EQ(page.slipList->TabStops().size(), 2u);
                                                 grab(wizard, QStringLiteral("import-page-combine.png"));
                                                 EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT));
                                             },
                                             [&] {
                                                 EXPECT_EQ(wizard.GetActivePage(), &wizard.pageDigitalize);
                                                 EXPECT_TRUE(wizard.PressButton(PSBTN_BACK));
                                             },
                                             [&] {
                                                 EXPECT_EQ(wizard.GetActivePage(), &page);
                                                 // Compositing off: passed over both ways.
                                                 EXPECT_TRUE(wizard.PressButton(PSBTN_BACK));
                                             },
                                             [&] {
                                                 ASSERT_EQ(wizard.GetActivePage(), &wizard.pageCellNo);
                                                 // The links are cleared together with the switch, so
                                                 // that no slip keeps links while compositing is off.
                                                 // Next then goes from the cell numbers past the
                                                 // compositing page, although that page was shown a
                                                 // moment ago.
                                                 data.data.ClearAllLinks();
                                                 data.data.switches.useCompositing = false;
                                                 EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT));
                                             },
                                             [&] {
                                                 EXPECT_EQ(wizard.GetActivePage(), &wizard.pageDigitalize);
                                                 wizard.PressButton(PSBTN_CANCEL);
                                             },
                                         });
    EXPECT_EQ(result, IDCANCEL);
}

TEST(ImportPages, APreviewClosedByHandUnticksTheBoxOfThePageThatShowedIt)
{
    // The three pages have a preview box each, with its own control id and its own stored setting.
    // The setting is held as a pointer to member, so one loop can run the same steps for the three
    // of them.
    struct Case {
        const char* page;
        UINT box;
        Property::_DataBool Property::MainSection::*setting;
    } const cases[] = {
        {"drawings", 1537, &Property::MainSection::importShowPreview},
        {"cell numbers", 1536, &Property::MainSection::cellNoShowPreview},
        {"compositing slips", 1536, &Property::MainSection::combineShowPreview},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        Wizard f;
        const ImportTest::IconReportAway icons;
        auto& setting = Property::theProp.mainSection.*c.setting;
        setting.set(false);
        ImportData data(f.cut());
        const std::int32_t a = cellIndex(data, QStringLiteral("A"));
        data.data.unplacedFiles = {ImportFileRef{f.scratch.image(QStringLiteral("scan/a001.png"))}};
        // A missing number to composite onto keeps the compositing page.
        data.data.cells[std::size_t(a)].InsertEntries(0, 1);
        data.data.switches.useCompositing = true;
        ImportWizard wizard(data);
        CPropertyPage* const pages[] = {&wizard.pageFiles, &wizard.pageCellNo, &wizard.pageCombine};
        // c is a reference into the array, so the address difference is the number of the case.
        // The order of pages therefore has to match the order of cases.
        CPropertyPage& page = *pages[&c - cases];
        int index = 0;
        // The page is found by address so that no index has to be written down. The loop has no
        // other end, so the page must be one that the wizard really holds.
        while (wizard.GetPage(index) != &page)
            ++index;
        ImportPreviewDlg& preview = wizard.previewDlg;
        // Stays null until the second step has fetched the control. ticked captures the variable
        // by reference and not its value at this point, so it may be called only after that step.
        CButton* box = nullptr;
        const auto ticked = [&] { return box->GetCheck() == BST_CHECKED; };
        using ImportTest::active;
        using ImportTest::press;
        // The user clicks the preview's close box (the click activates the
        // preview window), and the wizard's window is activated again.
        const auto closeByHand = [&] {
            // The steps of runSteps return false while the window state they need is not there
            // yet, and do so before changing anything. Activating and closing windows takes effect
            // through the event loop, so the state cannot be taken for granted right after the
            // call.
            if (!active(preview))
                return false;
            preview.widget()->close();
            wizard.widget()->activateWindow();
            return true;
        };

        const auto result = ImportTest::runSteps(
            wizard, {
                        [&] { return active(wizard) && wizard.SetActivePage(index); },
                        [&] {
                            if (wizard.GetActivePage() != &page || !active(wizard))
                                return false;
                            box = page.item<CButton>(c.box);
                            EXPECT_FALSE(ticked());
                            // The box is worked with the keyboard: it gets the focus and Space
                            // toggles it, so the page is reached through its normal input path and
                            // no handler is called directly.
                            box->button()->setFocus(Qt::TabFocusReason);
                            press(Qt::Key_Space);
                            return true;
                        },
                        [&] {
                            if (!preview.IsWindowVisible())
                                return false;
                            EXPECT_TRUE(ticked());
                            preview.widget()->activateWindow();
                            return true;
                        },
                        closeByHand,
                        [&] {
                            if (preview.IsWindowVisible() || !active(wizard))
                                return false;
                            EXPECT_FALSE(ticked());
                            grab(wizard, QStringLiteral("import-preview-closed-%1.png").arg(index));
                            // One press shows the preview again.
                            press(Qt::Key_Space);
                            return true;
                        },
                        [&] {
                            if (!preview.IsWindowVisible())
                                return false;
                            EXPECT_TRUE(ticked());
                            preview.widget()->activateWindow();
                            return true;
                        },
                        closeByHand,
                        [&] {
                            if (preview.IsWindowVisible() || !active(wizard))
                                return false;
                            // Alt+B presses Back. Leaving the page is what stores the setting,
                            // which is checked after the loop has ended.
                            press(Qt::Key_B, Qt::AltModifier);
                            return true;
                        },
                        [&] {
                            if (wizard.GetActivePage() == &page)
                                return false;
                            // Ends the modal loop with the result directly instead of pressing
                            // Cancel, so no question has to be answered.
                            wizard.EndModalLoop(IDCANCEL);
                            return true;
                        },
                    });
        EXPECT_EQ(result, IDCANCEL);
        // Leaving the page stored what the user sees: no preview.
        EXPECT_FALSE(setting.get());
    }
}

TEST(ImportPages, BackToTheSettingsPageHidesThePreview)
{
    Wizard f;
    const ImportTest::IconReportAway icons;
    // Starts with the preview switched off, so that the key press below turns it on and does not
    // turn it off.
    Property::theProp.mainSection.importShowPreview.set(false);
    ImportData data(f.cut());
    ImportWizard wizard(data);
    ImportPreviewDlg& preview = wizard.previewDlg;
    using ImportTest::active;
    using ImportTest::press;
    const auto result = ImportTest::runSteps(
        wizard, {
                    [&] { return active(wizard) && wizard.SetActivePage(1); },
                    [&] {
                        if (wizard.GetActivePage() != &wizard.pageFiles || !active(wizard))
                            return false;
                        wizard.pageFiles.item<CButton>(1537)->button()->setFocus(Qt::TabFocusReason);
                        press(Qt::Key_Space);
                        return true;
                    },
                    [&] {
                        // Both conditions are needed: the preview has to be open before Back can
                        // hide it, and the wizard has to be the active window or the key would go
                        // to the preview.
                        if (!preview.IsWindowVisible() || !active(wizard))
                            return false;
                        press(Qt::Key_B, Qt::AltModifier);
                        return true;
                    },
                    [&] {
                        if (wizard.GetActivePage() != &wizard.pageIni)
                            return false;
                        EXPECT_FALSE(preview.IsWindowVisible());
                        wizard.EndModalLoop(IDCANCEL);
                        return true;
                    },
                });
    EXPECT_EQ(result, IDCANCEL);
    // The page is left here with its preview open, so the global setting may have been stored as
    // on. It is put back for the tests that follow.
    Property::theProp.mainSection.importShowPreview.set(false);
}

TEST(ImportPages, FinishGivesAnotherCutsBuildSettingsTheLineColourOfBinaryDrawingsOnly)
{
    Wizard f;
    const fos::wpath_class a1 = f.scratch.image(QStringLiteral("scan/a001.png"));
    {
        // A cel folder A in the cut, so that it has build settings.
        ImportData probe(f.cut());
        // A temporary ImportData is used to learn where paint images of A belong. Only the folder
        // of that path is taken, and one image is put into it under another name.
        probe.data.unplacedFiles = {ImportFileRef{a1}};
        probe.data.AddEntriesFromFiles(cellIndex(probe, QStringLiteral("A")), 0, {0});
        const QFileInfo paint(probe.data.GetPaintPath(cellIndex(probe, QStringLiteral("A")), 0).toQString());
        QDir().mkpath(paint.path());
        QImage(2, 2, QImage::Format_ARGB32).save(paint.path() + QStringLiteral("/A009.png"), "PNG");
    }
    // Opens the build options of the cut anew on each call, so it sees what has been written to
    // disk and not something held in memory. A missing section gives an empty list, since the loop
    // ends at once on a null pointer. Line effects that are not in use, according to
    // isSelectEffectOK, are left out.
    const auto lineColours = [&] {
        BuildOptions build(f.cut());
        std::vector<std::uint32_t> colours;
        const Property::BuildSection* s = build.SectionFor(fos::wpath_class(QStringLiteral("A")));
        for (int row = 0; s && row < s->effectCount(); ++row)
            if (s->isLineEffect(row) && s->isSelectEffectOK(row))
                colours.push_back(s->selectEffectColor(row).value);
        return colours;
    };
    const std::vector<std::uint32_t> before = lineColours();
    // Makes sure that there are selected build settings. Without them the cases that expect no
    // change would pass without having shown anything.
    ASSERT_TRUE(BuildOptions(f.cut()).HasSelectedSettings());
    struct Case {
        const char* name;
        bool binarize, toBlack;
        std::uint32_t colour;
        bool seeded;
    };
    // The colour is written only for drawings that are not binarised, whose lines are turned to
    // black, and whose source colour is not 0; the first three cases break one condition or more.
    // The seeded case has to stay last, because its write remains in the cut and the others
    // compare with the state from before.
    for (const Case& c :
         {Case{"binarised drawings", true, true, 0x0000FFu, false}, Case{"black source colour", false, true, 0u, false},
          Case{"lines kept in colour", false, false, 0x0000FFu, false},
          Case{"coloured lines to black", false, true, 0x0000FFu, true}}) {
        ImportData data(f.cut());
        const std::int32_t a = cellIndex(data, QStringLiteral("A"));
        data.data.unplacedFiles = {ImportFileRef{a1}};
        ASSERT_EQ(data.data.AddEntriesFromFiles(a, 0, {0}), 1);
        ImportOption& options = data.data.switches.options;
        options.binarize = c.binarize;
        options.convertLineToBlack = c.toBlack;
        options.sourceLineColor = c.colour;
        ImportWizard wizard(data);
        // Called on the page directly, without running the wizard, so the options set above are
        // the ones it works with and no other page can change them.
        wizard.pageLast.WriteLineColorToBuildSettings();
        std::vector<std::uint32_t> after = lineColours();
        if (c.seeded) {
            // Searches for the colour and does not compare the whole list, since the section may
            // have other line colours as well.
            EXPECT_NE(std::find(after.begin(), after.end(), 0x0000FFu), after.end()) << c.name;
        } else {
            EXPECT_EQ(after, before) << c.name;
        }
    }
}

TEST(ImportDirs, EntriesAreAddedOnceDeletedByRowAndKeptWhenTheWizardIsCancelled)
{
    Wizard f;
    const fos::wpath_class cut2 = f.scratch.path(QStringLiteral("cut2"));
    QDir().mkpath(cut2.toQString());
    ImportDirsDlg dlg;
    Boxes boxes;
    // Builds an entry from a cut and a settings file name, the two things by which the dialog
    // tells entries apart. The file does not have to exist for that. Ownership passes to the
    // dialog with AddFinished.
    const auto entry = [&](const fos::wpath_class& cut, const QString& file) {
        auto d = std::make_unique<ImportData>(cut);
        d->data.settingsPath = cut / fos::wpath_class(file);
        return d;
    };
    const auto result =
        runModal(dlg, {
                          [&] {
                              EXPECT_FALSE(dlg.startButton->IsWindowEnabled());
                              EXPECT_TRUE(dlg.AddFinished(entry(f.cut(), QStringLiteral("Import_std.ini"))));
                              EXPECT_TRUE(dlg.AddFinished(entry(f.cut(), QStringLiteral("Import_wide.ini"))));
                              EXPECT_TRUE(dlg.AddFinished(entry(cut2, QStringLiteral("Import_std.ini"))));
                              EXPECT_TRUE(dlg.AddFinished(entry(cut2, QStringLiteral("Import_tall.ini"))));
                              ASSERT_EQ(dlg.list->GetCount(), 4);
                              EXPECT_EQ(dlg.list->list()->item(0)->text(), f.cut().toQString() + " (Import_std.ini)");
                              // The same pair again selects its row.
                              EXPECT_TRUE(dlg.AddFinished(entry(f.cut(), QStringLiteral("Import_wide.ini"))));
                              // The call returned true although nothing was added: there are still
                              // four entries, and row 1, which holds this pair, becomes the single
                              // selected row.
                              EXPECT_EQ(dlg.entries.size(), 4u);
                              EXPECT_EQ(dlg.list->GetSelCount(), 1);
                              EXPECT_EQ(dlg.list->GetSel(1), 1);
                              EXPECT_TRUE(dlg.changeButton->IsWindowEnabled());
                              // Two of the four entries belong to the first cut; those of cut2 are
                              // not counted.
                              EXPECT_EQ(dlg.QueuedFiles(f.cut(), nullptr).size(), 2u);
                              grab(dlg, QStringLiteral("import-dirs.png"));
                              // Change settings, then Cancel in the wizard: nothing changes.
                              BuildTest::whenShown<ImportWizard>([](ImportWizard& w) { w.PressButton(PSBTN_CANCEL); });
                              // The address is kept to see whether the entry was exchanged. After
                              // Cancel the very same object must still be in row 1. The handler
                              // for the wizard is registered first, because OnChange does not
                              // return before the wizard is closed.
                              ImportData* before = dlg.entries[1].get();
                              dlg.OnChange();
                              EXPECT_EQ(dlg.entries[1].get(), before);
                              EXPECT_EQ(dlg.list->GetSel(1), 1);
                              // Rows 1 and 3 of four deleted: 2 and 4 stay, none selected.
                              dlg.list->SetSel(-1, false);
                              dlg.list->SetSel(0, true);
                              dlg.list->SetSel(2, true);
                              dlg.UpdateButtons();
                              // Settings can be changed for one entry at a time: with one row
                              // selected the button was enabled, with two it is disabled.
                              EXPECT_FALSE(dlg.changeButton->IsWindowEnabled());
                              dlg.OnDeleteSelected();
                              // Indexes 0 and 2 are removed from four, which leaves the former 1,
                              // the wide file of the first cut, and the former 3, the tall file of
                              // cut2. The item data is numbered anew along with them, so the
                              // second row now carries 1.
                              ASSERT_EQ(dlg.entries.size(), 2u);
                              EXPECT_EQ(dlg.entries[0]->data.settingsPath.filename().toQString(),
                                        QStringLiteral("Import_wide.ini"));
                              EXPECT_EQ(dlg.entries[1]->data.dir(), cut2);
                              EXPECT_EQ(dlg.list->GetSelCount(), 0);
                              EXPECT_EQ(dlg.list->GetItemData(1), 1u);
                              // Cancel answered No keeps the dialog.
                              boxes.answers = {IDNO};
                              dlg.OnCancel();
                          },
                          [&] {
                              // Visibility is checked in a step of its own, after the event loop
                              // has run again, so a dialog that closes with a delay would be
                              // noticed.
                              EXPECT_TRUE(dlg.widget()->isVisible());
                              EXPECT_TRUE(boxes.saw(LoadStringToWstr(4177)));
                              boxes.answers = {IDYES};
                              dlg.OnClearAll();
                              EXPECT_TRUE(dlg.entries.empty());
                              // With the last entry gone, Start is disabled again, just as in the
                              // empty dialog at the beginning.
                              EXPECT_FALSE(dlg.startButton->IsWindowEnabled());
                              dlg.OnCancel();
                          },
                      });
    EXPECT_EQ(result, IDCANCEL);
}

// What the user reads on the pages: the title bar names the page in front,
// the take combo its preset take names, the formats their Japanese names,
// the letter check box breaks its text over the two lines it has, and the
// new-cut page's label takes its mnemonic (no '&' shown).
TEST(ImportPages, TheTextsThePagesShow)
{
    Wizard f;
    const fos::wpath_class a1 = f.scratch.image(QStringLiteral("scan/A/a001.png"));
    ImportData data(f.cut());
    ImportWizard wizard(data);
    Boxes boxes;
    std::vector<std::pair<CPropertyPage*, QString>> titles;
    // Notes the page in front together with the title at that moment. It is called before Next in
    // each step, so the pairs follow the order in which the pages were visited.
    auto note = [&] { titles.emplace_back(wizard.GetActivePage(), wizard.widget()->windowTitle()); };
    const auto result =
        runModal(wizard, {
                             [&] {},
                             [&] {
                                 note();
                                 EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT));
                             },
                             [&] {
                                 note();
                                 ASSERT_EQ(wizard.GetActivePage(), &wizard.pageFiles);
                                 ASSERT_GT(wizard.pageFiles.formatCombo->GetCount(), 0);
                                 // Compares just the beginning of the text, since further
                                 // extensions may follow the first two.
                                 EXPECT_TRUE(wizard.pageFiles.formatCombo->combo()->itemText(0).startsWith(
                                     QStringLiteral("画像 (*.png, *.tif")))
                                     << wizard.pageFiles.formatCombo->combo()->itemText(0).toStdString();
                                 wizard.pageFiles.AddDrawingFiles({a1}, QString());
                                 EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT));
                             },
                             [&] {
                                 note();
                                 EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT));
                             },
                             [&] {
                                 note();
                                 ASSERT_EQ(wizard.GetActivePage(), &wizard.pageCellNo);
                                 CImportPageCellNo& page = wizard.pageCellNo;
                                 ASSERT_GT(page.takeCombo->GetCount(), 0);
                                 EXPECT_EQ(page.takeCombo->combo()->itemText(0), QStringLiteral("撮入れ前"));
                                 EXPECT_TRUE(page.letterCheck->button()->text().contains(u'\n'));
                                 grab(wizard, QStringLiteral("import-page-cellno-texts.png"));
                                 boxes.answers = {IDYES};
                                 wizard.PressButton(PSBTN_CANCEL);
                             },
                         });
    EXPECT_EQ(result, IDCANCEL);
    const std::vector<std::pair<CPropertyPage*, QString>> expected = {
        {&wizard.pageIni, QStringLiteral("インポート - 設定ファイルの指定")},
        {&wizard.pageFiles, QStringLiteral("インポート - 動画の追加")},
        {&wizard.pageCell, QStringLiteral("インポート - セル名を付ける")},
        {&wizard.pageCellNo, QStringLiteral("インポート - セル番号を付ける")},
    };
    // The sizes are compared with an assertion first, because the loop below indexes titles by the
    // positions of expected.
    ASSERT_EQ(titles.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(titles[i].first, expected[i].first) << i;
        EXPECT_EQ(titles[i].second, expected[i].second) << i;
    }

    // Without a cut folder the wizard starts on the new-cut page.
    ImportData fresh{fos::wpath_class()};
    ImportWizard first(fresh);
    QString title;
    QWidget* buddy = nullptr;
    const auto closed = runModal(first, {
                                            [&] {},
                                            [&] {
                                                title = first.widget()->windowTitle();
                                                // Qt uses the '&' in a label as a mnemonic only if
                                                // the label has a buddy; otherwise the character is
                                                // shown as it is. The label is recognised by the end
                                                // of its text. If there is no such label, buddy
                                                // stays null as well, and the check at the end fails
                                                // in that case too.
                                                for (QLabel* label : first.pageNew.dialog()->findChildren<QLabel*>())
                                                    if (label->text().endsWith(QStringLiteral("(&C)")))
                                                        buddy = label->buddy();
                                                boxes.answers = {IDYES};
                                                first.PressButton(PSBTN_CANCEL);
                                            },
                                        });
    EXPECT_EQ(closed, IDCANCEL);
    EXPECT_EQ(title, QStringLiteral("インポート - カットの新規作成"));
    EXPECT_NE(buddy, nullptr) << "the label's '&' would be shown";
}

// The cell-number page's preview stands beside the wizard, inside the
// screen, not over the page's buttons and lists; once every drawing is
// numbered nothing is left to show and the preview is emptied (grey).
TEST(ImportPages, TheCellNumberPagesPreviewStandsBesideTheWizard)
{
    Wizard f;
    const fos::wpath_class a1 = f.scratch.image(QStringLiteral("scan/A/a001.png"));
    const fos::wpath_class a2 = f.scratch.image(QStringLiteral("scan/A/a002.png"));
    ImportData data(f.cut());
    ImportWizard wizard(data);
    Boxes boxes;
    const auto result = runModal(
        wizard, {
                    [&] {},
                    [&] { EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT)); },
                    [&] {
                        ASSERT_EQ(wizard.GetActivePage(), &wizard.pageFiles);
                        wizard.pageFiles.AddDrawingFiles({a1, a2}, QString());
                        EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT));
                    },
                    [&] {
                        // The cel page may be shown or passed over here, so this step presses Next
                        // only if it is in front. Either way the step after it starts on the cell
                        // numbers.
                        if (wizard.GetActivePage() == &wizard.pageCell) {
                            EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT));
                        }
                    },
                    [&] {
                        ASSERT_EQ(wizard.GetActivePage(), &wizard.pageCellNo);
                        CImportPageCellNo& page = wizard.pageCellNo;
                        auto* box = dynamic_cast<CButton*>(page.GetDlgItem(1536));
                        ASSERT_NE(box, nullptr);
                        // SetCheck changes the box alone, so the click handler is called by hand
                        // to open the preview.
                        box->SetCheck(1);
                        page.OnPreviewClicked();
                        // Lets pending events be handled, so that the window has been shown and
                        // placed before its state and position are examined.
                        QApplication::processEvents();
                        ImportPreviewDlg& preview = wizard.previewDlg;
                        ASSERT_TRUE(preview.IsVisible());
                        selectComboItemByData(*page.cellCombo, cellIndex(data, QStringLiteral("A")));
                        page.OnCellChanged();
                        selectDrawing(page, data, a1);
                        QApplication::processEvents();
                        EXPECT_TRUE(preview.preview()->HasImage()) << "the selected drawing";
                        QWidget* shown = preview.widget();
                        // The frame geometry includes the title bar and the borders, so an overlap
                        // of the frames counts too and not just one of the contents.
                        const QRect place = shown->frameGeometry(), owner = wizard.widget()->frameGeometry();
                        const QRect screen = shown->screen()->availableGeometry();
                        EXPECT_TRUE(screen.contains(place)) << "off the screen";
                        // Where the screen leaves room beside the wizard for
                        // the preview's least size, it stands there.
                        const QSize least = shown->minimumSize();
                        // There is room if one of the four sides can take the least size of the
                        // preview: its width to the right or left, its height below or above. If
                        // the screen ends at 1919, the wizard at 1500 and the least width is 300,
                        // the 419 pixels on the right are enough. If no side is large enough,
                        // covering the wizard is accepted and not checked.
                        const bool room = screen.right() - owner.right() > least.width() ||
                                          owner.left() - screen.left() > least.width() ||
                                          screen.bottom() - owner.bottom() > least.height() ||
                                          owner.top() - screen.top() > least.height();
                        if (room) {
                            EXPECT_FALSE(place.intersects(owner)) << "the preview covers the wizard's page";
                        }
                        grab(wizard, QStringLiteral("import-page-cellno-beside.png"));
                        shown->grab().save(QDir::temp().filePath(QStringLiteral("import-cellno-preview.png")));

                        // Every drawing numbered: nothing left to show.
                        page.OnAddSelected(true);
                        QApplication::processEvents();
                        EXPECT_EQ(page.drawingList->GetCount(), 0);
                        EXPECT_FALSE(preview.preview()->HasImage()) << "the preview is emptied";
                        // Emptying the preview must neither move nor resize it, so the frame is
                        // compared with the rectangle taken before the drawings were numbered.
                        EXPECT_EQ(shown->frameGeometry(), place) << "it stays where it stood";
                        shown->grab().save(QDir::temp().filePath(QStringLiteral("import-cellno-preview-empty.png")));
                        wizard.PressButton(PSBTN_CANCEL);
                    },
                });
    (void)result;
}
