// TIFF writer on libtiff: one directory per page, 8-bit gray, RGB, or RGBA
// with straight (unassociated) or premultiplied (associated) alpha; each
// page's name is stored as its page name (UTF-8).
#include "os/image/codec_error.h"
#include "os/image/tiff_io.h"
#include "os/image/writer_rows.h"

#include <QString>

#include <algorithm>

namespace Kestrova::OS::Image {

namespace {

// Closes the file also when a failed check throws in the middle of a page.
struct TiffCloser {
    void operator()(TIFF* t) const { TIFFClose(t); }
};

// The three LZW settings share one tag; whether the predictor is used is decided in writeTiff. A
// value outside the enum reaches the throw.
std::uint16_t compressionTag(TiffCompression c, const std::string& name)
{
    switch (c) {
    case TiffCompression::Default:
    case TiffCompression::LZW:
    case TiffCompression::LZWPredictor: return COMPRESSION_LZW;
    case TiffCompression::None: return COMPRESSION_NONE;
    case TiffCompression::PackBits: return COMPRESSION_PACKBITS;
    case TiffCompression::Deflate: return COMPRESSION_ADOBE_DEFLATE;
    }
    throw CodecError(name, "unsupported compression type " + std::to_string(int(c)));
}

} // namespace

// For each page the tags are set first, then the rows are written top to bottom, then the
// directory is closed. Tags that shape the data, such as size and compression, cannot change once
// rows have been written.
void writeTiff(ByteSink& sink, std::uint32_t width, std::uint32_t height, const std::vector<EncodePage>& pages,
               const EncodeSettings& s)
{
    const std::uint16_t compression = compressionTag(s.tiffCompression, sink.name());
    // Default therefore means LZW with the predictor, while plain LZW goes without it.
    const bool predictor = s.tiffCompression == TiffCompression::LZWPredictor ||
                           s.tiffCompression == TiffCompression::Default ||
                           s.tiffCompression == TiffCompression::Deflate;
    // Narrows the output to 1, 3 or 4 samples: BGR32 loses its unused byte, and gray with alpha is
    // widened to BGRA32.
    PixelFormat to = s.output;
    if (to == PixelFormat::BGR32)
        to = PixelFormat::BGR24;
    if (to == PixelFormat::GrayAlpha8)
        to = PixelFormat::BGRA32;
    // With 8-bit samples, bytes per pixel and samples per pixel are the same number.
    const std::uint16_t spp = std::uint16_t(bytesPerPixel(to));

    // Declared before tif so that it is destroyed after it: closing the TIFF can still write
    // through this handle.
    TiffHandle handle;
    handle.out = &sink;
    std::unique_ptr<TIFF, TiffCloser> tif(openTiffClient(handle, "w", std::uint64_t(256) << 20));
    if (!tif)
        throw CodecError(sink.name(), handle.error.empty() ? "cannot create TIFF" : handle.error);
    auto check = [&](bool ok) {
        if (!ok)
            throw CodecError(sink.name(), handle.error.empty() ? "cannot write TIFF" : handle.error);
    };
    // Samples in file order: R, G, B(, A); our rows are B, G, R(, A).
    std::vector<std::uint8_t> line(std::size_t(width) * spp);
    for (const EncodePage& page : pages) {
        TIFF* t = tif.get();
        check(TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width));
        check(TIFFSetField(t, TIFFTAG_IMAGELENGTH, height));
        check(TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8));
        check(TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, spp));
        check(TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG));
        check(TIFFSetField(t, TIFFTAG_PHOTOMETRIC, spp == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB));
        check(TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT));
        check(TIFFSetField(t, TIFFTAG_COMPRESSION, compression));
        // Set after the compression, because in libtiff the predictor tag belongs to the chosen
        // codec and is unknown before it.
        if (predictor && compression != COMPRESSION_NONE && compression != COMPRESSION_PACKBITS)
            check(TIFFSetField(t, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL));
        // A level outside 1 to 9 is not an error; it leaves libtiff's own default in force.
        if (compression == COMPRESSION_ADOBE_DEFLATE && s.deflateLevel >= 1 && s.deflateLevel <= 9)
            check(TIFFSetField(t, TIFFTAG_ZIPQUALITY, s.deflateLevel));
        if (spp == 4) {
            // Names the fourth sample as alpha and says whether colours are premultiplied; without
            // it a reader could not tell it from unrelated data.
            const std::uint16_t extra = to == PixelFormat::PBGRA32 ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA;
            check(TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &extra));
        }
        // The page number counts from 0 and comes from the element's position in the vector, so
        // page must stay a reference: the third of five pages gets 2 and 5.
        if (pages.size() > 1) {
            check(TIFFSetField(t, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE));
            check(
                TIFFSetField(t, TIFFTAG_PAGENUMBER, std::uint16_t(&page - pages.data()), std::uint16_t(pages.size())));
        }
        if (!page.name.empty()) {
            // The named array keeps the bytes alive during the call; libtiff makes its own copy of
            // the string.
            const QByteArray utf8 = QString::fromStdU16String(page.name).toUtf8();
            check(TIFFSetField(t, TIFFTAG_PAGENAME, utf8.constData()));
        }
        // About 64 KiB a strip.
        const std::uint32_t rowsPerStrip = std::max<std::uint32_t>(1, std::uint32_t(65536 / line.size()));
        check(TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rowsPerStrip));
        PageRows rows(page, width, to);
        for (std::uint32_t y = 0; y < height; ++y) {
            const std::uint8_t* r = rows.row(y);
            if (spp == 1) {
                std::copy(r, r + width, line.begin());
            } else {
                // The swap goes into line, not in place, because row() may return the page's own
                // pixels.
                std::uint8_t* d = line.data();
                for (std::uint32_t x = 0; x < width; ++x, r += spp, d += spp) {
                    d[0] = r[2], d[1] = r[1], d[2] = r[0];
                    if (spp == 4)
                        d[3] = r[3];
                }
            }
            check(TIFFWriteScanline(t, line.data(), y, 0) == 1);
        }
        // Finishes this page and starts an empty directory, which is why every tag is set again
        // for the next one.
        check(TIFFWriteDirectory(t));
    }
    // Flushing here lets a late write error be thrown; TIFFClose returns no result.
    check(TIFFFlush(tif.get()));
}

} // namespace Kestrova::OS::Image
