/*
 * Finds out whether a window system answers, and runs the ordered checks that end in loading the
 * main module. Wayland is probed with a bare socket, X11 with a real xcb connection that stays
 * open until it is released. The start-up stops at the first step that fails, and later steps
 * build on earlier ones: the own path gives the folder, and the boot list path feeds the module
 * loading.
 */
#include "launcher.h"

#include "common/os/system.h"
#include "common/strings/string_table.h"

#include <sodium.h>
#include <xcb/xcb.h>

#include "resource_ids.h"
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Kestrova::Launcher {

namespace {

// Connects to a Unix socket, abstract when the name starts with '@'.
bool canConnect(const std::string& name)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A name that would fill sun_path is refused, so a zero byte still follows the copied path.
    if (name.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.data(), name.size());
    if (name[0] == '@')
        address.sun_path[0] = '\0';
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // The length covers exactly the name, because in an abstract address each counted byte, zeros
    // included, belongs to the name. "@/tmp/.X11-unix/X0" has 18 bytes, which with the 2 of the
    // family field gives 20.
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + name.size());
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(fd);
    return ok;
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Whether an X server listens on the local socket of display number: a bare
// connection, without the connection setup, which the server does not count
// as a client (its leaving starts no reset).
bool x11ServerListens(int number)
{
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    return canConnect("@" + path) || canConnect(path);
}

bool canReachWayland(const std::string& display)
{
    const std::string name = display.empty() ? "wayland-0" : display;
    if (name[0] == '/')
        return canConnect(name);
    const std::string runtime = environment("XDG_RUNTIME_DIR");
    return !runtime.empty() && canConnect(runtime + "/" + name);
}

} // namespace

DisplayProbe::DisplayProbe(DisplayWait wait) : wait_(std::move(wait)) {}

DisplayProbe::~DisplayProbe() { Release(); }

void DisplayProbe::Release()
{
    // The member is cleared as the connection is handed over, so a second call, or the destructor
    // after it, closes nothing twice.
    if (held_)
        xcb_disconnect(std::exchange(held_, nullptr));
}

// Connects the way Qt's X11 platform will, so a display Qt cannot open
// (no server, refused authorisation, an unreachable host) is reported
// before Qt aborts on it.
bool DisplayProbe::reachX11(const std::string& display)
{
    using std::chrono::milliseconds;
    if (display.empty())
        return false;
    char* host = nullptr;
    int number = 0, screen = 0;
    const bool parsed = xcb_parse_display(display.c_str(), &host, &number, &screen) != 0;
    // ":0" and "unix:0" count as local and may be retried; "host:0" or text that does not parse
    // gets one attempt.
    const bool local = parsed && (!host || !*host || std::strcmp(host, "unix") == 0);
    std::free(host);
    milliseconds waited{0}, step{10};
    for (;;) {
        xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection) == 0) {
            Release();
            held_ = connection;
            return true;
        }
        // xcb_connect returns an object even when it fails, and only disconnecting it frees it.
        xcb_disconnect(connection);
        if (!local || waited >= wait_.limit || !x11ServerListens(number))
            return false;
        // With the default limit of 5000 ms the pauses run 10, 20, 40, 80, 160, then 250 each, and
        // the last is cut to 190 so that their sum ends exactly at the limit. Time spent
        // connecting is not counted.
        const milliseconds pause = std::min(step, wait_.limit - waited);
        if (wait_.pause)
            wait_.pause(pause);
        else
            std::this_thread::sleep_for(pause);
        waited += pause;
        step = std::min(step * 2, milliseconds{250});
    }
}

bool DisplayProbe::CanReachDisplay(QString& reason)
{
    const std::string platforms = environment("QT_QPA_PLATFORM");
    const std::string platform = platforms.substr(0, platforms.find(';'));
    const std::string x11 = environment("DISPLAY"), wayland = environment("WAYLAND_DISPLAY");
    // Returns false in every case, so after || it fills in the reason only when the probe before
    // it failed.
    const auto why = [&](const std::string& text) {
        reason = QString::fromStdString(text);
        return false;
    };
    if (platform == "xcb")
        return reachX11(x11) || why("DISPLAY=" + x11);
    if (platform == "wayland" || platform == "wayland-egl")
        return canReachWayland(wayland) || why("WAYLAND_DISPLAY=" + wayland);
    if (!platform.empty())
        return true;
    // Here Wayland is tried only when WAYLAND_DISPLAY is set; the wayland-0 default applies only
    // when QT_QPA_PLATFORM names Wayland.
    if ((!wayland.empty() && canReachWayland(wayland)) || reachX11(x11))
        return true;
    return why("DISPLAY=" + x11 + " WAYLAND_DISPLAY=" + wayland);
}

Launcher::Launcher(Environment environment) : env_(std::move(environment))
{
    // A repeated call returns 1, so only a negative result is fatal.
    if (sodium_init() < 0)
        std::abort();
    if (!env_.isValidOS)
        env_.isValidOS = [](QString& text, unsigned& id) { return OS::IsValidOS(text, id); };
}

bool Launcher::RunLauncher()
{
    StartupReport report;
    QString messageText;
    unsigned messageId = 0;
    if (LaunchMainModule(messageText, messageId, report))
        return true;
    FoldMessage(messageText, messageId, report);
    ShowStartupError(report);
    return false;
}

bool Launcher::LaunchMainModule(QString& messageText, unsigned& messageId, StartupReport& report)
{
    // 1. Processor: at least SSE2.
    if (OS::cpuLevelOf(env_.cpuFeatures()) < 0) {
        const QString text = LoadStringToWstr(IDS_CPU_LACKS_INSTRUCTIONS);
        if (!text.isEmpty())
            messageText = FormatString(text, {QStringLiteral("SSE2")});
        return false;
    }
    // 2. Operating system.
    if (!env_.isValidOS(messageText, messageId))
        return false;
    // The report's folder, so that the failures of the checks below are
    // kept in a file too.
    StartupReport unused;
    // A failure here does not stop the start: its codes go to a throwaway report and the path is
    // left empty.
    if (!UserFolderPath(reportFolder_, unused))
        reportFolder_.clear();
    // 3. Own path.
    std::string ownPath = env_.ownPath;
    if (ownPath.empty()) {
        // readlink neither ends the text with a zero nor reports a cut, so the spare byte lets a
        // path that is too long show up as n == maxPathLength + 1.
        std::vector<char> buffer(maxPathLength + 1);
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n <= 0 || std::size_t(n) > maxPathLength) {
            report.codes.push_back(failure(OwnPathUnreadable, n <= 0 ? errno : ENAMETOOLONG));
            // The cause goes in first and the step's own code after it, the order in which
            // FormatCodes prints them.
            report.codes.push_back(failure(OwnPathStepEnd));
            return false;
        }
        ownPath.assign(buffer.data(), std::size_t(n));
    }
    // 4. The launcher's own file.
    if (!CheckOwnFile(ownPath, messageText, report))
        return false;
    // 5. The folder, with its trailing separator.
    const std::string folder = ownPath.substr(0, ownPath.rfind('/') + 1);
    // 6. Folder guard.
    if (!CheckFolder(folder, messageText, report))
        return false;
    // 7. Per-user folder.
    std::string bootList;
    if (!GetBootListPath(bootList, userFolder_, report)) {
        report.codes.push_back(failure(UserFolderStepEnd));
        return false;
    }
    // 8. The module.
    if (!LoadMainModule(folder, bootList, messageText, messageId, report)) {
        report.codes.push_back(failure(ModuleStepEnd));
        return false;
    }
    return true;
}

void Launcher::FreeMainModule()
{
    // Clearing the handle makes a repeated call do nothing. Pointers into the module must not be
    // used after this.
    if (module_) {
        ::dlclose(module_);
        module_ = nullptr;
    }
}

} // namespace Kestrova::Launcher
