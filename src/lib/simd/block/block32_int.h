// The 32-byte block of integer lanes (8-bit and 32-bit lanes; 64-bit for
// broadcasts): one 256-bit register in the AVX2 build, two 16-byte halves
// below it (AVX has 256-bit integer lanes only from AVX2). Every level walks
// the same blocks with the same heads, thresholds and tails, so every level
// gives the same pixels.
//
// Holds intrinsics: include it only from .cpp files of src/lib/simd.
#pragma once

#include "lib/simd/block/block_level.h"

namespace SIMD::Block {
inline namespace CELVANE_BLOCK_LEVEL {

struct Block32 {
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    __m256i whole;
#else
    __m128i low;
    __m128i high;
#endif
};

// Loads from a 32-byte aligned address.
inline Block32 loadAligned(const void* address)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return {_mm256_load_si256(static_cast<const __m256i*>(address))};
#else
    const __m128i* p = static_cast<const __m128i*>(address);
    return {_mm_load_si128(p), _mm_load_si128(p + 1)};
#endif
}

// Loads from any address.
inline Block32 loadUnaligned(const void* address)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return {_mm256_loadu_si256(static_cast<const __m256i*>(address))};
#else
    const __m128i* p = static_cast<const __m128i*>(address);
    return {_mm_loadu_si128(p), _mm_loadu_si128(p + 1)};
#endif
}

// Stores to a 32-byte aligned address.
inline void storeAligned(void* address, const Block32& b)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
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
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    _mm256_storeu_si256(static_cast<__m256i*>(address), b.whole);
#else
    __m128i* p = static_cast<__m128i*>(address);
    _mm_storeu_si128(p, b.low);
    _mm_storeu_si128(p + 1, b.high);
#endif
}

// Stores to a 32-byte aligned address past the caches.
inline void storeStreaming(void* address, const Block32& b)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    _mm256_stream_si256(static_cast<__m256i*>(address), b.whole);
#else
    __m128i* p = static_cast<__m128i*>(address);
    _mm_stream_si128(p, b.low);
    _mm_stream_si128(p + 1, b.high);
#endif
}

inline void streamingDone() { _mm_sfence(); }

inline Block32 bitAnd(const Block32& a, const Block32& b)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return {_mm256_and_si256(a.whole, b.whole)};
#else
    return {_mm_and_si128(a.low, b.low), _mm_and_si128(a.high, b.high)};
#endif
}

inline Block32 bitOr(const Block32& a, const Block32& b)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return {_mm256_or_si256(a.whole, b.whole)};
#else
    return {_mm_or_si128(a.low, b.low), _mm_or_si128(a.high, b.high)};
#endif
}

// a AND NOT b.
inline Block32 bitAndNot(const Block32& a, const Block32& b)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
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
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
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
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return _mm256_testz_si256(b.whole, b.whole) != 0;
#elif CELVANE_SIMD_LEVEL >= CELVANE_SIMD_SSE41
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
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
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

inline Block32 bitXor(const Block32& a, const Block32& b)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return {_mm256_xor_si256(a.whole, b.whole)};
#else
    return {_mm_xor_si128(a.low, b.low), _mm_xor_si128(a.high, b.high)};
#endif
}

// Every 32-bit lane shifted left or right (logically) by Bits.
template <int Bits>
inline Block32 shiftLeftLanes32(const Block32& b)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return {_mm256_slli_epi32(b.whole, Bits)};
#else
    return {_mm_slli_epi32(b.low, Bits), _mm_slli_epi32(b.high, Bits)};
#endif
}

template <int Bits>
inline Block32 shiftRightLanes32(const Block32& b)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return {_mm256_srli_epi32(b.whole, Bits)};
#else
    return {_mm_srli_epi32(b.low, Bits), _mm_srli_epi32(b.high, Bits)};
#endif
}

// Eight bytes from any address, byte i widened with zeros into 32-bit lane i.
inline Block32 widenBytesToLanes32(const void* eightBytes)
{
    const __m128i bytes = _mm_loadl_epi64(static_cast<const __m128i*>(eightBytes));
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return {_mm256_cvtepu8_epi32(bytes)};
#else
    const __m128i zero = _mm_setzero_si128();
    const __m128i words = _mm_unpacklo_epi8(bytes, zero);
    return {_mm_unpacklo_epi16(words, zero), _mm_unpackhi_epi16(words, zero)};
#endif
}

// The number of 32-bit lanes in which a equals b.
inline int countEqualLanes32(const Block32& a, const Block32& b)
{
    const Block32 equal = equalLanes<std::uint32_t>(a, b);
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    const unsigned bits = static_cast<unsigned>(_mm256_movemask_epi8(equal.whole));
#else
    const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(equal.low)) |
                          (static_cast<unsigned>(_mm_movemask_epi8(equal.high)) << 16);
#endif
    // Four mask bits a lane.
    return __builtin_popcount(bits) / 4;
}

// The two 16-byte halves of a block, low addresses first.
inline __m128i lowHalf(const Block32& b)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return _mm256_castsi256_si128(b.whole);
#else
    return b.low;
#endif
}

inline __m128i highHalf(const Block32& b)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return _mm256_extracti128_si256(b.whole, 1);
#else
    return b.high;
#endif
}

// 32 lanes of 32 bits, each 0 .. 255, in four blocks, narrowed to their low
// bytes and stored in lane order at any address.
inline void storeLowBytesOfLanes32(void* address, const Block32& a, const Block32& b, const Block32& c,
                                   const Block32& d)
{
    // The lanes fit in 16 bits, so the signed 32-to-16 narrowing keeps them;
    // the unsigned 16-to-8 narrowing then keeps them too.
    const __m128i pixels0to7 = _mm_packs_epi32(lowHalf(a), highHalf(a));
    const __m128i pixels8to15 = _mm_packs_epi32(lowHalf(b), highHalf(b));
    const __m128i pixels16to23 = _mm_packs_epi32(lowHalf(c), highHalf(c));
    const __m128i pixels24to31 = _mm_packs_epi32(lowHalf(d), highHalf(d));
    __m128i* p = static_cast<__m128i*>(address);
    _mm_storeu_si128(p, _mm_packus_epi16(pixels0to7, pixels8to15));
    _mm_storeu_si128(p + 1, _mm_packus_epi16(pixels16to23, pixels24to31));
}

// Lane-mask queries on a block of lane results (each lane all ones or all
// zeros, as equalLanes gives): the index of the first (lowest address) and
// the last selected lane of the pixel's width, -1 when no lane is selected.
template <class Pixel>
inline std::int32_t firstSelectedLane(const Block32& selected)
{
    static_assert(sizeof(Pixel) == 1 || sizeof(Pixel) == 4, "lanes of 8 or 32 bits");
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    const unsigned bits = static_cast<unsigned>(_mm256_movemask_epi8(selected.whole));
#else
    const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(selected.low)) |
                          (static_cast<unsigned>(_mm_movemask_epi8(selected.high)) << 16);
#endif
    if (bits == 0)
        return -1;
    return static_cast<std::int32_t>(__builtin_ctz(bits) / sizeof(Pixel));
}

template <class Pixel>
inline std::int32_t lastSelectedLane(const Block32& selected)
{
    static_assert(sizeof(Pixel) == 1 || sizeof(Pixel) == 4, "lanes of 8 or 32 bits");
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    const unsigned bits = static_cast<unsigned>(_mm256_movemask_epi8(selected.whole));
#else
    const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(selected.low)) |
                          (static_cast<unsigned>(_mm_movemask_epi8(selected.high)) << 16);
#endif
    if (bits == 0)
        return -1;
    return static_cast<std::int32_t>((31 - __builtin_clz(bits)) / sizeof(Pixel));
}

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Block
