#include "lib/simd/image/base/raster_operation/argb/source_over.h"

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

void sourceOverSpan(std::uint32_t* first, std::uint32_t* end, std::uint32_t colour)
{
    // Flat areas repeat a pixel: the last input and its result are kept.
    std::uint32_t lastIn = 0;
    std::uint32_t lastOut = colour;
    for (std::uint32_t* p = first; p < end; ++p) {
        const std::uint32_t d = *p;
        if (d != lastIn) {
            lastIn = d;
            lastOut = (d >> 24) == 0 ? colour : blend(d, colour);
        }
        *p = lastOut;
    }
}

void layerOverRow(std::uint32_t* destination, const std::uint32_t* source, std::int32_t width, LayerMemory& memory)
{
    for (std::int32_t x = 0; x < width; ++x) {
        const std::uint32_t d = destination[x];
        const std::uint32_t s = source[x];
        if (!memory.held || d != memory.destination || s != memory.source) {
            memory = {d, s, layered(d, s), true};
        }
        destination[x] = memory.result;
    }
}

} // namespace SIMD::Raster
