// A pixel equal to a becomes b, a pixel equal to b becomes a, others stay.
//
// The colour exchange that the image load runs on a freshly loaded 32-bit
// image, over the rectangles of a RectList, in one pass.
#pragma once

#include "lib/simd/coordinate/register_types.h"
#include "lib/simd/image/base/image_source.h"
#include "lib/simd/image/base/raster_operation/raster_operation.h"
#include "lib/simd/image/base/raster_operation/rect_list.h"

#include <cstdint>

namespace SIMD::Raster {

struct SwapColorsOperation {
    using Binding = RasterOperation<SwapColorsOperation, ImageSource32>;
    SwapColorsOperation(ImageSource32& image, std::uint32_t first, std::uint32_t second);
    SwapColorsOperation(const SwapColorsOperation&) = delete;
    SwapColorsOperation& operator=(const SwapColorsOperation&) = delete;

    SwapColorsOperation& self;
    Binding operation;
    std::uint32_t a;
    std::uint32_t b;
    SIMD::TypeYmmI aBlock;
    SIMD::TypeYmmI bBlock;
};

// True when some rectangle was not empty after clipping.
bool swapColors(ImageSource32& image, const std::uint32_t& a, const std::uint32_t& b, const RectList& list);

} // namespace SIMD::Raster
