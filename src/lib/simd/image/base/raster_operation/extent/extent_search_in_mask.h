// A pixel counts when it qualifies for its group's search (extent_search.h)
// and its mask-image pixel, at the same position, equals all ones.
//
// The extent searches inside a mask image: the searches of extent_search.h
// limited to the pixels where a mask image of the searched image's pixel
// type (0xFF or 0xFFFFFFFF) is set; the mask image lies on the searched
// image without offset, also in the second-image searches, and a mask
// smaller than the searched image limits the search. INT_MIN when nothing
// counts, the searched or the second image is not valid, or the list covers
// nothing.
//
// Forms: find<Dir>ExactInMask (32-bit), find<Dir>EqualInMask8 and
// find<Dir>EqualInMask take a channel mask; 0 or all ones go to the
// find<Dir>...PlainInMask form, which compares whole pixels. A mask image
// that is not valid is no error: the form with a channel mask runs the
// search of the same name without InMask (same channel mask), the plain
// form the plain search. Second image: OtherA (differs, 8/32), OtherB8,
// OtherBMixed and OtherB (equals), placed by offset as in extent_search.h;
// in the 8/32 forms 0xFF is a trivial mask and compares the whole word.
//
// Columns: exact in every search with a channel mask and in the one-image
// plain forms; the second-image plain forms report a hit inside a tested
// block at the block's first (left) or last (right) column, as the
// second-image searches without a mask image do. Rows are exact.
//
// Only pixels are read; nothing but std::bad_alloc is thrown.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/image/base/image_source.h"
#include "lib/simd/image/base/raster_operation/rect_list.h"

#include <cstdint>

namespace SIMD::Raster {

// Parameters keep one order throughout: searched image, value, channel mask, rectangles, second
// image with its offset, mask image last. Value and channel mask share a type here, so a call with
// the two swapped still compiles and runs a different search.
std::int32_t findBottomExactInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                                   const RectList& rects, const ImageSource32& maskImage);
// With a valid mask image this gives the same result as findBottomExactInMask called with a
// channel mask of 0 or 0xFFFFFFFF, because those calls end here.
std::int32_t findBottomExactPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                        const ImageSource32& maskImage);
// A channel mask of 0 does not mean that every pixel matches. With mask 0 and value 0x00112233 the
// call becomes the plain search, and the top byte takes part in the comparison like the other
// three.
std::int32_t findLeftExactInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                                 const RectList& rects, const ImageSource32& maskImage);
// A mask pixel must have all 32 bits set. 0x00FFFFFF and 0xFF000000 both leave the pixel out, so a
// mask drawn with only its colour or only its top byte filled selects nothing.
std::int32_t findLeftExactPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                      const ImageSource32& maskImage);
// A smaller mask image caps the result: with a searched image 100 pixels wide and a mask 60 wide,
// columns 60 to 99 cannot count, and the highest column returned is 59.
std::int32_t findRightExactInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                                  const RectList& rects, const ImageSource32& maskImage);
// The result is the column of the hit itself, not the one after it. A left result of 10 and a
// right result of 19 span 19 - 10 + 1 = 10 columns.
std::int32_t findRightExactPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                       const ImageSource32& maskImage);
// Test for INT_MIN before doing arithmetic with a result, since INT_MIN - 1 overflows a signed
// integer. Given the same arguments, the four directions look for the same pixels, so when one
// finds nothing the others find nothing either.
std::int32_t findTopExactInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                                const RectList& rects, const ImageSource32& maskImage);
// Keep two cases apart: a valid mask image with no pixel set yields INT_MIN, while a mask image
// that is not valid lifts the restriction and can yield a row. A caller that wants no hit without
// a mask has to check the mask first.
std::int32_t findTopExactPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                     const ImageSource32& maskImage);
// Value and channel mask are bytes here, and wider integers are narrowed on the way in. A mask of
// 0x1FF arrives as 0xFF and one of 0x100 as 0, and both then select the plain search.
std::int32_t findBottomEqualInMask8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                                    const RectList& rects, const ImageSource8& maskImage);
// The mask image is not a coverage scale: 0xFF admits a pixel, while 0xFE or 0x80 excludes it just
// as 0 does. Soft edges of a graded mask therefore fall outside the search.
std::int32_t findBottomEqualPlainInMask8(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                         const ImageSource8& maskImage);
// Example for one row: if columns 3, 9 and 12 match the value and the mask image is set from 8 to
// 20, column 3 is dropped and the result is 9.
std::int32_t findLeftEqualInMask8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                                  const RectList& rects, const ImageSource8& maskImage);
std::int32_t findLeftEqualPlainInMask8(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                       const ImageSource8& maskImage);
// The rectangles and the mask image both have to admit a pixel. With matches at columns 9 and 12
// and a mask set from 8 to 10, the result is 9, even if the rectangles reach further right.
std::int32_t findRightEqualInMask8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                                   const RectList& rects, const ImageSource8& maskImage);
std::int32_t findRightEqualPlainInMask8(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                        const ImageSource8& maskImage);
// The searched image is taken by non-const reference although its pixels are only read, so a const
// image or a temporary cannot be passed for it. The mask image is const and has no such limit.
std::int32_t findTopEqualInMask8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                                 const RectList& rects, const ImageSource8& maskImage);
std::int32_t findTopEqualPlainInMask8(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                      const ImageSource8& maskImage);
// The signature equals that of findBottomExactInMask, so exchanging the two names compiles but
// changes which pixels qualify.
std::int32_t findBottomEqualInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                                   const RectList& rects, const ImageSource32& maskImage);
std::int32_t findBottomEqualPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                        const ImageSource32& maskImage);
std::int32_t findLeftEqualInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                                 const RectList& rects, const ImageSource32& maskImage);
// No block rounding applies here: the column is exact even without a channel mask, unlike in the
// plain forms that read a second image.
std::int32_t findLeftEqualPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                      const ImageSource32& maskImage);
std::int32_t findRightEqualInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                                  const RectList& rects, const ImageSource32& maskImage);
std::int32_t findRightEqualPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                       const ImageSource32& maskImage);
std::int32_t findTopEqualInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                                const RectList& rects, const ImageSource32& maskImage);
std::int32_t findTopEqualPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                     const ImageSource32& maskImage);
// The value is as wide as a pixel of the second image, while the channel mask and the mask image
// follow the 8-bit searched image.
std::int32_t findBottomOtherAInMask(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                                    const RectList& rects, const ImageSource32& second, const SIMD::Point& offset,
                                    const ImageSource8& maskImage);
// Whole words are compared: 0x01000005 differs from value 0x00000005 although their low bytes
// agree.
std::int32_t findBottomOtherAPlainInMask(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                         const ImageSource32& second, const SIMD::Point& offset,
                                         const ImageSource8& maskImage);
// The column is exact for channel masks such as 0x0F. With 0 or 0xFF the call goes to the plain
// form and takes over its block rounding, so a caller that needs the exact column cannot rely on
// this name alone.
std::int32_t findLeftOtherAInMask(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                                  const RectList& rects, const ImageSource32& second, const SIMD::Point& offset,
                                  const ImageSource8& maskImage);
// If a tested block spans columns 8 to 15 and the first hit lies at 11, the result is 8. It can
// lie left of the true column, but not right of it.
std::int32_t findLeftOtherAPlainInMask(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                       const ImageSource32& second, const SIMD::Point& offset,
                                       const ImageSource8& maskImage);
// The offset places the second image only. The searched pixel at (20, 7) is checked against mask
// pixel (20, 7) whatever the offset is.
std::int32_t findRightOtherAInMask(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                                   const RectList& rects, const ImageSource32& second, const SIMD::Point& offset,
                                   const ImageSource8& maskImage);
// The rounding goes outward here too: a hit at column 11 in a block from 8 to 15 gives 15.
// Together with the left search, the width can come out too large but not too small.
std::int32_t findRightOtherAPlainInMask(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                        const ImageSource32& second, const SIMD::Point& offset,
                                        const ImageSource8& maskImage);
std::int32_t findTopOtherAInMask(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                                 const RectList& rects, const ImageSource32& second, const SIMD::Point& offset,
                                 const ImageSource8& maskImage);
std::int32_t findTopOtherAPlainInMask(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                      const ImageSource32& second, const SIMD::Point& offset,
                                      const ImageSource8& maskImage);
// The second image and the mask image have the same type in this group, so swapping them compiles.
// The one before the offset is compared with the value, the last one limits the search.
std::int32_t findBottomOtherB8InMask(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                                     const RectList& rects, const ImageSource8& second, const SIMD::Point& offset,
                                     const ImageSource8& maskImage);
std::int32_t findBottomOtherB8PlainInMask(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                          const ImageSource8& second, const SIMD::Point& offset,
                                          const ImageSource8& maskImage);
std::int32_t findLeftOtherB8InMask(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                                   const RectList& rects, const ImageSource8& second, const SIMD::Point& offset,
                                   const ImageSource8& maskImage);
// The column returned is a block edge and need not hold a counting pixel; the mask image may even
// be clear there. Do not read the pixel at that column as the hit.
std::int32_t findLeftOtherB8PlainInMask(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                        const ImageSource8& second, const SIMD::Point& offset,
                                        const ImageSource8& maskImage);
std::int32_t findRightOtherB8InMask(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                                    const RectList& rects, const ImageSource8& second, const SIMD::Point& offset,
                                    const ImageSource8& maskImage);
std::int32_t findRightOtherB8PlainInMask(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                         const ImageSource8& second, const SIMD::Point& offset,
                                         const ImageSource8& maskImage);
std::int32_t findTopOtherB8InMask(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                                  const RectList& rects, const ImageSource8& second, const SIMD::Point& offset,
                                  const ImageSource8& maskImage);
std::int32_t findTopOtherB8PlainInMask(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                       const ImageSource8& second, const SIMD::Point& offset,
                                       const ImageSource8& maskImage);
// The parameter list matches findBottomOtherAInMask, but the test is the opposite one: equal
// instead of different.
std::int32_t findBottomOtherBMixedInMask(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                                         const RectList& rects, const ImageSource32& second, const SIMD::Point& offset,
                                         const ImageSource8& maskImage);
// A second-image word of 0x01000005 does not count for value 0x00000005, since the upper three
// bytes are compared as well.
std::int32_t findBottomOtherBMixedPlainInMask(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                              const ImageSource32& second, const SIMD::Point& offset,
                                              const ImageSource8& maskImage);
std::int32_t findLeftOtherBMixedInMask(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                                       const RectList& rects, const ImageSource32& second, const SIMD::Point& offset,
                                       const ImageSource8& maskImage);
std::int32_t findLeftOtherBMixedPlainInMask(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                            const ImageSource32& second, const SIMD::Point& offset,
                                            const ImageSource8& maskImage);
std::int32_t findRightOtherBMixedInMask(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                                        const RectList& rects, const ImageSource32& second, const SIMD::Point& offset,
                                        const ImageSource8& maskImage);
// Treat the result as an outer bound, as in findRightOtherAPlainInMask.
std::int32_t findRightOtherBMixedPlainInMask(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                             const ImageSource32& second, const SIMD::Point& offset,
                                             const ImageSource8& maskImage);
std::int32_t findTopOtherBMixedInMask(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                                      const RectList& rects, const ImageSource32& second, const SIMD::Point& offset,
                                      const ImageSource8& maskImage);
std::int32_t findTopOtherBMixedPlainInMask(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                           const ImageSource32& second, const SIMD::Point& offset,
                                           const ImageSource8& maskImage);
// Every image here is 32-bit, and value and channel mask are too, so the compiler catches neither
// of the two possible swaps.
std::int32_t findBottomOtherBInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                                    const RectList& rects, const ImageSource32& second, const SIMD::Point& offset,
                                    const ImageSource32& maskImage);
std::int32_t findBottomOtherBPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                         const ImageSource32& second, const SIMD::Point& offset,
                                         const ImageSource32& maskImage);
// Channel mask 0x00FFFFFF gives the exact column, whereas 0xFFFFFFFF may give the first column of
// a block. Changing the mask can thus move the result even where the same pixels count.
std::int32_t findLeftOtherBInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                                  const RectList& rects, const ImageSource32& second, const SIMD::Point& offset,
                                  const ImageSource32& maskImage);
std::int32_t findLeftOtherBPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                       const ImageSource32& second, const SIMD::Point& offset,
                                       const ImageSource32& maskImage);
std::int32_t findRightOtherBInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                                   const RectList& rects, const ImageSource32& second, const SIMD::Point& offset,
                                   const ImageSource32& maskImage);
std::int32_t findRightOtherBPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                        const ImageSource32& second, const SIMD::Point& offset,
                                        const ImageSource32& maskImage);
// The two extra images fail differently: a second image that is not valid ends in INT_MIN, a mask
// image that is not valid only removes the limit.
std::int32_t findTopOtherBInMask(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                                 const RectList& rects, const ImageSource32& second, const SIMD::Point& offset,
                                 const ImageSource32& maskImage);
// Rows are not rounded, so a rectangle built from the four plain searches is tight at top and
// bottom and may be wider than the counting pixels at its sides.
std::int32_t findTopOtherBPlainInMask(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                      const ImageSource32& second, const SIMD::Point& offset,
                                      const ImageSource32& maskImage);

} // namespace SIMD::Raster
