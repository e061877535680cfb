// The nearest-neighbour resize kernels (type 0) of both image classes:
// pixel (x, y) = source (min(trunc(x × sx), Ws - 1), min(trunc(y × sy),
// Hs - 1)), the products in single precision; pixels are copied whole.
#include "lib/simd/image/base/raster_operation/resize/resample_rule.h"
#include "lib/simd/image/base/raster_operation/resize/resize_kernels.h"

namespace SIMD::Raster {

namespace {

using namespace ResizeRule;

// Only the upper end is clamped, so i and scale must not be negative. From 5 pixels to 3 the scale
// is about 1.667, and i = 0, 1, 2 give 0, 1, 3.
inline std::int32_t nearestIndex(std::int32_t i, float scale, std::int32_t last)
{
    const std::int32_t index = Block::truncateToInt32(float(i) * scale);
    // The float product can round up to the source size on very large axes, which would index one
    // past the end.
    return index > last ? last : index;
}

template <class Pixel>
void nearestRows(ImageSource<Pixel, 1>& dst, const ImageSource<Pixel, 1>& src, std::int32_t first, std::int32_t end)
{
    const std::int32_t width = dst.width();
    const float scaleX = axisScale(src.width(), width);
    const float scaleY = axisScale(src.height(), dst.height());
    // The column choice is the same for every row, so it is worked out once per call. The source
    // needs at least one column and one row, as last would otherwise be -1.
    std::vector<std::int32_t> columns(static_cast<std::size_t>(width));
    for (std::int32_t x = 0; x < width; ++x)
        columns[std::size_t(x)] = nearestIndex(x, scaleX, src.width() - 1);
    for (std::int32_t y = first; y < end; ++y) {
        // When enlarging, neighbouring destination rows may pick the same source row.
        const Pixel* in = src.row(nearestIndex(y, scaleY, src.height() - 1));
        Pixel* out = dst.row(y);
        for (std::int32_t x = 0; x < width; ++x)
            out[x] = in[columns[std::size_t(x)]];
    }
}

} // namespace

void resize8KernelType0(ImageSource8& dst, const ImageSource8& src, const std::int32_t& first, const std::int32_t& end)
{
    nearestRows(dst, src, first, end);
}

void resizeKernelType0(ImageSource32& dst, const ImageSource32& src, const std::int32_t& first, const std::int32_t& end)
{
    // The four channels of a pixel move together as one 32-bit value, with no blending or
    // rounding.
    nearestRows(dst, src, first, end);
}

} // namespace SIMD::Raster
