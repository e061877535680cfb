// The cell operations: the layer writer that keeps a layer in hold-line
// form (a value once at the top of its run, holds below), insert, delete,
// stepping and sequence input, and their sheet-level forms over the
// selection.
#include "time_sheet/time_sheet_data.h"

#include <algorithm>

namespace Kestrova {

namespace {

// Number -1 marks a cell that continues the cel above it. The writers below store it wherever a
// value would repeat.
constexpr TimeSheetCell hold{-1, 0};

// The cel above frame f: nothing above the first frame.
TimeSheetCell celAbove(const TimeSheetLayer& layer, std::int32_t f)
{
    std::int32_t at = 0;
    // Frame 0 counts as having an empty cel above it, so an empty value written there is stored as
    // a hold, not as 0.
    return f > 0 ? layer.FindCelAtOrBefore(f - 1, at) : TimeSheetCell{0, 0};
}

} // namespace

// Writes one value over first to last while every frame after the range keeps the cel it showed.
// With { 1, -1, -1, -1 }, writing 5 at frame 1 gives { 1, 5, 1, -1 }: the 1 that frame 2 was
// holding is written out, because the hold would now show 5.
bool TimeSheetLayer::SetCells(std::int32_t first, std::int32_t last, std::int32_t v, char a)
{
    if (last < first || first < 0)
        return false;
    const std::int32_t n = length();
    std::int32_t at = 0;
    // Both neighbours are read before any write, since the writes can overwrite the cell that
    // carries the value still shown below the range.
    const TimeSheetCell above = celAbove(*this, first);
    const TimeSheetCell below = FindCelAtOrBefore(last + 1, at);
    // The range already shows this value as one run, so the call reports no change and never asks
    // for writable cells.
    if (last < n && FindCelAtOrBefore(first, at) == TimeSheetCell{v, a} &&
        std::all_of(cells_->begin() + first + 1, cells_->begin() + last + 1,
                    [](const TimeSheetCell& c) { return c.isHold(); }))
        return false;
    TimeSheetCell value{v, a};
    // Writing a hold means taking over the cel above. In { 1, -1, 2, -1 }, a hold at frame 2 gives
    // { 1, -1, -1, 2 }.
    if (v == -1)
        value = above;
    Column& cells = writableCells();
    if (first < n) {
        cells[std::size_t(first)] = above == value ? hold : value;
        std::fill(cells.begin() + first + 1, cells.begin() + std::min(n, last + 1), hold);
        if (last + 1 >= n) {
            Lengthen(last + 1);
            return true;
        }
        cells[std::size_t(last + 1)] = below == value ? hold : below;
        return true;
    }
    // The range starts past the end, so the layer is first brought up to first and the pushed cell
    // begins the new run.
    Lengthen(first);
    cells.push_back(below == value ? hold : value);
    Lengthen(last + 1);
    return true;
}

// Inserted cells are holds, so they extend the cel above and the old cells move down: { 1, 2 }
// with one insert at 1 becomes { 1, -1, 2 }.
bool TimeSheetLayer::InsertCells(std::int32_t first, std::int32_t last)
{
    if (last < first || first < 0)
        return false;
    if (first >= length())
        return SetCells(first, last, -1, 0);
    Column& cells = writableCells();
    cells.insert(cells.begin() + first, std::size_t(last - first + 1), hold);
    return true;
}

// Removes the frames and closes the gap, which leaves the layer shorter.
bool TimeSheetLayer::DeleteCells(std::int32_t first, std::int32_t last)
{
    const std::int32_t n = length();
    if (n == 0 || last < first || first >= n || first < 0)
        return false;
    std::int32_t at = 0;
    const TimeSheetCell above = celAbove(*this, first);
    const TimeSheetCell next = FindCelAtOrBefore(last + 1, at);
    const std::int32_t end = std::min(last + 1, n);
    Column& cells = writableCells();
    // The first cell after the gap is corrected before the erase, while last + 1 still indexes it.
    // Deleting frame 1 of { 1, 2, -1 } must leave { 1, 2 }, so the hold becomes 2; in { 1, 2, 1 }
    // the second 1 would repeat the cel above and becomes a hold.
    if (last + 1 < n) {
        TimeSheetCell& x = cells[std::size_t(last + 1)];
        if (x.isHold() && !(next == above))
            x = next;
        else if (!x.isHold() && x == above)
            x = hold;
    }
    cells.erase(cells.begin() + first, cells.begin() + end);
    return true;
}

// Steps the letter if there is one, else the number: 5b goes up to 5c, 5z up to 6, and 5a down to
// 4. The arguments are changed even when the result is false, as for 999 up or 0 down, so pass
// copies.
bool StepCel(std::int32_t& number, char& letter, bool up)
{
    if (number >= 0) {
        if (up) {
            if (letter == 0) {
                ++number;
            } else if (letter >= 'z') {
                letter = 0;
                ++number;
            } else {
                ++letter;
            }
        } else {
            if (letter == 0) {
                --number;
            } else if (letter <= 'a') {
                letter = 0;
                --number;
            } else {
                --letter;
            }
        }
    }
    return number >= 0 && number <= 999 && (letter == 0 || (letter >= 'a' && letter <= 'z'));
}

// Fills the range with blocks of k frames that count from s to e and then start over. With s 1, e
// 3, k 2 over seven frames the cels are 1 1 2 2 3 3 1; with e below s they count down.
bool TimeSheetLayer::RepeatInput(std::int32_t first, std::int32_t last, std::int32_t s, std::int32_t e, std::int32_t k)
{
    if (s < 0 || s > 999 || e < 0 || e > 999 || k <= 0 || first < 0)
        return false;
    bool changed = false;
    std::int32_t v = s;
    const std::int32_t step = e < s ? -1 : 1;
    // The 64-bit counter keeps f += k from overflowing near the top of the 32-bit range.
    for (std::int64_t f = first; f <= last; f += k) {
        const std::int32_t blockEnd = std::int32_t(std::min<std::int64_t>(f + k - 1, last));
        changed |= SetCells(std::int32_t(f), blockEnd, v, 0);
        v += step;
        if ((step > 0 && v > e) || (step < 0 && v < e))
            v = s;
    }
    return changed;
}

bool TimeSheetData::SetSelectedCells(std::int32_t v, char a)
{
    std::int32_t FL = 0, FF = 0, LL = 0, LF = 0;
    if (!isSelected_ || !GetSelectionRange(FL, FF, LL, LF, false))
        return false;
    bool changed = false;
    for (std::int32_t l = FL; l <= LL; ++l)
        changed |= layers_[std::size_t(l)].SetCells(FF, LF, v, a);
    // Equalizing comes first in the expression because || would skip it once changed is true,
    // leaving layers of different lengths. The other sheet operations rely on the same order.
    return EqualizeLayerLengths() || changed;
}

bool TimeSheetData::InsertCells()
{
    if (!(isFrameSelection_ || isCellSelection_))
        return false;
    // Refuses an insert when the selection's last frame, moved down by the selection's height,
    // would pass the final frame. Frames 8 to 10 need frame 13 to exist.
    if (std::int64_t(lastFrame_) + (std::int64_t(lastFrame_) - firstFrame_ + 1) > kTimeSheetLastFrame)
        return false;
    std::int32_t FL = 0, FF = 0, LL = 0, LF = 0;
    if (!GetSelectionRange(FL, FF, LL, LF, false))
        return false;
    bool changed = false;
    for (std::int32_t l = FL; l <= LL; ++l)
        changed |= layers_[std::size_t(l)].InsertCells(FF, LF);
    return EqualizeLayerLengths() || changed;
}

bool TimeSheetData::DeleteCells()
{
    std::int32_t FL = 0, FF = 0, LL = 0, LF = 0;
    if (!isSelected_ || !GetSelectionRange(FL, FF, LL, LF, false))
        return false;
    bool changed = false;
    for (std::int32_t l = FL; l <= LL; ++l)
        changed |= layers_[std::size_t(l)].DeleteCells(FF, LF);
    return EqualizeLayerLengths() || changed;
}

bool TimeSheetData::StepNumberFromAbove(bool up)
{
    std::int32_t FL = 0, FF = 0, LL = 0, LF = 0;
    if (!isSelected_ || !GetSelectionRange(FL, FF, LL, LF, false))
        return false;
    // Each layer steps its own cel above the selection, so a selection that starts at frame 0 has
    // nothing to step from. A layer whose step leaves the valid range is skipped, and the others
    // are still written.
    const std::int32_t g = FF - 1;
    if (g < 0)
        return false;
    bool changed = false;
    for (std::int32_t l = FL; l <= LL; ++l) {
        TimeSheetLayer& layer = layers_[std::size_t(l)];
        std::int32_t at = 0;
        TimeSheetCell c = layer.FindCelAtOrBefore(g, at);
        if (StepCel(c.number, c.letter, up))
            changed |= layer.SetCells(FF, LF, c.number, c.letter);
    }
    return EqualizeLayerLengths() || changed;
}

bool TimeSheetData::RepeatInput(std::int32_t s, std::int32_t e, std::int32_t k)
{
    std::int32_t FL = 0, FF = 0, LL = 0, LF = 0;
    // The sequence goes into one layer only, so a selection across several layers is refused.
    if (!isSelected_ || !GetSelectionRange(FL, FF, LL, LF, false) || FL != LL || FL >= layerCount())
        return false;
    const bool changed = layers_[std::size_t(FL)].RepeatInput(FF, LF, s, e, k);
    return EqualizeLayerLengths() || changed;
}

} // namespace Kestrova
