/*
 * Splits 32-bit pixels into hue, saturation and value planes and merges such planes back into
 * pixels. Each direction pairs a per-pixel conversion with a striped row loop. The two conversions
 * share one convention: a hue of exactly -1 marks a gray pixel, for which the value alone rebuilds
 * the colour.
 */
#include "lib/simd/image/base/raster_operation/tone/hsv_stretch.h"

#include "lib/simd/block/block32_float.h"
#include "lib/simd/coordinate/stripe_plan.h"

#include <algorithm>
#include <cmath>

namespace SIMD::Raster {

namespace {

// A value not at least 0 (NaN included) gives 0, above 255 gives 255, the
// rest is truncated.
std::uint8_t heldByte(float v)
{
    // The negated comparison also catches NaN, which v < 0 would let through to the integer
    // conversion.
    if (!(v >= 0.0f))
        return 0;
    if (v > 255.0f)
        return 255;
    return std::uint8_t(Block::truncateToInt32(v));
}

} // namespace

HsvPixel hsvOf(std::uint32_t pixel)
{
    const std::int32_t b = std::int32_t(pixel & 0xFF), g = std::int32_t(pixel >> 8 & 0xFF),
                       r = std::int32_t(pixel >> 16 & 0xFF);
    // Leaving here for grays also keeps both divisions below away from zero: unequal channels mean
    // a difference and a maximum of at least 1.
    if (r == g && g == b)
        return {-1.0f, 0, std::uint8_t(r)};
    const std::int32_t mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const float d = float(mx - mn);
    float h;
    // Red is tested first, so ties go to it: yellow gives 1, and magenta gives -1, which the wrap
    // turns into 5. For R 0, G 200, B 100 the green branch gives 100 / 200 + 2 = 2.5, with
    // saturation 255 and value 200.
    if (mx == r) {
        h = (float(g) - float(b)) / d;
        if (h < 0.0f)
            h += 6.0f;
    } else if (mx == g) {
        h = (float(b) - float(r)) / d + 2.0f;
    } else {
        h = (float(r) - float(g)) / d + 4.0f;
    }
    return {h, heldByte(d / float(mx) * 255.0f), std::uint8_t(mx)};
}

std::uint32_t rgbOfHsv(float hue, std::uint8_t saturation, std::uint8_t value)
{
    // The comparison is exact, so the marker must reach this point unaltered.
    if (hue == -1.0f)
        return std::uint32_t(value) * 0x010101u;
    constexpr float k = 1.0f / 255.0f;
    const float v = float(value);
    const float c = float(saturation) * k * v;
    // fmod(hue, 2) without the library call, bit for bit: for a hue in
    // [0, 6) with k = trunc(hue / 2), hue / 2 is exact and so is hue - 2k
    // (2k <= hue < 2k + 2 <= 4k when k >= 1).
    const float t = hue - 2.0f * float(Block::truncateToInt32(hue * 0.5f)) - 1.0f;
    // x is the middle channel's rise above m. For hue 2.5, saturation 255 and value 200, c is 200,
    // t is -0.5, x is 100 and m is 0; sector 2 then gives G 200 and B 100.
    const float x = c * (1.0f - std::fabs(t));
    const float m = v - c;
    float r = m, g = m, b = m;
    switch (Block::truncateToInt32(hue)) {
    case 0: r += c, g += x; break;
    case 1: r += x, g += c; break;
    case 2: g += c, b += x; break;
    case 3: g += x, b += c; break;
    case 4: r += x, b += c; break;
    default: r += c, b += x; break;
    }
    return std::uint32_t(heldByte(r)) << 16 | std::uint32_t(heldByte(g)) << 8 | heldByte(b);
}

void hsvSplitRows(const ImageSource32& image, ImageSourceF32& hue, ImageSource8& saturation, ImageSource8& value)
{
    const std::int32_t width = image.width();
    const StripePlan plan(image.parallelFlag(), 0, image.height());
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
            const std::uint32_t* const row = image.row(y);
            float* const h = hue.row(y);
            std::uint8_t* const s = saturation.row(y);
            std::uint8_t* const v = value.row(y);
            for (std::int32_t x = 0; x < width; ++x) {
                const HsvPixel p = hsvOf(row[x]);
                h[x] = p.hue;
                s[x] = p.saturation;
                v[x] = p.value;
            }
        }
    });
}

void hsvMergeRows(ImageSource32& image, const ImageSourceF32& hue, const ImageSource8& saturation,
                  const ImageSource8& value)
{
    const std::int32_t width = image.width();
    const StripePlan plan(image.parallelFlag(), 0, image.height());
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
            std::uint32_t* const row = image.row(y);
            const float* const h = hue.row(y);
            const std::uint8_t* const s = saturation.row(y);
            const std::uint8_t* const v = value.row(y);
            // Alpha comes from the pixel being overwritten, so image must still hold the wanted
            // alpha when the planes are merged.
            for (std::int32_t x = 0; x < width; ++x)
                row[x] = (row[x] & 0xFF000000u) | rgbOfHsv(h[x], s[x], v[x]);
        }
    });
}

} // namespace SIMD::Raster
