// extractColors: the colour extraction over the whole image with the clear
// value 0x00FFFFFF and the seven trace colours as the restorable ones, the
// kept set premultiplied first when the image is (the trace colours and
// the clear value have alpha 0 and pass as they are); the changed flag is
// set when the extraction processed a rectangle. The parallel flag follows
// the caller's request for the call and is back at its value afterwards,
// also after a throw.
#include "lib/simd/image/base/raster_operation/argb/premultiplied_alpha.h"
#include "lib/simd/image/base/raster_operation/colors/solid_extract.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/impl/parallel_request.h"

namespace SIMD::Raster {

namespace {

// Black, blue, green, cyan, red, magenta and yellow, all of alpha 0.
const std::set<std::uint32_t>& traceColors()
{
    static const std::set<std::uint32_t> colors = {0x00000000u, 0x000000FFu, 0x0000FF00u, 0x0000FFFFu,
                                                   0x00FF0000u, 0x00FF00FFu, 0x00FFFF00u};
    return colors;
}

constexpr std::uint32_t extractionClear = 0x00FFFFFFu;

} // namespace

SIMD::Rect ImageARGB32::extractColors(const std::set<std::uint32_t>& colors, const std::int32_t& count,
                                      const bool& parallel)
{
    const std::set<std::uint32_t>& trace = traceColors();
    std::set<std::uint32_t> premultipliedColors;
    if (premultiplied_)
        premultiplyColorSet(premultipliedColors, colors);
    const ParallelRequest request(source_, parallel);
    const SIMD::Rect r = solidExtract(source_, source_.rect(), extractionClear,
                                      premultiplied_ ? premultipliedColors : colors, trace, count);
    if (r.isValid())
        changed_ = true;
    return r;
}

} // namespace SIMD::Raster
