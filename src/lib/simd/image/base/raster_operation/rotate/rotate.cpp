// The rotation kernels of both image classes and their stripe drivers: one
// row schedule (rotation_rows.h) with the class's edge rule and the type's
// interior sampler. ARGB blocks are 8 pixels, 8-bit blocks 32; in the AVX
// and AVX2 builds the bilinear and the piecewise cubics fill their blocks
// eight columns at a time (BilinearBlock, CubicBlock), the 8-bit Lanczos-2
// in the AVX2 build two pixels a pass (Lanczos2Block8), and every kernel's
// edge zones eight columns at a time (EdgeRun8, EdgeRun32).
#include "lib/simd/image/base/raster_operation/rotate/rotate.h"

#include "lib/simd/image/base/raster_operation/rotate/rotation_rows.h"
#include "lib/simd/image/base/raster_operation/rotate/rotation_weights.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"

namespace SIMD::Raster {

namespace {

using namespace Rotation;
using Resample::lanczos2Weight;

template <class Weights, class Pixel>
Pixel cubicInterior(const SourceRows<Pixel>& src, Position p, bool)
{
    return cubicSample<Weights>(src, p);
}

// The weights of the types: the piecewise cubics in double lanes (types 3,
// 4, 5 and 9; type 4 of the 8-bit class is 1 at 0), Lanczos through the
// scalar function (its cosine).
using Type6Weights = ScalarWeights<lanczos2Weight>;

// The edge rules (ARGB against the background made opaque, 8-bit
// truncating), eight columns a register in the AVX and AVX2 builds.
#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
EdgeRun32 edge32(const SourceRows<std::uint32_t>& rows, const RotationSetup& setup, std::uint32_t background)
{
    return EdgeRun32(rows, setup, background);
}
EdgeRun8 edge8(const SourceRows<std::uint8_t>& rows, const RotationSetup& setup, std::uint8_t background)
{
    return EdgeRun8(rows, setup, float(background));
}
#else
auto edge32(const SourceRows<std::uint32_t>& rows, const RotationSetup&, std::uint32_t background)
{
    return [&rows, opaque = channelsOf(background | 0xFF000000u)](Position p) { return edgeSample32(rows, p, opaque); };
}
auto edge8(const SourceRows<std::uint8_t>& rows, const RotationSetup&, std::uint8_t background)
{
    return [&rows, value = float(background)](Position p) { return bilinearEdgeSample8(rows, p, value); };
}
#endif

// ARGB: 8-pixel blocks.
template <auto Interior>
void rotateKernel32(ImageSource32& dst, const ImageSource32& src, const RotationSetup& setup,
                    const std::uint32_t& background, const SIMD::ScanY& stripe)
{
    const SourceRows<std::uint32_t> rows(src);
    rotateStripe<8>(dst, setup, stripe, edge32(rows, setup, background),
                    [&](Position p, bool inBlock) { return Interior(rows, p, inBlock); });
}

// 8-bit: 32-pixel blocks, the truncating edge rule.
template <auto Interior>
void rotate8Kernel(ImageSource8& dst, const ImageSource8& src, const RotationSetup& setup,
                   const std::uint8_t& background, const SIMD::ScanY& stripe)
{
    const SourceRows<std::uint8_t> rows(src);
    rotateStripe<32>(dst, setup, stripe, edge8(rows, setup, background),
                     [&](Position p, bool inBlock) { return Interior(rows, p, inBlock); });
}

#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
// The piecewise cubics with their blocks eight pixels a register.
template <const Cubic& P>
void rotateKernel32Cubic(ImageSource32& dst, const ImageSource32& src, const RotationSetup& setup,
                         const std::uint32_t& background, const SIMD::ScanY& stripe)
{
    const SourceRows<std::uint32_t> rows(src);
    rotateStripe<8>(
        dst, setup, stripe, edge32(rows, setup, background),
        [&](Position p, bool) { return cubicSample<CubicWeights<P>>(rows, p); },
        CubicBlock<P, std::uint32_t>(rows, setup));
}
template <const Cubic& P>
void rotate8KernelCubic(ImageSource8& dst, const ImageSource8& src, const RotationSetup& setup,
                        const std::uint8_t& background, const SIMD::ScanY& stripe)
{
    const SourceRows<std::uint8_t> rows(src);
    rotateStripe<32>(
        dst, setup, stripe, edge8(rows, setup, background),
        [&](Position p, bool) { return cubicSample<CubicWeights<P>>(rows, p); },
        CubicBlock<P, std::uint8_t>(rows, setup));
}
template <const Cubic& P>
constexpr auto cubicKernel32 = &rotateKernel32Cubic<P>;
template <const Cubic& P>
constexpr auto cubicKernel8 = &rotate8KernelCubic<P>;
#else
template <const Cubic& P>
constexpr auto cubicKernel32 = &rotateKernel32<&cubicInterior<CubicWeights<P>, std::uint32_t>>;
template <const Cubic& P>
constexpr auto cubicKernel8 = &rotate8Kernel<&cubicInterior<CubicWeights<P>, std::uint8_t>>;
#endif

#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
// The 8-bit Lanczos-2 block of 32 pixels in eight-lane passes: four groups
// of eight columns, each four passes of two pixels (lanes 0-3 the first,
// 4-7 the second, the pixel four columns on). A pass makes both pixels'
// weights, taps and products exactly as the one-pixel sample does and
// accumulates their four column partial sums with fused multiply-adds;
// horizontal adds then give each column (s0 + s1) + (s2 + s3). A row whose
// weight is 0 for only one pixel adds exact zeros to its lanes, so every
// byte equals the one-pixel sample's at the fused position.
class Lanczos2Block8 {
public:
    Lanczos2Block8(const SourceRows<std::uint8_t>& src, const RotationSetup& s) : src_(src), s_(s) {}

    void operator()(std::uint8_t* row, std::int32_t x, std::int32_t y) const
    {
        using C = RotationSetup;
        const __m256 yf = _mm256_set1_ps(float(y));
        const auto coef = [&](int c) { return _mm256_loadu_ps(&s_.coef8[c][0]); };
        __m128i packed[4];
        for (int g = 0; g < 4; ++g) {
            const __m256i columns =
                _mm256_add_epi32(_mm256_set1_epi32(x + 8 * g), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
            const __m256 xf = _mm256_cvtepi32_ps(columns);
            alignas(32) float sx[8], sy[8];
            _mm256_store_ps(sx,
                            _mm256_fmadd_ps(coef(C::InvXY), yf, _mm256_fmadd_ps(coef(C::InvXX), xf, coef(C::InvTX))));
            _mm256_store_ps(sy,
                            _mm256_fmadd_ps(coef(C::InvYY), yf, _mm256_fmadd_ps(coef(C::InvYX), xf, coef(C::InvTY))));
            __m256 sums[4];
            for (int k = 0; k < 4; ++k)
                sums[k] = pair(sx[k], sy[k], sx[k + 4], sy[k + 4]);
            const __m256 total = _mm256_hadd_ps(_mm256_hadd_ps(sums[0], sums[1]), _mm256_hadd_ps(sums[2], sums[3]));
            const __m256i words = _mm256_cvtps_epi32(total);
            packed[g] = _mm_packs_epi32(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
        }
        const __m128i low = _mm_packus_epi16(packed[0], packed[1]);
        const __m128i high = _mm_packus_epi16(packed[2], packed[3]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), _mm256_set_m128i(high, low));
    }

private:
    // One axis of the pair: the normalised weights (lanes 0-3 the first
    // pixel's, 4-7 the second's) and the taps, clamped for both when
    // either needs it; answers whether no tap was clamped.
    static bool axis(float a, float b, std::int32_t last, __m256& weights, std::int32_t (&taps)[8])
    {
        const AxisPoint pa = axisPoint(a), pb = axisPoint(b);
        const float fa = pa.fraction, fb = pb.fraction;
        alignas(32) float w[8];
        const float t[8] = {1 + fa, fa, 1 - fa, 2 - fa, 1 + fb, fb, 1 - fb, 2 - fb};
        for (int k = 0; k < 8; ++k)
            w[k] = Resample::lanczos2Weight(t[k]);
        const __m256 raw = _mm256_load_ps(w);
        __m256 sum = _mm256_hadd_ps(raw, raw);
        sum = _mm256_hadd_ps(sum, sum);
        weights = _mm256_div_ps(raw, sum);
        const std::int64_t ia = pa.base, ib = pb.base;
        const bool inside = ia >= 1 && ia + 2 <= last && ib >= 1 && ib + 2 <= last;
        for (int k = 0; k < 4; ++k) {
            taps[k] = inside ? std::int32_t(ia - 1 + k) : clampTap(ia - 1 + k, last);
            taps[k + 4] = inside ? std::int32_t(ib - 1 + k) : clampTap(ib - 1 + k, last);
        }
        return inside;
    }

    // The four column partial sums of the pixels at (ax, ay) and (bx, by).
    __m256 pair(float ax, float ay, float bx, float by) const
    {
        __m256 rowWeights, columnWeights;
        std::int32_t rows[8], columns[8];
        axis(ay, by, src_.bottom, rowWeights, rows);
        const bool consecutive = axis(ax, bx, src_.right, columnWeights, columns);
        alignas(32) float wy[8];
        _mm256_store_ps(wy, rowWeights);
        __m256 acc = _mm256_setzero_ps();
        for (int r = 0; r < 4; ++r) {
            if (wy[r] == 0 && wy[r + 4] == 0)
                continue;
            const std::uint8_t* rowA = src_.row(rows[r]);
            const std::uint8_t* rowB = src_.row(rows[r + 4]);
            std::int32_t a, b;
            if (consecutive) {
                std::memcpy(&a, rowA + columns[0], 4);
                std::memcpy(&b, rowB + columns[4], 4);
            } else {
                a = std::int32_t(std::uint32_t(rowA[columns[0]]) | std::uint32_t(rowA[columns[1]]) << 8 |
                                 std::uint32_t(rowA[columns[2]]) << 16 | std::uint32_t(rowA[columns[3]]) << 24);
                b = std::int32_t(std::uint32_t(rowB[columns[4]]) | std::uint32_t(rowB[columns[5]]) << 8 |
                                 std::uint32_t(rowB[columns[6]]) << 16 | std::uint32_t(rowB[columns[7]]) << 24);
            }
            const __m256 bytes = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_setr_epi32(a, b, 0, 0)));
            const __m256 products =
                _mm256_mul_ps(_mm256_set_m128(_mm_set1_ps(wy[r + 4]), _mm_set1_ps(wy[r])), columnWeights);
            acc = _mm256_fmadd_ps(bytes, products, acc);
        }
        return acc;
    }

    const SourceRows<std::uint8_t>& src_;
    const RotationSetup& s_;
};

// Type 6: the eight-lane block.
void rotate8KernelLanczos2(ImageSource8& dst, const ImageSource8& src, const RotationSetup& setup,
                           const std::uint8_t& background, const SIMD::ScanY& stripe)
{
    const SourceRows<std::uint8_t> rows(src);
    rotateStripe<32>(
        dst, setup, stripe, edge8(rows, setup, background),
        [&](Position p, bool) { return cubicSample<Type6Weights>(rows, p); }, Lanczos2Block8(rows, setup));
}
#endif

#if CELVANE_SIMD_LEVEL >= CELVANE_SIMD_AVX
// Type 1 with its blocks eight pixels a register.
void rotateKernel32Bilinear(ImageSource32& dst, const ImageSource32& src, const RotationSetup& setup,
                            const std::uint32_t& background, const SIMD::ScanY& stripe)
{
    const SourceRows<std::uint32_t> rows(src);
    rotateStripe<8>(
        dst, setup, stripe, edge32(rows, setup, background),
        [&](Position p, bool inBlock) { return bilinearSample(rows, p, inBlock); },
        BilinearBlock<std::uint32_t>(rows, setup));
}
void rotate8KernelBilinear(ImageSource8& dst, const ImageSource8& src, const RotationSetup& setup,
                           const std::uint8_t& background, const SIMD::ScanY& stripe)
{
    const SourceRows<std::uint8_t> rows(src);
    rotateStripe<32>(
        dst, setup, stripe, edge8(rows, setup, background),
        [&](Position p, bool inBlock) { return bilinearSample(rows, p, inBlock); },
        BilinearBlock<std::uint8_t>(rows, setup));
}
constexpr auto rotateKernelType1 = &rotateKernel32Bilinear;
constexpr auto rotate8KernelType1 = &rotate8KernelBilinear;
#else
constexpr auto rotateKernelType1 = &rotateKernel32<&bilinearSample<std::uint32_t>>;
constexpr auto rotate8KernelType1 = &rotate8Kernel<&bilinearSample<std::uint8_t>>;
#endif
constexpr auto rotateKernelType3 = cubicKernel32<cubicPieces>;
constexpr auto rotateKernelType4 = cubicKernel32<bSplinePieces>;
constexpr auto rotateKernelType5 = cubicKernel32<catmullRomPieces>;
constexpr auto rotateKernelType6 = &rotateKernel32<&cubicInterior<Type6Weights, std::uint32_t>>;
constexpr auto rotateKernelType9 = cubicKernel32<spline16Pieces>;

constexpr auto rotate8KernelType3 = cubicKernel8<cubicPieces>;
constexpr auto rotate8KernelType4 = cubicKernel8<cubicBSplinePieces>;
constexpr auto rotate8KernelType5 = cubicKernel8<catmullRomPieces>;
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
constexpr auto rotate8KernelType6 = &rotate8KernelLanczos2;
#else
constexpr auto rotate8KernelType6 = &rotate8Kernel<&cubicInterior<Type6Weights, std::uint8_t>>;
#endif
constexpr auto rotate8KernelType9 = cubicKernel8<spline16Pieces>;

} // namespace

#define CELVANE_ROTATE_STRIPES(Image, Background, name, kernel)                                                        \
    void name(Image& dst, const Image& src, const RotationSetup& setup, const Background& background)                  \
    {                                                                                                                  \
        rotateStripesWith<kernel>(dst, src, setup, background);                                                        \
    }
CELVANE_ROTATE_STRIPES(ImageARGB32, std::uint32_t, rotateStripesType1, rotateKernelType1)
CELVANE_ROTATE_STRIPES(ImageARGB32, std::uint32_t, rotateStripesType3, rotateKernelType3)
CELVANE_ROTATE_STRIPES(ImageARGB32, std::uint32_t, rotateStripesType4, rotateKernelType4)
CELVANE_ROTATE_STRIPES(ImageARGB32, std::uint32_t, rotateStripesType5, rotateKernelType5)
CELVANE_ROTATE_STRIPES(ImageARGB32, std::uint32_t, rotateStripesType6, rotateKernelType6)
CELVANE_ROTATE_STRIPES(ImageARGB32, std::uint32_t, rotateStripesType9, rotateKernelType9)
CELVANE_ROTATE_STRIPES(Image8, std::uint8_t, rotate8StripesType1, rotate8KernelType1)
CELVANE_ROTATE_STRIPES(Image8, std::uint8_t, rotate8StripesType3, rotate8KernelType3)
CELVANE_ROTATE_STRIPES(Image8, std::uint8_t, rotate8StripesType4, rotate8KernelType4)
CELVANE_ROTATE_STRIPES(Image8, std::uint8_t, rotate8StripesType5, rotate8KernelType5)
CELVANE_ROTATE_STRIPES(Image8, std::uint8_t, rotate8StripesType6, rotate8KernelType6)
CELVANE_ROTATE_STRIPES(Image8, std::uint8_t, rotate8StripesType9, rotate8KernelType9)
#undef CELVANE_ROTATE_STRIPES

} // namespace SIMD::Raster
