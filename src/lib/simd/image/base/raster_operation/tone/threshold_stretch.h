// A tone t becomes T[t]: 0 up to lo, 255 from hi on, a running-sum ramp of
// steps 255 / (hi - lo) truncated between. RGB: each of B, G, R. CMYK: the
// key K = 255 - max, each channel rescaled to the new key. HSV, HLS, HSI:
// the value, lightness or intensity, the colour rebuilt by hue sector around
// the new tone, each channel madd(v, 255, 0.5) then rounded (halves to
// even) and held to 0 .. 255. Alpha stays.
//
// Rows are walked over their whole stride, the spare pixels included.
#pragma once

#include "lib/simd/image/base/image_source.h"

#include <array>
#include <cstdint>

namespace SIMD::Raster {

// The tone that goes through the table.
enum class StretchThresholdType : std::int32_t { RGB = 0, CMYK = 1, HSV = 2, HLS = 3, HSI = 4 };

using ThresholdTable = std::array<std::uint8_t, 256>;

// The table of (lo, hi), lo <= hi: entries up to lo 0, from hi on 255, the
// ramp between a running sum in double precision, truncated.
ThresholdTable thresholdTable(std::uint8_t lo, std::uint8_t hi);

// One pixel of a 32-bit image by the type's rule and table.
std::uint32_t thresholdPixel(std::uint32_t pixel, StretchThresholdType type, const ThresholdTable& table);

// Every row of image by the table (8-bit) or by the type's rule (32-bit),
// striped by the image's parallel flag.
void thresholdRows(ImageSource8& image, const ThresholdTable& table);
void thresholdRows(ImageSource32& image, StretchThresholdType type, const ThresholdTable& table);

} // namespace SIMD::Raster
