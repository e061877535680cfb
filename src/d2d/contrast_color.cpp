/*
 * Picks black or white from a colour's HSV components and copies its RGB at full alpha.
 */
#include "d2d/contrast_color.h"

namespace Kestrova {

void GetContrastColor(const SIMD::Color32fx4& colour, D2D1_COLOR_F& opaque, D2D1_COLOR_F& contrast)
{
    const auto& rgba = colour.color.rgba;
    const auto& hsva = colour.color.hsva;
    opaque = D2D1::ColorF(rgba.red(), rgba.green(), rgba.blue(), 1.0f);
    const float hue = hsva.hue();
    // Pure red (value 1, saturation 1, hue 0) gets white; pure yellow, with hue 1/6, gets black.
    const bool white = hsva.value() < 0.66f || (hsva.saturation() >= 0.5f && (hue < 0.12f || hue > 0.52f));
    // Built from the packed values 0xFFFFFF and 0x000000, byte / 255.
    const float level = white ? float(0xFF) / 255.0f : 0.0f;
    contrast = D2D1::ColorF(level, level, level, 1.0f);
}

} // namespace Kestrova
