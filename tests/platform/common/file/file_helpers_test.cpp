/*
 * Exercises the File and OS helpers against real folders: finding files, numbered neighbours,
 * making and removing folders, copying and moving, the trash, write bits, and path and name
 * handling. A test builds its tree in a temporary Folder, acts through a File call, mostly with a
 * Bound, then reads the disk back with helpers such as readAll, namesIn or treeState. A held Bound
 * confines the change to one folder, and refusals are told apart by errno. Global test hooks force
 * failures or run code just before a change; HookReset clears them, and DataHome points the trash
 * into the test's folder.
 */
#include "afx/app/winapp.h"
#include "common/error/error_msg_dlg.h"
#include "common/file/file.h"
#include "support/child_job.h"
#include "support/file_time.h"

#include <QCryptographicHash>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Kestrova;
using fos::wpath_class;

namespace {

// The temporary stream is destroyed at the end of the statement, which flushes and closes it, so
// the bytes can be read back on the next line.
void writeFile(const wpath_class& p, const std::string& bytes) { std::ofstream(p.native(), std::ios::binary) << bytes; }

// A file that cannot be opened reads as an empty string, so tests for a missing file ask
// fos::exists as well.
std::string readAll(const wpath_class& p)
{
    std::ifstream in(p.native(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Keeps the order of the set, so a comparison with a list checks the sorting of PathSet along with
// its content. Folder parts are dropped.
std::vector<std::string> names(const File::PathSet& set)
{
    std::vector<std::string> out;
    for (const auto& p : set)
        out.push_back(p.filename().native());
    return out;
}

// A temporary directory that is removed with its content when the test ends. The members
// initialise in the order they are declared, so tmp has to stay ahead of root, which reads its
// path.
struct Folder {
    QTemporaryDir tmp;
    wpath_class root{tmp.path()};
    // The name may hold several parts, as in f / "cut/_Line/A".
    wpath_class operator/(const char* name) const { return root / wpath_class(name); }
};

// The hooks are globals shared by the tests in this process. Resetting them in a destructor also
// covers an ASSERT that leaves the test early. Declare it after the Folder, so that a hook which
// captured the folder is gone before the folder is.
struct HookReset {
    ~HookReset()
    {
        // -1 switches the forced failure off; 0 or more would be a byte count.
        File::testHooks::failCopyAfterBytes = -1;
        File::testHooks::forceCrossDevice = false;
        OS::testHooks::beforeChange = nullptr;
    }
};

// Every name under root with its kind, mode and bytes (a link's target).
std::map<std::string, std::string> treeState(const std::filesystem::path& root)
{
    std::map<std::string, std::string> state;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        // lstat describes a link itself, where stat would describe its target and miss a file that
        // was replaced by a link.
        struct stat st {};
        ::lstat(e.path().c_str(), &st);
        // st_mode holds the kind of the entry as well as its permission bits, so a change in
        // either one shows up in the comparison.
        std::string what = std::to_string(st.st_mode);
        if (S_ISREG(st.st_mode))
            what += " " + QCryptographicHash::hash(QByteArray::fromStdString(readAll(wpath_class(e.path()))),
                                                   QCryptographicHash::Sha256)
                              .toHex()
                              .toStdString();
        else if (S_ISLNK(st.st_mode))
            what += " -> " + std::filesystem::read_symlink(e.path()).native();
        // Keys are relative to root, so a tree still compares equal after its top folder was
        // renamed. The swap test relies on this when it compares A with A.checked.
        state[e.path().lexically_relative(root).native()] = what;
    }
    return state;
}

// The names in a folder.
std::set<std::string> namesIn(const wpath_class& folder)
{
    std::set<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
        found.insert(e.path().filename().native());
    return found;
}

// Points the user's trash into a test's folder while it lives.
struct DataHome {
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing. The destructor uses that difference to unset the variable or put its old value
    // back.
    explicit DataHome(const wpath_class& folder) : old_(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", folder.toQString().toUtf8());
    }
    ~DataHome()
    {
        if (old_.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", old_);
    }

private:
    QByteArray old_;
};

// A trash of args[1] (below the folder args[2]) killed between putting its
// record in place and moving the file, with the user's data in args[0].
CELVANE_CHILD_JOB(KilledBeforeTheTrashsMove)
{
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(args.at(0)));
    // The hook runs after the record is written and before the file is moved, so the kill lands
    // exactly between the two. Were the hook not reached, the job would return 0 and the caller's
    // check for 128 + SIGKILL would fail.
    OS::testHooks::beforeChange = [](const std::string&) { ::raise(SIGKILL); };
    File::goTrash(wpath_class(args.at(1)), File::Bound::held(wpath_class(args.at(2))));
    return 0;
}

} // namespace

TEST(FileFind, PatternsCaseAndKinds)
{
    Folder f;
    for (const char* n : {"a001.png", "A002.PNG", "b001.png", "noext", "x.tif"})
        writeFile(f / n, "x");
    std::filesystem::create_directory((f / "Sub").path());
    ::symlink("Sub", (f / "link").c_str());
    ::symlink("a001.png", (f / "alias.png").c_str());

    // An empty list of files also stands for a false answer from findFile, so the two cannot
    // disagree in a row.
    struct Case {
        const char* pattern;
        std::vector<std::string> files;
    };
    // Case is ignored in matching and in order, which puts A002.PNG between a001.png and
    // alias.png. "*.*" also takes noext, which has no dot, and "?" stands for one character, so
    // "a00?.png" leaves out alias.png. The link alias.png counts as a file, while Sub and the link
    // to it do not.
    const Case cases[] = {
        {"*.png", {"a001.png", "A002.PNG", "alias.png", "b001.png"}},
        {"a00?.png", {"a001.png", "A002.PNG"}},
        {"*.*", {"a001.png", "A002.PNG", "alias.png", "b001.png", "noext", "x.tif"}},
        {"*", {"a001.png", "A002.PNG", "alias.png", "b001.png", "noext", "x.tif"}},
        {"noext", {"noext"}},
        {"*.jpg", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        File::PathSet found;
        EXPECT_EQ(File::findFile(found, f / c.pattern), !c.files.empty());
        EXPECT_EQ(names(found), c.files);
    }
    File::PathSet folders;
    EXPECT_TRUE(File::findFolder(folders, f / "*.*"));
    EXPECT_EQ(names(folders), std::vector<std::string>{"Sub"}) << "a link to a folder is no folder, no . or ..";

    std::set<fos::wpath_string> found;
    EXPECT_TRUE(File::findFileNames(found, f / "b*"));
    EXPECT_EQ(found.size(), 1u);
    EXPECT_TRUE(File::existsFile(f / "*.*"));
    EXPECT_FALSE(File::existsFile((f / "Sub") / wpath_class("*.*"))) << "an empty folder";
    // The extension is compared without regard to case and may be given with or without its dot.
    EXPECT_TRUE(File::hasExt(f / "A002.PNG", u".png"));
    EXPECT_TRUE(File::hasExt(f / "A002.PNG", u"png"));
    EXPECT_FALSE(File::hasExt(f / "noext", u".png"));
}

TEST(FileFind, LinkLoopAndNonUtf8Name)
{
    Folder f;
    // The link up inside loop leads back to the parent, so a search that entered linked folders
    // would go round in circles.
    std::filesystem::create_directory((f / "loop").path());
    ::symlink("..", ((f / "loop") / wpath_class("up")).c_str());
    // The byte 0xFF cannot occur in UTF-8, so this name has no faithful QString form.
    writeFile(f / std::string("bad\xFF.png").c_str(), "x");
    writeFile(f / "good.png", "x");
    File::PathSet found;
    EXPECT_TRUE(File::findFile(found, f / "*.png"));
    EXPECT_EQ(names(found), std::vector<std::string>{"good.png"}) << "a name that is no UTF-8 is skipped";
    // Taking the messages also empties the dialog, so the later check sees only what the second
    // search adds.
    const QString reported = theErrDlg.TakeAllMessages();
    EXPECT_TRUE(reported.contains(u"bad\\xff.png"_qs)) << reported.toStdString();
    found.clear();
    File::findFile(found, f / "*.png");
    EXPECT_FALSE(theErrDlg.TakeAllMessages().contains(u"bad"_qs)) << "named once";
    File::PathSet folders;
    File::findFolder(folders, (f / "loop") / wpath_class("*"));
    EXPECT_TRUE(folders.empty()) << "the link back up is not taken as a folder";
}

TEST(FileFind, NumberedNeighboursInPathOrder)
{
    Folder f;
    // The names carry the traps: one in upper case, a gap from 3 to 10, another prefix with the
    // same number, and the same number with another extension.
    for (const char* n : {"a001.png", "a002.png", "A003.png", "a010.png", "b002.png", "a002.tif"})
        writeFile(f / n, "x");
    // A003 follows a002 although its case differs, and b002.png and a002.tif are passed over
    // because prefix and extension must agree. The gap before a010 is skipped too, and at either
    // end of the run the answer is an empty path.
    EXPECT_EQ(File::findNextFile(f / "a002.png").filename().native(), "A003.png");
    EXPECT_EQ(File::findPreviousFile(f / "a002.png").filename().native(), "a001.png");
    EXPECT_EQ(File::findNextFile(f / "A003.png").filename().native(), "a010.png");
    EXPECT_TRUE(File::findNextFile(f / "a010.png").empty());
    EXPECT_TRUE(File::findPreviousFile(f / "a001.png").empty());
    EXPECT_TRUE(File::findNextFile(f / "none.png").empty());
}

TEST(FileFind, NumberedNeighboursUnderAPattern)
{
    Folder f;
    for (const char* n : {"a001.png", "a002.png", "a003.png", "a010.png"})
        writeFile(f / n, "x");
    // "?" stands for one character, so a00?.png covers a000 to a009. The next number in the folder
    // is a010, whose third character is 1, and the search ends empty.
    EXPECT_TRUE(File::findNextFile(f / "a003.png", u"a00?.png").empty()) << "a010 does not match";
    EXPECT_EQ(File::findNextFile(f / "a003.png", u"*").filename().native(), "a010.png");
    EXPECT_EQ(File::findPreviousFile(f / "a010.png", u"A0*.PNG").filename().native(), "a003.png") << "case is ignored";
    EXPECT_TRUE(File::findPreviousFile(f / "a002.png", u"*.tif").empty());
}

// A listing, a status and a write time taken within a held folder are the
// held folder's, also once its name was exchanged for a link to an outside
// copy; a link in a folder's place is not entered, and one in a file's
// place answers its own status.
TEST(FileFind, WithinAHeldFolderTheHeldFolderIsRead)
{
    Folder f;
    // Both trees get the same names but different bytes, so reading the wrong one would show.
    for (const char* base : {"cut", "outside"}) {
        ASSERT_TRUE(File::makeFolder(f / base / wpath_class("_Line/A"), File::Bound::usersOwnFile()));
        writeFile(f / base / wpath_class("_Line/A/a0001.png"), base);
    }
    // This file and folder B exist only outside. Were the listing to follow the exchanged name,
    // a0009.png and B would appear in it.
    writeFile(f / "outside/_Line/A/a0009.png", "outside");
    ASSERT_TRUE(File::makeFolder(f / "outside/_Line/B", File::Bound::usersOwnFile()));
    ASSERT_EQ(::symlink((f / "outside/_Line/A/a0009.png").c_str(), (f / "cut/_Line/A/a0008.png").c_str()), 0);
    ASSERT_EQ(::symlink((f / "outside/_Line/B").c_str(), (f / "cut/_Line/C").c_str()), 0);
    // The outside copy is marked read-only and later given another time, so isReadOnly and
    // lastWriteTime would give a different answer if they reached it by mistake.
    ASSERT_TRUE(File::setReadOnly(f / "outside/_Line/A/a0001.png", true, File::Bound::usersOwnFile()));
    // The bound is taken while cut is still the real folder; the second round of the loop depends
    // on that.
    const File::Bound held = File::Bound::held(f / "cut");
    const std::int64_t heldTime = fos::last_write_time(f / "cut/_Line/A/a0001.png");
    // 1000 seconds after the epoch, far from the write time of the held file.
    const struct timespec old[2] = {{1000, 0}, {1000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (f / "outside/_Line/A/a0001.png").c_str(), old, 0), 0);
    const wpath_class moved = f / "cut.moved";
    ASSERT_EQ(::symlink((f / "outside").c_str(), moved.c_str()), 0);
    // The same checks run before and after the exchange, and their expected values do not change.
    // In the second round the path cut leads to outside, yet the answers must still come from the
    // folder held earlier.
    for (const bool exchanged : {false, true}) {
        SCOPED_TRACE(exchanged ? "exchanged" : "in place");
        if (exchanged) {
            ASSERT_EQ(::renameat2(AT_FDCWD, (f / "cut").c_str(), AT_FDCWD, moved.c_str(), RENAME_EXCHANGE), 0);
        }
        File::PathSet files, folders;
        File::findFile(files, f / "cut/_Line/A/*.png", held);
        File::findFolder(folders, f / "cut/_Line/*", held);
        EXPECT_EQ(names(files), (std::vector<std::string>{"a0001.png", "a0008.png"}));
        EXPECT_EQ(names(folders), (std::vector<std::string>{"A"}));
        EXPECT_FALSE(File::isReadOnly(f / "cut/_Line/A/a0001.png", held));
        EXPECT_EQ(File::lastWriteTime(f / "cut/_Line/A/a0001.png", held), heldTime);
        struct stat st {};
        EXPECT_TRUE(OS::statWithin((f / "cut").native(), held, st) && S_ISDIR(st.st_mode));
        EXPECT_TRUE(OS::statWithin((f / "cut/_Line/A/a0008.png").native(), held, st) && S_ISLNK(st.st_mode));
        // The error numbers separate two refusals: ELOOP for a link standing in a folder's place
        // on the way, EXDEV for a path that does not lie under the bound at all.
        errno = 0;
        EXPECT_FALSE(OS::statWithin((f / "cut/_Line/C/x.png").native(), held, st));
        EXPECT_EQ(errno, ELOOP);
        EXPECT_FALSE(OS::statWithin((f / "outside/_Line/A/a0001.png").native(), held, st));
        EXPECT_EQ(errno, EXDEV);
    }
    errno = 0;
    struct stat st {};
    // A bound of none allows nothing, so even a file that exists is refused, here with EINVAL, and
    // the search below finds nothing.
    EXPECT_FALSE(OS::statWithin((f / "cut/_Line/A/a0001.png").native(), File::Bound::none(), st));
    EXPECT_EQ(errno, EINVAL);
    File::PathSet none;
    EXPECT_FALSE(File::findFile(none, f / "cut/_Line/A/*.png", File::Bound::none()));
}

TEST(FileFolder, MakeRemoveCheck)
{
    Folder f;
    // None of the three levels exists yet, so makeFolder has to create the parents as well.
    const wpath_class deep = f / "x/y/z";
    EXPECT_TRUE(File::makeFolder(deep, File::Bound::usersOwnFile()));
    EXPECT_TRUE(File::chkFolder(deep, 0));
    EXPECT_TRUE(File::chkFolder(deep, -1));
    EXPECT_FALSE(File::chkFolder(f / "missing", 0));
    {
        QStringList asked;
        // The hook catches the message box, so the test needs no one to close it. It captures the
        // local list by reference and must be taken out again before that list goes away.
        const AfxMessageBoxHook previous = AfxSetMessageBoxHook([&](const QString& text, const QString&, unsigned) {
            asked << text;
            return 1;
        });
        EXPECT_FALSE(File::chkFolder(f / "missing", -1));
        AfxSetMessageBoxHook(previous);
        ASSERT_EQ(asked.size(), 1) << "the reporting form names the folder and the reason";
        EXPECT_TRUE(asked[0].contains((f / "missing").toQString()));
        EXPECT_TRUE(asked[0].contains(QString::fromLocal8Bit(std::strerror(ENOENT))));
    }
    {
        // A folder that exists but cannot be written. Permissions do not
        // bind the super-user, so a root run checks as an unprivileged user
        // (the real user id is what access() asks about) and returns.
        const wpath_class locked = f / "locked";
        ASSERT_TRUE(File::makeFolder(locked, File::Bound::usersOwnFile()));
        ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
        // QTemporaryDir creates its directory for the owner alone. Without this the unprivileged
        // user could not even reach locked, and the check would fail for the wrong reason.
        ASSERT_EQ(::chmod(f.root.c_str(), 0755), 0);
        const bool root = ::geteuid() == 0;
        if (root) {
            // The saved user id stays 0, which is what lets the process become root again a few
            // lines further down.
            ASSERT_EQ(::setresuid(65534, 65534, 0), 0);
        }
        QStringList asked;
        const AfxMessageBoxHook previous = AfxSetMessageBoxHook([&](const QString& text, const QString&, unsigned) {
            asked << text;
            return 1;
        });
        const bool writable = File::chkFolder(locked, -1);
        // errno is kept at once, because restoring the hook and the user ids may overwrite it.
        const int error = errno;
        AfxSetMessageBoxHook(previous);
        if (root) {
            // The rights come back before the results are checked, so a failed check cannot leave
            // the remaining tests running as the other user.
            ASSERT_EQ(::setresuid(0, 0, 0), 0);
        }
        EXPECT_FALSE(writable);
        EXPECT_EQ(error, EACCES);
        EXPECT_TRUE(File::chkFolder(locked, 0)) << "it is still a folder";
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].contains(QString::fromLocal8Bit(std::strerror(EACCES))));
        ::chmod(locked.c_str(), 0755);
    }
    EXPECT_FALSE(File::removeFolder(f / "x", File::Bound::usersOwnFile())) << "a folder with content stays";
    EXPECT_TRUE(fos::is_directory(f / "x"));
    // Only the last level goes: x/y stays behind, as removeFolder takes an empty folder and not
    // its parents.
    EXPECT_TRUE(File::removeFolder(deep, File::Bound::usersOwnFile()));
    writeFile(f / "file", "x");
    EXPECT_FALSE(File::makeFolder(f / "file", File::Bound::usersOwnFile()));
    EXPECT_FALSE(File::removeFolder(f / "file", File::Bound::usersOwnFile()));
    EXPECT_TRUE(fos::is_regular(f / "file"));
}

TEST(FileCopyMove, NeverReplaceADestination)
{
    Folder f;
    writeFile(f / "src", "source");
    writeFile(f / "dst", "keep");
    ::chmod((f / "src").c_str(), 0640);
    // errno keeps its value until a call sets it, so it is cleared to be sure that EEXIST comes
    // from this copy.
    errno = 0;
    EXPECT_FALSE(File::copyFile(f / "src", f / "dst", File::Bound::usersOwnFile()));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_FALSE(File::moveFile(f / "src", f / "dst", File::Bound::usersOwnFile()));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(readAll(f / "dst"), "keep");
    EXPECT_EQ(readAll(f / "src"), "source");
    ::symlink("nowhere", (f / "dangling").c_str());
    EXPECT_FALSE(File::copyFile(f / "src", f / "dangling", File::Bound::usersOwnFile()))
        << "a dangling link is an existing name";

    // An old time, so a copy that stamps the present cannot match by chance.
    const std::int64_t oldTime = 130000000000000000; // 2012-12-15
    ASSERT_TRUE(Kestrova::Test::setLastWriteTime(f / "src", oldTime));
    ASSERT_TRUE(File::copyFile(f / "src", f / "copy", File::Bound::usersOwnFile()));
    EXPECT_EQ(readAll(f / "copy"), "source");
    struct stat st {};
    ::stat((f / "copy").c_str(), &st);
    // The copy takes the permissions of its source, which were set to 0640 above, and the next
    // check expects the source's write time as well.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(fos::last_write_time(f / "copy"), oldTime);
    ASSERT_TRUE(File::moveFile(f / "copy", f / "moved", File::Bound::usersOwnFile()));
    EXPECT_FALSE(fos::exists(f / "copy"));
    EXPECT_EQ(readAll(f / "moved"), "source");
    EXPECT_FALSE(File::copyFile(f / "missing", f / "other", File::Bound::usersOwnFile()));
    EXPECT_EQ(errno, ENOENT);
}

TEST(FileCopyMove, CrossDeviceAndFailureMidway)
{
    Folder f;
    HookReset reset;
    // 300000 bytes against a stop after 100000: the copy fails with part of the data already
    // written, which is when a leftover could appear.
    const std::string big(300000, 'b');
    writeFile(f / "src", big);

    File::testHooks::failCopyAfterBytes = 100000;
    EXPECT_FALSE(File::copyFile(f / "src", f / "half", File::Bound::usersOwnFile()));
    EXPECT_EQ(errno, EIO);
    EXPECT_FALSE(fos::exists(f / "half")) << "no partial file";
    File::PathSet left;
    // The pattern takes in files of other names too, so a temporary file left under a name of its
    // own would be listed beside src.
    File::findFile(left, f / "*");
    EXPECT_EQ(names(left), std::vector<std::string>{"src"}) << "no temporary file stays";

    // A move across devices cannot rename; it copies and then deletes the source. The copy limit
    // from above is still in force, so the copy half fails and the source must not be deleted.
    File::testHooks::forceCrossDevice = true;
    EXPECT_FALSE(File::moveFile(f / "src", f / "moved", File::Bound::usersOwnFile()));
    EXPECT_EQ(readAll(f / "src"), big) << "the source stays when the copy fails";
    EXPECT_FALSE(fos::exists(f / "moved"));

    // With the limit lifted the same forced copy and delete goes through, and only now may the
    // source disappear.
    File::testHooks::failCopyAfterBytes = -1;
    ASSERT_TRUE(File::moveFile(f / "src", f / "moved", File::Bound::usersOwnFile()));
    EXPECT_FALSE(fos::exists(f / "src"));
    EXPECT_EQ(readAll(f / "moved"), big);
}

// Copies and moves into a cut's trees stay in the cut they name as their
// bound: a cel folder that is a link to a folder elsewhere takes nothing, in
// place or across file systems; a real cel folder takes the file, also
// reached through a linked cut folder (the user's choice).
TEST(FileCopyMove, NothingLandsThroughALinkedCelFolder)
{
    Folder f;
    HookReset reset;
    ASSERT_TRUE(File::makeFolder(f / "outside", File::Bound::usersOwnFile()));
    ASSERT_TRUE(File::makeFolder(f / "cut/_Line/B", File::Bound::usersOwnFile()));
    ASSERT_EQ(::symlink((f / "outside").c_str(), (f / "cut/_Line/A").c_str()), 0);
    ASSERT_EQ(::symlink((f / "cut").c_str(), (f / "cut-link").c_str()), 0);
    writeFile(f / "src", "image");
    // The first round takes the rename path for the move, the second the copy and delete path.
    // Both must refuse the linked folder, and src must survive four refused calls to be used
    // below.
    for (const bool crossDevice : {false, true}) {
        File::testHooks::forceCrossDevice = crossDevice;
        errno = 0;
        EXPECT_FALSE(File::copyFile(f / "src", f / "cut/_Line/A/a0001.png", File::Bound::held(f / "cut")));
        EXPECT_EQ(errno, ELOOP);
        EXPECT_FALSE(File::moveFile(f / "src", f / "cut/_Line/A/a0001.png", File::Bound::held(f / "cut")));
        EXPECT_EQ(errno, ELOOP);
        File::PathSet outside;
        File::findFile(outside, f / "outside/*");
        EXPECT_TRUE(outside.empty()) << crossDevice;
        EXPECT_EQ(readAll(f / "src"), "image");
    }
    // The loop leaves forceCrossDevice on, so the move below goes by copy and delete. The copy has
    // to come first, since the move uses src up. Here the link is the bound itself, cut-link, and
    // that one is followed.
    ASSERT_TRUE(File::copyFile(f / "src", f / "cut-link/_Line/B/b0001.png", File::Bound::held(f / "cut-link")));
    ASSERT_TRUE(File::moveFile(f / "src", f / "cut-link/_Line/B/b0002.png", File::Bound::held(f / "cut-link")));
    EXPECT_EQ(readAll(f / "cut/_Line/B/b0001.png"), "image");
    EXPECT_EQ(readAll(f / "cut/_Line/B/b0002.png"), "image");
}

TEST(FileTrash, MovesToTheTrashOrKeepsTheFile)
{
    Folder f;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (f / "data").toQString().toUtf8());
    File::makeFolder(f / "data", File::Bound::usersOwnFile());
    writeFile(f / "a.png", "a");
    writeFile(f / "b.png", "b");
    // The set form trashes several files in one call and answers with a single result.
    EXPECT_TRUE(File::goTrash(File::PathSet{f / "a.png", f / "b.png"}, File::Bound::usersOwnFile()));
    EXPECT_FALSE(fos::exists(f / "a.png"));
    File::PathSet trashed;
    File::findFile(trashed, f / "data/Trash/files/*");
    EXPECT_EQ(names(trashed), (std::vector<std::string>{"a.png", "b.png"}));
    // Its record, written first, names where it was; a second file of the
    // same name gets a name of its own.
    const std::string record = readAll(f / "data/Trash/info/a.png.trashinfo");
    // rfind with position 0 can only match at the very start, so a result of 0 means the record
    // begins with this text.
    EXPECT_EQ(record.rfind("[Trash Info]\nPath=", 0), 0u) << record;
    // The path is percent-encoded with its slashes kept, so a folder named "sub folder" is
    // recorded as sub%20folder.
    EXPECT_NE(record.find("Path=" + QUrl::toPercentEncoding((f / "a.png").toQString(), "/").toStdString() + "\n"),
              std::string::npos)
        << record;
    EXPECT_NE(record.find("\nDeletionDate="), std::string::npos) << record;
    ASSERT_TRUE(File::makeFolder(f / "sub folder", File::Bound::usersOwnFile()));
    writeFile(f / "sub folder/a.png", "second");
    ASSERT_TRUE(File::goTrash(f / "sub folder/a.png", File::Bound::held(f.root)));
    // a.png is already taken in the trash, so the number goes before the extension: a.2.png, with
    // a.2.png.trashinfo as its record. The first file and its bytes stay untouched.
    EXPECT_EQ(readAll(f / "data/Trash/files/a.2.png"), "second");
    EXPECT_NE(readAll(f / "data/Trash/info/a.2.png.trashinfo").find("sub%20folder/a.png"), std::string::npos);
    EXPECT_EQ(readAll(f / "data/Trash/files/a.png"), "a");

    // One file told where it went comes back, its trash record with it.
    writeFile(f / "d.png", "d");
    // Filled by goTrash with the place of the file in the trash, which may carry another name than
    // the original. restoreFromTrash needs this path to find both the file and its record.
    fos::wpath_class inTrash;
    ASSERT_TRUE(File::goTrash(f / "d.png", File::Bound::usersOwnFile(), inTrash));
    EXPECT_EQ(readAll(inTrash), "d");
    ASSERT_TRUE(fos::exists(f / "data/Trash/info/d.png.trashinfo"));
    ASSERT_TRUE(File::restoreFromTrash(inTrash, f / "d.png", File::Bound::usersOwnFile()));
    EXPECT_EQ(readAll(f / "d.png"), "d");
    EXPECT_FALSE(fos::exists(inTrash));
    EXPECT_FALSE(fos::exists(f / "data/Trash/info/d.png.trashinfo"));
    EXPECT_FALSE(File::restoreFromTrash(inTrash, f / "d.png", File::Bound::usersOwnFile()))
        << "nothing left to bring back";

    // A trash that cannot be written refuses; the file stays where it was.
    std::filesystem::remove_all((f / "data/Trash").path());
    // A plain file now stands where the Trash folder belongs, so neither its info nor its files
    // folder can be made. Permissions would not stop a root run, but this does.
    writeFile(f / "data/Trash", "not a folder");
    writeFile(f / "c.png", "c");
    errno = 0;
    EXPECT_FALSE(File::goTrash(f / "c.png", File::Bound::usersOwnFile()));
    EXPECT_NE(errno, 0);
    EXPECT_EQ(readAll(f / "c.png"), "c") << "never deleted instead";
    EXPECT_FALSE(File::goTrash(f / "missing.png", File::Bound::usersOwnFile()));
    if (oldData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldData);
}

// A trash killed after its record is in place and before the move: the
// file stays, the record it left is whole (nothing was ever written under
// its name, it appeared complete), and the next trash of that file takes
// the name back, leaving one record and the file.
TEST(FileTrash, ARecordAppearsWholeAndOneLeftByAKillIsClearedByTheNextTrash)
{
    Folder f;
    const DataHome data(f / "data");
    // info must exist before the child runs, as inotify can only watch a folder that is there.
    for (const char* folder : {"data/Trash/info", "data/Trash/files", "cut"})
        ASSERT_TRUE(std::filesystem::create_directories((f / folder).path()));
    writeFile(f / "cut/x.png", "x");
    // Without IN_NONBLOCK the read loop below would wait for ever once the queue is empty; with it
    // read answers -1 and the loop ends.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, (f / "data/Trash/info").c_str(), IN_CREATE | IN_MODIFY | IN_MOVED_TO), 0);
    // A process ended by a signal is reported as 128 plus its number, so SIGKILL, which is 9,
    // gives 137.
    EXPECT_EQ(ChildJob::run("KilledBeforeTheTrashsMove",
                            {(f / "data").native(), (f / "cut/x.png").native(), (f / "cut").native()}),
              128 + SIGKILL);
    EXPECT_EQ(readAll(f / "cut/x.png"), "x") << "the file stays where it was";
    EXPECT_TRUE(namesIn(f / "data/Trash/files").empty());
    const std::string left = readAll(f / "data/Trash/info/x.png.trashinfo");
    EXPECT_EQ(left.rfind("[Trash Info]\nPath=", 0), 0u) << left;
    EXPECT_NE(left.find("\nDeletionDate="), std::string::npos) << left;
    std::vector<std::uint32_t> underItsName;
    alignas(inotify_event) char events[8192];
    // Events vary in size: a fixed header followed by len bytes of name. The step is therefore the
    // header size plus len, and the inner loop ends at the n bytes that were read.
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;)
        for (char* p = events; p < events + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len) {
            const auto* event = reinterpret_cast<inotify_event*>(p);
            // Events for other names in the folder, such as a temporary file, are passed over;
            // only the history of the final name counts.
            if (event->len > 0 && std::string(event->name) == "x.png.trashinfo")
                underItsName.push_back(event->mask & (IN_CREATE | IN_MODIFY | IN_MOVED_TO));
        }
    ::close(watch);
    // One IN_CREATE and nothing else fits a finished file linked under its name. Writing in place
    // would add IN_MODIFY, and a rename would show up as IN_MOVED_TO.
    EXPECT_EQ(underItsName, (std::vector<std::uint32_t>{IN_CREATE})) << "the record appeared whole, once";

    ASSERT_TRUE(File::goTrash(f / "cut/x.png", File::Bound::held(f / "cut")));
    EXPECT_FALSE(fos::exists(f / "cut/x.png"));
    // The name is x.png and not x.2.png, which shows that the leftover record was cleared and its
    // name used again.
    EXPECT_EQ(namesIn(f / "data/Trash/files"), (std::set<std::string>{"x.png"}));
    EXPECT_EQ(namesIn(f / "data/Trash/info"), (std::set<std::string>{"x.png.trashinfo"}));
    EXPECT_EQ(readAll(f / "data/Trash/files/x.png"), "x");
    const std::string record = readAll(f / "data/Trash/info/x.png.trashinfo");
    EXPECT_NE(record.find("Path=" + QUrl::toPercentEncoding((f / "cut/x.png").toQString(), "/").toStdString() + "\n"),
              std::string::npos)
        << record;
}

// A record whose trash is still under way (its lock held, its file not yet
// moved) is not one a kill left: another file of that name takes the next
// name and the record stays as it was.
TEST(FileTrash, ARecordOfATrashUnderWayStays)
{
    Folder f;
    const DataHome data(f / "data");
    for (const char* folder : {"data/Trash/info", "data/Trash/files", "cut", "other"})
        ASSERT_TRUE(std::filesystem::create_directories((f / folder).path()));
    writeFile(f / "cut/x.png", "x");
    writeFile(f / "other/x.png", "other");
    const std::string underWay = "[Trash Info]\nPath=/elsewhere/x.png\nDeletionDate=2026-12-31T23:59:59\n";
    writeFile(f / "data/Trash/info/x.png.trashinfo", underWay);
    const int held = ::open((f / "data/Trash/info/x.png.trashinfo").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // A flock belongs to the open file description, so goTrash meets it through its own open of
    // the record although both run in one process. A descriptor open for reading is enough for an
    // exclusive lock.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(File::goTrash(f / "other/x.png", File::Bound::held(f / "other")));
    ::close(held);
    EXPECT_EQ(readAll(f / "data/Trash/info/x.png.trashinfo"), underWay);
    // x.png is free among the files, but its record is locked, so the name counts as taken and the
    // next one is x.2.png.
    EXPECT_EQ(namesIn(f / "data/Trash/files"), (std::set<std::string>{"x.2.png"}));
    EXPECT_EQ(readAll(f / "data/Trash/files/x.2.png"), "other");
    EXPECT_NE(readAll(f / "data/Trash/info/x.2.png.trashinfo").find("other/x.png\n"), std::string::npos);
}

// The record of a name that is no UTF-8 holds the name's own bytes,
// percent-encoded, so that it leads back to the file's place.
TEST(FileTrash, ARecordKeepsTheBytesOfANameThatIsNoUtf8)
{
    Folder f;
    const DataHome data(f / "data");
    ASSERT_TRUE(std::filesystem::create_directories((f / "cut").path()));
    // The space after \xFE also ends the escape: a b directly behind it would be read as one more
    // hex digit.
    const std::string name = "a\xFF\xFE b.png";
    const wpath_class file = (f / "cut") / wpath_class(name);
    writeFile(file, "x");
    wpath_class inTrash;
    ASSERT_TRUE(File::goTrash(file, File::Bound::held(f / "cut"), inTrash));
    EXPECT_EQ(readAll(inTrash), "x");
    // From files/name two parents up is the trash itself, and the record lies beside files as
    // info/name.trashinfo.
    const std::string record = readAll(wpath_class(inTrash.path().parent_path().parent_path() / "info" /
                                                   (inTrash.path().filename().native() + ".trashinfo")));
    const std::size_t at = record.find("\nPath=");
    ASSERT_NE(at, std::string::npos) << record;
    // at is the line break before Path=, and "\nPath=" is 6 characters long. After the 12
    // characters of "[Trash Info]" at is 12, so the value starts at 18 and runs to the next line
    // break, searched for from 13.
    const std::string encoded = record.substr(at + 6, record.find('\n', at + 1) - at - 6);
    EXPECT_NE(encoded.find("/cut/a%FF%FE%20b.png"), std::string::npos) << encoded;
    EXPECT_EQ(QByteArray::fromPercentEncoding(QByteArray::fromStdString(encoded)).toStdString(), file.native());
}

// A trash whose move fails (the file went between the check and the move)
// answers false and leaves nothing in the trash, no record either.
TEST(FileTrash, AMoveThatFailsLeavesNoRecord)
{
    Folder f;
    HookReset reset;
    const DataHome data(f / "data");
    ASSERT_TRUE(std::filesystem::create_directories((f / "cut").path()));
    writeFile(f / "cut/x.png", "x");
    // The hook runs once the checks have passed, so the file vanishes at the last moment and the
    // move itself has to fail.
    OS::testHooks::beforeChange = [&](const std::string&) { ::unlink((f / "cut/x.png").c_str()); };
    errno = 0;
    EXPECT_FALSE(File::goTrash(f / "cut/x.png", File::Bound::held(f / "cut")));
    EXPECT_EQ(errno, ENOENT) << std::strerror(errno);
    OS::testHooks::beforeChange = nullptr;
    EXPECT_TRUE(namesIn(f / "data/Trash/files").empty());
    // The record is written ahead of the move, so a failed move has to take it away again.
    EXPECT_TRUE(namesIn(f / "data/Trash/info").empty()) << "no record of a file that never came";
}

// A file brought back from the trash goes into the folder its bound holds:
// its cel folder swapped for a link to a folder outside since the trash is
// never followed (ELOOP), and the file and its record stay in the trash.
TEST(FileTrash, ARestoreGoesIntoTheHeldFolderAlone)
{
    Folder f;
    const DataHome data(f / "data");
    for (const char* folder : {"cut/_Cell/A", "outside"})
        ASSERT_TRUE(std::filesystem::create_directories((f / folder).path()));
    writeFile(f / "cut/_Cell/A/x.png", "x");
    // One bound serves both calls. It is held before the swap, so the restore is judged against
    // the cut as it was when the file was trashed.
    const File::Bound within = File::Bound::held(f / "cut");
    wpath_class inTrash;
    ASSERT_TRUE(File::goTrash(f / "cut/_Cell/A/x.png", within, inTrash));
    // The real folder moves aside and a link takes its name, so the path given to the restore now
    // leads outside.
    ASSERT_EQ(::rename((f / "cut/_Cell/A").c_str(), (f / "cut/_Cell/A.before").c_str()), 0);
    ASSERT_EQ(::symlink((f / "outside").c_str(), (f / "cut/_Cell/A").c_str()), 0);
    errno = 0;
    EXPECT_FALSE(File::restoreFromTrash(inTrash, f / "cut/_Cell/A/x.png", within));
    EXPECT_EQ(errno, ELOOP) << std::strerror(errno);
    EXPECT_TRUE(namesIn(f / "outside").empty()) << "nothing reached the folder outside";
    // A refused restore can be tried again only if both parts remain: the file here and the record
    // that names its place.
    EXPECT_EQ(readAll(inTrash), "x");
    EXPECT_EQ(namesIn(f / "data/Trash/info"), (std::set<std::string>{"x.png.trashinfo"}));
}

TEST(FileReadOnly, WriteBits)
{
    Folder f;
    writeFile(f / "a", "x");
    EXPECT_FALSE(File::isReadOnly(f / "a"));
    EXPECT_TRUE(File::setReadOnly(f / "a", true, File::Bound::usersOwnFile()));
    EXPECT_TRUE(File::isReadOnly(f / "a"));
    struct stat st {};
    ::stat((f / "a").c_str(), &st);
    // 0222 covers the write bits of owner, group and others, so a read-only mark clears the three
    // of them.
    EXPECT_EQ(st.st_mode & 0222, 0u);
    EXPECT_TRUE(File::setReadOnly(f / "a", false, File::Bound::usersOwnFile()));
    EXPECT_FALSE(File::isReadOnly(f / "a"));
    EXPECT_FALSE(File::isReadOnly(f / "missing")) << "a missing file is not read-only";
    EXPECT_FALSE(File::setReadOnly(f / "missing", true, File::Bound::usersOwnFile()));
}

// A mark, a delete, a removal, a trash or a copy in a cut: a link on the way
// or in the file's place, a second name of a file outside, or a path outside the
// bound is refused, and the user's files outside stay as they were.
TEST(FileBounds, NothingOutsideTheCutIsMarkedOrRemoved)
{
    // act has to answer false and leave error in errno. The cases that name the cut as their bound
    // are refused for the way or the file, or, with EXDEV, for lying outside it.
    struct Case {
        const char* what;
        std::function<bool(const Folder&)> act;
        int error;
    } cases[] = {
        {"a mark through a linked folder",
         [](const Folder& f) { return File::setReadOnly(f / "cut/linked/x.png", true, File::Bound::held(f / "cut")); },
         ELOOP},
        {"a mark on a link",
         [](const Folder& f) { return File::setReadOnly(f / "cut/own/link.png", true, File::Bound::usersOwnFile()); },
         ELOOP},
        {"a mark on a second name",
         [](const Folder& f) {
             // second.png is a hard link to home/y.png. Both names share one inode, so changing
             // the mode here would change the user's file outside; a link count above 1 is refused
             // with EMLINK.
             return File::setReadOnly(f / "cut/own/second.png", true, File::Bound::held(f / "cut"));
         },
         EMLINK},
        {"a delete through a linked folder",
         [](const Folder& f) { return File::deleteFile(f / "cut/linked/x.png", File::Bound::held(f / "cut")); }, ELOOP},
        {"a delete outside the cut",
         [](const Folder& f) { return File::deleteFile(f / "home/x.png", File::Bound::held(f / "cut")); }, EXDEV},
        {"a removal through a linked folder",
         [](const Folder& f) { return File::removeFolder(f / "cut/linked/sub", File::Bound::held(f / "cut")); }, ELOOP},
        {"a trash through a linked folder",
         [](const Folder& f) { return File::goTrash(f / "cut/linked/x.png", File::Bound::held(f / "cut")); }, ELOOP},
        {"a copy within the cut of a drawing that is a link to a file outside",
         [](const Folder& f) {
             return File::copyFile(f / "cut/own/link.png", f / "cut/own/copy.png", File::Bound::held(f / "cut"));
         },
         ELOOP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh tree for each case, so that one which did change something could not affect the
        // next.
        Folder f;
        const QByteArray oldData = qgetenv("XDG_DATA_HOME");
        // A trash that wrongly succeeded would land in the test's folder and not among the user's
        // own files.
        qputenv("XDG_DATA_HOME", (f / "data").toQString().toUtf8());
        ASSERT_TRUE(File::makeFolder(f / "home/sub", File::Bound::usersOwnFile()) &&
                    File::makeFolder(f / "cut/own", File::Bound::usersOwnFile()));
        writeFile(f / "home/x.png", "x");
        writeFile(f / "home/y.png", "y");
        ::chmod((f / "home/x.png").c_str(), 0644);
        ::chmod((f / "home/y.png").c_str(), 0644);
        ASSERT_EQ(::symlink((f / "home").c_str(), (f / "cut/linked").c_str()), 0);
        ASSERT_EQ(::symlink((f / "home/x.png").c_str(), (f / "cut/own/link.png").c_str()), 0);
        ASSERT_EQ(::link((f / "home/y.png").c_str(), (f / "cut/own/second.png").c_str()), 0);
        errno = 0;
        EXPECT_FALSE(c.act(f));
        EXPECT_EQ(errno, c.error) << std::strerror(errno);
        for (const char* file : {"home/x.png", "home/y.png"}) {
            struct stat st {};
            // stat by the outside path proves that the file still exists, and the mode next to it
            // that no mark reached it. The chmod above fixed 0644 whatever the process mask.
            EXPECT_EQ(::stat((f / file).c_str(), &st), 0) << file;
            EXPECT_EQ(st.st_mode & 07777, 0644u) << file;
        }
        EXPECT_TRUE(fos::is_directory(f / "home/sub"));
        std::set<std::string> made;
        for (const auto& e : std::filesystem::directory_iterator((f / "cut/own").path()))
            made.insert(e.path().filename().native());
        // The two links made during set-up are the whole content; a copy.png here would mean that
        // the linked drawing had been read.
        EXPECT_EQ(made, (std::set<std::string>{"link.png", "second.png"})) << "nothing made in the cut";
        if (oldData.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldData);
    }
}

// Each change in a cut, with the cel folder swapped for a link to a folder
// of same-named files outside between the check and the change: nothing
// outside changes, the change is refused (ELOOP) and the cut's own files
// stay in the folder that was checked.
TEST(FileBounds, AFolderSwappedForALinkBeforeTheChangeIsNeverFollowed)
{
    struct Case {
        const char* what;
        std::function<bool(const Folder&)> act;
        // Most rows leave this out and get false; only the forced copy and delete form of the move
        // sets it.
        bool crossDevice = false;
    } cases[] = {
        {"trash", [](const Folder& f) { return File::goTrash(f / "cut/_Cell/A/x.png", File::Bound::held(f / "cut")); }},
        {"move",
         [](const Folder& f) {
             return File::moveFile(f / "cut/_Cell/A/x.png", f / "cut/_Cell/A/y.png", File::Bound::held(f / "cut"));
         }},
        {"move across file systems",
         [](const Folder& f) {
             return File::moveFile(f / "cut/_Cell/A/x.png", f / "cut/_Cell/A/y.png", File::Bound::held(f / "cut"));
         },
         true},
        {"move to another cel folder",
         [](const Folder& f) {
             return File::moveFile(f / "cut/_Cell/A/x.png", f / "cut/_Cell/B/x.png", File::Bound::held(f / "cut"));
         }},
        {"move into the folder",
         [](const Folder& f) {
             return File::moveFile(f / "cut/x.png", f / "cut/_Cell/A/y.png", File::Bound::held(f / "cut"));
         }},
        {"replace",
         [](const Folder& f) {
             return File::replaceFile(f / "cut/_Cell/A/x.png", f / "cut/_Cell/A/z.png", File::Bound::held(f / "cut"));
         }},
        {"copy",
         [](const Folder& f) {
             return File::copyFile(f / "cut/x.png", f / "cut/_Cell/A/y.png", File::Bound::held(f / "cut"));
         }},
        {"delete",
         [](const Folder& f) { return File::deleteFile(f / "cut/_Cell/A/x.png", File::Bound::held(f / "cut")); }},
        {"remove a folder",
         [](const Folder& f) { return File::removeFolder(f / "cut/_Cell/A/sub", File::Bound::held(f / "cut")); }},
        {"make a folder",
         [](const Folder& f) { return File::makeFolder(f / "cut/_Cell/A/made", File::Bound::held(f / "cut")); }},
        {"mark",
         [](const Folder& f) {
             return File::setReadOnly(f / "cut/_Cell/A/x.png", true, File::Bound::held(f / "cut"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder f;
        HookReset reset;
        const QByteArray oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", (f / "data").toQString().toUtf8());
        for (const char* folder : {"cut/_Cell/A/sub", "cut/_Cell/B", "outside/sub", "data"})
            ASSERT_TRUE(std::filesystem::create_directories((f / folder).path()));
        for (const char* file :
             {"cut/x.png", "cut/_Cell/A/x.png", "cut/_Cell/A/z.png", "outside/x.png", "outside/z.png"})
            writeFile(f / file, file);
        ::chmod((f / "outside/x.png").c_str(), 0644);
        // Both snapshots are taken before the hook is set, so they show the trees as the operation
        // first meets them.
        const auto outside = treeState((f / "outside").path());
        const auto cel = treeState((f / "cut/_Cell/A").path());
        File::testHooks::forceCrossDevice = c.crossDevice;
        int swaps = 0;
        OS::testHooks::beforeChange = [&](const std::string&) {
            // An operation may reach the hook more than once. Only the first call swaps: by the
            // second, A is already the link, and renaming it onto the folder A.checked would fail.
            if (swaps++ > 0)
                return;
            ASSERT_EQ(::rename((f / "cut/_Cell/A").c_str(), (f / "cut/_Cell/A.checked").c_str()), 0);
            ASSERT_EQ(::symlink((f / "outside").c_str(), (f / "cut/_Cell/A").c_str()), 0);
        };
        errno = 0;
        const bool done = c.act(f);
        // Kept before the hook is cleared and the trees are read, since those steps may change
        // errno.
        const int error = errno;
        OS::testHooks::beforeChange = nullptr;
        // Without this check an operation that never reached the hook could pass unnoticed, having
        // met no swap at all.
        EXPECT_GT(swaps, 0) << "the hook ran between the check and the change";
        EXPECT_FALSE(done);
        EXPECT_EQ(error, ELOOP) << std::strerror(error);
        EXPECT_EQ(treeState((f / "outside").path()), outside) << "nothing outside changed";
        // The folder that was checked now bears the name A.checked. Its relative paths, modes and
        // hashes must equal the snapshot taken when it was still A.
        EXPECT_EQ(treeState((f / "cut/_Cell/A.checked").path()), cel) << "the cut's own files stay";
        EXPECT_TRUE(fos::is_regular(f / "cut/x.png"));
        EXPECT_TRUE(std::filesystem::is_empty((f / "cut/_Cell/B").path())) << "nothing moved into the other folder";
        File::PathSet trashed;
        File::findFile(trashed, f / "data/Trash/files/*");
        File::findFile(trashed, f / "data/Trash/info/*");
        EXPECT_TRUE(trashed.empty()) << "no file and no record in the trash";
        if (oldData.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldData);
    }
}

TEST(FilePaths, CompleteAndRelative)
{
    struct Case {
        const char* base;
        const char* path;
        const char* relative;
    };
    // Only whole path parts count, so /cutter is not under /cut. A path that starts with /cut but
    // leaves it through .. is handed back unchanged, as is one that lies elsewhere, and the base
    // itself becomes ".".
    const Case cases[] = {
        {"/cut", "/cut/_Line/A", "_Line/A"},        {"/cut/", "/cut/a.png", "a.png"},
        {"/cut", "/cutter/a.png", "/cutter/a.png"}, {"/cut", "/other/a.png", "/other/a.png"},
        {"/cut", "/cut/../x", "/cut/../x"},         {"/cut", "/cut", "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(File::toRelativePath(wpath_class(c.base), wpath_class(c.path)).native(), c.relative);
    }
    // A relative path is joined to the base and its dot parts are resolved, so /cut/x with ../y
    // gives /cut/y. An absolute path ignores the base.
    EXPECT_EQ(File::toComplatePath(wpath_class("/cut"), wpath_class("_Line/./A")).native(), "/cut/_Line/A");
    EXPECT_EQ(File::toComplatePath(wpath_class("/cut"), wpath_class("/abs/b")).native(), "/abs/b");
    EXPECT_EQ(File::toComplatePath(wpath_class("/cut/x"), wpath_class("../y")).native(), "/cut/y");
}

TEST(FileNames, InvalidCharsDevicesAndValidNames)
{
    EXPECT_EQ(File::fileNameInvalidChars(), QStringLiteral("\\/:*?\"<>|"));
    // Case does not matter, nor does what follows the first dot: Con.txt is refused like CON.
    for (const char* n : {"CON", "con", "Con.txt", "PRN", "aux.png", "NUL", "COM1", "com9.x", "LPT1", "lpt9"})
        EXPECT_TRUE(File::chkDeviceName(QString::fromUtf8(n))) << n;
    // Near misses: COM and LPT need exactly one digit from 1 to 9, and the device name must stand
    // at the front, so a.CON passes.
    for (const char* n : {"CONS", "COM0", "COM10", "LPT", "a.CON", "console.txt", ""})
        EXPECT_FALSE(File::chkDeviceName(QString::fromUtf8(n))) << n;

    struct Case {
        QString in, out;
    };
    // Invalid and control characters become "_" one for one, and dots and spaces at the end are
    // cut off. "." and ".." have nothing left after that and turn into "_", like the empty name. A
    // device name gets its "_" before the extension, so con.txt becomes con_.txt.
    const Case cases[] = {
        {u"a:b*c?.png"_qs, u"a_b_c_.png"_qs},
        {u"x\ty"_qs, u"x_y"_qs},
        {u"name. . "_qs, u"name"_qs},
        {u"CON"_qs, u"CON_"_qs},
        {u"con.txt"_qs, u"con_.txt"_qs},
        {u"."_qs, u"_"_qs},
        {u".."_qs, u"_"_qs},
        {u""_qs, u"_"_qs},
        {u"a/../b"_qs, u"a_.._b"_qs},
        {u"線画"_qs, u"線画"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(File::toValidFileName(c.in), c.out) << c.in.toStdString();
    const QString longName = QString(200, QChar(0x7DDA)); // 600 UTF-8 bytes
    const QString cut = File::toValidFileName(longName);
    EXPECT_LE(cut.toUtf8().size(), 255);
    // The limit is 255 bytes and this character takes 3 in UTF-8, so 255 / 3 = 85 whole characters
    // fit and none is cut in half.
    EXPECT_EQ(cut.size(), 85);
}
