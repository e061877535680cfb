// The 32-byte block of eight float lanes. AVX has 256-bit float lanes from
// level 2, so in the AVX and AVX2 builds it is one register; below it is two
// 16-byte halves. Lane i is the float at byte 4 i. Every operation rounds
// each lane as scalar single precision does (the builds use
// -ffp-contract=off), so every level gives the same bits; the one exception
// is madd, fused in the AVX2 build only.
//
// Holds intrinsics: include it only from .cpp files of src/lib/simd.
#pragma once

#include "lib/simd/block/block32_int.h"
#include "lib/simd/block/block_level.h"

#include <cstdint>

namespace SIMD::Block {
inline namespace CELVANE_BLOCK_LEVEL {

struct BlockF32 {
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
    __m256 whole;
#else
    __m128 low;
    __m128 high;
#endif
};

constexpr std::int32_t floatLanes = 8;

inline BlockF32 loadAlignedF32(const float* address)
{
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
    return {_mm256_load_ps(address)};
#else
    return {_mm_load_ps(address), _mm_load_ps(address + 4)};
#endif
}

inline BlockF32 loadUnalignedF32(const float* address)
{
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
    return {_mm256_loadu_ps(address)};
#else
    return {_mm_loadu_ps(address), _mm_loadu_ps(address + 4)};
#endif
}

inline void storeAlignedF32(float* address, const BlockF32& b)
{
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
    _mm256_store_ps(address, b.whole);
#else
    _mm_store_ps(address, b.low);
    _mm_store_ps(address + 4, b.high);
#endif
}

inline void storeUnalignedF32(float* address, const BlockF32& b)
{
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
    _mm256_storeu_ps(address, b.whole);
#else
    _mm_storeu_ps(address, b.low);
    _mm_storeu_ps(address + 4, b.high);
#endif
}

// Every lane holding value.
inline BlockF32 broadcastF32(float value)
{
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
    return {_mm256_set1_ps(value)};
#else
    const __m128 lane = _mm_set1_ps(value);
    return {lane, lane};
#endif
}

// Lane by lane a + b, a - b, a x b, each rounded once.
inline BlockF32 addF32(const BlockF32& a, const BlockF32& b)
{
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
    return {_mm256_add_ps(a.whole, b.whole)};
#else
    return {_mm_add_ps(a.low, b.low), _mm_add_ps(a.high, b.high)};
#endif
}

inline BlockF32 subF32(const BlockF32& a, const BlockF32& b)
{
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
    return {_mm256_sub_ps(a.whole, b.whole)};
#else
    return {_mm_sub_ps(a.low, b.low), _mm_sub_ps(a.high, b.high)};
#endif
}

inline BlockF32 mulF32(const BlockF32& a, const BlockF32& b)
{
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
    return {_mm256_mul_ps(a.whole, b.whole)};
#else
    return {_mm_mul_ps(a.low, b.low), _mm_mul_ps(a.high, b.high)};
#endif
}

inline BlockF32 divF32(const BlockF32& a, const BlockF32& b)
{
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
    return {_mm256_div_ps(a.whole, b.whole)};
#else
    return {_mm_div_ps(a.low, b.low), _mm_div_ps(a.high, b.high)};
#endif
}

// The sum of the eight lanes in one fixed order at every level:
// ((l0 + l1) + (l2 + l3)) + ((l4 + l5) + (l6 + l7)). Float addition is not
// associative, so the order is part of the result.
inline float horizontalSumF32(const BlockF32& b)
{
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
    const __m128 low = _mm256_castps256_ps128(b.whole);
    const __m128 high = _mm256_extractf128_ps(b.whole, 1);
#else
    const __m128 low = b.low;
    const __m128 high = b.high;
#endif
    // Lanes (0, 1, 2, 3) + (1, 0, 3, 2): lane 0 is l0 + l1, lane 2 is l2 + l3.
    auto pairSums = [](__m128 v) { return _mm_add_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1))); };
    // Lane 0 plus lane 2.
    auto quadSum = [](__m128 p) { return _mm_add_ss(p, _mm_movehl_ps(p, p)); };
    return _mm_cvtss_f32(_mm_add_ss(quadSum(pairSums(low)), quadSum(pairSums(high))));
}

// a x b + c where a rule names a multiply-add: one rounding in the AVX2
// build (fused), two below it (the product rounded, then the sum). The only
// place a raster result may differ between levels.
inline float madd(float a, float b, float c)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return _mm_cvtss_f32(_mm_fmadd_ss(_mm_set_ss(a), _mm_set_ss(b), _mm_set_ss(c)));
#else
    return a * b + c;
#endif
}

inline BlockF32 maddF32(const BlockF32& a, const BlockF32& b, const BlockF32& c)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return {_mm256_fmadd_ps(a.whole, b.whole, c.whole)};
#elif CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX
    return {_mm256_add_ps(_mm256_mul_ps(a.whole, b.whole), c.whole)};
#else
    return {_mm_add_ps(_mm_mul_ps(a.low, b.low), c.low), _mm_add_ps(_mm_mul_ps(a.high, b.high), c.high)};
#endif
}

// Four float lanes of one 16-byte register: a x b + c by the same rule as
// madd (fused in the AVX2 build only).
inline __m128 madd4(__m128 a, __m128 b, __m128 c)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return _mm_fmadd_ps(a, b, c);
#else
    return _mm_add_ps(_mm_mul_ps(a, b), c);
#endif
}

#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
// madd4 in eight lanes of one 32-byte register (the AVX builds).
inline __m256 madd8(__m256 a, __m256 b, __m256 c)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return _mm256_fmadd_ps(a, b, c);
#else
    return _mm256_add_ps(_mm256_mul_ps(a, b), c);
#endif
}
#endif

// The four bytes of a word as float lanes, byte 0 in lane 0.
inline __m128 bytesToF32(std::uint32_t word)
{
    const __m128i v = _mm_cvtsi32_si128(int(word));
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_SSE41
    return _mm_cvtepi32_ps(_mm_cvtepu8_epi32(v));
#else
    const __m128i zero = _mm_setzero_si128();
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(v, zero), zero));
#endif
}

// The float-to-integer conversion of every raster rule, with the
// processor's semantics: to nearest, halves to even; NaN, infinities and
// values outside int32 give INT_MIN (which the saturating packs turn into
// 0). Never a C++ cast of a float that may be out of range.
inline std::int32_t roundToInt32(float value) { return _mm_cvtss_si32(_mm_set_ss(value)); }

// The same conversion rounding toward zero, for the rules that name
// truncation.
inline std::int32_t truncateToInt32(float value) { return _mm_cvttss_si32(_mm_set_ss(value)); }

// Lane by lane roundToInt32 into the 32-bit lanes of an integer block.
inline Block32 roundToLanes32(const BlockF32& b)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return {_mm256_cvtps_epi32(b.whole)};
#elif CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX
    const __m256i lanes = _mm256_cvtps_epi32(b.whole);
    return {_mm256_castsi256_si128(lanes), _mm256_extractf128_si256(lanes, 1)};
#else
    return {_mm_cvtps_epi32(b.low), _mm_cvtps_epi32(b.high)};
#endif
}

// roundToLanes32, each lane then held in 0 .. 255 as the saturating packs
// (signed 32 to 16, unsigned 16 to 8 bits) hold it: INT_MIN gives 0.
inline Block32 roundToByteLanes32(const BlockF32& b)
{
    const Block32 r = roundToLanes32(b);
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return {_mm256_min_epi32(_mm256_max_epi32(r.whole, _mm256_setzero_si256()), _mm256_set1_epi32(255))};
#elif CELVANE_SIMD_LEVEL >= CELVANE_SIMD_SSE41
    auto hold = [](__m128i v) { return _mm_min_epi32(_mm_max_epi32(v, _mm_setzero_si128()), _mm_set1_epi32(255)); };
    return {hold(r.low), hold(r.high)};
#else
    auto hold = [](__m128i v) {
        const __m128i top = _mm_set1_epi32(255);
        v = _mm_and_si128(v, _mm_cmpgt_epi32(v, _mm_setzero_si128()));
        const __m128i over = _mm_cmpgt_epi32(v, top);
        return _mm_or_si128(_mm_andnot_si128(over, v), _mm_and_si128(over, top));
    };
    return {hold(r.low), hold(r.high)};
#endif
}

// The signed 32-bit lanes of an integer block as floats (exact up to 2^24).
inline BlockF32 lanes32ToF32(const Block32& b)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return {_mm256_cvtepi32_ps(b.whole)};
#elif CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX
    return {_mm256_cvtepi32_ps(_mm256_insertf128_si256(_mm256_castsi128_si256(b.low), b.high, 1))};
#else
    return {_mm_cvtepi32_ps(b.low), _mm_cvtepi32_ps(b.high)};
#endif
}

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Block
