// The two row walks of the block kernels. walkRow is the walk of every
// kernel that works on destination rows (the rectangle-list families, through
// rectKernel); walkSpan is the walk of the copies between an image and raw
// rows (the load and store family, the raw-row fills).
//
// walkRow: single pixels from left up to the first 32-byte boundary of the
// destination row, then 32-byte blocks in groups of
// sixteen, four and one while a group starts below right minus its width,
// then single pixels up to right. So the body never reaches the last two
// columns, and no block covers a pixel outside left..right.
//
// Include it only from .cpp files of src/lib/simd (it includes block32.h).
#pragma once

#include "lib/simd/block/block32.h"

namespace SIMD::Block {
inline namespace CELVANE_BLOCK_LEVEL {

// pixelStep(x) handles the single pixel x; blockStep(x) the aligned block
// that starts at x.
template <class Pixel, class PixelStep, class BlockStep>
inline void walkRow(Pixel* row, std::int32_t left, std::int32_t right, PixelStep&& pixelStep, BlockStep&& blockStep)
{
    constexpr std::int64_t width = pixelsPerBlock<Pixel>;
    const std::int64_t last = right;
    std::int64_t x = left;
    while (x <= last && !isBlockAligned(row + x)) {
        pixelStep(static_cast<std::int32_t>(x));
        ++x;
    }
    while (x < last - 16 * width) {
        for (int i = 0; i < 16; ++i)
            blockStep(static_cast<std::int32_t>(x + i * width));
        x += 16 * width;
    }
    while (x < last - 4 * width) {
        for (int i = 0; i < 4; ++i)
            blockStep(static_cast<std::int32_t>(x + i * width));
        x += 4 * width;
    }
    while (x < last - width) {
        blockStep(static_cast<std::int32_t>(x));
        x += width;
    }
    while (x <= last) {
        pixelStep(static_cast<std::int32_t>(x));
        ++x;
    }
}

// The walk of the row copies between an image and raw rows, over count
// pixels from the start of a span: single pixels until the image side is
// 32-byte aligned, groups of sixteen blocks of BlockPixels pixels while
// they fit, single blocks while one fits, then single pixels. pixelStep(i)
// and blockStep(i) take the pixel index i within the span.
template <std::int32_t BlockPixels, class Pixel, class PixelStep, class BlockStep>
inline void walkSpan(const Pixel* imageSide, std::int32_t count, PixelStep&& pixelStep, BlockStep&& blockStep)
{
    std::int32_t i = 0;
    while (i < count && !isBlockAligned(imageSide + i))
        pixelStep(i++);
    while (count - i >= 16 * BlockPixels) {
        for (std::int32_t k = 0; k < 16; ++k)
            blockStep(i + k * BlockPixels);
        i += 16 * BlockPixels;
    }
    while (count - i >= BlockPixels) {
        blockStep(i);
        i += BlockPixels;
    }
    while (i < count)
        pixelStep(i++);
}

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Block
