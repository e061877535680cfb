// The copy, rename and delete cel dialogs offscreen on fixture cuts changed
// between timer ticks: the lists, the checks and label edits, the polls,
// the output take, the messages at Start and Cancel, and the plans they
// leave; each dialog grabbed to PNG.
#include "dialog/cut/cut_copy_cells_dlg.h"
#include "dialog/cut/cut_remove_files_dlg.h"
#include "dialog/cut/cut_rename_cells_dlg.h"

#include "d2d/d2dbmpwnd.h"
#include "dialog/build/modal_steps.h"
#include "dialog/cut/cut_dialog_fixture.h"

#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Kestrova;
using BuildTest::grab;
using BuildTest::runModal;
using CutDialogTest::Boxes;
using CutDialogTest::CutFolder;

namespace {

std::vector<QString> column(ListCtrl& list, int c = 0)
{
    std::vector<QString> out;
    for (int i = 0; i < list.GetItemCount(); ++i)
        out.push_back(list.GetItemText(i, c));
    return out;
}

void select(ListCtrl& list, int row)
{
    for (int i = 0; i < list.GetItemCount(); ++i)
        list.SetItemState(i, i == row ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
}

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
    QLineEdit* edit = d.LabelEditor();
    ASSERT_NE(edit, nullptr);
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
    QCoreApplication::processEvents();
}

} // namespace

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
    invalid.set(oldInvalid + u'%');
    Boxes boxes;
    boxes.answers = {IDOK, IDOK, IDOK, IDNO};
    AfxTimerClock clock;
    CutRenameCellsDlg d(&cut, nullptr);
    const auto result = runModal(d, {[&] {
        ASSERT_NE(d.celNameList, nullptr);
        EXPECT_EQ(column(*d.celNameList, 1), (std::vector<QString>{QStringLiteral("A"), QStringLiteral("B")}));
        EXPECT_EQ(column(*d.celNameList, 2), (std::vector<QString>{QStringLiteral(".R1"), QStringLiteral(".r1")}));
        EXPECT_EQ(d.celNumberList->GetItemCount(), 0);

        // Checking A.R1 lists its drawing; its paint image is chosen and shown.
        d.celNameList->SetCheck(0, true);
        EXPECT_EQ(column(*d.celNumberList), (std::vector<QString>{QStringLiteral("A.R1 A0001 ⇒ ?")}));
        select(*d.celNumberList, 0);
        d.FillTargetList();
        d.UpdatePreview();
        ASSERT_EQ(d.targetList->GetItemCount(), 2);
        EXPECT_TRUE(d.targetList->GetItemText(d.targetList->GetNextItem(-1, LVNI_SELECTED), 0).contains(u"_Paint"));
        EXPECT_TRUE(d.preview->HasImage());

        // The label editor: "%" and a pasted "x/y" are refused; the own name
        // gives 7723 and keeps the old label.
        select(*d.celNameList, 0);
        d.EditNewNameAt(0);
        QLineEdit* edit = d.LabelEditor();
        ASSERT_NE(edit, nullptr);
        type(d, QStringLiteral("%/"));
        EXPECT_EQ(edit->text(), QString());
        EXPECT_TRUE(edit->property("celNameBalloon").toString().startsWith(QStringLiteral("許可されていない文字")));
        edit->insert(QStringLiteral("x/y"));
        EXPECT_EQ(edit->text(), QString());
        type(d, QStringLiteral("A"));
        key(edit, Qt::Key_Return);

        EXPECT_TRUE(boxes.saw(7723));
        EXPECT_EQ(d.celNameList->GetItemText(0, 0), QString());

        // Down commits and moves to row 1, Up from row 0 wraps to the last.
        d.EditNewNameAt(0);
        type(d, QStringLiteral("C"));
        key(d.LabelEditor(), Qt::Key_Down);
        clock.advance(5);
        EXPECT_EQ(d.celNameList->GetItemText(0, 0), QStringLiteral("C"));
        EXPECT_EQ(d.celNameList->GetNextItem(-1, LVNI_SELECTED), 1);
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
        grab(d, QStringLiteral("cut-rename-cels.png"));
        d.OnOK();
    }});
    invalid.set(oldInvalid);
    EXPECT_EQ(result, IDOK);
    MovePlan plan;
    ASSERT_TRUE(d.GetRenamePlan(plan));
    EXPECT_EQ(f.relative(plan), (std::vector<QString>{QStringLiteral("_Line/A.R1/A0001.png>_Line/C.R1/C0001.png"),
                                                      QStringLiteral("_Paint/A.R1/A0001.png>_Paint/C.R1/C0001.png")}));
}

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
        ASSERT_EQ(combo->count(), 10);
        EXPECT_EQ(combo->itemText(0), QStringLiteral("撮入れ前"));
        EXPECT_EQ(combo->itemText(3), QStringLiteral("リテーク3 (.R3)"));
        EXPECT_EQ(combo->currentIndex(), 0);

        d.celNameList->SetCheck(0, true);
        ASSERT_TRUE(d.SetNewName(fos::wpath_class("A"), QStringLiteral("B")));
        // Output .R2; the second drawing unchecked stays out of the plan.
        d.takeCombo->SetCurSel(2);
        d.SendMessage(WM_COMMAND, WPARAM((CBN_SELCHANGE << 16) | 768), 0);
        EXPECT_EQ(d.tables.outputTakeExtension, QStringLiteral(".R2"));
        d.celNumberList->SetCheck(1, false);

        // A newer take on disk while open: the choices start at .R1 and .R2
        // stays chosen.
        png(f, "_Paint/B.R1/B0001.png", qRgb(60, 60, 200));
        clock.advance(100);
        ASSERT_EQ(combo->count(), 9);
        EXPECT_EQ(combo->currentText(), QStringLiteral("リテーク2 (.R2)"));
        // Back to .R1: B.R1 is listed, so A's name is emptied with 7742.
        d.takeCombo->SetCurSel(0);
        d.SendMessage(WM_COMMAND, WPARAM((CBN_SELCHANGE << 16) | 768), 0);
        EXPECT_TRUE(boxes.saw(7742));
        EXPECT_EQ(d.tables.celNames.at(fos::wpath_class("A")).newName, QString());
        // A.R1's own name at .R1 gives 7739.
        png(f, "_Paint/A.R1/A0001.png", qRgb(60, 60, 200));
        clock.advance(100);
        EXPECT_FALSE(d.SetNewName(fos::wpath_class("A.R1"), QStringLiteral("A")));
        EXPECT_TRUE(boxes.saw(7739));
        d.takeCombo->SetCurSel(1);
        d.SendMessage(WM_COMMAND, WPARAM((CBN_SELCHANGE << 16) | 768), 0);
        ASSERT_TRUE(d.SetNewName(fos::wpath_class("A"), QStringLiteral("B")));
        grab(d, QStringLiteral("cut-copy-cels.png"));
        d.OnOK();
    }});
    EXPECT_EQ(result, IDOK);
    MovePlan plan;
    ASSERT_TRUE(d.GetCopyPlan(plan));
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
    boxes.answers = {IDOK, IDNO};
    AfxTimerClock clock;
    CutRemoveFilesDlg d(&cut, nullptr);
    const auto result = runModal(d, {[&] {
        EXPECT_EQ(column(*d.celNameList), (std::vector<QString>{QStringLiteral("A.R1")}));
        d.OnOK();
        EXPECT_TRUE(boxes.saw(7696));
        d.celNameList->SetCheck(0, true);
        EXPECT_EQ(column(*d.celNumberList),
                  (std::vector<QString>{QStringLiteral("A.R1/A0001.png"), QStringLiteral("A.R1/A0002.png")}));
        EXPECT_TRUE(d.celNumberList->GetCheck(0));
        d.celNumberList->SetCheck(1, false);
        select(*d.celNumberList, 0);
        d.OnTimer(CutRemoveFilesDlg::numberClickTimer);
        EXPECT_EQ(d.targetList->GetItemCount(), 2);
        EXPECT_TRUE(d.preview->HasImage());
        grab(d, QStringLiteral("cut-delete-cels.png"));

        // B.R2 appears: within 100 ms only B.R2 is listed, unchecked.
        png(f, "_Paint/B.R2/B0001.png", qRgb(60, 60, 200));
        clock.advance(100);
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
    EXPECT_EQ(files, (std::set<fos::wpath_class>{f.path(QStringLiteral("_Paint/B.R2/B0001.png"))}));
}
