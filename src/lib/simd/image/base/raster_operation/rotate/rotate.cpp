// The rotation kernels of both image classes and their stripe drivers: one
// row schedule (rotation_rows.h) with the class's edge rule and the type's
// interior sampler. ARGB blocks are 8 pixels, 8-bit blocks 32.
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

// The weights of the types: the piecewise cubics in double lanes, Lanczos
// through the scalar function (its cosine).
using Type3Weights = CubicWeights<cubicPieces>;
using Type4Weights = CubicWeights<bSplinePieces>;
using Type4Weights8 = CubicWeights<cubicBSplinePieces>;
using Type5Weights = CubicWeights<catmullRomPieces>;
using Type6Weights = ScalarWeights<lanczos2Weight>;
using Type9Weights = CubicWeights<spline16Pieces>;

// ARGB: 8-pixel blocks, the edge rule against the background made opaque.
template <auto Interior>
void rotateKernel32(ImageSource32& dst, const ImageSource32& src, const RotationSetup& setup,
                    const std::uint32_t& background, const SIMD::ScanY& stripe)
{
    const __m128 opaque = channelsOf(background | 0xFF000000u);
    const SourceRows<std::uint32_t> rows(src);
    rotateStripe<8>(
        dst, setup, stripe, [&](Position p) { return edgeSample32(rows, p, opaque); },
        [&](Position p, bool inBlock) { return Interior(rows, p, inBlock); });
}

// 8-bit: 32-pixel blocks, the truncating edge rule.
template <auto Interior>
void rotate8Kernel(ImageSource8& dst, const ImageSource8& src, const RotationSetup& setup,
                   const std::uint8_t& background, const SIMD::ScanY& stripe)
{
    const float value = float(background);
    const SourceRows<std::uint8_t> rows(src);
    rotateStripe<32>(
        dst, setup, stripe, [&](Position p) { return bilinearEdgeSample8(rows, p, value); },
        [&](Position p, bool inBlock) { return Interior(rows, p, inBlock); });
}

constexpr auto rotateKernelType1 = &rotateKernel32<&bilinearSample<std::uint32_t>>;
constexpr auto rotateKernelType3 = &rotateKernel32<&cubicInterior<Type3Weights, std::uint32_t>>;
constexpr auto rotateKernelType4 = &rotateKernel32<&cubicInterior<Type4Weights, std::uint32_t>>;
constexpr auto rotateKernelType5 = &rotateKernel32<&cubicInterior<Type5Weights, std::uint32_t>>;
constexpr auto rotateKernelType6 = &rotateKernel32<&cubicInterior<Type6Weights, std::uint32_t>>;
constexpr auto rotateKernelType9 = &rotateKernel32<&cubicInterior<Type9Weights, std::uint32_t>>;

constexpr auto rotate8KernelType1 = &rotate8Kernel<&bilinearSample<std::uint8_t>>;
constexpr auto rotate8KernelType3 = &rotate8Kernel<&cubicInterior<Type3Weights, std::uint8_t>>;
constexpr auto rotate8KernelType4 = &rotate8Kernel<&cubicInterior<Type4Weights8, std::uint8_t>>;
constexpr auto rotate8KernelType5 = &rotate8Kernel<&cubicInterior<Type5Weights, std::uint8_t>>;
constexpr auto rotate8KernelType6 = &rotate8Kernel<&cubicInterior<Type6Weights, std::uint8_t>>;
constexpr auto rotate8KernelType9 = &rotate8Kernel<&cubicInterior<Type9Weights, std::uint8_t>>;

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
