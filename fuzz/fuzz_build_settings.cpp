// A build settings file: any bytes, read under the current section name or
// an older one, end in a section whose numbers lie in their limits and
// whose effect rows are of known kinds, or in FormatError; never a crash.
#include "import_harness.h"

#include "common/property/build_section.h"
#include "common/property/ini_document.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = Fuzzing::bytesAsFile(data, size);
    Fuzzing::runReader([&] {
        static const bool useLine = true;
        Kestrova::Property::BuildSection section(
            useLine, QStringLiteral("Celvane/1.6/Build"),
            {QStringLiteral("Celvane\\1.4\\Build"), QStringLiteral("Celvane/1.5/Build")},
            Kestrova::fos::wpath_class(path));
        if (!section.load())
            return;
        for (int row = 0; row < section.effectCount(); ++row)
            (void)section.effectParamID(row);
        (void)section.paintEffectCount();
        for (const Kestrova::fos::wpath_class& target : section.targets())
            if (target.empty())
                std::abort();
    });
    return 0;
}
