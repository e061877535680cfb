// The import wizard offscreen on a scratch cut: its pages by the data's
// cut folder, the new-cut page's Next and its folder guard (typed or
// chosen), the settings
// page's modes with their questions, the batch guard, the kept new file
// after clearing, the cancel question, and Finish writing the settings.
#include "dialog/import/import_wizard.h"

#include "../build/modal_steps.h"
#include "dialog/import/data/import_data.h"
#include "import_test_support.h"
#include "import_wizard_fixture.h"
#include "platform/afx/support/afx_fixture.h"
#include "support/screen_area.h"

#include "afx/dlg/controls.h"
#include "afx/dlg/screen_fit.h"
#include "common/cut/cut_path.h"
#include "common/property/import_section.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"
#include "main/celvane_app.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QWidget>
#include <QWizard>

#include <gtest/gtest.h>

#include <optional>

using namespace Kestrova;
using BuildTest::runModal;

namespace {

using ImportTest::Boxes;
using ImportTest::grab;
using ImportTest::Wizard;

QString text(CEdit* edit) { return edit->edit()->text(); }

// Leaves the page in view for the last page, as Next through pages with
// nothing to do would.
void toLast(ImportWizard& wizard) { EXPECT_TRUE(wizard.SetActivePage(wizard.GetPageCount() - 1)); }

// As the user types: the edit tells its page.
void type(CEdit* edit, const QString& value)
{
    // In Qt setText emits textChanged but not textEdited, which is kept for edits by the user. The
    // signal is therefore sent by hand, or a page listening for it would not hear of the new
    // value.
    edit->edit()->setText(value);
    Q_EMIT edit->edit()->textEdited(value);
}

} // namespace

// The plain way through: settings page, files page, a jump to the last page, Finish. It shows the
// defaults of a cut without settings files, and that the file exists once the wizard has finished.
TEST(ImportWizard, ANamedCutStartsOnTheSettingsPageWithoutBackAndFinishWritesTheFile)
{
    Wizard f;
    ImportData data(f.cut());
    ImportWizard wizard(data);
    // Eight pages for a cut that is given; with an empty path there are nine, the new-cut page
    // being the extra one.
    EXPECT_EQ(wizard.GetPageCount(), 8);
    Boxes boxes;
    // These steps return nothing and so cannot ask to be run again as those of the keys tests do.
    // A step therefore ends with its action, and the step after it looks at the outcome.
    const auto result = runModal(wizard, {
                                             [&] {
                                                 EXPECT_EQ(wizard.GetActivePage(), &wizard.pageIni);
                                                 // No settings file yet: only new settings.
                                                 EXPECT_FALSE(wizard.pageIni.rereadRadio->IsWindowEnabled());
                                                 EXPECT_TRUE(wizard.pageIni.newCutNote->widget()->isVisible());
                                                 EXPECT_TRUE(wizard.pageIni.createPanel.widget()->isVisible());
                                                 EXPECT_FALSE(wizard.pageIni.loadPanel.widget()->isVisible());
                                             },
                                             [&] {
                                                 const auto b = wizard.wizardButtons();
                                                 // The settings page is the first one here, so there
                                                 // is nothing to go back to.
                                                 EXPECT_FALSE(b.backEnabled);
                                                 EXPECT_TRUE(b.nextEnabled);
                                                 // The standard name is free in an empty cut, so the
                                                 // path is set and Next is on without a choice by the
                                                 // user.
                                                 EXPECT_EQ(data.data.settingsPath, f.file("Import_std.ini"));
                                                 EXPECT_TRUE(data.data.showFilesPage && data.data.showCellsPage);
                                                 grab(wizard, QStringLiteral("import-page-ini.png"));
                                                 EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT));
                                             },
                                             [&] {
                                                 EXPECT_EQ(wizard.GetActivePage(), &wizard.pageFiles);
                                                 // Jumps over the pages between, from the files page
                                                 // to index 8 - 1 = 7.
                                                 toLast(wizard);
                                             },
                                             [&] {
                                                 EXPECT_EQ(wizard.GetActivePage(), &wizard.pageLast);
                                                 // The last page shows the full path of the file that
                                                 // Finish is going to write.
                                                 EXPECT_EQ(text(wizard.pageLast.item<CEdit>(592)),
                                                           f.file("Import_std.ini").toQString());
                                                 const auto b = wizard.wizardButtons();
                                                 EXPECT_TRUE(b.backEnabled && b.finishEnabled);
                                                 grab(wizard, QStringLiteral("import-page-last.png"));
                                                 wizard.PressButton(PSBTN_FINISH);
                                             },
                                         });
    EXPECT_EQ(result, ID_WIZFINISH);
    // With nothing gathered and no file in the way, the wizard had no question to ask.
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    EXPECT_TRUE(fos::is_regular(f.file("Import_std.ini")));
}

// On the reported screen, 960 x 600 with 579 pixels above its panel, the
// new-cut wizard fits: its pages take a smaller scale, the first pages and
// the larger ones from the drawings on alike, and on every page it keeps
// one size inside the screen's available area with its buttons on it, even
// where its last place, kept on a larger screen, lay off this one.
TEST(ImportWizard, OnASmallScreenTheNewCutWizardKeepsItsButtonsOnTheScreenOnEveryPage)
{
    Wizard f;
    // The whole screen is 600 pixels high and 579 of them are available, which leaves 21 for the
    // panel. It is set up before the main window and the wizard are made, so both meet this
    // screen.
    ScreenArea screen(QRect(0, 0, 960, 600), QRect(0, 0, 960, 579));
    // The main window, shown: the frame the window manager gave it is the
    // one the wizard is fitted for.
    QWidget main;
    main.setGeometry(0, 0, 900, 500);
    main.show();
    // theProp outlives this test, so the place is kept here and put back at the end.
    const QString keptPlace = Property::theProp.mainSection.importWizardPos.get();
    // From a corner at 400,300 only 560 x 279 pixels of the available 960 x 579 are left, so the
    // wizard has to be moved to fit. The value is set before the wizard is built.
    Property::theProp.mainSection.importWizardPos.set(QStringLiteral("400,300"));
    ImportData data{fos::wpath_class()};
    ImportWizard wizard(data);
    ASSERT_EQ(wizard.GetPageCount(), 9);
    Boxes boxes;
    // Starts out empty and is filled by the first call of expectOnScreen. The pages after that are
    // measured against the first one.
    QSize size;
    const auto expectOnScreen = [&](const QString& name) {
        QWidget* w = wizard.widget();
        if (size.isEmpty())
            size = w->size();
        EXPECT_EQ(w->size(), size) << name.toStdString();
        const QRect area = w->screen()->availableGeometry();
        EXPECT_EQ(area, QRect(0, 0, 960, 579));
        // In Qt pos() counts the window frame but size() does not, so the margins are added to the
        // size alone. With margins of 1 left, right and below and 20 above, a widget of 900 x 540
        // gives a frame of 902 x 561.
        const QRect frame(w->pos(), w->size().grownBy(ScreenFit::frameMargins(w)));
        EXPECT_TRUE(area.contains(frame)) << name.toStdString() << ": " << frame.x() << "," << frame.y() << " "
                                          << frame.width() << "x" << frame.height();
        int buttons = 0;
        for (const auto which :
             {QWizard::CustomButton1, QWizard::CustomButton2, QWizard::CustomButton3, QWizard::CancelButton}) {
            // Four buttons are looked up but three are expected, since Next and Finish take turns.
            // A button that is absent or hidden on this page is passed over and not counted.
            const QAbstractButton* b = wizard.wizard()->button(which);
            if (!b || !b->isVisibleTo(w))
                continue;
            ++buttons;
            // The button's corner is turned into screen coordinates first, because area is given
            // in those.
            EXPECT_TRUE(area.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())))
                << name.toStdString() << ": " << b->text().toStdString();
        }
        // Without this count the loop would also pass on a page whose buttons had all gone.
        EXPECT_EQ(buttons, 3) << name.toStdString() << ": Back, Next or Finish, Cancel";
        grab(wizard, name);
    };
    const auto result = runModal(wizard, {
                                             [&] {
                                                 EXPECT_EQ(wizard.GetActivePage(), &wizard.pageNew);
                                                 expectOnScreen(QStringLiteral("small-screen-new.png"));
                                                 // Next is pressed in a step of its own, after the
                                                 // page has had the chance to take the typed folder.
                                                 type(wizard.pageNew.pathEdit, f.cut().toQString());
                                             },
                                             [&] { EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT)); },
                                             [&] {
                                                 EXPECT_EQ(wizard.GetActivePage(), &wizard.pageIni);
                                                 expectOnScreen(QStringLiteral("small-screen-ini.png"));
                                                 EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT));
                                             },
                                             [&] {
                                                 EXPECT_EQ(wizard.GetActivePage(), &wizard.pageFiles);
                                                 expectOnScreen(QStringLiteral("small-screen-files.png"));
                                                 toLast(wizard);
                                             },
                                             [&] {
                                                 EXPECT_EQ(wizard.GetActivePage(), &wizard.pageLast);
                                                 expectOnScreen(QStringLiteral("small-screen-last.png"));
                                                 // Boxes answers Yes by default, so the cancel
                                                 // question lets the wizard close with IDCANCEL.
                                                 wizard.PressButton(PSBTN_CANCEL);
                                             },
                                         });
    EXPECT_EQ(result, IDCANCEL);
    // Every page at one scale, smaller than the page font.
    const QFont font = wizard.pageNew.widget()->font();
    // Shows that the scale really was reduced; comparing the pages with each other below would
    // also hold at full size.
    EXPECT_LT(font.pointSizeF(), CPropertyPage::pageFont().pointSizeF());
    // Takes in the pages that were jumped over and never came into view.
    for (int i = 0; i < wizard.GetPageCount(); ++i)
        EXPECT_EQ(wizard.GetPage(i)->widget()->font(), font) << i;
    Property::theProp.mainSection.importWizardPos.set(keptPlace);
}

// A configuration folder is tried in both ways. Chosen, it is refused at once; typed, it still
// gets Next and is refused when that is pressed. A proper folder then leads on, and Cancel is
// answered first with No and then with Yes.
TEST(ImportWizard, TheNewCutPageOffersNextOnlyForAValidFolderAndRefusesConfigurationFolders)
{
    Wizard f;
    ImportData data{fos::wpath_class()};
    ImportWizard wizard(data);
    ASSERT_EQ(wizard.GetPageCount(), 9);
    CImportPageNew& page = wizard.pageNew;
    Boxes boxes;
    const fos::wpath_class settingsDir = f.scratch.path(QStringLiteral("settings"));
    // Two such files, so that the message has to name both, with a comma between them.
    f.scratch.file(QStringLiteral("settings/a.tolmi_conf"), "x");
    f.scratch.file(QStringLiteral("settings/b.tolmi_conf"), "x");
    const auto result =
        runModal(wizard, {
                             [&] { EXPECT_EQ(wizard.GetActivePage(), &page); },
                             [&] {
                                 const auto b = wizard.wizardButtons();
                                 EXPECT_FALSE(b.nextEnabled || b.backEnabled);
                                 grab(wizard, QStringLiteral("import-page-new-empty.png"));
                                 // The refusal comes back as false and leaves the cut folder
                                 // empty, though the box was answered Yes.
                                 EXPECT_FALSE(page.ChooseFolder(settingsDir));
                                 EXPECT_TRUE(data.data.dir().empty());
                                 // Guards texts[0] on the next line. A failed ASSERT leaves this
                                 // step only; the steps after it still run.
                                 ASSERT_EQ(boxes.texts.size(), 1);
                                 EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("a.tolmi_conf, b.tolmi_conf")));
                                 // Typed, the same folder is refused on Next.
                                 type(page.pathEdit, settingsDir.toQString());
                             },
                             [&] {
                                 EXPECT_TRUE(wizard.wizardButtons().nextEnabled);
                                 // The guard runs at the press, not while typing. It shows one
                                 // more box, 1 + 1 = 2, and the page stays.
                                 EXPECT_FALSE(wizard.PressButton(PSBTN_NEXT));
                                 EXPECT_EQ(boxes.texts.size(), 2);
                                 EXPECT_EQ(wizard.GetActivePage(), &page);
                                 type(page.pathEdit, f.cut().toQString());
                             },
                             [&] {
                                 // A valid folder gets into the data as it is typed, before Next
                                 // is pressed.
                                 EXPECT_EQ(data.data.dir(), f.cut());
                                 EXPECT_TRUE(wizard.wizardButtons().nextEnabled);
                                 grab(wizard, QStringLiteral("import-page-new.png"));
                                 EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT));
                             },
                             [&] {
                                 EXPECT_EQ(wizard.GetActivePage(), &wizard.pageIni);
                                 // Back is on here because the new-cut page comes before this one,
                                 // unlike in a wizard opened on a given cut.
                                 EXPECT_TRUE(wizard.wizardButtons().backEnabled);
                                 // No keeps the wizard and its page.
                                 boxes.answers = {IDNO};
                                 // The question is answered No, so the modal loop goes on and the
                                 // next step can look at the same page.
                                 wizard.PressButton(PSBTN_CANCEL);
                             },
                             [&] {
                                 EXPECT_TRUE(boxes.saw(LoadStringToWstr(5186)));
                                 EXPECT_TRUE(wizard.widget()->isVisible());
                                 EXPECT_EQ(wizard.GetActivePage(), &wizard.pageIni);
                                 // The list is replaced rather than added to: a lone IDNO would
                                 // otherwise go on being the answer, and the wizard could not be
                                 // closed.
                                 boxes.answers = {IDYES};
                                 wizard.PressButton(PSBTN_CANCEL);
                             },
                         });
    EXPECT_EQ(result, IDCANCEL);
    // The settings page was reached, where a path is chosen, but cancelling leaves no file behind.
    EXPECT_FALSE(fos::is_regular(f.file("Import_std.ini")));
}

// The new-cut page's 参照 starts at the open cut when no folder is
// remembered.
TEST(ImportWizard, TheNewCutPagesBrowseStartsAtTheOpenCut)
{
    Wizard f;
    ImportData data{fos::wpath_class()};
    ImportWizard wizard(data);
    auto& section = Property::theProp.cutFolderDialog;
    // The remembered folder is emptied so that the open cut is what the browse has to start from.
    // Its old value is put back below, as theProp is shared with the other tests.
    const fos::wpath_class kept = section.folder.get();
    section.folder.set(fos::wpath_class());
    // Set after the wizard was built: the open cut is looked up when browsing starts.
    theApp.ShowCutInCutPanel(f.cut());
    // Stays empty if the hook is never called, which tells no request at all from a request with
    // an empty folder.
    std::optional<Dialog::FileRequest> asked;
    const auto previous = Dialog::setFileDialogHook([&](const Dialog::FileRequest& request) {
        asked = request;
        // An empty answer chooses no folder; the request alone is what this test is after.
        return std::optional<Dialog::FileAnswer>();
    });
    Boxes boxes;
    runModal(wizard, {[&] {
                          EXPECT_EQ(wizard.GetActivePage(), &wizard.pageNew);
                          wizard.pageNew.OnBrowse();
                      },
                      [&] {
                          boxes.answers = {IDYES};
                          wizard.PressButton(PSBTN_CANCEL);
                      }});
    // The shared state is put back before the first ASSERT, which would leave the test at once.
    // The hook also refers to asked, a local of this test.
    Dialog::setFileDialogHook(previous);
    theApp.ShowCutInCutPanel({});
    section.folder.set(kept);
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->kind, Dialog::FileRequest::Kind::Folder);
    EXPECT_EQ(fos::wpath_class(asked->folder), f.cut());
}

// Typed folders are judged on the page itself: the reason appears as text beside the edit and no
// box comes up. An empty edit is a case of its own, with neither a reason nor Next.
TEST(ImportWizard, TheNewCutPageSaysWhyATypedFolderGivesNoNext)
{
    Wizard f;
    ImportData data{fos::wpath_class()};
    ImportWizard wizard(data);
    CImportPageNew& page = wizard.pageNew;
    Boxes boxes;
    f.scratch.file(QStringLiteral("plain.txt"), "x");
    // Makes the folder A inside the cut's line folder. It exists, so it is refused for where it
    // lies and not for being absent.
    QDir().mkpath((f.cut() / CutPath::lineDirName() / fos::wpath_class(QStringLiteral("A"))).toQString());
    const QString missing = f.scratch.path(QStringLiteral("no/such/Cut001")).toQString();
    const QString plainFile = f.scratch.path(QStringLiteral("plain.txt")).toQString();
    const QString inTree = (f.cut() / CutPath::lineDirName() / fos::wpath_class(QStringLiteral("A"))).toQString();
    // The order matters. The valid cut comes after three refusals, which shows that the reason is
    // cleared and Next comes on; the empty text after it shows Next going off again.
    const struct {
        QString typed, reason;
        bool next;
    } cases[] = {
        {missing, to_CString1(8705, missing), false},
        {plainFile, to_CString1(8705, plainFile), false},
        {inTree, to_CString1(12784, inTree), false},
        {f.cut().toQString(), QString(), true},
        {QString(), QString(), false},
    };
    const auto result =
        runModal(wizard, {
                             [&] { EXPECT_EQ(wizard.GetActivePage(), &page); },
                             [&] {
                                 for (const auto& c : cases) {
                                     type(page.pathEdit, c.typed);
                                     // The five cases share one step without a return to the event
                                     // loop, so whatever the edit has posted is delivered here
                                     // before the label and the buttons are read.
                                     QCoreApplication::sendPostedEvents();
                                     // Compared as std::string, which gtest prints as readable
                                     // text on failure.
                                     EXPECT_EQ(page.GetDlgItemText(512).toStdString(), c.reason.toStdString());
                                     EXPECT_EQ(wizard.wizardButtons().nextEnabled, c.next) << c.typed.toStdString();
                                     if (c.typed == missing)
                                         grab(wizard, QStringLiteral("import-page-new-missing.png"));
                                 }
                                 EXPECT_TRUE(boxes.texts.isEmpty());
                                 wizard.EndModalLoop(IDCANCEL);
                             },
                         });
    EXPECT_EQ(result, IDCANCEL);
}

// Next is pressed twice on the settings page. The first press is stopped by a queued file. The
// second asks whether to drop what has been gathered, and the new file's path has to survive the
// clearing that follows a Yes.
TEST(ImportWizard, TheSettingsPageGuardsQueuedFilesAndKeepsTheNewFileAfterClearing)
{
    Wizard f;
    ImportData data(f.cut());
    // Something gathered already: leaving for new settings asks 9298.
    data.data.unplacedFiles.push_back(ImportFileRef{f.scratch.image(QStringLiteral("scan/a001.png"))});
    // Built after the loose file was put into the data, so the wizard opens with something to
    // lose.
    ImportWizard wizard(data);
    CImportPageIni& page = wizard.pageIni;
    Boxes boxes;
    const auto result =
        runModal(wizard, {
                             [&] {},
                             [&] {
                                 // The path is put into the set directly and no such file exists
                                 // on disk: the guard goes by the set alone.
                                 page.loadPanel.queued.insert(f.file("Import_std.ini"));
                                 EXPECT_FALSE(wizard.PressButton(PSBTN_NEXT));
                                 EXPECT_TRUE(boxes.saw(to_CString1(9328, f.file("Import_std.ini").toQString())));
                                 // Has to be emptied before the second press, or the same guard
                                 // would stop it again.
                                 page.loadPanel.queued.clear();
                                 boxes.answers = {IDYES};
                                 EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT));
                             },
                             [&] {
                                 EXPECT_TRUE(boxes.saw(LoadStringToWstr(9298)));
                                 EXPECT_TRUE(data.data.unplacedFiles.empty()); // cleared
                                 // Clearing the gathered files must leave this path alone, as
                                 // Finish writes the settings to it.
                                 EXPECT_EQ(data.data.settingsPath, f.file("Import_std.ini"));
                                 EXPECT_EQ(wizard.GetActivePage(), &wizard.pageFiles);
                                 toLast(wizard);
                             },
                             [&] {
                                 EXPECT_EQ(wizard.GetActivePage(), &wizard.pageLast);
                                 wizard.PressButton(PSBTN_FINISH);
                             },
                         });
    EXPECT_EQ(result, ID_WIZFINISH);
    EXPECT_TRUE(fos::is_regular(f.file("Import_std.ini")));
}

// A file is read from one name and saved under another. No to the question stays on the page; Yes
// brings up the save-as dialog, where a new name is entered before the wizard goes on.
TEST(ImportWizard, ReadingAnExistingFileAgainAsksThenOffersANewName)
{
    Wizard f;
    {
        // In a block of its own, so that this data is gone before the wizard's is made and the two
        // share nothing but the saved file.
        ImportData first(f.cut());
        first.data.settingsPath = f.file("Import_std.ini");
        ASSERT_TRUE(first.data.Save());
    }
    ImportData data(f.cut());
    ImportWizard wizard(data);
    CImportPageIni& page = wizard.pageIni;
    Boxes boxes;
    bool saveAsShown = false;
    const auto result =
        runModal(wizard, {
                             [&] {},
                             [&] {
                                 // The default new name exists: no Next in mode 0.
                                 EXPECT_FALSE(wizard.wizardButtons().nextEnabled);
                                 // A settings file exists, so reading again can be chosen; in the
                                 // empty cut of the first test this button is off.
                                 EXPECT_TRUE(page.rereadRadio->IsWindowEnabled());
                                 page.rereadRadio->button()->click();
                                 page.loadPanel.list->SetCurSel(0);
                                 // The handler is called directly once the row is chosen, so that
                                 // the page settles its mode and Next with a file selected.
                                 page.OnModeRadio();
                             },
                             [&] {
                                 EXPECT_EQ(page.mode, 1);
                                 EXPECT_TRUE(page.loadPanel.widget()->isVisible());
                                 EXPECT_TRUE(wizard.wizardButtons().nextEnabled);
                                 grab(wizard, QStringLiteral("import-page-ini-reread.png"));
                                 // No makes the press fail although Next was on, and the question
                                 // names the file.
                                 boxes.answers = {IDNO};
                                 EXPECT_FALSE(wizard.PressButton(PSBTN_NEXT));
                                 EXPECT_TRUE(boxes.saw(to_CString1(9296, f.file("Import_std.ini").toQString())));
                                 boxes.answers = {IDYES};
                                 // Set up before the press, because PressButton runs the dialog
                                 // inside its own call and returns once that has closed.
                                 BuildTest::whenShown<ImportPageIniSaveAsDlg>([&](ImportPageIniSaveAsDlg& dlg) {
                                     saveAsShown = true;
                                     // The edit takes the middle of the name, so _again becomes
                                     // Import_again.ini.
                                     dlg.edit->edit()->setText(QStringLiteral("_again"));
                                     dlg.OnOK();
                                 });
                                 EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT));
                             },
                             [&] {
                                 // Without this flag, a dialog that never came up would leave the
                                 // handler's code unrun and unnoticed.
                                 EXPECT_TRUE(saveAsShown);
                                 // The two paths part here: loadedPath is where the settings were
                                 // read from, settingsPath where Finish will write them.
                                 EXPECT_EQ(data.data.loadedPath, f.file("Import_std.ini"));
                                 EXPECT_EQ(data.data.settingsPath, f.file("Import_again.ini"));
                                 toLast(wizard);
                             },
                             [&] { wizard.PressButton(PSBTN_FINISH); },
                         });
    EXPECT_EQ(result, ID_WIZFINISH);
    // Finish wrote the file under its new name, which did not exist before.
    EXPECT_TRUE(fos::is_regular(f.file("Import_again.ini")));
}
