// Pointer event routing of the tool view: the mouse operations and the pen
// operations that hand the points to the current tool.
#include "d2d/d2dresource/d2dtoolview.h"

namespace Kestrova {

bool D2DToolView::OnSetCursor() { return true; }
bool D2DToolView::OnLButtonDblClk() { return true; }
bool D2DToolView::OnLButtonDown(const CPoint& /*point*/) { return true; }
bool D2DToolView::OnRButtonDown(const CPoint& /*point*/) { return true; }
bool D2DToolView::OnMouseMove(const CPoint& /*point*/) { return true; }
bool D2DToolView::OnLButtonUp(const CPoint& /*point*/) { return true; }
bool D2DToolView::OnRButtonUp(const CPoint& /*point*/) { return true; }
void D2DToolView::OnPenDown(const SIMD::PointerSample& /*sample*/, const bool& /*eraser*/) {}
void D2DToolView::OnPenMove(std::unique_ptr<SIMD::PointerSampleBatch> /*batch*/) {}
void D2DToolView::OnPenUp(std::unique_ptr<SIMD::PointerSampleBatch> /*batch*/) {}
void D2DToolView::OnPenDoubleClick() {}
bool D2DToolView::DetectPenDoubleTap() { return false; }
void D2DToolView::UpdatePenSource(const bool& /*pen*/) {}

} // namespace Kestrova
