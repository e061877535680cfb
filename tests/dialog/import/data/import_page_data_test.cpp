// The cell-number page's data on real list and combo boxes: the take and
// cell combos, the number and parent lists with their titles, marks and
// "end." rows, the control rules, adds and removes at the caret, and the
// move-cells dialog's example name.
#include "dialog/import/data/import_data.h"
#include "dialog/import/data/import_list_helpers.h"

#include "import_page_fixture.h"

#include "../import_test_support.h"

#include "common/property/main.h"
#include "common/strings/string_table.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Kestrova;
using namespace ImportPageTest;

TEST(ImportPageData, NumberAndParentListsShowTitlesMarksAndTheEndRow)
{
    Page p;
    // Flag 8 puts the second and third entry under number 1 as 1a and 1b, and the fourth goes on
    // to number 2. Flag 4 shows as the apostrophe, flags 1 and 2 as the L and P marks.
    p.entries(0, {2, 2 | 8, 1 | 8, 1 | 2 | 4});
    p.cell(0).entries[1].source.path.clear();
    p.cell(0).parents.push_back({fos::wpath_class("/scan/bg.png"), -1});
    p.cell(0).parents.push_back({});
    p.refresh();
    // A is chosen because it is the first cell with entries.
    ASSERT_EQ(getComboSelectedData(*p.cellCombo), 0);
    const QString missing = LoadStringToWstr(9601);
    // The title is padded to 20 characters before the tab, so the marks start at one column
    // whatever the title's length. An entry without a file shows the text for a missing drawing in
    // place of a name.
    EXPECT_EQ(rows(*p.numberList), (QStringList{
                                       QStringLiteral("A-1                 \t[-P]\tA0.png"),
                                       QStringLiteral("A-1a                \t[-P]\t") + missing,
                                       QStringLiteral("A-1b                \t[L-]\tA2.png"),
                                       QStringLiteral("A-2'                \t[LP]\tA3.png"),
                                       QStringLiteral("end."),
                                   }));
    EXPECT_EQ(p.numberList->GetItemData(4), 4u); // "end." carries the entry count
    // A fresh list starts with "end." selected, which makes appending the default for the first
    // add.
    EXPECT_EQ(selection(*p.numberList), std::vector<int>{4});
    // Parents take their letters from this string by position, so the second one gets alphabet[1]
    // even though it has no file.
    const QString alphabet = LoadStringToWstr(8208);
    EXPECT_EQ(rows(*p.parentList),
              (QStringList{QStringLiteral("A-%1").arg(alphabet[0]).leftJustified(20) + QStringLiteral("\tbg.png"),
                           QStringLiteral("A-%1").arg(alphabet[1]).leftJustified(20) + u'\t' + missing,
                           QStringLiteral("end.")}));

    // Paint images only: one mark; no marks at all for the move dialog.
    p.data().switches.withLineImages = false;
    p.job->FillNumberList(*p.cellCombo, *p.numberList, true, true);
    EXPECT_EQ(rows(*p.numberList)[0], QStringLiteral("A-1                 \t[P]\tA0.png"));
    // The last argument drops the marks together with their tab.
    p.job->FillNumberList(*p.cellCombo, *p.numberList, true, false);
    EXPECT_EQ(rows(*p.numberList)[0], QStringLiteral("A-1                 \tA0.png"));

    // The one-pass titles are the titles one by one.
    Page mixed;
    // EntryTitles carries number and letter along in one pass, while EntryTitle works from a
    // single index. The mix of plain, letter and composite entries, with a letter entry at the
    // very start, is where the two could drift apart.
    mixed.entries(0, {8, 0, 8, 8, 4, 8 | 4, 0});
    const QStringList titles = mixed.data().EntryTitles(0, true);
    ASSERT_EQ(titles.size(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(titles[i], mixed.data().EntryTitle(0, i, true)) << i;
    EXPECT_EQ(titles[0], QStringLiteral("A-1a"));

    // A run longer than the suffix letters keeps the number alone.
    Property::theProp.mainSection.fileNameLastSuffix.set(QStringLiteral("a"));
    p.job->FillNumberList(*p.cellCombo, *p.numberList, true, false);
    EXPECT_TRUE(rows(*p.numberList)[2].startsWith(QStringLiteral("A-1 ")));

    // A cell without entries shows "end." alone; an unusable one nothing.
    p.chooseCell(1);
    EXPECT_EQ(rows(*p.numberList), QStringList{QStringLiteral("end.")});
    // A cell without a name cannot be used, so even "end." is gone and there is no row an add
    // could aim at.
    p.cell(1).name.clear();
    p.job->FillNumberList(*p.cellCombo, *p.numberList, true, true);
    p.job->FillParentList(*p.cellCombo, *p.parentList, true);
    EXPECT_EQ(p.numberList->GetCount(), 0);
    EXPECT_EQ(p.parentList->GetCount(), 0);
    QString entries, parents;
    p.job->GetCellCountTexts(*p.cellCombo, entries, parents);
    // Both counts are the text "0", not empty strings; joined they give "00".
    EXPECT_EQ(entries + parents, QStringLiteral("00"));
}

TEST(ImportPageData, FilledListGrabbed)
{
    Page p;
    p.unplaced({"C003.png", "a10.png", "a2.png"});
    p.entries(0, {3, 3, 3 | 8, 2});
    p.refresh();
    // Given a size of its own, since no dialog layout sets one here and the picture is taken from
    // the widget as it stands.
    p.numberList->list()->setGeometry(0, 0, 400, 200);
    p.parent.widget()->show();
    const QString out = QDir::temp().filePath(QStringLiteral("celvane_cellno_list.png"));
    ASSERT_TRUE(p.numberList->list()->grab().save(out));
    // Sorted as text without regard to case, so a10 comes before a2 and C003 last. Item data keeps
    // the position in unplacedFiles: C003 was entered first and carries 0.
    EXPECT_EQ(rows(*p.drawingList), (QStringList{"a10.png", "a2.png", "C003.png"}));
    EXPECT_EQ(p.drawingList->GetItemData(2), 0u);
}

TEST(ImportPageData, TakeCombo)
{
    Page p;
    // The two preset items serve as the words for the labels: the first for an empty cut, the
    // second for a retake.
    p.takeCombo->AddString(QStringLiteral("撮入れ前"));
    p.takeCombo->AddString(QStringLiteral("リテーク"));
    p.data().cutIsEmpty = true;
    p.job->FillTakeCombo(*p.takeCombo);
    // An empty cut has just this one take, so the combo is disabled.
    EXPECT_EQ(items(*p.takeCombo), QStringList{QStringLiteral("撮入れ前")});
    EXPECT_FALSE(p.takeCombo->IsWindowEnabled());

    p.data().cutIsEmpty = false;
    p.data().existingTake = 3;
    p.data().switches.retake = 5;
    // The earlier fill removed the retake item from the combo, yet its word is used again here.
    // The page data therefore keeps the preset words from the first fill and does not read them
    // from the combo each time.
    p.job->FillTakeCombo(*p.takeCombo);
    EXPECT_TRUE(p.takeCombo->IsWindowEnabled());
    ASSERT_EQ(p.takeCombo->GetCount(), 7);
    // The rows begin at the existing take 3 and rise by one, so retake 5 stands in row 2.
    EXPECT_EQ(p.takeCombo->combo()->itemText(0), QStringLiteral("リテーク 3"));
    EXPECT_EQ(getComboSelectedData(*p.takeCombo), 5);
    p.takeCombo->SetCurSel(0);
    EXPECT_EQ(p.job->GetSelectedTake(*p.takeCombo), 3);
    p.takeCombo->SetCurSel(-1);
    // Without a selected row the take comes from the switches, which still say 5.
    EXPECT_EQ(p.job->GetSelectedTake(*p.takeCombo), 5);
    p.job->SelectCurrentTake(*p.takeCombo);
    EXPECT_EQ(p.takeCombo->GetCurSel(), 2);

    // Without preset items the labels fall back to their own words.
    Page bare;
    bare.data().cutIsEmpty = false;
    bare.data().switches.retake = 4;
    bare.job->FillTakeCombo(*bare.takeCombo);
    EXPECT_EQ(bare.takeCombo->combo()->itemText(0), QStringLiteral("Composite"));
    EXPECT_EQ(bare.takeCombo->combo()->currentText(), QStringLiteral("Retake 4"));
}

TEST(ImportPageData, CellComboCountsTakeAndChoice)
{
    Page p;
    p.data().cutIsEmpty = false;
    p.data().switches.retake = 2;
    p.data().takeSuffix = QStringLiteral(".R2");
    p.entries(0, std::initializer_list<std::uint32_t>{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
    p.cell(0).parents.resize(3);
    p.data().AddCell(QStringLiteral("C"));
    // The take combo is filled first because FillCellCombo compares its selected take with the one
    // in the data.
    p.job->FillTakeCombo(*p.takeCombo);
    p.job->FillCellCombo(*p.cellCombo, 0, false, false, p.takeCombo.get());
    // The take suffix follows the cell name, then the count of entries plus parents. Cells with
    // neither show no brackets.
    EXPECT_EQ(items(*p.cellCombo), (QStringList{"A.R2 (12+3)", "B.R2", "C.R2"}));
    EXPECT_EQ(getComboSelectedData(*p.cellCombo), 0); // the first with entries

    // The previous choice stays without the prefer flag, even when empty.
    selectComboItemByData(*p.cellCombo, 1);
    p.job->FillCellCombo(*p.cellCombo, 0, false, false, p.takeCombo.get());
    EXPECT_EQ(getComboSelectedData(*p.cellCombo), 1);
    // The prefer flag lets a cell with entries win over the earlier choice, so the empty B gives
    // way to A.
    p.job->FillCellCombo(*p.cellCombo, 0, false, true, p.takeCombo.get());
    EXPECT_EQ(getComboSelectedData(*p.cellCombo), 0);
    // The third argument leaves out the empty cells. Passing no take combo skips the comparison of
    // takes.
    p.job->FillCellCombo(*p.cellCombo, 0, true, false, nullptr);
    EXPECT_EQ(items(*p.cellCombo), QStringList{"A.R2 (12+3)"});

    // A take combo on another take than the model's lists nothing.
    selectComboItemByData(*p.takeCombo, 3);
    p.job->FillCellCombo(*p.cellCombo, 0, false, false, p.takeCombo.get());
    EXPECT_EQ(p.cellCombo->GetCount(), 0);

    // No listed cell with entries: a one-letter name, else the first item.
    p.cell(0).entries.clear();
    // The list was emptied just before, so no earlier choice is left to keep. The two-letter name
    // cannot win the one-letter rule, and B is chosen.
    p.cell(0).name = QStringLiteral("AA");
    p.data().Tidy();
    p.job->SelectCurrentTake(*p.takeCombo);
    p.job->FillCellCombo(*p.cellCombo, 0, false, false, p.takeCombo.get());
    EXPECT_EQ(p.cellCombo->combo()->currentText(), QStringLiteral("B.R2"));
}

TEST(ImportPageData, ControlRules)
{
    // Flags of the entries, selected rows, then the expected line, paint,
    // letter and child checks and the clear-cell, remove-selected, add-all
    // and add-missing enables.
    const struct {
        std::vector<std::uint32_t> flags;
        std::vector<int> chosen;
        // Check states, 0 or 1. For the line box the order of the selected rows matters: flags 0
        // then 1 give checked, 1 then 0 give unchecked.
        int line, paint, letter, child;
        // Add-all needs exactly one selected row, and "end." counts as one. Add-missing is
        // satisfied by any selection, while remove-selected wants a real entry among the selected
        // rows.
        bool clearCell, removeSelected, addAll, addMissing;
    } cases[] = {
        {{0, 1}, {0, 1}, 1, 0, 0, 0, true, true, false, true},         // without, with: checked
        {{1, 0}, {0, 1}, 0, 0, 0, 0, false, true, false, true},        // with, without: unchecked
        {{1 | 4, 8}, {1}, 0, 0, 1, 0, true, true, true, true},         // an unselected line flag clears
        {{2 | 4, 2 | 4}, {0, 1}, 0, 1, 0, 1, true, true, false, true}, // composite children
        {{2}, {1}, 0, 0, 0, 0, true, false, true, true},               // only "end." selected
        {{2}, {}, 0, 0, 0, 0, false, false, false, false},             // nothing selected: nothing examined
    };
    // A new page for each case, so the check states of one case cannot carry over into the next.
    for (const auto& c : cases) {
        Page p;
        p.unplaced({"x.png"});
        p.entries(0, {});
        // An initializer_list cannot be made from a vector, so the entries are appended one call
        // at a time.
        for (const std::uint32_t f : c.flags)
            p.entries(0, {f});
        p.refresh();
        // Takes away the selection that the refresh put on "end."; otherwise that row would count
        // as chosen in each case.
        Page::select(*p.numberList, {}, 0);
        for (const int r : c.chosen)
            p.numberList->SetSel(r, true);
        const auto k = p.controls();
        p.job->UpdateCellNoControls(*p.cellCombo, k, *p.drawingList, *p.numberList);
        // The cases share the same checks, so a failure names its case by the entry and selection
        // counts.
        SCOPED_TRACE(testing::Message() << "case with " << c.flags.size() << " entries, " << c.chosen.size()
                                        << " selected");
        EXPECT_EQ(k.lineCheck->GetCheck(), c.line);
        EXPECT_EQ(k.paintCheck->GetCheck(), c.paint);
        EXPECT_EQ(k.letterCheck->GetCheck(), c.letter);
        EXPECT_EQ(k.childCheck->GetCheck(), c.child);
        EXPECT_EQ(k.clearCell->IsWindowEnabled(), c.clearCell);
        EXPECT_EQ(k.removeSelected->IsWindowEnabled(), c.removeSelected);
        // The check boxes act on the selected entries, so they follow the same rule as
        // remove-selected.
        EXPECT_EQ(k.lineCheck->IsWindowEnabled(), c.removeSelected);
        EXPECT_EQ(k.addAll->IsWindowEnabled(), c.addAll);
        EXPECT_EQ(k.addMissing->IsWindowEnabled(), c.addMissing);
        EXPECT_EQ(k.missingCount->IsWindowEnabled(), c.addMissing);
        // From here on the results do not depend on the case: there is always an entry and an
        // unplaced drawing, and no drawing is selected.
        EXPECT_TRUE(k.autoNumber->IsWindowEnabled());
        EXPECT_TRUE(k.removeAll->IsWindowEnabled());
        EXPECT_FALSE(k.addSelected->IsWindowEnabled()); // no drawing selected
        EXPECT_TRUE(k.clearAll->IsWindowEnabled());
    }

    // Compositing off: the child box and the parent controls are disabled.
    Page p;
    p.unplaced({"x.png"});
    p.entries(0, {2 | 4});
    p.data().switches.useCompositing = false;
    p.refresh();
    p.drawingList->SetSel(0, true);
    Page::select(*p.numberList, {0}, 0);
    Page::select(*p.parentList, {0}, 0);
    const auto k = p.controls();
    p.job->UpdateCellNoControls(*p.cellCombo, k, *p.drawingList, *p.numberList);
    // The entry does carry flag 4, but with compositing off the box neither shows it nor lets it
    // be changed. The flag itself stays in the data.
    EXPECT_FALSE(k.childCheck->IsWindowEnabled());
    EXPECT_EQ(k.childCheck->GetCheck(), 0);
    EXPECT_TRUE(k.addSelected->IsWindowEnabled());
    EXPECT_FALSE(p.parentList->IsWindowEnabled());
    EXPECT_EQ(p.parentList->GetCount(), 1); // still filled
    p.job->UpdateParentButtons(*p.cellCombo, *p.buttons[6], *p.buttons[7], *p.buttons[8], *p.parentCount,
                               *p.drawingList, *p.parentList);
    for (int i : {6, 7, 8})
        EXPECT_FALSE(p.buttons[i]->IsWindowEnabled());
    // The switch is read at each call, so the buttons follow it without a refresh of the lists.
    p.data().switches.useCompositing = true;
    p.job->UpdateParentButtons(*p.cellCombo, *p.buttons[6], *p.buttons[7], *p.buttons[8], *p.parentCount,
                               *p.drawingList, *p.parentList);
    EXPECT_TRUE(p.buttons[6]->IsWindowEnabled());
    EXPECT_FALSE(p.buttons[7]->IsWindowEnabled()); // only "end." selected
    EXPECT_TRUE(p.parentCount->IsWindowEnabled());
}

TEST(ImportPageData, AddsGoInFrontOfTheCaretRow)
{
    Page p;
    p.unplaced({"d0.png", "d1.png", "d2.png", "d3.png", "d4.png"});
    p.refresh();
    QString message;
    // Caret on "end." with three drawings selected: appended, selected,
    // the caret on "end.".
    Page::select(*p.drawingList, {0, 1, 2}, 0);
    // The cell is still empty, so row 0 is "end.".
    Page::select(*p.numberList, {0}, 0);
    ASSERT_TRUE(p.job->AddDrawings(*p.takeCombo, *p.cellCombo, *p.drawingList, *p.numberList, message, true));
    ASSERT_EQ(p.cell(0).entries.size(), 3u);
    EXPECT_EQ(p.cell(0).entries[2].source.path, fos::wpath_class("/scan/d2.png"));
    EXPECT_EQ(selection(*p.numberList), (std::vector<int>{0, 1, 2}));
    // The caret stays on "end." behind the new rows, so a second add would continue after them
    // instead of in front of them.
    EXPECT_EQ(p.numberList->GetCaretIndex(), 3);
    EXPECT_EQ(rows(*p.drawingList), (QStringList{"d3.png", "d4.png"}));

    // Two missing numbers before entry 1: entries 1 and 2 new, the old
    // entry 1 behind them with the caret.
    Page::select(*p.numberList, {1}, 1);
    // Counts of 0 and 101 are refused. Had either inserted anything, the size of 5 expected below
    // would be wrong.
    EXPECT_FALSE(p.job->AddMissingNumbers(*p.takeCombo, *p.cellCombo, *p.numberList, 0, message, true));
    EXPECT_FALSE(p.job->AddMissingNumbers(*p.takeCombo, *p.cellCombo, *p.numberList, 101, message, true));
    ASSERT_TRUE(p.job->AddMissingNumbers(*p.takeCombo, *p.cellCombo, *p.numberList, 2, message, true));
    ASSERT_EQ(p.cell(0).entries.size(), 5u);
    EXPECT_TRUE(p.cell(0).entries[1].source.path.empty());
    EXPECT_EQ(p.cell(0).entries[3].source.path, fos::wpath_class("/scan/d1.png"));
    EXPECT_EQ(selection(*p.numberList), (std::vector<int>{1, 2}));
    EXPECT_EQ(p.numberList->GetCaretIndex(), 3);
    // The add also refreshes the cell combo, so its text shows the new count.
    EXPECT_EQ(p.cellCombo->combo()->currentText(), QStringLiteral("A (5)"));

    // Links into the cell follow the entries they point at.
    p.entries(1, {2 | 4});
    // Points at entry 3 of A, which holds d1.png by now. The drawing added in front of entry 2
    // moves it to 4, so the link in B has to become 4 to keep meaning the same drawing.
    p.cell(1).entries[0].AddCellLink(0, 3);
    // The drawing list holds only d3 and d4 now, so row 1 is d4.
    Page::select(*p.drawingList, {1}, 1);
    Page::select(*p.numberList, {2}, 2);
    ASSERT_TRUE(p.job->AddDrawings(*p.takeCombo, *p.cellCombo, *p.drawingList, *p.numberList, message, true));
    EXPECT_EQ(p.cell(0).entries[2].source.path, fos::wpath_class("/scan/d4.png"));
    EXPECT_EQ(p.cell(1).entries[0].cellLinks.at(0), std::set<std::int32_t>{4});
    EXPECT_TRUE(message.isEmpty());

    // No room: nothing changes and the message holds the counts.
    p.cell(0).InsertEntries(0, key_CellNoMax - 1 - std::int32_t(p.cell(0).entries.size()));
    p.unplaced({"e.png"});
    p.refresh();
    // The leftover d3 and the new e.png make two drawings for one place. The add is refused as a
    // whole; a partial insert would split the user's selection.
    Page::select(*p.drawingList, {0, 1}, 0);
    Page::select(*p.numberList, {0}, 0);
    EXPECT_FALSE(p.job->AddDrawings(*p.takeCombo, *p.cellCombo, *p.drawingList, *p.numberList, message, true));
    EXPECT_EQ(p.cell(0).entries.size(), std::size_t(key_CellNoMax - 1));
    EXPECT_TRUE(message.contains(QString::number(key_CellNoMax - 1))) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::number(key_CellNoMax))) << message.toStdString();
}

TEST(ImportPageData, RemovesReturnTheDrawingsSelected)
{
    Page p;
    p.unplaced({"z.png"});
    p.entries(0, {2, 2, 2});
    p.cell(0).entries[1].source.path.clear();
    p.refresh();
    // Selects all rows, "end." among them, which the removal has to tolerate.
    p.numberList->SetSel(-1, true);
    ASSERT_TRUE(p.job->RemoveDrawings(*p.takeCombo, *p.cellCombo, *p.drawingList, *p.numberList, true));
    EXPECT_TRUE(p.cell(0).entries.empty());
    ASSERT_EQ(p.data().unplacedFiles.size(), 3u); // the missing number simply vanished
    // The two returned files are sorted in with z.png rather than put at the end, and exactly they
    // are selected so the user sees what came back.
    EXPECT_EQ(rows(*p.drawingList), (QStringList{"A0.png", "A2.png", "z.png"}));
    EXPECT_EQ(selection(*p.drawingList), (std::vector<int>{0, 1}));
    // Returned files are appended to unplacedFiles behind z.png, so A0.png has index 1. The caret
    // is thus on the first returned drawing, in row 0.
    EXPECT_EQ(p.drawingList->GetItemData(p.drawingList->GetCaretIndex()), 1u);
    EXPECT_EQ(rows(*p.numberList), QStringList{"end."});
    EXPECT_EQ(selection(*p.numberList), std::vector<int>{0});
    // Only "end." selected removes nothing.
    EXPECT_FALSE(p.job->RemoveDrawings(*p.takeCombo, *p.cellCombo, *p.drawingList, *p.numberList, true));

    // Parents 0 and 2 of three: both files back, the caret on position 0.
    for (const char* n : {"p0.png", "p1.png", "p2.png"})
        p.cell(0).parents.push_back({fos::wpath_class(QStringLiteral("/scan/") + QLatin1String(n)), -1});
    p.refresh();
    // Row 3 is "end."; it is selected along with the parents and must not count as one.
    Page::select(*p.parentList, {0, 2, 3}, 2);
    ASSERT_TRUE(p.job->RemoveSelectedParents(*p.takeCombo, *p.cellCombo, *p.drawingList, *p.parentList));
    ASSERT_EQ(p.cell(0).parents.size(), 1u);
    EXPECT_EQ(p.cell(0).parents[0].path, fos::wpath_class("/scan/p1.png"));
    ASSERT_EQ(p.data().unplacedFiles.size(), 5u);
    EXPECT_EQ(rows(*p.drawingList), (QStringList{"A0.png", "A2.png", "p0.png", "p2.png", "z.png"}));
    EXPECT_EQ(selection(*p.drawingList), (std::vector<int>{2, 3}));
    EXPECT_EQ(selection(*p.parentList), std::vector<int>{0});
    EXPECT_EQ(p.parentList->GetCaretIndex(), 0);
    // One parent is left, so row 1 is "end." and nothing is removed.
    Page::select(*p.parentList, {1}, 1);
    EXPECT_FALSE(p.job->RemoveSelectedParents(*p.takeCombo, *p.cellCombo, *p.drawingList, *p.parentList));
}

TEST(ImportPageData, ParentsAddAtTheCaretAndMissingOnesShiftLinks)
{
    Page p;
    p.unplaced({"p0.png", "p1.png"});
    p.entries(1, {2 | 4});
    p.cell(0).parents.push_back({fos::wpath_class("/scan/old.png"), -1});
    // The entry in B links to parent 0 of A. Both parents go in front of it, so the link must
    // become 2 and still mean old.png.
    p.cell(1).entries[0].AddParentLink(0, 0);
    p.refresh();
    QString message;
    Page::select(*p.drawingList, {0, 1}, 0);
    Page::select(*p.parentList, {0}, 0);
    ASSERT_TRUE(p.job->AddParents(*p.takeCombo, *p.cellCombo, *p.drawingList, *p.parentList, message));
    ASSERT_EQ(p.cell(0).parents.size(), 3u);
    EXPECT_EQ(p.cell(0).parents[2].path, fos::wpath_class("/scan/old.png"));
    EXPECT_EQ(p.cell(1).entries[0].parentLinks.at(0), std::set<std::int32_t>{2});
    EXPECT_EQ(selection(*p.parentList), (std::vector<int>{0, 1}));
    EXPECT_EQ(p.parentList->GetCaretIndex(), 2);

    // Row 2 is old.png. Three missing parents in front of it move the link on from 2 to 5.
    Page::select(*p.parentList, {2}, 2);
    ASSERT_TRUE(p.job->AddMissingParents(*p.takeCombo, *p.cellCombo, *p.parentList, 3, message));
    EXPECT_EQ(p.cell(1).entries[0].parentLinks.at(0), std::set<std::int32_t>{5});
    // Six parents exist by now, and 6 + 43 = 49 is one above the limit of 48. The call fails and
    // fills the message.
    EXPECT_FALSE(p.job->AddMissingParents(*p.takeCombo, *p.cellCombo, *p.parentList, 43, message));
    EXPECT_FALSE(message.isEmpty());
}

TEST(ImportPageData, ToggleKeepsTheTopmostSelectedRow)
{
    Page p;
    p.entries(0, {2, 2, 2, 2});
    p.refresh();
    Page::select(*p.numberList, {1, 3}, 3); // caret on a selected row
    // With the caret on a selected row the selection shrinks to the topmost selected row and the
    // caret moves there too. With the caret on an unselected row, that row alone becomes selected.
    ImportData::ToggleListSelection(*p.numberList);
    EXPECT_EQ(selection(*p.numberList), std::vector<int>{1});
    EXPECT_EQ(p.numberList->GetCaretIndex(), 1);
    Page::select(*p.numberList, {0, 1}, 2); // caret on an unselected row
    ImportData::ToggleListSelection(*p.numberList);
    EXPECT_EQ(selection(*p.numberList), std::vector<int>{2});
}

TEST(ImportPageData, FlagsFromTheCheckBoxesAndTheRefusedChildFlag)
{
    ImportTest::BoxRecorder boxes;
    Page p;
    p.entries(0, {2 | 4, 2});
    p.entries(1, {2});
    // This link is the reason flag 4 cannot be taken from entry 0 further down.
    p.cell(0).entries[0].AddCellLink(1, 0);
    p.refresh();
    Page::select(*p.numberList, {0, 1}, 0);
    // Adds flag 1 to both entries, 6 to 7 and 2 to 3. The selection survives the refill, so
    // several boxes can be set in a row.
    ASSERT_TRUE(p.job->SetSelectedEntryFlags(*p.cellCombo, *p.numberList, *p.buttons[7], true, ImportFlagLine));
    EXPECT_EQ(p.cell(0).entries[1].flags, 3u);
    EXPECT_EQ(selection(*p.numberList), (std::vector<int>{0, 1}));
    EXPECT_TRUE(boxes.texts.isEmpty());
    // Entry 0 still has a linked drawing, so its flag 4 stays and one message names the slip. The
    // call returns true all the same; a refusal shows only in the box and in the flags.
    ASSERT_TRUE(p.job->SetSelectedEntryFlags(*p.cellCombo, *p.numberList, *p.buttons[7], false, ImportFlagComposite));
    EXPECT_TRUE(p.cell(0).entries[0].flags & ImportFlagComposite);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].endsWith(LoadStringToWstr(9712)));
    EXPECT_TRUE(boxes.texts[0].startsWith(p.data().DescribeSlip(0, 0)));

    EXPECT_TRUE(p.job->ClearCellFlags(*p.cellCombo));
    // Clearing the whole cell obeys the same rule: 7 becomes 4 for the linked entry, while the
    // other one goes to 0.
    EXPECT_EQ(p.cell(0).entries[0].flags, 4u);
    EXPECT_EQ(p.cell(0).entries[1].flags, 0u);
    p.numberList->SetSel(-1, false);
    EXPECT_FALSE(p.job->SetSelectedEntryFlags(*p.cellCombo, *p.numberList, true, ImportFlagLetter));
}

TEST(ImportPageData, SelectedPathsAndEntryFileNames)
{
    Page p;
    // This setting makes the whole file name upper case, suffix letter and extension included.
    Property::theProp.mainSection.fileNamePrefixCase.set(2);
    p.entries(0, {2, 2 | 8, 2});
    p.cell(0).parents.push_back({fos::wpath_class("/scan/bg.png"), -1});
    p.refresh();
    const struct {
        int row;
        const char* name;
    } cases[] = {{0, "A001.PNG"}, {1, "A001A.PNG"}, {2, "A002.PNG"}, {3, ""}};
    for (const auto& c : cases) {
        Page::select(*p.numberList, {c.row}, c.row);
        EXPECT_EQ(p.job->GetEntryFileName(*p.cellCombo, *p.numberList), QLatin1String(c.name));
        // Filled beforehand so that the "end." row proves the text is emptied and not just left
        // alone.
        QString example = QStringLiteral("stale");
        p.job->MakeExampleName(example, *p.cellCombo, *p.numberList);
        EXPECT_EQ(example, QLatin1String(c.name));
    }
    Page::select(*p.numberList, {2}, 2);
    EXPECT_EQ(p.job->GetSelectedNumberPath(*p.cellCombo, *p.numberList), fos::wpath_class("/scan/A2.png"));
    // Both lookups want a single selected entry; with two they return empty values and do not pick
    // the first.
    Page::select(*p.numberList, {0, 2}, 2);
    EXPECT_TRUE(p.job->GetSelectedNumberPath(*p.cellCombo, *p.numberList).empty());
    EXPECT_TRUE(p.job->GetEntryFileName(*p.cellCombo, *p.numberList).isEmpty());
    Page::select(*p.parentList, {0}, 0);
    EXPECT_EQ(p.job->GetSelectedParentPath(*p.cellCombo, *p.parentList), fos::wpath_class("/scan/bg.png"));
}

TEST(ImportListHelpers, RefillKeepsCaretAndSelectionByItemData)
{
    AfxTest::ThreadScope scope;
    CWnd parent;
    parent.CreateEx(new QWidget);
    auto list = CListBox::make(&parent, 1, LBS_EXTENDEDSEL);
    refillListBox(*list, {"a", "b", "b2", "c"}, {10, 20, 20, 30});
    list->SetSel(1, true);
    // Caret and selection are put on different rows, so each has to be restored by its own value:
    // the caret by 30, the selection by 20.
    list->SetCaretIndex(3, false);
    // Value 30 moved from row 3 to row 0, so the caret ends at 0. Value 20 occurs twice, and a
    // refill cannot tell which of the two rows was meant.
    refillListBox(*list, {"x", "y", "y2", "z"}, {30, 20, 20, 40});
    EXPECT_EQ(selection(*list), (std::vector<int>{1, 2})); // both rows of the shared value
    EXPECT_EQ(list->GetCaretIndex(), 0);
    refillListBox(*list, {"q"}, {99});
    EXPECT_TRUE(selection(*list).empty()); // nothing in place of rows that are gone
    // With nothing selected the result is -1.
    EXPECT_EQ(getListBoxSelectedData(*list), -1);

    auto single = CListBox::make(&parent, 2, 0);
    refillListBox(*single, {"a", "b"}, {5, 6});
    single->SetCurSel(1);
    // Value 6 moves from row 1 to row 0 and the single selection goes with it.
    refillListBox(*single, {"b", "c", "a"}, {6, 7, 5});
    EXPECT_EQ(single->GetCurSel(), 0);
    EXPECT_EQ(getListBoxSelectedData(*single), 6);

    // The state is carried from call to call through the reference, so the order of the flags
    // matters; this sequence ends at 2.
    std::int32_t state = 0;
    for (const bool flag : {false, true, true, false, true})
        AdvanceRunState(state, flag);
    EXPECT_EQ(state, 2);
    QString text = QStringLiteral("A");
    // Without entries nothing is appended, even though 3 parents are given. The calls after it
    // show the other two forms: entries alone, and entries plus parents.
    appendCountText(text, 0, 3);
    appendCountText(text, 12, 0);
    appendCountText(text, 1, 2);
    EXPECT_EQ(text, QStringLiteral("A (12) (1+2)"));
}

TEST(ImportPageLists, DrawingsAndCellNames)
{
    Page p;
    p.unplaced({"C.png", "A.png", "B.png"});
    p.job->RefreshDrawingList(*p.drawingList);
    // A.png was entered second, so row 0 carries index 1 into unplacedFiles.
    EXPECT_EQ(p.drawingList->GetItemData(0), 1u); // sorted by text, tied by data
    EXPECT_FALSE(p.job->RemoveSelectedDrawings(*p.drawingList));
    // Rows 0 and 2 are A and C, whose data are 1 and 0. Row numbers used as indexes would remove C
    // and B instead.
    Page::select(*p.drawingList, {0, 2}, 0);
    ASSERT_TRUE(p.job->RemoveSelectedDrawings(*p.drawingList));
    ASSERT_EQ(p.data().unplacedFiles.size(), 1u);
    EXPECT_EQ(p.data().unplacedFiles[0].path, fos::wpath_class("/scan/B.png"));
    // The list on this page shows whole paths, whereas the drawing list of the cell-number page
    // shows file names alone.
    EXPECT_EQ(rows(*p.drawingList), QStringList{"/scan/B.png"});

    // Cells 0..5; 2 has drawings, 5 none: only 5 goes, 2 keeps its index.
    for (const char* name : {"C", "D", "E", "F"})
        p.data().AddCell(QString::fromLatin1(name));
    p.entries(2, std::initializer_list<std::uint32_t>{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
    p.cell(2).parents.resize(3);
    p.entries(3, std::initializer_list<std::uint32_t>{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
    p.cell(4).parents.resize(3);
    auto cellList = CListBox::make(&p.parent, 1025, LBS_EXTENDEDSEL);
    // Fills the list and selects by cell index. E has three parents but no entries and therefore
    // shows no count.
    p.job->FillCellList(*cellList, {2, 5});
    EXPECT_EQ(rows(*cellList), (QStringList{"A", "B", "C (12+3)", "D (12)", "E", "F"}));
    EXPECT_EQ(selection(*cellList), (std::vector<int>{2, 5}));
    std::unique_ptr<CButton> b[6];
    for (int i = 0; i < 6; ++i)
        b[i] = CButton::make(CButton::Style::Push, QString(), &p.parent, UINT(2384 + i));
    auto folders = CListBox::make(&p.parent, 1024, LBS_SORT | LBS_EXTENDEDSEL);
    // The typed name is compared without case, so "a" collides with A and the first button stays
    // off. The next two need a selected folder, and that list is still empty.
    p.job->EnableCellButtons(*b[0], *b[1], *b[2], *b[3], *b[4], *b[5], *folders, *cellList, QStringLiteral("a"));
    EXPECT_FALSE(b[0]->IsWindowEnabled()); // "a" is cell A
    EXPECT_FALSE(b[1]->IsWindowEnabled());
    EXPECT_FALSE(b[2]->IsWindowEnabled());
    EXPECT_TRUE(b[3]->IsWindowEnabled()); // F is empty
    EXPECT_TRUE(b[5]->IsWindowEnabled());
    // C is selected as well but holds drawings, so it is kept. The result holds the names removed,
    // not their indexes.
    EXPECT_EQ(p.job->RemoveSelectedCells(*cellList), std::set<QString>{"F"});
    EXPECT_EQ(p.cell(2).name, QStringLiteral("C"));
    // The remembered texts carry the counts: a changed cell is not
    // selected again.
    cellList->SetSel(-1, false);
    cellList->SetSel(3, true);
    // D's text changes from (12) to (11), so the text remembered from before the refill matches no
    // row.
    p.cell(3).entries.pop_back();
    p.job->FillCellList(*cellList, {});
    EXPECT_TRUE(selection(*cellList).empty());
    cellList->SetSel(0, true);
    QString name;
    p.job->GetSelectedCellName(name, *cellList);
    EXPECT_EQ(name, QStringLiteral("A"));

    // B and C already exist as cells and are left out of the list. H is in the set to select,
    // which is row 1.
    p.job->FillEntryList(*folders, {"B", "C", "G", "H"}, {"H"});
    EXPECT_EQ(rows(*folders), (QStringList{"G", "H"}));
    EXPECT_EQ(selection(*folders), std::vector<int>{1});
    folders->SetSel(0, true);
    // Q is not in use and folders are selected, so the three buttons that were off before are now
    // on.
    p.job->EnableCellButtons(*b[0], *b[1], *b[2], *b[3], *b[4], *b[5], *folders, *cellList, QStringLiteral("Q"));
    EXPECT_TRUE(b[0]->IsWindowEnabled());
    EXPECT_TRUE(b[1]->IsWindowEnabled());
    EXPECT_TRUE(b[2]->IsWindowEnabled());
    // Removing F left cells 0 to 4, so G and H become 5 and 6. The new indexes are returned for
    // the caller to select.
    EXPECT_EQ(p.job->AddCellsFromList(*folders), (std::set<std::int32_t>{5, 6}));

    // A candidate starts with the file's name without folder and extension, and with its position
    // in the list. Cell and parent slot stay at -1 until it is assigned one.
    const NumberingCandidate candidate({fos::wpath_class("/scan/A0012.png"), 3}, 7);
    EXPECT_EQ(candidate.stem, QStringLiteral("A0012"));
    EXPECT_EQ(candidate.position, 7);
    EXPECT_EQ(candidate.cell, -1);
    EXPECT_EQ(candidate.parentSlot, -1);
    EXPECT_FALSE(candidate.placed || candidate.noRoom);
}
