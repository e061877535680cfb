// Running the event loop in tests: for a time, and then on until nothing
// more is waiting, so that a chain of posted steps (a zero-time timer that
// posts a layout that posts the next step) ends even when the process got
// no time within the wait, as on a busy machine.
#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace Kestrova::Test {

inline void pumpEvents(int ms = 5)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// pumpEvents, then every event and due timer until three rounds in a row
// find none (at most 500 rounds: a repeating timer never lets it go idle).
inline void settleEvents(int ms)
{
    pumpEvents(ms);
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (int round = 0, idle = 0; dispatcher && round < 500 && idle < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        idle = dispatcher->processEvents(QEventLoop::AllEvents) ? 0 : idle + 1;
    }
}

// settleEvents without a wait of its own, then on until ready answers true,
// a millisecond at a time, for at most limitMs: for a step whose end a test
// can see (a size applied), where a fixed wait would only add time. False
// when the limit passed first.
template <class Ready>
bool settleUntil(Ready&& ready, int limitMs = 5000)
{
    QDeadlineTimer deadline(limitMs);
    settleEvents(0);
    while (!ready()) {
        if (deadline.hasExpired())
            return false;
        settleEvents(1);
    }
    return true;
}

} // namespace Kestrova::Test
