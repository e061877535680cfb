/*
 * Runs CFile against real files in temporary folders: reading and writing, names, refused kinds of
 * file, and sharing between opens. Failures are checked in both forms, an Open that returns false
 * and fills a CFileException, and a constructor that throws one by pointer. Locks are tried
 * between two opens in this process and against child processes. The children report over pipes
 * with single bytes, so the parent acts when the lock is known to be held or gone and does not
 * guess with a delay.
 */
#include "afx/file/file.h"
#include "os/text/file_name.h"
#include "support/child_job.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The QFile is closed when this returns, so the bytes are in the file and no descriptor of the
// helper stays open beside the test's own.
QString makeFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

constexpr unsigned R = CFile::modeRead;
constexpr unsigned RW = CFile::modeReadWrite;

// Holds args[0] exclusively, says 'y' (or 'n') on descriptor args[2], closes
// it when descriptor args[1] brings a byte, says 'd' and waits to be killed.
CELVANE_CHILD_JOB(HoldFileUntilTold)
{
    // The arguments of a job are strings, so descriptor numbers travel as text.
    const int commands = std::stoi(args.at(1)), replies = std::stoi(args.at(2));
    CFile held;
    // The job answers even when the open fails, so the parent reads 'n' and fails at once instead
    // of waiting.
    const char ok = held.Open(QString::fromStdString(args.at(0)), RW | CFile::shareExclusive) ? 'y' : 'n';
    [[maybe_unused]] auto w = ::write(replies, &ok, 1);
    char command;
    [[maybe_unused]] auto r = ::read(commands, &command, 1);
    // Closing comes before the 'd': once the parent has read that byte, the lock is already gone.
    held.Close();
    w = ::write(replies, "d", 1);
    // The process lives on after the close, so a lock that the parent then gets was released by
    // the close and not by the end of the process.
    for (;;)
        ::pause();
}

// Holds args[0] exclusively, says 'y' on descriptor args[1] and lets go
// after 200 ms by ending.
CELVANE_CHILD_JOB(HoldFileBriefly)
{
    CFile held;
    // On failure nothing is written. The parent has closed its own copy of the writing end, so its
    // read returns 0 at the end of the job instead of blocking.
    if (!held.Open(QString::fromStdString(args.at(0)), RW | CFile::shareExclusive))
        return 1;
    [[maybe_unused]] auto w = ::write(std::stoi(args.at(1)), "y", 1);
    ::usleep(200 * 1000);
    // Returning destroys held, and the lock goes with it. The sleep before leaves the parent time
    // to try the file while it is still locked.
    return 0;
}

} // namespace

TEST(CFile, ReadWriteSeekLengthAndFailures)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bin"));
    CFile file(path, CFile::modeCreate | RW | CFile::shareExclusive);
    file.Write("hello world", 11);
    EXPECT_EQ(file.GetLength(), 11u);
    // The write left the position at 11; this goes back to the start of the second word.
    EXPECT_EQ(file.Seek(6, CFile::begin), 6u);
    char buffer[16] = {};
    // 16 bytes are asked for and 5 are left. The buffer began as zeros, so the text is terminated
    // for the string comparison.
    EXPECT_EQ(file.Read(buffer, 16), 5u) << "short only at the end";
    EXPECT_STREQ(buffer, "world");
    // The position is still 11 when the file is cut to 5, so SeekToEnd must go by the new length.
    file.SetLength(5);
    EXPECT_EQ(file.SeekToEnd(), 5u);
    file.Flush();
    EXPECT_EQ(file.GetFilePath(), path);
    EXPECT_EQ(file.GetFileName(), QStringLiteral("a.bin"));
    file.Close();
    EXPECT_FALSE(file.isOpen());

    CFileException error;
    CFile missing;
    EXPECT_FALSE(missing.Open(dir.filePath(QStringLiteral("none")), R, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_lOsError, ENOENT);
    EXPECT_EQ(error.m_strFileName, dir.filePath(QStringLiteral("none")));
    // The same error object is used again, and the cause must be that of the latest failure.
    EXPECT_FALSE(missing.Open(dir.path(), R, &error)) << "a folder is no file";
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    // A constructor has no result to return, so it throws; the exception is a pointer that the
    // catcher must free with Delete.
    try {
        CFile thrown(dir.filePath(QStringLiteral("none")), R);
        ADD_FAILURE();
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        e->Delete();
    }
}

// A name whose bytes are no UTF-8 (an older system's Shift_JIS, a stray
// byte) opens the file of those bytes, and a created one gets them.
TEST(CFile, NamesThatAreNoUtf8OpenTheirOwnFiles)
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    // The literals are split after some escapes because a hex escape takes in every hex digit that
    // follows: without the break, \x83 and the b would be one escape.
    for (const QByteArray& leaf : {QByteArray("\x83"
                                              "p\x83\x8c\x83"
                                              "b\x83"
                                              "g.kpl"),
                                   QByteArray("a\xff.csv")}) {
        const QByteArray bytes = folder + leaf;
        // The file is made with the raw bytes through the system call, so CFile is not tested
        // against its own conversion of names. O_EXCL makes the call fail if the name is already
        // there.
        const int fd = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0) << leaf.toHex().constData();
        ASSERT_EQ(::write(fd, "abc", 3), 3);
        ::close(fd);
        // The decoded name has to carry the odd bytes in some form, so that Open can turn it back
        // into exactly the same ones.
        const QString name = Kestrova::OS::Text::decodeFileName(bytes);
        CFile file;
        CFileException error;
        ASSERT_TRUE(file.Open(name, R, &error)) << leaf.toHex().constData() << " " << error.m_lOsError;
        char read[4] = {};
        EXPECT_EQ(file.Read(read, 3), 3u);
        EXPECT_STREQ(read, "abc");
        file.Close();
        const QString created = Kestrova::OS::Text::decodeFileName(bytes + ".new");
        ASSERT_TRUE(file.Open(created, CFile::modeCreate | RW));
        file.Close();
        // stat is given the raw bytes, so it finds the file only if creating it kept them
        // unchanged.
        struct stat status {};
        EXPECT_EQ(::stat((bytes + ".new").constData(), &status), 0) << "created under its own bytes";
    }
}

TEST(CFile, FifoRefusedWithoutBlocking)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    CFile file;
    // A plain open of a FIFO for reading waits for a writer, and none comes here, so a blocking
    // Open would hang the test. Opening one for both reading and writing does not wait on Linux,
    // so the second call has to be refused for the kind of file it is.
    CFileException error;
    EXPECT_FALSE(file.Open(fifo, R, &error));
    EXPECT_FALSE(file.Open(fifo, RW | CFile::modeCreate, &error));
}

TEST(CFile, CreateTruncatesOnlyAfterTheLockIsTaken)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir, "held.bin", "precious");
    CFile holder(path, RW | CFile::shareExclusive);
    CFile second;
    CFileException error;
    // Truncating as part of the system's open would empty the file before the lock is even tried.
    // The holder must still see all 8 bytes afterwards.
    EXPECT_FALSE(second.Open(path, CFile::modeCreate | RW | CFile::shareExclusive, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    EXPECT_EQ(holder.GetLength(), 8u) << "the refused open did not truncate the held file";
}

// A file the program alone writes (a job's log in a cut folder) is never
// opened for writing through a link or as a second name of another file:
// the file elsewhere keeps every byte, even under modeCreate.
TEST(CFile, OwnFilesAreNeitherLinksNorSecondNames)
{
    QTemporaryDir dir;
    const QString outside = makeFile(dir, "outside.txt", "the user's own text");
    const QString link = dir.filePath(QStringLiteral("link.txt")), hard = dir.filePath(QStringLiteral("hard.txt"));
    ASSERT_TRUE(QFile::link(outside, link));
    // Unlike the symbolic link, a hard link is the same file under a second name, with nothing in
    // the path to tell it; only the link count of the file, now 2, shows it.
    ASSERT_EQ(::link(QFile::encodeName(outside).constData(), QFile::encodeName(hard).constData()), 0);
    const QString fresh = dir.filePath(QStringLiteral("fresh.txt"));
    const struct {
        QString path;
        unsigned mode;
        int error; // 0: opened
    } cases[] = {
        {link, CFile::modeCreate | RW, ELOOP}, {hard, CFile::modeCreate | RW, EMLINK},
        {hard, CFile::modeWrite, EMLINK},      {hard, R, 0}, // reading writes nothing
        {fresh, CFile::modeCreate | RW, 0},
    };
    for (const auto& c : cases) {
        CFile file;
        CFileException error;
        // modeOwnFile is added to each case, so the table differs only in path and access. The
        // symbolic link is refused with ELOOP and the second name with EMLINK, but only when
        // writing is asked for.
        const bool opened = file.Open(c.path, c.mode | CFile::modeOwnFile | CFile::shareExclusive, &error);
        EXPECT_EQ(opened, c.error == 0) << c.path.toStdString();
        if (!opened) {
            EXPECT_EQ(error.m_lOsError, c.error) << c.path.toStdString();
        }
    }
    // Read back through the first name, since a write by way of either link would have ended up in
    // this file.
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("the user's own text"));
}

// Share modes of a first open against a second one, both in this process
// (two open descriptions, so OFD locks see each other).
TEST(CFile, ShareModeTable)
{
    struct Case {
        unsigned first;
        unsigned second;
        bool secondOpens;
    };
    // The rows follow one rule: an open for writing that asks for a lock excludes all others that
    // ask for one, a read-only open shares with other readers, and shareDenyNone neither takes a
    // lock nor heeds one.
    const Case cases[] = {
        {RW | CFile::shareExclusive, R | CFile::shareDenyWrite, false},
        {RW | CFile::shareExclusive, RW | CFile::shareExclusive, false},
        {RW | CFile::shareExclusive, R | CFile::shareDenyNone, true}, // no lock asked, none checked
        {R | CFile::shareDenyWrite, R | CFile::shareDenyWrite, true},
        {R | CFile::shareDenyWrite, RW | CFile::shareExclusive, false},
        {R | CFile::shareExclusive, R | CFile::shareExclusive, true}, // read-only: shared locks
        {R | CFile::shareExclusive, RW | CFile::shareExclusive, false},
        {RW | CFile::shareCompat, R | CFile::shareDenyWrite, false}, // compat is exclusive
        {RW | CFile::shareDenyRead, R | CFile::shareDenyWrite, false},
        {R | CFile::shareDenyNone, RW | CFile::shareExclusive, true},
    };
    QTemporaryDir dir;
    const QString path = makeFile(dir, "shared.bin", "x");
    for (const Case& c : cases) {
        CFile first;
        ASSERT_TRUE(first.Open(path, c.first));
        CFile second;
        CFileException error;
        EXPECT_EQ(second.Open(path, c.second, &error), c.secondOpens) << std::hex << c.first << " " << c.second;
        if (!c.secondOpens) {
            EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
        }
        // Both are closed before the last open, which asks for the file exclusively and would be
        // refused by a lock left over from either.
        first.Close();
        second.Close();
        CFile after;
        EXPECT_TRUE(after.Open(path, RW | CFile::shareExclusive)) << "closing released the lock";
    }
}

// Another process holds the file: its lock ends with its close and with its
// death.
TEST(CFile, LockOfAnotherProcessEndsWithItsCloseOrDeath)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir, "forked.bin", "x");
    for (const bool killIt : {false, true}) {
        int toChild[2], fromChild[2];
        ASSERT_EQ(::pipe(toChild), 0);
        ASSERT_EQ(::pipe(fromChild), 0);
        const pid_t child = ChildJob::start(
            "HoldFileUntilTold", {path.toStdString(), std::to_string(toChild[0]), std::to_string(fromChild[1])});
        ASSERT_GT(child, 0);
        // Only the child keeps these ends: a child that ends early gives an
        // end of file instead of a read that waits for ever.
        ::close(toChild[0]);
        ::close(fromChild[1]);
        char reply = 0;
        // Blocks until the child has tried its open, so the check below cannot run ahead of the
        // lock.
        ASSERT_EQ(::read(fromChild[0], &reply, 1), 1);
        ASSERT_EQ(reply, 'y');
        CFile mine;
        CFileException error;
        EXPECT_FALSE(mine.Open(path, R | CFile::shareDenyWrite, &error));
        EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
        if (killIt) {
            ::kill(child, SIGKILL);
            // Waiting for the child makes sure that it has ended, and its descriptors and lock
            // with it, before the file is opened again.
            ChildJob::wait(child);
        } else {
            // Any byte will do, since the job does not look at its value. The read that follows
            // returns once the child has closed the file.
            ASSERT_EQ(::write(toChild[1], "c", 1), 1);
            ASSERT_EQ(::read(fromChild[0], &reply, 1), 1);
        }
        EXPECT_TRUE(mine.Open(path, RW | CFile::shareExclusive)) << (killIt ? "killed" : "closed");
        // After its close the child pauses for ever, so it must be killed and waited for here.
        // That comes after the open above, which has to succeed while the child is still alive.
        if (!killIt) {
            ::kill(child, SIGKILL);
            ChildJob::wait(child);
        }
        ::close(toChild[1]);
        ::close(fromChild[0]);
    }
}

TEST(CFile, WaitingOpenGetsTheLockWhenTheHolderLetsGo)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir, "wait.bin", "x");
    int fromChild[2];
    ASSERT_EQ(::pipe(fromChild), 0);
    const pid_t child = ChildJob::start("HoldFileBriefly", {path.toStdString(), std::to_string(fromChild[1])});
    ASSERT_GT(child, 0);
    ::close(fromChild[1]);
    char reply = 0;
    ASSERT_EQ(::read(fromChild[0], &reply, 1), 1) << "the child holds the file";
    // An open without shareWaitForLock is refused at once. This also shows that the lock was still
    // held just before the waiting open starts, so that one does not simply find a free file.
    CFile probe;
    EXPECT_FALSE(probe.Open(path, R | CFile::shareDenyWrite)) << "held while the child lives";
    CFile waiting;
    EXPECT_TRUE(waiting.Open(path, RW | CFile::shareExclusive | CFile::shareWaitForLock));
    // Status 0 means that the job got its lock and ended by itself; it returns 1 when its open
    // fails.
    EXPECT_EQ(ChildJob::wait(child), 0);
    ::close(fromChild[0]);
}
