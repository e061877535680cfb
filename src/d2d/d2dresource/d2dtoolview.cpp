// The tool view layer: tool installation, the remembered tools per image
// state, the layer's timers, activation and edit state.
#include "d2d/d2dresource/d2dtoolview.h"

namespace Kestrova {

ToolTables D2DToolView::toolTables;
std::int32_t D2DToolView::lastModifierCode = -1;
std::int64_t (*D2DToolView::tapClock)() = nullptr;

D2DToolView::D2DToolView(CWnd* owner, D2DViewData* data, const bool& scrollBarsShown)
    : D2DView(owner, data, scrollBarsShown)
{
    BuildToolTables();
}

D2DToolView::~D2DToolView() = default;

void D2DToolView::BuildToolTables() {}

void D2DToolView::SetTool(ToolObject* /*tool*/, const std::uint32_t& /*commandId*/, const bool& /*remember*/) {}
void D2DToolView::RunToolButton(const std::function<ToolObject*()>& /*make*/, const std::uint32_t& /*commandId*/,
                                const bool& /*remember*/)
{
}
void D2DToolView::DeleteTool() {}
void D2DToolView::CreateTool() {}
bool D2DToolView::SetEditState(const bool& state) { return D2DView::SetEditState(state); }
bool D2DToolView::ActivateView(const bool& activate, CWnd* activatedWnd, CWnd* deactivatedWnd)
{
    return D2DView::ActivateView(activate, activatedWnd, deactivatedWnd);
}
bool D2DToolView::Initialize() { return D2DView::Initialize(); }
void D2DToolView::OnDestroy() { D2DView::OnDestroy(); }
bool D2DToolView::OnTimer(const UINT_PTR& id) { return D2DView::OnTimer(id); }
void D2DToolView::KillTimers() { D2DView::KillTimers(); }
void D2DToolView::UpdateToolButton(CCmdUI* /*cmdUI*/, const std::uint32_t& /*kind*/) {}
void D2DToolView::UpdateToolButtonProtected(CCmdUI* /*cmdUI*/, const std::uint32_t& /*kind*/) {}
void D2DToolView::StartToolBarTimer() {}
void D2DToolView::StopToolBarTimer() {}
void D2DToolView::StartReplayTimer() {}
void D2DToolView::StopReplayTimer() {}
void D2DToolView::ShowCursor(const QCursor& /*cursor*/) {}
void D2DToolView::CancelPress() {}
SIMD::PointF D2DToolView::ClientToImage(const SIMD::PointF& windowPoint) const { return windowPoint; }

} // namespace Kestrova
