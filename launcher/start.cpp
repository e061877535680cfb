// The executable celvane: gives the OpenMP run time its wait policy, then
// loads the launcher (libcelvane_launcher.so, beside this file) and runs it.
// It links nothing but the C library: the run time comes in with Qt's core
// library and reads its wait policy once, as it loads, from the environment
// the process has then; so the policy is set here, before anything brings
// Qt in, in this process.
#include "worker_wait.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// CelvaneLauncherMain of main.cpp.
using LauncherMain = int (*)(int, char**);

} // namespace

int main(int argc, char** argv, char** envp)
{
    if (const char* entry = Kestrova::Launcher::WorkerWaitEntry(envp))
        ::putenv(const_cast<char*>(entry));
    // The launcher beside the running file, however it was started.
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    const char* const name = "libcelvane_launcher.so";
    if (length <= 0 || std::size_t(length) + std::strlen(name) >= sizeof path) {
        std::fprintf(stderr, "celvane: the program's own path cannot be read\n");
        return 255;
    }
    path[length] = '\0';
    std::strcpy(std::strrchr(path, '/') + 1, name);
    // Bound lazily, as the libraries of an executable are: binding every
    // symbol of Qt up front would cost more than the start uses.
    void* launcher = ::dlopen(path, RTLD_LAZY | RTLD_LOCAL);
    const auto run = launcher ? reinterpret_cast<LauncherMain>(::dlsym(launcher, "CelvaneLauncherMain")) : nullptr;
    if (!run) {
        std::fprintf(stderr, "celvane: %s\n", ::dlerror());
        return 255;
    }
    return run(argc, argv);
}
