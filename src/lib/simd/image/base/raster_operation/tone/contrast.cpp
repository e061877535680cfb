#include "lib/simd/image/base/raster_operation/tone/contrast.h"

#include "lib/simd/block/block32_float.h"
#include "lib/simd/coordinate/stripe_plan.h"
#include "lib/simd/image/base/raster_operation/tone/contrast_steps.h"

#include <algorithm>

namespace SIMD::Raster {

ContrastStep contrastParameters(std::int32_t change)
{
    const std::int32_t c = std::clamp(change, -1000, 1000);
    if (c > 0) {
        // Key 1001 ends the walk.
        const std::uint32_t n = std::uint32_t(c);
        std::size_t i = 0;
        while (contrastRaiseSteps[i + 1].key <= n)
            ++i;
        return contrastRaiseSteps[i];
    }
    // Key 0 ends the walk.
    const std::uint32_t n = std::uint32_t(-c);
    std::size_t i = 0;
    while (contrastLowerSteps[i + 1].key >= n)
        ++i;
    return contrastLowerSteps[i];
}

void contrastTable(const ContrastStep& step, std::uint8_t (&table)[256])
{
    // The map depends on the byte alone, so it is worked out once per value
    // by the same multiply-add and conversion the rows would use.
    for (int v = 0; v < 256; ++v) {
        const std::int32_t rounded = Block::roundToInt32(Block::madd(float(v), step.factor, step.offset));
        table[v] = std::uint8_t(std::clamp(rounded, 0, 255));
    }
}

namespace {

// Every row over its whole stride, each unit (byte or word) through map.
template <class Pixel, class Map>
void mapStrides(ImageSource<Pixel, 1>& image, Map map)
{
    const std::int32_t units = image.strideBytes() / std::int32_t(sizeof(Pixel));
    const StripePlan plan(image.parallelFlag(), 0, image.height());
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
            Pixel* const row = image.row(y);
            for (std::int32_t i = 0; i < units; ++i)
                row[i] = map(row[i]);
        }
    });
}

} // namespace

void contrastRows(ImageSource8& image, const ContrastStep& step)
{
    std::uint8_t table[256];
    contrastTable(step, table);
    mapStrides(image, [&](std::uint8_t v) { return table[v]; });
}

void contrastRows(ImageSource32& image, const ContrastStep& step)
{
    std::uint8_t table[256];
    contrastTable(step, table);
    mapStrides(image, [&](std::uint32_t p) {
        return (p & 0xFF000000u) | std::uint32_t(table[p >> 16 & 0xFF]) << 16 |
               std::uint32_t(table[p >> 8 & 0xFF]) << 8 | table[p & 0xFF];
    });
}

} // namespace SIMD::Raster
