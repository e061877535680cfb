// The point offsets of the search rays, built once per stage run: an
// offset (trunc(r cos a), trunc(r sin a)) depends only on the angle and r,
// never on the pixel. The angles grow by repeated addition of the step, as
// the searches define them, so the table holds exactly the lines and points
// that per-pixel trigonometry would visit.
//
// A ray is cut at 1.5 x max(width, height) + 2 points: from there on every
// point lies outside the image (the larger of |cos a| and |sin a| is at
// least 0.707), so no walk can go farther.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace SIMD::Raster::Build {

// A point's offset, and the same as steps in the class map (bytes) and in
// the colour image (pixels) of the stage.
struct RayOffset {
    std::int32_t x;
    std::int32_t y;
    std::ptrdiff_t classStep;
    std::ptrdiff_t colorStep;
};

class RayTable {
public:
    // Lines at 0, s, 2s, ... while the angle is at most 2 pi, with s =
    // holeDegree x pi / 180; points i = 1 .. holeMax - 1.
    static RayTable holeRays(const std::int32_t& holeDegree, const std::int32_t& holeMax, const std::int32_t& width,
                             const std::int32_t& height, const std::int32_t& classStride);
    // Lines at 0, s, 2s, ... while the angle is at most pi, with s = pi x
    // angleStep / 180; points r = 1 .. 2 x radius, the farthest a search
    // limit reaches.
    static RayTable searchRays(const std::int32_t& angleStep, const std::int32_t& radius, const std::int32_t& width,
                               const std::int32_t& height, const std::int32_t& classStride,
                               const std::int32_t& colorStride);

    std::int32_t lineCount() const { return lineCount_; }
    // Points per line; point i is at r = i + 1.
    std::int32_t length() const { return length_; }
    const RayOffset* line(const std::int32_t& index) const
    {
        return offsets_.data() + std::size_t(index) * std::size_t(length_);
    }
    // Every point of a pixel at least this far from each border lies
    // inside the image.
    std::int32_t reach() const { return reach_; }

private:
    RayTable(const double& step, const double& end, const std::int64_t& points, const std::int32_t& width,
             const std::int32_t& height, const std::int32_t& classStride, const std::int32_t& colorStride);

    std::int32_t lineCount_ = 0;
    std::int32_t length_ = 0;
    std::int32_t reach_ = 0;
    std::vector<RayOffset> offsets_;
};

} // namespace SIMD::Raster::Build
