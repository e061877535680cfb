/*
 * Checks the clamp rule on bare numbers first, then through settings items that hold their own
 * limits. The bare cases fix the order of the comparisons and the answer for NaN and the
 * infinities. The item cases set a value, clamp the item in place and read it back, for signed,
 * unsigned and float items.
 */
#include "pane/toolbar/clamp_setting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace Kestrova {
namespace {

TEST(ClampSetting, RuleAtAndAroundTheLimits)
{
    struct Case {
        int value, minimum, maximum, expected;
    };
    const Case cases[] = {
        {1, 1, 5, 1},
        {5, 1, 5, 5},
        {0, 1, 5, 1},
        {6, 1, 5, 5},
        {3, 1, 5, 3},
        // A minimum above the maximum: the minimum test comes first.
        {2, 5, 3, 5},
        {9, 5, 3, 3},
        {4, 5, 3, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampedToLimits(c.value, c.minimum, c.maximum), c.expected)
            << c.value << " in " << c.minimum << ".." << c.maximum;
}

TEST(ClampSetting, FloatsNanAndInfinities)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    // NaN compares false with both limits, so two plain comparisons would let it through. It has
    // to end at the minimum.
    EXPECT_EQ(ClampedToLimits(std::nanf(""), 1.0f, 15.0f), 1.0f);
    EXPECT_EQ(ClampedToLimits(inf, 1.0f, 15.0f), 15.0f);
    EXPECT_EQ(ClampedToLimits(-inf, 1.0f, 15.0f), 1.0f);
    EXPECT_EQ(ClampedToLimits(15.0f, 1.0f, 15.0f), 15.0f);
}

TEST(ClampSetting, ItemsOfEveryKindStayInTheirLimits)
{
    Property::DataMinMaxT<std::int32_t> blur{nullptr, "blur", 0, 0, 16};
    blur.set(16);
    ClampSettingValue(blur);
    EXPECT_EQ(blur.get(), 16);

    Property::DataMinMaxT<std::uint32_t> border{nullptr, "border", 2, 1, 10};
    border.set(0);
    ClampSettingValue(border);
    EXPECT_EQ(border.get(), 1u);
    // The largest unsigned value reads as -1 once turned into a signed int, which would clamp to
    // 1. Expecting 10 keeps the comparison unsigned.
    border.set(std::numeric_limits<std::uint32_t>::max());
    ClampSettingValue(border);
    EXPECT_EQ(border.get(), 10u);

    Property::DataMinMaxT<float> diameter{nullptr, "diameter", 2.0f, 1.0f, 15.0f};
    diameter.set(std::nanf(""));
    ClampSettingValueF(diameter);
    EXPECT_FALSE(std::isnan(diameter.get()));
    EXPECT_GE(diameter.get(), 1.0f);
    EXPECT_LE(diameter.get(), 15.0f);
    diameter.set(-std::numeric_limits<float>::infinity());
    ClampSettingValueF(diameter);
    EXPECT_EQ(diameter.get(), 1.0f);
}

} // namespace
} // namespace Kestrova
