/*
 * Carries out an update pass for a command's item and applies the answers to a menu's QAction.
 * DoUpdate routes the request to a target, whose handler may call back into the setters here.
 * These look the action up afresh through m_pMenu and m_nIndex, and without an action they touch
 * no widget.
 */
#include "afx/cmd/cmd_ui.h"

#include "afx/wnd/menu.h"

#include <QAction>
#include <QActionGroup>

namespace ItemState {

void setEnabled(QAction& action, bool on)
{
    if (action.isEnabled() != on)
        action.setEnabled(on);
}

void setChecked(QAction& action, int check)
{
    const bool on = check != 0;
    // A QAction reports itself checked only while it is checkable, so this comes first.
    if (on && !action.isCheckable())
        action.setCheckable(true);
    if (action.isChecked() != on)
        action.setChecked(on);
}

void setRadio(QAction& action, bool on)
{
    // A menu draws an action of an exclusive group with a radio mark; a
    // group of its own keeps the item independent of its neighbours.
    if (on && !action.actionGroup()) {
        // The action is the group's parent, so the group is deleted with it.
        auto* group = new QActionGroup(&action);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        group->addAction(&action);
    }
    setChecked(action, on ? 1 : 0);
}

void setText(QAction& action, const QString& text)
{
    if (action.text() != text)
        action.setText(text);
}

} // namespace ItemState

QAction* CCmdUI::menuAction() const { return m_pMenu ? m_pMenu->actionAt(m_nIndex) : nullptr; }

void CCmdUI::Enable(bool on)
{
    if (QAction* action = menuAction())
        ItemState::setEnabled(*action, on);
    // Recorded even without an action, because DoUpdate reads it to learn whether a handler
    // decided.
    m_bEnableChanged = true;
}

void CCmdUI::SetCheck(int check)
{
    if (QAction* action = menuAction())
        ItemState::setChecked(*action, check);
}

void CCmdUI::SetRadio(bool on)
{
    if (QAction* action = menuAction())
        ItemState::setRadio(*action, on);
}

void CCmdUI::SetText(const QString& text)
{
    if (QAction* action = menuAction())
        ItemState::setText(*action, text);
}

bool CCmdUI::DoUpdate(CCmdTarget* target, bool disableIfNoHandler)
{
    if (m_nID == 0 || !target)
        return true;
    // Cleared so that an answer given for an earlier item does not count for this one.
    m_bEnableChanged = false;
    const bool handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (disableIfNoHandler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        // Passing info asks for a command handler without running it. An item with a command row
        // but no update row is thus enabled, while DoUpdate still returns false.
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}
