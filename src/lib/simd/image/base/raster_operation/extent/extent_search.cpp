// The extent searches: the operation object, the named kernels (one
// instance of ExtentRule each) and the entries.
#include "lib/simd/image/base/raster_operation/extent/extent_search.h"

#include "lib/simd/image/base/raster_operation/extent/extent_scan.h"
#include "lib/simd/image/base/raster_operation/offset_of.h"

namespace SIMD::Raster {

// One channel mask, given at the second pixel's width, yields two pairs: mask with maskedValue for
// the searched image's own pixels, mask2 with maskedValue2 for a second image's. A mask of 0
// becomes all ones, which is how the plain entries ask for whole pixels. With 8-bit pixels over
// 32-bit ones, value 0x11223344 and mask 0xF0 give maskedValue 0x40 and maskedValue2 0x00000040.
// The masked values are computed from mask and mask2, so the class must declare those two first.
// self holds this object's own address, which a memberwise copy would carry over unchanged.
template <class Pixel, class SecondPixel>
ExtentSearch<Pixel, SecondPixel>::ExtentSearch(Image& searched, const SecondPixel& value,
                                               const SecondPixel& channelMask)
    : self(this), image(&searched), mask(channelMask == 0 ? Pixel(~Pixel(0)) : Pixel(channelMask)),
      mask2(channelMask == 0 ? SecondPixel(~SecondPixel(0)) : channelMask), maskedValue(Pixel(Pixel(value) & mask)),
      maskedValue2(SecondPixel(value & mask2)), allOnes(Pixel(~Pixel(0)))
{
    // setTarget is handed *this while the vectors below are still unfilled. That works because
    // searchOwn and searchSecond start their run only after the constructor has returned.
    operation.setTarget(*this, searched);
    maskVec = broadcastBlock<Pixel>(mask);
    // ValueTest reads this array with an aligned load when it tests the searched image's own
    // pixels, so its storage must keep the 32-byte alignment of a block.
    maskedValueVec = broadcastBlock<Pixel>(maskedValue);
    // The lanes are as wide as the second image's pixel, since ValueTest compares Key lanes. For
    // 8-bit over 32-bit pixels a masked value of 0x40 must fill lanes of 0x00000040; byte lanes
    // would read as 0x40404040 and never match a masked 32-bit pixel.
    maskedValue2Vec = broadcastBlock<SecondPixel>(maskedValue2);
    // selectedOf finds the scalar allOnes by its name in a requires test and otherwise falls back
    // to maskSetValue, which belongs to the colour-set object. Renaming allOnes would therefore
    // change which branch is compiled.
    allOnesVec = broadcastBlock<Pixel>(allOnes);
}

// The constructor template is defined in this .cpp, so other translation units can only link
// against the pixel pairs instantiated here. A new pair needs its own line.
template struct ExtentSearch<std::uint8_t>;
template struct ExtentSearch<std::uint32_t>;
// The mixed pair searches an 8-bit image by the values of a 32-bit second image. ExtentRule's
// static_assert accepts this widening but not the reverse, a 32-bit searched image with an 8-bit
// second one.
template struct ExtentSearch<std::uint8_t, std::uint32_t>;

namespace {

using Self = OwnPixel;
using Second = SecondImagePixel;
using BlockEdge = BlockEdgeColumn;
using Exact = ExactColumn;

// Selection is fixed to EveryPixel, so these kernels compile without the mask-image test; the
// channel mask is a separate thing and is chosen by Channel. The result is a constant function
// address, which is what lets it be passed as the Kernel template argument of searchOwn and
// searchSecond.
template <class Direction, class Tested, class Operation, class Predicate, class Channel, class Grain>
constexpr auto extentKernel =
    &rectKernel<ExtentRule<Direction, Tested, Operation, Predicate, Channel, EveryPixel, Grain>>;

// Searches with a channel mask on one image.

constexpr auto rowScanBottom8 = extentKernel<Bottom, Self, ExtentSearch8, Differs, WithChannelMask, Exact>;
// Grain is read only in blockStep, which belongs to the column scans. The row scans report y
// itself, so Exact here changes no result, and the same kernel serves findBottom and
// findBottomExact.
constexpr auto rowScanBottom = extentKernel<Bottom, Self, ExtentSearch32, Differs, WithChannelMask, Exact>;
constexpr auto rowScanBottomEqual8 = extentKernel<Bottom, Self, ExtentSearch8, Equals, WithChannelMask, Exact>;
constexpr auto rowScanBottomEqual = extentKernel<Bottom, Self, ExtentSearch32, Equals, WithChannelMask, Exact>;
constexpr auto rowScanTop8 = extentKernel<Top, Self, ExtentSearch8, Differs, WithChannelMask, Exact>;
constexpr auto rowScanTop = extentKernel<Top, Self, ExtentSearch32, Differs, WithChannelMask, Exact>;
constexpr auto rowScanTopEqual8 = extentKernel<Top, Self, ExtentSearch8, Equals, WithChannelMask, Exact>;
constexpr auto rowScanTopEqual = extentKernel<Top, Self, ExtentSearch32, Equals, WithChannelMask, Exact>;
// With BlockEdge a hit inside a block reports the block's first column for Left. If the block
// covers columns 64 to 95 and the pixel at 70 qualifies, the result is 64. The scan can then leave
// the block at the first row with a hit, without looking for a better lane in the other rows.
constexpr auto columnScanLeft8 = extentKernel<Left, Self, ExtentSearch8, Differs, WithChannelMask, BlockEdge>;
constexpr auto columnScanLeft = extentKernel<Left, Self, ExtentSearch32, Differs, WithChannelMask, BlockEdge>;
// With Exact a block hit is narrowed to its lane, and the remaining rows are still tested, because
// a lower row may qualify further left. Only a hit in lane 0 ends the block early, as nothing in
// the block can beat it.
constexpr auto columnScanLeftExact8 = extentKernel<Left, Self, ExtentSearch8, Differs, WithChannelMask, Exact>;
constexpr auto columnScanLeftExact = extentKernel<Left, Self, ExtentSearch32, Differs, WithChannelMask, Exact>;
// The Equals column kernels exist with the BlockEdge grain only, so a masked equality search for
// left or right has no exact-column form among these kernels.
constexpr auto columnScanLeftEqual8 = extentKernel<Left, Self, ExtentSearch8, Equals, WithChannelMask, BlockEdge>;
constexpr auto columnScanLeftEqual = extentKernel<Left, Self, ExtentSearch32, Equals, WithChannelMask, BlockEdge>;
constexpr auto columnScanRight8 = extentKernel<Right, Self, ExtentSearch8, Differs, WithChannelMask, BlockEdge>;
// For Right the outer column is the block's last one. With 32-bit pixels, a block over columns 40
// to 47 and a hit at 42 give 47.
constexpr auto columnScanRight = extentKernel<Right, Self, ExtentSearch32, Differs, WithChannelMask, BlockEdge>;
constexpr auto columnScanRightExact8 = extentKernel<Right, Self, ExtentSearch8, Differs, WithChannelMask, Exact>;
// The last qualifying lane comes from the highest set bit of the byte mask. If lane 5 of a 32-bit
// block is the last hit, bits 20 to 23 are set, the highest is 23, and 23 / 4 gives lane 5; a
// block starting at column 40 then reports 45.
constexpr auto columnScanRightExact = extentKernel<Right, Self, ExtentSearch32, Differs, WithChannelMask, Exact>;
constexpr auto columnScanRightEqual8 = extentKernel<Right, Self, ExtentSearch8, Equals, WithChannelMask, BlockEdge>;
constexpr auto columnScanRightEqual = extentKernel<Right, Self, ExtentSearch32, Equals, WithChannelMask, BlockEdge>;

// Searches with a channel mask over a second image.
constexpr auto scanRowsBottomDiffers8 =
    extentKernel<Bottom, Second, ExtentSearch8, Differs, WithChannelMask, BlockEdge>;
// In the mixed kernels a block is still 32 searched pixels wide, but its test reads four blocks of
// eight 32-bit pixels and packs the answers into 32 byte lanes. Lane numbers, and so the reported
// columns, therefore follow the 8-bit searched image.
constexpr auto scanRowsBottomDiffersMixed =
    extentKernel<Bottom, Second, ExtentSearch8x32, Differs, WithChannelMask, BlockEdge>;
constexpr auto scanRowsBottomEqual8 = extentKernel<Bottom, Second, ExtentSearch8, Equals, WithChannelMask, BlockEdge>;
constexpr auto scanRowsBottomEqualMixed =
    extentKernel<Bottom, Second, ExtentSearch8x32, Equals, WithChannelMask, BlockEdge>;
// Over a second image, the 32-bit pair has masked kernels for Equals only; the Differs kernels
// cover the 8-bit and the mixed pair.
constexpr auto scanRowsBottomEqual32 = extentKernel<Bottom, Second, ExtentSearch32, Equals, WithChannelMask, BlockEdge>;
constexpr auto scanColumnsLeftDiffers8 = extentKernel<Left, Second, ExtentSearch8, Differs, WithChannelMask, BlockEdge>;
constexpr auto scanColumnsLeftDiffersMixed =
    extentKernel<Left, Second, ExtentSearch8x32, Differs, WithChannelMask, BlockEdge>;
constexpr auto scanColumnsLeftEqual8 = extentKernel<Left, Second, ExtentSearch8, Equals, WithChannelMask, BlockEdge>;
constexpr auto scanColumnsLeftEqualMixed =
    extentKernel<Left, Second, ExtentSearch8x32, Equals, WithChannelMask, BlockEdge>;
constexpr auto scanColumnsLeftEqual32 = extentKernel<Left, Second, ExtentSearch32, Equals, WithChannelMask, BlockEdge>;
constexpr auto scanColumnsRightDiffers8 =
    extentKernel<Right, Second, ExtentSearch8, Differs, WithChannelMask, BlockEdge>;
constexpr auto scanColumnsRightDiffersMixed =
    extentKernel<Right, Second, ExtentSearch8x32, Differs, WithChannelMask, BlockEdge>;
constexpr auto scanColumnsRightEqual8 = extentKernel<Right, Second, ExtentSearch8, Equals, WithChannelMask, BlockEdge>;
constexpr auto scanColumnsRightEqualMixed =
    extentKernel<Right, Second, ExtentSearch8x32, Equals, WithChannelMask, BlockEdge>;
constexpr auto scanColumnsRightEqual32 =
    extentKernel<Right, Second, ExtentSearch32, Equals, WithChannelMask, BlockEdge>;
constexpr auto scanRowsTopDiffers8 = extentKernel<Top, Second, ExtentSearch8, Differs, WithChannelMask, BlockEdge>;
constexpr auto scanRowsTopDiffersMixed =
    extentKernel<Top, Second, ExtentSearch8x32, Differs, WithChannelMask, BlockEdge>;
constexpr auto scanRowsTopEqual8 = extentKernel<Top, Second, ExtentSearch8, Equals, WithChannelMask, BlockEdge>;
// This kernel and the next are the mixed and 32-bit Top members of the Equals family over a second
// image, the counterparts of scanRowsBottomEqualMixed and scanRowsBottomEqual32 under a different
// naming pattern.
constexpr auto scanTopOtherBMixed = extentKernel<Top, Second, ExtentSearch8x32, Equals, WithChannelMask, BlockEdge>;
constexpr auto scanTopOtherB = extentKernel<Top, Second, ExtentSearch32, Equals, WithChannelMask, BlockEdge>;

// The searches of whole pixels, one image and a second image: every
// direction, predicate and pixel type.
template <class Direction, class Operation, class Predicate>
constexpr auto searchRowsExact = extentKernel<Direction, Self, Operation, Predicate, WholeValue, Exact>;
// Grain stays a parameter here because both kinds of column search use this template: the plain
// entries pass BlockEdge and the ExactPlain entries pass Exact. The word Exact in the template's
// own name does not settle the column precision.
template <class Direction, class Operation, class Predicate, class Grain>
constexpr auto searchColumnsExact = extentKernel<Direction, Self, Operation, Predicate, WholeValue, Grain>;
// BlockEdge has no effect on the rows reported here, as the row scan never reads the grain.
template <class Direction, class Operation, class Predicate>
constexpr auto searchRowsExactAt = extentKernel<Direction, Second, Operation, Predicate, WholeValue, BlockEdge>;
// The grain is BlockEdge despite the name, so a hit inside a block gives the block's outer column,
// not the column of the qualifying pixel.
template <class Direction, class Operation, class Predicate>
constexpr auto searchColumnsExactAt = extentKernel<Direction, Second, Operation, Predicate, WholeValue, BlockEdge>;

} // namespace

// Gives the largest row holding a pixel that differs from value in the bits of mask, or INT_MIN
// when there is none. With value 0x35 and mask 0xF0 the comparison is against 0x30: a pixel 0x3A
// does not count, a pixel 0x45 does.
std::int32_t findBottom8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                         const RectList& rects)
{
    // Masks 0 and 0xFF both mean the whole pixel. The masked kernel would reach the same answer,
    // since the constructor replaces 0 by all ones, so this branch chooses a kernel and not a
    // different result.
    if (isTrivialMask(mask))
        return findBottomPlain8(image, value, rects);
    // Bottom is named twice, here and inside the kernel, and the two must agree. searchOwn takes
    // the cut axis and the cell's keepsLarger from its own argument, while the kernel scans and
    // merges by its own; a mismatch would compile and combine the partial results in the wrong
    // direction.
    return searchOwn<ExtentSearch8, Bottom, rowScanBottom8>(image, value, mask, rects);
}

std::int32_t findBottomPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects)
{
    // The 0 stands for "no channel mask". It relies on the constructor's replacement by all ones;
    // taken literally it would reduce the compared value to 0.
    return searchOwn<ExtentSearch8, Bottom, searchRowsExact<Bottom, ExtentSearch8, Differs>>(image, value, 0, rects);
}

// The mask can leave out whole bytes of the packed pixel. With mask 0x00FFFFFF and value
// 0xFF102030 the comparison is against 0x00102030, so a pixel that differs from value only in its
// top byte does not count.
std::int32_t findBottom(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                        const RectList& rects)
{
    if (isTrivialMask(mask))
        return findBottomPlain(image, value, rects);
    // Rectangles of one part share a cell. If an earlier one has set row 40 and the next spans
    // rows 0 to 60, its scan goes from 60 down to 41 and stops before testing row 40, which could
    // no longer improve the result.
    return searchOwn<ExtentSearch32, Bottom, rowScanBottom>(image, value, mask, rects);
}

std::int32_t findBottomPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects)
{
    return searchOwn<ExtentSearch32, Bottom, searchRowsExact<Bottom, ExtentSearch32, Differs>>(image, value, 0, rects);
}

// The result is a column at or to the left of the first differing pixel: a hit inside a block
// gives the block's first column, up to 31 columns further out for 8-bit pixels. findLeftExact8
// gives the pixel's own column.
std::int32_t findLeft8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask, const RectList& rects)
{
    if (isTrivialMask(mask))
        return findLeftPlain8(image, value, rects);
    return searchOwn<ExtentSearch8, Left, columnScanLeft8>(image, value, mask, rects);
}

std::int32_t findLeftPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects)
{
    // Direction, Operation and Predicate are spelled out again inside the kernel template. Only
    // BlockEdge separates this call from the one in findLeftExactPlain8.
    return searchOwn<ExtentSearch8, Left, searchColumnsExact<Left, ExtentSearch8, Differs, BlockEdge>>(image, value, 0,
                                                                                                       rects);
}

// With 32-bit pixels a block holds eight, so the reported column lies at most 7 to the left of the
// first differing pixel. Columns walked singly, outside the blocks, are reported as they are.
std::int32_t findLeft(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                      const RectList& rects)
{
    if (isTrivialMask(mask))
        return findLeftPlain(image, value, rects);
    return searchOwn<ExtentSearch32, Left, columnScanLeft>(image, value, mask, rects);
}

std::int32_t findLeftPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects)
{
    return searchOwn<ExtentSearch32, Left, searchColumnsExact<Left, ExtentSearch32, Differs, BlockEdge>>(image, value,
                                                                                                         0, rects);
}

// Mirrors findLeft8 from the other side: a block hit gives the block's last column, so the result
// is never to the left of the last differing pixel and may lie up to 31 columns to its right.
std::int32_t findRight8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask, const RectList& rects)
{
    if (isTrivialMask(mask))
        return findRightPlain8(image, value, rects);
    return searchOwn<ExtentSearch8, Right, columnScanRight8>(image, value, mask, rects);
}

std::int32_t findRightPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects)
{
    return searchOwn<ExtentSearch8, Right, searchColumnsExact<Right, ExtentSearch8, Differs, BlockEdge>>(image, value,
                                                                                                         0, rects);
}

std::int32_t findRight(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                       const RectList& rects)
{
    if (isTrivialMask(mask))
        return findRightPlain(image, value, rects);
    // The scan walks whole columns over all rows of a rectangle, from the right edge inwards, and
    // ends at the first step with a hit. BlockEdge makes that hit the end of the block, at most 7
    // columns beyond the pixel.
    return searchOwn<ExtentSearch32, Right, columnScanRight>(image, value, mask, rects);
}

std::int32_t findRightPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects)
{
    return searchOwn<ExtentSearch32, Right, searchColumnsExact<Right, ExtentSearch32, Differs, BlockEdge>>(image, value,
                                                                                                           0, rects);
}

// Gives the smallest row with a differing pixel. INT_MIN marks "nothing found" although it is also
// the smallest number, so a caller has to check for it before using the result as a top edge.
std::int32_t findTop8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask, const RectList& rects)
{
    if (isTrivialMask(mask))
        return findTopPlain8(image, value, rects);
    return searchOwn<ExtentSearch8, Top, rowScanTop8>(image, value, mask, rects);
}

std::int32_t findTopPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects)
{
    return searchOwn<ExtentSearch8, Top, searchRowsExact<Top, ExtentSearch8, Differs>>(image, value, 0, rects);
}

std::int32_t findTop(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask, const RectList& rects)
{
    if (isTrivialMask(mask))
        return findTopPlain(image, value, rects);
    // After a hit at row 12, a later rectangle of the same part that spans rows 5 to 30 is scanned
    // from row 5 and given up at row 12, so a hit at row 7 still replaces the 12.
    return searchOwn<ExtentSearch32, Top, rowScanTop>(image, value, mask, rects);
}

std::int32_t findTopPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects)
{
    return searchOwn<ExtentSearch32, Top, searchRowsExact<Top, ExtentSearch32, Differs>>(image, value, 0, rects);
}

// Rows are exact in every search, so this runs the same kernel as findBottom8 and gives the same
// result; the Exact in the name makes a difference only for left and right.
std::int32_t findBottomExact8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                              const RectList& rects)
{
    if (isTrivialMask(mask))
        return findBottomExactPlain8(image, value, rects);
    return searchOwn<ExtentSearch8, Bottom, rowScanBottom8>(image, value, mask, rects);
}

std::int32_t findBottomExactPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects)
{
    return searchOwn<ExtentSearch8, Bottom, searchRowsExact<Bottom, ExtentSearch8, Differs>>(image, value, 0, rects);
}

std::int32_t findBottomExact(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                             const RectList& rects)
{
    if (isTrivialMask(mask))
        return findBottomExactPlain(image, value, rects);
    // Within a rectangle the rows are tested from the last one up. Each tested row is read to its
    // end even after a hit, as the row walk has no early exit; the scan then stops at that row.
    return searchOwn<ExtentSearch32, Bottom, rowScanBottom>(image, value, mask, rects);
}

std::int32_t findBottomExactPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects)
{
    return searchOwn<ExtentSearch32, Bottom, searchRowsExact<Bottom, ExtentSearch32, Differs>>(image, value, 0, rects);
}

// Differs from findLeft8 only in the kernel's grain. For a block over columns 64 to 95 whose rows
// have their first hits at 80, 70 and 90, the result is 70, where findLeft8 gives 64.
std::int32_t findLeftExact8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                            const RectList& rects)
{
    if (isTrivialMask(mask))
        return findLeftExactPlain8(image, value, rects);
    return searchOwn<ExtentSearch8, Left, columnScanLeftExact8>(image, value, mask, rects);
}

std::int32_t findLeftExactPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects)
{
    return searchOwn<ExtentSearch8, Left, searchColumnsExact<Left, ExtentSearch8, Differs, Exact>>(image, value, 0,
                                                                                                   rects);
}

std::int32_t findLeftExact(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                           const RectList& rects)
{
    if (isTrivialMask(mask))
        return findLeftExactPlain(image, value, rects);
    // The exact grain keeps reading the rows of a hit block until its first lane qualifies, so it
    // can read more pixels than columnScanLeft does for the same image.
    return searchOwn<ExtentSearch32, Left, columnScanLeftExact>(image, value, mask, rects);
}

std::int32_t findLeftExactPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects)
{
    return searchOwn<ExtentSearch32, Left, searchColumnsExact<Left, ExtentSearch32, Differs, Exact>>(image, value, 0,
                                                                                                     rects);
}

// Gives the column of the last differing pixel itself. In a block over columns 64 to 95 with last
// hits at 70 and 82 in two rows, the result is 82, where findRight8 gives 95.
std::int32_t findRightExact8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                             const RectList& rects)
{
    if (isTrivialMask(mask))
        return findRightExactPlain8(image, value, rects);
    return searchOwn<ExtentSearch8, Right, columnScanRightExact8>(image, value, mask, rects);
}

std::int32_t findRightExactPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects)
{
    return searchOwn<ExtentSearch8, Right, searchColumnsExact<Right, ExtentSearch8, Differs, Exact>>(image, value, 0,
                                                                                                     rects);
}

std::int32_t findRightExact(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                            const RectList& rects)
{
    if (isTrivialMask(mask))
        return findRightExactPlain(image, value, rects);
    return searchOwn<ExtentSearch32, Right, columnScanRightExact>(image, value, mask, rects);
}

std::int32_t findRightExactPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects)
{
    // Exact as the last kernel argument is what sets this apart from findRightPlain; with
    // BlockEdge in its place the result could move up to 7 columns to the right.
    return searchOwn<ExtentSearch32, Right, searchColumnsExact<Right, ExtentSearch32, Differs, Exact>>(image, value, 0,
                                                                                                       rects);
}

// Shares rowScanTop8 with findTop8 and gives the same row, because the column grain plays no part
// in a row search.
std::int32_t findTopExact8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                           const RectList& rects)
{
    if (isTrivialMask(mask))
        return findTopExactPlain8(image, value, rects);
    return searchOwn<ExtentSearch8, Top, rowScanTop8>(image, value, mask, rects);
}

std::int32_t findTopExactPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects)
{
    return searchOwn<ExtentSearch8, Top, searchRowsExact<Top, ExtentSearch8, Differs>>(image, value, 0, rects);
}

std::int32_t findTopExact(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                          const RectList& rects)
{
    if (isTrivialMask(mask))
        return findTopExactPlain(image, value, rects);
    return searchOwn<ExtentSearch32, Top, rowScanTop>(image, value, mask, rects);
}

std::int32_t findTopExactPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects)
{
    return searchOwn<ExtentSearch32, Top, searchRowsExact<Top, ExtentSearch32, Differs>>(image, value, 0, rects);
}

// The Equal searches turn the test round: a pixel counts when its masked bits match. With value
// 0x35 and mask 0xF0, a pixel 0x3A counts because both reduce to 0x30, and 0x45 does not.
std::int32_t findBottomEqual8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                              const RectList& rects)
{
    if (isTrivialMask(mask))
        return findBottomEqualPlain8(image, value, rects);
    return searchOwn<ExtentSearch8, Bottom, rowScanBottomEqual8>(image, value, mask, rects);
}

std::int32_t findBottomEqualPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects)
{
    return searchOwn<ExtentSearch8, Bottom, searchRowsExact<Bottom, ExtentSearch8, Equals>>(image, value, 0, rects);
}

// A mask such as 0x00FFFFFF finds the last row holding a colour whatever its top byte is. The
// value may carry bits outside the mask, as the constructor clears them before the comparison.
std::int32_t findBottomEqual(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                             const RectList& rects)
{
    if (isTrivialMask(mask))
        return findBottomEqualPlain(image, value, rects);
    return searchOwn<ExtentSearch32, Bottom, rowScanBottomEqual>(image, value, mask, rects);
}

std::int32_t findBottomEqualPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects)
{
    return searchOwn<ExtentSearch32, Bottom, searchRowsExact<Bottom, ExtentSearch32, Equals>>(image, value, 0, rects);
}

// The reported column is that of a block edge when the match lies in a block, so the pixel at the
// returned column need not equal value itself.
std::int32_t findLeftEqual8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                            const RectList& rects)
{
    if (isTrivialMask(mask))
        return findLeftEqualPlain8(image, value, rects);
    return searchOwn<ExtentSearch8, Left, columnScanLeftEqual8>(image, value, mask, rects);
}

std::int32_t findLeftEqualPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects)
{
    return searchOwn<ExtentSearch8, Left, searchColumnsExact<Left, ExtentSearch8, Equals, BlockEdge>>(image, value, 0,
                                                                                                      rects);
}

std::int32_t findLeftEqual(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                           const RectList& rects)
{
    if (isTrivialMask(mask))
        return findLeftEqualPlain(image, value, rects);
    return searchOwn<ExtentSearch32, Left, columnScanLeftEqual>(image, value, mask, rects);
}

std::int32_t findLeftEqualPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects)
{
    return searchOwn<ExtentSearch32, Left, searchColumnsExact<Left, ExtentSearch32, Equals, BlockEdge>>(image, value, 0,
                                                                                                        rects);
}

// As with the left search, a match inside a block is reported by the block's outer edge, here its
// last column, up to 31 columns right of the matching pixel.
std::int32_t findRightEqual8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                             const RectList& rects)
{
    if (isTrivialMask(mask))
        return findRightEqualPlain8(image, value, rects);
    return searchOwn<ExtentSearch8, Right, columnScanRightEqual8>(image, value, mask, rects);
}

std::int32_t findRightEqualPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects)
{
    return searchOwn<ExtentSearch8, Right, searchColumnsExact<Right, ExtentSearch8, Equals, BlockEdge>>(image, value, 0,
                                                                                                        rects);
}

// An equality search can come back empty on an image full of other colours. The result is then
// INT_MIN and not the image's left or right edge.
std::int32_t findRightEqual(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                            const RectList& rects)
{
    if (isTrivialMask(mask))
        return findRightEqualPlain(image, value, rects);
    return searchOwn<ExtentSearch32, Right, columnScanRightEqual>(image, value, mask, rects);
}

std::int32_t findRightEqualPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects)
{
    return searchOwn<ExtentSearch32, Right, searchColumnsExact<Right, ExtentSearch32, Equals, BlockEdge>>(image, value,
                                                                                                          0, rects);
}

std::int32_t findTopEqual8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                           const RectList& rects)
{
    if (isTrivialMask(mask))
        return findTopEqualPlain8(image, value, rects);
    return searchOwn<ExtentSearch8, Top, rowScanTopEqual8>(image, value, mask, rects);
}

std::int32_t findTopEqualPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects)
{
    return searchOwn<ExtentSearch8, Top, searchRowsExact<Top, ExtentSearch8, Equals>>(image, value, 0, rects);
}

// Finds the first row with at least one matching pixel; the row may hold other values too, as one
// qualifying pixel is enough.
std::int32_t findTopEqual(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                          const RectList& rects)
{
    if (isTrivialMask(mask))
        return findTopEqualPlain(image, value, rects);
    return searchOwn<ExtentSearch32, Top, rowScanTopEqual>(image, value, mask, rects);
}

std::int32_t findTopEqualPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects)
{
    return searchOwn<ExtentSearch32, Top, searchRowsExact<Top, ExtentSearch32, Equals>>(image, value, 0, rects);
}

// The OtherA entries test the second image's pixel paired with each position, with the Differs
// predicate. The searched image supplies positions and clipping; its own pixel values are never
// compared. The returned row is in the searched image's coordinates, not the second image's.
std::int32_t findBottomOtherA8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                               const RectList& rects, const ImageSource8& second, const SIMD::Point& offset)
{
    if (isTrivialMask(mask))
        return findBottomOtherA8Plain(image, value, rects, second, offset);
    // searchSecond returns INT_MIN before setting up the binding when either image is not valid,
    // so an invalid second image looks the same to the caller as one without a qualifying pixel.
    return searchSecond<ExtentSearch8, Bottom, scanRowsBottomDiffers8>(image, value, mask, rects, second, offset);
}

std::int32_t findBottomOtherA8Plain(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                    const ImageSource8& second, const SIMD::Point& offset)
{
    return searchSecond<ExtentSearch8, Bottom, searchRowsExactAt<Bottom, ExtentSearch8, Differs>>(
        image, value, 0, rects, second, offset);
}

// Without a suffix, OtherA is the mixed form: an 8-bit searched image, a 32-bit second image and
// value, and an 8-bit mask. The mask widens with zeros, so the masked test covers only the low
// byte. With mask 0xF0 and value 0x11223344, a second pixel 0xAABBCC4F reduces to 0x40 like the
// value and does not count.
std::int32_t findBottomOtherA(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                              const RectList& rects, const ImageSource32& second, const SIMD::Point& offset)
{
    // The mask is judged at its own 8-bit width, so both 0 and 0xFF go to the plain form, which
    // compares all 32 bits of the second image's pixel.
    if (isTrivialMask(mask))
        return findBottomOtherAPlain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch8x32, Bottom, scanRowsBottomDiffersMixed>(image, value, mask, rects, second,
                                                                              offset);
}

std::int32_t findBottomOtherAPlain(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                   const ImageSource32& second, const SIMD::Point& offset)
{
    // The 0 is widened to 32 bits before the constructor sees it, so mask2 becomes 0xFFFFFFFF and
    // maskedValue2 the full value.
    return searchSecond<ExtentSearch8x32, Bottom, searchRowsExactAt<Bottom, ExtentSearch8x32, Differs>>(
        image, value, 0, rects, second, offset);
}

// The OtherB entries are the Equals counterparts of OtherA: a position counts when the second
// image's paired pixel matches value in the masked bits.
std::int32_t findBottomOtherB8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                               const RectList& rects, const ImageSource8& second, const SIMD::Point& offset)
{
    if (isTrivialMask(mask))
        return findBottomOtherB8Plain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch8, Bottom, scanRowsBottomEqual8>(image, value, mask, rects, second, offset);
}

std::int32_t findBottomOtherB8Plain(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                    const ImageSource8& second, const SIMD::Point& offset)
{
    return searchSecond<ExtentSearch8, Bottom, searchRowsExactAt<Bottom, ExtentSearch8, Equals>>(image, value, 0, rects,
                                                                                                 second, offset);
}

std::int32_t findBottomOtherBMixed(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                                   const RectList& rects, const ImageSource32& second, const SIMD::Point& offset)
{
    if (isTrivialMask(mask))
        return findBottomOtherBMixedPlain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch8x32, Bottom, scanRowsBottomEqualMixed>(image, value, mask, rects, second, offset);
}

std::int32_t findBottomOtherBMixedPlain(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                        const ImageSource32& second, const SIMD::Point& offset)
{
    return searchSecond<ExtentSearch8x32, Bottom, searchRowsExactAt<Bottom, ExtentSearch8x32, Equals>>(
        image, value, 0, rects, second, offset);
}

// Without a suffix, OtherB is the all 32-bit form, unlike OtherA, whose unsuffixed form is mixed;
// the mixed equality search carries the suffix Mixed. The mask is 32 bits wide here and can select
// any byte of the pixel.
std::int32_t findBottomOtherB(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                              const RectList& rects, const ImageSource32& second, const SIMD::Point& offset)
{
    if (isTrivialMask(mask))
        return findBottomOtherBPlain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch32, Bottom, scanRowsBottomEqual32>(image, value, mask, rects, second, offset);
}

std::int32_t findBottomOtherBPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                   const ImageSource32& second, const SIMD::Point& offset)
{
    return searchSecond<ExtentSearch32, Bottom, searchRowsExactAt<Bottom, ExtentSearch32, Equals>>(
        image, value, 0, rects, second, offset);
}

// The column found belongs to the searched image, and a block hit gives the first column of a
// block placed by the searched image's alignment, wherever the second image lies.
std::int32_t findLeftOtherA8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                             const RectList& rects, const ImageSource8& second, const SIMD::Point& offset)
{
    if (isTrivialMask(mask))
        return findLeftOtherA8Plain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch8, Left, scanColumnsLeftDiffers8>(image, value, mask, rects, second, offset);
}

std::int32_t findLeftOtherA8Plain(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                  const ImageSource8& second, const SIMD::Point& offset)
{
    return searchSecond<ExtentSearch8, Left, searchColumnsExactAt<Left, ExtentSearch8, Differs>>(image, value, 0, rects,
                                                                                                 second, offset);
}

// Because the searched pixels are 8 bits wide, one block spans 32 columns although 32-bit pixels
// are compared. The result can lie up to 31 columns left of the qualifying position, not 7.
std::int32_t findLeftOtherA(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                            const RectList& rects, const ImageSource32& second, const SIMD::Point& offset)
{
    if (isTrivialMask(mask))
        return findLeftOtherAPlain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch8x32, Left, scanColumnsLeftDiffersMixed>(image, value, mask, rects, second, offset);
}

std::int32_t findLeftOtherAPlain(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                 const ImageSource32& second, const SIMD::Point& offset)
{
    return searchSecond<ExtentSearch8x32, Left, searchColumnsExactAt<Left, ExtentSearch8x32, Differs>>(
        image, value, 0, rects, second, offset);
}

std::int32_t findLeftOtherB8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                             const RectList& rects, const ImageSource8& second, const SIMD::Point& offset)
{
    if (isTrivialMask(mask))
        return findLeftOtherB8Plain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch8, Left, scanColumnsLeftEqual8>(image, value, mask, rects, second, offset);
}

std::int32_t findLeftOtherB8Plain(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                  const ImageSource8& second, const SIMD::Point& offset)
{
    return searchSecond<ExtentSearch8, Left, searchColumnsExactAt<Left, ExtentSearch8, Equals>>(image, value, 0, rects,
                                                                                                second, offset);
}

std::int32_t findLeftOtherBMixed(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                                 const RectList& rects, const ImageSource32& second, const SIMD::Point& offset)
{
    if (isTrivialMask(mask))
        return findLeftOtherBMixedPlain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch8x32, Left, scanColumnsLeftEqualMixed>(image, value, mask, rects, second, offset);
}

std::int32_t findLeftOtherBMixedPlain(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                      const ImageSource32& second, const SIMD::Point& offset)
{
    return searchSecond<ExtentSearch8x32, Left, searchColumnsExactAt<Left, ExtentSearch8x32, Equals>>(
        image, value, 0, rects, second, offset);
}

// Both images are 32-bit, so a block covers eight columns and the result lies at most 7 columns
// left of the first match.
std::int32_t findLeftOtherB(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                            const RectList& rects, const ImageSource32& second, const SIMD::Point& offset)
{
    if (isTrivialMask(mask))
        return findLeftOtherBPlain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch32, Left, scanColumnsLeftEqual32>(image, value, mask, rects, second, offset);
}

std::int32_t findLeftOtherBPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                 const ImageSource32& second, const SIMD::Point& offset)
{
    return searchSecond<ExtentSearch32, Left, searchColumnsExactAt<Left, ExtentSearch32, Equals>>(
        image, value, 0, rects, second, offset);
}

// The last column of the hit block is reported, up to 31 columns right of the last position whose
// paired pixel differs. The second-image column searches have no variant with exact columns.
std::int32_t findRightOtherA8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                              const RectList& rects, const ImageSource8& second, const SIMD::Point& offset)
{
    if (isTrivialMask(mask))
        return findRightOtherA8Plain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch8, Right, scanColumnsRightDiffers8>(image, value, mask, rects, second, offset);
}

std::int32_t findRightOtherA8Plain(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                   const ImageSource8& second, const SIMD::Point& offset)
{
    return searchSecond<ExtentSearch8, Right, searchColumnsExactAt<Right, ExtentSearch8, Differs>>(
        image, value, 0, rects, second, offset);
}

std::int32_t findRightOtherA(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                             const RectList& rects, const ImageSource32& second, const SIMD::Point& offset)
{
    if (isTrivialMask(mask))
        return findRightOtherAPlain(image, value, rects, second, offset);
    // The kernel's operation type has to be the one searchSecond builds: ExtentSearch8x32 makes
    // Key 32 bits, so the test takes the second pair, mask2 and maskedValue2, and reads the second
    // image at its real pixel width.
    return searchSecond<ExtentSearch8x32, Right, scanColumnsRightDiffersMixed>(image, value, mask, rects, second,
                                                                               offset);
}

std::int32_t findRightOtherAPlain(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                  const ImageSource32& second, const SIMD::Point& offset)
{
    return searchSecond<ExtentSearch8x32, Right, searchColumnsExactAt<Right, ExtentSearch8x32, Differs>>(
        image, value, 0, rects, second, offset);
}

std::int32_t findRightOtherB8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                              const RectList& rects, const ImageSource8& second, const SIMD::Point& offset)
{
    if (isTrivialMask(mask))
        return findRightOtherB8Plain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch8, Right, scanColumnsRightEqual8>(image, value, mask, rects, second, offset);
}

std::int32_t findRightOtherB8Plain(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                   const ImageSource8& second, const SIMD::Point& offset)
{
    return searchSecond<ExtentSearch8, Right, searchColumnsExactAt<Right, ExtentSearch8, Equals>>(
        image, value, 0, rects, second, offset);
}

std::int32_t findRightOtherBMixed(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                                  const RectList& rects, const ImageSource32& second, const SIMD::Point& offset)
{
    if (isTrivialMask(mask))
        return findRightOtherBMixedPlain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch8x32, Right, scanColumnsRightEqualMixed>(image, value, mask, rects, second, offset);
}

std::int32_t findRightOtherBMixedPlain(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                       const ImageSource32& second, const SIMD::Point& offset)
{
    return searchSecond<ExtentSearch8x32, Right, searchColumnsExactAt<Right, ExtentSearch8x32, Equals>>(
        image, value, 0, rects, second, offset);
}

// Counts positions whose paired pixel equals value in the masked bits. A match in a block over
// columns 40 to 47 gives 47, even when only the pixel paired with column 41 matches.
std::int32_t findRightOtherB(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                             const RectList& rects, const ImageSource32& second, const SIMD::Point& offset)
{
    if (isTrivialMask(mask))
        return findRightOtherBPlain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch32, Right, scanColumnsRightEqual32>(image, value, mask, rects, second, offset);
}

std::int32_t findRightOtherBPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                  const ImageSource32& second, const SIMD::Point& offset)
{
    return searchSecond<ExtentSearch32, Right, searchColumnsExactAt<Right, ExtentSearch32, Equals>>(
        image, value, 0, rects, second, offset);
}

// Rows are exact here as well: the result is the first row of the searched image with a position
// whose paired second-image pixel differs in the masked bits.
std::int32_t findTopOtherA8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                            const RectList& rects, const ImageSource8& second, const SIMD::Point& offset)
{
    if (isTrivialMask(mask))
        return findTopOtherA8Plain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch8, Top, scanRowsTopDiffers8>(image, value, mask, rects, second, offset);
}

std::int32_t findTopOtherA8Plain(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                 const ImageSource8& second, const SIMD::Point& offset)
{
    return searchSecond<ExtentSearch8, Top, searchRowsExactAt<Top, ExtentSearch8, Differs>>(image, value, 0, rects,
                                                                                            second, offset);
}

// The low byte alone decides in the masked form. With mask 0x0F and value 0x00000003, a second
// pixel 0x12345673 reduces to 3 and does not count, while 0x00000004 does.
std::int32_t findTopOtherA(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                           const RectList& rects, const ImageSource32& second, const SIMD::Point& offset)
{
    if (isTrivialMask(mask))
        return findTopOtherAPlain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch8x32, Top, scanRowsTopDiffersMixed>(image, value, mask, rects, second, offset);
}

std::int32_t findTopOtherAPlain(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                const ImageSource32& second, const SIMD::Point& offset)
{
    return searchSecond<ExtentSearch8x32, Top, searchRowsExactAt<Top, ExtentSearch8x32, Differs>>(
        image, value, 0, rects, second, offset);
}

std::int32_t findTopOtherB8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                            const RectList& rects, const ImageSource8& second, const SIMD::Point& offset)
{
    if (isTrivialMask(mask))
        return findTopOtherB8Plain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch8, Top, scanRowsTopEqual8>(image, value, mask, rects, second, offset);
}

std::int32_t findTopOtherB8Plain(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                 const ImageSource8& second, const SIMD::Point& offset)
{
    return searchSecond<ExtentSearch8, Top, searchRowsExactAt<Top, ExtentSearch8, Equals>>(image, value, 0, rects,
                                                                                           second, offset);
}

// Equality on the low byte of a 32-bit second pixel: with mask 0x0F and value 0x00000003, a pixel
// 0x12345673 counts although its other bits differ from value.
std::int32_t findTopOtherBMixed(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                                const RectList& rects, const ImageSource32& second, const SIMD::Point& offset)
{
    if (isTrivialMask(mask))
        return findTopOtherBMixedPlain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch8x32, Top, scanTopOtherBMixed>(image, value, mask, rects, second, offset);
}

std::int32_t findTopOtherBMixedPlain(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                     const ImageSource32& second, const SIMD::Point& offset)
{
    return searchSecond<ExtentSearch8x32, Top, searchRowsExactAt<Top, ExtentSearch8x32, Equals>>(image, value, 0, rects,
                                                                                                 second, offset);
}

// The second image may share memory with the searched one, because the search writes to neither.
std::int32_t findTopOtherB(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                           const RectList& rects, const ImageSource32& second, const SIMD::Point& offset)
{
    if (isTrivialMask(mask))
        return findTopOtherBPlain(image, value, rects, second, offset);
    return searchSecond<ExtentSearch32, Top, scanTopOtherB>(image, value, mask, rects, second, offset);
}

std::int32_t findTopOtherBPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                const ImageSource32& second, const SIMD::Point& offset)
{
    // All 32 bits must match here, top byte included; a caller that wants to ignore a byte has to
    // go through findTopOtherB with a mask that leaves it out.
    return searchSecond<ExtentSearch32, Top, searchRowsExactAt<Top, ExtentSearch32, Equals>>(image, value, 0, rects,
                                                                                             second, offset);
}

} // namespace SIMD::Raster
