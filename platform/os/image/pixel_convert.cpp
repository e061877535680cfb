/*
 * Converts a row of pixels between layouts and expands palette indices to four-byte pixels.
 * convertRow copies a row whose layout stays the same; otherwise it picks a loop compiled for that
 * pair of layouts, so the choice is made once per row and not per pixel. Pairs without a shortcut
 * go through Straight, which load fills and store writes out. The only shared state is a constant
 * table.
 */
#include "os/image/pixel_convert.h"

#include <array>
#include <cstring>

namespace Kestrova::OS::Image {

namespace {

// unpremultiply() for every (alpha, value), built at compile time: the
// division per channel is the cost of writing premultiplied images straight.
constexpr std::array<std::uint8_t, 65536> makeUnpremultiplyTable()
{
    std::array<std::uint8_t, 65536> t{};
    // Alpha selects a block of 256 entries and the value a place in it; unpremultiplyFast relies
    // on this order.
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned p = 0; p < 256; ++p)
            t[a * 256 + p] = unpremultiply(std::uint8_t(p), std::uint8_t(a));
    return t;
}
constexpr std::array<std::uint8_t, 65536> unpremultiplyTable = makeUnpremultiplyTable();

inline std::uint8_t unpremultiplyFast(std::uint8_t p, std::uint8_t a)
{
    // Alpha 128 with value 64 reads entry 128 * 256 + 64 = 32832.
    return unpremultiplyTable[unsigned(a) * 256 + p];
}

// premultiply() on a whole B, G, R, A word: blue and red in one product,
// green in another; each 8-bit field times at most 256 fits its 16 bits.
inline std::uint32_t premultiplyWord(std::uint32_t v)
{
    // Multiplying by alpha + 1 lets the shift by 8 stand in for a division by 255: alpha 255
    // returns the value unchanged, alpha 0 gives 0, and 200 at alpha 127 gives 200 * 128 >> 8 =
    // 100.
    const std::uint32_t a = v >> 24, m = a + 1;
    // The mask after the shift removes red's fraction bits, which would otherwise land in green's
    // byte.
    const std::uint32_t br = (((v & 0x00FF00FFu) * m) >> 8) & 0x00FF00FFu;
    const std::uint32_t g = (((v & 0x0000FF00u) * m) >> 8) & 0x0000FF00u;
    return br | g | (a << 24);
}

// The common form between two layouts: colour not multiplied by alpha, with alpha 255 for layouts
// that have none.
struct Straight {
    std::uint8_t b, g, r, a;
};

// The last branch takes every layout not named above it as PBGRA32, so a new layout needs its own
// branch here and in store.
template <PixelFormat F>
inline Straight load(const std::uint8_t* p)
{
    if constexpr (F == PixelFormat::Gray8)
        return {p[0], p[0], p[0], 255};
    else if constexpr (F == PixelFormat::GrayAlpha8)
        return {p[0], p[0], p[0], p[1]};
    else if constexpr (F == PixelFormat::BGR24 || F == PixelFormat::BGR32)
        return {p[0], p[1], p[2], 255};
    else if constexpr (F == PixelFormat::BGRA32)
        return {p[0], p[1], p[2], p[3]};
    else
        return {unpremultiplyFast(p[0], p[3]), unpremultiplyFast(p[1], p[3]), unpremultiplyFast(p[2], p[3]), p[3]};
}

// Gray8 cannot hold alpha, so a translucent pixel is laid over white first. BGR24 and BGR32 just
// drop alpha and keep the straight colour.
template <PixelFormat F>
inline void store(const Straight& s, std::uint8_t* p)
{
    if constexpr (F == PixelFormat::Gray8) {
        if (s.a == 255)
            p[0] = grayOf(s.b, s.g, s.r);
        else
            p[0] = grayOf(onWhite(premultiply(s.b, s.a), s.a), onWhite(premultiply(s.g, s.a), s.a),
                          onWhite(premultiply(s.r, s.a), s.a));
    } else if constexpr (F == PixelFormat::GrayAlpha8) {
        // Alpha is stored beside it, so the gray comes from the straight colour with no white
        // mixed in.
        p[0] = grayOf(s.b, s.g, s.r);
        p[1] = s.a;
    } else if constexpr (F == PixelFormat::BGR24) {
        p[0] = s.b, p[1] = s.g, p[2] = s.r;
    } else if constexpr (F == PixelFormat::BGR32) {
        p[0] = s.b, p[1] = s.g, p[2] = s.r, p[3] = 255;
    } else if constexpr (F == PixelFormat::BGRA32) {
        p[0] = s.b, p[1] = s.g, p[2] = s.r, p[3] = s.a;
    } else {
        p[0] = premultiply(s.b, s.a), p[1] = premultiply(s.g, s.a), p[2] = premultiply(s.r, s.a), p[3] = s.a;
    }
}

constexpr bool opaqueLayout(PixelFormat f) { return !carriesAlpha(f); }

// Each pixel is read in full before it is written, so dst may equal src as long as a target pixel
// is no wider than a source pixel; a wider one would overwrite pixels still to be read.
template <PixelFormat From, PixelFormat To>
void convertLoop(const std::uint8_t* src, std::uint8_t* dst, std::size_t width)
{
    constexpr std::size_t sb = bytesPerPixel(From), db = bytesPerPixel(To);
    for (std::size_t x = 0; x < width; ++x, src += sb, dst += db) {
        if constexpr (opaqueLayout(From) && To == PixelFormat::PBGRA32) {
            // Alpha 255 premultiplies to itself: the straight store says the same, faster.
            store<PixelFormat::BGRA32>(load<From>(src), dst);
        } else if constexpr (From == PixelFormat::BGRA32 && To == PixelFormat::PBGRA32) {
            // Going through memcpy spares the rows any need for four-byte alignment.
            std::uint32_t v;
            std::memcpy(&v, src, 4); // bytes B, G, R, A: little-endian word 0xAARRGGBB
            v = premultiplyWord(v);
            std::memcpy(dst, &v, 4);
        } else if constexpr (From == PixelFormat::PBGRA32 && To == PixelFormat::Gray8) {
            // Already premultiplied: composite on white directly.
            const std::uint8_t a = src[3];
            dst[0] = grayOf(onWhite(src[0], a), onWhite(src[1], a), onWhite(src[2], a));
        } else {
            store<To>(load<From>(src), dst);
        }
    }
}

using RowFn = void (*)(const std::uint8_t*, std::uint8_t*, std::size_t);

template <PixelFormat From>
RowFn pickTo(PixelFormat to)
{
    switch (to) {
    case PixelFormat::Gray8: return convertLoop<From, PixelFormat::Gray8>;
    case PixelFormat::GrayAlpha8: return convertLoop<From, PixelFormat::GrayAlpha8>;
    case PixelFormat::BGR24: return convertLoop<From, PixelFormat::BGR24>;
    case PixelFormat::BGR32: return convertLoop<From, PixelFormat::BGR32>;
    case PixelFormat::BGRA32: return convertLoop<From, PixelFormat::BGRA32>;
    case PixelFormat::PBGRA32: return convertLoop<From, PixelFormat::PBGRA32>;
    }
    return nullptr;
}

// Two switches turn the run-time pair into template arguments: this one fixes the source, pickTo
// the target. convertRow calls the result without a null check, so a new layout needs a case in
// both.
RowFn pick(PixelFormat from, PixelFormat to)
{
    switch (from) {
    case PixelFormat::Gray8: return pickTo<PixelFormat::Gray8>(to);
    case PixelFormat::GrayAlpha8: return pickTo<PixelFormat::GrayAlpha8>(to);
    case PixelFormat::BGR24: return pickTo<PixelFormat::BGR24>(to);
    case PixelFormat::BGR32: return pickTo<PixelFormat::BGR32>(to);
    case PixelFormat::BGRA32: return pickTo<PixelFormat::BGRA32>(to);
    case PixelFormat::PBGRA32: return pickTo<PixelFormat::PBGRA32>(to);
    }
    return nullptr;
}

} // namespace

void expandPaletteRow(const std::uint8_t* indices, std::size_t width, const PaletteEntry* palette,
                      std::size_t paletteCount, std::uint8_t* bgra)
{
    for (std::size_t x = 0; x < width; ++x, bgra += 4) {
        const std::size_t i = indices[x];
        // An index outside the palette becomes opaque black instead of reading past the entries:
        // with 16 entries, index 20 gives 0, 0, 0, 255.
        if (i < paletteCount)
            std::memcpy(bgra, palette[i].data(), 4);
        else
            bgra[0] = bgra[1] = bgra[2] = 0, bgra[3] = 255;
    }
}

void convertRow(PixelFormat from, const std::uint8_t* src, PixelFormat to, std::uint8_t* dst, std::size_t width)
{
    // BGR32's fourth byte carries nothing, so BGR32 to BGR32 still writes 255.
    if (from == to && from != PixelFormat::BGR32) {
        // memmove, unlike memcpy, allows the two rows to overlap.
        std::memmove(dst, src, width * bytesPerPixel(from));
        return;
    }
    pick(from, to)(src, dst, width);
}

} // namespace Kestrova::OS::Image
