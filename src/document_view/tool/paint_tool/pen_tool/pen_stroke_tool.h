// The freehand stroke shared by the pens and the pencil: one stroke from
// press to release is one paint operation, and so one undo step. The
// tool's stroke worker stamps the samples after the first on its own
// thread; each paint step hands the worker the samples of the latest
// event and takes back the rectangle the worker has stamped since the last
// step, and the last step waits until the worker has drained.
//
// The stroke state selects the paint step: 1 pressed (stamp the first
// sample), 2 drawing (queue the drag's samples), 3 ending (queue the last
// samples and wait), 0 idle (no step). A step that fails ends the worker's
// stroke, so nothing is stamped after it, and adds what the stroke stamped
// to the dirty rectangle: the aborted operation then commits the stroke so
// far as one undo step.
#pragma once

#include "document_view/tool/paint_tool/toolpaintobject.h"

#include "lib/simd/image/class/pen/pen_thread.h"

#include <cstdint>

namespace Kestrova {

template <class Images>
class PenStrokeTool : public PaintObject {
public:
    ~PenStrokeTool() override;

    bool IsPenTool() const override { return true; }
    bool Activate() override;
    void OnLButtonDown() override;
    bool OnLButtonDrag() override;
    void OnLButtonUp() override;
    void OnHover() override;
    // A stroke cut short by a second button or press is committed, not
    // thrown away.
    void Cancel() override { OnLButtonUp(); }

    const std::int32_t& strokeState() const { return strokeState_; }
    SIMD::PenThreadBase<Images>& worker() { return worker_; }

protected:
    // source and line name the tool's reports.
    PenStrokeTool(D2DView* view, D2DViewData* viewData, CRgn* region, const char* source, int line);

    bool PaintRect(SIMD::Rect& rect) override;
    // The colour and size of the stroke, at its press.
    virtual void SetStrokeParameters() = 0;
    // The worker call of the stroke state; rect takes what was stamped.
    virtual bool StrokeStep(SIMD::Rect& rect);

    SIMD::PenThreadBase<Images> worker_;
    std::int32_t strokeState_ = 0;

private:
    const char* source_;
    int line_;
};

extern template class PenStrokeTool<SIMD::PenImages>;
extern template class PenStrokeTool<SIMD::PencilImages>;

} // namespace Kestrova
