// A shipped file checked through the descriptor it is then used by: the
// launcher's check of the module build it loads, and the program's of the
// libraries it loads later (the movie library). The file read for the
// digest is the file loaded, so nothing can be swapped in between.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace Kestrova::OS {

// What a shipped file must be: its size and SHA-256 digest, as the signed
// manifest lists them.
struct ShippedFile {
    std::uint64_t size = 0;
    std::array<unsigned char, 32> sha256{};
};

// digest = SHA-256 of what read() gives from fd up to its end (at most
// limit + 1 bytes need be read), size the number of bytes read; false when
// a read fails (errno set).
using DescriptorDigest = std::function<bool(int fd, std::uint64_t limit, unsigned char* digest, std::uint64_t& size)>;

// Opens path (anything but a regular file is refused at the open, so a
// FIFO under a listed name cannot stall the caller) and answers the
// descriptor, rewound, when the file is owned by this user or root, writable
// by no one else, and its size and digest are those of expected. Otherwise
// -1, with errno set for a failure of the system, 0 for a file that is not
// as expected (or no expected entry).
int openShippedFile(const std::string& path, const ShippedFile* expected, const DescriptorDigest& digest);

// Loads the shared library open on fd (from openShippedFile) through the
// descriptor's own name, /proc/self/fd/N, with the dlopen flags. fd stays
// open once the library is loaded (the loader knows it by that name) and is
// closed when the load fails. The handle, or null with why holding the loader's text and error its
// errno.
void* loadLibraryFromDescriptor(int fd, int flags, std::string& why, int& error);

} // namespace Kestrova::OS
