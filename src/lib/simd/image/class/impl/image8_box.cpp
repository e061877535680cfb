// Image8::boxFilter8: the radius shortcut, the check, the box radii, one
// temporary for every pass, and the changed flag after the passes (also
// when one throws).
#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/blur/box8.h"
#include "lib/simd/image/base/raster_operation/blur/box_radii.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/impl/mark_changed.h"

#include <vector>

namespace SIMD::Raster {

void Image8::boxFilter8(const float& radius, const std::int32_t& boxCount)
{
    // A radius that is not a number is taken as no blur.
    if (!(radius > 0.0f))
        return;
    if (!source_.isValid())
        throwRasterError("boxFilter8", 963, "isNull");
    std::vector<std::int32_t> radii;
    boxRadii(radius, boxCount, radii);
    ImageSource8 temp(source_.parallelFlag());
    temp.create(source_.size());
    runMarkingChanged(*this, [&] {
        for (const std::int32_t b : radii) {
            boxBlurRows8(temp, source_, b);
            boxBlurColumns8(source_, temp, b);
        }
    });
}

} // namespace SIMD::Raster
