// The box passes of ARGB images, each channel on its own: q(sum x (1 /
// (2r + 1))), rounded halves to even and held in 0 .. 255 (what cannot be
// converted gives 0). The alpha-keeping column pass leaves pixels that are
// 0 alone; elsewhere, when the blurred alpha is below 255, it scales all
// four lanes by 255 / alpha and writes B, G and R over the pixel's own
// alpha.
#pragma once

#include "lib/simd/image/base/image_source.h"

#include <cstdint>

namespace SIMD::Raster {

void horizontalBoxPass(ImageSource32& work, const ImageSource32& image, const std::int32_t& radius);
void verticalBoxPass(ImageSource32& image, const ImageSource32& work, const std::int32_t& radius);
void verticalBoxPassKeepAlpha(ImageSource32& image, const ImageSource32& work, const std::int32_t& radius);

} // namespace SIMD::Raster
