// The threshold stretches of ImageARGB32 and Image8: checks in order, the
// table of the type's bounds (CMYK stretches the key, so its bounds are
// complemented), the striped run and the changed flag (set also when the
// run throws). An unknown type is refused after the checks, with nothing
// changed.
#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/tone/threshold_stretch.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/impl/mark_changed.h"

namespace SIMD::Raster {

void ImageARGB32::stretchThreshold(const std::uint8_t& nMin, const std::uint8_t& nMax, const StretchThresholdType& type)
{
    if (!source_.isValid())
        throwRasterError("stretchThreshold", 259, "isNull");
    if (nMax < nMin)
        throwRasterError("stretchThreshold", 262, "nMax < nMin");
    const auto value = std::int32_t(type);
    if (value < 0 || value > 4)
        throwRasterError("stretchThreshold", 291, "invalid StretchThresholdType");
    const bool key = type == StretchThresholdType::CMYK;
    runMarkingChanged(*this, [&] {
        const ThresholdTable table =
            key ? thresholdTable(std::uint8_t(255 - nMax), std::uint8_t(255 - nMin)) : thresholdTable(nMin, nMax);
        thresholdRows(source_, type, table);
    });
}

void Image8::stretchThreshold(const std::uint8_t& nMin, const std::uint8_t& nMax)
{
    if (!source_.isValid())
        throwRasterError("stretchThreshold", 240, "isNull");
    if (nMax < nMin)
        throwRasterError("stretchThreshold", 243, "nMax < nMin");
    runMarkingChanged(*this, [&] { thresholdRows(source_, thresholdTable(nMin, nMax)); });
}

} // namespace SIMD::Raster
