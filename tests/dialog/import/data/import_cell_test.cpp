/*
 * Checks ImportCell, its entries and the small tables beside them without a dialog. Cells are
 * built by hand and then renamed, filled, trimmed, searched and emptied, with entry indexes
 * counting from 0 and drawing numbers from 1. Links are stored as cell index to a set of entry or
 * parent indexes, so an insertion or removal in one place has to renumber the links elsewhere. The
 * last groups send a cell through an INI store and back, and exercise the vendor list, which is
 * state shared by the whole process.
 */
#include "dialog/import/data/import_cell.h"

#include "../import_test_support.h"

#include "common/cut/cut_path.h"
#include "common/property/main.h"
#include "common/property/property_io.h"
#include "common/property/settings_store_ini.h"
#include "common/strings/string_table.h"

#include <gtest/gtest.h>

using namespace Kestrova;

namespace {

// Appends the entries directly instead of through InsertEntries, so the flags are exactly those
// given and no switch or limit alters them. Flag 8 makes an entry continue the number before it
// with a suffix letter.
ImportCell cellWithFlags(const ImportSwitches& sw, std::initializer_list<std::uint32_t> flags)
{
    ImportCell c(QStringLiteral("A"), sw);
    for (const std::uint32_t f : flags)
        c.entries.emplace_back(f);
    return c;
}

// The call's parentheses keep the commas of a brace list from splitting a macro argument, so
// EXPECT_EQ can take a set written in place.
std::set<std::int32_t> S(std::initializer_list<std::int32_t> v) { return v; }

} // namespace

TEST(ImportCell, NamesLoseInvalidCharactersAndDeviceNames)
{
    ImportSwitches sw;
    EXPECT_EQ(ImportCell(QStringLiteral("A*B"), sw).name, QStringLiteral("AB"));
    // "." would start a take extension; leading dots would hide a folder.
    EXPECT_EQ(ImportCell(QStringLiteral("A.R2"), sw).name, QStringLiteral("AR2"));
    // Nothing is left once both dots are dropped. "con" below is a reserved Windows device name in
    // any letter case, so there the whole name goes, not single characters.
    EXPECT_EQ(ImportCell(QStringLiteral(".."), sw).name, QString());
    EXPECT_EQ(ImportCell(QStringLiteral(" x"), sw).name, QStringLiteral("x"));
    EXPECT_EQ(ImportCell(QStringLiteral("con"), sw).name, QString());
}

TEST(ImportCell, InsertionRespectsTheLimitAndTheLineSwitch)
{
    ImportSwitches sw;
    ImportCell c(QStringLiteral("A"), sw);
    EXPECT_EQ(c.InsertEntries(0, 1), 1);
    EXPECT_EQ(c.entries[0].flags, 3u);
    // The cell notices this change although it was built earlier, so it refers to the caller's
    // switches rather than to a copy, and sw has to outlive it. New entries then get flag 2
    // (paint) alone instead of 1 | 2.
    sw.withLineImages = false;
    EXPECT_EQ(c.InsertEntries(99, 1), 1); // beyond the end appends
    EXPECT_EQ(c.entries[1].flags, 2u);
    EXPECT_EQ(c.InsertEntries(-1, 3), 0);
    EXPECT_EQ(c.InsertEntries(0, 0), 0);

    // With two places left, a request for 5 is cut to 2 and the next one gets 0. The return value
    // is the number really inserted, which callers must use instead of the number they asked for.
    c.entries.resize(std::size_t(key_CellNoMax - 2));
    EXPECT_EQ(c.InsertEntries(0, 5), 2);
    EXPECT_EQ(c.InsertEntries(0, 1), 0);
    c.entries.resize(std::size_t(key_CellNoMax - 2));
    QString message;
    // Unlike InsertEntries, this check is all or nothing: 5 do not fit into 2 places, so it fails.
    // The message takes the cell name, the present count, the wanted count and the limit, in that
    // order.
    EXPECT_FALSE(c.CheckEntryRoom(5, message));
    EXPECT_EQ(message, FormatString(LoadStringToWstr(9717), {QStringLiteral("A"), QString::number(key_CellNoMax - 2),
                                                             QStringLiteral("5"), QString::number(key_CellNoMax)}));
    EXPECT_EQ(c.InsertParents(0, 60), importParentLimit);
}

TEST(ImportCell, NumberedLookupTable)
{
    ImportSwitches sw;
    // The number counts from 0 and letter 0 stands for the plain number. On a miss, index is the
    // place where the entry would have to go.
    struct Case {
        std::initializer_list<std::uint32_t> flags;
        std::int32_t number;
        char16_t letter;
        bool found;
        std::int32_t index, reachedNumber;
        char16_t reachedLetter;
    };
    // Flags {0, 8, 8, 0} read as 0, 0a, 0b, 1. Asking for 0c therefore misses at index 3, in front
    // of number 1, and asking for 5 misses at index 4, the end. A list that begins with flag 8
    // starts at 0a, so plain 0 is not found there and belongs at index 0.
    const Case cases[] = {
        {{0, 8, 8, 0}, 0, 0, true, 0, 0, 0},
        {{0, 8, 8, 0}, 0, u'a', true, 1, 0, u'a'},
        {{0, 8, 8, 0}, 0, u'b', true, 2, 0, u'b'},
        {{0, 8, 8, 0}, 1, 0, true, 3, 1, 0},
        {{0, 8, 8, 0}, 0, u'c', false, 3, 0, u'c'},
        {{0, 8, 8, 0}, 5, 0, false, 4, 1, 0},
        {{8, 8}, 0, u'a', true, 0, 0, u'a'},
        {{8, 8}, 0, 0, false, 0, 0, 0},
        {{8, 8}, 1, 0, false, 2, 1, 0},
        {{}, 0, 0, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const ImportCell cell = cellWithFlags(sw, c.flags);
        // The start values occur in no expected result, so an output the call leaves unwritten
        // fails the case.
        std::int32_t index = -1, reached = -1;
        char16_t letter = 1;
        EXPECT_EQ(cell.FindNumberedEntry(index, reached, letter, c.number, c.letter), c.found);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(reached, c.reachedNumber);
        EXPECT_EQ(letter, c.reachedLetter);
    }
    std::int32_t index = 7;
    // Entry 0a exists, but letters are compared with their case. On a miss HasNumberedEntry leaves
    // the caller's index alone, unlike FindNumberedEntry.
    EXPECT_FALSE(cellWithFlags(sw, {0, 8}).HasNumberedEntry(index, 0, u'A'));
    EXPECT_EQ(index, 7);
}

TEST(ImportCell, SuffixRunsAreCutToTheLetters)
{
    ImportSwitches sw;
    // The distance between the letters is one less than their count: a to z gives 25 for 26
    // letters. The run below has span + 3 entries, two more than there are letters.
    const int span = LastSuffixLetter() - FirstSuffixLetter();
    ImportCell c(QStringLiteral("A"), sw);
    c.entries.emplace_back(0u);
    for (int i = 0; i < span + 3; ++i)
        c.entries.emplace_back(8u);
    c.entries.emplace_back(0u);
    c.entries.emplace_back(8u);
    // Entries 1 to span + 1 use up the letters; the two behind them lose flag 8 and become numbers
    // 2 and 3. The plain entry after them is 4, which makes the last one 4 with the first letter.
    c.LimitSuffixRuns();
    for (int i = 1; i <= span + 1; ++i)
        EXPECT_EQ(c.entries[std::size_t(i)].flags, 8u) << i;
    EXPECT_EQ(c.entries[std::size_t(span + 2)].flags, 0u);
    EXPECT_EQ(c.entries[std::size_t(span + 3)].flags, 0u);
    EXPECT_EQ(c.entries.back().flags, 8u);                             // a run of its own
    EXPECT_EQ(c.DrawingNumber(std::int32_t(c.entries.size()) - 1), 4); // the two cut entries number on
    EXPECT_EQ(c.DrawingLetter(std::int32_t(c.entries.size()) - 1), FirstSuffixLetter());
}

TEST(ImportCell, RemovalTakesTheLargestFirst)
{
    ImportSwitches sw;
    ImportCell c(QStringLiteral("A"), sw);
    c.InsertEntries(0, 5);
    for (int i = 0; i < 5; ++i)
        c.entries[std::size_t(i)].source.path = fos::wpath_class(QStringLiteral("/s/%1.png").arg(i));
    c.entries[1].source.path.clear();
    std::vector<ImportFileRef> removed;
    // Index 7 is past the end and is ignored, and entry 1 has no file, so only the file of entry 3
    // comes back. If 1 were erased before 3, index 3 would by then mean the entry of 4.png.
    c.RemoveEntries(removed, {3, 1, 7});
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].path, fos::wpath_class("/s/3.png"));
    ASSERT_EQ(c.entries.size(), 3u);
    EXPECT_EQ(c.entries[2].source.path, fos::wpath_class("/s/4.png"));
}

TEST(ImportCellEntry, LinkOperationsTable)
{
    ImportCellEntry e;
    e.cellLinks = {{1, S({1, 2, 3, 6})}};
    // Entries 2 and 5 of cell 1 are gone: link 2 is dropped, 3 has one removed entry below it and
    // becomes 2, and 6 has two and becomes 4.
    e.RenumberCellLinks(1, {2, 5});
    EXPECT_EQ(e.cellLinks[1], S({1, 2, 4}));
    e.RenumberCellLinks(1, {});
    EXPECT_EQ(e.cellLinks[1], S({1, 2, 4}));

    e.cellLinks = {{0, S({0, 2, 5})}};
    // Three entries inserted at 2 move the links from 2 upward: 2 to 5 and 5 to 8, while 0 stays.
    e.ShiftCellLinks(0, 2, 3);
    EXPECT_EQ(e.cellLinks[0], S({0, 5, 8}));
    e.ShiftCellLinks(4, 0, 3); // a missing key changes nothing
    EXPECT_EQ(e.cellLinks.size(), 1u);

    e.parentLinks = {{0, S({1})}, {1, S({2})}, {3, S({4})}};
    // The key is a cell index, so removing cell 1 erases its key and moves key 3 down to 2. The
    // values are untouched.
    e.DropParentIndex(1);
    EXPECT_EQ(e.parentLinks, (ImportLinkMap{{0, S({1})}, {2, S({4})}}));

    // Taking the last link away erases the key as well, so an empty set does not linger.
    e.RemoveParentLink(2, 4);
    EXPECT_FALSE(e.parentLinks.count(2));
    e.RemoveParentLink(0, 9);
    EXPECT_TRUE(e.parentLinks.count(0));

    e.cellLinks = {{0, S({0, 3})}, {1, S({7})}, {5, S({0})}};
    // The first list holds the entry counts by cell. Cell 0 has 2 entries, so link 3 goes; cell 1
    // has 5, so link 7 goes but its key stays with an empty set; cell 5 does not exist and loses
    // its key.
    e.DropDanglingLinks({2, 5}, {0, 0});
    EXPECT_EQ(e.cellLinks, (ImportLinkMap{{0, S({0})}, {1, {}}}));
}

TEST(ImportCellEntry, LinkLinesTable)
{
    // A field counts only once a comma closes it, so "3,1,2" loses the 2 and "7" yields nothing. A
    // bad key rejects the line, a bad value is skipped alone, and leading digits are enough:
    // "2x,5y," reads as 2 and 5.
    const struct {
        const char* line;
        ImportLinkMap want;
    } cases[] = {
        {"3,1,2", {{3, S({1})}}},      {"2,", {{2, {}}}},         {",1,", {}}, {"x,1,", {}}, {"-1,2,", {}},
        {"2,a,3,-4,,", {{2, S({3})}}}, {"2x,5y,", {{2, S({5})}}}, {"", {}},    {"7", {}},
    };
    for (const auto& c : cases) {
        ImportLinkMap map;
        ParseLinkLine(map, QString::fromUtf8(c.line));
        EXPECT_EQ(map, c.want) << c.line;
    }
}

TEST(ImportCell, KeysRoundTripAndSetTheCompositeFlag)
{
    ImportTest::Scratch scratch;
    Property::SettingsStoreINI store(scratch.path(QStringLiteral("s.ini")), Property::SettingsStoreINI::Write,
                                     QStringLiteral("S"), Kestrova::File::Bound::usersOwnFile());
    Property::IO io(QStringLiteral("S"));
    ASSERT_TRUE(io.create(store));

    ImportSwitches sw;
    ImportCell c(QStringLiteral("A"), sw);
    c.InsertEntries(0, 2);
    c.entries[0].source = {fos::wpath_class("/scan/a1.png"), 0};
    c.entries[0].cellLinks = {{1, S({0, 2})}, {4, {}}};
    c.entries[1].parentLinks = {{0, S({0})}};
    c.InsertParents(0, 1);
    c.parents[0] = {fos::wpath_class("/scan/bg.png"), -1};
    c.WriteKeys(io, store, QStringLiteral("data0"));

    const auto value = [&](const char* key) { return store.value(QStringLiteral("S"), QString::fromUtf8(key)); };
    EXPECT_EQ(value("data0.cell"), QStringLiteral("2"));
    EXPECT_EQ(value("data0.cell0.cell_list"), QStringLiteral("2"));
    // One text per linked cell: the cell index, then the entry indexes, each closed by a comma. A
    // link set without entries still writes its key, as in "4,", while an entry without links
    // writes no count at all.
    EXPECT_EQ(value("data0.cell0.cell_list0"), QStringLiteral("1,0,2,"));
    EXPECT_EQ(value("data0.cell0.cell_list1"), QStringLiteral("4,"));
    EXPECT_FALSE(value("data0.cell1.cell_list"));
    EXPECT_FALSE(value("data0.cell0.parent_list"));

    ImportCell back(QStringLiteral("A"), sw);
    back.ReadKeys(io, store, QStringLiteral("data0"));
    ASSERT_EQ(back.entries.size(), 2u);
    EXPECT_EQ(back.entries[0].source, c.entries[0].source);
    EXPECT_EQ(back.entries[0].cellLinks, c.entries[0].cellLinks);
    // Written with flags 3 but read back as 7: the reader adds flag 4 to an entry that has cell
    // links or parent links.
    EXPECT_EQ(back.entries[0].flags, 7u);
    EXPECT_EQ(back.entries[1].flags, 7u);
    EXPECT_EQ(back.entries[1].parentLinks, c.entries[1].parentLinks);
    EXPECT_EQ(back.parents, c.parents);

    // An empty cell writes nothing and reads back empty.
    ImportCell empty(QStringLiteral("B"), sw);
    empty.WriteKeys(io, store, QStringLiteral("data1"));
    EXPECT_FALSE(value("data1.cell"));
    EXPECT_FALSE(value("data1.parent"));
    // The same object is read again on purpose: its two entries and its parent have to be cleared,
    // not merely left when the keys are absent.
    back.ReadKeys(io, store, QStringLiteral("data1"));
    EXPECT_TRUE(back.entries.empty());
    EXPECT_TRUE(back.parents.empty());
}

TEST(ImportCell, ReaderTrustsNoCount)
{
    ImportTest::Scratch scratch;
    Property::SettingsStoreINI store(scratch.path(QStringLiteral("s.ini")), Property::SettingsStoreINI::Write,
                                     QStringLiteral("S"), Kestrova::File::Bound::usersOwnFile());
    Property::IO io(QStringLiteral("S"));
    ASSERT_TRUE(io.create(store));
    // This count does not fit a signed 32-bit integer, where it would turn into -294967296. Both
    // counts have to be bounded before anything is allocated from them.
    io.write(store, QStringLiteral("p.cell"), std::uint32_t(4000000000u));
    io.write(store, QStringLiteral("p.parent"), std::uint32_t(900));
    ImportSwitches sw;
    ImportCell c(QStringLiteral("A"), sw);
    c.ReadKeys(io, store, QStringLiteral("p"));
    EXPECT_LE(c.entries.size(), std::size_t(key_CellNoMax));
    EXPECT_LE(c.parents.size(), std::size_t(importParentLimit));
}

TEST(ImportCodecVendors, EnterFindsOrAppends)
{
    // The list is static, so it is emptied before the test for known indexes and again afterwards
    // for the tests that follow. A null id is refused with -1 and takes up no index.
    ImportCodecVendors::Replace({});
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid();
    EXPECT_EQ(ImportCodecVendors::Enter(QUuid()), -1);
    EXPECT_EQ(ImportCodecVendors::Enter(a), 0);
    EXPECT_EQ(ImportCodecVendors::Enter(b), 1);
    EXPECT_EQ(ImportCodecVendors::Enter(a), 0);
    EXPECT_EQ(ImportCodecVendors::At(1), b);
    EXPECT_TRUE(ImportCodecVendors::At(5).isNull());
    EXPECT_TRUE(ImportCodecVendors::At(-1).isNull());
    ImportCodecVendors::Replace({});
}

TEST(ImportCell, ParentAlphabetHas48Letters)
{
    // Parents are lettered by position, so the alphabet's length and the parent limit have to
    // change together.
    EXPECT_EQ(ParentAlphabet().size(), importParentLimit);
    EXPECT_EQ(ParentAlphabet()[0], QChar(u'ｲ'));
}
