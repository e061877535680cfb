// PaintBucketTest: the bucket tried on a preview image. A click fills the
// clicked area with opaque grey; the next click first gives the pixels the
// last test fill wrote their former colour back, then fills the new area,
// so at most one test area is grey at a time. Only the pixels that fill
// wrote go back (kept as marks), so grey that was in the image before
// stays grey. It reads no setting: neither the paint colour, nor the pen's
// eraser end, nor the paste mode plays a part.
#pragma once

#include "document_view/tool/paint_tool/bucket_tool/test_fill_marks.h"
#include "document_view/tool/paint_tool/bucket_tool/toolpaintbucket.h"

namespace Kestrova {

class PaintBucketTest : public PaintBucket {
public:
    PaintBucketTest(D2DView* view, D2DViewData* viewData, CRgn* region);
    ~PaintBucketTest() override;

    ToolKind GetToolKind() const override { return 0x30; }
    bool UsesPaintColor() const override { return false; }

    // Opaque grey 128, 128, 128.
    static constexpr std::uint32_t testColor = 0xFF808080u;

    const SIMD::Rect& previousTestRect() const { return previousTestRect_; }
    const std::uint32_t& savedColor() const { return savedColor_; }

protected:
    bool BeginPaint() override;
    bool PaintRect(SIMD::Rect& rect) override;

private:
    SIMD::Rect previousTestRect_;
    std::uint32_t savedColor_ = 0;
    TestFillMarks marks_;
};

} // namespace Kestrova
