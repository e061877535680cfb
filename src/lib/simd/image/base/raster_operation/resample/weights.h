// w(d): the tap weight of a resampling filter at the distance d (0 or more,
// single precision) between a source position and a tap's centre. One
// function per filter, shared by the resize and rotation kernels and their
// test references, so no level and no reference can differ by a weight.
//
// Precision is part of the result: the cubic, Lanczos and Spline16 weights
// are evaluated in double (the maths library's cos and sqrt, in scalar code)
// and rounded once to single precision; the Spline36 and Spline64 weights
// are evaluated in single precision with their fractions rounded to the
// nearest float. Every product and sum is rounded by itself (the builds use
// -ffp-contract=off) in the order written, and the branch tests run in the
// order written, so a knot belongs to the piece below it.
//
// Plain scalar code, no intrinsics: it may be included from any file. The
// functions live in SIMD::Raster::Resample, which cmake/check-level-
// namespace.sh counts among the baseline names (the code is the same at
// every level).
#pragma once

#include <cmath>

namespace SIMD::Raster::Resample {

// The seven coefficients of the Mitchell-Netravali cubic, made from its B
// and C (the polynomials divided by 6): k0 .. k2 for the near piece
// (k0 x^3 + k1 x^2 + k2), k3 .. k6 for the far one. No range is imposed on
// B and C; B = 1, C = 0 is the cubic B-spline and B = 0, C = 0.5 Catmull-Rom.
struct MitchellNetravali {
    double k0, k1, k2, k3, k4, k5, k6;
};

constexpr MitchellNetravali mitchellNetravaliCoefficients(double b, double c)
{
    // 1/3, -1/6 and 4/3 are multiplied as their nearest doubles, never
    // divided.
    return {(2.0 - 1.5 * b) - c,
            (-3.0 + 2.0 * b) + c,
            1.0 - 0.3333333333333333 * b,
            (-0.16666666666666666 * b) - c,
            b + 5.0 * c,
            (-2.0 * b) - (8.0 * c),
            (1.3333333333333333 * b) + (4.0 * c)};
}

// Mitchell-Netravali: 0 from 2 on (tested on the float); the far piece from
// 1 on, the near piece below (k2 = 1 - B/3 at 0).
constexpr float mitchellNetravaliWeight(float d, const MitchellNetravali& k)
{
    if (d >= 2.0f)
        return 0.0f;
    const double x = d < 0.0f ? -double(d) : double(d);
    const double x2 = x * x;
    const double x3 = x2 * x;
    if (x >= 1.0)
        return float(((k.k3 * x3 + k.k4 * x2) + k.k5 * x) + k.k6);
    return float((k.k0 * x3 + k.k1 * x2) + k.k2);
}

// Keys cubic convolution with a = -1: x^3 - 2x^2 + 1 up to 1,
// -x^3 + 5x^2 - 8x + 4 below 2, 0 from 2 on. Negative outer lobe.
constexpr float cubicWeight(float d)
{
    if (d == 0.0f)
        return 1.0f;
    if (d >= 2.0f)
        return 0.0f;
    const double x = d < 0.0f ? -double(d) : double(d);
    const double x2 = x * x;
    const double x3 = x2 * x;
    if (x > 1.0)
        return float(((-x3 + 5.0 * x2) - 8.0 * x) + 4.0);
    return float((x3 - 2.0 * x2) + 1.0);
}

// Cubic B-spline: x^3/2 - x^2 + 2/3 up to 1, (2 - x)^3 / 6 below 2. Not
// interpolating: 2/3 at 0 (the first piece, no test for 0).
constexpr float bSplineWeight(float d)
{
    if (d >= 2.0f)
        return 0.0f;
    const double x = d < 0.0f ? -double(d) : double(d);
    const double x2 = x * x;
    const double x3 = x2 * x;
    if (x > 1.0)
        return float(((-0.16666666666666666 * x3 + x2) - 2.0 * x) + 1.3333333333333333);
    return float((0.5 * x3 - x2) + 0.6666666666666666);
}

// Keys cubic convolution with a = -0.5 (Catmull-Rom): 1.5x^3 - 2.5x^2 + 1
// up to 1, -0.5x^3 + 2.5x^2 - 4x + 2 below 2.
constexpr float catmullRomWeight(float d)
{
    if (d == 0.0f)
        return 1.0f;
    if (d >= 2.0f)
        return 0.0f;
    const double x = d < 0.0f ? -double(d) : double(d);
    const double x2 = x * x;
    const double x3 = x2 * x;
    if (x > 1.0)
        return float(((-0.5 * x3 + 2.5 * x2) - 4.0 * x) + 2.0);
    return float((1.5 * x3 - 2.5 * x2) + 1.0);
}

// Spline16: x^3 - 1.8x^2 - 0.2x + 1 up to 1,
// -x^3/3 + 1.8x^2 - (46/15)x + 1.6 below 2.
constexpr float spline16Weight(float d)
{
    if (d == 0.0f)
        return 1.0f;
    if (d >= 2.0f)
        return 0.0f;
    const double x = d < 0.0f ? -double(d) : double(d);
    const double x2 = x * x;
    const double x3 = x2 * x;
    const double q = x2 * 1.8;
    if (x > 1.0)
        return float(((x3 * -0.3333333333333333 + q) - x * 3.066666666666667) + 1.6);
    return float(((x3 - q) - x * 0.2) + 1.0);
}

// Lanczos with 2 lobes, sinc(x) sinc(x/2), through one cosine:
// c = cos(x pi/2), w = (1 - c^2) c / (x^2 pi^2/4); 1 at 0, 0 beyond 2
// (-0 at 2, residues near 1e-17 at 1). The weights of a position do not sum
// to 1, so their normalisation matters.
inline float lanczos2Weight(float d)
{
    if (d == 0.0f)
        return 1.0f;
    const double x = std::fabs(double(d));
    if (x > 2.0)
        return 0.0f;
    const double c = std::cos(x * 1.5707963267948966);
    const double q = (x * x) * 2.4674011002723395;
    return float(((1.0 - c * c) * c) / q);
}

// Lanczos with 3 lobes, sinc(x) sinc(x/3) = u (9 - 6u) / (2 pi^2 x^2) with
// u = 1 - cos(2 pi x / 3); 1 at 0, 0 beyond 3 (0 at 3, residues near 1e-16
// at 1 and 2).
inline float lanczos3Weight(float d)
{
    if (d == 0.0f)
        return 1.0f;
    const double x = std::fabs(double(d));
    if (x > 3.0)
        return 0.0f;
    const double u = 1.0 - std::cos(x * 2.0943951023931953);
    const double g = (x * x) * 19.739208802178716;
    return float((u * (9.0 - 6.0 * u)) / g);
}

// Lanczos with 4 lobes, sinc(x) sinc(x/4), with c = cos(pi x / 4) and
// s = sqrt(1 - c^2) = sin(pi x / 4): c s (c - s)(c + s) s / (pi^2 x^2 / 16);
// 1 at 0, 0 beyond 4 (-0 at 4).
inline float lanczos4Weight(float d)
{
    if (d == 0.0f)
        return 1.0f;
    const double x = std::fabs(double(d));
    if (x > 4.0)
        return 0.0f;
    const double c = std::cos(x * 0.7853981633974483);
    const double s = std::sqrt(1.0 - c * c);
    const double g = (x * x) * 0.6168502750680849;
    return float(((((c * s) * (c - s)) * (c + s)) * s) / g);
}

// Spline36 in powers of x, in single precision: 1 from the first piece at 0,
// 2^-24 at 1, 0 at 2, -2^-22 at 3, 0 beyond 3. Each coefficient is the float
// quotient of two exact integers, so it is the float nearest the fraction.
constexpr float spline36Weight(float d)
{
    const float x = d < 0.0f ? -d : d;
    const float x2 = x * x;
    const float x3 = x2 * x;
    if (!(x > 1.0f))
        return (((13.0f / 11.0f) * x3 - (453.0f / 209.0f) * x2) - (3.0f / 209.0f) * x) + 1.0f;
    if (!(x > 2.0f))
        return (((-6.0f / 11.0f) * x3 + (612.0f / 209.0f) * x2) - (1038.0f / 209.0f) * x) + (540.0f / 209.0f);
    if (!(x > 3.0f))
        return (((1.0f / 11.0f) * x3 - (159.0f / 209.0f) * x2) + (434.0f / 209.0f) * x) - (384.0f / 209.0f);
    return 0.0f;
}

// Spline64 in powers of x, in single precision: 1 at 0, 2^-23 at 1, 0 at 2,
// 10 x 2^-23 at 3, 2^-22 at 4, 0 beyond 4 (2911 = 41 x 71).
constexpr float spline64Weight(float d)
{
    const float x = d < 0.0f ? -d : d;
    const float x2 = x * x;
    const float x3 = x2 * x;
    if (!(x > 1.0f))
        return (((49.0f / 41.0f) * x3 + (-6387.0f / 2911.0f) * x2) + (-3.0f / 2911.0f) * x) + 1.0f;
    if (!(x > 2.0f))
        return (((-24.0f / 41.0f) * x3 + (9144.0f / 2911.0f) * x2) + (-15504.0f / 2911.0f) * x) + (8064.0f / 2911.0f);
    if (!(x > 3.0f))
        return (((6.0f / 41.0f) * x3 + (-3564.0f / 2911.0f) * x2) + (9726.0f / 2911.0f) * x) + (-8604.0f / 2911.0f);
    if (!(x > 4.0f))
        return (((-1.0f / 41.0f) * x3 + (807.0f / 2911.0f) * x2) + (-3022.0f / 2911.0f) * x) + (3720.0f / 2911.0f);
    return 0.0f;
}

} // namespace SIMD::Raster::Resample
