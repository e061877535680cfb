// The distinct colour collection: entries, the merge of part records and
// the collection rule.
#include "lib/simd/image/base/raster_operation/colors/collect_colors.h"

#include "lib/simd/image/base/raster_operation/policies.h"
#include "lib/simd/image/base/raster_operation/rect_kernel.h"

#include <algorithm>
#include <iterator>

namespace SIMD::Raster {

namespace {

// colors becomes its union with the sorted, duplicate-free values.
void unite(std::vector<std::uint32_t>& colors, const std::vector<std::uint32_t>& values)
{
    if (colors.empty()) {
        colors = values;
        return;
    }
    std::vector<std::uint32_t> merged;
    merged.reserve(colors.size() + values.size());
    std::set_union(colors.begin(), colors.end(), values.begin(), values.end(), std::back_inserter(merged));
    colors.swap(merged);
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
    std::sort(pending.begin(), pending.end());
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
    static bool coveredBy(const Block32& selected, const Block32& equal) { return isAllZero(bitAndNot(selected, equal)); }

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

bool collectColorsInMask(std::set<std::uint32_t>& out, const ImageSource32& image,
                         const RectList& rects, const ImageSource32& mask)
{
    if (!mask.isValid())
        return collectColors(out, image, rects);
    ColorCollector collector(image);
    ColorCollection record;
    const bool result = collector.operation.run<collectRectInMask>(mask, rects, &record);
    return deliver(out, record, result);
}

} // namespace SIMD::Raster
