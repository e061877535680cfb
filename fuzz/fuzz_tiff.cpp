// libFuzzer target of the TIFF reader.
#include "reader_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return Fuzzing::runReader(Kestrova::OS::Image::openTiff, data, size);
}
