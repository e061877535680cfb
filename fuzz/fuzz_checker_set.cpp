// A checker image set file: any bytes end in a section whose index and
// zoom lie in their limits, with the listed image paths, or in
// FormatError; never a crash.
#include "import_harness.h"

#include "common/property/checker_panel.h"
#include "common/property/settings_store_ini.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = Fuzzing::bytesAsFile(data, size);
    Fuzzing::runReader([&] {
        using namespace Kestrova::Property;
        CheckerImagesSection section(CheckerImagesSection::setSectionName(), {});
        SettingsStoreINI store(Kestrova::fos::wpath_class(path), SettingsStoreINI::Read, QString());
        section.load(store);
        const float zoom = section.zoomScale.get();
        if (!(zoom >= 0.01f && zoom <= 100.0f) || section.pictureIndex.get() > 0x7FFFFFFFu)
            std::abort();
        for (const Kestrova::fos::wpath_class& image : section.imagePaths)
            (void)image.toQString();
    });
    return 0;
}
