/*
 * Accepts only listed values, not ranges: 10 frames per second or 9 seconds per page is refused.
 */
#include "time_sheet/time_sheet_rules.h"

namespace Kestrova {

bool IsValidFrameRate(const std::int32_t& framesPerSecond)
{
    switch (framesPerSecond) {
    case 6:
    case 8:
    case 12:
    case 15:
    case 24:
    case 30: return true;
    default: return false;
    }
}

bool IsValidSheetSeconds(const std::int32_t& seconds) { return seconds == 6 || seconds == 12; }

} // namespace Kestrova
