// 16-bit lanes on the integer block: the widening of bytes into 16-bit
// lanes, the arithmetic done there, and the narrowing back. Colour rules that
// multiply bytes (premultiplication, blends, scaling by a factor a pixel)
// work in these lanes.
//
// Holds intrinsics: include it only from .cpp files of src/lib/simd.
#pragma once

#include "lib/simd/block/block32_int.h"

namespace SIMD::Block {
inline namespace CELVANE_BLOCK_LEVEL {

// Eight B, G, R, A pixels with the colour bytes multiplied by alpha:
// C becomes (C x (A + 1)) >> 8 in 16-bit lanes; alpha is kept, as
// (255 x (A + 1)) >> 8 equals A.
inline Block32 premultiplyByAlphaPlusOne(const Block32& pixels)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    const __m256i zero = _mm256_setzero_si256();
    const __m256i ones = _mm256_set1_epi16(1);
    const __m256i alphaLane = _mm256_set1_epi64x(0x00FF000000000000ll);
    auto scale = [&](__m256i words) {
        const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(words, 0xFF), 0xFF);
        const __m256i multiplier = _mm256_add_epi16(alpha, ones);
        return _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_or_si256(words, alphaLane), multiplier), 8);
    };
    const __m256i low = scale(_mm256_unpacklo_epi8(pixels.whole, zero));
    const __m256i high = scale(_mm256_unpackhi_epi8(pixels.whole, zero));
    return {_mm256_packus_epi16(low, high)};
#else
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi16(1);
    const __m128i alphaLane = _mm_set1_epi64x(0x00FF000000000000ll);
    auto scale = [&](__m128i words) {
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(words, 0xFF), 0xFF);
        const __m128i multiplier = _mm_add_epi16(alpha, ones);
        return _mm_srli_epi16(_mm_mullo_epi16(_mm_or_si128(words, alphaLane), multiplier), 8);
    };
    auto half = [&](__m128i p) {
        return _mm_packus_epi16(scale(_mm_unpacklo_epi8(p, zero)), scale(_mm_unpackhi_epi8(p, zero)));
    };
    return {half(pixels.low), half(pixels.high)};
#endif
}

// Byte by byte floor(b x f / 256), f the factor of the byte's 32-bit lane:
// for factors of at most 256, so that every product stays below 2^16.
inline Block32 scaleBytesByLanes32(const Block32& bytes, const Block32& factor)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    const __m256i zero = _mm256_setzero_si256();
    // The factor in both 16-bit halves of its lane, then in the four 16-bit
    // lanes of its pixel's widened bytes.
    const __m256i pair = _mm256_or_si256(factor.whole, _mm256_slli_epi32(factor.whole, 16));
    auto scale = [](__m256i words, __m256i f) { return _mm256_srli_epi16(_mm256_mullo_epi16(words, f), 8); };
    const __m256i low = scale(_mm256_unpacklo_epi8(bytes.whole, zero), _mm256_unpacklo_epi32(pair, pair));
    const __m256i high = scale(_mm256_unpackhi_epi8(bytes.whole, zero), _mm256_unpackhi_epi32(pair, pair));
    return {_mm256_packus_epi16(low, high)};
#else
    const __m128i zero = _mm_setzero_si128();
    auto scale = [](__m128i words, __m128i f) { return _mm_srli_epi16(_mm_mullo_epi16(words, f), 8); };
    auto half = [&](__m128i b, __m128i f) {
        const __m128i pair = _mm_or_si128(f, _mm_slli_epi32(f, 16));
        return _mm_packus_epi16(scale(_mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi32(pair, pair)),
                                scale(_mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi32(pair, pair)));
    };
    return {half(bytes.low, factor.low), half(bytes.high, factor.high)};
#endif
}

// Byte by byte ceil(b x f / 256), f the factor of the byte's 32-bit lane:
// for factors of at most 255, so that b x f + 255 stays below 2^16.
inline Block32 scaleBytesByLanes32Up(const Block32& bytes, const Block32& factor)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    const __m256i zero = _mm256_setzero_si256();
    const __m256i round = _mm256_set1_epi16(255);
    const __m256i pair = _mm256_or_si256(factor.whole, _mm256_slli_epi32(factor.whole, 16));
    auto scale = [&](__m256i words, __m256i f) {
        return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(words, f), round), 8);
    };
    const __m256i low = scale(_mm256_unpacklo_epi8(bytes.whole, zero), _mm256_unpacklo_epi32(pair, pair));
    const __m256i high = scale(_mm256_unpackhi_epi8(bytes.whole, zero), _mm256_unpackhi_epi32(pair, pair));
    return {_mm256_packus_epi16(low, high)};
#else
    const __m128i zero = _mm_setzero_si128();
    const __m128i round = _mm_set1_epi16(255);
    auto scale = [&](__m128i words, __m128i f) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(words, f), round), 8);
    };
    auto half = [&](__m128i b, __m128i f) {
        const __m128i pair = _mm_or_si128(f, _mm_slli_epi32(f, 16));
        return _mm_packus_epi16(scale(_mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi32(pair, pair)),
                                scale(_mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi32(pair, pair)));
    };
    return {half(bytes.low, factor.low), half(bytes.high, factor.high)};
#endif
}

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Block
