/*
 * Adds random brightness noise to 8-bit and 32-bit images, in place. The public entries all lead
 * to one stripe loop, which may run on several threads and takes a draw for each pixel it changes.
 * The generator state belongs to the thread, so seeding affects only the caller's own draws.
 */
#include "lib/simd/image/base/raster_operation/noise/noise.h"

#include "lib/simd/block/block32_float.h"
#include "lib/simd/coordinate/stripe_plan.h"

#include <algorithm>

namespace SIMD::Raster {

namespace {

thread_local std::uint32_t noiseState = 1;

// The range counts thousandths of full brightness: range 100 with the largest draw, 32767, gives
// 25.5, truncated to 25.
float noiseScale(std::int32_t range) { return float(range) * 255.0f / 32767000.0f; }

// One draw moves every byte of channels by the same amount.
template <class Pixel>
Pixel noisePixel(Pixel pixel, float scale, std::uint32_t channels)
{
    const std::int32_t r = noiseRandom();
    // At range 1000 a draw of 16384 gives amount 127; being even it darkens, so byte 200 becomes
    // 73 and byte 100 stops at 0.
    const std::int32_t amount = Block::truncateToInt32(float(r) * scale);
    Pixel out = pixel;
    for (unsigned k = 0; k < sizeof(Pixel); ++k) {
        // Any set bit in a channel's mask byte selects the whole byte.
        if (!(channels >> 8 * k & 0xFF))
            continue;
        const std::int32_t byte = std::int32_t(pixel >> 8 * k & 0xFF);
        const std::int32_t moved = r % 2 == 0 ? std::max(byte - amount, 0) : std::min(byte + amount, 255);
        out = Pixel((out & ~(Pixel(0xFF) << 8 * k)) | (Pixel(moved) << 8 * k));
    }
    return out;
}

template <class Pixel>
void noiseStripes(ImageSource<Pixel, 1>& image, std::int32_t range, std::uint32_t channels,
                  const ImageSource<Pixel, 1>* shield)
{
    const float scale = noiseScale(range);
    const Pixel marked = Pixel(~Pixel(0));
    const StripePlan plan(image.parallelFlag(), 0, image.height());
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
            Pixel* const row = image.row(y);
            // The shield is indexed with the image's own coordinates, so it must be at least as
            // large. Pixels it blocks consume no draw.
            const Pixel* const mask = shield ? shield->row(y) : nullptr;
            for (std::int32_t x = 0; x < image.width(); ++x)
                if (!mask || mask[x] == marked)
                    row[x] = noisePixel(row[x], scale, channels);
        }
    });
}

} // namespace

std::int32_t noiseRandom()
{
    // Unsigned arithmetic wraps by definition. From state 1 the first draw is 2745024 >> 16 = 41.
    noiseState = noiseState * 214013u + 2531011u;
    return std::int32_t(noiseState >> 16 & 0x7FFF);
}

void seedNoiseRandom(std::uint32_t seed) { noiseState = seed; }

void noiseRows(ImageSource8& image, const std::int32_t& range)
{
    noiseStripes<std::uint8_t>(image, range, 0xFF, nullptr);
}

void noiseRows(ImageSource32& image, const std::int32_t& range, std::uint32_t channels)
{
    noiseStripes<std::uint32_t>(image, range, channels, nullptr);
}

void noiseRowsShielded(ImageSource8& image, const std::int32_t& range, const ImageSource8& shield)
{
    noiseStripes(image, range, 0xFF, &shield);
}

void noiseRowsShielded(ImageSource32& image, const std::int32_t& range, std::uint32_t channels,
                       const ImageSource32& shield)
{
    noiseStripes(image, range, channels, &shield);
}

} // namespace SIMD::Raster
