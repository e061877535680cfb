// CContextMenuManager: the class library's registry of named context menus
// (menu resources by name, in the order added, for the customise dialog's
// list) and the one place popup menus are shown, on QMenu::exec. The items'
// states come from the owner's command routing before the menu shows; the
// chosen command goes to the owner window as WM_COMMAND (posted), or is only
// answered. A hook answers in place of the menu (tests; without a display
// nothing is chosen).
#pragma once

#include "afx/cmd/message_types.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CMenu;
class CWnd;

class CContextMenuManager {
public:
    // False when the name or the resource is registered already, or the
    // resource holds no menu.
    bool AddMenu(const QString& name, UINT resourceId);
    // The name is the text of string nameId.
    bool AddMenu(UINT nameId, UINT resourceId);
    // The resource of a registered name; 0 when none.
    UINT GetMenuByName(const QString& name) const;
    QStringList GetMenuNames() const;
    // The popup a resource shows (its first popup, else the menu itself) as
    // a menu of its own; nullptr when the resource holds no menu.
    static std::unique_ptr<CMenu> LoadPopup(UINT resourceId);

    // Shows the popup of the resource at the screen point; the chosen
    // command, or 0 (also for a resource that holds no menu).
    UINT ShowPopupMenu(UINT resourceId, int x, int y, CWnd* owner, bool returnCommand = false);

    // owner nullptr: the application's main window.
    static UINT TrackPopupMenu(CMenu& menu, CPoint screen, CWnd* owner, bool returnCommand);
    static bool IsTracking();
    using Hook = std::function<UINT(CMenu& menu, CPoint screen)>;
    static Hook setHook(Hook hook);

private:
    std::vector<std::pair<QString, UINT>> menus_;
};

// The application's manager (CWinAppEx::InitContextMenuManager hands it out).
CContextMenuManager& AfxGetContextMenuManager();
