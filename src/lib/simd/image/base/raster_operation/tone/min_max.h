// min[k] = the smallest, max[k] = the largest counted byte at byte position
// k (mod 4 for 32-bit rows) of the rows; where a shield is given each byte n
// enters as a = (n AND s) OR (a AND NOT s), s the shield's byte at the same
// place, so a shield byte of 255 counts the image byte and 0 leaves it out.
//
// The measuring rows of the channel minimum and maximum, striped over the
// image's rows. Rows are read as 32-byte lanes: whole blocks, then the
// row's last partial block, of which only the row's own bytes are read, so
// bytes past the row's end never count and nothing past the row is read.
// Stripes merge into the result under the process-wide critical section.
// No counted byte leaves min 255 and max 0.
#pragma once

#include "lib/simd/image/base/image_source.h"

#include <cstdint>

namespace SIMD::Raster {

// The bytewise extremes of the 32 byte lanes.
struct ByteLaneExtremes {
    std::uint8_t min[32];
    std::uint8_t max[32];
};

ByteLaneExtremes minMaxRows8(const ImageSource8& image, const ImageSource8* shield);
ByteLaneExtremes minMaxRows32(const ImageSource32& image, const ImageSource32* shield);

} // namespace SIMD::Raster
