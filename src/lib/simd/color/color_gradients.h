// What the colour picker's bar and square need from the colour side: the
// gradient stops of one channel (the bar) and of the two other channels of
// its model (the square), the markers' positions, and the setters the
// picker and the numeric colour dialog call. All of it works on the shown
// colour of a colour object.
#pragma once

#include "lib/simd/color/color32fx4.h"
#include "lib/simd/coordinate/register_types.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace SIMD {

// The channel shown on the bar. Other codes are programming errors.
enum class ColorChannel : std::uint32_t {
    Red = 0,
    Green = 1,
    Blue = 2,
    HsvHue = 8,
    HsvSaturation = 9,
    HsvValue = 10,
    HslHue = 12,
    HslSaturation = 13,
    HslLightness = 14,
    HsiHue = 16,
    HsiSaturation = 17,
    HsiIntensity = 18,
};

// A position and an RGBA colour: the layout a linear gradient brush takes.
struct GradientStop {
    float position;
    float red;
    float green;
    float blue;
    float alpha;
};
static_assert(sizeof(GradientStop) == 5 * sizeof(float));

inline constexpr std::size_t gradientRowStops = 25;
inline constexpr std::size_t gradientSquareRows = 100;

// The bar: one row. The square: 100 rows of 25 stops, row 0 at the top.
using BarStops = std::array<GradientStop, gradientRowStops>;
using SquareStops = std::array<GradientStop, gradientSquareRows * gradientRowStops>;

// The channel's value 0..1 in the shown colour.
float channelValue(const Color32fx4& color, const ColorChannel& channel);
// Sets one channel of the shown colour; refreshes the object on a change.
void setChannelValue(Color32fx4& color, const float& value, const ColorChannel& channel);
// The square position of the shown colour: x the horizontal channel, y one
// minus the vertical channel (y grows downwards).
void squarePoint(float& x, float& y, const Color32fx4& color, const ColorChannel& channel);
// The inverse of squarePoint; the bar's channel keeps its value, alpha 1.
void setFromSquarePoint(Color32fx4& color, const float& x, const float& y, const ColorChannel& channel);
// The shown colour becomes (c1, c2, c3) in the channel's model, alpha 1.
void setComponents(Color32fx4& color, const float& c1, const float& c2, const float& c3, const ColorChannel& channel);

// Rebuilds the bar on every call; lastColor receives the bar's source with
// its channel at 1.
bool buildBarStops(BarStops& barStops, TypeXmmF& lastColor, const Color32fx4& color, const ColorChannel& channel,
                   const bool& parallel);
// Rebuilds the square unless its channel and that channel's value are those
// of the last build; false, nothing touched, then.
bool buildSquareStops(SquareStops& squareStops, float& lastValue, ColorChannel& lastChannel,
                      const ColorChannel& channel, const Color32fx4& color, const bool& parallel);

} // namespace SIMD
