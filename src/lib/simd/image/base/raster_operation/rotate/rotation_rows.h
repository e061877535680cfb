// The rows of every rotation kernel, ARGB and 8-bit: the source positions,
// the column schedule and the samplers.
//
// A destination row: the left edge zone 0 .. leftLast ascending, the right
// edge zone last .. rightFirst descending (RotatedEdges::rowLimits), both by
// the bounds-checked bilinear edge rule against the background; then the
// interior from leftLast + 1: single pixels up to a multiple of 32, blocks
// (8 ARGB pixels, 32 bytes) while a whole block fits, single pixels to the
// end. Single pixels take the one-pixel position ((x a + t) + y b, each step
// rounded), blocks the fused one (madd(y, b, madd(x, a, t))); a block pixel
// is the single rule at its block position, apart from the bilinear order.
//
// Interior samplers clamp every tap into the source on both sides, so no
// read leaves it; edge samplers test each of their four taps. In the AVX and
// AVX2 builds the bilinear blocks (BilinearBlock) take eight pixels a
// register, their taps read pixel by pixel; the piecewise cubics' blocks
// (CubicBlock) take eight columns a register for their positions and
// weights and two pixels a register for their taps; and the edge zones of
// every kernel run eight columns a register (EdgeRun8, EdgeRun32), with
// every lane's operations the one-pixel rule's.
//
// Holds intrinsics: include it only from .cpp files of src/lib/simd.
#pragma once

#include "lib/simd/block/block32_float.h"
#include "lib/simd/coordinate/scan_line.h"
#include "lib/simd/coordinate/stripe_plan.h"
#include "lib/simd/image/base/image_source.h"
#include "lib/simd/image/base/raster_operation/rotate/rotation_setup.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace SIMD::Raster {
inline namespace CELVANE_BLOCK_LEVEL {
namespace Rotation {

using Block::madd;

struct Position {
    float x;
    float y;
};

// mapToSource, one pixel at a time.
inline Position mapToSource(const RotationSetup& s, std::int32_t x, std::int32_t y)
{
    const float fx = float(x), fy = float(y);
    return {(fx * s.invXX + s.invTX) + fy * s.invXY, (fx * s.invYX + s.invTY) + fy * s.invYY};
}

// mapToSource of a block lane, from the eight-lane copies.
inline Position mapToSourceFused(const RotationSetup& s, std::int32_t x, std::int32_t y)
{
    using C = RotationSetup;
    const float fx = float(x), fy = float(y);
    return {madd(fy, s.coef8[C::InvXY][0], madd(fx, s.coef8[C::InvXX][0], s.coef8[C::InvTX][0])),
            madd(fy, s.coef8[C::InvYY][0], madd(fx, s.coef8[C::InvYX][0], s.coef8[C::InvTY][0]))};
}

using Block::madd4;

// floor(p) as an integer (INT_MIN far outside int32) and p - floor(p).
struct AxisPoint {
    std::int32_t base;
    float fraction;
};
inline AxisPoint axisPoint(float p)
{
    const float f = std::floor(p);
    return {Block::truncateToInt32(f), p - f};
}

inline std::int32_t clampTap(std::int64_t i, std::int32_t last)
{
    return std::int32_t(i < 0 ? 0 : i > last ? last : i);
}

// One destination row by the schedule above; edge(position) and
// interior(position, inBlock) give the pixel, block(row, x, y) the block
// at column x. An edge that takes (row, first, last, y) fills the columns
// first .. last of a zone itself (each pixel is its own, so the order
// within a zone does not matter).
template <std::int32_t BlockWidth, class Pixel, class Edge, class Interior, class Block>
void rotateRow(Pixel* row, std::int32_t y, std::int32_t last, const RotationSetup& s, Edge&& edge, Interior&& interior,
               Block&& block)
{
    const RotatedEdges::Limits limits = s.edges.rowLimits(y, last);
    constexpr bool edgeRuns = std::is_invocable_v<Edge&, Pixel*, std::int32_t, std::int32_t, std::int32_t>;
    if constexpr (edgeRuns) {
        edge(row, 0, limits.leftLast, y);
    } else {
        for (std::int32_t x = 0; x <= limits.leftLast; ++x)
            row[x] = edge(mapToSource(s, x, y));
    }
    std::int32_t end = last;
    if (limits.rightFirst >= 0) {
        if constexpr (edgeRuns) {
            edge(row, limits.rightFirst, last, y);
        } else {
            for (std::int32_t x = last; x >= limits.rightFirst; --x)
                row[x] = edge(mapToSource(s, x, y));
        }
        end = limits.rightFirst - 1;
    }
    std::int32_t x = limits.leftLast + 1;
    for (; x <= end && (x & 31) != 0; ++x)
        row[x] = interior(mapToSource(s, x, y), false);
    for (; x <= end - (BlockWidth - 1); x += BlockWidth)
        block(row, x, y);
    for (; x <= end; ++x)
        row[x] = interior(mapToSource(s, x, y), false);
}

// The rows of one stripe; block(row, x, y) fills BlockWidth pixels from
// column x, by default each the interior sample at its fused position.
template <std::int32_t BlockWidth, class Pixel, class Edge, class Interior, class Block>
void rotateStripe(ImageSource<Pixel, 1>& dst, const RotationSetup& s, const SIMD::ScanY& stripe, Edge&& edge,
                  Interior&& interior, Block&& block)
{
    const std::int32_t last = dst.right();
    for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y)
        rotateRow<BlockWidth>(dst.row(y), y, last, s, edge, interior, block);
}
template <std::int32_t BlockWidth, class Pixel, class Edge, class Interior>
void rotateStripe(ImageSource<Pixel, 1>& dst, const RotationSetup& s, const SIMD::ScanY& stripe, Edge&& edge,
                  Interior&& interior)
{
    rotateStripe<BlockWidth>(dst, s, stripe, edge, interior, [&](Pixel* row, std::int32_t x, std::int32_t y) {
        for (std::int32_t k = 0; k < BlockWidth; ++k)
            row[x + k] = interior(mapToSourceFused(s, x + k, y), true);
    });
}

// The source as the samplers read it: rows addressed from the first row by
// the byte stride in 64 bits, and the last column and row. Read only inside
// (edge taps are tested, interior taps clamped).
template <class Pixel>
struct SourceRows {
    explicit SourceRows(const ImageSource<Pixel, 1>& src)
        : start(src.start()), strideBytes(src.strideBytes()), right(src.right()), bottom(src.bottom())
    {
    }
    const Pixel* row(std::int32_t y) const
    {
        return reinterpret_cast<const Pixel*>(start + std::ptrdiff_t(y) * strideBytes);
    }
    bool contains(std::int64_t x, std::int64_t y) const { return x >= 0 && y >= 0 && x <= right && y <= bottom; }

    const std::uint8_t* start;
    std::ptrdiff_t strideBytes;
    std::int32_t right;
    std::int32_t bottom;
};

// ---- Pixels as lanes: an ARGB pixel is four float channels (B, G, R, A),
// an 8-bit pixel one float.

inline __m128 channelsOf(std::uint32_t pixel)
{
    const __m128i bytes = _mm_cvtsi32_si128(std::int32_t(pixel));
    const __m128i zero = _mm_setzero_si128();
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
}
inline float channelsOf(std::uint8_t pixel) { return float(pixel); }

inline __m128 mulL(__m128 a, float w) { return _mm_mul_ps(a, _mm_set1_ps(w)); }
inline float mulL(float a, float w) { return a * w; }
inline __m128 maddL(__m128 a, float w, __m128 c) { return madd4(a, _mm_set1_ps(w), c); }
inline float maddL(float a, float w, float c) { return madd(a, w, c); }

// Channel totals to a pixel: rounded to nearest (halves to even), held in
// 0 .. 255 as the saturating packs hold them (NaN and overflow give 0).
inline std::uint32_t pixelOf(__m128 totals)
{
    const __m128i words = _mm_cvtps_epi32(totals);
    const __m128i halves = _mm_packs_epi32(words, words);
    return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(halves, halves)));
}
inline std::uint8_t pixelOf(float total)
{
    const std::int32_t v = Block::roundToInt32(total);
    return std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

// ---- Bilinear weights of a position.
struct Bilinear {
    std::int32_t x0, y0;
    float w00, w01, w10, w11; // column offset first, row offset second
};
inline Bilinear bilinearOf(Position p)
{
    const AxisPoint ax = axisPoint(p.x), ay = axisPoint(p.y);
    const float wx0 = 1 - ax.fraction, wy0 = 1 - ay.fraction;
    return {ax.base, ay.base, wx0 * wy0, wx0 * ay.fraction, ax.fraction * wy0, ax.fraction * ay.fraction};
}

// The ARGB edge rule: taps p00, p01, p10, p11 tested against the source,
// outside ones the background (alpha 255); a product, then multiply-adds.
inline std::uint32_t edgeSample32(const SourceRows<std::uint32_t>& src, Position p, __m128 background)
{
    const Bilinear b = bilinearOf(p);
    auto tap = [&](std::int64_t x, std::int64_t y) {
        if (!src.contains(x, y))
            return background;
        return channelsOf(src.row(std::int32_t(y))[x]);
    };
    const std::int64_t x0 = b.x0, y0 = b.y0;
    __m128 acc = mulL(tap(x0, y0), b.w00);
    acc = maddL(tap(x0, y0 + 1), b.w01, acc);
    acc = maddL(tap(x0 + 1, y0), b.w10, acc);
    acc = maddL(tap(x0 + 1, y0 + 1), b.w11, acc);
    return pixelOf(acc);
}

// bilinearEdgeSample8: the 8-bit edge rule. Each term is (value x x-weight)
// x y-weight, the four added in order without multiply-adds, the sum held
// at 255 and truncated.
inline std::uint8_t bilinearEdgeSample8(const SourceRows<std::uint8_t>& src, Position p, float background)
{
    const AxisPoint ax = axisPoint(p.x), ay = axisPoint(p.y);
    const float dx = ax.fraction, dy = ay.fraction, ex = 1 - dx, ey = 1 - dy;
    auto tap = [&](std::int64_t x, std::int64_t y) {
        if (!src.contains(x, y))
            return background;
        return float(src.row(std::int32_t(y))[x]);
    };
    const std::int64_t x0 = ax.base, y0 = ay.base;
    const float t1 = (tap(x0, y0) * ex) * ey;
    const float t2 = (tap(x0, y0 + 1) * ex) * dy;
    const float t3 = (tap(x0 + 1, y0) * dx) * ey;
    const float t4 = (tap(x0 + 1, y0 + 1) * dx) * dy;
    float sum = ((t1 + t2) + t3) + t4;
    if (sum > 255)
        sum = 255;
    return std::uint8_t(Block::truncateToInt32(sum));
}

// The bilinear interior: taps clamped into the source; single pixels add
// p00, p10, p01, p11, blocks p10, p11, p00, p01.
template <class Pixel>
Pixel bilinearSample(const SourceRows<Pixel>& src, Position p, bool inBlock)
{
    const Bilinear b = bilinearOf(p);
    const std::int32_t lastX = src.right, lastY = src.bottom;
    const std::int32_t x0 = clampTap(b.x0, lastX), x1 = clampTap(std::int64_t(x0) + 1, lastX);
    const std::int32_t y0 = clampTap(b.y0, lastY), y1 = clampTap(std::int64_t(y0) + 1, lastY);
    const Pixel* row0 = src.row(y0);
    const Pixel* row1 = src.row(y1);
    const auto p00 = channelsOf(row0[x0]), p10 = channelsOf(row0[x1]);
    const auto p01 = channelsOf(row1[x0]), p11 = channelsOf(row1[x1]);
    if (inBlock) {
        auto acc = mulL(p10, b.w10);
        acc = maddL(p11, b.w11, acc);
        acc = maddL(p00, b.w00, acc);
        acc = maddL(p01, b.w01, acc);
        return Pixel(pixelOf(acc));
    }
    auto acc = mulL(p00, b.w00);
    acc = maddL(p10, b.w10, acc);
    acc = maddL(p01, b.w01, acc);
    acc = maddL(p11, b.w11, acc);
    return Pixel(pixelOf(acc));
}

// ---- The 4 x 4 interior.

// The raw weights of the four distances of one axis, from the shared scalar
// weight function.
template <float (*Weight)(float)>
struct ScalarWeights {
    static void of(const float (&t)[4], float (&w)[4])
    {
        for (int k = 0; k < 4; ++k)
            w[k] = Weight(t[k]);
    }
};

// The piecewise cubics of resample/weights.h (Keys a = -1 and a = -0.5, the
// B-spline, Spline16) as ((c3 x^3 + c2 x^2) + c1 x) + c0 per piece: each
// scalar form is this one with its signs and unit factors (exact), so the
// double lanes below give its bits (the rotation tests compare every level
// with the scalar functions). near for x <= 1, far for 1 < x < 2, 0 from 2
// on, and 1 at 0 where the function tests for it.
struct Cubic {
    double near[4];
    double far[4];
    bool oneAtZero;
};
inline constexpr Cubic cubicPieces{{1, -2, 0, 1}, {-1, 5, -8, 4}, true};
inline constexpr Cubic catmullRomPieces{{1.5, -2.5, 0, 1}, {-0.5, 2.5, -4, 2}, true};
inline constexpr Cubic bSplinePieces{
    {0.5, -1, 0, 0.6666666666666666}, {-0.16666666666666666, 1, -2, 1.3333333333333333}, false};
inline constexpr Cubic cubicBSplinePieces{
    {0.5, -1, 0, 0.6666666666666666}, {-0.16666666666666666, 1, -2, 1.3333333333333333}, true};
inline constexpr Cubic spline16Pieces{{1, -1.8, -0.2, 1}, {-0.3333333333333333, 1.8, -3.066666666666667, 1.6}, true};

template <const Cubic& P>
struct CubicWeights {
    static __m128d piece(__m128d x, const double (&c)[4])
    {
        const __m128d x2 = _mm_mul_pd(x, x), x3 = _mm_mul_pd(x2, x);
        const __m128d s = _mm_add_pd(_mm_mul_pd(_mm_set1_pd(c[0]), x3), _mm_mul_pd(_mm_set1_pd(c[1]), x2));
        return _mm_add_pd(_mm_add_pd(s, _mm_mul_pd(_mm_set1_pd(c[2]), x)), _mm_set1_pd(c[3]));
    }
    static __m128d select(__m128d mask, __m128d yes, __m128d no)
    {
        return _mm_or_pd(_mm_and_pd(mask, yes), _mm_andnot_pd(mask, no));
    }
    // Two distances (t >= 0) in the low lanes of t.
    static __m128 pair(__m128 t)
    {
        const __m128d x = _mm_cvtps_pd(t);
        const __m128d one = _mm_set1_pd(1);
        __m128d w = select(_mm_cmpgt_pd(x, one), piece(x, P.far), piece(x, P.near));
        w = _mm_andnot_pd(_mm_cmpge_pd(x, _mm_set1_pd(2)), w);
        if (P.oneAtZero)
            w = select(_mm_cmpeq_pd(x, _mm_setzero_pd()), one, w);
        return _mm_cvtpd_ps(w);
    }
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
    // The four distances in one register of four double lanes: the same
    // operations lane by lane.
    static __m256d piece4(__m256d x, const double (&c)[4])
    {
        const __m256d x2 = _mm256_mul_pd(x, x), x3 = _mm256_mul_pd(x2, x);
        const __m256d s =
            _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(c[0]), x3), _mm256_mul_pd(_mm256_set1_pd(c[1]), x2));
        return _mm256_add_pd(_mm256_add_pd(s, _mm256_mul_pd(_mm256_set1_pd(c[2]), x)), _mm256_set1_pd(c[3]));
    }
    static __m256d select4(__m256d mask, __m256d yes, __m256d no)
    {
        return _mm256_or_pd(_mm256_and_pd(mask, yes), _mm256_andnot_pd(mask, no));
    }
    static void of(const float (&t)[4], float (&w)[4])
    {
        const __m256d x = _mm256_cvtps_pd(_mm_loadu_ps(t));
        const __m256d one = _mm256_set1_pd(1);
        __m256d v = select4(_mm256_cmp_pd(x, one, _CMP_GT_OQ), piece4(x, P.far), piece4(x, P.near));
        v = _mm256_andnot_pd(_mm256_cmp_pd(x, _mm256_set1_pd(2), _CMP_GE_OQ), v);
        if (P.oneAtZero)
            v = select4(_mm256_cmp_pd(x, _mm256_setzero_pd(), _CMP_EQ_OQ), one, v);
        _mm_storeu_ps(w, _mm256_cvtpd_ps(v));
    }

    // One piece at one distance of eight pixels (lane i pixel i): each half
    // in four double lanes by piece4, rounded to float.
    static __m256 piece8(__m256 t, const double (&c)[4])
    {
        const __m256d low = _mm256_cvtps_pd(_mm256_castps256_ps128(t));
        const __m256d high = _mm256_cvtps_pd(_mm256_extractf128_ps(t, 1));
        return _mm256_set_m128(_mm256_cvtpd_ps(piece4(high, c)), _mm256_cvtpd_ps(piece4(low, c)));
    }
    // The raw weights of the four distances of eight fractions f. As f lies
    // in 0 .. 1, so do f and 1 - f, which take the near piece only, while
    // 1 + f and 2 - f lie in 1 .. 2 and take the far piece, or the near one
    // where they are exactly 1 (the pieces meet at 1, but their doubles need
    // not round alike); so each lane evaluates the one piece of's selection
    // keeps. The tests at 0, 1 and from 2 on are made on the floats, which
    // convert to those doubles exactly. A NaN fraction gives NaN weights, as
    // of does.
    static void of8(__m256 f, __m256 (&w)[4])
    {
        const __m256 one = _mm256_set1_ps(1), two = _mm256_set1_ps(2), zero = _mm256_setzero_ps();
        const __m256 nearAtOne = _mm256_set1_ps(_mm_cvtss_f32(_mm256_cvtpd_ps(piece4(_mm256_set1_pd(1), P.near))));
        const __m256 t[4] = {_mm256_add_ps(one, f), f, _mm256_sub_ps(one, f), _mm256_sub_ps(two, f)};
        for (int k : {0, 3}) {
            const __m256 v = _mm256_blendv_ps(piece8(t[k], P.far), nearAtOne, _mm256_cmp_ps(t[k], one, _CMP_EQ_OQ));
            w[k] = _mm256_andnot_ps(_mm256_cmp_ps(t[k], two, _CMP_GE_OQ), v);
        }
        for (int k : {1, 2}) {
            w[k] = piece8(t[k], P.near);
            if (P.oneAtZero)
                w[k] = _mm256_blendv_ps(w[k], one, _mm256_cmp_ps(t[k], zero, _CMP_EQ_OQ));
        }
    }
#else
    static void of(const float (&t)[4], float (&w)[4])
    {
        const __m128 d = _mm_loadu_ps(t);
        _mm_storeu_ps(w, _mm_movelh_ps(pair(d), pair(_mm_movehl_ps(d, d))));
    }
#endif
};

// The four normalised weights of the taps base - 1 .. base + 2 of one axis,
// from the distances 1 + f, f, 1 - f, 2 - f.
struct AxisWeights {
    std::int32_t base;
    float w[4];
};
template <class Weights>
AxisWeights axisWeights(float p)
{
    const AxisPoint a = axisPoint(p);
    const float f = a.fraction;
    const float t[4] = {1 + f, f, 1 - f, 2 - f};
    AxisWeights out{a.base, {}};
    Weights::of(t, out.w);
    const float sum = (out.w[0] + out.w[1]) + (out.w[2] + out.w[3]);
    _mm_storeu_ps(out.w, _mm_div_ps(_mm_loadu_ps(out.w), _mm_set1_ps(sum)));
    return out;
}

// Taps base - 1 .. base + 2, all clamped into 0 .. last when any lies
// outside; answers whether they are the four consecutive ones.
inline bool tapsOf(std::int32_t base, std::int32_t last, std::int32_t (&taps)[4])
{
    const std::int64_t b = base;
    const bool inside = b >= 1 && b + 2 <= last;
    for (int k = 0; k < 4; ++k)
        taps[k] = clampTap(b - 1 + k, last);
    return inside;
}

// The four taps of one source row as lanes: for ARGB one vector per channel
// (lane k the tap column k), for 8-bit one vector.
struct TapRow32 {
    __m128 channel[4];
};
inline TapRow32 tapRowOf(const std::uint32_t* row, const std::int32_t (&columns)[4], bool consecutive)
{
    __m128i px;
    if (consecutive)
        px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + columns[0]));
    else
        px = _mm_set_epi32(std::int32_t(row[columns[3]]), std::int32_t(row[columns[2]]), std::int32_t(row[columns[1]]),
                           std::int32_t(row[columns[0]]));
    const __m128i low = _mm_set1_epi32(0xFF);
    return {{_mm_cvtepi32_ps(_mm_and_si128(px, low)), _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(px, 8), low)),
             _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(px, 16), low)), _mm_cvtepi32_ps(_mm_srli_epi32(px, 24))}};
}
struct TapRow8 {
    __m128 channel[1];
};
inline TapRow8 tapRowOf(const std::uint8_t* row, const std::int32_t (&columns)[4], bool consecutive)
{
    std::int32_t packed;
    if (consecutive) {
        std::memcpy(&packed, row + columns[0], 4);
    } else {
        packed = std::int32_t(std::uint32_t(row[columns[0]]) | std::uint32_t(row[columns[1]]) << 8 |
                              std::uint32_t(row[columns[2]]) << 16 | std::uint32_t(row[columns[3]]) << 24);
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_cvtsi32_si128(packed);
    return {{_mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero))}};
}

// (a0 + a1) + (a2 + a3) of each channel.
inline std::uint32_t totalOf(const __m128 (&acc)[4])
{
    __m128 t0 = acc[0], t1 = acc[1], t2 = acc[2], t3 = acc[3];
    _MM_TRANSPOSE4_PS(t0, t1, t2, t3);
    return pixelOf(_mm_add_ps(_mm_add_ps(t0, t1), _mm_add_ps(t2, t3)));
}
inline std::uint8_t totalOf(const __m128 (&acc)[1])
{
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, acc[0]);
    return pixelOf((lanes[0] + lanes[1]) + (lanes[2] + lanes[3]));
}

// The 4 x 4 sample: rows of weight exactly 0 skipped, per channel and tap
// column a[k] = madd(p, wy x wx[k], a[k]), the total (a0 + a1) + (a2 + a3).
template <class Weights, class Pixel>
Pixel cubicSample(const SourceRows<Pixel>& src, Position p)
{
    const AxisWeights wy = axisWeights<Weights>(p.y);
    const AxisWeights wx = axisWeights<Weights>(p.x);
    std::int32_t rows[4], columns[4];
    tapsOf(wy.base, src.bottom, rows);
    const bool consecutive = tapsOf(wx.base, src.right, columns);
    constexpr int channels = sizeof(Pixel) == 4 ? 4 : 1;
    __m128 acc[channels];
    for (auto& a : acc)
        a = _mm_setzero_ps();
    const __m128 columnWeights = _mm_loadu_ps(wx.w);
    for (int r = 0; r < 4; ++r) {
        if (wy.w[r] == 0)
            continue;
        const auto taps = tapRowOf(src.row(rows[r]), columns, consecutive);
        const __m128 w = _mm_mul_ps(_mm_set1_ps(wy.w[r]), columnWeights);
        for (int c = 0; c < channels; ++c)
            acc[c] = madd4(taps.channel[c], w, acc[c]);
    }
    return Pixel(totalOf(acc));
}

#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
// ---- Eight pixels a register (AVX and AVX2 builds): lane i is pixel i of
// a group of eight block columns. Every lane goes through the operations of
// the one-pixel rule above in its order, so every byte is that rule's at the
// fused positions.

using Block::madd8;

// mapToSourceFused of columns x .. x + 7.
inline void mapToSource8(const RotationSetup& s, std::int32_t x, std::int32_t y, __m256& px, __m256& py)
{
    using C = RotationSetup;
    const __m128i first = _mm_add_epi32(_mm_set1_epi32(x), _mm_setr_epi32(0, 1, 2, 3));
    const __m128i second = _mm_add_epi32(first, _mm_set1_epi32(4));
    const __m256 fx = _mm256_cvtepi32_ps(_mm256_set_m128i(second, first));
    const __m256 fy = _mm256_set1_ps(float(y));
    const auto coef = [&](int c) { return _mm256_load_ps(&s.coef8[c][0]); };
    px = madd8(fy, coef(C::InvXY), madd8(fx, coef(C::InvXX), coef(C::InvTX)));
    py = madd8(fy, coef(C::InvYY), madd8(fx, coef(C::InvYX), coef(C::InvTY)));
}

// axisWeights and tapsOf of eight pixels: w[k] the normalised weight of tap
// k, tap[k] the clamped tap, bit i of inside set where pixel i's taps are
// the four consecutive ones.
struct AxisLanes {
    __m256 w[4];
    alignas(32) std::int32_t tap[4][8];
    int inside;
};
template <const Cubic& P>
void axisLanesOf(__m256 p, std::int32_t last, AxisLanes& out)
{
    const __m256 floor = _mm256_floor_ps(p);
    CubicWeights<P>::of8(_mm256_sub_ps(p, floor), out.w);
    const __m256 sum = _mm256_add_ps(_mm256_add_ps(out.w[0], out.w[1]), _mm256_add_ps(out.w[2], out.w[3]));
    for (__m256& w : out.w)
        w = _mm256_div_ps(w, sum);
    // Bases below -3 (INT_MIN far outside) are held there, so base - 1
    // does not wrap; their taps clamp to 0 all the same.
    const __m256i bases = _mm256_cvttps_epi32(floor);
    const __m128i zero = _mm_setzero_si128(), lastTap = _mm_set1_epi32(last);
    out.inside = 0;
    for (int h = 0; h < 2; ++h) {
        const __m128i base = _mm_max_epi32(h == 0 ? _mm256_castsi256_si128(bases) : _mm256_extractf128_si256(bases, 1),
                                           _mm_set1_epi32(-3));
        for (int k = 0; k < 4; ++k) {
            const __m128i tap = _mm_add_epi32(base, _mm_set1_epi32(k - 1));
            _mm_store_si128(reinterpret_cast<__m128i*>(&out.tap[k][4 * h]),
                            _mm_min_epi32(_mm_max_epi32(tap, zero), lastTap));
        }
        const __m128i inside =
            _mm_and_si128(_mm_cmpgt_epi32(base, zero), _mm_cmpgt_epi32(_mm_set1_epi32(last - 1), base));
        out.inside |= _mm_movemask_ps(_mm_castsi128_ps(inside)) << (4 * h);
    }
}

// The column weights of the pixel pairs (k, k + 4): lanes 0 .. 3 pixel k's
// four, 4 .. 7 pixel k + 4's.
inline void pairWeights(const __m256 (&w)[4], __m256 (&pairs)[4])
{
    const __m256 t0 = _mm256_unpacklo_ps(w[0], w[1]), t1 = _mm256_unpackhi_ps(w[0], w[1]);
    const __m256 t2 = _mm256_unpacklo_ps(w[2], w[3]), t3 = _mm256_unpackhi_ps(w[2], w[3]);
    pairs[0] = _mm256_shuffle_ps(t0, t2, 0x44);
    pairs[1] = _mm256_shuffle_ps(t0, t2, 0xEE);
    pairs[2] = _mm256_shuffle_ps(t1, t3, 0x44);
    pairs[3] = _mm256_shuffle_ps(t1, t3, 0xEE);
}

// The four tap bytes of pixel i in one source row, byte k tap k.
inline std::uint32_t tapBytes(const std::uint8_t* row, const AxisLanes& columns, int i)
{
    std::uint32_t packed;
    if (columns.inside >> i & 1) {
        std::memcpy(&packed, row + columns.tap[0][i], 4);
        return packed;
    }
    return std::uint32_t(row[columns.tap[0][i]]) | std::uint32_t(row[columns.tap[1][i]]) << 8 |
           std::uint32_t(row[columns.tap[2][i]]) << 16 | std::uint32_t(row[columns.tap[3][i]]) << 24;
}

// The four tap pixels of pixel i in one source row.
inline __m128i tapPixels(const std::uint32_t* row, const AxisLanes& columns, int i)
{
    if (columns.inside >> i & 1)
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + columns.tap[0][i]));
    return _mm_set_epi32(std::int32_t(row[columns.tap[3][i]]), std::int32_t(row[columns.tap[2][i]]),
                         std::int32_t(row[columns.tap[1][i]]), std::int32_t(row[columns.tap[0][i]]));
}

// The taps of a pair in one source row as lanes (lanes 0 .. 3 pixel a's tap
// columns, 4 .. 7 pixel b's): one vector per channel.
inline void pairTaps(const std::uint8_t* rowA, const std::uint8_t* rowB, const AxisLanes& columns, int a, int b,
                     __m256 (&channel)[1])
{
    const __m128i words =
        _mm_cvtsi64_si128(std::int64_t(std::uint64_t(tapBytes(rowB, columns, b)) << 32 | tapBytes(rowA, columns, a)));
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    channel[0] = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(words));
#else
    const __m128i low = _mm_cvtepu8_epi32(words), high = _mm_cvtepu8_epi32(_mm_srli_si128(words, 4));
    channel[0] = _mm256_cvtepi32_ps(_mm256_set_m128i(high, low));
#endif
}
inline void pairTaps(const std::uint32_t* rowA, const std::uint32_t* rowB, const AxisLanes& columns, int a, int b,
                     __m256 (&channel)[4])
{
    const __m128i pa = tapPixels(rowA, columns, a), pb = tapPixels(rowB, columns, b);
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    const __m256i px = _mm256_set_m128i(pb, pa);
    const __m256i low = _mm256_set1_epi32(0xFF);
    channel[0] = _mm256_cvtepi32_ps(_mm256_and_si256(px, low));
    channel[1] = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(px, 8), low));
    channel[2] = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(px, 16), low));
    channel[3] = _mm256_cvtepi32_ps(_mm256_srli_epi32(px, 24));
#else
    const __m128i low = _mm_set1_epi32(0xFF);
    for (int c = 0; c < 4; ++c) {
        const __m128i shift = _mm_cvtsi32_si128(8 * c);
        const __m128i ca = _mm_and_si128(_mm_srl_epi32(pa, shift), low),
                      cb = _mm_and_si128(_mm_srl_epi32(pb, shift), low);
        channel[c] = _mm256_cvtepi32_ps(_mm256_set_m128i(cb, ca));
    }
#endif
}

// The channels of eight pixels (16-byte aligned), pixel i in lane i.
inline void channelLanes(const std::uint32_t* pixels, __m256 (&channel)[4])
{
    const __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(pixels));
    const __m128i high = _mm_load_si128(reinterpret_cast<const __m128i*>(pixels + 4));
    const __m128i mask = _mm_set1_epi32(0xFF);
    for (int c = 0; c < 4; ++c) {
        const __m128i shift = _mm_cvtsi32_si128(8 * c);
        channel[c] = _mm256_cvtepi32_ps(_mm256_set_m128i(_mm_and_si128(_mm_srl_epi32(high, shift), mask),
                                                         _mm_and_si128(_mm_srl_epi32(low, shift), mask)));
    }
}

// Eight pixels from their channel totals (B, G, R, A a register each, pixel
// i in lane i), rounded and packed as pixelOf does.
inline void storeChannels32(std::uint32_t* out, const __m256 (&acc)[4])
{
    const __m256i b = _mm256_cvtps_epi32(acc[0]), g = _mm256_cvtps_epi32(acc[1]);
    const __m256i r = _mm256_cvtps_epi32(acc[2]), a = _mm256_cvtps_epi32(acc[3]);
    // Channel-major bytes of four pixels to pixel-major.
    const __m128i order = _mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    for (int h = 0; h < 2; ++h) {
        const auto half = [&](__m256i v) {
            return h == 0 ? _mm256_castsi256_si128(v) : _mm256_extractf128_si256(v, 1);
        };
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(half(b), half(g)), _mm_packs_epi32(half(r), half(a)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * h), _mm_shuffle_epi8(bytes, order));
    }
}

// A 32-pixel 8-bit block from the rounded totals of its four groups of
// eight (pixel i of group g in lane i of words[g]), packed as pixelOf holds
// them: one store.
inline void storeGroups8(std::uint8_t* out, const __m256i (&words)[4])
{
    __m128i halves[4];
    for (int g = 0; g < 4; ++g)
        halves[g] = _mm_packs_epi32(_mm256_castsi256_si128(words[g]), _mm256_extractf128_si256(words[g], 1));
    const __m128i low = _mm_packus_epi16(halves[0], halves[1]);
    const __m128i high = _mm_packus_epi16(halves[2], halves[3]);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_set_m128i(high, low));
}

// The edge rules eight columns a register: the one-pixel positions,
// fractions, weights, products and sums lane by lane. Eight pixels whose
// taps all lie outside take the background without a load; otherwise each
// tap is read or the background, pixel by pixel. The tail of a zone takes
// the one-pixel rule.

// The geometry of eight edge pixels: fractions, bases and the lanes whose
// tap columns x0, x0 + 1 and rows y0, y0 + 1 lie inside.
struct EdgeLanes {
    __m256 dx, dy;
    alignas(32) std::int32_t x0[8];
    alignas(32) std::int32_t y0[8];
    int column0, column1, row0, row1;
    bool anyInside() const { return ((column0 | column1) & (row0 | row1)) != 0; }
    bool inside(int tap, int i) const
    {
        const int columns = tap < 2 ? column0 : column1, rows = (tap & 1) == 0 ? row0 : row1;
        return (columns & rows) >> i & 1;
    }
};

// Lanes where lo <= v <= hi.
inline int lanesIn(__m256i v, std::int32_t lo, std::int32_t hi)
{
    int mask = 0;
    for (int h = 0; h < 2; ++h) {
        const __m128i half = h == 0 ? _mm256_castsi256_si128(v) : _mm256_extractf128_si256(v, 1);
        const __m128i out =
            _mm_or_si128(_mm_cmplt_epi32(half, _mm_set1_epi32(lo)), _mm_cmpgt_epi32(half, _mm_set1_epi32(hi)));
        mask |= (~_mm_movemask_ps(_mm_castsi128_ps(out)) & 0xF) << (4 * h);
    }
    return mask;
}

template <class Pixel>
EdgeLanes edgeLanesOf(const RotationSetup& s, const SourceRows<Pixel>& src, std::int32_t x, std::int32_t y)
{
    const __m128i first = _mm_add_epi32(_mm_set1_epi32(x), _mm_setr_epi32(0, 1, 2, 3));
    const __m256 fx = _mm256_cvtepi32_ps(_mm256_set_m128i(_mm_add_epi32(first, _mm_set1_epi32(4)), first));
    const __m256 fy = _mm256_set1_ps(float(y));
    const auto position = [&](float a, float t, float b) {
        return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(fx, _mm256_set1_ps(a)), _mm256_set1_ps(t)),
                             _mm256_mul_ps(fy, _mm256_set1_ps(b)));
    };
    const __m256 px = position(s.invXX, s.invTX, s.invXY), py = position(s.invYX, s.invTY, s.invYY);
    const __m256 floorX = _mm256_floor_ps(px), floorY = _mm256_floor_ps(py);
    EdgeLanes e;
    e.dx = _mm256_sub_ps(px, floorX), e.dy = _mm256_sub_ps(py, floorY);
    const __m256i x0 = _mm256_cvttps_epi32(floorX), y0 = _mm256_cvttps_epi32(floorY);
    _mm256_store_si256(reinterpret_cast<__m256i*>(e.x0), x0);
    _mm256_store_si256(reinterpret_cast<__m256i*>(e.y0), y0);
    // Bases are INT_MIN far outside, so base + 1 does not wrap.
    e.column0 = lanesIn(x0, 0, src.right), e.column1 = lanesIn(x0, -1, src.right - 1);
    e.row0 = lanesIn(y0, 0, src.bottom), e.row1 = lanesIn(y0, -1, src.bottom - 1);
    return e;
}

// Tap k (x0, y0), (x0, y0 + 1), (x0 + 1, y0), (x0 + 1, y0 + 1) of lane i,
// or outside the background.
template <class Pixel, class Value>
Value edgeTap(const SourceRows<Pixel>& src, const EdgeLanes& e, int tap, int i, Value background)
{
    if (!e.inside(tap, i))
        return background;
    return Value(src.row(e.y0[i] + (tap & 1))[e.x0[i] + (tap >> 1)]);
}

// bilinearEdgeSample8 of eight columns.
class EdgeRun8 {
public:
    EdgeRun8(const SourceRows<std::uint8_t>& src, const RotationSetup& s, float background)
        : src_(src), s_(s), background_(background)
    {
    }

    void operator()(std::uint8_t* row, std::int32_t first, std::int32_t last, std::int32_t y) const
    {
        std::int32_t x = first;
        for (; x <= last - 7; x += 8)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(row + x), eight(x, y));
        for (; x <= last; ++x)
            row[x] = bilinearEdgeSample8(src_, mapToSource(s_, x, y), background_);
    }

private:
    __m128i eight(std::int32_t x, std::int32_t y) const
    {
        const EdgeLanes e = edgeLanesOf(s_, src_, x, y);
        const __m256 one = _mm256_set1_ps(1);
        const __m256 ex = _mm256_sub_ps(one, e.dx), ey = _mm256_sub_ps(one, e.dy);
        __m256 v[4];
        if (!e.anyInside()) {
            v[0] = v[1] = v[2] = v[3] = _mm256_set1_ps(background_);
        } else {
            alignas(32) float taps[4][8];
            for (int k = 0; k < 4; ++k)
                for (int i = 0; i < 8; ++i)
                    taps[k][i] = edgeTap(src_, e, k, i, background_);
            for (int k = 0; k < 4; ++k)
                v[k] = _mm256_load_ps(taps[k]);
        }
        const __m256 t1 = _mm256_mul_ps(_mm256_mul_ps(v[0], ex), ey);
        const __m256 t2 = _mm256_mul_ps(_mm256_mul_ps(v[1], ex), e.dy);
        const __m256 t3 = _mm256_mul_ps(_mm256_mul_ps(v[2], e.dx), ey);
        const __m256 t4 = _mm256_mul_ps(_mm256_mul_ps(v[3], e.dx), e.dy);
        __m256 sum = _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(t1, t2), t3), t4);
        const __m256 held = _mm256_set1_ps(255);
        sum = _mm256_blendv_ps(sum, held, _mm256_cmp_ps(sum, held, _CMP_GT_OQ));
        // The sums are 0 .. 255 or NaN (INT_MIN, whose low byte is 0), so
        // the saturating packs keep the truncation's bytes.
        const __m256i words = _mm256_cvttps_epi32(sum);
        const __m128i halves = _mm_packs_epi32(_mm256_castsi256_si128(words), _mm256_extractf128_si256(words, 1));
        return _mm_packus_epi16(halves, halves);
    }

    const SourceRows<std::uint8_t>& src_;
    const RotationSetup& s_;
    float background_;
};

// edgeSample32 of eight columns, channel by channel (B, G, R, A a register
// each), rounded and packed as pixelOf does.
class EdgeRun32 {
public:
    EdgeRun32(const SourceRows<std::uint32_t>& src, const RotationSetup& s, std::uint32_t background)
        : src_(src), s_(s), background_(background | 0xFF000000u), opaque_(channelsOf(background_))
    {
    }

    void operator()(std::uint32_t* row, std::int32_t first, std::int32_t last, std::int32_t y) const
    {
        std::int32_t x = first;
        for (; x <= last - 7; x += 8)
            eight(row + x, x, y);
        for (; x <= last; ++x)
            row[x] = edgeSample32(src_, mapToSource(s_, x, y), opaque_);
    }

private:
    void eight(std::uint32_t* out, std::int32_t x, std::int32_t y) const
    {
        const EdgeLanes e = edgeLanesOf(s_, src_, x, y);
        const __m256 one = _mm256_set1_ps(1);
        const __m256 wx0 = _mm256_sub_ps(one, e.dx), wy0 = _mm256_sub_ps(one, e.dy);
        const __m256 w[4] = {_mm256_mul_ps(wx0, wy0), _mm256_mul_ps(wx0, e.dy), _mm256_mul_ps(e.dx, wy0),
                             _mm256_mul_ps(e.dx, e.dy)};
        __m256 acc[4];
        if (!e.anyInside()) {
            for (int c = 0; c < 4; ++c) {
                const __m256 channel = _mm256_set1_ps(float(background_ >> (8 * c) & 0xFF));
                acc[c] = _mm256_mul_ps(channel, w[0]);
                for (int k = 1; k < 4; ++k)
                    acc[c] = madd8(channel, w[k], acc[c]);
            }
        } else {
            alignas(32) std::uint32_t taps[4][8];
            for (int k = 0; k < 4; ++k)
                for (int i = 0; i < 8; ++i)
                    taps[k][i] = edgeTap(src_, e, k, i, background_);
            for (int k = 0; k < 4; ++k) {
                __m256 channel[4];
                channelLanes(taps[k], channel);
                for (int c = 0; c < 4; ++c)
                    acc[c] = k == 0 ? _mm256_mul_ps(channel[c], w[0]) : madd8(channel[c], w[k], acc[c]);
            }
        }
        storeChannels32(out, acc);
    }

    const SourceRows<std::uint32_t>& src_;
    const RotationSetup& s_;
    std::uint32_t background_;
    __m128 opaque_;
};

// The 4 x 4 interior of a whole block (8 ARGB pixels, 32 bytes), a group of
// eight columns at a time: positions and both axes' weights eight pixels a
// register, then the pixels in pairs (k, k + 4), each pair's tap columns in
// the lanes of one register per channel. A row is skipped where both pixels
// of the pair weigh it exactly 0; where only one does, its lanes add
// products of 0 (partial sums start at +0 and never become -0, so adding a
// zero keeps them), so each pixel's partial sums are the one-pixel
// sample's. Horizontal adds give each channel's
// (a0 + a1) + (a2 + a3), and saturating packs round it as pixelOf does.
template <const Cubic& P, class Pixel>
class CubicBlock {
public:
    CubicBlock(const SourceRows<Pixel>& src, const RotationSetup& s) : src_(src), s_(s) {}

    void operator()(Pixel* row, std::int32_t x, std::int32_t y) const
    {
        if constexpr (sizeof(Pixel) == 4) {
            __m256i words[4];
            group(x, y, words);
            storePixels32(row + x, words);
        } else {
            __m256i words[4];
            for (int g = 0; g < 4; ++g) {
                __m256i group8[1];
                group(x + 8 * g, y, group8);
                words[g] = group8[0];
            }
            storeGroups8(row + x, words);
        }
    }

private:
    static constexpr int channels = sizeof(Pixel) == 4 ? 4 : 1;

    // The rounded totals of columns x .. x + 7. ARGB: words[k] the channels
    // of pixel k (low half) and k + 4 (high half); 8-bit: words[0] pixel i
    // in lane i.
    void group(std::int32_t x, std::int32_t y, __m256i (&words)[channels]) const
    {
        __m256 px, py;
        mapToSource8(s_, x, y, px, py);
        AxisLanes rows, columns;
        axisLanesOf<P>(py, src_.bottom, rows);
        axisLanesOf<P>(px, src_.right, columns);
        __m256 columnWeights[4];
        pairWeights(columns.w, columnWeights);
        int zeroRows[4];
        for (int r = 0; r < 4; ++r)
            zeroRows[r] = _mm256_movemask_ps(_mm256_cmp_ps(rows.w[r], _mm256_setzero_ps(), _CMP_EQ_OQ));
        __m256 sums[4][channels];
        for (int k = 0; k < 4; ++k)
            pairSums(rows, columns, columnWeights[k], zeroRows, k, sums[k]);
        if constexpr (channels == 4) {
            for (int k = 0; k < 4; ++k)
                words[k] = _mm256_cvtps_epi32(
                    _mm256_hadd_ps(_mm256_hadd_ps(sums[k][0], sums[k][1]), _mm256_hadd_ps(sums[k][2], sums[k][3])));
        } else {
            words[0] = _mm256_cvtps_epi32(
                _mm256_hadd_ps(_mm256_hadd_ps(sums[0][0], sums[1][0]), _mm256_hadd_ps(sums[2][0], sums[3][0])));
        }
    }

    // The column partial sums of the pair (k, k + 4).
    void pairSums(const AxisLanes& rows, const AxisLanes& columns, __m256 columnWeights, const int (&zeroRows)[4],
                  int k, __m256 (&sums)[channels]) const
    {
        for (auto& a : sums)
            a = _mm256_setzero_ps();
        const int pair = 0x11 << k;
        const __m256i lane = _mm256_set1_epi32(k);
        for (int r = 0; r < 4; ++r) {
            if ((zeroRows[r] & pair) == pair)
                continue;
            __m256 taps[channels];
            pairTaps(src_.row(rows.tap[r][k]), src_.row(rows.tap[r][k + 4]), columns, k, k + 4, taps);
            const __m256 w = _mm256_mul_ps(_mm256_permutevar_ps(rows.w[r], lane), columnWeights);
            for (int c = 0; c < channels; ++c)
                sums[c] = madd8(taps[c], w, sums[c]);
        }
    }

    // Pixels 0 .. 7 from the words of the pairs, by pixelOf's packs.
    static void storePixels32(std::uint32_t* out, const __m256i (&words)[4])
    {
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
        const __m256i first = _mm256_packs_epi32(words[0], words[1]), second = _mm256_packs_epi32(words[2], words[3]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_packus_epi16(first, second));
#else
        for (int h = 0; h < 2; ++h) {
            const auto half = [&](int k) {
                return h == 0 ? _mm256_castsi256_si128(words[k]) : _mm256_extractf128_si256(words[k], 1);
            };
            const __m128i pixels =
                _mm_packus_epi16(_mm_packs_epi32(half(0), half(1)), _mm_packs_epi32(half(2), half(3)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * h), pixels);
        }
#endif
    }

    const SourceRows<Pixel>& src_;
    const RotationSetup& s_;
};

// The bilinear interior of a whole block (8 ARGB pixels or 32 8-bit ones)
// eight columns a register: fused positions, floors, fractions and the four
// weights in lanes, the clamped taps read pixel by pixel, then per channel
// p10 x w10 and the multiply-adds of p11, p00 and p01 lane by lane, as the
// one-pixel block rule orders them; rounded and packed as pixelOf does.
template <class Pixel>
class BilinearBlock {
public:
    BilinearBlock(const SourceRows<Pixel>& src, const RotationSetup& s) : src_(src), s_(s) {}

    void operator()(Pixel* row, std::int32_t x, std::int32_t y) const
    {
        if constexpr (sizeof(Pixel) == 4) {
            Lanes l;
            lanesOf(x, y, l);
            alignas(16) std::uint32_t taps[4][8];
            gather(l, taps);
            __m256 acc[4];
            for (int k = 0; k < 4; ++k) {
                __m256 channel[4];
                channelLanes(taps[k], channel);
                for (int c = 0; c < 4; ++c)
                    acc[c] = k == 0 ? _mm256_mul_ps(channel[c], l.w[0]) : madd8(channel[c], l.w[k], acc[c]);
            }
            storeChannels32(row + x, acc);
        } else {
            __m256i words[4];
            for (int g = 0; g < 4; ++g) {
                Lanes l;
                lanesOf(x + 8 * g, y, l);
                alignas(16) std::uint8_t taps[4][8];
                gather(l, taps);
                __m256 acc = _mm256_setzero_ps();
                for (int k = 0; k < 4; ++k) {
                    const __m256 v = byteLanes(taps[k]);
                    acc = k == 0 ? _mm256_mul_ps(v, l.w[0]) : madd8(v, l.w[k], acc);
                }
                words[g] = _mm256_cvtps_epi32(acc);
            }
            storeGroups8(row + x, words);
        }
    }

private:
    // Eight pixels' weights w10, w11, w00, w01 (the order of the sum) and
    // clamped tap columns and rows.
    struct Lanes {
        __m256 w[4];
        alignas(32) std::int32_t x0[8], x1[8], y0[8], y1[8];
    };

    // Clamped taps of one axis: t0 = base held in 0 .. last, t1 = t0 + 1
    // held at last (bases are INT_MIN far outside, held at 0 all the same).
    static void axisTaps(__m256 floor, std::int32_t last, std::int32_t (&t0)[8], std::int32_t (&t1)[8])
    {
        const __m256i bases = _mm256_cvttps_epi32(floor);
        const __m128i zero = _mm_setzero_si128(), lastTap = _mm_set1_epi32(last), one = _mm_set1_epi32(1);
        for (int h = 0; h < 2; ++h) {
            const __m128i base = h == 0 ? _mm256_castsi256_si128(bases) : _mm256_extractf128_si256(bases, 1);
            const __m128i first = _mm_min_epi32(_mm_max_epi32(base, zero), lastTap);
            _mm_store_si128(reinterpret_cast<__m128i*>(&t0[4 * h]), first);
            _mm_store_si128(reinterpret_cast<__m128i*>(&t1[4 * h]), _mm_min_epi32(_mm_add_epi32(first, one), lastTap));
        }
    }

    void lanesOf(std::int32_t x, std::int32_t y, Lanes& l) const
    {
        __m256 px, py;
        mapToSource8(s_, x, y, px, py);
        const __m256 floorX = _mm256_floor_ps(px), floorY = _mm256_floor_ps(py);
        const __m256 fx = _mm256_sub_ps(px, floorX), fy = _mm256_sub_ps(py, floorY);
        const __m256 one = _mm256_set1_ps(1);
        const __m256 wx0 = _mm256_sub_ps(one, fx), wy0 = _mm256_sub_ps(one, fy);
        l.w[0] = _mm256_mul_ps(fx, wy0);
        l.w[1] = _mm256_mul_ps(fx, fy);
        l.w[2] = _mm256_mul_ps(wx0, wy0);
        l.w[3] = _mm256_mul_ps(wx0, fy);
        axisTaps(floorX, src_.right, l.x0, l.x1);
        axisTaps(floorY, src_.bottom, l.y0, l.y1);
    }

    // taps[k][i]: tap k (p10, p11, p00, p01) of pixel i.
    template <class Tap>
    void gather(const Lanes& l, Tap (&taps)[4][8]) const
    {
        for (int i = 0; i < 8; ++i) {
            const Pixel* row0 = src_.row(l.y0[i]);
            const Pixel* row1 = src_.row(l.y1[i]);
            taps[0][i] = row0[l.x1[i]];
            taps[1][i] = row1[l.x1[i]];
            taps[2][i] = row0[l.x0[i]];
            taps[3][i] = row1[l.x0[i]];
        }
    }

    // Eight bytes as float lanes.
    static __m256 byteLanes(const std::uint8_t* bytes)
    {
        const __m128i words = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes));
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
        return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(words));
#else
        const __m128i low = _mm_cvtepu8_epi32(words), high = _mm_cvtepu8_epi32(_mm_srli_si128(words, 4));
        return _mm256_cvtepi32_ps(_mm256_set_m128i(high, low));
#endif
    }

    const SourceRows<Pixel>& src_;
    const RotationSetup& s_;
};
#endif

// The stripe driver of every rotation: kernel(dst, src, setup, background,
// stripe) fills the rows of one stripe of a destination in dstSize. Run in
// parallel only when both images carry the parallel flag (read before the
// destination changes). In place, the result is made in a new image and
// exchanged with the destination's buffer after the kernels have run.
template <auto Kernel, class Image, class Background>
void rotateStripesWith(Image& dst, const Image& src, const RotationSetup& setup, const Background& background)
{
    const bool parallel = dst.source().parallelFlag() && src.source().parallelFlag();
    auto run = [&](Image& target) {
        const SIMD::StripePlan plan(parallel, 0, target.source().height());
        plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
            Kernel(target.source(), src.source(), setup, background, stripe);
        });
    };
    if (dst.source().isValid() && dst.source().start() == src.source().start()) {
        Image fresh(parallel);
        fresh.create(setup.dstSize);
        run(fresh);
        dst.swap(fresh);
        return;
    }
    dst.createInSize(setup.dstSize);
    run(dst);
}

} // namespace Rotation
} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Raster
