// The kernels of the pencil stamps: the 16-byte row blend in 64ths, and the
// stamp rule that the rectangle-list framework runs over the clipped square
// of one stamp, combining each stamp byte into the alpha byte of its image
// pixel.
//
// Per byte the blend is (x (64 - w) + y w) >> 6, saturated; the pair
// products are at most 255 x 64, so 16-bit lanes hold them exactly.
// Per pixel, with A the old alpha and s the stamp byte:
//   draw:  A becomes max(A, s); blue, green and red stay;
//   erase: when A and s are both non-zero the pixel becomes
//          (A - s) << 24, or 0 when s >= A; otherwise it stays.
// InMaskImage writes only where the mask word is all ones. Blocks compute
// the same lane by lane, so every level gives the same pixels wherever a
// pixel falls in a block.
//
// Holds intrinsics: include it only from .cpp files of src/lib/simd.
#pragma once

#include "lib/simd/image/base/raster_operation/policies.h"
#include "lib/simd/image/base/raster_operation/rect_kernel.h"

#include <cstdint>

namespace SIMD::Raster {

// The operation object of one stroke's stamping: the destination and the
// mask image (or none), and the stamp and its top-left pixel of the point
// being stamped. A stamp's square is clipped before the kernel runs, so
// every stamp calls rectKernel on its square directly: one stamp is far too
// small for the framework's planning of parts.
struct PencilStampOperation {
    using Binding = RasterOperation<PencilStampOperation, ImageSource32>;
    PencilStampOperation(ImageSource32& image, const ImageSource32* mask) : self(*this)
    {
        operation.setTarget(*this, image);
        operation.maskImage = mask;
    }
    PencilStampOperation(const PencilStampOperation&) = delete;
    PencilStampOperation& operator=(const PencilStampOperation&) = delete;

    PencilStampOperation& self;
    Binding operation;
    const std::uint8_t* stamp = nullptr; // 15 rows of 16 bytes
    SIMD::Point topLeft;
};

inline namespace CELVANE_BLOCK_LEVEL {

// One 16-byte row blend; weights hold the byte pairs (64 - w, w).
inline __m128i blendPencilBytes(__m128i x, __m128i y, __m128i weights)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_set1_epi16(0x00FF);
    const __m128i wx = _mm_and_si128(weights, low);
    const __m128i wy = _mm_srli_epi16(weights, 8);
    const auto half = [&](__m128i a, __m128i b) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, wx), _mm_mullo_epi16(b, wy)), 6);
    };
    return _mm_packus_epi16(half(_mm_unpacklo_epi8(x, zero), _mm_unpacklo_epi8(y, zero)),
                            half(_mm_unpackhi_epi8(x, zero), _mm_unpackhi_epi8(y, zero)));
}

inline Block::Block32 maxBytes(const Block::Block32& a, const Block::Block32& b)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return {_mm256_max_epu8(a.whole, b.whole)};
#else
    return {_mm_max_epu8(a.low, b.low), _mm_max_epu8(a.high, b.high)};
#endif
}

inline Block::Block32 subtractBytesSaturated(const Block::Block32& a, const Block::Block32& b)
{
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    return {_mm256_subs_epu8(a.whole, b.whole)};
#else
    return {_mm_subs_epu8(a.low, b.low), _mm_subs_epu8(a.high, b.high)};
#endif
}

// Alpha rises to the stamp byte.
struct DrawCoverage {
    static std::uint32_t pixel(std::uint32_t d, std::uint32_t s)
    {
        return (d >> 24) < s ? (d & 0x00FFFFFFu) | (s << 24) : d;
    }
    // s24 holds the stamp byte in the top byte and zeros below, so the byte
    // maximum keeps the colour bytes and raises alpha.
    static Block::Block32 block(const Block::Block32& d, const Block::Block32& s24) { return maxBytes(d, s24); }
};

// Alpha falls by the stamp byte; the colour bytes of a touched pixel go.
struct EraseCoverage {
    static std::uint32_t pixel(std::uint32_t d, std::uint32_t s)
    {
        const std::uint32_t a = d >> 24;
        if (a == 0 || s == 0)
            return d;
        return a > s ? (a - s) << 24 : 0u;
    }
    static Block::Block32 block(const Block::Block32& d, const Block::Block32& s24)
    {
        using namespace SIMD::Block;
        const Block32 zero = broadcast<std::uint32_t>(0u);
        const Block32 alpha = bitAnd(d, broadcast<std::uint32_t>(0xFF000000u));
        const Block32 keep = bitOr(equalLanes<std::uint32_t>(alpha, zero), equalLanes<std::uint32_t>(s24, zero));
        return blend(subtractBytesSaturated(alpha, s24), d, keep);
    }
};

template <class Combine, class Selection>
struct PencilStampRule {
    using Operation = PencilStampOperation;
    static constexpr bool readsMaskImage = Selection::readsMaskImage;
    static constexpr bool readsSourceImage = false;

    PencilStampRule(const Operation& op, const SIMD::Rect& work, std::int32_t*)
        : stampRow(op.stamp + 16 * (work.top() - op.topLeft.y())), dx(-op.topLeft.x())
    {
    }

    // The per-pixel rule; the stamp byte of column x is stampRow[x + dx].
    template <class Rows>
    void pixel(const Rows& rows, std::int32_t x)
    {
        if constexpr (readsMaskImage) {
            if (rows.mask[x] != 0xFFFFFFFFu)
                return;
        }
        rows.target[x] = Combine::pixel(rows.target[x], stampRow[x + dx]);
    }

    // The block step at x (rows.target + x 32-byte aligned): eight pixels
    // and their eight stamp bytes.
    template <class Rows>
    void block(const Rows& rows, std::int32_t x)
    {
        Block::storeAligned(rows.target + x, combined(rows, x, Block::loadAligned(rows.target + x)));
    }

    // A stamp row is at most 15 pixels: a row of 8 or more is two blocks of
    // eight, one from each end, both computed from the old pixels before
    // either is stored. Where they overlap both hold the same new pixels,
    // since a pixel's result depends only on its old value and its stamp
    // byte. Shorter rows (at the image's edges) go pixel by pixel. Rows come
    // top to bottom; after each the stamp moves one row down.
    template <class Rows>
    void row(const Rows& rows, std::int32_t left, std::int32_t right)
    {
        if (right - left + 1 >= 8) {
            const std::int32_t last = right - 7;
            const Block::Block32 first = combined(rows, left, Block::loadUnaligned(rows.target + left));
            const Block::Block32 second = combined(rows, last, Block::loadUnaligned(rows.target + last));
            Block::storeUnaligned(rows.target + last, second);
            Block::storeUnaligned(rows.target + left, first);
        } else {
            for (std::int32_t x = left; x <= right; ++x)
                pixel(rows, x);
        }
        stampRow += 16;
    }

    // The new pixels x .. x + 7 from their old values d.
    template <class Rows>
    Block::Block32 combined(const Rows& rows, std::int32_t x, const Block::Block32& d) const
    {
        using namespace SIMD::Block;
        const Block32 s24 = shiftLeftLanes32<24>(widenBytesToLanes32(stampRow + (x + dx)));
        Block32 result = Combine::block(d, s24);
        if constexpr (readsMaskImage) {
            const Block32 on =
                equalLanes<std::uint32_t>(loadUnaligned(rows.mask + x), broadcast<std::uint32_t>(0xFFFFFFFFu));
            result = blend(d, result, on);
        }
        return result;
    }

    const std::uint8_t* stampRow;
    std::int32_t dx;
};

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Raster
