#include "launcher.h"

#include <algorithm>
#include <dirent.h>
#include <filesystem>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Kestrova::Launcher {

namespace {

bool isSharedLibraryName(const std::string& name)
{
    return (name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0) || name.find(".so.") != std::string::npos;
}

} // namespace

bool Launcher::CheckFolder(const std::string& folder, QString& messageText, StartupReport& report)
{
    // The system loader has mapped the platform libraries before this runs,
    // so a replaced one is found only after its code ran. A folder that
    // anyone but its owner can write to is refused before anything more.
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        messageText = QString::fromStdString(folder);
        report.codes.push_back(failure(FolderUnreadable, errno));
        return false;
    }
    if ((st.st_uid != ::geteuid() && st.st_uid != 0) || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        messageText = QString::fromStdString(folder);
        report.codes.push_back(failure(FolderWritable));
        return false;
    }
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        messageText = QString::fromStdString(folder);
        report.codes.push_back(failure(FolderUnreadable, errno));
        return false;
    }
    bool ok = true;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isSharedLibraryName(name))
            continue;
        const auto it = manifest_.files.find(name);
        if (it == manifest_.files.end()) {
            messageText = QString::fromStdString(folder + name);
            report.codes.push_back(failure(FolderUnlistedLibrary));
            ok = false;
            break;
        }
        // A module build is checked when it is loaded, and only the one
        // loaded is read (a changed one falls back to a lower level); every
        // other library must match here.
        if (std::find_if(std::begin(moduleFileNames), std::end(moduleFileNames),
                         [&](const char* m) { return name == m; }) != std::end(moduleFileNames))
            continue;
        const int fd = OpenVerified(folder + name, &it->second);
        if (fd < 0) {
            messageText = QString::fromStdString(folder + name);
            report.codes.push_back(failure(FolderLibraryMismatch, errno));
            ok = false;
            break;
        }
        ::close(fd);
    }
    ::closedir(dir);
    if (ok)
        ok = CheckLoadedLibraries(folder, messageText, report);
    return ok;
}

namespace {

int collectLoadedObject(dl_phdr_info* info, std::size_t, void* data)
{
    if (info->dlpi_name && *info->dlpi_name)
        static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
    return 0;
}

} // namespace

bool Launcher::CheckLoadedLibraries(const std::string& folder, QString& messageText, StartupReport& report)
{
    // The system loader maps the platform libraries before any of this
    // runs, and may find them in sub-folders it searches first
    // (glibc-hwcaps/..., tls/...) or through the environment. So every
    // loaded object that carries a listed name, or lies under the folder,
    // must be a listed file of the folder itself, which the guard checked.
    std::vector<std::string> loaded;
    ::dl_iterate_phdr(collectLoadedObject, &loaded);
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::weakly_canonical(folder, ec);
    for (const std::string& object : loaded) {
        const std::filesystem::path path = std::filesystem::weakly_canonical(object, ec);
        const std::string name = path.filename().string();
        const bool listed = manifest_.files.count(name) != 0;
        const bool underFolder = path.string().rfind(base.string() + "/", 0) == 0;
        if (!listed && !underFolder)
            continue;
        if (!listed || path.parent_path() != base) {
            messageText = QString::fromStdString(object);
            report.codes.push_back(failure(FolderUnlistedLibrary));
            return false;
        }
    }
    return true;
}

} // namespace Kestrova::Launcher
