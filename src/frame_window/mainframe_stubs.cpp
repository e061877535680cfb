// Placeholder definitions of the frame members whose areas are still being
// built (tab groups and visible views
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

} // namespace Kestrova
