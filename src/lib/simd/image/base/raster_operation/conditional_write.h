// The conditional write: a selected pixel d becomes Bits::pixel(d, v, c) (v
// whole, or (d AND NOT c) OR (v AND c) under the channel mask c); a pixel is
// selected when (mask-image rules) its mask-image pixel is all ones and its
// tested pixel t passes the key test, Sense::selects(t == key) with one key
// colour, Sense::selects(t is a key colour) with a key set. The families
// that write one value where a tested pixel is, or is not, a key colour are
// its instances.
//
// One key colour: blocks compare the tested lanes with the key; a block is
// stored only when some bit of its write mask is set, as
// (D AND NOT W) OR (V AND W) (blend), so unselected lanes keep their bits.
// A key set: pixels in order with a last-colour cache (the key colours are
// searched again only where the tested colour changes along the row, and
// afresh at the start of every row); a block whose tested lanes all hold the
// colour of its first lane takes that colour's verdict for all its lanes;
// the others compare every lane with each key colour when the set holds at
// most blockKeyLimit colours, and go pixel by pixel otherwise. All paths
// give the per-pixel rule's result at every alignment.
//
// The operation object supplies, by these names: value, channelMask (all
// ones where Bits writes whole values), singleKey, key, orderedKeys (the key
// set's colours in ascending order: empty with one key, with an empty set
// and with none), maskValue (all ones) and the blocks valueWide, keyWide,
// channelMaskWide. The key has the tested pixel's type: the destination's,
// or 32 bits over an 8-bit destination, whose blocks then compare four
// tested blocks and narrow the verdicts to byte lanes (packEqual32To8).
//
// The written value is fixed (FixedValue) or mapped from the tested colour
// (MappedValue): then the key set is the operation's ColorMap (colors), the
// cache also holds the mapped colour of the last tested colour, and a
// uniform block takes that colour in every selected lane. The operation
// then supplies only colors and maskSetValue.
//
// A run whose statistics are a last-colour cache (recall and keep, one slot
// per tested image: 0 the destination, 1 a second image) hands the part's
// cache to each of its rectangles: the rule starts from it and leaves its
// last colour there. Rows are primed afresh, so the pixels never depend on
// it.
//
// Holds intrinsics (through policies.h): include it only from .cpp files of
// src/lib/simd.
#pragma once

#include "lib/simd/block/block32_lanes.h"
#include "lib/simd/block/row_walk.h"
#include "lib/simd/image/base/raster_operation/policies.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace SIMD::Raster {
inline namespace CELVANE_BLOCK_LEVEL {

template <class Operation, bool mapped>
struct ConditionalWriteKey {
    using type = std::remove_cvref_t<decltype(std::declval<const Operation&>().key)>;
};

template <class Operation>
struct ConditionalWriteKey<Operation, true> {
    using type = typename Operation::Image::Pixel;
};

template <class Statistics>
concept LastColorCache = requires(Statistics& s, std::uint32_t& colour, bool& isKey)
{
    s.recall(0, colour, isKey, colour);
    s.keep(0, colour, isKey, colour);
};

template <class OperationType, class Tested, class Sense, class Bits, class Selection, class Value = FixedValue>
struct ConditionalWriteRule {
    using Operation = OperationType;
    using Pixel = typename Operation::Image::Pixel;
    using Key = typename ConditionalWriteKey<Operation, Value::mapped>::type;
    static_assert(!Value::mapped || !Bits::readsDestination, "a mapped value is written whole");
    static_assert(sizeof(Key) == sizeof(Pixel) || (sizeof(Key) == 4 && sizeof(Pixel) == 1),
                  "a tested pixel of the destination's width, or 32 bits over 8");
    static constexpr bool readsMaskImage = Selection::readsMaskImage;
    static constexpr bool readsSourceImage = Tested::readsSourceImage;
    // Without a mask image every rectangle counts as worked, also one that
    // is empty or has no tested pixel.
    static constexpr bool emptyRectCounts = !Selection::readsMaskImage;

    using Statistics = typename Operation::Binding::StatisticsType;
    static constexpr bool keepsCache = LastColorCache<Statistics> && sizeof(Key) == 4;
    static constexpr int cacheSlot = Tested::readsSourceImage ? 1 : 0;

    ConditionalWriteRule(const Operation& op, const SIMD::Rect&, Statistics* statistics)
        : onesBlock(Block::broadcast<Pixel>(Pixel(~Pixel(0))))
    {
        if constexpr (keepsCache) {
            cache = statistics;
            if (cache) {
                std::uint32_t colour = 0, mapped = 0;
                bool isKey = false;
                cache->recall(cacheSlot, colour, isKey, mapped);
                held = Key(colour);
                heldSelects = Sense::selects(isKey);
                heldValue = Pixel(mapped);
            }
        }
        if constexpr (Value::mapped) {
            colors = op.colors;
            maskValue = Pixel(op.maskSetValue);
            singleKey = false;
            channelMaskBlock = onesBlock;
        } else {
            value = op.value;
            channelMask = Pixel(op.channelMask);
            key = op.key;
            maskValue = op.maskValue;
            singleKey = op.singleKey;
            keys = op.orderedKeys.data();
            keyCount = op.orderedKeys.size();
            valueBlock = Block::loadAligned(op.valueWide.data());
            keyBlock = Block::loadAligned(op.keyWide.data());
            channelMaskBlock = Block::loadAligned(op.channelMaskWide.data());
            if (keyCount <= blockKeyLimit)
                for (std::size_t i = 0; i < keyCount; ++i)
                    keyBlocks[i] = Block::broadcast<Key>(keys[i]);
        }
    }

    template <class Rows>
    void row(const Rows& rows, std::int32_t left, std::int32_t right)
    {
        if (singleKey) {
            Block::walkRow(
                rows.target, left, right, [&](std::int32_t x) { keyPixel(rows, x); },
                [&](std::int32_t x) { keyBlockStep(rows, x); });
            return;
        }
        look(Tested::tested(rows, left));
        Block::walkRow(
            rows.target, left, right, [&](std::int32_t x) { setPixel(rows, x); },
            [&](std::int32_t x) { setBlock(rows, x); });
    }

    void finish()
    {
        if constexpr (keepsCache)
            if (cache)
                cache->keep(cacheSlot, std::uint32_t(held), Sense::selects(heldSelects), std::uint32_t(heldValue));
    }

private:
    template <class Rows>
    bool maskSelects(const Rows& rows, std::int32_t x) const
    {
        return !Selection::readsMaskImage || rows.mask[x] == maskValue;
    }

    template <class Rows>
    void write(const Rows& rows, std::int32_t x) const
    {
        if constexpr (Value::mapped)
            rows.target[x] = heldValue;
        else
            rows.target[x] = Bits::pixel(rows.target[x], value, channelMask);
    }

    // The lanes of the block at x that the mask image selects (all ones
    // where no mask image is read).
    template <class Rows>
    Block32 maskLanes(const Rows& rows, std::int32_t x) const
    {
        if constexpr (Selection::readsMaskImage)
            return Block::equalLanes<Pixel>(Block::loadUnaligned(rows.mask + x), onesBlock);
        else
            return onesBlock;
    }

    // Stores the value into the lanes of selected (all ones or zero per
    // lane) under the channel mask; leaves the block unread and unwritten
    // when no bit would change.
    template <class Rows>
    void writeBlock(const Rows& rows, std::int32_t x, Block32 selected) const
    {
        if constexpr (Bits::readsDestination)
            selected = Block::bitAnd(selected, channelMaskBlock);
        if (Block::isAllZero(selected))
            return;
        Pixel* const d = rows.target + x;
        const Block32 v = Value::mapped ? Block::broadcast<Pixel>(heldValue) : valueBlock;
        Block::storeAligned(d, Block::blend(Block::loadAligned(d), v, selected));
    }

    template <class Rows>
    void keyPixel(const Rows& rows, std::int32_t x) const
    {
        if (maskSelects(rows, x) && Sense::selects(Tested::tested(rows, x) == key))
            write(rows, x);
    }

    template <class Rows>
    void keyBlockStep(const Rows& rows, std::int32_t x) const
    {
        const Block32 mask = maskLanes(rows, x);
        if (Selection::readsMaskImage && Block::isAllZero(mask))
            return;
        const Block32 equal = testedEqualLanes(rows, x, keyBlock);
        writeBlock(rows, x, Sense::selects(true) ? Block::bitAnd(mask, equal) : Block::bitAndNot(mask, equal));
    }

    // The destination lanes of the block at x whose tested pixel equals the
    // lane of colours (of the tested type).
    template <class Rows>
    Block32 testedEqualLanes(const Rows& rows, std::int32_t x, const Block32& colours) const
    {
        const Key* t = Tested::testedFrom(rows, x);
        if constexpr (sizeof(Key) == sizeof(Pixel)) {
            return Block::equalLanes<Key>(Block::loadUnaligned(t), colours);
        } else {
            constexpr std::int32_t step = Block::pixelsPerBlock<Key>;
            return Block::packEqual32To8(Block::equalLanes<Key>(Block::loadUnaligned(t), colours),
                                         Block::equalLanes<Key>(Block::loadUnaligned(t + step), colours),
                                         Block::equalLanes<Key>(Block::loadUnaligned(t + 2 * step), colours),
                                         Block::equalLanes<Key>(Block::loadUnaligned(t + 3 * step), colours));
        }
    }

    // The cache takes colour t: its verdict and, mapped, its mapped colour.
    void look(Key t)
    {
        held = t;
        if constexpr (Value::mapped) {
            const auto found = colors->find(t);
            heldSelects = Sense::selects(found != colors->end());
            if (found != colors->end())
                heldValue = Pixel(found->second);
        } else {
            heldSelects = Sense::selects(isMember(keys, keyCount, t));
        }
    }

    // The cache follows the tested colour at x.
    void follow(Key t)
    {
        if (t != held)
            look(t);
    }

    template <class Rows>
    void setPixel(const Rows& rows, std::int32_t x)
    {
        follow(Tested::tested(rows, x));
        if (heldSelects && maskSelects(rows, x))
            write(rows, x);
    }

    // A block whose tested lanes all hold the colour of its first lane takes
    // that colour's verdict at once; the others go pixel by pixel.
    template <class Rows>
    void setBlock(const Rows& rows, std::int32_t x)
    {
        follow(Tested::tested(rows, x));
        const Block32 same = testedEqualLanes(rows, x, Block::broadcast<Key>(held));
        if (Block::isAllZero(Block::bitAndNot(onesBlock, same))) {
            if (heldSelects)
                writeBlock(rows, x, maskLanes(rows, x));
            return;
        }
        if constexpr (!Value::mapped) {
            if (keyCount <= blockKeyLimit) {
                keySetBlockStep(rows, x);
                return;
            }
        }
        for (std::int32_t i = 0; i < Block::pixelsPerBlock<Pixel>; ++i)
            setPixel(rows, x + i);
    }

    // A block of several colours against a small key set: every lane is
    // compared with each key colour and the matches ORed, so a row of
    // changing colours (grain, antialiased edges) costs no search a pixel.
    // The cache keeps the colour of the block's first lane, and its verdict.
    template <class Rows>
    void keySetBlockStep(const Rows& rows, std::int32_t x) const
    {
        Block32 member = Block::broadcast<Pixel>(Pixel(0));
        for (std::size_t i = 0; i < keyCount; ++i)
            member = Block::bitOr(member, testedEqualLanes(rows, x, keyBlocks[i]));
        const Block32 mask = maskLanes(rows, x);
        writeBlock(rows, x, Sense::selects(true) ? Block::bitAnd(mask, member) : Block::bitAndNot(mask, member));
    }

    // The most key colours that a block of several colours compares lane by
    // lane; a larger set is searched pixel by pixel.
    static constexpr std::size_t blockKeyLimit = 8;

    Pixel value = 0, channelMask = 0;
    Key key = 0;
    Pixel maskValue = 0;
    bool singleKey = false;
    const Key* keys = nullptr;
    std::size_t keyCount = 0;
    const typename Value::template Map<Operation>* colors = nullptr;
    Block32 onesBlock, valueBlock = onesBlock, keyBlock = onesBlock, channelMaskBlock = onesBlock;
    Block32 keyBlocks[blockKeyLimit] = {}; // each key colour in every lane, for sets of at most blockKeyLimit
    // The last-colour cache of the key-set rows.
    Key held = 0;
    bool heldSelects = false;
    Pixel heldValue = 0;
    Statistics* cache = nullptr;
};

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Raster
