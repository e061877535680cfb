/*
 * Sharpens an image in place by pushing each byte away from its blurred counterpart. unsharpRows
 * plans the stripes and calls unsharpStripe for each; its overloads differ only in the pixel type
 * and in which bytes they leave alone. A byte depends on nothing but itself and the blurred byte
 * at the same offset, so stripes can run in any order.
 */
#include "lib/simd/image/base/raster_operation/blur/unsharp.h"

#include "lib/simd/block/block32_float.h"
#include "lib/simd/coordinate/stripe_plan.h"

#include <algorithm>
#include <cmath>

namespace SIMD::Raster {

namespace {

std::uint8_t sharpened(std::uint8_t original, std::uint8_t blurred, float factor, float threshold)
{
    const float o = float(original), b = float(blurred);
    const float e = (o - b) * factor;
    // The threshold is compared with the scaled difference: 100 against 90 at amount 150 gives e =
    // 15, so threshold 10 yields 115 and threshold 16 leaves 100.
    if (!(std::fabs(e) >= threshold))
        return original;
    const float v = std::max(std::min(o + e, 255.0f), 0.0f);
    return std::uint8_t(std::clamp(Block::roundToInt32(v), 0, 255));
}

// keep: a mask of byte positions (of 4) left as they are.
template <class Pixel>
void sharpenStripe(ImageSource<Pixel, 1>& image, const ImageSource<Pixel, 1>& blurred, std::int32_t amount,
                   std::uint8_t threshold, const SIMD::ScanY& stripe, unsigned keep)
{
    const float factor = float(amount) / 100.0f, t = float(threshold);
    for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
        auto* const out = reinterpret_cast<std::uint8_t*>(image.row(y));
        const auto* const in = reinterpret_cast<const std::uint8_t*>(blurred.row(y));
        // Runs over the whole stride, not just the width, so blurred needs rows at least as long
        // in bytes.
        for (std::int32_t i = 0; i < image.strideBytes(); ++i)
            if (!(keep >> (i & 3) & 1))
                out[i] = sharpened(out[i], in[i], factor, t);
    }
}

template <class Pixel>
void sharpenRows(ImageSource<Pixel, 1>& image, const ImageSource<Pixel, 1>& blurred, std::int32_t amount,
                 std::uint8_t threshold)
{
    const StripePlan plan(image.parallelFlag(), 0, image.height());
    // The stripes are indexed from the first one, and plan must stay alive until run returns.
    const SIMD::ScanY* const stripes = &plan.stripe(0);
    plan.run([&](const SIMD::ScanY&, std::int32_t i) { unsharpStripe(image, blurred, amount, threshold, stripes, i); });
}

} // namespace

void unsharpStripe(ImageSource32& image, const ImageSource32& blurred, const std::int32_t& amount,
                   const std::uint8_t& threshold, const SIMD::ScanY* stripes, const std::int32_t& index)
{
    // Bit 3 of the mask protects byte 3 of each pixel, the alpha, so only the colours are
    // sharpened.
    sharpenStripe(image, blurred, amount, threshold, stripes[index], 0x8);
}

void unsharpStripe(ImageSource8& image, const ImageSource8& blurred, const std::int32_t& amount,
                   const std::uint8_t& threshold, const SIMD::ScanY* stripes, const std::int32_t& index)
{
    // An empty mask: every byte is a pixel of its own and gets sharpened.
    sharpenStripe(image, blurred, amount, threshold, stripes[index], 0x0);
}

void unsharpRows(ImageSource32& image, const ImageSource32& blurred, const std::int32_t& amount,
                 const std::uint8_t& threshold)
{
    sharpenRows(image, blurred, amount, threshold);
}

void unsharpRows(ImageSource8& image, const ImageSource8& blurred, const std::int32_t& amount,
                 const std::uint8_t& threshold)
{
    sharpenRows(image, blurred, amount, threshold);
}

} // namespace SIMD::Raster
