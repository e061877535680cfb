// ModalActivation: the window that was active when a modal window opened,
// given the activation back when the modal window has closed, as the system
// gives it back to a modal window's owner. Without a window manager nothing
// else would, and the keys would reach no window until one is clicked.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

class ModalActivation {
public:
    ModalActivation() : before_(QApplication::activeWindow()) {}
    ~ModalActivation()
    {
        if (before_ && before_->isVisible() && !before_->isActiveWindow())
            before_->activateWindow();
    }
    ModalActivation(const ModalActivation&) = delete;
    ModalActivation& operator=(const ModalActivation&) = delete;

private:
    QPointer<QWidget> before_;
};
