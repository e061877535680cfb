// The rules of the digitalise settings tabs and the rotate-and-trim dialog
// that need no window: how a typed number becomes an option value, the
// angle text, the trimming rectangle of a selection, and which tabs the
// page's row shows for an option record.
#pragma once

#include "lib/simd/coordinate/coordinate_i32x4.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace Kestrova {

struct ImportOption;

namespace DigitalizeRules {

// A typed integer as the wide-string conversion reads it: leading white
// space, an optional sign, then the digits up to the first other
// character; no digits give 0. Empty text changes nothing (no value).
// Values beyond 32 bits saturate.
std::optional<std::int32_t> typedInteger(const QString& text);

// The rotation angle in hundredths of a degree from the edit's text, read
// in the C locale as a floating-point number (no number gives 0),
// multiplied by 100 in double precision and truncated toward zero: "0.29"
// gives 28, the binary product being 28.999...
std::int32_t angleFromText(const QString& text);
// The angle as the edit shows it: hundredths / 100 in single precision,
// two decimals, C locale.
QString angleText(std::int32_t hundredths);

// The trimming values (X, Y, W, H) of a selection whose right and bottom
// are inclusive.
std::array<std::int32_t, 4> trimOfSelection(const SIMD::Rect& selection);
// The rectangle of trimming values, right and bottom inclusive.
SIMD::Rect rectOfTrim(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);

// The page's tabs in their fixed order.
enum Tab : int { ModeTab, FilterTab, ChangeTab, WidthTab, EraseDustTab, DarkLineTab, RepairLineTab, TabCount };
// Whether the row shows the tab for this record and line-image flag.
bool tabShown(Tab tab, const ImportOption& option, bool lineImages);

// The preview timer ids the page accepts (stages 1 to 14).
constexpr bool isPreviewTimerId(unsigned id) { return id >= 1 && id <= 14; }

} // namespace DigitalizeRules

} // namespace Kestrova
