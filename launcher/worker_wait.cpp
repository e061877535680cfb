#include "worker_wait.h"

#include <cstdlib>

namespace Kestrova::Launcher {

void SetWorkerWaitPolicy()
{
    if (std::getenv("OMP_WAIT_POLICY") || std::getenv("GOMP_SPINCOUNT"))
        return;
    // The bounded spin is the GNU run time's; the passive policy stands for
    // it with any other run time, which would otherwise spin for its default.
    ::setenv("OMP_WAIT_POLICY", "passive", 0);
    ::setenv("GOMP_SPINCOUNT", workerSpinCount, 0);
}

} // namespace Kestrova::Launcher
