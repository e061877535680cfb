/*
 * Reads the processor's CPUID bits and the register state the system enables, then reduces them to
 * one level from -1 to 3. currentCpuLevel joins the two steps and keeps the result for the life of
 * the process.
 */
#include "os/cpu/cpu_features.h"

#include <cpuid.h>
#include <cstdint>

namespace Kestrova::OS {

namespace {

// XGETBV without the -mxsave flag, so this file stays at the baseline.
std::uint64_t readXcr0()
{
    std::uint32_t eax = 0, edx = 0;
    __asm__ volatile(".byte 0x0f, 0x01, 0xd0" : "=a"(eax), "=d"(edx) : "c"(0));
    return (std::uint64_t(edx) << 32) | eax;
}

} // namespace

CpuFeatures detectCpuFeatures()
{
    CpuFeatures f;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    const unsigned maxLeaf = __get_cpuid_max(0, nullptr);
    if (maxLeaf >= 1 && __get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
        f.sse2 = edx & (1u << 26);
        f.sse41 = ecx & (1u << 19);
        f.fma = ecx & (1u << 12);
        f.osxsave = ecx & (1u << 27);
        f.avx = ecx & (1u << 28);
    }
    if (maxLeaf >= 7) {
        f.leaf7 = true;
        __cpuid_count(7, 0, eax, ebx, ecx, edx);
        f.avx2 = ebx & (1u << 5);
    }
    // XGETBV is an invalid instruction unless the system has set OSXSAVE, so both state flags stay
    // false without it.
    if (f.osxsave) {
        const std::uint64_t xcr0 = readXcr0();
        f.osSseState = xcr0 & 2u;
        f.osAvxState = xcr0 & 4u;
    }
    return f;
}

int cpuLevelOf(const CpuFeatures& f)
{
    const bool wideState = f.leaf7 && f.osxsave && f.osSseState && f.osAvxState;
    // Tested from the highest level down: AVX2 and AVX without FMA gives 2, and AVX without
    // enabled wide state falls to the SSE4.1 test.
    if (wideState && f.avx2 && f.avx && f.fma)
        return 3;
    if (wideState && f.avx)
        return 2;
    if (f.sse41)
        return 1;
    if (f.sse2)
        return 0;
    return -1;
}

int currentCpuLevel()
{
    static const int level = cpuLevelOf(detectCpuFeatures());
    return level;
}

const char* cpuLevelName(int level)
{
    switch (level) {
    case 3: return "AVX2";
    case 2: return "AVX";
    case 1: return "SSE4";
    default: return "SSE2";
    }
}

} // namespace Kestrova::OS
