// counts[v] = the number of counted pixels whose value (of the array's kind)
// is v; luma = (2R + 5G + B + 4) >> 3, never above 255.
//
// The counting rows of the histograms, striped over the image's rows. Each
// stripe counts into arrays of its own, added into the caller's arrays
// under the process-wide critical section; the caller's arrays are cleared
// first, so counts never add up over calls. A pixel counts where there is
// no shield, or where the 8-bit shield's byte is 255, or the 32-bit
// shield's word is not 0.
#pragma once

#include "lib/simd/image/base/image_source.h"

#include <cstdint>

namespace SIMD::Raster {

// The channel of a single-channel histogram of a 32-bit image.
enum class HistogramChannel : std::int32_t { Red, Green, Blue, Alpha, Luma };

// The value kinds of the 32-bit counts, as bits of a kind set, in the order
// of the count slots: red, green, blue, alpha, luma.
enum HistogramKinds : unsigned {
    HistogramRed = 1,
    HistogramGreen = 2,
    HistogramBlue = 4,
    HistogramAlpha = 8,
    HistogramLuma = 16
};

// (2R + 5G + B + 4) >> 3 of a pixel (B in the low byte).
std::uint32_t lumaOf(std::uint32_t pixel);

void histogramRows8(const ImageSource8& image, std::uint32_t* counts, const ImageSource8* shield);
// Fills the slots of kinds (red, green, blue, alpha, luma); the other slots
// are neither cleared nor read.
void histogramRows32(const ImageSource32& image, std::uint32_t* const (&counts)[5], unsigned kinds,
                     const ImageSource32* shield);

} // namespace SIMD::Raster
