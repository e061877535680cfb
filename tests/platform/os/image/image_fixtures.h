// Small image files built byte by byte, independent of the codec layer:
// PNG (stored deflate blocks, any colour type and depth, Adam7), TIFF
// (uncompressed strips, several pages) and BMP (every header version).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ImageFixtures {

using Bytes = std::vector<std::uint8_t>;

struct PngSpec {
    std::uint32_t width = 1, height = 1;
    int bitDepth = 8;
    int colorType = 2; // 0 gray, 2 RGB, 3 palette, 4 gray+alpha, 6 RGBA
    bool interlaced = false;
    Bytes palette; // RGB triples
    Bytes trns;    // tRNS chunk body
    std::string comment;
};
// rows: one packed row of samples per image row (big-endian 16-bit samples,
// no filter byte).
Bytes buildPng(const PngSpec& spec, const std::vector<Bytes>& rows);
int pngChannels(int colorType);

struct TiffPage {
    std::uint32_t width = 1, height = 1;
    std::uint16_t bits = 8, samples = 1;
    std::uint16_t photometric = 1; // 0 min-is-white, 1 min-is-black, 2 RGB, 3 palette
    std::uint16_t extraSample = 0; // 0 none, 1 associated alpha, 2 unassociated alpha
    bool hasExtra = false;
    std::uint16_t extraCount = 1;        // ExtraSamples values written: extraSample, then unspecified ones
    std::vector<std::uint16_t> colormap; // 3 * 2^bits entries: reds, greens, blues
    std::string pageName;
    std::uint16_t planar = 1; // 2: one plane per sample, one strip each
    Bytes data;               // packed rows (or planes one after another), little-endian 16-bit samples
};
Bytes buildTiff(const std::vector<TiffPage>& pages);

struct BmpSpec {
    std::int32_t width = 1, height = 1; // negative height: top-down
    std::uint32_t headerSize = 40;
    std::uint16_t bits = 24;
    std::uint32_t compression = 0;
    std::uint32_t masks[4] = {0, 0, 0, 0}; // R, G, B, A for bit fields
    Bytes palette;                         // BGRX quads (BGR triples for the 12-byte header)
};
// rows: packed rows from the top of the picture, without padding.
Bytes buildBmp(const BmpSpec& spec, const std::vector<Bytes>& rows);

// Writes bytes to a fresh file under the test's temporary folder.
// n bytes from a seeded generator: the same bytes for the same seed.
Bytes randomBytes(std::size_t n, unsigned seed);

// The bits-wide sample at bitOffset of a row packed most significant bit
// first, as PNG and TIFF pack samples below 8 bits.
std::uint32_t getBits(const Bytes& row, std::size_t bitOffset, unsigned bits);

std::string writeTemp(const std::string& name, const Bytes& bytes);
Bytes readFile(const std::string& path);
std::string tempDir();

} // namespace ImageFixtures
