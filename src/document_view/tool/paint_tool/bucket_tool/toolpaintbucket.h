// PaintBucket: the bucket fill. A click (a release within the drag
// threshold of its press) gives the 4-connected area of exactly the
// clicked pixel's value the pixel value of the paint colour, bounded by
// the selection mask (the selection and the protected colours); with the
// pen's eraser end the fill colour is the transparent colour, written as
// 0. While the image set pastes, the click copies the pasted image's
// connected area of its value at the seed instead. Each click is one paint
// operation and, when it changed pixels, one undo step.
//
// PaintBucket is also the base of the colour change and the bucket test,
// which keep its click and replace the pixel test or the fill.
#pragma once

#include "document_view/tool/paint_tool/toolpaintobject.h"

#include "lib/simd/coordinate/coordinate_i32x4.h"
#include "os/types/bgr24u.h"

#include <cstdint>

namespace Kestrova {

class PaintBucket : public PaintObject {
public:
    PaintBucket(D2DView* view, D2DViewData* viewData, CRgn* region);
    ~PaintBucket() override;

    ToolKind GetToolKind() const override { return 0x10; }
    bool UsesPaintColor() const override { return true; }
    void OnLButtonUp() override;

protected:
    bool BeginPaint() override;
    bool PaintRect(SIMD::Rect& rect) override;

    // The current image point, each coordinate truncated toward zero.
    SIMD::Point SeedPoint() const;
    // The paint colour, or the transparent colour while the pen is inverted.
    SIMD::Bgr24u FillColor() const;
};

} // namespace Kestrova
