// When a kernel stores past the caches: a run that writes at least
// streamingStoreBytes() bytes would push out the whole last-level cache and
// everything in it, so its plain stores become streaming stores, as memset
// and memcpy do. The pixels written are the same either way.
#pragma once

#include <cstdint>

namespace SIMD {

// Three quarters of the last-level cache of the processor, read once from
// CPUID (the deterministic cache leaves of Intel and AMD, else AMD's L3
// leaf); 24 MiB when the processor tells none.
std::int64_t streamingStoreBytes();

// The size of the largest cache the processor reports, in bytes, or 0.
std::int64_t lastLevelCacheBytes();

} // namespace SIMD
