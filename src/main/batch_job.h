// BatchJob: what the batch runner hands to one import, build or export job
// and its dialog: the window that learns of the job's end (none: the job
// posts nothing), whether the dialog runs unattended, the cut folder, and
// for imports the import option file. One record a job, on the
// user-interface thread; the dialogs copy what they keep.
#pragma once

#include "afx/cmd/message_types.h"
#include "common/fos/wpath.h"
#include "common/product/messages.h"

#include <cstdint>

namespace Kestrova {

class BatchJob {
public:
    BatchJob() = default;

    // 0 import, 1 build, 2 export.
    std::uint32_t kind = 0;
    HWND notifyWindow = nullHwnd;
    bool unattended = false;
    fos::wpath_class cutFolder;
    fos::wpath_class importSettingsFile;
};

// Posts a job's end message (WM_IMPORT_JOB_DONE, WM_BUILD_JOB_DONE or
// WM_EXPORT_JOB_DONE of common/product/messages.h) to notifyWindow with the
// result (0 success, 1 finished with errors or failed, 2 ended without OK)
// as the first parameter and 0 as the second; nothing when the record names
// no window.
void PostBatchJobDone(const BatchJob& job, UINT message, int result);

// The sound of a finished job or run: a beep without a sound file, the
// desktop's handler without a player program, else the player started
// detached with the sound file as its one argument.
void PlayJobDoneSound();

} // namespace Kestrova
