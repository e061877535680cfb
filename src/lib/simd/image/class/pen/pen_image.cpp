/*
 * Turns pen samples into lists of pixel rectangles and hands them to a raster fill. A lone sample
 * goes through stampOne, which places one shared tip from the table; several samples go through
 * stampMany, which merges the tips into one span per image row, run by run. The fill arrives as a
 * callable, so plain and masked stamping share both paths. The tip table, pen size and pressure
 * switch are process-wide and are used here without taking a lock, so callers must serialise
 * stamping with updates.
 */
#include "lib/simd/image/class/pen/pen_image.h"

#include "lib/simd/coordinate/ellipse.h"
#include "lib/simd/error/raster_assert.h"
#include "lib/simd/image/base/raster_operation/fill/fill.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace SIMD {

namespace {

constexpr float coordinateLimit = 16777216.0f; // 2^24

// Fills tip in place for a size of 1 to 500. The centre is the middle of the pixel grid: size 4
// gives 1.5, between pixels 1 and 2, and size 5 gives 2, on a pixel. Sizes 1 and 2 are full
// squares and size 3 is a plus, so the ellipse scan starts at size 4.
void buildTip(PenTip& tip, std::int32_t size)
{
    SIMD_ASSERT(1 <= size);
    SIMD_ASSERT(size <= PenSize_Max);
    const float c = float(size) / 2.0f - 0.5f;
    tip.bounds = Rect(0, 0, size - 1, size - 1);
    tip.centre = PointF(c, c);
    tip.rects.clear();
    tip.spans.clear();
    if (size <= 2) {
        tip.rects.push_back(tip.bounds);
    } else if (size == 3) {
        tip.rects = {Rect(1, 0, 1, 0), Rect(0, 1, 2, 1), Rect(1, 2, 1, 2)};
    } else {
        Ellipse(tip.bounds).scanLines(tip.rects);
    }
    // Flattens the rectangles into single rows, so that a stroke can merge tips row by row. Size 3
    // gives row 0 with column 1, row 1 with columns 0 to 2, and row 2 with column 1.
    for (const Rect& r : tip.rects)
        for (std::int32_t y = r.top(); y <= r.bottom(); ++y)
            tip.spans.push_back(TipSpan{y, r.left(), r.right()});
}

// Maps a size to its slot, which holds the tip one larger than the index: 3.7 leaves 2.7,
// truncates to 2 and selects the tip of size 3.
std::int32_t tipIndex(float size)
{
    const float s = size - 1.0f;
    // Written as a negated comparison so that NaN lands here too, along with sizes below 1.
    if (!(s >= 0.0f))
        return 0;
    // Tested before the conversion, because converting a float beyond the integer range is
    // undefined.
    if (s >= float(PenSize_Max - 1))
        return PenSize_Max - 1;
    return std::int32_t(s);
}

float sizeOf(const PointerSample& s, bool withPressure)
{
    const PenImages& pen = thePenImages();
    return withPressure ? s.pressure * pen.penSize_ : pen.penSize_;
}

std::vector<PointerSample> stampableSamples(const std::vector<PointerSample>& samples)
{
    std::vector<PointerSample> kept;
    kept.reserve(samples.size());
    for (const PointerSample& s : samples)
        if (isStampable(s))
            kept.push_back(s);
    return kept;
}

Rect placedBounds(const PlacedPenTip& placed) { return placed.tip.bounds.offset(placed.placement); }

// Walks the samples in runs that keep one vertical direction and appends one rectangle per covered
// row of each run. Splitting at turns matters because a row holds one span only: a U-shaped stroke
// taken as a single run would have the space between its arms filled.
Rect collectRects(std::vector<Rect>& rects, const std::vector<PointerSample>& samples, std::int32_t lastRow,
                  bool withPressure)
{
    const std::size_t oldCount = rects.size();
    try {
        Rect bounds;
        const std::size_t count = samples.size();
        const float baseSize = std::fmin(thePenImages().penSize_, float(PenSize_Max));
        std::vector<StrokeRow> rows;
        std::size_t i = 0;
        while (i < count) {
            // The loop ends through this branch, since each run ends at a sample where the next
            // one starts. The final sample of a longer stroke is therefore added twice, which is
            // harmless because filling overwrites without blending.
            if (i + 1 == count) {
                const PointerSample& s = samples[i];
                const PlacedPenTip placed = penTipAt(s.x, s.y, sizeOf(s, withPressure));
                for (const Rect& r : placed.tip.rects)
                    rects.push_back(r.offset(placed.placement));
                bounds = bounds.united(placedBounds(placed));
                break;
            }
            // Equal heights count as downward, so a horizontal stroke stays one run.
            const bool downward = samples[i + 1].y - samples[i].y >= 0.0f;
            std::size_t k = i + 2;
            while (k < count && ((samples[k].y - samples[k - 1].y >= 0.0f) == downward))
                ++k;
            // The run includes the first sample after the turn, and the next run starts there.
            // With y values 10, 20, 30, 25, 20 the first run takes samples 0 to 3 and the second
            // samples 3 to 4.
            const std::size_t e = k < count ? k : count - 1;
            // The window spans every sample of the run and its largest tip,
            // so neither a turning sample nor a pressure above 1 loses rows.
            float yLo = clampStrokeCoordinate(samples[i].y);
            float yHi = yLo;
            float largest = baseSize;
            for (std::size_t j = i; j <= e; ++j) {
                yLo = std::fmin(yLo, clampStrokeCoordinate(samples[j].y));
                yHi = std::fmax(yHi, clampStrokeCoordinate(samples[j].y));
                const float size = sizeOf(samples[j], withPressure);
                if (size > largest)
                    largest = std::fmin(size, float(PenSize_Max));
            }
            // A tip reaches about half its size from its sample, so a margin of the full size is
            // ample. For y = 20 and size 10 the window is rows 10 to 30, while the tip covers rows
            // 15 to 24.
            const std::int32_t first = std::clamp(std::int32_t(yLo - largest), 0, lastRow);
            const std::int32_t last = std::clamp(std::int32_t(yHi + largest + 0.99f), 0, lastRow);
            if (last >= first) {
                // A row of INT_MIN marks a line that no tip has touched; the extreme left and
                // right values let the first span replace both.
                rows.assign(std::size_t(last - first + 1), StrokeRow{INT_MIN, INT_MAX, INT_MIN});
                for (std::size_t j = i; j <= e; ++j) {
                    const PointerSample& s = samples[j];
                    const PlacedPenTip placed = penTipAt(s.x, s.y, sizeOf(s, withPressure));
                    for (const TipSpan& span : placed.tip.spans) {
                        const std::int32_t r = span.y + placed.placementY;
                        if (r < first || r > last)
                            continue;
                        StrokeRow& row = rows[std::size_t(r - first)];
                        row.row = r;
                        // Only the outermost columns are kept, which closes horizontal gaps
                        // between neighbouring tips. Columns are not clipped to the image here;
                        // only rows are.
                        row.left = std::min(row.left, span.x0 + placed.placementX);
                        row.right = std::max(row.right, span.x1 + placed.placementX);
                    }
                }
                for (const StrokeRow& row : rows) {
                    if (row.row == INT_MIN)
                        continue;
                    const Rect r(row.left, row.row, row.right, row.row);
                    rects.push_back(r);
                    bounds = bounds.united(r);
                }
            }
            i = e;
        }
        return bounds;
    } catch (...) {
        // Entries that the caller already had in the list survive a failure.
        rects.resize(oldCount);
        return Rect();
    }
}

// The changed flag is set only when the fill reports success, but the placed rectangle is returned
// either way, and it may reach outside the image.
template <class Fill>
Rect stampOne(Raster::ImageARGB32& image, const PointerSample& sample, Fill&& fillRects)
{
    if (!isStampable(sample))
        return Rect();
    const PenImages& pen = thePenImages();
    const PlacedPenTip placed = penTipAt(sample.x, sample.y, sizeOf(sample, pen.usePressure_));
    if (fillRects(Raster::makeRectListOfRects(placed.placement, placed.tip.rects)))
        image.changed() = true;
    return placedBounds(placed);
}

// Filters first, so the choice between one tip and a stroke depends on the samples that remain.
// Unlike stampOne, a stroke whose fill reports nothing answers the empty Rect.
template <class Fill>
Rect stampMany(Raster::ImageARGB32& image, const std::vector<PointerSample>& samples, Fill&& fillRects)
{
    try {
        const std::vector<PointerSample> kept = stampableSamples(samples);
        if (kept.empty())
            return Rect();
        if (kept.size() == 1)
            return stampOne(image, kept.front(), fillRects);
        std::vector<Rect> rects;
        const std::int32_t lastRow = image.source().bottom();
        const Rect bounds = thePenImages().usePressure_ ? collectStrokeRectsWithPressure(rects, kept, lastRow)
                                                        : collectStrokeRects(rects, kept, lastRow);
        if (!bounds.isValid() || bounds.isEmpty())
            return Rect();
        if (!fillRects(Raster::RectList(rects)))
            return Rect();
        image.changed() = true;
        return bounds;
    } catch (...) {
        return Rect();
    }
}

} // namespace

// Pressure is checked even when the pen ignores it, so a sample with NaN pressure is dropped at a
// fixed size as well.
bool isStampable(const PointerSample& sample)
{
    return std::isfinite(sample.x) && std::isfinite(sample.y) && std::isfinite(sample.pressure);
}

float clampStrokeCoordinate(float value)
{
    // NaN fails both tests and lands on the lower limit.
    if (value >= -coordinateLimit)
        return value <= coordinateLimit ? value : coordinateLimit;
    return -coordinateLimit;
}

PenImages::PenImages() = default;
PenImages::~PenImages() = default;

// Existing PenTip objects are refilled rather than replaced, so references to them keep their
// address, but their contents change during the rebuild. No stamping may run at the same time.
void PenImages::update()
{
    SIMD_ASSERT(isUpdate_ == false);
    isUpdate_ = true;
    for (std::int32_t i = 0; i < PenSize_Max; ++i) {
        if (!tips_[std::size_t(i)])
            tips_[std::size_t(i)] = std::make_unique<PenTip>();
        buildTip(*tips_[std::size_t(i)], i + 1);
    }
    isUpdate_ = false;
}

PenImages& thePenImages()
{
    static PenImages images;
    return images;
}

PlacedPenTip penTipAt(const float& x, const float& y, const float& size)
{
    PenImages& pen = thePenImages();
    // Held by reference, so that after update() it shows the newly built tip.
    auto& slot = pen.tips_[std::size_t(tipIndex(size))];
    if (!slot || slot->spans.empty())
        pen.update();
    if (!slot)
        throw std::bad_alloc();
    const PenTip& tip = *slot;
    const float c = tip.centre.x();
    // The conversion truncates toward zero: x = 10 with size 4 gives 8.5 and so column 8, while x
    // = 0 gives -1.5 and so column -1.
    const std::int32_t px = std::int32_t(clampStrokeCoordinate(x) - c);
    const std::int32_t py = std::int32_t(clampStrokeCoordinate(y) - c);
    return PlacedPenTip{tip, Point(px, py), px, py};
}

Rect stampPoint(Raster::ImageARGB32& image, const PointerSample& sample, const std::uint32_t& color)
{
    return stampOne(image, sample,
                    [&](const Raster::RectList& list) { return Raster::fill(image.source(), color, 0, list); });
}

Rect stampPointInMask(Raster::ImageARGB32& image, const Raster::ImageARGB32& mask, const PointerSample& sample,
                      const std::uint32_t& color)
{
    return stampOne(image, sample, [&](const Raster::RectList& list) {
        return Raster::fillInMask(image.source(), color, 0, list, mask.source());
    });
}

Rect stampStroke(Raster::ImageARGB32& image, const std::vector<PointerSample>& samples, const std::uint32_t& color)
{
    return stampMany(image, samples,
                     [&](const Raster::RectList& list) { return Raster::fill(image.source(), color, 0, list); });
}

Rect stampStrokeInMask(Raster::ImageARGB32& image, const Raster::ImageARGB32& mask,
                       const std::vector<PointerSample>& samples, const std::uint32_t& color)
{
    return stampMany(image, samples, [&](const Raster::RectList& list) {
        return Raster::fillInMask(image.source(), color, 0, list, mask.source());
    });
}

Rect collectStrokeRects(std::vector<Rect>& rects, const std::vector<PointerSample>& samples,
                        const std::int32_t& lastRow)
{
    return collectRects(rects, samples, lastRow, false);
}

Rect collectStrokeRectsWithPressure(std::vector<Rect>& rects, const std::vector<PointerSample>& samples,
                                    const std::int32_t& lastRow)
{
    return collectRects(rects, samples, lastRow, true);
}

} // namespace SIMD
