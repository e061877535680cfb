// SHA-256 of a buffer at memory speed: the processor's SHA extensions where
// it has them, libsodium's portable code elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Kestrova::Launcher {

constexpr std::size_t sha256Bytes = 32;

// True when the processor has the SHA extensions and SSE4.1.
bool HasShaExtensions();

// digest = SHA-256 of data[0 .. size - 1], by the fastest path this
// processor has.
void Sha256(const unsigned char* data, std::size_t size, unsigned char* digest);

// digest = SHA-256 of what read() gives from fd up to its end, and size the
// number of bytes read; false when a read fails (errno set). Read in large
// pieces: no mapping of the file appears while it is checked.
bool Sha256File(int fd, unsigned char* digest, std::uint64_t& size);

// The digest as the manifest writes it: 64 lower-case hexadecimal digits.
std::string Sha256Hex(const unsigned char* digest);

// The two paths by name, for the tests and the benchmark:
// Sha256Extensions only where HasShaExtensions().
void Sha256Portable(const unsigned char* data, std::size_t size, unsigned char* digest);
void Sha256Extensions(const unsigned char* data, std::size_t size, unsigned char* digest);

} // namespace Kestrova::Launcher
