// The processor level a raster object is compiled for, as the name of the
// inline namespace of the block headers, and the 32-byte block geometry that
// every lane kind shares.
//
// Include it only from .cpp files of src/lib/simd (through the block
// headers). The functions live in a namespace named after the level, so the
// builds of two levels never share a symbol.
#pragma once

#include <cstddef>
#include <cstdint>

#include <immintrin.h>

#include "lib/simd/simd_level.h"

#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
#define CELVANE_BLOCK_LEVEL avx2
#elif CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX
#define CELVANE_BLOCK_LEVEL avx
#elif CELVANE_SIMD_LEVEL == CELVANE_SIMD_SSE41
#define CELVANE_BLOCK_LEVEL sse41
#else
#define CELVANE_BLOCK_LEVEL sse2
#endif

namespace SIMD::Block {
inline namespace CELVANE_BLOCK_LEVEL {

constexpr std::size_t blockBytes = 32;

// Pixels of one block.
template <class Pixel>
constexpr std::int32_t pixelsPerBlock = static_cast<std::int32_t>(blockBytes / sizeof(Pixel));

inline bool isBlockAligned(const void* address)
{
    return (reinterpret_cast<std::uintptr_t>(address) & (blockBytes - 1)) == 0;
}

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Block
