// The channel minimum and maximum at every level against one scalar rule:
// every form with and without a shield over odd widths (partial blocks,
// bytes past the width planted with extremes), unaligned views, serial
// against striped; the worked values, shields ignored, the check.
#include "lib/simd/image/class/image8.h"
#include "lib/simd/image/class/image_argb32.h"
#include "lib/simd/support/kernel_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace SIMD::Raster;
using RasterTest::errorOf;

using Form = void (ImageARGB32::*)(std::uint8_t&, std::uint8_t&, std::uint8_t&, std::uint8_t&, std::uint8_t&,
                                   std::uint8_t&, std::uint8_t&, std::uint8_t&, const ImageSource32&) const;
// Holds a pointer to a const member function, so one loop can call all the forms. channels tells
// which of the four result pairs a form may write.
struct FormCase {
    const char* name;
    Form form;
    unsigned channels; // bit c: byte c
};
// The colour form has bits 0 to 2 and leaves alpha out; 15 takes in all four channels.
const FormCase forms[] = {
    {"min_maxBlue", &ImageARGB32::min_maxBlue, 1},   {"min_maxGreen", &ImageARGB32::min_maxGreen, 2},
    {"min_maxRed", &ImageARGB32::min_maxRed, 4},     {"min_max", &ImageARGB32::min_max, 7},
    {"min_maxAlpha", &ImageARGB32::min_maxAlpha, 8}, {"min_maxWithAlpha", &ImageARGB32::min_maxWithAlpha, 15},
};

// Extremes by byte B, G, R, A; a byte counts where the shield's byte at the
// same place is 255 (shields here hold only 0 and 255 bytes).
struct Extremes {
    // Each starts at the opposite end, so the first counted value replaces both. If nothing is
    // counted they stay 255 and 0.
    std::uint8_t min[4] = {255, 255, 255, 255};
    std::uint8_t max[4] = {0, 0, 0, 0};
};
// A null shield counts every byte. Otherwise each byte is judged by the shield byte in the same
// place, so one pixel may count for red and not for blue.
Extremes referenceExtremes(const RasterTest::Grid<std::uint32_t>& grid, const RasterTest::Grid<std::uint32_t>* shield)
{
    Extremes e;
    for (std::int32_t y = 0; y < grid.height; ++y)
        for (std::int32_t x = 0; x < grid.width; ++x)
            for (int c = 0; c < 4; ++c)
                if (!shield || (shield->at(x, y) >> 8 * c & 0xFF) == 0xFF) {
                    // The cast keeps the low eight bits of the shifted pixel, which drops the
                    // channels above c.
                    const std::uint8_t v = std::uint8_t(grid.at(x, y) >> 8 * c);
                    e.min[c] = std::min(e.min[c], v);
                    e.max[c] = std::max(e.max[c], v);
                }
    return e;
}

// Every byte of the stride past the width: 0 and 255, which must never count.
template <class Pixel>
void plantPastTheWidth(ImageSource<Pixel, 1>& image)
{
    // The loop starts at the first byte after the last pixel and stops at the stride, so no pixel
    // is touched. In 32-bit rows the spare B and R bytes become 0 and the spare G and A bytes 255.
    for (std::int32_t y = 0; y < image.height(); ++y) {
        auto* const row = reinterpret_cast<std::uint8_t*>(image.row(y));
        for (std::int32_t i = image.width() * std::int32_t(sizeof(Pixel)); i < image.strideBytes(); ++i)
            row[i] = i % 2 ? 255 : 0;
    }
}

// Gives the image, the shield and the result variables marked contents, so that counting a spare
// byte or writing a pair outside the form shows up as a wrong number.
TEST(MinMax, EveryFormMatchesTheRuleSerialAndStriped)
{
    RasterTest::Random random(1807);
    const RasterTest::WorkerCount workers(8);
    for (const FormCase& f : forms)
        for (const std::int32_t width : {1, 3, 8, 9, 131})
            for (const int shieldKind : {0, 1, 2}) // none, valid, of another rect
                for (const bool parallel : {false, true}) {
                    // Values in 20 .. 219, so the planted 0 and 255 would show.
                    RasterTest::Grid<std::uint32_t> grid(width, 140);
                    for (auto& p : grid.pixels)
                        for (int c = 0; c < 4; ++c)
                            p |= std::uint32_t(20 + random() % 200) << 8 * c;
                    ImageARGB32 image(parallel);
                    image.create(SIMD::Size(width, 140));
                    image.source().setParallel(parallel);
                    plantPastTheWidth(image.source());
                    RasterTest::store(grid, image.source());
                    // Kind 2 is one row shorter than the image and so does not match it.
                    RasterTest::Grid<std::uint32_t> shieldGrid(width, shieldKind == 2 ? 139 : 140);
                    // Each byte is drawn on its own, 255 about three times in four, so the
                    // channels of one pixel are often shielded differently.
                    for (auto& w : shieldGrid.pixels)
                        for (int c = 0; c < 4; ++c)
                            w |= (random() % 4 ? 0xFFu : 0u) << 8 * c;
                    const auto shield = RasterTest::makeImage(shieldGrid);
                    // Spare bytes of the shield are planted as well. For G and A they are 255 in
                    // both the shield and the image, so reading too far would push the maximum to
                    // 255 even with a shield.
                    plantPastTheWidth(*shield);
                    // A shield of another size is ignored, not refused: the expected values are
                    // those without a shield.
                    const Extremes expected = referenceExtremes(grid, shieldKind == 1 ? &shieldGrid : nullptr);
                    // Pairs outside the form keep the caller's 7 and 9.
                    std::uint8_t got[8];
                    std::fill(got, got + 8, std::uint8_t(7));
                    // Minima sit at even places and are marked 7, maxima at odd places and are
                    // marked 9. Both marks lie below 20, the smallest pixel value, so they cannot
                    // be mistaken for a result.
                    for (int i = 1; i < 8; i += 2)
                        got[i] = 9;
                    image.changed() = false;
                    const ImageSource32 none(false);
                    // For kind 0 an image that was never created stands for no shield; the grid
                    // made above is then unused.
                    const ImageSource32& given = shieldKind == 0 ? none : *shield;
                    (image.*f.form)(got[0], got[1], got[2], got[3], got[4], got[5], got[6], got[7], given);
                    // Reading the extremes must not mark the image as changed.
                    EXPECT_FALSE(image.changed());
                    // The results come as pairs in the order R, G, B, A, while Extremes is indexed
                    // by byte, B first, so pair 0 is compared with byte 2.
                    const int byteOfPair[4] = {2, 1, 0, 3}; // pairs R, G, B, A
                    for (int pair = 0; pair < 4; ++pair) {
                        const int c = byteOfPair[pair];
                        const bool inForm = f.channels >> c & 1;
                        EXPECT_EQ(got[2 * pair], inForm ? expected.min[c] : 7)
                            << f.name << " width " << width << " shield " << shieldKind << " byte " << c;
                        EXPECT_EQ(got[2 * pair + 1], inForm ? expected.max[c] : 9)
                            << f.name << " width " << width << " shield " << shieldKind << " byte " << c;
                    }
                }
}

// The widths 31, 32 and 33 lie just below, at and above 32 bytes, so a row ends before, at or
// after a full run of 32; 40 and 131 leave longer remainders.
TEST(MinMax, EightBitRowsBlocksAndTails)
{
    RasterTest::Random random(1808);
    const RasterTest::WorkerCount workers(8);
    for (const std::int32_t width : {1, 31, 32, 33, 40, 131})
        for (const bool parallel : {false, true})
            for (const bool shielded : {false, true}) {
                RasterTest::Grid<std::uint8_t> grid(width, 140);
                // Values stay in 20 .. 219, clear of the planted 0 and 255.
                for (auto& b : grid.pixels)
                    b = std::uint8_t(20 + random() % 200);
                Image8 image(parallel);
                image.create(SIMD::Size(width, 140));
                image.source().setParallel(parallel);
                plantPastTheWidth(image.source());
                RasterTest::store(grid, image.source());
                RasterTest::Grid<std::uint8_t> shieldGrid(width, 140);
                for (auto& b : shieldGrid.pixels)
                    b = random() % 3 ? 255 : 0;
                const auto shield = RasterTest::makeImage(shieldGrid);
                std::uint8_t low = 255, high = 0;
                // Both grids have the same width and height, so one index finds a pixel and its
                // shield byte.
                for (std::size_t i = 0; i < grid.pixels.size(); ++i)
                    if (!shielded || shieldGrid.pixels[i] == 255) {
                        low = std::min(low, grid.pixels[i]);
                        high = std::max(high, grid.pixels[i]);
                    }
                // Neither variable starts at its neutral value: min is 0, so a call that merely
                // lowered it would leave it wrong.
                std::uint8_t min = 0, max = 0;
                const ImageSource8 none(false);
                image.min_max(min, max, shielded ? *shield : none);
                EXPECT_EQ(min, low) << width << " " << parallel << " " << shielded;
                EXPECT_EQ(max, high) << width << " " << parallel << " " << shielded;
            }
}

TEST(MinMax, WorkedValues)
{
    const ImageSource8 none8(false);
    const ImageSource32 none(false);
    std::uint8_t min = 0, max = 0;

    Image8 flat(false);
    flat.create(SIMD::Size(45, 3));
    // The whole buffer gets one value, so both results must be 77.
    std::memset(flat.source().start(), 77, std::size_t(flat.source().byteSize()));
    flat.min_max(min, max, none8);
    EXPECT_EQ(min, 77);
    EXPECT_EQ(max, 77);

    // 40 wide: the largest only in column 35, the smallest only in 39.
    Image8 wide(false);
    wide.create(SIMD::Size(40, 2));
    std::memset(wide.source().start(), 100, std::size_t(wide.source().byteSize()));
    // This must come after the memset, which covers the spare bytes too. If they were counted, the
    // results would be 0 and 255 in place of 3 and 201.
    plantPastTheWidth(wide.source());
    // Both extremes lie past column 32 and in different rows, so the tail of a row has to be read
    // and the rows have to be merged.
    wide.source().row(1)[35] = 201;
    wide.source().row(0)[39] = 3;
    wide.min_max(min, max, none8);
    EXPECT_EQ(min, 3);
    EXPECT_EQ(max, 201);

    // A shield of zeros counts nothing.
    ImageSource8 zeros(false);
    zeros.create(SIMD::Size(40, 2));
    std::memset(zeros.start(), 0, std::size_t(zeros.byteSize()));
    // The results come back as 255 and 0, with min above max. A caller that builds a range from
    // them has to expect this when nothing was counted.
    wide.min_max(min, max, zeros);
    EXPECT_EQ(min, 255);
    EXPECT_EQ(max, 0);

    // The largest red in the fourth pixel, the second largest in the sixth.
    ImageARGB32 eight(false);
    eight.create(SIMD::Size(8, 1));
    eight.source().fill(0x10101010u);
    // The largest red, 0xF0, stands in one place, and the runner-up 0xE0 stands elsewhere in the
    // row. Losing the fourth pixel would give 0xE0 and not go unnoticed.
    eight.source().row(0)[3] = 0x10F01010u;
    eight.source().row(0)[5] = 0x10E01010u;
    std::uint8_t p[8] = {};
    eight.min_max(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], none);
    EXPECT_EQ(p[0], 0x10);
    EXPECT_EQ(p[1], 0xF0);

    // The combined forms.
    eight.source().row(0)[6] = 0x05102030u;
    // The new pixel has alpha 0x05 below all its colours. The form without alpha must answer 0x10,
    // and the one with alpha 0x05.
    eight.min_maxCombined(min, max, none);
    EXPECT_EQ(min, 0x10);
    EXPECT_EQ(max, 0xF0);
    eight.min_maxCombinedWithAlpha(min, max, none);
    EXPECT_EQ(min, 0x05);
    EXPECT_EQ(max, 0xF0);
}

// Rows begin at shifted positions inside a larger buffer and are followed by three further pixels,
// which hold extremes and must not count.
TEST(MinMax, UnalignedViewsCountOnlyTheirPixels)
{
    RasterTest::Random random(1809);
    for (const std::int32_t skew : {0, 1, 3, 7})
        for (const std::int32_t width : {1, 5, 13}) {
            auto grid = RasterTest::randomGrid32(random, width, 5);
            RasterTest::SkewedView view(grid, skew, 3, false);
            // The padding holds the extremes.
            for (std::int32_t y = 0; y < 5; ++y)
                for (std::int32_t x = width; x < width + 3; ++x)
                    view.view->row(y)[x] = x % 2 ? 0xFFFFFFFFu : 0u;
            // The image is built from the view's start, end and stride, so it has the view's
            // skewed rows, with a width that leaves the padding out.
            ImageARGB32 image(view.view->start(), view.view->start() + view.view->byteSize(), view.view->strideBytes(),
                              SIMD::Size(width, 5), false);
            const Extremes expected = referenceExtremes(grid, nullptr);
            std::uint8_t p[8] = {};
            // The form with alpha fills all four pairs, so one call checks each channel.
            image.min_maxWithAlpha(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], ImageSource32(false));
            const int byteOfPair[4] = {2, 1, 0, 3};
            for (int pair = 0; pair < 4; ++pair) {
                EXPECT_EQ(p[2 * pair], expected.min[byteOfPair[pair]]) << skew << " " << width;
                EXPECT_EQ(p[2 * pair + 1], expected.max[byteOfPair[pair]]) << skew << " " << width;
            }
        }
}

// On a null image the call must fail before it writes to its output references.
TEST(MinMax, TheCheckLeavesTheResults)
{
    Image8 empty8(false);
    ImageARGB32 empty(false);
    std::uint8_t min = 5, max = 6;
    EXPECT_EQ(errorOf([&] { empty8.min_max(min, max, ImageSource8(false)); }), "min_max (207) : isNull");
    // Eight different values, so a write to any one of them, or a swap, would show.
    std::uint8_t p[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (const FormCase& f : forms)
        EXPECT_EQ(
            errorOf([&] { (empty.*f.form)(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], ImageSource32(false)); }),
            "min_max (326) : isNull")
            << f.name;
    // The combined form raises the same message as the separate ones, and it too leaves min and
    // max alone.
    EXPECT_EQ(errorOf([&] { empty.min_maxCombined(min, max, ImageSource32(false)); }), "min_max (326) : isNull");
    EXPECT_EQ(min, 5);
    EXPECT_EQ(max, 6);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(p[i], i + 1);
}

} // namespace
