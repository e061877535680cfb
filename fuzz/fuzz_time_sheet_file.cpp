// libFuzzer target: the sheet file reader. Any bytes either fail to load
// or load a sheet within the limits (at most a full sheet of equal layers,
// valid cells), which saves and loads back with the same cells and values.
#include "common/property/ini_document.h"
#include "time_sheet/time_sheet_data.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>

using namespace Kestrova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    const fos::wpath_class path(dir.path() + QStringLiteral("/in.tolmi_ts"));
    std::ofstream(path.native(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    TimeSheetData sheet(nullptr);
    try {
        if (!sheet.LoadFile(path))
            return 0;
    } catch (const std::exception&) {
        return 0;
    }
    if (sheet.layerCount() > kTimeSheetMaxLayers || sheet.frameCount() > kTimeSheetFrameCount)
        std::abort();
    for (std::int32_t l = 0; l < sheet.layerCount(); ++l) {
        const TimeSheetLayer& layer = sheet.GetLayer(l);
        if (layer.length() != sheet.frameCount())
            std::abort();
        for (const TimeSheetCell& c : layer.cells())
            if (c.number < -1 || c.number > 999 || (c.letter != 0 && (c.letter < 'a' || c.letter > 'z')))
                std::abort();
    }
    const fos::wpath_class out(dir.path() + QStringLiteral("/out.tolmi_ts"));
    if (!sheet.SaveFile(out, File::Bound::held(fos::wpath_class(dir.path()))))
        std::abort();
    // Everything but the cel names comes back; a name loses one extension
    // per load (cel folders "A.R1" bind as "A"), so "A.b.c" is "A.b" after
    // the first load and "A" after the second.
    TimeSheetData back(nullptr);
    if (!back.LoadFile(out) || back.layerCount() != sheet.layerCount() || back.frameCount() != sheet.frameCount() ||
        back.title() != sheet.title() || back.cutName() != sheet.cutName() || back.memo() != sheet.memo() ||
        back.pageSeconds() != sheet.pageSeconds() || back.imageKind() != sheet.imageKind() ||
        !(back.movie() == sheet.movie()))
        std::abort();
    for (std::int32_t l = 0; l < sheet.layerCount(); ++l)
        if (back.GetLayer(l).cells() != sheet.GetLayer(l).cells() ||
            back.GetLayer(l).isHidden() != sheet.GetLayer(l).isHidden())
            std::abort();
    return 0;
}
