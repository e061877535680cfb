// The palette archive form: any bytes read as a palette archive end in a
// list of groups or an archive exception, never a crash, a read past the
// data or an allocation beyond what the file holds.
#include "import_harness.h"

#include "pane/dockable/palette/colordata.h"

#include "lib/image/img_base.h"

#include "afx/file/archive.h"
#include "afx/file/file.h"

// The readers test colours against the image library's transparent colour;
// the target links no image library, so it holds the default (none).
thread_local Kestrova::PaletteColor Kestrova::transparentColor{0xFF000000u};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = Fuzzing::bytesAsFile(data, size);
    Fuzzing::runReader([&] {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
            return;
        CArchive archive(&file, CArchive::load);
        Kestrova::ColorData list;
        list.Serialize(archive);
        for (std::int32_t g = 0; g < std::int32_t(list.groups.size()); ++g)
            list.BuildNameIndex(g);
    });
    return 0;
}
