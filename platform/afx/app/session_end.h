// The program's part of the end of a session: SIGTERM, SIGINT and SIGHUP
// reach the user-interface thread through the signal pipe and run the
// installed hook there; without one they end the session at once
// (AfxEndSession). A hook that saves work calls AfxEndSession itself.
#pragma once

#include <functional>

using AfxSessionEndHook = std::function<void()>;
// Installs the hook and answers the one it replaces.
AfxSessionEndHook AfxSetSessionEndHook(AfxSessionEndHook hook);
// Routes SIGTERM, SIGINT and SIGHUP to the user-interface thread of the
// running QApplication (AfxWinMain does this at start; tests call it).
void AfxWatchSessionEndSignals();
// The program has left its questions behind and only writes its state
// (settings, project files) on the way out. From here SIGTERM, SIGINT and
// SIGHUP end the process at once (exit code 128 + the signal) instead of
// waiting for a loop that no longer turns: every such write replaces its
// file whole (a temporary file renamed over it), so an end in between
// leaves the old file as it was.
void AfxBeginExitWrites();
bool AfxExitWritesBegun();
