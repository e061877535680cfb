// The image view engine: construction, destruction, the load and save
// hooks, the message panel, tool requests, edit state, wheel, mouse moves
// and the pen events offered to the owner window.
#include "document_view/tolmiviewprivate.h"

#include "afx/cmd/cmd_ui.h"
#include "d2d/d2dresource/d2dviewmessage.h"
#include "document_view/tolmiview.h"

namespace Kestrova {

int TolmiViewPrivate::liveEngineCount = 0;
std::vector<TolmiViewPrivate*> TolmiViewPrivate::registeredWindows;

TolmiViewPrivate::TolmiViewPrivate(TolmiView* owner, D2DViewData* data)
    : D2DEditView(owner, data, true), ownerView(owner), document(owner != nullptr ? owner->GetTolmiDocument() : nullptr)
{
}

TolmiViewPrivate::~TolmiViewPrivate() = default;

CDocument* TolmiViewPrivate::GetDocument() { return nullptr; }
CDocument* TolmiViewPrivate::GetImageDocument() { return nullptr; }
bool TolmiViewPrivate::OnCreate() { return true; }
void TolmiViewPrivate::OnDestroy() { D2DEditView::OnDestroy(); }
void TolmiViewPrivate::OnImageLoading() {}
void TolmiViewPrivate::OnImageSaving() {}
void TolmiViewPrivate::OnImageSaved(const bool&) {}
void TolmiViewPrivate::OnImageSavingAs() {}
void TolmiViewPrivate::OnImageSavedAs(const bool&) {}
bool TolmiViewPrivate::TransferToGpu(CRenderTarget* target) { return D2DEditView::TransferToGpu(target); }
bool TolmiViewPrivate::OnDraw2D(CRenderTarget* target) { return D2DEditView::OnDraw2D(target); }
void TolmiViewPrivate::CreateTool() { D2DEditView::CreateTool(); }
bool TolmiViewPrivate::SetEditState(const bool& state) { return D2DEditView::SetEditState(state); }
void TolmiViewPrivate::ReleaseDeviceBitmaps() { D2DEditView::ReleaseDeviceBitmaps(); }
bool TolmiViewPrivate::OnMouseWheel(const std::uint32_t& flags, const std::int16_t& delta, const CPoint& screenPoint)
{
    return D2DEditView::OnMouseWheel(flags, delta, screenPoint);
}
bool TolmiViewPrivate::OnMouseMove(const CPoint& point) { return D2DEditView::OnMouseMove(point); }
void TolmiViewPrivate::OnPenDown(const SIMD::PointerSample& sample, const bool& eraser)
{
    D2DEditView::OnPenDown(sample, eraser);
}
void TolmiViewPrivate::OnPenMove(std::unique_ptr<SIMD::PointerSampleBatch> batch)
{
    D2DEditView::OnPenMove(std::move(batch));
}
void TolmiViewPrivate::OnPenUp(std::unique_ptr<SIMD::PointerSampleBatch> batch)
{
    D2DEditView::OnPenUp(std::move(batch));
}
void TolmiViewPrivate::OnPenDoubleClick() { D2DEditView::OnPenDoubleClick(); }
void TolmiViewPrivate::SelectSpoitTool() {}
void TolmiViewPrivate::EndPreview() {}
bool TolmiViewPrivate::IsPreviewOn() const { return false; }

} // namespace Kestrova
