// The processor level this build of the raster library is compiled for.
// The check against the processor, and its refusal text, are the
// application's (src/main/cpu_level_check.h): the raster library includes
// no Qt and no platform header.
#pragma once

#include <cstdint>

namespace SIMD {

// 0 SSE2, 1 SSE4.1, 2 AVX, 3 AVX2: each build answers its own constant.
std::int32_t buildSimdLevel();

} // namespace SIMD
