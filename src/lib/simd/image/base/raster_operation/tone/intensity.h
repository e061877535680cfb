// x' = max(0, min(255, x + a) - s), byte by byte, a and s the bytes of one
// 32-bit word repeated (a zero byte leaves its channel alone).
//
// The stripe worker of the intensity changes: every row over its whole
// stride, the bytes past the image's width included. Rows start on whole
// words, so byte k of the word always meets the same channel.
#pragma once

#include "lib/simd/image/base/image_source.h"

#include <cstdint>

namespace SIMD::Raster {

// The amount of a change in -1000 .. 1000: (change x 255 + 500) / 1000
// truncated toward zero, so positive changes round to nearest and negative
// ones fall up to one short (-1000 gives -254).
std::int32_t intensityAmount(std::int32_t change);

// Rows of image (8-bit or 32-bit) with the add and subtract words.
void intensityRows(ImageSource8& image, std::uint32_t add, std::uint32_t subtract);
void intensityRows(ImageSource32& image, std::uint32_t add, std::uint32_t subtract);

} // namespace SIMD::Raster
