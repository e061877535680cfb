// A 4-connected region of the colour is recoloured whole when minimum < its pixel count < maximum.
//
// The size-limited colour change: regions are found in a source image and
// recoloured in a destination of the same Rect (one image in the common
// form); with a valid mask image only the regions with a pixel where the
// mask is all ones are examined, and they are counted and recoloured whole,
// inside the mask and out. All regions are measured before any destination
// pixel changes, so the order of the regions never matters.
//
// The result is the bounding Rect of the accepted regions together (it may
// hold unchanged pixels between them); the empty Rect, with nothing changed,
// when no region is accepted, the destination is not valid, the Rects
// differ, or the minimum is not below the maximum.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "lib/simd/coordinate/register_types.h"
#include "lib/simd/image/base/image_source.h"
#include "lib/simd/image/base/raster_operation/raster_operation.h"

#include <cstdint>

namespace SIMD::Raster {

// The operation object of one call. Its work image holds one work value per
// source pixel: 0 a pixel that may still start a region, 255 the region
// being examined (after the scan: every pixel to recolour), 1 a pixel
// outside the mask or of a rejected region, 2 a pixel of an accepted one.
class SolidReplaceCount {
public:
    using Binding = RasterOperation<SolidReplaceCount, ImageSource32>;

    SolidReplaceCount(ImageSource32& dst, const std::uint32_t& newColor, const std::uint64_t& minPixelCount,
                      const std::uint64_t& maxPixelCount);
    virtual ~SolidReplaceCount();
    SolidReplaceCount(const SolidReplaceCount&) = delete;
    SolidReplaceCount& operator=(const SolidReplaceCount&) = delete;

    SIMD::Rect run(const ImageSource32& src, const std::uint32_t& color, const ImageSource32& mask);

    Binding operation;
    ImageSource32& dst_;
    std::uint32_t new_color_;
    std::uint64_t min_pixel_count_;
    std::uint64_t max_pixel_count_;
    std::uint32_t unvisited_value_ = 0;
    std::uint32_t fill_value_ = 255;
    std::uint32_t rejected_value_ = 1;
    std::uint32_t accepted_value_ = 2;
    ImageSource32 work_;
    SIMD::TypeYmmI newColorBlock_;
};

// image is searched and recoloured; a mask that is not valid means none.
SIMD::Rect solidReplaceCount(ImageSource32& image, const std::uint32_t& color, const std::uint32_t& newColor,
                             const std::uint64_t& minPixelCount, const std::uint64_t& maxPixelCount,
                             const ImageSource32& mask);
// Regions found in src, recoloured in dst.
SIMD::Rect solidReplaceCountInto(ImageSource32& dst, const ImageSource32& src, const std::uint32_t& color,
                                 const std::uint32_t& newColor, const std::uint64_t& minPixelCount,
                                 const std::uint64_t& maxPixelCount, const ImageSource32& mask);

} // namespace SIMD::Raster
