#include "lib/simd/image/base/raster_operation/blur/box_radii.h"

#include "lib/simd/error/raster_error.h"

#include <algorithm>
#include <cmath>

namespace SIMD::Raster {

float sigmaFromRadius(float radius)
{
    if (radius < 1.0f)
        return (1.0f + radius) * 0.6f;
    if (radius < 2.0f) {
        const float over = 0.8f * (radius - 1.0f);
        return 1.2f + over;
    }
    return radius;
}

void boxRadii(const float& radius, const std::int32_t& boxCount, std::vector<std::int32_t>& radii)
{
    if (radius <= 0.0f)
        throwRasterError("boxFilter", 1540, "radius <= 0.f");
    const float sigma = sigmaFromRadius(radius);
    const std::int32_t n = std::clamp(boxCount, 3, 20);
    const float t = 12.0f * sigma * sigma;
    const float ideal = std::sqrt(t / float(n) + 1.0f);
    // A radius that is not a number (or too large for a box) gives the
    // widest box that keeps every running sum exact in float.
    std::int32_t wl = std::isfinite(ideal) && ideal < 65535.0f ? std::int32_t(std::floor(ideal)) : 65535;
    if (wl % 2 == 0)
        --wl;
    const std::int32_t wu = wl + 2;
    const std::int64_t k = std::int64_t(n) * wl * wl + 4 * std::int64_t(n) * wl + 3 * std::int64_t(n);
    const float m = std::round((t - float(k)) / float(-4 * wl - 4));
    radii.clear();
    for (std::int32_t i = 0; i < n; ++i)
        radii.push_back(float(i) < m ? (wl - 1) / 2 : (wu - 1) / 2);
    if (radii.empty())
        throwRasterError("boxFilter", 1563, "box_sizes.empty");
}

} // namespace SIMD::Raster
