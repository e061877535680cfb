// Comparisons, extremes and lane selection of float blocks for the rules
// that branch per pixel: a comparison gives a mask of all ones or zeros per
// lane, blendF32 picks lanes by it, and the mask converts to integer lanes.
// min and max pick as the scalar std::min and std::max do for numbers.
//
// Holds intrinsics: include it only from .cpp files of src/lib/simd.
#pragma once

#include "lib/simd/block/block32_float.h"
#include "lib/simd/block/block32_int.h"

namespace SIMD::Block {
inline namespace CELVANE_BLOCK_LEVEL {

inline BlockF32 minF32(const BlockF32& a, const BlockF32& b)
{
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
    return {_mm256_min_ps(a.whole, b.whole)};
#else
    return {_mm_min_ps(a.low, b.low), _mm_min_ps(a.high, b.high)};
#endif
}

inline BlockF32 maxF32(const BlockF32& a, const BlockF32& b)
{
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
    return {_mm256_max_ps(a.whole, b.whole)};
#else
    return {_mm_max_ps(a.low, b.low), _mm_max_ps(a.high, b.high)};
#endif
}

// All ones where a == b (false for NaN).
inline BlockF32 equalF32(const BlockF32& a, const BlockF32& b)
{
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
    return {_mm256_cmp_ps(a.whole, b.whole, _CMP_EQ_OQ)};
#else
    return {_mm_cmpeq_ps(a.low, b.low), _mm_cmpeq_ps(a.high, b.high)};
#endif
}

// All ones where a < b (false for NaN).
inline BlockF32 lessF32(const BlockF32& a, const BlockF32& b)
{
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
    return {_mm256_cmp_ps(a.whole, b.whole, _CMP_LT_OQ)};
#else
    return {_mm_cmplt_ps(a.low, b.low), _mm_cmplt_ps(a.high, b.high)};
#endif
}

// The lanes of value where mask is set, those of old elsewhere. The AVX
// build selects by bits: the compiler rewrites its blendv on a computed mask
// as a 256-bit integer comparison, which that level has only lane by lane.
inline BlockF32 blendF32(const BlockF32& old, const BlockF32& value, const BlockF32& mask)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return {_mm256_blendv_ps(old.whole, value.whole, mask.whole)};
#elif CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX
    return {_mm256_or_ps(_mm256_andnot_ps(mask.whole, old.whole), _mm256_and_ps(mask.whole, value.whole))};
#else
    auto pick = [](__m128 o, __m128 v, __m128 m) { return _mm_or_ps(_mm_andnot_ps(m, o), _mm_and_ps(m, v)); };
    return {pick(old.low, value.low, mask.low), pick(old.high, value.high, mask.high)};
#endif
}

// Whether any lane of a mask is set.
inline bool anyF32(const BlockF32& mask)
{
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
    return _mm256_movemask_ps(mask.whole) != 0;
#else
    return (_mm_movemask_ps(mask.low) | _mm_movemask_ps(mask.high)) != 0;
#endif
}

// Whether every lane of a mask is set.
inline bool allF32(const BlockF32& mask)
{
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
    return _mm256_movemask_ps(mask.whole) == 0xFF;
#else
    return (_mm_movemask_ps(mask.low) & _mm_movemask_ps(mask.high)) == 0xF;
#endif
}

// |a| as max(a, -a), exact for numbers.
inline BlockF32 absF32(const BlockF32& a) { return maxF32(a, subF32(broadcastF32(0.0f), a)); }

// Each lane rounded toward zero to a whole float, for lanes inside int32
// (others give -2^31); the floor of lanes that are not negative.
inline BlockF32 truncateF32(const BlockF32& a)
{
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
    return {_mm256_cvtepi32_ps(_mm256_cvttps_epi32(a.whole))};
#else
    return {_mm_cvtepi32_ps(_mm_cvttps_epi32(a.low)), _mm_cvtepi32_ps(_mm_cvttps_epi32(a.high))};
#endif
}

// The bits of a float mask as integer lanes.
inline Block32 maskToLanes32(const BlockF32& mask)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return {_mm256_castps_si256(mask.whole)};
#elif CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX
    const __m256i bits = _mm256_castps_si256(mask.whole);
    return {_mm256_castsi256_si128(bits), _mm256_extractf128_si256(bits, 1)};
#else
    return {_mm_castps_si128(mask.low), _mm_castps_si128(mask.high)};
#endif
}

// Integer mask lanes (all ones or zeros) as a float mask for blendF32.
inline BlockF32 lanes32ToMask(const Block32& mask)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return {_mm256_castsi256_ps(mask.whole)};
#elif CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX
    return {_mm256_castsi256_ps(_mm256_insertf128_si256(_mm256_castsi128_si256(mask.low), mask.high, 1))};
#else
    return {_mm_castsi128_ps(mask.low), _mm_castsi128_ps(mask.high)};
#endif
}

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Block
