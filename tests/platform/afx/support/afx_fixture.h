// A user-interface thread for the framework tests: the run-loop hooks
// installed with a thread object whose idle passes are recorded, and a
// helper that runs the event loop until a condition holds.
#pragma once

#include "afx/app/run_loop.h"
#include "afx/app/winapp.h"
#include "afx/wnd/message_queue.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <vector>

namespace AfxTest {

struct RecordingThread : CWinThread {
    std::vector<long> idleCounts;
    long wantedUpTo = 2;
    bool OnIdle(long count) override
    {
        idleCounts.push_back(count);
        return count < wantedUpTo;
    }
};

// Runs the event loop until done() or timeoutMs; answers done().
inline bool runUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

inline void runFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

class ThreadScope {
public:
    ThreadScope()
    {
        MessageQueue::reopen();
        RunLoop::install(thread);
    }
    ~ThreadScope() { RunLoop::uninstall(); }
    RecordingThread thread;
};

} // namespace AfxTest
