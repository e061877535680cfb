// The fill kernels, written once over the pixel type and policies and
// compiled per processor level with the 32-byte block of block32.h.
//
//   pixel rule:  a selected pixel d becomes Write::pixel(d, v, m);
//                WholeValue gives v, WithChannelMask (d AND NOT m) OR (v AND m).
//   selection:   EveryPixel, or InMaskImage (the mask pixel at the same x
//                and y equals maskKey, all ones), and for the colour-set
//                kernels InSet / NotInSet on the pixel's old value.
//   block step:  a block of an in-mask kernel whose mask lanes are all other
//                than maskKey is skipped, destination untouched; otherwise
//                the lanes equal to maskKey select the bits to write.
//   row walk:    walkRow (row_walk.h): head, blocks of 16 / 4 / 1, tail.
//
// Include it only from .cpp files of src/lib/simd.
#pragma once

#include "lib/simd/block/row_walk.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"

#include <cstdint>
#include <set>

namespace SIMD::Raster::FillKernels {
inline namespace CELVANE_BLOCK_LEVEL {

using namespace SIMD::Block;

// What a selected pixel becomes.
struct WholeValue {
    static constexpr bool readsDestination = false;
    template <class Pixel>
    static Pixel pixel(Pixel, Pixel v, Pixel) { return v; }
};

struct WithChannelMask {
    static constexpr bool readsDestination = true;
    template <class Pixel>
    static Pixel pixel(Pixel d, Pixel v, Pixel m) { return Pixel((d & Pixel(~m)) | (v & m)); }
};

// Which pixels of the rectangle may be written.
struct EveryPixel {
    static constexpr bool readsMaskImage = false;
};

struct InMaskImage {
    static constexpr bool readsMaskImage = true;
};

// Which old values a colour-set kernel selects.
struct InSet {
    static bool selects(bool member) { return member; }
};

struct NotInSet {
    static bool selects(bool member) { return !member; }
};

// The rectangle a kernel works on: the framework's clipped rectangle, and
// for the in-mask kernels its overlap with the mask image.
template <class Selection, class Binding>
SIMD::Rect workRect(const Binding& op, const SIMD::Rect& clipped)
{
    if constexpr (Selection::readsMaskImage)
        return clipped.intersected(op.maskImage->rect());
    else
        return clipped;
}

// Fills of at least this many bytes bypass the caches.
constexpr std::int64_t streamingBytes = std::int64_t(48) << 20;

// The kernels without colour set: whole 32-byte blocks in the middle of
// each row.
template <class Pixel, class Write, class Selection, class Binding>
bool fillBlocks(const Binding& op, const SIMD::Rect& clipped)
{
    const SIMD::Rect r = workRect<Selection>(op, clipped);
    if (!r.isValid())
        return false;
    const auto& record = *op.owner;
    const Pixel v = record.value;
    const Pixel m = record.channelMask;
    const Pixel key = record.maskKey;
    const Block32 valueBlock = loadAligned(record.valueBlock.data());
    const Block32 channelMaskBlock = loadAligned(record.channelMaskBlock.data());
    const Block32 keyBlock = broadcast<Pixel>(key);
    // A whole-value fill larger than the last-level cache stores past the
    // caches, as memset does; the pixels written are the same.
    const bool streaming = !Selection::readsMaskImage && !Write::readsDestination &&
                           std::int64_t(r.width()) * r.height() * std::int64_t(sizeof(Pixel)) >= streamingBytes;

    for (std::int32_t y = r.top(); y <= r.bottom(); ++y) {
        Pixel* const d = op.target->row(y);
        const Pixel* const mask = Selection::readsMaskImage ? op.maskImage->row(y) : nullptr;
        walkRow(
            d, r.left(), r.right(),
            [&](std::int32_t x) {
                if (!Selection::readsMaskImage || mask[x] == key)
                    d[x] = Write::pixel(d[x], v, m);
            },
            [&](std::int32_t x) {
                if constexpr (!Selection::readsMaskImage) {
                    if constexpr (Write::readsDestination)
                        storeAligned(d + x, blend(loadAligned(d + x), valueBlock, channelMaskBlock));
                    else if (streaming)
                        storeStreaming(d + x, valueBlock);
                    else
                        storeAligned(d + x, valueBlock);
                } else {
                    // Mask rows may sit at another alignment than the
                    // destination's.
                    Block32 selector = equalLanes<Pixel>(loadUnaligned(mask + x), keyBlock);
                    if (isAllZero(selector))
                        return;
                    if constexpr (Write::readsDestination)
                        selector = bitAnd(selector, channelMaskBlock);
                    storeAligned(d + x, blend(loadAligned(d + x), valueBlock, selector));
                }
            });
    }
    if (streaming)
        streamingDone();
    return true;
}

template <class Pixel>
bool isMember(const std::set<Pixel>* set, Pixel value)
{
    return set && set->find(value) != set->end();
}

// The colour-set kernels: pixel by pixel, looking the set up again only
// when a pixel's old value differs from the last one looked up in the row.
template <class Pixel, class Write, class Membership, class Selection, class Binding>
bool fillColorSet(const Binding& op, const SIMD::Rect& clipped)
{
    const SIMD::Rect r = workRect<Selection>(op, clipped);
    if (!r.isValid())
        return false;
    const auto& record = *op.owner;
    const std::set<Pixel>* const set = record.colorSet;
    const Pixel v = record.value;
    const Pixel m = record.channelMask;
    const Pixel key = record.maskKey;

    for (std::int32_t y = r.top(); y <= r.bottom(); ++y) {
        Pixel* const d = op.target->row(y);
        const Pixel* const mask = Selection::readsMaskImage ? op.maskImage->row(y) : nullptr;
        Pixel remembered = d[r.left()];
        bool member = isMember(set, remembered);
        for (std::int32_t x = r.left(); x <= r.right(); ++x) {
            const Pixel old = d[x];
            if (old != remembered) {
                remembered = old;
                member = isMember(set, old);
            }
            if (!Membership::selects(member))
                continue;
            if (Selection::readsMaskImage && mask[x] != key)
                continue;
            d[x] = Write::pixel(old, v, m);
        }
    }
    return true;
}

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Raster::FillKernels
