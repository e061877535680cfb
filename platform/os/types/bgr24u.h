// The colour of the tool options, the tools and the colour messages: one
// 32-bit word with red in the low byte, then green, then blue. A non-zero
// top byte means "no colour"; 0xFF000000 is the value of a field that holds
// none. Plain types and standard headers only, so that the raster library
// may include it.
#pragma once

#include <compare>
#include <cstdint>

namespace SIMD {

struct Bgr24u {
    static constexpr std::uint32_t noColorValue = 0xFF000000u;

    constexpr Bgr24u() = default;
    constexpr explicit Bgr24u(std::uint32_t word) : value(word) {}
    static constexpr Bgr24u fromRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
    {
        return Bgr24u(std::uint32_t(red) | std::uint32_t(green) << 8 | std::uint32_t(blue) << 16);
    }
    static constexpr Bgr24u none() { return Bgr24u(noColorValue); }

    constexpr std::uint8_t red() const { return std::uint8_t(value); }
    constexpr std::uint8_t green() const { return std::uint8_t(value >> 8); }
    constexpr std::uint8_t blue() const { return std::uint8_t(value >> 16); }
    // The top byte is 0: the word holds a colour.
    constexpr bool isColor() const { return (value & 0xFF000000u) == 0; }

    constexpr auto operator<=>(const Bgr24u&) const = default;

    std::uint32_t value = noColorValue;
};

static_assert(sizeof(Bgr24u) == 4);

} // namespace SIMD
