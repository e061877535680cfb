#include "afx/dlg/child_mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QShortcutEvent>

#include <utility>

namespace {

// Marks a dialog whose letters stay inside it.
constexpr char keptInside[] = "celvaneMnemonicsKeptInside";

bool keepsInside(const QWidget* w) { return w && !w->isWindow() && w->property(keptInside).toBool(); }

// The label of a dialog around receiver (up to its window) whose letter
// the key is, or null.
QLabel* labelOf(QObject* receiver, const QKeyEvent& key)
{
    if (!(key.modifiers() & Qt::AltModifier) || !receiver->isWidgetType())
        return nullptr;
    const QKeySequence pressed(key.keyCombination());
    for (auto* w = static_cast<QWidget*>(receiver); w && !w->isWindow(); w = w->parentWidget()) {
        if (!keepsInside(w))
            continue;
        for (QLabel* label : w->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            QWidget* buddy = label->buddy();
            if (buddy && label->isVisible() && buddy->isVisible() && buddy->isEnabled() &&
                QKeySequence::mnemonic(label->text()) == pressed)
                return label;
        }
    }
    return nullptr;
}

// The menu bar of window and its item whose letter key is; nulls when
// there is none.
std::pair<QMenuBar*, QAction*> menuItemOf(QWidget* window, const QKeySequence& key)
{
    QMenuBar* bar = window ? window->findChild<QMenuBar*>() : nullptr;
    if (bar)
        for (QAction* action : bar->actions())
            if (action->isVisible() && action->isEnabled() && QKeySequence::mnemonic(action->text()) == key)
                return {bar, action};
    return {nullptr, nullptr};
}

class Mnemonics : public QObject {
public:
    Mnemonics() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride: {
            // The keyboard is inside the dialog and the menu bar has the
            // same letter: the dialog's wins, and the menu's shortcut is
            // overridden. A letter the menu bar lacks is left to the
            // label's own shortcut. The key itself types nothing (a letter
            // with Alt is no text, see the run loop).
            const auto& key = *static_cast<QKeyEvent*>(event);
            QLabel* label = labelOf(watched, key);
            if (!label || !menuItemOf(label->window(), QKeySequence(key.keyCombination())).second)
                return false;
            event->accept();
            // As the label's shortcut does: the buddy takes the keyboard, a
            // button is pressed.
            QWidget* buddy = label->buddy();
            buddy->setFocus(Qt::ShortcutFocusReason);
            if (auto* button = qobject_cast<QAbstractButton*>(buddy))
                button->animateClick();
            return true;
        }
        case QEvent::Shortcut: {
            // A label's letter while the keyboard is elsewhere: the menu's
            // when the menu bar has it.
            auto* label = qobject_cast<QLabel*>(watched);
            if (!label || !keepsInside(label->parentWidget()))
                return false;
            const auto [bar, item] = menuItemOf(label->window(), static_cast<QShortcutEvent*>(event)->key());
            if (!item)
                return false;
            bar->setActiveAction(item);
            return true;
        }
        default: return false;
        }
    }
};

} // namespace

namespace ChildMnemonics {

void keepInside(QWidget* dialog)
{
    static QPointer<Mnemonics> filter;
    if (!dialog || !qApp)
        return;
    if (!filter)
        filter = new Mnemonics;
    dialog->setProperty(keptInside, true);
}

} // namespace ChildMnemonics
