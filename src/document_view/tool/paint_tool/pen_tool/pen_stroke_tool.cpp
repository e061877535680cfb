/*
 * Passes pointer input to a worker thread by way of the paint protocol. The mouse handlers set
 * strokeState_ and call ApplyPaint, which returns here through PaintRect to StrokeStep and its
 * worker call. The state must therefore be right before each ApplyPaint, and the stroke parameters
 * must be set before the press is stamped.
 */
#include "document_view/tool/paint_tool/pen_tool/pen_stroke_tool.h"

#include "common/error/error_msg_dlg.h"
#include "common/error/ladder.h"
#include "common/product/product.h"
#include "common/property/main.h"
#include "d2d/d2dresource/d2dviewbitmap.h"
#include "document_view/tool/paint_tool/tool_error_site.h"

namespace Kestrova {

template <class Images>
PenStrokeTool<Images>::PenStrokeTool(D2DView* view, D2DViewData* viewData, CRgn* region, const char* source, int line)
    : PaintObject(view, viewData, region),
      worker_(&Property::theProp.toolOptions.erase.get(), key_Celvane_MaxBitmapPixel, key_Celvane_MaxBitmapPixel),
      source_(source), line_(line)
{
}

template <class Images>
PenStrokeTool<Images>::~PenStrokeTool() = default;

template <class Images>
bool PenStrokeTool<Images>::Activate()
{
    ViewBitmap& image = currentSet().image;
    return worker_.start(image.image, image.mask);
}

template <class Images>
void PenStrokeTool<Images>::OnLButtonDown()
{
    strokeState_ = 1;
    SetStrokeParameters();
    BeginPaintOnce();
    ApplyPaint();
    // The views draw the brush outline in place of the pointer.
    currentCursor = QCursor(Qt::BlankCursor);
    ApplyCursor();
    // The first step may have been refused or aborted, so painting is read again; with state 0
    // later drags go to ToolObject's handler.
    strokeState_ = painting ? 2 : 0;
}

template <class Images>
bool PenStrokeTool<Images>::OnLButtonDrag()
{
    if (!painting)
        return ToolObject::OnLButtonDrag();
    ApplyPaint();
    RepaintViews();
    return false;
}

template <class Images>
void PenStrokeTool<Images>::OnLButtonUp()
{
    // Cancel also lands here, so a call without a running operation must do no more than clear the
    // state.
    if (painting) {
        strokeState_ = 3;
        ApplyPaint();
        RepaintViews();
        // Comes after the state 3 step, so the commit covers the drained stroke. If that step
        // aborted, this does nothing, and ChooseCursor still replaces the blank cursor.
        FinishPaint();
        ChooseCursor();
    }
    strokeState_ = 0;
}

template <class Images>
void PenStrokeTool<Images>::OnHover()
{
    RepaintViews();
}

template <class Images>
bool PenStrokeTool<Images>::StrokeStep(SIMD::Rect& rect)
{
    switch (strokeState_) {
    case 1: {
        // A mouse press is stamped where the view put it; a pen press keeps
        // its own sample and lets the curve look ahead.
        const bool fromMouse = pressSample.isMouse != 0;
        const SIMD::PointerSample sample =
            fromMouse ? SIMD::PointerSample(pressImagePoint.x(), pressImagePoint.y(), 1.0f) : pressSample;
        worker_.beginStroke(rect, sample, penInverted, !fromMouse);
        return true;
    }
    case 2:
        // An event without batched samples still moves the stroke, by its single current point;
        // state 3 falls back the same way.
        if (sampleBatches.empty())
            worker_.queueSampleAndWait(rect, currentImagePoint);
        else
            worker_.queueBatches(rect, sampleBatches);
        return true;
    case 3:
        if (sampleBatches.empty())
            worker_.endStroke(rect, currentImagePoint);
        else
            worker_.endStrokeWithBatches(rect, sampleBatches);
        return true;
    // False sends ApplyPaint on to PaintRegion, whose default also returns false, and so to
    // AbortPaint.
    default: return false;
    }
}

template <class Images>
bool PenStrokeTool<Images>::PaintRect(SIMD::Rect& rect)
{
    QString errorText;
    bool painted = false;
    if (RunToolStep(errorText, currentSet(), source_, line_, [&] { painted = StrokeStep(rect); }))
        return painted;
    // The worker must not stamp after the abort: its stroke ends here, and
    // what it stamped before and while draining joins the dirty rectangle.
    SIMD::Rect drained;
    RunToolStep(errorText, currentSet(), source_, line_, [&] { worker_.endStroke(drained, currentImagePoint); });
    // ApplyPaint merges the step's rectangle only when PaintRect returns true. On this failing
    // path it must be added here, or AbortPaint could find nothing changed and skip the commit.
    dirtyRect = dirtyRect.united(rect).united(drained);
    theErrDlg.Append(idOpPaintTool, errorText);
    return false;
}

// The template bodies are visible only in this file, so another image type needs its own
// instantiation here and the matching extern line in the header.
template class PenStrokeTool<SIMD::PenImages>;
template class PenStrokeTool<SIMD::PencilImages>;

} // namespace Kestrova
