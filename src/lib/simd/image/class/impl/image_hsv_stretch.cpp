// The HSV intensity stretch of ImageARGB32: no flag set returns before any
// check; then the split into planes, the level stretch of the chosen planes
// (where the shield's blue byte is not 0, when the shield is valid and of
// the image's rect), and the rebuild of every pixel, after which the
// changed flag is set (also when the rebuild throws).
#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/tone/hsv_stretch.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/impl/mark_changed.h"

namespace SIMD::Raster {

void ImageARGB32::stretchIntensity_hsv(const bool& stretchSaturation, const bool& stretchValue,
                                       const ImageARGB32& shield)
{
    if (!stretchSaturation && !stretchValue)
        return;
    if (!source_.isValid())
        throwRasterError("stretchIntensity_hsv", 293, "isNull");
    const SIMD::Size size = source_.size();
    ImageSourceF32 hue(true);
    hue.create(size);
    Image8 saturation(true), value(true);
    saturation.create(size);
    value.create(size);
    hsvSplitRows(source_, hue, saturation.source(), value.source());
    {
        Image8 shieldPlane(true);
        const bool useShield = shield.source().isValid() && shield.source().rect() == source_.rect();
        if (useShield)
            extractBlue(shield, shieldPlane);
        const ImageSource8 noShield(false);
        const ImageSource8& planeShield = useShield ? shieldPlane.source() : noShield;
        if (stretchSaturation)
            saturation.stretchIntensity(planeShield);
        if (stretchValue)
            value.stretchIntensity(planeShield);
    }
    runMarkingChanged(*this, [&] { hsvMergeRows(source_, hue, saturation.source(), value.source()); });
}

} // namespace SIMD::Raster
