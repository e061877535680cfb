// CContextMenuManager: the class library's registry of named context menus
// (menu resources by name, in the order added, for the customise dialog's
// list) and the one place popup menus are shown, on QMenu::exec. The items'
// states come from the owner's command routing before the menu shows; the
// chosen command goes to the owner window as WM_COMMAND (posted), or is only
// answered. A hook answers in place of the menu (tests; without a display
// nothing is chosen). A registered menu may be customised (its items
// replaced, kept with LoadState and SaveState); it then shows as
// customised wherever the manager shows it.
#pragma once

#include "afx/cmd/message_types.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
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

    // An item of a menu as customisation sees it: a command, a separator
    // (id 0) or a popup of the resource kept whole (id popupItem, found
    // again by its text).
    struct MenuItem {
        UINT id = 0;
        QString text;
        bool operator==(const MenuItem&) const = default;
    };
    static constexpr UINT popupItem = 0xFFFFFFFF;
    // The items of a registered menu's popup: its customised items, else
    // the resource's; empty for a menu that is not registered.
    std::vector<MenuItem> GetMenuItems(UINT resourceId) const;
    // Replaces a registered menu's items; false for a menu not registered.
    bool SetMenuItems(UINT resourceId, std::vector<MenuItem> items);
    bool IsCustomized(UINT resourceId) const { return custom_.count(resourceId) != 0; }
    // Back to the resource's items.
    void ResetMenu(UINT resourceId) { custom_.erase(resourceId); }
    // The popup as shown: the customised items, else LoadPopup's.
    std::unique_ptr<CMenu> popupOf(UINT resourceId) const;

    // The customised menus under profile (empty: "ContextMenuManager")
    // through CSettingsStoreSP. Loading replaces what is customised; an
    // entry that cannot be read, or that names no registered menu, is
    // skipped and that menu shows its resource.
    bool LoadState(const QString& profile = QString());
    bool SaveState(const QString& profile = QString()) const;

private:
    std::vector<std::pair<QString, UINT>> menus_;
    std::map<UINT, std::vector<MenuItem>> custom_;
};

// The application's manager (CWinAppEx::InitContextMenuManager hands it out).
CContextMenuManager& AfxGetContextMenuManager();
