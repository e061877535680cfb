/*
 * Checks LogScale, which maps a range of values onto an integer slider so that equal slider steps
 * mean equal ratios. setRange turns minimum, value and maximum into logarithmic positions and
 * moves the slider through the virtual setSliderPosition; readSlider goes the other way through
 * sliderPosition and updates curPos, which toValue turns back into a value. Values are cut, not
 * rounded, to a set number of decimals in both directions.
 */
#include "lib/simd/color/log_scale.h"

#include "lib/simd/color/color_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>

using ColorTest::assertionsOf;
using ColorTest::Texts;

namespace {

// A slider that is just a number, like the zoom tool's drag distance.
class TestScale final : public SIMD::LogScale {
public:
    // sliderMax and sliderRange are the same travel as an integer and as a double, so they have to
    // be set together.
    explicit TestScale(std::int32_t travel)
    {
        sliderMax = travel;
        sliderRange = static_cast<double>(travel);
    }
    TestScale() = default;

    void setSliderPosition(const std::int32_t& p) override
    {
        position = p;
        ++moves;
    }
    std::int32_t sliderPosition() override { return position; }

    // -1 lies outside the travel, so a slider moved to 0 can be told from one that was never
    // moved.
    std::int32_t position = -1;
    int moves = 0;
};

} // namespace

TEST(LogScale, StartsWithItsInitialMembers)
{
    TestScale scale;
    EXPECT_EQ(scale.sliderMax, 1073741823);
    EXPECT_EQ(scale.digits, 6);
    EXPECT_EQ(scale.digitScale, 1000000);
    EXPECT_EQ(scale.minPos, 1.0);
    EXPECT_EQ(scale.maxPos, 100.0);
    EXPECT_EQ(scale.curPos, 50.0);
    EXPECT_EQ(scale.spanPos, 99.0);
    EXPECT_EQ(scale.sliderRange, 1073741823.0);
    EXPECT_EQ(scale.moves, 0);
}

TEST(LogScale, FiftyThousandPositionsPerDecadeWithValuesCutToSixDecimals)
{
    TestScale scale;
    struct Case {
        float value;
        double position;
    };
    // The position is 1000000 + 50000 * log10(value), so 1 sits at 1000000 and 0.1, one decade
    // lower, at 950000.
    const Case cases[] = {{1.0f, 1000000.0}, {10.0f, 1050000.0}, {100.0f, 1100000.0}, {0.1f, 950000.0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(scale.toPosition(c.value), c.position, 1e-6) << c.value;
        EXPECT_NEAR(scale.toValue(c.position), c.value, 1e-7f) << c.position;
    }
    EXPECT_EQ(scale.toPosition(1.0f), 1000000.0);
    EXPECT_EQ(scale.toValue(1000000.0), 1.0f);
    EXPECT_EQ(scale.toValue(1100000.0), 100.0f);

    // 0.01 as a float lies just below 0.01 and loses that step.
    EXPECT_NEAR(scale.toPosition(0.01f), 899997.83, 0.01);
    EXPECT_EQ(scale.toPosition(0.1234567f), scale.toPosition(0.123456f));
    EXPECT_NE(scale.toPosition(0.123458f), scale.toPosition(0.123456f));
    // The way back cuts as well: just below a step stays below it.
    EXPECT_EQ(scale.toValue(scale.toPosition(2.5f) - 1e-6), 2.499999f);

    scale.digits = 2;
    // A new digits value takes effect here: setRange derives digitScale from it, 10 to the power
    // of 2 = 100.
    scale.setRange(0.5f, 1.0f, 10.0f);
    EXPECT_EQ(scale.digitScale, 100);
    EXPECT_EQ(scale.toPosition(1.239f), scale.toPosition(1.23f));
    scale.digits = 0;
    scale.setRange(1.0f, 2.0f, 10.0f);
    EXPECT_EQ(scale.digitScale, 1);
}

TEST(LogScale, RangeMovesTheSliderAndReadsBack)
{
    TestScale scale(500);
    scale.setRange(1.0f, 10.0f, 100.0f);
    EXPECT_EQ(scale.minPos, 1000000.0);
    EXPECT_EQ(scale.curPos, 1050000.0);
    EXPECT_EQ(scale.maxPos, 1100000.0);
    EXPECT_EQ(scale.spanPos, 100000.0);
    // 10 is halfway between 1 and 100 on a logarithmic scale, so the slider stands at half of 500.
    EXPECT_EQ(scale.position, 250);

    scale.position = 0;
    scale.readSlider();
    EXPECT_EQ(scale.toValue(scale.curPos), 1.0f);
    scale.position = 500;
    scale.readSlider();
    EXPECT_EQ(scale.toValue(scale.curPos), 100.0f);
    scale.position = 125;
    scale.readSlider();
    // 125 of 500 is a quarter of two decades: 10 to the power of 0.5 is 3.1622776, cut to
    // 3.162277.
    EXPECT_NEAR(scale.toValue(scale.curPos), 3.162277f, 1e-6f);
    // A position past the slider's end reads as the range's end.
    scale.position = 900;
    scale.readSlider();
    EXPECT_EQ(scale.curPos, scale.maxPos);
    scale.position = -3;
    scale.readSlider();
    EXPECT_EQ(scale.curPos, scale.minPos);
}

TEST(LogScale, RangeWidensToHoldTheValue)
{
    TestScale scale(500);
    // The value lies below the minimum, so the minimum drops to 1 and the slider stands at its
    // start. Above the maximum it works the same way: 1000 moves the upper end to 1150000.
    scale.setRange(10.0f, 1.0f, 100.0f);
    EXPECT_EQ(scale.minPos, 1000000.0);
    EXPECT_EQ(scale.position, 0);
    scale.setRange(1.0f, 1000.0f, 100.0f);
    EXPECT_NEAR(scale.maxPos, 1150000.0, 1e-6);
    EXPECT_EQ(scale.position, 500);

    EXPECT_EQ(assertionsOf([&] { scale.setRange(5.0f, 5.0f, 5.0f); }), Texts{"minV < maxV"});
    EXPECT_EQ(assertionsOf([&] { scale.setRange(1.0f, 5.0f, 50.0f); }), Texts{});
}

TEST(LogScale, ValuesOutsideTheRangeAreClampedToItsEnds)
{
    TestScale scale;
    scale.setRange(0.1f, 1.0f, 32.0f);
    // Unlike setRange, setValue leaves the range as it is and clamps the position instead.
    scale.setValue(64.0f);
    EXPECT_EQ(scale.curPos, scale.maxPos);
    EXPECT_EQ(scale.position, scale.sliderMax);
    scale.setValue(0.01f);
    EXPECT_EQ(scale.curPos, scale.minPos);
    EXPECT_EQ(scale.position, 0);
    scale.curPos = (scale.minPos + scale.maxPos) / 2.0;
    scale.writeSlider();
    // sliderMax is odd, so the middle falls between two integers and either one is accepted.
    EXPECT_NEAR(scale.position, scale.sliderMax / 2, 1);
}

TEST(LogScale, ARangeNarrowerThanTheKeptDecimalsPutsTheSliderAtItsStart)
{
    // Both ends cut to the same six decimals: the span is 0.
    TestScale scale(500);
    // The two ends are different floats, so minV < maxV holds, yet both are cut to 1.000000.
    // Dividing by the span of 0 would give no usable position, so the slider goes to 0.
    scale.setRange(1.0000001f, 1.0000001f, 1.0000002f);
    EXPECT_EQ(scale.spanPos, 0.0);
    EXPECT_EQ(scale.position, 0);
}
