// The bilinear resize kernels (type 1) of both image classes. Per row:
// y0 = min(floor(py), Hs - 1), y1 = min(y0 + 1, Hs - 1), fy = py - floor(py)
// from the unclamped position; per column the same for x. With A = (x0, y0),
// B = (x1, y0), C = (x0, y1), D = (x1, y1) and the rounded products
// wA = (1 - fx)(1 - fy), wB = fx (1 - fy), wC = (1 - fx) fy, wD = fx fy, each
// channel sums
//   in a group: B wB, + D wD, + A wA, + C wC  (madd from the first product)
//   in the tail: A wA, + B wB, + C wC, + D wD
// rounded to nearest and saturated. Groups are 32 columns of 8-bit pixels
// or 8 ARGB pixels from column 0, as many as fit; the order shows in rare
// ties, so the group size is part of the result.
#include "lib/simd/image/base/raster_operation/resize/resample_rule.h"
#include "lib/simd/image/base/raster_operation/resize/resize_kernels.h"

namespace SIMD::Raster {

namespace {

using namespace ResizeRule;

struct BilinearTap {
    std::int32_t first, second;
    float weight;
};

inline BilinearTap bilinearTap(std::int32_t i, float scale, std::int32_t last)
{
    const float p = float(i) * scale;
    const float whole = std::floor(p);
    std::int32_t first = Block::truncateToInt32(whole);
    first = first > last ? last : first;
    const std::int32_t second = first + 1 > last ? last : first + 1;
    return {first, second, p - whole};
}

inline float groupSum(float a, float b, float c, float d, float wA, float wB, float wC, float wD)
{
    return madd(c, wC, madd(a, wA, madd(d, wD, b * wB)));
}

inline float tailSum(float a, float b, float c, float d, float wA, float wB, float wC, float wD)
{
    return madd(d, wD, madd(c, wC, madd(b, wB, a * wA)));
}

template <class Pixel>
void bilinearRows(ImageSource<Pixel, 1>& dst, const ImageSource<Pixel, 1>& src, std::int32_t first, std::int32_t end)
{
    constexpr std::int32_t group = sizeof(Pixel) == 1 ? 32 : 8;
    constexpr int channels = int(sizeof(Pixel));
    const std::int32_t width = dst.width();
    const std::int32_t groupEnd = width / group * group;
    const float scaleX = axisScale(src.width(), width);
    const float scaleY = axisScale(src.height(), dst.height());
    std::vector<BilinearTap> columns(static_cast<std::size_t>(width));
    for (std::int32_t x = 0; x < width; ++x)
        columns[std::size_t(x)] = bilinearTap(x, scaleX, src.width() - 1);
    for (std::int32_t y = first; y < end; ++y) {
        const BilinearTap row = bilinearTap(y, scaleY, src.height() - 1);
        const Pixel* top = src.row(row.first);
        const Pixel* bottom = src.row(row.second);
        const float wTop = 1.0f - row.weight, wBottom = row.weight;
        Pixel* out = dst.row(y);
        for (std::int32_t x = 0; x < width; ++x) {
            const BilinearTap& column = columns[std::size_t(x)];
            const float left = 1.0f - column.weight, right = column.weight;
            const float wA = left * wTop, wB = right * wTop, wC = left * wBottom, wD = right * wBottom;
            const Pixel pA = top[column.first], pB = top[column.second];
            const Pixel pC = bottom[column.first], pD = bottom[column.second];
            std::uint32_t value = 0;
            for (int c = 0; c < channels; ++c) {
                const int shift = 8 * c;
                const float a = float((pA >> shift) & 0xFF), b = float((pB >> shift) & 0xFF);
                const float cc = float((pC >> shift) & 0xFF), d = float((pD >> shift) & 0xFF);
                const float sum =
                    x < groupEnd ? groupSum(a, b, cc, d, wA, wB, wC, wD) : tailSum(a, b, cc, d, wA, wB, wC, wD);
                value |= saturatedByte(sum) << shift;
            }
            out[x] = Pixel(value);
        }
    }
}

} // namespace

void resize8KernelType1(ImageSource8& dst, const ImageSource8& src, const std::int32_t& first, const std::int32_t& end)
{
    bilinearRows(dst, src, first, end);
}

void resizeKernelType1(ImageSource32& dst, const ImageSource32& src, const std::int32_t& first, const std::int32_t& end)
{
    bilinearRows(dst, src, first, end);
}

} // namespace SIMD::Raster
