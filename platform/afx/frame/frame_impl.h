// CFrameImpl: the user toolbars of a frame; a plain helper the MDI frame
// holds (m_Impl), no widget of its own. It adds the range of window ids for
// toolbars the user makes (59432 to 59441), the class they are made of,
// making one with the next free id (AFX_WM_CREATETOOLBAR), deleting one,
// and keeping their ids and names with the saved layout, so that a restored
// layout finds them.
#pragma once

#include "afx/bar/toolbar.h"

#include <QString>

#include <memory>
#include <vector>

class CMenu;

class CFrameImpl {
public:
    explicit CFrameImpl(CFrameWnd* frame) : frame_(frame) {}

    // The class of new user toolbars (a CMFCToolBar kind with a factory);
    // nullptr: CMFCToolBar.
    void SetNewUserToolBarRTC(const CRuntimeClass* record) { record_ = record; }
    // The window ids first to last serve user toolbars.
    bool InitUserToolbars(const QString& registryEntry, UINT first, UINT last);
    // A new docked user toolbar with the next free id and the name; nullptr
    // when every id is taken or the class makes no toolbar.
    CMFCToolBar* CreateNewToolBar(const QString& name, UINT id = 0);
    bool DeleteToolBar(CMFCToolBar* bar);
    // The user toolbar of index (id first + index), or nullptr.
    CMFCToolBar* GetUserToolBarByIndex(int index) const;
    bool IsUserDefinedToolbar(const CMFCToolBar* bar) const;
    int userToolbarCount() const { return int(bars_.size()); }

    // Their ids and names under key + "-UserToolbars"; loading makes the
    // missing ones (ids outside the range are ignored).
    bool SaveUserToolbars(const QString& key) const;
    bool LoadUserToolbars(const QString& key);

    // Appends the default buttons of the toolbar with the window id to a
    // customise pane: one checkable item per command of its resource, with
    // the command's tooltip text, checked while the bar shows it. False when
    // no toolbar has that id.
    bool AddDefaultButtonsToCustomizePane(CMenu* menu, UINT toolbarId) const;

private:
    CFrameWnd* frame_;
    const CRuntimeClass* record_ = nullptr;
    UINT first_ = AFX_IDW_FIRST_USER_TOOLBAR;
    UINT last_ = AFX_IDW_LAST_USER_TOOLBAR;
    std::vector<std::unique_ptr<CMFCToolBar>> bars_;
};
