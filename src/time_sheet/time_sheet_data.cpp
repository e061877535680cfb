// The sheet model and its selection: construction, reset, equality, the
// simple setters, the two hold-line lookups, the selection modes, ranges,
// hint flags and the run and change-frame queries.
#include "time_sheet/time_sheet_data.h"

#include <algorithm>

namespace Kestrova {

namespace {

// The result is a valid sheet length in seconds even when the stored default is not: a value that
// fails IsValidSheetSeconds gives 6 instead. The constructor and Reset both start from it.
std::int32_t defaultPageSeconds()
{
    const std::int32_t seconds = Property::timeSheetDefaults().pageSeconds.get();
    return IsValidSheetSeconds(seconds) ? seconds : 6;
}

bool samePathIgnoringCase(const fos::wpath_class& a, const fos::wpath_class& b) { return a.upper_compare(b) == 0; }

} // namespace

// ---- layer lookups --------------------------------------------------------

TimeSheetCell TimeSheetLayer::FindCelAtOrBefore(std::int32_t frame, std::int32_t& at) const
{
    // Set before the early return, so the caller's frame is defined on every path.
    at = 0;
    const Column& cells = *cells_;
    if (cells.empty())
        return {0, 0};
    // Clamping lets callers pass any frame. A frame past the end starts at the last cell, and a
    // negative one at frame 0. With numbers 3, -1, -1, 0, frame 2 walks up to 3 at frame 0, while
    // frame 99 starts at frame 3 and answers the empty cell standing there.
    for (std::int32_t f = std::min(std::max(frame, 0), length() - 1); f >= 0; --f) {
        // An empty cell (number 0) ends the search just as a cel does, because only negative
        // numbers are holds.
        if (!cells[std::size_t(f)].isHold()) {
            at = f;
            return cells[std::size_t(f)];
        }
    }
    return {0, 0};
}

TimeSheetCell TimeSheetLayer::FindCelAtOrAfter(std::int32_t frame, std::int32_t& at) const
{
    // The length stands for "nothing further down", which lets callers take the minimum over
    // several layers without a separate found flag.
    at = length();
    const Column& cells = *cells_;
    if (cells.empty() || frame >= length())
        return {0, 0};
    for (std::int32_t f = std::max(frame, 0); f < length(); ++f) {
        if (!cells[std::size_t(f)].isHold()) {
            at = f;
            return cells[std::size_t(f)];
        }
    }
    return {0, 0};
}

// Never shortens a layer. The added cells are holds, so the last value stays on show through them
// and no new change frame appears.
void TimeSheetLayer::Lengthen(std::int32_t length)
{
    if (length > this->length())
        writableCells().resize(std::size_t(length), TimeSheetCell{-1, 0});
}

// Every write to the cells has to go through here. It gives this layer its own copy of the column
// while another layer still shares it; writing through cells_ directly would change that other
// layer too.
TimeSheetLayer::Column& TimeSheetLayer::writableCells()
{
    if (cells_.use_count() > 1)
        cells_ = std::make_shared<Column>(*cells_);
    return *cells_;
}

// ---- the sheet --------------------------------------------------------------

TimeSheetData::TimeSheetData(TimeSheetImageHost* host) : host_(host), pageSeconds_(defaultPageSeconds())
{
    ClearSelection();
}

void TimeSheetData::Reset()
{
    imageKind_ = 1;
    pageSeconds_ = defaultPageSeconds();
    memo_.clear();
    layers_.clear();
    ClearSelection();
}

bool TimeSheetData::operator==(const TimeSheetData& other) const
{
    if (imageKind_ != other.imageKind_ || pageSeconds_ != other.pageSeconds_ || memo_ != other.memo_ ||
        !(movie_ == other.movie_) || layers_.size() != other.layers_.size())
        return false;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const TimeSheetLayer& a = layers_[i];
        const TimeSheetLayer& b = other.layers_[i];
        // Comparing the column pointers first skips the cell-by-cell walk when both layers still
        // share one column, as an unchanged layer and its snapshot do.
        if (a.length() != b.length() || !samePathIgnoringCase(a.cutPath_.dir(), b.cutPath_.dir()) ||
            !samePathIgnoringCase(a.celName_, b.celName_) || (a.cells_ != b.cells_ && a.cells() != b.cells()))
            return false;
    }
    return true;
}

// An index out of range answers a layer of length 0 instead of failing, so callers can pass an
// unchecked index. The reference points into this sheet and lasts no longer than the layer it
// names.
const TimeSheetLayer& TimeSheetData::GetLayer(std::int32_t index) const
{
    if (index < 0 || index >= layerCount())
        return emptyLayer_;
    return layers_[std::size_t(index)];
}

// Layers may differ in length, so this is a maximum; it is 0 without layers.
std::int32_t TimeSheetData::frameCount() const
{
    std::int32_t n = 0;
    for (const TimeSheetLayer& layer : layers_)
        n = std::max(n, layer.length());
    return n;
}

namespace {

// Assigns only on a real difference, so that the answer can decide whether a change is recorded.
bool replaceText(QString& field, const QString& text)
{
    if (field == text)
        return false;
    field = text;
    return true;
}

} // namespace

bool TimeSheetData::SetTitle(const QString& text) { return replaceText(title_, text); }
bool TimeSheetData::SetCutName(const QString& text) { return replaceText(cutName_, text); }
bool TimeSheetData::SetMemo(const QString& text) { return replaceText(memo_, text); }

// Replaces all three texts at once and, unlike the single setters, does not tell whether anything
// changed.
void TimeSheetData::SetTextFields(const QString& title, const QString& cutName, const QString& memo)
{
    title_ = title;
    cutName_ = cutName;
    memo_ = memo;
}

// False covers both an unchanged and an invalid value; the old value stays in either case.
bool TimeSheetData::SetPageSeconds(std::int32_t seconds)
{
    if (seconds == pageSeconds_ || !IsValidSheetSeconds(seconds))
        return false;
    pageSeconds_ = seconds;
    return true;
}

bool TimeSheetData::SetFrameRate(std::int32_t framesPerSecond)
{
    if (framesPerSecond == movie_.frameRate || !IsValidFrameRate(framesPerSecond))
        return false;
    movie_.frameRate = framesPerSecond;
    return true;
}

bool TimeSheetData::EqualizeLayerLengths()
{
    // Read once before the loop: padding reaches exactly this length, so the maximum cannot move
    // while layers grow.
    const std::int32_t n = frameCount();
    bool lengthened = false;
    for (TimeSheetLayer& layer : layers_) {
        if (layer.length() < n) {
            layer.Lengthen(n);
            lengthened = true;
        }
    }
    return lengthened;
}

// ---- selection ------------------------------------------------------------

bool TimeSheetData::IsCopyableSelection() const
{
    // A layer selection has its frames unset, so the frame test below does not apply to it.
    if (isLayerSelection_)
        return true;
    return (isFrameSelection_ || isCellSelection_) && firstFrame_ < frameCount();
}

// The anchor and current ends are kept as given, while first and last are put in order: anchor
// frame 5 with current frame 2 gives frames 2 to 5. Which of the two axes is unset decides the
// mode, so passing unset layers makes a frame selection.
bool TimeSheetData::SetSelection(std::int32_t aL, std::int32_t aF, std::int32_t cL, std::int32_t cF)
{
    anchorLayer_ = aL;
    anchorFrame_ = aF;
    currentLayer_ = cL;
    currentFrame_ = cF;
    firstLayer_ = std::min(aL, cL);
    lastLayer_ = std::max(aL, cL);
    firstFrame_ = std::min(aF, cF);
    lastFrame_ = std::max(aF, cF);
    const bool noLayer = firstLayer_ == kTimeSheetUnset;
    const bool noFrame = firstFrame_ == kTimeSheetUnset;
    isSelected_ = !(noLayer && noFrame);
    isFrameSelection_ = noLayer && !noFrame;
    isLayerSelection_ = noFrame && !noLayer;
    isCellSelection_ = !noLayer && !noFrame;
    UpdateHintFlags();
    return isSelected_;
}

bool TimeSheetData::ClearSelection()
{
    if (!isSelected_)
        return false;
    anchorLayer_ = currentLayer_ = anchorFrame_ = currentFrame_ = kTimeSheetUnset;
    firstLayer_ = lastLayer_ = firstFrame_ = lastFrame_ = kTimeSheetUnset;
    isSelected_ = isFrameSelection_ = isLayerSelection_ = isCellSelection_ = false;
    canSetEmpty_ = canSetHold_ = true;
    return true;
}

// Extends from the anchor when frames are already selected; from any other mode it starts a new
// selection at f. With anchor 4, f = 9 selects 4 to 9, and a following f = 1 selects 1 to 4, since
// the anchor does not move.
bool TimeSheetData::SelectFramesTo(std::int32_t f)
{
    if (isFrameSelection_) {
        if (f == currentFrame_)
            return false;
        currentFrame_ = f;
        firstFrame_ = std::min(anchorFrame_, f);
        lastFrame_ = std::max(anchorFrame_, f);
    } else {
        anchorLayer_ = currentLayer_ = firstLayer_ = lastLayer_ = kTimeSheetUnset;
        anchorFrame_ = currentFrame_ = firstFrame_ = lastFrame_ = f;
        isSelected_ = isFrameSelection_ = true;
        isLayerSelection_ = isCellSelection_ = false;
    }
    UpdateHintFlags();
    return true;
}

bool TimeSheetData::SelectLayersTo(std::int32_t l)
{
    if (isLayerSelection_) {
        if (l == currentLayer_)
            return false;
        currentLayer_ = l;
        firstLayer_ = std::min(anchorLayer_, l);
        lastLayer_ = std::max(anchorLayer_, l);
    } else {
        anchorLayer_ = currentLayer_ = firstLayer_ = lastLayer_ = l;
        // The axis that the new mode does not use must be unset, or a frame range from the
        // previous selection would linger.
        anchorFrame_ = currentFrame_ = firstFrame_ = lastFrame_ = kTimeSheetUnset;
        isSelected_ = isLayerSelection_ = true;
        isFrameSelection_ = isCellSelection_ = false;
    }
    UpdateHintFlags();
    return true;
}

bool TimeSheetData::SelectCellsTo(std::int32_t l, std::int32_t f)
{
    if (isCellSelection_) {
        if (l == currentLayer_ && f == currentFrame_)
            return false;
        // Both axes are recomputed from the fixed anchor, so the rectangle can flip over it in
        // either direction.
        currentLayer_ = l;
        currentFrame_ = f;
        firstLayer_ = std::min(anchorLayer_, l);
        lastLayer_ = std::max(anchorLayer_, l);
        firstFrame_ = std::min(anchorFrame_, f);
        lastFrame_ = std::max(anchorFrame_, f);
    } else {
        anchorLayer_ = currentLayer_ = firstLayer_ = lastLayer_ = l;
        anchorFrame_ = currentFrame_ = firstFrame_ = lastFrame_ = f;
        isSelected_ = isCellSelection_ = true;
        isFrameSelection_ = isLayerSelection_ = false;
    }
    UpdateHintFlags();
    return true;
}

bool TimeSheetData::SetSelectionHeight(std::uint32_t count)
{
    // A count too large for a signed 32-bit value turns negative here and is refused by the test
    // for n <= 0.
    const std::int32_t n = std::int32_t(count);
    if (!isSelected_ || isLayerSelection_ || n <= 0)
        return false;
    // Counted downward from the anchor, wherever the current end was: anchor 10 and count 5 end at
    // frame 14. The sum is made in 64 bits because anchor plus count could overflow 32.
    const std::int64_t b = std::int64_t(anchorFrame_) + n - 1;
    if (b >= kTimeSheetFrameCount)
        return false;
    currentFrame_ = std::int32_t(b);
    firstFrame_ = std::min(anchorFrame_, currentFrame_);
    lastFrame_ = std::max(anchorFrame_, currentFrame_);
    UpdateHintFlags();
    return true;
}

// Turns the selection into inclusive bounds that fit the existing layers. With clip the frames
// also stop at the last frame of the sheet; without it, frame and cell selections may reach below
// the sheet, up to kTimeSheetLastFrame. The outputs count only when the answer is true.
bool TimeSheetData::GetSelectionRange(std::int32_t& FL, std::int32_t& FF, std::int32_t& LL, std::int32_t& LF,
                                      bool clip) const
{
    if (layers_.empty())
        return false;
    std::int32_t b = frameCount() - 1;
    if (b < 0) {
        if (clip)
            return false;
        b = 0;
    }
    const std::int32_t c = clip ? b : kTimeSheetLastFrame;
    const std::int32_t d = layerCount() - 1;
    if (isFrameSelection_) {
        FL = 0;
        LL = d;
        FF = std::max(0, firstFrame_);
        LF = std::min(c, lastFrame_);
    } else if (isLayerSelection_) {
        FL = std::max(0, firstLayer_);
        LL = std::min(d, lastLayer_);
        FF = 0;
        // A layer selection covers the sheet's own frames whatever clip says.
        LF = b;
    } else if (isCellSelection_) {
        FL = std::max(0, firstLayer_);
        LL = std::min(d, lastLayer_);
        FF = std::max(0, firstFrame_);
        LF = std::min(c, lastFrame_);
    } else {
        return false;
    }
    // A selection lying wholly past the last layer, or past the last frame when clipped, comes out
    // with its bounds crossed and is refused here.
    return LL >= FL && LF >= FF;
}

void TimeSheetData::UpdateHintFlags()
{
    canSetEmpty_ = canSetHold_ = false;
    std::int32_t FL = 0, FF = 0, LL = 0, LF = 0;
    // Asked without clipping so that a selection below the end of the sheet still gets its hints.
    if (!GetSelectionRange(FL, FF, LL, LF, false))
        return;
    bool showsNoCel = true, onlyHolds = true, reachesEnd = false, celAbove = false, emptyAbove = false;
    for (std::int32_t l = FL; l <= LL; ++l) {
        const TimeSheetLayer& layer = layers_[std::size_t(l)];
        const std::int32_t n = layer.length();
        if (n <= LF)
            reachesEnd = true;
        std::int32_t at = 0;
        // At frame 0 there is no frame above, so above equals current and neither celAbove nor
        // emptyAbove can be set by that layer.
        const TimeSheetCell above = layer.FindCelAtOrBefore(FF > 0 ? FF - 1 : FF, at);
        const TimeSheetCell current = layer.FindCelAtOrBefore(FF, at);
        // The range can run past this layer, so the walk stops at the layer's own length to keep
        // the index valid.
        const std::int32_t end = std::min(n, LF + 1);
        if (current.number > 0) {
            if (above.number == 0)
                emptyAbove = true;
            showsNoCel = false;
            for (std::int32_t f = FF + 1; f < end; ++f) {
                // Here an empty cell counts as well as a cel, since either ends the hold of the
                // cel shown at the first selected frame.
                if (layer.cells()[std::size_t(f)].number >= 0) {
                    onlyHolds = false;
                    break;
                }
            }
        } else {
            if (above.number > 0)
                celAbove = true;
            for (std::int32_t f = FF + 1; f < end; ++f) {
                if (layer.cells()[std::size_t(f)].number > 0) {
                    onlyHolds = false;
                    showsNoCel = false;
                    break;
                }
            }
        }
    }
    // With numbers 1, -1, 0, 2 in one layer, selecting frame 2 alone shows no cel but has cel 1
    // above, so only hold is offered. Selecting frame 1 alone shows cel 1 by a hold, so only empty
    // is offered; extending to frame 2 meets the 0 and offers both.
    if (showsNoCel) {
        canSetEmpty_ = false;
        canSetHold_ = reachesEnd || celAbove;
    } else {
        canSetEmpty_ = true;
        canSetHold_ = !onlyHolds || reachesEnd || emptyAbove;
    }
}

namespace {

// Narrows [start, end) to the run of the cel a layer shows at frame f.
void narrowByLayer(const TimeSheetLayer& layer, std::int32_t f, std::int32_t& start, std::int32_t& end)
{
    // A layer that ends before f shows nothing of its own there and must not narrow the run.
    if (f >= layer.length())
        return;
    std::int32_t s = 0, e = 0;
    layer.FindCelAtOrBefore(f, s);
    // The search starts at f + 1 because a value standing at f belongs to the run itself. The
    // frame found is the exclusive end, or the layer's length when no value follows.
    layer.FindCelAtOrAfter(f + 1, e);
    start = std::max(start, s);
    end = std::min(end, e);
}

} // namespace

bool TimeSheetData::SelectCelRun(std::int32_t l, std::int32_t f)
{
    const std::int32_t L = frameCount();
    if (l < 0 || l >= layerCount() || f < 0 || f >= L)
        return false;
    std::int32_t start = 0, end = L;
    narrowByLayer(layers_[std::size_t(l)], f, start, end);
    if (end - 1 < start)
        return false;
    SetSelection(l, start, l, end - 1);
    return true;
}

bool TimeSheetData::SelectCombinationRun(std::int32_t f)
{
    const std::int32_t L = frameCount();
    if (f < 0 || f >= L)
        return false;
    std::int32_t start = 0, end = L;
    // The run is the overlap of all layers' runs. With 1, -1, -1, 2 beside 5, -1, 6, -1 and f = 1,
    // the layers give [0, 3) and [0, 2), so frames 0 and 1 are selected.
    for (const TimeSheetLayer& layer : layers_)
        narrowByLayer(layer, f, start, end);
    if (end - 1 < start)
        return false;
    // Unset layers make this a frame selection across the whole sheet.
    SetSelection(kTimeSheetUnset, start, kTimeSheetUnset, end - 1);
    return true;
}

std::int32_t TimeSheetData::FindPreviousNumberFrame(std::int32_t f) const
{
    // From frame 0 the search wraps to the bottom; the frame count is one too far, but the layer
    // lookup clamps it. With changes at 0 and 4 in one layer and 0 and 6 in another, f = 6 answers
    // 4 and f = 0 answers 6.
    const std::int32_t g = f > 0 ? f - 1 : frameCount();
    std::int32_t best = 0;
    for (const TimeSheetLayer& layer : layers_) {
        std::int32_t at = 0;
        layer.FindCelAtOrBefore(g, at);
        best = std::max(best, at);
    }
    return best;
}

std::int32_t TimeSheetData::FindNextNumberFrame(std::int32_t f) const
{
    const std::int32_t g = f >= 0 ? f + 1 : 0;
    const std::int32_t L = frameCount();
    std::int32_t m = L;
    for (const TimeSheetLayer& layer : layers_) {
        std::int32_t at = 0;
        layer.FindCelAtOrAfter(g, at);
        m = std::min(m, at);
    }
    // Wraps to frame 0 when no layer has a value further down. GetChangeFrames relies on this to
    // stop.
    return m < L ? m : 0;
}

std::int32_t TimeSheetData::FindNextNumberFrameOfLayer(std::int32_t l, std::int32_t f) const
{
    if (l < 0 || l >= layerCount())
        return 0;
    const std::int32_t g = f >= 0 ? f + 1 : 0;
    const std::int32_t L = frameCount();
    std::int32_t at = 0;
    layers_[std::size_t(l)].FindCelAtOrAfter(g, at);
    // A shorter layer answers its own length when nothing follows, and that can still be below the
    // sheet's frame count.
    const std::int32_t m = std::min(L, at);
    return m < L ? m : 0;
}

bool TimeSheetData::GetChangeFrames(std::vector<std::int32_t>& frames) const
{
    frames.clear();
    const std::int32_t L = frameCount();
    std::int32_t v = -1, c = 0;
    // The wrap to 0 ends the loop, because c is then no longer above v. With changes at 0, 3 and 5
    // in 8 frames, the list is 0, 3, 5. Frame 0 is always listed, even if each layer starts with a
    // hold.
    while (v < L && c > v) {
        v = c;
        frames.push_back(v);
        c = FindNextNumberFrame(v);
    }
    return !frames.empty();
}

} // namespace Kestrova
