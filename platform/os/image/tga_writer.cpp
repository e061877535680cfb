// TGA writer: uncompressed 8-bit gray, 24-bit, or 32-bit with straight
// alpha, rows stored top-down.
#include "os/image/codec_error.h"
#include "os/image/writer_rows.h"

namespace Kestrova::OS::Image {

void writeTga(ByteSink& sink, std::uint32_t width, std::uint32_t height, const EncodePage& page,
              const EncodeSettings& s)
{
    if (width > 0xFFFF || height > 0xFFFF)
        throw CodecError(sink.name(), "image too large for TGA");
    PixelFormat to = PixelFormat::BGR24;
    if (s.output == PixelFormat::Gray8)
        to = PixelFormat::Gray8;
    else if (s.output == PixelFormat::BGRA32 || s.output == PixelFormat::PBGRA32 || s.output == PixelFormat::GrayAlpha8)
        to = PixelFormat::BGRA32;
    std::uint8_t h[18] = {};
    h[2] = to == PixelFormat::Gray8 ? 3 : 2; // uncompressed gray : true colour
    h[12] = std::uint8_t(width), h[13] = std::uint8_t(width >> 8);
    h[14] = std::uint8_t(height), h[15] = std::uint8_t(height >> 8);
    h[16] = std::uint8_t(bytesPerPixel(to) * 8);
    // Top-left origin; the low four bits count the alpha bits.
    h[17] = std::uint8_t(0x20 | (to == PixelFormat::BGRA32 ? 8 : 0));
    sink.write(h, sizeof h);
    PageRows rows(page, width, to);
    const std::size_t bytes = std::size_t(width) * bytesPerPixel(to);
    for (std::uint32_t y = 0; y < height; ++y)
        sink.write(rows.row(y), bytes);
    // TGA 2.0 footer: no extension or developer area.
    static const char footer[26] = "\0\0\0\0\0\0\0\0TRUEVISION-XFILE.";
    sink.write(footer, 26);
}

} // namespace Kestrova::OS::Image
