// Runs an image member's pixel work and sets the image's changed flag after
// it, also when the work throws (pixels may have been written by then).
#pragma once

#include "lib/simd/block/block_level.h"

namespace SIMD::Raster {
inline namespace CELVANE_BLOCK_LEVEL {

template <class Image, class Run>
void runMarkingChanged(Image& image, Run run)
{
    try {
        run();
    } catch (...) {
        image.changed() = true;
        throw;
    }
    image.changed() = true;
}

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Raster
