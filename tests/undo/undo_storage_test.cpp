// The storage of the steps: failures of the system calls become one report
// and an empty history, and the next edit is recorded afresh; the named
// fallback never follows or touches what lies in the folder; the descriptor
// limit is raised, and a step without a descriptor fails cleanly.
#include "support/child_job.h"
#include "support/undo_faults.h"
#include "support/undo_test_support.h"

#include "common/property/main.h"
#include "common/strings/string_table.h"
#include "os/memory/shared_memory.h"
#include "undo/undomanager.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

using namespace undotest;
using Kestrova::UndoManager;
using Kestrova::ViewBitmap;

namespace {

constexpr unsigned undoFailure = 7136;

struct Failure {
    const char* name;
    Call call;
    int after;       // matching calls let through first
    int times;       // failing calls (a section is tried five times)
    int kind;        // 0 memory, 1 memory with a folder to fall back on, 2 folder
    bool onUndo;     // the failure hits the undo, not the capture
    bool reported;   // a report is expected
    unsigned hint;   // its hint string
    const char* log; // a text the report holds
};

class StorageFailure : public UndoTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(StorageFailure, ReportsOnceAndTheNextEditStartsAfresh)
{
    const Failure& f = GetParam();
    if (f.kind == 0)
        useMemory();
    else if (f.kind == 1)
        useMemoryWithFolder();
    else
        useFolder();
    ViewBitmap image;
    fillImage(image, 24, 12, [](std::int32_t x, std::int32_t y) { return 0xFF000000u | std::uint32_t(x + 100 * y); });
    std::int64_t changeTime = 50;
    UndoManager manager(&image, &changeTime);
    paint(image, 0, 0, 5, 5, 0xFF111111u);
    ASSERT_TRUE(manager.addUndoStep(SIMD::Rect(0, 0, 5, 5)));
    const auto afterFirst = pixelsOf(image);

    failCall(f.call, ENOSPC, f.after, f.times);
    SIMD::Rect rect;
    if (f.onUndo) {
        EXPECT_FALSE(manager.undoStep(rect));
        EXPECT_EQ(pixelsOf(image), afterFirst); // the image keeps its pixels
    } else {
        paint(image, 3, 3, 9, 9, 0xFF222222u);
        EXPECT_TRUE(manager.addUndoStep(SIMD::Rect(3, 3, 9, 9)));
    }
    clearFaults();
    if (!f.reported) {
        EXPECT_EQ(errorCount(), 0u) << lastErrorText().toStdString();
        EXPECT_EQ(manager.stepCount(), 2);
        EXPECT_EQ(manager.step(1)->storage_, Kestrova::UndoStorage::TempFile);
        return;
    }
    ASSERT_EQ(errorCount(), 1u);
    EXPECT_EQ(lastErrorId(), undoFailure);
    const QString text = lastErrorText();
    EXPECT_TRUE(text.startsWith(QString::fromLatin1(f.onUndo ? "UndoManager::Undo : " : "UndoManager::Add : ")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(f.log))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(Kestrova::LoadStringToWstr(f.hint))) << text.toStdString();
    EXPECT_EQ(manager.stepCount(), 0);
    EXPECT_EQ(manager.position(), 0);

    // The next edit's undo reverts only that edit.
    const auto beforeNext = pixelsOf(image);
    paint(image, 5, 2, 20, 8, 0xFF333333u);
    ASSERT_TRUE(manager.addUndoStep(SIMD::Rect(5, 2, 20, 8)));
    ASSERT_TRUE(manager.undoStep(rect));
    EXPECT_EQ(pixelsOf(image), beforeNext);
    EXPECT_EQ(errorCount(), 1u);
}

const Failure failures[] = {
    {"SectionFallsBackToTheFolder", Call::MemfdCreate, 0, 5, 1, false, false, 0, ""},
    {"SectionWithoutFolder", Call::MemfdCreate, 0, 5, 0, false, true, 7152, "tempFolder.empty()"},
    {"SectionSize", Call::Ftruncate, 0, 5, 0, false, true, 7152, "tempFolder.empty()"},
    {"FolderOpen", Call::Openat, 0, 1, 2, false, true, 7153, "Undo Data ("},
    {"FolderSize", Call::Ftruncate, 0, 1, 2, false, true, 7153, "shared_.OpenFile"},
    // No room for the step's storage: refused when it is made, never a
    // fault when the mapped step is written.
    {"SectionReserve", Call::Fallocate, 0, 5, 0, false, true, 7152, "tempFolder.empty()"},
    {"FolderReserve", Call::Fallocate, 0, 1, 2, false, true, 7153, "shared_.OpenFile"},
    {"MapOnCapture", Call::MmapShared, 0, 1, 0, false, true, 7152, "Save()"},
    {"MapOnCaptureFolder", Call::MmapShared, 0, 1, 2, false, true, 7153, "Save()"},
    {"MapOnUndo", Call::MmapShared, 0, 1, 0, true, true, 7152, "LoadShared()"},
};

INSTANTIATE_TEST_SUITE_P(Undo, StorageFailure, ::testing::ValuesIn(failures),
                         [](const auto& info) { return std::string(info.param.name); });

class Storage : public UndoTest {};

TEST_F(Storage, TheNamedFallbackNeverFollowsOrTouchesAPlantedName)
{
    namespace fs = std::filesystem;
    const std::string zeros = folder() + "/~UD" + std::string(32, '0') + ".tmp";
    const std::string ones = folder() + "/~UD" + std::string(32, '1') + ".tmp";
    const std::string outside = folder() + "-outside";
    {
        std::ofstream(outside) << "keep";
    }
    {
        std::ofstream(ones) << "mine";
    }
    fs::create_symlink(outside, zeros);
    const auto entries = folderEntries(folder());

    // Draws: the link's name, the file's name, then a free one.
    feedRandom({0x00, 0x11, 0x22});
    const int fd = Kestrova::OS::createTemporaryFile(folder(), true);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    struct stat status {};
    ASSERT_EQ(::fstat(fd, &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(status.st_nlink, 0u); // unlinked at once
    EXPECT_EQ(::write(fd, "x", 1), 1);
    ::close(fd);
    EXPECT_EQ(folderEntries(folder()), entries);
    EXPECT_TRUE(fs::is_symlink(zeros));
    std::string text;
    std::ifstream(outside) >> text;
    EXPECT_EQ(text, "keep");
    std::ifstream(ones) >> text;
    EXPECT_EQ(text, "mine");
    fs::remove(outside);

    // A folder that is a link is refused.
    const std::string linkFolder = folder() + "/linked";
    fs::create_directory_symlink(folder(), linkFolder);
    EXPECT_LT(Kestrova::OS::createTemporaryFile(linkFolder, true), 0);
    EXPECT_LT(Kestrova::OS::createTemporaryFile(linkFolder, false), 0);
}

TEST_F(Storage, AnUnwritableFolderReportsAndDeletesNothing)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    {
        std::ofstream(folder() + "/other.txt") << "x";
    }
    const auto entries = folderEntries(folder());
    std::filesystem::permissions(folder(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    useFolder();
    ViewBitmap image;
    fillImage(image, 8, 8, [](std::int32_t x, std::int32_t) { return std::uint32_t(x); });
    std::int64_t changeTime = 0;
    UndoManager manager(&image, &changeTime);
    paint(image, 0, 0, 3, 3, 9);
    EXPECT_TRUE(manager.addUndoStep(SIMD::Rect(0, 0, 3, 3)));
    EXPECT_EQ(manager.stepCount(), 0);
    EXPECT_EQ(errorCount(), 1u);
    EXPECT_TRUE(lastErrorText().endsWith(Kestrova::LoadStringToWstr(7153)));
    std::filesystem::permissions(folder(), std::filesystem::perms::owner_all);
    EXPECT_EQ(folderEntries(folder()), entries);
}

// The child jobs' storage: sections in memory, as the tests' set-up makes it.
void storeInMemory()
{
    Kestrova::Property::theProp.mainSection.undoInMemory.set(true);
    Kestrova::Property::theProp.mainSection.undoFolder.set(Kestrova::fos::wpath_class());
}

// Another process whose soft descriptor limit is 64 below a higher hard
// limit: 0 when a storage is made and the soft limit was raised to the hard.
CELVANE_CHILD_JOB(StorageRaisesTheDescriptorLimit)
{
    storeInMemory();
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 2;
    rlimit low{64, limit.rlim_max};
    if (::setrlimit(RLIMIT_NOFILE, &low) != 0)
        return 2;
    Kestrova::SharedFile file;
    if (file.Create(4096, Kestrova::PAGE_READWRITE) != S_OK)
        return 3;
    ::getrlimit(RLIMIT_NOFILE, &low);
    return low.rlim_cur == limit.rlim_max ? 0 : 4;
}

// Another process with both limits low and every descriptor used: 0 when
// the storage fails cleanly.
CELVANE_CHILD_JOB(StorageWithoutADescriptorFails)
{
    storeInMemory();
    rlimit low{32, 32};
    if (::setrlimit(RLIMIT_NOFILE, &low) != 0)
        return 2;
    while (::dup(0) >= 0) {}
    Kestrova::SharedFile file;
    const HRESULT hr = file.Create(4096, Kestrova::PAGE_READWRITE);
    return FAILED(hr) && !file.IsOpen() ? 0 : 5;
}

// Another process with the undo folder on a file system of 256 KiB (a
// tmpfs in a mount namespace of its own): a step of 4 MiB finds no room.
// 0 when the edit stays and the step is refused with the folder's report;
// 77 when no such file system can be mounted here.
CELVANE_CHILD_JOB(StorageOnAFullFileSystem)
{
    const std::string folder = args.at(0);
    if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return 77;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") != 0)
        return 77;
    Kestrova::Property::theProp.mainSection.undoInMemory.set(false);
    Kestrova::Property::theProp.mainSection.undoFolder.set(Kestrova::fos::wpath_class(QString::fromStdString(folder)));
    ViewBitmap image;
    fillImage(image, 1024, 1024, [](std::int32_t, std::int32_t) { return 0xFF000000u; });
    std::int64_t changeTime = 0;
    UndoManager manager(&image, &changeTime);
    paint(image, 0, 0, 1023, 1023, 0xFF123456u);
    manager.addUndoStep(SIMD::Rect(0, 0, 1023, 1023));
    if (pixelAt(image, 500, 500) != 0xFF123456u)
        return 3;
    return manager.stepCount() == 0 ? 0 : 4;
}

TEST_F(Storage, AFullUndoFolderRefusesTheStepInsteadOfFaultingOnItsWrite)
{
    const int result = ChildJob::run("StorageOnAFullFileSystem", {folder()});
    if (result == 77)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_EQ(result, 0) << "128 + 7 is the fault of a write into a sparse mapping (SIGBUS)";
}

TEST_F(Storage, TheDescriptorLimitIsRaisedAndALowHardLimitFailsCleanly)
{
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_max > 64) {
        EXPECT_EQ(ChildJob::run("StorageRaisesTheDescriptorLimit"), 0);
    }
    // Soft and hard limit low and used up: no storage, a failed result. The
    // sanitizers' run time opens files of its own for its checks, which a
    // process without a free descriptor cannot, so the case runs only in
    // builds without them.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    EXPECT_EQ(ChildJob::run("StorageWithoutADescriptorFails"), 0);
#endif
}

} // namespace
