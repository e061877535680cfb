#include "lib/simd/image/base/raster_operation/blur/gaussian_argb.h"

#include "lib/simd/coordinate/stripe_plan.h"
#include "lib/simd/image/base/raster_operation/blur/gaussian_chain.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

namespace SIMD::Raster {

using namespace SIMD::Block;

namespace {

std::uint8_t* bytesOf(const ImageSource32& image, std::int32_t y)
{
    return reinterpret_cast<std::uint8_t*>(image.row(y));
}

// Rows: the line holds each pixel's four channels, so a tap at distance d
// is the same channel d pixels (4 d floats) away; put(y, x, sums) takes the
// channel values x .. x + 31 or x + 63 (pixels x / 4 .. x / 4 + 7 or 15).
// With premultiply each row is premultiplied as it is widened.
template <class Put>
void rowsPass(const ImageSource32& image, std::int32_t width, const float* weights, std::int32_t count,
              const SIMD::ScanY& stripe, Put put, bool premultiply = false)
{
    const auto rowAt = [&](std::int32_t y) { return bytesOf(image, y); };
    if (!premultiply) {
        rowChains(rowAt, image.stridePixels(), 4, width, weights, count, stripe, put);
        return;
    }
    rowChainsFilledBy(
        rowAt, [&](RowLine& line, std::int32_t y) { line.fillPremultiplied(rowAt(y), width); }, image.stridePixels(), 4,
        weights, count, stripe, put);
}

// A row of the float temporary: its B, G, R and A planes.
struct PlaneRow {
    float* plane[4];
};

PlaneRow planeRow(const TempPlanes& temp, std::int32_t y)
{
    return PlaneRow{{temp.planes[0].row(y), temp.planes[1].row(y), temp.planes[2].row(y), temp.planes[3].row(y)}};
}

// Rows into the planes: row y's sums go to rowOut(y), four pixels at a
// time turned from four channels a pixel into four pixels a plane.
template <class RowOut>
void rowsIntoPlanes(const ImageSource32& image, RowOut rowOut, std::int32_t width, const float* weights,
                    std::int32_t count, const SIMD::ScanY& stripe)
{
    rowsPass(image, width, weights, count, stripe, [&](std::int32_t y, std::int32_t x, const auto& sums) {
        constexpr int values = std::remove_cvref_t<decltype(sums)>::values;
        alignas(32) float s[values];
        storeGroupFloats(s, sums);
        const PlaneRow row = rowOut(y);
        for (int q = 0; q < values; q += 16) {
            // Four pixels in; planes B, G, R and A of the four out.
            __m128 b = _mm_load_ps(s + q), g = _mm_load_ps(s + q + 4), r = _mm_load_ps(s + q + 8),
                   a = _mm_load_ps(s + q + 12);
            _MM_TRANSPOSE4_PS(b, g, r, a);
            const std::ptrdiff_t p = (x + q) / 4;
            _mm_storeu_ps(row.plane[0] + p, b);
            _mm_storeu_ps(row.plane[1] + p, g);
            _mm_storeu_ps(row.plane[2] + p, r);
            _mm_storeu_ps(row.plane[3] + p, a);
        }
    });
}

// 255 / s(A) for the pixels of packBlocks blocks of channel sums, each in
// its pixel's four lanes. In the AVX2 build the four blocks' eight alpha
// sums are gathered into one register and divided at once,
// then spread back: the same quotient in every lane, with a quarter of the
// divisions.
inline void alphaQuotients(const BlockF32* s, BlockF32* q)
{
    const BlockF32 full = broadcastF32(255.0f);
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX2
    // Block j holds pixel 2j in its low half and 2j + 1 in its high half:
    // alphas is (a0 a2 a4 a6 | a1 a3 a5 a7).
    const __m256 a01 = _mm256_shuffle_ps(s[0].whole, s[1].whole, 0xFF);
    const __m256 a23 = _mm256_shuffle_ps(s[2].whole, s[3].whole, 0xFF);
    const BlockF32 alphas{_mm256_shuffle_ps(a01, a23, 0x88)};
    const __m256 quotients = divF32(full, alphas).whole;
    q[0] = BlockF32{_mm256_permute_ps(quotients, 0x00)};
    q[1] = BlockF32{_mm256_permute_ps(quotients, 0x55)};
    q[2] = BlockF32{_mm256_permute_ps(quotients, 0xAA)};
    q[3] = BlockF32{_mm256_permute_ps(quotients, 0xFF)};
#else
    for (int j = 0; j < packBlocks; ++j) {
#if CELVANE_SIMD_LEVEL == CELVANE_SIMD_AVX
        const BlockF32 alpha{_mm256_permute_ps(s[j].whole, 0xFF)};
#else
        const BlockF32 alpha{_mm_shuffle_ps(s[j].low, s[j].low, 0xFF), _mm_shuffle_ps(s[j].high, s[j].high, 0xFF)};
#endif
        q[j] = divF32(full, alpha);
    }
#endif
}

// Colours s(c) x (255 / s(A)) over the pixel's own alpha, for the pixels
// of a group of channel sums (two a block), packed to bytes a few blocks
// at a time.
template <int Blocks>
void writeKeepingAlpha(std::uint8_t* target, const Chain<Blocks>& sums)
{
    static_assert(Blocks % packBlocks == 0);
    for (int k = 0; k < Blocks; k += packBlocks) {
        BlockF32 colours[packBlocks];
        alphaQuotients(sums.block + k, colours);
        for (int j = 0; j < packBlocks; ++j)
            colours[j] = mulF32(sums.block[k + j], colours[j]);
        std::uint8_t* const pixels = target + 8 * k;
        storePacked(pixels, keepMasked(loadPacked(pixels), packBytes(colours), 0xFF000000u));
    }
}

// Columns from the 32-bit temporary (row r at rowAt(r)), its channel
// values widened once into the ring.
template <bool keepAlpha, class RowAt>
void columnsFromPixels(ImageSource32& image, RowAt rowAt, std::int32_t height, const float* weights, std::int32_t count,
                       const SIMD::ScanY& stripe)
{
    byteColumnChains(rowAt, 4 * image.stridePixels(), height, weights, count, stripe,
                     [&](std::int32_t y, std::int32_t x, const auto& sums) {
                         if constexpr (keepAlpha)
                             writeKeepingAlpha(bytesOf(image, y) + x, sums);
                         else
                             storeGroupBytes(bytesOf(image, y) + x, sums);
                     });
}

// Eight pixels from the bytes of planes B, G, R and A (eight each); with
// keepAlpha the pixels' own alpha stays.
template <bool keepAlpha>
void weavePixels(std::uint32_t* target, const std::uint8_t (&bytes)[4][floatLanes])
{
    const auto load = [&](int c) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes[c])); };
    const __m128i bg = _mm_unpacklo_epi8(load(0), load(1)), ra = _mm_unpacklo_epi8(load(2), load(3));
    __m128i pixels[2] = {_mm_unpacklo_epi16(bg, ra), _mm_unpackhi_epi16(bg, ra)};
    auto* const out = reinterpret_cast<__m128i*>(target);
    for (int h = 0; h < 2; ++h) {
        if constexpr (keepAlpha) {
            const __m128i alpha = _mm_set1_epi32(std::int32_t(0xFF000000u));
            pixels[h] =
                _mm_or_si128(_mm_and_si128(_mm_loadu_si128(out + h), alpha), _mm_andnot_si128(alpha, pixels[h]));
        }
        _mm_storeu_si128(out + h, pixels[h]);
    }
}

// The pixels x .. x + 8 x Blocks - 1 of a row from the four planes' chains.
// Each plane's chain runs over the whole group, so Blocks independent
// chains are in flight; the sums then become bytes eight pixels at a time,
// with keepAlpha each colour sum times 255 / s(A) first.
template <bool keepAlpha, int Blocks>
void planeGroup(std::uint32_t* target, const std::vector<const float*> (&taps)[4], const float* weights,
                std::int32_t count, std::int32_t x)
{
    alignas(32) float sums[4][8 * Blocks];
    for (int c = 0; c < 4; ++c)
        storeGroupFloats(sums[c], chainGroup<Blocks>(taps[c].data(), weights, count, x));
    for (int k = 0; k < Blocks; ++k) {
        BlockF32 s[4];
        for (int c = 0; c < 4; ++c)
            s[c] = loadAlignedF32(sums[c] + 8 * k);
        if constexpr (keepAlpha) {
            const BlockF32 q = divF32(broadcastF32(255.0f), s[3]);
            for (int c = 0; c < 3; ++c)
                s[c] = mulF32(s[c], q);
        }
        std::uint8_t bytes[4][floatLanes];
        for (int c = 0; c < 4; ++c)
            storeBytes(bytes[c], s[c]);
        weavePixels<keepAlpha>(target + x + 8 * k, bytes);
    }
}

// Columns from the planes (row r's planes at rowAt(r), rows beyond the top
// and bottom repeating the edge row), a group of pixels at a time: as
// many as a wide chain takes while they fit, then eight (a plane row is a
// whole number of 8-float blocks).
template <bool keepAlpha, class RowAt>
void columnsFromPlanes(ImageSource32& image, RowAt rowAt, std::int32_t height, const float* weights, std::int32_t count,
                       const SIMD::ScanY& stripe)
{
    const std::int32_t stride = image.stridePixels();
    std::vector<const float*> taps[4];
    for (auto& t : taps)
        t.resize(std::size_t(2 * count - 1));
    const auto setTaps = [&](std::size_t tap, std::int32_t r) {
        const PlaneRow row = rowAt(std::clamp(r, 0, height - 1));
        for (int c = 0; c < 4; ++c)
            taps[c][tap] = row.plane[c];
    };
    for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y) {
        setTaps(0, y);
        for (std::int32_t i = 1; i < count; ++i) {
            setTaps(std::size_t(2 * i - 1), y - i);
            setTaps(std::size_t(2 * i), y + i);
        }
        std::uint32_t* const target = image.row(y);
        std::int32_t x = 0;
        for (; x + 8 * passBlocks <= stride; x += 8 * passBlocks)
            planeGroup<keepAlpha, passBlocks>(target, taps, weights, count, x);
        for (; x < stride; x += floatLanes)
            planeGroup<keepAlpha, 1>(target, taps, weights, count, x);
    }
}

// Both passes through the 32-bit temporary, striped (runStripedGaussianPasses);
// with premultiply the rows are premultiplied as they are read.
template <bool keepAlpha>
void pixelPasses(ImageSource32& image, const GaussianBlurKernel& kernel, bool premultiply = false)
{
    TempImage<unsigned int> temp(image.parallelFlag());
    temp.width = image.width();
    temp.height = image.height();
    if (temp.width < 1 || temp.height < 1)
        throw std::bad_alloc();
    temp.image.create(image.size());
    const std::int32_t height = temp.height, width = temp.width;
    runStripedGaussianPasses<std::uint8_t>(
        image.parallelFlag(), height, kernel.count, 4 * image.stridePixels(),
        [&](std::int32_t r) { return bytesOf(temp.image, r); },
        [&](std::int32_t first, std::int32_t last, const auto& rowOut) {
            rowsPass(
                image, width, kernel.weights, kernel.count, SIMD::ScanY(first, last),
                [&](std::int32_t y, std::int32_t x, const auto& sums) { storeGroupBytes(rowOut(y) + x, sums); },
                premultiply);
        },
        [&](std::int32_t first, std::int32_t last, const auto& rowAt) {
            columnsFromPixels<keepAlpha>(image, rowAt, height, kernel.weights, kernel.count, SIMD::ScanY(first, last));
        });
}

// Both passes through the float planes, striped the same way: a ring slot
// holds a row's four planes one after the other, each a stride long.
template <bool keepAlpha>
void planePasses(ImageSource32& image, const GaussianBlurKernel& kernel)
{
    TempPlanes temp(image.parallelFlag());
    if (!temp.create(image.size()))
        throw std::bad_alloc();
    const std::int32_t height = temp.height, width = temp.width, stride = image.stridePixels();
    runStripedGaussianPasses<float>(
        image.parallelFlag(), height, kernel.count, 4 * stride, [&](std::int32_t r) { return planeRow(temp, r); },
        [stride](float* slot) {
            return PlaneRow{{slot, slot + stride, slot + 2 * stride, slot + 3 * stride}};
        },
        [&](std::int32_t first, std::int32_t last, const auto& rowOut) {
            rowsIntoPlanes(image, rowOut, width, kernel.weights, kernel.count, SIMD::ScanY(first, last));
        },
        [&](std::int32_t first, std::int32_t last, const auto& rowAt) {
            columnsFromPlanes<keepAlpha>(image, rowAt, height, kernel.weights, kernel.count, SIMD::ScanY(first, last));
        });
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
    rowsPass(image, width, weights, count, stripes[index], [&](std::int32_t y, std::int32_t x, const auto& sums) {
        storeGroupBytes(bytesOf(temp.image, y) + x, sums);
    });
}

void gaussianRowsFloat(const ImageSource32& image, TempPlanes& temp, const std::int32_t& width, const float* weights,
                       const std::int32_t& count, const SIMD::ScanY* stripes, const std::int32_t& index)
{
    rowsIntoPlanes(
        image, [&](std::int32_t y) { return planeRow(temp, y); }, width, weights, count, stripes[index]);
}

void gaussianColumns(ImageSource32& image, const TempImage<unsigned int>& temp, const std::int32_t& height,
                     const float* weights, const std::int32_t& count, const SIMD::ScanY* stripes,
                     const std::int32_t& index)
{
    columnsFromPixels<false>(
        image, [&](std::int32_t r) { return bytesOf(temp.image, r); }, height, weights, count, stripes[index]);
}

void gaussianColumnsFloat(ImageSource32& image, const TempPlanes& temp, const std::int32_t& height,
                          const float* weights, const std::int32_t& count, const SIMD::ScanY* stripes,
                          const std::int32_t& index)
{
    columnsFromPlanes<false>(
        image, [&](std::int32_t r) { return planeRow(temp, r); }, height, weights, count, stripes[index]);
}

void gaussianColumnsKeepAlpha(ImageSource32& image, const TempImage<unsigned int>& temp, const std::int32_t& height,
                              const float* weights, const std::int32_t& count, const SIMD::ScanY* stripes,
                              const std::int32_t& index)
{
    columnsFromPixels<true>(
        image, [&](std::int32_t r) { return bytesOf(temp.image, r); }, height, weights, count, stripes[index]);
}

void gaussianColumnsFloatKeepAlpha(ImageSource32& image, const TempPlanes& temp, const std::int32_t& height,
                                   const float* weights, const std::int32_t& count, const SIMD::ScanY* stripes,
                                   const std::int32_t& index)
{
    columnsFromPlanes<true>(
        image, [&](std::int32_t r) { return planeRow(temp, r); }, height, weights, count, stripes[index]);
}

void gaussianPasses(ImageSource32& image, const GaussianBlurKernel& kernel) { pixelPasses<false>(image, kernel); }

void gaussianPassesFloat(ImageSource32& image, const GaussianBlurKernel& kernel) { planePasses<false>(image, kernel); }

void gaussianPassesKeepAlpha(ImageSource32& image, const GaussianBlurKernel& kernel)
{
    pixelPasses<true>(image, kernel);
}

void gaussianPassesKeepAlphaOfStraight(ImageSource32& image, const GaussianBlurKernel& kernel)
{
    pixelPasses<true>(image, kernel, true);
}

void gaussianPassesFloatKeepAlpha(ImageSource32& image, const GaussianBlurKernel& kernel)
{
    planePasses<true>(image, kernel);
}

} // namespace SIMD::Raster
