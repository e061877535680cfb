// A pixel d becomes r, or (d AND NOT c) OR (r AND c) under a channel mask c: r = min(d, s) per byte, or d XOR s.
//
// The combines of a source placed at an offset: the per-byte unsigned
// minimum of destination and source (8-bit and 32-bit pixels, whole or
// under a channel mask, and for 8-bit pixels also only where a mask image
// holds 255), and the exclusive or of 32-bit pixels (whole or under a
// channel mask). xorAtPlain applied twice with the same source restores the
// destination: the undo steps rely on it.
//
// Placement: for a list of one rectangle (types 0, 1) offset is the source
// pixel of the rectangle's top-left corner; for lists of rectangles (types
// 2, 3) it is the displacement from destination to source. Rectangles are
// moved by the list's own offset (types 1, 3) and clipped to the
// destination, the source and the mask image.
//
// A channel mask of 0 or all ones runs the Plain form; a mask image that is
// not valid runs the form without one. The result says that the combine
// ran: false when the destination or the source is not valid or the list
// holds no rectangle, or (mask-image forms) when no rectangle meets the mask
// image; true otherwise, whether or not a pixel changed. A source or mask
// image that shares memory with the destination is read as it was before
// the combine began.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/coordinate/register_types.h"
#include "lib/simd/image/base/image_source.h"
#include "lib/simd/image/base/raster_operation/raster_operation.h"
#include "lib/simd/image/base/raster_operation/rect_list.h"

#include <cstdint>

namespace SIMD::Raster {

// The operation object of one minimum or exclusive-or call, for 8-bit or
// 32-bit pixels.
template <class Pixel>
struct OffsetOperation {
    using Image = ImageSource<Pixel, 1>;
    using Binding = RasterOperation<OffsetOperation, Image>;

    // Binds dst; channel is the channel mask (0 in the Plain forms).
    OffsetOperation(Image& dst, const Pixel& channel);
    OffsetOperation(const OffsetOperation&) = delete;
    OffsetOperation& operator=(const OffsetOperation&) = delete;

    Binding operation;
    Pixel fullValue; // all ones: the mask-image value that selects a pixel
    Pixel channelMask;
    SIMD::TypeYmmI channelMaskBlock; // channelMask in every lane
};

extern template struct OffsetOperation<std::uint8_t>;
extern template struct OffsetOperation<std::uint32_t>;

bool minAtInMask8(ImageSource8& dst, const std::uint8_t& channelMask, const RectList& list, const ImageSource8& src,
                  const SIMD::Point& offset, const ImageSource8& maskImage);
bool minAtPlainInMask8(ImageSource8& dst, const RectList& list, const ImageSource8& src, const SIMD::Point& offset,
                       const ImageSource8& maskImage);
bool minAt8(ImageSource8& dst, const std::uint8_t& channelMask, const RectList& list, const ImageSource8& src,
            const SIMD::Point& offset);
bool minAtPlain8(ImageSource8& dst, const RectList& list, const ImageSource8& src, const SIMD::Point& offset);
bool minAt(ImageSource32& dst, const std::uint32_t& channelMask, const RectList& list, const ImageSource32& src,
           const SIMD::Point& offset);
bool minAtPlain(ImageSource32& dst, const RectList& list, const ImageSource32& src, const SIMD::Point& offset);
bool xorAt(ImageSource32& dst, const std::uint32_t& channelMask, const RectList& list, const ImageSource32& src,
           const SIMD::Point& offset);
bool xorAtPlain(ImageSource32& dst, const RectList& list, const ImageSource32& src, const SIMD::Point& offset);

} // namespace SIMD::Raster
