// The seed files of the reader fuzz targets: small valid files of every
// kind the readers take. Each must read; with CELVANE_FUZZ_SEEDS set to a
// folder they are also written to <folder>/<reader>/ (fuzz/seeds holds the
// copies in the repository).
#include "platform/os/image/image_fixtures.h"

#include "os/image/bitmap_source.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace Kestrova::OS::Image;
using ImageFixtures::Bytes;

namespace {

// Gives n repeatable bytes, wrapping modulo 256: 11, 48, 85 and so on, with index 7 giving 270 -
// 256 = 14. As 37 is odd, no value repeats within 256 bytes.
Bytes ramp(std::size_t n)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = std::uint8_t(i * 37 + 11);
    return b;
}

// Shifts the ramp by 13 per row, so that rows differ: row 0 starts with 11, row 1 with 24. The
// caller gives the packed row size in bytes, rounded up: 9 pixels of 1 bit take 2.
std::vector<Bytes> rows(std::size_t count, std::size_t bytes)
{
    std::vector<Bytes> r;
    for (std::size_t y = 0; y < count; ++y) {
        Bytes row = ramp(bytes);
        for (auto& v : row)
            v = std::uint8_t(v + y * 13);
        r.push_back(row);
    }
    return r;
}

Bytes jpeg(bool gray, bool progressive)
{
    QImage img(12, 10, gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    // The largest values are 11 * 20 = 220, 9 * 25 = 225 and 20 * 10 = 200; a larger image would
    // need smaller factors to stay within QColor's 0 to 255.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            img.setPixelColor(x, y, QColor(x * 20, y * 25, (x + y) * 10));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setProgressiveScanWrite(progressive);
    writer.setText(QStringLiteral("Description"), QStringLiteral("seed"));
    writer.write(img);
    return Bytes(bytes.begin(), bytes.end());
}

} // namespace

// Builds all seeds in memory first, then reads each one and, if asked, writes it out. A new seed
// needs only an entry whose name starts with its reader's folder.
TEST(FuzzSeeds, EverySeedReads)
{
    std::vector<std::pair<std::string, Bytes>> seeds; // reader/name, bytes

    ImageFixtures::PngSpec g1;
    g1.width = 9, g1.height = 3, g1.bitDepth = 1, g1.colorType = 0;
    seeds.push_back({"png/gray1.png", ImageFixtures::buildPng(g1, rows(3, 2))});
    ImageFixtures::PngSpec pal;
    // The palette has all 16 entries that 4-bit indices can reach. Transparency covers only the
    // first two; PNG treats the others as opaque.
    pal.width = 5, pal.height = 4, pal.bitDepth = 4, pal.colorType = 3, pal.palette = ramp(3 * 16), pal.trns = {0, 128};
    seeds.push_back({"png/palette4_trns.png", ImageFixtures::buildPng(pal, rows(4, 3))});
    ImageFixtures::PngSpec rgba16;
    // A row takes 6 pixels * 4 samples * 2 bytes = 48 bytes.
    rgba16.width = 6, rgba16.height = 5, rgba16.bitDepth = 16, rgba16.colorType = 6, rgba16.interlaced = true;
    seeds.push_back({"png/rgba16_interlaced.png", ImageFixtures::buildPng(rgba16, rows(5, 48))});
    ImageFixtures::PngSpec ga;
    ga.width = 4, ga.height = 4, ga.colorType = 4, ga.comment = "Paint";
    seeds.push_back({"png/gray_alpha_comment.png", ImageFixtures::buildPng(ga, rows(4, 8))});

    ImageFixtures::TiffPage gray;
    gray.width = 7, gray.height = 3, gray.data = ramp(21), gray.pageName = "Comp.";
    // Copied after gray is filled in, so the second page keeps its 7 x 3 size; the data grows to 8
    // bytes a pixel.
    ImageFixtures::TiffPage rgba = gray;
    rgba.samples = 4, rgba.photometric = 2, rgba.hasExtra = true, rgba.extraSample = 2, rgba.bits = 16;
    rgba.data = ramp(7 * 3 * 8), rgba.pageName = "Paint";
    seeds.push_back({"tiff/two_pages.tif", ImageFixtures::buildTiff({gray, rgba})});
    ImageFixtures::TiffPage palette = gray;
    // Each row of 7 four-bit pixels fills 4 bytes, hence 12 for three rows.
    palette.bits = 4, palette.photometric = 3, palette.data = ramp(12);
    // A TIFF colour map holds 16 reds, then 16 greens, then 16 blues, each 16 bits wide. The last
    // value, 47 * 1361 = 63967, still fits.
    for (int i = 0; i < 48; ++i)
        palette.colormap.push_back(std::uint16_t(i * 1361));
    seeds.push_back({"tiff/palette4.tif", ImageFixtures::buildTiff({palette})});
    ImageFixtures::TiffPage white = gray;
    white.photometric = 0, white.bits = 2, white.data = ramp(6);
    seeds.push_back({"tiff/white_is_zero2.tif", ImageFixtures::buildTiff({white})});

    seeds.push_back({"jpeg/colour.jpg", jpeg(false, false)});
    seeds.push_back({"jpeg/gray_progressive.jpg", jpeg(true, true)});

    ImageFixtures::BmpSpec b24;
    // A negative height marks a BMP stored top row first; there are still three rows.
    b24.width = 5, b24.height = -3;
    seeds.push_back({"bmp/bgr24_top_down.bmp", ImageFixtures::buildBmp(b24, rows(3, 15))});
    ImageFixtures::BmpSpec b32;
    b32.width = 3, b32.height = 2, b32.headerSize = 124, b32.bits = 32, b32.compression = 3;
    b32.masks[0] = 0xFF0000, b32.masks[1] = 0xFF00, b32.masks[2] = 0xFF, b32.masks[3] = 0xFF000000;
    seeds.push_back({"bmp/bgra32_v5.bmp", ImageFixtures::buildBmp(b32, rows(2, 12))});
    ImageFixtures::BmpSpec b16;
    b16.width = 3, b16.height = 2, b16.bits = 16, b16.compression = 3;
    // The masks split 16 bits into 5 red, 6 green and 5 blue.
    b16.masks[0] = 0xF800, b16.masks[1] = 0x07E0, b16.masks[2] = 0x001F;
    seeds.push_back({"bmp/rgb565.bmp", ImageFixtures::buildBmp(b16, rows(2, 6))});
    ImageFixtures::BmpSpec core;
    // With the 12-byte header, palette entries take 3 bytes, not the 4 used for b4 below.
    core.width = 4, core.height = 2, core.headerSize = 12, core.bits = 8, core.palette = ramp(3 * 256);
    seeds.push_back({"bmp/core_palette8.bmp", ImageFixtures::buildBmp(core, rows(2, 4))});
    ImageFixtures::BmpSpec b4;
    b4.width = 5, b4.height = 2, b4.bits = 4, b4.palette = ramp(4 * 16);
    seeds.push_back({"bmp/palette4.bmp", ImageFixtures::buildBmp(b4, rows(2, 3))});

    const char* out = std::getenv("CELVANE_FUZZ_SEEDS");
    for (const auto& [name, bytes] : seeds) {
        SCOPED_TRACE(name);
        auto src = openBitmapSource(memoryStream(bytes.data(), bytes.size(), name), 0, DecodeLimits{});
        // Opening alone does not prove the pixels readable, so every row is fetched. A throw ends
        // the test here, before this seed is written.
        for (std::uint32_t y = 0; y < src->height(); ++y)
            ASSERT_NO_THROW(src->row(y));
        if (out) {
            const std::filesystem::path path = std::filesystem::path(out) / name;
            // The stream would not create the reader's folder itself.
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
    }
}
