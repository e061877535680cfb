// The scalar reference of the twelve resize types, written from the per-pixel
// rules: corner-aligned single-precision positions, taps clamped to the
// edge, the weights of weights.h normalised per axis, the 2-D sum in the
// rule's order with a multiply-add that is fused or not (the AVX2 build
// fuses), rounded to nearest with halves to even and saturated per channel.
#pragma once

#include "lib/simd/image/base/raster_operation/resample/weights.h"
#include "lib/simd/support/kernel_sweep.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace ResizeReference {

using RasterTest::Grid;

// Fused rounds once, after the addition; the other form rounds the product and then the sum. The
// results differ at most in their last bits, which reach a pixel only when a sum lies at or beside
// a half.
struct Arithmetic {
    bool fused;
    float madd(float a, float b, float c) const { return fused ? std::fma(a, b, c) : a * b + c; }
};

// The processor's float-to-integer conversion, then 0 .. 255.
inline std::uint32_t toByte(float v)
{
    // Written as a negated range test so that NaN, which fails both comparisons, also returns 0. A
    // sum too large for 32 bits therefore gives 0, not 255; only values inside the range saturate
    // below.
    if (!(v > -2147483648.0f && v < 2147483648.0f))
        return 0;
    // lrintf follows the current rounding mode, by default nearest with ties to even: 112.5
    // becomes 112 and 127.5 becomes 128.
    const long r = std::lrintf(v);
    return std::uint32_t(r < 0 ? 0 : (r > 255 ? 255 : r));
}

// Takes 64 bits so that a position plus a tap offset cannot wrap before it is clamped. The last
// index must be 0 or more, so the source needs at least one pixel per axis.
inline std::int32_t clampTo(std::int64_t i, std::int32_t last)
{
    return std::int32_t(i < 0 ? 0 : (i > last ? last : i));
}

// Channel 0 is the lowest byte. Callers loop c up to sizeof(T), so an 8-bit pixel is read with c =
// 0 only.
template <class T>
std::uint32_t channel(T p, int c)
{
    return (std::uint32_t(p) >> (8 * c)) & 0xFF;
}

// The weight function takes a distance that is not negative and returns a raw weight; tapsAt does
// the normalising.
struct Filter {
    int taps;             // 4, 6 or 8
    bool alwaysNormalise; // the 4 × 4 kernels
    std::function<float(float)> w;
};

// Types 0 and 1 must not come here: they would drop to the default and be filtered as Spline64.
// resized() takes them out first. Only type 2 reads b and c.
inline Filter filterOf(int type, double b, double c)
{
    using namespace SIMD::Raster::Resample;
    switch (type) {
    case 2: {
        // Worked out once and captured by value, so the returned filter does not depend on this
        // scope.
        const MitchellNetravali k = mitchellNetravaliCoefficients(b, c);
        return {4, true, [k](float d) { return mitchellNetravaliWeight(d, k); }};
    }
    case 3: return {4, true, cubicWeight};
    case 4: return {4, true, bSplineWeight};
    case 5: return {4, true, catmullRomWeight};
    case 6: return {4, true, lanczos2Weight};
    case 7: return {6, false, lanczos3Weight};
    case 8: return {8, false, lanczos4Weight};
    case 9: return {4, true, spline16Weight};
    case 10: return {6, false, spline36Weight};
    default: return {8, false, spline64Weight};
    }
}

// Six-tap filters also fill eight lanes; the two spare ones repeat the last index with weight 0.
struct Taps {
    std::vector<std::int32_t> index; // one per lane (4 or 8)
    std::vector<float> weight;
};

// Tap k of n at offset k - (n/2 - 1): distance t + (n/2 - 1 - k) left of the
// centre, (k - n/2 + 1) - t right of it.
inline Taps tapsAt(const Filter& f, float p, std::int32_t last)
{
    const int lanes = f.taps == 4 ? 4 : 8;
    // With p = 1.25 and four taps, base is 1 and t is 0.25: the offsets -1, 0, 1, 2 lie at
    // distances 1.25, 0.25, 0.75 and 1.75.
    const float whole = std::floor(p);
    const float t = p - whole;
    const std::int32_t base = std::int32_t(whole);
    Taps taps{std::vector<std::int32_t>(lanes), std::vector<float>(lanes, 0.0f)};
    const int first = 1 - f.taps / 2;
    for (int k = 0; k < lanes; ++k) {
        const int offset = first + (k < f.taps ? k : f.taps - 1);
        taps.index[k] = clampTo(std::int64_t(base) + offset, last);
        if (k < f.taps)
            taps.weight[k] = f.w(offset <= 0 ? float(-offset) + t : float(offset) - t);
    }
    const auto& w = taps.weight;
    // Added in pairs because float addition depends on its order, and this sum decides both
    // whether the weights are divided and by what.
    const float sum =
        lanes == 4 ? (w[0] + w[1]) + (w[2] + w[3]) : ((w[0] + w[1]) + (w[2] + w[3])) + ((w[4] + w[5]) + (w[6] + w[7]));
    // Six- and eight-tap weights stay as they are when they already sum to exactly 1, and a sum of
    // 0 is never divided by.
    if (f.alwaysNormalise || (sum != 1.0f && sum != 0.0f))
        for (float& v : taps.weight)
            v /= sum;
    return taps;
}

template <class T>
Grid<T> filtered(const Grid<T>& src, std::int32_t dw, std::int32_t dh, const Filter& f, Arithmetic a)
{
    // Each position is the index times this single-precision ratio, not a running sum, so errors
    // do not build up along a row. Two pixels to four gives 0.5 and the positions 0, 0.5, 1, 1.5.
    const float sx = float(src.width) / float(dw), sy = float(src.height) / float(dh);
    const int lanes = f.taps == 4 ? 4 : 8;
    Grid<T> out(dw, dh);
    for (std::int32_t y = 0; y < dh; ++y) {
        const Taps row = tapsAt(f, float(y) * sy, src.height - 1);
        for (std::int32_t x = 0; x < dw; ++x) {
            const Taps col = tapsAt(f, float(x) * sx, src.width - 1);
            std::uint32_t value = 0;
            for (int c = 0; c < int(sizeof(T)); ++c) {
                // One accumulator per tap column: the source rows are summed downwards first and
                // the columns joined afterwards. The order settles the last bits.
                float acc[8] = {};
                for (int k = 0; k < f.taps; ++k) {
                    // With finite column weights such a row would add only zeros, so leaving it
                    // out does not change the sum.
                    if (row.weight[k] == 0.0f)
                        continue;
                    for (int j = 0; j < f.taps; ++j)
                        acc[j] = a.madd(float(channel(src.at(col.index[j], row.index[k]), c)),
                                        row.weight[k] * col.weight[j], acc[j]);
                }
                const float v = lanes == 4
                                    ? (acc[0] + acc[1]) + (acc[2] + acc[3])
                                    : ((acc[0] + acc[1]) + (acc[2] + acc[3])) + ((acc[4] + acc[5]) + (acc[6] + acc[7]));
                value |= toByte(v) << (8 * c);
            }
            out.at(x, y) = T(value);
        }
    }
    return out;
}

// The cast truncates, which is floor here as positions are not negative: {7, 9} to four columns
// reads 0, 0, 1, 1. The clamp catches a position that rounding carries up to the source size.
template <class T>
Grid<T> nearest(const Grid<T>& src, std::int32_t dw, std::int32_t dh)
{
    const float sx = float(src.width) / float(dw), sy = float(src.height) / float(dh);
    Grid<T> out(dw, dh);
    for (std::int32_t y = 0; y < dh; ++y)
        for (std::int32_t x = 0; x < dw; ++x)
            out.at(x, y) = src.at(clampTo(std::int64_t(float(x) * sx), src.width - 1),
                                  clampTo(std::int64_t(float(y) * sy), src.height - 1));
    return out;
}

// Groups from column 0 (32 bytes or 8 ARGB pixels) sum B, D, A, C; the
// columns after the last whole group sum A, B, C, D.
template <class T>
Grid<T> bilinear(const Grid<T>& src, std::int32_t dw, std::int32_t dh, Arithmetic a)
{
    const std::int32_t group = sizeof(T) == 1 ? 32 : 8;
    const float sx = float(src.width) / float(dw), sy = float(src.height) / float(dh);
    Grid<T> out(dw, dh);
    for (std::int32_t y = 0; y < dh; ++y) {
        const float py = float(y) * sy, fy = py - std::floor(py);
        const std::int32_t y0 = clampTo(std::int64_t(std::floor(py)), src.height - 1);
        // On the last source row both rows are the same one, so the image continues with its edge
        // pixels; x1 does likewise on the last column.
        const std::int32_t y1 = clampTo(std::int64_t(y0) + 1, src.height - 1);
        for (std::int32_t x = 0; x < dw; ++x) {
            const float px = float(x) * sx, fx = px - std::floor(px);
            const std::int32_t x0 = clampTo(std::int64_t(std::floor(px)), src.width - 1);
            const std::int32_t x1 = clampTo(std::int64_t(x0) + 1, src.width - 1);
            const float wA = (1.0f - fx) * (1.0f - fy), wB = fx * (1.0f - fy);
            const float wC = (1.0f - fx) * fy, wD = fx * fy;
            std::uint32_t value = 0;
            for (int c = 0; c < int(sizeof(T)); ++c) {
                const float pa = float(channel(src.at(x0, y0), c)), pb = float(channel(src.at(x1, y0), c));
                const float pc = float(channel(src.at(x0, y1), c)), pd = float(channel(src.at(x1, y1), c));
                // The integer division rounds down to whole groups: an 8-bit width of 42 has
                // columns 0 to 31 in the first order and 32 to 41 in the second. The innermost
                // product is always rounded by itself; only the three additions after it can be
                // fused.
                const float s = x < dw / group * group ? a.madd(pc, wC, a.madd(pa, wA, a.madd(pd, wD, pb * wB)))
                                                       : a.madd(pd, wD, a.madd(pc, wC, a.madd(pb, wB, pa * wA)));
                value |= toByte(s) << (8 * c);
            }
            out.at(x, y) = T(value);
        }
    }
    return out;
}

// Entry point of the reference. The arithmetic rule has no bearing on type 0, which computes no
// sums.
template <class T>
Grid<T> resized(const Grid<T>& src, std::int32_t dw, std::int32_t dh, int type, Arithmetic a, double b = 0.0,
                double c = 0.0)
{
    if (type == 0)
        return nearest(src, dw, dh);
    if (type == 1)
        return bilinear(src, dw, dh, a);
    return filtered(src, dw, dh, filterOf(type, b, c), a);
}

} // namespace ResizeReference
