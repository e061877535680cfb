// Storage for data kept outside the heap and mapped only while it is used:
// anonymous memory sections (memfd_create, swap-backed, gone with their
// descriptor, no global name) and unnamed temporary files in a folder
// (O_TMPFILE, mode 0600; on file systems that refuse it a random
// "~UD<32 hex digits>.tmp" made with O_EXCL | O_NOFOLLOW and unlinked at
// once). Neither leaves a name behind, even after a crash. Every call
// answers a descriptor (close-on-exec) or -1 with errno set.
#pragma once

#include <cstdint>
#include <string>

namespace Kestrova::OS {

// A memory section of size bytes, all zero, its storage reserved.
int createMemorySection(std::uint64_t size);

// Gives fd (a section or a file) the size size and reserves the storage of
// every byte, so writes through a shared mapping never fault for want of
// room (a full file system, a full memory limit): that failure comes here,
// as false with errno set.
bool resizeReserved(int fd, std::uint64_t size);

// An unnamed read-write file in folder (never through a link in the
// folder's last component, never blocking). forceNamed skips O_TMPFILE and
// takes the named form at once (tests; file systems known to refuse it).
int createTemporaryFile(const std::string& folder, bool forceNamed = false);

// Raises the soft limit of open descriptors to the hard limit (each stored
// step holds one descriptor); after the first raise only a query. Answers
// the soft limit now in force.
std::uint64_t raiseDescriptorLimit();

// A braced random 128-bit identifier ("{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}"),
// upper-case; empty when no random bytes can be had.
std::string randomIdentifier();

} // namespace Kestrova::OS
