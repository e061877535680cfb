// The two passes of the luma equalisation of 32-bit pixels. The luma pass
// takes Y = madd(B, cB, madd(G, cG, R x cR)) of every pixel (BT.601 or
// BT.709), rounded (halves to even) and held at 255, into an 8-bit image
// and counts it; the rebuild pass gives every pixel table[Y] plus its own
// chroma terms d = madd(B, kB, madd(G, kG, R x kR)), rounded, per channel,
// clamped to 0 .. 255, alpha kept. Each multiply-add is fused in the AVX2
// build only. Both passes are striped over the image's rows.
#pragma once

#include "lib/simd/image/base/image_source.h"

#include <cstdint>

namespace SIMD::Raster {

// Rows: Y, U, V, then red, green and blue from (Y, U, V); columns: the
// factors of R, G, B (of Y, U, V in the last three rows).
extern const float yuvRgbCoefficients[2][6][3];

// luma is created by the caller in the image's size; counts are replaced.
void lumaRows(const ImageSource32& image, ImageSource8& luma, const float (&coefficients)[6][3], std::uint32_t* counts);
void lumaRebuildRows(ImageSource32& image, const ImageSource8& luma, const float (&coefficients)[6][3],
                     const std::uint8_t* table);

} // namespace SIMD::Raster
