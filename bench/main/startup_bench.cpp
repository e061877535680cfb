// Process start to the first idle pass: this program started again as a
// child that runs the application's start-up (a fixture manifest, a
// temporary settings folder, the plain main window) and ends when its
// event loop first waits, beside a child that shows an empty QMainWindow
// and ends the same way. Two more rows time start-up and exit of the
// application object in one process, without the process start, Qt's
// start or the first paint. The shipped launcher's start to its first idle
// pass stands beside a bare program's empty main window, alternated.
#include "main/celvane_app.h"

#include "common/property/main.h"

#include "afx/res/resources.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string selfPath;

// Ends the process when the event loop first waits: the idle pass point.
void exitAtFirstWait()
{
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     [] { std::_Exit(0); });
}

int runEmptyChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1024, 768);
    window.show();
    exitAtFirstWait();
    return app.exec();
}

int runAppChild(int argc, char** argv, const char* config)
{
    qputenv("XDG_CONFIG_HOME", config);
    QApplication app(argc, argv);
    QTemporaryDir program;
    AfxSetCheckedFiles(program.path(), {}, 1600000000);
    Kestrova::theApp.SetCommandLine({QStringLiteral("/Profile:0")});
    if (!Kestrova::theApp.InitInstance())
        return 2;
    exitAtFirstWait();
    return app.exec();
}

void runChild(benchmark::State& state, const char* mode)
{
    QTemporaryDir config;
    const std::string configPath = config.path().toStdString();
    for (auto _ : state) {
        char* args[] = {selfPath.data(), const_cast<char*>(mode), const_cast<char*>(configPath.c_str()), nullptr};
        pid_t child = 0;
        if (posix_spawn(&child, selfPath.c_str(), nullptr, nullptr, args, environ) != 0) {
            state.SkipWithError("cannot start the child");
            return;
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the child failed");
            return;
        }
    }
}

// Starts path with args and envp and waits for it: its time in ms, or -1
// when it could not start or did not end with status 0.
double spawnAndWait(const std::string& path, char** args, char** envp)
{
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, path.c_str(), nullptr, nullptr, args, envp) != 0)
        return -1;
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The shipped launcher started from its folder as a user starts it: it
// checks its manifest, its folder and the module build it loads, then runs
// the application with new settings and data folders; a preloaded library
// ends it at its first idle pass. Alternated with a bare program that shows
// an empty main window (bench_empty_window, Qt's widgets alone: this
// program links every module object, and their libraries would weigh on
// the peer); counters: the medians launcher_ms and empty_ms, and their
// ratio.
void BM_ProcessStartToFirstIdle_LauncherBesideEmptyWindow(benchmark::State& state)
{
    QTemporaryDir home;
    const std::string root = home.path().toStdString();
    std::vector<std::string> settings;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("LD_PRELOAD=", 0) != 0 && entry.rfind("XDG_CONFIG_HOME=", 0) != 0 &&
            entry.rfind("XDG_DATA_HOME=", 0) != 0)
            settings.push_back(entry);
    }
    settings.push_back(std::string("LD_PRELOAD=") + CELVANE_FIRST_IDLE_EXIT);
    settings.push_back("XDG_CONFIG_HOME=" + root + "/config");
    settings.push_back("XDG_DATA_HOME=" + root + "/data");
    std::vector<char*> envp;
    for (std::string& entry : settings)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string launcher = std::string(CELVANE_BIN_DIR) + "/celvane";
    char* launcherArgs[] = {launcher.data(), nullptr};
    std::string empty = CELVANE_EMPTY_WINDOW;
    char* emptyArgs[] = {empty.data(), nullptr};
    // The first start makes the per-user folder and settings.
    if (spawnAndWait(launcher, launcherArgs, envp.data()) < 0) {
        state.SkipWithError("the launcher failed");
        return;
    }
    std::vector<double> ours, peer;
    for (auto _ : state) {
        const double a = spawnAndWait(launcher, launcherArgs, envp.data());
        const double b = spawnAndWait(empty, emptyArgs, environ);
        if (a < 0 || b < 0) {
            state.SkipWithError("a child failed");
            return;
        }
        ours.push_back(a);
        peer.push_back(b);
        state.SetIterationTime((a + b) * 1e-3);
    }
    state.counters["launcher_ms"] = median(ours);
    state.counters["empty_ms"] = median(peer);
    state.counters["ratio"] = median(peer) > 0 ? median(ours) / median(peer) : 0;
}
BENCHMARK(BM_ProcessStartToFirstIdle_LauncherBesideEmptyWindow)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ProcessStartToFirstIdle_EmptyMainWindow(benchmark::State& state) { runChild(state, "--child-empty"); }
BENCHMARK(BM_ProcessStartToFirstIdle_EmptyMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProcessStartToFirstIdle_Application(benchmark::State& state) { runChild(state, "--child-app"); }
BENCHMARK(BM_ProcessStartToFirstIdle_Application)->Unit(benchmark::kMillisecond)->UseRealTime();

// Start-up and exit of the application object alone, in this process;
// state.range(0) picks the part timed (0 start-up, 1 exit), the other runs
// untimed.
void BM_InProcess(benchmark::State& state)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QTemporaryDir program;
    AfxSetCheckedFiles(program.path(), {}, 1600000000);
    const bool timeStart = state.range(0) == 0;
    for (auto _ : state) {
        if (!timeStart)
            state.PauseTiming();
        Kestrova::Property::theProp.reset();
        Kestrova::Property::theProp.skipSettingsSave = false;
        Kestrova::theApp.SetCommandLine({QStringLiteral("/Profile:1")});
        const bool started = Kestrova::theApp.InitInstance();
        if (timeStart)
            state.PauseTiming();
        else
            state.ResumeTiming();
        if (!started) {
            state.SkipWithError("start-up failed");
            return;
        }
        if (CWnd* main = std::exchange(Kestrova::theApp.m_pMainWnd, nullptr))
            main->DestroyWindow();
        Kestrova::theApp.ExitInstance();
        if (timeStart)
            state.ResumeTiming();
    }
    state.SetLabel(timeStart ? "start-up" : "exit");
}
BENCHMARK(BM_InProcess)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc >= 2 && std::strcmp(argv[1], "--child-empty") == 0)
        return runEmptyChild(1, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--child-app") == 0)
        return runAppChild(1, argv, argv[2]);
    char buffer[4096];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    selfPath = length > 0 ? std::string(buffer, std::size_t(length)) : std::string(argv[0]);
    QApplication app(argc, argv); // for the in-process row
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
