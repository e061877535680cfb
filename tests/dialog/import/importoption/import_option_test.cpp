/*
 * Checks the rules an ImportOption keeps on its values and how it exchanges them with a settings
 * section. Validate renumbers the effect orders and brings colours, thresholds and widths into
 * range; ToSettings, FromSettings and FromDefaults move values between the record and the section,
 * leaving the two unstored display fields alone on the way in. The version tests cover the warning
 * for a record from another program version. Each test gets its own section from the fixture, and
 * the global settings are reset around it.
 */
#include "lib/simd/image/import/import_option.h"

#include "../import_test_support.h"

#include "common/product/product.h"
#include "common/property/import_section.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Kestrova;

namespace {

class ImportOptionTest : public ::testing::Test {
protected:
    void SetUp() override { Property::theProp.importOption.reset(); }
    void TearDown() override { Property::theProp.importOption.reset(); }
    Property::ImportOptionSection section;
};

} // namespace

TEST_F(ImportOptionTest, EffectOrdersBecomeOneToNInTheirOrder)
{
    // Index 0 is brightness, 1 contrast and 2 sharpness in all three arrays. An effect that is off
    // must end with order 0, whatever number it had.
    struct Case {
        bool on[3];
        std::int32_t order[3];
        std::int32_t want[3];
    };
    const Case cases[] = {
        // brightness 0 takes the next number after 5: contrast 1, brightness 2.
        {{true, true, false}, {0, 5, 7}, {2, 1, 0}},
        {{false, false, false}, {3, 2, 1}, {0, 0, 0}},
        // A negative number comes first.
        {{true, true, true}, {2, -1, 1}, {3, 1, 2}},
        // Ties keep the order brightness, contrast, sharpness.
        {{true, true, true}, {1, 1, 1}, {1, 2, 3}},
        {{true, false, true}, {0, 0, 0}, {1, 0, 2}},
        // The largest number: a missing one still goes after it.
        {{true, true, false}, {INT32_MAX, 0, 0}, {1, 2, 0}},
        {{true, true, true}, {INT32_MIN, INT32_MAX, 0}, {1, 2, 3}},
    };
    // Order 0 on an active effect means missing, so it goes last. With INT32_MAX present there is
    // no higher 32-bit number to give it, yet it must still follow.
    for (const Case& c : cases) {
        ImportOption o;
        o.brightnessOn = c.on[0];
        o.contrastOn = c.on[1];
        o.sharpnessOn = c.on[2];
        o.brightnessOrder = c.order[0];
        o.contrastOrder = c.order[1];
        o.sharpnessOrder = c.order[2];
        o.Validate(section);
        EXPECT_EQ(o.brightnessOrder, c.want[0]);
        EXPECT_EQ(o.contrastOrder, c.want[1]);
        EXPECT_EQ(o.sharpnessOrder, c.want[2]);
    }
}

TEST_F(ImportOptionTest, ValidateRepairsColourThresholdsAndLimits)
{
    ImportOption o;
    // One above 0xFFFFFF, the largest colour accepted. Such a value becomes 0 instead of being
    // clamped, while 0xFFFFFF itself is kept, as the second record shows.
    o.sourceLineColor = 0x1000000;
    o.whiteThreshold = 200;
    // Equal thresholds are not allowed: white stays at 200 and black drops to 199.
    o.blackThreshold = 200;
    o.whiteBalance = 9;
    o.lineWidth[TraceRed].width = 1000;
    // Line dust removal cannot stay on without binarisation, so Validate must clear the flag set
    // on the next line.
    o.binarize = false;
    o.lineDustOn = true;
    o.Validate(section);
    EXPECT_EQ(o.sourceLineColor, 0u);
    EXPECT_EQ(o.blackThreshold, 199);
    EXPECT_EQ(o.whiteBalance, 5);
    EXPECT_EQ(o.lineWidth[TraceRed].width, 256);
    EXPECT_FALSE(o.lineDustOn);

    ImportOption keep;
    keep.sourceLineColor = 0xFFFFFF;
    keep.Validate(section);
    EXPECT_EQ(keep.sourceLineColor, 0xFFFFFFu);
}

// Clamping alone could leave black at or above white; black stays below,
// and white rises when black is at its minimum already.
TEST_F(ImportOptionTest, BlackThresholdStaysBelowWhiteAfterClamping)
{
    struct Case {
        std::int32_t white, black, wantWhite, wantBlack;
    };
    const Case cases[] = {
        {-50, -60, 1, 0}, // white clamps to 1, black to 0
        {900, 800, 255, 254},
        {0, 0, 1, 0},
        {230, 10, 230, 10},
        {INT32_MIN, INT32_MIN, 1, 0},
        {INT32_MAX, INT32_MAX, 255, 254},
    };
    for (const Case& c : cases) {
        ImportOption o;
        o.whiteThreshold = c.white;
        o.blackThreshold = c.black;
        // White has to be in range before black is derived from it: INT32_MIN - 1 would overflow,
        // whereas white clamped to 1 gives black 0.
        o.Validate(section);
        EXPECT_EQ(o.whiteThreshold, c.wantWhite) << c.white << " " << c.black;
        EXPECT_EQ(o.blackThreshold, c.wantBlack) << c.white << " " << c.black;
        EXPECT_LT(o.blackThreshold, o.whiteThreshold);
    }
}

TEST_F(ImportOptionTest, PaintOnlyFormWithoutLineImages)
{
    ImportOption o;
    o.lineImageMode = false;
    o.twoValueLine = false;
    o.Validate(section);
    // Without line images this is forced on, although the test had set it to false.
    EXPECT_TRUE(o.twoValueLine);
    EXPECT_FALSE(o.lineDustOn);
    EXPECT_FALSE(o.syncBlack);
    EXPECT_FALSE(o.constantDensity);
}

TEST_F(ImportOptionTest, SettingsRoundTripKeepsUnstoredFields)
{
    ImportOption o;
    o.angle = 1234;
    o.contrastOn = true;
    o.contrastValue = 40;
    o.colorChange[TraceBlue] = {true, TraceYellow};
    o.lineWidth[TraceCyan] = {true, 7};
    o.gapLength = 99; // clamped to 7 on the way
    o.codeVersion = 4242;
    o.ToSettings(section);
    EXPECT_EQ(section.gapLength.get(), 7);

    ImportOption back;
    // The section does not store these two fields, so FromSettings must leave them as they are set
    // here.
    back.lineImageMode = false;
    back.showIntermediate = true;
    back.FromSettings(section);
    EXPECT_EQ(back.angle, 1234);
    EXPECT_TRUE(back.contrastOn);
    // The test never sets an order; as the one effect it switches on, contrast is numbered 1.
    EXPECT_EQ(back.contrastOrder, 1);
    EXPECT_EQ(back.contrastValue, 40);
    EXPECT_TRUE(back.colorChange[TraceBlue].on);
    EXPECT_EQ(back.colorChange[TraceBlue].target, TraceYellow);
    EXPECT_EQ(back.lineWidth[TraceCyan].width, 7);
    EXPECT_EQ(back.gapLength, 7);
    // The section keeps the record's own version, unlike a saved file, which comes back with the
    // current one.
    EXPECT_EQ(back.codeVersion, 4242);
    EXPECT_FALSE(back.lineImageMode);
    EXPECT_TRUE(back.showIntermediate);
}

TEST_F(ImportOptionTest, FromDefaultsTakesTheSectionsDefaults)
{
    Property::ImportOptionSection custom;
    // Gives the section a default of 200 within 1 to 255, so the result can be told from the usual
    // default.
    custom.whiteThreshold = Property::ImportOptionSection::Int(nullptr, QStringLiteral("w"), 200, 1, 255);
    ImportOption o;
    o.lineImageMode = false;
    o.showIntermediate = true;
    o.codeVersion = 1;
    o.FromDefaults(custom);
    EXPECT_EQ(o.whiteThreshold, 200);
    EXPECT_FALSE(o.lineImageMode);
    EXPECT_TRUE(o.showIntermediate);
    // FromDefaults keeps lineImageMode false, so the rules for records without line images apply
    // to the defaults too: this is on and line dust is off.
    EXPECT_TRUE(o.twoValueLine);
    EXPECT_FALSE(o.lineDustOn);
    // The version 1 set above has been replaced by the current one.
    EXPECT_FALSE(o.IsOtherVersion());
}

TEST_F(ImportOptionTest, VersionWarningOnceAndStamped)
{
    ImportOption o;
    EXPECT_FALSE(o.IsOtherVersion());
    o.codeVersion = key_Celvane_CodeVersionInt + 1;
    EXPECT_TRUE(o.IsOtherVersion());
    o.codeVersion = key_Celvane_CodeVersionInt - 1;
    // Any difference counts, whether the record is newer or older than the program.
    EXPECT_TRUE(o.IsOtherVersion());

    ImportTest::BoxRecorder boxes;
    o.codeVersion = 14000;
    o.WarnOtherVersion();
    // The first call stamps the record with the current version, so this one finds nothing to warn
    // about and the box count stays at one.
    o.WarnOtherVersion();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], LoadStringToWstr(5200) + LoadStringToWstr(10192));
    EXPECT_FALSE(o.IsOtherVersion());
}
