// swapColors: the rectangle-list framework with the exchange rule.
#include "lib/simd/image/base/raster_operation/colors/swap_colors.h"

#include "lib/simd/image/base/raster_operation/rect_kernel.h"

namespace SIMD::Raster {

// Exchanges two colours in place over a rectangle list. Each swapColors call builds one operation
// object on its stack, which binds the image and spreads both colours over the lanes of a block.
// The rectangle kernel then applies SwapRule to single pixels or to whole blocks, so the two forms
// must give the same result for a pixel.
SwapColorsOperation::SwapColorsOperation(ImageSource32& image, std::uint32_t first, std::uint32_t second)
    : self(*this), a(first), b(second)
{
    operation.setTarget(*this, image);
    aBlock = broadcastBlock<std::uint32_t>(a);
    bBlock = broadcastBlock<std::uint32_t>(b);
}

namespace {

using namespace SIMD::Block;

struct SwapRule {
    using Operation = SwapColorsOperation;
    static constexpr bool readsMaskImage = false;
    static constexpr bool readsSourceImage = false;

    SwapRule(const Operation& op, const SIMD::Rect&, std::int32_t*)
        : a(op.a), b(op.b), aBlock(loadAligned(op.aBlock.data())), bBlock(loadAligned(op.bBlock.data()))
    {
    }

    template <class Rows>
    void pixel(const Rows& rows, std::int32_t x) const
    {
        std::uint32_t& p = rows.target[x];
        // The else is needed: a pixel just turned from a into b would otherwise match the second
        // test and turn back.
        if (p == a)
            p = b;
        else if (p == b)
            p = a;
    }

    template <class Rows>
    void block(const Rows& rows, std::int32_t x) const
    {
        std::uint32_t* const d = rows.target + x;
        const Block32 pixels = loadAligned(d);
        const Block32 isA = equalLanes<std::uint32_t>(pixels, aBlock);
        const Block32 isB = equalLanes<std::uint32_t>(pixels, bBlock);
        const Block32 either = bitOr(isA, isB);
        // Unchanged blocks are read, never written.
        if (isAllZero(either))
            return;
        // Lanes matching neither colour keep their pixel, isA lanes take b and isB lanes take a.
        // With a = 1 and b = 2, lanes 1, 5, 2 become 2, 5, 1.
        storeAligned(d, bitOr(bitAndNot(pixels, either), bitOr(bitAnd(isA, bBlock), bitAnd(isB, aBlock))));
    }

    std::uint32_t a, b;
    Block32 aBlock, bBlock;
};

constexpr auto swapRect = &rectKernel<SwapRule>;

} // namespace

bool swapColors(ImageSource32& image, const std::uint32_t& a, const std::uint32_t& b, const RectList& list)
{
    SwapColorsOperation operation(image, a, b);
    return operation.operation.run<swapRect>(list, nullptr);
}

} // namespace SIMD::Raster
