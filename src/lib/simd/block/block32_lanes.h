// Lane masks of the block tests: the one-bit-a-byte mask of a block of lane
// results, and 32 compares of 32-bit pixels narrowed to 32 bytes in pixel
// order (an 8-bit image tested through a 32-bit second image).
//
// Holds intrinsics: include it only from .cpp files of src/lib/simd.
#pragma once

#include "lib/simd/block/block32.h"

#include <cstdint>

namespace SIMD::Block {
inline namespace CELVANE_BLOCK_LEVEL {

// One bit a byte, bit i for byte i: the top bit of each byte of b. A lane of
// all ones or zero (as equalLanes gives) sets all or none of its bits.
inline std::uint32_t laneMask(const Block32& b)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(b.whole));
#else
    return static_cast<std::uint32_t>(_mm_movemask_epi8(b.low)) |
           (static_cast<std::uint32_t>(_mm_movemask_epi8(b.high)) << 16);
#endif
}

// 32 compares of 32-bit pixels (lanes of all ones or zero) in four blocks,
// pixels 0-7 in a, 8-15 in b, 16-23 in c, 24-31 in d, narrowed to 32 bytes
// in pixel order: byte i is all ones where pixel i compared equal.
inline Block32 packEqual32To8(const Block32& a, const Block32& b, const Block32& c, const Block32& d)
{
    // Signed saturation keeps -1 as -1 and 0 as 0 at both narrowings.
    const __m128i pixels0to7 = _mm_packs_epi32(lowHalf(a), highHalf(a));
    const __m128i pixels8to15 = _mm_packs_epi32(lowHalf(b), highHalf(b));
    const __m128i pixels16to23 = _mm_packs_epi32(lowHalf(c), highHalf(c));
    const __m128i pixels24to31 = _mm_packs_epi32(lowHalf(d), highHalf(d));
    const __m128i low = _mm_packs_epi16(pixels0to7, pixels8to15);
    const __m128i high = _mm_packs_epi16(pixels16to23, pixels24to31);
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return {_mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1)};
#else
    return {low, high};
#endif
}

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Block
