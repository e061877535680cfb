// CD2DBitmap: a Direct2D bitmap resource, on a QImage (D2DSurface) of
// Format_ARGB32_Premultiplied, or Format_RGB32 when alpha is ignored.
// Empty until made: Create of this class makes a bitmap of the size given at
// construction (transparent), the program's bitmaps override Create and
// Attach what they made with the target's Direct2D calls. Two bitmaps that
// hold the same surface show the same pixels (shared bitmaps).
#pragma once

#include "afx/d2d/render_target.h"

class CD2DBitmap : public CD2DResource {
public:
    explicit CD2DBitmap(CRenderTarget* target, D2D1_SIZE_U size = {}, bool autoDestroy = true);
    ~CD2DBitmap() override;

    HRESULT Create(CRenderTarget* target) override;
    void Destroy() override { surface_.reset(); }
    bool IsValid() const override { return surface_ != nullptr; }

    void Attach(D2DSurfacePtr surface) { surface_ = std::move(surface); }
    D2DSurfacePtr Detach() { return std::move(surface_); }
    const D2DSurfacePtr& Get() const { return surface_; }

    D2D1_SIZE_F GetSize() const;
    D2D1_SIZE_U GetPixelSize() const;
    D2D1_PIXEL_FORMAT GetPixelFormat() const;

    // Copies rows of source into the bitmap at dest (all of it when null).
    // Rows that are the bitmap's own (a wrapped bitmap updated from the rows
    // it stands on) are not copied. E_INVALIDARG: no bitmap, dest outside
    // it, a null source or a pitch below the rectangle's row.
    HRESULT CopyFromMemory(const void* source, UINT32 pitch, const D2D1_RECT_U* dest = nullptr);
    // Copies part of another bitmap (same format).
    HRESULT CopyFromBitmap(const CD2DBitmap* source, const D2D1_POINT_2U* destPoint = nullptr,
                           const D2D1_RECT_U* sourceRect = nullptr);

private:
    D2D1_SIZE_U size_;
    D2DSurfacePtr surface_;
};
