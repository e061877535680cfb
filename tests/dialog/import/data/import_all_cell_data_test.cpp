/*
 * Tests the import model: a list of named cells whose entries are drawings with a source file,
 * flags, and links to drawings or parent images of other cells. The fixture resets the global
 * settings before and after each test, since the model reads its default cells and file name style
 * from them. Most tests build a model with model() and addEntries(), change it through one method
 * and then read the public fields, above all the link indexes, which must follow when entries or
 * cells move. Tests that save or load give the model a settingsPath first, and use a scratch
 * folder for the files. Message boxes and folder dialogs are answered by recorders and hooks.
 */
#include "dialog/import/data/import_all_cell_data.h"
#include "dialog/import/data/import_data.h"

#include "../import_test_support.h"

#include "common/property/main.h"
#include "common/property/settings_store_ini.h"
#include "common/strings/string_table.h"
#include "common/ui/file_dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>

using namespace Kestrova;
using ImportTest::BoxRecorder;
using ImportTest::Scratch;

namespace {

// Builds a set in a form the test macros accept: the commas of a bare brace list would split it
// into several macro arguments, while the parentheses of a call keep it together.
std::set<std::int32_t> S(std::initializer_list<std::int32_t> v) { return v; }

// theProp is global, so a setting changed by one test would reach the next. The groups are reset
// before a test as well as after it, so that each starts from the defaults whatever ran earlier.
class ImportDataTest : public ::testing::Test {
protected:
    void SetUp() override { resetSettings(); }
    void TearDown() override { resetSettings(); }
    static void resetSettings()
    {
        Property::theProp.importOption.reset();
        Property::theProp.mainSection.reset();
        Property::theProp.importFileDialog.reset();
    }

    // A model on no folder with the given cells.
    static ImportAllCellData model(std::initializer_list<const char*> names)
    {
        // The constructor takes its cells from this list, so it is emptied first to leave only the
        // given names. It stays empty for the rest of the test; a test that needs default cells
        // must set them after calling model().
        Property::theProp.mainSection.defaultCellNames.set({});
        ImportAllCellData d{fos::wpath_class()};
        for (const char* n : names)
            d.AddCell(QString::fromUtf8(n));
        return d;
    }
    // Appends count drawings to a cell. With a stem, each gets a path that ends in its zero-based
    // index: three entries with stem "a" in an empty cell give /scan/a0.png to /scan/a2.png, which
    // the tests show as A-1 to A-3. Without a stem no path is set, and the entries stand for
    // missing numbers.
    static void addEntries(ImportAllCellData& d, std::int32_t cell, int count, const QString& stem = QString())
    {
        ImportCell& c = d.cells[std::size_t(cell)];
        const int first = int(c.entries.size());
        c.InsertEntries(first, count);
        if (!stem.isEmpty())
            for (int i = first; i < first + count; ++i)
                c.entries[std::size_t(i)].source.path =
                    fos::wpath_class(QStringLiteral("/scan/%1%2.png").arg(stem).arg(i));
    }

    Scratch scratch;
    // A cut in the scratch folder, which the settings files are written in.
    fos::wpath_class cut() const
    {
        // The image makes this a cut with existing content, and it also creates the folder. The
        // call writes to disk although the method is const.
        scratch.image(QStringLiteral("cut/_Paint/A/a001.png"));
        return scratch.path(QStringLiteral("cut"));
    }
};

} // namespace

TEST_F(ImportDataTest, ConstructionTakesTheDefaultCellsAndCopiesDeeply)
{
    ImportData job{fos::wpath_class()};
    // The reset settings hold five default cell names.
    ASSERT_EQ(job.data.cells.size(), 5u);
    EXPECT_EQ(job.data.cells[0].name, QStringLiteral("A"));
    EXPECT_EQ(job.missingNumberText, LoadStringToWstr(9601));
    Property::theProp.mainSection.defaultCellNames.set({});
    // The list is read at each construction, so a change shows in the next model and not in job.
    EXPECT_TRUE(ImportAllCellData(fos::wpath_class()).cells.empty());

    ImportData copy(job);
    // Only the copy's switch is turned off. Its new entry gets paint alone, 2, while the original
    // still gives line and paint, 1 + 2 = 3. A copied cell that still used the original's switches
    // would give 3 in both.
    copy.data.switches.withLineImages = false;
    copy.data.cells[0].InsertEntries(0, 1);
    job.data.cells[0].InsertEntries(0, 1);
    EXPECT_EQ(copy.data.cells[0].entries[0].flags, 2u);
    EXPECT_EQ(job.data.cells[0].entries[0].flags, 3u);
}

TEST_F(ImportDataTest, AddCellFindsNamesIgnoringCaseAndFillsUnnamedCells)
{
    ImportAllCellData d = model({"A"});
    EXPECT_EQ(d.AddCell(QStringLiteral("a")), 0);
    EXPECT_EQ(d.cells.size(), 1u);
    // An empty name is refused with -1 and adds no cell, unlike a device name.
    EXPECT_EQ(d.AddCell(QString()), -1);
    // A device name gives an unnamed cell; the next new name fills it.
    EXPECT_EQ(d.AddCell(QStringLiteral("NUL")), 1);
    EXPECT_TRUE(d.cells[1].name.isEmpty());
    EXPECT_EQ(d.AddCell(QStringLiteral("B")), 1);
    EXPECT_EQ(d.cells[1].name, QStringLiteral("B"));
    // The name index remembers "NUL" for cell 1 even though the cell is now called B, and it finds
    // it whatever the case.
    EXPECT_EQ(d.AddCell(QStringLiteral("nul")), 1);
    // The index holds the name as passed: the cleaned name alone is new.
    EXPECT_EQ(d.AddCell(QStringLiteral("C*")), 2);
    EXPECT_EQ(d.cells[2].name, QStringLiteral("C"));
    EXPECT_EQ(d.AddCell(QStringLiteral("C")), 3);
}

TEST_F(ImportDataTest, CompositeFlagStaysWhileTheSlipUsesIt)
{
    ImportAllCellData d = model({"A", "B"});
    addEntries(d, 0, 3, QStringLiteral("a"));
    addEntries(d, 1, 1, QStringLiteral("b"));
    for (ImportCellEntry& e : d.cells[0].entries)
        e.flags |= ImportFlagComposite;
    d.cells[0].entries[1].AddCellLink(1, 0);
    QString messages;
    // The third argument is the new value and the fourth the mask, so this asks to clear the
    // composite bit on all three entries. Entry 1 has a link and keeps its bit, and its slip line
    // is added to messages to tell the user why.
    d.SetEntryFlags(0, S({0, 1, 2}), 0, ImportFlagComposite, messages);
    EXPECT_EQ(d.cells[0].entries[0].flags & 4u, 0u);
    EXPECT_EQ(d.cells[0].entries[1].flags & 4u, 4u);
    EXPECT_EQ(messages, d.DescribeSlip(0, 1) + QStringLiteral("\n"));

    d.cells[0].entries[2].source.path.clear();
    // An entry without a source file cannot be composited, so setting the bit leaves it at 0.
    d.SetEntryFlags(0, S({2}), ImportFlagComposite, ImportFlagComposite, messages);
    EXPECT_EQ(d.cells[0].entries[2].flags & 4u, 0u);
    EXPECT_TRUE(model({}).ClearEntryFlags() == false);
}

TEST_F(ImportDataTest, LinksAndSlipTexts)
{
    // The code holds the cell above bit 12 and the entry below it: 3 * 0x1000 + 5 = 0x3005. A
    // drawing also sets the top bit, which makes the signed value negative; hence the cast in the
    // next check.
    EXPECT_EQ(MakeItemCode(false, 3, 5), 0x3005);
    EXPECT_EQ(std::uint32_t(MakeItemCode(true, 3, 5)), 0x80003005u);

    ImportAllCellData d = model({"A", "B"});
    addEntries(d, 0, 3, QStringLiteral("a"));
    addEntries(d, 1, 2, QStringLiteral("b"));
    d.cells[0].InsertParents(0, 1);
    d.cells[0].parents[0].path = fos::wpath_class("/scan/bg.png");
    d.cells[0].entries[0].flags |= ImportFlagComposite;

    const std::int32_t self = MakeItemCode(true, 0, 0);
    const std::int32_t b1 = MakeItemCode(true, 1, 0);
    const std::int32_t parent = MakeItemCode(false, 0, 0);
    // A drawing cannot be linked to itself. AddLinks given a mixed set skips that one code and
    // takes the others.
    EXPECT_FALSE(d.CanAddLinks(0, S({0}), S({self})));
    d.AddLinks(0, S({0}), S({self, b1, parent}));
    EXPECT_TRUE(d.cells[0].entries[0].cellLinks.count(1));
    EXPECT_FALSE(d.cells[0].entries[0].cellLinks.count(0));
    // Nothing is left to add once all the codes are linked, so the answer is false.
    EXPECT_FALSE(d.CanAddLinks(0, S({0}), S({b1, parent})));
    EXPECT_TRUE(d.HasLinks(0, S({0}), S({b1})));
    // The entry's own drawing comes first, in brackets because of its composite flag, then the
    // parent with its kana letter, then the linked drawing. The numbers shown are one higher than
    // the indexes.
    EXPECT_EQ(d.DescribeSlip(0, 0), QStringLiteral("A-1\t = (A-1') + A-ｲ + B-1"));

    d.AddLinks(0, S({1}), S({MakeItemCode(true, 1, 1)}));
    // Without the composite flag the entry's own drawing is left out, and the link alone makes up
    // the image.
    EXPECT_EQ(d.DescribeSlip(0, 1), QStringLiteral("A-2\t = B-2"));
    d.cells[0].entries[2].source.path.clear();
    // An entry with neither source nor links has no slip line, until compositeMissing asks for
    // missing numbers to be listed with an empty right side.
    EXPECT_EQ(d.DescribeSlip(0, 2), QString());
    d.switches.compositeMissing = true;
    EXPECT_EQ(d.DescribeSlip(0, 2), QStringLiteral("A-3\t = "));

    // A missing number collects the parent, then the linked drawing.
    d.AddLinks(0, S({2}), S({b1, parent}));
    std::vector<ImportFileRef> files;
    EXPECT_TRUE(d.CollectSourcePaths(files, 0, 2));
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].path, fos::wpath_class("/scan/bg.png"));
    EXPECT_EQ(files[1].path, fos::wpath_class("/scan/b0.png"));
    EXPECT_EQ(d.GetLinkSource(b1).path, fos::wpath_class("/scan/b0.png"));
    // An entry index past the end of the cell gives an empty reference.
    EXPECT_TRUE(d.GetLinkSource(MakeItemCode(true, 1, 9)).path.empty());

    QStringList titles;
    std::vector<std::int32_t> codes;
    // Only items that both entries use are listed. The drawing comes before the parent here, the
    // reverse of the slip text; as signed numbers the drawing codes are the smaller ones.
    d.ListCommonSlipItems(titles, codes, 0, S({0, 2}));
    EXPECT_EQ(codes, (std::vector<std::int32_t>{b1, parent}));

    // Clearing removes the parents themselves as well as the links. Their files go back to
    // unplacedFiles, so the user can still place them.
    d.ClearAllLinks();
    for (const ImportCell& c : d.cells) {
        EXPECT_TRUE(c.parents.empty());
        for (const ImportCellEntry& e : c.entries) {
            EXPECT_FALSE(e.hasLinks());
            EXPECT_EQ(e.flags & 4u, 0u);
        }
    }
    ASSERT_FALSE(d.unplacedFiles.empty());
    EXPECT_EQ(d.unplacedFiles.back().path, fos::wpath_class("/scan/bg.png"));
}

TEST_F(ImportDataTest, ImagePathsNameEveryDrawingOnce)
{
    const fos::wpath_class cut = scratch.path(QStringLiteral("cut"));
    QDir().mkpath(cut.toQString());
    ImportAllCellData d = model({"B", "ab", "A"});
    ASSERT_TRUE(d.SetCutDir(cut));
    addEntries(d, 0, 1);
    addEntries(d, 1, 1);
    addEntries(d, 2, 3);
    // The letter flag makes entry 1 a variant of the number before it, so the three entries are
    // drawings 1, 1a and 2, and entry 2 is written as 002 and not 003.
    d.cells[2].entries[1].flags |= ImportFlagLetter;
    const auto tail = [&](const fos::wpath_class& p) { return p.parent_path().leaf().str() + u'/' + p.leaf().str(); };
    EXPECT_EQ(tail(d.GetPaintPath(0, 0)), QStringLiteral("B/B001.png"));
    // A letter entry has a file of its own.
    EXPECT_EQ(tail(d.GetLinePath(2, 1)), QStringLiteral("A/A001a.png"));
    EXPECT_EQ(tail(d.GetLinePath(2, 2)), QStringLiteral("A/A002.png"));
    // Setting 2 puts the whole file name in upper case, the extension included, and setting 1 in
    // lower case. The folder keeps the cell's own spelling in both.
    Property::theProp.mainSection.fileNamePrefixCase.set(2);
    EXPECT_EQ(tail(d.GetPaintPath(0, 0)), QStringLiteral("B/B001.PNG"));
    EXPECT_EQ(tail(d.GetPaintPath(1, 0)), QStringLiteral("ab/AB001.PNG"));
    Property::theProp.mainSection.fileNamePrefixCase.set(1);
    d.takeSuffix = QStringLiteral(".R2");
    // The take suffix goes on the folder only; the file name does not carry it.
    EXPECT_EQ(tail(d.GetLinePath(2, 2)), QStringLiteral("A.R2/a002.png"));
    // An entry or a cell out of range gives an empty path.
    EXPECT_TRUE(d.GetLinePath(2, 9).empty());
    EXPECT_TRUE(d.GetLinePath(7, 0).empty());
}

TEST_F(ImportDataTest, CountsAndWorkerLists)
{
    ImportAllCellData d = model({"B", "A"});
    addEntries(d, 0, 2, QStringLiteral("b"));
    addEntries(d, 1, 2, QStringLiteral("a"));
    std::vector<std::uint32_t> lists[2];
    EXPECT_EQ(d.DistributeImportItems(lists, 2), 4);
    // An item is the cell index times 65536 plus the entry. Cells are dealt in name order, so A,
    // which is cell 1, comes before B: 65536, 65537, 0, 1. Dealing these in turn to two lists
    // gives 65536 and 0 to the first, 65537 and 1 to the second.
    EXPECT_EQ(lists[0], (std::vector<std::uint32_t>{65536, 0}));
    EXPECT_EQ(lists[1], (std::vector<std::uint32_t>{65537, 1}));

    // Unnamed cells are not dealt, two cells of one name both are: the total
    // is what CountImportItems counts.
    d.cells.emplace_back(QString(), d.switches);
    addEntries(d, 2, 1, QStringLiteral("x"));
    d.cells.emplace_back(QStringLiteral("A"), d.switches);
    addEntries(d, 3, 1, QStringLiteral("y"));
    d.cells[0].entries[1].flags = 0; // neither line nor paint
    std::vector<std::uint32_t> one[1];
    EXPECT_EQ(d.DistributeImportItems(one, 1), d.CountImportItems());
    // One from B, as its second entry has no flags, two from the first A, none from the unnamed
    // cell and one from the second A: 1 + 2 + 0 + 1 = 4.
    EXPECT_EQ(d.CountImportItems(), 4);
    EXPECT_EQ(d.CountCellItems(0), 1);

    std::int32_t a = -5, b = -5;
    // For an unnamed cell the outputs are left as they were, which the start value -5 makes
    // visible.
    d.GetCellCounts(a, b, 2, 0);
    EXPECT_EQ(a, -5);
    d.GetCellCounts(a, b, 1, 0);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 0);

    EXPECT_FALSE(d.HasIncompleteEntry(0));
    d.cells[1].entries[0].source.path.clear();
    // The only gap is in cell 1, yet the answer is true for 0 and 2 and false for 1: the argument
    // is the cell to leave out, not the one to look at.
    EXPECT_TRUE(d.HasIncompleteEntry(0));
    EXPECT_TRUE(d.HasIncompleteEntry(2));
    EXPECT_FALSE(d.HasIncompleteEntry(1));
    // A missing number linked to a drawing of a usable cell makes an image.
    d.cells[1].entries[0].AddCellLink(0, 0);
    EXPECT_TRUE(d.EntryHasSource(1, 0));
    // Cell 2 has no name, so a drawing in it cannot serve as a source, although it has a path of
    // its own.
    d.cells[1].entries[0].cellLinks = {{2, S({0})}};
    EXPECT_FALSE(d.EntryHasSource(1, 0));
}

TEST_F(ImportDataTest, TakesOfTheCut)
{
    for (const char* f :
         {"cut/_Paint/A/a001.png", "cut/_Paint/A.R1/a001.png", "cut/_Paint/A.R3/a001.png", "cut/_Paint/A.R10/a001.png"})
        scratch.image(QString::fromUtf8(f));
    ImportAllCellData d = model({});
    ASSERT_TRUE(d.SetCutDir(scratch.path(QStringLiteral("cut"))));
    EXPECT_FALSE(d.cutIsEmpty);
    // A.R10 is not taken for a take, as only one digit counts, so the highest one is 3.
    EXPECT_EQ(d.existingTake, 3);
    EXPECT_EQ(d.switches.retake, 3);
    EXPECT_EQ(d.takeSuffix, QStringLiteral(".R3"));
    // A new take must be above the one that exists and at most 9: 2 is below it, 3 is the take
    // already there, and 10 has two digits.
    EXPECT_FALSE(d.SetTake(2));
    EXPECT_FALSE(d.SetTake(3));
    EXPECT_FALSE(d.SetTake(10));
    EXPECT_TRUE(d.SetTake(4));
    EXPECT_EQ(d.takeSuffix, QStringLiteral(".R4"));

    std::int32_t take = -1;
    // The path may name the take folder itself or a file inside it. A folder without a suffix is
    // take 0, and on failure the output keeps its old value.
    EXPECT_TRUE(d.TakeFromPath(take, scratch.path(QStringLiteral("cut/_Paint/A.R3/a001.png"))));
    EXPECT_EQ(take, 3);
    EXPECT_TRUE(d.TakeFromPath(take, scratch.path(QStringLiteral("cut/_Paint/A"))));
    EXPECT_EQ(take, 0);
    take = -1;
    EXPECT_FALSE(d.TakeFromPath(take, scratch.path(QStringLiteral("cut/_Paint/A.R10/a001.png"))));
    EXPECT_EQ(take, -1);

    QDir().mkpath(scratch.path(QStringLiteral("empty/_Paint/A.R2")).toQString());
    ImportAllCellData e = model({});
    ASSERT_TRUE(e.SetCutDir(scratch.path(QStringLiteral("empty"))));
    // A take folder without an image does not count: the cut is still empty, and A.R2 gives no
    // take number.
    EXPECT_TRUE(e.cutIsEmpty);
    EXPECT_EQ(e.existingTake, 0);
    EXPECT_TRUE(e.takeSuffix.isEmpty());

    // Each model keeps its own suffix.
    EXPECT_EQ(d.takeSuffix, QStringLiteral(".R4"));
}

TEST_F(ImportDataTest, SettingsFileRoundTripAndShorterLists)
{
    scratch.image(QStringLiteral("cut/_Paint/A/a001.png"));
    const fos::wpath_class cut = scratch.path(QStringLiteral("cut"));
    const fos::wpath_class file = scratch.path(QStringLiteral("cut/Import_std.ini"));
    // Entries refer to a codec vendor by its index in this shared list, so the list needs one item
    // for the vendor 0 set below.
    ImportCodecVendors::Replace({QUuid::createUuid()});
    ImportAllCellData d = model({"A", "B", "C", "D", "E"});
    ASSERT_TRUE(d.SetCutDir(cut));
    addEntries(d, 1, 2, QStringLiteral("b"));
    d.cells[1].entries[0].source.vendor = 0;
    d.cells[1].entries[0].AddCellLink(0, 0);
    d.cells[0].InsertEntries(0, 1);
    d.switches.useCompositing = true;
    d.switches.options.angle = 777;
    d.settingsPath = file;
    ASSERT_TRUE(d.Save());

    ImportAllCellData three = model({"X", "Y", "Z"});
    ASSERT_TRUE(three.SetCutDir(cut));
    three.settingsPath = file;
    // Saves three cells over a file that holds five. Cell keys beyond the new count have to
    // disappear, or a later load could bring back cells the user had removed.
    ASSERT_TRUE(three.Save());
    Property::SettingsStoreINI store(file, Property::SettingsStoreINI::Read, QString());
    const QString cells = Property::theProp.importOption.key_section() + QStringLiteral("/cells");
    EXPECT_TRUE(store.value(cells, QStringLiteral("data2")));
    EXPECT_FALSE(store.value(cells, QStringLiteral("data3")));
    EXPECT_FALSE(store.value(cells, QStringLiteral("data4")));

    // Puts the five-cell version back before loading. The model that loads starts with another
    // cell, Q, which the file's cells must replace.
    ASSERT_TRUE(d.Save());
    ImportAllCellData back = model({"Q"});
    ASSERT_TRUE(back.SetCutDir(cut));
    back.settingsPath = file;
    ASSERT_TRUE(back.Load(true));
    ASSERT_EQ(back.cells.size(), 5u);
    EXPECT_EQ(back.cells[1].name, QStringLiteral("B"));
    ASSERT_EQ(back.cells[1].entries.size(), 2u);
    EXPECT_EQ(back.cells[1].entries[0].source, d.cells[1].entries[0].source);
    EXPECT_EQ(back.cells[1].entries[0].cellLinks, d.cells[1].entries[0].cellLinks);
    EXPECT_EQ(back.cells[1].entries[0].flags, 7u);
    EXPECT_TRUE(back.switches.useCompositing);
    EXPECT_EQ(back.switches.options.angle, 777);
    // The vendor list is outside the fixture's reset, so the test empties it itself.
    ImportCodecVendors::Replace({});
}

// A cut's settings file that is a link to another cut's settings outside:
// the save writes the cut's own file in the link's place, and the file
// outside stays byte for byte.
TEST_F(ImportDataTest, ASettingsFileLinkedOutsideIsNeverWrittenThrough)
{
    scratch.image(QStringLiteral("cut/_Paint/A/a001.png"));
    const QByteArray outsideBytes("[ImportOption]\nangle=1\n");
    const fos::wpath_class outside = scratch.file(QStringLiteral("other/Import_std.ini"), outsideBytes);
    const fos::wpath_class linked = scratch.path(QStringLiteral("cut/Import_scan.ini"));
    // The link has the name of a settings file inside the cut but leads to another cut's file, so
    // writing through it would change that other cut.
    ASSERT_EQ(::symlink(outside.c_str(), linked.c_str()), 0);
    ImportAllCellData d = model({"A", "B"});
    ASSERT_TRUE(d.SetCutDir(scratch.path(QStringLiteral("cut"))));
    d.switches.options.angle = 777;
    d.settingsPath = linked;
    EXPECT_TRUE(d.Save());
    QFile kept(outside.toQString());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), outsideBytes) << "the file outside is not written";
    EXPECT_FALSE(QFileInfo(linked.toQString()).isSymLink());
    ImportAllCellData back = model({});
    ASSERT_TRUE(back.SetCutDir(scratch.path(QStringLiteral("cut"))));
    back.settingsPath = linked;
    ASSERT_TRUE(back.Load(true));
    // The value is read back through the same path, so the new settings did go into the file that
    // took the link's place.
    EXPECT_EQ(back.switches.options.angle, 777);
}

TEST_F(ImportDataTest, LoadSettlesTheTakeOfTheFile)
{
    scratch.image(QStringLiteral("cut/_Paint/A.R3/a001.png"));
    const struct {
        std::int32_t stored, want;
    } cases[] = {{5, 5}, {1, 3}, {12, 9}, {3, 3}};
    // The cut already holds A.R3. A stored 5 is above it and stays, 1 is raised to 3 so that
    // existing images are not targeted again, and 12 is cut down to 9, the highest take with one
    // digit.
    for (const auto& c : cases) {
        ImportAllCellData d = model({"A"});
        ASSERT_TRUE(d.SetCutDir(scratch.path(QStringLiteral("cut"))));
        // Written straight into the field, because SetTake would refuse 1 and 12 and the file
        // could never hold them.
        d.switches.retake = c.stored;
        d.settingsPath = scratch.path(QStringLiteral("cut/Import_std.ini"));
        ASSERT_TRUE(d.Save());
        ImportAllCellData back = model({});
        ASSERT_TRUE(back.SetCutDir(scratch.path(QStringLiteral("cut"))));
        back.settingsPath = d.settingsPath;
        ASSERT_TRUE(back.Load(true));
        EXPECT_EQ(back.switches.retake, c.want) << c.stored;
        EXPECT_EQ(back.takeSuffix, QStringLiteral(".R%1").arg(c.want)) << c.stored;
    }
}

TEST_F(ImportDataTest, SaveUnderAnotherExtensionWritesTheIniName)
{
    // The desktop's data folder, under which the user's trash also lies, is moved into the scratch
    // folder so that the test cannot touch the real one.
    qputenv("XDG_DATA_HOME", scratch.path(QStringLiteral("data")).toQString().toUtf8());
    const fos::wpath_class old = scratch.file(QStringLiteral("cut/Import_std.dat"), "old");
    ImportAllCellData d = model({"A"});
    ASSERT_TRUE(d.SetCutDir(cut()));
    // Without a settingsPath there is nowhere to write, so Save fails.
    EXPECT_FALSE(d.Save());
    d.settingsPath = old;
    ASSERT_TRUE(d.Save());
    // A successful save changes the model's own path to the .ini name and records it as the loaded
    // file. The .dat file is then gone, so the cut does not keep two versions of the same
    // settings.
    EXPECT_EQ(d.settingsPath, scratch.path(QStringLiteral("cut/Import_std.ini")));
    EXPECT_EQ(d.loadedPath, d.settingsPath);
    EXPECT_TRUE(fos::is_regular(d.settingsPath));
    EXPECT_FALSE(fos::exists(old));
    qunsetenv("XDG_DATA_HOME");
}

namespace {
// Fails at the last moment before the new file takes the old one's place, the point where an error
// could cost the user both versions.
[[noreturn]] void failCommit(const std::filesystem::path&) { throw std::runtime_error("disk full"); }
} // namespace

TEST_F(ImportDataTest, FailedWriteKeepsTheOldFile)
{
    const fos::wpath_class file = scratch.file(QStringLiteral("cut/Import_std.ini"), "[keep]\nx=1\n");
    ImportAllCellData d = model({"A"});
    ASSERT_TRUE(d.SetCutDir(cut()));
    d.settingsPath = file;
    Property::detail::setBeforeCommitHook(&failCommit);
    BoxRecorder boxes;
    EXPECT_FALSE(d.Save());
    // The hook is global, so it is removed before the checks and cannot fail a save in a later
    // test.
    Property::detail::setBeforeCommitHook(nullptr);
    // Save catches the exception itself, tells the user once and returns false.
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(scratch.read(QStringLiteral("cut/Import_std.ini")), QByteArray("[keep]\nx=1\n"));
}

TEST_F(ImportDataTest, OldArchives)
{
    // Answers No to the question an unreadable archive brings up further down.
    BoxRecorder boxes(IDNO);
    // Form 1: a leading string, 26 letter sections, no options.
    const fos::wpath_class form1 = scratch.archive(QStringLiteral("cut/Import_a.dat"), [](CArchive& ar) {
        ar << std::uint16_t(1) << QStringLiteral("unused");
        for (int letter = 0; letter < 26; ++letter) {
            if (letter == 0) {
                // Fields are read back purely by position and type, so each stream below has to
                // keep the exact order and widths of its form.
                ar << std::int32_t(1) << QStringLiteral("C:\\scan\\a1.png");
                ar << std::int32_t(1) << std::int32_t(3);
                ar << std::int32_t(0);
                // Links are stored as text in this form. "A3" becomes drawing 2 of cell 0 and "Bｲ"
                // parent 0 of cell 1. "A0" and "1AB" give no link, since numbers start at 1 and
                // the cell letter has to come first.
                ar << std::int32_t(1) << std::int32_t(1) << std::int32_t(4) << QStringLiteral("A3")
                   << QStringLiteral("Bｲ") << QStringLiteral("A0") << QStringLiteral("1AB");
            } else {
                // An empty letter still writes its four zero counts, which keep the reader in step
                // for the next one.
                ar << std::int32_t(0) << std::int32_t(0) << std::int32_t(0) << std::int32_t(0);
            }
        }
    });
    ImportAllCellData d = model({});
    ASSERT_TRUE(d.SetCutDir(cut()));
    d.settingsPath = form1;
    ASSERT_TRUE(d.Load(false));
    // Each of the 26 letters gives a cell, also those without drawings.
    ASSERT_EQ(d.cells.size(), 26u);
    const ImportCellEntry& e = d.cells[0].entries.at(0);
    // Backslashes of the stored path are turned into slashes.
    EXPECT_EQ(e.source.path, fos::wpath_class("C:/scan/a1.png"));
    EXPECT_EQ(e.cellLinks, (ImportLinkMap{{0, S({2})}}));
    EXPECT_EQ(e.parentLinks, (ImportLinkMap{{1, S({0})}}));
    // The stream carries no switches, so all four have to come out as on.
    EXPECT_TRUE(d.switches.useCompositing);
    EXPECT_TRUE(d.switches.compositeMissing);
    EXPECT_TRUE(d.switches.parentsOnly);
    EXPECT_TRUE(d.switches.withLineImages);

    // Form 6: the three switches are set only by a 1.
    const fos::wpath_class form6 = scratch.archive(QStringLiteral("cut/Import_b.dat"), [](CArchive& ar) {
        ar << std::uint16_t(6) << std::int32_t(1);
        ar << std::int32_t(1) << QStringLiteral("/scan/a.png") << std::int32_t(2) << std::int32_t(0);
        ar << std::int32_t(0);
        // The values 1, 0 and 2 stand for three switches in a row, of which only the first may end
        // up on: a 2 does not count as true.
        ar << std::int32_t(1) << std::int32_t(0) << std::int32_t(2) << std::uint16_t(0);
        ar << std::uint16_t(10) << std::int32_t(0);
        for (int i = 0; i < 81; ++i)
            ar << std::int32_t(0);
    });
    d.settingsPath = form6;
    // The same model is loaded again. Its switches were all on after the first archive, so each
    // one found off was turned off by this load.
    ASSERT_TRUE(d.Load(false));
    EXPECT_TRUE(d.switches.useCompositing);
    EXPECT_FALSE(d.switches.compositeMissing);
    EXPECT_FALSE(d.switches.parentsOnly);
    EXPECT_FALSE(d.switches.withLineImages);

    // Form 9 is no archive of this kind: the user is asked and says No.
    boxes.texts.clear();
    d.settingsPath = scratch.archive(QStringLiteral("cut/Import_c.dat"), [](CArchive& ar) { ar << std::uint16_t(9); });
    EXPECT_FALSE(d.Load(false));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], LoadStringToWstr(8688));
    // A refused load keeps the path, so the model still knows which file was meant.
    EXPECT_FALSE(d.settingsPath.empty());

    // A count beyond the file fails without allocating for it.
    boxes.texts.clear();
    d.settingsPath = scratch.archive(QStringLiteral("cut/Import_d.dat"),
                                     [](CArchive& ar) { ar << std::uint16_t(5) << std::int32_t(0x7FFFFFFF); });
    EXPECT_FALSE(d.Load(false));
    EXPECT_EQ(boxes.texts.size(), 1);
}

TEST_F(ImportDataTest, PlacingFilesMovesTheLinks)
{
    ImportAllCellData d = model({"A", "B"});
    addEntries(d, 0, 5, QStringLiteral("a"));
    addEntries(d, 1, 1, QStringLiteral("b"));
    d.cells[1].entries[0].cellLinks = {{0, S({1, 3})}};
    for (int i = 0; i < 5; ++i)
        d.unplacedFiles.push_back({fos::wpath_class(QStringLiteral("/new/%1.png").arg(i)), -1});
    // Inserts the files before entry 2 in the order asked for, 4 and then 1, not in list order.
    // The link from B to drawing 3 moves by two to 5, while 1 lies before the insertion and stays.
    // Files 0, 2 and 3 remain unplaced.
    EXPECT_EQ(d.AddEntriesFromFiles(0, 2, {4, 1}), 2);
    ASSERT_EQ(d.cells[0].entries.size(), 7u);
    EXPECT_EQ(d.cells[0].entries[2].source.path, fos::wpath_class("/new/4.png"));
    EXPECT_EQ(d.cells[0].entries[3].source.path, fos::wpath_class("/new/1.png"));
    EXPECT_EQ(d.cells[1].entries[0].cellLinks[0], S({1, 5}));
    ASSERT_EQ(d.unplacedFiles.size(), 3u);
    EXPECT_EQ(d.unplacedFiles[1].path, fos::wpath_class("/new/2.png"));

    // Letter c of a number whose run holds a: b and c come after the run.
    ImportAllCellData p = model({"A", "B"});
    addEntries(p, 0, 3);
    p.cells[0].entries[1].flags |= ImportFlagLetter; // 0, 0a, 1
    addEntries(p, 1, 1);
    p.cells[1].entries[0].cellLinks = {{0, S({2})}};
    std::int32_t entry = -1;
    const ImportFileRef file{fos::wpath_class("/f.png"), -1};
    // The letters may not have gaps, so c also needs a b. The run 0, 0a ends at index 1, so b is
    // inserted at 2 and c at 3. Drawing 1 moves from index 2 to 4, and the link to it follows.
    ASSERT_TRUE(p.PlaceFile(entry, file, 0, 0, u'c'));
    EXPECT_EQ(entry, 3);
    EXPECT_EQ(p.cells[0].entries.size(), 5u);
    EXPECT_TRUE(p.cells[0].entries[2].flags & ImportFlagLetter);
    EXPECT_EQ(p.cells[1].entries[0].cellLinks[0], S({4}));
    // Only small letters are taken.
    EXPECT_FALSE(p.PlaceFile(entry, file, 0, 0, u'A'));
    // Number 1 already has an entry without a file, so it is filled in place at index 4 and
    // nothing is inserted.
    ASSERT_TRUE(p.PlaceFile(entry, file, 0, 1, 0));
    EXPECT_EQ(entry, 4);

    // Beyond the last drawing: missing numbers up to it, a run for a letter.
    ASSERT_TRUE(p.PlaceFile(entry, file, 0, 4, u'b'));
    EXPECT_EQ(p.cells[0].DrawingNumber(entry), 5);
    EXPECT_EQ(p.cells[0].DrawingLetter(entry), u'b');
    EXPECT_TRUE(p.cells[0].entries[std::size_t(entry) - 3].source.path.empty());
    const std::size_t before = p.cells[0].entries.size();
    // The number counts from zero, so this would be drawing 1000. It is refused before any missing
    // numbers are filled in.
    EXPECT_FALSE(p.PlaceFile(entry, file, 0, key_CellNoMax, 0)); // drawing 1000 stays unplaced
    EXPECT_EQ(p.cells[0].entries.size(), before);
}

TEST_F(ImportDataTest, RemovingEntriesCellsAndLinks)
{
    ImportAllCellData d = model({"A", "B", "C"});
    addEntries(d, 1, 5, QStringLiteral("b"));
    d.cells[1].entries[0].source.path.clear();
    addEntries(d, 2, 1, QStringLiteral("c"));
    d.cells[2].entries[0].cellLinks = {{1, S({1, 3, 4})}};
    d.cells[1].entries[2].cellLinks = {{2, S({0})}};
    d.unplacedFiles.push_back({});
    // Both removed drawings have files, which go back to unplacedFiles with b3 ahead of b1. In the
    // links of C, 1 and 3 drop out and 4 moves down by two to 2.
    EXPECT_EQ(d.RemoveEntries(1, {1, 3}), 1);
    ASSERT_EQ(d.unplacedFiles.size(), 3u);
    EXPECT_EQ(d.unplacedFiles[1].path, fos::wpath_class("/scan/b3.png"));
    EXPECT_EQ(d.cells[2].entries[0].cellLinks[1], S({2}));

    // A cell that still has drawings is not removed, and the empty name says so. The empty cell A
    // is removed and its name returned.
    EXPECT_TRUE(d.RemoveCell(1).isEmpty());
    EXPECT_EQ(d.RemoveCell(0), QStringLiteral("A"));
    EXPECT_EQ(d.nameIndex.at(fos::wpath_class("B")), 0);
    EXPECT_EQ(d.nameIndex.at(fos::wpath_class("C")), 1);
    // Removing a cell lowers the cell numbers above it, in the name index and in links alike: the
    // link from B to cell 2 now says 1.
    EXPECT_EQ(d.cells[0].entries[1].cellLinks, (ImportLinkMap{{1, S({0})}}));

    // The same name in another case keeps the cell and its spelling. A name that another cell
    // holds changes nothing and returns that cell's index instead.
    EXPECT_EQ(d.RenameCell(0, QStringLiteral("b")), 0);
    EXPECT_EQ(d.cells[0].name, QStringLiteral("B"));
    EXPECT_EQ(d.RenameCell(0, QStringLiteral("C")), 1);
    EXPECT_EQ(d.RenameCell(0, QStringLiteral("D")), 0);
    EXPECT_EQ(d.cells[0].name, QStringLiteral("D"));

    // This link does not exist, so the call must change nothing; the next call removes the one
    // that does.
    d.RemoveLinks(1, S({0}), S({MakeItemCode(true, 1, 0)}));
    d.RemoveLinks(0, S({1}), S({MakeItemCode(true, 1, 0)}));
    EXPECT_TRUE(d.cells[0].entries[1].cellLinks.empty());

    ImportAllCellData t = model({"A"});
    t.cells.emplace_back(QString(), t.switches);
    t.cells.emplace_back(QString(), t.switches);
    t.cells.emplace_back(QStringLiteral("B"), t.switches);
    // Both unnamed cells go, and B's place in the name index moves from 3 to 1.
    t.Tidy();
    ASSERT_EQ(t.cells.size(), 2u);
    EXPECT_EQ(t.nameIndex.at(fos::wpath_class("B")), 1);
}

TEST_F(ImportDataTest, DefaultCellsKeepCellsWithDrawings)
{
    ImportAllCellData d = model({"A", "X"});
    addEntries(d, 0, 1);
    d.cells.emplace_back(QString(), d.switches);
    // Set only now, because model() empties this list.
    Property::theProp.mainSection.defaultCellNames.set({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // X has no drawings and is no default, so it goes; A keeps its drawing.
    d.FillDefaultCells();
    ASSERT_EQ(d.cells.size(), 3u);
    EXPECT_EQ(d.cells[0].name, QStringLiteral("A"));
    EXPECT_EQ(d.cells[0].entries.size(), 1u);
    EXPECT_EQ(d.cells[1].name, QStringLiteral("B")); // the unnamed cell
    EXPECT_EQ(d.cells[2].name, QStringLiteral("C"));
    d.cells.emplace_back(QString(), d.switches);
    d.SaveCellsAsDefault();
    // Four cells exist by now, but the unnamed one is not saved as a default.
    EXPECT_EQ(Property::theProp.mainSection.defaultCellNames.get().size(), 3u);
}

TEST_F(ImportDataTest, MatchingNames)
{
    ImportAllCellData d = model({"A", "AB", "-"});
    const struct {
        const char* name;
        bool shorter;
        // Cells 0, 1 and 2 are A, AB and "-". The letters before the number must match a cell
        // whole, so AB0012 goes to AB and not to A. When shorter is set, letters are dropped from
        // the end until a cell fits: ABC gives AB. "-" takes names without letters, and X0012 once
        // X is dropped.
        std::int32_t cell; // -1: none
    } cases[] = {{"AB0012", false, 1}, {"ABC0001", false, -1}, {"ABC0001", true, 1}, {"A-0001", false, -1},
                 {"A-0001", true, 0},  {"0012", false, 2},     {"X0012", true, 2},   {"a0001", false, 0}};
    for (const auto& c : cases) {
        std::int32_t cell = -1;
        EXPECT_EQ(d.FindCellByName(cell, QString::fromUtf8(c.name), c.shorter), c.cell >= 0) << c.name;
        if (c.cell >= 0) {
            EXPECT_EQ(cell, c.cell) << c.name;
        }
    }
    std::int32_t number = 0, letter = 0;
    // Number and letter both count from zero: 0012 gives 11 and b gives 1.
    ASSERT_TRUE(ImportAllCellData::ParseNumber(number, letter, QStringLiteral("A0012b"), false));
    EXPECT_EQ(number, 11);
    EXPECT_EQ(letter, 1);
    // With two numbers in a name, true takes the last one, 12, and false the first, 2; less one,
    // that is 11 and 1.
    ASSERT_TRUE(ImportAllCellData::ParseNumber(number, letter, QStringLiteral("A2-0012"), true));
    EXPECT_EQ(number, 11);
    ASSERT_TRUE(ImportAllCellData::ParseNumber(number, letter, QStringLiteral("A2-0012"), false));
    EXPECT_EQ(number, 1);
    EXPECT_FALSE(ImportAllCellData::ParseNumber(number, letter, QStringLiteral("Abc"), false));
    std::int32_t at = -1;
    // ﾛ is the second sign of the iroha order, so its index is 1.
    EXPECT_TRUE(ImportAllCellData::IrohaIndex(at, QChar(u'ﾛ')));
    EXPECT_EQ(at, 1);
}

TEST_F(ImportDataTest, TargetsFoundWhateverTheirCase)
{
    const fos::wpath_class cut = scratch.path(QStringLiteral("cut"));
    scratch.image(QStringLiteral("cut/_Paint/A/A001.png"));
    ImportAllCellData d = model({"A"});
    ASSERT_TRUE(d.SetCutDir(cut));
    addEntries(d, 0, 2, QStringLiteral("a"));
    // The target name is now a001.png while the disk has A001.png. On a file system that tells
    // case apart, a plain lookup would miss it and the import could write a second file beside it.
    Property::theProp.mainSection.fileNamePrefixCase.set(1); // now a001.png
    std::int32_t kinds = 0;
    EXPECT_TRUE(d.GetExistingTargets(kinds, 0, 0));
    // Only the paint bit, as there is no line image.
    EXPECT_EQ(kinds, 2);
    EXPECT_FALSE(d.GetExistingTargets(kinds, 0, 1));
    EXPECT_TRUE(d.AnyTargetExists());
}

TEST_F(ImportDataTest, SubFolderOnAndOff)
{
    scratch.image(QStringLiteral("cut/_Paint/A.R1/A0001.png"));
    scratch.image(QStringLiteral("cut/_Line/A.R1/A0001.png"));
    ImportAllCellData d = model({});
    ASSERT_TRUE(d.SetCutDir(scratch.path(QStringLiteral("cut"))));
    std::map<fos::wpath_class, bool> use{{fos::wpath_class("A.R1"), false}};
    // The result tells whether anything changed, so asking for the same state again gives false
    // and lists no file twice.
    ASSERT_TRUE(d.UseSubFolder(use, fos::wpath_class("A.R1"), true));
    EXPECT_FALSE(d.UseSubFolder(use, fos::wpath_class("A.R1"), true));
    // The paint and line images of one drawing give a single unplaced file, the paint one. The
    // cell is named after the folder without its take suffix.
    ASSERT_EQ(d.unplacedFiles.size(), 1u);
    EXPECT_EQ(d.unplacedFiles[0].path, scratch.path(QStringLiteral("cut/_Paint/A.R1/A0001.png")));
    ASSERT_EQ(d.cells.size(), 1u);
    EXPECT_EQ(d.cells[0].name, QStringLiteral("A"));

    EXPECT_EQ(d.AddEntriesFromFiles(0, 0, {0}), 1);
    // Switching the folder off also takes back a drawing that was already placed, and the cell
    // left empty goes with it.
    ASSERT_TRUE(d.UseSubFolder(use, fos::wpath_class("A.R1"), false));
    EXPECT_TRUE(d.cells.empty());
    EXPECT_TRUE(d.unplacedFiles.empty());
}

TEST_F(ImportDataTest, RelinkingAMovedFolderThroughTheDialog)
{
    const fos::wpath_class moved = scratch.image(QStringLiteral("new/cut/A/a0001.png"));
    scratch.image(QStringLiteral("new/cut/A/a0002.png"));
    ImportAllCellData d = model({"A", "B"});
    addEntries(d, 0, 1);
    addEntries(d, 1, 1);
    const QString oldRoot = scratch.root() + QStringLiteral("/old");
    d.cells[0].entries[0].source.path = fos::wpath_class(oldRoot + QStringLiteral("/cut/A/a0001.png"));
    d.cells[1].entries[0].source.path = fos::wpath_class(oldRoot + QStringLiteral("/cut/A/a0002.png"));
    ASSERT_TRUE(d.SetCutDir(cut()));
    d.settingsPath = scratch.path(QStringLiteral("cut/Import_std.ini"));
    ASSERT_TRUE(d.Save());

    int asked = 0;
    // The folder picked ends in cut/A, just like the old one. With that common end left out, the
    // move learned is old to new, which is what the message at the end shows.
    const QString chosen = scratch.root() + QStringLiteral("/new/cut/A");
    // The hook in place before is kept and put back after the load, as it is global to all
    // dialogs.
    auto previous =
        Dialog::setFileDialogHook([&](const Dialog::FileRequest& request) -> std::optional<Dialog::FileAnswer> {
            EXPECT_EQ(request.kind, Dialog::FileRequest::Kind::Folder);
            ++asked;
            return Dialog::FileAnswer{{chosen}, 0};
        });
    BoxRecorder boxes(IDNO);
    ImportAllCellData back = model({});
    ASSERT_TRUE(back.SetCutDir(cut()));
    back.settingsPath = d.settingsPath;
    EXPECT_TRUE(back.LoadAndRelink(nullptr));
    Dialog::setFileDialogHook(previous);
    EXPECT_EQ(asked, 1); // the second file follows the learned move
    EXPECT_EQ(back.cells[0].entries[0].source.path, moved);
    EXPECT_EQ(back.cells[1].entries[0].source.path, scratch.path(QStringLiteral("new/cut/A/a0002.png")));
    EXPECT_EQ(back.loadedPath, back.settingsPath);
    ASSERT_FALSE(boxes.texts.isEmpty());
    EXPECT_TRUE(
        boxes.texts.back().contains(oldRoot + QStringLiteral(" ---> ") + scratch.root() + QStringLiteral("/new")));
}

TEST_F(ImportDataTest, CellSectionUnderOlderNamesOrMissing)
{
    // The section is plainly named "cells" here, while a save writes it under the option section's
    // key followed by /cells. Both must be read.
    const QString cellsKeys = QStringLiteral("data.count=1\ndata0=K\ndata0.cell=1\ndata0.cell0.path=k1.png\n");
    const fos::wpath_class old = scratch.file(QStringLiteral("Import_old.ini"), ("[cells]\n" + cellsKeys).toUtf8());
    ImportAllCellData d = model({"A"});
    d.settingsPath = old;
    ASSERT_TRUE(d.Load(false));
    ASSERT_EQ(d.cells.size(), 1u);
    EXPECT_EQ(d.cells[0].name, QStringLiteral("K"));
    // Entry paths are relative to the file's folder.
    EXPECT_EQ(d.cells[0].entries.at(0).source.path, scratch.path(QStringLiteral("k1.png")));

    // Without a cell section the switches still come from the file and the
    // reset cells stay.
    const fos::wpath_class none =
        scratch.file(QStringLiteral("Import_none.ini"),
                     ("[" + Property::theProp.importOption.key_section() + "]\nuseCompositing=true\n").toUtf8());
    BoxRecorder boxes;
    // Loading resets the cells to these defaults first, so A takes the place of K from the load
    // before.
    Property::theProp.mainSection.defaultCellNames.set({QStringLiteral("A")});
    d.settingsPath = none;
    // A missing cell section is no failure: the load succeeds and one message names the section
    // that was not found.
    ASSERT_TRUE(d.Load(false));
    EXPECT_TRUE(d.switches.useCompositing);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(Property::theProp.importOption.key_section() + QStringLiteral("/cells")));
    ASSERT_EQ(d.cells.size(), 1u);
    EXPECT_EQ(d.cells[0].name, QStringLiteral("A"));
}

TEST_F(ImportDataTest, LinkCandidatesLeaveOutTheCompositeList)
{
    ImportAllCellData d = model({"A"});
    addEntries(d, 0, 2, QStringLiteral("a"));
    d.cells[0].entries[1].source.path.clear();
    d.cells[0].InsertParents(0, 2);
    d.cells[0].parents[1].path = fos::wpath_class("/scan/p.png");
    QStringList titles;
    std::vector<std::int32_t> codes;
    d.ListLinkCandidates(titles, codes, 0, S({}));
    // Only items with a file are offered, so the second drawing and the first parent are left out.
    // The remaining parent keeps index 1 and with it the letter ﾛ.
    EXPECT_EQ(codes, (std::vector<std::int32_t>{MakeItemCode(true, 0, 0), MakeItemCode(false, 0, 1)}));
    EXPECT_EQ(titles, (QStringList{QStringLiteral("A-1"), QStringLiteral("A-ﾛ")}));
    titles.clear();
    codes.clear();
    // This leaves out the drawing, and the set passed in, the items already in the composite list,
    // leaves out the only parent.
    d.switches.parentsOnly = true;
    d.ListLinkCandidates(titles, codes, 0, S({MakeItemCode(false, 0, 1)}));
    EXPECT_TRUE(codes.empty());
}

TEST_F(ImportDataTest, RenamePlanAndNewestTakeFolders)
{
    for (const char* f :
         {"cut/_Paint/A.R2/a0007.png", "cut/_Paint/A/a0001.png", "cut/_Line/b.r2/b1.png", "cut/_Paint/B.R1/b1.png"})
        scratch.image(QString::fromUtf8(f));
    ImportAllCellData d = model({});
    ASSERT_TRUE(d.SetCutDir(scratch.path(QStringLiteral("cut"))));
    // Takes 0 and 1 are older than take 2, so neither A nor B.R1 is listed.
    CutPath::NameSet newest;
    d.FindNewestTakeFolders(newest);
    EXPECT_EQ(newest, (CutPath::NameSet{fos::wpath_class("A.R2")})) << "b.r2 is not written as the take is";

    // The paint image of a cel with no line or cel image gives one pair; a
    // second entry of the same cel keeps the first target.
    d.AddCell(QStringLiteral("C"));
    addEntries(d, 0, 2);
    const fos::wpath_class source = scratch.path(QStringLiteral("cut/_Paint/A.R2/a0007.png"));
    d.cells[0].entries[0].source.path = source;
    d.cells[0].entries[1].source.path = source;
    ImportAllCellData::FolderMap renames;
    // The map is keyed by source path, so the second entry cannot add a pair of its own or replace
    // the first one's target. One file can only be renamed once.
    ASSERT_TRUE(d.BuildRenameMap(renames));
    ASSERT_EQ(renames.size(), 1u);
    EXPECT_EQ(renames.begin()->first, source);
    EXPECT_EQ(renames.begin()->second, d.GetPaintPath(0, 0));
}

// A learned folder move replaces only a leading folder that ends at a
// component boundary: /old does not turn /older/x.png into /newer/x.png.
TEST_F(ImportDataTest, RelinkingReplacesWholeLeadingFoldersOnly)
{
    // This is the trap: plain text replacement would turn older/x.png into newer/x.png, find this
    // file and report success.
    scratch.image(QStringLiteral("newer/x.png"));
    const fos::wpath_class moved = scratch.image(QStringLiteral("new/y.png"));
    ImportAllCellData::FolderMap moves{{scratch.path(QStringLiteral("old")), scratch.path(QStringLiteral("new"))}};
    int asked = 0;
    auto previous = Dialog::setFileDialogHook([&](const Dialog::FileRequest&) -> std::optional<Dialog::FileAnswer> {
        ++asked;
        // Acts as a user who closes the dialog, so a file that no learned move covers stays
        // unfound.
        return std::nullopt;
    });
    BoxRecorder boxes;
    ImportSwitches sw;
    ImportCell cell(QStringLiteral("A"), sw);
    fos::wpath_class path = scratch.path(QStringLiteral("older/x.png"));
    EXPECT_FALSE(cell.LocateSourceFile(path, moves, nullptr));
    EXPECT_EQ(asked, 1);
    path = scratch.path(QStringLiteral("old/y.png"));
    EXPECT_TRUE(cell.LocateSourceFile(path, moves, nullptr));
    EXPECT_EQ(path, moved);
    // Still one question: the second file was found through the known move alone.
    EXPECT_EQ(asked, 1);
    Dialog::setFileDialogHook(previous);
}
