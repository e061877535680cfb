// The minimum and exclusive-or combines: entries and kernels. Every kernel
// is one instance of the combine rule, run over the RectList by the
// framework's source form of run.
#include "lib/simd/image/base/raster_operation/combine/combine_at.h"

#include "lib/simd/image/base/raster_operation/policies.h"
#include "lib/simd/image/base/raster_operation/rect_kernel.h"

namespace SIMD::Raster {

// Combines a source placed at an offset into a destination, by bytewise minimum or exclusive or.
// An entry first hands the call on to a simpler entry when the channel mask or the mask image has
// no effect. Otherwise it builds an OffsetOperation on its stack, which binds the destination and
// holds the masks, and runs one kernel instance over the list. The operation object, the kernel's
// policies and the arguments of run must agree: a kernel that reads a mask image needs one passed
// to run.
template <class Pixel>
OffsetOperation<Pixel>::OffsetOperation(Image& dst, const Pixel& channel)
    : fullValue(Pixel(~Pixel(0))), channelMask(channel)
{
    operation.setTarget(*this, dst);
    channelMaskBlock = broadcastBlock<Pixel>(channelMask);
}

// The constructor body stands only in this file and the header declares both instances extern, so
// a further pixel type needs a line in both places.
template struct OffsetOperation<std::uint8_t>;
template struct OffsetOperation<std::uint32_t>;

namespace {

using namespace SIMD::Block;
using P8 = std::uint8_t;
using P32 = std::uint32_t;

// Per pixel, with d the destination and s the source: the pixel is combined
// when (mask-image forms) its mask pixel equals fullValue, and becomes
// Bits::pixel(d, Combine::pixel(d, s), c). A block of a mask-image form
// whose mask lanes all differ from fullValue is skipped, destination and
// source unread.
template <class Pixel, class Combine, class Bits, class Selection>
struct CombineRule {
    using Operation = OffsetOperation<Pixel>;
    static constexpr bool readsMaskImage = Selection::readsMaskImage;
    static constexpr bool readsSourceImage = true;
    // Without a mask image every rectangle counts as combined, also one
    // that is empty or lies wholly outside the source.
    static constexpr bool emptyRectCounts = !Selection::readsMaskImage;

    CombineRule(const Operation& op, const SIMD::Rect&, std::int32_t*)
        : fullValue(op.fullValue), channelMask(op.channelMask),
          channelMaskBlock(loadAligned(op.channelMaskBlock.data())), fullBlock(broadcast<Pixel>(op.fullValue))
    {
    }

    template <class Rows>
    void pixel(const Rows& rows, std::int32_t x) const
    {
        // The constant comes first so that rows.mask stays unread in the forms without a mask
        // image, whose entries pass null for it.
        if (Selection::readsMaskImage && rows.mask[x] != fullValue)
            return;
        const Pixel d = rows.target[x];
        // The combine works on the whole pixel before the channel mask picks bits, so a masked
        // minimum can exceed d. With d = 0x35, s = 0x2A and c = 0x0F the minimum is 0x2A, and the
        // pixel becomes 0x30 | 0x0A = 0x3A.
        rows.target[x] = Bits::pixel(d, Combine::pixel(d, rows.sourceAt(x)), channelMask);
    }

    template <class Rows>
    void block(const Rows& rows, std::int32_t x) const
    {
        Pixel* const dst = rows.target + x;
        if constexpr (Selection::readsMaskImage) {
            // Blocks are placed by the destination's alignment. The mask image and the source may
            // lie at other offsets, hence their unaligned loads.
            Block32 selected = equalLanes<Pixel>(loadUnaligned(rows.mask + x), fullBlock);
            if (isAllZero(selected))
                return;
            // Narrowing the selection by the channel mask lets the one blend below serve both
            // masks: a bit that is clear in either keeps its destination value. This needs a blend
            // that chooses bit by bit, as a channel mask may cover part of a byte.
            if constexpr (Bits::readsDestination)
                selected = bitAnd(selected, channelMaskBlock);
            const Block32 d = loadAligned(dst);
            storeAligned(dst, blend(d, Combine::block(d, loadUnaligned(rows.sourceFrom(x))), selected));
        } else {
            const Block32 d = loadAligned(dst);
            // In the Plain forms channelMaskBlock is all zero, so WholeValue has to take the
            // combined value and ignore that argument. Applied as a mask, zero would leave every
            // pixel unchanged.
            storeAligned(dst, Bits::block(d, Combine::block(d, loadUnaligned(rows.sourceFrom(x))), channelMaskBlock));
        }
    }

    Pixel fullValue, channelMask;
    Block32 channelMaskBlock, fullBlock;
};

constexpr auto minAtInMask8Kernel = &rectKernel<CombineRule<P8, MinimumOfBytes, WithChannelMask, InMaskImage>>;
constexpr auto minAtPlainInMask8Kernel = &rectKernel<CombineRule<P8, MinimumOfBytes, WholeValue, InMaskImage>>;
constexpr auto minAt8Kernel = &rectKernel<CombineRule<P8, MinimumOfBytes, WithChannelMask, EveryPixel>>;
constexpr auto minAtPlain8Kernel = &rectKernel<CombineRule<P8, MinimumOfBytes, WholeValue, EveryPixel>>;
// The minimum stays bytewise for 32-bit pixels: 0x10FF with 0x2001 gives 0x1001, not the smaller
// whole number 0x10FF.
constexpr auto minAtKernel = &rectKernel<CombineRule<P32, MinimumOfBytes, WithChannelMask, EveryPixel>>;
constexpr auto minAtPlainKernel = &rectKernel<CombineRule<P32, MinimumOfBytes, WholeValue, EveryPixel>>;
constexpr auto xorAtKernel = &rectKernel<CombineRule<P32, ExclusiveOr, WithChannelMask, EveryPixel>>;
constexpr auto xorAtPlainKernel = &rectKernel<CombineRule<P32, ExclusiveOr, WholeValue, EveryPixel>>;

// A channel mask of 0 means that no mask is applied, not that no bit may change. Such calls must
// leave before a WithChannelMask kernel runs, because that kernel would keep every destination
// bit.
bool isWholePixel(const P8& mask) { return mask == 0 || mask == 0xFF; }
bool isWholePixel(const P32& mask) { return mask == 0 || mask == 0xFFFFFFFFu; }

} // namespace

bool minAtInMask8(ImageSource8& dst, const P8& channelMask, const RectList& list, const ImageSource8& src,
                  const SIMD::Point& offset, const ImageSource8& maskImage)
{
    // The two checks can chain: with channelMask 0xFF and a mask image that is not valid, the call
    // goes through minAtPlainInMask8 to minAtPlain8.
    if (isWholePixel(channelMask))
        return minAtPlainInMask8(dst, list, src, offset, maskImage);
    if (!maskImage.isValid())
        return minAt8(dst, channelMask, list, src, offset);
    OffsetOperation<P8> op(dst, channelMask);
    return op.operation.run<minAtInMask8Kernel>(list, src, offset, &maskImage, nullptr);
}

bool minAtPlainInMask8(ImageSource8& dst, const RectList& list, const ImageSource8& src, const SIMD::Point& offset,
                       const ImageSource8& maskImage)
{
    if (!maskImage.isValid())
        return minAtPlain8(dst, list, src, offset);
    // The 0 only fills the constructor's channel argument. The selecting value, fullValue, is 255
    // whatever is passed here.
    OffsetOperation<P8> op(dst, 0);
    return op.operation.run<minAtPlainInMask8Kernel>(list, src, offset, &maskImage, nullptr);
}

bool minAt8(ImageSource8& dst, const P8& channelMask, const RectList& list, const ImageSource8& src,
            const SIMD::Point& offset)
{
    if (isWholePixel(channelMask))
        return minAtPlain8(dst, list, src, offset);
    OffsetOperation<P8> op(dst, channelMask);
    return op.operation.run<minAt8Kernel>(list, src, offset, nullptr, nullptr);
}

bool minAtPlain8(ImageSource8& dst, const RectList& list, const ImageSource8& src, const SIMD::Point& offset)
{
    OffsetOperation<P8> op(dst, 0);
    return op.operation.run<minAtPlain8Kernel>(list, src, offset, nullptr, nullptr);
}

bool minAt(ImageSource32& dst, const P32& channelMask, const RectList& list, const ImageSource32& src,
           const SIMD::Point& offset)
{
    if (isWholePixel(channelMask))
        return minAtPlain(dst, list, src, offset);
    OffsetOperation<P32> op(dst, channelMask);
    return op.operation.run<minAtKernel>(list, src, offset, nullptr, nullptr);
}

bool minAtPlain(ImageSource32& dst, const RectList& list, const ImageSource32& src, const SIMD::Point& offset)
{
    OffsetOperation<P32> op(dst, 0);
    return op.operation.run<minAtPlainKernel>(list, src, offset, nullptr, nullptr);
}

bool xorAt(ImageSource32& dst, const P32& channelMask, const RectList& list, const ImageSource32& src,
           const SIMD::Point& offset)
{
    if (isWholePixel(channelMask))
        return xorAtPlain(dst, list, src, offset);
    // Only the bits set in channelMask can change, and a second call with the same source and mask
    // restores them. With d = 0x35, s = 0x2A and a mask of 0x0F, the first call gives 0x3F and the
    // second 0x35 again.
    OffsetOperation<P32> op(dst, channelMask);
    return op.operation.run<xorAtKernel>(list, src, offset, nullptr, nullptr);
}

bool xorAtPlain(ImageSource32& dst, const RectList& list, const ImageSource32& src, const SIMD::Point& offset)
{
    OffsetOperation<P32> op(dst, 0);
    return op.operation.run<xorAtPlainKernel>(list, src, offset, nullptr, nullptr);
}

} // namespace SIMD::Raster
