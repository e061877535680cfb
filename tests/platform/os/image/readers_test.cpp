// The readers on files built byte by byte: every PNG colour type and depth
// (plain and interlaced), TIFF gray/palette/RGB/alpha at several depths and
// pages, BMP header versions and depths, JPEG beside Qt's decoder.
#include "platform/os/image/image_fixtures.h"

#include "os/image/bitmap_source.h"
#include "os/image/codec_error.h"
#include "os/image/pixel_convert.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace Kestrova::OS::Image;
using ImageFixtures::Bytes;
using ImageFixtures::getBits;
using ImageFixtures::randomBytes;

namespace {

// No format is passed in, so each test also depends on the right reader being chosen for the file.
std::unique_ptr<BitmapSource> open(const Bytes& file, std::uint32_t frame = 0)
{
    // The stream keeps a pointer: the caller keeps file alive.
    return openBitmapSource(memoryStream(file.data(), file.size(), "test"), frame, DecodeLimits{});
}

// Computes the expected 8-bit value in floating point, apart from the integer routines of the
// library. A 4-bit 7 becomes 7 * 255 / 15 = 119, and 8-bit samples pass unchanged.
std::uint8_t to8(std::uint32_t v, int depth)
{
    return depth == 8 ? std::uint8_t(v) : std::uint8_t(std::lround(v * 255.0 / ((1u << depth) - 1)));
}

// trns asks for a tRNS chunk: a list of alphas for palette images, a single transparent colour for
// gray and RGB.
struct PngCase {
    int colorType, depth;
    bool trns;
};

} // namespace

TEST(PngReader, EveryColourTypeAndDepthPlainAndInterlaced)
{
    const PngCase cases[] = {{0, 1, false}, {0, 2, false},  {0, 4, false}, {0, 8, false},  {0, 16, false},
                             {0, 8, true},  {0, 16, true},  {2, 8, false}, {2, 16, false}, {2, 8, true},
                             {3, 1, false}, {3, 2, false},  {3, 4, false}, {3, 8, false},  {3, 8, true},
                             {4, 8, false}, {4, 16, false}, {6, 8, false}, {6, 16, false}};
    // Neither side is a multiple of eight, so the interlace passes end unevenly, and at low depths
    // rows finish partway through a byte: 13 one-bit pixels leave three padding bits.
    const std::uint32_t w = 13, h = 11;
    // Advances with each use, so rows differ from one another while every run sees the same files.
    unsigned seed = 1;
    for (const PngCase& c : cases) {
        for (bool interlaced : {false, true}) {
            SCOPED_TRACE(testing::Message() << "colour type " << c.colorType << " depth " << c.depth
                                            << (c.trns ? " tRNS" : "") << (interlaced ? " interlaced" : ""));
            ImageFixtures::PngSpec spec;
            spec.width = w, spec.height = h, spec.bitDepth = c.depth, spec.colorType = c.colorType;
            spec.interlaced = interlaced;
            const int ch = ImageFixtures::pngChannels(c.colorType);
            const unsigned pixelBits = unsigned(ch * c.depth);
            std::vector<Bytes> rows;
            for (std::uint32_t y = 0; y < h; ++y)
                rows.push_back(randomBytes((w * pixelBits + 7) / 8, seed++));
            const std::uint32_t maxIndex = (1u << c.depth) - 1;
            if (c.colorType == 3) {
                // One entry for each index the depth can express, so random pixels always find a
                // colour: depth 4 gives 16 entries, 48 bytes.
                spec.palette = randomBytes(3 * std::min(256u, maxIndex + 1), seed++);
                // Only the first three indices get an alpha here; the expected value for higher
                // ones is 255.
                if (c.trns)
                    spec.trns = {0, 77, 200};
            } else if (c.trns) {
                // The transparent colour: the first pixel's value.
                const std::size_t n = c.colorType == 0 ? 2 : 6;
                spec.trns.assign(n, 0);
                for (int k = 0; k < (c.colorType == 0 ? 1 : 3); ++k) {
                    // Using a colour from the picture guarantees at least one transparent pixel,
                    // where a random colour might match none.
                    const std::uint32_t v = getBits(rows[0], std::size_t(k) * c.depth, unsigned(c.depth));
                    // High byte first. For an 8-bit sample the high byte is zero.
                    spec.trns[2 * k] = std::uint8_t(v >> 8), spec.trns[2 * k + 1] = std::uint8_t(v);
                }
            }
            const Bytes file = ImageFixtures::buildPng(spec, rows);
            auto src = open(file);
            ASSERT_EQ(src->width(), w);
            ASSERT_EQ(src->height(), h);
            EXPECT_EQ(src->container(), Container::Png);
            // Expected from the file's structure alone, not from whether any pixel is actually
            // transparent.
            const bool alpha = c.trns || c.colorType == 4 || c.colorType == 6;
            EXPECT_EQ(src->hasAlpha(), alpha);
            for (std::uint32_t y = 0; y < h; ++y) {
                const std::uint8_t* got = src->row(y);
                for (std::uint32_t x = 0; x < w; ++x) {
                    // Samples stay at file depth here, because the transparent colour has to be
                    // compared before scaling.
                    std::uint32_t s[4] = {};
                    for (int k = 0; k < ch; ++k)
                        s[k] =
                            getBits(rows[y], std::size_t(x) * pixelBits + std::size_t(k) * c.depth, unsigned(c.depth));
                    std::vector<std::uint8_t> expect;
                    auto key = [&](int k) { return std::uint32_t(spec.trns[2 * k] << 8 | spec.trns[2 * k + 1]); };
                    // Builds the pixel in the reader's byte order, so RGB samples are listed from
                    // blue back to red and alpha comes last.
                    switch (c.colorType) {
                    case 0:
                        expect = {to8(s[0], c.depth)};
                        // The comparison uses the full depth: two 16-bit grays can share one 8-bit
                        // result while only one of them is the transparent value.
                        if (c.trns)
                            expect.push_back(s[0] == key(0) ? 0 : 255);
                        break;
                    case 4: expect = {to8(s[0], c.depth), to8(s[1], c.depth)}; break;
                    case 2:
                        expect = {to8(s[2], c.depth), to8(s[1], c.depth), to8(s[0], c.depth)};
                        if (c.trns)
                            expect.push_back(s[0] == key(0) && s[1] == key(1) && s[2] == key(2) ? 0 : 255);
                        break;
                    case 6:
                        expect = {to8(s[2], c.depth), to8(s[1], c.depth), to8(s[0], c.depth), to8(s[3], c.depth)};
                        break;
                    case 3: {
                        // The palette holds red, green, blue triples: index 5 covers bytes 15 to
                        // 17, read here in reverse.
                        const std::uint32_t i = s[0];
                        const bool inside = 3 * i + 2 < spec.palette.size();
                        expect = {inside ? spec.palette[3 * i + 2] : std::uint8_t(0),
                                  inside ? spec.palette[3 * i + 1] : std::uint8_t(0),
                                  inside ? spec.palette[3 * i] : std::uint8_t(0)};
                        if (c.trns)
                            expect.push_back(i < spec.trns.size() ? spec.trns[i] : 255);
                        break;
                    }
                    }
                    // Ties the format the reader reports to the expected pixel size before that
                    // size is used to step through the row.
                    ASSERT_EQ(expect.size(), bytesPerPixel(src->format()));
                    for (std::size_t k = 0; k < expect.size(); ++k)
                        ASSERT_EQ(got[x * expect.size() + k], expect[k]) << "pixel " << x << "," << y << " byte " << k;
                }
            }
        }
    }
}

// A single gray pixel of value 7 is enough, since the interest lies in the chunk beside it.
TEST(PngReader, CommentIsReadFromTheTextChunk)
{
    ImageFixtures::PngSpec spec;
    spec.colorType = 0;
    spec.comment = "Layer name";
    const Bytes file = ImageFixtures::buildPng(spec, {Bytes{7}});
    auto src = open(file);
    EXPECT_EQ(src->comment(), u"Layer name");

    // A text chunk whose CRC does not match is dropped; the image still reads.
    Bytes damaged = file;
    const auto at = std::search(damaged.begin(), damaged.end(), "tEXt", "tEXt" + 4);
    ASSERT_NE(at, damaged.end());
    // The sizeof of the key counts its terminator, which matches the zero separator in the chunk;
    // the one of the text has it taken off. That makes 8 + 10 = 18 bytes.
    const std::size_t body = sizeof "Comment" + sizeof "Layer name" - 1; // key, 0, text
    // Skips the four type letters and the body to reach the checksum. Flipping every bit ensures
    // the byte really changes.
    damaged[std::size_t(at - damaged.begin()) + 4 + body] ^= 0xFF;       // first CRC byte
    auto bad = open(damaged);
    EXPECT_EQ(bad->comment(), u"");
    // The pixel must survive, so a bad text chunk may not fail the whole file.
    EXPECT_EQ(bad->row(0)[0], 7);
}

namespace {

// Makes a page with interleaved samples and random content. Rows are rounded up to whole bytes, so
// 9 one-bit pixels take two bytes each row.
ImageFixtures::TiffPage tiffPage(std::uint32_t w, std::uint32_t h, std::uint16_t bits, std::uint16_t samples,
                                 std::uint16_t photometric, unsigned seed)
{
    ImageFixtures::TiffPage p;
    p.width = w, p.height = h, p.bits = bits, p.samples = samples, p.photometric = photometric;
    const std::size_t rowBytes = (std::size_t(w) * samples * bits + 7) / 8;
    p.data = randomBytes(rowBytes * h, seed);
    return p;
}

// Returns sample k of a pixel at its file depth, unscaled. The offsets assume interleaved samples,
// so it does not suit pages with separate planes.
std::uint32_t tiffSample(const ImageFixtures::TiffPage& p, std::uint32_t x, std::uint32_t y, int k)
{
    const std::size_t rowBytes = (std::size_t(p.width) * p.samples * p.bits + 7) / 8;
    const std::size_t i = std::size_t(x) * p.samples + std::size_t(k);
    const std::uint8_t* row = p.data.data() + rowBytes * y;
    // 16-bit samples are little-endian in these files, whereas getBits would join the two bytes
    // high byte first.
    if (p.bits == 16)
        return std::uint32_t(row[2 * i] | (row[2 * i + 1] << 8));
    // getBits works on a whole vector, hence the copy of the row.
    Bytes r(row, row + rowBytes);
    return getBits(r, i * p.bits, p.bits);
}

} // namespace

TEST(TiffReader, GrayPaletteRgbAndAlphaAtEachDepth)
{
    // format is the layout the reader should choose: palettes expand to four bytes with full
    // alpha, and associated alpha stays premultiplied while unassociated alpha stays straight.
    struct Case {
        const char* what;
        std::uint16_t bits, samples, photometric;
        int extra; // -1 none
        PixelFormat format;
    } cases[] = {
        {"gray 1", 1, 1, 1, -1, PixelFormat::Gray8},         {"gray 2", 2, 1, 1, -1, PixelFormat::Gray8},
        {"gray 4", 4, 1, 1, -1, PixelFormat::Gray8},         {"gray 8", 8, 1, 1, -1, PixelFormat::Gray8},
        {"gray 16", 16, 1, 1, -1, PixelFormat::Gray8},       {"white is zero", 8, 1, 0, -1, PixelFormat::Gray8},
        {"gray+alpha", 8, 2, 1, 2, PixelFormat::GrayAlpha8}, {"palette 4", 4, 1, 3, -1, PixelFormat::BGRA32},
        {"palette 8", 8, 1, 3, -1, PixelFormat::BGRA32},     {"RGB 8", 8, 3, 2, -1, PixelFormat::BGR24},
        {"RGB 16", 16, 3, 2, -1, PixelFormat::BGR24},        {"RGBA 8", 8, 4, 2, 2, PixelFormat::BGRA32},
        {"RGBA 16", 16, 4, 2, 2, PixelFormat::BGRA32},       {"RGBA associated", 8, 4, 2, 1, PixelFormat::PBGRA32},
    };
    unsigned seed = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageFixtures::TiffPage p = tiffPage(9, 5, c.bits, c.samples, c.photometric, seed++);
        // With -1 the page leaves hasExtra unset and the file carries no ExtraSamples entry.
        if (c.extra >= 0)
            p.hasExtra = true, p.extraSample = std::uint16_t(c.extra);
        if (c.photometric == 3) {
            // Three tables of n 16-bit values each, one per colour, unlike the interleaved triples
            // of a PNG palette.
            const std::size_t n = std::size_t(1) << c.bits;
            std::mt19937 rng(seed++);
            for (std::size_t i = 0; i < 3 * n; ++i)
                p.colormap.push_back(std::uint16_t(rng()));
        }
        const Bytes file = ImageFixtures::buildTiff({p});
        auto src = open(file);
        ASSERT_EQ(src->format(), c.format);
        ASSERT_EQ(src->width(), 9u);
        for (std::uint32_t y = 0; y < 5; ++y) {
            const std::uint8_t* got = src->row(y);
            for (std::uint32_t x = 0; x < 9; ++x) {
                std::vector<std::uint8_t> e;
                auto s = [&](int k) { return to8(tiffSample(p, x, y, k), c.bits); };
                if (c.photometric == 3) {
                    // With 4 bits n is 16, so index 5 finds red at 5, green at 21 and blue at 37.
                    const std::size_t n = std::size_t(1) << c.bits, i = tiffSample(p, x, y, 0);
                    e = {to8(p.colormap[2 * n + i], 16), to8(p.colormap[n + i], 16), to8(p.colormap[i], 16), 255};
                } else if (c.samples <= 2) {
                    // Photometric 0 counts from white, so a sample of 0 must come out as 255.
                    e = {std::uint8_t(c.photometric == 0 ? 255 - s(0) : s(0))};
                    if (c.samples == 2)
                        e.push_back(s(1));
                } else {
                    e = {s(2), s(1), s(0)};
                    if (c.samples == 4)
                        e.push_back(s(3));
                    // The random data contains colours larger than their alpha, which the reader
                    // is expected to lower to the alpha.
                    if (c.extra == 1) // associated: no colour above its alpha
                        for (int k = 0; k < 3; ++k)
                            e[k] = std::min(e[k], e[3]);
                }
                for (std::size_t k = 0; k < e.size(); ++k)
                    ASSERT_EQ(got[x * e.size() + k], e[k]) << x << "," << y << " byte " << k;
            }
        }
    }
}

TEST(TiffReader, AssociatedAlphaColoursAboveAlphaAreClamped)
{
    // R 200, G 100, B 50 over alpha 10 is no valid premultiplied pixel.
    ImageFixtures::TiffPage p;
    // Width, height and depth keep their defaults, so the four bytes below are the entire picture.
    p.samples = 4, p.photometric = 2, p.hasExtra = true, p.extraSample = 1;
    p.data = {200, 100, 50, 10};
    const Bytes file = ImageFixtures::buildTiff({p});
    auto src = open(file);
    ASSERT_EQ(src->format(), PixelFormat::PBGRA32);
    EXPECT_EQ(Bytes(src->row(0), src->row(0) + 4), (Bytes{10, 10, 10, 10}));
    // After clamping the gray is 10, and the white paper adds 255 - 10 = 245. Starting from 0
    // makes sure the 255 comes from the conversion.
    std::uint8_t gray = 0;
    convertRow(src->format(), src->row(0), PixelFormat::Gray8, &gray, 1);
    EXPECT_EQ(gray, 255); // nearly transparent: almost all paper
}

// This layout is expected as BGRA32 with alpha filled in as 255, although the file has no alpha;
// interleaved RGB comes out as BGR24 instead.
TEST(TiffReader, OtherLayoutsGoThroughTheGenericReader)
{
    // Separate planes: red plane, green plane, blue plane.
    ImageFixtures::TiffPage p = tiffPage(4, 2, 8, 3, 2, 900);
    // The 24 random bytes keep their number but are now taken as three planes of 8.
    p.planar = 2;
    const Bytes file = ImageFixtures::buildTiff({p});
    auto src = open(file);
    ASSERT_EQ(src->format(), PixelFormat::BGRA32);
    for (std::uint32_t y = 0; y < 2; ++y)
        for (std::uint32_t x = 0; x < 4; ++x) {
            // Position within one plane. Pixel (1,1) has i = 5, so its red is byte 5, its green
            // byte 13 and its blue byte 21.
            const std::size_t i = y * 4 + x;
            const Bytes want{p.data[16 + i], p.data[8 + i], p.data[i], 255};
            EXPECT_EQ(Bytes(src->row(y) + 4 * x, src->row(y) + 4 * x + 4), want) << x << "," << y;
        }
}

// The pages differ in name and in pixels, so a reader that returned the wrong page would fail on
// both.
TEST(TiffReader, PagesAndPageNames)
{
    std::vector<ImageFixtures::TiffPage> pages;
    // The builder writes no name entry for an empty name, so the third page also covers a missing
    // name.
    const char* names[] = {"Comp.", "Paint", ""};
    for (int i = 0; i < 3; ++i) {
        pages.push_back(tiffPage(4, 3, 8, 3, 2, 300 + unsigned(i)));
        pages.back().pageName = names[i];
    }
    const Bytes file = ImageFixtures::buildTiff(pages);
    for (std::uint32_t i = 0; i < 3; ++i) {
        auto src = open(file, i);
        EXPECT_EQ(src->frameCount(), 3u);
        EXPECT_EQ(src->frameIndex(), i);
        EXPECT_EQ(QString::fromStdU16String(src->comment()), QString::fromUtf8(names[i]));
        EXPECT_EQ(src->row(2)[0], pages[i].data[2 * 12 + 2]); // blue of the first pixel of row 2
    }
    // Frame numbers start at 0, so 3 is the first one past the end and must be refused on opening.
    EXPECT_THROW(open(file, 3), CodecError);
}

TEST(BmpReader, HeaderVersionsDepthsAndRowOrder)
{
    // An odd width makes padding necessary at the 24-bit depth: 15 bytes of pixels in a stride of
    // 16.
    const std::int32_t w = 5, h = 3;
    // Empty masks become zeros. topDown only turns the height negative; the rows handed to the
    // builder are in picture order either way.
    struct Case {
        const char* what;
        std::uint32_t header;
        std::uint16_t bits;
        std::uint32_t compression;
        std::uint32_t masks[4];
        bool topDown;
        PixelFormat format;
    } cases[] = {
        {"24 bottom-up", 40, 24, 0, {}, false, PixelFormat::BGR24},
        {"24 top-down", 40, 24, 0, {}, true, PixelFormat::BGR24},
        {"24 core header", 12, 24, 0, {}, false, PixelFormat::BGR24},
        {"32 plain ignores the fourth byte", 40, 32, 0, {}, false, PixelFormat::BGR24},
        {"32 with alpha mask (V4)", 108, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, true, PixelFormat::BGRA32},
        {"32 with alpha mask (V5)", 124, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, false, PixelFormat::BGRA32},
        {"32 masks after the header", 40, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0}, false, PixelFormat::BGR24},
        {"16 plain is 555", 40, 16, 0, {}, false, PixelFormat::BGR24},
        {"16 565 in a 56-byte header", 56, 16, 3, {0xF800, 0x07E0, 0x001F, 0}, false, PixelFormat::BGR24},
        {"16 565 in a 52-byte header", 52, 16, 3, {0xF800, 0x07E0, 0x001F, 0}, false, PixelFormat::BGR24},
        {"8 palette", 40, 8, 0, {}, false, PixelFormat::BGR24},
        {"4 palette", 40, 4, 0, {}, true, PixelFormat::BGR24},
        {"1 palette", 40, 1, 0, {}, false, PixelFormat::BGR24},
        {"8 palette core header", 12, 8, 0, {}, false, PixelFormat::BGR24},
    };
    unsigned seed = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageFixtures::BmpSpec s;
        s.width = w, s.height = c.topDown ? -h : h, s.headerSize = c.header, s.bits = c.bits,
        s.compression = c.compression;
        std::copy(std::begin(c.masks), std::end(c.masks), s.masks);
        // The 12-byte header goes with palette entries of three bytes, the longer ones with four.
        const std::size_t entry = c.header == 12 ? 3 : 4;
        if (c.bits <= 8)
            s.palette = randomBytes((std::size_t(1) << c.bits) * entry, seed++);
        std::vector<Bytes> rows;
        for (int y = 0; y < h; ++y)
            rows.push_back(randomBytes((std::size_t(w) * c.bits + 7) / 8, seed++));
        const Bytes file = ImageFixtures::buildBmp(s, rows);
        auto src = open(file);
        ASSERT_EQ(src->format(), c.format);
        // A negative height in the file must be reported as a positive size.
        ASSERT_EQ(src->height(), std::uint32_t(h));
        // One loop serves both row orders, because the reader has to deliver row 0 as the top of
        // the picture.
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* got = src->row(std::uint32_t(y));
            for (int x = 0; x < w; ++x) {
                std::vector<std::uint8_t> e;
                const Bytes& r = rows[std::size_t(y)];
                if (c.bits <= 8) {
                    // Palette entries already lie in blue, green, red order, so they are copied
                    // without reversal; a fourth byte, if present, is left out.
                    const std::size_t i = getBits(r, std::size_t(x) * c.bits, c.bits);
                    e = {s.palette[i * entry], s.palette[i * entry + 1], s.palette[i * entry + 2]};
                } else if (c.bits == 24) {
                    e = {r[3 * x], r[3 * x + 1], r[3 * x + 2]};
                } else if (c.bits == 32) {
                    e = {r[4 * x], r[4 * x + 1], r[4 * x + 2]};
                    // The fourth byte counts only where the masks declare alpha; elsewhere it is
                    // dropped.
                    if (c.format == PixelFormat::BGRA32)
                        e.push_back(r[4 * x + 3]);
                } else {
                    const std::uint32_t v = std::uint32_t(r[2 * x] | (r[2 * x + 1] << 8));
                    // Without masks the word splits 5-5-5 and the top bit is ignored; with the
                    // masks above it splits 5-6-5, so green has a maximum of 63 and red starts at
                    // bit 11. The word 0x8000 is black in the first layout and red 132 in the
                    // second.
                    if (c.compression == 0)
                        e = {scaleTo8(v & 31, 31), scaleTo8((v >> 5) & 31, 31), scaleTo8((v >> 10) & 31, 31)};
                    else
                        e = {scaleTo8(v & 31, 31), scaleTo8((v >> 5) & 63, 63), scaleTo8((v >> 11) & 31, 31)};
                }
                for (std::size_t k = 0; k < e.size(); ++k)
                    ASSERT_EQ(got[std::size_t(x) * e.size() + k], e[k]) << x << "," << y << " byte " << k;
            }
        }
    }
}

// When entry i is the gray i, an index already is its gray value, and the reader should report
// Gray8. The random palettes of the previous test come out as BGR24.
TEST(BmpReader, GrayRampPaletteReadsAsGray)
{
    ImageFixtures::BmpSpec s;
    s.width = 3, s.height = 1, s.bits = 8;
    for (int i = 0; i < 256; ++i)
        s.palette.insert(s.palette.end(), {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 0});
    const Bytes file = ImageFixtures::buildBmp(s, {Bytes{0, 128, 255}});
    auto src = open(file);
    ASSERT_EQ(src->format(), PixelFormat::Gray8);
    EXPECT_EQ(Bytes(src->row(0), src->row(0) + 3), (Bytes{0, 128, 255}));
}

// JPEG is lossy, so the drawn pixels cannot serve as the expected result. Both decoders read the
// same bytes, and the largest difference between them is what counts.
TEST(JpegReader, MatchesQtsDecoderForGrayAndColour)
{
    for (bool gray : {false, true}) {
        // Both sides are odd, so the picture ends inside a JPEG block at the right and bottom
        // edges.
        QImage img(37, 21, gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
        std::mt19937 rng(9);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixelColor(x, y, QColor(int(rng() % 256), x * 6, y * 12));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(img.save(&buffer, "JPEG", 90));
        // A separate copy in the vector type that open takes; it has to live as long as src.
        const Bytes file(bytes.begin(), bytes.end());
        auto src = open(file);
        EXPECT_EQ(src->container(), Container::Jpeg);
        ASSERT_EQ(src->format(), gray ? PixelFormat::Gray8 : PixelFormat::BGR24);
        QImage ref = QImage::fromData(bytes, "JPEG");
        // Qt picks its own pixel layout when decoding, so the result is brought to a known one
        // before raw bytes are compared.
        ref = ref.convertToFormat(gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
        int worst = 0;
        for (int y = 0; y < ref.height(); ++y) {
            const std::uint8_t* got = src->row(std::uint32_t(y));
            const uchar* want = ref.constScanLine(y);
            for (int x = 0; x < ref.width(); ++x) {
                if (gray) {
                    worst = std::max(worst, std::abs(got[x] - want[x]));
                } else {
                    // The reader gives blue first and this Qt format red first, hence 2 - k on one
                    // side.
                    for (int k = 0; k < 3; ++k)
                        worst = std::max(worst, std::abs(got[3 * x + k] - want[3 * x + 2 - k]));
                }
            }
        }
        EXPECT_LE(worst, 2) << (gray ? "gray" : "colour");
    }
}

TEST(Comments, LongNamesAreCutOnACharacterBoundaryAndLatin1IsKept)
{
    std::string longName;
    // Goes past the cap by at least ten bytes, so the text has to be shortened.
    while (longName.size() < maxCommentBytes + 10)
        longName += "線";
    const std::u16string cut = commentText(longName.data(), longName.size());
    // The character takes three bytes in UTF-8 but one UTF-16 unit, so the cap divided by three,
    // rounded down, is the number of whole characters that fit.
    EXPECT_EQ(cut.size(), maxCommentBytes / 3);
    EXPECT_EQ(cut.front(), u'線');
    // A cut inside a character would leave something else at the end.
    EXPECT_EQ(cut.back(), u'線');
    // A lone 0xE9 at the end is not valid UTF-8, so the bytes must be taken as Latin-1. The array
    // has no terminator, which is why the length is passed.
    const char latin1[] = {'C', 'a', 'f', char(0xE9)};
    EXPECT_EQ(commentText(latin1, 4), u"Café");
}

// Checks the same limit through whole files, where a reader might shorten the name before it is
// decoded.
TEST(Comments, NamesInFilesLongerThanTheCapAreCutOnACharacterBoundary)
{
    // 1366 three-byte characters: the cap falls inside the last one.
    std::string longName;
    // Unlike the loop in the test above, this stops at the first length over the cap.
    while (longName.size() <= maxCommentBytes)
        longName += "線";
    const std::u16string want(maxCommentBytes / 3, u'線');

    ImageFixtures::TiffPage page;
    // One byte is the full pixel data of a default page, which is a single 8-bit gray pixel.
    page.data = {7};
    page.pageName = longName;
    const Bytes tiff = ImageFixtures::buildTiff({page});

    QImage img(8, 8, QImage::Format_Grayscale8);
    img.fill(128);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(img.save(&buffer, "JPEG", 90));
    Bytes jpeg(bytes.begin(), bytes.end());
    // The length is big-endian and includes its own two bytes but not the marker. A name of 4098
    // bytes gives 4100, stored as 0x10 0x04.
    Bytes com{0xFF, 0xFE, std::uint8_t((longName.size() + 2) >> 8), std::uint8_t(longName.size() + 2)};
    com.insert(com.end(), longName.begin(), longName.end());
    // The start marker takes two bytes and has to remain first in the file.
    jpeg.insert(jpeg.begin() + 2, com.begin(), com.end()); // right after the start marker

    const struct {
        const char* what;
        // A reference is enough, since tiff and jpeg outlive the loop and the source reads from
        // them directly.
        const Bytes& file;
    } cases[] = {{"TIFF page name", tiff}, {"JPEG comment", jpeg}};
    for (const auto& c : cases)
        EXPECT_EQ(open(c.file)->comment(), want) << c.what;
}
