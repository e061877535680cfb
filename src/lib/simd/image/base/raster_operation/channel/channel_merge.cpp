/*
 * Converts between 32-bit pixels and 8-bit channel planes, row by row. Merging masks out the bytes
 * to be replaced and ORs in each given plane, eight pixels at a time with a scalar tail.
 * Extraction checks once whether the selection means one fixed byte per pixel; if so it packs 32
 * pixels at a time, and otherwise, or for the tail, it looks up single bytes. Both run over row
 * stripes, and a row's output depends on that row alone.
 */
#include "lib/simd/image/base/raster_operation/channel/channel_merge.h"

#include "lib/simd/block/block32_int.h"
#include "lib/simd/coordinate/stripe_plan.h"

#include <algorithm>
#include <cstring>

namespace SIMD::Raster {

namespace {

using namespace SIMD::Block;

// Eight merged pixels from x on.
Block32 mergedBlock(const std::uint32_t* to, const std::uint8_t* const from[4], std::int32_t x, const Block32& keep)
{
    // The bytes to be replaced must be zero before the ORs, so keep has to be 0 wherever from
    // holds a plane; an old 0x0F under a new 0xF0 would give 0xFF.
    Block32 pixels = bitAnd(loadUnaligned(to + x), keep);
    if (from[0])
        pixels = bitOr(pixels, widenBytesToLanes32(from[0] + x));
    if (from[1])
        pixels = bitOr(pixels, shiftLeftLanes32<8>(widenBytesToLanes32(from[1] + x)));
    if (from[2])
        pixels = bitOr(pixels, shiftLeftLanes32<16>(widenBytesToLanes32(from[2] + x)));
    if (from[3])
        pixels = bitOr(pixels, shiftLeftLanes32<24>(widenBytesToLanes32(from[3] + x)));
    return pixels;
}

// Byte j of each of 32 pixels from from on, stored as 32 bytes at to.
template <int Byte>
void selectedBytes(std::uint8_t* to, const std::uint32_t* from)
{
    const Block32 low = broadcast<std::uint32_t>(0xFFu);
    Block32 lanes[4];
    for (int i = 0; i < 4; ++i)
        lanes[i] = bitAnd(shiftRightLanes32<8 * Byte>(loadUnaligned(from + 8 * i)), low);
    storeLowBytesOfLanes32(to, lanes[0], lanes[1], lanes[2], lanes[3]);
}

// The byte every pixel gives when selection picks byte j of each of the four
// pixels of a group, else -1.
int pixelByteOf(const ChannelSelection& selection)
{
    // An entry with its top bit set is at least 0x80, so it fails this test and the lookup loop
    // does the zeroing. 2, 6, 10, 14 gives 2, while 2, 6, 10, 15 gives -1.
    const int j = selection.bytes[0];
    if (j > 3)
        return -1;
    for (int k = 1; k < 4; ++k)
        if (selection.bytes[k] != 4 * k + j)
            return -1;
    return j;
}

} // namespace

void mergeChannelRows(ImageSource32& destination, const ChannelSources& sources, std::int32_t width,
                      std::int32_t height, bool parallel)
{
    // Index c is the byte position within the pixel, so 8 * c is its shift; with only the alpha
    // plane given, keep becomes 0x00FFFFFF.
    const ImageSource8* const channels[4] = {sources.b, sources.g, sources.r, sources.a};
    std::uint32_t keep = 0;
    for (int c = 0; c < 4; ++c)
        if (!channels[c])
            keep |= 0xFFu << 8 * c;
    const Block32 keepBlock = broadcast<std::uint32_t>(keep);
    const StripePlan plan(parallel, 0, height);
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
            std::uint32_t* const to = destination.row(y);
            const std::uint8_t* from[4] = {};
            for (int c = 0; c < 4; ++c)
                if (channels[c])
                    from[c] = channels[c]->row(y);
            std::int32_t x = 0;
            for (; width - x >= 8; x += 8)
                storeUnaligned(to + x, mergedBlock(to, from, x, keepBlock));
            for (; x < width; ++x) {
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
    const int byte = pixelByteOf(selection);
    const StripePlan plan(parallel, 0, destination.height());
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
            const auto* const from = reinterpret_cast<const std::uint8_t*>(source.row(y));
            std::uint8_t* const to = destination.row(y);
            std::int32_t x = 0;
            // The block path has no bound check per byte, so it runs only when the selected pixels
            // fit the source stride. It stops at a multiple of 32, which keeps x & 3 in step for
            // the tail.
            if (byte >= 0 && selected <= sourceBytes / 4)
                for (; selected - x >= 32; x += 32)
                    switch (byte) {
                    case 0: selectedBytes<0>(to + x, source.row(y) + x); break;
                    case 1: selectedBytes<1>(to + x, source.row(y) + x); break;
                    case 2: selectedBytes<2>(to + x, source.row(y) + x); break;
                    default: selectedBytes<3>(to + x, source.row(y) + x); break;
                    }
            for (; x < selected; ++x) {
                const std::uint8_t pick = selection.bytes[x & 3];
                // x & ~3 is the group's first pixel, four bytes each: x = 6 with entry 9 reads
                // byte 4 * 4 + 9 = 25. A last, partial group can point past the stride, which
                // gives 0.
                const std::int32_t at = (x & ~3) * 4 + (pick & 15);
                to[x] = (pick & 0x80) != 0 || at >= sourceBytes ? 0 : from[at];
            }
            std::memset(to + selected, 0, std::size_t(destinationBytes - selected));
        }
    });
}

} // namespace SIMD::Raster
