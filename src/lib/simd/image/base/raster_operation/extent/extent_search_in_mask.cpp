// The extent searches inside a mask image: the named kernels (one instance
// of ExtentRule each, with the mask policy InMaskImage) and the entries.
#include "lib/simd/image/base/raster_operation/extent/extent_search_in_mask.h"

#include "lib/simd/image/base/raster_operation/extent/extent_scan.h"
#include "lib/simd/image/base/raster_operation/extent/extent_search.h"

namespace SIMD::Raster {

namespace {

using Self = OwnPixel;
using Second = SecondImagePixel;
using BlockEdge = BlockEdgeColumn;
using Exact = ExactColumn;

// The address of rectKernel for one rule. The mask policy is fixed here, so the lines below name
// just the choices that vary. Being constexpr, the pointer can serve as a template argument of
// searchOwn and searchSecond, which ties a kernel to its search at compile time. Direction and
// Operation are written twice, once here and once in the entry that uses the kernel, and the two
// places have to agree: a kernel built for Left with ExtentSearch8 belongs in a
// search<ExtentSearch8, Left, ...> call.
template <class Direction, class Tested, class Operation, class Predicate, class Channel, class Grain>
constexpr auto maskedKernel =
    &rectKernel<ExtentRule<Direction, Tested, Operation, Predicate, Channel, InMaskImage, Grain>>;

// With a channel mask: exact columns.
constexpr auto scanBottomDiffersInMask = maskedKernel<Bottom, Self, ExtentSearch32, Differs, WithChannelMask, Exact>;
// On the image's own pixels, Equals has an 8-bit and a 32-bit kernel while Differs has a 32-bit
// one alone. The entries follow this: the Exact ones take an ImageSource32, the Equal ones exist
// for both pixel sizes.
constexpr auto scanBottomEqualInMask8 = maskedKernel<Bottom, Self, ExtentSearch8, Equals, WithChannelMask, Exact>;
constexpr auto scanBottomEqualInMask = maskedKernel<Bottom, Self, ExtentSearch32, Equals, WithChannelMask, Exact>;
// The Bottom kernels that combine a channel mask with a second image are named find...Kernel. The
// names scanBottomOther...InMask belong to whole-pixel kernels further down, whereas for Left,
// Right and Top the scan...InMask names do mean the channel-mask kernels. Check the Channel
// argument, not the name, before moving one to another entry.
constexpr auto findBottomOtherAInMaskKernel =
    maskedKernel<Bottom, Second, ExtentSearch8x32, Differs, WithChannelMask, Exact>;
// ExtentSearch8 leaves SecondPixel at its default, so the searched image and the second image both
// hold 8-bit pixels, and value and mask already have the width of the tested pixel.
constexpr auto findBottomOtherB8InMaskKernel =
    maskedKernel<Bottom, Second, ExtentSearch8, Equals, WithChannelMask, Exact>;
// This shares its Operation with the OtherA kernel and differs in the predicate alone. For one
// value and mask, a given paired pixel satisfies exactly one of the two, so the OtherA and
// OtherBMixed entries ask complementary questions about the same pixels.
constexpr auto findBottomOtherBMixedInMaskKernel =
    maskedKernel<Bottom, Second, ExtentSearch8x32, Equals, WithChannelMask, Exact>;
constexpr auto findBottomOtherBInMaskKernel =
    maskedKernel<Bottom, Second, ExtentSearch32, Equals, WithChannelMask, Exact>;
// The grain matters from here on, because a column is reported: with Exact, a first hit at column
// 37 comes back as 37. In the Bottom and Top kernels the grain does not show in the result, since
// rows are exact either way.
constexpr auto scanLeftDiffersInMask = maskedKernel<Left, Self, ExtentSearch32, Differs, WithChannelMask, Exact>;
constexpr auto scanLeftEqualInMask8 = maskedKernel<Left, Self, ExtentSearch8, Equals, WithChannelMask, Exact>;
constexpr auto scanLeftEqualInMask = maskedKernel<Left, Self, ExtentSearch32, Equals, WithChannelMask, Exact>;
constexpr auto scanLeftOtherAInMask = maskedKernel<Left, Second, ExtentSearch8x32, Differs, WithChannelMask, Exact>;
constexpr auto scanLeftOtherB8InMask = maskedKernel<Left, Second, ExtentSearch8, Equals, WithChannelMask, Exact>;
constexpr auto scanLeftOtherBMixedInMask = maskedKernel<Left, Second, ExtentSearch8x32, Equals, WithChannelMask, Exact>;
constexpr auto scanLeftOtherBInMask = maskedKernel<Left, Second, ExtentSearch32, Equals, WithChannelMask, Exact>;
constexpr auto scanRightDiffersInMask = maskedKernel<Right, Self, ExtentSearch32, Differs, WithChannelMask, Exact>;
constexpr auto scanRightEqualInMask8 = maskedKernel<Right, Self, ExtentSearch8, Equals, WithChannelMask, Exact>;
constexpr auto scanRightEqualInMask = maskedKernel<Right, Self, ExtentSearch32, Equals, WithChannelMask, Exact>;
constexpr auto scanRightOtherAInMask = maskedKernel<Right, Second, ExtentSearch8x32, Differs, WithChannelMask, Exact>;
constexpr auto scanRightOtherB8InMask = maskedKernel<Right, Second, ExtentSearch8, Equals, WithChannelMask, Exact>;
constexpr auto scanRightOtherBMixedInMask =
    maskedKernel<Right, Second, ExtentSearch8x32, Equals, WithChannelMask, Exact>;
constexpr auto scanRightOtherBInMask = maskedKernel<Right, Second, ExtentSearch32, Equals, WithChannelMask, Exact>;
constexpr auto scanTopDiffersInMask = maskedKernel<Top, Self, ExtentSearch32, Differs, WithChannelMask, Exact>;
constexpr auto scanTopEqualInMask8 = maskedKernel<Top, Self, ExtentSearch8, Equals, WithChannelMask, Exact>;
constexpr auto scanTopEqualInMask = maskedKernel<Top, Self, ExtentSearch32, Equals, WithChannelMask, Exact>;
constexpr auto scanTopOtherAInMask = maskedKernel<Top, Second, ExtentSearch8x32, Differs, WithChannelMask, Exact>;
constexpr auto scanTopOtherB8InMask = maskedKernel<Top, Second, ExtentSearch8, Equals, WithChannelMask, Exact>;
constexpr auto scanTopOtherBMixedInMask = maskedKernel<Top, Second, ExtentSearch8x32, Equals, WithChannelMask, Exact>;
constexpr auto scanTopOtherBInMask = maskedKernel<Top, Second, ExtentSearch32, Equals, WithChannelMask, Exact>;

// Whole pixels: exact columns on one image, block edges with a second image.
constexpr auto bottomRowDiffersInMask = maskedKernel<Bottom, Self, ExtentSearch32, Differs, WholeValue, Exact>;
// Names with Row or Column in them belong to whole-pixel kernels. The four
// scanBottomOther...InMask kernels below are whole-pixel ones too, although their names lack that
// mark.
constexpr auto bottomRowEqualInMask8 = maskedKernel<Bottom, Self, ExtentSearch8, Equals, WholeValue, Exact>;
constexpr auto bottomRowEqualInMask = maskedKernel<Bottom, Self, ExtentSearch32, Equals, WholeValue, Exact>;
// BlockEdge has no effect on the reported bottom row. It is the Left and Right kernels of this
// group whose results it can move.
constexpr auto scanBottomOtherAInMask = maskedKernel<Bottom, Second, ExtentSearch8x32, Differs, WholeValue, BlockEdge>;
constexpr auto scanBottomOtherB8InMask = maskedKernel<Bottom, Second, ExtentSearch8, Equals, WholeValue, BlockEdge>;
constexpr auto scanBottomOtherBMixedInMask =
    maskedKernel<Bottom, Second, ExtentSearch8x32, Equals, WholeValue, BlockEdge>;
constexpr auto scanBottomOtherBInMask = maskedKernel<Bottom, Second, ExtentSearch32, Equals, WholeValue, BlockEdge>;
constexpr auto leftColumnDiffersInMask = maskedKernel<Left, Self, ExtentSearch32, Differs, WholeValue, Exact>;
// Exact here, although the unmasked equal searches may report block edges. A caller can therefore
// get a finer column from a masked equal search than from the unmasked search the entry falls back
// to.
constexpr auto leftColumnEqualInMask8 = maskedKernel<Left, Self, ExtentSearch8, Equals, WholeValue, Exact>;
constexpr auto leftColumnEqualInMask = maskedKernel<Left, Self, ExtentSearch32, Equals, WholeValue, Exact>;
// A block hit is reported at the block's first column. With an aligned block covering columns 32
// to 63 of the 8-bit image and the leftmost hit at 37, the result is 32. The answer is thus a
// bound at or to the left of the true column, not a position known to hold a qualifying pixel.
constexpr auto leftColumnScanOtherAInMask =
    maskedKernel<Left, Second, ExtentSearch8x32, Differs, WholeValue, BlockEdge>;
constexpr auto leftColumnScanOtherB8InMask = maskedKernel<Left, Second, ExtentSearch8, Equals, WholeValue, BlockEdge>;
constexpr auto leftColumnScanOtherBMixedInMask =
    maskedKernel<Left, Second, ExtentSearch8x32, Equals, WholeValue, BlockEdge>;
constexpr auto leftColumnScanOtherBInMask = maskedKernel<Left, Second, ExtentSearch32, Equals, WholeValue, BlockEdge>;
constexpr auto rightColumnDiffersInMask = maskedKernel<Right, Self, ExtentSearch32, Differs, WholeValue, Exact>;
constexpr auto rightColumnEqualInMask8 = maskedKernel<Right, Self, ExtentSearch8, Equals, WholeValue, Exact>;
constexpr auto rightColumnEqualInMask = maskedKernel<Right, Self, ExtentSearch32, Equals, WholeValue, Exact>;
// The mirror case of the left kernels: a block hit gives the block's last column. A rightmost hit
// at 37 in an aligned block of columns 32 to 63 is reported as 63, so the result lies at or to the
// right of the true column.
constexpr auto rightColumnScanOtherAInMask =
    maskedKernel<Right, Second, ExtentSearch8x32, Differs, WholeValue, BlockEdge>;
constexpr auto rightColumnScanOtherB8InMask = maskedKernel<Right, Second, ExtentSearch8, Equals, WholeValue, BlockEdge>;
constexpr auto rightColumnScanOtherBMixedInMask =
    maskedKernel<Right, Second, ExtentSearch8x32, Equals, WholeValue, BlockEdge>;
constexpr auto rightColumnScanOtherBInMask = maskedKernel<Right, Second, ExtentSearch32, Equals, WholeValue, BlockEdge>;
constexpr auto topRowDiffersInMask = maskedKernel<Top, Self, ExtentSearch32, Differs, WholeValue, Exact>;
constexpr auto topRowEqualInMask8 = maskedKernel<Top, Self, ExtentSearch8, Equals, WholeValue, Exact>;
constexpr auto topRowEqualInMask = maskedKernel<Top, Self, ExtentSearch32, Equals, WholeValue, Exact>;
// The sizes in these four names give the searched image's pixel first and the second image's pixel
// after it: 8x32 searches an 8-bit image and tests a 32-bit second image.
constexpr auto topRowKernelDiffers8x32 = maskedKernel<Top, Second, ExtentSearch8x32, Differs, WholeValue, BlockEdge>;
constexpr auto topRowKernelEquals8x8 = maskedKernel<Top, Second, ExtentSearch8, Equals, WholeValue, BlockEdge>;
constexpr auto topRowKernelEquals8x32 = maskedKernel<Top, Second, ExtentSearch8x32, Equals, WholeValue, BlockEdge>;
constexpr auto topRowKernelEquals32x32 = maskedKernel<Top, Second, ExtentSearch32, Equals, WholeValue, BlockEdge>;

} // namespace

// Every entry that takes a channel mask follows this pattern. The channel mask is judged first,
// the mask image second, and the kernel runs when both are meaningful. As the plain entry tests
// the mask image again, a trivial channel mask together with an invalid mask image ends in the
// unmasked plain search.
std::int32_t findBottomExactInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                                   const RectList& rects, const ImageSource32& maskImage)
{
    // ExtentSearch reads a channel mask of 0 as all ones, so 0 and 0xFFFFFFFF both ask for a
    // whole-pixel comparison, which the plain entry's WholeValue kernel performs.
    if (isTrivialMask(mask))
        return findBottomExactPlainInMask(image, value, rects, maskImage);
    // An invalid mask image means no restriction, not an empty result: the unmasked entry searches
    // the whole list. The searched image is not tested at this point; the unmasked entry answers
    // INT_MIN when that one is invalid.
    if (!maskImage.isValid())
        return findBottomExact(image, value, mask, rects);
    // The mask image is handed on by address, so the caller's object has to stay alive until the
    // search returns.
    return searchOwn<ExtentSearch32, Bottom, scanBottomDiffersInMask>(image, value, mask, rects, &maskImage);
}

// Can be called directly or reached from the entry above with a trivial mask. It has no channel
// mask of its own, so the mask image is all that is left to decide.
std::int32_t findBottomExactPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                        const ImageSource32& maskImage)
{
    if (!maskImage.isValid())
        return findBottomExactPlain(image, value, rects);
    // The 0 is the channel mask, which ExtentSearch takes as all ones. The value is therefore kept
    // whole: 0xFF102030 stays 0xFF102030 and is not masked down to 0.
    return searchOwn<ExtentSearch32, Bottom, bottomRowDiffersInMask>(image, value, 0, rects, &maskImage);
}

// Value and pixel are compared under the mask alone. With value 0xFF102030 and mask 0x00FFFFFF, a
// pixel 0x00102030 gives 0x00102030 on both sides and does not qualify, while 0xFF102031 does.
// With mask 0 the plain entry compares whole pixels, and 0x00102030 then qualifies as well.
std::int32_t findLeftExactInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                                 const RectList& rects, const ImageSource32& maskImage)
{
    if (isTrivialMask(mask))
        return findLeftExactPlainInMask(image, value, rects, maskImage);
    // The fallback keeps the precision: findLeftExact belongs to the exact group, so the column is
    // exact with and without a usable mask image.
    if (!maskImage.isValid())
        return findLeftExact(image, value, mask, rects);
    return searchOwn<ExtentSearch32, Left, scanLeftDiffersInMask>(image, value, mask, rects, &maskImage);
}

// Reports the smallest column that holds a pixel other than value. Every bit counts, so two pixels
// that differ in the top byte alone are different here.
std::int32_t findLeftExactPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                      const ImageSource32& maskImage)
{
    if (!maskImage.isValid())
        return findLeftExactPlain(image, value, rects);
    return searchOwn<ExtentSearch32, Left, leftColumnDiffersInMask>(image, value, 0, rects, &maskImage);
}

// Right keeps the larger column when partial results are merged: parts that report 40, INT_MIN and
// 75 give 75.
std::int32_t findRightExactInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                                  const RectList& rects, const ImageSource32& maskImage)
{
    if (isTrivialMask(mask))
        return findRightExactPlainInMask(image, value, rects, maskImage);
    if (!maskImage.isValid())
        return findRightExact(image, value, mask, rects);
    // scanRightDiffersInMask applies the channel mask, whereas rightColumnDiffersInMask in the
    // plain entry does not. Exchanging them would ignore the caller's mask here.
    return searchOwn<ExtentSearch32, Right, scanRightDiffersInMask>(image, value, mask, rects, &maskImage);
}

// Both the fallback and the kernel report exact columns, so the result can be used as an inclusive
// right edge without allowing for block rounding.
std::int32_t findRightExactPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                       const ImageSource32& maskImage)
{
    if (!maskImage.isValid())
        return findRightExactPlain(image, value, rects);
    return searchOwn<ExtentSearch32, Right, rightColumnDiffersInMask>(image, value, 0, rects, &maskImage);
}

// Top keeps the smaller row. INT_MIN is smaller than any row, so the merge has to skip parts
// without a hit: parts 40, INT_MIN and 75 give 40, not INT_MIN.
std::int32_t findTopExactInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                                const RectList& rects, const ImageSource32& maskImage)
{
    if (isTrivialMask(mask))
        return findTopExactPlainInMask(image, value, rects, maskImage);
    // Reached with a non-trivial mask only, because the test above has already returned for the
    // others. The mask is passed on unchanged, so the unmasked search compares the same bits.
    if (!maskImage.isValid())
        return findTopExact(image, value, mask, rects);
    return searchOwn<ExtentSearch32, Top, scanTopDiffersInMask>(image, value, mask, rects, &maskImage);
}

// A result of INT_MIN means that no pixel differed from value. Callers have to test for it before
// using the result as a row, for instance before subtracting it from a bottom row.
std::int32_t findTopExactPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                     const ImageSource32& maskImage)
{
    if (!maskImage.isValid())
        return findTopExactPlain(image, value, rects);
    return searchOwn<ExtentSearch32, Top, topRowDiffersInMask>(image, value, 0, rects, &maskImage);
}

// The equal group qualifies pixels that match under the mask. With value 0x1F and mask 0x0F both
// sides are cut to the low four bits, so a pixel 0x3F matches (0x0F on both sides) and 0x1E does
// not. The bits of value outside the mask have no influence.
std::int32_t findBottomEqualInMask8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                                    const RectList& rects, const ImageSource8& maskImage)
{
    // For 8-bit pixels the all-ones mask is 0xFF. Together with 0 it goes to the whole-pixel
    // comparison, and the remaining 254 masks stay in this entry.
    if (isTrivialMask(mask))
        return findBottomEqualPlainInMask8(image, value, rects, maskImage);
    if (!maskImage.isValid())
        return findBottomEqual8(image, value, mask, rects);
    return searchOwn<ExtentSearch8, Bottom, scanBottomEqualInMask8>(image, value, mask, rects, &maskImage);
}

// Finds the lowest row that holds exactly value. Since rows are not rounded, the fallback and the
// masked kernel report with the same precision.
std::int32_t findBottomEqualPlainInMask8(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                         const ImageSource8& maskImage)
{
    if (!maskImage.isValid())
        return findBottomEqualPlain8(image, value, rects);
    return searchOwn<ExtentSearch8, Bottom, bottomRowEqualInMask8>(image, value, 0, rects, &maskImage);
}

// The precision of the column depends on the mask image. The kernel here reports exact columns,
// while the fallback findLeftEqual8 may report the first column of a 32-pixel block.
std::int32_t findLeftEqualInMask8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                                  const RectList& rects, const ImageSource8& maskImage)
{
    if (isTrivialMask(mask))
        return findLeftEqualPlainInMask8(image, value, rects, maskImage);
    // With a leftmost hit at column 37 inside an aligned block of columns 32 to 63, this fallback
    // can return 32 where the masked kernel returns 37. Code that needs the exact column cannot
    // take it from this path.
    if (!maskImage.isValid())
        return findLeftEqual8(image, value, mask, rects);
    return searchOwn<ExtentSearch8, Left, scanLeftEqualInMask8>(image, value, mask, rects, &maskImage);
}

// Whole-pixel matching does not coarsen the masked result: leftColumnEqualInMask8 is an Exact
// kernel. The block rounding can come in through the fallback alone.
std::int32_t findLeftEqualPlainInMask8(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                       const ImageSource8& maskImage)
{
    if (!maskImage.isValid())
        return findLeftEqualPlain8(image, value, rects);
    return searchOwn<ExtentSearch8, Left, leftColumnEqualInMask8>(image, value, 0, rects, &maskImage);
}

// The right-hand counterpart rounds the other way. For a hit at column 37 in an aligned block of
// columns 32 to 63, the fallback can report 63, and the masked kernel reports 37.
std::int32_t findRightEqualInMask8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                                   const RectList& rects, const ImageSource8& maskImage)
{
    if (isTrivialMask(mask))
        return findRightEqualPlainInMask8(image, value, rects, maskImage);
    if (!maskImage.isValid())
        return findRightEqual8(image, value, mask, rects);
    return searchOwn<ExtentSearch8, Right, scanRightEqualInMask8>(image, value, mask, rects, &maskImage);
}

std::int32_t findRightEqualPlainInMask8(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                        const ImageSource8& maskImage)
{
    if (!maskImage.isValid())
        return findRightEqualPlain8(image, value, rects);
    // The kernel, the operation and the direction form one set: ExtentSearch8 fixes 8-bit pixels
    // for the image, the value and the mask image, and Right has to match the direction inside
    // rightColumnEqualInMask8.
    return searchOwn<ExtentSearch8, Right, rightColumnEqualInMask8>(image, value, 0, rects, &maskImage);
}

// Finds the first row from the top with a match under the mask. Rows carry no block rounding, so
// the choice between fallback and kernel changes which pixels take part but not the precision.
std::int32_t findTopEqualInMask8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                                 const RectList& rects, const ImageSource8& maskImage)
{
    if (isTrivialMask(mask))
        return findTopEqualPlainInMask8(image, value, rects, maskImage);
    if (!maskImage.isValid())
        return findTopEqual8(image, value, mask, rects);
    return searchOwn<ExtentSearch8, Top, scanTopEqualInMask8>(image, value, mask, rects, &maskImage);
}

// The fallback must be the plain unmasked entry, as there is no channel mask to hand on here. It
// is the same search without the mask image.
std::int32_t findTopEqualPlainInMask8(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                      const ImageSource8& maskImage)
{
    if (!maskImage.isValid())
        return findTopEqualPlain8(image, value, rects);
    return searchOwn<ExtentSearch8, Top, topRowEqualInMask8>(image, value, 0, rects, &maskImage);
}

// The 32-bit form of the equal search. With value 0x80FF0000 and mask 0xFF000000, a pixel
// 0x80123456 matches, because the top byte alone is compared.
std::int32_t findBottomEqualInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                                   const RectList& rects, const ImageSource32& maskImage)
{
    if (isTrivialMask(mask))
        return findBottomEqualPlainInMask(image, value, rects, maskImage);
    if (!maskImage.isValid())
        return findBottomEqual(image, value, mask, rects);
    return searchOwn<ExtentSearch32, Bottom, scanBottomEqualInMask>(image, value, mask, rects, &maskImage);
}

// All 32 bits have to agree. A pixel that equals value in three bytes and differs in the fourth
// does not match, unlike in the entry above with a mask that leaves that byte out.
std::int32_t findBottomEqualPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                        const ImageSource32& maskImage)
{
    if (!maskImage.isValid())
        return findBottomEqualPlain(image, value, rects);
    return searchOwn<ExtentSearch32, Bottom, bottomRowEqualInMask>(image, value, 0, rects, &maskImage);
}

// In a 32-bit image a block is 8 pixels wide, so the fallback's rounding is smaller than in the
// 8-bit search: a hit at column 37 in the aligned block 32 to 39 can be reported as 32. The masked
// kernel reports 37.
std::int32_t findLeftEqualInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                                 const RectList& rects, const ImageSource32& maskImage)
{
    if (isTrivialMask(mask))
        return findLeftEqualPlainInMask(image, value, rects, maskImage);
    if (!maskImage.isValid())
        return findLeftEqual(image, value, mask, rects);
    return searchOwn<ExtentSearch32, Left, scanLeftEqualInMask>(image, value, mask, rects, &maskImage);
}

std::int32_t findLeftEqualPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                      const ImageSource32& maskImage)
{
    // Here too the fallback may give a block's first column, up to 7 columns left of the hit,
    // while the kernel below gives the hit itself.
    if (!maskImage.isValid())
        return findLeftEqualPlain(image, value, rects);
    return searchOwn<ExtentSearch32, Left, leftColumnEqualInMask>(image, value, 0, rects, &maskImage);
}

// For a hit at column 37 in the aligned block 32 to 39, the fallback can report 39 and the masked
// kernel reports 37.
std::int32_t findRightEqualInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                                  const RectList& rects, const ImageSource32& maskImage)
{
    if (isTrivialMask(mask))
        return findRightEqualPlainInMask(image, value, rects, maskImage);
    if (!maskImage.isValid())
        return findRightEqual(image, value, mask, rects);
    return searchOwn<ExtentSearch32, Right, scanRightEqualInMask>(image, value, mask, rects, &maskImage);
}

// Of the two paths, the masked one gives the exact column. A caller that switches between a valid
// and an invalid mask image can see the right edge move by up to 7 columns even if the same pixels
// match.
std::int32_t findRightEqualPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                       const ImageSource32& maskImage)
{
    if (!maskImage.isValid())
        return findRightEqualPlain(image, value, rects);
    return searchOwn<ExtentSearch32, Right, rightColumnEqualInMask>(image, value, 0, rects, &maskImage);
}

// An INT_MIN result means that nothing matched under the mask, which is distinct from a match in
// row 0.
std::int32_t findTopEqualInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                                const RectList& rects, const ImageSource32& maskImage)
{
    if (isTrivialMask(mask))
        return findTopEqualPlainInMask(image, value, rects, maskImage);
    if (!maskImage.isValid())
        return findTopEqual(image, value, mask, rects);
    return searchOwn<ExtentSearch32, Top, scanTopEqualInMask>(image, value, mask, rects, &maskImage);
}

std::int32_t findTopEqualPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                     const ImageSource32& maskImage)
{
    if (!maskImage.isValid())
        return findTopEqualPlain(image, value, rects);
    // topRowEqualInMask compares whole pixels. Its near namesake scanTopEqualInMask applies a
    // channel mask and serves the entry above.
    return searchOwn<ExtentSearch32, Top, topRowEqualInMask>(image, value, 0, rects, &maskImage);
}

// The value and the second image have 32 bits, but the channel mask has 8 and is widened with
// zeros, so 0xF0 becomes 0x000000F0. With value 0x00000080, a second pixel 0x12345684 gives 0x80
// on both sides and does not qualify, however much the upper bytes differ.
std::int32_t findBottomOtherAInMask(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                                    const RectList& rects, const ImageSource32& second, const SIMD::Point& offset,
                                    const ImageSource8& maskImage)
{
    // A mask of 0xFF is not a comparison of the low byte; it selects the whole 32-bit pixel. With
    // value 0x00000080 and a second pixel 0x12345680, mask 0xFE finds no difference, while mask
    // 0xFF goes to the plain entry, where the pixel qualifies through its upper bytes.
    if (isTrivialMask(mask))
        return findBottomOtherAPlainInMask(image, value, rects, second, offset, maskImage);
    if (!maskImage.isValid())
        return findBottomOtherA(image, value, mask, rects, second, offset);
    // The mask image shares the 8-bit pixel type of the searched image, not the 32-bit type of the
    // second image. The second image and the offset go through unchanged.
    return searchSecond<ExtentSearch8x32, Bottom, findBottomOtherAInMaskKernel>(image, value, mask, rects, second,
                                                                                offset, &maskImage);
}

std::int32_t findBottomOtherAPlainInMask(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                         const ImageSource32& second, const SIMD::Point& offset,
                                         const ImageSource8& maskImage)
{
    // In this fallback a position without a paired second-image pixel does not count as different.
    // A second image that covers just part of the list therefore narrows the search.
    if (!maskImage.isValid())
        return findBottomOtherAPlain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch8x32, Bottom, scanBottomOtherAInMask>(image, value, 0, rects, second, offset,
                                                                          &maskImage);
}

// The channel mask also decides the precision of the column. A non-trivial mask uses an Exact
// kernel, while 0 and 0xFF lead to a BlockEdge one, so a hit at column 37 can come back as 37 for
// mask 0x7F and as 32 for mask 0xFF.
std::int32_t findLeftOtherAInMask(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                                  const RectList& rects, const ImageSource32& second, const SIMD::Point& offset,
                                  const ImageSource8& maskImage)
{
    if (isTrivialMask(mask))
        return findLeftOtherAPlainInMask(image, value, rects, second, offset, maskImage);
    // This fallback belongs to the groups that report block edges, so with an invalid mask image
    // the column may be rounded down even for a non-trivial channel mask.
    if (!maskImage.isValid())
        return findLeftOtherA(image, value, mask, rects, second, offset);
    return searchSecond<ExtentSearch8x32, Left, scanLeftOtherAInMask>(image, value, mask, rects, second, offset,
                                                                      &maskImage);
}

std::int32_t findLeftOtherAPlainInMask(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                       const ImageSource32& second, const SIMD::Point& offset,
                                       const ImageSource8& maskImage)
{
    if (!maskImage.isValid())
        return findLeftOtherAPlain(image, value, rects, second, offset);
    // The block is measured in the searched 8-bit image, 32 pixels wide, even though the tested
    // pixels have 32 bits. The result can lie up to 31 columns left of the hit.
    return searchSecond<ExtentSearch8x32, Left, leftColumnScanOtherAInMask>(image, value, 0, rects, second, offset,
                                                                            &maskImage);
}

// The right edge comes out exact when the mask is non-trivial and the mask image is valid. On the
// other paths it may be rounded up to the last column of a block.
std::int32_t findRightOtherAInMask(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                                   const RectList& rects, const ImageSource32& second, const SIMD::Point& offset,
                                   const ImageSource8& maskImage)
{
    if (isTrivialMask(mask))
        return findRightOtherAPlainInMask(image, value, rects, second, offset, maskImage);
    if (!maskImage.isValid())
        return findRightOtherA(image, value, mask, rects, second, offset);
    return searchSecond<ExtentSearch8x32, Right, scanRightOtherAInMask>(image, value, mask, rects, second, offset,
                                                                        &maskImage);
}

std::int32_t findRightOtherAPlainInMask(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                        const ImageSource32& second, const SIMD::Point& offset,
                                        const ImageSource8& maskImage)
{
    if (!maskImage.isValid())
        return findRightOtherAPlain(image, value, rects, second, offset);
    // The result may exceed the true column by up to 31. It still encloses all the qualifying
    // pixels found, which makes it usable as an outer bound but not as a pixel address.
    return searchSecond<ExtentSearch8x32, Right, rightColumnScanOtherAInMask>(image, value, 0, rects, second, offset,
                                                                              &maskImage);
}

// The reported row is a row of the searched image, not of the second image, even though the second
// image's pixels are the ones compared.
std::int32_t findTopOtherAInMask(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                                 const RectList& rects, const ImageSource32& second, const SIMD::Point& offset,
                                 const ImageSource8& maskImage)
{
    if (isTrivialMask(mask))
        return findTopOtherAPlainInMask(image, value, rects, second, offset, maskImage);
    if (!maskImage.isValid())
        return findTopOtherA(image, value, mask, rects, second, offset);
    return searchSecond<ExtentSearch8x32, Top, scanTopOtherAInMask>(image, value, mask, rects, second, offset,
                                                                    &maskImage);
}

std::int32_t findTopOtherAPlainInMask(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                      const ImageSource32& second, const SIMD::Point& offset,
                                      const ImageSource8& maskImage)
{
    if (!maskImage.isValid())
        return findTopOtherAPlain(image, value, rects, second, offset);
    // topRowKernelDiffers8x32 is a BlockEdge kernel, which leaves the row exact.
    return searchSecond<ExtentSearch8x32, Top, topRowKernelDiffers8x32>(image, value, 0, rects, second, offset,
                                                                        &maskImage);
}

// With an 8-bit second image, mask and pixel have the same width, so the mask covers every bit
// that is compared. Value 0x42 with mask 0xF0 matches the second pixels 0x40 to 0x4F.
std::int32_t findBottomOtherB8InMask(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                                     const RectList& rects, const ImageSource8& second, const SIMD::Point& offset,
                                     const ImageSource8& maskImage)
{
    if (isTrivialMask(mask))
        return findBottomOtherB8PlainInMask(image, value, rects, second, offset, maskImage);
    if (!maskImage.isValid())
        return findBottomOtherB8(image, value, mask, rects, second, offset);
    return searchSecond<ExtentSearch8, Bottom, findBottomOtherB8InMaskKernel>(image, value, mask, rects, second, offset,
                                                                              &maskImage);
}

// The searched image supplies the positions and the second image the pixels, so the values stored
// in the searched image have no bearing on the result.
std::int32_t findBottomOtherB8PlainInMask(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                          const ImageSource8& second, const SIMD::Point& offset,
                                          const ImageSource8& maskImage)
{
    if (!maskImage.isValid())
        return findBottomOtherB8Plain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch8, Bottom, scanBottomOtherB8InMask>(image, value, 0, rects, second, offset,
                                                                        &maskImage);
}

// The test is for equality, so with value 0 and mask 0x01 every even second-image pixel qualifies.
// The leftmost such column is reported exactly as long as the mask image is valid.
std::int32_t findLeftOtherB8InMask(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                                   const RectList& rects, const ImageSource8& second, const SIMD::Point& offset,
                                   const ImageSource8& maskImage)
{
    if (isTrivialMask(mask))
        return findLeftOtherB8PlainInMask(image, value, rects, second, offset, maskImage);
    if (!maskImage.isValid())
        return findLeftOtherB8(image, value, mask, rects, second, offset);
    return searchSecond<ExtentSearch8, Left, scanLeftOtherB8InMask>(image, value, mask, rects, second, offset,
                                                                    &maskImage);
}

std::int32_t findLeftOtherB8PlainInMask(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                        const ImageSource8& second, const SIMD::Point& offset,
                                        const ImageSource8& maskImage)
{
    if (!maskImage.isValid())
        return findLeftOtherB8Plain(image, value, rects, second, offset);
    // leftColumnScanOtherB8InMask may round the column down to its block, unlike
    // leftColumnEqualInMask8, the whole-pixel kernel for the image's own pixels.
    return searchSecond<ExtentSearch8, Left, leftColumnScanOtherB8InMask>(image, value, 0, rects, second, offset,
                                                                          &maskImage);
}

std::int32_t findRightOtherB8InMask(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                                    const RectList& rects, const ImageSource8& second, const SIMD::Point& offset,
                                    const ImageSource8& maskImage)
{
    if (isTrivialMask(mask))
        return findRightOtherB8PlainInMask(image, value, rects, second, offset, maskImage);
    // The offset has to travel with the second image into the fallback; without it, the searched
    // positions would be paired with other second-image pixels.
    if (!maskImage.isValid())
        return findRightOtherB8(image, value, mask, rects, second, offset);
    return searchSecond<ExtentSearch8, Right, scanRightOtherB8InMask>(image, value, mask, rects, second, offset,
                                                                      &maskImage);
}

// Matches whole 8-bit pixels. As both this kernel and its fallback work with block edges, the mask
// image's validity does not change the kind of answer here, in contrast to the channel-mask entry
// above.
std::int32_t findRightOtherB8PlainInMask(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                         const ImageSource8& second, const SIMD::Point& offset,
                                         const ImageSource8& maskImage)
{
    if (!maskImage.isValid())
        return findRightOtherB8Plain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch8, Right, rightColumnScanOtherB8InMask>(image, value, 0, rects, second, offset,
                                                                            &maskImage);
}

// For one list and one mask image, this row is never below the one findBottomOtherB8InMask gives
// with the same arguments, and either both are INT_MIN or neither is.
std::int32_t findTopOtherB8InMask(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                                  const RectList& rects, const ImageSource8& second, const SIMD::Point& offset,
                                  const ImageSource8& maskImage)
{
    if (isTrivialMask(mask))
        return findTopOtherB8PlainInMask(image, value, rects, second, offset, maskImage);
    if (!maskImage.isValid())
        return findTopOtherB8(image, value, mask, rects, second, offset);
    return searchSecond<ExtentSearch8, Top, scanTopOtherB8InMask>(image, value, mask, rects, second, offset,
                                                                  &maskImage);
}

std::int32_t findTopOtherB8PlainInMask(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                       const ImageSource8& second, const SIMD::Point& offset,
                                       const ImageSource8& maskImage)
{
    if (!maskImage.isValid())
        return findTopOtherB8Plain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch8, Top, topRowKernelEquals8x8>(image, value, 0, rects, second, offset, &maskImage);
}

// The counterpart of findBottomOtherAInMask with the equal predicate. With value 0x00000080 and
// mask 0xF0, a second pixel 0x12345684 qualifies here, because the low byte's upper half is all
// that is compared.
std::int32_t findBottomOtherBMixedInMask(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                                         const RectList& rects, const ImageSource32& second, const SIMD::Point& offset,
                                         const ImageSource8& maskImage)
{
    if (isTrivialMask(mask))
        return findBottomOtherBMixedPlainInMask(image, value, rects, second, offset, maskImage);
    if (!maskImage.isValid())
        return findBottomOtherBMixed(image, value, mask, rects, second, offset);
    return searchSecond<ExtentSearch8x32, Bottom, findBottomOtherBMixedInMaskKernel>(image, value, mask, rects, second,
                                                                                     offset, &maskImage);
}

// All 32 bits of the second pixel must equal value. 0x12345680 does not match 0x00000080 here,
// although it would match under a non-trivial mask such as 0xF0.
std::int32_t findBottomOtherBMixedPlainInMask(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                              const ImageSource32& second, const SIMD::Point& offset,
                                              const ImageSource8& maskImage)
{
    if (!maskImage.isValid())
        return findBottomOtherBMixedPlain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch8x32, Bottom, scanBottomOtherBMixedInMask>(image, value, 0, rects, second, offset,
                                                                               &maskImage);
}

// The bits of value above the low byte are dropped when the mask is non-trivial: 0x00000080 and
// 0xFFFFFF80 then give the same result. With mask 0 or 0xFF they count again.
std::int32_t findLeftOtherBMixedInMask(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                                       const RectList& rects, const ImageSource32& second, const SIMD::Point& offset,
                                       const ImageSource8& maskImage)
{
    if (isTrivialMask(mask))
        return findLeftOtherBMixedPlainInMask(image, value, rects, second, offset, maskImage);
    if (!maskImage.isValid())
        return findLeftOtherBMixed(image, value, mask, rects, second, offset);
    return searchSecond<ExtentSearch8x32, Left, scanLeftOtherBMixedInMask>(image, value, mask, rects, second, offset,
                                                                           &maskImage);
}

std::int32_t findLeftOtherBMixedPlainInMask(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                            const ImageSource32& second, const SIMD::Point& offset,
                                            const ImageSource8& maskImage)
{
    if (!maskImage.isValid())
        return findLeftOtherBMixedPlain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch8x32, Left, leftColumnScanOtherBMixedInMask>(image, value, 0, rects, second, offset,
                                                                                 &maskImage);
}

// Moving from mask 0xFE to 0xFF changes two things at once: the upper 24 bits start to count, and
// the column may become the last one of a block instead of the exact one.
std::int32_t findRightOtherBMixedInMask(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                                        const RectList& rects, const ImageSource32& second, const SIMD::Point& offset,
                                        const ImageSource8& maskImage)
{
    if (isTrivialMask(mask))
        return findRightOtherBMixedPlainInMask(image, value, rects, second, offset, maskImage);
    if (!maskImage.isValid())
        return findRightOtherBMixed(image, value, mask, rects, second, offset);
    return searchSecond<ExtentSearch8x32, Right, scanRightOtherBMixedInMask>(image, value, mask, rects, second, offset,
                                                                             &maskImage);
}

std::int32_t findRightOtherBMixedPlainInMask(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                             const ImageSource32& second, const SIMD::Point& offset,
                                             const ImageSource8& maskImage)
{
    if (!maskImage.isValid())
        return findRightOtherBMixedPlain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch8x32, Right, rightColumnScanOtherBMixedInMask>(image, value, 0, rects, second,
                                                                                   offset, &maskImage);
}

std::int32_t findTopOtherBMixedInMask(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                                      const RectList& rects, const ImageSource32& second, const SIMD::Point& offset,
                                      const ImageSource8& maskImage)
{
    if (isTrivialMask(mask))
        return findTopOtherBMixedPlainInMask(image, value, rects, second, offset, maskImage);
    if (!maskImage.isValid())
        return findTopOtherBMixed(image, value, mask, rects, second, offset);
    // The 8-bit mask is passed as it is; ExtentSearch widens it to the 32 bits of the second
    // pixel, leaving the upper three bytes out of the comparison.
    return searchSecond<ExtentSearch8x32, Top, scanTopOtherBMixedInMask>(image, value, mask, rects, second, offset,
                                                                         &maskImage);
}

std::int32_t findTopOtherBMixedPlainInMask(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                           const ImageSource32& second, const SIMD::Point& offset,
                                           const ImageSource8& maskImage)
{
    if (!maskImage.isValid())
        return findTopOtherBMixedPlain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch8x32, Top, topRowKernelEquals8x32>(image, value, 0, rects, second, offset,
                                                                       &maskImage);
}

// Searched image, second image and mask image all have 32-bit pixels here, and the channel mask is
// 32 bits wide as well, so it can select any byte and not just the lowest.
std::int32_t findBottomOtherBInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                                    const RectList& rects, const ImageSource32& second, const SIMD::Point& offset,
                                    const ImageSource32& maskImage)
{
    if (isTrivialMask(mask))
        return findBottomOtherBPlainInMask(image, value, rects, second, offset, maskImage);
    if (!maskImage.isValid())
        return findBottomOtherB(image, value, mask, rects, second, offset);
    return searchSecond<ExtentSearch32, Bottom, findBottomOtherBInMaskKernel>(image, value, mask, rects, second, offset,
                                                                              &maskImage);
}

std::int32_t findBottomOtherBPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                         const ImageSource32& second, const SIMD::Point& offset,
                                         const ImageSource32& maskImage)
{
    if (!maskImage.isValid())
        return findBottomOtherBPlain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch32, Bottom, scanBottomOtherBInMask>(image, value, 0, rects, second, offset,
                                                                        &maskImage);
}

// With a valid mask image and a non-trivial mask the column is exact. Otherwise it may be rounded
// down to a block of 8 pixels, so a hit at column 37 can be reported as 32.
std::int32_t findLeftOtherBInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                                  const RectList& rects, const ImageSource32& second, const SIMD::Point& offset,
                                  const ImageSource32& maskImage)
{
    if (isTrivialMask(mask))
        return findLeftOtherBPlainInMask(image, value, rects, second, offset, maskImage);
    if (!maskImage.isValid())
        return findLeftOtherB(image, value, mask, rects, second, offset);
    return searchSecond<ExtentSearch32, Left, scanLeftOtherBInMask>(image, value, mask, rects, second, offset,
                                                                    &maskImage);
}

std::int32_t findLeftOtherBPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                       const ImageSource32& second, const SIMD::Point& offset,
                                       const ImageSource32& maskImage)
{
    if (!maskImage.isValid())
        return findLeftOtherBPlain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch32, Left, leftColumnScanOtherBInMask>(image, value, 0, rects, second, offset,
                                                                          &maskImage);
}

// Mask 0x00FFFFFF leaves the top byte out: for value 0xFF102030, a second pixel 0x00102030
// matches. With mask 0xFFFFFFFF it does not, and the reported column may then be a block's last
// one.
std::int32_t findRightOtherBInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                                   const RectList& rects, const ImageSource32& second, const SIMD::Point& offset,
                                   const ImageSource32& maskImage)
{
    if (isTrivialMask(mask))
        return findRightOtherBPlainInMask(image, value, rects, second, offset, maskImage);
    if (!maskImage.isValid())
        return findRightOtherB(image, value, mask, rects, second, offset);
    return searchSecond<ExtentSearch32, Right, scanRightOtherBInMask>(image, value, mask, rects, second, offset,
                                                                      &maskImage);
}

std::int32_t findRightOtherBPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                        const ImageSource32& second, const SIMD::Point& offset,
                                        const ImageSource32& maskImage)
{
    if (!maskImage.isValid())
        return findRightOtherBPlain(image, value, rects, second, offset);
    // Blocks of a 32-bit image hold 8 pixels, so a rightmost hit at column 37 in the aligned block
    // 32 to 39 gives 39.
    return searchSecond<ExtentSearch32, Right, rightColumnScanOtherBInMask>(image, value, 0, rects, second, offset,
                                                                            &maskImage);
}

std::int32_t findTopOtherBInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                                 const RectList& rects, const ImageSource32& second, const SIMD::Point& offset,
                                 const ImageSource32& maskImage)
{
    if (isTrivialMask(mask))
        return findTopOtherBPlainInMask(image, value, rects, second, offset, maskImage);
    if (!maskImage.isValid())
        return findTopOtherB(image, value, mask, rects, second, offset);
    return searchSecond<ExtentSearch32, Top, scanTopOtherBInMask>(image, value, mask, rects, second, offset,
                                                                  &maskImage);
}

// The last step for a trivial channel mask: without a valid mask image the unmasked plain search
// answers, otherwise the whole-pixel kernel for two 32-bit images. The row is exact on both paths.
std::int32_t findTopOtherBPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                      const ImageSource32& second, const SIMD::Point& offset,
                                      const ImageSource32& maskImage)
{
    if (!maskImage.isValid())
        return findTopOtherBPlain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch32, Top, topRowKernelEquals32x32>(image, value, 0, rects, second, offset,
                                                                      &maskImage);
}
} // namespace SIMD::Raster
