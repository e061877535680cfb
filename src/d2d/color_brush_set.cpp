/*
 * Unpacks a table of 0xRRGGBB values and alphas into solid brushes, one for each index, all built
 * in the constructor so that operator[] need only dereference.
 */
#include "d2d/color_brush_set.h"

namespace Kestrova {

namespace {

struct BrushColour {
    std::uint32_t rgb;
    float alpha;
};

constexpr BrushColour brushColours[ColorBrushSet::count] = {
    {0xFFFFFF, 1.0f}, {0xFF0000, 1.0f}, {0x008000, 1.0f}, {0x0000FF, 1.0f}, {0x00FFFF, 1.0f},  {0xFF00FF, 1.0f},
    {0xFFFF00, 1.0f}, {0x000000, 1.0f}, {0xFFFFFF, 0.5f}, {0x000000, 0.5f}, {0xFFFFFF, 0.75f}, {0x000000, 1.0f},
};

} // namespace

ColorBrushSet::ColorBrushSet(CRenderTarget* target)
{
    for (std::size_t i = 0; i < count; ++i) {
        const BrushColour& c = brushColours[i];
        // Each byte is divided by 255, so 0x008000 gives a green of 128 / 255, about 0.502. The
        // table's order is the index order the header promises.
        brushes_[i] = std::make_unique<D2DSolidColorBrush>(target,
                                                           D2D1::ColorF(float((c.rgb >> 16) & 0xFF) / 255.0f,
                                                                        float((c.rgb >> 8) & 0xFF) / 255.0f,
                                                                        float(c.rgb & 0xFF) / 255.0f, c.alpha),
                                                           nullptr, false);
    }
}

} // namespace Kestrova
