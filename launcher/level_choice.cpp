/*
 * Decides which of four module builds to load and finds the per-user folder whose boot list may
 * override that choice. LoadMainModule takes a starting level from GetCpuLevel, which consults
 * ReadProfileString, and steps down towards 0 until one build is verified and loaded.
 * GetBootListPath supplies the list's path from UserFolderPath and CreateFolderTree. The manifest
 * must have been read beforehand, since a build without an entry in it is refused.
 */
#include "launcher.h"
#include "launcher_text.h"

#include "common/product/product.h"

#include "os/file/file_access.h"
#include "os/file/shipped_file.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <dlfcn.h>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Kestrova::Launcher {

// The index is the level: GetCpuLevel finds it in levelNames and LoadMainModule uses it in
// moduleFileNames, so both tables must keep one order.
const char* const moduleFileNames[4] = {"sse2.so", "sse4.1.so", "avx.so", "avx2.so"};
const char* const levelNames[4] = {"SSE2", "SSE4", "AVX", "AVX2"};

namespace {

bool equalsIgnoreCase(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// The first matching key wins, and sections repeated under one name are searched as one. On false,
// value is left alone; a key with nothing after its equals sign answers true with an empty value.
bool ReadProfileString(const std::string& path, const std::string& section, const std::string& key,
                       std::size_t maxChars, std::string& value)
{
    // A boot list holds a few hundred bytes: a larger file, or anything but
    // a regular file, is no boot list.
    std::string text;
    try {
        text = OS::readFileBounded(path, maxBootListBytes);
    } catch (const OS::FileError&) {
        return false;
    }
    std::istringstream in(text);
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        // A UTF-8 byte order mark would otherwise sit before the first '[' and hide that section
        // header.
        if (line.size() >= 3 && static_cast<unsigned char>(line[0]) == 0xEF &&
            static_cast<unsigned char>(line[1]) == 0xBB && static_cast<unsigned char>(line[2]) == 0xBF)
            line.erase(0, 3);
        const std::string t = trimBlanks(line);
        if (t.empty() || t[0] == ';')
            continue;
        if (t[0] == '[') {
            const auto close = t.find(']');
            // For "[SIMD]" close is 5 and the name is the 4 characters from position 1. A header
            // without a closing bracket ends the current section and opens none.
            inSection = close != std::string::npos && equalsIgnoreCase(trimBlanks(t.substr(1, close - 1)), section);
            continue;
        }
        if (!inSection)
            continue;
        const auto eq = t.find('=');
        if (eq == std::string::npos || !equalsIgnoreCase(trimBlanks(t.substr(0, eq)), key))
            continue;
        value = trimBlanks(t.substr(eq + 1));
        // The profile rules drop one pair of enclosing quotes.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (value.size() > maxChars)
            value.resize(maxChars);
        return true;
    }
    return false;
}

int Launcher::GetCpuLevel(const std::string& bootListPath, bool overrideAllowed)
{
    // Only an override ends the undecided state below; until then a call detects the processor
    // again.
    if (!levelUndecided_)
        return cachedLevel_;
    const int detected = OS::cpuLevelOf(env_.cpuFeatures());
    cachedLevel_ = detected;
    if (!overrideAllowed || bootListPath.empty())
        return detected;
    std::string value;
    if (!ReadProfileString(bootListPath, "SIMD", "CpuLevel", 8, value) || value.empty())
        return detected;
    // The comparison heeds case, and a value that matches no name leaves level 0: "AVX" gives 2,
    // "avx" gives 0.
    int level = 0;
    for (int i = 0; i < 4; ++i)
        if (value == levelNames[i]) {
            level = i;
            break;
        }
    cachedLevel_ = level;
    levelUndecided_ = false;
    return level;
}

bool Launcher::UserFolderPath(std::string& userFolder, StartupReport& report) const
{
    std::string base = env_.dataHome;
    if (base.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        if (xdg && *xdg == '/') {
            base = xdg;
        } else {
            const char* home = std::getenv("HOME");
            if (!home) {
                report.codes.push_back(failure(DataFolderUnavailable, ENOENT));
                return false;
            }
            base = std::string(home) + "/.local/share";
        }
    }
    // An empty HOME yields exactly "/.local/share", a folder under the root, so it is refused.
    if (base.empty() || base == "/.local/share") {
        report.codes.push_back(failure(DataFolderEmpty));
        return false;
    }
    std::string maker;
    if (!joinPath(base, "Kestrova", maker)) {
        report.codes.push_back(failure(PathTooLong));
        report.codes.push_back(failure(MakerFolderTooLong));
        return false;
    }
    if (!joinPath(maker, QString::fromStdU16String(key_Celvane_AppData).toStdString(), userFolder)) {
        report.codes.push_back(failure(PathTooLong));
        report.codes.push_back(failure(AppDataFolderTooLong));
        return false;
    }
    return true;
}

bool Launcher::GetBootListPath(std::string& bootListPath, std::string& userFolder, StartupReport& report)
{
    std::string folder;
    if (!UserFolderPath(folder, report))
        return false;
    if (!CreateFolderTree(folder, report)) {
        report.codes.push_back(failure(UserFolderFailed));
        return false;
    }
    std::string bootList;
    if (!joinPath(folder, "BootList.ini", bootList)) {
        report.codes.push_back(failure(PathTooLong));
        report.codes.push_back(failure(BootListTooLong));
        return false;
    }
    // Both results are set only after the steps above succeed, so a failure leaves the caller's
    // strings as they were.
    userFolder = folder;
    bootListPath = bootList;
    return true;
}

bool Launcher::CreateFolderTree(const std::string& folder, StartupReport& report)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The result of create_directories is not used, as it is also false for a folder that already
    // exists. If ec is zero inside the branch, something other than a folder has the name, which
    // is told as ENOTDIR.
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        report.codes.push_back(failure(FolderTreeFailed, ec ? ec.value() : ENOTDIR));
        return false;
    }
    return true;
}

bool Launcher::LoadMainModule(const std::string& folder, const std::string& bootListPath, QString& messageText,
                              unsigned& messageId, StartupReport& report)
{
    for (int level = GetCpuLevel(bootListPath, true); level >= 0; --level) {
        // Each try wipes the report, so a success carries no codes from higher levels. When all
        // builds fail, what remains is the reason for sse2.so, followed by NoLevelLoaded.
        messageText.clear();
        messageId = 0;
        report.codes.clear();
        report.dump.clear();
        std::string path;
        if (!joinPath(folder, moduleFileNames[level], path)) {
            report.codes.push_back(failure(ModulePathJoin));
            continue;
        }
        struct stat st {};
        // Tested apart from OpenVerified so that an absent build is told as missing and not as an
        // integrity failure.
        if (::stat(path.c_str(), &st) != 0) {
            report.codes.push_back(failure(ModuleMissing, errno));
            continue;
        }
        const auto it = manifest_.files.find(moduleFileNames[level]);
        const int fd = OpenVerified(path, it == manifest_.files.end() ? nullptr : &it->second);
        if (fd < 0) {
            messageText = QString::fromStdString(path);
            report.codes.push_back(failure(ModuleIntegrity, errno));
            continue;
        }
        // Load from the descriptor that was checked, so the file cannot be
        // swapped between the check and the load.
        std::string why;
        int error = 0;
        // RTLD_NOW makes an unresolved function fail here, where a lower level can still be tried,
        // and not at its first call.
        void* handle = OS::loadLibraryFromDescriptor(fd, RTLD_NOW | RTLD_LOCAL, why, error);
        if (!handle) {
            messageText = QString::fromStdString(path) +
                          (why.empty() ? QString() : QStringLiteral(": ") + QString::fromLocal8Bit(why.c_str()));
            report.codes.push_back(failure(ModuleLoadFailed, error));
            continue;
        }
        module_ = handle;
        loadedLevel_ = level;
        setSimdLevelID(static_cast<SimdLevelID>(level));
        return true;
    }
    report.codes.push_back(failure(NoLevelLoaded));
    return false;
}

} // namespace Kestrova::Launcher
