// resizeCombineMin: checks in order, the grow step (new buffer first, set
// to 255, the old pixels copied to its top-left, then exchanged), and the
// minimum over the destination's whole rectangle.
#include "lib/simd/image/class/combine_min.h"

#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/combine/combine_at.h"
#include "lib/simd/image/base/raster_operation/copy/offset_copy.h"
#include "lib/simd/image/base/raster_operation/rect_list.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/impl/mark_changed.h"

#include <algorithm>
#include <cstring>

namespace SIMD::Raster {

namespace {

// Checks, then grows dst to cover src when src is wider or taller;
// copy(grown, old) carries the old pixels.
template <class Image, class Copy>
void growToCover(Image& dst, const Image& src, const Copy& copy)
{
    if (!dst.source().isValid())
        throwRasterError("resizeCombineMin", 468, "isNull");
    if (!src.source().isValid())
        throwRasterError("resizeCombineMin", 470, "src.isNull");
    const SIMD::Size size(std::max(dst.source().width(), src.source().width()),
                          std::max(dst.source().height(), src.source().height()));
    if (size.width() == dst.source().width() && size.height() == dst.source().height())
        return;
    if (size.isEmpty())
        throwRasterError("resizeCombineMin", 475, "sz.isEmpty");
    runMarkingChanged(dst, [&] {
        Image grown(dst.source().parallelFlag());
        grown.create(size);
        std::memset(grown.source().row(0), 0xFF, std::size_t(grown.source().strideBytes()) * size.height());
        copy(grown.source(), dst.source());
        // Buffers change places; the old one goes with grown.
        dst.swap(grown);
    });
}

} // namespace

void resizeCombineMin(Image8& dst, const Image8& src)
{
    growToCover(dst, src, [](ImageSource8& grown, const ImageSource8& old) {
        copyAt8(grown, 0, RectList(grown.rect()), old, SIMD::Point(0, 0));
    });
    if (minAt8(dst.source(), 0, RectList(dst.source().rect()), src.source(), SIMD::Point(0, 0)))
        dst.changed() = true;
}

void resizeCombineMin(ImageARGB32& dst, const ImageARGB32& src, const std::uint32_t& channelMask)
{
    growToCover(dst, src, [](ImageSource32& grown, const ImageSource32& old) {
        copyAt(grown, 0, RectList(grown.rect()), old, SIMD::Point(0, 0));
    });
    if (minAt(dst.source(), channelMask, RectList(dst.source().rect()), src.source(), SIMD::Point(0, 0)))
        dst.changed() = true;
}

} // namespace SIMD::Raster
