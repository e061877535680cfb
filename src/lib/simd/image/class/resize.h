// Resizing of 8-bit and ARGB images to a requested size by one of twelve
// filters, each an entry of its own, and the dispatch by ResizeType.
//
// Every entry: "src.isNull" when the source is not valid, then
// "size.isEmpty" when the requested size is, under the entry's own name and
// line, with nothing touched. Then the destination gets the requested size
// (a destination of that size that is not the source keeps its buffer),
// every pixel of it is written from the source, and its changed flag is set,
// also when an error passes on. The work is split into row stripes when both
// images' parallel flags are set (read before anything is re-created).
//
// Positions are corner-aligned: destination column x samples the source at
// x × (source width / destination width), in single precision, with no
// half-pixel offset; a filter keeps its taps when reducing (no widening) and
// taps beyond an edge repeat the edge pixel. ARGB channels are filtered
// alike and independently, alpha included, and the premultiplied flag is
// left as it was.
//
// The destination may be the source (or view the source's buffer): the new
// buffer is created first and filled from the untouched pixels, and only then
// exchanged, so when the creation fails the image keeps its pixels. A
// destination that views foreign memory can be written only in place of
// itself at its own size; otherwise it fails with its buffer's error.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"

#include <cstdint>

namespace SIMD::Raster {

class Image8;
class ImageARGB32;

enum class ResizeType : std::int32_t {
    Nearest = 0,           // 1 tap: the pixel under the position, truncated
    Bilinear = 1,          // 2 taps: the tent filter
    MitchellNetravali = 2, // 4 taps: the cubic with the caller's B and C
    Bicubic = 3,           // 4 taps: Keys cubic convolution, a = -1
    BSpline = 4,           // 4 taps: the cubic B-spline
    CatmullRom = 5,        // 4 taps: Keys cubic convolution, a = -0.5
    Lanczos2 = 6,          // 4 taps
    Lanczos3 = 7,          // 6 taps
    Lanczos4 = 8,          // 8 taps
    Spline16 = 9,          // 4 taps
    Spline36 = 10,         // 6 taps
    Spline64 = 11,         // 8 taps
};

// ResizeType 0.
void resize(Image8& dst, const Image8& src, const SIMD::Size& size);
void resize(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size);

// ResizeType 1.
void resize8_2x2(Image8& dst, const Image8& src, const SIMD::Size& size);
void resize_2x2(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size);

// ResizeType 2 with B = b and C = c (no range imposed).
void resize8_4x4(Image8& dst, const Image8& src, const SIMD::Size& size, const double& b, const double& c);
void resize_4x4(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size, const double& b, const double& c);

// ResizeTypes 3, 4, 5, 6 and 9: resize8_4x4<ResizeType::Bicubic>(...).
template <ResizeType type>
void resize8_4x4(Image8& dst, const Image8& src, const SIMD::Size& size);
template <ResizeType type>
void resize_4x4(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size);

// ResizeTypes 7, 8, 10 and 11.
template <ResizeType type>
void resize8_8x8(Image8& dst, const Image8& src, const SIMD::Size& size);
template <ResizeType type>
void resize_8x8(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size);

// The instances that exist.
template <>
void resize8_4x4<ResizeType::Bicubic>(Image8& dst, const Image8& src, const SIMD::Size& size);
template <>
void resize8_4x4<ResizeType::BSpline>(Image8& dst, const Image8& src, const SIMD::Size& size);
template <>
void resize8_4x4<ResizeType::CatmullRom>(Image8& dst, const Image8& src, const SIMD::Size& size);
template <>
void resize8_4x4<ResizeType::Lanczos2>(Image8& dst, const Image8& src, const SIMD::Size& size);
template <>
void resize8_4x4<ResizeType::Spline16>(Image8& dst, const Image8& src, const SIMD::Size& size);
template <>
void resize_4x4<ResizeType::Bicubic>(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size);
template <>
void resize_4x4<ResizeType::BSpline>(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size);
template <>
void resize_4x4<ResizeType::CatmullRom>(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size);
template <>
void resize_4x4<ResizeType::Lanczos2>(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size);
template <>
void resize_4x4<ResizeType::Spline16>(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size);
template <>
void resize8_8x8<ResizeType::Lanczos3>(Image8& dst, const Image8& src, const SIMD::Size& size);
template <>
void resize8_8x8<ResizeType::Lanczos4>(Image8& dst, const Image8& src, const SIMD::Size& size);
template <>
void resize8_8x8<ResizeType::Spline36>(Image8& dst, const Image8& src, const SIMD::Size& size);
template <>
void resize8_8x8<ResizeType::Spline64>(Image8& dst, const Image8& src, const SIMD::Size& size);
template <>
void resize_8x8<ResizeType::Lanczos3>(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size);
template <>
void resize_8x8<ResizeType::Lanczos4>(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size);
template <>
void resize_8x8<ResizeType::Spline36>(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size);
template <>
void resize_8x8<ResizeType::Spline64>(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size);

// The entry of type, with b and c for type 2 only. A type outside 0 .. 11
// raises "invalid ResizeType" under "resize" and touches neither image.
void resize(Image8& dst, const Image8& src, const SIMD::Size& size, const ResizeType& type, const double& b,
            const double& c);
void resize(ImageARGB32& dst, const ImageARGB32& src, const SIMD::Size& size, const ResizeType& type, const double& b,
            const double& c);

} // namespace SIMD::Raster
