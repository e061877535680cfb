// The rotation types of rotate and rotate8: how a destination pixel inside
// the rotated image is interpolated from the source.
#pragma once

#include <cstdint>

namespace SIMD::Raster {

// 1 bilinear (2 x 2); over 4 x 4 taps: 3 cubic convolution a = -1, 4 cubic
// B-spline, 5 cubic convolution a = -0.5, 6 two-lobe Lanczos, 9 Spline16.
// No other value is valid.
enum RotateType : std::int32_t {};

} // namespace SIMD::Raster
