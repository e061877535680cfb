// Placeholder definitions of the frame members whose areas are still being
// built (tab groups and visible views
// customisation). Each area removes its lines here as it defines them.
#include "frame_window/mainframe.h"
#include "frame_window/mainframe_private.h"
#include "frame_window/splash_wnd.h"

namespace Kestrova {

// ---- MDI tab groups: the commands of documents and image views ----------
void MainFrame::OnNewView() {}
void MainFrame::OnUpdateNewView(CCmdUI* cmdUI) { cmdUI->Enable(false); }
void MainFrame::OnSendTabGroupToChecker() {}
void MainFrame::OnUpdateSendTabGroupToChecker(CCmdUI* cmdUI) { cmdUI->Enable(false); }

} // namespace Kestrova
