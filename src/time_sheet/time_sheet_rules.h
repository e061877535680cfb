// The value rules of a time sheet: the frame rates its movie may have and
// the seconds one sheet page may hold, and the frame limit of every layer.
#pragma once

#include <cstdint>

namespace Kestrova {

// Frames 0 to 32688: no operation selects or writes beyond the last.
inline constexpr std::int32_t kTimeSheetFrameCount = 32689;
inline constexpr std::int32_t kTimeSheetLastFrame = kTimeSheetFrameCount - 1;
// The most layers a sheet file may ask for (one per cel folder of a cut;
// far above any cut's count, low enough that a damaged count stays cheap).
inline constexpr std::int32_t kTimeSheetMaxLayers = 1024;
// The value of an unset selection corner.
inline constexpr std::int32_t kTimeSheetUnset = 2147483647;

// True for 6, 8, 12, 15, 24 and 30 frames per second.
bool IsValidFrameRate(const std::int32_t& framesPerSecond);
// True for 6 and 12 seconds per page.
bool IsValidSheetSeconds(const std::int32_t& seconds);

} // namespace Kestrova
