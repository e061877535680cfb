// The 32-byte block of eight float lanes. AVX has 256-bit float lanes from
// level 2, so in the AVX and AVX2 builds it is one register; below it is two
// 16-byte halves. Lane i is the float at byte 4 i. Every operation rounds
// each lane as scalar single precision does (no fused multiply-add: the
// builds use -ffp-contract=off), so every level gives the same bits.
//
// Holds intrinsics: include it only from .cpp files of src/lib/simd.
#pragma once

#include "lib/simd/block/block_level.h"

namespace SIMD::Block {
inline namespace CELVANE_BLOCK_LEVEL {

struct BlockF32 {
#if CELVANE_SIMD_LEVEL >= 2
    __m256 whole;
#else
    __m128 low;
    __m128 high;
#endif
};

constexpr std::int32_t floatLanes = 8;

inline BlockF32 loadAlignedF32(const float* address)
{
#if CELVANE_SIMD_LEVEL >= 2
    return {_mm256_load_ps(address)};
#else
    return {_mm_load_ps(address), _mm_load_ps(address + 4)};
#endif
}

inline BlockF32 loadUnalignedF32(const float* address)
{
#if CELVANE_SIMD_LEVEL >= 2
    return {_mm256_loadu_ps(address)};
#else
    return {_mm_loadu_ps(address), _mm_loadu_ps(address + 4)};
#endif
}

inline void storeAlignedF32(float* address, const BlockF32& b)
{
#if CELVANE_SIMD_LEVEL >= 2
    _mm256_store_ps(address, b.whole);
#else
    _mm_store_ps(address, b.low);
    _mm_store_ps(address + 4, b.high);
#endif
}

inline void storeUnalignedF32(float* address, const BlockF32& b)
{
#if CELVANE_SIMD_LEVEL >= 2
    _mm256_storeu_ps(address, b.whole);
#else
    _mm_storeu_ps(address, b.low);
    _mm_storeu_ps(address + 4, b.high);
#endif
}

// Every lane holding value.
inline BlockF32 broadcastF32(float value)
{
#if CELVANE_SIMD_LEVEL >= 2
    return {_mm256_set1_ps(value)};
#else
    const __m128 lane = _mm_set1_ps(value);
    return {lane, lane};
#endif
}

// Lane by lane a + b, a - b, a x b, each rounded once.
inline BlockF32 addF32(const BlockF32& a, const BlockF32& b)
{
#if CELVANE_SIMD_LEVEL >= 2
    return {_mm256_add_ps(a.whole, b.whole)};
#else
    return {_mm_add_ps(a.low, b.low), _mm_add_ps(a.high, b.high)};
#endif
}

inline BlockF32 subF32(const BlockF32& a, const BlockF32& b)
{
#if CELVANE_SIMD_LEVEL >= 2
    return {_mm256_sub_ps(a.whole, b.whole)};
#else
    return {_mm_sub_ps(a.low, b.low), _mm_sub_ps(a.high, b.high)};
#endif
}

inline BlockF32 mulF32(const BlockF32& a, const BlockF32& b)
{
#if CELVANE_SIMD_LEVEL >= 2
    return {_mm256_mul_ps(a.whole, b.whole)};
#else
    return {_mm_mul_ps(a.low, b.low), _mm_mul_ps(a.high, b.high)};
#endif
}

// The sum of the eight lanes in one fixed order at every level:
// ((l0 + l1) + (l2 + l3)) + ((l4 + l5) + (l6 + l7)). Float addition is not
// associative, so the order is part of the result.
inline float horizontalSumF32(const BlockF32& b)
{
#if CELVANE_SIMD_LEVEL >= 2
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

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Block
