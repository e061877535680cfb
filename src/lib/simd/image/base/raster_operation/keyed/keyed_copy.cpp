// The colour-keyed copy: entries and kernels. Every kernel is one instance
// of the conditional write, testing the second image's pixel, run over the
// RectList by the framework's source form of run.
#include "lib/simd/image/base/raster_operation/keyed/keyed_copy.h"

#include "lib/simd/image/base/raster_operation/conditional_write.h"
#include "lib/simd/image/base/raster_operation/rect_kernel.h"

namespace SIMD::Raster {

// Sorts the key set into one of three states that the write rule can tell apart: no key, one key
// held by value, or several keys. An empty set falls through both branches and ends like a null
// pointer, with singleKey false and keyColors null. The cast around the complement matters for
// 8-bit pixels, where ~ works on a promoted int; it brings the result back to 0xFF.
template <class Pixel>
KeyedCopy<Pixel>::KeyedCopy(Image& dst, const Pixel& fillValue, const Pixel& channel, const ColorSet* keys)
    : self(this), image(dst), channelMask(channel), value(fillValue), maskValue(Pixel(~Pixel(0)))
{
    // The binding has no entry in the initialiser list, so it gets its target here, before an
    // entry can call run on it.
    operation.setTarget(*this, dst);
    if (keys && keys->size() == 1) {
        // The flag is needed beside key because 0 is a possible key colour: key == 0 with
        // singleKey false means no single key, not the key 0.
        singleKey = true;
        key = *keys->begin();
    } else if (keys && keys->size() > 1) {
        // Only the pointer is kept, so the caller's set must stay alive and unchanged until the
        // run has ended. The entries below meet this by building the object and running it within
        // one call.
        keyColors = keys;
        // A std::set iterates in ascending order without duplicates, so the vector is sorted
        // without a sort: the set {9, 2, 5} gives 2, 5, 9. This is the constructor's own
        // allocation, and it happens before a run can start.
        orderedKeys.assign(keys->begin(), keys->end());
    }
    // The wide copies are taken last, since key gets its value in the branches above. With no
    // single key keyWide holds zeros, which say nothing about the colour 0.
    valueWide = broadcastBlock<Pixel>(value);
    keyWide = broadcastBlock<Pixel>(key);
    channelMaskWide = broadcastBlock<Pixel>(channelMask);
}

// These two instantiations match the extern template declarations in the header; a further pixel
// type needs a line in both places.
template struct KeyedCopy<std::uint8_t>;
template struct KeyedCopy<std::uint32_t>;

namespace {

using P8 = std::uint8_t;
using P32 = std::uint32_t;
using Keyed8 = KeyedCopy<P8>;
using Keyed32 = KeyedCopy<P32>;

// Fixes the tested pixel to that of the second image and leaves three choices: Sense (in the set
// or not), Bits (under the channel mask or the whole value) and Selection (through a mask image or
// every pixel). A kernel's choices must agree with the arguments its entry passes to run.
template <class Pixel, class Sense, class Bits, class Selection>
using KeyedCopyRule = ConditionalWriteRule<KeyedCopy<Pixel>, TestsSecondImage, Sense, Bits, Selection>;

// The kernels, one per entry (keyedCopyKernel of each).
constexpr auto fillWhereOtherExceptColorsInMaskKernel =
    &rectKernel<KeyedCopyRule<P32, NotInSet, WithChannelMask, InMaskImage>>;
constexpr auto fillWhereOtherExceptColorsKernel =
    &rectKernel<KeyedCopyRule<P32, NotInSet, WithChannelMask, EveryPixel>>;
constexpr auto fillWhereOtherExceptColorsPlainInMaskKernel =
    &rectKernel<KeyedCopyRule<P32, NotInSet, WholeValue, InMaskImage>>;
constexpr auto fillWhereOtherExceptColorsPlainKernel =
    &rectKernel<KeyedCopyRule<P32, NotInSet, WholeValue, EveryPixel>>;
constexpr auto fillWhereOtherExceptColors8Kernel =
    &rectKernel<KeyedCopyRule<P8, NotInSet, WithChannelMask, EveryPixel>>;
constexpr auto fillWhereOtherExceptColorsPlain8Kernel =
    &rectKernel<KeyedCopyRule<P8, NotInSet, WholeValue, EveryPixel>>;
constexpr auto fillWhereOtherOnColorsInMaskKernel =
    &rectKernel<KeyedCopyRule<P32, InSet, WithChannelMask, InMaskImage>>;
constexpr auto fillWhereOtherOnColorsKernel = &rectKernel<KeyedCopyRule<P32, InSet, WithChannelMask, EveryPixel>>;
constexpr auto fillWhereOtherOnColorsPlainInMaskKernel =
    &rectKernel<KeyedCopyRule<P32, InSet, WholeValue, InMaskImage>>;
constexpr auto fillWhereOtherOnColorsPlainKernel = &rectKernel<KeyedCopyRule<P32, InSet, WholeValue, EveryPixel>>;
constexpr auto fillWhereOtherOnColors8Kernel = &rectKernel<KeyedCopyRule<P8, InSet, WithChannelMask, EveryPixel>>;
constexpr auto fillWhereOtherOnColorsPlain8Kernel = &rectKernel<KeyedCopyRule<P8, InSet, WholeValue, EveryPixel>>;

// A mask of 0 counts as whole, so it writes all bits of the value, whereas the masked formula with
// c = 0 would leave the pixel unchanged. The entries therefore have to ask this before they build
// a masked operation.
bool isWholePixel(const P32& mask) { return mask == 0 || mask == 0xFFFFFFFFu; }
bool isWholePixel(const P8& mask) { return mask == 0 || mask == 0xFF; }

} // namespace

// Two tests lead to four kernels. With channel mask 0xFFFFFFFF and a mask image that is not valid,
// the call goes to the Plain mask-image form and from there to fillWhereOtherExceptColorsPlain.
bool fillWhereOtherExceptColorsInMask(ImageSource32& dst, const P32& value, const P32& channelMask,
    const RectList& list, const ImageSource32& other, const KeySet32* keyColors, const SIMD::Point& offset,
    const ImageSource32& maskImage)
{
    if (isWholePixel(channelMask))
        return fillWhereOtherExceptColorsPlainInMask(dst, value, list, other, keyColors, offset, maskImage);
    // The channel mask is known to be partial here, so the form called next does not divert to its
    // Plain form.
    if (!maskImage.isValid())
        return fillWhereOtherExceptColors(dst, value, channelMask, list, other, keyColors, offset);
    // For a selected pixel 0x11223344, value 0xAABBCCDD and channel mask 0x00FFFFFF, the result is
    // 0x11000000 | 0x00BBCCDD = 0x11BBCCDD.
    Keyed32 op(dst, value, channelMask, keyColors);
    return op.operation.run<fillWhereOtherExceptColorsInMaskKernel>(list, other, offset, &maskImage, nullptr);
}

bool fillWhereOtherExceptColors(ImageSource32& dst, const P32& value, const P32& channelMask, const RectList& list,
    const ImageSource32& other, const KeySet32* keyColors, const SIMD::Point& offset)
{
    if (isWholePixel(channelMask))
        return fillWhereOtherExceptColorsPlain(dst, value, list, other, keyColors, offset);
    Keyed32 op(dst, value, channelMask, keyColors);
    return op.operation.run<fillWhereOtherExceptColorsKernel>(list, other, offset, nullptr, nullptr);
}

bool fillWhereOtherExceptColorsPlainInMask(ImageSource32& dst, const P32& value, const RectList& list,
    const ImageSource32& other, const KeySet32* keyColors, const SIMD::Point& offset, const ImageSource32& maskImage)
{
    if (!maskImage.isValid())
        return fillWhereOtherExceptColorsPlain(dst, value, list, other, keyColors, offset);
    // The mask is passed as all ones even if the outer caller gave 0, so channelMask agrees with
    // the whole-value write.
    Keyed32 op(dst, value, 0xFFFFFFFFu, keyColors);
    return op.operation.run<fillWhereOtherExceptColorsPlainInMaskKernel>(list, other, offset, &maskImage, nullptr);
}

bool fillWhereOtherExceptColorsPlain(ImageSource32& dst, const P32& value, const RectList& list,
    const ImageSource32& other, const KeySet32* keyColors, const SIMD::Point& offset)
{
    Keyed32 op(dst, value, 0xFFFFFFFFu, keyColors);
    return op.operation.run<fillWhereOtherExceptColorsPlainKernel>(list, other, offset, nullptr, nullptr);
}

bool fillWhereOtherExceptColors8(ImageSource8& dst, const P8& value, const P8& channelMask, const RectList& list,
    const ImageSource8& other, const KeySet8* keyColors, const SIMD::Point& offset)
{
    if (isWholePixel(channelMask))
        return fillWhereOtherExceptColorsPlain8(dst, value, list, other, keyColors, offset);
    // In 8 bits, pixel 0x5A with value 0xC3 and channel mask 0x0F becomes 0x50 | 0x03 = 0x53.
    Keyed8 op(dst, value, channelMask, keyColors);
    return op.operation.run<fillWhereOtherExceptColors8Kernel>(list, other, offset, nullptr, nullptr);
}

bool fillWhereOtherExceptColorsPlain8(ImageSource8& dst, const P8& value, const RectList& list,
    const ImageSource8& other, const KeySet8* keyColors, const SIMD::Point& offset)
{
    Keyed8 op(dst, value, 0xFF, keyColors);
    return op.operation.run<fillWhereOtherExceptColorsPlain8Kernel>(list, other, offset, nullptr, nullptr);
}

bool fillWhereOtherOnColorsInMask(ImageSource32& dst, const P32& value, const P32& channelMask, const RectList& list,
    const ImageSource32& other, const KeySet32* keyColors, const SIMD::Point& offset, const ImageSource32& maskImage)
{
    if (isWholePixel(channelMask))
        return fillWhereOtherOnColorsPlainInMask(dst, value, list, other, keyColors, offset, maskImage);
    if (!maskImage.isValid())
        return fillWhereOtherOnColors(dst, value, channelMask, list, other, keyColors, offset);
    Keyed32 op(dst, value, channelMask, keyColors);
    // The mask image's address goes with an InMaskImage kernel; the EveryPixel kernels are run
    // with a null pointer in its place.
    return op.operation.run<fillWhereOtherOnColorsInMaskKernel>(list, other, offset, &maskImage, nullptr);
}

bool fillWhereOtherOnColors(ImageSource32& dst, const P32& value, const P32& channelMask, const RectList& list,
    const ImageSource32& other, const KeySet32* keyColors, const SIMD::Point& offset)
{
    if (isWholePixel(channelMask))
        return fillWhereOtherOnColorsPlain(dst, value, list, other, keyColors, offset);
    Keyed32 op(dst, value, channelMask, keyColors);
    return op.operation.run<fillWhereOtherOnColorsKernel>(list, other, offset, nullptr, nullptr);
}

bool fillWhereOtherOnColorsPlainInMask(ImageSource32& dst, const P32& value, const RectList& list,
    const ImageSource32& other, const KeySet32* keyColors, const SIMD::Point& offset, const ImageSource32& maskImage)
{
    if (!maskImage.isValid())
        return fillWhereOtherOnColorsPlain(dst, value, list, other, keyColors, offset);
    Keyed32 op(dst, value, 0xFFFFFFFFu, keyColors);
    return op.operation.run<fillWhereOtherOnColorsPlainInMaskKernel>(list, other, offset, &maskImage, nullptr);
}

bool fillWhereOtherOnColorsPlain(ImageSource32& dst, const P32& value, const RectList& list, const ImageSource32& other,
    const KeySet32* keyColors, const SIMD::Point& offset)
{
    // With the single key 0x00FF00FF, a second-image pixel 0xFFFF00FF is not a match, because its
    // alpha byte differs.
    Keyed32 op(dst, value, 0xFFFFFFFFu, keyColors);
    return op.operation.run<fillWhereOtherOnColorsPlainKernel>(list, other, offset, nullptr, nullptr);
}

bool fillWhereOtherOnColors8(ImageSource8& dst, const P8& value, const P8& channelMask, const RectList& list,
    const ImageSource8& other, const KeySet8* keyColors, const SIMD::Point& offset)
{
    if (isWholePixel(channelMask))
        return fillWhereOtherOnColorsPlain8(dst, value, list, other, keyColors, offset);
    Keyed8 op(dst, value, channelMask, keyColors);
    return op.operation.run<fillWhereOtherOnColors8Kernel>(list, other, offset, nullptr, nullptr);
}

bool fillWhereOtherOnColorsPlain8(ImageSource8& dst, const P8& value, const RectList& list, const ImageSource8& other,
    const KeySet8* keyColors, const SIMD::Point& offset)
{
    Keyed8 op(dst, value, 0xFF, keyColors);
    return op.operation.run<fillWhereOtherOnColorsPlain8Kernel>(list, other, offset, nullptr, nullptr);
}

} // namespace SIMD::Raster
