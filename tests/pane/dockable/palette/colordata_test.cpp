// Colour lists: the primitive rules, the name keys, the drag image, the
// history, and both file forms byte for byte.
#include "palette_fixture.h"

#include "afx/file/archive.h"

#include "os/text/cp932.h"

using namespace Kestrova;
using PaletteTest::Fixture;
using PaletteTest::workedExample;

namespace {

// Goes through FindOrAddGroup, so a name given twice yields one group. Returns the same list, not
// a copy.
ColorData& withGroups(ColorData& list, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        list.FindOrAddGroup(QString::fromUtf8(name));
    return list;
}

} // namespace

TEST(ColorListTest, GroupsAreFoundByExactName)
{
    ColorData list;
    withGroups(list, {"skin"});
    // The comparison is case-sensitive: "Skin" is missing at first, then becomes a second group
    // beside "skin" instead of reusing index 0.
    EXPECT_EQ(list.FindGroup("Skin"), -1);
    EXPECT_EQ(list.FindOrAddGroup("Skin"), 1);
    EXPECT_EQ(list.FindOrAddGroup("skin"), 0);
    EXPECT_EQ(list.groups.size(), 2u);
    // With two groups, index 2 is the first invalid one. A group without entries already throws
    // for entry 0.
    EXPECT_THROW(list.GetGroup(2), std::out_of_range);
    EXPECT_THROW(list.GetGroup(0).GetEntry(0), std::out_of_range);
}

TEST(ColorListTest, ClampGroupIndex)
{
    ColorData list;
    withGroups(list, {"a", "b", "c"});
    // Negative indices go to the first group and those past the end to the last, here 2. The index
    // is changed in place, hence the copy of the loop value.
    for (auto [in, out] : {std::pair{-5, 0}, {1, 1}, {3, 2}, {7, 2}, {-1, 0}}) {
        std::int32_t index = in;
        list.ClampGroupIndex(index);
        EXPECT_EQ(index, out) << in;
    }
    ColorData empty;
    std::int32_t index = 4;
    empty.ClampGroupIndex(index);
    // An empty list has no valid index to clamp to, so the result is -1, which callers must not
    // use as a group index.
    EXPECT_EQ(index, -1);
}

TEST(ColorListTest, ReservedColoursUnderBothTransparentColours)
{
    struct Case {
        std::uint32_t color;
        bool whiteNotTransparent;
        bool whiteTransparent;
    };
    // Only the white row differs between the two settings. Values with a non-zero top byte are not
    // reserved, even when the lower 24 bits are black or white, as in 0xFF000000 and 0x01FFFFFF.
    const Case cases[] = {
        {0x00000000, true, true},   {0x000000FF, true, true},   {0x00FFFF00, true, true},   {0x00FFFFFF, true, false},
        {0x00FE0000, false, false}, {0xFF000000, false, false}, {0x01FFFFFF, false, false}, {0x00123456, false, false},
    };
    for (const Case& c : cases) {
        transparentColor = PaletteColor::none();
        EXPECT_EQ(IsReservedColor(c.color), c.whiteNotTransparent) << std::hex << c.color;
        transparentColor = PaletteColor(0x00FFFFFF);
        EXPECT_EQ(IsReservedColor(c.color), c.whiteTransparent) << std::hex << c.color;
    }
    // This test has no fixture to restore the global, so it does so itself; later tests would
    // otherwise run with white as the transparent colour.
    transparentColor = PaletteColor::none();
}

TEST(ColorListTest, NameKeys)
{
    // The key is the XOR of the name's UTF-16 units, for "ab" 0x61 ^ 0x62 = 3. Spaces, the
    // ideographic one included, are skipped, and the key ends at the first bracket, comma or
    // hyphen, so "ab(x)" and "ab" share a key and "(x" gives 0.
    const std::uint16_t ab = u'a' ^ u'b';
    const std::pair<const char16_t*, std::uint16_t> cases[] = {
        {u"", 0},           {u"ab", ab},         {u"a b", ab},
        {u"ab(x)", ab},     {u"a\u3000b-2", ab}, {u"(x", 0},
        {u"ab\uFF08x", ab}, {u"ab,c", ab},       {u"ab<c", ab},
        {u"ab[c", ab},      {u"ab{c", ab},       {u"abc", std::uint16_t(ab ^ u'c')},
    };
    for (const auto& [name, key] : cases)
        EXPECT_EQ(MakeNameKey(QString::fromUtf16(name)), key) << QString::fromUtf16(name).toStdString();
    ColorGroup group;
    group.AddEntry(0x123456, "ab");
    // Renaming must recompute the stored key, or it would still be that of "ab".
    group.SetEntry(0, 0x123456, "xy");
    EXPECT_EQ(group.entries[0].nameKey, std::uint16_t(u'x' ^ u'y'));
}

TEST(ColorListTest, LabelledGroups)
{
    ColorData list;
    withGroups(list, {"(group 01)", "(group 02)"});
    // The next free number is 03, and the result is the index of the new group.
    EXPECT_EQ(list.AddLabelledGroup(), 2);
    EXPECT_EQ(list.groups[2].name, "(group 03)");
    ColorData full;
    for (int n = 1; n <= 98; ++n)
        full.FindOrAddGroup(QString::asprintf("(group %02d)", n));
    // With (group 01) to (group 98) taken, nothing is added and the result is the index of the
    // last group, 97. A caller can't take the returned index as proof of a new group.
    EXPECT_EQ(full.AddLabelledGroup(), 97);
    EXPECT_EQ(full.groups.size(), 98u);
}

TEST(ColorListTest, NameIndexKeepsTheFirstName)
{
    ColorData list;
    list.GetGroup(list.FindOrAddGroup("a")).AddEntry(0x010203, "first");
    list.GetGroup(0).AddEntry(0x010203, "second");
    list.GetGroup(list.FindOrAddGroup("b")).AddEntry(0x040506, "other");
    // Splits the names in two: group 0 fills the current group's index, the other groups fill the
    // second one. Passing true to LookUpName limits the search to the current group, which is why
    // 0x040506 is then not found.
    list.BuildNameIndex(0);
    EXPECT_EQ(list.LookUpName(0x010203, true), "first");
    EXPECT_EQ(list.LookUpName(0x040506, false), "other");
    EXPECT_TRUE(list.LookUpName(0x040506, true).isEmpty());
    // With -1 no group is current, so all names land in the other index. It has two entries for
    // three colours added, since 0x010203 occurs twice.
    list.BuildNameIndex(-1);
    EXPECT_TRUE(list.currentGroupNames.empty());
    EXPECT_EQ(list.otherGroupNames.size(), 2u);
}

TEST(ColorListTest, DragImages)
{
    ColorData list;
    list.itemWidth = 24;
    list.itemHeight = 12;
    ColorGroup& group = list.GetGroup(list.FindOrAddGroup("g"));
    // The product and the shift bind before the OR, so entry i has red 0x10 * (i + 1) in the low
    // byte and green 0xAA above it; entry 4 is 0x00AA50. The differing reds identify an entry in
    // the image below.
    for (int i = 0; i < 10; ++i)
        group.AddEntry(0x000010u * std::uint32_t(i + 1) | 0x0000AAu << 8, QString::number(i));
    const std::vector<std::int32_t> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    struct Case {
        std::size_t n;
        int columns, rows;
    };
    // Up to three entries stay in one column, and from four on the grid widens. The image covers
    // the whole grid, not just the filled cells: ten entries take 4 × 4 cells of 24 × 12, thus 96
    // × 48 pixels.
    for (const Case c : {Case{1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {4, 2, 2}, {5, 2, 3}, {8, 2, 4}, {9, 3, 3}, {10, 4, 4}}) {
        ColorDragImage image;
        ASSERT_TRUE(list.MakeDragImage(image, 0, {all.begin(), all.begin() + std::ptrdiff_t(c.n)})) << c.n;
        EXPECT_EQ(image.width, c.columns * 24) << c.n;
        EXPECT_EQ(image.height, c.rows * 12) << c.n;
    }
    ColorDragImage image;
    ASSERT_TRUE(list.MakeDragImage(image, 0, {4, 0, 1, 2, 3}));
    // Cell 0 holds entry 4 (red 0x50, green 0xAA), as 0xFFRRGGBB; the
    // sixth cell of the 2 × 3 grid stays clear.
    EXPECT_EQ(image.pixels[0], 0xFF50AA00u);
    // Twelve rows down and 24 pixels in is cell 3, in the second row and column. It holds the
    // fourth index of the selection, entry 2 with red 0x30, so cells fill row by row in selection
    // order.
    EXPECT_EQ(image.pixels[std::size_t(image.width) * 12 + 24], 0xFF30AA00u);
    EXPECT_EQ(image.pixels.back(), 0u);
    // A group that does not exist and an empty selection both give false instead of an empty
    // image.
    EXPECT_FALSE(list.MakeDragImage(image, 1, {0}));
    EXPECT_FALSE(list.MakeDragImage(image, 0, {}));
}

TEST(ColorListTest, DragImageOfMoreThan9801EntriesDrawsTheFirst9801)
{
    ColorData list;
    list.itemWidth = 1;
    list.itemHeight = 1;
    list.GetGroup(list.FindOrAddGroup("g")).AddEntry(0x123456, "x");
    ColorDragImage image;
    // 9801 is 99 × 99. The selection repeats index 0, so one entry is enough to pass the limit,
    // and the 1 × 1 item size keeps the image small.
    ASSERT_TRUE(list.MakeDragImage(image, 0, std::vector<std::int32_t>(9802, 0)));
    EXPECT_EQ(image.width, 99);
    EXPECT_EQ(image.height, 99);
}

TEST(ColorListTest, HistorySequences)
{
    ColorData list;
    // Replaces the whole list by one group, whose name then identifies the snapshot.
    auto push = [&](const char* name, bool advance) {
        list.DeleteGroups();
        list.FindOrAddGroup(name);
        list.history.Push(list.groups, 0, {{0, 2}}, advance);
    };
    push("one", false);
    push("two", false);
    // Without advance a push overwrites the current snapshot; the first push has none to overwrite
    // and creates one.
    EXPECT_EQ(list.history.Count(), 1);
    EXPECT_EQ(list.history.At(0).groups[0].name, "two");

    ColorData other;
    other.FindOrAddGroup("first");
    other.history.Push(other.groups, 0, {}, false);
    other.groups[0].name = "second";
    other.history.Push(other.groups, 0, {}, true);
    // Undo steps back to snapshot 0. It still reads "first" although the live group was renamed
    // since, so the history holds copies.
    EXPECT_EQ(other.history.Undo().groups[0].name, "first");
    other.groups[0].name = "newest";
    other.history.Push(other.groups, 0, {{3, 2}}, true);
    // Pushing after an undo discards what could have been redone: "second" is gone, and "newest"
    // takes its place at index 1.
    ASSERT_EQ(other.history.Count(), 2);
    EXPECT_EQ(other.history.At(0).groups[0].name, "first");
    EXPECT_EQ(other.history.At(1).groups[0].name, "newest");
    EXPECT_EQ(other.history.At(1).selection.at(3), 2);
    // Drops the snapshot at the index and those after it. The current one, 1, was among them, so
    // the current index falls back to 0.
    other.history.DropFrom(1);
    EXPECT_EQ(other.history.Count(), 1);
    EXPECT_EQ(other.history.CurrentIndex(), 0);
}

// ---- files ----

class PaletteFileTest : public Fixture {};

TEST_F(PaletteFileTest, FormByExtensionInAnyCase)
{
    // Only the last extension counts, so "a.kpl.txt" is not an archive, and neither is a bare
    // "kpl" without a dot.
    for (auto [name, archive] : {std::pair{"a.kpl", true},
                                 {"a.KPL", true},
                                 {"a.Tolmi_Palette", true},
                                 {"a.csv", false},
                                 {"a", false},
                                 {"kpl", false},
                                 {"a.kpl.txt", false}})
        EXPECT_EQ(ColorData::IsArchivePath(fos::wpath_class(name)), archive) << name;
}

TEST_F(PaletteFileTest, WorkedExampleByteForByteAndBack)
{
    for (const char* name : {"x.kpl", "x.KPL"}) {
        ColorData list;
        list.GetGroup(list.FindOrAddGroup("A")).AddEntry(0x332211, "B");
        ASSERT_TRUE(list.SaveTo(file(name)));
        EXPECT_EQ(bytesOf(file(name)), workedExample) << name;
        ColorData back;
        ASSERT_TRUE(back.LoadFrom(file(name)));
        ASSERT_EQ(back.groups.size(), 1u);
        EXPECT_EQ(back.groups[0].name, "A");
        EXPECT_EQ(back.groups[0].entries[0].color, 0x332211u);
        EXPECT_EQ(back.groups[0].entries[0].name, "B");
    }
    ColorData empty;
    ASSERT_TRUE(empty.SaveTo(file("e.tolmi_palette")));
    // A two-byte version 1 followed by a four-byte group count of 0, both little-endian.
    EXPECT_EQ(bytesOf(file("e.tolmi_palette")), QByteArray::fromHex("010000000000"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PaletteFileTest, LongNamesAndCp932NamesComeBack)
{
    ColorData list;
    ColorGroup& group = list.GetGroup(list.FindOrAddGroup("g"));
    // The lengths lie on both sides of the points where an MFC archive widens a string's length
    // prefix: one byte up to 254, a word up to 65533, a double word from 65534.
    for (int n : {254, 255, 65533, 65534, 70000})
        group.AddEntry(0x010203 + std::uint32_t(n), QString(n, u'あ'));
    ASSERT_TRUE(list.SaveTo(file("long.kpl")));
    ColorData back;
    ASSERT_TRUE(back.LoadFrom(file("long.kpl")));
    ASSERT_EQ(back.groups.size(), 1u);
    ASSERT_EQ(back.groups[0].entries.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(back.groups[0].entries[i].name, group.entries[i].name) << i;

    // An unmarked (narrow) string is CP932.
    const QByteArray name = OS::Text::encodeCp932(QStringLiteral("肌色"));
    // Version 1, one group, one entry, then the group name "G" behind the marker FF FE FF of a
    // wide string. The entry count comes before the group's name.
    QByteArray bytes = QByteArray::fromHex("0100"
                                           "01000000"
                                           "01000000"
                                           "fffeff014700");
    // The length counts bytes, not characters: the two characters take four bytes in CP932. One
    // byte can hold it only because it is below 255.
    bytes += char(name.size());
    bytes += name;
    // The colour follows its name as a little-endian double word, here 0x00332211.
    bytes += QByteArray::fromHex("11223300");
    writeBytes(file("narrow.kpl"), bytes);
    ColorData cp932;
    ASSERT_TRUE(cp932.LoadFrom(file("narrow.kpl")));
    ASSERT_EQ(cp932.groups.size(), 1u);
    EXPECT_EQ(cp932.groups[0].entries[0].name, QStringLiteral("肌色"));
}

TEST_F(PaletteFileTest, VersionTwoIsRefusedAndTheListKept)
{
    QByteArray bytes = workedExample;
    // Changes the low byte of the version word, leaving the rest of the example valid, so only the
    // version can cause the refusal.
    bytes[0] = 2;
    writeBytes(file("v2.kpl"), bytes);
    ColorData list;
    list.GetGroup(list.FindOrAddGroup("kept")).AddEntry(0x123456, "x");
    EXPECT_FALSE(list.LoadFrom(file("v2.kpl")));
    EXPECT_EQ(boxes.size(), 1u);
    ASSERT_EQ(list.groups.size(), 1u);
    EXPECT_EQ(list.groups[0].name, "kept");
    EXPECT_FALSE(list.file);
}

TEST_F(PaletteFileTest, TheExampleCutAtEveryByteFailsCleanly)
{
    // Runs from the empty file to one byte short of the whole. The boxes are cleared in each round
    // because each failure adds exactly one.
    for (qsizetype n = 0; n < workedExample.size(); ++n) {
        writeBytes(file("cut.kpl"), workedExample.left(n));
        boxes.clear();
        ColorData list;
        EXPECT_FALSE(list.LoadFrom(file("cut.kpl"))) << n;
        EXPECT_EQ(boxes.size(), 1u) << n;
        EXPECT_FALSE(list.file) << n;
    }
}

TEST_F(PaletteFileTest, HostileCountsAreRefusedBeforeAllocating)
{
    // A group count of 2^31 - 1, a negative one, and an entry count far
    // past the bytes left.
    for (const char* hex : {"0100ffffff7f", "0100ffffffff", "010001000000ffffff7ffffeff0141"}) {
        writeBytes(file("h.kpl"), QByteArray::fromHex(hex));
        ColorData list;
        list.LoadFrom(file("h.kpl"));
        // No group may be left behind, not even "A" of the third input, whose name is complete but
        // whose entries cannot follow.
        EXPECT_TRUE(list.groups.empty()) << hex;
    }
}

TEST_F(PaletteFileTest, ArchiveMergesSkipsAndMasks)
{
    ColorData source;
    ColorGroup& a = source.GetGroup(source.FindOrAddGroup("A"));
    a.AddEntry(0x112233, "same");
    a.AddEntry(0x7F445566, "flagged"); // stored whole, read masked
    a.AddEntry(0x00FFFF00, "reserved");
    a.AddEntry(0x010101, "");
    source.FindOrAddGroup("empty");
    // A group without a name is not taken over, although its entry is valid.
    source.GetGroup(source.FindOrAddGroup("")).AddEntry(0x020202, "nameless group");
    ASSERT_TRUE(source.SaveTo(file("m.kpl")));

    ColorData list;
    list.GetGroup(list.FindOrAddGroup("A")).AddEntry(0x112233, "same");
    ASSERT_TRUE(list.LoadFrom(file("m.kpl")));
    // Of the source only "flagged" arrives, as 0x445566. "same" is already in group A, the
    // reserved colour and the nameless entry are skipped, and neither the empty nor the nameless
    // group is created.
    ASSERT_EQ(list.groups.size(), 1u);
    ASSERT_EQ(list.groups[0].entries.size(), 2u);
    EXPECT_EQ(list.groups[0].entries[1].color, 0x445566u);
    EXPECT_EQ(list.groups[0].entries[1].name, "flagged");
}

TEST_F(PaletteFileTest, ShorterOverLongerLeavesExactlyTheNewBytes)
{
    for (const char* name : {"s.kpl", "s.csv"}) {
        ColorData longer;
        ColorGroup& g = longer.GetGroup(longer.FindOrAddGroup("g"));
        for (int i = 0; i < 50; ++i)
            g.AddEntry(0x100000 + std::uint32_t(i), QString::number(i));
        ASSERT_TRUE(longer.SaveTo(file(name)));
        ColorData shorter;
        shorter.GetGroup(shorter.FindOrAddGroup("A")).AddEntry(0x332211, "B");
        // Saves over the 50-entry file at the same path. Without truncation the old tail would
        // remain behind the new bytes. The CSV holds the colour's hex value, 332211, where the
        // archive stores the bytes 11 22 33 00.
        ASSERT_TRUE(shorter.SaveTo(file(name)));
        if (QByteArray(name).endsWith("kpl"))
            EXPECT_EQ(bytesOf(file(name)), workedExample);
        else
            EXPECT_EQ(bytesOf(file(name)), QByteArray("\"A\",\"B\",\"332211\"\r\n"));
    }
}

TEST_F(PaletteFileTest, CsvLines)
{
    struct Case {
        const char* content;
        const char* expected; // "group|name|colour;" per entry read
        bool ok;
    };
    // A line has a group, a name and a hex colour of at most 24 bits; with two fields the group
    // becomes "(no title)". A wrong field count or a bad colour ends the read, keeping the entries
    // before it: after "onefield" the valid last line is not read. Blank lines, reserved colours,
    // empty names and duplicates are skipped without failing. The last three rows give the same
    // name as UTF-8 with a byte order mark, UTF-8 without one, and CP932.
    const Case cases[] = {
        {"\"g\",\"n\",\"12ab\"\r\n", "g|n|12ab;", true},
        {"g,n,0x12ab\n", "g|n|12ab;", true},
        {"n,123456\n", "(no title)|n|123456;", true},
        {"g,n,123456\n\n\ng,m,654321", "g|n|123456;g|m|654321;", true},
        {"g,n,123456\nonefield\ng,m,654321\n", "g|n|123456;", false},
        {"g,n,123456\na,b,c,d\n", "g|n|123456;", false},
        {"g,n,123456\ng,m,1000000\n", "g|n|123456;", false},
        {"g,n,123456\ng,m,\n", "g|n|123456;", false},
        {"g,n,ffffff\ng,m,000000\ng,k,010203\n", "g|k|10203;", true},
        {",n,123456\ng,,123456\n", "", true},
        {"g,n,123456\ng,n,123456\n", "g|n|123456;", true},
        {"\xEF\xBB\xBFg,\xE8\x82\x8C,123456\r\n", "g|肌|123456;", true},
        {"g,\xE8\x82\x8C,123456\n", "g|肌|123456;", true},
        {"g,\x94\xA7,123456\n", "g|肌|123456;", true},
    };
    for (const Case& c : cases) {
        writeBytes(file("l.csv"), c.content);
        boxes.clear();
        ColorData list;
        EXPECT_EQ(list.LoadFrom(file("l.csv")), c.ok) << c.content;
        QString got;
        // The hex number is not padded, so the colour 010203 shows up as "10203" in the expected
        // text.
        for (const ColorGroup& group : list.groups)
            for (const ColorEntry& entry : group.entries)
                got += group.name + u'|' + entry.name + u'|' + QString::number(entry.color, 16) + u';';
        EXPECT_EQ(got, QString::fromUtf8(c.expected)) << c.content;
        EXPECT_EQ(boxes.size(), c.ok ? 0u : 1u) << c.content;
    }
    // White is read while it is the transparent colour.
    transparentColor = PaletteColor(0x00FFFFFF);
    writeBytes(file("w.csv"), "g,n,ffffff\n");
    ColorData white;
    ASSERT_TRUE(white.LoadFrom(file("w.csv")));
    EXPECT_EQ(white.groups.size(), 1u);
}

TEST_F(PaletteFileTest, CsvWritesQuotedFieldsAndTwentyFourBits)
{
    ColorData list;
    ColorGroup& g = list.GetGroup(list.FindOrAddGroup("g"));
    g.AddEntry(0x12ab, "n");
    g.AddEntry(0x01123456, "flag dropped");
    list.FindOrAddGroup("empty");
    ASSERT_TRUE(list.SaveTo(file("w.csv")));
    // The colour is written without leading zeros and cut to 24 bits, so 0x01123456 becomes
    // 123456. A group without entries leaves no line and thus does not survive a CSV round trip.
    EXPECT_EQ(bytesOf(file("w.csv")), QByteArray("\"g\",\"n\",\"12ab\"\r\n\"g\",\"flag dropped\",\"123456\"\r\n"));
    ColorData empty;
    ASSERT_TRUE(empty.SaveTo(file("e.csv")));
    EXPECT_TRUE(bytesOf(file("e.csv")).isEmpty());
}

TEST_F(PaletteFileTest, AwkwardNamesRoundTripInBothForms)
{
    // Each name has characters that matter to the CSV form. Written bare, "a,b" would split its
    // line into four fields and end the read.
    const QString names[] = {"a,b", "say \"hi\"", "\"", ",,,", "ends\"", "肌色 (明)"};
    for (const char* path : {"r.csv", "r.kpl"}) {
        ColorData list;
        ColorGroup& g = list.GetGroup(list.FindOrAddGroup("g,\"x\""));
        std::uint32_t color = 0x102030;
        for (const QString& name : names)
            g.AddEntry(color++, name);
        ASSERT_TRUE(list.SaveTo(file(path)));
        ColorData back;
        ASSERT_TRUE(back.LoadFrom(file(path))) << path;
        ASSERT_EQ(back.groups.size(), 1u) << path;
        EXPECT_EQ(back.groups[0].name, "g,\"x\"") << path;
        ASSERT_EQ(back.groups[0].entries.size(), std::size(names)) << path;
        for (std::size_t i = 0; i < std::size(names); ++i)
            EXPECT_EQ(back.groups[0].entries[i].name, names[i]) << path;
    }
}

TEST_F(PaletteFileTest, CsvKeepsTheEncodingItWasReadIn)
{
    writeBytes(file("u.csv"), "\xEF\xBB\xBFg,\xE8\x82\x8C,123456\r\n");
    ColorData list;
    list.path = file("u.csv");
    ASSERT_TRUE(list.Reload());
    list.GetGroup(0).AddEntry(0x654321, "x");
    list.modified = true;
    // Takes the time from the file itself, so the list and the file agree on it when the save
    // runs.
    list.lastWriteTime = fos::last_write_time(list.path);
    ASSERT_TRUE(list.SaveIfModified());
    // The byte order mark read by Reload is written back. The line that was read without quotes
    // gets them, since the whole file is written anew.
    EXPECT_EQ(bytesOf(file("u.csv")),
              QByteArray("\xEF\xBB\xBF\"g\",\"\xE8\x82\x8C\",\"123456\"\r\n\"g\",\"x\",\"654321\"\r\n"));
}

TEST_F(PaletteFileTest, AnOversizedCsvLineStopsTheRead)
{
    QByteArray bytes = "g,n,123456\n";
    // The 71680 letters make this line longer than the reader accepts, although its three fields
    // are well formed. The entry read before it stays in the list.
    bytes += "g," + QByteArray(70 * 1024, 'x') + ",123456\n";
    writeBytes(file("big.csv"), bytes);
    ColorData list;
    EXPECT_FALSE(list.LoadFrom(file("big.csv")));
    EXPECT_EQ(list.groups.size(), 1u);
}
