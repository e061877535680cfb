/*
 * Runs box blurs over four-byte pixels in two steps: a horizontal pass from image into work, then
 * a vertical pass from work back into image. The horizontal pass is striped by rows and the
 * vertical ones by columns, so each worker writes its own pixels and carries its own running sums.
 * Work must be complete before a vertical pass starts, since every column stripe reads it from top
 * to bottom. The alpha-keeping pass also reads the old pixels of image, so these must still be
 * there when it runs.
 */
#include "lib/simd/image/base/raster_operation/blur/box_argb.h"

#include "lib/simd/block/block32_float.h"
#include "lib/simd/coordinate/stripe_plan.h"
#include "lib/simd/image/base/raster_operation/blur/box_lines.h"

#include <algorithm>

namespace SIMD::Raster {

namespace {

// The result is a 32-bit value so that callers can shift it into its place in a pixel.
std::uint32_t q(float value) { return std::uint32_t(std::clamp(Block::roundToInt32(value), 0, 255)); }

std::uint8_t* bytesOf(const ImageSource32& image, std::int32_t y)
{
    return reinterpret_cast<std::uint8_t*>(image.row(y));
}

// Column stripes of the image's columns, each worker given its first
// column and column count.
template <class Worker>
void columnStripes(const ImageSource32& image, Worker worker)
{
    const StripePlan plan(image.parallelFlag(), 0, image.width());
    plan.run(
        [&](const SIMD::ScanY& stripe, std::int32_t) { worker(stripe.top(), stripe.bottom() - stripe.top() + 1); });
}

// Pixel P of four: its values v times lane P of scales where lane P of
// below is set, else v as they are, rounded to integer lanes.
template <int P>
__m128i scaledLanes(__m128 v, __m128 scales, __m128 below)
{
    // P * 0x55 repeats the lane number in all four selectors: P = 2 gives 0xAA, which copies lane
    // 2 everywhere.
    const __m128 scale = _mm_shuffle_ps(scales, scales, P * 0x55);
    const __m128 take = _mm_shuffle_ps(below, below, P * 0x55);
    return _mm_cvtps_epi32(_mm_or_ps(_mm_and_ps(take, _mm_mul_ps(v, scale)), _mm_andnot_ps(take, v)));
}

} // namespace

void horizontalBoxPass(ImageSource32& work, const ImageSource32& image, const std::int32_t& radius)
{
    const float inv = 1.0f / float(2 * radius + 1);
    const StripePlan plan(work.parallelFlag(), 0, image.height());
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        // One line object serves a whole stripe. Its sums are overwritten by the next call of sum,
        // so each row is narrowed to bytes before the next is summed.
        BoxRowSums<4> line(image.width(), radius);
        for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y)
            boxBytesEven(line.sum(bytesOf(image, y)), 0, 4 * image.width(), inv, bytesOf(work, y));
    });
}

void verticalBoxPass(ImageSource32& image, const ImageSource32& work, const std::int32_t& radius)
{
    const float inv = 1.0f / float(2 * radius + 1);
    columnStripes(image, [&](std::int32_t first, std::int32_t n) {
        // Channels count as separate byte columns: pixels 5 .. 7 (first 5, n 3) are the 12 bytes
        // from offset 20.
        boxColumns(
            4 * n, work.height(), radius, [&](std::int32_t y) { return bytesOf(work, y) + 4 * first; },
            [&](std::int32_t y, const std::int32_t* sums) {
                boxBytesEven(sums, 0, 4 * n, inv, bytesOf(image, y) + 4 * first);
            });
    });
}

void verticalBoxPassKeepAlpha(ImageSource32& image, const ImageSource32& work, const std::int32_t& radius)
{
    const float inv = 1.0f / float(2 * radius + 1);
    const __m128 factor = _mm_set1_ps(inv), full = _mm_set1_ps(255.0f);
    const __m128i alphaBits = _mm_set1_epi32(std::int32_t(0xFF000000u)), colourBits = _mm_set1_epi32(0x00FFFFFF);
    columnStripes(image, [&](std::int32_t first, std::int32_t n) {
        boxColumns(
            4 * n, work.height(), radius, [&](std::int32_t y) { return bytesOf(work, y) + 4 * first; },
            [&](std::int32_t y, const std::int32_t* sums) {
                std::uint32_t* const out = image.row(y) + first;
                std::int32_t i = 0;
                // Four pixels a step, one register each: the same products,
                // one division for the four scales, each taken where its
                // blurred alpha is below 255; pixels that are 0 stay 0.
                for (; i + 4 <= n; i += 4) {
                    __m128 v[4];
                    for (int p = 0; p < 4; ++p)
                        v[p] = _mm_mul_ps(
                            _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sums + 4 * (i + p)))),
                            factor);
                    // The inner shuffles give (a0 a0 a1 a1) and (a2 a2 a3 a3); taking lanes 0 and
                    // 2 of each leaves (a0 a1 a2 a3), one alpha a pixel.
                    const __m128 alphas = _mm_shuffle_ps(_mm_shuffle_ps(v[0], v[1], 0xFF),
                                                         _mm_shuffle_ps(v[2], v[3], 0xFF), _MM_SHUFFLE(2, 0, 2, 0));
                    // A blurred alpha of 102 gives scale 2.5, so a colour of 40 becomes 100. An
                    // alpha of 0 gives an infinite scale; the products cannot be converted to
                    // integers and end as 0 after packing.
                    const __m128 scales = _mm_div_ps(full, alphas), below = _mm_cmplt_ps(alphas, full);
                    // Both packs saturate, so a scaled colour above 255 is held at 255 and a
                    // failed conversion, a large negative integer, becomes 0.
                    const __m128i bytes = _mm_packus_epi16(
                        _mm_packs_epi32(scaledLanes<0>(v[0], scales, below), scaledLanes<1>(v[1], scales, below)),
                        _mm_packs_epi32(scaledLanes<2>(v[2], scales, below), scaledLanes<3>(v[3], scales, below)));
                    __m128i* const target = reinterpret_cast<__m128i*>(out + i);
                    const __m128i old = _mm_loadu_si128(target);
                    const __m128i kept = _mm_or_si128(_mm_and_si128(old, alphaBits), _mm_and_si128(bytes, colourBits));
                    // The mask is needed besides the kept alpha: a pixel that was 0 would
                    // otherwise take on colour from its neighbours.
                    _mm_storeu_si128(target, _mm_andnot_si128(_mm_cmpeq_epi32(old, _mm_setzero_si128()), kept));
                }
                // The last one to three pixels of the stripe follow the same steps as the blocks,
                // so where the columns are cut does not change the bytes.
                for (; i < n; ++i) {
                    if (out[i] == 0)
                        continue;
                    float v[4];
                    for (int c = 0; c < 4; ++c)
                        v[c] = float(sums[4 * i + c]) * inv;
                    if (v[3] < 255.0f) {
                        const float scale = 255.0f / v[3];
                        for (float& lane : v)
                            lane *= scale;
                    }
                    // Lane 3 was scaled along with the others but is not written; the top byte
                    // comes from the old pixel.
                    out[i] = (out[i] & 0xFF000000u) | q(v[0]) | q(v[1]) << 8 | q(v[2]) << 16;
                }
            });
    });
}

} // namespace SIMD::Raster
