// Helpers of the tone references: the multiply-add under a chosen rule and
// the byte conversion of the kernels (to nearest, halves to even; NaN and
// values outside int32 give 0, as the saturating packs give them).
#pragma once

#include "lib/simd/build_level.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ToneReference {

// The rule of this build: the AVX2 build fuses.
inline bool buildFuses() { return SIMD::buildSimdLevel() == 3; }

inline float madd(bool fused, float a, float b, float c) { return fused ? std::fma(a, b, c) : a * b + c; }

inline std::uint32_t byteOf(float v)
{
    if (!(std::fabs(v) < 2147483648.0f))
        return 0;
    return std::uint32_t(std::clamp(std::nearbyint(v), 0.0f, 255.0f));
}

inline std::uint32_t argb(int a, int r, int g, int b) { return std::uint32_t(a << 24 | r << 16 | g << 8 | b); }

} // namespace ToneReference
