/*
 * Checks the stops of two colour gradients and the mapping between marker positions and a colour.
 * The bar runs one channel over 25 stops; the square has 100 rows of 25 stops for the other two
 * components of the channel's model, with the channel itself held at the shown colour's value. The
 * square is cached under the channel and that value, which the caller keeps in lastValue and
 * lastChannel, while the bar is rebuilt even for the same input. Setting a colour from a marker
 * also updates the fore and the other models.
 */
#include "lib/simd/color/color_gradients.h"

#include "lib/simd/color/color_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

using ColorTest::assertionsOf;
using ColorTest::Texts;
using SIMD::BarStops;
using SIMD::Color32fx4;
using SIMD::ColorChannel;
using SIMD::GradientStop;
using SIMD::SquareStops;

namespace {

// Position and alpha are compared exactly; the tolerance applies to the colour components alone.
// Alpha 1 is expected even if the shown colour is not opaque.
void expectStop(const GradientStop& stop, float position, float r, float g, float b, float tolerance = 1e-6f)
{
    EXPECT_EQ(stop.position, position);
    EXPECT_NEAR(stop.red, r, tolerance);
    EXPECT_NEAR(stop.green, g, tolerance);
    EXPECT_NEAR(stop.blue, b, tolerance);
    EXPECT_EQ(stop.alpha, 1.0f);
}

Color32fx4 rgbColor(float r, float g, float b)
{
    Color32fx4 c(false, false);
    c.setColorRGBA(r, g, b, 1.0f);
    return c;
}

} // namespace

TEST(ColorGradients, BarOfRedRunsRedOverTheOtherComponents)
{
    Color32fx4 c(true, false);
    c.setColorRGBA(0.2f, 0.4f, 0.6f, 0.5f);
    BarStops bar{};
    SIMD::TypeXmmF last;
    // The stops sit at k / 25, so the array ends at 24 / 25 = 0.96. The end at 1 is returned in
    // last, with alpha in element 0, and only there does the shown alpha of 0.5 appear.
    EXPECT_TRUE(SIMD::buildBarStops(bar, last, c, ColorChannel::Red, true));
    for (int k = 0; k < 25; ++k) {
        const float t = static_cast<float>(k) / 25.0f;
        expectStop(bar[k], t, t, 0.4f, 0.6f, 0.0f);
    }
    EXPECT_EQ(bar[24].position, 0.96f);
    EXPECT_EQ(last[3], 1.0f);
    EXPECT_EQ(last[2], 0.4f);
    EXPECT_EQ(last[1], 0.6f);
    EXPECT_EQ(last[0], 0.5f);

    // Rebuilt on every call, also for the same colour and channel.
    bar[3].red = -1.0f;
    EXPECT_TRUE(SIMD::buildBarStops(bar, last, c, ColorChannel::Red, true));
    EXPECT_EQ(bar[3].red, 3.0f / 25.0f);
}

TEST(ColorGradients, HueBarsShowFullStrengthHues)
{
    // A grey has no saturation, so the strong hues must come from the builder and not from the
    // colour.
    const Color32fx4 grey = rgbColor(0.3f, 0.3f, 0.3f);
    for (ColorChannel channel : {ColorChannel::HsvHue, ColorChannel::HslHue}) {
        BarStops bar{};
        SIMD::TypeXmmF last;
        EXPECT_TRUE(SIMD::buildBarStops(bar, last, grey, channel, true));
        // Stop 8 below lies at hue 0.32, which is 1.92 sixths of the turn: green is full and red
        // is 2 - 1.92 = 0.08.
        expectStop(bar[0], 0.0f, 1.0f, 0.0f, 0.0f);
        // A third of the turn is green.
        expectStop(bar[8], 0.32f, 0.08f, 1.0f, 0.0f, 1e-5f);
        EXPECT_EQ(last[3], 1.0f);
        EXPECT_EQ(last[2], 1.0f);
    }
    BarStops bar{};
    SIMD::TypeXmmF last;
    EXPECT_TRUE(SIMD::buildBarStops(bar, last, grey, ColorChannel::HsiHue, false));
    EXPECT_EQ(bar[0].red, 1.0f);
    EXPECT_EQ(bar[0].green, bar[0].blue);
    EXPECT_EQ(last[1], 0.66f);
}

TEST(ColorGradients, SquareRowsRunTheVerticalChannelFromTopToBottom)
{
    const Color32fx4 c = rgbColor(0.5f, 0.3f, 0.1f);
    SquareStops square{};
    // Channel values lie in 0..1, so -1 forces the first build; the call then stores the value it
    // built for.
    float lastValue = -1.0f;
    ColorChannel lastChannel = ColorChannel::Red;
    EXPECT_TRUE(SIMD::buildSquareStops(square, lastValue, lastChannel, ColorChannel::Red, c, true));
    EXPECT_EQ(lastValue, 0.5f);
    for (int k = 0; k < 25; ++k) {
        const float t = static_cast<float>(k) / 25.0f;
        // Row r has the vertical channel at (100 - r) / 100: 1 in row 0, 0.5 in row 50 and 0.01 in
        // row 99, so 0 is not reached. Blue runs across and red stays at the shown 0.5.
        expectStop(square[k], t, 0.5f, 1.0f, t, 0.0f);
        expectStop(square[99 * 25 + k], t, 0.5f, 0.01f, t, 0.0f);
    }
    EXPECT_EQ(square[50 * 25].green, 0.5f);

    // Same channel and value: nothing to do.
    square[7].red = -1.0f;
    // The planted -1 survives: channel and value match the kept ones, so the stops are left alone.
    EXPECT_FALSE(SIMD::buildSquareStops(square, lastValue, lastChannel, ColorChannel::Red, c, true));
    EXPECT_EQ(square[7].red, -1.0f);

    const Color32fx4 brighter = rgbColor(0.6f, 0.3f, 0.1f);
    EXPECT_TRUE(SIMD::buildSquareStops(square, lastValue, lastChannel, ColorChannel::Red, brighter, true));
    EXPECT_EQ(square[7].red, 0.6f);
    // A new channel with the same value rebuilds as well.
    const Color32fx4 sameGreen = rgbColor(0.6f, 0.6f, 0.1f);
    // Green is 0.6, the same number that was kept for red, so only the channel tells the two
    // apart. With green fixed, red runs vertically and blue across.
    EXPECT_TRUE(SIMD::buildSquareStops(square, lastValue, lastChannel, ColorChannel::Green, sameGreen, true));
    EXPECT_EQ(lastChannel, ColorChannel::Green);
    expectStop(square[1], 0.04f, 1.0f, 0.6f, 0.04f, 0.0f);
}

TEST(ColorGradients, ParallelAndSerialBuildsAgreeForEveryChannel)
{
    Color32fx4 c(false, false);
    c.setColorHSVA(0.7f, 0.6f, 0.8f, 1.0f);
    const ColorChannel channels[] = {ColorChannel::Red,    ColorChannel::Green,         ColorChannel::Blue,
                                     ColorChannel::HsvHue, ColorChannel::HsvSaturation, ColorChannel::HsvValue,
                                     ColorChannel::HslHue, ColorChannel::HslSaturation, ColorChannel::HslLightness,
                                     ColorChannel::HsiHue, ColorChannel::HsiSaturation, ColorChannel::HsiIntensity};
    for (ColorChannel channel : channels) {
        SCOPED_TRACE(static_cast<unsigned>(channel));
        RasterTest::WorkerCount workers(8);
        SquareStops serial{};
        SquareStops parallel{};
        float lastValue = -1.0f;
        ColorChannel lastChannel = channel;
        EXPECT_EQ(assertionsOf(
                      [&] { EXPECT_TRUE(SIMD::buildSquareStops(serial, lastValue, lastChannel, channel, c, false)); }),
                  Texts{});
        // The serial build has stored the real value; without this reset the second call would
        // return false and leave parallel zeroed.
        lastValue = -1.0f;
        EXPECT_TRUE(SIMD::buildSquareStops(parallel, lastValue, lastChannel, channel, c, true));
        // Compares bytes, so the two builds must agree to the last bit and not just within a
        // tolerance.
        EXPECT_EQ(std::memcmp(serial.data(), parallel.data(), sizeof(serial)), 0);
        for (const GradientStop& stop : serial) {
            EXPECT_TRUE(stop.red >= 0.0f && stop.red <= 1.0f && stop.blue >= 0.0f && stop.blue <= 1.0f);
            EXPECT_EQ(stop.alpha, 1.0f);
        }
    }
}

TEST(ColorGradients, MarkersMapToAndFromTheShownColour)
{
    Color32fx4 c = rgbColor(0.2f, 0.4f, 0.6f);
    float x = -1.0f, y = -1.0f;
    // With red fixed, x is blue and y counts down from the top: 1 - green = 1 - 0.4 = 0.6.
    SIMD::squarePoint(x, y, c, ColorChannel::Red);
    EXPECT_EQ(x, 0.6f);
    EXPECT_FLOAT_EQ(y, 0.6f);
    EXPECT_EQ(SIMD::channelValue(c, ColorChannel::Green), 0.4f);

    // The inverse: blue becomes 0.25 and green 1 - 0.75 = 0.25, while red keeps its 0.2.
    SIMD::setFromSquarePoint(c, 0.25f, 0.75f, ColorChannel::Red);
    EXPECT_EQ(c.color.rgba.red(), 0.2f);
    EXPECT_EQ(c.color.rgba.green(), 0.25f);
    EXPECT_EQ(c.color.rgba.blue(), 0.25f);
    EXPECT_EQ(c.color.rgba.alpha(), 1.0f);
    EXPECT_EQ(c.fore.rgba.blue(), 0.25f);

    SIMD::setFromSquarePoint(c, 0.3f, 0.2f, ColorChannel::HslLightness);
    SIMD::squarePoint(x, y, c, ColorChannel::HslLightness);
    EXPECT_FLOAT_EQ(x, 0.3f);
    EXPECT_FLOAT_EQ(y, 0.2f);

    SIMD::setChannelValue(c, 0.9f, ColorChannel::HsvValue);
    EXPECT_FLOAT_EQ(SIMD::channelValue(c, ColorChannel::HsvValue), 0.9f);
    EXPECT_FLOAT_EQ(c.fore.hsva.value(), 0.9f);

    // The channel only selects the model here: the numbers are hue, saturation and lightness,
    // although the channel is the saturation. They make cyan, which the CMYA and HSVA views must
    // show as well.
    SIMD::setComponents(c, 0.5f, 1.0f, 0.5f, ColorChannel::HslSaturation);
    EXPECT_EQ(c.color.hsla.hue(), 0.5f);
    EXPECT_EQ(c.color.rgba.red(), 0.0f);
    EXPECT_EQ(c.color.rgba.green(), 1.0f);
    EXPECT_EQ(c.color.rgba.blue(), 1.0f);
    EXPECT_EQ(c.color.cmya.cyan(), 1.0f);
    EXPECT_EQ(c.color.hsva.saturation(), 1.0f);
}

TEST(ColorGradients, UnknownChannelsAssertAndChangeNothing)
{
    for (std::uint32_t code : {3u, 11u, 19u}) {
        SCOPED_TRACE(code);
        const ColorChannel bad = static_cast<ColorChannel>(code);
        Color32fx4 c = rgbColor(0.2f, 0.4f, 0.6f);
        // Starts at 1 so that the 0 returned for an unknown code can be told from an untouched
        // variable.
        float value = 1.0f;
        EXPECT_EQ(assertionsOf([&] { value = SIMD::channelValue(c, bad); }), Texts{"false"});
        EXPECT_EQ(value, 0.0f);
        EXPECT_EQ(assertionsOf([&] { SIMD::setChannelValue(c, 0.5f, bad); }), Texts{"false"});
        EXPECT_EQ(assertionsOf([&] { SIMD::setFromSquarePoint(c, 0.5f, 0.5f, bad); }), Texts{"false"});
        EXPECT_EQ(assertionsOf([&] { SIMD::setComponents(c, 0.5f, 0.5f, 0.5f, bad); }), Texts{"false"});
        EXPECT_EQ(c.color.rgba.red(), 0.2f);
        float x = 7.0f, y = 8.0f;
        EXPECT_EQ(assertionsOf([&] { SIMD::squarePoint(x, y, c, bad); }), Texts{"false"});
        EXPECT_EQ(x, 7.0f);
        EXPECT_EQ(y, 8.0f);

        BarStops bar{};
        SIMD::TypeXmmF last{0.5f, 0.5f, 0.5f, 0.5f};
        EXPECT_EQ(assertionsOf([&] { EXPECT_FALSE(SIMD::buildBarStops(bar, last, c, bad, true)); }), Texts{"false"});
        EXPECT_EQ(bar[5].red, 0.0f);
        EXPECT_EQ(last[3], 0.5f);

        // The square asserts in channelValue and again in its own check,
        // after keeping the value and the code.
        SquareStops square{};
        float lastValue = -1.0f;
        ColorChannel lastChannel = ColorChannel::Red;
        EXPECT_EQ(
            assertionsOf([&] { EXPECT_FALSE(SIMD::buildSquareStops(square, lastValue, lastChannel, bad, c, true)); }),
            (Texts{"false", "false"}));
        EXPECT_EQ(lastValue, 0.0f);
        EXPECT_EQ(lastChannel, bad);
        // A built stop has alpha 1, so 0 shows that the square was not filled.
        EXPECT_EQ(square[0].alpha, 0.0f);
    }
}
