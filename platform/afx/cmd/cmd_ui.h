// CCmdUI: one update request for a command's user-interface item (a menu
// item, a toolbar button, a status pane); stands on QAction for menu items.
// It adds the framework's states (Enable, SetCheck, SetRadio, SetText) and
// ContinueRouting. An update pass (DoUpdate) asks the command targets for
// the item's state; an item whose state nobody set is enabled only when
// some target has a command handler for it (disableIfNoHandler).
//
// A menu item is addressed by its menu and index; a handler may replace
// the item by several (a recent-file list fills the menu in place of its
// first item), and the menu pass goes on after them. An item's widget is
// touched only when its state changes, so a pass that changes nothing
// repaints nothing.
#pragma once

#include "afx/cmd/cmd_target.h"

#include <QString>

class CMenu;
class CWnd;
class QAction;

class CCmdUI {
public:
    virtual ~CCmdUI() = default;

    virtual void Enable(bool on = true);
    // 0 clear, 1 checked, 2 indeterminate (shown as checked on menus).
    virtual void SetCheck(int check = 1);
    virtual void SetRadio(bool on = true);
    virtual void SetText(const QString& text);
    void ContinueRouting() { m_bContinueRouting = true; }

    // Routes the update to target; answers whether a handler took it.
    bool DoUpdate(CCmdTarget* target, bool disableIfNoHandler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    CMenu* m_pMenu = nullptr;    // the menu of a menu item
    CMenu* m_pSubMenu = nullptr; // the item's own submenu, for a popup item
    CWnd* m_pOther = nullptr;    // a bar's window for other items
    bool m_bEnableChanged = false;
    bool m_bContinueRouting = false;

protected:
    QAction* menuAction() const;
};

// Sets a QAction's state only when it differs, the rule of every item kind.
namespace ItemState {
void setEnabled(QAction& action, bool on);
void setChecked(QAction& action, int check);
void setRadio(QAction& action, bool on);
void setText(QAction& action, const QString& text);
} // namespace ItemState
