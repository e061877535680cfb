// Running the event loop in tests: for a time, and then on until nothing
// more is waiting, so that a chain of posted steps (a zero-time timer that
// posts a layout that posts the next step) ends even when the process got
// no time within the wait, as on a busy machine.
#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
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

} // namespace Kestrova::Test
