/*
 * Checks a colour object that keeps a shown, a fore and a back colour in step, along with a key
 * and the switches useAlpha and useBack. With useBack off, the shown colour and the fore follow
 * one another; with it on, the shown colour is the fore blended over the back. Setting the shown
 * colour then works backwards and looks for a fore that gives it, thinning the back if it must. A
 * recording subclass logs the virtual slots, whose order is tested too. Fore and back written
 * directly leave the shown colour as it was until something recomposes it.
 */
#include "lib/simd/color/color32fx4.h"

#include "lib/simd/color/color_test_support.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using ColorTest::assertionsOf;
using ColorTest::block;
using ColorTest::Texts;
using SIMD::Color32fx4;

namespace {

// Records the slots called, in order.
class RecordingColor : public Color32fx4 {
public:
    using Color32fx4::Color32fx4;
    using Color32fx4::useAlphaChanged;
    using Color32fx4::useBackChanged;

    void changed() override { calls.push_back("changed"); }
    // Overriding one overload hides the others of that name, so the using-declarations above keep
    // the argument-less forms callable here. Those forms end up in these overrides with false.
    void useAlphaChanged(bool value) override { calls.push_back(value ? "useAlpha true" : "useAlpha false"); }
    void useBackChanged(bool value) override { calls.push_back(value ? "useBack true" : "useBack false"); }

    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

void expectRgba(const SIMD::Colors32fx4& c, float r, float g, float b, float a, float tolerance = 1e-6f)
{
    EXPECT_NEAR(c.rgba.red(), r, tolerance);
    EXPECT_NEAR(c.rgba.green(), g, tolerance);
    EXPECT_NEAR(c.rgba.blue(), b, tolerance);
    EXPECT_NEAR(c.rgba.alpha(), a, tolerance);
}

} // namespace

TEST(Color32fx4, NewObjectIsOpaqueRedOverTransparentRed)
{
    RecordingColor c(false, false);
    expectRgba(c.color, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    expectRgba(c.fore, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    expectRgba(c.back, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(c.color.hsva.hue(), 0.0f);
    EXPECT_EQ(c.color.hsva.saturation(), 1.0f);
    EXPECT_EQ(c.color.hsva.value(), 1.0f);
    EXPECT_EQ(c.color.cmya.cyan(), 0.0f);
    EXPECT_EQ(c.color.cmya.magenta(), 1.0f);
    EXPECT_EQ(c.key, 1.0f);
    EXPECT_FALSE(c.notify);
    EXPECT_TRUE(c.calls.empty());
    EXPECT_TRUE(c.colorHasHue());
    EXPECT_TRUE(c.colorIsMidLight());
}

TEST(Color32fx4, ShownColourSettersNotifyOnlyWhenSwitchedOnAndChanged)
{
    RecordingColor c(false, false);
    c.setColorRGBA(0.2f, 0.4f, 0.6f, 1.0f);
    EXPECT_TRUE(c.calls.empty());
    // The fore has taken the colour over although no slot ran: notify silences the calls, not the
    // update.
    expectRgba(c.fore, 0.2f, 0.4f, 0.6f, 1.0f, 0.0f);
    c.notify = true;
    c.setColorRGBA(0.3f, 0.4f, 0.6f, 1.0f);
    EXPECT_EQ(c.calls, Calls{"changed"});
    c.setColorRGBA(0.3f, 0.4f, 0.6f, 1.0f);
    EXPECT_EQ(c.calls, Calls{"changed"});
    // Hue 0.5 is three sixths of the turn, cyan. At lightness 0.5 and saturation 1 the chroma is
    // 1, giving red 0 and green and blue 1.
    c.setColorHSLA(0.5f, 1.0f, 0.5f, 1.0f);
    EXPECT_EQ(c.calls.size(), 2u);
    expectRgba(c.fore, 0.0f, 1.0f, 1.0f, 1.0f);
}

TEST(Color32fx4, AlphaRuleMakesColoursOpaqueUnlessUseAlpha)
{
    Color32fx4 opaque(false, false);
    // Integer arguments pick the 8-bit overload. Alpha 10 would be 10/255, about 0.039, but with
    // useAlpha off it becomes 1.
    opaque.setColorRGBA(10, 20, 30, 10);
    EXPECT_EQ(opaque.color.rgba.alpha(), 1.0f);
    EXPECT_EQ(opaque.color.rgba.alpha8(), 255);
    Color32fx4 withAlpha(true, false);
    withAlpha.setColorRGBA(10, 20, 30, 10);
    EXPECT_EQ(withAlpha.color.rgba.alpha(), 10.0f / 255.0f);

    // block() takes the components in model order and puts alpha into element 0, the one looked at
    // here.
    EXPECT_EQ(opaque.allowedAlpha(block(0.1f, 0.2f, 0.3f, 0.4f))[0], 1.0f);
    EXPECT_EQ(opaque.allowedAlpha(ColorTest::vector8(1, 2, 3, 4))[0], 255);
    EXPECT_EQ(withAlpha.allowedAlpha(block(0.1f, 0.2f, 0.3f, 0.4f))[0], 0.4f);

    // Fore setters apply the rule too while useBack is off.
    opaque.setForeRGBA(0.5f, 0.5f, 0.5f, 0.2f);
    EXPECT_EQ(opaque.fore.rgba.alpha(), 1.0f);
    EXPECT_EQ(opaque.color.rgba.red(), 0.5f);
    opaque.setForeAlpha(0.3f);
    EXPECT_EQ(opaque.fore.rgba.alpha(), 1.0f);
}

TEST(Color32fx4, UseBackComposesForeOverBack)
{
    RecordingColor c(false, false);
    c.fore.setAlpha(0.5f);
    c.notify = true;
    // With useAlpha off the fore colour turns opaque before composing.
    EXPECT_TRUE(c.setUseBack(true));
    // The switch's own slot comes between two changed calls, so a handler of the first one has not
    // yet been told of the new useBack.
    EXPECT_EQ(c.calls, (Calls{"changed", "useBack true", "changed"}));
    EXPECT_EQ(c.fore.rgba.alpha(), 1.0f);
    expectRgba(c.color, 1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_FALSE(c.setUseBack(true));

    Color32fx4 d(true, true);
    d.back.setRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    d.fore.setRGBA(1.0f, 0.0f, 0.0f, 0.5f);
    // Needed because fore and back were written directly. Half red over opaque white: green is 0 *
    // 0.5 + 1 * 0.5 = 0.5, alpha is 0.5 + 1 * 0.5 = 1.
    d.recompose();
    expectRgba(d.color, 1.0f, 0.5f, 0.5f, 1.0f);

    // The shown colour set over an opaque back is its own fore colour.
    d.setColorRGBA(0.2f, 0.4f, 0.6f, 1.0f);
    expectRgba(d.fore, 0.2f, 0.4f, 0.6f, 1.0f, 0.0f);
    EXPECT_EQ(d.back.rgba.alpha(), 1.0f);
    d.recompose();
    expectRgba(d.color, 0.2f, 0.4f, 0.6f, 1.0f);
}

TEST(Color32fx4, RefreshThinsTheBackWhenTheColourIsMoreTransparent)
{
    Color32fx4 c(true, true);
    c.back.setRGBA(1.0f, 1.0f, 1.0f, 0.8f);
    // Blending over a back of alpha 0.8 cannot give less than 0.8, so no fore yields 0.4 until the
    // back is thinned.
    c.setColorRGBA(0.5f, 0.5f, 0.5f, 0.4f);
    EXPECT_FLOAT_EQ(c.back.rgba.alpha(), 0.2f);
    EXPECT_FLOAT_EQ(c.back.hsia.alpha(), 0.2f);
    // The fore colour found gives the colour back over the thinner back.
    SIMD::Colors32fx4 recomposed;
    recomposed.compose(c.fore, c.back);
    // The fore's alpha is (0.4 - 0.2) / (1 - 0.2) = 0.25. Its grey is (0.5 * 0.4 - 1 * 0.2 * 0.75)
    // / 0.25 = 0.2, darker than the shown grey to offset the white back.
    EXPECT_NEAR(c.fore.rgba.alpha(), 0.25f, 1e-6f);
    expectRgba(recomposed, 0.5f, 0.5f, 0.5f, 0.4f, 1e-5f);

    // Equal alphas leave no fore colour: the back goes transparent and the
    // fore colour copies the shown one.
    Color32fx4 d(true, true);
    d.back.setRGBA(0.0f, 0.0f, 1.0f, 0.5f);
    d.setColorRGBA(1.0f, 0.0f, 0.0f, 0.5f);
    EXPECT_EQ(d.back.rgba.alpha(), 0.0f);
    expectRgba(d.fore, 1.0f, 0.0f, 0.0f, 0.5f, 0.0f);
}

TEST(Color32fx4, PairSettersSwitchUseBackOnAndRecompose)
{
    RecordingColor c(false, false);
    c.notify = true;
    // Values fore and back already hold still switch useBack on.
    c.setRGBAPair(1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(c.useBack);
    EXPECT_EQ(c.calls, (Calls{"changed", "useBack true", "changed"}));
    c.calls.clear();
    c.setRGBAPair(1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(c.calls.empty());

    // One pair setter can notify more than once, so changed calls do not count edits. The fore is
    // opaque, so the back's 0.7 has no part in the shown red.
    c.setRedPair(0.2f, 0.7f);
    EXPECT_EQ(c.calls, (Calls{"changed", "changed"}));
    EXPECT_EQ(c.fore.rgba.red(), 0.2f);
    EXPECT_EQ(c.back.rgba.red(), 0.7f);
    expectRgba(c.color, 0.2f, 0.0f, 0.0f, 1.0f);

    // The back's alpha goes through the alpha rule, the fore's does not.
    Color32fx4 d(false, false);
    // Braces fill TypeXmmI from element 0, alpha first, the reverse of block(): the fore is hue 0,
    // saturation 255, value 255, alpha 128. The back's alpha of 85, a third, is raised to 1.
    d.setHSVAPair(SIMD::TypeXmmI{128, 255, 255, 0}, SIMD::TypeXmmI{0, 255, 255, 85});
    EXPECT_EQ(d.fore.hsva.alpha8(), 128);
    EXPECT_EQ(d.back.hsva.alpha(), 1.0f);
    EXPECT_FLOAT_EQ(d.color.rgba.alpha(), 1.0f);
}

TEST(Color32fx4, UseAlphaOffMakesTheEditedSideOpaque)
{
    RecordingColor c(true, false);
    c.setForeAlpha(0.5f);
    EXPECT_EQ(c.color.rgba.alpha(), 0.5f);
    c.notify = true;
    EXPECT_TRUE(c.setUseAlpha(false));
    EXPECT_EQ(c.calls, (Calls{"changed", "useAlpha false", "changed"}));
    EXPECT_EQ(c.color.rgba.alpha(), 1.0f);
    c.calls.clear();
    EXPECT_FALSE(c.setUseAlpha(false));
    EXPECT_TRUE(c.setUseAlpha(true));
    EXPECT_EQ(c.calls, (Calls{"useAlpha true", "changed"}));

    // With useBack on the back side is made opaque, and fore setters take
    // the given alpha.
    Color32fx4 d(true, true);
    d.setForeAlpha(0.5f);
    EXPECT_EQ(d.fore.rgba.alpha(), 0.5f);
    d.setForeRGBA(0.2f, 0.4f, 0.6f, 0.25f);
    EXPECT_EQ(d.fore.rgba.alpha(), 0.25f);
    d.back.setAlpha(0.5f);
    // The back goes from 0.5 to 1 while the fore keeps 0.25; 0.25 + 1 * 0.75 = 1 makes the shown
    // colour opaque all the same.
    EXPECT_TRUE(d.setUseAlpha(false));
    EXPECT_EQ(d.back.rgba.alpha(), 1.0f);
    EXPECT_EQ(d.fore.rgba.alpha(), 0.25f);
    EXPECT_EQ(d.color.rgba.alpha(), 1.0f);
}

TEST(Color32fx4, KeyEqualityAndAssignment)
{
    RecordingColor c(false, false);
    c.notify = true;
    EXPECT_FALSE(c.setKey(1.0f));
    EXPECT_TRUE(c.calls.empty());
    EXPECT_TRUE(c.setKey(0.25f));
    EXPECT_EQ(c.calls, Calls{"changed"});
    // The assertion reports and the code runs on: 1.5 is stored, as the check of c.key shows,
    // whereas NaN is turned down with false and leaves 1.5 in place.
    EXPECT_EQ(assertionsOf([&] { c.setKey(1.5f); }), Texts{"0.f <= key && key <= 1.f"});
    EXPECT_EQ(assertionsOf([&] { EXPECT_FALSE(c.setKey(std::numeric_limits<float>::quiet_NaN())); }),
              Texts{"0.f <= key && key <= 1.f"});
    EXPECT_EQ(c.key, 1.5f);

    Color32fx4 a(false, false);
    Color32fx4 b(false, false);
    // Written directly, so a and b differ in fore and back alone. operator== passes over these
    // two, but it does compare the key.
    b.fore.setRGBA(0.1f, 0.2f, 0.3f, 1.0f);
    b.back.setRGBA(0.4f, 0.2f, 0.3f, 1.0f);
    EXPECT_TRUE(a == b);
    b.setKey(0.5f);
    EXPECT_TRUE(a != b);

    RecordingColor target(false, false);
    target.notify = true;
    Color32fx4 source(true, true);
    source.setColorRGBA(0.1f, 0.2f, 0.3f, 0.4f);
    target.assign(source);
    EXPECT_EQ(target.calls, (Calls{"useAlpha true", "useBack true", "changed"}));
    EXPECT_TRUE(target == source);
    EXPECT_TRUE(target.notify);

    Color32fx4 copy(source);
    EXPECT_TRUE(copy == source);
    copy.setColorRGBA(0.9f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(source.color.rgba.red(), 0.1f);

    // The argument-less slots report false.
    target.calls.clear();
    target.useAlphaChanged();
    target.useBackChanged();
    EXPECT_EQ(target.calls, (Calls{"useAlpha false", "useBack false"}));
}

TEST(Color32fx4, SavedStateLoadsBackAndFaultsReset)
{
    Color32fx4 c(true, true);
    c.back.setRGBA(0.0f, 0.0f, 1.0f, 0.5f);
    c.setColorRGBA(0.6f, 0.3f, 0.2f, 0.9f);
    c.setKey(0.75f);
    std::int32_t version = -1;
    std::vector<float> colorList, foreList, backList;
    float key = 0.0f;
    bool useAlpha = false, useBack = false;
    EXPECT_TRUE(c.saveState(version, colorList, foreList, backList, key, useAlpha, useBack));
    EXPECT_EQ(version, 0);
    // Twenty floats: four components in each of the five models.
    EXPECT_EQ(colorList.size(), 20u);
    EXPECT_EQ(key, 0.75f);

    Color32fx4 loaded(false, false);
    EXPECT_TRUE(loaded.loadState(version, colorList, foreList, backList, key, useAlpha, useBack));
    EXPECT_TRUE(loaded == c);
    EXPECT_EQ(loaded.back.rgba.blue(), 1.0f);

    struct Fault {
        const char* what;
        std::int32_t version;
        std::size_t backLength;
        float key;
    };
    const Fault faults[] = {{"version 1", 1, 20, 0.5f},
                            {"short back list", 0, 19, 0.5f},
                            {"key above 1", 0, 20, 1.5f},
                            {"key NaN", 0, 20, std::numeric_limits<float>::quiet_NaN()}};
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        Color32fx4 target(true, true);
        target.setColorRGBA(0.1f, 0.1f, 0.1f, 1.0f);
        std::vector<float> back = backList;
        back.resize(f.backLength, 0.5f);
        EXPECT_FALSE(target.loadState(f.version, colorList, foreList, back, f.key, false, false));
        expectRgba(target.color, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f);
        EXPECT_EQ(target.key, 1.0f);
        // The load was given false for useAlpha and the switch is still true: a refused load
        // resets colour and key but does not take this switch over.
        EXPECT_TRUE(target.useAlpha);
    }
}
