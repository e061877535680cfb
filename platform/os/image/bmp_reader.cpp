// BMP reader: the 12-, 40-, 52-, 56-, 64-, 108- and 124-byte headers,
// bottom-up and top-down, 1-, 4- and 8-bit palettes, 16-, 24- and 32-bit
// pixels with or without bit-field masks (an alpha mask gives alpha).
// Run-length compressed files are refused.
#include "os/image/bitmap_source.h"
#include "os/image/codec_error.h"
#include "os/image/pixel_convert.h"

#include <bit>
#include <cstring>
#include <vector>

namespace Kestrova::OS::Image {

namespace {

std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t le32(const std::uint8_t* p)
{
    // Each byte is widened before its shift, since p[3] << 24 as a signed int could reach the sign
    // bit.
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

// One colour channel of a 16- or 32-bit pixel. The mask 0x7C00 gives shift 10 and max 31, so get()
// scales a channel value of 0 to 31 to 8 bits.
struct Field {
    std::uint32_t mask = 0;
    unsigned shift = 0;
    std::uint32_t max = 0;

    explicit Field(std::uint32_t m = 0) : mask(m)
    {
        if (m) {
            shift = unsigned(std::countr_zero(m));
            // The mask 0x05 has a hole and ends with max 7, not 5. The 64-bit shift that follows
            // is needed for a full 32-bit mask, whose width of 32 a 32-bit shift cannot take.
            max = m >> shift;
            // A mask with holes is taken from its lowest bit up to its highest.
            max = std::uint32_t((std::uint64_t(1) << std::bit_width(max)) - 1);
        }
    }
    // An absent channel reads as 0, without a call to scaleTo8 with a max of 0.
    std::uint8_t get(std::uint32_t v) const { return mask ? scaleTo8((v & mask) >> shift, max) : 0; }
};

class BmpSource final : public BitmapSource {
public:
    // Reads the header, masks and palette and settles the output layout, but no pixels. Any fault
    // throws from here, so a constructed source has passed its header checks.
    BmpSource(std::shared_ptr<ByteStream> stream, const DecodeLimits& limits)
        : BitmapSource(Container::Bmp, std::move(stream), limits)
    {
        // Room for the 14-byte file header and the longest header accepted. A small file may fill
        // less, hence the check against the shortest form here and against headerSize below.
        std::uint8_t h[14 + 124] = {};
        const std::size_t got = stream_->readAt(0, h, sizeof h);
        if (got < 14 + 12)
            fail("truncated");
        dataOffset_ = le32(h + 10);
        const std::uint32_t headerSize = le32(h + 14);
        const std::uint8_t* ih = h + 14;
        std::int64_t width = 0, height = 0;
        std::uint32_t compression = 0, colorsUsed = 0;
        std::uint32_t rMask = 0, gMask = 0, bMask = 0, aMask = 0;
        std::size_t paletteEntry = 4;
        // This form has unsigned 16-bit sides, three-byte palette entries and no compression
        // field, so its rows are bottom-up and uncompressed.
        if (headerSize == 12) {
            width = le16(ih + 4);
            height = le16(ih + 6);
            bits_ = le16(ih + 10);
            paletteEntry = 3;
        } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 64 || headerSize == 108 ||
                   headerSize == 124) {
            if (got < 14 + headerSize)
                fail("truncated");
            // Both sides are signed in the file: a negative width is refused below, while a
            // negative height means that the top row comes first.
            width = std::int32_t(le32(ih + 4));
            height = std::int32_t(le32(ih + 8));
            bits_ = le16(ih + 14);
            compression = le32(ih + 16);
            colorsUsed = le32(ih + 32);
            if (headerSize == 64) {
                // The 64-byte header's compression values are its own; only plain rows are read.
                if (compression != 0)
                    fail("unsupported BMP compression");
            }
            if (compression == 3 || compression == 6) {
                // Masks sit in the header from 52 bytes on, else right after it.
                std::uint8_t m[16] = {};
                // A 52-byte header holds three masks (12 bytes); from 56 bytes on a fourth, for
                // alpha, follows.
                if (headerSize >= 52)
                    std::memcpy(m, ih + 40, headerSize >= 56 ? 16 : 12);
                else if (stream_->readAt(14 + headerSize, m, compression == 6 ? 16 : 12) <
                         (compression == 6 ? 16u : 12u))
                    fail("truncated");
                rMask = le32(m), gMask = le32(m + 4), bMask = le32(m + 8);
                if (headerSize >= 56 || compression == 6)
                    aMask = le32(m + 12);
            } else if (compression != 0) {
                fail("unsupported BMP compression");
            }
        } else {
            fail("not a BMP file (unknown header size " + std::to_string(headerSize) + ")");
        }
        if (width <= 0 || height == 0 || height == INT32_MIN)
            fail("zero width or height");
        topDown_ = height < 0;
        if (height < 0)
            height = -height;
        if (headerSize == 12 && height == 0)
            fail("zero width or height");

        PixelFormat f = PixelFormat::BGR24;
        if (bits_ == 1 || bits_ == 4 || bits_ == 8) {
            if (compression != 0)
                fail("unsupported BMP compression");
            const std::uint32_t maxColors = 1u << bits_;
            // Zero means a full palette, and a count too large for the depth is cut: 20 colours in
            // a 4-bit file become 16.
            std::uint32_t n = colorsUsed == 0 || colorsUsed > maxColors ? maxColors : colorsUsed;
            std::vector<std::uint8_t> raw(std::size_t(n) * paletteEntry);
            const std::uint64_t at = 14 + std::uint64_t(headerSize) + (compression == 3 ? 12 : 0);
            const std::size_t read = stream_->readAt(at, raw.data(), raw.size());
            // A palette cut short by the end of the file keeps the whole entries that were read.
            n = std::uint32_t(read / paletteEntry);
            palette_.resize(n);
            bool gray = true;
            for (std::uint32_t i = 0; i < n; ++i) {
                const std::uint8_t* e = raw.data() + i * paletteEntry;
                // The fourth byte of an entry, where there is one, is ignored and the colour made
                // opaque.
                palette_[i] = {e[0], e[1], e[2], 255};
                gray = gray && e[0] == e[1] && e[1] == e[2] && e[0] == std::uint8_t(i * 255 / (maxColors - 1));
            }
            // An 8-bit file with the identity gray ramp is gray.
            grayRamp_ = bits_ == 8 && gray && n == 256;
            f = grayRamp_ ? PixelFormat::Gray8 : PixelFormat::BGR24;
        } else if (bits_ == 16 || bits_ == 32) {
            if (compression == 0) {
                // Without masks, 16-bit pixels are five bits per channel, with the top bit unused.
                if (bits_ == 16)
                    rMask = 0x7C00, gMask = 0x03E0, bMask = 0x001F;
                else
                    rMask = 0xFF0000, gMask = 0xFF00, bMask = 0xFF;
                aMask = 0; // the fourth byte of plain 32-bit rows carries nothing
            }
            if (bits_ == 16) {
                // Pixels of this depth are read as 16 bits. A mask bit above them would raise the
                // channel's max beyond what a pixel can reach, and the colour would come out too
                // dark.
                rMask &= 0xFFFF, gMask &= 0xFFFF, bMask &= 0xFFFF, aMask &= 0xFFFF;
            }
            r_ = Field(rMask), g_ = Field(gMask), b_ = Field(bMask), a_ = Field(aMask);
            f = aMask ? PixelFormat::BGRA32 : PixelFormat::BGR24;
        } else if (bits_ == 24) {
            if (compression != 0)
                fail("unsupported BMP compression");
        } else {
            fail("unsupported BMP bit depth " + std::to_string(bits_));
        }
        // Must come before the stride, which uses the width_ set here, and before decode() sizes
        // its buffers by it.
        setGeometry(std::uint64_t(width), std::uint64_t(height), f, bits_);
        // File rows are padded to four bytes. Five pixels of 24 bits are 120 bits: (120 + 31) / 32
        // = 4 words, so 16 bytes with one of padding.
        stride_ = ((std::uint64_t(width_) * bits_ + 31) / 32) * 4;
        if (dataOffset_ >= stream_->size())
            fail("truncated");
    }

protected:
    // Changes no member, so row() and stream() can each run it from the start. The buffers are
    // allocated before the first row is asked for; if that fails, the callers turn the bad_alloc
    // into a CodecError.
    void decode(RowSink& sink) override
    {
        std::vector<std::uint8_t> line(stride_);
        std::vector<std::uint8_t> index(width_);
        std::vector<std::uint8_t> bgra(bits_ <= 8 ? std::size_t(width_) * 4 : 0);
        for (std::uint32_t y = 0; y < height_; ++y) {
            // In a bottom-up file of 3 rows, output row 0 is file row 2, since the sink expects
            // the top row first.
            const std::uint32_t fileRow = topDown_ ? y : height_ - 1 - y;
            // Computed in 64 bits, as the offset plus the rows before this one can pass 4 GiB.
            const std::uint64_t at = dataOffset_ + std::uint64_t(fileRow) * stride_;
            // The last row may end without its padding.
            const std::size_t need = (std::size_t(width_) * bits_ + 7) / 8;
            if (stream_->readAt(at, line.data(), stride_) < need)
                fail("truncated");
            std::uint8_t* d = sink.rowBuffer(y);
            const std::uint8_t* s = line.data();
            switch (bits_) {
            case 1:
            case 4:
            case 8: {
                // Here the index is the gray value itself, so the row is copied without a palette
                // lookup.
                if (grayRamp_) {
                    std::memcpy(d, s, width_);
                    break;
                }
                for (std::uint32_t x = 0; x < width_; ++x) {
                    const std::size_t bit = std::size_t(x) * bits_;
                    // The leftmost pixel sits in the highest bits. With 4 bits, pixel 0 shifts by
                    // 4 and pixel 1 by 0, both in byte 0; with 8 bits the shift is 0.
                    index[x] = std::uint8_t((s[bit / 8] >> (8 - bits_ - bit % 8)) & ((1u << bits_) - 1u));
                }
                // Palette images are expanded to BGRA, then dropped to BGR.
                expandPaletteRow(index.data(), width_, palette_.data(), palette_.size(), bgra.data());
                convertRow(PixelFormat::BGRA32, bgra.data(), PixelFormat::BGR24, d, width_);
                break;
            }
            case 24: std::memcpy(d, s, std::size_t(width_) * 3); break;
            default: {
                // The constructor chose four bytes only for a nonzero alpha mask; otherwise a
                // pixel is three bytes and alpha is not written.
                const std::size_t out = bytesPerPixel(format_);
                for (std::uint32_t x = 0; x < width_; ++x, d += out) {
                    const std::uint32_t v = bits_ == 16 ? le16(s + 2 * x) : le32(s + 4 * x);
                    d[0] = b_.get(v), d[1] = g_.get(v), d[2] = r_.get(v);
                    if (out == 4)
                        d[3] = a_.get(v);
                }
            }
            }
            sink.rowDone(y);
        }
    }

private:
    std::uint32_t dataOffset_ = 0;
    std::uint16_t bits_ = 0;
    bool topDown_ = false;
    bool grayRamp_ = false;
    std::uint64_t stride_ = 0;
    std::vector<PaletteEntry> palette_;
    Field r_, g_, b_, a_;
};

} // namespace

std::unique_ptr<BitmapSource> openBmp(std::shared_ptr<ByteStream> stream, std::uint32_t frameIndex,
                                      const DecodeLimits& limits)
{
    std::uint8_t head[2] = {};
    const std::size_t n = stream->readAt(0, head, 2);
    if (n == 0)
        throw CodecError(stream->name(), "empty file");
    if (n < 2 || head[0] != 'B' || head[1] != 'M')
        throw CodecError(stream->name(), n < 2 ? "truncated" : "not a BMP file");
    // A BMP is taken as a single frame, matching the default frameCount_ of 1.
    if (frameIndex != 0)
        throw CodecError(stream->name(), "no such frame");
    return std::make_unique<BmpSource>(std::move(stream), limits);
}

} // namespace Kestrova::OS::Image
