/*
 * Gives a QMenu access to its items by position and by command id, and links it to the window that
 * handles its commands. The QMenu's action list is the only record of the items, and ids and owner
 * are kept as Qt properties, so each call reads the menu as it is now. Submenus are reached
 * through wrappers kept in submenus_. attachOwner connects the signals: opening the menu runs
 * updateItems, and choosing an item posts WM_COMMAND.
 */
#include "afx/wnd/menu.h"

#include "afx/app/report.h"
#include "afx/res/resources.h"
#include "afx/wnd/wnd.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace {

// The id sits on each QAction, the owner and the posting flag on the QMenu, so different wrappers
// of one QMenu see the same values.
const char* const commandProperty = "celvaneCommandId";
const char* const ownerProperty = "celvaneOwnerWindow";
const char* const postsProperty = "celvanePostsItems";

// The owner is kept as a handle, not a pointer, and looked up again at each use, so a window that
// has closed is simply not found. A menu never attached reads as handle 0.
HWND ownerOf(const QMenu* menu) { return HWND(menu->property(ownerProperty).toULongLong()); }

} // namespace

CMenu::CMenu() : menu_(new QMenu), owned_(true) {}

CMenu::CMenu(QMenu* menu, bool owned) : menu_(menu), owned_(owned) {}

CMenu::~CMenu()
{
    // The wrappers go before the QMenu whose submenus they point to. menu_ is a QPointer, so a
    // menu that Qt has already deleted reads as null and is not deleted twice.
    submenus_.clear();
    // A menu that outlives the application (a document template's, ended
    // with the application object) is left to the process's end: Qt
    // cannot destroy a widget once its application has gone.
    if (owned_ && menu_ && QCoreApplication::instance())
        delete menu_.data();
}

UINT CMenu::commandOf(const QAction* action)
{
    // An action that never got an id also reads as 0, because a missing property converts to 0.
    if (!action || action->isSeparator())
        return 0;
    if (action->menu())
        return UINT(-1);
    return action->property(commandProperty).toUInt();
}

std::unique_ptr<CMenu> CMenu::Copy()
{
    // Enabled and checked states, prompts and the owner are not copied: commands start enabled and
    // unchecked until an update pass sets them. Each popup is copied by recursion into a QMenu of
    // its own, which AppendPopup then hands to the new parent.
    auto to = std::make_unique<CMenu>();
    for (UINT i = 0; i < GetMenuItemCount(); ++i) {
        const UINT id = GetMenuItemID(i);
        if (id == 0)
            to->AppendMenu(MF_SEPARATOR);
        else if (CMenu* sub = GetSubMenu(i))
            to->AppendPopup(actionAt(i)->text(), sub->Copy());
        else
            to->AppendMenu(MF_STRING, id, actionAt(i)->text());
    }
    return to;
}

UINT CMenu::GetMenuItemCount() const { return menu_ ? UINT(menu_->actions().size()) : 0; }

QAction* CMenu::actionAt(UINT index) const
{
    if (!menu_)
        return nullptr;
    const auto actions = menu_->actions();
    return index < UINT(actions.size()) ? actions[qsizetype(index)] : nullptr;
}

UINT CMenu::GetMenuItemID(UINT index) const { return commandOf(actionAt(index)); }

CMenu* CMenu::GetSubMenu(UINT index)
{
    QAction* action = actionAt(index);
    if (!action || !action->menu())
        return nullptr;
    // One wrapper is kept per submenu, so repeated calls return the same pointer. It stays valid
    // as submenus_ grows, since the vector moves only the unique_ptrs. Wrappers made here do not
    // own their QMenu.
    for (const auto& sub : submenus_)
        if (sub->menu() == action->menu())
            return sub.get();
    submenus_.push_back(std::make_unique<CMenu>(action->menu(), false));
    return submenus_.back().get();
}

int CMenu::indexOf(UINT position, UINT flags) const
{
    if (flags & MF_BYPOSITION)
        return position < GetMenuItemCount() ? int(position) : -1;
    // Searches this menu's own items only, not its submenus, and takes the first match.
    for (UINT i = 0; i < GetMenuItemCount(); ++i)
        if (GetMenuItemID(i) == position)
            return int(i);
    return -1;
}

bool CMenu::AppendMenu(UINT flags, UINT id, const QString& text)
{
    // The position is one past the last item, where actionAt gives nullptr, and insertAction puts
    // an item before nullptr at the end.
    return InsertMenu(GetMenuItemCount(), flags | MF_BYPOSITION, id, text);
}

bool CMenu::InsertMenu(UINT position, UINT flags, UINT id, const QString& text)
{
    if (!menu_)
        return false;
    // Stays null when the position or command is not found; the item is then appended and the call
    // still succeeds.
    QAction* before = nullptr;
    if (flags & MF_BYPOSITION) {
        before = actionAt(position);
    } else if (const int at = indexOf(position, flags); at >= 0) {
        before = actionAt(UINT(at));
    }
    auto* action = new QAction(text, menu_);
    if (flags & MF_SEPARATOR)
        action->setSeparator(true);
    action->setProperty(commandProperty, id);
    action->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
    if (flags & MF_CHECKED) {
        // Qt ignores setChecked on an action that is not checkable, so this comes first.
        action->setCheckable(true);
        action->setChecked(true);
    }
    menu_->insertAction(before, action);
    return true;
}

bool CMenu::AppendPopup(const QString& text, std::unique_ptr<CMenu> submenu)
{
    if (!menu_ || !submenu || !submenu->menu())
        return false;
    submenu->menu()->setTitle(text);
    // From here the parent QMenu deletes the submenu as its child, so the wrapper must give up
    // ownership. The window flags are passed on because setParent without them would turn the
    // popup into a plain child widget.
    submenu->owned_ = false;
    submenu->menu()->setParent(menu_, submenu->menu()->windowFlags());
    menu_->addMenu(submenu->menu());
    submenus_.push_back(std::move(submenu));
    return true;
}

bool CMenu::DeleteMenu(UINT position, UINT flags)
{
    const int at = indexOf(position, flags);
    if (at < 0)
        return false;
    QAction* action = actionAt(UINT(at));
    menu_->removeAction(action);
    // Items made by InsertMenu are children of this menu and are deleted. A popup's action belongs
    // to its own QMenu and is only taken out.
    if (action->parent() == menu_)
        delete action;
    return true;
}

bool CMenu::EnableMenuItem(UINT position, UINT flags)
{
    const int at = indexOf(position, flags);
    if (at < 0)
        return false;
    ItemState::setEnabled(*actionAt(UINT(at)), !(flags & (MF_GRAYED | MF_DISABLED)));
    return true;
}

bool CMenu::CheckMenuItem(UINT position, UINT flags)
{
    const int at = indexOf(position, flags);
    if (at < 0)
        return false;
    ItemState::setChecked(*actionAt(UINT(at)), (flags & MF_CHECKED) ? 1 : 0);
    return true;
}

void CMenu::updateItems(CCmdTarget* target, bool disableIfNoHandler)
{
    CCmdUI state;
    state.m_pMenu = this;
    state.m_nIndexMax = GetMenuItemCount();
    // The loop counts in the state itself, so a handler can see its item's position and insert
    // there.
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = GetMenuItemID(state.m_nIndex);
        if (state.m_nID == 0 || state.m_nID == UINT(-1))
            continue; // separators; popups run their own pass when they open
        state.m_pSubMenu = nullptr;
        state.DoUpdate(target, disableIfNoHandler);
        // A handler may have replaced its item by several or by none (a
        // recent-file list): go on after what it put in the item's place.
        const UINT count = GetMenuItemCount();
        // Say the handler leaves the index alone at item 5 of 10. If it removes the item, 9 are
        // left: the index drops to 4 and the loop's step brings it to 5, the item that moved up.
        // If it puts four in its place, 13 are there: the index becomes 8 and the next item
        // updated is 9.
        if (count < state.m_nIndexMax) {
            state.m_nIndex -= std::min(state.m_nIndex, state.m_nIndexMax - count);
            while (state.m_nIndex < count && GetMenuItemID(state.m_nIndex) == state.m_nID)
                ++state.m_nIndex;
        } else if (count > state.m_nIndexMax) {
            state.m_nIndex += count - state.m_nIndexMax;
        }
        state.m_nIndexMax = count;
    }
}

void CMenu::attachOwner(CWnd* owner, bool postItems)
{
    if (!menu_)
        return;
    menu_->setProperty(postsProperty, postItems);
    // A menu shown by several windows in turn (a document template's)
    // serves the one it was last given to.
    const bool connected = menu_->property(ownerProperty).isValid();
    // Whether the property existed is read before this line sets it, as that marks a menu whose
    // signals are connected. Connecting again would post each command twice. The slots read the
    // owner when they run, so a new owner needs only the new property.
    menu_->setProperty(ownerProperty, QVariant::fromValue(std::uint64_t(owner->GetSafeHwnd())));
    for (UINT i = 0; i < GetMenuItemCount(); ++i)
        if (CMenu* sub = GetSubMenu(i))
            sub->attachOwner(owner, postItems);
    if (connected)
        return;
    QMenu* self = menu_;
    QObject::connect(menu_, &QMenu::aboutToShow, menu_, [this, self] {
        AfxCallGuardedVoid(QStringLiteral("menu update"), [&] {
            if (CWnd* wnd = CWnd::FromHandle(ownerOf(self)))
                updateItems(wnd, true);
        });
    });
    QObject::connect(menu_, &QMenu::triggered, menu_, [self](QAction* action) {
        // Submenus report their items to every menu above them; the menu
        // that holds the item posts it. Posted, the command runs after Qt
        // has left the menu's signal, so it may destroy the menu.
        if (!self->actions().contains(action) || !self->property(postsProperty).toBool())
            return;
        const UINT id = commandOf(action);
        if (id != 0 && id != UINT(-1))
            PostMessage(ownerOf(self), WM_COMMAND, id, 0);
    });
    // Each item's prompt (its string before "\n") is its status tip.
    for (QAction* action : menu_->actions()) {
        const UINT id = commandOf(action);
        if (id != 0 && id != UINT(-1) && action->statusTip().isEmpty())
            action->setStatusTip(AfxLoadString(id).section(u'\n', 0, 0));
    }
}
