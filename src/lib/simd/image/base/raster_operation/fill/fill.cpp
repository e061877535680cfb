// The sixteen fill operations: each entry sends its trivial cases to a
// simpler sibling, builds its operation object and runs one instance of the
// fill rules over the rectangle list.
#include "lib/simd/image/base/raster_operation/fill/fill.h"

#include "lib/simd/block/streaming.h"
#include "lib/simd/image/base/raster_operation/policies.h"
#include "lib/simd/image/base/raster_operation/rect_kernel.h"

namespace SIMD::Raster {

// Normalises the arguments so that the rules need no special cases. A mask of 0 becomes allOnes,
// so the bitwise formulas then write every bit, and an empty colour set becomes nullptr, so one
// null test covers both "no set" and "nothing in it". The set is kept by pointer, so the caller's
// set must outlive the record. maskKey starts as allOnes: a mask pixel has to equal that value to
// let its destination pixel be written.
template <class Pixel>
PixelOperationRecord<Pixel>::PixelOperationRecord(Image& destination, const Pixel& fillValue, const Pixel& mask,
                                                  const ColorSet* set)
    : self(*this), image(destination), channelMask(mask == 0 ? allOnes : mask), value(fillValue),
      colorSet(set && !set->empty() ? set : nullptr), maskKey(allOnes)
{
    operation.setTarget(*this, destination);
    // Each block repeats one pixel value over all lanes; a Pixel8 value of 0x12 gives 0x12 in
    // every byte. The channel mask block is built from the normalised member, not from the mask
    // parameter, which may still be 0.
    valueBlock = broadcastBlock<Pixel>(value);
    keyColorBlock = broadcastBlock<Pixel>(keyColor);
    channelMaskBlock = broadcastBlock<Pixel>(channelMask);
}

// The constructor's body is visible only in this source file, so the pixel types that other files
// construct have to be instantiated here. Another pixel type needs its own line.
template struct PixelOperationRecord<std::uint8_t>;
template struct PixelOperationRecord<std::uint32_t>;

namespace {

using namespace SIMD::Block;
using Pixel8 = std::uint8_t;
using Pixel32 = std::uint32_t;

// The fills without colour set: a selected pixel d becomes Bits::pixel(d, v,
// m). A block of an in-mask fill whose mask lanes all differ from maskKey is
// skipped, destination untouched; otherwise the lanes equal to maskKey
// select the bits to write.
template <class Pixel, class Bits, class Selection>
struct FillRule {
    using Operation = PixelOperationRecord<Pixel>;
    // Known at compile time, so the if constexpr tests in block() drop the branch that does not
    // apply, and a fill without a mask image contains no mask loads.
    static constexpr bool readsMaskImage = Selection::readsMaskImage;
    static constexpr bool readsSourceImage = false;

    // Copies what the loops need out of the record; the rectangle and the int32_t pointer are
    // ignored. loadAligned requires the record's block arrays to be suitably aligned. The
    // streaming choice depends on runBytes of the operation and not on this rectangle, and a run
    // exactly at the threshold already streams.
    FillRule(const Operation& op, const SIMD::Rect&, std::int32_t*)
        : value(op.value), channelMask(op.channelMask), maskKey(op.maskKey),
          valueBlock(loadAligned(op.valueBlock.data())), channelMaskBlock(loadAligned(op.channelMaskBlock.data())),
          keyBlock(broadcast<Pixel>(op.maskKey)),
          // A whole-value fill that would push out the last-level cache
          // stores past the caches, as memset does; the pixels written are
          // the same.
          streaming(!Selection::readsMaskImage && !Bits::readsDestination &&
                    op.operation.runBytes >= streamingStoreBytes())
    {
    }

    // Single-pixel form of block(); both must give the same result for a pixel, or seams would
    // show where one takes over from the other.
    template <class Rows>
    void pixel(const Rows& rows, std::int32_t x) const
    {
        // The short circuit matters: without a mask image rows.mask is not read, so it need not
        // point anywhere. A mask pixel counts only when it equals maskKey exactly; other values,
        // nonzero ones included, leave the destination alone.
        if (!Selection::readsMaskImage || rows.mask[x] == maskKey)
            rows.target[x] = Bits::pixel(rows.target[x], value, channelMask);
    }

    // Handles one whole block starting at pixel x. The destination is accessed with aligned loads
    // and stores, so the caller must choose x so that rows.target + x is block aligned, and the
    // full block must lie inside the area to be filled.
    template <class Rows>
    void block(const Rows& rows, std::int32_t x) const
    {
        Pixel* const d = rows.target + x;
        if constexpr (!Selection::readsMaskImage) {
            // Only a partial channel mask needs the old pixels. The other two branches store the
            // value without loading the destination first, which is what makes streaming possible.
            if constexpr (Bits::readsDestination)
                storeAligned(d, Bits::block(loadAligned(d), valueBlock, channelMaskBlock));
            else if (streaming)
                storeStreaming(d, valueBlock);
            else
                storeAligned(d, valueBlock);
        } else {
            // Mask rows may sit at another alignment than the destination's.
            Block32 selector = equalLanes<Pixel>(loadUnaligned(rows.mask + x), keyBlock);
            // Leaving early saves the load and the store; a blend with an all-zero selector would
            // write the old pixels back unchanged.
            if (isAllZero(selector))
                return;
            // Narrows the selector from whole lanes to the channel bits. With byte lanes, a
            // matching mask pixel gives 0xFF, and channel mask 0x0F reduces it to 0x0F;
            // destination 0xAB and value 0x12 then blend to 0xA2. A lane that does not match stays
            // 0x00 and keeps 0xAB.
            if constexpr (Bits::readsDestination)
                selector = bitAnd(selector, channelMaskBlock);
            storeAligned(d, blend(loadAligned(d), valueBlock, selector));
        }
    }

    // Must run after the last block() of the rule, since it closes the sequence of streamed
    // stores. The flag is fixed in the constructor, so this test agrees with the path block()
    // took.
    void finish() const
    {
        if (streaming)
            streamingDone();
    }

    // The single values serve pixel() and the blocks serve block(), so each pair has to hold the
    // same number. When Bits::readsDestination is false, block() leaves channelMaskBlock unused.
    Pixel value, channelMask, maskKey;
    Block32 valueBlock, channelMaskBlock, keyBlock;
    bool streaming;
};

// The colour-set fills: pixel by pixel, looking the set up again only when a
// pixel's old value differs from the last one looked up in the row.
template <class Pixel, class Bits, class Membership, class Selection>
struct FillColorSetRule {
    using Operation = PixelOperationRecord<Pixel>;
    static constexpr bool readsMaskImage = Selection::readsMaskImage;
    static constexpr bool readsSourceImage = false;

    // The set is taken over as a pointer only. It may be null, which row() treats as a set without
    // members.
    FillColorSetRule(const Operation& op, const SIMD::Rect&, std::int32_t*)
        : set(op.colorSet), value(op.value), channelMask(op.channelMask), maskKey(op.maskKey)
    {
    }

    // Works on a whole row, with left and right both inclusive. The first pixel is read before the
    // loop starts, so the range must not be empty.
    template <class Rows>
    void row(const Rows& rows, std::int32_t left, std::int32_t right) const
    {
        // Locals, so the stores into the row cannot make the compiler read
        // the rule's fields again for every pixel.
        const std::set<Pixel>* const colors = set;
        // The lambda below answers false for a null set, so with no colours given no pixel is a
        // member, and Membership decides whether that selects nothing or everything.
        const Pixel v = value, m = channelMask, key = maskKey;
        auto isMember = [colors](Pixel old) { return colors && colors->find(old) != colors->end(); };
        Pixel* const d = rows.target;
        const Pixel* const mask = rows.mask;
        // Seeds the one-entry cache from the first pixel, so the loop needs no "nothing looked up
        // yet" state. For old values 5 5 5 7 5 the set is searched three times: for the first 5,
        // for 7 and for the last 5.
        Pixel remembered = d[left];
        bool member = isMember(remembered);
        for (std::int32_t x = left; x <= right; ++x) {
            // The old value is taken before the store below, so the cache compares original
            // colours and not the fill value just written.
            const Pixel old = d[x];
            if (old != remembered) {
                remembered = old;
                member = isMember(old);
            }
            // The cached answer is tested before the mask, so mask pixels are read only where the
            // colour already qualifies.
            if (!Membership::selects(member))
                continue;
            if (Selection::readsMaskImage && mask[x] != key)
                continue;
            // Combines the value with the saved old pixel, so a partial channel mask keeps the
            // bits outside it without a second read.
            d[x] = Bits::pixel(old, v, m);
        }
    }

    // Not owned; it points at the caller's set and must stay valid and unchanged while rows are
    // processed.
    const std::set<Pixel>* set;
    Pixel value, channelMask, maskKey;
};

// Each constant is the address of one rectKernel instance. They have to be constexpr because the
// entries pass them to run as template arguments.
constexpr auto fill8Rect = &rectKernel<FillRule<Pixel8, WithChannelMask, EveryPixel>>;
constexpr auto fillPlain8Rect = &rectKernel<FillRule<Pixel8, WholeValue, EveryPixel>>;
constexpr auto fillInMask8Kernel = &rectKernel<FillRule<Pixel8, WithChannelMask, InMaskImage>>;
constexpr auto fillPlainInMask8Kernel = &rectKernel<FillRule<Pixel8, WholeValue, InMaskImage>>;
constexpr auto fillColorSet8Rect = &rectKernel<FillColorSetRule<Pixel8, WithChannelMask, InSet, EveryPixel>>;
constexpr auto fillColorSetPlain8Rect = &rectKernel<FillColorSetRule<Pixel8, WholeValue, InSet, EveryPixel>>;
constexpr auto fillRect = &rectKernel<FillRule<Pixel32, WithChannelMask, EveryPixel>>;
constexpr auto fillPlainRect = &rectKernel<FillRule<Pixel32, WholeValue, EveryPixel>>;
constexpr auto fillInMaskKernel = &rectKernel<FillRule<Pixel32, WithChannelMask, InMaskImage>>;
constexpr auto fillPlainInMaskRect = &rectKernel<FillRule<Pixel32, WholeValue, InMaskImage>>;
// The set variants use FillColorSetRule, which has row() where FillRule has pixel() and block(); a
// set lookup depends on each old value and is not done blockwise.
constexpr auto fillExceptColorsRect = &rectKernel<FillColorSetRule<Pixel32, WithChannelMask, NotInSet, EveryPixel>>;
constexpr auto fillExceptColorsPlainRect = &rectKernel<FillColorSetRule<Pixel32, WholeValue, NotInSet, EveryPixel>>;
constexpr auto fillOnColorsRect = &rectKernel<FillColorSetRule<Pixel32, WithChannelMask, InSet, EveryPixel>>;
constexpr auto fillOnColorsInMaskKernel = &rectKernel<FillColorSetRule<Pixel32, WithChannelMask, InSet, InMaskImage>>;
constexpr auto fillOnColorsPlainRect = &rectKernel<FillColorSetRule<Pixel32, WholeValue, InSet, EveryPixel>>;
constexpr auto fillOnColorsPlainInMaskRect = &rectKernel<FillColorSetRule<Pixel32, WholeValue, InSet, InMaskImage>>;

// A 32-bit channel mask of all ones writes whole pixels like no mask.
bool isWholePixelMask(std::uint32_t m) { return m == 0 || m == 0xFFFFFFFFu; }

} // namespace

// The constructor would turn a mask of 0 into allOnes anyway, so the redirect does not change the
// pixels; it selects the whole-value rule, which can skip reading the destination and may stream.
bool fill8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& channelMask, const RectList& list)
{
    if (channelMask == 0)
        return fillPlain8(image, value, list);
    RasterOperation8 record(image, value, channelMask, nullptr);
    return record.operation.run<fill8Rect>(list, nullptr);
}

bool fillInMask8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& channelMask, const RectList& list,
                 const ImageSource8& maskImage)
{
    if (channelMask == 0)
        return fillPlainInMask8(image, value, list, maskImage);
    // Falls back to filling the full list, because an invalid mask image restricts nothing. fill8
    // cannot send the call back, as channelMask is nonzero here.
    if (!maskImage.isValid())
        return fill8(image, value, channelMask, list);
    RasterOperation8 record(image, value, channelMask, nullptr);
    return record.operation.run<fillInMask8Kernel>(maskImage, list, nullptr);
}

bool fillPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& list)
{
    RasterOperation8 record(image, value, 0, nullptr);
    return record.operation.run<fillPlain8Rect>(list, nullptr);
}

bool fillPlainInMask8(ImageSource8& image, const std::uint8_t& value, const RectList& list,
                      const ImageSource8& maskImage)
{
    if (!maskImage.isValid())
        return fillPlain8(image, value, list);
    RasterOperation8 record(image, value, 0, nullptr);
    return record.operation.run<fillPlainInMask8Kernel>(maskImage, list, nullptr);
}

// For a partial mask such as 0x0000FFFF the upper 16 bits of each pixel are kept, which requires
// the rule that reads the destination.
bool fill(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& channelMask, const RectList& list)
{
    if (isWholePixelMask(channelMask))
        return fillPlain(image, value, list);
    RasterOperation32 record(image, value, channelMask, nullptr);
    return record.operation.run<fillRect>(list, nullptr);
}

bool fillInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& channelMask,
                const RectList& list, const ImageSource32& maskImage)
{
    if (isWholePixelMask(channelMask))
        return fillPlainInMask(image, value, list, maskImage);
    if (!maskImage.isValid())
        return fill(image, value, channelMask, list);
    RasterOperation32 record(image, value, channelMask, nullptr);
    return record.operation.run<fillInMaskKernel>(maskImage, list, nullptr);
}

// Passing 0 is enough, since the constructor stores allOnes for it. This is the 32-bit fill that
// can use streamed stores on large runs.
bool fillPlain(ImageSource32& image, const std::uint32_t& value, const RectList& list)
{
    RasterOperation32 record(image, value, 0, nullptr);
    return record.operation.run<fillPlainRect>(list, nullptr);
}

bool fillPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& list,
                     const ImageSource32& maskImage)
{
    if (!maskImage.isValid())
        return fillPlain(image, value, list);
    RasterOperation32 record(image, value, 0, nullptr);
    return record.operation.run<fillPlainInMaskRect>(maskImage, list, nullptr);
}

// A null or empty set means that no pixel is a member, so under NotInSet nothing is excepted and
// the list is filled throughout.
bool fillExceptColors(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& channelMask,
                      const ColorSet32* colorSet, const RectList& list)
{
    if (isWholePixelMask(channelMask))
        return fillExceptColorsPlain(image, value, colorSet, list);
    RasterOperation32 record(image, value, channelMask, colorSet);
    return record.operation.run<fillExceptColorsRect>(list, nullptr);
}

bool fillExceptColorsPlain(ImageSource32& image, const std::uint32_t& value, const ColorSet32* colorSet,
                           const RectList& list)
{
    RasterOperation32 record(image, value, 0, colorSet);
    return record.operation.run<fillExceptColorsPlainRect>(list, nullptr);
}

bool fillColorSet8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& channelMask,
                   const ColorSet8* colorSet, const RectList& list)
{
    if (channelMask == 0)
        return fillColorSet8Plain(image, value, colorSet, list);
    RasterOperation8 record(image, value, channelMask, colorSet);
    return record.operation.run<fillColorSet8Rect>(list, nullptr);
}

bool fillColorSet8Plain(ImageSource8& image, const std::uint8_t& value, const ColorSet8* colorSet, const RectList& list)
{
    RasterOperation8 record(image, value, 0, colorSet);
    return record.operation.run<fillColorSetPlain8Rect>(list, nullptr);
}

// Here a null or empty set has the opposite effect to fillExceptColors: with no members, InSet
// selects no pixel and the image stays as it was.
bool fillOnColors(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& channelMask,
                  const ColorSet32* colorSet, const RectList& list)
{
    if (isWholePixelMask(channelMask))
        return fillOnColorsPlain(image, value, colorSet, list);
    RasterOperation32 record(image, value, channelMask, colorSet);
    return record.operation.run<fillOnColorsRect>(list, nullptr);
}

bool fillOnColorsInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& channelMask,
                        const ColorSet32* colorSet, const RectList& list, const ImageSource32& maskImage)
{
    if (isWholePixelMask(channelMask))
        return fillOnColorsPlainInMask(image, value, colorSet, list, maskImage);
    if (!maskImage.isValid())
        return fillOnColors(image, value, channelMask, colorSet, list);
    RasterOperation32 record(image, value, channelMask, colorSet);
    return record.operation.run<fillOnColorsInMaskKernel>(maskImage, list, nullptr);
}

bool fillOnColorsPlain(ImageSource32& image, const std::uint32_t& value, const ColorSet32* colorSet,
                       const RectList& list)
{
    RasterOperation32 record(image, value, 0, colorSet);
    return record.operation.run<fillOnColorsPlainRect>(list, nullptr);
}

// Last in-mask variant: the mask image must be valid before run is reached, and losing it still
// leaves the colour set as a filter in fillOnColorsPlain.
bool fillOnColorsPlainInMask(ImageSource32& image, const std::uint32_t& value, const ColorSet32* colorSet,
                             const RectList& list, const ImageSource32& maskImage)
{
    if (!maskImage.isValid())
        return fillOnColorsPlain(image, value, colorSet, list);
    RasterOperation32 record(image, value, 0, colorSet);
    return record.operation.run<fillOnColorsPlainInMaskRect>(maskImage, list, nullptr);
}

} // namespace SIMD::Raster
