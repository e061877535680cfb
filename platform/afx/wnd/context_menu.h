// CContextMenuManager: the class library's registry of named context menus
// (menu resources by name) and the one place popup menus are shown, on
// QMenu::exec. The chosen command goes to the owner window as WM_COMMAND
// (posted), or is only answered; the items' states come from the owner's
// command routing before the menu shows. A hook answers in place of the
// menu (tests; without a display nothing is chosen).
#pragma once

#include "afx/cmd/message_types.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>

class CMenu;
class CWnd;

class CContextMenuManager {
public:
    // false when the name or the resource is taken already.
    bool AddMenu(const QString& name, UINT resourceId);
    UINT GetMenuByName(const QString& name) const;
    QStringList GetMenuNames() const;
    // The first popup of the menu resource (the menu itself without one).
    UINT ShowPopupMenu(UINT resourceId, int x, int y, CWnd* owner, bool returnCommand = false);

    static UINT TrackPopupMenu(CMenu& menu, CPoint screen, CWnd* owner, bool returnCommand);
    static bool IsTracking();
    using Hook = std::function<UINT(CMenu& menu, CPoint screen)>;
    static Hook setHook(Hook hook);

private:
    std::map<QString, UINT> menus_;
};

// The application's manager.
CContextMenuManager& AfxGetContextMenuManager();
