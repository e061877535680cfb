// Helpers of the colour conversions, shared by the model sources of the
// raster library. Plain scalar single precision: every processor level
// gives the same floats.
#pragma once

namespace SIMD::ColorMath {

// pi as 2 * asin(1) in single precision, the full turn and pi / 3. Constant
// expressions: no initialisation at run time, nothing to guard.
inline constexpr float pi = 3.14159265358979323846f;
inline constexpr float fullTurn = 2.0f * pi;
inline constexpr float piThird = pi / 3.0f;

// The sector limits of the HSI model, just below 1/3 and 2/3.
inline constexpr float hsiSector1 = 0.3333333f;
inline constexpr float hsiSector2 = 0.6666666f;

// The conversions' tests for 0: exact, and a NaN counts as 0.
inline bool isZero(float x) { return !(x < 0.0f || x > 0.0f); }

inline float absOf(float x) { return x < 0.0f ? -x : x; }

} // namespace SIMD::ColorMath
