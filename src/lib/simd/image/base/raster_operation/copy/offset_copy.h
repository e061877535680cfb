// A written pixel d becomes s, or (d AND NOT c) OR (s AND c) under a channel mask c.
//
// The offset copy: a source image placed at an offset over a destination
// image is copied into it inside the rectangles of a RectList, whole pixels
// or under a channel mask, for 32-bit images also skipping the transparent
// source word 0, writing only where a mask image holds all ones, or both.
//
// Placement: for a list of one rectangle (types 0, 1) offset is the source
// pixel of the rectangle's top-left corner; for lists of rectangles (types
// 2, 3) it is the displacement from destination to source. Rectangles are
// moved by the list's own offset (types 1, 3) and clipped to the
// destination, the source and the mask image.
//
// A channel mask of 0 or all ones copies whole pixels; a mask image that is
// not valid is no mask image. The result says that the copy ran: false when
// an image is not valid or the list holds no rectangle, or (mask-image
// forms) when no rectangle meets the mask image; true otherwise, whether or
// not a pixel changed. Source or mask image may share memory with the
// destination: the copy then reads them as they were before it began.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/coordinate/register_types.h"
#include "lib/simd/image/base/image_source.h"
#include "lib/simd/image/base/raster_operation/raster_operation.h"
#include "lib/simd/image/base/raster_operation/rect_list.h"

#include <cstdint>

namespace SIMD::Raster {

// The operation object of one offset copy call, for 8-bit or 32-bit pixels.
template <class Pixel>
struct OffsetCopyOperation {
    using Image = ImageSource<Pixel, 1>;
    using Binding = RasterOperation<OffsetCopyOperation, Image>;

    // Binds dst; channel is the channel mask (all ones in the plain forms).
    OffsetCopyOperation(Image& dst, const Pixel& channel);
    OffsetCopyOperation(const OffsetCopyOperation&) = delete;
    OffsetCopyOperation& operator=(const OffsetCopyOperation&) = delete;

    OffsetCopyOperation* params;
    Binding operation;
    Pixel channelMask;
    Pixel maskOnValue;                // the mask-image word that allows a write
    SIMD::TypeYmmI zeroVector;        // 32 zero bytes
    SIMD::TypeYmmI channelMaskVector; // channelMask in every lane
};

extern template struct OffsetCopyOperation<unsigned char>;
extern template struct OffsetCopyOperation<unsigned int>;

bool copyAt8(ImageSource8& dst, const std::uint8_t& mask, const RectList& rects, const ImageSource8& src,
             const SIMD::Point& offset);
bool copyAtPlain8(ImageSource8& dst, const RectList& rects, const ImageSource8& src, const SIMD::Point& offset);

bool copyAt(ImageSource32& dst, const std::uint32_t& mask, const RectList& rects, const ImageSource32& src,
            const SIMD::Point& offset);
bool copyAtPlain(ImageSource32& dst, const RectList& rects, const ImageSource32& src, const SIMD::Point& offset);
bool copyAtInMask(ImageSource32& dst, const std::uint32_t& mask, const RectList& rects, const ImageSource32& src,
                  const SIMD::Point& offset, const ImageSource32& maskImage);
bool copyAtPlainInMask(ImageSource32& dst, const RectList& rects, const ImageSource32& src, const SIMD::Point& offset,
                       const ImageSource32& maskImage);
bool copyAtTransparent(ImageSource32& dst, const std::uint32_t& mask, const RectList& rects, const ImageSource32& src,
                       const SIMD::Point& offset);
bool copyAtPlainTransparent(ImageSource32& dst, const RectList& rects, const ImageSource32& src,
                            const SIMD::Point& offset);
bool copyAtTransparentInMask(ImageSource32& dst, const std::uint32_t& mask, const RectList& rects,
                             const ImageSource32& src, const SIMD::Point& offset, const ImageSource32& maskImage);
bool copyAtPlainTransparentInMask(ImageSource32& dst, const RectList& rects, const ImageSource32& src,
                                  const SIMD::Point& offset, const ImageSource32& maskImage);

} // namespace SIMD::Raster
