// Raw pixel rows: copies, conversions, fills, channel masks and the red-blue
// swap, each row independent of the others so the rows can be shared out
// over worker threads in spans.
#include "lib/simd/image/base/raw_rows.h"

#include "lib/simd/block/row_walk.h"
#include "lib/simd/coordinate/open_mp.h"
#include "lib/simd/error/raster_error.h"

#include <cstddef>
#include <cstring>
#include <limits>

namespace SIMD {

namespace {

using Byte = std::uint8_t;

// Sizes of rows are compared in 64 bits: |INT32_MIN| and width times the
// pixel size need not fit in 32.
std::int64_t absoluteStride(std::int32_t stride) { return stride < 0 ? -std::int64_t(stride) : std::int64_t(stride); }

// The routines without a source check their destination only.
void checkRowArgs(const void* dstY0, std::int32_t dst_stribe, std::int32_t width, std::int32_t height,
                  std::int64_t dst_line_byte, std::int32_t line)
{
    checkDestinationRowArgs(dstY0, dst_stribe, absoluteStride(dst_stribe), dst_line_byte, width, height, line);
}

// Widening width before the product keeps large rows exact: 600,000,000 pixels of 4 bytes give
// 2,400,000,000, more than a 32-bit product can hold.
std::int64_t lineBytesOf(std::int32_t width, std::int32_t pixelBytes) { return std::int64_t(width) * pixelBytes; }

// y0 is the address of the top row, so a negative stride walks towards lower addresses: row 2 with
// a stride of -1024 starts 2048 bytes before y0.
Byte* rowAt(void* y0, std::int32_t stride, std::int32_t y)
{
    return static_cast<Byte*>(y0) + std::ptrdiff_t(y) * stride;
}

const Byte* rowAt(const void* y0, std::int32_t stride, std::int32_t y)
{
    return static_cast<const Byte*>(y0) + std::ptrdiff_t(y) * stride;
}

// Runs rowStep(y) for every row, split into spans through parallelFor when
// the caller allows it and there are at least two spans.
template <class RowStep>
void forEachRow(std::int32_t height, bool parallel, RowStep&& rowStep)
{
    // The count is read once, so the test and the split below work with the same number.
    const std::int32_t workers = coreCount().load();
    if (parallel && workers > 1) {
        std::vector<std::int32_t> spans;
        // The list holds boundaries, one more than there are spans, so three entries are the least
        // that give two spans. With 2 workers splitSpan yields [0, height], a single span, and the
        // rows run in the serial loop below.
        if (splitSpan(spans, height, workers) && spans.size() >= 3) {
            // The lambda holds spans and rowStep by reference, so both must outlive every call of
            // it. rowStep may run for different rows at the same time and must therefore write to
            // its own row only.
            parallelFor(std::int32_t(spans.size()) - 1, [&](std::int32_t i) {
                // A span excludes its end boundary, which is the start of the next one, so no row
                // is done twice.
                for (std::int32_t y = spans[std::size_t(i)]; y < spans[std::size_t(i) + 1]; ++y)
                    rowStep(y);
            });
            // Falling through to the serial loop would process every row again, which for
            // swapRedBlue would undo the swap.
            return;
        }
    }
    for (std::int32_t y = 0; y < height; ++y)
        rowStep(y);
}

// row is the lowest address of its row whatever the sign of the stride, so the padding follows the
// pixels in bottom-up images too. Five 24-bit pixels with a stride of -16 use 15 bytes, and the
// one byte at row + 15 is cleared.
void clearPadding(Byte* row, std::int64_t lineBytes, std::int32_t stride)
{
    const std::int64_t rowBytes = absoluteStride(stride);
    // Besides skipping rows without padding, the test keeps a negative difference from turning
    // into a huge size in the cast.
    if (rowBytes > lineBytes)
        std::memset(row + lineBytes, 0, std::size_t(rowBytes - lineBytes));
}

// Fills count elements from p with walkSpan: single elements up to the
// first 32-byte boundary, whole blocks while they lie inside the row, then
// single elements.
template <class Element>
void fillElements(Element* p, std::int32_t count, Element value)
{
    using namespace SIMD::Block;
    // The single stores and the block stores write the same value, so the result does not depend
    // on where the row starts. A 32-bit row that begins 8 bytes past a 32-byte boundary gets 6
    // single elements before its first block.
    const Block32 block = broadcast<Element>(value);
    walkSpan<pixelsPerBlock<Element>>(
        p, count, [&](std::int32_t x) { p[x] = value; }, [&](std::int32_t x) { storeAligned(p + x, block); });
}

// One body serves all three element sizes. width counts elements, not bytes, and line is only
// handed on to the argument checks.
template <class Element>
void fillRows(void* dstY0, std::int32_t dst_stribe, std::int32_t width, std::int32_t height, Element value,
              bool parallel, std::int32_t line)
{
    const std::int64_t lineBytes = lineBytesOf(width, sizeof(Element));
    // The check comes before the split, so bad arguments throw on the calling thread and before
    // any row is written.
    checkRowArgs(dstY0, dst_stribe, width, height, lineBytes, line);
    forEachRow(height, parallel, [&](std::int32_t y) {
        // Alignment has to be tested for each row, because the stride need not be a multiple of
        // the element size: with 8-byte elements and a stride of 12, an aligned row 0 is followed
        // by a misaligned row 1 and an aligned row 2.
        Byte* row = rowAt(dstY0, dst_stribe, y);
        // Rows that are not aligned to the element are filled byte-wise
        // through memcpy so no misaligned element access is made.
        if (reinterpret_cast<std::uintptr_t>(row) % alignof(Element) == 0) {
            fillElements(reinterpret_cast<Element*>(row), width, value);
        } else {
            for (std::int32_t x = 0; x < width; ++x)
                std::memcpy(row + std::size_t(x) * sizeof(Element), &value, sizeof(Element));
        }
        clearPadding(row, lineBytes, dst_stribe);
    });
}

// The copies and conversions: checks, split, then per row the pixel rule
// and, unless told otherwise, the padding cleared.
template <class PixelRule>
void convertRows(void* dstY0, std::int32_t dst_stribe, std::int32_t dstPixelBytes, const void* srcY0,
                 std::int32_t src_stribe, std::int32_t srcPixelBytes, std::int32_t width, std::int32_t height,
                 bool parallel, std::int32_t line, bool clearRest, PixelRule&& pixelRule)
{
    const std::int64_t dstLine = lineBytesOf(width, dstPixelBytes);
    const std::int64_t srcLine = lineBytesOf(width, srcPixelBytes);
    // The checks of checkRowCopyArgs, in its order, on the 64-bit sizes.
    checkDestinationRowArgs(dstY0, dst_stribe, absoluteStride(dst_stribe), dstLine, width, height, line);
    // Both checks precede the first write, so a call rejected here leaves the destination
    // untouched.
    checkSourceRowArgs(srcY0, src_stribe, absoluteStride(src_stribe), srcLine, line);
    forEachRow(height, parallel, [&](std::int32_t y) {
        // Destination and source advance by their own strides, so rows are paired by their place
        // in the picture. A top-down source with stride 64 and a bottom-up destination with stride
        // -64 therefore copy without turning the image over in view.
        Byte* d = rowAt(dstY0, dst_stribe, y);
        const Byte* s = rowAt(srcY0, src_stribe, y);
        // The rule receives the width in pixels and must write exactly width times dstPixelBytes
        // bytes; the padding step relies on the pixels ending there.
        pixelRule(d, s, width);
        if (clearRest)
            clearPadding(d, dstLine, dst_stribe);
    });
}

// memcpy requires that the two rows do not overlap. The count equals the width because both
// callers pass a pixel size of 1.
void copyBytes(Byte* d, const Byte* s, std::int32_t bytes) { std::memcpy(d, s, std::size_t(bytes)); }

// All four bytes count, so opaque black, whose fourth byte is 255, is not a zero pixel.
bool isAllZeroPixel(const Byte* p) { return (p[0] | p[1] | p[2] | p[3]) == 0; }

} // namespace

// Traced for length 10 and parts 4: the step is 10 / 3 = 3, the loop records the starts 0, 3 and
// 6, and the closing 10 gives [0, 3, 6, 10]. The last span takes the leftover row and has 4 rows
// instead of 3.
bool splitSpan(std::vector<std::int32_t>& list, const std::int32_t& length, const std::int32_t& parts)
{
    // Clearing first drops the boundaries of an earlier use and makes every false return leave an
    // empty list.
    list.clear();
    // Refusing parts of 1 also keeps the divisor parts - 1 from being 0.
    if (length <= 0 || parts <= 1)
        return false;
    const std::int32_t step = length / (parts - 1);
    // A step of 0, as for 3 rows and 8 parts, would never reduce remaining and the loop below
    // would not end. A step of 1 would give spans of single rows.
    if (step <= 1)
        return false;
    std::int32_t position = 0;
    std::int32_t remaining = length;
    // Only whole steps get a start of their own; a remainder shorter than step is joined to the
    // span before it by the final boundary.
    while (remaining >= step) {
        list.push_back(position);
        position += step;
        remaining -= step;
    }
    if (list.empty())
        return false;
    if (list.back() != length)
        list.push_back(length);
    return true;
}

void copyRawRows(void* dstY0, const std::int32_t& dst_stribe, const void* srcY0, const std::int32_t& src_stribe,
                 const std::int32_t& lineBytes, const std::int32_t& height, const bool& parallel)
{
    // With a pixel size of 1 on both sides the width is the byte count, so rows of any pixel
    // format can be copied.
    convertRows(dstY0, dst_stribe, 1, srcY0, src_stribe, 1, lineBytes, height, parallel, 465, true, copyBytes);
}

namespace RawRows {

void copyRowsKeepingRest(void* dstY0, const std::int32_t& dst_stribe, const void* srcY0, const std::int32_t& src_stribe,
                         const std::int32_t& lineBytes, const std::int32_t& height, const bool& parallel)
{
    // The false for clearRest is the one difference from copyRawRows; clearing here would wipe
    // pixels to the right of the copied part.
    convertRows(dstY0, dst_stribe, 1, srcY0, src_stribe, 1, lineBytes, height, parallel, 465, false, copyBytes);
}

} // namespace RawRows

void convertRawRows8To24(void* dstY0, const std::int32_t& dst_stribe, const void* srcY0, const std::int32_t& src_stribe,
                         const std::int32_t& width, const std::int32_t& height, const bool& parallel)
{
    convertRows(dstY0, dst_stribe, 3, srcY0, src_stribe, 1, width, height, parallel, 481, true,
                [](Byte* d, const Byte* s, std::int32_t w) {
                    // The byte is repeated in all three channels as a grey level; no palette is
                    // consulted.
                    for (std::int32_t x = 0; x < w; ++x, d += 3)
                        d[0] = d[1] = d[2] = s[x];
                });
}

void convertRawRows8To32(void* dstY0, const std::int32_t& dst_stribe, const void* srcY0, const std::int32_t& src_stribe,
                         const std::int32_t& width, const std::int32_t& height, const bool& parallel)
{
    convertRows(dstY0, dst_stribe, 4, srcY0, src_stribe, 1, width, height, parallel, 497, true,
                [](Byte* d, const Byte* s, std::int32_t w) {
                    for (std::int32_t x = 0; x < w; ++x, d += 4) {
                        d[0] = d[1] = d[2] = s[x];
                        // The fourth byte is 0, not 255, so a source byte of 0 becomes an all-zero
                        // pixel, and the 32-to-24 conversions turn such a pixel white.
                        d[3] = 0;
                    }
                });
}

void convertRawRows24To8(void* dstY0, const std::int32_t& dst_stribe, const void* srcY0, const std::int32_t& src_stribe,
                         const std::int32_t& width, const std::int32_t& height, const bool& parallel)
{
    convertRows(dstY0, dst_stribe, 1, srcY0, src_stribe, 3, width, height, parallel, 513, true,
                [](Byte* d, const Byte* s, std::int32_t w) {
                    // Byte 0 alone is taken, with no weighting of the channels: the pixel (10,
                    // 200, 30) becomes 10.
                    for (std::int32_t x = 0; x < w; ++x, s += 3)
                        d[x] = s[0];
                });
}

void convertRawRows24To32(void* dstY0, const std::int32_t& dst_stribe, const void* srcY0,
                          const std::int32_t& src_stribe, const std::int32_t& width, const std::int32_t& height,
                          const bool& parallel)
{
    convertRows(dstY0, dst_stribe, 4, srcY0, src_stribe, 3, width, height, parallel, 529, true,
                [](Byte* d, const Byte* s, std::int32_t w) {
                    for (std::int32_t x = 0; x < w; ++x, d += 4, s += 3) {
                        d[0] = s[0];
                        d[1] = s[1];
                        d[2] = s[2];
                        // Black gives four zero bytes here, so sending the result back through
                        // convertRawRows32To24 yields white, not black.
                        d[3] = 0;
                    }
                });
}

void convertRawRows24To24Swap(void* dstY0, const std::int32_t& dst_stribe, const void* srcY0,
                              const std::int32_t& src_stribe, const std::int32_t& width, const std::int32_t& height,
                              const bool& parallel)
{
    convertRows(dstY0, dst_stribe, 3, srcY0, src_stribe, 3, width, height, parallel, 545, true,
                [](Byte* d, const Byte* s, std::int32_t w) {
                    // Source and destination must be different memory, since d[0] is written
                    // before s[0] is read. swapRedBlue is the routine that works in place, on
                    // 32-bit pixels.
                    for (std::int32_t x = 0; x < w; ++x, d += 3, s += 3) {
                        d[0] = s[2];
                        d[1] = s[1];
                        d[2] = s[0];
                    }
                });
}

void convertRawRows32To8(void* dstY0, const std::int32_t& dst_stribe, const void* srcY0, const std::int32_t& src_stribe,
                         const std::int32_t& width, const std::int32_t& height, const bool& parallel)
{
    convertRows(dstY0, dst_stribe, 1, srcY0, src_stribe, 4, width, height, parallel, 561, true,
                [](Byte* d, const Byte* s, std::int32_t w) {
                    // The result is the inverted fourth byte and the colour bytes are ignored: 255
                    // gives 0, 0 gives 255 and 200 gives 55.
                    for (std::int32_t x = 0; x < w; ++x, s += 4)
                        d[x] = static_cast<Byte>(255 - s[3]);
                });
}

void convertRawRows32To24Swap(void* dstY0, const std::int32_t& dst_stribe, const void* srcY0,
                              const std::int32_t& src_stribe, const std::int32_t& width, const std::int32_t& height,
                              const bool& parallel)
{
    // A pixel of four zero bytes (transparent black) becomes white.
    convertRows(dstY0, dst_stribe, 3, srcY0, src_stribe, 4, width, height, parallel, 577, true,
                [](Byte* d, const Byte* s, std::int32_t w) {
                    for (std::int32_t x = 0; x < w; ++x, d += 3, s += 4) {
                        // The fourth byte takes part in the test, so (0, 0, 0, 255) stays black
                        // and only (0, 0, 0, 0) turns white.
                        if (isAllZeroPixel(s)) {
                            d[0] = d[1] = d[2] = 255;
                        } else {
                            d[0] = s[2];
                            d[1] = s[1];
                            d[2] = s[0];
                        }
                    }
                });
}

void convertRawRows32To24(void* dstY0, const std::int32_t& dst_stribe, const void* srcY0,
                          const std::int32_t& src_stribe, const std::int32_t& width, const std::int32_t& height,
                          const bool& parallel)
{
    convertRows(dstY0, dst_stribe, 3, srcY0, src_stribe, 4, width, height, parallel, 593, true,
                [](Byte* d, const Byte* s, std::int32_t w) {
                    // Same white rule as the swapping variant, but the channels keep their order.
                    // Any other pixel simply loses its fourth byte, without being blended by it.
                    for (std::int32_t x = 0; x < w; ++x, d += 3, s += 4) {
                        if (isAllZeroPixel(s)) {
                            d[0] = d[1] = d[2] = 255;
                        } else {
                            d[0] = s[0];
                            d[1] = s[1];
                            d[2] = s[2];
                        }
                    }
                });
}

void maskRawRows32(void* dstY0, const std::int32_t& dst_stribe, const std::int32_t& width, const std::int32_t& height,
                   const std::uint32_t& mask, const bool& parallel)
{
    checkRowArgs(dstY0, dst_stribe, width, height, std::int64_t(width) * 4, 636);
    // A mask of all ones changes nothing. The return stands after the check so that bad arguments
    // throw for this mask as well.
    if (mask == 0xFFFFFFFFu)
        return;
    forEachRow(height, parallel, [&](std::int32_t y) {
        Byte* row = rowAt(dstY0, dst_stribe, y);
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint32_t pixel;
            // Going through memcpy allows rows that are not aligned to 4 bytes. The mask meets the
            // pixel in the machine's byte order: on a little-endian machine 0x00FFFFFF clears byte
            // 3.
            std::memcpy(&pixel, row + std::size_t(x) * 4, 4);
            pixel &= mask;
            std::memcpy(row + std::size_t(x) * 4, &pixel, 4);
        }
    });
}

void swapRedBlue(void* dstY0, const std::int32_t& dst_stribe, const std::int32_t& width, const std::int32_t& height,
                 const bool& parallel)
{
    checkRowArgs(dstY0, dst_stribe, width, height, std::int64_t(width) * 4, 780);
    forEachRow(height, parallel, [&](std::int32_t y) {
        Byte* p = rowAt(dstY0, dst_stribe, y);
        for (std::int32_t x = 0; x < width; ++x, p += 4) {
            // The saved byte makes the exchange work in place; bytes 1 and 3 are not touched, and
            // a second call restores the row.
            const Byte blue = p[0];
            p[0] = p[2];
            p[2] = blue;
        }
    });
}

void fillRawRows8(void* dstY0, const std::int32_t& dst_stribe, const std::int32_t& width, const std::int32_t& height,
                  const std::uint8_t& value, const bool& parallel)
{
    fillRows<std::uint8_t>(dstY0, dst_stribe, width, height, value, parallel, 154);
}

void fillRawRows32(void* dstY0, const std::int32_t& dst_stribe, const std::int32_t& width, const std::int32_t& height,
                   const std::uint32_t& value, const bool& parallel)
{
    fillRows<std::uint32_t>(dstY0, dst_stribe, width, height, value, parallel, 166);
}

void fillRawRows64(void* dstY0, const std::int32_t& dst_stribe, const std::int32_t& width, const std::int32_t& height,
                   const std::uint64_t& value, const bool& parallel)
{
    // width counts 8-byte elements here, so a width of 10 fills 80 bytes of each row.
    fillRows<std::uint64_t>(dstY0, dst_stribe, width, height, value, parallel, 178);
}

} // namespace SIMD
