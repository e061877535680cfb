// Helpers of the colour tests: blocks built in component order and the
// condition texts of the assertions a call reported.
#pragma once

#include "lib/simd/coordinate/register_types.h"
#include "lib/simd/support/raster_test_support.h"

#include <string>
#include <vector>

namespace ColorTest {

// A block from its components in model order: first, second, third, alpha.
inline SIMD::TypeXmmF block(float first, float second, float third, float alpha)
{
    return SIMD::TypeXmmF{alpha, third, second, first};
}

inline SIMD::TypeXmmI vector8(int first, int second, int third, int alpha)
{
    return SIMD::TypeXmmI{alpha, third, second, first};
}

// The conditions of the assertions that f reported, in order.
template <class F>
std::vector<std::string> assertionsOf(F&& f)
{
    RasterTest::AssertionCatcher catcher;
    f();
    std::vector<std::string> conditions;
    for (const RasterTest::AssertionReport& report : RasterTest::AssertionCatcher::reports())
        conditions.push_back(report.condition);
    return conditions;
}

using Texts = std::vector<std::string>;

} // namespace ColorTest
