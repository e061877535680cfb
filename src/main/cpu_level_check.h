// The check that the processor has the level of the loaded build of the
// main module, and its refusal text.
#pragma once

#include <cstdint>
#include <string>

namespace Kestrova {

// True when the processor has the level of this build. Otherwise false, and
// message becomes string 4097 with the build's level name for %1 (left as it
// was when the string table has no such text).
bool checkCpuLevel(std::u16string& message);

// The same decision for a given build level and processor level (-1 for a
// processor without SSE2); checkCpuLevel passes its own two.
bool checkCpuLevelFor(std::int32_t build, std::int32_t processor, std::u16string& message);

} // namespace Kestrova
