// The grayscale conversions: one weighted sum of B, G and R (nine weight
// sets, three arithmetics), or the brightest of the three, in place or into
// an 8-bit image.
//
// The in-place stripe workers walk every row over its whole stride, the
// spare pixels included; the 8-bit form writes the destination's width
// only.
#pragma once

#include "lib/simd/image/base/image_source.h"

#include <cstdint>

namespace SIMD::Raster {

// Weight sets 0 .. 8 (luminance rows of common colour-space matrices).
enum GrayScaleType : std::int32_t {};
// 0: 7-bit weights in 16-bit sums; 1: 14-bit weights in 32-bit sums;
// 2: float weights and sums.
enum GrayScaleCalcType : std::int32_t {};

struct GrayWeights {
    float r, g, b;
};

// The float weights of a type in 0 .. 8.
GrayWeights grayWeights(std::int32_t type);
// w x scale + 0.5 truncated, in float arithmetic: 7-bit (scale 128) and
// 14-bit (scale 16384) weights.
std::int32_t grayFixedWeight(float weight, float scale);

// The gray level of one pixel (B in the low byte) by a calculation type in
// 0 .. 2; pixels with B = G = R are not passed here.
std::uint8_t grayLevel(std::uint32_t pixel, const GrayWeights& weights, std::int32_t calcType);

// Rows of image in place by the weighted rule; B = G = R pixels kept.
void grayscaleRows(ImageSource32& image, const GrayWeights& weights, std::int32_t calcType);
// Rows of image in place: B, G, R become their largest, alpha kept.
void brightestChannelRows(ImageSource32& image);
// Each destination pixel (the destination's width, its rows striped)
// becomes max(B, G, R) of the source pixel at the same place.
void brightestChannelInto(ImageSource8& destination, const ImageSource32& source);

} // namespace SIMD::Raster
