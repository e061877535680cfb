// The link texts of the old import-data archives (read by
// ImportAllCellData::ReadArchive): a cell letter A to Z, then either a
// parent letter of the parent alphabet ("Bｲ": parent 0 of cell B) or a
// drawing number counted from 1 ("A12": entry 11 of cell A).
#pragma once

#include <QString>

#include <cstdint>

namespace Kestrova {

struct ArchiveLink {
    std::int32_t cell = 0;
    bool parent = false;
    std::int32_t index = 0;
};

// False for a text that names no drawing or parent item.
bool ParseLinkText(ArchiveLink& link, const QString& text);

} // namespace Kestrova
