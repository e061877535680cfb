#include "afx/wnd/context_menu.h"

#include "afx/app/winapp.h"
#include "afx/res/resources.h"
#include "afx/wnd/menu.h"
#include "afx/wnd/wnd.h"

#include <QGuiApplication>
#include <QMenu>

#include <utility>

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

} // namespace

CContextMenuManager& AfxGetContextMenuManager()
{
    static CContextMenuManager manager;
    return manager;
}

bool CContextMenuManager::AddMenu(const QString& name, UINT resourceId)
{
    if (menus_.count(name))
        return false;
    for (const auto& [n, id] : menus_)
        if (id == resourceId)
            return false;
    menus_[name] = resourceId;
    return true;
}

UINT CContextMenuManager::GetMenuByName(const QString& name) const
{
    const auto it = menus_.find(name);
    return it == menus_.end() ? 0 : it->second;
}

QStringList CContextMenuManager::GetMenuNames() const
{
    QStringList names;
    for (const auto& [n, id] : menus_)
        names.push_back(n);
    return names;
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
    std::unique_ptr<CMenu> menu = AfxLoadMenu(resourceId);
    if (!menu)
        return 0;
    CMenu* popup = menu->GetMenuItemCount() > 0 ? menu->GetSubMenu(0) : nullptr;
    return TrackPopupMenu(popup ? *popup : *menu, {x, y}, owner, returnCommand);
}
