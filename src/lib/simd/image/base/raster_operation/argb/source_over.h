// out_x = d_x + sign(s_x - d_x) x m_x, outA = dA + ceil((255 - dA) x sA / 256);
// m_x = ceil(|s_x - d_x| x sA / 256) over an opaque pixel, otherwise
// |s_x - d_x| x sA / outA rounded to nearest (halves up).
//
// Straight colour laid over straight colour: a transparent pixel takes the
// source word, a transparent source leaves a pixel with alpha as it is. The
// nearest rounding keeps every channel between the two values, leaves an
// equal channel as it is and gives a transparent pixel exactly the colour,
// so the fills and the layer composite share one rule. The fills run it
// with a colour of alpha 1 .. 254; layerOverRow with any source word.
#pragma once

#include <cstdint>

namespace SIMD::Raster {

// The colour over every pixel of [first, end); the colour's alpha is 1 .. 254.
void sourceOverSpan(std::uint32_t* first, std::uint32_t* end, std::uint32_t colour);

// source[0 .. width - 1] over destination[0 .. width - 1]. The last
// blended pair and its result carry from row to row of one composite.
struct LayerMemory {
    std::uint32_t destination = 0;
    std::uint32_t source = 0;
    std::uint32_t result = 0;
    bool held = false;
};
void layerOverRow(std::uint32_t* destination, const std::uint32_t* source, std::int32_t width, LayerMemory& memory);

} // namespace SIMD::Raster
