#include "lib/simd/image/base/raster_operation/channel/channel_merge.h"

#include "lib/simd/coordinate/stripe_plan.h"

#include <algorithm>
#include <cstring>

namespace SIMD::Raster {

void mergeChannelRows(ImageSource32& destination, const ChannelSources& sources, std::int32_t width,
                      std::int32_t height, bool parallel)
{
    const ImageSource8* const channels[4] = {sources.b, sources.g, sources.r, sources.a};
    std::uint32_t keep = 0;
    for (int c = 0; c < 4; ++c)
        if (!channels[c])
            keep |= 0xFFu << 8 * c;
    const StripePlan plan(parallel, 0, height);
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
            std::uint32_t* const to = destination.row(y);
            const std::uint8_t* from[4] = {};
            for (int c = 0; c < 4; ++c)
                if (channels[c])
                    from[c] = channels[c]->row(y);
            for (std::int32_t x = 0; x < width; ++x) {
                std::uint32_t pixel = to[x] & keep;
                for (int c = 0; c < 4; ++c)
                    if (from[c])
                        pixel |= std::uint32_t(from[c][x]) << 8 * c;
                to[x] = pixel;
            }
        }
    });
}

void extractChannelRows(ImageSource8& destination, const ImageSource32& source, const ChannelSelection& selection,
                        bool parallel)
{
    const std::int32_t sourceBytes = source.strideBytes();
    const std::int32_t destinationBytes = destination.strideBytes();
    // A view's stride may outrun the destination's padded row.
    const std::int32_t selected = std::min(source.stridePixels(), destinationBytes);
    const StripePlan plan(parallel, 0, destination.height());
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
            const auto* const from = reinterpret_cast<const std::uint8_t*>(source.row(y));
            std::uint8_t* const to = destination.row(y);
            for (std::int32_t x = 0; x < selected; ++x) {
                const std::uint8_t pick = selection.bytes[x & 3];
                const std::int32_t at = (x & ~3) * 4 + (pick & 15);
                to[x] = (pick & 0x80) != 0 || at >= sourceBytes ? 0 : from[at];
            }
            std::memset(to + selected, 0, std::size_t(destinationBytes - selected));
        }
    });
}

} // namespace SIMD::Raster
