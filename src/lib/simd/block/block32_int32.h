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

// Byte Index of each 32-bit lane (0 the lowest), widened with zeros: a
// pixel word's channel as a lane. One byte shuffle from the SSE4.1 build
// on; the SSE2 build shifts and masks.
template <int Index>
inline Block32 byteOfLanes32(const Block32& b)
{
    static_assert(Index >= 0 && Index < 4);
    if constexpr (Index == 0)
        return bitAnd(b, broadcast<std::uint32_t>(0xFFu));
    else if constexpr (Index == 3)
        return shiftRightLanes32<24>(b);
    else {
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_SSE41
        constexpr char z = char(0x80);
        const __m128i pick = _mm_setr_epi8(Index, z, z, z, 4 + Index, z, z, z, 8 + Index, z, z, z, 12 + Index, z, z, z);
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
        return {_mm256_shuffle_epi8(b.whole, _mm256_broadcastsi128_si256(pick))};
#else
        return {_mm_shuffle_epi8(b.low, pick), _mm_shuffle_epi8(b.high, pick)};
#endif
#else
        return bitAnd(shiftRightLanes32<8 * Index>(b), broadcast<std::uint32_t>(0xFFu));
#endif
    }
}

// Pixel words from four blocks of lanes, each lane 0 .. 255: byte 0 of
// each word from b0, byte 1 from b1, byte 2 from b2, byte 3 from b3. From
// SSE4.1 on two saturating packs (which keep 0 .. 255) and one byte
// shuffle back to pixel order; the SSE2 build shifts and ORs.
inline Block32 pixelsOfLanes32(const Block32& b0, const Block32& b1, const Block32& b2, const Block32& b3)
{
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_SSE41
    // Within each 128-bit half: the four lanes of b0, then of b1, b2, b3.
    const __m128i order = _mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    const __m256i bytes =
        _mm256_packus_epi16(_mm256_packs_epi32(b0.whole, b1.whole), _mm256_packs_epi32(b2.whole, b3.whole));
    return {_mm256_shuffle_epi8(bytes, _mm256_broadcastsi128_si256(order))};
#else
    const auto half = [&](__m128i c0, __m128i c1, __m128i c2, __m128i c3) {
        return _mm_shuffle_epi8(_mm_packus_epi16(_mm_packs_epi32(c0, c1), _mm_packs_epi32(c2, c3)), order);
    };
    return {half(b0.low, b1.low, b2.low, b3.low), half(b0.high, b1.high, b2.high, b3.high)};
#endif
#else
    return bitOr(bitOr(b0, shiftLeftLanes32<8>(b1)), bitOr(shiftLeftLanes32<16>(b2), shiftLeftLanes32<24>(b3)));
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
