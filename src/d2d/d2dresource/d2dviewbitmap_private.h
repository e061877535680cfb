// What the image set's source files share: the string ids that name their
// error reports' operations (resource_ids.h) and the largest memory
// estimate.
#pragma once

#include "resource_ids.h"

#include <cstdint>

namespace Kestrova {

// The largest entry of memoryEstimates (0 when there is none).
std::uint64_t largestMemoryEstimate();

} // namespace Kestrova
