/*
 * Checks the five colour models, each a thin view over a caller's block of four floats, so a write
 * through a view lands in that block and copies of the view share it. Blocks are built with the
 * helpers in component order, while raw indexing runs the other way, from alpha at element 0 up to
 * the first component at element 3. Range errors are observed through assertionsOf, which collects
 * the condition texts while the call under test runs to its end. The expected 8-bit numbers depend
 * on when rounding happens, before or after the arithmetic.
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
#include <limits>

using ColorTest::assertionsOf;
using ColorTest::block;
using ColorTest::Texts;
using ColorTest::vector8;
using SIMD::TypeXmmF;
using SIMD::TypeXmmI;

namespace {

// Every ordered comparison with NaN is false, so it fails a test of the form 0 <= x && x <= 1 but
// passes one that only looks for x < 0 or x > 1.
const float notANumber = std::numeric_limits<float>::quiet_NaN();

} // namespace

TEST(ColorModels, ComponentsSitFromElementThreeDownToAlphaAtZero)
{
    TypeXmmF storage;
    SIMD::RGBA32fx4 rgba(storage.data());
    rgba.set(1.0f, 0.5f, 0.0f, 1.0f);
    // The block reads backwards: alpha, then blue 0, then green 0.5, then red.
    EXPECT_EQ(storage[0], 1.0f);
    EXPECT_EQ(storage[1], 0.0f);
    EXPECT_EQ(storage[2], 0.5f);
    EXPECT_EQ(storage[3], 1.0f);

    // Two views on one block see each other's writes.
    SIMD::RGBA32fx4 other = rgba;
    other.setGreen(0.25f);
    EXPECT_EQ(rgba.green(), 0.25f);
}

TEST(ColorModels, EightBitFormRoundsHalvesToEvenAndComesBackAsNOver255)
{
    // Halves go to the even neighbour: 127.5 gives 128, but 178.5 gives 178 and 76.5 gives 76,
    // where rounding halves up would give 179 and 77. 0.002 * 255 is 0.51 and gives 1.
    struct Case {
        float x;
        std::int32_t expected;
    };
    // 0.5, 0.7 and 0.3 times 255 are exact halves in single precision.
    const Case cases[] = {{0.5f, 128}, {0.7f, 178}, {0.3f, 76}, {0.002f, 1}, {0.0f, 0}, {1.0f, 255}, {0.1f, 26}};
    TypeXmmF storage;
    SIMD::RGBA32fx4 rgba(storage.data());
    for (const Case& c : cases) {
        rgba.set(c.x, c.x, c.x, c.x);
        EXPECT_EQ(rgba.red8(), c.expected) << c.x;
        std::int32_t r, g, b, a;
        rgba.get8(r, g, b, a);
        EXPECT_EQ(r, c.expected);
        EXPECT_EQ(a, c.expected);
    }

    // Every 8-bit value survives the way there and back.
    for (std::int32_t n = 0; n <= 255; ++n) {
        rgba.setBlue8(n);
        // The comparison is exact, so the setter has to divide. Multiplying by a rounded 1 / 255
        // could miss by the last bit.
        EXPECT_EQ(rgba.blue(), static_cast<float>(n) / 255.0f);
        EXPECT_EQ(rgba.blue8(), n);
    }

    rgba.set8(255, 0, 0, 255);
    TypeXmmF fromIntegers = rgba.block();
    // Clearing first makes sure the match below comes from the vector overload and not from values
    // the four-argument form left behind.
    rgba.clear();
    rgba.set8(vector8(255, 0, 0, 255));
    EXPECT_TRUE(rgba.equals(fromIntegers));
    EXPECT_EQ(rgba.red(), 1.0f);
    EXPECT_EQ(rgba.green(), 0.0f);
    EXPECT_EQ(rgba.alpha(), 1.0f);
    rgba.setRed8(51);
    // 51 / 255 is exactly 1 / 5, so the rounded quotient is the same float as the literal.
    EXPECT_EQ(rgba.red(), 0.2f);
}

TEST(ColorModels, SettersAssertTheirRangesInOrderAndNeverClamp)
{
    TypeXmmF storage;
    SIMD::RGBA32fx4 rgba(storage.data());
    EXPECT_EQ(assertionsOf([&] { rgba.setRed(1.5f); }), Texts{"0.f <= r && r <= 1.f"});
    // The failed assertion was recorded and the setter ran on, so the value it complained about is
    // stored all the same.
    EXPECT_EQ(rgba.red(), 1.5f);
    EXPECT_EQ(assertionsOf([&] { rgba.setRed(-0.1f); }), Texts{"0.f <= r && r <= 1.f"});
    EXPECT_EQ(assertionsOf([&] { rgba.setRed(notANumber); }), Texts{"0.f <= r && r <= 1.f"});
    EXPECT_EQ(assertionsOf([&] { rgba.setRed8(256); }), Texts{"0 <= r && r <= 255"});
    EXPECT_EQ(assertionsOf([&] { rgba.setRed(1.0f); }), Texts{});

    // The texts a model's setters must report. Scalar setters report one text per bad component,
    // in component order; the block forms test the whole block at once and report the single
    // blockText.
    struct Model {
        const char* name;
        Texts floatTexts;
        Texts byteTexts;
        const char* blockText;
    };
    const Model models[] = {
        {"rgba",
         {"0.f <= r && r <= 1.f", "0.f <= g && g <= 1.f", "0.f <= b && b <= 1.f", "0.f <= a && a <= 1.f"},
         {"0 <= r && r <= 255", "0 <= g && g <= 255", "0 <= b && b <= 255", "0 <= a && a <= 255"},
         "isValid(rgba)"},
        {"cmya",
         {"0.f <= c && c <= 1.f", "0.f <= m && m <= 1.f", "0.f <= y && y <= 1.f", "0.f <= a && a <= 1.f"},
         {"0 <= c && c <= 255", "0 <= m && m <= 255", "0 <= y && y <= 255", "0 <= a && a <= 255"},
         "isValid(cmya)"},
        {"hsva",
         {"0.f <= h && h <= 1.f", "0.f <= s && s <= 1.f", "0.f <= v && v <= 1.f", "0.f <= a && a <= 1.f"},
         {"0 <= h && h <= 255", "0 <= s && s <= 255", "0 <= v && v <= 255", "0 <= a && a <= 255"},
         "isValid(hsva)"},
        {"hsla",
         {"0.f <= h && h <= 1.f", "0.f <= s && s <= 1.f", "0.f <= l && l <= 1.f", "0.f <= a && a <= 1.f"},
         {"0 <= h && h <= 255", "0 <= s && s <= 255", "0 <= l && l <= 255", "0 <= a && a <= 255"},
         "isValid(hsla)"},
        {"hsia",
         {"0.f <= h && h <= 1.f", "0.f <= s && s <= 1.f", "0.f <= i && i <= 1.f", "0.f <= a && a <= 1.f"},
         {"0 <= h && h <= 255", "0 <= s && s <= 255", "0 <= i && i <= 255", "0 <= a && a <= 255"},
         "isValid(hsia)"},
    };
    // First and alpha are too large, second is negative, third is NaN. The scalar setter objects
    // to all four, but isValid lets NaN through, so in the block form the other three trip it.
    const TypeXmmF outOfRange = block(2.0f, -1.0f, notANumber, 1.5f);
    const TypeXmmI outOfRange8 = vector8(256, -1, 300, 1000);
    for (const Model& model : models) {
        SCOPED_TRACE(model.name);
        // A std::string makes the == below compare characters; on two char pointers it would
        // compare addresses.
        const std::string name = model.name;
        // The generic lambda is instantiated for each view type passed below, so all five models
        // go through identical checks. The view arrives by value but still writes to storage2,
        // which must outlive the call.
        auto each = [&](auto view) {
            EXPECT_EQ(assertionsOf([&] { view.set(2.0f, -1.0f, notANumber, 1.5f); }), model.floatTexts);
            // Written as given: setters never clamp.
            EXPECT_EQ(view.block()[3], 2.0f);
            EXPECT_EQ(view.block()[2], -1.0f);
            // NaN is unequal to itself, so only isnan can confirm that it was stored.
            EXPECT_TRUE(std::isnan(view.block()[1]));
            EXPECT_EQ(view.block()[0], 1.5f);
            EXPECT_EQ(assertionsOf([&] { view.set8(256, -1, 300, 1000); }), model.byteTexts);
            EXPECT_EQ(assertionsOf([&] { view.set8(outOfRange8); }), Texts{model.blockText});
            EXPECT_EQ(assertionsOf([&] { view.assign(outOfRange); }), Texts{model.blockText});
            EXPECT_EQ(assertionsOf([&] { view.setAlpha(1.5f); }), Texts{"0.f <= a && a <= 1.f"});
            EXPECT_EQ(assertionsOf([&] { view.setAlpha8(-3); }), Texts{"0 <= a && a <= 255"});
        };
        TypeXmmF storage2;
        if (name == "rgba")
            each(SIMD::RGBA32fx4(storage2.data()));
        else if (name == "cmya")
            each(SIMD::CMYA32fx4(storage2.data()));
        else if (name == "hsva")
            each(SIMD::HSVA32fx4(storage2.data()));
        else if (name == "hsla")
            each(SIMD::HSLA32fx4(storage2.data()));
        else
            each(SIMD::HSIA32fx4(storage2.data()));
    }
}

TEST(ColorModels, ValidityClampAndEquality)
{
    // isValid rejects a block with an element below 0 or above 1. NaN is neither and passes,
    // although the scalar setters assert on it.
    EXPECT_TRUE(SIMD::ColorBase32fx4::isValid(block(0.0f, 1.0f, notANumber, 0.5f)));
    EXPECT_FALSE(SIMD::ColorBase32fx4::isValid(block(0.0f, 1.0f, 1.0001f, 0.5f)));
    EXPECT_FALSE(SIMD::ColorBase32fx4::isValid(block(-0.0001f, 1.0f, 0.0f, 0.5f)));
    EXPECT_TRUE(SIMD::ColorBase32fx4::isValid(vector8(0, 255, 3, 4)));
    EXPECT_FALSE(SIMD::ColorBase32fx4::isValid(vector8(0, 256, 3, 4)));
    EXPECT_FALSE(SIMD::ColorBase32fx4::isValid(vector8(0, 25, 3, -4)));

    TypeXmmF clamped = block(-0.2f, 1.5f, notANumber, 0.3f);
    // -0.2 becomes 0, 1.5 becomes 1, 0.3 stays, and NaN ends up as 0, so a clamped block holds no
    // NaN.
    SIMD::ColorBase32fx4::clamp(clamped);
    TypeXmmF storage = clamped;
    SIMD::RGBA32fx4 view(storage.data());
    EXPECT_TRUE(view.equals(block(0.0f, 1.0f, 0.0f, 0.3f)));
    TypeXmmI clamped8 = vector8(-5, 300, 255, 0);
    SIMD::ColorBase32fx4::clamp8(clamped8);
    EXPECT_EQ(clamped8[3], 0);
    EXPECT_EQ(clamped8[2], 255);
    EXPECT_EQ(clamped8[1], 255);

    // equals is IEEE equality: -0 equals +0, NaN equals nothing.
    view.assign(block(0.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_TRUE(view.equals(block(-0.0f, 0.5f, 0.25f, 1.0f)));
    // This writes blue beneath the view. The view is then compared with its own block, and the one
    // NaN is enough to make the two unequal.
    storage[1] = notANumber;
    EXPECT_FALSE(view.equals(view.block()));

    // equals8 compares the integers unscaled.
    view.assign(block(0.5f, 0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(view.equals8(vector8(128, 0, 0, 255)));
    view.assign(block(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(view.equals8(vector8(255, 255, 255, 255)));
    // No scaling by 255 takes place, so for a valid colour only the integers 0 and 1 can match.
    EXPECT_TRUE(view.equals8(vector8(1, 1, 1, 1)));
    view.clear();
    EXPECT_TRUE(view.equals8(vector8(0, 0, 0, 0)));
}

TEST(ColorModels, ExtremesIgnoreAlpha)
{
    // Alpha is the largest element here, yet max answers 0.9. In 8-bit form 0.9 * 255 comes to
    // 229.5 in single precision and goes to the even 230.
    TypeXmmF storage = block(0.2f, 0.9f, 0.5f, 1.0f);
    SIMD::RGBA32fx4 rgba(storage.data());
    EXPECT_EQ(rgba.max(), 0.9f);
    EXPECT_EQ(rgba.min(), 0.2f);
    EXPECT_EQ(rgba.max8(), 230);
    EXPECT_EQ(rgba.min8(), 51);
    // Now alpha is the smallest element and must not become the minimum. The view needs no
    // rebuilding, since it reads the reassigned block.
    storage = block(0.2f, 0.1f, 0.5f, 0.0f);
    EXPECT_EQ(rgba.min(), 0.1f);
    storage = block(0.6f, 0.1f, 0.5f, 0.9f);
    EXPECT_EQ(rgba.max(), 0.6f);
}

TEST(ColorModels, ComplementsOfComponentModels)
{
    TypeXmmF storage = block(0.2f, 0.4f, 0.6f, 0.5f);
    SIMD::RGBA32fx4 rgba(storage.data());
    TypeXmmF complement = rgba.complement();
    // The subtractions are spelled out because equals is exact: 1.0f - 0.2f need not be the same
    // float as 0.8f.
    EXPECT_TRUE(SIMD::RGBA32fx4(complement.data()).equals(block(1.0f - 0.2f, 1.0f - 0.4f, 1.0f - 0.6f, 0.5f)));
    float r, g, b, a;
    rgba.getComplement(r, g, b, a);
    EXPECT_FLOAT_EQ(r, 0.8f);
    EXPECT_FLOAT_EQ(g, 0.6f);
    EXPECT_FLOAT_EQ(b, 0.4f);
    EXPECT_EQ(a, 0.5f);

    // 255 minus the rounded half differs from rounding the complement.
    rgba.setRed(0.5f);
    EXPECT_EQ(rgba.redComplement8(), 127);
    EXPECT_EQ(rgba.complement8()[3], 128);
    std::int32_t r8, g8, b8, a8;
    // This route complements first and rounds afterwards: 1 - 0.5 is 0.5, which gives 128, whereas
    // redComplement8 takes 255 - 128 = 127.
    rgba.getComplement8(r8, g8, b8, a8);
    EXPECT_EQ(r8, 128);
    EXPECT_EQ(a8, 128);

    TypeXmmF cmyStorage = block(0.1f, 0.7f, 1.0f, 0.25f);
    SIMD::CMYA32fx4 cmya(cmyStorage.data());
    EXPECT_EQ(cmya.cyanComplement(), 1.0f - 0.1f);
    EXPECT_EQ(cmya.yellowComplement8(), 0);
    EXPECT_EQ(cmya.magentaComplement8(), 255 - 178);
    // With 0.25 an untouched alpha can be told from a complemented one, which would be 0.75.
    EXPECT_EQ(cmya.complement()[0], 0.25f);
}

TEST(ColorModels, HueComplementsTurnHalfATurn)
{
    TypeXmmF storage;
    SIMD::HSVA32fx4 hsva(storage.data());
    // A hue complement adds half a turn and wraps at 1, and a sum of exactly 1 becomes 0: 0.5
    // gives 0, while 1.0 gives 1.5 - 1 = 0.5.
    const float floats[][2] = {{0.5f, 0.0f}, {0.25f, 0.75f}, {1.0f, 0.5f}, {0.0f, 0.5f}};
    for (const auto& c : floats) {
        hsva.set(c[0], 0.5f, 0.5f, 1.0f);
        EXPECT_EQ(hsva.hueComplement(), c[1]) << c[0];
    }
    // In 8-bit form the turn has 256 steps, not 255: 128 + 128 wraps to 0 and 255 + 128 = 383
    // wraps to 127.
    const std::int32_t bytes[][2] = {{128, 0}, {0, 128}, {255, 127}, {127, 255}};
    for (const auto& c : bytes) {
        hsva.setHue8(c[0]);
        EXPECT_EQ(hsva.hueComplement8(), c[1]) << c[0];
    }

    // The rounded hue turned by 128 steps against the turned hue rounded.
    TypeXmmF hslStorage;
    SIMD::HSLA32fx4 hsla(hslStorage.data());
    hsla.set(0.1f, 0.5f, 0.25f, 1.0f);
    std::int32_t h, s, l, a;
    // The two forms disagree by one step. Here 0.1 rounds to 26 and 26 + 128 is 154; complement8
    // turns first, and 0.6 * 255 rounds to 153. Only the hue is turned: saturation 0.5 is just
    // rounded to 128.
    hsla.getComplement8(h, s, l, a);
    EXPECT_EQ(h, 154);
    EXPECT_EQ(s, 128);
    EXPECT_EQ(hsla.complement8()[3], 153);
    float hf, sf, lf, af;
    hsla.getComplement(hf, sf, lf, af);
    EXPECT_EQ(hf, 0.1f + 0.5f);
    EXPECT_EQ(lf, 0.25f);
    EXPECT_EQ(hsla.complement()[3], 0.1f + 0.5f);
    EXPECT_EQ(assertionsOf([&] { (void)hsla.complement(); }), Texts{});
}

TEST(ColorModels, GreyAndBoundaryTests)
{
    TypeXmmF storage = block(0.4f, 0.4f, 0.4f, 0.1f);
    EXPECT_TRUE(SIMD::RGBA32fx4(storage.data()).isGray());
    EXPECT_TRUE(SIMD::CMYA32fx4(storage.data()).isGray());
    // Element 1 is the third component. Grey means exact equality of the three colour components,
    // with no tolerance, and the differing alpha of 0.1 plays no part.
    storage[1] = 0.40001f;
    EXPECT_FALSE(SIMD::RGBA32fx4(storage.data()).isGray());

    struct Case {
        float s;
        float third;
        bool boundary;
    };
    // A colour is on the boundary when saturation is 0 or 1, or when the third component is 0. A
    // third component of 1 alone is not enough, and 0.999 is not taken for 1.
    const Case cases[] = {{1.0f, 0.3f, true}, {1.0f, 1.0f, true},  {0.0f, 0.7f, true},
                          {0.5f, 0.0f, true}, {0.5f, 1.0f, false}, {0.999f, 0.5f, false}};
    for (const Case& c : cases) {
        storage = block(0.3f, c.s, c.third, 1.0f);
        EXPECT_EQ(SIMD::HSVA32fx4(storage.data()).isBoundary(), c.boundary) << c.s << " " << c.third;
        EXPECT_EQ(SIMD::HSLA32fx4(storage.data()).isBoundary(), c.boundary);
        EXPECT_EQ(SIMD::HSIA32fx4(storage.data()).isBoundary(), c.boundary);
    }
}
