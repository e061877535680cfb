// The inverts: entries and kernels. Every kernel is one instance of the
// invert rule, run over the RectList by the framework's run (with a mask
// image in the mask-image forms).
#include "lib/simd/image/base/raster_operation/invert/invert.h"

#include "lib/simd/image/base/raster_operation/policies.h"
#include "lib/simd/image/base/raster_operation/rect_kernel.h"

namespace SIMD::Raster {

// A channel of 0 stands for the whole pixel: channelMask then becomes all ones, but maskBlock is
// built from the raw argument and stays zero. A form constructed with 0 must therefore flip with
// onesBlock in its block step, since XOR with a zero maskBlock would change nothing.
template <class Pixel>
InvertOperation<Pixel>::InvertOperation(Image& dst, const Pixel& channel)
    : image(dst), selectingValue(Pixel(~Pixel(0))), channelMask(channel == 0 ? Pixel(~Pixel(0)) : channel)
{
    operation.setTarget(*this, dst);
    maskBlock = broadcastBlock<Pixel>(channel);
    onesBlock = broadcastBlock<Pixel>(Pixel(~Pixel(0)));
}

// The constructor is defined in this file, so a further pixel type needs its own instantiation
// here.
template struct InvertOperation<std::uint8_t>;
template struct InvertOperation<std::uint32_t>;

namespace {

using namespace SIMD::Block;
using P8 = std::uint8_t;
using P32 = std::uint32_t;

// Per pixel: a selected pixel p (every pixel, or those whose mask pixel
// equals selectingValue) becomes Bits::pixel(p, NOT p, m), that is NOT p
// whole or p XOR m under the channel mask m. A block of a mask-image form
// whose mask lanes all differ from selectingValue is skipped unread.
template <class Pixel, class Bits, class Selection>
struct InvertRule {
    using Operation = InvertOperation<Pixel>;
    static constexpr bool readsMaskImage = Selection::readsMaskImage;
    static constexpr bool readsSourceImage = false;

    InvertRule(const Operation& op, const SIMD::Rect&, std::int32_t*)
        : selectingValue(op.selectingValue), channelMask(op.channelMask),
          maskBlock(loadAligned(op.maskBlock.data())), onesBlock(loadAligned(op.onesBlock.data()))
    {
    }

    template <class Rows>
    void pixel(const Rows& rows, std::int32_t x) const
    {
        // The constant comes first so that rows.mask is not read in the forms without a mask
        // image.
        if (Selection::readsMaskImage && rows.mask[x] != selectingValue)
            return;
        const Pixel p = rows.target[x];
        // For 8-bit pixels ~p is computed as an int, and the cast trims it back: 0x5A gives 0xA5.
        // Under the channel mask 0x0F the same pixel becomes 0x5A XOR 0x0F = 0x55.
        rows.target[x] = Bits::pixel(p, Pixel(~p), channelMask);
    }

    template <class Rows>
    void block(const Rows& rows, std::int32_t x) const
    {
        Pixel* const dst = rows.target + x;
        // p XOR all ones is NOT p, so both kinds of invert are one XOR and differ only in the
        // block chosen here.
        Block32 flip = Bits::readsDestination ? maskBlock : onesBlock;
        if constexpr (Selection::readsMaskImage) {
            // The constructor sets selectingValue to all ones, so comparing with onesBlock is the
            // same test as in pixel(); the two must change together. The mask load is unaligned
            // because only the target address is taken to be aligned.
            const Block32 selected = equalLanes<Pixel>(loadUnaligned(rows.mask + x), onesBlock);
            if (isAllZero(selected))
                return;
            // Lanes not selected become zero, and XOR with zero keeps their pixels. With channel
            // mask 0x0F, mask pixels 0xFF and 0x80 give flips 0x0F and 0x00.
            flip = bitAnd(flip, selected);
        }
        storeAligned(dst, bitXor(loadAligned(dst), flip));
    }

    Pixel selectingValue, channelMask;
    Block32 maskBlock, onesBlock;
};

constexpr auto invert8Kernel = &rectKernel<InvertRule<P8, WithChannelMask, EveryPixel>>;
constexpr auto invertInMask8Kernel = &rectKernel<InvertRule<P8, WithChannelMask, InMaskImage>>;
constexpr auto invertPlain8Kernel = &rectKernel<InvertRule<P8, WholeValue, EveryPixel>>;
constexpr auto invertPlainInMask8Kernel = &rectKernel<InvertRule<P8, WholeValue, InMaskImage>>;
constexpr auto invertKernel = &rectKernel<InvertRule<P32, WithChannelMask, EveryPixel>>;
constexpr auto invertInMaskKernel = &rectKernel<InvertRule<P32, WithChannelMask, InMaskImage>>;
constexpr auto invertPlainKernel = &rectKernel<InvertRule<P32, WholeValue, EveryPixel>>;
constexpr auto invertPlainInMaskKernel = &rectKernel<InvertRule<P32, WholeValue, InMaskImage>>;

// Zero counts as whole, so a channel mask of 0 inverts all bits, not none.
bool isWholePixel(const P8& mask) { return mask == 0 || mask == 0xFF; }
bool isWholePixel(const P32& mask) { return mask == 0 || mask == 0xFFFFFFFFu; }

} // namespace

bool invert8(ImageSource8& dst, const P8& channelMask, const RectList& list)
{
    // This also keeps a 0 mask away from the channel-mask kernel, whose maskBlock would be zero.
    if (isWholePixel(channelMask))
        return invertPlain8(dst, list);
    InvertOperation<P8> op(dst, channelMask);
    return op.operation.run<invert8Kernel>(list, nullptr);
}

bool invertInMask8(ImageSource8& dst, const P8& channelMask, const RectList& list, const ImageSource8& maskImage)
{
    if (isWholePixel(channelMask))
        return invertPlainInMask8(dst, list, maskImage);
    // An invalid mask image means no restriction: every pixel of the list is inverted.
    if (!maskImage.isValid())
        return invert8(dst, channelMask, list);
    InvertOperation<P8> op(dst, channelMask);
    return op.operation.run<invertInMask8Kernel>(maskImage, list, nullptr);
}

bool invertPlain8(ImageSource8& dst, const RectList& list)
{
    InvertOperation<P8> op(dst, 0);
    return op.operation.run<invertPlain8Kernel>(list, nullptr);
}

bool invertPlainInMask8(ImageSource8& dst, const RectList& list, const ImageSource8& maskImage)
{
    if (!maskImage.isValid())
        return invertPlain8(dst, list);
    InvertOperation<P8> op(dst, 0);
    return op.operation.run<invertPlainInMask8Kernel>(maskImage, list, nullptr);
}

bool invert(ImageSource32& dst, const P32& channelMask, const RectList& list)
{
    // A partial mask such as 0x00FFFFFF goes on to the channel kernel and keeps the top byte:
    // 0x80123456 becomes 0x80EDCBA9.
    if (isWholePixel(channelMask))
        return invertPlain(dst, list);
    InvertOperation<P32> op(dst, channelMask);
    return op.operation.run<invertKernel>(list, nullptr);
}

bool invertInMask(ImageSource32& dst, const P32& channelMask, const RectList& list, const ImageSource32& maskImage)
{
    if (isWholePixel(channelMask))
        return invertPlainInMask(dst, list, maskImage);
    if (!maskImage.isValid())
        return invert(dst, channelMask, list);
    InvertOperation<P32> op(dst, channelMask);
    return op.operation.run<invertInMaskKernel>(maskImage, list, nullptr);
}

bool invertPlain(ImageSource32& dst, const RectList& list)
{
    InvertOperation<P32> op(dst, 0);
    return op.operation.run<invertPlainKernel>(list, nullptr);
}

// A mask pixel selects only when all 32 bits are ones, so 0x00FFFFFF leaves its target pixel
// unchanged.
bool invertPlainInMask(ImageSource32& dst, const RectList& list, const ImageSource32& maskImage)
{
    if (!maskImage.isValid())
        return invertPlain(dst, list);
    InvertOperation<P32> op(dst, 0);
    return op.operation.run<invertPlainInMaskKernel>(maskImage, list, nullptr);
}

} // namespace SIMD::Raster
