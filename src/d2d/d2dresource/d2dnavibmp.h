// The navigator's pictures of the active view:
// - D2DNaviBmp: the view's whole image (shared into the navigator's target)
//   stretched to twice the navigator's client size with linear sampling;
// - D2DNaviSelectBmp: the view's selection or mask outline in the
//   navigator's pixels, with the look of the view's display. It is kept
//   while the display's figure count, area, line width, look and colours
//   stay as they were at its last build.
#pragma once

#include "d2d/d2dresource/d2dbitmapbase.h"
#include "d2d/d2dresource/d2dbmp32.h"

#include "afx/d2d/render_target.h"

#include <cstdint>
#include <memory>

namespace Kestrova {

class D2DView;
class D2DViewSelect;

inline constexpr unsigned idNaviClientEmpty = 6575;
inline constexpr unsigned idNaviDoubleClientEmpty = 6576;
inline constexpr unsigned idNaviSourceNull = 6577;
inline constexpr unsigned idNaviSourceInvalid = 6578;
inline constexpr unsigned idNaviSourceEmpty = 6579;
inline constexpr unsigned idLinePathFailed = 6439;
inline constexpr unsigned idSimplifyFailed = 6440;
inline constexpr unsigned idCombineFailed = 6441;

class D2DNaviBmp : public D2DBitmapBase {
public:
    explicit D2DNaviBmp(CRenderTarget* target);
    // Only made through CreateScaled.
    HRESULT Create(CRenderTarget*) override { return E_FAIL; }
    HRESULT CreateScaled(CRenderTarget* target, const std::unique_ptr<D2DSharedBmp32>* source,
                         const std::int32_t& width, const std::int32_t& height);
};

// The view's mask display when isMask, else its selection display; none
// without a view.
D2DViewSelect* GetSelect(D2DView* const* view, const bool& isMask);

class D2DNaviSelectBmp : public D2DBitmapBase {
public:
    // The flag, the size, the line scale and untransformed are copied; the
    // snapshot of the display is taken at once.
    D2DNaviSelectBmp(CRenderTarget* target, D2DView* const* view, const bool* isMask, const D2DStrokeStyle* strokeStyle,
                     const D2D1_MATRIX_3X2_F& naviTransform, const std::int32_t* width, const std::int32_t* height,
                     const float* lineScale, const bool* untransformed);

    HRESULT Create(CRenderTarget* target) override;
    // Kept when nothing it shows changed, else rebuilt.
    HRESULT Refresh(CRenderTarget* target);

    D2DView* const* d2dView_;
    bool isMask_;
    const D2DStrokeStyle* strokeStyle;
    D2D1_MATRIX_3X2_F naviTransform;
    std::int32_t width;
    std::int32_t height;
    float lineScale;
    bool untransformed;
    std::int32_t figureCount = 0;
    D2DViewSelect* display = nullptr;
    float lineWidth = 0.0f;
    bool fillOn = false;
    bool fillWithPattern = false;
    bool outlineOn = false;
    bool animated = false;
    D2D1_COLOR_F baseColor{0, 0, 0, 1};
    D2D1_COLOR_F dashColor{1, 1, 1, 1};
    D2D1_COLOR_F fillColor{0, 0, 1, 1};
    D2D1_MATRIX_3X2_F identity;
    // The display's outline rebuilds and shrinks at the snapshot: a changed
    // area with as many figures still rebuilds the picture.
    std::uint64_t areaGeneration = 0;

private:
    void TakeSnapshot();
};

} // namespace Kestrova
