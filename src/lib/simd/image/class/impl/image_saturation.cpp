// The saturation of ImageARGB32: a change of 0 returns before any check,
// then the checks in order, the factor, the striped run and the changed
// flag (set also when the run throws).
#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/tone/saturation.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/impl/mark_changed.h"

namespace SIMD::Raster {

void ImageARGB32::saturation(const std::int32_t& change)
{
    if (change == 0)
        return;
    if (!source_.isValid())
        throwRasterError("saturation", 316, "isNull");
    if (change < -1000)
        throwRasterError("saturation", 319, "change < -1000");
    if (1000 < change)
        throwRasterError("saturation", 322, "1000 < change");
    const float s = float(change + 1000) / 1000.0f;
    runMarkingChanged(*this, [&] { saturationRows(source_, s); });
}

} // namespace SIMD::Raster
