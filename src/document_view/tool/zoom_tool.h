// ZoomTool: zooms continuously while the left button is dragged sideways.
// The press takes the view's zoom range (its own limits, else the
// process-wide ones, widened to hold the current scale) onto a slider of
// 500 positions on a logarithmic scale; each window pixel to the right is
// one position up, to the left one down, and the view zooms about the
// press point, so the image point under the press stays where it was.
// Vertical movement changes nothing. Cancelling puts back the centre and
// scale of the press.
#pragma once

#include "document_view/tool/toolobject.h"
#include "lib/simd/color/log_scale.h"

#include <cstdint>
#include <memory>

namespace Kestrova {

// The zoom drag's mapping: the log scale over a plain slider position.
class ZoomToolPrivate final : public SIMD::LogScale {
public:
    static constexpr std::int32_t positions = 500;

    ZoomToolPrivate();

    void SetPosition(const std::int32_t& value) { position = value; }
    std::int32_t GetPosition() const { return position; }
    // position := start position + (x - start x), within 0..500, then the
    // log scale reads it.
    void MoveTo(const std::int32_t& x);

    void setSliderPosition(const std::int32_t& value) override { SetPosition(value); }
    std::int32_t sliderPosition() override { return GetPosition(); }

    std::int32_t position = 0;
    std::int32_t startPosition = 0;
    std::int32_t startX = 0;
    float startScale = 0.0f;
    SIMD::PointF startCentre;
};

class ZoomTool : public ToolObject {
public:
    ZoomTool(D2DView* view, D2DViewData* viewData, CRgn* region);
    ~ZoomTool() override;

    ToolKind GetToolKind() const override { return ToolKinds::ZoomTool; }
    // The view keeps the zoom tool until the drag ends.
    bool IsIdle() const override { return !zooming; }

    void OnLButtonDown() override;
    bool OnLButtonDrag() override;
    void OnLButtonUp() override;
    void Cancel() override;

    std::unique_ptr<ZoomToolPrivate> zoomPrivate;
    bool zooming = false;

private:
    // One zoom step to the slider position of window x.
    void StepTo(float x);
};

} // namespace Kestrova
