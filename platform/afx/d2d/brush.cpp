/*
 * Keeps a brush's settings apart from the state made for drawing, so they outlive Destroy. Create
 * passes them to the render target, which fills m_pBrush. A setter writes the stored copy first
 * and then the live state if there is one, so it works both before and after Create.
 */
#include "afx/d2d/brush.h"

#include "afx/d2d/bitmap.h"

#include <algorithm>

namespace {
QTransform qtTransform(const D2D1_MATRIX_3X2_F& m) { return {m._11, m._12, m._21, m._22, m._31, m._32}; }
} // namespace

CD2DBrush::CD2DBrush(CRenderTarget* target, const D2D1_BRUSH_PROPERTIES* properties, bool autoDestroy)
    : CD2DResource(target, autoDestroy)
{
    if (properties)
        properties_ = *properties;
}

CD2DBrush::~CD2DBrush() = default;

void CD2DBrush::SetOpacity(FLOAT opacity)
{
    properties_.opacity = std::clamp(opacity, 0.f, 1.f);
    if (m_pBrush)
        m_pBrush->opacity = properties_.opacity;
}

void CD2DBrush::SetTransform(const D2D1_MATRIX_3X2_F& transform)
{
    properties_.transform = transform;
    if (m_pBrush)
        m_pBrush->transform = qtTransform(transform);
}

CD2DSolidColorBrush::CD2DSolidColorBrush(CRenderTarget* target, D2D1_COLOR_F colour,
                                         const D2D1_BRUSH_PROPERTIES* properties, bool autoDestroy)
    : CD2DBrush(target, properties, autoDestroy), colour_(colour)
{
}

HRESULT CD2DSolidColorBrush::Create(CRenderTarget* target)
{
    if (m_pBrush)
        return S_OK;
    if (!target)
        return E_FAIL;
    return target->CreateSolidColorBrush(colour_, &properties_, &m_pBrush);
}

void CD2DSolidColorBrush::SetColor(D2D1_COLOR_F colour)
{
    colour_ = colour;
    // colour_ keeps the value as given while the QBrush gets it limited to 0..1: a red of 1.5 is
    // set as 1, but GetColor still answers 1.5.
    if (m_pBrush)
        m_pBrush->brush.setColor(QColor::fromRgbF(std::clamp(colour.r, 0.f, 1.f), std::clamp(colour.g, 0.f, 1.f),
                                                  std::clamp(colour.b, 0.f, 1.f), std::clamp(colour.a, 0.f, 1.f)));
}

CD2DBitmapBrush::CD2DBitmapBrush(CRenderTarget* target, const D2D1_BITMAP_BRUSH_PROPERTIES* bitmapProperties,
                                 const D2D1_BRUSH_PROPERTIES* properties, bool autoDestroy)
    : CD2DBrush(target, properties, autoDestroy)
{
    if (bitmapProperties)
        bitmapProperties_ = *bitmapProperties;
}

HRESULT CD2DBitmapBrush::Create(CRenderTarget* target)
{
    // An existing brush is kept, so a bitmap set after Create is taken up only after Destroy and
    // another Create.
    if (m_pBrush)
        return S_OK;
    if (!target || !bitmap_)
        return E_FAIL;
    // A bitmap not yet made is made here on the same target; its error is passed on and m_pBrush
    // stays empty.
    if (!bitmap_->IsValid())
        if (HRESULT hr = bitmap_->Create(target); FAILED(hr))
            return hr;
    return target->CreateBitmapBrush(bitmap_->Get(), bitmapProperties_, &properties_, &m_pBrush);
}
