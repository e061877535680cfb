// The file helper: what it refuses (without blocking), how much it reads,
// and how it replaces files through links and after interruptions.
#include "os/file/file_access.h"
#include "support/child_job.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdio.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utime.h>

using namespace Kestrova;

namespace {

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A process killed halfway through a save of args[0].
CELVANE_CHILD_JOB(KilledHalfwayThroughASave)
{
    OS::AtomicReplace out(args.at(0), OS::AtomicReplace::Links::FollowLink, OS::Bound::usersOwnFile());
    out.write("half", 4);
    ::raise(SIGKILL);
    return 0;
}

mode_t modeOf(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

std::size_t entriesIn(const std::string& folder)
{
    return std::size_t(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

} // namespace

// Every kind of special file a hostile folder can hold in a file's place.
// A FIFO with no writer would block a plain open forever; a link to
// /dev/zero would never end a plain read.
class HostileFiles : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path().toStdString();
        ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
        ASSERT_EQ(::mkdir(path("folder").c_str(), 0700), 0);
        ASSERT_EQ(::symlink("/dev/zero", path("zero").c_str()), 0);
        ASSERT_EQ(::symlink(path("fifo").c_str(), path("link-to-fifo").c_str()), 0);
        ASSERT_EQ(::symlink(path("nothing").c_str(), path("dangling").c_str()), 0);
        writeText(path("regular"), "1234567890");
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path("socket").c_str());
        ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(s);
    }

    std::string path(const char* name) const { return folder_ + "/" + name; }

    QTemporaryDir dir_;
    std::string folder_;
};

TEST_F(HostileFiles, ReadingRefusesEverySpecialFileAtOnceWithItsReason)
{
    const struct {
        const char* name;
        int error;
        const char* reason;
    } cases[] = {
        {"fifo", EINVAL, "is a FIFO, not a regular file"},
        {"link-to-fifo", EINVAL, "is a FIFO, not a regular file"},
        {"folder", EISDIR, "is a folder, not a file"},
        {"zero", ENODEV, "is a device, not a regular file"},
        {"socket", ENXIO, nullptr}, // a socket cannot be opened at all
        {"dangling", ENOENT, nullptr},
        {"missing", ENOENT, nullptr},
    };
    for (const auto& c : cases) {
        try {
            OS::ReadFile file(path(c.name));
            ADD_FAILURE() << c.name << " was opened";
        } catch (const OS::FileError& e) {
            EXPECT_EQ(e.error(), c.error) << c.name << ": " << e.what();
            EXPECT_EQ(e.path(), path(c.name));
            EXPECT_EQ(std::string(e.what()).rfind(path(c.name) + ": ", 0), 0u) << "the path comes first: " << e.what();
            if (c.reason) {
                EXPECT_EQ(e.reason(), c.reason) << c.name;
            }
        }
    }
}

TEST_F(HostileFiles, ReadsAreBoundedBeforeAnythingIsRead)
{
    EXPECT_EQ(OS::readFileBounded(path("regular"), 10), "1234567890");
    try {
        OS::readFileBounded(path("regular"), 9);
        ADD_FAILURE() << "a file over the bound was read";
    } catch (const OS::FileError& e) {
        EXPECT_EQ(e.error(), EFBIG);
        EXPECT_EQ(e.reason(), "is larger than 9 bytes");
    }
    // A file that grows while it is read is cut off at the bound too.
    const OS::ReadFile file(path("regular"));
    writeText(path("regular"), std::string(100, 'x'));
    EXPECT_THROW(file.readAll(50), OS::FileError);
    char byte = 0;
    EXPECT_EQ(file.readAt(99, &byte, 10), 1u) << "reads are short only at the end";
}

TEST_F(HostileFiles, LockFilesAreNeverFollowedNorTruncated)
{
    bool created = false;
    // A link planted as the lock file: refused, its target untouched.
    ASSERT_EQ(::symlink(path("regular").c_str(), path("link.lock").c_str()), 0);
    try {
        OS::openLockFile(path("link.lock"), created);
        ADD_FAILURE() << "a link was opened as a lock file";
    } catch (const OS::FileError& e) {
        EXPECT_EQ(e.error(), ELOOP);
    }
    EXPECT_EQ(readText(path("regular")), "1234567890");
    for (const char* name : {"fifo", "folder"})
        EXPECT_THROW(OS::openLockFile(path(name), created), OS::FileError) << name;

    int fd = OS::openLockFile(path("new.lock"), created);
    EXPECT_TRUE(created);
    ::close(fd);
    fd = OS::openLockFile(path("regular"), created);
    EXPECT_FALSE(created) << "an existing file is not one this call made";
    ::close(fd);
    EXPECT_EQ(readText(path("regular")), "1234567890");
}

TEST_F(HostileFiles, ReplacingFollowsLinksOnlyWhereAsked)
{
    // Through a link: the target gets the new content and keeps its mode,
    // the link stays a link.
    ::chmod(path("regular").c_str(), 0640);
    ASSERT_EQ(::symlink("regular", path("settings.ini").c_str()), 0);
    {
        OS::AtomicReplace out(path("settings.ini"), OS::AtomicReplace::Links::FollowLink, OS::Bound::usersOwnFile());
        EXPECT_EQ(out.replacedPath(), std::filesystem::canonical(path("regular")).string());
        out.write("new", 3);
        out.commit();
    }
    EXPECT_TRUE(std::filesystem::is_symlink(path("settings.ini")));
    EXPECT_EQ(readText(path("regular")), "new");
    EXPECT_EQ(modeOf(path("regular")), mode_t(0640));

    // A dangling link, a folder or a FIFO cannot be replaced as a file.
    for (const char* name : {"dangling", "folder", "fifo"}) {
        try {
            OS::AtomicReplace out(path(name), OS::AtomicReplace::Links::FollowLink, OS::Bound::usersOwnFile());
            ADD_FAILURE() << name << " was opened for replacing";
        } catch (const OS::FileError& e) {
            EXPECT_EQ(e.path(), path(name));
        }
    }
    EXPECT_TRUE(std::filesystem::is_symlink(path("dangling")));

    // For the program's own files the link itself is replaced, never
    // written through; so is a FIFO, without waiting for a reader.
    for (const char* name : {"settings.ini", "link-to-fifo", "fifo"}) {
        OS::AtomicReplace out(path(name), OS::AtomicReplace::Links::ReplaceLink, OS::Bound::usersOwnFile());
        out.write("report", 6);
        out.commit();
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path(name)))) << name;
        EXPECT_EQ(readText(path(name)), "report") << name;
    }
    EXPECT_EQ(readText(path("regular")), "new") << "the link's target is left alone";
}

// A folder of the program's files (a cut) planted with links out of it: a
// write inside it replaces a link or refuses, and never changes a byte of
// the files outside.
TEST_F(HostileFiles, WritesWithinAFolderNeverLeaveIt)
{
    namespace fs = std::filesystem;
    const std::string cut = path("cut"), outside = path("outside");
    ASSERT_EQ(::mkdir(cut.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(outside.c_str(), 0700), 0);
    writeText(outside + "/target", "outside");
    ASSERT_EQ(::symlink((outside + "/target").c_str(), (cut + "/Cut.ini").c_str()), 0);
    ASSERT_EQ(::symlink((outside + "/new").c_str(), (cut + "/dangling.ini").c_str()), 0);
    ASSERT_EQ(::symlink(outside.c_str(), (cut + "/_Thumbnail").c_str()), 0);
    ASSERT_EQ(::mkdir((cut + "/_Line").c_str(), 0700), 0);
    ASSERT_EQ(::symlink(outside.c_str(), (cut + "/_Line/A").c_str()), 0);
    ASSERT_EQ(::link((outside + "/target").c_str(), (cut + "/hard.txt").c_str()), 0);
    ASSERT_EQ(::symlink(cut.c_str(), path("cut-link").c_str()), 0);

    enum Outcome { Replaced, Refused };
    const struct {
        std::string target;
        Outcome replace; // AtomicReplace within the cut, after openWithin
        int inPlace;     // openWithin's errno, 0 when opened
    } cases[] = {
        {cut + "/Cut.ini", Replaced, ELOOP},
        {cut + "/dangling.ini", Replaced, ELOOP},
        {cut + "/_Thumbnail/target", Refused, ELOOP},
        {cut + "/_Thumbnail/new", Refused, ELOOP},
        {cut + "/_Line/A/target", Refused, ELOOP},
        {cut + "/hard.txt", Replaced, EMLINK},
        {cut + "/../outside/target", Refused, EXDEV},
        {outside + "/target", Refused, EXDEV},
        {cut + "/fresh.ini", Replaced, 0},
    };
    const auto before = [&] {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(outside))
            files[entry.path().filename().string()] = readText(entry.path().string());
        return files;
    }();
    for (const auto& c : cases) {
        try {
            const int fd = OS::openWithin(c.target, OS::Bound::held(cut), O_RDWR | O_CREAT | O_TRUNC);
            ::close(fd);
            EXPECT_EQ(c.inPlace, 0) << c.target;
        } catch (const OS::FileError& e) {
            EXPECT_EQ(e.error(), c.inPlace) << c.target << ": " << e.what();
        }
        try {
            OS::AtomicReplace out(c.target, OS::AtomicReplace::Links::FollowLink, OS::Bound::held(cut));
            out.write("cut", 3);
            out.commit();
            EXPECT_EQ(c.replace, Replaced) << c.target;
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c.target))) << c.target;
            EXPECT_EQ(readText(c.target), "cut") << c.target;
        } catch (const OS::FileError& e) {
            EXPECT_EQ(c.replace, Refused) << c.target << ": " << e.what();
            EXPECT_EQ(e.path(), c.target);
        }
    }
    const auto after = [&] {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(outside))
            files[entry.path().filename().string()] = readText(entry.path().string());
        return files;
    }();
    EXPECT_EQ(after, before) << "nothing outside the cut changed or appeared";

    // Folders are made within the cut alone: none through a linked folder,
    // not even an empty one, none in place of a link or a file.
    const struct {
        std::string folder;
        int error; // 0 when made
    } folders[] = {
        {cut + "/_Cell/A", 0},          {cut + "/_Thumbnail/A", ELOOP}, {cut + "/_Line/A/B", ELOOP},
        {cut + "/_Line/A", ELOOP},      {cut + "/hard.txt/A", ENOTDIR}, {outside + "/made", EXDEV},
        {cut + "/../outside/B", EXDEV},
    };
    for (const auto& f : folders) {
        try {
            OS::makeFolderWithin(f.folder, OS::Bound::held(cut));
            EXPECT_EQ(f.error, 0) << f.folder;
            EXPECT_TRUE(fs::is_directory(fs::symlink_status(f.folder))) << f.folder;
        } catch (const OS::FileError& e) {
            EXPECT_EQ(e.error(), f.error) << f.folder << ": " << e.what();
        }
    }
    const auto afterFolders = [&] {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(outside))
            files[entry.path().filename().string()] = readText(entry.path().string());
        return files;
    }();
    EXPECT_EQ(afterFolders, before) << "no folder appeared outside the cut";

    // The cut folder itself is the user's choice: reached through a link,
    // it is written as usual.
    OS::AtomicReplace out(path("cut-link") + "/fresh.ini", OS::AtomicReplace::Links::FollowLink,
                          OS::Bound::held(path("cut-link")));
    out.write("again", 5);
    out.commit();
    EXPECT_EQ(readText(cut + "/fresh.ini"), "again");
}

// A rename from one folder of the cut to another, with either folder
// swapped for a link to a folder outside between the check and the change:
// refused (ELOOP), the file stays in the folder that was checked, nothing
// reaches the other folder and nothing outside changes.
// A file read within a held folder is that folder's own: no link on the way
// nor in the file's place, nothing outside it, and once the folder's name
// leads elsewhere (exchanged for a link to an outside copy) nothing at all.
TEST_F(HostileFiles, AReadWithinAHeldFolderReadsOnlyThatFolder)
{
    const std::string cut = path("cut"), outside = path("outside");
    for (const std::string& base : {cut, outside}) {
        ASSERT_EQ(::mkdir(base.c_str(), 0700), 0);
        ASSERT_EQ(::mkdir((base + "/_Line").c_str(), 0700), 0);
        writeText(base + "/_Line/a.png", base == cut ? "held" : "outside");
    }
    ASSERT_EQ(::symlink((outside + "/_Line/a.png").c_str(), (cut + "/linked.png").c_str()), 0);
    ASSERT_EQ(::symlink((outside + "/_Line").c_str(), (cut + "/_Paint").c_str()), 0);
    const OS::Bound held = OS::Bound::held(cut);
    const struct {
        std::string path;
        OS::Bound within;
        int error; // 0 when read
        const char* text;
    } cases[] = {
        {cut + "/_Line/a.png", held, 0, "held"},
        {cut + "/linked.png", held, ELOOP, ""},
        {cut + "/_Paint/a.png", held, ELOOP, ""},
        {outside + "/_Line/a.png", held, EXDEV, ""},
        {cut + "/_Line/none.png", held, ENOENT, ""},
        {cut + "/_Line", held, EISDIR, ""},
        {cut + "/_Line/a.png", OS::Bound::none(), EINVAL, ""},
        {cut + "/linked.png", OS::Bound::usersOwnFile(), 0, "outside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            EXPECT_EQ(OS::ReadFile(c.path, c.within).readAll(64), c.text);
            EXPECT_EQ(c.error, 0);
        } catch (const OS::FileError& e) {
            EXPECT_EQ(e.error(), c.error) << e.what();
        }
    }
    // The cut's name exchanged for a link to the outside copy after the
    // hold: the read is refused.
    const std::string moved = path("cut.moved");
    ASSERT_EQ(::symlink(outside.c_str(), moved.c_str()), 0);
    ASSERT_EQ(::renameat2(AT_FDCWD, cut.c_str(), AT_FDCWD, moved.c_str(), RENAME_EXCHANGE), 0);
    try {
        OS::ReadFile(cut + "/_Line/a.png", held);
        ADD_FAILURE() << "read under a name that leads elsewhere";
    } catch (const OS::FileError& e) {
        EXPECT_EQ(e.error(), ESTALE) << e.what();
    }
}

TEST(RenameWithin, AFolderSwappedForALinkAfterTheCheckIsRefused)
{
    namespace fs = std::filesystem;
    for (const std::string swapped : {"A", "B"}) {
        SCOPED_TRACE(swapped);
        QTemporaryDir dir;
        const std::string cut = dir.path().toStdString() + "/cut", outside = dir.path().toStdString() + "/outside";
        for (const std::string& folder : {cut + "/A", cut + "/B", outside})
            ASSERT_TRUE(fs::create_directories(folder));
        writeText(cut + "/A/x.png", "cut");
        writeText(outside + "/x.png", "outside");
        const OS::Bound within = OS::Bound::held(cut);
        int swaps = 0;
        OS::testHooks::beforeChange = [&](const std::string&) {
            if (swaps++ > 0)
                return;
            fs::rename(cut + "/" + swapped, cut + "/" + swapped + ".checked");
            fs::create_directory_symlink(outside, cut + "/" + swapped);
        };
        int error = 0;
        try {
            OS::renameWithin(cut + "/A/x.png", cut + "/B/y.png", within);
        } catch (const OS::FileError& e) {
            error = e.error();
        }
        OS::testHooks::beforeChange = nullptr;
        EXPECT_GT(swaps, 0) << "the hook ran between the check and the change";
        EXPECT_EQ(error, ELOOP) << std::strerror(error);
        const std::string a = cut + (swapped == "A" ? "/A.checked" : "/A");
        const std::string b = cut + (swapped == "B" ? "/B.checked" : "/B");
        EXPECT_EQ(readText(a + "/x.png"), "cut") << "the file stays in the folder that was checked";
        EXPECT_EQ(entriesIn(b), 0u);
        EXPECT_EQ(entriesIn(outside), 1u);
        EXPECT_EQ(readText(outside + "/x.png"), "outside");
        EXPECT_FALSE(within.nameLeadsHere()) << "a hold found replaced within refuses every later change";
    }
}

TEST(AtomicReplace, AKilledWriterLeavesNoTemporaryAndStaleOnesGo)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string target = folder + "/a.ini";
    writeText(target, "old");
    EXPECT_EQ(ChildJob::run("KilledHalfwayThroughASave", {target}), 128 + SIGKILL);
    EXPECT_EQ(readText(target), "old");
    EXPECT_EQ(entriesIn(folder), 1u) << "the unnamed temporary went with the process";

    // Named temporaries that an interrupted save on a file system without
    // unnamed files left: those of this target older than an hour go. The
    // user's own hidden files beside it stay, however old and whatever
    // their name looks like.
    struct Entry {
        const char* name;
        bool old;
        bool stays;
        const char* why;
    };
    const Entry entries[] = {
        {".a.ini.celvane-tmp.Ab12Cd", true, false, "a stale temporary of this target"},
        {".a.ini.celvane-tmp.Xy34Zw", false, true, "another save may be writing it"},
        {".b.ini.celvane-tmp.Ab12Cd", true, true, "another file's temporary"},
        {".a.ini.backup", true, true, "the user's own file"},
        {".a.ini.before", true, true, "the user's own file"},
        {".a.ini.Ab12Cd", true, true, "six characters are no sign of ours"},
        {".a.ini.celvane-tmp.Ab12C-", true, true, "not six letters or digits"},
        {".a.ini.celvane-tmp.Ab12Cde", true, true, "seven"},
    };
    const std::time_t twoHoursAgo = std::time(nullptr) - 7200;
    const utimbuf old{twoHoursAgo, twoHoursAgo};
    for (const Entry& e : entries) {
        writeText(folder + "/" + e.name, "left over");
        if (e.old)
            ::utime((folder + "/" + e.name).c_str(), &old);
    }
    {
        OS::AtomicReplace out(target, OS::AtomicReplace::Links::FollowLink, OS::Bound::usersOwnFile());
        out.write("new", 3);
        out.commit();
    }
    EXPECT_EQ(readText(target), "new");
    for (const Entry& e : entries)
        EXPECT_EQ(std::filesystem::exists(folder + "/" + e.name), e.stays) << e.name << ": " << e.why;
}

TEST(AtomicReplace, NamesUpToTheFileSystemsLimitAreReplaced)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    // Up to 255 bytes, of one-byte and of three-byte characters (a cut
    // inside a character would make the temporary's name no UTF-8).
    for (const std::string& unit : {std::string("a"), std::string("\xE7\x94\xBB")})
        for (std::size_t size : {240u, 247u, 248u, 250u, 254u, 255u}) {
            std::string name;
            while (name.size() + unit.size() <= size)
                name += unit;
            const std::string target = folder + "/" + name;
            writeText(target, "old");
            {
                OS::AtomicReplace out(target, OS::AtomicReplace::Links::FollowLink, OS::Bound::usersOwnFile());
                out.write("new", 3);
                out.commit();
            }
            EXPECT_EQ(readText(target), "new") << name.size();
            const std::string prefix = OS::temporaryPrefix(name);
            EXPECT_LE(prefix.size() + 6, 255u) << name.size();
            EXPECT_TRUE(QString::fromStdString(prefix).toStdString() == prefix) << "not UTF-8 at " << name.size();
            std::filesystem::remove(target);
        }

    // Two long names with the same start get temporaries of their own, so
    // that the stale ones of one are never taken for the other's.
    const std::string first(250, 'x'), second = std::string(249, 'x') + "y";
    EXPECT_NE(OS::temporaryPrefix(first), OS::temporaryPrefix(second));
    EXPECT_EQ(OS::temporaryPrefix("a.ini"), ".a.ini.celvane-tmp.");
    const std::string stale = folder + "/" + OS::temporaryPrefix(first) + "Ab12Cd",
                      other = folder + "/" + OS::temporaryPrefix(second) + "Ab12Cd";
    const std::time_t twoHoursAgo = std::time(nullptr) - 7200;
    const utimbuf old{twoHoursAgo, twoHoursAgo};
    for (const std::string& p : {stale, other}) {
        writeText(p, "left over");
        ::utime(p.c_str(), &old);
    }
    EXPECT_EQ(OS::removeStaleTemporaries(folder + "/" + first), 1);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(other));

    // A name past the limit is refused for what it is.
    for (const std::string& name : {std::string(256, 'n'), std::string(300, 'n')}) {
        try {
            OS::AtomicReplace out(folder + "/" + name, OS::AtomicReplace::Links::FollowLink, OS::Bound::usersOwnFile());
            ADD_FAILURE() << name.size() << " bytes were opened";
        } catch (const OS::FileError& e) {
            EXPECT_EQ(e.reason(), "the name is too long");
            EXPECT_EQ(e.error(), ENAMETOOLONG);
        }
        try {
            OS::ReadFile in(folder + "/" + name);
            ADD_FAILURE() << name.size() << " bytes were opened";
        } catch (const OS::FileError& e) {
            EXPECT_EQ(e.reason(), "the name is too long");
        }
    }
}

// A new file appears under its own name and no other: a kill at any moment
// of its save leaves no temporary behind. An existing one is still renamed
// over, so that it is never missing.
TEST(AtomicReplace, ANewFileAppearsOnlyUnderItsOwnName)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO), 0);
    const auto namesSeen = [&] {
        std::vector<std::string> names;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0)
                    names.emplace_back(event->name);
                at += sizeof(inotify_event) + event->len;
            }
        return names;
    };
    for (int round = 0; round < 2; ++round) {
        OS::AtomicReplace out(folder + "/new.ini", OS::AtomicReplace::Links::FollowLink, OS::Bound::usersOwnFile());
        out.write("new", 3);
        out.commit();
    }
    const std::vector<std::string> names = namesSeen();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "new.ini") << "the first save makes the file under its name at once";
    EXPECT_EQ(readText(folder + "/new.ini"), "new");
    EXPECT_EQ(entriesIn(folder), 1u);
    ::close(watch);
}

// A held cut whose name was once found leading elsewhere (exchanged with
// another folder) refuses every later change, through the hold and through
// a copy of it on another thread, even after the name leads back to it.
TEST(Bound, ANameOnceFoundLeadingElsewhereRefusesEveryLaterChange)
{
    namespace fs = std::filesystem;
    using Found = std::function<void(const OS::Bound&, const std::string&)>;
    const struct {
        const char* how;
        Found found; // the check that finds the name leading elsewhere
    } checks[] = {
        {"nameLeadsHere", [](const OS::Bound& b, const std::string&) { EXPECT_FALSE(b.nameLeadsHere()); }},
        {"confirmName",
         [](const OS::Bound& b, const std::string& cut) { EXPECT_THROW(b.confirmName(cut), OS::FileError); }},
        {"a change",
         [](const OS::Bound& b, const std::string& cut) {
             EXPECT_THROW(OS::makeFolderWithin(cut + "/_Thumbnail", b), OS::FileError);
         }},
    };
    using Change = std::function<void(const OS::Bound&, const std::string&)>;
    const struct {
        const char* what;
        Change change;
    } changes[] = {
        {"replace",
         [](const OS::Bound& b, const std::string& cut) {
             OS::AtomicReplace out(cut + "/Build.ini", OS::AtomicReplace::Links::ReplaceLink, b);
             out.write("x", 1);
             out.commit();
         }},
        {"open in place",
         [](const OS::Bound& b, const std::string& cut) {
             ::close(OS::openWithin(cut + "/Cut.ini", b, O_WRONLY | O_CREAT));
         }},
        {"make a folder",
         [](const OS::Bound& b, const std::string& cut) { OS::makeFolderWithin(cut + "/_Thumbnail", b); }},
        {"rename",
         [](const OS::Bound& b, const std::string& cut) { OS::renameWithin(cut + "/a.png", cut + "/b.png", b); }},
        {"remove", [](const OS::Bound& b, const std::string& cut) { OS::removeFileWithin(cut + "/a.png", b); }},
    };
    for (const auto& check : checks) {
        SCOPED_TRACE(check.how);
        QTemporaryDir dir;
        const std::string cut = dir.path().toStdString() + "/cut", other = dir.path().toStdString() + "/other";
        ASSERT_TRUE(fs::create_directories(cut));
        ASSERT_TRUE(fs::create_directories(other));
        writeText(cut + "/a.png", "cut");
        const OS::Bound held = OS::Bound::held(cut);
        const OS::Bound copy = held; // as the thumbnail worker keeps it
        ASSERT_TRUE(held.nameLeadsHere());
        ASSERT_EQ(::renameat2(AT_FDCWD, cut.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE), 0);
        check.found(held, cut);
        ASSERT_EQ(::renameat2(AT_FDCWD, cut.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE), 0);
        EXPECT_FALSE(held.nameLeadsHere()) << "the name leads back, but was found leading elsewhere";
        for (const auto& c : changes) {
            for (const OS::Bound* through : {&held, &copy}) {
                int error = 0;
                std::thread([&] {
                    try {
                        c.change(*through, cut);
                    } catch (const OS::FileError& e) {
                        error = e.error();
                    }
                }).join();
                EXPECT_EQ(error, ESTALE) << c.what << (through == &copy ? " (copy)" : "") << ": "
                                         << std::strerror(error);
            }
        }
        EXPECT_EQ(entriesIn(cut), 1u) << "nothing was made or moved in the folder";
        EXPECT_EQ(readText(cut + "/a.png"), "cut");
        EXPECT_EQ(entriesIn(other), 0u);
        // The name held afresh leads there now, and that hold may change it.
        const OS::Bound again = OS::Bound::held(cut);
        EXPECT_TRUE(again.nameLeadsHere());
        EXPECT_NO_THROW(OS::makeFolderWithin(cut + "/_Thumbnail", again));
    }
}
