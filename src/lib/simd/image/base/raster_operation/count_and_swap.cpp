// countValue and swapColors: the rectangle-list framework with a block
// kernel each, walked like the fills (fill row walk: head, 16 / 4 / 1
// blocks, tail).
#include "lib/simd/image/base/raster_operation/count_and_swap.h"

#include "lib/simd/block/row_walk.h"

namespace SIMD::Raster {

namespace {

using namespace SIMD::Block;

void broadcastInto(SIMD::TypeYmmI& block, std::uint32_t v)
{
    for (std::size_t lane = 0; lane < 8; ++lane)
        block[lane] = static_cast<std::int32_t>(v);
}

bool countRect(const CountValueOperation::Binding& op, const SIMD::Rect& r, std::uint64_t* count)
{
    if (!r.isValid())
        return false;
    const std::uint32_t value = op.owner->value;
    const Block32 valueBlock = loadAligned(op.owner->valueBlock.data());
    std::uint64_t found = 0;
    // Both ends are inclusive, so a rectangle with top equal to bottom still has one row.
    for (std::int32_t y = r.top(); y <= r.bottom(); ++y) {
        const std::uint32_t* const row = op.target->row(y);
        walkRow(
            row, r.left(), r.right(), [&](std::int32_t x) { found += row[x] == value; },
            [&](std::int32_t x) { found += std::uint64_t(countEqualLanes32(loadAligned(row + x), valueBlock)); });
    }
    // The rectangle's matches are added in one step, so the caller's total builds up over the
    // rectangles.
    if (count)
        *count += found;
    return true;
}

bool swapRect(const SwapColorsOperation::Binding& op, const SIMD::Rect& r, std::int32_t*)
{
    if (!r.isValid())
        return false;
    const std::uint32_t a = op.owner->a, b = op.owner->b;
    const Block32 aBlock = loadAligned(op.owner->aBlock.data());
    const Block32 bBlock = loadAligned(op.owner->bBlock.data());
    for (std::int32_t y = r.top(); y <= r.bottom(); ++y) {
        std::uint32_t* const row = op.target->row(y);
        walkRow(
            row, r.left(), r.right(),
            [&](std::int32_t x) {
                // The else matters: with two separate tests, a pixel just turned from a into b
                // would be turned straight back.
                if (row[x] == a)
                    row[x] = b;
                else if (row[x] == b)
                    row[x] = a;
            },
            [&](std::int32_t x) {
                const Block32 pixels = loadAligned(row + x);
                const Block32 isA = equalLanes<std::uint32_t>(pixels, aBlock);
                const Block32 isB = equalLanes<std::uint32_t>(pixels, bBlock);
                const Block32 either = bitOr(isA, isB);
                // Unchanged blocks are read, never written.
                if (isAllZero(either))
                    return;
                // Lanes matching neither colour keep their pixels, and the others take the
                // opposite colour. With a = 1 and b = 2, lanes 1, 2, 3 become 2, 1, 3. When a
                // equals b both masks agree and the lane keeps its value.
                storeAligned(row + x, bitOr(bitAndNot(pixels, either),
                                            bitOr(bitAnd(isA, bBlock), bitAnd(isB, aBlock))));
            });
    }
    return true;
}

} // namespace

CountValueOperation::CountValueOperation(ImageSource32& image, std::uint32_t countedValue)
    : self(*this), value(countedValue)
{
    binding.setTarget(*this, image);
    broadcastInto(valueBlock, value);
}

SwapColorsOperation::SwapColorsOperation(ImageSource32& image, std::uint32_t first, std::uint32_t second)
    : self(*this), a(first), b(second)
{
    binding.setTarget(*this, image);
    broadcastInto(aBlock, a);
    broadcastInto(bBlock, b);
}

std::uint64_t countValue(ImageSource32& image, const std::uint32_t& value, const RectList& list)
{
    CountValueOperation operation(image, value);
    // Starts at 0 because countRect only adds to it; an invalid rectangle leaves it unchanged.
    std::uint64_t count = 0;
    operation.binding.run<countRect>(list, &count);
    return count;
}

bool swapColors(ImageSource32& image, const std::uint32_t& a, const std::uint32_t& b, const RectList& list)
{
    SwapColorsOperation operation(image, a, b);
    return operation.binding.run<swapRect>(list, nullptr);
}

} // namespace SIMD::Raster
