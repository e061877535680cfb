/*
 * Applies a prepared motion kernel to 8-bit and 32-bit images and works out the reduced size for
 * long blurs. Both passes split the rows into stripes and sum pixels with chain, which walks the
 * runs and clamps coordinates unless told that all taps lie inside. The 8-bit pass hands the
 * interior of a row to insideBlocks, many pixels at once, while the 32-bit pass goes pixel by
 * pixel through stripeRows. The kernel's bounds decide which pixels are interior, so they must
 * cover every tap.
 */
#include "lib/simd/image/base/raster_operation/blur/motion_blur.h"

#include "lib/simd/block/block32_float.h"
#include "lib/simd/coordinate/stripe_plan.h"
#include "lib/simd/image/base/raster_operation/blur/gaussian_chain.h"
#include "lib/simd/image/base/raster_operation/blur/motion_kernel.h"

#include <algorithm>
#include <immintrin.h>

namespace SIMD::Raster {

namespace {

using Block::madd;

using Block::madd4;

using Block::bytesToF32;

inline std::uint32_t pixelOf(__m128 lanes)
{
    // The two packs do the saturating: 300 survives the signed 16-bit step and becomes 255 in the
    // unsigned 8-bit one, and -3 becomes 0.
    const __m128i words = _mm_packs_epi32(_mm_cvtps_epi32(lanes), _mm_setzero_si128());
    return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}

// The chain of one pixel; addTap(acc, pixel, weight vector) adds one tap.
template <class Pixel, class Acc, class Add>
Acc chain(const ImageSource<Pixel, 1>& src, const MotionBlurKernel& kernel, std::int32_t x, std::int32_t y, bool inside,
          Acc acc, const Add& addTap)
{
    const std::int32_t lastX = src.width() - 1, lastY = src.height() - 1;
    for (std::uint64_t r = 0; r < kernel.runCount; ++r) {
        const MotionBlurRun& run = kernel.runs[r];
        // inside must hold for rows as well as columns, since it drops both clamps. Without it, a
        // run of 5 from column 98 of a 100-pixel row reads columns 98, 99, 99, 99, 99.
        const std::int32_t sy = inside ? y + run.dy : std::clamp(y + run.dy, 0, lastY);
        const Pixel* const row = reinterpret_cast<const Pixel*>(src.row(sy));
        // Each tap owns four equal floats, hence the steps of 4; the 8-bit pass reads the first,
        // the 32-bit pass loads all four.
        const float* weight = run.weights;
        if (inside) {
            const Pixel* p = row + (x + run.dx);
            for (std::int32_t k = 0; k < run.count; ++k, weight += 4)
                acc = addTap(acc, p[k], weight);
        } else {
            for (std::int32_t k = 0; k < run.count; ++k, weight += 4)
                acc = addTap(acc, row[std::clamp(x + run.dx + k, 0, lastX)], weight);
        }
    }
    // A kernel without runs returns acc as it came in, so such a pixel sums to 0.
    return acc;
}

template <class Pixel, class Write>
void stripeRows(ImageSource<Pixel, 1>& dst, const ImageSource<Pixel, 1>& src, const MotionBlurKernel& kernel,
                const SIMD::ScanY& stripe, const Write& write)
{
    const std::int32_t width = src.width(), height = src.height();
    // With width 100, minX = -3 and maxX = 4, the interior columns are 3 to 95. A kernel wider
    // than the image gives firstX > lastX, and no column qualifies.
    const std::int32_t firstX = -kernel.minX, lastX = width - 1 - kernel.maxX;
    for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
        const bool rowInside = y + kernel.minY >= 0 && y + kernel.maxY <= height - 1;
        Pixel* const out = reinterpret_cast<Pixel*>(dst.row(y));
        for (std::int32_t x = 0; x < width; ++x)
            write(out[x], x, y, rowInside && x >= firstX && x <= lastX);
    }
}

// The 8 x Blocks pixels from x of row y, all taps inside: one madd chain a
// lane, eight adjacent pixels a block, so every tap is one load of eight
// bytes at the run's offset.
template <int Blocks>
void insideBlocks(std::uint8_t* out, const ImageSource8& src, const MotionBlurKernel& kernel, std::int32_t x,
                  std::int32_t y)
{
    using namespace Block;
    BlockF32 acc[Blocks];
    for (BlockF32& a : acc)
        a = broadcastF32(0.0f);
    for (std::uint64_t r = 0; r < kernel.runCount; ++r) {
        const MotionBlurRun& run = kernel.runs[r];
        // p already includes x, whereas out is the start of the row and gets x added at the store.
        const std::uint8_t* const p = src.row(y + run.dy) + (x + run.dx);
        for (std::int32_t k = 0; k < run.count; ++k) {
            // The first of the tap's four copies is enough, as it is broadcast to all eight lanes.
            const BlockF32 w = broadcastF32(run.weights[4 * k]);
            for (int b = 0; b < Blocks; ++b)
                acc[b] = maddF32(w, lanes32ToF32(widenBytesToLanes32(p + k + 8 * b)), acc[b]);
        }
    }
    for (int b = 0; b < Blocks; ++b)
        storeBytes(out + x + 8 * b, acc[b]);
}

} // namespace

void motionBlurScale(std::int32_t& reducedLength, SIMD::Size& reducedSize, const std::int32_t& length,
                     const std::int32_t& width, const std::int32_t& height)
{
    float reduced = 10.0f;
    // Length 50 on 1000 x 800 gives c = 0.2, so 200 x 160 with length 10.
    const float c = 10.0f / float(length);
    float w = float(width) * c;
    float h = float(height) * c;
    if (w < 10.0f || h < 10.0f) {
        float g;
        // Length 200 on 400 x 100 would give 20 x 5, so the height sets g = 0.1 and the result is
        // 40 x 10 with length 20. The smaller side is assigned 10 outright, so the truncation
        // below cannot turn it into 9.
        if (w < h) {
            g = 10.0f / float(width);
            w = 10.0f;
            h = float(height) * g;
        } else {
            g = 10.0f / float(height);
            h = 10.0f;
            w = float(width) * g;
        }
        reduced = g * float(length);
    }
    // At length 300 on the same 400 x 100 image, reduced is 30 and the cap brings it to 20; the
    // size is not affected by the cap.
    reducedLength = std::min(Block::truncateToInt32(reduced), 20);
    reducedSize = SIMD::Size(Block::truncateToInt32(w), Block::truncateToInt32(h));
}

void motionBlurRows8(ImageSource8& dst, const ImageSource8& src, const MotionBlurKernel& kernel)
{
    const SIMD::StripePlan plan(dst.parallelFlag(), 0, dst.height());
    const auto pixel = [&](std::int32_t x, std::int32_t y, bool inside) {
        const float sum = chain(src, kernel, x, y, inside, 0.0f,
                                [](float acc, std::uint8_t p, const float* w) { return madd(*w, float(p), acc); });
        // The clamp comes before the narrowing cast, which would otherwise wrap a sum such as 256
        // to 0.
        return std::uint8_t(std::clamp(Block::roundToInt32(sum), 0, 255));
    };
    const std::int32_t width = src.width(), height = src.height();
    const std::int32_t firstX = -kernel.minX, lastX = width - 1 - kernel.maxX;
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
            std::uint8_t* const out = dst.row(y);
            const bool rowInside = y + kernel.minY >= 0 && y + kernel.maxY <= height - 1;
            // Either some tap row lies outside the image or no column is interior, so the whole
            // row takes the clamped path.
            if (!rowInside || firstX > lastX) {
                for (std::int32_t x = 0; x < width; ++x)
                    out[x] = pixel(x, y, false);
                continue;
            }
            for (std::int32_t x = 0; x < firstX; ++x)
                out[x] = pixel(x, y, false);
            // Pixels whose taps all lie inside, 32 and then 8 at a time:
            // each lane takes the taps of its own pixel in kernel order.
            std::int32_t x = firstX;
            // The bound keeps the block's last pixel, x + 31, within lastX. For interior columns 3
            // to 95 this loop covers 3 to 66 and the next one 67 to 90.
            for (; x + 32 <= lastX + 1; x += 32)
                insideBlocks<4>(out, src, kernel, x, y);
            for (; x + 8 <= lastX + 1; x += 8)
                insideBlocks<1>(out, src, kernel, x, y);
            // Finishes the interior pixels too few for a block (91 to 95 in that case) without
            // clamps, then the right margin with them.
            for (; x < width; ++x)
                out[x] = pixel(x, y, x <= lastX);
        }
    });
}

void motionBlurStripes(ImageSource32& dst, const ImageSource32& src, const MotionBlurKernel& kernel,
                       const bool& keepAlpha)
{
    const SIMD::StripePlan plan(dst.parallelFlag(), 0, dst.height());
    const auto addTap = [](__m128 acc, std::uint32_t p, const float* w) {
        // The aligned load relies on the kernel's weight blocks being 16-byte aligned.
        return madd4(bytesToF32(p), _mm_load_ps(w), acc);
    };
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        stripeRows(dst, src, kernel, stripe, [&](std::uint32_t& out, std::int32_t x, std::int32_t y, bool inside) {
            // Read before the write: with keepAlpha, dst must still hold the original pixels on
            // entry, because their alpha is put back below.
            const std::uint32_t centre = out;
            if (keepAlpha && centre == 0)
                return;
            __m128 sum = chain(src, kernel, x, y, inside, _mm_setzero_ps(), addTap);
            if (!keepAlpha) {
                out = pixelOf(sum);
                return;
            }
            const float a = _mm_cvtss_f32(_mm_shuffle_ps(sum, sum, 0xFF));
            // Nothing with alpha was gathered, and dividing by a would fail; the pixel keeps its
            // own alpha with zero colours.
            if (a == 0.0f) {
                out = centre & 0xFF000000u;
                return;
            }
            // Undoes the darkening by transparent taps: an alpha sum of 127.5 doubles the colours,
            // so 100 becomes 200.
            if (a < 255.0f)
                sum = _mm_mul_ps(sum, _mm_set1_ps(255.0f / a));
            out = (pixelOf(sum) & 0x00FFFFFFu) | (centre & 0xFF000000u);
        });
    });
}

} // namespace SIMD::Raster
