/*
 * Scans the environment block for either setting; the compared lengths include "=", so longer
 * variable names don't match.
 */
#include "worker_wait.h"

#include <cstring>

namespace Kestrova::Launcher {

const char* WorkerWaitEntry(char* const* envp)
{
    for (char* const* e = envp; e && *e; ++e)
        if (std::strncmp(*e, "OMP_WAIT_POLICY=", 16) == 0 || std::strncmp(*e, "GOMP_SPINCOUNT=", 15) == 0)
            return nullptr;
    return "OMP_WAIT_POLICY=passive";
}

} // namespace Kestrova::Launcher
