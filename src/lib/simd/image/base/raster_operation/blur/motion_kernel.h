// The motion blur kernel: a line of weights through the centre pixel at an
// angle, spread bilinearly over a square grid, normalised, and held as
// horizontal runs of taps (only positive weights), ordered by row, then by
// column. Built in double precision on the calling thread, then read by
// every stripe.
#pragma once

#include <cstdint>

namespace SIMD::Raster {

// count taps at columns dx .. dx + count - 1 of row dy (rows grow
// downward); weights holds one 16-byte vector per tap, its weight four
// times.
struct MotionBlurRun {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    std::int32_t count = 0;
    float* weights = nullptr;
};

class MotionBlurKernel {
public:
    // Empty; the fallback run gets its one-vector block.
    MotionBlurKernel();
    MotionBlurKernel(const MotionBlurKernel&) = delete;
    MotionBlurKernel& operator=(const MotionBlurKernel&) = delete;
    virtual ~MotionBlurKernel();

    // The line of length dim (doubled when oneSided, laid toward angle only)
    // at angle degrees, counter-clockwise from the positive x axis with y
    // up; weightType 0 uniform, 1 Gaussian (radius length / 2.5). Refused
    // under "motionBlur", before anything is built: "dim <= 0",
    // "1000 < dim", "line <= 0", "values.empty" (a weightType other than
    // 0 and 1), "!isfinite(angle)". Angles of magnitude 2^26 and more are
    // reduced with fmodf before the whole-turn loops. Any failure leaves
    // the kernel empty.
    void build(const std::int32_t& dim, const float& angle, const std::int32_t& weightType, const std::int32_t& line,
               const bool& oneSided);
    bool isValid() const { return runs != nullptr && runCount != 0; }
    // Run i, or the all-zero fallback run for an index past the last.
    const MotionBlurRun& run(const std::uint64_t& i) const { return i < runCount ? runs[i] : fallbackRun; }
    void clear();
    void allocVector();
    void freeVector();

    MotionBlurRun fallbackRun;
    MotionBlurRun* runs = nullptr;
    std::uint64_t runCount = 0;
    std::int32_t minX = 0;
    std::int32_t maxX = 0;
    std::int32_t minY = 0;
    std::int32_t maxY = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

} // namespace SIMD::Raster
