#include "lib/simd/block/streaming.h"

#include <cpuid.h>

namespace SIMD {

namespace {

// The largest data or unified cache of a deterministic cache leaf (4 on
// Intel, 0x8000001D on AMD): sub-leaves until the type field is 0.
std::int64_t largestCacheOfLeaf(unsigned leaf)
{
    std::int64_t largest = 0;
    for (unsigned subLeaf = 0; subLeaf < 16; ++subLeaf) {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (!__get_cpuid_count(leaf, subLeaf, &a, &b, &c, &d))
            break;
        const unsigned type = a & 0x1F;
        if (type == 0)
            break;
        if (type == 2) // instruction cache
            continue;
        const std::int64_t ways = ((b >> 22) & 0x3FF) + 1;
        const std::int64_t partitions = ((b >> 12) & 0x3FF) + 1;
        const std::int64_t lineBytes = (b & 0xFFF) + 1;
        const std::int64_t sets = std::int64_t(c) + 1;
        const std::int64_t bytes = ways * partitions * lineBytes * sets;
        if (bytes > largest)
            largest = bytes;
    }
    return largest;
}

std::int64_t detectLastLevelCache()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(0, &a, &b, &c, &d))
        return 0;
    const unsigned maxBasic = a;
    // "AuthenticAMD" / "HygonGenuine" put their cache leaves in the extended range.
    const bool amd = (b == 0x68747541u && d == 0x69746E65u && c == 0x444D4163u) ||
                     (b == 0x6F677948u && d == 0x6E65476Eu && c == 0x656E6975u);
    std::int64_t bytes = 0;
    if (amd) {
        unsigned maxExtended = __get_cpuid_max(0x80000000u, nullptr);
        if (maxExtended >= 0x8000001Du)
            bytes = largestCacheOfLeaf(0x8000001Du);
        if (bytes == 0 && maxExtended >= 0x80000006u && __get_cpuid(0x80000006u, &a, &b, &c, &d))
            bytes = std::int64_t((d >> 18) & 0x3FFF) * 512 * 1024;
    } else if (maxBasic >= 4) {
        bytes = largestCacheOfLeaf(4);
    }
    return bytes;
}

} // namespace

std::int64_t lastLevelCacheBytes()
{
    // A function-local static: read at the first call, never while a module
    // loads.
    static const std::int64_t bytes = detectLastLevelCache();
    return bytes;
}

std::int64_t streamingStoreBytes()
{
    const std::int64_t cache = lastLevelCacheBytes();
    return cache > 0 ? cache / 4 * 3 : std::int64_t(24) << 20;
}

} // namespace SIMD
