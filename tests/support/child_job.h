// Work a test runs in another process. A test program runs several threads
// (Qt's, OpenMP's, the raster pool's), and a forked copy of it keeps every
// lock those threads held at the fork: a child that then allocates, formats
// or touches Qt can wait forever. A child job therefore starts a fresh copy
// of the test program (posix_spawn of /proc/self/exe), whose entry runs only
// the named job and exits with its result.
//
// Descriptors without close-on-exec (plain pipe()) stay open in the child
// under the same numbers, so a test passes a pipe's ends as arguments.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace ChildJob {

using Args = std::vector<std::string>;
using Body = int (*)(const Args& args);

struct Registration {
    Registration(const char* name, Body body);
};

// Starts the named job with its arguments; -1 when no process could start.
pid_t start(const std::string& name, const Args& args = {});
// Waits for a started job: its exit code, 128 + the signal that ended it,
// or -1 when there was nothing to wait for.
int wait(pid_t pid);
// start and wait.
int run(const std::string& name, const Args& args = {});

// Called by the test programs' entries once their application object
// exists: in a child started by start(), runs its job and answers the exit
// code; otherwise nothing.
std::optional<int> runIfAsked(int argc, char** argv);

// In a child job, holds it at a chosen step (a hook calls it): writes one
// byte to descriptor, then waits for SIGTERM. A handler that returns (the
// signal only queued for a loop that no longer turns) ends the job with 3;
// a failed write with 4.
[[noreturn]] void tellAndAwaitSigterm(int descriptor);

} // namespace ChildJob

// Defines a job: CELVANE_CHILD_JOB(HoldLock) { ... return 0; } with the
// arguments in `args`.
#define CELVANE_CHILD_JOB(name)                                                                                        \
    static int name##_childJob(const ChildJob::Args& args);                                                            \
    static const ChildJob::Registration name##_childJobRegistration(#name, name##_childJob);                           \
    static int name##_childJob([[maybe_unused]] const ChildJob::Args& args)
