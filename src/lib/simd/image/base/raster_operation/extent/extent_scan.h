// The one rule of every extent search: per pixel, p (the searched image's
// own pixel or the second image's paired pixel) qualifies when
// comparedBits(p) equals the masked value (Equals) or differs from it
// (Differs); per block, the same test lane by lane.
//
// A rectangle is scanned from its search side. Rows (bottom from the last
// row up, top from the first row down) are walked with walkRow and are
// exact. Columns (left from the left edge, right from the right edge) are
// walked with walkColumns over all rows at once: single columns, or blocks
// placed by the top row's alignment; a block hit reports its outer column
// (BlockEdgeColumn) or the exact column, the first (left) or last (right)
// qualifying lane over the block's rows (ExactColumn).
//
// Inside a mask image (InMaskImage) a pixel counts only where the mask
// pixel at its own position equals all ones; the framework clips the work
// to the mask image's rectangle.
//
// One stop rule: before each row or column step the scan ends when the
// cell already holds that row or column or one beyond it, so a cell carried
// in from earlier rectangles of the part never hides a more extreme hit of
// a later one, and a rectangle's scan ends at its first qualifying step.
//
// Holds intrinsics: include it only from .cpp files of src/lib/simd.
#pragma once

#include "lib/simd/block/block32_lanes.h"
#include "lib/simd/block/row_walk.h"
#include "lib/simd/image/base/raster_operation/extent/extent_search.h"
#include "lib/simd/image/base/raster_operation/offset_of.h"
#include "lib/simd/image/base/raster_operation/policies.h"
#include "lib/simd/image/base/raster_operation/rect_kernel.h"

#include <cstdint>
#include <type_traits>

namespace SIMD::Raster {
inline namespace CELVANE_BLOCK_LEVEL {

// The test of the value predicates (Differs, Equals) on a tested pixel p of
// type Key: comparedBits(p) against the masked value, the first pair of
// the operation object for the searched image's own pixels, the second
// pair for the second image's. pixel answers for one pixel, block gives
// all ones in the lanes of a Key block that qualify.
template <class Predicate, class Channel, class Key>
struct ValueTest {
    template <class Tested, class Operation>
    ValueTest(const Operation& op, Tested)
    {
        if constexpr (Tested::readsSourceImage) {
            mask = op.mask2;
            value = op.maskedValue2;
            valueBlock = Block::loadAligned(op.maskedValue2Vec.data());
        } else {
            mask = op.mask;
            value = op.maskedValue;
            valueBlock = Block::loadAligned(op.maskedValueVec.data());
        }
        maskBlock = Block::broadcast<Key>(mask);
        ones = Block::broadcast<std::uint8_t>(0xFF);
    }

    bool pixel(Key p) const { return (comparedBits<Channel>(p, mask) == value) == Predicate::selectsEqual; }

    Block32 block(const Key* from) const
    {
        const Block32 equal =
            Block::equalLanes<Key>(comparedBits<Channel>(Block::loadUnaligned(from), maskBlock), valueBlock);
        if constexpr (Predicate::selectsEqual)
            return equal;
        else
            return Block::bitXor(equal, ones);
    }

    Key mask, value;
    Block32 maskBlock, valueBlock, ones;
};

// The test of a predicate; predicates of other families (a colour set)
// name their own here. A test may keep state (a cache): the rule builds it
// once per rectangle and calls it in scan order.
template <class Predicate, class Channel, class Key>
struct TestOf {
    using type = ValueTest<Predicate, Channel, Key>;
};

// The mask-image value that selects a pixel: the extent objects' all-ones
// constant, or the colour-set object's maskSetValue.
template <class Operation>
typename Operation::Pixel selectedOf(const Operation& op)
{
    if constexpr (requires { op.allOnes; })
        return op.allOnes;
    else
        return typename Operation::Pixel(op.maskSetValue);
}

template <class Direction, class Tested, class Operation_, class Predicate, class Channel, class Selection, class Grain>
struct ExtentRule {
    using Operation = Operation_;
    using Pixel = typename Operation::Pixel;
    using Key = std::conditional_t<Tested::readsSourceImage, typename Operation::SecondPixel, Pixel>;

    static constexpr bool readsMaskImage = Selection::readsMaskImage;
    static constexpr bool readsSourceImage = Tested::readsSourceImage;
    // A second-image search counts every rectangle as searched, also one
    // that misses the image or the placed second image.
    static constexpr bool emptyRectCounts = Tested::readsSourceImage;
    static constexpr std::int32_t width = Block::pixelsPerBlock<Pixel>;

    static_assert(sizeof(Key) == sizeof(Pixel) || (sizeof(Key) == 4 && sizeof(Pixel) == 1),
                  "a tested pixel as wide as the searched one, or 32 bits over 8");

    using Statistics = typename Operation::Binding::StatisticsType;
    using Test = typename TestOf<Predicate, Channel, Key>::type;

    // statistics is the part's cell; the rule merges into its extent.
    ExtentRule(const Operation& op, const SIMD::Rect& work, Statistics* statistics)
        : work_(work), extent_(statistics->extent), test_(op, Tested{}), selected_(selectedOf(op)),
          selectedBlock_(Block::broadcast<Pixel>(selected_))
    {
    }

    // Inside a mask image a pixel counts only where its mask pixel (same
    // position, the searched image's type) has every bit set; the value
    // test then runs only on counting pixels, so a test with a cache sees
    // them in scan order.
    template <class Rows>
    bool pixel(const Rows& rows, std::int32_t x)
    {
        if constexpr (Selection::readsMaskImage)
            if (rows.mask[x] != selected_)
                return false;
        return test_.pixel(tested(rows, x));
    }

    // All ones in the lanes (of the searched image's width, in its pixel
    // order) of the block at x whose pixels qualify.
    template <class Rows>
    Block32 block(const Rows& rows, std::int32_t x)
    {
        if constexpr (Selection::readsMaskImage) {
            // The mask rows may lie anywhere: an unaligned load.
            const Block32 selected = Block::equalLanes<Pixel>(Block::loadUnaligned(rows.mask + x), selectedBlock_);
            if (Block::isAllZero(selected))
                return selected;
            return Block::bitAnd(selected, valueLanes(rows, x));
        } else {
            return valueLanes(rows, x);
        }
    }

    template <class RowsAt>
    void scan(const RowsAt& rowsAt)
    {
        if constexpr (Direction::scansRows)
            scanRows(rowsAt);
        else
            scanColumns(rowsAt);
    }

private:
    template <class Rows>
    Block32 valueLanes(const Rows& rows, std::int32_t x)
    {
        const Key* from = testedFrom(rows, x);
        if constexpr (sizeof(Key) == sizeof(Pixel)) {
            return test_.block(from);
        } else {
            constexpr std::int32_t perBlock = Block::pixelsPerBlock<Key>;
            return Block::packEqual32To8(test_.block(from), test_.block(from + perBlock),
                                         test_.block(from + 2 * perBlock), test_.block(from + 3 * perBlock));
        }
    }

    template <class Rows>
    Key tested(const Rows& rows, std::int32_t x) const
    {
        if constexpr (Tested::readsSourceImage)
            return rows.sourceAt(x);
        else
            return rows.target[x];
    }

    template <class Rows>
    const Key* testedFrom(const Rows& rows, std::int32_t x) const
    {
        if constexpr (Tested::readsSourceImage)
            return rows.sourceFrom(x);
        else
            return rows.target + x;
    }

    template <class RowsAt>
    void scanRows(const RowsAt& rowsAt)
    {
        const std::int32_t top = work_.top(), bottom = work_.bottom();
        constexpr std::int32_t step = Direction::keepsLarger ? -1 : 1;
        for (std::int32_t y = Direction::keepsLarger ? bottom : top; y >= top && y <= bottom; y += step) {
            if (Direction::reached(extent_, y))
                return;
            const auto rows = rowsAt(y);
            prime(rows);
            if (rowQualifies(rows)) {
                Direction::merge(extent_, y);
                return;
            }
        }
    }

    // The whole row is tested, as walkRow has no early exit; blocks gather
    // their qualifying lanes and are looked at once at the row's end.
    template <class Rows>
    bool rowQualifies(const Rows& rows)
    {
        bool hit = false;
        Block32 any = Block::broadcast<std::uint8_t>(0);
        Block::walkRow(
            rows.target, work_.left(), work_.right(), [&](std::int32_t x) { hit = pixel(rows, x) || hit; },
            [&](std::int32_t x) { any = Block::bitOr(any, block(rows, x)); });
        return hit || !Block::isAllZero(any);
    }

    // A test with a cache is primed from the first tested pixel at every
    // row start (rows) and once at the start of the rectangle (columns).
    template <class Rows>
    void prime(const Rows& rows)
    {
        if constexpr (requires { test_.prime(Key{}); })
            test_.prime(tested(rows, work_.left()));
    }

    template <class RowsAt>
    void scanColumns(const RowsAt& rowsAt)
    {
        prime(rowsAt(work_.top()));
        Block::walkColumns<!Direction::keepsLarger>(
            rowsAt(work_.top()).target, work_.left(), work_.right(),
            [&](std::int32_t x) { return Direction::reached(extent_, x); },
            [&](std::int32_t x) { columnStep(rowsAt, x); }, [&](std::int32_t first) { blockStep(rowsAt, first); });
    }

    template <class RowsAt>
    void columnStep(const RowsAt& rowsAt, std::int32_t x)
    {
        for (std::int32_t y = work_.top(); y <= work_.bottom(); ++y)
            if (pixel(rowsAt(y), x)) {
                Direction::merge(extent_, x);
                return;
            }
    }

    template <class RowsAt>
    void blockStep(const RowsAt& rowsAt, std::int32_t first)
    {
        constexpr std::int32_t outer = Direction::keepsLarger ? width - 1 : 0;
        for (std::int32_t y = work_.top(); y <= work_.bottom(); ++y) {
            const Block32 lanes = block(rowsAt(y), first);
            if (Block::isAllZero(lanes))
                continue;
            if constexpr (!Grain::exact) {
                Direction::merge(extent_, first + outer);
                return;
            } else {
                // One bit a byte: a lane of sizeof(Pixel) bytes sets them all.
                const std::uint32_t bits = Block::laneMask(lanes);
                const std::int32_t lane = Direction::keepsLarger
                                              ? (31 - __builtin_clz(bits)) / std::int32_t(sizeof(Pixel))
                                              : __builtin_ctz(bits) / std::int32_t(sizeof(Pixel));
                Direction::merge(extent_, first + lane);
                if (lane == outer)
                    return;
            }
        }
    }

    SIMD::Rect work_;
    std::int32_t& extent_;
    Test test_;
    Pixel selected_;
    Block32 selectedBlock_;
};

// The entries' side of a search. A channel mask of 0 or all ones is
// trivial: the entry hands the call to its plain form.
template <class Pixel>
bool isTrivialMask(const Pixel& mask)
{
    return mask == 0 || mask == Pixel(~Pixel(0));
}

// One search on one image: the object, a cell of the direction, one run
// (with the mask image when maskImage is not null; a searched image that is
// not valid leaves the cell INT_MIN).
template <class Operation, class Direction, auto Kernel>
std::int32_t searchOwn(typename Operation::Image& image, const typename Operation::SecondPixel& value,
                       const typename Operation::SecondPixel& mask, const RectList& rects,
                       const typename Operation::Image* maskImage = nullptr)
{
    Operation op(image, value, mask);
    ExtentCell cell{ExtentCell::none, Direction::keepsLarger};
    if (maskImage)
        op.operation.template run<Kernel, Direction::cutAxis>(*maskImage, rects, &cell);
    else
        op.operation.template run<Kernel, Direction::cutAxis>(rects, &cell);
    return cell.extent;
}

// One search with a second image placed by offset (offsetOf), and the mask
// image at the searched pixels' own positions when maskImage is not null.
// Nothing is written, so images that share memory with the searched one
// are read where they lie.
template <class Operation, class Direction, auto Kernel>
std::int32_t searchSecond(typename Operation::Image& image, const typename Operation::SecondPixel& value,
                          const typename Operation::SecondPixel& mask, const RectList& rects,
                          const typename Operation::SecondImage& second, const SIMD::Point& offset,
                          const typename Operation::Image* maskImage = nullptr)
{
    Operation op(image, value, mask);
    ExtentCell cell{ExtentCell::none, Direction::keepsLarger};
    if (!image.isValid() || !second.isValid())
        return cell.extent;
    auto& binding = op.operation;
    binding.maskImage = maskImage;
    binding.sourceImage = &second;
    binding.sourceOffset = offsetOf(rects, offset);
    const auto& all = binding.rectsOf(rects);
    binding.template runSplit<Kernel, Direction::cutAxis>(binding.rectListOffset(rects), all, &cell);
    return cell.extent;
}

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Raster
