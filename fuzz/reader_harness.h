// The body every image reader's fuzz target runs: open the bytes as a file
// of that reader with small limits, decode every row of the first frames,
// and convert them to every layout the program copies in.
#pragma once

#include "os/image/bitmap_source.h"
#include "os/image/codec_error.h"
#include "os/image/pixel_convert.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Fuzzing {

using Opener = std::unique_ptr<Kestrova::OS::Image::BitmapSource> (*)(std::shared_ptr<Kestrova::OS::Image::ByteStream>,
                                                                      std::uint32_t,
                                                                      const Kestrova::OS::Image::DecodeLimits&);

inline int runReader(Opener open, const std::uint8_t* data, std::size_t size)
{
    using namespace Kestrova::OS::Image;
    // Small enough that a hostile header cannot make the fuzzer run out of memory.
    DecodeLimits limits;
    limits.maxSide = 4096;
    limits.maxBytes = 64u << 20;
    for (std::uint32_t frame = 0; frame < 3; ++frame) {
        try {
            auto src = open(memoryStream(data, size, "fuzz"), frame, limits);
            std::vector<std::uint8_t> out(std::size_t(src->width()) * 4);
            for (std::uint32_t y = 0; y < src->height(); ++y) {
                const std::uint8_t* row = src->row(y);
                for (PixelFormat to : {PixelFormat::Gray8, PixelFormat::BGR24, PixelFormat::PBGRA32})
                    convertRow(src->format(), row, to, out.data(), src->width());
            }
            (void)src->comment();
            if (frame + 1 >= src->frameCount())
                break;
        } catch (const CodecError&) {
            break;
        }
    }
    return 0;
}

} // namespace Fuzzing
