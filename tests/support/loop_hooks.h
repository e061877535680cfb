// The application's run-loop hooks for the test's lifetime: input reaches the
// windows through pre-translation, as in the running program.
#pragma once

#include "afx/app/run_loop.h"
#include "afx/app/winapp.h"

namespace Kestrova::Test {

struct LoopHooks {
    LoopHooks() { RunLoop::install(*AfxGetApp()); }
    ~LoopHooks() { RunLoop::uninstall(); }
    LoopHooks(const LoopHooks&) = delete;
    LoopHooks& operator=(const LoopHooks&) = delete;
};

} // namespace Kestrova::Test
