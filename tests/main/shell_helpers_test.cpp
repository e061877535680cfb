// The application's shell calls and web links: the file manager reached
// over a private session bus, the desktop and program starts recorded.
#include "main/celvane_app.h"

#include "common/os/desktop.h"
#include "common/os/system.h"
#include "common/product/product.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Kestrova;

namespace {

// Runs call on a thread of its own while this thread's event loop serves
// the file manager on the bus.
template <class Call>
bool onThread(Call call)
{
    // The worker writes this through the reference and it is read only after wait has reported the
    // thread finished, so the two threads never touch it at once.
    bool answer = false;
    QThread* caller = QThread::create([&] { answer = call(); });
    caller->start();
    // Each wait gives up after 10 ms and returns false, so queued bus messages are handled between
    // tries. One unbounded wait would block both sides: the call waiting for the file manager's
    // reply, and this thread, which has to send it.
    while (!caller->wait(10))
        QCoreApplication::processEvents();
    delete caller;
    return answer;
}

// The freedesktop file manager's ShowItems, recorded.
class FileManager : public QDBusVirtualObject {
public:
    // Describes the one method that handleMessage answers: a list of strings (as) and a single
    // string (s), with nothing returned.
    QString introspect(const QString&) const override
    {
        return QStringLiteral("<interface name=\"org.freedesktop.FileManager1\"><method name=\"ShowItems\">"
                              "<arg type=\"as\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/>"
                              "</method></interface>");
    }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // Returning false leaves any other method to Qt as unhandled, so nothing but ShowItems is
        // recorded.
        if (message.member() != QStringLiteral("ShowItems"))
            return false;
        // The first argument is the list of file addresses. value(0) gives an empty list when a
        // call carries no arguments, where indexing would be out of range.
        shown.push_back(message.arguments().value(0).toStringList());
        // A virtual object has to send its own reply; without it a caller that waits for an answer
        // would hang until its timeout.
        connection.send(message.createReply());
        return true;
    }
    std::vector<QStringList> shown;
};

// Puts recorders in place of the desktop's open call and the detached program start, both
// answering success, so a test can check what would have been opened or started while nothing
// really is.
class ShellCalls : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The replaced hook is kept for TearDown. The recorder captures this, so it must be gone
        // before the fixture is destroyed.
        previousOpen = OS::setOpenUrlHook([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
        previousStart = CCelvaneApp::setStartDetached([this](const QString& program, const QStringList& arguments) {
            started.push_back(program);
            startArguments.push_back(arguments);
            return true;
        });
    }
    void TearDown() override
    {
        OS::setOpenUrlHook(previousOpen);
        CCelvaneApp::setStartDetached(previousStart);
        // The address names this test's own bus, which is killed just below, so it is taken back
        // first.
        OS::setFileManagerBusAddress(QString());
        // The next test's bus gets a service connection of its own.
        QDBusConnection::disconnectFromBus(QStringLiteral("test-file-manager"));
        // A test that never started the bus, or found no daemon, has nothing to kill. Waiting
        // after the kill keeps the QProcess from being destroyed while its child still runs.
        if (bus.state() != QProcess::NotRunning) {
            bus.kill();
            bus.waitForFinished();
        }
    }
    // A private session bus with a file manager on it; empty without
    // dbus-daemon.
    QString startBus(FileManager* manager)
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return {};
        // With --nofork the daemon stays this QProcess's own child, so TearDown can end it;
        // --print-address=1 writes the bus address to standard output, where readLine picks it up
        // below.
        bus.start(daemon,
                  {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        // The address line doubles as the sign that the daemon is up. If none comes within 10
        // seconds the result is empty, and the tests skip as they do when the daemon is not
        // installed.
        if (!bus.waitForReadyRead(10000))
            return {};
        const QString address = QString::fromUtf8(bus.readLine()).trimmed();
        // A null manager gives a running bus on which nobody owns the file manager's name, which
        // is how the fallback to the folder is tested.
        if (manager) {
            QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("test-file-manager"));
            // The object is registered before the name: once the name is owned, calls may arrive
            // and must find the object.
            EXPECT_TRUE(service.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), manager));
            EXPECT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
        }
        OS::setFileManagerBusAddress(address);
        return address;
    }
    // Makes a one-byte file in the temporary folder. The QFile closes as it leaves scope, so the
    // content is on disk when the caller uses the path.
    QString file(const QString& name)
    {
        const QString path = folder.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("x");
        return path;
    }

    QTemporaryDir folder;
    QProcess bus;
    std::vector<QUrl> opened;
    std::vector<QString> started;
    std::vector<QStringList> startArguments;
    OS::OpenUrlHook previousOpen;
    CCelvaneApp::StartDetached previousStart;
};

} // namespace

TEST_F(ShellCalls, AnExistingFileIsShownSelectedByTheFileManagerOnTheBus)
{
    FileManager manager;
    // The service answers from this process's own event loop: the call
    // runs on a thread of its own.
    if (startBus(&manager).isEmpty())
        GTEST_SKIP() << "no dbus-daemon";
    // The space and the quote show that the address is percent-encoded: the name arrives as
    // a%20b%22c.png.
    const QString image = file(QStringLiteral("a b\"c.png"));
    EXPECT_TRUE(onThread([&] { return theApp.ShowInExplorer(image); }));
    // ASSERT rather than EXPECT, as the next line indexes the first entry.
    ASSERT_EQ(manager.shown.size(), 1u);
    EXPECT_EQ(manager.shown[0], QStringList{QUrl::fromLocalFile(image).toString(QUrl::FullyEncoded)});
    EXPECT_TRUE(opened.empty()) << "the folder is opened only without the file manager";
}

TEST_F(ShellCalls, WithoutAFileToSelectOrAFileManagerTheFolderOpens)
{
    if (startBus(nullptr).isEmpty())
        GTEST_SKIP() << "no dbus-daemon";
    const QString image = file(QStringLiteral("a.png"));
    const QString home = QDir::homePath();
    struct Case {
        QString path;
        QString folder;
    };
    // Each row pairs a path with the folder expected to open. The home folder is the last resort,
    // when neither the path nor its parent exists.
    const Case cases[] = {
        {image, folder.path()},                                          // no file manager on the bus
        {folder.path(), folder.path()},                                  // a folder itself
        {folder.filePath(QStringLiteral("missing.png")), folder.path()}, // a missing file's folder
        {QStringLiteral("/no/such/folder/x.png"), home},
        {QString(), home},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so that a size of 1 means exactly one opening per call.
        opened.clear();
        // Called directly and not through onThread: the daemon is a separate process, so nothing
        // on the bus depends on this thread's event loop.
        EXPECT_TRUE(theApp.ShowInExplorer(c.path)) << c.path.toStdString();
        ASSERT_EQ(opened.size(), 1u) << c.path.toStdString();
        EXPECT_EQ(opened[0], QUrl::fromLocalFile(c.folder)) << c.path.toStdString();
    }
}

TEST_F(ShellCalls, OpenFilerIsTheOneRoadOfTheShellAndTheExports)
{
    FileManager manager;
    if (startBus(&manager).isEmpty())
        GTEST_SKIP() << "no dbus-daemon";
    const QString sheet = file(QStringLiteral("s.csv"));
    EXPECT_TRUE(onThread([&] { return OS::openFiler(sheet); }));
    ASSERT_EQ(manager.shown.size(), 1u);
    EXPECT_EQ(manager.shown[0], QStringList{QUrl::fromLocalFile(sheet).toString(QUrl::FullyEncoded)});
    EXPECT_TRUE(opened.empty());
    // A socket path that does not exist makes the connection itself fail, a different case from a
    // live bus without a file manager. The same call must then fall back to the folder.
    OS::setFileManagerBusAddress(QStringLiteral("unix:path=/nonexistent/bus"));
    EXPECT_TRUE(OS::openFiler(sheet));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(folder.path())) << "without a file manager, the folder";
}

TEST_F(ShellCalls, AProgramGetsTheOptionsAsWordsAndTheFileAsOneArgument)
{
    // The program has to exist as a file, since a missing one is refused before any start; its
    // content is irrelevant because the start is only recorded.
    const QString program = file(QStringLiteral("tool"));
    const QString image = file(QStringLiteral("my \"quoted\" image.png"));
    struct Case {
        QString options;
        QString file;
        QStringList arguments;
    };
    // Options are split into words with quotes grouping, so -a "b c" gives -a and b c. The file is
    // added whole as the last argument, its own quotes untouched, and is left out when it is empty
    // or does not exist.
    const Case cases[] = {
        {QStringLiteral("-a \"b c\""), image, {QStringLiteral("-a"), QStringLiteral("b c"), image}},
        {QStringLiteral("-a"), folder.filePath(QStringLiteral("missing.png")), {QStringLiteral("-a")}},
        {QString(), image, {image}},
        {QString(), QString(), {}},
    };
    for (const Case& c : cases) {
        startArguments.clear();
        EXPECT_TRUE(theApp.RunExternalProgram(program, c.options, c.file, true)) << c.options.toStdString();
        ASSERT_EQ(startArguments.size(), 1u);
        EXPECT_EQ(startArguments[0], c.arguments) << c.options.toStdString();
    }
    EXPECT_EQ(started.back(), program);
}

// Kept outside the test because the beep hook is a plain function pointer, and only a lambda
// without captures converts to one.
static int beeps = 0;

TEST_F(ShellCalls, WhatCannotBeDoneBeepsAndAnswersFalse)
{
    beeps = 0;
    void (*previousBeep)() = std::exchange(OS::beepHook, [] { ++beeps; });
    EXPECT_FALSE(
        theApp.RunExternalProgram(folder.filePath(QStringLiteral("no-such-program")), QString(), QString(), false));
    EXPECT_FALSE(theApp.RunExternalProgram(folder.path(), QString(), QString(), false)) << "a folder is no program";
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(theApp.OpenWithShell(QString()));
    EXPECT_FALSE(theApp.OpenWithShell(QStringLiteral("relative/missing")));
    EXPECT_TRUE(opened.empty());
    // One beep for each refusal so far: the missing program, the folder given as a program, the
    // empty path and the relative path that does not exist.
    EXPECT_EQ(beeps, 4);

    // Takes the place of the fixture's recorder and reports failure. TearDown still puts back the
    // hook from before SetUp.
    OS::setOpenUrlHook([](const QUrl&) { return false; });
    EXPECT_FALSE(theApp.OpenWithShell(folder.path())) << "the desktop refused";
    EXPECT_EQ(beeps, 5);
    // The checks above are all EXPECTs, so a failing one still reaches this line and the counter
    // does not leak into later tests.
    OS::beepHook = previousBeep;
}

TEST_F(ShellCalls, OpenWithShellTakesPathsAsFilesAndTheRestAsAddresses)
{
    // Parsed as an address, the # would start a fragment and cut the name to "a "; taken as a
    // local file it stays part of the name.
    const QString image = file(QStringLiteral("a #1.png"));
    EXPECT_TRUE(theApp.OpenWithShell(image));
    EXPECT_TRUE(theApp.OpenWithShell(QStringLiteral("https://example.org/a?b=c")));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(image));
    EXPECT_EQ(opened[1], QUrl(QStringLiteral("https://example.org/a?b=c")));
}

TEST(WebLinks, EachKeywordLeadsToTheSitesLinkPageWithEveryValueEscaped)
{
    const QString base = QString::fromUtf16(key_Celvane_WebBase);
    ASSERT_TRUE(base.startsWith(QStringLiteral("https://")));
    // The empty keyword is the special case: its link carries to=top.
    for (const char* keyword : {"help", "update", "bbs", ""}) {
        const QUrl link = BuildWebLink(QString::fromLatin1(keyword));
        EXPECT_EQ(link.scheme(), QStringLiteral("https"));
        EXPECT_EQ(link.toString(QUrl::RemoveQuery), base + QStringLiteral("/j/"));
        const QUrlQuery query(link);
        EXPECT_EQ(query.queryItemValue(QStringLiteral("to")), *keyword ? QString::fromLatin1(keyword) : "top");
        EXPECT_EQ(query.queryItemValue(QStringLiteral("product")), QStringLiteral("cvp15"));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("edition")), QString::fromUtf16(key_Celvane_Edition_Value));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("version")), QString::number(key_Celvane_CodeVersionInt));
        // Splitting at & counts the pairs, so a value holding a raw & would show up as a fifth
        // piece.
        EXPECT_EQ(QStringList(query.toString().split(u'&')).size(), 4) << "the four keys in their order";
        EXPECT_TRUE(query.toString().startsWith(QStringLiteral("to=")));
    }
    // The second argument replaces the edition value. It holds the characters that could break a
    // query: &, =, + and #, and a space.
    const QUrl link = BuildWebLink(QStringLiteral("bbs"), QStringLiteral("A&B C=1+2#"));
    const QString encoded = link.toString(QUrl::FullyEncoded);
    // Traced: & becomes %26, the space %20, = %3D, + %2B and # %23. A bare + matters as many
    // servers read it as a space.
    EXPECT_TRUE(encoded.contains(QStringLiteral("edition=A%26B%20C%3D1%2B2%23"))) << encoded.toStdString();
    EXPECT_EQ(QUrlQuery(link).queryItemValue(QStringLiteral("edition"), QUrl::FullyDecoded),
              QStringLiteral("A&B C=1+2#"));
    EXPECT_EQ(QUrlQuery(link).queryItemValue(QStringLiteral("version")), QString::number(key_Celvane_CodeVersionInt))
        << "nothing the edition holds adds or changes a key";
}
