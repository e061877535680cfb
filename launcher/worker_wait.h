// How the raster library's idle OpenMP workers wait between calls.
#pragma once

namespace Kestrova::Launcher {

// The environment entry of the program's wait policy,
// "OMP_WAIT_POLICY=passive" (an idle worker sleeps at once), or nullptr
// when envp already holds OMP_WAIT_POLICY or GOMP_SPINCOUNT: the user's
// setting wins. A spinning worker holds its processor: on a busy machine (a
// batch job's own workers, or anything else) the team's late threads wait
// for the spinners' time slices, and an empty 15-thread loop took 4-8 ms
// against 0.1 ms asleep; a woken sleeper runs at once.
const char* WorkerWaitEntry(char* const* envp);

// The OpenMP run time comes in with Qt's core library, ahead of main, and
// reads its wait policy once, in its own initialiser, from the environment
// the process started with (the C library takes that environment as its
// own after any earlier setenv). So when WorkerWaitEntry gives an entry,
// this starts /proc/self/exe again with argv and envp plus the entry, and
// returns only when that fails (the start goes on with the run time's own
// policy). Meant for the executable's pre-initialiser, before any library's
// initialiser has run.
void RestartWithWorkerWaitPolicy(char** argv, char** envp);

} // namespace Kestrova::Launcher
