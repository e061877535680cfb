// replaceColors: the colour-map replace over the whole image, the map
// premultiplied first when the image is; the changed flag is set when a
// pixel may have changed. The parallel flag follows the caller's request
// for the call and is back at its value afterwards, also after a throw.
#include "lib/simd/image/base/raster_operation/argb/premultiplied_alpha.h"
#include "lib/simd/image/base/raster_operation/replace/color_map_replace.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/impl/parallel_request.h"

namespace SIMD::Raster {

SIMD::Rect ImageARGB32::replaceColors(const std::map<std::uint32_t, std::uint32_t>& colors, const bool& parallel)
{
    ColorMap premultipliedColors;
    if (premultiplied_)
        premultiplyColorMap(premultipliedColors, colors);
    const ParallelRequest request(source_, parallel);
    const SIMD::Rect r =
        replaceColorMap(source_, premultiplied_ ? premultipliedColors : colors, RectList(source_.rect()));
    if (r.isValid())
        changed_ = true;
    return r;
}

} // namespace SIMD::Raster
