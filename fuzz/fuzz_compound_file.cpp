// Compound file reader: any bytes, opened as a cache file, enumerated and
// every stream read, must end in absent streams or whole ones, never a
// crash, a loop, a read past the data or an allocation beyond what the
// file holds.
#include "os/storage/compound_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = [] {
        const int fd = ::memfd_create("compound", 0);
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    const int fd = std::atoi(path.c_str() + 14);
    ::ftruncate(fd, 0);
    ::pwrite(fd, data, size, 0);
    auto file = Kestrova::OS::CompoundFile::openRead(path);
    if (!file)
        return 0;
    std::size_t total = 0;
    for (const auto& name : file->streamNames())
        if (auto bytes = file->readStream(name))
            total += bytes->size();
    if (total > size)
        std::abort(); // more stream bytes than the file holds
    return 0;
}
