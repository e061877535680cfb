// Entry of test programs that need Qt: one QApplication for the whole run,
// on the offscreen platform unless a test run names another. A copy started
// for a child job runs only that job.
#include "offscreen_run.h"
#include "support/child_job.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    TestRun::useOffscreenPlatform();
    QApplication app(argc, argv);
    if (const auto code = ChildJob::runIfAsked(argc, argv))
        return *code;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
