// Preloaded (LD_PRELOAD) into a program started by a benchmark: ends the
// process with status 0 when its event loop first waits, the idle pass
// point of the start-up benchmarks, without a hook in the program itself.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <cstdlib>

namespace {

void exitAtFirstWait()
{
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [] { std::_Exit(0); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(exitAtFirstWait)
