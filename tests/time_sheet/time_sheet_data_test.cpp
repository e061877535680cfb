// The sheet model: hold-line lookups, the layer writer and the cell
// operations over a table of layer strings, the selection modes and hint
// flags, the clip and its clipboard text, and the layer operations.
#include "time_sheet/time_sheet_data.h"

#include "afx/app/winapp.h"
#include "common/ui/file_dialogs.h"
#include "time_sheet_test_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Kestrova;
using namespace Kestrova::Test;

namespace {

// Unset bound of a selection. SetSelection takes first layer, first frame, last layer, last frame;
// U for both layers selects whole frames across the layers, and U for both frames selects whole
// layers.
constexpr std::int32_t U = kTimeSheetUnset;

// In the column strings "h" is a hold, stored as number -1, and "e" is an empty cel, stored as
// number 0. A letter directly after the number belongs to the same value, so "5a" and "5" differ.
struct LayerCase {
    const char* name;
    std::string before;
    std::function<bool(TimeSheetLayer&)> op;
    bool changed;
    std::string after;
};

} // namespace

// The writer keeps two rules. The frame below the written range must go on showing what it showed,
// so writing 6 to frame 1 of "5,h,h,7" turns the hold on frame 2 into an explicit 5. And a value
// equal to the one shown above is stored as a hold, so writing 5 to frame 3 gives "5,h,h,h".
TEST(TimeSheetLayerOps, TableOfLayerStrings)
{
    // Ranges are inclusive, so SetCells(6, 7, ...) on four frames first pads frames 4 and 5 with
    // holds. DeleteCells(0, 0) on "5,h,7" moves the 5 onto the hold that becomes frame 0, or its
    // value would be lost. RepeatInput takes first frame, last frame, start number, end number and
    // frames per number: 3 down to 1 at three frames each over frames 0 to 7 cuts the final 1 to
    // two frames.
    const std::vector<LayerCase> cases = {
        {"middle cel keeps the one below", "5,h,h,7", [](auto& l) { return l.SetCells(1, 1, 6, 0); }, true, "5,6,5,7"},
        {"already shown", "5,h,h,7", [](auto& l) { return l.SetCells(1, 2, 5, 0); }, false, "5,h,h,7"},
        {"value of the run above", "5,h,h,7", [](auto& l) { return l.SetCells(3, 3, 5, 0); }, true, "5,h,h,h"},
        {"top already shown", "5,h,h,7", [](auto& l) { return l.SetCells(0, 1, 5, 0); }, false, "5,h,h,7"},
        {"top kept over the run", "5,h,h,7", [](auto& l) { return l.SetCells(0, 3, 5, 0); }, true, "5,h,h,h"},
        {"hold at the top shows nothing", "5,6", [](auto& l) { return l.SetCells(0, 1, -1, 0); }, true, "h,h"},
        {"beyond the end", "5,h,h,7", [](auto& l) { return l.SetCells(6, 7, 2, 0); }, true, "5,h,h,7,h,h,2,h"},
        {"beyond the end, same cel", "5,h,h,7", [](auto& l) { return l.SetCells(6, 7, 7, 0); }, true,
         "5,h,h,7,h,h,h,h"},
        {"letter is part of the value", "5,h", [](auto& l) { return l.SetCells(1, 1, 5, 'a'); }, true, "5,5a"},
        {"insert continues above", "5,6,7", [](auto& l) { return l.InsertCells(1, 2); }, true, "5,h,h,6,7"},
        {"insert beyond the end", "5", [](auto& l) { return l.InsertCells(3, 3); }, true, "5,h,h,h"},
        {"delete a hold", "5,h,7", [](auto& l) { return l.DeleteCells(1, 1); }, true, "5,7"},
        {"delete the top value", "5,h,7", [](auto& l) { return l.DeleteCells(0, 0); }, true, "5,7"},
        {"delete joins equal values", "5,6,5", [](auto& l) { return l.DeleteCells(1, 1); }, true, "5,h"},
        {"delete beyond the end", "5,6", [](auto& l) { return l.DeleteCells(2, 3); }, false, "5,6"},
        {"repeat up", "e", [](auto& l) { return l.RepeatInput(0, 9, 1, 3, 2); }, true, "1,h,2,h,3,h,1,h,2,h"},
        {"repeat down", "e", [](auto& l) { return l.RepeatInput(0, 7, 3, 1, 3); }, true, "3,h,h,2,h,h,1,h"},
        {"repeat refuses 1000", "1", [](auto& l) { return l.RepeatInput(0, 7, 1000, 1, 3); }, false, "1"},
        {"paste runs", "1,e,e,e", [](auto& l) { return l.PasteCells(parseColumn("4,h,6"), 1, 2); }, true, "1,4,h,e"},
    };
    // The returned flag is checked along with the column, because a write that changes nothing
    // visible must report false and leave the stored cells as they were.
    for (const LayerCase& c : cases) {
        TimeSheetData sheet(nullptr);
        fillLayers(sheet, {c.before});
        // GetLayer returns a const reference. The cast lets the operation run on the layer itself,
        // without the sheet-level selection handling and without bringing the other layers to the
        // same length.
        auto& layer = const_cast<TimeSheetLayer&>(sheet.GetLayer(0));
        EXPECT_EQ(c.op(layer), c.changed) << c.name;
        EXPECT_EQ(columnText(layer.cells()), c.after) << c.name;
    }
}

TEST(TimeSheetLayerOps, HoldLinesShowTheValueAbove)
{
    TimeSheetData sheet(nullptr);
    fillLayers(sheet, {"5,h,h,7", "h,h,3"});
    const TimeSheetLayer& a = sheet.GetLayer(0);
    const TimeSheetLayer& b = sheet.GetLayer(1);
    // Receives the frame where the search ended, so a found value can be told apart from a hold
    // that merely shows it.
    std::int32_t at = -1;
    EXPECT_EQ(a.FindCelAtOrBefore(2, at), (TimeSheetCell{5, 0}));
    EXPECT_EQ(at, 0);
    // A frame beyond the end is accepted: frame 9 of a four-frame layer still finds the 7 on frame
    // 3.
    EXPECT_EQ(a.FindCelAtOrBefore(9, at), (TimeSheetCell{7, 0}));
    EXPECT_EQ(at, 3);
    // With only holds up to frame 1 there is no value to find, so the search reports an empty cel
    // at frame 0.
    EXPECT_EQ(b.FindCelAtOrBefore(1, at), (TimeSheetCell{0, 0}));
    EXPECT_EQ(at, 0);
    EXPECT_EQ(b.FindCelAtOrAfter(1, at), (TimeSheetCell{3, 0}));
    EXPECT_EQ(at, 2);
    // Equal lengths: the shorter layer got a hold at its end, which
    // shows 3 but is no value of its own.
    EXPECT_EQ(b.FindCelAtOrAfter(3, at), (TimeSheetCell{0, 0}));
    // A forward search that finds nothing reports the layer length, here 4, one past the last
    // frame.
    EXPECT_EQ(at, 4);
    // An index outside the layers, on either side, yields one shared empty layer instead of
    // failing, so callers can read from it without a range check.
    EXPECT_EQ(&sheet.GetLayer(-1), &sheet.GetLayer(2));
    EXPECT_EQ(sheet.GetLayer(2).length(), 0);
}

// Stepping changes the letter if there is one, otherwise the number. Going up from 12z carries to
// 13 without a letter, and going down from 12a gives 11, not plain 12.
TEST(TimeSheetLayerOps, StepCelTable)
{
    struct Step {
        std::int32_t number;
        char letter;
        bool up;
        bool valid;
        std::int32_t toNumber;
        char toLetter;
    };
    // The arguments may be modified even when the result is false: 0 down leaves -1 and 999 up
    // leaves 1000, so a caller must check the result before using them. A hold, -1, is refused and
    // stays unchanged. Stepping 1 down to 0, the empty cel, is still valid.
    for (const Step& s : std::vector<Step>{{12, 0, true, true, 13, 0},
                                           {12, 'b', true, true, 12, 'c'},
                                           {12, 'z', true, true, 13, 0},
                                           {12, 0, false, true, 11, 0},
                                           {12, 'b', false, true, 12, 'a'},
                                           {12, 'a', false, true, 11, 0},
                                           {1, 0, false, true, 0, 0},
                                           {0, 0, false, false, -1, 0},
                                           {999, 0, true, false, 1000, 0},
                                           {-1, 0, true, false, -1, 0}}) {
        std::int32_t n = s.number;
        char l = s.letter;
        EXPECT_EQ(StepCel(n, l, s.up), s.valid) << s.number << s.letter;
        EXPECT_EQ(n, s.toNumber);
        EXPECT_EQ(l, s.toLetter);
    }
}

TEST(TimeSheetCellOps, SheetLevelOperationsOverTheSelection)
{
    TimeSheetData sheet(nullptr);
    fillLayers(sheet, {"1,h,7,h,h,h", "e,h,h,h,h,h"});
    // Frames 3 to 5 of both layers. Each layer steps from what it shows on frame 2: 7 becomes 8 in
    // the first, and the empty cel becomes 1 in the second.
    sheet.SetSelection(U, 3, U, 5);
    EXPECT_TRUE(sheet.StepNumberFromAbove(true));
    EXPECT_EQ(layerText(sheet, 0), "1,h,7,8,h,h");
    EXPECT_EQ(layerText(sheet, 1), "h,h,h,1,h,h");
    sheet.SetSelection(U, 0, U, 1);
    EXPECT_FALSE(sheet.StepNumberFromAbove(true)) << "nothing above frame 0";
    // Cell selection over layer 1: the other layer is lengthened too.
    sheet.SetSelection(1, 0, 1, 1);
    EXPECT_TRUE(sheet.InsertCells());
    EXPECT_EQ(layerText(sheet, 1), "h,h,h,h,h,1,h,h");
    EXPECT_EQ(sheet.GetLayer(0).length(), 8);
    // Deleting two frames does not shorten the sheet: the layer is filled up with holds at its end
    // and stays at eight frames.
    EXPECT_TRUE(sheet.DeleteCells());
    EXPECT_EQ(layerText(sheet, 1), "h,h,h,1,h,h,h,h");
    // The limit depends on the number of inserted frames as well as the position: at frame 32680
    // five are refused, while four are accepted.
    sheet.SetSelection(U, 32680, U, 32684);
    EXPECT_FALSE(sheet.InsertCells());
    sheet.SetSelection(U, 32680, U, 32683);
    EXPECT_TRUE(sheet.InsertCells());
    sheet.SetSelection(0, 0, 1, 0);
    EXPECT_FALSE(sheet.RepeatInput(1, 2, 1)) << "two layers";
    sheet.SetSelection(0, 0, 0, 3);
    // Frames 0 to 3 become 1,2,1,2. Frame 4 was a hold showing the 8 from frame 3, which is now
    // overwritten, so it receives an explicit 8.
    EXPECT_TRUE(sheet.RepeatInput(1, 2, 1));
    EXPECT_EQ(
        columnText(TimeSheetLayer::Column(sheet.GetLayer(0).cells().begin(), sheet.GetLayer(0).cells().begin() + 5)),
        "1,2,1,2,8");
    EXPECT_TRUE(sheet.SetSelectedCells(-1, 0));
    EXPECT_EQ(sheet.GetLayer(0).cells()[0], (TimeSheetCell{-1, 0}));
}

TEST(TimeSheetSelection, ModesRangesAndHeight)
{
    TimeSheetData sheet(nullptr);
    EXPECT_FALSE(sheet.isSelected());
    EXPECT_FALSE(sheet.canSetEmpty());
    EXPECT_FALSE(sheet.canSetHold());
    fillLayers(sheet, {"1,h,h,2", "5,h,6,h", "e"});
    EXPECT_TRUE(sheet.canSetEmpty() && sheet.canSetHold()) << "made and cleared";
    // The first call sets the anchor at frame 5. The second extends upward to frame 2 and leaves
    // the anchor in place, so the first frame can be smaller than the anchor. Repeating it changes
    // nothing and returns false.
    EXPECT_TRUE(sheet.SelectFramesTo(5));
    EXPECT_TRUE(sheet.SelectFramesTo(2));
    EXPECT_EQ(sheet.anchorFrame(), 5);
    EXPECT_EQ(sheet.firstFrame(), 2);
    EXPECT_FALSE(sheet.SelectFramesTo(2));
    // Switching from frame to cell selection starts anew, with the anchor on the layer given here.
    EXPECT_TRUE(sheet.SelectCellsTo(1, 3));
    EXPECT_TRUE(sheet.isCellSelection());
    EXPECT_EQ(sheet.anchorLayer(), 1);
    std::int32_t FL, FF, LL, LF;
    // Layers 2 to 4 of a sheet that has only 0 to 2. With the last argument true the range is cut
    // to the existing layers and frames, giving layer 2, frames 0 to 3.
    sheet.SetSelection(2, U, 4, U);
    EXPECT_TRUE(sheet.GetSelectionRange(FL, FF, LL, LF, true));
    EXPECT_EQ(std::vector<std::int32_t>({FL, FF, LL, LF}), std::vector<std::int32_t>({2, 0, 2, 3}));
    sheet.SetSelection(0, 100, 0, 40000);
    // With the last argument false the range may lie beyond the sheet's current length, but it
    // still ends at the highest permitted frame, so 40000 is cut.
    EXPECT_TRUE(sheet.GetSelectionRange(FL, FF, LL, LF, false));
    EXPECT_EQ(LF, kTimeSheetLastFrame);
    EXPECT_FALSE(sheet.GetSelectionRange(FL, FF, LL, LF, true)) << "first frame beyond the sheet";
    // The height counts the first frame: three frames from 32687 would end at 32689, past the last
    // permitted frame 32688, while from 32686 they just fit.
    sheet.SetSelection(0, 32687, 0, 32687);
    EXPECT_FALSE(sheet.SetSelectionHeight(3));
    sheet.SetSelection(0, 32686, 0, 32686);
    EXPECT_TRUE(sheet.SetSelectionHeight(3));
    EXPECT_EQ(sheet.lastFrame(), kTimeSheetLastFrame);
    EXPECT_FALSE(sheet.SetSelectionHeight(0));

    TimeSheetData empty(nullptr);
    fillLayers(empty, {""});
    // A whole-layer selection on a layer without frames. The uncut range still reports frame 0 as
    // its end, but the range cut to the sheet has nothing to return and fails.
    empty.SetSelection(0, U, 0, U);
    EXPECT_TRUE(empty.GetSelectionRange(FL, FF, LL, LF, false));
    EXPECT_EQ(LF, 0);
    EXPECT_FALSE(empty.GetSelectionRange(FL, FF, LL, LF, true));
}

TEST(TimeSheetSelection, RunsAndChangeFrames)
{
    TimeSheetData sheet(nullptr);
    fillLayers(sheet, {"1,h,h,2,h,3"});
    // Frame 4 is a hold of the 2 on frame 3, so the run reaches up to the frame holding the value
    // and ends before the 3 on frame 5.
    EXPECT_TRUE(sheet.SelectCelRun(0, 4));
    EXPECT_EQ(sheet.firstFrame(), 3);
    EXPECT_EQ(sheet.lastFrame(), 4);
    EXPECT_TRUE(sheet.SelectCelRun(0, 5));
    EXPECT_EQ(sheet.firstFrame(), 5);
    EXPECT_EQ(sheet.lastFrame(), 5);

    TimeSheetData two(nullptr);
    fillLayers(two, {"1,h,h,2", "5,h,6,h"});
    // A combination lasts until any layer changes. The first layer holds 1 through frame 2, but
    // the second changes to 6 there, so the run ends at frame 1.
    EXPECT_TRUE(two.SelectCombinationRun(1));
    EXPECT_TRUE(two.isFrameSelection());
    EXPECT_EQ(two.firstFrame(), 0);
    EXPECT_EQ(two.lastFrame(), 1);
    EXPECT_EQ(two.FindNextNumberFrame(1), 2);
    // The searches wrap: after the last change on frame 3 the next one is frame 0, and before
    // frame 0 the previous one is frame 3. The backward search also accepts frame 4, one past the
    // end.
    EXPECT_EQ(two.FindNextNumberFrame(3), 0);
    EXPECT_EQ(two.FindPreviousNumberFrame(4), 3);
    EXPECT_EQ(two.FindPreviousNumberFrame(0), 3);
    EXPECT_EQ(two.FindNextNumberFrameOfLayer(1, 0), 2);
    std::vector<std::int32_t> frames;
    // Frame 2 comes from the 6 in the second layer and frame 3 from the 2 in the first; a frame is
    // listed once for the whole sheet.
    EXPECT_TRUE(two.GetChangeFrames(frames));
    EXPECT_EQ(frames, std::vector<std::int32_t>({0, 2, 3}));
    TimeSheetData empty(nullptr);
    // The same vector is passed again, so the result must replace the old frames. A sheet without
    // layers still reports frame 0.
    EXPECT_TRUE(empty.GetChangeFrames(frames));
    EXPECT_EQ(frames, std::vector<std::int32_t>({0}));
}

TEST(TimeSheetSelection, HintFlags)
{
    struct Hint {
        std::string layer;
        std::int32_t frame;
        bool canSetEmpty;
        bool canSetHold;
    };
    // A flag is true where the command would make a difference. On "4,h,h" frame 1 is a hold
    // already, so only emptying it is possible; on "4,e,h,e" frame 1 is empty already, so only a
    // hold is. Frame 3 of "e,e,e" lies one past the end and can take a hold but cannot be emptied.
    for (const Hint& h : std::vector<Hint>{{"4,h,h", 1, true, false},
                                           {"e,4,e", 1, true, true},
                                           {"4,e,h,e", 1, false, true},
                                           {"e,e,h,e", 2, false, false},
                                           {"e,e,e", 3, false, true}}) {
        TimeSheetData sheet(nullptr);
        fillLayers(sheet, {h.layer});
        sheet.SetSelection(0, h.frame, 0, h.frame);
        EXPECT_EQ(sheet.canSetEmpty(), h.canSetEmpty) << h.layer;
        EXPECT_EQ(sheet.canSetHold(), h.canSetHold) << h.layer;
    }
}

TEST(TimeSheetModel, EqualitySettersAndRules)
{
    TimeSheetData a(nullptr);
    fillLayers(a, {"1,h,2a"});
    TimeSheetData b(a);
    EXPECT_TRUE(b.SetTitle(QStringLiteral("other")));
    EXPECT_FALSE(b.SetTitle(QStringLiteral("other")));
    b.SetSelection(0, 0, 0, 0);
    b.SetHiddenForSelection(true);
    EXPECT_TRUE(a == b) << "title and hidden flags are not compared";
    EXPECT_TRUE(b.SetMemo(QStringLiteral("m")));
    EXPECT_FALSE(a == b);
    TimeSheetData c(a);
    // The cel changes from 2a to 2b, so only the letter differs, and that is enough to make the
    // sheets unequal.
    c.SetSelection(0, 2, 0, 2);
    c.SetSelectedCells(2, 'b');
    EXPECT_FALSE(a == c);
    EXPECT_FALSE(a.SetPageSeconds(8));
    EXPECT_TRUE(a.SetPageSeconds(12));
    EXPECT_FALSE(a.SetFrameRate(25));
    EXPECT_TRUE(a.SetFrameRate(30));
    EXPECT_EQ(a.movie().frameRate, 30);
    for (std::int32_t r : {6, 8, 12, 15, 24, 30})
        EXPECT_TRUE(IsValidFrameRate(r));
    for (std::int32_t r : {25, 29, 60, 0, -24})
        EXPECT_FALSE(IsValidFrameRate(r));
    for (std::int32_t s : {3, 0, 24, -6})
        EXPECT_FALSE(IsValidSheetSeconds(s));
    EXPECT_TRUE(IsValidSheetSeconds(6) && IsValidSheetSeconds(12));
}

TEST(TimeSheetClipText, CopySendsExactTextThatPastesBack)
{
    RecordingClipboard clipboard;
    TimeSheetData sheet(nullptr);
    fillLayers(sheet, {"5,h,h,h,6"});
    // The copy starts on a hold. Its first cell is written as the 5 shown there, since a leading
    // hold would take on whatever stands above the place where it is pasted. Holds further down
    // stay -1.
    sheet.SetSelection(0, 2, 0, 4);
    ASSERT_TRUE(sheet.CopySelection());
    ASSERT_EQ(clipboard.texts.size(), 1);
    EXPECT_EQ(clipboard.texts[0], QStringLiteral("*Celvane_TimeSheet_Clip\n{ { 5, 0 } { -1, 0 } { 6, 0 } }\n"));
    // The main frame reads the clipboard back.
    TimeSheetData other(nullptr);
    fillLayers(other, {"e,e,e,e,e"});
    ASSERT_TRUE(TimeSheetData::ParseClipText(clipboard.texts[0]));
    ASSERT_EQ(TimeSheetData::clip().columns.size(), 1u);
    EXPECT_EQ(columnText(TimeSheetData::clip().columns[0]), "5,h,6");
    // A single selected cell marks only the start of the paste; the three copied frames fill
    // frames 2 to 4.
    other.SetSelection(0, 2, 0, 2);
    EXPECT_TRUE(other.Paste());
    EXPECT_EQ(layerText(other, 0), "h,h,5,h,6");
    EXPECT_TRUE(TimeSheetData::ClearClip());
    EXPECT_EQ(clipboard.clears, 1);
    EXPECT_FALSE(TimeSheetData::clip().hasCells());
}

TEST(TimeSheetClipText, CopyEdgesAndPasteShapes)
{
    RecordingClipboard clipboard;
    TimeSheetData sheet(nullptr);
    fillLayers(sheet, {"h,h,3", "1,h,h"});
    // Holds at the top show nothing, so the copied column begins with an explicit empty cel.
    sheet.SetSelection(0, 0, 0, 1);
    ASSERT_TRUE(sheet.CopySelection());
    EXPECT_EQ(columnText(TimeSheetData::clip().columns[0]), "e,h");
    sheet.SetSelection(U, 3, U, 3);
    EXPECT_FALSE(sheet.CopySelection()) << "first frame beyond the sheet";
    // Two columns of three frames at a single cell of the last layer.
    TimeSheetData::clip().columns = {parseColumn("7,h,8"), parseColumn("9,h,h")};
    // There is no layer to the right of layer 1, so the second column is dropped. The layer is
    // lengthened to take the first, and the current frame ends on the last pasted one, 5 + 3 - 1 =
    // 7.
    sheet.SetSelection(1, 5, 1, 5);
    EXPECT_TRUE(sheet.Paste());
    EXPECT_EQ(layerText(sheet, 1), "1,h,h,h,h,7,h,8");
    EXPECT_EQ(sheet.currentLayer(), 1);
    EXPECT_EQ(sheet.currentFrame(), 7);
    // A larger selection limits the paste: only frames 0 and 1 are written although the clip has
    // three, and the layer indices past the sheet are ignored.
    sheet.SetSelection(0, 0, 3, 1);
    EXPECT_TRUE(sheet.Paste());
    EXPECT_EQ(layerText(sheet, 0).substr(0, 5), "7,h,3");
    EXPECT_EQ(layerText(sheet, 1).substr(0, 5), "9,h,1") << "frame 2 goes on showing 1";

    TimeSheetData five(nullptr);
    std::string fifteen = "1";
    for (int i = 1; i < 15; ++i)
        fifteen += ",h";
    fillLayers(five, {fifteen, fifteen, fifteen, fifteen, fifteen});
    // A shape of two layers by five frames. Pasted at layer 4, frame 32686, it is cut to the one
    // layer left and to the three frames up to 32688.
    five.SetSelection(2, 10, 3, 14);
    ASSERT_TRUE(five.CopySelectionShape());
    EXPECT_TRUE(TimeSheetData::clip().hasShape());
    five.SetSelection(4, 32686, 4, 32686);
    EXPECT_TRUE(five.PasteSelectionShape());
    EXPECT_EQ(std::vector<std::int32_t>({five.firstLayer(), five.lastLayer(), five.firstFrame(), five.lastFrame()}),
              std::vector<std::int32_t>({4, 4, 32686, 32688}));
    // The clip is static and outlives the sheets, so it is emptied here to keep its shape out of
    // later tests.
    TimeSheetData::clip().clear();
}

TEST(TimeSheetClipText, ParserCases)
{
    const QString h = TimeSheetData::clipHeader;
    struct Parse {
        QString text;
        bool parsed;
        std::vector<std::string> columns;
    };
    // Far too long for any integer type, so the number reader has to refuse it rather than
    // overflow, for the number, the letter and a negative number alike.
    const std::string forty(40, '9');
    // The header must match exactly, line ending included. The letter is a character code, so 97
    // gives "4a". Parsing stops at the first bad cell and keeps what came before: 1000 after 1
    // leaves one column with "1" and drops the column that follows. Missing closing braces are
    // tolerated, so "{ { 7, 98" yields "7b", but the text cut to 9 has no valid letter.
    for (const Parse& p : std::vector<Parse>{
             {QString(), false, {}},
             {h + QStringLiteral("X"), false, {}},
             {QStringLiteral("*Celvane_TimeSheet_Clip\r\n{ { 1, 0 } }\n"), false, {}},
             {h + QStringLiteral("{ { 1000, 0 } }\n"), false, {}},
             {h + QStringLiteral("{ { 4, 97 } }\n{ { 2, 0 } \n"), true, {"4a", "2"}},
             {h + QStringLiteral("{ { 1, 0 } { 1000, 0 } { 2, 0 } }\n{ { 3, 0 } }\n"), true, {"1"}},
             {h + QStringLiteral("{ { 7, 9"), false, {}},
             {h + QStringLiteral("{ { 7, 98"), true, {"7b"}},
             {h + QStringLiteral("{ { -1, 0 } { 3, 0 } }\n"), true, {"h,3"}},
             {h + QString::fromStdString("{ { " + forty + ", 0 } }\n"), false, {}},
             {h + QString::fromStdString("{ { 1, " + forty + " } }\n"), false, {}},
             {h + QString::fromStdString("{ { -" + forty + ", 0 } { 2, 0 } }\n"), false, {}},
             {h + QStringLiteral("{ }\n{ }\n"), false, {}},
         }) {
        EXPECT_EQ(TimeSheetData::ParseClipText(p.text), p.parsed) << p.text.toStdString();
        std::vector<std::string> got;
        // The clip is compared after refused texts too: a failed parse must leave it empty, not
        // holding the columns of the case before.
        for (const auto& column : TimeSheetData::clip().columns)
            got.push_back(columnText(column));
        EXPECT_EQ(got, p.columns) << p.text.toStdString();
        EXPECT_FALSE(TimeSheetData::clip().hasShape());
    }
    TimeSheetData::clip().clear();
}

TEST(TimeSheetLayers, InsertMoveRemoveHide)
{
    TimeSheetData sheet(nullptr);
    fillLayers(sheet, {"1,h,h,h,h,h,h,h,h,h"});
    EXPECT_TRUE(sheet.InsertLayerAt(1, fos::wpath_class(), fos::wpath_class("B")));
    // A new layer is filled with holds to the length of the sheet, here ten frames.
    EXPECT_EQ(layerText(sheet, 1), "h,h,h,h,h,h,h,h,h,h");

    auto names = [](const TimeSheetData& s) {
        std::string out;
        for (std::int32_t i = 0; i < s.layerCount(); ++i)
            out += s.GetLayer(i).celName().native();
        return out;
    };
    struct Move {
        std::int32_t position;
        std::set<std::int32_t> indices;
        std::string after;
    };
    // The position is a gap counted before the layers are taken out, and moved layers keep their
    // order. Moving A and D to gap 2 of ABCD places them ahead of C, giving "BADC".
    for (const Move& m : std::vector<Move>{{0, {2}, "CABD"}, {4, {0, 1}, "CDAB"}, {2, {0, 3}, "BADC"}}) {
        TimeSheetData abcd(nullptr);
        for (const char* n : {"A", "B", "C", "D"})
            abcd.InsertLayerAt(abcd.layerCount(), fos::wpath_class(), fos::wpath_class(n));
        EXPECT_TRUE(abcd.MoveLayers(m.position, m.indices));
        EXPECT_EQ(names(abcd), m.after);
    }
    TimeSheetData five(nullptr);
    for (const char* n : {"A", "B", "C", "D", "E"})
        five.InsertLayerAt(five.layerCount(), fos::wpath_class(), fos::wpath_class(n));
    QString asked;
    int answer = IDNO;
    // The hook captures the local variables by reference, so it must be put back before the test
    // returns.
    const AfxMessageBoxHook previous = AfxSetMessageBoxHook([&](const QString& text, const QString&, unsigned) {
        asked = text;
        return answer;
    });
    EXPECT_FALSE(five.RemoveLayers({1, 2, 3}, true, 0, {}));
    EXPECT_TRUE(asked.startsWith(QStringLiteral("B, C, D "))) << asked.toStdString();
    EXPECT_EQ(five.layerCount(), 5);
    answer = IDYES;
    EXPECT_TRUE(five.RemoveLayers({1, 2, 3}, true, 0, {}));
    EXPECT_EQ(names(five), "AE");
    asked.clear();
    // Only A and E remain, so these indices match no layer. With the prompt enabled the call
    // returns false without asking; with it disabled it returns true, yet removes nothing.
    EXPECT_FALSE(five.RemoveLayers({5, 6}, true, 0, {}));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(five.RemoveLayers({5, 6}, false, 0, {}));
    EXPECT_EQ(five.layerCount(), 2);
    AfxSetMessageBoxHook(previous);

    TimeSheetData hide(nullptr);
    fillLayers(hide, {"1", "1", "1", "1"});
    // With the layers unset, the hidden flag applies to all four. The later cell selection changes
    // layers 1 and 2 only, so the outer two stay hidden.
    hide.SetSelection(U, 0, U, 0);
    EXPECT_TRUE(hide.AnyLayerHiddenDiffers(true));
    EXPECT_TRUE(hide.SetHiddenForSelection(true));
    EXPECT_FALSE(hide.AnyLayerHiddenDiffers(true));
    hide.SetSelection(1, 0, 2, 0);
    EXPECT_TRUE(hide.SetHiddenForSelection(false));
    EXPECT_TRUE(hide.GetLayer(0).isHidden() && !hide.GetLayer(1).isHidden() && !hide.GetLayer(2).isHidden() &&
                hide.GetLayer(3).isHidden());
}
