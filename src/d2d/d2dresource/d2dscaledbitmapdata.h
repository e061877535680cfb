// D2DScaledBitmapData: the zoom and scroll state of one view engine. It
// keeps the scale with its limits, the image point shown at the centre of
// the client area and the client and image geometry, and derives on demand
// (UpdateLayout) the visible part of the image, where it lies in the client
// area, the sizes of the intermediate targets of small scales, the strips
// outside the image and the image-to-client transforms. Also the zoom table
// and its steps, the process-wide zoom limits and the key and page steps.
//
// Units: image pixels for scrollPos, sourceRect and the steps; client
// (device) pixels for clientSize, displayRect and the margins.
#pragma once

#include "afx/d2d/d2d_types.h"
#include "lib/simd/coordinate/coordinate_f32x4.h"
#include "lib/simd/coordinate/coordinate_i32x4.h"

#include <array>
#include <cstdint>
#include <set>

namespace Kestrova {

class D2DScaledBitmapData {
public:
    // The zoom table, ascending; every scale of a step lands on one of them.
    static constexpr std::size_t zoomTableSize = 42;
    static const std::array<float, zoomTableSize> zoomTable;

    D2DScaledBitmapData();
    virtual ~D2DScaledBitmapData();
    D2DScaledBitmapData(const D2DScaledBitmapData&) = delete;
    D2DScaledBitmapData& operator=(const D2DScaledBitmapData&) = delete;

    // Every member back to its initial value but ignoreMinZoom and the
    // matrices; stays registered.
    void Reset();
    // Recomputes the derived members when layoutDirty is set.
    void UpdateLayout();
    // lineStep (20 client pixels), shiftStep, ctrlStep and the pages.
    void UpdateScrollSteps();

    // out = first then second (row vectors, as the drawing layer applies them).
    static void MultiplyTransform(D2D1_MATRIX_3X2_F& out, const D2D1_MATRIX_3X2_F& first,
                                  const D2D1_MATRIX_3X2_F& second);

    // One table step per 120 units gathered (60 with Shift, flag 0x0004);
    // a negative delta zooms in. Small turns (touchpads send 15 or less) add
    // up in this state until a step is due, the rest is kept for the next
    // turn, and a turn the other way starts again from 0.
    float ZoomByWheel(const float& scale, const std::uint32_t& flags, const std::int16_t& delta);
    static float StepZoomIn(const float& scale, const std::uint32_t& steps);
    static float StepZoomOut(const float& scale, const std::uint32_t& steps);

    // Reads the zoom settings and applies them to every laid-out state.
    static void UpdateZoomLimits();
    // The same from two percentages (the settings' values).
    static void UpdateZoomLimits(const std::int32_t& minPercent, const std::int32_t& maxPercent);
    // Run after the limits were applied (the zoom bars rebuild their lists).
    static inline void (*zoomLimitsApplied)() = nullptr;
    static float globalMinZoom();
    static float globalMaxZoom();
    // Every live state, in address order.
    static const std::set<D2DScaledBitmapData*>& liveScaledBitmaps();

    // The one zoom clamp: below the effective minimum (unless
    // ignoreMinZoom) the minimum, else above the maximum the maximum.
    float ClampScale(float scale) const;
    // scale, then inverseScale, halfInverseScale and layoutDirty.
    void SetScaleValue(float scale);
    // The image's rectangle, float rectangle, size and centre together.
    void SetImageSize(std::int32_t width, std::int32_t height);

    bool layoutDirty = true;
    std::int32_t marginCount = 0;
    bool ignoreMinZoom = false;
    float scale = 1.0f;
    float inverseScale = 1.0f;
    float halfInverseScale = 0.5f;
    float fitWidthScale = 1.0f;
    float fitHeightScale = 1.0f;
    float fitWindowScale = 1.0f;
    float resampleLimitHigh = 1.5f;
    float resampleLimitLow = 0.5f;
    float minZoom = 0.0f;
    float maxZoom = 0.0f;
    SIMD::PointF scrollPos;
    SIMD::PointF clientCentre;
    SIMD::SizeF clientSize;
    SIMD::Rect imageRect;
    SIMD::RectF imageRectF;
    SIMD::SizeF imageSize;
    SIMD::PointF imageCentre;
    D2D1_RECT_F sourceRect{};
    D2D1_SIZE_U stage1PixelSize{};
    D2D1_SIZE_F stage1Size{};
    D2D1_RECT_F stage1Rect{};
    D2D1_SIZE_U stage2PixelSize{};
    D2D1_SIZE_F stage2Size{};
    D2D1_RECT_F stage2Rect{};
    D2D1_RECT_F displayRect{};
    std::array<D2D1_RECT_F, 4> marginRects{};
    D2D1_RECT_F clientRectF{};
    D2D1_MATRIX_3X2_F imageToClient;
    D2D1_MATRIX_3X2_F scaleTransform;
    D2D1_MATRIX_3X2_F originTransform;
    float lineStep = 0.0f;
    float shiftStep = 0.0f;
    float ctrlStep = 0.0f;
    std::int32_t pageWidth = 0;
    std::int32_t pageHeight = 0;

private:
    // The wheel delta gathered and not yet stepped (signed).
    std::int32_t wheelRest_ = 0;
};

} // namespace Kestrova
