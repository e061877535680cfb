// The row kernels of the pencil stamps: the 16-byte row blend in 64ths and
// the combine rules that put one stamp row into the alpha bytes of an image
// row, as rules with pixel() and block() on the shared block row walk.
//
// Per byte the blend is (x (64 - w) + y w) >> 6, saturated; the pair
// products are at most 255 x 64, so 16-bit lanes hold them exactly.
// Per pixel, with A the old alpha and s the stamp byte:
//   draw:  A becomes max(A, s); blue, green and red stay;
//   erase: when A and s are both non-zero the pixel becomes
//          (A - s) << 24 saturated at 0; otherwise it stays.
// A masked rule writes only where the mask word is 0xFFFFFFFF. Blocks
// compute the same lane by lane, so every level gives the same pixels.
//
// Holds intrinsics: include it only from .cpp files of src/lib/simd.
#pragma once

#include "lib/simd/block/row_walk.h"

#include <cstdint>

namespace SIMD::PencilRows {
inline namespace CELVANE_BLOCK_LEVEL {

using Block::Block32;

// One 16-byte row blend.
inline __m128i blendRow(__m128i x, __m128i y, __m128i weights)
{
    // weights hold the byte pairs (64 - w, w): the low byte of each 16-bit
    // lane is 64 - w, the high byte w.
    const __m128i zero = _mm_setzero_si128();
    const __m128i mask = _mm_set1_epi16(0x00FF);
    const __m128i wx = _mm_and_si128(weights, mask);
    const __m128i wy = _mm_srli_epi16(weights, 8);
    const __m128i xl = _mm_unpacklo_epi8(x, zero);
    const __m128i xh = _mm_unpackhi_epi8(x, zero);
    const __m128i yl = _mm_unpacklo_epi8(y, zero);
    const __m128i yh = _mm_unpackhi_epi8(y, zero);
    const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(xl, wx), _mm_mullo_epi16(yl, wy)), 6);
    const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(xh, wx), _mm_mullo_epi16(yh, wy)), 6);
    return _mm_packus_epi16(lo, hi);
}

inline Block32 maxBytes(const Block32& a, const Block32& b)
{
#if CELVANE_SIMD_LEVEL == 3
    return {_mm256_max_epu8(a.whole, b.whole)};
#else
    return {_mm_max_epu8(a.low, b.low), _mm_max_epu8(a.high, b.high)};
#endif
}

inline Block32 subtractBytesSaturated(const Block32& a, const Block32& b)
{
#if CELVANE_SIMD_LEVEL == 3
    return {_mm256_subs_epu8(a.whole, b.whole)};
#else
    return {_mm_subs_epu8(a.low, b.low), _mm_subs_epu8(a.high, b.high)};
#endif
}

// Every pixel of the area is written.
struct EveryPixel {
    static constexpr bool usesMask = false;
};

// Only pixels whose mask word is all ones are written.
struct InMaskImage {
    static constexpr bool usesMask = true;
};

// A raises to s.
struct Draw {
    static std::uint32_t pixel(std::uint32_t d, std::uint32_t s)
    {
        return (d >> 24) < s ? (d & 0x00FFFFFFu) | (s << 24) : d;
    }
    static Block32 block(const Block32& d, const Block32& s24)
    {
        // s24 holds s in the top byte and zeros below, so the byte maximum
        // keeps the colour bytes and raises alpha.
        return maxBytes(d, s24);
    }
};

// A lowers by s; the colour bytes of a touched pixel become 0.
struct Erase {
    static std::uint32_t pixel(std::uint32_t d, std::uint32_t s)
    {
        const std::uint32_t a = d >> 24;
        if (a == 0 || s == 0)
            return d;
        return a > s ? (a - s) << 24 : 0u;
    }
    static Block32 block(const Block32& d, const Block32& s24)
    {
        const Block32 zero = Block::broadcast<std::uint32_t>(0u);
        const Block32 alpha = Block::bitAnd(d, Block::broadcast<std::uint32_t>(0xFF000000u));
        const Block32 lowered = subtractBytesSaturated(alpha, s24);
        const Block32 keep =
            Block::bitOr(Block::equalLanes<std::uint32_t>(alpha, zero), Block::equalLanes<std::uint32_t>(s24, zero));
        return Block::blend(lowered, d, keep);
    }
};

template <class Combine, class Mask>
struct StampRule {
    const std::uint8_t* stamp; // stamp byte of column x is stamp[x - x0]
    std::int32_t x0;
    const std::uint32_t* maskRow;

    // The per-pixel rule.
    void pixel(std::uint32_t* dst, std::int32_t x) const
    {
        if constexpr (Mask::usesMask) {
            if (maskRow[x] != 0xFFFFFFFFu)
                return;
        }
        dst[x] = Combine::pixel(dst[x], stamp[x - x0]);
    }

    // The block step at x; dst + x is 32-byte aligned.
    void block(std::uint32_t* dst, std::int32_t x) const
    {
        const Block32 s24 = Block::shiftLeftLanes32<24>(Block::widenBytesToLanes32(stamp + (x - x0)));
        const Block32 d = Block::loadAligned(dst + x);
        Block32 result = Combine::block(d, s24);
        if constexpr (Mask::usesMask) {
            const Block32 m = Block::loadUnaligned(maskRow + x);
            const Block32 on = Block::equalLanes<std::uint32_t>(m, Block::broadcast<std::uint32_t>(0xFFFFFFFFu));
            result = Block::blend(d, result, on);
        }
        Block::storeAligned(dst + x, result);
    }

    // Columns x0 .. x1 of one row.
    void row(std::uint32_t* dst, std::int32_t x1) const
    {
        Block::walkRow(
            dst, x0, x1, [&](std::int32_t x) { pixel(dst, x); }, [&](std::int32_t x) { block(dst, x); });
    }
};

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::PencilRows
