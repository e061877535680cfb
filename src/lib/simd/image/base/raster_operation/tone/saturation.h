// mn, mx the smallest and largest of B, G, R (gray pixels stay); the
// lightness L = (mx + mn) x 0.5 stays, the chroma d = mx - mn becomes
// min(d x s, 255) around it, lo .. hi, and the middle channel keeps its
// place between them: v' = madd(place, hi - lo, lo). Each channel then
// rounds (halves to even) and is held to 0 .. 255; alpha stays.
//
// Rows are walked over their whole stride, the spare pixels included.
#pragma once

#include "lib/simd/image/base/image_source.h"

#include <cstdint>

namespace SIMD::Raster {

// One pixel by the rule with the saturation factor s.
std::uint32_t saturatedPixel(std::uint32_t pixel, float s);

// Every row of image by the rule, striped by the image's parallel flag.
void saturationRows(ImageSource32& image, float s);

} // namespace SIMD::Raster
