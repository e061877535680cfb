// The view's device bitmaps:
// - D2DBmp32: the whole current image at 1:1. It stands on the image's own
//   rows (the facade's no-copy form, so an update copies nothing) unless
//   the black-mask form is shown, which is composed into a copy. Layered
//   view data (a time-sheet frame) draws every slot into one canvas.
// - D2DScaledBitmap: the client-sized display bitmap at the current zoom,
//   resampled from a D2DBmp32 in one nearest pass (1:1 and 150 % up), two
//   bilinear passes through a twice-size target (below 150 %, but not at
//   1), or three through four- and twice-size targets (below 50 %); the
//   margins outside the image are opaque black.
// - D2DSharedBmp32: the pixels of another D2DBmp32 on a second target.
#pragma once

#include "d2d/d2dresource/d2dbitmapbase.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Kestrova {

class D2DViewData;
class D2DScaledBitmapData;
class ViewBitmap;

inline constexpr unsigned idPremultipliedImageInvalid = 6570;
inline constexpr unsigned idBitmapInvalidAtUpdate = 6571;
inline constexpr unsigned idLayoutPending = 6581;
inline constexpr unsigned idSourceBitmapNull = 4295;
inline constexpr unsigned idSourceBitmapInvalid = 4296;

class D2DBmp32 : public D2DBitmapBase {
public:
    D2DBmp32(CRenderTarget* target, D2DViewData* viewData, const bool* blackMask, bool usePaste);

    HRESULT Create(CRenderTarget* target) override;
    // Copies the rectangle (inclusive, image pixels) of the current image
    // into the bitmap; S_OK without work outside the image.
    HRESULT UpdateRect(const SIMD::Rect& rect);
    // The black-mask form of the rectangle of a slot's image: a line image
    // turns every pixel but 0 opaque black, any other its colours black
    // under its own alpha. Pixels are (width x height) words.
    bool ComposeBlackMask(std::vector<std::uint32_t>& out, const std::uint32_t& index, const SIMD::Rect& rect);

private:
    const ViewBitmap* imageOf(std::uint32_t index) const;
    HRESULT createLayered(CRenderTarget* target);

    D2DViewData* viewData_;
    const bool* blackMask_;
    bool usePaste_;
};

class D2DScaledBitmap : public D2DBitmapBase {
public:
    D2DScaledBitmap(CRenderTarget* target, const std::unique_ptr<D2DBmp32>* source, D2DScaledBitmapData* zoom);

    HRESULT Create(CRenderTarget* target) override;

private:
    const std::unique_ptr<D2DBmp32>* source_;
    D2DScaledBitmapData* zoom_;
};

class D2DSharedBmp32 : public D2DBitmapBase {
public:
    explicit D2DSharedBmp32(CRenderTarget* target);
    // Only made through CreateShared.
    HRESULT Create(CRenderTarget*) override { return E_FAIL; }
    HRESULT CreateShared(CRenderTarget* target, const std::unique_ptr<D2DBmp32>* source);
};

} // namespace Kestrova
