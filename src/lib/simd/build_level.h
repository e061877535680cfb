// The processor level this build of the main module is compiled for, and
// the check that the processor has it.
#pragma once

#include <cstdint>
#include <string>

namespace SIMD {

// 0 SSE2, 1 SSE4.1, 2 AVX, 3 AVX2: each build answers its own constant.
std::int32_t buildSimdLevel();

// True when the processor has the level of this build. Otherwise false, and
// message becomes string 4097 with the build's level name for %1 (left as it
// was when the string table has no such text).
bool checkCpuLevel(std::u16string& message);

// The same decision for a given build level and processor level (-1 for a
// processor without SSE2); checkCpuLevel passes its own two.
bool checkCpuLevelFor(std::int32_t build, std::int32_t processor, std::u16string& message);

} // namespace SIMD
