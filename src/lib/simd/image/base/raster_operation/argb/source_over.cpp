#include "lib/simd/image/base/raster_operation/argb/source_over.h"

#include "lib/simd/block/block32_float_select.h"
#include "lib/simd/block/block32_int16.h"
#include "lib/simd/block/block32_int32.h"

#include <type_traits>

namespace SIMD::Raster {

namespace {

// sA >= 1, dA >= 1.
std::uint32_t blend(std::uint32_t d, std::uint32_t s)
{
    const std::uint32_t dA = d >> 24;
    const std::uint32_t sA = s >> 24;
    const bool opaque = dA == 255;
    const std::uint32_t outA = opaque ? 255 : dA + (((255 - dA) * sA + 255) >> 8);
    std::uint32_t out = outA << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::int32_t dc = std::int32_t((d >> shift) & 0xFF);
        const std::int32_t sc = std::int32_t((s >> shift) & 0xFF);
        const std::uint32_t delta = std::uint32_t(sc > dc ? sc - dc : dc - sc);
        const std::uint32_t move = opaque ? (delta * sA + 255) >> 8 : (2 * delta * sA + outA) / (2 * outA);
        const std::int32_t c = sc > dc ? dc + std::int32_t(move) : dc - std::int32_t(move);
        out |= std::uint32_t(c) << shift;
    }
    return out;
}

// The composite's rule: a transparent pixel takes the source word, a
// transparent source changes nothing else.
std::uint32_t layered(std::uint32_t d, std::uint32_t s)
{
    if ((d >> 24) == 0)
        return s;
    if ((s >> 24) == 0)
        return d;
    return blend(d, s);
}

} // namespace

namespace {

using namespace SIMD::Block;

// blend for eight pixels at once, lane by lane the same integers. Both
// roundings are one float multiply-add truncated, move = floor(delta x rate
// + offset):
// - opaque lanes: rate = sA / 256 and offset = 255 / 256, both exact, and so
//   is the sum (a multiple of 2^-8 below 2^8): ceil(delta x sA / 256);
// - the others: rate = sA / outA rounded (at most 1), offset = 1/2 + 2^-11.
//   The exact value delta x sA / outA + 1/2 is a multiple of 1 / (2 outA):
//   a fraction lies at least 1 / 510 below the next integer. The roundings
//   of the rate, the product and the sum (fused or not) stay below
//   3 x 2^-16 in all, so the computed sum lies between the exact one and
//   it plus 2^-11 + 2^-14 < 1 / 510, and the truncation is its floor.
// outA is 255 in the opaque lanes by its own formula; one division gives
// the rate of all eight lanes, and no lane takes another path.
// The same arithmetic gives the layer rule's edge lanes: over dA = 0, outA
// = sA and rate = 1 exactly, so each channel moves all the way and the lane
// becomes s's word; under sA = 0, outA = dA and rate = 0, so the lane stays
// d. Only a lane where both are 0 (a division by 0) is not the rule's.
// Inlined: a call per block would spill the blocks to the stack.
//
// A block's rates wait on the division, its moves on the rates: the walks
// take the rates of the next block before the moves of this one
// (blendBlocks), so that the division is under way while the channels of
// the block before are moved.
struct BlendRates {
    BlockF32 rate, offset;
    Block32 alphaMove;
};

[[gnu::always_inline]] inline BlendRates blendRates(const Block32& d, const Block32& s)
{
    const Block32 byte = broadcast<std::uint32_t>(0xFFu);
    const Block32 dA = shiftRightLanes32<24>(d);
    const Block32 sA = shiftRightLanes32<24>(s);
    const Block32 opaque = equalLanes<std::uint32_t>(dA, byte);
    // outA - dA: the alpha's own move, up.
    const Block32 alphaMove = shiftRightLanes32<8>(addLanes32(multiplySmallLanes32(subLanes32(byte, dA), sA), byte));
    const Block32 outA = addLanes32(dA, alphaMove);
    // The divisor is 256 where the mask (-1) is set.
    const BlockF32 rate = divF32(lanes32ToF32(sA), lanes32ToF32(subLanes32(outA, opaque)));
    const BlockF32 offset =
        blendF32(broadcastF32(0.5f + 0x1p-11f), broadcastF32(255.0f / 256.0f), lanes32ToMask(opaque));
    return {rate, offset, alphaMove};
}

[[gnu::always_inline]] inline Block32 blendMoves(const Block32& d, const Block32& s, const BlendRates& r)
{
    // The channels' distances byte by byte: up where s exceeds d, down where
    // d exceeds s. The alpha byte counts as up unless d is opaque, where its
    // move is 0 either way.
    const Block32 up = subBytesAtZero(bitOr(s, broadcast<std::uint32_t>(0xFF000000u)), d);
    const Block32 down = subBytesAtZero(d, s);
    const Block32 distance = bitOr(up, down);
    const auto move = [&](auto index) {
        const Block32 delta = byteOfLanes32<decltype(index)::value>(distance);
        return truncateToLanes32(maddF32(lanes32ToF32(delta), r.rate, r.offset));
    };
    // An equal channel moves by floor(offset) = 0, and no move exceeds its
    // distance (rate <= 1), so each channel ends between d's and s's; the
    // alpha moves to outA.
    const Block32 moves =
        pixelsOfLanes32(move(std::integral_constant<int, 0>{}), move(std::integral_constant<int, 1>{}),
                        move(std::integral_constant<int, 2>{}), r.alphaMove);
    // A move down is added as its negation modulo 256: (m XOR 255) + 1.
    const Block32 lowered = equalLanes<std::uint8_t>(up, broadcast<std::uint32_t>(0u));
    return subBytes(addBytes(d, bitXor(moves, lowered)), lowered);
}

[[gnu::always_inline]] inline Block32 blendBlock(const Block32& d, const Block32& s)
{
    return blendMoves(d, s, blendRates(d, s));
}

// The colour over the blocks of [p, p + 8 x blocks), blocks >= 1, each
// block's rates taken before the moves of the block before it.
[[gnu::always_inline]] inline void blendBlocks(std::uint32_t* p, std::ptrdiff_t blocks, const Block32& s)
{
    Block32 d = loadUnaligned(p);
    BlendRates r = blendRates(d, s);
    for (std::uint32_t* const last = p + 8 * (blocks - 1); p < last; p += 8) {
        const Block32 next = loadUnaligned(p + 8);
        const BlendRates nextRates = blendRates(next, s);
        storeUnaligned(p, blendMoves(d, s, r));
        d = next;
        r = nextRates;
    }
    storeUnaligned(p, blendMoves(d, s, r));
}

// Pixels a chunk: the opaque path is chosen for eight blocks at a time, so
// that paint of short runs (mixed alphas in most chunks) takes one path
// throughout and the choice is not mispredicted block by block.
constexpr std::ptrdiff_t chunkPixels = 64;

// True when all 64 pixels from p are opaque.
[[gnu::always_inline]] inline bool chunkOpaque(const std::uint32_t* p)
{
    Block32 all = loadUnaligned(p);
    for (int k = 1; k < 8; ++k)
        all = bitAnd(all, loadUnaligned(p + 8 * k));
    return isAllZero(bitAndNot(broadcast<std::uint32_t>(0xFF000000u), all));
}

// blendBlock over eight opaque pixels (sA the source alphas, 0 .. 255):
// outA = 255 and move = ceil(delta x sA / 256), in 16-bit lanes without
// the division or the float lanes; the same integers as blendBlock's
// opaque lanes. Under sA = 0 every move is 0 and the pixel stays.
[[gnu::always_inline]] inline Block32 blendOpaqueBlock(const Block32& d, const Block32& s, const Block32& sA)
{
    const Block32 up = subBytesAtZero(s, d);
    // The alpha byte moves too; it is set to 255 at the end.
    const Block32 moves = scaleBytesByLanes32Up(bitOr(up, subBytesAtZero(d, s)), sA);
    const Block32 lowered = equalLanes<std::uint8_t>(up, broadcast<std::uint32_t>(0u));
    const Block32 moved = subBytes(addBytes(d, bitXor(moves, lowered)), lowered);
    return bitOr(moved, broadcast<std::uint32_t>(0xFF000000u));
}

// The layer rule for eight pixels: a transparent pixel takes the source
// word (blendBlock's lanes where both are transparent are not), and a block
// where every pixel or every source word is transparent is settled at once.
[[gnu::always_inline]] inline Block32 layeredBlock(const Block32& d, const Block32& s)
{
    const Block32 alpha = broadcast<std::uint32_t>(0xFF000000u);
    const Block32 zero = broadcast<std::uint32_t>(0u);
    const Block32 clearD = equalLanes<std::uint32_t>(bitAnd(d, alpha), zero);
    const Block32 clearS = equalLanes<std::uint32_t>(bitAnd(s, alpha), zero);
    if (isAllZero(bitAndNot(broadcast<std::uint32_t>(~0u), bitOr(clearD, clearS))))
        return blend(d, s, clearD);
    return blend(blendBlock(d, s), s, clearD);
}

} // namespace

void sourceOverSpan(std::uint32_t* first, std::uint32_t* end, std::uint32_t colour)
{
    // A transparent pixel becomes the colour in blendBlock itself.
    // Opaque chunks (paint under the fill) take the rate of the colour's
    // alpha without a division. Neighbouring translucent chunks are one walk:
    // the rates of a chunk's first block are taken before the moves of the
    // chunk before it, so that no chunk waits for its first division.
    const Block32 source = broadcast<std::uint32_t>(colour);
    const Block32 sourceAlpha = broadcast<std::uint32_t>(colour >> 24);
    std::uint32_t* p = first;
    while (end - p >= chunkPixels) {
        if (chunkOpaque(p)) {
            for (std::uint32_t* const chunkEnd = p + chunkPixels; p < chunkEnd; p += 8)
                storeUnaligned(p, blendOpaqueBlock(loadUnaligned(p), source, sourceAlpha));
            continue;
        }
        Block32 d = loadUnaligned(p);
        BlendRates r = blendRates(d, source);
        for (;;) {
            for (std::uint32_t* const last = p + chunkPixels - 8; p < last; p += 8) {
                const Block32 next = loadUnaligned(p + 8);
                const BlendRates nextRates = blendRates(next, source);
                storeUnaligned(p, blendMoves(d, source, r));
                d = next;
                r = nextRates;
            }
            // p is the chunk's last block; the walk goes on into the next
            // chunk when that one is translucent too.
            std::uint32_t* const next = p + 8;
            if (end - next < chunkPixels || chunkOpaque(next)) {
                storeUnaligned(p, blendMoves(d, source, r));
                p = next;
                break;
            }
            const Block32 nextBlock = loadUnaligned(next);
            const BlendRates nextRates = blendRates(nextBlock, source);
            storeUnaligned(p, blendMoves(d, source, r));
            d = nextBlock;
            r = nextRates;
            p = next;
        }
    }
    if (const std::ptrdiff_t blocks = (end - p) / 8; blocks > 0) {
        blendBlocks(p, blocks, source);
        p += 8 * blocks;
    }
    for (; p < end; ++p)
        *p = (*p >> 24) == 0 ? colour : blend(*p, colour);
}

void layerOverRow(std::uint32_t* destination, const std::uint32_t* source, std::int32_t width, LayerMemory& memory)
{
    std::int32_t x = 0;
    for (; width - x >= chunkPixels; x += chunkPixels) {
        std::uint32_t* d = destination + x;
        const std::uint32_t* s = source + x;
        if (chunkOpaque(d)) {
            for (int k = 0; k < chunkPixels; k += 8) {
                const Block32 words = loadUnaligned(s + k);
                storeUnaligned(d + k, blendOpaqueBlock(loadUnaligned(d + k), words, shiftRightLanes32<24>(words)));
            }
        } else {
            for (int k = 0; k < chunkPixels; k += 8)
                storeUnaligned(d + k, layeredBlock(loadUnaligned(d + k), loadUnaligned(s + k)));
        }
    }
    for (; width - x >= 8; x += 8)
        storeUnaligned(destination + x, layeredBlock(loadUnaligned(destination + x), loadUnaligned(source + x)));
    for (; x < width; ++x) {
        const std::uint32_t d = destination[x];
        const std::uint32_t s = source[x];
        if (!memory.held || d != memory.destination || s != memory.source) {
            memory = {d, s, layered(d, s), true};
        }
        destination[x] = memory.result;
    }
}

} // namespace SIMD::Raster
