// The hooks through which the framework sees the Qt event loop of the
// user-interface thread (installed by CWinThread::Run, and by test
// programs):
// - an application event filter that offers each key, mouse, wheel and pen
//   input as a MSG to the thread's PreTranslateMessage (which walks from
//   the target window up to the main window) before it is delivered; with
//   ShortcutOverride, arrows and Esc go to the focused window rather than
//   to a shortcut; the key-state table follows every input; keys are taken
//   in their order: those queued behind a key whose command was posted (an
//   accelerator) wait until it has run, and those a modal window that
//   ended its loop would take wait until its caller is done, then reach
//   the window that has the keyboard;
// - idle processing: when the queue is empty, OnIdle(0), OnIdle(1), ...
//   while it asks for more; input and posted messages start the count at 0
//   again, timers and paints do not; no idle pass runs inside a modal loop.
#pragma once

#include "afx/cmd/message_types.h"

class CWinThread;
class QEvent;
class QObject;

namespace RunLoop {

void install(CWinThread& thread);
void uninstall();
// The MSG of a Qt input event for the window of receiver; false when the
// event is no input the framework translates.
bool messageOf(QObject* receiver, QEvent* event, MSG& msg);
// The count the next idle pass gets.
long idleCount();

} // namespace RunLoop
