#include "lib/simd/image/base/raster_operation/tone/remap.h"

#include "lib/simd/coordinate/stripe_plan.h"

namespace SIMD::Raster {

bool isIdentityTable(const std::uint8_t* table)
{
    for (int v = 0; v < 256; ++v)
        if (table[v] != v)
            return false;
    return true;
}

void remapRows8(ImageSource8& image, const std::uint8_t* table, const ImageSource8* shield)
{
    const std::int32_t width = image.width();
    const StripePlan plan(image.parallelFlag(), 0, image.height());
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
            std::uint8_t* const row = image.row(y);
            const std::uint8_t* const guard = shield ? shield->row(y) : nullptr;
            for (std::int32_t x = 0; x < width; ++x)
                if (!guard || guard[x] != 0)
                    row[x] = table[row[x]];
        }
    });
}

void remapRows32(ImageSource32& image, const std::uint8_t* const (&tables)[4], const ImageSource32* shield)
{
    const std::int32_t width = image.width();
    const StripePlan plan(image.parallelFlag(), 0, image.height());
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
            std::uint32_t* const row = image.row(y);
            const std::uint32_t* const guard = shield ? shield->row(y) : nullptr;
            for (std::int32_t x = 0; x < width; ++x) {
                if (guard && guard[x] != 0xFFFFFFFFu)
                    continue;
                std::uint32_t p = row[x];
                for (int c = 0; c < 4; ++c)
                    if (tables[c]) {
                        const int shift = 8 * c;
                        p = (p & ~(0xFFu << shift)) | std::uint32_t(tables[c][(p >> shift) & 0xFF]) << shift;
                    }
                row[x] = p;
            }
        }
    });
}

} // namespace SIMD::Raster
