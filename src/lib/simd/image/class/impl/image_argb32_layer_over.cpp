// layerOver: the source image laid over this one by source-over, top-left
// aligned, over the common width and height, on the calling thread. The
// flags of neither image are read or written.
#include "lib/simd/image/base/raster_operation/argb/source_over.h"
#include "lib/simd/image/class/image_argb32.h"

#include <algorithm>

namespace SIMD::Raster {

void ImageARGB32::layerOver(const ImageARGB32& source)
{
    const ImageSource32& from = source.source();
    const std::int32_t width = std::min(source_.width(), from.width());
    const std::int32_t height = std::min(source_.height(), from.height());
    if (width <= 0 || height <= 0)
        return;
    LayerMemory memory;
    // Every pixel is read before it is written, so an image laid over
    // itself becomes itself over itself.
    for (std::int32_t y = 0; y < height; ++y)
        layerOverRow(source_.row(y), from.row(y), width, memory);
}

} // namespace SIMD::Raster
