#include "afx/wnd/context_menu.h"

#include "afx/app/winapp.h"
#include "afx/res/resources.h"
#include "afx/wnd/menu.h"
#include "afx/wnd/wnd.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>

#include <algorithm>

namespace {

CContextMenuManager::Hook& hook()
{
    static CContextMenuManager::Hook h;
    return h;
}

int& depth()
{
    static int d = 0; // user-interface thread only
    return d;
}

std::unique_ptr<CMenu> copyOf(CMenu& from)
{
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
}

} // namespace

CContextMenuManager& AfxGetContextMenuManager()
{
    static CContextMenuManager manager;
    return manager;
}

bool CContextMenuManager::AddMenu(const QString& name, UINT resourceId)
{
    const bool taken = std::any_of(menus_.begin(), menus_.end(), [&](const auto& entry) {
        return entry.first == name || entry.second == resourceId;
    });
    if (taken || !AfxLoadMenu(resourceId))
        return false;
    menus_.emplace_back(name, resourceId);
    return true;
}

bool CContextMenuManager::AddMenu(UINT nameId, UINT resourceId) { return AddMenu(AfxLoadString(nameId), resourceId); }

UINT CContextMenuManager::GetMenuByName(const QString& name) const
{
    for (const auto& [n, id] : menus_)
        if (n == name)
            return id;
    return 0;
}

QStringList CContextMenuManager::GetMenuNames() const
{
    QStringList names;
    for (const auto& entry : menus_)
        names << entry.first;
    return names;
}

std::unique_ptr<CMenu> CContextMenuManager::LoadPopup(UINT resourceId)
{
    std::unique_ptr<CMenu> whole = AfxLoadMenu(resourceId);
    if (!whole)
        return nullptr;
    // The first popup when the first item opens one, else the menu itself;
    // a popup outlives its menu as a copy of its items.
    CMenu* sub = whole->GetMenuItemCount() > 0 ? whole->GetSubMenu(0) : nullptr;
    return sub ? copyOf(*sub) : std::move(whole);
}

CContextMenuManager::Hook CContextMenuManager::setHook(Hook h) { return std::exchange(hook(), std::move(h)); }

bool CContextMenuManager::IsTracking() { return depth() > 0; }

UINT CContextMenuManager::TrackPopupMenu(CMenu& menu, CPoint screen, CWnd* owner, bool returnCommand)
{
    if (!owner)
        if (CWinThread* thread = AfxGetThread())
            owner = thread->m_pMainWnd;
    if (owner)
        menu.attachOwner(owner);
    ++depth();
    UINT command = 0;
    if (hook()) {
        if (owner)
            menu.updateItems(owner);
        command = hook()(menu, screen);
    } else if (QGuiApplication::platformName() != QStringLiteral("offscreen")) {
        if (const QAction* chosen = menu.menu()->exec(QPoint(screen.x, screen.y)))
            command = CMenu::commandOf(chosen);
    }
    --depth();
    if (command != 0 && owner && !returnCommand)
        owner->PostMessage(WM_COMMAND, command, 0);
    return command;
}

UINT CContextMenuManager::ShowPopupMenu(UINT resourceId, int x, int y, CWnd* owner, bool returnCommand)
{
    std::unique_ptr<CMenu> popup = LoadPopup(resourceId);
    return popup ? TrackPopupMenu(*popup, {x, y}, owner, returnCommand) : 0;
}
