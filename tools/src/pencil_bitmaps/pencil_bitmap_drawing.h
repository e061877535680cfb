// The 30 pencil bitmaps: 144 x 144 grey levels (0 black, 255 white), each a
// pencil tip of diameter n = 1 .. 15 at nine times the stamp's resolution,
// centred on pixel (71, 71). Hard tips are a black disc of diameter 9n;
// soft tips shade the same footprint from black at the centre to white at
// the rim along a fixed profile of the distance over the radius 4.5 n.
// Numbers 4608 + n - 1 are the soft tips, 4624 + n - 1 the hard ones.
//
// Standard headers only: the generator and the tests draw with it.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace PencilBitmapDrawing {

constexpr int side = 144;
constexpr int centre = 71;
constexpr std::uint32_t firstSoft = 4608;
constexpr std::uint32_t firstHard = 4624;

// The diameter of a bitmap number, 0 when the number names none.
inline int diameterOf(std::uint32_t number)
{
    if (number >= firstSoft && number < firstSoft + 15)
        return int(number - firstSoft) + 1;
    if (number >= firstHard && number < firstHard + 15)
        return int(number - firstHard) + 1;
    return 0;
}

// Grey level of the soft profile at distance / radius q.
inline std::uint8_t softLevel(double q)
{
    static constexpr std::array<double, 11> levels{0, 2, 5, 10, 20, 45, 83, 135, 194, 238, 253};
    if (q >= 1.05)
        return 255;
    if (q >= 1.0)
        return std::uint8_t(std::lround(253.0 + (q - 1.0) / 0.05 * 2.0));
    const double at = q * 10.0;
    const int i = int(at);
    const double f = at - i;
    return std::uint8_t(std::lround(levels[std::size_t(i)] * (1.0 - f) + levels[std::size_t(i) + 1] * f));
}

// Rows top first, side bytes each; empty for a number that names none.
inline std::vector<std::uint8_t> draw(std::uint32_t number)
{
    const int n = diameterOf(number);
    if (n == 0)
        return {};
    const bool soft = number < firstHard;
    const double radius = 4.5 * n;
    std::vector<std::uint8_t> rows(std::size_t(side) * side, 255);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double d = std::hypot(double(x - centre), double(y - centre));
            std::uint8_t& p = rows[std::size_t(y) * side + std::size_t(x)];
            if (soft)
                p = d <= radius ? softLevel(d / radius) : 255;
            else
                p = d <= radius ? 0 : 255;
        }
    }
    return rows;
}

} // namespace PencilBitmapDrawing
