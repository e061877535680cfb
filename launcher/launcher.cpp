#include "launcher.h"

#include "common/os/system.h"
#include "common/strings/string_table.h"

#include <sodium.h>

#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>
#include <vector>

namespace Kestrova::Launcher {

Launcher::Launcher(Environment environment) : env_(std::move(environment))
{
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
        const QString text = LoadStringToWstr(4097);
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
    if (!UserFolderPath(reportFolder_, unused))
        reportFolder_.clear();
    // 3. Own path.
    std::string ownPath = env_.ownPath;
    if (ownPath.empty()) {
        std::vector<char> buffer(maxPathLength + 1);
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n <= 0 || std::size_t(n) > maxPathLength) {
            report.codes.push_back(failure(OwnPathUnreadable, n <= 0 ? errno : ENAMETOOLONG));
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
    if (module_) {
        ::dlclose(module_);
        module_ = nullptr;
    }
}

} // namespace Kestrova::Launcher
