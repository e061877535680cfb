// Rows of one page converted to a file's layout, one row at a time.
#pragma once

#include "os/image/image_writer.h"
#include "os/image/pixel_convert.h"

#include <vector>

namespace Kestrova::OS::Image {

// Keeps a reference to the page, so the page and its pixels must outlive this object.
class PageRows {
public:
    PageRows(const EncodePage& page, std::uint32_t width, PixelFormat to)
        : page_(page), width_(width), to_(to), row_(std::size_t(width) * bytesPerPixel(to))
    {
    }
    // Row y in the file's layout; valid until the next call.
    const std::uint8_t* row(std::uint32_t y)
    {
        // stride is the step between rows and may exceed the pixel bytes; y is widened first so
        // that the offset of a tall page does not wrap at 32 bits.
        const std::uint8_t* src = page_.rows + std::size_t(y) * page_.stride;
        // Rows already in the target format are returned from the page itself, without a copy, so
        // callers must not write through the result. BGR32 goes through convertRow even when both
        // sides match.
        if (page_.format == to_ && to_ != PixelFormat::BGR32)
            return src;
        convertRow(page_.format, src, to_, row_.data(), width_);
        return row_.data();
    }
    // The scratch row, width pixels in the target format; a converting row() call overwrites it.
    std::uint8_t* buffer() { return row_.data(); }

private:
    const EncodePage& page_;
    std::uint32_t width_;
    PixelFormat to_;
    std::vector<std::uint8_t> row_;
};

void writePng(ByteSink& sink, std::uint32_t width, std::uint32_t height, const EncodePage& page,
              const EncodeSettings& s);
void writeTiff(ByteSink& sink, std::uint32_t width, std::uint32_t height, const std::vector<EncodePage>& pages,
               const EncodeSettings& s);
void writeBmp(ByteSink& sink, std::uint32_t width, std::uint32_t height, const EncodePage& page,
              const EncodeSettings& s);
void writeTga(ByteSink& sink, std::uint32_t width, std::uint32_t height, const EncodePage& page,
              const EncodeSettings& s);
void writePsd(ByteSink& sink, std::uint32_t width, std::uint32_t height, const std::vector<EncodePage>& pages,
              const EncodeSettings& s);

} // namespace Kestrova::OS::Image
