// The sixteen fill operations: each entry sends its trivial cases to a
// simpler sibling, builds its operation object and runs its kernel over the
// rectangle list. The kernels are thin instantiations of fill_kernels.h.
#include "lib/simd/image/base/raster_operation/fill.h"

#include "lib/simd/image/base/raster_operation/fill_kernels.h"

namespace SIMD::Raster {

namespace {

using namespace FillKernels;
using Binding8 = RasterOperation8::Binding;
using Binding32 = RasterOperation32::Binding;
using Pixel8 = std::uint8_t;
using Pixel32 = std::uint32_t;

// The int32_t pointer is part of the signature shared by the kernels in this group and is ignored
// by each of them; the entries below hand nullptr to run. Which variant runs is settled by the
// template arguments, so nothing about masks is decided here at run time.
bool fill8Rect(const Binding8& op, const SIMD::Rect& r, std::int32_t*)
{
    return fillBlocks<Pixel8, WithChannelMask, EveryPixel>(op, r);
}

bool fillPlain8Rect(const Binding8& op, const SIMD::Rect& r, std::int32_t*)
{
    return fillBlocks<Pixel8, WholeValue, EveryPixel>(op, r);
}

// Differs from fill8Rect only in its selection policy, InMaskImage. fillInMask8 picks it only
// after maskImage.isValid() has held, and hands the mask image to run ahead of the rectangle list.
bool fillInMask8Kernel(const Binding8& op, const SIMD::Rect& r, std::int32_t*)
{
    return fillBlocks<Pixel8, WithChannelMask, InMaskImage>(op, r);
}

bool fillPlainInMask8Kernel(const Binding8& op, const SIMD::Rect& r, std::int32_t*)
{
    return fillBlocks<Pixel8, WholeValue, InMaskImage>(op, r);
}

// The colour-set kernels go through fillColorSet, which takes one more policy than fillBlocks: the
// third argument says which side of the set is selected.
bool fillColorSet8Rect(const Binding8& op, const SIMD::Rect& r, std::int32_t*)
{
    return fillColorSet<Pixel8, WithChannelMask, InSet, EveryPixel>(op, r);
}

bool fillColorSetPlain8Rect(const Binding8& op, const SIMD::Rect& r, std::int32_t*)
{
    return fillColorSet<Pixel8, WholeValue, InSet, EveryPixel>(op, r);
}

bool fillRect(const Binding32& op, const SIMD::Rect& r, std::int32_t*)
{
    return fillBlocks<Pixel32, WithChannelMask, EveryPixel>(op, r);
}

// WholeValue takes the place of WithChannelMask, so this kernel fits only entries that build their
// record with a channel mask of 0.
bool fillPlainRect(const Binding32& op, const SIMD::Rect& r, std::int32_t*)
{
    return fillBlocks<Pixel32, WholeValue, EveryPixel>(op, r);
}

bool fillInMaskKernel(const Binding32& op, const SIMD::Rect& r, std::int32_t*)
{
    return fillBlocks<Pixel32, WithChannelMask, InMaskImage>(op, r);
}

bool fillPlainInMaskRect(const Binding32& op, const SIMD::Rect& r, std::int32_t*)
{
    return fillBlocks<Pixel32, WholeValue, InMaskImage>(op, r);
}

// NotInSet is the sole difference from fillOnColorsRect; exchanging the two would fill exactly the
// pixels that ought to be kept.
bool fillExceptColorsRect(const Binding32& op, const SIMD::Rect& r, std::int32_t*)
{
    return fillColorSet<Pixel32, WithChannelMask, NotInSet, EveryPixel>(op, r);
}

bool fillExceptColorsPlainRect(const Binding32& op, const SIMD::Rect& r, std::int32_t*)
{
    return fillColorSet<Pixel32, WholeValue, NotInSet, EveryPixel>(op, r);
}

bool fillOnColorsRect(const Binding32& op, const SIMD::Rect& r, std::int32_t*)
{
    return fillColorSet<Pixel32, WithChannelMask, InSet, EveryPixel>(op, r);
}

// Both restrictions apply together: a pixel has to pass the colour-set policy and the mask image
// policy before it is written.
bool fillOnColorsInMaskKernel(const Binding32& op, const SIMD::Rect& r, std::int32_t*)
{
    return fillColorSet<Pixel32, WithChannelMask, InSet, InMaskImage>(op, r);
}

bool fillOnColorsPlainRect(const Binding32& op, const SIMD::Rect& r, std::int32_t*)
{
    return fillColorSet<Pixel32, WholeValue, InSet, EveryPixel>(op, r);
}

bool fillOnColorsPlainInMaskRect(const Binding32& op, const SIMD::Rect& r, std::int32_t*)
{
    return fillColorSet<Pixel32, WholeValue, InSet, InMaskImage>(op, r);
}

// A 32-bit channel mask of all ones writes whole pixels like no mask.
bool isWholePixelMask(std::uint32_t m) { return m == 0 || m == 0xFFFFFFFFu; }

} // namespace

// A channel mask of 0 stands for no mask at all, so it leads to a whole-value fill and not to a
// fill that changes nothing. Only 0 is redirected: a mask of 0xFF stays here and runs the masked
// kernel, whereas the 32-bit entries also redirect their all-ones mask.
bool fill8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& channelMask, const RectList& list)
{
    if (channelMask == 0)
        return fillPlain8(image, value, list);
    RasterOperation8 record(image, value, channelMask, nullptr);
    return record.binding.run<fill8Rect>(list, nullptr);
}

// The two trivial cases are peeled off one after the other. With channelMask 0 and an invalid mask
// image the call goes to fillPlainInMask8, which tests the image itself and goes on to fillPlain8.
bool fillInMask8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& channelMask,
                 const RectList& list, const ImageSource8& maskImage)
{
    if (channelMask == 0)
        return fillPlainInMask8(image, value, list, maskImage);
    // An invalid mask image means no restriction, so the whole list is filled. channelMask is
    // known to be nonzero here, so fill8 runs its own kernel and does not redirect again.
    if (!maskImage.isValid())
        return fill8(image, value, channelMask, list);
    RasterOperation8 record(image, value, channelMask, nullptr);
    return record.binding.run<fillInMask8Kernel>(maskImage, list, nullptr);
}

// End of the chain for the 8-bit fills without a colour set: it redirects nowhere, which keeps the
// calls between siblings from looping.
bool fillPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& list)
{
    RasterOperation8 record(image, value, 0, nullptr);
    return record.binding.run<fillPlain8Rect>(list, nullptr);
}

bool fillPlainInMask8(ImageSource8& image, const std::uint8_t& value, const RectList& list,
                      const ImageSource8& maskImage)
{
    if (!maskImage.isValid())
        return fillPlain8(image, value, list);
    RasterOperation8 record(image, value, 0, nullptr);
    return record.binding.run<fillPlainInMask8Kernel>(maskImage, list, nullptr);
}

// Masks 0 and 0xFFFFFFFF both go to fillPlain. A partial mask such as 0x00FF0000 stays here,
// because the bits outside it must survive in the destination.
bool fill(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& channelMask, const RectList& list)
{
    if (isWholePixelMask(channelMask))
        return fillPlain(image, value, list);
    RasterOperation32 record(image, value, channelMask, nullptr);
    return record.binding.run<fillRect>(list, nullptr);
}

// The mask image is an ImageSource32 like the destination, so the mask has the same pixel type as
// the image it guards. The channel mask is tested first, and fillPlainInMask repeats the validity
// test for the calls sent there.
bool fillInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& channelMask,
                const RectList& list, const ImageSource32& maskImage)
{
    if (isWholePixelMask(channelMask))
        return fillPlainInMask(image, value, list, maskImage);
    if (!maskImage.isValid())
        return fill(image, value, channelMask, list);
    RasterOperation32 record(image, value, channelMask, nullptr);
    return record.binding.run<fillInMaskKernel>(maskImage, list, nullptr);
}

bool fillPlain(ImageSource32& image, const std::uint32_t& value, const RectList& list)
{
    RasterOperation32 record(image, value, 0, nullptr);
    return record.binding.run<fillPlainRect>(list, nullptr);
}

// Without a valid mask image this becomes fillPlain over the same list. The test has to come
// before run, since the in-mask kernel selects pixels by reading the mask.
bool fillPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& list,
                     const ImageSource32& maskImage)
{
    if (!maskImage.isValid())
        return fillPlain(image, value, list);
    RasterOperation32 record(image, value, 0, nullptr);
    return record.binding.run<fillPlainInMaskRect>(maskImage, list, nullptr);
}

// The colour set is handed on untested, here and in the plain sibling, so a null pointer reaches
// the record's constructor as it is. The set is consulted for the old pixel values, not for the
// fill value.
bool fillExceptColors(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& channelMask,
                      const ColorSet32* colorSet, const RectList& list)
{
    if (isWholePixelMask(channelMask))
        return fillExceptColorsPlain(image, value, colorSet, list);
    RasterOperation32 record(image, value, channelMask, colorSet);
    return record.binding.run<fillExceptColorsRect>(list, nullptr);
}

bool fillExceptColorsPlain(ImageSource32& image, const std::uint32_t& value, const ColorSet32* colorSet,
                           const RectList& list)
{
    RasterOperation32 record(image, value, 0, colorSet);
    return record.binding.run<fillExceptColorsPlainRect>(list, nullptr);
}

// The 8-bit counterpart of fillOnColors: its kernel uses InSet. No 8-bit entry here uses NotInSet
// or combines a colour set with a mask image.
bool fillColorSet8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& channelMask,
                   const ColorSet8* colorSet, const RectList& list)
{
    if (channelMask == 0)
        return fillColorSet8Plain(image, value, colorSet, list);
    RasterOperation8 record(image, value, channelMask, colorSet);
    return record.binding.run<fillColorSet8Rect>(list, nullptr);
}

bool fillColorSet8Plain(ImageSource8& image, const std::uint8_t& value, const ColorSet8* colorSet,
                        const RectList& list)
{
    RasterOperation8 record(image, value, 0, colorSet);
    return record.binding.run<fillColorSetPlain8Rect>(list, nullptr);
}

bool fillOnColors(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& channelMask,
                  const ColorSet32* colorSet, const RectList& list)
{
    if (isWholePixelMask(channelMask))
        return fillOnColorsPlain(image, value, colorSet, list);
    RasterOperation32 record(image, value, channelMask, colorSet);
    return record.binding.run<fillOnColorsRect>(list, nullptr);
}

// Up to two redirects can happen. For channelMask 0xFFFFFFFF and an invalid mask image the path is
// fillOnColorsPlainInMask, then fillOnColorsPlain; for 0x0000FF00 and an invalid image it is
// fillOnColors alone.
bool fillOnColorsInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& channelMask,
                        const ColorSet32* colorSet, const RectList& list, const ImageSource32& maskImage)
{
    if (isWholePixelMask(channelMask))
        return fillOnColorsPlainInMask(image, value, colorSet, list, maskImage);
    if (!maskImage.isValid())
        return fillOnColors(image, value, channelMask, colorSet, list);
    RasterOperation32 record(image, value, channelMask, colorSet);
    return record.binding.run<fillOnColorsInMaskKernel>(maskImage, list, nullptr);
}

bool fillOnColorsPlain(ImageSource32& image, const std::uint32_t& value, const ColorSet32* colorSet,
                       const RectList& list)
{
    RasterOperation32 record(image, value, 0, colorSet);
    return record.binding.run<fillOnColorsPlainRect>(list, nullptr);
}

// Dropping an invalid mask image keeps the colour set in force, so the fallback is
// fillOnColorsPlain and not fillPlain.
bool fillOnColorsPlainInMask(ImageSource32& image, const std::uint32_t& value, const ColorSet32* colorSet,
                             const RectList& list, const ImageSource32& maskImage)
{
    if (!maskImage.isValid())
        return fillOnColorsPlain(image, value, colorSet, list);
    RasterOperation32 record(image, value, 0, colorSet);
    return record.binding.run<fillOnColorsPlainInMaskRect>(maskImage, list, nullptr);
}

} // namespace SIMD::Raster
