// The rule of the filtered resize kernels (types 2 to 11), per pixel and
// channel:
//   taps of an axis at position p: t = p - floor(p), base = floor(p); tap k
//     at offset o_k reads index clamp(base + o_k, 0, last) with the weight
//     w(o_k <= 0 ? -o_k + t : o_k - t), the weights then divided by their sum
//     (4 taps: always; 8 lanes: unless the sum is exactly 0 or 1);
//   acc_j = 0; for every row tap k whose weight is not 0, in order, for every
//     column tap j: acc_j = madd(p(k, j), wy_k × wx_j, acc_j);
//   v = the lanes summed as a tree ((a0 + a1) + (a2 + a3)) (+ the same of
//     lanes 4 .. 7), rounded to nearest, saturated to 0 .. 255.
// 6-tap filters run in 8 lanes whose last two weigh 0 and are never read.
//
// A shared header of the resize kernels: it opens the level's namespace.
#pragma once

#include "lib/simd/block/block32_float.h"
#include "lib/simd/image/base/image_source.h"
#include "lib/simd/image/base/raster_operation/resample/weights.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace SIMD::Raster {
inline namespace CELVANE_BLOCK_LEVEL {
namespace ResizeRule {

using Block::madd;
using Block::roundToInt32;

// The corner-aligned scale of one axis, once per kernel call.
inline float axisScale(std::int32_t source, std::int32_t destination) { return float(source) / float(destination); }

inline std::int32_t clampIndex(std::int32_t i, std::int32_t last) { return i < 0 ? 0 : (i > last ? last : i); }

// A rounded sum held in 0 .. 255 (INT_MIN, from NaN or out of range, gives 0).
inline std::uint32_t saturatedByte(float v)
{
    const std::int32_t r = roundToInt32(v);
    return std::uint32_t(r < 0 ? 0 : (r > 255 ? 255 : r));
}

// The filters: lane count, real taps, first offset, whether the weights are
// always normalised, and the weight function.
template <float (*Weight)(float), int Lanes, int Taps>
struct FixedFilter {
    static constexpr int lanes = Lanes;
    static constexpr int taps = Taps;
    static constexpr int firstOffset = 1 - Taps / 2;
    float weight(float d) const { return Weight(d); }
};

struct MitchellFilter {
    static constexpr int lanes = 4;
    static constexpr int taps = 4;
    static constexpr int firstOffset = -1;
    Resample::MitchellNetravali k;
    float weight(float d) const { return Resample::mitchellNetravaliWeight(d, k); }
};

using CubicFilter = FixedFilter<Resample::cubicWeight, 4, 4>;
using BSplineFilter = FixedFilter<Resample::bSplineWeight, 4, 4>;
using CatmullRomFilter = FixedFilter<Resample::catmullRomWeight, 4, 4>;
using Lanczos2Filter = FixedFilter<Resample::lanczos2Weight, 4, 4>;
using Spline16Filter = FixedFilter<Resample::spline16Weight, 4, 4>;
using Lanczos3Filter = FixedFilter<Resample::lanczos3Weight, 8, 6>;
using Lanczos4Filter = FixedFilter<Resample::lanczos4Weight, 8, 8>;
using Spline36Filter = FixedFilter<Resample::spline36Weight, 8, 6>;
using Spline64Filter = FixedFilter<Resample::spline64Weight, 8, 8>;

template <int Lanes>
struct AxisTaps {
    std::int32_t index[Lanes];
    float weight[Lanes];
};

template <int Lanes>
inline float laneTree(const float* a)
{
    if constexpr (Lanes == 4)
        return (a[0] + a[1]) + (a[2] + a[3]);
    else
        return ((a[0] + a[1]) + (a[2] + a[3])) + ((a[4] + a[5]) + (a[6] + a[7]));
}

// The taps of position p on an axis whose last index is last.
template <class Filter>
AxisTaps<Filter::lanes> axisTaps(const Filter& filter, float p, std::int32_t last)
{
    constexpr int lanes = Filter::lanes;
    const float whole = std::floor(p);
    const float t = p - whole;
    const std::int32_t base = Block::truncateToInt32(whole);
    AxisTaps<lanes> taps;
    for (int k = 0; k < lanes; ++k) {
        const int real = k < Filter::taps ? k : Filter::taps - 1;
        const std::int32_t offset = Filter::firstOffset + real;
        taps.index[k] = clampIndex(base + offset, last);
        taps.weight[k] = k < Filter::taps ? filter.weight(offset <= 0 ? float(-offset) + t : float(offset) - t) : 0.0f;
    }
    const float sum = laneTree<lanes>(taps.weight);
    if (lanes == 4 || (sum != 1.0f && sum != 0.0f))
        for (float& w : taps.weight)
            w = w / sum;
    return taps;
}

// The column taps of every destination column, made once per kernel call.
template <class Filter>
std::vector<AxisTaps<Filter::lanes>> columnTaps(const Filter& filter, std::int32_t dstWidth, std::int32_t srcWidth)
{
    const float scale = axisScale(srcWidth, dstWidth);
    std::vector<AxisTaps<Filter::lanes>> columns(static_cast<std::size_t>(dstWidth));
    for (std::int32_t x = 0; x < dstWidth; ++x)
        columns[std::size_t(x)] = axisTaps(filter, float(x) * scale, srcWidth - 1);
    return columns;
}

using Block::madd4;

using Block::bytesToF32;

// (l0 + l1) + (l2 + l3).
inline float laneTree4(__m128 a)
{
    const __m128 pairs = _mm_add_ps(a, _mm_shuffle_ps(a, a, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtss_f32(_mm_add_ss(pairs, _mm_movehl_ps(pairs, pairs)));
}

// Lanes B, G, R, A rounded and saturated (through 16 bits) into one word.
inline std::uint32_t packedPixel(__m128 v)
{
    const __m128i words = _mm_cvtps_epi32(v);
    const __m128i halves = _mm_packs_epi32(words, words);
    return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(halves, halves)));
}

// Four source bytes of one tap row as a word: one load where the taps lie
// side by side (an interior column), else one by one.
inline std::uint32_t tapBytes(const std::uint8_t* row, const std::int32_t* index, bool contiguous)
{
    std::uint32_t word;
    if (contiguous) {
        std::memcpy(&word, row + index[0], 4);
        return word;
    }
    return std::uint32_t(row[index[0]]) | std::uint32_t(row[index[1]]) << 8 | std::uint32_t(row[index[2]]) << 16 |
           std::uint32_t(row[index[3]]) << 24;
}

#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
// The eight tap bytes of an 8-lane column as tapBytes reads them, low
// lanes first.
inline std::uint64_t tapBytes8(const std::uint8_t* row, const std::int32_t* index, bool contiguous)
{
    if (contiguous) {
        std::uint64_t bytes;
        std::memcpy(&bytes, row + index[0], 8);
        return bytes;
    }
    return std::uint64_t(tapBytes(row, index, false)) | std::uint64_t(tapBytes(row, index + 4, false)) << 32;
}

// Eight bytes as eight float lanes.
inline __m256 eightBytesToF32(std::uint64_t bytes)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_cvtsi64_si128(std::int64_t(bytes))));
#else
    return _mm256_insertf128_ps(_mm256_castps128_ps256(bytesToF32(std::uint32_t(bytes))),
                                bytesToF32(std::uint32_t(bytes >> 32)), 1);
#endif
}

using Block::madd8;
#endif

// One 8-bit pixel from the row taps' row addresses: the column taps in the
// lanes, one multiply-add a lane and row tap.
template <class Filter>
inline std::uint8_t filteredByte(const std::uint8_t* const* rows, const float* rowWeight,
                                 const AxisTaps<Filter::lanes>& column, bool contiguous)
{
    const __m128 wxLow = _mm_loadu_ps(column.weight);
    __m128 accLow = _mm_setzero_ps();
    if constexpr (Filter::lanes == 4) {
        for (int k = 0; k < Filter::taps; ++k) {
            if (rowWeight[k] == 0.0f)
                continue;
            const __m128 m = _mm_mul_ps(_mm_set1_ps(rowWeight[k]), wxLow);
            accLow = madd4(bytesToF32(tapBytes(rows[k], column.index, contiguous)), m, accLow);
        }
        return std::uint8_t(saturatedByte(laneTree4(accLow)));
    } else {
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
        // The eight lanes in one register: the same products and
        // multiply-adds lane by lane.
        const __m256 wx = _mm256_loadu_ps(column.weight);
        __m256 acc = _mm256_setzero_ps();
        for (int k = 0; k < Filter::taps; ++k) {
            if (rowWeight[k] == 0.0f)
                continue;
            const __m256 p = eightBytesToF32(tapBytes8(rows[k], column.index, contiguous));
            acc = madd8(p, _mm256_mul_ps(_mm256_set1_ps(rowWeight[k]), wx), acc);
        }
        return std::uint8_t(
            saturatedByte(laneTree4(_mm256_castps256_ps128(acc)) + laneTree4(_mm256_extractf128_ps(acc, 1))));
#else
        const __m128 wxHigh = _mm_loadu_ps(column.weight + 4);
        __m128 accHigh = _mm_setzero_ps();
        for (int k = 0; k < Filter::taps; ++k) {
            if (rowWeight[k] == 0.0f)
                continue;
            const __m128 wy = _mm_set1_ps(rowWeight[k]);
            accLow = madd4(bytesToF32(tapBytes(rows[k], column.index, contiguous)), _mm_mul_ps(wy, wxLow), accLow);
            accHigh =
                madd4(bytesToF32(tapBytes(rows[k], column.index + 4, contiguous)), _mm_mul_ps(wy, wxHigh), accHigh);
        }
        return std::uint8_t(saturatedByte(laneTree4(accLow) + laneTree4(accHigh)));
#endif
    }
}

#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
// Two neighbouring 8-bit pixels of a 4-tap filter in one 8-lane vector
// (lanes 0 .. 3 the column taps of the first, 4 .. 7 of the second): the
// same products and multiply-adds lane by lane as filteredByte.
template <class Filter>
inline void filteredBytePair(std::uint8_t* out, const std::uint8_t* const* rows, const float* rowWeight,
                             const AxisTaps<4>* column, const std::uint8_t* contiguous)
{
    const __m256 wx =
        _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(column[0].weight)), _mm_loadu_ps(column[1].weight), 1);
    __m256 acc = _mm256_setzero_ps();
    for (int k = 0; k < 4; ++k) {
        if (rowWeight[k] == 0.0f)
            continue;
        const std::uint32_t first = tapBytes(rows[k], column[0].index, contiguous[0] != 0);
        const std::uint32_t second = tapBytes(rows[k], column[1].index, contiguous[1] != 0);
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
        const __m128i bytes = _mm_cvtsi64_si128(std::int64_t(std::uint64_t(first) | std::uint64_t(second) << 32));
        const __m256 p = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(bytes));
        acc = _mm256_fmadd_ps(p, _mm256_mul_ps(_mm256_set1_ps(rowWeight[k]), wx), acc);
#else
        const __m256 p = _mm256_insertf128_ps(_mm256_castps128_ps256(bytesToF32(first)), bytesToF32(second), 1);
        acc = _mm256_add_ps(_mm256_mul_ps(p, _mm256_mul_ps(_mm256_set1_ps(rowWeight[k]), wx)), acc);
#endif
    }
    out[0] = std::uint8_t(saturatedByte(laneTree4(_mm256_castps256_ps128(acc))));
    out[1] = std::uint8_t(saturatedByte(laneTree4(_mm256_extractf128_ps(acc, 1))));
}
#endif

// One ARGB pixel: a tap's four channels in the lanes, one multiply-add a
// row and column tap; then the taps summed as a tree, channel by channel.
template <class Filter>
inline std::uint32_t filteredPixel(const std::uint32_t* const* rows, const float* rowWeight,
                                   const AxisTaps<Filter::lanes>& column, [[maybe_unused]] bool contiguous)
{
    constexpr int lanes = Filter::lanes;
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
    // Two column taps a register (lanes 0 .. 3 tap 2q, 4 .. 7 tap 2q + 1):
    // the same products and multiply-adds lane by lane, and the same sums.
    constexpr int pairs = lanes / 2;
    __m256 wx[pairs];
    __m256 acc[pairs];
    for (int q = 0; q < pairs; ++q) {
        wx[q] = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_set1_ps(column.weight[2 * q])),
                                     _mm_set1_ps(column.weight[2 * q + 1]), 1);
        acc[q] = _mm256_setzero_ps();
    }
    for (int k = 0; k < Filter::taps; ++k) {
        const float wy = rowWeight[k];
        if (wy == 0.0f)
            continue;
        const std::uint32_t* row = rows[k];
        const __m256 wyLanes = _mm256_set1_ps(wy);
        for (int q = 0; q < (Filter::taps + 1) / 2; ++q) {
            // Side by side in an interior column: the two pixels in one load.
            std::uint64_t two;
            if (contiguous)
                std::memcpy(&two, row + column.index[2 * q], 8);
            else
                two = std::uint64_t(row[column.index[2 * q]]) | std::uint64_t(row[column.index[2 * q + 1]]) << 32;
            acc[q] = madd8(eightBytesToF32(two), _mm256_mul_ps(wyLanes, wx[q]), acc[q]);
        }
    }
    __m128 sums[pairs];
    for (int q = 0; q < pairs; ++q)
        sums[q] = _mm_add_ps(_mm256_castps256_ps128(acc[q]), _mm256_extractf128_ps(acc[q], 1));
    __m128 v = _mm_add_ps(sums[0], sums[1]);
    if constexpr (lanes == 8)
        v = _mm_add_ps(v, _mm_add_ps(sums[2], sums[3]));
    return packedPixel(v);
#else
    __m128 acc[lanes];
    for (__m128& a : acc)
        a = _mm_setzero_ps();
    for (int k = 0; k < Filter::taps; ++k) {
        const float wy = rowWeight[k];
        if (wy == 0.0f)
            continue;
        const std::uint32_t* row = rows[k];
        for (int j = 0; j < Filter::taps; ++j)
            acc[j] = madd4(bytesToF32(row[column.index[j]]), _mm_set1_ps(wy * column.weight[j]), acc[j]);
    }
    __m128 v = _mm_add_ps(_mm_add_ps(acc[0], acc[1]), _mm_add_ps(acc[2], acc[3]));
    if constexpr (lanes == 8)
        v = _mm_add_ps(v, _mm_add_ps(_mm_add_ps(acc[4], acc[5]), _mm_add_ps(acc[6], acc[7])));
    return packedPixel(v);
#endif
}

// Rows first .. end - 1 of dst by the filter, every column.
template <class Filter, class Pixel>
void filteredRows(const Filter& filter, ImageSource<Pixel, 1>& dst, const ImageSource<Pixel, 1>& src,
                  std::int32_t first, std::int32_t end)
{
    constexpr int lanes = Filter::lanes;
    const std::int32_t dstWidth = dst.width();
    const auto columns = columnTaps(filter, dstWidth, src.width());
    // Columns whose lanes can be read as one run of bytes inside the row.
    std::vector<std::uint8_t> contiguous(columns.size());
    for (std::size_t x = 0; x < columns.size(); ++x) {
        const std::int32_t* index = columns[x].index;
        contiguous[x] = index[Filter::taps - 1] - index[0] == Filter::taps - 1 && index[0] + lanes <= src.width();
    }
    const float scaleY = axisScale(src.height(), dst.height());
    for (std::int32_t y = first; y < end; ++y) {
        const AxisTaps<lanes> row = axisTaps(filter, float(y) * scaleY, src.height() - 1);
        const Pixel* rows[lanes];
        for (int k = 0; k < lanes; ++k)
            rows[k] = src.row(row.index[k]);
        Pixel* out = dst.row(y);
        std::int32_t x = 0;
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
        if constexpr (sizeof(Pixel) == 1 && lanes == 4)
            for (; x + 2 <= dstWidth; x += 2)
                filteredBytePair<Filter>(out + x, rows, row.weight, &columns[std::size_t(x)],
                                         &contiguous[std::size_t(x)]);
#endif
        for (; x < dstWidth; ++x) {
            if constexpr (sizeof(Pixel) == 1)
                out[x] =
                    filteredByte<Filter>(rows, row.weight, columns[std::size_t(x)], contiguous[std::size_t(x)] != 0);
            else
                out[x] =
                    filteredPixel<Filter>(rows, row.weight, columns[std::size_t(x)], contiguous[std::size_t(x)] != 0);
        }
    }
}

} // namespace ResizeRule
} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Raster
