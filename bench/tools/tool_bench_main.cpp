// Entry of the per-level tool benchmarks: does nothing where the processor
// cannot run the level; else one QApplication on the offscreen platform.
#include "lib/simd/build_level.h"
#include "os/cpu/cpu_features.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const int level = SIMD::buildSimdLevel();
    if (Kestrova::OS::currentCpuLevel() < level) {
        std::printf("skipped: this processor cannot run the %s build\n", Kestrova::OS::cpuLevelName(level));
        return 0;
    }
    std::printf("raster level %s\n", Kestrova::OS::cpuLevelName(level));
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
