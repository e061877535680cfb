// The Gaussian blur weights shared by every Gaussian pass of the raster
// library and by the Gaussian motion-blur profile: one side of a symmetric
// kernel, centre first, normalised so the whole kernel adds up to 1.
#pragma once

#include <cstdint>
#include <vector>

namespace SIMD::Raster {

// Appends the one-sided weights of radius to values (passed empty), in
// double precision; throws through throwRasterError under "gaussianFilter"
// with "radius <= 0.f", "values.empty" or "1.0 < values[0]".
void computeGaussianWeights(std::vector<double>& values, const float& radius);

// The weights as the passes read them: count rows of eight equal floats
// (32 bytes, 32-byte aligned), row 0 the centre weight.
struct GaussianBlurKernel {
    GaussianBlurKernel() = default;
    GaussianBlurKernel(const GaussianBlurKernel&) = delete;
    GaussianBlurKernel& operator=(const GaussianBlurKernel&) = delete;
    virtual ~GaussianBlurKernel();

    // Built once on an empty kernel; throws what computeGaussianWeights
    // throws, or std::bad_alloc, leaving the kernel empty.
    void build(const float& radius);
    bool isValid() const { return weights != nullptr && count > 0; }

    float* weights = nullptr;
    std::int32_t count = 0;
};

// The cel build's effect level as a blur radius: level x 0.062 + 1 in
// single precision, the product rounded before the sum.
float levelToRadius(const std::int16_t& level);
// The inverse, truncated toward zero; 0 for a negative or unrepresentable
// result.
std::int32_t radiusToLevel(const float& radius);

} // namespace SIMD::Raster
