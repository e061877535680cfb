// common's thin bases of the program's windows on the class library's
// (each on the Qt class of its base): UiMDIFrameWndEx (CMDIFrameWndEx, a
// QMainWindow), UiDockablePane (CDockablePane, a QDockWidget), UiToolBar
// (CMFCToolBar, a QToolBar), UiMenuBar (CMFCMenuBar, a QMenuBar),
// UiMFCStatusBar (CMFCStatusBar, a QStatusBar), UiPaneFrameWnd (the
// floating frame of a toolbar) and ToolBarBase, the program's toolbar: the
// toolbar resource and image numbers it was made with (IDR the normal
// images and button layout, IDB the disabled images, IDW the window id, IDV
// the name's string id, a flag), Create on a frame, and the whitening of
// button image backgrounds for dark window themes.
#pragma once

#include "afx/bar/pane_frame.h"
#include "afx/bar/status_bar.h"
#include "afx/bar/toolbar.h"
#include "afx/dock/docking.h"
#include "afx/frame/mdi.h"

namespace Kestrova {

class UiMDIFrameWndEx : public CMDIFrameWndEx {
public:
    using CMDIFrameWndEx::CMDIFrameWndEx;
    // Drops the tabs of children that closed and lays the groups out again.
    void ClearRemovedMDITabs();
};

class UiDockablePane : public CDockablePane {
public:
    using CDockablePane::CDockablePane;
};

class UiToolBar : public CMFCToolBar {
public:
    using CMFCToolBar::CMFCToolBar;
};

class UiPaneFrameWnd : public CPaneFrameWnd {
public:
    using CPaneFrameWnd::CPaneFrameWnd;
};

class UiMenuBar : public CMFCMenuBar {
public:
    using CMFCMenuBar::CMFCMenuBar;
};

class UiMFCStatusBar : public CMFCStatusBar {
public:
    using CMFCStatusBar::CMFCStatusBar;
};

class ToolBarBase : public UiToolBar {
public:
    ToolBarBase(UINT idr, UINT idb, UINT idw, UINT idv, UINT flag = 0)
        : idr_(idr), idb_(idb), idw_(idw), idv_(idv), flag_(flag)
    {
    }
    UINT GetIDR() const { return idr_; }
    UINT GetIDB() const { return idb_; }
    UINT GetIDW() const { return idw_; }
    UINT GetIDV() const { return idv_; }
    UINT GetFlag() const { return flag_; }

    // Creates the bar on the frame with the window id IDW, named by string
    // IDV, and loads its buttons from IDR; false on failure.
    virtual bool Create(CFrameWnd* parent);
    // Every image pixel that is not opaque is laid over white (the images'
    // background becomes white, their shapes and edges stay), for the bar's
    // own images or, with no bar, the shared list.
    static void ChangeImagesBackWhite(ToolBarBase* bar, CMFCToolBarImages& images);
    // The rule on one strip.
    static void whitenBackground(QImage& strip);

private:
    UINT idr_, idb_, idw_, idv_, flag_;
};

} // namespace Kestrova
