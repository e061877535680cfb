#include "worker_wait.h"

#include <cstdlib>

namespace Kestrova::Launcher {

void SetWorkerWaitPolicy()
{
    if (std::getenv("OMP_WAIT_POLICY") || std::getenv("GOMP_SPINCOUNT"))
        return;
    ::setenv("GOMP_SPINCOUNT", "10000", 0);
}

} // namespace Kestrova::Launcher
