// wS = ceil((255 - dA) x a / 256), outA = dA + wS, k = ceil(256 x wS / outA);
// out_x = d_x + sign(c_x - d_x) x floor(|c_x - d_x| x k / 256); an opaque
// pixel stays as it is.
//
// Straight colour laid under straight colour: a transparent pixel becomes
// exactly the colour and every channel ends between the pixel's and the
// colour's value. k is the exact integer quotient (no reciprocal estimate,
// whose bits differ between processors).
#pragma once

#include <cstdint>

namespace SIMD::Raster {

// The colour under every pixel of [first, end); the colour's alpha is 1 .. 255.
void destinationOverSpan(std::uint32_t* first, std::uint32_t* end, std::uint32_t colour);

} // namespace SIMD::Raster
