// The channel extractions: the source checked, the destination made in its
// size, the striped run, and the destination's changed flag set after it.
#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/channel/channel_merge.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/impl/mark_changed.h"

namespace SIMD::Raster {

void ImageARGB32::extractAlpha(const ImageARGB32& src, Image8& dst)
{
    constexpr ChannelSelection alpha{
        {3, 7, 11, 15, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
    extractChannel(dst, src, alpha);
}

void ImageARGB32::extractBlue(const ImageARGB32& src, Image8& dst)
{
    constexpr ChannelSelection blue{
        {0, 4, 8, 12, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
    extractChannel(dst, src, blue);
}

void ImageARGB32::extractChannel(Image8& dst, const ImageARGB32& src, const ChannelSelection& selection)
{
    const ImageSource32& from = src.source();
    if (!from.isValid())
        throwRasterError("imageARGB32", 511, "src.isNull");
    const std::int32_t width = from.width(), height = from.height();
    dst.createInSize(SIMD::Size(width, height));
    const bool parallel = from.parallelFlag() && dst.source().parallelFlag();
    // The flag is set also for a destination that kept its buffer: its
    // cached colour set would otherwise describe the old bytes.
    runMarkingChanged(dst, [&] { extractChannelRows(dst.source(), from, selection, parallel); });
}

} // namespace SIMD::Raster
