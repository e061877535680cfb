// Pixel layouts that the codec layer reads, writes and converts between.
// Every multi-channel layout keeps its bytes in the order blue, green, red,
// alpha in memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Kestrova::OS::Image {

enum class PixelFormat : std::uint8_t {
    Gray8,      // one byte of gray
    GrayAlpha8, // gray, alpha (straight)
    BGR24,      // blue, green, red
    BGR32,      // blue, green, red, a fourth byte that carries nothing
    BGRA32,     // blue, green, red, alpha (straight)
    PBGRA32,    // blue, green, red premultiplied by alpha, alpha
};

constexpr std::size_t bytesPerPixel(PixelFormat f)
{
    switch (f) {
    case PixelFormat::Gray8: return 1;
    case PixelFormat::GrayAlpha8: return 2;
    case PixelFormat::BGR24: return 3;
    case PixelFormat::BGR32:
    case PixelFormat::BGRA32:
    case PixelFormat::PBGRA32: return 4;
    }
    return 0;
}

constexpr bool carriesAlpha(PixelFormat f)
{
    return f == PixelFormat::GrayAlpha8 || f == PixelFormat::BGRA32 || f == PixelFormat::PBGRA32;
}

} // namespace Kestrova::OS::Image
