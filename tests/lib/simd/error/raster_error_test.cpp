/*
 * Checks the text of the exceptions raised for bad arguments and the order in which row-copy
 * arguments are tested. The helper invalidArgumentText runs a callable and returns the message it
 * throws, or an empty string when nothing is thrown, so the expectations compare plain strings.
 * One test raises from two threads at once to show that the messages do not mix.
 */
#include "lib/simd/error/raster_error.h"

#include "lib/simd/support/raster_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

using RasterTest::invalidArgumentText;

TEST(RasterError, TextJoinsNameLineAndCondition)
{
    EXPECT_EQ(invalidArgumentText([] { SIMD::throwRasterError("simd", 465, "width <= 0"); }),
              "simd (465) : width <= 0");
    EXPECT_EQ(invalidArgumentText([] { SIMD::throwRasterError("ImageBase", 129, "!isValid(rect)"); }),
              "ImageBase (129) : !isValid(rect)");
    EXPECT_EQ(invalidArgumentText([] { SIMD::throwRasterError("x", -7, "c"); }), "x (-7) : c");
}

TEST(RasterError, ThreadsRaisingAtOnceEachGetTheirOwnText)
{
    std::string first, second;
    // Stops at the first wrong text and leaves it in out, so the comparison after the joins
    // reports it from the main thread.
    auto raise = [](const char* name, std::int32_t line, std::string& out) {
        for (int i = 0; i < 2000; ++i) {
            out = invalidArgumentText([&] { SIMD::throwRasterError(name, line, name); });
            if (out != std::string(name) + " (" + std::to_string(line) + ") : " + name)
                return;
        }
    };
    // std::thread copies its arguments, so std::ref is needed for the text to reach the local
    // string.
    std::thread a(raise, "firstOperation", 11, std::ref(first));
    std::thread b(raise, "secondOperation", 22, std::ref(second));
    // Both joins must come before the strings are read, as the threads write them until they end.
    a.join();
    b.join();
    EXPECT_EQ(first, "firstOperation (11) : firstOperation");
    EXPECT_EQ(second, "secondOperation (22) : secondOperation");
}

TEST(RasterError, RowCopyChecksInOrderFirstFailureWins)
{
    char dst[64], src[64];
    // Several rows break more than one rule to fix the order: the first has a null destination and
    // a width of 0 yet reports the destination, and a zero stride is named before the stride is
    // found too short.
    struct Case {
        const void* dst;
        std::int32_t dstStride, absDst, dstLine;
        const void* src;
        std::int32_t srcStride, absSrc, srcLine, width, height;
        const char* expected;
    } cases[] = {
        {nullptr, 64, 64, 64, src, 64, 64, 64, 0, 1, "simd (465) : !dstY0"},
        {dst, 0, 0, 64, src, 64, 64, 64, 16, 1, "simd (465) : dst_stribe == 0u"},
        {dst, 64, 64, 64, src, 64, 64, 64, 0, 0, "simd (465) : width <= 0"},
        {dst, 64, 64, 64, src, 64, 64, 64, 16, -1, "simd (465) : height <= 0"},
        {dst, -60, 60, 64, src, 64, 64, 64, 16, 1, "simd (465) : abs_dst_stribe < dst_line_byte"},
        {dst, 64, 64, 64, nullptr, 0, 0, 64, 16, 1, "simd (465) : !srcY0"},
        {dst, 64, 64, 64, src, 0, 0, 64, 16, 1, "simd (465) : src_stribe == 0u"},
        {dst, 64, 64, 64, src, -32, 32, 64, 16, 1, "simd (465) : abs_src_stribe < src_line_byte"},
        {dst, -64, 64, 64, src, -64, 64, 64, 16, 1, ""},
    };
    for (const Case& c : cases) {
        // The last row expects no exception: a stride of -64 is accepted because its absolute
        // value covers the 64 bytes of a line.
        EXPECT_EQ(invalidArgumentText([&] {
                      SIMD::checkRowCopyArgs(c.dst, c.dstStride, c.absDst, c.dstLine, c.src, c.srcStride, c.absSrc,
                                             c.srcLine, c.width, c.height, 465);
                  }),
                  c.expected);
    }
}
