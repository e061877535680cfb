// The built launcher, run as a user would start it from a copy of the
// program folder: which build it loads, and how it refuses.
#include "common/strings/string_table.h"
#include "os/cpu/cpu_features.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define CELVANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CELVANE_ASAN 1
#endif
#endif

using namespace Kestrova;

namespace {

const char* const modules[] = {"sse2.so", "sse4.1.so", "avx.so", "avx2.so"};

// No run may take the machine's memory: every child gets at most this much
// (address space, or resident memory under AddressSanitizer, which maps
// terabytes of shadow memory it never touches).
constexpr rlim_t childMemoryLimit = rlim_t(4) << 30;

#ifdef CELVANE_ASAN
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

// Whether the process has a handler for SIGTERM, from its status file.
bool catchesQuitSignal(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

// The processor time the process has used so far, in clock ticks, from its
// stat file (its user and system times); -1 once it is gone.
long long processorTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command's name, which may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return fields[11].toLongLong() + fields[12].toLongLong();
}

struct RunResult {
    QString loadedModule; // empty when none was seen loaded
    int exitCode = -1;
    bool crashed = false;
    QString standardError;
    QStringList environment; // the launcher's, as first seen while it ran
    QString maps;            // its mappings, last read before it was asked to quit
};

// The environment of a running process, one "NAME=value" an entry.
QStringList environmentOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList entries;
    for (const QByteArray& entry : file.readAll().split('\0'))
        if (!entry.isEmpty())
            entries << QString::fromLocal8Bit(entry);
    return entries;
}

// A display number no X server has here, local or on the loop-back
// address: the runs that need an unreachable display cannot reach a real
// one a developer or another test has open.
int displayWithoutServer()
{
    for (int number = 4000 + int(::getpid() % 1000);; ++number) {
        if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            continue;
        const int local = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
        std::memcpy(address.sun_path + 1, name.data(), name.size());
        const bool abstractFree = ::bind(local, reinterpret_cast<sockaddr*>(&address),
                                         socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size())) == 0;
        ::close(local);
        const int tcp = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in port{};
        port.sin_family = AF_INET;
        port.sin_port = htons(std::uint16_t(6000 + number));
        port.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool tcpFree = ::connect(tcp, reinterpret_cast<sockaddr*>(&port), sizeof port) != 0;
        ::close(tcp);
        if (abstractFree && tcpFree)
            return number;
    }
}

class LauncherRun : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        bin_ = root_.filePath(QStringLiteral("bin"));
        ASSERT_TRUE(QDir().mkpath(bin_));
        for (const QFileInfo& info : QDir(QStringLiteral(CELVANE_BIN_DIR)).entryInfoList(QDir::Files)) {
            const QString target = QDir(bin_).filePath(info.fileName());
            ASSERT_TRUE(QFile::copy(info.filePath(), target)) << info.filePath().toStdString();
            QFile::setPermissions(target, info.permissions());
        }
        dataHome_ = root_.filePath(QStringLiteral("data"));
        userFolder_ = dataHome_ + QStringLiteral("/Kestrova/Celvane");
        QDir().mkpath(root_.filePath(QStringLiteral("run")));
        QFile::setPermissions(root_.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void writeBootList(const QString& level)
    {
        QDir().mkpath(userFolder_);
        QFile file(userFolder_ + QStringLiteral("/BootList.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("[SIMD]\r\nCpuLevel=" + level + "\r\n").toUtf8());
    }

    QString binFile(const char* name) const { return QDir(bin_).filePath(QString::fromLatin1(name)); }

    // Starts the launcher (through emulator when given), waits until a
    // module build is mapped or the process ends, then asks it to quit. A run
    // that must end by itself after loading its build (a refused display, a
    // build above the processor) is only watched: a quit request sent on a
    // busy machine could come first. Its deadline, timeoutMs twice, only
    // fails the test.
    RunResult run(const QStringList& emulator = {}, int timeoutMs = 30000, const QStringList& extraEnv = {},
                  bool endsByItself = false)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome_);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root_.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        for (const QString& setting : extraEnv) {
            const qsizetype eq = setting.indexOf(u'=');
            if (setting.mid(eq + 1).isEmpty())
                env.remove(setting.left(eq));
            else
                env.insert(setting.left(eq), setting.mid(eq + 1));
        }
        if (sanitized)
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       env.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":hard_rss_limit_mb=%1").arg(childMemoryLimit >> 20));
        process.setProcessEnvironment(env);
        if (!sanitized)
            process.setChildProcessModifier([] {
                const rlimit limit{childMemoryLimit, childMemoryLimit};
                ::setrlimit(RLIMIT_AS, &limit);
            });
        const QString launcher = binFile("celvane");
        if (emulator.isEmpty())
            process.start(launcher, {});
        else
            process.start(emulator.first(), emulator.mid(1) + QStringList{launcher});
        EXPECT_TRUE(process.waitForStarted());
        RunResult result;
        const QString maps = QStringLiteral("/proc/%1/maps").arg(process.processId());
        for (int waited = 0; waited < timeoutMs && process.state() == QProcess::Running; waited += 50) {
            if (result.environment.isEmpty())
                result.environment = environmentOf(process.processId());
            QFile file(maps);
            if (file.open(QIODevice::ReadOnly)) {
                const QString text = QString::fromUtf8(file.readAll());
                for (const char* m : modules)
                    if (text.contains(binFile(m) + u'\n'))
                        result.loadedModule = QString::fromLatin1(m);
            }
            if (!result.loadedModule.isEmpty() && !endsByItself)
                break;
            process.waitForFinished(50);
        }
        if (process.state() == QProcess::Running && !endsByItself) {
            // Wait until the program catches the quit signal (the emulator
            // catches every signal itself), let start-up finish, then end it
            // as a session logout would.
            for (int waited = 0; emulator.isEmpty() && waited < timeoutMs && !catchesQuitSignal(process.processId()) &&
                                 process.state() == QProcess::Running;
                 waited += 20)
                process.waitForFinished(20);
            // Start-up has finished once the program stops using the
            // processor: on a busy machine it may take far longer than the
            // moment's wait that follows.
            for (int waited = 0, still = 0;
                 emulator.isEmpty() && waited < timeoutMs && still < 300 && process.state() == QProcess::Running;
                 waited += 50) {
                const long long before = processorTicks(process.processId());
                process.waitForFinished(50);
                still = processorTicks(process.processId()) == before ? still + 50 : 0;
            }
            QThread::msleep(emulator.isEmpty() ? 300 : 3000);
            QFile file(maps);
            if (file.open(QIODevice::ReadOnly))
                result.maps = QString::fromUtf8(file.readAll());
            ::kill(pid_t(process.processId()), SIGTERM);
        }
        if (!process.waitForFinished(timeoutMs))
            process.kill();
        result.crashed = process.exitStatus() != QProcess::NormalExit;
        result.exitCode = process.exitCode();
        result.standardError = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }

    QTemporaryDir root_;
    QString bin_;
    QString dataHome_;
    QString userFolder_;
};

QString qemu() { return QStandardPaths::findExecutable(QStringLiteral("qemu-x86_64")); }

// The emulated runs give the worker wait policy themselves, as a user's
// setting: the launcher leaves it as it is.
const QStringList underEmulator{QStringLiteral("OMP_WAIT_POLICY=passive"), QStringLiteral("GOMP_SPINCOUNT=")};

} // namespace

TEST_F(LauncherRun, LoadsTheBuildOfThisProcessorAndExitsCleanly)
{
    const int level = OS::currentCpuLevel();
    ASSERT_GE(level, 0);
    const RunResult r = run();
    EXPECT_EQ(r.loadedModule, QString::fromLatin1(modules[level])) << r.standardError.toStdString();
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 0) << r.standardError.toStdString();
    EXPECT_TRUE(QDir(userFolder_).exists()) << "the per-user folder is created";
}

// The movie codecs come with the first movie, not with the start: a start
// maps no FFmpeg object and not the movie library, which is shipped beside
// the platform libraries and checked by the folder guard as they are.
TEST_F(LauncherRun, AStartMapsNoMovieCodec)
{
    ASSERT_TRUE(QFile::exists(binFile("libcelvane_video.so")));
    const RunResult r = run();
    ASSERT_FALSE(r.loadedModule.isEmpty()) << r.standardError.toStdString();
    ASSERT_TRUE(r.maps.contains(binFile("libcelvane_common.so"))) << "read while it ran";
    for (const char* object :
         {"libavformat", "libavcodec", "libavutil", "libswscale", "libswresample", "libcelvane_video"})
        EXPECT_FALSE(r.maps.contains(QLatin1String(object))) << object;
    EXPECT_EQ(r.exitCode, 0) << r.standardError.toStdString();
}

TEST_F(LauncherRun, NeitherTheTestsNorTheLauncherTheyStartSeeTheSessionsDisplay)
{
    // Whatever displays the shell or ctest had, an offscreen test run has
    // none, and the launcher it starts runs offscreen without them.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") != QStringLiteral("offscreen"))
        GTEST_SKIP() << "the run names another platform";
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        EXPECT_FALSE(qEnvironmentVariableIsSet(name)) << name << "=" << qgetenv(name).toStdString();
    const RunResult r = run();
    ASSERT_FALSE(r.environment.isEmpty());
    EXPECT_TRUE(r.environment.contains(QStringLiteral("QT_QPA_PLATFORM=offscreen")));
    for (const QString& entry : r.environment)
        EXPECT_FALSE(entry.startsWith(QStringLiteral("DISPLAY=")) ||
                     entry.startsWith(QStringLiteral("WAYLAND_DISPLAY=")))
            << entry.toStdString();
}

TEST_F(LauncherRun, BootListChoosesALowerBuild)
{
    writeBootList(QStringLiteral("SSE2"));
    const RunResult r = run();
    EXPECT_EQ(r.loadedModule, QStringLiteral("sse2.so"));
    EXPECT_EQ(r.exitCode, 0);
}

TEST_F(LauncherRun, FallsBackWhenTheBuildIsMissingOrChanged)
{
    const int level = OS::currentCpuLevel();
    if (level < 2)
        GTEST_SKIP() << "needs a processor with at least two usable levels above SSE2";
    ASSERT_TRUE(QFile::remove(binFile(modules[level])));
    RunResult r = run();
    EXPECT_EQ(r.loadedModule, QString::fromLatin1(modules[level - 1]));
    EXPECT_EQ(r.exitCode, 0) << r.standardError.toStdString();

    // One changed byte in the next build: skipped as well.
    QFile next(binFile(modules[level - 1]));
    ASSERT_TRUE(next.open(QIODevice::ReadWrite));
    next.seek(next.size() / 2);
    char byte = 0;
    next.getChar(&byte);
    next.seek(next.size() / 2);
    next.putChar(char(byte ^ 0x40));
    next.close();
    r = run();
    EXPECT_EQ(r.loadedModule, QString::fromLatin1(modules[level - 2]));
    EXPECT_EQ(r.exitCode, 0) << r.standardError.toStdString();
}

TEST_F(LauncherRun, TheOpenMpRunTimeTakesTheWaitPolicyUnlessTheUserSetOne)
{
    // The run time starts before main (it comes in with Qt's core library)
    // and shows the spin count it took, once.
    struct Case {
        QStringList environment;
        QString shown;
    };
    const Case cases[] = {
        {{QStringLiteral("OMP_WAIT_POLICY="), QStringLiteral("GOMP_SPINCOUNT=")},
         QStringLiteral("GOMP_SPINCOUNT = '0'")},
        {{QStringLiteral("OMP_WAIT_POLICY="), QStringLiteral("GOMP_SPINCOUNT=1234")},
         QStringLiteral("GOMP_SPINCOUNT = '1234'")},
        {{QStringLiteral("OMP_WAIT_POLICY=active"), QStringLiteral("GOMP_SPINCOUNT=")},
         QStringLiteral("OMP_WAIT_POLICY = 'ACTIVE'")},
    };
    for (const Case& c : cases) {
        const RunResult r = run({}, 30000, c.environment + QStringList{QStringLiteral("OMP_DISPLAY_ENV=verbose")});
        EXPECT_FALSE(r.loadedModule.isEmpty()) << r.standardError.toStdString();
        EXPECT_TRUE(r.standardError.contains(c.shown)) << r.standardError.toStdString();
        EXPECT_EQ(r.standardError.count(QStringLiteral("OPENMP DISPLAY ENVIRONMENT BEGIN")), 1)
            << r.standardError.toStdString();
    }
}

TEST_F(LauncherRun, NoModuleGivesTheReportAndExitStatus255)
{
    for (const char* m : modules)
        ASSERT_TRUE(QFile::remove(binFile(m)));
    const RunResult r = run();
    EXPECT_TRUE(r.loadedModule.isEmpty());
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 255);
    const QString err = r.standardError;
    EXPECT_TRUE(err.contains(LoadStringToWstr(4305))) << err.toStdString();
    // Only the last attempt's codes (level 0) and the closing codes remain.
    EXPECT_TRUE(err.contains(QStringLiteral("(1-427) (1-465) (1-520)"))) << err.toStdString();
    EXPECT_EQ(err.count(QStringLiteral("(1-427)")), 1);
    EXPECT_TRUE(err.contains(LoadStringToWstr(4306) + QStringLiteral(" = (2)")));
    EXPECT_TRUE(err.contains(LoadStringToWstr(4312).trimmed())) << "no clipboard without a display";
    // The full report is kept in the per-user folder.
    QFile report(userFolder_ + QStringLiteral("/StartupError.txt"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString full = QString::fromUtf8(report.readAll());
    EXPECT_TRUE(full.contains(QStringLiteral("(1-427) (1-465) (1-520)")));
    EXPECT_TRUE(full.contains(LoadStringToWstr(4308)));
}

TEST_F(LauncherRun, UnreachableDisplayStillGivesTheReport)
{
    for (const char* m : modules)
        ASSERT_TRUE(QFile::remove(binFile(m)));
    const QString display = QStringLiteral(":%1").arg(displayWithoutServer());
    const RunResult r = run({}, 30000, {QStringLiteral("DISPLAY=") + display, QStringLiteral("QT_QPA_PLATFORM=")});
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_TRUE(r.standardError.contains(QStringLiteral("(1-427) (1-465) (1-520)"))) << r.standardError.toStdString();
}

TEST_F(LauncherRun, LibraryInASubFolderTheLoaderSearchesIsRefused)
{
    // The system loader looks in glibc-hwcaps/... before the folder itself
    // for what a shipped library links (here Qt's core library): a library
    // it takes from there is refused. The shipped libraries themselves are
    // loaded by their paths in the folder: a copy of one in a sub-folder is
    // never taken, and the start goes on.
    QString qtCore;
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.endsWith("/libQt6Core.so.6") || line.contains("/libQt6Core.so.6."))
            qtCore = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
    ASSERT_FALSE(qtCore.isEmpty());
    const QString sub = QDir(bin_).filePath(QStringLiteral("glibc-hwcaps/x86-64-v2"));
    const struct {
        QString from, name;
        bool refused;
    } cases[] = {
        {qtCore, QStringLiteral("libQt6Core.so.6"), true},
        {binFile("libcelvane_os.so"), QStringLiteral("libcelvane_os.so"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ASSERT_TRUE(QDir().mkpath(sub));
        ASSERT_TRUE(QFile::copy(c.from, sub + u'/' + c.name));
        const RunResult r = run();
        QDir(QDir(bin_).filePath(QStringLiteral("glibc-hwcaps"))).removeRecursively();
        if (c.refused) {
            EXPECT_TRUE(r.loadedModule.isEmpty());
            EXPECT_EQ(r.exitCode, 255);
            EXPECT_TRUE(r.standardError.contains(QStringLiteral("(1-291)"))) << r.standardError.toStdString();
        } else {
            EXPECT_FALSE(r.loadedModule.isEmpty()) << r.standardError.toStdString();
            EXPECT_EQ(r.exitCode, 0) << r.standardError.toStdString();
        }
    }
}

TEST_F(LauncherRun, FolderGuardRefusesAnUnlistedLibrary)
{
    ASSERT_TRUE(QFile::copy(binFile("libcelvane_os.so"), binFile("libextra.so")));
    const RunResult r = run();
    EXPECT_TRUE(r.loadedModule.isEmpty());
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_TRUE(r.standardError.contains(QStringLiteral("(1-291)"))) << r.standardError.toStdString();
}

TEST_F(LauncherRun, ChangedLauncherIsRefused)
{
    QFile manifest(binFile("celvane.manifest"));
    ASSERT_TRUE(manifest.open(QIODevice::ReadWrite));
    QByteArray text = manifest.readAll();
    text.replace("Celvane manifest 1", "Celvane manifest 2");
    manifest.seek(0);
    manifest.write(text);
    manifest.close();
    const RunResult r = run();
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_TRUE(r.standardError.contains(QStringLiteral("(1-282)"))) << r.standardError.toStdString();
}

// The launcher library is checked through the descriptor it is loaded
// from, before anything of it runs: missing, replaced by another library,
// or changed by one byte with the original put back under its name once
// the file was opened, the start is refused with the report every refused
// start gives (shown, and kept in the per-user folder); the original starts.
TEST_F(LauncherRun, TheLauncherLibraryIsCheckedBeforeItRuns)
{
    const QString library = binFile("libcelvane_launcher.so");
    const QString original = root_.filePath(QStringLiteral("original.so"));
    ASSERT_TRUE(QFile::copy(library, original));
    const auto putInPlace = [&](const QString& from) {
        QFile::remove(library);
        ASSERT_TRUE(QFile::copy(from, library));
        QFile::setPermissions(library, QFile::permissions(original));
    };
    enum Change { Missing, Replaced, ChangedThenPutBack, Original };
    const struct {
        const char* what;
        Change change;
    } cases[] = {
        {"missing", Missing},
        {"replaced by another library", Replaced},
        {"one byte appended, the original put back after the open", ChangedThenPutBack},
        {"the original", Original},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(userFolder_ + QStringLiteral("/StartupError.txt"));
        putInPlace(original);
        const QString putBack = root_.filePath(QStringLiteral("put-back.so"));
        int watch = -1;
        if (c.change == Missing) {
            ASSERT_TRUE(QFile::remove(library));
        }
        if (c.change == Replaced) {
            putInPlace(binFile("libcelvane_start_report.so"));
        }
        if (c.change == ChangedThenPutBack) {
            QFile changed(library);
            ASSERT_TRUE(changed.open(QIODevice::Append));
            changed.write("x", 1);
            changed.close();
            QFile::remove(putBack);
            ASSERT_TRUE(QFile::copy(original, putBack));
            watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
            ASSERT_GE(watch, 0);
            ASSERT_GE(::inotify_add_watch(watch, bin_.toLocal8Bit().constData(), IN_OPEN), 0);
        }
        // The original goes back under the name as soon as the changed file
        // there is first opened.
        std::thread swapper([&] {
            if (watch < 0)
                return;
            alignas(inotify_event) char events[4096];
            for (int waited = 0; waited < 60000; waited += 10) {
                pollfd ready{watch, POLLIN, 0};
                if (::poll(&ready, 1, 10) <= 0)
                    continue;
                const ssize_t n = ::read(watch, events, sizeof events);
                for (char* p = events; n > 0 && p < events + n;
                     p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len) {
                    const auto* event = reinterpret_cast<inotify_event*>(p);
                    if (event->len > 0 && std::strcmp(event->name, "libcelvane_launcher.so") == 0) {
                        ::rename(putBack.toLocal8Bit().constData(), library.toLocal8Bit().constData());
                        return;
                    }
                }
            }
        });
        const RunResult r = run();
        swapper.join();
        if (watch >= 0)
            ::close(watch);
        if (c.change == Original) {
            EXPECT_FALSE(r.loadedModule.isEmpty()) << r.standardError.toStdString();
            EXPECT_EQ(r.exitCode, 0) << r.standardError.toStdString();
            continue;
        }
        EXPECT_TRUE(r.loadedModule.isEmpty());
        EXPECT_FALSE(r.crashed);
        EXPECT_EQ(r.exitCode, 255);
        const QString err = r.standardError;
        EXPECT_TRUE(err.contains(LoadStringToWstr(4305))) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("(1-284)"))) << err.toStdString();
        EXPECT_TRUE(err.contains(library)) << "the file at fault is named: " << err.toStdString();
        QFile report(userFolder_ + QStringLiteral("/StartupError.txt"));
        EXPECT_TRUE(report.open(QIODevice::ReadOnly)) << "the report is kept";
        const QString full = QString::fromUtf8(report.readAll());
        EXPECT_TRUE(full.contains(QStringLiteral("(1-284)"))) << full.toStdString();
        EXPECT_TRUE(full.contains(LoadStringToWstr(4308)));
    }
}

TEST_F(LauncherRun, OlderProcessorUnderEmulationLoadsSse41)
{
    if (sanitized)
        GTEST_SKIP() << "the emulator grows without bound on sanitized programs";
    if (qemu().isEmpty())
        GTEST_SKIP() << "qemu-x86_64 is not installed (tools/setup installs qemu-user)";
    const RunResult r = run({qemu(), QStringLiteral("-cpu"), QStringLiteral("Nehalem")}, 120000, underEmulator);
    EXPECT_EQ(r.loadedModule, QStringLiteral("sse4.1.so")) << r.standardError.toStdString();
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 0) << r.standardError.toStdString();
}

TEST_F(LauncherRun, BuildAboveTheEmulatedProcessorRefusesWithItsMessage)
{
    if (sanitized)
        GTEST_SKIP() << "the emulator grows without bound on sanitized programs";
    if (qemu().isEmpty())
        GTEST_SKIP() << "qemu-x86_64 is not installed (tools/setup installs qemu-user)";
    writeBootList(QStringLiteral("AVX2"));
    const RunResult r = run({qemu(), QStringLiteral("-cpu"), QStringLiteral("Nehalem")}, 120000, underEmulator, true);
    // Only the AVX2 build refuses with its own level name, so the message
    // shows which build ran (the process may end before its mapping is seen).
    EXPECT_TRUE(r.loadedModule.isEmpty() || r.loadedModule == QStringLiteral("avx2.so"))
        << r.loadedModule.toStdString();
    EXPECT_FALSE(r.crashed) << "the AVX2 build must refuse, not crash";
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.standardError.contains(to_CString1(4097, QStringLiteral("AVX2")))) << r.standardError.toStdString();
}

TEST_F(LauncherRun, UnreachableDisplayRefusesBeforeQtStarts)
{
    // A local display without a server, and a display on a host (here the
    // loop-back address, whose X port refuses) that Qt would abort on.
    const int number = displayWithoutServer();
    for (const QString& display : {QStringLiteral(":%1").arg(number), QStringLiteral("127.0.0.1:%1").arg(number)}) {
        SCOPED_TRACE(display.toStdString());
        const RunResult r =
            run({}, 30000, {QStringLiteral("DISPLAY=") + display, QStringLiteral("QT_QPA_PLATFORM=")}, true);
        EXPECT_FALSE(r.crashed) << "no abort inside Qt";
        EXPECT_EQ(r.exitCode, 255);
        const QString expected =
            to_CString1(4314, QStringLiteral("DISPLAY=") + display + QStringLiteral(" WAYLAND_DISPLAY="));
        EXPECT_TRUE(r.standardError.contains(expected)) << r.standardError.toStdString();
    }
}

TEST_F(LauncherRun, APlatformThatFailsInsideQtIsToldAsAnUnreachableDisplay)
{
    // The probe lets a named platform through; Qt then cannot start it, as
    // when a display refuses Qt's own connection after the probe.
    const RunResult r = run({}, 30000, {QStringLiteral("QT_QPA_PLATFORM=nosuchplatform")}, true);
    EXPECT_FALSE(r.crashed) << "no abort inside Qt";
    EXPECT_EQ(r.exitCode, 255);
    const QString expected = to_CString1(4314, QString()).section(u'(', 0, 0);
    EXPECT_TRUE(r.standardError.contains(expected)) << r.standardError.toStdString();
}

TEST_F(LauncherRun, FolderOrFileWritableByOthersThanTheOwnerIsRefused)
{
    // Group-writable: anyone in the group could have replaced a library
    // that the system loader maps before the guard runs.
    const struct {
        const char* what;
        QString path;
        const char* code;
    } cases[] = {
        {"program folder", bin_, "(1-294)"},
        {"platform library", binFile("libcelvane_common.so"), "(1-292)"},
    };
    for (const auto& c : cases) {
        struct stat st {};
        ASSERT_EQ(::stat(c.path.toLocal8Bit().constData(), &st), 0);
        ASSERT_EQ(::chmod(c.path.toLocal8Bit().constData(), (st.st_mode & 07777) | S_IWGRP), 0);
        const RunResult r = run();
        ::chmod(c.path.toLocal8Bit().constData(), st.st_mode & 07777);
        EXPECT_TRUE(r.loadedModule.isEmpty()) << c.what;
        EXPECT_EQ(r.exitCode, 255) << c.what;
        EXPECT_TRUE(r.standardError.contains(QString::fromLatin1(c.code)))
            << c.what << ": " << r.standardError.toStdString();
        EXPECT_TRUE(r.standardError.contains(c.path)) << c.what << ": the file at fault is named on standard error";
    }
}

TEST_F(LauncherRun, EarlyFailureIsReportedInTheUserFolderWithoutFollowingALink)
{
    // A folder guard failure happens before the per-user folder is made:
    // the report still lands there, and a planted link is replaced, not
    // written through.
    ASSERT_TRUE(QFile::copy(binFile("libcelvane_os.so"), binFile("libextra.so")));
    ASSERT_TRUE(QDir().mkpath(userFolder_));
    const QString victim = root_.filePath(QStringLiteral("victim.txt"));
    {
        QFile v(victim);
        ASSERT_TRUE(v.open(QIODevice::WriteOnly));
        v.write("keep me");
    }
    const QString reportPath = userFolder_ + QStringLiteral("/StartupError.txt");
    ASSERT_TRUE(QFile::link(victim, reportPath));
    const RunResult r = run();
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_TRUE(r.standardError.contains(binFile("libextra.so"))) << r.standardError.toStdString();
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), QByteArray("keep me"));
    EXPECT_FALSE(QFileInfo(reportPath).isSymLink());
    QFile report(reportPath);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(report.readAll()).contains(QStringLiteral("(1-291)")));
}
