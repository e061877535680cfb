#include "lib/simd/image/base/raster_operation/blur/box8.h"

#include "lib/simd/block/block32_float.h"
#include "lib/simd/coordinate/stripe_plan.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace SIMD::Raster {

using namespace SIMD::Block;

namespace {

std::uint8_t toByteEven(float value) { return std::uint8_t(std::clamp(roundToInt32(value), 0, 255)); }

std::uint8_t toByteAway(float value) { return std::uint8_t(std::clamp(std::round(value), 0.0f, 255.0f)); }

// The box of radius b along one line of length L: at(k) reads value k
// (0 <= k < L), put(x, byte) writes output x. Ends are repeated.
template <class At, class Put>
void boxLine(std::int32_t length, std::int32_t b, bool halvesToEven, At at, Put put)
{
    const float c = 1.0f / float(2 * b + 1);
    const auto value = [&](std::int64_t k) {
        return std::int32_t(at(std::int32_t(std::clamp<std::int64_t>(k, 0, length - 1))));
    };
    // The window of output 0: b copies of v(0) on the left, then v(0 .. b)
    // with the part past the end taken as v(L - 1).
    std::int64_t sum = std::int64_t(b) * value(0);
    const std::int32_t inside = std::min(b, length - 1);
    for (std::int32_t k = 0; k <= inside; ++k)
        sum += value(k);
    sum += std::int64_t(b - inside) * value(length - 1);
    for (std::int32_t x = 0; x < length; ++x) {
        if (x > 0)
            sum += value(std::int64_t(x) + b) - value(std::int64_t(x) - b - 1);
        const float product = float(sum) * c;
        put(x, halvesToEven ? toByteEven(product) : toByteAway(product));
    }
}

// Whether line i of a stripe of n lines lies in a whole group of four.
bool inGroup(std::int32_t i, std::int32_t n) { return i < n / 4 * 4; }

template <class Worker>
void runPass(ImageSource8& dst, std::int32_t lines, Worker worker)
{
    const StripePlan plan(dst.parallelFlag(), 0, lines);
    const SIMD::ScanY* const stripes = &plan.stripe(0);
    plan.run([&](const SIMD::ScanY&, std::int32_t i) { worker(stripes, i); });
}

} // namespace

void boxBlurRowStripe8(ImageSource8& dst, const ImageSource8& src, const std::int32_t& radius,
                       const SIMD::ScanY* stripes, const std::int32_t& index)
{
    const SIMD::ScanY& stripe = stripes[index];
    const std::int32_t n = stripe.bottom() - stripe.top() + 1;
    for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
        const std::uint8_t* const in = src.row(y);
        std::uint8_t* const out = dst.row(y);
        boxLine(
            src.width(), radius, inGroup(y - stripe.top(), n), [&](std::int32_t k) { return in[k]; },
            [&](std::int32_t x, std::uint8_t v) { out[x] = v; });
    }
}

void boxBlurColumnStripe8(ImageSource8& dst, const ImageSource8& src, const std::int32_t& radius,
                          const SIMD::ScanY* stripes, const std::int32_t& index)
{
    // The columns of the stripe walk down together, row by row, one running
    // sum each: the same sums as boxLine down each column, in row order.
    const SIMD::ScanY& stripe = stripes[index];
    const std::int32_t first = stripe.top(), n = stripe.bottom() - first + 1;
    const std::int32_t height = src.height(), b = radius;
    const float c = 1.0f / float(2 * b + 1);
    const auto row = [&](std::int64_t y) {
        return src.row(std::int32_t(std::clamp<std::int64_t>(y, 0, height - 1))) + first;
    };
    std::vector<std::int64_t> sums(std::size_t(n), 0);
    const std::int32_t inside = std::min(b, height - 1);
    for (std::int32_t i = 0; i < n; ++i)
        sums[std::size_t(i)] = std::int64_t(b) * row(0)[i] + std::int64_t(b - inside) * row(height - 1)[i];
    for (std::int32_t y = 0; y <= inside; ++y)
        for (std::int32_t i = 0; i < n; ++i)
            sums[std::size_t(i)] += row(y)[i];
    for (std::int32_t y = 0; y < height; ++y) {
        if (y > 0) {
            const std::uint8_t* const entering = row(std::int64_t(y) + b);
            const std::uint8_t* const leaving = row(std::int64_t(y) - b - 1);
            for (std::int32_t i = 0; i < n; ++i)
                sums[std::size_t(i)] += entering[i] - leaving[i];
        }
        std::uint8_t* const out = dst.row(y) + first;
        for (std::int32_t i = 0; i < n; ++i) {
            const float product = float(sums[std::size_t(i)]) * c;
            out[i] = inGroup(i, n) ? toByteEven(product) : toByteAway(product);
        }
    }
}

void boxBlurRows8(ImageSource8& dst, const ImageSource8& src, const std::int32_t& radius)
{
    runPass(dst, dst.height(),
            [&](const SIMD::ScanY* stripes, std::int32_t i) { boxBlurRowStripe8(dst, src, radius, stripes, i); });
}

void boxBlurColumns8(ImageSource8& dst, const ImageSource8& src, const std::int32_t& radius)
{
    runPass(dst, dst.width(),
            [&](const SIMD::ScanY* stripes, std::int32_t i) { boxBlurColumnStripe8(dst, src, radius, stripes, i); });
}

} // namespace SIMD::Raster
