// Entry of a per-level raster test program: skips the whole program (exit
// 77, which ctest reports as skipped) when this processor cannot run the
// level the raster library was compiled for.
#include "lib/simd/build_level.h"
#include "offscreen_run.h"
#include "os/cpu/cpu_features.h"

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    const int level = SIMD::buildSimdLevel();
    if (Kestrova::OS::currentCpuLevel() < level) {
        std::printf("skipped: this processor cannot run the %s build\n", Kestrova::OS::cpuLevelName(level));
        return 77;
    }
    TestRun::useOffscreenPlatform();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
