// The offset copy: entries, run and kernels. Every form is one instance of
// the row kernel template of offset_copy_rows.h, run over the RectList by
// the rectangle-list framework.
#include "lib/simd/image/base/raster_operation/offset_copy.h"

#include "lib/simd/image/base/raster_operation/offset_copy_rows.h"
#include "lib/simd/image/base/raster_operation/offset_of.h"
#include "lib/simd/coordinate/wrapping.h"

#include <memory>
#include <type_traits>

namespace SIMD::Raster {

// params points back at this object, and the kernels reach the masks and the offset through it, so
// an operation must stay where it was built while it runs. The channel mask is also spread over a
// full aligned block once, which saves the block steps from rebuilding it.
template <class Pixel>
OffsetCopyOperation<Pixel>::OffsetCopyOperation(Image& dst, const Pixel& channel)
    : params(this), channelMask(channel), maskOnValue(static_cast<Pixel>(~Pixel(0)))
{
    operation.setTarget(*this, dst);
    const Block::Block32 channels = Block::broadcast<Pixel>(channelMask);
    Block::storeAligned(channelMaskVector.data(), channels);
}

namespace {

using Image8 = ImageSource<unsigned char, 1>;
using Image32 = ImageSource<unsigned int, 1>;
using Operation8 = OffsetCopyOperation<unsigned char>;
using Operation32 = OffsetCopyOperation<unsigned int>;
using Binding8 = Operation8::Binding;
using Binding32 = Operation32::Binding;

using namespace OffsetCopyRows;

template <class Pixel, class Bits>
Bits bitsOf(const OffsetCopyOperation<Pixel>& op)
{
    // Only a partial rule has fields to fill. The block pointer leads into op, so the rule must
    // not outlive the operation; the same holds for the zero block in sourceRuleOf.
    if constexpr (Bits::partial)
        return Bits{op.channelMask, op.channelMaskVector.data()};
    else
        return Bits{};
}

template <class Source, class Pixel>
Source sourceRuleOf(const OffsetCopyOperation<Pixel>& op)
{
    if constexpr (Source::skipsTransparent)
        return Source{op.zeroVector.data()};
    else
        return Source{};
}

template <class Mask, class Pixel>
Mask maskRuleOf(const OffsetCopyOperation<Pixel>& op)
{
    if constexpr (Mask::usesMask)
        return Mask{op.maskOnValue};
    else
        return Mask{};
}

// One destination rectangle d, already moved and clipped to the
// destination: clip to the mask image (mask-image forms, false when nothing
// is left), place the source, copy the rows.
template <class Pixel, class Bits, class Source, class Mask>
bool copyRect(const typename OffsetCopyOperation<Pixel>::Binding& binding, const SIMD::Rect& d, std::int32_t*)
{
    const OffsetCopyOperation<Pixel>& op = *binding.owner->params;
    SIMD::Rect area = d;
    if constexpr (Mask::usesMask) {
        // The mask image lies over the destination at the same coordinates, without an offset, so
        // pixels beyond its edges count as not allowed and are cut off here.
        area = d.intersected(binding.maskImage->rect());
        if (!area.isValid())
            return false;
    }
    const ImageSource<Pixel, 1>& src = *binding.sourceImage;
    // The origin is taken from the clipped area, so cutting the left edge moves the source along
    // with it. With a source offset of 40, an area starting at column 15 reads from column 55. The
    // wrapping additions keep extreme offsets from overflowing a signed integer.
    const SIMD::Point origin(wrapAdd(area.left(), op.sourceOffset.x()), wrapAdd(area.top(), op.sourceOffset.y()));
    // Limits the area to what the source can supply, so the row loop needs no bounds checks. The
    // function returns true whatever this clip leaves.
    const OffsetClip clip = clipOffsetRect(area, src.rect(), origin);
    const CopyRule<Pixel, Bits, Source, Mask> rule{bitsOf<Pixel, Bits>(op), sourceRuleOf<Source>(op),
                                                   maskRuleOf<Mask>(op)};
    for (std::int32_t y = clip.top; y <= clip.bottom; ++y) {
        // Source rows are shifted by dy, while the mask row and the destination row share y.
        // Columns follow the same pattern inside the rule, where only the source index gets dx.
        const Pixel* srcRow = src.row(y + clip.dy);
        const std::uint32_t* maskRow = nullptr;
        if constexpr (Mask::usesMask)
            maskRow = binding.maskImage->row(y);
        Pixel* dstRow = binding.target->row(y);
        rule.row(dstRow, srcRow, maskRow, clip.left, clip.right, clip.dx);
    }
    return true;
}

// Each of these wrappers fixes one combination of the three policies and gives it a plain function
// that runAt can take as its Kernel template argument. The policies are resolved at compile time,
// so the pixel loops carry no tests for forms they do not use.
bool copyAtKernel8(const Binding8& b, const SIMD::Rect& d, std::int32_t* n)
{
    return copyRect<unsigned char, WithChannelMask<unsigned char>, AnySource, NoMaskImage>(b, d, n);
}
bool copyAtPlainKernel8(const Binding8& b, const SIMD::Rect& d, std::int32_t* n)
{
    return copyRect<unsigned char, AllBits<unsigned char>, AnySource, NoMaskImage>(b, d, n);
}
bool copyAtKernel(const Binding32& b, const SIMD::Rect& d, std::int32_t* n)
{
    return copyRect<unsigned int, WithChannelMask<unsigned int>, AnySource, NoMaskImage>(b, d, n);
}
bool copyAtPlainKernel(const Binding32& b, const SIMD::Rect& d, std::int32_t* n)
{
    return copyRect<unsigned int, AllBits<unsigned int>, AnySource, NoMaskImage>(b, d, n);
}
bool copyAtTransparentKernel(const Binding32& b, const SIMD::Rect& d, std::int32_t* n)
{
    return copyRect<unsigned int, WithChannelMask<unsigned int>, SkipTransparent, NoMaskImage>(b, d, n);
}
bool copyAtPlainTransparentKernel(const Binding32& b, const SIMD::Rect& d, std::int32_t* n)
{
    return copyRect<unsigned int, AllBits<unsigned int>, SkipTransparent, NoMaskImage>(b, d, n);
}
bool copyAtInMaskKernel(const Binding32& b, const SIMD::Rect& d, std::int32_t* n)
{
    return copyRect<unsigned int, WithChannelMask<unsigned int>, AnySource, InMaskImage>(b, d, n);
}
bool copyAtPlainInMaskKernel(const Binding32& b, const SIMD::Rect& d, std::int32_t* n)
{
    return copyRect<unsigned int, AllBits<unsigned int>, AnySource, InMaskImage>(b, d, n);
}
bool copyAtTransparentInMaskKernel(const Binding32& b, const SIMD::Rect& d, std::int32_t* n)
{
    return copyRect<unsigned int, WithChannelMask<unsigned int>, SkipTransparent, InMaskImage>(b, d, n);
}
bool copyAtPlainTransparentInMaskKernel(const Binding32& b, const SIMD::Rect& d, std::int32_t* n)
{
    return copyRect<unsigned int, AllBits<unsigned int>, SkipTransparent, InMaskImage>(b, d, n);
}

template <class Pixel>
bool sharesMemory(const ImageSource<Pixel, 1>& a, const ImageSource<Pixel, 1>& b)
{
    // Compares whole half-open byte ranges, not the rectangles being copied: images at bytes 0 to
    // 99 and 100 to 199 are separate, but one shared byte is enough to count as overlap.
    const std::uint8_t* aStart = a.start();
    const std::uint8_t* bStart = b.start();
    return aStart < bStart + b.byteSize() && bStart < aStart + a.byteSize();
}

// The image to read in place of image: image itself, or a copy of it taken
// before anything is written when it shares memory with the destination.
template <class Pixel>
const ImageSource<Pixel, 1>& readable(const ImageSource<Pixel, 1>& image, const ImageSource<Pixel, 1>& dst,
                                      std::unique_ptr<ImageSource<Pixel, 1>>& copy)
{
    // Without the copy, rows already written could be read back as source or mask. The caller owns
    // the copy through the unique_ptr, and the returned reference is good only as long as that
    // pointer lives.
    if (!sharesMemory(image, dst))
        return image;
    copy = std::make_unique<ImageSource<Pixel, 1>>(false);
    copy->cloneImageSource(image);
    return *copy;
}

// The run of every form: check the images, bind them, work out the source
// offset and the rectangles, and hand them to the framework's drivers.
template <auto Kernel, class Pixel>
bool runAt(OffsetCopyOperation<Pixel>& op, const RectList& rects, const ImageSource<Pixel, 1>& src,
           const SIMD::Point& at, std::type_identity_t<const ImageSource<Pixel, 1>*> maskImage)
{
    auto& binding = op.operation;
    if (!binding.target->isValid())
        return false;
    // An invalid mask fails the run here, but the public mask-image entries have already switched
    // to their unmasked form by then.
    if (maskImage && !maskImage->isValid())
        return false;
    if (!src.isValid())
        return false;
    // These must outlive runSplit, since the binding refers to the copies while the kernels run.
    std::unique_ptr<ImageSource<Pixel, 1>> sourceCopy;
    std::unique_ptr<ImageSource<Pixel, 1>> maskCopy;
    binding.sourceImage = &readable(src, *binding.target, sourceCopy);
    binding.maskImage = maskImage ? &readable(*maskImage, *binding.target, maskCopy) : nullptr;
    // Has to be set before runSplit, because copyRect reads it for every rectangle. For a single
    // rectangle at column 10 and at.x() 50 the offset is 40; for other list types it is at itself.
    op.sourceOffset = offsetOf(rects, at);
    const auto& all = binding.rectsOf(rects);
    const bool result = binding.template runSplit<Kernel>(binding.rectListOffset(rects), all, nullptr);
    // Any copies die when this function returns, so the binding is pointed back at the caller's
    // images and keeps no dangling pointers.
    binding.sourceImage = &src;
    binding.maskImage = maskImage;
    return result;
}

// A mask of 0 counts as the whole pixel, so it copies everything and not nothing.
bool isWholePixel(const std::uint32_t& mask) { return mask == 0 || mask == 0xFFFFFFFFu; }

} // namespace

// The constructor is defined in this .cpp file, so both pixel types are instantiated here for
// other units to link against.
template struct OffsetCopyOperation<unsigned char>;
template struct OffsetCopyOperation<unsigned int>;

bool copyAt8(Image8& dst, const std::uint8_t& mask, const RectList& rects, const Image8& src,
             const SIMD::Point& offset)
{
    // Masks 0 and 0xFF take the plain kernel, which need not read the destination. A partial mask
    // merges: with mask 0x0F, destination 0xA5 and source 0x3C give 0xAC.
    if (mask == 0 || mask == 0xFF)
        return copyAtPlain8(dst, rects, src, offset);
    Operation8 op(dst, mask);
    // The bare nullptr compiles because runAt takes the mask through type_identity_t, which keeps
    // it out of template deduction.
    return runAt<copyAtKernel8>(op, rects, src, offset, nullptr);
}

bool copyAtPlain8(Image8& dst, const RectList& rects, const Image8& src, const SIMD::Point& offset)
{
    Operation8 op(dst, 0xFF);
    return runAt<copyAtPlainKernel8>(op, rects, src, offset, nullptr);
}

bool copyAt(Image32& dst, const std::uint32_t& mask, const RectList& rects, const Image32& src,
            const SIMD::Point& offset)
{
    if (isWholePixel(mask))
        return copyAtPlain(dst, rects, src, offset);
    Operation32 op(dst, mask);
    return runAt<copyAtKernel>(op, rects, src, offset, nullptr);
}

bool copyAtPlain(Image32& dst, const RectList& rects, const Image32& src, const SIMD::Point& offset)
{
    // The full mask only completes the operation; the AllBits rule does not read it.
    Operation32 op(dst, 0xFFFFFFFFu);
    return runAt<copyAtPlainKernel>(op, rects, src, offset, nullptr);
}

bool copyAtInMask(Image32& dst, const std::uint32_t& mask, const RectList& rects, const Image32& src,
                  const SIMD::Point& offset, const Image32& maskImage)
{
    if (isWholePixel(mask))
        return copyAtPlainInMask(dst, rects, src, offset, maskImage);
    // An invalid mask image means no restriction: the copy goes ahead over the full area.
    if (!maskImage.isValid())
        return copyAt(dst, mask, rects, src, offset);
    Operation32 op(dst, mask);
    return runAt<copyAtInMaskKernel>(op, rects, src, offset, &maskImage);
}

bool copyAtPlainInMask(Image32& dst, const RectList& rects, const Image32& src, const SIMD::Point& offset,
                       const Image32& maskImage)
{
    if (!maskImage.isValid())
        return copyAtPlain(dst, rects, src, offset);
    Operation32 op(dst, 0xFFFFFFFFu);
    return runAt<copyAtPlainInMaskKernel>(op, rects, src, offset, &maskImage);
}

// Transparency is judged on the whole source word before the channel mask applies. With mask
// 0x00FFFFFF, source 0xFF000000 still writes black colour bytes and keeps the destination's top
// byte, while source 0 leaves the pixel untouched.
bool copyAtTransparent(Image32& dst, const std::uint32_t& mask, const RectList& rects, const Image32& src,
                       const SIMD::Point& offset)
{
    if (isWholePixel(mask))
        return copyAtPlainTransparent(dst, rects, src, offset);
    Operation32 op(dst, mask);
    return runAt<copyAtTransparentKernel>(op, rects, src, offset, nullptr);
}

bool copyAtPlainTransparent(Image32& dst, const RectList& rects, const Image32& src, const SIMD::Point& offset)
{
    Operation32 op(dst, 0xFFFFFFFFu);
    return runAt<copyAtPlainTransparentKernel>(op, rects, src, offset, nullptr);
}

bool copyAtTransparentInMask(Image32& dst, const std::uint32_t& mask, const RectList& rects, const Image32& src,
                             const SIMD::Point& offset, const Image32& maskImage)
{
    // Both fallbacks keep the transparent rule. If the channel mask is whole and the mask image is
    // invalid as well, the plain form makes the second switch.
    if (isWholePixel(mask))
        return copyAtPlainTransparentInMask(dst, rects, src, offset, maskImage);
    if (!maskImage.isValid())
        return copyAtTransparent(dst, mask, rects, src, offset);
    Operation32 op(dst, mask);
    return runAt<copyAtTransparentInMaskKernel>(op, rects, src, offset, &maskImage);
}

bool copyAtPlainTransparentInMask(Image32& dst, const RectList& rects, const Image32& src,
                                  const SIMD::Point& offset, const Image32& maskImage)
{
    if (!maskImage.isValid())
        return copyAtPlainTransparent(dst, rects, src, offset);
    Operation32 op(dst, 0xFFFFFFFFu);
    return runAt<copyAtPlainTransparentInMaskKernel>(op, rects, src, offset, &maskImage);
}

} // namespace SIMD::Raster
