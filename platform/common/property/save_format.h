// The output forms of an export: a file format the imaging writers offer
// (its menu text, its extension and its encode and compression choices)
// and the style one file is written with.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace Kestrova::Image {

// One writable format. The encode and compression lists are parallel to
// their names; each list starts with 0, the writer's default.
struct SaveFormat {
    QString txt;
    QString ext; // without the dot
    QStringList encodeTypeNames;
    std::vector<std::int32_t> encodeTypes;
    QStringList compressionTypeNames;
    std::vector<std::int32_t> compressionTypes;
};

// How one file is written: bits 8, 24, 32, or 0 to let the writer choose;
// encode and compression type as WIC::EncodeBitmapOption takes them.
struct SaveStyle {
    std::int32_t bits = 0;
    std::int32_t encodeType = 0;
    std::int32_t compressionType = 0;
    friend bool operator==(const SaveStyle&, const SaveStyle&) = default;
};

} // namespace Kestrova::Image
