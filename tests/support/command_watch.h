// Which command a key or a menu item of a real window gives: the commands
// that reach any window's command handling are recorded while a watch
// lives, and taken (run nowhere) unless the watch lets them run. Menu items
// are found in the menu a frame shows by the texts of their popups and
// their own text (the part before a tab, which names the item's key).
#pragma once

#include "afx/wnd/command_hook.h"
#include "afx/wnd/menu.h"
#include "afx/wnd/wnd.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QtTest/QTest>

#include <vector>

namespace Kestrova::Test {

class CommandWatch {
public:
    explicit CommandWatch(bool run = false)
        : run_(run), previous_(AfxSetCommandHook([this](CWnd&, UINT id) {
              ids.push_back(id);
              return !run_;
          }))
    {
    }
    ~CommandWatch() { AfxSetCommandHook(previous_); }
    CommandWatch(const CommandWatch&) = delete;
    CommandWatch& operator=(const CommandWatch&) = delete;

    // The commands given since the last call, after the posted ones arrived.
    std::vector<UINT> take()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        return std::exchange(ids, {});
    }
    // The one command a key pressed on widget gave (0: none, or several).
    UINT keyCommand(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        take();
        QTest::keyClick(widget, key, modifiers);
        const std::vector<UINT> given = take();
        return given.size() == 1 ? given[0] : 0u;
    }
    // The one command that triggering action gave.
    UINT actionCommand(QAction* action)
    {
        take();
        action->trigger();
        const std::vector<UINT> given = take();
        return given.size() == 1 ? given[0] : 0u;
    }

    std::vector<UINT> ids;

private:
    bool run_;
    AfxCommandHook previous_;
};

// The text of a menu item without the key after its tab.
inline QString itemText(const QAction* action) { return action->text().section(u'\t', 0, 0); }

// The item of menu under the popups of path (each found by its text) whose
// text is text; with an empty path, the first such item anywhere in menu.
// Its index in the menu that holds it goes to index.
inline CMenu* findItem(CMenu& menu, const QStringList& path, const QString& text, UINT& index)
{
    CMenu* here = &menu;
    for (const QString& popup : path) {
        CMenu* next = nullptr;
        for (UINT i = 0; i < here->GetMenuItemCount() && !next; ++i)
            if (CMenu* sub = here->GetSubMenu(i); sub && itemText(here->actionAt(i)) == popup)
                next = sub;
        if (!next)
            return nullptr;
        here = next;
    }
    for (UINT i = 0; i < here->GetMenuItemCount(); ++i) {
        if (CMenu* sub = here->GetSubMenu(i)) {
            CMenu* found = path.isEmpty() ? findItem(*sub, {}, text, index) : nullptr;
            if (found)
                return found;
            continue;
        }
        if (here->GetMenuItemID(i) != 0 && itemText(here->actionAt(i)) == text) {
            index = i;
            return here;
        }
    }
    return nullptr;
}

} // namespace Kestrova::Test
