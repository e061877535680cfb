// Entry of a per-level test program that needs Qt: skips the whole program
// (exit 77) when this processor cannot run the level of the raster library
// it links, else one QApplication for the run on the offscreen platform.
#include "lib/simd/build_level.h"
#include "offscreen_run.h"
#include "os/cpu/cpu_features.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const int level = SIMD::buildSimdLevel();
    if (Kestrova::OS::currentCpuLevel() < level) {
        std::printf("skipped: this processor cannot run the %s build\n", Kestrova::OS::cpuLevelName(level));
        return 77;
    }
    TestRun::useOffscreenPlatform();
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
