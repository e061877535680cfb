// The copy, rename and delete cel dialogs offscreen on fixture cuts changed
// between timer ticks: the lists, the checks and label edits, the polls,
// the output take, the messages at Start and Cancel, and the plans they
// leave; each dialog grabbed to PNG.
#include "dialog/cut/cut_copy_cells_dlg.h"
#include "dialog/cut/cut_move_files_dlg.h"
#include "dialog/cut/cut_remove_files_dlg.h"
#include "dialog/cut/cut_rename_cells_dlg.h"

#include "afx/cmd/cmd_ui.h"
#include "d2d/d2dbmpwnd.h"
#include "d2d/d2dresource/d2dbmpview.h"
#include "dialog/build/modal_steps.h"
#include "dialog/cut/cut_dialog_fixture.h"
#include "support/list_clicks.h"
#include "support/window_manager.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace Kestrova;
using BuildTest::grab;
using BuildTest::runModal;
using CutDialogTest::Boxes;
using CutDialogTest::CutFolder;
using Test::checkBoxOf;
using Test::clickAt;
using Test::clickText;

namespace {

// Copies one column from top to bottom, so that a single comparison checks the texts, the order
// and the number of rows together.
std::vector<QString> column(ListCtrl& list, int c = 0)
{
    std::vector<QString> out;
    for (int i = 0; i < list.GetItemCount(); ++i)
        out.push_back(list.GetItemText(i, c));
    return out;
}

// Writes the state of every row, with both bits in the mask, so the rows other than the wanted one
// lose selection and focus. A row of -1 leaves nothing selected.
void select(ListCtrl& list, int row)
{
    for (int i = 0; i < list.GetItemCount(); ++i)
        list.SetItemState(i, i == row ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
}

// Makes a real image where a test needs a preview. f.add goes first because QImage::save creates
// no folders; the save then writes the pixels to that path.
void png(const CutFolder& f, const char* relative, QRgb colour)
{
    f.add(QString::fromUtf8(relative));
    QImage image(32, 24, QImage::Format_ARGB32);
    image.fill(colour);
    image.save(f.root() + u'/' + QString::fromUtf8(relative));
}

// Types text into the new-name editor of the row being edited.
void type(CutCellsDlg& d, const QString& text)
{
    // Fetched anew on each call, as the editor exists just while a name is being edited. On null
    // the ASSERT leaves this helper and the calling test goes on.
    QLineEdit* edit = d.LabelEditor();
    ASSERT_NE(edit, nullptr);
    // One key press for each character lets the editor's filter judge them singly: from "%/" both
    // are dropped. The key code is 0 because the text of the event carries the character.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
    }
}

// A key in the editor; the view commits or closes it on its next turn.
void key(QLineEdit* edit, int k)
{
    ASSERT_NE(edit, nullptr);
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &press);
    // The press alone leaves the commit waiting in the event queue. Without this turn a caller
    // would read the old label.
    QCoreApplication::processEvents();
}

} // namespace

// Covers the names from entry to plan. The cut has A and A.R1, of which just the newer take may be
// listed, and B.r1, whose small r must be kept as it is on disk.
TEST(CutRenameCellsDlg, ListsTheNewestTakeEditsNamesAndLeavesTheRenamePlan)
{
    CutFolder f;
    png(f, "_Paint/A/A0001.png", qRgb(90, 90, 200));
    png(f, "_Paint/A.R1/A0001.png", qRgb(200, 120, 60));
    png(f, "_Line/A.R1/A0001.png", qRgb(10, 10, 10));
    png(f, "_Paint/B.r1/B0001.png", qRgb(60, 160, 60));
    CutPath cut(f.path());
    // "%" among the forbidden characters, looked up like any other.
    auto& invalid = Property::theProp.mainSection.cellNameInvalidChars;
    const QString oldInvalid = invalid.get();
    // The property is global to the program. It is put back right after the run and before the
    // ASSERTs that follow it, so an early return there cannot leave "%" forbidden for the next
    // test.
    invalid.set(oldInvalid + u'%');
    Boxes boxes;
    boxes.answers = {IDOK, IDOK, IDOK, IDNO};
    // Timers of the dialog move when the test advances this clock, so delays and polls come at
    // chosen points. It is declared before the dialog and so outlives it.
    AfxTimerClock clock;
    CutRenameCellsDlg d(&cut, nullptr);
    const auto result = runModal(
        d, {[&] {
            ASSERT_NE(d.celNameList, nullptr);
            // Column 0 holds the new name, column 1 the present name and column 2 the take
            // extension.
            EXPECT_EQ(column(*d.celNameList, 1), (std::vector<QString>{QStringLiteral("A"), QStringLiteral("B")}));
            EXPECT_EQ(column(*d.celNameList, 2), (std::vector<QString>{QStringLiteral(".R1"), QStringLiteral(".r1")}));
            EXPECT_EQ(d.celNumberList->GetItemCount(), 0);

            // Checking A.R1 lists its drawing; its paint image is chosen and shown.
            d.celNameList->SetCheck(0, true);
            // A checked name without a new one shows "?" after the arrow; once C is entered
            // further down, the same row reads "A.R1 A0001 ⇒ C A0001".
            EXPECT_EQ(column(*d.celNumberList), (std::vector<QString>{QStringLiteral("A.R1 A0001 ⇒ ?")}));
            select(*d.celNumberList, 0);
            // Both are called directly, so the file list and the preview are up to date without
            // moving the clock.
            d.FillTargetList();
            d.UpdatePreview();
            // The drawing A0001 of A.R1 exists as a paint and as a line image, which gives two
            // files; the paint image is the one selected on its own.
            ASSERT_EQ(d.targetList->GetItemCount(), 2);
            EXPECT_TRUE(d.targetList->GetItemText(d.targetList->GetNextItem(-1, LVNI_SELECTED), 0).contains(u"_Paint"));
            EXPECT_TRUE(d.preview->HasImage());

            // The label editor: "%" and a pasted "x/y" are refused; the own name
            // gives 7723 and keeps the old label.
            select(*d.celNameList, 0);
            // The argument is an offset from the selected row: 0 opens the editor on that row, and
            // -1, used below, on the one above it.
            d.EditNewNameAt(0);
            QLineEdit* edit = d.LabelEditor();
            ASSERT_NE(edit, nullptr);
            type(d, QStringLiteral("%/"));
            EXPECT_EQ(edit->text(), QString());
            EXPECT_TRUE(edit->property("celNameBalloon").toString().startsWith(QStringLiteral("許可されていない文字")));
            // insert puts the text in as one piece, like a paste. One forbidden character turns
            // down the whole piece, so neither "x" nor "xy" may be left behind.
            edit->insert(QStringLiteral("x/y"));
            EXPECT_EQ(edit->text(), QString());
            // A.R1 is the cel A with a take extension, so "A" is its own name, and Return gives
            // message 7723 instead of a new label.
            type(d, QStringLiteral("A"));
            key(edit, Qt::Key_Return);

            EXPECT_TRUE(boxes.saw(7723));
            EXPECT_EQ(d.celNameList->GetItemText(0, 0), QString());

            // Down commits and moves to row 1, Up from row 0 wraps to the last.
            d.EditNewNameAt(0);
            type(d, QStringLiteral("C"));
            key(d.LabelEditor(), Qt::Key_Down);
            // The step to the next row runs on a short timer, so the commit and the new selection
            // are read after the clock has moved on.
            clock.advance(5);
            EXPECT_EQ(d.celNameList->GetItemText(0, 0), QStringLiteral("C"));
            EXPECT_EQ(d.celNameList->GetNextItem(-1, LVNI_SELECTED), 1);
            // Moving to row 1 opened an editor there; Escape closes it without giving B a name.
            key(d.LabelEditor(), Qt::Key_Escape);
            select(*d.celNameList, 0);
            d.EditNewNameAt(-1);
            EXPECT_EQ(d.celNameList->GetNextItem(-1, LVNI_SELECTED), 1);
            key(d.LabelEditor(), Qt::Key_Escape);
            EXPECT_EQ(column(*d.celNumberList), (std::vector<QString>{QStringLiteral("A.R1 A0001 ⇒ C A0001")}));

            // Start with B's name used by A: refused; Cancel answered No stays.
            d.tables.celNames.at(fos::wpath_class("B.r1")).checked = true;
            d.OnOK();
            EXPECT_TRUE(boxes.saw(7725));
            d.tables.celNames.at(fos::wpath_class("B.r1")).checked = false;
            d.OnCancel();
            EXPECT_TRUE(boxes.saw(4177));
            // The mask 0xF0 cuts the icon bits out of the message box type, so the buttons in the
            // same value don't disturb the comparison.
            EXPECT_EQ(boxes.types.back() & 0xF0u, unsigned(MB_ICONQUESTION)) << "a question shows its icon";
            grab(d, QStringLiteral("cut-rename-cels.png"));
            d.OnOK();
        }});
    invalid.set(oldInvalid);
    EXPECT_EQ(result, IDOK);
    MovePlan plan;
    // The plan is taken from the dialog object after the modal run has ended, so the object has to
    // outlive the run.
    ASSERT_TRUE(d.GetRenamePlan(plan));
    // A.R1 becomes C.R1: the take extension stays, and the folder and the file name both change.
    // The older take _Paint/A is not moved.
    EXPECT_EQ(f.relative(plan), (std::vector<QString>{QStringLiteral("_Line/A.R1/A0001.png>_Line/C.R1/C0001.png"),
                                                      QStringLiteral("_Paint/A.R1/A0001.png>_Paint/C.R1/C0001.png")}));
}

// The list of output takes depends on what is on disk, and a name that was fine for one take can
// be taken in another. The test changes both while the dialog is open and looks at what becomes of
// the names.
TEST(CutCopyCellsDlg, OutputTakeFollowsTheDiskAndTheNamesAreTestedAgain)
{
    CutFolder f;
    png(f, "_Paint/A/A0001.png", qRgb(200, 120, 60));
    png(f, "_Paint/A/A0002.png", qRgb(200, 60, 120));
    CutPath cut(f.path());
    Boxes boxes;
    AfxTimerClock clock;
    CutCopyCellsDlg d(&cut, nullptr);
    const auto result = runModal(d, {[&] {
                                     ASSERT_NE(d.takeCombo, nullptr);
                                     QComboBox* combo = d.takeCombo->combo();
                                     // The ten choices are the cut without a take extension at
                                     // index 0, followed by .R1 to .R9, so here the index equals
                                     // the take number.
                                     ASSERT_EQ(combo->count(), 10);
                                     EXPECT_EQ(combo->itemText(0), QStringLiteral("撮入れ前"));
                                     EXPECT_EQ(combo->itemText(3), QStringLiteral("リテーク3 (.R3)"));
                                     EXPECT_EQ(combo->currentIndex(), 0);

                                     d.celNameList->SetCheck(0, true);
                                     ASSERT_TRUE(d.SetNewName(fos::wpath_class("A"), QStringLiteral("B")));
                                     // Output .R2; the second drawing unchecked stays out of the plan.
                                     d.takeCombo->SetCurSel(2);
                                     // SetCurSel moves the choice but sends no notification, so
                                     // the test sends the one a user's choice would: the code in
                                     // the high word, the control's id in the low word.
                                     d.SendMessage(WM_COMMAND, WPARAM((CBN_SELCHANGE << 16) | 768), 0);
                                     EXPECT_EQ(d.tables.outputTakeExtension, QStringLiteral(".R2"));
                                     d.celNumberList->SetCheck(1, false);

                                     // A newer take on disk while open: the choices start at .R1 and .R2
                                     // stays chosen.
                                     png(f, "_Paint/B.R1/B0001.png", qRgb(60, 60, 200));
                                     // The dialog polls the disk, and 100 ms on the test clock are
                                     // enough for it to see the new folder.
                                     clock.advance(100);
                                     // With .R1 as the newest take the entry without an extension
                                     // is gone, and the indexes move down by one: .R2 was 2 and is
                                     // now 1. The chosen take is kept by its name and not by its
                                     // index.
                                     ASSERT_EQ(combo->count(), 9);
                                     EXPECT_EQ(combo->currentText(), QStringLiteral("リテーク2 (.R2)"));
                                     // Back to .R1: B.R1 is listed, so A's name is emptied with 7742.
                                     d.takeCombo->SetCurSel(0);
                                     d.SendMessage(WM_COMMAND, WPARAM((CBN_SELCHANGE << 16) | 768), 0);
                                     EXPECT_TRUE(boxes.saw(7742));
                                     // A named B would now go to B.R1, which exists, so the name
                                     // is emptied and the user has to choose again.
                                     EXPECT_EQ(d.tables.celNames.at(fos::wpath_class("A")).newName, QString());
                                     // A.R1's own name at .R1 gives 7739.
                                     png(f, "_Paint/A.R1/A0001.png", qRgb(60, 60, 200));
                                     clock.advance(100);
                                     // The chosen output is .R1, so A.R1 named A would be copied
                                     // onto itself.
                                     EXPECT_FALSE(d.SetNewName(fos::wpath_class("A.R1"), QStringLiteral("A")));
                                     EXPECT_TRUE(boxes.saw(7739));
                                     d.takeCombo->SetCurSel(1);
                                     d.SendMessage(WM_COMMAND, WPARAM((CBN_SELCHANGE << 16) | 768), 0);
                                     // The name was emptied by the change to .R1 and has to be
                                     // given again. With .R2 chosen, B is free once more.
                                     ASSERT_TRUE(d.SetNewName(fos::wpath_class("A"), QStringLiteral("B")));
                                     grab(d, QStringLiteral("cut-copy-cels.png"));
                                     d.OnOK();
                                 }});
    EXPECT_EQ(result, IDOK);
    MovePlan plan;
    ASSERT_TRUE(d.GetCopyPlan(plan));
    // A0002 is missing because its check was cleared earlier; that choice has outlasted the polls
    // and the changes of take. A itself is copied although A.R1 has appeared in the meantime.
    EXPECT_EQ(f.relative(plan), (std::vector<QString>{QStringLiteral("_Paint/A/A0001.png>_Paint/B.R2/B0001.png")}));
}

TEST(CutRemoveFilesDlg, FollowsTheNewestTakeAndHandsOnTheCheckedFiles)
{
    CutFolder f;
    png(f, "_Paint/A/A0001.png", qRgb(200, 120, 60));
    png(f, "_Paint/A.R1/A0001.png", qRgb(200, 120, 60));
    png(f, "_Line/A.R1/A0001.png", qRgb(10, 10, 10));
    png(f, "_Paint/A.R1/A0002.png", qRgb(60, 160, 60));
    png(f, "_Paint/B/B0001.png", qRgb(60, 60, 200));
    CutPath cut(f.path());
    Boxes boxes;
    // Used up in order by the boxes: OK for the message that nothing is ticked, then No to the
    // question at Cancel.
    boxes.answers = {IDOK, IDNO};
    AfxTimerClock clock;
    CutRemoveFilesDlg d(&cut, nullptr);
    const auto result = runModal(
        d, {[&] {
            // The newest take in the cut is .R1. A has an older folder beside it and B has no .R1
            // at all, so A.R1 is the one row.
            EXPECT_EQ(column(*d.celNameList), (std::vector<QString>{QStringLiteral("A.R1")}));
            d.OnOK();
            EXPECT_TRUE(boxes.saw(7696));
            d.celNameList->SetCheck(0, true);
            // Drawings are listed once each, however many images they have: A0001 with line and
            // paint is one row. They come up ticked, so leaving one out takes an action of the
            // user.
            EXPECT_EQ(column(*d.celNumberList),
                      (std::vector<QString>{QStringLiteral("A.R1/A0001.png"), QStringLiteral("A.R1/A0002.png")}));
            EXPECT_TRUE(d.celNumberList->GetCheck(0));
            d.celNumberList->SetCheck(1, false);
            select(*d.celNumberList, 0);
            // Does what the timer would do after a click on a drawing, without moving the clock.
            d.OnTimer(CutRemoveFilesDlg::numberClickTimer);
            EXPECT_EQ(d.targetList->GetItemCount(), 2);
            EXPECT_TRUE(d.preview->HasImage());
            grab(d, QStringLiteral("cut-delete-cels.png"));

            // The preview is a fitted look: no tool, no zoom, the wheel left to
            // the dialog.
            D2DBmpView& view = *d.preview->view;
            EXPECT_EQ(view.toolMode, PreviewHand);
            EXPECT_FALSE(view.navigable);
            EXPECT_FALSE(view.HasTool());
            const float fitted = d.preview->GetScale();
            QWidget* area = d.preview->widget();
            QWheelEvent wheel(QPointF(10, 10), QPointF(area->mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            // Qt creates events as accepted. The flag is cleared first, so that if it is set
            // afterwards a receiver must have taken the wheel.
            wheel.ignore();
            QCoreApplication::sendEvent(area, &wheel);
            EXPECT_FALSE(wheel.isAccepted());
            // The zoom command is sent although the view cannot be zoomed, and the scale has to
            // stay exactly as fitted.
            d.preview->OnCmdMsg(D2DBmpWnd::zoom100Command, 0, nullptr, nullptr);
            EXPECT_EQ(d.preview->GetScale(), fitted);
            // Records the enabled state the view asks for. It starts as true, so false afterwards
            // proves that the handler has called Enable(false).
            struct Probe : CCmdUI {
                void Enable(bool on) override { enabled = on; }
                void SetCheck(int) override {}
                bool enabled = true;
            } probe;
            view.OnUpdateFitWindow(&probe);
            EXPECT_FALSE(probe.enabled);

            // B.R2 appears: within 100 ms only B.R2 is listed, unchecked.
            png(f, "_Paint/B.R2/B0001.png", qRgb(60, 60, 200));
            clock.advance(100);
            // The newest take is now .R2, so A.R1 leaves the list and its tick goes with it. B.R2
            // starts without a tick: nothing may be marked for deletion that the user did not
            // choose.
            EXPECT_EQ(column(*d.celNameList), (std::vector<QString>{QStringLiteral("B.R2")}));
            EXPECT_FALSE(d.celNameList->GetCheck(0));
            EXPECT_EQ(d.celNumberList->GetItemCount(), 0);
            // Cancel: No stays, Yes closes.
            d.OnCancel();
            EXPECT_TRUE(boxes.saw(4177));
            d.celNameList->SetCheck(0, true);
            d.OnOK();
        }});
    EXPECT_EQ(result, IDOK);
    std::set<fos::wpath_class> files;
    ASSERT_TRUE(d.GetCheckedFiles(files));
    // Just the file of B.R2 is handed on. The drawing of A.R1 that was still ticked when its row
    // went away must not be among them.
    EXPECT_EQ(files, (std::set<fos::wpath_class>{f.path(QStringLiteral("_Paint/B.R2/B0001.png"))}));
}

namespace {

std::vector<QString> rowsOf(CListBox* list)
{
    std::vector<QString> out;
    for (int i = 0; i < list->list()->count(); ++i)
        out.push_back(list->list()->item(i)->text());
    return out;
}

// Selects exactly the given rows, which must exist. NoUpdate moves the caret without touching the
// selection, so the caret ends on the last row named.
void selectRows(CListBox* list, std::initializer_list<int> rows)
{
    QListWidget* w = list->list();
    w->clearSelection();
    for (int r : rows) {
        w->item(r)->setSelected(true);
        w->setCurrentRow(r, QItemSelectionModel::NoUpdate);
    }
}

// Sends the command of a clicked button without using the mouse. It does not ask whether the
// button is enabled, so a test that cares about this checks it separately.
void click(CWnd& d, UINT id) { d.SendMessage(WM_COMMAND, WPARAM((BN_CLICKED << 16) | id), 0); }

} // namespace

// Follows one order through the dialog: A003, A001 and A002 are placed, two missing numbers go in
// front of them, and a drawing of B is added and withdrawn. The files of A must end as 3, 4 and 5.
TEST(CutMoveFilesDlg, PlacesDrawingsInOrderWithMissingNumbersAndLeavesTheMovePlan)
{
    CutFolder f;
    png(f, "_Paint/A/A001.png", qRgb(90, 90, 200));
    for (const char* n : {"A001", "A002", "A003"}) {
        png(f, (QStringLiteral("_Paint/A.R1/") + QLatin1String(n) + QStringLiteral(".png")).toUtf8().constData(),
            qRgb(200, 120, 60));
        f.add(QStringLiteral("_Line/A.R1/") + QLatin1String(n) + QStringLiteral(".png"));
    }
    png(f, "_Paint/B.R1/B001.png", qRgb(60, 160, 60));
    Boxes boxes;
    boxes.answers = {IDOK, IDOK, IDNO};
    AfxTimerClock clock;
    CutMoveFilesDlg d(f.path(), nullptr);
    const auto result = runModal(
        d, {[&] {
            ASSERT_NE(d.celNameList, nullptr);
            EXPECT_EQ(column(*d.celNameList), (std::vector<QString>{QStringLiteral("A.R1"), QStringLiteral("B.R1")}));
            d.OnOK();
            EXPECT_TRUE(boxes.saw(7745));
            d.celNameList->SetCheck(0, true);
            EXPECT_EQ(rowsOf(d.sourceFileList),
                      (std::vector<QString>{QStringLiteral("A001.png"), QStringLiteral("A002.png"),
                                            QStringLiteral("A003.png")}));
            // The row "end." stands after the last number; selecting it adds at the end, and it is
            // there even when nothing has been placed.
            EXPECT_EQ(rowsOf(d.newNumberList), (std::vector<QString>{QStringLiteral("end.")}));
            d.OnOK();
            EXPECT_TRUE(boxes.saw(7744));

            // A003, A001, A002 in that order, each at the end.
            for (const int row : {2, 0, 0}) {
                selectRows(d.sourceFileList, {row});
                selectRows(d.newNumberList, {d.newNumberList->list()->count() - 1});
                click(d, 2384);
            }
            EXPECT_TRUE(rowsOf(d.sourceFileList).empty());
            const auto numbers = rowsOf(d.newNumberList);
            ASSERT_EQ(numbers.size(), 4u);
            EXPECT_TRUE(numbers[0].startsWith(QStringLiteral("A-1 ")) &&
                        numbers[0].endsWith(QStringLiteral("\tA003.png")));
            EXPECT_TRUE(numbers[2].endsWith(QStringLiteral("\tA002.png")));
            EXPECT_EQ(d.GetDlgItemText(592), QStringLiteral("3"));

            // Counts typed as 0, text or 250 are kept to 1 .. 100.
            for (const auto& [typed, kept] : {std::pair{"0", "1"}, {"abc", "1"}, {"250", "100"}, {"2", "2"}}) {
                d.missingCountEdit->edit()->setText(QString::fromLatin1(typed));
                d.SendMessage(WM_COMMAND, WPARAM((EN_CHANGE << 16) | 595), 0);
                EXPECT_EQ(d.missingCountEdit->edit()->text(), QString::fromLatin1(kept)) << typed;
            }
            // Two missing numbers first: the first file becomes number 3.
            selectRows(d.newNumberList, {0});
            click(d, 2386);
            selectRows(d.newNumberList, {2});
            d.SendMessage(WM_COMMAND, WPARAM((LBN_SELCHANGE << 16) | 1026), 0);
            EXPECT_EQ(d.GetDlgItemText(593), QStringLiteral("A003.png"));
            EXPECT_TRUE(d.preview->HasImage());
            EXPECT_EQ(rowsOf(d.newNumberList)[0].section(u'\t', 1), QStringLiteral("--- 欠番 ---"));

            // B's drawing placed in A as a letter entry, then B unchecked: the
            // entry becomes a missing number and keeps its place.
            d.celNameList->SetCheck(1, true);
            // The new numbers shown are those of the cel chosen in this box, so A has to be chosen
            // before B's drawing can be placed among its numbers.
            for (int i = 0; i < d.celCombo->GetCount(); ++i)
                if (d.celCombo->combo()->itemText(i).startsWith(u'A'))
                    d.celCombo->SetCurSel(i);
            d.SendMessage(WM_COMMAND, WPARAM((CBN_SELCHANGE << 16) | 769), 0);
            selectRows(d.sourceFileList, {0});
            // Added at the end, B001 lands on row 5, behind two missing numbers and three files;
            // "end." moves on to row 6.
            selectRows(d.newNumberList, {d.newNumberList->list()->count() - 1});
            click(d, 2384);
            selectRows(d.newNumberList, {5});
            // SetCheck changes the box but sends no command, so the click that follows tells the
            // dialog about it.
            d.letterCheck->SetCheck(1);
            click(d, 1536);
            // Row 5 would be number 6. As a letter entry it shares the number before it and
            // becomes 5a.
            EXPECT_TRUE(rowsOf(d.newNumberList)[5].startsWith(QStringLiteral("A-5a")));
            grab(d, QStringLiteral("cut-move-cels.png"));
            d.celNameList->SetCheck(1, false);
            // The row is kept and not removed, so entries after it would hold their numbers when a
            // cel is unchecked.
            EXPECT_EQ(rowsOf(d.newNumberList)[5].section(u'\t', 1), QStringLiteral("--- 欠番 ---"));
            d.OnCancel();
            EXPECT_TRUE(boxes.saw(4177));
            d.OnOK();
        }});
    EXPECT_EQ(result, IDOK);
    MovePlan plan;
    ASSERT_TRUE(d.GetMovePlan(plan));
    // A003 goes to 3, A001 to 4 and A002 to 5, in line and paint alike. A file that keeps its
    // number is in the plan as a move onto itself, while missing numbers give no move.
    EXPECT_EQ(f.relative(plan), (std::vector<QString>{QStringLiteral("_Line/A.R1/A001.png>_Line/A.R1/A004.png"),
                                                      QStringLiteral("_Line/A.R1/A002.png>_Line/A.R1/A005.png"),
                                                      QStringLiteral("_Line/A.R1/A003.png>_Line/A.R1/A003.png"),
                                                      QStringLiteral("_Paint/A.R1/A001.png>_Paint/A.R1/A004.png"),
                                                      QStringLiteral("_Paint/A.R1/A002.png>_Paint/A.R1/A005.png"),
                                                      QStringLiteral("_Paint/A.R1/A003.png>_Paint/A.R1/A003.png")}));
}

TEST(CutMoveFilesDlg, AnAddPastTheLimitShowsItsMessageShortlyAfter)
{
    CutFolder f;
    png(f, "_Paint/A/A001.png", qRgb(90, 90, 200));
    Boxes boxes;
    AfxTimerClock clock;
    CutMoveFilesDlg d(f.path(), nullptr);
    runModal(d, {[&] {
                 d.celNameList->SetCheck(0, true);
                 ASSERT_EQ(d.importData.data.cells.size(), 1u);
                 // Fills the cel up to the limit straight in the data, as clicking that many
                 // entries in would take too long. The lists know nothing of it until
                 // RefreshLists.
                 d.importData.data.cells[0].InsertEntries(0, key_CellNoMax);
                 d.RefreshLists();
                 selectRows(d.sourceFileList, {0});
                 click(d, 2384);
                 // Right after the click there must be no box yet. It comes from a timer, so the
                 // handler of the button has returned before the message opens.
                 EXPECT_TRUE(boxes.texts.empty());
                 clock.advance(10);
                 ASSERT_EQ(boxes.texts.size(), 1u);
                 EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("999")));
                 // The add was refused, so the file is still waiting in the source list.
                 EXPECT_EQ(rowsOf(d.sourceFileList).size(), 1u);
                 // Ends the run directly, past the checks of Start and the question of Cancel.
                 d.EndModalLoop(IDCANCEL);
             }});
}

TEST(CutMoveFilesDlg, ChoosingSourceFilesLeavesOneInsertionRowSoTheyCanBeAdded)
{
    // Missing numbers just added stay selected; choosing a source file then
    // narrows the new numbers to the one row the add inserts at.
    CutFolder f;
    for (const char* n : {"A001", "A002", "A003"})
        png(f, (QStringLiteral("_Paint/A/") + QLatin1String(n) + QStringLiteral(".png")).toUtf8().constData(),
            qRgb(200, 120, 60));
    Boxes boxes;
    AfxTimerClock clock;
    CutMoveFilesDlg d(f.path(), nullptr);
    runModal(d, {[&] {
                 d.celNameList->SetCheck(0, true);
                 ASSERT_EQ(rowsOf(d.sourceFileList).size(), 3u);
                 d.missingCountEdit->edit()->setText(QStringLiteral("2"));
                 selectRows(d.newNumberList, {0});
                 click(d, 2386);
                 ASSERT_EQ(rowsOf(d.newNumberList).size(), 3u);
                 // The two rows just inserted stay selected, and two selected rows give no single
                 // place at which to add.
                 EXPECT_EQ(d.newNumberList->GetSelCount(), 2);

                 selectRows(d.sourceFileList, {1});
                 // selectRows sends no notification to the dialog, so the test sends the one of
                 // the source list. Its handler narrows the selection in the other list.
                 d.SendMessage(WM_COMMAND, WPARAM((LBN_SELCHANGE << 16) | 1025), 0);
                 EXPECT_EQ(d.newNumberList->GetSelCount(), 1);
                 EXPECT_TRUE(d.newNumberList->list()->item(2)->isSelected()) << "the caret row, end.";
                 // Tested on its own, since the click helper would send the command even to a
                 // disabled button.
                 EXPECT_TRUE(d.addSelectedButton->IsWindowEnabled());
                 click(d, 2384);
                 const auto numbers = rowsOf(d.newNumberList);
                 ASSERT_EQ(numbers.size(), 4u);
                 // The source row 1 is A002. It goes in at the row of "end.", behind the two
                 // missing numbers, and "end." moves to row 3.
                 EXPECT_TRUE(numbers[2].endsWith(QStringLiteral("\tA002.png"))) << numbers[2].toStdString();
                 EXPECT_EQ(rowsOf(d.sourceFileList).size(), 2u);
                 d.EndModalLoop(IDCANCEL);
             }});
}

// ---- ticks by the user's hand

namespace {

enum class Tick { ClickOnBox, Space };

const char* nameOf(Tick way) { return way == Tick::ClickOnBox ? "a click on its box" : "Space"; }

// Ticks or clears a row's box as the user does.
void tick(ListCtrl& list, int row, Tick way)
{
    QAbstractItemView* view = list.view();
    ASSERT_LT(row, list.GetItemCount());
    if (way == Tick::ClickOnBox) {
        clickAt(view, checkBoxOf(list, row).center());
        return;
    }
    view->setFocus(Qt::TabFocusReason);
    // Space acts on the current item of the focused view, so both have to be set before the key is
    // sent.
    view->setCurrentIndex(view->model()->index(row, 0));
    QTest::keyClick(view, Qt::Key_Space);
}

// Clicks the button with the mouse instead of calling OnOK, so a Start button that is disabled or
// not connected would make the test fail.
void pressStart(CDialog& d)
{
    auto* start = d.GetDlgItem(IDOK);
    ASSERT_NE(start, nullptr);
    QTest::mouseClick(start->widget(), Qt::LeftButton);
}

// The cel A of one cut with its line, paint and cel images, two drawings.
void celA(const CutFolder& f)
{
    for (const char* n : {"A0001", "A0002"}) {
        const QString name = QLatin1String(n) + QStringLiteral(".png");
        png(f, ("_Line/A/" + name).toUtf8().constData(), qRgb(10, 10, 10));
        png(f, ("_Paint/A/" + name).toUtf8().constData(), qRgb(200, 120, 60));
        f.add(QStringLiteral("_Cell/A/") + QLatin1String(n) + QStringLiteral(".tif"));
    }
}

// The steps of a modal run: the first waits for the window manager to show
// the dialog.
std::vector<std::function<void()>> onShown(CDialog& d, std::vector<std::function<void()>> steps)
{
    // Put in front because clicks and focus need a window that is really on the screen. The step
    // keeps a reference to the dialog, which therefore has to live until the run is over.
    steps.insert(steps.begin(), [&d] { ASSERT_TRUE(Kestrova::Test::waitUntilManaged(d.widget())); });
    return steps;
}

} // namespace

// セルの削除 on the shown dialog: a cel name ticked by a click on its box or
// by Space lists its drawings, all ticked; a drawing cleared the same way
// stays out; a click on a drawing shows its files with the preview; 開始
// hands on the files of the ticked drawings.
TEST(CelDialogTicks, DeleteTakesTheTicksOfItsNamesAndDrawings)
{
    // Each way gets its own folder and dialog, so the ticks of the first pass cannot help the
    // second.
    for (const Tick way : {Tick::ClickOnBox, Tick::Space}) {
        SCOPED_TRACE(nameOf(way));
        CutFolder f;
        celA(f);
        CutPath cut(f.path());
        Boxes boxes;
        AfxTimerClock clock;
        CutRemoveFilesDlg d(&cut, nullptr);
        const auto result =
            runModal(d, onShown(d, {[&] {
                                        ASSERT_EQ(column(*d.celNameList), (std::vector<QString>{QStringLiteral("A")}));
                                        tick(*d.celNameList, 0, way);
                                    },
                                    [&] {
                                        EXPECT_TRUE(d.celNameList->GetCheck(0));
                                        ASSERT_EQ(column(*d.celNumberList),
                                                  (std::vector<QString>{QStringLiteral("A/A0001.png"),
                                                                        QStringLiteral("A/A0002.png")}));
                                        EXPECT_TRUE(d.celNumberList->GetCheck(0));
                                        tick(*d.celNumberList, 1, way);
                                    },
                                    [&] {
                                        EXPECT_FALSE(d.celNumberList->GetCheck(1));
                                        // Clicks the text and not the box, so the drawing is
                                        // selected and its tick stays on. The files appear after a
                                        // short timer, hence the move of the clock.
                                        clickText(*d.celNumberList, 0);
                                        clock.advance(5);
                                        EXPECT_EQ(d.targetList->GetItemCount(), 3) << "line, paint and cel image";
                                        EXPECT_TRUE(d.preview->HasImage());
                                        grab(d, QStringLiteral("cut-delete-cels-ticked.png"));
                                        pressStart(d);
                                    }}));
        EXPECT_EQ(result, IDOK);
        EXPECT_FALSE(boxes.saw(7696)) << "no word that nothing is ticked";
        std::set<fos::wpath_class> files;
        ASSERT_TRUE(d.GetCheckedFiles(files));
        // A0002 was cleared by hand and none of its images is handed on; A0001 goes with its line,
        // paint and cel image.
        EXPECT_EQ(files, (std::set<fos::wpath_class>{f.path(QStringLiteral("_Line/A/A0001.png")),
                                                     f.path(QStringLiteral("_Paint/A/A0001.png")),
                                                     f.path(QStringLiteral("_Cell/A/A0001.tif"))}));
    }
}

// セル名の変更 and the copy dialog on the shown dialog: the ticked name's
// drawings are listed with their new names; 開始 renames or copies what is
// ticked (the copy leaves out the drawing cleared by hand).
TEST(CelDialogTicks, RenameAndCopyTakeTheTicksOfTheirNames)
{
    // Two dialogs and two ways of ticking make four runs, each on a fresh cut.
    for (const bool copy : {false, true})
        for (const Tick way : {Tick::ClickOnBox, Tick::Space}) {
            SCOPED_TRACE(std::string(copy ? "copy, " : "rename, ") + nameOf(way));
            CutFolder f;
            celA(f);
            CutPath cut(f.path());
            Boxes boxes;
            AfxTimerClock clock;
            // The lists and the name editor belong to the common base class, so one set of steps
            // serves both dialogs. Just the plans at the end need the cast to the real type.
            std::unique_ptr<CutCellsDlg> d;
            if (copy)
                d = std::make_unique<CutCopyCellsDlg>(&cut, nullptr);
            else
                d = std::make_unique<CutRenameCellsDlg>(&cut, nullptr);
            const auto result = runModal(
                *d, onShown(*d, {[&] {
                                     ASSERT_EQ(column(*d->celNameList, 1), (std::vector<QString>{QStringLiteral("A")}));
                                     tick(*d->celNameList, 0, way);
                                 },
                                 [&] {
                                     EXPECT_TRUE(d->celNameList->GetCheck(0));
                                     ASSERT_EQ(d->celNumberList->GetItemCount(), 2) << "the drawings of A";
                                     // Gives a delayed label edit the time to open, if the tick
                                     // had started one by mistake. Without it the check below
                                     // would pass too early.
                                     clock.advance(5);
                                     EXPECT_EQ(d->LabelEditor(), nullptr) << "a tick edits no name";
                                     d->EditNewNameAt(0);
                                     type(*d, QStringLiteral("C"));
                                     key(d->LabelEditor(), Qt::Key_Return);
                                     EXPECT_EQ(d->celNameList->GetItemText(0, 0), QStringLiteral("C"));
                                     // The rename dialog has no boxes on its drawings, so a single
                                     // drawing can be left out in the copy dialog alone.
                                     if (copy) {
                                         tick(*d->celNumberList, 1, way);
                                     }
                                 },
                                 [&] {
                                     if (copy) {
                                         EXPECT_FALSE(d->celNumberList->GetCheck(1));
                                     }
                                     EXPECT_TRUE(d->celNameList->GetCheck(0));
                                     grab(*d, QString::fromLatin1(copy ? "cut-copy-cels-ticked.png"
                                                                       : "cut-rename-cels-ticked.png"));
                                     pressStart(*d);
                                 }}));
            EXPECT_EQ(result, IDOK);
            // A box at Start would have been answered without anyone seeing it, so each text is
            // reported as a failure.
            for (const QString& text : boxes.texts)
                ADD_FAILURE() << "a box at Start: " << text.toStdString();
            MovePlan plan;
            if (copy) {
                ASSERT_TRUE(static_cast<CutCopyCellsDlg&>(*d).GetCopyPlan(plan));
                // Two drawings with three images each make six files. The copy leaves out A0002
                // and has three; the rename below moves all six.
                EXPECT_EQ(f.relative(plan).size(), 3u) << "the first drawing's three images";
            } else {
                ASSERT_TRUE(static_cast<CutRenameCellsDlg&>(*d).GetRenamePlan(plan));
                EXPECT_EQ(f.relative(plan).size(), 6u) << "every image of A";
            }
            for (const QString& move : f.relative(plan))
                EXPECT_TRUE(move.contains(QStringLiteral("/C/C000"))) << move.toStdString();
        }
}

// ---- the rename dialog on the road of a user who edits with clicks and keys

namespace {

// Qt's warnings while alive, kept.
class QtWarnings {
public:
    // qInstallMessageHandler gives back the handler it replaces, which is kept to pass messages on
    // and to be put back in the destructor.
    QtWarnings() : previous_(qInstallMessageHandler(&QtWarnings::keep)) { current_ = this; }
    ~QtWarnings()
    {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;
    std::vector<QString> texts;

private:
    // Qt takes a plain function and no object, so the handler is static and finds its instance
    // through current_. That allows one instance at a time.
    static void keep(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (current_ && type == QtWarningMsg)
            current_->texts.push_back(text);
        // Passes every message on to the former handler, so the test log still shows what was
        // collected here.
        if (current_ && current_->previous_)
            current_->previous_(type, context, text);
    }
    static inline QtWarnings* current_ = nullptr;
    QtMessageHandler previous_;
};

// The point of a row's cell in its view's viewport.
QPoint cellPoint(ListCtrl& list, int row, int column)
{
    QAbstractItemView* view = list.view();
    const QRect cell = view->visualRect(view->model()->index(row, column));
    // In column 0 the point lies 12 pixels to the right of the box, so a click there does not
    // tick, but it stays 2 pixels inside a narrow cell. A box ending at 18 gives 30, or 23 if the
    // cell ends at 25.
    return column == 0 ? QPoint(std::min(cell.right() - 2, checkBoxOf(list, row).right() + 12), cell.center().y())
                       : cell.center();
}

// A double click as the window system gives it: a click, then a press
// that makes the double click, and its release.
void doubleClickAt(QAbstractItemView* view, QPoint at)
{
    // Item views receive the mouse through their viewport, so the events go there and the point is
    // in its coordinates.
    QWidget* port = view->viewport();
    QCursor::setPos(port->mapToGlobal(at));
    QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, at);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, port->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(port, &twice);
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, at);
}

// A key or a text to the widget with the keyboard focus, as typed.
void typeKey(Qt::Key key)
{
    // Takes the widget that has the focus and not the editor the test expects, so keys that would
    // go astray for a user do so here as well.
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key);
}

void typeText(const char* text)
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClicks(target, QString::fromLatin1(text));
}

} // namespace

// セル名の変更: a tick by the box, a click on the 現セル名 cell (the list
// stays put) and Space there (the row's tick goes and comes back), F2, B
// and Return (no name typed: its box), a double click on the 新セル名 cell,
// B, Return and 開始; then, as the command does with the dialog still
// alive, a box that runs its own loop. No item editor may outlive its row
// or be told to close by a view that no longer holds it.
TEST(CelDialogTicks, ARenameByClicksAndKeysLeavesNoEditorBehind)
{
    CutFolder f;
    celA(f);
    CutPath cut(f.path());
    Boxes boxes;
    AfxTimerClock clock;
    // Installed before the dialog is made and still in place when it is destroyed, so warnings
    // from the closing of the editors are caught too.
    QtWarnings warnings;
    // Held by pointer so that the test can destroy it at a chosen moment, with the warnings still
    // being collected.
    auto d = std::make_unique<CutRenameCellsDlg>(&cut, nullptr);
    QAbstractItemView* view = nullptr;
    const auto result = runModal(
        *d, onShown(*d, {[&] {
                             ASSERT_EQ(column(*d->celNameList, 1), (std::vector<QString>{QStringLiteral("A")}));
                             view = d->celNameList->view();
                             tick(*d->celNameList, 0, Tick::ClickOnBox);
                         },
                         [&] {
                             EXPECT_TRUE(d->celNameList->GetCheck(0));
                             clickAt(view, cellPoint(*d->celNameList, 0, 1));
                             // A click on a cell can make a view scroll to it; the list must not
                             // move sideways under the user's hand.
                             EXPECT_EQ(view->horizontalScrollBar()->value(), 0) << "the list keeps its columns";
                             // The current cell is now in column 1, which has no box of its own.
                             // Space has to act on the tick of the row all the same.
                             QTest::keyClick(view, Qt::Key_Space);
                         },
                         [&] {
                             EXPECT_FALSE(d->celNameList->GetCheck(0)) << "Space clears the row's tick";
                             QTest::keyClick(view, Qt::Key_Space);
                         },
                         [&] {
                             EXPECT_TRUE(d->celNameList->GetCheck(0)) << "Space ticks the row";
                             EXPECT_EQ(view->horizontalScrollBar()->value(), 0);
                             typeKey(Qt::Key_F2);
                             typeText("B");
                             typeKey(Qt::Key_Return);
                         },
                         [&] {
                             clock.advance(5);
                             // The point is in column 0 beside the box, so the double click asks
                             // for the name editor and leaves the tick alone.
                             doubleClickAt(view, cellPoint(*d->celNameList, 0, 0));
                             clock.advance(5);
                         },
                         [&] {
                             clock.advance(5);
                             ASSERT_NE(d->LabelEditor(), nullptr) << "the double click edits the new name";
                             typeText("B");
                             typeKey(Qt::Key_Return);
                         },
                         [&] {
                             clock.advance(5);
                             EXPECT_EQ(d->celNameList->GetItemText(0, 0), QStringLiteral("B"));
                             pressStart(*d);
                         }}));
    EXPECT_EQ(result, IDOK);
    MovePlan plan;
    ASSERT_TRUE(d->GetRenamePlan(plan));
    EXPECT_EQ(f.relative(plan).size(), 6u) << "every image of A";
    // The box of the open views: its own loop runs while the dialog lives.
    {
        // Runs for 50 ms of real time while each tick moves the test clock on by 100 ms. Timers
        // the closed dialog may have left running get their turn here, as they would under a box
        // opened after it.
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] { clock.advance(100); });
        ticks.start(5);
        loop.exec();
    }
    d.reset();
    // Objects given to deleteLater are not sure to go in a plain processEvents, so their deletion
    // is asked for by name. Otherwise an editor left behind could slip past the check of the
    // warnings.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // Looks for Qt's complaint about closing an editor that its view does not hold. Other warnings
    // depend on the platform and do not fail the test.
    for (const QString& text : warnings.texts)
        EXPECT_FALSE(text.contains(QStringLiteral("closeEditor"))) << text.toStdString();
}

// The dialogs shown: every column of the cel names, the extension's too,
// is in view, so that the rows A and A.R1 tell apart; the drawings are a
// multi-column list, with check boxes in the copy and delete dialogs.
TEST(CelDialogLists, TheNamesFitTheirColumnsAndTheDrawingsFillColumns)
{
    enum class Kind { Rename, Copy, Delete };
    for (const Kind kind : {Kind::Rename, Kind::Copy, Kind::Delete}) {
        SCOPED_TRACE(int(kind));
        CutFolder f;
        celA(f);
        // Adds a second take beside A, so the dialogs have an extension to show in its column.
        png(f, "_Paint/A.R1/A0001.png", qRgb(200, 120, 60));
        CutPath cut(f.path());
        Boxes boxes;
        AfxTimerClock clock;
        std::unique_ptr<CutCelListDlg> d;
        if (kind == Kind::Copy)
            d = std::make_unique<CutCopyCellsDlg>(&cut, nullptr);
        else if (kind == Kind::Rename)
            d = std::make_unique<CutRenameCellsDlg>(&cut, nullptr);
        else
            d = std::make_unique<CutRemoveFilesDlg>(&cut, nullptr);
        runModal(*d, onShown(*d, {[&] {
                                      auto* tree = qobject_cast<QTreeView*>(d->celNameList->view());
                                      ASSERT_NE(tree, nullptr);
                                      QHeaderView* header = tree->header();
                                      const int port = tree->viewport()->width();
                                      // The delete dialog has one column, with name and extension
                                      // together; the other two have three.
                                      for (int c = 0; c < (kind == Kind::Delete ? 1 : 3); ++c) {
                                          EXPECT_GT(header->sectionSize(c), 0) << c;
                                          // The left edge plus the width is the right edge of the
                                          // column. It has to lie within the viewport, or the
                                          // extension would be seen only after scrolling.
                                          EXPECT_LE(header->sectionPosition(c) + header->sectionSize(c), port) << c;
                                      }
                                      // Ticks the last row, whichever names the dialog lists, so
                                      // that there are drawings for the next step.
                                      d->celNameList->SetCheck(d->celNameList->GetItemCount() - 1, true);
                                  },
                                  [&] {
                                      auto* drawings = qobject_cast<QListView*>(d->celNumberList->view());
                                      ASSERT_NE(drawings, nullptr) << "a list, not a report";
                                      // Rows running from top to bottom and wrapping at the lower
                                      // edge are what makes several columns; without the wrap
                                      // there would be one long column.
                                      EXPECT_EQ(drawings->flow(), QListView::TopToBottom);
                                      EXPECT_TRUE(drawings->isWrapping());
                                      ASSERT_GT(d->celNumberList->GetItemCount(), 0);
                                      // An item without a check box gives an invalid value for
                                      // this role, while an unticked box gives a valid one, so the
                                      // test tells "no box" from "not ticked".
                                      const QVariant box = drawings->model()->index(0, 0).data(Qt::CheckStateRole);
                                      EXPECT_EQ(box.isValid(), kind != Kind::Rename) << "check boxes";
                                      d->EndModalLoop(IDCANCEL);
                                  }}));
    }
}
