/*
 * Compares the processor's level with the level the module was built for and, on a shortfall,
 * composes the refusal text.
 */
#include "main/cpu_level_check.h"

#include "common/strings/string_table.h"
#include "lib/simd/build_level.h"
#include "os/cpu/cpu_features.h"

#include "resource_ids.h"
#include <QString>

namespace Kestrova {

bool checkCpuLevel(std::u16string& message)
{
    return checkCpuLevelFor(SIMD::buildSimdLevel(), OS::currentCpuLevel(), message);
}

bool checkCpuLevelFor(std::int32_t build, std::int32_t processor, std::u16string& message)
{
    if (build >= 0 && processor >= build)
        return true;
    const std::u16string text = LoadStringToU16(IDS_CPU_LACKS_INSTRUCTIONS);
    if (text.empty())
        return false;
    // A negative build level is refused for every processor; the text then names level 0 in its
    // place.
    const QString name = QString::fromLatin1(OS::cpuLevelName(build < 0 ? 0 : build));
    message = FormatString(text, name.toStdU16String());
    return false;
}

} // namespace Kestrova
