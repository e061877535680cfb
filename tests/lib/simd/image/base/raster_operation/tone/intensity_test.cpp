// The intensity changes at every level against one scalar rule: every
// entry over odd widths and the stride's spare bytes, serial against
// striped; the amounts (the negative side one short), the checks in order,
// the shortcuts keeping the changed flag.
#include "lib/simd/image/base/raster_operation/tone/intensity.h"
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace SIMD::Raster;

using RasterTest::errorOf;

// The sum is taken in int and clamped before narrowing, so it stops at the ends and does not wrap:
// 200 + 102 gives 255 and 50 - 101 gives 0.
std::uint8_t changedByte(std::uint8_t x, std::int32_t amount)
{
    return std::uint8_t(std::clamp(int(x) + amount, 0, 255));
}

// The pairs fit 255 * change / 1000 plus a half, cut toward zero. So 500 gives 127.5 + 0.5 = 128,
// while -500 gives -127.5 + 0.5 = -127; the same half turns -1000 into -254 and lets -5 vanish.
TEST(Intensity, Amounts)
{
    const std::pair<std::int32_t, std::int32_t> cases[] = {{1, 0},        {2, 1},     {500, 128},  {1000, 255},
                                                           {-1, 0},       {-5, 0},    {-6, -1},    {-500, -127},
                                                           {-1000, -254}, {400, 102}, {-400, -101}};
    for (const auto& [change, amount] : cases)
        EXPECT_EQ(intensityAmount(change), amount) << change;
}

// Runs each entry on random bytes and checks the whole buffer, spare bytes at the row ends
// included, against changedByte.
TEST(Intensity, EveryEntryMatchesTheRuleOverTheWholeStride)
{
    RasterTest::Random random(1809);
    // The expected amounts are written out by hand in memory order, which differs from the R, G,
    // B, A order of the arguments in the entries.
    struct Entry {
        const char* name;
        std::function<void(ImageARGB32&)> run;
        std::int32_t amounts[4]; // bytes 0 .. 3: B, G, R, A
    };
    // In the per-channel call (400, 0, -400, 0) red gets 102 and blue -101, so the row reads
    // {-101, 0, 102, 0}. The last entry gives each channel a different amount, which would expose
    // a swap.
    const std::vector<Entry> entries = {
        {"R", [](ImageARGB32& i) { i.intensityR(400); }, {0, 0, 102, 0}},
        {"G", [](ImageARGB32& i) { i.intensityG(-400); }, {0, -101, 0, 0}},
        {"B", [](ImageARGB32& i) { i.intensityB(1000); }, {255, 0, 0, 0}},
        {"A", [](ImageARGB32& i) { i.intensityA(-1000); }, {0, 0, 0, -254}},
        {"RGB", [](ImageARGB32& i) { i.intensityRGB(500); }, {128, 128, 128, 0}},
        {"RGBA", [](ImageARGB32& i) { i.intensityRGBA(-500); }, {-127, -127, -127, -127}},
        {"per channel", [](ImageARGB32& i) { i.intensity(400, 0, -400, 0); }, {-101, 0, 102, 0}},
        {"per channel all", [](ImageARGB32& i) { i.intensity(-6, 2, 1000, -1000); }, {255, 1, -1, -254}},
    };
    for (const Entry& e : entries)
        for (const std::int32_t width : {1, 9, 131})
            for (const bool parallel : {false, true}) {
                ImageARGB32 image(parallel);
                image.create(SIMD::Size(width, 140));
                image.source().setParallel(parallel);
                // The byte count covers the full stride of the rows, not just their pixels. Taking
                // i % 4 as the channel below needs rows that start at a multiple of four bytes.
                const std::size_t bytes = std::size_t(image.source().byteSize());
                std::vector<std::uint8_t> before(bytes);
                for (auto& b : before)
                    b = std::uint8_t(random());
                std::memcpy(image.source().start(), before.data(), bytes);
                // Cleared after the image is set up, so the check below sees what the entry itself
                // did.
                image.changed() = false;
                e.run(image);
                EXPECT_TRUE(image.changed()) << e.name;
                for (std::size_t i = 0; i < bytes; ++i)
                    ASSERT_EQ(image.source().start()[i], changedByte(before[i], e.amounts[i % 4]))
                        << e.name << " width " << width << " byte " << i;
            }
    Image8 image(false);
    image.create(SIMD::Size(5, 2));
    // The fill runs from the start of row 0 to the end of row 1's stride, so the spare bytes start
    // at 255 as well.
    std::fill(image.source().row(0), image.source().row(2), std::uint8_t(255));
    image.intensity(-1000);
    // 255 - 254 leaves 1: on the negative side even the full change does not take white down to
    // black.
    EXPECT_EQ(image.source().row(1)[4], 1);
    image.intensity(1000);
    // Byte 31 lies beyond the width of 5, in the spare part of the row. It was 1 like the others,
    // and 1 + 255 is held at 255.
    EXPECT_EQ(image.source().row(1)[31], 255);
}

// Pins down which condition wins when several apply, by the message that comes out, and that a
// change of nothing leaves the image and its flag alone.
TEST(Intensity, ChecksInOrderAndShortcuts)
{
    ImageARGB32 empty(false);
    Image8 empty8(false);
    // A change of 0 returns before the null check, so an empty image is accepted.
    EXPECT_EQ(errorOf([&] { empty.intensityRGB(0); }), "");
    EXPECT_EQ(errorOf([&] { empty.intensity(0, 0, 0, 0); }), "");
    // A change of 1 rounds to an amount of 0 and is still refused here, so the null check comes
    // before the rounding shortcut. The same holds for -3 below.
    EXPECT_EQ(errorOf([&] { empty.intensityRGB(1); }), "intensity (230) : dst.isNull");
    EXPECT_EQ(errorOf([&] { empty8.intensity(-3); }), "intensity (221) : dst.isNull");
    EXPECT_EQ(errorOf([&] { empty.intensity(0, 5, 0, 0); }), "intensity (268) : isNull");
    ImageARGB32 image(false);
    image.create(SIMD::Size(4, 4));
    EXPECT_EQ(errorOf([&] { image.intensityR(-1001); }), "intensity (211) : change < -1000");
    EXPECT_EQ(errorOf([&] { image.intensityR(1001); }), "intensity (214) : 1000 < change");
    // Red is too large and green too small; the message names red, so the channels are checked in
    // argument order.
    EXPECT_EQ(errorOf([&] { image.intensity(1001, -1001, 0, 0); }), "intensity (274) : 1000 < changeR");
    EXPECT_EQ(errorOf([&] { image.intensity(0, -1001, 0, 0); }), "intensity (277) : changeG < -1000");
    EXPECT_EQ(errorOf([&] { image.intensity(0, 0, 1001, 0); }), "intensity (286) : 1000 < changeB");
    EXPECT_EQ(errorOf([&] { image.intensity(0, 0, 0, -1001); }), "intensity (289) : changeA < -1000");
    // Amounts that round to 0 change nothing, the flag included.
    image.source().fill(0x80808080u);
    image.changed() = false;
    image.intensityRGB(1);
    // -3 gives -0.765 + 0.5 = -0.265, which is cut to 0; this takes the four-channel form through
    // the rounding shortcut too.
    image.intensity(1, -3, 0, 0);
    EXPECT_FALSE(image.changed());
    EXPECT_EQ(*image.source().row(0), 0x80808080u);
}

} // namespace
