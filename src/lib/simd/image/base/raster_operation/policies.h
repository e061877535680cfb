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
#include "lib/simd/block/minimum.h"
#include "lib/simd/image/base/raster_operation/band_split.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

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

// The extent searches.

// Which bits of a tested pixel are compared: every bit (WholeValue), or the
// bits of the channel mask m (WithChannelMask).
template <class Channel, class Pixel>
Pixel comparedBits(Pixel p, Pixel m)
{
    if constexpr (std::is_same_v<Channel, WithChannelMask>)
        return Pixel(p & m);
    else
        return p;
}

template <class Channel>
Block32 comparedBits(const Block32& p, const Block32& m)
{
    if constexpr (std::is_same_v<Channel, WithChannelMask>)
        return Block::bitAnd(p, m);
    else
        return p;
}

// Which extreme a search reports, which side it scans from and how two
// extents meet: INT_MIN (nothing found) never replaces an extent and is
// replaced by any. reached(extent, at) tells that the scan may end before
// row or column at: the extent already holds it or one beyond it.
template <bool ScansRows, bool KeepsLarger>
struct ExtentDirection {
    static constexpr bool scansRows = ScansRows;
    static constexpr bool keepsLarger = KeepsLarger;
    // Row scans are cut into strips, column scans into bands, so every
    // piece is scanned from the search side over its whole length.
    static constexpr CutAxis cutAxis = ScansRows ? CutAxis::Columns : CutAxis::Rows;
    static constexpr std::int32_t none = std::numeric_limits<std::int32_t>::min();

    static void merge(std::int32_t& extent, std::int32_t found)
    {
        if (found == none)
            return;
        if (extent == none || (KeepsLarger ? found > extent : found < extent))
            extent = found;
    }
    static bool reached(std::int32_t extent, std::int32_t at)
    {
        return extent != none && (KeepsLarger ? extent >= at : extent <= at);
    }
};

using Bottom = ExtentDirection<true, true>;
using Top = ExtentDirection<true, false>;
using Left = ExtentDirection<false, false>;
using Right = ExtentDirection<false, true>;

// Which compare selects a pixel: its compared bits differ from the masked
// value, or equal it.
struct Differs {
    static constexpr bool selectsEqual = false;
};

struct Equals {
    static constexpr bool selectsEqual = true;
};

// Whose pixel is tested: the searched image's own, or the second image's
// pixel at the source offset (the searched image then lends its rows and
// their alignment only).
struct OwnPixel {
    static constexpr bool readsSourceImage = false;
};

struct SecondImagePixel {
    static constexpr bool readsSourceImage = true;
};

// Which column a left or right search reports for a hit inside a block
// tested whole: the hit's own column, or the block's outer column (first
// for left, last for right). Single columns are always exact.
struct ExactColumn {
    static constexpr bool exact = true;
};

struct BlockEdgeColumn {
    static constexpr bool exact = false;
};

// The policies of the conditional writes (keyed writes), the combines of a
// source at an offset and the inverts.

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

// The colour-set searches.

// Which pixels a colour-set search selects: those whose whole 32-bit value
// is a key of the colour map (its test is the extent rule's TestOf).
struct InColorSet {
    static constexpr bool selectsEqual = true;
};

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Raster

// The policies of the colour replaces.

namespace SIMD::Raster {
inline namespace CELVANE_BLOCK_LEVEL {

// Which pixel the key test of a conditional write reads: the destination
// pixel itself, before it is written.
struct TestsDestination {
    static constexpr bool readsSourceImage = false;
    template <class Rows>
    static auto tested(const Rows& rows, std::int32_t x)
    {
        return rows.target[x];
    }
    template <class Rows>
    static auto testedFrom(const Rows& rows, std::int32_t x)
    {
        return static_cast<const std::remove_cvref_t<decltype(rows.target[x])>*>(rows.target + x);
    }
};

// What value a conditional write stores: the operation's one value, or the
// colour its ColorMap (colors) gives the tested colour.
struct FixedValue {
    static constexpr bool mapped = false;
    template <class Operation>
    using Map = void;
};

struct MappedValue {
    static constexpr bool mapped = true;
    template <class Operation>
    using Map = std::remove_cvref_t<decltype(*std::declval<const Operation&>().colors)>;
};

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Raster
