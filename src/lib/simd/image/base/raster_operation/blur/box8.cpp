#include "lib/simd/image/base/raster_operation/blur/box8.h"

#include "lib/simd/block/block32_float.h"
#include "lib/simd/coordinate/stripe_plan.h"
#include "lib/simd/image/base/raster_operation/blur/box_lines.h"

#include <algorithm>
#include <cmath>

namespace SIMD::Raster {

using namespace SIMD::Block;

namespace {

std::uint8_t toByteEven(float value) { return std::uint8_t(std::clamp(roundToInt32(value), 0, 255)); }

std::uint8_t toByteAway(float value) { return std::uint8_t(std::clamp(std::round(value), 0.0f, 255.0f)); }

std::uint8_t toByteOf(float value, bool halvesToEven) { return halvesToEven ? toByteEven(value) : toByteAway(value); }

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
    const float c = 1.0f / float(2 * radius + 1);
    for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
        const std::uint8_t* const in = src.row(y);
        std::uint8_t* const out = dst.row(y);
        const bool even = inGroup(y - stripe.top(), n);
        boxLine(
            src.width(), radius, [&](std::int32_t k) { return in[k]; },
            [&](std::int32_t x, std::int64_t sum) { out[x] = toByteOf(float(sum) * c, even); });
    }
}

void boxBlurColumnStripe8(ImageSource8& dst, const ImageSource8& src, const std::int32_t& radius,
                          const SIMD::ScanY* stripes, const std::int32_t& index)
{
    const SIMD::ScanY& stripe = stripes[index];
    const std::int32_t first = stripe.top(), n = stripe.bottom() - first + 1;
    const float c = 1.0f / float(2 * radius + 1);
    boxColumns(
        n, src.height(), radius, [&](std::int32_t y) { return src.row(y) + first; },
        [&](std::int32_t y, const std::int64_t* sums) {
            std::uint8_t* const out = dst.row(y) + first;
            for (std::int32_t i = 0; i < n; ++i)
                out[i] = toByteOf(float(sums[i]) * c, inGroup(i, n));
        });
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
