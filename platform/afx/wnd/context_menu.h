// CContextMenuManager: the application's context menus by name; stands on
// QMenu (each shown menu is a QMenu made from the menu resource). It adds
// menus registered under a name with their resource number (names in the
// order added, for the customise dialog's list), ShowPopupMenu, which opens
// the first popup of the resource at a screen point with the owner's update
// pass and sends the chosen command to the owner, and TrackPopupMenu, which
// waits for the choice and answers its command without sending it.
#pragma once

#include "afx/wnd/menu.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class CContextMenuManager {
public:
    CContextMenuManager() = default;
    ~CContextMenuManager();
    CContextMenuManager(const CContextMenuManager&) = delete;
    CContextMenuManager& operator=(const CContextMenuManager&) = delete;

    // False when the name or the resource is already registered, or the
    // resource holds no menu.
    bool AddMenu(const QString& name, UINT resourceId);
    // The name is the text of string nameId.
    bool AddMenu(UINT nameId, UINT resourceId);
    QStringList GetMenuNames() const;
    // The resource of a registered name; 0 when none.
    UINT GetMenuIdByName(const QString& name) const;
    // The popup the resource shows (its first popup, else the menu itself);
    // nullptr when the resource holds no menu.
    static std::unique_ptr<CMenu> LoadPopup(UINT resourceId);

    // Opens the popup of resource id at the screen point; its items are
    // updated through owner's routing and sent to it as WM_COMMAND (owner
    // nullptr: the application's main window). Answers false when there is
    // no such menu. The menu is deleted when it closes.
    bool ShowPopupMenu(UINT resourceId, int x, int y, CWnd* owner, bool ownMessage = false, bool rightAlign = false);
    // Shows the popup and waits; the chosen command, or 0. Nothing is sent.
    UINT TrackPopupMenu(UINT resourceId, int x, int y, CWnd* owner, bool rightAlign = false);

    // The menu shown last by ShowPopupMenu while it is open (tests).
    QMenu* shownMenu() const { return shown_; }

private:
    std::vector<std::pair<QString, UINT>> menus_;
    QPointer<QMenu> shown_;
};

// The manager of the application (CWinAppEx::InitContextMenuManager makes
// it); nullptr before.
extern CContextMenuManager* afxContextMenuManager;
