// Every B, G and R from the old values of its 3 x 3 neighbourhood, the
// positions outside the image left out (sample count n: 4 at corners, 6 on
// edges, 9 inside; an image one pixel wide counts its own pixel twice).
// With S the sum over the samples and c the old value:
//   smooth  q = S / n,           v = madd(keep, c, q x effect)
//   sharpen t = (n + 1) c - S,   v = madd(keep, c, t x effect)
// and the full passes take q or t alone. v rounds (halves to even) and is
// held to 0 .. 255; alpha stays.
//
// Every value is read from a copy of the image, so no output depends on the
// order of the rows or on the stripes.
#pragma once

#include "lib/simd/image/base/image_source.h"

#include <cstdint>

namespace SIMD::Raster {

// One row of a weight table: the magnitude of change it starts at.
struct SharpenStep {
    std::int32_t key;
    float effectWeight;
    float keepWeight;
};

enum class SharpenPass : std::int32_t { SmoothFull, SmoothBlend, SharpenBlend, SharpenFull };

struct SharpenWeights {
    SharpenPass pass;
    float effectWeight;
    float keepWeight;
};

// The pass and weights of a change in -1000 .. 1000 other than 0: the
// table row with the smallest key not below -change (smoothing) or the
// greatest key not above change (sharpening); 986 and up sharpen fully.
SharpenWeights sharpenWeights(std::int32_t change);

// The tables, 73 rows each: keys falling from 1000 to 0, rising from 1 to
// 1000.
const SharpenStep* sharpenNegativeSteps();
const SharpenStep* sharpenPositiveSteps();

// Every pixel of image by the pass, read from clone (a copy of image).
void sharpenRows(ImageSource32& image, const ImageSource32& clone, const SharpenWeights& weights);

} // namespace SIMD::Raster
