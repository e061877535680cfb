// GetContrastColor: the colour of text or lines drawn on a colour, white on
// dark colours and on light saturated reds, blues and magentas, black on
// the other light colours. By the colour's HSV components (each 0..1, hue
// in turns): white when value < 0.66, or when saturation >= 0.5 and hue
// < 0.12 or > 0.52; black otherwise.
#pragma once

#include "afx/d2d/d2d_types.h"
#include "lib/simd/color/color32fx4.h"

namespace Kestrova {

// opaque: the colour's red, green and blue at alpha 1; contrast: white or
// black, opaque.
void GetContrastColor(const SIMD::Color32fx4& colour, D2D1_COLOR_F& opaque, D2D1_COLOR_F& contrast);

} // namespace Kestrova
