// The bilinear resize kernels (type 1) of both image classes. Per row:
// y0 = min(floor(py), Hs - 1), y1 = min(y0 + 1, Hs - 1), fy = py - floor(py)
// from the unclamped position; per column the same for x. With A = (x0, y0),
// B = (x1, y0), C = (x0, y1), D = (x1, y1) and the rounded products
// wA = (1 - fx)(1 - fy), wB = fx (1 - fy), wC = (1 - fx) fy, wD = fx fy, each
// channel sums
//   in a group: B wB, + D wD, + A wA, + C wC  (madd from the first product)
//   in the tail: A wA, + B wB, + C wC, + D wD
// rounded to nearest and saturated. Groups are 32 columns of 8-bit pixels
// or 8 ARGB pixels from column 0, as many as fit; the order shows in rare
// ties, so the group size is part of the result. The AVX2 build takes eight
// 8-bit columns (their bytes shuffled out of one or two 16-byte loads where
// they lie within 16 or 32 bytes) or two ARGB pixels a vector, lane by lane
// the same operations.
//
// A row with fy = 0 reads its top row only: wC = wD = +0, so C and D add
// +0 to a sum of non-negative products and leave it as it was, and
// wA = 1 - fx, wB = fx; what remains is A wA + B wB, in a group
// madd(A, wA, B wB), in the tail madd(B, wB, A wA). Where also every column
// has fx = 0 (a whole factor of reduction, or the same width), that is
// A x 1 + +0 = A: the row copies its taps.
#include "lib/simd/image/base/raster_operation/resize/resample_rule.h"
#include "lib/simd/image/base/raster_operation/resize/resize_kernels.h"

#include <cstring>

namespace SIMD::Raster {

namespace {

using namespace ResizeRule;

struct BilinearTap {
    std::int32_t first, second;
    float weight;
};

inline BilinearTap bilinearTap(std::int32_t i, float scale, std::int32_t last)
{
    const float p = float(i) * scale;
    const float whole = std::floor(p);
    std::int32_t first = Block::truncateToInt32(whole);
    first = first > last ? last : first;
    const std::int32_t second = first + 1 > last ? last : first + 1;
    return {first, second, p - whole};
}

inline float groupSum(float a, float b, float c, float d, float wA, float wB, float wC, float wD)
{
    return madd(c, wC, madd(a, wA, madd(d, wD, b * wB)));
}

inline float tailSum(float a, float b, float c, float d, float wA, float wB, float wC, float wD)
{
    return madd(d, wD, madd(c, wC, madd(b, wB, a * wA)));
}

// One 8-bit pixel by the scalar rule.
inline std::uint8_t bilinearByte(const std::uint8_t* top, const std::uint8_t* bottom, float wTop, float wBottom,
                                 const BilinearColumns& columns, std::int32_t x, bool inGroup)
{
    const std::size_t at = std::size_t(x);
    const float left = columns.left[at], right = columns.right[at];
    const float wA = left * wTop, wB = right * wTop, wC = left * wBottom, wD = right * wBottom;
    const std::size_t x0 = std::size_t(columns.first[at]), x1 = std::size_t(columns.second[at]);
    const float a = top[x0], b = top[x1], c = bottom[x0], d = bottom[x1];
    return std::uint8_t(
        saturatedByte(inGroup ? groupSum(a, b, c, d, wA, wB, wC, wD) : tailSum(a, b, c, d, wA, wB, wC, wD)));
}

// A row whose taps are whole source columns and whose bottom row weighs
// nothing: each pixel is its first tap.
template <class Pixel>
void copyTaps(Pixel* out, const Pixel* top, const BilinearColumns& columns, std::int32_t from, std::int32_t width)
{
    const std::int32_t* first = columns.first.data();
    for (std::int32_t x = from; x < width; ++x)
        out[x] = top[first[x]];
}

#if CELVANE_SIMD_LEVEL != CELVANE_SIMD_AVX2
inline __m128 gatherBytes(const std::uint8_t* row, const std::int32_t* index)
{
    return _mm_cvtepi32_ps(_mm_setr_epi32(row[index[0]], row[index[1]], row[index[2]], row[index[3]]));
}

inline void storeBytes4(std::uint8_t* out, __m128 v)
{
    const __m128i words = _mm_cvtps_epi32(v);
    const __m128i halves = _mm_packs_epi32(words, words);
    const std::int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(halves, halves));
    std::memcpy(out, &bytes, 4);
}

// Four 8-bit pixels a vector, one column a lane: the products and sums of
// the scalar rule lane by lane. Four-column steps from column 0 never cross
// a group's end (a multiple of 32).
void bilinearRow8(std::uint8_t* out, const std::uint8_t* top, const std::uint8_t* bottom, float wTop, float wBottom,
                  const BilinearColumns& columns, std::int32_t width)
{
    const std::int32_t groupEnd = width / 32 * 32;
    const std::int32_t* first = columns.first.data();
    const std::int32_t* second = columns.second.data();
    const __m128 vTop = _mm_set1_ps(wTop), vBottom = _mm_set1_ps(wBottom);
    std::int32_t x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128 a = gatherBytes(top, first + x), b = gatherBytes(top, second + x);
        const __m128 c = gatherBytes(bottom, first + x), d = gatherBytes(bottom, second + x);
        const __m128 left = _mm_loadu_ps(columns.left.data() + x), right = _mm_loadu_ps(columns.right.data() + x);
        const __m128 wA = _mm_mul_ps(left, vTop), wB = _mm_mul_ps(right, vTop);
        const __m128 wC = _mm_mul_ps(left, vBottom), wD = _mm_mul_ps(right, vBottom);
        storeBytes4(out + x, x < groupEnd ? madd4(c, wC, madd4(a, wA, madd4(d, wD, _mm_mul_ps(b, wB))))
                                          : madd4(d, wD, madd4(c, wC, madd4(b, wB, _mm_mul_ps(a, wA)))));
    }
    for (; x < width; ++x)
        out[x] = bilinearByte(top, bottom, wTop, wBottom, columns, x, x < groupEnd);
}

// A row with fy = 0: the top row's two taps only.
void bilinearTopRow8(std::uint8_t* out, const std::uint8_t* top, const BilinearColumns& columns, std::int32_t width)
{
    const std::int32_t groupEnd = width / 32 * 32;
    const std::int32_t* first = columns.first.data();
    const std::int32_t* second = columns.second.data();
    std::int32_t x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128 a = gatherBytes(top, first + x), b = gatherBytes(top, second + x);
        const __m128 left = _mm_loadu_ps(columns.left.data() + x), right = _mm_loadu_ps(columns.right.data() + x);
        storeBytes4(out + x,
                    x < groupEnd ? madd4(a, left, _mm_mul_ps(b, right)) : madd4(b, right, _mm_mul_ps(a, left)));
    }
    for (; x < width; ++x)
        out[x] = bilinearByte(top, top, 1.0f, 0.0f, columns, x, x < groupEnd);
}

void copyTaps8(std::uint8_t* out, const std::uint8_t* top, const BilinearColumns& columns, std::int32_t width)
{
    copyTaps(out, top, columns, 0, width);
}
#endif

#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
// Two neighbouring ARGB pixels in one 256-bit vector, x's channels in lanes
// 0 .. 3 and x + 1's in 4 .. 7: the products and multiply-adds of the
// one-pixel step lane by lane. Pairs from column 0 never cross a group's
// end (a multiple of 8).
inline __m256 tapPair(const std::uint32_t* row, std::int32_t first, std::int32_t second)
{
    const __m128i words = _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(row[first])), _mm_cvtsi32_si128(int(row[second])));
    return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(words));
}

inline __m256 weightPair(const float* weights, std::int32_t x)
{
    const __m256i spread = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
    return _mm256_permutevar8x32_ps(
        _mm256_castps128_ps256(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(weights + x)))),
        spread);
}

inline void storePair32(std::uint32_t* out, __m256 v)
{
    const __m256i words = _mm256_cvtps_epi32(v);
    const __m256i halves = _mm256_packs_epi32(words, words);
    const __m256i bytes = _mm256_packus_epi16(halves, halves);
    out[0] = std::uint32_t(_mm_cvtsi128_si32(_mm256_castsi256_si128(bytes)));
    out[1] = std::uint32_t(_mm_cvtsi128_si32(_mm256_extracti128_si256(bytes, 1)));
}

inline void bilinearPair32(std::uint32_t* out, const std::uint32_t* top, const std::uint32_t* bottom, __m256 vTop,
                           __m256 vBottom, const BilinearColumns& columns, std::int32_t x, bool inGroup)
{
    const __m256 left = weightPair(columns.left.data(), x), right = weightPair(columns.right.data(), x);
    const __m256 wA = _mm256_mul_ps(left, vTop), wB = _mm256_mul_ps(right, vTop);
    const __m256 wC = _mm256_mul_ps(left, vBottom), wD = _mm256_mul_ps(right, vBottom);
    const std::int32_t* first = columns.first.data() + x;
    const std::int32_t* second = columns.second.data() + x;
    const __m256 a = tapPair(top, first[0], first[1]), b = tapPair(top, second[0], second[1]);
    const __m256 c = tapPair(bottom, first[0], first[1]), d = tapPair(bottom, second[0], second[1]);
    storePair32(out + x,
                inGroup ? _mm256_fmadd_ps(c, wC, _mm256_fmadd_ps(a, wA, _mm256_fmadd_ps(d, wD, _mm256_mul_ps(b, wB))))
                        : _mm256_fmadd_ps(d, wD, _mm256_fmadd_ps(c, wC, _mm256_fmadd_ps(b, wB, _mm256_mul_ps(a, wA)))));
}

// A pair of a row with fy = 0: the top row's two taps only.
inline void bilinearTopPair32(std::uint32_t* out, const std::uint32_t* top, const BilinearColumns& columns,
                              std::int32_t x, bool inGroup)
{
    const __m256 left = weightPair(columns.left.data(), x), right = weightPair(columns.right.data(), x);
    const std::int32_t* first = columns.first.data() + x;
    const std::int32_t* second = columns.second.data() + x;
    const __m256 a = tapPair(top, first[0], first[1]), b = tapPair(top, second[0], second[1]);
    storePair32(out + x, inGroup ? _mm256_fmadd_ps(a, left, _mm256_mul_ps(b, right))
                                 : _mm256_fmadd_ps(b, right, _mm256_mul_ps(a, left)));
}

inline __m256 bytesOfTaps(const std::uint8_t* row, const std::int32_t* index)
{
    return _mm256_cvtepi32_ps(_mm256_setr_epi32(row[index[0]], row[index[1]], row[index[2]], row[index[3]],
                                                row[index[4]], row[index[5]], row[index[6]], row[index[7]]));
}

inline __m128i control(const std::uint8_t* offsets)
{
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(offsets));
}

// The eight bytes of one tap of a step in the low half of the result.
inline __m128i windowBytes(std::uint8_t span, __m128i low, __m128i high, const std::vector<std::uint8_t>& lowOffsets,
                           const std::vector<std::uint8_t>& highOffsets, std::size_t at)
{
    const __m128i picked = _mm_shuffle_epi8(low, control(lowOffsets.data() + at));
    return span == 1 ? picked : _mm_or_si128(picked, _mm_shuffle_epi8(high, control(highOffsets.data() + at)));
}

// One row's bytes at the first and second taps of the step of eight columns
// from x.
inline void stepTaps(const std::uint8_t* row, const BilinearColumns& columns, std::int32_t x, __m256& a, __m256& b)
{
    const std::size_t at = std::size_t(x);
    const std::uint8_t span = columns.span[at / 8];
    if (span == 0) {
        a = bytesOfTaps(row, columns.first.data() + x);
        b = bytesOfTaps(row, columns.second.data() + x);
        return;
    }
    const std::uint8_t* window = row + columns.first[at];
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window));
    const __m128i high = span == 1 ? low : _mm_loadu_si128(reinterpret_cast<const __m128i*>(window + 16));
    a = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(windowBytes(span, low, high, columns.firstLow, columns.firstHigh, at)));
    b = _mm256_cvtepi32_ps(
        _mm256_cvtepu8_epi32(windowBytes(span, low, high, columns.secondLow, columns.secondHigh, at)));
}

inline void storeBytes8(std::uint8_t* out, __m256 v)
{
    const __m256i words = _mm256_cvtps_epi32(v);
    const __m256i halves = _mm256_packs_epi32(words, words);
    const __m256i bytes = _mm256_packus_epi16(halves, halves);
    const std::int32_t low = _mm_cvtsi128_si32(_mm256_castsi256_si128(bytes));
    const std::int32_t high = _mm_cvtsi128_si32(_mm256_extracti128_si256(bytes, 1));
    std::memcpy(out, &low, 4);
    std::memcpy(out + 4, &high, 4);
}

// The rounded and saturated bytes of 32 columns, eight a vector, in column
// order (the same saturation through 16 bits as storeBytes8).
inline void storeBytes32(std::uint8_t* out, __m256 v0, __m256 v1, __m256 v2, __m256 v3)
{
    const __m256i low = _mm256_packs_epi32(_mm256_cvtps_epi32(v0), _mm256_cvtps_epi32(v1));
    const __m256i high = _mm256_packs_epi32(_mm256_cvtps_epi32(v2), _mm256_cvtps_epi32(v3));
    const __m256i bytes =
        _mm256_permutevar8x32_epi32(_mm256_packus_epi16(low, high), _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), bytes);
}

// A row of sums(x, inGroup), eight columns a vector: the groups' 32 columns
// stored at once, then eight-column steps and single columns (tail(x)) in
// the tail's order.
template <class Sum, class Tail>
inline void storeRow8(std::uint8_t* out, std::int32_t width, Sum sum, Tail tail)
{
    std::int32_t x = 0;
    for (; x + 32 <= width; x += 32)
        storeBytes32(out + x, sum(x, true), sum(x + 8, true), sum(x + 16, true), sum(x + 24, true));
    for (; x + 8 <= width; x += 8)
        storeBytes8(out + x, sum(x, false));
    for (; x < width; ++x)
        out[x] = tail(x);
}

// Eight 8-bit pixels a vector, one column a lane: the products and sums of
// the scalar rule lane by lane. The groups' 32 columns are stored at once;
// after them, eight-column steps and single columns in the tail's order.
void bilinearRow8Wide(std::uint8_t* out, const std::uint8_t* top, const std::uint8_t* bottom, float wTop, float wBottom,
                      const BilinearColumns& columns, std::int32_t width)
{
    const __m256 vTop = _mm256_set1_ps(wTop), vBottom = _mm256_set1_ps(wBottom);
    const auto sum = [&](std::int32_t x, bool inGroup) {
        __m256 a, b, c, d;
        stepTaps(top, columns, x, a, b);
        stepTaps(bottom, columns, x, c, d);
        const __m256 left = _mm256_loadu_ps(columns.left.data() + x), right = _mm256_loadu_ps(columns.right.data() + x);
        const __m256 wA = _mm256_mul_ps(left, vTop), wB = _mm256_mul_ps(right, vTop);
        const __m256 wC = _mm256_mul_ps(left, vBottom), wD = _mm256_mul_ps(right, vBottom);
        return inGroup ? _mm256_fmadd_ps(c, wC, _mm256_fmadd_ps(a, wA, _mm256_fmadd_ps(d, wD, _mm256_mul_ps(b, wB))))
                       : _mm256_fmadd_ps(d, wD, _mm256_fmadd_ps(c, wC, _mm256_fmadd_ps(b, wB, _mm256_mul_ps(a, wA))));
    };
    storeRow8(out, width, sum,
              [&](std::int32_t x) { return bilinearByte(top, bottom, wTop, wBottom, columns, x, false); });
}

// A row with fy = 0: the top row's two taps only.
void bilinearTopRow8(std::uint8_t* out, const std::uint8_t* top, const BilinearColumns& columns, std::int32_t width)
{
    const auto sum = [&](std::int32_t x, bool inGroup) {
        __m256 a, b;
        stepTaps(top, columns, x, a, b);
        const __m256 left = _mm256_loadu_ps(columns.left.data() + x), right = _mm256_loadu_ps(columns.right.data() + x);
        return inGroup ? _mm256_fmadd_ps(a, left, _mm256_mul_ps(b, right))
                       : _mm256_fmadd_ps(b, right, _mm256_mul_ps(a, left));
    };
    storeRow8(out, width, sum, [&](std::int32_t x) { return bilinearByte(top, top, 1.0f, 0.0f, columns, x, false); });
}

// The first taps of the steps whose window holds them, shuffled out of it.
void copyTaps8(std::uint8_t* out, const std::uint8_t* top, const BilinearColumns& columns, std::int32_t width)
{
    std::int32_t x = 0;
    for (; x + 8 <= width; x += 8) {
        const std::size_t at = std::size_t(x);
        const std::uint8_t span = columns.span[at / 8];
        if (span == 0) {
            copyTaps(out, top, columns, x, x + 8);
            continue;
        }
        const std::uint8_t* window = top + columns.first[at];
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window));
        const __m128i high = span == 1 ? low : _mm_loadu_si128(reinterpret_cast<const __m128i*>(window + 16));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x),
                         windowBytes(span, low, high, columns.firstLow, columns.firstHigh, at));
    }
    copyTaps(out, top, columns, x, width);
}
#endif

// One ARGB pixel a step, its four channels in the lanes (two at AVX2).
void bilinearRow32(std::uint32_t* out, const std::uint32_t* top, const std::uint32_t* bottom, float wTop, float wBottom,
                   const BilinearColumns& columns, std::int32_t width)
{
    const std::int32_t groupEnd = width / 8 * 8;
    std::int32_t x = 0;
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    const __m256 vTop = _mm256_set1_ps(wTop), vBottom = _mm256_set1_ps(wBottom);
    for (; x + 2 <= width; x += 2)
        bilinearPair32(out, top, bottom, vTop, vBottom, columns, x, x < groupEnd);
#endif
    for (; x < width; ++x) {
        const float left = columns.left[std::size_t(x)], right = columns.right[std::size_t(x)];
        const __m128 wA = _mm_set1_ps(left * wTop), wB = _mm_set1_ps(right * wTop);
        const __m128 wC = _mm_set1_ps(left * wBottom), wD = _mm_set1_ps(right * wBottom);
        const std::int32_t x0 = columns.first[std::size_t(x)], x1 = columns.second[std::size_t(x)];
        const __m128 a = bytesToF32(top[x0]), b = bytesToF32(top[x1]);
        const __m128 c = bytesToF32(bottom[x0]), d = bytesToF32(bottom[x1]);
        out[x] = packedPixel(x < groupEnd ? madd4(c, wC, madd4(a, wA, madd4(d, wD, _mm_mul_ps(b, wB))))
                                          : madd4(d, wD, madd4(c, wC, madd4(b, wB, _mm_mul_ps(a, wA)))));
    }
}

// An ARGB row with fy = 0: the top row's two taps only.
void bilinearTopRow32(std::uint32_t* out, const std::uint32_t* top, const BilinearColumns& columns, std::int32_t width)
{
    const std::int32_t groupEnd = width / 8 * 8;
    std::int32_t x = 0;
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    for (; x + 2 <= width; x += 2)
        bilinearTopPair32(out, top, columns, x, x < groupEnd);
#endif
    for (; x < width; ++x) {
        const __m128 left = _mm_set1_ps(columns.left[std::size_t(x)]);
        const __m128 right = _mm_set1_ps(columns.right[std::size_t(x)]);
        const __m128 a = bytesToF32(top[columns.first[std::size_t(x)]]);
        const __m128 b = bytesToF32(top[columns.second[std::size_t(x)]]);
        out[x] =
            packedPixel(x < groupEnd ? madd4(a, left, _mm_mul_ps(b, right)) : madd4(b, right, _mm_mul_ps(a, left)));
    }
}

template <class Pixel>
void bilinearRows(ImageSource<Pixel, 1>& dst, const ImageSource<Pixel, 1>& src, std::int32_t first, std::int32_t end,
                  const BilinearColumns& columns)
{
    const std::int32_t width = dst.width();
    const float scaleY = axisScale(src.height(), dst.height());
    for (std::int32_t y = first; y < end; ++y) {
        const BilinearTap row = bilinearTap(y, scaleY, src.height() - 1);
        const float wTop = 1.0f - row.weight, wBottom = row.weight;
        Pixel* out = dst.row(y);
        const Pixel* top = src.row(row.first);
        if constexpr (sizeof(Pixel) == 1) {
            if (wBottom == 0.0f && columns.whole)
                copyTaps8(out, top, columns, width);
            else if (wBottom == 0.0f)
                bilinearTopRow8(out, top, columns, width);
            else
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
                bilinearRow8Wide(out, top, src.row(row.second), wTop, wBottom, columns, width);
#else
                bilinearRow8(out, top, src.row(row.second), wTop, wBottom, columns, width);
#endif
        } else {
            if (wBottom == 0.0f && columns.whole)
                copyTaps(out, top, columns, 0, width);
            else if (wBottom == 0.0f)
                bilinearTopRow32(out, top, columns, width);
            else
                bilinearRow32(out, top, src.row(row.second), wTop, wBottom, columns, width);
        }
    }
}

} // namespace

BilinearColumns::BilinearColumns(std::int32_t width, std::int32_t sourceWidth, bool bytes)
    : first(std::size_t(width)), second(std::size_t(width)), left(std::size_t(width)), right(std::size_t(width))
{
    const float scale = axisScale(sourceWidth, width);
    for (std::int32_t x = 0; x < width; ++x) {
        const BilinearTap tap = bilinearTap(x, scale, sourceWidth - 1);
        const std::size_t at = std::size_t(x);
        first[at] = tap.first;
        second[at] = tap.second;
        left[at] = 1.0f - tap.weight;
        right[at] = tap.weight;
        whole = whole && tap.weight == 0.0f;
    }
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    if (!bytes)
        return;
    // Taps never decrease along the row, so a step's last second tap is its
    // farthest.
    const std::size_t steps = std::size_t(width / 8);
    span.assign(steps, 0);
    for (auto* offsets : {&firstLow, &firstHigh, &secondLow, &secondHigh})
        offsets->assign(steps * 8, 0x80);
    for (std::size_t step = 0; step < steps; ++step) {
        const std::size_t x = step * 8;
        const std::int32_t base = first[x], reach = second[x + 7] - base;
        span[step] = reach < 16 && base + 16 <= sourceWidth ? 1 : (reach < 32 && base + 32 <= sourceWidth ? 2 : 0);
        for (std::size_t i = x; i < x + 8; ++i) {
            const std::int32_t a = first[i] - base, b = second[i] - base;
            if (a < 16)
                firstLow[i] = std::uint8_t(a);
            else if (a < 32)
                firstHigh[i] = std::uint8_t(a - 16);
            if (b < 16)
                secondLow[i] = std::uint8_t(b);
            else if (b < 32)
                secondHigh[i] = std::uint8_t(b - 16);
        }
    }
#else
    (void)bytes;
#endif
}

void resize8KernelType1(ImageSource8& dst, const ImageSource8& src, const std::int32_t& first, const std::int32_t& end,
                        const BilinearColumns& columns)
{
    bilinearRows(dst, src, first, end, columns);
}

void resizeKernelType1(ImageSource32& dst, const ImageSource32& src, const std::int32_t& first, const std::int32_t& end,
                       const BilinearColumns& columns)
{
    bilinearRows(dst, src, first, end, columns);
}

} // namespace SIMD::Raster
