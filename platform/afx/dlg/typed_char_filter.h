// Hands each character typed into a control to its dialog's
// PreTranslateMessage as WM_CHAR, the way a dialog sees typed keys before
// the control does; a character the dialog handles goes no further.
#pragma once

#include "afx/wnd/wnd.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>

#include <functional>

class TypedCharFilter : public QObject {
public:
    // control answers the window the characters are typed into (null: none
    // yet, the key passes).
    TypedCharFilter(CWnd& dialog, std::function<CWnd*()> control, QObject* parent)
        : QObject(parent), dialog_(dialog), control_(std::move(control))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            CWnd* control = control_();
            if (text.size() == 1 && control) {
                MSG msg;
                msg.hwnd = control->m_hWnd;
                msg.message = WM_CHAR;
                msg.wParam = WPARAM(text.at(0).unicode());
                if (dialog_.PreTranslateMessage(&msg))
                    return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CWnd& dialog_;
    std::function<CWnd*()> control_;
};
