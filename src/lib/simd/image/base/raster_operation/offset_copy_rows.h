// The row kernel of the offset copy, one template for every form: which
// bits of a destination pixel take the source's bits is decided by three
// policies (the channel mask, the transparent source word, the mask image),
// and every form walks its rows with the shared block row walk.
//
// Per pixel, with d the destination, s the source, c the channel mask and m
// the mask-image word: the pixel is written when m is all ones (mask-image
// forms) and s is not 0 (transparent forms), and then becomes
// (d AND NOT c) OR (s AND c). Blocks compute the same write mask lane by
// lane, so the result never depends on where a pixel falls in its row.
//
// Holds intrinsics (through block32.h): include it only from .cpp files of
// src/lib/simd.
#pragma once

#include "lib/simd/block/row_walk.h"

#include <cstdint>

namespace SIMD::Raster::OffsetCopyRows {
inline namespace CELVANE_BLOCK_LEVEL {

using Block::Block32;

// Every bit of a written pixel takes the source's bit.
template <class Pixel>
struct AllBits {
    static constexpr bool partial = false;
};

// Only the bits of the channel mask take the source's bits.
template <class Pixel>
struct WithChannelMask {
    static constexpr bool partial = true;
    Pixel mask;
    const void* maskBlock; // the mask in every lane, 32-byte aligned
};

// Every source word is copied.
struct AnySource {
    static constexpr bool skipsTransparent = false;
};

// A source word of 0 leaves its destination pixel alone.
struct SkipTransparent {
    static constexpr bool skipsTransparent = true;
    const void* zeroBlock; // 32 zero bytes, 32-byte aligned
};

// Every destination pixel of the area is written.
struct NoMaskImage {
    static constexpr bool usesMask = false;
};

// Only destination pixels whose mask word is all ones are written.
struct InMaskImage {
    static constexpr bool usesMask = true;
    std::uint32_t maskOn; // the mask word that allows a write
};

template <class Pixel, class Bits, class Source, class Mask>
struct CopyRule {
    Bits bits;
    Source source;
    Mask mask;

    // The per-pixel rule.
    void pixel(Pixel* dst, const Pixel* src, const std::uint32_t* maskRow, std::int32_t x, std::int32_t dx) const
    {
        if constexpr (Mask::usesMask) {
            if (maskRow[x] != mask.maskOn)
                return;
        }
        const Pixel s = src[static_cast<std::int64_t>(x) + dx];
        if constexpr (Source::skipsTransparent) {
            if (s == 0)
                return;
        }
        if constexpr (Bits::partial)
            dst[x] = static_cast<Pixel>((dst[x] & static_cast<Pixel>(~bits.mask)) | (s & bits.mask));
        else
            dst[x] = s;
    }

    // The block step at x; dst + x is 32-byte aligned.
    void block(Pixel* dst, const Pixel* src, const std::uint32_t* maskRow, std::int32_t x, std::int32_t dx) const
    {
        constexpr bool wholeStore = !Bits::partial && !Source::skipsTransparent && !Mask::usesMask;
        if constexpr (wholeStore) {
            Block::storeAligned(dst + x, Block::loadUnaligned(src + (static_cast<std::int64_t>(x) + dx)));
        } else {
            Block32 write{};
            bool haveWrite = false;
            if constexpr (Mask::usesMask) {
                const Block32 m = Block::loadUnaligned(maskRow + x);
                write = Block::equalLanes<std::uint32_t>(m, Block::broadcast<std::uint32_t>(mask.maskOn));
                if (Block::isAllZero(write))
                    return;
                haveWrite = true;
            }
            const Block32 s = Block::loadUnaligned(src + (static_cast<std::int64_t>(x) + dx));
            if constexpr (Source::skipsTransparent) {
                const Block32 transparent = Block::equalLanes<Pixel>(s, Block::loadAligned(source.zeroBlock));
                if (haveWrite) {
                    write = Block::bitAndNot(write, transparent);
                } else {
                    const Block32 ones = Block::equalLanes<Pixel>(transparent, transparent);
                    write = Block::bitAndNot(ones, transparent);
                    haveWrite = true;
                }
            }
            if constexpr (Bits::partial) {
                const Block32 c = Block::loadAligned(bits.maskBlock);
                write = haveWrite ? Block::bitAnd(write, c) : c;
            }
            const Block32 d = Block::loadAligned(dst + x);
            Block::storeAligned(dst + x, Block::blend(d, s, write));
        }
    }

    // Columns x0 .. x1 of one row; the source pixel of column x is
    // src[x + dx].
    void row(Pixel* dst, const Pixel* src, const std::uint32_t* maskRow, std::int32_t x0, std::int32_t x1,
             std::int32_t dx) const
    {
        Block::walkRow(
            dst, x0, x1, [&](std::int32_t x) { pixel(dst, src, maskRow, x, dx); },
            [&](std::int32_t x) { block(dst, src, maskRow, x, dx); });
    }
};

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Raster::OffsetCopyRows
