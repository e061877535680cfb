// libFuzzer target of the PNG reader.
#include "reader_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return Fuzzing::runReader(Kestrova::OS::Image::openPng, data, size);
}
