// Level stretch: lo..hi onto 0..255, entry v = (v - lo) x (255 / (hi - lo))
// in float, truncated (255 above 255); below lo 0, from hi on 255; lo = hi
// keeps lo alone and sends every other value to 0.
// Level detection: entry v = 0 for low <= v <= high, else 255.
//
// The tables of the level operations; the members measure with the channel
// minimum and maximum and apply the tables with the remaps.
#pragma once

#include <cstdint>

namespace SIMD::Raster {

// The stretch table of the range between m1 and m2 (either order).
void levelStretchTable(std::uint8_t m1, std::uint8_t m2, std::uint8_t (&table)[256]);
// The detection table of low .. high (low <= high).
void levelDetectionTable(std::uint8_t low, std::uint8_t high, std::uint8_t (&table)[256]);

} // namespace SIMD::Raster
