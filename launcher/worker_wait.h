// How the raster library's idle OpenMP workers wait between calls.
#pragma once

namespace Kestrova::Launcher {

// Sets GOMP_SPINCOUNT=10000 (idle workers spin about a third of a
// millisecond, then sleep), unless the user has set it or OMP_WAIT_POLICY:
// then the environment stays as it is. The run time's default spin of
// 300,000 takes processor time from everything else and, on a busy machine,
// slows the team's own calls many times over; sleeping at once makes every
// short call on a quiet machine pay the team's wake-up, several times the
// call's own work. The run time reads the setting once, when it is loaded
// with the main module, so this must run before the module is opened, and no
// platform library may link the OpenMP run time.
void SetWorkerWaitPolicy();

} // namespace Kestrova::Launcher
