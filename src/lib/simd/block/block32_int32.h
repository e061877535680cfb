// 32-bit lane arithmetic of the integer block for the blend rules: byte-wise
// sums and differences of channels; sums and differences of whole lanes,
// products of lanes whose factors and product stay below 2^16, and the
// exact floor of a quotient of small lanes (through floats, exact for the
// bounds stated).
//
// Holds intrinsics: include it only from .cpp files of src/lib/simd.
#pragma once

#include "lib/simd/block/block32_float.h"
#include "lib/simd/block/block32_int.h"

namespace SIMD::Block {
inline namespace CELVANE_BLOCK_LEVEL {

inline Block32 addLanes32(const Block32& a, const Block32& b)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return {_mm256_add_epi32(a.whole, b.whole)};
#else
    return {_mm_add_epi32(a.low, b.low), _mm_add_epi32(a.high, b.high)};
#endif
}

inline Block32 subLanes32(const Block32& a, const Block32& b)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return {_mm256_sub_epi32(a.whole, b.whole)};
#else
    return {_mm_sub_epi32(a.low, b.low), _mm_sub_epi32(a.high, b.high)};
#endif
}

// Byte by byte a + b and a - b modulo 256, and a - b held at 0 (the
// channels of pixel words).
inline Block32 addBytes(const Block32& a, const Block32& b)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return {_mm256_add_epi8(a.whole, b.whole)};
#else
    return {_mm_add_epi8(a.low, b.low), _mm_add_epi8(a.high, b.high)};
#endif
}

inline Block32 subBytes(const Block32& a, const Block32& b)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return {_mm256_sub_epi8(a.whole, b.whole)};
#else
    return {_mm_sub_epi8(a.low, b.low), _mm_sub_epi8(a.high, b.high)};
#endif
}

inline Block32 subBytesAtZero(const Block32& a, const Block32& b)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return {_mm256_subs_epu8(a.whole, b.whole)};
#else
    return {_mm_subs_epu8(a.low, b.low), _mm_subs_epu8(a.high, b.high)};
#endif
}

// a x b for lanes whose factors and product are below 2^16: the low 16-bit
// product of each lane's low half is the whole product, the high halves
// multiply zeros.
inline Block32 multiplySmallLanes32(const Block32& a, const Block32& b)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return {_mm256_mullo_epi16(a.whole, b.whole)};
#else
    return {_mm_mullo_epi16(a.low, b.low), _mm_mullo_epi16(a.high, b.high)};
#endif
}

// The lanes of f truncated towards zero (|f| below 2^31).
inline Block32 truncateToLanes32(const BlockF32& f)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return {_mm256_cvttps_epi32(f.whole)};
#elif CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX
    const __m256i lanes = _mm256_cvttps_epi32(f.whole);
    return {_mm256_castsi256_si128(lanes), _mm256_extractf128_si256(lanes, 1)};
#else
    return {_mm_cvttps_epi32(f.low), _mm_cvttps_epi32(f.high)};
#endif
}

// floor(n / d) for lanes with 0 <= n < 2^24 and 1 <= d <= 512. Both are
// exact floats; a quotient that is not whole lies at least 1 / d from the
// next integer, far more than the division's rounding error (below
// 2^-14 for quotients under 2^10), so truncating the rounded quotient gives
// the exact floor.
inline Block32 quotientLanes32(const Block32& n, const Block32& d)
{
    return truncateToLanes32(divF32(lanes32ToF32(n), lanes32ToF32(d)));
}

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Block
