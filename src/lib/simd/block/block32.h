// The 32-byte block of the raster kernels, compiled once per processor
// level: one 256-bit register in the AVX2 build, two 16-byte halves below
// it. Every level walks the same 32-byte blocks with the same heads,
// thresholds and tails, so every level gives the same pixels.
//
// Holds intrinsics: include it only from .cpp files of src/lib/simd. The
// functions live in a namespace named after the level, so the builds of two
// levels never share a symbol.
#pragma once

#include <cstddef>
#include <cstdint>

#include <immintrin.h>

#ifndef CELVANE_SIMD_LEVEL
#error "CELVANE_SIMD_LEVEL must name the level this build is compiled for"
#endif

#if CELVANE_SIMD_LEVEL == 3
#define CELVANE_BLOCK_LEVEL avx2
#elif CELVANE_SIMD_LEVEL == 2
#define CELVANE_BLOCK_LEVEL avx
#elif CELVANE_SIMD_LEVEL == 1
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

struct Block32 {
#if CELVANE_SIMD_LEVEL == 3
    __m256i whole;
#else
    __m128i low;
    __m128i high;
#endif
};

// Loads from a 32-byte aligned address.
inline Block32 loadAligned(const void* address)
{
#if CELVANE_SIMD_LEVEL == 3
    return {_mm256_load_si256(static_cast<const __m256i*>(address))};
#else
    const __m128i* p = static_cast<const __m128i*>(address);
    return {_mm_load_si128(p), _mm_load_si128(p + 1)};
#endif
}

// Loads from any address.
inline Block32 loadUnaligned(const void* address)
{
#if CELVANE_SIMD_LEVEL == 3
    return {_mm256_loadu_si256(static_cast<const __m256i*>(address))};
#else
    const __m128i* p = static_cast<const __m128i*>(address);
    return {_mm_loadu_si128(p), _mm_loadu_si128(p + 1)};
#endif
}

// Stores to a 32-byte aligned address.
inline void storeAligned(void* address, const Block32& b)
{
#if CELVANE_SIMD_LEVEL == 3
    _mm256_store_si256(static_cast<__m256i*>(address), b.whole);
#else
    __m128i* p = static_cast<__m128i*>(address);
    _mm_store_si128(p, b.low);
    _mm_store_si128(p + 1, b.high);
#endif
}

// Stores to any address.
inline void storeUnaligned(void* address, const Block32& b)
{
#if CELVANE_SIMD_LEVEL == 3
    _mm256_storeu_si256(static_cast<__m256i*>(address), b.whole);
#else
    __m128i* p = static_cast<__m128i*>(address);
    _mm_storeu_si128(p, b.low);
    _mm_storeu_si128(p + 1, b.high);
#endif
}

inline Block32 bitAnd(const Block32& a, const Block32& b)
{
#if CELVANE_SIMD_LEVEL == 3
    return {_mm256_and_si256(a.whole, b.whole)};
#else
    return {_mm_and_si128(a.low, b.low), _mm_and_si128(a.high, b.high)};
#endif
}

inline Block32 bitOr(const Block32& a, const Block32& b)
{
#if CELVANE_SIMD_LEVEL == 3
    return {_mm256_or_si256(a.whole, b.whole)};
#else
    return {_mm_or_si128(a.low, b.low), _mm_or_si128(a.high, b.high)};
#endif
}

// a AND NOT b.
inline Block32 bitAndNot(const Block32& a, const Block32& b)
{
#if CELVANE_SIMD_LEVEL == 3
    return {_mm256_andnot_si256(b.whole, a.whole)};
#else
    return {_mm_andnot_si128(b.low, a.low), _mm_andnot_si128(b.high, a.high)};
#endif
}

// Bit by bit: the bits of value where selector is 1, those of old elsewhere.
inline Block32 blend(const Block32& old, const Block32& value, const Block32& selector)
{
    return bitOr(bitAndNot(old, selector), bitAnd(value, selector));
}

// Lane by lane for lanes of the pixel's width: all ones where a equals b,
// zero elsewhere.
template <class Pixel>
inline Block32 equalLanes(const Block32& a, const Block32& b)
{
    static_assert(sizeof(Pixel) == 1 || sizeof(Pixel) == 4, "lanes of 8 or 32 bits");
#if CELVANE_SIMD_LEVEL == 3
    if constexpr (sizeof(Pixel) == 1)
        return {_mm256_cmpeq_epi8(a.whole, b.whole)};
    else
        return {_mm256_cmpeq_epi32(a.whole, b.whole)};
#else
    if constexpr (sizeof(Pixel) == 1)
        return {_mm_cmpeq_epi8(a.low, b.low), _mm_cmpeq_epi8(a.high, b.high)};
    else
        return {_mm_cmpeq_epi32(a.low, b.low), _mm_cmpeq_epi32(a.high, b.high)};
#endif
}

// True when every bit of the block is 0.
inline bool isAllZero(const Block32& b)
{
#if CELVANE_SIMD_LEVEL == 3
    return _mm256_testz_si256(b.whole, b.whole) != 0;
#elif CELVANE_SIMD_LEVEL >= 1
    const __m128i any = _mm_or_si128(b.low, b.high);
    return _mm_testz_si128(any, any) != 0;
#else
    const __m128i any = _mm_or_si128(b.low, b.high);
    return _mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xFFFF;
#endif
}

// Every lane holding the pixel value.
template <class Pixel>
inline Block32 broadcast(Pixel value)
{
    static_assert(sizeof(Pixel) == 1 || sizeof(Pixel) == 4 || sizeof(Pixel) == 8, "lanes of 8, 32 or 64 bits");
#if CELVANE_SIMD_LEVEL == 3
    if constexpr (sizeof(Pixel) == 1)
        return {_mm256_set1_epi8(static_cast<char>(value))};
    else if constexpr (sizeof(Pixel) == 4)
        return {_mm256_set1_epi32(static_cast<int>(value))};
    else
        return {_mm256_set1_epi64x(static_cast<long long>(value))};
#else
    __m128i lane;
    if constexpr (sizeof(Pixel) == 1)
        lane = _mm_set1_epi8(static_cast<char>(value));
    else if constexpr (sizeof(Pixel) == 4)
        lane = _mm_set1_epi32(static_cast<int>(value));
    else
        lane = _mm_set1_epi64x(static_cast<long long>(value));
    return {lane, lane};
#endif
}

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Block
