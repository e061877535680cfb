// ImageARGB32::boxFilter: the radius shortcut, the check, the box radii, one
// work image, the premultiplied guard around the passes, and the changed
// flag after them (also when one throws). With keepAlpha every column pass
// divides by the blurred alpha, so before each later box the colours are
// premultiplied again: every box blurs premultiplied colours and a uniform
// translucent image stays itself (opaque images are not touched by it).
#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/argb/premultiplied_alpha.h"
#include "lib/simd/image/base/raster_operation/blur/box_argb.h"
#include "lib/simd/image/base/raster_operation/blur/box_radii.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/impl/keep_alpha.h"
#include "lib/simd/image/class/impl/mark_changed.h"

#include <vector>

namespace SIMD::Raster {

void ImageARGB32::boxFilter(const float& radius, const std::int32_t& boxCount, const bool& keepAlpha)
{
    // A radius that is not a number is taken as no blur.
    if (!(radius > 0.0f))
        return;
    if (!source_.isValid())
        throwRasterError("boxFilter", 1579, "isNull");
    std::vector<std::int32_t> radii;
    boxRadii(radius, boxCount, radii);
    ImageSource32 work(source_.parallelFlag());
    work.create(source_.size());
    const StraightAfterKeepAlpha straight(*this, keepAlpha);
    const ConvPremultipliedAlpha guard(*this, keepAlpha);
    runMarkingChanged(*this, [&] {
        for (std::size_t i = 0; i < radii.size(); ++i) {
            if (keepAlpha && i > 0)
                premultiplyPixels(source_);
            horizontalBoxPass(work, source_, radii[i]);
            if (keepAlpha)
                verticalBoxPassKeepAlpha(source_, work, radii[i]);
            else
                verticalBoxPass(source_, work, radii[i]);
        }
    });
}

} // namespace SIMD::Raster
