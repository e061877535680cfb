// The engine's commands: file browsing, registered windows, the one-shot
// paint operations and the zoom taken from another view.
#include "document_view/tolmiviewprivate.h"

#include "afx/cmd/cmd_ui.h"

namespace Kestrova {

void TolmiViewPrivate::OnPrevNumber() {}
void TolmiViewPrivate::OnNextNumber() {}
void TolmiViewPrivate::ShowImageOfKind(const std::uint32_t&) {}
void TolmiViewPrivate::OnUpdateShowImageOfKind(CCmdUI* cmdUI, const std::uint32_t&) { OnUpdateDisabled(cmdUI); }
void TolmiViewPrivate::RegisterWindow() {}
bool TolmiViewPrivate::PrevRegisteredWindow() { return false; }
bool TolmiViewPrivate::NextRegisteredWindow() { return false; }
void TolmiViewPrivate::ClearRegisteredWindows() {}
void TolmiViewPrivate::OnUpdateRegisterWindow(CCmdUI* cmdUI) { OnUpdateDisabled(cmdUI); }
void TolmiViewPrivate::OnUpdateStepRegisteredWindow(CCmdUI* cmdUI) { OnUpdateDisabled(cmdUI); }
void TolmiViewPrivate::OnUpdateClearRegisteredWindows(CCmdUI* cmdUI) { OnUpdateDisabled(cmdUI); }
void TolmiViewPrivate::TransferLines(const CRgn&, const SIMD::Bgr24u&, const SIMD::Bgr24u&, CDocument*) {}
void TolmiViewPrivate::ZoomFromView(CWnd*, const bool&, const bool&) {}
void TolmiViewPrivate::ActivateDocument(TolmiViewPrivate*) {}
bool TolmiViewPrivate::registeredWindowsAvailable() const { return false; }
bool TolmiViewPrivate::stepRegisteredWindow(int) { return false; }

} // namespace Kestrova
