// The choice between the box and the Gaussian blur of an image: radii at or
// above boxFromRadius take the box blur of boxCount boxes; useFloat and
// keepAlpha go to the blurs. Its users build it as 10, 5, false, true.
#pragma once

#include <cstdint>

namespace SIMD::Raster {

struct BlurOptions {
    float boxFromRadius = 10.0f;
    std::int32_t boxCount = 5;
    bool useFloat = false;
    bool keepAlpha = true;
};

} // namespace SIMD::Raster
