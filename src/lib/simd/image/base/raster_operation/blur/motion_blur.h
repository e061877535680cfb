// The motion blur passes of 8-bit and 32-bit pixels and the planning of
// their reduced size. Every output pixel is one chain over the kernel's
// runs in order, each run's taps left to right, every tap a madd of its
// weight and the copy's pixel at (x + dx + k, y + dy) clamped into the
// image (column and row, so a tap beyond an edge takes the edge pixel of
// its own row), the chain from 0. The sum is rounded (halves to even) and
// saturated to 0 .. 255. Pixels whose taps all lie inside take the same
// chain without the clamps. Rows are striped (128 stripes at most when the
// destination's parallel flag is set); every stripe reads the copy and
// writes its own rows.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/image/base/image_source.h"

#include <cstdint>

namespace SIMD::Raster {

class MotionBlurKernel;

// The scaled size and blur length of a long blur (length L on W x H): the
// scale 10 / L, unless a side would fall below 10 pixels, then the smaller
// side scaled to 10 and the length with it; the length at most 20. Single
// precision, every conversion truncating.
void motionBlurScale(std::int32_t& reducedLength, SIMD::Size& reducedSize, const std::int32_t& length,
                     const std::int32_t& width, const std::int32_t& height);

// dst and src have one size; src is the copy the taps read.
void motionBlurRows8(ImageSource8& dst, const ImageSource8& src, const MotionBlurKernel& kernel);
// All four channels, or (keepAlpha) the colours only: a pixel of value 0
// stays 0, the others take the sum scaled by 255 / its alpha (when below
// 255) with their own alpha byte.
void motionBlurStripes(ImageSource32& dst, const ImageSource32& src, const MotionBlurKernel& kernel,
                       const bool& keepAlpha);

} // namespace SIMD::Raster
