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

// The column walk of the left and right extent searches over the columns
// left..right of a rectangle whose top row is topRow. A left walk (Forward)
// goes from left: single columns until the block's first pixel in topRow
// is 32-byte aligned, blocks while a whole block fits (x + W - 1 <= right),
// single columns after. A right walk is its mirror image from right (a
// block x - W + 1 .. x while x - W + 1 >= left). Before each step stop(x)
// is asked with the step's search-side column x (a block's first column
// going left to right, its last going right to left); true ends the walk.
// columnStep(x) handles the single column x, blockStep(first) the block of
// W columns from first; W is the pixels of one block.
template <bool Forward, class Pixel, class Stop, class ColumnStep, class BlockStep>
inline void walkColumns(const Pixel* topRow, std::int32_t left, std::int32_t right, Stop&& stop,
                        ColumnStep&& columnStep, BlockStep&& blockStep)
{
    constexpr std::int64_t width = pixelsPerBlock<Pixel>;
    if constexpr (Forward) {
        std::int64_t x = left;
        for (; x <= right && !isBlockAligned(topRow + x); ++x) {
            if (stop(std::int32_t(x)))
                return;
            columnStep(std::int32_t(x));
        }
        for (; x + width - 1 <= right; x += width) {
            if (stop(std::int32_t(x)))
                return;
            blockStep(std::int32_t(x));
        }
        for (; x <= right; ++x) {
            if (stop(std::int32_t(x)))
                return;
            columnStep(std::int32_t(x));
        }
    } else {
        std::int64_t x = right;
        for (; x >= left && !isBlockAligned(topRow + x + 1); --x) {
            if (stop(std::int32_t(x)))
                return;
            columnStep(std::int32_t(x));
        }
        for (; x - width + 1 >= left; x -= width) {
            if (stop(std::int32_t(x)))
                return;
            blockStep(std::int32_t(x - width + 1));
        }
        for (; x >= left; --x) {
            if (stop(std::int32_t(x)))
                return;
            columnStep(std::int32_t(x));
        }
    }
}

} // namespace CELVANE_BLOCK_LEVEL
} // namespace SIMD::Block
