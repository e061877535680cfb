// The unsharp masks: the shortcut (amount 0, radius 0 or not a number), the
// checks in order, a blurred copy (the 32-bit copy takes the box blur first
// from boxFromRadius on, then the Gaussian; the 8-bit copy one or the
// other), the sharpening pass, and the changed flag after it (also when it
// throws).
#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/blur/unsharp.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/impl/mark_changed.h"

namespace SIMD::Raster {

namespace {

// False when nothing is asked for.
template <class Image>
bool checkUnsharp(const Image& image, std::int32_t amount, float radius)
{
    if (amount == 0 || radius == 0.0f || radius != radius)
        return false;
    if (!image.source().isValid())
        throwRasterError("unsharpMask", 1421, "isNull");
    if (amount < 0)
        throwRasterError("unsharpMask", 1423, "amount < 0");
    if (1000 < amount)
        throwRasterError("unsharpMask", 1425, "1000 < amount");
    if (radius < 0.0f)
        throwRasterError("unsharpMask", 1427, "radius < 0.f");
    return true;
}

} // namespace

void ImageARGB32::unsharpMask(const std::int32_t& amount, const float& radius, const std::uint8_t& threshold,
                              const BlurOptions& options)
{
    if (!checkUnsharp(*this, amount, radius))
        return;
    ImageARGB32 blurred(source_.parallelFlag());
    blurred.source().cloneImageSource(source_);
    blurred.premultiplied() = premultiplied_;
    if (radius >= options.boxFromRadius)
        blurred.boxFilter(radius, options.boxCount, options.keepAlpha);
    blurred.gaussianFilter(radius, options.useFloat, options.keepAlpha);
    runMarkingChanged(*this, [&] { unsharpRows(source_, blurred.source(), amount, threshold); });
}

void unsharpMask8(Image8& image, const std::int32_t& amount, const float& radius, const std::uint8_t& threshold,
                  const BlurOptions& options)
{
    if (!checkUnsharp(image, amount, radius))
        return;
    Image8 blurred(image.source().parallelFlag());
    blurred.source().cloneImageSource(image.source());
    if (radius >= options.boxFromRadius)
        blurred.boxFilter8(radius, options.boxCount);
    else
        blurred.gaussianFilter8(radius, options.useFloat);
    runMarkingChanged(image, [&] { unsharpRows(image.source(), blurred.source(), amount, threshold); });
}

} // namespace SIMD::Raster
