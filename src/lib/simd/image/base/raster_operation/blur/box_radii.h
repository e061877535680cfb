// The box radii whose box filters, run one after another, approximate a
// Gaussian blur of a radius: m narrow boxes of odd width wl, then wide
// ones of width wl + 2, their variances adding up to about sigma squared.
#pragma once

#include <cstdint>
#include <vector>

namespace SIMD::Raster {

// The standard deviation a blur radius stands for, in single precision.
float sigmaFromRadius(float radius);

// Replaces radii with the boxCount (clamped to 3 .. 20) box radii of
// radius; throws through throwRasterError under "boxFilter" with
// "radius <= 0.f".
void boxRadii(const float& radius, const std::int32_t& boxCount, std::vector<std::int32_t>& radii);

} // namespace SIMD::Raster
