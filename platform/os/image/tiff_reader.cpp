// TIFF reader on libtiff's handler-based API: gray, palette and RGB with
// 1 to 16 bits, with or without alpha, several pages with their page names.
// Layouts outside that (tiles, separate planes, YCbCr, CMYK ...) go through
// libtiff's own RGBA reader at 8 bits.
#include "os/image/bitmap_source.h"
#include "os/image/codec_error.h"
#include "os/image/pixel_convert.h"
#include "os/image/tiff_io.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace Kestrova::OS::Image {

namespace {

// Largest single allocation libtiff may make for one file.
constexpr std::uint64_t tiffMaxAlloc = std::uint64_t(256) << 20;
// Most extra samples (alpha and others) a pixel may carry.
constexpr std::uint16_t maxExtraSamples = 4;

// Lets TiffPtr close the file on every way out, including the exceptions that fail() raises
// halfway through a decode.
struct TiffCloser {
    void operator()(TIFF* t) const { TIFFClose(t); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

// libtiff's messages in our words: a failed read or seek is a file that
// ends too early.
std::string tiffReason(const std::string& error, const char* fallback)
{
    // With no message from libtiff the caller's fallback is returned bare, without the "invalid
    // TIFF file" wrapping.
    if (error.empty())
        return fallback;
    std::string lower = error;
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // The match runs on the lower-cased copy while the original text goes into the result: "Read
    // error at scanline 5" becomes "truncated (Read error at scanline 5)".
    if (lower.find("read") != std::string::npos || lower.find("seek") != std::string::npos ||
        lower.find("end of file") != std::string::npos || lower.find("past end") != std::string::npos)
        return "truncated (" + error + ")";
    return "invalid TIFF file (" + error + ")";
}

// Chosen once in readLayout. Gray, Palette and Rgb are read line by line in decodeStrips; Generic
// takes decodeGeneric, which holds a whole frame in memory.
enum class Layout { Gray, Palette, Rgb, Generic };

// The constructor opens the file just to learn geometry, layout, palette and page name, then
// closes it. decode() opens it again, selects the same frame and relies on the members readLayout
// left behind, so the two must agree on what each layout means.
class TiffSource final : public BitmapSource {
public:
    TiffSource(std::shared_ptr<ByteStream> stream, std::uint32_t frameIndex, const DecodeLimits& limits)
        : BitmapSource(Container::Tiff, std::move(stream), limits)
    {
        // open() reads through the base class's stream_, since the stream parameter has already
        // been moved from here.
        TiffPtr tif = open();
        tdir_t count = TIFFNumberOfDirectories(tif.get());
        // A count of 0 is raised to 1, so that frame 0 is still tried and fails later with a
        // reason from reading it; the upper end is capped at maxFrames.
        frameCount_ = std::min<std::uint32_t>(std::max<std::uint32_t>(count, 1), maxFrames);
        frameIndex_ = frameIndex;
        if (frameIndex >= frameCount_)
            fail("no such frame");
        // The frame must be current before readLayout and the page name, because libtiff answers
        // tag queries from the current directory.
        select(tif.get());
        readLayout(tif.get());
        char* pageName = nullptr;
        // strnlen stops one byte past the limit: a huge name is not scanned to its end, yet its
        // length still shows that it is too long.
        if (TIFFGetField(tif.get(), TIFFTAG_PAGENAME, &pageName) == 1 && pageName)
            comment_ = commentText(pageName, strnlen(pageName, maxCommentBytes + 1));
    }

protected:
    void decode(RowSink& sink) override
    {
        TiffPtr tif = open();
        select(tif.get());
        if (layout_ == Layout::Generic)
            decodeGeneric(tif.get(), sink);
        else
            decodeStrips(tif.get(), sink);
    }

private:
    TiffPtr open()
    {
        // A fresh handle drops any message from an earlier open, so a later failure is not
        // explained with an old error.
        handle_ = TiffHandle{};
        handle_.in = stream_.get();
        // The "m" turns off libtiff's memory mapping, so file data comes through the client's read
        // calls. The allocation cap is the smaller of 256 MiB and the caller's own byte limit.
        TIFF* t = openTiffClient(handle_, "rm", std::min(tiffMaxAlloc, limits_.maxBytes));
        if (!t)
            fail(tiffReason(handle_.error, "truncated"));
        return TiffPtr(t);
    }

    void select(TIFF* tif)
    {
        // Opening with "r" already leaves directory 0 current, so frame 0 needs no call.
        if (frameIndex_ != 0 && !TIFFSetDirectory(tif, tdir_t(frameIndex_)))
            fail(handle_.error.empty() ? "no such frame" : tiffReason(handle_.error, "no such frame"));
    }

    // For failures right after a libtiff call: the collected message wins, and what is used when
    // libtiff said nothing.
    [[noreturn]] void tiffFail(const char* what) { fail(tiffReason(handle_.error, what)); }

    // Reads the tags of the current directory, picks the decode path and the output format, and
    // checks the memory needed before any pixel is read. The order matters: bits_ is set before
    // readPalette uses it, and setGeometry runs before the size checks.
    void readLayout(TIFF* tif)
    {
        std::uint32_t w = 0, h = 0;
        std::uint16_t bits = 1, spp = 1, photometric = 0, planar = PLANARCONFIG_CONTIG, format = SAMPLEFORMAT_UINT;
        if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h))
            tiffFail("no image size");
        // The Defaulted calls fill in the TIFF default when a tag is absent, so a bilevel file
        // without BitsPerSample still reads as 1 bit and 1 sample.
        TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
        TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
        TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
        // Photometric has no default in libtiff, so a file without it is taken as RGB from three
        // samples up and as gray with black at 0 below that.
        if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric))
            photometric = spp >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
        std::uint16_t extraCount = 0;
        std::uint16_t* extra = nullptr;
        TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
        // Only the first extra sample is used; more than a few are refused
        // so that the scan line stays near the size of the decoded row.
        if (extraCount > maxExtraSamples)
            fail("unsupported TIFF layout (" + std::to_string(extraCount) + " extra samples)");
        // Without extra samples, or with a first one of another kind, there is no alpha: the
        // sample is still stepped over in each pixel but never output.
        const std::uint16_t alphaKind = extraCount > 0 && extra ? extra[0] : EXTRASAMPLE_UNSPECIFIED;
        const bool alpha = alphaKind == EXTRASAMPLE_ASSOCALPHA || alphaKind == EXTRASAMPLE_UNASSALPHA;
        associated_ = alphaKind == EXTRASAMPLE_ASSOCALPHA;
        bits_ = bits;
        spp_ = spp;
        photometric_ = photometric;

        // The line-based paths need interleaved unsigned samples in strips; anything else falls to
        // Generic or is refused.
        const bool plain = planar == PLANARCONFIG_CONTIG && format == SAMPLEFORMAT_UINT && !TIFFIsTiled(tif);
        const bool lowBits = bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16;
        PixelFormat f = PixelFormat::BGRA32;
        // The sample count must add up exactly: gray with alpha is 2 == 1 + 1. A file whose extra
        // samples are not declared does not match and goes to the generic path.
        if (plain && lowBits && (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE) &&
            spp >= 1 && spp == 1 + extraCount) {
            layout_ = Layout::Gray;
            // GrayAlpha8 is produced with straight alpha; convertLine divides associated alpha out
            // again.
            f = alpha ? PixelFormat::GrayAlpha8 : PixelFormat::Gray8;
        } else if (plain && bits <= 8 && lowBits && photometric == PHOTOMETRIC_PALETTE && spp == 1) {
            layout_ = Layout::Palette;
            f = PixelFormat::BGRA32;
        } else if (plain && (bits == 8 || bits == 16) && photometric == PHOTOMETRIC_RGB && spp >= 3 &&
                   spp == 3 + extraCount) {
            layout_ = Layout::Rgb;
            // RGB keeps associated alpha premultiplied as PBGRA32 instead of dividing it out,
            // which would lose precision. Extra samples that are not alpha give plain BGR24.
            f = alpha ? (associated_ ? PixelFormat::PBGRA32 : PixelFormat::BGRA32) : PixelFormat::BGR24;
        } else {
            // libtiff writes its reason into this buffer and expects room for 1024 characters.
            char message[1024] = {};
            if (!TIFFRGBAImageOK(tif, message))
                fail(std::string("unsupported TIFF layout (") + message + ")");
            layout_ = Layout::Generic;
            // libtiff's RGBA reader multiplies unassociated alpha into the colours, so its result
            // is premultiplied for both kinds of alpha.
            f = alpha ? PixelFormat::PBGRA32 : PixelFormat::BGRA32;
        }
        setGeometry(w, h, f, bits);
        // The generic path decodes into a 32-bit frame of its own first.
        if (layout_ == Layout::Generic) {
            // The frame and the output rows exist together, so their sum is held against the
            // limit. A 1000 x 1000 image adds 4,000,000 bytes for the frame alone.
            decoderBytes_ = std::uint64_t(width_) * height_ * 4;
            if (std::uint64_t(rowBytes()) * height_ + decoderBytes_ > limits_.maxBytes)
                failForMemory(width_, height_, std::uint64_t(rowBytes()) * height_ + decoderBytes_);
        }
        if (layout_ == Layout::Palette)
            readPalette(tif);
    }

    void readPalette(TIFF* tif)
    {
        std::uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
        if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b) || !r || !g || !b)
            tiffFail("palette image without a colour map");
        // One entry for each value a sample can take: 4 bits give 16 entries, 8 bits give 256. An
        // index read from a row therefore cannot run past the palette.
        const std::size_t n = std::size_t(1) << bits_;
        // Some writers store 8-bit values in the 16-bit map: a map whose
        // entries all lie below 256 is taken as 8-bit.
        bool eight = true;
        // A single entry of 256 or more in any channel makes the whole map 16-bit. A map of zeros
        // counts as 8-bit, which gives black either way.
        for (std::size_t i = 0; i < n; ++i)
            eight = eight && r[i] < 256 && g[i] < 256 && b[i] < 256;
        palette_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            if (eight)
                palette_[i] = {std::uint8_t(b[i]), std::uint8_t(g[i]), std::uint8_t(r[i]), 255};
            else
                palette_[i] = {sample16To8(b[i]), sample16To8(g[i]), sample16To8(r[i]), 255};
        }
    }

    // Sample i of a packed row of bits-bit samples, at 8 bits.
    std::uint8_t sample(const std::uint8_t* row, std::size_t i) const
    {
        switch (bits_) {
        case 16: {
            std::uint16_t v;
            // memcpy, because the row is a byte buffer and need not be aligned for 16-bit reads.
            std::memcpy(&v, row + 2 * i, 2); // libtiff hands samples in host order
            return sample16To8(v);
        }
        case 8: return row[i];
        default: {
            // Samples are packed from the high bit down. With 4 bits and i = 3, bit is 12: byte 1,
            // shifted by 8 - 4 - 4 = 0, masked with 15, which is the low half of the second byte.
            const std::size_t bit = i * bits_;
            const unsigned v = (row[bit / 8] >> (8 - bits_ - bit % 8)) & ((1u << bits_) - 1u);
            return sampleLowBitTo8(v, bits_);
        }
        }
    }

    // The same unpacking as sample() but without scaling to 8 bits, since a palette index must
    // keep its value. It is used with the palette layout, whose bits are 8 or fewer.
    std::size_t rawIndex(const std::uint8_t* row, std::size_t i) const
    {
        if (bits_ == 8)
            return row[i];
        const std::size_t bit = i * bits_;
        return (row[bit / 8] >> (8 - bits_ - bit % 8)) & ((1u << bits_) - 1u);
    }

    // Streams the image one scan line at a time, so memory stays at one line plus whatever the
    // sink holds.
    void decodeStrips(TIFF* tif, RowSink& sink)
    {
        const tmsize_t lineSize = TIFFScanlineSize(tif);
        // Bytes convertLine will read, rounded up: 5 pixels of 4 bits need (20 + 7) / 8 = 3.
        // convertLine has no bounds checks of its own, so a shorter line must be refused here.
        const std::size_t need = (std::size_t(width_) * spp_ * bits_ + 7) / 8;
        if (lineSize <= 0 || std::size_t(lineSize) < need)
            tiffFail("invalid scan line size");
        if (std::uint64_t(lineSize) > limits_.maxBytes)
            fail("image too large (scan line of " + std::to_string(lineSize) + " bytes)");
        std::vector<std::uint8_t> line(static_cast<std::size_t>(lineSize));
        std::vector<std::uint8_t> index;
        // Sized once here; convertLine refills it for each line rather than allocating again.
        if (layout_ == Layout::Palette)
            index.resize(width_);
        const bool white = photometric_ == PHOTOMETRIC_MINISWHITE;
        for (std::uint32_t y = 0; y < height_; ++y) {
            // Rows are asked for in rising order, as compressed strips can be decoded only from
            // their start onwards.
            if (TIFFReadScanline(tif, line.data(), y, 0) < 0)
                tiffFail("truncated");
            std::uint8_t* row = sink.rowBuffer(y);
            // convertLine takes the pointer by value, so row still stands at the start of the line
            // for the clamp below.
            convertLine(line.data(), index, white, row);
            if (format_ == PixelFormat::PBGRA32) {
                // Associated alpha as stored: a colour above its alpha is no
                // valid premultiplied pixel and is clamped to it.
                for (std::uint32_t x = 0; x < width_; ++x, row += 4)
                    for (int k = 0; k < 3; ++k)
                        row[k] = std::min(row[k], row[3]);
            }
            // Reported only after conversion and clamping, when the row is final.
            sink.rowDone(y);
        }
    }

    // One scan line of the file to a row of format_.
    void convertLine(const std::uint8_t* line, std::vector<std::uint8_t>& index, bool white, std::uint8_t* d) const
    {
        // Indices of any depth are first widened to one byte each, so a single expansion routine
        // serves 1 to 8 bits.
        if (layout_ == Layout::Palette) {
            for (std::uint32_t x = 0; x < width_; ++x)
                index[x] = std::uint8_t(rawIndex(line, x));
            expandPaletteRow(index.data(), width_, palette_.data(), palette_.size(), d);
            return;
        }
        const std::size_t out = bytesPerPixel(format_);
        if (layout_ == Layout::Rgb && bits_ == 8) {
            // R, G, B(, A) to B, G, R(, A); one loop per shape so that each stays simple.
            const std::uint8_t* s = line;
            // Four output bytes imply alpha, and four samples mean nothing has to be skipped, so
            // whole pixels can be exchanged.
            if (out == 4 && spp_ == 4) {
                // Whole words: exchange the first and third byte.
                for (std::uint32_t x = 0; x < width_; ++x) {
                    std::uint32_t v;
                    std::memcpy(&v, s + 4 * std::size_t(x), 4);
                    // On a little-endian host the bytes 10 20 30 40 load as 0x40302010. The mask
                    // keeps 40 and 20, the shifts swap 30 and 10, and 0x40102030 is stored as 30
                    // 20 10 40.
                    v = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
                    std::memcpy(d + 4 * std::size_t(x), &v, 4);
                }
            } else if (out == 3 && spp_ == 3) {
                for (std::uint32_t x = 0; x < width_; ++x, d += 3, s += 3)
                    d[0] = s[2], d[1] = s[1], d[2] = s[0];
            } else {
                // Input and output steps differ here: with five samples and alpha, s[3] is taken
                // and s[4] skipped; with four samples and no alpha, s[3] is skipped.
                for (std::uint32_t x = 0; x < width_; ++x, d += out, s += spp_) {
                    d[0] = s[2], d[1] = s[1], d[2] = s[0];
                    if (out == 4)
                        d[3] = s[3];
                }
            }
            return;
        }
        // The line can be copied whole only if nothing is inverted, scaled or skipped.
        if (layout_ == Layout::Gray && bits_ == 8 && !white && out == 1 && spp_ == 1) {
            std::memcpy(d, line, width_);
            return;
        }
        // The general path for the remaining gray shapes and 16-bit RGB; s counts samples, not
        // bytes, and sample() finds their place in the row.
        for (std::uint32_t x = 0; x < width_; ++x, d += out) {
            const std::size_t s = std::size_t(x) * spp_;
            if (layout_ == Layout::Gray) {
                std::uint8_t g = sample(line, s);
                // With MINISWHITE 0 is white, so the scaled value is inverted: a 1-bit sample of 1
                // becomes 255 and then 0.
                if (white)
                    g = std::uint8_t(255 - g);
                d[0] = g;
                if (format_ == PixelFormat::GrayAlpha8) {
                    const std::uint8_t a = sample(line, s + 1);
                    d[0] = associated_ ? unpremultiply(g, a) : g;
                    d[1] = a;
                }
            } else {
                d[0] = sample(line, s + 2);
                d[1] = sample(line, s + 1);
                d[2] = sample(line, s);
                if (out == 4)
                    d[3] = sample(line, s + 3);
            }
        }
    }

    // Decodes the whole image into a frame through libtiff, then reorders it row by row into the
    // sink.
    void decodeGeneric(TIFF* tif, RowSink& sink)
    {
        // Every tile or strip must lie in the file, and the first one is
        // read, before the whole 32-bit frame is allocated: a small file
        // that declares a large image and holds no data costs nothing.
        const bool tiled = TIFFIsTiled(tif);
        const std::uint32_t pieces = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
        if (pieces == 0)
            tiffFail("truncated");
        for (std::uint32_t i = 0; i < pieces; ++i) {
            const std::uint64_t offset = TIFFGetStrileOffset(tif, i), count = TIFFGetStrileByteCount(tif, i);
            // The count is compared with what remains after offset, since offset + count could
            // overflow. In a 1000-byte file, offset 900 with count 200 fails because 200 > 100. An
            // empty piece counts as missing data.
            if (count == 0 || offset > stream_->size() || count > stream_->size() - offset)
                fail("truncated");
        }
        {
            // The inner block frees the trial piece before the frame is allocated, so the two
            // never add up.
            const tmsize_t pieceSize = tiled ? TIFFTileSize(tif) : TIFFStripSize(tif);
            if (pieceSize <= 0)
                tiffFail("invalid tile or strip size");
            if (std::uint64_t(pieceSize) > std::min(tiffMaxAlloc, limits_.maxBytes))
                fail("image too large (tile or strip of " + std::to_string(pieceSize) + " bytes)");
            std::vector<std::uint8_t> piece(static_cast<std::size_t>(pieceSize));
            const tmsize_t got = tiled ? TIFFReadEncodedTile(tif, 0, piece.data(), pieceSize)
                                       : TIFFReadEncodedStrip(tif, 0, piece.data(), pieceSize);
            if (got <= 0)
                tiffFail("truncated");
        }
        std::vector<std::uint32_t> frame(std::size_t(width_) * height_);
        // The last argument makes libtiff stop at the first error instead of returning a partly
        // filled frame; the top-left orientation puts row 0 of the frame at the top.
        if (!TIFFReadRGBAImageOriented(tif, width_, height_, frame.data(), ORIENTATION_TOPLEFT, 1))
            tiffFail("cannot decode");
        // libtiff packs R, G, B, A from the low byte up: B, G, R, A in memory.
        for (std::uint32_t y = 0; y < height_; ++y) {
            std::uint8_t* d = sink.rowBuffer(y);
            const std::uint32_t* s = frame.data() + std::size_t(y) * width_;
            for (std::uint32_t x = 0; x < width_; ++x, d += 4) {
                const std::uint32_t v = s[x];
                // Red 11, green 22, blue 33 and alpha FF arrive as 0xFF332211 and are stored as 33
                // 22 11 FF.
                d[0] = std::uint8_t(v >> 16), d[1] = std::uint8_t(v >> 8), d[2] = std::uint8_t(v),
                d[3] = std::uint8_t(v >> 24);
            }
            sink.rowDone(y);
        }
    }

    // Lives in the object, not in open(), because libtiff calls after opening still report their
    // errors into it.
    TiffHandle handle_;
    Layout layout_ = Layout::Generic;
    std::uint16_t bits_ = 8, spp_ = 1, photometric_ = 0;
    // Set when the first extra sample is premultiplied alpha; it selects PBGRA32 for RGB and the
    // division by alpha for gray.
    bool associated_ = false;
    // Filled for the Palette layout alone, with 2^bits_ opaque entries.
    std::vector<PaletteEntry> palette_;
};

} // namespace

// Checks the first four bytes before libtiff sees the file. "II" marks little-endian and "MM"
// big-endian order; the number 42 ('*') is classic TIFF and 43 ('+') BigTIFF, each stored in the
// file's own byte order.
std::unique_ptr<BitmapSource> openTiff(std::shared_ptr<ByteStream> stream, std::uint32_t frameIndex,
                                       const DecodeLimits& limits)
{
    std::uint8_t head[4] = {};
    const std::size_t n = stream->readAt(0, head, 4);
    if (n == 0)
        throw CodecError(stream->name(), "empty file");
    if (n < 4)
        throw CodecError(stream->name(), "truncated");
    if (std::memcmp(head, "II*\0", 4) != 0 && std::memcmp(head, "MM\0*", 4) != 0 &&
        std::memcmp(head, "II+\0", 4) != 0 && std::memcmp(head, "MM\0+", 4) != 0)
        throw CodecError(stream->name(), "not a TIFF file");
    // The stream is moved last, as the checks above still need its name for their messages.
    return std::make_unique<TiffSource>(std::move(stream), frameIndex, limits);
}

} // namespace Kestrova::OS::Image
