// The colour extraction: the bound, the index image of the restorable
// colours (a colour-map replace from the image), the clear run (two
// instances of the conditional write) and the grow passes.
#include "lib/simd/image/base/raster_operation/colors/solid_extract.h"

#include "lib/simd/block/block32_lanes.h"
#include "lib/simd/error/raster_assert.h"
#include "lib/simd/image/base/raster_operation/conditional_write.h"
#include "lib/simd/image/base/raster_operation/extent/bounding_rect.h"
#include "lib/simd/image/base/raster_operation/rect_kernel.h"
#include "lib/simd/image/base/raster_operation/replace/color_map_replace.h"

#include <algorithm>

namespace SIMD::Raster {

SolidExtract::SolidExtract(Image& target, const std::uint32_t& clear, const ColorSet& keep, const ColorSet& restore,
                           const std::int32_t& count)
    : self(this), image(target), clearColor(clear), keepColors(keep), restoreColors(restore),
      growCount(count < 0 ? 0 : count), indexMap(true), value(clear), orderedKeys(keep.begin(), keep.end()),
      maskValue(maskKey)
{
    operation.setTarget(*this, target);
    valueWide = broadcastBlock<std::uint32_t>(clearColor);
    keyWide = broadcastBlock<std::uint32_t>(0);
    channelMaskWide = broadcastBlock<std::uint32_t>(0xFFFFFFFFu);
}

namespace {

template <class Selection>
using ClearRule = ConditionalWriteRule<SolidExtract, TestsDestination, NotInSet, WholeValue, Selection>;

constexpr auto clearKernel = &rectKernel<ClearRule<EveryPixel>>;
constexpr auto clearKernelInMask = &rectKernel<ClearRule<InMaskImage>>;

// A pixel to restore in this pass: the top bit of its (valid) index. The
// index of a pixel never restored, 0xFFFFFFFF, is no mark.
constexpr std::uint32_t markBit = 0x80000000u;
constexpr std::uint32_t never = 0xFFFFFFFFu;

bool marked(std::uint32_t index) { return index != never && (index & markBit) != 0; }

// The rows (or columns) from .. to shared out in at most parts pieces of
// whole groups of grain (the last piece takes the rest); columns go in
// groups of 16, so that pieces seldom write one cache line.
struct Shares {
    std::int32_t count = 0;
    std::int32_t first[maxParts];
    std::int32_t last[maxParts];
};

Shares shareOut(std::int32_t from, std::int32_t to, std::int32_t parts, std::int32_t grain)
{
    Shares shares;
    const std::int64_t units = (std::int64_t(to) - from + grain) / grain;
    const std::int64_t n = std::max<std::int64_t>(1, std::min<std::int64_t>(parts, units));
    std::int64_t start = from;
    for (std::int64_t i = 0; i < n; ++i) {
        const std::int64_t end = i + 1 == n ? std::int64_t(to) + 1 : from + (units * (i + 1) / n) * grain;
        shares.first[i] = std::int32_t(start);
        shares.last[i] = std::int32_t(std::min<std::int64_t>(end, std::int64_t(to) + 1) - 1);
        start = end;
    }
    shares.count = std::int32_t(n);
    return shares;
}

// One grow pass is a row scan that marks and a column scan that restores.
// A row's marking reads and writes only its own row of the image and the
// index image, a column's restoring only its own column, so rows (and
// then columns) may be worked by any threads in any order: the result is
// that of one thread working all rows, then all columns.
class GrowPasses {
public:
    GrowPasses(SolidExtract& op, const SIMD::Rect& rect)
        : image_(op.image), index_(op.indexMap), colours_(op.restoreList.data()),
          count_(std::uint32_t(op.restoreList.size())), clear_(op.clearColor), rect_(rect),
          references_(op.columnReferences.data())
    {
        SIMD_ASSERT(op.columnReferences.size() >= std::size_t(rect.width()));
    }

    // Runs passes passes, shared out over parts threads, and stops once a
    // pass changed no pixel: the next would find what it found.
    void run(std::uint32_t passes, std::int32_t parts)
    {
        const Shares rows = shareOut(rect_.top(), rect_.bottom(), parts, 1);
        const Shares columns = shareOut(rect_.left(), rect_.right(), parts, 16);
        for (std::uint32_t pass = 0; pass < passes; ++pass) {
            parallelFor(rows.count, [&](std::int32_t part) {
                for (std::int32_t y = rows.first[part]; y <= rows.last[part]; ++y)
                    markRow(y);
            });
            bool changed[maxParts] = {};
            parallelFor(columns.count, [&](std::int32_t part) {
                changed[part] = restoreColumns(columns.first[part], columns.last[part]);
            });
            if (std::none_of(changed, changed + columns.count, [](bool c) { return c; }))
                return;
        }
    }

private:
    bool restorable(std::uint32_t index) const { return (index & ~markBit) < count_; }

    // Writes the colour of index at p; answers whether p changed.
    bool restore(std::uint32_t* p, std::uint32_t index) const
    {
        const std::uint32_t colour = colours_[index & ~markBit];
        const bool changed = *p != colour;
        *p = colour;
        return changed;
    }

    // Marks a cleared restorable pixel where its row's colour changes: the
    // pixel after the change, or before it. Reads the colours as they are
    // (marking writes none).
    void markRow(std::int32_t y)
    {
        const std::uint32_t* p = image_.row(y);
        std::uint32_t* m = index_.row(y);
        const auto mark = [&](std::int32_t x) {
            const std::uint32_t w = p[x], before = p[x - 1];
            if (w != before) {
                if (w == clear_ && restorable(m[x]))
                    m[x] |= markBit;
                else if (before == clear_ && restorable(m[x - 1]))
                    m[x - 1] |= markBit;
            }
        };
        const std::int32_t right = rect_.right();
        std::int32_t x = rect_.left() + 1;
        for (; x + 8 <= right + 1; x += 8) {
            // Eight pixels that each equal their left neighbour mark nothing.
            const Block32 same =
                Block::equalLanes<std::uint32_t>(Block::loadUnaligned(p + x), Block::loadUnaligned(p + x - 1));
            if (Block::isAllZero(Block::bitAndNot(onesBlock(), same)))
                continue;
            for (std::int32_t i = 0; i < 8; ++i)
                mark(x + i);
        }
        for (; x <= right; ++x)
            mark(x);
    }

    // Restores the columns first .. last, row by row; answers whether a
    // pixel changed. The reference of a column is its last unmarked pixel
    // above (a marked first pixel is none: a value that is not clearColor
    // stands for it).
    bool restoreColumns(std::int32_t first, std::int32_t last)
    {
        bool changed = false;
        std::uint32_t* const refs = references_ + (first - rect_.left());
        const std::int32_t top = rect_.top();
        const std::int32_t count = last - first + 1;
        {
            std::uint32_t* p = image_.row(top) + first;
            std::uint32_t* m = index_.row(top) + first;
            for (std::int32_t i = 0; i < count; ++i) {
                refs[i] = p[i];
                if (marked(m[i])) {
                    refs[i] = ~clear_;
                    changed = restore(p + i, m[i]) || changed;
                    m[i] &= ~markBit;
                }
            }
        }
        for (std::int32_t y = top + 1; y <= rect_.bottom(); ++y) {
            std::uint32_t* p = image_.row(y) + first;
            std::uint32_t* m = index_.row(y) + first;
            std::uint32_t* above = image_.row(y - 1) + first;
            const std::uint32_t* aboveIndex = index_.row(y - 1) + first;
            const auto step = [&](std::int32_t i) {
                const std::uint32_t b = p[i];
                if (marked(m[i])) {
                    changed = restore(p + i, m[i]) || changed;
                    m[i] &= ~markBit;
                } else if (b != refs[i]) {
                    if (b == clear_ && restorable(m[i]))
                        changed = restore(p + i, m[i]) || changed;
                    else if (refs[i] == clear_ && restorable(aboveIndex[i]))
                        changed = restore(above + i, aboveIndex[i]) || changed;
                    refs[i] = b;
                }
            };
            std::int32_t i = 0;
            for (; i + 8 <= count; i += 8) {
                // Eight unmarked pixels that equal their references change
                // nothing, references included.
                const Block32 indices = Block::loadUnaligned(m + i);
                const Block32 marks = Block::bitAndNot(Block::bitAnd(indices, markBlock()),
                                                       Block::equalLanes<std::uint32_t>(indices, onesBlock()));
                const Block32 same =
                    Block::equalLanes<std::uint32_t>(Block::loadUnaligned(p + i), Block::loadUnaligned(refs + i));
                if (Block::isAllZero(Block::bitOr(marks, Block::bitAndNot(onesBlock(), same))))
                    continue;
                for (std::int32_t j = 0; j < 8; ++j)
                    step(i + j);
            }
            for (; i < count; ++i)
                step(i);
        }
        return changed;
    }

    static Block32 onesBlock() { return Block::broadcast<std::uint32_t>(0xFFFFFFFFu); }
    static Block32 markBlock() { return Block::broadcast<std::uint32_t>(markBit); }

    ImageSource32& image_;
    ImageSource32& index_;
    const std::uint32_t* colours_;
    std::uint32_t count_;
    std::uint32_t clear_;
    SIMD::Rect rect_;
    // Per column of the rectangle: the reference of the column scan.
    std::uint32_t* references_;
};

} // namespace

SIMD::Rect SolidExtract::runBounded(const SIMD::Rect& area)
{
    const SIMD::Rect bound = boundingRectExactPlain(image, clearColor, RectList(area));
    return run(bound);
}

SIMD::Rect SolidExtract::runBoundedInMask(const SIMD::Rect& area, const Image& mask)
{
    const SIMD::Rect bound = boundingRectExactPlainInMask(image, clearColor, RectList(area), mask);
    return runInMask(bound, mask);
}

SIMD::Rect SolidExtract::run(const SIMD::Rect& area)
{
    const Image noMask(false);
    const SIMD::Rect prepared = prepare(area, SIMD::Point(0, 0), noMask);
    if (!prepared.isValid())
        return SIMD::Rect();
    ExtractLookupCache cache;
    if (!clear(RectList(prepared), &cache))
        return SIMD::Rect();
    grow(prepared);
    return prepared;
}

SIMD::Rect SolidExtract::runInMask(const SIMD::Rect& area, const Image& mask)
{
    const SIMD::Rect prepared = prepare(area, SIMD::Point(0, 0), mask);
    if (!prepared.isValid())
        return SIMD::Rect();
    ExtractLookupCache cache;
    if (!clearInMask(mask, RectList(prepared), &cache))
        return SIMD::Rect();
    grow(prepared);
    return prepared;
}

SIMD::Rect SolidExtract::prepare(const SIMD::Rect& area, const SIMD::Point& shift, const Image& mask)
{
    if (!image.isValid() || !area.isValid())
        return SIMD::Rect();
    const SIMD::Rect clip = area.intersected(image.rect());
    if (!clip.isValid())
        return SIMD::Rect();
    indexMap.release();
    if (restoreColors.empty() || growCount == 0)
        return clip;
    if (restoreColors.size() >= std::size_t(~markBit)) {
        SIMD_ASSERT(false);
        return SIMD::Rect();
    }
    indexMap.create(SIMD::Size(image.width(), image.height()));
    indexMap.fill(never);
    columnReferences.resize(std::size_t(clip.width()));

    restoreList.clear();
    ColorMap indices;
    for (const std::uint32_t colour : restoreColors)
        if (!keepColors.contains(colour)) {
            indices.emplace_hint(indices.end(), colour, std::uint32_t(restoreList.size()));
            restoreList.push_back(colour);
        }
    const SIMD::Point at(clip.left() + shift.x(), clip.top() + shift.y());
    const SIMD::Rect replaced = replaceColorMapAtInMask(indexMap, indices, RectList(clip), image, at, mask);
    if (replaced.isValid())
        return replaced;
    indexMap.release();
    return clip;
}

bool SolidExtract::clear(const RectList& rectList, ExtractLookupCache* cache)
{
    return operation.run<clearKernel>(rectList, cache);
}

bool SolidExtract::clearInMask(const Image& mask, const RectList& rectList, ExtractLookupCache* cache)
{
    return operation.run<clearKernelInMask>(mask, rectList, cache);
}

bool SolidExtract::grow(const SIMD::Rect& rect)
{
    if (!indexMap.isValid())
        return true;
    GrowPasses passes(*this, rect);
    passes.run(std::uint32_t(growCount), image.parallelFlag() ? coreCount().load() : 1);
    indexMap.release();
    return true;
}

SIMD::Rect solidExtract(ImageSource32& image, const SIMD::Rect& area, const std::uint32_t& clearColor,
                        const std::set<std::uint32_t>& keepColors, const std::set<std::uint32_t>& restoreColors,
                        const std::int32_t& growCount)
{
    SolidExtract op(image, clearColor, keepColors, restoreColors, growCount);
    return op.runBounded(area);
}

SIMD::Rect solidExtractInMask(ImageSource32& image, const SIMD::Rect& area, const std::uint32_t& clearColor,
                              const std::set<std::uint32_t>& keepColors, const std::set<std::uint32_t>& restoreColors,
                              const std::int32_t& growCount, const ImageSource32& mask)
{
    if (!mask.isValid())
        return solidExtract(image, area, clearColor, keepColors, restoreColors, growCount);
    SolidExtract op(image, clearColor, keepColors, restoreColors, growCount);
    return op.runBoundedInMask(area, mask);
}

SIMD::Rect solidExtractUnbounded(ImageSource32& image, const SIMD::Rect& area, const std::uint32_t& clearColor,
                                 const std::set<std::uint32_t>& keepColors,
                                 const std::set<std::uint32_t>& restoreColors, const std::int32_t& growCount)
{
    SolidExtract op(image, clearColor, keepColors, restoreColors, growCount);
    return op.run(area);
}

} // namespace SIMD::Raster
