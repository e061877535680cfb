// The report library, libcelvane_start_report.so: the executable
// (start.cpp) loads it only to report a start it refused before the
// launcher library could run (the launcher library missing, changed or not
// loadable, or the manifest refused), so that such a start is told as
// every other refused start is.
#include "launcher.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" [[gnu::visibility("default")]] void CelvaneReportRefusedStart(const std::uint64_t* codes, std::size_t count,
                                                                         const char* message)
{
    Kestrova::Launcher::Launcher::Environment env;
    env.publicKey = nullptr;
    Kestrova::Launcher::Launcher launcher(std::move(env));
    Kestrova::Launcher::StartupReport report;
    report.codes.assign(codes, codes + count);
    launcher.ShowRefusedStart(std::move(report), QString::fromLocal8Bit(message));
}
