/*
 * Cuts a path to its file name without extension, then to the first mode characters, or the last
 * when negative: a/warm.pal with -2 gives rm.
 */
#include "pane/dockable/palette/palette_tab_label.h"

namespace Kestrova {

QString PaletteTabLabel(const QString& path, std::int32_t mode)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    QString name = path.mid(slash + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = path;
    else if (const qsizetype dot = name.lastIndexOf(QLatin1Char('.')); dot > 0)
        name.truncate(dot);
    // Widened before negating, so the lowest value cannot overflow.
    const qsizetype keep = mode < 0 ? -qsizetype(mode) : qsizetype(mode);
    if (mode == 0 || name.size() <= keep)
        return name;
    return mode > 0 ? name.left(keep) : name.right(keep);
}

} // namespace Kestrova
