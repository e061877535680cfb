#include "pane/dockable/wnd/tabctrl.h"

namespace Kestrova {

IMPLEMENT_DYNCREATE(TabCtrl, CMFCTabCtrl)
IMPLEMENT_DYNCREATE(TabbedPane, CTabbedPane)
IMPLEMENT_DYNCREATE(PanelFrame, CMultiPaneFrameWnd)

bool TabCtrl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if ((wParam & 0xFFFF) == AFX_TAB_CLOSE_COMMAND && HWND(lParam) == GetSafeHwnd()) {
        if (GetActiveWnd())
            CloseActiveTab();
        return true;
    }
    return CMFCTabCtrl::OnCommand(wParam, lParam);
}

int TabbedPane::visibleTabs() const
{
    int visible = 0;
    for (int i = 0; i < GetTabsNum(); ++i)
        if (CDockablePane* tab = GetTab(i); tab && tab->IsVisible())
            ++visible;
    return visible;
}

int TabbedPane::GetCaptionHeight(int fullHeight) const
{
    return CanSetCaptionTextToTabName() ? fullHeight : fullHeight * 4 / 5;
}

QString TabbedPane::caption() const { return CanSetCaptionTextToTabName() ? GetCaption() : QString(); }

void TabbedPane::OnPressCloseButton()
{
    for (int i = 0; i < GetTabsNum(); ++i)
        if (CDockablePane* tab = GetTab(i))
            tab->ShowPane(false, false, false);
}

} // namespace Kestrova
