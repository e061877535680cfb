// The launcher's start-up: processor level, per-user folder, integrity of the
// shipped files, loading of the matching module build, and the failure
// report. Everything runs on the first thread before the application object
// is driven.
#pragma once

#include "os/cpu/cpu_features.h"

#include <QString>

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Kestrova::Launcher {

// Low 32 bits: a place code ending in 01; high 32 bits: errno of the failing
// call, or 0.
using FailureCode = std::uint64_t;

constexpr FailureCode failure(std::uint32_t place, int error = 0)
{
    return (FailureCode(std::uint32_t(error)) << 32) | place;
}

// Place codes of the launcher.
enum Place : std::uint32_t {
    OwnPathUnreadable = 27001,
    OwnPathStepEnd = 50201,
    ManifestUnreadable = 28101,
    ManifestBadSignature = 28201,
    OwnFileMismatch = 28301,
    FolderUnreadable = 29301,
    FolderUnlistedLibrary = 29101,
    FolderLibraryMismatch = 29201,
    DataFolderUnavailable = 34501,
    DataFolderEmpty = 35201,
    PathTooLong = 32201,
    MakerFolderTooLong = 35901,
    AppDataFolderTooLong = 36601,
    FolderTreeFailed = 33401,
    UserFolderFailed = 37101,
    BootListTooLong = 38201,
    UserFolderStepEnd = 51401,
    ModulePathJoin = 44401,
    ModuleMissing = 42701,
    ModuleIntegrity = 43301,
    ModuleLoadFailed = 43801,
    NoLevelLoaded = 46501,
    ModuleStepEnd = 52001,
};

struct StartupReport {
    std::vector<FailureCode> codes;
    QString dump;
};

// The module file names by level: 0 "sse2.so" .. 3 "avx2.so".
extern const char* const moduleFileNames[4];
// Level names used in texts and in BootList.ini.
extern const char* const levelNames[4];

// Longest path the system takes (PATH_MAX without the terminator).
constexpr std::size_t maxPathLength = 4095;

// One manifest entry: size and SHA-256 digest of a shipped file.
struct ManifestEntry {
    std::uint64_t size = 0;
    std::string sha256Hex;
};

struct Manifest {
    std::time_t signTime = 0;
    std::map<std::string, ManifestEntry> files;
};

// Reads "celvane.manifest" and checks its Ed25519 signature with publicKey
// (32 bytes). Answers false with a place code and errno on failure.
bool ReadManifest(const std::string& path, const unsigned char* publicKey, Manifest& out, FailureCode& code);

// Opens path, checks ownership and permissions (owned by this user or root,
// not writable by others) and that its size and digest match entry. On
// success answers the open descriptor (the caller loads from it, so the file
// checked is the file used); on failure -1 with errno set or 0 for a mismatch.
int OpenVerified(const std::string& path, const ManifestEntry* entry);

class Launcher {
public:
    // The environment the start-up reads, replaceable by tests.
    struct Environment {
        std::function<OS::CpuFeatures()> cpuFeatures = OS::detectCpuFeatures;
        std::string ownPath;             // empty: /proc/self/exe
        std::string dataHome;            // empty: $XDG_DATA_HOME or ~/.local/share
        const unsigned char* publicKey;  // the manifest key compiled into the launcher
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
};

// Reads key of section from an INI file with the rules of the Windows
// profile calls: names without regard to ASCII case, the value trimmed of
// blanks and cut to maxChars characters. Answers false when the file or the
// key is missing.
bool ReadProfileString(const std::string& path, const std::string& section, const std::string& key,
                       std::size_t maxChars, std::string& value);

} // namespace Kestrova::Launcher
