// libFuzzer target: the sheet file reader. Any bytes either fail to load
// or load a sheet within the limits (at most a full sheet of equal layers,
// valid cells), which saves and loads back equal.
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
    std::ofstream(path.native(), std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                           std::streamsize(size));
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
    if (!sheet.SaveFile(out))
        std::abort();
    TimeSheetData back(nullptr);
    if (!back.LoadFile(out) || !(back == sheet))
        std::abort();
    return 0;
}
