/*
 * Blurs 8-bit images with a separable Gaussian, through a temporary of either bytes or floats.
 * rowsPass turns image rows into horizontal sums and columnsPass turns those into the final bytes
 * in the image; the element type of the temporary selects the store and the column chain. The
 * whole-image functions go through passes, which makes the temporary and lets
 * runStripedGaussianPasses order the work. Callers of the single-stripe functions must create the
 * temporary themselves and finish the rows before the columns, because the vertical pass
 * overwrites the pixels the horizontal pass reads.
 */
#include "lib/simd/image/base/raster_operation/blur/gaussian8.h"

#include "lib/simd/coordinate/stripe_plan.h"
#include "lib/simd/image/base/raster_operation/blur/gaussian_chain.h"

#include <algorithm>
#include <new>
#include <type_traits>

namespace SIMD::Raster {

using namespace SIMD::Block;

namespace {

// The pointer type picks the overload: a byte row receives rounded sums, a float row the sums as
// they are, which leaves rounding to the vertical pass.
template <int Blocks>
void storeSums(std::uint8_t* p, const Chain<Blocks>& sums)
{
    storeGroupBytes(p, sums);
}
template <int Blocks>
void storeSums(float* p, const Chain<Blocks>& sums)
{
    storeGroupFloats(p, sums);
}

// Rows: every tap of every column is a plain load from the row's line, and
// the padded columns take the last pixel too; row y goes to rowOut(y).
template <class RowOut>
void rowsPass(const ImageSource8& image, RowOut rowOut, std::int32_t width, const float* weights, std::int32_t count,
              const SIMD::ScanY& stripe)
{
    // The 1 is the distance in values between neighbouring pixels, one channel here. Groups cover
    // the whole stride, so rowOut(y) must have room for stridePixels() values, not just width.
    rowChains([&](std::int32_t y) { return image.row(y); }, image.stridePixels(), 1, width, weights, count, stripe,
              [&](std::int32_t y, std::int32_t x, const auto& sums) { storeSums(rowOut(y) + x, sums); });
}

// Columns: each tap is the same columns of another row (rowAt(r)), clamped
// to the first and last rows.
template <class RowAt>
void columnsPass(ImageSource8& image, RowAt rowAt, std::int32_t height, const float* weights, std::int32_t count,
                 const SIMD::ScanY& stripe)
{
    const auto put = [&](std::int32_t y, std::int32_t x, const auto& sums) { storeGroupBytes(image.row(y) + x, sums); };
    using Element = std::remove_cvref_t<decltype(*rowAt(0))>;
    // Element comes from the type of *rowAt(0) alone; nothing is called for it. Const and the
    // reference are stripped first, or a const float row would fail the comparison and be taken
    // for bytes.
    if constexpr (std::is_same_v<Element, float>)
        floatColumnChains(rowAt, image.stridePixels(), height, weights, count, stripe, put);
    else
        byteColumnChains(rowAt, image.stridePixels(), height, weights, count, stripe, put);
}

// Pixel is the element type of the temporary; the image itself holds bytes in both cases.
template <class Pixel>
void passes(ImageSource8& image, const GaussianBlurKernel& kernel)
{
    const std::int32_t width = image.width(), height = image.height();
    TempImage<Pixel> temp(image.parallelFlag());
    temp.width = width;
    temp.height = height;
    // An empty image is reported like a failed allocation, before the temporary is created or a
    // pixel is touched.
    if (width < 1 || height < 1)
        throw std::bad_alloc();
    // The temporary is as wide as the stride because the row groups also store the padded columns;
    // with width 20 and stride 32, each row takes 32 values.
    temp.image.create(SIMD::Size(image.stridePixels(), height));
    // The two workers reach rows through the rowOut and rowAt they are handed, not through temp
    // directly, so the driver decides where a row of sums is kept.
    runStripedGaussianPasses<Pixel>(
        image.parallelFlag(), height, kernel.count, image.stridePixels(),
        [&](std::int32_t r) { return temp.image.row(r); },
        [&](std::int32_t first, std::int32_t last, const auto& rowOut) {
            rowsPass(image, rowOut, width, kernel.weights, kernel.count, SIMD::ScanY(first, last));
        },
        [&](std::int32_t first, std::int32_t last, const auto& rowAt) {
            columnsPass(image, rowAt, height, kernel.weights, kernel.count, SIMD::ScanY(first, last));
        });
}

} // namespace

// Row y of the image goes to row y of temp, so different stripes write different rows and can run
// at the same time.
void gaussianRows8(const ImageSource8& image, TempImage<unsigned char>& temp, const std::int32_t& width,
                   const float* weights, const std::int32_t& count, const SIMD::ScanY* stripes,
                   const std::int32_t& index)
{
    rowsPass(
        image, [&](std::int32_t y) { return temp.image.row(y); }, width, weights, count, stripes[index]);
}

// The stripe limits the rows written, not those read: with count 3, row y also needs temp rows y -
// 2 .. y + 2, which neighbouring stripes may have produced.
void gaussianColumns8(ImageSource8& image, const TempImage<unsigned char>& temp, const std::int32_t& height,
                      const float* weights, const std::int32_t& count, const SIMD::ScanY* stripes,
                      const std::int32_t& index)
{
    columnsPass(
        image, [&](std::int32_t r) { return temp.image.row(r); }, height, weights, count, stripes[index]);
}

// Differs from gaussianRows8 in the row type alone, which makes storeSums keep the fractions.
void gaussianRows8Float(const ImageSource8& image, TempImage<float>& temp, const std::int32_t& width,
                        const float* weights, const std::int32_t& count, const SIMD::ScanY* stripes,
                        const std::int32_t& index)
{
    rowsPass(
        image, [&](std::int32_t y) { return temp.image.row(y); }, width, weights, count, stripes[index]);
}

// The float rows lead columnsPass to floatColumnChains; the result is still stored as bytes.
void gaussianColumns8Float(ImageSource8& image, const TempImage<float>& temp, const std::int32_t& height,
                           const float* weights, const std::int32_t& count, const SIMD::ScanY* stripes,
                           const std::int32_t& index)
{
    columnsPass(
        image, [&](std::int32_t r) { return temp.image.row(r); }, height, weights, count, stripes[index]);
}

void gaussianPasses8(ImageSource8& image, const GaussianBlurKernel& kernel) { passes<unsigned char>(image, kernel); }

void gaussianPasses8Float(ImageSource8& image, const GaussianBlurKernel& kernel) { passes<float>(image, kernel); }

} // namespace SIMD::Raster
