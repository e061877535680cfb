#include "lib/simd/image/base/raster_operation/argb/destination_over.h"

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

} // namespace

void destinationOverSpan(std::uint32_t* first, std::uint32_t* end, std::uint32_t colour)
{
    // Flat areas repeat a pixel: the last input and its result are kept.
    std::uint32_t lastIn = 0;
    std::uint32_t lastOut = colour;
    for (std::uint32_t* p = first; p < end; ++p) {
        const std::uint32_t d = *p;
        if (d != lastIn) {
            lastIn = d;
            lastOut = under(d, colour);
        }
        *p = lastOut;
    }
}

} // namespace SIMD::Raster
