#include "worker_wait.h"

#include <alloca.h>
#include <cstddef>
#include <cstring>
#include <unistd.h>

namespace Kestrova::Launcher {

const char* WorkerWaitEntry(char* const* envp)
{
    for (char* const* e = envp; e && *e; ++e)
        if (std::strncmp(*e, "OMP_WAIT_POLICY=", 16) == 0 || std::strncmp(*e, "GOMP_SPINCOUNT=", 15) == 0)
            return nullptr;
    return "OMP_WAIT_POLICY=passive";
}

void RestartWithWorkerWaitPolicy(char** argv, char** envp)
{
    const char* entry = WorkerWaitEntry(envp);
    if (!entry || !argv || !envp)
        return;
    // No allocation: nothing of the C library is initialised yet.
    std::size_t count = 0;
    while (envp[count])
        ++count;
    char** extended = static_cast<char**>(alloca((count + 2) * sizeof(char*)));
    std::memcpy(extended, envp, count * sizeof(char*));
    extended[count] = const_cast<char*>(entry);
    extended[count + 1] = nullptr;
    ::execve("/proc/self/exe", argv, extended);
}

} // namespace Kestrova::Launcher
