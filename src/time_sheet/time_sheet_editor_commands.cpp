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

using Private = TimeSheetEditorPrivate;

bool visible(const Private& d) { return d.document && d.layout.cursorVisible; }
bool selected(const Private& d) { return d.document && d.sheet().isSelected(); }
bool rowsOrCells(const Private& d)
{
    return selected(d) && (d.sheet().isFrameSelection() || d.sheet().isCellSelection());
}
std::int32_t selectionHeight(const Private& d) { return d.sheet().lastFrame() - d.sheet().firstFrame() + 1; }

// Whether the selection (clipped to the sheet) is missing or differs from
// the given range.
bool rangeDiffers(const Private& d, std::int32_t firstLayer, std::int32_t firstFrame, std::int32_t lastLayer,
                  std::int32_t lastFrame)
{
    std::int32_t fromLayer, fromFrame, toLayer, toFrame;
    if (!d.sheet().GetSelectionRange(fromLayer, fromFrame, toLayer, toFrame, true))
        return true;
    return fromLayer != firstLayer || fromFrame != firstFrame || toLayer != lastLayer || toFrame != lastFrame;
}

bool rowTest(const Private& d, std::int32_t rows)
{
    return visible(d) && d.layout.cursorFrame < d.layout.rowCount && d.layout.cursorFrame + rows < kSheetFrames;
}

constexpr std::int32_t rowCounts[] = {1, 2, 3, 6, 9, 12, 18, 24};

bool stepUpTest(const Private& d)
{
    if (!visible(d))
        return false;
    const TimeSheetData& sheet = d.sheet();
    if (!sheet.isSelected())
        return true;
    return rowsOrCells(d) && sheet.lastFrame() + selectionHeight(d) < kSheetFrames;
}

bool stepDownTest(const Private& d)
{
    if (!visible(d))
        return false;
    const TimeSheetData& sheet = d.sheet();
    if (!sheet.isSelected())
        return true;
    return rowsOrCells(d) && sheet.firstFrame() - selectionHeight(d) >= 0;
}

bool copyable(const Private& d) { return visible(d) && d.sheet().isSelected() && d.sheet().IsCopyableSelection(); }

bool oneLayerSelection(const Private& d)
{
    const TimeSheetData& sheet = d.sheet();
    return visible(d) && sheet.isSelected() && (sheet.isLayerSelection() || sheet.isCellSelection()) &&
           sheet.firstLayer() == sheet.lastLayer();
}

bool canEncode(const Private& d) { return d.document && d.preview && d.document->CanEncodeAndPlay(); }

bool enabled(const Private& d, UINT id)
{
    if (!d.document)
        return false;
    const TimeSheetEditorLayout& layout = d.layout;
    const TimeSheetData& sheet = d.sheet();
    const TimeSheetClip& clip = TimeSheetData::clip();
    switch (id) {
    case 37461: return layout.cursorFrame > 0;
    case 37462: return layout.cursorFrame + 1 < kSheetFrames;
    case 37463: return layout.cursorLayer > 0;
    case 37464: return layout.cursorLayer + 1 < layout.layerCount;
    case 37465:
    case 37467:
    case 37469: return layout.cursorFrame != 0;
    case 37466:
    case 37470: return layout.topRow + layout.visibleRows - 1 < kSheetFrames;
    case 37468: return layout.topRow + layout.visibleRows < layout.rowCount;
    case 32930: return rangeDiffers(d, 0, 0, layout.layerCount - 1, layout.rowCount - 1);
    case 32944: {
        std::int32_t firstLayer, firstFrame, lastLayer, lastFrame;
        if (!sheet.GetSelectionRange(firstLayer, firstFrame, lastLayer, lastFrame, true))
            return true;
        return firstLayer < layout.cursorLayer || lastLayer > layout.cursorLayer || firstFrame != 0 ||
               lastFrame != layout.rowCount - 1;
    }
    case 32945:
    case 32946: return visible(d) && layout.cursorFrame < layout.rowCount;
    case 32932: return visible(d) && sheet.isSelected();
    case 32951: return visible(d) && layout.cursorFrame > 0;
    case 32952: return visible(d) && layout.cursorFrame + 1 < kSheetFrames;
    case 32953: return visible(d) && layout.cursorLayer > 0;
    case 32954: return visible(d) && layout.cursorLayer + 1 < layout.layerCount;
    case 32955:
    case 32957: return visible(d) && layout.cursorFrame != 0;
    case 32956: return visible(d) && layout.topRow + layout.visibleRows - 1 < kSheetFrames;
    case 32958: return visible(d) && layout.topRow + layout.visibleRows < layout.rowCount;
    case 32947:
        return visible(d) && ((!sheet.isSelected() && layout.cursorFrame + 1 < kSheetFrames) ||
                              (rowsOrCells(d) && sheet.firstFrame() + 2 * selectionHeight(d) < kSheetFrames));
    case 32948:
        return visible(d) && rowsOrCells(d) && selectionHeight(d) % 2 == 0 &&
               sheet.firstFrame() + selectionHeight(d) / 2 < kSheetFrames;
    case 32960: return sheet.FindPreviousNumberFrame(layout.cursorFrame) != layout.cursorFrame;
    case 32961: return sheet.FindNextNumberFrame(layout.cursorFrame) != layout.cursorFrame;
    case 32976: return visible(d) && sheet.FindPreviousNumberFrame(layout.cursorFrame) != layout.cursorFrame;
    case 32977: return visible(d) && sheet.FindNextNumberFrame(layout.cursorFrame) != layout.cursorFrame;
    case 37434: return sheet.AnyLayerHiddenDiffers(false);
    case 37435: return sheet.AnyLayerHiddenDiffers(true);
    case 37436:
    case 37437:
    case 37449: return true;
    case 37438: return !(sheet.isSelected() && sheet.isFrameSelection());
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
    case 37453: return visible(d) && ((!sheet.isSelected() && layout.cursorFrame < layout.rowCount) || copyable(d));
    default: break;
    }
    if (id >= 37440 && id <= 37447)
        return rowTest(d, rowCounts[id - 37440]);
    if (id >= 37472 && id <= 37480) {
        const std::int32_t height = std::int32_t(id) - 37471;
        return visible(d) && ((rowsOrCells(d) && sheet.anchorFrame() + height - 1 < kSheetFrames) ||
                              (!sheet.isSelected() && layout.cursorFrame + height - 1 < kSheetFrames));
    }
    return false;
}

// The downward step of the cell commands: the Down key's move of a
// selection (one frame without one).
void stepDown(Private& d) { d.Advance(false, false, false, false); }

void navigate(Private& d, UINT id)
{
    TimeSheetEditor& editor = *d.editor;
    const TimeSheetEditorLayout& layout = d.layout;
    const bool hasSelection = d.sheet().isSelected();
    switch (id) {
    case 37461: return hasSelection ? d.Advance(true, false, false, false) : d.MoveCursorRows(-1);
    case 37462: return hasSelection ? d.Advance(false, false, false, false) : d.MoveCursorRows(1);
    case 37463:
        return hasSelection ? d.ShiftSelectionSideways(true)
                            : editor.MoveCursorTo(layout.cursorLayer - 1, layout.cursorFrame, false, true);
    case 37464:
        return hasSelection ? d.ShiftSelectionSideways(false)
                            : editor.MoveCursorTo(layout.cursorLayer + 1, layout.cursorFrame, false, true);
    case 37465:
        return hasSelection
                   ? d.Advance(true, true, false, false)
                   : editor.MoveCursorTo(layout.cursorLayer, layout.cursorFrame - layout.visibleRows, true, true);
    case 37466:
        return hasSelection
                   ? d.Advance(false, true, false, false)
                   : editor.MoveCursorTo(layout.cursorLayer, layout.cursorFrame + layout.visibleRows, true, true);
    case 37467:
        return hasSelection ? d.Advance(true, false, true, false)
                            : editor.MoveCursorTo(layout.cursorLayer, 0, true, true);
    case 37468:
        if (hasSelection)
            return d.Advance(false, false, true, false);
        editor.MoveCursorTo(layout.cursorLayer, layout.topRow + layout.visibleRows - 1, false, true);
        return editor.MoveCursorTo(layout.cursorLayer, layout.rowCount, true, true);
    case 37469: return d.Advance(true, false, false, true);
    case 37470: return d.Advance(false, false, false, true);
    default: return;
    }
}

void runClipboard(Private& d, UINT id)
{
    TimeSheetData& sheet = d.sheet();
    TimeSheetDocument& doc = *d.document;
    switch (id) {
    case 57634:
        d.CommitTypedInput(true);
        if (sheet.CopySelection())
            d.notify(TimeSheetHint::CellsCopied);
        return;
    case 32821:
        d.CommitTypedInput(true);
        if (sheet.CopySelectionShape())
            d.notify(TimeSheetHint::ShapeCopied);
        return;
    case 57635:
        d.CommitTypedInput(true);
        sheet.CopySelection();
        sheet.SetSelectedCells(0, 0);
        doc.RecordChange(TimeSheetChange::Cut, 0, TimeSheetHint::CellsCut);
        break;
    case 57637:
        d.CommitTypedInput(true);
        if (sheet.isSelected()) {
            if (sheet.Paste())
                doc.RecordChange(TimeSheetChange::Paste, 0, TimeSheetHint::CellsPasted);
        } else {
            d.selectionChanged(sheet.SelectCellsTo(d.layout.cursorLayer, d.layout.cursorFrame));
            if (sheet.Paste())
                doc.RecordChange(TimeSheetChange::Paste, 0, TimeSheetHint::CellsPasted);
            else
                d.selectionChanged(sheet.ClearSelection());
        }
        break;
    case 32824:
        d.CommitTypedInput(true);
        d.selectionChanged(sheet.ClearSelection());
        d.selectionChanged(sheet.SelectCellsTo(d.layout.cursorLayer, d.layout.cursorFrame));
        if (sheet.PasteSelectionShape())
            d.notify(TimeSheetHint::ShapePasted);
        break;
    case 32827:
        TimeSheetData::ClearClip();
        d.notify(TimeSheetHint::ClipCleared);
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
void onSelectionOrCursor(Private& d, Operation&& operation)
{
    TimeSheetData& sheet = d.sheet();
    if (sheet.isSelected()) {
        operation();
        return;
    }
    d.selectionChanged(sheet.SelectCellsTo(d.layout.cursorLayer, d.layout.cursorFrame));
    operation();
    d.selectionChanged(sheet.ClearSelection());
}

void runCells(Private& d, UINT id)
{
    TimeSheetData& sheet = d.sheet();
    TimeSheetDocument& doc = *d.document;
    TimeSheetEditorLayout& layout = d.layout;
    switch (id) {
    case 37450:
    case 37451:
        layout.typedNumber = id == 37450 ? 0 : -1;
        layout.typedLetter = 0;
        d.invalidateAll();
        d.CommitTypedInput(true);
        stepDown(d);
        d.UpdateScrollBars();
        return;
    case 37452:
        d.CommitTypedInput(true);
        onSelectionOrCursor(d, [&] {
            if (sheet.InsertCells())
                doc.RecordChange(TimeSheetChange::InsertCells, 0, TimeSheetHint::CellsInserted);
        });
        stepDown(d);
        break;
    case 37453:
        d.CommitTypedInput(true);
        onSelectionOrCursor(d, [&] {
            if (sheet.DeleteCells())
                doc.RecordChange(TimeSheetChange::DeleteCells, 0, TimeSheetHint::CellsDeleted);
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
            if (!sheet.isSelected())
                d.selectionChanged(sheet.SelectCellsTo(layout.cursorLayer, layout.cursorFrame));
            if (sheet.StepNumberFromAbove(up)) {
                doc.RecordChange(TimeSheetChange::StepNumber, up ? 1 : 0, TimeSheetHint::NumbersStepped);
                stepDown(d);
            }
            return;
        }
        d.CommitTypedInput(false);
        stepDown(d);
        if (layout.typedNumber >= 1) {
            if (up)
                layout.typedNumber = layout.typedNumber + 1 >= 1000 ? -2 : layout.typedNumber + 1;
            else
                layout.typedNumber = layout.typedNumber == 1 ? -2 : layout.typedNumber - 1;
            layout.typedLetter = 0;
            d.invalidateAll();
        }
        return;
    }
    case 37457: {
        if (layout.typedNumber >= 1) {
            if (layout.typedLetter != 0)
                layout.typedLetter = 0;
            else if ((layout.typedNumber /= 10) == 0)
                layout.typedNumber = -2;
            d.invalidateAll();
            return;
        }
        const bool empty = sheet.canSetEmpty(), hold = sheet.canSetHold();
        std::int32_t next = layout.typedNumber;
        if (layout.typedNumber == -2)
            next = hold ? -1 : empty ? 0 : -2;
        else if (layout.typedNumber == -1)
            next = !hold ? -1 : empty ? 0 : -2;
        else if (layout.typedNumber == 0)
            next = !empty ? 0 : -2;
        if (next != layout.typedNumber) {
            layout.typedNumber = next;
            layout.typedLetter = 0;
            d.invalidateAll();
        }
        return;
    }
    case 37458:
        if (d.isTyping()) {
            layout.typedNumber = -2;
            layout.typedLetter = 0;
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

void runRows(Private& d, UINT id)
{
    TimeSheetData& sheet = d.sheet();
    TimeSheetEditorLayout& layout = d.layout;
    if (id >= 37440 && id <= 37447) {
        d.InsertRows(rowCounts[id - 37440]);
        return;
    }
    if (id == 37448) {
        d.CommitTypedInput(true);
        d.rowInsertMark = true;
        d.repaintAll();
        const std::int32_t rows = d.AskSecondsAndFrames(18451);
        if (rows > 0)
            d.InsertRows(rows);
        d.rowInsertMark = false;
        d.repaintAll();
        return;
    }
    if (id == 37449) {
        d.CommitTypedInput(true);
        const std::int32_t frame = d.AskSecondsAndFrames(18452);
        if (frame >= 0 && frame <= kLastSheetFrame) {
            d.ClearSelection(true);
            d.editor->MoveCursorTo(layout.cursorLayer, frame, true, true);
        }
        return;
    }
    // 37460: the repeat input.
    std::int32_t firstLayer, firstFrame, lastLayer, lastFrame;
    if (!sheet.GetSelectionRange(firstLayer, firstFrame, lastLayer, lastFrame, true) || firstLayer != lastLayer)
        return;
    const std::int32_t columnLeft =
        firstLayer * TimeSheetEditor::ColumnWidth + TimeSheetEditor::FrameColumnWidth - layout.horizontalOffset;
    const CPoint anchor =
        d.toScreen(CPoint{columnLeft + TimeSheetEditor::ColumnWidth + 2,
                          TimeSheetEditor::HeaderHeight + (firstFrame - layout.topRow) * TimeSheetEditor::RowHeight});
    RepeatValues values = repeatValues();
    TimeSheetInputNoDlg dialog(values.start, values.end, values.interval, anchor);
    if (dialog.DoModal() != IDOK)
        return;
    if (sheet.RepeatInput(dialog.start(), dialog.end(), dialog.interval())) {
        d.document->RecordChange(snapshotCode, 0, TimeSheetHint::CellsWritten);
        repeatValues() = {dialog.start(), dialog.end(), dialog.interval()};
    }
}

CWnd* dialogOwner() { return GetMainFrame(); }

void runLayers(Private& d, UINT id)
{
    TimeSheetData& sheet = d.sheet();
    TimeSheetDocument& doc = *d.document;
    TimeSheetEditorLayout& layout = d.layout;
    switch (id) {
    case 37434:
    case 37435: d.SetLayersHidden(id == 37435); return;
    case 37436: {
        d.CommitTypedInput(true);
        d.leftInsertMark = true;
        const bool madeSelection = !sheet.isSelected() && d.selectionChanged(sheet.SelectLayersTo(layout.cursorLayer));
        d.repaintAll();
        if (sheet.AddLayerLeft(doc.GetCutPath(), dialogOwner())) {
            doc.RecordChange(snapshotCode, 0, TimeSheetHint::SheetReplaced);
            d.editor->MoveCursorTo(layout.cursorLayer + 1, layout.cursorFrame, true, true);
        }
        if (madeSelection)
            d.selectionChanged(sheet.ClearSelection());
        d.leftInsertMark = false;
        d.redraw();
        return;
    }
    case 37437: {
        d.CommitTypedInput(true);
        d.rightInsertMark = true;
        const bool hadSelection = sheet.isSelected();
        if (!hadSelection)
            d.selectionChanged(sheet.SelectLayersTo(layout.cursorLayer));
        d.repaintAll();
        if (sheet.AddLayerRight(doc.GetCutPath(), dialogOwner()))
            doc.RecordChange(snapshotCode, 0, TimeSheetHint::SheetReplaced);
        if (!hadSelection)
            d.ClearSelection(true);
        d.rightInsertMark = false;
        d.redraw();
        return;
    }
    case 37438: {
        d.CommitTypedInput(true);
        if (!sheet.isSelected()) {
            d.selectionChanged(sheet.SelectLayersTo(layout.cursorLayer));
        } else if (sheet.isCellSelection()) {
            const std::int32_t anchor = sheet.anchorLayer(), current = sheet.currentLayer();
            d.selectionChanged(sheet.ClearSelection());
            d.selectionChanged(sheet.SelectLayersTo(anchor));
            d.selectionChanged(sheet.SelectLayersTo(current));
        }
        d.redraw();
        if (sheet.firstLayer() <= 0 && sheet.lastLayer() >= sheet.layerCount() - 1)
            return;
        const CPoint anchor =
            d.toScreen(CPoint{layout.width / 2, TimeSheetEditor::HeaderHeight + TimeSheetEditor::RowHeight});
        if (sheet.RemoveSelectedLayers(true, 2, QPoint(anchor.x, anchor.y)))
            doc.RecordChange(snapshotCode, 0, TimeSheetHint::SheetReplaced);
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

void runSelection(Private& d, UINT id)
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
    TimeSheetData& sheet = this->sheet();
    selectionChanged(sheet.ClearSelection());
    selectionChanged(sheet.SelectCellsTo(0, 0));
    selectionChanged(sheet.SelectCellsTo(layout.layerCount - 1, layout.rowCount - 1));
    invalidateAll();
}

void TimeSheetEditorPrivate::SelectLayer()
{
    CommitTypedInput(true);
    TimeSheetData& sheet = this->sheet();
    selectionChanged(sheet.ClearSelection());
    selectionChanged(sheet.SelectLayersTo(layout.cursorLayer));
    invalidateAll();
}

void TimeSheetEditorPrivate::SelectRunAtCursor(bool allLayers)
{
    CommitTypedInput(true);
    TimeSheetData& sheet = this->sheet();
    selectionChanged(allLayers ? sheet.SelectCombinationRun(layout.cursorFrame)
                               : sheet.SelectCelRun(layout.cursorLayer, layout.cursorFrame));
    if (sheet.isSelected())
        editor->MoveCursorTo(layout.cursorLayer, sheet.currentFrame(), false, true);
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
    switch (id) {
    case 32951: MoveCursorRows(-1); break;
    case 32952: MoveCursorRows(1); break;
    case 32953: editor->MoveCursorTo(layout.cursorLayer - 1, layout.cursorFrame, false, true); break;
    case 32954: editor->MoveCursorTo(layout.cursorLayer + 1, layout.cursorFrame, false, true); break;
    case 32955: editor->MoveCursorTo(layout.cursorLayer, layout.cursorFrame - layout.visibleRows, true, true); break;
    case 32956: editor->MoveCursorTo(layout.cursorLayer, layout.cursorFrame + layout.visibleRows, true, true); break;
    case 32957: editor->MoveCursorTo(layout.cursorLayer, 0, true, true); break;
    case 32958:
        editor->MoveCursorTo(layout.cursorLayer, layout.topRow + layout.visibleRows - 1, false, true);
        editor->MoveCursorTo(layout.cursorLayer, layout.rowCount, true, true);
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
    const TimeSheetData& sheet = this->sheet();
    if (!sheet.isSelected() || !(sheet.isFrameSelection() || sheet.isCellSelection()))
        return;
    const std::int32_t anchor = sheet.anchorFrame(), current = sheet.currentFrame(),
                       height = std::abs(current - anchor) + 1;
    if (!doubling && height % 2 != 0)
        return;
    const std::int32_t next = current >= anchor ? (doubling ? current + height : current - height / 2)
                                                : (doubling ? current - height : current + height / 2);
    SetSelectionEnd(anchor, next);
}

void TimeSheetEditorPrivate::SetSelectionEnd(std::int32_t anchorFrame, std::int32_t frame)
{
    if (frame < 0 || frame > kSheetFrames - layout.visibleRows)
        return;
    TimeSheetData& sheet = this->sheet();
    if (sheet.isFrameSelection()) {
        selectionChanged(sheet.ClearSelection());
        selectionChanged(sheet.SelectFramesTo(anchorFrame));
        selectionChanged(sheet.SelectFramesTo(frame));
        editor->MoveCursorTo(layout.cursorLayer, frame, true, true);
    } else if (sheet.isCellSelection()) {
        const std::int32_t anchorLayer = sheet.anchorLayer(), currentLayer = sheet.currentLayer();
        selectionChanged(sheet.ClearSelection());
        selectionChanged(sheet.SelectCellsTo(anchorLayer, anchorFrame));
        selectionChanged(sheet.SelectCellsTo(currentLayer, frame));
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
    const TimeSheetData& sheet = this->sheet();
    const std::int32_t from = layout.cursorFrame;
    const std::int32_t target = next ? sheet.FindNextNumberFrame(from) : sheet.FindPreviousNumberFrame(from);
    if (target == from || target < 0 || target >= layout.rowCount)
        return;
    if (selecting && !sheet.isSelected())
        SelectCellsToCursor(true);
    MoveCursorRows(target - from);
    if (selecting)
        SelectCellsToCursor(true);
    else if (sheet.isSelected())
        MoveSelectionToCursor();
    ShowCursorFrame(true);
}

void TimeSheetEditorPrivate::MoveSelectionToCursor()
{
    TimeSheetData& sheet = this->sheet();
    if (!sheet.isSelected() || sheet.isLayerSelection())
        return;
    const std::int32_t shift = layout.cursorFrame - sheet.firstFrame();
    const std::int32_t anchorLayer = sheet.anchorLayer(), currentLayer = sheet.currentLayer(),
                       anchorFrame = sheet.anchorFrame(), currentFrame = sheet.currentFrame();
    const bool frames = sheet.isFrameSelection();
    selectionChanged(sheet.ClearSelection());
    if (frames) {
        selectionChanged(sheet.SelectFramesTo(anchorFrame + shift));
        selectionChanged(sheet.SelectFramesTo(currentFrame + shift));
    } else {
        selectionChanged(sheet.SelectCellsTo(anchorLayer, anchorFrame + shift));
        selectionChanged(sheet.SelectCellsTo(currentLayer, currentFrame + shift));
    }
}

void TimeSheetEditorPrivate::ShiftSelectionSideways(bool leftward)
{
    std::int32_t anchorLayer, anchorFrame, currentLayer, currentFrame;
    GetSelectionCorners(anchorLayer, anchorFrame, currentLayer, currentFrame);
    const std::int32_t width = std::abs(anchorLayer - currentLayer) + 1, step = leftward ? -width : width;
    const std::int32_t newAnchor = anchorLayer + step, newCurrent = currentLayer + step;
    const std::int32_t leftmost = std::min(newAnchor, newCurrent), rightmost = std::max(newAnchor, newCurrent);
    if (leftmost < 0 || rightmost > layout.layerCount - 1)
        return;
    SetSelection(newAnchor, newCurrent, anchorFrame, currentFrame, false);
    const std::int32_t lead = leftward ? leftmost : rightmost;
    editor->MoveCursorTo(lead, layout.cursorFrame, true, true);
    if (lead != newCurrent)
        editor->MoveCursorTo(newCurrent, currentFrame, true, true);
}

// ---- edit operations

void TimeSheetEditorPrivate::SetLayersHidden(bool hidden)
{
    CommitTypedInput(true);
    TimeSheetData& sheet = this->sheet();
    if (sheet.isSelected()) {
        if (!sheet.SetHiddenForSelection(hidden))
            return;
        document->RecordChange(TimeSheetChange::SetHidden, hidden ? 1 : 0, TimeSheetHint::LayersHidden);
    } else {
        selectionChanged(sheet.SelectLayersTo(layout.cursorLayer));
        if (sheet.SetHiddenForSelection(hidden)) {
            document->RecordChange(TimeSheetChange::SetHidden, hidden ? 1 : 0, TimeSheetHint::LayersHidden);
            selectionChanged(sheet.ClearSelection());
        } else {
            ClearSelection(true);
            return;
        }
    }
    ShowCursorFrame(true);
}

void TimeSheetEditorPrivate::InsertRows(std::int32_t rows)
{
    if (!rowTest(*this, rows))
        return;
    CommitTypedInput(true);
    TimeSheetData& sheet = this->sheet();
    selectionChanged(sheet.ClearSelection());
    selectionChanged(sheet.SelectFramesTo(layout.cursorFrame));
    if (rows > 1)
        selectionChanged(sheet.SelectFramesTo(layout.cursorFrame + rows - 1));
    if (sheet.InsertCells())
        document->RecordChange(TimeSheetChange::InsertCells, 0, TimeSheetHint::CellsInserted);
    invalidateAll();
}

std::int32_t TimeSheetEditorPrivate::AskSecondsAndFrames(UINT titleId)
{
    CPoint at{0, TimeSheetEditor::HeaderHeight + (layout.cursorFrame - layout.topRow) * TimeSheetEditor::RowHeight +
                     TimeSheetEditor::RowHeight};
    if (!layout.client.PtInRect(at.x, at.y))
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
