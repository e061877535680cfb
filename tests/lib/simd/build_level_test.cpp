#include "lib/simd/build_level.h"
#include "os/cpu/cpu_features.h"

#include <gtest/gtest.h>

TEST(BuildLevel, ProcessorRunningTheTestsPassesItsOwnBuildCheck)
{
    std::u16string message = u"untouched";
    EXPECT_TRUE(SIMD::checkCpuLevel(message));
    EXPECT_EQ(message, u"untouched");
    EXPECT_GE(SIMD::buildSimdLevel(), 0);
    EXPECT_LE(SIMD::buildSimdLevel(), 3);
}
