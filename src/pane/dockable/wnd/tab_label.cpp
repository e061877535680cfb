#include "pane/dockable/wnd/tab_label.h"

#include "common/fos/wpath.h"

#include <cstdlib>

namespace Kestrova {

QString MakeTabLabel(const fos::wpath_class& path, int mode)
{
    if (path.empty())
        return {};
    const QString base = path.filename().empty() ? path.toQString() : path.stem().toQString();
    if (base.isEmpty() || mode == 0)
        return base;
    // The mode counts UTF-16 units, as the labels' lengths do.
    const qsizetype n = std::abs(qsizetype(mode));
    if (n >= base.size())
        return base;
    return mode < 0 ? base.right(n) : base.left(n);
}

} // namespace Kestrova
