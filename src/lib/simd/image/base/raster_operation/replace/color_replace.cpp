// The colour replaces: the operation object, the kernels (one instance of
// the conditional write each) and the entries, each an extent bound, an
// exact narrowing of its columns where the bound search reports block edges,
// and one run over the area clipped to the bound.
#include "lib/simd/image/base/raster_operation/replace/color_replace.h"

#include "lib/simd/image/base/raster_operation/conditional_write.h"
#include "lib/simd/image/base/raster_operation/extent/bounding_rect.h"
#include "lib/simd/image/base/raster_operation/extent/extent_scan.h"
#include "lib/simd/image/base/raster_operation/extent/extent_search.h"
#include "lib/simd/image/base/raster_operation/offset_of.h"
#include "lib/simd/image/base/raster_operation/rect_kernel.h"

#include <algorithm>
#include <type_traits>

namespace SIMD::Raster {

// The initialisers run in the order the members are declared, so effectiveMask and testedMask must
// stay declared before maskedKey and key, which are computed from them. For 8-bit pixels with a
// 32-bit key 0x11223344, maskedKey is 0x44 while key keeps all four bytes. The outer casts undo
// integer promotion: ~Pixel(0) on an 8-bit type is an int of -1 and becomes 0xFF again.
template <class Pixel, class TestedPixel>
ColorReplaceOperation<Pixel, TestedPixel>::ColorReplaceOperation(Image& dst, const TestedPixel& keyValue,
                                                                 const Pixel& fillValue)
    : self(this), image(dst), value(fillValue), effectiveMask(Pixel(~Pixel(0))),
      testedMask(TestedPixel(~TestedPixel(0))), maskedKey(Pixel(Pixel(keyValue) & effectiveMask)),
      key(TestedPixel(keyValue & testedMask)), maskValue(Pixel(~Pixel(0)))
{
    // The binding receives this object by reference, which ties it to this address; the deleted
    // copy operations keep the object from being duplicated with a binding to another one.
    operation.setTarget(*this, dst);
    // The wide copies are made once from the finished scalars. Code that changes value, key or a
    // mask later has to broadcast it again, or vector and scalar pixels would be treated
    // differently.
    valueWide = broadcastBlock<Pixel>(value);
    maskedKeyWide = broadcastBlock<Pixel>(maskedKey);
    keyWide = broadcastBlock<TestedPixel>(key);
    channelMaskWide = broadcastBlock<Pixel>(effectiveMask);
    testedMaskWide = broadcastBlock<TestedPixel>(testedMask);
    onesWide = broadcastBlock<std::uint8_t>(0xFF);
}

// These match the extern template declarations in the header. The constructor's body is visible in
// this file only, so a new pair of pixel types needs a line in both places.
template struct ColorReplaceOperation<std::uint8_t>;
template struct ColorReplaceOperation<std::uint32_t>;
template struct ColorReplaceOperation<std::uint8_t, std::uint32_t>;

namespace {

using P8 = std::uint8_t;
using P32 = std::uint32_t;
using Replace8 = ColorReplaceOperation<P8>;
using Replace32 = ColorReplaceOperation<P32>;
using Replace8x32 = ColorReplaceOperation<P8, P32>;

// WholeValue is fixed for every colour replace. The sixth argument, which the colour-map replaces
// set to MappedValue, stays at its default here.
template <class Operation, class Tested, class Sense, class Selection>
using ReplaceRule = ConditionalWriteRule<Operation, Tested, Sense, WholeValue, Selection>;

using Own = TestsDestination;
using Other = TestsSecondImage;
using Equal = InSet; // a one-colour key set: equal to the key
using Different = NotInSet;

// The kernels, one per entry.
constexpr auto replaceColor8Kernel = &rectKernel<ReplaceRule<Replace8, Own, Equal, EveryPixel>>;
// A kernel has to agree with the search and the edge type its entry uses: the same tested image,
// the same sense and the same selection. A bound found for equal pixels would cut off pixels that
// a Different kernel should write.
constexpr auto replaceColorInMask8Kernel = &rectKernel<ReplaceRule<Replace8, Own, Equal, InMaskImage>>;
constexpr auto replaceOtherColors8Kernel = &rectKernel<ReplaceRule<Replace8, Own, Different, EveryPixel>>;
constexpr auto replaceColorKernel = &rectKernel<ReplaceRule<Replace32, Own, Equal, EveryPixel>>;
constexpr auto replaceColorInMaskKernel = &rectKernel<ReplaceRule<Replace32, Own, Equal, InMaskImage>>;
constexpr auto replaceOtherColorsKernel = &rectKernel<ReplaceRule<Replace32, Own, Different, EveryPixel>>;
constexpr auto replaceWhereOtherDiffers8Kernel = &rectKernel<ReplaceRule<Replace8, Other, Different, EveryPixel>>;
// Replace8x32 writes 8-bit destination pixels on a test of 32-bit pixels in the second image; the
// mask of the InMask variants is 8-bit like the destination.
constexpr auto replaceWhereOtherDiffersKernel = &rectKernel<ReplaceRule<Replace8x32, Other, Different, EveryPixel>>;
constexpr auto replaceWhereOtherDiffersInMaskKernel =
    &rectKernel<ReplaceRule<Replace8x32, Other, Different, InMaskImage>>;
constexpr auto replaceWhereOtherEquals8Kernel = &rectKernel<ReplaceRule<Replace8, Other, Equal, EveryPixel>>;
constexpr auto replaceWhereOtherEqualsInMask8Kernel = &rectKernel<ReplaceRule<Replace8, Other, Equal, InMaskImage>>;
constexpr auto replaceWhereOtherEqualsKernel = &rectKernel<ReplaceRule<Replace8x32, Other, Equal, EveryPixel>>;
constexpr auto replaceWhereOtherEqualsInMaskKernel = &rectKernel<ReplaceRule<Replace8x32, Other, Equal, InMaskImage>>;
// Here destination, second image and key are all 32-bit, so Replace32 serves although the tested
// pixel is not the destination's own.
constexpr auto replaceColorWhereOtherEqualsKernel = &rectKernel<ReplaceRule<Replace32, Other, Equal, EveryPixel>>;
constexpr auto replaceColorWhereOtherEqualsInMaskKernel =
    &rectKernel<ReplaceRule<Replace32, Other, Equal, InMaskImage>>;

// The position that pairs the pixels of clipped, a cut of area, as position
// pairs those of area: moved with the rectangle for types 0 and 1, the
// displacement itself for types 2 and 3.
SIMD::Point rebased(const RectList& area, const RectList& clipped, const SIMD::Point& position)
{
    // A displacement holds for every pixel alike, so cutting the rectangles does not change it.
    if (area.type != RectList::OneRect && area.type != RectList::OneRectWithOffset)
        return position;
    // An empty cut has no corner to measure from, and no pixels that need a pair.
    if (!clipped.rect.isValid())
        return position;
    // Position names the second-image pixel of the top-left corner, so it has to follow that
    // corner. If the area starts at column 10, the cut at 14 and position.x() is 3, the result is
    // 7: column 14 keeps the partner it had, 3 + 4. Both rectangles are in the list's own
    // coordinates, so the offset of type 1 plays no part.
    return SIMD::Point(position.x() + (clipped.rect.left() - area.rect.left()),
                       position.y() + (clipped.rect.top() - area.rect.top()));
}

// The extent core's column search at the exact grain, over a list that
// covers a few columns at a bound's edge.
template <class Direction, class Tested, class Search, class Predicate, class Selection>
constexpr auto exactColumnsKernel =
    &rectKernel<ExtentRule<Direction, Tested, Search, Predicate, WholeValue, Selection, ExactColumn>>;

// Bounds whose columns the search may report at block edges: each edge is
// searched again, exactly, over the one block width of columns at it, where
// its extreme passing column lies.
template <class Search, class Tested, class Predicate, class Selection>
struct ExactEdges {
    using Image = typename Search::Image;
    using Key = typename Search::SecondPixel;
    using SecondImage = typename Search::SecondImage;
    // The pixels in 32 bytes: 32 columns for 8-bit pixels, 8 for 32-bit ones. The 64-bit type
    // carries the edge arithmetic in narrow into 64 bits.
    static constexpr std::int64_t blockWidth = 32 / std::int64_t(sizeof(typename Search::Pixel));

    // Searches list for its extreme passing column in the given direction, or gives
    // ExtentCell::none. The second image is dereferenced only when Tested reads one, so the
    // own-pixel replaces can pass a null pointer.
    template <class Direction>
    static std::int32_t column(Image& image, const Key& key, const RectList& list, const SecondImage* second,
                               const SIMD::Point& at, const Image* mask)
    {
        constexpr auto kernel = exactColumnsKernel<Direction, Tested, Search, Predicate, Selection>;
        if constexpr (Tested::readsSourceImage)
            return searchSecond<Search, Direction, kernel>(image, key, 0, list, *second, at, mask);
        else
            return searchOwn<Search, Direction, kernel>(image, key, 0, list, mask);
    }

    // Tightens the left and right edges of bound in place; top and bottom stay as the search
    // reported them. It expects a valid bound, which the callers check first. For 8-bit pixels and
    // a bound over columns 64 to 200, it searches 64 to 95 for the left edge and 169 to 200 for
    // the right.
    static void narrow(SIMD::Rect& bound, Image& image, const Key& key, const RectList& area, const SecondImage* second,
                       const SIMD::Point& position, const Image* mask)
    {
        // A bound narrower than one block is searched over its full width, never past its right
        // edge.
        const auto leftEnd = std::int32_t(std::min<std::int64_t>(bound.left() + blockWidth - 1, bound.right()));
        const RectList leftCut = clipRectList(area, SIMD::Rect(bound.left(), bound.top(), leftEnd, bound.bottom()));
        // The cut may start further right or lower than the area, so the position is re-based for
        // it; otherwise the search would test the wrong second-image pixels.
        const std::int32_t left = column<Left>(image, key, leftCut, second, rebased(area, leftCut, position), mask);
        // Without a hit the reported edge stays, which leaves the bound wider but loses no pixel.
        if (left != ExtentCell::none)
            bound.setLeft(left);
        // This uses the left edge just found. With a bound of 64 to 80 narrowed to start at 70, a
        // block of 32 would begin at column 49, and the limit raises that to 70, since no column
        // before it passed.
        const auto rightStart =
            std::int32_t(std::max<std::int64_t>(std::int64_t(bound.right()) - blockWidth + 1, bound.left()));
        const RectList rightCut =
            clipRectList(area, SIMD::Rect(rightStart, bound.top(), bound.right(), bound.bottom()));
        // The right cut usually starts at another corner than the left one, so it needs its own
        // re-based position.
        const std::int32_t right = column<Right>(image, key, rightCut, second, rebased(area, rightCut, position), mask);
        if (right != ExtentCell::none)
            bound.setRight(right);
    }
};

// Bounds that are exact already.
struct ExactBound {
    // Takes the same arguments as ExactEdges::narrow, so replaceOwn can call either one without
    // knowing which it has. The types are deduced from the arguments, so even a null second-image
    // pointer must have a type.
    template <class Image, class Key, class SecondImage>
    static void narrow(SIMD::Rect&, Image&, const Key&, const RectList&, const SecondImage*, const SIMD::Point&,
                       const Image*)
    {
    }
};

// A type reached through Operation cannot be deduced from an argument, so the key's type follows
// from the Operation that the entry names.
template <class Operation>
using Key = typename Operation::TestedPixel;

// One replace of the destination's own pixels: bound, narrowing, clip, run.
template <auto Kernel, class Operation, class Narrowing, class Bound>
SIMD::Rect replaceOwn(typename Operation::Image& dst, const Key<Operation>& key, const typename Operation::Pixel& value,
                      const RectList& area, const typename Operation::Image* mask, Bound&& bound)
{
    // The operation is built before the search so that the search and the kernel compare with the
    // same op.key.
    Operation op(dst, key, value);
    SIMD::Rect b = bound(op.key);
    if (!b.isValid())
        return SIMD::Rect();
    // A bare nullptr would give ExactBound::narrow no type to deduce, hence the cast. Own pixels
    // have no partner, so the position is a placeholder.
    Narrowing::narrow(b, dst, op.key, area, static_cast<const typename Operation::Image*>(nullptr), SIMD::Point(0, 0),
                      mask);
    // Clipped only after the narrowing, because the result below is read from this list.
    const RectList clipped = clipRectList(area, b);
    // A mask selects the overload that takes the mask image; Kernel must be the InMaskImage
    // instance exactly when mask is not null, which the entries ensure.
    const bool ok = mask ? op.operation.template run<Kernel>(*mask, clipped, nullptr)
                         : op.operation.template run<Kernel>(clipped, nullptr);
    // The clipped list gives the result, not b: if b began at column 64 but the area's only
    // rectangle at 66, the result would begin at 66.
    return ok ? clipped.boundingRect() : SIMD::Rect();
}

// One replace keyed by a second image: as replaceOwn, the position re-based
// for the clipped list so that every pixel keeps its pair.
template <auto Kernel, class Operation, class Narrowing, class Bound>
SIMD::Rect replaceSecond(typename Operation::Image& dst, const Key<Operation>& key,
                         const typename Operation::Pixel& value, const RectList& area,
                         const typename Operation::TestedImage& second, const SIMD::Point& position,
                         const typename Operation::Image* mask, Bound&& bound)
{
    Operation op(dst, key, value);
    SIMD::Rect b = bound(op.key);
    if (!b.isValid())
        return SIMD::Rect();
    // Narrowing gets the original area and position, because it cuts and re-bases for each edge
    // itself.
    Narrowing::narrow(b, dst, op.key, area, &second, position, mask);
    const RectList clipped = clipRectList(area, b);
    // Needs the final clipped list. Passing position unchanged with a cut rectangle of type 0 or 1
    // would shift every pair by the distance the corner moved.
    const SIMD::Point at = rebased(area, clipped, position);
    // Stays false when the mixed branch finds an image that is not valid, so the result is then
    // the empty Rect.
    bool ok = false;
    auto& binding = op.operation;
    // With one pixel type for both images, run takes the second image, position and mask directly.
    // With two types, the branch below checks the images, fills the binding itself and starts
    // runSplit.
    if constexpr (std::is_same_v<typename Operation::Pixel, typename Operation::TestedPixel>) {
        ok = binding.template run<Kernel>(clipped, second, at, mask, nullptr);
    } else if (dst.isValid() && second.isValid() && (!mask || mask->isValid())) {
        // The binding holds plain pointers to the caller's images. They have to be set before
        // runSplit, and they last long enough because op ends with this call.
        binding.maskImage = mask;
        binding.sourceImage = &second;
        // The clipped list and its re-based position belong together here; mixing either with the
        // original area would give another offset.
        binding.sourceOffset = offsetOf(clipped, at);
        ok = binding.template runSplit<Kernel>(binding.rectListOffset(clipped), binding.rectsOf(clipped), nullptr);
    }
    return ok ? clipped.boundingRect() : SIMD::Rect();
}

using OwnEqual8 = ExactEdges<ExtentSearch8, OwnPixel, Equals, EveryPixel>;
using OwnEqual32 = ExactEdges<ExtentSearch32, OwnPixel, Equals, EveryPixel>;
using OwnEqualInMask8 = ExactEdges<ExtentSearch8, OwnPixel, Equals, InMaskImage>;
using OwnEqualInMask32 = ExactEdges<ExtentSearch32, OwnPixel, Equals, InMaskImage>;
using OtherDiffers8 = ExactEdges<ExtentSearch8, SecondImagePixel, Differs, EveryPixel>;
using OtherDiffers8x32 = ExactEdges<ExtentSearch8x32, SecondImagePixel, Differs, EveryPixel>;
using OtherDiffersInMask8x32 = ExactEdges<ExtentSearch8x32, SecondImagePixel, Differs, InMaskImage>;
using OtherEquals8 = ExactEdges<ExtentSearch8, SecondImagePixel, Equals, EveryPixel>;
using OtherEqualsInMask8 = ExactEdges<ExtentSearch8, SecondImagePixel, Equals, InMaskImage>;
using OtherEquals8x32 = ExactEdges<ExtentSearch8x32, SecondImagePixel, Equals, EveryPixel>;
using OtherEqualsInMask8x32 = ExactEdges<ExtentSearch8x32, SecondImagePixel, Equals, InMaskImage>;
using OtherEquals32 = ExactEdges<ExtentSearch32, SecondImagePixel, Equals, EveryPixel>;
using OtherEqualsInMask32 = ExactEdges<ExtentSearch32, SecondImagePixel, Equals, InMaskImage>;

} // namespace

SIMD::Rect replaceColor8(ImageSource8& dst, const P8& key, const P8& value, const RectList& area)
{
    // The lambda gets op.key from replaceOwn and runs before it returns, so capturing dst and area
    // by reference holds. OwnEqual8 then refines the columns of the bound.
    return replaceOwn<replaceColor8Kernel, Replace8, OwnEqual8>(
        dst, key, value, area, nullptr, [&](const P8& k) { return boundingRectEqualPlain8(dst, k, area); });
}

SIMD::Rect replaceColorInMask8(ImageSource8& dst, const P8& key, const P8& value, const RectList& area,
                               const ImageSource8& mask)
{
    // Past this check the mask pointer is never null, so the InMaskImage kernel has its image.
    if (!mask.isValid())
        return replaceColor8(dst, key, value, area);
    // The mask takes part in all three steps: the search, the edge narrowing and the run.
    return replaceOwn<replaceColorInMask8Kernel, Replace8, OwnEqualInMask8>(
        dst, key, value, area, &mask, [&](const P8& k) { return boundingRectEqualPlainInMask8(dst, k, area, mask); });
}

SIMD::Rect replaceOtherColors8(ImageSource8& dst, const P8& key, const P8& value, const RectList& area)
{
    // This search reports exact columns already, so ExactBound skips the second search at the
    // edges.
    return replaceOwn<replaceOtherColors8Kernel, Replace8, ExactBound>(
        dst, key, value, area, nullptr, [&](const P8& k) { return boundingRectExactPlain8(dst, k, area); });
}

SIMD::Rect replaceColor(ImageSource32& dst, const P32& key, const P32& value, const RectList& area)
{
    // As replaceColor8, with edge blocks of 8 columns in place of 32.
    return replaceOwn<replaceColorKernel, Replace32, OwnEqual32>(
        dst, key, value, area, nullptr, [&](const P32& k) { return boundingRectEqualPlain(dst, k, area); });
}

SIMD::Rect replaceColorInMask(ImageSource32& dst, const P32& key, const P32& value, const RectList& area,
                              const ImageSource32& mask)
{
    if (!mask.isValid())
        return replaceColor(dst, key, value, area);
    return replaceOwn<replaceColorInMaskKernel, Replace32, OwnEqualInMask32>(
        dst, key, value, area, &mask, [&](const P32& k) { return boundingRectEqualPlainInMask(dst, k, area, mask); });
}

SIMD::Rect replaceOtherColors(ImageSource32& dst, const P32& key, const P32& value, const RectList& area)
{
    // ExactBound again: the search for differing pixels needs no narrowing at 32 bits either.
    return replaceOwn<replaceOtherColorsKernel, Replace32, ExactBound>(
        dst, key, value, area, nullptr, [&](const P32& k) { return boundingRectExactPlain(dst, k, area); });
}

SIMD::Rect replaceWhereOtherDiffers8(ImageSource8& dst, const P8& key, const P8& value, const RectList& area,
                                     const ImageSource8& second, const SIMD::Point& position)
{
    // The search works on the uncut area, so it takes the caller's position as it is; re-basing
    // starts with the first cut in replaceSecond.
    return replaceSecond<replaceWhereOtherDiffers8Kernel, Replace8, OtherDiffers8>(
        dst, key, value, area, second, position, nullptr,
        [&](const P8& k) { return boundingRectOtherAPlain8(dst, k, area, second, position); });
}

SIMD::Rect replaceWhereOtherDiffers(ImageSource8& dst, const P32& key, const P8& value, const RectList& area,
                                    const ImageSource32& second, const SIMD::Point& position)
{
    // The key stays 32-bit through search, narrowing and run, so a second-image pixel that differs
    // from it in any byte passes.
    return replaceSecond<replaceWhereOtherDiffersKernel, Replace8x32, OtherDiffers8x32>(
        dst, key, value, area, second, position, nullptr,
        [&](const P32& k) { return boundingRectOtherAPlain(dst, k, area, second, position); });
}

SIMD::Rect replaceWhereOtherDiffersInMask(ImageSource8& dst, const P32& key, const P8& value, const RectList& area,
                                          const ImageSource32& second, const SIMD::Point& position,
                                          const ImageSource8& mask)
{
    // Falls back before &mask is taken, since replaceSecond gives a mixed run with an invalid mask
    // no result at all.
    if (!mask.isValid())
        return replaceWhereOtherDiffers(dst, key, value, area, second, position);
    return replaceSecond<replaceWhereOtherDiffersInMaskKernel, Replace8x32, OtherDiffersInMask8x32>(
        dst, key, value, area, second, position, &mask,
        [&](const P32& k) { return boundingRectOtherAPlainInMask(dst, k, area, second, position, mask); });
}

SIMD::Rect replaceWhereOtherEquals8(ImageSource8& dst, const P8& key, const P8& value, const RectList& area,
                                    const ImageSource8& second, const SIMD::Point& position)
{
    // The OtherB searches go with the Equals edges and kernels, the OtherA searches with the
    // Differs ones.
    return replaceSecond<replaceWhereOtherEquals8Kernel, Replace8, OtherEquals8>(
        dst, key, value, area, second, position, nullptr,
        [&](const P8& k) { return boundingRectOtherBPlain8(dst, k, area, second, position); });
}

SIMD::Rect replaceWhereOtherEqualsInMask8(ImageSource8& dst, const P8& key, const P8& value, const RectList& area,
                                          const ImageSource8& second, const SIMD::Point& position,
                                          const ImageSource8& mask)
{
    if (!mask.isValid())
        return replaceWhereOtherEquals8(dst, key, value, area, second, position);
    return replaceSecond<replaceWhereOtherEqualsInMask8Kernel, Replace8, OtherEqualsInMask8>(
        dst, key, value, area, second, position, &mask,
        [&](const P8& k) { return boundingRectOtherBPlainInMask8(dst, k, area, second, position, mask); });
}

SIMD::Rect replaceWhereOtherEquals(ImageSource8& dst, const P32& key, const P8& value, const RectList& area,
                                   const ImageSource32& second, const SIMD::Point& position)
{
    // An 8-bit destination with a 32-bit second image uses the Mixed search, while two 32-bit
    // images use boundingRectOtherBPlain.
    return replaceSecond<replaceWhereOtherEqualsKernel, Replace8x32, OtherEquals8x32>(
        dst, key, value, area, second, position, nullptr,
        [&](const P32& k) { return boundingRectOtherBMixedPlain(dst, k, area, second, position); });
}

SIMD::Rect replaceWhereOtherEqualsInMask(ImageSource8& dst, const P32& key, const P8& value, const RectList& area,
                                         const ImageSource32& second, const SIMD::Point& position,
                                         const ImageSource8& mask)
{
    if (!mask.isValid())
        return replaceWhereOtherEquals(dst, key, value, area, second, position);
    // The mask has the destination's 8-bit pixels although the tested image is 32-bit.
    return replaceSecond<replaceWhereOtherEqualsInMaskKernel, Replace8x32, OtherEqualsInMask8x32>(
        dst, key, value, area, second, position, &mask,
        [&](const P32& k) { return boundingRectOtherBMixedPlainInMask(dst, k, area, second, position, mask); });
}

SIMD::Rect replaceColorWhereOtherEquals(ImageSource32& dst, const P32& key, const P32& value, const RectList& area,
                                        const ImageSource32& second, const SIMD::Point& position)
{
    // Both pixel types are equal here, so replaceSecond takes its direct run and not the split
    // one.
    return replaceSecond<replaceColorWhereOtherEqualsKernel, Replace32, OtherEquals32>(
        dst, key, value, area, second, position, nullptr,
        [&](const P32& k) { return boundingRectOtherBPlain(dst, k, area, second, position); });
}

SIMD::Rect replaceColorWhereOtherEqualsInMask(ImageSource32& dst, const P32& key, const P32& value,
                                              const RectList& area, const ImageSource32& second,
                                              const SIMD::Point& position, const ImageSource32& mask)
{
    if (!mask.isValid())
        return replaceColorWhereOtherEquals(dst, key, value, area, second, position);
    // Position applies to the second image only; the mask is passed without any placement of its
    // own.
    return replaceSecond<replaceColorWhereOtherEqualsInMaskKernel, Replace32, OtherEqualsInMask32>(
        dst, key, value, area, second, position, &mask,
        [&](const P32& k) { return boundingRectOtherBPlainInMask(dst, k, area, second, position, mask); });
}

} // namespace SIMD::Raster
