// The editing layer: hover overlay, paste mode, image states 3 to 7, the
// frame activation under the pointer and the fill colour.
#include "d2d/d2dresource/d2deditview.h"

#include "afx/cmd/cmd_ui.h"
#include "d2d/d2dresource/d2dpastemode.h"

namespace Kestrova {

D2DEditView::D2DEditView(CWnd* owner, D2DViewData* data, const bool& scrollBarsShown)
    : D2DToolView(owner, data, scrollBarsShown)
{
}

D2DEditView::~D2DEditView() = default;

ToolObject* D2DEditView::tool() const { return currentTool; }
bool D2DEditView::penInput() const { return penInRange; }

std::uint32_t D2DEditView::CountDisplayResources() { return D2DToolView::CountDisplayResources(); }
bool D2DEditView::TransferToGpu(CRenderTarget* target) { return D2DToolView::TransferToGpu(target); }
bool D2DEditView::OnDraw2D(CRenderTarget* target) { return D2DToolView::OnDraw2D(target); }
bool D2DEditView::PreTranslateMessage(MSG* msg) { return D2DToolView::PreTranslateMessage(msg); }
std::int32_t D2DEditView::GetImageState() const { return D2DToolView::GetImageState(); }
bool D2DEditView::SetEditState(const bool& state) { return D2DToolView::SetEditState(state); }
void D2DEditView::RefreshPaintColor() { D2DToolView::RefreshPaintColor(); }
void D2DEditView::ReleaseDeviceBitmaps() { D2DToolView::ReleaseDeviceBitmaps(); }
bool D2DEditView::SetPaintColor(const SIMD::Bgr24u& colour) { return D2DToolView::SetPaintColor(colour); }
bool D2DEditView::ActivateFrameOnHover() { return false; }
bool D2DEditView::OnMouseMove(const CPoint& point) { return D2DToolView::OnMouseMove(point); }

void D2DEditView::OnPasteTransfer() {}
void D2DEditView::OnUpdatePasteTransfer(CCmdUI* cmdUI) { OnUpdateDisabled(cmdUI); }
void D2DEditView::OnPasteContent() {}
void D2DEditView::OnPasteTransparency() {}
void D2DEditView::OnEndPasteMode() {}
void D2DEditView::OnUpdateSolidBrush(CCmdUI* cmdUI) { OnUpdateDisabled(cmdUI); }
void D2DEditView::OnUpdateTracePen(CCmdUI* cmdUI) { OnUpdateDisabled(cmdUI); }

} // namespace Kestrova
