/*
 * Paints a two-colour checker tile in memory and uploads it to the render target as a bitmap. The
 * colours and the cell size are read through the owner's pointers at each Create, so these values
 * must outlive the object. Create keeps the memory tile between calls and always uploads a new
 * surface; Destroy drops both.
 */
#include "d2d/d2dresource/d2dcheckerbitmap.h"

#include "common/error/ladder.h"

namespace Kestrova {

namespace {

constexpr const char* checkerSource = "src\\d2d\\d2dresource\\d2dcheckerbitmap";

} // namespace

D2DCheckerBitmap::D2DCheckerBitmap(CRenderTarget* target, const std::uint32_t* first, const std::uint32_t* second,
                                   const std::int32_t* cell, const D2D1_BITMAP_PROPERTIES& bitmapProperties)
    : D2DBitmapBase(target, QStringLiteral("D2DCheckerBitmap")), color1(first), color2(second), cellSize(cell),
      cachedColor1(*first), cachedColor2(*second), tile(true), properties(bitmapProperties)
{
}

std::int32_t D2DCheckerBitmap::TileSide(std::int32_t cell)
{
    // A cell above 64 leaves no room for two cells in 128 pixels; one below
    // 1 would divide by zero.
    if (cell < 1 || cell > 64)
        return 0;
    // Whole pairs of cells only: a cell of 10 gives 128 / 20 = 6 pairs, so 120 pixels; a cell of
    // 64 gives one pair, 128.
    return (128 / (2 * cell)) * (2 * cell);
}

void D2DCheckerBitmap::Destroy()
{
    tile.release();
    D2DBitmapBase::Destroy();
}

HRESULT D2DCheckerBitmap::Create(CRenderTarget* target)
{
    if (!PrepareTarget(target))
        return E_FAIL;
    HRESULT result = E_FAIL;
    bool madeTile = false;
    QString caught;
    const bool ran = RunInErrorLadder(caught, {checkerSource, __LINE__, QString(), QString()}, [&] {
        const std::int32_t side = TileSide(*cellSize);
        if (side == 0) {
            AppendErrorId(idCheckerImageFailed);
            return;
        }
        const auto& source = tile.source();
        bool paint = false;
        // A tile of another side is released first, so that the next test allocates one of the
        // right side.
        if (source.isValid() && (source.width() != side || source.height() != side))
            tile.release();
        if (!tile.source().isValid()) {
            madeTile = true;
            tile.create(SIMD::Size(side, side));
            paint = true;
        }
        // A new tile has no picture yet and is painted even when both colours match the cached
        // ones.
        if (paint || *color1 != cachedColor1 || *color2 != cachedColor2) {
            tile.fillChecker(*color1, *color2, *cellSize);
            cachedColor1 = *color1;
            cachedColor2 = *color2;
            ++paintCount;
        }
        D2DSurfacePtr surface;
        const HRESULT hr = target->CreateBitmap(D2D1::SizeU(UINT32(side), UINT32(side)), tile.source().start(),
                                                UINT32(tile.source().strideBytes()), properties, &surface);
        if (FAILED(hr)) {
            SetError(hr);
            return;
        }
        Attach(std::move(surface));
        result = S_OK;
    });
    if (!ran) {
        AppendErrorText(caught);
        // The image error is added only when this call was making the tile.
        if (madeTile)
            AppendErrorId(idCheckerImageFailed);
        return E_FAIL;
    }
    return result;
}

} // namespace Kestrova
