// The size-limited colour change: each region is filled into the work
// image, counted and marked over its own Rect only (the only pixels that
// hold the region's work value), so many small regions cost their own size
// and not a pass over the whole image each.
#include "lib/simd/image/base/raster_operation/flood/solid_replace_count.h"

#include "lib/simd/error/raster_assert.h"
#include "lib/simd/image/base/raster_operation/count/count_value.h"
#include "lib/simd/image/base/raster_operation/fill/fill.h"
#include "lib/simd/image/base/raster_operation/flood/solid_flood.h"
#include "lib/simd/image/base/raster_operation/rect_kernel.h"

namespace SIMD::Raster {

SolidReplaceCount::SolidReplaceCount(ImageSource32& dst, const std::uint32_t& newColor,
                                     const std::uint64_t& minPixelCount, const std::uint64_t& maxPixelCount)
    : dst_(dst), new_color_(newColor), min_pixel_count_(minPixelCount), max_pixel_count_(maxPixelCount), work_(true)
{
    operation.setTarget(*this, dst);
    newColorBlock_ = broadcastBlock<std::uint32_t>(new_color_);
    SIMD_ASSERT(min_pixel_count_ < max_pixel_count_);
}

SolidReplaceCount::~SolidReplaceCount() { work_.release(); }

namespace {

using namespace SIMD::Block;

// The destination pixels whose work pixel (the source of the run) holds the
// recolour mark take the new colour.
struct RecolourRule {
    using Operation = SolidReplaceCount;
    static constexpr bool readsMaskImage = false;
    static constexpr bool readsSourceImage = true;

    RecolourRule(const Operation& op, const SIMD::Rect&, std::int32_t*)
        : value(op.new_color_), mark(op.fill_value_), valueBlock(loadAligned(op.newColorBlock_.data())),
          markBlock(broadcast<std::uint32_t>(op.fill_value_))
    {
    }

    template <class Rows>
    void pixel(const Rows& rows, std::int32_t x) const
    {
        if (rows.sourceAt(x) == mark)
            rows.target[x] = value;
    }

    template <class Rows>
    void block(const Rows& rows, std::int32_t x) const
    {
        const Block32 selected = equalLanes<std::uint32_t>(loadUnaligned(rows.sourceFrom(x)), markBlock);
        if (isAllZero(selected))
            return;
        std::uint32_t* const d = rows.target + x;
        storeAligned(d, blend(loadAligned(d), valueBlock, selected));
    }

    std::uint32_t value, mark;
    Block32 valueBlock, markBlock;
};

constexpr auto recolourRect = &rectKernel<RecolourRule>;

// The replacement of the marking steps: every pixel of area equal to key
// takes value; the bounding Rect of the pixels changed, or the empty Rect.
SIMD::Rect replaceInRect(ImageSource32& image, std::uint32_t key, std::uint32_t value, const SIMD::Rect& area)
{
    std::int32_t left = area.right() + 1, right = area.left() - 1, top = -1, bottom = -1;
    for (std::int32_t y = area.top(); y <= area.bottom(); ++y) {
        std::uint32_t* const row = image.row(y);
        bool changed = false;
        for (std::int32_t x = area.left(); x <= area.right(); ++x) {
            if (row[x] != key)
                continue;
            row[x] = value;
            left = x < left ? x : left;
            right = x > right ? x : right;
            changed = true;
        }
        if (changed) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    return top < 0 ? SIMD::Rect() : SIMD::Rect(left, top, right, bottom);
}

} // namespace

SIMD::Rect SolidReplaceCount::run(const ImageSource32& src, const std::uint32_t& color, const ImageSource32& mask)
{
    const bool masked = mask.isValid();
    if (!dst_.isValid() || !src.isValid() || !(src.rect() == dst_.rect()) ||
        (masked && !(mask.rect() == dst_.rect())) || !(min_pixel_count_ < max_pixel_count_))
        return SIMD::Rect();

    work_.release();
    work_.create(src.size());
    const SIMD::Rect whole = work_.rect();
    const RectList all(whole);
    if (masked) {
        fillPlain(work_, rejected_value_, all);
        fillPlainInMask(work_, unvisited_value_, all, mask);
    } else {
        fillPlain(work_, unvisited_value_, all);
    }

    for (std::int32_t y = 0; y <= src.bottom(); ++y) {
        const std::uint32_t* const source = src.row(y);
        for (std::int32_t x = 0; x <= src.right(); ++x) {
            if (source[x] != color || *work_.pixel(x, y) != unvisited_value_)
                continue;
            const SIMD::Rect region = solidFillInto(work_, SIMD::Point(x, y), fill_value_, src);
            if (!region.isValid())
                continue;
            // The box's pixel count in 64 bits; a box of no more than the
            // minimum cannot hold an accepted region.
            const std::uint64_t box = std::uint64_t(region.width()) * std::uint64_t(region.height());
            bool accepted = false;
            if (min_pixel_count_ < box) {
                const std::uint64_t n = countValue(work_, fill_value_, RectList(region));
                accepted = min_pixel_count_ < n && n < max_pixel_count_;
            }
            replaceInRect(work_, fill_value_, accepted ? accepted_value_ : rejected_value_, region);
        }
    }

    const SIMD::Rect changed = replaceInRect(work_, accepted_value_, fill_value_, whole);
    if (changed.isValid())
        operation.run<recolourRect>(RectList(changed), work_, SIMD::Point(changed.left(), changed.top()), nullptr,
                                    nullptr);
    work_.release();
    return changed;
}

SIMD::Rect solidReplaceCount(ImageSource32& image, const std::uint32_t& color, const std::uint32_t& newColor,
                             const std::uint64_t& minPixelCount, const std::uint64_t& maxPixelCount,
                             const ImageSource32& mask)
{
    SolidReplaceCount operation(image, newColor, minPixelCount, maxPixelCount);
    return operation.run(image, color, mask);
}

SIMD::Rect solidReplaceCountInto(ImageSource32& dst, const ImageSource32& src, const std::uint32_t& color,
                                 const std::uint32_t& newColor, const std::uint64_t& minPixelCount,
                                 const std::uint64_t& maxPixelCount, const ImageSource32& mask)
{
    SolidReplaceCount operation(dst, newColor, minPixelCount, maxPixelCount);
    return operation.run(src, color, mask);
}

} // namespace SIMD::Raster
