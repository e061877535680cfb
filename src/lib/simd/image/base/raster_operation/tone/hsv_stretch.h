// Split: hue h in sector units [0, 6) (-1 for R = G = B), saturation
// trunc(d / max x 255), value max. Rebuild: c = (S x 1/255) x V,
// x = c (1 - |fmod(h, 2) - 1|), m = V - c, the sector's channels raised by
// c and x, each held to 0 .. 255 and truncated; -1 gives B = G = R = V.
//
// The split of ARGB rows into hue, saturation and value planes and their
// rebuild, striped over the image's rows, all in single-precision floats
// (no multiply-add is fused). Alpha is neither read nor written.
#pragma once

#include "lib/simd/image/base/image_source.h"

#include <cstdint>

namespace SIMD::Raster {

using ImageSourceF32 = ImageSource<float, 1>;

struct HsvPixel {
    float hue;
    std::uint8_t saturation;
    std::uint8_t value;
};

HsvPixel hsvOf(std::uint32_t pixel);
// B, G and R of the rebuilt pixel (alpha 0); hue in [0, 6) or -1.
std::uint32_t rgbOfHsv(float hue, std::uint8_t saturation, std::uint8_t value);

// Planes of image's size, rows striped by image's parallel flag.
void hsvSplitRows(const ImageSource32& image, ImageSourceF32& hue, ImageSource8& saturation, ImageSource8& value);
void hsvMergeRows(ImageSource32& image, const ImageSourceF32& hue, const ImageSource8& saturation,
                  const ImageSource8& value);

} // namespace SIMD::Raster
