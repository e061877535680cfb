/*
 * Keeps a table of named jobs, filled by Registration objects, and runs one in a fresh copy of the
 * program. start passes a flag, the job's name and its arguments on the command line; runIfAsked
 * recognises them in the child, and wait turns the child's end into one number.
 */
#include "support/child_job.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ChildJob {
namespace {

constexpr const char* jobFlag = "--celvane-child-job";

std::map<std::string, Body>& jobs()
{
    // Built on first use, since registrations in other source files may run before this file's own
    // statics are set up.
    static std::map<std::string, Body> registered;
    return registered;
}

} // namespace

Registration::Registration(const char* name, Body body) { jobs().emplace(name, body); }

pid_t start(const std::string& name, const Args& args)
{
    std::vector<std::string> words{"/proc/self/exe", jobFlag, name};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not change from here until the spawn.
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

int wait(pid_t pid)
{
    // A failed start's -1 stops here; waitpid would take it as "any child".
    if (pid <= 0)
        return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // For example, SIGKILL (9) gives 137.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

int run(const std::string& name, const Args& args) { return wait(start(name, args)); }

std::optional<int> runIfAsked(int argc, char** argv)
{
    if (argc < 3 || std::strcmp(argv[1], jobFlag) != 0)
        return std::nullopt;
    const auto job = jobs().find(argv[2]);
    if (job == jobs().end()) {
        std::fprintf(stderr, "no child job named %s\n", argv[2]);
        return 125;
    }
    return job->second(Args(argv + 3, argv + argc));
}

void tellAndAwaitSigterm(int descriptor)
{
    sigset_t blocked, waiting;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    // Blocked before the byte goes out, a SIGTERM sent at once stays pending until sigsuspend
    // unblocks it and waits in one step.
    sigprocmask(SIG_BLOCK, &blocked, &waiting);
    sigdelset(&waiting, SIGTERM);
    const char mark = 'w';
    if (::write(descriptor, &mark, 1) != 1)
        ::_exit(4);
    sigsuspend(&waiting);
    ::_exit(3);
}

} // namespace ChildJob
