// BMP writer: 8-bit gray (a gray-ramp palette), 24-bit, or 32-bit with
// straight alpha (108-byte header with bit-field masks), bottom-up.
#include "os/image/codec_error.h"
#include "os/image/writer_rows.h"

#include <cstring>

namespace Kestrova::OS::Image {

namespace {

void put16(std::uint8_t* p, std::uint32_t v) { p[0] = std::uint8_t(v), p[1] = std::uint8_t(v >> 8); }
void put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

} // namespace

// The whole header is laid out in memory, written in one piece, and the rows are appended after
// it. Its offsets count from the start of the file, so the sink must still be empty here.
void writeBmp(ByteSink& sink, std::uint32_t width, std::uint32_t height, const EncodePage& page,
              const EncodeSettings& s)
{
    PixelFormat to = PixelFormat::BGR24;
    // Gray with alpha widens to 32 bits to keep its alpha; an output not named here is written as
    // 24 bits.
    if (s.output == PixelFormat::Gray8)
        to = PixelFormat::Gray8;
    else if (s.output == PixelFormat::BGRA32 || s.output == PixelFormat::PBGRA32 || s.output == PixelFormat::GrayAlpha8)
        to = PixelFormat::BGRA32;
    const std::uint32_t bits = std::uint32_t(bytesPerPixel(to) * 8);
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, which take 4 words,
    // so 16 bytes for 15 of pixels.
    const std::uint64_t stride = ((std::uint64_t(width) * bits + 31) / 32) * 4;
    const std::uint32_t headerSize = to == PixelFormat::BGRA32 ? 108 : 40;
    const std::uint32_t paletteSize = to == PixelFormat::Gray8 ? 1024 : 0;
    const std::uint64_t offset = 14 + headerSize + paletteSize;
    // For sides that pass the check below this sum cannot wrap in 64 bits; larger sides are
    // refused whatever it comes to.
    const std::uint64_t fileSize = offset + stride * height;
    // The header's sizes are 32-bit.
    if (fileSize > 0xFFFFFFFFull || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        throw CodecError(sink.name(), "image too large for BMP");

    std::vector<std::uint8_t> head(std::size_t(offset), 0);
    head[0] = 'B', head[1] = 'M';
    put32(&head[2], std::uint32_t(fileSize));
    put32(&head[10], std::uint32_t(offset));
    std::uint8_t* ih = &head[14];
    put32(ih, headerSize);
    put32(ih + 4, width);
    // A positive height tells readers that the bottom row comes first, so the row loop must run
    // the same way.
    put32(ih + 8, height);
    put16(ih + 12, 1);
    put16(ih + 14, bits);
    put32(ih + 16, to == PixelFormat::BGRA32 ? 3 : 0); // BI_BITFIELDS : BI_RGB
    put32(ih + 20, std::uint32_t(stride * height));
    put32(ih + 24, 2835), put32(ih + 28, 2835); // 72 dpi
    if (to == PixelFormat::BGRA32) {
        put32(ih + 40, 0x00FF0000), put32(ih + 44, 0x0000FF00), put32(ih + 48, 0x000000FF), put32(ih + 52, 0xFF000000);
        put32(ih + 56, 0x73524742); // 'sRGB'
    }
    if (to == PixelFormat::Gray8) {
        put32(ih + 32, 256);
        // The fourth byte of each palette entry keeps the zero that head was filled with.
        for (std::uint32_t i = 0; i < 256; ++i)
            head[14 + 40 + 4 * i] = head[14 + 40 + 4 * i + 1] = head[14 + 40 + 4 * i + 2] = std::uint8_t(i);
    }
    sink.write(head.data(), head.size());
    PageRows rows(page, width, to);
    // The loop overwrites only the pixel bytes, so the padding keeps the zeros set here.
    std::vector<std::uint8_t> line(std::size_t(stride), 0);
    const std::size_t bytes = std::size_t(width) * bytesPerPixel(to);
    for (std::uint32_t i = 0; i < height; ++i) {
        std::memcpy(line.data(), rows.row(height - 1 - i), bytes);
        sink.write(line.data(), line.size());
    }
}

} // namespace Kestrova::OS::Image
