// The grayscale conversions of ImageARGB32 and Image8: checks in order,
// the destination made in the source's size, the striped run, and the
// changed flag set after the run, also when the run throws.
#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/tone/grayscale.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/impl/mark_changed.h"

namespace SIMD::Raster {

void ImageARGB32::grayscale(const GrayScaleType& type, const GrayScaleCalcType& calcType)
{
    if (!source_.isValid())
        throwRasterError("grayscale", 307, "isNull");
    if (std::uint32_t(type) > 8)
        throwRasterError("grayscale", 340, "invalid GrayScaleType");
    const std::int32_t calc = calcType;
    if (calc < 0 || calc > 2)
        throwRasterError("grayscale", 364, "invalid GrayScaleCalcType");
    const GrayWeights weights = grayWeights(type);
    runMarkingChanged(*this, [&] { grayscaleRows(source_, weights, calc); });
}

void ImageARGB32::grayscale()
{
    if (!source_.isValid())
        throwRasterError("grayscale", 441, "isNull");
    runMarkingChanged(*this, [&] { brightestChannelRows(source_); });
}

void Image8::grayscale(const ImageARGB32& src)
{
    if (!src.source().isValid())
        throwRasterError("grayscale", 522, "src.isNull");
    const std::int32_t width = src.source().width(), height = src.source().height();
    if (source_.isValid() && (source_.width() != width || source_.height() != height))
        release();
    if (!source_.isValid())
        create(SIMD::Size(width, height));
    runMarkingChanged(*this, [&] { brightestChannelInto(source_, src.source()); });
}

} // namespace SIMD::Raster
