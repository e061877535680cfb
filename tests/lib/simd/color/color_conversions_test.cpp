/*
 * Checks the conversions between RGBA, CMYA, HSVA, HSLA and HSIA views, and the blending of one
 * RGBA colour over another with its inverse, unblend. A view works on a four-float block owned
 * elsewhere, with alpha in element 0 and the model's first component in element 3. A conversion
 * such as HSIA to CMYA must equal the two steps through RGBA, while HSVA and HSLA are also
 * compared directly. Conversions into a hue model depend on the target too, since a grey keeps the
 * hue already there; tests that compare results must therefore control what a target held before.
 */
#include "lib/simd/color/cmya32fx4.h"
#include "lib/simd/color/hsia32fx4.h"
#include "lib/simd/color/hsla32fx4.h"
#include "lib/simd/color/hsva32fx4.h"
#include "lib/simd/color/rgba32fx4.h"

#include "lib/simd/color/color_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using ColorTest::assertionsOf;
using ColorTest::block;
using ColorTest::Texts;
using SIMD::TypeXmmF;

namespace {

const float notANumber = std::numeric_limits<float>::quiet_NaN();

// The components of a view in model order, as one block for comparisons.
::testing::AssertionResult near(const SIMD::ColorBase32fx4& view, float first, float second, float third, float alpha,
                                float tolerance = 1e-6f)
{
    const TypeXmmF actual = view.block();
    const TypeXmmF expected = block(first, second, third, alpha);
    for (int i = 3; i >= 0; --i) {
        // Written as a negated <= so that a NaN on either side fails: comparisons with NaN are
        // false, and a plain > would let it pass.
        if (!(std::fabs(actual[i] - expected[i]) <= tolerance))
            return ::testing::AssertionFailure()
                   << "(" << actual[3] << ", " << actual[2] << ", " << actual[1] << ", " << actual[0] << ") against ("
                   << first << ", " << second << ", " << third << ", " << alpha << ")";
    }
    return ::testing::AssertionSuccess();
}

// Five blocks with a view each.
struct Models {
    // The blocks come first because members are initialised in declaration order and the views
    // below take pointers into them. A write to a block shows through its view at once.
    TypeXmmF rgbaBlock, cmyaBlock, hsvaBlock, hslaBlock, hsiaBlock;
    SIMD::RGBA32fx4 rgba{rgbaBlock.data()};
    SIMD::CMYA32fx4 cmya{cmyaBlock.data()};
    SIMD::HSVA32fx4 hsva{hsvaBlock.data()};
    SIMD::HSLA32fx4 hsla{hslaBlock.data()};
    SIMD::HSIA32fx4 hsia{hsiaBlock.data()};
};

} // namespace

TEST(ColorConversions, OutOfRgbaIntoEveryModel)
{
    Models m;
    // The largest component is 1 and the smallest 0, so chroma is 1 and the hue (0.5 - 0) / 1 / 6
    // = 1/12. HSL lightness is (1 + 0) / 2 = 0.5; HSI intensity is 1.5 / 3 = 0.5 and its
    // saturation 1 - 0 / 0.5 = 1.
    m.rgba.set(1.0f, 0.5f, 0.0f, 1.0f);
    m.hsva.fromRGBA(m.rgba);
    m.hsla.fromRGBA(m.rgba);
    m.hsia.fromRGBA(m.rgba);
    m.cmya.fromRGBA(m.rgba);
    EXPECT_TRUE(near(m.hsva, 1.0f / 12.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(near(m.hsla, 1.0f / 12.0f, 1.0f, 0.5f, 1.0f));
    EXPECT_TRUE(near(m.hsia, 1.0f / 12.0f, 1.0f, 0.5f, 1.0f, 1e-5f));
    EXPECT_TRUE(near(m.cmya, 0.0f, 0.5f, 1.0f, 1.0f, 0.0f));

    // Alpha is carried over unchanged.
    m.rgba.set(0.3f, 0.6f, 0.9f, 0.35f);
    m.hsva.fromRGBA(m.rgba);
    m.hsla.fromRGBA(m.rgba);
    m.hsia.fromRGBA(m.rgba);
    m.cmya.fromRGBA(m.rgba);
    for (const SIMD::ColorBase32fx4* view :
         {static_cast<const SIMD::ColorBase32fx4*>(&m.hsva), static_cast<const SIMD::ColorBase32fx4*>(&m.hsla),
          static_cast<const SIMD::ColorBase32fx4*>(&m.hsia), static_cast<const SIMD::ColorBase32fx4*>(&m.cmya)})
        EXPECT_EQ(view->alpha(), 0.35f);
}

TEST(ColorConversions, ColoursWithoutHueKeepThePreviousHue)
{
    Models m;
    m.rgba.set(0.4f, 0.4f, 0.4f, 0.8f);
    // The targets start with saturations and third components that are wrong for the grey. The
    // conversion must replace these but leave the hue, for which a chroma of 0 gives no value.
    m.hsva.set(0.6f, 0.9f, 0.9f, 1.0f);
    m.hsla.set(0.6f, 0.9f, 0.9f, 1.0f);
    m.hsia.set(0.6f, 0.9f, 0.9f, 1.0f);
    m.hsva.fromRGBA(m.rgba);
    m.hsla.fromRGBA(m.rgba);
    m.hsia.fromRGBA(m.rgba);
    EXPECT_TRUE(near(m.hsva, 0.6f, 0.0f, 0.4f, 0.8f, 0.0f));
    EXPECT_TRUE(near(m.hsla, 0.6f, 0.0f, 0.4f, 0.8f, 0.0f));
    EXPECT_TRUE(near(m.hsia, 0.6f, 0.0f, 0.4f, 0.8f));

    m.rgba.set(0.0f, 0.0f, 0.0f, 1.0f);
    m.hsia.fromRGBA(m.rgba);
    EXPECT_TRUE(near(m.hsia, 0.6f, 0.0f, 0.0f, 1.0f, 0.0f));
    m.rgba.set(1.0f, 1.0f, 1.0f, 1.0f);
    m.hsia.fromRGBA(m.rgba);
    EXPECT_TRUE(near(m.hsia, 0.6f, 0.0f, 1.0f, 1.0f, 0.0f));
}

TEST(ColorConversions, HueOfBreaksTiesTowardRedThenGreen)
{
    struct Case {
        float r, g, b, hue;
    };
    // Yellow ties red with green and takes red's formula, (1 - 0) / 1 / 6 = 1/6. Magenta gives
    // -1/6 by the same formula, and a whole turn is added: 5/6. Likewise (1, 0, 0.5) gives -0.5 /
    // 6 + 1 = 11/12.
    const Case cases[] = {{1.0f, 1.0f, 0.0f, 1.0f / 6.0f}, {0.0f, 1.0f, 1.0f, 0.5f},
                          {1.0f, 0.0f, 1.0f, 5.0f / 6.0f}, {1.0f, 0.0f, 0.0f, 0.0f},
                          {0.0f, 0.0f, 1.0f, 2.0f / 3.0f}, {1.0f, 0.0f, 0.5f, 11.0f / 12.0f}};
    for (const Case& c : cases) {
        const float M = std::fmax(c.r, std::fmax(c.g, c.b));
        const float C = M - std::fmin(c.r, std::fmin(c.g, c.b));
        EXPECT_NEAR(SIMD::ColorBase32fx4::hueOf(c.r, c.g, c.b, M, C), c.hue, 1e-6f) << c.r << c.g << c.b;
    }
    // Both r = 1.5 and M = 2 are out of range and both are reported: the first failed assertion
    // does not end the call.
    EXPECT_EQ(assertionsOf([] { (void)SIMD::ColorBase32fx4::hueOf(1.5f, 0.0f, 0.0f, 2.0f, 1.0f); }),
              (Texts{"0.f <= r && r <= 1.f", "0.f <= M && M <= 1.f"}));
}

TEST(ColorConversions, IntoRgbaFromTheHueModels)
{
    Models m;
    struct HsvCase {
        float h, s, v, r, g, b;
    };
    // Hue 1 is the same red as hue 0. Hue 0.5, saturation 0.5, value 0.8 has chroma 0.4 over a
    // minimum of 0.4, so red is 0.4 and green and blue are 0.8.
    const HsvCase hsv[] = {{0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f},
                           {1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f},
                           {1.0f / 3.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f},
                           {0.5f, 0.5f, 0.8f, 0.4f, 0.8f, 0.8f},
                           {0.25f, 0.0f, 0.3f, 0.3f, 0.3f, 0.3f}};
    for (const HsvCase& c : hsv) {
        m.hsva.set(c.h, c.s, c.v, 0.7f);
        m.rgba.fromHSVA(m.hsva);
        EXPECT_TRUE(near(m.rgba, c.r, c.g, c.b, 0.7f)) << c.h;
    }

    m.hsla.set(2.0f / 3.0f, 1.0f, 0.5f, 1.0f);
    m.rgba.fromHSLA(m.hsla);
    EXPECT_TRUE(near(m.rgba, 0.0f, 0.0f, 1.0f, 1.0f));
    for (float h : {0.0f, 0.3f, 1.0f})
        for (float s : {0.0f, 0.5f, 1.0f}) {
            // At lightness 1 the chroma (1 - |2 * 1 - 1|) * s is 0, so hue and saturation drop out
            // and white must be exact.
            m.hsla.set(h, s, 1.0f, 1.0f);
            m.rgba.fromHSLA(m.hsla);
            EXPECT_TRUE(near(m.rgba, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f)) << h << " " << s;
        }

    struct HsiCase {
        float h, s, i, r, g, b;
    };
    // A red of 1.5 from hue 0, saturation 1, intensity 0.5 is cut to 1.
    const HsiCase hsi[] = {{0.0f, 1.0f, 1.0f / 3.0f, 1.0f, 0.0f, 0.0f},
                           {0.0f, 1.0f, 0.5f, 1.0f, 0.0f, 0.0f},
                           {0.0f, 0.5f, 0.5f, 1.0f, 0.25f, 0.25f},
                           {1.0f / 3.0f, 1.0f, 1.0f / 3.0f, 0.0f, 1.0f, 0.0f},
                           {2.0f / 3.0f, 1.0f, 1.0f / 3.0f, 0.0f, 0.0f, 1.0f},
                           {0.5f, 0.0f, 0.4f, 0.4f, 0.4f, 0.4f}};
    for (const HsiCase& c : hsi) {
        m.hsia.set(c.h, c.s, c.i, 1.0f);
        m.rgba.fromHSIA(m.hsia);
        EXPECT_TRUE(near(m.rgba, c.r, c.g, c.b, 1.0f, 1e-5f)) << c.h << " " << c.s << " " << c.i;
    }

    m.cmya.set(0.25f, 0.5f, 1.0f, 0.5f);
    m.rgba.fromCMYA(m.cmya);
    EXPECT_TRUE(near(m.rgba, 0.75f, 0.5f, 0.0f, 0.5f, 0.0f));
}

TEST(ColorConversions, BetweenHsvaAndHsla)
{
    Models m;
    m.hsva.set(0.5f, 1.0f, 1.0f, 1.0f);
    m.hsla.fromHSVA(m.hsva);
    EXPECT_TRUE(near(m.hsla, 0.5f, 1.0f, 0.5f, 1.0f));
    m.hsva.clear();
    m.hsva.fromHSLA(m.hsla);
    EXPECT_TRUE(near(m.hsva, 0.5f, 1.0f, 1.0f, 1.0f));
    // White has HSVA saturation 0 whatever its HSLA saturation was: the value is 1 and 2 * (1 - 1
    // / 1) = 0. The hue 0.3 still comes across.
    m.hsla.set(0.3f, 0.5f, 1.0f, 0.2f);
    m.hsva.fromHSLA(m.hsla);
    EXPECT_TRUE(near(m.hsva, 0.3f, 0.0f, 1.0f, 0.2f, 0.0f));
}

TEST(ColorConversions, EightBitColoursSurviveTheRoundTrips)
{
    Models m;
    Models back;
    // Steps of 15 reach 255 exactly: 18 values per component, 5832 colours, 18 of them greys.
    for (int r = 0; r <= 255; r += 15)
        for (int g = 0; g <= 255; g += 15)
            for (int b = 0; b <= 255; b += 15) {
                m.rgba.set8(r, g, b, 255);
                const SIMD::TypeXmmI expected = m.rgba.to8();
                m.hsva.fromRGBA(m.rgba);
                back.rgba.fromHSVA(m.hsva);
                EXPECT_TRUE(back.rgba.to8()[1] == expected[1] && back.rgba.to8()[2] == expected[2] &&
                            back.rgba.to8()[3] == expected[3])
                    << "hsva " << r << " " << g << " " << b;
                m.hsla.fromRGBA(m.rgba);
                back.rgba.fromHSLA(m.hsla);
                EXPECT_TRUE(near(back.rgba, m.rgba.red(), m.rgba.green(), m.rgba.blue(), 1.0f, 1e-6f))
                    << "hsla " << r << " " << g << " " << b;
                m.hsia.fromRGBA(m.rgba);
                back.rgba.fromHSIA(m.hsia);
                EXPECT_TRUE(near(back.rgba, m.rgba.red(), m.rgba.green(), m.rgba.blue(), 1.0f, 1e-5f))
                    << "hsia " << r << " " << g << " " << b;
                m.cmya.fromRGBA(m.rgba);
                back.rgba.fromCMYA(m.cmya);
                EXPECT_TRUE(near(back.rgba, m.rgba.red(), m.rgba.green(), m.rgba.blue(), 1.0f, 1e-7f));
                // HSVA and HSLA convert into each other directly, as RGBA
                // would have them.
                back.hsla.fromHSVA(m.hsva);
                EXPECT_TRUE(near(back.hsla, m.hsla.hue(), m.hsla.saturation(), m.hsla.lightness(), 1.0f, 1e-5f))
                    << "hsva to hsla " << r << " " << g << " " << b;
            }
}

TEST(ColorConversions, ThroughRgbaEqualsTheTwoDirectSteps)
{
    Models m;
    Models path;
    m.hsia.set(0.8f, 0.6f, 0.3f, 0.9f);
    m.hsva.set(0.15f, 0.7f, 0.6f, 0.4f);
    m.hsla.set(0.55f, 0.3f, 0.7f, 0.6f);
    m.cmya.set(0.2f, 0.9f, 0.4f, 0.1f);

    path.rgba.fromHSIA(m.hsia);
    path.cmya.fromRGBA(path.rgba);
    m.cmya.fromHSIA(m.hsia);
    EXPECT_TRUE(m.cmya.equals(path.cmya.block()));

    path.rgba.fromHSVA(m.hsva);
    path.hsia.fromRGBA(path.rgba);
    m.hsia.clear();
    m.hsia.fromHSVA(m.hsva);
    EXPECT_TRUE(m.hsia.equals(path.hsia.block()));

    path.rgba.fromCMYA(m.cmya);
    // Both targets start cleared, so that a hue kept for a grey would be the same on both sides.
    path.hsla.clear();
    path.hsla.fromRGBA(path.rgba);
    m.hsla.clear();
    m.hsla.fromCMYA(m.cmya);
    EXPECT_TRUE(m.hsla.equals(path.hsla.block()));
}

TEST(ColorConversions, SourcesAreCheckedUnderTheirModelsName)
{
    Models m;
    const TypeXmmF invalid = block(1.5f, 0.5f, 0.5f, 1.0f);
    // Fills the blocks directly, so no setter sees the 1.5 before the conversion does.
    m.rgbaBlock = m.cmyaBlock = m.hsvaBlock = m.hslaBlock = m.hsiaBlock = invalid;
    Models target;
    // Only the first assertion is compared, since later steps working on the bad value may report
    // as well.
    EXPECT_EQ(assertionsOf([&] { target.hsva.fromRGBA(m.rgba); }).front(), "isValid(rgba)");
    EXPECT_EQ(assertionsOf([&] { target.rgba.fromCMYA(m.cmya); }).front(), "isValid(cmya)");
    EXPECT_EQ(assertionsOf([&] { target.cmya.fromHSVA(m.hsva); }).front(), "isValid(hsva)");
    EXPECT_EQ(assertionsOf([&] { target.hsva.fromHSLA(m.hsla); }).front(), "isValid(hsla)");
    EXPECT_EQ(assertionsOf([&] { target.rgba.fromHSIA(m.hsia); }).front(), "isValid(hsia)");

    EXPECT_EQ(assertionsOf([&] { target.rgba.setHueChroma(1.5f, 0.5f, -1.0f, 1.0f); }),
              (Texts{"0.f <= h && h <= 1.f", "0.f <= m && m <= 1.f"}));
    EXPECT_EQ(assertionsOf([&] { (void)SIMD::RGBA32fx4::hsiComponents(0.2f, 2.0f, notANumber); }),
              (Texts{"0.f <= s && s <= 1.f", "0.f <= i && i <= 1.f"}));
    // Valid input never asserts, and a NaN lets no conversion leave 0..1.
    m.rgba.set(0.2f, 0.3f, 0.4f, 1.0f);
    EXPECT_EQ(assertionsOf([&] {
                  target.hsia.fromRGBA(m.rgba);
                  target.rgba.fromHSIA(target.hsia);
              }),
              Texts{});
    // Hue 0.5 with chroma 1 on a base of 1 would reach 2 in green and blue; the cut to 1 leaves
    // white.
    target.rgba.setHueChroma(0.5f, 1.0f, 1.0f, 1.0f);
    EXPECT_TRUE(near(target.rgba, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f));
}

TEST(ColorConversions, BlendLaysForeOverBack)
{
    TypeXmmF storage;
    SIMD::RGBA32fx4 view(storage.data());
    view.blend(block(1.0f, 0.0f, 0.0f, 0.5f), block(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_TRUE(near(view, 0.5f, 0.0f, 0.5f, 1.0f));
    // Alpha is 0.5 + 0.5 * (1 - 0.5) = 0.75. The weighted sums are divided by it: red 0.5 / 0.75 =
    // 2/3, blue 0.25 / 0.75 = 1/3. With a resulting alpha of 0, as further down, there is nothing
    // to divide by.
    view.blend(block(1.0f, 0.0f, 0.0f, 0.5f), block(0.0f, 0.0f, 1.0f, 0.5f));
    EXPECT_TRUE(near(view, 2.0f / 3.0f, 0.0f, 1.0f / 3.0f, 0.75f));

    // A fully transparent result keeps the view's colour.
    view.set(0.1f, 0.2f, 0.3f, 0.9f);
    view.blend(block(1.0f, 0.0f, 0.0f, 0.0f), block(0.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(near(view, 0.1f, 0.2f, 0.3f, 0.0f, 0.0f));

    view.blend(block(0.3f, 0.6f, 0.9f, 1.0f), block(0.0f, 1.0f, 0.0f, 0.4f));
    EXPECT_TRUE(near(view, 0.3f, 0.6f, 0.9f, 1.0f, 0.0f));

    // The view may be one of its own operands.
    view.set(0.0f, 0.0f, 1.0f, 1.0f);
    view.blend(block(1.0f, 0.0f, 0.0f, 0.5f), view.block());
    EXPECT_TRUE(near(view, 0.5f, 0.0f, 0.5f, 1.0f));

    EXPECT_EQ(assertionsOf([&] { view.blend(block(2.0f, 0.0f, 0.0f, 0.5f), block(0.0f, 0.0f, -1.0f, 1.0f)); }),
              (Texts{"isValid(fore)", "isValid(back)"}));
}

TEST(ColorConversions, UnblendFindsTheForeColourBack)
{
    TypeXmmF storage;
    SIMD::RGBA32fx4 view(storage.data());
    // Reverses the second blend of the previous test: alpha (0.75 - 0.5) / (1 - 0.5) = 0.5, red
    // 2/3 * 0.75 / 0.5 = 1, blue (1/3 * 0.75 - 0.5 * 0.5) / 0.5 = 0.
    EXPECT_TRUE(view.unblend(block(2.0f / 3.0f, 0.0f, 1.0f / 3.0f, 0.75f), block(0.0f, 0.0f, 1.0f, 0.5f)));
    EXPECT_TRUE(near(view, 1.0f, 0.0f, 0.0f, 0.5f, 1e-6f));

    view.set(0.1f, 0.2f, 0.3f, 0.4f);
    // A fore cannot lower the alpha below the back's 0.5, so 0.3 has no answer: false is returned
    // and the view stays as it was.
    EXPECT_FALSE(view.unblend(block(1.0f, 0.0f, 0.0f, 0.3f), block(0.0f, 0.0f, 1.0f, 0.5f)));
    EXPECT_TRUE(near(view, 0.1f, 0.2f, 0.3f, 0.4f, 0.0f));

    EXPECT_TRUE(view.unblend(block(0.7f, 0.6f, 0.5f, 0.4f), block(0.0f, 0.0f, 1.0f, 0.0f)));
    EXPECT_TRUE(near(view, 0.7f, 0.6f, 0.5f, 0.4f, 0.0f));

    EXPECT_EQ(assertionsOf([&] { view.unblend(block(2.0f, 0.0f, 0.0f, 0.5f), block(0.0f, 0.0f, -1.0f, 1.0f)); }),
              (Texts{"isValid(color)", "isValid(back)"}));
}

TEST(ColorConversions, UnblendOverAnOpaqueBackGivesTheColourItself)
{
    // Opaque colour over opaque back: the colour, opaque, is a fore that
    // gives it back; blending the answer must reproduce the colour.
    TypeXmmF storage;
    SIMD::RGBA32fx4 fore(storage.data());
    const TypeXmmF color = block(1.0f, 0.2f, 0.1f, 1.0f);
    const TypeXmmF back = block(1.0f, 1.0f, 1.0f, 1.0f);
    // The general alpha formula would be (1 - 1) / (1 - 1), so this case needs an answer of its
    // own. ASSERT_TRUE ends the test on failure, as the checks after it read the result.
    ASSERT_TRUE(fore.unblend(color, back));
    EXPECT_TRUE(near(fore, 1.0f, 0.2f, 0.1f, 1.0f, 0.0f));
    TypeXmmF composed;
    SIMD::RGBA32fx4 result(composed.data());
    result.blend(fore.block(), back);
    EXPECT_TRUE(result.equals(color));
}

TEST(ColorConversions, UnblendWithEqualAlphasHasNoForeColour)
{
    // Only a fully transparent fore keeps the back's alpha, and it cannot
    // turn the back's colour into another one.
    TypeXmmF storage = block(0.1f, 0.2f, 0.3f, 0.4f);
    SIMD::RGBA32fx4 fore(storage.data());
    // Unlike the opaque case, equal alphas of 0.5 leave (0.5 - 0.5) / (1 - 0.5) = 0 for the fore.
    // The storage is not touched.
    EXPECT_FALSE(fore.unblend(block(1.0f, 0.0f, 0.5f, 0.5f), block(0.0f, 1.0f, 0.5f, 0.5f)));
    EXPECT_TRUE(near(fore, 0.1f, 0.2f, 0.3f, 0.4f, 0.0f));
}

namespace {

// FNV-1a over the bits of a block.
void mix(std::uint64_t& hash, const TypeXmmF& b)
{
    for (int i = 0; i < 4; ++i) {
        std::uint32_t bits;
        // Copies the bits out without breaking aliasing rules. Hashing bits and not values tells 0
        // from -0 and catches a difference in the last place.
        std::memcpy(&bits, &b[i], sizeof bits);
        for (int byte = 0; byte < 4; ++byte) {
            // Bytes are taken by shifting, lowest first, so the digest does not depend on the
            // machine's byte order. The unsigned product wraps modulo 2^64, which FNV relies on.
            hash ^= (bits >> (8 * byte)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    }
}

} // namespace

// The conversions that use only IEEE arithmetic (no library functions) give
// the same bits at every processor level and on every machine: one digest
// of a grid of them, recorded once, holds for every level's library.
TEST(ColorConversions, ArithmeticConversionsGiveTheSameBitsAtEveryLevel)
{
    Models m;
    std::uint64_t hash = 14695981039346656037ull;
    const float steps[] = {0.0f, 0.05f, 0.2f, 1.0f / 3.0f, 0.5f, 0.7f, 0.9f, 1.0f};
    for (float a : steps)
        for (float b : steps)
            for (float c : steps) {
                m.rgba.set(a, b, c, 0.6f);
                // Greys keep the target's hue, so a fixed start is set; otherwise the digest would
                // take in what the round before left behind.
                m.hsva.set(0.1f, 0.1f, 0.1f, 0.1f);
                m.hsla.set(0.1f, 0.1f, 0.1f, 0.1f);
                m.hsva.fromRGBA(m.rgba);
                m.hsla.fromRGBA(m.rgba);
                m.cmya.fromRGBA(m.rgba);
                mix(hash, m.hsvaBlock);
                mix(hash, m.hslaBlock);
                mix(hash, m.cmyaBlock);
                m.hsva.set(a, b, c, 0.6f);
                m.rgba.fromHSVA(m.hsva);
                mix(hash, m.rgbaBlock);
                m.hsla.fromHSVA(m.hsva);
                mix(hash, m.hslaBlock);
                m.rgba.fromHSLA(m.hsla);
                mix(hash, m.rgbaBlock);
                m.hsva.fromHSLA(m.hsla);
                mix(hash, m.hsvaBlock);
                m.rgba.blend(block(a, b, c, b), block(c, a, b, a));
                mix(hash, m.rgbaBlock);
                // Where no fore exists, the view keeps the blend result and that is hashed a
                // second time.
                m.rgba.unblend(block(a, b, c, c), block(c, a, b, a));
                mix(hash, m.rgbaBlock);
            }
    // The value depends on the grid, the presets and the order of the mix calls as much as on the
    // conversions, so changing these needs a new recording. HSIA has no part in it. Fusing a
    // multiplication and an addition into one rounding can be enough to change it.
    EXPECT_EQ(hash, 10384684285151842298ull);
}
