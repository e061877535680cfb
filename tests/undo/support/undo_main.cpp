// Entry of the per-level undo test programs: skips the whole program (exit
// 77) when this processor cannot run the level the raster library was
// compiled for; otherwise one QApplication for the whole run (the progress
// and error windows the manager opens), on the offscreen platform unless a
// test run names another. A copy started for a child job runs only that job.
#include "lib/simd/build_level.h"
#include "os/cpu/cpu_features.h"
#include "support/child_job.h"
#include "support/offscreen_run.h"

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
    if (const auto code = ChildJob::runIfAsked(argc, argv))
        return *code;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
