// The white balance of ImageARGB32: the checks, the global step (counts,
// peaks, remap), then the tile step over the shield's extent or the whole
// image. The changed flag is set when the answer is true; the global remap
// has set it already where it changed pixels.
#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/extent/bounding_rect.h"
#include "lib/simd/image/base/raster_operation/tone/white_balance.h"
#include "lib/simd/image/class/image_argb32.h"

namespace SIMD::Raster {

bool ImageARGB32::whiteBalance(const std::uint32_t& tileSize, const ImageARGB32& shield)
{
    if (!source_.isValid())
        throwRasterError("whiteBalance", 280, "isNull");
    const bool hasShield = shield.source().isValid();
    if (hasShield && !(shield.source().rect() == source_.rect()))
        throwRasterError("whiteBalance", 283, "shield.rect != rect");
    const ImageSource32* const guard = hasShield ? &shield.source() : nullptr;

    bool result = false;
    std::uint32_t red[256], green[256], blue[256];
    if (hasShield)
        histogram(red, green, blue, shield.source());
    else
        histogram(red, green, blue);
    std::uint32_t best = 0;
    const std::int32_t peakR = whiteBalancePeak(red, best), peakG = whiteBalancePeak(green, best),
                       peakB = whiteBalancePeak(blue, best);
    if (peakR != 255 || peakG != 255 || peakB != 255) {
        std::uint8_t tableR[256], tableG[256], tableB[256];
        whiteBalanceGlobalTable(peakR, tableR);
        whiteBalanceGlobalTable(peakG, tableG);
        whiteBalanceGlobalTable(peakB, tableB);
        remap(tableR, tableG, tableB, tableB, shield.source());
        result = true;
    }

    if (tileSize != 0) {
        // The extent search only reads the shield's pixels.
        const SIMD::Rect area = hasShield ? boundingRectOf(const_cast<ImageSource32&>(shield.source()), 0, 0,
                                                           RectList(shield.source().rect()))
                                          : source_.rect();
        if (area.isValid()) {
            const auto lists = whiteBalanceTiles(area, tileSize);
            if (whiteBalanceTileRun(source_, lists, guard, whiteBalanceTolerance(tileSize), source_.parallelFlag()))
                result = true;
        }
    }
    if (result)
        changed_ = true;
    return result;
}

} // namespace SIMD::Raster
