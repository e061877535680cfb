// Routines on raw pixel rows: memory described by the address of its top
// row, a signed stride in bytes (negative for bottom-up rows), a width and a
// height. They copy, convert, fill, mask and reorder rows; argument errors
// throw std::invalid_argument under the name "simd". With the parallel flag
// set and more than one worker the rows are shared out over worker threads.
// Row offsets are formed in 64 bits.
#pragma once

#include <cstdint>
#include <vector>

namespace SIMD {

// Copies lineBytes bytes of each row; the destination's bytes from lineBytes
// up to |dst_stribe| (its padding) become 0.
void copyRawRows(void* dstY0, const std::int32_t& dst_stribe, const void* srcY0, const std::int32_t& src_stribe,
                 const std::int32_t& lineBytes, const std::int32_t& height, const bool& parallel);

// Pixel conversions between 8-, 24- and 32-bit rows (bytes B, G, R[, A]);
// the destination's padding becomes 0.
void convertRawRows8To24(void* dstY0, const std::int32_t& dst_stribe, const void* srcY0, const std::int32_t& src_stribe,
                         const std::int32_t& width, const std::int32_t& height, const bool& parallel);
void convertRawRows8To32(void* dstY0, const std::int32_t& dst_stribe, const void* srcY0, const std::int32_t& src_stribe,
                         const std::int32_t& width, const std::int32_t& height, const bool& parallel);
void convertRawRows24To8(void* dstY0, const std::int32_t& dst_stribe, const void* srcY0, const std::int32_t& src_stribe,
                         const std::int32_t& width, const std::int32_t& height, const bool& parallel);
void convertRawRows24To32(void* dstY0, const std::int32_t& dst_stribe, const void* srcY0,
                          const std::int32_t& src_stribe, const std::int32_t& width, const std::int32_t& height,
                          const bool& parallel);
void convertRawRows24To24Swap(void* dstY0, const std::int32_t& dst_stribe, const void* srcY0,
                              const std::int32_t& src_stribe, const std::int32_t& width, const std::int32_t& height,
                              const bool& parallel);
void convertRawRows32To8(void* dstY0, const std::int32_t& dst_stribe, const void* srcY0, const std::int32_t& src_stribe,
                         const std::int32_t& width, const std::int32_t& height, const bool& parallel);
void convertRawRows32To24Swap(void* dstY0, const std::int32_t& dst_stribe, const void* srcY0,
                              const std::int32_t& src_stribe, const std::int32_t& width, const std::int32_t& height,
                              const bool& parallel);
void convertRawRows32To24(void* dstY0, const std::int32_t& dst_stribe, const void* srcY0,
                          const std::int32_t& src_stribe, const std::int32_t& width, const std::int32_t& height,
                          const bool& parallel);

// Every 32-bit pixel becomes pixel AND mask; padding is left alone.
void maskRawRows32(void* dstY0, const std::int32_t& dst_stribe, const std::int32_t& width, const std::int32_t& height,
                   const std::uint32_t& mask, const bool& parallel);

// Exchanges bytes 0 and 2 of every 32-bit pixel; padding is left alone.
void swapRedBlue(void* dstY0, const std::int32_t& dst_stribe, const std::int32_t& width, const std::int32_t& height,
                 const bool& parallel);

// Every pixel (or 8-byte element) gets the value; the padding becomes 0.
void fillRawRows8(void* dstY0, const std::int32_t& dst_stribe, const std::int32_t& width, const std::int32_t& height,
                  const std::uint8_t& value, const bool& parallel);
void fillRawRows32(void* dstY0, const std::int32_t& dst_stribe, const std::int32_t& width, const std::int32_t& height,
                   const std::uint32_t& value, const bool& parallel);
void fillRawRows64(void* dstY0, const std::int32_t& dst_stribe, const std::int32_t& width, const std::int32_t& height,
                   const std::uint64_t& value, const bool& parallel);

// Boundaries of spans of length / (parts - 1) rows, the last one taking the
// rest: [0, step, 2 step, ..., length]. False, with the list empty, when
// there is nothing to split (length <= 0, parts <= 1, or a step of 1 row).
bool splitSpan(std::vector<std::int32_t>& list, const std::int32_t& length, const std::int32_t& parts);

namespace RawRows {

// The row copy of the image buffer's copyPixelsFrom: the checks and the row
// split of copyRawRows, but the destination bytes after lineBytes
// keep their values, because there they are pixels of a wider destination.
void copyRowsKeepingRest(void* dstY0, const std::int32_t& dst_stribe, const void* srcY0, const std::int32_t& src_stribe,
                         const std::int32_t& lineBytes, const std::int32_t& height, const bool& parallel);

} // namespace RawRows

} // namespace SIMD
