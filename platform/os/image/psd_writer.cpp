// Layered PSD writer: an 8-bit RGB document with one named layer per page
// (the first page on top) and the first page as the merged image. Layers
// are stored raw (no compression), with straight alpha.
#include "os/image/codec_error.h"
#include "os/image/writer_rows.h"

#include <algorithm>

namespace Kestrova::OS::Image {

namespace {

// The largest width or height a PSD (not PSB) document may have.
constexpr std::uint32_t psdMaxSide = 30000;

class BigEndian {
public:
    void u8(std::uint8_t v) { bytes.push_back(v); }
    void u16(std::uint32_t v) { u8(std::uint8_t(v >> 8)), u8(std::uint8_t(v)); }
    void u32(std::uint32_t v) { u16(v >> 16), u16(v & 0xFFFF); }
    void text(const char* s) { bytes.insert(bytes.end(), s, s + std::char_traits<char>::length(s)); }
    void pad(std::size_t multiple)
    {
        while (bytes.size() % multiple)
            u8(0);
    }
    std::vector<std::uint8_t> bytes;
};

// Channel c (0 red, 1 green, 2 blue, 3 alpha) of one page, row by row.
void writeChannel(ByteSink& sink, PageRows& rows, std::uint32_t width, std::uint32_t height, int c, bool alpha,
                  std::vector<std::uint8_t>& plane)
{
    static const int offset[4] = {2, 1, 0, 3};
    const std::size_t bpp = alpha ? 4 : 3;
    for (std::uint32_t y = 0; y < height; ++y) {
        if (c == 3 && !alpha) {
            std::fill(plane.begin(), plane.end(), 255);
        } else {
            const std::uint8_t* r = rows.row(y) + offset[c];
            for (std::uint32_t x = 0; x < width; ++x, r += bpp)
                plane[x] = *r;
        }
        sink.write(plane.data(), width);
    }
}

} // namespace

void writePsd(ByteSink& sink, std::uint32_t width, std::uint32_t height, const std::vector<EncodePage>& pages,
              const EncodeSettings& s)
{
    if (width > psdMaxSide || height > psdMaxSide)
        throw CodecError(sink.name(), "image too large for PSD");
    const bool alpha = carriesAlpha(s.output);
    const PixelFormat to = alpha ? PixelFormat::BGRA32 : PixelFormat::BGR24;
    const std::uint64_t plane = std::uint64_t(width) * height;
    const std::uint64_t layerData = pages.size() * 4 * (2 + plane);

    BigEndian records;
    records.u16(std::uint32_t(pages.size()));
    // Layer records run from the bottom layer to the top one.
    for (std::size_t i = pages.size(); i-- > 0;) {
        const EncodePage& page = pages[i];
        records.u32(0), records.u32(0), records.u32(height), records.u32(width);
        // Channels red, green, blue, then transparency, in the same order as their data.
        records.u16(4);
        for (int id : {0, 1, 2, -1}) {
            records.u16(std::uint16_t(id));
            records.u32(std::uint32_t(2 + plane));
        }
        records.text("8BIMnorm");
        records.u8(255), records.u8(0), records.u8(0x08), records.u8(0); // opacity, clipping, flags, filler
        BigEndian extra;
        extra.u32(0); // no layer mask
        extra.u32(0); // no blending ranges
        // Pascal name in Latin-1 (other characters become '?'), padded to 4.
        std::string pascal;
        for (char16_t ch : page.name)
            pascal.push_back(ch < 256 ? char(ch) : '?');
        if (pascal.size() > 255)
            pascal.resize(255);
        extra.u8(std::uint8_t(pascal.size()));
        extra.bytes.insert(extra.bytes.end(), pascal.begin(), pascal.end());
        extra.pad(4);
        // The full name in UTF-16.
        const std::size_t units = std::min<std::size_t>(page.name.size(), 255);
        extra.text("8BIMluni");
        const std::uint32_t luniLength = std::uint32_t((4 + 2 * units + 3) / 4 * 4);
        extra.u32(luniLength);
        const std::size_t luniStart = extra.bytes.size();
        extra.u32(std::uint32_t(units));
        for (std::size_t k = 0; k < units; ++k)
            extra.u16(page.name[k]);
        while (extra.bytes.size() - luniStart < luniLength)
            extra.u8(0);
        records.u32(std::uint32_t(extra.bytes.size()));
        records.bytes.insert(records.bytes.end(), extra.bytes.begin(), extra.bytes.end());
    }
    std::uint64_t layerInfo = records.bytes.size() + layerData;
    const bool padByte = layerInfo % 2 != 0;
    layerInfo += padByte ? 1 : 0;
    const std::uint64_t layerSection = 4 + layerInfo + 4;
    if (layerSection > 0xFFFFFFFFull)
        throw CodecError(sink.name(), "image too large for PSD");

    BigEndian head;
    head.text("8BPS");
    head.u16(1);
    head.u32(0), head.u16(0); // reserved
    head.u16(alpha ? 4 : 3);
    head.u32(height), head.u32(width);
    head.u16(8), head.u16(3); // 8 bits, RGB
    head.u32(0);              // colour mode data
    head.u32(0);              // image resources
    head.u32(std::uint32_t(layerSection));
    head.u32(std::uint32_t(layerInfo));
    sink.write(head.bytes.data(), head.bytes.size());
    sink.write(records.bytes.data(), records.bytes.size());

    std::vector<std::uint8_t> row(width);
    const std::uint8_t raw[2] = {0, 0};
    for (std::size_t i = pages.size(); i-- > 0;) {
        PageRows rows(pages[i], width, to);
        for (int c : {0, 1, 2, 3}) {
            sink.write(raw, 2);
            writeChannel(sink, rows, width, height, c, alpha, row);
        }
    }
    if (padByte)
        sink.write(raw, 1);
    sink.write(raw, 2), sink.write(raw, 2); // no global layer mask

    // The merged image: the first page, channel after channel.
    sink.write(raw, 2);
    PageRows merged(pages.front(), width, to);
    for (int c = 0; c < (alpha ? 4 : 3); ++c)
        writeChannel(sink, merged, width, height, c, alpha, row);
}

} // namespace Kestrova::OS::Image
