// Placeholder definitions of the frame members whose areas are still being
// built (tab groups and visible views; looks, images, splash and toolbar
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
void MainFrame::OnCloseGroupTabs() {}
void MainFrame::OnCloseOtherGroupTabs() {}
void MainFrame::OnUpdateCloseGroupTabs(CCmdUI* cmdUI) { cmdUI->Enable(false); }

// ---- looks and settings ---------------------------------------------------
void MainFrame::ApplyWindowStyle(int) {}
void MainFrame::OnStyleCommand(UINT) {}
void MainFrame::OnHighContrastStyleCommand(UINT) {}
void MainFrame::OnUpdateStyleCommand(CCmdUI* cmdUI) { cmdUI->Enable(false); }
void MainFrame::OnUpdateHighContrastStyleCommand(CCmdUI* cmdUI) { cmdUI->Enable(false); }
void MainFrame::OnSettingChange() {}
void MainFrame::OnSysColorChange() {}
void MainFrame::OnSysCommand(UINT, LPARAM) {}
void MainFrame::OnNcLButtonDblClk(UINT, CPoint) {}
void MainFrame::OnToggleSdiMode() {}
void MainFrame::OnToggleSdiAutoSave() {}
void MainFrame::OnUpdateSdiMode(CCmdUI* cmdUI) { cmdUI->Enable(false); }
void MainFrame::OnUpdateSdiAutoSave(CCmdUI* cmdUI) { cmdUI->Enable(false); }
void MainFrame::OnUpdateFrameTitle(bool addToTitle) { UiMDIFrameWndEx::OnUpdateFrameTitle(addToTitle); }
void MainFrame::RefreshTitle() { UiMDIFrameWndEx::OnUpdateFrameTitle(true); }

// ---- menus and toolbar images -------------------------------------------
bool MainFrame::ApplyToolbarIconSize() { return true; }
bool MainFrame::ApplyToolIconSize() { return true; }
bool MainFrame::ApplyPanelIconSize() { return true; }
bool MainFrame::LoadMenuImages() { return true; }
void MainFrame::ClearToolBarImages() {}
void MainFrame::ClearToolBoxImages() {}
void MainFrame::ClearPanelToolBarImages() {}
void MainFrame::ClearMenuImages() {}
void MainFrame::OnToolbarIconSize(UINT) {}
void MainFrame::OnToolIconSize(UINT) {}
void MainFrame::OnPanelIconSize(UINT) {}
void MainFrame::OnUpdateToolbarIconSize(CCmdUI* cmdUI) { cmdUI->Enable(false); }
void MainFrame::OnUpdateToolIconSize(CCmdUI* cmdUI) { cmdUI->Enable(false); }
void MainFrame::OnUpdatePanelIconSize(CCmdUI* cmdUI) { cmdUI->Enable(false); }
LRESULT MainFrame::OnResetMenu(WPARAM, LPARAM) { return 0; }
void MainFrame::UpdateTabMenus() {}
bool MainFrame::OnDrawMenuImage(UINT, QImage&) { return false; }
void MainFrame::GetMessageString(UINT id, QString& message) const { UiMDIFrameWndEx::GetMessageString(id, message); }

// ---- toolbar customisation and bar button settings ------------------------
LRESULT MainFrame::OnCreateToolbar(WPARAM wParam, LPARAM lParam) { return OnToolbarCreateNew(wParam, lParam); }
LRESULT MainFrame::OnResetToolbar(WPARAM, LPARAM) { return 0; }
LRESULT MainFrame::OnToolbarContextMenu(WPARAM, LPARAM) { return 0; }
void MainFrame::OnToggleToolBoxPalette() {}
void MainFrame::OnToggleOptionBarPalette() {}
void MainFrame::OnUpdateToolBoxPalette(CCmdUI* cmdUI) { cmdUI->Enable(false); }
void MainFrame::OnUpdateOptionBarPalette(CCmdUI* cmdUI) { cmdUI->Enable(false); }
void MainFrame::OnBarButtonSetting(UINT) {}
void MainFrame::OnUpdateBarButtonSetting(CCmdUI* cmdUI) { cmdUI->Enable(false); }
void MainFrame::DisableCommandUI(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(0);
    cmdUI->Enable(false);
}
void MainFrame::HideCustomizeButton() {}

// ---- splash window ----------------------------------------------------------
void SetSplashEnabled(bool) {}
void SetSplashStepCount(int) {}
void SetSplashSecondStepCount(int) {}
void OpenSplashWindow() {}
void SetSplashText(const QString&) {}
void ShowSplashWindow(bool) {}
void BringSplashToTop() {}
void CloseSplashWindow() {}

} // namespace Kestrova
