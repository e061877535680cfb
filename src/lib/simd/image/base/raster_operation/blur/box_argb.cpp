#include "lib/simd/image/base/raster_operation/blur/box_argb.h"

#include "lib/simd/block/block32_float.h"
#include "lib/simd/coordinate/stripe_plan.h"
#include "lib/simd/image/base/raster_operation/blur/box_lines.h"

#include <algorithm>

namespace SIMD::Raster {

namespace {

std::uint32_t q(float value) { return std::uint32_t(std::clamp(Block::roundToInt32(value), 0, 255)); }

std::uint8_t* bytesOf(const ImageSource32& image, std::int32_t y)
{
    return reinterpret_cast<std::uint8_t*>(image.row(y));
}

// Column stripes of the image's columns, each worker given its first
// column and column count.
template <class Worker>
void columnStripes(const ImageSource32& image, Worker worker)
{
    const StripePlan plan(image.parallelFlag(), 0, image.width());
    plan.run(
        [&](const SIMD::ScanY& stripe, std::int32_t) { worker(stripe.top(), stripe.bottom() - stripe.top() + 1); });
}

} // namespace

void horizontalBoxPass(ImageSource32& work, const ImageSource32& image, const std::int32_t& radius)
{
    const float inv = 1.0f / float(2 * radius + 1);
    const StripePlan plan(work.parallelFlag(), 0, image.height());
    plan.run([&](const SIMD::ScanY& stripe, std::int32_t) {
        BoxRowSums<4> line(image.width(), radius);
        for (std::int32_t y = stripe.top(); y <= stripe.bottom(); ++y)
            boxBytesEven(line.sum(bytesOf(image, y)), 0, 4 * image.width(), inv, bytesOf(work, y));
    });
}

void verticalBoxPass(ImageSource32& image, const ImageSource32& work, const std::int32_t& radius)
{
    const float inv = 1.0f / float(2 * radius + 1);
    columnStripes(image, [&](std::int32_t first, std::int32_t n) {
        boxColumns(
            4 * n, work.height(), radius, [&](std::int32_t y) { return bytesOf(work, y) + 4 * first; },
            [&](std::int32_t y, const std::int32_t* sums) {
                boxBytesEven(sums, 0, 4 * n, inv, bytesOf(image, y) + 4 * first);
            });
    });
}

void verticalBoxPassKeepAlpha(ImageSource32& image, const ImageSource32& work, const std::int32_t& radius)
{
    const float inv = 1.0f / float(2 * radius + 1);
    columnStripes(image, [&](std::int32_t first, std::int32_t n) {
        boxColumns(
            4 * n, work.height(), radius, [&](std::int32_t y) { return bytesOf(work, y) + 4 * first; },
            [&](std::int32_t y, const std::int32_t* sums) {
                std::uint32_t* const out = image.row(y) + first;
                for (std::int32_t i = 0; i < n; ++i) {
                    if (out[i] == 0)
                        continue;
                    float v[4];
                    for (int c = 0; c < 4; ++c)
                        v[c] = float(sums[4 * i + c]) * inv;
                    if (v[3] < 255.0f) {
                        const float scale = 255.0f / v[3];
                        for (float& lane : v)
                            lane *= scale;
                    }
                    out[i] = (out[i] & 0xFF000000u) | q(v[0]) | q(v[1]) << 8 | q(v[2]) << 16;
                }
            });
    });
}

} // namespace SIMD::Raster
