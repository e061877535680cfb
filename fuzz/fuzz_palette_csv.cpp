// The palette CSV form: any bytes read as a comma-separated palette (in
// any of its encodings) end in a list of groups or a reported error, never
// a crash or a read past the data.
#include "import_harness.h"

#include "pane/dockable/palette/colordata.h"

#include "lib/image/img_base.h"

// The readers test colours against the image library's transparent colour;
// the target links no image library, so it holds the default (none).
thread_local Kestrova::PaletteColor Kestrova::transparentColor{0xFF000000u};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = Fuzzing::bytesAsFile(data, size);
    static const bool quiet = [] {
        Kestrova::ColorData::setSleepHook([](unsigned) {});
        return true;
    }();
    (void)quiet;
    Fuzzing::runReader([&] {
        Kestrova::ColorData list;
        if (list.LoadFrom(Kestrova::fos::wpath_class(path)))
            for (std::int32_t g = 0; g < std::int32_t(list.groups.size()); ++g)
                list.BuildNameIndex(g);
    });
    return 0;
}
