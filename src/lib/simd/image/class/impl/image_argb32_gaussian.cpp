// ImageARGB32::gaussianFilter: the radius shortcut, the checks, the kernel,
// the premultiplied guard around the driver that useFloat and keepAlpha
// choose (a straight image blurred through bytes with its alpha kept is
// premultiplied row by row inside the passes instead), and the changed
// flag after it (also when it throws).
#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/argb/premultiplied_alpha.h"
#include "lib/simd/image/base/raster_operation/blur/gaussian_argb.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/impl/keep_alpha.h"
#include "lib/simd/image/class/impl/mark_changed.h"

namespace SIMD::Raster {

void ImageARGB32::gaussianFilter(const float& radius, const bool& useFloat, const bool& keepAlpha)
{
    if (radius <= 0.0f)
        return;
    if (!source_.isValid())
        throwRasterError("gaussianFilter", 1328, "dst.isNull");
    GaussianBlurKernel kernel;
    kernel.build(radius);
    if (!kernel.isValid())
        throwRasterError("gaussianFilter", 1333, "!gKernel.isValid");
    if (keepAlpha && !useFloat && !premultiplied_) {
        // The row pass premultiplies each row as it reads it, so the image
        // is neither converted before nor after; a failure leaves it as it was.
        runMarkingChanged(*this, [&] { gaussianPassesKeepAlphaOfStraight(source_, kernel); });
        return;
    }
    const StraightAfterKeepAlpha straight(*this, keepAlpha);
    const ConvPremultipliedAlpha guard(*this, keepAlpha);
    runMarkingChanged(*this, [&] {
        if (useFloat && keepAlpha)
            gaussianPassesFloatKeepAlpha(source_, kernel);
        else if (keepAlpha)
            gaussianPassesKeepAlpha(source_, kernel);
        else if (useFloat)
            gaussianPassesFloat(source_, kernel);
        else
            gaussianPasses(source_, kernel);
    });
}

} // namespace SIMD::Raster
