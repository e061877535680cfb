/*
 * Checks how an ImportOption is written to and read from files and archives, across the current
 * form, older forms, unknown forms and files that end too soon. A test either saves a record and
 * loads it back, or has a lambda write raw values into a scratch archive that load() reads through
 * Load or Serialize. The archives written by hand start with a 16-bit form number, which decides
 * what blocks follow and in what order. The global settings in Property::theProp.importOption are
 * shared state, because a failed read falls back to them.
 */
#include "dialog/import/importoption/import_option_file.h"

#include "../import_test_support.h"

#include "common/product/product.h"
#include "common/property/main.h"
#include "common/strings/string_table.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Kestrova;
using ImportTest::BoxRecorder;
using ImportTest::Scratch;

namespace {

class ImportOptionFileTest : public ::testing::Test {
protected:
    // Some tests put an angle of 500 into the global settings; without the reset before and after,
    // that value could reach the next test.
    void SetUp() override { Property::theProp.importOption.reset(); }
    void TearDown() override { Property::theProp.importOption.reset(); }

    // count values numbered from first, so each field can be told apart.
    static std::vector<std::int32_t> numbered(int count, std::int32_t first = 1)
    {
        std::vector<std::int32_t> v(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            v[std::size_t(i)] = first + i;
        return v;
    }
    static void put(CArchive& ar, const std::vector<std::int32_t>& values)
    {
        for (const std::int32_t v : values)
            ar << v;
    }

    // Loads the archive through the record's file reader (plain) or its
    // serialiser (embedded).
    ImportOption load(const std::function<void(CArchive&)>& write, bool embedded = false, bool* ok = nullptr)
    {
        // Each call reuses the name o.dat, whose extension IsTextFile counts as binary.
        const fos::wpath_class path = scratch.archive(QStringLiteral("o.dat"), write);
        ImportOption o;
        if (!embedded) {
            // Only this path reports through ok; an embedded load leaves the caller's flag as it
            // was.
            const bool loaded = o.Load(path);
            if (ok)
                *ok = loaded;
            return o;
        }
        CFile f(path.toQString(), CFile::modeRead);
        CArchive ar(&f, CArchive::load);
        o.Serialize(ar, true);
        return o;
    }

    Scratch scratch;
};

} // namespace

TEST_F(ImportOptionFileTest, TextOrBinaryByExtension)
{
    const struct {
        const char* name;
        // The extension is compared without regard to case, and a name with no extension counts as
        // binary.
        bool text;
    } cases[] = {{"options.TXT", true}, {"a.ini", true}, {"a.Ini", true}, {"options.dat", false}, {"options", false}};
    for (const auto& c : cases)
        EXPECT_EQ(ImportOption::IsTextFile(fos::wpath_class(c.name)), c.text) << c.name;
}

TEST_F(ImportOptionFileTest, FormTenIs330BytesAndRoundTrips)
{
    ImportOption o;
    o.angle = -4500;
    o.trim = true;
    o.trimW = 640;
    o.sharpnessOn = true;
    o.sharpnessValue = 33;
    o.whiteThreshold = 210;
    o.blackThreshold = 20;
    o.lineWidth[TraceMagenta] = {true, 12};
    // 77 does not survive the trip: the record read back holds the program's current version.
    o.codeVersion = 77;
    ASSERT_TRUE(o.Save(scratch.path(QStringLiteral("o.dat"))));
    EXPECT_EQ(std::size_t(scratch.read(QStringLiteral("o.dat")).size()), importOptionFileBytes);

    ImportOption back;
    ASSERT_TRUE(back.Load(scratch.path(QStringLiteral("o.dat"))));
    EXPECT_EQ(back.codeVersion, key_Celvane_CodeVersionInt);
    EXPECT_EQ(back.angle, -4500);
    EXPECT_TRUE(back.trim);
    EXPECT_EQ(back.trimW, 640);
    // The test sets no order; sharpness is the one effect it switches on, so it is numbered 1.
    EXPECT_EQ(back.sharpnessOrder, 1);
    EXPECT_EQ(back.sharpnessValue, 33);
    EXPECT_EQ(back.whiteThreshold, 210);
    EXPECT_EQ(back.blackThreshold, 20);
    EXPECT_EQ(back.lineWidth[TraceMagenta].width, 12);
    // The bytes of a second save are the same.
    ASSERT_TRUE(back.Save(scratch.path(QStringLiteral("p.dat"))));
    // Comparing whole files also covers fields not checked above, since a stored value altered by
    // reading would change the second file.
    EXPECT_EQ(scratch.read(QStringLiteral("o.dat")), scratch.read(QStringLiteral("p.dat")));
}

TEST_F(ImportOptionFileTest, TextFormRoundTrips)
{
    ImportOption o;
    o.unsharpOn = true;
    o.unsharpAmount = 120;
    o.colorChange[TraceGreen] = {true, TraceBlack};
    // Save and Load are the same calls as for the binary form; the .txt extension alone selects
    // the text form.
    ASSERT_TRUE(o.Save(scratch.path(QStringLiteral("o.txt"))));
    ImportOption back;
    ASSERT_TRUE(back.Load(scratch.path(QStringLiteral("o.txt"))));
    EXPECT_TRUE(back.unsharpOn);
    EXPECT_EQ(back.unsharpAmount, 120);
    EXPECT_TRUE(back.colorChange[TraceGreen].on);
    EXPECT_EQ(back.colorChange[TraceGreen].target, TraceBlack);
}

TEST_F(ImportOptionFileTest, OlderFormsReadTheirFieldsAndRepairTheRest)
{
    BoxRecorder boxes;
    // Form 9: B9 then B8; binarise 0, white balance (B8 value 8) 2.
    ImportOption f9 = load([](CArchive& ar) {
        ar << std::uint16_t(9);
        // The first value turns binarisation off and the fourth is the source line colour.
        put(ar, {0, 1, 1, 0x123456, 0});
        std::vector<std::int32_t> b8(76, 0);
        // The index counts from zero, so value 8 of the block is b8[7].
        b8[7] = 2;
        b8[30] = 240; // white threshold
        put(ar, b8);
    });
    // No value written above is 15000: the version follows from the form number, as 14000 does for
    // form 8 below.
    EXPECT_EQ(f9.codeVersion, 15000);
    EXPECT_FALSE(f9.binarize);
    EXPECT_EQ(f9.sourceLineColor, 0x123456u);
    EXPECT_EQ(f9.whiteBalance, 2);
    EXPECT_EQ(f9.whiteThreshold, 240);

    // Form 8: B8 only; the binarisation fields as that version had them.
    ImportOption f8 = load([](CArchive& ar) {
        ar << std::uint16_t(8);
        put(ar, std::vector<std::int32_t>(76, 0));
    });
    EXPECT_EQ(f8.codeVersion, 14000);
    // The whole block is zero, yet this is true, so the reader fills the field in rather than
    // taking it from the file.
    EXPECT_TRUE(f8.binarize);
    EXPECT_FALSE(f8.twoValueLine);
    EXPECT_TRUE(f8.lineColorEyedropper);

    // Form 6: B6; the paint dust size is also the line dust size.
    ImportOption f6 = load([](CArchive& ar) {
        ar << std::uint16_t(6);
        std::vector<std::int32_t> b6(52, 0);
        b6[41] = 1;  // line dust on
        b6[49] = 9;  // paint dust size
        b6[48] = 99; // black width
        put(ar, b6);
    });
    EXPECT_EQ(f6.paintDustSize, 9);
    EXPECT_EQ(f6.lineDustSize, 9);
    EXPECT_EQ(f6.lineWidth[TraceBlack].width, 99);
    EXPECT_EQ(f6.whiteBalance, 0);

    // Form 2: B2 with the orders and the angle as text.
    ImportOption f2 = load([](CArchive& ar) {
        ar << std::uint16_t(2);
        // Strings and numbers must be streamed in exactly this sequence. The first group is
        // brightness (on, order, value) and the next contrast; the order " 2" is read as 2 despite
        // its leading space.
        ar << std::int32_t(1) << QStringLiteral(" 2") << std::int32_t(10) << std::int32_t(0) << std::int32_t(0)
           << std::int32_t(0);
        ar << std::int32_t(1) << QStringLiteral("1") << std::int32_t(5);
        ar << std::int32_t(0) << QStringLiteral("0") << std::int32_t(0);
        ar << std::int32_t(0) << std::int32_t(230) << std::int32_t(0) << std::int32_t(0) << std::int32_t(1)
           << QStringLiteral("12.345");
        // These 35 zeros complete the block; a block that ends early makes the load fail, as the
        // short file test shows with form 8.
        put(ar, std::vector<std::int32_t>(14 + 8 + 1 + 2 + 6 + 4, 0));
    });
    // The angle is kept in hundredths as a whole number: 12.345 gives 1234, the last digit being
    // dropped.
    EXPECT_EQ(f2.angle, 1234);
    EXPECT_EQ(f2.brightnessOrder, 2);
    EXPECT_EQ(f2.contrastOrder, 1);
    EXPECT_FALSE(f2.paintDustOn);
    EXPECT_TRUE(f2.lineDustOn);
    EXPECT_EQ(f2.dustByTraceLines, 1);

    // Form 1: colour parts stored times ten; the message tells whether a
    // removed saturation value was set.
    boxes.texts.clear();
    ImportOption f1 = load([](CArchive& ar) {
        ar << std::uint16_t(1);
        std::vector<std::int32_t> b1(20, 0);
        b1[0] = 1000;
        b1[2] = 500;
        put(ar, b1);
    });
    // b1[0] is red and b1[2] green: 1000 / 10 = 100 and 500 / 10 = 50.
    EXPECT_EQ(f1.red, 100);
    EXPECT_EQ(f1.green, 50);
    EXPECT_FALSE(f1.rotate);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], LoadStringToWstr(10226));
    boxes.texts.clear();
    load([](CArchive& ar) {
        ar << std::uint16_t(1);
        std::vector<std::int32_t> b1(20, 0);
        // b1[3] decides the message: 0 gave text 10226 above, and 4 gives 10225. The loaded record
        // is ignored here.
        b1[3] = 4;
        put(ar, b1);
    });
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], LoadStringToWstr(10225));
}

TEST_F(ImportOptionFileTest, UnknownFormsGiveTheDefaultsAndCountAsRead)
{
    Property::theProp.importOption.angle.set(500); // a current value, not a default
    // Form 10 is the newest, so 11 lies above the known range and 0 below it. The archive holds
    // nothing but this number.
    for (const std::uint16_t form : {std::uint16_t(11), std::uint16_t(0)}) {
        BoxRecorder boxes;
        // Starts false, so that true can only have come from Load.
        bool ok = false;
        const ImportOption o = load([form](CArchive& ar) { ar << form; }, false, &ok);
        EXPECT_TRUE(ok);
        // A fallback to the current settings would give 500 here; 0 shows that the defaults were
        // used.
        EXPECT_EQ(o.angle, 0);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.texts[0], LoadStringToWstr(form ? 10229 : 10224));
    }
}

TEST_F(ImportOptionFileTest, ShortFileFailsWithTheCurrentSettings)
{
    Property::theProp.importOption.angle.set(500);
    BoxRecorder boxes;
    bool ok = true;
    const ImportOption o = load(
        [](CArchive& ar) {
            ar << std::uint16_t(8);
            // Form 8 needs 76 values, so the archive ends after the first ten.
            put(ar, numbered(10));
        },
        false, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(boxes.texts.size(), 1);
    // Unlike an unknown form, a failed read yields the current settings, hence 500 and not the
    // default 0.
    EXPECT_EQ(o.angle, 500);
}

TEST_F(ImportOptionFileTest, EmbeddedFormsReadOneFormLower)
{
    // Stored 5: R4, R3, E2, E1 (effective form 4).
    ImportOption e5 = load(
        [](CArchive& ar) {
            ar << std::uint16_t(5);
            // The blocks go from the newest addition back to the oldest, E1 coming last; swapping
            // two would shift the values into other fields.
            put(ar, {0});       // R4: dust by trace lines
            put(ar, {1, 0});    // R3
            // The angle is already a whole number of hundredths here, not text as in form 2.
            put(ar, {1, 2500}); // E2: rotate, angle
            put(ar, {0, 0, 0, 0});
            std::vector<std::int32_t> e1(47, 0);
            e1[12] = 1;   // white threshold on
            e1[13] = 222; // white threshold
            e1[45] = 6;   // line dust size, also the paint dust size
            put(ar, e1);
        },
        true);
    EXPECT_EQ(e5.dustByTraceLines, 0);
    EXPECT_TRUE(e5.rotate);
    EXPECT_EQ(e5.angle, 2500);
    EXPECT_EQ(e5.whiteThreshold, 222);
    EXPECT_EQ(e5.lineDustSize, 6);
    EXPECT_EQ(e5.paintDustSize, 6);
    EXPECT_EQ(e5.codeVersion, 14000);

    // Stored 2: E1 only, effective form 1: rotation off.
    ImportOption e2 = load(
        [](CArchive& ar) {
            ar << std::uint16_t(2);
            put(ar, std::vector<std::int32_t>(47, 0));
        },
        true);
    // The rotate switch belongs to E2, which this archive lacks, so it is set to off.
    EXPECT_FALSE(e2.rotate);
    EXPECT_FALSE(e2.paintDustOn);

    // Stored 1: nothing, effective form 0: the defaults, nothing repaired.
    ImportOption e1 = load([](CArchive& ar) { ar << std::uint16_t(1); }, true);
    EXPECT_EQ(e1.codeVersion, key_Celvane_CodeVersionInt);
    // Paint dust stays on here but was off for stored 2, which shows that the repair for older
    // forms is skipped.
    EXPECT_TRUE(e1.paintDustOn);
}
