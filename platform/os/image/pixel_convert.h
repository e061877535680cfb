// The pixel conversion rules of the codec layer, each written once here.
// Readers use them to bring file samples to 8-bit layouts, the copy into a
// caller's buffer and the writers use convertRow between layouts.
#pragma once

#include "os/image/pixel_format.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Kestrova::OS::Image {

// A sample of any depth to 8 bits, rounded to nearest: round(v * 255 / max)
// for 0 <= v <= max (values above max saturate at 255).
constexpr std::uint8_t scaleTo8(std::uint32_t v, std::uint32_t max)
{
    if (max == 0)
        return 0;
    if (v >= max)
        return 255;
    return std::uint8_t((std::uint64_t(v) * 255u + max / 2) / max);
}

// A 16-bit sample to 8 bits: scaleTo8(v, 65535), which equals (v + 128) / 257.
constexpr std::uint8_t sample16To8(std::uint16_t v) { return std::uint8_t((unsigned(v) + 128u) / 257u); }

// A 1-, 2- or 4-bit sample to 8 bits: scaleTo8(v, 2^bits - 1), exact for
// these depths (v * 255, v * 85, v * 17).
constexpr std::uint8_t sampleLowBitTo8(unsigned v, unsigned bits)
{
    return std::uint8_t(v * (255u / ((1u << bits) - 1u)));
}

// Straight to premultiplied, the raster library's rule: c * (a + 1) >> 8.
// Alpha 255 keeps the colour, alpha 0 gives 0, no result exceeds alpha.
constexpr std::uint8_t premultiply(std::uint8_t c, std::uint8_t a)
{
    return std::uint8_t((unsigned(c) * (unsigned(a) + 1u)) >> 8);
}

// Premultiplied to straight: the smallest straight value that premultiplies
// back to p, ceil(p * 256 / (a + 1)), so that premultiplied pixels written
// straight and read again come back byte for byte. Alpha 0 gives 0; a
// colour above its alpha (not a valid premultiplied pixel) saturates at 255.
constexpr std::uint8_t unpremultiply(std::uint8_t p, std::uint8_t a)
{
    if (a == 0)
        return 0;
    const unsigned c = (unsigned(p) * 256u + a) / (unsigned(a) + 1u);
    return std::uint8_t(c > 255u ? 255u : c);
}

// Gray of a colour: Rec. 601 weights in 1/256 steps, rounded
// ((77 r + 150 g + 29 b + 128) >> 8; the weights add up to 256, so white
// stays 255 and equal channels stay themselves).
constexpr std::uint8_t grayOf(std::uint8_t b, std::uint8_t g, std::uint8_t r)
{
    return std::uint8_t((77u * r + 150u * g + 29u * b + 128u) >> 8);
}

// A premultiplied channel composited on white: min(p, a) + (255 - a).
// Transparent paper becomes white, not black, when an image with alpha is
// read as gray; a colour above its alpha counts as alpha, so nothing wraps.
constexpr std::uint8_t onWhite(std::uint8_t p, std::uint8_t a) { return std::uint8_t((p < a ? p : a) + (255u - a)); }

// A palette entry: blue, green, red, alpha.
using PaletteEntry = std::array<std::uint8_t, 4>;

// Palette indices to BGRA32 (straight). An index beyond the palette's
// count gives opaque black, as if the missing entries were black.
void expandPaletteRow(const std::uint8_t* indices, std::size_t width, const PaletteEntry* palette,
                      std::size_t paletteCount, std::uint8_t* bgra);

// Converts width pixels from one layout to another. Same layouts copy; the
// rules between them:
//   to straight BGRA  gray g -> (g, g, g, 255); gray+alpha (g, a) -> (g, g, g, a);
//                     BGR24 and BGR32 get alpha 255 (BGR32's fourth byte is ignored);
//                     premultiplied -> unpremultiply().
//   to premultiplied  straight -> premultiply(); opaque layouts unchanged.
//   to BGR24, BGR32   the straight colour with alpha dropped; BGR32's fourth
//                     byte is written 255.
//   to gray           opaque colour -> grayOf(); with alpha: premultiply,
//                     onWhite() per channel, then grayOf() (gray+alpha likewise).
void convertRow(PixelFormat from, const std::uint8_t* src, PixelFormat to, std::uint8_t* dst, std::size_t width);

} // namespace Kestrova::OS::Image
