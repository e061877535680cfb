// The per-byte unsigned maximum of two blocks, compiled once per processor
// level like block32.h, whose Block32 it works on.
//
// Holds intrinsics: include it only from .cpp files of src/lib/simd.
#pragma once

#include "lib/simd/block/block32.h"

namespace SIMD::Block {
inline namespace CELVANE_BLOCK_LEVEL {

// Byte by byte, as unsigned numbers: the larger of a and b.
inline Block32 maxBytes(const Block32& a, const Block32& b)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return {_mm256_max_epu8(a.whole, b.whole)};
#else
    return {_mm_max_epu8(a.low, b.low), _mm_max_epu8(a.high, b.high)};
#endif
}

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Block
