// The pen's pointer road of the tool view: pre-translation of the pointer
// and modifier-key messages, calibration at the pen's press, batches from
// the pen's history.
#include "d2d/d2dresource/d2dtoolview.h"

namespace Kestrova {

bool D2DToolView::PreTranslateMessage(MSG* msg) { return D2DView::PreTranslateMessage(msg); }
bool D2DToolView::OnPointerDown(const WPARAM& /*wParam*/) { return false; }
void D2DToolView::OnPointerUpdate(const WPARAM& /*wParam*/) {}
void D2DToolView::OnPointerUp(const WPARAM& /*wParam*/) {}
std::unique_ptr<SIMD::PointerSampleBatch> D2DToolView::BuildPointerBatch(const WPARAM& /*wParam*/) { return nullptr; }

} // namespace Kestrova
