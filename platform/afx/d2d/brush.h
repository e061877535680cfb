// The brushes of the class library's Direct2D wrappers, on QBrush:
// - CD2DBrush: the resource that holds a brush (opacity and transform of
//   its own); derived classes, the program's own too, set m_pBrush in
//   Create;
// - CD2DSolidColorBrush: one colour (straight alpha);
// - CD2DBitmapBrush: a bitmap repeated by its extend modes with nearest or
//   linear sampling. Like every brush it is anchored at the target's origin
//   under the target's transform (then its own), not at the shape it fills.
//   Wrap repeats the tile, mirror repeats it mirrored; clamp is drawn as
//   wrap (the program's bitmap brushes all wrap).
#pragma once

#include "afx/d2d/render_target.h"

#include <QBrush>
#include <QTransform>

struct D2DBrushState {
    QBrush brush;
    FLOAT opacity = 1;
    QTransform transform; // the brush's own, before the target's
    bool smooth = false;  // linear sampling of a bitmap brush
};
using D2DBrushStatePtr = std::shared_ptr<D2DBrushState>;

class CD2DBrush : public CD2DResource {
public:
    CD2DBrush(CRenderTarget* target, const D2D1_BRUSH_PROPERTIES* properties = nullptr, bool autoDestroy = true);
    ~CD2DBrush() override;

    void Destroy() override { m_pBrush.reset(); }
    bool IsValid() const override { return m_pBrush != nullptr; }
    const D2DBrushStatePtr& Get() const { return m_pBrush; }

    void SetOpacity(FLOAT opacity);
    FLOAT GetOpacity() const { return properties_.opacity; }
    void SetTransform(const D2D1_MATRIX_3X2_F& transform);

protected:
    D2D1_BRUSH_PROPERTIES properties_;
    D2DBrushStatePtr m_pBrush;
};

class CD2DSolidColorBrush : public CD2DBrush {
public:
    CD2DSolidColorBrush(CRenderTarget* target, D2D1_COLOR_F colour, const D2D1_BRUSH_PROPERTIES* properties = nullptr,
                        bool autoDestroy = true);
    HRESULT Create(CRenderTarget* target) override;
    void SetColor(D2D1_COLOR_F colour);
    D2D1_COLOR_F GetColor() const { return colour_; }

private:
    D2D1_COLOR_F colour_;
};

class CD2DBitmapBrush : public CD2DBrush {
public:
    CD2DBitmapBrush(CRenderTarget* target, const D2D1_BITMAP_BRUSH_PROPERTIES* bitmapProperties = nullptr,
                    const D2D1_BRUSH_PROPERTIES* properties = nullptr, bool autoDestroy = true);
    // The bitmap to repeat (not owned; it must be valid at Create).
    void SetBitmap(CD2DBitmap* bitmap) { bitmap_ = bitmap; }
    HRESULT Create(CRenderTarget* target) override;

private:
    D2D1_BITMAP_BRUSH_PROPERTIES bitmapProperties_;
    CD2DBitmap* bitmap_ = nullptr;
};
