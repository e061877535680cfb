// The policy types of the raster kernels, named after what they decide. A
// family's rule takes one policy of each kind it needs as a template
// argument and asks it with if constexpr; the policies hold no data, the
// rule reads its constants from the operation object. Later families add
// their kinds here.
//
// Holds intrinsics (through block32.h): include it only from .cpp files of
// src/lib/simd.
#pragma once

#include "lib/simd/block/block32.h"

#include <cstdint>

namespace SIMD::Raster {
inline namespace CELVANE_BLOCK_LEVEL {

using Block::Block32;

// What bits of a selected pixel are written: every bit takes the new value,
// or only the bits of the channel mask m: (d AND NOT m) OR (v AND m).
struct WholeValue {
    static constexpr bool readsDestination = false;
    template <class Pixel>
    static Pixel pixel(Pixel, Pixel v, Pixel)
    {
        return v;
    }
    static Block32 block(const Block32&, const Block32& v, const Block32&) { return v; }
};

struct WithChannelMask {
    static constexpr bool readsDestination = true;
    template <class Pixel>
    static Pixel pixel(Pixel d, Pixel v, Pixel m)
    {
        return Pixel((d & Pixel(~m)) | (v & m));
    }
    static Block32 block(const Block32& d, const Block32& v, const Block32& m) { return Block::blend(d, v, m); }
};

// Which pixels of the work rectangle are selected: every one, or those whose
// mask-image pixel at the same x and y equals the operation's mask-on value
// (all ones).
struct EveryPixel {
    static constexpr bool readsMaskImage = false;
};

struct InMaskImage {
    static constexpr bool readsMaskImage = true;
};

// Which colour-set membership of a pixel's old value selects it.
struct InSet {
    static constexpr bool selects(bool member) { return member; }
};

struct NotInSet {
    static constexpr bool selects(bool member) { return !member; }
};

// Which source pixels are written: every one, or every one but the whole
// word 0 (the transparent colour).
struct AnySource {
    static constexpr bool skipsTransparent = false;
};

struct SkipTransparent {
    static constexpr bool skipsTransparent = true;
};

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Raster

// The policies of the conditional writes (keyed writes), the combines of a
// source at an offset and the inverts.
#include "lib/simd/block/minimum.h"

#include <cstddef>

namespace SIMD::Raster {
inline namespace CELVANE_BLOCK_LEVEL {

// Whether the count colours of ordered (ascending, whole values) hold c;
// no colours hold none. A search without branches on the comparisons, so
// that a row of changing colours costs no mispredictions.
template <class Pixel>
bool isMember(const Pixel* ordered, std::size_t count, Pixel c)
{
    if (count == 0)
        return false;
    const Pixel* base = ordered;
    for (std::size_t n = count; n > 1;) {
        const std::size_t half = n / 2;
        base = base[half] <= c ? base + half : base;
        n -= half;
    }
    return *base == c;
}

// Which pixel the key test of a conditional write reads: the second image's
// pixel paired with the destination pixel (x + dx on the source row).
struct TestsSecondImage {
    static constexpr bool readsSourceImage = true;
    template <class Rows>
    static auto tested(const Rows& rows, std::int32_t x)
    {
        return rows.sourceAt(x);
    }
    template <class Rows>
    static auto testedFrom(const Rows& rows, std::int32_t x)
    {
        return rows.sourceFrom(x);
    }
};

// How a destination pixel d and its source pixel s combine into the value
// that the write then takes (whole, or under the channel mask): the unsigned
// minimum of each byte, or the exclusive or of every bit.
struct MinimumOfBytes {
    template <class Pixel>
    static Pixel pixel(Pixel d, Pixel s)
    {
        Pixel result = 0;
        for (unsigned shift = 0; shift < 8 * sizeof(Pixel); shift += 8) {
            const Pixel a = Pixel(d >> shift) & 0xFF, b = Pixel(s >> shift) & 0xFF;
            result = Pixel(result | Pixel((a < b ? a : b) << shift));
        }
        return result;
    }
    static Block32 block(const Block32& d, const Block32& s) { return Block::minBytes(d, s); }
};

struct ExclusiveOr {
    template <class Pixel>
    static Pixel pixel(Pixel d, Pixel s)
    {
        return Pixel(d ^ s);
    }
    static Block32 block(const Block32& d, const Block32& s) { return Block::bitXor(d, s); }
};

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Raster
