// The label of a palette tab: the file name without its extension (the
// whole path text when the path has no file name), cut by the label mode m:
// 0 whole, m > 0 the first m characters, m < 0 the last -m. An empty label
// means the path cannot be opened as a tab.
#pragma once

#include <QString>

#include <cstdint>

namespace Kestrova {

QString PaletteTabLabel(const QString& path, std::int32_t mode);

} // namespace Kestrova
