// libtiff glue shared by the TIFF reader and writer: client I/O over our
// streams and error handlers that collect the message instead of printing.
#pragma once

#include <tiffio.h>

#include <cstdint>
#include <string>

namespace Kestrova::OS::Image {

class ByteStream;
class ByteSink;

struct TiffHandle {
    ByteStream* in = nullptr;
    ByteSink* out = nullptr;
    std::uint64_t offset = 0;
    std::string error; // the first error libtiff reported
};

// Opens a TIFF over handle.in (mode "r") or handle.out (mode "w"), with a
// cap on any single allocation libtiff makes; null on failure (handle.error says why).
TIFF* openTiffClient(TiffHandle& handle, const char* mode, std::uint64_t maxSingleAlloc);

} // namespace Kestrova::OS::Image
