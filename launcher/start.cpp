// The executable celvane: gives the OpenMP run time its wait policy, checks
// the launcher library (libcelvane_launcher.so, beside this file) against
// the signed manifest, then loads it from the descriptor it checked and
// runs it. It links the C and C++ run times and libsodium alone: the run
// time comes in with Qt's core library and reads its wait policy once, as
// it loads, from the environment the process has then; so the policy is
// set here, before anything brings Qt in, in this process.
#include "failure_code.h"
#include "manifest.h"
#include "signing_key.h"
#include "worker_wait.h"

#include <dlfcn.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace Kestrova::Launcher;

// CelvaneLauncherMain of main.cpp.
using LauncherMain = int (*)(int, char**);
// CelvaneReportRefusedStart of start_report.cpp.
using ReportRefusedStart = void (*)(const std::uint64_t*, std::size_t, const char*);

constexpr const char* launcherName = "libcelvane_launcher.so";
constexpr const char* reportName = "libcelvane_start_report.so";
// The platform libraries the launcher library and the report library link,
// each after the ones it links itself. A library loaded from
// /proc/self/fd/N finds the libraries of its folder only when they are in
// the process already, by their names; so these are loaded first, each by
// its path in the folder, as the system loader would load them (and, as
// then, checked by the folder guard once the launcher library runs).
constexpr const char* platformLibraries[] = {"libcelvane_os.so", "libcelvane_afx.so", "libcelvane_common.so"};

// A refused start without the report library: the codes as the report
// writes them and the file at fault, on standard error.
int refuseOnStandardError(const std::vector<FailureCode>& codes, const std::string& message)
{
    std::string text;
    for (const FailureCode code : codes) {
        if (const int error = int(code >> 32))
            text += std::string(std::strerror(error)) + " ";
        const std::uint32_t place = std::uint32_t(code) & 0xFFFFFF;
        text += "(" + std::to_string(place % 100) + "-" + std::to_string(place / 100) + ") ";
    }
    std::fprintf(stderr, "celvane: %s%s\n", text.c_str(), message.c_str());
    return 255;
}

// Loads the library open on fd from that descriptor, so the file checked
// is the file that runs. Answers the handle, or nullptr with code set. The
// descriptor of a loaded library stays open for the life of the process:
// the loader knows the library by the name /proc/self/fd/N and would answer
// it for a later load from a descriptor of the same number (the module
// build's).
void* loadFrom(int fd, FailureCode& code)
{
    const std::string fdPath = "/proc/self/fd/" + std::to_string(fd);
    errno = 0;
    // Bound lazily, as the libraries of an executable are: binding every
    // symbol of Qt up front would cost more than the start uses.
    void* handle = ::dlopen(fdPath.c_str(), RTLD_LAZY | RTLD_LOCAL);
    const int error = errno;
    if (!handle) {
        ::close(fd);
        code = failure(LauncherLibraryLoadFailed, error);
    }
    return handle;
}

// Opens name in folder, checks it against the manifest through that
// descriptor and loads it from there.
void* loadChecked(const std::string& folder, const char* name, const Manifest& manifest, FailureCode& code)
{
    const auto it = manifest.files.find(name);
    const int fd = OpenVerified(folder + name, it == manifest.files.end() ? nullptr : &it->second);
    if (fd < 0) {
        code = failure(LauncherLibraryMismatch, errno);
        return nullptr;
    }
    return loadFrom(fd, code);
}

// The report of a start refused before the launcher library ran, shown by
// the report library as every refused start's report is. The report
// library passes the check the launcher library would have; when the
// manifest itself is refused, nothing can be checked against it, and the
// report library is held to the rule of the platform libraries already
// loaded (a regular file owned by this user or root, writable by no one
// else). Without it the report goes to standard error.
int refuse(const std::string& folder, const Manifest* manifest, const std::vector<FailureCode>& codes,
           const std::string& fileAtFault, const char* why)
{
    std::string message = fileAtFault;
    if (why && *why)
        message += std::string(": ") + why;
    FailureCode unused = 0;
    void* library = nullptr;
    if (manifest) {
        library = loadChecked(folder, reportName, *manifest, unused);
    } else if (const int fd = OpenOwned(folder + reportName); fd >= 0) {
        library = loadFrom(fd, unused);
    }
    const auto report =
        library ? reinterpret_cast<ReportRefusedStart>(::dlsym(library, "CelvaneReportRefusedStart")) : nullptr;
    if (!report)
        return refuseOnStandardError(codes, message);
    report(codes.data(), codes.size(), message.c_str());
    return 255;
}

} // namespace

int main(int argc, char** argv, char** envp)
{
    if (const char* entry = WorkerWaitEntry(envp))
        ::putenv(const_cast<char*>(entry));
    // The launcher beside the running file, however it was started.
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        std::fprintf(stderr, "celvane: the program's own path cannot be read\n");
        return 255;
    }
    path[length] = '\0';
    const std::string folder(path, std::size_t(std::strrchr(path, '/') + 1 - path));
    for (const char* name : platformLibraries)
        if (!::dlopen((folder + name).c_str(), RTLD_LAZY | RTLD_LOCAL)) {
            std::fprintf(stderr, "celvane: %s\n", ::dlerror());
            return 255;
        }
    if (sodium_init() < 0)
        return refuseOnStandardError({}, "libsodium cannot start");
    Manifest manifest;
    FailureCode code = 0;
    if (!ReadManifest(folder + manifestName, signingPublicKey, manifest, code))
        return refuse(folder, nullptr, {code}, folder + manifestName, nullptr);
    void* launcher = loadChecked(folder, launcherName, manifest, code);
    if (!launcher)
        return refuse(folder, &manifest, {code}, folder + launcherName, ::dlerror());
    const auto run = reinterpret_cast<LauncherMain>(::dlsym(launcher, "CelvaneLauncherMain"));
    if (!run)
        return refuse(folder, &manifest, {failure(LauncherLibraryLoadFailed)}, folder + launcherName, ::dlerror());
    return run(argc, argv);
}
