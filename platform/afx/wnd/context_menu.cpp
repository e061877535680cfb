/*
 * Keeps the registered menus in the order added and, beside them, customised item lists by
 * resource number; ShowPopupMenu builds its popup afresh from them on every call. popupOf chooses
 * between customised and resource items, and TrackPopupMenu shows the result, or asks the hook,
 * and posts or returns the chosen command. LoadState and SaveState carry only the customised lists
 * and walk the registered menus to do so, so menus have to be added before LoadState runs. The
 * hook and the tracking depth are shared by the whole process.
 */
#include "afx/wnd/context_menu.h"

#include "afx/app/settings_store.h"
#include "afx/app/winapp.h"
#include "afx/res/resources.h"
#include "afx/wnd/menu.h"
#include "afx/wnd/wnd.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>

#include <algorithm>
#include <optional>

namespace {

CContextMenuManager::Hook& hook()
{
    static CContextMenuManager::Hook h;
    return h;
}

int& depth()
{
    // A count rather than a flag, so IsTracking stays true for an outer popup after a nested one
    // has closed.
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
    return sub ? sub->Copy() : std::move(whole);
}

CContextMenuManager::Hook CContextMenuManager::setHook(Hook h) { return std::exchange(hook(), std::move(h)); }

bool CContextMenuManager::IsTracking() { return depth() > 0; }

UINT CContextMenuManager::TrackPopupMenu(CMenu& menu, CPoint screen, CWnd* owner, bool returnCommand)
{
    if (!owner)
        if (CWinThread* thread = AfxGetThread())
            owner = thread->m_pMainWnd;
    // The owner updates the items; the choice is delivered below, once.
    if (owner)
        menu.attachOwner(owner, false);
    ++depth();
    UINT command = 0;
    // A hook takes precedence over the display. The items are updated first, so it finds them in
    // the owner's current states.
    if (hook()) {
        if (owner)
            menu.updateItems(owner);
        command = hook()(menu, screen);
    } else if (QGuiApplication::platformName() != QStringLiteral("offscreen")) {
        // exec returns when an item is chosen or the menu is dismissed; dismissal gives null and
        // leaves command at 0.
        if (const QAction* chosen = menu.menu()->exec(QPoint(screen.x, screen.y)))
            command = CMenu::commandOf(chosen);
    }
    --depth();
    // Posted, so the command runs from the message queue later and not inside this call, while the
    // popup still exists.
    if (command != 0 && owner && !returnCommand)
        owner->PostMessage(WM_COMMAND, command, 0);
    return command;
}

UINT CContextMenuManager::ShowPopupMenu(UINT resourceId, int x, int y, CWnd* owner, bool returnCommand)
{
    std::unique_ptr<CMenu> popup = popupOf(resourceId);
    return popup ? TrackPopupMenu(*popup, {x, y}, owner, returnCommand) : 0;
}

namespace {

bool registered(const std::vector<std::pair<QString, UINT>>& menus, UINT resourceId)
{
    return std::any_of(menus.begin(), menus.end(), [&](const auto& entry) { return entry.second == resourceId; });
}

QString stateKey(const QString& profile)
{
    return profile.isEmpty() ? QStringLiteral("ContextMenuManager") : profile + QStringLiteral("/ContextMenuManager");
}

QString valueName(UINT resourceId) { return QStringLiteral("Menu%1").arg(resourceId); }

// One line per item: the id in decimal, a tab, the text.
QByteArray encodeItems(const std::vector<CContextMenuManager::MenuItem>& items)
{
    QByteArray text;
    for (const auto& item : items) {
        QString line = item.text;
        // A line break in the text would end the record early. Tabs may stay, because decoding
        // splits at the first one.
        line.replace(u'\n', u' ');
        text += QByteArray::number(item.id) + '\t' + line.toUtf8() + '\n';
    }
    return text;
}

std::optional<std::vector<CContextMenuManager::MenuItem>> decodeItems(const QByteArray& text)
{
    // One malformed line rejects the whole text. An empty text is valid and gives an empty list,
    // which differs from null: the menu stays customised, with no items.
    std::vector<CContextMenuManager::MenuItem> items;
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty())
            continue;
        const qsizetype tab = line.indexOf('\t');
        bool ok = false;
        // tab > 0 demands at least one character before the tab. popupItem is the largest 32-bit
        // number, so the comparison below refuses ids that the cast to UINT would cut short.
        const qulonglong id = tab > 0 ? line.left(tab).toULongLong(&ok) : 0;
        if (!ok || id > CContextMenuManager::popupItem)
            return std::nullopt;
        items.push_back({UINT(id), QString::fromUtf8(line.mid(tab + 1))});
    }
    return items;
}

} // namespace

std::vector<CContextMenuManager::MenuItem> CContextMenuManager::GetMenuItems(UINT resourceId) const
{
    if (!registered(menus_, resourceId))
        return {};
    if (const auto found = custom_.find(resourceId); found != custom_.end())
        return found->second;
    std::vector<MenuItem> items;
    const std::unique_ptr<CMenu> popup = LoadPopup(resourceId);
    for (UINT i = 0; popup && i < popup->GetMenuItemCount(); ++i) {
        const UINT id = popup->GetMenuItemID(i);
        const QString text = id == 0 ? QString() : popup->actionAt(i)->text();
        items.push_back({popup->GetSubMenu(i) ? popupItem : id, text});
    }
    return items;
}

bool CContextMenuManager::SetMenuItems(UINT resourceId, std::vector<MenuItem> items)
{
    if (!registered(menus_, resourceId))
        return false;
    custom_[resourceId] = std::move(items);
    return true;
}

std::unique_ptr<CMenu> CContextMenuManager::popupOf(UINT resourceId) const
{
    const auto found = custom_.find(resourceId);
    std::unique_ptr<CMenu> original = LoadPopup(resourceId);
    // The resource must load even for a customised menu, whose popups are copied from it; when it
    // does not, the answer is null.
    if (found == custom_.end() || !original)
        return original;
    auto menu = std::make_unique<CMenu>();
    for (const MenuItem& item : found->second) {
        if (item.id == 0) {
            menu->AppendMenu(MF_SEPARATOR);
        } else if (item.id == popupItem) {
            // A popup of the resource, copied whole; one the resource no
            // longer has is left out.
            for (UINT i = 0; i < original->GetMenuItemCount(); ++i)
                if (CMenu* sub = original->GetSubMenu(i); sub && original->actionAt(i)->text() == item.text) {
                    // The first popup with that text is taken; it is copied because original is
                    // destroyed on return.
                    menu->AppendPopup(item.text, sub->Copy());
                    break;
                }
        } else {
            menu->AppendMenu(MF_STRING, item.id, item.text);
        }
    }
    return menu;
}

bool CContextMenuManager::LoadState(const QString& profile)
{
    CSettingsStoreSP maker;
    CSettingsStore& store = maker.Create(false, true);
    if (!store.Open(stateKey(profile)))
        return false;
    // Cleared only once the key is open: a failed Open leaves the present customisation as it was.
    // From here on, a menu without a readable entry shows its resource.
    custom_.clear();
    for (const auto& [name, resourceId] : menus_) {
        QByteArray text;
        if (!store.Read(valueName(resourceId), text))
            continue;
        if (std::optional<std::vector<MenuItem>> items = decodeItems(text))
            custom_[resourceId] = std::move(*items);
    }
    return true;
}

bool CContextMenuManager::SaveState(const QString& profile) const
{
    CSettingsStoreSP maker;
    CSettingsStore& store = maker.Create(false, false);
    if (!store.CreateKey(stateKey(profile)))
        return false;
    bool written = true;
    for (const auto& [name, resourceId] : menus_) {
        const auto found = custom_.find(resourceId);
        // The stored value of a menu that is not customised is deleted, or an earlier
        // customisation would return at the next load. Write stands before && written, so one
        // failure does not stop the remaining menus from being written.
        if (found == custom_.end())
            store.DeleteValue(valueName(resourceId));
        else
            written = store.Write(valueName(resourceId), encodeItems(found->second)) && written;
    }
    return written;
}
