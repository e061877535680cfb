/*
 * Drives AtomicFile and its shortcut writeFileAtomically against real files in a temporary
 * directory. New bytes must stay out of the target until commit, and an AtomicFile destroyed
 * without one leaves the old file and nothing else. The other tests cover the mode of the result,
 * the error raised on failure, a folder held by a Bound while its name changes, and a target
 * locked through another descriptor.
 */
#include "common/file/atomic_file.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Kestrova::File;

namespace {

std::string readAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

mode_t modeOf(const std::filesystem::path& p)
{
    // A failed stat leaves the zeroed struct, so the mode reads as 0 and a comparison with 0640
    // fails.
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 0777;
}

} // namespace

TEST(AtomicFile, ReplacesOnlyOnCommitAndKeepsPermissions)
{
    QTemporaryDir dir;
    const std::filesystem::path target = dir.filePath(QStringLiteral("a.ini")).toStdString();
    writeFileAtomically(target, "old", 3, Kestrova::File::Bound::usersOwnFile());
    ::chmod(target.c_str(), 0640);
    {
        // Leaving this scope destroys the object without a commit, which is the abandoned write
        // checked below.
        AtomicFile file(target, Kestrova::File::Bound::usersOwnFile());
        file.write("new", 3);
        EXPECT_EQ(readAll(target), "old") << "nothing changes before commit";
    }
    EXPECT_EQ(readAll(target), "old") << "an abandoned write leaves the old file";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path().toStdString()),
                            std::filesystem::directory_iterator()),
              1)
        << "and no temporary file";
    writeFileAtomically(target, "new", 3, Kestrova::File::Bound::usersOwnFile());
    EXPECT_EQ(readAll(target), "new");
    EXPECT_EQ(modeOf(target), mode_t(0640));
}

TEST(AtomicFile, NewFileFollowsTheProcessMaskWithoutChangingIt)
{
    QTemporaryDir dir;
    // With the mask 027, a new file's usual 0666 becomes 0640: the group loses write and others
    // lose all access.
    const mode_t before = ::umask(027);
    const std::filesystem::path target = dir.filePath(QStringLiteral("b.ini")).toStdString();
    writeFileAtomically(target, "x", 1, Kestrova::File::Bound::usersOwnFile());
    EXPECT_EQ(modeOf(target), mode_t(0640));
    // umask can only be read by setting it, so this one call restores the old mask and returns the
    // one left by the write.
    EXPECT_EQ(::umask(before), mode_t(027)) << "the mask is read, never changed";
}

TEST(AtomicFile, FailuresNameTheFile)
{
    try {
        writeFileAtomically("/nonexistent-folder/x.ini", "x", 1, Kestrova::File::Bound::usersOwnFile());
        FAIL() << "no error";
    } catch (const WriteError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/x.ini"), std::string::npos) << e.what();
    }
}

// A write refused in a held folder keeps its errno and says why as every
// box says it: a folder moved or replaced meanwhile in the user's words,
// a link in the way as the file module put it.
TEST(AtomicFile, ARefusedWriteSaysItsReasonInTheUsersWords)
{
    QTemporaryDir dir;
    const std::string cut = dir.filePath(QStringLiteral("cut")).toStdString();
    const std::string outside = dir.filePath(QStringLiteral("outside")).toStdString();
    for (const std::string& folder : {cut, outside, cut + "/_Line"})
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::symlink(outside.c_str(), (cut + "/_Paint").c_str()), 0);
    const Kestrova::File::Bound held = Kestrova::OS::Bound::held(cut);
    // The exchange case comes last because it leaves cut as a link to outside, which would spoil
    // the plain case after it.
    const struct {
        std::string target;
        bool exchange; // the cut's name exchanged for a link before the commit
        int error;
        std::string shown;
    } cases[] = {
        {cut + "/_Paint/a.ini", false, ELOOP, cut + "/_Paint/a.ini: its folder " + cut + "/_Paint is a symbolic link"},
        {cut + "/_Line/a.ini", true, ESTALE, cut + "/_Line/a.ini: " + errorReason(ESTALE).toStdString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        try {
            AtomicFile file(c.target, held);
            file.write("x", 1);
            if (c.exchange) {
                const std::string moved = cut + ".moved";
                ASSERT_EQ(::symlink(outside.c_str(), moved.c_str()), 0);
                // The two names swap in one step, so cut is at no moment missing. Afterwards cut
                // is the link and cut.moved the real folder.
                ASSERT_EQ(::renameat2(AT_FDCWD, cut.c_str(), AT_FDCWD, moved.c_str(), RENAME_EXCHANGE), 0);
            }
            file.commit();
            ADD_FAILURE() << "written";
        } catch (const WriteError& e) {
            EXPECT_EQ(e.error(), c.error) << e.what();
            EXPECT_EQ(e.what(), c.shown);
        }
    }
}

TEST(AtomicFile, CommitRefusesATargetAnotherDescriptionHoldsLocked)
{
    QTemporaryDir dir;
    const std::filesystem::path target = dir.filePath(QStringLiteral("held.png")).toStdString();
    writeFileAtomically(target, "old", 3, Kestrova::File::Bound::usersOwnFile());
    // fcntl grants a read lock only on a descriptor open for reading and a write lock only on one
    // open for writing, hence the two open modes.
    for (short kind : {short(F_RDLCK), short(F_WRLCK)}) {
        const int holder = ::open(target.c_str(), kind == F_RDLCK ? O_RDONLY : O_RDWR);
        ASSERT_GE(holder, 0);
        struct flock lock {};
        lock.l_type = kind;
        lock.l_whence = SEEK_SET;
        // An OFD lock belongs to the open file description, so it conflicts with another open of
        // the file even in the same process. With the struct zeroed, start and length 0 cover the
        // whole file.
        ASSERT_EQ(::fcntl(holder, F_OFD_SETLK, &lock), 0);
        AtomicFile file(target, Kestrova::File::Bound::usersOwnFile());
        file.write("new", 3);
        try {
            file.commit();
            ADD_FAILURE() << "a locked target was replaced";
        } catch (const WriteError& e) {
            EXPECT_NE(std::string(e.what()).find(target.string()), std::string::npos);
        }
        EXPECT_EQ(readAll(target), "old");
        ::close(holder);
    }
    // Unlocked (and a lock of a plain descriptor, which is no OFD lock
    // holder once closed) the write goes through.
    writeFileAtomically(target, "new", 3, Kestrova::File::Bound::usersOwnFile());
    EXPECT_EQ(readAll(target), "new");
}
