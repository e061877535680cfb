/*
 * Checks Colors32fx4, which holds one colour in five models at once. A setter compares the new
 * value with the stored one and answers false if nothing changed; otherwise it stores the value,
 * recomputes the other models by conversion and answers true. Lists are the way to save and
 * restore all 20 floats without converting, so they can also bring in models that disagree with
 * each other. The route a setter takes through the conversions is pinned down exactly, because
 * another route would round differently.
 */
#include "lib/simd/color/colors32fx4.h"

#include "lib/simd/color/color_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using ColorTest::assertionsOf;
using ColorTest::block;
using ColorTest::Texts;
using SIMD::Colors32fx4;
using SIMD::TypeXmmF;

namespace {

// Flattens the colour to 20 floats, four per model in component order with alpha last: RGBA from
// index 0, CMYA from 4, HSVA from 8, HSLA from 12 and HSIA from 16.
std::vector<float> listOf(const Colors32fx4& c)
{
    std::vector<float> list;
    c.toList(list);
    return list;
}

// Compares representations rather than values: +0 and -0 differ here, while two NaNs with the same
// bits agree, the reverse of what == says.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0)
            return false;
    return true;
}

} // namespace

TEST(Colors32fx4, NewObjectIsAllZeroAndZeroIsNoChange)
{
    Colors32fx4 c;
    EXPECT_EQ(listOf(c), std::vector<float>(20, 0.0f));
    // The value matches the initial zeros, so no conversion runs. Converting black would have made
    // cyan 1 - 0 = 1.
    EXPECT_FALSE(c.setRGBA(0, 0, 0, 0));
    EXPECT_FALSE(c.setRGBA(0.0f, 0.0f, 0.0f, 0.0f));
    // CMYA stays zero (white) until a setter reports a change.
    EXPECT_EQ(c.cmya.cyan(), 0.0f);
}

TEST(Colors32fx4, WholeSettersReportOnlyRealChanges)
{
    Colors32fx4 c;
    EXPECT_TRUE(c.setRGBA(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_FALSE(c.setRGBA(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_FALSE(c.setRGBA(block(0.2f, 0.4f, 0.6f, 1.0f)));
    EXPECT_TRUE(c.setRGBA(0.2f, 0.4f, 0.7f, 1.0f));
    // From (0.2, 0.4, 0.7): yellow is 1 - 0.7, value is the largest component, lightness lies
    // midway between the extremes, (0.7 + 0.2) / 2, and intensity is the mean.
    EXPECT_FLOAT_EQ(c.cmya.yellow(), 0.3f);
    EXPECT_FLOAT_EQ(c.hsva.value(), 0.7f);
    EXPECT_FLOAT_EQ(c.hsla.lightness(), 0.45f);
    EXPECT_FLOAT_EQ(c.hsia.intensity(), (0.2f + 0.4f + 0.7f) / 3.0f);

    // Integers compare unscaled with the stored floats: a colour with an
    // element above 1 (here alpha) is a change every time it is set.
    EXPECT_TRUE(c.setRGBA(255, 0, 0, 255));
    EXPECT_TRUE(c.setRGBA(255, 0, 0, 255));
    EXPECT_TRUE(c.setRGBA(ColorTest::vector8(255, 0, 0, 255)));
    EXPECT_TRUE(c.setHSVA(0, 255, 255, 128));
    EXPECT_TRUE(c.setHSVA(ColorTest::vector8(0, 255, 255, 128)));
    EXPECT_EQ(c.rgba.alpha(), 128.0f / 255.0f);
    // Only elements of 0 and 1 can compare equal: 1 / 255 is not 1.
    EXPECT_TRUE(c.setRGBA(1.0f, 0.0f, 1.0f, 1.0f));
    // The stored floats are 1, 0, 1, 1, so the unscaled comparison finds no change, although as
    // 8-bit values these ones would mean 1 / 255.
    EXPECT_FALSE(c.setRGBA(1, 0, 1, 1));
    EXPECT_TRUE(c.setRGBA(0, 0, 1, 1));
    // The call before stored 1 / 255 in blue and alpha. Comparing those with the integer 1 finds a
    // difference, so repeating the call is a change again.
    EXPECT_TRUE(c.setRGBA(0, 0, 1, 1));

    // Only the first report is checked, since converting an invalid value may raise further ones.
    EXPECT_EQ(assertionsOf([&] { c.setCMYA(block(0.5f, 2.0f, 0.5f, 1.0f)); }).front(), "isValid(cmya)");
    // Raw initializers start at element 0, so the 300 is the alpha.
    EXPECT_EQ(assertionsOf([&] { c.setHSIA(SIMD::TypeXmmI{300, 0, 0, 0}); }).front(), "isValid(hsia)");
}

TEST(Colors32fx4, ComponentSettersCompareInTheirOwnForm)
{
    Colors32fx4 c;
    c.setRGBA(0.5f, 0.25f, 0.0f, 1.0f);
    EXPECT_FALSE(c.setRed(0.5f));
    // 0.5 in integer form is 128, although 128 / 255 is not 0.5.
    EXPECT_FALSE(c.setRed(128));
    // A plain != would count NaN as a change, since NaN differs from everything. The setter has to
    // answer false.
    EXPECT_FALSE(c.setRed(std::numeric_limits<float>::quiet_NaN()));
    // The stored 0.5 rounds to 128, so 127 is the nearest integer that counts as a change.
    EXPECT_TRUE(c.setRed(127));
    EXPECT_EQ(c.rgba.red(), 127.0f / 255.0f);
    EXPECT_TRUE(c.setGreen(0.75f));
    EXPECT_FLOAT_EQ(c.cmya.magenta(), 0.25f);
    EXPECT_TRUE(c.setYellow(0.5f));
    EXPECT_FLOAT_EQ(c.rgba.blue(), 0.5f);
    // HSV value is the largest RGB component, so setting it to 51 / 255 = 0.2 must bring
    // rgba.max() to 0.2 as well.
    EXPECT_TRUE(c.setHsvValue(51));
    EXPECT_FLOAT_EQ(c.hsva.value(), 0.2f);
    EXPECT_FLOAT_EQ(c.rgba.max(), 0.2f);
}

TEST(Colors32fx4, EachSetterRecomputesTheOthersAlongItsRoute)
{
    // The expected models, converted from the table's sources by hand.
    struct Expected {
        // Blocks held by value, so the conversions below write here and leave the object they were
        // copied from alone.
        TypeXmmF rgba, cmya, hsva, hsla, hsia;
    };
    // Order matters within each branch: RGBA is derived first because the later conversions read
    // it. HSVA and HSLA convert into each other directly, while CMYA and HSIA reach the other
    // models only through RGBA. The model named by set is the source and is not rewritten.
    auto convert = [](Colors32fx4& c, const char* set) {
        // The copies include the previous hues, which the conversions into the hue models find in
        // their target blocks.
        Expected e{c.rgba.block(), c.cmya.block(), c.hsva.block(), c.hsla.block(), c.hsia.block()};
        SIMD::RGBA32fx4 rgba(e.rgba.data());
        SIMD::CMYA32fx4 cmya(e.cmya.data());
        SIMD::HSVA32fx4 hsva(e.hsva.data());
        SIMD::HSLA32fx4 hsla(e.hsla.data());
        SIMD::HSIA32fx4 hsia(e.hsia.data());
        const std::string model = set;
        if (model == "hsva") {
            rgba.fromHSVA(hsva);
            cmya.fromRGBA(rgba);
            hsla.fromHSVA(hsva);
            hsia.fromRGBA(rgba);
        } else if (model == "hsla") {
            rgba.fromHSLA(hsla);
            cmya.fromRGBA(rgba);
            hsva.fromHSLA(hsla);
            hsia.fromRGBA(rgba);
        } else if (model == "hsia") {
            rgba.fromHSIA(hsia);
            cmya.fromRGBA(rgba);
            hsva.fromRGBA(rgba);
            hsla.fromRGBA(rgba);
        } else if (model == "cmya") {
            rgba.fromCMYA(cmya);
            hsva.fromRGBA(rgba);
            hsla.fromRGBA(rgba);
            hsia.fromRGBA(rgba);
        }
        return e;
    };
    struct Case {
        const char* model;
        TypeXmmF value;
    };
    const Case cases[] = {{"hsva", block(0.3f, 0.7f, 0.6f, 0.9f)},
                          {"hsla", block(0.7f, 0.4f, 0.35f, 0.5f)},
                          {"hsia", block(0.55f, 0.3f, 0.45f, 1.0f)},
                          {"cmya", block(0.1f, 0.6f, 0.3f, 0.2f)}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.model);
        Colors32fx4 c;
        // Starts from a saturated colour, so that the hue models hold a previous hue other than
        // the initial 0.
        c.setRGBA(0.9f, 0.1f, 0.2f, 1.0f);
        const std::string model = k.model;
        // Copied before the setter runs; afterwards c would already hold the results being tested.
        Colors32fx4 before(c);
        // Load the value into the copy's block so the expected conversions
        // start from the same previous hues.
        bool set;
        if (model == "hsva") {
            set = c.setHSVA(k.value);
            before.hsva.assign(k.value);
        } else if (model == "hsla") {
            set = c.setHSLA(k.value);
            before.hsla.assign(k.value);
        } else if (model == "hsia") {
            set = c.setHSIA(k.value);
            before.hsia.assign(k.value);
        } else {
            set = c.setCMYA(k.value);
            before.cmya.assign(k.value);
        }
        ASSERT_TRUE(set);
        const Expected e = convert(before, k.model);
        // The comparisons are exact, so a setter that took another route, say HSVA to HSLA by way
        // of RGBA, could fail by a last bit.
        EXPECT_TRUE(c.rgba.equals(e.rgba));
        EXPECT_TRUE(c.cmya.equals(e.cmya));
        EXPECT_TRUE(c.hsva.equals(e.hsva));
        EXPECT_TRUE(c.hsla.equals(e.hsla));
        EXPECT_TRUE(c.hsia.equals(e.hsia));
    }
}

TEST(Colors32fx4, HueSeamCarriesHueOneAcrossTheHueModels)
{
    Colors32fx4 c;
    c.setRGBA(1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(c.hsva.hue(), 0.0f);
    EXPECT_EQ(c.hsla.hue(), 0.0f);
    EXPECT_EQ(c.hsia.hue(), 0.0f);

    c.setHSLA(0.5f, 1.0f, 0.5f, 1.0f);
    // Hue 1 and hue 0 are both red, and converting RGB red yields 0, as the first checks show. The
    // setter has to carry the 1 over itself, or the other two models would jump to the far end of
    // the hue range.
    EXPECT_TRUE(c.setHslHue(1.0f));
    EXPECT_EQ(c.hsla.hue(), 1.0f);
    EXPECT_EQ(c.hsva.hue(), 1.0f);
    EXPECT_EQ(c.hsia.hue(), 1.0f);
    EXPECT_EQ(c.rgba.red(), 1.0f);

    EXPECT_TRUE(c.setHsvHue(0.5f));
    EXPECT_EQ(c.hsla.hue(), 0.5f);
    // HSLA takes its hue directly from HSVA and matches exactly; the HSIA hue comes by way of RGBA
    // and may be off by rounding.
    EXPECT_NEAR(c.hsia.hue(), 0.5f, 1e-6f);
    // Any hue other than the ends leaves the conversions' result.
    EXPECT_TRUE(c.setHsiHue(0.25f));
    SIMD::TypeXmmF expected = c.hsva.block();
    SIMD::HSVA32fx4(expected.data()).fromRGBA(c.rgba);
    EXPECT_TRUE(c.hsva.equals(expected));
}

TEST(Colors32fx4, AlphaIsSetInAllFiveModelsAndNothingElse)
{
    Colors32fx4 c;
    c.setRGBA(0.2f, 0.4f, 0.6f, 1.0f);
    std::vector<float> before = listOf(c);
    EXPECT_TRUE(c.setAlpha(0.25f));
    EXPECT_FALSE(c.setAlpha(0.25f));
    std::vector<float> after = listOf(c);
    // Every fourth entry is an alpha. The other 15 must keep their exact values, so setting alpha
    // must not run the colour conversions.
    for (std::size_t i = 0; i < 20; ++i)
        EXPECT_EQ(after[i], i % 4 == 3 ? 0.25f : before[i]) << i;
    // 0.25 * 255 is 63.75, which rounds to 64, so 64 is no change and 65 is.
    EXPECT_FALSE(c.setAlpha(64));
    EXPECT_TRUE(c.setAlpha(65));
    EXPECT_EQ(c.hsia.alpha(), 65.0f / 255.0f);
}

TEST(Colors32fx4, ListsRoundTripAndRefuseWrongLengthsAndValues)
{
    Colors32fx4 c;
    c.setHSVA(0.3f, 0.7f, 0.6f, 0.9f);
    // The list is resized to 20 from either side, and its old contents are overwritten, not
    // appended to.
    std::vector<float> list(5, 7.0f);
    EXPECT_TRUE(c.toList(list));
    EXPECT_EQ(list.size(), 20u);
    EXPECT_EQ(list[0], c.rgba.red());
    EXPECT_EQ(list[3], c.rgba.alpha());
    EXPECT_EQ(list[8], c.hsva.hue());
    EXPECT_EQ(list[18], c.hsia.intensity());
    std::vector<float> longer(30, 0.5f);
    c.toList(longer);
    EXPECT_TRUE(sameBits(longer, list));

    Colors32fx4 d;
    EXPECT_TRUE(d.fromList(list));
    // Equal bits in all 20 entries show that fromList stores the values as they are instead of
    // recomputing four models from one.
    EXPECT_TRUE(sameBits(listOf(d), list));

    const std::vector<float> before = listOf(d);
    EXPECT_FALSE(d.fromList(std::vector<float>(19, 0.5f)));
    EXPECT_FALSE(d.fromList(std::vector<float>(21, 0.5f)));
    // Stored state with a value no setter accepts is refused whole.
    std::vector<float> corrupt(20, 0.5f);
    // Index 13 is the HSLA saturation, deep in the list, so the whole list must be checked before
    // the first value is stored. The refusal comes as a return value, without an assertion.
    corrupt[13] = 1.5f;
    EXPECT_EQ(assertionsOf([&] { EXPECT_FALSE(d.fromList(corrupt)); }), Texts{});
    // NaN passes isValid on a block, so the check made here has to be stricter than that.
    corrupt[13] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(d.fromList(corrupt));
    EXPECT_TRUE(sameBits(listOf(d), before));
}

TEST(Colors32fx4, IntegerSetterBringsTheModelsBackInStepAfterFromList)
{
    Colors32fx4 c;
    ASSERT_TRUE(c.setRGBA(255, 0, 0, 255));
    std::vector<float> list = listOf(c);
    list[4] = 0.5f; // CMYA cyan, out of step with the RGBA red
    ASSERT_TRUE(c.fromList(list));
    ASSERT_EQ(c.cmya.cyan(), 0.5f);

    // The colour is the one already stored, but 255 compared unscaled with 1.0 counts as a change,
    // and that recomputes every model. The float form with 1, 0, 0, 1 would find nothing to do and
    // leave cyan at 0.5.
    EXPECT_TRUE(c.setRGBA(255, 0, 0, 255));
    EXPECT_EQ(c.rgba.red(), 1.0f);
    EXPECT_EQ(c.rgba.green(), 0.0f);
    EXPECT_EQ(c.rgba.blue(), 0.0f);
    EXPECT_EQ(c.rgba.alpha(), 1.0f);
    EXPECT_EQ(c.cmya.cyan(), 0.0f);
    EXPECT_EQ(c.cmya.magenta(), 1.0f);
    EXPECT_EQ(c.cmya.yellow(), 1.0f);
    EXPECT_EQ(c.hsva.hue(), 0.0f);
    EXPECT_EQ(c.hsva.saturation(), 1.0f);
    EXPECT_EQ(c.hsva.value(), 1.0f);
    EXPECT_EQ(c.hsla.lightness(), 0.5f);
    EXPECT_FLOAT_EQ(c.hsia.intensity(), 1.0f / 3.0f);
    EXPECT_EQ(c.cmya.alpha(), 1.0f);
    EXPECT_EQ(c.hsva.alpha(), 1.0f);
    EXPECT_EQ(c.hsla.alpha(), 1.0f);
    EXPECT_EQ(c.hsia.alpha(), 1.0f);
}

TEST(Colors32fx4, ComposeAndDecompose)
{
    Colors32fx4 fore;
    Colors32fx4 back;
    Colors32fx4 color;
    fore.setRGBA(1.0f, 0.0f, 0.0f, 0.5f);
    back.setRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    // Half-covering red over opaque white: green is 0 * 0.5 + 1 * 0.5 = 0.5, and alpha is 0.5 + 1
    // * 0.5 = 1.
    color.compose(fore, back);
    EXPECT_FLOAT_EQ(color.rgba.green(), 0.5f);
    EXPECT_EQ(color.rgba.alpha(), 1.0f);
    EXPECT_EQ(color.hsva.alpha(), 1.0f);

    // Over an opaque back every result has alpha 1, and the foreground's alpha could not be
    // recovered. With 0.5 the composite has 0.5 + 0.5 * 0.5 = 0.75, and decompose gets back (0.75
    // - 0.5) / (1 - 0.5) = 0.5.
    back.setAlpha(0.5f);
    color.compose(fore, back);
    Colors32fx4 separated;
    EXPECT_TRUE(separated.decompose(color, back));
    EXPECT_NEAR(separated.rgba.red(), 1.0f, 1e-6f);
    EXPECT_NEAR(separated.rgba.green(), 0.0f, 1e-6f);
    EXPECT_NEAR(separated.rgba.alpha(), 0.5f, 1e-6f);

    // Composing never lowers the alpha of the back, so no foreground turns 0.6 into 0.4. decompose
    // must answer false and leave its object untouched.
    color.setAlpha(0.4f);
    back.setAlpha(0.6f);
    const std::vector<float> before = listOf(separated);
    EXPECT_FALSE(separated.decompose(color, back));
    EXPECT_TRUE(sameBits(listOf(separated), before));
}

TEST(Colors32fx4, CopiesOwnTheirValues)
{
    Colors32fx4 original;
    original.setRGBA(0.2f, 0.4f, 0.6f, 1.0f);
    {
        // The views hold pointers, so a memberwise copy would still write to the block of the
        // source. The inner scope destroys the copies before the last check, which shows that the
        // source survives them.
        Colors32fx4 copy(original);
        EXPECT_NE(copy.rgba.data(), original.rgba.data());
        EXPECT_TRUE(sameBits(listOf(copy), listOf(original)));
        copy.setRed(0.9f);
        EXPECT_EQ(original.rgba.red(), 0.2f);
        Colors32fx4 other;
        other.assign(copy);
        EXPECT_EQ(other.rgba.red(), 0.9f);
        EXPECT_NE(other.hsva.data(), copy.hsva.data());
    }
    EXPECT_EQ(original.rgba.red(), 0.2f);
}
