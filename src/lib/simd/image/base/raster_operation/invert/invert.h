// A selected pixel p becomes NOT p, or p XOR m under a channel mask m.
//
// The inverts: bits of the pixels of an 8-bit or 32-bit image are
// complemented over a RectList, the bits of a channel mask or all bits, in
// every pixel or only where a mask image of the same pixel type holds all
// ones (mask pixel (x, y) governs destination pixel (x, y); the list's
// offset moves the rectangles, never the mask image).
//
// A channel mask of 0 or all ones runs the Plain form; a mask image that is
// not valid runs the form without one. The result is true when some
// rectangle, moved by the list's offset, overlaps the destination (and, in
// the mask-image forms, the mask image), whether or not a pixel was
// selected; false when the destination is not valid or no rectangle does.
// A mask image that shares memory with the destination is read as it was
// before the invert began.
#pragma once

#include "lib/simd/coordinate/register_types.h"
#include "lib/simd/image/base/image_source.h"
#include "lib/simd/image/base/raster_operation/raster_operation.h"
#include "lib/simd/image/base/raster_operation/rect_list.h"

#include <cstdint>

namespace SIMD::Raster {

// The operation object of one invert call, for 8-bit or 32-bit pixels.
template <class Pixel>
struct InvertOperation {
    using Image = ImageSource<Pixel, 1>;
    using Binding = RasterOperation<InvertOperation, Image>;

    // Binds dst; channel is the caller's channel mask (0 in the Plain forms).
    // A mask of 0 is kept as all ones.
    InvertOperation(Image& dst, const Pixel& channel);
    InvertOperation(const InvertOperation&) = delete;
    InvertOperation& operator=(const InvertOperation&) = delete;

    Binding operation;
    Image& image;
    Pixel selectingValue; // all ones: the mask-image value that selects a pixel
    Pixel channelMask;
    SIMD::TypeYmmI maskBlock; // the caller's channel mask in every lane
    SIMD::TypeYmmI onesBlock; // all bits set
};

extern template struct InvertOperation<std::uint8_t>;
extern template struct InvertOperation<std::uint32_t>;

bool invert8(ImageSource8& dst, const std::uint8_t& channelMask, const RectList& list);
bool invertInMask8(ImageSource8& dst, const std::uint8_t& channelMask, const RectList& list,
                   const ImageSource8& maskImage);
bool invertPlain8(ImageSource8& dst, const RectList& list);
bool invertPlainInMask8(ImageSource8& dst, const RectList& list, const ImageSource8& maskImage);
bool invert(ImageSource32& dst, const std::uint32_t& channelMask, const RectList& list);
bool invertInMask(ImageSource32& dst, const std::uint32_t& channelMask, const RectList& list,
                  const ImageSource32& maskImage);
bool invertPlain(ImageSource32& dst, const RectList& list);
bool invertPlainInMask(ImageSource32& dst, const RectList& list, const ImageSource32& maskImage);

} // namespace SIMD::Raster
