// The label of a file tab: the file name without its extension (the whole
// path text when the path has no file name), cut by the label mode m:
// 0 whole, m > 0 the first m characters, m < 0 the last -m; a text no
// longer than |m| stays whole. An empty path gives an empty label.
#pragma once

#include <QString>

namespace Kestrova {

namespace fos {
class wpath_class;
}

QString MakeTabLabel(const fos::wpath_class& path, int mode);

} // namespace Kestrova
