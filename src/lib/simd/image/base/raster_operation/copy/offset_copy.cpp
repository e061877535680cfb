// The offset copy: entries and rules. Every form is one instance of the
// copy rule, run over the RectList by the framework's source form of run.
#include "lib/simd/image/base/raster_operation/copy/offset_copy.h"

#include "lib/simd/block/streaming.h"
#include "lib/simd/image/base/raster_operation/policies.h"
#include "lib/simd/image/base/raster_operation/rect_kernel.h"

namespace SIMD::Raster {

// Copies source pixels into a destination image at an offset, in 8-bit and 32-bit forms. Each
// masked entry first settles its special arguments by handing over to a simpler entry: a channel
// mask of 0 or all ones goes to the plain form, an invalid mask image to the form without one. The
// entry that remains builds an operation object on the stack, holding the masks and their block
// copies, and runs it with the kernel for its policies. The kernel's CopyRule reads its constants
// from that object and writes pixels singly or by the block with the same result.
template <class Pixel>
OffsetCopyOperation<Pixel>::OffsetCopyOperation(Image& dst, const Pixel& channel)
    : params(this), channelMask(channel), maskOnValue(static_cast<Pixel>(~Pixel(0)))
{
    // The binding is given the object itself, and params already points at it, so the object has
    // to stay where it was built for the whole run.
    operation.setTarget(*this, dst);
    zeroVector = broadcastBlock<Pixel>(0);
    channelMaskVector = broadcastBlock<Pixel>(channelMask);
}

namespace {

using Operation8 = OffsetCopyOperation<unsigned char>;
using Operation32 = OffsetCopyOperation<unsigned int>;
using namespace SIMD::Block;

// Per pixel, with d the destination, s the source, c the channel mask and m
// the mask-image word: the pixel is written when m is all ones (mask-image
// forms) and s is not 0 (transparent forms), and then becomes
// Bits::pixel(d, s, c). Blocks compute the same write mask lane by lane.
template <class Pixel, class Bits, class Source, class Selection>
struct CopyRule {
    using Operation = OffsetCopyOperation<Pixel>;
    static constexpr bool readsMaskImage = Selection::readsMaskImage;
    static constexpr bool readsSourceImage = true;
    // Without a mask image every rectangle counts as copied, also one that
    // is empty or lies wholly outside the source.
    static constexpr bool emptyRectCounts = !Selection::readsMaskImage;

    // The rectangle and the statistics pointer are not used, as the copy collects nothing. The
    // vectors are read with aligned loads, so the operation's arrays must keep their block
    // alignment. The kind of store is chosen once here, so one rule never mixes streaming and
    // ordinary block stores.
    CopyRule(const Operation& op, const SIMD::Rect&, std::int32_t*)
        : channelMask(op.channelMask), maskOn(op.maskOnValue),
          channelMaskBlock(loadAligned(op.channelMaskVector.data())), zeroBlock(loadAligned(op.zeroVector.data())),
          maskOnBlock(broadcast<Pixel>(op.maskOnValue)),
          // A copy of whole pixels that would push out the last-level cache
          // stores its blocks past the caches, as memcpy does. Not the
          // transparent forms: streaming and ordinary stores into the same
          // cache lines cost more than either alone.
          streaming(!Bits::readsDestination && !Source::skipsTransparent && !Selection::readsMaskImage &&
                    op.operation.runBytes >= streamingStoreBytes())
    {
    }

    // A block whose every lane takes the whole source pixel.
    void storeWhole(Pixel* dst, const Block32& s) const
    {
        if (streaming)
            storeStreaming(dst, s);
        else
            storeAligned(dst, s);
    }

    // Streaming stores are weakly ordered, so a rule that used them has to close with
    // streamingDone after its last block.
    void finish() const
    {
        if (streaming)
            streamingDone();
    }

    template <class Rows>
    void pixel(const Rows& rows, std::int32_t x) const
    {
        // The mask image is indexed by the destination's x, like the target; only the source goes
        // through a shifted position, in sourceAt.
        if constexpr (Selection::readsMaskImage) {
            if (rows.mask[x] != maskOn)
                return;
        }
        const Pixel s = rows.sourceAt(x);
        // The whole source word is tested, before the channel mask applies. With c = 0x00FFFFFF, s
        // = 0xFF000000 is not transparent, so d = 0x11223344 becomes 0x11000000.
        if constexpr (Source::skipsTransparent) {
            if (s == 0)
                return;
        }
        rows.target[x] = Bits::pixel(rows.target[x], s, channelMask);
    }

    // Handles one full block starting at x: 32 pixels of 8 bits or 8 pixels of 32 bits. The target
    // at x must be block-aligned, since it is loaded and stored aligned; source and mask image may
    // sit at any alignment and are loaded unaligned.
    template <class Rows>
    void block(const Rows& rows, std::int32_t x) const
    {
        Pixel* const dst = rows.target + x;
        // The same three conditions gate streaming in the constructor. In the forms that fail
        // them, streaming is false and every store is an aligned one.
        constexpr bool wholeStore = !Bits::readsDestination && !Source::skipsTransparent && !Selection::readsMaskImage;
        if constexpr (wholeStore) {
            storeWhole(dst, loadUnaligned(rows.sourceFrom(x)));
        } else {
            // Collects the lanes to write, all ones or zero in each. haveWrite tells whether a
            // test has filled it yet; until then its zero content means no selection made, not
            // nothing selected.
            Block32 write{};
            bool haveWrite = false;
            if constexpr (Selection::readsMaskImage) {
                write = equalLanes<Pixel>(loadUnaligned(rows.mask + x), maskOnBlock);
                // Leaving here saves the source load and keeps the destination block untouched
                // when no lane is selected.
                if (isAllZero(write))
                    return;
                haveWrite = true;
            }
            const Block32 s = loadUnaligned(rows.sourceFrom(x));
            if constexpr (Source::skipsTransparent) {
                const Block32 transparent = equalLanes<Pixel>(s, zeroBlock);
                // Without a transparent lane a whole-pixel copy writes the
                // source block as it is.
                if constexpr (!Bits::readsDestination && !Selection::readsMaskImage) {
                    // This shortcut is limited to forms without channel mask and mask image,
                    // because in the others a block free of transparent lanes may still have bits
                    // that must keep their old value.
                    if (isAllZero(transparent)) {
                        storeWhole(dst, s);
                        return;
                    }
                }
                if (haveWrite) {
                    // Both tests must pass: a lane stays selected only if the mask image allowed
                    // it and its source word is not 0.
                    write = bitAndNot(write, transparent);
                } else {
                    // Any lane equals itself, so this comparison gives all ones whatever
                    // transparent holds. Removing the transparent lanes from it leaves the lanes
                    // to write.
                    const Block32 ones = equalLanes<Pixel>(transparent, transparent);
                    write = bitAndNot(ones, transparent);
                    haveWrite = true;
                }
            }
            // Narrows the selected lanes to the channel bits. With c = 0x00FFFFFF, d = 0x11223344
            // and s = 0xAABBCCDD, a selected lane becomes 0x11BBCCDD and an unselected one stays
            // 0x11223344.
            if constexpr (Bits::readsDestination)
                write = haveWrite ? bitAnd(write, channelMaskBlock) : channelMaskBlock;
            storeAligned(dst, blend(loadAligned(dst), s, write));
        }
    }

    Pixel channelMask, maskOn;
    // Which of these a kernel uses depends on its policies: channelMaskBlock under a channel mask,
    // zeroBlock for the transparent test, maskOnBlock for the mask-image test.
    Block32 channelMaskBlock, zeroBlock, maskOnBlock;
    bool streaming;
};

using P8 = unsigned char;
using P32 = unsigned int;

// Each combination of policies is a function of its own, so the policy tests are settled at
// compile time and not per pixel. The 8-bit pixels have only the two forms without transparency
// and mask image.
constexpr auto copyAtKernel8 = &rectKernel<CopyRule<P8, WithChannelMask, AnySource, EveryPixel>>;
constexpr auto copyAtPlainKernel8 = &rectKernel<CopyRule<P8, WholeValue, AnySource, EveryPixel>>;
constexpr auto copyAtKernel = &rectKernel<CopyRule<P32, WithChannelMask, AnySource, EveryPixel>>;
constexpr auto copyAtPlainKernel = &rectKernel<CopyRule<P32, WholeValue, AnySource, EveryPixel>>;
constexpr auto copyAtTransparentKernel = &rectKernel<CopyRule<P32, WithChannelMask, SkipTransparent, EveryPixel>>;
constexpr auto copyAtPlainTransparentKernel = &rectKernel<CopyRule<P32, WholeValue, SkipTransparent, EveryPixel>>;
constexpr auto copyAtInMaskKernel = &rectKernel<CopyRule<P32, WithChannelMask, AnySource, InMaskImage>>;
constexpr auto copyAtPlainInMaskKernel = &rectKernel<CopyRule<P32, WholeValue, AnySource, InMaskImage>>;
constexpr auto copyAtTransparentInMaskKernel =
    &rectKernel<CopyRule<P32, WithChannelMask, SkipTransparent, InMaskImage>>;
constexpr auto copyAtPlainTransparentInMaskKernel =
    &rectKernel<CopyRule<P32, WholeValue, SkipTransparent, InMaskImage>>;

// A mask of 0 has to be caught before a masked kernel runs: (d AND NOT 0) OR (s AND 0) is d, so
// the kernel would change nothing where a whole-pixel copy is asked for.
bool isWholePixel(const std::uint32_t& mask) { return mask == 0 || mask == 0xFFFFFFFFu; }

} // namespace

// The constructor is defined in this .cpp and the header declares both instances extern, so these
// two lines supply the definitions that other users of the header link to.
template struct OffsetCopyOperation<unsigned char>;
template struct OffsetCopyOperation<unsigned int>;

bool copyAt8(ImageSource8& dst, const std::uint8_t& mask, const RectList& rects, const ImageSource8& src,
             const SIMD::Point& offset)
{
    if (mask == 0 || mask == 0xFF)
        return copyAtPlain8(dst, rects, src, offset);
    Operation8 op(dst, mask);
    return op.operation.run<copyAtKernel8>(rects, src, offset, nullptr, nullptr);
}

bool copyAtPlain8(ImageSource8& dst, const RectList& rects, const ImageSource8& src, const SIMD::Point& offset)
{
    Operation8 op(dst, 0xFF);
    return op.operation.run<copyAtPlainKernel8>(rects, src, offset, nullptr, nullptr);
}

bool copyAt(ImageSource32& dst, const std::uint32_t& mask, const RectList& rects, const ImageSource32& src,
            const SIMD::Point& offset)
{
    if (isWholePixel(mask))
        return copyAtPlain(dst, rects, src, offset);
    Operation32 op(dst, mask);
    return op.operation.run<copyAtKernel>(rects, src, offset, nullptr, nullptr);
}

bool copyAtPlain(ImageSource32& dst, const RectList& rects, const ImageSource32& src, const SIMD::Point& offset)
{
    Operation32 op(dst, 0xFFFFFFFFu);
    return op.operation.run<copyAtPlainKernel>(rects, src, offset, nullptr, nullptr);
}

bool copyAtInMask(ImageSource32& dst, const std::uint32_t& mask, const RectList& rects, const ImageSource32& src,
                  const SIMD::Point& offset, const ImageSource32& maskImage)
{
    // The mask image is passed on unchecked, since the plain form makes its own validity test. An
    // all-ones mask with an invalid mask image thus ends in copyAtPlain.
    if (isWholePixel(mask))
        return copyAtPlainInMask(dst, rects, src, offset, maskImage);
    if (!maskImage.isValid())
        return copyAt(dst, mask, rects, src, offset);
    Operation32 op(dst, mask);
    return op.operation.run<copyAtInMaskKernel>(rects, src, offset, &maskImage, nullptr);
}

bool copyAtPlainInMask(ImageSource32& dst, const RectList& rects, const ImageSource32& src, const SIMD::Point& offset,
                       const ImageSource32& maskImage)
{
    if (!maskImage.isValid())
        return copyAtPlain(dst, rects, src, offset);
    Operation32 op(dst, 0xFFFFFFFFu);
    return op.operation.run<copyAtPlainInMaskKernel>(rects, src, offset, &maskImage, nullptr);
}

bool copyAtTransparent(ImageSource32& dst, const std::uint32_t& mask, const RectList& rects, const ImageSource32& src,
                       const SIMD::Point& offset)
{
    if (isWholePixel(mask))
        return copyAtPlainTransparent(dst, rects, src, offset);
    Operation32 op(dst, mask);
    return op.operation.run<copyAtTransparentKernel>(rects, src, offset, nullptr, nullptr);
}

bool copyAtPlainTransparent(ImageSource32& dst, const RectList& rects, const ImageSource32& src,
                            const SIMD::Point& offset)
{
    Operation32 op(dst, 0xFFFFFFFFu);
    return op.operation.run<copyAtPlainTransparentKernel>(rects, src, offset, nullptr, nullptr);
}

bool copyAtTransparentInMask(ImageSource32& dst, const std::uint32_t& mask, const RectList& rects,
                             const ImageSource32& src, const SIMD::Point& offset, const ImageSource32& maskImage)
{
    if (isWholePixel(mask))
        return copyAtPlainTransparentInMask(dst, rects, src, offset, maskImage);
    // Only the mask image is dropped here; the channel mask and the skipping of source word 0 stay
    // in force.
    if (!maskImage.isValid())
        return copyAtTransparent(dst, mask, rects, src, offset);
    Operation32 op(dst, mask);
    return op.operation.run<copyAtTransparentInMaskKernel>(rects, src, offset, &maskImage, nullptr);
}

bool copyAtPlainTransparentInMask(ImageSource32& dst, const RectList& rects, const ImageSource32& src,
                                  const SIMD::Point& offset, const ImageSource32& maskImage)
{
    if (!maskImage.isValid())
        return copyAtPlainTransparent(dst, rects, src, offset);
    Operation32 op(dst, 0xFFFFFFFFu);
    return op.operation.run<copyAtPlainTransparentInMaskKernel>(rects, src, offset, &maskImage, nullptr);
}

} // namespace SIMD::Raster
