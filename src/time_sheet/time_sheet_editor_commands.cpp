// The editor's 72 commands: one table of (ids, enable rule, work). Each
// update handler enables by the rule and clears the check mark; each
// command runs its work inside the error ladder, and the work tests the
// rule again first (encode and play, and the number jumps, test only part
// of it).
#include "afx/app/winapp.h"
#include "afx/cmd/cmd_ui.h"
#include "afx/cmd/message_map.h"
#include "afx/wnd/wnd.h"
#include "common/error/ladder.h"
#include "document_view/tolmiview.h"
#include "frame_window/mainframe.h"
#include "time_sheet/time_sheet_editor_private.h"
#include "time_sheet/time_sheet_input_dialogs.h"

#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace Kestrova {

namespace {
const char* const editorSource = "src\\time_sheet\\TimeSheetEditor";
constexpr std::int32_t snapshotCode = TimeSheetDocument::kSnapshotCode;

// The last successful repeat input of any editor.
struct RepeatValues {
    int start = 1;
    int end = 5;
    int interval = 3;
};
RepeatValues& repeatValues()
{
    static RepeatValues values;
    return values;
}

using P = TimeSheetEditorPrivate;

bool visible(const P& d) { return d.document && d.layout.cursorVisible; }
bool selected(const P& d) { return d.document && d.sheet().isSelected(); }
bool rowsOrCells(const P& d) { return selected(d) && (d.sheet().isFrameSelection() || d.sheet().isCellSelection()); }
std::int32_t selectionHeight(const P& d) { return d.sheet().lastFrame() - d.sheet().firstFrame() + 1; }

// Whether the selection (clipped to the sheet) is missing or differs from
// the given range.
bool rangeDiffers(const P& d, std::int32_t fl, std::int32_t ff, std::int32_t ll, std::int32_t lf)
{
    std::int32_t a, b, c, e;
    if (!d.sheet().GetSelectionRange(a, b, c, e, true))
        return true;
    return a != fl || b != ff || c != ll || e != lf;
}

bool rowTest(const P& d, std::int32_t n)
{
    return visible(d) && d.layout.cursorFrame < d.layout.rowCount && d.layout.cursorFrame + n < kSheetFrames;
}

constexpr std::int32_t rowCounts[] = {1, 2, 3, 6, 9, 12, 18, 24};

bool stepUpTest(const P& d)
{
    if (!visible(d))
        return false;
    const TimeSheetData& s = d.sheet();
    if (!s.isSelected())
        return true;
    return rowsOrCells(d) && s.lastFrame() + selectionHeight(d) < kSheetFrames;
}

bool stepDownTest(const P& d)
{
    if (!visible(d))
        return false;
    const TimeSheetData& s = d.sheet();
    if (!s.isSelected())
        return true;
    return rowsOrCells(d) && s.firstFrame() - selectionHeight(d) >= 0;
}

bool copyable(const P& d) { return visible(d) && d.sheet().isSelected() && d.sheet().IsCopyableSelection(); }

bool oneLayerSelection(const P& d)
{
    const TimeSheetData& s = d.sheet();
    return visible(d) && s.isSelected() && (s.isLayerSelection() || s.isCellSelection()) &&
           s.firstLayer() == s.lastLayer();
}

bool canEncode(const P& d) { return d.document && d.preview && d.document->CanEncodeAndPlay(); }

bool enabled(const P& d, UINT id)
{
    if (!d.document)
        return false;
    const TimeSheetEditorLayout& L = d.layout;
    const TimeSheetData& s = d.sheet();
    const TimeSheetClip& clip = TimeSheetData::clip();
    switch (id) {
    case 37461: return L.cursorFrame > 0;
    case 37462: return L.cursorFrame + 1 < kSheetFrames;
    case 37463: return L.cursorLayer > 0;
    case 37464: return L.cursorLayer + 1 < L.layerCount;
    case 37465:
    case 37467:
    case 37469: return L.cursorFrame != 0;
    case 37466:
    case 37470: return L.topRow + L.visibleRows - 1 < kSheetFrames;
    case 37468: return L.topRow + L.visibleRows < L.rowCount;
    case 32930: return rangeDiffers(d, 0, 0, L.layerCount - 1, L.rowCount - 1);
    case 32944: {
        std::int32_t fl, ff, ll, lf;
        if (!s.GetSelectionRange(fl, ff, ll, lf, true))
            return true;
        return fl < L.cursorLayer || ll > L.cursorLayer || ff != 0 || lf != L.rowCount - 1;
    }
    case 32945:
    case 32946: return visible(d) && L.cursorFrame < L.rowCount;
    case 32932: return visible(d) && s.isSelected();
    case 32951: return visible(d) && L.cursorFrame > 0;
    case 32952: return visible(d) && L.cursorFrame + 1 < kSheetFrames;
    case 32953: return visible(d) && L.cursorLayer > 0;
    case 32954: return visible(d) && L.cursorLayer + 1 < L.layerCount;
    case 32955:
    case 32957: return visible(d) && L.cursorFrame != 0;
    case 32956: return visible(d) && L.topRow + L.visibleRows - 1 < kSheetFrames;
    case 32958: return visible(d) && L.topRow + L.visibleRows < L.rowCount;
    case 32947:
        return visible(d) && ((!s.isSelected() && L.cursorFrame + 1 < kSheetFrames) ||
                              (rowsOrCells(d) && s.firstFrame() + 2 * selectionHeight(d) < kSheetFrames));
    case 32948:
        return visible(d) && rowsOrCells(d) && selectionHeight(d) % 2 == 0 &&
               s.firstFrame() + selectionHeight(d) / 2 < kSheetFrames;
    case 32960: return s.FindPreviousNumberFrame(L.cursorFrame) != L.cursorFrame;
    case 32961: return s.FindNextNumberFrame(L.cursorFrame) != L.cursorFrame;
    case 32976: return visible(d) && s.FindPreviousNumberFrame(L.cursorFrame) != L.cursorFrame;
    case 32977: return visible(d) && s.FindNextNumberFrame(L.cursorFrame) != L.cursorFrame;
    case 37434: return s.AnyLayerHiddenDiffers(false);
    case 37435: return s.AnyLayerHiddenDiffers(true);
    case 37436:
    case 37437:
    case 37449: return true;
    case 37438: return !(s.isSelected() && s.isFrameSelection());
    case 37427: return canEncode(d);
    case 57634:
    case 32821:
    case 57635: return copyable(d);
    case 57637: return visible(d) && clip.hasCells();
    case 32824: return visible(d) && clip.hasShape();
    case 32827: return clip.hasCells() || clip.hasShape();
    case 57643: return d.document->CanUndo();
    case 57644: return !d.isTyping() && d.document->CanRedo();
    case 37448: return d.IsCursorInSheet();
    case 37460: return oneLayerSelection(d);
    case 37450:
    case 37451:
    case 37454:
    case 37457:
    case 37458: return visible(d);
    case 37452:
    case 37455: return stepUpTest(d);
    case 37456: return stepDownTest(d);
    case 37453: return visible(d) && ((!s.isSelected() && L.cursorFrame < L.rowCount) || copyable(d));
    default: break;
    }
    if (id >= 37440 && id <= 37447)
        return rowTest(d, rowCounts[id - 37440]);
    if (id >= 37472 && id <= 37480) {
        const std::int32_t n = std::int32_t(id) - 37471;
        return visible(d) && ((rowsOrCells(d) && s.anchorFrame() + n - 1 < kSheetFrames) ||
                              (!s.isSelected() && L.cursorFrame + n - 1 < kSheetFrames));
    }
    return false;
}

// The downward step of the cell commands: the Down key's move of a
// selection (one frame without one).
void stepDown(P& d) { d.Advance(false, false, false, false); }

void navigate(P& d, UINT id)
{
    TimeSheetEditor& e = *d.editor;
    const TimeSheetEditorLayout& L = d.layout;
    const bool sel = d.sheet().isSelected();
    switch (id) {
    case 37461: return sel ? d.Advance(true, false, false, false) : d.MoveCursorRows(-1);
    case 37462: return sel ? d.Advance(false, false, false, false) : d.MoveCursorRows(1);
    case 37463:
        return sel ? d.ShiftSelectionSideways(true) : e.MoveCursorTo(L.cursorLayer - 1, L.cursorFrame, false, true);
    case 37464:
        return sel ? d.ShiftSelectionSideways(false) : e.MoveCursorTo(L.cursorLayer + 1, L.cursorFrame, false, true);
    case 37465:
        return sel ? d.Advance(true, true, false, false)
                   : e.MoveCursorTo(L.cursorLayer, L.cursorFrame - L.visibleRows, true, true);
    case 37466:
        return sel ? d.Advance(false, true, false, false)
                   : e.MoveCursorTo(L.cursorLayer, L.cursorFrame + L.visibleRows, true, true);
    case 37467: return sel ? d.Advance(true, false, true, false) : e.MoveCursorTo(L.cursorLayer, 0, true, true);
    case 37468:
        if (sel)
            return d.Advance(false, false, true, false);
        e.MoveCursorTo(L.cursorLayer, L.topRow + L.visibleRows - 1, false, true);
        return e.MoveCursorTo(L.cursorLayer, L.rowCount, true, true);
    case 37469: return d.Advance(true, false, false, true);
    case 37470: return d.Advance(false, false, false, true);
    default: return;
    }
}

void runClipboard(P& d, UINT id)
{
    TimeSheetData& s = d.sheet();
    TimeSheetDocument& doc = *d.document;
    switch (id) {
    case 57634:
        d.CommitTypedInput(true);
        if (s.CopySelection())
            d.notify(13);
        return;
    case 32821:
        d.CommitTypedInput(true);
        if (s.CopySelectionShape())
            d.notify(14);
        return;
    case 57635:
        d.CommitTypedInput(true);
        s.CopySelection();
        s.SetSelectedCells(0, 0);
        doc.RecordChange(-7, 0, 12);
        break;
    case 57637:
        d.CommitTypedInput(true);
        if (s.isSelected()) {
            if (s.Paste())
                doc.RecordChange(-8, 0, 15);
        } else {
            d.selectionChanged(s.SelectCellsTo(d.layout.cursorLayer, d.layout.cursorFrame));
            if (s.Paste())
                doc.RecordChange(-8, 0, 15);
            else
                d.selectionChanged(s.ClearSelection());
        }
        break;
    case 32824:
        d.CommitTypedInput(true);
        d.selectionChanged(s.ClearSelection());
        d.selectionChanged(s.SelectCellsTo(d.layout.cursorLayer, d.layout.cursorFrame));
        if (s.PasteSelectionShape())
            d.notify(16);
        break;
    case 32827:
        TimeSheetData::ClearClip();
        d.notify(17);
        return;
    case 57643:
        d.CommitTypedInput(true);
        doc.Undo();
        d.KeepCursorInSelection();
        break;
    case 57644:
        doc.Redo();
        d.KeepCursorInSelection();
        break;
    default: return;
    }
    d.UpdateScrollBars();
    d.redraw();
}

// Runs a cell operation on the selection, or on the cursor cell selected
// for it and cleared after.
template <class Operation>
void onSelectionOrCursor(P& d, Operation&& operation)
{
    TimeSheetData& s = d.sheet();
    if (s.isSelected()) {
        operation();
        return;
    }
    d.selectionChanged(s.SelectCellsTo(d.layout.cursorLayer, d.layout.cursorFrame));
    operation();
    d.selectionChanged(s.ClearSelection());
}

void runCells(P& d, UINT id)
{
    TimeSheetData& s = d.sheet();
    TimeSheetDocument& doc = *d.document;
    TimeSheetEditorLayout& L = d.layout;
    switch (id) {
    case 37450:
    case 37451:
        L.typedNumber = id == 37450 ? 0 : -1;
        L.typedLetter = 0;
        d.invalidateAll();
        d.CommitTypedInput(true);
        stepDown(d);
        d.UpdateScrollBars();
        return;
    case 37452:
        d.CommitTypedInput(true);
        onSelectionOrCursor(d, [&] {
            if (s.InsertCells())
                doc.RecordChange(-5, 0, 10);
        });
        stepDown(d);
        break;
    case 37453:
        d.CommitTypedInput(true);
        onSelectionOrCursor(d, [&] {
            if (s.DeleteCells())
                doc.RecordChange(-6, 0, 11);
        });
        break;
    case 37454:
        if (d.isTyping())
            d.CommitTypedInput(true);
        stepDown(d);
        return;
    case 37455:
    case 37456: {
        const bool up = id == 37455;
        if (!d.isTyping()) {
            if (!s.isSelected())
                d.selectionChanged(s.SelectCellsTo(L.cursorLayer, L.cursorFrame));
            if (s.StepNumberFromAbove(up)) {
                doc.RecordChange(-10, up ? 1 : 0, 8);
                stepDown(d);
            }
            return;
        }
        d.CommitTypedInput(false);
        stepDown(d);
        if (L.typedNumber >= 1) {
            if (up)
                L.typedNumber = L.typedNumber + 1 >= 1000 ? -2 : L.typedNumber + 1;
            else
                L.typedNumber = L.typedNumber == 1 ? -2 : L.typedNumber - 1;
            L.typedLetter = 0;
            d.invalidateAll();
        }
        return;
    }
    case 37457: {
        if (L.typedNumber >= 1) {
            if (L.typedLetter != 0)
                L.typedLetter = 0;
            else if ((L.typedNumber /= 10) == 0)
                L.typedNumber = -2;
            d.invalidateAll();
            return;
        }
        const bool empty = s.canSetEmpty(), hold = s.canSetHold();
        std::int32_t next = L.typedNumber;
        if (L.typedNumber == -2)
            next = hold ? -1 : empty ? 0 : -2;
        else if (L.typedNumber == -1)
            next = !hold ? -1 : empty ? 0 : -2;
        else if (L.typedNumber == 0)
            next = !empty ? 0 : -2;
        if (next != L.typedNumber) {
            L.typedNumber = next;
            L.typedLetter = 0;
            d.invalidateAll();
        }
        return;
    }
    case 37458:
        if (d.isTyping()) {
            L.typedNumber = -2;
            L.typedLetter = 0;
            d.invalidateAll();
        } else {
            d.CancelSelection();
        }
        return;
    default: return;
    }
    d.UpdateScrollBars();
    d.redraw();
}

void runRows(P& d, UINT id)
{
    TimeSheetData& s = d.sheet();
    TimeSheetEditorLayout& L = d.layout;
    if (id >= 37440 && id <= 37447) {
        d.InsertRows(rowCounts[id - 37440]);
        return;
    }
    if (id == 37448) {
        d.CommitTypedInput(true);
        d.rowInsertMark = true;
        d.repaintAll();
        const std::int32_t n = d.AskSecondsAndFrames(18451);
        if (n > 0)
            d.InsertRows(n);
        d.rowInsertMark = false;
        d.repaintAll();
        return;
    }
    if (id == 37449) {
        d.CommitTypedInput(true);
        const std::int32_t f = d.AskSecondsAndFrames(18452);
        if (f >= 0 && f <= kLastSheetFrame) {
            d.ClearSelection(true);
            d.editor->MoveCursorTo(L.cursorLayer, f, true, true);
        }
        return;
    }
    // 37460: the repeat input.
    std::int32_t fl, ff, ll, lf;
    if (!s.GetSelectionRange(fl, ff, ll, lf, true) || fl != ll)
        return;
    const std::int32_t columnLeft =
        fl * TimeSheetEditor::ColumnWidth + TimeSheetEditor::FrameColumnWidth - L.horizontalOffset;
    const CPoint anchor =
        d.toScreen(CPoint{columnLeft + TimeSheetEditor::ColumnWidth + 2,
                          TimeSheetEditor::HeaderHeight + (ff - L.topRow) * TimeSheetEditor::RowHeight});
    RepeatValues values = repeatValues();
    TimeSheetInputNoDlg dialog(values.start, values.end, values.interval, anchor);
    if (dialog.DoModal() != IDOK)
        return;
    if (s.RepeatInput(dialog.start(), dialog.end(), dialog.interval())) {
        d.document->RecordChange(snapshotCode, 0, 7);
        repeatValues() = {dialog.start(), dialog.end(), dialog.interval()};
    }
}

CWnd* dialogOwner() { return GetMainFrame(); }

void runLayers(P& d, UINT id)
{
    TimeSheetData& s = d.sheet();
    TimeSheetDocument& doc = *d.document;
    TimeSheetEditorLayout& L = d.layout;
    switch (id) {
    case 37434:
    case 37435: d.SetLayersHidden(id == 37435); return;
    case 37436: {
        d.CommitTypedInput(true);
        d.leftInsertMark = true;
        const bool madeSelection = !s.isSelected() && d.selectionChanged(s.SelectLayersTo(L.cursorLayer));
        d.repaintAll();
        if (s.AddLayerLeft(doc.GetCutPath(), dialogOwner())) {
            doc.RecordChange(snapshotCode, 0, 21);
            d.editor->MoveCursorTo(L.cursorLayer + 1, L.cursorFrame, true, true);
        }
        if (madeSelection)
            d.selectionChanged(s.ClearSelection());
        d.leftInsertMark = false;
        d.redraw();
        return;
    }
    case 37437: {
        d.CommitTypedInput(true);
        d.rightInsertMark = true;
        const bool hadSelection = s.isSelected();
        if (!hadSelection)
            d.selectionChanged(s.SelectLayersTo(L.cursorLayer));
        d.repaintAll();
        if (s.AddLayerRight(doc.GetCutPath(), dialogOwner()))
            doc.RecordChange(snapshotCode, 0, 21);
        if (!hadSelection)
            d.ClearSelection(true);
        d.rightInsertMark = false;
        d.redraw();
        return;
    }
    case 37438: {
        d.CommitTypedInput(true);
        if (!s.isSelected()) {
            d.selectionChanged(s.SelectLayersTo(L.cursorLayer));
        } else if (s.isCellSelection()) {
            const std::int32_t anchor = s.anchorLayer(), current = s.currentLayer();
            d.selectionChanged(s.ClearSelection());
            d.selectionChanged(s.SelectLayersTo(anchor));
            d.selectionChanged(s.SelectLayersTo(current));
        }
        d.redraw();
        if (s.firstLayer() <= 0 && s.lastLayer() >= s.layerCount() - 1)
            return;
        const CPoint anchor =
            d.toScreen(CPoint{L.width / 2, TimeSheetEditor::HeaderHeight + TimeSheetEditor::RowHeight});
        if (s.RemoveSelectedLayers(true, 2, QPoint(anchor.x, anchor.y)))
            doc.RecordChange(snapshotCode, 0, 21);
        return;
    }
    case 37427: {
        // The movie takes the kind of image the preview shows.
        if (const auto* preview = dynamic_cast<const TolmiView*>(d.preview))
            doc.EncodeAndPlay(preview->GetShownImageKind());
        return;
    }
    default: return;
    }
}

void runSelection(P& d, UINT id)
{
    switch (id) {
    case 32930: return d.SelectAll();
    case 32944: return d.SelectLayer();
    case 32945: return d.SelectRunAtCursor(false);
    case 32946: return d.SelectRunAtCursor(true);
    case 32932: return d.CancelSelection();
    case 32947: return d.DoubleSelection();
    case 32948: d.ScaleSelection(false); return d.UpdateScrollBars();
    case 32960: return d.GoToNumber(false, false);
    case 32961: return d.GoToNumber(true, false);
    case 32976: return d.GoToNumber(false, true);
    case 32977: return d.GoToNumber(true, true);
    default: break;
    }
    if (id >= 32951 && id <= 32958)
        return d.ExtendSelection(id);
    if (id >= 37472 && id <= 37480)
        return d.SetSelectionHeight(std::int32_t(id) - 37471);
}

bool isNavigation(UINT id) { return id >= 37461 && id <= 37470; }
bool isSelectionCommand(UINT id) { return (id >= 32930 && id <= 32977) || (id >= 37472 && id <= 37480); }
bool isClipboard(UINT id)
{
    return id == 57634 || id == 57635 || id == 57637 || id == 57643 || id == 57644 || id == 32821 || id == 32824 ||
           id == 32827;
}
bool isCells(UINT id) { return id >= 37450 && id <= 37458; }
bool isRows(UINT id) { return (id >= 37440 && id <= 37449) || id == 37460; }
bool isLayers(UINT id) { return (id >= 37434 && id <= 37438) || id == 37427; }
// Whether the work tests only part of its rule (it checks its own steps).
bool checksItself(UINT id) { return id == 37427 || (id >= 32960 && id <= 32961) || id == 32976 || id == 32977; }
} // namespace

// ---- the selection operations

void TimeSheetEditorPrivate::redraw() { invalidateAll(); }

void TimeSheetEditorPrivate::SelectAll()
{
    CommitTypedInput(true);
    TimeSheetData& s = sheet();
    selectionChanged(s.ClearSelection());
    selectionChanged(s.SelectCellsTo(0, 0));
    selectionChanged(s.SelectCellsTo(layout.layerCount - 1, layout.rowCount - 1));
    invalidateAll();
}

void TimeSheetEditorPrivate::SelectLayer()
{
    CommitTypedInput(true);
    TimeSheetData& s = sheet();
    selectionChanged(s.ClearSelection());
    selectionChanged(s.SelectLayersTo(layout.cursorLayer));
    invalidateAll();
}

void TimeSheetEditorPrivate::SelectRunAtCursor(bool allLayers)
{
    CommitTypedInput(true);
    TimeSheetData& s = sheet();
    selectionChanged(allLayers ? s.SelectCombinationRun(layout.cursorFrame)
                               : s.SelectCelRun(layout.cursorLayer, layout.cursorFrame));
    if (s.isSelected())
        editor->MoveCursorTo(layout.cursorLayer, s.currentFrame(), false, true);
    invalidateAll();
}

void TimeSheetEditorPrivate::CancelSelection()
{
    CommitTypedInput(true);
    selectionChanged(sheet().ClearSelection());
    invalidateAll();
    UpdateScrollBars();
}

void TimeSheetEditorPrivate::ExtendSelection(UINT id)
{
    if (!sheet().isSelected())
        SelectCellsToCursor(false);
    TimeSheetEditorLayout& L = layout;
    switch (id) {
    case 32951: MoveCursorRows(-1); break;
    case 32952: MoveCursorRows(1); break;
    case 32953: editor->MoveCursorTo(L.cursorLayer - 1, L.cursorFrame, false, true); break;
    case 32954: editor->MoveCursorTo(L.cursorLayer + 1, L.cursorFrame, false, true); break;
    case 32955: editor->MoveCursorTo(L.cursorLayer, L.cursorFrame - L.visibleRows, true, true); break;
    case 32956: editor->MoveCursorTo(L.cursorLayer, L.cursorFrame + L.visibleRows, true, true); break;
    case 32957: editor->MoveCursorTo(L.cursorLayer, 0, true, true); break;
    case 32958:
        editor->MoveCursorTo(L.cursorLayer, L.topRow + L.visibleRows - 1, false, true);
        editor->MoveCursorTo(L.cursorLayer, L.rowCount, true, true);
        break;
    default: return;
    }
    SelectCellsToCursor(true);
    if (id != 32953 && id != 32954)
        UpdateScrollBars();
}

void TimeSheetEditorPrivate::DoubleSelection()
{
    if (!sheet().isSelected())
        SelectCellsToCursor(true);
    ScaleSelection(true);
    UpdateScrollBars();
}

void TimeSheetEditorPrivate::ScaleSelection(bool doubling)
{
    const TimeSheetData& s = sheet();
    if (!s.isSelected() || !(s.isFrameSelection() || s.isCellSelection()))
        return;
    const std::int32_t a = s.anchorFrame(), c = s.currentFrame(), h = std::abs(c - a) + 1;
    if (!doubling && h % 2 != 0)
        return;
    const std::int32_t next = c >= a ? (doubling ? c + h : c - h / 2) : (doubling ? c - h : c + h / 2);
    SetSelectionEnd(a, next);
}

void TimeSheetEditorPrivate::SetSelectionEnd(std::int32_t anchorFrame, std::int32_t frame)
{
    if (frame < 0 || frame > kSheetFrames - layout.visibleRows)
        return;
    TimeSheetData& s = sheet();
    if (s.isFrameSelection()) {
        selectionChanged(s.ClearSelection());
        selectionChanged(s.SelectFramesTo(anchorFrame));
        selectionChanged(s.SelectFramesTo(frame));
        editor->MoveCursorTo(layout.cursorLayer, frame, true, true);
    } else if (s.isCellSelection()) {
        const std::int32_t anchorLayer = s.anchorLayer(), currentLayer = s.currentLayer();
        selectionChanged(s.ClearSelection());
        selectionChanged(s.SelectCellsTo(anchorLayer, anchorFrame));
        selectionChanged(s.SelectCellsTo(currentLayer, frame));
        editor->MoveCursorTo(currentLayer, frame, true, true);
    }
}

void TimeSheetEditorPrivate::SetSelectionHeight(std::int32_t count)
{
    if (!sheet().isSelected())
        SelectCellsToCursor(false);
    if (selectionChanged(sheet().SetSelectionHeight(std::uint32_t(count)))) {
        editor->MoveCursorTo(layout.cursorLayer, sheet().currentFrame(), true, true);
        UpdateScrollBars();
    }
}

void TimeSheetEditorPrivate::GoToNumber(bool next, bool selecting)
{
    if (!document)
        return;
    CommitTypedInput(true);
    const TimeSheetData& s = sheet();
    const std::int32_t from = layout.cursorFrame;
    const std::int32_t t = next ? s.FindNextNumberFrame(from) : s.FindPreviousNumberFrame(from);
    if (t == from || t < 0 || t >= layout.rowCount)
        return;
    if (selecting && !s.isSelected())
        SelectCellsToCursor(true);
    MoveCursorRows(t - from);
    if (selecting)
        SelectCellsToCursor(true);
    else if (s.isSelected())
        MoveSelectionToCursor();
    ShowCursorFrame(true);
}

void TimeSheetEditorPrivate::MoveSelectionToCursor()
{
    TimeSheetData& s = sheet();
    if (!s.isSelected() || s.isLayerSelection())
        return;
    const std::int32_t shift = layout.cursorFrame - s.firstFrame();
    const std::int32_t al = s.anchorLayer(), cl = s.currentLayer(), af = s.anchorFrame(), cf = s.currentFrame();
    const bool frames = s.isFrameSelection();
    selectionChanged(s.ClearSelection());
    if (frames) {
        selectionChanged(s.SelectFramesTo(af + shift));
        selectionChanged(s.SelectFramesTo(cf + shift));
    } else {
        selectionChanged(s.SelectCellsTo(al, af + shift));
        selectionChanged(s.SelectCellsTo(cl, cf + shift));
    }
}

void TimeSheetEditorPrivate::ShiftSelectionSideways(bool leftward)
{
    std::int32_t al, af, cl, cf;
    GetSelectionCorners(al, af, cl, cf);
    const std::int32_t w = std::abs(al - cl) + 1, step = leftward ? -w : w;
    const std::int32_t na = al + step, nc = cl + step;
    const std::int32_t lo = std::min(na, nc), hi = std::max(na, nc);
    if (lo < 0 || hi > layout.layerCount - 1)
        return;
    SetSelection(na, nc, af, cf, false);
    const std::int32_t lead = leftward ? lo : hi;
    editor->MoveCursorTo(lead, layout.cursorFrame, true, true);
    if (lead != nc)
        editor->MoveCursorTo(nc, cf, true, true);
}

// ---- edit operations

void TimeSheetEditorPrivate::SetLayersHidden(bool hidden)
{
    CommitTypedInput(true);
    TimeSheetData& s = sheet();
    if (s.isSelected()) {
        if (!s.SetHiddenForSelection(hidden))
            return;
        document->RecordChange(-9, hidden ? 1 : 0, 6);
    } else {
        selectionChanged(s.SelectLayersTo(layout.cursorLayer));
        if (s.SetHiddenForSelection(hidden)) {
            document->RecordChange(-9, hidden ? 1 : 0, 6);
            selectionChanged(s.ClearSelection());
        } else {
            ClearSelection(true);
            return;
        }
    }
    ShowCursorFrame(true);
}

void TimeSheetEditorPrivate::InsertRows(std::int32_t n)
{
    if (!rowTest(*this, n))
        return;
    CommitTypedInput(true);
    TimeSheetData& s = sheet();
    selectionChanged(s.ClearSelection());
    selectionChanged(s.SelectFramesTo(layout.cursorFrame));
    if (n > 1)
        selectionChanged(s.SelectFramesTo(layout.cursorFrame + n - 1));
    if (s.InsertCells())
        document->RecordChange(-5, 0, 10);
    invalidateAll();
}

std::int32_t TimeSheetEditorPrivate::AskSecondsAndFrames(UINT titleId)
{
    const TimeSheetEditorLayout& L = layout;
    CPoint at{0, TimeSheetEditor::HeaderHeight + (L.cursorFrame - L.topRow) * TimeSheetEditor::RowHeight +
                     TimeSheetEditor::RowHeight};
    if (!L.client.PtInRect(at.x, at.y))
        at = CPoint{TimeSheetEditor::FrameColumnWidth, TimeSheetEditor::HeaderHeight + TimeSheetEditor::RowHeight};
    const std::int32_t rate = sheet().movie().frameRate;
    TimeSheetSecKomaDlg dialog(titleId, rate, toScreen(at));
    if (dialog.DoModal() != IDOK)
        return -1;
    return dialog.seconds() * rate + dialog.frames();
}

// ---- the window's side

bool TimeSheetEditor::commandById(UINT id)
{
    TimeSheetEditorPrivate& d = *d_;
    RunInErrorLadderBox({editorSource, __LINE__, {}, {}}, [&] {
        if (!d.document || (!checksItself(id) && !enabled(d, id)))
            return;
        if (isNavigation(id)) {
            if (d.isTyping()) {
                d.CommitTypedInput(true);
                if (id == 37461)
                    d.repaintAll();
            }
            const std::int32_t layer = d.layout.cursorLayer, frame = d.layout.cursorFrame;
            navigate(d, id);
            // The preview follows the cursor at once, not only at the next
            // click into the grid.
            if (d.layout.cursorLayer != layer || d.layout.cursorFrame != frame)
                d.ShowCursorPicture(true);
        } else if (isClipboard(id)) {
            runClipboard(d, id);
        } else if (isCells(id)) {
            runCells(d, id);
        } else if (isRows(id)) {
            runRows(d, id);
        } else if (isLayers(id)) {
            if (id == 37427 && !d.preview)
                return;
            runLayers(d, id);
        } else if (isSelectionCommand(id)) {
            runSelection(d, id);
        }
    });
    return true;
}

void TimeSheetEditor::updateById(CCmdUI* ui)
{
    bool on = false;
    RunInErrorLadderBox({editorSource, __LINE__, {}, {}}, [&] { on = enabled(*d_, ui->m_nID); });
    ui->Enable(on);
    ui->SetCheck(0);
}

void TimeSheetEditor::OnCursorUp() { commandById(37461); }
void TimeSheetEditor::OnCursorDown() { commandById(37462); }
void TimeSheetEditor::OnCursorLeft() { commandById(37463); }
void TimeSheetEditor::OnCursorRight() { commandById(37464); }
void TimeSheetEditor::OnPageUp() { commandById(37465); }
void TimeSheetEditor::OnPageDown() { commandById(37466); }
void TimeSheetEditor::OnCursorHome() { commandById(37467); }
void TimeSheetEditor::OnCursorEnd() { commandById(37468); }
void TimeSheetEditor::OnRowUp() { commandById(37469); }
void TimeSheetEditor::OnRowDown() { commandById(37470); }
void TimeSheetEditor::OnUpdateCursorUp(CCmdUI* ui) { updateById(ui); }
void TimeSheetEditor::OnUpdateCursorDown(CCmdUI* ui) { updateById(ui); }
void TimeSheetEditor::OnUpdateCursorLeft(CCmdUI* ui) { updateById(ui); }
void TimeSheetEditor::OnUpdateCursorRight(CCmdUI* ui) { updateById(ui); }
void TimeSheetEditor::OnUpdatePageUp(CCmdUI* ui) { updateById(ui); }
void TimeSheetEditor::OnUpdatePageDown(CCmdUI* ui) { updateById(ui); }
void TimeSheetEditor::OnUpdateCursorEnd(CCmdUI* ui) { updateById(ui); }
void TimeSheetEditor::OnPreviousNumber() { commandById(32960); }
void TimeSheetEditor::OnNextNumber() { commandById(32961); }
void TimeSheetEditor::OnUpdatePreviousNumber(CCmdUI* ui) { updateById(ui); }
void TimeSheetEditor::OnUpdateNextNumber(CCmdUI* ui) { updateById(ui); }
void TimeSheetEditor::Play() { commandById(37427); }

const MessageMap* TimeSheetEditor::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        onCommandRangeEx<&TimeSheetEditor::commandById>(32821, 32821),
        onCommandRangeEx<&TimeSheetEditor::commandById>(32824, 32824),
        onCommandRangeEx<&TimeSheetEditor::commandById>(32827, 32827),
        onCommandRangeEx<&TimeSheetEditor::commandById>(32930, 32930),
        onCommandRangeEx<&TimeSheetEditor::commandById>(32932, 32932),
        onCommandRangeEx<&TimeSheetEditor::commandById>(32944, 32948),
        onCommandRangeEx<&TimeSheetEditor::commandById>(32951, 32958),
        onCommandRangeEx<&TimeSheetEditor::commandById>(32960, 32961),
        onCommandRangeEx<&TimeSheetEditor::commandById>(32976, 32977),
        onCommandRangeEx<&TimeSheetEditor::commandById>(37427, 37427),
        onCommandRangeEx<&TimeSheetEditor::commandById>(37434, 37438),
        onCommandRangeEx<&TimeSheetEditor::commandById>(37440, 37458),
        onCommandRangeEx<&TimeSheetEditor::commandById>(37460, 37470),
        onCommandRangeEx<&TimeSheetEditor::commandById>(37472, 37480),
        onCommandRangeEx<&TimeSheetEditor::commandById>(57634, 57635),
        onCommandRangeEx<&TimeSheetEditor::commandById>(57637, 57637),
        onCommandRangeEx<&TimeSheetEditor::commandById>(57643, 57644),
        onUpdateRange<&TimeSheetEditor::updateById>(32821, 32821),
        onUpdateRange<&TimeSheetEditor::updateById>(32824, 32824),
        onUpdateRange<&TimeSheetEditor::updateById>(32827, 32827),
        onUpdateRange<&TimeSheetEditor::updateById>(32930, 32930),
        onUpdateRange<&TimeSheetEditor::updateById>(32932, 32932),
        onUpdateRange<&TimeSheetEditor::updateById>(32944, 32948),
        onUpdateRange<&TimeSheetEditor::updateById>(32951, 32958),
        onUpdateRange<&TimeSheetEditor::updateById>(32960, 32961),
        onUpdateRange<&TimeSheetEditor::updateById>(32976, 32977),
        onUpdateRange<&TimeSheetEditor::updateById>(37427, 37427),
        onUpdateRange<&TimeSheetEditor::updateById>(37434, 37438),
        onUpdateRange<&TimeSheetEditor::updateById>(37440, 37458),
        onUpdateRange<&TimeSheetEditor::updateById>(37460, 37470),
        onUpdateRange<&TimeSheetEditor::updateById>(37472, 37480),
        onUpdateRange<&TimeSheetEditor::updateById>(57634, 57635),
        onUpdateRange<&TimeSheetEditor::updateById>(57637, 57637),
        onUpdateRange<&TimeSheetEditor::updateById>(57643, 57644),
    };
    static constexpr MessageMap map{&D2DWnd::GetThisMessageMap, entries};
    return &map;
}

} // namespace Kestrova
