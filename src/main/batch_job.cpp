/*
 * Posts a finished batch job's result to its window, so the sender never waits.
 */
#include "main/batch_job.h"

#include "afx/wnd/wnd.h"

namespace Kestrova {

void PostBatchJobDone(const BatchJob& job, UINT message, int result)
{
    if (job.notifyWindow == nullHwnd)
        return;
    PostMessage(job.notifyWindow, message, WPARAM(result), 0);
}

} // namespace Kestrova
