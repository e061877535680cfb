// The import tests' keyboard: keys as a keyboard gives them (to the window
// that has the focus), steps that wait for what the keys do, and the
// wizard's state as a user sees it.
#pragma once

#include "dialog/import/import_wizard.h"
#include "frame_window/icon_dll.h"

#include "common/error/error_msg_dlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace ImportTest {

// Keys given by a step and not yet delivered; the steps wait for them.
inline int pendingKeys = 0;

// The key, to the window that has the focus once the step is over: a key
// that opens a modal dialog runs its loop outside the steps' timer, whose
// ticks then go on inside it.
inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    ++pendingKeys;
    QTimer::singleShot(0, qApp, [key, modifiers] {
        --pendingKeys;
        QWindow* window = QGuiApplication::focusWindow();
        ASSERT_NE(window, nullptr) << "no window has the focus";
        QTest::keyClick(window, key, modifiers);
    });
}

inline void type(const QString& text)
{
    for (const QChar c : text) {
        ++pendingKeys;
        QTimer::singleShot(0, qApp, [c] {
            --pendingKeys;
            QWindow* window = QGuiApplication::focusWindow();
            ASSERT_NE(window, nullptr) << "no window has the focus";
            QTest::keyClick(window, c.toLatin1());
        });
    }
}

// A step is tried once a tick until it answers true: a mnemonic clicks its
// button only once Qt's click animation has run. A step that never holds
// fails the run.
using Step = std::function<bool()>;

template <class Modal>
std::intptr_t runSteps(Modal& window, std::vector<Step> steps)
{
    std::size_t next = 0;
    int tries = 0, ticksAfterSteps = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (pendingKeys > 0)
            return;
        // The last step's key may end the dialog a while later (a mnemonic's
        // click comes after its animation, later still on a busy machine):
        // the run gives it time before it ends the dialog itself.
        if (next >= steps.size()) {
            if (++ticksAfterSteps > 500)
                window.EndModalLoop(-2);
            return;
        }
        // The next step is due before this one runs: a step whose key opens a
        // modal dialog lets the following steps run inside its loop.
        const std::size_t at = next++;
        const int triesBefore = tries;
        tries = 0;
        if (steps[at]())
            return;
        next = at;
        tries = triesBefore + 1;
        if (tries > 1000) {
            ADD_FAILURE() << "step " << at << " never held";
            next = steps.size();
        }
    });
    driver.start(10);
    return window.DoModal();
}

// The mnemonics taken twice among the buttons and buddied labels that a
// user can reach in window, each as its texts joined with "|": a letter
// taken twice only moves the focus between its controls.
inline QStringList mnemonicClashes(QWidget* window)
{
    const auto letterOf = [](const QString& text) {
        for (int i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != u'&')
                continue;
            if (text[i + 1] != u'&')
                return text[i + 1].toUpper();
            ++i;
        }
        return QChar();
    };
    std::map<QChar, QStringList> found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled())
            continue;
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        else if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy())
            text = label->text();
        if (const QChar c = letterOf(text); !c.isNull())
            found[c].push_back(text);
    }
    QStringList clashes;
    for (const auto& [letter, texts] : found)
        if (texts.size() > 1)
            clashes.push_back(texts.join(u'|'));
    return clashes;
}

inline bool active(const CWnd& window) { return QApplication::activeWindow() == window.widget(); }

// The focus is on a control of page that the user sees.
inline bool focusOn(const CWnd& page)
{
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->isVisible() && page.widget()->isAncestorOf(focus);
}

// The page is in front and its buttons are set (they come posted).
inline bool nextReady(const Kestrova::ImportWizard& wizard, const CPropertyPage& page)
{
    return wizard.GetActivePage() == &page && wizard.wizardButtons().nextEnabled;
}

inline bool buttonsUsable(const Kestrova::ImportWizard& wizard)
{
    const auto b = wizard.wizardButtons();
    return b.backEnabled && b.nextEnabled;
}

// This program has no icon bundles: their one error entry is made before
// a window opens and its window put away, so it takes no activation from
// the window under test.
struct IconReportAway {
    IconReportAway()
    {
        {
            Kestrova::IconDLL icons(0);
        }
        Kestrova::theErrDlg.Refresh();
        if (Kestrova::theErrDlg.HasWindow())
            Kestrova::theErrDlg.window()->hide();
    }
};

} // namespace ImportTest
