// CMenu: a QMenu whose items carry command ids. It adds the framework's
// item access by position and by command (InsertMenu, DeleteMenu,
// GetMenuItemID, GetSubMenu, EnableMenuItem, CheckMenuItem) and ties a
// menu to the window that handles its commands: a chosen item is posted to
// that window as WM_COMMAND, and before the menu shows, an update pass asks
// the window's command routing for each item's state (items nobody handles
// are disabled).
#pragma once

#include "afx/cmd/cmd_ui.h"

#include <QMenu>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QAction;
class CWnd;

enum : UINT {
    MF_STRING = 0x0000,
    MF_BYCOMMAND = 0x0000,
    MF_ENABLED = 0x0000,
    MF_UNCHECKED = 0x0000,
    MF_GRAYED = 0x0001,
    MF_DISABLED = 0x0002,
    MF_CHECKED = 0x0008,
    MF_POPUP = 0x0010,
    MF_SEPARATOR = 0x0800,
    MF_BYPOSITION = 0x0400,
};

class CMenu {
public:
    // Wraps a menu of its own (owned) or an existing one (not owned).
    CMenu();
    explicit CMenu(QMenu* menu, bool owned = false);
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    QMenu* menu() const { return menu_; }

    UINT GetMenuItemCount() const;
    // The item's command id; 0 for a separator, -1 for a popup.
    UINT GetMenuItemID(UINT index) const;
    QAction* actionAt(UINT index) const;
    // A popup item's submenu (wrapped by this menu), or nullptr.
    CMenu* GetSubMenu(UINT index);
    bool AppendMenu(UINT flags, UINT id = 0, const QString& text = QString());
    // Inserts before the item at index (or the item with that command).
    bool InsertMenu(UINT position, UINT flags, UINT id = 0, const QString& text = QString());
    bool AppendPopup(const QString& text, std::unique_ptr<CMenu> submenu);
    bool DeleteMenu(UINT position, UINT flags);
    bool EnableMenuItem(UINT position, UINT flags);
    bool CheckMenuItem(UINT position, UINT flags);

    // Items are posted to owner as WM_COMMAND, and updated through owner's
    // routing before the menu shows (also for submenus). Attached again,
    // the menu serves its new owner. Without postItems the owner only
    // updates the items: whoever shows the menu delivers its choice.
    void attachOwner(CWnd* owner, bool postItems = true);
    // The update pass of the items of this menu (not of its submenus).
    void updateItems(CCmdTarget* target, bool disableIfNoHandler = true);

    static UINT commandOf(const QAction* action);
    // A menu of its own with the same items: commands with their texts,
    // separators, and popups copied whole.
    std::unique_ptr<CMenu> Copy();

private:
    int indexOf(UINT position, UINT flags) const;

    QPointer<QMenu> menu_;
    bool owned_;
    std::vector<std::unique_ptr<CMenu>> submenus_;
};
