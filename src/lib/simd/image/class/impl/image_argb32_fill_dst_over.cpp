// The destination-over fills of ImageARGB32: the colour laid under the
// whole image, a band of rows, a rectangle or an ellipse. A transparent
// colour changes nothing; every other alpha, 255 included, is blended (an
// opaque pixel stays, a transparent one takes the colour) and sets the
// changed flag.
#include "lib/simd/error/raster_assert.h"
#include "lib/simd/image/base/raster_operation/argb/destination_over.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/impl/argb_shape_blend.h"

namespace SIMD::Raster {

void ImageARGB32::fillDstOver(const std::uint32_t& colour)
{
    auto isValid = [this] { return source_.isValid(); };
    SIMD_ASSERT(isValid());
    if (!isValid() || (colour >> 24) == 0)
        return;
    blendBandRows(source_, source_.rowBand(), source_.parallelFlag(), &destinationOverSpan, colour);
    changed_ = true;
}

void ImageARGB32::fillDstOver(const SIMD::ScanY& area, const std::uint32_t& colour)
{
    auto isValid = [this](const SIMD::ScanY& band) { return source_.containsBand(band); };
    SIMD_ASSERT(isValid(area));
    if (!isValid(area) || (colour >> 24) == 0)
        return;
    blendBandRows(source_, area, source_.isParallelForBand(area), &destinationOverSpan, colour);
    changed_ = true;
}

void ImageARGB32::fillDstOver(const SIMD::Rect& rect, const std::uint32_t& colour)
{
    auto isValid = [this](const SIMD::Rect& r) { return source_.containsRect(r); };
    SIMD_ASSERT(isValid(rect));
    if (!isValid(rect) || (colour >> 24) == 0)
        return;
    blendRectRows(source_, rect, source_.isParallelFor(rect), &destinationOverSpan, colour);
    changed_ = true;
}

void ImageARGB32::fillDstOver(const SIMD::Ellipse& ellipse, const std::uint32_t& colour)
{
    auto isValid = [this](const SIMD::Ellipse& e) { return source_.containsRect(e); };
    SIMD_ASSERT(isValid(ellipse));
    if (!isValid(ellipse) || (colour >> 24) == 0)
        return;
    blendEllipseSpans(source_, ellipse, source_.isParallelFor(ellipse), &destinationOverSpan, colour);
    changed_ = true;
}

} // namespace SIMD::Raster
