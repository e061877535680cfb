// Shared editing: two instances of one palette file, the lock held by
// another process, the time check before and under the lock, refreshes,
// and writes that fail half way.
#include "palette_fixture.h"
#include "support/file_time.h"

#include "support/child_job.h"
#include "support/held_lock.h"

#include "afx/obj/exception.h"
#include "common/strings/string_table.h"

#include <sys/mount.h>
#include <sys/stat.h>

#include <sched.h>

#include <cerrno>
#include <cstring>

#include <memory>

using namespace Kestrova;

namespace {

constexpr unsigned idHeld = 6020;
constexpr unsigned idChanged = 6025;
constexpr unsigned idMissing = 6131;

class SharedEditTest : public PaletteTest::Fixture {
protected:
    // A list read from path, as an instance that opened the file shows it.
    std::unique_ptr<ColorData> instance(const QString& path)
    {
        auto list = std::make_unique<ColorData>();
        list->path = path;
        EXPECT_TRUE(list->Reload());
        return list;
    }
    // One edit of list: adds an entry inside BeginEdit and EndEdit.
    static bool addEntry(ColorData& list, const QString& name, std::uint32_t color)
    {
        bool locked = false;
        if (!list.BeginEdit(locked))
            return false;
        list.GetGroup(list.FindOrAddGroup("g")).AddEntry(color, name);
        list.modified = true;
        list.EndEdit(locked);
        return true;
    }
    // Moves the file's time on, as a write on another machine whose clock
    // or file system time is coarse would leave it distinct.
    static void ageTime(const QString& path, std::int64_t steps = 10'000'000)
    {
        Kestrova::Test::setLastWriteTime(path, fos::last_write_time(path) + steps);
    }
};

TEST_F(SharedEditTest, AHeldFileIsTriedTenTimesThenAsked)
{
    for (const char* name : {"held.kpl", "held.csv"}) {
        ColorData seed;
        seed.GetGroup(seed.FindOrAddGroup("g")).AddEntry(0x123456, "x");
        ASSERT_TRUE(seed.SaveTo(file(name)));
        auto list = instance(file(name));
        HeldLock held(file(name).toStdString());
        ASSERT_TRUE(held.held());
        boxes.clear();
        sleeps = 0;
        // No tries again at once; Yes gives up.
        boxAnswers = {IDNO, IDYES};
        bool locked = true;
        EXPECT_FALSE(list->BeginEdit(locked)) << name;
        EXPECT_FALSE(locked);
        EXPECT_EQ(sleeps, 18) << name;
        EXPECT_EQ(boxesWith(idHeld), 2) << name;
        EXPECT_EQ(boxes.size(), 2u) << name;
        EXPECT_FALSE(list->file);
    }
}

TEST_F(SharedEditTest, AnotherInstancesWriteRefusesTheEditUntilRefreshed)
{
    ColorData seed;
    seed.GetGroup(seed.FindOrAddGroup("g")).AddEntry(0x123456, "x");
    ASSERT_TRUE(seed.SaveTo(file("s.kpl")));
    auto a = instance(file("s.kpl"));
    auto b = instance(file("s.kpl"));
    ASSERT_TRUE(addEntry(*a, "from A", 0x111111));
    EXPECT_FALSE(a->modified); // its own write leaves it unmarked
    ageTime(file("s.kpl"));
    const QByteArray afterA = bytesOf(file("s.kpl"));

    EXPECT_FALSE(addEntry(*b, "from B", 0x222222));
    EXPECT_EQ(boxesWith(idChanged), 1);
    EXPECT_EQ(answers.refreshes, 1);
    EXPECT_EQ(bytesOf(file("s.kpl")), afterA);
    EXPECT_EQ(b->groups[0].entries.size(), 1u);

    EXPECT_TRUE(b->Refresh());
    ASSERT_EQ(b->groups[0].entries.size(), 2u);
    EXPECT_EQ(b->groups[0].entries[1].name, "from A");
    EXPECT_TRUE(addEntry(*b, "from B", 0x222222));
    ColorData back;
    ASSERT_TRUE(back.LoadFrom(file("s.kpl")));
    EXPECT_EQ(back.groups[0].entries.size(), 3u);
    // Nothing changed on disk: a refresh changes nothing.
    EXPECT_FALSE(b->Refresh());
}

TEST_F(SharedEditTest, AWriteWhileTheLockWasAwaitedIsNotOverwritten)
{
    ColorData seed;
    seed.GetGroup(seed.FindOrAddGroup("g")).AddEntry(0x123456, "x");
    ASSERT_TRUE(seed.SaveTo(file("race.kpl")));
    auto b = instance(file("race.kpl"));
    auto held = std::make_unique<HeldLock>(file("race.kpl").toStdString());
    ASSERT_TRUE(held->held());
    // The holder writes and lets go while B waits for the lock.
    onSleep = [&] {
        if (!held)
            return;
        held.reset();
        auto a = instance(file("race.kpl"));
        ASSERT_TRUE(addEntry(*a, "from A", 0x111111));
        ageTime(file("race.kpl"));
    };
    const QByteArray before = bytesOf(file("race.kpl"));
    EXPECT_FALSE(addEntry(*b, "from B", 0x222222));
    EXPECT_EQ(sleeps, 1);
    EXPECT_EQ(boxesWith(idChanged), 1);
    EXPECT_EQ(answers.refreshes, 1);
    EXPECT_EQ(boxesWith(idHeld), 0);
    ColorData back;
    ASSERT_TRUE(back.LoadFrom(file("race.kpl")));
    ASSERT_EQ(back.groups[0].entries.size(), 2u);
    EXPECT_EQ(back.groups[0].entries[1].name, "from A");
    EXPECT_NE(bytesOf(file("race.kpl")), before);
}

TEST_F(SharedEditTest, AFailedRefreshKeepsTheListAndTheRefusal)
{
    ColorData seed;
    seed.GetGroup(seed.FindOrAddGroup("g")).AddEntry(0x123456, "x");
    ASSERT_TRUE(seed.SaveTo(file("bad.kpl")));
    auto b = instance(file("bad.kpl"));
    writeBytes(file("bad.kpl"), PaletteTest::workedExample.left(9));
    ageTime(file("bad.kpl"));
    EXPECT_FALSE(b->Refresh());
    ASSERT_EQ(b->groups.size(), 1u);
    EXPECT_EQ(b->groups[0].entries[0].name, "x");
    EXPECT_FALSE(b->modified);
    EXPECT_FALSE(b->SaveIfModified() && b->modified);
    boxes.clear();
    EXPECT_FALSE(addEntry(*b, "y", 0x222222));
    EXPECT_EQ(boxesWith(idChanged), 1);
    EXPECT_EQ(bytesOf(file("bad.kpl")), PaletteTest::workedExample.left(9));
}

TEST_F(SharedEditTest, AListWithATimeOfItsOwnSavesIntoANewFile)
{
    // An embedded palette carries its project's time, not a file's.
    ColorData list;
    list.GetGroup(list.FindOrAddGroup("g")).AddEntry(0x123456, "x");
    list.lastWriteTime = 130000000000000000;
    list.SetPath(file("new.kpl"));
    EXPECT_TRUE(list.SaveIfModified());
    EXPECT_FALSE(list.modified);
    EXPECT_EQ(list.lastWriteTime, fos::last_write_time(file("new.kpl")));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SharedEditTest, AFolderEndsWithoutAskingToRetry)
{
    ASSERT_EQ(::mkdir(file("folder.kpl").toLocal8Bit().constData(), 0755), 0);
    ColorData list;
    list.path = file("folder.kpl");
    bool locked = false;
    EXPECT_FALSE(list.BeginEdit(locked));
    EXPECT_EQ(boxesWith(idHeld), 0);
    EXPECT_EQ(boxesWith(idMissing), 1);
    EXPECT_EQ(sleeps, 0);
}

// Another process that sees args[0] (a folder) mounted read-only, in a
// mount namespace of its own, so that not even the superuser writes there:
// 0 when the edit of args[1] ends at once with one box holding the
// system's text and no offer to wait; 77 when no such mount can be made.
CELVANE_CHILD_JOB(PaletteEditOnAReadOnlyMount)
{
    const std::string folder = args.at(0);
    if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return 77;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return 77;
    std::vector<QString> shown;
    AfxSetMessageBoxHook([&](const QString& text, const QString&, unsigned) -> int {
        shown.push_back(text);
        return IDOK;
    });
    int sleeps = 0;
    ColorData::setSleepHook([&](unsigned) { ++sleeps; });
    ColorData list;
    list.path = QString::fromStdString(args.at(1));
    if (!list.Reload())
        return 2;
    bool locked = false;
    if (list.BeginEdit(locked))
        return 3;
    if (shown.size() != 1 || sleeps != 0 || shown[0].contains(LoadStringToWstr(idHeld)))
        return 4;
    return shown[0].contains(QString::fromLocal8Bit(std::strerror(EROFS))) ? 0 : 5;
}

TEST_F(SharedEditTest, AnUnwritableFileEndsWithTheSystemsText)
{
    ColorData seed;
    ASSERT_TRUE(seed.SaveTo(file("ro.kpl")));
    const int result =
        ChildJob::run("PaletteEditOnAReadOnlyMount", {dir.path().toStdString(), file("ro.kpl").toStdString()});
    if (result == 77)
        GTEST_SKIP() << "no read-only mount can be made here";
    EXPECT_EQ(result, 0) << "2: not read, 3: the edit began, 4: not one box of its own, 5: no system text";
}

TEST_F(SharedEditTest, EditsNestAndTheOutermostWrites)
{
    ColorData seed;
    ASSERT_TRUE(seed.SaveTo(file("n.kpl")));
    auto list = instance(file("n.kpl"));
    bool outer = false;
    ASSERT_TRUE(list->BeginEdit(outer));
    bool inner = false;
    ASSERT_TRUE(list->BeginEdit(inner));
    list->GetGroup(list->FindOrAddGroup("g")).AddEntry(0x123456, "x");
    list->modified = true;
    list->EndEdit(inner);
    EXPECT_TRUE(list->file);
    EXPECT_EQ(bytesOf(file("n.kpl")), QByteArray::fromHex("010000000000"));
    list->EndEdit(outer);
    EXPECT_FALSE(list->file);
    EXPECT_FALSE(list->modified);
    ColorData back;
    ASSERT_TRUE(back.LoadFrom(file("n.kpl")));
    EXPECT_EQ(back.groups.size(), 1u);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SharedEditTest, AWriteFailingHalfWayKeepsThePreviousBytes)
{
    for (const char* name : {"half.kpl", "half.csv"}) {
        ColorData seed;
        seed.GetGroup(seed.FindOrAddGroup("g")).AddEntry(0x123456, "x");
        ASSERT_TRUE(seed.SaveTo(file(name)));
        const QByteArray before = bytesOf(file(name));
        auto list = instance(file(name));
        // Enough for two chunks of the writer; the second one fails once.
        bool failed = false;
        const auto previous = ColorData::setWriteHook([&](std::uint64_t offset, std::size_t) {
            if (offset > 0 && !failed) {
                failed = true;
                AfxThrowFileException(CFileException::diskFull, ENOSPC, file(name));
            }
        });
        bool locked = false;
        ASSERT_TRUE(list->BeginEdit(locked));
        ColorGroup& g = list->GetGroup(0);
        for (int i = 0; i < 20000; ++i)
            g.AddEntry(0x100000 + std::uint32_t(i), QString(40, u'x') + QString::number(i));
        list->modified = true;
        list->EndEdit(locked);
        ColorData::setWriteHook(previous);
        EXPECT_TRUE(failed) << name;
        EXPECT_EQ(bytesOf(file(name)), before) << name;
        EXPECT_TRUE(list->modified) << name;
        ASSERT_EQ(boxes.size(), 1u) << name;
        EXPECT_TRUE(boxes[0].contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << boxes[0].toStdString();
        boxes.clear();
        // The next save writes what was kept.
        EXPECT_TRUE(list->SaveIfModified()) << name;
        ColorData back;
        ASSERT_TRUE(back.LoadFrom(file(name)));
        EXPECT_EQ(back.groups[0].entries.size(), 20001u) << name;
    }
}

} // namespace
