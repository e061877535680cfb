// Brightness noise: every pixel (or every pixel a shield marks with all
// ones) moves by a random amount r x s truncated, s = range x 255 /
// 32767000, down when the draw r is even and up when it is odd, saturating
// at 0 and 255, on the bytes of one channel set. Draws come from a
// per-thread generator of 0 .. 32767 (214013 x state + 2531011, bits 16 to
// 30, first state 1), so workers never share a state; which pixel gets
// which draw depends on the stripes.
#pragma once

#include "lib/simd/image/base/image_source.h"

#include <cstdint>

namespace SIMD::Raster {

struct NoiseOptions {
    std::int32_t range = 0;
};

// The calling thread's next draw, and its state set anew (tests).
std::int32_t noiseRandom();
void seedNoiseRandom(std::uint32_t seed);

// The byte mask of the channels a form changes (0xFF for 8-bit images).
void noiseRows(ImageSource8& image, const std::int32_t& range);
void noiseRows(ImageSource32& image, const std::int32_t& range, std::uint32_t channels);
void noiseRowsShielded(ImageSource8& image, const std::int32_t& range, const ImageSource8& shield);
void noiseRowsShielded(ImageSource32& image, const std::int32_t& range, std::uint32_t channels,
                       const ImageSource32& shield);

} // namespace SIMD::Raster
