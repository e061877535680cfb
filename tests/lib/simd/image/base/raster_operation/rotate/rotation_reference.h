// The scalar reference of the rotations, ARGB and 8-bit: the column
// schedule, the one-pixel and block positions, the edge rules and the
// interior samplers, channel by channel. It shares the set-up (its sines,
// sizes, lane copies and edge lines are tested on their own) and the
// weight functions with the library; every multiply-add is fused exactly
// where the level under test fuses (the AVX2 build).
#pragma once

#include "lib/simd/build_level.h"
#include "lib/simd/image/base/raster_operation/resample/weights.h"
#include "lib/simd/image/base/raster_operation/rotate/rotation_setup.h"
#include "lib/simd/image/base/raster_operation/rotate/rotation_weights.h"
#include "lib/simd/support/kernel_sweep.h"

#include <cmath>
#include <cstdint>
#include <functional>

namespace RotationTest {

using RasterTest::Grid;
using SIMD::Raster::RotationSetup;

inline bool fusedLevel() { return SIMD::buildSimdLevel() == 3; }

// std::fma rounds once, after the addition. A product rounded beforehand can change the last bit
// of a sum, and with it a byte whose total lies near a half.
inline float madd(float a, float b, float c) { return fusedLevel() ? std::fma(a, b, c) : a * b + c; }

struct Pos {
    float x, y;
};

// Both x terms are added to the translation first and the y term last, without madd at any level.
// The result can differ from blockPosition in the last bit, so each pixel has to use the function
// that its place in the row calls for.
inline Pos singlePosition(const RotationSetup& s, int x, int y)
{
    const float fx = float(x), fy = float(y);
    const float sx = fx * s.invXX + s.invTX;
    const float sy = fx * s.invYX + s.invTY;
    return {sx + fy * s.invXY, sy + fy * s.invYY};
}

// Adds the terms in the order of singlePosition, but through madd, so at the fused level each
// product enters its sum unrounded.
inline Pos blockPosition(const RotationSetup& s, int x, int y)
{
    const float fx = float(x), fy = float(y);
    return {madd(fy, s.invXY, madd(fx, s.invXX, s.invTX)), madd(fy, s.invYY, madd(fx, s.invYX, s.invTY))};
}

inline int byteOf(float v)
{
    // Written as a negated range test so that NaN, which fails both comparisons, is caught too.
    // Converting such values to int would be undefined; they give 0, so 3e9 becomes 0 while 300
    // becomes 255 below.
    if (!(v > -2147483648.0f && v < 2147483648.0f))
        return 0;
    // In the default rounding mode ties go to the even number: 127.5 gives 128 and 126.5 gives
    // 126.
    const int r = int(std::nearbyint(v));
    return r < 0 ? 0 : r > 255 ? 255 : r;
}

// Channel 0 is the lowest byte and channel 3 the highest; the shift binds tighter than the mask.
inline float channel(std::uint32_t p, int c) { return float(p >> (8 * c) & 0xFF); }
inline float channel(std::uint8_t p, int) { return float(p); }

template <class Pixel>
constexpr int channelCount = sizeof(Pixel) == 4 ? 4 : 1;

template <class Pixel>
Pixel pixelFrom(const float (&totals)[4])
{
    // An 8-bit pixel passes the loop once, so only totals[0] is read and the rest may hold
    // anything.
    std::uint32_t out = 0;
    for (int c = 0; c < channelCount<Pixel>; ++c)
        out |= std::uint32_t(byteOf(totals[c])) << (8 * c);
    return Pixel(out);
}

// Takes long long so that a neighbour such as base + 2 can be formed without overflow before it is
// clamped; the result lies in 0 .. last.
inline int clampTo(long long v, int last) { return int(v < 0 ? 0 : v > last ? last : v); }

// The ARGB edge rule: p00, p01, p10, p11, outside taps the background.
inline std::uint32_t edge32(const Grid<std::uint32_t>& src, Pos p, std::uint32_t background)
{
    // floor, not truncation, keeps the fraction from going negative left of and above the image:
    // p.x = -0.25 gives column -1 and fraction 0.75.
    const float fx0 = std::floor(p.x), fy0 = std::floor(p.y);
    const float fx = p.x - fx0, fy = p.y - fy0, wx0 = 1 - fx, wy0 = 1 - fy;
    const long long x0 = (long long)fx0, y0 = (long long)fy0;
    // w, tx and ty share the index k, which runs down the left column and then down the right one.
    // The order decides how the sum rounds, so the three arrays can only be reordered together
    // with the kernels.
    const float w[4] = {wx0 * wy0, wx0 * fy, fx * wy0, fx * fy};
    const long long tx[4] = {x0, x0, x0 + 1, x0 + 1}, ty[4] = {y0, y0 + 1, y0, y0 + 1};
    float totals[4];
    for (int c = 0; c < 4; ++c) {
        float acc = 0;
        for (int k = 0; k < 4; ++k) {
            // The background counts as opaque whatever its alpha: 0x00112233 enters the sum as
            // 0xFF112233.
            const std::uint32_t v =
                src.contains(tx[k], ty[k]) ? src.at(int(tx[k]), int(ty[k])) : (background | 0xFF000000u);
            acc = k == 0 ? channel(v, c) * w[0] : madd(channel(v, c), w[k], acc);
        }
        totals[c] = acc;
    }
    return pixelFrom<std::uint32_t>(totals);
}

// The 8-bit edge rule: (v x wx) x wy terms added in order, held at 255,
// truncated.
inline std::uint8_t edge8(const Grid<std::uint8_t>& src, Pos p, std::uint8_t background)
{
    const float fx0 = std::floor(p.x), fy0 = std::floor(p.y);
    const float dx = p.x - fx0, dy = p.y - fy0, ex = 1 - dx, ey = 1 - dy;
    const long long x0 = (long long)fx0, y0 = (long long)fy0;
    auto v = [&](long long x, long long y) {
        return src.contains(x, y) ? float(src.at(int(x), int(y))) : float(background);
    };
    // The value is multiplied by the column weight and then by the row weight, whereas edge32
    // multiplies the two weights first. The two forms round differently, and no step here is
    // fused.
    float s = (((v(x0, y0) * ex) * ey + (v(x0, y0 + 1) * ex) * dy) + (v(x0 + 1, y0) * dx) * ey) +
              (v(x0 + 1, y0 + 1) * dx) * dy;
    if (s > 255)
        s = 255;
    // Truncation drops the fraction, so 127.9 gives 127 where byteOf would give 128.
    return std::uint8_t(int(s));
}

template <class Pixel>
Pixel bilinear(const Grid<Pixel>& src, Pos p, bool inBlock)
{
    const float fx0 = std::floor(p.x), fy0 = std::floor(p.y);
    const float fx = p.x - fx0, fy = p.y - fy0, wx0 = 1 - fx, wy0 = 1 - fy;
    // The right tap is counted from the clamped left one. At p.x = -0.5 in an image at least two
    // wide, the taps are columns 0 and 1 and the fraction is still 0.5.
    const int x0 = clampTo((long long)fx0, src.width - 1), x1 = clampTo(x0 + 1LL, src.width - 1);
    const int y0 = clampTo((long long)fy0, src.height - 1), y1 = clampTo(y0 + 1LL, src.height - 1);
    const Pixel p00 = src.at(x0, y0), p10 = src.at(x1, y0), p01 = src.at(x0, y1), p11 = src.at(x1, y1);
    const float w00 = wx0 * wy0, w01 = wx0 * fy, w10 = fx * wy0, w11 = fx * fy;
    float totals[4] = {};
    for (int c = 0; c < channelCount<Pixel>; ++c) {
        // Both branches add the same four products, but in different orders: p10, p11, p00, p01 in
        // a block and p00, p10, p01, p11 for a single pixel. Float addition is not associative, so
        // merging them could move a total across a rounding boundary.
        if (inBlock) {
            float acc = channel(p10, c) * w10;
            acc = madd(channel(p11, c), w11, acc);
            acc = madd(channel(p00, c), w00, acc);
            totals[c] = madd(channel(p01, c), w01, acc);
        } else {
            float acc = channel(p00, c) * w00;
            acc = madd(channel(p10, c), w10, acc);
            acc = madd(channel(p01, c), w01, acc);
            totals[c] = madd(channel(p11, c), w11, acc);
        }
    }
    return pixelFrom<Pixel>(totals);
}

using WeightFunction = float (*)(float);

// Evaluates the weight at the distances from p to the four taps around it. For p = 10.25 the
// distances are 1.25, 0.25, 0.75 and 1.75, and the taps are 9, 10, 11 and 12.
inline void axis(float p, WeightFunction weight, int last, float (&w)[4], int (&taps)[4])
{
    const float f0 = std::floor(p), f = p - f0;
    w[0] = weight(1 + f), w[1] = weight(f), w[2] = weight(1 - f), w[3] = weight(2 - f);
    // Dividing by the sum makes the weights add up to about 1 even for a function that does not do
    // so itself. cubicBSplineWeight on a whole coordinate gives 1/6, 1, 1/6, 0 with the sum 4/3,
    // which becomes 0.125, 0.75, 0.125, 0. The pairwise addition is part of the expected bits.
    const float sum = (w[0] + w[1]) + (w[2] + w[3]);
    for (float& v : w)
        v = v / sum;
    // Clamping moves a tap but not its weight. At p = 0.25 tap 0 goes from -1 to 0, so pixel 0
    // counts with the first two weights.
    const long long base = (long long)f0;
    for (int k = 0; k < 4; ++k)
        taps[k] = clampTo(base - 1 + k, last);
}

template <class Pixel>
Pixel cubic(const Grid<Pixel>& src, Pos p, WeightFunction weight)
{
    float wy[4], wx[4];
    int rows[4], columns[4];
    axis(p.y, weight, src.height - 1, wy, rows);
    axis(p.x, weight, src.width - 1, wx, columns);
    float totals[4] = {};
    for (int c = 0; c < channelCount<Pixel>; ++c) {
        float a[4] = {0, 0, 0, 0};
        for (int r = 0; r < 4; ++r) {
            // The pixels of a row with weight zero are not read at all.
            if (wy[r] == 0)
                continue;
            // Each column tap keeps its own sum over the rows, and the four sums are joined in
            // pairs only at the end. A single running sum would round differently.
            for (int k = 0; k < 4; ++k)
                a[k] = madd(channel(src.at(columns[k], rows[r]), c), wy[r] * wx[k], a[k]);
        }
        totals[c] = (a[0] + a[1]) + (a[2] + a[3]);
    }
    return pixelFrom<Pixel>(totals);
}

// The weight of a 4 x 4 type for the class of Pixel; null for type 1.
template <class Pixel>
WeightFunction weightOfType(int type)
{
    using namespace SIMD::Raster::Resample;
    switch (type) {
    case 3: return cubicWeight;
    case 4: return sizeof(Pixel) == 4 ? bSplineWeight : cubicBSplineWeight;
    case 5: return catmullRomWeight;
    case 6: return lanczos2Weight;
    case 9: return spline16Weight;
    default: return nullptr;
    }
}

// The whole rotation of src by the set-up, type and background.
template <class Pixel>
Grid<Pixel> rotated(const Grid<Pixel>& src, const RotationSetup& s, int type, Pixel background)
{
    const int blockWidth = sizeof(Pixel) == 4 ? 8 : 32;
    const WeightFunction weight = weightOfType<Pixel>(type);
    Grid<Pixel> out(s.dstSize.width(), s.dstSize.height());
    const int last = out.width - 1;
    auto edge = [&](int x, int y) {
        if constexpr (sizeof(Pixel) == 4)
            return edge32(src, singlePosition(s, x, y), background);
        else
            return edge8(src, singlePosition(s, x, y), background);
    };
    // inBlock matters to bilinear alone; cubic adds in one order in both places and differs only
    // through the position it is given.
    auto interior = [&](Pos p, bool inBlock) { return weight ? cubic(src, p, weight) : bilinear(src, p, inBlock); };
    for (int y = 0; y < out.height; ++y) {
        // leftLast is -1 when the row has no left edge part, and a negative rightFirst means it
        // has no right one.
        const auto limits = s.edges.rowLimits(y, last);
        for (int x = 0; x <= limits.leftLast; ++x)
            out.at(x, y) = edge(x, y);
        int end = last;
        // The two edge parts may overlap, as with leftLast 35 and rightFirst 34. The shared
        // columns are then written twice with the same value, and since end becomes 33 while x
        // starts at 36, no interior pixel follows.
        if (limits.rightFirst >= 0) {
            for (int x = last; x >= limits.rightFirst; --x)
                out.at(x, y) = edge(x, y);
            end = limits.rightFirst - 1;
        }
        // Single pixels lead up to a column divisible by 32, whole blocks follow, and single
        // pixels finish the row. With leftLast 25 and rightFirst 44, columns 26 to 31 are single;
        // ARGB then has one block, 32 to 39, and 40 to 43 are single again. For 8-bit pixels a
        // block would reach column 63, so 32 to 43 are all single.
        int x = limits.leftLast + 1;
        for (; x <= end && x % 32 != 0; ++x)
            out.at(x, y) = interior(singlePosition(s, x, y), false);
        for (; x + blockWidth - 1 <= end; x += blockWidth)
            for (int k = 0; k < blockWidth; ++k)
                out.at(x + k, y) = interior(blockPosition(s, x + k, y), true);
        for (; x <= end; ++x)
            out.at(x, y) = interior(singlePosition(s, x, y), false);
    }
    return out;
}

} // namespace RotationTest
