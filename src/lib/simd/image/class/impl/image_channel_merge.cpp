// The channel merge: checks in order, the common area of the images, the
// striped run and the destination's changed flag.
#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/channel/channel_merge.h"
#include "lib/simd/image/class/image_channels.h"
#include "lib/simd/image/class/impl/mark_changed.h"

#include <algorithm>
#include <initializer_list>

namespace SIMD::Raster {

namespace {

void mergeInto(ImageARGB32& dst, const ChannelSources& sources)
{
    std::int32_t width = dst.source().width(), height = dst.source().height();
    bool parallel = dst.source().parallelFlag();
    for (const ImageSource8* channel : {sources.r, sources.g, sources.b, sources.a})
        if (channel) {
            width = std::min(width, channel->width());
            height = std::min(height, channel->height());
            parallel = parallel && channel->parallelFlag();
        }
    runMarkingChanged(dst, [&] { mergeChannelRows(dst.source(), sources, width, height, parallel); });
}

} // namespace

void imageARGB32(ImageARGB32& dst, const Image8& srcR, const Image8& srcG, const Image8& srcB, KeepChannel)
{
    if (!dst.source().isValid())
        throwRasterError("imageARGB32", 439, "isNull");
    if (!srcB.source().isValid())
        throwRasterError("imageARGB32", 442, "srcB.isNull");
    if (!srcG.source().isValid())
        throwRasterError("imageARGB32", 445, "srcG.isNull");
    if (!srcR.source().isValid())
        throwRasterError("imageARGB32", 448, "srcR.isNull");
    mergeInto(dst, {&srcR.source(), &srcG.source(), &srcB.source(), nullptr});
}

void imageARGB32(ImageARGB32& dst, KeepChannel, KeepChannel, KeepChannel, const Image8& srcA)
{
    if (!dst.source().isValid())
        throwRasterError("imageARGB32", 476, "isNull");
    if (!srcA.source().isValid())
        throwRasterError("imageARGB32", 479, "srcA.isNull");
    mergeInto(dst, {nullptr, nullptr, nullptr, &srcA.source()});
}

} // namespace SIMD::Raster
