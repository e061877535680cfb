#include "lib/simd/image/base/raster_operation/blur/box8.h"

#include "lib/simd/block/block32_float.h"
#include "lib/simd/coordinate/stripe_plan.h"
#include "lib/simd/image/base/raster_operation/blur/box_lines.h"

#include <algorithm>
#include <cmath>

namespace SIMD::Raster {

using namespace SIMD::Block;

namespace {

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
    const std::int32_t n = stripe.bottom() - stripe.top() + 1, width = src.width();
    const float c = 1.0f / float(2 * radius + 1);
    BoxRowSums<1> line(width, radius);
    for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
        const std::int32_t* const sums = line.sum(src.row(y));
        std::uint8_t* const out = dst.row(y);
        if (inGroup(y - stripe.top(), n)) {
            boxBytesEven(sums, 0, width, c, out);
        } else {
            for (std::int32_t x = 0; x < width; ++x)
                out[x] = boxByteAway(sums[x], c);
        }
    }
}

void boxBlurColumnStripe8(ImageSource8& dst, const ImageSource8& src, const std::int32_t& radius,
                          const SIMD::ScanY* stripes, const std::int32_t& index)
{
    const SIMD::ScanY& stripe = stripes[index];
    const std::int32_t first = stripe.top(), n = stripe.bottom() - first + 1, groups = n / 4 * 4;
    const float c = 1.0f / float(2 * radius + 1);
    boxColumns(
        n, src.height(), radius, [&](std::int32_t y) { return src.row(y) + first; },
        [&](std::int32_t y, const std::int32_t* sums) {
            std::uint8_t* const out = dst.row(y) + first;
            boxBytesEven(sums, 0, groups, c, out);
            for (std::int32_t i = groups; i < n; ++i)
                out[i] = boxByteAway(sums[i], c);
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
