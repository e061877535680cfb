// Runs work in a child process and answers the child's peak resident
// memory in MiB, so that one benchmark's peak is its own. The child's exit
// status tells whether work answered true.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

template <class Work>
std::pair<double, bool> peakInChild(Work work)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work() ? 3 : 0);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    return {double(usage.ru_maxrss) / 1024.0, WIFEXITED(status) && WEXITSTATUS(status) == 3};
}
