/*
 * Checks the processor test made against the build's SIMD level: it passes on the machine running
 * the tests and leaves the message alone, and for given pairs of levels a failure fills in a text
 * naming the level the build needs.
 */
#include "lib/simd/build_level.h"
#include "main/cpu_level_check.h"

#include <gtest/gtest.h>

TEST(BuildLevel, ProcessorRunningTheTestsPassesItsOwnBuildCheck)
{
    std::u16string message = u"untouched";
    EXPECT_TRUE(Kestrova::checkCpuLevel(message));
    EXPECT_EQ(message, u"untouched");
    EXPECT_GE(SIMD::buildSimdLevel(), 0);
    EXPECT_LE(SIMD::buildSimdLevel(), 3);
}

TEST(BuildLevel, AMissingLevelLeavesTheMessageNamingTheBuildsLevel)
{
    const std::u16string text = u"CPU が %1 コマンドをサポートしていないため、このアプリを起動できません。";
    auto expected = [&](const char16_t* name) {
        std::u16string m = text;
        // Replaces the two characters of the placeholder with the level's name.
        m.replace(m.find(u"%1"), 2, name);
        return m;
    };
    struct Case {
        int build, processor;
        bool result;
        const char16_t* name;
    } cases[] = {
        {3, 2, false, u"AVX2"},  {2, 1, false, u"AVX"},   {1, 0, false, u"SSE4"}, {0, -1, false, u"SSE2"},
        {3, -1, false, u"AVX2"}, {-1, 3, false, u"SSE2"}, {0, 0, true, nullptr},  {2, 3, true, nullptr},
    };
    for (const Case& c : cases) {
        std::u16string message = u"untouched";
        EXPECT_EQ(Kestrova::checkCpuLevelFor(c.build, c.processor, message), c.result) << c.build << "/" << c.processor;
        // The name follows the build's level, not the processor's: 3 on -1 says AVX2. A build
        // level of -1 fails even on processor level 3.
        EXPECT_EQ(message, c.name ? expected(c.name) : u"untouched") << c.build << "/" << c.processor;
    }
}
