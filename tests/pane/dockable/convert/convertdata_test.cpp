// Conversion tables: the table file (its bytes, the read rules, failures),
// the row and table edits with their colour and check rules, the options
// and the undo history.
#include "convert_fixture.h"

#include <QtEndian>

#include <array>

using namespace ConvertTest;

namespace {

struct FileRow {
    std::uint32_t from, to, fromCheck, pairCheck;
};

QByteArray u16(std::uint16_t v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray u32(std::uint32_t v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A table file: version, count, rows, then the six option words unless
// options is empty.
QByteArray tableFile(std::uint16_t version, std::uint32_t count, const std::vector<FileRow>& rows,
                     std::vector<std::uint16_t> options = {0, 1, 0, 0, 0, 1})
{
    QByteArray b = u16(version) + u32(count);
    for (const FileRow& r : rows)
        b += u32(r.from) + u32(r.to) + u32(r.fromCheck) + u32(r.pairCheck);
    for (std::uint16_t o : options)
        b += u16(o);
    return b;
}

class ConvertTableFile : public ConvertFixture {
protected:
    fos::wpath_class file(const char* name = "t.tolmi_convert") const { return root() / name; }
};

} // namespace

TEST_F(ConvertTableFile, SavedTableIsEighteenPlusSixteenBytesARowAndReadsBackTheSame)
{
    ConvertData data(nullptr, 2);
    ASSERT_TRUE(data.NewTable());
    data.table.Clear();
    data.table.AddRow(0x123456, noTableColor, true, false);
    data.table.AddRow(0x00FEFE, 0x010203, false, true);
    data.table.AddEmptyRow();
    data.SetTargetMode(3);
    data.SetBorderWidth(4);
    data.SetOutputToOtherCel(true);
    data.SetOutputWhenNoMatch(true);
    ASSERT_TRUE(data.SaveAs(file()));
    EXPECT_FALSE(data.modified);

    const QByteArray bytes = readBytes(file());
    EXPECT_EQ(bytes.size(), 18 + 16 * 3);
    EXPECT_EQ(bytes,
              tableFile(1, 3,
                        {{0x123456, 0xFFFFFFFF, 1, 0}, {0x00FEFE, 0x010203, 0, 1}, {0xFFFFFFFF, 0xFFFFFFFF, 0, 0}},
                        {3, 4, 1, 1, 0, 1}));

    ConvertData back(nullptr, 2);
    ASSERT_TRUE(back.Open(file()));
    EXPECT_EQ(back.table, data.table);
    EXPECT_EQ(back.targetMode, 3);
    EXPECT_EQ(back.borderWidth, 4u);
    EXPECT_TRUE(back.outputToOtherCel);
    EXPECT_TRUE(back.outputWhenNoMatch);
    EXPECT_FALSE(back.saveAndCloseViews);
    EXPECT_EQ(back.path, file());
    EXPECT_FALSE(back.modified);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ConvertTableFile, ReadCases)
{
    const std::uint32_t none = 0xFFFFFFFF;
    struct Case {
        const char* name;
        QByteArray bytes;
        bool tablesOnly;
        bool result;
        unsigned message; // 0: none (a failed read still reports through the ladder)
        std::vector<ConvertRow> rows;
        int targetMode;
        std::uint32_t borderWidth;
        bool toOther, whenNoMatch, saveClose;
    };
    const ConvertRow empty;
    const std::vector<Case> cases = {
        {"version 2", tableFile(2, 1, {{0x10, none, 1, 0}}), false, false, 6370, {}, 0, 1, false, false, false},
        {"0xFF000000 is black, other top bytes cleared",
         tableFile(1, 2, {{0xFF000000, none, 1, 0}, {0x7F123456, none, 1, 0}}),
         false,
         true,
         0,
         {ConvertRow(0, noTableColor, true, false), ConvertRow(0x123456, noTableColor, true, false)},
         0,
         1,
         false,
         false,
         false},
        {"two no-colours give a default row whatever the checks",
         tableFile(1, 1, {{none, none, 1, 1}}),
         false,
         true,
         0,
         {empty},
         0,
         1,
         false,
         false,
         false},
        {"a repeated from colour is skipped",
         tableFile(1, 2, {{0x20, 0x30, 1, 1}, {0x20, 0x40, 1, 1}}),
         false,
         true,
         0,
         {ConvertRow(0x20, 0x30, true, true)},
         0,
         1,
         false,
         false,
         false},
        {"check value 2 is off, a to colour alone has no marks",
         tableFile(1, 2, {{0x20, none, 2, 0}, {none, 0x30, 1, 1}}),
         false,
         true,
         0,
         {ConvertRow(0x20, noTableColor, false, false), ConvertRow(noTableColor, 0x30, false, false)},
         0,
         1,
         false,
         false,
         false},
        {"limits keep the value",
         tableFile(1, 0, {}, {5, 10, 0, 0, 0, 1}),
         false,
         true,
         0,
         {},
         0,
         1,
         false,
         false,
         false},
        {"values inside the limits are taken",
         tableFile(1, 0, {}, {4, 9, 0, 1, 1, 1}),
         false,
         true,
         0,
         {},
         4,
         9,
         false,
         true,
         true},
        {"both options 1: save and close off",
         tableFile(1, 0, {}, {2, 0, 1, 0, 1, 1}),
         false,
         true,
         0,
         {},
         2,
         0,
         true,
         false,
         false},
        {"truncated in a row keeps the rows before",
         tableFile(1, 2, {{0x20, none, 1, 0}}, {}) + u32(0x30),
         false,
         false,
         0,
         {ConvertRow(0x20, noTableColor, true, false)},
         0,
         1,
         false,
         false,
         false},
        {"truncated in the options", tableFile(1, 0, {}, {2, 3}), false, false, 0, {}, 0, 1, false, false, false},
        {"a tables-only insert needs no option words",
         tableFile(1, 1, {{0x20, none, 1, 0}}, {}),
         true,
         true,
         0,
         {ConvertRow(0x20, noTableColor, true, false)},
         0,
         1,
         false,
         false,
         false},
        {"a count of 2^32-1 in 40 bytes reads what is there",
         tableFile(1, 0xFFFFFFFF, {{0x20, none, 1, 0}, {0x21, none, 1, 0}}, {0}),
         false,
         false,
         0,
         {ConvertRow(0x20, noTableColor, true, false), ConvertRow(0x21, noTableColor, true, false)},
         0,
         1,
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        writeBytes(file(), c.bytes);
        ConvertData data(nullptr, 1);
        const bool result = c.tablesOnly ? data.InsertTable(file()) : data.Open(file());
        EXPECT_EQ(result, c.result);
        if (c.message) {
            EXPECT_TRUE(saw(c.message));
        }
        if (c.result)
            EXPECT_TRUE(boxes.empty());
        else
            EXPECT_FALSE(boxes.empty());
        EXPECT_EQ(data.table.rows, c.rows);
        EXPECT_EQ(data.targetMode, c.targetMode);
        EXPECT_EQ(data.borderWidth, c.borderWidth);
        EXPECT_EQ(data.outputToOtherCel, c.toOther);
        EXPECT_EQ(data.outputWhenNoMatch, c.whenNoMatch);
        EXPECT_EQ(data.saveAndCloseViews, c.saveClose);
        EXPECT_EQ(data.path.empty(), !(c.result && !c.tablesOnly));
    }
}

TEST_F(ConvertTableFile, InsertAppendsOnlyNewColoursAndKeepsPathAndOptions)
{
    writeBytes(file("other"),
               tableFile(1, 3, {{0x20, 0x21, 1, 1}, {0x30, 0xFFFFFFFF, 1, 0}, {0xFFFFFFFF, 0xFFFFFFFF, 0, 0}},
                         {4, 9, 1, 1, 0, 1}));
    ConvertData data(nullptr, 1);
    data.table.AddRow(0x20, 0x99, true, true);
    data.path = file("mine");
    ASSERT_TRUE(data.InsertTable(file("other")));
    ASSERT_EQ(data.table.count(), 3);
    EXPECT_EQ(data.table.rows[0].toColor, 0x99u);
    EXPECT_EQ(data.table.rows[1].fromColor, 0x30u);
    EXPECT_FALSE(data.table.rows[2].hasFrom);
    EXPECT_EQ(data.table.fromColors, (std::set<std::uint32_t>{0x20, 0x30}));
    EXPECT_EQ(data.path, file("mine"));
    EXPECT_EQ(data.targetMode, 0);
    EXPECT_FALSE(data.outputToOtherCel);
    EXPECT_TRUE(data.modified);
}

TEST_F(ConvertTableFile, MissingFileAndEmptyPathsFailAsTheyShould)
{
    ConvertData data(nullptr, 1);
    EXPECT_FALSE(data.Open(file("missing")));
    EXPECT_TRUE(saw(6369));
    EXPECT_FALSE(data.InsertTable(file("missing")));
    boxes.clear();
    EXPECT_FALSE(data.Open({}));
    EXPECT_FALSE(data.Save());
    EXPECT_FALSE(data.SaveAs({}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ConvertTableFile, FailedSaveKeepsTheOldFileAndTheModifiedFlag)
{
    const QByteArray old = tableFile(1, 1, {{0x20, 0xFFFFFFFF, 1, 0}});
    writeBytes(file(), old);
    ConvertData data(nullptr, 1);
    ASSERT_TRUE(data.Open(file()));
    data.table.AddRow(0x40, 0x41, true, true);
    data.UpdateModified();
    ConvertData::setSaveHook([] { throw std::runtime_error("disk full"); });
    EXPECT_FALSE(data.Save());
    ConvertData::setSaveHook({});
    EXPECT_TRUE(saw(6371));
    EXPECT_TRUE(data.modified);
    EXPECT_EQ(readBytes(file()), old);

    // A path that cannot be created keeps the new path and the flag.
    boxes.clear();
    writeBytes(root() / "plain", "x");
    const fos::wpath_class impossible = root() / "plain" / "t.tolmi_convert";
    EXPECT_FALSE(data.SaveAs(impossible));
    EXPECT_TRUE(saw(6371));
    EXPECT_EQ(data.path, impossible);
    EXPECT_TRUE(data.modified);
}

TEST_F(ConvertTableFile, NewTableAndModifiedRules)
{
    ConvertData data(nullptr, 1);
    data.path = file();
    data.RecordHistory({}, true);
    ASSERT_TRUE(data.NewTable());
    EXPECT_TRUE(data.path.empty());
    EXPECT_EQ(data.table.rows, std::vector<ConvertRow>(10));
    EXPECT_EQ(data.history.Count(), 0);
    EXPECT_FALSE(data.history.CanUndo());
    EXPECT_FALSE(data.modified);
    data.UpdateModified();
    EXPECT_FALSE(data.modified); // untitled and blank
    data.table.SetFromColor(3, 0x123456);
    data.UpdateModified();
    EXPECT_TRUE(data.modified);
    data.table.SetFromColor(3, noTableColor);
    data.path = file();
    data.UpdateModified();
    EXPECT_TRUE(data.modified); // titled: every change counts
}

TEST_F(ConvertTableFile, ConstructionTakesTheKindsSettings)
{
    auto& s = Property::convertPanelSection(2);
    s.targetMode.set(4);
    s.borderWidth.set(7);
    s.outputToOtherCel.set(true);
    s.outputWhenNoMatch.set(true);
    ConvertData data(nullptr, 2);
    EXPECT_EQ(data.section, &s);
    EXPECT_EQ(data.targetMode, 4);
    EXPECT_EQ(data.borderWidth, 7u);
    EXPECT_TRUE(data.outputToOtherCel);
    EXPECT_FALSE(data.outputWhenNoMatch); // never taken from its setting
    EXPECT_EQ(&ConvertData::SectionForKind(7), &Property::convertPanelSection(1));
}

// ---- edits ----

namespace {

class ConvertEdits : public ConvertFixture {};

} // namespace

TEST_F(ConvertEdits, ColourRules)
{
    struct Case {
        const char* name;
        std::uint32_t transparent;
        ConvertRow row;
        bool from; // set the from colour, else the to colour
        std::uint32_t color;
        bool result;
    };
    const ConvertRow from10(0x10, noTableColor, true, false);
    const ConvertRow pair(0x10, 0x20, true, true);
    const std::vector<Case> cases = {
        {"pure red refused", 0xFF000000, ConvertRow(), true, 0x0000FF, false},
        {"almost red taken", 0xFF000000, ConvertRow(), true, 0x0000FE, true},
        {"white refused without the transparent white", 0xFF000000, ConvertRow(), true, 0xFFFFFF, false},
        {"white taken while white is transparent", 0x00FFFFFF, ConvertRow(), true, 0xFFFFFF, true},
        {"black refused even with the transparent white", 0x00FFFFFF, ConvertRow(), false, 0x000000, false},
        {"to equal to from refused", 0xFF000000, from10, false, 0x10, false},
        {"from equal to to refused", 0xFF000000, pair, true, 0x20, false},
        {"no colour on an empty row refused", 0xFF000000, ConvertRow(), true, noTableColor, false},
        {"no colour clears a from colour", 0xFF000000, pair, true, noTableColor, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transparentColor = PaletteColor(c.transparent);
        ConvertRow r = c.row;
        EXPECT_EQ(c.from ? r.SetFromColor(c.color) : r.SetToColor(c.color), c.result);
        if (c.result) {
            EXPECT_EQ(c.from ? r.fromColor : r.toColor, c.color);
            EXPECT_EQ(r.hasFrom, IsTableColor(r.fromColor));
            EXPECT_EQ(r.fromChecked, r.hasFrom);
            EXPECT_EQ(r.pairChecked, r.hasFrom && IsTableColor(r.toColor));
        } else {
            EXPECT_EQ(r, c.row);
        }
    }
}

TEST_F(ConvertEdits, TableKeepsFromColoursUniqueAndInStep)
{
    ConvertTable t;
    t.AddEmptyRow();
    t.AddEmptyRow();
    EXPECT_TRUE(t.SetFromColor(0, 0x10));
    EXPECT_FALSE(t.SetFromColor(1, 0x10)); // another row has it
    EXPECT_TRUE(t.SetFromColor(1, 0x11));
    EXPECT_TRUE(t.SetFromColor(0, 0x12));
    EXPECT_EQ(t.fromColors, (std::set<std::uint32_t>{0x11, 0x12}));
    EXPECT_FALSE(t.SetFromColor(0, noTableColor)); // its to colour is no colour already
    EXPECT_TRUE(t.SetToColorAt(0, 0x40));
    EXPECT_TRUE(t.SetFromColor(0, noTableColor));
    EXPECT_EQ(t.fromColors, (std::set<std::uint32_t>{0x11}));
    EXPECT_FALSE(t.rows[0].hasPair);
    EXPECT_THROW(t.SetFromColor(5, 0x13), std::out_of_range);
    EXPECT_FALSE(t.SetFromColor(5, 0x11)); // the duplicate test comes first
    EXPECT_THROW(t.SetToColorAt(-1, 0x13), std::out_of_range);

    EXPECT_EQ(t.AddRow(0x11, 0x20, true, true), -1);
    EXPECT_EQ(t.AddRow(noTableColor, noTableColor, true, true), 2);
    EXPECT_EQ(t.AddRow(noTableColor, noTableColor, true, true), 3);
    EXPECT_EQ(t.AddColor(0x11, true), -1);
    EXPECT_EQ(t.AddColor(noTableColor, true), 4);
    EXPECT_EQ(t.AddColor(noTableColor, true), 5);
    EXPECT_EQ(t.AddColor(0x30, false), 6);
    EXPECT_FALSE(t.rows[6].fromChecked);
    EXPECT_EQ(t.IndexOfFrom(0x30), 6);
    EXPECT_EQ(t.IndexOfFrom(0x31), -1);

    EXPECT_TRUE(t.DeleteRow(1));
    EXPECT_EQ(t.fromColors, (std::set<std::uint32_t>{0x30}));
    EXPECT_FALSE(t.DeleteRow(-1));
    EXPECT_FALSE(t.DeleteRow(t.count()));
    const ConvertTable before = t;
    EXPECT_TRUE(t.SwapRows(0, 0));
    EXPECT_EQ(t, before);
    EXPECT_FALSE(t.SwapRows(0, t.count()));
    EXPECT_TRUE(t.SwapRows(0, t.count() - 1));
    EXPECT_EQ(t.rows.front().fromColor, 0x30u);
    t.InsertEmptyRow(-1);
    t.InsertEmptyRow(t.count());
    t.InsertEmptyRow(0);
    EXPECT_EQ(t.count(), before.count() + 3);
    EXPECT_FALSE(t.rows.front().hasFrom);
    EXPECT_TRUE(ConvertTable().Clear() == false);
    EXPECT_TRUE(t.Clear());
    EXPECT_TRUE(t.IsBlank());
}

TEST_F(ConvertEdits, CheckMarksFollowTheColoursAndTheKind)
{
    ConvertData replace(nullptr, 1);
    replace.table.AddRow(0x10, 0x20, true, true);
    replace.table.AddRow(0x11, noTableColor, true, true);
    replace.table.AddEmptyRow();
    const ConvertRow r1 = replace.table.rows[1];
    EXPECT_TRUE(r1.hasFrom && r1.fromChecked && !r1.hasPair && !r1.pairChecked);

    EXPECT_TRUE(replace.SetRowCheck(0, false));
    EXPECT_FALSE(replace.table.rows[0].pairChecked);
    EXPECT_TRUE(replace.table.rows[0].fromChecked); // the search mark stays
    EXPECT_FALSE(replace.SetRowCheck(1, true));     // no pair to check
    EXPECT_FALSE(replace.SetRowCheck(2, true));
    EXPECT_FALSE(replace.table.rows[2].fromChecked);
    EXPECT_THROW(replace.SetRowCheck(3, true), std::out_of_range);

    ConvertTable::ColorSet colours;
    EXPECT_FALSE(replace.GetColorSet(colours)); // replace reads pairChecked only
    EXPECT_TRUE(replace.SetRowCheck(0, true));
    EXPECT_TRUE(replace.GetColorSet(colours));
    EXPECT_EQ(colours, (ConvertTable::ColorSet{0x10}));
    ConvertTable::ReplaceMap map;
    EXPECT_TRUE(replace.table.GetReplaceMap(map));
    EXPECT_EQ(map, (ConvertTable::ReplaceMap{{0x10, 0x20}}));

    ConvertData extract(nullptr, 2);
    extract.table = replace.table;
    EXPECT_TRUE(extract.GetColorSet(colours)); // fromChecked, pairChecked ignored
    EXPECT_EQ(colours, (ConvertTable::ColorSet{0x10, 0x11}));
    EXPECT_EQ(&extract.RowCheck(1), &extract.table.rows[1].fromChecked);
    EXPECT_EQ(&replace.RowUsable(1), &replace.table.rows[1].hasPair);
}

TEST_F(ConvertEdits, OptionRules)
{
    ConvertData search(nullptr, 0);
    search.SetOutputToOtherCel(true);
    search.SetSaveAndCloseViews(true);
    search.SetOutputWhenNoMatch(true);
    EXPECT_FALSE(search.outputToOtherCel || search.saveAndCloseViews || search.outputWhenNoMatch);
    EXPECT_FALSE(search.SetBorderWidth(3));
    EXPECT_EQ(&search.SaveAndCloseOption(), &search.alwaysOff);

    ConvertData extract(nullptr, 2);
    auto& s = *extract.section;
    extract.SetOutputWhenNoMatch(true); // off while not to other cels
    EXPECT_FALSE(extract.outputWhenNoMatch);
    extract.SetSaveAndCloseViews(true);
    extract.SetOutputToOtherCel(true);
    EXPECT_TRUE(extract.outputToOtherCel);
    EXPECT_FALSE(extract.saveAndCloseViews);
    EXPECT_TRUE(s.outputToOtherCel.get());
    EXPECT_FALSE(s.saveAndCloseViews.get());
    extract.SetOutputWhenNoMatch(true);
    EXPECT_TRUE(extract.outputWhenNoMatch);
    EXPECT_TRUE(s.outputWhenNoMatch.get());
    extract.SetOutputToOtherCel(false); // turning one off leaves the other
    EXPECT_FALSE(extract.saveAndCloseViews);
    extract.SetSaveAndCloseViews(true);
    EXPECT_TRUE(s.saveAndCloseViews.get());

    EXPECT_EQ(&extract.OutputToOtherCelOption(), &extract.alwaysOff); // target mode 0
    extract.targetMode = 2;
    EXPECT_EQ(&extract.OutputToOtherCelOption(), &extract.outputToOtherCel);

    EXPECT_TRUE(extract.SetBorderWidth(9));
    EXPECT_EQ(s.borderWidth.get(), 9u);
    EXPECT_FALSE(extract.SetBorderWidth(9));
    EXPECT_FALSE(extract.SetBorderWidth(10));
    EXPECT_EQ(extract.borderWidth, 9u);
    ConvertData replace(nullptr, 1);
    EXPECT_FALSE(replace.SetBorderWidth(2));

    extract.SetSecondSplit(2.0f);
    EXPECT_FLOAT_EQ(s.secondSplit.get(), 0.9f);
}

TEST_F(ConvertEdits, HistoryPushUndoRedoWithSelections)
{
    ConvertData data(nullptr, 1);
    data.NewTable();
    data.RecordHistory({0}, false); // an empty history: step 0
    EXPECT_EQ(data.history.CurrentIndex(), 0);
    data.RecordHistory({1}, false); // replaces the current step's selection
    EXPECT_EQ(data.history.Count(), 1);
    for (std::uint32_t c : {0x10u, 0x11u, 0x12u}) {
        data.table.SetFromColor(std::int32_t(c - 0x10), c);
        data.RecordHistory({std::int32_t(c - 0x10)}, true);
    }
    EXPECT_EQ(data.history.Count(), 4);
    EXPECT_EQ(data.UndoTable(), (std::set<std::int32_t>{1}));
    EXPECT_EQ(data.UndoTable(), (std::set<std::int32_t>{0}));
    EXPECT_EQ(data.table.fromColors, (std::set<std::uint32_t>{0x10}));
    EXPECT_EQ(data.RedoTable(), (std::set<std::int32_t>{1}));
    EXPECT_EQ(data.table.fromColors, (std::set<std::uint32_t>{0x10, 0x11}));
    EXPECT_TRUE(data.modified);
    data.UndoTable();
    // A new step after two undos drops the two that could be redone.
    data.table.SetFromColor(5, 0x20);
    data.RecordHistory({5}, true);
    EXPECT_EQ(data.history.Count(), 3);
    EXPECT_FALSE(data.history.CanRedo());
    EXPECT_EQ(data.UndoTable(), (std::set<std::int32_t>{0}));
    EXPECT_EQ(data.table.fromColors, (std::set<std::uint32_t>{0x10}));
    data.Reset();
    EXPECT_FALSE(data.history.CanUndo());
    EXPECT_FALSE(data.history.CanRedo());
}
