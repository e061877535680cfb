// The cel tables of the copy, rename and delete dialogs on fixture cuts:
// the new file name rule, the name checks, the take rules, the polls that
// follow the disk, and the plans, also carried out by the cut model.
#include "dialog/cut/cut_cel_tables.h"

#include "dialog/cut/cut_dialog_fixture.h"
#include "pane/dockable/cut/cutdata.h"

#include <gtest/gtest.h>

using namespace Kestrova;
using CutDialogTest::Boxes;
using CutDialogTest::CutFolder;
using CutDialogTest::PrefixCase;

namespace {

// The spaces belong to the separator: a copy row reads "A A0001 ⇒ B.R2 A0001", so expected texts
// must contain them too.
const QString arrow = QStringLiteral(" ⇒ ");

// Folder names come out in the iteration order of celNames, so expected vectors must be written in
// that order as well.
std::vector<QString> names(const CutCelTables& t)
{
    std::vector<QString> out;
    for (const auto& [folder, entry] : t.celNames)
        out.push_back(folder.toQString());
    return out;
}

// Collects only the row texts in table order; whether a drawing is checked does not show here.
std::vector<QString> texts(const CutCelTables& t)
{
    std::vector<QString> out;
    for (const auto& [key, item] : t.celNumbers)
        out.push_back(item.text);
    return out;
}

// The cut is declared before the tables because members are initialised in declaration order and
// the tables receive its address. Names are read before numbers, since drawings are listed only
// for checked folders.
struct Tables {
    Tables(const CutFolder& folder, CutCelTables::Mode mode) : cut(folder.path()), tables(&cut, mode, arrow)
    {
        tables.RefreshCelNames();
        tables.RefreshCelNumbers();
    }
    CutPath cut;
    CutCelTables tables;
};

} // namespace

// The part of the name before the first digit is replaced and the rest is kept, so "Ab12c.tif"
// with "Xy" gives "Xy12c.tif". A name without a digit, such as "cel.png", has nothing replaced.
// Prefix 0 leaves the case alone, 1 lowers and 2 raises the whole result, extension included, even
// when nothing was replaced: "cel.png" becomes "CEL.PNG".
TEST(CutCelTables, NewFileNameRule)
{
    struct Case {
        const char* file;
        const char* name;
        int prefix;
        const char* result;
    } cases[] = {
        {"A0001.png", "B", 0, "B0001.png"},   {"cel.png", "B", 0, "cel.png"},     {"cel.png", "B", 2, "CEL.PNG"},
        {"A20001.png", "B", 0, "B20001.png"}, {"A0001.PNG", "B", 1, "b0001.png"}, {"A0001.png", "b", 2, "B0001.PNG"},
        {"Ab12c.tif", "Xy", 0, "Xy12c.tif"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewCelFileName(QString::fromUtf8(c.file), QString::fromUtf8(c.name), c.prefix),
                  QString::fromUtf8(c.result))
            << c.file << " " << c.prefix;
}

TEST(CutCelTables, CelNamesThatCannotBeFoldersAreRefused)
{
    // A reference into the global settings, so the change below is visible to the checks under
    // test and has to be undone at the end.
    auto& invalid = Property::theProp.mainSection.cellNameInvalidChars;
    const QString old = invalid.get();
    invalid.set(old + u'%');
    // Besides separators and control characters, the table covers a trailing dot or space and the
    // Windows device names in either case. COM0 is accepted, which pins where the reserved numbers
    // begin.
    struct Case {
        const char* name;
        bool valid;
    } cases[] = {{"B", true},     {"Sky 2", true}, {"x/y", false},  {"a\\b", false}, {"..", false},
                 {".", false},    {"b.", false},   {"b ", false},   {"a%", false},   {"CON", false},
                 {"lpt3", false}, {"COM0", true},  {"a\tb", false}, {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsValidCelName(QString::fromUtf8(c.name)), c.valid) << c.name;
    // The per-character check also follows the changed setting, and it refuses a dot at any
    // position, not only at the end of a name.
    EXPECT_TRUE(IsRefusedCelNameChar(u'%'));
    EXPECT_TRUE(IsRefusedCelNameChar(u'.'));
    EXPECT_FALSE(IsRefusedCelNameChar(u'('));
    // This is reached even after a failed check, because EXPECT macros, unlike ASSERT, do not
    // leave the function.
    invalid.set(old);
}

// With a retake on disk only folders of the newest take are listed, so plain A and B are hidden.
// The extension is matched ignoring case: "A.r1" belongs to take .R1 and keeps its own spelling.
TEST(CutCelTables, NewestTakeRuleOfRenameAndDelete)
{
    CutFolder f;
    f.add({"_Paint/A/A0001.png", "_Paint/B/B0001.png", "_Line/A.r1/A0001.png", "_Paint/B.R1/B0001.png"});
    QDir().mkpath(f.root() + QStringLiteral("/_Paint/C.R1"));
    for (const auto mode : {CutCelTables::Mode::Rename, CutCelTables::Mode::Delete}) {
        Tables t(f, mode);
        EXPECT_EQ(t.tables.newestTakeExtension, QStringLiteral(".R1"));
        // C.R1 holds no image.
        EXPECT_EQ(names(t.tables), (std::vector<QString>{QStringLiteral("A.r1"), QStringLiteral("B.R1")}));
    }
    // Without retakes every folder with images is listed.
    CutFolder plain;
    plain.add({"_Paint/A/A0001.png", "_Cell/B/B0001.tif"});
    Tables t(plain, CutCelTables::Mode::Rename);
    EXPECT_EQ(t.tables.newestTakeExtension, QString());
    EXPECT_EQ(names(t.tables), (std::vector<QString>{QStringLiteral("A"), QStringLiteral("B")}));

    // A newer retake empties the table: names and checks are lost.
    t.tables.SetCelNameChecked(fos::wpath_class("A"), true);
    // SetNewName returns a refusal or nothing, so a false result means that the name was accepted.
    ASSERT_FALSE(t.tables.SetNewName(fos::wpath_class("A"), QStringLiteral("Z")));
    plain.add(QStringLiteral("_Paint/B.R2/B0001.png"));
    // The refresh reports whether the table changed. B.R2 makes .R2 the newest take, and A and B,
    // both without it, drop out.
    EXPECT_TRUE(t.tables.RefreshCelNames());
    EXPECT_EQ(names(t.tables), (std::vector<QString>{QStringLiteral("B.R2")}));
    // A was checked, so its drawing was still listed until this second refresh; the numbers have
    // to be refreshed after the names.
    EXPECT_TRUE(t.tables.RefreshCelNumbers());
    EXPECT_TRUE(t.tables.celNumbers.empty());
    // With the disk unchanged since the last poll, nothing is reported.
    EXPECT_FALSE(t.tables.RefreshCelNames());
}

TEST(CutCelTables, NewNamesAreCheckedWhenTypedAndAtStart)
{
    CutFolder f;
    f.add({"_Paint/A.R1/A0001.png", "_Paint/B.R1/B0001.png", "_Paint/C.R1/C0001.png"});
    Tables t(f, CutCelTables::Mode::Rename);
    CutCelTables& c = t.tables;
    using R = CutCelTables;
    const fos::wpath_class a("A.R1"), b("B.R1"), cc("C.R1");

    // Turns the optional refusal into a comparable pair; -1 stands for an accepted name. Accepted
    // names stay in the table, so the order of the calls below matters.
    const auto refusal = [&](const fos::wpath_class& folder, const char* name) {
        const auto r = c.SetNewName(folder, QString::fromUtf8(name));
        return r ? std::make_pair(int(r->message), r->name) : std::make_pair(-1, QString());
    };
    // The take extension is added before comparing: "A" becomes "A.R1", the folder's own name.
    EXPECT_EQ(refusal(a, "A"), std::make_pair(int(R::SameName), QStringLiteral("A.R1")));
    EXPECT_EQ(refusal(a, "b"), std::make_pair(int(R::UsedByAnother), QStringLiteral("b.R1")));
    EXPECT_EQ(refusal(a, "x/y").first, int(R::InvalidName));
    EXPECT_EQ(refusal(a, "..").first, int(R::InvalidName));
    EXPECT_EQ(refusal(a, "b.").first, int(R::InvalidName));
    // D stays stored for A.R1, and the next check collides with it.
    EXPECT_EQ(refusal(a, "D").first, -1);
    // New names are compared with each other ignoring case.
    EXPECT_EQ(refusal(b, "d"), std::make_pair(int(R::UsedByAnother), QStringLiteral("d.R1")));
    // A refused name is not stored.
    EXPECT_EQ(c.celNames.at(b).newName, QString());
    // An empty name is accepted and clears D, which the NameMissing case below relies on.
    EXPECT_EQ(refusal(a, "").first, -1);

    // Start: none checked, then a checked folder without name, then fine.
    EXPECT_EQ(c.CheckForOK()->message, R::NoneChecked);
    c.SetCelNameChecked(a, true);
    EXPECT_EQ(c.CheckForOK()->message, R::NameMissing);
    ASSERT_FALSE(c.SetNewName(a, QStringLiteral("E")));
    EXPECT_FALSE(c.CheckForOK());
    // A pasted name bypassing the edit is caught at Start.
    c.celNames.at(a).newName = QStringLiteral("../x");
    EXPECT_EQ(c.CheckForOK()->message, R::InvalidName);
    // A checked folder's new name meets an unchecked folder's own name.
    c.celNames.at(a).newName = QStringLiteral("c");
    const auto dup = c.CheckForOK();
    ASSERT_TRUE(dup);
    EXPECT_EQ(dup->message, R::Duplicate);
    // Here the name is reported without the take and in the listed folder's case, unlike the
    // "b.R1" from SetNewName.
    EXPECT_EQ(dup->name, QStringLiteral("C"));
}

TEST(CutCelTables, CelNumbersFollowTheDiskKeyedByFolderAndStem)
{
    CutFolder f;
    // "A" with "B0001" and "AB" with "0001" would join to the same text.
    f.add({"_Paint/A/B0001.png", "_Line/A/B0001.png", "_Paint/AB/0001.png", "_Paint/B/B0001.png", "_Cell/B/B0001.tif",
           "_Line/B/B0002.png"});
    Tables t(f, CutCelTables::Mode::Delete);
    CutCelTables& c = t.tables;
    EXPECT_TRUE(c.celNumbers.empty());
    // Checking a folder fills in its drawings at once; no separate refresh is needed before the
    // texts are read.
    EXPECT_TRUE(c.SetCelNameChecked(fos::wpath_class("A"), true));
    EXPECT_TRUE(c.SetCelNameChecked(fos::wpath_class("AB"), true));
    EXPECT_TRUE(c.SetCelNameChecked(fos::wpath_class("B"), true));
    EXPECT_EQ(texts(c), (std::vector<QString>{QStringLiteral("A/B0001.png"), QStringLiteral("AB/0001.png"),
                                              QStringLiteral("B/B0001.png"), QStringLiteral("B/B0002.png")}));
    // One item gathers the same stem from several trees, even with different extensions: B0001
    // holds a .png from _Paint and a .tif from _Cell.
    EXPECT_EQ(c.celNumbers.at({fos::wpath_class("A"), fos::wpath_class("B0001")}).files.size(), 2u);
    EXPECT_EQ(c.celNumbers.at({fos::wpath_class("B"), fos::wpath_class("B0001")}).files.size(), 2u);

    // An unchecked folder's drawings are never handed on.
    c.SetCelNameChecked(fos::wpath_class("AB"), false);
    c.SetCelNumberChecked({fos::wpath_class("B"), fos::wpath_class("B0002")}, false);
    std::set<fos::wpath_class> files;
    // Drawings start out checked, so A/B0001 and B/B0001 are returned without having been ticked
    // here.
    ASSERT_TRUE(c.GetCheckedFiles(files));
    EXPECT_EQ(files, (std::set<fos::wpath_class>{
                         f.path(QStringLiteral("_Line/A/B0001.png")), f.path(QStringLiteral("_Paint/A/B0001.png")),
                         f.path(QStringLiteral("_Cell/B/B0001.tif")), f.path(QStringLiteral("_Paint/B/B0001.png"))}));

    // A removed line image leaves its item; a stem gone from every tree
    // leaves the table at the next poll.
    f.remove(QStringLiteral("_Line/A/B0001.png"));
    f.remove(QStringLiteral("_Line/B/B0002.png"));
    f.add(QStringLiteral("_Line/B/B0003.png"));
    // A single poll handles all three changes: A/B0001 loses one of two files, B0002 goes and
    // B0003 appears.
    EXPECT_TRUE(c.RefreshCelNumbers());
    EXPECT_EQ(c.celNumbers.at({fos::wpath_class("A"), fos::wpath_class("B0001")}).files.size(), 1u);
    EXPECT_EQ(texts(c), (std::vector<QString>{QStringLiteral("A/B0001.png"), QStringLiteral("B/B0001.png"),
                                              QStringLiteral("B/B0003.png")}));
    EXPECT_FALSE(c.RefreshCelNumbers());
}

TEST(CutCelTables, CopyTakesAndPlan)
{
    CutFolder f;
    f.add({"_Paint/A/A0001.png", "_Line/A/A0001.png", "_Paint/A/A0002.png", "_Paint/C/C0001.png"});
    Tables t(f, CutCelTables::Mode::Copy);
    CutCelTables& c = t.tables;
    const auto items = c.TakeItems(QStringLiteral("撮入れ前"), QStringLiteral("リテーク"));
    // The choices begin at take 0, with the first label passed in used for it and the second for
    // retakes.
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items[0], std::make_pair(QStringLiteral("撮入れ前"), 0));
    EXPECT_EQ(items[3], std::make_pair(QStringLiteral("リテーク3 (.R3)"), 3));
    EXPECT_EQ(c.OutputTake(), 0);

    const fos::wpath_class a("A");
    c.SetCelNameChecked(a, true);
    ASSERT_FALSE(c.SetNewName(a, QStringLiteral("B")));
    EXPECT_TRUE(c.SelectOutputTake(2));
    EXPECT_TRUE(c.CheckOutputTake().empty());
    // The row texts contain the target folder, so they are rebuilt after the name and the take
    // were set.
    c.RefreshCelNumbers();
    EXPECT_EQ(texts(c),
              (std::vector<QString>{QStringLiteral("A A0001 ⇒ B.R2 A0001"), QStringLiteral("A A0002 ⇒ B.R2 A0002")}));
    c.SetCelNumberChecked({a, fos::wpath_class("A0002")}, false);
    MovePlan plan;
    ASSERT_TRUE(c.GetCopyPlan(plan));
    // The plan has one entry per tree. The files are renamed as well, although the row text shows
    // the old stem on both sides of the arrow.
    EXPECT_EQ(f.relative(plan), (std::vector<QString>{QStringLiteral("_Line/A/A0001.png>_Line/B.R2/B0001.png"),
                                                      QStringLiteral("_Paint/A/A0001.png>_Paint/B.R2/B0001.png")}));
    // The example works for an unchecked drawing too.
    EXPECT_EQ(c.ExampleFor(f.path(QStringLiteral("_Paint/A/A0002.png"))), QStringLiteral("B0002.png"));

    // A newer take on disk: the choices start there, and .R2 stays chosen
    // while offered; take 0 no longer is.
    f.add({"_Paint/C.R1/C0001.png", "_Paint/D.R1/D0001.png"});
    EXPECT_TRUE(c.RefreshCelNames());
    EXPECT_EQ(c.newestTakeExtension, QStringLiteral(".R1"));
    EXPECT_EQ(c.outputTakeExtension, QStringLiteral(".R2"));
    EXPECT_EQ(c.TakeItems(QString(), QStringLiteral("R")).front().second, 1);
    EXPECT_FALSE(c.SelectOutputTake(0));

    // Taking the output back to a take whose folder is the name's own, or
    // another listed folder, empties the name.
    ASSERT_FALSE(c.SetNewName(fos::wpath_class("C.R1"), QStringLiteral("C")));
    ASSERT_FALSE(c.SetNewName(a, QStringLiteral("D")));
    EXPECT_TRUE(c.SelectOutputTake(1));
    // Refusals come in table order, A before C.R1, and carry the full target folder.
    const auto refusals = c.CheckOutputTake();
    ASSERT_EQ(refusals.size(), 2u);
    EXPECT_EQ(refusals[0].message, CutCelTables::Duplicate);
    EXPECT_EQ(refusals[0].name, QStringLiteral("D.R1"));
    EXPECT_EQ(refusals[1].message, CutCelTables::SameName);
    EXPECT_EQ(refusals[1].name, QStringLiteral("C.R1"));
    EXPECT_EQ(c.celNames.at(a).newName, QString());

    // A take past the chosen one moves the output there.
    f.add(QStringLiteral("_Paint/C.R3/C0001.png"));
    EXPECT_TRUE(c.RefreshCelNames());
    EXPECT_EQ(c.outputTakeExtension, QStringLiteral(".R3"));
}

TEST(CutCelTables, RenamePlanThroughTheCutModel)
{
    CutFolder f;
    f.add({"_Line/A.R1/A0001.PNG", "_Paint/A.R1/A0001.png", "_Line/A/A0001.png", "_Paint/A.R1/A0002.png"});
    PrefixCase lower(1);
    Tables t(f, CutCelTables::Mode::Rename);
    CutCelTables& c = t.tables;
    const fos::wpath_class a("A.R1");
    c.SetCelNameChecked(a, true);
    ASSERT_FALSE(c.SetNewName(a, QStringLiteral("B")));
    MovePlan plan;
    // The prefix case lowers file names only: the folder stays B.R1 while the file becomes
    // b0001.png. _Line/A is absent from the plan because it is not of the newest take.
    ASSERT_TRUE(c.GetRenamePlan(plan));
    EXPECT_EQ(f.relative(plan), (std::vector<QString>{QStringLiteral("_Line/A.R1/A0001.PNG>_Line/B.R1/b0001.png"),
                                                      QStringLiteral("_Paint/A.R1/A0001.png>_Paint/B.R1/b0001.png"),
                                                      QStringLiteral("_Paint/A.R1/A0002.png>_Paint/B.R1/b0002.png")}));
    // A name that slipped past the checks cannot lead out of the tree.
    c.celNames.at(a).newName = QStringLiteral("../../x");
    EXPECT_FALSE(c.GetRenamePlan(plan));
    // The three moves from the earlier call are gone, so a refused plan cannot be carried out by
    // mistake.
    EXPECT_TRUE(plan.empty());
    c.celNames.at(a).newName = QStringLiteral("B");
    // The plan has to be built again here, since the refusal emptied it and MoveFiles uses it
    // below.
    ASSERT_TRUE(c.GetRenamePlan(plan));

    Boxes boxes;
    CutPath cutPath;
    CutData data(nullptr, &cutPath, nullptr);
    // Fixes the answer to no, so the result does not depend on the keyboard.
    CutData::shiftHeld = [] { return false; };
    ASSERT_TRUE(data.OpenCut(f.path()));
    EXPECT_TRUE(data.MoveFiles(plan));
    // Fixture files contain the path they were created with, which proves that the file came from
    // A.R1 and not from _Line/A.
    EXPECT_EQ(f.read(QStringLiteral("_Line/B.R1/b0001.png")), "_Line/A.R1/A0001.PNG");
    EXPECT_TRUE(f.exists(QStringLiteral("_Paint/B.R1/b0002.png")));
    EXPECT_TRUE(f.exists(QStringLiteral("_Line/A/A0001.png")));
    // The source folder disappears once its last image has moved.
    EXPECT_FALSE(f.exists(QStringLiteral("_Paint/A.R1")));
    data.Close();
}

TEST(CutCelTables, ACopyOntoAFileMadeMeanwhileIsRefusedByTheCutModel)
{
    CutFolder f;
    f.add(QStringLiteral("_Paint/A/A0001.png"));
    Tables t(f, CutCelTables::Mode::Copy);
    CutCelTables& c = t.tables;
    const fos::wpath_class a("A");
    c.SetCelNameChecked(a, true);
    ASSERT_FALSE(c.SetNewName(a, QStringLiteral("B")));
    // Added after the tables were read and with no refresh following, so the plan is still granted
    // and the model has to notice the file.
    f.add(QStringLiteral("_Paint/B/B0001.png"));
    MovePlan plan;
    ASSERT_TRUE(c.GetCopyPlan(plan));
    Boxes boxes;
    CutPath cutPath;
    CutData data(nullptr, &cutPath, nullptr);
    ASSERT_TRUE(data.OpenCut(f.path()));
    EXPECT_FALSE(data.CopyFiles(plan));
    EXPECT_TRUE(boxes.saw(6011));
    // The content is still the target's own path, so the existing file was not overwritten.
    EXPECT_EQ(f.read(QStringLiteral("_Paint/B/B0001.png")), "_Paint/B/B0001.png");
    data.Close();
}
