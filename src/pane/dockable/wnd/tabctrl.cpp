#include "pane/dockable/wnd/tabctrl.h"

#include "afx/cmd/control_commands.h"

namespace Kestrova {

IMPLEMENT_DYNCREATE(TabCtrl, CMFCTabCtrl)
IMPLEMENT_DYNCREATE(TabbedPane, CTabbedPane)
IMPLEMENT_DYNCREATE(PanelFrame, CMultiPaneFrameWnd)

bool TabCtrl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (commandId(wParam) == AFX_TAB_CLOSE_COMMAND && HWND(lParam) == GetSafeHwnd()) {
        if (GetActiveWnd())
            CloseActiveTab();
        return true;
    }
    return CMFCTabCtrl::OnCommand(wParam, lParam);
}

TabbedPane::TabbedPane(CDockablePane* member) : CTabbedPane(member) { EnableSetCaptionTextToTabName(false); }

int TabbedPane::GetCaptionHeight(int fullHeight) const
{
    return CanSetCaptionTextToTabName() ? fullHeight : fullHeight * 4 / 5;
}

void TabbedPane::RecalcLayout()
{
    EnableSetCaptionTextToTabName(CanSetCaptionTextToTabName());
    CTabbedPane::RecalcLayout();
}

void TabbedPane::OnPressCloseButton()
{
    for (int i = 0; i < GetTabsNum(); ++i)
        if (CDockablePane* tab = GetTab(i))
            tab->ShowPane(false, false, false);
}

} // namespace Kestrova
