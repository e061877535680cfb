// The distinct colour collection: entries, the merge of part records and
// the per-rectangle kernels over the rows of collect_colors_rows.h.
#include "lib/simd/image/base/raster_operation/collect_colors.h"

#include "lib/simd/image/base/raster_operation/collect_colors_rows.h"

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
    // set_union needs both inputs ascending and an output that overlaps neither, hence the
    // separate vector: {1, 5} and {5, 9} give {1, 5, 9}.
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

// Sorting comes first because unique drops only adjacent repeats: pending 7, 3, 7 becomes 3, 7,
// which is also the order unite relies on.
void ColorCollection::flush()
{
    if (pending.empty())
        return;
    std::sort(pending.begin(), pending.end());
    pending.erase(std::unique(pending.begin(), pending.end()), pending.end());
    unite(colors, pending);
    pending.clear();
}

// Reads only part.colors; values still waiting in part.pending would be lost, so the part has to
// be flushed beforehand.
ColorCollection& ColorCollection::operator+=(const ColorCollection& part)
{
    if (!part.colors.empty())
        unite(colors, part.colors);
    return *this;
}

ColorCollector::ColorCollector(Image& target) : self(this), image(&target)
{
    operation.setTarget(*this, target);
    Block::storeAligned(selectBlock.data(), Block::broadcast<std::uint32_t>(selectValue));
}

// Does no clipping, so rect must already lie inside the image. An empty rectangle returns false
// and leaves record untouched.
bool ColorCollector::collectRect(const Binding& binding, const SIMD::Rect& rect, ColorCollection* record)
{
    if (!rect.isValid())
        return false;
    // collectRow expects all ones in every lane here, so this block serves only while selectValue
    // is 0xFFFFFFFF.
    const Block::Block32 ones = Block::loadAligned(binding.owner->self->selectBlock.data());
    const ImageSource<unsigned int, 1>& image = *binding.target;
    for (std::int32_t y = rect.top(); y <= rect.bottom(); ++y)
        CollectColorsRows::collectRow(image.row(y), rect.left(), rect.right(), *record, ones);
    // Both += and deliver read colors alone, so nothing may stay behind in pending.
    record->flush();
    return true;
}

// The same x and y address image and mask, so clipping to the mask's rectangle keeps the mask
// reads in bounds; a rectangle wholly outside it returns false and leaves record as it was.
bool ColorCollector::collectRectInMask(const Binding& binding, const SIMD::Rect& rect, ColorCollection* record)
{
    const SIMD::Rect area = rect.intersected(binding.maskImage->rect());
    if (!area.isValid())
        return false;
    const ColorCollector& collector = *binding.owner->self;
    const Block::Block32 select = Block::loadAligned(collector.selectBlock.data());
    const ImageSource<unsigned int, 1>& image = *binding.target;
    const ImageSource<unsigned int, 1>& mask = *binding.maskImage;
    for (std::int32_t y = area.top(); y <= area.bottom(); ++y)
        CollectColorsRows::collectRowInMask(image.row(y), mask.row(y), area.left(), area.right(), *record,
                                            collector.selectValue, select);
    record->flush();
    return true;
}

// The kernel gathers into record through the pointer; out is touched only by deliver, after the
// run has ended.
bool collectColors(std::set<std::uint32_t>& out, const ImageSource<unsigned int, 1>& image, const RectList& rects)
{
    ColorCollector collector(image);
    ColorCollection record;
    const bool result = collector.operation.run<&ColorCollector::collectRect>(rects, &record);
    return deliver(out, record, result);
}

bool collectColorsInMask(std::set<std::uint32_t>& out, const ImageSource<unsigned int, 1>& image,
                         const RectList& rects, const ImageSource<unsigned int, 1>& mask)
{
    // A mask that is not valid selects every pixel instead of none.
    if (!mask.isValid())
        return collectColors(out, image, rects);
    ColorCollector collector(image);
    ColorCollection record;
    const bool result = collector.operation.run<&ColorCollector::collectRectInMask>(mask, rects, &record);
    return deliver(out, record, result);
}

} // namespace SIMD::Raster
