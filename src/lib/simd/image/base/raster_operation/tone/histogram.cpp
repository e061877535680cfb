/*
 * Counts the byte values of 8-bit pixels, or the channels and luma of 32-bit pixels, into arrays
 * of 256 entries. Both entry points pass a counting loop to one shared driver, which clears the
 * requested arrays, runs the loop on private arrays stripe by stripe and merges the results. The
 * 32-bit path first turns the kind set into a template argument, then picks the shielded or the
 * plain loop within each stripe.
 */
#include "lib/simd/image/base/raster_operation/tone/histogram.h"

#include "lib/simd/coordinate/stripe_plan.h"

#include <cstring>

namespace SIMD::Raster {

std::uint32_t lumaOf(std::uint32_t pixel)
{
    // The weights add up to 8 and the 4 rounds to nearest: pure green gives (5 x 255 + 4) >> 3 =
    // 159, white (8 x 255 + 4) >> 3 = 255, so the result can index a 256-entry array.
    return (2 * (pixel >> 16 & 0xFF) + 5 * (pixel >> 8 & 0xFF) + (pixel & 0xFF) + 4) >> 3;
}

namespace {

// Counts each stripe privately, then adds its counts into the caller's
// slots under the one unnamed critical section. count(stripe, own) fills
// own[k] for the slots of kinds.
template <std::size_t Slots, class Count>
void countStriped(bool parallel, std::int32_t height, std::uint32_t* const (&counts)[Slots], unsigned kinds,
                  Count count)
{
    // Clearing must come before the stripes start, since they only add. Bit k of kinds stands for
    // slot k, and an unselected slot's pointer is never followed.
    for (std::size_t k = 0; k < Slots; ++k)
        if (kinds >> k & 1)
            std::memset(counts[k], 0, 256 * sizeof(std::uint32_t));
    const StripePlan plan(parallel, 0, height);
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        // Only the selected slots are cleared; the others stay uninitialised, so count must not
        // touch them and the merge skips them by the same bit test.
        std::uint32_t own[Slots][256];
        for (std::size_t k = 0; k < Slots; ++k)
            if (kinds >> k & 1)
                std::memset(own[k], 0, sizeof own[k]);
        count(stripe, own);
#pragma omp critical
        {
            // Sums do not depend on order, so stripes may merge in whatever order they finish. The
            // lock is taken once per stripe rather than per pixel.
            for (std::size_t k = 0; k < Slots; ++k)
                if (kinds >> k & 1)
                    for (int v = 0; v < 256; ++v)
                        counts[k][v] += own[k][v];
        }
    });
}

// Kinds and Shielded are compile-time constants, so the tests on them need not cost anything per
// pixel. Only the image's width is walked, which keeps spare pixels at the row end out of the
// counts.
template <unsigned Kinds, bool Shielded>
void count32(const ImageSource32& image, const ImageSource32* shield, const SIMD::ScanY& stripe,
             std::uint32_t (&own)[5][256])
{
    const std::int32_t width = image.width();
    for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
        const std::uint32_t* const row = image.row(y);
        const std::uint32_t* const guard = Shielded ? shield->row(y) : nullptr;
        for (std::int32_t x = 0; x < width; ++x) {
            // The whole word is tested, alpha included: a shield pixel of 0xFF000000 is black but
            // still lets the image pixel count.
            if (Shielded && guard[x] == 0)
                continue;
            const std::uint32_t p = row[x];
            if (Kinds & HistogramRed)
                ++own[0][p >> 16 & 0xFF];
            if (Kinds & HistogramGreen)
                ++own[1][p >> 8 & 0xFF];
            if (Kinds & HistogramBlue)
                ++own[2][p & 0xFF];
            if (Kinds & HistogramAlpha)
                ++own[3][p >> 24];
            if (Kinds & HistogramLuma)
                ++own[4][lumaOf(p)];
        }
    }
}

template <unsigned Kinds>
void rows32(const ImageSource32& image, std::uint32_t* const (&counts)[5], const ImageSource32* shield)
{
    countStriped(image.parallelFlag(), image.height(), counts, Kinds,
                 [&](const SIMD::ScanY& stripe, std::uint32_t(&own)[5][256]) {
                     // The shield is read at the image's own coordinates, so it must cover at
                     // least the image's width and height.
                     if (shield)
                         count32<Kinds, true>(image, shield, stripe, own);
                     else
                         count32<Kinds, false>(image, shield, stripe, own);
                 });
}

} // namespace

void histogramRows8(const ImageSource8& image, std::uint32_t* counts, const ImageSource8* shield)
{
    // One slot with kind bit 1 makes the driver clear and merge just this array.
    std::uint32_t* const slots[1] = {counts};
    const std::int32_t width = image.width();
    countStriped(image.parallelFlag(), image.height(), slots, 1,
                 [&](const SIMD::ScanY& stripe, std::uint32_t(&own)[1][256]) {
                     for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
                         const std::uint8_t* const row = image.row(y);
                         const std::uint8_t* const guard = shield ? shield->row(y) : nullptr;
                         for (std::int32_t x = 0; x < width; ++x)
                             if (!guard || guard[x] == 255)
                                 ++own[0][row[x]];
                     }
                 });
}

void histogramRows32(const ImageSource32& image, std::uint32_t* const (&counts)[5], unsigned kinds,
                     const ImageSource32* shield)
{
    // The kind sets in use get their own loops, so no pixel pays for the
    // kinds it does not count.
    switch (kinds) {
    case HistogramRed | HistogramGreen | HistogramBlue:
        rows32<HistogramRed | HistogramGreen | HistogramBlue>(image, counts, shield);
        break;
    case HistogramRed | HistogramGreen | HistogramBlue | HistogramAlpha:
        rows32<HistogramRed | HistogramGreen | HistogramBlue | HistogramAlpha>(image, counts, shield);
        break;
    case HistogramRed: rows32<HistogramRed>(image, counts, shield); break;
    case HistogramGreen: rows32<HistogramGreen>(image, counts, shield); break;
    case HistogramBlue: rows32<HistogramBlue>(image, counts, shield); break;
    case HistogramAlpha: rows32<HistogramAlpha>(image, counts, shield); break;
    case HistogramLuma: rows32<HistogramLuma>(image, counts, shield); break;
    // A set not listed above returns with the caller's arrays untouched, not even cleared, so a
    // new combination needs its own case.
    default: break;
    }
}

} // namespace SIMD::Raster
