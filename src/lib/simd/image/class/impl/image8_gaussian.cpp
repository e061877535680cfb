// Image8::gaussianFilter8: the radius shortcut, the checks, the kernel, the
// drivers, and the changed flag after them (also when one throws).
#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/blur/gaussian8.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/impl/mark_changed.h"

namespace SIMD::Raster {

void Image8::gaussianFilter8(const float& radius, const bool& useFloat)
{
    if (radius <= 0.0f)
        return;
    if (!source_.isValid())
        throwRasterError("gaussianFilter8", 1213, "isNull");
    GaussianBlurKernel kernel;
    kernel.build(radius);
    if (!kernel.isValid())
        throwRasterError("gaussianFilter8", 1218, "!gKernel.isValid");
    runMarkingChanged(*this, [&] {
        if (useFloat)
            gaussianPasses8Float(source_, kernel);
        gaussianPasses8(source_, kernel);
    });
}

} // namespace SIMD::Raster
