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

// Flood fills: where the region is found. In the target (the seed's colour
// there, with vector tests of whole blocks), or in a source image (the
// seed's colour there) while target pixels that already hold the fill value
// bound it as well.
struct RegionInTarget {
    static constexpr bool readsSourceImage = false;
};

struct RegionInSource {
    static constexpr bool readsSourceImage = true;
};

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Raster
