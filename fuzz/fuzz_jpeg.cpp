// libFuzzer target of the JPEG reader.
#include "reader_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return Fuzzing::runReader(Kestrova::OS::Image::openJpeg, data, size);
}
