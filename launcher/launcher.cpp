#include "launcher.h"

#include "afx/app/winapp.h"
#include "common/os/system.h"
#include "common/product/product.h"
#include "common/strings/string_table.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <link.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Kestrova::Launcher {

const char* const moduleFileNames[4] = {"sse2.so", "sse4.1.so", "avx.so", "avx2.so"};
const char* const levelNames[4] = {"SSE2", "SSE4", "AVX", "AVX2"};

namespace {

constexpr const char* manifestName = "celvane.manifest";
constexpr std::size_t maxManifestBytes = 1 << 20;

QString fromUtf16(const char16_t* text) { return QString::fromStdU16String(text); }

std::string toHex(const unsigned char* data, std::size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

bool fromHex(const std::string& text, unsigned char* out, std::size_t size)
{
    if (text.size() != size * 2)
        return false;
    return sodium_hex2bin(out, size, text.data(), text.size(), nullptr, nullptr, nullptr) == 0;
}

std::string trimBlanks(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

bool equalsIgnoreCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                  return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
              });
}

bool isSharedLibraryName(const std::string& name)
{
    return (name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0) || name.find(".so.") != std::string::npos;
}

// Joins folder and name, refusing paths the system cannot take.
bool joinPath(const std::string& folder, const std::string& name, std::string& out)
{
    std::string joined = folder;
    if (!joined.empty() && joined.back() != '/')
        joined += '/';
    joined += name;
    if (joined.size() > maxPathLength)
        return false;
    out = std::move(joined);
    return true;
}

} // namespace

bool ReadProfileString(const std::string& path, const std::string& section, const std::string& key,
                       std::size_t maxChars, std::string& value)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (line.size() >= 3 && static_cast<unsigned char>(line[0]) == 0xEF
            && static_cast<unsigned char>(line[1]) == 0xBB && static_cast<unsigned char>(line[2]) == 0xBF)
            line.erase(0, 3);
        const std::string t = trimBlanks(line);
        if (t.empty() || t[0] == ';')
            continue;
        if (t[0] == '[') {
            const auto close = t.find(']');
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

bool ReadManifest(const std::string& path, const unsigned char* publicKey, Manifest& out, FailureCode& code)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        code = failure(ManifestUnreadable, errno);
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.size() > maxManifestBytes) {
        code = failure(ManifestUnreadable, EFBIG);
        return false;
    }
    // The signature line is the last line and covers every byte before it.
    const auto sigPos = text.rfind("signature ");
    if (sigPos == std::string::npos || (sigPos > 0 && text[sigPos - 1] != '\n')) {
        code = failure(ManifestBadSignature);
        return false;
    }
    unsigned char signature[crypto_sign_BYTES];
    const std::string sigHex = trimBlanks(text.substr(sigPos + 10, text.find('\n', sigPos) - sigPos - 10));
    if (!fromHex(sigHex, signature, sizeof signature)
        || crypto_sign_verify_detached(signature, reinterpret_cast<const unsigned char*>(text.data()), sigPos,
                                       publicKey) != 0) {
        code = failure(ManifestBadSignature);
        return false;
    }
    Manifest manifest;
    std::size_t pos = 0;
    while (pos < sigPos) {
        const auto end = text.find('\n', pos);
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (line.rfind("signed ", 0) == 0) {
            manifest.signTime = static_cast<std::time_t>(std::strtoll(line.c_str() + 7, nullptr, 10));
        } else if (line.rfind("file ", 0) == 0) {
            // file <sha256> <size> <name>
            const auto a = line.find(' ', 5);
            const auto b = a == std::string::npos ? a : line.find(' ', a + 1);
            if (b == std::string::npos)
                continue;
            ManifestEntry entry;
            entry.sha256Hex = line.substr(5, a - 5);
            entry.size = std::strtoull(line.c_str() + a + 1, nullptr, 10);
            manifest.files[line.substr(b + 1)] = entry;
        }
    }
    out = std::move(manifest);
    return true;
}

int OpenVerified(const std::string& path, const ManifestEntry* entry)
{
    // Non-blocking, so a FIFO under a listed name cannot stall start-up;
    // anything but a regular file is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat st {};
    const bool trusted = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_uid == ::geteuid() || st.st_uid == 0)
                         && (st.st_mode & S_IWOTH) == 0;
    if (!trusted || !entry || std::uint64_t(st.st_size) != entry->size) {
        ::close(fd);
        errno = 0;
        return -1;
    }
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    std::vector<unsigned char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        if (n == 0)
            break;
        crypto_hash_sha256_update(&state, buffer.data(), std::size_t(n));
    }
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&state, digest);
    if (toHex(digest, sizeof digest) != entry->sha256Hex) {
        ::close(fd);
        errno = 0;
        return -1;
    }
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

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

void Launcher::FoldMessage(const QString& messageText, unsigned messageId, StartupReport& report)
{
    if (messageId == 0 && messageText.isEmpty())
        return;
    QString text;
    if (messageId != 0)
        text = LoadStringToWstr(messageId);
    if (!messageText.isEmpty()) {
        if (!text.isEmpty())
            text += u'\n';
        text += messageText;
    }
    if (!text.isEmpty())
        report.dump += text + u'\n';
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

bool Launcher::CheckFolder(const std::string& folder, QString& messageText, StartupReport& report)
{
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
        const int fd = OpenVerified(folder + name, &it->second);
        if (fd < 0) {
            // Module builds are checked again when loaded and may fall back
            // to a lower level; every other library must match here.
            if (std::find_if(std::begin(moduleFileNames), std::end(moduleFileNames),
                             [&](const char* m) { return name == m; }) != std::end(moduleFileNames))
                continue;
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

int Launcher::GetCpuLevel(const std::string& bootListPath, bool overrideAllowed)
{
    if (!levelUndecided_)
        return cachedLevel_;
    const int detected = OS::cpuLevelOf(env_.cpuFeatures());
    cachedLevel_ = detected;
    if (!overrideAllowed || bootListPath.empty())
        return detected;
    struct stat st {};
    if (::stat(bootListPath.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return detected;
    std::string value;
    if (!ReadProfileString(bootListPath, "SIMD", "CpuLevel", 8, value) || value.empty())
        return detected;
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

bool Launcher::GetBootListPath(std::string& bootListPath, std::string& userFolder, StartupReport& report)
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
    std::string folder;
    if (!joinPath(maker, QString::fromStdU16String(key_Celvane_AppData).toStdString(), folder)) {
        report.codes.push_back(failure(PathTooLong));
        report.codes.push_back(failure(AppDataFolderTooLong));
        return false;
    }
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
    userFolder = folder;
    bootListPath = bootList;
    return true;
}

bool Launcher::CreateFolderTree(const std::string& folder, StartupReport& report)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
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
        const std::string fdPath = "/proc/self/fd/" + std::to_string(fd);
        errno = 0;
        void* handle = ::dlopen(fdPath.c_str(), RTLD_NOW | RTLD_LOCAL);
        const int error = errno;
        ::close(fd);
        if (!handle) {
            const char* why = ::dlerror();
            messageText = QString::fromStdString(path) + (why ? QStringLiteral(": ") + QString::fromLocal8Bit(why) : QString());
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

QString Launcher::FormatCodes(const std::vector<FailureCode>& codes)
{
    QString text;
    for (const FailureCode code : codes) {
        const std::uint32_t error = std::uint32_t(code >> 32);
        if (error != 0) {
            text += LoadStringToWstr(4306) + QStringLiteral(" = (") + QString::number(error) + QStringLiteral(")\n");
            const char* message = std::strerror(int(error));
            if (message && *message)
                text += QString::fromLocal8Bit(message) + u'\n';
        }
        const std::uint32_t place = std::uint32_t(code) & 0xFFFFFF;
        text += u'(' + QString::number(place % 100) + u'-' + QString::number(place / 100) + QStringLiteral(") ");
    }
    return text;
}

bool Launcher::BuildStartupReport(const StartupReport& report, QString& displayText, QString& clipboardText)
{
    displayText = LoadStringToWstr(4305) + u'\n' + FormatCodes(report.codes) + u'\n';
    clipboardText = displayText;
    if (!report.dump.isEmpty())
        clipboardText += QStringLiteral("\n--- ") + LoadStringToWstr(4307) + QStringLiteral(" ---\n") + report.dump;
    clipboardText += u'\n';
    QString sysInfo;
    OS::GetMySysInfo(sysInfo, true);
    clipboardText += sysInfo + u'\n';
    clipboardText += LoadStringToWstr(4308) + LoadStringToWstr(4309);
    if (!AfxHasDisplay())
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(clipboardText);
    return clipboard->text() == clipboardText;
}

void Launcher::ShowStartupError(const StartupReport& report)
{
    // A GUI object exists only for the box; without a display the report
    // goes to standard error.
    static int argc = 1;
    static char name[] = "celvane";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool offscreen = platform && (std::strcmp(platform, "offscreen") == 0 || std::strcmp(platform, "minimal") == 0);
    const bool display = !offscreen && ((std::getenv("DISPLAY") && *std::getenv("DISPLAY"))
                                        || (std::getenv("WAYLAND_DISPLAY") && *std::getenv("WAYLAND_DISPLAY")));
    if (display && !QCoreApplication::instance()) {
        // A display that cannot be reached must not end the process before
        // the report is out: fall back to the offscreen platform, which then
        // sends the report to standard error.
        QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
        if (platforms.isEmpty())
            platforms = std::getenv("WAYLAND_DISPLAY") && *std::getenv("WAYLAND_DISPLAY") ? "wayland;xcb" : "xcb";
        if (!platforms.contains("offscreen"))
            platforms += ";offscreen";
        qputenv("QT_QPA_PLATFORM", platforms);
        app = std::make_unique<QApplication>(argc, argv);
    }

    QString displayText, clipboardText;
    const bool copied = BuildStartupReport(report, displayText, clipboardText);
    QString text = displayText + LoadStringToWstr(4310) + LoadStringToWstr(copied ? 4311 : 4312);

    // The clipboard of a Linux desktop loses its content when the process
    // ends, so the full report is also kept in the per-user folder.
    if (!userFolder_.empty()) {
        const std::string reportPath = userFolder_ + "/StartupError.txt";
        QFile file(QString::fromStdString(reportPath));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(clipboardText.toUtf8());
            file.close();
            text += to_CString1(4313, QString::fromStdString(reportPath));
        }
    }
    if (AfxHasDisplay()) {
        QMessageBox box(QMessageBox::Critical, fromUtf16(key_Celvane_Title), text);
        box.exec();
    } else {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
}

void Launcher::FreeMainModule()
{
    if (module_) {
        ::dlclose(module_);
        module_ = nullptr;
    }
}

} // namespace Kestrova::Launcher
