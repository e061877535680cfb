// The launcher's start-up: processor level, per-user folder, integrity of the
// shipped files, loading of the matching module build, and the failure
// report. Everything runs on the first thread before the application object
// is driven. The sequence is in launcher.cpp; each concern has its own file:
// manifest.cpp (manifest and own file), folder_guard.cpp, level_choice.cpp
// (level, BootList.ini, module loading), failure_report.cpp.
#pragma once

#include "failure.h"
#include "level_choice.h"
#include "manifest.h"
#include "os/cpu/cpu_features.h"

#include <QString>

#include <chrono>
#include <functional>
#include <string>

struct xcb_connection_t;

namespace Kestrova::Launcher {

// How long a start waits for a local X display that drops its connection,
// and how it waits between tries (empty: it sleeps; tests count instead).
struct DisplayWait {
    std::chrono::milliseconds limit{5000};
    std::function<void(std::chrono::milliseconds)> pause;
};

// Whether the window system the application will use can be reached:
// the platform named by QT_QPA_PLATFORM (a list: its first entry), else
// Wayland or X11 as the environment names them, probed by connecting to
// the local socket without starting Qt (which would abort). Platforms that
// need no server (offscreen, minimal) and remote X displays are taken as
// they are. reason names what was tried.
//
// An X server resets itself when its last client leaves, and drops the
// connections that arrive during the reset, which a busy machine draws out.
// A probe that closed its connection at once would start such a reset on a
// display with no other client, just before Qt opens its own. So the probe
// keeps its X connection until Release(), called once Qt's connection is
// made; and a local display whose socket takes connections but whose server
// drops the probe's (a reset under way, started by another client leaving)
// is tried again, with pauses from 10 ms growing to 250 ms, until it answers
// or wait.limit has passed. A display without a listening server, or on
// another host, is tried once.
class DisplayProbe {
public:
    explicit DisplayProbe(DisplayWait wait = {});
    ~DisplayProbe();
    DisplayProbe(const DisplayProbe&) = delete;
    DisplayProbe& operator=(const DisplayProbe&) = delete;

    bool CanReachDisplay(QString& reason);
    // Closes the held X connection, if any.
    void Release();
    bool holdsConnection() const { return held_ != nullptr; }

private:
    bool reachX11(const std::string& display);

    DisplayWait wait_;
    xcb_connection_t* held_ = nullptr;
};

class Launcher {
public:
    // The environment the start-up reads, replaceable by tests.
    struct Environment {
        std::function<OS::CpuFeatures()> cpuFeatures = OS::detectCpuFeatures;
        std::string ownPath;            // empty: /proc/self/exe
        std::string dataHome;           // empty: $XDG_DATA_HOME or ~/.local/share
        const unsigned char* publicKey; // the manifest key compiled into the launcher
        std::function<bool(QString&, unsigned&)> isValidOS;
    };

    explicit Launcher(Environment environment);

    // The whole start-up sequence; on failure shows the report and answers
    // false. StartLauncher in main() ends the process with -1 then.
    bool RunLauncher();
    bool LaunchMainModule(QString& messageText, unsigned& messageId, StartupReport& report);

    int GetCpuLevel(const std::string& bootListPath, bool overrideAllowed);
    bool GetBootListPath(std::string& bootListPath, std::string& userFolder, StartupReport& report);
    static bool CreateFolderTree(const std::string& folder, StartupReport& report);
    bool LoadMainModule(const std::string& folder, const std::string& bootListPath, QString& messageText,
                        unsigned& messageId, StartupReport& report);

    // The displayed text; clipboardText receives the full report. Answers
    // true when the clipboard took the text.
    bool BuildStartupReport(const StartupReport& report, QString& displayText, QString& clipboardText);
    void ShowStartupError(const StartupReport& report);
    // The report of a start that the executable refused before the launcher
    // library ran (start.cpp): its codes and the file at fault, shown and
    // kept as every refused start's report is.
    void ShowRefusedStart(StartupReport report, const QString& messageText);
    void FreeMainModule();

    // Folds a message id and text into the report's dump text.
    static void FoldMessage(const QString& messageText, unsigned messageId, StartupReport& report);
    // The report lines for the codes: "(1-427) " per code, with the errno
    // lines before the codes that carry one.
    static QString FormatCodes(const std::vector<FailureCode>& codes);

    int loadedLevel() const { return loadedLevel_; }
    void* moduleHandle() const { return module_; }
    const Manifest& manifest() const { return manifest_; }
    const std::string& userFolder() const { return userFolder_; }

private:
    // The per-user folder's path from the environment alone, not created.
    bool UserFolderPath(std::string& userFolder, StartupReport& report) const;
    bool CheckOwnFile(const std::string& ownPath, QString& messageText, StartupReport& report);
    bool CheckFolder(const std::string& folder, QString& messageText, StartupReport& report);
    bool CheckLoadedLibraries(const std::string& folder, QString& messageText, StartupReport& report);

    Environment env_;
    void* module_ = nullptr;
    int cachedLevel_ = 0;
    bool levelUndecided_ = true;
    int loadedLevel_ = -1;
    Manifest manifest_;
    std::string userFolder_;
    // Where the report goes when start-up fails before the per-user folder
    // is made: known before the first check.
    std::string reportFolder_;
};

} // namespace Kestrova::Launcher
