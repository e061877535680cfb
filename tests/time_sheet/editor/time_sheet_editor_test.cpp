// The editor over a real document: grid metrics, typed cel numbers and
// their commit, the cursor, scrolling and the wheel, the commands' enable
// rules and results, undo and redo, the mouse and the context menus.
#include "time_sheet_editor_support.h"

#include "afx/app/winapp.h"
#include "afx/wnd/input_keys.h"
#include "afx/wnd/menu.h"
#include "common/app/app_base.h"
#include "time_sheet/time_sheet_editor_private.h"

#include <QScrollBar>

#include <gtest/gtest.h>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {
// Ten empty frames; the sheet keeps a leading empty run as holds.
const std::string tenHolds = "e,h,h,h,h,h,h,h,h,h";
// What layerText answers for an untouched tenHolds layer: the leading e reads back as a hold.
const std::string blank = "h,h,h,h,h,h,h,h,h,h";

// Layer text of count entries: "1", "h" and 4 give "1,h,h,h".
std::string repeat(const std::string& first, const std::string& rest, int count)
{
    std::string text = first;
    for (int i = 1; i < count; ++i)
        text += "," + rest;
    return text;
}
} // namespace

TEST(TimeSheetEditorMetrics, RowColumnAndHeaderFromFontAndIcon)
{
    struct Case {
        int point, icon, row, column, header;
    };
    // In these cases the column is 2.5 rows wide and the header 1.5 rows high: a row of 18 gives
    // 45 and 27, a row of 26 gives 65 and 39. The row follows the larger need, so at 16 pixel
    // icons a font of 10 points makes it 20 instead of 18.
    for (const Case& c : {Case{9, 16, 18, 45, 27}, Case{9, 24, 26, 65, 39}, Case{10, 16, 20, 50, 30}}) {
        const TimeSheetGridMetrics m = GridMetricsFor(c.point, c.icon);
        EXPECT_EQ(m.rowHeight, c.row) << c.point << "pt " << c.icon;
        EXPECT_EQ(m.columnWidth, c.column);
        EXPECT_EQ(m.frameColumnWidth, c.column);
        EXPECT_EQ(m.headerHeight, c.header);
    }
}

TEST(TimeSheetEditorTyping, TypedCelGoesIntoTheSelectionAsOneUndoStep)
{
    EditorHost host({tenHolds, tenHolds});
    host.select(0, 2, 0, 4);
    const auto entries = host.doc.undoList().size();
    host.type("12a");
    EXPECT_EQ(host.layout().typedNumber, 12);
    EXPECT_EQ(host.layout().typedLetter, 'a');
    EXPECT_EQ(host.layerText(0), blank) << "nothing is written before the commit";
    // The commit writes 12a at frame 2 and holds at 3 and 4. Frame 5 was blank and would now be
    // held by 12a, so it gets an explicit empty cell.
    host.command(37454);
    EXPECT_EQ(host.layerText(0), "h,h,12a,h,h,e,h,h,h,h");
    EXPECT_EQ(host.doc.undoList().size(), entries + 1);
    // -2 means nothing is typed: a commit empties the buffer.
    EXPECT_EQ(host.layout().typedNumber, -2);
    // Undo, then redo. Each is one command, so the cel, its holds and the closing empty cell
    // belong to a single step.
    host.command(57643);
    EXPECT_EQ(host.layerText(0), blank);
    host.command(57644);
    EXPECT_EQ(host.layerText(0), "h,h,12a,h,h,e,h,h,h,h");
}

TEST(TimeSheetEditorTyping, BufferRules)
{
    struct Case {
        const char* keys;
        int number;
        char letter;
    };
    // A fourth digit is dropped, so 1234 stays 123. A zero counts only after another digit, a
    // letter only after a number, and it is kept in lower case. After a letter further digits and
    // letters are ignored: both 1ab and 1a2 stay 1a.
    const Case cases[] = {
        {"1234", 123, 0}, {"999", 999, 0}, {"05", 5, 0},   {"10", 10, 0}, {"a1", 1, 0},
        {"1ab", 1, 'a'},  {"1a2", 1, 'a'}, {"1B", 1, 'b'}, {"0", -2, 0},  {"+", -2, 0},
    };
    for (const Case& c : cases) {
        // A new host for each case, so that no typing is left over from the one before.
        EditorHost host({tenHolds});
        host.type(c.keys);
        EXPECT_EQ(host.layout().typedNumber, c.number) << c.keys;
        EXPECT_EQ(host.layout().typedLetter, c.letter) << c.keys;
    }
}

TEST(TimeSheetEditorTyping, CommitWithoutSelectionWritesTheCursorCellAndSameValueRecordsNothing)
{
    EditorHost host({"5,h,h,h"});
    host.editor.MoveCursorTo(0, 2, false, true);
    host.type("7");
    host.command(37454);
    // The cel 7 takes frame 2 alone. Frame 3 held the 5 through frame 2, so it now names 5 itself.
    EXPECT_EQ(host.layerText(0), "5,h,7,5");
    EXPECT_FALSE(host.sheet().isSelected());
    EXPECT_EQ(host.layout().cursorFrame, 3) << "Enter steps down";
    const auto entries = host.doc.undoList().size();
    // Enter moved the cursor to frame 3, so it has to go back before the same value can be typed
    // over the same cell.
    host.editor.MoveCursorTo(0, 2, false, true);
    host.type("7");
    host.command(37454);
    EXPECT_EQ(host.doc.undoList().size(), entries) << "the cell held 7 already";
}

TEST(TimeSheetEditorTyping, MovingTheCursorOrLosingFocusCommits)
{
    EditorHost host({tenHolds});
    host.type("3");
    // Steps one row down and commits first: 3 goes into frame 0 and an empty cell closes it at
    // frame 1. The 4 is then typed at frame 1, and the loss of focus writes it there.
    host.command(37462);
    EXPECT_EQ(host.layerText(0), "3,e,h,h,h,h,h,h,h,h");
    host.type("4");
    host.editor.OnKillFocus(nullptr);
    EXPECT_EQ(host.layerText(0), "3,4,e,h,h,h,h,h,h,h");
}

TEST(TimeSheetEditorCursor, MoveClampsScrollsAndRepaintsOnlyTheRowBands)
{
    EditorHost host({tenHolds, tenHolds}, 400, 30);
    host.editor.MoveCursorTo(1, 500, false, false);
    host.editor.ScrollToRow(0, false);
    // Both values lie outside the grid. The layer is clamped to 0 and the frame to 32688, the last
    // one; with 30 visible rows that leaves 32688 - 29 = 32659 at the top.
    host.editor.MoveCursorTo(-3, 40000, false, false);
    EXPECT_EQ(host.layout().cursorLayer, 0);
    EXPECT_EQ(host.layout().cursorFrame, 32688);
    EXPECT_EQ(host.layout().topRow, 32688 - 29) << "from below the view the target is the bottom row";
    host.editor.MoveCursorTo(0, 50, false, false);
    // Moves the view away from the cursor, so the next move has to bring its target in from above.
    host.editor.ScrollToRow(100, false);
    host.editor.MoveCursorTo(0, 20, false, false);
    EXPECT_EQ(host.layout().topRow, 20) << "from above the view the target is the top row";

    EditorHost small({tenHolds}, 400, 30);
    small.editor.MoveCursorTo(0, 5, false, true);
    // Let the paint of that move happen, then one row down.
    small.editor.widget()->repaint();
    small.editor.MoveCursorTo(0, 6, false, true);
    // Copied before anything can paint and clear it. With rows of 18 and a header of 27 it runs
    // from y 117 to 153: the row the cursor left and the row it went to, over the whole width.
    const CRect pending = small.layout().pending;
    const int R = TimeSheetEditor::RowHeight, H = TimeSheetEditor::HeaderHeight;
    EXPECT_EQ(pending, CRect(0, H + 5 * R, small.layout().width, H + 7 * R)) << "the union of the two row bands";
}

TEST(TimeSheetEditorCursor, ScrollingMoveKeepsTheScreenRowAndAnimatesInSixPaints)
{
    EditorHost host({tenHolds}, 400, 30);
    host.editor.MoveCursorTo(0, 5, false, true);
    // Takes care of the paint still waiting from the move above, so that it isn't counted among
    // the animation's.
    host.editor.widget()->repaint();
    const int before = host.editor.drawCount();
    host.editor.MoveCursorTo(0, 100, true, true);
    // The cursor stood on screen row 5 with row 0 at the top, so the new top is 100 - 5 = 95.
    EXPECT_EQ(host.layout().topRow, 95) << "screen row 5 kept";
    EXPECT_EQ(host.editor.drawCount() - before, 6) << "five steps and the final state";
}

TEST(TimeSheetEditorCursor, ScrollToRowLimits)
{
    EditorHost host({tenHolds}, 400, 30);
    // Too far down: the top is brought back to 32658. A request for 32659 is taken as it is, since
    // its 30 rows end exactly on frame 32688.
    host.editor.ScrollToRow(32680, false);
    EXPECT_EQ(host.layout().topRow, 32658);
    host.editor.ScrollToRow(32659, false);
    EXPECT_EQ(host.layout().topRow, 32659);
    host.editor.ScrollToRow(-5, false);
    EXPECT_EQ(host.layout().topRow, 0);
}

TEST(TimeSheetEditorCursor, BlockMovesOfASelection)
{
    struct Case {
        UINT command;
        std::int32_t from, to, cursor, expectFirst;
    };
    // Selection of frames 10..13 (height 4), 30 visible rows.
    const Case cases[] = {
        {37462, 10, 13, 13, 14}, {37466, 10, 13, 13, 38}, {37470, 10, 13, 13, 11},
        {37467, 10, 13, 10, 2},  {37461, 10, 13, 13, 6},
    };
    for (const Case& c : cases) {
        EditorHost host({repeat("1", "h", 60)}, 400, 30);
        host.editor.MoveCursorTo(0, c.cursor, false, true);
        host.select(0, c.from, 0, c.to);
        host.command(c.command);
        EXPECT_EQ(host.sheet().firstFrame(), c.expectFirst) << c.command;
        // Last less first is 3 for a block of four frames, so the move has not stretched or cut
        // it.
        EXPECT_EQ(host.sheet().lastFrame() - host.sheet().firstFrame(), 3) << c.command;
    }
}

TEST(TimeSheetEditorCursor, CursorFixedScrollsUnderTheCursor)
{
    EditorHost host({repeat("1", "h", 60)}, 400, 30);
    host.editor.MoveCursorTo(0, 40, false, true);
    const std::int32_t screenRow = host.layout().cursorFrame - host.layout().topRow;
    host.editor.SetCursorFixed(true);
    // One row down with the cursor fixed: cursor and top row both advance by one, so their
    // difference stays.
    host.command(37462);
    EXPECT_EQ(host.layout().cursorFrame, 41);
    EXPECT_EQ(host.layout().cursorFrame - host.layout().topRow, screenRow);
}

TEST(TimeSheetEditorWheel, NotchesWithinOneSecondAccelerateAndTouchpadTurnsAddUp)
{
    // The test moves this clock by hand, so whether two notches fall into one second doesn't
    // depend on how fast the test runs.
    AfxTimerClock clock;
    // The acceleration is shared by the whole process: each run starts a
    // minute after the last one ended, so a repeat finds no notch of its
    // own second left over.
    static unsigned run = 0;
    clock.advance(5000000 + 60000 * ++run);
    EditorHost host({repeat("1", "h", 300)}, 400, 30);
    host.editor.ScrollToRow(100, false);
    const QPoint centre = host.editor.widget()->mapToGlobal(QPoint(100, 100));
    const CPoint at{centre.x(), centre.y()};
    std::vector<std::int32_t> steps;
    // A turn of 120 is one notch. The clock stands still in the loop, so the notches share one
    // second and each scrolls twice as far as the last.
    for (int i = 0; i < 3; ++i) {
        const std::int32_t top = host.layout().topRow;
        host.editor.OnMouseWheel(0, -120, at);
        steps.push_back(host.layout().topRow - top);
    }
    EXPECT_EQ(steps, (std::vector<std::int32_t>{1, 2, 4}));
    // Two seconds on, the acceleration has run out, so the next full notch scrolls one row again.
    clock.advance(2000);
    std::int32_t top = host.layout().topRow;
    // 7 * 15 = 105, still short of 120. The remainder is kept between calls, so the eighth turn
    // completes the notch.
    for (int i = 0; i < 7; ++i)
        host.editor.OnMouseWheel(0, -15, at);
    EXPECT_EQ(host.layout().topRow, top) << "seven small turns make no notch";
    host.editor.OnMouseWheel(0, -15, at);
    EXPECT_EQ(host.layout().topRow, top + 1) << "the eighth completes one notch, a new second";
    top = host.layout().topRow;
    // A small turn the other way is less than a notch and moves nothing. The full notch after it
    // would scroll, but for the held button.
    host.editor.OnMouseWheel(0, 15, at);
    host.editor.OnMouseWheel(MK_LBUTTON, -120, at);
    EXPECT_EQ(host.layout().topRow, top) << "a held button ignores the wheel";
    EXPECT_FALSE(host.editor.OnMouseWheel(0, -120, CPoint{-5000, -5000})) << "outside the window";
}

TEST(TimeSheetEditorCommands, EnableRules)
{
    struct Case {
        const char* what;
        UINT id;
        std::int32_t cursorFrame;
        bool selectTwo;
        bool expected;
    };
    // The rules at their edges: up needs a row above the cursor, left a layer before it, and
    // deleting a cell inside the sheet, so frame 10 of ten frames is refused. Paste depends on the
    // clip, which a host empties as it goes, so a case never sees what an earlier test copied.
    const Case cases[] = {
        {"up at frame 0", 37461, 0, false, false},
        {"up at frame 3", 37461, 3, false, true},
        {"left on the first layer", 37463, 0, false, false},
        {"right to the second layer", 37464, 0, false, true},
        {"copy without selection", 57634, 0, false, false},
        {"copy with selection", 57634, 0, true, true},
        {"clear selection without one", 32932, 0, false, false},
        {"halve a height of 2", 32948, 0, true, true},
        {"repeat input over one layer", 37460, 0, true, true},
        {"repeat input without selection", 37460, 0, false, false},
        {"paste without a clip", 57637, 0, false, false},
        {"undo at the opening", 57643, 0, false, false},
        {"insert 24 rows inside", 37447, 3, false, true},
        {"delete cells past the end", 37453, 10, false, false},
        {"step down from frame 1", 37456, 1, false, true},
    };
    for (const Case& c : cases) {
        EditorHost host({tenHolds, tenHolds});
        // The cursor is placed first, so the selection is still there when the command is asked.
        host.editor.MoveCursorTo(0, c.cursorFrame, false, true);
        if (c.selectTwo)
            host.select(0, 0, 0, 1);
        EXPECT_EQ(host.enabled(c.id), c.expected) << c.what;
    }
}

TEST(TimeSheetEditorCommands, DeleteAndInsertCellsAreOneUndoStepThatUndoBringsBack)
{
    struct Case {
        const char* what;
        UINT id;
        bool selectTwo; // frames 1 and 2, else the cursor at frame 1
        const char* after;
    };
    // A selection gives the number of cells to remove or insert; without one it is the single cell
    // at the cursor. Inserted holds go in front of the cell at frame 1, and the old cells move
    // down: two give 1,h,h,2,3,4,5.
    const Case cases[] = {
        {"delete two selected cells", 37453, true, "1,4,5"},
        {"delete the cursor cell", 37453, false, "1,3,4,5"},
        {"insert two holds at the selection", 37452, true, "1,h,h,2,3,4,5"},
        {"insert one hold at the cursor", 37452, false, "1,h,2,3,4,5"},
    };
    for (const Case& c : cases) {
        EditorHost host({"1,2,3,4,5"});
        host.editor.MoveCursorTo(0, 1, false, true);
        if (c.selectTwo)
            host.select(0, 1, 0, 2);
        // Cleared here so that the flag checked below can come from the command alone.
        host.doc.SetModifiedFlag(false);
        const auto entries = host.doc.undoList().size();
        host.command(c.id);
        EXPECT_EQ(host.layerText(0), c.after) << c.what;
        EXPECT_EQ(host.doc.undoList().size(), entries + 1) << c.what;
        EXPECT_TRUE(host.doc.IsModified()) << c.what;
        host.command(57643);
        EXPECT_EQ(host.layerText(0), "1,2,3,4,5") << c.what << ": undo brings the cells back";
    }
}

TEST(TimeSheetEditorCommands, InsertRowsNearTheEndOfTheSheet)
{
    // Frames 0 to 32688, the longest sheet the cursor can reach to the end of.
    EditorHost host({repeat("1", "h", 32689)}, 400, 20);
    host.editor.MoveCursorTo(0, 32665, false, true);
    EXPECT_FALSE(host.enabled(37447)) << "32665 + 24 reaches 32689";
    // 32650 + 24 = 32674 stays inside, so the command is enabled. The sheet is full, though, and
    // its last rows would be pushed out, so nothing is recorded. The 24 rows asked for, 32650 to
    // 32673, are still left selected.
    host.editor.MoveCursorTo(0, 32650, false, true);
    ASSERT_TRUE(host.enabled(37447));
    const auto entries = host.doc.undoList().size();
    host.command(37447);
    EXPECT_EQ(host.doc.undoList().size(), entries) << "the rows would leave the sheet";
    EXPECT_EQ(host.sheet().firstFrame(), 32650);
    EXPECT_EQ(host.sheet().lastFrame(), 32673);

    EditorHost six({"1,2,3,4,5,6,7,8,9,10,11,12"});
    // Command 37443 puts six rows in at the cursor: frames 10 to 15 become holds, 11 and 12 move
    // to frames 16 and 17, and the cursor stays.
    six.editor.MoveCursorTo(0, 10, false, true);
    six.command(37443);
    EXPECT_EQ(six.layerText(0), "1,2,3,4,5,6,7,8,9,10,h,h,h,h,h,h,11,12");
    EXPECT_EQ(six.layout().cursorFrame, 10);
}

TEST(TimeSheetEditorCommands, RepeatInputFromTheDialogAndItsMemory)
{
    EditorHost host({tenHolds});
    host.select(0, 0, 0, 9);
    // Queued before the command, which stays inside the modal dialog. The fields are the first
    // number, the last number and how many frames each number lasts; six frames make a round here,
    // and the tenth frame falls in the second.
    answerNextDialog([](CDialog& d) {
        d.SetDlgItemText(592, QStringLiteral("1"));
        d.SetDlgItemText(593, QStringLiteral("3"));
        d.SetDlgItemText(594, QStringLiteral("2"));
        return true;
    });
    host.command(37460);
    EXPECT_EQ(host.layerText(0), "1,h,2,h,3,h,1,h,2,h") << "1 1 2 2 3 3 1 1 2 2";
    QString start;
    // Reads the fields the dialog opens with and cancels, so the layer keeps its cells.
    answerNextDialog([&](CDialog& d) {
        start = d.GetDlgItemText(592) + d.GetDlgItemText(593) + d.GetDlgItemText(594);
        return false;
    });
    host.command(37460);
    EXPECT_EQ(start, QStringLiteral("132")) << "the last values come back";
}

// Repeat input fills the selected frames also where they reach past the
// sheet's end, and on a new sheet whose layers have no cells yet.
TEST(TimeSheetEditorCommands, RepeatInputReachesPastTheSheetsEnd)
{
    struct Case {
        const char* what;
        std::string layer;
        std::int32_t first, last;
        std::string expected;
    };
    // In the second case the sheet has frames 0 to 2 and the selection starts at 4. Frame 3
    // between them becomes a hold, so the 2 goes on until the repeated cels begin.
    const Case cases[] = {
        {"a new sheet", "", 0, 3, "1,h,2,h"},
        {"past the end", "2,h,h", 4, 7, "2,h,h,h,1,h,2,h"},
    };
    for (const Case& c : cases) {
        EditorHost host({c.layer});
        host.select(0, c.first, 0, c.last);
        ASSERT_TRUE(host.enabled(37460)) << c.what;
        answerNextDialog([](CDialog& d) {
            d.SetDlgItemText(592, QStringLiteral("1"));
            d.SetDlgItemText(593, QStringLiteral("3"));
            d.SetDlgItemText(594, QStringLiteral("2"));
            return true;
        });
        // Lengthening the sheet and filling it must be one undo step together.
        const auto entries = host.doc.undoList().size();
        host.command(37460);
        EXPECT_EQ(host.layerText(0), c.expected) << c.what;
        EXPECT_EQ(host.doc.undoList().size(), entries + 1) << c.what;
    }
}

TEST(TimeSheetEditorCommands, JumpAndInsertBySecondsAndFrames)
{
    EditorHost host({repeat("1", "h", 200)}, 400, 20);
    host.select(0, 3, 0, 4);
    answerNextDialog([](CDialog& d) {
        d.SetDlgItemText(592, QStringLiteral("2"));
        // A frame field equal to the rate is accepted and counts as another second: 2 * 24 + 24 =
        // 72.
        d.SetDlgItemText(593, QStringLiteral("24"));
        return true;
    });
    host.command(37449);
    EXPECT_EQ(host.layout().cursorFrame, 72);
    EXPECT_FALSE(host.sheet().isSelected());
    answerNextDialog([](CDialog& d) {
        d.SetDlgItemText(592, QStringLiteral("1"));
        d.SetDlgItemText(593, QStringLiteral("12"));
        return true;
    });
    host.command(37448);
    // 1 * 24 + 12 = 36 rows go in, and 200 + 36 = 236.
    EXPECT_EQ(host.sheet().frameCount(), 236) << "36 rows at 24 frames per second";
}

TEST(TimeSheetEditorCommands, CellEditsAndTheirSteps)
{
    EditorHost host({"e,h,3,h,h,h,h,h"});
    host.editor.MoveCursorTo(0, 5, false, true);
    // Writes the number after the one in force at the cursor, here 3 + 1 = 4 at frame 5. Frame 6
    // was held by the 3, so it now names it. The cursor steps to frame 6, where the next press
    // writes 5 and moves the closing 3 to frame 7.
    host.command(37455);
    EXPECT_EQ(host.layerText(0), "h,h,3,h,h,4,3,h") << "4 below the 3, the 3 goes on after it";
    EXPECT_EQ(host.layout().cursorFrame, 6);
    host.command(37455);
    EXPECT_EQ(host.layerText(0), "h,h,3,h,h,4,5,3") << "each press numbers the next block";
    // Drops a selection, so the edits below act on the cursor's cell.
    host.command(32932);
    host.editor.MoveCursorTo(0, 3, false, true);
    host.type("12");
    // The typed 12 is thrown away. Frame 3 becomes empty, and frame 4, until now a hold of the 3,
    // has to name it to keep its picture.
    host.command(37450);
    EXPECT_EQ(host.layerText(0), "h,h,3,e,3,4,5,3") << "Space writes empty, not the typed 12";
    EXPECT_EQ(host.layout().cursorFrame, 4);
    host.type("12b");
    // Twice: 12b loses its letter and becomes 12, then its last digit and becomes 1.
    host.command(37457);
    host.command(37457);
    EXPECT_EQ(host.layout().typedNumber, 1) << "Backspace drops the letter, then a digit";
    host.command(37458);
    EXPECT_EQ(host.layout().typedNumber, -2) << "Esc drops the typing";
    EXPECT_EQ(host.layerText(0), "h,h,3,e,3,4,5,3");
    host.editor.MoveCursorTo(0, 3, false, true);
    host.command(37453);
    // The single empty cell at frame 3 goes, so eight frames become seven; the cursor stays where
    // the next cell moved up.
    EXPECT_EQ(host.sheet().frameCount(), 7) << "delete moves the cells below up";
    EXPECT_EQ(host.layout().cursorFrame, 3);
}

TEST(TimeSheetEditorCommands, CopyPasteAndUndoKeepTheCursorInTheSelection)
{
    EditorHost host({"1,2,3,4,5,6", "e,h,h,h,h,h"});
    host.select(0, 0, 0, 2);
    host.command(57634);
    EXPECT_TRUE(TimeSheetData::clip().hasCells());
    // The copied block is still selected and has to be dropped, so that the paste lands at the
    // cursor.
    host.command(32932);
    host.editor.MoveCursorTo(1, 2, false, true);
    host.command(57637);
    // The block takes frames 2 to 4. Frame 5 was blank, and an empty cell keeps it from being held
    // by the 3.
    EXPECT_EQ(host.layerText(1), "h,h,1,2,3,e");
    EXPECT_TRUE(host.sheet().isSelected()) << "the pasted block stays selected";
    // Away from the pasted block. Undo brings back its selection, layer 1, frames 2 to 4, and the
    // cursor goes to the nearest cell inside: frame 5 becomes 4.
    host.editor.MoveCursorTo(0, 5, false, true);
    host.command(57643);
    EXPECT_EQ(host.layerText(1), "h,h,h,h,h,h");
    EXPECT_EQ(host.layout().cursorLayer, 1) << "moved into the selection";
    EXPECT_EQ(host.layout().cursorFrame, 4);
}

TEST(TimeSheetEditorCommands, SelectionCommands)
{
    EditorHost host({"1,h,h,2,h,3", "5,h,6,h,h,h"});
    host.editor.MoveCursorTo(0, 1, false, true);
    // Selects the run of the cel under the cursor, 1,h,h at frames 0 to 2, and puts the cursor on
    // its last frame. The next command turns this into a selection of the cursor's row.
    host.command(32945);
    EXPECT_EQ(host.sheet().firstFrame(), 0);
    EXPECT_EQ(host.sheet().lastFrame(), 2);
    EXPECT_EQ(host.layout().cursorFrame, 2);
    host.command(32946);
    EXPECT_TRUE(host.sheet().isFrameSelection());
    EXPECT_EQ(host.sheet().firstFrame(), 2);
    EXPECT_EQ(host.sheet().lastFrame(), 2);
    host.command(32932);
    host.editor.MoveCursorTo(0, 1, false, true);
    // From the cursor to the end of the run: frames 1 to 2, without the cel at frame 0.
    host.command(32947);
    EXPECT_EQ(host.sheet().firstFrame(), 1);
    EXPECT_EQ(host.sheet().lastFrame(), 2);
    EXPECT_EQ(host.layout().cursorFrame, 2);
    // Goes to the next frame with another number, the 2 at frame 3. The two selected frames move
    // along and start there.
    host.command(32961);
    EXPECT_EQ(host.layout().cursorFrame, 3) << "the next change of number";
    EXPECT_EQ(host.sheet().firstFrame(), 3) << "the selection moves with its top on the cursor";
    host.command(32930);
    EXPECT_FALSE(host.enabled(32930)) << "all is selected";
}

TEST(TimeSheetEditorMouse, ClickDragShiftCornerAndDoubleClick)
{
    EditorHost host({"1,h,h,2,h,h", "5,h,h,h,h,h"});
    QWidget* w = host.editor.widget();
    const int R = TimeSheetEditor::RowHeight, H = TimeSheetEditor::HeaderHeight, C = TimeSheetEditor::ColumnWidth;
    // The middle of a cell, past the frame column and the header: layer 1, frame 2 is at x 45 + 45
    // + 22 = 112, y 27 + 36 + 9 = 72 with rows of 18.
    auto cell = [&](int layer, int frame) { return QPoint(C + layer * C + C / 2, H + frame * R + R / 2); };
    QTest::mouseClick(w, Qt::LeftButton, {}, cell(1, 2));
    EXPECT_EQ(host.layout().cursorLayer, 1);
    EXPECT_EQ(host.layout().cursorFrame, 2);
    EXPECT_FALSE(host.sheet().isSelected()) << "a click selects nothing";

    QTest::mousePress(w, Qt::LeftButton, {}, cell(0, 1));
    // Ten pixels down from the middle of a row of 18 is already in the next row, so a drag begins
    // by distance and not by the cell reached. The eleventh pixel starts it, from the cell that
    // was pressed.
    QTest::mouseMove(w, cell(0, 1) + QPoint(0, 10));
    EXPECT_FALSE(host.sheet().isSelected()) << "10 pixels is inside the threshold";
    QTest::mouseMove(w, cell(0, 1) + QPoint(0, 11));
    EXPECT_TRUE(host.sheet().isCellSelection());
    QTest::mouseMove(w, cell(0, 4));
    QTest::mouseRelease(w, Qt::LeftButton, {}, cell(0, 4));
    EXPECT_EQ(host.sheet().firstFrame(), 1);
    EXPECT_EQ(host.sheet().lastFrame(), 4);

    // Moves the far end of the selection to the clicked cell, so it now covers both layers.
    QTest::mouseClick(w, Qt::LeftButton, Qt::ShiftModifier, cell(1, 5));
    EXPECT_EQ(host.sheet().lastLayer(), 1);
    EXPECT_EQ(host.sheet().lastFrame(), 5);

    const std::int32_t frame = host.layout().cursorFrame;
    // Above the frame column and left of the layer headers. A press there must not keep the mouse
    // captured either.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(host.layout().cursorFrame, frame) << "the corner does nothing";
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    QTest::mouseClick(w, Qt::LeftButton, {}, cell(0, 4));
    // Selects the run around the cell: frame 4 belongs to 2,h,h at frames 3 to 5.
    QTest::mouseDClick(w, Qt::LeftButton, {}, cell(0, 4));
    EXPECT_EQ(host.sheet().firstFrame(), 3);
    EXPECT_EQ(host.sheet().lastFrame(), 5);

    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(C / 2, H + 2 * R + 2));
    EXPECT_TRUE(host.sheet().isFrameSelection()) << "a press in the frame column selects the row";
}

TEST(TimeSheetEditorMouse, ContextMenusAndTheRowInsertMark)
{
    EditorHost host({"1,h,h,2,h,h", "5,h,h,h,h,h"});
    const int R = TimeSheetEditor::RowHeight, H = TimeSheetEditor::HeaderHeight, C = TimeSheetEditor::ColumnWidth;
    // Context menus are asked for in screen coordinates, so points of the widget are mapped first.
    auto screen = [&](int x, int y) {
        const QPoint g = host.editor.widget()->mapToGlobal(QPoint(x, y));
        return CPoint{g.x(), g.y()};
    };
    std::vector<unsigned> shown;
    bool markWhileOpen = false;
    // Stands in for the open menu. It notes the number of items and reads the mark at that moment,
    // as the mark is gone once OnContextMenu returns; 0 means that no command was chosen.
    AppBase::setPopupMenuHook([&](CMenu& menu, CPoint) -> UINT {
        shown.push_back(menu.GetMenuItemCount());
        markWhileOpen = host.editor.d().rowInsertMark;
        return 0;
    });
    host.editor.OnContextMenu(&host.editor, screen(C + C / 2, 5));
    EXPECT_TRUE(host.sheet().isLayerSelection()) << "the header menu selects the column";
    // A press in the frame column at row 3: the cursor goes to that row and the insert mark shows
    // while the menu is open.
    host.editor.OnContextMenu(&host.editor, screen(C / 2, H + 3 * R + 3));
    EXPECT_TRUE(markWhileOpen);
    EXPECT_FALSE(host.editor.d().rowInsertMark) << "the mark goes with the menu";
    EXPECT_EQ(host.layout().cursorFrame, 3);
    host.select(1, 1, 1, 3);
    // Layer 1, frame 2, inside the selection of frames 1 to 3. The press after it, on layer 0,
    // frame 5, is outside and clears the selection.
    host.editor.OnContextMenu(&host.editor, screen(2 * C + C / 2, H + 2 * R + 3));
    EXPECT_TRUE(host.sheet().isSelected()) << "inside the selection it stays";
    host.editor.OnContextMenu(&host.editor, screen(C + C / 2, H + 5 * R + 3));
    EXPECT_FALSE(host.sheet().isSelected());
    // The hook refers to locals of this test, so it has to go before they do.
    AppBase::setPopupMenuHook(nullptr);
    // Four menus must have opened before the entries are read by index.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], 7u) << "menu 290";
    EXPECT_EQ(shown[1], 11u) << "menu 291";
    EXPECT_EQ(shown[2], 18u) << "menu 293";
    EXPECT_EQ(shown[3], 14u) << "menu 292";
}

TEST(TimeSheetEditorWindow, TabGoesToTheTitleAndHintsRecount)
{
    EditorHost host({tenHolds});
    MSG tab;
    tab.message = WM_KEYDOWN;
    tab.wParam = VK_TAB;
    // True means the key is taken, so Tab moves the focus to the title and is not handled further.
    EXPECT_TRUE(host.editor.PreTranslateMessage(&tab));
    EXPECT_EQ(host.titleFocused, 1);
    // Changed in the sheet alone, behind the editor's back: the editor keeps its own count of
    // layers until hint 21 makes it count again.
    host.sheet().InsertLayerAt(1, fos::wpath_class(), fos::wpath_class());
    host.editor.OnSheetUpdate(1);
    EXPECT_EQ(host.layout().layerCount, 1) << "a text hint does not recount";
    host.editor.OnSheetUpdate(21);
    EXPECT_EQ(host.layout().layerCount, 2);
    EXPECT_EQ(host.editor.GetCursorFrame(), 0);
}

TEST(TimeSheetEditorCommands, LayerShowHideAndDelete)
{
    EditorHost host({tenHolds, tenHolds, tenHolds});
    for (int i = 0; i < 3; ++i)
        host.sheet().SetLayerCelName(i, fos::wpath_class(QString(QChar(u'A' + i))));
    host.editor.MoveCursorTo(1, 4, false, true);
    // With no selection the command takes the cursor's layer. It selects that column for the work
    // and clears it afterwards.
    host.command(37435);
    EXPECT_TRUE(host.sheet().GetLayer(1).isHidden());
    EXPECT_FALSE(host.sheet().GetLayer(0).isHidden());
    EXPECT_FALSE(host.sheet().isSelected()) << "the column it selected is cleared again";
    EXPECT_TRUE(host.enabled(37435)) << "with nothing selected the test looks at all layers";
    const auto entries = host.doc.undoList().size();
    // The command stays enabled because other layers can still be hidden, but it acts on the
    // cursor's layer, where nothing changes, so no undo step is made.
    host.command(37435);
    EXPECT_EQ(host.doc.undoList().size(), entries) << "the cursor layer is hidden already";
    host.select(0, 2, 0, 3);
    host.sheet().ClearSelection();
    // Builds a selection of whole frames, which spans the layers and so stands for each of them.
    host.sheet().SelectFramesTo(2);
    host.command(37435);
    EXPECT_TRUE(host.sheet().GetLayer(0).isHidden() && host.sheet().GetLayer(2).isHidden())
        << "a frame selection hides every layer";
    EXPECT_FALSE(host.enabled(37438)) << "no delete with a frame selection";

    int asked = 0;
    int answer = IDNO;
    // The answer is read from the variable at each question, so the same hook says No first and
    // Yes later.
    const auto previous = AfxSetMessageBoxHook([&](const QString&, const QString&, unsigned) {
        ++asked;
        return answer;
    });
    host.sheet().ClearSelection();
    host.select(1, 0, 2, 3);
    // The cells selected on layers 1 and 2 are widened to whole columns before the question, and
    // No leaves them so.
    host.command(37438);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(host.sheet().layerCount(), 3);
    EXPECT_TRUE(host.sheet().isLayerSelection()) << "after No the columns stay selected";
    EXPECT_EQ(host.sheet().firstLayer(), 1);
    EXPECT_EQ(host.sheet().lastLayer(), 2);
    answer = IDYES;
    // Two of three layers go. The cursor's layer went with them, so the cursor moves to the one
    // that is left.
    host.command(37438);
    EXPECT_EQ(host.sheet().layerCount(), 1);
    EXPECT_EQ(host.layout().layerCount, 1) << "the hint recounts";
    EXPECT_EQ(host.layout().cursorLayer, 0);
    asked = 0;
    host.command(37438);
    EXPECT_EQ(asked, 0) << "the only layer is not asked about";
    // The hook refers to asked and answer, so it must not outlive them.
    AfxSetMessageBoxHook(previous);
}

TEST(TimeSheetEditorCommands, CutAndSelectionShape)
{
    EditorHost host({tenHolds, tenHolds, tenHolds});
    host.select(0, 0, 0, 2);
    // Unlike a commit of the value a cell already has, a cut makes an undo step even when it
    // changes no cell.
    const auto entries = host.doc.undoList().size();
    host.command(57635);
    EXPECT_EQ(host.doc.undoList().size(), entries + 1) << "a cut of empty cells is still recorded";
    host.select(1, 2, 2, 4);
    // Keeps the shape of the selection, two layers by three frames, and no cells, so it can be
    // applied again but not pasted.
    host.command(32821);
    EXPECT_FALSE(host.enabled(57637)) << "the shape alone has no cells";
    EXPECT_TRUE(host.enabled(32824));
    host.command(32932);
    host.editor.MoveCursorTo(2, 5, false, true);
    // Applied at layer 2, frame 5. The three frames give 5 to 7; the second layer would be layer
    // 3, which the sheet doesn't have.
    host.command(32824);
    EXPECT_TRUE(host.sheet().isCellSelection());
    EXPECT_EQ(host.sheet().firstLayer(), 2) << "the span is cut at the last layer";
    EXPECT_EQ(host.sheet().lastLayer(), 2);
    EXPECT_EQ(host.sheet().firstFrame(), 5);
    EXPECT_EQ(host.sheet().lastFrame(), 7);
    // Forgets the kept shape, so there is nothing left to apply.
    host.command(32827);
    EXPECT_FALSE(host.enabled(32824));
}

TEST(TimeSheetEditorWindow, ScrollBarsTakeTheirRoomAndScroll)
{
    EditorHost host({repeat("1", "h", 100), tenHolds, tenHolds}, 400, 20);
    auto* vertical = host.editor.widget()->findChild<QScrollBar*>(QStringLiteral("TimeSheetEditorVertical"));
    auto* horizontal = host.editor.widget()->findChild<QScrollBar*>(QStringLiteral("TimeSheetEditorHorizontal"));
    // Both pointers are used from here on, so a missing bar must end the test.
    ASSERT_TRUE(vertical && horizontal);
    EXPECT_TRUE(vertical->isVisible());
    EXPECT_FALSE(horizontal->isVisible()) << "the grid fits";
    // The bar stands inside the widget, so the grid's width is what it leaves. The frame column
    // and three layers take 4 * 45 = 180 pixels at these metrics and need no horizontal bar.
    EXPECT_EQ(host.layout().width, 400 - vertical->width());
    EXPECT_EQ(host.layout().horizontalOffset, 0);
    vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(host.layout().topRow, 1);
    // A page is the number of visible rows, counted on from the single step above.
    vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(host.layout().topRow, 1 + host.layout().visibleRows);
    EXPECT_EQ(vertical->value(), host.layout().topRow);

    // Now narrower than the 180 pixels of the grid, so the horizontal bar has to appear.
    host.editor.widget()->resize(120, host.editor.widget()->height());
    EXPECT_TRUE(horizontal->isVisible());
    const TimeSheetScrollBar bar = host.layout().horizontal;
    // The maximum counts the page in, so maximum less page is the largest offset the grid can be
    // scrolled to.
    EXPECT_EQ(bar.maximum, host.layout().largestHorizontalOffset + host.layout().width);
    EXPECT_EQ(bar.page, host.layout().width);
    // Horizontal offsets are in pixels, and a single step is 4 of them.
    horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(host.layout().horizontalOffset, 4);
    const int draws = host.editor.drawCount();
    // Hands the horizontal bar the values it already has, with 4 as its position, and expects no
    // repaint for it.
    host.editor.SetScrollBar(0, bar.maximum, 4, bar.page);
    EXPECT_EQ(host.editor.drawCount(), draws) << "the same values touch nothing";
}
