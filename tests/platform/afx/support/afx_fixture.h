// A user-interface thread for the framework tests: the run-loop hooks
// installed with a thread object whose idle passes are recorded, and a
// helper that runs the event loop until a condition holds.
#pragma once

#include "afx/app/run_loop.h"
#include "afx/app/winapp.h"
#include "afx/wnd/message_queue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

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

// Runs the event loop (blocking between events, so idle passes run) until
// done() or timeoutMs; answers done().
inline bool runUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    if (done())
        return true;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > timeoutMs)
            loop.quit();
    });
    check.start(5);
    loop.exec();
    return done();
}

inline void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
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
