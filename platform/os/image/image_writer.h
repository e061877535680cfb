// The writers of the codec layer: PNG, TIFF, BMP, TGA and layered PSD.
// Each takes pages of rows in any layout of pixel_format.h, converts them
// row by row (pixel_convert.h) to the file's layout and writes to a sink.
#pragma once

#include "os/image/byte_stream.h"
#include "os/image/pixel_format.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kestrova::OS::Image {

enum class FileFormat : std::uint8_t { Png, Tiff, Bmp, Tga, Psd };

struct EncodePage {
    const std::uint8_t* rows = nullptr; // the first row
    std::size_t stride = 0;             // bytes from one row to the next
    std::size_t byteSize = 0;           // bytes readable from rows on
    PixelFormat format = PixelFormat::BGRA32;
    std::u16string name; // page name (TIFF) or layer name (PSD)
};

// TIFF compressions, numbered as the encoder options carry them.
enum class TiffCompression : std::int32_t {
    Default = 0, // LZW with horizontal differencing
    None = 1,
    LZW = 4,
    PackBits = 5,
    Deflate = 6,      // with horizontal differencing
    LZWPredictor = 7, // LZW with horizontal differencing
};

// PNG row filters: the encoder's choice per row (libpng tries every filter
// on each row and keeps the one of the smallest sum), or one filter for
// every row, which costs no trial.
enum class PngFilter : std::int32_t { PerRow = 0, None = 1, Sub = 2, Up = 3, Average = 4, Paeth = 5 };

struct EncodeSettings {
    // Gray8, BGR24 (BGR32 is written as BGR24), BGRA32 (straight alpha),
    // PBGRA32 (TIFF keeps it premultiplied; the other formats store
    // straight alpha, unpremultiplied).
    PixelFormat output = PixelFormat::BGRA32;
    int deflateLevel = -1; // PNG and deflate TIFF: 1 to 9, or -1 for zlib's default
    TiffCompression tiffCompression = TiffCompression::Default;
    PngFilter pngFilter = PngFilter::PerRow;
};

// Writes width x height pages to sink. PNG, BMP and TGA hold one page (the
// first); TIFF holds every page with its name as the page name; PSD holds
// every page as a named layer, the first page on top, and the first page
// as the merged image. Throws CodecError: "page rows smaller than the
// image", "image too large for PSD" (above 30000 a side), "image too large
// for BMP" (above 4 GiB of rows), "unsupported compression type", write errors.
void encodeImage(FileFormat format, ByteSink& sink, std::uint32_t width, std::uint32_t height,
                 const std::vector<EncodePage>& pages, const EncodeSettings& settings);

} // namespace Kestrova::OS::Image
