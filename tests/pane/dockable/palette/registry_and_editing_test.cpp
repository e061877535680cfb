// The registry of colour lists and the editing rules of the palette
// commands, with their dialogs answered by the test.
#include "palette_fixture.h"
#include "support/file_time.h"

#include "pane/dockable/palette/colordatas.h"

#include "afx/obj/exception.h"
#include "common/property/main.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <sys/stat.h>

using namespace Kestrova;

namespace {

// Message ids that the tests hand to boxesWith() to count how often one particular box was shown.
constexpr unsigned idSameColorAndName = 6134;
constexpr unsigned idChanged = 6025;

class RegistryTest : public PaletteTest::Fixture {
protected:
    // Destroyed after the locals of a test body, so accesses declared there let go of their lists
    // while the registry still exists.
    ColorDatas registry;
};

TEST_F(RegistryTest, AccessesShareOneListByExactPath)
{
    ColorData seed;
    seed.GetGroup(seed.FindOrAddGroup("g")).AddEntry(0x123456, "x");
    ASSERT_TRUE(seed.SaveTo(file("A.kpl")));
    // The second name differs in case alone, so the registry has to compare paths exactly to keep
    // the two lists apart.
    ASSERT_TRUE(seed.SaveTo(file("a.kpl")));
    {
        ColorDataAccess first(registry), second(registry), other(registry);
        ASSERT_TRUE(first.Open(file("A.kpl")));
        ASSERT_TRUE(second.Open(file("A.kpl")));
        EXPECT_EQ(&first.current(), &second.current());
        // useCount holds the users beyond the first: two accesses on one list give 1, and after
        // second closes it is 0 while the list stays registered.
        EXPECT_EQ(first.current().useCount, 1);
        ASSERT_TRUE(second.Open(file("A.kpl"))); // the path it shows: nothing changes
        EXPECT_EQ(first.current().useCount, 1);
        ASSERT_TRUE(other.Open(file("a.kpl")));
        EXPECT_NE(&other.current(), &first.current());
        EXPECT_EQ(registry.size(), 2u);
        second.Close();
        EXPECT_FALSE(second.isOpen());
        EXPECT_EQ(registry.size(), 2u);
        EXPECT_EQ(first.current().useCount, 0);
    }
    // The end of the block released first and other, the last users of their lists, which takes
    // the registry from 2 lists to 0.
    EXPECT_EQ(registry.size(), 0u);
}

TEST_F(RegistryTest, TheLastReleaseSavesAndDeleteAllWritesNothing)
{
    ColorData seed;
    ASSERT_TRUE(seed.SaveTo(file("p.kpl")));
    {
        ColorDataAccess access(registry);
        ASSERT_TRUE(access.Open(file("p.kpl")));
        ColorData& list = access.current();
        list.GetGroup(list.FindOrAddGroup("g")).AddEntry(0x123456, "x");
        // Marked by hand so that the list counts as unsaved when access, its sole user, goes out
        // of scope.
        list.modified = true;
    }
    ColorData back;
    ASSERT_TRUE(back.LoadFrom(file("p.kpl")));
    EXPECT_EQ(back.groups.size(), 1u);

    // Loaded straight from the registry with no access holding it, so no release can save it
    // before DeleteAll runs.
    ColorData* list = registry.Load(file("p.kpl"));
    ASSERT_TRUE(list);
    list->DeleteGroups();
    list->modified = true;
    // Read after the edit in memory. The file still holds group "g" while the list has none, so a
    // write by DeleteAll would show up as different bytes.
    const QByteArray before = bytesOf(file("p.kpl"));
    registry.DeleteAll();
    EXPECT_EQ(registry.size(), 0u);
    EXPECT_EQ(bytesOf(file("p.kpl")), before);
}

TEST_F(RegistryTest, OpenNewCreatesAndNeverOverwrites)
{
    ColorDataAccess archive(registry), csv(registry);
    ASSERT_TRUE(archive.OpenNew(file("new.kpl")));
    // These six bytes are the archive of a list without groups. Other tests compare with them to
    // tell an empty list from a filled one.
    EXPECT_EQ(bytesOf(file("new.kpl")), QByteArray::fromHex("010000000000"));
    ASSERT_TRUE(csv.OpenNew(file("new.csv")));
    // Existence is checked apart from the content because a list without entries has no CSV rows:
    // the file is there with length zero.
    EXPECT_TRUE(QFileInfo::exists(file("new.csv")));
    EXPECT_TRUE(bytesOf(file("new.csv")).isEmpty());

    // A file that appeared after the caller looked is loaded.
    ColorData seed;
    seed.GetGroup(seed.FindOrAddGroup("g")).AddEntry(0x123456, "x");
    ASSERT_TRUE(seed.SaveTo(file("late.kpl")));
    const QByteArray written = bytesOf(file("late.kpl"));
    ColorDataAccess late(registry);
    ASSERT_TRUE(late.OpenNew(file("late.kpl")));
    // One group shows that the list came from the file; a newly created list would have none.
    EXPECT_EQ(late.current().groups.size(), 1u);
    EXPECT_EQ(bytesOf(file("late.kpl")), written);
}

TEST_F(RegistryTest, AnUnreadableFileRegistersNothing)
{
    // Three ways for a load to fail: content that is not accepted, no file at all, and a directory
    // in place of the file.
    writeBytes(file("bad.kpl"), QByteArray::fromHex("0200"));
    ASSERT_EQ(::mkdir(file("dir.kpl").toLocal8Bit().constData(), 0755), 0);
    for (const char* name : {"bad.kpl", "missing.kpl", "dir.kpl"}) {
        ColorDataAccess access(registry);
        EXPECT_FALSE(access.Open(file(name))) << name;
        EXPECT_FALSE(access.isOpen()) << name;
        // Checked while access is still alive, so the zero comes from the failed Open and not from
        // a release.
        EXPECT_EQ(registry.size(), 0u) << name;
    }
    // Unlike OpenNew, a failed Open must not leave a new file behind.
    EXPECT_FALSE(QFileInfo::exists(file("missing.kpl")));
}

TEST_F(RegistryTest, SaveAllModifiedWritesMarkedLists)
{
    ColorData seed;
    ASSERT_TRUE(seed.SaveTo(file("s.kpl")));
    ColorDataAccess access(registry);
    ASSERT_TRUE(access.Open(file("s.kpl")));
    access.current().FindOrAddGroup("g");
    access.current().GetGroup(0).AddEntry(0x123456, "x");
    access.current().modified = true;
    registry.SaveAllModified();
    // access is still open here, so the save came from SaveAllModified and not from a last
    // release.
    EXPECT_FALSE(access.current().modified);
    EXPECT_NE(bytesOf(file("s.kpl")), QByteArray::fromHex("010000000000"));
}

// An edit whose write was refused (a full disk) is asked about at exit as
// an unsaved image is: Cancel, or Yes while the disk still refuses, keeps
// the program open with the edit; No drops it; Yes writes it once the disk
// takes it. A list as its file (a new one among them) asks nothing.
TEST_F(RegistryTest, AnEditThatWasNotWrittenIsAskedAboutAtExit)
{
    ColorData seed;
    ASSERT_TRUE(seed.SaveTo(file("f.kpl")));
    const QByteArray before = bytesOf(file("f.kpl"));
    // Stays open to the end of the test, so each later SaveModifiedAtExit also passes over this
    // list and must not ask about it.
    ColorDataAccess fresh(registry);
    ASSERT_TRUE(fresh.OpenNew(file("new.kpl")));
    EXPECT_TRUE(registry.SaveModifiedAtExit());
    EXPECT_TRUE(boxes.empty()) << "nothing unsaved yet";

    // Each armed failure refuses one write, as a full disk refuses the new
    // content (the old bytes, written back, still fit).
    int failing = 0;
    // The hook refuses by throwing and otherwise returns, which lets the write go on. It counts
    // failing down itself, so one armed failure cannot hit a second write.
    const auto previous = ColorData::setWriteHook([&](std::uint64_t, std::size_t) {
        if (failing > 0) {
            --failing;
            AfxThrowFileException(CFileException::diskFull, ENOSPC, file("f.kpl"));
        }
    });
    // Puts the previous hook back even when an ASSERT leaves the test early. The installed lambda
    // refers to the local failing and must not outlive it.
    const auto restore = qScopeGuard([&] { ColorData::setWriteHook(previous); });
    // full says whether the disk still refuses during the exit question, goesOn is the expected
    // result of SaveModifiedAtExit, and written tells whether the file has changed right after it.
    struct Case {
        int answer;
        bool full;
        bool goesOn;
        bool written;
    };
    const Case cases[] = {
        {IDCANCEL, true, false, false},
        {IDYES, true, false, false}, // the save fails again and says why
        {IDNO, true, true, false},
        {IDYES, false, true, true},
    };
    for (const Case& c : cases) {
        ColorDataAccess access(registry);
        // Each pass loads f.kpl afresh and relies on the pass before having left it as the empty
        // list in before.
        ASSERT_TRUE(access.Open(file("f.kpl")));
        ColorData& list = access.current();
        bool locked = false;
        // BeginEdit fills locked and EndEdit takes it back, so the two calls must bracket the edit
        // with the same variable.
        ASSERT_TRUE(list.BeginEdit(locked));
        list.GetGroup(list.FindOrAddGroup("g")).AddEntry(0x123456, "x");
        list.modified = true;
        // Armed only after BeginEdit, so that the refused write is the one EndEdit makes.
        failing = 1;
        list.EndEdit(locked);
        ASSERT_TRUE(list.modified) << "the edit was refused";
        boxes.clear();
        // EndEdit has used up the first failure, so the save behind a Yes needs its own. With
        // Cancel or No it can stay unspent, which is why failing is set to 0 before Close.
        failing = c.full ? 1 : 0;
        boxAnswers = {c.answer};
        EXPECT_EQ(registry.SaveModifiedAtExit(), c.goesOn) << c.answer << c.full;
        // Not compared with 1: when the save after Yes is refused, a box with the reason may
        // follow the question.
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0], QStringLiteral("f.kpl への変更を保存しますか?"));
        // Saving and dropping both clear the mark; it survives exactly where the exit was stopped.
        EXPECT_EQ(list.modified, !c.goesOn) << c.answer << c.full;
        EXPECT_EQ(bytesOf(file("f.kpl")) != before, c.written) << c.answer << c.full;
        // The last release of a kept edit writes it, as before.
        failing = 0;
        access.Close();
        // After Cancel or a refused Yes, Close has just written the edit, and after a successful
        // Yes the file already held it, so the empty list is put back. The No case skips this, so
        // the comparison below really tests that Close wrote nothing.
        if (c.written || !c.goesOn) {
            ASSERT_TRUE(seed.SaveTo(file("f.kpl")));
        }
        EXPECT_EQ(bytesOf(file("f.kpl")), before) << "a dropped edit stays dropped";
    }

    // A new palette whose first write is refused is not as its file: the
    // exit asks about it; once the disk takes it, Yes writes it.
    failing = 1;
    ColorDataAccess unwritten(registry);
    // OpenNew succeeds although its write is refused: the list is open and marked as modified, so
    // the palette is usable and the exit can still save it.
    ASSERT_TRUE(unwritten.OpenNew(file("new2.kpl")));
    EXPECT_EQ(failing, 0) << "the failure was armed for the first write";
    EXPECT_TRUE(unwritten.current().modified);
    boxes.clear();
    boxAnswers = {IDYES};
    EXPECT_TRUE(registry.SaveModifiedAtExit());
    // Exactly one question: the list in fresh is open too, but matches its file.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], QStringLiteral("new2.kpl への変更を保存しますか?"));
    EXPECT_FALSE(unwritten.current().modified);
    EXPECT_EQ(bytesOf(file("new2.kpl")), bytesOf(file("new.kpl"))) << "written as a new list";
}

// ---- editing ----

class EditingTest : public PaletteTest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // The selected colour belongs to the global options, which outlive a test. AddColour
        // changes it, so it is kept here and put back in TearDown.
        previousColor = Property::theProp.toolOptions.select.get();
    }
    void TearDown() override
    {
        Property::theProp.toolOptions.setSelect(previousColor);
        Fixture::TearDown();
    }
    // A list in a file with groups "a" (entries a0 to a2) and "b" (b0).
    std::unique_ptr<ColorData> saved(const char* name = "e.kpl")
    {
        auto list = std::make_unique<ColorData>();
        ColorGroup& a = list->GetGroup(list->FindOrAddGroup("a"));
        // Gives the pairs 0x101010 "a0", 0x101011 "a1" and 0x101012 "a2"; the duplicate cases
        // below reuse them.
        for (std::uint32_t i = 0; i < 3; ++i)
            a.AddEntry(0x101010 + i, "a" + QString::number(i));
        list->GetGroup(list->FindOrAddGroup("b")).AddEntry(0x202020, "b0");
        // EXPECT, because a fatal ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(list->SaveTo(file(name)));
        list->path = file(name);
        // Must be read after the save. This list did not come from the registry, so path and time
        // are set by hand; a time that differs from the file's makes the editing commands refuse.
        list->lastWriteTime = fos::last_write_time(list->path);
        return list;
    }
    // The list as its file holds it now; null, a failure, when the file
    // does not load: the caller's ASSERT stops the test there.
    std::unique_ptr<ColorData> onDisk(const char* name = "e.kpl")
    {
        auto list = std::make_unique<ColorData>();
        if (!list->LoadFrom(file(name))) {
            ADD_FAILURE() << name << " does not load";
            return nullptr;
        }
        return list;
    }
    PaletteColor previousColor;
};

TEST_F(EditingTest, AddColour)
{
    auto list = saved();
    struct Case {
        std::uint32_t color;
        const char* group;
        const char* name;
        bool result;
        std::int32_t groupIndex, entryIndex;
    };
    // The cases run in order on one list, so the indices build on each other: "new" becomes group
    // 2 after "a" and "b", and the last "n" becomes entry 3 after a0 to a2.
    const Case cases[] = {
        {0x00FFFF00, "a", "reserved", false, 0, -1},
        {0x01123456, "a", "flagged", false, 0, -1},
        {0x101011, "a", "a1", false, 0, 1}, // the pair exists: the index points to it
        {0x345678, "new", "n", true, 2, 0}, // a new group at the end
        {0x345679, "a", "n", true, 0, 3},
    };
    for (const Case& c : cases) {
        // The colour comes from the tool options; the dialog supplies only the group and the name.
        Property::theProp.toolOptions.setSelect(PaletteColor(c.color));
        answers.add = [&](QString& group, QString& name) {
            group = c.group;
            name = c.name;
            return true;
        };
        // Both refused colours expect these same values back, while the duplicate returns false
        // and still moves e to 1.
        std::int32_t g = 0, e = -1;
        EXPECT_EQ(list->AddColorDialog(g, e, nullptr), c.result) << c.name;
        EXPECT_EQ(g, c.groupIndex) << c.name;
        EXPECT_EQ(e, c.entryIndex) << c.name;
    }
    const auto disk = onDisk();
    ASSERT_TRUE(disk);
    ASSERT_EQ(disk->groups.size(), 3u);
    EXPECT_EQ(disk->groups[0].entries.size(), 4u);
    EXPECT_EQ(disk->groups[2].name, "new");
    // Even the duplicate is refused without a message, unlike in EditColorDialog.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(EditingTest, EditColour)
{
    auto list = saved();
    auto answer = [&](std::uint32_t color, const char* name) {
        // Captures by value, since the lambda is called after answer() has returned and its
        // parameters are gone.
        answers.edit = [=](std::uint32_t& c, QString& n) {
            c = color;
            n = name;
            return true;
        };
    };
    bool changed = false;
    answer(0x101010, "a0");
    // The entry's own pair is no duplicate: the dialog succeeds but reports no change.
    EXPECT_TRUE(list->EditColorDialog(changed, 0, 0, nullptr));
    EXPECT_FALSE(changed);
    EXPECT_FALSE(list->modified);
    answer(0x101011, "a1");
    // This pair belongs to entry 1, so entry 0 may not take it.
    EXPECT_FALSE(list->EditColorDialog(changed, 0, 0, nullptr));
    EXPECT_EQ(boxesWith(idSameColorAndName), 1);
    answer(0x303030, "renamed");
    EXPECT_TRUE(list->EditColorDialog(changed, 0, 0, nullptr));
    EXPECT_TRUE(changed);
    const auto disk = onDisk();
    ASSERT_TRUE(disk && !disk->groups.empty() && !disk->groups[0].entries.empty());
    EXPECT_EQ(disk->groups[0].entries[0].name, "renamed");
    // The key has to follow the name, so it is checked on the edited list and not on the one
    // loaded from disk.
    EXPECT_EQ(list->groups[0].entries[0].nameKey, MakeNameKey("renamed"));
    EXPECT_FALSE(list->EditColorDialog(changed, 0, 9, nullptr));
}

TEST_F(EditingTest, MoveColours)
{
    {
        // Three into a group holding one of them: two move, one stays.
        auto list = saved();
        // Group "b" now holds b0 and a1, so a0 and a2 arrive at 2 and 3 and indices is rewritten
        // to those places in the target.
        list->GetGroup(1).AddEntry(0x101011, "a1");
        answers.moveTarget = "b";
        std::int32_t g = 0;
        std::vector<std::int32_t> indices = {0, 1, 2};
        EXPECT_TRUE(list->MoveColorsDialog(g, indices, nullptr));
        EXPECT_EQ(g, 1);
        EXPECT_EQ(indices, (std::vector<std::int32_t>{2, 3}));
        ASSERT_EQ(list->groups[0].entries.size(), 1u);
        EXPECT_EQ(list->groups[0].entries[0].name, "a1");
        const auto disk = onDisk();
        ASSERT_TRUE(disk);
        ASSERT_EQ(disk->groups.size(), 2u);
        // Includes the a1 added only in memory above, because the command writes the whole list.
        EXPECT_EQ(disk->groups[1].entries.size(), 4u);
    }
    {
        // All of a group before the target: the group goes, the index
        // still names the target.
        auto list = saved();
        answers.moveTarget = "b";
        std::int32_t g = 0;
        // Out of order on purpose: the entries arrive in the order given, so a2 follows b0
        // directly.
        std::vector<std::int32_t> indices = {2, 0, 1};
        EXPECT_TRUE(list->MoveColorsDialog(g, indices, nullptr));
        ASSERT_EQ(list->groups.size(), 1u);
        // The target was group 1 and slides to 0 once the emptied "a" is removed.
        EXPECT_EQ(g, 0);
        EXPECT_EQ(list->groups[0].name, "b");
        EXPECT_EQ(list->groups[0].entries[1].name, "a2");
    }
    {
        auto list = saved();
        answers.moveTarget = "b";
        answers.copy = true;
        std::int32_t g = 0;
        std::vector<std::int32_t> indices = {0, 1};
        EXPECT_TRUE(list->MoveColorsDialog(g, indices, nullptr));
        EXPECT_EQ(list->groups[0].entries.size(), 3u);
        // b0 plus the two copies; the source keeps its three entries.
        EXPECT_EQ(list->groups[1].entries.size(), 3u);
        answers.moveTarget = "a";
        g = 0;
        // A group cannot be its own target, even for a copy, and indices comes back empty.
        EXPECT_FALSE(list->MoveColorsDialog(g, indices, nullptr));
        EXPECT_TRUE(indices.empty());
    }
}

TEST_F(EditingTest, DeleteGroupAndClearAll)
{
    auto list = saved();
    std::int32_t g = 1;
    boxAnswers = {IDYES};
    EXPECT_TRUE(list->DeleteGroupDialog(g));
    // With "b" gone the index steps back to "a"; once no group is left it becomes -1.
    EXPECT_EQ(g, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].startsWith(file("e.kpl") + "\n\n"));
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("「b」")));
    boxAnswers = {IDNO};
    EXPECT_FALSE(list->DeleteGroupDialog(g));
    boxAnswers = {IDYES};
    EXPECT_TRUE(list->DeleteGroupDialog(g));
    EXPECT_EQ(g, -1);
    boxes.clear();
    // A list without groups returns false without asking, which the cleared boxes make visible.
    EXPECT_FALSE(list->ClearAllDialog());
    EXPECT_TRUE(boxes.empty());

    auto other = saved("c.kpl");
    boxAnswers = {IDYES};
    EXPECT_TRUE(other->ClearAllDialog());
    EXPECT_EQ(bytesOf(file("c.kpl")), QByteArray::fromHex("010000000000"));
}

TEST_F(EditingTest, DeleteEntriesAndCopyEntries)
{
    auto list = saved();
    // Both indices mean positions before the call: a2 and a0 go and a1 stays, whatever the order
    // of removal.
    list->DeleteEntries(0, {2, 0});
    ASSERT_EQ(list->groups[0].entries.size(), 1u);
    EXPECT_EQ(list->groups[0].entries[0].name, "a1");
    list->DeleteEntries(0, {0});
    // Removing the last entry took group "a" with it, so "b" is now group 0 and the copies below
    // take b0.
    EXPECT_EQ(list->groups.size(), 1u);

    ColorData target;
    // No target group yet: the copy creates one with a generated name and sets t to it.
    std::int32_t t = -1;
    std::vector<std::int32_t> added;
    EXPECT_TRUE(target.CopyEntriesFrom(t, added, list.get(), 0, {0}));
    EXPECT_EQ(t, 0);
    EXPECT_EQ(target.groups[0].name, "(group 01)");
    EXPECT_EQ(added, std::vector<std::int32_t>{0});
    EXPECT_TRUE(target.modified);
    // Again: already there, its index reported, nothing added.
    target.modified = false;
    added.clear();
    // True means that the entries are present in the target, not that something was added.
    EXPECT_TRUE(target.CopyEntriesFrom(t, added, list.get(), 0, {0}));
    EXPECT_EQ(added, std::vector<std::int32_t>{0});
    EXPECT_FALSE(target.modified);
    std::int32_t same = 0;
    // Source and target are the same group of the same list.
    EXPECT_FALSE(list->CopyEntriesFrom(same, added, list.get(), 0, {0}));
    EXPECT_FALSE(target.CopyEntriesFrom(t, added, nullptr, 0, {0}));
}

TEST_F(EditingTest, SetEntryColourWritesUnderTheLockOrChangesNothing)
{
    auto list = saved();
    EXPECT_FALSE(list->SetEntryColor(0, 0, 0x00FF0000)); // reserved
    EXPECT_FALSE(list->SetEntryColor(0, 0, 0x01123456)); // flagged
    EXPECT_FALSE(list->SetEntryColor(0, 0, 0x101010));   // its colour
    EXPECT_FALSE(list->SetEntryColor(0, 5, 0x123456));
    EXPECT_TRUE(list->SetEntryColor(0, 0, 0x123456));
    const auto disk = onDisk();
    ASSERT_TRUE(disk && !disk->groups.empty() && !disk->groups[0].entries.empty());
    EXPECT_EQ(disk->groups[0].entries[0].color, 0x123456u);

    // Another instance wrote the file: refused, nothing changes.
    Kestrova::Test::setLastWriteTime(list->path, fos::last_write_time(list->path) + 10'000'000);
    const QByteArray before = bytesOf(file("e.kpl"));
    EXPECT_FALSE(list->SetEntryColor(0, 1, 0x654321));
    EXPECT_EQ(boxesWith(idChanged), 1);
    EXPECT_EQ(list->groups[0].entries[1].color, 0x101011u);
    EXPECT_EQ(bytesOf(file("e.kpl")), before);
}

TEST_F(EditingTest, InsertFromFileMergesAnotherFileOnly)
{
    auto list = saved();
    ColorData other;
    // Already in the list, so the merge brings in just "new" and group "a" grows from 3 to 4.
    other.GetGroup(other.FindOrAddGroup("a")).AddEntry(0x101010, "a0");
    other.GetGroup(0).AddEntry(0x404040, "new");
    ASSERT_TRUE(other.SaveTo(file("other.csv")));
    const QByteArray otherBytes = bytesOf(file("other.csv"));

    answers.chosenPath = file("e.kpl");
    EXPECT_FALSE(list->InsertFromFile(nullptr));
    EXPECT_EQ(list->groups[0].entries.size(), 3u);

    answers.chosenPath = file("other.csv");
    EXPECT_TRUE(list->InsertFromFile(nullptr));
    EXPECT_EQ(list->groups[0].entries.size(), 4u);
    // The merge has written the list itself, so no unsaved change remains.
    EXPECT_FALSE(list->modified);
    const auto disk = onDisk();
    ASSERT_TRUE(disk && !disk->groups.empty());
    EXPECT_EQ(disk->groups[0].entries.size(), 4u);
    EXPECT_EQ(bytesOf(file("other.csv")), otherBytes);

    Kestrova::Test::setLastWriteTime(list->path, fos::last_write_time(list->path) + 10'000'000);
    EXPECT_FALSE(list->InsertFromFile(nullptr));
    EXPECT_EQ(boxesWith(idChanged), 1);
}

TEST_F(EditingTest, RenameAndAListWithoutPath)
{
    // With no path there is no file to write, so the rename succeeds in memory and leaves the list
    // marked as modified.
    ColorData list;
    list.FindOrAddGroup("old");
    answers.rename = [](const QStringList& names, const QString& groupName, QString& newName) {
        EXPECT_EQ(names, QStringList{"old"});
        EXPECT_EQ(groupName, "old");
        newName = "new";
        return true;
    };
    EXPECT_TRUE(list.RenameGroupDialog(0, nullptr));
    EXPECT_EQ(list.groups[0].name, "new");
    EXPECT_TRUE(list.modified);
    EXPECT_FALSE(list.RenameGroupDialog(1, nullptr));

    answers.chosenPath = file("copy.csv");
    list.GetGroup(0).AddEntry(0x123456, "x");
    EXPECT_TRUE(list.SaveCopyAs(nullptr));
    // One row per entry: group, name and six hex digits, each quoted, ended by CR LF.
    EXPECT_EQ(bytesOf(file("copy.csv")), QByteArray("\"new\",\"x\",\"123456\"\r\n"));
    // Saving a copy does not tie the list to the chosen file.
    EXPECT_TRUE(list.path.empty());
}

} // namespace
