// A pixel inside a rectangle counts when its word equals value in all 32 bits.
//
// The count that the image load runs on a freshly loaded 32-bit image, over
// the rectangles of a RectList: overlapping rectangles count their overlap
// once each, and the total is formed in 64 bits.
#pragma once

#include "lib/simd/coordinate/register_types.h"
#include "lib/simd/image/base/image_source.h"
#include "lib/simd/image/base/raster_operation/raster_operation.h"
#include "lib/simd/image/base/raster_operation/rect_list.h"

#include <cstdint>

namespace SIMD::Raster {

struct CountValueOperation {
    using Binding = RasterOperation<CountValueOperation, ImageSource32, std::uint64_t>;
    CountValueOperation(ImageSource32& image, std::uint32_t countedValue);
    CountValueOperation(const CountValueOperation&) = delete;
    CountValueOperation& operator=(const CountValueOperation&) = delete;

    CountValueOperation& self;
    Binding operation;
    std::uint32_t value;
    SIMD::TypeYmmI valueBlock;
};

// The pixels inside the list's clipped rectangles whose word equals value;
// 0 for an image that is not valid.
std::uint64_t countValue(ImageSource32& image, const std::uint32_t& value, const RectList& list);

} // namespace SIMD::Raster
