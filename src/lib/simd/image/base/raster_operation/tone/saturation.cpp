#include "lib/simd/image/base/raster_operation/tone/saturation.h"

#include "lib/simd/block/block32_float.h"
#include "lib/simd/block/block32_float_select.h"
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

namespace {

using namespace SIMD::Block;

// The rule for eight pixels: every case computed for every lane and kept
// where its test holds, in the rule's order; false (pixels untouched)
// when all eight are gray.
bool saturatedBlock(Block32& pixels, const BlockF32& s)
{
    const Block32 byte = broadcast<std::uint32_t>(0xFFu);
    const BlockF32 b = lanes32ToF32(bitAnd(pixels, byte));
    const BlockF32 g = lanes32ToF32(bitAnd(shiftRightLanes32<8>(pixels), byte));
    const BlockF32 r = lanes32ToF32(bitAnd(shiftRightLanes32<16>(pixels), byte));
    const BlockF32 mn = minF32(minF32(r, g), b), mx = maxF32(maxF32(r, g), b);
    const BlockF32 gray = equalF32(mn, mx);
    if (allF32(gray))
        return false;
    const BlockF32 one = broadcastF32(1.0f), half = broadcastF32(0.5f);
    const BlockF32 d = subF32(mx, mn);
    const BlockF32 lightness = mulF32(addF32(mx, mn), half);
    const BlockF32 d2 = minF32(mulF32(d, s), broadcastF32(255.0f));
    const BlockF32 h = mulF32(d2, half);
    const BlockF32 hi = addF32(lightness, h), lo = subF32(lightness, h);
    const BlockF32 nd = subF32(hi, lo);
    const BlockF32 inv = divF32(one, d);
    BlockF32 b2 = b, g2 = g, r2 = r;
    // The case of channel c at the minimum, u and w the other two in the
    // rule's order.
    const auto spread = [&](const BlockF32& cValue, BlockF32& c, BlockF32& u, BlockF32& w, const BlockF32& uValue,
                            const BlockF32& wValue) {
        const BlockF32 at = equalF32(cValue, mn);
        if (!anyF32(at))
            return;
        const BlockF32 f = mulF32(subF32(wValue, uValue), inv);
        const BlockF32 rising = lessF32(uValue, wValue);
        const BlockF32 uNew = blendF32(hi, maddF32(subF32(one, f), nd, lo), rising);
        const BlockF32 wNew = blendF32(maddF32(addF32(f, one), nd, lo), hi, rising);
        c = blendF32(c, lo, at);
        u = blendF32(u, uNew, at);
        w = blendF32(w, wNew, at);
    };
    spread(b, b2, r2, g2, r, g);
    spread(r, r2, g2, b2, g, b);
    spread(g, g2, b2, r2, b, r);
    const Block32 out = bitOr(bitAnd(pixels, broadcast<std::uint32_t>(0xFF000000u)),
                              bitOr(roundToByteLanes32(b2), bitOr(shiftLeftLanes32<8>(roundToByteLanes32(g2)),
                                                                  shiftLeftLanes32<16>(roundToByteLanes32(r2)))));
    pixels = blend(out, pixels, maskToLanes32(gray));
    return true;
}

} // namespace

void saturationRows(ImageSource32& image, float s)
{
    const std::int32_t pixels = image.strideBytes() / 4;
    const BlockF32 factor = broadcastF32(s);
    const StripePlan plan(image.parallelFlag(), 0, image.height());
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
            std::uint32_t* const row = image.row(y);
            std::int32_t x = 0;
            for (; pixels - x >= 8; x += 8) {
                Block32 block = loadUnaligned(row + x);
                // A block of gray pixels is not stored.
                if (saturatedBlock(block, factor))
                    storeUnaligned(row + x, block);
            }
            for (; x < pixels; ++x)
                row[x] = saturatedPixel(row[x], s);
        }
    });
}

} // namespace SIMD::Raster
