#include "afx/dlg/child_mnemonics.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QShortcutEvent>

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

// The menu of window's menu bar whose letter key is opens.
void openMenuOf(QWidget* window, const QKeySequence& key)
{
    QMenuBar* bar = window ? window->findChild<QMenuBar*>() : nullptr;
    if (!bar)
        return;
    for (QAction* action : bar->actions())
        if (action->isVisible() && action->isEnabled() && QKeySequence::mnemonic(action->text()) == key) {
            bar->setActiveAction(action);
            return;
        }
}

class Mnemonics : public QObject {
public:
    Mnemonics() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            // The keyboard is inside the dialog: its letter wins over the
            // menu's, and the box with the keyboard types nothing for it.
            QLabel* label = labelOf(watched, *static_cast<QKeyEvent*>(event));
            if (!label)
                return false;
            if (event->type() == QEvent::ShortcutOverride)
                event->accept();
            else
                label->buddy()->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
        case QEvent::Shortcut: {
            // A label's letter while the keyboard is elsewhere: the menu's.
            auto* label = qobject_cast<QLabel*>(watched);
            if (!label || !keepsInside(label->parentWidget()))
                return false;
            openMenuOf(label->window(), static_cast<QShortcutEvent*>(event)->key());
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
