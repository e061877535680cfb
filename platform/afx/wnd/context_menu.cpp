#include "afx/wnd/context_menu.h"

#include "afx/app/winapp.h"
#include "afx/res/resources.h"
#include "afx/wnd/wnd.h"

#include <QAction>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <functional>

CContextMenuManager* afxContextMenuManager = nullptr;

namespace {

// The menu's owner when none is given: the application's main window.
CWnd* ownerOr(CWnd* owner)
{
    if (owner)
        return owner;
    CWinThread* thread = AfxGetThread();
    return thread ? thread->m_pMainWnd : nullptr;
}

// A popup wrapped with the menu that owns it.
struct LoadedPopup {
    std::unique_ptr<CMenu> whole;
    CMenu* popup = nullptr;
};

LoadedPopup loadPopup(UINT resourceId)
{
    LoadedPopup loaded;
    loaded.whole = AfxLoadMenu(resourceId);
    if (!loaded.whole)
        return loaded;
    // The first popup when the first item opens one, else the menu itself.
    CMenu* sub = loaded.whole->GetMenuItemCount() > 0 ? loaded.whole->GetSubMenu(0) : nullptr;
    loaded.popup = sub ? sub : loaded.whole.get();
    return loaded;
}

QPoint placed(QMenu& menu, int x, int y, bool rightAlign)
{
    return rightAlign ? QPoint(x - menu.sizeHint().width(), y) : QPoint(x, y);
}

} // namespace

CContextMenuManager::~CContextMenuManager()
{
    if (afxContextMenuManager == this)
        afxContextMenuManager = nullptr;
}

bool CContextMenuManager::AddMenu(const QString& name, UINT resourceId)
{
    const bool taken = std::any_of(menus_.begin(), menus_.end(), [&](const auto& entry) {
        return entry.first == name || entry.second == resourceId;
    });
    if (taken || name.isEmpty() || !AfxLoadMenu(resourceId))
        return false;
    menus_.emplace_back(name, resourceId);
    return true;
}

bool CContextMenuManager::AddMenu(UINT nameId, UINT resourceId) { return AddMenu(AfxLoadString(nameId), resourceId); }

QStringList CContextMenuManager::GetMenuNames() const
{
    QStringList names;
    for (const auto& entry : menus_)
        names << entry.first;
    return names;
}

UINT CContextMenuManager::GetMenuIdByName(const QString& name) const
{
    for (const auto& entry : menus_)
        if (entry.first == name)
            return entry.second;
    return 0;
}

std::unique_ptr<CMenu> CContextMenuManager::LoadPopup(UINT resourceId)
{
    LoadedPopup loaded = loadPopup(resourceId);
    if (!loaded.popup)
        return nullptr;
    if (loaded.popup == loaded.whole.get())
        return std::move(loaded.whole);
    // The popup outlives its menu: a copy of its items in a menu of its own.
    const std::function<std::unique_ptr<CMenu>(CMenu&)> copyOf = [&](CMenu& from) {
        auto to = std::make_unique<CMenu>();
        for (UINT i = 0; i < from.GetMenuItemCount(); ++i) {
            const UINT id = from.GetMenuItemID(i);
            if (id == 0)
                to->AppendMenu(MF_SEPARATOR);
            else if (CMenu* sub = from.GetSubMenu(i))
                to->AppendPopup(from.actionAt(i)->text(), copyOf(*sub));
            else
                to->AppendMenu(MF_STRING, id, from.actionAt(i)->text());
        }
        return to;
    };
    return copyOf(*loaded.popup);
}

bool CContextMenuManager::ShowPopupMenu(UINT resourceId, int x, int y, CWnd* owner, bool, bool rightAlign)
{
    std::unique_ptr<CMenu> popup = LoadPopup(resourceId);
    if (!popup)
        return false;
    if (CWnd* target = ownerOr(owner))
        popup->attachOwner(target);
    QMenu* menu = popup->menu();
    // Once the menu has closed (and its choice was sent) the wrapper goes,
    // and the menu with it.
    CMenu* holder = popup.release();
    QObject::connect(menu, &QMenu::aboutToHide, menu, [holder] { QTimer::singleShot(0, [holder] { delete holder; }); });
    shown_ = menu;
    menu->popup(placed(*menu, x, y, rightAlign));
    return true;
}

UINT CContextMenuManager::TrackPopupMenu(UINT resourceId, int x, int y, CWnd* owner, bool rightAlign)
{
    std::unique_ptr<CMenu> popup = LoadPopup(resourceId);
    if (!popup)
        return 0;
    // The owner's update pass runs; the choice is answered, not sent.
    const HWND handle = ownerOr(owner) ? ownerOr(owner)->GetSafeHwnd() : nullHwnd;
    QMenu* menu = popup->menu();
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&popup, handle] {
        if (CWnd* wnd = CWnd::FromHandle(handle))
            popup->updateItems(wnd, true);
    });
    QAction* chosen = menu->exec(placed(*menu, x, y, rightAlign));
    const UINT id = chosen ? CMenu::commandOf(chosen) : 0;
    return id == UINT(-1) ? 0 : id;
}
