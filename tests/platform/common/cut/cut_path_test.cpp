/*
 * Lays out small cut folders on disk and checks how CutPath reads them: which cel folders and
 * takes they hold, how a path converts between the line, paint and cel trees, where a cut begins
 * and what its read-only flags say. CellData turns such a cut into a flat list of cels, which is
 * then thinned by file time or shared among workers. Tests and code meet in the file system, where
 * names, write bits and last-write times are the shared state. The order of creating a file,
 * setting its time and querying it therefore matters.
 */
#include "common/cut/cell_data.h"
#include "common/cut/cut_path.h"
#include "common/file/file.h"
#include "support/file_time.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Kestrova;
using fos::wpath_class;

namespace {

// A cut with the cel folders A, A.R1 and B.R2 in the line and paint trees
// and the first drawings of each in the cel tree.
struct CutFixture : ::testing::Test {
    QTemporaryDir tmp;
    // Built from tmp, so it has to stay declared after it: members are initialised in the order of
    // their declaration.
    wpath_class cut = wpath_class(tmp.path()) / wpath_class("cut");

    wpath_class at(const char* rel) const { return cut / wpath_class(rel); }
    // Creates the parent folder first, since opening a stream makes no folders. Writing to an
    // existing file renews its time, so a test sets file times after its last touch of that file.
    // The content is one byte and no real image.
    void touch(const char* rel)
    {
        const wpath_class p = at(rel);
        File::makeFolder(p.parent_path(), File::Bound::usersOwnFile());
        std::ofstream(p.native()) << "x";
    }
    void SetUp() override
    {
        // Makes 4 line, 5 paint and 2 cel images, and later counts rely on these numbers. The gaps
        // matter too: A.R1 has no cel folder, A a002 has no cel image, and B.R2 b002 exists in
        // paint only.
        for (const char* f :
             {"_Line/A/a001.png", "_Line/A/a002.png", "_Paint/A/a001.png", "_Paint/A/a002.png", "_Line/A.R1/a001.png",
              "_Paint/A.R1/a001.png", "_Line/B.R2/b001.png", "_Paint/B.R2/b001.png", "_Paint/B.R2/b002.png",
              "_Cell/A/a001.tif", "_Cell/B.R2/b001.tif"})
            touch(f);
        File::makeFolder(at("_Line/notes.bak"), File::Bound::usersOwnFile());
    }
    // Keeps the set's own order, so the comparisons also check how the names are sorted.
    std::vector<std::string> names(const CutPath::NameSet& s) const
    {
        std::vector<std::string> out;
        for (const auto& p : s)
            out.push_back(p.native());
        return out;
    }
};

} // namespace

TEST_F(CutFixture, TakesAndEnumeration)
{
    CutPath cp;
    ASSERT_TRUE(cp.setDir(cut));
    EXPECT_TRUE(CutPath::isCutRoot(cut));
    CutPath::NameSet subs;
    EXPECT_TRUE(cp.enumLineSubDir(subs));
    EXPECT_EQ(names(subs), (std::vector<std::string>{"A", "A.R1", "B.R2"}))
        << "a folder with another extension is no cel folder";
    // The highest take among the folders wins, here .R2 over .R1. Names without a take give an
    // empty result, and a lower-case .r3 comes back as .R3.
    EXPECT_EQ(CutPath::curExtension(subs).str(), QStringLiteral(".R2"));
    EXPECT_TRUE(CutPath::curExtension({wpath_class("A")}).empty());
    EXPECT_EQ(CutPath::curExtension({wpath_class("A.r3"), wpath_class("A.R1")}).str(), QStringLiteral(".R3"));
    // Takes run from .R1 to .R9; .R0 and .R10 are no takes.
    EXPECT_EQ(CutPath::curExtension({wpath_class("A.R9"), wpath_class("A.R1"), wpath_class("A.R10")}).str(),
              QStringLiteral(".R9"));
    // Unlike curExtension, this keeps the case it finds: "A.r9" gives ".r9".
    for (const auto& [name, take] : {std::pair{"A.R9", ".R9"}, {"A.r9", ".r9"}, {"A.R0", ""}, {"A.R10", ""}})
        EXPECT_EQ(CutPath::takeExtension(wpath_class(name)).str(), QString::fromUtf8(take)) << name;

    // The index is the take number: slot 0 holds the folders without a take, slots 1 to 9 those of
    // .R1 to .R9.
    CutPath::NameSet takes[10];
    // The result is the highest take found, not the number of folders: three folders fill slots 0,
    // 1 and 2, and the answer is 2.
    EXPECT_EQ(cp.curRetake(takes, 10), 2);
    EXPECT_EQ(names(takes[0]), std::vector<std::string>{"A"});
    EXPECT_EQ(names(takes[1]), std::vector<std::string>{"A.R1"});
    EXPECT_EQ(names(takes[2]), std::vector<std::string>{"B.R2"});
    EXPECT_TRUE(takes[3].empty());

    EXPECT_EQ(cp.countLineFile(wpath_class("A")), 2);
    EXPECT_EQ(cp.countLineFile(), 4) << "without a cel folder, the whole cut";
    EXPECT_EQ(cp.countPaintFile(), 5);
    EXPECT_EQ(cp.countCellFile(), 2);
    EXPECT_TRUE(cp.hasCellFile(wpath_class("B.R2")));
    EXPECT_FALSE(cp.hasCellFile(wpath_class("A.R1")));
    EXPECT_TRUE(cp.cellDir(wpath_class("A.R1")).empty()) << "no such folder in the cel tree";
    EXPECT_EQ(cp.lineDir(wpath_class("A")), at("_Line/A"));
    CutPath::NameSet files;
    EXPECT_TRUE(cp.enumPaintName(files, wpath_class("B.R2")));
    EXPECT_EQ(names(files), (std::vector<std::string>{"b001.png", "b002.png"}));
    // The cut's current take is .R2, so a file in B.R2 belongs to it and one in plain A does not.
    EXPECT_TRUE(cp.isCurExtension(at("_Paint/B.R2/b001.png")));
    EXPECT_FALSE(cp.isCurExtension(at("_Paint/A/a001.png")));
}

TEST_F(CutFixture, ConversionsTitlesNumbersKinds)
{
    CutPath cp(cut);
    const wpath_class paint = at("_Paint/A.R1/a001.png");
    EXPECT_EQ(CutPath::toLinePath(paint), at("_Line/A.R1/a001.png"));
    // Changes the tree folder and, for the cel tree, .png to .tif. It works on the path alone, as
    // there is no A.R1 folder in the cel tree. A path outside the trees gives an empty result.
    EXPECT_EQ(CutPath::toCellPath(paint), at("_Cell/A.R1/a001.tif"));
    EXPECT_EQ(CutPath::toPaintPath(at("_Cell/A.R1/a001.tif")), paint);
    EXPECT_TRUE(CutPath::toLinePath(at("loose.png")).empty());
    // The tree decides the extension, whatever the given name has: b003.png becomes b003.tif here,
    // and b003.tif becomes b003.png in the line tree. Neither the folder B nor the file has to
    // exist.
    EXPECT_EQ(cp.cellPath(wpath_class("B"), wpath_class("b003.png")), at("_Cell/B/b003.tif"));
    EXPECT_EQ(cp.linePath(wpath_class("B"), wpath_class("b003.tif")), at("_Line/B/b003.png"));

    // Receives the short title, the drawing's name without its cel folder.
    fos::wpath_string alt;
    EXPECT_EQ(CutPath::toTitle(paint, alt).str(), QStringLiteral("A.R1 a001"));
    EXPECT_EQ(alt.str(), QStringLiteral("a001"));
    EXPECT_EQ(CutPath::toTitle(at("_Cell/A.R1/a001.tif")).str(), CutPath::toTitle(at("_Line/A.R1/a001.png")).str())
        << "the three images of one drawing share their title";
    EXPECT_EQ(CutPath::toName(paint).str(), QStringLiteral("A.R1/a001.png"));

    struct Case {
        const char* name;
        const char* number;
    };
    // Drops everything before the first digit and then the leading zeros, but keeps a suffix:
    // "a012b" gives "12b". A number of zeros only keeps one of them, and a name without digits
    // gives an empty string.
    for (const Case& c : {Case{"a012b.png", "12b"}, Case{"a001.png", "1"}, Case{"a000.png", "0"}, Case{"abc.png", ""},
                          Case{"A100.tif", "100"}})
        EXPECT_EQ(CutPath::toNumber(wpath_class(c.name)).str(), QString::fromUtf8(c.number)) << c.name;
    EXPECT_EQ(CutPath::toNormalDot(u"A．R1"_qs).str(), QStringLiteral("A.R1"));

    EXPECT_TRUE(cp.isLine(at("_Line/A/a001.png")));
    EXPECT_FALSE(cp.isLine(at("_Paint/A/a001.png")));
    EXPECT_TRUE(cp.isPaint(at("_Paint/A/a009.png"))) << "a kind by place, existing or not";
    EXPECT_TRUE(cp.isCell(at("_Cell/A/a001.tif")));
    // Place alone is not enough in the cel tree: a .png there is no cel image.
    EXPECT_FALSE(cp.isCell(at("_Cell/A/a001.png")));
    EXPECT_FALSE(cp.isLine(at("_Line/notes.bak/a001.png")));
}

TEST_F(CutFixture, CutDirAndLayouts)
{
    EXPECT_EQ(CutPath::toCutDir(at("_Paint/A/a001.png")), cut);
    EXPECT_EQ(CutPath::toCutDir(at("_Line/A")), cut);
    EXPECT_EQ(CutPath::toCutDir(cut), cut);
    const wpath_class plain = wpath_class(tmp.path()) / wpath_class("plain");
    File::makeFolder(plain, File::Bound::usersOwnFile());
    EXPECT_EQ(CutPath::toCutDir(plain), plain) << "a folder in no cut is a new cut";
    // A missing path outside any cut gives nothing, while a missing image inside a tree can still
    // be classified by its place.
    EXPECT_TRUE(CutPath::toCutDir(plain / wpath_class("missing.png")).empty());

    CutPath cp;
    EXPECT_FALSE(cp.setDir(at("_Line"))) << "a folder inside a tree";
    EXPECT_FALSE(cp.setDir(at("_Line/A")));
    EXPECT_FALSE(cp.setDir(at("missing")));
    EXPECT_TRUE(cp.setDir(plain));

    // Version 3 kept its trees inside "_Cell".
    const wpath_class old3 = wpath_class(tmp.path()) / wpath_class("old3");
    File::makeFolder(old3 / wpath_class("_Cell/_Paint/A"), File::Bound::usersOwnFile());
    // The root has a "_Line" folder as a present cut does, yet the paint tree nested in "_Cell"
    // makes it an old cut and not a current one.
    File::makeFolder(old3 / wpath_class("_Line"), File::Bound::usersOwnFile());
    EXPECT_TRUE(CutPath::isOld3CutRoot(old3));
    EXPECT_FALSE(CutPath::isCutRoot(old3));
    EXPECT_EQ(CutPath::toCutDir(old3 / wpath_class("_Cell/_Paint/A")), old3);

    // The oldest layouts: their cut files.
    const wpath_class older = wpath_class(tmp.path()) / wpath_class("older");
    File::makeFolder(older / wpath_class("A"), File::Bound::usersOwnFile());
    // This file in the root is what marks the old cut. From the cel folder A, which lies in no
    // tree, toCutDir still finds its way up to it.
    std::ofstream((older / wpath_class("TolmiProject.dat")).native()) << "x";
    EXPECT_FALSE(CutPath::isCutRoot(older));
    EXPECT_TRUE(CutPath::isOldCutRoot(older));
    EXPECT_EQ(CutPath::toCutDir(older / wpath_class("A")), older);
}

TEST_F(CutFixture, ProjectFiles)
{
    // qgetenv returns a null array for an unset variable, which lets the end of the test tell
    // unset from set but empty and restore either one. The checks in between are EXPECTs, which go
    // on after a failure, so the restore is reached.
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (wpath_class(tmp.path()) / wpath_class("data")).toQString().toUtf8());
    CutPath cp(cut);
    // With false the answer is the file to write, named although it does not exist yet. With true
    // it is an existing file to read, or empty when there is none.
    EXPECT_EQ(cp.projectFile(false), at("Cut.ini"));
    EXPECT_TRUE(cp.projectFile(true).empty());
    touch("Celvane.cut");
    EXPECT_TRUE(cp.projectFile(true).empty()) << "the marker is never read";
    touch("TolmiProject.dat");
    EXPECT_EQ(cp.projectFile(true), at("TolmiProject.dat"));
    // Both old files now exist, and the one with the U is preferred.
    touch("TolmiProjectU.dat");
    EXPECT_EQ(cp.projectFile(true), at("TolmiProjectU.dat"));
    // Removes both old files in one call, so nothing is left to read, and leaves the marker in
    // place.
    EXPECT_TRUE(cp.removeOldProjectFiles());
    EXPECT_TRUE(cp.projectFile(true).empty());
    EXPECT_TRUE(fos::exists(at("Celvane.cut")));
    EXPECT_EQ(cp.thumbnailDir(), at("_Thumbnail"));
    if (oldData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldData);
}

TEST_F(CutFixture, CheckedStateIsTheReadOnlyFlagOfLineAndPaint)
{
    CutPath cp(cut);
    const wpath_class a(u"A"_qs);
    EXPECT_FALSE(cp.isReadOnly(a, wpath_class("a001.png")));
    // Only the drawing's name counts: a001.tif leads to a001.png in both the line and the paint
    // tree.
    EXPECT_TRUE(cp.setReadOnly(a, wpath_class("a001.tif"), true)) << "any image name of the drawing";
    EXPECT_TRUE(cp.isReadOnly(a, wpath_class("a001.png")));
    EXPECT_TRUE(File::isReadOnly(at("_Line/A/a001.png")));
    EXPECT_TRUE(File::isReadOnly(at("_Paint/A/a001.png")));
    EXPECT_FALSE(File::isReadOnly(at("_Cell/A/a001.tif"))) << "cel images are not touched";
    EXPECT_FALSE(cp.isReadOnly(a, wpath_class("a002.png")));
    EXPECT_FALSE(cp.isReadOnly(a, wpath_class("a999.png"))) << "no such drawing";
    // Answers whether some drawing is not yet in the given state, in other words whether
    // setReadOnlyAll with the same flag would change anything. With a001 read-only and a002
    // writable, both questions are answered yes.
    EXPECT_TRUE(cp.chkReadOnlyAll(true));
    EXPECT_TRUE(cp.chkReadOnlyAll(false)) << "a001 is read-only";
    EXPECT_TRUE(cp.setReadOnlyAll(true));
    EXPECT_FALSE(cp.chkReadOnlyAll(true));
    EXPECT_TRUE(cp.chkReadOnlyAll(false));
    EXPECT_TRUE(cp.setReadOnlyAll(false));
    EXPECT_FALSE(cp.isReadOnly(a, wpath_class("a001.png")));
}

// A row's check and its file's time from one stat answer as the check and
// the time read apart do, for each image the row may show and each write
// bit of the pair.
TEST_F(CutFixture, ReadOnlyWithTheImagesTimeAnswersAsApart)
{
    CutPath cp(cut);
    touch("_Line/C/c001.png"); // a drawing with no paint image
    // Gives this image a time far from the others, which were all written just now, so a time
    // taken from the wrong file would show.
    Kestrova::Test::setLastWriteTime(at("_Paint/A/a001.png"), 132223104000000000LL);
    // Adds or removes the owner's write bit alone and leaves the other permission bits as they
    // are.
    const auto setWritable = [&](const char* rel, bool writable) {
        std::filesystem::permissions(at(rel).path(), std::filesystem::perms::owner_write,
                                     writable ? std::filesystem::perm_options::add
                                              : std::filesystem::perm_options::remove);
    };
    struct Case {
        const char* sub;
        const char* line;
        const char* paint;
    };
    for (const Case& c : {Case{"A", "_Line/A/a001.png", "_Paint/A/a001.png"}, Case{"C", "_Line/C/c001.png", nullptr}}) {
        const wpath_class sub(QString::fromLatin1(c.sub));
        const wpath_class name = at(c.line).filename();
        // Bit 0 is the line image's write bit, bit 1 the paint image's: 2 means line read-only and
        // paint writable. For C, which has no paint image, bit 1 changes nothing.
        for (int bits = 0; bits < 4; ++bits) {
            setWritable(c.line, (bits & 1) != 0);
            if (c.paint)
                setWritable(c.paint, (bits & 2) != 0);
            // Some of these do not exist, such as C's paint and cel images, and the last path is
            // empty. The combined call must match the separate ones for these as well.
            for (const wpath_class& image :
                 {cp.linePath(sub, name), cp.paintPath(sub, name), cp.cellPath(sub, name), wpath_class()}) {
                std::int64_t time = -1;
                EXPECT_EQ(cp.isReadOnly(sub, name, image, time), cp.isReadOnly(sub, name))
                    << image.toQString().toStdString() << ", write bits " << bits;
                EXPECT_EQ(time, fos::last_write_time(image)) << image.toQString().toStdString();
            }
        }
        setWritable(c.line, true);
        if (c.paint)
            setWritable(c.paint, true);
    }
}

TEST_F(CutFixture, CellDataAllCopyAndTimes)
{
    CellData cells(cut);
    ASSERT_TRUE(cells.addAll());
    // One entry for each drawing found in line or paint, ordered by folder and then by name: two
    // in A, one in A.R1 and two in B.R2. B.R2 b002 counts although it has no line image.
    ASSERT_EQ(cells.size(), 5);
    EXPECT_EQ(cells.name(0).str(), QStringLiteral("A a001"));
    EXPECT_EQ(cells.cellPath(0), at("_Cell/A/a001.tif"));
    EXPECT_EQ(cells.name(4).str(), QStringLiteral("B.R2 b002"));
    EXPECT_TRUE(cells.isValid(4));
    EXPECT_FALSE(cells.isValid(5));

    // Up to date: the cel image newer than both sources and the settings.
    const std::int64_t t0 = 132223104000000000LL, second = 10'000'000;
    for (const char* f : {"_Line/A/a001.png", "_Paint/A/a001.png", "_Line/B.R2/b001.png", "_Paint/B.R2/b001.png"})
        Kestrova::Test::setLastWriteTime(at(f), t0);
    touch("Build.ini");
    touch("Build_x.R2.ini");
    Kestrova::Test::setLastWriteTime(at("Build.ini"), t0);
    Kestrova::Test::setLastWriteTime(at("Build_x.R2.ini"), t0 + 5 * second);
    Kestrova::Test::setLastWriteTime(at("_Cell/A/a001.tif"), t0 + second);
    Kestrova::Test::setLastWriteTime(at("_Cell/B.R2/b001.tif"), t0 + second);
    // removeByTime drops entries in place, so it works on a copy and the full list stays available
    // for the second pass.
    CellData update = cells;
    // A a001 goes, its cel image being a second newer than its sources. B.R2 b001 has an equally
    // new cel image but stays, because the settings named here for its folder are four seconds
    // newer still. The other three have no cel image and stay too.
    update.removeByTime({{wpath_class("B.R2"), at("Build_x.R2.ini")}});
    ASSERT_EQ(update.size(), 4) << "A a001 is up to date; B.R2 b001's settings are newer";
    EXPECT_EQ(update.name(0).str(), QStringLiteral("A a002"));

    // The cel image now has exactly the time of its sources, which must count as out of date.
    Kestrova::Test::setLastWriteTime(at("_Cell/A/a001.tif"), t0);
    update = cells;
    update.removeByTime({});
    ASSERT_EQ(update.size(), 4) << "an equal time is out of date";
    EXPECT_EQ(update.name(0).str(), QStringLiteral("A a001"));
    for (int i = 0; i < update.size(); ++i)
        EXPECT_NE(update.name(i).str(), QStringLiteral("B.R2 b001")) << "no settings file is newer than its cel image";
}

TEST(CellDataCopy, EveryCelReachesExactlyOneWorker)
{
    QTemporaryDir tmp;
    const wpath_class cut = wpath_class(tmp.path());
    File::makeFolder(cut / wpath_class("_Line/A"), File::Bound::usersOwnFile());
    // Each round adds one file and keeps the earlier ones, so round n has a001 to n. Round 0
    // covers an empty folder.
    for (int cels = 0; cels <= 30; ++cels) {
        if (cels > 0) {
            char name[16];
            std::snprintf(name, sizeof name, "a%03d.png", cels);
            std::ofstream((cut / wpath_class("_Line/A") / wpath_class(name)).native()) << "x";
        }
        // Made anew in each round so that it reads the folder with the file just added.
        CellData all(cut);
        all.addAll();
        ASSERT_EQ(all.size(), cels);
        // Runs past the number of cels in many rounds, so workers left without any cel are covered
        // too.
        for (int workers = 1; workers <= 24; ++workers) {
            // A multiset keeps duplicates, so a cel handed to two workers appears twice and fails
            // the comparison, where a plain set would hide it.
            std::multiset<QString> seen;
            for (int w = 0; w < workers; ++w) {
                const CellData share = all.copy(w, workers);
                // Keeps the shares even: 30 cels over 7 workers allow at most 30 / 7 + 1 = 5 each,
                // and 3 cels over 5 workers at most 1.
                EXPECT_LE(share.size(), cels / workers + 1);
                for (int i = 0; i < share.size(); ++i)
                    seen.insert(share.linePath(i).toQString());
            }
            std::multiset<QString> expected;
            for (int i = 0; i < cels; ++i)
                expected.insert(all.linePath(i).toQString());
            EXPECT_EQ(seen, expected) << cels << " cels over " << workers;
        }
    }
}
