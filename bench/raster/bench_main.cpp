// Entry of a per-level benchmark program: does nothing where the processor
// cannot run the level the raster library was compiled for.
#include "lib/simd/build_level.h"
#include "os/cpu/cpu_features.h"

#include <benchmark/benchmark.h>

#include <cstdio>

int main(int argc, char** argv)
{
    const int level = SIMD::buildSimdLevel();
    if (Kestrova::OS::currentCpuLevel() < level) {
        std::printf("skipped: this processor cannot run the %s build\n", Kestrova::OS::cpuLevelName(level));
        return 0;
    }
    std::printf("raster level %s\n", Kestrova::OS::cpuLevelName(level));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
