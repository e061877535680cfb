/*
 * Checks the image size and every page's rows, then hands the pages to the writer of the chosen
 * format. The checks run before any writer, so an image refused here has put nothing in the sink.
 */
#include "os/image/image_writer.h"

#include "os/image/codec_error.h"
#include "os/image/writer_rows.h"

namespace Kestrova::OS::Image {

void encodeImage(FileFormat format, ByteSink& sink, std::uint32_t width, std::uint32_t height,
                 const std::vector<EncodePage>& pages, const EncodeSettings& settings)
{
    // Must come before the page loop, where a height of 0 would make height - 1 wrap.
    if (width == 0 || height == 0)
        throw CodecError(sink.name(), "zero width or height");
    if (pages.empty())
        throw CodecError(sink.name(), "no page to write");
    for (const EncodePage& p : pages) {
        // The rows must cover the image: the encoder never reads past them.
        const std::size_t line = std::size_t(width) * bytesPerPixel(p.format);
        // The last row needs only its pixels, not a full stride: 10 BGR24 pixels by 3 rows at
        // stride 32 need 2 * 32 + 30 = 94 bytes.
        if (!p.rows || p.stride < line || (std::size_t(height) - 1) * p.stride + line > p.byteSize)
            throw CodecError(sink.name(), "page rows smaller than the image");
    }
    switch (format) {
    case FileFormat::Png: writePng(sink, width, height, pages.front(), settings); break;
    case FileFormat::Tiff: writeTiff(sink, width, height, pages, settings); break;
    case FileFormat::Bmp: writeBmp(sink, width, height, pages.front(), settings); break;
    case FileFormat::Tga: writeTga(sink, width, height, pages.front(), settings); break;
    case FileFormat::Psd: writePsd(sink, width, height, pages, settings); break;
    }
}

} // namespace Kestrova::OS::Image
