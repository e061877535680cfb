/*
 * Checks the raw row routines by comparing whole memory blocks, not just pixels, so a stray write
 * before, between or after the rows fails the test. Each block starts with seeded random bytes and
 * keeps a copy of them; the expected result is that copy with a plain scalar rule applied row by
 * row. Fills, copies, conversions, masks and swaps go through this comparison, the fills and
 * conversions with one worker and with eight. Argument errors are compared by their full text,
 * which includes a number tied to the routine.
 */
#include "lib/simd/image/base/raw_rows.h"

#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <limits>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

using RasterTest::invalidArgumentText;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The same size and seed give the same bytes, so a failure can be repeated.
Bytes randomBytes(std::size_t n, unsigned seed)
{
    RasterTest::Random random(seed);
    Bytes b(n);
    for (auto& v : b)
        v = static_cast<std::uint8_t>(random());
    return b;
}

// Rows described inside a byte vector with a guard band before and after,
// so writes outside the rows show up; a negative stride starts at the last
// memory row.
struct RawRows {
    // guard has to be declared before memory, and memory before original, because members are
    // initialised in declaration order and each uses the one before it. The offset widens both
    // guards and shifts the first row, which varies its alignment.
    RawRows(std::int32_t stride, std::int32_t height, std::size_t offset, unsigned seed)
        : stride(stride), height(height), guard(64 + offset),
          memory(randomBytes(guard * 2 + std::size_t(std::abs(stride)) * height, seed)), original(memory)
    {
    }
    std::uint8_t* y0()
    {
        std::uint8_t* first = memory.data() + guard;
        // With a negative stride row 0 lies last in memory: stride -32 and height 40 put it 32 *
        // 39 = 1248 bytes after the front guard.
        return stride > 0 ? first : first + std::size_t(-stride) * (height - 1);
    }
    // The product is taken in ptrdiff_t and keeps its sign, so a negative stride walks back
    // towards the front guard.
    std::uint8_t* row(std::int32_t y) { return y0() + std::ptrdiff_t(y) * stride; }
    std::int32_t stride, height;
    std::size_t guard;
    Bytes memory, original;
};

// The expected memory after a routine wrote rows: the pixel rule inside each
// row, the padding either zero or kept, the rest untouched.
template <class Rule>
Bytes expectedAfter(RawRows& dst, RawRows* src, std::int32_t lineBytes, bool padding0, Rule rule)
{
    // Starts from original, not from memory, which the routine has already changed. A test that
    // edits memory beforehand must therefore refresh original first.
    Bytes expected = dst.original;
    // Kept as an offset because the rows are rebuilt in a separate copy, where pointers into
    // dst.memory don't apply.
    const std::ptrdiff_t base = dst.y0() - dst.memory.data();
    const std::ptrdiff_t srcBase = src ? src->y0() - src->memory.data() : 0;
    for (std::int32_t y = 0; y < dst.height; ++y) {
        std::uint8_t* d = expected.data() + base + std::ptrdiff_t(y) * dst.stride;
        // Without a source the rule receives a null s and must ignore it.
        const std::uint8_t* s = src ? src->original.data() + srcBase + std::ptrdiff_t(y) * src->stride : nullptr;
        rule(d, s);
        // Needs a stride of at least lineBytes in magnitude, or the size would wrap. A row of 4
        // bytes with stride 8 gets 4 zero bytes; an exact stride gets none.
        if (padding0)
            std::memset(d + lineBytes, 0, std::size_t(std::abs(dst.stride) - lineBytes));
    }
    return expected;
}

} // namespace

TEST(RawRows, SplitSpan)
{
    // The successful cases agree with a step of length / (parts - 1) and a last piece that takes
    // the remainder. For 1000 and 8 the step is 142, giving seven pieces, the last from 852 to
    // 1000. For 11 and 5 the step is 2, giving five pieces.
    struct Case {
        int length, parts;
        bool result;
        std::vector<std::int32_t> list;
    } cases[] = {
        {10, 4, true, {0, 3, 6, 10}},
        {11, 5, true, {0, 2, 4, 6, 8, 11}},
        {100, 2, true, {0, 100}},
        {5, 4, false, {}},
        {0, 4, false, {}},
        {10, 1, false, {}},
        {1000, 8, true, {0, 142, 284, 426, 568, 710, 852, 1000}},
    };
    for (const Case& c : cases) {
        // The leftover entry shows that the list is replaced on success and emptied on failure.
        std::vector<std::int32_t> list{99};
        EXPECT_EQ(SIMD::splitSpan(list, c.length, c.parts), c.result) << c.length << "/" << c.parts;
        EXPECT_EQ(list, c.list) << c.length << "/" << c.parts;
    }
}

TEST(RawRows, FillsWriteRowsAndClearPaddingOnly)
{
    for (int workers : {1, 8}) {
        RasterTest::WorkerCount count(workers);
        for (std::int32_t width : {1, 3, 7, 8, 9, 33, 100, 257}) {
            for (std::size_t offset : {0, 4, 12}) {
                for (bool bottomUp : {false, true}) {
                    // The padding changes with the width: none for 3, 4 bytes for 7 and 8 bytes
                    // for 8, so rows both with and without a gap are covered.
                    const std::int32_t padded = width * 4 + 4 * (width % 3);
                    const std::int32_t stride = bottomUp ? -padded : padded;
                    RawRows rows(stride, 40, offset, 7 + width);
                    // Padding is expected to be cleared here with the last argument true and in
                    // the 8-bit fill below with false, so that flag doesn't control it.
                    SIMD::fillRawRows32(rows.y0(), stride, width, rows.height, 0x11223344u, true);
                    const std::uint32_t v = 0x11223344u;
                    EXPECT_EQ(rows.memory, expectedAfter(rows, nullptr, width * 4, true,
                                                         [&](std::uint8_t* d, auto) {
                                                             for (int x = 0; x < width; ++x)
                                                                 std::memcpy(d + 4 * x, &v, 4);
                                                         }))
                        << "width " << width << " offset " << offset << " workers " << workers;

                    RawRows bytes(stride, 40, offset, 3);
                    // Reuses the stride of the 4-byte pixels, so most of each row is padding:
                    // width 257 has a stride of 1036 and 779 bytes to clear.
                    SIMD::fillRawRows8(bytes.y0(), stride, width, bytes.height, 0xA5, false);
                    EXPECT_EQ(bytes.memory, expectedAfter(bytes, nullptr, width, true,
                                                          [&](std::uint8_t* d, auto) { std::memset(d, 0xA5, width); }));

                    // Leaves one spare 8-byte pixel per row. With offsets of 4 and 12 the rows
                    // also start at different alignments.
                    const std::int32_t wide = bottomUp ? -width * 8 - 8 : width * 8 + 8;
                    RawRows longs(wide, 20, offset, 5);
                    const std::uint64_t v64 = 0x0102030405060708ull;
                    SIMD::fillRawRows64(longs.y0(), wide, width, longs.height, v64, true);
                    EXPECT_EQ(longs.memory, expectedAfter(longs, nullptr, width * 8, true, [&](std::uint8_t* d, auto) {
                                  for (int x = 0; x < width; ++x)
                                      std::memcpy(d + 8 * x, &v64, 8);
                              }));
                }
            }
        }
    }
}

TEST(RawRows, FillWithoutPaddingWritesNothingAfterTheLastRow)
{
    // Three pixels of 4 bytes fill the stride of 12 exactly, so the guard follows straight after
    // the last row and must keep its bytes.
    RawRows rows(12, 5, 0, 1);
    SIMD::fillRawRows32(rows.y0(), 12, 3, 5, 0xDEADBEEFu, false);
    const std::uint32_t v = 0xDEADBEEFu;
    EXPECT_EQ(rows.memory, expectedAfter(rows, nullptr, 12, false, [&](std::uint8_t* d, auto) {
                  for (int x = 0; x < 3; ++x)
                      std::memcpy(d + 4 * x, &v, 4);
              }));
}

TEST(RawRows, CopiesAndConversionsFollowTheirPixelRules)
{
    using Rule = void (*)(std::uint8_t*, const std::uint8_t*, int);
    using Routine = void (*)(void*, const std::int32_t&, const void*, const std::int32_t&, const std::int32_t&,
                             const std::int32_t&, const bool&);
    // Each case pairs a routine with a scalar rule for one row. dstBytes and srcBytes are bytes
    // per pixel and set the strides and line sizes below.
    struct Case {
        const char* name;
        Routine routine;
        int dstBytes, srcBytes;
        Rule rule;
    } cases[] = {
        {"copy", SIMD::copyRawRows, 1, 1, [](std::uint8_t* d, const std::uint8_t* s, int w) { std::memcpy(d, s, w); }},
        {"8To24", SIMD::convertRawRows8To24, 3, 1,
         [](std::uint8_t* d, const std::uint8_t* s, int w) {
             for (int x = 0; x < w; ++x)
                 d[3 * x] = d[3 * x + 1] = d[3 * x + 2] = s[x];
         }},
        {"8To32", SIMD::convertRawRows8To32, 4, 1,
         [](std::uint8_t* d, const std::uint8_t* s, int w) {
             for (int x = 0; x < w; ++x) {
                 d[4 * x] = d[4 * x + 1] = d[4 * x + 2] = s[x];
                 d[4 * x + 3] = 0;
             }
         }},
        {"24To8", SIMD::convertRawRows24To8, 1, 3,
         [](std::uint8_t* d, const std::uint8_t* s, int w) {
             // Takes the first byte of each pixel alone, with no weighting of the three channels.
             for (int x = 0; x < w; ++x)
                 d[x] = s[3 * x];
         }},
        {"24To32", SIMD::convertRawRows24To32, 4, 3,
         [](std::uint8_t* d, const std::uint8_t* s, int w) {
             for (int x = 0; x < w; ++x) {
                 for (int c = 0; c < 3; ++c)
                     d[4 * x + c] = s[3 * x + c];
                 d[4 * x + 3] = 0;
             }
         }},
        {"24To24Swap", SIMD::convertRawRows24To24Swap, 3, 3,
         [](std::uint8_t* d, const std::uint8_t* s, int w) {
             for (int x = 0; x < w; ++x)
                 for (int c = 0; c < 3; ++c)
                     d[3 * x + c] = s[3 * x + 2 - c];
         }},
        {"32To8", SIMD::convertRawRows32To8, 1, 4,
         [](std::uint8_t* d, const std::uint8_t* s, int w) {
             // The result comes from the fourth byte alone, inverted: 255 gives 0 and 0 gives 255.
             for (int x = 0; x < w; ++x)
                 d[x] = std::uint8_t(255 - s[4 * x + 3]);
         }},
        {"32To24Swap", SIMD::convertRawRows32To24Swap, 3, 4,
         [](std::uint8_t* d, const std::uint8_t* s, int w) {
             for (int x = 0; x < w; ++x) {
                 // Just a pixel whose four bytes are all zero turns white. Zero colour with a
                 // nonzero fourth byte stays black.
                 const bool zero = !(s[4 * x] | s[4 * x + 1] | s[4 * x + 2] | s[4 * x + 3]);
                 for (int c = 0; c < 3; ++c)
                     d[3 * x + c] = zero ? 255 : s[4 * x + 2 - c];
             }
         }},
        {"32To24", SIMD::convertRawRows32To24, 3, 4,
         [](std::uint8_t* d, const std::uint8_t* s, int w) {
             for (int x = 0; x < w; ++x) {
                 const bool zero = !(s[4 * x] | s[4 * x + 1] | s[4 * x + 2] | s[4 * x + 3]);
                 for (int c = 0; c < 3; ++c)
                     d[3 * x + c] = zero ? 255 : s[4 * x + c];
             }
         }},
    };
    for (int workers : {1, 8}) {
        RasterTest::WorkerCount count(workers);
        for (const Case& c : cases) {
            for (std::int32_t width : {1, 3, 17, 64}) {
                // The strides have opposite signs, so the rows run in opposite directions in
                // memory, and the paddings of 5 and 3 bytes differ as well.
                const std::int32_t dstStride = -(width * c.dstBytes + 5);
                const std::int32_t srcStride = width * c.srcBytes + 3;
                // Offsets 1 and 2 give source and destination different alignments, and different
                // seeds keep their contents unrelated.
                RawRows dst(dstStride, 50, 1, 11);
                RawRows src(srcStride, 50, 2, 13);
                // Some transparent black pixels for the 32-bit sources.
                for (std::int32_t y = 0; y < src.height; y += 3)
                    std::memset(src.row(y), 0, std::min<std::int32_t>(4, width * c.srcBytes));
                // The expected rows are built from src.original, so it has to include the pixels
                // just zeroed.
                src.original = src.memory;
                // copyRawRows takes its width in bytes, the conversions in pixels.
                c.routine(dst.y0(), dstStride, src.y0(), srcStride,
                          width * (c.routine == SIMD::copyRawRows ? c.dstBytes : 1), dst.height, true);
                EXPECT_EQ(dst.memory,
                          expectedAfter(dst, &src, width * c.dstBytes, true,
                                        [&](std::uint8_t* d, const std::uint8_t* s) { c.rule(d, s, width); }))
                    << c.name << " width " << width;
                EXPECT_EQ(src.memory, src.original) << c.name;
            }
        }
    }
}

TEST(RawRows, MaskAndSwapLeavePaddingAlone)
{
    RawRows rows(44, 9, 0, 21);
    // On a little-endian machine this mask clears the fourth byte of each pixel. The 4 spare bytes
    // of each 44-byte row must survive, unlike in the fills.
    SIMD::maskRawRows32(rows.y0(), 44, 10, 9, 0x00FFFFFFu, true);
    EXPECT_EQ(rows.memory, expectedAfter(rows, nullptr, 40, false, [](std::uint8_t* d, auto) {
                  for (int x = 0; x < 10; ++x)
                      d[4 * x + 3] = 0;
              }));
    // The swap below works on the masked memory, so its expected result must start from there.
    rows.original = rows.memory;
    SIMD::maskRawRows32(rows.y0(), 44, 10, 9, 0xFFFFFFFFu, true);
    EXPECT_EQ(rows.memory, rows.original);
    SIMD::swapRedBlue(rows.y0(), 44, 10, 9, true);
    EXPECT_EQ(rows.memory, expectedAfter(rows, nullptr, 40, false, [](std::uint8_t* d, auto) {
                  for (int x = 0; x < 10; ++x)
                      std::swap(d[4 * x], d[4 * x + 2]);
              }));
}

TEST(RawRows, ArgumentErrorsNameTheRoutineLine)
{
    std::uint8_t memory[4096] = {};
    // Points into the middle of the buffer so that rows with a negative stride still lie inside
    // it.
    std::uint8_t* p = memory + 2048;
    // Sixteen pixels of 4 bytes need 64, and the stride is compared by magnitude, so -64 just fits
    // while -60 in the next check is too short.
    EXPECT_EQ(invalidArgumentText([&] { SIMD::fillRawRows32(p, -64, 16, 4, 0u, false); }), "");
    EXPECT_EQ(invalidArgumentText([&] { SIMD::fillRawRows32(p, -60, 16, 4, 0u, false); }),
              "simd (166) : abs_dst_stribe < dst_line_byte");
    // The height is invalid too, which shows that the null pointer is reported first.
    EXPECT_EQ(invalidArgumentText([&] { SIMD::fillRawRows32(nullptr, 64, 16, 0, 0u, false); }), "simd (166) : !dstY0");
    EXPECT_EQ(invalidArgumentText([&] { SIMD::fillRawRows32(p, 64, 16, 0, 0u, false); }), "simd (166) : height <= 0");
    // A zero stride is also shorter than the line, yet it gets its own message, so that check runs
    // earlier.
    EXPECT_EQ(invalidArgumentText([&] { SIMD::fillRawRows8(p, 0, 16, 1, 0, false); }), "simd (154) : dst_stribe == 0u");
    EXPECT_EQ(invalidArgumentText([&] { SIMD::fillRawRows64(p, 64, 0, 1, 0, false); }), "simd (178) : width <= 0");
    EXPECT_EQ(invalidArgumentText([&] { SIMD::maskRawRows32(p, 8, 3, 1, 0u, false); }),
              "simd (636) : abs_dst_stribe < dst_line_byte");
    EXPECT_EQ(invalidArgumentText([&] { SIMD::swapRedBlue(p, 8, 3, 1, false); }),
              "simd (780) : abs_dst_stribe < dst_line_byte");
    // The destination stride of 64 holds the 48 bytes, so the error can come from the source
    // stride of 32 alone.
    EXPECT_EQ(invalidArgumentText([&] { SIMD::copyRawRows(p, 64, p, 32, 48, 1, false); }),
              "simd (465) : abs_src_stribe < src_line_byte");
    EXPECT_EQ(invalidArgumentText([&] { SIMD::copyRawRows(p, 64, nullptr, 64, 48, 1, false); }), "simd (465) : !srcY0");
    struct Line {
        void (*routine)(void*, const std::int32_t&, const void*, const std::int32_t&, const std::int32_t&,
                        const std::int32_t&, const bool&);
        int line;
    } lines[] = {{SIMD::convertRawRows8To24, 481},      {SIMD::convertRawRows8To32, 497},
                 {SIMD::convertRawRows24To8, 513},      {SIMD::convertRawRows24To32, 529},
                 {SIMD::convertRawRows24To24Swap, 545}, {SIMD::convertRawRows32To8, 561},
                 {SIMD::convertRawRows32To24Swap, 577}, {SIMD::convertRawRows32To24, 593}};
    for (const Line& l : lines)
        EXPECT_EQ(invalidArgumentText([&] { l.routine(p, 64, p, 64, 0, 1, false); }),
                  "simd (" + std::to_string(l.line) + ") : width <= 0");

    // Row sizes beyond 32 bits are compared as they are: a stride of
    // -2^31 cannot hold 600 million 4-byte pixels, nor a source stride of
    // 2^31 - 1 bytes 600 million 4-byte pixels. Nothing is touched.
    const std::int32_t huge = 600000000;
    // The line needs 2400000000 bytes, which as a signed 32-bit number would wrap to -1894967296
    // and seem to fit. The magnitude of the stride, 2^31, doesn't fit that type either, so both
    // sides need a wider one.
    EXPECT_EQ(invalidArgumentText([&] {
                  SIMD::convertRawRows8To32(p, std::numeric_limits<std::int32_t>::min(), p, huge, huge, 1, false);
              }),
              "simd (497) : abs_dst_stribe < dst_line_byte");
    // The destination needs one byte per pixel and fits its stride exactly, which leaves the
    // source as the side that fails.
    EXPECT_EQ(invalidArgumentText([&] {
                  SIMD::convertRawRows32To8(p, huge, p, std::numeric_limits<std::int32_t>::max(), huge, 1, false);
              }),
              "simd (561) : abs_src_stribe < src_line_byte");
    EXPECT_EQ(invalidArgumentText(
                  [&] { SIMD::fillRawRows32(p, std::numeric_limits<std::int32_t>::min(), huge, 1, 0u, false); }),
              "simd (166) : abs_dst_stribe < dst_line_byte");
}
