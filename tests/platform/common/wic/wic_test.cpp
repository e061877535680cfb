// The imaging helpers end to end: round trips through every writer and
// reader at every pixel format, page names, layered PSD read by an
// independent reader, copies into caller buffers, refusals and errors.
#include "platform/os/image/image_fixtures.h"

#include "afx/app/winapp.h"
#include "common/error/error.h"
#include "common/wic/wic.h"
#include "os/image/pixel_convert.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <QRegularExpression>

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <random>
#include <sys/stat.h>

using namespace Kestrova;
using ImageFixtures::Bytes;

namespace {

// Only builds the path and creates nothing. The tests share one folder, so each file name here
// must be chosen not to clash with a name another test relies on.
fos::wpath_class tempPath(const std::string& name)
{
    return std::filesystem::path(ImageFixtures::tempDir() + "/" + name);
}
fos::wpath_class writeTemp(const std::string& name, const Bytes& b)
{
    return std::filesystem::path(ImageFixtures::writeTemp(name, b));
}

// A premultiplied image: valid pixels (colour <= alpha), some opaque, some clear.
Bytes premultipliedPixels(std::uint32_t w, std::uint32_t h, unsigned seed)
{
    // A fixed seed and plain remainders, rather than a standard distribution, give the same bytes
    // with any standard library, so a failure can be repeated.
    std::mt19937 rng(seed);
    Bytes p(std::size_t(w) * h * 4);
    for (std::size_t i = 0; i < p.size(); i += 4) {
        const unsigned kind = rng() % 4;
        // Of the four kinds, one is opaque, one is clear and two take a random alpha, so both ends
        // of the range turn up often even in a small image.
        const std::uint8_t a = kind == 0 ? 255 : kind == 1 ? 0 : std::uint8_t(rng());
        // The remainder by alpha + 1 keeps colour within alpha: with alpha 128 the result is 0 to
        // 128. A clear pixel gets zero colour, the only valid premultiplied value.
        for (int k = 0; k < 3; ++k)
            p[i + std::size_t(k)] = a == 0 ? 0 : std::uint8_t(rng() % (unsigned(a) + 1));
        p[i + 3] = a;
    }
    return p;
}

// Describes one page without copying it: buffer points into the caller's bytes, so they must
// outlive the encode call. A temporary passed inside the same full expression lives just long
// enough. The stride is in bytes.
WIC::BitmapData page(const Bytes& pixels, std::uint32_t stride, const QString& name = {})
{
    WIC::BitmapData d;
    d.stride = stride;
    d.size = std::uint32_t(pixels.size());
    d.buffer = pixels.data();
    d.name = name;
    return d;
}

// Reads the whole image into tightly packed rows, so the result compares directly with the pixels
// handed to the encoder. bpp counts bytes per pixel here, not bits.
Bytes copyAll(const WIC::Data& data, const GUID& format, std::size_t bpp)
{
    const std::uint32_t stride = std::uint32_t(data.width * bpp);
    // The 0xEE fill makes bytes that the copy never wrote show up as a mismatch, where a zero fill
    // could pass for clear or black pixels.
    Bytes out(std::size_t(stride) * data.height, 0xEE);
    WICRect r{0, 0, std::int32_t(data.width), std::int32_t(data.height)};
    WIC::CopyPixels(data.source.get(), format, r, std::int32_t(stride), std::uint32_t(out.size()), out.data(), nullptr);
    return out;
}

// The filter byte that starts each row of a PNG of h rows of rowBytes:
// the IDAT chunks joined and inflated.
Bytes pngRowFilters(const Bytes& file, std::size_t rowBytes, std::uint32_t h)
{
    Bytes deflated;
    // Starts after the 8-byte signature. A chunk is a 4-byte big-endian length, a 4-byte type, the
    // data and a 4-byte checksum, hence the step of 12 + length.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::size_t length = std::size_t(file[at]) << 24 | std::size_t(file[at + 1]) << 16 |
                                   std::size_t(file[at + 2]) << 8 | file[at + 3];
        if (std::string(file.begin() + std::ptrdiff_t(at + 4), file.begin() + std::ptrdiff_t(at + 8)) == "IDAT")
            deflated.insert(deflated.end(), file.begin() + std::ptrdiff_t(at + 8),
                            file.begin() + std::ptrdiff_t(at + 8 + length));
        at += 12 + length;
    }
    // Each inflated row is one filter byte followed by the row's bytes. For 29 pixels of 3 bytes
    // and 11 rows that is 88 * 11 = 968 bytes.
    Bytes raw((rowBytes + 1) * h);
    // In and out value: uncompress takes the capacity here and leaves the real length. Any other
    // length than expected means the row arithmetic below would not hold, so the result is then
    // empty and the caller must check for that.
    uLongf size = uLongf(raw.size());
    if (uncompress(raw.data(), &size, deflated.data(), uLong(deflated.size())) != Z_OK || size != raw.size())
        return {};
    Bytes filters;
    for (std::uint32_t y = 0; y < h; ++y)
        filters.push_back(raw[y * (rowBytes + 1)]);
    return filters;
}

} // namespace

TEST(Wic, LosslessRoundTripsAtEveryPixelFormat)
{
    // At 37 pixels an 8-bit BMP row grows from 37 to 40 bytes and a 24-bit row from 111 to 112.
    // 32-bit rows need no padding.
    const std::uint32_t w = 37, h = 23; // odd width: padded rows in BMP
    struct Case {
        const char* ext;
        const GUID* format;
        std::size_t bpp;
    } cases[] = {
        {".png", &GUID_WICPixelFormat8bppGray, 1},  {".png", &GUID_WICPixelFormat24bppBGR, 3},
        {".png", &GUID_WICPixelFormat32bppBGRA, 4}, {".png", &GUID_WICPixelFormat32bppPBGRA, 4},
        {".tif", &GUID_WICPixelFormat8bppGray, 1},  {".tif", &GUID_WICPixelFormat24bppBGR, 3},
        {".tif", &GUID_WICPixelFormat32bppBGRA, 4}, {".tif", &GUID_WICPixelFormat32bppPBGRA, 4},
        {".bmp", &GUID_WICPixelFormat8bppGray, 1},  {".bmp", &GUID_WICPixelFormat24bppBGR, 3},
        {".bmp", &GUID_WICPixelFormat32bppBGRA, 4}, {".BMP", &GUID_WICPixelFormat32bppPBGRA, 4},
    };
    // Advanced once per case while the pixels are made, so each case gets its own pixels and,
    // further down, its own file name.
    unsigned seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ext << " " << c.bpp * 8
                                        << (c.format == &GUID_WICPixelFormat32bppPBGRA ? " premultiplied" : ""));
        // Plain random bytes could hold colour above alpha. No valid premultiplied pixel does, and
        // a pass through straight alpha could not give such a value back.
        const Bytes pixels = c.format == &GUID_WICPixelFormat32bppPBGRA
                                 ? premultipliedPixels(w, h, seed++)
                                 : ImageFixtures::randomBytes(std::size_t(w) * h * c.bpp, seed++);
        const fos::wpath_class path = tempPath("round" + std::to_string(seed) + c.ext);
        // Source and output format are the same here, so the case tests storage in the file;
        // conversion between formats has its own test below.
        WIC::EncodeBitmapToFile(path, w, h, {page(pixels, std::uint32_t(w * c.bpp))}, *c.format, *c.format, nullptr,
                                false, File::Bound::usersOwnFile());
        WIC::Data data;
        WIC::GetFileInfo(data, path);
        EXPECT_EQ(data.width, w);
        EXPECT_EQ(data.height, h);
        // Both four-byte formats in the table carry alpha, and the gray and 24-bit ones do not.
        EXPECT_EQ(data.hasAlpha, c.bpp == 4);
        EXPECT_EQ(data.isPng, std::string(c.ext) == ".png");
        EXPECT_EQ(copyAll(data, *c.format, c.bpp), pixels);
    }
}

// The three pixels separate the possible treatments of alpha. On white, half-transparent white
// gives 128 + 127 = 255 and clear gives 255. With alpha divided out and dropped, the white is 128
// * 255 / 128 = 255 again, but the clear pixel stays black.
TEST(Wic, WritersConvertToTheOutputFormat)
{
    // One premultiplied row: clear, opaque red, half-transparent white.
    const Bytes pbgra{0, 0, 0, 0, 0, 0, 255, 255, 128, 128, 128, 128};
    const struct {
        const char* ext;
        const GUID* out;
        const GUID* readAs;
        Bytes expected;
    } cases[] = {
        // Gray composites on white: clear paper stays white.
        {".png", &GUID_WICPixelFormat8bppGray, &GUID_WICPixelFormat8bppGray, {255, 77, 255}},
        {".tif", &GUID_WICPixelFormat24bppBGR, &GUID_WICPixelFormat24bppBGR, {0, 0, 0, 0, 0, 255, 255, 255, 255}},
        {".png",
         &GUID_WICPixelFormat32bppBGRA,
         &GUID_WICPixelFormat32bppBGRA,
         {0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 128}},
        {".bmp", &GUID_WICPixelFormat32bppBGR, &GUID_WICPixelFormat24bppBGR, {0, 0, 0, 0, 0, 255, 255, 255, 255}},
    };
    for (const auto& c : cases) {
        // The first and third case share the name convert.png, so the later save also has to
        // replace an existing file.
        const fos::wpath_class path = tempPath(std::string("convert") + c.ext);
        WIC::EncodeBitmapToFile(path, 3, 1, {page(pbgra, 12)}, GUID_WICPixelFormat32bppPBGRA, *c.out, nullptr, false,
                                File::Bound::usersOwnFile());
        WIC::Data data;
        WIC::GetFileInfo(data, path);
        // The row has three pixels, so a third of the expected bytes is the bytes per pixel: 3, 9
        // and 12 bytes give 1, 3 and 4.
        EXPECT_EQ(copyAll(data, *c.readAs, c.expected.size() / 3), c.expected) << c.ext;
    }
}

TEST(Wic, MultiPageTiffKeepsPageNamesForReadComment)
{
    const std::uint32_t w = 8, h = 4;
    // The last name mixes Japanese and Latin letters, so a writer or reader that handles only
    // one-byte text would fail on it.
    const QString names[] = {QStringLiteral("Comp."), QStringLiteral("Paint"), QStringLiteral("線画 Line")};
    std::vector<Bytes> pixels;
    // The page records only borrow the buffers held in pixels, which therefore has to stay alive
    // and unchanged until the file is written.
    std::vector<WIC::BitmapData> pages;
    for (int i = 0; i < 3; ++i)
        pixels.push_back(premultipliedPixels(w, h, 40 + unsigned(i)));
    for (int i = 0; i < 3; ++i)
        pages.push_back(page(pixels[std::size_t(i)], w * 4, names[i]));
    const fos::wpath_class path = tempPath("cel.tif");
    WIC::EncodeBitmapOption option;
    option.compressionType = 4;
    WIC::EncodeBitmapToFile(path, w, h, pages, GUID_WICPixelFormat32bppPBGRA, GUID_WICPixelFormat32bppBGRA, &option,
                            true, File::Bound::usersOwnFile());
    for (std::uint32_t i = 0; i < 3; ++i) {
        WIC::Data data;
        // The page index counts from 0, and frameCount is the total for the file whichever page is
        // asked for.
        WIC::GetFileInfo(data, path, i);
        EXPECT_EQ(data.frameCount, 3u);
        QString comment;
        EXPECT_TRUE(WIC::ReadComment(data, comment));
        EXPECT_EQ(comment, names[i]);
        // Pages go in premultiplied, are written as straight BGRA and are read premultiplied
        // again. Colour never exceeds alpha, so rounding loses nothing: colour 1 at alpha 3
        // becomes 85, and 85 * 3 / 255 is 1.
        EXPECT_EQ(copyAll(data, GUID_WICPixelFormat32bppPBGRA, 4), pixels[i]);
    }
    WIC::Data data;
    // Index 3 is one past the last of the three pages. It must throw rather than fall back to some
    // other page.
    EXPECT_THROW(WIC::GetFileInfo(data, path, 3), ImageFileError);
}

TEST(Wic, EveryTiffCompressionReadsBackAndUnknownOnesAreRefused)
{
    // Noise in all three channels makes even a small loss visible, so a type that stored the
    // pixels lossily would fail the exact comparison.
    const Bytes pixels = ImageFixtures::randomBytes(16 * 9 * 3, 7);
    for (int type : {0, 1, 4, 5, 6, 7}) {
        const fos::wpath_class path = tempPath("comp" + std::to_string(type) + ".tiff");
        WIC::EncodeBitmapOption option;
        option.compressionType = type;
        option.encodeType = 8;
        WIC::EncodeBitmapToFile(path, 16, 9, {page(pixels, 48)}, GUID_WICPixelFormat24bppBGR,
                                GUID_WICPixelFormat24bppBGR, &option, false, File::Bound::usersOwnFile());
        WIC::Data data;
        WIC::GetFileInfo(data, path);
        EXPECT_EQ(copyAll(data, GUID_WICPixelFormat24bppBGR, 3), pixels) << type;
    }
    WIC::EncodeBitmapOption option;
    // This value is not in the list above. The save has to refuse it instead of quietly writing
    // with another compression.
    option.compressionType = 2;
    EXPECT_THROW(WIC::EncodeBitmapToFile(tempPath("fax.tif"), 16, 9, {page(pixels, 48)}, GUID_WICPixelFormat24bppBGR,
                                         GUID_WICPixelFormat24bppBGR, &option, false, File::Bound::usersOwnFile()),
                 ImageFileError);
}

TEST(Wic, PngRowFilterChoiceKeepsThePixels)
{
    const std::uint32_t w = 29, h = 11;
    const struct {
        const GUID* format;
        std::size_t bpp;
    } formats[] = {{&GUID_WICPixelFormat8bppGray, 1}, {&GUID_WICPixelFormat24bppBGR, 3}};
    // The option's value, and the filter byte every row must carry (-1: the
    // encoder's choice per row).
    const std::pair<std::int32_t, int> filters[] = {{0, -1}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {9, -1}};
    unsigned seed = 30;
    for (const auto& f : formats)
        for (const auto& [option, rowFilter] : filters) {
            SCOPED_TRACE(testing::Message() << f.bpp * 8 << " bits, filter " << option);
            // Flat runs and noise, so that the filters differ.
            Bytes pixels = ImageFixtures::randomBytes(std::size_t(w) * h * f.bpp, seed++);
            for (std::size_t i = 0; i < pixels.size() / 2; ++i)
                pixels[i] = 255;
            const fos::wpath_class path = tempPath("filter" + std::to_string(seed) + ".png");
            WIC::EncodeBitmapOption encoder;
            encoder.encodeType = 8;
            encoder.pngFilter = option;
            WIC::EncodeBitmapToFile(path, w, h, {page(pixels, std::uint32_t(w * f.bpp))}, *f.format, *f.format,
                                    &encoder, false, File::Bound::usersOwnFile());
            WIC::Data data;
            WIC::GetFileInfo(data, path);
            // Filtering is undone on reading, so the pixels alone cannot tell whether the option
            // had an effect. The raw filter bytes are checked for that.
            EXPECT_EQ(copyAll(data, *f.format, f.bpp), pixels);
            const Bytes rows = pngRowFilters(ImageFixtures::readFile(path.native()), w * f.bpp, h);
            // Must stop the test on failure: pngRowFilters returns an empty result when it cannot
            // inflate the data, and rows[0] below would then read past the end.
            ASSERT_EQ(rows.size(), h);
            // Options 1 to 5 force the filter bytes 0 to 4 on every row. Options 0 and 9 leave the
            // choice to the encoder, so there the test asks only that the rows do not all carry
            // the same byte.
            if (rowFilter >= 0)
                EXPECT_EQ(rows, Bytes(h, std::uint8_t(rowFilter)));
            else
                EXPECT_NE(rows, Bytes(h, rows[0])) << "the per-row choice tried one filter only";
        }
}

TEST(Wic, TgaHeaderAndRows)
{
    const Bytes pixels{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}; // 2 x 2 BGRA
    const fos::wpath_class path = tempPath("paint.tga");
    WIC::EncodeBitmapToFile(path, 2, 2, {page(pixels, 8)}, GUID_WICPixelFormat32bppBGRA, GUID_WICPixelFormat32bppBGRA,
                            nullptr, false, File::Bound::usersOwnFile());
    const Bytes file = ImageFixtures::readFile(path.native());
    // An 18-byte header, four pixels of 4 bytes and a 26-byte footer. The exact total also shows
    // that no extra block was written between them.
    ASSERT_EQ(file.size(), 18u + 16u + 26u);
    EXPECT_EQ(file[2], 2);     // true colour, uncompressed
    EXPECT_EQ(file[16], 32);   // bits per pixel
    EXPECT_EQ(file[17], 0x28); // top-left origin, 8 alpha bits
    // The pixels follow the header directly, in the given row order and with B, G, R, A unchanged,
    // which agrees with the top-left origin flag.
    EXPECT_EQ(Bytes(file.begin() + 18, file.begin() + 34), pixels);
    // The footer ends with the 16-character signature, a full stop and a zero byte. The range
    // leaves out those last two.
    EXPECT_EQ(std::string(file.end() - 18, file.end() - 2), "TRUEVISION-XFILE");
}

TEST(Wic, LayeredPsdReadByAnIndependentReader)
{
    // The first python3 that has PIL: the one on the path, then Debian's.
    QString python;
    for (const QString& candidate :
         {QStandardPaths::findExecutable(QStringLiteral("python3")), QStringLiteral("/usr/bin/python3")}) {
        // findExecutable returns an empty string when nothing is found, and the fixed path may not
        // exist either.
        if (candidate.isEmpty() || !QFileInfo(candidate).isExecutable())
            continue;
        QProcess probe;
        probe.start(candidate, {QStringLiteral("-c"), QStringLiteral("import PIL")});
        // A program that does not start or hangs for 30 seconds fails the first condition. The
        // exit code means something only after a normal exit, so that is tested before it.
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0) {
            python = candidate;
            break;
        }
    }
    // Skipping leaves the test at once, so a machine without the reader reports a skip and not a
    // failure.
    if (python.isEmpty())
        GTEST_SKIP() << "no python3 with PIL (python3-pil) is installed";

    const std::uint32_t w = 6, h = 3;
    // Page 0 opaque red, page 1 half-transparent blue (premultiplied).
    Bytes red, blue;
    // Bytes are in B, G, R, A order, so red is 0, 0, 255. The blue of 64 at alpha 128 stands for a
    // straight value of about 128.
    for (std::uint32_t i = 0; i < w * h; ++i) {
        red.insert(red.end(), {0, 0, 255, 255});
        blue.insert(blue.end(), {64, 0, 0, 128});
    }
    const fos::wpath_class path = tempPath("layers.psd");
    WIC::EncodeBitmapToFile(
        path, w, h, {page(red, w * 4, QStringLiteral("Comp.")), page(blue, w * 4, QStringLiteral("Paint"))},
        GUID_WICPixelFormat32bppPBGRA, GUID_WICPixelFormat32bppBGRA, nullptr, false, File::Bound::usersOwnFile());
    // Prints one line for the merged image and then one per layer with its name, mode and box. The
    // checks below depend on this order and on Python's own spacing of tuples.
    const char* script = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
print(im.size[0], im.size[1], im.mode, im.getpixel((0, 0)))
layers = im.layers
for layer in layers:
    print(layer[0], layer[1], layer[2])
)";
    QProcess p;
    // With -c the script itself is not an argument, so the path arrives as sys.argv[1]. It is
    // passed without a shell and needs no quoting.
    p.start(python, {QStringLiteral("-c"), QString::fromUtf8(script), path.toQString()});
    ASSERT_TRUE(p.waitForFinished(30000));
    // Trimming drops the newline of the last print, which would otherwise add an empty line to the
    // split.
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList lines = out.split(QLatin1Char('\n'));
    // Guards the three indexed reads below. It is a lower bound, so further lines would not fail
    // here.
    ASSERT_GE(lines.size(), 3) << out.toStdString();
    // The merged image is the first page; the layers come bottom up, the
    // first page on top. (PIL's reading of layer pixels is not relied on.)
    EXPECT_EQ(lines[0], QStringLiteral("6 3 RGBA (255, 0, 0, 255)")) << out.toStdString();
    // The box is left, top, right, bottom, so (0, 0, 6, 3) means that each layer covers the whole
    // 6 x 3 image.
    EXPECT_EQ(lines[1], QStringLiteral("Paint RGBA (0, 0, 6, 3)")) << out.toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("Comp. RGBA (0, 0, 6, 3)")) << out.toStdString();
}

namespace {

// A cursor over a file in memory. It keeps a reference, so the bytes must outlive it. The reads go
// through at(), which throws past the end, whereas the tests move the position freely and a bad
// jump shows only at the next read.
struct PsdReader {
    const Bytes& b;
    std::size_t at = 0;
    std::uint32_t u8() { return b.at(at++); }
    std::uint32_t u16() { return (u8() << 8) | u8(); }
    std::uint32_t u32() { return (u16() << 16) | u16(); }
};

} // namespace

TEST(Wic, PsdLayersHoldEachPageStraightWithItsUnicodeName)
{
    const std::uint32_t w = 3, h = 3; // odd plane size: no padding between channels
    const Bytes top = premultipliedPixels(w, h, 70), bottom = premultipliedPixels(w, h, 71);
    const QString names[] = {QStringLiteral("線画"), QStringLiteral("Paint")};
    const fos::wpath_class path = tempPath("own.psd");
    WIC::EncodeBitmapToFile(path, w, h, {page(top, w * 4, names[0]), page(bottom, w * 4, names[1])},
                            GUID_WICPixelFormat32bppPBGRA, GUID_WICPixelFormat32bppBGRA, nullptr, false,
                            File::Bound::usersOwnFile());
    const Bytes file = ImageFixtures::readFile(path.native());
    PsdReader r{file};
    // Skips the 4-byte signature, the 2-byte version and 6 reserved bytes.
    r.at = 12;
    EXPECT_EQ(r.u16(), 4u); // channels of the merged image
    EXPECT_EQ(r.u32(), h);
    EXPECT_EQ(r.u32(), w);
    // Channels, height and width end at 12 + 2 + 4 + 4 = 22. Depth and colour mode take 2 bytes
    // each, which puts the first section at 26.
    r.at = 26;
    for (int section = 0; section < 2; ++section) { // colour mode data, resources
        const std::uint32_t length = r.u32();
        r.at += length;
    }
    // Two lengths stand before the layer count: that of the whole layer and mask section, and that
    // of the layer information inside it. Both are passed over unchecked.
    r.u32();
    r.u32();
    // The loop below reads exactly two records, so any other count has to stop the test here.
    ASSERT_EQ(r.u16(), 2u);
    std::vector<QString> found;
    for (int layer = 0; layer < 2; ++layer) {
        // Skips the layer's rectangle, four numbers of 4 bytes.
        r.at += 16;
        ASSERT_EQ(r.u16(), 4u);
        std::vector<std::uint32_t> ids;
        for (int c = 0; c < 4; ++c) {
            ids.push_back(r.u16());
            // Each channel's length includes the 2-byte compression code before its data: 2 + 9 =
            // 11 bytes for the 3 x 3 plane.
            EXPECT_EQ(r.u32(), 2 + w * h);
        }
        // Red, green and blue are 0, 1 and 2. Transparency has the id -1, which reads as 0xFFFF in
        // 16 unsigned bits.
        EXPECT_EQ(ids, (std::vector<std::uint32_t>{0, 1, 2, 0xFFFF}));
        // Skips the blend signature and key, 4 bytes each, then opacity, clipping, flags and a
        // filler byte.
        r.at += 12;
        const std::uint32_t extraLength = r.u32();
        // The end is worked out before the variable part is read, so the next record is found
        // whatever blocks this one holds.
        const std::size_t extraEnd = r.at + extraLength;
        r.at += 8; // no mask, no blending ranges
        // Length byte of the short name. Its padding is not computed, because the search below
        // starts right after the name and runs over it.
        const std::uint32_t pascal = r.u8();
        r.at += pascal;
        // Find the Unicode name block.
        const std::string tail(file.begin() + std::ptrdiff_t(r.at), file.begin() + std::ptrdiff_t(extraEnd));
        const std::size_t luni = tail.find("8BIMluni");
        ASSERT_NE(luni, std::string::npos);
        // The match is relative to the current position. The 12 bytes are the signature, the key
        // and the block's own length; the count of UTF-16 units follows.
        r.at += luni + 12;
        const std::uint32_t units = r.u32();
        QString name;
        for (std::uint32_t i = 0; i < units; ++i)
            name.append(QChar(char16_t(r.u16())));
        found.push_back(name);
        r.at = extraEnd;
    }
    // Records run bottom up: the second page first.
    EXPECT_EQ(found, (std::vector<QString>{names[1], names[0]}));
    // Channel data comes after all the records and in the same order, so the cursor simply runs on
    // from bottom page to top page.
    for (const Bytes* pagePixels : {&bottom, &top}) {
        for (int channel : {2, 1, 0, 3}) { // red, green, blue, alpha of B, G, R, A
            EXPECT_EQ(r.u16(), 0u);        // raw
            for (std::uint32_t i = 0; i < w * h; ++i) {
                const std::uint8_t* px = pagePixels->data() + 4 * i;
                // The pages were given premultiplied, but the layers hold straight colour, so
                // colour is divided by alpha for the comparison while alpha is compared as it is.
                const std::uint8_t want = channel == 3 ? px[3] : OS::Image::unpremultiply(px[channel], px[3]);
                ASSERT_EQ(r.u8(), want) << "pixel " << i << " channel " << channel;
            }
        }
    }
}

TEST(Wic, CopyPixelsHonoursRectangleNegativeStrideAndBufferSize)
{
    const std::uint32_t w = 6, h = 4;
    const Bytes pixels = ImageFixtures::randomBytes(w * h * 3, 11);
    const fos::wpath_class path = tempPath("copy.png");
    WIC::EncodeBitmapToFile(path, w, h, {page(pixels, w * 3)}, GUID_WICPixelFormat24bppBGR, GUID_WICPixelFormat24bppBGR,
                            nullptr, false, File::Bound::usersOwnFile());
    WIC::Data data;
    WIC::GetFileInfo(data, path);
    IWICBitmapSource* src = data.source.get();
    std::uint32_t sw = 0, sh = 0;
    EXPECT_EQ(src->GetSize(&sw, &sh), S_OK);
    EXPECT_EQ(sw, w);
    EXPECT_EQ(src->GetSize(nullptr, &sh), E_POINTER);

    // Bottom-up rows: the buffer points at the last memory row, the stride is negative.
    const std::uint32_t step = 20; // padded beyond 6 * 3
    Bytes block(step * h, 0);
    // Row y goes to the start plus y times -20. From offset 60 the rows land at 60, 40, 20 and 0,
    // so the buffer pointer is not the start of the block, while the size still counts all 80
    // bytes.
    WIC::CopyPixels(src, GUID_WICPixelFormat24bppBGR, {0, 0, std::int32_t(w), std::int32_t(h)}, -std::int32_t(step),
                    std::uint32_t(block.size()), block.data() + (h - 1) * step, nullptr);
    for (std::uint32_t y = 0; y < h; ++y) {
        const auto* mem = block.data() + (h - 1 - y) * step;
        EXPECT_EQ(Bytes(mem, mem + w * 3), Bytes(pixels.begin() + y * w * 3, pixels.begin() + (y + 1) * w * 3));
        EXPECT_EQ(mem[w * 3], 0) << "padding untouched";
    }
    // A sub-rectangle.
    Bytes sub(2 * 3 * 2);
    // The rectangle is x, y, width, height: two columns from 3 and two rows from 1. Its first row
    // is source pixels 9 and 10, that is bytes 27 to 32.
    WIC::CopyPixels(src, GUID_WICPixelFormat24bppBGR, {3, 1, 2, 2}, 6, std::uint32_t(sub.size()), sub.data(), nullptr);
    EXPECT_EQ(Bytes(sub.begin(), sub.begin() + 6),
              Bytes(pixels.begin() + (1 * w + 3) * 3, pixels.begin() + (1 * w + 5) * 3));

    // 71 bytes, one short of the 72 that four packed rows of 18 need.
    Bytes small(w * 3 * h - 1);
    const WICRect all{0, 0, std::int32_t(w), std::int32_t(h)};
    EXPECT_THROW(WIC::CopyPixels(src, GUID_WICPixelFormat24bppBGR, all, std::int32_t(w * 3),
                                 std::uint32_t(small.size()), small.data(), nullptr),
                 std::invalid_argument);
    // The stride of 17 is one byte less than a row. The stated size of 1000 leaves the stride as
    // the only reason to refuse, and the refusal must come before any write because the buffer
    // really holds 71 bytes.
    EXPECT_THROW(
        WIC::CopyPixels(src, GUID_WICPixelFormat24bppBGR, all, std::int32_t(w * 3) - 1, 1000, small.data(), nullptr),
        std::invalid_argument);
    // Column 1 plus a width of 6 reaches column 7 of an image 6 wide. Such a rectangle is refused,
    // not clipped.
    EXPECT_THROW(
        WIC::CopyPixels(src, GUID_WICPixelFormat24bppBGR, {1, 0, std::int32_t(w), 1}, 100, 1000, small.data(), nullptr),
        std::invalid_argument);
    EXPECT_THROW(WIC::CopyPixels(nullptr, GUID_WICPixelFormat24bppBGR, all, 100, 1000, small.data(), nullptr),
                 std::invalid_argument);
    EXPECT_THROW(WIC::HasAlpha(nullptr, nullptr), std::invalid_argument);
    EXPECT_FALSE(WIC::HasAlpha(src, nullptr));
    std::uint32_t iw = 0, ih = 0;
    WIC::GetImageSize(path, iw, ih);
    EXPECT_EQ(iw, w);
    EXPECT_EQ(ih, h);
}

TEST(Wic, FailedSaveKeepsThePreviousFile)
{
    const fos::wpath_class path = tempPath("keep.png");
    const Bytes pixels(4 * 4, 0x40);
    WIC::EncodeBitmapToFile(path, 4, 4, {page(pixels, 4)}, GUID_WICPixelFormat8bppGray, GUID_WICPixelFormat8bppGray,
                            nullptr, false, File::Bound::usersOwnFile());
    // Kept for comparison: after each refused save the file must still hold exactly these bytes.
    const Bytes before = ImageFixtures::readFile(path.native());
    // Rows that do not cover the image: refused before anything is written.
    WIC::BitmapData shortPage = page(pixels, 4);
    // Four rows of 4 bytes need 16, so the page is one byte short.
    shortPage.size = 15;
    EXPECT_THROW(WIC::EncodeBitmapToFile(path, 4, 4, {shortPage}, GUID_WICPixelFormat8bppGray,
                                         GUID_WICPixelFormat8bppGray, nullptr, false, File::Bound::usersOwnFile()),
                 ImageFileError);
    EXPECT_EQ(ImageFixtures::readFile(path.native()), before);
    // 8-bit rows declared as 32-bit: the rows are too short for what they claim.
    EXPECT_THROW(WIC::EncodeBitmapToFile(path, 4, 4, {page(pixels, 4)}, GUID_WICPixelFormat32bppBGR,
                                         GUID_WICPixelFormat24bppBGR, nullptr, false, File::Bound::usersOwnFile()),
                 ImageFileError);
    EXPECT_EQ(ImageFixtures::readFile(path.native()), before);
    // No temporary file is left behind.
    int files = 0;
    // rfind with position 0 matches only at the start of a name, and each match adds 1. The check
    // relies on temporary files being named after the target with a leading dot.
    for (const auto& e : std::filesystem::directory_iterator(ImageFixtures::tempDir()))
        files += e.path().filename().string().rfind(".keep.png", 0) == 0;
    EXPECT_EQ(files, 0);
    // No writer serves this extension, so the save fails although the pixels are valid.
    EXPECT_THROW(WIC::EncodeBitmapToFile(tempPath("x.jpg"), 4, 4, {page(pixels, 4)}, GUID_WICPixelFormat8bppGray,
                                         GUID_WICPixelFormat8bppGray, nullptr, false, File::Bound::usersOwnFile()),
                 ImageFileError);
    // PSD allows at most 30000 pixels a side. The buffer covers the whole row, so width is the
    // only thing wrong.
    EXPECT_THROW(WIC::EncodeBitmapToFile(tempPath("big.psd"), 30001, 1, {page(Bytes(30001), 30001)},
                                         GUID_WICPixelFormat8bppGray, GUID_WICPixelFormat8bppGray, nullptr, false,
                                         File::Bound::usersOwnFile()),
                 ImageFileError);
}

TEST(Wic, ErrorsNameTheFileAndTheCause)
{
    const fos::wpath_class bad = writeTemp("bad.png", Bytes{'n', 'o', 't', ' ', 'p', 'n', 'g', '!'});
    const fos::wpath_class empty = writeTemp("empty.png", {});
    const struct {
        fos::wpath_class path;
        const char* reason;
    } cases[] = {{bad, "not an image file of a known format"}, {empty, "empty file"}};
    for (const auto& c : cases) {
        WIC::Data data;
        // Caught by hand because the test looks at the message as well as the type. ADD_FAILURE is
        // reached only when nothing was thrown.
        try {
            WIC::GetFileInfo(data, c.path);
            ADD_FAILURE() << c.path.native();
        } catch (const ImageFileError& e) {
            EXPECT_EQ(e.reason(), QString::fromUtf8(c.reason));
            EXPECT_EQ(std::string(e.what()), c.path.native() + ": " + c.reason);
        }
    }
    WIC::Data data;
    QString text = QStringLiteral("before\n");
    // This overload returns false instead of throwing and appends one line to the text, so a
    // caller can collect the errors of several files. What was there before stays.
    EXPECT_FALSE(WIC::GetFileInfo(data, bad, text, nullptr, nullptr));
    EXPECT_EQ(text, QString::fromStdString("before\n" + bad.native() + ": not an image file of a known format\n"));
    EXPECT_FALSE(data.source);
    EXPECT_THROW(WIC::GetFileInfo(data, tempPath("missing.png")), ImageFileError);
    // A folder or a FIFO is refused at once (a FIFO would block a plain open).
    const fos::wpath_class fifo = tempPath("fifo.png");
    // mkfifo fails on a path that exists, which is why the FIFO is removed at the end: a repeated
    // run in the same folder would stop here.
    ASSERT_EQ(::mkfifo(fifo.native().c_str(), 0600), 0);
    const std::pair<fos::wpath_class, const char*> refused[] = {
        {fifo, "is a FIFO, not a regular file"},
        {fos::wpath_class(std::filesystem::path(ImageFixtures::tempDir())), "is a folder, not a file"},
    };
    for (const auto& [p, reason] : refused) {
        try {
            WIC::GetFileInfo(data, p);
            ADD_FAILURE() << p.native();
        } catch (const ImageFileError& e) {
            EXPECT_EQ(e.reason(), QString::fromUtf8(reason));
        }
    }
    std::filesystem::remove(fifo.path());
}

TEST(Wic, FileInformationReadsTheHeaderOnlyAndTheCopyReportsDamage)
{
    const fos::wpath_class path = tempPath("damaged.png");
    // Noise barely compresses, so the file keeps about 3000 bytes of pixel data for the damage to
    // hit.
    const Bytes pixels = ImageFixtures::randomBytes(32 * 32 * 3, 3);
    WIC::EncodeBitmapToFile(path, 32, 32, {page(pixels, 96)}, GUID_WICPixelFormat24bppBGR, GUID_WICPixelFormat24bppBGR,
                            nullptr, false, File::Bound::usersOwnFile());
    // The signature and header chunk fill the first 33 bytes, so changes from byte 60 on leave the
    // size readable. The last 20 bytes are spared, and with them the 12-byte end chunk.
    Bytes file = ImageFixtures::readFile(path.native());
    // Damage the compressed pixel data, not the header.
    for (std::size_t i = 60; i < file.size() - 20; i += 7)
        file[i] ^= 0xFF;
    const fos::wpath_class damaged = writeTemp("damaged2.png", file);
    WIC::Data data;
    WIC::GetFileInfo(data, damaged);
    EXPECT_EQ(data.width, 32u);
    Bytes out(32 * 32 * 3);
    try {
        WIC::CopyPixels(data.source.get(), GUID_WICPixelFormat24bppBGR, {0, 0, 32, 32}, 96, std::uint32_t(out.size()),
                        out.data(), nullptr);
        ADD_FAILURE() << "damaged pixels copied";
    } catch (const ImageFileError& e) {
        // CopyPixels is given only the source, so the source itself must remember which file it
        // came from for the error to name it.
        EXPECT_EQ(e.path(), damaged.toQString());
        // The wording depends on the decoder, so only its presence is checked.
        EXPECT_FALSE(e.reason().isEmpty());
    }
}

TEST(Wic, GetFileInfoAndMsgBoxRefusesWhatDoesNotFit)
{
    const fos::wpath_class path = tempPath("fit.png");
    const Bytes pixels(8 * 8, 1);
    WIC::EncodeBitmapToFile(path, 8, 8, {page(pixels, 8)}, GUID_WICPixelFormat8bppGray, GUID_WICPixelFormat8bppGray,
                            nullptr, false, File::Bound::usersOwnFile());
    WIC::Data data;
    EXPECT_TRUE(WIC::GetFileInfoAndMsgBox(data, path, 16, 32, 0, 0, nullptr, nullptr));
    EXPECT_TRUE(data.source);
    // A reserve no machine has: refused, told, record cleared; the box's
    // figures add up: what is free and what is missing make what is needed.
    QStringList boxes;
    // The hook stands in for the dialog: it records the text and answers OK. It holds a reference
    // to boxes, so the previous hook must be back before boxes goes out of scope.
    const auto previous = AfxSetMessageBoxHook([&](const QString& text, const QString&, unsigned) {
        boxes << text;
        return IDOK;
    });
    // A plain EXPECT lets the test run on after a failure, so the hook is restored on the next
    // line in either case.
    EXPECT_FALSE(WIC::GetFileInfoAndMsgBox(data, path, 16, 32, std::uint64_t(1) << 60, 0, nullptr, nullptr));
    AfxSetMessageBoxHook(previous);
    EXPECT_FALSE(data.source);
    ASSERT_EQ(boxes.size(), 1);
    const QRegularExpressionMatch figures =
        QRegularExpression(QStringLiteral("needs (\\d+) MiB, (\\d+) MiB are free, (\\d+) MiB are missing"))
            .match(boxes[0]);
    ASSERT_TRUE(figures.hasMatch()) << boxes[0].toStdString();
    // The reserve of 2^60 bytes is 2^40 MiB. The image needs 64 * 16 = 1024 bytes more, which
    // rounds up to one further MiB.
    EXPECT_EQ(figures.captured(1).toULongLong(), (std::uint64_t(1) << 40) + 1)
        << "the reserve and 64 pixels of 16 bytes";
    // Holds only if the three figures are rounded consistently; rounding each on its own could
    // leave the sum one MiB off.
    EXPECT_EQ(figures.captured(2).toULongLong() + figures.captured(3).toULongLong(), figures.captured(1).toULongLong());
    const fos::wpath_class bad = writeTemp("bad2.bmp", Bytes{'B', 'M', 0});
    EXPECT_FALSE(WIC::GetFileInfoAndMsgBox(data, bad, 1, 0, 0, 0, nullptr, nullptr));

    std::set<fos::wpath_class> failures;
    // One bad file makes the whole call return false, but only that file goes into the set. The
    // good one in the same list must not be reported.
    EXPECT_FALSE(WIC::GetFileInfoAndMsgBox({path, bad}, failures, 1, 0, 0, 0, nullptr, nullptr));
    EXPECT_EQ(failures, (std::set<fos::wpath_class>{bad}));
    // Emptied by hand so that the last check speaks for the second call alone.
    failures.clear();
    EXPECT_TRUE(WIC::GetFileInfoAndMsgBox({path}, failures, 1, 0, 0, 0, nullptr, nullptr));
    EXPECT_TRUE(failures.empty());
}
