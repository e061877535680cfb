// D2DCheckerBrush: a bitmap brush repeating a D2DCheckerBitmap tile. It has
// no transform of its own, so the board is anchored at the target's origin
// and its cells keep their size in target pixels at every zoom. To show new
// colours or a new cell the owner destroys it; the next Create builds it
// again (repainting the tile only when needed).
//
// The colour-pair helpers: DeriveShadeColors makes a (lighter, darker) pair
// from one colour, PremultiplyColorPair and CopyColorPair hand it on.
#pragma once

#include "afx/d2d/brush.h"
#include "d2d/d2dresource/d2dcheckerbitmap.h"

#include <array>
#include <cstdint>

namespace Kestrova {

class D2DCheckerBrush : public CD2DBrush {
public:
    D2DCheckerBrush(CRenderTarget* target, const std::uint32_t* color1, const std::uint32_t* color2,
                    const std::int32_t* cellSize, const D2D1_BITMAP_PROPERTIES& tileProperties,
                    const D2D1_BITMAP_BRUSH_PROPERTIES& brushProperties);

    HRESULT Create(CRenderTarget* target) override;
    // Releases the brush and the tile.
    void Destroy() override;

    const std::uint32_t* color1;
    const std::uint32_t* color2;
    const std::int32_t* cellSize;
    D2DCheckerBitmap checkerBitmap;
    D2D1_BITMAP_BRUSH_PROPERTIES brushProperties;
};

// A pair of packed B, G, R, A colours: first and second.
using ColorPair = std::array<std::uint32_t, 2>;

// The pair for a checker of base: base's alpha less reduction (down to 0);
// when the larger of its blue and red bytes is 127 or more, (base, base less
// 16 per colour byte); otherwise (base plus k per colour byte up to 255,
// base) with k = (127 - that byte) / 3, at least 16. Green takes no part in
// the choice.
void DeriveShadeColors(ColorPair& pair, const std::uint32_t& base, const std::uint8_t& reduction);
// The same for an opaque colour of the three bytes.
void DeriveShadeColorsRGB(ColorPair& pair, const std::uint8_t& red, const std::uint8_t& green, const std::uint8_t& blue,
                          const std::uint8_t& reduction);
// With premultiply set each colour premultiplied on its own (alpha 0 gives
// 0, alpha 255 the colour, else each colour byte (value * (alpha + 1)) / 256),
// else unchanged.
void PremultiplyColorPair(const ColorPair& pair, std::uint32_t& first, std::uint32_t& second, const bool& premultiply);
void CopyColorPair(const ColorPair& pair, std::uint32_t& first, std::uint32_t& second);

} // namespace Kestrova
