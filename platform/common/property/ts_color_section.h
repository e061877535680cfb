// The time sheet editor's colours: twenty settings, seventeen opaque
// colours in the colour-reference layout (red in byte 0, green 1, blue 2)
// and three translucent ones (4 selection, 5 hidden layer, 18 empty-cell
// background) as ARGB words (blue in byte 0 ... alpha in byte 3), and the
// switch that gives empty cells their own background.
#pragma once

#include "common/property/section.h"

#include <array>
#include <cstdint>

namespace Kestrova::Property {

class TsColorSection : public Section {
public:
    TsColorSection();
    TsColorSection(const TsColorSection&) = delete;
    TsColorSection& operator=(const TsColorSection&) = delete;

    static constexpr int count = 20;
    // The default white scheme, colour 1 first.
    static const std::array<std::uint32_t, count>& whiteScheme();
    // Setting 1 to 20.
    std::uint32_t color(int setting) const;
    void setColor(int setting, std::uint32_t value);

    _DataBool emptyCellColor{this, QStringLiteral("emptyCellColor"), false};
    // The chosen colour set: a file name without extension in the colour
    // folder; empty for the white scheme.
    DataT<QString> colorSet{this, QStringLiteral("colorSet"), QString()};

    // A colour set file: an ini file whose group "TimeSheetColor" holds
    // color1 to color20 in the stored forms (decimal or 0x hexadecimal);
    // missing keys keep the white scheme's colour. False when the file
    // cannot be read.
    static bool ReadSchemeFile(const fos::wpath_class& path, std::array<std::uint32_t, count>& scheme);

private:
    std::array<DataT<std::uint32_t>, count> colors_;
};

} // namespace Kestrova::Property
