// The error form of the raster library's argument checks: a
// std::invalid_argument whose text is "name (line) : condition". The number
// in it is the check's fixed code where the check has one, else the source
// line of the check.
#pragma once

#include <cstdint>

namespace SIMD {

// Throws std::invalid_argument carrying "operation (line) : condition".
[[noreturn]] void throwRasterError(const char* operation, const std::int32_t& line, const char* condition);

// The destination half of checkRowCopyArgs, for the row routines that have
// no source: the first five checks, in the same order and texts.
void checkDestinationRowArgs(const void* dstY0, std::int32_t dst_stribe, std::int64_t abs_dst_stribe,
                             std::int64_t dst_line_byte, std::int32_t width, std::int32_t height, std::int32_t line);

// The source half of checkRowCopyArgs: its last three checks.
void checkSourceRowArgs(const void* srcY0, std::int32_t src_stribe, std::int64_t abs_src_stribe,
                        std::int64_t src_line_byte, std::int32_t line);

// The shared check of the raw-row copies and conversions. Strides may be
// negative (bottom-up rows); the callers pass their absolute values beside
// them and the bytes of pixels a row holds on each side. The first failing
// check throws under the name "simd" with the caller's line.
void checkRowCopyArgs(const void* dstY0, const std::int32_t& dst_stribe, const std::int32_t& abs_dst_stribe,
                      const std::int32_t& dst_line_byte, const void* srcY0, const std::int32_t& src_stribe,
                      const std::int32_t& abs_src_stribe, const std::int32_t& src_line_byte, const std::int32_t& width,
                      const std::int32_t& height, const std::int32_t& line);

} // namespace SIMD
