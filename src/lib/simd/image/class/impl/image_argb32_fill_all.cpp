// fillAll: one colour (premultiplied first when the image is) into every
// pixel of the image's columns, none of the rows' spare pixels, in the
// caller's number of row bands on the workers or in one band. It sets the
// changed flag: a clear flag would leave the cached colour set stale.
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/image/base/raster_operation/argb/premultiplied_alpha.h"
#include "lib/simd/image/class/image_argb32.h"

#include <algorithm>

namespace SIMD::Raster {

void ImageARGB32::fillAll(const std::uint32_t& colour, const std::int32_t& bands, const bool& parallel)
{
    const std::int32_t h = source_.height();
    const std::int32_t w = source_.width();
    if (h <= 0 || w <= 0)
        return;
    const bool split = parallel && bands < h;
    // A split into no bands is a refused fill: nothing is written, and the
    // band height is never computed.
    if (split && bands <= 0)
        return;
    const std::uint32_t value = premultiplied_ ? premultiplyColor(colour) : colour;
    auto fillRows = [&](std::int32_t first, std::int32_t count) {
        for (std::int32_t y = first; y < first + count; ++y)
            std::fill_n(source_.row(y), w, value);
    };
    if (split) {
        const std::int32_t rowsPerBand = h / bands;
        parallelFor(bands, [&](std::int32_t i) {
            const std::int32_t first = i * rowsPerBand;
            fillRows(first, i == bands - 1 ? h - first : rowsPerBand);
        });
    } else {
        fillRows(0, h);
    }
    changed_ = true;
}

} // namespace SIMD::Raster
