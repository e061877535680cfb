#include "pane/dockable/wnd/tabctrl.h"

#include "afx/cmd/control_commands.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTabBar>

namespace Kestrova {

namespace {
// A left click on the tab strip leaves the keyboard with the strip, so
// that keys and commands no longer go to the window that had it.
class StripFocusWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            auto* strip = static_cast<QWidget*>(watched);
            if (!strip->hasFocus())
                strip->setFocus(Qt::MouseFocusReason);
        }
        return false;
    }
};
} // namespace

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

int TabCtrl::OnCreate(CREATESTRUCT* cs)
{
    if (CMFCTabCtrl::OnCreate(cs) == -1)
        return -1;
    if (QTabBar* strip = tabBar())
        strip->installEventFilter(new StripFocusWatch(strip));
    return 0;
}

TabbedPane::TabbedPane(CDockablePane* member) : CTabbedPane(member)
{
    EnableSetCaptionTextToTabName(false);
    EnableActiveTabCloseButton(true);
}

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
    // The tabs first: a hidden tab leaves the group's list.
    std::vector<CDockablePane*> tabs;
    for (int i = 0; i < GetTabsNum(); ++i)
        if (CDockablePane* tab = GetTab(i))
            tabs.push_back(tab);
    for (CDockablePane* tab : tabs)
        tab->ShowPane(false, false, false);
}

} // namespace Kestrova
