// The distinct colour collection: entries, the merge of part records and
// the collection rule.
#include "lib/simd/image/base/raster_operation/colors/collect_colors.h"

#include "lib/simd/image/base/raster_operation/policies.h"
#include "lib/simd/image/base/raster_operation/rect_kernel.h"

#include "lib/simd/coordinate/open_mp.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace SIMD::Raster {

namespace {

using Colors = std::vector<std::uint32_t>;

// colors becomes its union with the sorted, duplicate-free values.
void unite(Colors& colors, const Colors& values)
{
    if (colors.empty()) {
        colors = values;
        return;
    }
    Colors merged;
    merged.reserve(colors.size() + values.size());
    std::set_union(colors.begin(), colors.end(), values.begin(), values.end(), std::back_inserter(merged));
    colors.swap(merged);
}

// Below this many values a union runs on one thread.
constexpr std::size_t parallelUnionSize = std::size_t(1) << 16;

// The same union, cut by value into pieces that are united side by side and
// then copied into place side by side. Runs inside or outside a parallel
// region (nested regions run on the calling thread).
void uniteInPieces(Colors& colors, const Colors& values)
{
    const std::int32_t pieces = coreCount().load();
    if (colors.size() + values.size() < parallelUnionSize || pieces <= 1 || colors.empty() || values.empty()) {
        unite(colors, values);
        return;
    }
    // Piece p holds the values v with bound[p] <= v < bound[p + 1] of the
    // larger side's quantiles, so the pieces are disjoint and in order.
    const Colors& larger = colors.size() >= values.size() ? colors : values;
    std::vector<std::uint32_t> bound(std::size_t(pieces) + 1);
    for (std::int32_t p = 1; p < pieces; ++p)
        bound[std::size_t(p)] = larger[larger.size() * std::size_t(p) / std::size_t(pieces)];
    auto startOf = [&](const Colors& side, std::int32_t p) {
        if (p == 0)
            return side.begin();
        if (p == pieces)
            return side.end();
        return std::lower_bound(side.begin(), side.end(), bound[std::size_t(p)]);
    };
    std::vector<Colors> united(static_cast<std::size_t>(pieces));
    parallelFor(pieces, [&](std::int32_t p) {
        Colors& out = united[std::size_t(p)];
        const auto a0 = startOf(colors, p), a1 = startOf(colors, p + 1);
        const auto b0 = startOf(values, p), b1 = startOf(values, p + 1);
        out.reserve(std::size_t((a1 - a0) + (b1 - b0)));
        std::set_union(a0, a1, b0, b1, std::back_inserter(out));
    });
    std::vector<std::size_t> at(std::size_t(pieces) + 1, 0);
    for (std::int32_t p = 0; p < pieces; ++p)
        at[std::size_t(p) + 1] = at[std::size_t(p)] + united[std::size_t(p)].size();
    Colors merged(at.back());
    parallelFor(pieces, [&](std::int32_t p) {
        std::copy(united[std::size_t(p)].begin(), united[std::size_t(p)].end(),
                  merged.begin() + std::ptrdiff_t(at[std::size_t(p)]));
    });
    colors.swap(merged);
}

// Below this many values a comparison sort is the faster.
constexpr std::size_t radixSortSize = 1024;

// Sorts values ascending by their four bytes, least significant first; a
// byte that every value shares is skipped. scratch is resized to match.
void radixSort(Colors& values, Colors& scratch)
{
    std::array<std::array<std::size_t, 256>, 4> counts{};
    for (const std::uint32_t v : values)
        for (std::size_t b = 0; b < 4; ++b)
            ++counts[b][(v >> (8 * b)) & 0xFFu];
    scratch.resize(values.size());
    const std::uint32_t first = values.front();
    for (std::size_t b = 0; b < 4; ++b) {
        std::array<std::size_t, 256>& count = counts[b];
        const unsigned shift = unsigned(8 * b);
        if (count[(first >> shift) & 0xFFu] == values.size())
            continue;
        std::size_t at = 0;
        for (std::size_t& c : count) {
            const std::size_t n = c;
            c = at;
            at += n;
        }
        for (const std::uint32_t v : values)
            scratch[count[(v >> shift) & 0xFFu]++] = v;
        values.swap(scratch);
    }
}

// out becomes the collected colours when the run reported true, else empty.
bool deliver(std::set<std::uint32_t>& out, const ColorCollection& record, bool result)
{
    out.clear();
    if (result)
        for (const std::uint32_t value : record.colors)
            out.insert(out.end(), value);
    return result;
}

} // namespace

void ColorCollection::flush()
{
    if (pending.empty())
        return;
    if (pending.size() < radixSortSize)
        std::sort(pending.begin(), pending.end());
    else
        radixSort(pending, scratch);
    pending.erase(std::unique(pending.begin(), pending.end()), pending.end());
    unite(colors, pending);
    pending.clear();
}

ColorCollection& ColorCollection::operator+=(const ColorCollection& part)
{
    if (!part.colors.empty())
        unite(colors, part.colors);
    return *this;
}

void ColorCollection::mergeParts(ColorCollection& total, std::vector<ColorCollection>& parts)
{
    // Rounds of pairs: part i takes part i + step. The unions of one round
    // run side by side; only the last ones are big enough to cut further.
    const std::int32_t count = std::int32_t(parts.size());
    for (std::int32_t step = 1; step < count; step *= 2) {
        const std::int32_t pairs = (count + 2 * step - 1) / (2 * step);
        if (pairs > 1) {
            parallelFor(pairs, [&](std::int32_t k) {
                const std::int32_t i = k * 2 * step;
                if (i + step < count)
                    unite(parts[std::size_t(i)].colors, parts[std::size_t(i + step)].colors);
            });
        } else {
            uniteInPieces(parts[0].colors, parts[std::size_t(step)].colors);
        }
    }
    if (count > 0) {
        if (total.colors.empty())
            total.colors.swap(parts[0].colors);
        else
            uniteInPieces(total.colors, parts[0].colors);
    }
}

ColorCollector::ColorCollector(Image& target) : self(this), image(&target)
{
    operation.setTarget(*this, target);
    selectBlock = broadcastBlock<std::uint32_t>(selectValue);
}

namespace {

using namespace SIMD::Block;

// A group is the 8 pixels of one 32-byte block; a group whose selected
// pixels all equal the run cache `last` is skipped without touching the
// set. `last` only ever holds a collected value or the ignored one, so
// skipping never loses a colour. Pixel x is selected when every pixel is
// (EveryPixel) or when its mask word equals selectValue (InMaskImage).
template <class Selection>
struct CollectRule {
    using Operation = ColorCollector;
    static constexpr bool readsMaskImage = Selection::readsMaskImage;
    static constexpr bool readsSourceImage = false;

    CollectRule(const Operation& op, const SIMD::Rect&, ColorCollection* collection)
        : record(*collection), select(op.selectValue), selectBlock(loadAligned(op.selectBlock.data()))
    {
    }

    void insert(std::uint32_t value)
    {
        if (value != record.ignored)
            record.enter(value);
    }

    // True when every lane of selected is all ones where equal is all ones.
    static bool coveredBy(const Block32& selected, const Block32& equal)
    {
        return isAllZero(bitAndNot(selected, equal));
    }

    template <class Rows>
    bool selects(const Rows& rows, std::int32_t x) const
    {
        return !Selection::readsMaskImage || rows.mask[x] == select;
    }

    template <class Rows>
    void pixel(const Rows& rows, std::int32_t x)
    {
        if (selects(rows, x))
            insert(rows.target[x]);
    }

    template <class Rows>
    void block(const Rows& rows, std::int32_t x)
    {
        const std::uint32_t* const row = rows.target;
        // selectBlock holds all ones, so without a mask image every lane is
        // selected.
        Block32 selected = selectBlock;
        if constexpr (Selection::readsMaskImage) {
            selected = equalLanes<std::uint32_t>(loadUnaligned(rows.mask + x), selectBlock);
            if (isAllZero(selected))
                return;
        }
        const Block32 group = loadAligned(row + x);
        if (coveredBy(selected, equalLanes<std::uint32_t>(group, broadcast(record.last))))
            return;
        if (selects(rows, x)) {
            insert(row[x]);
            record.last = row[x];
            if (coveredBy(selected, equalLanes<std::uint32_t>(group, broadcast(record.last))))
                return;
        }
        for (std::int32_t i = 1; i < 8; ++i)
            if (selects(rows, x + i))
                insert(row[x + i]);
        record.last = record.ignored;
    }

    void finish() { record.flush(); }

    ColorCollection& record;
    std::uint32_t select;
    Block32 selectBlock;
};

constexpr auto collectRect = &rectKernel<CollectRule<EveryPixel>>;
constexpr auto collectRectInMask = &rectKernel<CollectRule<InMaskImage>>;

} // namespace

bool collectColors(std::set<std::uint32_t>& out, const ImageSource32& image, const RectList& rects)
{
    ColorCollector collector(image);
    ColorCollection record;
    const bool result = collector.operation.run<collectRect>(rects, &record);
    return deliver(out, record, result);
}

bool collectColorsInMask(std::set<std::uint32_t>& out, const ImageSource32& image, const RectList& rects,
                         const ImageSource32& mask)
{
    if (!mask.isValid())
        return collectColors(out, image, rects);
    ColorCollector collector(image);
    ColorCollection record;
    const bool result = collector.operation.run<collectRectInMask>(mask, rects, &record);
    return deliver(out, record, result);
}

} // namespace SIMD::Raster
