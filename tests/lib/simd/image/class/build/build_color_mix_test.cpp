// The colour-mix rules: worked cases of every rule and form in one table,
// and every rule against the reference over a grid of distances.
#include "lib/simd/image/class/build/build_color_mix.h"
#include "lib/simd/image/class/build/build_reference.h"
#include "lib/simd/support/raster_test_support.h"

#include <gtest/gtest.h>

namespace {

using SIMD::Raster::Build::BuildColorMix;
using SIMD::Raster::Build::MixForm;
using Rule = void (*)(const std::int32_t&, std::uint32_t&, std::uint32_t, std::int32_t, std::int64_t, std::uint32_t,
                      std::int32_t, std::int64_t);

// Both forms of a rule share one signature, so the tests choose between them with a bool at run
// time.
struct NamedRule {
    const char* name;
    int reference; // the reference's rule number
    // The simple form mixes half and half whatever the distances: d1 = 1 and d2 = 9 still give
    // equal parts. Distances matter there only where the rule picks a colour outright.
    Rule simple;
    Rule weighted;
    // True where P runs against nParam: P is 100 at nParam 0 and 0 at nParam 100. The full-width
    // test uses it to select its rules.
    bool relative;
};

// WorkedCases addresses this table by position and the full-width test takes rules[0] as the full
// blend, so the order must stay. Append new rules at the end.
const NamedRule rules[] = {
    {"full blend", 0, &BuildColorMix::fullBlend<MixForm::Simple>, &BuildColorMix::fullBlend<MixForm::Weighted>, false},
    {"light side relative", 1, &BuildColorMix::lightSideRelative<MixForm::Simple>,
     &BuildColorMix::lightSideRelative<MixForm::Weighted>, true},
    {"centred relative", 2, &BuildColorMix::centredRelative<MixForm::Simple>,
     &BuildColorMix::centredRelative<MixForm::Weighted>, true},
    {"dark side relative", 3, &BuildColorMix::darkSideRelative<MixForm::Simple>,
     &BuildColorMix::darkSideRelative<MixForm::Weighted>, true},
    {"light side absolute", 4, &BuildColorMix::lightSideAbsolute<MixForm::Simple>,
     &BuildColorMix::lightSideAbsolute<MixForm::Weighted>, false},
    {"centred absolute", 5, &BuildColorMix::centredAbsolute<MixForm::Simple>,
     &BuildColorMix::centredAbsolute<MixForm::Weighted>, false},
    {"dark side absolute", 6, &BuildColorMix::darkSideAbsolute<MixForm::Simple>,
     &BuildColorMix::darkSideAbsolute<MixForm::Weighted>, false},
};

// Both colours have alpha 255 while a blend has alpha 0, so a colour that was kept can't pass for
// one that was mixed.
constexpr std::uint32_t c1 = 0xFF102030; // darker
constexpr std::uint32_t c2 = 0xFFF0E0D0; // lighter

// The arguments go distance, count, distance, count, unlike the field order of Case in
// WorkedCases.
std::uint32_t apply(const NamedRule& rule, bool weighted, std::int32_t P, std::int32_t d1, std::int64_t k1,
                    std::int32_t d2, std::int64_t k2)
{
    // A start value that no worked case expects, so a rule that leaves the result unwritten fails
    // there.
    std::uint32_t result = 0x12345678;
    (weighted ? rule.weighted : rule.simple)(P, result, c1, d1, k1, c2, d2, k2);
    return result;
}

// Expected blend for a weight w1 of 256 on c1 and the rest on c2. With 192 the top colour channel
// is (16 x 192 + 240 x 64) >> 8 = 72.
std::uint32_t weightedBlend(std::uint32_t w1)
{
    std::uint32_t out = 0;
    // Stops below bit 24, which leaves alpha at 0.
    for (int s = 0; s < 24; s += 8)
        out |= (((c1 >> s & 255) * w1 + (c2 >> s & 255) * (256 - w1)) >> 8) << s;
    return out;
}

TEST(BuildColorMixRules, WorkedCases)
{
    // Each channel pair of c1 and c2 adds up to 0x100, so this is 0x00808080.
    const std::uint32_t half = weightedBlend(128);
    struct Case {
        const char* what;
        int rule;
        bool weighted;
        // Distances come first and counts after them, so a row reads P, d1, d2, k1, k2.
        std::int32_t P, d1, d2;
        std::int64_t k1, k2;
        std::uint32_t expected;
    };
    // The weight of c1 grows with d2 x k1 against d1 x k2. For distances 3 and 3 with counts 3 and
    // 1 that is 9 against 3: 255 x 9 / 12 truncates to 191, plus 1 gives 192.
    const Case cases[] = {
        {"simple blend halves, alpha 0", 0, false, 0, 1, 9, 1, 1, half},
        {"weighted equal distances: 128 / 128", 0, true, 0, 4, 4, 2, 2, half},
        {"d1 = 1, d2 = 3: weights 192 / 64", 0, true, 0, 1, 3, 1, 1, weightedBlend(192)},
        {"more rays weigh more", 0, true, 0, 3, 3, 3, 1, weightedBlend(192)},
        {"d1 k2 = 0 keeps c1 with its alpha", 0, true, 0, 0, 5, 1, 1, c1},
        {"f = 0 keeps c2", 0, true, 0, 1000, 1, 1, 1, c2},
        // Relative rules with nParam 0 (P = 100).
        {"dark side rel, nParam 0: c2", 3, true, 100, 1, 7, 1, 1, c2},
        {"light side rel, nParam 0: c1", 1, true, 100, 7, 1, 1, 1, c1},
        {"centred rel, nParam 0, d1 <= (d1 + d2) / 2: c1", 2, false, 100, 3, 4, 1, 1, c1},
        {"centred rel, nParam 0, d1 above half: c2", 2, false, 100, 4, 3, 1, 1, c2},
        // Absolute rules with nParam 0.
        {"dark side abs, nParam 0: c2", 6, true, 0, 1, 1, 1, 1, c2},
        {"light side abs, nParam 0: c1", 4, true, 0, 9, 1, 1, 1, c1},
        {"centred abs, nParam 0, equal: c1", 5, true, 0, 5, 5, 1, 1, c1},
        {"centred abs, nParam 0, c2 nearer: c2", 5, true, 0, 6, 5, 1, 1, c2},
        // Light side absolute at nParam 100: margins of 50 pixels.
        {"light side abs, P 100, d2 51: c1", 4, true, 100, 3, 51, 1, 1, c1},
        {"light side abs, P 100, d2 50: c2", 4, true, 100, 3, 50, 1, 1, c2},
        {"light side abs, d2 > P: c1", 4, false, 10, 3, 11, 1, 1, c1},
        // Centred absolute: d2 - d1 = P takes c1, d1 - d2 = P blends.
        {"centred abs, d2 - d1 = P: c1", 5, true, 4, 2, 6, 1, 1, c1},
        {"centred abs, d1 - d2 = P: blend of 5 and 1", 5, true, 4, 6, 2, 1, 1,
         weightedBlend(std::uint8_t(255 / 6) + 1)},
        {"centred abs, d1 - d2 > P: c2", 5, true, 4, 7, 2, 1, 1, c2},
        {"dark side abs, d1 > P: c2", 6, false, 5, 6, 1, 1, 1, c2},
        {"dark side abs, d1 = P: blend with d1 1", 6, true, 5, 5, 3, 1, 1, weightedBlend(192)},
        // Products beyond 32 bits stay exact.
        {"large counts", 0, true, 0, 60000, 20000, 3000000000LL, 1000000000LL, weightedBlend(128)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(apply(rules[c.rule], c.weighted, c.P, c.d1, c.k1, c.d2, c.k2), c.expected) << c.what;
}

// nParam 100 (P 0): the relative rules are the full blend.
TEST(BuildColorMixRules, RelativeAtFullWidthIsTheFullBlend)
{
    // Unequal counts, 1 and 2, make the weighted form differ from an even mix even at equal
    // distances.
    for (const NamedRule& rule : rules) {
        if (!rule.relative)
            continue;
        for (bool weighted : {false, true})
            for (std::int32_t d1 = 1; d1 <= 12; ++d1)
                for (std::int32_t d2 = 1; d2 <= 12; ++d2)
                    EXPECT_EQ(apply(rule, weighted, 0, d1, 1, d2, 2), apply(rules[0], weighted, 0, d1, 1, d2, 2))
                        << rule.name << " " << d1 << " " << d2;
    }
}

TEST(BuildColorMixRules, EqualTheReference)
{
    // Distances start at 1 and the counts are 1 and 4 or 4 and 1, so no product is zero. The same
    // P goes to both sides, for relative and absolute rules alike.
    for (const NamedRule& rule : rules)
        for (bool weighted : {false, true})
            for (std::int32_t P : {0, 1, 7, 33, 50, 99, 100})
                for (std::int32_t d1 = 1; d1 <= 40; d1 += 3)
                    for (std::int32_t d2 = 1; d2 <= 40; d2 += 2)
                        for (std::int64_t k : {1, 4}) {
                            const std::uint32_t expected =
                                BuildReference::mixRule(rule.reference, weighted, P, c1, d1, k, c2, d2, 5 - k);
                            // ASSERT ends the test at the first mismatch, which keeps a broken
                            // rule from printing thousands of failures.
                            ASSERT_EQ(apply(rule, weighted, P, d1, k, d2, 5 - k), expected)
                                << rule.name << " P " << P << " d " << d1 << "," << d2 << " k " << k;
                        }
}

TEST(BuildColorMixRules, ZeroCountIsReported)
{
    // Must exist before the rule is called, so that the failed condition is recorded for the
    // checks below.
    RasterTest::AssertionCatcher catcher;
    std::uint32_t result = 0;
    // The zero is k1, the first ray count; both distances are valid.
    BuildColorMix::fullBlend<MixForm::Weighted>(0, result, c1, 2, 0, c2, 3, 1);
    // Has to be an ASSERT, because front() on an empty list is undefined.
    ASSERT_FALSE(RasterTest::AssertionCatcher::reports().empty());
    EXPECT_EQ(RasterTest::AssertionCatcher::reports().front().condition, "0 < a1 && 0 < a2");
}

} // namespace
