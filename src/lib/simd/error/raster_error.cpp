/*
 * Turns a failed argument check into an exception. The row checks run in a fixed order and stop at
 * the first failure, so a call with several bad arguments reports just one. Nothing is written
 * before a throw, and a return means every check passed.
 */
#include "lib/simd/error/raster_error.h"

#include <stdexcept>
#include <string>

namespace SIMD {

void throwRasterError(const char* operation, const std::int32_t& line, const char* condition)
{
    // Composed per call: two threads may raise errors at the same time.
    std::string text(operation ? operation : "");
    text += " (";
    text += std::to_string(line);
    text += ") : ";
    // A null operation or condition becomes empty text, since building a std::string from null is
    // undefined. "simd", 42 and "width <= 0" give "simd (42) : width <= 0".
    text += condition ? condition : "";
    throw std::invalid_argument(text);
}

void checkDestinationRowArgs(const void* dstY0, std::int32_t dst_stribe, std::int64_t abs_dst_stribe,
                             std::int64_t dst_line_byte, std::int32_t width, std::int32_t height, std::int32_t line)
{
    if (!dstY0)
        throwRasterError("simd", line, "!dstY0");
    if (dst_stribe == 0)
        throwRasterError("simd", line, "dst_stribe == 0u");
    if (width <= 0)
        throwRasterError("simd", line, "width <= 0");
    if (height <= 0)
        throwRasterError("simd", line, "height <= 0");
    // Compares the absolute stride, so bottom-up rows pass; equality is accepted, meaning rows
    // with no padding.
    if (abs_dst_stribe < dst_line_byte)
        throwRasterError("simd", line, "abs_dst_stribe < dst_line_byte");
}

void checkRowCopyArgs(const void* dstY0, const std::int32_t& dst_stribe, const std::int32_t& abs_dst_stribe,
                      const std::int32_t& dst_line_byte, const void* srcY0, const std::int32_t& src_stribe,
                      const std::int32_t& abs_src_stribe, const std::int32_t& src_line_byte, const std::int32_t& width,
                      const std::int32_t& height, const std::int32_t& line)
{
    // Destination first: its width and height tests also serve the source half, which has none.
    checkDestinationRowArgs(dstY0, dst_stribe, abs_dst_stribe, dst_line_byte, width, height, line);
    checkSourceRowArgs(srcY0, src_stribe, abs_src_stribe, src_line_byte, line);
}

void checkSourceRowArgs(const void* srcY0, std::int32_t src_stribe, std::int64_t abs_src_stribe,
                        std::int64_t src_line_byte, std::int32_t line)
{
    if (!srcY0)
        throwRasterError("simd", line, "!srcY0");
    if (src_stribe == 0)
        throwRasterError("simd", line, "src_stribe == 0u");
    if (abs_src_stribe < src_line_byte)
        throwRasterError("simd", line, "abs_src_stribe < src_line_byte");
}

} // namespace SIMD
