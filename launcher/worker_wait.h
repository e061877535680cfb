// How the raster library's idle OpenMP workers wait between calls.
#pragma once

namespace Kestrova::Launcher {

// The environment entry of the program's wait policy,
// "OMP_WAIT_POLICY=passive" (an idle worker sleeps at once), or nullptr
// when envp already holds OMP_WAIT_POLICY or GOMP_SPINCOUNT: the user's
// setting wins. A spinning worker holds its processor: on a busy machine (a
// batch job's own workers, or anything else) the team's late threads wait
// for the spinners' time slices, and an empty 15-thread loop took 4-8 ms
// against 0.1 ms asleep; a woken sleeper runs at once. The executable
// (start.cpp) puts it in its environment before it loads the launcher
// library, which brings the run time in with Qt's core library: the run
// time reads its policy once, as it loads.
const char* WorkerWaitEntry(char* const* envp);

} // namespace Kestrova::Launcher
