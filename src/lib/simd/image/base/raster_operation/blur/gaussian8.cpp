#include "lib/simd/image/base/raster_operation/blur/gaussian8.h"

#include "lib/simd/block/block32_float.h"
#include "lib/simd/coordinate/stripe_plan.h"

#include <algorithm>
#include <new>
#include <vector>

namespace SIMD::Raster {

using namespace SIMD::Block;

namespace {

// Eight bytes as the eight float lanes of a block.
BlockF32 widenBytes(const std::uint8_t* p)
{
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
#if CELVANE_SIMD_LEVEL == 3
    return lanes32ToF32(Block32{_mm256_cvtepu8_epi32(bytes)});
#else
    const __m128i zero = _mm_setzero_si128();
    const __m128i words = _mm_unpacklo_epi8(bytes, zero);
    return lanes32ToF32(Block32{_mm_unpacklo_epi16(words, zero), _mm_unpackhi_epi16(words, zero)});
#endif
}

BlockF32 loadTap(const std::uint8_t* p) { return widenBytes(p); }
BlockF32 loadTap(const float* p) { return loadUnalignedF32(p); }

// Rounded to nearest (halves to even) and held in 0 .. 255, as eight bytes.
void storeBytes(std::uint8_t* p, const BlockF32& sums)
{
    const Block32 lanes = roundToByteLanes32(sums);
#if CELVANE_SIMD_LEVEL == 3
    const __m128i low = _mm256_castsi256_si128(lanes.whole), high = _mm256_extracti128_si256(lanes.whole, 1);
#else
    const __m128i low = lanes.low, high = lanes.high;
#endif
    const __m128i words = _mm_packs_epi32(low, high);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(words, words));
}

void storeSums(std::uint8_t* p, const BlockF32& sums) { storeBytes(p, sums); }
void storeSums(float* p, const BlockF32& sums) { storeUnalignedF32(p, sums); }

// w(0) x centre, then for each distance the tap before, then the tap after.
template <class Tap>
BlockF32 tapChain(const float* weights, std::int32_t count, Tap tap)
{
    BlockF32 acc = mulF32(loadAlignedF32(weights), tap(0));
    for (std::int32_t i = 1; i < count; ++i) {
        const BlockF32 w = loadAlignedF32(weights + 8 * i);
        acc = maddF32(w, tap(-i), acc);
        acc = maddF32(w, tap(i), acc);
    }
    return acc;
}

// Rows: each row is first widened into a line of floats with count - 1
// copies of the edge pixel on each side, so every tap of every column is a
// plain load and the padded columns take the last pixel too.
template <class Out>
void rowsPass(const ImageSource8& image, ImageSource<Out, 1>& out, std::int32_t width, const float* weights,
              std::int32_t count, const SIMD::ScanY& stripe)
{
    const std::int32_t stride = image.stridePixels();
    const std::int32_t margin = count - 1;
    std::vector<float> line(std::size_t(stride + 2 * margin));
    for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
        const std::uint8_t* const row = image.row(y);
        for (std::int32_t j = 0; j < stride + 2 * margin; ++j)
            line[std::size_t(j)] = float(row[std::clamp(j - margin, 0, width - 1)]);
        const float* const centre = line.data() + margin;
        Out* const target = out.row(y);
        for (std::int32_t x = 0; x < stride; x += floatLanes)
            storeSums(target + x,
                      tapChain(weights, count, [&](std::int32_t d) { return loadUnalignedF32(centre + x + d); }));
    }
}

// Columns: each tap is the same columns of another row, clamped to the
// first and last rows.
template <class In>
void columnsPass(ImageSource8& image, const ImageSource<In, 1>& temp, std::int32_t height, const float* weights,
                 std::int32_t count, const SIMD::ScanY& stripe)
{
    const std::int32_t stride = image.stridePixels();
    for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
        std::uint8_t* const target = image.row(y);
        for (std::int32_t x = 0; x < stride; x += floatLanes)
            storeBytes(target + x, tapChain(weights, count, [&](std::int32_t d) {
                           return loadTap(temp.row(std::clamp(y + d, 0, height - 1)) + x);
                       }));
    }
}

template <class Pixel, class Rows, class Columns>
void passes(ImageSource8& image, const GaussianBlurKernel& kernel, Rows rows, Columns columns)
{
    const std::int32_t width = image.width(), height = image.height();
    TempImage<Pixel> temp(image.parallelFlag());
    temp.width = width;
    temp.height = height;
    if (width < 1 || height < 1)
        throw std::bad_alloc();
    temp.image.create(SIMD::Size(image.stridePixels(), height));
    const StripePlan plan(image.parallelFlag(), 0, height);
    const SIMD::ScanY* const stripes = &plan.stripe(0);
    plan.run([&](const SIMD::ScanY&, std::int32_t i) {
        rows(image, temp, width, kernel.weights, kernel.count, stripes, i);
    });
    plan.run([&](const SIMD::ScanY&, std::int32_t i) {
        columns(image, temp, height, kernel.weights, kernel.count, stripes, i);
    });
}

} // namespace

void gaussianRows8(const ImageSource8& image, TempImage<unsigned char>& temp, const std::int32_t& width,
                   const float* weights, const std::int32_t& count, const SIMD::ScanY* stripes,
                   const std::int32_t& index)
{
    rowsPass(image, temp.image, width, weights, count, stripes[index]);
}

void gaussianColumns8(ImageSource8& image, const TempImage<unsigned char>& temp, const std::int32_t& height,
                      const float* weights, const std::int32_t& count, const SIMD::ScanY* stripes,
                      const std::int32_t& index)
{
    columnsPass(image, temp.image, height, weights, count, stripes[index]);
}

void gaussianRows8Float(const ImageSource8& image, TempImage<float>& temp, const std::int32_t& width,
                        const float* weights, const std::int32_t& count, const SIMD::ScanY* stripes,
                        const std::int32_t& index)
{
    rowsPass(image, temp.image, width, weights, count, stripes[index]);
}

void gaussianColumns8Float(ImageSource8& image, const TempImage<float>& temp, const std::int32_t& height,
                           const float* weights, const std::int32_t& count, const SIMD::ScanY* stripes,
                           const std::int32_t& index)
{
    columnsPass(image, temp.image, height, weights, count, stripes[index]);
}

void gaussianPasses8(ImageSource8& image, const GaussianBlurKernel& kernel)
{
    passes<unsigned char>(image, kernel, gaussianRows8, gaussianColumns8);
}

void gaussianPasses8Float(ImageSource8& image, const GaussianBlurKernel& kernel)
{
    passes<float>(image, kernel, gaussianRows8Float, gaussianColumns8Float);
}

} // namespace SIMD::Raster
