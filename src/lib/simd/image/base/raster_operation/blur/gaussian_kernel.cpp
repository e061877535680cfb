/*
 * Turns a blur radius into one side of a Gaussian weight curve and lays the weights out as rows of
 * eight floats for vector code. computeGaussianWeights samples, cuts off and normalises in double
 * precision; build calls it, narrows the result to float and keeps the block until the destructor
 * frees it. The two level functions convert between effect levels and radii and use no kernel
 * state.
 */
#include "lib/simd/image/base/raster_operation/blur/gaussian_kernel.h"

#include "lib/simd/block/block32_float.h"
#include "lib/simd/error/raster_error.h"

#include <cmath>
#include <cstdlib>
#include <new>

namespace SIMD::Raster {

namespace {

// The centre plus twice every side weight, summed in list order.
double kernelTotal(const std::vector<double>& values)
{
    double total = values[0];
    for (std::size_t i = 1; i < values.size(); ++i)
        total += 2.0 * values[i];
    return total;
}

} // namespace

void computeGaussianWeights(std::vector<double>& values, const float& radius)
{
    // A radius that is not a number passes here and finds no weight.
    if (radius <= 0.0f)
        throwRasterError("gaussianFilter", 31, "radius <= 0.f");
    const double r = radius;
    const double s = r < 10.0 ? r + 0.2 : 10.2 + (r - 10.0) * 1.03;
    const double amplitude = 1.0 / (std::sqrt(6.283185307179586) * s);
    const double exponent = -1.0 / (2.0 * s * s);
    double span = 3.0, cutOff = 0.0005;
    if (s < 1.0) {
        const double rest = 1.0 - s;
        cutOff = 0.0005 * rest + 0.0001 * s;
        span = 3.0 * rest + 10.0 * s;
    }
    // A spread that is not a number gives no samples (values.empty below).
    const double samples = s * span;
    // Radius 2 gives s = 2.2 and samples = 6.6, so the offsets tried are 0 to 5.
    const std::int64_t n = samples >= 1.0 && samples < 1e9 ? std::int64_t(samples) : 0;
    for (std::int64_t i = 0; i < n; ++i) {
        const double v = amplitude * std::exp(exponent * double(i) * double(i));
        // v falls as i grows, so only the tail is dropped and an index in values stays the
        // distance from the centre.
        if (!(v < cutOff))
            values.push_back(v);
    }
    // Radius 800 ends here too: its peak of about 0.00048 is under the cut-off of 0.0005.
    if (values.empty())
        throwRasterError("gaussianFilter", 56, "values.empty");
    if (values[0] > 1.0)
        throwRasterError("gaussianFilter", 58, "1.0 < values[0]");
    if (values.size() > 1) {
        // The centre stays as sampled; the side weights share the difference from 1 equally, each
        // counted twice.
        const double d = (kernelTotal(values) - 1.0) / (2.0 * double(values.size() - 1));
        for (std::size_t i = 1; i < values.size(); ++i)
            values[i] -= d;
    }
    const double total = kernelTotal(values);
    if (total > 1.0)
        values[0] -= total - 1.0;
}

GaussianBlurKernel::~GaussianBlurKernel()
{
    std::free(weights);
    weights = nullptr;
    count = 0;
}

void GaussianBlurKernel::build(const float& radius)
{
    std::vector<double> values;
    computeGaussianWeights(values, radius);
    auto* rows = static_cast<float*>(std::aligned_alloc(32, values.size() * 32));
    if (!rows)
        throw std::bad_alloc();
    for (std::size_t i = 0; i < values.size(); ++i)
        for (std::size_t lane = 0; lane < 8; ++lane)
            rows[i * 8 + lane] = float(values[i]);
    // Set last, so a throw above leaves both fields untouched.
    weights = rows;
    count = std::int32_t(values.size());
}

float levelToRadius(const std::int16_t& level)
{
    const float product = float(level) * 0.062f;
    return product + 1.0f;
}

std::int32_t radiusToLevel(const float& radius)
{
    // Adding 0.5 before truncating picks the nearest level: radius 4.1 gives about 50.5, hence 50.
    const float level = (radius - 1.0f) / 0.062f + 0.5f;
    const std::int32_t whole = Block::truncateToInt32(level);
    return whole < 0 ? 0 : whole;
}

} // namespace SIMD::Raster
