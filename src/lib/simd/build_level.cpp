// Compiled once per level but without the level's instruction flags: it runs
// while the module loads, before anything knows the processor can run the
// rest of this build.
#include "lib/simd/build_level.h"

#ifndef CELVANE_SIMD_LEVEL
#error "CELVANE_SIMD_LEVEL must name the level this build is compiled for"
#endif

namespace SIMD {

std::int32_t buildSimdLevel() { return CELVANE_SIMD_LEVEL; }

} // namespace SIMD
