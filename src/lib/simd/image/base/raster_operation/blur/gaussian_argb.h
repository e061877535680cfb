// The separable Gaussian blur of ARGB images, each channel on its own: rows
// into a temporary (32-bit pixels rounded to bytes, or four float planes
// kept unrounded), then columns back into the image. With keepAlpha the
// column pass writes B, G and R as s(c) x (255 / s(A)) (0 where the alpha
// sum is 0) and keeps each pixel's own alpha; otherwise all four sums are
// written. Same tap chain and edge rule as the 8-bit passes.
#pragma once

#include "lib/simd/coordinate/scan_line.h"
#include "lib/simd/image/base/image_source.h"
#include "lib/simd/image/base/raster_operation/blur/gaussian8.h"

#include <cstdint>

namespace SIMD::Raster {

// The float temporary: planes B, G, R, A of the image's size, one stride.
struct TempPlanes {
    explicit TempPlanes(const bool& parallel)
        : planes{ImageSource<float, 1>(parallel), ImageSource<float, 1>(parallel), ImageSource<float, 1>(parallel),
                 ImageSource<float, 1>(parallel)}
    {
    }
    // False for an empty size (the planes then stay as they were).
    bool create(const SIMD::Size& size);

    ImageSource<float, 1> planes[4];
    std::int32_t width = 0;
    std::int32_t height = 0;
};

void gaussianRows(const ImageSource32& image, TempImage<unsigned int>& temp, const std::int32_t& width,
                  const float* weights, const std::int32_t& count, const SIMD::ScanY* stripes,
                  const std::int32_t& index);
void gaussianRowsFloat(const ImageSource32& image, TempPlanes& temp, const std::int32_t& width, const float* weights,
                       const std::int32_t& count, const SIMD::ScanY* stripes, const std::int32_t& index);
void gaussianColumns(ImageSource32& image, const TempImage<unsigned int>& temp, const std::int32_t& height,
                     const float* weights, const std::int32_t& count, const SIMD::ScanY* stripes,
                     const std::int32_t& index);
void gaussianColumnsFloat(ImageSource32& image, const TempPlanes& temp, const std::int32_t& height,
                          const float* weights, const std::int32_t& count, const SIMD::ScanY* stripes,
                          const std::int32_t& index);
void gaussianColumnsKeepAlpha(ImageSource32& image, const TempImage<unsigned int>& temp, const std::int32_t& height,
                              const float* weights, const std::int32_t& count, const SIMD::ScanY* stripes,
                              const std::int32_t& index);
void gaussianColumnsFloatKeepAlpha(ImageSource32& image, const TempPlanes& temp, const std::int32_t& height,
                                   const float* weights, const std::int32_t& count, const SIMD::ScanY* stripes,
                                   const std::int32_t& index);

// Both passes over one stripe plan; std::bad_alloc when the temporary
// cannot be made, before any pixel changes.
void gaussianPasses(ImageSource32& image, const GaussianBlurKernel& kernel);
void gaussianPassesFloat(ImageSource32& image, const GaussianBlurKernel& kernel);
void gaussianPassesKeepAlpha(ImageSource32& image, const GaussianBlurKernel& kernel);
// gaussianPassesKeepAlpha of the image premultiplied (as premultiplyPixels
// converts it), each row premultiplied as the row pass widens it: the
// image itself is only written by the column pass, with straight colours
// and its own alphas.
void gaussianPassesKeepAlphaOfStraight(ImageSource32& image, const GaussianBlurKernel& kernel);
void gaussianPassesFloatKeepAlpha(ImageSource32& image, const GaussianBlurKernel& kernel);

} // namespace SIMD::Raster
