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
#include "resource_ids.h"
#include "time_sheet/time_sheet_editor_private.h"
#include "time_sheet/time_sheet_input_dialogs.h"

#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace Kestrova {

namespace {
// Passed together with the line number to the error ladder, so a failure in a command or in an
// enable rule is reported against this source.
const char* const editorSource = "src\\time_sheet\\TimeSheetEditor";
// The change code recorded by the edits that have no code of their own here: repeat input and the
// insertion or deletion of layers. The other edits record a specific TimeSheetChange value
// instead.
constexpr std::int32_t snapshotCode = TimeSheetDocument::kSnapshotCode;

// The last successful repeat input of any editor.
struct RepeatValues {
    // These defaults fill the repeat dialog until a first input succeeds: numbers 1 to 5 with an
    // interval of 3.
    int start = 1;
    int end = 5;
    int interval = 3;
};
// Returns a reference to one process-wide set, created on first use. runRows copies it to fill the
// dialog and assigns through the reference only after the sheet accepted the input, so a cancelled
// dialog or a refused input leaves the old values.
RepeatValues& repeatValues()
{
    static RepeatValues values;
    return values;
}

using Private = TimeSheetEditorPrivate;

// The document test comes first because most rules go on to read d.sheet(). Nearly every rule that
// acts on the cursor cell builds on this one.
bool visible(const Private& d) { return d.document && d.layout.cursorVisible; }
bool selected(const Private& d) { return d.document && d.sheet().isSelected(); }
// True for a frame or cell selection and false for a layer selection. The rules that measure a
// height in frames use it.
bool rowsOrCells(const Private& d)
{
    return selected(d) && (d.sheet().isFrameSelection() || d.sheet().isCellSelection());
}
// Counts both end frames, so frames 4 to 6 give 3. It has meaning only while a selection exists,
// so callers test rowsOrCells or selected first.
std::int32_t selectionHeight(const Private& d) { return d.sheet().lastFrame() - d.sheet().firstFrame() + 1; }

// Whether the selection (clipped to the sheet) is missing or differs from
// the given range.
bool rangeDiffers(const Private& d, std::int32_t firstLayer, std::int32_t firstFrame, std::int32_t lastLayer,
                  std::int32_t lastFrame)
{
    // GetSelectionRange fills these four only when it succeeds, so they must not be read after the
    // early return. A missing selection counts as different, which keeps Select All enabled when
    // nothing is selected.
    std::int32_t fromLayer, fromFrame, toLayer, toFrame;
    if (!d.sheet().GetSelectionRange(fromLayer, fromFrame, toLayer, toFrame, true))
        return true;
    return fromLayer != firstLayer || fromFrame != firstFrame || toLayer != lastLayer || toFrame != lastFrame;
}

// The cursor must stand on an existing row, and the cursor frame plus the row count must stay
// below kSheetFrames. At frame 10 with 24 rows the sum tested is 34. The menu rule and InsertRows
// share this test, so change it for both at once.
bool rowTest(const Private& d, std::int32_t rows)
{
    return visible(d) && d.layout.cursorFrame < d.layout.rowCount && d.layout.cursorFrame + rows < kSheetFrames;
}

// Indexed by the distance of a command id from ID_SHEET_INSERT_ROWS_1, so the order here must
// match the order of the ids. The fourth id, for example, gives index 3 and so 6 rows. An id added
// to that range needs an entry here.
constexpr std::int32_t rowCounts[] = {1, 2, 3, 6, 9, 12, 18, 24};

// Without a selection the visible cursor is enough, since the command then works on the cursor
// cell. With one, a further block of the same height must fit below: frames 4 to 6 have height 3,
// so 6 + 3 = 9 must be below kSheetFrames. A layer selection fails through rowsOrCells.
bool stepUpTest(const Private& d)
{
    if (!visible(d))
        return false;
    const TimeSheetData& sheet = d.sheet();
    if (!sheet.isSelected())
        return true;
    return rowsOrCells(d) && sheet.lastFrame() + selectionHeight(d) < kSheetFrames;
}

// The counterpart that looks above the selection: its first frame less its height may not go below
// zero. Frames 4 to 6 pass with 4 - 3 = 1, while frames 2 to 4 fail with 2 - 3 = -1.
bool stepDownTest(const Private& d)
{
    if (!visible(d))
        return false;
    const TimeSheetData& sheet = d.sheet();
    if (!sheet.isSelected())
        return true;
    return rowsOrCells(d) && sheet.firstFrame() - selectionHeight(d) >= 0;
}

// Copy, cut and deletion share this test. The sheet itself decides whether the selected shape can
// be copied.
bool copyable(const Private& d) { return visible(d) && d.sheet().isSelected() && d.sheet().IsCopyableSelection(); }

// Repeat input fills a single column, so a frame selection is refused and the first and last layer
// must be the same. runRows checks the single layer once more before it opens the dialog.
bool oneLayerSelection(const Private& d)
{
    const TimeSheetData& sheet = d.sheet();
    return visible(d) && sheet.isSelected() && (sheet.isLayerSelection() || sheet.isCellSelection()) &&
           sheet.firstLayer() == sheet.lastLayer();
}

// Used only to enable the command. When the command runs, commandById tests just the document and
// the preview, because checksItself exempts this id from the full rule.
bool canEncode(const Private& d) { return d.document && d.preview && d.document->CanEncodeAndPlay(); }

// The single source of enable rules, read both by the update handler and by commandById before the
// work starts. The document is tested before anything reads the sheet, so the cases need not
// repeat it. An id without a rule ends in false, so a new command stays disabled and does nothing
// until it gets a case here.
bool enabled(const Private& d, UINT id)
{
    if (!d.document)
        return false;
    const TimeSheetEditorLayout& layout = d.layout;
    const TimeSheetData& sheet = d.sheet();
    // The clip is reached through a static function and belongs to no single document, so cells
    // copied in one editor can enable paste in another.
    const TimeSheetClip& clip = TimeSheetData::clip();
    switch (id) {
    case ID_SHEET_MOVE_UP: return layout.cursorFrame > 0;
    // The cursor is bounded by kSheetFrames and not by rowCount, so it may stand below the last
    // existing row. Rules that need an existing row therefore test cursorFrame against rowCount
    // themselves.
    case ID_SHEET_MOVE_DOWN: return layout.cursorFrame + 1 < kSheetFrames;
    case ID_SHEET_MOVE_LEFT: return layout.cursorLayer > 0;
    case ID_SHEET_MOVE_RIGHT: return layout.cursorLayer + 1 < layout.layerCount;
    case ID_SHEET_MOVE_PAGE_UP:
    case ID_SHEET_MOVE_HOME:
    case ID_SHEET_MOVE_UP_FIXED: return layout.cursorFrame != 0;
    case ID_SHEET_MOVE_PAGE_DOWN:
    case ID_SHEET_MOVE_DOWN_FIXED: return layout.topRow + layout.visibleRows - 1 < kSheetFrames;
    // Enabled while rows remain below the view. With 24 visible rows and 72 rows in the sheet, a
    // top row of 0 gives 24 < 72 and passes, while a top row of 48 gives 72 < 72 and fails.
    case ID_SHEET_MOVE_END: return layout.topRow + layout.visibleRows < layout.rowCount;
    case ID_SELECT_ALL: return rangeDiffers(d, 0, 0, layout.layerCount - 1, layout.rowCount - 1);
    // Disabled only when the selection already covers exactly the cursor's layer from frame 0 to
    // the last row. A selection that is missing, wider or shorter keeps it enabled.
    case ID_SHEET_SELECT_LAYER: {
        std::int32_t firstLayer, firstFrame, lastLayer, lastFrame;
        if (!sheet.GetSelectionRange(firstLayer, firstFrame, lastLayer, lastFrame, true))
            return true;
        return firstLayer < layout.cursorLayer || lastLayer > layout.cursorLayer || firstFrame != 0 ||
               lastFrame != layout.rowCount - 1;
    }
    case ID_SHEET_SELECT_CEL_RUN:
    case ID_SHEET_SELECT_COMBINATION_RUN: return visible(d) && layout.cursorFrame < layout.rowCount;
    case ID_SELECTION_RELEASE: return visible(d) && sheet.isSelected();
    case ID_SHEET_EXTEND_UP: return visible(d) && layout.cursorFrame > 0;
    case ID_SHEET_EXTEND_DOWN: return visible(d) && layout.cursorFrame + 1 < kSheetFrames;
    case ID_SHEET_EXTEND_LEFT: return visible(d) && layout.cursorLayer > 0;
    case ID_SHEET_EXTEND_RIGHT: return visible(d) && layout.cursorLayer + 1 < layout.layerCount;
    case ID_SHEET_EXTEND_PAGE_UP:
    case ID_SHEET_EXTEND_HOME: return visible(d) && layout.cursorFrame != 0;
    case ID_SHEET_EXTEND_PAGE_DOWN: return visible(d) && layout.topRow + layout.visibleRows - 1 < kSheetFrames;
    case ID_SHEET_EXTEND_END: return visible(d) && layout.topRow + layout.visibleRows < layout.rowCount;
    // Without a selection the result would be the cursor cell and the one below, so one more frame
    // must exist. With one, the doubled block is measured from its first frame: first frame 10 and
    // height 4 test 10 + 8 = 18 against kSheetFrames.
    case ID_SHEET_SELECTION_DOUBLE:
        return visible(d) && ((!sheet.isSelected() && layout.cursorFrame + 1 < kSheetFrames) ||
                              (rowsOrCells(d) && sheet.firstFrame() + 2 * selectionHeight(d) < kSheetFrames));
    case ID_SHEET_SELECTION_HALVE:
        return visible(d) && rowsOrCells(d) && selectionHeight(d) % 2 == 0 &&
               sheet.firstFrame() + selectionHeight(d) / 2 < kSheetFrames;
    // The search returning the frame it started from counts as no number found. GoToNumber relies
    // on the same convention.
    case ID_PREVIOUS_NUMBER: return sheet.FindPreviousNumberFrame(layout.cursorFrame) != layout.cursorFrame;
    case ID_NEXT_NUMBER: return sheet.FindNextNumberFrame(layout.cursorFrame) != layout.cursorFrame;
    case ID_SHEET_SELECT_TO_PREVIOUS_NUMBER:
        return visible(d) && sheet.FindPreviousNumberFrame(layout.cursorFrame) != layout.cursorFrame;
    case ID_SHEET_SELECT_TO_NEXT_NUMBER:
        return visible(d) && sheet.FindNextNumberFrame(layout.cursorFrame) != layout.cursorFrame;
    case ID_SHEET_LAYER_SHOW: return sheet.AnyLayerHiddenDiffers(false);
    case ID_SHEET_LAYER_HIDE: return sheet.AnyLayerHiddenDiffers(true);
    case ID_SHEET_LAYER_INSERT_LEFT:
    case ID_SHEET_LAYER_INSERT_RIGHT:
    case ID_SHEET_GO_TO_ROW: return true;
    // Deletion takes whole layers, so a frame selection disables it. A cell selection is allowed
    // because runLayers widens it to layers first.
    case ID_SHEET_LAYER_DELETE: return !(sheet.isSelected() && sheet.isFrameSelection());
    case ID_SHEET_ENCODE_AND_PLAY: return canEncode(d);
    case ID_EDIT_COPY:
    case ID_EDIT_COPY_SELECTION:
    case ID_EDIT_CUT: return copyable(d);
    case ID_EDIT_PASTE: return visible(d) && clip.hasCells();
    case ID_EDIT_PASTE_SELECTION: return visible(d) && clip.hasShape();
    case ID_EDIT_CLEAR_CLIPBOARD: return clip.hasCells() || clip.hasShape();
    case ID_EDIT_UNDO: return d.document->CanUndo();
    // Redo is off while a number is being typed. That is why the redo branch of runClipboard,
    // unlike undo, has no typed input to commit, which could itself record a change.
    case ID_EDIT_REDO: return !d.isTyping() && d.document->CanRedo();
    case ID_SHEET_INSERT_ROWS: return d.IsCursorInSheet();
    case ID_SHEET_REPEAT_INPUT: return oneLayerSelection(d);
    case ID_SHEET_SET_EMPTY:
    case ID_SHEET_SET_CONTINUE:
    case ID_SHEET_ENTER:
    case ID_SHEET_BACKSPACE:
    case ID_SHEET_ESCAPE: return visible(d);
    case ID_SHEET_INSERT_CEL:
    case ID_SHEET_INCREMENT: return stepUpTest(d);
    case ID_SHEET_DECREMENT: return stepDownTest(d);
    // Without a selection the cursor cell is deleted, so the cursor must be on an existing row.
    // With one, the selection must have a shape that can be copied.
    case ID_SHEET_DELETE_CEL:
        return visible(d) && ((!sheet.isSelected() && layout.cursorFrame < layout.rowCount) || copyable(d));
    default: break;
    }
    if (id >= ID_SHEET_INSERT_ROWS_1 && id <= ID_SHEET_INSERT_ROWS_24)
        return rowTest(d, rowCounts[id - ID_SHEET_INSERT_ROWS_1]);
    if (id >= ID_SHEET_SELECT_HEIGHT_1 && id <= ID_SHEET_SELECT_HEIGHT_9) {
        // The ids run from height 1 to height 9 in order, so the distance plus one is the height.
        // The block is measured from the anchor frame of a selection, or from the cursor: height 9
        // at frame 10 ends at frame 18. A layer selection fails both halves.
        const std::int32_t height = std::int32_t(id - ID_SHEET_SELECT_HEIGHT_1) + 1;
        return visible(d) && ((rowsOrCells(d) && sheet.anchorFrame() + height - 1 < kSheetFrames) ||
                              (!sheet.isSelected() && layout.cursorFrame + height - 1 < kSheetFrames));
    }
    return false;
}

// The downward step of the cell commands: the Down key's move of a
// selection (one frame without one).
void stepDown(Private& d) { d.Advance(false, false, false, false); }

// The plain movement keys act in two ways. With a selection they move it, through Advance or
// ShiftSelectionSideways; without one they move the cursor. The two fixed commands call Advance in
// both cases. The choice is made once, before anything moves.
void navigate(Private& d, UINT id)
{
    TimeSheetEditor& editor = *d.editor;
    const TimeSheetEditorLayout& layout = d.layout;
    const bool hasSelection = d.sheet().isSelected();
    switch (id) {
    case ID_SHEET_MOVE_UP: return hasSelection ? d.Advance(true, false, false, false) : d.MoveCursorRows(-1);
    case ID_SHEET_MOVE_DOWN: return hasSelection ? d.Advance(false, false, false, false) : d.MoveCursorRows(1);
    case ID_SHEET_MOVE_LEFT:
        return hasSelection ? d.ShiftSelectionSideways(true)
                            : editor.MoveCursorTo(layout.cursorLayer - 1, layout.cursorFrame, false, true);
    case ID_SHEET_MOVE_RIGHT:
        return hasSelection ? d.ShiftSelectionSideways(false)
                            : editor.MoveCursorTo(layout.cursorLayer + 1, layout.cursorFrame, false, true);
    case ID_SHEET_MOVE_PAGE_UP:
        return hasSelection
                   ? d.Advance(true, true, false, false)
                   : editor.MoveCursorTo(layout.cursorLayer, layout.cursorFrame - layout.visibleRows, true, true);
    case ID_SHEET_MOVE_PAGE_DOWN:
        return hasSelection
                   ? d.Advance(false, true, false, false)
                   : editor.MoveCursorTo(layout.cursorLayer, layout.cursorFrame + layout.visibleRows, true, true);
    case ID_SHEET_MOVE_HOME:
        return hasSelection ? d.Advance(true, false, true, false)
                            : editor.MoveCursorTo(layout.cursorLayer, 0, true, true);
    case ID_SHEET_MOVE_END:
        if (hasSelection)
            return d.Advance(false, false, true, false);
        // The cursor goes to the bottom visible row first and then to rowCount, one past the last
        // row index. That target is legal because the cursor may stand below the existing rows.
        // ExtendSelection makes the same two moves.
        editor.MoveCursorTo(layout.cursorLayer, layout.topRow + layout.visibleRows - 1, false, true);
        return editor.MoveCursorTo(layout.cursorLayer, layout.rowCount, true, true);
    case ID_SHEET_MOVE_UP_FIXED: return d.Advance(true, false, false, true);
    case ID_SHEET_MOVE_DOWN_FIXED: return d.Advance(false, false, false, true);
    default: return;
    }
}

// Every branch but redo and clearing the clipboard commits typed input first, so that the
// operation works on the sheet with the entry in it. Branches that leave the cells and the
// selection alone return early; the others break to the shared scroll bar update and redraw at the
// end.
void runClipboard(Private& d, UINT id)
{
    TimeSheetData& sheet = d.sheet();
    TimeSheetDocument& doc = *d.document;
    switch (id) {
    case ID_EDIT_COPY:
        d.CommitTypedInput(true);
        if (sheet.CopySelection())
            d.notify(TimeSheetHint::CellsCopied);
        return;
    case ID_EDIT_COPY_SELECTION:
        d.CommitTypedInput(true);
        if (sheet.CopySelectionShape())
            d.notify(TimeSheetHint::ShapeCopied);
        return;
    case ID_EDIT_CUT:
        d.CommitTypedInput(true);
        // The copy must come before the cells are overwritten with 0, otherwise the clip would
        // receive the emptied cells.
        sheet.CopySelection();
        sheet.SetSelectedCells(0, 0);
        doc.RecordChange(TimeSheetChange::Cut, 0, TimeSheetHint::CellsCut);
        break;
    case ID_EDIT_PASTE:
        d.CommitTypedInput(true);
        // An existing selection is the paste target as it stands. Otherwise the cursor cell is
        // selected to give Paste a target. That selection stays after a successful paste and is
        // cleared after a failed one, so a refused paste leaves no trace.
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
    case ID_EDIT_PASTE_SELECTION:
        d.CommitTypedInput(true);
        // The old selection is cleared first so that the next call starts a new one at the cursor
        // cell and does not extend the old one. The shape is then pasted from there.
        d.selectionChanged(sheet.ClearSelection());
        d.selectionChanged(sheet.SelectCellsTo(d.layout.cursorLayer, d.layout.cursorFrame));
        if (sheet.PasteSelectionShape())
            d.notify(TimeSheetHint::ShapePasted);
        break;
    case ID_EDIT_CLEAR_CLIPBOARD:
        TimeSheetData::ClearClip();
        d.notify(TimeSheetHint::ClipCleared);
        return;
    case ID_EDIT_UNDO:
        d.CommitTypedInput(true);
        doc.Undo();
        // Undo can change the sheet and its selection beneath the cursor, so the cursor is brought
        // back in line before the scroll bars are computed and the grid is drawn.
        d.KeepCursorInSelection();
        break;
    case ID_EDIT_REDO:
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
    // The sheet's cell operations work on the selection, so the cursor cell is selected for the
    // length of the call. The clear afterwards runs whether or not the operation changed anything.
    d.selectionChanged(sheet.SelectCellsTo(d.layout.cursorLayer, d.layout.cursorFrame));
    operation();
    d.selectionChanged(sheet.ClearSelection());
}

// The cell commands share the typed entry in layout.typedNumber and layout.typedLetter. Values
// from 1 up are a number being typed, 0 stands for an empty cell, -1 for a continued one, and -2
// is what Escape and deleting the last digit leave behind. Branches that return do their own
// repainting; the others use the update at the end.
void runCells(Private& d, UINT id)
{
    TimeSheetData& sheet = d.sheet();
    TimeSheetDocument& doc = *d.document;
    TimeSheetEditorLayout& layout = d.layout;
    switch (id) {
    case ID_SHEET_SET_EMPTY:
    case ID_SHEET_SET_CONTINUE:
        // The command acts as if the value had been typed: it sets the entry and commits it, so
        // these cells go through the same path as keyboard input. The commit must come before
        // stepDown, while the cursor or selection is still on the target cells.
        layout.typedNumber = id == ID_SHEET_SET_EMPTY ? 0 : -1;
        layout.typedLetter = 0;
        d.invalidateAll();
        d.CommitTypedInput(true);
        stepDown(d);
        d.UpdateScrollBars();
        return;
    case ID_SHEET_INSERT_CEL:
        d.CommitTypedInput(true);
        // The insertion acts on the selection or the cursor cell, and a change is recorded only
        // when the sheet reports one. The step down follows in both cases.
        onSelectionOrCursor(d, [&] {
            if (sheet.InsertCells())
                doc.RecordChange(TimeSheetChange::InsertCells, 0, TimeSheetHint::CellsInserted);
        });
        stepDown(d);
        break;
    case ID_SHEET_DELETE_CEL:
        d.CommitTypedInput(true);
        onSelectionOrCursor(d, [&] {
            if (sheet.DeleteCells())
                doc.RecordChange(TimeSheetChange::DeleteCells, 0, TimeSheetHint::CellsDeleted);
        });
        break;
    case ID_SHEET_ENTER:
        if (d.isTyping())
            d.CommitTypedInput(true);
        stepDown(d);
        return;
    case ID_SHEET_INCREMENT:
    case ID_SHEET_DECREMENT: {
        const bool up = id == ID_SHEET_INCREMENT;
        // With nothing being typed the sheet steps the numbers of the selection itself. A
        // selection made here for the cursor cell is kept, unlike in onSelectionOrCursor, so
        // stepDown then moves that selection. The direction is recorded as 1 for up and 0 for
        // down.
        if (!d.isTyping()) {
            if (!sheet.isSelected())
                d.selectionChanged(sheet.SelectCellsTo(layout.cursorLayer, layout.cursorFrame));
            if (sheet.StepNumberFromAbove(up)) {
                doc.RecordChange(TimeSheetChange::StepNumber, up ? 1 : 0, TimeSheetHint::NumbersStepped);
                stepDown(d);
            }
            return;
        }
        // The false argument sets this commit apart from the others: the entry is read again after
        // the step, so the next value continues from whatever number the commit leaves. A typed 5
        // that is still there is written, and 6 or 4 is then offered at the new position.
        d.CommitTypedInput(false);
        stepDown(d);
        // Typed numbers stay between 1 and 999. Stepping up from 999 or down from 1 ends the entry
        // with -2, while 998 still goes to 999. The letter is dropped because it belonged to the
        // previous number.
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
    case ID_SHEET_BACKSPACE: {
        // Backspace removes the letter first and then one digit at a time: 12 becomes 1, and 1
        // becomes 0 by the division, which is turned into -2 at once because 0 would mean an empty
        // cell.
        if (layout.typedNumber >= 1) {
            if (layout.typedLetter != 0)
                layout.typedLetter = 0;
            else if ((layout.typedNumber /= 10) == 0)
                layout.typedNumber = -2;
            d.invalidateAll();
            return;
        }
        // Without digits Backspace cycles through the special entries the sheet allows. With both
        // allowed the order is -2, -1, 0 and back to -2. With only empty allowed it alternates
        // between -2 and 0, with only hold between -2 and -1, and with neither an entry of -2
        // stays.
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
    case ID_SHEET_ESCAPE:
        // The first Escape drops only the typed entry, without writing it to the sheet. The
        // selection is released by an Escape pressed when nothing is being typed.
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
    if (id >= ID_SHEET_INSERT_ROWS_1 && id <= ID_SHEET_INSERT_ROWS_24) {
        d.InsertRows(rowCounts[id - ID_SHEET_INSERT_ROWS_1]);
        return;
    }
    if (id == ID_SHEET_INSERT_ROWS) {
        d.CommitTypedInput(true);
        // The mark is set and painted before the dialog opens, so it can be seen while the user
        // enters a count, and it is removed and repainted on every outcome. A cancelled dialog
        // returns -1, and a count of 0 inserts nothing either.
        d.rowInsertMark = true;
        d.repaintAll();
        const std::int32_t rows = d.AskSecondsAndFrames(IDS_SHEET_INSERT_TITLE);
        if (rows > 0)
            d.InsertRows(rows);
        d.rowInsertMark = false;
        d.repaintAll();
        return;
    }
    if (id == ID_SHEET_GO_TO_ROW) {
        d.CommitTypedInput(true);
        const std::int32_t frame = d.AskSecondsAndFrames(IDS_SHEET_JUMP_TITLE);
        // Frame 0 is a valid target here, while a cancelled dialog gives -1 and fails the lower
        // bound. The selection is cleared only once the target is accepted, so a cancelled or
        // excessive jump leaves it alone.
        if (frame >= 0 && frame <= kLastSheetFrame) {
            d.ClearSelection(true);
            d.editor->MoveCursorTo(layout.cursorLayer, frame, true, true);
        }
        return;
    }
    // What is left is ID_SHEET_REPEAT_INPUT, over the selection as it
    // stands: frames past the sheet's end are filled too.
    std::int32_t firstLayer, firstFrame, lastLayer, lastFrame;
    if (!sheet.GetSelectionRange(firstLayer, firstFrame, lastLayer, lastFrame, false) || firstLayer != lastLayer)
        return;
    // The frame column comes first, then the layers at equal width, less the horizontal scroll.
    // For layer 2 without scrolling this is FrameColumnWidth + 2 * ColumnWidth. The dialog is
    // anchored two units past the right edge of that column, level with the first selected frame.
    const std::int32_t columnLeft =
        firstLayer * TimeSheetEditor::ColumnWidth + TimeSheetEditor::FrameColumnWidth - layout.horizontalOffset;
    const CPoint anchor =
        d.toScreen(CPoint{columnLeft + TimeSheetEditor::ColumnWidth + 2,
                          TimeSheetEditor::HeaderHeight + (firstFrame - layout.topRow) * TimeSheetEditor::RowHeight});
    RepeatValues values = repeatValues();
    TimeSheetInputNoDlg dialog(values.start, values.end, values.interval, anchor);
    if (dialog.DoModal() != IDOK)
        return;
    // The change is recorded and the values remembered only when the sheet took the input. The
    // next dialog in any editor then starts from them.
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
    case ID_SHEET_LAYER_SHOW:
    case ID_SHEET_LAYER_HIDE: d.SetLayersHidden(id == ID_SHEET_LAYER_HIDE); return;
    case ID_SHEET_LAYER_INSERT_LEFT: {
        d.CommitTypedInput(true);
        d.leftInsertMark = true;
        // Remembers whether the selection was made here, so that only a temporary one is cleared
        // later. The && skips the call when a selection already exists, which then decides where
        // the layer goes.
        const bool madeSelection = !sheet.isSelected() && d.selectionChanged(sheet.SelectLayersTo(layout.cursorLayer));
        d.repaintAll();
        if (sheet.AddLayerLeft(doc.GetCutPath(), dialogOwner())) {
            doc.RecordChange(snapshotCode, 0, TimeSheetHint::SheetReplaced);
            // A layer inserted on the left pushes the cursor's layer one place to the right, so
            // the cursor moves along and stays on the same content. An insertion on the right
            // needs no such move.
            d.editor->MoveCursorTo(layout.cursorLayer + 1, layout.cursorFrame, true, true);
        }
        if (madeSelection)
            d.selectionChanged(sheet.ClearSelection());
        d.leftInsertMark = false;
        d.redraw();
        return;
    }
    case ID_SHEET_LAYER_INSERT_RIGHT: {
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
    case ID_SHEET_LAYER_DELETE: {
        d.CommitTypedInput(true);
        if (!sheet.isSelected()) {
            d.selectionChanged(sheet.SelectLayersTo(layout.cursorLayer));
        } else if (sheet.isCellSelection()) {
            // A cell selection is rebuilt as a layer selection from its anchor layer to its
            // current layer, which keeps its direction. Both layers must be read before the clear.
            // A frame selection cannot get here, as the enable rule refuses it.
            const std::int32_t anchor = sheet.anchorLayer(), current = sheet.currentLayer();
            d.selectionChanged(sheet.ClearSelection());
            d.selectionChanged(sheet.SelectLayersTo(anchor));
            d.selectionChanged(sheet.SelectLayersTo(current));
        }
        d.redraw();
        // A selection that covers every layer is not deleted, so at least one layer remains. With
        // five layers, 0 to 4 stops here and 1 to 4 goes on. The selection made above stays
        // visible.
        if (sheet.firstLayer() <= 0 && sheet.lastLayer() >= sheet.layerCount() - 1)
            return;
        const CPoint anchor =
            d.toScreen(CPoint{layout.width / 2, TimeSheetEditor::HeaderHeight + TimeSheetEditor::RowHeight});
        if (sheet.RemoveSelectedLayers(true, 2, QPoint(anchor.x, anchor.y)))
            doc.RecordChange(snapshotCode, 0, TimeSheetHint::SheetReplaced);
        return;
    }
    // Only a preview that really is a TolmiView can tell which image kind it shows; with any other
    // preview the cast gives null and nothing is played.
    case ID_SHEET_ENCODE_AND_PLAY: {
        // The movie takes the kind of image the preview shows.
        if (const auto* preview = dynamic_cast<const TolmiView*>(d.preview))
            doc.EncodeAndPlay(preview->GetShownImageKind());
        return;
    }
    default: return;
    }
}

// Maps each selection command to its operation below. The named cases are tried first, then the
// extend and height ranges, and an id that fits none of them does nothing.
void runSelection(Private& d, UINT id)
{
    switch (id) {
    case ID_SELECT_ALL: return d.SelectAll();
    case ID_SHEET_SELECT_LAYER: return d.SelectLayer();
    case ID_SHEET_SELECT_CEL_RUN: return d.SelectRunAtCursor(false);
    case ID_SHEET_SELECT_COMBINATION_RUN: return d.SelectRunAtCursor(true);
    case ID_SELECTION_RELEASE: return d.CancelSelection();
    case ID_SHEET_SELECTION_DOUBLE: return d.DoubleSelection();
    case ID_SHEET_SELECTION_HALVE: d.ScaleSelection(false); return d.UpdateScrollBars();
    case ID_PREVIOUS_NUMBER: return d.GoToNumber(false, false);
    case ID_NEXT_NUMBER: return d.GoToNumber(true, false);
    case ID_SHEET_SELECT_TO_PREVIOUS_NUMBER: return d.GoToNumber(false, true);
    case ID_SHEET_SELECT_TO_NEXT_NUMBER: return d.GoToNumber(true, true);
    default: break;
    }
    if (id >= ID_SHEET_EXTEND_UP && id <= ID_SHEET_EXTEND_END)
        return d.ExtendSelection(id);
    if (id >= ID_SHEET_SELECT_HEIGHT_1 && id <= ID_SHEET_SELECT_HEIGHT_9)
        return d.SetSelectionHeight(std::int32_t(id - ID_SHEET_SELECT_HEIGHT_1) + 1);
}

// These group tests decide which run function gets an id. Most compare ranges, so they depend on
// the numeric order in resource_ids.h. When ids are added or moved, check the bounds here and in
// the message map together.
bool isNavigation(UINT id) { return id >= ID_SHEET_MOVE_UP && id <= ID_SHEET_MOVE_DOWN_FIXED; }
bool isSelectionCommand(UINT id)
{
    // commandById asks this test last, so an id that also falls into an earlier group is handled
    // there.
    return (id >= ID_SELECT_ALL && id <= ID_SHEET_SELECT_TO_NEXT_NUMBER) ||
           (id >= ID_SHEET_SELECT_HEIGHT_1 && id <= ID_SHEET_SELECT_HEIGHT_9);
}
bool isClipboard(UINT id)
{
    return id == ID_EDIT_COPY || id == ID_EDIT_CUT || id == ID_EDIT_PASTE || id == ID_EDIT_UNDO || id == ID_EDIT_REDO ||
           id == ID_EDIT_COPY_SELECTION || id == ID_EDIT_PASTE_SELECTION || id == ID_EDIT_CLEAR_CLIPBOARD;
}
bool isCells(UINT id) { return id >= ID_SHEET_SET_EMPTY && id <= ID_SHEET_ESCAPE; }
bool isRows(UINT id)
{
    return (id >= ID_SHEET_INSERT_ROWS_1 && id <= ID_SHEET_GO_TO_ROW) || id == ID_SHEET_REPEAT_INPUT;
}
bool isLayers(UINT id)
{
    return (id >= ID_SHEET_LAYER_SHOW && id <= ID_SHEET_LAYER_DELETE) || id == ID_SHEET_ENCODE_AND_PLAY;
}
// Whether the work tests only part of its rule (it checks its own steps).
bool checksItself(UINT id)
{
    // GoToNumber searches again after committing typed input and gives up when no other frame is
    // found, so the full rule is not needed first. For encode and play commandById tests the
    // preview separately.
    return id == ID_SHEET_ENCODE_AND_PLAY || (id >= ID_PREVIOUS_NUMBER && id <= ID_NEXT_NUMBER) ||
           id == ID_SHEET_SELECT_TO_PREVIOUS_NUMBER || id == ID_SHEET_SELECT_TO_NEXT_NUMBER;
}
} // namespace

// ---- the selection operations

void TimeSheetEditorPrivate::redraw() { invalidateAll(); }

// The old selection is cleared first, since SelectCellsTo extends a selection that exists. The
// first call then sets the anchor at the top left cell and the second stretches the block to the
// last layer and row.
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
    // When the sheet finds a run, the cursor moves to the selection's current frame, so that the
    // cursor and the moving end of the selection agree for later extension. Without a run the
    // cursor stays.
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
    // The cell under the cursor becomes the anchor before the cursor moves; the call after the
    // switch stretches the selection to the new position. Swapping the two would lose the starting
    // cell.
    if (!sheet().isSelected())
        SelectCellsToCursor(false);
    switch (id) {
    case ID_SHEET_EXTEND_UP: MoveCursorRows(-1); break;
    case ID_SHEET_EXTEND_DOWN: MoveCursorRows(1); break;
    case ID_SHEET_EXTEND_LEFT: editor->MoveCursorTo(layout.cursorLayer - 1, layout.cursorFrame, false, true); break;
    case ID_SHEET_EXTEND_RIGHT: editor->MoveCursorTo(layout.cursorLayer + 1, layout.cursorFrame, false, true); break;
    case ID_SHEET_EXTEND_PAGE_UP:
        editor->MoveCursorTo(layout.cursorLayer, layout.cursorFrame - layout.visibleRows, true, true);
        break;
    case ID_SHEET_EXTEND_PAGE_DOWN:
        editor->MoveCursorTo(layout.cursorLayer, layout.cursorFrame + layout.visibleRows, true, true);
        break;
    case ID_SHEET_EXTEND_HOME: editor->MoveCursorTo(layout.cursorLayer, 0, true, true); break;
    case ID_SHEET_EXTEND_END:
        editor->MoveCursorTo(layout.cursorLayer, layout.topRow + layout.visibleRows - 1, false, true);
        editor->MoveCursorTo(layout.cursorLayer, layout.rowCount, true, true);
        break;
    default: return;
    }
    SelectCellsToCursor(true);
    // A sideways step leaves the row unchanged, so the scroll bars are updated only for the other
    // directions.
    if (id != ID_SHEET_EXTEND_LEFT && id != ID_SHEET_EXTEND_RIGHT)
        UpdateScrollBars();
}

void TimeSheetEditorPrivate::DoubleSelection()
{
    // Without a selection the cursor cell becomes one of height 1, which doubling turns into 2.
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
    // The anchor stays and only the current end moves, in whichever direction the selection was
    // made. Anchor 10 and current 13 have height 4: doubling moves the end to 17 and halving to
    // 11. Made upward, with anchor 13 and current 10, the ends are 6 and 12. An odd height cannot
    // be halved.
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
    // An end above the sheet, or beyond kSheetFrames less the visible rows, is refused before the
    // selection is touched. This bound is tighter than the enable rule for doubling, so an enabled
    // command can still leave everything as it was.
    if (frame < 0 || frame > kSheetFrames - layout.visibleRows)
        return;
    TimeSheetData& sheet = this->sheet();
    if (sheet.isFrameSelection()) {
        // A frame selection is rebuilt from its anchor frame, and the cursor keeps its layer. For
        // cells the anchor and current layers are saved before the clear, and the cursor goes to
        // the current layer.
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
    // The cursor and scroll bars follow only when the sheet reports a changed selection, so asking
    // for the height it already has moves nothing.
    if (selectionChanged(sheet().SetSelectionHeight(std::uint32_t(count)))) {
        editor->MoveCursorTo(layout.cursorLayer, sheet().currentFrame(), true, true);
        UpdateScrollBars();
    }
}

void TimeSheetEditorPrivate::GoToNumber(bool next, bool selecting)
{
    if (!document)
        return;
    // The commit comes before the search, so the search runs on the sheet as it stands after the
    // typed entry was dealt with.
    CommitTypedInput(true);
    const TimeSheetData& sheet = this->sheet();
    const std::int32_t from = layout.cursorFrame;
    const std::int32_t target = next ? sheet.FindNextNumberFrame(from) : sheet.FindPreviousNumberFrame(from);
    if (target == from || target < 0 || target >= layout.rowCount)
        return;
    // When selecting without a selection, the cursor cell is selected before the move to serve as
    // the anchor; the call after the move then extends it to the number found. When not selecting,
    // an existing selection is carried along to the cursor.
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
    // The whole block shifts so that its first frame lands on the cursor, keeping its size and
    // direction. With anchor 8, current 5 and the cursor at 12 the shift is 7, giving anchor 15
    // and current 12. A layer selection has no frame position to move and is skipped.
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
    // The selection jumps by its own width, so the new block lies directly beside the old one.
    // With eight layers, anchor 2 and current 4 move right to 5 and 7; moving left would give -1
    // for the anchor and is refused before anything changes.
    const std::int32_t width = std::abs(anchorLayer - currentLayer) + 1, step = leftward ? -width : width;
    const std::int32_t newAnchor = anchorLayer + step, newCurrent = currentLayer + step;
    const std::int32_t leftmost = std::min(newAnchor, newCurrent), rightmost = std::max(newAnchor, newCurrent);
    if (leftmost < 0 || rightmost > layout.layerCount - 1)
        return;
    SetSelection(newAnchor, newCurrent, anchorFrame, currentFrame, false);
    // The cursor visits the leading edge of the block first and then, if that is not the current
    // corner, returns to that corner. Anchor 4 and current 2 moved right give 7 and 5, so it goes
    // to layer 7 and then to 5.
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
        // Without a selection the cursor's layer is selected for the call and released on both
        // paths. If no flag changed, nothing is recorded and the cursor frame is not shown again.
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
    // Tested again because the count may come from the dialog, which the enable rule for that
    // command could not know. The fixed counts pass the same test twice.
    if (!rowTest(*this, rows))
        return;
    CommitTypedInput(true);
    TimeSheetData& sheet = this->sheet();
    selectionChanged(sheet.ClearSelection());
    // The rows to insert are expressed as a frame selection starting at the cursor: 3 rows at
    // frame 10 select 10 to 12, and InsertCells works on that. A single row needs no second call.
    // The selection stays afterwards.
    selectionChanged(sheet.SelectFramesTo(layout.cursorFrame));
    if (rows > 1)
        selectionChanged(sheet.SelectFramesTo(layout.cursorFrame + rows - 1));
    if (sheet.InsertCells())
        document->RecordChange(TimeSheetChange::InsertCells, 0, TimeSheetHint::CellsInserted);
    invalidateAll();
}

std::int32_t TimeSheetEditorPrivate::AskSecondsAndFrames(UINT titleId)
{
    // The dialog opens just under the cursor's row. If that point is scrolled out of the client
    // area, it opens under the first row beside the frame column instead.
    CPoint at{0, TimeSheetEditor::HeaderHeight + (layout.cursorFrame - layout.topRow) * TimeSheetEditor::RowHeight +
                     TimeSheetEditor::RowHeight};
    if (!layout.client.PtInRect(at.x, at.y))
        at = CPoint{TimeSheetEditor::FrameColumnWidth, TimeSheetEditor::HeaderHeight + TimeSheetEditor::RowHeight};
    const std::int32_t rate = sheet().movie().frameRate;
    TimeSheetSecKomaDlg dialog(titleId, rate, toScreen(at));
    if (dialog.DoModal() != IDOK)
        return -1;
    // Seconds are converted with the movie's frame rate: at 24 frames, 2 seconds and 3 frames give
    // 51. Since 0 is a possible answer, cancelling is reported as -1, and callers must test for
    // it.
    return dialog.seconds() * rate + dialog.frames();
}

// ---- the window's side

bool TimeSheetEditor::commandById(UINT id)
{
    TimeSheetEditorPrivate& d = *d_;
    RunInErrorLadderBox({editorSource, __LINE__, {}, {}}, [&] {
        // The rule is tested again because the key handlers and Play call this function directly,
        // without a preceding update of the user interface.
        if (!d.document || (!checksItself(id) && !enabled(d, id)))
            return;
        if (isNavigation(id)) {
            if (d.isTyping()) {
                d.CommitTypedInput(true);
                if (id == ID_SHEET_MOVE_UP)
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
            if (id == ID_SHEET_ENCODE_AND_PLAY && !d.preview)
                return;
            runLayers(d, id);
        } else if (isSelectionCommand(id)) {
            runSelection(d, id);
        }
    });
    // The result is true even when the rule refused the command, so the id counts as handled and,
    // as usual for extended command handlers, is not routed further.
    return true;
}

void TimeSheetEditor::updateById(CCmdUI* ui)
{
    // Starts as false, so if the rule fails with an error that the ladder handles, the item is
    // shown disabled. Enable and SetCheck run after the ladder and so still take place.
    bool on = false;
    RunInErrorLadderBox({editorSource, __LINE__, {}, {}}, [&] { on = enabled(*d_, ui->m_nID); });
    ui->Enable(on);
    ui->SetCheck(0);
}

// These named entry points only forward a fixed id, so direct calls get the same rule test, error
// handling and preview update as a menu or key command.
void TimeSheetEditor::OnCursorUp() { commandById(ID_SHEET_MOVE_UP); }
void TimeSheetEditor::OnCursorDown() { commandById(ID_SHEET_MOVE_DOWN); }
void TimeSheetEditor::OnCursorLeft() { commandById(ID_SHEET_MOVE_LEFT); }
void TimeSheetEditor::OnCursorRight() { commandById(ID_SHEET_MOVE_RIGHT); }
void TimeSheetEditor::OnPageUp() { commandById(ID_SHEET_MOVE_PAGE_UP); }
void TimeSheetEditor::OnPageDown() { commandById(ID_SHEET_MOVE_PAGE_DOWN); }
void TimeSheetEditor::OnCursorHome() { commandById(ID_SHEET_MOVE_HOME); }
void TimeSheetEditor::OnCursorEnd() { commandById(ID_SHEET_MOVE_END); }
void TimeSheetEditor::OnRowUp() { commandById(ID_SHEET_MOVE_UP_FIXED); }
void TimeSheetEditor::OnRowDown() { commandById(ID_SHEET_MOVE_DOWN_FIXED); }
void TimeSheetEditor::OnUpdateCursorUp(CCmdUI* ui) { updateById(ui); }
void TimeSheetEditor::OnUpdateCursorDown(CCmdUI* ui) { updateById(ui); }
void TimeSheetEditor::OnUpdateCursorLeft(CCmdUI* ui) { updateById(ui); }
void TimeSheetEditor::OnUpdateCursorRight(CCmdUI* ui) { updateById(ui); }
void TimeSheetEditor::OnUpdatePageUp(CCmdUI* ui) { updateById(ui); }
void TimeSheetEditor::OnUpdatePageDown(CCmdUI* ui) { updateById(ui); }
void TimeSheetEditor::OnUpdateCursorEnd(CCmdUI* ui) { updateById(ui); }
void TimeSheetEditor::OnPreviousNumber() { commandById(ID_PREVIOUS_NUMBER); }
void TimeSheetEditor::OnNextNumber() { commandById(ID_NEXT_NUMBER); }
void TimeSheetEditor::OnUpdatePreviousNumber(CCmdUI* ui) { updateById(ui); }
void TimeSheetEditor::OnUpdateNextNumber(CCmdUI* ui) { updateById(ui); }
void TimeSheetEditor::Play() { commandById(ID_SHEET_ENCODE_AND_PLAY); }

// Each command range has a matching update range below it. A new command needs its id covered by
// both, a case in enabled and a place in one of the group tests; without the last, commandById
// accepts the id but does no work.
const MessageMap* TimeSheetEditor::GetThisMessageMap()
{
    static constexpr MessageMapEntry entries[] = {
        onCommandRangeEx<&TimeSheetEditor::commandById>(ID_EDIT_COPY_SELECTION, ID_EDIT_COPY_SELECTION),
        onCommandRangeEx<&TimeSheetEditor::commandById>(ID_EDIT_PASTE_SELECTION, ID_EDIT_PASTE_SELECTION),
        onCommandRangeEx<&TimeSheetEditor::commandById>(ID_EDIT_CLEAR_CLIPBOARD, ID_EDIT_CLEAR_CLIPBOARD),
        onCommandRangeEx<&TimeSheetEditor::commandById>(ID_SELECT_ALL, ID_SELECT_ALL),
        onCommandRangeEx<&TimeSheetEditor::commandById>(ID_SELECTION_RELEASE, ID_SELECTION_RELEASE),
        onCommandRangeEx<&TimeSheetEditor::commandById>(ID_SHEET_SELECT_LAYER, ID_SHEET_SELECTION_HALVE),
        onCommandRangeEx<&TimeSheetEditor::commandById>(ID_SHEET_EXTEND_UP, ID_SHEET_EXTEND_END),
        onCommandRangeEx<&TimeSheetEditor::commandById>(ID_PREVIOUS_NUMBER, ID_NEXT_NUMBER),
        onCommandRangeEx<&TimeSheetEditor::commandById>(ID_SHEET_SELECT_TO_PREVIOUS_NUMBER,
                                                        ID_SHEET_SELECT_TO_NEXT_NUMBER),
        onCommandRangeEx<&TimeSheetEditor::commandById>(ID_SHEET_ENCODE_AND_PLAY, ID_SHEET_ENCODE_AND_PLAY),
        onCommandRangeEx<&TimeSheetEditor::commandById>(ID_SHEET_LAYER_SHOW, ID_SHEET_LAYER_DELETE),
        onCommandRangeEx<&TimeSheetEditor::commandById>(ID_SHEET_INSERT_ROWS_1, ID_SHEET_ESCAPE),
        onCommandRangeEx<&TimeSheetEditor::commandById>(ID_SHEET_REPEAT_INPUT, ID_SHEET_MOVE_DOWN_FIXED),
        onCommandRangeEx<&TimeSheetEditor::commandById>(ID_SHEET_SELECT_HEIGHT_1, ID_SHEET_SELECT_HEIGHT_9),
        onCommandRangeEx<&TimeSheetEditor::commandById>(ID_EDIT_COPY, ID_EDIT_CUT),
        onCommandRangeEx<&TimeSheetEditor::commandById>(ID_EDIT_PASTE, ID_EDIT_PASTE),
        onCommandRangeEx<&TimeSheetEditor::commandById>(ID_EDIT_UNDO, ID_EDIT_REDO),
        onUpdateRange<&TimeSheetEditor::updateById>(ID_EDIT_COPY_SELECTION, ID_EDIT_COPY_SELECTION),
        onUpdateRange<&TimeSheetEditor::updateById>(ID_EDIT_PASTE_SELECTION, ID_EDIT_PASTE_SELECTION),
        onUpdateRange<&TimeSheetEditor::updateById>(ID_EDIT_CLEAR_CLIPBOARD, ID_EDIT_CLEAR_CLIPBOARD),
        onUpdateRange<&TimeSheetEditor::updateById>(ID_SELECT_ALL, ID_SELECT_ALL),
        onUpdateRange<&TimeSheetEditor::updateById>(ID_SELECTION_RELEASE, ID_SELECTION_RELEASE),
        onUpdateRange<&TimeSheetEditor::updateById>(ID_SHEET_SELECT_LAYER, ID_SHEET_SELECTION_HALVE),
        onUpdateRange<&TimeSheetEditor::updateById>(ID_SHEET_EXTEND_UP, ID_SHEET_EXTEND_END),
        onUpdateRange<&TimeSheetEditor::updateById>(ID_PREVIOUS_NUMBER, ID_NEXT_NUMBER),
        onUpdateRange<&TimeSheetEditor::updateById>(ID_SHEET_SELECT_TO_PREVIOUS_NUMBER, ID_SHEET_SELECT_TO_NEXT_NUMBER),
        onUpdateRange<&TimeSheetEditor::updateById>(ID_SHEET_ENCODE_AND_PLAY, ID_SHEET_ENCODE_AND_PLAY),
        onUpdateRange<&TimeSheetEditor::updateById>(ID_SHEET_LAYER_SHOW, ID_SHEET_LAYER_DELETE),
        onUpdateRange<&TimeSheetEditor::updateById>(ID_SHEET_INSERT_ROWS_1, ID_SHEET_ESCAPE),
        onUpdateRange<&TimeSheetEditor::updateById>(ID_SHEET_REPEAT_INPUT, ID_SHEET_MOVE_DOWN_FIXED),
        onUpdateRange<&TimeSheetEditor::updateById>(ID_SHEET_SELECT_HEIGHT_1, ID_SHEET_SELECT_HEIGHT_9),
        onUpdateRange<&TimeSheetEditor::updateById>(ID_EDIT_COPY, ID_EDIT_CUT),
        onUpdateRange<&TimeSheetEditor::updateById>(ID_EDIT_PASTE, ID_EDIT_PASTE),
        onUpdateRange<&TimeSheetEditor::updateById>(ID_EDIT_UNDO, ID_EDIT_REDO),
    };
    // The map refers to the entries and the caller gets its address, so both are static and
    // outlive the call. Naming the base class map lets messages without an entry here go on to
    // D2DWnd.
    static constexpr MessageMap map{&D2DWnd::GetThisMessageMap, entries};
    return &map;
}

} // namespace Kestrova
