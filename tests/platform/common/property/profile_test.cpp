/*
 * Exercises the process-wide settings object theProp and what surrounds it: where a profile's
 * settings file lies, loading and saving, the lock that lets one instance hold a profile, the
 * window layout store and some set-up helpers. For a profile, initLocation() fixes the settings
 * and lock file names, startProp() then takes the lock and endMutex() gives it up. Errors are
 * queued as messages in theProp, which takeMessages() hands out and empties. Lock conflicts are
 * also tried from child processes, whose jobs are started by name through ChildJob.
 */
#include "common/property/main.h"
#include "common/property/settings_store_ui.h"
#include "support/child_job.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Kestrova;
using namespace Kestrova::Property;

namespace {

// theProp is the process's one settings object: each test starts it afresh
// under its own configuration folder.
class Profile : public ::testing::Test {
protected:
    // gtest makes a new fixture object for each test, so each one gets an empty folder. As a
    // member it is removed after TearDown() has ended theProp.
    QTemporaryDir dir;
    QByteArray oldConfig;

    void SetUp() override
    {
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        // configRoot() reads the variable when it is called, so it must point into the temporary
        // folder before a test calls initLocation(); otherwise the user's own settings folder
        // would be used.
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        theProp.reset();
        // An earlier test can leave this true, as the one with the unreadable folder does, and it
        // would carry over into the next test.
        theProp.skipSettingsSave = false;
        theProp.profileNumber = -1;
        // Tests compare exact numbers of messages, so leftovers have to go first.
        theProp.takeMessages();
        theProp.setSettingsFile(fos::wpath_class());
    }
    void TearDown() override
    {
        endProp();
        endMutex();
        theProp.reset();
        theProp.takeMessages();
        if (oldConfig.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

// Another instance's lock of the lock file args[0]: 1 when it is had.
CELVANE_CHILD_JOB(TakeProfileLock)
{
    ProfileLock second;
    // The job runs in a process of its own and its return value comes back from ChildJob::run().
    // The lock ends with the process.
    return second.tryLock(std::filesystem::path(args.at(0))) ? 1 : 0;
}

// Another instance on profile args[1] of the build level args[0] (a number):
// 1 when it gets the profile's lock.
CELVANE_CHILD_JOB(TakeProfileOfLevel)
{
    ProfileLock second;
    unsigned e = 0;
    // initLocation() has to come first: it sets the lockFile() of this child's own theProp, which
    // the second operand reads. If it fails, the result is 0, just as for a refused lock.
    return initLocation(e, SimdLevelID(std::stoi(args.at(0))), std::stoi(args.at(1))) &&
                   second.tryLock(theProp.lockFile().path())
               ? 1
               : 0;
}

// Another instance that starts on profile args[0] of the SSE2 build, says
// 'y' (or 'n') on descriptor args[1] and waits to be killed.
CELVANE_CHILD_JOB(HoldProfile)
{
    unsigned id = 0;
    // The byte is written after startProp() has returned, so a parent that has read 'y' knows the
    // lock is already held.
    const char ok = initLocation(id, SimdLevelID::SSE2, std::stoi(args.at(0))) && startProp(nullptr) ? 'y' : 'n';
    (void)!::write(std::stoi(args.at(1)), &ok, 1);
    // pause() returns once a signal handler has run, so it is called again; ending here would give
    // up the lock.
    for (;;)
        ::pause();
}

} // namespace

TEST_F(Profile, LocationPerProfileAndLevel)
{
    const QString root = dir.path() + QStringLiteral("/Kestrova/Celvane");
    EXPECT_EQ(configRoot().toQString(), root);
    // The number -1 is taken as profile 0. The level picks the file name inside the profile
    // folder, so builds of different levels share a folder but not a settings file.
    const struct {
        SimdLevelID level;
        int number;
        const char* file;
    } cases[] = {
        {SimdLevelID::AVX2, 19, "/Profile19/AVX2.ini"},
        {SimdLevelID::SSE41, 0, "/Profile0/SSE4.ini"},
        {SimdLevelID::SSE2, -1, "/Profile0/SSE2.ini"},
        {SimdLevelID::None, 3, "/Profile3/Default.ini"},
    };
    for (const auto& c : cases) {
        unsigned id = 0;
        ASSERT_TRUE(initLocation(id, c.level, c.number)) << c.file;
        EXPECT_EQ(theProp.settingsFile().toQString(), root + QString::fromUtf8(c.file));
        EXPECT_EQ(theProp.profileNumber, c.number < 0 ? 0 : c.number);
        EXPECT_TRUE(QDir(theProp.settingsFolder().toQString()).exists());
        EXPECT_EQ(theProp.setUpData.GetAutoSaveDir().toQString(), theProp.settingsFolder().toQString() + "/AutoSave");
    }
    unsigned id = 0;
    // 19 is accepted above and 20 is not. The failure shows in the return value, in the id for the
    // caller and in one queued message.
    EXPECT_FALSE(initLocation(id, SimdLevelID::AVX, 20));
    EXPECT_EQ(id, idSettingsLocationError);
    EXPECT_EQ(theProp.takeMessages().size(), 1);

    // A path from the command line: a file, or a folder that gets one.
    ASSERT_TRUE(initLocation(id, dir.filePath(QStringLiteral("given/my.ini")), false));
    EXPECT_EQ(theProp.settingsFile().toQString(), dir.filePath(QStringLiteral("given/my.ini")));
    EXPECT_EQ(theProp.lockFile().toQString(), dir.filePath(QStringLiteral("given/my.ini.lock")))
        << "a named file is locked beside itself";
    // The last argument says whether the path is a folder, in which case Celvane.ini is placed in
    // it.
    ASSERT_TRUE(initLocation(id, dir.path(), true));
    EXPECT_EQ(theProp.settingsFile().toQString(), dir.path() + QStringLiteral("/Celvane.ini"));
    // A relative XDG_CONFIG_HOME is not used.
    qputenv("XDG_CONFIG_HOME", "relative/dir");
    // A relative path would depend on the current directory, so .config below the home folder is
    // taken.
    EXPECT_EQ(configRoot().toQString(), QDir::homePath() + QStringLiteral("/.config/Kestrova/Celvane"));
}

TEST_F(Profile, SettingsRoundTripKeepingOtherSections)
{
    const QString file = dir.filePath(QStringLiteral("p.ini"));
    // This section belongs to none of the settings used here, and save() has to carry it over
    // instead of writing the file anew without it.
    writeBytes(file, "[Later/Section]\r\nkey=kept\r\n");
    EXPECT_TRUE(theProp.load(fos::wpath_class(file)));
    EXPECT_FALSE(theProp.setUpData.IsFirstAccess());
    theProp.mainSection.memoryReserveMB.set(10000);
    // 10000 is cut to the upper limit of 500; 321 lies within the limits and goes to the file
    // unchanged.
    EXPECT_EQ(theProp.mainSection.memoryReserveMB.get(), 500);
    theProp.mainSection.memoryReserveMB.set(321);
    theProp.mainSection.customizeMode.set(true);
    theProp.mainSection.savedLayoutVersion.set(4);
    theProp.mainSection.emptyCellMark.set(QStringLiteral("ｶﾗ"));
    theProp.mainSection.errorMessageDialogPos.set(QStringLiteral("0,1,10,20,300,400"));
    theProp.setUpData.autoSaveInterval.set(0);
    theProp.setUpData.autoSaveFolder.set(fos::wpath_class(u"/tmp/auto save"));
    theProp.save(fos::wpath_class(file));

    // Without the reset the checks after load() could pass on values still in memory. The default
    // of 200 differs from the stored 321, so the two cannot be confused.
    theProp.reset();
    EXPECT_EQ(theProp.mainSection.memoryReserveMB.get(), 200);
    ASSERT_TRUE(theProp.load(fos::wpath_class(file)));
    EXPECT_EQ(theProp.mainSection.memoryReserveMB.get(), 321);
    EXPECT_TRUE(theProp.mainSection.customizeMode.get());
    EXPECT_EQ(theProp.mainSection.savedLayoutVersion.get(), 4u);
    EXPECT_EQ(theProp.mainSection.layoutVersion.get(), 1u);
    EXPECT_EQ(theProp.mainSection.emptyCellMark.get(), QStringLiteral("ｶﾗ"));
    EXPECT_EQ(theProp.setUpData.ReadProfileAutoSaveInterval(), 1);
    EXPECT_EQ(theProp.setUpData.GetAutoSaveDir().toQString(), QStringLiteral("/tmp/auto save"));
    theProp.clearLocations();
    EXPECT_TRUE(theProp.mainSection.errorMessageDialogPos.get().isEmpty());

    SettingsStoreINI store(fos::wpath_class(file), SettingsStoreINI::Read, QString());
    EXPECT_EQ(store.value(QStringLiteral("Later/Section"), QStringLiteral("key")), QStringLiteral("kept"));

    // load() returns false for a missing file as well as for a damaged one; the messages tell them
    // apart, as a missing file leaves none.
    EXPECT_FALSE(theProp.load(fos::wpath_class(dir.filePath(QStringLiteral("none.ini")))));
    EXPECT_TRUE(theProp.setUpData.IsFirstAccess());
    EXPECT_TRUE(theProp.messages().isEmpty()) << "a first start is no error";
}

TEST_F(Profile, DamagedFileIsSetAsideAndTheDefaultsUsed)
{
    const QString file = dir.filePath(QStringLiteral("p.ini"));
    // The head is well formed and holds 300, then comes one line of 2 MiB. The result must be the
    // default 200: neither the 300 before the damage nor the 400 set in memory may stay.
    const QByteArray damaged = "[Celvane/Main]\nmemoryReserveMB=300\n" + QByteArray(2 * 1024 * 1024, 'x');
    writeBytes(file, damaged);
    theProp.mainSection.memoryReserveMB.set(400);
    EXPECT_FALSE(theProp.load(fos::wpath_class(file)));
    EXPECT_EQ(theProp.mainSection.memoryReserveMB.get(), 200);
    EXPECT_FALSE(theProp.skipSettingsSave);
    const QStringList messages = theProp.takeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(file));
    EXPECT_FALSE(QFile::exists(file));
    const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("p.ini.damaged-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(messages[0].contains(aside[0]));
    QFile kept(dir.filePath(aside[0]));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged) << "the damaged file is kept whole for the user";

    // A second damaged file in the same second gets its own name.
    writeBytes(file, damaged);
    EXPECT_FALSE(theProp.load(fos::wpath_class(file)));
    // The first file set aside is counted too, so 2 means that the second did not replace it.
    EXPECT_GE(QDir(dir.path()).entryList({QStringLiteral("p.ini.damaged-*")}, QDir::Files).size(), 2);
    theProp.takeMessages();

    // Damaged again before a save: the save moves it aside too, and says so.
    writeBytes(file, damaged);
    theProp.save(fos::wpath_class(file));
    const QStringList saved = theProp.takeMessages();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(saved[0].contains(file));
    EXPECT_GE(QDir(dir.path()).entryList({QStringLiteral("p.ini.damaged-*")}, QDir::Files).size(), 3);
    EXPECT_TRUE(theProp.load(fos::wpath_class(file)));

    // A path that cannot be read at all is left alone, and nothing will be
    // saved over it.
    const QString folder = dir.filePath(QStringLiteral("folder.ini"));
    // A folder in the file's place cannot be read as a file by root either, whom missing read
    // permission would not stop.
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_FALSE(theProp.load(fos::wpath_class(folder)));
    // The damaged file above was moved away, which left its path free for saving. Here nothing was
    // moved, so saving is switched off.
    EXPECT_TRUE(theProp.skipSettingsSave);
    EXPECT_EQ(theProp.takeMessages().size(), 1);
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(Profile, SecondInstanceIsRefusedAndACrashedOneLeavesNoLock)
{
    unsigned id = 0;
    ASSERT_TRUE(initLocation(id, SimdLevelID::SSE2, 4));
    // The lock is not named after the build level, which is why an AVX2 instance is refused below
    // while this SSE2 one holds profile 4.
    const std::filesystem::path lockFile = theProp.settingsFile().parent_path().path() / ".lock";
    EXPECT_EQ(theProp.lockFile().path(), lockFile) << "one lock for the profile folder";
    {
        // Another instance holds the profile (its own open of the lock file).
        ProfileLock other;
        // The conflict shows within one process because the lock belongs to an open of the file
        // and not to the process. The end of the block releases it, so the next startProp()
        // succeeds.
        ASSERT_TRUE(other.tryLock(lockFile));
        EXPECT_FALSE(startProp(nullptr));
    }
    ASSERT_TRUE(startProp(nullptr));
    EXPECT_TRUE(startProp(nullptr)) << "the holder may ask again";
    EXPECT_EQ(ChildJob::run("TakeProfileLock", {lockFile.string()}), 0) << "a second process is refused";
    EXPECT_EQ(ChildJob::run("TakeProfileOfLevel", {std::to_string(int(SimdLevelID::AVX2)), "4"}), 0)
        << "a build of another level on the same profile is refused";
    EXPECT_EQ(ChildJob::run("TakeProfileOfLevel", {std::to_string(int(SimdLevelID::SSE2)), "5"}), 1)
        << "another profile is free";
    // The holder process is to get profile 4, so this process has to let go of it first.
    endMutex();

    // A process killed while it holds the profile does not block the next.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ChildJob::start("HoldProfile", {"4", std::to_string(ready[1])});
    ASSERT_GT(holder, 0);
    ::close(ready[1]);
    char got = 0;
    // The parent has closed its copy of the write end. If the child dies before it answers, read()
    // returns 0 and the test fails instead of waiting for ever.
    ASSERT_EQ(::read(ready[0], &got, 1), 1);
    EXPECT_EQ(got, 'y');
    EXPECT_FALSE(startProp(nullptr)) << "held by the other process";
    ::kill(holder, SIGKILL);
    // kill() just sends the signal. The lock is released when the process is gone, so the test
    // waits for that before asking for the profile.
    ChildJob::wait(holder);
    ::close(ready[0]);
    EXPECT_TRUE(QFile::exists(theProp.lockFile().toQString())) << "the lock file stays behind";
    EXPECT_TRUE(startProp(nullptr)) << "but it does not block";
}

TEST_F(Profile, LayoutStoreBesideTheSettingsFile)
{
    const QString file = dir.filePath(QStringLiteral("AVX2.ini"));
    SettingsStoreUI::SetConfPath(fos::wpath_class(file));
    EXPECT_EQ(SettingsStoreUI::LocationsFile().toQString(), dir.filePath(QStringLiteral("AVX2.locations.ini")));
    EXPECT_EQ(SettingsStoreUI::CustomizeFile().toQString(), dir.filePath(QStringLiteral("AVX2.customize.ini")));
    EXPECT_FALSE(SettingsStoreUI::LoadLocations());
    EXPECT_TRUE(SettingsStoreUI::IsEmpty());
    {
        // Made read-only, as the framework makes it for saving too.
        SettingsStoreUI store(false, true);
        // Open() creates nothing, so it fails here. CreateKey() makes the key and also makes it
        // the current one, to which Write() then goes.
        EXPECT_FALSE(store.Open(QStringLiteral("WindowPos")));
        ASSERT_TRUE(store.CreateKey(QStringLiteral("WindowPos")));
        EXPECT_TRUE(store.Write(QStringLiteral("windowActiveCommand"), 3));
        EXPECT_TRUE(store.Write(QStringLiteral("errorMessageDialogPos"), QStringLiteral("1,2,3")));
        ASSERT_TRUE(store.CreateKey(QStringLiteral("Workspace/Pane-1")));
        // The length 9 is given because the data begins with a zero byte, at which a plain C
        // string would end.
        EXPECT_TRUE(store.Write(QStringLiteral("state"), QByteArray("\0\1\2binary", 9)));
        SettingsStoreUI custom(false, false, SettingsStoreUI::Target::Customize);
        ASSERT_TRUE(custom.CreateKey(QStringLiteral("Keyboard-0")));
        EXPECT_TRUE(custom.Write(QStringLiteral("accelerators"), QStringLiteral("Ctrl+S")));
    }
    // Both store objects are gone but their data stays in static state, from which SaveLocations()
    // and SaveCustomize() write it.
    EXPECT_FALSE(SettingsStoreUI::IsEmpty());
    SettingsStoreUI::SaveLocations();
    SettingsStoreUI::SaveCustomize();
    EXPECT_TRUE(SettingsStoreUI::IsExistsLocationsFile());
    EXPECT_TRUE(SettingsStoreUI::IsExistsCustomizeFile());
    // Memory is emptied, so what is read below must come from the files.
    SettingsStoreUI::Release();
    EXPECT_TRUE(SettingsStoreUI::IsEmpty());
    ASSERT_TRUE(SettingsStoreUI::LoadLocations());
    ASSERT_TRUE(SettingsStoreUI::LoadCustomize());
    {
        SettingsStoreUI store(false, true);
        // The key was made as WindowPos, so this also shows that names match without regard to
        // case.
        ASSERT_TRUE(store.Open(QStringLiteral("windowpos")));
        int command = 0;
        QString pos;
        EXPECT_TRUE(store.Read(QStringLiteral("windowActiveCommand"), command));
        EXPECT_EQ(command, 3);
        EXPECT_TRUE(store.Read(QStringLiteral("errorMessageDialogPos"), pos));
        EXPECT_EQ(pos, QStringLiteral("1,2,3"));
        ASSERT_TRUE(store.Open(QStringLiteral("Workspace/Pane-1")));
        QByteArray state;
        EXPECT_TRUE(store.Read(QStringLiteral("state"), state));
        EXPECT_EQ(state, QByteArray("\0\1\2binary", 9));
        EXPECT_TRUE(store.DeleteKey(QStringLiteral("Workspace")));
        EXPECT_FALSE(store.Open(QStringLiteral("Workspace/Pane-1"))) << "keys below go with their key";
    }
    EXPECT_TRUE(SettingsStoreUI::RemoveLocationsFile());
    EXPECT_FALSE(SettingsStoreUI::IsExistsLocationsFile());
    EXPECT_TRUE(SettingsStoreUI::IsEmpty());
    EXPECT_TRUE(SettingsStoreUI::RemoveCustomizeFile());

    // A damaged layout file is set aside and the layout starts empty.
    writeBytes(SettingsStoreUI::LocationsFile().toQString(), QByteArray("\x82\xFF\x80\xFD"));
    EXPECT_FALSE(SettingsStoreUI::LoadLocations());
    EXPECT_TRUE(SettingsStoreUI::IsEmpty());
    EXPECT_EQ(theProp.takeMessages().size(), 1);
    EXPECT_FALSE(SettingsStoreUI::IsExistsLocationsFile());
    // The path is static and would otherwise still point into the removed folder in later tests.
    SettingsStoreUI::SetConfPath(fos::wpath_class());
}

TEST(SetUp, RelaunchRequestThemeAndFonts)
{
    SetUpData s;
    EXPECT_FALSE(s.IsReBoot());
    s.SetReBoot(true);
    EXPECT_TRUE(s.IsReBoot());
    EXPECT_EQ(SetUpData::IsWindowDarkFase(), QGuiApplication::palette().color(QPalette::Window).lightness() < 128);
    const NonClientMetrics m = SetUpData::defaultFonts();
    EXPECT_FALSE(m.lfMenuFont.lfFaceName.isEmpty());
    EXPECT_GT(m.lfMenuFont.lfHeight, 0);
    // A job worker lowers its own priority and leaves the other threads.
    MainSection main(4);
    main.batchThreadPriority.set(1);
    // On Linux the nice value belongs to a thread, and PRIO_PROCESS with a thread id reads that
    // thread's value.
    const int before = ::getpriority(PRIO_PROCESS, id_t(::gettid()));
    // -100 lies outside the nice range of -20 to 19, so it shows if the worker did not set it.
    int inWorker = -100;
    bool applied = false;
    std::thread worker([&] {
        // The call changes the calling thread, so it has to be made inside the worker. The results
        // are read after join(), when the worker no longer writes.
        applied = main.SetThreadAffinity(2);
        inWorker = ::getpriority(PRIO_PROCESS, id_t(::gettid()));
    });
    worker.join();
    EXPECT_TRUE(applied);
    EXPECT_EQ(inWorker, 10);
    EXPECT_EQ(::getpriority(PRIO_PROCESS, id_t(::gettid())), before);
    EXPECT_EQ(main.batchThreadCount.maximum(), 4);
    EXPECT_EQ(MainSection::niceForThreadPriority(0), 19);
    EXPECT_EQ(MainSection::niceForThreadPriority(3), 0);
    // 99 is past the highest step and takes its value. Only the mapping is called, so a negative
    // nice value can be checked without the rights needed to apply it.
    EXPECT_EQ(MainSection::niceForThreadPriority(99), -10);
}
