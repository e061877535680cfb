// ModalActivation: the window that was active when a modal window opened,
// given the activation back when the modal window has closed, as the system
// gives it back to a modal window's owner, with the keyboard on the widget
// that had it. Without a window manager nothing else would, and the keys
// would reach no window until one is clicked.
//
// Activation moves through the event queue, so a modal window opened right
// after another closed (a job's progress dialog after its settings dialog)
// still finds the closed one active: it takes over the hand-back that one
// made. A window that is gone by the end is replaced by the main window,
// whose active view takes the keyboard (the frame itself without one).
//
// While it lives the wait cursors begun before the modal window opened are
// put away (WaitCursorPause): the window shows its own cursors, and the
// wait cursor is back once it has closed and handed the activation back.
#pragma once

#include "afx/app/winapp.h"

#include <QPointer>
#include <QWidget>

class ModalActivation {
public:
    ModalActivation();
    ~ModalActivation();
    // Hides the modal window whose loop has returned. On X11 the window
    // that gets the activation back takes the keyboard from the X server
    // first, and the keys the server had sent the modal window are
    // delivered after it hid, while it still holds them (CWnd::ModalClose):
    // a key typed as the window unmaps would reach no window, and one read
    // after the window was gone would be dropped. A window the window
    // manager has not mapped yet is hidden once it has (at most a second
    // later). Where the server kept the keyboard on that window all along
    // (the window manager had not given it to the modal one yet), no focus
    // event comes, and the window is told it is active here.
    void hideModal(QWidget& modal) const;
    ModalActivation(const ModalActivation&) = delete;
    ModalActivation& operator=(const ModalActivation&) = delete;

private:
    // First made, last ended: paused for the whole of the modal run.
    WaitCursorPause waitCursors_;
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
};
