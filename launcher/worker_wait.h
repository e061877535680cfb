// How the raster library's idle OpenMP workers wait between calls.
#pragma once

namespace Kestrova::Launcher {

// Sets OMP_WAIT_POLICY=passive (idle workers sleep at once), unless the
// user has set it or the GNU run time's GOMP_SPINCOUNT: then the
// environment stays as it is. Spinning workers take processor time from
// everything else while the program waits for the user, and on a busy
// machine they slow the team's own calls many times over; a bounded spin
// measured no better than sleeping there. The run time reads the policy
// once, when it is loaded with the main module, so this must run before the
// module is opened, and no platform library may link the OpenMP run time.
void SetWorkerWaitPolicy();

} // namespace Kestrova::Launcher
