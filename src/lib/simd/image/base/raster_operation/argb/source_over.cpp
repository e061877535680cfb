#include "lib/simd/image/base/raster_operation/argb/source_over.h"

#include "lib/simd/block/block32_float_select.h"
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

// blend for eight pixels at once, lane by lane the same integers: d's lanes
// with dA >= 1, s's with sA >= 1 (other lanes give results that are not
// used). Both roundings are one float multiply-add truncated, move =
// floor(delta x rate + offset):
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
// Inlined: a call per block would spill the blocks to the stack.
[[gnu::always_inline]] inline Block32 blendBlock(const Block32& d, const Block32& s)
{
    const Block32 byte = broadcast<std::uint32_t>(0xFFu);
    const Block32 dA = shiftRightLanes32<24>(d);
    const Block32 sA = shiftRightLanes32<24>(s);
    const Block32 opaque = equalLanes<std::uint32_t>(dA, byte);
    const Block32 outA =
        addLanes32(dA, shiftRightLanes32<8>(addLanes32(multiplySmallLanes32(subLanes32(byte, dA), sA), byte)));
    // The divisor is 256 where the mask (-1) is set.
    const BlockF32 rate = divF32(lanes32ToF32(sA), lanes32ToF32(subLanes32(outA, opaque)));
    const BlockF32 offset =
        blendF32(broadcastF32(0.5f + 0x1p-11f), broadcastF32(255.0f / 256.0f), lanes32ToMask(opaque));
    Block32 out = shiftLeftLanes32<24>(outA);
    const auto channel = [&](auto shift) {
        constexpr int bits = decltype(shift)::value;
        const Block32 dc = bitAnd(shiftRightLanes32<bits>(d), byte);
        const Block32 sc = bitAnd(shiftRightLanes32<bits>(s), byte);
        // An equal channel moves by floor(offset) = 0.
        const Block32 difference = subLanes32(sc, dc);
        const Block32 move = truncateToLanes32(maddF32(lanes32ToF32(absoluteLanes32(difference)), rate, offset));
        out = bitOr(out, shiftLeftLanes32<bits>(addLanes32(dc, withSignOfLanes32(move, difference))));
    };
    channel(std::integral_constant<int, 0>{});
    channel(std::integral_constant<int, 8>{});
    channel(std::integral_constant<int, 16>{});
    return out;
}

// The layer rule for eight pixels: a transparent pixel takes the source
// word, a transparent source leaves the pixel (blendBlock's other lanes are
// not used).
Block32 layeredBlock(const Block32& d, const Block32& s)
{
    const Block32 alpha = broadcast<std::uint32_t>(0xFF000000u);
    const Block32 zero = broadcast<std::uint32_t>(0u);
    const Block32 clearD = equalLanes<std::uint32_t>(bitAnd(d, alpha), zero);
    const Block32 clearS = equalLanes<std::uint32_t>(bitAnd(s, alpha), zero);
    const Block32 unblended = bitOr(clearD, clearS);
    const Block32 kept = blend(d, s, clearD);
    if (isAllZero(bitAndNot(broadcast<std::uint32_t>(~0u), unblended)))
        return kept;
    return blend(blendBlock(d, s), kept, unblended);
}

} // namespace

void sourceOverSpan(std::uint32_t* first, std::uint32_t* end, std::uint32_t colour)
{
    const Block32 source = broadcast<std::uint32_t>(colour);
    const Block32 alpha = broadcast<std::uint32_t>(0xFF000000u);
    const Block32 zero = broadcast<std::uint32_t>(0u);
    std::uint32_t* p = first;
    for (; end - p >= 8; p += 8) {
        const Block32 d = loadUnaligned(p);
        const Block32 clear = equalLanes<std::uint32_t>(bitAnd(d, alpha), zero);
        storeUnaligned(p, blend(blendBlock(d, source), source, clear));
    }
    for (; p < end; ++p)
        *p = (*p >> 24) == 0 ? colour : blend(*p, colour);
}

void layerOverRow(std::uint32_t* destination, const std::uint32_t* source, std::int32_t width, LayerMemory& memory)
{
    std::int32_t x = 0;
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
