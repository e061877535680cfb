#include "lib/simd/image/base/raster_operation/blur/gaussian8.h"

#include "lib/simd/coordinate/stripe_plan.h"
#include "lib/simd/image/base/raster_operation/blur/gaussian_chain.h"

#include <algorithm>
#include <new>

namespace SIMD::Raster {

using namespace SIMD::Block;

namespace {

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
// the padded columns take the last pixel too.
template <class Out>
void rowsPass(const ImageSource8& image, ImageSource<Out, 1>& out, std::int32_t width, const float* weights,
              std::int32_t count, const SIMD::ScanY& stripe)
{
    rowChains([&](std::int32_t y) { return image.row(y); }, image.stridePixels(), 1, width, weights, count, stripe,
              [&](std::int32_t y, std::int32_t x, const auto& sums) { storeSums(out.row(y) + x, sums); });
}

// Columns: each tap is the same columns of another row, clamped to the
// first and last rows.
void columnsPass(ImageSource8& image, const ImageSource<unsigned char, 1>& temp, std::int32_t height,
                 const float* weights, std::int32_t count, const SIMD::ScanY& stripe)
{
    byteColumnChains(
        [&](std::int32_t r) { return temp.row(r); }, image.stridePixels(), height, weights, count, stripe,
        [&](std::int32_t y, std::int32_t x, const auto& sums) { storeGroupBytes(image.row(y) + x, sums); });
}

void columnsPass(ImageSource8& image, const ImageSource<float, 1>& temp, std::int32_t height, const float* weights,
                 std::int32_t count, const SIMD::ScanY& stripe)
{
    floatColumnChains(
        [&](std::int32_t r) { return temp.row(r); }, image.stridePixels(), height, weights, count, stripe,
        [&](std::int32_t y, std::int32_t x, const auto& sums) { storeGroupBytes(image.row(y) + x, sums); });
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
    runGaussianPasses(image, temp, kernel, rows, columns);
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
