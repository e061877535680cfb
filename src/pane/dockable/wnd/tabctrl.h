// TabCtrl: the base of the tab windows inside panes, on CMFCTabCtrl; the
// close button of the active tab reaches one operation, CloseActiveTab, and
// a left click on the strip gives the control the keyboard.
//
// TabbedPane: the tab groups of panes docked onto each other, on the
// layer's CTabbedPane: the caption shows the tab's name and the full
// caption height only while one tab is visible (else no text and four
// fifths of the height), the close button hides the whole group, and the
// front tab's own close button hides its pane alone.
//
// PanelFrame: the floating frame of the panes, on CMultiPaneFrameWnd: a
// double click maximises and restores a frame that holds a pane that may
// not dock; while maximised it has no border, is not dragged by its
// caption and takes no panes (the layer's frame has these rules).
#pragma once

#include "afx/dock/docking.h"
#include "afx/dock/multi_pane_frame.h"
#include "afx/frame/mfc_tab_ctrl.h"

namespace Kestrova {

class TabCtrl : public CMFCTabCtrl {
    DECLARE_DYNCREATE(TabCtrl)
public:
    TabCtrl() = default;

    // What the close button of the active tab does; nothing here.
    virtual void CloseActiveTab() {}
    // The close button (command 0xFFFF from this control) closes the
    // active tab when there is an active window; handled either way.
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Watches the strip: the left button's release takes the keyboard
    // focus to the strip unless it has it.
    int OnCreate(CREATESTRUCT* cs) override;
};

class TabbedPane : public CTabbedPane {
    DECLARE_DYNCREATE(TabbedPane)
public:
    explicit TabbedPane(CDockablePane* member = nullptr);

    bool CanSetCaptionTextToTabName() const override { return GetVisibleTabsNum() == 1; }
    // fullHeight: the pane caption's height.
    int GetCaptionHeight(int fullHeight) const override;
    void RecalcLayout() override;
    // Hides every pane of the group.
    void OnPressCloseButton() override;
};

class PanelFrame : public CMultiPaneFrameWnd {
    DECLARE_DYNCREATE(PanelFrame)
public:
    PanelFrame() = default;
};

} // namespace Kestrova
