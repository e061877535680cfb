/*
 * Runs CWinApp's profile calls against INI files in temporary folders and, once a registry key is
 * set, against the settings store. A test picks its INI file by assigning m_pszProfileName before
 * the first call, then compares what the calls return with what is on disk. The last two tests pin
 * down timing: a write batch delays the file's commit to its finish(), and a read scope holds one
 * parse of the file until a write or the scope's end.
 */
#include "afx/app/settings_store.h"
#include "afx/app/winapp.h"
#include "common/property/settings_store_ini.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct TestApp : CWinApp {};

// Opened without the text flag, so line ends come back as they are stored.
QString fileText(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// For exact comparison: decoding first could hide a difference, as invalid sequences become
// replacement characters.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Replaces the whole content and goes past the profile calls, so it also plays the part of a
// change from outside. The file is closed on return, and the next read finds the new bytes.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// Shared by the process, so a test sets it to 0 before each stretch it measures.
int commits = 0;
void countCommit(const std::filesystem::path&) { ++commits; }

} // namespace

TEST(ProfileCalls, WithoutARegistryKeyEachWriteIsInTheIniFileWhenTheCallReturns)
{
    {
        TestApp app;
        QTemporaryDir dir;
        app.m_pszProfileName = dir.filePath(QStringLiteral("Celvane.ini"));
        ASSERT_NE(AfxGetProfileFile(), nullptr) << "common registers its INI file at load";
        EXPECT_TRUE(app.WriteProfileString(QStringLiteral("Recent File List"), QStringLiteral("File1"),
                                           QStringLiteral("/home/u/a.png")));
        EXPECT_TRUE(fileText(app.m_pszProfileName).contains(QStringLiteral("File1=/home/u/a.png")));
        EXPECT_TRUE(app.WriteProfileInt(QStringLiteral("WindowPos"), QStringLiteral("windowActiveCommand"), 7));
        EXPECT_TRUE(fileText(app.m_pszProfileName).contains(QStringLiteral("windowActiveCommand=7")));
        // The byte 0xff cannot occur in UTF-8 text, so getting it back below shows that binary
        // data survives the text file.
        EXPECT_TRUE(app.WriteProfileBinary(QStringLiteral("S"), QStringLiteral("b"), QByteArray("\x01\xff", 2)));
        // Section and entry were written as "Recent File List" and "File1": names are found
        // whatever their case.
        EXPECT_EQ(app.GetProfileString(QStringLiteral("recent file list"), QStringLiteral("file1")),
                  QStringLiteral("/home/u/a.png"));
        EXPECT_EQ(app.GetProfileInt(QStringLiteral("WindowPos"), QStringLiteral("windowActiveCommand"), 0), 7);
        EXPECT_EQ(app.GetProfileInt(QStringLiteral("WindowPos"), QStringLiteral("missing"), 3), 3);
        QByteArray data;
        EXPECT_TRUE(app.GetProfileBinary(QStringLiteral("S"), QStringLiteral("b"), data));
        EXPECT_EQ(data, QByteArray("\x01\xff", 2));
    }
}

TEST(ProfileCalls, WithARegistryKeyThroughTheSettingsStore)
{
    // The store outlives a single app object, so values left by an earlier test are cleared first.
    CSettingsStore::resetMemoryStore();
    TestApp app;
    app.SetRegistryKey(QStringLiteral("Kestrova"));
    EXPECT_TRUE(app.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("n"), 12));
    EXPECT_TRUE(app.WriteProfileString(QStringLiteral("Settings"), QStringLiteral("s"), QStringLiteral("v")));
    EXPECT_EQ(app.GetProfileInt(QStringLiteral("settings"), QStringLiteral("N"), 0), 12);
    EXPECT_EQ(app.GetProfileString(QStringLiteral("Settings"), QStringLiteral("s")), QStringLiteral("v"));

    CSettingsStoreSP maker;
    CSettingsStore& store = maker.Create(false, true);
    // The profile calls' section is the last key of this path, below the registry key and the
    // profile name, so the entry "n" written through the app is a value of that key.
    ASSERT_TRUE(
        store.Open(QStringLiteral("Software\\Kestrova\\") + app.m_pszProfileName + QStringLiteral("\\Settings")));
    int n = 0;
    EXPECT_TRUE(store.Read(QStringLiteral("n"), n));
    EXPECT_EQ(n, 12);
    QString wrongType;
    // Values keep their type: a number read as a string fails and isn't converted.
    EXPECT_FALSE(store.Read(QStringLiteral("n"), wrongType));
    EXPECT_TRUE(store.DeleteValue(QStringLiteral("n")));
    EXPECT_FALSE(store.Read(QStringLiteral("n"), n));
    // Takes the whole tree with it, so the section's key below can't be opened again. Forward
    // slashes name the same keys as the backslashes above.
    EXPECT_TRUE(store.DeleteKey(QStringLiteral("Software/Kestrova")));
    EXPECT_FALSE(store.Open(QStringLiteral("Software/Kestrova/") + app.m_pszProfileName + QStringLiteral("/Settings")));
    // A runtime class is accepted if it is a settings store; a plain CObject is refused. The
    // closing null leaves no class set for later tests.
    EXPECT_FALSE(CSettingsStoreSP::SetRuntimeClass(RUNTIME_CLASS(CObject)));
    EXPECT_TRUE(CSettingsStoreSP::SetRuntimeClass(RUNTIME_CLASS(CSettingsStore)));
    EXPECT_TRUE(CSettingsStoreSP::SetRuntimeClass(nullptr));
}

// A batch stores what the same writes made one by one store, byte for byte,
// in one write of the file; reads inside it see its writes; batches nest;
// a file that cannot be written fails the batch's end.
TEST(ProfileCalls, ABatchWritesTheFileOnceWithWhatSeparateWritesStore)
{
    TestApp app;
    QTemporaryDir dir;
    // File1 and File9 are overwritten by the writes below, x changes from 1 to 2, and y is there
    // to show that an entry nobody writes survives.
    const QByteArray before = "[Main]\r\nx=1\r\ny=kept\r\n[Recent File List]\r\nFile1=old\r\nFile9=stale\r\n";
    // Ten lists of 16 entries and one number make 161 writes. File5, File10 and File15 of each
    // list pass a null string, and those 30 calls count as writes too.
    const auto writeAll = [&] {
        for (int list = 0; list < 10; ++list)
            for (int i = 1; i <= 16; ++i)
                EXPECT_TRUE(app.WriteProfileString(
                    list == 0 ? QStringLiteral("Recent File List") : QStringLiteral("Recent %1").arg(list),
                    QStringLiteral("File%1").arg(i),
                    i % 5 == 0 ? QString() : QStringLiteral("images/%1-%2.png").arg(list).arg(i)));
        EXPECT_TRUE(app.WriteProfileInt(QStringLiteral("Main"), QStringLiteral("x"), 2));
    };
    Kestrova::Property::detail::setBeforeCommitHook(&countCommit);
    // The hook is process-wide, so it is taken out however the test ends.
    struct Unhook {
        ~Unhook() { Kestrova::Property::detail::setBeforeCommitHook(nullptr); }
    } unhook;

    const QString separate = dir.filePath(QStringLiteral("separate.ini"));
    writeBytes(separate, before);
    app.m_pszProfileName = separate;
    commits = 0;
    writeAll();
    // One commit per call, the measure for the batch's single one.
    EXPECT_EQ(commits, 161);

    const QString batched = dir.filePath(QStringLiteral("batched.ini"));
    writeBytes(batched, before);
    app.m_pszProfileName = batched;
    commits = 0;
    {
        AfxProfileWriteBatch batch;
        {
            AfxProfileWriteBatch inner;
            writeAll();
            // Succeeds without touching the file: the outer batch still holds the writes.
            EXPECT_TRUE(inner.finish());
        }
        EXPECT_EQ(commits, 0) << "an inner batch ends nothing";
        EXPECT_EQ(fileBytes(batched), before) << "nothing on disk yet";
        EXPECT_EQ(app.GetProfileString(QStringLiteral("recent file list"), QStringLiteral("File1")),
                  QStringLiteral("images/0-1.png"))
            << "reads see the batch";
        EXPECT_TRUE(batch.finish());
        EXPECT_EQ(commits, 1);
    }
    // The outer batch's destructor has run by now, after finish() had already written.
    EXPECT_EQ(commits, 1) << "a finished batch writes nothing more";
    // 161 rewrites and a single one must agree in entry order and line ends as well as in values.
    EXPECT_EQ(fileBytes(batched), fileBytes(separate));
    EXPECT_TRUE(fileText(batched).contains(QStringLiteral("y=kept"))) << "untouched entries stay";

    // A file in a folder that does not exist: taken in, refused at the end.
    app.m_pszProfileName = dir.filePath(QStringLiteral("missing/a.ini"));
    AfxProfileWriteBatch failing;
    // True means only that the batch has taken the value in; the missing folder shows up when
    // finish() tries to write.
    EXPECT_TRUE(app.WriteProfileString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_FALSE(failing.finish());
    EXPECT_FALSE(QFile::exists(app.m_pszProfileName));
    // The batch object is still alive here, so it is finish(), not the destructor, that sends
    // writes straight to the file again.
    EXPECT_FALSE(app.WriteProfileString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")))
        << "outside a batch the write itself fails";
}

// Inside a read scope the file is parsed once: a change made beside the
// profile calls is not seen until the scope ends, while the scope's own
// write is on disk when its call returns and seen by the reads after it.
// Scopes nest; outside them every read reads the file as it is.
TEST(ProfileCalls, AReadScopeParsesTheFileOnceUntilAWriteOfIt)
{
    TestApp app;
    QTemporaryDir dir;
    app.m_pszProfileName = dir.filePath(QStringLiteral("Celvane.ini"));
    writeBytes(app.m_pszProfileName, "[Recent File List]\r\nFile1=a.png\r\nFile2=b.png\r\n");
    const auto read = [&](const char* entry) {
        return app.GetProfileString(QStringLiteral("Recent File List"), QString::fromLatin1(entry));
    };
    {
        AfxProfileReadScope scope;
        EXPECT_EQ(read("File1"), QStringLiteral("a.png"));
        // File2 is gone from disk after this, so the "b.png" read below can come only from the
        // held parse.
        writeBytes(app.m_pszProfileName, "[Recent File List]\r\nFile1=changed.png\r\n");
        {
            AfxProfileReadScope inner;
            EXPECT_EQ(read("File2"), QStringLiteral("b.png")) << "the scope's parse answers";
        }
        EXPECT_EQ(read("File1"), QStringLiteral("a.png")) << "an inner scope's end keeps the outer parse";

        // The write starts from the file as it is now, not from the held parse: afterwards File1
        // is "changed.png" and File2 is empty. Writing back the old parse would have undone the
        // outside change.
        EXPECT_TRUE(app.WriteProfileString(QStringLiteral("Recent File List"), QStringLiteral("File3"),
                                           QStringLiteral("c.png")));
        EXPECT_TRUE(fileText(app.m_pszProfileName).contains(QStringLiteral("File3=c.png")))
            << "on disk when the call returns";
        EXPECT_EQ(read("File3"), QStringLiteral("c.png")) << "the write drops the parse";
        EXPECT_EQ(read("File1"), QStringLiteral("changed.png"));
        EXPECT_EQ(read("File2"), QString());
        // The reads after the write made a new parse, which is held in turn, so "again.png" stays
        // unseen until the scope closes.
        writeBytes(app.m_pszProfileName, "[Recent File List]\r\nFile1=again.png\r\n");
        EXPECT_EQ(read("File1"), QStringLiteral("changed.png"));
    }
    EXPECT_EQ(read("File1"), QStringLiteral("again.png")) << "outside a scope the file is read again";
    writeBytes(app.m_pszProfileName, "[Recent File List]\r\nFile1=last.png\r\n");
    EXPECT_EQ(read("File1"), QStringLiteral("last.png"));

    // A missing file answers nothing; in a scope that answer holds as well.
    app.m_pszProfileName = dir.filePath(QStringLiteral("late.ini"));
    // This scope opens while late.ini doesn't exist, and the first read fixes that empty state for
    // as long as the scope lasts.
    AfxProfileReadScope scope;
    EXPECT_EQ(read("File1"), QString());
    writeBytes(app.m_pszProfileName, "[Recent File List]\r\nFile1=late.png\r\n");
    EXPECT_EQ(read("File1"), QString()) << "a missing file is a parse as well";
}
