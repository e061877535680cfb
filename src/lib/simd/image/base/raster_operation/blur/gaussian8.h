// The separable Gaussian blur of 8-bit images: a horizontal pass of every
// row into a temporary, then, once every stripe has finished it, a vertical
// pass of every column back into the image. Each output is one chain of
// multiply-adds in a fixed order (the centre, then at each distance the tap
// before and the tap after, edges repeating the edge pixel or row), so the
// bytes do not depend on the stripes; the multiply-add is madd (fused in
// the AVX2 build only). The passes work on whole padded rows; what they
// write past the width carries no meaning.
#pragma once

#include "lib/simd/coordinate/scan_line.h"
#include "lib/simd/image/base/image_source.h"
#include "lib/simd/image/base/raster_operation/blur/gaussian_kernel.h"

#include <cstdint>

namespace SIMD::Raster {

// The temporary of one two-pass blur: pixels of the image's padded size
// (the 8-bit drivers create it in (stride in pixels, height)) and the
// image's own width and height.
template <class Pixel>
struct TempImage {
    explicit TempImage(const bool& parallel) : image(parallel) {}
    ImageSource<Pixel, 1> image;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// One stripe of each pass: the rows stripes[index].top() .. bottom(). The
// horizontal passes read the image, the vertical passes write it.
void gaussianRows8(const ImageSource8& image, TempImage<unsigned char>& temp, const std::int32_t& width,
                   const float* weights, const std::int32_t& count, const SIMD::ScanY* stripes,
                   const std::int32_t& index);
void gaussianColumns8(ImageSource8& image, const TempImage<unsigned char>& temp, const std::int32_t& height,
                      const float* weights, const std::int32_t& count, const SIMD::ScanY* stripes,
                      const std::int32_t& index);
// The same with an unrounded float temporary: the sums are rounded to
// bytes once, in the vertical pass.
void gaussianRows8Float(const ImageSource8& image, TempImage<float>& temp, const std::int32_t& width,
                        const float* weights, const std::int32_t& count, const SIMD::ScanY* stripes,
                        const std::int32_t& index);
void gaussianColumns8Float(ImageSource8& image, const TempImage<float>& temp, const std::int32_t& height,
                           const float* weights, const std::int32_t& count, const SIMD::ScanY* stripes,
                           const std::int32_t& index);

// Both passes over one stripe plan (128 stripes when the image's parallel
// flag is set, else one); throws std::bad_alloc when the temporary cannot
// be made, before any pixel changes.
void gaussianPasses8(ImageSource8& image, const GaussianBlurKernel& kernel);
void gaussianPasses8Float(ImageSource8& image, const GaussianBlurKernel& kernel);

} // namespace SIMD::Raster
