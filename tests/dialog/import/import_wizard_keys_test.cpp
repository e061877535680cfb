// The import wizard by keys alone, as they come from a keyboard (to the
// window that has the focus): a new cut typed and Return through the pages
// to the cell numbers, numbered there by mnemonics and letters; a cut's
// settings file read again, chosen in its list and taken with Return; the
// save-as dialog's check of a name that exists in other letter case.
#include "dialog/import/data/import_data.h"
#include "dialog/import/data/import_list_helpers.h"
#include "dialog/import/import_auto_no_dlgs.h"
#include "dialog/import/import_wizard.h"

#include "import_keys.h"
#include "import_wizard_fixture.h"

#include "afx/dlg/controls.h"
#include "common/cut/cut_path.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

using namespace Kestrova;
using namespace ImportTest;

namespace {

// The base Wizard is built first, so XDG_DATA_HOME already points into the scratch folder and the
// cut folder exists when the two members below are made. Destruction runs the other way: the
// message box hook goes back before the environment does.
struct KeyWizard : ImportTest::Wizard {
    ImportTest::IconReportAway icons;
    // Left at its default answers {IDYES}. A lone answer is never erased, so however many boxes
    // come up, they are answered Yes and their texts pile up in order.
    Boxes boxes;
};

// The cut's settings file of one cel A with one drawing.
void writeSettings(const KeyWizard& f, const QString& name)
{
    // An ImportData of its own, gone when the helper returns. What reaches the wizard's data comes
    // through the file on disk and not through shared objects.
    ImportData first(f.cut());
    first.data.settingsPath = f.file(name);
    first.data.AddCell(QStringLiteral("A"));
    // The cel and its entry have to exist before cells[0] and entries[0] are written to, hence
    // AddCell, then InsertEntries, then the assignments.
    first.data.cells[0].InsertEntries(0, 1);
    // The picture lies in scan beside the cut folder, not inside it. A second call writes the same
    // picture to the same path again, so two settings files may name one drawing.
    first.data.cells[0].entries[0].source.path = f.scratch.image(QStringLiteral("scan/a001.png"));
    first.data.cells[0].entries[0].flags = ImportFlagLine | ImportFlagPaint;
    // A failed ASSERT leaves this helper, not the test that called it. The test is marked failed
    // but still runs on without its settings file.
    ASSERT_TRUE(first.data.Save());
}

// The settings page by keys: read again (Alt+R), the list (Alt+L), Down
// to the file wanted, Return, and Yes to the question.
std::vector<Step> rereadByKeys(ImportWizard& wizard, const fos::wpath_class& wanted)
{
    // The steps run after this function has returned. They refer to the wizard and its page, which
    // the caller keeps alive, while the step that needs wanted holds a copy, since callers pass a
    // temporary path.
    CImportPageIni& page = wizard.pageIni;
    return {
        [&] {
            // The sheet takes the activation once it is up.
            if (!active(wizard))
                return false;
            EXPECT_TRUE(focusOn(page));
            press(Qt::Key_R, Qt::AltModifier);
            return true;
        },
        [&] {
            // Alt+R moves the page from mode 0, new settings, to mode 1, reading again. Returning
            // false means not yet, so nothing is pressed before the mode has changed.
            if (page.mode != 1)
                return false;
            EXPECT_TRUE(page.loadPanel.widget()->isVisible());
            EXPECT_FALSE(page.createPanel.widget()->isVisible());
            // This puts the focus into the list, which the next step checks and needs: its Down
            // key goes to the focused window.
            press(Qt::Key_L, Qt::AltModifier);
            return true;
        },
        [&, wanted] {
            // The list has the focus, and the file it marks is the one taken.
            if (!wizard.wizardButtons().nextEnabled)
                return false;
            EXPECT_EQ(QApplication::focusWidget(), page.loadPanel.list->list());
            // Read afresh on each pass, because a Down in the pass before moves the mark.
            const QList<QListWidgetItem*> marked = page.loadPanel.list->list()->selectedItems();
            EXPECT_EQ(marked.size(), 1);
            // The size check guards marked[0], as a failed EXPECT does not stop the step. With
            // another file marked, Down moves one row on and false brings the step back for
            // another look. The search goes downwards only, so a wanted file above the first mark
            // would not be found.
            if (marked.size() == 1 && fos::wpath_class(marked[0]->text()) != wanted) {
                press(Qt::Key_Down);
                return false;
            }
            // Marking a row is enough to set the path; Return has not been pressed yet.
            EXPECT_EQ(page.importData.data.settingsPath, wanted);
            grab(wizard, QStringLiteral("import-keys-ini-reread.png"));
            // Return acts as Next. Boxes says Yes to the question that follows, and the save-as
            // dialog it leads to is left to the steps the caller appends.
            press(Qt::Key_Return);
            return true;
        },
    };
}

} // namespace

// The route is new cut, settings, files, cel names, cel numbers, then back one page, forward again
// and on to the binarisation page. On the cel numbers page the entries grow from 0 to 1 to 2, and
// each key that adds some is followed by a step that waits for the new count.
TEST(ImportWizardKeys, ANewCutIsNumberedOnTheCellNumbersPageByKeysAlone)
{
    KeyWizard f;
    // The two names start with different letters, so that the key B later can pick the second
    // drawing and not the first.
    const fos::wpath_class a1 = f.scratch.image(QStringLiteral("scan/a001.png"));
    const fos::wpath_class a2 = f.scratch.image(QStringLiteral("scan/b002.png"));
    // The hook answers whatever is asked with both pictures and no dialog comes up. The hook
    // before it is kept, as it has to be put back at the end.
    const auto previousHook =
        Dialog::setFileDialogHook([&](const Dialog::FileRequest&) -> std::optional<Dialog::FileAnswer> {
            return Dialog::FileAnswer{{a1.toQString(), a2.toQString()}, 0};
        });
    // An empty path makes the wizard begin with the new-cut page. The cut folder gets into data
    // from what is typed there.
    ImportData data{fos::wpath_class()};
    ImportWizard wizard(data);
    CImportPageCellNo& cellNo = wizard.pageCellNo;
    const auto entries = [&] {
        // A negative value means that the combo has no cel selected. It is caught before the cast
        // to size_t, which would turn it into a huge index.
        const std::int32_t cell = getComboSelectedData(*cellNo.cellCombo);
        return cell < 0 ? std::size_t(0) : data.data.cells[std::size_t(cell)].entries.size();
    };
    const auto result = runSteps(
        wizard,
        {
            [&] {
                if (!active(wizard))
                    return false;
                // The path edit has the focus as the wizard opens, so typing needs no click or
                // mnemonic first.
                EXPECT_EQ(QApplication::focusWidget(), wizard.pageNew.pathEdit->edit());
                type(f.cut().toQString());
                return true;
            },
            [&] {
                if (!nextReady(wizard, wizard.pageNew))
                    return false;
                press(Qt::Key_Return);
                return true;
            },
            [&] {
                if (!nextReady(wizard, wizard.pageIni))
                    return false;
                // The typed folder is in the data by the time the settings page is reached.
                EXPECT_EQ(data.data.dir(), f.cut());
                EXPECT_TRUE(focusOn(wizard.pageIni));
                // This cut has no settings file yet, so the standard new name is free and Return
                // can go on without a choice being made.
                press(Qt::Key_Return);
                return true;
            },
            [&] {
                if (!nextReady(wizard, wizard.pageFiles))
                    return false;
                EXPECT_TRUE(focusOn(wizard.pageFiles));
                // Alt+A asks for files, and the hook hands over both pictures.
                press(Qt::Key_A, Qt::AltModifier);
                return true;
            },
            [&] {
                // Two rows show that the hook's answer has arrived. Return before that would act
                // on a page without files.
                if (wizard.pageFiles.list->GetCount() != 2)
                    return false;
                press(Qt::Key_Return);
                return true;
            },
            [&] {
                if (!nextReady(wizard, wizard.pageCell))
                    return false;
                press(Qt::Key_Return);
                return true;
            },
            [&] {
                if (!nextReady(wizard, cellNo))
                    return false;
                EXPECT_TRUE(focusOn(cellNo));
                EXPECT_TRUE(buttonsUsable(wizard));
                grab(wizard, QStringLiteral("import-keys-cellno-entered.png"));
                // 1. 全自動 opens its method dialog, which Esc closes.
                press(Qt::Key_1, Qt::AltModifier);
                return true;
            },
            [&] {
                // The cast gives null while another kind of window is active, so the step waits
                // until the method dialog itself is up and Esc cannot go to the wizard.
                auto* method = dynamic_cast<ImportAutoNoSetting*>(CWnd::FromWidget(QApplication::activeWindow()));
                if (!method)
                    return false;
                press(Qt::Key_Escape);
                return true;
            },
            [&] {
                if (!active(wizard))
                    return false;
                // Closing the method dialog with Esc has numbered nothing. The counts 1 and 2
                // further on rest on this start from zero.
                EXPECT_EQ(entries(), 0u);
                // 動画(S), then a letter picks the drawing whose name starts with it.
                press(Qt::Key_S, Qt::AltModifier);
                // B has to find b002, the second drawing. Picking a001 by default would be caught
                // by the path check two steps on.
                press(Qt::Key_B);
                return true;
            },
            [&] {
                // There is no waiting here: by the time this step runs, Alt+S must have moved the
                // focus and B must have made the choice.
                EXPECT_EQ(QApplication::focusWidget(), cellNo.drawingList->list());
                const QList<QListWidgetItem*> picked = cellNo.drawingList->list()->selectedItems();
                EXPECT_EQ(picked.size(), 1);
                // Guards picked[0], since the size EXPECT above records a failure but lets the
                // step continue.
                if (picked.size() == 1) {
                    EXPECT_TRUE(picked[0]->text().startsWith(QStringLiteral("b002")));
                }
                press(Qt::Key_2, Qt::AltModifier); // 2. 選択追加
                return true;
            },
            [&] {
                if (entries() != 1)
                    return false;
                // The first entry is b002 although a001 comes before it by name, which proves that
                // the selected drawing was added and not simply the first one. The count of 1
                // checked above means that a cel is selected, so the index is valid.
                EXPECT_EQ(data.data.cells[std::size_t(getComboSelectedData(*cellNo.cellCombo))].entries[0].source.path,
                          a2);
                // One drawing, a001, is left to add, so the next step waits for 1 + 1 = 2 entries.
                press(Qt::Key_5, Qt::AltModifier); // 5. すべて追加
                return true;
            },
            [&] {
                if (entries() != 2)
                    return false;
                // Drawings that have been placed leave the list: both are in the cel now, so no
                // row remains.
                EXPECT_EQ(cellNo.drawingList->GetCount(), 0);
                EXPECT_TRUE(buttonsUsable(wizard));
                grab(wizard, QStringLiteral("import-keys-cellno-numbered.png"));
                // Going back and then forward again checks that the page can be left and entered a
                // second time with its cel already numbered.
                press(Qt::Key_B, Qt::AltModifier); // 戻る
                return true;
            },
            [&] {
                if (!nextReady(wizard, wizard.pageCell))
                    return false;
                EXPECT_TRUE(focusOn(wizard.pageCell));
                press(Qt::Key_Return);
                return true;
            },
            [&] {
                if (!nextReady(wizard, cellNo))
                    return false;
                EXPECT_TRUE(buttonsUsable(wizard));
                press(Qt::Key_Return);
                return true;
            },
            [&] {
                // No compositing and nothing to overwrite: the binarisation page.
                if (!nextReady(wizard, wizard.pageDigitalize))
                    return false;
                EXPECT_TRUE(focusOn(wizard.pageDigitalize));
                // Ends the loop directly instead of pressing Cancel. Cancel would bring up its
                // question, and the check below that no box appeared would fail.
                wizard.EndModalLoop(IDCANCEL);
                return true;
            },
        });
    // The hook's lambda refers to a1 and a2 on this test's stack, so it has to be gone before they
    // are.
    Dialog::setFileDialogHook(previousHook);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(data.data.dir(), f.cut());
    // The whole route raised no message box. The texts are printed on failure to show which one
    // came up.
    EXPECT_TRUE(f.boxes.texts.isEmpty()) << f.boxes.texts.join(u'|').toStdString();
}

// Two pages are tried. On each the mnemonics of the whole sheet are compared and then Alt+N is
// really pressed, so a letter used twice shows up both in the list of clashes and as a page that
// is not left.
TEST(ImportWizardKeys, AltNIsNextOnTheSettingsAndCelNamePagesWhoseControlsHaveLettersOfTheirOwn)
{
    // Each page's controls take letters the sheet's Back and Next do not:
    // a clash would only move the focus between the two.
    KeyWizard f;
    // The existing file serves two ends: there is something to read again, so Alt+R works, and the
    // standard new name is taken, so Next stays off until Alt+X picks another.
    writeSettings(f, QStringLiteral("Import_std.ini"));
    // A cut of the present layout: nothing to upgrade.
    QDir().mkpath((f.cut() / CutPath::lineDirName()).toQString());
    const fos::wpath_class a1 = f.scratch.image(QStringLiteral("scan/a001.png"));
    const auto previousHook =
        Dialog::setFileDialogHook([&](const Dialog::FileRequest&) -> std::optional<Dialog::FileAnswer> {
            // One picture here, so the files page is waited on for a count of 1.
            return Dialog::FileAnswer{{a1.toQString()}, 0};
        });
    ImportData data{fos::wpath_class()};
    ImportWizard wizard(data);
    CImportPageIni& ini = wizard.pageIni;
    const auto result =
        runSteps(wizard, {
                             [&] {
                                 if (!active(wizard))
                                     return false;
                                 type(f.cut().toQString());
                                 return true;
                             },
                             [&] {
                                 if (!nextReady(wizard, wizard.pageNew))
                                     return false;
                                 press(Qt::Key_Return);
                                 return true;
                             },
                             [&] {
                                 // Waiting for nextReady here would never end, because Next is off
                                 // while the standard name is taken. The page and the activation
                                 // are what can be waited for.
                                 if (wizard.GetActivePage() != &ini || !active(wizard))
                                     return false;
                                 press(Qt::Key_R, Qt::AltModifier);
                                 return true;
                             },
                             [&] {
                                 if (ini.mode != 1)
                                     return false;
                                 // The mode goes 0, 1, 0, so both mnemonics of the choice are used
                                 // before the letters are compared.
                                 press(Qt::Key_C, Qt::AltModifier); // back to new settings
                                 return true;
                             },
                             [&] {
                                 if (ini.mode != 0)
                                     return false;
                                 press(Qt::Key_X, Qt::AltModifier); // 横長: a name not taken
                                 return true;
                             },
                             [&] {
                                 if (!nextReady(wizard, ini))
                                     return false;
                                 // Called on the sheet's widget rather than the page's, so that
                                 // the page's letters are compared with those of Back and Next
                                 // too.
                                 EXPECT_EQ(mnemonicClashes(wizard.widget()), QStringList());
                                 grab(wizard, QStringLiteral("import-keys-ini-letters.png"));
                                 press(Qt::Key_N, Qt::AltModifier);
                                 return true;
                             },
                             [&] {
                                 if (!active(wizard) || wizard.GetActivePage() != &wizard.pageFiles)
                                     return false;
                                 press(Qt::Key_A, Qt::AltModifier);
                                 return true;
                             },
                             [&] {
                                 if (wizard.pageFiles.list->GetCount() != 1 || !nextReady(wizard, wizard.pageFiles))
                                     return false;
                                 press(Qt::Key_N, Qt::AltModifier);
                                 return true;
                             },
                             [&] {
                                 if (!nextReady(wizard, wizard.pageCell))
                                     return false;
                                 // Puts the focus into the cel name edit, so that Alt+N is tried
                                 // from inside a text field.
                                 press(Qt::Key_E, Qt::AltModifier);
                                 return true;
                             },
                             [&] {
                                 if (QApplication::focusWidget() != wizard.pageCell.nameEdit->edit())
                                     return false;
                                 EXPECT_EQ(mnemonicClashes(wizard.widget()), QStringList());
                                 grab(wizard, QStringLiteral("import-keys-cell-letters.png"));
                                 press(Qt::Key_N, Qt::AltModifier);
                                 return true;
                             },
                             [&] {
                                 if (wizard.GetActivePage() != &wizard.pageCellNo)
                                     return false;
                                 wizard.EndModalLoop(IDCANCEL);
                                 return true;
                             },
                         });
    // Put back while a1, which the lambda refers to, is still alive.
    Dialog::setFileDialogHook(previousHook);
    EXPECT_EQ(result, IDCANCEL);
}

// The steps come in three groups joined into one list: new settings under a free name, the shared
// steps that choose Import_std.ini again, then the save-as dialog and the page after it.
TEST(ImportWizardKeys, ACutsSettingsReadAgainAreTakenWithReturnAndTheWizardGoesOnByKeys)
{
    KeyWizard f;
    // Written before the wizard is built, so that the wizard opens on a cut that already has a
    // settings file.
    writeSettings(f, QStringLiteral("Import_std.ini"));
    ImportData data(f.cut());
    ImportWizard wizard(data);
    CImportPageIni& page = wizard.pageIni;
    std::vector<Step> steps{
        [&] {
            if (!active(wizard))
                return false;
            // New settings are chosen and shown; their standard name is taken.
            EXPECT_EQ(page.mode, 0);
            EXPECT_EQ(page.IsDlgButtonChecked(1792), BST_CHECKED);
            EXPECT_TRUE(page.createPanel.widget()->isVisible());
            EXPECT_FALSE(page.loadPanel.widget()->isVisible());
            EXPECT_EQ(page.createPanel.GetDlgItemText(596), LoadStringToWstr(8770));
            // Next is off because Import_std.ini, the standard new name, is already in the cut.
            EXPECT_FALSE(wizard.wizardButtons().nextEnabled);
            grab(wizard, QStringLiteral("import-keys-ini-opened.png"));
            press(Qt::Key_X, Qt::AltModifier); // 横長: a name not taken
            return true;
        },
        [&] {
            if (!wizard.wizardButtons().nextEnabled)
                return false;
            // The choice made by Alt+X alone changes the path. Reading again has to replace this
            // value with Import_std.ini, which is checked further on.
            EXPECT_EQ(data.data.settingsPath, f.file("Import_w200.ini"));
            return true;
        },
    };
    // The returned vector lives until the loop ends, so its steps can be moved out one after the
    // other.
    for (Step& s : rereadByKeys(wizard, f.file("Import_std.ini")))
        steps.push_back(std::move(s));
    steps.insert(steps.end(),
                 {
                     [&] {
                         // The question was asked; the save-as dialog runs, the list stays.
                         auto* saveAs =
                             dynamic_cast<ImportPageIniSaveAsDlg*>(CWnd::FromWidget(QApplication::activeWindow()));
                         if (!saveAs)
                             return false;
                         // isVisibleTo asks whether the panel is hidden within its page, whatever
                         // the state of the windows above the page.
                         EXPECT_TRUE(page.loadPanel.widget()->isVisibleTo(page.widget()));
                         EXPECT_TRUE(f.boxes.saw(to_CString1(9296, f.file("Import_std.ini").toQString())));
                         // Return accepts the name the dialog offers. It is the name of the file
                         // that was read, so the settings path stays Import_std.ini.
                         press(Qt::Key_Return);
                         return true;
                     },
                     [&] {
                         // The sheet takes the activation back from the dialog.
                         if (wizard.GetActivePage() == &page || !active(wizard))
                             return false;
                         EXPECT_EQ(data.data.settingsPath, f.file("Import_std.ini"));
                         // The file's drawing is read in.
                         EXPECT_EQ(data.data.CountImportItems(), 1);
                         EXPECT_TRUE(focusOn(*wizard.GetActivePage()));
                         EXPECT_TRUE(buttonsUsable(wizard));
                         press(Qt::Key_N, Qt::AltModifier);
                         return true;
                     },
                     [&] {
                         // Either page will do: what counts is that Alt+N led on from the page
                         // reached by Return.
                         if (wizard.GetActivePage() != &wizard.pageCellNo && wizard.GetActivePage() != &wizard.pageCell)
                             return false;
                         wizard.EndModalLoop(IDCANCEL);
                         return true;
                     },
                 });
    EXPECT_EQ(runSteps(wizard, std::move(steps)), IDCANCEL);
}

// The dialog is given two names in turn. _Std meets a file that differs from the chosen one only
// in the case of a letter and is held back with a message; _new meets no file and lets the wizard
// go on.
TEST(ImportWizardKeys, TheSaveAsDialogAsksForANameThatExistsInOtherLetterCase)
{
    KeyWizard f;
    writeSettings(f, QStringLiteral("Import_std.ini"));
    // A second file beside the first, which needs a file system that tells upper and lower case
    // apart. Where it does not, both calls would write one file.
    writeSettings(f, QStringLiteral("Import_Std.ini"));
    ImportData data(f.cut());
    ImportWizard wizard(data);
    CImportPageIni& page = wizard.pageIni;
    std::vector<Step> steps = rereadByKeys(wizard, f.file("Import_std.ini"));
    // Declared outside the steps because the first one sets it and the second compares the active
    // window with it.
    ImportPageIniSaveAsDlg* dialog = nullptr;
    steps.insert(steps.end(),
                 {
                     [&] {
                         dialog = dynamic_cast<ImportPageIniSaveAsDlg*>(CWnd::FromWidget(QApplication::activeWindow()));
                         if (!dialog)
                             return false;
                         // The edit holds just the middle of the name: _std stands for
                         // Import_std.ini, so typing _Std means Import_Std.ini.
                         EXPECT_EQ(dialog->edit->edit()->text(), QStringLiteral("_std"));
                         // Ctrl+A selects the old text so that the typed text replaces it instead
                         // of being added to it.
                         press(Qt::Key_A, Qt::ControlModifier);
                         type(QStringLiteral("_Std"));
                         press(Qt::Key_Return);
                         return true;
                     },
                     [&] {
                         // Import_Std.ini is another file: 8800, and the dialog stays.
                         const QString asked = QStringLiteral("Import_Std.ini\n") + LoadStringToWstr(8800);
                         // The message begins with the bare file name and a line break, not with
                         // the full path.
                         EXPECT_TRUE(f.boxes.saw(asked)) << f.boxes.texts.join(u'|').toStdString();
                         EXPECT_EQ(CWnd::FromWidget(QApplication::activeWindow()), dialog);
                         press(Qt::Key_A, Qt::ControlModifier);
                         type(QStringLiteral("_new"));
                         press(Qt::Key_Return);
                         return true;
                     },
                     [&] {
                         if (wizard.GetActivePage() == &page)
                             return false;
                         // The name typed last is the one that counts: _new became Import_new.ini.
                         EXPECT_EQ(data.data.settingsPath, f.file("Import_new.ini"));
                         wizard.EndModalLoop(IDCANCEL);
                         return true;
                     },
                 });
    EXPECT_EQ(runSteps(wizard, std::move(steps)), IDCANCEL);
    // The file in the other letter case is still there after the dialog held back its name.
    EXPECT_TRUE(fos::is_regular(f.file("Import_Std.ini")));
}
