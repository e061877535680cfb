// Compiled once per level but without the level's instruction flags: it runs
// while the module loads, before anything knows the processor can run the
// rest of this build.
#include "lib/simd/build_level.h"

#include "common/strings/string_table.h"
#include "os/cpu/cpu_features.h"

#ifndef CELVANE_SIMD_LEVEL
#error "CELVANE_SIMD_LEVEL must name the level this build is compiled for"
#endif

namespace SIMD {

std::int32_t buildSimdLevel() { return CELVANE_SIMD_LEVEL; }

bool checkCpuLevel(std::u16string& message)
{
    return checkCpuLevelFor(buildSimdLevel(), Kestrova::OS::currentCpuLevel(), message);
}

bool checkCpuLevelFor(std::int32_t build, std::int32_t processor, std::u16string& message)
{
    if (build >= 0 && processor >= build)
        return true;
    const std::u16string text = Kestrova::LoadStringToU16(4097);
    if (text.empty())
        return false;
    const QString name = QString::fromLatin1(Kestrova::OS::cpuLevelName(build < 0 ? 0 : build));
    message = Kestrova::FormatString(text, name.toStdU16String());
    return false;
}

} // namespace SIMD
