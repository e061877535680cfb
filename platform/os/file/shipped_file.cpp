#include "os/file/shipped_file.h"

#include "os/file/file_access.h"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Kestrova::OS {

int openShippedFile(const std::string& path, const ShippedFile* expected, const DescriptorDigest& digest)
{
    int fd = -1;
    try {
        fd = ReadFile(path).release();
    } catch (const FileError& e) {
        errno = e.error();
        return -1;
    }
    const auto refuse = [fd](int error) {
        ::close(fd);
        errno = error;
        return -1;
    };
    struct stat st {};
    const bool trusted = ::fstat(fd, &st) == 0 && (st.st_uid == ::geteuid() || st.st_uid == 0) &&
                         (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    if (!trusted || !expected || std::uint64_t(st.st_size) != expected->size)
        return refuse(0);
    std::array<unsigned char, 32> found{};
    std::uint64_t bytesRead = 0;
    if (!digest(fd, expected->size, found.data(), bytesRead))
        return refuse(errno);
    if (bytesRead != expected->size || found != expected->sha256)
        return refuse(0);
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

void* loadLibraryFromDescriptor(int fd, int flags, std::string& why, int& error)
{
    // Loaded by the descriptor's name, so the file loaded is the one open.
    const std::string name = "/proc/self/fd/" + std::to_string(fd);
    errno = 0;
    void* handle = ::dlopen(name.c_str(), flags);
    error = errno;
    why.clear();
    if (!handle) {
        ::close(fd);
        if (const char* text = ::dlerror())
            why = text;
    }
    // A loaded library's descriptor stays open for the life of the process:
    // the loader knows the library by the name /proc/self/fd/N and would
    // answer it again for a later load from a descriptor of that number.
    return handle;
}

} // namespace Kestrova::OS
