/*
 * Assembles complete PNG, TIFF and BMP files in memory by appending to a byte vector, so its
 * current size serves as the file offset wherever one has to be recorded. PNG numbers go out
 * through the big-endian helper and each chunk is framed with a length and checksum, while TIFF
 * and BMP use the little-endian helpers. Specs are written as given, without validation, so the
 * caller must keep sizes, depths and row data consistent. The remaining helpers supply repeatable
 * pixel data, read packed samples back, and move bytes through a temporary folder shared by the
 * whole process.
 */
#include "platform/os/image/image_fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace ImageFixtures {

namespace {

void be32(Bytes& b, std::uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(std::uint8_t(v >> s));
}
void le16(Bytes& b, std::uint32_t v) { b.push_back(std::uint8_t(v)), b.push_back(std::uint8_t(v >> 8)); }
void le32(Bytes& b, std::uint32_t v) { le16(b, v & 0xFFFF), le16(b, v >> 16); }

// The register is inverted on entry and exit, so passing an earlier result as crc continues the
// checksum over more bytes. The subtraction turns the low bit into an all-ones or all-zeros mask,
// which applies the polynomial without a branch.
std::uint32_t crc32(const std::uint8_t* p, std::size_t n, std::uint32_t crc = 0)
{
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The length counts the body alone, but the checksum covers the four type letters as well, hence
// the joined copy. type must point to at least four characters.
void chunk(Bytes& out, const char* type, const Bytes& body)
{
    be32(out, std::uint32_t(body.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    be32(out, crc32(typed.data(), typed.size()));
}

// zlib stream of stored blocks.
Bytes zlibStored(const Bytes& data)
{
    Bytes z{0x78, 0x01};
    std::size_t pos = 0;
    // The body runs once even for empty data, because a deflate stream needs a final block. 70000
    // bytes become a block of 65535 with flag 0 and one of 4465 with flag 1.
    do {
        const std::size_t n = std::min<std::size_t>(65535, data.size() - pos);
        z.push_back(pos + n == data.size() ? 1 : 0);
        le16(z, std::uint32_t(n));
        // Each stored block repeats its length with all bits inverted; a decoder rejects the block
        // if the two disagree.
        le16(z, std::uint32_t(~n & 0xFFFF));
        z.insert(z.end(), data.begin() + std::ptrdiff_t(pos), data.begin() + std::ptrdiff_t(pos + n));
        pos += n;
    } while (pos < data.size());
    // Adler-32 of the uncompressed data, with both sums reduced at every byte so they cannot
    // overflow. Unlike the block lengths it is stored big-endian.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : data)
        a = (a + v) % 65521, b = (b + a) % 65521;
    be32(z, (b << 16) | a);
    return z;
}

// Only sets bits and never clears them, so the target bits must start as zero. Writing the value 3
// in two bits at offset 3 turns a zero byte into 0x18.
void putBits(Bytes& row, std::size_t bitOffset, unsigned bits, std::uint32_t v)
{
    for (unsigned i = 0; i < bits; ++i) {
        const std::size_t bit = bitOffset + i;
        if ((v >> (bits - 1 - i)) & 1u)
            row[bit / 8] |= std::uint8_t(0x80 >> (bit % 8));
    }
}

} // namespace

int pngChannels(int colorType)
{
    switch (colorType) {
    case 0:
    case 3: return 1;
    case 4: return 2;
    case 2: return 3;
    default: return 4;
    }
}

// Chunk order matters to decoders: the header comes first, the palette precedes the transparency
// chunk, and both precede the image data.
Bytes buildPng(const PngSpec& s, const std::vector<Bytes>& rows)
{
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    be32(ihdr, s.width), be32(ihdr, s.height);
    ihdr.push_back(std::uint8_t(s.bitDepth)), ihdr.push_back(std::uint8_t(s.colorType));
    ihdr.push_back(0), ihdr.push_back(0), ihdr.push_back(s.interlaced ? 1 : 0);
    chunk(out, "IHDR", ihdr);
    if (!s.palette.empty())
        chunk(out, "PLTE", s.palette);
    if (!s.trns.empty())
        chunk(out, "tRNS", s.trns);
    if (!s.comment.empty()) {
        Bytes t{'C', 'o', 'm', 'm', 'e', 'n', 't', 0};
        t.insert(t.end(), s.comment.begin(), s.comment.end());
        chunk(out, "tEXt", t);
    }
    const unsigned pixelBits = unsigned(s.bitDepth * pngChannels(s.colorType));
    Bytes raw;
    auto emitRow = [&](const Bytes& r) {
        raw.push_back(0); // filter none
        raw.insert(raw.end(), r.begin(), r.end());
    };
    if (!s.interlaced) {
        for (const Bytes& r : rows)
            emitRow(r);
    } else {
        // Adam7 tables: the first column and row of each pass, then its column and row steps.
        static const int x0[7] = {0, 4, 0, 2, 0, 1, 0}, y0[7] = {0, 0, 4, 0, 2, 0, 1};
        static const int dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
        for (int p = 0; p < 7; ++p) {
            // A pass that holds no pixels adds nothing to the stream, not even filter bytes.
            if (s.width <= std::uint32_t(x0[p]) || s.height <= std::uint32_t(y0[p]))
                continue;
            // Rounds up to count the columns a pass takes. At width 13 the first pass gets (13 +
            // 7) / 8 = 2 columns, 0 and 8.
            const std::uint32_t pw = (s.width - x0[p] + dx[p] - 1) / dx[p];
            for (std::uint32_t y = y0[p]; y < s.height; y += dy[p]) {
                // Each reduced row is padded to whole bytes by itself and starts zeroed, as
                // putBits requires.
                Bytes r((pw * pixelBits + 7) / 8, 0);
                for (std::uint32_t i = 0; i < pw; ++i) {
                    const std::uint32_t x = x0[p] + i * dx[p];
                    // Bit by bit: a pixel may hold up to 64 bits.
                    for (unsigned b = 0; b < pixelBits; ++b)
                        putBits(r, std::size_t(i) * pixelBits + b, 1,
                                getBits(rows[y], std::size_t(x) * pixelBits + b, 1));
                }
                emitRow(r);
            }
        }
    }
    chunk(out, "IDAT", zlibStored(raw));
    chunk(out, "IEND", {});
    return out;
}

Bytes buildTiff(const std::vector<TiffPage>& pages)
{
    Bytes out{'I', 'I', 42, 0, 0, 0, 0, 0};
    std::size_t nextLink = 4; // where the offset of the next IFD goes
    for (const TiffPage& p : pages) {
        struct Entry {
            std::uint16_t tag, type;
            std::uint32_t count;
            Bytes value;
        };
        std::vector<Entry> entries;
        auto shorts = [](std::initializer_list<std::uint32_t> v) {
            Bytes b;
            for (auto x : v)
                le16(b, x);
            return b;
        };
        auto longs = [](std::uint32_t v) {
            Bytes b;
            le32(b, v);
            return b;
        };
        // Pixel data first, then the IFD.
        while (out.size() % 2)
            out.push_back(0);
        const std::uint32_t dataOffset = std::uint32_t(out.size());
        out.insert(out.end(), p.data.begin(), p.data.end());
        Bytes bits;
        for (int i = 0; i < p.samples; ++i)
            le16(bits, p.bits);
        entries.push_back({256, 4, 1, longs(p.width)});
        entries.push_back({257, 4, 1, longs(p.height)});
        entries.push_back({258, 3, p.samples, bits});
        entries.push_back({259, 3, 1, shorts({1})});
        entries.push_back({262, 3, 1, shorts({p.photometric})});
        if (!p.pageName.empty()) {
            Bytes n(p.pageName.begin(), p.pageName.end());
            n.push_back(0);
            entries.push_back({285, 2, std::uint32_t(n.size()), n});
        }
        // With separate planes the data is split evenly into one strip per sample. 24 bytes of
        // three samples give strips of 8 bytes at 0, 8 and 16 past dataOffset.
        const std::uint32_t strips = p.planar == 2 ? p.samples : 1;
        Bytes offsets, counts;
        for (std::uint32_t i = 0; i < strips; ++i) {
            le32(offsets, dataOffset + std::uint32_t(p.data.size() / strips * i));
            le32(counts, std::uint32_t(p.data.size() / strips));
        }
        entries.push_back({273, 4, strips, offsets});
        entries.push_back({277, 3, 1, shorts({p.samples})});
        entries.push_back({278, 4, 1, longs(p.height)});
        entries.push_back({279, 4, strips, counts});
        entries.push_back({284, 3, 1, shorts({p.planar})});
        if (!p.colormap.empty()) {
            Bytes m;
            for (auto v : p.colormap)
                le16(m, v);
            entries.push_back({320, 3, std::uint32_t(p.colormap.size()), m});
        }
        if (p.hasExtra) {
            // Pads with zero values up to extraCount, so the entry's count matches the bytes
            // written.
            Bytes extra = shorts({p.extraSample});
            extra.resize(2 * std::size_t(p.extraCount), 0);
            entries.push_back({338, 3, p.extraCount, extra});
        }
        // TIFF wants directory entries in ascending tag order. The page name, tag 285, is pushed
        // ahead of 273, so insertion order would not do.
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
        // Values longer than 4 bytes go before the IFD.
        std::vector<std::uint32_t> valueOffsets;
        // valueOffsets stays parallel to the sorted entries; the zero for a short value only keeps
        // the indices aligned.
        for (const Entry& e : entries) {
            if (e.value.size() > 4) {
                while (out.size() % 2)
                    out.push_back(0);
                valueOffsets.push_back(std::uint32_t(out.size()));
                out.insert(out.end(), e.value.begin(), e.value.end());
            } else {
                valueOffsets.push_back(0);
            }
        }
        while (out.size() % 2)
            out.push_back(0);
        const std::uint32_t ifd = std::uint32_t(out.size());
        // Patches the link left open earlier: the header field for the first page, the end of the
        // previous directory for later ones.
        for (int i = 0; i < 4; ++i)
            out[nextLink + i] = std::uint8_t(ifd >> (8 * i));
        le16(out, std::uint32_t(entries.size()));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            le16(out, e.tag), le16(out, e.type), le32(out, e.count);
            if (e.value.size() > 4) {
                le32(out, valueOffsets[i]);
            } else {
                // Short values sit in the offset field itself, left-aligned: a single 16-bit 1
                // becomes 01 00 00 00.
                Bytes v = e.value;
                v.resize(4, 0);
                out.insert(out.end(), v.begin(), v.end());
            }
        }
        // Remembers the link's position before writing it as zero. On the last page it stays zero,
        // which ends the chain.
        nextLink = out.size();
        le32(out, 0);
    }
    return out;
}

Bytes buildBmp(const BmpSpec& s, const std::vector<Bytes>& rows)
{
    const std::uint32_t height = std::uint32_t(s.height < 0 ? -s.height : s.height);
    // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes and get a
    // stride of 16.
    const std::uint32_t stride = ((std::uint32_t(s.width) * s.bits + 31) / 32) * 4;
    // The 40-byte header has no room for masks, so they follow it and push the pixel offset back
    // by 12 or 16 bytes. Longer headers hold them inside.
    const bool masksAfter = s.headerSize == 40 && (s.compression == 3 || s.compression == 6);
    const std::uint32_t maskBytes = masksAfter ? (s.compression == 6 ? 16 : 12) : 0;
    const std::uint32_t offset = 14 + s.headerSize + maskBytes + std::uint32_t(s.palette.size());
    Bytes out{'B', 'M'};
    le32(out, offset + stride * height);
    le32(out, 0);
    le32(out, offset);
    le32(out, s.headerSize);
    if (s.headerSize == 12) {
        le16(out, std::uint32_t(s.width)), le16(out, std::uint32_t(s.height)), le16(out, 1), le16(out, s.bits);
    } else {
        le32(out, std::uint32_t(s.width)), le32(out, std::uint32_t(s.height)), le16(out, 1), le16(out, s.bits);
        le32(out, s.compression), le32(out, stride * height), le32(out, 0), le32(out, 0);
        le32(out, s.headerSize == 12 ? 0 : std::uint32_t(s.palette.size() / 4)), le32(out, 0);
        Bytes rest;
        for (int i = 0; i < 4; ++i)
            le32(rest, s.masks[i]);
        // Cuts or extends the four masks to the header's remaining size: 52 keeps three masks, 56
        // keeps four, 108 adds 52 zero bytes. The subtraction needs a header of at least 40 bytes
        // here.
        rest.resize(s.headerSize - 40, 0);
        if (s.headerSize > 40)
            out.insert(out.end(), rest.begin(), rest.end());
        if (masksAfter)
            for (std::uint32_t i = 0; i < maskBytes / 4; ++i)
                le32(out, s.masks[i]);
    }
    out.insert(out.end(), s.palette.begin(), s.palette.end());
    for (std::uint32_t i = 0; i < height; ++i) {
        // Input rows run from the top, so a positive height stores them in reverse: with three
        // rows, rows[2] is written first.
        const Bytes& r = rows[s.height < 0 ? i : height - 1 - i];
        Bytes line(stride, 0);
        // A row must not be longer than stride, since the copy is bounded only by the row.
        std::copy(r.begin(), r.end(), line.begin());
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

std::string tempDir()
{
    // One folder per test run, removed when the program ends.
    struct Folder {
        std::string path;
        // The process id keeps test programs running at the same time out of each other's folder.
        Folder()
            : path((std::filesystem::temp_directory_path() / ("celvane_image_tests_" + std::to_string(::getpid())))
                       .string())
        {
            std::filesystem::create_directories(path);
        }
        ~Folder()
        {
            // The error_code overload keeps a failed removal from throwing out of a destructor.
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    // Created on the first call and shared by later ones; its destructor runs at normal program
    // exit.
    static Folder folder;
    return folder.path;
}

// Reusing a name replaces the earlier content. The stream closes on return, so the caller can open
// the file at once.
std::string writeTemp(const std::string& name, const Bytes& bytes)
{
    const std::string path = tempDir() + "/" + name;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// A path that cannot be opened yields an empty vector.
Bytes readFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Takes the low byte of each draw directly. The standard fixes the output of mt19937 but not that
// of its distributions, so the bytes agree between standard libraries.
Bytes randomBytes(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& v : b)
        v = std::uint8_t(rng());
    return b;
}

// The first bit read ends up highest: three bits at offset 2 of 0xB4 (10110100) give 110, which is
// 6. The result holds 32 bits at most, and the row must cover the whole range.
std::uint32_t getBits(const Bytes& row, std::size_t bitOffset, unsigned bits)
{
    std::uint32_t v = 0;
    for (unsigned i = 0; i < bits; ++i) {
        const std::size_t bit = bitOffset + i;
        v = (v << 1) | ((row[bit / 8] >> (7 - bit % 8)) & 1u);
    }
    return v;
}

} // namespace ImageFixtures
