// D2DCheckerBitmap: the square tile of a checker brush. Its side is the
// largest multiple of two cells not above 128 pixels, so the wrapped tile
// continues the board without a seam; the top-left cell has the first
// colour. The owner keeps the two colours and the cell (1 to 64 pixels);
// the tile is repainted only when a colour or its side changed.
#pragma once

#include "d2d/d2dresource/d2dbitmapbase.h"
#include "lib/simd/image/class/image_argb32.h"

#include <cstdint>

namespace Kestrova {

inline constexpr unsigned idCheckerImageFailed = 6573;

class D2DCheckerBitmap : public D2DBitmapBase {
public:
    D2DCheckerBitmap(CRenderTarget* target, const std::uint32_t* color1, const std::uint32_t* color2,
                     const std::int32_t* cellSize, const D2D1_BITMAP_PROPERTIES& properties);

    HRESULT Create(CRenderTarget* target) override;
    // Frees the tile too.
    void Destroy() override;

    // The tile side for a cell: 0 for a cell outside 1..64 (no tile).
    static std::int32_t TileSide(std::int32_t cell);

    const std::uint32_t* color1;
    const std::uint32_t* color2;
    const std::int32_t* cellSize;
    std::uint32_t cachedColor1;
    std::uint32_t cachedColor2;
    SIMD::Raster::ImageARGB32 tile;
    D2D1_BITMAP_PROPERTIES properties;
    // Times the tile was painted (kept to show reuse).
    std::uint32_t paintCount = 0;
};

} // namespace Kestrova
