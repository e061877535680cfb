// Linked into every benchmark program, so that its OpenMP workers wait as
// the program's do (launcher/worker_wait): the run time reads its wait
// policy once, in its own initialiser, from the environment the process
// started with (the C library takes that environment as its own before any
// later initialiser, so a setenv before main is lost). A benchmark started
// without the program's policy starts itself again at once with it added,
// from the executable's pre-initialiser, before any library's initialiser;
// its children inherit the policy and start once. The user's
// OMP_WAIT_POLICY or GOMP_SPINCOUNT is left as it is.
#include "worker_wait.h"

#include <alloca.h>
#include <cstddef>
#include <cstring>
#include <unistd.h>

namespace {

void startWithWorkerWait(int, char** argv, char** envp)
{
    const char* entry = Kestrova::Launcher::WorkerWaitEntry(envp);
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

[[gnu::used, gnu::section(".preinit_array")]] void (*const workerWaitStart)(int, char**, char**) = startWithWorkerWait;

} // namespace
