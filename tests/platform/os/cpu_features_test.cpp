/*
 * Checks how a set of CPU feature flags maps to a numeric level, and a level to its name, using
 * sets filled in by hand rather than read from the processor.
 */
#include "os/cpu/cpu_features.h"

#include <gtest/gtest.h>

using Kestrova::OS::CpuFeatures;
using Kestrova::OS::cpuLevelOf;

namespace {

// Works on a copy; clearing osxsave, osAvxState or leaf7 afterwards drops a full AVX2 set from
// level 3 to 1.
CpuFeatures withWideState(CpuFeatures f)
{
    f.leaf7 = f.osxsave = f.osSseState = f.osAvxState = true;
    return f;
}

} // namespace

TEST(CpuLevel, ChoosesTheHighestUsableLevel)
{
    struct Case {
        const char* what;
        CpuFeatures features;
        int level;
    };
    // Later sets copy earlier ones, so order matters: avx2NoFma takes avx2 with both bits set,
    // loses fma and falls to 2.
    CpuFeatures none;
    CpuFeatures sse2 = none;
    sse2.sse2 = true;
    CpuFeatures sse41 = sse2;
    sse41.sse41 = true;
    CpuFeatures avx = withWideState(sse41);
    avx.avx = true;
    CpuFeatures avx2 = avx;
    avx2.avx2 = avx2.fma = true;
    CpuFeatures avx2NoFma = avx2;
    avx2NoFma.fma = false;
    CpuFeatures avxNoOsState = avx2;
    avxNoOsState.osAvxState = false;
    CpuFeatures avxNoXsave = avx2;
    avxNoXsave.osxsave = false;
    CpuFeatures noLeaf7 = avx2;
    noLeaf7.leaf7 = false;
    CpuFeatures onlySse41 = none;
    onlySse41.sse41 = true;

    const Case cases[] = {
        {"nothing", none, -1},
        {"SSE2", sse2, 0},
        {"SSE4.1", sse41, 1},
        {"SSE4.1 without the SSE2 bit", onlySse41, 1},
        {"AVX", avx, 2},
        {"AVX2 with FMA", avx2, 3},
        {"AVX2 without FMA", avx2NoFma, 2},
        {"AVX registers not enabled by the system", avxNoOsState, 1},
        {"no OSXSAVE", avxNoXsave, 1},
        {"no leaf 7", noLeaf7, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cpuLevelOf(c.features), c.level) << c.what;
}

TEST(CpuLevel, NamesOfLevels)
{
    // Level -1 shares its name with level 0, so the name alone cannot tell them apart.
    EXPECT_STREQ(Kestrova::OS::cpuLevelName(-1), "SSE2");
    EXPECT_STREQ(Kestrova::OS::cpuLevelName(0), "SSE2");
    EXPECT_STREQ(Kestrova::OS::cpuLevelName(1), "SSE4");
    EXPECT_STREQ(Kestrova::OS::cpuLevelName(2), "AVX");
    EXPECT_STREQ(Kestrova::OS::cpuLevelName(3), "AVX2");
}
