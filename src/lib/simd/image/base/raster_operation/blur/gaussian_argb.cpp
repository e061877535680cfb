#include "lib/simd/image/base/raster_operation/blur/gaussian_argb.h"

#include "lib/simd/coordinate/stripe_plan.h"
#include "lib/simd/image/base/raster_operation/blur/gaussian_chain.h"

#include <algorithm>
#include <new>

namespace SIMD::Raster {

using namespace SIMD::Block;

namespace {

std::uint8_t* bytesOf(const ImageSource32& image, std::int32_t y)
{
    return reinterpret_cast<std::uint8_t*>(image.row(y));
}

// Rows: eight lanes are two pixels' four channels; a tap at distance d is
// the same channel d pixels away. store(y, x, sums) puts pixels x, x + 1.
template <class Store>
void rowsPass(const ImageSource32& image, std::int32_t width, const float* weights, std::int32_t count,
              const SIMD::ScanY& stripe, Store store)
{
    const std::int32_t stride = image.stridePixels();
    RowLine line(stride, 4, count);
    for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
        line.fill(bytesOf(image, y), width);
        const float* const centre = line.centre();
        for (std::int32_t x = 0; x < stride; x += 2)
            store(y, x,
                  tapChain(weights, count, [&](std::int32_t d) { return loadUnalignedF32(centre + 4 * x + 4 * d); }));
    }
}

std::int32_t clampRow(std::int32_t y, std::int32_t height) { return std::clamp(y, 0, height - 1); }

// Colours s(c) x (255 / s(A)) over the pixel's own alpha.
void writeKeepingAlpha(std::uint8_t* pixel, const float* sums)
{
    const float q = 255.0f / sums[3];
    for (int c = 0; c < 3; ++c)
        pixel[c] = toByte(sums[c] * q);
}

// Columns from the 32-bit temporary: two pixels a block of bytes.
template <bool keepAlpha>
void columnsFromPixels(ImageSource32& image, const TempImage<unsigned int>& temp, std::int32_t height,
                       const float* weights, std::int32_t count, const SIMD::ScanY& stripe)
{
    const std::int32_t rowBytes = 4 * image.stridePixels();
    for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
        std::uint8_t* const target = bytesOf(image, y);
        for (std::int32_t i = 0; i < rowBytes; i += floatLanes) {
            const BlockF32 sums = tapChain(weights, count, [&](std::int32_t d) {
                return widenBytes(bytesOf(temp.image, clampRow(y + d, height)) + i);
            });
            if constexpr (keepAlpha) {
                alignas(32) float s[floatLanes];
                storeAlignedF32(s, sums);
                writeKeepingAlpha(target + i, s);
                writeKeepingAlpha(target + i + 4, s + 4);
            } else {
                storeBytes(target + i, sums);
            }
        }
    }
}

// Columns from the planes: eight pixels a block, one chain a plane.
template <bool keepAlpha>
void columnsFromPlanes(ImageSource32& image, const TempPlanes& temp, std::int32_t height, const float* weights,
                       std::int32_t count, const SIMD::ScanY& stripe)
{
    const std::int32_t stride = image.stridePixels();
    for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
        std::uint8_t* const target = bytesOf(image, y);
        for (std::int32_t x = 0; x < stride; x += floatLanes) {
            BlockF32 sums[4];
            for (int c = 0; c < 4; ++c)
                sums[c] = tapChain(weights, count, [&](std::int32_t d) {
                    return loadUnalignedF32(temp.planes[c].row(clampRow(y + d, height)) + x);
                });
            const int channels = keepAlpha ? 3 : 4;
            if constexpr (keepAlpha) {
                const BlockF32 q = divF32(broadcastF32(255.0f), sums[3]);
                for (int c = 0; c < 3; ++c)
                    sums[c] = mulF32(sums[c], q);
            }
            for (int c = 0; c < channels; ++c) {
                std::uint8_t bytes[8];
                storeBytes(bytes, sums[c]);
                for (int l = 0; l < floatLanes; ++l)
                    target[4 * (x + l) + c] = bytes[l];
            }
        }
    }
}

template <class Columns>
void pixelPasses(ImageSource32& image, const GaussianBlurKernel& kernel, Columns columns)
{
    TempImage<unsigned int> temp(image.parallelFlag());
    temp.width = image.width();
    temp.height = image.height();
    if (temp.width < 1 || temp.height < 1)
        throw std::bad_alloc();
    temp.image.create(image.size());
    runGaussianPasses(image, temp, kernel, gaussianRows, columns);
}

template <class Columns>
void planePasses(ImageSource32& image, const GaussianBlurKernel& kernel, Columns columns)
{
    TempPlanes temp(image.parallelFlag());
    if (!temp.create(image.size()))
        throw std::bad_alloc();
    runGaussianPasses(image, temp, kernel, gaussianRowsFloat, columns);
}

} // namespace

bool TempPlanes::create(const SIMD::Size& size)
{
    width = size.width();
    height = size.height();
    if (width < 1 || height < 1)
        return false;
    for (ImageSource<float, 1>& plane : planes)
        plane.create(size);
    return true;
}

void gaussianRows(const ImageSource32& image, TempImage<unsigned int>& temp, const std::int32_t& width,
                  const float* weights, const std::int32_t& count, const SIMD::ScanY* stripes,
                  const std::int32_t& index)
{
    rowsPass(image, width, weights, count, stripes[index], [&](std::int32_t y, std::int32_t x, const BlockF32& sums) {
        storeBytes(bytesOf(temp.image, y) + 4 * x, sums);
    });
}

void gaussianRowsFloat(const ImageSource32& image, TempPlanes& temp, const std::int32_t& width, const float* weights,
                       const std::int32_t& count, const SIMD::ScanY* stripes, const std::int32_t& index)
{
    rowsPass(image, width, weights, count, stripes[index], [&](std::int32_t y, std::int32_t x, const BlockF32& sums) {
        alignas(32) float s[floatLanes];
        storeAlignedF32(s, sums);
        for (int p = 0; p < 2; ++p)
            for (int c = 0; c < 4; ++c)
                temp.planes[c].row(y)[x + p] = s[4 * p + c];
    });
}

void gaussianColumns(ImageSource32& image, const TempImage<unsigned int>& temp, const std::int32_t& height,
                     const float* weights, const std::int32_t& count, const SIMD::ScanY* stripes,
                     const std::int32_t& index)
{
    columnsFromPixels<false>(image, temp, height, weights, count, stripes[index]);
}

void gaussianColumnsFloat(ImageSource32& image, const TempPlanes& temp, const std::int32_t& height,
                          const float* weights, const std::int32_t& count, const SIMD::ScanY* stripes,
                          const std::int32_t& index)
{
    columnsFromPlanes<false>(image, temp, height, weights, count, stripes[index]);
}

void gaussianColumnsKeepAlpha(ImageSource32& image, const TempImage<unsigned int>& temp, const std::int32_t& height,
                              const float* weights, const std::int32_t& count, const SIMD::ScanY* stripes,
                              const std::int32_t& index)
{
    columnsFromPixels<true>(image, temp, height, weights, count, stripes[index]);
}

void gaussianColumnsFloatKeepAlpha(ImageSource32& image, const TempPlanes& temp, const std::int32_t& height,
                                   const float* weights, const std::int32_t& count, const SIMD::ScanY* stripes,
                                   const std::int32_t& index)
{
    columnsFromPlanes<true>(image, temp, height, weights, count, stripes[index]);
}

void gaussianPasses(ImageSource32& image, const GaussianBlurKernel& kernel)
{
    pixelPasses(image, kernel, gaussianColumns);
}

void gaussianPassesFloat(ImageSource32& image, const GaussianBlurKernel& kernel)
{
    planePasses(image, kernel, gaussianColumnsFloat);
}

void gaussianPassesKeepAlpha(ImageSource32& image, const GaussianBlurKernel& kernel)
{
    pixelPasses(image, kernel, gaussianColumnsKeepAlpha);
}

void gaussianPassesFloatKeepAlpha(ImageSource32& image, const GaussianBlurKernel& kernel)
{
    planePasses(image, kernel, gaussianColumnsFloatKeepAlpha);
}

} // namespace SIMD::Raster
