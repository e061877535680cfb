// histoEqualize: the counts, one truncated single-precision table a
// channel, applied by the remaps (whose identity shortcut leaves an image
// that needs no change untouched).
#include "lib/simd/image/class/histo_equalize.h"

#include "lib/simd/error/raster_error.h"
#include "lib/simd/image/base/raster_operation/tone/luma_equalize.h"
#include "lib/simd/image/base/raster_operation/tone/remap.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/image/class/impl/mark_changed.h"

namespace SIMD::Raster {

void equalizationTable(const std::uint32_t* counts, const std::int32_t& total, const bool& ignoreMinimum,
                       std::uint8_t* table)
{
    std::int32_t base = 0;
    if (!ignoreMinimum)
        for (int v = 0; v < 256; ++v)
            if (counts[v] != 0) {
                base = std::int32_t(counts[v]);
                break;
            }
    if (total - base == 0) {
        // One value holds every pixel: 1 / 0 would turn it to 0.
        for (int v = 0; v < 256; ++v)
            table[v] = std::uint8_t(v);
        return;
    }
    const float scale = 1.0f / float(total - base);
    std::int32_t cumulative = 0;
    for (int v = 0; v < 256; ++v) {
        if (counts[v] == 0) {
            table[v] = 0;
            continue;
        }
        cumulative += std::int32_t(counts[v]);
        const float t = float(cumulative - base) * scale * 255.0f;
        table[v] = t >= 255.0f ? 255 : !(t >= 0.0f) ? 0 : std::uint8_t(t);
    }
}

void histoEqualize(Image8& image, const bool& ignoreMinimum)
{
    if (!image.source().isValid())
        throwRasterError("histoEqualize", 349, "isNull");
    std::uint32_t counts[256];
    image.histogram(counts);
    std::uint8_t table[256];
    equalizationTable(counts, image.source().width() * image.source().height(), ignoreMinimum, table);
    image.remap8(table);
}

void histoEqualize(ImageARGB32& image, const bool& ignoreMinimum)
{
    if (!image.source().isValid())
        throwRasterError("histoEqualize", 357, "isNull");
    std::uint32_t red[256], green[256], blue[256];
    image.histogram(red, green, blue);
    const std::int32_t total = image.source().width() * image.source().height();
    std::uint8_t tableR[256], tableG[256], tableB[256];
    equalizationTable(red, total, ignoreMinimum, tableR);
    equalizationTable(green, total, ignoreMinimum, tableG);
    equalizationTable(blue, total, ignoreMinimum, tableB);
    const ImageSource32 noShield(false);
    image.remap(tableR, tableG, tableB, tableB, noShield);
}

void histoEqualize(ImageARGB32& image, const YUV_RGB& type, const bool& ignoreMinimum)
{
    ImageSource32& source = image.source();
    if (!source.isValid())
        throwRasterError("histoEqualize", 420, "isNull");
    const std::int32_t index = std::int32_t(type);
    if (index < 0 || index > 1)
        throwRasterError("histoEqualize", 422, "invalid YUV_RGB");
    const float(&coefficients)[6][3] = yuvRgbCoefficients[index];
    // The luma pass only reads the image: the changed flag follows the
    // rebuild.
    ImageSource8 luma(source.parallelFlag());
    luma.create(source.size());
    std::uint32_t counts[256];
    lumaRows(source, luma, coefficients, counts);
    std::uint8_t table[256];
    equalizationTable(counts, source.width() * source.height(), ignoreMinimum, table);
    if (isIdentityTable(table))
        return;
    runMarkingChanged(image, [&] { lumaRebuildRows(source, luma, coefficients, table); });
}

} // namespace SIMD::Raster
