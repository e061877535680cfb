// How the raster library's idle OpenMP workers wait between calls.
#pragma once

namespace Kestrova::Launcher {

// Idle workers spin this many times before they sleep: long enough for the
// next call of a burst to find them awake, short enough that a program
// waiting for the user takes no processor time from anything else.
inline constexpr const char* workerSpinCount = "10000";

// Sets the OpenMP wait of the worker team (OMP_WAIT_POLICY=passive and a
// short bounded spin, GOMP_SPINCOUNT), unless the user has set either
// variable: then the environment stays as it is. The run time reads it once,
// when it is loaded with the main module, so this must run before the
// module is opened, and no platform library may link the OpenMP run time.
void SetWorkerWaitPolicy();

} // namespace Kestrova::Launcher
