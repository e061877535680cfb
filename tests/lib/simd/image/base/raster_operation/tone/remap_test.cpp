// The lookup-table remaps at every level against one scalar rule: every
// 32-bit form and the 8-bit forms, with and without a shield, odd widths,
// serial against striped; the checks in order, the identity shortcut
// keeping the changed flag, the worked values.
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

using namespace SIMD::Raster;

using Table = std::array<std::uint8_t, 256>;

Table identity()
{
    Table t;
    // The counter is an int because it must reach 256 to end the loop; a std::uint8_t would wrap
    // from 255 to 0 and never stop.
    for (int v = 0; v < 256; ++v)
        t[std::size_t(v)] = std::uint8_t(v);
    return t;
}

// Entries are drawn independently, so values may repeat and the table need not be a permutation.
// The caller passes its generator by reference, so each table continues the same sequence.
Table randomTable(RasterTest::Random& random)
{
    Table t;
    for (auto& v : t)
        v = std::uint8_t(random());
    return t;
}

using Form = void (ImageARGB32::*)(const std::uint8_t*, const std::uint8_t*, const std::uint8_t*, const std::uint8_t*,
                                   const ImageSource32&);
struct FormCase {
    const char* name;
    Form form;
    // Bit 0 is blue, 1 green, 2 red and 3 alpha, so 7 means B, G and R without alpha. The mask
    // decides both which tables are passed and which bytes are expected to change.
    unsigned channels; // bit c: byte c
};
const FormCase forms[] = {
    {"remapBlue", &ImageARGB32::remapBlue, 1},   {"remapGreen", &ImageARGB32::remapGreen, 2},
    {"remapRed", &ImageARGB32::remapRed, 4},     {"remap", &ImageARGB32::remap, 7},
    {"remapAlpha", &ImageARGB32::remapAlpha, 8}, {"remapTables", &ImageARGB32::remapTables, 15},
};

using RasterTest::errorOf;

TEST(Remap, EveryFormMatchesTheRuleSerialAndStriped)
{
    RasterTest::Random random(1806);
    const Table r = randomTable(random), g = randomTable(random), b = randomTable(random), a = randomTable(random);
    // Indexed by byte position, blue first, while the forms take their tables as red, green, blue,
    // alpha. That is why the call below passes table(2), table(1), table(0), table(3).
    const std::uint8_t* const byByte[4] = {b.data(), g.data(), r.data(), a.data()};
    for (const FormCase& f : forms)
        for (const std::int32_t width : {1, 7, 33, 131})
            for (const bool withShield : {false, true})
                for (const bool parallel : {false, true}) {
                    const auto grid = RasterTest::randomGrid32(random, width, 140);
                    ImageARGB32 image(parallel);
                    image.create(SIMD::Size(width, 140));
                    image.source().setParallel(parallel);
                    RasterTest::store(grid, image.source());
                    // Without create this shield stays null, which is how the forms are told that
                    // there is none.
                    ImageSource32 shield(false);
                    if (withShield) {
                        shield.create(SIMD::Size(width, 140));
                        // About half the shield pixels are all ones; the rest have either a zero
                        // alpha byte or a zero blue byte. Only the all-ones word lets a pixel
                        // change, so a kernel that tested just one byte of the shield would fail
                        // here.
                        for (std::int32_t y = 0; y < 140; ++y)
                            for (std::int32_t x = 0; x < width; ++x)
                                shield.row(y)[x] =
                                    random() % 2 ? 0xFFFFFFFFu : (random() % 2 ? 0x00FFFFFFu : 0xFFFFFF00u);
                    }
                    // Cleared after the image is filled, so that a true flag afterwards can only
                    // come from the remap.
                    image.changed() = false;
                    // Tables outside the form's channels are null.
                    auto table = [&](int c) { return f.channels >> c & 1 ? byByte[c] : nullptr; };
                    (image.*f.form)(table(2), table(1), table(0), table(3), shield);
                    EXPECT_TRUE(image.changed());
                    for (std::int32_t y = 0; y < 140; ++y)
                        for (std::int32_t x = 0; x < width; ++x) {
                            // The expected pixel starts from the grid, since the image itself was
                            // remapped in place. Each channel looks up its own byte of p, which no
                            // other channel has written: for c = 1 the byte is p >> 8 & 0xFF, and
                            // the result goes back over the cleared bits 0xFF00.
                            std::uint32_t p = grid.at(x, y);
                            if (!withShield || shield.row(y)[x] == 0xFFFFFFFFu)
                                for (int c = 0; c < 4; ++c)
                                    if (f.channels >> c & 1)
                                        p = (p & ~(0xFFu << 8 * c)) | std::uint32_t(byByte[c][(p >> 8 * c) & 0xFF])
                                                                          << 8 * c;
                            ASSERT_EQ(image.source().row(y)[x], p)
                                << f.name << " width " << width << " at " << x << "," << y;
                        }
                }
}

TEST(Remap, EightBitFormsAndWorkedValues)
{
    // Maps v to 255 - v, so a remapped pixel differs from its old value for every possible byte.
    Table inverse;
    for (int v = 0; v < 256; ++v)
        inverse[std::size_t(v)] = std::uint8_t(255 - v);
    Image8 image(false);
    image.create(SIMD::Size(3, 1));
    image.source().row(0)[0] = 0;
    image.source().row(0)[1] = 200;
    image.source().row(0)[2] = 7;
    ImageSource8 shield(false);
    shield.create(SIMD::Size(3, 1));
    // For 8-bit images any nonzero shield byte lets the pixel change: 1 and 255 both do, 0 does
    // not. So 0 becomes 255, 200 stays and 7 becomes 248. This differs from the 32-bit rule, where
    // the whole word must be all ones.
    shield.row(0)[0] = 1;
    shield.row(0)[1] = 0;
    shield.row(0)[2] = 255;
    image.remap8(inverse.data(), shield);
    EXPECT_EQ(image.source().row(0)[0], 255);
    EXPECT_EQ(image.source().row(0)[1], 200);
    EXPECT_EQ(image.source().row(0)[2], 248);
    // Without a shield the middle pixel, still 200 after the first call, is remapped too and
    // becomes 55.
    image.remap8(inverse.data());
    EXPECT_EQ(image.source().row(0)[1], 55);

    ImageARGB32 argbImage(false);
    argbImage.create(SIMD::Size(1, 1));
    *argbImage.source().row(0) = 0x80FF0010u;
    // Starting from identity leaves one changed entry per table. The pixel 0x80FF0010 has blue 16,
    // which becomes 32 (0x20), green 0, which becomes 5, and red 255, which becomes 240 (0xF0).
    // Alpha 0x80 stays, as remap needs no alpha table.
    Table b = identity(), g = identity(), r = identity();
    b[16] = 32;
    g[0] = 5;
    r[255] = 240;
    argbImage.remap(r.data(), g.data(), b.data(), nullptr, ImageSource32(false));
    EXPECT_EQ(*argbImage.source().row(0), 0x80F00520u);
}

TEST(Remap, ChecksInOrderAndTheIdentityShortcut)
{
    const Table id = identity();
    ImageARGB32 empty(false);
    ImageSource32 noShield(false);
    // The blue table is null as well, so this shows that the null image is reported before a
    // missing table.
    EXPECT_EQ(errorOf([&] { empty.remap(id.data(), id.data(), nullptr, nullptr, noShield); }), "remap (107) : isNull");
    ImageARGB32 image(false);
    image.create(SIMD::Size(4, 4));
    ImageSource32 other(false);
    other.create(SIMD::Size(4, 5));
    // All tables are null and the shield is one row too high; the size mismatch must win over the
    // missing tables.
    EXPECT_EQ(errorOf([&] { image.remap(nullptr, nullptr, nullptr, nullptr, other); }),
              "remap (111) : hasSH && rect != shield.rect");
    EXPECT_EQ(errorOf([&] { image.remap(nullptr, nullptr, nullptr, nullptr, noShield); }), "remap (113) : !lookUpB");
    // Green and alpha are both missing; green is reported, as the tables are checked in the order
    // B, G, R, A.
    EXPECT_EQ(errorOf([&] { image.remapTables(id.data(), nullptr, id.data(), nullptr, noShield); }),
              "remap (114) : !lookUpG");
    // Every table is null, yet only the red one is named, because a form checks just the tables of
    // its own channels.
    EXPECT_EQ(errorOf([&] { image.remapRed(nullptr, nullptr, nullptr, nullptr, noShield); }), "remap (115) : !lookUpR");
    EXPECT_EQ(errorOf([&] { image.remapAlpha(nullptr, nullptr, nullptr, nullptr, noShield); }),
              "remap (116) : !lookUpA");
    // Blue alone is enough for remapBlue, so the three null tables raise no error.
    EXPECT_EQ(errorOf([&] { image.remapBlue(nullptr, nullptr, id.data(), nullptr, noShield); }), "");
    // Identity B, G and R suffice for remap, whatever lookUpA holds.
    image.changed() = false;
    Table a = identity();
    // This table is not an identity, so the flag would be set if remap took alpha into account.
    a[0] = 9;
    image.remap(id.data(), id.data(), id.data(), a.data(), noShield);
    EXPECT_FALSE(image.changed());

    Image8 empty8(false);
    ImageSource8 shield8(false);
    shield8.create(SIMD::Size(2, 2));
    // A created shield and a null one lead to different texts for the same null image, so both
    // paths are covered.
    EXPECT_EQ(errorOf([&] { empty8.remap8(id.data(), shield8); }), "remap8 (109) : isNull");
    EXPECT_EQ(errorOf([&] { empty8.remap8(id.data(), ImageSource8(false)); }), "remap8 (50) : isNull");
    Image8 image8(false);
    image8.create(SIMD::Size(3, 3));
    EXPECT_EQ(errorOf([&] { image8.remap8(nullptr); }), "remap8 (53) : !lookUp");
    // The table is null and the shield has the wrong size. Here the table is reported first, the
    // reverse of the 32-bit order above.
    EXPECT_EQ(errorOf([&] { image8.remap8(nullptr, shield8); }), "remap8 (112) : !lookUp");
    EXPECT_EQ(errorOf([&] { image8.remap8(id.data(), shield8); }), "remap8 (115) : rect != shield.rect");
    image8.changed() = false;
    image8.remap8(id.data());
    EXPECT_FALSE(image8.changed());
}

} // namespace
