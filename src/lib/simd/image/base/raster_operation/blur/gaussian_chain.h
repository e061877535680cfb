// The arithmetic every Gaussian pass shares: the tap chain (w(0) x centre,
// then at each distance the tap before and the tap after, each a madd),
// bytes widened to float lanes, sums narrowed to bytes, and the row line
// that holds a row's channel values as floats with the edge pixel repeated
// count - 1 times on each side.
//
// Holds intrinsics: include it only from .cpp files of src/lib/simd.
#pragma once

#include "lib/simd/block/block32_float.h"
#include "lib/simd/coordinate/stripe_plan.h"
#include "lib/simd/image/base/raster_operation/blur/gaussian_kernel.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace SIMD::Raster {
inline namespace CELVANE_BLOCK_LEVEL {

// Eight bytes as the eight float lanes of a block.
inline Block::BlockF32 widenBytes(const std::uint8_t* p)
{
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
#if CELVANE_SIMD_LEVEL == 3
    return Block::lanes32ToF32(Block::Block32{_mm256_cvtepu8_epi32(bytes)});
#else
    const __m128i zero = _mm_setzero_si128();
    const __m128i words = _mm_unpacklo_epi8(bytes, zero);
    return Block::lanes32ToF32(Block::Block32{_mm_unpacklo_epi16(words, zero), _mm_unpackhi_epi16(words, zero)});
#endif
}

inline Block::BlockF32 loadTap(const std::uint8_t* p) { return widenBytes(p); }
inline Block::BlockF32 loadTap(const float* p) { return Block::loadUnalignedF32(p); }

// Rounded to nearest (halves to even) and held in 0 .. 255 (what cannot be
// converted gives 0), as eight bytes.
inline void storeBytes(std::uint8_t* p, const Block::BlockF32& sums)
{
    const Block::Block32 lanes = Block::roundToByteLanes32(sums);
#if CELVANE_SIMD_LEVEL == 3
    const __m128i low = _mm256_castsi256_si128(lanes.whole), high = _mm256_extracti128_si256(lanes.whole, 1);
#else
    const __m128i low = lanes.low, high = lanes.high;
#endif
    const __m128i words = _mm_packs_epi32(low, high);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(words, words));
}

// One value by the same rule.
inline std::uint8_t toByte(float value) { return std::uint8_t(std::clamp(Block::roundToInt32(value), 0, 255)); }

template <class Tap>
Block::BlockF32 tapChain(const float* weights, std::int32_t count, Tap tap)
{
    Block::BlockF32 acc = Block::mulF32(Block::loadAlignedF32(weights), tap(0));
    for (std::int32_t i = 1; i < count; ++i) {
        const Block::BlockF32 w = Block::loadAlignedF32(weights + 8 * i);
        acc = Block::maddF32(w, tap(-i), acc);
        acc = Block::maddF32(w, tap(i), acc);
    }
    return acc;
}

// A row of pixels of channels bytes each (width of them, then the padded
// columns up to stride) as floats with count - 1 edge pixels before and
// after; centre() is the first pixel's first channel.
class RowLine {
public:
    RowLine(std::int32_t stride, std::int32_t channels, std::int32_t count)
        : stride_(stride), channels_(channels), margin_(count - 1),
          values_(std::size_t(stride + 2 * margin_) * std::size_t(channels))
    {
    }

    void fill(const std::uint8_t* row, std::int32_t width)
    {
        for (std::int32_t j = 0; j < stride_ + 2 * margin_; ++j) {
            const std::uint8_t* const pixel = row + std::size_t(std::clamp(j - margin_, 0, width - 1)) * channels_;
            for (std::int32_t c = 0; c < channels_; ++c)
                values_[std::size_t(j) * channels_ + c] = float(pixel[c]);
        }
    }

    const float* centre() const { return values_.data() + std::size_t(margin_) * channels_; }

private:
    std::int32_t stride_, channels_, margin_;
    std::vector<float> values_;
};

// The two passes of a blur over one stripe plan of the image's rows: the
// row pass for every stripe, then, once all have finished, the column pass.
template <class Image, class Temp, class Rows, class Columns>
void runGaussianPasses(Image& image, Temp& temp, const GaussianBlurKernel& kernel, Rows rows, Columns columns)
{
    const std::int32_t width = image.width(), height = image.height();
    const StripePlan plan(image.parallelFlag(), 0, height);
    const SIMD::ScanY* const stripes = &plan.stripe(0);
    plan.run([&](const SIMD::ScanY&, std::int32_t i) {
        rows(image, temp, width, kernel.weights, kernel.count, stripes, i);
    });
    plan.run([&](const SIMD::ScanY&, std::int32_t i) {
        columns(image, temp, height, kernel.weights, kernel.count, stripes, i);
    });
}

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Raster
