// A pixel p qualifies when (p AND m) differs from (v AND m), or equals it; in
// the second-image searches p is the second image's pixel paired with the
// searched pixel.
//
// The extent searches: inside a RectList of an 8-bit or 32-bit image, the
// extreme row (bottom: largest, top: smallest) or column (left: smallest,
// right: largest) that holds a qualifying pixel, in image coordinates after
// the list's offset and the clipping to the image; INT_MIN when none does,
// the image (or the second image) is not valid or the list covers nothing.
//
// Groups: differs (find<Dir>, find<Dir>8), exact (find<Dir>Exact...) and
// equal (find<Dir>Equal...) test the image's own pixels; OtherA (differs)
// and OtherB (equals) the second image's pixel paired with each searched
// pixel, the searched image's own pixels never taking part.
//
// Rows are exact. Columns are tested one at a time, or in blocks of 32
// bytes of every row (32 pixels of an 8-bit image, 8 of a 32-bit one)
// wherever a whole block fits in the rectangle and its first pixel in the
// rectangle's top row is 32-byte aligned. The exact group reports the exact
// column; the others report a block hit at the block's first column (left)
// or last (right): in a library-allocated image the hit rounded down to a
// multiple of the block width, or its aligned group's last column.
//
// Channel masks 0 and all ones (0xFF, 0xFFFFFFFF) go to the plain entry,
// which compares whole pixels; in the 8-bit-mask searches over a 32-bit
// second image (OtherA, OtherBMixed) any other mask selects bits of the
// pixel's low byte only. Second image: for lists of one rectangle (types
// 0, 1) offset is the second-image pixel of the rectangle's top-left corner;
// for lists of rectangles (types 2, 3) it is the displacement itself.
// Pixels without a paired second-image pixel never qualify.
//
// Only pixels are read; nothing but std::bad_alloc is thrown.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/coordinate/register_types.h"
#include "lib/simd/image/base/image_source.h"
#include "lib/simd/image/base/raster_operation/raster_operation.h"
#include "lib/simd/image/base/raster_operation/rect_list.h"

#include <cstdint>
#include <limits>

namespace SIMD::Raster {

// The extent of one search, the framework's statistics of a search run: a
// row or column, INT_MIN while nothing is found. A part's cell is merged
// into the caller's by +=, which keeps the larger (bottom, right) or the
// smaller (top, left) as the caller's cell says.
struct ExtentCell {
    static constexpr std::int32_t none = std::numeric_limits<std::int32_t>::min();

    std::int32_t extent = none;
    bool keepsLarger = false;

    ExtentCell& operator+=(const ExtentCell& part)
    {
        if (part.extent != none && (extent == none || (keepsLarger ? part.extent > extent : part.extent < extent)))
            extent = part.extent;
        return *this;
    }
};

// The operation object of one extent search: the searched image's pixel
// type Pixel and the tested second image's SecondPixel (Pixel when the
// search reads no second image or one of its own type).
template <class Pixel_, class SecondPixel_ = Pixel_>
struct ExtentSearch {
    using Pixel = Pixel_;
    using SecondPixel = SecondPixel_;
    using Image = ImageSource<Pixel, 1>;
    using SecondImage = ImageSource<SecondPixel, 1>;
    using Binding = RasterOperation<ExtentSearch, Image, ExtentCell, SecondImage>;

    // Binds image. A channel mask of 0 stands for all ones; the second pair
    // is the mask widened by zero extension and the value under it, the
    // first pair the value's low bits under the mask.
    ExtentSearch(Image& image, const SecondPixel& value, const SecondPixel& channelMask);
    ExtentSearch(const ExtentSearch&) = delete;
    ExtentSearch& operator=(const ExtentSearch&) = delete;

    ExtentSearch* self;
    Binding operation;
    Image* image;
    Pixel mask;
    SecondPixel mask2;
    Pixel maskedValue;
    SecondPixel maskedValue2;
    Pixel allOnes;
    SIMD::TypeYmmI maskVec;         // mask in every lane
    SIMD::TypeYmmI maskedValueVec;  // maskedValue in every lane
    SIMD::TypeYmmI maskedValue2Vec; // maskedValue2 in every SecondPixel lane
    SIMD::TypeYmmI allOnesVec;      // all ones
};

using ExtentSearch8 = ExtentSearch<std::uint8_t>;
using ExtentSearch32 = ExtentSearch<std::uint32_t>;
using ExtentSearch8x32 = ExtentSearch<std::uint8_t, std::uint32_t>;

extern template struct ExtentSearch<std::uint8_t>;
extern template struct ExtentSearch<std::uint32_t>;
extern template struct ExtentSearch<std::uint8_t, std::uint32_t>;

// Searches on one image, with a channel mask (0 or all ones: the plain entry).
std::int32_t findBottom8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                         const RectList& rects);
std::int32_t findBottom(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                        const RectList& rects);
std::int32_t findLeft8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask, const RectList& rects);
std::int32_t findLeft(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                      const RectList& rects);
std::int32_t findRight8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                        const RectList& rects);
std::int32_t findRight(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                       const RectList& rects);
std::int32_t findTop8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask, const RectList& rects);
std::int32_t findTop(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                     const RectList& rects);
std::int32_t findBottomExact8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                              const RectList& rects);
std::int32_t findBottomExact(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                             const RectList& rects);
std::int32_t findLeftExact8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                            const RectList& rects);
std::int32_t findLeftExact(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                           const RectList& rects);
std::int32_t findRightExact8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                             const RectList& rects);
std::int32_t findRightExact(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                            const RectList& rects);
std::int32_t findTopExact8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                           const RectList& rects);
std::int32_t findTopExact(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                          const RectList& rects);
std::int32_t findBottomEqual8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                              const RectList& rects);
std::int32_t findBottomEqual(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                             const RectList& rects);
std::int32_t findLeftEqual8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                            const RectList& rects);
std::int32_t findLeftEqual(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                           const RectList& rects);
std::int32_t findRightEqual8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                             const RectList& rects);
std::int32_t findRightEqual(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                            const RectList& rects);
std::int32_t findTopEqual8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                           const RectList& rects);
std::int32_t findTopEqual(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                          const RectList& rects);

// Plain searches on one image: whole pixels.
std::int32_t findBottomPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects);
std::int32_t findBottomPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects);
std::int32_t findLeftPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects);
std::int32_t findLeftPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects);
std::int32_t findRightPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects);
std::int32_t findRightPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects);
std::int32_t findTopPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects);
std::int32_t findTopPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects);
std::int32_t findBottomExactPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects);
std::int32_t findBottomExactPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects);
std::int32_t findLeftExactPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects);
std::int32_t findLeftExactPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects);
std::int32_t findRightExactPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects);
std::int32_t findRightExactPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects);
std::int32_t findTopExactPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects);
std::int32_t findTopExactPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects);
std::int32_t findBottomEqualPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects);
std::int32_t findBottomEqualPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects);
std::int32_t findLeftEqualPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects);
std::int32_t findLeftEqualPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects);
std::int32_t findRightEqualPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects);
std::int32_t findRightEqualPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects);
std::int32_t findTopEqualPlain8(ImageSource8& image, const std::uint8_t& value, const RectList& rects);
std::int32_t findTopEqualPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects);

// Searches with a second image, with a channel mask (0 or all ones: the plain entry).
std::int32_t findBottomOtherA8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                               const RectList& rects, const ImageSource8& second, const SIMD::Point& offset);
std::int32_t findBottomOtherA(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                              const RectList& rects, const ImageSource32& second, const SIMD::Point& offset);
std::int32_t findBottomOtherB8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                               const RectList& rects, const ImageSource8& second, const SIMD::Point& offset);
std::int32_t findBottomOtherBMixed(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                                   const RectList& rects, const ImageSource32& second, const SIMD::Point& offset);
std::int32_t findBottomOtherB(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                              const RectList& rects, const ImageSource32& second, const SIMD::Point& offset);
std::int32_t findLeftOtherA8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                             const RectList& rects, const ImageSource8& second, const SIMD::Point& offset);
std::int32_t findLeftOtherA(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                            const RectList& rects, const ImageSource32& second, const SIMD::Point& offset);
std::int32_t findLeftOtherB8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                             const RectList& rects, const ImageSource8& second, const SIMD::Point& offset);
std::int32_t findLeftOtherBMixed(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                                 const RectList& rects, const ImageSource32& second, const SIMD::Point& offset);
std::int32_t findLeftOtherB(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                            const RectList& rects, const ImageSource32& second, const SIMD::Point& offset);
std::int32_t findRightOtherA8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                              const RectList& rects, const ImageSource8& second, const SIMD::Point& offset);
std::int32_t findRightOtherA(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                             const RectList& rects, const ImageSource32& second, const SIMD::Point& offset);
std::int32_t findRightOtherB8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                              const RectList& rects, const ImageSource8& second, const SIMD::Point& offset);
std::int32_t findRightOtherBMixed(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                                  const RectList& rects, const ImageSource32& second, const SIMD::Point& offset);
std::int32_t findRightOtherB(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                             const RectList& rects, const ImageSource32& second, const SIMD::Point& offset);
std::int32_t findTopOtherA8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                            const RectList& rects, const ImageSource8& second, const SIMD::Point& offset);
std::int32_t findTopOtherA(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                           const RectList& rects, const ImageSource32& second, const SIMD::Point& offset);
std::int32_t findTopOtherB8(ImageSource8& image, const std::uint8_t& value, const std::uint8_t& mask,
                            const RectList& rects, const ImageSource8& second, const SIMD::Point& offset);
std::int32_t findTopOtherBMixed(ImageSource8& image, const std::uint32_t& value, const std::uint8_t& mask,
                                const RectList& rects, const ImageSource32& second, const SIMD::Point& offset);
std::int32_t findTopOtherB(ImageSource32& image, const std::uint32_t& value, const std::uint32_t& mask,
                           const RectList& rects, const ImageSource32& second, const SIMD::Point& offset);

// Plain searches with a second image: whole second-image pixels.
std::int32_t findBottomOtherA8Plain(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                    const ImageSource8& second, const SIMD::Point& offset);
std::int32_t findBottomOtherAPlain(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                   const ImageSource32& second, const SIMD::Point& offset);
std::int32_t findBottomOtherB8Plain(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                    const ImageSource8& second, const SIMD::Point& offset);
std::int32_t findBottomOtherBMixedPlain(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                        const ImageSource32& second, const SIMD::Point& offset);
std::int32_t findBottomOtherBPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                   const ImageSource32& second, const SIMD::Point& offset);
std::int32_t findLeftOtherA8Plain(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                  const ImageSource8& second, const SIMD::Point& offset);
std::int32_t findLeftOtherAPlain(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                 const ImageSource32& second, const SIMD::Point& offset);
std::int32_t findLeftOtherB8Plain(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                  const ImageSource8& second, const SIMD::Point& offset);
std::int32_t findLeftOtherBMixedPlain(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                      const ImageSource32& second, const SIMD::Point& offset);
std::int32_t findLeftOtherBPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                 const ImageSource32& second, const SIMD::Point& offset);
std::int32_t findRightOtherA8Plain(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                   const ImageSource8& second, const SIMD::Point& offset);
std::int32_t findRightOtherAPlain(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                  const ImageSource32& second, const SIMD::Point& offset);
std::int32_t findRightOtherB8Plain(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                   const ImageSource8& second, const SIMD::Point& offset);
std::int32_t findRightOtherBMixedPlain(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                       const ImageSource32& second, const SIMD::Point& offset);
std::int32_t findRightOtherBPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                  const ImageSource32& second, const SIMD::Point& offset);
std::int32_t findTopOtherA8Plain(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                 const ImageSource8& second, const SIMD::Point& offset);
std::int32_t findTopOtherAPlain(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                const ImageSource32& second, const SIMD::Point& offset);
std::int32_t findTopOtherB8Plain(ImageSource8& image, const std::uint8_t& value, const RectList& rects,
                                 const ImageSource8& second, const SIMD::Point& offset);
std::int32_t findTopOtherBMixedPlain(ImageSource8& image, const std::uint32_t& value, const RectList& rects,
                                     const ImageSource32& second, const SIMD::Point& offset);
std::int32_t findTopOtherBPlain(ImageSource32& image, const std::uint32_t& value, const RectList& rects,
                                const ImageSource32& second, const SIMD::Point& offset);

} // namespace SIMD::Raster
