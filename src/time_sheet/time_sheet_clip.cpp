// The clip of copied cells, shared by every sheet of the process, and its
// clipboard text: a header line, then one "{ { n, l } ... }" line per
// column (n the cel number, -1 a hold, 0 empty; l the letter's code).
#include "time_sheet/time_sheet_data.h"

#include "common/error/ladder.h"

#include <algorithm>

namespace Kestrova {

namespace {

constexpr const char* sourceName = "src\\time_sheet\\TimeSheetData";

// Returns a reference to the one sink pointer of the process, so that SetClipboardSink can swap it
// in place. While it is null, clip text is not written.
TimeSheetClipboardSink*& clipboardSink()
{
    static TimeSheetClipboardSink* sink = nullptr;
    return sink;
}

bool isBlank(QChar c) { return c == u'\n' || c == u'\r' || c == u' '; }

void skipBlanks(const QString& text, qsizetype& pos)
{
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
}

// Digits accumulate up to a bound above every valid value, so that a run
// of digits of any length stays invalid instead of overflowing.
template <class T>
void addDigit(T& value, int digit, T bound)
{
    // With bound 1000 the value can reach at most 9999 (999 followed by a 9), which still fails
    // the later check against 999.
    if (value < bound)
        value = T(value * 10 + digit);
}

} // namespace

TimeSheetClip& TimeSheetData::clip()
{
    static TimeSheetClip theClip;
    return theClip;
}

// Hands back the previous sink so that a caller can restore it. Only the pointer is stored, so the
// sink must live as long as it is set.
TimeSheetClipboardSink* TimeSheetData::SetClipboardSink(TimeSheetClipboardSink* sink)
{
    return std::exchange(clipboardSink(), sink);
}

// Remembers anchor and current position unsorted, which keeps the direction of the selection for
// PasteSelectionShape. The copied columns are dropped, so Paste finds nothing until cells are
// copied again.
bool TimeSheetData::CopySelectionShape()
{
    if (!IsCopyableSelection())
        return false;
    TimeSheetClip& c = clip();
    c.columns.clear();
    c.shapeAnchorLayer = anchorLayer_;
    c.shapeCurrentLayer = currentLayer_;
    c.shapeAnchorFrame = anchorFrame_;
    c.shapeCurrentFrame = currentFrame_;
    return true;
}

void TimeSheetLayer::CopyCells(Column& column, std::int32_t first, std::int32_t last) const
{
    const std::int32_t n = length();
    // A layer with no cells in the range leaves the column empty. CopySelection has already added
    // that column, so later layers keep their place in the clip.
    if (n == 0 || last < first || first >= n || first < 0)
        return;
    std::int32_t at = 0;
    const TimeSheetCell prev = FindCelAtOrBefore(first > 0 ? first - 1 : 0, at);
    const std::size_t start = column.size();
    column.insert(column.end(), cells_->begin() + first, cells_->begin() + std::min(last + 1, n));
    // A hold at the top means nothing without the cells above it, so it is replaced by the cel it
    // showed. Copying frames 1 to 3 of { 3, -1, -1, 4 } yields { 3, -1, 4 }.
    if (column.size() > start && column[start].isHold())
        column[start] = prev;
}

bool TimeSheetData::CopySelection()
{
    if (!IsCopyableSelection())
        return false;
    std::int32_t FL = 0, FF = 0, LL = 0, LF = 0;
    if (!GetSelectionRange(FL, FF, LL, LF, false))
        return false;
    // This must run before the loop, because it also empties the columns that the loop then fills.
    CopySelectionShape();
    TimeSheetClip& c = clip();
    for (std::int32_t l = FL; l <= LL; ++l) {
        c.columns.emplace_back();
        layers_[std::size_t(l)].CopyCells(c.columns.back(), FF, LF);
    }
    WriteClipText();
    return true;
}

QString TimeSheetData::ClipText(const TimeSheetClip& clip)
{
    QString text = clipHeader;
    for (const TimeSheetLayer::Column& column : clip.columns) {
        text += QLatin1String("{ ");
        for (const TimeSheetCell& cell : column) {
            // The letter goes through unsigned char so that its code is never written as a
            // negative number. A cel 12 with letter b becomes "{ 12, 98 } ".
            text += QLatin1String("{ ") + QString::number(cell.number) + QLatin1String(", ") +
                    QString::number(int(static_cast<unsigned char>(cell.letter))) + QLatin1String(" } ");
        }
        text += QLatin1String("}\n");
    }
    return text;
}

void TimeSheetData::WriteClipText()
{
    const TimeSheetClip& c = clip();
    TimeSheetClipboardSink* sink = clipboardSink();
    if (c.columns.empty() || !sink)
        return;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] { sink->SetClipboardText(ClipText(c)); });
}

// Reads one "{ n, l }" group and leaves pos behind it. At any other character it returns false
// without consuming it, so the column's closing brace is still there for ParseClipText to check. A
// group with values out of range also returns false, but it has been consumed.
bool ParseClipCell(const QString& text, qsizetype& pos, std::int32_t& number, char& letter)
{
    number = 0;
    letter = 0;
    std::int32_t magnitude = 0;
    std::int32_t code = 0;
    bool negative = false;
    // Skip to the group's "{"; anything else ends the column.
    while (true) {
        if (pos >= text.size())
            return false;
        const QChar c = text[pos];
        if (c == u' ') {
            ++pos;
            continue;
        }
        if (c != u'{')
            return false;
        ++pos;
        break;
    }
    bool inLetter = false;
    while (pos < text.size()) {
        const QChar c = text[pos++];
        if (c == u' ')
            continue;
        if (!inLetter) {
            if (c == u',')
                inLetter = true;
            else if (c == u'-')
                negative = true;
            else if (c >= u'0' && c <= u'9')
                addDigit(magnitude, c.unicode() - u'0', 1000);
        } else {
            if (c == u'}')
                break;
            if (c >= u'0' && c <= u'9')
                addDigit(code, c.unicode() - u'0', 1000);
        }
    }
    number = negative ? -magnitude : magnitude;
    // A letter code is kept in 8 bits only when it fits; larger is invalid.
    const bool letterValid = code == 0 || (code >= 'a' && code <= 'z');
    letter = letterValid ? char(code) : 0;
    // -1 passes as a hold, while -2 or 1000 makes the cell invalid and ends the column.
    return number >= -1 && number <= 999 && letterValid;
}

bool TimeSheetData::ParseClipText(const QString& text)
{
    TimeSheetClip& c = clip();
    // The old clip goes before the header is checked, so text that did not come from a sheet also
    // empties the clip.
    c.clear();
    if (text.isEmpty() || !text.startsWith(clipHeader))
        return false;
    bool parsed = false;
    RunInErrorLadderBox({sourceName, __LINE__, {}, {}}, [&] {
        // Columns are collected locally and moved into the clip at the end, so an error during
        // parsing leaves the clip empty instead of half filled.
        std::vector<TimeSheetLayer::Column> columns;
        qsizetype pos = clipHeader.size();
        while (true) {
            skipBlanks(text, pos);
            if (pos >= text.size() || text[pos] != u'{')
                break;
            ++pos;
            TimeSheetLayer::Column column;
            TimeSheetCell cell;
            while (ParseClipCell(text, pos, cell.number, cell.letter))
                column.push_back(cell);
            if (!column.empty())
                columns.push_back(std::move(column));
            skipBlanks(text, pos);
            // A column that is not closed stops the parsing, but the cells read up to there are
            // kept.
            if (pos >= text.size() || text[pos] != u'}')
                break;
            ++pos;
        }
        if (!columns.empty()) {
            c.columns = std::move(columns);
            parsed = true;
        }
    });
    return parsed;
}

bool TimeSheetData::ClearClip()
{
    clip().clear();
    if (TimeSheetClipboardSink* sink = clipboardSink())
        sink->ClearClipboard();
    return true;
}

// Writes the column run by run: a run grows over holds and is handed to SetCells when the next
// value starts. { 3, -1, 4 } pasted at frame 10 writes 3 to frames 10 and 11, then 4 to frame 12.
// A column from clipboard text may start with -1, which SetCells resolves to the cel above the
// target.
bool TimeSheetLayer::PasteCells(const Column& column, std::int32_t first, std::int32_t last)
{
    if (last < first || column.empty() || first < 0)
        return false;
    bool changed = false;
    std::int32_t start = first;
    TimeSheetCell value = column.front();
    std::int32_t i = first + 1;
    for (std::size_t k = 1; k < column.size() && i <= last; ++k, ++i) {
        if (column[k].number != -1) {
            changed |= SetCells(start, i - 1, value.number, value.letter);
            start = i;
            value = column[k];
        }
    }
    // The last run is still open here, and i is one past its end, whether the column or the range
    // ran out first.
    changed |= SetCells(start, i - 1, value.number, value.letter);
    return changed;
}

bool TimeSheetData::Paste()
{
    const TimeSheetClip& c = clip();
    if (c.columns.empty())
        return false;
    std::int32_t FL = 0, FF = 0, LL = 0, LF = 0;
    if (!GetSelectionRange(FL, FF, LL, LF, false))
        return false;
    const std::int32_t columns = std::int32_t(c.columns.size());
    std::size_t longest = 0;
    for (const auto& column : c.columns)
        longest = std::max(longest, column.size());
    if (longest == 0)
        return false;
    const std::int32_t h = std::int32_t(std::min<std::size_t>(longest, kTimeSheetFrameCount));
    // A single selected cell grows to the size of the clip, cut at the last layer and last frame,
    // and the pasted block becomes the selection. A larger selection limits the paste instead:
    // frames 2 to 20 with a clip of 5 frames write 2 to 6.
    if (FL == LL && FF == LF) {
        LL = std::min(FL + columns - 1, layerCount() - 1);
        LF = std::min(FF + h - 1, kTimeSheetLastFrame);
        SetSelection(FL, FF, LL, LF);
    } else {
        LL = std::min(LL, FL + columns - 1);
        LF = std::min(LF, FF + h - 1);
    }
    bool changed = false;
    for (std::int32_t l = FL; l <= LL; ++l)
        changed |= layers_[std::size_t(l)].PasteCells(c.columns[std::size_t(l - FL)], FF, LF);
    return EqualizeLayerLengths() || changed;
}

// Applies the copied extent to the present anchor, in the direction it was made. A shape from
// frame 10 back to 6 has offset -4, so with the anchor at 20 the selection runs to 16. A direction
// with an unset end stays unset.
bool TimeSheetData::PasteSelectionShape()
{
    if (!isCellSelection_)
        return false;
    const TimeSheetClip& c = clip();
    std::int32_t aL = kTimeSheetUnset, cL = kTimeSheetUnset, aF = kTimeSheetUnset, cF = kTimeSheetUnset;
    if (c.shapeAnchorLayer != kTimeSheetUnset && c.shapeCurrentLayer != kTimeSheetUnset) {
        aL = anchorLayer_;
        const std::int64_t l = std::int64_t(anchorLayer_) + (std::int64_t(c.shapeCurrentLayer) - c.shapeAnchorLayer);
        // The inner max keeps the upper bound from falling below 0 when there are no layers, which
        // std::clamp does not allow.
        cL = std::int32_t(std::clamp<std::int64_t>(l, 0, std::max(0, layerCount() - 1)));
    }
    if (c.shapeAnchorFrame != kTimeSheetUnset && c.shapeCurrentFrame != kTimeSheetUnset) {
        aF = anchorFrame_;
        const std::int64_t f = std::int64_t(anchorFrame_) + (std::int64_t(c.shapeCurrentFrame) - c.shapeAnchorFrame);
        cF = std::int32_t(std::clamp<std::int64_t>(f, 0, kTimeSheetLastFrame));
    }
    return SetSelection(aL, aF, cL, cF);
}

} // namespace Kestrova
