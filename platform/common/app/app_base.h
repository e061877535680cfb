// Application bases of common: UiAppEx (the framework's application with
// common's idle work) and AppBase (start-up error state).
#pragma once

#include "afx/app/winapp.h"
#include "afx/wnd/context_menu.h"
#include "afx/wnd/pointer.h"
#include "afx/wnd/wnd.h"
#include "os/types/win_records.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <set>

class CMenu;
class CDockingManager;

namespace Kestrova {

enum POINTER_INPUT_TYPE : UINT { PT_POINTER = 1, PT_TOUCH = 2, PT_PEN = 3, PT_MOUSE = 4, PT_TOUCHPAD = 5 };

class UiAppEx : public CWinAppEx {
public:
    // Installs common's catch ladder as the framework's report hook and
    // sends the layer's last-resort reports to the per-user log.
    UiAppEx();
    bool InitInstance() override { return true; }
    bool OnIdle(long count) override;
    int ExitInstance() override;

    // Pen input, answered from the framework's tablet road (afx/wnd/pointer):
    // locations in device pixels of the window (its logical points times
    // the device pixel ratio) and in HIMETRIC (0.01 mm) of the screen (of
    // the pen's exact position, between whole pixels too),
    // pressure 0..1024, tilt, rotation, the inverted and eraser flags.
    // The pointer calls always exist here.
    static bool HasPointerFunc() { return true; }
    static bool GetPointerType(UINT pointerId, POINTER_INPUT_TYPE* type);
    static bool GetPointerPenInfo(UINT pointerId, POINTER_PEN_INFO* info);
    // Newest first, as GetPointerPenInfoHistory of the framework.
    static bool GetPointerPenInfoHistory(UINT pointerId, UINT* count, POINTER_PEN_INFO* infos);
    // The pen's area (HIMETRIC) and the desktop it maps to (device pixels):
    // the rectangle of every screen, as the HIMETRIC locations are measured
    // on the whole desktop. Neither need start at 0.
    static bool GetPointerDeviceRects(RECT* deviceRect, RECT* displayRect);
    // The HIMETRIC location of a screen point (logical pixels), also of one
    // between whole pixels.
    static CPoint himetricOf(CPoint screen);
    static CPoint himetricOf(double screenX, double screenY);

    // The user's hand for the pen (right unless told).
    bool IsRightHand() const { return rightHand_; }
    void setRightHand(bool right) { rightHand_ = right; }
    // Windows where the pen's barrel button makes no right click.
    void AddNoPenRight(HWND window) { noPenRight_.insert(std::uint64_t(window)); }
    void RemoveNoPenRight(HWND window) { noPenRight_.erase(std::uint64_t(window)); }
    bool IsNoPenRight(HWND window) const { return noPenRight_.count(std::uint64_t(window)) != 0; }
    // The class library's context-menu manager (the named menus).
    static CContextMenuManager* GetContextMenuManager() { return &AfxGetContextMenuManager(); }

private:
    bool rightHand_ = true;
    std::set<std::uint64_t> noPenRight_;
};

// What the MDI tab menu's items may do for the tab's group: its tab count,
// whether each sort order (36634 to 36639) would change it, and whether it
// holds more than one tab.
struct MDITabMenuFlags {
    int tabCount = 0;
    int sortable[6] = {};
    int moreThanOneTab = 0;
};

class AppBase : public UiAppEx {
public:
    // The reason the application does not start: a string id, a text, or
    // both. While either is set InitInstance refuses.
    unsigned startupErrorId = 0;
    QString startupErrorText;

    bool hasStartupError() const { return startupErrorId != 0 || !startupErrorText.isEmpty(); }

    // Popup menus. ShowPopupMenu shows the first popup of menu resource
    // menuId (the menu itself when it has none) at a screen point; the
    // chosen command goes to window (else the main window) as WM_COMMAND,
    // or, with TPM_RETURNCMD, is only answered. The items' states come from
    // that window's command routing before the menu shows. Answers the
    // chosen command, 0 for none (or no such menu).
    static UINT ShowPopupMenu(UINT menuId, CPoint screen, CWnd* window = nullptr, UINT flags = 0);
    static UINT TrackPopupMenu(CMenu& menu, CPoint screen, CWnd* window = nullptr, UINT flags = 0);
    // True while a popup menu is shown.
    static bool IsTrackPopupMenu();
    // The MDI tab context menu: menu 298 for a tab, 299 (the group items
    // only) for a dropped tab, without the group items the allowed-items
    // bits refuse (1 new vertical group, 2 new horizontal group, 4 move to
    // the previous group, 8 move to the next), with the sort items the
    // flags refuse disabled, and the items for the whole group (36624,
    // 36631, 36632) too for a group of one tab; true also when the menu
    // shows nothing.
    static bool OnShowMDITabContextMenu(CPoint screen, UINT allowedItems, bool droppedTab,
                                        const MDITabMenuFlags& flags = {}, CWnd* window = nullptr);
    static void applyTabMenuAllowedItems(CMenu& menu, UINT allowedItems);
    static void applyTabMenuFlags(CMenu& menu, const MDITabMenuFlags& flags);
    // The pane menu (every pane of the docking manager with its shown state).
    static bool OnShowPanelMenu(CPoint screen, const CDockingManager& docking, CWnd* window = nullptr);
    // Answers in place of the shown menu (tests; without a display nothing
    // is chosen): the command chosen from the menu.
    using PopupMenuHook = std::function<UINT(CMenu& menu, CPoint screen)>;
    static PopupMenuHook setPopupMenuHook(PopupMenuHook hook);

    // Shows the start-up error (the id's string, then the text) when one is
    // set and answers the exit code of a refused start, else answers the
    // base's exit code.
    int ExitInstance() override;
};

} // namespace Kestrova
