// Movable global memory blocks, the clipboard's unit of exchange: a block of
// a fixed byte size, reached through a handle and locked to get its address.
// Blocks never move here; the lock count is kept so that unlocks pair with
// locks. Sizes are 64-bit. A failed call answers a null handle, a null
// address or false and sets the thread's errno (ENOMEM: the block cannot be
// had; EINVAL: a null handle or an unlock without a lock).
#pragma once

#include <cstdint>

struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;

inline constexpr std::uint32_t GMEM_FIXED = 0x0000;
inline constexpr std::uint32_t GMEM_MOVEABLE = 0x0002;
inline constexpr std::uint32_t GMEM_ZEROINIT = 0x0040;

// A block of size bytes (0 is allowed); with GMEM_ZEROINIT every byte is 0.
HGLOBAL GlobalAlloc(std::uint32_t flags, std::uint64_t size);
// The block's address; each lock needs one unlock.
void* GlobalLock(HGLOBAL block);
// True while the block stays locked by an earlier lock.
bool GlobalUnlock(HGLOBAL block);
// Frees the block, locked or not; answers null on success, the handle
// itself when it is null.
HGLOBAL GlobalFree(HGLOBAL block);
// The block's size in bytes; 0 for a null handle.
std::uint64_t GlobalSize(HGLOBAL block);
// The block's current lock count.
std::uint32_t GlobalLockCount(HGLOBAL block);
