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
// 8-bit columns (their bytes shuffled out of one 16-byte load where they
// lie that close) or two ARGB pixels a vector, lane by lane the same
// operations.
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

// The column taps of every destination column, in arrays that a vector of
// four columns reads at once.
struct BilinearColumns {
    BilinearColumns(std::int32_t width, float scale, std::int32_t last)
        : first(std::size_t(width)), second(std::size_t(width)), left(std::size_t(width)), right(std::size_t(width))
    {
        for (std::int32_t x = 0; x < width; ++x) {
            const BilinearTap tap = bilinearTap(x, scale, last);
            first[std::size_t(x)] = tap.first;
            second[std::size_t(x)] = tap.second;
            left[std::size_t(x)] = 1.0f - tap.weight;
            right[std::size_t(x)] = tap.weight;
        }
    }
    std::vector<std::int32_t> first, second;
    std::vector<float> left, right;
};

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

#if CELVANE_SIMD_LEVEL != 3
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
    auto gather = [](const std::uint8_t* row, const std::int32_t* index) {
        return _mm_cvtepi32_ps(_mm_setr_epi32(row[index[0]], row[index[1]], row[index[2]], row[index[3]]));
    };
    std::int32_t x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128 a = gather(top, first + x), b = gather(top, second + x);
        const __m128 c = gather(bottom, first + x), d = gather(bottom, second + x);
        const __m128 left = _mm_loadu_ps(columns.left.data() + x), right = _mm_loadu_ps(columns.right.data() + x);
        const __m128 wA = _mm_mul_ps(left, vTop), wB = _mm_mul_ps(right, vTop);
        const __m128 wC = _mm_mul_ps(left, vBottom), wD = _mm_mul_ps(right, vBottom);
        const __m128 v = x < groupEnd ? madd4(c, wC, madd4(a, wA, madd4(d, wD, _mm_mul_ps(b, wB))))
                                      : madd4(d, wD, madd4(c, wC, madd4(b, wB, _mm_mul_ps(a, wA))));
        const __m128i words = _mm_cvtps_epi32(v);
        const __m128i halves = _mm_packs_epi32(words, words);
        const std::int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(halves, halves));
        std::memcpy(out + x, &bytes, 4);
    }
    for (; x < width; ++x)
        out[x] = bilinearByte(top, bottom, wTop, wBottom, columns, x, x < groupEnd);
}
#endif

#if CELVANE_SIMD_LEVEL == 3
// Two neighbouring ARGB pixels in one 256-bit vector, x's channels in lanes
// 0 .. 3 and x + 1's in 4 .. 7: the products and multiply-adds of the
// one-pixel step lane by lane. Pairs from column 0 never cross a group's
// end (a multiple of 8).
inline __m256 tapPair(const std::uint32_t* row, std::int32_t first, std::int32_t second)
{
    const __m128i words = _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(row[first])), _mm_cvtsi32_si128(int(row[second])));
    return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(words));
}

inline void bilinearPair32(std::uint32_t* out, const std::uint32_t* top, const std::uint32_t* bottom, __m256 vTop,
                           __m256 vBottom, const BilinearColumns& columns, std::int32_t x, bool inGroup)
{
    const __m256i spread = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
    const auto pairOf = [&](const float* weights) {
        return _mm256_permutevar8x32_ps(
            _mm256_castps128_ps256(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(weights + x)))),
            spread);
    };
    const __m256 left = pairOf(columns.left.data()), right = pairOf(columns.right.data());
    const __m256 wA = _mm256_mul_ps(left, vTop), wB = _mm256_mul_ps(right, vTop);
    const __m256 wC = _mm256_mul_ps(left, vBottom), wD = _mm256_mul_ps(right, vBottom);
    const std::int32_t* first = columns.first.data() + x;
    const std::int32_t* second = columns.second.data() + x;
    const __m256 a = tapPair(top, first[0], first[1]), b = tapPair(top, second[0], second[1]);
    const __m256 c = tapPair(bottom, first[0], first[1]), d = tapPair(bottom, second[0], second[1]);
    const __m256 v = inGroup
                         ? _mm256_fmadd_ps(c, wC, _mm256_fmadd_ps(a, wA, _mm256_fmadd_ps(d, wD, _mm256_mul_ps(b, wB))))
                         : _mm256_fmadd_ps(d, wD, _mm256_fmadd_ps(c, wC, _mm256_fmadd_ps(b, wB, _mm256_mul_ps(a, wA))));
    const __m256i words = _mm256_cvtps_epi32(v);
    const __m256i halves = _mm256_packs_epi32(words, words);
    const __m256i bytes = _mm256_packus_epi16(halves, halves);
    out[x] = std::uint32_t(_mm_cvtsi128_si32(_mm256_castsi256_si128(bytes)));
    out[x + 1] = std::uint32_t(_mm_cvtsi128_si32(_mm256_extracti128_si256(bytes, 1)));
}
#endif

#if CELVANE_SIMD_LEVEL == 3
// Where the eight columns of a step read at most 16 source bytes from
// their first tap on (every reduction to half size or more, every
// enlargement), the offsets of their taps in that window; a step whose
// window would pass the row's end reads its bytes one by one.
struct BilinearWindows {
    BilinearWindows(const BilinearColumns& columns, std::int32_t width, std::int32_t sourceWidth)
        : first(std::size_t(width / 8 * 8)), second(first.size()), fits(first.size() / 8)
    {
        for (std::size_t step = 0; step < fits.size(); ++step) {
            const std::size_t x = step * 8;
            const std::int32_t base = columns.first[x];
            fits[step] = columns.second[x + 7] - base < 16 && base + 16 <= sourceWidth;
            for (std::size_t i = 0; i < 8; ++i) {
                first[x + i] = std::uint8_t(columns.first[x + i] - base);
                second[x + i] = std::uint8_t(columns.second[x + i] - base);
            }
        }
    }
    std::vector<std::uint8_t> first, second;
    std::vector<bool> fits;
};

inline __m256 bytesOfTaps(const std::uint8_t* row, const std::int32_t* index)
{
    return _mm256_cvtepi32_ps(_mm256_setr_epi32(row[index[0]], row[index[1]], row[index[2]], row[index[3]],
                                                row[index[4]], row[index[5]], row[index[6]], row[index[7]]));
}

inline __m256 bytesOfWindow(__m128i window, const std::uint8_t* offsets)
{
    const __m128i control = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(offsets));
    return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_shuffle_epi8(window, control)));
}

// Eight 8-bit pixels a vector, one column a lane: the products and sums of
// the scalar rule lane by lane. Eight-column steps from column 0 never
// cross a group's end (a multiple of 32).
void bilinearRow8Wide(std::uint8_t* out, const std::uint8_t* top, const std::uint8_t* bottom, float wTop, float wBottom,
                      const BilinearColumns& columns, const BilinearWindows& windows, std::int32_t width)
{
    const std::int32_t groupEnd = width / 32 * 32;
    const std::int32_t* first = columns.first.data();
    const std::int32_t* second = columns.second.data();
    const __m256 vTop = _mm256_set1_ps(wTop), vBottom = _mm256_set1_ps(wBottom);
    std::int32_t x = 0;
    for (; x + 8 <= width; x += 8) {
        __m256 a, b, c, d;
        if (windows.fits[std::size_t(x / 8)]) {
            const std::int32_t base = first[x];
            const __m128i upper = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + base));
            const __m128i lower = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + base));
            const std::uint8_t* firstOffsets = windows.first.data() + x;
            const std::uint8_t* secondOffsets = windows.second.data() + x;
            a = bytesOfWindow(upper, firstOffsets), b = bytesOfWindow(upper, secondOffsets);
            c = bytesOfWindow(lower, firstOffsets), d = bytesOfWindow(lower, secondOffsets);
        } else {
            a = bytesOfTaps(top, first + x), b = bytesOfTaps(top, second + x);
            c = bytesOfTaps(bottom, first + x), d = bytesOfTaps(bottom, second + x);
        }
        const __m256 left = _mm256_loadu_ps(columns.left.data() + x), right = _mm256_loadu_ps(columns.right.data() + x);
        const __m256 wA = _mm256_mul_ps(left, vTop), wB = _mm256_mul_ps(right, vTop);
        const __m256 wC = _mm256_mul_ps(left, vBottom), wD = _mm256_mul_ps(right, vBottom);
        const __m256 v =
            x < groupEnd ? _mm256_fmadd_ps(c, wC, _mm256_fmadd_ps(a, wA, _mm256_fmadd_ps(d, wD, _mm256_mul_ps(b, wB))))
                         : _mm256_fmadd_ps(d, wD, _mm256_fmadd_ps(c, wC, _mm256_fmadd_ps(b, wB, _mm256_mul_ps(a, wA))));
        const __m256i words = _mm256_cvtps_epi32(v);
        const __m256i halves = _mm256_packs_epi32(words, words);
        const __m256i bytes = _mm256_packus_epi16(halves, halves);
        const std::int32_t low = _mm_cvtsi128_si32(_mm256_castsi256_si128(bytes));
        const std::int32_t high = _mm_cvtsi128_si32(_mm256_extracti128_si256(bytes, 1));
        std::memcpy(out + x, &low, 4);
        std::memcpy(out + x + 4, &high, 4);
    }
    for (; x < width; ++x)
        out[x] = bilinearByte(top, bottom, wTop, wBottom, columns, x, x < groupEnd);
}
#endif

// One ARGB pixel a step, its four channels in the lanes (two at AVX2).
void bilinearRow32(std::uint32_t* out, const std::uint32_t* top, const std::uint32_t* bottom, float wTop, float wBottom,
                   const BilinearColumns& columns, std::int32_t width)
{
    const std::int32_t groupEnd = width / 8 * 8;
    std::int32_t x = 0;
#if CELVANE_SIMD_LEVEL == 3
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

template <class Pixel>
void bilinearRows(ImageSource<Pixel, 1>& dst, const ImageSource<Pixel, 1>& src, std::int32_t first, std::int32_t end)
{
    const std::int32_t width = dst.width();
    const BilinearColumns columns(width, axisScale(src.width(), width), src.width() - 1);
    const float scaleY = axisScale(src.height(), dst.height());
#if CELVANE_SIMD_LEVEL == 3
    const BilinearWindows windows(columns, sizeof(Pixel) == 1 ? width : 0, src.width());
#endif
    for (std::int32_t y = first; y < end; ++y) {
        const BilinearTap row = bilinearTap(y, scaleY, src.height() - 1);
        const float wTop = 1.0f - row.weight, wBottom = row.weight;
        if constexpr (sizeof(Pixel) == 1) {
#if CELVANE_SIMD_LEVEL == 3
            bilinearRow8Wide(dst.row(y), src.row(row.first), src.row(row.second), wTop, wBottom, columns, windows,
                             width);
#else
            bilinearRow8(dst.row(y), src.row(row.first), src.row(row.second), wTop, wBottom, columns, width);
#endif
        } else
            bilinearRow32(dst.row(y), src.row(row.first), src.row(row.second), wTop, wBottom, columns, width);
    }
}

} // namespace

void resize8KernelType1(ImageSource8& dst, const ImageSource8& src, const std::int32_t& first, const std::int32_t& end)
{
    bilinearRows(dst, src, first, end);
}

void resizeKernelType1(ImageSource32& dst, const ImageSource32& src, const std::int32_t& first, const std::int32_t& end)
{
    bilinearRows(dst, src, first, end);
}

} // namespace SIMD::Raster
