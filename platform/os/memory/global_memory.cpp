/*
 * Keeps each block as one heap allocation, a small header followed by the data, with the handle
 * pointing at the header. Locking therefore just counts and returns the address behind the header.
 */
#include "os/memory/global_memory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

// The header in front of the bytes keeps the data 16-byte aligned.
struct alignas(16) HGLOBAL__ {
    std::uint64_t size;
    std::uint32_t locks;
};

namespace {

unsigned char* bytesOf(HGLOBAL block) { return reinterpret_cast<unsigned char*>(block) + sizeof(HGLOBAL__); }

} // namespace

HGLOBAL GlobalAlloc(std::uint32_t flags, std::uint64_t size)
{
    // Checked before the header is added, so total can neither wrap nor exceed PTRDIFF_MAX.
    if (size > std::uint64_t(PTRDIFF_MAX) - sizeof(HGLOBAL__)) {
        errno = ENOMEM;
        return nullptr;
    }
    const std::size_t total = sizeof(HGLOBAL__) + std::size_t(size);
    void* memory = (flags & GMEM_ZEROINIT) ? std::calloc(1, total) : std::malloc(total);
    if (!memory) {
        errno = ENOMEM;
        return nullptr;
    }
    HGLOBAL block = new (memory) HGLOBAL__{size, 0};
    return block;
}

void* GlobalLock(HGLOBAL block)
{
    if (!block) {
        errno = EINVAL;
        return nullptr;
    }
    ++block->locks;
    return bytesOf(block);
}

bool GlobalUnlock(HGLOBAL block)
{
    // Refusing at zero keeps the unsigned count from wrapping.
    if (!block || block->locks == 0) {
        errno = EINVAL;
        return false;
    }
    --block->locks;
    // The last unlock also returns false but leaves errno alone: after two locks, the first unlock
    // gives true, the second false.
    return block->locks != 0;
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    if (!block) {
        errno = EINVAL;
        return block;
    }
    block->~HGLOBAL__();
    std::free(block);
    return nullptr;
}

std::uint64_t GlobalSize(HGLOBAL block) { return block ? block->size : 0; }

std::uint32_t GlobalLockCount(HGLOBAL block) { return block ? block->locks : 0; }
