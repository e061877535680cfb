// The cell-number page and the move-cells dialog: their drawing, number
// and parent lists, the control states, and adding and removing drawings,
// missing numbers and parent items at the caret.
#include "dialog/import/data/import_data.h"

#include "dialog/import/data/import_list_helpers.h"

#include "afx/dlg/controls.h"
#include "common/error/ladder.h"
#include "common/error/message_box.h"
#include "common/strings/string_table.h"
#include "common/strings/text.h"

#include "resource_ids.h"
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace Kestrova {

namespace {

// Together with the line number that ladder() receives, this goes into the ErrorSite of the blocks
// run here.
constexpr const char* kSource = "src\\dialog\\import\\data\\importdata_cellno";

// The body is a lambda, so a return inside it leaves only the lambda and not the method around it.
// Methods with a result therefore capture a local bool or string by reference and return it after
// the call; it keeps its initial value when the body leaves early.
template <class Body>
bool ladder(int line, Body&& body)
{
    return RunInErrorLadderBox(ErrorSite{kSource, line, QString(), QString()}, std::forward<Body>(body));
}

// The path getters return a reference, so their "nothing selected" answer needs an object that
// outlives the call. The function-local static provides it, and all refusals share it.
const fos::wpath_class& noPath()
{
    static const fos::wpath_class empty;
    return empty;
}

// Accepts null, so a control that is not there can be passed straight in. check() has no such test
// and needs a real button.
void enable(CWnd* control, bool on)
{
    if (control) {
        control->EnableWindow(on);
        control->Invalidate(false);
    }
}

// Only state 1 ticks the box. State 0, which also stands for "no selected entry", and any other
// value show it unticked.
void check(CButton* box, std::int32_t state) { box->SetCheck(state == 1 ? BST_CHECKED : BST_UNCHECKED); }

// The flag markers of the selected and unselected entries of a number list.
struct EntryMarks {
    // Set by a selected row that stands for an entry; the closing row alone does not set it.
    bool someSelected = false;
    // Set when compositing is on and at least one selected entry has a source drawing.
    bool childApplicable = false;
    // Run states over the selected entries, starting at 0 and fed entry by entry through
    // AdvanceRunState. child takes in only the entries that also set childApplicable.
    std::int32_t line = 0, paint = 0, letter = 0, child = 0;
    // The same states over the unselected entries, so that marks outside the selection can still
    // enable the clear button.
    std::int32_t otherLine = 0, otherPaint = 0;
};

} // namespace

// ---------------------------------------------------------------- lists

void ImportData::FillDrawingList(CListBox& drawingList) const
{
    // Declared before the refill so that the pause covers the whole change of the list.
    ListPaintPause pause(drawingList);
    // One text per file, in the order of unplacedFiles: the adding code reads the data of a row as
    // an index into that vector.
    QStringList texts;
    for (const ImportFileRef& file : data.unplacedFiles)
        texts << file.path.leaf().str();
    refillListBoxByIndex(drawingList, texts);
}

void ImportData::FillNumberList(const CComboBox& cellCombo, CListBox& numberList, bool selectLast, bool marks) const
{
    const std::int32_t cell = getComboSelectedData(cellCombo);
    // Without a usable cell the list ends up with no rows at all, not even the closing one. Other
    // methods rely on this and take a row count of 0 as "no cell to work on".
    if (!data.usableCell(cell)) {
        numberList.ResetContent();
        return;
    }
    const ImportCell& c = data.cells[std::size_t(cell)];
    const bool withLine = data.switches.withLineImages;
    const QStringList titles = data.EntryTitles(cell, true);
    QStringList texts;
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
        const ImportCellEntry& e = c.entries[i];
        // leftJustified pads short titles to 20 characters but does not cut longer ones; the tab
        // then separates the columns.
        QString text = titles[qsizetype(i)].leftJustified(20) + u'\t';
        if (marks) {
            text += u'[';
            // The line column exists only when line images are in use. An entry with only the
            // paint flag reads "[-P]" with them and "[P]" without.
            if (withLine)
                text += QChar((e.flags & ImportFlagLine) ? u'L' : u'-');
            text += QChar((e.flags & ImportFlagPaint) ? u'P' : u'-');
            text += QStringLiteral("]\t");
        }
        text += e.hasSource() ? e.source.path.leaf().str() : missingNumberText;
        texts << text;
    }
    // The closing row gives a place to insert behind the last entry. With 3 entries the list has 4
    // rows, and the data of the closing row is 3, one past the last valid entry index, so each
    // reader of row data must check it against the entry count.
    texts << MakeEndText();
    refillListBoxByIndex(numberList, texts);
    // The last row is the closing one, so after a plain refresh new rows go to the end of the
    // cell.
    if (selectLast && numberList.GetCount() > 0)
        ensureListBoxSelection(numberList, numberList.GetCount() - 1);
    numberList.Invalidate(false);
}

// Built like the number list: one row per parent, then the closing row whose data equals the
// parent count, and no rows at all when the cell is not usable.
void ImportData::FillParentList(const CComboBox& cellCombo, CListBox& parentList, bool selectLast) const
{
    const std::int32_t cell = getComboSelectedData(cellCombo);
    if (!data.usableCell(cell)) {
        parentList.ResetContent();
        return;
    }
    const ImportCell& c = data.cells[std::size_t(cell)];
    QStringList texts;
    for (std::size_t k = 0; k < c.parents.size(); ++k) {
        const ImportFileRef& p = c.parents[k];
        texts << data.ParentTitle(cell, std::int32_t(k)).leftJustified(20) + u'\t' +
                     (p.path.empty() ? missingNumberText : p.path.leaf().str());
    }
    texts << MakeEndText();
    refillListBoxByIndex(parentList, texts);
    if (selectLast && parentList.GetCount() > 0)
        ensureListBoxSelection(parentList, parentList.GetCount() - 1);
    // The rows are filled in even when compositing is off; the list is then only disabled.
    parentList.EnableWindow(data.switches.useCompositing);
    parentList.Invalidate(false);
}

// Counts come from the cell data and not from the list rows, so the closing row is not included.
// An unusable cell gives "0" for both.
void ImportData::GetCellCountTexts(const CComboBox& cellCombo, QString& entries, QString& parents) const
{
    const std::int32_t cell = getComboSelectedData(cellCombo);
    const bool usable = data.usableCell(cell);
    entries = QString::number(usable ? data.cells[std::size_t(cell)].entries.size() : 0);
    parents = QString::number(usable ? data.cells[std::size_t(cell)].parents.size() : 0);
}

// Shares the counting with GetCellCountTexts and drops the parent text.
void ImportData::GetEntryCountText(const CComboBox& cellCombo, QString& entries) const
{
    QString parents;
    GetCellCountTexts(cellCombo, entries, parents);
}

void ImportData::RefreshNumberAndParentLists(const CComboBox& cellCombo, CListBox& numberList,
                                             CListBox& parentList) const
{
    // Both pauses are created before the first list is touched and last until the end of the
    // lambda, so neither list is repainted between the two refills.
    ladder(__LINE__, [&] {
        ListPaintPause numbers(numberList);
        ListPaintPause parents(parentList);
        // selectLast is true for both lists, so an earlier selection is replaced by the closing
        // row.
        FillNumberList(cellCombo, numberList, true, true);
        numbers.restoreTop();
        FillParentList(cellCombo, parentList, true);
    });
}

void ImportData::RefreshCellNoPage(CListBox& drawingList, const CComboBox& takeCombo, CComboBox& cellCombo,
                                   CListBox& numberList, CListBox& parentList, bool preferWithItems) const
{
    ladder(__LINE__, [&] {
        // The order matters for the last two calls: the number and parent lists read their cell
        // from cellCombo, so the combo must be filled first or they would show the rows of the
        // previous choice.
        FillDrawingList(drawingList);
        FillCellCombo(cellCombo, 0, false, preferWithItems, &takeCombo);
        RefreshNumberAndParentLists(cellCombo, numberList, parentList);
    });
}

void ImportData::RefreshMoveCellsLists(CListBox& drawingList, const CComboBox& takeCombo, CComboBox& cellCombo,
                                       CListBox& numberList, bool preferWithItems) const
{
    ladder(__LINE__, [&] {
        FillDrawingList(drawingList);
        // As on the cell-number page, the combo comes before the number list that reads it. There
        // is no parent list here, and marks is false, so the rows carry no bracketed flag column.
        FillCellCombo(cellCombo, 0, false, preferWithItems, &takeCombo);
        ListPaintPause numbers(numberList);
        FillNumberList(cellCombo, numberList, true, false);
    });
}

// Same lists and same order as the move-cells dialog, so a change to RefreshMoveCellsLists shows
// up here too.
void ImportData::RefreshNumberPage(CListBox& drawingList, const CComboBox& takeCombo, CComboBox& cellCombo,
                                   CListBox& numberList, bool preferWithItems) const
{
    RefreshMoveCellsLists(drawingList, takeCombo, cellCombo, numberList, preferWithItems);
}

// ------------------------------------------------------- control states

namespace {

// Walks the rows once and sorts each entry's flags into the selected or the unselected states. The
// result stays all zero for an unusable cell, an empty list or a cell without entries.
EntryMarks markEntries(const ImportAllCellData& data, std::int32_t cell, const CListBox& numberList)
{
    EntryMarks m;
    if (!data.usableCell(cell) || numberList.GetCount() == 0)
        return m;
    const ImportCell& c = data.cells[std::size_t(cell)];
    const std::int32_t count = std::int32_t(c.entries.size());
    // With no row selected the unselected entries are not looked at either, so otherLine and
    // otherPaint stay 0 even when entries carry marks.
    if (count == 0 || numberList.GetSelCount() <= 0)
        return m;
    for (int row = 0; row < numberList.GetCount(); ++row) {
        // Entries are found through the row's data, not its position. The range test skips the
        // closing row, whose data equals count.
        const std::int32_t d = rowData(numberList, row);
        if (d < 0 || d >= count)
            continue;
        const ImportCellEntry& e = c.entries[std::size_t(d)];
        if (numberList.GetSel(row) > 0) {
            m.someSelected = true;
            AdvanceRunState(m.line, (e.flags & ImportFlagLine) != 0);
            AdvanceRunState(m.paint, (e.flags & ImportFlagPaint) != 0);
            AdvanceRunState(m.letter, (e.flags & ImportFlagLetter) != 0);
            // The child state ignores entries without a drawing: with a sourced and a missing
            // number selected, only the sourced one decides it, while the line, paint and letter
            // states take in both.
            if (data.switches.useCompositing && e.hasSource()) {
                m.childApplicable = true;
                AdvanceRunState(m.child, (e.flags & ImportFlagComposite) != 0);
            }
        } else {
            AdvanceRunState(m.otherLine, (e.flags & ImportFlagLine) != 0);
            AdvanceRunState(m.otherPaint, (e.flags & ImportFlagPaint) != 0);
        }
    }
    return m;
}

bool anySelected(const CListBox& list) { return list.GetSelCount() > 0; }
bool oneSelected(const CListBox& list) { return list.GetSelCount() == 1; }

} // namespace

void ImportData::UpdateCellNoControls(const CComboBox& cellCombo, const CellNoControls& k, const CListBox& drawingList,
                                      const CListBox& numberList) const
{
    ladder(__LINE__, [&] {
        const std::int32_t cell = getComboSelectedData(cellCombo);
        const EntryMarks m = markEntries(data, cell, numberList);
        // Counts real entries, so a list that shows nothing but the closing row gives 0.
        const std::int32_t entries = data.usableCell(cell) && numberList.GetCount() > 0
                                         ? std::int32_t(data.cells[std::size_t(cell)].entries.size())
                                         : 0;
        const bool unplaced = !data.unplacedFiles.empty();
        // ShowWindow and check() use the pointer directly, so lineCheck has to exist even when
        // line images are off and the box is merely hidden.
        if (data.switches.withLineImages) {
            k.lineCheck->ShowWindow(true);
            check(k.lineCheck, m.line);
            enable(k.lineCheck, m.someSelected);
        } else {
            k.lineCheck->ShowWindow(false);
        }
        check(k.paintCheck, m.paint);
        enable(k.paintCheck, m.someSelected);
        check(k.letterCheck, m.letter);
        enable(k.letterCheck, m.someSelected);
        // With compositing off the box is unticked as well as disabled, so no old tick stays
        // visible.
        if (data.switches.useCompositing) {
            check(k.childCheck, m.child);
            enable(k.childCheck, m.childApplicable);
        } else {
            check(k.childCheck, 0);
            enable(k.childCheck, false);
        }
        // A line state of 1 counts only while the line box is shown.
        const bool lineShown = data.switches.withLineImages && m.line == 1;
        // Any one condition is enough. With two entries, the unmarked one selected and the other
        // marked P, m.paint is not 1 but otherPaint is set, so the cell can still be cleared.
        enable(k.clearCell, lineShown || m.paint == 1 || m.otherLine != 0 || m.otherPaint != 0);
        enable(k.clearAll, HasImageEntries());
        enable(k.autoNumber, unplaced);
        // Exactly one row must be selected in the number list because it is the insertion point;
        // the closing row qualifies. The drawing list may have several rows selected.
        enable(k.addSelected, unplaced && anySelected(drawingList) && oneSelected(numberList));
        enable(k.addAll, unplaced && oneSelected(numberList));
        // someSelected leaves out the closing row while anySelected counts it. In a cell without
        // entries whose closing row is selected, removing is therefore disabled but adding missing
        // numbers is enabled, which is how the first numbers get in.
        enable(k.removeSelected, m.someSelected);
        enable(k.removeAll, entries >= 1);
        enable(k.addMissing, anySelected(numberList));
        enable(k.missingCount, anySelected(numberList));
    });
}

void ImportData::UpdateParentButtons(const CComboBox& cellCombo, CButton& addSelected, CButton& removeSelected,
                                     CButton& addMissing, CEdit& missingCount, const CListBox& drawingList,
                                     const CListBox& parentList) const
{
    ladder(__LINE__, [&] {
        const bool on = data.switches.useCompositing;
        const std::int32_t cell = getComboSelectedData(cellCombo);
        const std::int32_t parents =
            data.usableCell(cell) ? std::int32_t(data.cells[std::size_t(cell)].parents.size()) : 0;
        // Every control here also depends on the compositing switch, since parents have no use
        // without it.
        enable(&addSelected, on && !data.unplacedFiles.empty() && anySelected(drawingList) && oneSelected(parentList));
        // The parent count is passed as the bound because a selected closing row stands for no
        // parent that could be removed.
        enable(&removeSelected, on && data.usableCell(cell) && !selectedIndices(parentList, parents).empty());
        // Adding missing parents depends on the switch alone; whether the cell is usable is tested
        // when the rows are actually inserted.
        enable(&addMissing, on);
        enable(&missingCount, on);
    });
}

// The rules of the cell-number page without the line, paint and child boxes and the clear buttons.
// A change to when adding or removing is allowed has to be made in both methods.
void ImportData::UpdateMoveCellsControls(const CComboBox& cellCombo, const MoveCellsControls& k,
                                         const CListBox& drawingList, const CListBox& numberList) const
{
    ladder(__LINE__, [&] {
        const std::int32_t cell = getComboSelectedData(cellCombo);
        const EntryMarks m = markEntries(data, cell, numberList);
        const std::int32_t entries = data.usableCell(cell) && numberList.GetCount() > 0
                                         ? std::int32_t(data.cells[std::size_t(cell)].entries.size())
                                         : 0;
        const bool unplaced = !data.unplacedFiles.empty();
        check(k.letterCheck, m.letter);
        enable(k.letterCheck, m.someSelected);
        enable(k.addSelected, unplaced && anySelected(drawingList) && oneSelected(numberList));
        enable(k.removeSelected, m.someSelected);
        enable(k.addAll, unplaced && oneSelected(numberList));
        enable(k.removeAll, entries >= 1);
        enable(k.addMissing, anySelected(numberList));
        enable(k.missingCount, anySelected(numberList));
    });
}

// Forwards unchanged, so both callers get the same enabling rules.
void ImportData::UpdateNumberButtons(const CComboBox& cellCombo, const MoveCellsControls& controls,
                                     const CListBox& drawingList, const CListBox& numberList) const
{
    UpdateMoveCellsControls(cellCombo, controls, drawingList, numberList);
}

// Reduces a multiple selection to one row. With rows 2, 4 and 5 selected and the caret on 4, only
// row 2 stays selected and gets the caret; with the caret on the unselected row 3, row 3 becomes
// the only selected one.
void ImportData::ToggleListSelection(CListBox& list)
{
    const int caret = list.GetCaretIndex();
    // The caret is tested before it is used as a row number. If it is negative, no i equals it and
    // the loop just clears the selection.
    if (list.GetCount() == 0 || caret < 0 || list.GetSel(caret) <= 0) {
        for (int i = 0; i < list.GetCount(); ++i)
            list.SetSel(i, i == caret);
        return;
    }
    int first = -1;
    for (int i = 0; i < list.GetCount(); ++i) {
        // Only the first selected row passes, because first is no longer negative afterwards. It
        // cannot stay -1 here: the caret row is known to be selected.
        const bool keep = first < 0 && list.GetSel(i) > 0;
        if (keep)
            first = i;
        else
            list.SetSel(i, false);
    }
    list.SetCaretIndex(first, true);
}

void ImportData::InitCellNoNotice(CStatic& notice) { notice.label()->clear(); }

// --------------------------------------------------- adding and removing

namespace {

// Selects rows first..first+count-1 and puts the caret behind them.
void selectNewRows(CListBox& list, int first, std::int32_t count)
{
    // Row -1 addresses all rows, so this clears the old selection first.
    list.SetSel(-1, false);
    // The end of the range is inclusive, hence the -1: first 2 and count 3 select rows 2 to 4, and
    // the caret goes to row 5. The minimum keeps the range inside the list.
    if (count > 0)
        list.SelItemRange(true, first, std::min(first + count - 1, list.GetCount() - 1));
    if (first + count < list.GetCount())
        list.SetCaretIndex(first + count, false);
}

// The rows of the drawings from index r on selected, the caret on r's row.
void selectReturnedDrawings(CListBox& drawingList, std::int32_t r)
{
    drawingList.SetSel(-1, false);
    for (int row = 0; row < drawingList.GetCount(); ++row) {
        const std::int32_t d = rowData(drawingList, row);
        // Drawings come back as one block from index r to the end of the vector. With r = 3 and
        // five drawings, the rows with data 3 and 4 are selected and the first of them gets the
        // caret.
        if (d >= r)
            drawingList.SetSel(row, true);
        if (d == r)
            drawingList.SetCaretIndex(row, false);
    }
}

// The row whose data is position (the row that followed the removed ones,
// or "end."), selected alone with the caret.
void selectRowOf(CListBox& list, std::int32_t position)
{
    // Cleared before the search, so when no row has this data the list is left without a
    // selection.
    list.SetSel(-1, false);
    for (int row = 0; row < list.GetCount(); ++row)
        if (rowData(list, row) == position) {
            list.SetSel(row, true);
            list.SetCaretIndex(row, false);
            return;
        }
}

// The two lists of a cell that the cell-number page adds to and removes
// from: its numbered entries or its composite parents.
enum class DrawingTarget { Entries, Parents };

// The number of real items without the closing row, which makes it the bound for valid row data
// and also the position behind the last item.
std::int32_t targetRowCount(const ImportCell& c, DrawingTarget target)
{
    return std::int32_t(target == DrawingTarget::Entries ? c.entries.size() : c.parents.size());
}

// Whether count more rows fit; a refusal is written into message.
bool checkTargetRoom(ImportCell& c, DrawingTarget target, std::int32_t count, QString& message)
{
    return target == DrawingTarget::Entries ? c.CheckEntryRoom(count, message) : c.CheckParentRoom(count, message);
}

// Refills the number list (with marks) or the parent list.
void fillTargetList(ImportData& importData, DrawingTarget target, CComboBox& cellCombo, CListBox& targetList,
                    bool marks)
{
    // Called with selectLast false because the callers choose the selection themselves afterwards.
    // marks has no effect on the parent list.
    if (target == DrawingTarget::Entries)
        importData.FillNumberList(cellCombo, targetList, false, marks);
    else
        importData.FillParentList(cellCombo, targetList, false);
}

// Moves the selected drawings into the chosen cell's entries or parents,
// before the selected row of targetList (after the last when none), then
// refills the lists with the new rows selected. False when nothing moved.
bool addSelectedDrawings(ImportData& importData, DrawingTarget target, const CComboBox& takeCombo, CComboBox& cellCombo,
                         CListBox& drawingList, CListBox& targetList, QString& message, bool marks)
{
    ImportAllCellData& data = importData.data;
    const std::int32_t cell = getComboSelectedData(cellCombo);
    if (!data.usableCell(cell) || drawingList.GetCount() == 0)
        return false;
    // The selection is read while the rows still match the data; once files move, the indices in
    // the list are out of date.
    const std::vector<std::int32_t> files = selectedIndices(drawingList, std::int32_t(data.unplacedFiles.size()));
    if (files.empty())
        return false;
    ImportCell& c = data.cells[std::size_t(cell)];
    // All files must fit before anything is moved, so a refusal changes neither the cell nor the
    // lists, and message tells why.
    if (!checkTargetRoom(c, target, std::int32_t(files.size()), message))
        return false;
    int line = 0;
    // insertPosition gives two results: the index in the cell's vector for the data, and through
    // line the list row, which is needed again for the selection after the refill.
    const std::int32_t position = insertPosition(targetList, targetRowCount(c, target), line);
    const std::int32_t k = target == DrawingTarget::Entries ? data.AddEntriesFromFiles(cell, position, files)
                                                            : data.AddParentsFromFiles(cell, position, files);
    ListPaintPause drawings(drawingList);
    ListPaintPause placed(targetList);
    // Both lists are emptied because the move changes both index ranges: drawings leave
    // unplacedFiles and later items of the cell slide back.
    drawingList.ResetContent();
    targetList.ResetContent();
    importData.FillDrawingList(drawingList);
    // Must precede the refill of targetList, which reads its cell from this combo.
    importData.FillCellCombo(cellCombo, 0, false, true, &takeCombo);
    fillTargetList(importData, target, cellCombo, targetList, marks);
    // k, the count returned by the data call, sets the length of the selection and not the number
    // of files asked for.
    selectNewRows(targetList, line, k);
    return true;
}

// Inserts count rows without a drawing into the chosen cell's entries or
// parents before the selected row of targetList, moves the links of the
// other cells past them, and refills the list with the new rows selected.
bool addMissingRows(ImportData& importData, DrawingTarget target, const CComboBox& takeCombo, CComboBox& cellCombo,
                    CListBox& targetList, std::int32_t count, QString& message, bool marks)
{
    ImportAllCellData& data = importData.data;
    const std::int32_t cell = getComboSelectedData(cellCombo);
    // Even a cell without entries has its closing row, so an empty list means there is nothing to
    // insert before.
    if (!data.usableCell(cell) || targetList.GetCount() == 0)
        return false;
    ImportCell& c = data.cells[std::size_t(cell)];
    if (!checkTargetRoom(c, target, count, message))
        return false;
    int line = 0;
    const std::int32_t position = insertPosition(targetList, targetRowCount(c, target), line);
    const bool entries = target == DrawingTarget::Entries;
    // No drawing changes its place here, so unlike the other two operations this one has no
    // drawing list to refill.
    const std::int32_t k = entries ? c.InsertEntries(position, count) : c.InsertParents(position, count);
    // Links hold a cell and a position, so those to rows at or behind the insertion point would
    // name the wrong row if they were not moved. The loop covers all cells, including the one that
    // grew, and uses k, the number really inserted. Entry links are shifted per cell, parent links
    // on each entry.
    if (k > 0)
        for (ImportCell& other : data.cells) {
            if (entries)
                other.ShiftCellLinks(cell, position, k);
            else
                for (ImportCellEntry& e : other.entries)
                    e.ShiftParentLinks(cell, position, k);
        }
    ListPaintPause rows(targetList);
    targetList.ResetContent();
    importData.FillCellCombo(cellCombo, 0, false, true, &takeCombo);
    fillTargetList(importData, target, cellCombo, targetList, marks);
    // The scroll position is restored before the new rows are selected, so the selection is made
    // last, on the finished list.
    rows.restoreTop();
    selectNewRows(targetList, line, k);
    return true;
}

// Returns the selected rows of the chosen cell's entries or parents to the
// drawings, which come back selected; the row that followed them is
// selected in targetList.
bool removeSelectedRows(ImportData& importData, DrawingTarget target, const CComboBox& takeCombo, CComboBox& cellCombo,
                        CListBox& drawingList, CListBox& targetList, bool marks)
{
    ImportAllCellData& data = importData.data;
    const std::int32_t cell = getComboSelectedData(cellCombo);
    if (!data.usableCell(cell) || targetList.GetCount() == 0)
        return false;
    // The closing row also counts as selected in the list, so the bound is the real item count.
    // When nothing real is left, the function stops before touching the data.
    const std::vector<std::int32_t> chosen =
        selectedIndices(targetList, targetRowCount(data.cells[std::size_t(cell)], target));
    if (chosen.empty())
        return false;
    // After the removal the first surviving row behind it has this index. Removing 1 and 3 from 0
    // to 4 leaves old 2 at index 1; removing the last of three gives 2, which is then the data of
    // the closing row.
    const std::int32_t first = *std::min_element(chosen.begin(), chosen.end());
    // r is the index in unplacedFiles from which the returned drawings are selected further down.
    const std::int32_t r =
        target == DrawingTarget::Entries ? data.RemoveEntries(cell, chosen) : data.RemoveParents(cell, chosen);
    ListPaintPause drawings(drawingList);
    ListPaintPause rows(targetList);
    targetList.ResetContent();
    drawingList.ResetContent();
    importData.FillDrawingList(drawingList);
    importData.FillCellCombo(cellCombo, 0, false, true, &takeCombo);
    fillTargetList(importData, target, cellCombo, targetList, marks);
    drawings.restoreTop();
    // Selections are set only after the refills and restoreTop, because a refill replaces the rows
    // they would refer to.
    selectReturnedDrawings(drawingList, r);
    rows.restoreTop();
    selectRowOf(targetList, first);
    return true;
}

} // namespace

bool ImportData::AddDrawings(const CComboBox& takeCombo, CComboBox& cellCombo, CListBox& drawingList,
                             CListBox& numberList, QString& message, bool marks)
{
    // Stays false when the helper stops early, so the caller can tell that there is nothing to
    // refresh; message has text to show only if the cell had no room.
    bool added = false;
    ladder(__LINE__, [&] {
        added = addSelectedDrawings(*this, DrawingTarget::Entries, takeCombo, cellCombo, drawingList, numberList,
                                    message, marks);
    });
    return added;
}

bool ImportData::AddParents(const CComboBox& takeCombo, CComboBox& cellCombo, CListBox& drawingList,
                            CListBox& parentList, QString& message)
{
    bool added = false;
    ladder(__LINE__, [&] {
        // The final false is the marks argument, which the parent list does not use.
        added = addSelectedDrawings(*this, DrawingTarget::Parents, takeCombo, cellCombo, drawingList, parentList,
                                    message, false);
    });
    return added;
}

bool ImportData::AddMissingNumbers(const CComboBox& takeCombo, CComboBox& cellCombo, CListBox& numberList,
                                   std::int32_t count, QString& message, bool marks)
{
    // Accepts 1 to 100, both included. A count outside that range is refused without writing to
    // message, so the caller cannot count on a text for every false.
    if (count < 1 || count > 100)
        return false;
    bool added = false;
    ladder(__LINE__, [&] {
        added = addMissingRows(*this, DrawingTarget::Entries, takeCombo, cellCombo, numberList, count, message, marks);
    });
    return added;
}

bool ImportData::AddMissingParents(const CComboBox& takeCombo, CComboBox& cellCombo, CListBox& parentList,
                                   std::int32_t count, QString& message)
{
    // Same limits as for missing numbers, tested before the cell or the list is looked at.
    if (count < 1 || count > 100)
        return false;
    bool added = false;
    ladder(__LINE__, [&] {
        added = addMissingRows(*this, DrawingTarget::Parents, takeCombo, cellCombo, parentList, count, message, false);
    });
    return added;
}

// The entries' drawings go back to the unplaced ones, which is why this needs the drawing list
// while AddMissingNumbers does not.
bool ImportData::RemoveDrawings(const CComboBox& takeCombo, CComboBox& cellCombo, CListBox& drawingList,
                                CListBox& numberList, bool marks)
{
    bool removed = false;
    ladder(__LINE__, [&] {
        removed =
            removeSelectedRows(*this, DrawingTarget::Entries, takeCombo, cellCombo, drawingList, numberList, marks);
    });
    return removed;
}

// Works like RemoveDrawings but on the parents of the cell, whose list has no marks.
bool ImportData::RemoveSelectedParents(const CComboBox& takeCombo, CComboBox& cellCombo, CListBox& drawingList,
                                       CListBox& parentList)
{
    bool removed = false;
    ladder(__LINE__, [&] {
        removed =
            removeSelectedRows(*this, DrawingTarget::Parents, takeCombo, cellCombo, drawingList, parentList, false);
    });
    return removed;
}

// ------------------------------------------------------------ flags

bool ImportData::SetSelectedEntryFlags(const CComboBox& cellCombo, CListBox& numberList, CButton& /*childCheck*/,
                                       bool on, std::uint32_t mask)
{
    bool applied = false;
    // Lives outside the lambda because it is shown after the block has ended.
    QString report;
    ladder(__LINE__, [&] {
        const std::int32_t cell = getComboSelectedData(cellCombo);
        if (!data.usableCell(cell) || numberList.GetSelCount() <= 0 || numberList.GetCount() == 0 ||
            data.cells[std::size_t(cell)].entries.empty())
            return;
        const std::vector<std::int32_t> rows =
            selectedIndices(numberList, std::int32_t(data.cells[std::size_t(cell)].entries.size()));
        // Kept as entry indices, since the refill below discards the selection and it has to be
        // set again from the row data.
        const std::set<std::int32_t> chosen(rows.begin(), rows.end());
        // mask names the flags to change and the argument before it their new value: mask itself
        // to set them, 0 to clear them.
        data.SetEntryFlags(cell, chosen, on ? mask : 0u, mask, report);
        ListPaintPause numbers(numberList);
        FillNumberList(cellCombo, numberList, false, true);
        // Each row is set explicitly, on or off, so the selection matches chosen exactly; a
        // selected closing row is not in the set and loses its selection.
        for (int row = 0; row < numberList.GetCount(); ++row)
            numberList.SetSel(row, chosen.count(rowData(numberList, row)) != 0);
        applied = true;
    });
    // The box opens only after the lambda has ended and the paint pause is gone, so the list
    // behind it is not held back. Both texts are passed in one arg call, so a "%2" inside report
    // is not taken for a placeholder.
    if (applied && !report.isEmpty())
        ShowMessageBox(QStringLiteral("%1\n%2").arg(report, LoadStringToWstr(IDS_COMPOSITE_SLIP_ALREADY_SET)), MB_OK, 0,
                       0, QPoint(0, 0));
    return applied;
}

// The variant for lists without the flag column: it refills with marks false and drops the report
// instead of showing it.
bool ImportData::SetSelectedEntryFlags(const CComboBox& cellCombo, CListBox& numberList, bool on, std::uint32_t mask)
{
    bool applied = false;
    ladder(__LINE__, [&] {
        const std::int32_t cell = getComboSelectedData(cellCombo);
        if (!data.usableCell(cell) || numberList.GetSelCount() <= 0 || numberList.GetCount() == 0 ||
            data.cells[std::size_t(cell)].entries.empty())
            return;
        const std::vector<std::int32_t> rows =
            selectedIndices(numberList, std::int32_t(data.cells[std::size_t(cell)].entries.size()));
        const std::set<std::int32_t> chosen(rows.begin(), rows.end());
        QString report;
        data.SetEntryFlags(cell, chosen, on ? mask : 0u, mask, report);
        ListPaintPause numbers(numberList);
        FillNumberList(cellCombo, numberList, false, false);
        for (int row = 0; row < numberList.GetCount(); ++row)
            numberList.SetSel(row, chosen.count(rowData(numberList, row)) != 0);
        applied = true;
    });
    return applied;
}

// Changes the data only and refills no list, so the caller has to refresh what it shows. False
// means there was no entry to clear.
bool ImportData::ClearCellFlags(const CComboBox& cellCombo)
{
    const std::int32_t cell = getComboSelectedData(cellCombo);
    if (!data.usableCell(cell) || data.cells[std::size_t(cell)].entries.empty())
        return false;
    // Keeps the composite flag and drops the others: an entry with paint, letter and composite set
    // keeps composite only.
    for (ImportCellEntry& e : data.cells[std::size_t(cell)].entries)
        e.flags &= ImportFlagComposite;
    return true;
}

// ------------------------------------------------------------ readers

const fos::wpath_class& ImportData::GetSelectedNumberPath(const CComboBox& cellCombo, const CListBox& numberList) const
{
    const std::int32_t cell = getComboSelectedData(cellCombo);
    const std::int32_t entry = getListBoxSelectedData(numberList);
    // The sign is tested before the conversion to size_t. The closing row has data equal to the
    // entry count and so gives the empty path.
    if (!data.usableCell(cell) || entry < 0 || std::size_t(entry) >= data.cells[std::size_t(cell)].entries.size())
        return noPath();
    // Refers into the cell data, so the reference is good only until the entries change; copy the
    // path to keep it longer.
    return data.cells[std::size_t(cell)].entries[std::size_t(entry)].source.path;
}

// Follows the same rules as GetSelectedNumberPath, including the limited life of the returned
// reference.
const fos::wpath_class& ImportData::GetSelectedParentPath(const CComboBox& cellCombo, const CListBox& parentList) const
{
    const std::int32_t cell = getComboSelectedData(cellCombo);
    const std::int32_t parent = getListBoxSelectedData(parentList);
    if (!data.usableCell(cell) || parent < 0 || std::size_t(parent) >= data.cells[std::size_t(cell)].parents.size())
        return noPath();
    return data.cells[std::size_t(cell)].parents[std::size_t(parent)].path;
}

QString ImportData::GetEntryFileName(const CComboBox& cellCombo, const CListBox& numberList) const
{
    // Stays empty when there is no usable cell or the selected row is not an entry, for instance
    // the closing row.
    QString name;
    ladder(__LINE__, [&] {
        const std::int32_t cell = getComboSelectedData(cellCombo);
        const std::int32_t entry = getListBoxSelectedData(numberList);
        if (data.usableCell(cell) && entry >= 0 && std::size_t(entry) < data.cells[std::size_t(cell)].entries.size())
            name = data.DrawingFileName(cell, entry);
    });
    return name;
}

// text is always overwritten, with an empty string when no entry is selected.
void ImportData::MakeExampleName(QString& text, const CComboBox& cellCombo, const CListBox& numberList) const
{
    text = GetEntryFileName(cellCombo, numberList);
}

} // namespace Kestrova
