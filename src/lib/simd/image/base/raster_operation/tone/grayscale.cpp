/*
 * Turns 32-bit pixels gray, either by a weighted sum of R, G and B or by their largest value. The
 * weighted path scales the float weights once per call to the integers its arithmetic needs, then
 * applies one rule to each pixel; the single-pixel entry uses the same rule, so both agree. The
 * in-place conversions share one striped row walker, which hands each pixel to a rule and stores
 * the result.
 */
#include "lib/simd/image/base/raster_operation/tone/grayscale.h"

#include "lib/simd/block/block32_float.h"
#include "lib/simd/coordinate/stripe_plan.h"

#include <algorithm>

namespace SIMD::Raster {

GrayWeights grayWeights(std::int32_t type)
{
    // The row order is the meaning of type, which indexes unchecked: sets 5 and 7 are equal, as
    // are 1 and 8, yet each keeps its place.
    static constexpr GrayWeights table[9] = {
        {0.1769f, 0.8124f, 0.0107f}, {0.2126f, 0.7152f, 0.0722f}, {0.2989f, 0.5866f, 0.1144f},
        {0.307f, 0.617f, 0.0761f},   {0.299f, 0.5864f, 0.1146f},  {0.299f, 0.587f, 0.114f},
        {0.3f, 0.59f, 0.11f},        {0.299f, 0.587f, 0.114f},    {0.2126f, 0.7152f, 0.0722f},
    };
    return table[type];
}

// Adding a half before truncation rounds a weight that is not negative to the nearest integer:
// 0.114 x 128 = 14.592 gives 15, 0.587 x 128 = 75.136 gives 75.
std::int32_t grayFixedWeight(float weight, float scale)
{
    const float scaled = weight * scale;
    return Block::truncateToInt32(scaled + 0.5f);
}

namespace {

using namespace SIMD::Block;

struct FixedWeights {
    std::int32_t r, g, b;
};

FixedWeights fixedWeights(const GrayWeights& w, float scale)
{
    return {grayFixedWeight(w.r, scale), grayFixedWeight(w.g, scale), grayFixedWeight(w.b, scale)};
}

// The fixed-point cases add half the divisor before the shift. Type 5 has the 7-bit weights 38, 75
// and 15, so pure red gives (255 x 38 + 64) >> 7 = 76.
std::uint8_t levelOf(std::uint32_t pixel, const GrayWeights& w, const FixedWeights& fixed, std::int32_t calcType)
{
    const std::int32_t b = std::int32_t(pixel & 0xFF), g = std::int32_t(pixel >> 8 & 0xFF),
                       r = std::int32_t(pixel >> 16 & 0xFF);
    switch (calcType) {
    case 0:
        // The weights add up to 128: no 16-bit sum saturates.
        return std::uint8_t(std::uint32_t(b * fixed.b + g * fixed.g + r * fixed.r + 64) >> 7);
    case 1: return std::uint8_t(std::uint32_t(b * fixed.b + g * fixed.g + r * fixed.r + 8192) >> 14);
    default: {
        const float s = madd(float(r), w.r, float(g) * w.g);
        const float t = s + float(b) * w.b;
        // Weights can add up to slightly more than 1 (type 3: 1.0001), so the level is capped
        // before it is narrowed to a byte.
        return std::uint8_t(std::min(255, truncateToInt32(t + 0.5f)));
    }
    }
}

// The float calculation never reads the fixed weights, so it gets zeros.
FixedWeights fixedFor(const GrayWeights& w, std::int32_t calcType)
{
    return calcType == 0 ? fixedWeights(w, 128.0f) : calcType == 1 ? fixedWeights(w, 16384.0f) : FixedWeights{};
}

std::uint32_t brightest(std::uint32_t pixel) { return std::max({pixel & 0xFF, pixel >> 8 & 0xFF, pixel >> 16 & 0xFF}); }

// Stripes may run at the same time, so rule must not change shared state.
template <class PixelRule>
void inPlaceRows(ImageSource32& image, PixelRule rule)
{
    const std::int32_t pixels = image.strideBytes() / 4;
    const StripePlan plan(image.parallelFlag(), 0, image.height());
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
            std::uint32_t* const row = image.row(y);
            for (std::int32_t x = 0; x < pixels; ++x)
                row[x] = rule(row[x]);
        }
    });
}

} // namespace

std::uint8_t grayLevel(std::uint32_t pixel, const GrayWeights& weights, std::int32_t calcType)
{
    return levelOf(pixel, weights, fixedFor(weights, calcType), calcType);
}

void grayscaleRows(ImageSource32& image, const GrayWeights& weights, std::int32_t calcType)
{
    const FixedWeights fixed = fixedFor(weights, calcType);
    inPlaceRows(image, [&](std::uint32_t p) {
        const std::uint32_t bgr = p & 0x00FFFFFFu;
        if (bgr == (p & 0xFF) * 0x010101u)
            return p;
        return (p & 0xFF000000u) | std::uint32_t(levelOf(p, weights, fixed, calcType)) * 0x010101u;
    });
}

void brightestChannelRows(ImageSource32& image)
{
    inPlaceRows(image, [](std::uint32_t p) { return (p & 0xFF000000u) | brightest(p) * 0x010101u; });
}

void brightestChannelInto(ImageSource8& destination, const ImageSource32& source)
{
    // The destination sets the size, so source needs at least as many rows and columns.
    const std::int32_t width = destination.width();
    const StripePlan plan(destination.parallelFlag(), 0, destination.height());
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
            const std::uint32_t* const from = source.row(y);
            std::uint8_t* const to = destination.row(y);
            for (std::int32_t x = 0; x < width; ++x)
                to[x] = std::uint8_t(brightest(from[x]));
        }
    });
}

} // namespace SIMD::Raster
