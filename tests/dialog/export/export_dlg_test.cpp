// The export dialog offscreen over settings of a cut in a temporary folder:
// the controls per mode and switch, the colour-key menu and list, the path
// field's refused characters typed and pasted, the history, the common
// folder, Start and Cancel; grabbed to PNG in modes 1 and 3.
#include "dialog/export/export_dlg.h"

#include "afx/app/winapp.h"
#include "afx/dlg/controls.h"
#include "afx/res/resources.h"
#include "afx/wnd/menu.h"
#include "common/file/file.h"
#include "common/strings/string_table.h"
#include "dialog/build/modal_steps.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Kestrova;
using BuildTest::Answer;
using BuildTest::grab;
using BuildTest::runModal;
using Mode = Export::Settings::Mode;

namespace {

struct DlgFixture : ::testing::Test {
    QTemporaryDir dir;
    // The dialog works on this object directly, so the tests read the effect of a click or a typed
    // character from settings while the dialog is still open.
    Export::Settings settings{fos::wpath_class(dir.path()) / "Export.ini"};
    int fromBatch = 0, common = 0;

    // When no format holds layers the last one stays set; the test that uses this notices it by
    // asserting that check box 1536 is enabled.
    void psd()
    {
        for (std::int32_t i = 0; i < std::int32_t(Export::Settings::formats().size()); ++i) {
            settings.setIndex(i);
            if (settings.canMulti())
                return;
        }
    }
};

CComboBox& list(CExportDlg& d, UINT id) { return *d.item<CComboBox>(id); }
// isVisibleTo() asks whether the control would show if the dialog did, so the answer does not
// depend on the dialog being on screen.
bool shown(CExportDlg& d, UINT id) { return d.GetDlgItem(id)->widget()->isVisibleTo(d.widget()); }
bool enabled(CExportDlg& d, UINT id) { return d.GetDlgItem(id)->IsWindowEnabled(); }
// Goes through the Qt button, so the state changes and the handlers run as for a user. Qt ignores
// click() on a disabled button, so a test has to know that it is enabled.
void click(CExportDlg& d, UINT id) { d.item<CButton>(id)->button()->click(); }

// Sends one key press per character, so the field judges each on its own and a refused one leaves
// the others standing.
void type(QLineEdit* edit, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

} // namespace

TEST_F(DlgFixture, ModesShowTheirGroupsAndFormatTexts)
{
    settings.setMode(Mode::ColorAndMask);
    Answer boxes(IDYES);
    CExportDlg d(&settings, nullptr, fromBatch, common);
    runModal(d, {[&] {
                     // List 768 holds the colour formats and 771 the alpha formats; in this mode a
                     // file of each is written, which the prefixes tell apart.
                     EXPECT_TRUE(list(d, 768).combo()->itemText(0).startsWith(QStringLiteral("24bit ")));
                     EXPECT_TRUE(list(d, 771).combo()->itemText(0).startsWith(QStringLiteral(" 8bit ")));
                     for (UINT id : {771u, 772u, 773u})
                         EXPECT_TRUE(shown(d, id)) << id;
                     for (UINT id : {514u, 774u, 1280u, 516u})
                         EXPECT_FALSE(shown(d, id)) << id;
                     // A list of one entry stays disabled.
                     for (UINT id : {769u, 770u, 772u, 773u})
                         EXPECT_EQ(enabled(d, id), list(d, id).GetCount() > 1) << id;
                     EXPECT_EQ(d.GetDlgItemText(592), settings.dir().toQString());
                     EXPECT_EQ(d.GetDlgItemText(IDOK), QStringLiteral("開始"));
                     grab(d, QStringLiteral("export-dialog-mode1.png"));
                 },
                 [&] {
                     // The dialog stays open across the steps, so this checks that a click
                     // regroups the controls and refills the format list, not just that opening in
                     // a mode does.
                     click(d, 1795);
                     EXPECT_EQ(settings.mode(), Mode::ColorFill);
                     EXPECT_EQ(list(d, 768).combo()->itemText(0), Export::Settings::formats().front().txt);
                     for (UINT id : {771u, 772u, 773u})
                         EXPECT_FALSE(shown(d, id)) << id;
                     for (UINT id : {514u, 774u, 1280u})
                         EXPECT_TRUE(shown(d, id)) << id;
                     EXPECT_EQ(list(d, 774).GetCount(), int(settings.bgKeys().size()));
                     grab(d, QStringLiteral("export-dialog-mode3.png"));
                     d.EndModalLoop(IDCANCEL);
                 }});
}

TEST_F(DlgFixture, MultiInMaskModesDisablesTheirButtons)
{
    psd();
    for (Mode mode : {Mode::ColorAndMask, Mode::MaskOnly}) {
        // The pass before has left multi on in the shared settings. It has to go off before the
        // mode is set, or the second pass would not start from MaskOnly.
        settings.setMulti(false);
        settings.setMaterial(false);
        settings.setMode(mode);
        CExportDlg d(&settings, nullptr, fromBatch, common);
        runModal(d, {[&] {
                     ASSERT_TRUE(enabled(d, 1536));
                     click(d, 1536);
                     EXPECT_TRUE(settings.isMulti());
                     // One of the two was the checked radio when the dialog opened: 1793 for
                     // ColorAndMask, 1800 for MaskOnly. Disabling it must also uncheck it, and the
                     // check moves to 1792.
                     for (UINT id : {1793u, 1800u}) {
                         EXPECT_FALSE(enabled(d, id)) << id;
                         EXPECT_EQ(d.IsDlgButtonChecked(id), BST_UNCHECKED) << id;
                     }
                     EXPECT_EQ(d.IsDlgButtonChecked(1792), BST_CHECKED);
                     EXPECT_EQ(settings.mode(), Mode::MultiAlpha32);
                     d.EndModalLoop(IDCANCEL);
                 }});
    }
}

TEST_F(DlgFixture, ColourKeysMenuAndCurrentKey)
{
    settings.setMode(Mode::ColorFill);
    settings.clearBgKeys();
    settings.insertBgKey(SIMD::Bgr24u(0xFFFFFFu), QStringLiteral("白"));
    settings.insertBgKey(SIMD::Bgr24u(0x0000FFu), QStringLiteral("赤"));
    settings.setBgKey(SIMD::Bgr24u(0x00FF00u)); // not in the list
    CExportDlg d(&settings, nullptr, fromBatch, common);
    runModal(d, {[&] {
                 // Opening the dialog is enough to replace the unlisted key with the first of the
                 // list, so the list's selection and the settings agree from the start.
                 EXPECT_EQ(settings.bgKey().value, settings.bgKeys().front().value);
                 EXPECT_EQ(list(d, 774).GetCurSel(), 0);
                 EXPECT_EQ(list(d, 774).combo()->iconSize().width(), 30);
                 auto menu = AfxLoadMenu(367);
                 ASSERT_TRUE(menu);
                 CMenu& popup = *menu->GetSubMenu(0);
                 // Looks the command up by its number, so the order of the menu does not matter. A
                 // command that is not in the menu counts as not greyed.
                 const auto greyed = [&](UINT command) {
                     for (UINT i = 0; i < popup.GetMenuItemCount(); ++i)
                         if (popup.GetMenuItemID(i) == command)
                             return !popup.actionAt(i)->isEnabled();
                     return false;
                 };
                 struct Case {
                     std::uint32_t key;
                     bool changeGreyed, resetGreyed;
                 } const cases[] = {{0xFFFFFFu, true, false}, {0x0000FFu, false, false}};
                 // Two keys are the least that can be reset, so this is what makes resetGreyed
                 // false in both cases below.
                 ASSERT_GE(settings.bgKeys().size(), 2u);
                 for (const Case& c : cases) {
                     settings.setBgKey(SIMD::Bgr24u(c.key));
                     // The popup was loaded apart from the dialog and keeps its states, so it has
                     // to be updated after each change of the key. White greys the two commands
                     // that change a key, red leaves them on.
                     d.UpdateKeyMenu(popup);
                     EXPECT_EQ(greyed(33777), c.changeGreyed);
                     EXPECT_EQ(greyed(33778), c.changeGreyed);
                     EXPECT_EQ(greyed(33781), c.resetGreyed);
                 }
                 {
                     // Lives for this one command, so the Yes does not answer a box raised later
                     // in the test.
                     Answer yes(IDYES);
                     d.OnKeyCommand(33781);
                 }
                 d.UpdateKeyMenu(popup);
                 // How many keys a reset leaves is not assumed: the greying and the length of the
                 // list are both compared with what the settings now hold.
                 EXPECT_EQ(greyed(33781), settings.bgKeys().size() < 2);
                 EXPECT_EQ(list(d, 774).GetCount(), int(settings.bgKeys().size()));
                 d.EndModalLoop(IDCANCEL);
             }});
}

TEST_F(DlgFixture, PathFieldRefusesCharactersTypedOrPasted)
{
    settings.setExportPath(QStringLiteral("out"));
    CExportDlg d(&settings, nullptr, fromBatch, common);
    runModal(d, {[&] {
                 QLineEdit* edit = list(d, 775).combo()->lineEdit();
                 ASSERT_TRUE(edit);
                 edit->setFocus();
                 // Puts the cursor behind "out", so the typed characters are appended: the slash
                 // and the a are taken, the star is refused, and the field reads "out/a".
                 edit->end(false);
                 type(edit, QStringLiteral("/a*"));
                 EXPECT_EQ(edit->text(), QStringLiteral("out/a"));
                 EXPECT_EQ(settings.exportPath(), QStringLiteral("out/a"));
                 EXPECT_EQ(d.balloons, 1);
                 EXPECT_EQ(d.balloonTitle, LoadStringToWstr(4291));
                 EXPECT_TRUE(d.balloonText.contains(u'*'));
                 QApplication::clipboard()->setText(QStringLiteral("x:y"));
                 edit->paste();
                 // The paste is refused whole. Neither x nor y gets in, though both would be
                 // accepted when typed, and the settings keep the last accepted path.
                 EXPECT_EQ(edit->text(), QStringLiteral("out/a"));
                 EXPECT_EQ(settings.exportPath(), QStringLiteral("out/a"));
                 EXPECT_EQ(d.balloons, 2);
                 d.EndModalLoop(IDCANCEL);
             }});
}

TEST_F(DlgFixture, HistoryStartAndCancel)
{
    // "out" lies under a file: it cannot be made.
    {
        // An empty file named file, closed at the end of the block. A folder cannot be made below
        // a file, so the path file/out is bound to fail.
        QFile blocker(dir.filePath(QStringLiteral("file")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    settings.setExportPath(QStringLiteral("file/out"));
    CExportDlg d(&settings, nullptr, fromBatch, common);
    // No answers both boxes of this test: the question on Cancel, where it keeps the dialog open,
    // and the message about the folder.
    Answer boxes(IDNO);
    const auto result = runModal(d, {[&] {
                                     EXPECT_EQ(list(d, 775).GetCount(), 0); // no history, no clearing entry
                                     d.OnCancel();                          // No: stays open
                                     EXPECT_EQ(boxes.texts.size(), 1u);
                                     d.OnOK(); // refused, stays open
                                     EXPECT_TRUE(d.widget()->isVisible());
                                     EXPECT_EQ(boxes.texts.size(), 2u) << "the folder's message";
                                     // A refused path must not enter the history; it is remembered
                                     // once Start succeeds, which the count of one after the
                                     // dialog shows.
                                     EXPECT_TRUE(settings.exportPathHistory().empty());
                                     // A missing folder that can be made is made.
                                     settings.setExportPath(QStringLiteral("out"));
                                     // Start works from the settings, so the path set there a
                                     // moment ago is used without touching the field. This time
                                     // the dialog closes with IDOK.
                                     d.OnOK();
                                 }});
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(fos::is_directory(settings.exportFullPath()));
    ASSERT_EQ(settings.exportPathHistory().size(), 1u);

    // A second dialog over the same settings, since the history is now filled: its list has the
    // path "out" and the clearing entry, two in all.
    CExportDlg again(&settings, nullptr, fromBatch, common);
    runModal(again, {[&] {
                 CComboBox& paths = list(again, 775);
                 ASSERT_EQ(paths.GetCount(), 2);
                 EXPECT_EQ(paths.combo()->itemText(1), LoadStringToWstr(16416));
                 paths.combo()->setCurrentIndex(1);
                 // Choosing an entry from code is not a user's choice, so the notice is sent by
                 // hand: the code in the high word, the control in the low one. CBN_SELCHANGE is
                 // 1, which gives 65536 + 775 = 66311.
                 again.SendMessage(WM_COMMAND, WPARAM(CBN_SELCHANGE << 16 | 775), 0);
                 EXPECT_TRUE(settings.exportPathHistory().empty());
                 // The clearing entry goes together with the paths, because it is offered only
                 // while there is a history to clear.
                 EXPECT_EQ(paths.GetCount(), 0);
                 again.EndModalLoop(IDCANCEL);
             }});
}

TEST_F(DlgFixture, CommonFolderDisablesThePathControls)
{
    // Both values are set before the dialog is made, as the batch dialog does for a cut whose
    // folder comes from the common one.
    fromBatch = 1;
    common = 1;
    CExportDlg d(&settings, nullptr, fromBatch, common);
    const auto result = runModal(d, {[&] {
                                     for (UINT id : {515u, 775u, 1281u, 513u, 592u})
                                         EXPECT_FALSE(enabled(d, id)) << id;
                                     // The disabled field shows a fixed text in place of a path,
                                     // and the OK button gets another caption than in a dialog
                                     // opened on its own.
                                     EXPECT_EQ(list(d, 775).combo()->currentText(), LoadStringToWstr(16448));
                                     EXPECT_EQ(d.GetDlgItemText(IDOK), LoadStringToWstr(16432));
                                     d.OnOK(); // no folder check
                                 }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(settings.exportPath(), QStringLiteral("_Export"));
}

TEST_F(DlgFixture, AFolderWithoutSettingsStartsWithOneFileOfAlphaPerCel)
{
    // What the export command reads for a cut that has never exported.
    Export::Settings fresh(fos::wpath_class(dir.path()) / "Export.ini");
    // No Export.ini has been written in this folder, so the read fails and the object keeps its
    // defaults, among them Alpha32. The dialog has to open on such settings too.
    EXPECT_FALSE(fresh.readSettings());
    EXPECT_EQ(fresh.mode(), Mode::Alpha32);
    CExportDlg d(&fresh, nullptr, fromBatch, common);
    runModal(d, {[&] {
                 for (UINT id : {1792u, 1793u, 1794u, 1795u, 1800u}) {
                     EXPECT_TRUE(enabled(d, id)) << id;
                     EXPECT_EQ(d.IsDlgButtonChecked(id), id == 1792u ? BST_CHECKED : BST_UNCHECKED) << id;
                     // The state is asked twice, from the dialog and from the Qt button behind it,
                     // because the two have to agree: radio 1792 on, the other four off.
                     EXPECT_EQ(d.item<CButton>(id)->button()->isChecked(), id == 1792u) << id;
                 }
                 EXPECT_EQ(d.IsDlgButtonChecked(1798), BST_CHECKED);
                 EXPECT_EQ(d.IsDlgButtonChecked(1799), BST_UNCHECKED);
                 grab(d, QStringLiteral("export-dialog-fresh.png"));
                 d.EndModalLoop(IDCANCEL);
             }});
}
