#include "lib/simd/image/base/raster_operation/argb/destination_over.h"

#include "lib/simd/block/block32_int16.h"
#include "lib/simd/block/block32_int32.h"

namespace SIMD::Raster {

namespace {

std::uint32_t under(std::uint32_t d, std::uint32_t colour)
{
    const std::uint32_t dA = d >> 24;
    if (dA == 255)
        return d;
    const std::uint32_t a = colour >> 24;
    const std::uint32_t wS = ((255 - dA) * a + 255) >> 8;
    const std::uint32_t outA = dA + wS;
    const std::uint32_t k = (256 * wS + outA - 1) / outA;
    std::uint32_t out = outA << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::int32_t dc = std::int32_t((d >> shift) & 0xFF);
        const std::int32_t cc = std::int32_t((colour >> shift) & 0xFF);
        const std::uint32_t delta = std::uint32_t(cc > dc ? cc - dc : dc - cc);
        const std::int32_t move = std::int32_t((delta * k) >> 8);
        out |= std::uint32_t(cc > dc ? dc + move : dc - move) << shift;
    }
    return out;
}

using namespace SIMD::Block;

// under for eight pixels at once, lane by lane the same integers; k is the
// exact floor of (256 x wS + outA - 1) / outA (numerator below 2^16), at
// most 256 as wS <= outA, so delta x k stays below 2^16. An opaque pixel has
// wS = 0, so k = 0 and it stays as it is; a block of them is left at once.
[[gnu::always_inline]] inline Block32 underBlock(const Block32& d, const Block32& colour)
{
    const Block32 byte = broadcast<std::uint32_t>(0xFFu);
    const Block32 dA = shiftRightLanes32<24>(d);
    if (isAllZero(bitAndNot(broadcast<std::uint32_t>(~0u), equalLanes<std::uint32_t>(dA, byte))))
        return d;
    const Block32 a = shiftRightLanes32<24>(colour);
    const Block32 wS = shiftRightLanes32<8>(addLanes32(multiplySmallLanes32(subLanes32(byte, dA), a), byte));
    const Block32 outA = addLanes32(dA, wS);
    const Block32 k =
        quotientLanes32(subLanes32(addLanes32(shiftLeftLanes32<8>(wS), outA), broadcast<std::uint32_t>(1u)), outA);
    // The channels' distances byte by byte (up where the colour exceeds the
    // pixel), scaled by k at once; an equal channel moves by 0.
    const Block32 up = subBytesAtZero(colour, d);
    const Block32 moves = scaleBytesByLanes32(bitOr(up, subBytesAtZero(d, colour)), k);
    // A move down is added as its negation modulo 256: (m XOR 255) + 1.
    const Block32 lowered = equalLanes<std::uint8_t>(up, broadcast<std::uint32_t>(0u));
    const Block32 moved = subBytes(addBytes(d, bitXor(moves, lowered)), lowered);
    return bitOr(bitAnd(moved, broadcast<std::uint32_t>(0x00FFFFFFu)), shiftLeftLanes32<24>(outA));
}

} // namespace

void destinationOverSpan(std::uint32_t* first, std::uint32_t* end, std::uint32_t colour)
{
    const Block32 source = broadcast<std::uint32_t>(colour);
    std::uint32_t* p = first;
    for (; end - p >= 8; p += 8)
        storeUnaligned(p, underBlock(loadUnaligned(p), source));
    for (; p < end; ++p)
        *p = under(*p, colour);
}

} // namespace SIMD::Raster
