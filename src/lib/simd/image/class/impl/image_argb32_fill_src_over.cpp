// The source-over fills of ImageARGB32: the colour laid over the whole
// image, a band of rows, a rectangle or an ellipse. An opaque colour is set
// (the plain fill, or the ellipse's spans), a transparent one changes
// nothing; any other alpha is blended and sets the changed flag.
#include "lib/simd/error/raster_assert.h"
#include "lib/simd/image/base/raster_operation/argb/source_over.h"
#include "lib/simd/image/base/raster_operation/fill/fill.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/impl/argb_shape_blend.h"

namespace SIMD::Raster {

void ImageARGB32::fillSrcOver(const std::uint32_t& colour)
{
    auto isValid = [this] { return source_.isValid(); };
    SIMD_ASSERT(isValid());
    if (!isValid())
        return;
    if ((colour >> 24) == 255) {
        if (fill(source_, colour, 0, RectList(source_.rect())))
            changed_ = true;
        return;
    }
    if ((colour >> 24) == 0)
        return;
    blendBandRows(source_, source_.rowBand(), source_.parallelFlag(), &sourceOverSpan, colour);
    changed_ = true;
}

void ImageARGB32::fillSrcOver(const SIMD::ScanY& area, const std::uint32_t& colour)
{
    auto isValid = [this](const SIMD::ScanY& band) { return source_.containsBand(band); };
    SIMD_ASSERT(isValid(area));
    if (!isValid(area))
        return;
    if ((colour >> 24) == 255) {
        if (fill(source_, colour, 0, RectList(SIMD::Rect(0, area.top(), source_.width() - 1, area.bottom()))))
            changed_ = true;
        return;
    }
    if ((colour >> 24) == 0)
        return;
    blendBandRows(source_, area, source_.isParallelForBand(area), &sourceOverSpan, colour);
    changed_ = true;
}

void ImageARGB32::fillSrcOver(const SIMD::Rect& rect, const std::uint32_t& colour)
{
    auto isValid = [this](const SIMD::Rect& r) { return source_.containsRect(r); };
    SIMD_ASSERT(isValid(rect));
    if (!isValid(rect))
        return;
    if ((colour >> 24) == 255) {
        if (fill(source_, colour, 0, RectList(rect)))
            changed_ = true;
        return;
    }
    if ((colour >> 24) == 0)
        return;
    blendRectRows(source_, rect, source_.isParallelFor(rect), &sourceOverSpan, colour);
    changed_ = true;
}

void ImageARGB32::fillSrcOver(const SIMD::Ellipse& ellipse, const std::uint32_t& colour)
{
    auto isValid = [this](const SIMD::Ellipse& e) { return source_.containsRect(e); };
    SIMD_ASSERT(isValid(ellipse));
    if (!isValid(ellipse))
        return;
    const std::uint32_t alpha = colour >> 24;
    if (alpha == 0)
        return;
    blendEllipseSpans(source_, ellipse, source_.isParallelFor(ellipse), alpha == 255 ? &paintSpan : &sourceOverSpan,
                      colour);
    changed_ = true;
}

} // namespace SIMD::Raster
