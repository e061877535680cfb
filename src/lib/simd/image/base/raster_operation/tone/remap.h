// v' = table[v] for each changed channel byte, where the shield lets the
// pixel change (8-bit: shield byte not 0; 32-bit: shield word 0xFFFFFFFF).
//
// The row kernels of the lookup-table remaps, striped over the image's rows
// by the stripe driver. Channel tables are indexed B, G, R, A (byte 0 to 3);
// a null table leaves its byte alone. A shield that is not valid lets every
// pixel change.
#pragma once

#include "lib/simd/image/base/image_source.h"

#include <cstdint>

namespace SIMD::Raster {

// True when table maps every value to itself.
bool isIdentityTable(const std::uint8_t* table);

void remapRows8(ImageSource8& image, const std::uint8_t* table, const ImageSource8* shield);
void remapRows32(ImageSource32& image, const std::uint8_t* const (&tables)[4], const ImageSource32* shield);

} // namespace SIMD::Raster
