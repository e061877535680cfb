// The convert wizard offscreen: output names on the first page, the
// overwrite page skipped or confirmed, the start page's option, the cancel
// question, the label editor's filter, and a whole run into other cels.
#include "dialog/build/modal_steps.h"
#include "dialog/convert/convert_wizard.h"

#include "../../pane/dockable/convert/convert_fixture.h"

#include "d2d/d2dbmpwnd.h"
#include "lib/list/list_ctrl.h"

#include "afx/dlg/controls.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTimer>
#include <QValidator>

#include <functional>

using namespace ConvertTest;

namespace {

// Stored with red in the low byte: 0x302010 is red 10, green 20, blue 30, which QImage writes as
// 0xFF102030, the fill of the source images. In the same way 0x605040 is read back as 0xFF405060,
// the pixel the tests look for after a conversion.
constexpr std::uint32_t colourX = 0x302010, colourZ = 0x605040;

class ConvertWizardTest : public ConvertFixture {
protected:
    // Leaves a cut with two drawings in A and one in C, both cels checked and without an output
    // name, so a test that needs Next to pass has to name both outputs first.
    void SetUp() override
    {
        ConvertFixture::SetUp();
        cut.setDir(cutDir());
        for (const char* n : {"a001.png", "a002.png"})
            writeImage(paint("A", n), 0xFF102030);
        writeImage(paint("C", "c001.png"), 0xFF102030);
        data.SetOutputToOtherCel(true);
        data.SetTargetMode(3);
        data.SetCelChecked(u"A", true);
        data.SetCelChecked(u"C", true);
        // The single pair maps the fill of the source images, so a converted picture differs from
        // its source at every pixel and one pixel is enough to tell them apart.
        colours = {{colourX, colourZ}};
    }
    std::intptr_t runModal(CPropertySheet& sheet, std::vector<std::function<void()>> steps)
    {
        return BuildTest::runModal(sheet, std::move(steps));
    }
    // Saves what the window shows at that moment as a PNG in a folder under the temp directory.
    // mkpath comes first because QImage::save creates no folders; a later run writes over the same
    // names.
    void grab(CWnd& window, const QString& name)
    {
        const QString out = QDir::temp().filePath(QStringLiteral("celvane-convert-grabs"));
        QDir().mkpath(out);
        EXPECT_TRUE(window.widget()->grab().toImage().save(out + u'/' + name));
    }
    // Looks a cel up by its input name in column 1, so the tests don't depend on the order of the
    // rows. Gives -1 when no row has that name.
    int rowOf(const ListCtrl& list, const QString& input) const
    {
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i, 1) == input)
                return i;
        return -1;
    }

    // Declared before data, which keeps its address: members are built in this order and destroyed
    // in reverse, so the path outlives its user.
    CutPath cut;
    // The 1 is also the section number with which the start page test reads the stored option
    // back.
    ConvertData data{&cut, 1};
    ConvertTable::ReplaceMap colours;
};

} // namespace

// The pages have the indexes 0 for the names, 1 for the overwrite question and 2 for the start
// page. B and D have no files on disk, so Next goes from 0 to 2 and Back from 2 to 0.
TEST_F(ConvertWizardTest, NamesFirstThenTheOverwritePageIsSkippedBothWays)
{
    ConvertWizard wizard(&data, colours);
    ConvertPageNew& first = wizard.pageNew;
    const auto result =
        runModal(wizard, {
                             [&] {
                                 // A failed ASSERT inside a step returns from that lambda and not
                                 // from the test body, so the checks after the run are still
                                 // reached.
                                 ASSERT_NE(first.celList, nullptr);
                                 EXPECT_EQ(first.celList->GetItemCount(), 2);
                                 grab(wizard, "convert-page-new-empty.png");
                                 EXPECT_FALSE(wizard.PressButton(PSBTN_NEXT)); // C has no output yet
                                 EXPECT_TRUE(saw(6391));
                                 EXPECT_EQ(wizard.GetActiveIndex(), 0);
                                 EXPECT_TRUE(first.EndLabelEdit(rowOf(*first.celList, "A"), "B"));
                                 // B was given to A one line above, and "b" counts as the same
                                 // name: the comparison ignores case. The same holds for "a"
                                 // against the checked input A below.
                                 EXPECT_FALSE(first.EndLabelEdit(rowOf(*first.celList, "C"), "b")); // used as an output
                                 EXPECT_TRUE(saw(6390));
                                 EXPECT_FALSE(first.EndLabelEdit(rowOf(*first.celList, "C"), "a")); // a checked input
                                 EXPECT_TRUE(saw(6389));
                                 // An empty name is turned down too, and C is still without an
                                 // output until the next line gives it D.
                                 EXPECT_FALSE(first.EndLabelEdit(rowOf(*first.celList, "C"), "")); // kept as it was
                                 EXPECT_TRUE(first.EndLabelEdit(rowOf(*first.celList, "C"), "D"));
                                 EXPECT_EQ(first.fileList->GetItemText(0, 0), QStringLiteral("A a001 ⇒ B B001"));
                                 // The example and the preview follow the selected file row.
                                 // UpdatePreview is called directly, so the text can be read on
                                 // the next line without waiting for the dialog.
                                 first.fileList->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
                                 first.UpdatePreview();
                                 EXPECT_EQ(first.example->edit()->text(), QStringLiteral("B001.png"));
                                 // The prefix case changes the example at once.
                                 first.OnCommand(WPARAM(1793), 0);
                                 EXPECT_EQ(first.example->edit()->text(), QStringLiteral("b001.png"));
                                 // Back to the capital prefix, so that the grab and the rest of
                                 // the run work with B001 and not b001.
                                 first.OnCommand(WPARAM(1792), 0);
                                 grab(wizard, "convert-page-new.png");
                                 // The hand-over moves the converted preview, not its source.
                                 first.HandOverConvertedImages();
                                 // The cache is keyed by the path of the input image, not by the
                                 // output name. The entry must hold the converted pixel
                                 // 0xFF405060; the source's own 0xFF102030 here would mean that
                                 // the wrong bitmap was moved.
                                 const auto cached = first.cache.find(paint("A", "a001.png"));
                                 ASSERT_NE(cached, first.cache.end());
                                 ASSERT_NE(cached->second.bitmap, nullptr);
                                 EXPECT_EQ(*cached->second.bitmap->image.source().pixel(0, 0), 0xFF405060u);
                                 // The bitmap was moved out and not copied, so the output preview
                                 // is left without an image.
                                 EXPECT_FALSE(first.outputPreview->HasImage());
                                 EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT));
                             },
                             [&] {
                                 EXPECT_EQ(wizard.GetActiveIndex(), 2); // nothing to overwrite
                                 grab(wizard, "convert-page-last.png");
                                 EXPECT_TRUE(wizard.PressButton(PSBTN_BACK));
                             },
                             [&] {
                                 EXPECT_EQ(wizard.GetActiveIndex(), 0);
                                 // Sets the reply for the question that Cancel brings up. It has
                                 // to be in place before the press, because the press asks at
                                 // once.
                                 answers = {IDNO};
                                 wizard.PressButton(PSBTN_CANCEL);
                             },
                             [&] {
                                 EXPECT_TRUE(saw(5186));
                                 EXPECT_TRUE(wizard.widget()->isVisible()); // No keeps it open
                                 answers = {IDYES};
                                 wizard.PressButton(PSBTN_CANCEL);
                             },
                         });
    EXPECT_EQ(result, IDCANCEL);
}

// B001.png lies on disk before the wizard opens, so A's a001 would write over it and page 1 is
// shown. The run goes forward and back three times: first to tick, then with unchanged files, then
// after a line image was added.
TEST_F(ConvertWizardTest, TheOverwriteTickIsAskedForAndKeptUntilTheRowsChange)
{
    data.SetOutputName(u"A", u"B");
    data.SetOutputName(u"C", u"D");
    writeImage(paint("B", "B001.png"), 0xFF000000);
    ConvertWizard wizard(&data, colours);
    ConvertPageCheckWrite& check = wizard.pageCheckWrite;
    const auto result =
        runModal(wizard, {
                             [&] { EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT)); },
                             [&] {
                                 EXPECT_EQ(wizard.GetActiveIndex(), 1);
                                 // Column 1 tells which kinds of image the output would replace.
                                 // With just the paint image it is P, and the line radio button
                                 // stays hidden; once a line image exists too it becomes LP.
                                 EXPECT_EQ(check.list->GetItemText(0, 1), QStringLiteral("P"));
                                 EXPECT_FALSE(check.lineRadio->IsWindowVisible());
                                 EXPECT_EQ(check.pathEdit->edit()->text(), paint("B", "B001.png").toQString());
                                 grab(wizard, "convert-page-check-write.png");
                                 // Without the tick Next stays on the page and gives message
                                 // 10240.
                                 EXPECT_FALSE(wizard.PressButton(PSBTN_NEXT));
                                 EXPECT_TRUE(saw(10240));
                                 // Sets the box without a click command. The page therefore has to
                                 // read the box itself when it is left, which the check of
                                 // overwriteConfirmed in a later step shows.
                                 check.CheckDlgButton(1536, BST_CHECKED);
                                 EXPECT_TRUE(wizard.PressButton(PSBTN_BACK));
                             },
                             [&] { EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT)); },
                             [&] {
                                 EXPECT_EQ(check.overwriteConfirmed, 1);        // nothing changed
                                 // Written while the page is open, and it takes effect when Back
                                 // and Next bring the page up again: the row has changed from P to
                                 // LP, so the earlier consent no longer covers what would be
                                 // replaced.
                                 writeImage(line("B", "B001.png"), 0xFF000000); // P -> LP
                                 EXPECT_TRUE(wizard.PressButton(PSBTN_BACK));
                             },
                             [&] { EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT)); },
                             [&] {
                                 EXPECT_EQ(check.overwriteConfirmed, 0);
                                 EXPECT_EQ(check.list->GetItemText(0, 1), QStringLiteral("LP"));
                                 answers = {IDYES};
                                 wizard.PressButton(PSBTN_CANCEL);
                             },
                         });
    EXPECT_EQ(result, IDCANCEL);
}

// The sheet is cancelled after the click, so a value that was stored on Finish would still be true
// at the end. Both the data and the stored property must be false.
TEST_F(ConvertWizardTest, StartPageOptionIsStoredAtTheClick)
{
    data.SetOutputName(u"A", u"B");
    data.SetOutputName(u"C", u"D");
    data.SetOutputWhenNoMatch(true);
    ConvertWizard wizard(&data, colours);
    const auto result = runModal(wizard, {
                                             [&] { EXPECT_TRUE(wizard.PressButton(PSBTN_NEXT)); },
                                             [&] {
                                                 ConvertPageLast& last = wizard.pageLast;
                                                 // The option begins as true, which shows as button
                                                 // 1792 checked; the command of button 1793 switches
                                                 // it to false.
                                                 EXPECT_EQ(last.IsDlgButtonChecked(1792), BST_CHECKED);
                                                 last.OnCommand(WPARAM(1793), 0);
                                                 answers = {IDYES};
                                                 wizard.PressButton(PSBTN_CANCEL);
                                             },
                                         });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(data.outputWhenNoMatch);
    EXPECT_FALSE(Property::convertPanelSection(1).outputWhenNoMatch.get());
}

TEST_F(ConvertWizardTest, TheLabelEditorRefusesCelNameCharacters)
{
    ConvertWizard wizard(&data, colours);
    ConvertPageNew& first = wizard.pageNew;
    runModal(wizard, {
                         [&] {
                             first.celList->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
                             // The argument is an offset from the selected row and not a row
                             // number: 0 edits the selected row itself, and 1, used further down,
                             // goes on to the next one.
                             first.EditLabelAt(0);
                             QLineEdit* editor = first.LabelEditor();
                             ASSERT_NE(editor, nullptr);
                             ASSERT_NE(editor->validator(), nullptr);
                             // A paste reaches the validator as one string, so "B?" is refused as
                             // a whole instead of losing its last character. validate takes its
                             // arguments by reference, hence the local variables.
                             QString pasted = QStringLiteral("B?");
                             int at = 0;
                             EXPECT_EQ(editor->validator()->validate(pasted, at), QValidator::Invalid);
                             QString fine = QStringLiteral("B");
                             EXPECT_EQ(editor->validator()->validate(fine, at), QValidator::Acceptable);
                             editor->setFocus();
                             MSG typed{};
                             typed.message = WM_CHAR;
                             typed.wParam = WPARAM(u'?');
                             // The editor may not get the keyboard focus on an offscreen platform,
                             // and the typed character is tested just when it has it. True from
                             // PreTranslateMessage means that the "?" was swallowed before it
                             // reached the editor.
                             if (editor->hasFocus()) {
                                 EXPECT_TRUE(first.PreTranslateMessage(&typed));
                             }
                             // Down on the last row goes to the first.
                             first.celList->SetItemState(0, 0, LVIS_SELECTED);
                             first.celList->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
                             first.EditLabelAt(1);
                             EXPECT_EQ(first.celList->GetNextItem(-1, LVNI_SELECTED), 0);
                             answers = {IDYES};
                             wizard.PressButton(PSBTN_CANCEL);
                         },
                     });
}

TEST_F(ConvertWizardTest, AWholeRunIntoOtherCels)
{
    data.SetOutputName(u"A", u"B");
    data.SetOutputName(u"C", u"D");
    // RunConvertToOtherCels is given the data alone, so the colour pair goes into the data's own
    // table here; the fixture's map plays no part in this run.
    data.table.AddRow(colourX, colourZ, true, true);
    QTimer driver;
    int stage = 0;
    // RunConvertToOtherCels does not return before its dialogs are closed, so a timer acts as the
    // user. Each tick looks for the wizard or the job dialog among the visible windows and does
    // the one thing that is due; a tick that finds nothing to do simply passes.
    QObject::connect(&driver, &QTimer::timeout, [&] {
        CWnd* modal = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                if (CWnd* wnd = CWnd::FromWidget(w);
                    dynamic_cast<ConvertWizard*>(wnd) || dynamic_cast<ConvertMsgDlg*>(wnd))
                    modal = wnd;
        if (auto* wizard = dynamic_cast<ConvertWizard*>(modal)) {
            if (stage == 0 && wizard->GetActiveIndex() == 0) {
                wizard->pageNew.fileList->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
                wizard->pageNew.UpdatePreview(); // converts a001 for the preview
                // Counted up before the button is pressed: the press can run an event loop of its
                // own, and a tick that comes in meanwhile must not press a second time. The same
                // order is kept for Finish below.
                ++stage;
                wizard->PressButton(PSBTN_NEXT);
            } else if (stage == 1 && wizard->GetActiveIndex() == 2) {
                ++stage;
                wizard->PressButton(PSBTN_FINISH);
            }
        } else if (auto* job = dynamic_cast<ConvertMsgDlg*>(modal); job && job->isDone()) {
            grab(*job, "convert-job-dialog.png");
            job->OnOK();
        }
    });
    driver.start(20);
    EXPECT_TRUE(RunConvertToOtherCels(data));
    driver.stop();
    // Both drawings of A arrive as B001 and B002, the one of C as D001. B001 was already converted
    // for the preview and must reach the disk like the others.
    for (const fos::wpath_class& out : {paint("B", "B001.png"), paint("B", "B002.png"), paint("D", "D001.png")}) {
        const QImage image(out.toQString());
        ASSERT_FALSE(image.isNull()) << out.toQString().toStdString();
        EXPECT_EQ(image.pixel(0, 0), 0xFF405060u) << out.toQString().toStdString();
    }
}
