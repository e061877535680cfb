// The sharpen of ImageARGB32: a change of 0 returns before any check, then
// the checks in order, the pass and weights of the change, a copy of the
// image to read from, the striped run and the changed flag (set also when
// the copy or the run throws).
#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/tone/sharpen.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/impl/mark_changed.h"

namespace SIMD::Raster {

void ImageARGB32::sharpen(const std::int32_t& change)
{
    if (change == 0)
        return;
    if (!source_.isValid())
        throwRasterError("sharpen", 533, "isNull");
    if (change < -1000)
        throwRasterError("sharpen", 536, "change < -1000");
    if (1000 < change)
        throwRasterError("sharpen", 539, "1000 < change");
    const SharpenWeights weights = sharpenWeights(change);
    runMarkingChanged(*this, [&] {
        ImageSource32 clone(false);
        clone.cloneImageSource(source_);
        sharpenRows(source_, clone, weights);
    });
}

} // namespace SIMD::Raster
