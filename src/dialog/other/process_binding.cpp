/*
 * Plans how many workers a job runs and on which processors, and lets threads bind themselves.
 * AllowedJobProcessors supplies the processor list, from the test hook if one is set and from the
 * system otherwise, and make turns such a list into a plan that BindCallingThread can apply. The
 * hook is the shared state here, and one mutex guards it.
 */
#include "dialog/other/process_binding.h"

#include "resource_ids.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <pthread.h>
#include <sched.h>

namespace Kestrova {

ProcessBinding ProcessBinding::make(int requestedWorkers, int setting, const std::vector<int>* allowed)
{
    ProcessBinding b;
    int n = setting;
    if (requestedWorkers > 0 && requestedWorkers < n)
        n = requestedWorkers;
    n = std::clamp(n, 1, maxJobWorkers);
    b.workerCount = n;
    if (!allowed)
        return b;
    const auto pickFrom = [&](int parity) {
        const int highest = allowed->empty() ? -1 : allowed->back();
        // The size test lets n + 1 processors in. With 0 to 7 allowed and n = 4, the odd pass
        // picks 7, 5, 3, 1 and the even pass adds 6.
        for (int cpu = highest; cpu >= 0; --cpu)
            if ((cpu & 1) == parity && int(b.selection.size()) <= n &&
                std::binary_search(allowed->begin(), allowed->end(), cpu))
                b.selection.push_back(cpu);
    };
    pickFrom(1);
    pickFrom(0);
    // Too few processors lower the count: 0 to 3 allowed with n = 8 picks four and leaves n = 3.
    // With one or none picked n is 0 or -1, so nothing is bound and one worker runs.
    n = int(b.selection.size()) - 1;
    b.inForce = n > 0;
    // With one worker the job thread's list stays empty. Picks 7, 5, 3, 1, 6 give it 3, 5, 6, 7.
    if (b.inForce && n > 1) {
        b.jobThreadProcessors = b.selection;
        b.jobThreadProcessors.erase(std::min_element(b.jobThreadProcessors.begin(), b.jobThreadProcessors.end()));
        std::sort(b.jobThreadProcessors.begin(), b.jobThreadProcessors.end());
    }
    if (!b.inForce) {
        n = 1;
        b.selection.clear();
    }
    b.workerCount = n;
    return b;
}

namespace {

// A CPU set as large as the kernel's, grown until the call accepts it.
template <class Call>
std::vector<int> readCpuSet(Call&& call)
{
    for (int cpus = 1024; cpus <= (1 << 22); cpus *= 2) {
        cpu_set_t* set = CPU_ALLOC(cpus);
        if (!set)
            return {};
        const std::size_t size = CPU_ALLOC_SIZE(cpus);
        CPU_ZERO_S(size, set);
        const int rc = call(size, set);
        if (rc == 0) {
            std::vector<int> out;
            for (int cpu = 0; cpu < cpus; ++cpu)
                if (CPU_ISSET_S(cpu, size, set))
                    out.push_back(cpu);
            CPU_FREE(set);
            return out;
        }
        CPU_FREE(set);
        // EINVAL means the set is smaller than the kernel's, so the size doubles; another error
        // ends the search with an empty list.
        if (rc != EINVAL)
            return {};
    }
    return {};
}

std::mutex& sourceMutex()
{
    static std::mutex m;
    return m;
}
ProcessorSource& source()
{
    static ProcessorSource s;
    return s;
}

} // namespace

std::vector<int> AllowedProcessors()
{
    return readCpuSet(
        [](std::size_t size, cpu_set_t* set) { return ::sched_getaffinity(0, size, set) == 0 ? 0 : errno; });
}

std::vector<int> CallingThreadProcessors()
{
    return readCpuSet(
        [](std::size_t size, cpu_set_t* set) { return ::pthread_getaffinity_np(::pthread_self(), size, set); });
}

ProcessorSource setProcessorSource(ProcessorSource s)
{
    std::lock_guard<std::mutex> hold(sourceMutex());
    std::swap(source(), s);
    return s;
}

std::vector<int> AllowedJobProcessors()
{
    ProcessorSource s;
    {
        // The hook is copied under the lock and called after its release, so a hook may itself
        // call setProcessorSource without a deadlock.
        std::lock_guard<std::mutex> hold(sourceMutex());
        s = source();
    }
    return s ? s() : AllowedProcessors();
}

bool BindCallingThread(const std::vector<int>& processors)
{
    if (processors.empty())
        return false;
    const int cpus = *std::max_element(processors.begin(), processors.end()) + 1;
    cpu_set_t* set = CPU_ALLOC(cpus);
    if (!set)
        return false;
    const std::size_t size = CPU_ALLOC_SIZE(cpus);
    CPU_ZERO_S(size, set);
    for (int cpu : processors)
        CPU_SET_S(cpu, size, set);
    const bool ok = ::pthread_setaffinity_np(::pthread_self(), size, set) == 0;
    CPU_FREE(set);
    return ok;
}

UINT JobTemplateFor(int workerCount)
{
    // Panes of each template: 1, 2, 3, 4, 6, 8, 12, 16, 20, 24.
    static constexpr int panes[] = {1, 2, 3, 4, 6, 8, 12, 16, 20, 24};
    const int n = std::clamp(workerCount, 1, maxJobWorkers);
    // Counts on the template ids being consecutive in pane order: 5 workers step past 1, 2, 3 and
    // 4 to IDD_JOB_1 + 4, the template with 6 panes.
    UINT id = IDD_JOB_1;
    for (int p : panes) {
        if (n <= p)
            return id;
        ++id;
    }
    return IDD_JOB_24;
}

} // namespace Kestrova
