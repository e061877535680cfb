// Ray offset tables of the hole search and the radial search.
#include "lib/simd/image/class/build/ray_table.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace SIMD::Raster::Build {

RayTable::RayTable(const double& step, const double& end, const std::int64_t& points, const std::int32_t& width,
                   const std::int32_t& height, const std::int32_t& classStride, const std::int32_t& colorStride)
{
    const std::int64_t reach = std::int64_t(1.5 * double(std::max(width, height))) + 2;
    // A count below 0 becomes 0, which gives lines without points.
    length_ = std::int32_t(std::clamp<std::int64_t>(points, 0, reach));
    std::vector<double> angles;
    // The step must be above 0 or the loop never ends. Rounding in the summed angles decides
    // whether end itself gets a line, so a product i * step could change the line count.
    for (double a = 0; a <= end; a += step)
        angles.push_back(a);
    lineCount_ = std::int32_t(angles.size());
    offsets_.resize(angles.size() * std::size_t(length_));
    for (std::int32_t line = 0; line < lineCount_; ++line) {
        const double c = std::cos(angles[std::size_t(line)]);
        const double s = std::sin(angles[std::size_t(line)]);
        RayOffset* offset = offsets_.data() + std::size_t(line) * std::size_t(length_);
        for (std::int32_t i = 0; i < length_; ++i) {
            const double r = double(i + 1);
            // Truncation toward zero is symmetric, so walkSide can negate an offset to get the
            // opposite side's point. Points can repeat: at 45 degrees r = 3 and r = 4 both give
            // (2, 2), and r = 1 gives the pixel itself.
            const auto ox = std::int32_t(std::trunc(r * c));
            const auto oy = std::int32_t(std::trunc(r * s));
            offset[i] = {ox, oy, std::ptrdiff_t(oy) * classStride + ox, std::ptrdiff_t(oy) * colorStride + ox};
            // radialSearch skips the border tests on the strength of this value, so it must cover
            // the offsets in both directions.
            reach_ = std::max({reach_, std::abs(ox), std::abs(oy)});
        }
    }
}

RayTable RayTable::holeRays(const std::int32_t& holeDegree, const std::int32_t& holeMax, const std::int32_t& width,
                            const std::int32_t& height, const std::int32_t& classStride)
{
    // With a colour stride of 0, colorStep is just x and cannot address a colour image.
    return RayTable(holeDegree * 0.017453292519943295, 6.283185307179586, std::int64_t(holeMax) - 1, width, height,
                    classStride, 0);
}

RayTable RayTable::searchRays(const std::int32_t& angleStep, const std::int32_t& radius, const std::int32_t& width,
                              const std::int32_t& height, const std::int32_t& classStride,
                              const std::int32_t& colorStride)
{
    const double pi = 3.141592653589793;
    // Half a turn is enough because the search walks each line both ways.
    return RayTable(pi * angleStep / 180, pi, 2 * std::int64_t(radius), width, height, classStride, colorStride);
}

} // namespace SIMD::Raster::Build
