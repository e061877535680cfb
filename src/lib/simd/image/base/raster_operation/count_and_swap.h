// Two operations that the image load runs on a freshly loaded 32-bit image,
// over the rectangles of a RectList: the count of the pixels equal to one
// value, and the exchange of two values in one pass.
#pragma once

#include "lib/simd/coordinate/register_types.h"
#include "lib/simd/image/base/image_source.h"
#include "lib/simd/image/base/raster_operation/raster_operation.h"
#include "lib/simd/image/base/raster_operation/rect_list.h"

#include <cstdint>

namespace SIMD::Raster {

using ImageSource32 = ImageSource<unsigned int, 1>;

struct CountValueOperation {
    using Binding = RasterOperation<CountValueOperation, ImageSource32, std::uint64_t>;
    CountValueOperation(ImageSource32& image, std::uint32_t countedValue);
    CountValueOperation(const CountValueOperation&) = delete;
    CountValueOperation& operator=(const CountValueOperation&) = delete;

    CountValueOperation& self;
    Binding binding;
    std::uint32_t value;
    SIMD::TypeYmmI valueBlock;
};

struct SwapColorsOperation {
    using Binding = RasterOperation<SwapColorsOperation, ImageSource32>;
    SwapColorsOperation(ImageSource32& image, std::uint32_t first, std::uint32_t second);
    SwapColorsOperation(const SwapColorsOperation&) = delete;
    SwapColorsOperation& operator=(const SwapColorsOperation&) = delete;

    SwapColorsOperation& self;
    Binding binding;
    std::uint32_t a;
    std::uint32_t b;
    SIMD::TypeYmmI aBlock;
    SIMD::TypeYmmI bBlock;
};

// The pixels inside the list's clipped rectangles whose word equals value in
// all 32 bits (overlapping rectangles count their overlap once each); 0 for
// an image that is not valid.
std::uint64_t countValue(ImageSource32& image, const std::uint32_t& value, const RectList& list);

// Every pixel equal to a becomes b and every pixel equal to b becomes a.
// True when some rectangle was not empty after clipping.
bool swapColors(ImageSource32& image, const std::uint32_t& a, const std::uint32_t& b, const RectList& list);

} // namespace SIMD::Raster
