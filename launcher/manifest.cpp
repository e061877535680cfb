// The launcher's check of its own running file against the manifest.
#include "launcher.h"

#include <QString>

#include <cerrno>
#include <unistd.h>

namespace Kestrova::Launcher {

bool Launcher::CheckOwnFile(const std::string& ownPath, QString& messageText, StartupReport& report)
{
    const std::string folder = ownPath.substr(0, ownPath.rfind('/') + 1);
    FailureCode code = 0;
    if (!ReadManifest(folder + manifestName, env_.publicKey, manifest_, code)) {
        messageText = QString::fromStdString(folder + manifestName);
        report.codes.push_back(code);
        return false;
    }
    const std::string name = ownPath.substr(ownPath.rfind('/') + 1);
    const auto it = manifest_.files.find(name);
    // The running file itself, also when its path was replaced meanwhile.
    const std::string running = env_.ownPath.empty() ? std::string("/proc/self/exe") : ownPath;
    const int fd = OpenVerified(running, it == manifest_.files.end() ? nullptr : &it->second);
    if (fd < 0) {
        messageText = QString::fromStdString(ownPath);
        report.codes.push_back(failure(OwnFileMismatch, errno));
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace Kestrova::Launcher
