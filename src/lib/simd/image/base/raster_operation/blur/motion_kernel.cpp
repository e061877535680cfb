/*
 * Builds the tap list of a motion blur from a length, an angle and a weight profile. build takes a
 * one-sided profile, box or Gaussian, draws it as a line into a square grid of doubles, normalises
 * the grid and cuts its positive cells into horizontal runs. The runs and their weight blocks
 * belong to the kernel and are freed by clear, which also serves as the clean-up when an
 * allocation fails halfway. The fallback run has a block of its own with a separate lifetime, so
 * it outlasts clear.
 */
#include "lib/simd/image/base/raster_operation/blur/motion_kernel.h"

#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/blur/gaussian_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace SIMD::Raster {

namespace {

float* allocWeights(std::int32_t count)
{
    // Sixteen bytes are the four floats of one tap, which also keeps the size a multiple of the
    // alignment. Blocks from here are released with std::free.
    void* block = std::aligned_alloc(16, std::size_t(count) * 16);
    if (!block)
        throw std::bad_alloc();
    return static_cast<float*>(block);
}

// The box profile, one side, centre first: g = L + 1 taps of 1 / g across
// the whole line (half weight at both ends when g is even), normalised so
// that the centre plus twice the side adds up to 1.
std::vector<double> boxProfile(std::int32_t length)
{
    const std::int32_t g = length + 1;
    const double w = 1.0 / g;
    // Length 3 gives g = 4 and the values 0.25, 0.25, 0.125: 0.25 + 2 x 0.25 + 2 x 0.125 = 1.
    std::vector<double> values(std::size_t(g / 2), w);
    values.push_back(g % 2 == 0 ? w * 0.5 : w);
    const std::size_t n = values.size();
    auto total = [&] {
        double h = values[0];
        for (std::size_t i = 1; i < n; ++i)
            h = h + values[i] * 2.0;
        return h;
    };
    // length must be at least 1, so that n is at least 2 and the divisor is not 0; build's check
    // on dim ensures it.
    const double c = (total() - 1.0) / (2.0 * double(n - 1));
    for (std::size_t i = 1; i < n; ++i)
        values[i] -= c;
    const double h = total();
    if (h > 1.0)
        values[0] -= h - 1.0;
    return values;
}

// While above 360 subtract 360, then while not at least 0 add 360 (360
// stays 360); far angles, where the steps would no longer move the float,
// go through fmodf first.
float wrapDegrees(float angle)
{
    if (std::fabs(angle) >= 67108864.0f)
        angle = std::fmod(angle, 360.0f);
    // 725 becomes 5 and -90 becomes 270. The angle must be finite, since a NaN would never leave
    // the second loop; build refuses it beforehand.
    while (angle > 360.0f)
        angle -= 360.0f;
    while (!(angle >= 0.0f))
        angle += 360.0f;
    return angle;
}

// A run while its length is still growing, with one float per tap; build widens each weight to
// four copies once the count is known.
struct PendingRun {
    std::int32_t dx, dy;
    std::vector<float> weights;
};

} // namespace

MotionBlurKernel::MotionBlurKernel() { allocVector(); }

MotionBlurKernel::~MotionBlurKernel()
{
    clear();
    freeVector();
}

void MotionBlurKernel::allocVector()
{
    // A repeated call keeps the existing block instead of leaking it.
    if (fallbackRun.weights)
        return;
    fallbackRun.weights = allocWeights(1);
    for (int i = 0; i < 4; ++i)
        fallbackRun.weights[i] = 0.0f;
}

void MotionBlurKernel::freeVector()
{
    std::free(fallbackRun.weights);
    fallbackRun.weights = nullptr;
}

void MotionBlurKernel::clear()
{
    if (runs) {
        // Entries whose weights are still null are harmless to free, so this also works on a
        // partly filled array.
        for (std::uint64_t i = 0; i < runCount; ++i) {
            std::free(runs[i].weights);
            runs[i].weights = nullptr;
        }
        delete[] runs;
    }
    runs = nullptr;
    runCount = 0;
    minX = maxX = minY = maxY = width = height = 0;
}

void MotionBlurKernel::build(const std::int32_t& dim, const float& angle, const std::int32_t& weightType,
                             const std::int32_t& line, const bool& oneSided)
{
    if (dim < 1)
        throwRasterError("motionBlur", 851, "dim <= 0");
    if (dim > 1000)
        throwRasterError("motionBlur", 853, "1000 < dim");
    if (line < 1)
        throwRasterError("motionBlur", 855, "line <= 0");
    if (weightType != 0 && weightType != 1)
        throwRasterError("motionBlur", 861, "values.empty");
    if (!std::isfinite(angle))
        throwRasterError("motionBlur", 868, "!isfinite(angle)");

    // Only half of the profile is drawn when oneSided, so doubling keeps the reach at dim: a box
    // of dim 10 covers offsets 0 to 10, against -5 to 5 for the two-sided line.
    const std::int32_t length = oneSided ? 2 * dim : dim;
    std::vector<double> values;
    if (weightType == 0)
        values = boxProfile(length);
    else
        computeGaussianWeights(values, float(length) / 2.5f);
    if (values.empty())
        throwRasterError("motionBlur", 861, "values.empty");

    const std::int32_t n = std::int32_t(values.size());
    const std::int32_t e = n - 1;
    const std::int32_t side = 2 * e + 1;
    std::vector<double> grid(std::size_t(side) * side, 0.0);
    auto cell = [&](std::int32_t column, std::int32_t row) -> double* {
        // A point at the very end of the line can touch a neighbour outside the grid; add drops
        // that share.
        if (column < -e || column > e || row < -e || row > e)
            return nullptr;
        return &grid[std::size_t(row + e) * side + std::size_t(column + e)];
    };
    auto add = [&](std::int32_t column, std::int32_t row, double w) {
        if (double* c = cell(column, row))
            *c += w;
    };

    const double radians = double(wrapDegrees(angle)) * 0.017453292519943295;
    const double cs = std::cos(radians);
    const double sn = std::sin(radians);
    // A point of the line (y up) spread over its four grid cells (rows
    // down).
    auto splat = [&](double x, double y, double w) {
        // The point (1.5, 0.25) gives columns 1 and 2 a share of 0.375 each in row 0 and 0.125
        // each in row -1, the row above. floor, unlike truncation, keeps ax and ay within 0 to 1
        // for negative coordinates too.
        const double fx = std::floor(x), fy = std::floor(y);
        const double ax = x - fx, ay = y - fy;
        const std::int32_t ix = std::int32_t(fx), iy = std::int32_t(fy);
        add(ix, -iy - 1, ((1 - ax) * ay) * w);
        add(ix + 1, -iy - 1, (ax * ay) * w);
        add(ix, -iy, ((1 - ax) * (1 - ay)) * w);
        add(ix + 1, -iy, (ax * (1 - ay)) * w);
    };
    // The centre is added once, outside the loop, because the loop mirrors its points.
    add(0, 0, values[0]);
    for (std::int32_t i = 1; i < n; ++i) {
        const double x = i * cs, y = i * sn;
        splat(x, y, values[std::size_t(i)]);
        if (!oneSided)
            splat(-x, -y, values[std::size_t(i)]);
    }

    auto sum = [&] {
        double s = 0.0;
        for (const double v : grid)
            s += v;
        return s;
    };
    // The difference from 1 is spread over every cell but grid[0], the top-left corner. Cells the
    // line never touched move off 0 as well, and the positive test below decides which cells
    // become taps.
    const double c = (sum() - 1.0) / double(side * side - 1);
    for (std::size_t i = 1; i < grid.size(); ++i)
        grid[i] -= c;
    const double total = sum();
    if (total > 1.0)
        grid[0] -= total - 1.0;

    std::vector<PendingRun> pending;
    // Starting from 0 keeps column 0 and row 0 within the bounds, so minX and minY are never
    // positive and the passes can use -minX as their first interior column.
    std::int32_t lowX = 0, highX = 0, lowY = 0, highY = 0;
    for (std::int32_t row = -e; row <= e; ++row)
        for (std::int32_t column = -e; column <= e; ++column) {
            if (!(*cell(column, row) > 0.0))
                continue;
            PendingRun run{column, row, {}};
            // Cells 0, 0.1, 0.2, 0, 0.3 from column -2 give two runs: dx = -1 with 2 taps and dx =
            // 2 with 1 tap.
            while (column <= e && *cell(column, row) > 0.0) {
                run.weights.push_back(float(*cell(column, row)));
                ++column;
            }
            // The cell that ended the run is skipped by the loop's step.
            lowX = std::min(lowX, run.dx);
            highX = std::max(highX, run.dx + std::int32_t(run.weights.size()) - 1);
            lowY = std::min(lowY, row);
            highY = std::max(highY, row);
            pending.push_back(std::move(run));
        }
    if (pending.empty())
        return;

    try {
        runs = new MotionBlurRun[pending.size()];
        // Set before any weights are allocated, so that clear in the handler visits every entry.
        runCount = pending.size();
        for (std::size_t i = 0; i < pending.size(); ++i) {
            MotionBlurRun& run = runs[i];
            run.dx = pending[i].dx;
            run.dy = pending[i].dy;
            run.count = std::int32_t(pending[i].weights.size());
            run.weights = allocWeights(run.count);
            for (std::int32_t k = 0; k < run.count; ++k)
                for (int lane = 0; lane < 4; ++lane)
                    run.weights[4 * k + lane] = pending[i].weights[std::size_t(k)];
        }
    } catch (...) {
        clear();
        throw;
    }
    // The bounds are stored only once all runs exist.
    minX = lowX;
    maxX = highX;
    minY = lowY;
    maxY = highY;
    width = maxX - minX + 1;
    height = maxY - minY + 1;
}

} // namespace SIMD::Raster
