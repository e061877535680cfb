// The queue of messages between threads and windows: posts ride on Qt's
// event queue (one QObject of the user-interface thread receives them, so
// they keep the order in which each thread posted them); sends from other
// threads wait in a list of their own that the user-interface thread
// serves from its event loop and from every wait of the framework, so a
// worker's send never hangs behind a user-interface thread that waits.
#pragma once

#include "afx/cmd/message_types.h"

#include <functional>
#include <memory>

namespace MessageQueue {

// Called once on the user-interface thread before messages flow (the
// run-loop hooks do it); until then posts are refused.
void attachToCurrentThread();
bool onUserInterfaceThread();

bool post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, std::unique_ptr<MessagePayload> payload);
LRESULT send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, std::unique_ptr<MessagePayload> payload);

// Runs posts of a callable on the user-interface thread (timers of no
// window, internal work), in order with the posted messages.
bool postCall(std::function<void()> call);

// Handles of live windows, readable from any thread, so a send to a window
// that has closed answers at once.
void handleOpened(HWND hwnd);
void handleClosed(HWND hwnd);
bool isLive(HWND hwnd);

// Serves the sends that wait; answers how many were served.
int serveSends();

// Begins shutdown: new posts are refused, new sends answer 0, waiting sends
// are answered 0.
void shutDown();
// Ends shutdown (a test, or a new run of the loop).
void reopen();
bool shuttingDown();

// Counts posts and sends delivered since start (idle counting resets on them).
unsigned long long deliveredCount();
// How many messages were posted so far (calls not counted).
unsigned long long postedCount();

} // namespace MessageQueue

// Waits on the user-interface thread until done() holds, serving the sends
// of other threads meanwhile; false when timeoutMs passed first (-1: none).
bool AfxWaitServingSends(const std::function<bool()>& done, int timeoutMs = -1);
