/*
 * Finds the smallest and largest byte in each of 32 lanes over an image's rows. measure starts a
 * result at neutral values and hands the rows to stripes; in each stripe measureStripe gathers
 * whole 32-byte blocks in block variables and row tails in a byte array, joins the two, and the
 * stripe then merges its lanes into the shared result. Merging minima and maxima gives the same
 * answer in whatever order the stripes finish.
 */
#include "lib/simd/image/base/raster_operation/tone/min_max.h"

#include "lib/simd/block/maximum.h"
#include "lib/simd/block/minimum.h"
#include "lib/simd/coordinate/stripe_plan.h"

#include <algorithm>
#include <cstring>

namespace SIMD::Raster {

namespace {

// 255 and 0 give way to any byte, so a lane that met no byte does not disturb a merge.
void reset(ByteLaneExtremes& e)
{
    std::memset(e.min, 255, sizeof e.min);
    std::memset(e.max, 0, sizeof e.max);
}

using namespace SIMD::Block;

// The lanes of one stripe.
struct LaneBlocks {
    Block32 min = broadcast<std::uint8_t>(255);
    Block32 max = broadcast<std::uint8_t>(0);
};

// The 32 bytes at p (masked bit by bit by the 32 at s) taken in.
template <bool Shielded>
void takeIn(LaneBlocks& e, const std::uint8_t* p, const std::uint8_t* s)
{
    const Block32 v = loadUnaligned(p);
    if (Shielded) {
        const Block32 mask = loadUnaligned(s);
        e.min = blend(e.min, minBytes(e.min, v), mask);
        e.max = blend(e.max, maxBytes(e.max, v), mask);
    } else {
        e.min = minBytes(e.min, v);
        e.max = maxBytes(e.max, v);
    }
}

// Lanes 0 .. count - 1 of e take in the bytes at p (masked by s), one by one.
template <bool Shielded>
void takeInTail(ByteLaneExtremes& e, const std::uint8_t* p, const std::uint8_t* s, std::int32_t count)
{
    for (std::int32_t k = 0; k < count; ++k) {
        const std::uint8_t low = std::min(e.min[k], p[k]);
        const std::uint8_t high = std::max(e.max[k], p[k]);
        if (Shielded) {
            // Bits where s is 1 come from the new extreme, the others from the old: a minimum of
            // 255 meeting p = 0x35 under s = 0x0F becomes 0xF5, under s = 255 plain 0x35.
            e.min[k] = std::uint8_t((low & s[k]) | (e.min[k] & ~s[k]));
            e.max[k] = std::uint8_t((high & s[k]) | (e.max[k] & ~s[k]));
        } else {
            e.min[k] = low;
            e.max[k] = high;
        }
    }
}

template <bool Shielded, class Pixel>
void measureStripe(ByteLaneExtremes& e, const ImageSource<Pixel, 1>& image, const ImageSource<Pixel, 1>* shield,
                   const SIMD::ScanY& stripe)
{
    const std::int32_t rowBytes = image.width() * std::int32_t(sizeof(Pixel));
    // A row of ten 32-bit pixels has 40 bytes: one block up to blockEnd = 32 and a tail of 8 bytes
    // for lanes 0 to 7. As 32 is a multiple of 4, a lane meets the same channel in both.
    const std::int32_t blockEnd = rowBytes & ~31;
    LaneBlocks blocks;
    for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
        const auto* const row = reinterpret_cast<const std::uint8_t*>(image.row(y));
        const auto* const guard = Shielded ? reinterpret_cast<const std::uint8_t*>(shield->row(y)) : nullptr;
        for (std::int32_t i = 0; i < blockEnd; i += 32)
            takeIn<Shielded>(blocks, row + i, Shielded ? guard + i : nullptr);
        if (blockEnd < rowBytes)
            takeInTail<Shielded>(e, row + blockEnd, Shielded ? guard + blockEnd : nullptr, rowBytes - blockEnd);
    }
    // The whole blocks and the tails meet lane by lane.
    ByteLaneExtremes whole;
    storeUnaligned(whole.min, blocks.min);
    storeUnaligned(whole.max, blocks.max);
    for (int k = 0; k < 32; ++k) {
        e.min[k] = std::min(e.min[k], whole.min[k]);
        e.max[k] = std::max(e.max[k], whole.max[k]);
    }
}

template <class Pixel>
ByteLaneExtremes measure(const ImageSource<Pixel, 1>& image, const ImageSource<Pixel, 1>* shield)
{
    ByteLaneExtremes result;
    reset(result);
    const StripePlan plan(image.parallelFlag(), 0, image.height());
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        ByteLaneExtremes own;
        reset(own);
        // Choosing the instance once per stripe keeps the shield test out of the byte loops; the
        // false instance never reads through shield, which is null there.
        if (shield)
            measureStripe<true>(own, image, shield, stripe);
        else
            measureStripe<false>(own, image, shield, stripe);
#pragma omp critical
        {
            for (int k = 0; k < 32; ++k) {
                result.min[k] = std::min(result.min[k], own.min[k]);
                result.max[k] = std::max(result.max[k], own.max[k]);
            }
        }
    });
    return result;
}

} // namespace

ByteLaneExtremes minMaxRows8(const ImageSource8& image, const ImageSource8* shield) { return measure(image, shield); }

ByteLaneExtremes minMaxRows32(const ImageSource32& image, const ImageSource32* shield)
{
    return measure(image, shield);
}

} // namespace SIMD::Raster
