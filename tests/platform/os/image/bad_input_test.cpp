// Hostile and damaged files: every prefix of a valid file, wrong magic,
// oversized and zero dimensions, empty files. Each gives a CodecError with
// the documented reason and never crashes.
#include "platform/os/image/image_fixtures.h"

#include "os/image/bitmap_source.h"
#include "os/image/codec_error.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace Kestrova::OS::Image;
using ImageFixtures::Bytes;

namespace {

// Opens and decodes every row; answers the reason of the failure, or "" when it read.
std::string readAll(const Bytes& file, const DecodeLimits& limits = {})
{
    try {
        auto src = openBitmapSource(memoryStream(file.data(), file.size(), "f"), 0, limits);
        for (std::uint32_t y = 0; y < src->height(); ++y)
            src->row(y);
        return "";
    } catch (const CodecError& e) {
        EXPECT_EQ(std::string(e.what()), "f: " + e.reason());
        return e.reason();
    }
}

Bytes pngFile(std::uint32_t w, std::uint32_t h, bool interlaced = false)
{
    ImageFixtures::PngSpec s;
    s.width = w, s.height = h, s.colorType = 2, s.interlaced = interlaced;
    return ImageFixtures::buildPng(s, std::vector<Bytes>(h, Bytes(w * 3, 0x55)));
}

Bytes tiffFile(std::uint32_t w, std::uint32_t h)
{
    ImageFixtures::TiffPage p;
    p.width = w, p.height = h, p.samples = 3, p.photometric = 2, p.pageName = "page";
    p.data.assign(std::size_t(w) * h * 3, 0x33);
    return ImageFixtures::buildTiff({p, p});
}

Bytes bmpFile(std::int32_t w, std::int32_t h)
{
    ImageFixtures::BmpSpec s;
    s.width = w, s.height = h;
    return ImageFixtures::buildBmp(s, std::vector<Bytes>(std::size_t(h < 0 ? -h : h), Bytes(std::size_t(w) * 3, 9)));
}

Bytes jpegFile()
{
    QImage img(16, 16, QImage::Format_RGB888);
    img.fill(QColor(10, 200, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPEG", 80);
    return Bytes(bytes.begin(), bytes.end());
}

} // namespace

TEST(BadInput, EveryPrefixOfAValidFileFailsCleanly)
{
    const struct {
        const char* what;
        Bytes file;
    } files[] = {{"PNG", pngFile(7, 5)},
                 {"interlaced PNG", pngFile(7, 5, true)},
                 {"TIFF", tiffFile(7, 5)},
                 {"BMP", bmpFile(7, 5)},
                 {"JPEG", jpegFile()}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        ASSERT_EQ(readAll(f.file), "");
        for (std::size_t n = 0; n + 1 < f.file.size(); ++n) {
            const Bytes cut(f.file.begin(), f.file.begin() + std::ptrdiff_t(n));
            const std::string reason = readAll(cut);
            // A TIFF whose second page is cut off may still read its first
            // page; a PNG cut inside its closing IEND chunk has all its pixels.
            const bool png = std::string(f.what).find("PNG") != std::string::npos;
            // A BMP whose last row lacks only its padding has all its pixels too.
            if (reason.empty() && (std::string(f.what) == "TIFF" || (png && n >= f.file.size() - 12) ||
                                   (std::string(f.what) == "BMP" && n >= f.file.size() - 3)))
                continue;
            ASSERT_FALSE(reason.empty()) << "prefix of " << n << " bytes read as an image";
        }
    }
    // The documented reasons for the plain cases.
    const Bytes png = pngFile(7, 5);
    EXPECT_EQ(readAll({}), "empty file");
    EXPECT_EQ(readAll(Bytes(png.begin(), png.begin() + 40)), "truncated");
    const Bytes bmp = bmpFile(7, 5);
    EXPECT_EQ(readAll(Bytes(bmp.begin(), bmp.end() - 30)), "truncated");
    const Bytes jpg = jpegFile();
    EXPECT_EQ(readAll(Bytes(jpg.begin(), jpg.begin() + std::ptrdiff_t(jpg.size() / 2))), "truncated");
    const Bytes tif = tiffFile(7, 5);
    EXPECT_NE(readAll(Bytes(tif.begin(), tif.begin() + 60)).find("truncated"), std::string::npos);
}

TEST(BadInput, DamagedFilesPrintNothing)
{
    // The libraries' own handlers would write warnings and errors to
    // standard error; ours keep them. Standard error goes to a file meanwhile.
    const std::string capture = ImageFixtures::tempDir() + "/stderr.txt";
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int fd = ::open(capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 2);
    const Bytes files[] = {pngFile(7, 5), pngFile(7, 5, true), tiffFile(7, 5), bmpFile(7, 5), jpegFile()};
    for (const Bytes& f : files) {
        for (std::size_t n = 0; n < f.size(); n += 3) {
            Bytes damaged = f;
            damaged[n] ^= 0x5A; // one damaged byte
            readAll(damaged);
            readAll(Bytes(f.begin(), f.begin() + std::ptrdiff_t(n)));
        }
    }
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(fd);
    EXPECT_EQ(ImageFixtures::readFile(capture).size(), 0u)
        << std::string(ImageFixtures::readFile(capture).begin(), ImageFixtures::readFile(capture).end());
}

TEST(BadInput, WrongMagicNamesTheFormat)
{
    const Bytes tif = tiffFile(2, 2), png = pngFile(2, 2), bmp = bmpFile(2, 2);
    auto reason = [](auto opener, const Bytes& file) {
        try {
            opener(memoryStream(file.data(), file.size(), "f"), 0, DecodeLimits{});
        } catch (const CodecError& e) {
            return e.reason();
        }
        return std::string();
    };
    EXPECT_EQ(reason(openPng, tif), "not a PNG file");
    EXPECT_EQ(reason(openTiff, png), "not a TIFF file");
    EXPECT_EQ(reason(openJpeg, png), "not a JPEG file");
    EXPECT_EQ(reason(openBmp, png), "not a BMP file");
    EXPECT_EQ(readAll(Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0}), "not an image file of a known format");
}

TEST(BadInput, OversizedAndZeroDimensions)
{
    DecodeLimits limits;
    limits.maxSide = 100;
    // The header alone is enough to refuse: nothing of the pixels is read.
    const struct {
        const char* what;
        Bytes file;
    } big[] = {{"PNG wide", pngFile(101, 1)},
               {"PNG tall", pngFile(1, 101)},
               {"TIFF", tiffFile(101, 2)},
               {"BMP", bmpFile(101, 1)},
               {"BMP top-down", bmpFile(3, -101)}};
    for (const auto& f : big)
        EXPECT_EQ(readAll(f.file, limits).rfind("image too large", 0), 0u) << f.what;

    // A refusal for memory gives the size and the figures, in whole MiB.
    DecodeLimits memory;
    memory.maxBytes = 1000; // 20 x 20 x 3 = 1200 bytes do not fit
    EXPECT_EQ(readAll(pngFile(20, 20), memory),
              "image too large for the memory available (20 x 20): it needs 1 MiB, 0 MiB are available");
    EXPECT_EQ(readAll(bmpFile(20, 20), memory),
              "image too large for the memory available (20 x 20): it needs 1 MiB, 0 MiB are available");
    memory.maxBytes = 3u << 20; // 1200 x 1000 x 3 bytes are 3.4 MiB
    for (const auto& [what, file] : {std::pair{"PNG", pngFile(1200, 1000)}, std::pair{"BMP", bmpFile(1200, 1000)},
                                     std::pair{"TIFF", tiffFile(1200, 1000)}})
        EXPECT_EQ(readAll(file, memory),
                  "image too large for the memory available (1200 x 1000): it needs 4 MiB, 3 MiB are available")
            << what;

    EXPECT_EQ(readAll(bmpFile(0, 3)), "zero width or height");
    Bytes zeroHigh = bmpFile(3, 1);
    zeroHigh[22] = zeroHigh[23] = zeroHigh[24] = zeroHigh[25] = 0;
    EXPECT_EQ(readAll(zeroHigh), "zero width or height");
    EXPECT_EQ(readAll(pngFile(0, 3)), "zero width or height");
    EXPECT_EQ(readAll(tiffFile(0, 3)).empty(), false);
}

TEST(BadInput, ChunkClaimingMoreThanTheFileIsRefusedBeforeAllocating)
{
    // Found by fuzzing: a text chunk that claims 2 GB made libpng allocate it.
    Bytes png = pngFile(4, 4);
    const Bytes fake{0x7A, 0xBF, 0x00, 0x0D, 't', 'E', 'X', 't', 'C', 'o', 'm', 'm'};
    png.insert(png.begin() + 33, fake.begin(), fake.end());
    EXPECT_EQ(readAll(png), "truncated");
}

TEST(BadInput, BmpPaletteIndexBeyondAShortPaletteIsBlack)
{
    ImageFixtures::BmpSpec s;
    s.width = 2, s.height = 1, s.bits = 8;
    s.palette = {10, 20, 30, 0}; // one entry
    const Bytes file = ImageFixtures::buildBmp(s, {Bytes{0, 200}});
    auto src = openBitmapSource(memoryStream(file.data(), file.size(), "f"), 0, DecodeLimits{});
    EXPECT_EQ(Bytes(src->row(0), src->row(0) + 6), (Bytes{10, 20, 30, 0, 0, 0}));
}

TEST(BadInput, TiffScanLinesAreBoundedBeforeAllocating)
{
    // RGB plus extra samples: the file's scan line, not the decoded frame,
    // sets the size of the read buffer.
    auto rgbWithExtras = [](std::uint32_t w, std::uint16_t bits, std::uint16_t extras) {
        ImageFixtures::TiffPage p;
        p.width = w, p.bits = bits, p.samples = std::uint16_t(3 + extras), p.photometric = 2;
        p.hasExtra = true, p.extraSample = 2, p.extraCount = extras;
        p.data.assign(std::size_t(w) * p.samples * bits / 8, 0x44);
        return ImageFixtures::buildTiff({p});
    };
    DecodeLimits limits;
    limits.maxBytes = 8000; // the 1000-pixel BGRA frame (4000 bytes) fits
    const struct {
        const char* what;
        Bytes file;
        const char* reason; // prefix
    } cases[] = {
        {"four extra samples read", rgbWithExtras(1000, 8, 4), ""},
        {"five extra samples", rgbWithExtras(4, 8, 5), "unsupported TIFF layout"},
        {"scan line above the byte limit", rgbWithExtras(1000, 16, 4), "image too large"}, // 14000 bytes
    };
    for (const auto& c : cases) {
        const std::string reason = readAll(c.file, limits);
        if (*c.reason == '\0')
            EXPECT_EQ(reason, "") << c.what;
        else
            EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << c.what << ": " << reason;
    }
}
