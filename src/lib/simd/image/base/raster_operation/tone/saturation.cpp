#include "lib/simd/image/base/raster_operation/tone/saturation.h"

#include "lib/simd/block/block32_float.h"
#include "lib/simd/coordinate/stripe_plan.h"

#include <algorithm>

namespace SIMD::Raster {

namespace {

using SIMD::Block::madd;

std::uint32_t toByte(float value) { return std::uint32_t(std::clamp(SIMD::Block::roundToInt32(value), 0, 255)); }

// The channel c equal to the smallest takes lo; of the other two, u (the
// first in the order of the rule) and w, the larger takes hi and the other
// its place between: f = (w - u) / d, multiplied by the reciprocal.
void spread(float& c, float& u, float& w, float uValue, float wValue, float lo, float hi, float nd, float inv)
{
    c = lo;
    const float f = (wValue - uValue) * inv;
    if (uValue < wValue) {
        u = madd(1.0f - f, nd, lo);
        w = hi;
    } else {
        w = madd(f + 1.0f, nd, lo);
        u = hi;
    }
}

} // namespace

std::uint32_t saturatedPixel(std::uint32_t pixel, float s)
{
    const float b = float(pixel & 0xFF), g = float(pixel >> 8 & 0xFF), r = float(pixel >> 16 & 0xFF);
    const float mn = std::min(std::min(r, g), b), mx = std::max(std::max(r, g), b);
    if (mn == mx)
        return pixel;
    const float d = mx - mn;
    const float lightness = (mx + mn) * 0.5f;
    const float d2 = std::min(d * s, 255.0f);
    const float half = d2 * 0.5f;
    const float hi = lightness + half, lo = lightness - half;
    const float nd = hi - lo;
    const float inv = 1.0f / d;
    float b2 = b, g2 = g, r2 = r;
    // The three cases in this order, a later one overwriting an earlier.
    if (b == mn)
        spread(b2, r2, g2, r, g, lo, hi, nd, inv);
    if (r == mn)
        spread(r2, g2, b2, g, b, lo, hi, nd, inv);
    if (g == mn)
        spread(g2, b2, r2, b, r, lo, hi, nd, inv);
    return (pixel & 0xFF000000u) | toByte(r2) << 16 | toByte(g2) << 8 | toByte(b2);
}

void saturationRows(ImageSource32& image, float s)
{
    const std::int32_t pixels = image.strideBytes() / 4;
    const StripePlan plan(image.parallelFlag(), 0, image.height());
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
            std::uint32_t* const row = image.row(y);
            for (std::int32_t x = 0; x < pixels; ++x)
                row[x] = saturatedPixel(row[x], s);
        }
    });
}

} // namespace SIMD::Raster
