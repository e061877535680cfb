// PNG files made to order for the hostile-input tests and benchmarks: any
// declared size, depth and colour type over image data that need not match
// it, and a deflate stream padded with as many zero bytes as asked.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace CraftedPng {

using Bytes = std::vector<std::uint8_t>;

inline void be32(Bytes& out, std::uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(std::uint8_t(v >> s));
}

// One chunk: length, type, body and the CRC of type and body.
inline void chunk(Bytes& out, const char* type, const Bytes& body)
{
    be32(out, std::uint32_t(body.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    be32(out, std::uint32_t(::crc32(0, out.data() + start, uInt(out.size() - start))));
}

struct Header {
    std::uint32_t width;
    std::uint32_t height;
    int depth = 8;
    int colorType = 2;
    bool interlaced = false;
};

// A PNG with the given header whose image data is the bytes writeRows hands
// to its feed, then extraZeros zero bytes, deflated at level as one stream.
template <class WriteRows>
Bytes png(const Header& header, int level, WriteRows&& writeRows, std::uint64_t extraZeros)
{
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    be32(ihdr, header.width);
    be32(ihdr, header.height);
    ihdr.insert(ihdr.end(),
                {std::uint8_t(header.depth), std::uint8_t(header.colorType), 0, 0, std::uint8_t(header.interlaced)});
    chunk(out, "IHDR", ihdr);
    z_stream z{};
    deflateInit(&z, level);
    Bytes compressed;
    Bytes piece(1 << 16);
    const auto pump = [&](const std::uint8_t* data, std::size_t size, int flush) {
        z.next_in = const_cast<Bytef*>(data);
        z.avail_in = uInt(size);
        do {
            z.next_out = piece.data();
            z.avail_out = uInt(piece.size());
            deflate(&z, flush);
            compressed.insert(compressed.end(), piece.data(), piece.data() + (piece.size() - z.avail_out));
        } while (z.avail_out == 0);
    };
    writeRows([&](const Bytes& bytes) { pump(bytes.data(), bytes.size(), Z_NO_FLUSH); });
    const Bytes zeros(1 << 20, 0);
    for (std::uint64_t left = extraZeros; left > 0;) {
        const std::size_t n = std::size_t(std::min<std::uint64_t>(left, zeros.size()));
        pump(zeros.data(), n, Z_NO_FLUSH);
        left -= n;
    }
    pump(nullptr, 0, Z_FINISH);
    deflateEnd(&z);
    chunk(out, "IDAT", compressed);
    chunk(out, "IEND", {});
    return out;
}

} // namespace CraftedPng
