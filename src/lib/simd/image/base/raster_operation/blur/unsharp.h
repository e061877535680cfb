// The sharpening pass of the unsharp masks, byte by byte against a blurred
// copy: e = (o - b) x (amount / 100); where |e| reaches the threshold the
// byte becomes o + e held in 0 .. 255, rounded halves to even; elsewhere it
// stays. The 32-bit form sharpens B, G and R of every word and keeps A; the
// 8-bit form sharpens every byte. Whole strides, padding included.
#pragma once

#include "lib/simd/coordinate/scan_line.h"
#include "lib/simd/image/base/image_source.h"

#include <cstdint>

namespace SIMD::Raster {

void unsharpRows(ImageSource32& image, const ImageSource32& blurred, const std::int32_t& amount,
                 const std::uint8_t& threshold);
void unsharpRows(ImageSource8& image, const ImageSource8& blurred, const std::int32_t& amount,
                 const std::uint8_t& threshold);
void unsharpStripe(ImageSource32& image, const ImageSource32& blurred, const std::int32_t& amount,
                   const std::uint8_t& threshold, const SIMD::ScanY* stripes, const std::int32_t& index);
void unsharpStripe(ImageSource8& image, const ImageSource8& blurred, const std::int32_t& amount,
                   const std::uint8_t& threshold, const SIMD::ScanY* stripes, const std::int32_t& index);

} // namespace SIMD::Raster
