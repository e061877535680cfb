// ProcessBinding: how many workers a job runs and on which processors. The
// processors are picked from those the process may use, odd-numbered ones
// from the highest down, then even-numbered ones from the highest down,
// until one more than the wanted worker count is picked; the job then runs
// one worker fewer than it picked, so a processor stays for the user
// interface. The user-interface thread is never bound: the job thread binds
// itself to the picked set without its lowest processor, and each worker
// binds itself to the whole set, so the binding ends with the job's threads.
#pragma once

#include "afx/cmd/message_types.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Kestrova {

inline constexpr int maxJobWorkers = 24;

struct ProcessBinding {
    int workerCount = 1;
    // The workers bind themselves to selection.
    bool inForce = false;
    // Picked processors, in picking order.
    std::vector<int> selection;
    // The job thread's processors; empty leaves it unbound.
    std::vector<int> jobThreadProcessors;

    // requestedWorkers below 1 keeps setting; allowed is the processors the
    // process may use, ascending (none known: nothing is bound and the
    // worker count stays as the setting and the request give it).
    static ProcessBinding make(int requestedWorkers, int setting, const std::vector<int>* allowed);
};

// The processors the process may use (sched_getaffinity over every
// processor the system can have), ascending; empty when the call failed.
std::vector<int> AllowedProcessors();
// Test hook: the processor list AllowedJobProcessors answers (empty
// function: the system's again). Answers the previous hook.
using ProcessorSource = std::function<std::vector<int>()>;
ProcessorSource setProcessorSource(ProcessorSource source);
std::vector<int> AllowedJobProcessors();

// Binds the calling thread to processors; false when the system refused.
bool BindCallingThread(const std::vector<int>& processors);
// The calling thread's processors, ascending.
std::vector<int> CallingThreadProcessors();

// The window template of a job dialog for a worker count (1..24).
UINT JobTemplateFor(int workerCount);

} // namespace Kestrova
