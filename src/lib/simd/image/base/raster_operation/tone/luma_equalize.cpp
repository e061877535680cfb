/*
 * Measures the luma of 32-bit pixels and rebuilds the pixels from a changed luma. lumaRows writes
 * one luma byte per pixel and a histogram; a caller can make a 256-entry table from the counts and
 * hand it to lumaRebuildRows with the same luma image and coefficients. The rebuild writes over
 * the colours the luma was measured from, so the measuring has to come first.
 */
#include "lib/simd/image/base/raster_operation/tone/luma_equalize.h"

#include "lib/simd/block/block32_float.h"
#include "lib/simd/coordinate/stripe_plan.h"

#include <cstring>

namespace SIMD::Raster {

const float yuvRgbCoefficients[2][6][3] = {
    {{0.299f, 0.587f, 0.114f},
     {-0.14713f, -0.28886f, 0.436f},
     {0.615f, -0.51499f, -0.10001f},
     {1.0f, 0.0f, 1.13983f},
     {1.0f, -0.39465f, -0.5806f},
     {1.0f, 2.03211f, 0.0f}},
    {{0.2126f, 0.7152f, 0.0722f},
     {-0.09991f, -0.33609f, 0.436f},
     {0.615f, -0.55861f, -0.05639f},
     {1.0f, 0.0f, 1.28033f},
     {1.0f, -0.21482f, -0.38059f},
     {1.0f, 2.12798f, 0.0f}},
};

namespace {

using Block::madd;
using Block::roundToInt32;

// r x k[0] first, then the green and the blue multiply-adds.
float weigh(float r, float g, float b, const float (&k)[3]) { return madd(b, k[2], madd(g, k[1], r * k[0])); }

} // namespace

void lumaRows(const ImageSource32& image, ImageSource8& luma, const float (&coefficients)[6][3], std::uint32_t* counts)
{
    // Cleared before the stripes run, since each stripe adds its counts to what is there.
    std::memset(counts, 0, 256 * sizeof(std::uint32_t));
    const std::int32_t width = image.width();
    const SIMD::StripePlan plan(image.parallelFlag(), 0, image.height());
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        // A histogram per stripe keeps the pixel loop free of shared writes; the merge below is
        // locked, as stripes may finish at the same time.
        std::uint32_t own[256] = {};
        for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
            const std::uint32_t* const row = image.row(y);
            std::uint8_t* const out = luma.row(y);
            for (std::int32_t x = 0; x < width; ++x) {
                const std::uint32_t p = row[x];
                // Pure red with the first coefficient set gives 255 x 0.299 = 76.245, stored as
                // 76.
                const std::int32_t v =
                    roundToInt32(weigh(float(p >> 16 & 0xFF), float(p >> 8 & 0xFF), float(p & 0xFF), coefficients[0]));
                const std::uint8_t value = std::uint8_t(v > 255 ? 255 : v < 0 ? 0 : v);
                out[x] = value;
                ++own[value];
            }
        }
#pragma omp critical
        {
            for (int v = 0; v < 256; ++v)
                counts[v] += own[v];
        }
    });
}

void lumaRebuildRows(ImageSource32& image, const ImageSource8& luma, const float (&coefficients)[6][3],
                     const std::uint8_t* table)
{
    const float(&u)[3] = coefficients[1];
    const float(&v)[3] = coefficients[2];
    const float rv = coefficients[3][2], gu = coefficients[4][1], gv = coefficients[4][2], bu = coefficients[5][1];
    // Going to (U, V) and back is folded into one 3 x 3 matrix: red gets rv x V, green gu x U + gv
    // x V, blue bu x U. The factors of U, and those of V, add up to about 0, so a gray pixel gains
    // almost nothing and ends near table[Y].
    float k[3][3];
    for (int c = 0; c < 3; ++c) {
        k[0][c] = rv * v[c];
        const float fromU = gu * u[c];
        const float fromV = gv * v[c];
        k[1][c] = fromU + fromV;
        k[2][c] = bu * u[c];
    }
    const std::int32_t width = image.width();
    const SIMD::StripePlan plan(image.parallelFlag(), 0, image.height());
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
            std::uint32_t* const row = image.row(y);
            const std::uint8_t* const in = luma.row(y);
            for (std::int32_t x = 0; x < width; ++x) {
                const std::uint32_t p = row[x];
                const float r = float(p >> 16 & 0xFF), g = float(p >> 8 & 0xFF), b = float(p & 0xFF);
                const std::int32_t base = table[in[x]];
                std::uint32_t q = p & 0xFF000000u;
                for (int c = 0; c < 3; ++c) {
                    const std::int32_t value = base + roundToInt32(weigh(r, g, b, k[c]));
                    // c = 0, 1, 2 shifts by 16, 8 and 0, the places of red, green and blue.
                    q |= std::uint32_t(value > 255 ? 255 : value < 0 ? 0 : value) << (16 - 8 * c);
                }
                row[x] = q;
            }
        }
    });
}

} // namespace SIMD::Raster
