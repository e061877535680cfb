// libFuzzer target: the clipboard text reader. Any text gives an empty clip
// or columns of valid cells, whose text reads back to the same clip.
#include "time_sheet/time_sheet_data.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Kestrova;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString text = TimeSheetData::clipHeader;
    text += QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const bool parsed = TimeSheetData::ParseClipText(text);
    const TimeSheetClip clip = TimeSheetData::clip();
    if (parsed == clip.columns.empty())
        std::abort();
    for (const auto& column : clip.columns) {
        if (column.empty())
            std::abort();
        for (const TimeSheetCell& c : column)
            if (c.number < -1 || c.number > 999 || (c.letter != 0 && (c.letter < 'a' || c.letter > 'z')))
                std::abort();
    }
    if (parsed &&
        (!TimeSheetData::ParseClipText(TimeSheetData::ClipText(clip)) || TimeSheetData::clip().columns != clip.columns))
        std::abort();
    return 0;
}
