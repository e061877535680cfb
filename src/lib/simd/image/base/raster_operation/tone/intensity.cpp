/*
 * Converts a change in thousandths to a byte amount, and adds and subtracts per-byte amounts over
 * whole image rows, both pixel sizes sharing one byte loop.
 */
#include "lib/simd/image/base/raster_operation/tone/intensity.h"

#include "lib/simd/coordinate/stripe_plan.h"

#include <algorithm>

namespace SIMD::Raster {

std::int32_t intensityAmount(std::int32_t change)
{
    // Clamping first keeps the product small. The 500 is added for either sign, so 100 gives 26
    // and -100 gives -25.
    const std::int32_t c = std::clamp(change, -1000, 1000);
    return std::clamp((c * 255 + 500) / 1000, -255, 255);
}

namespace {

template <class Pixel>
void changeRows(ImageSource<Pixel, 1>& image, std::uint32_t add, std::uint32_t subtract)
{
    std::uint8_t addBytes[4], subtractBytes[4];
    for (int k = 0; k < 4; ++k) {
        addBytes[k] = std::uint8_t(add >> 8 * k);
        subtractBytes[k] = std::uint8_t(subtract >> 8 * k);
    }
    const std::int32_t rowBytes = image.strideBytes();
    const StripePlan plan(image.parallelFlag(), 0, image.height());
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
            auto* const row = reinterpret_cast<std::uint8_t*>(image.row(y));
            for (std::int32_t i = 0; i < rowBytes; ++i) {
                // The sum is capped before the subtraction: 250 with 20 added and 20 subtracted
                // ends at 235. In 8-bit rows the four amounts repeat every four pixels, so an even
                // change needs four equal bytes.
                const int raised = std::min(255, row[i] + addBytes[i & 3]);
                row[i] = std::uint8_t(std::max(0, raised - subtractBytes[i & 3]));
            }
        }
    });
}

} // namespace

void intensityRows(ImageSource8& image, std::uint32_t add, std::uint32_t subtract) { changeRows(image, add, subtract); }

void intensityRows(ImageSource32& image, std::uint32_t add, std::uint32_t subtract)
{
    changeRows(image, add, subtract);
}

} // namespace SIMD::Raster
