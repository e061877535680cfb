// Placeholder definitions of the frame members whose areas are still being
// built (tab groups and visible views; looks, images, splash and toolbar
// customisation). Each area removes its lines here as it defines them.
#include "frame_window/mainframe.h"
#include "frame_window/mainframe_private.h"
#include "frame_window/splash_wnd.h"

namespace Kestrova {

// ---- MDI tab sorting, tab groups, arrangement, visible views ------------
bool ViewActivationEnabled = true;
void MaximizeMDIChild(CMDIChildWndEx* frame)
{
    if (CMDIFrameWndEx* mdi = frame ? frame->GetMDIFrame() : nullptr)
        mdi->MDIMaximize(frame);
}
void MainFrame::SortActiveTabGroup(TabSortOrder) {}
void MainFrame::UpdateSortActiveTabGroup(CCmdUI* cmdUI, TabSortOrder) { cmdUI->Enable(false); }
bool MainFrame::OnShowMDITabContextMenu(QPoint, unsigned, bool) { return true; }
void MainFrame::SetViewMode(bool tabs, bool force)
{
    if (force || tabs != AreMDITabs())
        EnableMDITabbedGroups(tabs, CMDITabInfo{});
}
void MainFrame::MoveAllTabsToGroup(bool) {}
bool MainFrame::ActivateTabChild(CMFCTabCtrl*, int) { return false; }
void MainFrame::ReactivateSortedTab(CWnd*, CMFCTabCtrl*) {}
void MainFrame::ActivatePreviousView() {}
void MainFrame::ActivateNextView() {}
void MainFrame::OnViewModeCommand(UINT) {}
void MainFrame::OnUpdateViewModeCommand(CCmdUI* cmdUI) { cmdUI->Enable(false); }
void MainFrame::OnArrangeCommand(UINT) {}
void MainFrame::OnUpdateArrangeCommand(CCmdUI* cmdUI) { cmdUI->Enable(false); }
void MainFrame::OnPreviousView() { ActivatePreviousView(); }
void MainFrame::OnNextView() { ActivateNextView(); }
void MainFrame::OnUpdateSwitchView(CCmdUI* cmdUI) { cmdUI->Enable(false); }
void MainFrame::OnNewView() {}
void MainFrame::OnUpdateNewView(CCmdUI* cmdUI) { cmdUI->Enable(false); }
void MainFrame::OnSendTabGroupToChecker() {}
void MainFrame::OnUpdateSendTabGroupToChecker(CCmdUI* cmdUI) { cmdUI->Enable(false); }
void MainFrame::OnTabGroupCommand(UINT) {}
void MainFrame::OnUpdateTabGroupCommand(CCmdUI* cmdUI) { cmdUI->Enable(false); }
void MainFrame::OnCloseGroupTabs() {}
void MainFrame::OnCloseOtherGroupTabs() {}
void MainFrame::OnUpdateCloseGroupTabs(CCmdUI* cmdUI) { cmdUI->Enable(false); }
void MainFrame::OnSortTabs(UINT) {}
void MainFrame::OnUpdateSortTabs(CCmdUI* cmdUI) { cmdUI->Enable(false); }
void MainFrame::UpdateVisibleViews() {}
void MainFrame::ClearVisibleViews() { d().visibleViews.clear(); }
CView* MainFrame::GetPreviousVisibleView(CView*) const { return nullptr; }
CView* MainFrame::FindOtherVisibleView(CView*) const { return nullptr; }
void MainFrame::SyncHiddenTabViews() {}
bool MainFrame::CollectTabViews(std::vector<CView*>& views) const
{
    views.clear();
    return false;
}
bool MainFrame::IsChildFrameHidden(const CMDIChildWndEx*) const { return false; }
void MainFrame::GetMDIClientSize(std::int32_t& width, std::int32_t& height) const
{
    width = 0;
    height = 0;
}
CView* MainFrame::GetActiveImageView() const { return nullptr; }
void MainFrame::ClearStatusPixel() { d().statusBar.ClearPixelPanes(); }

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
